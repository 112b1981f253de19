// base/KyvObject.h
// CKyvObject, the root of the program's persistent objects (dates, records
// and their parts): a run-time class record with schema 1, archiving
// through Serialize, and a virtual copy operation.
// Invariants:
//  (1) the root has no fields: Serialize archives nothing and CopyFrom
//      copies nothing;
//  (2) Clone returns a new object of the most derived class, or null where
//      a class cannot be copied (the root itself).
#ifndef KYV_BASE_KYVOBJECT_H
#define KYV_BASE_KYVOBJECT_H

#include "afx/afx.h"

class CKyvObject : public CObject {
    DECLARE_SERIAL(CKyvObject)
public:
    CKyvObject() {}
    CKyvObject(const CKyvObject&) : CObject() {}
    CKyvObject& operator=(const CKyvObject&) { return *this; }
    ~CKyvObject() override {}

    void Serialize(CArchive& ar) override;
    // A new copy of this object (null for the root).
    virtual CKyvObject* Clone() const;
    // The root's part of a copy: nothing to copy.
    CKyvObject& CopyFrom(const CKyvObject&) { return *this; }
};

#endif
