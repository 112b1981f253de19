// edit/SelectSpouseDlg.h
// CSelectSpouseDlg (template 316): an individual's marriages, one line per
// spouse with the marriage date, and, unless the caller forbids it, an
// italic last line asking for a new marriage. The document's spouse-family
// choice and the parents dialog use it.
// Invariants:
//  (1) the marriage numbers and the list lines move together: line i names
//      m_marriages[i]; the new-marriage line (item data 1) comes last;
//  (2) DoModal shows nothing and returns 0 when no marriage would be
//      listed;
//  (3) only OK on the new-marriage line without the no-create flag writes
//      to the family file (a new marriage with the individual alone).
// Calls: the K5_ interface, the record classes, the column list box.
#ifndef KYV_EDIT_SELECTSPOUSEDLG_H
#define KYV_EDIT_SELECTSPOUSEDLG_H

#include <string>
#include <vector>

#include "afx/Gdi.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

class CIndividual;

// The list of 316: draws the line with item data 1 in the italic font.
class CSpouseLineList : public CColumnListBox {
public:
    HFONT m_hItalic = nullptr;   // not owned
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

// One line of the list: its marriage and its text.
struct SpouseLine {
    LONG marriage;
    std::wstring text;   // "%ld\t" marriage, the spouse (string 7080 when none), a tab, the date
};

// The lines for an individual's marriages in their order; with
// onlyWithoutSpouse the marriages that have a spouse are left out.
std::vector<SpouseLine> BuildSpouseLines(LONG individual, bool onlyWithoutSpouse, HDC dc);

class CSelectSpouseDlg : public CKyvDialog {
public:
    CSelectSpouseDlg(CWnd* pParent, CIndividual* pIndividual, CIndividual* pSecond);

    CIndividual* m_pIndividual;          // whose marriages; not owned
    CIndividual* m_pSecond;              // the one the new marriage is for; may be null
    std::vector<LONG> m_marriages;       // (1)
    LONG m_nResult = 0;                  // after IDOK: the chosen marriage, 0 none
    int m_bNoNewEntry = 0;               // no new-marriage line
    int m_bNoCreate = 0;                 // the new-marriage line gives 0 instead of a new marriage
    int m_bOnlyWithoutSpouse = 0;        // list only marriages without a spouse
    CFont m_nameFont;                    // the names' font
    CFont m_italic;                      // the new-marriage line's font
    CSpouseLineList m_list;              // 871

    // Keeps (2): 0 at once without a line, else IDOK or IDCANCEL.
    INT_PTR DoModal() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnListDblClk() { OnOK(); }
    DECLARE_MESSAGE_MAP()
};

// The document's spouse-family choice: the marriage chosen among the
// individual's marriages (mode 1: only those without a spouse), 0 for none
// or for the new-marriage line (the caller makes the new marriage).
LONG ChooseSpouseFamilyDialog(CIndividual* pIndividual, int mode, CIndividual* pChild);

#endif
