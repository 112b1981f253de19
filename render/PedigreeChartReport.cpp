// render/PedigreeChartReport.cpp
// The pedigree chart's report protocol and page drawing (see
// PedigreeChartReport.h; the geometry is in PedigreeLayout.cpp). Keeps the
// invariants (1)-(5) there.
#include "render/PedigreeChartReport.h"

#include "render/ChartBoxContents.h"
#include "render/ReportFonts.h"
#include "render/TextFitRule.h"

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/ModelUtilities.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/pedigree.h"
#include "media/MediaItems.h"
#include "reports/framework/ReportRun.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"
#include "text/Unicode.h"

#include <algorithm>
#include <cwctype>

namespace {

// These samples are measured in the data font by CreateResources and handed to the layout as the
// typical width of a place and a date. A longer or shorter sample changes what the layout is told,
// although neither text is printed on a page.
const wchar_t kSamplePlace[] = L"Bramwick, Dunley, Oxam";
const wchar_t kSampleDate[] = L"23 Mar 1967";

using texthelp::Str;

// A language string used as a message template with numbered inserts.
CString Inserts(UINT id, long long first, long long second)
{
    // Both strings must outlive the AfxFormatStrings call, because the values array holds bare
    // pointers into them. The first number replaces %1 and the second %2, so a translation may put
    // them in either order.
    const std::wstring a = std::to_wstring(first), b = std::to_wstring(second);
    const wchar_t* values[2] = {a.c_str(), b.c_str()};
    CString out;
    AfxFormatStrings(out, Str(id), values, 2);
    return out;
}

// Height less internal leading, and the ascent, of the selected font.
void FontMetrics(CDC* pDC, HFONT font, int& lineHeight, int* ascent = nullptr)
{
    // The selection is scoped, so the caller's font returns on exit. Sizes are read from the
    // attribute DC, whose map mode decides their unit.
    scoped::Select sel(AttribDC(pDC), font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    // With a tmHeight of 180 and an internal leading of 30, the line height is 150. RenderHeading
    // derives its title offset from the same difference.
    lineHeight = std::abs(tm.tmHeight) - std::abs(tm.tmInternalLeading);
    if (ascent)
        *ascent = std::abs(tm.tmAscent);
}

// Measures whatever font is selected at the moment, so the caller has to select the font it is
// about to draw with first. Adding the result to a line's y puts the top of the text one ascent
// above it, as y grows upwards on these pages.
int SelectedAscent(CDC* pDC)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return std::abs(tm.tmAscent);
}

// Also depends on the currently selected font. A width taken before a font change does not hold
// for text drawn after it.
int Width(CDC* pDC, const CString& text) { return CReport::GetStringExtent(pDC, text).cx; }

// The strings of the five ordinance letters and their explanations.
const UINT kOrdinanceLetters[5] = {IDS_FAM_ORD_BAPTISM, IDS_FAM_ORD_ENDOWMENT, IDS_FAM_ORD_SEALING_PARENTS,
                                   IDS_FAM_ORD_SEALING_SPOUSE, IDS_ORD_CHILDREN_LETTER};
// Entry k here belongs to entry k of kOrdinanceLetters and to states[k] in RenderOrdinances. The
// three must keep the same order, or the legend would explain the wrong letter.
const UINT kOrdinanceTexts[5] = {IDS_PED_ORD_BAPTISM_TEXT, IDS_PED_ORD_ENDOWMENT_TEXT, IDS_PED_ORD_SEAL_PAR_TEXT,
                                 IDS_PED_ORD_SEAL_SP_TEXT, IDS_PED_ORD_CHILDREN_TEXT};

// The letter of ordinance k; the children's completion is a word of which
// the first letter serves.
CString OrdinanceLetter(int k)
{
    // The first four strings are printed as they are, so a language may use more than one
    // character for them. Just entry 4 is cut to its first character.
    const CString text = Str(kOrdinanceLetters[k]);
    return k == 4 ? text.Left(1) : text;
}

// The event labels of the data lines.
const UINT kEventLabels[6] = {IDS_ABBREV_BIRTH, IDS_ABBREV_CHRISTENING, IDS_ABBREV_DEATH,
                              IDS_ABBREV_BURIAL, IDS_ABBREV_MARRIAGE, IDS_PED_PLACE_LABEL};

// The widest event label, ordinance letter of the legend; labels and
// letters take this room whatever their language.
int WidestOf(CDC* pDC, const UINT* ids, int n, const wchar_t* least)
{
    // The least text sets a floor, so very narrow labels in some language still get the room of
    // that text. The result holds for the font selected by the caller, which in this code is the
    // bold one.
    int w = Width(pDC, least);
    for (int i = 0; i < n; ++i)
        w = std::max(w, Width(pDC, Str(ids[i])));
    return w;
}

// The room of the ordinance legend's letters, in the bold font: the
// explanations stand 140 to the right of them, or clear of the widest
// letter string of the language.
int OrdinanceLetterRoom(CDC* pDC) { return std::max(140, WidestOf(pDC, kOrdinanceLetters, 4, L"M") + 40); }

// The legend's first line stands this far below the title's foot, the
// next lines a step lower each.
constexpr int kLegendBelowTitle = 370;
// CreateResources reports the legend's extent to the layout with this step and kLegendBelowTitle,
// and RenderHeading draws with the same two values. Using the shared constants keeps the measured
// and the drawn legend in agreement.
constexpr int kLegendStep = 140;

} // namespace

// ---- Parameters and creation ------------------------------------------------------------

PedigreeReportParams PedigreeParamsFromSettings(const ReportSettingsSnapshot& settings, int32_t rin, int32_t mrin)
{
    PedigreeReportParams p;
    const int type = settings.PedRptChartType;
    // Setting 2 becomes mode 0, the blank chart. Setting 1 becomes mode 2, in which charts
    // continue on further charts, and any other setting becomes mode 1, the single chart.
    p.chartMode = type == 2 ? 0 : type == 1 ? 2 : 1;
    const int index = settings.PedRptIndexType;
    // The index type is split into two flags: 0 gives neither, 1 gives an index beside the charts,
    // and 2 sets both flags so that the index comes alone.
    p.makeIndex = index >= 1;
    p.indexOnly = index == 2;
    p.generationsPerPage = settings.PedRptGensPerPage;
    // A single chart ends where its page ends, so its total equals the generations per page. In
    // the other modes the total is a setting of its own, and a total above the page's count is
    // what calls for continuation charts.
    p.totalGenerations = p.chartMode == 1 ? p.generationsPerPage : settings.PedRptTotGens;
    p.rin = rin;
    p.mrin = mrin;
    return p;
}

// Takes the same parameters from a report run instead of the saved settings. Unlike
// PedigreeParamsFromSettings it also carries the numbering of the first chart: its own number, the
// chart and position it continues from, and the next free number.
PedigreeReportParams PedigreeParamsOfRun(const ReportRunParams& g)
{
    PedigreeReportParams p;
    // Mode 3 (the hidden chart type) prints as one chart.
    p.chartMode = g.mode == 0 ? 0 : g.mode == 2 ? 2 : 1;
    p.makeIndex = g.pedigree.makeIndex;
    p.indexOnly = g.pedigree.indexOnly;
    p.generationsPerPage = g.pedigree.gensPerPage;
    // The run's general limit serves here as the number of generations over all charts.
    p.totalGenerations = g.limit;
    p.rin = g.startRIN;
    p.mrin = g.marriage;
    p.chartNumber = g.pedigree.chartNumber;
    p.continuedFromChart = g.pedigree.prevChart;
    p.continuedFromPosition = g.pedigree.prevPosition;
    p.nextChartNumber = g.pedigree.nextChart;
    return p;
}

