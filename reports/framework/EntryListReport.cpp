// reports/framework/EntryListReport.cpp
// See EntryListReport.h. Keeps its invariants (1)-(4).
#include "reports/framework/EntryListReport.h"

#include "afx/AfxString.h"
#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "db/model/ModelUtilities.h"
#include "lang/KyvRes.h"
#include "reports/framework/Report.h"
#include "reports/rtf/RTFObject.h"
#include "reports/rtf/RTFSections.h"
#include "text/ScriptText.h"
#include "text/Unicode.h"
#include "ui/Progress.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Paginates a list of stored entries and prints its pages, on a device context or as RTF elements.
// AddEntry and PaginateSorted lay entries out in measure mode and record, for each page begun, the
// list position and offset where it starts. OnPrint later reads entries back from those starts, so
// both passes have to lay text out alike. Text goes through PrintCellText, which splits it into
// lines, and FinishRow, which moves m_y on and writes the RTF row. y falls going down the page, so
// heights are subtracted and a larger y is higher up. Whoever reads an entry from the list deletes
// it.
IMPLEMENT_SERIAL(CKyvListReportObject, CPersistentObject, 1)

// ---- Wrapping -----------------------------------------------------------------------------

namespace {
// The first of the two UTF-16 units of a character beyond U+FFFF; NextLinePiece uses it to keep
// such a pair together.
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
} // namespace

// Takes one line's worth of text from pos and moves pos past it. A newline ends the piece;
// otherwise the break falls after the last blank that fits. With room for 8 equal characters, "aaa
// bbb ccc" gives "aaa bbb " with wrapped set and pos 8, then "ccc" with wrapped clear and pos 11.
// One more call gives an empty text, which is how PrintCellText knows to stop.
LinePiece NextLinePiece(const std::wstring& text, size_t& pos, int width, const TextMeasure& measure)
{
    LinePiece piece;
    std::wstring acc, fit;
    SIZE fitSize{0, 0};
    bool atBlank = false, ranOut = true;
    for (size_t i = pos; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        acc += ch;
        if (ch == L'\n') {
            const SIZE s = measure(acc);
            // The last word before the newline may be too wide. The piece then ends at the earlier
            // blank, and the word and its newline wait for a later call.
            if (s.cx > width && !fit.empty()) {
                acc = fit;
                piece.size = fitSize;
            } else {
                piece.size = s;
            }
            piece.wrapped = true;
            ranOut = false;
            break;
        }
        if (UniIsBlank(ch)) {
            // The blank itself counts towards the width, so a word that fits only without the
            // blank after it goes to the next line when there is an earlier break to use.
            const SIZE s = measure(acc);
            if (s.cx > width) {
                piece.wrapped = true;
                atBlank = true;
                ranOut = false;
                break;
            }
            fit = acc;
            fitSize = s;
        }
    }
    if (ranOut) {
        // The rest of the text: whole when it fits, else up to the last
        // blank that fits, so no text runs past the column.
        acc = text.substr(pos);
        piece.size = measure(acc);
        if (piece.size.cx > width && !fit.empty()) {
            acc = fit;
            piece.size = fitSize;
            piece.wrapped = true;
        }
    } else if (atBlank) {
        acc = fit;
        piece.size = fitSize;
    }
    // keeps (3): a first word wider than the column gives the characters
    // that fit, at least one whole character.
    if (acc.empty() || (piece.size.cx > width && fit.empty())) {
        std::wstring part;
        SIZE partSize{0, 0};
        size_t i = pos;
        while (i < text.size() && text[i] != L'\n' && text[i] != L'\r' && !UniIsBlank(text[i])) {
            // A surrogate pair is measured and taken as one, since half of it can't be drawn.
            const size_t n = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
            const std::wstring longer = part + text.substr(i, n);
            const SIZE s = measure(longer);
            // The first character is taken even if it is too wide. Otherwise pos would stand still
            // and the caller would get no further.
            if (s.cx > width && !part.empty())
                break;
            part = longer;
            partSize = s;
            i += n;
        }
        if (part.empty() && pos < text.size()) {
            // A blank wider than the column: passed over on its own.
            part = text.substr(pos, 1);
            partSize = measure(part);
        }
        if (!part.empty()) {
            acc = part;
            piece.size = partSize;
            // A part that reaches the end of the text is not wrapped, so the caller stays on this
            // line and only moves x on.
            piece.wrapped = pos + part.size() < text.size();
        }
    }
    // pos moves on by the full length before the line ends are stripped, so a newline is used up
    // although it is not returned.
    pos += acc.size();
    while (!acc.empty() && (acc.back() == L'\r' || acc.back() == L'\n'))
        acc.pop_back();
    // A blank line comes back as one blank. An empty text would make PrintCellText stop there and
    // lose what follows.
    if (acc.empty() && piece.wrapped)
        acc = L" ";
    piece.text = acc;
    return piece;
}

