// render/FamilyGroupReport.cpp
// The family group record's report protocol, geometry, page assembly and
// blank form (see FamilyGroupReport.h; keeps its invariants (1), (2), (4)).
#include "render/FamilyGroupReport.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "collect/CollectProtocol.h"
#include "db/model/Marriage.h"
#include "db/model/ModelUtilities.h"
#include "db/model/RecordKinds.h"
#include "dates/DateServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/fgr.h"
#include "reports/framework/ReportRun.h"
#include "text/TextHelpers.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>

namespace {

using texthelp::Str;

// Height of the font selected in the attribute context, in the units of its current map mode.
// Callers must select the font and set the mode first.
int TextHeight(CDC* pDC)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return std::abs(tm.tmHeight);
}

} // namespace

// ---- Parameters ---------------------------------------------------------------------------

FamilyGroupReportParams FamilyGroupParamsFromSettings(const ReportSettingsSnapshot& settings, int32_t mrin, int32_t rin)
{
    // asChild is not set here and keeps its default. FamilyGroupParamsOfRun is the variant that
    // takes it from the run.
    FamilyGroupReportParams p;
    p.recordType = settings.FgrRptType;
    p.generations = settings.FgrRptTotGens;
    p.mrin = mrin;
    p.rin = rin;
    p.notesChoice = settings.FgrRptSourceNotes;
    p.otherMarriageRows = settings.FgrRptOtherMarr;
    // The number list is taken over just when the list option is on, so leftover list text has no
    // effect on an ordinary run.
    if (settings.FgrRptListOpt)
        p.numberList = settings.FgrRptListText;
    return p;
}

// Builds the same parameters from a run instead of the stored settings, and brings doubtful values
// into range: a mode of 5 becomes 0, and a limit of 0 becomes one generation.
FamilyGroupReportParams FamilyGroupParamsOfRun(const ReportRunParams& g)
{
    FamilyGroupReportParams p;
    p.recordType = g.mode >= 0 && g.mode <= 2 ? g.mode : 0;
    p.generations = std::max(1, (int)g.limit);
    p.mrin = g.marriage;
    p.rin = g.startRIN;
    p.asChild = g.familyGroup.asChild;
    p.notesChoice = g.familyGroup.sourceNotes;
    p.otherMarriageRows = g.familyGroup.otherMarriages;
    p.numberList = g.familyGroup.recordList;   // read only when the run's ListOpt is set
    return p;
}

// The report is created with new, so ownership passes to the caller with the pointer.
CReport* CreateFamilyGroupReport(const FamilyGroupReportParams& params)
{
    return new CFamilyGroupReport(params);
}

FgrRowMetrics FgrMetricsOfLayout(int layout)
{
    static const FgrRowMetrics kMetrics[3] = {{240, 210, 20, 85}, {200, 165, 11, 44}, {185, 138, 10, 40}};
    // A stored value outside 0-2 reads as the standard layout.
    return kMetrics[layout >= 0 && layout <= 2 ? layout : 0];
}

CFamilyGroupReport::CFamilyGroupReport(const FamilyGroupReportParams& params)
    : CCollectedReport(IDS_FAMILY_GROUP_RECORD, {&ReportSettingsSnapshot::FgrRptPageLM, &ReportSettingsSnapshot::FgrRptPageTM,
                                                 &ReportSettingsSnapshot::FgrRptPageRM, &ReportSettingsSnapshot::FgrRptPageBM}),
      m_params(params)
{
    LoadMargins();
    m_bRtfFlow = true;   // rows of facts: flow as paragraphs in the RTF file
    m_relInd = Settings().FgrRptRelInd;
    m_parInd = Settings().FgrRptParInd;
    // Sources are drawn when both this stored bit and bit 1 of m_params.notesChoice are set. The
    // latter may come from a run, so the two can differ.
    m_sourceNotes = Settings().FgrRptSourceNotes & 1;
    m_notePar = Settings().FgrRptNotePar;
    const int stored = Settings().FgrRptLayout;
    // Brought into range here as well as in FgrMetricsOfLayout, because m_layout itself is
    // compared with 2 when a pen is chosen.
    m_layout = stored >= 0 && stored <= 2 ? stored : 0;
    m_rows = FgrMetricsOfLayout(m_layout);
    m_line = m_rows.line;
    // An unknown type becomes 0, so that later code need only tell type 2, the blank form, from
    // the collected types.
    if (m_params.recordType < 0 || m_params.recordType > 2)
        m_params.recordType = 0;
}

CFamilyGroupReport::~CFamilyGroupReport() = default;

