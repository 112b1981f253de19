// render/ListReport.cpp
// The list page frame (margins, fonts and brush, title, rules, footer), the
// list base (the page skeleton), the cells and the person columns the lists
// share (see ListReports.h; keeps (2)-(5)).
#include "render/ListReports.h"
#include "render/TextFitRule.h"

#include "collect/CollectProtocol.h"
#include "collect/ListCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/ModelUtilities.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/listreports.h"
#include "reports/framework/ReportRun.h"
#include "ui/DcTextWidth.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

using reportfonts::Str;

namespace {

// The related person of a duplicates or sorted list row: label id, family
// record number and person; label 0 when there is none.
struct Related {
    UINT label = 0;
    int32_t family = 0, person = 0;
};
Related FindRelated(const CIndividual& person)
{
    Related r;
    const int count = std::max<int>(0, person.m_nMarriageCount);
    std::vector<int32_t> marriages((size_t)count);
    if (count)
        K5_GetRelation(person.GetRecordNumber(), kRelMarriages, count, marriages.data());
    const bool male = person.GetIndividualSex().GetLetter() == 'M';
    for (int32_t mrin : marriages) {
        CMarriage m;
        if (!LoadListMarriage(mrin, m))
            continue;
        const int32_t spouse = male ? m.m_nWife : m.m_nHusband;
        if (spouse) {
            r = Related{IDS_LSTR_REL_SPOUSE, mrin, spouse};
            return r;
        }
    }
    bool parents = false;
    CMarriage family;
    if (person.m_nParentsMarriage > 0 && LoadListMarriage(person.m_nParentsMarriage, family)) {
        const int32_t parent = family.m_nHusband ? family.m_nHusband : family.m_nWife;
        if (parent) {
            parents = true;
            r = Related{IDS_LSTR_REL_PARENT, person.m_nParentsMarriage, parent};
        }
    }
    if (parents)
        return r;
    for (int32_t mrin : marriages) {
        CMarriage m;
        if (!LoadListMarriage(mrin, m) || m.m_nChildCount == 0)   // -1: not known
            continue;
        int32_t child = 0;
        K5_GetRelation(mrin, kRelChildren, 1, &child);
        if (child > 0)
            return Related{IDS_LSTR_REL_CHILD, mrin, child};
    }
    return r;
}

} // namespace

// Widths of texts on one context in one font, each measured once.
class CPageTextWidths : public ITextWidth {
public:
    explicit CPageTextWidths(HDC dc) : m_dc(dc) {}
    int Measure(const wchar_t* text, int len) const override
    {
        // The key is looked up in a buffer kept from call to call: most
        // texts are known, and a new string for each look would cost more
        // than the look.
        m_key.assign(text, (size_t)std::max(0, len));
        const auto known = m_known.find(m_key);
        if (known != m_known.end())
            return known->second;
        SIZE size{};
        const int width = GetTextExtentScript(m_dc, text, len, &size) ? (int)size.cx : 0;
        // A list of everyone measures a few texts of every person: the
        // widths kept are bounded, so memory does not grow with the file;
        // the words that come back often are measured again soon after.
        if (m_known.size() >= kMostKept)
            m_known.clear();
        m_known.emplace(m_key, width);
        return width;
    }

private:
    static const size_t kMostKept = 1 << 16;   // widths kept before they are dropped
    HDC m_dc;
    mutable std::unordered_map<std::wstring, int> m_known;
    mutable std::wstring m_key;
};

int ListLinesPerPage(int printableHeight, int lineHeight, int frameDepth)
{
    if (lineHeight <= 0)
        return 0;
    return std::max(0, (printableHeight - frameDepth) / lineHeight);
}

ListFrameDepths ListFrameFor(int titleHeight, int headingHeight, int footerHeight, int headingLines)
{
    ListFrameDepths f;
    // The first heading line keeps 0.06 inch under the title (drawn 0.001
    // inch under the top); a heading line is its font's height and 0.006
    // inch more, so that the rule under the second line clears its
    // descenders; the rules and their gap take 0.08 inch.
    f.head1 = std::max(f.head1, titleHeight + 60);
    f.headLine = std::max(f.headLine, headingHeight + 6);
    f.rows = f.head1 + std::max(0, headingLines) * f.headLine + 80;
    // The footer's text begins 0.05 inch under its rule and ends 0.02 inch
    // or more above the printable area's end.
    f.foot = std::max(f.foot, 50 + footerHeight + 20);
    return f;
}

std::pair<CString, CString> FitListHeading(const ListHeading& heading, int room,
                                           const std::function<int(const CString&)>& width,
                                           const std::function<CString(const CString&, int)>& cut)
{
    // A text cut to its mark alone says nothing: it is left out.
    auto fitted = [&](const CString& text) {
        if (text.IsEmpty() || width(text) <= room)
            return text;
        const CString part = cut(text, std::max(0, room));
        return part == kCutMark ? CString() : part;
    };
    if (!heading.first.IsEmpty() || heading.second.IsEmpty() || width(heading.second) <= room)
        return {fitted(heading.first), fitted(heading.second)};
    // A heading of one line wider than its column: as many of its words on
    // the first line as it holds, the rest on the second.
    const CString& text = heading.second;
    for (int blank = text.ReverseFind(L' '); blank > 0; blank = text.Left(blank).ReverseFind(L' ')) {
        const CString head = text.Left(blank);
        if (width(head) <= room) {
            CString rest = text.Mid(blank + 1);
            rest.TrimLeft();
            return {head, fitted(rest)};
        }
    }
    return {CString(), fitted(text)};
}