CReport* CreatePedigreeChartReport(const PedigreeReportParams& params)
{
    // The caller receives a newly allocated report and has to see to its deletion.
    return new CPedigreeChartReport(params);
}

CPedigreeChartReport::CPedigreeChartReport(const PedigreeReportParams& params)
    : CCollectedReport(IDS_PEDIGREE_CHART, {&ReportSettingsSnapshot::PedRptPageLM, &ReportSettingsSnapshot::PedRptPageTM,
                                            &ReportSettingsSnapshot::PedRptPageRM, &ReportSettingsSnapshot::PedRptPageBM}),
      m_params(params)
{
    // keeps (1): 1 divides the layout by G - 1 = 0, more than 6 overruns the tables.
    m_params.generationsPerPage = std::max(4, std::min(6, m_params.generationsPerPage));
    // A total of at least 1 keeps the root itself inside the limit. With exactly 1, the generation
    // loop of RenderChartPage ends at once and no ancestors are drawn.
    m_params.totalGenerations = std::max(1, m_params.totalGenerations);
}

CPedigreeChartReport::~CPedigreeChartReport() = default;

// Gives the option that tells the name drawing whether and how to add a record number. Suppressing
// the numbers wins over the append setting by returning 0.
int CPedigreeChartReport::NumberOption() const
{
    return Settings().PedRptSuppressRIN ? 0 : Settings().Options.m_nAppendVal;
}

// ---- Collection -------------------------------------------------------------------------

int CPedigreeChartReport::CollectData(CPrintInfo*, int, int height, CDC*, int)
{
    // The blank chart and the fixed form need no collected charts, so they report one page without
    // running the collector. The settings are read directly because m_fixedForm is not set until
    // CreateResources.
    if (m_params.chartMode == 0 || Settings().PedRptVIP)
        return 1;
    // The index line height from the name font's size; a size of 0 gives no
    // rows, which the collector refuses with its message.
    // The same count as the index pages: the indicator legend's room is
    // taken off the foot when indicators are on, as the pages take it.
    const ReportFontSpec name = ParseReportFont(Settings().Options.m_fonts[kFontPedName]);
    // The 166 must equal the amount CreateResources adds to the bottom margin. If the two
    // differed, the number of index rows collected per page would not match the room on the page.
    const int legend = Settings().PedRptRelInd || Settings().PedRptParInd ? 166 : 0;
    const int rows = PedigreeIndexRowsPerPage(height - legend - 8, name.points);
    PedigreeOptions o;
    o.mode = m_params.chartMode;
    o.indexWanted = m_params.makeIndex;
    o.indexOnly = m_params.indexOnly;
    o.totalGenerations = m_params.totalGenerations;
    o.generationsPerChart = m_params.generationsPerPage;
    // The numbering values let a run carry on from an earlier one: the first chart gets firstChart
    // as its number, and the previous chart and position say where it hangs on.
    o.firstChart = m_params.chartNumber;
    o.previousChart = m_params.continuedFromChart;
    o.previousPosition = m_params.continuedFromPosition;
    o.nextChart = m_params.nextChartNumber;
    o.rin = m_params.rin;
    o.marriage = m_params.mrin;
    o.indexRowsPerPage = rows;
    o.numbering = Settings().PedRptChartNumType;
    o.host = CollectHost();
    return PagesCollected(CollectPedigreeChart(Collected(), o));
}

void CPedigreeChartReport::FreeData()
{
    // Mode 0 is left out because CollectData returns before collecting anything for it.
    if (m_params.chartMode != 0)
        FreePedigreeCollection(Collected());
}

// ---- Fonts and geometry -----------------------------------------------------------------

void CPedigreeChartReport::CreateFonts()
{
    // The fonts depend on the chart mode and on the generations per page, so CreateResources
    // applies the fixed form's overrides before it calls this. Plain sizes such as 106 or 92 are
    // thousandths of an inch, the unit of MM_HIENGLISH, while sizes in points go through
    // PointsToHeight.
    const COptions& opt = Settings().Options;
    const bool blank = m_params.chartMode == 0;
    const ReportFontSpec data = ParseReportFont(opt.m_fonts[kFontPedData]);
    const ReportFontSpec title = ParseReportFont(opt.m_fonts[kFontPedTitle]);
    const ReportFontSpec heads = ParseReportFont(opt.m_fonts[kFontPedHdrs]);
    const ReportFontSpec prim = ParseReportFont(opt.m_fonts[kFontPedPrim]);
    const ReportFontSpec name = ParseReportFont(opt.m_fonts[kFontPedName]);
    const wchar_t* df = data.face;
    if (blank)
        m_fTitle.Reset(MakeReportFont(PointsToHeight(16), 800, false, FF_SWISS, df));
    else
        m_fTitle.Reset(MakeReportFont(PointsToHeight(title.points), title.weight, false, FF_SWISS, title.face));
    m_fMedium106.Reset(MakeReportFont(106, 500, false, FF_SWISS, df));
    m_fThin108.Reset(MakeReportFont(108, 100, false, FF_SWISS, df));
    m_fMedium120.Reset(MakeReportFont(120, 500, false, FF_SWISS, df));
    m_fNormal92.Reset(MakeReportFont(92, 400, false, FF_SWISS, df));
    m_fNormal87.Reset(MakeReportFont(87, 400, false, FF_SWISS, df));
    m_fBold.Reset(MakeReportFont(PointsToHeight(blank ? 8 : data.points), 700, false, FF_SWISS, df));
    m_fMedium160.Reset(MakeReportFont(160, 500, false, FF_SWISS, df));
    m_fHeadings.Reset(MakeReportFont(PointsToHeight(heads.points), heads.weight, heads.italic != 0, FF_SWISS, heads.face));
    // Tenths of a point for 4, 5 and 6 generations per page. For 4 generations 70 * 100 / 72 gives
    // 97 thousandths of an inch, which is 7 points; 5 gives 104 and 6 gives 111. The subscript
    // relies on generationsPerPage lying within 4 to 6, as the constructor ensures.
    static const int kSmallTenths[3] = {70, 75, 80};
    m_fSmall.Reset(MakeReportFont(kSmallTenths[m_params.generationsPerPage - 4] * 100 / 72, 400, false, FF_SWISS, df));
    if (blank)
        m_fName.Reset(MakeReportFont(PointsToHeight(8), 500, false, FF_SWISS, df));
    else
        m_fName.Reset(MakeReportFont(PointsToHeight(name.points), name.weight, name.italic != 0, FF_SWISS, name.face));
    m_fRootName.Reset(MakeReportFont(PointsToHeight(prim.points), prim.weight, prim.italic != 0, FF_ROMAN, prim.face));
    m_fData.Reset(MakeReportFont(PointsToHeight(data.points), data.weight, data.italic != 0, FF_ROMAN, df));
    // Pen widths are in logical units, so under MM_HIENGLISH the heavy pen draws 0.010 inch and
    // the light one 0.007 inch.
    m_heavyPen.Reset(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));
    m_lightPen.Reset(::CreatePen(PS_SOLID, 7, RGB(0, 0, 0)));
}

void CPedigreeChartReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    // The options are copied into members so that the fixed form can override some of them below
    // without touching the settings.
    m_relInd = Settings().PedRptRelInd;
    m_parInd = Settings().PedRptParInd;
    m_fixedForm = Settings().PedRptVIP;
    // Data lines begin 20 units below the person's line, negative being downwards. The fixed form
    // sets this to 0.
    m_firstLineOffset = -20;
    m_photos = Settings().PedRptPhotoOpt;
    m_photoRsrv = Settings().PedRptPhotoRsrv;
    m_showOrv = Settings().Options.m_nShowOrvRpt;
    m_chartNumType = Settings().PedRptChartNumType;
    m_includeSubmit = Settings().PedRptIncludeSubmit;
    // The fixed form has one unchanging shape: a single chart of four generations, without index
    // or photos. This has to come before CreateFonts and the layout, since both read these values.
    if (m_fixedForm) {
        m_params.makeIndex = 0;
        m_params.chartMode = 1;
        m_params.generationsPerPage = 4;
        m_params.totalGenerations = 4;
        m_firstLineOffset = 0;
        m_photos = 0;
    }
    CreateFonts();

    const HDC dc = AttribDC(pDC);
    // All measuring below is done in thousandths of an inch, the unit in which the pages are
    // drawn. The old mode is restored once the last width has been taken, so a new measurement
    // belongs before that point.
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    // The bottom margin grows by 166 when relationship or parent indicators are on, which keeps a
    // strip free at the foot for the legend that RenderChartPage draws last.
    const int bottomMargin = Settings().PedRptPageBM + (m_relInd || m_parInd ? 166 : 0);
    PrintableAreaRecord area{};
    GetPrintableArea(dc, Settings().PedRptPageLM, Settings().PedRptPageTM, Settings().PedRptPageRM, bottomMargin, area, 0);
    SetRtfPageFromPrinter(pDC);

    PedigreeMeasures m;
    FontMetrics(pDC, m_fName.Get(), m.nameHeight);
    FontMetrics(pDC, m_fTitle.Get(), m.titleHeight);
    FontMetrics(pDC, m_fData.Get(), m.dataHeight);
    {
        scoped::Select sel(dc, m_fBold.Get());
        // Measured in the bold font because RenderEventLine and RenderEmptyPerson draw the labels
        // in it, with the same WidestOf call.
        m.labelM = WidestOf(pDC, kEventLabels, 6, L"M");
        // Room per ordinance letter: "B" as the layout measures it, or the
        // widest letter string of the language when that is wider.
        const int letter = WidestOf(pDC, kOrdinanceLetters, 4, L"B");
        // RenderOrdinances takes 8/9 of this figure as its step per letter, so the letter's room
        // is scaled up by 9/8 here, and the 1 makes up for the integer division. A widest letter
        // of 90 gives 100 * 9 / 8 + 1 = 113, and 113 * 8 / 9 is 100 again, the letter plus a gap
        // of 10.
        m.labelB = std::max(Width(pDC, L"B"), (letter + 10) * 9 / 8 + 1);
        m.number33 = Width(pDC, L" 33");
        m.recordNumber = Width(pDC, L"-11000");
        if (m_showOrv) {
            // Has to be measured while the bold font is still selected, since the legend's letters
            // are bold. The explanations beside them are measured in the medium font, selected
            // next.
            const int letterRoom = OrdinanceLetterRoom(pDC);
            scoped::Select legendFont(dc, m_fMedium106.Get());
            for (int k = 0; k < 5; ++k)
                m.ordinanceLineEnd[k] = letterRoom + Width(pDC, Str(kOrdinanceTexts[k]));
            TEXTMETRICW medium{};
            ::GetTextMetricsW(AttribDC(pDC), &medium);
            // Distances are counted down from the top of the page area. With a title height of 200
            // the first legend line lies 570 below the top, the same place RenderHeading reaches
            // with its negative offset e.
            m.ordinanceTop = m.titleHeight + kLegendBelowTitle;
            m.ordinanceStep = kLegendStep;
            m.ordinanceLineHeight = std::abs(medium.tmHeight);
        }
    }
    {
        scoped::Select sel(dc, m_fData.Get());
        m.placeSample = Width(pDC, kSamplePlace);
        m.dateSample = Width(pDC, kSampleDate);
    }
    ::SetMapMode(dc, oldMode);
    PedigreeLayoutOptions o;
    o.generations = m_params.generationsPerPage;
    o.split = Settings().PedRptSplit;
    o.showOrv = m_showOrv;
    o.includeSubmit = m_includeSubmit;
    o.suppressRin = Settings().PedRptSuppressRIN;
    o.appendVal = Settings().Options.m_nAppendVal;
    o.photos = m_photos;
    o.photoPlace = Settings().PedRptPhotoPlace;
    o.photoX = Settings().PedRptPhotoX;
    o.photoY = Settings().PedRptPhotoY;
    // Everything drawn on a chart page takes its coordinates from this result. It is computed
    // once, from the measures and options as they stand after the fixed form's overrides.
    m_layout = ComputePedigreeLayout(area, m, o);
    if (m_layout.narrowWarning)
        HostMessage(IDS_PED_NARROW_BOXES, MB_OK | MB_ICONINFORMATION);
}

// ---- Pages ------------------------------------------------------------------------------

void CPedigreeChartReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    // Without a device context or print info there is nothing to draw on and no page number to
    // look up.
    if (!pDC || !pInfo)
        return;
    if (IsRtfMode())
        SetRtfPageFromPrinter(pDC);
    const int page = (int)pInfo->m_nCurPage;
    const int preview = pInfo->m_bPreview ? 1 : 0;
    ::SetTextAlign(pDC->m_hDC, TA_TOP | TA_LEFT);
    // Mode 0 is tested first, but a fixed form does not end up here, because CreateResources has
    // changed its mode to 1.
    if (m_params.chartMode == 0) {
        RenderBlankChart(pDC);
    } else if (m_fixedForm) {
        RenderFixedFormPage(pDC);
    } else if (const PedigreePageEntry* entry = SortPedigreeIndex(Collected(), page)) {
        // Kind 0 is a chart and kind 1 a page of the index. If no entry belongs to the page
        // number, nothing is drawn, yet the RTF page is still closed below so that the page count
        // stays in step.
        if (entry->kind == 0 && entry->chart)
            RenderChartPage(pDC, *entry->chart, preview);
        else if (entry->kind == 1)
            RenderIndexPage(pDC, *entry);
    }
    EndRtfPageUnlessLast(pInfo, (UINT)page);
}

// Builds a label from a role word and a person's number through a language template, so the word
// order is left to the translation. Roles other than F, M and S give the word for unknown.
void CPedigreeChartReport::RenderRoleLabel(CDC* pDC, int x, int y, char role, int number)
{
    const UINT id = role == 'F' ? IDS_WORD_FATHER : role == 'M' ? IDS_WORD_MOTHER
                  : role == 'S' ? IDS_FAM_LABEL_SPOUSE : IDS_UNKNOWN;
    const CString roleText = Str(id);
    const std::wstring n = std::to_wstring(number);
    // The array points into roleText and n, so both have to stay alive until the template has been
    // filled.
    const wchar_t* values[2] = {roleText.GetString(), n.c_str()};
    CString text;
    AfxFormatStrings(text, Str(IDS_PED_ROLE_LABEL), values, 2);
    OutputText(pDC, x, y, text);
}

