// ui/CharGridModel.h
// What the special-character picker's grid shows, without a window: the
// character list of the font, the Unicode block table and its entries for
// the block combo box, and the page of 28 x 8 cells with its current cell,
// moved by keys, clicks and the scroll bar.
// Invariants:
//  (1) the first visible index is a multiple of 28 and, for a non-empty
//      list, below the character count (0 for an empty list);
//  (2) the current cell is -1 only for an empty list; otherwise it lies in
//      0..223 and first + current names a character of the list;
//  (3) every operation keeps (1) and (2), so reading the current character
//      never reaches outside the list.
// Calls: nothing (plain data; the grid window of the picker drives it).
#ifndef KYV_UI_CHARGRIDMODEL_H
#define KYV_UI_CHARGRIDMODEL_H

#include <cstdint>
#include <vector>

// One Unicode block of the picker's block list: its first code point and the
// string id of its name. A block runs up to the next block's first code
// point; the last one ends before U+FFFF.
struct UnicodeBlock {
    uint16_t first;     // first code point
    unsigned nameId;    // string id of the block name, 8800..8882
};
extern const UnicodeBlock kUnicodeBlocks[];
extern const int kUnicodeBlockCount;   // 83

// Index into kUnicodeBlocks of the block holding `ch`; -1 below U+0020 and
// for U+FFFF.
int FindUnicodeBlock(wchar_t ch);

// One entry of the block combo box: a block that holds at least one listed
// character, with the list index of its first listed character.
struct CharBlockEntry {
    unsigned nameId;    // string id of the block name
    int firstIndex;     // index into the character list
};
// The entries for an ascending character list, in block order.
std::vector<CharBlockEntry> ListCharBlocks(const std::vector<wchar_t>& chars);

class CCharGridModel {
public:
    static const int kColumns = 28;
    static const int kRows = 8;
    static const int kPage = kColumns * kRows;   // 224 cells

    // Takes a new ascending character list; the grid shows its start with
    // the first character current.
    void SetChars(std::vector<wchar_t> chars);
    const std::vector<wchar_t>& GetChars() const { return m_chars; }
    int GetCount() const { return (int)m_chars.size(); }
    int GetFirst() const { return m_first; }       // first visible list index
    int GetCurrent() const { return m_current; }   // current cell, -1 = none

    // The character in the current cell, 0xFFFF when there is none.
    wchar_t GetCurrentChar() const;
    // The character shown in cell 0..223 of the page, 0xFFFF for an empty cell.
    wchar_t GetCellChar(int cell) const;

    // Scroll bar: position first / 224, range 0..GetScrollMax() (the last
    // page that holds a character).
    int GetScrollPos() const { return m_first / kPage; }
    int GetScrollMax() const;

    // Each returns true when the first visible index or the current cell moved.
    bool Click(int x, int y, int cellWidth, int cellHeight);
    bool ScrollBy(int delta);        // +-28 a row, +-224 a page (keys and scroll bar)
    bool Home();
    bool End();
    bool ScrollToTop();              // first page, keeping the current cell
    bool ScrollToBottom();           // as End, keeping the current cell where it can
    bool ThumbTo(int pos);           // scroll-bar thumb: first = pos x 224
    bool Left();
    bool Right();
    bool Up();
    bool Down();
    bool ScrollToIndex(int index);   // row of the index on top, its column current
    bool SelectChar(wchar_t ch);     // nothing when the character is absent

    // Cell size for a client area of the given size with the scroll bar of
    // the given width at its right edge.
    static void CellSize(int clientWidth, int clientHeight, int scrollWidth,
                         int& cellWidth, int& cellHeight);

private:
    bool MoveTo(int first, int current);   // applies (1)-(3), reports a change
    int LastPageFirst() const;

    std::vector<wchar_t> m_chars;
    int m_first = 0;
    int m_current = -1;
};

#endif
