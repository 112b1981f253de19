// search/RelativesDialogs.h
// The two questions of marking relatives: the relatives scope dialog
// (template 344: generations of ancestors and of descendants, spouses,
// every parents' family; the answers kept in section `Search` as the next
// defaults) and the relatives list (template 444: every family, every
// marriage, every parent family, or one family of the person).
// Invariants:
//  (1) the scope keys are written only on OK, and only those of the mode;
//  (2) a value outside its range keeps the scope dialog open.
// Calls: the profile, K5_ (families of the person), the dialog base.
#ifndef KYV_SEARCH_RELATIVESDIALOGS_H
#define KYV_SEARCH_RELATIVESDIALOGS_H

#include "search/RelativeMarking.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

#include <vector>

class CRelativesScopeDlg : public CKyvDialog {
public:
    explicit CRelativesScopeDlg(CWnd* pParent = nullptr);

    RelativesScope m_scope;   // mode set by the caller; values after IDOK
    CString m_strName;        // the person being marked

    // The stored defaults of a mode (1 ancestors, 0 descendants).
    static RelativesScope LoadDefaults(int mode);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CRelativesListDlg : public CKyvDialog {
public:
    CRelativesListDlg(CWnd* pParent, LONG rin);

    LONG m_nRin;
    LONG m_nValue = 0;              // after IDOK: 0, -1, -2 or a MRIN
    CColumnListBox m_list;          // 871
    std::vector<LONG> m_values;     // the value of each row

    // The rows of a person's families (text, value); empty when he has none.
    static void BuildRows(LONG rin, std::vector<CString>& texts, std::vector<LONG>& values);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
};

#endif
