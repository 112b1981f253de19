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
// takes about the height of the printed one. Horizontal rules (lines and
// the top and bottom edges of outlined rectangles) become one-point
// paragraphs with a bottom border, in their place between the lines;
// pictures keep their frames and are written before the line they stand
// beside. Vertical lines, arcs and fills have no place in a flow and are
// left out.
#include "reports/framework/Report.h"

#include "reports/rtf/RTFImage.h"
#include "reports/rtf/RTFParagraphs.h"
#include "reports/rtf/RTFShapes.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

struct Rule {
    LONG y = 0, left = 0, right = 0, width = 0;
};

struct Line {
    LONG top = 0, bottom = 0;     // the union of the runs' heights
    std::vector<CReport::FlowRun*> runs;
};

// What the flow writes, in page order: pictures before rules before lines
// that begin at the same height.
struct Item {
    LONG key = 0;
    int kind = 0;        // 0 picture, 1 rule, 2 line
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
    rules.push_back(Rule{y, left, right, width});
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
    for (CRTFObject* o = m_pageDrawing.GetFirstChild(); o; o = m_pageDrawing.GetNextChild()) {
        const std::unique_ptr<CRTFObject> owned(o);
        if (auto* line = dynamic_cast<CRTFLine*>(o)) {
            if (line->m_y1 == line->m_y2)
                AddRule(rules, line->m_y1, line->m_x1, line->m_x2, line->m_nWidth);
        } else if (auto* rect = dynamic_cast<CRTFRectangle*>(o)) {
            if (rect->m_bLine) {
                AddRule(rules, std::min(rect->m_top, rect->m_bottom), rect->m_left, rect->m_right, rect->m_nWidth);
                AddRule(rules, std::max(rect->m_top, rect->m_bottom), rect->m_left, rect->m_right, rect->m_nWidth);
            }
        }
    }
    m_pageDrawing.RemoveAllChildren();

    std::vector<std::unique_ptr<CRTFObject>> pictures;
    std::vector<Item> items;
    for (CRTFObject* o = m_pagePictures.GetFirstChild(); o; o = m_pagePictures.GetNextChild()) {
        const auto* image = dynamic_cast<const CRTFImage*>(o);
        items.push_back(Item{image ? std::max<LONG>(0, image->m_y) : 0, 0, pictures.size()});
        pictures.emplace_back(o);
    }
    m_pagePictures.RemoveAllChildren();
    for (size_t i = 0; i < rules.size(); ++i)
        items.push_back(Item{rules[i].y, 1, i});

    // The printed lines, top to bottom; in each the runs left to right.
    std::vector<FlowRun*> order;
    for (FlowRun& r : m_flowRuns)
        order.push_back(&r);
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
    for (size_t i = 0; i < lines.size(); ++i) {
        std::stable_sort(lines[i].runs.begin(), lines[i].runs.end(),
                         [](const FlowRun* a, const FlowRun* b) { return a->x < b->x; });
        items.push_back(Item{lines[i].top, 2, i});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.kind < b.kind; });

    LONG above = out->m_nMarginTop;   // the bottom of what was written last
    wchar_t buf[160];
    for (const Item& item : items) {
        if (item.kind == 0) {
            out->AddChild(pictures[item.index].release());
            continue;
        }
        if (item.kind == 1) {
            const Rule& r = rules[item.index];
            swprintf(buf, 160, L"\\pard\\li%ld\\ri%ld\\sb%ld\\sl-20\\slmult0\\brdrb\\brdrs\\brdrw%ld {\\fs2\\par}\r\n",
                     (long)std::max<LONG>(0, r.left - marginLeft), (long)std::max<LONG>(0, textRight - r.right),
                     (long)std::max<LONG>(0, r.y - above - 20), (long)std::max<LONG>(10, r.width));
            out->AddChild(new CRTFCode(buf));
            above = std::max(above, r.y);
            continue;
        }
        const Line& line = lines[item.index];
        const FlowRun* first = line.runs.front();
        std::wstring stops;
        auto* para = new CRTFCustBullet(std::max<LONG>(0, first->x - marginLeft), 0);
        swprintf(buf, 160, L"\\sb%ld ", (long)std::max<LONG>(0, line.top - above));
        para->AddChild(new CRTFCode(buf));
        LONG end = first->x;   // where the line's text so far ends
        int size = 20;
        for (FlowRun* r : line.runs) {
            CString text = r->text->GetText();
            const LONG gap = r->x - end;
            if (r != first && gap > r->cy) {
                swprintf(buf, 160, L"%ld|l ", (long)(r->x - marginLeft));
                stops += buf;
                text = L"\t" + text;
            } else if (r != first && gap > r->cy / 6 && !text.IsEmpty() && text[0] != L' ') {
                text = L" " + text;
            }
            r->text->SetText(text);
            end = std::max(end, r->x + r->cx);
            size = (int)r->text->m_nSize;
            para->AddChild(r->text.release());
        }
        // The paragraph mark in the line's size, so an empty end of line
        // makes it no taller.
        swprintf(buf, 160, L"\\fs%d ", size);
        para->AddChild(new CRTFCode(buf));
        out->AddChild(new CRTFTabSet(stops.c_str()));
        out->AddChild(para);
        above = std::max(above, line.bottom);
    }
    m_flowRuns.clear();
}