// Draws the title, the chart number, the line naming the chart this one continues, and the
// ordinance legend. It returns the widths of \" 20\" and \"20\" in the bold font and the ascent of
// the font it leaves selected. RenderLines draws its position numbers in that font, so no font
// change may come between the two calls.
void CPedigreeChartReport::RenderHeading(CDC* pDC, const PedigreeChartRecord& chart, int bw, int& w20s, int& w20,
                                         int& ascent)
{
    const HDC dc = pDC->m_hDC;
    // Title.
    ::SelectObject(dc, m_fTitle.Get());
    OutputText(pDC, m_layout.leftX, m_layout.topY, GetTitle());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    // The offset is negative, since y grows upwards. With a title height of 200, e is -570: the
    // continued-from line starts at -210, the legend's heading at -415, and its five lines run
    // from -570 down to -1130.
    const int e = std::abs(tm.tmInternalLeading) - std::abs(tm.tmHeight) - kLegendBelowTitle;
    // A chart that names itself at position 1 as its predecessor is the start of the numbering, so
    // it gets no continued-from line. A first chart that was given an earlier chart by the
    // parameters does get one.
    if (chart.previousChart != chart.chart || chart.previousPosition != 1) {
        ::SelectObject(dc, m_fThin108.Get());
        OutputText(pDC, m_layout.leftX, m_layout.topY + e + 360,
                   Inserts(IDS_PED_CONTINUED_FROM, chart.previousPosition, chart.previousChart));
    }
    ::SelectObject(dc, m_fBold.Get());
    w20s = Width(pDC, L" 20");
    w20 = Width(pDC, L"20");
    // Chart number at the top right.
    ::SelectObject(dc, m_fMedium120.Get());
    // The template receives a second value of 0, as Inserts takes two numbers.
    const CString number = Inserts(IDS_PED_CHART_NUMBER, chart.chart, 0);
    OutputText(pDC, m_layout.rightX - Width(pDC, number) - 50, m_layout.topY - 20, number);
    if (m_showOrv) {
        ::SelectObject(dc, m_fBold.Get());
        TEXTMETRICW bold{};
        ::GetTextMetricsW(AttribDC(pDC), &bold);
        ::SelectObject(dc, m_fMedium106.Get());
        TEXTMETRICW medium{};
        ::GetTextMetricsW(AttribDC(pDC), &medium);
        // Half the difference in height centres each bold letter on its smaller explanation.
        // Heights of 130 and 106 raise the letter by 12.
        const int c = (std::abs(bold.tmHeight) - std::abs(medium.tmHeight)) / 2;
        ::SelectObject(dc, m_fBold.Get());
        for (int k = 0; k < 5; ++k)
            OutputText(pDC, m_layout.leftX, m_layout.topY + e + c - k * kLegendStep, OrdinanceLetter(k));
        ::SelectObject(dc, m_fMedium106.Get());
        OutputText(pDC, m_layout.leftX, m_layout.topY + e + 155, Str(IDS_PED_ORD_LEGEND));
        ::SelectObject(dc, m_fBold.Get());
        // The bold font is selected again just for this measurement, so the explanations start
        // where CreateResources assumed they would.
        const int letterRoom = OrdinanceLetterRoom(pDC);
        ::SelectObject(dc, m_fMedium106.Get());
        for (int k = 0; k < 5; ++k)
            OutputText(pDC, m_layout.leftX + letterRoom, m_layout.topY + e - k * kLegendStep, Str(kOrdinanceTexts[k]));
        ::SelectObject(dc, m_fBold.Get());
    }
    // Taken last, because the font selected now differs: bold after the ordinance legend,
    // otherwise the medium font of the chart number.
    ascent = SelectedAscent(pDC);
    (void)bw;
}

// Draws the skeleton of the chart, its rules, connecting lines and position numbers, without
// looking at the people. The root is 1, and the parents of position n are 2n and 2n + 1, the same
// numbering RenderChartPage uses for its slots.
void CPedigreeChartReport::RenderLines(CDC* pDC, int w20, int ascent)
{
    const HDC dc = pDC->m_hDC;
    const PedigreeLayout& L = m_layout;
    const int G = m_params.generationsPerPage;
    const int X0 = L.firstColumnX, W = L.columnWidth, w20h = w20 / 2;
    // The root's line, heavy, and its number.
    HGDIOBJ own = ::SelectObject(dc, m_heavyPen.Get());
    MoveTo(pDC, L.leftX + 100, L.fatherLineY[0]);
    LineTo(pDC, X0 + W - 120, L.fatherLineY[0]);
    ::SelectObject(dc, own);
    OutputText(pDC, L.leftX, L.fatherLineY[0] + ascent + 6, L"1");
    // The spouse's line and role label.
    MoveTo(pDC, X0 + 70, L.motherLineY[0]);
    LineTo(pDC, X0 + W - 120, L.motherLineY[0]);
    {
        HGDIOBJ before = ::SelectObject(dc, m_fNormal92.Get());
        RenderRoleLabel(pDC, X0 + 40, L.motherLineY[0] - 20, 'S', 1);
        ::SelectObject(dc, before);
    }
    // Column 1: the parents.
    MoveTo(pDC, X0, L.fatherLineY[0] + 480);
    LineTo(pDC, X0, L.fatherLineY[1]);
    ::SelectObject(dc, m_lightPen.Get());
    LineTo(pDC, X0 + W, L.fatherLineY[1]);
    ::SelectObject(dc, own);
    MoveTo(pDC, X0, L.fatherLineY[0]);
    LineTo(pDC, X0, L.motherLineY[1]);
    ::SelectObject(dc, m_lightPen.Get());
    LineTo(pDC, X0 + W, L.motherLineY[1]);
    ::SelectObject(dc, own);
    OutputText(pDC, X0 - w20h - 25, L.fatherLineY[1] + ascent + 10, L"2");
    OutputText(pDC, X0 - w20h - 25, L.motherLineY[1] + ascent + 10, L"3");
    // Columns 2 and up.
    for (int g = 2; g < G; ++g) {
        // In a split last column the mothers stand one column further right than the fathers, so
        // that both can use more height. This can apply to the last column alone.
        const bool split = L.splitLastColumn && g == G - 1;
        const int V = split ? 150 : 0;
        for (int j = 0; j < (1 << (g - 1)); ++j) {
            const int yF = L.fatherLineY[g] + j * L.pairStep[g];
            const int yM = L.motherLineY[g] + j * L.pairStep[g];
            ::SelectObject(dc, m_lightPen.Get());
            // The father's rule is drawn from right to left, so the pen ends at the corner where
            // the connecting line to the mother starts. Father's rule, connector and mother's rule
            // thus form one continuous path, and reordering these calls would break it.
            MoveTo(pDC, X0 + g * W - V, yF);
            LineTo(pDC, X0 + (g - 1) * W, yF);
            ::SelectObject(dc, own);
            LineTo(pDC, X0 + (g - 1) * W, yM);
            ::SelectObject(dc, m_lightPen.Get());
            LineTo(pDC, X0 + (split ? g + 1 : g) * W, yM);
            ::SelectObject(dc, own);
            // Pair j of column g holds positions 2^g + 2j and the one after it. In column 2 the
            // first pair is 4 and 5, the second 6 and 7.
            const int n = (1 << g) + 2 * j;
            wchar_t text[16];
            swprintf(text, 16, L"%d", n);
            // Two-digit numbers move left by the full width of \"20\" and single digits by half of
            // it, so that they end at about the same distance from the rule.
            OutputText(pDC, X0 + (g - 1) * W - (n > 9 ? w20 : w20h) - 25, yF + ascent + 10, text);
            swprintf(text, 16, L"%d", n + 1);
            const int xm = (split ? X0 + g * W : X0 + (g - 1) * W) - (n + 1 > 9 ? w20 : w20h) - 25;
            int ym = yM + ascent + 10;
            // The y of the child's rule in the column before. Pairs with an even j belong to a
            // father there and odd ones to a mother, so pair 3 of column 3 hangs on the mother of
            // pair 1 in column 2, position 7.
            const int childY = L.fatherLineY[g - 1] + (j / 2) * L.pairStep[g - 1] +
                               (j % 2 ? L.motherLineY[g - 1] - L.fatherLineY[g - 1] : 0);
            // Where the columns are dense, a mother's number can reach up to her child's rule and
            // be crossed by it. With the rule at 5000 a number starting at 5060 is lowered to
            // 5000, while one starting at 5130 stays where it is.
            if (!split && ym >= childY && ym - childY < 120)
                ym = childY;
            if (split && m_params.chartMode == 2 && (!m_photos || L.photoHeight[g] == 0))
                ym = yM;
            OutputText(pDC, xm, ym, text);
        }
    }
}

