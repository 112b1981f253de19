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

// Element access that lets one routine serve arrays and lists alike.
template <class T, class A> void PrepareLoad(CArray<T, A>& a) { a.RemoveAll(); }   // arrays are replaced
template <class T, class A> void PrepareLoad(CList<T, A>&) {}                     // lists are appended to
template <class T, class A> void Append(CArray<T, A>& a, const T& v) { a.Add(v); }
template <class T, class A> void Append(CList<T, A>& l, const T& v) { l.AddTail(v); }
template <class T, class A, class F> void ForEach(CArray<T, A>& a, F f)
{
    for (INT_PTR i = 0; i < a.GetSize(); ++i) f(a[i]);
}
template <class T, class A, class F> void ForEach(CList<T, A>& l, F f)
{
    for (POSITION pos = l.GetHeadPosition(); pos;) f(l.GetNext(pos));
}

// Count, then each element archived with << and >>.
template <class TElem, class TColl>
void SerializeElements(TColl& c, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)c.GetCount());
        ForEach(c, [&ar](const TElem& v) { ar << v; });
    } else {
        PrepareLoad(c);
        DWORD_PTR n = ar.ReadCount();
        for (DWORD_PTR i = 0; i < n; ++i) {
            TElem v{};
            ar >> v;
            Append(c, v);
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

void CObArray::Serialize(CArchive& ar) { SerializeElements<CObject*, CObArrayBase>(*this, ar); }
void CByteArray::Serialize(CArchive& ar) { SerializeElements<BYTE, CByteArrayBase>(*this, ar); }
void CWordArray::Serialize(CArchive& ar) { SerializeElements<WORD, CWordArrayBase>(*this, ar); }
void CDWordArray::Serialize(CArchive& ar) { SerializeElements<DWORD, CDWordArrayBase>(*this, ar); }
void CStringArray::Serialize(CArchive& ar) { SerializeElements<CString, CStringArrayBase>(*this, ar); }
void CObList::Serialize(CArchive& ar) { SerializeElements<CObject*, CObListBase>(*this, ar); }
void CStringList::Serialize(CArchive& ar) { SerializeElements<CString, CStringListBase>(*this, ar); }
void CMapStringToString::Serialize(CArchive& ar) { SerializeMap<CMapStringToString, CString>(*this, ar); }
void CMapStringToOb::Serialize(CArchive& ar) { SerializeMap<CMapStringToOb, CObject*>(*this, ar); }
