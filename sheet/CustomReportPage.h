// sheet/CustomReportPage.h
// The custom report page of the Reports sheet (tab 8, template 413): the
// individuals of the report (the document's selection), the layout being
// edited (its columns and sort keys through the choosers), named layout
// files (".lay") and the text export; and the custom report's layout that
// lives from one run of the Reports sheet to the next.
// Invariants:
//  (1) the page edits the one layout of the program run; New and Open
//      replace its contents, never the object, so every holder sees the
//      same layout;
//  (2) an open that fails leaves the layout as it was (the layout file's
//      checked read) and forgets the path;
//  (3) Save writes over the remembered file only through the safe
//      replace: a failed save leaves the earlier file whole; a file the
//      save dialog has just made for a failed Save As is removed;
//  (4) Save is enabled only with columns and a change since the layout was
//      made, opened or saved; Export only with columns and individuals.
// Calls: the tab page base, the layout and its file, the choosers, the
// settings dialogs, the save dialog, the person list, the document's
// selection, the collection layer's text export.
#ifndef KYV_SHEET_CUSTOMREPORTPAGE_H
#define KYV_SHEET_CUSTOMREPORTPAGE_H

#include "reports/framework/CustomReportLayout.h"
#include "sheet/ReportPages.h"

class CBitArray;

class CCustomReportPage : public CReportTabPage {
public:
    CCustomReportPage();
    int32_t m_nStartRIN = 0;          // the person list's remembered individual
    CCustomReportLayout* m_pLayout;   // the context's layout (1)
    CString m_strPath;                // the layout file last opened or saved
    bool m_bChanged = false;

    void SaveSettings() override;
    void FillDispatchValues(ReportTabValues&) override {}
    // The checks before printing: individuals chosen (message 5022) and
    // columns (5023); false after the message.
    bool ReadyToReport() override;
    // Enables save, save as and export by (4).
    void UpdateButtons();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ShowSelection();
    void ShowName();
    void OnChooseIndividuals();
    // Runs the chooser of the layout's columns or sort keys on them; OK
    // marks the layout changed.
    template <class Dialog, class Items>
    void EditLayoutPart(Items& items);
    void OnColumns();
    void OnSortKeys();
    void OnNew();
    void OnOpen();
    void OnSave();
    void SaveAs(BOOL quiet);
    void OnSaveAs() { SaveAs(FALSE); }
    void OnExport();
    DECLARE_MESSAGE_MAP()
};

#endif
