// reports/framework/ReportColumns.cpp
// Column tables, page header and footer of CReport in RTF mode: list
// reports define column layouts and headings on the first page; each row's
// values become one text with tabs, under a tab set of the row's layout.
#include "reports/framework/Report.h"

#include "reports/rtf/RTFParagraphs.h"
#include "reports/rtf/RTFSections.h"

#include <algorithm>
#include <cwchar>
#include <vector>

// Outside RTF mode the output calls draw straight to the device context; in RTF mode they only
// collect. Headings gather in a pending layout and a pending heading row, which EndRtfColumnLayout
// closes and AddRtfPageHeader turns into the document's header, storing a layout that is still
// pending. Row texts gather in m_rowEntries until OutputRtfColumnRow or OutputRtfTableRow writes
// them under a stored layout, chosen by its index, and empties the array. From the second page on,
// AddRtfPageHeader drops the collected headings instead of adding another header.
int CReport::OutputColumnHeader(int key, wchar_t alignment, int left, int right, CDC* pDC, int x, int y,
                                const CString& text)
{
    if (!IsRtfMode())
        return DrawTextAligned(pDC, x, y, StripRtfEscape(text));
    const int l = PointToPage(pDC, POINT{left, 0}, true).x, r = PointToPage(pDC, POINT{right, 0}, true).x;
    if (!m_pPendingColumns)
        m_pPendingColumns = new CRTFColumnLayout;
    // A key already in the layout keeps its first edges and alignment; a second heading for it
    // adds only its text below.
    if (m_pPendingColumns->IndexOfKey(key) < 0)
        m_pPendingColumns->InsertSorted(new CRTFReportColumn(key, l, r, alignment));
    if (!m_pPendingHeadings)
        m_pPendingHeadings = new std::vector<std::unique_ptr<CRTFReportColumnHeaderEntry>>;
    m_pPendingHeadings->push_back(std::make_unique<CRTFReportColumnHeaderEntry>(key, StripRtfEscape(text)));
    return 1;
}

// In RTF mode the position is ignored: the entry waits in m_rowEntries until a row method places
// it by its column.
int CReport::OutputColumnText(int key, CDC* pDC, int x, int y, const CString& text)
{
    if (!IsRtfMode())
        return DrawTextAligned(pDC, x, y, StripRtfEscape(text));
    (new CRTFReportColumnEntry(key, StripRtfEscape(text)))->AddToSorted(0, 0, m_rowEntries, 0);
    return 1;
}

// The text is fitted before it is stored, because the collected heading carries no clipping
// rectangle.
int CReport::OutputColumnHeaderFitted(int key, wchar_t alignment, int left, int right, CDC* pDC, int x, int y,
                                      const RECT& rect, const CString& text)
{
    if (!IsRtfMode())
        return DrawClippedText(pDC, x, y, rect, text);
    return OutputColumnHeader(key, alignment, left, right, pDC, x, y, FitTextToWidth(pDC, rect, text));
}

int CReport::OutputColumnTextFitted(int key, CDC* pDC, int x, int y, const RECT& rect, const CString& text)
{
    if (!IsRtfMode())
        return DrawClippedText(pDC, x, y, rect, text);
    return OutputColumnText(key, pDC, x, y, FitTextToWidth(pDC, rect, text));
}

void CReport::EndRtfColumnLayout(CDC*, bool keepPositions)
{
    if (m_pPendingHeadings)
        m_headingRows.push_back(std::move(*m_pPendingHeadings));
    // The move emptied the vector but not the pointer to it, so the vector object itself still has
    // to be freed.
    delete m_pPendingHeadings;
    m_pPendingHeadings = nullptr;
    // keepPositions: the heading row closes its own layout. Otherwise the
    // columns stay pending, so that the next heading row adds to the same
    // layout (a list's two heading rows share one tab set), which
    // AddRtfPageHeader then stores.
    if (keepPositions && m_pPendingColumns) {
        // m_layouts takes ownership here; the pointer must then be cleared, or a later delete of
        // the pending columns would free the stored layout.
        m_layouts.emplace_back(m_pPendingColumns);
        m_pPendingColumns = nullptr;
    }
}

void CReport::OutputRtfHeaderFooter(CDC*, CPrintInfo* pInfo)
{
    if (!pInfo || !IsRtfMode())
        return;
    // One footer serves the whole RTF document, so it is added on the first page and the texts of
    // later pages are dropped.
    if (pInfo->m_nCurPage < 2) {
        // Stops relative to the left margin: the centre and the right edge
        // of the text area.
        CRTFDocument* out = GetOutputDocument();
        // A paper width of 12240 with side margins of 1440 gives an area of 9360 and the stops
        // "4680|c 9360|r".
        const int area = (int)(out->m_nPaperWidth - m_rtfMargins.left - m_rtfMargins.right);
        wchar_t stops[64];
        swprintf(stops, 64, L"%d|c %d|r", area / 2, area);
        CRTFFooter* footer = new CRTFFooter(new CRTFTabSet(stops), new CRTFCode(L"\\brdrt\\brdrs\\brdrw15\\brsp150"));
        footer->AddChild(m_pFooterText.release());
        footer->AddChild(m_pPageNumberText.release());
        out->AddChild(footer);
    } else {
        m_pFooterText.reset();
        m_pPageNumberText.reset();
        delete m_pPendingColumns;
        m_pPendingColumns = nullptr;
    }
}

