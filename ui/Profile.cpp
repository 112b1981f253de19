// ui/Profile.cpp
// The settings store over the application object's profile, and the
// replaceable store every getter uses. Keeps (1)-(3) of Profile.h.
#include "ui/Profile.h"

#include "afx/WinApp.h"

namespace {

// Routes settings access through one replaceable store and counts changes. Profile() hands out the
// current store, at first the one over the application object; its public writes advance the
// shared counter and then call the store's own virtual part. The pointer and the counter are plain
// globals without locking.
CAppProfileStore g_appStore;
IProfileStore* g_store = &g_appStore;
unsigned long g_writes = 0;

} // namespace

int CAppProfileStore::GetInt(const wchar_t* section, const wchar_t* key, int def)
{
    CWinApp* app = AfxGetApp();
    // Without an application object the caller's default stands in for the value.
    return app ? (int)app->GetProfileInt(section, key, def) : def;
}

std::wstring CAppProfileStore::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return def ? def : L"";
    CString s = app->GetProfileString(section, key, def);
    // The length is passed along, so the copy does not depend on a search for the terminator.
    return std::wstring((const wchar_t*)s, s.GetLength());
}

bool CAppProfileStore::StoreInt(const wchar_t* section, const wchar_t* key, int value)
{
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileInt(section, key, value);
}

bool CAppProfileStore::StoreString(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileString(section, key, value);
}

bool IProfileStore::WriteInt(const wchar_t* section, const wchar_t* key, int value)
{
    // Counted before the store is asked, so a failed write advances the count as well.
    ++g_writes;
    return StoreInt(section, key, value);
}

bool IProfileStore::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    ++g_writes;
    return StoreString(section, key, value);
}

unsigned long ProfileWriteCount() { return g_writes; }

IProfileStore* SetProfileStore(IProfileStore* store)
{
    ++g_writes;  // keeps (3): the getters now read other values
    IProfileStore* old = g_store;
    // The store is not owned: it must outlive its use here, and the caller puts the returned one
    // back afterwards.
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
    // The default passes through the clamp too, so it should lie within lo..hi. With 16..4096, a
    // stored 8 reads as 16.
    return ClampInt(Profile().GetInt(section, key, def), lo, hi);
}
