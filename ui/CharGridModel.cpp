// ui/CharGridModel.cpp
// The picker grid's block table, block entries and page navigation
// (invariants in CharGridModel.h).
#include "ui/CharGridModel.h"

#include <algorithm>

// Holds the Unicode block table and moves a page of 28 x 8 cells over an ascending character list.
// The key, click and scroll-bar operations compute a wanted first index and cell and pass them to
// MoveTo, the one place besides SetChars that changes the position, which corrects both to valid
// values and reports whether anything moved. The block lookups rely on the table being sorted by
// first code point, so a new row must go in at its sorted place.
const UnicodeBlock kUnicodeBlocks[] = {
    {0x0020, 8800}, {0x00A0, 8801}, {0x0100, 8802}, {0x0180, 8803}, {0x0250, 8804},
    {0x02B0, 8805}, {0x0300, 8806}, {0x0370, 8807}, {0x0400, 8808}, {0x0530, 8809},
    {0x0590, 8810}, {0x0600, 8811}, {0x0700, 8812}, {0x0780, 8813}, {0x0900, 8814},
    {0x0980, 8815}, {0x0A00, 8816}, {0x0A80, 8817}, {0x0B00, 8818}, {0x0B80, 8819},
    {0x0C00, 8820}, {0x0C80, 8821}, {0x0D00, 8822}, {0x0D80, 8823}, {0x0E00, 8824},
    {0x0E80, 8825}, {0x0F00, 8826}, {0x1000, 8827}, {0x10A0, 8828}, {0x1100, 8829},
    {0x1200, 8830}, {0x13A0, 8831}, {0x1400, 8832}, {0x1680, 8833}, {0x16A0, 8834},
    {0x1780, 8835}, {0x1800, 8836}, {0x1E00, 8837}, {0x1F00, 8838}, {0x2000, 8839},
    {0x2070, 8840}, {0x20A0, 8841}, {0x20D0, 8842}, {0x2100, 8843}, {0x2150, 8844},
    {0x2190, 8845}, {0x2200, 8846}, {0x2300, 8847}, {0x2400, 8848}, {0x2440, 8849},
    {0x2460, 8850}, {0x2500, 8851}, {0x2580, 8852}, {0x25A0, 8853}, {0x2600, 8854},
    {0x2700, 8855}, {0x2800, 8856}, {0x2E80, 8857}, {0x2F00, 8858}, {0x2FF0, 8859},
    {0x3000, 8860}, {0x3040, 8861}, {0x30A0, 8862}, {0x3100, 8863}, {0x3130, 8864},
    {0x3190, 8865}, {0x31A0, 8866}, {0x3200, 8867}, {0x3300, 8868}, {0x3400, 8869},
    {0x4E00, 8870}, {0xA000, 8871}, {0xA490, 8872}, {0xAC00, 8873}, {0xF900, 8874},
    {0xFB00, 8875}, {0xFB50, 8876}, {0xFE20, 8877}, {0xFE30, 8878}, {0xFE50, 8879},
    {0xFE70, 8880}, {0xFF00, 8881}, {0xFFF0, 8882},
};
const int kUnicodeBlockCount = (int)(sizeof kUnicodeBlocks / sizeof kUnicodeBlocks[0]);
static const unsigned kBlocksEnd = 0xFFFF;   // the last block ends before this

static unsigned BlockEnd(int b)
{
    // A block runs up to the next row's start, so code points in a gap count to the block before
    // it: U+2C00 belongs to the row starting at 0x2800.
    return b + 1 < kUnicodeBlockCount ? kUnicodeBlocks[b + 1].first : kBlocksEnd;
}

int FindUnicodeBlock(wchar_t ch)
{
    unsigned c = (uint16_t)ch;
    if (c < kUnicodeBlocks[0].first || c >= kBlocksEnd) return -1;
    // The last block whose first code point is not above c.
    const UnicodeBlock* end = kUnicodeBlocks + kUnicodeBlockCount;
    // upper_bound finds the first block starting above c, and the one before it holds c. For
    // U+0041 it stops at index 1 (0x00A0), giving block 0; the range test above ensures that there
    // is a block before it.
    const UnicodeBlock* it = std::upper_bound(kUnicodeBlocks, end, c,
        [](unsigned v, const UnicodeBlock& b) { return v < b.first; });
    return (int)(it - kUnicodeBlocks) - 1;
}

std::vector<CharBlockEntry> ListCharBlocks(const std::vector<wchar_t>& chars)
{
    std::vector<CharBlockEntry> out;
    size_t i = 0;
    // One pass over two ascending sequences: i only moves forward, to the first character not
    // below the block's start. The block is listed if that character also lies before the block's
    // end, so an unsorted list would lose entries.
    for (int b = 0; b < kUnicodeBlockCount; ++b) {
        while (i < chars.size() && (uint16_t)chars[i] < kUnicodeBlocks[b].first) ++i;
        if (i == chars.size()) break;
        if ((uint16_t)chars[i] < BlockEnd(b)) out.push_back({kUnicodeBlocks[b].nameId, (int)i});
    }
    return out;
}

void CCharGridModel::SetChars(std::vector<wchar_t> chars)
{
    m_chars = std::move(chars);
    m_first = 0;
    m_current = m_chars.empty() ? -1 : 0;
}

wchar_t CCharGridModel::GetCellChar(int cell) const
{
    // 0xFFFF serves as the mark for no character, so callers must test for it before using the
    // result.
    if (cell < 0 || cell >= kPage) return 0xFFFF;
    size_t i = (size_t)m_first + cell;
    return i < m_chars.size() ? m_chars[i] : (wchar_t)0xFFFF;
}

wchar_t CCharGridModel::GetCurrentChar() const
{
    return m_current < 0 ? (wchar_t)0xFFFF : GetCellChar(m_current);
}