ListPageRange ListPageRecords(CCollection& c, int page)
{
    ListPageRange range;
    const ListPageEntry* entry = FindListPageEntry(c, page);
    if (!entry)
        return range;
    const ListPageEntry* next = FindListPageEntry(c, page + 1);
    range.first = entry->first;
    range.end = std::max(range.first, next ? next->first : ListCollection(c).records);
    return range;
}

bool LoadListIndividual(int32_t rin, CIndividual& out)
{
    return rin > 0 && K5_GetRecord(rin, kKindIndividual, &out, 0, kNavExact) == 1;
}

bool LoadListMarriage(int32_t mrin, CMarriage& out)
{
    return mrin > 0 && K5_GetRecord(mrin, kKindMarriage, &out, 0, kNavExact) == 1;
}

void LoadListMargins(int margins[4], const ReportSettingsSnapshot& settings)
{
    LoadPageMargins(margins, settings, {&ReportSettingsSnapshot::LstRptPageLM, &ReportSettingsSnapshot::LstRptPageTM,
                                        &ReportSettingsSnapshot::LstRptPageRM, &ReportSettingsSnapshot::LstRptPageBM});
}

// ---- The page frame -----------------------------------------------------------------------

void CListPageReport::LoadMargins() { LoadListMargins(m_margins, Settings()); }

HFONT CListPageReport::ListFont(const std::wstring& description) const
{
    return ListFont(ParseReportFont(description));
}

HFONT CListPageReport::ListFont(const ReportFontSpec& font) const { return font.Create(m_fontFamily); }

CListPageReport::CListPageReport(BYTE fontFamily) : m_fontFamily(fontFamily) {}

void CListPageReport::BeginRun(CDC* pDC, CPrintInfo* pInfo)
{
    m_bAreaKnown = false;   // read again for this run
}

void CListPageReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    m_titleFont.Reset(ListFont(Settings().FontListTitle));
    m_headFont.Reset(ListFont(Settings().FontListHead));
    m_bodyFont.Reset(ListFont(Settings().FontListBody));
    CreateFonts();
    // The colour only: whether a page is shaded is decided per page.
    m_shadeBrush.Reset(::CreateSolidBrush(Settings().ReportsShadeColor));
}

void CListPageReport::PageArea(CDC* pDC, PrintableAreaRecord& area)
{
    if (!m_bAreaKnown) {
        LoadMargins();
        m_area = PrintableAreaRecord{};
        GetPrintableArea(AttribDC(pDC), m_margins[0], m_margins[1], m_margins[2], m_margins[3], m_area, 0);
        m_bAreaKnown = true;
    }
    area = m_area;
    SetRtfPageFromPrinter(pDC);
    if (!IsRtfMode())
        return;
    // The RTF page is the printer's page in this context's thousandths,
    // which can be a little narrower than the printable area measured from
    // the printer's pixels per inch, and the area's left edge can lie a
    // little left of the margin. The RTF text area is the area the columns
    // are laid out in, as on the printed page: a margin gives way where the
    // area passes it. Otherwise the last column, laid out from the right
    // edge, starts with less than its width left and a word processor wraps
    // its text onto a line of its own, and a column on the left edge needs a
    // tab of its own that jumps to the next column.
    CRTFDocument* out = GetOutputDocument();
    const int left = PointToPage(pDC, POINT{area.x, 0}, true).x;
    const int right = (int)out->m_nPaperWidth - PointToPage(pDC, POINT{area.x + area.width, 0}, true).x;
    if (left >= 0 && left < m_rtfMargins.left)
        out->m_nMarginLeft = m_rtfMargins.left = left;
    if (right >= 0 && right < m_rtfMargins.right)
        out->m_nMarginRight = m_rtfMargins.right = right;
}

bool CListPageReport::Shaded(const CPrintInfo* pInfo) const
{
    return Settings().Options.m_nShading != 0 && !(pInfo->m_bPreview && Settings().HideShade);
}

void CListPageReport::DrawTitle(CDC* pDC, int left, int right, int y, const CString& title)
{
    OutputHeaderText(pDC, (left + right - GetStringExtent(pDC, title).cx) / 2, y, title);
}

void CListPageReport::DrawHeadingRules(CDC* pDC, int left, int right, int y)
{
    for (int rule : {y, y - 30}) {
        MoveToDCOnly(pDC, left, rule);
        LineToDCOnly(pDC, right, rule);
    }
}

void CListPageReport::DrawFooter(CDC* pDC, CPrintInfo* pInfo, int left, int right, int y, int page)
{
    MoveToDCOnly(pDC, left, y);
    LineToDCOnly(pDC, right, y);
    const CString today = GetTodayText();
    const CString number = reportfonts::Inserts(IDS_CHART_PAGE, page);
    const int dateWidth = GetStringExtent(pDC, today).cx;
    const int numberX = right - GetStringExtent(pDC, number).cx;
    // The date is centred unless it would run into the page number (a large
    // report font); it then starts at the left margin.
    const int gap = GetStringExtent(pDC, CString(L"  ")).cx;
    int dateX = (left + right - dateWidth) / 2;
    if (dateX + dateWidth + gap > numberX)
        dateX = left;
    // The small form note on paper, under the rule where it touches no
    // footer text: at the left margin, or after a date that stands there,
    // or not at all where the date and the page number leave no room.
    if (pInfo && !pInfo->m_bPreview) {
        const int noteWidth = FormNoteWidth(pDC);
        int noteX = left;
        if (dateX == left)
            noteX = left + dateWidth + gap;
        if (noteX + noteWidth + gap <= (dateX == left ? numberX : dateX))
            DrawTextWithFont(pDC, noteX, y - 70);
    }
    OutputFooterText(pDC, dateX, y - 50, today);
    if (IsRtfMode())
        OutputPageField(pDC);
    else
        OutputPageNumber(pDC, numberX, y - 50, number);
    OutputRtfHeaderFooter(pDC, pInfo);
}

