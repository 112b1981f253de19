// db/model/PersistentObject.cpp
// Persistent objects and containers (see PersistentObject.h).
#include "db/model/PersistentObject.h"

// Gives persistent objects neutral defaults, and gives their two containers key lookup, ordered
// insertion, saving and loading. Lookup and insertion ask the elements themselves through
// MatchesKey and Compare, so a derived class's overrides decide what matches and where an object
// lands. Loading appends to whatever the container already holds.
IMPLEMENT_SERIAL(CPersistentObject, CKyvObject, 1)
IMPLEMENT_SERIAL(CPersistentArray, CObArrayEx, 1)
IMPLEMENT_SERIAL(CPersistentList, CObListEx, 1)

namespace {

// Reads archived objects until the archive ends, handing each to add.
template <class AddFn>
void LoadUntilEnd(CArchive& ar, AddFn add)
{
    // A null result does not end the loop, because a null pointer can be archived like any object;
    // only an exception does.
    for (;;) {
        CObject* object = nullptr;
        try {
            object = ar.ReadObject(nullptr);
        } catch (CException* e) {
            e->Delete();   // the end of the archive
            return;
        }
        add(object);
    }
}

} // namespace

// With this default InsertSorted puts each new object at index 0, so a class that needs an order
// must override it.
int CPersistentObject::Compare(const CPersistentObject*) const
{
    return -1;
}

int CPersistentObject::MatchesKey(LONG) const
{
    return 0;
}

void CPersistentObject::WriteToFile(CFlatFile&)
{
}

void CPersistentObject::ReadFromFile(CFlatFile&)
{
}

// Also null for an element of another class, hence the test in IndexOfKey.
CPersistentObject* CPersistentArray::GetObject(int i) const
{
    return dynamic_cast<CPersistentObject*>(GetAt(i));
}

CPersistentObject* CPersistentArray::FindByKey(LONG key) const
{
    int i = IndexOfKey(key);
    return i >= 0 ? GetObject(i) : nullptr;
}

int CPersistentArray::IndexOfKey(LONG key) const
{
    for (int i = 0; i < (int)GetSize(); ++i) {
        CPersistentObject* p = GetObject(i);
        if (p && p->MatchesKey(key))
            return i;
    }
    return -1;
}

int CPersistentArray::InsertSorted(CPersistentObject* object)
{
    if (!object || GetSize() == 0)
        return (int)Add(object);
    if (object->Compare(GetObject(0)) < 0) {
        InsertAt(0, object);
        return 0;
    }
    int hi = (int)GetSize() - 1;
    if (object->Compare(GetObject(hi)) > 0)
        return (int)Add(object);
    int lo = 0;
    // The object's place stays between lo and hi. With 10, 20, 30, 40 and a new 25, mid 1 moves lo
    // to 1, mid 2 moves hi to 2, and 25 goes in at index 2.
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (object->Compare(GetObject(mid)) < 0)
            hi = mid;
        else
            lo = mid;
    }
    InsertAt(hi, object);
    return hi;
}

void CPersistentArray::WriteToFile(CFlatFile& file)
{
    file.WriteLong((LONG)GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i)
        file.WriteObject(GetAt(i));
}

void CPersistentArray::ReadFromFile(CFlatFile& file)
{
    LONG count = 0;
    if (!file.ReadLong(count))
        return;
    for (LONG i = 0; i < count; ++i) {
        CObject* object = nullptr;
        // The pointer may already be set when the exception comes; elements added earlier stay.
        try {
            file.ReadObject(object);
        } catch (CException* e) {
            e->Delete();
            delete object;   // half read
            return;
        }
        if (!object)
            return;
        Add(object);
    }
}

void CPersistentArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
    } else {
        LoadUntilEnd(ar, [this](CObject* p) { Add(p); });
    }
}

void CPersistentList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
    } else {
        LoadUntilEnd(ar, [this](CObject* p) { AddTail(p); });
    }
}
