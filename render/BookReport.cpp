// render/BookReport.cpp
// See BookReport.h: the book setup, page set-up and frame, the output
// operations with their RTF line assembly, index entries and pictures.
// The page sections are in BookSections.cpp. Keeps (3), (4), (5).
#include "render/BookReport.h"

#include "collect/EntryText.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/ModelUtilities.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/books.h"
#include "media/MediaItems.h"
#include "render/TextFitRule.h"
#include "reports/framework/ReportRun.h"
#include "reports/framework/StyleWrap.h"
#include "reports/rtf/RTFImage.h"
#include "reports/rtf/RTFParagraphs.h"
#include "render/ReportFonts.h"
#include "reports/rtf/RTFSections.h"
#include "text/NumberWords.h"
#include "text/ScriptText.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>
#include <cstdlib>

using texthelp::Str;

namespace {

// Does the work that is the same for all kinds of book: it reads the settings, has the kind's
// collector lay out the pages, and sets up each page's frame before the section named by its page
// entry draws the body. The output operations draw on the device or, in RTF mode, gather lead
// items, texts and tab stops until AddRtfHangingIndent writes them as one paragraph. BeginPage
// must come before a section, since it loads the page entries and measures that drawing and Stops
// rely on; EndPage clears the entries again.
HFONT MakeFont(int height, int weight, bool underline, BYTE family, const wchar_t* face)
{
    // The minus sign asks for the character height without internal leading. In the MM_HIENGLISH
    // units that CollectData uses, 150 is 0.15 inch, or 10.8 points.
    return ::CreateFontW(-height, 0, 0, 0, weight, 0, underline ? 1 : 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, (BYTE)(DEFAULT_PITCH | family), face);
}

} // namespace

CBookReport::CBookReport(const Kind& kind) : m_kind(kind) {}

CString CBookReport::GetTitle() { return Str(m_kind.titleId); }

void CBookReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hDC || !pInfo)
        return;
    if (BeginPage(pDC, pInfo, m_kind.reserve, m_kind.reserveNotes, m_kind.footerTitleId)) {
        switch (PagePart(*m_entry)) {
        case 0: RenderEntries(pDC, *m_entry); break;
        case 1: RenderNotesSection(pDC, *m_entry); break;
        case 2: RenderIndexPage(pDC, *m_entry, FirstIndexPage(*m_entry)); break;
        case 3: RenderSourcesPage(pDC, *m_entry); break;
        default: break;
        }
    }
    // Runs even when BeginPage returned false, because the footer font is already selected by then
    // and the old font must go back.
    EndPage(pDC);
}

CBookReport::~CBookReport() = default;

void CBookReport::LoadMargins()
{
    // The order is left, top, right, bottom, the same in which BeginPage hands m_margins to
    // GetPrintableArea.
    LoadPageMargins(m_margins, CReport::Settings(), {&ReportSettingsSnapshot::BkRptPageLM, &ReportSettingsSnapshot::BkRptPageTM,
                                                     &ReportSettingsSnapshot::BkRptPageRM, &ReportSettingsSnapshot::BkRptPageBM});
}

void CBookReport::ReadSettings()
{
    Settings& s = m_set;
    s.sourceNotes = CReport::Settings().BkRptSourceNotes;
    s.otherNotes = CReport::Settings().BkRptOtherNotes;
    s.embedNotes = CReport::Settings().BkRptEmbedNotes;
    s.endChapter = CReport::Settings().BkRptEndChap;
    s.index = CReport::Settings().BkRptIndex;
    s.newPage = CReport::Settings().BkRptNewPg;
    s.orv = CReport::Settings().BkRptORV;
    s.generations = CReport::Settings().BkRptGens;
    s.repeat = CReport::Settings().BkRptRepeat;
    s.photoOpt = CReport::Settings().BkRptPhotoOpt;
    s.photoPlace = CReport::Settings().BkRptPhotoPlace;
    s.photoReserve = CReport::Settings().BkRptPhotoRsrv;
    s.photoX = CReport::Settings().BkRptPhotoX;
    s.photoY = CReport::Settings().BkRptPhotoY;
    s.otherEvents = CReport::Settings().BkRptOtherEvents;
    s.parInd = CReport::Settings().BkRptParInd;
    s.relInd = CReport::Settings().BkRptRelInd;
    s.actText = CReport::Settings().BkRptActText;
    s.comments = CReport::Settings().BkRptComments;
    s.titleOnly = CReport::Settings().BkRptTitleOnly;
    s.confidential = CReport::Settings().BkRptConfident;
    s.notes = ReadBookNotesFilter(CReport::Settings());
    // Must be set before NumberOption is called below, since that reads m_bSuppressRin.
    m_bSuppressRin = CReport::Settings().BkRptSuppressRIN;
    s.suppressRin = m_bSuppressRin;
    s.numberOption = NumberOption();
    s.capSurname = CReport::Settings().Options.m_nCapSurname;
}