void CListPageReport::OutputPageField(CDC* pDC)
{
    // The page text's own words around the number, the number a page-number
    // field (raw RTF between two ESC characters), as the printed footer
    // reads in every language ("Page 3", "3 ページ", "第 3 頁").
    const RtfFont f = GetRtfFontOfDC(pDC);
    m_pPageNumberText = std::make_unique<CRTFText>(PageFieldRun(Str(IDS_CHART_PAGE)), f.index, f.size, f.bold,
                                                   f.italic, f.underline, 0, 0);
}

CString PageFieldRun(const CString& pageFormat)
{
    const CString format = StripRtfEscape(pageFormat);
    const int at = format.Find(L"%1");
    const CString before = at < 0 ? format + L" " : format.Left(at);
    const CString after = at < 0 ? CString() : format.Mid(at + 2);
    return L"\t" + before + L"\x1B\\chpgn \x1B" + after + L"\r";
}

void CListPageReport::EndPage(CPrintInfo* pInfo, int page)
{
    EndRtfPageUnlessLast(pInfo, (UINT)page);
}

// ---- The list base ------------------------------------------------------------------------

CListReport::CListReport(UINT titleId, bool fontFrame)
    : CListPageReport(FF_SWISS), m_titleId(titleId), m_fontFrame(fontFrame)
{
}

namespace {

// The headings' font: the heading description's face and weight at a size
// that follows the rows' font, three quarters of it at the least and
// never larger than it, keeps (7).
ReportFontSpec ListHeadingFont(const ReportSettingsSnapshot& settings, const std::wstring& rows)
{
    ReportFontSpec head = ParseReportFont(settings.FontListHead);
    const int row = ParseReportFont(rows).points;
    head.points = std::min(row, std::max(head.points, (row * 3 + 2) / 4));
    return head;
}

// The line height (ascent and descent) of a font on a context, in its units.
int FontLineHeight(HDC dc, HFONT font)
{
    if (!font)
        return 0;
    const scoped::Select selected(dc, font);
    TEXTMETRICW tm{};
    return ::GetTextMetricsW(dc, &tm) ? (int)tm.tmHeight : 0;
}

// Room a heading keeps from its column's far edge, so that the headings of
// two columns side by side never touch.
const int kHeadingGap = 60;

// The gap a heading keeps in its column: none where the far edge is the
// page's (a right-aligned first column, a left-aligned last one).
int HeadingGap(const CListColumnPlan& cols, const ListHeading& h)
{
    const bool pageEdge = h.align == L'r' ? h.column == 0 : h.column == cols.Count() - 1;
    return pageEdge ? 0 : kHeadingGap;
}

} // namespace

CListReport::~CListReport() = default;

CString CListReport::GetTitle() { return Str(m_titleId); }

void CListReport::FreeCollection() { FreeListCollection(Collected()); }

void CListReport::FreeData() { FreeCollection(); }

bool CListReport::HasPage(int page) { return FindListPageEntry(Collected(), page) != nullptr; }

std::wstring CListReport::RowFontDescription() const { return Settings().FontListIndex; }

ReportFontSpec CListReport::HeadingFontSpec() const
{
    return m_fontFrame ? ListHeadingFont(Settings(), RowFontDescription()) : ParseReportFont(Settings().FontListHead);
}

void CListReport::CreateFonts()
{
    m_rowFont.Reset(ListFont(Settings().FontListIndex));
    if (m_fontFrame)
        m_headFont.Reset(ListFont(HeadingFontSpec()));
}

ListFrameDepths CListReport::Frame(CDC* pDC)
{
    if (!m_fontFrame || !pDC || !pDC->m_hDC) {
        ListFrameDepths f;
        f.rows = HeadingDepth();
        return f;
    }
    // Measured in inches on the context, which is saved and restored whole:
    // a preview keeps its scale in the context's extents, and a change of
    // mapping mode and back would lose them, drawing the page shrunk.
    const HDC dc = AttribDC(pDC);
    const int saved = ::SaveDC(dc);
    ::SetMapMode(dc, MM_HIENGLISH);
    ListFrameDepths frame;
    {
        const scoped::Font title(ListFont(Settings().FontListTitle)), head(ListFont(HeadingFontSpec())),
            body(ListFont(Settings().FontListBody));
        frame = ListFrameFor(FontLineHeight(dc, title.Get()), FontLineHeight(dc, head.Get()),
                             FontLineHeight(dc, body.Get()), HeadingLines());
    }
    // A list whose rows begin further down at the default fonts keeps that.
    frame.rows = std::max(frame.rows, HeadingDepth());
    if (saved)
        ::RestoreDC(dc, saved);
    return frame;
}

int CListReport::CollectData(CPrintInfo*, int, int height, CDC* pPrinterDC, int)
{
    m_listColumnsDC = nullptr;   // a new collection: its columns are planned again
    m_bWholeMeasured = false;
    m_wholeWants = CListColumnWants();
    int pages = PrepareCollection(pPrinterDC, height) ? Collect() : 0;
    // A run cancelled while its rows are measured is a cancelled collection.
    if (pages > 0 && !MeasureAtCollection(pPrinterDC, pages))
        pages = 0;
    if (pages <= 0) {
        FreeCollection();
        return 0;
    }
    return pages;
}

