// render/FamilyGroupReport.h
// CFamilyGroupReport: the family group record on the printer, in the print
// preview and as an RTF file. A family's page is a form-like table: the
// husband's block, the wife's block, the column header row and one block
// per child, each block a stack of ruled rows (name, facts, marriage,
// parents) with the ordinance grid and a picture beside them, footnote
// numbers that refer to the numbered source list, and the family's notes
// below or on the pages that follow. The report prints one family, a typed
// list of families, a cascade through ancestors or descendants, or a blank
// form of three pages.
//
// Files: FamilyGroupReport.cpp (protocol, geometry, page assembly, blank
// form), FamilyGroupRows.cpp (name, fact, ordinance and sealing rows and
// the footnote marks), FamilyGroupBlocks.cpp (couple, spouse and child
// blocks, the continuation heading), FamilyGroupNotes.cpp (notes and the
// source list).
// Units: 0.001 inch, y upward; a row spans from its top down by its height.
// Invariants:
//  (1) a page is drawn only from its page entry (where it resumes) and the
//      report parameters, so any page may be drawn alone, in any order;
//  (2) a page draws up to where the collector's next entry of the same
//      family resumes: the collector and the renderer share one decision
//      of where each page ends (the same rules and heights), and the
//      renderer never draws a row that the next page repeats;
//  (3) a citation record carries one footnote number in the whole family:
//      its position in the family's footnote list;
//  (4) every text, rule, fill and picture goes through the report
//      primitives (device context or RTF objects).
// Calls: the report base, the family group collector, the record model,
// the citation texts, the report settings.
#ifndef KYV_RENDER_FAMILYGROUPREPORT_H
#define KYV_RENDER_FAMILYGROUPREPORT_H

#include "base/ScopedHandles.h"
#include "collect/FamilyGroupCollect.h"
#include "render/CollectedReport.h"
#include "reports/framework/StyleTags.h"

#include <cstdint>
#include <string>
#include <vector>

class CIndividual;
class CKyvEvent;
class CMarriage;

// What the Reports dialog hands the family group record.
struct FamilyGroupReportParams {
    int recordType = 0;         // 0 one family (or the typed list), 1 cascade, 2 blank form
    int generations = 1;        // of a cascade
    int32_t mrin = 0;           // the chosen family, 0 none
    int32_t rin = 0;            // the chosen individual
    int asChild = 0;            // an individual without a family prints as the only child
    int notesChoice = 0;        // bit 0 source list, bit 1 notes
    int otherMarriageRows = 0;  // the wife's estimate counts other marriages
    int role = 0;               // a record without a family: 1 husband, 2 wife, 3 child
    std::wstring numberList;    // with ListOpt: the typed family numbers
};

// The parameters of the settings of section FgrRpt for a family or person.
FamilyGroupReportParams FamilyGroupParamsFromSettings(const ReportSettingsSnapshot& settings, int32_t mrin, int32_t rin);

// The parameters of a run the Reports sheet dispatched.
FamilyGroupReportParams FamilyGroupParamsOfRun(const ReportRunParams& run);

CReport* CreateFamilyGroupReport(const FamilyGroupReportParams& params);

// Row metrics of a Layout value; a value outside 0-2 reads as 0.
struct FgrRowMetrics {
    int first = 240, line = 210, drop = 20, second = 85;
};
FgrRowMetrics FgrMetricsOfLayout(int layout);

class CFamilyGroupReport : public CCollectedReport {
public:
    explicit CFamilyGroupReport(const FamilyGroupReportParams& params);
    ~CFamilyGroupReport() override;

    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    void FreeData() override;

    const FgrRowMetrics& Metrics() const { return m_rows; }
    int Layout() const { return m_layout; }

protected:
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;

private:
    // Where the current page must stop: the next entry of the same family.
    struct Stop {
        int part = 99;           // section kind of the next entry; 99 none (the family ends here)
        int item = 0;
        int lines = 0;
    };
    // A row's footnote numbers, ascending, each once.
    using Marks = std::vector<int>;

    // ---- FamilyGroupReport.cpp ----
    void CreateFonts(CDC* pDC);
    // One page inside the collected pages' frame: the title, then the
    // blank form or the family's page.
    void RenderRecordPage(CDC* pDC, CPrintInfo* pInfo, int page);
    void RenderFamilyPage(CDC* pDC, const ReportPageEntry& entry, int preview);
    void RenderBlankPage(CDC* pDC, int page);
    void RenderPageCaption(CDC* pDC, int page, int pages);
    void RenderSubmitterFrame(CDC* pDC, int top, bool blank);
    void RenderSubmitterText(CDC* pDC, int top);
    void RenderFootLine(CDC* pDC, int x, int y);
    Stop StopOf(const ReportPageEntry& entry) const;

