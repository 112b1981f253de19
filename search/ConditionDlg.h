// search/ConditionDlg.h
// The small dialogs in which the custom filter's conditions are entered:
// one window class serves every kind of condition (name, place, date,
// record number, count, temple, text, code, yes/no, notes), showing the
// operator words of its kind and the fields the chosen operator needs; and
// the sub-field chooser of custom-event and sources conditions.
// Invariants:
//  (1) the criterion changes only on OK; Cancel leaves it as it was;
//  (2) a date the date parser refuses keeps the dialog open with the focus
//      on its field;
//  (3) texts the operator does not take are stored empty.
// Calls: CustomFilterRules, the date library, the temple table.
#ifndef KYV_SEARCH_CONDITIONDLG_H
#define KYV_SEARCH_CONDITIONDLG_H

#include "search/CustomFilterRules.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

#include <vector>

class CConditionDlg : public CKyvDialog {
public:
    // `c` is the criterion edited in place (on OK); `isNew` starts it with
    // the kind's first operator.
    CConditionDlg(CWnd* pParent, ConditionDialog kind, FilterCriterion& c, bool isNew);

    ConditionDialog m_kind;
    FilterCriterion& m_c;
    bool m_bNew;
    CRichEditField m_text1;   // 1113
    CRichEditField m_text2;   // 1320

    // Shows the fields the operator needs.
    void ShowFieldsFor(int op);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnOperatorChange();
    int Operator() const;
    // Parses the date of a field into `date`; false (message shown) when refused (2).
    bool TakeDate(CRichEditField& field, CDate& date);

    std::vector<int> m_ops;         // the operator code of each combo row
    std::vector<wchar_t> m_codes;   // code dialog: the letter of each row

    DECLARE_MESSAGE_MAP()
};

// Chooses the sub-field of a custom-event or sources condition.
class CSubFieldChooserDlg : public CKyvDialog {
public:
    // titleId holds "caption|label"; choices are strings from firstChoice
    // until one is missing (those starting with '!' are not listed).
    CSubFieldChooserDlg(CWnd* pParent, UINT titleId, UINT firstChoice);
    int m_nChosen = 0;   // after IDOK: the sub-field id
    CColumnListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    UINT m_nTitleId, m_nFirst;
    std::vector<int> m_ids;

    DECLARE_MESSAGE_MAP()
};

// The items of a list string ("a,b,c" or "a|b|c"), leading non-letters
// skipped in each.
std::vector<CString> SplitItems(const CString& text);

#endif
