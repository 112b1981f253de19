// app/LaterSubsystems.cpp
// See LaterSubsystems.h.
#include "app/LaterSubsystems.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "app/JXApp.h"
#include "exchange/GedcomImportDialogs.h"
#include "exchange/GedcomImportLog.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

void ShowNotBuiltYet(const wchar_t* what)
{
    CString text;
    text.Format(IDS_NOT_BUILT_YET, what);
    ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

std::wstring CommandName(unsigned id)
{
    CString prompt;
    if (!prompt.LoadString(id) || prompt.IsEmpty())
        return L"This command";
    std::wstring text((const wchar_t*)prompt, prompt.GetLength());
    size_t lf = text.find(L'\n');
    if (lf != std::wstring::npos && lf + 1 < text.size())
        return text.substr(lf + 1);
    return lf == std::wstring::npos ? text : text.substr(0, lf);
}

// A family file to import into: the open one, else one made by the New
// command after the message says why; false when there is still none.
static bool FamilyFileForImport(const std::wstring& message)
{
    CJXApp* app = GetJXApp();
    if (!app) return false;
    if (!app->m_bFileOpen) {
        ShowMessage(message.c_str(), MB_OK | MB_ICONINFORMATION);
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FAMILY_FILE_NEW);
    }
    return app->m_bFileOpen != 0;
}

void ImportGedcomFile(const std::wstring& path)
{
    if (!FamilyFileForImport(FormatImportMessage(IDS_IMPORT_NAMED_NEEDS_FILE, {path}))) return;
    if (ImportGedcomWithDialogs(path, GedcomImportStart::NamedFile, GetMainFrame()) >= 0)
        GetJXApp()->RefreshCurrentView();
}

int ImportGedcomCommand()
{
    if (!FamilyFileForImport(LoadStringText(IDS_IMPORT_NEEDS_FILE))) return 0;
    const int result = GedcomImportCommand(GetMainFrame());
    if (result >= 0) GetJXApp()->RefreshCurrentView();
    return result >= 0 ? 1 : 0;
}

void ShowStartupDialogLeast()
{
    // Runs by itself at start-up, so it answers in the status bar rather
    // than with a box that would stop the start.
    CString what, text;
    what.LoadString(IDS_STARTUP_DIALOG);
    text.Format(IDS_NOT_BUILT_YET, (const wchar_t*)what);
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, 0x8064, 100, (LPARAM)(const wchar_t*)text);
}

void LoadDittoLists() {}
void SaveDittoLists() {}
void AddBuiltInAddOns() {}
void UpdateAddOnMenu() {}