// ---- The report ---------------------------------------------------------------------------

CEntryListReport::CEntryListReport(void* owner) : CListPrintObject(owner)
{
}

CEntryListReport::~CEntryListReport()
{
    m_rowCells.clear();
    if (m_measureDC.m_hDC) {
        // Detach takes the handle away from m_measureDC, and the local holder releases it at the
        // end of this block.
        scoped::CreatedDc dc(m_measureDC.Detach());
    }
}

BOOL CEntryListReport::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The dialog that came with pInfo is replaced by the report's own, so the old one has to be
    // freed first.
    delete pInfo->m_pPD;
    pInfo->m_pPD = new CReportPrintDialog;
    if (!m_measureDC.m_hDC)
        SetupPrinterMetrics(&m_measureDC, pInfo);
    else {
        OnPrepareDC(&m_measureDC, pInfo);
        PreparePage(&m_measureDC, pInfo);
    }
    // The flag is up just for this one call of OnBeginPrinting, made on the measuring DC; calls
    // made later for the real output find it down.
    m_bFontsWanted = 1;
    OnBeginPrinting(&m_measureDC, pInfo);
    m_bFontsWanted = 0;
    // Preparation can run more than once on the same report, so the columns of the last run go
    // before new ones are set up.
    DeleteColumns();
    SetupColumns(pInfo);
    // Once the pages are counted, the stored entries and page starts are used again. Collecting a
    // second time would add the entries to the list twice.
    if (m_bPagesCounted) {
        pInfo->SetMaxPage((UINT)m_nPageCount);
        SetReportDocumentTitle(LoadStringText(GetTitleId()).c_str());
        return 1;
    }
    int pages = 0, cancel = 0;
    CPrintProgressDlg dlg(GetTitleId());
    if (m_measureDC.m_hDC && dlg.Create(AfxGetMainWnd())) {
        pages = CollectEntries(&m_measureDC, pInfo, &dlg, cancel);
        // Cancelling discards the count, however many pages were measured. The 0 then makes this
        // method return 0, and the pages stay uncounted.
        if (cancel || dlg.m_bCancel)
            pages = 0;
        dlg.DestroyWindow();
    }
    pInfo->SetMaxPage((UINT)std::max(pages, 1));
    m_nPageCount = pages;
    m_bPagesCounted = pages > 0 ? 1 : 0;
    if (!m_bPagesCounted)
        return 0;
    SetReportDocumentTitle(LoadStringText(GetTitleId()).c_str());   // the print job's name
    return 1;
}

void CEntryListReport::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CListPrintObject::OnBeginPrinting(pDC, pInfo);
    // -1 stands for the start of the list. It must be set before SetPageStart, which stores
    // m_entryPosition as the start of page 1. A start already recorded for page 1 is kept.
    m_entryPosition = -1;   // the first page reads from the start
    if (!m_pageStarts.count(1))
        SetPageStart(1);
}

CKyvListReportObject* CEntryListReport::GetFirstEntry(LONGLONG position)
{
    // The position is noted before the read, so m_entryPosition refers to the entry returned and
    // not to the one after it. Page starts and the end test in OnPrint rely on that.
    m_entryPosition = position;
    return dynamic_cast<CKyvListReportObject*>(m_entries.GetFirst(position));
}

CKyvListReportObject* CEntryListReport::GetNextEntry()
{
    m_entryPosition = m_entries.GetPosition();
    return dynamic_cast<CKyvListReportObject*>(m_entries.GetNext());
}

void CEntryListReport::SetPageStart(int page, int offset)
{
    // Stores the position of the current entry, so m_entryPosition must be up to date before the
    // call. The offset is how much of that entry earlier pages have already shown, 0 when it
    // begins on this page.
    m_pageStarts[page] = PageStart{true, m_entryPosition, offset};
}