    // ---- FamilyGroupRows.cpp ----
    void RenderNameRow(CDC* pDC, const CString& name, const CString& phonetic, const CString& romanized, int top,
                       int bottom, int kind, int32_t citedRecord, int pictureFlag, wchar_t sex, int childNumber,
                       int direct);
    void RenderEventRow(CDC* pDC, const CKyvEvent* event, const CString& caption, int top, int bottom, int childRow,
                        int closing, char status, const CString& extra, int besideOrdinances, int32_t marriage, int32_t eventOwner = 0);
    void RenderOrdinanceGrid(CDC* pDC, const CIndividual* ind, int kind);
    void RenderSealingRow(CDC* pDC, const CMarriage* marriage, int empty, int noFootnotes);
    // The position of the citation in the family's footnote list, 0 when absent.
    int FindFootnoteNumber(int32_t citation) const;
    // The citations of an owner by owner letter into the marks.
    void CiteOwner(int32_t owner, char letter, Marks& marks) const;
    // Distributes a chain of citations of an event by applies-to code.
    void CiteByCode(const std::vector<int32_t>& citations, bool firstShown, bool secondShown, Marks& first,
                    Marks& second, Marks& general) const;
    int DrawMarks(CDC* pDC, int x, int baseline, const Marks& marks, bool general);
    int MarksWidth(CDC* pDC, const Marks& marks, bool general);
    void VRule(CDC* pDC, int x, int top, int bottom, HPEN pen = nullptr);
    void HRule(CDC* pDC, int x1, int x2, int y, HPEN pen = nullptr);
    // The display, phonetic and romanized names of a person fitted to a width.
    void GetNameTexts(CDC* pDC, int32_t rin, int width, CString& name, CString& phonetic, CString& romanized,
                      int32_t parentsMarriage);
    CString EventCaption(const CIndividual& ind, int which) const;
    // The baseline of a value in the row that ends at bottom, in the font
    // selected on pDC: designed above the row's rule, and higher where the
    // font's descenders would reach the rule's stroke.
    int ValueBaseline(CDC* pDC, int bottom, int designed) const;

    // ---- FamilyGroupBlocks.cpp ----
    int RenderCouple(CDC* pDC, const ReportPageEntry& entry, int mask, int preview, int children, int limit,
                     const Stop& stop);
    void RenderSpouseBlock(CDC* pDC, const ReportPageEntry& entry, int32_t rin, int role, int preview, int children,
                           int limit, const Stop& stop);
    int RenderChildBlock(CDC* pDC, const ReportPageEntry& entry, int number, int32_t rin, int preview,
                         const Stop& stop);
    void RenderBlankSpouseBlock(CDC* pDC, int role, bool blankForm);
    void RenderBlankChildBlock(CDC* pDC, int number);
    // The blank form's direct-line check box in the name row from top.
    void RenderDirectLineBox(CDC* pDC, int top);
    void RenderFamilyHeader(CDC* pDC, int mode, int32_t mrin, int mask);
    void RenderPicture(CDC* pDC, int32_t rin, int start, int preview, bool child, int extraDepth);
    int EstimateSpouseBlockHeight(int32_t rin, int32_t mrin) const;
    void Spouses(int32_t mrin, int mask, int32_t& husband, int32_t& wife) const;
    // A record without a family: 3 the only child (as-child flag), 1 a man
    // as husband, 2 anyone else as wife (as the collector places them).
    int PersonRole() const;
    void RenderFamilyReference(CDC* pDC, int32_t mrin, int bottom);

    // ---- FamilyGroupNotes.cpp ----
    int RenderNotesAndSources(CDC* pDC, const ReportPageEntry& entry, int startY, int lines, const Stop& stop);

    FamilyGroupReportParams m_params;
    FgrRowMetrics m_rows;
    int m_layout = 0;
    int m_line = 210;               // the line height in force (blank pages: the first-line height)
    int m_suppressRin = 0, m_relInd = 0, m_parInd = 0, m_sourceNotes = 0, m_notePar = 0, m_start1st = 0;
    int m_showOrv = 0, m_reserveStd = 1, m_otherEvents = 0, m_confident = 0, m_otherMarr = 0;
    int m_markDirect = 0, m_includeSubmit = 1, m_photoOpt = 0, m_photoRsrv = 1;
    DWORD m_markerFlags = 0;        // relationship markers used on the page
    const ReportPageEntry* m_entry = nullptr;   // the page being drawn

    // Geometry (0.001 inch).
    int m_leftX = 0, m_rightX = 0, m_valueX = 0, m_placeX = 0, m_extraX = 0, m_spouseNameX = 0, m_middleX = 0;
    int m_ordinanceX = 0, m_templeX = 0, m_pictureX = 0, m_picturePlace = 0, m_pictureWidth = 0, m_pictureHeight = 0;
    int m_topY = 0, m_bottomY = 0, m_tableTopY = 0, m_currentY = 0, m_submitterHeight = 0, m_reserveHeight = 0;
    int m_noteWidth = 0, m_noteLineHeight = 1, m_dataLineHeight = 0, m_labelDrop = 0;
    int m_landscape = 0;

    scoped::Font m_fTitle, m_fBold122, m_fLabel90, m_fLabelSuper, m_fMedium114, m_fBold114, m_fData, m_fSuper, m_fChild, m_fNotes,
        m_fNotesBold, m_fNotesItalic, m_fParent;
    scoped::Pen m_thickPen, m_thinPen;
    scoped::Brush m_shade;
    ReportStyleFonts m_styleFonts{};
};

#endif