bool CListReport::MeasureAtCollection(CDC* pDC, int pages)
{
    const UINT caption = WholeListCaption();
    if (!caption)
        return true;
    // Measured as the pages measure: on the printer's context, in their
    // mapping and in the row font.
    const scoped::MapMode hiEnglish(AttribDC(pDC), MM_HIENGLISH);
    const scoped::Font row(ListFont(Settings().FontListIndex));
    ForgetPageWidths();
    class Measure : public ICollectWorker {
    public:
        Measure(CListReport& list, CDC* pDC, HFONT row) : m_list(list), m_pDC(pDC), m_row(row) {}
        bool Start(ICollectProgress* progress) override
        {
            return m_list.MeasureWholeList(m_pDC, m_row, wants, progress) && !CollectCancelled(progress);
        }
        CListColumnWants wants;

    private:
        CListReport& m_list;
        CDC* m_pDC;
        HFONT m_row;
    };
    Measure measure(*this, pDC, row.Get());
    m_lastService = ::GetTickCount();
    // The counter goes on showing the pages collected.
    const bool complete = RunCollection(CollectHost(), measure, caption, pages, true);
    if (complete) {
        m_wholeWants = std::move(measure.wants);
        m_wholeProbe = MeasureProbe(pDC, row.Get());
        m_bWholeMeasured = true;
    }
    ForgetPageWidths();   // the context and the font go
    return complete;
}

std::vector<int> CListReport::MeasureProbe(CDC* pDC, HFONT row)
{
    // Letters, digits and the marks of names and dates: a context of
    // another printer or another resolution measures some of them
    // otherwise.
    static const wchar_t* const kTexts[] = {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", L"abcdefghijklmnopqrstuvwxyz",
                                            L"0123456789 /.,-'()\x2026", L"W", L"i", L"1"};
    std::vector<int> probe;
    for (const HDC dc : {pDC->m_hDC, AttribDC(pDC)}) {
        probe.push_back(::GetDeviceCaps(dc, LOGPIXELSX));
        probe.push_back(::GetDeviceCaps(dc, LOGPIXELSY));
        const HGDIOBJ before = ::SelectObject(dc, row);
        for (const wchar_t* text : kTexts) {
            SIZE size{};
            probe.push_back(GetTextExtentScript(dc, text, (int)wcslen(text), &size) ? (int)size.cx : -1);
        }
        ::SelectObject(dc, before);
    }
    return probe;
}

void CListReport::FitWholeList(CDC* pDC, ListPageGeometry& g, const std::vector<ListHeading>& headings)
{
    HoldHeadings(pDC, g, headings);
    const HFONT row = m_rowFont.Get();
    if (m_bWholeMeasured && MeasureProbe(pDC, row) == m_wholeProbe) {
        m_wholeWants.HoldIn(g.cols);
    } else {
        // A page on another printer than the collection's measures the list
        // again on its own context.
        CListColumnWants wants;
        MeasureWholeList(pDC, row, wants, nullptr);
        wants.HoldIn(g.cols);
    }
    g.cols.Fit();
    KeepListColumns(pDC, g);
}

bool CListReport::KeepGoing(ICollectProgress* progress)
{
    if (!progress)
        return true;
    const DWORD now = ::GetTickCount();
    if (now - m_lastService >= 40) {
        m_lastService = now;
        ServiceProgress(progress);
    }
    return !CollectCancelled(progress);
}

int CListReport::GetLineHeight(CDC* pDC)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    scoped::Font body(ListFont(Settings().FontListBody));
    scoped::Select sel(AttribDC(pDC), body.Get());
    return GetStringExtent(pDC, GetTitle()).cy;
}