CEntryListReport::PageStart CEntryListReport::GetPageStart(int page) const
{
    const auto it = m_pageStarts.find(page);
    return it == m_pageStarts.end() ? PageStart{} : it->second;
}

// ---- The entry area, keeps (1) and (2) --------------------------------------------------------

void CEntryListReport::BeginEntryArea(int top, int bottom)
{
    m_bClip = true;
    m_clipTop = top;
    m_clipBottom = bottom;
    m_bCut = false;
    // The lowest possible value, so that the first cut line replaces it when PrintCellText takes
    // the maximum.
    m_cutTop = INT_MIN;
}

bool CEntryListReport::ContinuationOffset(int offset, int& next) const
{
    if (!m_bCut)
        return false;
    // The next page shows the entry from the highest line that was cut; a
    // line as tall as the whole area would never fit and is passed over.
    const int from = m_cutTop >= m_clipTop ? m_clipBottom : m_cutTop;
    // Example: with the area from -100 to -1000 and offset 0, a line cut at -980 gives 0 + (-100 +
    // 980) = 880. Raised by 880, that line starts at -100, the top of the next page's area, and
    // the lines before it lie above the area and are not shown. If the cut line already started at
    // -100, the step is the whole area, 900.
    next = offset + (m_clipTop - from);
    return true;
}

int CEntryListReport::PrintEntryAt(CKyvListReportObject* entry, CDC* pDC, CPrintInfo* pInfo, int pageTop, int offset,
                                   int measureOnly)
{
    BeginEntryArea(pageTop, pInfo->m_rectDraw.bottom);
    // Adding the offset raises the entry, which pushes the part shown on earlier pages above the
    // clip area.
    m_y += offset;
    const int full = entry->Print(this, pDC, pInfo, &m_rtf, measureOnly);
    EndEntryArea();
    return full;
}

void CEntryListReport::StartMeasuredPage(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pageCount,
                                         int offset)
{
    if (dlg) {
        CString status;
        // The count is put in the status before it is incremented, so the text names the page just
        // filled.
        status.Format(LoadStringText(IDS_LIST_PAGE_STATUS).c_str(), pageCount);
        dlg->SetStatus(status);
    }
    OnPrepareDC(pDC, pInfo);
    PreparePage(pDC, pInfo);
    PrintPageHeader(pDC, pInfo, 1);
    // Remembers where the entries begin below the header. MeasureEntry compares m_y with it to see
    // whether the page is still empty.
    m_pageTop = m_y;
    ++pageCount;
    // m_entryPosition still refers to the entry being measured, so the new page starts with that
    // entry at the given offset.
    SetPageStart(pageCount, offset);
}

void CEntryListReport::MeasureOnFreshPages(CKyvListReportObject* entry, CDC* pDC, CPrintInfo* pInfo,
                                           CPrintProgressDlg* dlg, int& pageCount)
{
    int offset = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        StartMeasuredPage(pDC, pInfo, dlg, pageCount, offset);
        m_y = m_pageTop;
        PrintEntryAt(entry, pDC, pInfo, m_pageTop, offset, 1);
        int next = 0;
        // Ends when nothing was cut. An offset that no longer grows would repeat the same page, so
        // that ends the loop too.
        if (!ContinuationOffset(offset, next) || next <= offset)
            return;
        offset = next;
    }
}

void CEntryListReport::AddEntry(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pageCount,
                                CKyvListReportObject* entry)
{
    if (!entry)
        return;
    // The first entry opens page 1: the header is measured to find the top of the entries, and the
    // position is -1, the start of the list. Without entries pageCount stays as the caller set it.
    if (m_entries.GetCount() == 0) {
        PrintPageHeader(pDC, pInfo, 1);
        m_pageTop = m_y;
        pageCount = 1;
        m_entryPosition = -1;
    } else {
        // Read before Add, so that it is the place where the new entry goes and not the one behind
        // it.
        m_entryPosition = m_entries.GetPosition();
    }
    m_entries.Add(entry);
    MeasureEntry(entry, pDC, pInfo, dlg, pageCount);
    // AddEntry takes over the object. The list keeps its own record, from which printing reads the
    // entry again, so callers must not use the pointer afterwards.
    delete entry;
}