int CBookReport::NumberOption() const
{
    // With 0 no number is added to names: IndexEntryText skips it, and the footer title and the
    // cross references pass the 0 on to FitName.
    return m_bSuppressRin ? 0 : CReport::Settings().Options.m_nAppendVal;
}

int CBookReport::CollectData(CPrintInfo*, int width, int height, CDC* pPrinterDC, int)
{
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    ReadSettings();
    m_rootRin = Run().startRIN;
    const HDC dc = pPrinterDC->m_hDC;
    // The font is measured in thousandths of an inch, with y growing upwards; the scoped object
    // puts the old mapping mode back.
    const scoped::MapMode hiEnglish(dc, MM_HIENGLISH);
    const std::wstring face = BookReportFace();
    {
        const scoped::Font body(MakeFont(150, FW_NORMAL, false, FF_ROMAN, face.c_str()));
        const scoped::Select selected(dc, body.Get());
        TEXTMETRICW tm{};
        // A line is counted as two half-lines: a font height of 170 gives 85. If the metrics fail
        // or the height is below 2, m_nHalfLine keeps its value, so the divisions below never get
        // a 0 from here.
        if (::GetTextMetricsW(dc, &tm) && tm.tmHeight / 2 > 0)
            m_nHalfLine = tm.tmHeight / 2;
    }
    // The 180 held back keep the text above the footer rule, which BeginPage draws 150 above the
    // bottom. A height of 10000 with half-lines of 85 gives 9820 / 85, so 115 half-lines. This
    // count must be the one the pages draw with, and BeginPage starts m_nLinesLeft from it.
    m_nPageLines = std::max(1, (height - 180) / m_nHalfLine);
    // Index columns: as the index pages compute them.
    const bool notesColumn = m_set.otherNotes && !m_set.embedNotes;
    // The first column needs the minimum and each further one a step. A width of 6500 without a
    // notes column gives (6500 - 2900) / 3150 + 1 = 2 columns; with it, (6500 - 3150) / 3400 + 1 =
    // 1.
    const int minimum = notesColumn ? 3150 : 2900, step = notesColumn ? 3400 : 3150;
    BookOptions o = m_set;
    o.mode = 0;
    o.rin = m_rootRin;
    o.dc = dc;
    o.textWidth = width;
    o.halfLinesPerPage = m_nPageLines;
    o.notesFont = nullptr;   // the collector's notes set: the same font the pages draw with
    o.halfLineHeight = m_nHalfLine;
    // The collector gets its own constant copy of the settings, so later changes to the report's
    // settings do not reach it.
    o.settings = std::make_shared<const ReportSettingsSnapshot>(CReport::Settings());
    o.indexColumns = std::max(1, (width - minimum) / step + 1);
    o.host = CollectHost();
    const int pages = m_kind.collect(Collected(), o);
    // A collector that returns no pages, or a negative result, has its collection freed at once,
    // and the caller gets 0.
    if (pages <= 0)
        m_kind.freeCollection(Collected());
    return std::max(0, pages);
}

void CBookReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    ReadSettings();
    const std::wstring face = BookReportFace();
    m_fontTitle.Reset(MakeFont(220, FW_BOLD, false, FF_SWISS, face.c_str()));
    m_fontHeading.Reset(MakeFont(190, FW_BOLD, false, FF_SWISS, face.c_str()));
    // Same face, size and family as the font CollectData measured. If they differ, the lines drawn
    // no longer fit the half-lines counted.
    m_fontBody.Reset(MakeFont(150, FW_NORMAL, false, FF_ROMAN, face.c_str()));
    m_fontFooter.Reset(MakeFont(100, FW_NORMAL, false, FF_ROMAN, face.c_str()));
    m_sets = std::make_unique<CBookFontSets>(face.c_str(),
                                             BookNotesFontDescription(CReport::Settings().Options).c_str());
    m_pen.Reset(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));
    LoadTextStyles();
    m_xLeft = m_xText = m_yTop = 0;
    // Negative because y falls towards the bottom of the page.
    m_nLineStep = -m_nHalfLine;
    // The photo column is the photo's width and 50 more, which keeps the text off the picture.
    m_cxPhoto = m_set.photoX + 50;
    // As the collectors round it (collect/BookCollect.cpp).
    m_nPhotoLines = (m_set.photoY + (m_nHalfLine + 1) / 2) / std::max(1, m_nHalfLine);
    m_bPhotos = m_set.photoOpt;
    m_nPhotoPlace = m_set.photoPlace;
}

void CBookReport::FinishOutput(CDC* pDC, CPrintInfo* pInfo)
{
    m_kind.freeCollection(Collected());
    // Must come before the file is written, or a paragraph still under assembly would be missing
    // from it.
    AddRtfHangingIndent(pDC);   // the last paragraph
    WriteRtfFileAndOpen(pDC, pInfo);
}

EntryTextOptions CBookReport::TextOptions(int generation, EntryFootnotes& footnotes) const
{
    // The options get the address of footnotes before its contents are replaced below. That works
    // because the assignment keeps the same object, which the caller must keep alive as long as it
    // uses the options.
    EntryTextOptions t = BookEntryTextOptions(m_set, generation, 0, m_set.confidential, &footnotes);
    // The numbering state is the book's: every citation was numbered while
    // collecting, so each text gets the numbers it got then.
    footnotes = EntryFootnotes();
    footnotes.collection = &Collected();
    if (m_entry && m_entry->footnotes)
        footnotes.citations = *m_entry->footnotes;
    if (m_entry && m_entry->repeatFlags)
        footnotes.repeatFlags = *m_entry->repeatFlags;
    // Chapter numbering needs both the setting and marks on the page entry; without either, the
    // scope starts are null and the chapter is 0.
    const bool chapters = m_set.endChapter && m_entry && m_entry->chapterMarks;
    footnotes.scopeStarts = chapters ? m_entry->chapterMarks.get() : nullptr;
    footnotes.chapter = chapters ? generation : 0;
    FootnoteScope& scope = CitationScope(Collected());
    // Copied again only when there is no list or its length differs from this page's citations, so
    // further texts of the page go on with the list already there.
    if (!scope.numbered || scope.numbered->size() != footnotes.citations.size())
        scope.numbered.reset(new std::vector<int32_t>(footnotes.citations));
    return t;
}

// ---- Page set-up ------------------------------------------------------------------------

