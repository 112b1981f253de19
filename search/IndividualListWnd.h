// search/IndividualListWnd.h
// The person picker's window (template 301): the individuals of a range one
// page of 16 lines at a time in record-number or name order, a lookup field
// that jumps to a RIN or to "surname, given" ("surname|given"), the list's
// own scroll bar, the keys of the list, and a detail panel for the person
// under the cursor. Its selection panel (IndividualListPanel.cpp) marks
// people with relatives, combines the marks with the custom filter's
// result, steps through and lists only the result, keeps named selections
// and deletes the result set; it works on a copy of the document's
// selection that OK hands back. It runs for ui's CIndividualListDlg, whose
// fields it reads before opening and writes after closing.
// Invariants:
//  (1) only the page's entries and the current person are read from the
//      family file;
//  (2) a lookup that finds no exact entry selects the nearest one and keeps
//      the window open;
//  (3) m_nChosen is the selected line's RIN after OK, 0 after Cancel;
//  (4) Edit is enabled only with m_bAllowEdit and the program has an edit screen
//      (SearchServices.h); Delete only with m_bAllowEdit and a writable file;
//  (5) the document's selection changes only on OK (and when the whole
//      file was deleted); Cancel leaves it as it was;
//  (6) in result-only mode the page holds members of set 2 only, and the
//      scroll bar counts members.
// Calls: CListPager, K5_ (records, index rows), the options record, the
// shell's navigation history (SearchServices.h).
#ifndef KYV_SEARCH_INDIVIDUALLISTWND_H
#define KYV_SEARCH_INDIVIDUALLISTWND_H

#include "base/ScopedHandles.h"
#include "search/PagedListDlg.h"
#include "search/ResultMembers.h"
#include "search/SearchFilter.h"

#include <memory>

class CIndividual;
class CIndividualListDlg;
class CMarriage;

// The lookup field: Page Up, Page Down, Up and Down typed in it go to the
// list, which takes the focus, so the user can page while typing.
class CListLookupField : public CEdit {
public:
    HWND m_hList = nullptr;   // the list the keys go to; not owned

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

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
    BOOL m_bShowPanel = FALSE;      // selection panel shown at open
    BOOL m_bMarkingMode = FALSE;    // building a selection for a report or an export
    BOOL m_bOrdinanceMode = FALSE;  // marking for a temple submission
    // In name order, the person of the entry that the name text found
    // becomes the initial person when the person given has no entry.
    BOOL m_bTakeFoundPerson = FALSE;
    // Result beside m_nChosen.
    BOOL m_bChanged = FALSE;

    int m_nOrder = 0;          // 0 record number, 1 name
    std::unique_ptr<CSearchFilter> m_pSelection;   // the document's copy (5)
    int m_bResultsOnly = 0;    // FilterResults of section Search (6)

    // ---- selection panel (IndividualListPanel.cpp) ----
    void ShowPanel(bool show);
    void OnMore();
    void UpdateCounts();
    // Enables the panel's buttons by the sets and criteria present.
    void UpdatePanelButtons();
    // The page again after the sets changed; with a new result the
    // result-only order is built again.
    void RefreshList();
    void MarkOrUnmark(int mark);
    void OnMark() { MarkOrUnmark(1); }
    void OnUnmark() { MarkOrUnmark(0); }
    void OnClearMarks();
    void OnFilter();
    void OnClearFilter();
    void OnKeepResult();
    void OnPrevResult() { StepResult(-1); }
    void OnNextResult() { StepResult(1); }
    void StepResult(int direction);
    void OnSaveSelection();
    void OnOpenSelection();
    void OnResultsOnly();
    void SetResultsOnly(int on);
    void OnRelTypeChange();
    void OnOperatorChange();
    // Deletes every member of set 2; false when the user declined.
    void DeleteResultSet();
    void OnDelete();
    void DeleteOne(LONG rin);

    // Switches the order (0 record number, 1 name) keeping the current person.
    void SetOrder(int order);
    // The line of the current person after a lookup text.
    void Lookup(const wchar_t* text);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnListDblClk();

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
    // The baptism, endowment and sealing to parents rows of the detail
    // panel: date and temple, or in ordinance mode each one's state and
    // reason; empty with ordinances not shown or nobody current.
    void ShowOrdinances(const CIndividual* ind, const CMarriage* parents);
    void SetRangeForOrder();
    // The title: plain or marking, with the selection's name.
    void SetTitle();
    // Drops empty sets after marks or the filter went (result-only off when
    // set 2 became empty).
    void AfterSetsChanged();
    // The page built again around a position, keeping the current line.
    void ShowAtLine(LONG pos, int line);

    // The lookup field's IME: native in name order, alphanumeric for numbers.
    void SetLookupImeMode();

    CListLookupField m_lookup;
    RecordNumberSource m_rinSource{kRinIndividual};
    NameIndexSource m_nameSource;
    std::unique_ptr<CResultMembers> m_pMembers;   // result-only order (6)
    bool m_bSettingText = false;
    int m_nPanelHeight = 0;     // pixels the panel adds to the window
    bool m_bPanelShown = true;
    CFont m_boldFont;           // ordinance mode: states that need attention
    scoped::Bitmap m_picture;   // bitmap IDB_INDLIST_PICTURE in the button colours, on static 1618

    DECLARE_MESSAGE_MAP()
};

// Runs the window for the fields of a picker call; installed as its runner.
INT_PTR RunIndividualList(CIndividualListDlg& call);

#endif
