// ui/RecordNumberDlg.h
// CRecordNumberDlg (template 315) asks for the record number of one
// individual (RIN) or one marriage (MRIN): typed, or picked from the
// individual list, the marriage list or the family list. The caller decides
// which kinds may be chosen, which pickers are offered and what a chosen
// marriage becomes (the marriage itself, its first child or a spouse).
//
// State: the marriage mode (0 the number is an individual, 1 a marriage)
// is changed only by initialisation, the two radio buttons (OnIndividuals,
// OnMarriages) and ResolveMarriage; the range low..high is always the range
// of the kind the mode names.
// Invariants:
//  (1) on IDOK the number names a live record of the kind the marriage mode
//      gives: checked against the family file on OK, or chosen from a list;
//  (2) the number shown is always inside the range of the mode's kind
//      (below low gives low, above high gives high; low above high gives
//      high);
//  (3) a picker the caller did not allow is never enabled.
// Calls: the dialog base, the pickers of ui/SelectionDialogs and the family
// list below, the open family file's record numbers through the K5_
// functions, the program's message box.
#ifndef KYV_UI_RECORDNUMBERDLG_H
#define KYV_UI_RECORDNUMBERDLG_H

#include "ui/KyvDialog.h"

// The family list (template of the application shell) as the record-number
// dialog calls it. Its screen belongs to the application shell, which
// installs a runner at start-up; without one DoModal returns IDCANCEL.
class CFamilyListRequest {
public:
    explicit CFamilyListRequest(CWnd* pParent = nullptr) : m_pParent(pParent) {}
    CWnd* m_pParent;
    long m_nStartRIN = 0;      // individual to start from
    long m_nChosenRIN = 0;     // on IDOK: the individual chosen, 0 for none
    INT_PTR DoModal();

    using Runner = INT_PTR (*)(CFamilyListRequest& dlg);
    static Runner SetRunner(Runner runner);   // returns the previous runner
};

class CRecordNumberDlg : public CKyvDialog {
public:
    explicit CRecordNumberDlg(CWnd* pParent = nullptr);

    long m_nFirstRIN = 1;               // individual range; resolved at initialisation
    long m_nLastRIN = 0x7FFFFFFF;
    long m_nFirstMRIN = 1;              // marriage range; resolved at initialisation
    long m_nLastMRIN = 0x7FFFFFFF;
    long m_nRangeLow = 0;               // range of the kind shown
    long m_nRangeHigh = 0;
    long m_nNumber = 1;                 // in: proposed; out: the chosen record number
    long m_nInitialNumber = 0;          // the number at initialisation; pickers start there
    int m_bIndividualsAllowed = 1;      // 0 disables radio 898
    int m_bMarriagesAllowed = 1;        // 0 disables radio 899 (also without marriages in the file)
    int m_bListAllowed = 1;             // 0 disables button 882
    int m_bFamilyListAllowed = 1;       // 0 disables button 1264
    long m_nListOptions[3] = {1, 0, 0}; // handed to the individual list; [1] read back
    int m_nMarriageMode = 0;            // in and out: 0 individual, 1 marriage
    int m_nMarriageTarget = 0;          // on OK a marriage becomes: 1 its first child
                                        // (else a spouse), 2 a spouse, other: itself
    CString m_strTitle;                 // individuals' title wording (string 3622)
    CString m_strText2;                 // handed to the individual list

    // Turns an accepted marriage number into a person as the target asks:
    // 1 when the number stands (possibly replaced, the mode then 0), 0
    // after a message (or in individual mode).
    int ResolveMarriage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnIndividuals();
    void OnMarriages();
    void OnPickFromList();
    void OnPickOther();

    // Takes the range of the mode's kind, clamps the stored number into it
    // and shows number and range text (2).
    void ShowRange();
    // Label 893, title and button 882 for the mode.
    void ShowModeTexts(bool setListButton);

    DECLARE_MESSAGE_MAP()
};

// Clamps n into low..high; high when low is above high.
long ClampRecordNumber(long n, long low, long high);

#endif
