// ui/AppServices.cpp
// Least defaults of the application-service hooks (AppServices.h, (1), (2))
// and the settings read from the options record.
#include "ui/AppServices.h"

#include "ui/FontDescription.h"
#include "ui/Options.h"

#include "afx/afx.h"
#include "afx/WinApp.h"
#include "afx/Wnd.h"
#include "afx/WinThread.h"

namespace {

// Answers the questions dialogs ask of the application: edit permission, fonts, charset and main
// window. The answers come from file-level variables that setters replace, from the options record
// or from the application profile. Each hook and font getter has a built-in fallback, so callers
// need not test whether something was registered or configured.
BYTE g_dialogCharset = DEFAULT_CHARSET;

// Non-zero means the edit may go on, so without a registered hook CAddressDlg::OnOK proceeds to
// save.
int DefaultEditPasswordCheck() { return 1; }

EditPasswordCheckFn g_editPassword = DefaultEditPasswordCheck;
int DefaultEditingLocked() { return 0; }
EditingLockedFn g_editingLocked = DefaultEditingLocked;
TextWithDefault g_printFace{L"", L"Courier New"};
CWnd* g_pMainFrame = nullptr;

} // namespace

EditPasswordCheckFn SetEditPasswordCheckHook(EditPasswordCheckFn fn)
{
    EditPasswordCheckFn previous = g_editPassword;
    // Null reinstates the default, so CheckEditPassword can call the pointer untested. The
    // previous hook is returned so that the caller can put it back.
    g_editPassword = fn ? fn : DefaultEditPasswordCheck;
    return previous;
}
int CheckEditPassword() { return g_editPassword(); }
EditingLockedFn SetEditingLockedHook(EditingLockedFn fn)
{
    EditingLockedFn previous = g_editingLocked;
    g_editingLocked = fn ? fn : DefaultEditingLocked;
    return previous;
}
int IsEditingLocked() { return g_editingLocked(); }

int GetReturnAsTabSetting()
{
    CWinApp* app = AfxGetApp();
    // Both a missing entry and a missing application object give -1. Callers testing for non-zero
    // therefore take the setting as on; only a stored 0 turns it off.
    return app ? (int)app->GetProfileInt(L"Start Up", L"ReturnAsTab", -1) : -1;
}

std::wstring GetNotesEditFontSetting()
{
    const CString& d = GetOptions().m_fonts[kFontNotesEdit];
    return d.IsEmpty() ? std::wstring(L"Courier New;Normal;10pt") : std::wstring((const wchar_t*)d, d.GetLength());
}

std::wstring GetTextOrDefault(const TextWithDefault& value)
{
    return value.text.empty() ? value.defaultText : value.text;
}

void SetPrintFontFace(const TextWithDefault& face) { g_printFace = face; }
std::wstring GetPrintFontFace() { return GetTextOrDefault(g_printFace); }

RestoreCurrentDirectory::RestoreCurrentDirectory()
{
    wchar_t folder[MAX_PATH];
    DWORD n = ::GetCurrentDirectoryW(MAX_PATH, folder);
    // The call returns 0 on failure and the required size when the buffer is too small. In both
    // cases m_folder stays empty and the destructor leaves the current directory alone.
    if (n > 0 && n < MAX_PATH)
        m_folder.assign(folder, n);
}

RestoreCurrentDirectory::~RestoreCurrentDirectory()
{
    if (!m_folder.empty())
        ::SetCurrentDirectoryW(m_folder.c_str());
}

void SetMainFrame(CWnd* pFrame) { g_pMainFrame = pFrame; }

CWnd* GetMainFrame()
{
    // A registered frame counts only while it has a window; before creation or after destruction
    // the framework's main window is used instead.
    if (g_pMainFrame && g_pMainFrame->m_hWnd)
        return g_pMainFrame;
    return AfxGetMainWnd();
}

HWND GetMainWindowHandle()
{
    CWnd* pFrame = GetMainFrame();
    return pFrame ? pFrame->m_hWnd : nullptr;
}

void GetDialogFontSetting(std::wstring& face, unsigned short& points)
{
    const CString& d = GetOptions().m_fonts[kFontDialogs];
    if (d.IsEmpty()) {
        face = L"MS Shell Dlg";
        points = 8;
        return;
    }
    CString f;
    int size = 8;
    ParseFontDescription(d, f, &size);
    face.assign((const wchar_t*)f, f.GetLength());
    // A size of zero or less becomes 8 points, the same as for an empty setting; the test comes
    // before the cast because a negative value would turn into a large unsigned one.
    points = (unsigned short)(size > 0 ? size : 8);
}

BYTE GetDialogCharset() { return g_dialogCharset; }
void SetDialogCharset(BYTE charset) { g_dialogCharset = charset; }