// The blank form (type 2) returns from CollectData before the collector runs, so it has no
// collection to release.
void CFamilyGroupReport::FreeData()
{
    if (m_params.recordType != 2)
        FreeFamilyGroupCollection(Collected());
}

// ---- Collection ---------------------------------------------------------------------------

int CFamilyGroupReport::CollectData(CPrintInfo*, int width, int height, CDC* pPrinterDC, int)
{
    // The blank form has three fixed pages: the couple with some children, more children, then
    // notes and sources. It needs no measuring, so it is answered before the printer context is
    // looked at.
    if (m_params.recordType == 2)
        return 3;
    // Line counts and wrapping depend on measured text. Without a printer context nothing can be
    // collected, and the report has no pages.
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    const HDC dc = pPrinterDC->m_hDC;
    const COptions& opt = Settings().Options;
    const ReportFontSpec notes = ParseReportFont(opt.m_fonts[kFontNotesRpt]);
    const ReportFontSpec data = ParseReportFont(opt.m_fonts[kFontFgrData]);
    const ReportFontSpec title = ParseReportFont(opt.m_fonts[kFontFgrTitle]);
    const scoped::Font bold(MakeReportFont(122, 800, false, FF_SWISS, ReportFace(Settings().Options)));
    const scoped::Font notesFont(MakeReportFont(PointsToHeight(notes.points), notes.weight, notes.italic != 0, 0, notes.face));
    const scoped::Font dataFont(MakeReportFont(PointsToHeight(data.points), data.weight, data.italic != 0, FF_SWISS, data.face));
    // From here one unit is a thousandth of an inch, so the 122 of the bold font is 0.122 inch.
    const scoped::MapMode hiEnglish(dc, MM_HIENGLISH);
    // Declared after the fonts, so it is undone before they are destroyed and the context no
    // longer holds one of them when it is deleted. This also covers the plain SelectObject calls
    // below.
    const scoped::Select selected(dc, bold.Get());
    const int w = GetStringExtent(pPrinterDC, L"33 ").cx;
    // Must stay equal to m_noteWidth in CreateResources, with w measured in the same bold font, or
    // drawn lines would break elsewhere than counted ones. For a width of 7500 and a w of 250 it
    // is 6542.
    const int noteWidth = width - w - 708;
    ::SelectObject(dc, dataFont.Get());
    const int dataLine = std::max(1, TextHeight(pPrinterDC));
    ::SelectObject(dc, notesFont.Get());
    const int noteLine = std::max(1, TextHeight(pPrinterDC));
    // The height the table cannot use. It mirrors CreateResources: 4 above the title and 128 below
    // it make the 132, and the data line is the one by which m_bottomY is raised. Change them
    // together.
    const int head = PointsToHeight(title.points) + dataLine + 132;
    int pages = 0;
    const bool list = Settings().FgrRptListOpt != 0;
    // A list run with an empty list skips the collector and reports zero pages.
    if (!(list && m_params.numberList.empty())) {
        FamilyGroupOptions o;
        // A list is collected as mode 0. Type 1 is shifted by the cascade setting, so type 1 with
        // FgrRptCascType 1 gives mode 2, while type 0 stays 0.
        o.mode = list ? 0 : m_params.recordType + (m_params.recordType == 1 ? Settings().FgrRptCascType : 0);
        o.notesOption = m_params.notesChoice;
        o.otherMarriages = m_params.otherMarriageRows;
        o.generations = m_params.generations;
        o.asChild = m_params.asChild;
        // Both starting numbers are cleared for a list run, so that the list alone says which
        // families are collected.
        o.rin = list ? 0 : m_params.rin;
        o.mrin = list ? 0 : m_params.mrin;
        o.dc = dc;
        o.textWidth = noteWidth;
        o.usableHeight = height - head;
        o.noteLineHeight = noteLine;
        if (list)
            o.numberList = m_params.numberList;
        o.settings = ReadFgrSettings(Settings());
        // The submitter frame on a family's first page is four lines high:
        // the collector keeps three for it with IncludeSubmit, and one more
        // with this flag.
        o.submitterLine = o.settings.includeSubmit;
        o.host = CollectHost();
        // Fills the collection from which RenderRecordPage and StopOf later fetch their page
        // entries.
        pages = CollectFamilyGroupReport(Collected(), o);
    }
    return PagesCollected(pages);
}

// ---- Fonts and geometry -------------------------------------------------------------------