bool CListReport::PrepareCollection(CDC* pDC, int printableHeight)
{
    if (!pDC || !pDC->m_hDC)
        return false;
    {
        const scoped::MapMode hiEnglish(AttribDC(pDC), MM_HIENGLISH);
        m_lineHeight = GetLineHeight(pDC);
    }
    // keeps (8): the rows fill what the frame in the run's fonts leaves (a
    // list of the fixed frame: 0.95 inch).
    m_linesPerPage = ListLinesPerPage(printableHeight, m_lineHeight, m_fontFrame ? Frame(pDC).Total() : 950);
    if (m_linesPerPage < 1) {
        // keeps (5): a page of no lines would never advance.
        HostMessage(IDS_LSTR_NO_ROOM, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

ListPageGeometry CListReport::Geometry(CDC* pDC, CPrintInfo* pInfo)
{
    PrintableAreaRecord area{};
    PageArea(pDC, area);
    ListPageGeometry g;
    g.line = std::max(1, m_lineHeight);
    g.N = std::max(1, m_linesPerPage);
    g.L = area.x;
    g.R = area.x + area.width;
    const ListFrameDepths frame = Frame(pDC);
    g.T = -area.y;
    g.head1 = g.T - frame.head1;
    g.head2 = g.head1 - frame.headLine;
    g.Y0 = g.T - frame.rows;
    g.B = frame.foot - area.y - area.height;   // keeps (8)
    g.cvn = ShowsCvn();
    g.X1 = g.L + (g.cvn ? 1000 : 500);
    g.shade = Shaded(pInfo);   // keeps (3)
    return g;
}

void CListReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hDC || !pInfo)
        return;
    const int page = (int)pInfo->m_nCurPage;
    m_pageWidths.clear();
    if (HasPage(page)) {
        ListPageGeometry g = Geometry(pDC, pInfo);
        PlanColumns(pDC, page, g);
        const HDC dc = pDC->m_hDC;
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
        HGDIOBJ before = ::SelectObject(dc, m_titleFont.Get());
        DrawTitle(pDC, g.L, g.R, g.T - 1, PageTitle(pDC, g));
        ::SelectObject(dc, m_headFont.Get());
        DrawHeadings(pDC, g);
        AddRtfPageHeader(pDC, pInfo, false);
        DrawHeadingRules(pDC, g.L, g.R, g.Y0 + 80);
        // The footer before the rows: in an RTF file the footer belongs
        // before the first row; on the page the order is of no account.
        ::SelectObject(dc, m_bodyFont.Get());
        DrawFooter(pDC, pInfo, g.L, g.R, g.B, page);
        ::SelectObject(dc, m_rowFont.Get());
        DrawRows(pDC, page, g);
        ::SelectObject(dc, before);
    }
    EndPage(pInfo, page);
}

// ---- Cells --------------------------------------------------------------------------------

void CListReport::HeadingText(CDC* pDC, int column, wchar_t align, int left, int right, int x, int y,
                              const CString& text)
{
    OutputColumnHeader(column, align, left, right, pDC, x, y, text);
}

void CListReport::Cell(CDC* pDC, int column, int x, int y, const CString& text)
{
    OutputColumnText(column, pDC, x, y, text);
}

void CListReport::RightCell(CDC* pDC, int column, int right, int y, const CString& text)
{
    OutputColumnText(column, pDC, right - CellWidth(pDC, text), y, text);
}

int CListReport::CellWidth(CDC* pDC, const CString& text)
{
    if (text.IsEmpty())
        return 0;
    const HDC dc = pDC->m_hDC;
    return PageWidths(dc, (HFONT)::GetCurrentObject(dc, OBJ_FONT))->Measure(text.GetString(), text.GetLength());
}

CString CListReport::FitCell(CDC* pDC, const CString& text, int width)
{
    // A text that fits (its width known from the page's plan) is kept
    // without a second measure; only a cut one is measured by parts.
    if (text.IsEmpty() || CellWidth(pDC, text) <= width)
        return text;
    return FitTextWithEllipsis(pDC, text, width, true);
}

void CListReport::Fill(CDC* pDC, int left, int top, int right, int bottom)
{
    FillRectDCOnly(pDC, RECT{left, top, right, bottom}, m_shadeBrush.Get());
}

void CListReport::ShadeRow(CDC* pDC, const ListPageGeometry& g, int r, int y)
{
    if (g.shade && r % 6 > 2)
        Fill(pDC, g.L, y, g.R, y - g.line);
}

void CListReport::NumberCell(CDC* pDC, const ListPageGeometry& g, int32_t rin, const CIndividual* person, int y)
{
    if (g.cvn && person) {
        Cell(pDC, 0, g.cols.X(0, g.L), y, person->GetCvn());
        return;
    }
    CString number;
    number.Format(L"%ld", (long)rin);
    RightCell(pDC, 0, g.cols.X(0, g.X1 - 120), y, number);
}

void CListReport::NumberCell(CDC* pDC, const ListPageGeometry& g, const ListPersonCells& cells, int y)
{
    if (g.cvn && cells.loaded)
        Cell(pDC, 0, g.cols.X(0, g.L), y, cells.number);
    else
        OutputColumnText(0, pDC, g.cols.X(0, g.X1 - 120) - cells.numberWidth, y, cells.number);
}

// ---- Headings -----------------------------------------------------------------------------

void CListReport::DrawHeadings(CDC* pDC, const ListPageGeometry& g) { DrawColumnHeadings(pDC, g, Headings(g)); }

void CListReport::HoldHeadings(CDC* pDC, ListPageGeometry& g, const std::vector<ListHeading>& headings)
{
    const HFONT head = m_headFont.Get();
    auto width = [&](const CString& text) { return TextWidthIn(pDC, head, text); };
    for (const ListHeading& h : headings) {
        int wanted = std::max(width(h.first), width(h.second));
        // A lone second-line text of several words is wrapped onto the
        // first line: it wants the width of its narrowest two lines.
        if (h.first.IsEmpty())
            for (int blank = h.second.Find(L' '); blank > 0; blank = h.second.Find(L' ', blank + 1))
                wanted = std::min(wanted, std::max(width(h.second.Left(blank)), width(h.second.Mid(blank + 1))));
        if (wanted > 0 && h.firm)
            g.cols.Hold(h.column, wanted + HeadingGap(g.cols, h));
        else if (wanted > 0)
            g.cols.HoldHeading(h.column, wanted + HeadingGap(g.cols, h));
    }
}

void CListReport::DrawColumnHeadings(CDC* pDC, const ListPageGeometry& g, const std::vector<ListHeading>& headings)
{
    const CListColumnPlan& cols = g.cols;
    struct Placed {
        const ListHeading* heading;
        CString lines[2];
    };
    std::vector<Placed> placed;
    for (const ListHeading& h : headings) {
        const auto lines = FitListHeading(
            h, cols.Width(h.column) - HeadingGap(cols, h), [&](const CString& text) { return CellWidth(pDC, text); },
            [&](const CString& text, int room) { return FitTextWithEllipsis(pDC, text, room, true); });
        placed.push_back(Placed{&h, {lines.first, lines.second}});
    }
    // A left-aligned heading keeps the gap from a right-aligned column that
    // ends where its column begins (the gap is otherwise at the far edge).
    auto afterRightAligned = [&](const ListHeading& h) {
        const ListHeading* before = nullptr;
        for (const ListHeading& other : headings)
            if (other.column < h.column && cols.Width(other.column) > 0 && (!before || other.column > before->column))
                before = &other;
        return before && before->align == L'r' && cols.Right(before->column) >= cols.Left(h.column);
    };
    // keeps (7): line by line, each text at its column's anchor edge; the
    // columns' edges are the RTF tab set of both heading rows.
    for (int line = 0; line < 2; ++line) {
        const int y = line ? g.head2 : g.head1;
        for (const Placed& p : placed) {
            const ListHeading& h = *p.heading;
            const CString& text = p.lines[line];
            if (line == 0 && text.IsEmpty())
                continue;
            const int left = cols.Left(h.column), right = cols.Right(h.column);
            const int x = h.align == L'r' ? right - CellWidth(pDC, text)
                                          : left + (afterRightAligned(h) ? kHeadingGap : 0);
            HeadingText(pDC, h.column, h.align, left, right, x, y, text);
        }
        EndRtfColumnLayout(pDC, false);
    }
}

ListHeading CListReport::NumberColumnHeading(const ListPageGeometry& g) const
{
    return ListHeading{0, g.cvn ? L'l' : L'r', CString(), Str(g.cvn ? IDS_LSTR_CVN : IDS_RECNUM_RIN), true};
}

std::vector<ListHeading> CListReport::LifeDateHeadingList(int nameColumn)
{
    return {ListHeading{nameColumn, L'l', CString(), Str(IDS_LSTR_NAME)},
            ListHeading{nameColumn + 1, L'r', Str(IDS_LSTR_BORN), L"/" + Str(IDS_LSTR_CHR)},
            ListHeading{nameColumn + 2, L'r', Str(IDS_LSTR_DIED), L"/" + Str(IDS_LSTR_BUR)}};
}

// ---- Measuring ----------------------------------------------------------------------------

const ITextWidth* CListReport::PageWidths(HDC dc, HFONT font)
{
    std::unique_ptr<CPageTextWidths>& widths = m_pageWidths[{dc, font}];
    if (!widths)
        widths = std::make_unique<CPageTextWidths>(dc);
    return widths.get();
}

void CListReport::ForgetPageWidths() { m_pageWidths.clear(); }

int CListReport::TextWidthIn(CDC* pDC, HFONT font, const CString& text)
{
    if (text.IsEmpty())
        return 0;
    // Selected where GetStringExtent measures.
    const HDC dc = pDC->m_hDC;
    const HGDIOBJ before = ::SelectObject(dc, font);
    const int width = PageWidths(dc, font)->Measure(text.GetString(), text.GetLength());
    ::SelectObject(dc, before);
    return width;
}

int CListReport::NameWidthIn(CDC* pDC, HFONT font, const CIndividual& person, int numberOption, const CString* whole)
{
    return WholeWidthIn(pDC, font, [&](const ITextWidth* measure, int width) {
        return numberOption < 0 ? person.FormatNameSurnameFirst(80, width, measure)
                                : person.FormatDisplayName(numberOption, 80, width, measure);
    }, whole);
}

int CListReport::WholeWidthIn(CDC* pDC, HFONT font, const std::function<CString(const ITextWidth*, int)>& fitted,
                              const CString* wholeMade)
{
    const HDC dc = pDC->m_hDC;
    const HGDIOBJ before = ::SelectObject(dc, font);
    const ITextWidth* measure = PageWidths(AttribDC(pDC), font);
    auto form = [&](int width) { return fitted(measure, width); };
    const CString whole = wholeMade ? *wholeMade : fitted(nullptr, 1 << 30);   // unmeasured: nothing is cut
    int least = 0;
    if (!whole.IsEmpty()) {
        // The forms measure a text by parts, each with its blank and each
        // rounded to the context's units, so the whole text can need a
        // little more than its width. Most often its width with two blanks
        // and 0.02 inch more shows it whole (a little more than the least
        // is of no account); otherwise the least width beyond it, by halving.
        const CString spaced = whole + L"  ";
        int lo = PageWidths(dc, font)->Measure(spaced.GetString(), spaced.GetLength()) + 20, hi = lo;
        if (form(hi) != whole) {
            hi = lo + std::max(lo, 200);
            while (hi < (1 << 30) && form(hi) != whole)
                hi *= 2;
        }
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (form(mid) == whole ? hi : lo) = mid;
        }
        least = hi;
    }
    ::SelectObject(dc, before);
    return least;
}

