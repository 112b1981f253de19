// ui/MessageBox.h
// The program's one message box and its short forms, and the message pump
// that long operations call. Every message to the user goes through
// ShowMessageBox; a test installs a capture hook so no box ever blocks.
// Type bits and results are the platform's MB_ bits and IDOK..IDNO; -1 when
// the box cannot be created.
#ifndef KYV_UI_MESSAGEBOX_H
#define KYV_UI_MESSAGEBOX_H

#include <windows.h>

#include "base/CoreServices.h"

// A replacement for the box: gets what the box would show and returns the
// answer. Installed by tests; null shows the real dialog. The same function
// as the program's one message function of base/CoreServices.h, so a hook
// also sees every message of the layers below.
using MessageBoxHook = AppMessageFn;
// Installs the hook and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
// The program's message box: the installed message function when there is
// one (ShowAppMessage), else the dialog below.
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// The dialog itself, whatever is installed.
int ShowMessageBoxDialog(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Both strings from the language library; caption id 0 = the application's name.
int ShowMessageBoxIds(HWND owner, UINT textId, UINT captionId, UINT type);
// The button the box of these type bits has as its default (the first of
// its buttons when the default bits name none of them): what Enter answers.
int MessageBoxDefaultButton(UINT type);
// ShowMessage, ShowMessageId, GetMessageBoxOwner and PumpMessages are the
// lower layers' own (base/CoreServices.h).
// Routes the class library's own messages (data exchange) through
// ShowMessageBox; the application calls it once at start-up.
void InstallClassLibraryMessageBox();
// Makes the message-box dialog the program's one message function (and
// routes the class library's messages through it): called at start-up.
void InstallMessageBox();

#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"

// The dialog behind ShowMessageBox (template 488): the message drawn and
// wrapped by a label in the dialog font, the platform's icons, buttons and
// results.
class CMessageBoxDlg : public CKyvDialog {
public:
    CMessageBoxDlg(const wchar_t* text, const wchar_t* caption, UINT type, CWnd* pParent);

    const wchar_t* m_pszText;     // the message (not owned; outlives the dialog)
    const wchar_t* m_pszCaption;  // the title, null keeps the template's
    UINT m_nType;                 // MB_ type bits
    int m_bCancelAllowed = 0;     // 1 for button sets with Cancel (1, 3, 5)
    CLabelCtrl m_label;           // control 1823

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnAbort() { EndDialog(IDABORT); }
    void OnRetry() { EndDialog(IDRETRY); }
    void OnIgnore() { EndDialog(IDIGNORE); }
    void OnYes() { EndDialog(IDYES); }
    void OnNo() { EndDialog(IDNO); }
    void OnHelpButton() {}

    DECLARE_MESSAGE_MAP()
};

#endif
