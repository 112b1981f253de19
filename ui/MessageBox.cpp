// ui/MessageBox.cpp
// The program's message box, its short forms and the message pump (see
// MessageBox.h).
#include "ui/MessageBox.h"

#include <algorithm>
#include <vector>

#include "afx/WinApp.h"
#include "lang/KyvRes.h"
#include "base/CoreServices.h"
#include "base/MessageCapture.h"
#include "ui/AppServices.h"
#include "text/ScriptText.h"
#include "winshim/TextMessages.h"

namespace {

CString AppName() { return CString(GetAppName().c_str()); }

int ClassLibraryBox(HWND owner, LPCWSTR text, UINT type)
{
    return ShowMessageBox(owner, text, AppName(), type);
}

// Shown buttons of a button set, left to right.
std::vector<UINT> ShownButtons(UINT type)
{
    std::vector<UINT> ids;
    switch (type & 0x0F) {
    case MB_OKCANCEL: ids = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: ids = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: ids = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: ids = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: ids = {IDRETRY, IDCANCEL}; break;
    default: ids = {IDOK}; break;
    }
    if (type & MB_HELP)
        ids.push_back(IDHELP);
    return ids;
}

} // namespace

int MessageBoxDefaultButton(UINT type)
{
    const std::vector<UINT> shown = ShownButtons(type);
    size_t index = (type & 0x0F00) >> 8;
    if (index >= shown.size())
        index = 0;
    return (int)shown[index];
}

// A test's hook is the capture of base/MessageCapture.h: the route that
// start-up installed stays, only the showing is replaced.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return SetAppMessageCapture(hook); }

void InstallClassLibraryMessageBox() { AfxSetMessageBoxProc(ClassLibraryBox); }

void InstallMessageBox()
{
    SetAppMessageFunction(ShowMessageBoxDialog);
    InstallClassLibraryMessageBox();
}

int ShowMessageBoxDialog(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    if (AppMessageFn capture = GetAppMessageCapture())   // (1) of MessageCapture.h
        return capture(owner, text ? text : L"", caption, type);
    CMessageBoxDlg dlg(text ? text : L"", caption, type, CWnd::FromHandle(owner));
    return (int)dlg.DoModal();
}

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    if (HasAppMessageFunction())
        return ShowAppMessage(owner, text, caption, type);
    return ShowMessageBoxDialog(owner, text, caption, type);
}

int ShowMessageBoxIds(HWND owner, UINT textId, UINT captionId, UINT type)
{
    CString text, caption;
    text.LoadString(textId);
    if (captionId)
        caption.LoadString(captionId);
    else
        caption = AppName();
    return ShowMessageBox(owner, text, caption, type);
}

// ---- CMessageBoxDlg -----------------------------------------------------

BEGIN_MESSAGE_MAP(CMessageBoxDlg, CKyvDialog)
    ON_COMMAND(IDABORT, OnAbort)
    ON_COMMAND(IDRETRY, OnRetry)
    ON_COMMAND(IDIGNORE, OnIgnore)
    ON_COMMAND(IDYES, OnYes)
    ON_COMMAND(IDNO, OnNo)
    ON_COMMAND(IDHELP, OnHelpButton)
END_MESSAGE_MAP()

CMessageBoxDlg::CMessageBoxDlg(const wchar_t* text, const wchar_t* caption, UINT type, CWnd* pParent)
    : CKyvDialog(IDD_MESSAGE_BOX, pParent), m_pszText(text), m_pszCaption(caption), m_nType(type)
{
    UINT set = type & 0x0F;
    m_bCancelAllowed = set == MB_OKCANCEL || set == MB_YESNOCANCEL || set == MB_RETRYCANCEL;
}

void CMessageBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MSGBOX_TEXT, m_label);
}