void CFamilyGroupReport::CreateFonts(CDC* pDC)
{
    // Font heights are in thousandths of an inch, so the caller must have switched the context to
    // MM_HIENGLISH already. The line heights measured at the end depend on it too.
    const COptions& opt = Settings().Options;
    const bool blank = m_params.recordType == 2;
    const CString face = ReportFace(Settings().Options);
    const ReportFontSpec title = ParseReportFont(opt.m_fonts[kFontFgrTitle]);
    const ReportFontSpec data = ParseReportFont(opt.m_fonts[kFontFgrData]);
    const ReportFontSpec child = ParseReportFont(opt.m_fonts[kFontFgrChild]);
    const ReportFontSpec parent = ParseReportFont(opt.m_fonts[kFontFgrParent]);
    const ReportFontSpec notes = ParseReportFont(opt.m_fonts[kFontNotesRpt]);
    if (blank)
        m_fTitle.Reset(MakeReportFont(222, 800, false, FF_SWISS, face));
    else
        m_fTitle.Reset(MakeReportFont(PointsToHeight(title.points), title.weight, title.italic != 0, FF_SWISS, title.face));
    m_fBold122.Reset(MakeReportFont(122, 800, false, FF_SWISS, face));
    m_fLabel90.Reset(MakeReportFont(90, 500, false, FF_SWISS, face));
    // A caption's marks: two thirds of the caption's size, at its top.
    m_fLabelSuper.Reset(MakeReportFont(60, 500, false, FF_SWISS, face));
    m_fMedium114.Reset(MakeReportFont(114, 500, false, FF_SWISS, face));
    m_fBold114.Reset(MakeReportFont(114, 800, false, FF_SWISS, face));
    m_fData.Reset(MakeReportFont(PointsToHeight(data.points), data.weight, data.italic != 0, FF_SWISS, data.face));
    // Two thirds of the data font. A point is 1000/72 units, and two thirds of that is 2000/216,
    // so 12 points give 111 against a full height of about 167.
    m_fSuper.Reset(MakeReportFont(data.points * 2000 / 216, data.weight, false, FF_SWISS, data.face));
    m_fChild.Reset(MakeReportFont(PointsToHeight(child.points), child.weight, child.italic != 0, FF_SWISS, child.face));
    const int notesHeight = PointsToHeight(notes.points);
    m_fNotes.Reset(MakeReportFont(notesHeight, notes.weight, notes.italic != 0, 0, notes.face));
    // Bold is twice the weight of the notes font, capped at 900: 400 becomes 800, and 700 becomes
    // 900.
    m_fNotesBold.Reset(MakeReportFont(notesHeight, std::min(900, 2 * notes.weight), notes.italic != 0, 0, notes.face));
    // Italic is the opposite of the notes font's own slant, so that marked passages still stand
    // out when the notes are set in italics.
    m_fNotesItalic.Reset(MakeReportFont(notesHeight, notes.weight, notes.italic == 0, 0, notes.face));
    m_fParent.Reset(MakeReportFont(PointsToHeight(parent.points), parent.weight, parent.italic != 0, FF_SWISS, parent.face));
    m_thickPen.Reset(::CreatePen(PS_SOLID, 20, RGB(0, 0, 0)));
    m_thinPen.Reset(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));
    COLORREF shade = Settings().ReportsShadeColor;
    // With shading off, or hidden in a preview, the brush is white, so code that fills with it
    // needs no test of its own.
    if (opt.m_nShading == 0 || (m_bPreview && Settings().HideShade))
        shade = RGB(255, 255, 255);
    m_shade.Reset(::CreateSolidBrush(shade));
    // Holds copies of the handles, so it must be filled after the three notes fonts are made, and
    // again whenever they are replaced.
    m_styleFonts = ReportStyleFonts{m_fNotes.Get(), m_fNotesItalic.Get(), m_fNotesBold.Get(), nullptr, 0};
    // Measured heights on the output context.
    const HDC dc = AttribDC(pDC);
    scoped::Select sel(dc, m_fData.Get());
    m_dataLineHeight = std::max(1, TextHeight(pDC));
    ::SelectObject(dc, m_fNotes.Get());
    // Kept at 1 or more because RenderFamilyPage divides by it, and the loop that carries the side
    // rules down in RenderNotesAndSources would not end with a step of 0.
    m_noteLineHeight = std::max(1, TextHeight(pDC));
}

