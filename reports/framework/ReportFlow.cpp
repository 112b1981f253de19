// reports/framework/ReportFlow.cpp
// The flowing page of CReport in RTF mode (Report.h (8)). The renderers
// draw a body report line by line at places on the page; the word
// processor is given the same text as paragraphs in the order a reader
// reads the printed page: the runs are grouped into printed lines, the
// lines taken top to bottom and each line's runs left to right (a run is on a line when its
// height overlaps the line's by a third of the smaller: a raised footnote
// mark stands half above its line). A run that starts where the
// one before it ends is joined to it, one a little apart gets a blank, and
// one farther away gets a tab to a stop at its place. The space above a
// line is the space the printed page leaves above it, so a flowed page
// takes about the height of the printed one; the page's widest empty
// spaces give back a little of it for the word processor's taller rows.
// Where the page is ruled as a table (two or more vertical lines, or the
// sides of a filled area, span the same height) that height becomes table
// rows: a row from one horizontal edge to the next (a vertical line's end
// or a horizontal rule), a cell between two vertical lines, with the
// printed lines as its borders and the printed fill as its shading; a
// cell holds the printed lines of its texts as paragraphs, each exactly
// as high as printed, so a caption stays in the cell of its value and the
// row keeps its printed height. Texts beside the ruled columns get
// cells without borders.
// Elsewhere horizontal rules (lines and the top and bottom edges of
// outlined rectangles) become one-point paragraphs with a bottom border,
// in their place between the lines; pictures keep their frames and are
// written before the line or row they stand beside. Arcs, slanted lines
// and vertical lines outside a table have no place in a flow and are left
// out.
// Units: twips from the paper's top-left corner.
#include "reports/framework/Report.h"

#include "reports/rtf/RTFImage.h"
#include "reports/rtf/RTFParagraphs.h"
#include "reports/rtf/RTFShapes.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

using FlowRun = CReport::FlowRun;

const LONG kNear = 20;   // twips: edges this close are one edge

struct Rule {
    LONG y = 0, left = 0, right = 0, width = 0;
    bool inTable = false;   // written as a cell border
};

// A vertical line, or a side of a filled area (width 0: no border).
struct Edge {
    LONG x = 0, top = 0, bottom = 0, width = 0;
};

struct Fill {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    COLORREF color = 0;
};

struct Line {
    LONG top = 0, bottom = 0;     // the union of the runs' heights
    std::vector<FlowRun*> runs;
};

struct Cell {
    LONG left = 0, right = 0;                       // twips from the paper's left edge
    LONG leftBorder = 0, rightBorder = 0, topBorder = 0, bottomBorder = 0;   // widths, 0 = none
    const Fill* fill = nullptr;                     // the printed fill behind the cell, if any
    std::vector<FlowRun*> runs;
};

// One table row: the height between two horizontal edges where vertical
// lines stand.
struct Band {
    LONG top = 0, bottom = 0;
    std::vector<Cell> cells;      // left to right
    std::vector<FlowRun*> before, after;   // texts left and right of the ruled cells
};

// What the flow writes, in page order: pictures before rules before lines
// and rows that begin at the same height.
struct Item {
    LONG key = 0;
    int kind = 0;        // 0 picture, 1 rule, 2 line, 3 table row
    size_t index = 0;
};

void AddRule(std::vector<Rule>& rules, LONG y, LONG x1, LONG x2, LONG width)
{
    const LONG left = std::min(x1, x2), right = std::max(x1, x2);
    if (right - left < 144)   // a tick, not a rule (a tenth of an inch)
        return;
    // One rule for lines drawn on the same height that touch (a table's
    // cells drawn each with its own edges).
    for (Rule& r : rules) {
        if (std::abs(r.y - y) <= 15 && left <= r.right + 15 && right >= r.left - 15) {
            r.left = std::min(r.left, left);
            r.right = std::max(r.right, right);
            r.width = std::max(r.width, width);
            return;
        }
    }
    rules.push_back(Rule{y, left, right, width, false});
}

