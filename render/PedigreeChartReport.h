// render/PedigreeChartReport.h
// CPedigreeChartReport: the pedigree chart on the printer, in the print
// preview and as an RTF file. One generation per column from left to right,
// each person on a horizontal line with the data lines below the name,
// fathers above mothers; deeper ancestry goes on continuation charts whose
// numbers stand beside the persons of the last column.
//
// Geometry (0.001 inch, y upward, page positions negative): OnBeginPrinting
// measures the fonts and sample texts on the output context once, chooses
// a layout type (0-4), the column width and, column by column from the
// outermost in, the couples' lines, data-line counts, line steps and
// picture sizes (PedigreeLayout.cpp). The tables are relative to the tree
// top until the end of the layout, page positions afterwards.
// Invariants:
//  (1) generations per page are 4, 5 or 6: the column tables have six
//      entries and the layout divides by G - 1;
//  (2) a page is drawn only from its chart record and the collection's
//      placement file, so any page may be drawn alone, in any order, twice;
//  (3) a person whose placement is another chart or position gets the
//      two-line reference, never a second full entry;
//  (4) continuation numbers are the collector's: sequential from the chart
//      record's next number, or by formula in 64 bits (PedigreeCollect.h);
//  (5) every text, line and picture goes through the report primitives.
// Calls: the report base and its primitives, the pedigree collector, the
// record model (names, dates, places, ordinances), the report settings.
#ifndef KYV_RENDER_PEDIGREECHARTREPORT_H
#define KYV_RENDER_PEDIGREECHARTREPORT_H

#include "base/ScopedHandles.h"
#include "collect/PedigreeCollect.h"
#include "render/CollectedReport.h"
#include "ui/PageMetrics.h"

#include <cstdint>

class CIndividual;

// What the Reports dialog hands the pedigree chart (its report parameters).
struct PedigreeReportParams {
    int chartMode = 1;              // 0 blank form, 1 one chart, 2 with continuation charts
    int makeIndex = 0;              // index pages after the charts
    int indexOnly = 0;              // index pages only
    int totalGenerations = 5;       // generations in all
    int generationsPerPage = 5;     // 4, 5 or 6 (other values are clamped)
    int32_t rin = 0;                // the chart's first person
    int32_t mrin = 0;               // the marriage whose spouse is shown, 0 = none
    int32_t chartNumber = 1;
    int32_t continuedFromChart = 1;
    int32_t continuedFromPosition = 1;
    int32_t nextChartNumber = 2;
};

// The parameters of the settings of section PedRpt for a start person and
// marriage: ChartType gives the mode, IndexType the index flags,
// GensPerPage and TotGens the generations.
PedigreeReportParams PedigreeParamsFromSettings(const ReportSettingsSnapshot& settings, int32_t rin, int32_t mrin);

// The parameters of a run the Reports sheet dispatched.
PedigreeReportParams PedigreeParamsOfRun(const ReportRunParams& run);

// Rows of one name-index page for the distance from the chart's top to its
// bottom edge (0.001 inch) and the name font's size in points; the
// collector cuts the index with the same count. 0 when not one row fits.
int PedigreeIndexRowsPerPage(int topToBottom, int namePoints);

// The pedigree chart report, ready to be handed to a view.
CReport* CreatePedigreeChartReport(const PedigreeReportParams& params);

// Line heights and widths the layout is computed from (0.001 inch).
struct PedigreeMeasures {
    int nameHeight = 0, titleHeight = 0, dataHeight = 0;   // height less internal leading
    int labelM = 0;            // "M" in the bold font
    int labelB = 0;            // "B" in the bold font
    int number33 = 0;          // " 33" in the bold font
    int recordNumber = 0;      // "-11000" in the bold font
    int placeSample = 0;       // the sample place in the data font
    int dateSample = 0;        // the sample date in the data font
    // The ordinance legend at the top left, when shown: the right end of
    // each of its five lines from the left edge (0 = no legend), the depth
    // of its first line's top below the page's top, the step between its
    // lines and their height.
    int ordinanceLineEnd[5] = {};
    int ordinanceTop = 0, ordinanceStep = 0, ordinanceLineHeight = 0;
};

// The options the layout reads.
struct PedigreeLayoutOptions {
    int generations = 5;       // per page, 4-6
    int split = 0;
    int showOrv = 0;
    int includeSubmit = 1;
    int suppressRin = 0;
    int appendVal = 0;
    int photos = 0;            // pictures on
    int photoPlace = 3;        // 0 left of the data, else above
    int photoX = 1000, photoY = 1000;
};

