// ui/FileDialogU.cpp
// Dialog font of the open and save dialogs (see FileDialogU.h, (1), (2)).
#include "ui/FileDialogU.h"

#include "ui/AppServices.h"
#include "ui/KyvDialog.h"

// Puts one dialog font on both the file dialog's own window and its parent frame, and scales each
// to it. The earlier fonts are kept from initialisation until destruction, when both windows get
// them back before the shared font is deleted.
IMPLEMENT_DYNAMIC(CFileDialogU, CFileDialog)

BEGIN_MESSAGE_MAP(CFileDialogU, CFileDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFileDialogU::~CFileDialogU() { m_font.DeleteObject(); }

// Keeps (2).
BOOL CFileDialogU::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    if (!CreateDialogFont(m_font, GetDialogCharset()))
        return TRUE;
    HFONT font = (HFONT)m_font.m_hObject;
    // Read before WM_SETFONT, which would replace the handle to be restored.
    m_hPrevFont = (HFONT)SendMessage(WM_GETFONT);
    m_bPrevSaved = true;
    SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
    ScaleWindowToFont(m_hWnd, font, 0);
    if (HWND frame = ::GetParent(m_hWnd)) {
        m_hPrevFrameFont = (HFONT)::SendMessageW(frame, WM_GETFONT, 0, 0);
        m_bPrevFrameSaved = true;
        ::SendMessageW(frame, WM_SETFONT, (WPARAM)font, TRUE);
        ScaleWindowToFont(frame, font, 0);
    }
    return TRUE;
}

// Keeps (1).
void CFileDialogU::OnDestroy()
{
    Default();
    // The flag decides, not the handle: WM_GETFONT returns null for the system font, so null is a
    // value to restore.
    if (m_bPrevSaved)
        SendMessage(WM_SETFONT, (WPARAM)m_hPrevFont, TRUE);
    HWND frame = ::GetParent(m_hWnd);
    if (m_bPrevFrameSaved && frame && ::IsWindow(frame))
        ::SendMessageW(frame, WM_SETFONT, (WPARAM)m_hPrevFrameFont, TRUE);
    m_bPrevSaved = m_bPrevFrameSaved = false;
    m_hPrevFont = m_hPrevFrameFont = nullptr;
    m_font.DeleteObject();
}

void SetFileDialogOkText(CFileDialog& dlg, const wchar_t* text)
{
    // The message goes to the frame, which owns the OK button; null text leaves the label alone.
    if (text && dlg.GetFrame())
        ::SendMessageW(dlg.GetFrame()->m_hWnd, CDM_SETCONTROLTEXT, IDOK, (LPARAM)text);
}
