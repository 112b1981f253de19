// app/PasswordDlg.h
// CPasswordDlg (template 426): asks for the edit password before the first
// change of a run (mode 1, the default), or takes a new password on the
// general page of the preferences (mode 0). In ask mode the field hides
// what is typed; in set mode it shows it, so a new password can be read
// back while typed. After OK the typed text is in m_strText: the caller
// compares it with the stored digest or stores a new digest, then forgets
// it (Wipe).
// Calls: the dialog base, the rich-edit field.
#ifndef KYV_APP_PASSWORDDLG_H
#define KYV_APP_PASSWORDDLG_H

#include <functional>

#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"

class CPasswordDlg : public CKyvDialog {
public:
    explicit CPasswordDlg(CWnd* pParent = nullptr);
    ~CPasswordDlg() override { Wipe(); }

    CString m_strText;           // the typed text, after OK
    CRichEditField m_field;      // control 1118
    int m_nMode = 1;             // 1 ask, 0 set a new password

    // Overwrites the typed text in memory and empties it.
    void Wipe();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// Runs the dialog in ask mode over the main window and checks the answer
// with `verify`; 1 for OK with a right password, 0 for a wrong one or
// Cancel. The typed text is wiped before it returns.
int AskEditPassword(const std::function<bool(const wchar_t* typed)>& verify);

#endif
