// sheet/ReportsPropSheet.h
// CReportsPropSheet, the Reports dialog: one tab per report, a column of
// its own buttons (print, close, preview, page setup, titles, fonts,
// pictures, other options, help, print to file) and the start person that
// every report begins with. Print and preview run the page-fit checks,
// plan the run's parameters, make the chosen report for them through the
// dispatch table with the sheet's host, put it in a run
// (reports/framework/ReportPrintRun.h) and hand that to the active view's
// print host (views/PrintHost.h), whose print loop or preview drives the
// run through its driver. After a preview the sheet opens again with
// the same choices.
//
// Report state (GetReportState, views/PrintHost.h) as the sheet moves it:
//   Idle -> ReopenSheet when print or preview starts -> DialogPrint or
//   DialogPreview just before the dispatch; the preview's end sets
//   ReopenSheet and posts the Reports command; a sheet built in
//   ReopenSheet keeps the saved start selection and sets Idle.
// Invariants:
//  (1) only the first page's OK prints (the print-once flag), and preview
//      clears the flag before the sheet ends;
//  (2) the start person is a live individual or none (record number 1);
//      every reader copes with none;
//  (3) the tab number of a page is fixed (1 pedigree, 2 family group,
//      3 ancestry, 4 descendancy, 5 books, 6 individual summary,
//      7 scrapbook, 8 custom report, 9 lists, 10 event calendar); pages
//      are added in tab order;
//  (4) a report that does not fit the page, or a wall chart whose columns
//      are too narrow and not accepted, is never dispatched.
// Calls: the tab pages (ReportPages.h), the dispatch table, the report
// settings, the option dialogs, the record-number dialog, the spouse
// picker, the printer defaults of the application, the report run handed
// to the view.
#ifndef KYV_SHEET_REPORTSPROPSHEET_H
#define KYV_SHEET_REPORTSPROPSHEET_H

#include "reports/framework/CollectRun.h"
#include "reports/framework/ReportTabRules.h"
#include "sheet/CustomReportPage.h"
#include "sheet/ReportPages.h"
#include "ui/PropertySheetU.h"
#include "views/PrintHost.h"

#include <memory>
#include <vector>

class CIndividual;
class CView;
class COptions;
class CFontSlot;

const UINT kCmdFilePrint = 57607;          // the view's print command
const UINT kCmdFilePrintPreview = 57609;   // the view's preview command

class CReportsPropSheet : public CPropertySheetU {
    DECLARE_DYNAMIC(CReportsPropSheet)
public:
    CReportsPropSheet(CWnd* pParent, CView* pActiveView, UINT firstPage = 0);
    ~CReportsPropSheet() override;

    // ---- Pages, (3) ----
    CPedigreeReportPage m_pedigree;
    CFamilyGroupReportPage m_familyGroup;
    CChartReportPage m_ancestry;
    CChartReportPage m_descendancy;
    CBooksReportPage m_books;
    CIndividualSummaryPage m_summary;
    CScrapbookReportPage m_scrapbook;
    CCustomReportPage m_custom;
    CListsReportPage m_lists;
    CCalendarReportPage m_calendar;
    CReportTabPage* PageOfTab(int tab);
    // The index of a tab's page in the sheet, 0 when it has none.
    int PageIndexOfTab(int tab);
    CReportTabPage* CurrentPage() { return PageOfTab(m_nCurrentTab); }

    // ---- State ----
    int m_nCurrentTab = 1;                 // 1-10
    CView* m_pView;                        // the active view at construction; may be null
    IPrintHost* m_pPrintHost;              // that view as the printer of reports; null: nothing runs
    ICollectHost& m_host;                  // the runs' host: the progress dialog and the program's message box
    COptions* m_pOptions;
    std::unique_ptr<CIndividual> m_pStart; // (2)
    int32_t m_nStartRIN = 1;               // 1 without a start person
    CString m_strStartName;                // its display name
    int m_bPrintOnce = 1;                  // (1)
    int m_bRestored = 1;                   // 0: built from the saved start selection

    // Makes the individual the start person (0 or a missing record: none),
    // its display name fitted to `width` pixels of the sheet's font.
    void SetStartPerson(int32_t rin, int width = 223);
    // "Surname, First" of the start person, empty without one.
    CString StartPersonSearchText() const;
    // The display name of an individual fitted to a label of the page
    // (string 7080 when there is none).
    CString DisplayNameOf(int32_t rin, int labelId, CWnd* page);

    // ---- Print and preview ----
    void PrintReport();
    // List kind 7: asks for a text file and exports the family contact
    // list from the start person into it, then shows it.
    void ExportFamilyContactList();
    void OnPreview();
    void DispatchReport(UINT command, int printToFile);
    // The start marriage of the pedigree chart: only one of the start
    // person's own; several ask the spouse picker. false when that was
    // cancelled.
    bool ResolvePedigreeMarriage(int chartType, int32_t& marriage);

    // ---- Checks and option buttons (ReportsPropSheetOptions.cpp) ----
    bool CheckPageFits();
    bool CheckWallChartWidth();
    bool GetActiveMargins(RECT& margins);
    ReportSize GetMinimumReportSize();
    int GetMinWallChartBoxWidth(int descendancy);
    void OnTitles();
    void OnFonts();
    // The Lists tab's family ordinance summary is checked: its own fonts.
    bool OrdinanceSummaryChosen();
    void OnPhotoOptions();
    void OnOtherOptions();
    void OnPageSetup();
    void OnPrintToFile();
    // Enables one of the sheet's buttons (nothing before they exist).
    void EnableSheetButton(int id, BOOL on);
    // Shows the tab's icon in the picture control.
    void ShowTabIcon(UINT iconId);

    BOOL OnInitDialog() override;

protected:
    void AddReportControls();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    std::vector<HWND> m_ownControls;       // the buttons and the check box it made
    HWND m_hIconControl = nullptr;
    HICON m_hIcon = nullptr;
};

// The fonts dialog of the application as the sheet runs it: the label and
// the slots (owned by the caller); IDOK when the user accepted. Bound at
// link time (each program that links this layer defines it once; the
// program in app/main/AppBindings.cpp).
INT_PTR RunReportFontList(CWnd* pParent, const wchar_t* label, std::vector<CFontSlot*>& slots);

// Asks for a text file to export to, opening in the report folder (title
// null: the dialog's own); false when the user cancelled.
bool AskForTextExportPath(CWnd* parent, const wchar_t* title, CString& path);

// Runs the Reports dialog from the Reports command: the sheet over the
// active view, opening on the tab last shown.
void RunReportsSheet(CWnd* pParent, CView* pActiveView);

// The name (inserted into the too-small message of the page setup) and the
// caption of that message for a tab (1..10) and, on tabs 3 and 4, its chart
// kind; false, both 0, for a tab without them (the custom report's).
bool PageSizeMessageIds(int tab, bool wallChart, UINT& name, UINT& caption);

#endif
