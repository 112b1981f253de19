// ui/ColumnLayout.h
// Where the TAB-separated columns of a list or combo box item are drawn:
// the placement rules of the column controls' item drawing, computed
// without a device context (the measuring is handed in).
//
// All positions are pixels from the item rectangle's left edge. A column
// is drawn in one of three ways:
//   TA_LEFT    text drawn in the rectangle from x to `right` (the
//              rectangle is first filled with the background colour); a
//              text wider than that ends in "..." that fits;
//   TA_RIGHT   text ends at x, clipped to the item's left edge;
//   TA_CENTER  text centred on x.
// Invariants:
//  (1) a text without TAB, or a control with neither tab stops nor a tab
//      width, is one left-aligned column at 3 pixels;
//  (2) an empty column is not drawn and does not move the next one;
//  (3) tab stops are taken in pixels, already converted by the caller;
//  (4) a left-aligned column ends a gap before the next column when that
//      begins inside it, else at the item's right edge: no text is cut
//      mid-letter by the next column or the edge.
// Calls: nothing.
#ifndef KYV_UI_COLUMNLAYOUT_H
#define KYV_UI_COLUMNLAYOUT_H

#include <functional>
#include <string>
#include <vector>

// Text alignments of the columns (the GDI values).
enum : int { kColumnLeft = 0, kColumnRight = 2, kColumnCenter = 6 };

struct ColumnPlacement {
    std::wstring text;   // the column's text
    int align;           // kColumnLeft, kColumnRight or kColumnCenter
    int x;               // see the file comment; pixels from the item's left edge
    int right = 0;       // TA_LEFT only: where the text must end, by (4); pixels
};

// Pixels kept free between a cut left-aligned column and the next one.
constexpr int kColumnGap = 4;

struct ColumnSettings {
    std::vector<int> stops;    // explicit tab stops in pixels, ascending
    std::vector<int> aligns;   // per column, stops.size() + 1 entries or none
    bool hasTabWidth = false;  // equal spacing in place of explicit stops
    int tabWidth = 0;          // pixels, when hasTabWidth
};

// Tab stops of a column control in dialog units, as the control's owner
// sets them.
struct ColumnTabStops {
    std::vector<int> stops;    // explicit stops, strictly ascending
    std::vector<int> aligns;   // stops.size() + 1 alignments, or none
    int tabWidth = 0;          // equal spacing when there are no stops; 0 = none

    void Clear() { stops.clear(); aligns.clear(); tabWidth = 0; }
    // Clears, then takes count stops and (when given) count + 1 alignments.
    // False, leaving no stops, when the stops are not strictly ascending.
    bool Set(int count, const int* newStops, const int* newAligns);
    bool HasColumns() const { return !stops.empty() || tabWidth > 0; }
};

// Splits the item text at its TABs and places the columns. `measure` gives
// a text's width in pixels (0 when it cannot be measured). Empty columns
// are left out of the result.
std::vector<ColumnPlacement> LayoutColumns(const std::wstring& text, int itemWidth,
                                           const ColumnSettings& settings,
                                           const std::function<int(const std::wstring&)>& measure);

#endif
