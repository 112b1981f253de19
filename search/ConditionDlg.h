// search/ConditionDlg.h
// The small dialogs in which the custom filter's conditions are entered:
// one window class serves every kind of condition (name, place, date,
// record number, count, temple, text, code, yes/no, notes), showing the
// operator words of its kind and the fields the chosen operator needs; the
// sub-field chooser of custom-event and sources conditions; and the list
// dialog that picks an event type, a source or a repository of the open
// family file.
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

// One row of the list dialog: its text and the number it stands for.
struct ListChoice {
    CString text;
    int32_t number;
};
// The event types of an owner letter ('I' individuals, 'M' marriages) by
// title; the christening type (tag "CHR") stands for number 0.
std::vector<ListChoice> EventTypeChoices(char owner);
// Every source by title; false when the source list cannot be read.
bool SourceChoices(std::vector<ListChoice>& out);
// Every repository by name.
std::vector<ListChoice> RepositoryChoices();

// Picks one row of a list (template 420): an event type or a source under
// "is" or "is not", or a repository without an operator. On OK text 1 is
// the row's text and value 1 its number (1).
class CListConditionDlg : public CKyvDialog {
public:
    CListConditionDlg(CWnd* pParent, FilterCriterion& c, std::vector<ListChoice> choices, const CString& caption,
                      bool withOperator);

    CColumnListBox m_list;   // 1346
    FilterCriterion& m_c;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::vector<ListChoice> m_choices;
    CString m_caption;
    bool m_bOperator;

    DECLARE_MESSAGE_MAP()
};

// The items of a list string ("a,b,c" or "a|b|c"), leading non-letters
// skipped in each.
std::vector<CString> SplitItems(const CString& text);

#endif