// Draws the box with the submitter's name, address, phone and date at the foot of the first
// column, or just the date when the submitter is not wanted. The split is the distance from the
// left edge to the line between the phone cell and the date cell.
void CPedigreeChartReport::RenderSubmitterBlock(CDC* pDC, int bw, int split)
{
    const HDC dc = pDC->m_hDC;
    const PedigreeLayout& L = m_layout;
    // RenderChartPage measures today's date in this same choice of font to find the split. A
    // change here has to be made there too, or the date may outgrow its cell.
    HFONT dateFont = m_params.generationsPerPage == 4 ? m_fBold.Get()
                   : m_params.generationsPerPage == 5 ? m_fMedium106.Get() : m_fNormal92.Get();
    if (!m_includeSubmit) {
        ::SelectObject(dc, dateFont);
        OutputText(pDC, L.leftX, L.bottomY + 120, GetTodayText());
        return;
    }
    ::SelectObject(dc, m_fNormal92.Get());
    // The box reaches from bottomY up to 1160 above it, and its lowest 300 form the foot with the
    // two cells.
    RectangleXY(pDC, L.leftX, L.bottomY + 1160, L.leftX + bw, L.bottomY);
    MoveTo(pDC, L.leftX, L.bottomY + 300);
    LineTo(pDC, L.leftX + bw, L.bottomY + 300);
    MoveTo(pDC, L.leftX + split, L.bottomY + 300);
    LineTo(pDC, L.leftX + split, L.bottomY);
    OutputText(pDC, L.leftX + 40, L.bottomY + 1140, Str(IDS_PED_SUBMITTER));
    OutputWrappedTextStr(pDC, L.leftX + 40, L.bottomY + 280, RECT{L.leftX + 40, 0, L.leftX + split - 20, 0},
                         Str(IDS_PED_SUBMIT_PHONE));
    OutputText(pDC, L.leftX + split + 40, L.bottomY + 280, Str(IDS_PED_SUBMIT_DATE));
    ::SelectObject(dc, dateFont);
    const CString today = GetTodayText();
    // Centres the date in the right cell. With a split of 2000, a box width of 3000 and a date 600
    // wide it starts at 2200, leaving 200 on either side.
    OutputText(pDC, L.leftX + (split + bw - Width(pDC, today)) / 2, L.bottomY + 170, today);
    // Name, four address lines (the last with the country) and the phone.
    const RECT full{L.leftX + 40, 0, L.leftX + bw - 20, 0};
    // Heights above bottomY for texts 0 to 4. The rows are fixed, so an empty address line leaves
    // a gap and the lines after it do not move up.
    static const int kRows[5] = {1000, 860, 720, 580, 440};
    for (int i = 0; i < 5; ++i) {
        CString text = GetFileSubmitterText(i).c_str();
        if (i == 4) {
            // The country joins the last address line and is printed there even when that line is
            // otherwise empty.
            const CString country = GetFileSubmitterText(5).c_str();
            if (!country.IsEmpty())
                text += L"   " + country;
        }
        if (!text.IsEmpty())
            OutputWrappedTextStr(pDC, L.leftX + 40, L.bottomY + kRows[i], full, text);
    }
    // The phone stands on the line below its label in the foot's left cell,
    // after the label's width where it fits there, else from the cell's
    // left edge; it is never cut: where the cell is still too narrow it is
    // drawn whole in the font stepped down, clear of the date's cell.
    const CString phone = GetFileSubmitterText(6).c_str();
    if (!phone.IsEmpty()) {
        const int right = L.leftX + split - 20;
        int x = L.leftX + 40 + Width(pDC, Str(IDS_PED_SUBMIT_PHONE) + L" ");
        if (x + Width(pDC, phone) > right)
            x = L.leftX + 40;
        // The room is held at 0 or more, in case the cell is narrower than its own margins.
        fitrule::OutputWhole(*this, pDC, x, L.bottomY + 170, phone, std::max(0, right - x));
    }
}