bool CListReport::ForEveryPerson(ICollectProgress* progress,
                                 const std::function<void(const CIndividual& person)>& person)
{
    const int32_t records = ListCollection(Collected()).records;
    for (int32_t k = 0; k < records; ++k) {
        const int32_t rin = ReadListRinRecord(Collected(), k);
        if (rin <= 0)
            break;
        CIndividual loaded;
        if (LoadListIndividual(rin, loaded))
            person(loaded);
        if (!KeepGoing(progress))
            return false;
    }
    return true;
}

bool CListReport::ShowsCvn() const { return Settings().Options.m_nAppendVal == 2; }

int CListReport::PlanNumberColumn(ListPageGeometry& g)
{
    // The record number is right-aligned at X1 - 120, a CVN starts at L.
    return g.cols.Add(g.L, g.X1 - 120, g.cvn ? L'l' : L'r');
}

void CListReport::HoldNumber(CDC* pDC, HFONT font, CListColumnWants& wants, int32_t rin, const CIndividual* person)
{
    CString number;
    if (ShowsCvn() && person)
        number = person->GetCvn();
    else
        number.Format(L"%ld", (long)rin);
    wants.Hold(0, TextWidthIn(pDC, font, number));
}

// ---- Person texts -------------------------------------------------------------------------

const CKyvEvent* CListReport::DatedOf(const CKyvEvent& first, const CKyvEvent& second)
{
    if (first.GetDate().HasValue())
        return &first;
    return second.GetDate().HasValue() ? &second : nullptr;
}

CString CListReport::DateText(const CKyvEvent* event)
{
    if (!event || !event->GetDate().HasValue())
        return CString();
    CDate copy = event->GetDate();
    return copy.FormatText(false);
}

CString CListReport::BirthText(const CIndividual& person, bool* hasYear)
{
    const CKyvEvent* e = DatedOf(person.GetBirth(), person.GetChristening());
    if (hasYear)
        *hasYear = e && e->GetDate().GetYear() != 0 && !e->GetDate().HasStatus();
    return DateText(e);
}

CString CListReport::DeathText(const CIndividual& person)
{
    return DateText(DatedOf(person.GetDeath(), person.GetBurial()));
}