// Sets up what the page methods share: options, fonts, table edges and columns. The map mode must
// be set before CreateFonts and GetPrintableArea, and the fonts must exist before the edges, which
// use the width of the bold font and the height of a data line. The columns then give way to a
// picture if there is one.
void CFamilyGroupReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    const HDC dc = AttribDC(pDC);
    m_landscape = m_page.landscape;
    // A page not marked as landscape still counts as such when the device reports a sheet wider
    // than it is high.
    if (!m_landscape)
        m_landscape = ::GetDeviceCaps(dc, PHYSICALWIDTH) > ::GetDeviceCaps(dc, PHYSICALHEIGHT);
    // Measured in device pixels: an 11-inch sheet has 6600 at 600 dpi and gets a drop of 20, but
    // 3300 at 300 dpi and gets none.
    m_labelDrop = ::GetDeviceCaps(dc, PHYSICALHEIGHT) > 6000 ? 20 : 0;
    m_suppressRin = Settings().FgrRptSuppressRIN;
    m_showOrv = Settings().Options.m_nShowOrvRpt;
    m_reserveStd = Settings().FgrRptReserveStd;
    m_otherEvents = Settings().FgrRptOtherEvents;
    m_confident = Settings().FgrRptConfident;
    m_otherMarr = Settings().FgrRptOtherMarr;
    m_markDirect = Settings().FgrRptMarkDirect;
    m_includeSubmit = Settings().FgrRptIncludeSubmit;
    m_start1st = Settings().FgrRptStart1st;
    m_photoOpt = Settings().FgrRptPhotoOpt && m_params.recordType != 2;
    m_photoRsrv = Settings().FgrRptPhotoRsrv;
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    CreateFonts(pDC);
    PrintableAreaRecord area{};
    GetPrintableArea(dc, m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 0);
    SetRtfPageFromPrinter(pDC);
    {
        scoped::Select sel(dc, m_fBold122.Get());
        const int w = GetStringExtent(pDC, L"33 ").cx;
        m_leftX = area.x + w + 4;
        // The width the collector wrapped notes and sources to.
        m_noteWidth = area.width - w - 708;
    }
    ::SetMapMode(dc, oldMode);
    m_rightX = area.x + area.width - 4;
    // y grows upward in this map mode, so positions on the page are negative. With area.y 500, a
    // height of 10000 and a data line of 150, the top is -504 and the bottom -10350. The line left
    // under m_bottomY takes the date at the foot.
    m_topY = -area.y - 4;
    m_bottomY = -(area.y + area.height) + m_dataLineHeight;
    const ReportFontSpec title = ParseReportFont(Settings().Options.m_fonts[kFontFgrTitle]);
    m_tableTopY = m_params.recordType == 2 ? m_topY - 350 : m_topY - PointsToHeight(title.points) - 128;
    m_valueX = m_leftX + 240;
    m_placeX = m_leftX + 1700;
    m_extraX = m_leftX + 3500;
    m_spouseNameX = m_leftX + 700;
    m_ordinanceX = m_rightX - 1900;
    m_templeX = m_rightX - 580;
    const int F = m_rows.first, L = m_rows.line;
    if (m_photoOpt) {
        m_pictureWidth = Settings().FgrRptPhotoX ? Settings().FgrRptPhotoX : F + 6 * L;
        // The picture must leave 3160 for the text columns, and 1900 more when the ordinance
        // columns are shown. A table 7000 wide with them allows at most 1940. If nothing is left
        // the width becomes 0, which turns the picture off below.
        m_pictureWidth = std::min(m_pictureWidth, m_rightX - m_leftX - 3160 - (m_showOrv ? 1900 : 0));
        m_pictureWidth = std::max(0, m_pictureWidth);
        m_pictureHeight = Settings().FgrRptPhotoY ? Settings().FgrRptPhotoY : F + 6 * L;
        m_pictureHeight = std::min(m_pictureHeight, 10 * L);
        m_picturePlace = Settings().FgrRptPhotoPlace ? 2 : 1;
    }
    if (m_picturePlace == 0 || m_pictureWidth == 0) {
        m_picturePlace = 0;
        m_pictureX = m_rightX;
        m_pictureWidth = m_pictureHeight = 0;
        m_middleX = (m_leftX + m_rightX) / 2;
    } else if (m_picturePlace == 1) {
        // A picture on the left starts where the values would, and they move right by its width.
        // At a width of 1500 it spans left + 240 to left + 1740, which is the new m_valueX. The
        // spouse's name moves 240 less.
        m_pictureX = m_leftX + 240;
        m_valueX += m_pictureWidth;
        m_placeX += m_pictureWidth;
        m_spouseNameX += m_pictureWidth - 240;
        m_middleX = (m_valueX + m_rightX) / 2;
    } else {
        // A picture on the right pushes the ordinance and temple columns left, while the value and
        // place columns stay.
        m_pictureX = m_rightX - m_pictureWidth;
        m_middleX = (m_pictureX + m_leftX) / 2;
        m_ordinanceX -= m_pictureWidth;
        m_templeX -= m_pictureWidth;
    }
    // Four rows for the frame. For a filled record RenderFamilyPage sets this again on first
    // pages, since a family's later ones have no frame.
    m_submitterHeight = m_includeSubmit || m_params.recordType == 2 ? 4 * L : 0;
    m_currentY = m_tableTopY;
    // The room that must be left under the couple before a list of children is begun on the same
    // page. It grows to the picture's height if space is reserved for photos.
    m_reserveHeight = F + 3 * L;
    if (m_photoOpt && m_photoRsrv && m_pictureHeight > m_reserveHeight)
        m_reserveHeight = m_pictureHeight;
}