// Decides which page an entry goes on. One that doesn't fit below others is measured again from
// its first line on a new page, while one that already starts at the top of a page is continued
// across pages, as a new page would give it no more room.
void CEntryListReport::MeasureEntry(CKyvListReportObject* entry, CDC* pDC, CPrintInfo* pInfo,
                                    CPrintProgressDlg* dlg, int& pageCount)
{
    // Must be read before measuring, which moves m_y.
    const bool alone = m_y == m_pageTop;
    const int full = PrintEntryAt(entry, pDC, pInfo, m_pageTop, 0, 1);
    int next = 0;
    if (alone) {
        // An entry taller than a page, alone on its page: it goes on.
        if (ContinuationOffset(0, next))
        for (int guard = 0; guard < 10000 && next > 0; ++guard) {
            // Each further page starts with the same entry and a larger offset; OnPrint recognises
            // a continued entry by these equal positions.
            const int offset = next;
            StartMeasuredPage(pDC, pInfo, dlg, pageCount, offset);
            m_y = m_pageTop;
            PrintEntryAt(entry, pDC, pInfo, m_pageTop, offset, 1);
            if (!ContinuationOffset(offset, next) || next <= offset)
                break;
        }
    } else if (full && dlg) {
        MeasureOnFreshPages(entry, pDC, pInfo, dlg, pageCount);
    }
}

int CPagedEntryListReport::PaginateSorted(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int sortProgress)
{
    if (!pInfo || !dlg)
        return 0;
    // Sorting has to come first, because page starts are positions in the sorted order. If it
    // doesn't succeed, the 0 pages returned keep the report from being printed.
    if (!m_paged.Sort(dlg, dlg->m_nRunningPos, sortProgress))
        return 0;
    PrintPageHeader(pDC, pInfo, 1);
    m_pageTop = m_y;
    // The count begins at 1 for the header page, so a list that sorts but holds no entries still
    // gives one page.
    int pages = 1;
    bool cancelled = false;
    for (CKyvListReportObject* entry = GetFirstEntry(-1); entry && !cancelled; entry = GetNextEntry()) {
        MeasureEntry(entry, pDC, pInfo, dlg, pages);
        cancelled = dlg->CheckCancel() != 0;
        delete entry;
    }
    return cancelled ? 0 : pages;
}

CKyvListReportObject* CPagedEntryListReport::GetFirstEntry(LONGLONG position)
{
    // Same bookkeeping as in the base class, but reading from m_paged, so that OnPrint walks the
    // sorted list through these overrides.
    m_entryPosition = position;
    return dynamic_cast<CKyvListReportObject*>(m_paged.GetFirst(position));
}

CKyvListReportObject* CPagedEntryListReport::GetNextEntry()
{
    m_entryPosition = m_paged.GetPosition();
    return dynamic_cast<CKyvListReportObject*>(m_paged.GetNext());
}

// ---- Printing a page --------------------------------------------------------------------

void CEntryListReport::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    if (pDC->m_hDC)
        ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    PreparePage(pDC, pInfo);
    PrintPageHeader(pDC, pInfo, 0);
    m_pageTop = m_y;
    // Example: an entry at position -1 that is cut at 880 gives page 1 the start (-1, 0) and page
    // 2 the start (-1, 880). Page 1 prints the entry and stops. Page 2 prints it raised by 880 and
    // goes on with the entries after it.
    const PageStart start = GetPageStart((int)pInfo->m_nCurPage);
    const PageStart end = GetPageStart((int)pInfo->m_nCurPage + 1);
    if (!start.valid)
        return;
    // The last page has no next start: it prints to the end.
    const auto endPos = end.valid ? (unsigned long long)end.position : ~0ull;
    bool first = true;
    CKyvListReportObject* entry = GetFirstEntry(start.position);
    while (entry) {
        // As an unsigned number the start position -1 becomes the largest value, which would fail
        // the end test. The first entry of a page is therefore printed without that test.
        const auto pos = (unsigned long long)m_entryPosition;
        // The page's entries: up to the next page's first entry, and that
        // one too when it only continues there (keeps (1)).
        if (!first && !(pos < endPos || (pos == endPos && end.offset > 0)))
            break;
        PrintEntryAt(entry, pDC, pInfo, m_pageTop, first ? start.offset : 0, 0);
        delete entry;
        entry = nullptr;
        if (first && end.valid && start.position == end.position && end.offset > start.offset)
            break;   // this page shows only a part of one tall entry
        first = false;
        entry = GetNextEntry();
    }
    // Frees the entry that was read but belongs to the next page. After the other ways out of the
    // loop the pointer is null.
    delete entry;
}