const ITextWidth* CListReport::NameWidths(CDC* pDC)
{
    const HDC dc = AttribDC(pDC);
    return PageWidths(dc, (HFONT)::GetCurrentObject(dc, OBJ_FONT));
}

CString CListReport::SurnameFirst(CDC* pDC, const CIndividual& person, int width)
{
    return fitrule::FitName(pDC, person, 0, width, true);
}

CString CListReport::DisplayName(CDC* pDC, int32_t rin, int width)
{
    CIndividual person;
    if (!LoadListIndividual(rin, person))
        return CString();
    return fitrule::FitName(pDC, person, Settings().Options.m_nAppendVal, width);
}

void CListReport::DateCell(CDC* pDC, int column, int right, int room, int y, const CString& date)
{
    if (date.IsEmpty())
        return;
    const int width = CellWidth(pDC, date);
    if (width <= room)
        OutputColumnText(column, pDC, right - width, y, date);
    else if (!IsRtfMode())
        fitrule::OutputDate(*this, pDC, right, y, date, std::max(0, room), true);
    else
        RightCell(pDC, column, right, y, FitTextWithEllipsis(pDC, date, std::max(0, room)));
}

namespace {

// The plan's columns of the duplicates and sorted lists after the number
// column: name, birth, death, related family, relation, related person.
enum { kPerName = 1, kPerBorn, kPerDied, kPerFamily, kPerLabel, kPerRelated };
// The room a right-aligned text keeps from the text on its left.
const int kPersonGap = 100;

} // namespace

ListPersonCells CListReport::MeasurePerson(CDC* pDC, HFONT row, int32_t rin, int nameForm, bool cvn,
                                           std::unordered_map<int32_t, int>* relatedWholes)
{
    ListPersonCells c;
    c.rin = rin;
    c.number.Format(L"%ld", (long)rin);
    CIndividual person;
    c.loaded = LoadListIndividual(rin, person);
    if (!c.loaded) {
        c.numberWidth = TextWidthIn(pDC, row, c.number);
        return c;
    }
    if (cvn)
        c.number = person.GetCvn();
    c.numberWidth = TextWidthIn(pDC, row, c.number);
    c.birth = BirthText(person, &c.hasYear);
    c.birthWidth = TextWidthIn(pDC, row, c.birth);
    const int numberOption = nameForm == 1 ? 0 : -1;
    c.name = numberOption < 0 ? person.FormatNameSurnameFirst(80, 1 << 30, nullptr)
                              : person.FormatDisplayName(numberOption, 80, 1 << 30, nullptr);
    c.nameWhole = NameWidthIn(pDC, row, person, numberOption, &c.name);
    c.death = DeathText(person);
    c.deathWidth = TextWidthIn(pDC, row, c.death);
    const Related rel = FindRelated(person);
    c.relLabel = rel.label;
    c.relFamily = rel.family;
    c.relPerson = rel.person;
    if (!rel.label)
        return c;
    if (relatedWholes) {
        // Only the width counts: a person related to several others is
        // measured once.
        const auto known = relatedWholes->find(rel.person);
        if (known != relatedWholes->end()) {
            c.relatedWhole = known->second;
            return c;
        }
    }
    CIndividual related;
    if (LoadListIndividual(rel.person, related)) {
        c.related = related.FormatDisplayName(Settings().Options.m_nAppendVal, 80, 1 << 30, nullptr);
        const int option = Settings().Options.m_nAppendVal;
        c.relatedWhole = NameWidthIn(pDC, row, related, option, option >= 0 ? &c.related : nullptr);
    }
    if (relatedWholes)
        relatedWholes->emplace(rel.person, c.relatedWhole);
    return c;
}

ListPersonCells CListReport::PlannedPerson(CDC* pDC, const ListPageGeometry& g, size_t index, int32_t rin,
                                           int nameForm)
{
    if (index < g.people.size() && g.people[index].rin == rin)
        return g.people[index];
    return MeasurePerson(pDC, m_rowFont.Get(), rin, nameForm, g.cvn);
}

void CListReport::PlanPersonColumns(CDC* pDC, ListPageRange range, int nameForm, UINT relatedId,
                                    ListPageGeometry& g)
{
    g.people.clear();
    for (int32_t k = range.first, r = 0; k < range.end && r < g.N; ++k, ++r) {
        const int32_t rin = ReadListRinRecord(Collected(), k);
        if (rin <= 0)
            break;
        g.people.push_back(MeasurePerson(pDC, m_rowFont.Get(), rin, nameForm, g.cvn));
    }
    if (ReuseListColumns(pDC, g))
        return;
    const int R = g.R, Rc = R - 2650, Rn = R - 5050;
    CListColumnPlan& cols = g.cols;
    cols = CListColumnPlan();
    PlanNumberColumn(g);
    cols.Add(g.X1, Rn, L'l', true);
    cols.Add(Rn, R - 3850, L'r');
    cols.Add(R - 3850, Rc, L'r');
    cols.Add(Rc, R - 2100, L'r');
    cols.Add(R - 2030, R - 1875, L'l');
    cols.Add(R - 1875, R, L'l', true);
    FitWholeList(pDC, g, PersonHeadings(g, relatedId));
}