// ---- Pages ----------------------------------------------------------------------------------

CFamilyGroupReport::Stop CFamilyGroupReport::StopOf(const ReportPageEntry& entry) const
{
    Stop stop;
    // Finds where this page has to end by looking at where the next one resumes. The next entry
    // counts just when it is the following page of the same family; otherwise the default Stop is
    // returned. If the next page resumes at child 4 with no lines done, this page ends after child
    // 3.
    if (entry.pageInRecord < entry.pagesOfRecord)
        if (const ReportPageEntry* next = GetFamilyGroupPageEntry(Collected(), entry.page + 1))
            if (next->record == entry.record && next->pageInRecord == entry.pageInRecord + 1) {
                stop.part = next->part;
                stop.item = next->startItem;
                stop.lines = next->linesDone;
            }
    return stop;
}

void CFamilyGroupReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    RenderFramedPage(pDC, pInfo, m_fTitle.Get(), [&](int page) { RenderRecordPage(pDC, pInfo, page); });
}

void CFamilyGroupReport::RenderRecordPage(CDC* pDC, CPrintInfo* pInfo, int page)
{
    // Cleared for each page, because RenderFootLine hands the flags to the legend after the page's
    // blocks are drawn.
    m_markerFlags = 0;
    m_suppressRin = Settings().FgrRptSuppressRIN;
    CString title = Str(IDS_FAMILY_GROUP_PROGRESS);
    const ReportPageEntry* entry = nullptr;
    bool draw = true;
    if (m_params.recordType != 2) {
        entry = GetFamilyGroupPageEntry(Collected(), page);
        // A page without an entry stays empty, even without the title.
        draw = entry != nullptr;
        // A family without a marriage record has number 0 and gets the bare title. Record 12 adds
        // "- 12", with a single space in front whether or not the resource text ends in one.
        if (entry && entry->record && !m_suppressRin) {
            if (!title.IsEmpty() && title.Right(1) != L" ")
                title += L" ";
            title += CString(L"- ") + std::to_wstring(entry->record).c_str();
        }
    }
    if (draw) {
        OutputText(pDC, (m_leftX + m_rightX - GetStringExtent(pDC, title).cx) / 2, m_topY, title);
        if (m_params.recordType == 2) {
            // On the blank form the rows have the height of a first row. The block and frame
            // methods read m_line, so it is changed around this one call and put back.
            m_line = m_rows.first;
            RenderBlankPage(pDC, page);
            m_line = m_rows.line;
        } else {
            // Points into the collection and is set just while the family page is drawn.
            m_entry = entry;
            RenderFamilyPage(pDC, *entry, pInfo->m_bPreview ? 1 : 0);
            m_entry = nullptr;
        }
    }
}

void CFamilyGroupReport::RenderPageCaption(CDC* pDC, int page, int pages)
{
    scoped::Select sel(pDC->m_hDC, m_fLabel90.Get());
    const std::wstring a = std::to_wstring(page), b = std::to_wstring(pages);
    const wchar_t* values[2] = {a.c_str(), b.c_str()};
    CString text;
    AfxFormatStrings(text, Str(IDS_FGR_PAGE_CAPTION), values, 2);
    // y is the top of the text, so it starts its own height plus 20 above the table. A caption 90
    // high begins 110 above the edge and ends 20 above it.
    OutputText(pDC, m_rightX - GetStringExtent(pDC, text).cx, m_tableTopY + TextHeight(pDC) + 20, text);
}

void CFamilyGroupReport::RenderFootLine(CDC* pDC, int x, int y)
{
    if (!(m_relInd || m_parInd))
        return;
    DrawRelationshipLegend(pDC, x, y, m_fBold114.Get(), m_fData.Get(), m_markerFlags, m_rightX, 0, m_relInd,
                           m_parInd);
}

