// db/model/DataBaseObject.h
// CDataBaseObject: the base of every object that stands for a record of the
// family file, or a typed part of one. It holds the four record words and
// the record protocol, a fixed order of virtual operations through which
// any caller loads, adds, updates and deletes a record object without
// knowing its class; the protocol reaches the storage engine through the
// K5_ record functions (RecordAccess.h) with the record kind the object
// reports.
//
// Virtual operations, in slot order after those of CKyvObject
// (GetRuntimeClass, destructor, Serialize, Clone); every subclass keeps this
// order and appends its own after it:
//   SetRecordNumber, SetNoteLink, GetRecordKind, Load, Add, Update,
//   CanEdit, Delete, GetKey, GetSubTypeKey.
//
// Archive form (Serialize), after the root's empty part: four signed 32-bit
// values, sub-type, record number, note link, reference word. Subclasses
// archive this part first and their own fields after it.
//
// Invariants:
//  (1) record number 0 means the object is not in the family file;
//  (2) the record number and note link change only through the virtual
//      setters, also when copying or clearing, so subclasses can keep their
//      own bookkeeping (a person's identifier owner);
//  (3) Load changes the record number only when the engine found the record;
//      Add stores whatever number the engine gives, 0 included;
//  (4) Update and Delete report what the engine did: a write or delete that
//      failed is never reported as done.
//
// Calls: the record-function table of RecordAccess.h.
#ifndef KYV_DB_MODEL_DATABASEOBJECT_H
#define KYV_DB_MODEL_DATABASEOBJECT_H

#include "base/KyvObject.h"
#include "db/model/RecordKinds.h"

class CDataBaseObject : public CKyvObject {
    DECLARE_SERIAL(CDataBaseObject)
public:
    CDataBaseObject() = default;
    CDataBaseObject(const CDataBaseObject& other);
    CDataBaseObject& operator=(const CDataBaseObject& other) { return CopyFrom(other); }
    ~CDataBaseObject() override = default;

    void Serialize(CArchive& ar) override;

    // ---- the record protocol, in slot order ----
    // Stores the record number; returns it.
    virtual LONG SetRecordNumber(LONG number);
    virtual void SetNoteLink(LONG link);
    // The record kind of the K5_ interface; kKindNone for objects that are not
    // records of their own.
    virtual RecordKind GetRecordKind() const;
    // Loads record `number` of the object's kind (exact); 1 found, 0 not.
    virtual int Load(LONG number);
    // Adds the object as a new record; the new number (0 on failure), which
    // also becomes the object's record number.
    virtual LONG Add(int option);
    // Writes the object back; the engine's result (1 written, 0 not).
    virtual int Update(int option);
    // Whether the object may be edited; always 1.
    virtual int CanEdit(LONG arg1, LONG arg2);
    // Deletes the object's record; the engine's result (1 deleted, 0 not).
    virtual int Delete();
    // Record number bitwise-or the sub-type key shifted left by 16 bits.
    virtual DWORD GetKey() const;
    virtual LONG GetSubTypeKey() const;

    // Copies the four words (number and link through the virtual setters).
    CDataBaseObject& CopyFrom(const CDataBaseObject& other);
    // All four words 0 (number and link through the virtual setters).
    void Clear();

    LONG GetSubType() const { return m_nSubType; }
    void SetSubType(LONG subType) { m_nSubType = subType; }
    LONG GetRecordNumber() const { return m_nRecordNumber; }
    LONG GetNoteLink() const { return m_nNoteLink; }
    LONG GetReferenceWord() const { return m_nReferenceWord; }
    void SetReferenceWord(LONG word) { m_nReferenceWord = word; }

protected:
    LONG m_nSubType = 0;         // kind within the class: a name's text type, an event's type code; 0 = none
    LONG m_nRecordNumber = 0;    // number within the record kind; 0 = not in the family file
    LONG m_nNoteLink = 0;        // first note record of the note chain; 0 = none
    LONG m_nReferenceWord = 0;   // first citation of the record itself; 0 = none
};

#endif
