// search/SearchReplaceDlg.h
// CSearchReplaceDlg (template 445) asks what to replace: the kind of text,
// the find text, the replacement, match case and whether to write a report.
// Its values live for the whole program run, so it reopens with the last
// ones. OnSearchReplace (command 32929) runs it, then the job
// (SearchReplace.h) with a progress meter, and shows the report or the
// count message.
// Invariants:
//  (1) OK is enabled only with a find text that differs from the
//      replacement; match case is disabled for temple codes;
//  (2) a temple replacement that is not a whole temple code is refused
//      and the dialog stays open;
//  (3) the command changes nothing before the edit-password check has
//      passed and never touches a read-only family file.
// Calls: the job, the language library's kind list, the edit-password
// check, the text viewer, the program's message box.
#ifndef KYV_SEARCH_SEARCHREPLACEDLG_H
#define KYV_SEARCH_SEARCHREPLACEDLG_H

#include "ui/ColumnComboBox.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

// The dialog's values, kept for the program run.
struct SearchReplaceValues {
    int kind = 1;               // 0..5 (ReplaceKind)
    CString find;
    CString replacement;
    BOOL matchCase = TRUE;
    BOOL report = TRUE;
};
SearchReplaceValues& GetSearchReplaceValues();

class CSearchReplaceDlg : public CKyvDialog {
public:
    explicit CSearchReplaceDlg(CWnd* pParent = nullptr);

    CColumnComboBox m_kind;       // 1569
    CRichEditField m_find;        // 1570
    CRichEditField m_with;        // 1571
    int m_bReady = 0;             // 1 once OnInitDialog has filled the controls

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateControls();
    // Reads the controls into the kept values.
    void ReadValues();

    DECLARE_MESSAGE_MAP()
};

// Command 32929: the dialog, then the job; refreshes the active view after
// a run. The dialog's result.
INT_PTR OnSearchReplace(CWnd* pParent);

#endif