// Draws one page of a family from entry up to stop. Part 0 starts with the couple, then children,
// submitter frame and notes; part 1 resumes the children, with notes after them; later parts hold
// notes or sources alone. The blocks move m_currentY down, and what is left below it decides how
// many note lines fit.
void CFamilyGroupReport::RenderFamilyPage(CDC* pDC, const ReportPageEntry& entry, int preview)
{
    const HDC dc = pDC->m_hDC;
    const int L = m_rows.line, F = m_rows.first;
    const Stop stop = StopOf(entry);
    int mask = 3;
    int children = 0;
    std::vector<int32_t> childRins;
    if (entry.record) {
        CMarriage m;
        mask = 0;
        if (K5_GetRecord(entry.record, kKindMarriage, &m, 0, kNavExact) == 1) {
            // Bit 1 stands for a husband and bit 2 for a wife. An unreadable marriage leaves the
            // mask at 0 and the child list empty.
            mask = (m.m_nHusband ? 1 : 0) | (m.m_nWife ? 2 : 0);
            GetChildren(entry.record, childRins);
            children = (int)childRins.size();
        }
    } else {
        // Without a marriage record the page shows one person, as husband, as wife or as the
        // single child, depending on the role.
        const int role = PersonRole();
        mask = role == 1 ? 1 : role == 2 ? 2 : 0;
        children = role == 3 ? 1 : 0;
        if (role == 3)
            childRins.push_back(m_params.rin);
    }
    // One row kept free at the foot. The report's first page does without it when no relationship
    // legend has to fit there.
    const int reserve = (entry.page == 1 && !(m_relInd || m_parInd)) ? 0 : L;
    // Result of the last child block drawn. Notes follow when it is nonzero, so it starts at 1 for
    // a family without children.
    int lastRoom = 1;
    if (entry.part == 0) {
        m_submitterHeight = m_includeSubmit && entry.pageInRecord == 1 ? 4 * L : 0;
        RenderPageCaption(pDC, entry.pageInRecord, entry.pagesOfRecord);
        m_currentY = m_tableTopY;
        const int limit = m_bottomY + reserve + m_submitterHeight;
        const int complete = RenderCouple(pDC, entry, mask, preview, children, limit, stop);
        // If the next page resumes in part 0, the couple is not finished here and the children
        // must wait.
        const bool childrenHere = stop.part != 0;
        // The heading row for the children is drawn when the first child will follow on this page:
        // the couple is done, more than m_reserveHeight is free, and the next page does not begin
        // with child 1. Otherwise a plain rule closes the couple.
        if (complete && children > 0 && childrenHere && m_currentY > limit + m_reserveHeight &&
            !(stop.part == 1 && stop.item == 1 && stop.lines == 0)) {
            RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - F, 10, 0, 0, L' ', 0, 0);
            m_currentY -= F;
        } else {
            scoped::Select pen(dc, m_layout == 2 ? m_thinPen.Get() : m_thickPen.Get());
            HRule(pDC, m_leftX, m_rightX, m_currentY);
        }
        if (complete && childrenHere) {
            for (int k = 0; k < children; ++k) {
                // With stop.item 3 and no lines done, children 1 and 2 are drawn. With some lines
                // done, child 3 is begun here too, and the test after the block ends the loop.
                if (stop.part == 1 && k + 1 >= stop.item && !(k + 1 == stop.item && stop.lines > 0))
                    break;
                lastRoom = RenderChildBlock(pDC, entry, k + 1, childRins[(size_t)k], preview, stop);
                if (stop.part == 1 && k + 1 == stop.item)
                    break;
            }
        }
        int footX = m_leftX, footY = m_bottomY - 10;
        if (m_submitterHeight) {
            const int T = m_bottomY + reserve + m_submitterHeight;
            // The frame stands at its fixed place T if more than three rows are free above it.
            // Otherwise it moves up against the table: with T at -9000 and rows of 200, a table
            // ending at -8500 has the frame right there, one ending at -8300 does not.
            const int top = m_currentY > T + 3 * L ? T : m_currentY;
            RenderSubmitterFrame(pDC, top, false);
            RenderSubmitterText(pDC, top);
        } else {
            // Without the frame, which carries the date itself, the date goes to the foot and the
            // legend starts 200 to its right.
            scoped::Select sel(dc, m_fData.Get());
            CString today;
            FormatToday(today);
            OutputText(pDC, m_leftX, m_bottomY + 10 + TextHeight(pDC), today);
            footX = m_leftX + GetStringExtent(pDC, today).cx + 200;
        }
        RenderFootLine(pDC, footX, footY);
        if (m_params.notesChoice != 0 && stop.part >= 2 && complete && lastRoom) {
            // The lines the collector counted below the table: above the
            // submitter frame and the legend's line.
            const int bottom = m_bottomY + ((m_relInd || m_parInd) ? L : 0) + (m_submitterHeight ? 3 * L : 0);
            // Whole note lines only: 1000 of free height at 150 a line gives 6. A table that
            // reaches past the bottom gives 0.
            const int n = std::max(0, (m_currentY - bottom) / m_noteLineHeight);
            RenderNotesAndSources(pDC, entry, m_currentY - m_tableTopY, n, stop);
        }
        return;
    }
    RenderFamilyHeader(pDC, entry.part == 1 ? 1 : 2, entry.record, mask);
    RenderPageCaption(pDC, entry.pageInRecord, entry.pagesOfRecord);
    if (entry.part == 1) {
        // Children are counted from 1 in the page entries and from 0 in childRins, hence the lower
        // bound of 1 and the k - 1 below.
        for (int k = std::max(1, entry.startItem); k <= children; ++k) {
            if (stop.part == 1 && k > stop.item)
                break;
            if (stop.part == 1 && k == stop.item && stop.lines == 0)
                break;
            lastRoom = RenderChildBlock(pDC, entry, k, childRins[(size_t)k - 1], preview, stop);
            if (stop.part == 1 && k == stop.item)
                break;
        }
        if (m_params.notesChoice != 0 && stop.part >= 2 && lastRoom) {
            // The row L is held back for the foot here, as in the part 0 branch. It has to agree
            // with the room the collector counted, or the notes would end at a different line.
            const int n = std::max(0, (m_currentY - L - m_bottomY) / m_noteLineHeight);
            RenderNotesAndSources(pDC, entry, m_currentY - m_tableTopY, n, stop);
        }
    } else {
        // A page of notes alone may run down to m_bottomY. The date and legend below start 10
        // under it, in the data line left free there.
        const int n = std::max(0, (m_currentY - m_bottomY) / m_noteLineHeight);
        RenderNotesAndSources(pDC, entry, m_currentY - m_tableTopY, n, stop);
    }
    scoped::Select sel(dc, m_fData.Get());
    CString today;
    FormatToday(today);
    OutputText(pDC, m_leftX, m_bottomY - 10, today);
    RenderFootLine(pDC, m_leftX + GetStringExtent(pDC, today).cx + 200, m_bottomY - 10);
}

