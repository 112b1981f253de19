// search/CustomFilterDlg.h
// The custom filter dialog (template 343): the user builds an ordered list
// of conditions, parentheses and AND/OR connectors from the field list,
// edits, removes and moves its entries, saves it to and loads it from a
// criteria file (".fld"), and on OK the list is checked and evaluated over
// every individual into set 0 of the selection.
// Invariants:
//  (1) the working criteria belong to the dialog until a completed run
//      hands copies to the selection; Cancel, a failed load and a cancelled
//      run leave the selection's criteria and sets as they were;
//  (2) OK always runs a valid, non-empty list again (no skip when the list
//      is unchanged: the family file may have changed since);
//  (3) the criteria list shows one row per working criterion plus an empty
//      last row, the insertion point at the end.
// Calls: CustomFilterRules, the condition dialogs, CFilterEvaluator, the
// settings-file dialogs, the progress meter.
#ifndef KYV_SEARCH_CUSTOMFILTERDLG_H
#define KYV_SEARCH_CUSTOMFILTERDLG_H

#include "search/SearchFilter.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

#include <memory>
#include <vector>

class IProgress;

class CCustomFilterDlg : public CKyvDialog {
public:
    explicit CCustomFilterDlg(CWnd* pParent = nullptr);

    // The caller's selection (not owned), or null: a completed run then
    // makes one, which m_pCreated holds for the caller to take after IDOK.
    CSearchFilter* m_pFilter = nullptr;
    std::unique_ptr<CSearchFilter> m_pCreated;
    int m_nMode = 0;                  // combining operator of a selection made here
    FilterCriteria m_working;         // (1)
    CString m_strName;                // the criteria file last loaded or saved
    CColumnListBox m_fields;          // 1346, one row per field id
    CColumnListBox m_criteria;        // 1077 (3)
    std::vector<int> m_fieldIds;

    // The progress of a run; null shows the progress meter (tests hand one in).
    IProgress* m_pProgress = nullptr;

    // A new condition on the selected field, before the selected row.
    void OnAdd();
    // A connector or parenthesis (field id 0, 1, 4798, 4799) before the selected row.
    void InsertStructural(int16_t fieldId);
    void OnEdit();
    void OnRemove();
    void OnClearAll();
    // Moves the selected entry one row down (delta > 0) or up.
    void MoveEntry(int delta);
    // The first fault shown and its row selected; true when the list is valid.
    bool ValidateList();
    // Loads a criteria file into the working list; 0 or message 5004.
    int LoadFile(const wchar_t* path);
    // Saves the working list to an existing criteria file (header written).
    int SaveFile(const wchar_t* path);
    // The condition dialog of a field: a new criterion, or null on Cancel.
    std::unique_ptr<FilterCriterion> RunConditionDialog(int fieldId);
    // The event type, source or repository of a condition chosen from a
    // list (its sub-field set); true when one was taken.
    bool RunListCondition(FilterCriterion& c);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnAnd() { InsertStructural(kCritAnd); }
    void OnOr() { InsertStructural(kCritOr); }
    void OnOpenParen() { InsertStructural(kCritOpen); }
    void OnCloseParen() { InsertStructural(kCritClose); }
    void OnMoveDelta(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSave();
    void OnLoad();
    // The criteria rows again from the working list, a row selected.
    void FillCriteria(int select);
    void UpdateSaveButton();
    // Opens the condition dialog of an existing criterion; true on OK.
    bool EditCondition(FilterCriterion& c);

    DECLARE_MESSAGE_MAP()
};

#endif
