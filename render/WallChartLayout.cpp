// render/WallChartLayout.cpp
// Boxed wall charts laid out whole (see ChartReports.h): the generations a
// sheet holds, the ancestry chart's rows, the connecting lines of both
// charts, and a sheet drawn from the layout. The descendancy chart's rows
// are laid out in DescendancyChartReport.cpp. Keeps the invariants (1)-(5)
// of ChartReports.h: a sheet is drawn from the layout alone, so any sheet
// may be drawn alone and in any order.
//
// Rows: an ancestry box takes two half-slot rows, a descendancy box one
// slot row. A box takes the first row of its generation's column that is
// free at or below the least row its links allow, in the order of the
// chart's walk, so a column's boxes never overlap and keep the walk's
// order (a father above his child, a mother below; a spouse below the
// person, a marriage's first child on its spouse's row), while boxes of
// other generations may stand on the same rows.
// Calls: the report primitives, the chart collector's placements, the
// record model.
#include "render/ChartReports.h"

#include "collect/ChartCollect.h"
#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <functional>

namespace {

using texthelp::Str;

bool Exists(int32_t rin) { return rin > 0 && K5_GetRIN(rin, kRinIndividual, kNavExact) == rin; }

} // namespace

int CChartReport::WallGenerationsPerSheet(int printableWidth, int deepest) const
{
    const int G = std::max(1, m_settings.gensPg), inch = m_lowRes ? 100 : 1000;
    if (!m_lowRes || printableWidth / G <= 5 * inch)
        return G;
    // Columns of 2.25 inches, the chart's generations spread evenly over
    // the page columns they need, never fewer than the setting's.
    const int fit = std::max(G, printableWidth * 4 / (9 * inch));
    deepest = std::max(1, deepest);
    const int columns = (deepest + fit - 1) / fit;
    return std::max(G, (deepest + columns - 1) / columns);
}

int CChartReport::PageRowOfRow(int row, int& local) const
{
    const int first = std::max(1, m_rowsFirst), later = std::max(1, m_rowsLater);
    if (row < first) {
        local = std::max(0, row);
        return 0;
    }
    local = (row - first) % later;
    return 1 + (row - first) / later;
}

void CChartReport::LayoutAncestryWall()
{
    m_wallEntries.clear();
    std::vector<int> next((size_t)m_deepest + 2, 0);   // a column's first free half-slot row
    // A person reached through the child at index `child` (-1: the chart's
    // first person), the marriage of that child's parents, at or below
    // row `lowest`; the person's index. The father's line first, then the
    // person, then the mother's line, as the walk of (6) prints them.
    std::function<int(int32_t, int, int32_t, int, int)> place = [&](int32_t person, int child, int32_t marriage,
                                                                   int generation, int lowest) {
        if ((size_t)generation + 1 >= next.size())
            next.resize((size_t)generation + 2, 0);
        const int32_t childRin = child >= 0 ? m_wallEntries[(size_t)child].person : person;
        int32_t placedPage = 0, through = 0;
        ReadChartPlacement(Collected(), person, placedPage, through);
        // Reached again through another child: the cross-reference only (2).
        const bool repeat = generation > 1 && through != childRin;
        const bool cut = through != 0 && through != childRin && generation > 1;
        WallEntry e;
        e.person = person;
        e.marriage = marriage;
        e.indicator = generation > 1 ? marriage : 0;
        e.generation = generation;
        e.link = child;
        e.repeat = repeat;
        const int index = (int)m_wallEntries.size();
        m_wallEntries.push_back(e);
        int32_t parents = 0, husband = 0, wife = 0;
        if (generation < m_params.generations && !cut)
            parents = GetParentFamily(person).marriage;
        if (parents <= 0 || !GetSpouses(parents, husband, wife))
            husband = wife = 0;
        int row = std::max(lowest, next[(size_t)generation]);
        if (Exists(husband)) {
            const int father = place(husband, index, parents, generation + 1, 0);
            m_wallEntries[(size_t)father].firstParent = true;
            row = std::max(row, m_wallEntries[(size_t)father].row + 1);
        }
        m_wallEntries[(size_t)index].row = row;
        next[(size_t)generation] = row + 2;
        if (Exists(wife)) {
            const int mother = place(wife, index, parents, generation + 1, row + 1);
            m_wallEntries[(size_t)mother].firstParent = !Exists(husband);
        }
        return index;
    };
    if (Exists(m_params.rin))
        place(m_params.rin, -1, 0, 1, 0);
}