void AddEdge(std::vector<Edge>& edges, LONG x, LONG y1, LONG y2, LONG width)
{
    const LONG top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (bottom - top >= 40)   // shorter: a tick or a mark, not a side of a cell
        edges.push_back(Edge{x, top, bottom, width});
}

// Sorted values with those closer than kNear to the one before taken as one.
std::vector<LONG> Distinct(std::vector<LONG> values)
{
    std::sort(values.begin(), values.end());
    std::vector<LONG> out;
    for (LONG v : values)
        if (out.empty() || v - out.back() > kNear)
            out.push_back(v);
    return out;
}

// The runs as printed lines, top to bottom; in each the runs left to right.
std::vector<Line> GroupLines(std::vector<FlowRun*> order)
{
    std::stable_sort(order.begin(), order.end(),
                     [](const FlowRun* a, const FlowRun* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
    std::vector<Line> lines;
    for (FlowRun* r : order) {
        if (!lines.empty()) {
            Line& l = lines.back();
            const LONG overlap = std::min(l.bottom, r->y + r->cy) - std::max(l.top, r->y);
            if (overlap * 3 >= std::min(l.bottom - l.top, r->cy)) {
                l.runs.push_back(r);
                l.top = std::min(l.top, r->y);
                l.bottom = std::max(l.bottom, r->y + r->cy);
                continue;
            }
        }
        Line l;
        l.top = r->y;
        l.bottom = r->y + r->cy;
        l.runs.push_back(r);
        lines.push_back(std::move(l));
    }
    for (Line& l : lines)
        std::stable_sort(l.runs.begin(), l.runs.end(), [](const FlowRun* a, const FlowRun* b) { return a->x < b->x; });
    return lines;
}

// The word processor may set a text a little wider than the printer did
// (its own metrics of a face, or another face for a script): a line
// printed up to the right edge of its cell or of the text would wrap there
// and make its row or page taller. Such a line keeps this much room.
LONG RoomToKeep(LONG width)
{
    return std::max<LONG>(60, width / 8);
}

// A printed line's runs as the texts of one paragraph: joined where they
// touch, a blank between runs a little apart, a tab to a stop at its place
// (from `origin`, twips) between runs farther apart. A line that would end
// closer than RoomToKeep to `right` (twips from `origin`) is moved left
// into the space before its last tab stop or, without one, into its
// `indent`. The stops and the size of the last run (half-points) come back
// with them.
std::vector<CRTFObject*> TakeLineRuns(const Line& line, LONG origin, LONG right, LONG& indent, std::wstring& stops,
                                      int& size)
{
    const size_t n = line.runs.size();
    std::vector<LONG> stopAt(n, -1);   // the tab stop a run starts at (from origin); -1: none
    std::vector<bool> blank(n, false);
    LONG end = line.runs.front()->x;   // where the line's text so far ends
    size_t lastTab = 0;                // the last run after a tab (0: none)
    LONG movable = 0;                  // how far its stop may move left
    for (size_t i = 0; i < n; ++i) {
        const FlowRun* r = line.runs[i];
        const CString text = r->text->GetText();
        const LONG gap = r->x - end;
        if (i > 0 && gap > r->cy) {
            stopAt[i] = r->x - origin;
            lastTab = i;
            movable = gap - r->cy / 3;
        } else if (i > 0 && gap > r->cy / 6 && !text.IsEmpty() && text[0] != L' ') {
            blank[i] = true;
        }
        end = std::max(end, r->x + r->cx);
    }
    const LONG start = line.runs[lastTab]->x;
    const LONG over = end - origin + RoomToKeep(end - start) - right;
    if (over > 0) {
        if (lastTab)
            stopAt[lastTab] -= std::min(over, std::max<LONG>(0, movable));
        else
            indent -= std::min(over, std::max<LONG>(0, indent));
    }
    std::vector<CRTFObject*> texts;
    wchar_t buf[32];
    for (size_t i = 0; i < n; ++i) {
        FlowRun* r = line.runs[i];
        CString text = r->text->GetText();
        if (stopAt[i] >= 0) {
            swprintf(buf, 32, L"%ld|l ", (long)stopAt[i]);
            stops += buf;
            text = L"\t" + text;
        } else if (blank[i]) {
            text = L" " + text;
        }
        r->text->SetText(text);
        size = (int)r->text->m_nSize;
        texts.push_back(r->text.release());
    }
    return texts;
}

// The table rows of the page: between each two neighbouring horizontal
// edges (ends of vertical lines, horizontal rules) where two or more
// vertical edges span the whole height, a row of cells between them. The
// rules at a row's top or bottom become its cells' borders (marked
// inTable), the fills behind a cell its shading.
std::vector<Band> FindBands(const std::vector<Edge>& edges, std::vector<Rule>& rules, const std::vector<Fill>& fills)
{
    std::vector<LONG> ys;
    for (const Edge& e : edges) {
        ys.push_back(e.top);
        ys.push_back(e.bottom);
    }
    for (const Rule& r : rules)
        ys.push_back(r.y);
    ys = Distinct(std::move(ys));
    std::vector<Band> bands;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        Band band;
        band.top = ys[i];
        band.bottom = ys[i + 1];
        if (band.bottom - band.top < 40)
            continue;
        std::vector<LONG> xs;
        for (const Edge& e : edges)
            if (e.top <= band.top + kNear && e.bottom >= band.bottom - kNear)
                xs.push_back(e.x);
        xs = Distinct(std::move(xs));
        if (xs.size() < 2)
            continue;
        // The border of an edge: the widest line drawn there.
        auto width = [&](LONG x) {
            LONG w = 0;
            for (const Edge& e : edges)
                if (std::abs(e.x - x) <= kNear && e.top <= band.top + kNear && e.bottom >= band.bottom - kNear)
                    w = std::max(w, e.width);
            return w;
        };
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            Cell c;
            c.left = xs[k];
            c.right = xs[k + 1];
            c.leftBorder = width(c.left);
            c.rightBorder = width(c.right);
            const LONG mx = (c.left + c.right) / 2, my = (band.top + band.bottom) / 2;
            for (const Fill& f : fills)
                if (f.left <= mx && mx <= f.right && f.top <= my && my <= f.bottom)
                    c.fill = &f;
            band.cells.push_back(std::move(c));
        }
        for (Rule& r : rules) {
            for (Cell& c : band.cells) {
                if (r.left > (c.left + c.right) / 2 || r.right < (c.left + c.right) / 2)
                    continue;
                const LONG width = std::max<LONG>(10, r.width);   // a hairline pen: the thinnest border
                if (std::abs(r.y - band.top) <= kNear)
                    c.topBorder = std::max(c.topBorder, width), r.inTable = true;
                else if (std::abs(r.y - band.bottom) <= kNear)
                    c.bottomBorder = std::max(c.bottomBorder, width), r.inTable = true;
            }
        }
        bands.push_back(std::move(band));
    }
    return bands;
}

