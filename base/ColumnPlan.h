// base/ColumnPlan.h
// The columns of a list page (or of a list on screen) measured from the
// text they hold. A list lays its columns out as it would at the default font (the designed
// edges, left to right across the page), then tells each column the
// widest text it holds on the page, measured on the page's context in the
// font the text is drawn in. The plan then gives every column at least
// that width where the page allows it, taking the room from the columns
// that have more than they hold; when the page is too narrow for all of
// them, the columns whose text shortens by its own rules (names, places)
// give way first, sharing what the others leave fairly (no column gets
// more than it holds, and every column that must give way gets an equal
// share); only when that leaves them too little is the whole width shared
// out fairly among all columns. A column that gives way before the others
// (a place beside names) gives its room up first: the others keep what
// they hold, or share what is left fairly, while it keeps at least
// kLeastYielding (or what it holds, if less).
// A column keeps its designed edges whenever every column's text fits
// them, so a page whose texts fit is laid out as designed.
// A column's heading is a want of its own that never takes room a value
// needs: the room the page has beyond every column's values goes to the
// headings wider than their values, the narrowest first; a heading the
// plan cannot give its width is wrapped or cut by the page that draws it.
// So a column that no row fills gives its room to the names beside it,
// its heading notwithstanding.
// Invariants:
//  (1) the columns keep their order and their gaps, and the last column
//      ends where the designed layout ends (at the page's right edge):
//      the widths add up to the designed span;
//  (2) a column is given less than it holds only when the page cannot
//      give every column what it holds, and a column that does not give
//      way only when those that do would be left less than
//      kLeastYielding each;
//  (3) a text placed in a column moves with the column's anchor edge
//      (the left edge of a left-aligned column, the right edge of a
//      right-aligned one), keeping its designed distance from it.
// Units: 0.001 inch (a list on screen turns its pixels into them at the
// screen's resolution, so that kLeastYielding means the same length).
// Calls: nothing (pure).
#ifndef KYV_BASE_COLUMNPLAN_H
#define KYV_BASE_COLUMNPLAN_H

#include <vector>

// The widths of columns that want `wanted` (each at least 0) on a span of
// `available`, keeps (2): what each wants when all fit; otherwise the
// fair share, where a column wanting less than an equal share of what is
// left keeps its want and the others split the rest equally (a remainder
// of 0.001 inch units goes to the first of them).
std::vector<int> ShareColumnWidths(const std::vector<int>& wanted, int available);

// The least width (0.001 inch) a column that gives way is left before the
// others must give way too: a surname and an initial at a large font.
const int kLeastYielding = 1000;

class CListColumnPlan {
public:
    // A column of the designed layout: its edges and anchor ('l' or 'r'),
    // and whether its text gives way first (names and places, which
    // shorten by their own rules). Columns are added left to right; a
    // column's left edge is at or right of the previous column's right edge.
    int Add(int left, int right, wchar_t anchor, bool yields = false);
    // The column (one that gives way) gives its room up before every other
    // column that gives way.
    void GiveWayFirst(int column);
    // The column holds a text this wide (the widest counts).
    void Hold(int column, int width);
    // The same for a text the column never gives way below.
    void HoldAtLeast(int column, int width);
    // The column's heading is this wide: given from the room the values
    // leave, never at a value's cost (see above).
    void HoldHeading(int column, int width);
    // The column's text shares its row with the next column's (a name and
    // the date right-aligned after it): together they are this wide. The
    // column holds what the pair needs beyond the next column's width.
    void HoldWithNext(int column, int width);
    // Lays the columns out (keeps (1) and (2)); until then the edges are
    // the designed ones.
    void Fit();

    int Left(int column) const;
    int Right(int column) const;
    int Width(int column) const { return Right(column) - Left(column); }
    // A designed x inside the column moved with its anchor, keeps (3).
    int X(int column, int designedX) const;
    // The widest text the column holds.
    int Held(int column) const;
    int Count() const { return (int)m_columns.size(); }

private:
    struct Column {
        int left, right;             // designed edges
        wchar_t anchor;
        bool yields = false;         // gives way first, keeps (2)
        bool first = false;          // gives way before the other yielding columns
        int held = 0;
        int least = 0;               // never given less when it gives way
        int withNext = 0;            // widest pair of this and the next column's text
        int heading = 0;             // width its heading wants, 0 = none
        int fitLeft, fitRight;       // edges after Fit
    };
    const Column* At(int column) const;
    // The widths of the columns that hold `held` each (keeps (1) and (2)).
    std::vector<int> Widths(const std::vector<int>& held) const;
    // Which of the columns that give way share a room.
    enum class Group { kAll, kFirst, kLater };
    // Sets the widths of the group's columns sharing `room`: each keeps
    // its least width and shares out only what it holds beyond it. False
    // (nothing set) when the group is empty or the room is short of what
    // it needs: kLeastYielding each, or what a column holds if less.
    bool ShareAmong(const std::vector<int>& held, Group group, int room, std::vector<int>& widths) const;
    std::vector<Column> m_columns;
};

// What the columns of a list hold, gathered before the plan's edges are
// known (a list measures its rows once, then lays its columns out on each
// page's geometry): the widest of each kind counts, as in CListColumnPlan,
// so the order of the texts is of no account.
class CListColumnWants {
public:
    void Hold(int column, int width);
    void HoldAtLeast(int column, int width);
    void HoldWithNext(int column, int width);
    // The plan holds every want, as if each had been told to it (a column
    // the plan does not have is passed over).
    void HoldIn(CListColumnPlan& plan) const;

private:
    struct Want {
        int held = 0, least = 0, withNext = 0;
    };
    Want* At(int column);   // null for a negative column
    std::vector<Want> m_wants;   // grows to the highest column told
};

#endif