void CChartReport::WallChartLines()
{
    m_wallLines.clear();
    const int X = m_columnWidth, mid = -m_box.height / 2, bottom = -m_box.height;
    auto horizontal = [this](int x1, int x2, int row, int dy) {
        m_wallLines.push_back(WallLine{std::min(x1, x2), std::max(x1, x2), row, dy, row, dy});
    };
    auto vertical = [this](int x, int row1, int dy1, int row2, int dy2) {
        if (row1 > row2 || (row1 == row2 && dy1 < dy2)) {
            std::swap(row1, row2);
            std::swap(dy1, dy2);
        }
        if (row1 != row2 || dy1 != dy2)
            m_wallLines.push_back(WallLine{x, x, row1, dy1, row2, dy2});
    };
    for (const WallEntry& e : m_wallEntries) {
        const int left = (e.generation - 1) * X;   // the entry's column
        if (!m_desc) {
            if (e.link < 0)
                continue;
            // A parent's rail 100 into its column, from its box to the
            // child's row; the child's stub from its right edge to it.
            const WallEntry& child = m_wallEntries[(size_t)e.link];
            const int rail = left + K(100);
            horizontal(left + K(200), rail, e.row, mid);
            vertical(rail, e.row, mid, child.row, mid);
            if (e.firstParent)
                horizontal(left, rail, child.row, mid);
        } else if (e.spouse) {
            // Hangs from the person down the indent left of the spouses'
            // boxes; joined to its children's rail when they are charted.
            const WallEntry& above = m_wallEntries[(size_t)e.above];
            const int hx = left + K(150);
            vertical(hx, above.row, above.spouse ? mid : bottom, e.row, mid);
            horizontal(hx, left + K(225), e.row, mid);
            if (e.children)
                horizontal(left + X - K(175), e.generation % std::max(1, m_gensPg) == 0 ? left + X + K(30)
                                                                                      : left + X - K(75),
                           e.row, mid);
        } else if (e.link >= 0) {
            // A child on its parents' rail, 75 left of its column, which
            // runs down from the spouse's row or the previous sibling's.
            // When the children's column begins a sheet, the rail stands
            // just inside that sheet, beside the children it joins, so that
            // the parents' sheets carry no lone stretch of rail.
            const WallEntry& above = m_wallEntries[(size_t)(e.above >= 0 ? e.above : e.link)];
            const bool sheetEdge = (e.generation - 1) % std::max(1, m_gensPg) == 0;
            const int rail = sheetEdge ? left + K(30) : left - K(75);
            vertical(rail, above.row, mid, e.row, mid);
            horizontal(rail, left + K(75), e.row, mid);
        }
    }
}

void CChartReport::DrawWallPage(CDC* pDC, CPrintInfo* pInfo, const ChartPage& pg)
{
    const HDC dc = pDC->m_hDC;
    const RECT& P = m_page;
    const int from = pg.f.column * pg.f.gensPg * pg.X, to = from + pg.f.gensPg * pg.X;   // the sheet's chart x
    auto pageX = [&](int x) { return P.left + x - from; };
    auto yOf = [&](int row, int dy, int& pageRow) {
        int local = 0;
        pageRow = PageRowOfRow(row, local);
        return pg.y0 - local * pg.step + dy;
    };
    ::SelectObject(dc, m_thinPen.Get());
    for (const WallLine& l : m_wallLines) {
        int pr1 = 0, pr2 = 0;
        const int y1 = yOf(l.row1, l.dy1, pr1), y2 = yOf(l.row2, l.dy2, pr2);
        if (pg.f.row < pr1 || pg.f.row > pr2)
            continue;
        if (l.x1 == l.x2) {
            // Continued over the sheets between its ends, edge to edge.
            if (l.x1 < from || l.x1 >= to)
                continue;
            Line(pDC, pageX(l.x1), pr1 == pg.f.row ? y1 : P.top, pageX(l.x1), pr2 == pg.f.row ? y2 : P.bottom);
        } else {
            const int a = std::max(l.x1, from), b = std::min(l.x2, to);
            if (a < b)
                Line(pDC, pageX(a), y1, pageX(b), y1);
        }
    }
    const CString spouseLabel = Str(IDS_CHART_SPOUSE) + L": ";
    for (const WallEntry& e : m_wallEntries) {
        int local = 0;
        if (!pg.OnPage(e.generation) || PageRowOfRow(e.row, local) != pg.f.row)
            continue;
        const int top = pg.y0 - local * pg.step;
        const int column = pg.ColumnLeft(e.generation);
        if (!m_desc) {
            DrawWallBox(pDC, pInfo, e.person, e.marriage, column + K(200), column + pg.X, top,
                        e.repeat ? CrossReference(e.person, true) : CString(), e.indicator, CString());
        } else if (!e.spouse) {
            DrawWallBox(pDC, pInfo, e.person, 0, column + K(75), column + pg.X - K(175), top,
                        e.repeat ? L" " + Str(IDS_CHART_WALL_REPEAT) : CString(), e.indicator, CString());
        } else if (e.person > 0) {
            DrawWallBox(pDC, pInfo, e.person, e.marriage, column + K(225), column + pg.X - K(175), top, CString(), 0,
                        spouseLabel);
        } else {
            // A marriage without a recorded spouse: the label and "unknown".
            const int left = column + K(225), right = column + pg.X - K(175);
            if (m_settings.box) {
                RECT text{};
                DrawChartBoxShape(this, pDC, left, top, right, top - m_box.height, m_settings.boxLine,
                                  m_settings.boxCorner, m_settings.boxShadow, Setting(L"BoxShade"), m_box.radius,
                                  m_boxPen.Get(), &text, 1, m_wallShade.Get(), m_wallShadow.Get(), m_lowRes, 0);
            }
            ::SelectObject(dc, m_fName.Get());
            OutputText(pDC, left + K(40) + (m_settings.box ? K(40) : 0), top - K(40),
                       spouseLabel + Str(IDS_RELLIST_UNKNOWN));
        }
        ::SelectObject(dc, m_thinPen.Get());
    }
}
