// afx/Dialog.h
// CDialog: dialogs made from templates of the resource module (the
// language library), modal or modeless, and dialog data exchange.
// Invariants:
//  (1) the dialog object is attached to its window from the window's
//      creation on (before WM_INITDIALOG), so every message reaches its map;
//  (2) a modal dialog disables its owner for the time it runs and enables
//      it again before DoModal returns, unless the owner was disabled before;
//  (3) data exchange moves control text through the private text messages,
//      with the fallback of CWnd for system controls; a failed validation
//      shows its message, puts the focus on the field and leaves the dialog
//      open (UpdateData returns FALSE).
// Calls: user32; AfxMessageBox for validation messages.
#ifndef KYV_AFX_DIALOG_H
#define KYV_AFX_DIALOG_H

#include "afx/Wnd.h"

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct CDataExchangeFailure {};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;   // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;           // the dialog (or page) exchanging
    HWND m_hWndLastControl = nullptr;   // the field of the last exchange
    // The control's handle, remembered for Fail.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }
    // Puts the focus on the last field (selecting its text) and throws.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Binds a control object to the dialog's control (subclassing it) once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    LPCWSTR m_lpszTemplateName = nullptr;  // template name (MAKEINTRESOURCE for a number)
    UINT m_nIDHelp = 0;                    // help id; the template id by default
    CWnd* m_pParentWnd = nullptr;          // the owner given to the constructor

    // The numeric template id, or 0 when the template is named by a text.
    UINT GetTemplateId() const;

    virtual INT_PTR DoModal();
    // Modeless creation from the template.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd);
    // Ends a modal dialog with the result (a modeless one is hidden).
    void EndDialog(int nResult);
    INT_PTR GetModalResult() const { return m_nModalResult; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }
    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pCtrl) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pCtrl->m_hWnd, 1); }
    void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0); }

protected:
    // Runs the library's modal loop until EndDialog; returns the result.
    virtual int RunModalLoop();
    // The class library's default command help: HH_HELP_CONTEXT with
    // 0x20000 + the help id.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // The Help button (ID_HELP): the dialog's command help, as F1 gives it.
    void OnHelp();
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    BOOL CreateFromTemplate(LPCWSTR name, CWnd* pParentWnd);

    INT_PTR m_nModalResult = -1;
    bool m_bInModalLoop = false;

    DECLARE_MESSAGE_MAP()
};

// The owner's side of a modal window (dialog or property sheet).
// AfxBeginModalOwner disables the owner when it is enabled and says whether
// it did. AfxEndModalWindow hides the window, enables the owner again when
// AfxBeginModalOwner disabled it, hands the activation back to the owner
// and destroys the window.
bool AfxBeginModalOwner(HWND hOwner);
void AfxEndModalWindow(CWnd* pWnd, HWND hOwner, bool enableOwner);

#ifndef WM_COMMANDHELP
#define WM_COMMANDHELP 0x0365
#endif
#ifndef WM_HELPHITTEST
#define WM_HELPHITTEST 0x0366
#endif
#define AFX_HID_BASE_RESOURCE 0x20000   // help context base of dialog help ids
#ifndef ID_HELP
#define ID_HELP 0xE146                   // the Help button of the program's templates (57670)
#endif

#endif
