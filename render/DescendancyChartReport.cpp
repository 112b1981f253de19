// render/DescendancyChartReport.cpp
// The descendancy chart's collection and pages: each person followed by
// each spouse in turn, each spouse line by that marriage's children. What
// it shares with the ancestry chart is in ChartReports.cpp; keeps the
// invariants (1)-(5) of ChartReports.h.
#include "render/ChartReports.h"

#include "collect/ChartCollect.h"
#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

using texthelp::Str;

int Width(CDC* pDC, const CString& text) { return CReport::GetStringExtent(pDC, text).cx; }

// A number counts only when the exact lookup gives the same number back. Zero, the value for a
// missing spouse, fails the first test and costs no lookup.
bool Exists(int32_t rin) { return rin > 0 && K5_GetRIN(rin, kRinIndividual, kNavExact) == rin; }

// One item of the walk, as the collector keeps it.
struct Item {
    int32_t number = 0;      // RIN ('I') or MRIN ('M')
    int generation = 1;
    // Still to be drawn. An item stays in the list after drawing, with this cleared, so that its
    // rail can be carried past the rows of its descendants.
    bool pending = false;
    // 'Y' ends the rail at this item; with 'N' the rail runs on through the rows below toward the
    // next sibling.
    char last = 'Y';         // last of its siblings
    char kind = 'I';
    bool firstChild = false; // the first child of its marriage
    int32_t above = 0;       // a marriage's individual; an individual's parents' marriage
};

// Keeps the order of GetMarriages and drops numbers outside 1 to the highest marriage number: with
// a highest of 40, {3, 0, 41} gives {3}. Only the range is tested, so callers still check what
// GetSpouses or a record read returns.
std::vector<int32_t> LiveMarriages(int32_t rin)
{
    std::vector<int32_t> all, out;
    GetMarriages(rin, all);
    const int32_t highest = K5_GetHighestRecordNumber(kKindMarriage);
    for (int32_t m : all)
        if (m >= 1 && m <= highest)
            out.push_back(m);
    return out;
}

// Children whose exact lookup succeeds, in the order of GetChildren. The wall layout and the page
// drawing both take siblings from here, so they agree on which child is first and which is last.
std::vector<int32_t> LiveChildren(int32_t mrin)
{
    std::vector<int32_t> all, out;
    GetChildren(mrin, all);
    for (int32_t c : all)
        if (Exists(c))
            out.push_back(c);
    return out;
}

} // namespace

void CChartReport::DescendancyNameSamples(std::vector<NameSample>& out)
{
    // Each person, then each spouse with that marriage, then the marriage's
    // children a generation on: the order of the chart's walk.
    std::set<int32_t> seen;
    std::vector<std::pair<int32_t, int>> stack{{m_params.rin, 1}};
    // The limit is tested between persons, so the spouses of the last person taken can carry the
    // list a little past 5000.
    while (!stack.empty() && out.size() < 5000) {
        const auto [person, generation] = stack.back();
        stack.pop_back();
        // A person reachable by two lines is sampled once. This also ends the walk where the data
        // loops back to an ancestor.
        if (!seen.insert(person).second)
            continue;
        out.push_back(NameSample{person, 0, false, generation});
        for (int32_t m : LiveMarriages(person)) {
            int32_t husband = 0, wife = 0;
            if (GetSpouses(m, husband, wife)) {
                const int32_t spouse = husband == person ? wife : husband;
                if (Exists(spouse))
                    out.push_back(NameSample{spouse, m, true, generation, person});
            }
            // Persons of the deepest generation still give their spouses as samples but push no
            // children, as in the chart.
            if (generation < m_params.generations)
                for (int32_t child : LiveChildren(m))
                    stack.emplace_back(child, generation + 1);
        }
    }
}