bool CListReport::MeasurePersonList(CDC* pDC, HFONT row, int nameForm, CListColumnWants& wants,
                                    ICollectProgress* progress)
{
    // Each column keeps its widest text whatever the order, so the rows
    // are measured in record-number order, which reads the family file
    // front to back instead of jumping about it.
    std::vector<int32_t> rins = ReadListRinRecords(Collected());
    std::sort(rins.begin(), rins.end());
    const bool cvn = ShowsCvn();
    std::unordered_map<int32_t, int> relatedWholes;
    for (const int32_t rin : rins) {
        if (!KeepGoing(progress))
            return false;
        const ListPersonCells c = MeasurePerson(pDC, row, rin, nameForm, cvn, &relatedWholes);
        if (!c.loaded)
            continue;
        wants.Hold(0, c.numberWidth);
        // The name and the birth date right-aligned after it share their
        // two columns, as the rows fit the name.
        const int birthRoom = c.birth.IsEmpty() ? 800 : c.birthWidth + (c.hasYear ? 120 : 470);
        if (!c.birth.IsEmpty())
            wants.Hold(kPerBorn, birthRoom);
        wants.HoldWithNext(kPerName, c.nameWhole + birthRoom);
        wants.Hold(kPerDied, c.deathWidth + kPersonGap);
        if (c.relLabel) {
            CString family;
            family.Format(L"%ld", (long)c.relFamily);
            wants.Hold(kPerFamily, TextWidthIn(pDC, row, family) + kPersonGap);
            // The relation's letter keeps 0.06 inch from the name after it.
            wants.Hold(kPerLabel, TextWidthIn(pDC, row, Str(c.relLabel)) + 60);
            wants.Hold(kPerRelated, c.relatedWhole);
        }
    }
    return true;
}

bool CListReport::ReuseListColumns(CDC* pDC, ListPageGeometry& g) const
{
    if (!m_listColumnsDC || m_listColumnsDC != AttribDC(pDC))
        return false;
    g.cols = m_listColumns;
    return true;
}

void CListReport::KeepListColumns(CDC* pDC, const ListPageGeometry& g)
{
    m_listColumns = g.cols;
    m_listColumnsDC = AttribDC(pDC);
}

std::vector<ListHeading> CListReport::PersonHeadings(const ListPageGeometry& g, UINT relatedId) const
{
    std::vector<ListHeading> headings = {NumberColumnHeading(g)};
    for (const ListHeading& h : LifeDateHeadingList(kPerName))
        headings.push_back(h);
    headings.push_back(ListHeading{kPerFamily, L'r', CString(), Str(IDS_RECNUM_MRIN)});
    headings.push_back(ListHeading{kPerLabel, L'l'});
    // keeps (4): the last column ends at the page's right edge.
    headings.push_back(ListHeading{kPerRelated, L'l', CString(), Str(relatedId ? relatedId : IDS_LSTR_RELATED)});
    return headings;
}

void CListReport::PersonRow(CDC* pDC, const ListPageGeometry& g, const ListPersonCells& cells, int y, int nameForm)
{
    NumberCell(pDC, g, cells, y);
    if (!cells.loaded)
        return;
    const CListColumnPlan& cols = g.cols;
    const int X1 = cols.Left(kPerName), Rb = cols.Right(kPerBorn), Rc = cols.Right(kPerDied);
    const CString& birth = cells.birth;
    const int dateWidth = birth.IsEmpty() ? 0 : cells.birthWidth;
    const int width = birth.IsEmpty() ? Rb - X1 - 800
                      : cells.hasYear ? Rb - X1 - dateWidth - 120
                                      : Rb - X1 - dateWidth - 470;
    // A text its column holds whole is drawn as planned; only a text the
    // column cuts is measured again, fitted to the room it has.
    CString name = cells.name;
    if (width < cells.nameWhole) {
        CIndividual person;
        if (LoadListIndividual(cells.rin, person))
            name = fitrule::FitName(pDC, person, 0, width, nameForm != 1);
    }
    Cell(pDC, 1, X1, y, name);
    DateCell(pDC, 2, Rb, Rb - cols.Left(kPerBorn) - 120, y, birth);
    // The death date keeps its gap from the birth date on its left.
    DateCell(pDC, 3, Rc, cols.Width(kPerDied) - kPersonGap, y, cells.death);
    if (cells.relLabel) {
        CString family;
        family.Format(L"%ld", (long)cells.relFamily);
        RightCell(pDC, 4, cols.Right(kPerFamily), y, family);
        Cell(pDC, 5, cols.Left(kPerLabel), y, Str(cells.relLabel));
        const int room = cols.Width(kPerRelated);
        Cell(pDC, 6, cols.Left(kPerRelated), y,
             room >= cells.relatedWhole ? cells.related : DisplayName(pDC, cells.relPerson, room));
    }
}

// ---- Rows ---------------------------------------------------------------------------------

void CListReport::RecordRows(CDC* pDC, const ListPageGeometry& g, ListPageRange range,
                             const std::function<void(int32_t number, int y)>& row)
{
    for (int32_t k = range.first, r = 0; k < range.end && r < g.N; ++k, ++r) {
        const int32_t number = ReadListRinRecord(Collected(), k);
        if (number <= 0)
            break;
        const int y = g.Y0 - r * g.line;
        ShadeRow(pDC, g, r, y);
        row(number, y);
        EndRow(pDC);
    }
}

void CListReport::PersonRows(CDC* pDC, const ListPageGeometry& g, ListPageRange range,
                             const std::function<void(const CIndividual& person, int y)>& row)
{
    RecordRows(pDC, g, range, [&](int32_t rin, int y) {
        CIndividual person;
        if (LoadListIndividual(rin, person))
            row(person, y);
        else
            NumberCell(pDC, g, rin, nullptr, y);
    });
}

// ---- The run's range ----------------------------------------------------------------------

std::wstring CListReport::LastName() const
{
    std::wstring name = Run().toName;
    if (Run().toNameIsPrefix && !name.empty())
        name += L'\xFFFF';
    return name;
}

bool CListReport::RangeReversed(int32_t first, int32_t last)
{
    if (first <= 0 || last <= 0 || first <= last)
        return false;
    HostMessage(IDS_LST_RANGE_REVERSED, MB_OK | MB_ICONEXCLAMATION);
    return true;
}
