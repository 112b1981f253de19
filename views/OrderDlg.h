// views/OrderDlg.h
// Two small dialogs of the family view, both picking an entry from a
// column list and returning 5 + the entry's index from their modal run
// (4 or less: no choice):
//  - COrderDlg (template 313) puts an individual's spouse families (mode
//    0) or a marriage's children (mode 1) into the order the family file
//    keeps for them; a spin control moves the selected entry, OK writes
//    the new order;
//  - CSpouseChoiceDlg (template 390) chooses which of an individual's
//    marriages the family view shows.
// Invariants:
//  (1) the entries and the list texts always move together, so the list
//      shows the order that OK writes;
//  (2) OK writes only after the edit-password check and in a writable
//      file, and ends only when the family file took the new order;
//  (3) Cancel, and OK on an empty list, write nothing and end as Cancel.
// Calls: the K5_ interface and the record classes, the options record,
// the column list box, the program's message box.
#ifndef KYV_VIEWS_ORDERDLG_H
#define KYV_VIEWS_ORDERDLG_H

#include <string>
#include <vector>

#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

// Moves the entry at index one place later (delta > 0) or earlier
// (delta < 0); the entry's new index, unchanged at either end.
int MoveOrderEntry(std::vector<LONG>& entries, int index, int delta);

// The text of a marriage entry of the individual (his or her spouse, a
// tab, the marriage date, string 3495 for a divorce) and of a child entry
// (name, a tab, the birth date or "*" and the christening date).
std::wstring MarriageEntryText(LONG individual, LONG marriage, HDC dc);
std::wstring ChildEntryText(LONG child, HDC dc);

// The dialog's result for a choice of entry index (0-based).
inline int ChoiceResult(int index) { return 5 + index; }

class COrderDlg : public CKyvDialog {
public:
    // number: the individual (mode 0) or the marriage (mode 1); index: the
    // entry to select (0-based).
    COrderDlg(CWnd* pParent, LONG number, int mode, int index);

    LONG m_nNumber;
    int m_nMode;                      // 0 spouses, 1 children
    int m_nPosition;                  // 1-based index of the selected entry
    std::vector<LONG> m_entries;      // (1)
    CColumnListBox m_list;            // 852

    // Moves the selected entry (the spin's notification).
    void Move(int delta);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnSelChange();
    void OnSpin(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnHelpCommand(WPARAM, LPARAM);
    void ShowPosition();
    DECLARE_MESSAGE_MAP()
};

class CSpouseChoiceDlg : public CKyvDialog {
public:
    CSpouseChoiceDlg(CWnd* pParent, LONG individual, int index);

    LONG m_nIndividual;
    int m_nIndex;                     // the marriage shown (0-based)
    std::vector<LONG> m_marriages;
    CColumnListBox m_list;            // 1066

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnListDblClk() { OnOK(); }
    DECLARE_MESSAGE_MAP()
};

#endif
