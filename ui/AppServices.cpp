// ui/AppServices.cpp
// Least defaults of the application-service hooks (AppServices.h, (1), (2)).
#include "ui/AppServices.h"

#include "afx/afx.h"
#include "afx/WinApp.h"
#include "afx/Wnd.h"
#include "afx/WinThread.h"

namespace {

void DefaultDialogFont(std::wstring& face, unsigned short& points)
{
    face = L"MS Shell Dlg";
    points = 8;
}


DialogFontSettingFn g_dialogFont = DefaultDialogFont;
BYTE g_dialogCharset = DEFAULT_CHARSET;

int DefaultEditPasswordCheck() { return 1; }
std::wstring DefaultNotesEditFont() { return L"Courier New;Normal;10pt"; }

EditPasswordCheckFn g_editPassword = DefaultEditPasswordCheck;
int DefaultEditingLocked() { return 0; }
EditingLockedFn g_editingLocked = DefaultEditingLocked;
NotesEditFontFn g_notesFont = DefaultNotesEditFont;
TextWithDefault g_printFace{L"", L"Courier New"};
CWnd* g_pMainFrame = nullptr;

} // namespace

void SetEditPasswordCheckHook(EditPasswordCheckFn fn) { g_editPassword = fn ? fn : DefaultEditPasswordCheck; }
int CheckEditPassword() { return g_editPassword(); }
void SetEditingLockedHook(EditingLockedFn fn) { g_editingLocked = fn ? fn : DefaultEditingLocked; }
int IsEditingLocked() { return g_editingLocked(); }

int GetReturnAsTabSetting()
{
    CWinApp* app = AfxGetApp();
    return app ? (int)app->GetProfileInt(L"Start Up", L"ReturnAsTab", -1) : -1;
}

void SetNotesEditFontHook(NotesEditFontFn fn) { g_notesFont = fn ? fn : DefaultNotesEditFont; }
std::wstring GetNotesEditFontSetting() { return g_notesFont(); }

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
    if (g_pMainFrame && g_pMainFrame->m_hWnd)
        return g_pMainFrame;
    return AfxGetMainWnd();
}

HWND GetMainWindowHandle()
{
    CWnd* pFrame = GetMainFrame();
    return pFrame ? pFrame->m_hWnd : nullptr;
}

void SetDialogFontSettingHook(DialogFontSettingFn fn) { g_dialogFont = fn ? fn : DefaultDialogFont; }
void GetDialogFontSetting(std::wstring& face, unsigned short& points) { g_dialogFont(face, points); }

BYTE GetDialogCharset() { return g_dialogCharset; }
void SetDialogCharset(BYTE charset) { g_dialogCharset = charset; }



