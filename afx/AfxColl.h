// afx/AfxColl.h
// Collections of the class library: growable arrays, doubly-linked lists
// with POSITION iteration and hash maps, as templates (CArray, CList, CMap)
// and as the named classes the program uses (CObArray, CStringList,
// CMapStringToPtr, ...). Object and pointer collections never own their
// elements: RemoveAll and the destructor leave the pointed-to objects alone.
// Invariants:
//  (1) a POSITION stays valid until its element is removed or the
//      collection is emptied;
//  (2) indexes passed to arrays are the caller's precondition (asserted);
//      SetAtGrow and InsertAt beyond the end grow the array.
#ifndef KYV_AFX_AFXCOLL_H
#define KYV_AFX_AFXCOLL_H

#include "afx/AfxObject.h"
#include "afx/AfxString.h"
#include <vector>

// ============================================================== arrays

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    INT_PTR GetSize() const { return (INT_PTR)m_a.size(); }
    INT_PTR GetCount() const { return (INT_PTR)m_a.size(); }
    BOOL IsEmpty() const { return m_a.empty(); }
    INT_PTR GetUpperBound() const { return (INT_PTR)m_a.size() - 1; }
    // New elements are value-initialised (0, null, empty string).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        ASSERT(nNewSize >= 0);
        if (nGrowBy > 0 && (size_t)nNewSize > m_a.capacity())
            m_a.reserve((size_t)nNewSize + (size_t)nGrowBy);
        m_a.resize((size_t)nNewSize);
    }
    void FreeExtra() { m_a.shrink_to_fit(); }
    void RemoveAll() { m_a.clear(); m_a.shrink_to_fit(); }

    const TYPE& GetAt(INT_PTR i) const { ASSERT(i >= 0 && i < GetSize()); return m_a[(size_t)i]; }
    TYPE& GetAt(INT_PTR i) { ASSERT(i >= 0 && i < GetSize()); return m_a[(size_t)i]; }
    void SetAt(INT_PTR i, ARG_TYPE v) { ASSERT(i >= 0 && i < GetSize()); m_a[(size_t)i] = v; }
    TYPE& ElementAt(INT_PTR i) { return GetAt(i); }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return GetAt(i); }
    const TYPE* GetData() const { return m_a.empty() ? nullptr : m_a.data(); }
    TYPE* GetData() { return m_a.empty() ? nullptr : m_a.data(); }

    void SetAtGrow(INT_PTR i, ARG_TYPE v)
    {
        ASSERT(i >= 0);
        if (i >= GetSize()) {
            TYPE copy(v);   // v may refer into this array
            m_a.resize((size_t)i + 1);
            m_a[(size_t)i] = copy;
        } else {
            m_a[(size_t)i] = v;
        }
    }
    INT_PTR Add(ARG_TYPE v) { TYPE copy(v); m_a.push_back(copy); return GetSize() - 1; }
    INT_PTR Append(const CArray& src)
    {
        INT_PTR old = GetSize();
        std::vector<TYPE> copy(src.m_a);   // src may be this array
        m_a.insert(m_a.end(), copy.begin(), copy.end());
        return old;
    }
    void Copy(const CArray& src) { if (&src != this) m_a = src.m_a; }
    // Inserts nCount copies of v at index i (past the end: grows first).
    void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR nCount = 1)
    {
        ASSERT(i >= 0 && nCount >= 0);
        TYPE copy(v);
        if (i > GetSize())
            m_a.resize((size_t)i);
        m_a.insert(m_a.begin() + i, (size_t)nCount, copy);
    }
    void InsertAt(INT_PTR i, const CArray* pNewArray)
    {
        ASSERT(pNewArray && i >= 0);
        std::vector<TYPE> copy(pNewArray->m_a);
        if (i > GetSize())
            m_a.resize((size_t)i);
        m_a.insert(m_a.begin() + i, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR i, INT_PTR nCount = 1)
    {
        ASSERT(i >= 0 && nCount >= 0 && i + nCount <= GetSize());
        m_a.erase(m_a.begin() + i, m_a.begin() + i + nCount);
    }

protected:
    std::vector<TYPE> m_a;
};