// ---- Submitter frame ------------------------------------------------------------------------

void CFamilyGroupReport::RenderSubmitterFrame(CDC* pDC, int top, bool blank)
{
    const HDC dc = pDC->m_hDC;
    // Uses m_line rather than m_rows.line, so that the frame follows the taller rows of the blank
    // form.
    const int L = m_line, H = 4 * L, C = (m_leftX + m_rightX) / 2;
    {
        scoped::Select pen(dc, m_thinPen.Get());
        VRule(pDC, C, top, top - H);
    }
    MoveTo(pDC, m_leftX, top);
    LineTo(pDC, m_leftX, top - H);
    LineTo(pDC, m_rightX, top - H);
    LineTo(pDC, m_rightX, top);
    LineTo(pDC, m_leftX, top);
    for (int k = 1; k < 4; ++k)
        HRule(pDC, m_leftX, m_rightX, top - k * L);
    if (blank)
        DrawTextWithFont(pDC, m_leftX, top - H - 50);
    scoped::Select font(dc, m_fLabel90.Get());
    // Labels hang from the top of their row, lowered by m_labelDrop, while RenderSubmitterText
    // sets the values near the bottom.
    OutputText(pDC, m_leftX + 40, top - m_labelDrop, Str(IDS_FGR_SUBMIT_NAME));
    OutputText(pDC, C + 40, top - m_labelDrop, Str(IDS_FGR_SUBMIT_ADDRESS));
    OutputText(pDC, m_leftX + 40, top - L - m_labelDrop, Str(IDS_FGR_SUBMIT_PHONE));
    OutputText(pDC, m_leftX + 40, top - 2 * L - m_labelDrop, Str(IDS_FGR_SUBMIT_EMAIL));
    OutputText(pDC, m_leftX + 40, top - 3 * L - m_labelDrop, Str(IDS_PED_SUBMIT_DATE));
}