// Draws one collected chart. The rules come first, then the root and spouse, then the ancestors
// column by column, each person storing the parents in slots that the next column reads. The
// indicator legend comes last, since it depends on which indicators the people needed.
void CPedigreeChartReport::RenderChartPage(CDC* pDC, const PedigreeChartRecord& chart, int preview)
{
    const HDC dc = pDC->m_hDC;
    const PedigreeLayout& L = m_layout;
    const int G = m_params.generationsPerPage;
    const int X0 = L.firstColumnX, W = L.columnWidth;
    HGDIOBJ before = ::SelectObject(dc, m_fNormal92.Get());
    m_legendFlags = 0;
    // Slots are cleared for each chart, so an ancestor of the chart drawn before cannot show up in
    // an empty position of this one.
    for (Slot& s : m_slots)
        s = Slot();

    // The submitter block's width and the split of its foot.
    const int bw = std::min(W - L.leftX + X0 - 100, 3000);
    const int wCaption = Width(pDC, Str(IDS_PED_SUBMIT_DATE));
    ::SelectObject(dc, G == 4 ? m_fBold.Get() : G == 5 ? m_fMedium106.Get() : m_fNormal92.Get());
    const int wToday = Width(pDC, GetTodayText());
    // The date cell gets the wider of caption and date, plus 40 on each side. With a width of
    // 3000, a caption of 500 and a date of 700 the split falls at 2220.
    const int split = bw - std::max(wCaption, wToday) - 80;

    int w20s = 0, w20 = 0, ascent = 0;
    RenderHeading(pDC, chart, bw, w20s, w20, ascent);
    RenderLines(pDC, w20, ascent);
    RenderSubmitterBlock(pDC, bw, split);

    // The root's spouse.
    CString indicator;
    if (chart.spouse > 0) {
        ::SelectObject(dc, m_fName.Get());
        CIndividual spouse;
        // K5_GetRecord counts as successful when it returns 1. If the record cannot be read, the
        // spouse's name is left out and the chart goes on.
        if (K5_GetRecord(chart.spouse, kKindIndividual, &spouse, 0, kNavExact) == 1) {
            int width = W - 80;
            if (m_relInd || m_parInd) {
                GetRelationshipIndicator(indicator, m_legendFlags, chart.spouse, m_relInd, m_parInd, 0);
                if (!indicator.IsEmpty())
                    width = W - L.leftX + X0 - Width(pDC, indicator) - 100;
            }
            fitrule::OutputName(*this, pDC, X0 + 70,
                                L.motherLineY[0] + SelectedAscent(pDC) + BaselineAboveRule(pDC, 20, 10), spouse,
                                NumberOption(), indicator, width + Width(pDC, indicator));
        }
    }
    // The root.
    const ParentFamily rootParents = GetParentFamily(chart.rin);
    if (chart.rin > 0) {
        ::SelectObject(dc, m_fRootName.Get());
        CIndividual root;
        if (K5_GetRecord(chart.rin, kKindIndividual, &root, 0, kNavExact) == 1) {
            int width = W + X0 - L.leftX - 100;
            indicator.Empty();
            if (m_relInd || m_parInd) {
                GetRelationshipIndicator(indicator, m_legendFlags, chart.rin, m_relInd, m_parInd, rootParents.marriage);
                if (!indicator.IsEmpty())
                    width -= Width(pDC, indicator);
            }
            // RenderPersonEntry takes the room for the name from this member, not from a
            // parameter, so it has to be set right before each call. It excludes the indicator,
            // whose width is added back there.
            m_nameRoom = width;
            RenderPersonEntry(pDC, m_fRootName.Get(), chart.rin, X0, L.fatherLineY[0] + 6, L.leftX + 100,
                              W + X0 - 100, chart.marriage, 1, 0, root, chart.spouse, 0, preview, indicator);
        }
        // Enters the root at position 1 of this chart, so that a later meeting with the same
        // person becomes a reference to this place.
        UpdatePedigreeRecord(Collected(), chart.rin, chart.chart, 1);
    }
    // Slot p holds the person at position p together with that person's parents' marriage. Slots 2
    // and 3 start off the column loop below.
    m_slots[1].rin = chart.rin;
    m_slots[1].parents = rootParents.marriage;
    m_slots[2].rin = rootParents.father;
    m_slots[3].rin = rootParents.mother;

    // Continuation numbers of this chart: the charts the collector made
    // from it, by position (keeps (4)).
    std::vector<std::pair<int32_t, int32_t>> continuations;   // position, chart number
    if (m_params.chartMode == 2) {
        for (const auto& e : Collected().pageIndex) {
            if (!e || e->collector != kCollectorPedigree)
                continue;
            auto* p = static_cast<const PedigreePageEntry*>(e.get());
            // The chart must name this one as its predecessor. The tests on generation and root
            // keep out a first chart, which may name itself as the chart it continues.
            if (p->kind == 0 && p->chart && p->chart->previousChart == chart.chart && p->chart->generation > 1 &&
                p->chart->rin != chart.rin)
                continuations.emplace_back(p->chart->previousPosition, p->chart->chart);
        }
    }

    // Two limits end the loop: the columns of the page and the total over all charts. A chart
    // whose root is in generation 4 of 6 in all draws two columns of ancestors, even if the page
    // has room for more.
    for (int g = 1; g < G && chart.generation + g <= m_params.totalGenerations; ++g) {
        const bool lastColumn = g == G - 1;
        const bool split = L.splitLastColumn && lastColumn;
        for (int p = 1 << g; p < (1 << (g + 1)); ++p) {
            const int j = p - (1 << g);
            const bool mother = p % 2 == 1;
            // Father and mother of a pair share the pair index j / 2. Position 6 in column 2 has j
            // = 2, so it is the father of pair 1 and stands one pairStep from the father of pair
            // 0.
            const int lineY = (mother ? L.motherLineY[g] : L.fatherLineY[g]) + (j / 2) * L.pairStep[g];
            const int fatherY = L.fatherLineY[g] + (j / 2) * L.pairStep[g];
            int x = X0 + (g - 1) * W;
            // Outside the last column, room for \" 20\" is kept free at the right, because the
            // position numbers of the next column are drawn there.
            int rightX = X0 + g * W - (lastColumn ? 0 : w20s);
            if (mother && split) {
                x += W;
                rightX = X0 + (g + 1) * W;
            }
            const int32_t rin = m_slots[p].rin;
            // An unknown person gets an empty form with labels. The slots of that person's parents
            // stay 0, so the positions further up the line become empty forms as well.
            if (rin <= 0) {
                ::SelectObject(dc, m_fBold.Get());
                RenderEmptyPerson(pDC, x, lineY, g + 1, mother ? 'F' : 'M');
                continue;
            }
            PedigreePlacement placed;
            // A person without an entry is registered at this position. An entry for this very
            // chart and position, as when the page is drawn again, lets the person be drawn in
            // full, while an entry for another place leads to a reference.
            if (!FindPedigreeChartEntry(Collected(), rin, placed)) {
                UpdatePedigreeRecord(Collected(), rin, chart.chart, p);
            } else if (placed.chart != chart.chart || placed.position != p) {
                ::SelectObject(dc, m_fMedium106.Get());
                RenderPlacedReference(pDC, x, lineY, X0 + g * W, g + 1, rin, placed.chart, placed.position);
                // Leaving here also keeps the parents out of the slots, so the line is not
                // repeated behind a reference.
                continue;   // keeps (3)
            }
            CIndividual ind;
            const bool loaded = K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) == 1;
            const ParentFamily parents = GetParentFamily(rin);
            m_slots[p].parents = parents.marriage;
            uint64_t continuation = 0;
            // A continuation number needs a further generation within the total and at least one
            // known parent. For example, if chart 2 was collected from position 8 of this chart,
            // position 8 shows a 2 at the right end of its line.
            if (lastColumn && chart.generation + g < m_params.totalGenerations && m_params.chartMode == 2 &&
                (parents.father || parents.mother)) {
                for (const auto& c : continuations)
                    if (c.first == p)
                        continuation = (uint64_t)(uint32_t)c.second;
            }
            ::SelectObject(dc, m_fBold.Get());
            // Measured in the bold font, in which RenderPersonEntry draws the number, with a gap
            // of 30 so that the name does not run into it.
            int reserved = 0;
            if (continuation)
                reserved = Width(pDC, CString(std::to_wstring(continuation).c_str())) + 30;
            ::SelectObject(dc, m_fName.Get());
            indicator.Empty();
            int nameWidth = W - reserved - 15;
            if (m_relInd || m_parInd) {
                GetRelationshipIndicator(indicator, m_legendFlags, rin, m_relInd, m_parInd, m_slots[p / 2].parents);
                if (!indicator.IsEmpty())
                    nameWidth -= Width(pDC, indicator);
            }
            if (loaded) {
                m_nameRoom = nameWidth;
                RenderPersonEntry(pDC, m_fName.Get(), rin, x, lineY, x, rightX, m_slots[p / 2].parents, g + 1,
                                  fatherY, ind, mother ? m_slots[p - 1].rin : 0, continuation, preview, indicator);
            }
            // The bound keeps both subscripts below 64: position 31 fills slots 62 and 63, and the
            // sixth column has nowhere further to pass its parents. People who continue on another
            // chart pass none on either.
            if (!(lastColumn && continuation) && 2 * p + 1 < 64) {
                m_slots[2 * p].rin = parents.father;
                m_slots[2 * p + 1].rin = parents.mother;
            }
        }
    }
    // Has to follow the people, since the GetRelationshipIndicator calls gather in m_legendFlags
    // what the legend explains. It is drawn in the strip that CreateResources kept free below
    // bottomY.
    if (m_relInd || m_parInd)
        DrawRelationshipLegend(pDC, L.leftX, L.bottomY - 10, m_fMedium106.Get(), m_fBold.Get(), m_legendFlags,
                               L.rightX, 0, m_relInd, m_parInd);
    ::SelectObject(dc, before);
}

