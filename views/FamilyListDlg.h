// views/FamilyListDlg.h
// CFamilyListDlg (template 434): lets the user pick a relative of a person
// from one list of the person's whole immediate family: parents, brothers
// and sisters, spouses and children, and the families of further parents.
// A click on a row re-centres the list on that row's person, so the user
// wanders through the family inside the dialog; back and forward retrace
// the wandering; OK or a double-click returns the chosen person.
// The rows and the visit list are plain data (BuildFamilyRows,
// CFamilyVisits) so their rules run without a window.
// Invariants:
//  (1) every row maps to the record number of its person, or 0 for a
//      separator, missing-person or filler row; only rows with a person
//      can be chosen;
//  (2) the visit list holds at most 32 entries and its position lies on
//      one of them (or -1 when empty);
//  (3) the rows come from the engine's bounded relation walks, so a person
//      recorded as their own ancestor lists a finite family.
// Calls: the K5_ interface and the record classes, the options record,
// the column list box, the program's message box.
#ifndef KYV_VIEWS_FAMILYLISTDLG_H
#define KYV_VIEWS_FAMILYLISTDLG_H

#include <string>
#include <vector>

#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

// One row of the list.
struct FamilyListRow {
    LONG rin = 0;            // 0: no person, keeps (1)
    int level = 1;           // 1 parents, 2 children of the parents, 3 spouses, 4 their children
    bool separator = false;  // the line of 300 "-" before a further parents' family
    bool marker = false;     // a child or sibling that has children of its own
};

// The rows for the focus person; selected: the row of the focus person,
// -1 when the person cannot be read (no rows then).
std::vector<FamilyListRow> BuildFamilyRows(LONG focus, int& selected);

// The visits of the list: up to 32 persons it was centred on.
class CFamilyVisits {
public:
    static const int kMax = 32;
    std::vector<LONG> m_entries;   // oldest first, keeps (2)
    int m_nPos = -1;

    // A new centre: the 33rd drops the oldest; the position becomes the last.
    void Add(LONG rin);
    bool CanBack() const { return m_nPos > 0; }
    bool CanForward() const { return m_nPos >= 0 && m_nPos < (int)m_entries.size() - 1; }
    // The person at the new position; 0 when the move is not possible.
    LONG Back();
    LONG Forward();
};

class CFamilyListDlg;

// The dialog's list: a button-down below the real rows is ignored, a
// button-up on a real row re-centres on its person, and a double-click
// counts only after a button-up on a real row.
class CFamilyListBox : public CColumnListBox {
public:
    CFamilyListDlg* m_pDlg = nullptr;
    int m_bUpOnRow = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CFamilyListDlg : public CKyvDialog {
public:
    explicit CFamilyListDlg(CWnd* pParent = nullptr);

    LONG m_nFocus = 0;                    // set by the caller; after OK the chosen person
    std::vector<FamilyListRow> m_rows;    // the row map, (1)
    int m_nSelectedRow = -1;              // the focus person's row
    int m_nRealRows = 0;                  // rows before the fillers
    int m_bFiller = 0;                    // empty rows were appended
    CFamilyVisits m_visits;
    CFamilyListBox m_list;                // 1263

    // Fills the list for the focus person (keeps the scroll state).
    void Fill();
    // Re-centres on a row's person (a click or Space).
    void Recentre(int row);
    // OK or a double-click on the row: true (and the focus person set)
    // when it maps to a person; else message 7205.
    bool Choose(int row);
    // The text of a row as the list shows it.
    std::wstring RowText(const FamilyListRow& row, HDC dc) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnBack();
    void OnForward();
    void OnListDblClk();
    LRESULT OnVKeyToItem(WPARAM wParam, LPARAM lParam);
    void UpdateButtons();
    void GoTo(LONG rin);

    DECLARE_MESSAGE_MAP()
};

// Makes the family list the one the record-number dialog opens
// (CFamilyListRequest of ui/RecordNumberDlg.h).
void InstallFamilyListRunner();

#endif
