// edit/NameHintDlg.h
// The name-format hint (dialog 369): a name whose surname had to be
// guessed, editable, with an explanation, an example in the language's
// delimiter and, live, the surname its slashes mark. Ticking "do not show
// again" and pressing OK turns the hint off in the options record.
// Calls: the dialog base, the options record, SplitNameAtSlashes.
#ifndef KYV_EDIT_NAMEHINTDLG_H
#define KYV_EDIT_NAMEHINTDLG_H

#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

class CNameHintDlg : public CKyvDialog {
public:
    explicit CNameHintDlg(CWnd* pParent);

    CString m_strName;      // field 1787; after IDOK the edited name
    CString m_strPrompt;    // static 1788, set by the caller
    int m_bNoMore = 0;      // check box 1789
    CString m_strSurname;   // static 1923
    CRichEditField m_field; // the name field, 1787

    // Splits the field's name and shows its surname in 1923.
    void ShowSurname();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

#endif