void CFamilyGroupReport::RenderSubmitterText(CDC* pDC, int top)
{
    const HDC dc = pDC->m_hDC;
    // top must be the value given to RenderSubmitterFrame, and m_line must not change in between,
    // or the values would miss their rows.
    const int L = m_line, C = (m_leftX + m_rightX) / 2;
    std::wstring sub[9];   // the family file's own submitter
    for (int f = 0; f < 9; ++f)
        sub[f] = GetFileSubmitterText(f);
    scoped::Select font(dc, m_fData.Get());
    // Measured while the data font is selected, before the label font takes its place for a moment
    // below.
    const int textHeight = TextHeight(pDC);
    // Each text on its row's baseline, 10 above the row's bottom.
    auto at = [&](int x, int row, const std::wstring& text) {
        if (!text.empty())
            OutputText(pDC, x, top - row * L + 10 + textHeight, text.c_str());
    };
    // Each column's values start after the widest of its labels, as the
    // label font measures them in the language at hand, and never left of
    // where they stand with the English labels.
    int leftLabels = 0, rightLabel = 0;
    {
        scoped::Select labelFont(dc, m_fLabel90.Get());
        for (UINT id : {IDS_FGR_SUBMIT_NAME, IDS_FGR_SUBMIT_PHONE, IDS_FGR_SUBMIT_EMAIL, IDS_PED_SUBMIT_DATE})
            leftLabels = std::max(leftLabels, (int)GetStringExtent(pDC, Str(id)).cx);
        rightLabel = GetStringExtent(pDC, Str(IDS_FGR_SUBMIT_ADDRESS)).cx;
    }
    // Labels 500 wide would need 620, so the values stay at 720. Labels 700 wide push them to 820.
    const int left = std::max(m_leftX + 720, m_leftX + 40 + leftLabels + 80);
    const int right = std::max(C + 520, C + 40 + rightLabel + 80);
    at(left, 1, sub[0]);
    at(left, 2, sub[6]);
    at(left, 3, sub[8]);
    CString today;
    FormatToday(today);
    at(left, 4, today.GetString());
    at(right, 1, sub[1]);
    at(right, 2, sub[2]);
    at(right, 3, sub[3]);
    // Two fields share the last row. If the first is empty the second stands alone, without the
    // gap in front.
    at(right, 4, sub[4].empty() ? sub[5] : sub[4] + L"    " + sub[5]);
}

// ---- Blank form -----------------------------------------------------------------------------

void CFamilyGroupReport::RenderBlankPage(CDC* pDC, int page)
{
    const HDC dc = pDC->m_hDC;
    {
        scoped::Select font(dc, m_fLabel90.Get());
        const CString note = Str(IDS_FGR_BLANK_NOTE);
        OutputText(pDC, m_rightX - GetStringExtent(pDC, note).cx, m_tableTopY + 200, note);
    }
    // The blocks below move m_currentY down as they draw, so the frame on page 1 lands directly
    // under the last child.
    m_currentY = m_tableTopY;
    if (page == 1) {
        RenderBlankSpouseBlock(pDC, 0, true);
        // Landscape sheets are lower, so they hold one child here instead of three, and four
        // instead of six on page 2.
        for (int k = 1; k <= (m_landscape ? 1 : 3); ++k)
            RenderBlankChildBlock(pDC, k);
        RenderSubmitterFrame(pDC, m_currentY, true);
    } else if (page == 2) {
        RenderFamilyHeader(pDC, 0, 0, 0);
        for (int k = 0; k < (m_landscape ? 4 : 6); ++k)
            RenderBlankChildBlock(pDC, 0);
        DrawTextWithFont(pDC, m_leftX, m_currentY - 70);
    } else if (page == 3) {
        RenderFamilyHeader(pDC, 3, 0, 0);
        const int top = m_tableTopY - 2 * m_line;
        // Splits the table area in half, with notes above the rule and sources below it.
        const int M = (m_tableTopY + m_bottomY) / 2;
        MoveTo(pDC, m_leftX, top);
        LineTo(pDC, m_leftX, m_bottomY);
        LineTo(pDC, m_rightX, m_bottomY);
        LineTo(pDC, m_rightX, top);
        HRule(pDC, m_leftX, m_rightX, M);
        DrawTextWithFont(pDC, m_leftX, m_bottomY - 50);
        scoped::Select font(dc, m_fBold114.Get());
        const CString notes = Str(IDS_FGR_BLANK_NOTES), sources = Str(IDS_FGR_BLANK_SOURCES);
        OutputText(pDC, m_leftX + 40, top - 20, notes);
        OutputText(pDC, m_leftX + 40, M, sources);
        // Both headings are measured while the bold font is still selected. The hints after them
        // are drawn in the label font, 200 past the end of each heading.
        const int wNotes = GetStringExtent(pDC, notes).cx, wSources = GetStringExtent(pDC, sources).cx;
        ::SelectObject(dc, m_fLabel90.Get());
        OutputText(pDC, m_leftX + 40 + wNotes + 200, top - 20 - m_rows.drop, Str(IDS_FGR_BLANK_NOTES_HINT));
        OutputText(pDC, m_leftX + 40 + wSources + 200, M - m_rows.drop, Str(IDS_FGR_BLANK_SOURCES_HINT));
        ::SelectObject(dc, m_fBold114.Get());
    }
}
