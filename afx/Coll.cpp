// afx/Coll.cpp
// Run-time class records of the named collections and their archive forms:
// a count (CArchive::WriteCount) and then each element in order; maps
// write each key followed by its value. Loading appends to what the
// collection holds and reads element by element, so a damaged count ends at
// the end of the data (CArchive keeps (1) and (2)).
#include "afx/AfxColl.h"
#include "afx/AfxArchive.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

namespace {

// One routine serves every array: elements archived with >> and <<.
template <class TArray, class TElem>
void SerializeArray(TArray& a, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)a.GetSize());
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            ar << a[i];
    } else {
        a.RemoveAll();
        DWORD_PTR n = ar.ReadCount();
        for (DWORD_PTR i = 0; i < n; ++i) {
            TElem v{};
            ar >> v;
            a.Add(v);
        }
    }
}

template <class TList, class TElem>
void SerializeList(TList& l, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)l.GetCount());
        for (POSITION pos = l.GetHeadPosition(); pos;)
            ar << l.GetNext(pos);
    } else {
        DWORD_PTR n = ar.ReadCount();
        for (DWORD_PTR i = 0; i < n; ++i) {
            TElem v{};
            ar >> v;
            l.AddTail(v);
        }
    }
}

template <class TMap, class TValue>
void SerializeMap(TMap& m, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m.GetCount());
        CString key;
        TValue value{};
        for (POSITION pos = m.GetStartPosition(); pos;) {
            m.GetNextAssoc(pos, key, value);
            ar << key << value;
        }
    } else {
        DWORD_PTR n = ar.ReadCount();
        for (DWORD_PTR i = 0; i < n; ++i) {
            CString key;
            TValue value{};
            ar >> key >> value;
            m.SetAt(key, value);
        }
    }
}

} // namespace

void CObArray::Serialize(CArchive& ar) { SerializeArray<CObArray, CObject*>(*this, ar); }
void CByteArray::Serialize(CArchive& ar) { SerializeArray<CByteArray, BYTE>(*this, ar); }
void CWordArray::Serialize(CArchive& ar) { SerializeArray<CWordArray, WORD>(*this, ar); }
void CDWordArray::Serialize(CArchive& ar) { SerializeArray<CDWordArray, DWORD>(*this, ar); }
void CStringArray::Serialize(CArchive& ar) { SerializeArray<CStringArray, CString>(*this, ar); }
void CObList::Serialize(CArchive& ar) { SerializeList<CObList, CObject*>(*this, ar); }
void CStringList::Serialize(CArchive& ar) { SerializeList<CStringList, CString>(*this, ar); }
void CMapStringToString::Serialize(CArchive& ar) { SerializeMap<CMapStringToString, CString>(*this, ar); }
void CMapStringToOb::Serialize(CArchive& ar) { SerializeMap<CMapStringToOb, CObject*>(*this, ar); }