// Draws one person's name, continuation number, photo, event lines and ordinance letters. The
// layout tables for the column decide on the photo and the number of data lines. The y given is
// that of the person's rule: the name stands above it and the data hangs below.
void CPedigreeChartReport::RenderPersonEntry(CDC* pDC, HFONT nameFont, int32_t rin, int x, int y, int leftX,
                                             int rightX, int32_t mrin, int generation, int fatherLineY,
                                             CIndividual& ind, int32_t spouse, uint64_t continuation, int preview,
                                             const CString& indicator)
{
    const HDC dc = pDC->m_hDC;
    const PedigreeLayout& L = m_layout;
    // The layout tables have one entry per column, so the generation, which counts from 1, is
    // turned into a subscript and held within 0 to 5.
    const int col = std::max(0, std::min(5, generation - 1));
    const int G = m_params.generationsPerPage;
    const bool root = generation == 1;
    const bool lastColumn = col == G - 1;
    const bool split = L.splitLastColumn && lastColumn;
    ::SelectObject(dc, nameFont);
    // The name stands on its line, its descenders clear of the line.
    fitrule::OutputName(*this, pDC, root ? leftX : leftX + 15,
                        y + SelectedAscent(pDC) + BaselineAboveRule(pDC, 20, 10), ind, NumberOption(), indicator,
                        m_nameRoom + Width(pDC, indicator));
    if (continuation) {
        ::SelectObject(dc, m_fBold.Get());
        // Measured after the change to the bold font, so the ascent added to y belongs to the
        // number and not to the name.
        const CString number = std::to_wstring(continuation).c_str();
        OutputText(pDC, rightX - Width(pDC, number), y + SelectedAscent(pDC) + 10, number);
    }
    int dataX = x, dataY = y;
    int firstLine = y + m_firstLineOffset;
    bool pictureAbove = false;
    if (m_photos && L.photoHeight[col] > 0) {
        // Top is the larger value here, since y grows upwards. The picture starts 25 to the right
        // of the person's x and 25 below the rule.
        RECT rect{x + 25, y - 25, x + 25 + L.photoWidth[col], y - 25 - L.photoHeight[col]};
        const int result = OutputPictureAt(rin, pDC, rect, preview, 5, nullptr, kKindIndividual);
        bool drawn = result != kNoPrimaryPicture;
        // With the reserve option on, a missing picture is replaced by an empty frame of the same
        // size, and the data is placed as if a picture were there.
        if (!drawn && m_photoRsrv) {
            RectangleXY(pDC, x + 25, y - 25, x + 25 + L.photoWidth[col], y - 25 - L.photoHeight[col]);
            drawn = true;
        }
        if (drawn) {
            // Placement 0 puts the data to the right of the picture at its usual height. Any other
            // placement puts it below the picture at the usual x.
            if (Settings().PedRptPhotoPlace == 0) {
                dataX = x + 25 + L.photoWidth[col];
            } else {
                dataY = y - 25 - L.photoHeight[col];
                pictureAbove = true;
            }
        }
    }
    const int d = dataY + m_firstLineOffset;
    // Above the data, the ordinance letters may stand beside the picture if 330 or more remains to
    // its right. With x at 2000, a picture 800 wide and rightX at 3100 just 275 remains, so the
    // letters go down to the first data line.
    if (!pictureAbove || rightX - (x + 25 + L.photoWidth[col]) < 330)
        firstLine = d;
    const int q = L.lineStep[col];
    // Any sex letter other than F counts as a man here, so a person of unknown sex gets the lines
    // of a father.
    const bool man = ind.GetSexLetter() != 'F';
    switch (L.dataLineCount[col]) {
    case 1:
        RenderEventLine(pDC, ind, dataX, d, rightX, q, L"bcdu", 0);
        break;
    case 2:
        RenderEventLine(pDC, ind, dataX, d, rightX, q, L"bc", 0);
        RenderEventLine(pDC, ind, dataX, d + q, rightX, q, L"du", 0);
        break;
    case 3:
    case 6: {
        const bool six = L.dataLineCount[col] == 6;
        // Six lines are the same three events with a place line under each, so the distance from
        // event to event doubles.
        const int step = six ? 2 * q : q;
        RenderEventLine(pDC, ind, dataX, d, rightX, q, six ? L"BC" : L"bc", 0);
        // In a split column the mother's form begins at the father's right edge, and her number is
        // drawn just left of that edge. Ending his last event 200 earlier keeps its text away from
        // the number.
        const int duRight = split && man && six ? rightX - 200 : rightX;
        // A couple's marriage is printed once, with the father. The root prints it whatever the
        // sex, while a mother's death line moves up into the place the marriage would take.
        if (man || root) {
            RenderEventLine(pDC, ind, dataX, d + step, rightX, q, six ? L"M" : L"m", mrin);
            RenderEventLine(pDC, ind, dataX, d + 2 * step, duRight, q, six ? L"DU" : L"du", 0);
        } else {
            if (!spouse) {
                // The marriage goes into the father's empty form above.
                const int fx = split ? dataX - L.columnWidth : dataX;
                RenderEventLine(pDC, ind, fx, fatherLineY - 20 + q, fx + (rightX - dataX), q, six ? L"M" : L"m",
                                mrin);
            }
            RenderEventLine(pDC, ind, dataX, d + step, rightX, q, six ? L"DU" : L"du", 0);
        }
        break;
    }
    default:
        break;
    }
    if (m_showOrv)
        RenderOrdinances(pDC, ind, lastColumn ? rightX - 50 : rightX, firstLine, mrin);
}