// ---- Cells and rows -----------------------------------------------------------------------

HFONT CEntryListReport::SelectFontKeepLogFont(CDC* pDC, HFONT font)
{
    if (!pDC || !pDC->m_hDC || !font)
        return nullptr;
    ::GetObjectW(font, sizeof m_logFont, &m_logFont);
    // Returns the font that was selected before. The LOGFONT kept above is what
    // GetRtfFontAttributes later reads, so fonts for RTF cells have to be selected through here.
    return (HFONT)::SelectObject(pDC->m_hDC, font);
}

int CEntryListReport::MeasureLineHeight(CDC* pDC, const CString& text)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    // An empty text is measured as a blank, so it still has the height of a line.
    const CString t = text.IsEmpty() ? CString(L" ") : text;
    return std::abs((int)GetTextExtentScriptString(pDC->m_hDC, t).cy);
}

// Writes text into a column from its current x and y, wrapping at the right edge, and leaves x and
// y where the text ended. Without endsLine a following call continues on the same line. A negative
// lineHeight means that the first piece sets the height for the whole call.
void CEntryListReport::PrintCellText(CDC* pDC, CListColumn* column, const CString& raw, int start, int measureOnly,
                                     int endsLine, int lineHeight)
{
    if (!pDC || !pDC->m_hDC || !column)
        return;
    const std::wstring text = StripRtfEscape(raw).GetString();   // keeps (4)
    const HDC dc = pDC->m_hDC;
    const TextMeasure measure = [dc](const std::wstring& t) {
        const CSize s = GetTextExtentScriptSize(dc, t.c_str(), (int)t.size());
        return SIZE{std::abs((int)s.cx), std::abs((int)s.cy)};
    };
    size_t pos = start > 0 ? (size_t)start : 0;
    int lastHeight = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        // The width runs from the current x, so text that continues a line gets just the room left
        // on it.
        const LinePiece piece = NextLinePiece(text, pos, column->m_right - column->m_x, measure);
        if (piece.text.empty())
            break;
        const int height = lineHeight >= 0 ? lineHeight : (int)piece.size.cy;
        lineHeight = height;
        lastHeight = height;
        // The bottom is m_y - height because y falls down the page; that is also why the clip test
        // below asks for a top at or below m_clipTop and a bottom at or above m_clipBottom.
        const RECT rc{column->m_x, column->m_y, column->m_right, column->m_y - height};
        bool shown = true;
        if (m_bClip) {
            shown = rc.top <= m_clipTop && rc.bottom >= m_clipBottom;   // keeps (2)
            // A line that starts above the area was shown on an earlier page and is no cut. One
            // that starts inside or below it must go on the next page, and the highest of these is
            // kept for ContinuationOffset.
            if (!shown && rc.top <= m_clipTop) {
                m_bCut = true;
                m_cutTop = std::max(m_cutTop, (int)rc.top);
            }
        }
        if (shown && !measureOnly && DrawsOnDC()) {
            RECT box{rc.left, rc.top, rc.right, rc.bottom};
            // Centred and right-aligned text is placed within the whole column, not from the
            // current x.
            if (column->m_alignment != 0)
                box.left = column->m_left;
            DrawCellPiece(pDC, piece.text, box, column->m_alignment);
        }
        if (shown && !measureOnly && IsRtfMode() && !piece.text.empty()) {
            const RECT tw = ToTwips(RECT{column->m_left, 0, column->m_right, 0});
            int font = 0, half = 20, bold = 0, italic = 0, underline = 0;
            GetRtfFontAttributes(font, half, bold, italic, underline);
            // The tab stop sits where the alignment needs it: the column's left edge, its middle
            // or its right edge, in twips.
            const int tab = column->m_alignment == 0 ? tw.left
                            : column->m_alignment == 1 ? tw.left + (tw.right - tw.left) / 2
                                                        : tw.right;
            CListRowCell cell;
            cell.tab = tab;
            cell.alignment = column->m_alignment;
            cell.text = std::make_unique<CRTFText>(piece.text.c_str(), font, half, bold, italic, underline, 0, 0);
            m_rowCells.push_back(std::move(cell));
        }
        // A wrapped piece moves to the start of the next line; an unwrapped one moves x to its
        // end. This happens for hidden lines too, so that measuring and printing reach the same y.
        if (piece.wrapped) {
            column->m_x = column->m_left;
            column->m_y -= height;
        } else {
            column->m_x += piece.size.cx;
        }
    }
    if (endsLine) {
        column->m_x = column->m_left;
        // Goes down by the height of the last line. An empty text printed no line, so y stays; the
        // page header prints a blank for its empty line for this reason.
        column->m_y -= lastHeight;
    }
}