bool CBookReport::BeginPage(CDC* pDC, CPrintInfo* pInfo, int reserve, int reserveNotes, UINT footerTitle)
{
    m_info = pInfo;
    const HDC dc = pDC->m_hDC;
    m_pageFont = ::SelectObject(dc, m_fontFooter.Get());
    const int page = (int)pInfo->m_nCurPage;
    m_entry = GetBookPageEntry(Collected(), page);
    m_nextEntry = GetBookPageEntry(Collected(), page + 1);
    // A page number without an entry prints the no-data text and closes the RTF line; the false
    // keeps RenderPage from using the null m_entry.
    if (!m_entry) {
        OutputText(pDC, 0, 0, Str(IDS_CHART_NO_DATA) + L":  " + Str(IDS_CHART_NO_DATA_PAGE));
        AddRtfHangingIndent(pDC);
        return false;
    }
    PrintableAreaRecord area{};
    // In print preview the output device is the screen and the attribute device the printer, so
    // the printable area is asked of the printer.
    const HDC attrib = pDC->m_hAttribDC ? pDC->m_hAttribDC : dc;
    GetPrintableArea(attrib, m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 0);
    SetRtfPageFromPrinter(pDC);
    m_xLeft = area.x;
    // The 400 units left of the text hold the entry numbers.
    m_xText = m_xLeft + 400;
    m_xRight = m_xLeft + area.width;
    m_yTop = -area.y;
    m_cyPage = area.height;
    m_nLine = 0;
    m_nLineStep = -m_nHalfLine;
    m_nLinesLeft = m_nPageLines;
    if (m_set.index)
        IndexGeometry(area.width, reserve, reserveNotes);

    // The frame: rule, date, page number, title.
    const int h = area.height;
    // With a top margin of 500 and a height of 10000, m_yTop is -500, so the rule lies at -10350
    // and the footer texts at -10400.
    MoveToDCOnly(pDC, m_xLeft, m_yTop - h + 150);
    LineToDCOnly(pDC, m_xRight, m_yTop - h + 150);
    CString today;
    FormatToday(today);
    OutputFooterLeft(pDC, m_xLeft, m_yTop - h + 100, today);
    const CString number = reportfonts::Inserts(IDS_CHART_PAGE, page);
    OutputPageNumber(pDC, m_xRight - GetStringExtent(pDC, number).cx, m_yTop - h + 100, number);
    // The title is first measured with an empty name to see what the name may take: a width of
    // 7000 and an empty title of 1800 leave 7000 - 1800 - 1000 = 4200. If the start person cannot
    // be read, the name stays empty.
    const CString empty = InsertText(footerTitle, L"");
    CString name;
    CIndividual root;
    if (K5_GetRecord(m_rootRin, kKindIndividual, &root, 0, kNavExact) == 1) {
        CDcTextWidth measure(attrib);
        const int room = std::max(0, m_xRight - m_xLeft - (int)GetStringExtent(pDC, empty).cx - 1000);
        name = fitrule::FitName(pDC, root, NumberOption(), room);
    }
    const CString title = InsertText(footerTitle, name.GetString());
    OutputTabText(pDC, (m_xLeft + m_xRight - GetStringExtent(pDC, title).cx) / 2, m_yTop - h + 100, title);
    // Comes after the date, the page number and the title, because in RTF mode those calls only
    // fill the slots that this one puts into the footer.
    OutputRtfHeaderFooter(pDC, pInfo);
    ::SelectObject(dc, m_fontTitle.Get());
    return true;
}

void CBookReport::EndPage(CDC* pDC)
{
    // The RTF line under assembly stays open: a paragraph the page's end
    // interrupts is finished on the next page (keeps (6)).
    LoadTextStyles();
    if (m_pageFont)
        ::SelectObject(pDC->m_hDC, m_pageFont);
    m_pageFont = nullptr;
    m_entry = m_nextEntry = nullptr;
}

bool CBookReport::Stops(int part, int record, int item, int offset, int sub) const
{
    // True when the next page begins exactly at this place. Stops(0, 12, 2, 0) holds if that page
    // starts at item 2 of entry 12 with no lines done. A negative sub leaves pageInRecord out of
    // the test, and on the last page there is no next entry, so the answer is false.
    return m_nextEntry && m_nextEntry->part == part && m_nextEntry->record == record &&
           m_nextEntry->startItem == item && m_nextEntry->linesDone == offset &&
           (sub < 0 || m_nextEntry->pageInRecord == sub);
}

void CBookReport::Gap(CDC* pDC)
{
    // The open paragraph is closed first, so the empty RTF paragraph that stands for the gap comes
    // after it. On paper both RTF calls return at once and only the advance counts.
    AddRtfHangingIndent(pDC);
    Advance(1);
    AddRtfParagraph(pDC);
}

// ---- Output operations ------------------------------------------------------------------

