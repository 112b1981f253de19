// search/FindTextWnd.h
// The find dialog (template 473) over one rich-edit text field: a Find tab
// and a Replace tab sharing one window; Find Next searches from the end of
// the field's selection downward, Replace replaces the selected match and
// finds the next one, Replace All replaces every match after the selection
// and reports the count (7256). It runs for ui's CFindTextDlg.
// Invariants:
//  (1) Replace changes the field only where its selection is a match of the
//      present find text under the present options; otherwise it searches
//      first;
//  (2) each search of Replace All starts after the text just inserted, so
//      a replacement that contains the find text cannot loop;
//  (3) Cancel gives the focus back to the field with its selection as it
//      was when the dialog closed.
// Calls: the rich-edit field (EM_FINDTEXTEX), the program's message box.
#ifndef KYV_SEARCH_FINDTEXTWND_H
#define KYV_SEARCH_FINDTEXTWND_H

#include "afx/Controls.h"
#include "base/ScopedHandles.h"
#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

class CFindTextDlg;

class CFindTextWnd : public CKyvDialog {
public:
    CFindTextWnd(CRichEditField* target, CWnd* pParent);

    CRichEditField* m_pTarget;   // not owned
    CRichEditField m_find;       // 1761
    CRichEditField m_replace;    // 1762
    CTabCtrl m_tabs;             // 1765
    CString m_strFind;           // starts as the target's selected text
    CString m_strReplace;
    int m_bMatchCase = 0;
    int m_bWholeWord = 0;
    int m_bFound = 0;            // the last search selected a match
    CHARRANGE m_kept = {0, 0};   // the field's selection when Cancel was pressed
    scoped::Brush m_tabBody;     // the tab control's body as a pattern; made on first use

    // Searches from the end of the selection; selects the match (1) or,
    // with report, tells that nothing was found (7293) and gives 0.
    int FindNext(bool report);
    void OnReplace();
    // The number of replacements made (also shown as message 7256).
    int OnReplaceAll();
    // Lays the window out for tab 0 (Find) or 1 (Replace).
    void SelectTab(int tab);
    // After Cancel: the focus to the field, with the selection it had (3).
    void GiveFocusBack();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnFindChange();
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    // Labels and check boxes on the tab's body are painted on that body,
    // not on the dialog's own background (keeps them from standing out as
    // grey rectangles where the tab's body is lighter).
    LRESULT OnCtlColorOnTab(WPARAM wParam, LPARAM lParam);
    void OnTabFind() { SelectTab(0); }
    void OnTabReplace() { SelectTab(1); }
    void TakeValues();
    // True when the target's selection is a match of the find text (1).
    bool SelectionIsMatch();
    // Replaces the target's selection by the replace text; the caret
    // stands after it.
    void ReplaceSelection();

    DECLARE_MESSAGE_MAP()
};

// Runs the window for a find call; installed as its runner.
INT_PTR RunFindText(CFindTextDlg& call);

#endif
