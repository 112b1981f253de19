// ui/ColumnItemStore.cpp
// Item texts and searches of the column list and combo boxes (invariants in
// ColumnItemStore.h).
#include "ui/ColumnItemStore.h"

#include <cstdint>
#include <cwchar>
#include <new>

// Searches and compares over a plain vector of texts whose order is up to the caller: Insert puts
// a text where it is told, and FindInsertPosition gives a useful place only while the stored texts
// are already sorted by the same comparison. Comparing goes unit by unit through FoldAZ, and both
// finders and TypeAhead rest on Find.
static unsigned FoldAZ(wchar_t c)
{
    unsigned u = (unsigned)(uint16_t)c;
    return (u >= L'A' && u <= L'Z') ? u + (L'a' - L'A') : u;
}

int CompareNoCaseAZ(const wchar_t* a, const wchar_t* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned ca = FoldAZ(a[i]), cb = FoldAZ(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        // Two equal zero units end both texts, so the two-argument form can pass (size_t)-1 as the
        // limit and never run past a terminator.
        if (ca == 0) return 0;
    }
    return 0;
}

int CompareNoCaseAZ(const wchar_t* a, const wchar_t* b)
{
    return CompareNoCaseAZ(a, b, (size_t)-1);
}

const std::wstring* CColumnItemStore::GetAt(int index) const
{
    return (index >= 0 && index < GetCount()) ? &m_items[(size_t)index] : nullptr;
}

int CColumnItemStore::Insert(int index, const wchar_t* text)
{
    if (!text) return -1;
    if (index < 0 || index > GetCount()) index = GetCount();
    try {
        m_items.insert(m_items.begin() + index, std::wstring(text));
    } catch (const std::bad_alloc&) {
        return -1;   // vector::insert leaves the store unchanged when it throws
    }
    return index;
}

bool CColumnItemStore::Delete(int index)
{
    if (index < 0 || index >= GetCount()) return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

int CColumnItemStore::FindInsertPosition(const wchar_t* text) const
{
    if (!text || m_items.empty()) return -1;
    int lo = 0, hi = GetCount() - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int cmp = CompareNoCaseAZ(m_items[(size_t)mid].c_str(), text);
        if (cmp == 0) return mid;
        if (cmp > 0) hi = mid - 1;
        else lo = mid + 1;
    }
    // With b, d, f stored, e ends at lo = 2, the place of f; g drives lo to 3, the count, and so
    // gives -1.
    return lo == GetCount() ? -1 : lo;
}

int CColumnItemStore::Find(int start, const wchar_t* text, bool exact) const
{
    int count = GetCount();
    if (!text || start < -1 || start >= count || count == 0) return -1;
    size_t len = wcslen(text);
    for (int k = 1; k <= count; ++k) {
        // With three items, start 1 visits 2, 0, 1 and start -1 visits 0, 1, 2.
        int i = (start + k) % count;   // start+1 .. end, then 0 .. start
        const std::wstring& item = m_items[(size_t)i];
        if (exact ? item.size() != len : item.size() < len) continue;
        if (CompareNoCaseAZ(item.c_str(), text, len) == 0) return i;
    }
    return -1;
}

int CColumnItemStore::FindString(int start, const wchar_t* text) const
{
    return Find(start, text, false);
}

int CColumnItemStore::FindStringExact(int start, const wchar_t* text) const
{
    return Find(start, text, true);
}

int CColumnItemStore::Compare(int a, int b) const
{
    const std::wstring* ta = GetAt(a);
    const std::wstring* tb = GetAt(b);
    return (ta && tb) ? CompareNoCaseAZ(ta->c_str(), tb->c_str()) : 0;
}

int CColumnItemStore::TypeAhead(std::wstring& typed, wchar_t ch) const
{
    typed.push_back(ch);
    int found = FindString(-1, typed.c_str());
    if (found < 0) {
        // If "bo" matches nothing, the typed text becomes "o". It stays so even when no item
        // starts with o, and the next character is appended to it.
        typed.assign(1, ch);
        found = FindString(-1, typed.c_str());
    }
    return found;
}