void CReport::AddRtfPageHeader(CDC* pDC, CPrintInfo* pInfo, bool positionsKept)
{
    if (!IsRtfMode())
        return;
    // The layouts already in m_layouts stay, since the rows of later pages still refer to them by
    // index.
    if (pInfo && pInfo->m_nCurPage >= 2) {
        m_headingRows.clear();
        m_pHeaderText.reset();
        delete m_pPendingColumns;
        m_pPendingColumns = nullptr;
        return;
    }
    // Columns left pending by EndRtfColumnLayout are stored here, before the loop below looks for
    // a layout for its heading rows.
    if (!positionsKept && m_pPendingColumns) {
        m_layouts.emplace_back(m_pPendingColumns);
        m_pPendingColumns = nullptr;
    }
    CRTFHeader* header = new CRTFHeader(m_pHeaderText.release(), nullptr);
    for (size_t i = 0; i < m_headingRows.size() && !m_layouts.empty(); ++i) {
        // Heading row i takes layout i, or the last one when there are fewer layouts: two rows
        // with a single layout both use layout 0.
        const CRTFColumnLayout* layout = m_layouts[std::min(i, m_layouts.size() - 1)].get();
        header->AddChild(new CRTFTabSet(layout->BuildTabSpec(m_rtfMargins.left)));
        // Only the last heading row gets the rule below it, which separates the headings from the
        // body.
        if (i + 1 == m_headingRows.size())
            header->AddChild(new CRTFCode(L"\\brdrb\\brdrs\\brdrw15\\brsp50"));
        // The entries pass from their unique pointers to a plain array, which AddRtfColumnRowText
        // empties with DeleteAll.
        CPersistentArray entries;
        for (auto& e : m_headingRows[i])
            entries.Add(e.release());
        AddRtfColumnRowText(pDC, *header, layout, entries);
    }
    m_headingRows.clear();
    CRTFDocument* out = GetOutputDocument();
    out->m_nMarginLeft = m_rtfMargins.left;
    out->m_nMarginTop = m_rtfMargins.top;
    out->m_nMarginRight = m_rtfMargins.right;
    out->m_nMarginBottom = m_rtfMargins.bottom;
    out->AddChild(header);
}

void CReport::OutputRtfColumnRow(CDC* pDC, int layout)
{
    if (!IsRtfMode())
        return;
    // The entries are dropped even when the layout index is invalid; otherwise they would turn up
    // in the next row.
    if (layout < 0 || layout >= (int)m_layouts.size()) {
        m_rowEntries.DeleteAll();
        return;
    }
    CRTFDocument* out = GetOutputDocument();
    // Tab stops carry over from paragraph to paragraph in RTF, so a new set is written only when
    // the layout changes.
    if (layout != m_nCurrentLayout) {
        out->AddChild(new CRTFTabSet(m_layouts[layout]->BuildTabSpec(m_rtfMargins.left)));
        m_nCurrentLayout = layout;
    }
    AddRtfColumnRowText(pDC, *out, m_layouts[layout].get(), m_rowEntries);
}

