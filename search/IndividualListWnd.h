// search/IndividualListWnd.h
// The person picker's window (template 301): the individuals of a range one
// page of 16 lines at a time in record-number or name order, a lookup field
// that jumps to a RIN or to "surname, given" ("surname|given"), the list's
// own scroll bar, the keys of the list, and a detail panel for the person
// under the cursor. It runs for ui's CIndividualListDlg, whose fields it
// reads before opening and writes after closing.
// Invariants:
//  (1) only the page's entries and the current person are read from the
//      family file;
//  (2) a lookup that finds no exact entry selects the nearest one and keeps
//      the window open;
//  (3) m_nChosen is the selected line's RIN after OK, 0 after Cancel;
//  (4) Edit is enabled only with m_bAllowEdit and an edit screen installed
//      (SearchServices.h); Delete stays disabled here.
// Calls: CListPager, K5_ (records, index rows), the options record.
#ifndef KYV_SEARCH_INDIVIDUALLISTWND_H
#define KYV_SEARCH_INDIVIDUALLISTWND_H

#include "search/PagedListDlg.h"

class CIndividualListDlg;

class CIndividualListWnd : public CPagedListDlg {
public:
    explicit CIndividualListWnd(CWnd* pParent = nullptr);

    // Settings (see ui/SelectionDialogs.h).
    LONG m_nFirstRin = -1;
    LONG m_nLastRin = -1;
    LONG m_nInitialRin = 0;
    CString m_strNameText;     // "surname, given" locating the initial person
    CString m_strTitle;
    BOOL m_bAllowEdit = TRUE;
    // Result beside m_nChosen.
    BOOL m_bChanged = FALSE;

    int m_nOrder = 0;          // 0 record number, 1 name

    // Switches the order (0 record number, 1 name) keeping the current person.
    void SetOrder(int order);
    // The line of the current person after a lookup text.
    void Lookup(const wchar_t* text);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

    void OnLookupChange();
    // Edit (929): the edit-individual screen for the current person, then
    // his line and details again.
    void OnEdit();
    void OnOrderRin() { SetOrder(0); }
    void OnOrderName() { SetOrder(1); }

    CString LineText(const CListPager::Entry& e) override;
    // The detail panel and the lookup text of the current person.
    void OnCurrentChanged() override;
    void SetLookupText();
    void ShowDetails();
    void SetRangeForOrder();

    RecordNumberSource m_rinSource{114};
    NameIndexSource m_nameSource;
    bool m_bSettingText = false;

    DECLARE_MESSAGE_MAP()
};

// Runs the window for the fields of a picker call; installed as its runner.
INT_PTR RunIndividualList(CIndividualListDlg& call);

#endif
