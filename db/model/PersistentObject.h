// db/model/PersistentObject.h
// CPersistentObject, the base of every object kept in flat object files
// (report entries, RTF objects, list lines), and the persistent containers
// CPersistentArray and CPersistentList.
//
// A CPersistentArray written as an object of a flat file stores a 4-byte
// element count followed by one complete object record per element.
//
// Invariants:
//  (1) CPersistentArray::InsertSorted keeps an array sorted by Compare that
//      was sorted before; an object equal to elements present goes after
//      the equal elements the search met, but before the last element when
//      it equals that one;
//  (2) the containers' Serialize archives the elements with no count and
//      reads until the archive ends, so they must come last in an archive.
//
// Calls: CFlatFile, the class library's archive.
#ifndef KYV_DB_MODEL_PERSISTENTOBJECT_H
#define KYV_DB_MODEL_PERSISTENTOBJECT_H

#include "base/KyvObject.h"
#include "db/model/FlatFile.h"
#include "db/model/ObArrayEx.h"

class CPersistentObject : public CKyvObject, public IFlatFileRecord {
    DECLARE_SERIAL(CPersistentObject)
public:
    CPersistentObject() = default;
    ~CPersistentObject() override = default;

    // Negative, 0 or positive as this object sorts before, with or after
    // the other (which may be null); -1 in the base.
    virtual int Compare(const CPersistentObject* other) const;
    // Non-zero when this object has the key; 0 in the base.
    virtual int MatchesKey(LONG key) const;
    // Write and read the object's fields; nothing in the base.
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
};

class CPersistentArray : public CObArrayEx, public IFlatFileRecord {
    DECLARE_SERIAL(CPersistentArray)
public:
    CPersistentArray() = default;

    void Serialize(CArchive& ar) override;
    // The first element whose MatchesKey(key) is non-zero, or null; its index, or -1.
    virtual CPersistentObject* FindByKey(LONG key) const;
    virtual int IndexOfKey(LONG key) const;
    // Inserts keeping the order, see (1); a null object, or any object into
    // an empty array, is appended. Returns the index it took.
    virtual int InsertSorted(CPersistentObject* object);
    // Element count, then each element as an object record.
    void WriteToFile(CFlatFile& file) override;
    // Reads a count, then up to that many records, appending each object;
    // stops at a record that yields no object or raises an exception.
    void ReadFromFile(CFlatFile& file) override;

    CPersistentObject* GetObject(int i) const;
};

class CPersistentList : public CObListEx {
    DECLARE_SERIAL(CPersistentList)
public:
    CPersistentList() = default;

    void Serialize(CArchive& ar) override;
};

#endif