int CBookReport::OutputText(CDC* pDC, int x, int y, const CString& raw)
{
    if (!pDC || !pDC->m_hDC)
        return 0;
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode())
        return DrawTextAligned(pDC, x, y, text);
    if (text.IsEmpty())
        return 0;
    RtfFont f = GetRtfFontOfDC(pDC);
    int superscript = 0;
    const HGDIOBJ selected = ::GetCurrentObject(pDC->m_hDC, OBJ_FONT);
    if (m_styleFonts.small && selected == m_styleFonts.small && m_styleFonts.plain) {
        // Footnote marks: the plain font's values, raised.
        const scoped::Select plain(pDC->m_hDC, m_styleFonts.plain);
        // Read again with the plain font selected, because the font values come from the device;
        // the scoped object then puts the small font back.
        f = GetRtfFontOfDC(pDC);
        superscript = 1;
    }
    const int rx = PointToPage(pDC, POINT{x, 0}, true).x - m_rtfMargins.left;
    CString run = text;
    // The first text of a line without lead items sets the indent. Texts that follow it change
    // neither the indent nor the tabs and are only appended.
    if (m_rtfLeadItems.empty() && m_rtfLineTexts.empty()) {
        m_nRtfIndent = rx;
        m_nRtfFirstIndent = 0;
    } else if (!m_rtfLeadItems.empty() && m_rtfLineTexts.empty()) {
        const int old = m_nRtfIndent;
        m_nRtfIndent = rx;
        // The body starts at rx and the first line hangs back to the lead item. A left lead at 200
        // with text at 700 gives 200 - 700 = -500, so the first line starts at 200. A
        // right-aligned lead has already set a first indent, normally not 0, and then -rx takes
        // the first line back to the margin.
        m_nRtfFirstIndent = m_nRtfFirstIndent == 0 ? old - rx : -rx;
        run = L"\t" + run;
        if (rx > 0) {
            wchar_t stop[32];
            swprintf(stop, 32, L"%d|%c ", rx, L'l');
            m_strRtfTabs += stop;
        }
    }
    // Kept: bold, italic, underline and the raise of the run.
    m_rtfLineTexts.push_back(
        std::make_unique<CRTFText>(run, f.index, f.size, f.bold, f.italic, f.underline, 1, superscript));
    return 0;
}

void CBookReport::OutputTabbedLine(CDC* pDC, wchar_t align, int x, int y, const CString& raw)
{
    if (!pDC || !pDC->m_hDC)
        return;
    CString text = StripRtfEscape(raw);
    if (!IsRtfMode()) {
        OutputText(pDC, x, y, text);   // drawn where it starts
        return;
    }
    const int w = GetStringExtent(pDC, text).cx;
    const int rx = PointToPage(pDC, POINT{x, 0}, true).x - m_rtfMargins.left;
    int tab = rx;
    if (align == L'r') {
        // A right tab stands where the text ends. The width was measured with the trailing blanks,
        // so trimming them keeps the number's distance from the text after it.
        tab = PointToPage(pDC, POINT{x + w, 0}, true).x - m_rtfMargins.left;
        text.TrimRight();
    }
    if (tab > 0) {
        wchar_t stop[32];
        swprintf(stop, 32, L"%d|%c ", tab, align);
        m_strRtfTabs += stop;
    }
    // A first left-aligned item needs no tab character, since the paragraph's indent already
    // places it; each later item and a right-aligned one must jump to its stop.
    if (!m_rtfLeadItems.empty() || align == L'r')
        text = L"\t" + text;
    if (m_rtfLeadItems.empty()) {
        m_nRtfIndent = rx;
        m_nRtfFirstIndent = align == L'r' ? -rx : 0;
    }
    const RtfFont f = GetRtfFontOfDC(pDC);
    m_rtfLeadItems.push_back(std::make_unique<CRTFText>(text, f.index, f.size, f.bold, f.italic, 0, 0, 0));
}

void CBookReport::AddRtfHangingIndent(CDC*)
{
    if (!IsRtfMode())
        return;
    // Nothing is under assembly, so no empty paragraph is written, but leftover tab stops must not
    // reach the next one.
    if (m_rtfLeadItems.empty() && m_rtfLineTexts.empty()) {
        m_strRtfTabs.clear();
        return;
    }
    CRTFDocument* out = GetOutputDocument();
    // The tab stops go out before the paragraph that uses them.
    out->AddChild(new CRTFTabSet(m_strRtfTabs.c_str()));
    auto* para = new CRTFCustBullet(m_nRtfIndent, m_nRtfFirstIndent);
    // The released pointers pass to the paragraph, which leaves nulls in the vectors until they
    // are cleared below.
    for (auto& t : m_rtfLeadItems)
        para->AddChild(t.release());
    for (auto& t : m_rtfLineTexts)
        para->AddChild(t.release());
    out->AddChild(para);
    m_rtfLeadItems.clear();   // keeps (3)
    m_rtfLineTexts.clear();
    m_strRtfTabs.clear();
}