void CChartReport::LayoutDescendancyWall()
{
    // The walk of the chart, each person followed by each spouse in turn
    // and each spouse by that marriage's children, laid out in slot rows
    // (see WallChartLayout.cpp).
    m_wallEntries.clear();
    // Indexed by generation, so entry 0 is unused. A box goes to its column's first free row or
    // lower, which keeps boxes of one column from sharing a row.
    std::vector<int> next((size_t)m_deepest + 2, 0);   // a column's first free row
    std::set<int32_t> seen;
    // A person of `generation`, child of `parents` (whose spouse's box is
    // at index link, -1 for the chart's first person), below the sibling
    // box `above`, at or below row `lowest`; the person's index.
    std::function<int(int32_t, int32_t, int, int, int, int)> place = [&](int32_t person, int32_t parents,
                                                                         int generation, int link, int above,
                                                                         int lowest) {
        // Grown before use, because the recursion may go deeper than m_deepest foresaw; the lines
        // below index next by generation without another test.
        if ((size_t)generation + 1 >= next.size())
            next.resize((size_t)generation + 2, 0);
        WallEntry e;
        e.person = person;
        e.indicator = parents;
        e.generation = generation;
        e.link = link;
        e.above = above;
        e.repeat = !seen.insert(person).second;   // keeps (2): reached before
        // `lowest` is the row of the parents' spouse box, so a child never stands above the line
        // that leads to it, even where its column is free higher up.
        e.row = std::max(lowest, next[(size_t)generation]);
        next[(size_t)generation] = e.row + 1;
        const int index = (int)m_wallEntries.size();
        m_wallEntries.push_back(e);
        // A repeated person gets a box but no spouses or children. Without this return, a loop in
        // the data would recurse without end.
        if (e.repeat)
            return index;
        int last = index;   // the box the next spouse's line starts from
        for (int32_t m : LiveMarriages(person)) {
            int32_t husband = 0, wife = 0, spouse = 0;
            if (GetSpouses(m, husband, wife))
                spouse = husband == person ? wife : husband;
            WallEntry sp;
            // An unknown partner is kept as person 0: the marriage still needs a box for its
            // children to hang from.
            sp.person = Exists(spouse) ? spouse : 0;
            sp.marriage = m;
            sp.generation = generation;
            // link names the individual's own box for every spouse, while above names the box the
            // line comes down from: the individual for the first spouse, the previous spouse after
            // that.
            sp.link = index;
            sp.above = last;
            sp.spouse = true;
            // The row of `last` is read here again, after the children of the earlier marriage
            // were placed, since they may have moved that spouse's box down.
            sp.row = std::max(m_wallEntries[(size_t)last].row + 1, next[(size_t)generation]);
            next[(size_t)generation] = sp.row + 1;
            // Boxes are held by index, not by reference: the recursive calls append to
            // m_wallEntries and may move its storage.
            const int s = (int)m_wallEntries.size();
            m_wallEntries.push_back(sp);
            last = s;
            if (generation >= m_params.generations)
                continue;   // the deepest generation: the spouse, no children
            int previous = -1;
            for (int32_t child : LiveChildren(m)) {
                const int c = place(child, m, generation + 1, s, previous, m_wallEntries[(size_t)s].row);
                // Suppose spouse 1 is in row 1 and its children's column is filled through row 3.
                // Spouse 2 is first put in row 2, but its first child lands in row 4, so spouse 2
                // moves down to 4 and its column's next free row becomes 5. Later children do not
                // move the spouse.
                if (previous < 0 && m_wallEntries[(size_t)c].row > m_wallEntries[(size_t)s].row) {
                    // The first child shares its spouse's row.
                    m_wallEntries[(size_t)s].row = m_wallEntries[(size_t)c].row;
                    next[(size_t)generation] = std::max(next[(size_t)generation], m_wallEntries[(size_t)s].row + 1);
                }
                m_wallEntries[(size_t)s].children = true;
                previous = c;
            }
        }
        return index;
    };
    // A first person who does not exist leaves m_wallEntries empty.
    if (Exists(m_params.rin))
        place(m_params.rin, 0, 1, -1, -1, 0);
}

CDescendancyChartReport::CDescendancyChartReport(const ChartReportParams& params)
    : CChartReport(params, true)
{
}

CChartReport::FrameStyle CDescendancyChartReport::ChartFrameStyle() const
{
    FrameStyle s;
    s.indentSample = L"sp: ";
    s.indentRepeats = false;
    s.wallGenLineDrop = K(20);
    s.wallRule1 = K(105);
    s.standardFirstRow = m_lowRes ? 10 : 105;
    s.standardDateLine = K(190);
    s.standardRule2 = K(65);
    s.pictureYears = L" (b.1999; m.1999; d.1999)";
    return s;
}