// ============================================================== lists

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };
public:
    explicit CList(INT_PTR nBlockSize = AFX_DEFAULT_BLOCK_SIZE) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { ASSERT(m_pHead); return m_pHead->data; }
    const TYPE& GetHead() const { ASSERT(m_pHead); return m_pHead->data; }
    TYPE& GetTail() { ASSERT(m_pTail); return m_pTail->data; }
    const TYPE& GetTail() const { ASSERT(m_pTail); return m_pTail->data; }

    TYPE RemoveHead() { ASSERT(m_pHead); TYPE v = m_pHead->data; FreeNode(m_pHead); return v; }
    TYPE RemoveTail() { ASSERT(m_pTail); TYPE v = m_pTail->data; FreeNode(m_pTail); return v; }
    POSITION AddHead(ARG_TYPE v) { return ToPos(Link(new CNode{nullptr, nullptr, TYPE(v)}, nullptr, m_pHead)); }
    POSITION AddTail(ARG_TYPE v) { return ToPos(Link(new CNode{nullptr, nullptr, TYPE(v)}, m_pTail, nullptr)); }
    void AddHead(const CList* pNewList)
    {
        ASSERT(pNewList);
        std::vector<TYPE> copy;
        for (CNode* n = pNewList->m_pHead; n; n = n->pNext) copy.push_back(n->data);
        for (size_t i = copy.size(); i-- > 0;) AddHead(copy[i]);
    }
    void AddTail(const CList* pNewList)
    {
        ASSERT(pNewList);
        std::vector<TYPE> copy;
        for (CNode* n = pNewList->m_pHead; n; n = n->pNext) copy.push_back(n->data);
        for (const TYPE& v : copy) AddTail(v);
    }
    void RemoveAll()
    {
        while (m_pHead)
            FreeNode(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPos(m_pHead); }
    POSITION GetTailPosition() const { return ToPos(m_pTail); }
    // Returns the element at pos and moves pos to the next (null at the end).
    TYPE& GetNext(POSITION& pos) { CNode* n = FromPos(pos); pos = ToPos(n->pNext); return n->data; }
    const TYPE& GetNext(POSITION& pos) const { CNode* n = FromPos(pos); pos = ToPos(n->pNext); return n->data; }
    TYPE& GetPrev(POSITION& pos) { CNode* n = FromPos(pos); pos = ToPos(n->pPrev); return n->data; }
    const TYPE& GetPrev(POSITION& pos) const { CNode* n = FromPos(pos); pos = ToPos(n->pPrev); return n->data; }
    TYPE& GetAt(POSITION pos) { return FromPos(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return FromPos(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE v) { FromPos(pos)->data = v; }
    void RemoveAt(POSITION pos) { FreeNode(FromPos(pos)); }
    POSITION InsertBefore(POSITION pos, ARG_TYPE v)
    {
        if (!pos) return AddHead(v);
        CNode* at = FromPos(pos);
        return ToPos(Link(new CNode{nullptr, nullptr, TYPE(v)}, at->pPrev, at));
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE v)
    {
        if (!pos) return AddTail(v);
        CNode* at = FromPos(pos);
        return ToPos(Link(new CNode{nullptr, nullptr, TYPE(v)}, at, at->pNext));
    }
    // Position of the first element equal to v after startAfter (from the
    // head when null), or null.
    POSITION Find(ARG_TYPE v, POSITION startAfter = nullptr) const
    {
        CNode* n = startAfter ? FromPos(startAfter)->pNext : m_pHead;
        for (; n; n = n->pNext)
            if (n->data == v)
                return ToPos(n);
        return nullptr;
    }
    // Position of the element with index nIndex (0 = head), or null.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        CNode* n = m_pHead;
        while (nIndex-- > 0) n = n->pNext;
        return ToPos(n);
    }

private:
    static POSITION ToPos(CNode* n) { return reinterpret_cast<POSITION>(n); }
    static CNode* FromPos(POSITION p) { ASSERT(p); return reinterpret_cast<CNode*>(p); }
    CNode* Link(CNode* n, CNode* prev, CNode* next)
    {
        n->pPrev = prev;
        n->pNext = next;
        (prev ? prev->pNext : m_pHead) = n;
        (next ? next->pPrev : m_pTail) = n;
        ++m_nCount;
        return n;
    }
    void FreeNode(CNode* n)
    {
        (n->pPrev ? n->pPrev->pNext : m_pHead) = n->pNext;
        (n->pNext ? n->pNext->pPrev : m_pTail) = n->pPrev;
        --m_nCount;
        delete n;
    }
    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

// ============================================================== maps
//
// Maps keep the class library's fixed table: 17 buckets unless
// InitHashTable sets another size before the first entry; the table never
// grows by itself, so callers expecting many entries size it first. A new
// entry goes to the front of its bucket, and iteration walks the buckets in
// order, so the order of GetNextAssoc follows from the keys' hash values:
// an integer or pointer key hashes to key / 16, a string to h = h * 33 + c.
inline UINT AfxHashKey(const CString& key)
{
    UINT h = 0;
    for (int i = 0; i < key.GetLength(); ++i)
        h = (h << 5) + h + key.GetString()[i];
    return h;
}
inline UINT AfxHashKey(LPCWSTR key) { return AfxHashKey(CString(key)); }
inline UINT AfxHashKey(void* key) { return (UINT)(((UINT_PTR)key) >> 4); }
inline UINT AfxHashKey(WORD key) { return (UINT)key >> 4; }
inline UINT AfxHashKey(UINT key) { return key >> 4; }
inline UINT AfxHashKey(int key) { return (UINT)key >> 4; }
inline UINT AfxHashKey(DWORD key) { return (UINT)key >> 4; }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct CAssoc {
        CAssoc* pNext;
        UINT nHash;
        KEY key;
        VALUE value;
    };
public:
    explicit CMap(INT_PTR nBlockSize = AFX_DEFAULT_BLOCK_SIZE) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        CAssoc* a = Find(key);
        if (!a) return FALSE;
        rValue = a->value;
        return TRUE;
    }
    // The value of key, added value-initialised when missing.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* a = Find(key))
            return a->value;
        if (m_buckets.empty())
            m_buckets.assign(m_nInitSize, nullptr);
        UINT h = AfxHashKey(key);
        CAssoc*& head = m_buckets[h % m_buckets.size()];
        head = new CAssoc{head, h, KEY(key), VALUE()};
        ++m_nCount;
        return head->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty()) return FALSE;
        UINT h = AfxHashKey(key);
        for (CAssoc** pp = &m_buckets[h % m_buckets.size()]; *pp; pp = &(*pp)->pNext) {
            if ((*pp)->key == key) {
                CAssoc* dead = *pp;
                *pp = dead->pNext;
                delete dead;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (CAssoc* head : m_buckets)
            while (head) { CAssoc* next = head->pNext; delete head; head = next; }
        m_buckets.clear();
        m_nCount = 0;
    }
    // Start of an iteration (bucket order); null when the map is empty.
    POSITION GetStartPosition() const { return ToPos(NextFrom(0)); }
    void GetNextAssoc(POSITION& pos, KEY& rKey, VALUE& rValue) const
    {
        ASSERT(pos);
        CAssoc* a = reinterpret_cast<CAssoc*>(pos);
        rKey = a->key;
        rValue = a->value;
        pos = ToPos(a->pNext ? a->pNext : NextFrom(a->nHash % m_buckets.size() + 1));
    }
    // Sets the bucket count; takes effect on an empty map only.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        ASSERT(m_nCount == 0 && nHashSize > 0);
        m_nInitSize = nHashSize;
        m_buckets.clear();
        if (bAllocNow) m_buckets.assign(nHashSize, nullptr);
    }
    UINT GetHashTableSize() const { return m_buckets.empty() ? m_nInitSize : (UINT)m_buckets.size(); }