int CCharGridModel::LastPageFirst() const
{
    // Start of the last full-page step that still holds a character: 500 characters give 499 / 224
    // * 224 = 448, while exactly 224 give 0 and not an empty second page.
    return m_chars.empty() ? 0 : (GetCount() - 1) / kPage * kPage;
}

int CCharGridModel::GetScrollMax() const
{
    return LastPageFirst() / kPage;
}

// Takes any wanted position and makes it valid. With 500 characters, first 448 and cell 100 point
// at index 548, so the cell moves up to 72 and then 44, index 492. With 450 characters it would
// reach cell 16, still past the end, and land on cell 1, the last character.
bool CCharGridModel::MoveTo(int first, int current)
{
    int oldFirst = m_first, oldCurrent = m_current, count = GetCount();
    if (count == 0) {
        m_first = 0;
        m_current = -1;
    } else {
        // Negative values are cut off before the rounding to a row start, since % of a negative
        // number would not round down.
        first = std::max(first, 0);
        first -= first % kColumns;
        if (first >= count) first = (count - 1) / kColumns * kColumns;
        current = std::min(std::max(current, 0), kPage - 1);
        // A cell past the end moves up row by row, and at worst onto the
        // last character.
        while (first + current >= count && current >= kColumns) current -= kColumns;
        if (first + current >= count) current = count - 1 - first;
        m_first = first;
        m_current = current;
    }
    return m_first != oldFirst || m_current != oldCurrent;
}

bool CCharGridModel::Click(int x, int y, int cellWidth, int cellHeight)
{
    if (m_chars.empty() || cellWidth <= 0 || cellHeight <= 0 || x < 0 || y < 0) return false;
    // Cell sizes are rounded down, so a few pixels remain at the right and bottom edges; a click
    // there counts for the last column or row.
    int column = std::min(x / cellWidth, kColumns - 1);
    int row = std::min(y / cellHeight, kRows - 1);
    int cell = row * kColumns + column;
    if (m_first + cell >= GetCount()) cell = GetCount() - 1 - m_first;
    return MoveTo(m_first, cell);
}

bool CCharGridModel::ScrollBy(int delta)
{
    int first = m_first + delta;
    // A step out of range is refused, not shortened: a page up from first index 28 would give -196
    // and leaves the position as it is.
    if (first < 0 || first >= GetCount()) return false;
    return MoveTo(first, m_current);
}

bool CCharGridModel::Home()
{
    return MoveTo(0, 0);
}

bool CCharGridModel::End()
{
    int first = LastPageFirst();
    // For an empty list the cell comes out as -1, which MoveTo sets by itself in that case.
    return MoveTo(first, GetCount() - 1 - first);
}

bool CCharGridModel::ScrollToTop()
{
    return MoveTo(0, m_current);
}

bool CCharGridModel::ScrollToBottom()
{
    return MoveTo(LastPageFirst(), m_current);
}

bool CCharGridModel::ThumbTo(int pos)
{
    // pos counts pages of 224 characters, not rows, to match GetScrollPos and GetScrollMax.
    return MoveTo(std::min(std::max(pos, 0), GetScrollMax()) * kPage, m_current);
}

bool CCharGridModel::Left()
{
    if (m_current < 0 || m_first + m_current == 0) return false;
    // At the top left cell the page scrolls back one row and the last cell of the new top row
    // becomes current, which is the character just before.
    if (m_current == 0) return MoveTo(m_first - kColumns, kColumns - 1);
    return MoveTo(m_first, m_current - 1);
}

bool CCharGridModel::Right()
{
    if (m_current < 0 || m_first + m_current + 1 >= GetCount()) return false;
    // From cell 223 the page moves on one row and cell 196, the start of the bottom row, becomes
    // current: first + 28 + 196 is the next index.
    if (m_current + 1 >= kPage) return MoveTo(m_first + kColumns, kPage - kColumns);
    return MoveTo(m_first, m_current + 1);
}

bool CCharGridModel::Up()
{
    if (m_current < 0) return false;
    if (m_current >= kColumns) return MoveTo(m_first, m_current - kColumns);
    return m_first >= kColumns && MoveTo(m_first - kColumns, m_current);
}

bool CCharGridModel::Down()
{
    if (m_current < 0) return false;
    if (m_current < kPage - kColumns && m_first + m_current + kColumns < GetCount())
        return MoveTo(m_first, m_current + kColumns);
    // Also reached when no character lies below. With 500 characters, first 448 and cell 30, the
    // page scrolls to 476 and MoveTo pulls the cell up to 2, so index 478 stays current.
    return ScrollBy(kColumns);
}

bool CCharGridModel::ScrollToIndex(int index)
{
    if (index < 0 || index >= GetCount()) return false;
    // Index 100 gives first 84 and cell 16. The page then need not start at a multiple of 224, and
    // GetScrollPos rounds down.
    return MoveTo(index - index % kColumns, index % kColumns);
}

bool CCharGridModel::SelectChar(wchar_t ch)
{
    // The binary search needs the ascending order SetChars asks for; it compares as unsigned
    // 16-bit values, as the block functions do.
    auto it = std::lower_bound(m_chars.begin(), m_chars.end(), ch,
        [](wchar_t a, wchar_t b) { return (uint16_t)a < (uint16_t)b; });
    if (it == m_chars.end() || *it != ch) return false;
    return ScrollToIndex((int)(it - m_chars.begin()));
}

void CCharGridModel::CellSize(int clientWidth, int clientHeight, int scrollWidth,
                              int& cellWidth, int& cellHeight)
{
    cellWidth = std::max(clientWidth - scrollWidth, 0) / kColumns;
    cellHeight = std::max(clientHeight, 0) / kRows;
}