void CEntryListReport::DrawCellPiece(CDC* pDC, const std::wstring& text, const RECT& box, int alignment)
{
    static const UINT kAlign[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    DrawTextInRectScript(pDC->m_hDC, text.c_str(), box, kAlign[std::clamp(alignment, 0, 2)] | DT_TOP);
}

void CEntryListReport::GetRtfFontAttributes(int& fontIndex, int& halfPoints, int& bold, int& italic, int& underline)
{
    const long h = std::labs((long)m_logFont.lfHeight);
    // Half points are 0.144 of the font height, rounded to the nearest. A height of 150 gives
    // 21.6: the division yields 21, the remainder 600 is over 500, and the result is 22.
    halfPoints = (int)(h * 7200 / 50000);
    if ((h * 7200 / 50) % 1000 > 500)
        ++halfPoints;
    fontIndex = m_rtf.GetFontIndex(m_logFont.lfFaceName);
    // A font face not yet in the document's table is added, then looked up again for its index.
    if (fontIndex < 0) {
        m_rtf.AddFont(m_logFont.lfFaceName);
        fontIndex = m_rtf.GetFontIndex(m_logFont.lfFaceName);
    }
    bold = m_logFont.lfWeight >= 700 ? 1 : 0;
    italic = m_logFont.lfItalic ? 1 : 0;
    underline = m_logFont.lfUnderline ? 1 : 0;
}

void CEntryListReport::FinishRow(CDC* pDC, CRTFObject* container, int measureOnly, int y, int ruleUnder)
{
    // y is taken over in every mode, before the early return, since measuring and drawing need it
    // as much as RTF does.
    m_y = y;
    if (!IsRtfMode() || measureOnly || !container || m_rowCells.empty()) {
        // Cells are dropped even when nothing is written, so that they can't turn up in the next
        // row.
        m_rowCells.clear();
        return;
    }
    // Tab stops are written relative to this base. With base 720, a left cell at 720 needs no
    // stop, and a right-aligned one at 3600 adds "2880|r".
    const int base = std::min(m_rowCells.front().tab, (int)m_rtf.m_nMarginLeft);
    std::wstring stops;
    for (const CListRowCell& cell : m_rowCells) {
        if (cell.tab - base != 0) {
            static const wchar_t* const kKind[3] = {L"l", L"c", L"r"};
            stops += std::to_wstring(cell.tab - base) + L"|" + kKind[std::clamp(cell.alignment, 0, 2)];
        }
        stops += L" ";
    }
    while (!stops.empty() && stops.back() == L' ')
        stops.pop_back();
    // A tab set is written only when it differs from the last one, which otherwise stays in force
    // for the following rows.
    if (!stops.empty() && CString(stops.c_str()) != m_lastTabSet) {
        container->AddChild(new CRTFTabSet(stops.c_str()));
        m_lastTabSet = stops.c_str();
    }
    for (size_t i = 0; i < m_rowCells.size(); ++i) {
        CListRowCell& cell = m_rowCells[i];
        const bool last = i + 1 == m_rowCells.size();
        // The bottom border is a paragraph property, so it is added before the last cell, whose
        // line end closes the paragraph.
        if (ruleUnder && last && m_pRtfHeader)
            m_pRtfHeader->AddChild(new CRTFCode(L"\\brdrb\\brdrs\\brdrw15\\brsp50"));
        CString text = cell.tab - base > 0 ? CString(L"\t") : CString();
        text += cell.text->GetText();
        // A copy goes into the container, because the row's cells own their texts and are cleared
        // below.
        auto* copy = new CRTFText(*cell.text);
        if (cell.pageNumber) {
            // keeps (4): the page number is a field element, not text.
            copy->SetText(text);
            container->AddChild(copy);
            container->AddChild(new CRTFCode(L"{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"));
            if (last) {
                // The line end can't be part of the label, as the field has to stand between them;
                // it follows as an element of its own with the same font.
                auto* end = new CRTFText(*cell.text);
                end->SetText(L"\r");
                container->AddChild(end);
            }
            continue;
        }
        if (last)
            text += L"\r";
        copy->SetText(text);
        container->AddChild(copy);
    }
    m_rowCells.clear();
}

// ---- The page header ----------------------------------------------------------------------

void CEntryListReport::PrintHeaderCell(CDC* pDC, CPrintInfo* pInfo, CListColumn* column, const CString& text,
                                       int measureOnly, int endsLine)
{
    // An RTF header is written once and repeated on each page by the reader's program, so in that
    // mode only page 1 contributes cells.
    if (DrawsOnDC() || (pInfo && pInfo->m_nCurPage == 1))
        PrintCellText(pDC, column, text, 0, measureOnly, endsLine, -1);
}

void CEntryListReport::PrintPageNumber(CDC* pDC, CPrintInfo* pInfo, CListColumn* column, int measureOnly,
                                       int endsLine)
{
    if (!pInfo)
        return;
    if (DrawsOnDC()) {
        const std::wstring page = std::to_wstring(pInfo->m_nCurPage), pages = std::to_wstring(m_nPageCount);
        const wchar_t* values[2] = {page.c_str(), pages.c_str()};
        CString text;
        AfxFormatStrings(text, LoadStringText(IDS_LIST_PAGE_OF).c_str(), values, 2);
        PrintCellText(pDC, column, text, 0, measureOnly, endsLine, -1);
        return;
    }
    if (pInfo->m_nCurPage != 1)
        return;
    const size_t before = m_rowCells.size();
    const CString word = LoadStringText(IDS_RTF_PAGE).c_str();
    PrintCellText(pDC, column, word + L" ", 0, measureOnly, endsLine, -1);
    // The row already holds the date cell, so the last cell is marked only if this call really
    // added one. While measuring, none is added.
    if (m_rowCells.size() > before)
        m_rowCells.back().pageNumber = true;
}

void CEntryListReport::PrintPageHeader(CDC* pDC, CPrintInfo* pInfo, int measureOnly)
{
    if (!pInfo)
        return;
    const CString title = LoadStringText(GetTitleId()).c_str();
    const CString date = GetTodayText();
    // The header element is built on the first printed page only. In the other cases header stays
    // null, and FinishRow just moves y and drops the cells.
    const bool rtfFirst = IsRtfMode() && !measureOnly && pInfo->m_nCurPage == 1 && !m_bRtfHeaderAdded;
    if (rtfFirst)
        m_pRtfHeader = new CRTFHeader;
    CRTFObject* header = rtfFirst ? m_pRtfHeader : nullptr;
    const CRect& r = pInfo->m_rectDraw;
    SelectFontKeepLogFont(pDC, GetFont(2));
    CListColumn column(r.left, r.right, 1);
    column.m_y = m_y;
    PrintHeaderCell(pDC, pInfo, &column, title, measureOnly, 1);
    FinishRow(pDC, header, measureOnly, column.m_y, 0);
    column.m_y = m_y;
    PrintHeaderCell(pDC, pInfo, &column, L" ", measureOnly, 1);
    FinishRow(pDC, header, measureOnly, column.m_y, 0);
    SelectFontKeepLogFont(pDC, GetFont(0));
    CListColumn left(r.left, r.right, 0), right(r.left, r.right, 2);
    // Date and page number share one row: both columns start at the same y, and the row ends at
    // the lower of their two ends, which is the smaller value.
    left.m_y = right.m_y = m_y;
    PrintHeaderCell(pDC, pInfo, &left, date, measureOnly, 0);
    PrintPageNumber(pDC, pInfo, &right, measureOnly, 1);
    FinishRow(pDC, header, measureOnly, std::min(left.m_y, right.m_y), 1);
    DrawDoubleRule(pDC, pInfo, measureOnly);
    if (rtfFirst) {
        m_rtf.AddChild(m_pRtfHeader);   // stored and let go by the document
        m_pRtfHeader = nullptr;
        m_bRtfHeaderAdded = true;
    }
}