// Puts the run into the row whose height holds its middle, in the cell
// that holds its start, or among the texts before or after the ruled
// cells. False when no row holds it.
bool PlaceInBand(std::vector<Band>& bands, FlowRun* r)
{
    const LONG middle = r->y + r->cy / 2;
    for (Band& band : bands) {
        if (middle < band.top || middle >= band.bottom)
            continue;
        if (r->x < band.cells.front().left - kNear) {
            band.before.push_back(r);
            return true;
        }
        for (Cell& c : band.cells) {
            if (r->x < c.right - kNear) {
                c.runs.push_back(r);
                return true;
            }
        }
        band.after.push_back(r);
        return true;
    }
    return false;
}

// Gives the texts before and after a row's ruled cells a cell of their own
// without borders: from the text's edge of the paper (or the text, where it
// stands in the margin) to the ruled cells.
void AddMarginCells(Band& band, LONG textLeft, LONG textRight)
{
    if (!band.before.empty()) {
        Cell c;
        c.right = band.cells.front().left;
        c.left = std::min(textLeft, c.right - 20);
        for (const FlowRun* r : band.before)
            c.left = std::min(c.left, r->x);
        c.runs = std::move(band.before);
        band.cells.insert(band.cells.begin(), std::move(c));
    }
    if (!band.after.empty()) {
        Cell c;
        c.left = band.cells.back().right;
        c.right = std::max(textRight, c.left + 20);
        for (const FlowRun* r : band.after)
            c.right = std::max(c.right, r->x + r->cx);
        c.runs = std::move(band.after);
        band.cells.push_back(std::move(c));
    }
}