private:
    static POSITION ToPos(CAssoc* a) { return reinterpret_cast<POSITION>(a); }
    CAssoc* Find(ARG_KEY key) const
    {
        if (m_buckets.empty()) return nullptr;
        UINT h = AfxHashKey(key);
        for (CAssoc* a = m_buckets[h % m_buckets.size()]; a; a = a->pNext)
            if (a->key == key) return a;
        return nullptr;
    }
    CAssoc* NextFrom(size_t bucket) const
    {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket]) return m_buckets[bucket];
        return nullptr;
    }
    std::vector<CAssoc*> m_buckets;
    INT_PTR m_nCount = 0;
    UINT m_nInitSize = 17;
};

// ============================================================== named classes

// Template bases of the named classes (typedefs keep the macros simple).
typedef CArray<CObject*, CObject*> CObArrayBase;
typedef CArray<void*, void*> CPtrArrayBase;
typedef CArray<BYTE, BYTE> CByteArrayBase;
typedef CArray<WORD, WORD> CWordArrayBase;
typedef CArray<DWORD, DWORD> CDWordArrayBase;
typedef CArray<UINT, UINT> CUIntArrayBase;
typedef CArray<CString, LPCWSTR> CStringArrayBase;
typedef CList<CObject*, CObject*> CObListBase;
typedef CList<void*, void*> CPtrListBase;
typedef CList<CString, LPCWSTR> CStringListBase;
typedef CMap<CString, LPCWSTR, void*, void*> CMapStringToPtrBase;
typedef CMap<CString, LPCWSTR, CString, LPCWSTR> CMapStringToStringBase;
typedef CMap<CString, LPCWSTR, CObject*, CObject*> CMapStringToObBase;
typedef CMap<WORD, WORD, void*, void*> CMapWordToPtrBase;
typedef CMap<void*, void*, void*, void*> CMapPtrToPtrBase;

