// edit/EditServices.cpp
// The edit layer's hooks and their defaults (EditServices.h).
#include "edit/EditServices.h"

#include "edit/CitationDlg.h"

#include "afx/afxwin.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"

namespace {

// The one hook set shared by the wrappers below. Its members start null, and a wrapper picks hook
// or default at the moment of the call, so a newly installed set takes effect at once.
EditHooks g_hooks;

LONG DefaultCitations(const CitationRequest& request) { return RunCitationDialogFor(request); }
void DefaultPreferences(int, int) {}
void DefaultHelp(HWND, UINT, DWORD_PTR) {}
int DefaultReturnAsTab() { return GetReturnAsTabSetting(); }
int DefaultAskReturnAsTab() { return 0; }

std::wstring DefaultTemplateFolder()
{
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    size_t slash = folder.find_last_of(L"\\/");
    // The + 1 keeps the separator: for C:\App\x.exe the last one is at index 6 and the first 7
    // characters, C:\App\, are returned. If the module name could not be read, the path is empty
    // and so is the result.
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

bool DefaultReadBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& out)
{
    // Cleared first, so a failed read leaves an empty vector and not the caller's earlier bytes.
    out.clear();
    CWinApp* app = AfxGetApp();
    LPBYTE data = nullptr;
    UINT size = 0;
    if (!app || !app->GetProfileBinary(section, entry, &data, &size))
        return false;
    out.assign(data, data + size);
    // The profile call hands over a new[] buffer that belongs to this function, so it is released
    // once the bytes are copied.
    delete[] data;
    return true;
}

bool DefaultWriteBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size)
{
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileBinary(section, entry, data, size);
}

} // namespace

// Replaces the whole set, so a caller that wants to change one hook must pass the others again or
// they fall back to their defaults.
void SetEditHooks(const EditHooks& hooks) { g_hooks = hooks; }

LONG RunCitationDialog(const CitationRequest& request)
{
    return (g_hooks.editCitations ? g_hooks.editCitations : DefaultCitations)(request);
}

void RunPreferencesPage(int page, int option)
{
    (g_hooks.runPreferences ? g_hooks.runPreferences : DefaultPreferences)(page, option);
}

void ShowEditHelp(HWND window, UINT command, DWORD_PTR data)
{
    (g_hooks.showHelp ? g_hooks.showHelp : DefaultHelp)(window, command, data);
}

// Never asks: -1 and 0 both give 0.
int GetReturnAsTab() { return (g_hooks.returnAsTab ? g_hooks.returnAsTab : DefaultReturnAsTab)() > 0 ? 1 : 0; }

int ReturnAsTabForEnter()
{
    const int stored = (g_hooks.returnAsTab ? g_hooks.returnAsTab : DefaultReturnAsTab)();
    // Only a negative stored value leads to the question. With -1 stored, an answer of 1 gives 1
    // and an answer of -1 is passed on as -1; without an asking hook the default answer gives 0.
    if (stored >= 0)
        return stored > 0 ? 1 : 0;
    const int answer = (g_hooks.askReturnAsTab ? g_hooks.askReturnAsTab : DefaultAskReturnAsTab)();
    return answer < 0 ? -1 : answer > 0 ? 1 : 0;
}

std::wstring GetTemplateFolder()
{
    return (g_hooks.templateFolder ? g_hooks.templateFolder : DefaultTemplateFolder)();
}

bool ReadEditProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& out)
{
    // Reading and writing choose their hooks separately, so installing just one of them makes
    // reads and writes use different stores.
    return (g_hooks.readProfileBinary ? g_hooks.readProfileBinary : DefaultReadBinary)(section, entry, out);
}

bool WriteEditProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size)
{
    return (g_hooks.writeProfileBinary ? g_hooks.writeProfileBinary : DefaultWriteBinary)(section, entry, data, size);
}

wchar_t GetSurnameDelimiter()
{
    // Looked up again at each call; nothing is cached here.
    std::wstring s = LoadStringText(IDS_NAME_DELIMITER);
    return s.empty() ? L'/' : s[0];
}
