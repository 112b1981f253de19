// render/SummaryReport.cpp
// The individual summary's report protocol, fonts, page geometry, page
// skeleton and footnote numbers (see SummaryReport.h; keeps its invariants
// (1)-(4)).
#include "render/SummaryReport.h"

#include "base/CoreServices.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/summary.h"
#include "render/SummaryDrawing.h"
#include "reports/framework/ReportRun.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>

using namespace summarydraw;

namespace {

// The body font (the notes font; a size of 0 or less reads as 9 points).
ReportFontSpec ReadBodySpec(const COptions& options) { return ParseReportFont(options.m_fonts[kFontNotesRpt], 9); }

// The bottom reserve of the family group record's legend (keeps (4)).
int LegendReserve(const ReportSettingsSnapshot& s) { return s.FgrRptRelInd || s.FgrRptParInd ? kLegendReserve : 0; }


} // namespace

CReport* CreateIndividualSummaryReport() { return new CIndividualSummaryReport; }

CIndividualSummaryReport::CIndividualSummaryReport()
    : CPersonOrListReport(IDS_RPT_TITLE_SUMMARY, {&ReportSettingsSnapshot::IndRptPageLM, &ReportSettingsSnapshot::IndRptPageTM,
                                                  &ReportSettingsSnapshot::IndRptPageRM, &ReportSettingsSnapshot::IndRptPageBM},
                          &ReportSettingsSnapshot::IndRptListOpt)
{
    LoadMargins();
    m_bRtfFlow = true;   // body text: flows as paragraphs in the RTF file
}

CIndividualSummaryReport::~CIndividualSummaryReport() = default;

void CIndividualSummaryReport::FreeData() { FreeIndividualSummaryCollection(Collected()); }

// ---- Collection ---------------------------------------------------------------------------

int CIndividualSummaryReport::CollectData(CPrintInfo*, int width, int height, CDC* pPrinterDC, int)
{
    // Without a printer context there is nothing to measure text against, so no page is planned
    // and the result is 0.
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    const HDC dc = pPrinterDC->m_hDC;
    // In this mapping mode one logical unit is 0.001 inch with y pointing up. It is set before the
    // font is selected so that the heights measured here match those used in drawing.
    const scoped::MapMode hiEnglish(dc, MM_HIENGLISH);
    const ReportFontSpec body = ReadBodySpec(Settings().Options);
    const scoped::Font font(body.Create());
    const scoped::Select selected(dc, font.Get());
    // Lines are spaced at 120 percent of the font height, the same factor that gives m_D when the
    // page is drawn. If the two differed, the planned page breaks would not fit the drawn text.
    const int lineHeight = body.Height() * 120 / 100;
    // The first page's band: the picture's height beside or under the title.
    int band = 480;
    if (Settings().IndRptPhotoOpt) {
        const int photoY = Settings().IndRptPhotoY;
        // With IndRptPhotoY at 2000, place 1 gives 2000 + 450 + 150 = 2600 and any other place
        // gives 2000 + 150 = 2150; the 220 below is then added. Without a picture the sum is 480 +
        // 220 = 700, equal to headerHeight.
        band = (Settings().IndRptPhotoPlace == 1 ? photoY + 450 : std::max(photoY, 400)) + 150;
    }
    band += 220;
    SummaryOptions o;
    const bool anybody = Subjects(o.rin, o.selection);
    o.dc = dc;
    o.textWidth = width;
    // The reserve comes off the height here and is added to the bottom margin in ComputeGeometry,
    // so planning and drawing use the same usable height.
    o.usableHeight = height - LegendReserve(Settings());
    o.noteLineHeight = lineHeight;
    o.photoHeight = band;
    o.headerHeight = 700;
    o.photoReserve = Settings().IndRptPhotoOpt && Settings().IndRptPhotoRsrv;
    o.settings = ReadSummarySettings(Settings());
    int pages = 0;
    // Nobody to print (no start person, no selection): nothing is collected.
    if (anybody) {
        o.host = CollectHost();
        pages = CollectIndividualSummary(Collected(), o);
    }
    return PagesCollected(pages);
}

// ---- Fonts and geometry -------------------------------------------------------------------

void CIndividualSummaryReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    // The drawing methods read these members rather than the settings. They must be filled before
    // ComputeGeometry runs, which depends on m_suppressRin, m_showOrv and m_fgrLegend.
    m_suppressRin = Settings().IndRptSuppressRIN;
    m_useName = Settings().IndRptUseName;
    m_photoOpt = Settings().IndRptPhotoOpt;
    m_photoPlace = Settings().IndRptPhotoPlace;
    // A picture of no width or height would be drawn in nothing and
    // divide by zero when it shrinks: at least one unit.
    m_photoX = std::max(1, Settings().IndRptPhotoX);
    m_photoY = std::max(1, Settings().IndRptPhotoY);
    m_photoRsrv = Settings().IndRptPhotoRsrv;
    m_listOpt = Settings().IndRptListOpt;
    m_confident = Settings().IndRptConfident;
    m_relInd = Settings().IndRptRelInd;
    m_parInd = Settings().IndRptParInd;
    m_contact = Settings().IndRptContact;
    m_notes = Settings().IndRptNotes;
    m_markedOnly = Settings().IndRptMarkedOnly;
    m_source = Settings().IndRptSource;
    m_titleOnly = Settings().IndRptTitleOnly;
    m_actText = Settings().IndRptActText;
    m_comments = Settings().IndRptComments;
    m_titlePrefix = Settings().IndRptTitlePrefix.c_str();
    m_titleSuffix = Settings().IndRptTitleSuffix.c_str();
    m_showOrv = ReadSummarySettings(Settings()).showOrv;   // as the collection planned the rows
    m_fgrLegend = LegendReserve(Settings());
    m_nameOption = m_suppressRin ? 0 : Settings().Options.m_nAppendVal;

    const CString face = ReportFace(Settings().Options);
    m_fTitle.Reset(MakeReportFont(180, 600, false, FF_SWISS, face));
    m_fSection.Reset(MakeReportFont(150, 600, false, FF_SWISS, face));
    m_fTable.Reset(MakeReportFont(130, 500, false, FF_SWISS, face));
    m_fMark.Reset(MakeReportFont(86, 500, false, FF_SWISS, face));
    const ReportFontSpec body = ReadBodySpec(Settings().Options);
    m_fBody.Reset(body.Create());
    // The slant is the opposite of the body font's, so emphasized text still stands out when the
    // body itself is italic.
    m_fBodyItalic.Reset(MakeReportFont(body.Height(), body.weight, body.italic == 0, 0, body.face));
    // Bold doubles the body weight and stops at 900, the heaviest GDI weight: 400 becomes 800, 700
    // becomes 900. The slant stays that of the body.
    m_fBodyBold.Reset(MakeReportFont(body.Height(), std::min(900, 2 * body.weight), body.italic != 0, 0, body.face));
    // The collector wraps notes and sources with this set (no small font).
    m_styleFonts = ReportStyleFonts{m_fBody.Get(), m_fBodyItalic.Get(), m_fBodyBold.Get(), nullptr, 0};
    // The step from one line to the next is negative because y grows upward: a height of 125 gives
    // -150. It is at least one unit, so a loop moving by m_D always advances.
    m_D = -std::max(1, body.Height() * 120 / 100);
    ComputeGeometry(pDC);
}

void CIndividualSummaryReport::ComputeGeometry(CDC* pDC)
{
    const HDC dc = AttribDC(pDC);
    // The printable area is asked for in 0.001 inch units; the context's former mapping mode is
    // put back right after the query.
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    PrintableAreaRecord area{};
    GetPrintableArea(dc, m_margins[0], m_margins[1], m_margins[2], m_margins[3] + m_fgrLegend, area, 0);
    ::SetMapMode(dc, oldMode);
    SetRtfPageFromPrinter(pDC);
    m_L = area.x;
    m_T = area.y;
    m_W = area.width;
    m_H = area.height;
    // The top of the printable area as a page position, negative because y points up.
    m_Y0 = -m_T;
    m_XR = m_L + m_W;
    m_XC = (2 * m_L + m_W) / 2;
    m_XP = m_XC + 200;
    m_XT = m_L + m_W / 3;
    // The 600 units at the left are given up to the table when the RIN is suppressed.
    m_X0 = m_suppressRin ? m_L : m_L + 600;
    m_X1 = m_showOrv ? m_XR - 1400 : m_XR;
    // Scales the table columns, laid out for a width of 6020, to the width at hand. With m_L 500,
    // m_W 7500, the RIN shown and m_showOrv set, m_X0 is 1100 and m_X1 is 6600, so s is about
    // 0.914, m_XA 3109 and m_XB 4570.
    const double s = (m_X1 - m_X0) / 6020.0;
    m_XA = (int)(m_X0 + 2200 * s);
    m_XB = (int)(m_XA + 1600 * s);
    m_XF2 = m_L + 1110;
    m_XF3 = m_XT + 350;
    m_XF4 = (m_XF3 + m_XR + 200) / 2;
}

// ---- Footnote numbers ---------------------------------------------------------------------

int CIndividualSummaryReport::GetCitationNumber(int32_t citation) const
{
    // m_entry is set only while RenderPage draws a person's page; at other times every citation
    // counts as unnumbered.
    if (!m_entry || !m_entry->footnotes)
        return 0;
    return FootnoteNumberOf(citation, *m_entry->footnotes);
}

// ---- Pages ----------------------------------------------------------------------------------

void CIndividualSummaryReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    RenderFramedPage(pDC, pInfo, m_fTitle.Get(), [&](int page) {
        const SummaryPageEntry* entry = GetSummaryPageEntry(Collected(), page);
        if (!entry) {
            OutputText(pDC, 0, 0, Str(IDS_CHART_NO_DATA) + L":  " + Str(IDS_CHART_NO_DATA_PAGE));
        } else {
            // GetCitationNumber takes its list from m_entry, so it must be set before anything on
            // the page is drawn. It is cleared afterwards so that no number is taken from an
            // earlier page's list.
            m_entry = entry;
            RenderPersonPage(pDC, pInfo, *entry);
            m_entry = nullptr;
        }
    });
}

void CIndividualSummaryReport::RenderPersonPage(CDC* pDC, CPrintInfo* pInfo, const SummaryPageEntry& entry)
{
    // Where this page starts, and where the person's next page starts.
    m_start = Point{entry.part, entry.part == 0 ? 0 : entry.item, entry.part == 1 || entry.part == 5 ? entry.position : 0};
    if (entry.part == 1 && entry.item == 0)
        m_start.count = entry.position;
    // The same object draws page after page, so the stop left by the previous page has to be
    // cleared first.
    m_hasStop = false;
    // A following entry of the same person with part 0 is a fresh start, not a continuation, and
    // sets no stop.
    if (const SummaryPageEntry* next = GetSummaryPageEntry(Collected(), entry.page + 1))
        if (next->rin == entry.rin && next->part > 0) {
            // If the next entry is part 1, item 0, position 4, the stop is (1, 0, 4). User event
            // row 4, point (1, 0, 3), is still drawn here; row 5, point (1, 0, 4), is left to the
            // next page, whose m_start is that same point.
            m_hasStop = true;
            m_stop = Point{next->part, next->item, next->part == 1 || next->part == 5 ? next->position : 0};
        }
    m_ended = false;
    CIndividual ind;
    if (K5_GetRecord(entry.rin, kKindIndividual, &ind, 0, kNavExact) != 1)
        return;   // deleted since the collection: the page stays empty
    const bool first = entry.part == 0;
    const int bandEnd = RenderTitleBand(pDC, pInfo, ind, first);
    int y = RenderPageHeader(pDC, bandEnd, entry.page);
    m_contentTop = y;
    // The block is skipped on pages that resume in a later section. Where it runs, it moves y down
    // for the sections after it, and false ends the page.
    if (entry.part <= 1 && !RenderPersonBlock(pDC, ind, y))
        return;
    // A section title takes 170 units down to its rule. With m_T 500, m_H 10000 and y at -10400
    // only 100 remain, so no further section is begun.
    if (Remaining(y) < 170)
        return;
    // The order is fixed: each section continues from the y the previous one left, and the first
    // to return false keeps all later ones off this page.
    if (!RenderParents(pDC, ind, y) || !RenderMarriages(pDC, ind, y))
        return;
    if (m_notes && !RenderNotes(pDC, y))
        return;
    // Sources come last and get y by value, since nothing is placed below them.
    if (m_source)
        RenderSources(pDC, y);
}

void CIndividualSummaryReport::Rule(CDC* pDC, int y)
{
    MoveTo(pDC, m_L, y);
    LineTo(pDC, m_XR, y);
}

// ---- Marks ----------------------------------------------------------------------------------

void CIndividualSummaryReport::CiteByCode(int32_t owner, char letter, bool hasDate, bool hasPlace, Marks& general,
                                          Marks& date, Marks& place) const
{
    if (owner <= 0)
        return;
    std::vector<int32_t> citations;
    K5_GetRinList(citations, kKindCitation, owner, letter);
    for (int32_t c : citations) {
        // A number of 0 means the citation is not in this page's list, so it gets no mark.
        const int n = GetCitationNumber(c);
        if (!n)
            continue;
        // The lists are passed as date, place, general, while this method receives them as
        // general, date, place. All three have the same type, so a mix-up would compile and put
        // marks in the wrong place.
        PlaceCitationMark(n, CitationAppliesTo(c), hasDate, hasPlace, date, place, general);
    }
}

// Joins the numbers with commas and no spaces: 3, 7 and 12 become "3,7,12". An empty list gives an
// empty text.
CString CIndividualSummaryReport::MarksText(const Marks& marks)
{
    CString text;
    for (size_t i = 0; i < marks.size(); ++i) {
        text += std::to_wstring(marks[i]).c_str();
        if (i + 1 < marks.size())
            text += L",";
    }
    return text;
}

// Returns the width drawn, 0 when there are no marks, so a caller can tell how much room they
// took.
int CIndividualSummaryReport::DrawMarks(CDC* pDC, int x, int y, int textHeight, const Marks& marks)
{
    if (marks.empty())
        return 0;
    // The small font has to be selected before both the output and the measurement, because the
    // extent is that of the font currently selected.
    scoped::Select font(pDC->m_hDC, m_fMark.Get());
    const CString text = MarksText(marks);
    // Adding raises the mark, as y points up: beside text 120 high at -1000 it is placed at -970.
    OutputText(pDC, x, y + textHeight / 4, text);
    return GetStringExtent(pDC, text).cx;
}
