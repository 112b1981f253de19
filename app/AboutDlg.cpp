// app/AboutDlg.cpp
// See AboutDlg.h.
#include "app/AboutDlg.h"

#include "app/VersionText.h"
#include "base/Paths.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"

// Shows the program's About box and, from it, a second dialog with a text resource. The
// constructor fetches the version text; OnInitDialog appends it to the label, sets the window's
// height, loads the picture and fits its control. The picture is owner-drawn: WindowProc hands the
// control's WM_DRAWITEM to DrawPicture, which stretches the bitmap loaded at init. The title font
// applied at init is restored on both ways out, OnOK and OnCancel.
BEGIN_MESSAGE_MAP(CAboutDlg, CNoHelpDialog)
    ON_BN_CLICKED(IDC_ABOUT_MORE, OnMoreText)
END_MESSAGE_MAP()

namespace {

// Client rectangle of a child in its parent's client coordinates.
RECT ChildRect(HWND parent, int id)
{
    RECT r{};
    HWND child = ::GetDlgItem(parent, id);
    // A missing child leaves the zero rectangle; otherwise both corners are mapped as two points
    // from screen coordinates (the null window).
    if (child) {
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    }
    return r;
}

} // namespace

LRESULT CNoHelpDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answered ahead of the base class, so no help handling further up runs.
    if (message == WM_HELP || message == WM_COMMANDHELP)
        return TRUE;
    return CKyvDialog::WindowProc(message, wParam, lParam);
}

CAboutDlg::CAboutDlg(CWnd* parent) : CNoHelpDialog(IDD_ABOUT, parent)
{
    // Room for 60 characters and the terminator.
    wchar_t version[61] = {};
    GetProgramVersionText(version, 61);
    m_strVersion = version;
}

BOOL CAboutDlg::OnInitDialog()
{
    CNoHelpDialog::OnInitDialog();
    CenterWindow();
    m_title.Apply(::GetDlgItem(m_hWnd, IDC_ABOUT_TITLE), 3);

    CString line;
    // The label comes from the dialog template and only gains the number: "Version" and "1.2" give
    // "Version 1.2".
    GetDlgItemText(IDC_ABOUT_VERSION, line);
    SetDlgItemText(IDC_ABOUT_VERSION, line + L" " + m_strVersion.c_str());

    // The dialog ends 12 pixels below the OK button.
    RECT window{}, ok{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &ok);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, ok.bottom + 12 - window.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_picture.Reset((HBITMAP)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_SPLASH), IMAGE_BITMAP, 0,
                                          0, LR_CREATEDIBSECTION));
    BITMAP bm{};
    if (m_picture && ::GetObjectW(m_picture.Get(), sizeof bm, &bm)) {
        const RECT title = ChildRect(m_hWnd, IDC_ABOUT_TITLE);
        const RECT picture = ChildRect(m_hWnd, IDC_ABOUT_PICTURE);
        const RECT okClient = ChildRect(m_hWnd, IDOK);
        // The control itself takes the fitted size, so DrawPicture can simply fill its item
        // rectangle.
        const RECT fit = FitAboutPicture(bm.bmWidth, bm.bmHeight, title.left, picture.left, title.top,
                                         okClient.bottom);
        ::SetWindowPos(::GetDlgItem(m_hWnd, IDC_ABOUT_PICTURE), nullptr, fit.left, fit.top, fit.right - fit.left,
                       fit.bottom - fit.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CAboutDlg::OnOK()
{
    m_title.Restore();
    CNoHelpDialog::OnOK();
}

void CAboutDlg::OnCancel()
{
    m_title.Restore();
    CNoHelpDialog::OnCancel();
}

void CAboutDlg::OnMoreText()
{
    CAboutTextDlg text(this);
    text.DoModal();
}

void CAboutDlg::DrawPicture(const DRAWITEMSTRUCT* item)
{
    BITMAP bm{};
    // Without a loaded bitmap nothing is painted.
    if (!m_picture || !::GetObjectW(m_picture.Get(), sizeof bm, &bm))
        return;
    // The device context is declared before the selection, so the selection is destroyed first.
    scoped::CreatedDc memory(::CreateCompatibleDC(item->hDC));
    scoped::Select keep(memory.Get(), m_picture.Get());
    const RECT& r = item->rcItem;
    // HALFTONE averages pixels when shrinking; Windows asks for the brush origin to be set again
    // after choosing it.
    const int oldMode = ::SetStretchBltMode(item->hDC, HALFTONE);
    ::SetBrushOrgEx(item->hDC, 0, 0, nullptr);
    ::StretchBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.Get(), 0, 0, bm.bmWidth,
                 bm.bmHeight, SRCCOPY);
    ::SetStretchBltMode(item->hDC, oldMode);
}

LRESULT CAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM:
        // For this message wParam is the control's id; other owner-drawn items go to the base
        // class.
        if (wParam == IDC_ABOUT_PICTURE) {
            DrawPicture(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_PAINT:
        // The picture repaints after the dialog.
        if (HWND picture = ::GetDlgItem(m_hWnd, IDC_ABOUT_PICTURE))
            ::InvalidateRect(picture, nullptr, FALSE);
        break;
    default:
        break;
    }
    return CNoHelpDialog::WindowProc(message, wParam, lParam);
}

CAboutTextDlg::CAboutTextDlg(CWnd* parent) : CNoHelpDialog(IDD_ABOUT_TEXT, parent) {}

BOOL CAboutTextDlg::OnInitDialog()
{
    CNoHelpDialog::OnInitDialog();
    CenterWindow();
    SetDlgItemText(IDC_ABOUT_TEXT, LoadTextFileResource(IDR_ABOUT_TEXTFILE));
    return TRUE;
}