// Declares a named collection class over its template base, with its
// run-time class record and, for archivable ones, Serialize. Lists and maps
// take the class library's block-size argument (kept for compatibility).
#define AFX_DECLARE_ARRAY(class_name, SERIAL_DECL, ...)                       \
    class class_name : public class_name##Base {                              \
        SERIAL_DECL(class_name)                                               \
    public:                                                                   \
        class_name() = default;                                               \
        __VA_ARGS__                                                           \
    };
#define AFX_DECLARE_NODES(class_name, SERIAL_DECL, ...)                       \
    class class_name : public class_name##Base {                              \
        SERIAL_DECL(class_name)                                               \
    public:                                                                   \
        explicit class_name(INT_PTR nBlockSize = AFX_DEFAULT_BLOCK_SIZE)      \
            : class_name##Base(nBlockSize) {}                                 \
        __VA_ARGS__                                                           \
    };
#define AFX_SERIALIZE_DECL void Serialize(CArchive& ar) override;

AFX_DECLARE_ARRAY(CObArray, DECLARE_SERIAL, AFX_SERIALIZE_DECL)
AFX_DECLARE_ARRAY(CPtrArray, DECLARE_DYNAMIC)
AFX_DECLARE_ARRAY(CByteArray, DECLARE_SERIAL, AFX_SERIALIZE_DECL)
AFX_DECLARE_ARRAY(CWordArray, DECLARE_SERIAL, AFX_SERIALIZE_DECL)
AFX_DECLARE_ARRAY(CDWordArray, DECLARE_SERIAL, AFX_SERIALIZE_DECL)
AFX_DECLARE_ARRAY(CUIntArray, DECLARE_DYNAMIC)
AFX_DECLARE_ARRAY(CStringArray, DECLARE_SERIAL, AFX_SERIALIZE_DECL)

AFX_DECLARE_NODES(CObList, DECLARE_SERIAL, AFX_SERIALIZE_DECL)
AFX_DECLARE_NODES(CPtrList, DECLARE_DYNAMIC)
AFX_DECLARE_NODES(CStringList, DECLARE_SERIAL, AFX_SERIALIZE_DECL)

AFX_DECLARE_NODES(CMapStringToPtr, DECLARE_DYNAMIC)
AFX_DECLARE_NODES(CMapStringToString, DECLARE_SERIAL, AFX_SERIALIZE_DECL)
AFX_DECLARE_NODES(CMapStringToOb, DECLARE_SERIAL, AFX_SERIALIZE_DECL)
AFX_DECLARE_NODES(CMapWordToPtr, DECLARE_DYNAMIC)
AFX_DECLARE_NODES(CMapPtrToPtr, DECLARE_DYNAMIC)

#endif