// The space the flow leaves above each item: the space the printed page
// leaves above it, less what the page gives back. The word processor sets
// rows and lines a little taller than printed (borders added to a row's
// height, its own line metrics): a page written at the printed heights to
// its foot would push its last lines onto a page of their own. So the
// page's widest empty spaces (above a submitter frame or a foot line, as a
// rule) give back up to kGiveBack, each keeping kKeepSpace.
std::vector<LONG> SpaceAbove(const std::vector<Item>& items, const std::vector<Rule>& rules,
                             const std::vector<Band>& bands, const std::vector<Line>& lines, LONG top)
{
    const LONG kGiveBack = 720, kKeepSpace = 120;
    std::vector<LONG> space(items.size(), 0);
    LONG above = top;   // the bottom of what comes before
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        LONG itemTop = 0, itemBottom = 0;
        if (item.kind == 1)
            itemTop = itemBottom = rules[item.index].y;
        else if (item.kind == 2)
            itemTop = lines[item.index].top, itemBottom = lines[item.index].bottom;
        else if (item.kind == 3)
            itemTop = bands[item.index].top, itemBottom = bands[item.index].bottom;
        else
            continue;   // a picture keeps its frame's place
        space[i] = itemTop - above;
        above = std::max(above, itemBottom);
    }
    std::vector<size_t> widest(items.size());
    for (size_t i = 0; i < widest.size(); ++i)
        widest[i] = i;
    std::stable_sort(widest.begin(), widest.end(), [&](size_t a, size_t b) { return space[a] > space[b]; });
    LONG left = kGiveBack;
    for (size_t i : widest) {
        if (left <= 0 || space[i] <= kKeepSpace)
            break;
        const LONG take = std::min(left, space[i] - kKeepSpace);
        space[i] -= take;
        left -= take;
    }
    return space;
}

} // namespace

void CReport::AddPageText(CDC* pDC, std::unique_ptr<CRTFText> run, const CString& text, UINT align)
{
    if (!m_bRtfFlow) {
        m_pageText.AddChild(run.release());
        return;
    }
    const CSize extent = GetStringExtent(pDC, text);
    const POINT size = PointToPage(pDC, POINT{extent.cx, extent.cy}, false);
    FlowRun r;
    r.cx = std::max<LONG>(0, size.x);
    r.cy = std::max<LONG>(1, size.y);
    r.x = run->m_x;
    r.y = run->m_y;
    if ((align & TA_CENTER) == TA_CENTER)
        r.x -= r.cx / 2;
    else if (align & TA_RIGHT)
        r.x -= r.cx;
    r.x = std::max<LONG>(0, r.x);
    run->m_x = run->m_y = -1;   // written in the flow
    r.text = std::move(run);
    m_flowRuns.push_back(std::move(r));
}