// Prints one event out of a list of candidates: b, c, d, u and m, in order of preference. An
// upper-case letter asks for a place line under the date as well. Labels are drawn before any
// record is looked at, so a missing event leaves a labelled blank.
void CPedigreeChartReport::RenderEventLine(CDC* pDC, const CIndividual& ind, int x, int y, int rightX, int step,
                                           const wchar_t* letters, int32_t mrin)
{
    const HDC dc = pDC->m_hDC;
    ::SelectObject(dc, m_fBold.Get());
    const int lw = WidestOf(pDC, kEventLabels, 6, L"M");
    const int valueX = x + lw + 50;
    const std::wstring list = letters;
    std::wstring upper = list;
    for (wchar_t& c : upper)
        c = (wchar_t)std::towupper(c);
    size_t chosen = std::wstring::npos;
    // The first candidate with a date wins. For \"bc\", a person without a birth date but with a
    // christening date gets the christening label and date.
    for (size_t i = 0; i < upper.size() && chosen == std::wstring::npos; ++i) {
        const CKyvEvent* e = ChartEventOf(ind, nullptr, upper[i]);
        if (e && e->GetDate().HasValue())
            chosen = i;
    }
    // When no candidate has a date, the first letter decides the label. Its event may still exist
    // and hold a place, which is then printed.
    if (chosen == std::wstring::npos)
        chosen = 0;
    const wchar_t letter = upper[chosen];
    const bool withPlace = list[chosen] == letter;   // upper case in the list
    OutputText(pDC, x + 10, y + 2, Str(ChartEventLabelId(letter)));
    OutputText(pDC, x + 10 + lw, y + 2, L":");
    if (withPlace) {
        OutputText(pDC, x + 10, y + step + 2, Str(IDS_PED_PLACE_LABEL));
        OutputText(pDC, x + 10 + lw, y + step + 2, L":");
    }
    ::SelectObject(dc, m_fData.Get());
    // The marriage comes from its own record, not from the person, so it needs the marriage
    // number. Without one, or if the record cannot be read, just the labels remain.
    if (letter == L'M') {
        if (!mrin)
            return;
        CMarriage marriage;
        if (K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact) != 1)
            return;
        const CMarriageEvent& event = marriage.GetMarriageEvent();
        CString text = event.FormatDate();
        const bool number = !Settings().PedRptSuppressRIN && Settings().Options.m_nAppendVal == 1;
        CString status;
        if (marriage.m_cStatus == 'D')
            status = Str(IDS_MARLIST_DIVORCED);
        else if (marriage.m_cStatus == 'N')
            status = Str(IDS_MARLIST_NOT_MARRIED);
        CString full = text;
        if (!status.IsEmpty())
            full += L" " + status;
        if (number)
            full += L"  -- " + CString(std::to_wstring(mrin).c_str());
        // Both sides contain the label's room, so this asks whether the full text is wider than
        // the space after the label. If so, a shorter status word and tighter spacing are tried
        // first, and OutputWhole deals with what is still too wide.
        if (rightX - x < lw + 50 + Width(pDC, full) && !status.IsEmpty()) {
            status = Str(marriage.m_cStatus == 'D' ? IDS_FAM_DIVORCED : IDS_PED_NOT_MARRIED_SHORT);
            status.Trim();
            full = text + status;
            if (number)
                full += L"--" + CString(std::to_wstring(mrin).c_str());
        }
        fitrule::OutputWhole(*this, pDC, valueX, y, full, rightX - valueX);
        if (withPlace)
            fitrule::OutputPlace(*this, pDC, valueX, y + step, event, rightX - valueX);
        return;
    }
    const CKyvEvent* event = ChartEventOf(ind, nullptr, letter);
    if (!event)
        return;
    // The ordinance letters share the birth or christening date's line
    // only: the place line below keeps the whole width, as every other
    // place line of the box does, so one place reads the same in each.
    const int placeRoom = rightX - (lw + 50) - x;
    int room = placeRoom;
    if (m_showOrv && (letter == L'B' || letter == L'C'))
        room -= (Width(pDC, L"B") * 8 / 9 - 4) * 5;
    // The date whole (in a smaller size where it is wider than its room).
    fitrule::OutputWhole(*this, pDC, valueX, y, event->FormatDate(), room);
    if (withPlace)
        fitrule::OutputPlace(*this, pDC, valueX, y + step, *event, placeRoom);
}

// Prints the letters for the completed ordinances, right-aligned on the given line. Each letter
// has a fixed cell, so a missing one leaves its gap and the same ordinance stays in the same place
// from person to person.
void CPedigreeChartReport::RenderOrdinances(CDC* pDC, const CIndividual& ind, int rightX, int y, int32_t mrin)
{
    ::SelectObject(pDC->m_hDC, m_fBold.Get());
    // This has to stay the counterpart of labelB in CreateResources, which told the layout how
    // much room a letter takes.
    const int t = std::max(Width(pDC, L"B"), (WidestOf(pDC, kOrdinanceLetters, 4, L"B") + 10) * 9 / 8 + 1) * 8 / 9;
    // With a cell of 100 the letters start 520 left of rightX, and the last cell ends 20 before
    // it.
    const int first = rightX - (5 * t + 20);
    int states[5] = {ind.GetBaptism().GetOrdinanceState(), ind.GetEndowment().GetOrdinanceState(),
                     ind.GetSealingToParents().GetOrdinanceState(), 0, 0};
    // The last two states belong to the marriage. Without a marriage number they stay 0 and are
    // not printed.
    if (mrin) {
        const int sealing = K5_GetSealingState(mrin, kKindMarriage);
        states[3] = sealing >= 2 ? sealing : 0;
        const int children = K5_GetChildrenOrdinanceCompletion(mrin, kKindMarriage);
        // The completion value is mapped to the states used below: 1 and 2 give a capital letter,
        // 3 and above a small one, and 0 prints nothing.
        states[4] = children >= 1 ? (children >= 3 ? 3 : 2) : 0;
    }
    for (int k = 0; k < 5; ++k) {
        if (states[k] < 2)
            continue;
        CString letter = OrdinanceLetter(k);
        // State 3 is shown by the small letter and state 2 by the capital one, while lower states
        // were skipped above.
        if (states[k] == 3)
            UniCStringLower(letter);
        OutputText(pDC, first + k * t, y, letter);
    }
}

// Stands in for a person already drawn elsewhere: the name above the rule and, below it, the
// position and chart to look up. The caller selects the font.
void CPedigreeChartReport::RenderPlacedReference(CDC* pDC, int x, int y, int rightX, int generation, int32_t rin,
                                                 int32_t chart, int32_t position)
{
    CIndividual ind;
    if (K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) == 1)
        fitrule::OutputName(*this, pDC, x + 15, y + 116, ind, NumberOption(), CString(), rightX - x - 30);
    const CString text = Inserts(IDS_PED_SEE_CHART, position, chart);
    // The translated text may contain a line break. AfxFormatStrings has filled in the numbers by
    // then, so the text is cut here and drawn as two lines, with a carriage return before the
    // break removed.
    const int brk = text.Find(L'\n');
    CString first = brk < 0 ? text : text.Left(brk), rest = brk < 0 ? CString() : text.Mid(brk + 1);
    first.TrimRight(L"\r");
    OutputText(pDC, x + 15, y - 10, first);
    // The second line moves closer to the first from generation 5 on, where less height is left
    // for each person.
    if (!rest.IsEmpty())
        OutputText(pDC, x + 15, generation >= 5 ? y - 95 : y - 110, rest);
}

// Draws just the labels of a person's data lines, to be filled in by hand. The caller selects the
// bold font, so that the colons line up with those of RenderEventLine.
void CPedigreeChartReport::RenderEmptyPerson(CDC* pDC, int x, int y, int generation, char sex)
{
    const int col = std::max(0, std::min(5, generation - 1));
    const int n = m_layout.dataLineCount[col];
    if (n == 0)
        return;
    const int q = m_layout.lineStep[col];
    const int lw = WidestOf(pDC, kEventLabels, 6, L"M");
    int yy = y - 10 + 3;
    // Each call draws one label with its colon and moves yy on by the column's line step. The
    // order of the calls is therefore the order of the lines on the page.
    auto label = [&](UINT id) {
        OutputText(pDC, x + 10, yy, Str(id));
        OutputText(pDC, x + 10 + lw, yy, L":");
        yy += q;
    };
    label(IDS_ABBREV_BIRTH);
    if (n > 3)
        label(IDS_PED_PLACE_LABEL);
    // A mother's form has no marriage, as it stands with the father. With six data lines a father
    // gets birth, marriage and death, each with a place, and a mother just four lines.
    if (n > 2 && sex == 'M') {
        label(IDS_ABBREV_MARRIAGE);
        if (n > 3)
            label(IDS_PED_PLACE_LABEL);
    }
    if (n > 1) {
        label(IDS_ABBREV_DEATH);
        if (n > 3)
            label(IDS_PED_PLACE_LABEL);
    }
}