void CReport::OutputRtfTableRow(CDC* pDC, int layout)
{
    if (!IsRtfMode())
        return;
    // An empty layout is refused as well, because order[0] is read below.
    if (layout < 0 || layout >= (int)m_layouts.size() || m_layouts[layout]->GetSize() == 0) {
        m_rowEntries.DeleteAll();
        return;
    }
    const CRTFColumnLayout* columns = m_layouts[layout].get();
    const int origin = columns->GetTabOrigin(m_rtfMargins.left);
    const int n = (int)columns->GetSize();
    // Indexed by the column's place in the layout, not on the page; several entries of one column
    // are joined in entry order.
    std::vector<CString> texts((size_t)n);
    for (INT_PTR i = 0; i < m_rowEntries.GetSize(); ++i) {
        const CRTFReportObject* entry = dynamic_cast<const CRTFReportObject*>(m_rowEntries.GetAt(i));
        const int column = entry ? entry->FindColumn(columns, origin) : -1;
        if (column >= 0 && column < n)
            texts[(size_t)column] += entry->GetText();
    }
    m_rowEntries.DeleteAll();
    // The cells left to right across the page.
    std::vector<int> order((size_t)n);
    for (int c = 0; c < n; ++c)
        order[(size_t)c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [columns](int a, int b) { return columns->GetColumn(a)->m_left < columns->GetColumn(b)->m_left; });
    const long margin = m_rtfMargins.left;
    wchar_t buf[96];
    swprintf(buf, 96, L"\\trowd\\trgaph0\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3\\trleft%ld",
             (long)columns->GetColumn(order[0])->m_left - margin);
    std::wstring row = buf;
    for (size_t k = 0; k < order.size(); ++k) {
        const CRTFReportColumn* column = columns->GetColumn(order[k]);
        // A cell reaches to the next column's left edge, and the gap becomes right padding. With
        // margin 1440 and columns 1440-2440 and 2640-4000, the first cell gets padding 200 and
        // \cellx1200, the second padding 0 and \cellx2560. If columns overlap, the cell ends at
        // its own right edge.
        const long right = k + 1 < order.size() ? std::max(columns->GetColumn(order[k + 1])->m_left, column->m_right)
                                                 : (long)column->m_right;
        swprintf(buf, 96, L"\\clpadfr3\\clpadr%ld\\cellx%ld", right - (long)column->m_right, right - margin);
        row += buf;
    }
    CRTFDocument* out = GetOutputDocument();
    out->AddChild(new CRTFCode((row + L"\r\n").c_str()));
    const RtfFont f = GetRtfFontOfDC(pDC);
    // The cell's end mark in the row's font and size, so that an empty
    // cell makes the row no taller than its text.
    swprintf(buf, 96, L"\\f%d\\fs%d ", (int)f.index, (int)f.size);
    // RTF matches cells to the \cellx definitions by position, so the cells follow the same order
    // and empty ones are written too.
    for (int c : order) {
        auto* cell = new CRTFCell;
        cell->AddChild(new CRTFText(texts[(size_t)c], f.index, f.size, f.bold, f.italic, f.underline, 0, 0));
        cell->AddChild(new CRTFCode(buf));
        out->AddChild(cell);
    }
    out->AddChild(new CRTFCode(L"\\pard \\intbl \\row \\pard\r\n"));
    m_nCurrentLayout = -1;   // a tabbed row after it sets its tab stops again
}

void CReport::AddRtfSpace(long twips)
{
    wchar_t buf[64];
    // A negative \sl is an exact line height in twips: 240 gives \sl-240, an empty paragraph 12
    // points high.
    swprintf(buf, 64, L"\\pard\\sl-%ld\\slmult0{\\fs2\\par}\r\n", twips);
    GetOutputDocument()->AddChild(new CRTFCode(buf));
}

// Serves both the page header and the body. A null layout writes no text but still empties the
// entries, which the callers rely on.
void CReport::AddRtfColumnRowText(CDC* pDC, CRTFObject& target, const CRTFColumnLayout* layout,
                                  CPersistentArray& entries)
{
    const RtfFont f = GetRtfFontOfDC(pDC);
    const int origin = layout ? layout->GetTabOrigin(m_rtfMargins.left) : 0;
    CString line;
    int previous = -1;
    for (INT_PTR i = 0; layout && i < entries.GetSize(); ++i) {
        const CRTFReportObject* entry = dynamic_cast<const CRTFReportObject*>(entries.GetAt(i));
        const int column = entry ? entry->FindColumn(layout, origin) : -1;
        if (column < 0 || column >= (int)layout->GetSize())
            continue;
        // One tab per column passed; a left column on the margin starts the
        // line itself and needs none.
        for (int c = previous + 1; c <= column; ++c) {
            // With column 0 left-aligned on the margin and texts A and C in columns 0 and 2, the
            // line becomes A, two tabs, C: the empty column 1 still costs its tab.
            const CRTFReportColumn* col = layout->GetColumn(c);
            if (!(col && col->m_alignment == L'l' && col->m_left == m_rtfMargins.left))
                line.AppendChar(L'\t');
        }
        // An entry for the same or an earlier column adds no tab; its text is appended where the
        // line stands.
        previous = std::max(previous, column);
        line += entry->GetText();
    }
    if (!line.IsEmpty()) {
        line.AppendChar(L'\r');
        target.AddChild(new CRTFText(line, f.index, f.size, f.bold, f.italic, f.underline, 0, 0));
    }
    entries.DeleteAll();
}

// Uses the same layout and tab origin as the row writers, so it finds the column in which they
// would place the entry; -1 for an invalid layout index.
int CReport::FindColumnEntry(const CRTFReportObject& entry, int layout) const
{
    if (layout < 0 || layout >= (int)m_layouts.size())
        return -1;
    return entry.FindColumn(m_layouts[layout].get(), m_layouts[layout]->GetTabOrigin(m_rtfMargins.left));
}