void CBookReport::AddRtfText(CDC* pDC, int x, int y, const CString& raw)
{
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode()) {
        TextOutDCOnly(pDC, x, y, text);
        return;
    }
    // This text becomes a paragraph of its own, so the open one must be written first to keep the
    // order. The x and y count only on the device.
    AddRtfHangingIndent(pDC);
    const RtfFont f = GetRtfFontOfDC(pDC);
    GetOutputDocument()->AddChild(new CRTFText(text + L"\r", f.index, f.size, f.bold, f.italic, 0, 2, 0));
}

void CBookReport::AddRtfParagraph(CDC* pDC)
{
    if (!IsRtfMode())
        return;
    AddRtfHangingIndent(pDC);
    const RtfFont f = GetRtfFontOfDC(pDC);
    GetOutputDocument()->AddChild(new CRTFText(L"\r", f.index, f.size, 0, 0, 0, 0, 0));
}

void CBookReport::AddRtfBookPageBreak()
{
    if (!IsRtfMode())
        return;
    // Written before the break, or the open line would end up on the page after it.
    AddRtfHangingIndent(nullptr);
    GetOutputDocument()->AddChild(new CRTFCode(L"\\par \\page \\par "));
}

void CBookReport::OutputFooterPart(CDC* pDC, int x, int y, const CString& raw, const wchar_t* prefix,
                                   std::unique_ptr<CRTFText>& slot)
{
    const CString text = StripRtfEscape(raw);
    if (!IsRtfMode()) {
        DrawTextAligned(pDC, x, y, text);
        return;
    }
    const RtfFont f = GetRtfFontOfDC(pDC);
    // In RTF mode nothing is output yet: the part waits in its slot for OutputRtfHeaderFooter. The
    // prefix is the tab that takes the title to the centre stop.
    slot = std::make_unique<CRTFText>(prefix + text, f.index, f.size, f.bold, f.italic, f.underline, 0, 0);
}

void CBookReport::OutputFooterLeft(CDC* pDC, int x, int y, const CString& text)
{
    OutputFooterPart(pDC, x, y, text, L"", m_pFooterText);
}

void CBookReport::OutputTabText(CDC* pDC, int x, int y, const CString& text)
{
    OutputFooterPart(pDC, x, y, text, L"\t", m_pRtfFooterCentre);
}

void CBookReport::OutputRtfHeaderFooter(CDC* pDC, CPrintInfo* pInfo)
{
    if (!IsRtfMode())
        return;
    if (!pInfo || pInfo->m_nCurPage >= 2) {
        // keeps (4): the footer of page 1 repeats on every page.
        m_pFooterText.reset();
        m_pRtfFooterCentre.reset();
        m_pPageNumberText.reset();
        return;
    }
    CRTFDocument* out = GetOutputDocument();
    const int width = out->m_nPaperWidth - out->m_nMarginLeft - out->m_nMarginRight;
    wchar_t tabs[64];
    // The stops count from the left margin. Paper 12240 wide with margins of 1440 gives a centre
    // stop at 6120 - 1440 = 4680 and a right one at 9360.
    swprintf(tabs, 64, L"%d|c %d|r", out->m_nPaperWidth / 2 - out->m_nMarginLeft, width);
    auto* footer = new CRTFFooter;
    footer->AddChild(new CRTFTabSet(tabs));
    footer->AddChild(new CRTFCode(L"\\brdrt\\brdrs\\brdrw15\\brsp150 "));
    // Left, centre, right: the order must match the two tab stops. Releasing the slots leaves them
    // null for the next page to fill.
    footer->AddChild(m_pFooterText.release());
    footer->AddChild(m_pRtfFooterCentre.release());
    footer->AddChild(m_pPageNumberText.release());
    out->AddChild(footer);
}