void CReport::FlowPageToOutput()
{
    CRTFDocument* out = GetOutputDocument();
    const LONG marginLeft = out->m_nMarginLeft;
    const LONG textRight = out->m_nPaperWidth - out->m_nMarginRight;

    std::vector<Rule> rules;
    std::vector<Edge> edges;
    std::vector<Fill> fills;
    for (CRTFObject* o = m_pageDrawing.GetFirstChild(); o; o = m_pageDrawing.GetNextChild()) {
        const std::unique_ptr<CRTFObject> owned(o);
        if (auto* line = dynamic_cast<CRTFLine*>(o)) {
            if (line->m_y1 == line->m_y2)
                AddRule(rules, line->m_y1, line->m_x1, line->m_x2, line->m_nWidth);
            else if (line->m_x1 == line->m_x2)
                AddEdge(edges, line->m_x1, line->m_y1, line->m_y2, std::max<LONG>(10, line->m_nWidth));
        } else if (auto* rect = dynamic_cast<CRTFRectangle*>(o)) {
            const LONG top = std::min(rect->m_top, rect->m_bottom), bottom = std::max(rect->m_top, rect->m_bottom);
            const LONG left = std::min(rect->m_left, rect->m_right), right = std::max(rect->m_left, rect->m_right);
            const bool filled = rect->m_bFilled && (COLORREF)rect->m_fillColor != RGB(255, 255, 255);
            if (rect->m_bLine) {
                AddRule(rules, top, left, right, rect->m_nWidth);
                AddRule(rules, bottom, left, right, rect->m_nWidth);
            }
            if (rect->m_bLine || filled) {
                const LONG width = rect->m_bLine ? std::max<LONG>(10, rect->m_nWidth) : 0;
                AddEdge(edges, left, top, bottom, width);
                AddEdge(edges, right, top, bottom, width);
            }
            if (filled)
                fills.push_back(Fill{left, top, right, bottom, (COLORREF)rect->m_fillColor});
        }
    }
    m_pageDrawing.RemoveAllChildren();
    std::vector<Band> bands = FindBands(edges, rules, fills);

    std::vector<std::unique_ptr<CRTFObject>> pictures;
    std::vector<Item> items;
    for (CRTFObject* o = m_pagePictures.GetFirstChild(); o; o = m_pagePictures.GetNextChild()) {
        const auto* image = dynamic_cast<const CRTFImage*>(o);
        items.push_back(Item{image ? std::max<LONG>(0, image->m_y) : 0, 0, pictures.size()});
        pictures.emplace_back(o);
    }
    m_pagePictures.RemoveAllChildren();
    for (size_t i = 0; i < rules.size(); ++i)
        if (!rules[i].inTable)
            items.push_back(Item{rules[i].y, 1, i});

    // The runs in table rows go to their cells; the others are printed lines.
    std::vector<FlowRun*> order;
    for (FlowRun& r : m_flowRuns)
        if (!PlaceInBand(bands, &r))
            order.push_back(&r);
    const std::vector<Line> lines = GroupLines(std::move(order));
    for (size_t i = 0; i < lines.size(); ++i)
        items.push_back(Item{lines[i].top, 2, i});
    for (size_t i = 0; i < bands.size(); ++i) {
        AddMarginCells(bands[i], marginLeft, textRight);
        items.push_back(Item{bands[i].top, 3, i});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.kind < b.kind; });
    const std::vector<LONG> space = SpaceAbove(items, rules, bands, lines, out->m_nMarginTop);

    wchar_t buf[160];
    for (size_t at = 0; at < items.size(); ++at) {
        const Item& item = items[at];
        if (item.kind == 0) {
            out->AddChild(pictures[item.index].release());
            continue;
        }
        if (item.kind == 1) {
            const Rule& r = rules[item.index];
            swprintf(buf, 160, L"\\pard\\li%ld\\ri%ld\\sb%ld\\sl-20\\slmult0\\brdrb\\brdrs\\brdrw%ld {\\fs2\\par}\r\n",
                     (long)std::max<LONG>(0, r.left - marginLeft), (long)std::max<LONG>(0, textRight - r.right),
                     (long)std::max<LONG>(0, space[at] - 20), (long)std::max<LONG>(10, r.width));
            out->AddChild(new CRTFCode(buf));
            continue;
        }
        if (item.kind == 3) {
            const Band& band = bands[item.index];
            // The space the printed page leaves above the row: an empty
            // paragraph of exactly that height.
            if (space[at] > 40)
                AddRtfSpace((long)space[at]);
            // The row: as high as printed at least, its cells at the
            // printed places with the printed borders and fills.
            swprintf(buf, 160, L"\\trowd\\trgaph0\\trleft%ld\\trrh%ld", (long)(band.cells.front().left - marginLeft),
                     (long)(band.bottom - band.top));
            std::wstring row = buf;
            for (const Cell& c : band.cells) {
                CRTFCell borders;
                borders.m_nLeft = c.leftBorder;
                borders.m_nTop = c.topBorder;
                borders.m_nRight = c.rightBorder;
                borders.m_nBottom = c.bottomBorder;
                row += borders.BorderWords();
                if (c.fill) {
                    swprintf(buf, 160, L"\\clcbpat%d", out->GetColorIndex(c.fill->color));
                    row += buf;
                }
                swprintf(buf, 160, L"\\cellx%ld", (long)(c.right - marginLeft));
                row += buf;
            }
            out->AddChild(new CRTFCode((row + L"\r\n").c_str()));
            for (const Cell& c : band.cells) {
                auto* cell = new CRTFCell;
                const std::vector<Line> cellLines = GroupLines(c.runs);
                LONG cellAbove = band.top;
                for (size_t i = 0; i < cellLines.size(); ++i) {
                    const Line& line = cellLines[i];
                    std::wstring stops;
                    int size = 20;
                    LONG indent = std::max<LONG>(0, line.runs.front()->x - c.left);
                    const std::vector<CRTFObject*> texts = TakeLineRuns(line, c.left, c.right - c.left, indent, stops, size);
                    cell->AddChild(new CRTFTabSet(stops.c_str()));
                    // Each line exactly as high as printed, so the row keeps
                    // its printed height (a caption stacked over its value).
                    swprintf(buf, 160, L"\\li%ld\\sb%ld\\sl-%ld\\slmult0 ", (long)indent,
                             (long)std::max<LONG>(0, line.top - cellAbove), (long)std::max<LONG>(20, line.bottom - line.top));
                    cell->AddChild(new CRTFCode(buf));
                    for (CRTFObject* text : texts)
                        cell->AddChild(text);
                    swprintf(buf, 160, i + 1 < cellLines.size() ? L"\\fs%d\\par\\pard\\intbl " : L"\\fs%d ", size);
                    cell->AddChild(new CRTFCode(buf));
                    cellAbove = line.bottom;
                }
                // An empty cell's paragraph mark makes the row no taller.
                if (cellLines.empty())
                    cell->AddChild(new CRTFCode(L"\\fs2 "));
                out->AddChild(cell);
            }
            out->AddChild(new CRTFCode(L"\\pard \\intbl \\row \\pard\r\n"));
            continue;
        }
        const Line& line = lines[item.index];
        std::wstring stops;
        LONG indent = std::max<LONG>(0, line.runs.front()->x - marginLeft);
        int size = 20;
        const std::vector<CRTFObject*> texts = TakeLineRuns(line, marginLeft, textRight - marginLeft, indent, stops, size);
        auto* para = new CRTFCustBullet(indent, 0);
        swprintf(buf, 160, L"\\sb%ld ", (long)std::max<LONG>(0, space[at]));
        para->AddChild(new CRTFCode(buf));
        for (CRTFObject* text : texts)
            para->AddChild(text);
        // The paragraph mark in the line's size, so an empty end of line
        // makes it no taller.
        swprintf(buf, 160, L"\\fs%d ", size);
        para->AddChild(new CRTFCode(buf));
        out->AddChild(new CRTFTabSet(stops.c_str()));
        out->AddChild(para);
    }
    m_flowRuns.clear();
}
