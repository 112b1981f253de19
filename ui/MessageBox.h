// ui/MessageBox.h
// The program's one message box and its short forms, and the message pump
// that long operations call. Every message to the user goes through
// ShowMessageBox; a test installs a capture hook so no box ever blocks.
// Type bits and results are the platform's MB_ bits and IDOK..IDNO; -1 when
// the box cannot be created.
#ifndef KYV_UI_MESSAGEBOX_H
#define KYV_UI_MESSAGEBOX_H

#include <windows.h>

// A replacement for the box: gets what the box would show and returns the
// answer. Installed by tests; null shows the real dialog.
using MessageBoxHook = int (*)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Installs the hook and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Both strings from the language library; caption id 0 = the application's name.
int ShowMessageBoxIds(HWND owner, UINT textId, UINT captionId, UINT type);
// Owner from GetMessageBoxOwner, the application's name as caption.
int ShowMessage(const wchar_t* text, UINT type);
// Owner from GetMessageBoxOwner, caption string 0xE000 (application title).
int ShowMessageId(UINT textId, UINT type);
// The window a message box belongs to, or null.
HWND GetMessageBoxOwner();
// Lets waiting messages through (for one window, or all when null) and runs
// idle processing; 0 when the application is quitting (the quit message is
// posted again for the main loop), else 1.
int PumpMessages(HWND hwnd = nullptr);
// Routes the class library's own messages (data exchange) through
// ShowMessageBox; the application calls it once at start-up.
void InstallClassLibraryMessageBox();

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