// Draws one page by resuming the chart's walk at the page's first entry. The list holds drawn
// ancestors, whose rails still pass, and pending items in drawing order. Each turn draws the first
// pending item and puts its successors right after it, which makes the walk depth first. It relies
// on the collector having used the same order and the same row counting.
void CDescendancyChartReport::DrawChartRows(CDC* pDC, CPrintInfo* pInfo, int page, const ChartPage& pg)
{
    const HDC dc = pDC->m_hDC;
    const RECT& P = m_page;
    // The row of sheets on the wall, the page number on paper, both from 1. It is compared below
    // with the page number of a person's first placement.
    const int pageRow = m_wall ? pg.f.row + 1 : page;
    const int32_t highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    const int32_t highestMrin = K5_GetHighestRecordNumber(kKindMarriage);

    // Rebuild the walk: the path, then the siblings still to come below
    // each level, deepest first.
    std::vector<Item> list;
    int generation = 0;
    // The path leads from the chart's first person to the page's first entry. Only individuals
    // raise the generation, so I, M, I, M gets generations 1, 1, 2, 2: a marriage stands in its
    // individual's generation.
    for (size_t i = 0; i < pg.f.entry->path.size(); ++i) {
        Item it;
        it.number = pg.f.entry->path[i];
        it.kind = i < pg.f.entry->states.size() && pg.f.entry->states[i] == 'M' ? 'M' : 'I';
        if (it.kind == 'I')
            ++generation;
        it.generation = std::max(1, generation);
        // Provisional below the first item; the loop over the siblings settles it.
        it.last = i == 0 ? 'Y' : 'N';
        if (i > 0)
            it.above = list[i - 1].number;
        list.push_back(it);
    }
    // Only the end of the path is drawn on this page; the items before it are there for their
    // rails. The path must hold at least one item.
    list.back().pending = true;
    // Collected apart from list, because growing list inside the loop would invalidate the
    // references `up` and `on`.
    std::vector<Item> later;
    // Runs from the item before the last up to the first. The siblings of the deepest level thus
    // come first in `later`, as the walk reaches them before those of the levels above.
    for (size_t i = list.size() - 1; i-- > 0;) {
        const Item& up = list[i];
        Item& on = list[i + 1];
        if ((up.kind == 'I' && up.number > highestRin) || (up.kind == 'M' && up.number > highestMrin))
            continue;
        std::vector<int32_t> siblings = up.kind == 'I' ? LiveMarriages(up.number) : LiveChildren(up.number);
        const auto at = std::find(siblings.begin(), siblings.end(), on.number);
        // No longer among its siblings: nothing can be said to follow it, so it ends its rail and
        // adds no pending items.
        if (at == siblings.end()) {
            on.last = 'Y';
            continue;
        }
        on.firstChild = at == siblings.begin();
        on.last = at + 1 == siblings.end() ? 'Y' : 'N';
        for (auto s = at + 1; s != siblings.end(); ++s) {
            Item p;
            p.number = *s;
            p.kind = up.kind == 'I' ? 'M' : 'I';
            // A further marriage stays in its individual's generation; a further child is one
            // generation on from its parents' marriage.
            p.generation = up.kind == 'I' ? up.generation : up.generation + 1;
            p.pending = true;
            p.last = s + 1 == siblings.end() ? 'Y' : 'N';
            p.above = up.number;
            later.push_back(p);
        }
    }
    list.insert(list.end(), later.begin(), later.end());

    int r = 0;
    while (r < pg.rows) {
        size_t i = 0;
        while (i < list.size() && !list[i].pending)
            ++i;
        if (i == list.size())
            break;
        const Item it = list[i];
        const int rowTop = pg.y0 - r * pg.step;
        // y runs upward, so rows go down by subtracting. On a page without a heading the first
        // row's rails start at the page's top edge, to join those of the page above.
        const int rowTopLine = r == 0 && !pg.f.heading ? P.top : rowTop;
        // On the wall the last row's rails run to the sheet's bottom edge for the same reason,
        // even if the rows leave some room there.
        const int rowBottom = r == pg.rows - 1 && m_wall ? P.bottom : rowTop - pg.step;
        const int height = pg.f.boxed ? m_box.height : pg.step;
        const int mid = rowTop - height / 2;
        const int mid1 = rowTop - pg.step / 2;   // one-line and standard rows
        ::SelectObject(dc, m_thinPen.Get());
        // Rails of the siblings still to come pass through this row.
        for (size_t k = 0; k < i; ++k) {
            const Item& p = list[k];
            // A pending item has no rail yet, and a last sibling has nothing below to lead to.
            if (p.pending || p.last == 'Y')
                continue;
            if (!m_wall) {
                // An individual's rail stands in its parents' column, a marriage's in its own. A
                // child of generation 3 and its parents' marriage in generation 2 therefore use
                // the same x, P.left + pg.X + pg.X / 3.
                const int x = p.kind == 'I' ? P.left + (p.generation - 2) * pg.X + pg.X / 3
                                            : P.left + (p.generation - 1) * pg.X + pg.X / 3;
                // The first person has no parents' column; its x would fall left of the page.
                if (p.kind == 'M' || p.generation >= 2)
                    Line(pDC, x, rowTopLine, x, rowBottom);
            } else if (p.kind == 'I' && p.generation >= 2 && pg.OnPage(p.generation - 1)) {
                // This rail lies just left of the children's column, inside the parents' column,
                // so it belongs to the sheet that shows the parents' generation.
                const int x = pg.ColumnLeft(p.generation) - K(75);
                Line(pDC, x, rowTopLine, x, rowBottom);
            } else if (p.kind == 'M' && pg.OnPage(p.generation)) {
                // In the indent left of the spouses' boxes (boxed rows).
                const int x = pg.ColumnLeft(p.generation) + (pg.f.boxed ? K(150) : K(300));
                Line(pDC, x, rowTopLine, x, rowBottom);
            }
        }
        // The successors of the entry drawn now.
        std::vector<Item> inserted;
        bool repeat = false;
        int32_t firstPage = 0, firstRow = 0;
        if (it.kind == 'I') {
            ReadChartPlacement(Collected(), it.number, firstPage, firstRow);
            // The first placement counts rows from 1: a person first placed on page 2, row 3 is
            // drawn in full only there, when r is 2. Elsewhere the entry gets a reference and its
            // marriages are not followed, so a miscounted r would drop whole families.
            repeat = !(firstPage == pageRow && firstRow == r + 1);
            if (!repeat)
                for (int32_t m : LiveMarriages(it.number)) {
                    Item p;
                    p.number = m;
                    p.kind = 'M';
                    p.generation = it.generation;
                    p.pending = true;
                    // Provisional; the last of the inserted items is marked 'Y' once the row is
                    // drawn.
                    p.last = 'N';
                    p.above = it.number;
                    inserted.push_back(p);
                }
        } else if (it.generation < m_params.generations) {
            const std::vector<int32_t> children = LiveChildren(it.number);
            for (size_t c = 0; c < children.size(); ++c) {
                Item p;
                p.number = children[c];
                p.kind = 'I';
                p.generation = it.generation + 1;
                p.pending = true;
                p.last = 'N';
                p.firstChild = c == 0;
                p.above = it.number;
                inserted.push_back(p);
            }
        }
        // Taken from the successors, so a marriage of the deepest generation counts as childless
        // here and gets no line toward a column that is not drawn.
        const bool hasChildren = it.kind == 'M' && !inserted.empty();
        CString crossRef;
        if (repeat)
            crossRef = m_wall ? L" " + Str(IDS_CHART_WALL_REPEAT) : CrossReference(it.number, false);

        if (m_wall && it.kind == 'I' && it.generation >= 2 && pg.OnPage(it.generation - 1)) {
            // The children's rail in the parents' column, up toward the previous sibling.
            const int rail = pg.ColumnLeft(it.generation) - K(75);
            const int y = pg.f.boxed ? mid : mid1;
            // The first child shares its spouse's row and is met by the line coming from that
            // spouse, so it needs no rail upward.
            if (!it.firstChild)
                Line(pDC, rail, y, rail, rowTopLine);
            // The child's column is on the sheet to the right: the line runs to this sheet's edge,
            // where that sheet takes it up.
            if (!pg.OnPage(it.generation))
                Line(pDC, rail, y, P.right, y);
        }
        if (it.kind == 'I') {
            CIndividual ind;
            // Tested only where text is drawn: a person who cannot be loaded keeps its row and its
            // lines, so the rows below stay where the collector counted them.
            const bool loaded = K5_GetRecord(it.number, kKindIndividual, &ind, 0, kNavExact) == 1;
            if (!m_wall) {
                const int x = P.left + (it.generation - 1) * pg.X;
                if (it.generation >= 2) {
                    const int rail = P.left + (it.generation - 2) * pg.X + pg.X / 3;
                    // A tick at the row's middle from the parents' rail toward the text, then the
                    // rail up to the row's top, where it meets the piece drawn in the row above.
                    Line(pDC, x - pg.X / 4, mid1, rail, mid1);
                    Line(pDC, rail, mid1, rail, rowTopLine);
                }
                if (loaded) {
                    ::SelectObject(dc, m_fOther.Get());
                    const CString prefix =
                        Setting(L"PrintGens", 1) ? CString(std::to_wstring(it.generation).c_str()) + L". " : CString();
                    const CString text = EntryText(pDC, ind, 0, false, false, prefix, crossRef, P.right - x,
                                                   it.generation > 1 ? it.above : 0);
                    // Centres the text in the row: with a step of 200 and a text height of 140 the
                    // text starts 30 below the row's top.
                    const int ty = rowTop - (pg.step - pg.textH) / 2;
                    Bar(pDC, x - pg.X / 4, std::min<int>(P.right, x + Width(pDC, text) + pg.X / 2), ty + K(30),
                        ty - pg.textH - K(30));
                    OutputText(pDC, x, ty, text);
                }
            } else if (pg.OnPage(it.generation)) {
                const int left = pg.ColumnLeft(it.generation) + K(75);
                const int right = pg.ColumnLeft(it.generation) + pg.X - K(175);
                if (it.generation >= 2) {
                    const int rail = pg.ColumnLeft(it.generation) - K(75);
                    // On a sheet's first column the rail lies on the sheet to the left, so the
                    // line starts at this sheet's left edge instead.
                    Line(pDC, std::max<int>(rail, P.left), pg.f.boxed ? mid : mid1, left, pg.f.boxed ? mid : mid1);
                }
                if (pg.f.boxed) {
                    DrawWallBox(pDC, pInfo, it.number, 0, left, right, rowTop, crossRef, it.above, CString());
                } else if (loaded) {
                    ::SelectObject(dc, m_fOther.Get());
                    const CString text = EntryText(pDC, ind, 0, true, false, CString(), crossRef,
                                                   pg.X - K(280), it.generation > 1 ? it.above : 0);
                    const int tx = pg.ColumnLeft(it.generation) + K(90);
                    const int ty = rowTop - (pg.step - pg.textH) / 2;
                    Bar(pDC, tx - K(20), tx + Width(pDC, text) + K(80), ty + K(20), ty - pg.textH - K(20));
                    OutputText(pDC, tx, ty, text);
                }
            }
        } else {
            // A spouse line: the partner who is not the individual above.
            int32_t husband = 0, wife = 0, spouse = 0;
            // If the marriage cannot be read all three numbers stay 0, and the row is still drawn
            // with the text for an unknown spouse.
            if (GetSpouses(it.number, husband, wife))
                spouse = husband == it.above ? wife : husband;
            if (!Exists(spouse))
                spouse = 0;
            CIndividual sp;
            const bool loaded = spouse && K5_GetRecord(spouse, kKindIndividual, &sp, 0, kNavExact) == 1;
            const CString label = Str(IDS_CHART_SPOUSE) + L": ";
            if (!m_wall || !pg.f.boxed) {
                const bool wide = !m_wall ? Setting(L"PrintGens", 1) != 0 : true;
                const CString indent = wide ? L"   " : L" ";
                const int x = m_wall ? pg.ColumnLeft(it.generation) + K(90) : P.left + (it.generation - 1) * pg.X;
                const bool show = !m_wall || pg.OnPage(it.generation);
                ::SelectObject(dc, m_fOther.Get());
                CString text;
                if (loaded)
                    text = EntryText(pDC, sp, it.number, m_wall, true, indent + label, CString(),
                                     m_wall ? pg.X - K(280) : P.right - x, 0);
                else
                    text = indent + label + Str(IDS_RELLIST_UNKNOWN);
                const int ty = rowTop - (pg.step - pg.textH) / 2;
                if (show) {
                    // From the individual's line down to this spouse line; on
                    // paper the shading starts at that line (or at the text,
                    // where the indent is narrower).
                    const int cx = m_wall ? pg.ColumnLeft(it.generation) + K(300) : x + pg.X / 3;
                    const int barLeft = m_wall ? x - K(20) : std::min<int>(cx, x + Width(pDC, indent));
                    Bar(pDC, barLeft, x + Width(pDC, text) + (m_wall ? K(80) : pg.X / 2), ty + K(m_wall ? 20 : 30),
                        ty - pg.textH - K(m_wall ? 20 : 30));
                    OutputText(pDC, x, ty, text);
                    ::SelectObject(dc, m_thinPen.Get());
                    // On paper a marriage with children carries the line through to the row's
                    // bottom, where the first child's rail continues it at the same x; otherwise
                    // it stops at this spouse's text.
                    Line(pDC, cx, rowTopLine + K(30), cx, hasChildren && !m_wall ? rowBottom : mid1);
                    // Starts past the shading, which ends K(80) after the text, and ends at the
                    // children's rail.
                    if (m_wall && hasChildren && pg.OnPage(it.generation + 1) && it.generation < m_params.generations)
                        Line(pDC, x + Width(pDC, text) + K(130), mid1, pg.ColumnLeft(it.generation + 1) - K(75), mid1);
                }
                // The spouse's text is on the sheet to the left; this sheet draws only the part of
                // the connecting line that enters from its left edge.
                if (m_wall && hasChildren && !pg.OnPage(it.generation) && pg.OnPage(it.generation + 1))
                    Line(pDC, P.left, mid1, pg.ColumnLeft(it.generation + 1) - K(75), mid1);
            } else {
                // Spouses' boxes start K(150) further in than the individual's but end at the same
                // right edge. The indent leaves room for the line that links them.
                const int left = pg.ColumnLeft(it.generation) + K(75) + K(150);
                const int right = pg.ColumnLeft(it.generation) + pg.X - K(175);
                if (pg.OnPage(it.generation)) {
                    // The spouse's box hangs from the individual's: the
                    // line runs down the indent left of the spouses' boxes,
                    // so that it passes through no earlier spouse's box,
                    // and turns into this box at its middle. It starts at
                    // the box above, or, on a sheet's first row, at the
                    // sheet's top edge, where the sheet above joins.
                    const int hx = pg.ColumnLeft(it.generation) + K(150);
                    // Reaches up over the gap between boxes, pg.step - height, to the bottom of
                    // the box above, but not beyond the sheet's top.
                    Line(pDC, hx, std::min<int>(rowTopLine + (pg.step - height), P.top), hx, mid);
                    Line(pDC, hx, mid, left, mid);
                    if (loaded)
                        DrawWallBox(pDC, pInfo, spouse, it.number, left, right, rowTop, CString(), 0, label);
                    else {
                        RECT text{};
                        // An unknown partner has no record to fill a box from, so the shape is
                        // drawn here directly, in the same place and size, with only the label and
                        // the unknown text.
                        if (m_settings.box)
                            DrawChartBoxShape(this, pDC, left, rowTop, right, rowTop - height, m_settings.boxLine,
                                              m_settings.boxCorner, m_settings.boxShadow, Setting(L"BoxShade"),
                                              m_box.radius, m_boxPen.Get(), &text, 1, m_wallShade.Get(),
                                              m_wallShadow.Get(), m_lowRes, 0);
                        ::SelectObject(dc, m_fName.Get());
                        OutputText(pDC, left + K(40) + (m_settings.box ? K(40) : 0), rowTop - K(40),
                                   label + Str(IDS_RELLIST_UNKNOWN));
                    }
                    ::SelectObject(dc, m_thinPen.Get());
                    // To the children's rail when their column is on this sheet, else to the right
                    // edge for the next sheet to go on from.
                    if (hasChildren && it.generation < m_params.generations)
                        Line(pDC, right, mid, pg.OnPage(it.generation + 1) ? pg.ColumnLeft(it.generation + 1) - K(75)
                                                                         : P.right, mid);
                } else if (hasChildren && pg.OnPage(it.generation + 1)) {
                    Line(pDC, P.left, mid, pg.ColumnLeft(it.generation + 1) - K(75), mid);
                }
            }
        }
        ++r;
        list[i].pending = false;
        // With nothing below it the item is finished and goes to RemoveChartChain; otherwise it
        // stays, no longer pending, to carry its rail past its successors.
        if (inserted.empty()) {
            RemoveChartChain(list, i);
        } else {
            inserted.back().last = 'Y';
            // Directly behind the item just drawn, and so ahead of its own later siblings: its
            // descendants are the next pending items.
            list.insert(list.begin() + (std::ptrdiff_t)i + 1, inserted.begin(), inserted.end());
            // Takes back the count made above: a spouse drawn at r = 4 has its first child at r =
            // 4 as well, one column on. The layout and the first placements count rows this way
            // too.
            if (hasChildren && m_wall)
                --r;   // the first child shares the spouse's row
        }
    }
}
