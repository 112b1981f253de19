// ui/ColumnLayout.cpp
// Column placement of list and combo box items (rules in ColumnLayout.h).
#include "ui/ColumnLayout.h"

// LayoutColumns applies this to the first column when it is left-aligned, and once more to the
// start of the column after it.
static const int kTextInset = 3;   // pixels between the item's left edge and its text

// Gives one piece more than there are TABs and keeps empty pieces: "a", TAB, TAB, "b" becomes "a",
// "", "b". The index of a piece is therefore its column number, by which LayoutColumns looks up
// stops and alignments.
static std::vector<std::wstring> SplitAtTabs(const std::wstring& text)
{
    std::vector<std::wstring> out;
    size_t from = 0;
    for (;;) {
        size_t tab = text.find(L'\t', from);
        out.push_back(text.substr(from, tab == std::wstring::npos ? std::wstring::npos : tab - from));
        if (tab == std::wstring::npos) return out;
        from = tab + 1;
    }
}

std::vector<ColumnPlacement> LayoutColumns(const std::wstring& text, int itemWidth,
                                           const ColumnSettings& settings,
                                           const std::function<int(const std::wstring&)>& measure)
{
    std::vector<ColumnPlacement> out;
    if (text.empty()) return out;
    if (text.find(L'\t') == std::wstring::npos || (settings.stops.empty() && !settings.hasTabWidth)) {
        out.push_back({text, kColumnLeft, kTextInset, itemWidth});   // keeps (4)
        return out;
    }
    std::vector<std::wstring> columns = SplitAtTabs(text);
    const size_t nStops = settings.stops.size();
    const bool useAligns = !settings.aligns.empty();
    int o = 0;   // running offset of the current column's start
    for (size_t t = 0; t < columns.size(); ++t) {
        int align = kColumnLeft;
        // With n stops, columns 0 to n can have an alignment of their own; later ones are
        // left-aligned.
        if (useAligns && t <= nStops && t < settings.aligns.size()) align = settings.aligns[t];
        if (align != kColumnRight && align != kColumnCenter) align = kColumnLeft;

        int advance = 0;
        const std::wstring& col = columns[t];
        if (!col.empty()) {
            if (align == kColumnRight) {
                out.push_back({col, align, o});
                advance = 1;
            } else if (align == kColumnCenter) {
                // Midway between the running offset and the item's right edge: offset 100 in an
                // item 300 wide gives 200.
                out.push_back({col, align, (o + itemWidth) / 2});
                advance = measure(col) / 2 + 1;
            } else {
                out.push_back({col, align, t == 0 ? o + kTextInset : o});
                advance = measure(col);
            }
        }
        if (t + 1 == columns.size()) break;

        o += advance;
        // A stop replaces the running offset, text width included. Past the last stop the next
        // column follows directly on the text. With stops 50 and 100 and left alignment, the
        // columns start at 3, 53 (50 plus the inset) and 100.
        if (nStops > 0) {
            if (t < nStops) o = settings.stops[t];
        } else if (settings.hasTabWidth) {
            int w = settings.tabWidth;
            if (w < 1) o += 1;
            else if (o % w != 0) o += w - o % w;
        }
        if (t == 0 && align == kColumnLeft) o += kTextInset;
    }
    // Keeps (4): each left-aligned column ends before the next drawn one
    // when that begins inside it.
    for (size_t i = 0; i < out.size(); ++i) {
        ColumnPlacement& col = out[i];
        if (col.align != kColumnLeft) continue;
        col.right = itemWidth;
        if (i + 1 == out.size()) continue;
        const ColumnPlacement& next = out[i + 1];
        int nextLeft = next.x;
        if (next.align == kColumnRight) nextLeft -= measure(next.text);
        else if (next.align == kColumnCenter) nextLeft -= measure(next.text) / 2;
        // A column at 3 whose neighbour starts at 53 ends at 49. A right-aligned neighbour ending
        // at 100 and 30 wide begins at 70, so the limit is 66.
        if (nextLeft - kColumnGap > col.x && nextLeft - kColumnGap < itemWidth) col.right = nextLeft - kColumnGap;
    }
    return out;
}

bool ColumnTabStops::Set(int count, const int* newStops, const int* newAligns)
{
    Clear();
    if (count <= 0 || !newStops) return true;
    for (int i = 1; i < count; ++i)
        if (newStops[i] <= newStops[i - 1]) return false;
    stops.assign(newStops, newStops + count);
    // newAligns must hold count + 1 readable values, one for the column after the last stop.
    if (newAligns) aligns.assign(newAligns, newAligns + count + 1);
    return true;
}