// The page geometry of one chart (see the file comment).
struct PedigreeLayout {
    int leftX = 0, rightX = 0, topY = 0, bottomY = 0;
    int usableWidth = 0, usableHeight = 0;
    int layoutType = 0;        // 0-4
    int boxWidth = 0, narrowWidth = 0;
    int firstColumnX = 0, columnWidth = 0, indent = 0;
    int treeTop = 0;
    int nameHeight = 0, titleHeight = 0;   // the measures the layout used
    int splitLastColumn = 0;
    int narrowWarning = 0;     // columns narrower than the box width
    int fatherLineY[6] = {}, motherLineY[6] = {}, pairStep[6] = {};
    int dataLineCount[6] = {}, lineStep[6] = {}, photoHeight[6] = {}, photoWidth[6] = {};
};

// Computes the layout of a printable area (x, y, width, height) with the
// measures and options; pure arithmetic, no device context.
PedigreeLayout ComputePedigreeLayout(const PrintableAreaRecord& area, const PedigreeMeasures& m,
                                     const PedigreeLayoutOptions& o);

class CPedigreeChartReport : public CCollectedReport {
public:
    explicit CPedigreeChartReport(const PedigreeReportParams& params);
    ~CPedigreeChartReport() override;

    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    void FreeData() override;

    const PedigreeLayout& Layout() const { return m_layout; }
    const PedigreeReportParams& Params() const { return m_params; }

protected:
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;

private:
    struct Slot {
        int32_t rin = 0;
        int32_t parents = 0;   // MRIN of the person's parents, 0 = unknown
    };

    void CreateFonts();
    void RenderChartPage(CDC* pDC, const PedigreeChartRecord& chart, int preview);
    void RenderHeading(CDC* pDC, const PedigreeChartRecord& chart, int bw, int& w20s, int& w20, int& ascent);
    void RenderLines(CDC* pDC, int w20, int ascent);
    void RenderSubmitterBlock(CDC* pDC, int bw, int split);
    void RenderPersonEntry(CDC* pDC, HFONT nameFont, int32_t rin, int x, int y, int leftX, int rightX, int32_t mrin,
                           int generation, int fatherLineY, CIndividual& ind, int32_t spouse, uint64_t continuation,
                           int preview, const CString& indicator);
    void RenderEventLine(CDC* pDC, const CIndividual& ind, int x, int y, int rightX, int step, const wchar_t* letters,
                         int32_t mrin);
    void RenderOrdinances(CDC* pDC, const CIndividual& ind, int rightX, int y, int32_t mrin);
    void RenderPlacedReference(CDC* pDC, int x, int y, int rightX, int generation, int32_t rin, int32_t chart,
                               int32_t position);
    void RenderEmptyPerson(CDC* pDC, int x, int y, int generation, char sex);
    void RenderRoleLabel(CDC* pDC, int x, int y, char role, int number);
    // The name index, the blank form and the fixed-form page (PedigreeIndexPages.cpp).
    void RenderIndexPage(CDC* pDC, const PedigreePageEntry& entry);
    void RenderBlankChart(CDC* pDC);
    void RenderBlankOrdinanceBoxes(CDC* pDC, HFONT font, int x, int y, char role);
    void RenderBlankPersonLabels(CDC* pDC, HFONT font, int x, int y, char role, bool compact);
    void RenderBlankContinuation(CDC* pDC, HFONT font, int x, int y);
    void RenderFixedFormPage(CDC* pDC);
    void RenderFixedFormPerson(CDC* pDC, HFONT nameFont, HFONT dataFont, int x, int y, int width,
                               const CIndividual& ind);
    // The display name of a loaded individual fitted to the width in the selected font.
    int NumberOption() const;

    PedigreeReportParams m_params;
    PedigreeLayout m_layout;
    int m_fixedForm = 0;           // VIP: the fixed-form page
    int m_relInd = 0, m_parInd = 0, m_showOrv = 0, m_photos = 0, m_photoRsrv = 1;
    int m_firstLineOffset = -20;
    int m_nameRoom = 0;            // the width the next entry's name may take (0.001 inch)
    int m_chartNumType = 1;
    int m_includeSubmit = 1;
    DWORD m_legendFlags = 0;       // indicators met on the page being drawn
    Slot m_slots[64];              // positions 1 .. 2^G - 1 of the page being drawn

    // Fonts in the order they are made, and the two pens.
    scoped::Font m_fTitle, m_fMedium106, m_fThin108, m_fMedium120, m_fNormal92, m_fNormal87, m_fBold,
        m_fMedium160, m_fHeadings, m_fSmall, m_fName, m_fRootName, m_fData;
    scoped::Pen m_heavyPen, m_lightPen;
};

#endif
