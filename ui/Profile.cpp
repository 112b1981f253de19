// ui/Profile.cpp
// The settings store over the application object's profile, and the
// replaceable store every getter uses. Keeps (1) and (2) of Profile.h.
#include "ui/Profile.h"

#include "afx/WinApp.h"

namespace {

CAppProfileStore g_appStore;
IProfileStore* g_store = &g_appStore;

} // namespace

int CAppProfileStore::GetInt(const wchar_t* section, const wchar_t* key, int def)
{
    CWinApp* app = AfxGetApp();
    return app ? (int)app->GetProfileInt(section, key, def) : def;
}

std::wstring CAppProfileStore::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return def ? def : L"";
    CString s = app->GetProfileString(section, key, def);
    return std::wstring((const wchar_t*)s, s.GetLength());
}

bool CAppProfileStore::WriteInt(const wchar_t* section, const wchar_t* key, int value)
{
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileInt(section, key, value);
}

bool CAppProfileStore::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileString(section, key, value);
}

IProfileStore* SetProfileStore(IProfileStore* store)
{
    IProfileStore* old = g_store;
    g_store = store ? store : &g_appStore;
    return old;
}

IProfileStore& Profile() { return *g_store; }

int ClampInt(int value, int lo, int hi)
{
    return value < lo ? lo : value > hi ? hi : value;
}

int GetProfileIntClamped(const wchar_t* section, const wchar_t* key, int def, int lo, int hi)
{
    return ClampInt(Profile().GetInt(section, key, def), lo, hi);
}