void CBookReport::DrawReferenceLine(CDC* pDC, int x, const wchar_t* number, int numberWidth, int32_t rin,
                                    const CString& tail)
{
    CString name;
    CIndividual person;
    if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) == 1) {
        CDcTextWidth measure(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC);
        // The name gets what the number and the tail leave of the line, so it is the name that
        // gives way and not the page reference. If the person cannot be read, the line is drawn
        // without a name.
        const int room = std::max(0, m_xRight - m_xLeft - numberWidth - (int)GetStringExtent(pDC, tail).cx);
        name = fitrule::FitName(pDC, person, NumberOption(), room);
    }
    const CString line = CString(number) + L"<B>" + name + L"</B>" + tail;
    int index = 0;
    const int y = LineY();
    // Each call returns the index at which to go on in the line; 0 or less ends the loop.
    do {
        index = OutputStyledText(pDC, x, y, line, index, m_styleFonts);
    } while (index > 0);
    LoadTextStyles();
    AddRtfHangingIndent(pDC);
    // With the half-line of the Gap that follows in RenderEntry this makes the three the collector
    // gave a cross reference.
    Advance(2);
}

CString CBookReport::IndexEntryText(CDC* pDC, int32_t rin)
{
    CIndividual person;
    // The empty result for a bad number or an unreadable person makes AddRtfIndexEntry write
    // nothing.
    if (rin < 1 || K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) != 1)
        return CString();
    CString text = fitrule::WholeName(person, 0, true);
    // The book's own number option: none with SuppressRIN, else the
    // preference's number text (record number, reference or CVN).
    const int option = NumberOption();
    if (option)
        text += person.GetNumberText(option);
    return text;
}

void CBookReport::AddRtfIndexEntry(CDC* pDC, int32_t rin)
{
    if (!IsRtfMode() || rin < 1)
        return;
    const CString text = IndexEntryText(pDC, rin);
    if (text.IsEmpty())
        return;
    // The index mark goes straight into the document, so the open paragraph must be written first
    // or the mark would stand before it.
    AddRtfHangingIndent(pDC);
    GetOutputDocument()->AddChild(new CRTFIndexEntry(new CRTFText(text, 0, 20, 0, 0, 0, 0, 0)));
}

void CBookReport::AddRtfSpouseIndexEntry(CDC* pDC, int32_t rin, int32_t mrin)
{
    if (!IsRtfMode() || rin < 1 || mrin < 1)
        return;
    CIndividual person;
    CMarriage marriage;
    if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) != 1 ||
        K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact) != 1)
        return;
    // The spouse is the other side of the marriage: the wife when the person's letter is M,
    // otherwise the husband.
    AddRtfIndexEntry(pDC, person.GetSexLetter() == 'M' ? marriage.m_nWife : marriage.m_nHusband);
}

int CBookReport::OutputPicture(int32_t owner, RecordKind kind, CDC* pDC, const RECT& rect, int screen, int alignment,
                               CMediaItem* list)
{
    const int result = CReport::OutputPicture(owner, kind, pDC, rect, screen, alignment, list);
    if (!IsRtfMode())
        return result;
    // The picture goes into the text flow before the paragraph it stands
    // beside; the paragraph under assembly (the entry's number) stays open
    // and keeps its text.
    for (CRTFObject* o = m_pagePictures.GetFirstChild(); o; o = m_pagePictures.GetNextChild()) {
        if (auto* image = dynamic_cast<CRTFImage*>(o)) {
            image->m_x = image->m_y = -1;
        }
        GetOutputDocument()->AddChild(o);
    }
    // Emptied once the pictures have been handed over, so the next call does not add them again.
    m_pagePictures.RemoveAllChildren();
    return result;
}

// ---- Style sets ---------------------------------------------------------------------------

void CBookReport::LoadTextStyles()
{
    if (!m_sets)
        return;
    // This copies the whole set and resets the style, so code that resumes a text in a stored
    // style must set currentStyle after this call.
    m_styleFonts = m_sets->text;
    m_styleFonts.currentStyle = 0;
}

void CBookReport::LoadNotesStyles()
{
    if (!m_sets)
        return;
    // The notes set stays in force until LoadTextStyles runs; the notes section calls it at its
    // end and EndPage does for every page.
    m_styleFonts = m_sets->notes;
    m_styleFonts.currentStyle = 0;
}

void CBookReport::SelectCurrentStyle(CDC* pDC)
{
    // A style without a font of its own falls back to the plain one.
    HFONT f = StyleFont(m_styleFonts, m_styleFonts.currentStyle);
    ::SelectObject(pDC->m_hDC, f ? f : m_styleFonts.plain);
}