BOOL CMessageBoxDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    HWND icon = ::GetDlgItem(m_hWnd, IDC_MSGBOX_ICON);

    // 1. Icon.
    LPCWSTR iconId = nullptr;
    switch (m_nType & 0xF0) {
    case MB_ICONHAND: iconId = IDI_HAND; break;
    case MB_ICONQUESTION: iconId = IDI_QUESTION; break;
    case MB_ICONEXCLAMATION: iconId = IDI_EXCLAMATION; break;
    case MB_ICONASTERISK: iconId = IDI_ASTERISK; break;
    }
    HICON hIcon = iconId ? ::LoadIconW(nullptr, iconId) : nullptr;
    if (hIcon)
        ::SendMessageW(icon, STM_SETICON, (WPARAM)hIcon, 0);
    else
        ::ShowWindow(icon, SW_HIDE);

    // 2. Width cap: two thirds of the full-screen client width.
    CRect w;
    GetWindowRect(&w);
    int cap = ::GetSystemMetrics(SM_CXFULLSCREEN) * 2 / 3;
    int d = 0;
    if (w.Width() > cap) {
        d = cap - w.Width();
        SetWindowPos(nullptr, 0, 0, cap, w.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // 3. Text area.
    CRect lr;
    m_label.GetWindowRect(&lr);
    if (!hIcon) {
        CRect ir;
        ::GetWindowRect(icon, &ir);
        lr.left = ir.left;
    }
    ScreenToClient(&lr);
    lr.right += d;
    m_label.MoveWindow(&lr, FALSE);

    // 4. Title and text.
    if (m_pszCaption)
        SetWindowText(m_pszCaption);
    SetWindowTextU(m_label.m_hWnd, m_pszText);

    // 5. Measure in the font the label draws with (the dialog base gave it
    // the dialog font in the code page's character set, which can be a
    // taller face than the setting's own), and never less high than the
    // label's own word wrapping lays the text out: a wrap counted from the
    // extent alone misses the lines that break early at a blank.
    CRect lc;
    m_label.GetClientRect(&lc);
    SIZE need{lc.Width(), lc.Height()};
    {
        CClientDC dc(this);
        CFont setting;
        HFONT font = (HFONT)m_label.SendMessage(WM_GETFONT);
        if (!font) {
            std::wstring face;
            unsigned short points = 8;
            GetDialogFontSetting(face, points);
            setting.CreateFont(-::MulDiv(points, dc.GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
            font = (HFONT)setting.m_hObject;
        }
        CSelectGuard guard(dc, font);
        MeasureMultilineTextScript(dc, m_pszText, lc.Width(), &need);
        need.cy = std::max<LONG>(need.cy, LabelTextHeight(dc, m_pszText, lc.Width()) + 4);
    }

    // 6. Fit the label and the dialog to the text.
    int dx = lc.Width() - need.cx, dy = lc.Height() - need.cy;
    m_label.GetWindowRect(&lr);
    ScreenToClient(&lr);
    m_label.MoveWindow(lr.left, lr.top, lr.Width() - dx, lr.Height() - dy, FALSE);
    GetWindowRect(&w);
    MoveWindow(w.left, w.top, w.Width() - dx, w.Height() - dy, FALSE);

    // 7. Buttons of the set; the others disabled and hidden.
    std::vector<UINT> shown = ShownButtons(m_nType);
    static const UINT all[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDHELP};
    for (UINT id : all) {
        bool show = std::find(shown.begin(), shown.end(), id) != shown.end();
        if (!show) {
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        }
    }

    // 8. The button row, centred at the bottom.
    HWND first = ::GetDlgItem(m_hWnd, shown[0]);
    CRect bc;
    ::GetClientRect(first, &bc);
    int h = bc.Height(), bw = bc.Width();
    int gap = h / 3, pitch = bw + gap, n = (int)shown.size();
    GetWindowRect(&w);
    if (w.Width() < gap + n * pitch) {
        MoveWindow(w.left, w.top, gap + n * pitch, w.Height(), FALSE);
        GetWindowRect(&w);
    }
    int left = w.left + (w.Width() + gap - n * pitch) / 2;
    int bottom = w.bottom - h / 2;
    for (UINT id : shown) {
        CRect r(left, bottom - h, left + bw, bottom);
        ScreenToClient(&r);
        ::MoveWindow(::GetDlgItem(m_hWnd, id), r.left, r.top, r.Width(), r.Height(), TRUE);
        left += pitch;
    }

    // 9. Default button.
    const UINT defaultId = (UINT)MessageBoxDefaultButton(m_nType);
    SetDefID(defaultId);
    ::SetFocus(::GetDlgItem(m_hWnd, defaultId));

    // 10. Centre and sound.
    CenterWindow();
    ::MessageBeep(m_nType & 0xF0);
    return FALSE;
}

void CMessageBoxDlg::OnOK() { EndDialog(IDOK); }

void CMessageBoxDlg::OnCancel()
{
    if (m_bCancelAllowed)
        EndDialog(IDCANCEL);
}
