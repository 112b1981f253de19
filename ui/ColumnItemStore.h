// ui/ColumnItemStore.h
// The item texts of the column list box and the column combo box, kept by
// the control itself in UTF-16, with the searches both controls answer:
// sorted insertion, prefix and exact finding, item comparison and typing
// to select.
// Item texts compare with the C library's case folding: only the letters
// A to Z fold (to a to z); every other unit compares by its code value.
// Invariants:
//  (1) the store changes only through Insert, Delete and RemoveAll, and a
//      failed change (no text, out of memory) leaves it as it was, so the
//      control's window list can be kept holding the same items;
//  (2) indexes outside 0..count-1 never reach the item array: they give
//      -1, an empty text or a null pointer.
// Calls: nothing.
#ifndef KYV_UI_COLUMNITEMSTORE_H
#define KYV_UI_COLUMNITEMSTORE_H

#include <cstddef>
#include <string>
#include <vector>

// Comparison of two texts folding only A to Z: < 0, 0 or > 0.
int CompareNoCaseAZ(const wchar_t* a, const wchar_t* b);
// The same over at most n units.
int CompareNoCaseAZ(const wchar_t* a, const wchar_t* b, size_t n);

class CColumnItemStore {
public:
    int GetCount() const { return (int)m_items.size(); }
    // The item's text; null for a bad index.
    const std::wstring* GetAt(int index) const;

    // Stores a copy of the text at the index (below 0 or above the count:
    // at the end). Returns the index used, -1 for no text or no memory.
    int Insert(int index, const wchar_t* text);
    // Removes the item; false for a bad index (nothing changes).
    bool Delete(int index);
    void RemoveAll() { m_items.clear(); }

    // Where a new text goes in a sorted store: before the first equal text
    // (ignoring case), found by a binary search; -1 means at the end (also
    // for an empty store).
    int FindInsertPosition(const wchar_t* text) const;
    // First item, after `start` to the end and then from 0 to `start`,
    // whose leading units equal the text ignoring case; -1 when none does,
    // when the text is null or when start is outside -1..count-1.
    int FindString(int start, const wchar_t* text) const;
    // As FindString, but the whole item must equal the text.
    int FindStringExact(int start, const wchar_t* text) const;
    // Comparison of two items ignoring case; 0 when an index is bad.
    int Compare(int a, int b) const;

    // Typing to select: appends ch to the typed text and finds the first
    // item starting with it; when none does, the typed text starts anew
    // with just ch and is looked for again. Returns the item found or -1.
    int TypeAhead(std::wstring& typed, wchar_t ch) const;

private:
    int Find(int start, const wchar_t* text, bool exact) const;

    std::vector<std::wstring> m_items;
};

#endif
