// ui/ProfileBinary.cpp
// See ProfileBinary.h.
#include "ui/ProfileBinary.h"

#include <string>

#include "afx/WinApp.h"
#include "base/ScopedHandles.h"

namespace {

// HKCU\software\<registryKey>\<profile>[\<section>], each key opened with
// create rights when `create`, keeps (1). Null on failure.
HKEY OpenPath(const wchar_t* registryKey, const wchar_t* profile, const wchar_t* section, bool create)
{
    // An empty key name is refused here, before any key is opened or created; the callers rely on
    // the null result.
    if (!registryKey || !registryKey[0] || !profile)
        return nullptr;
    std::wstring path = std::wstring(L"software\\") + registryKey + L"\\" + profile;
    if (section)
        path += std::wstring(L"\\") + section;
    HKEY key = nullptr;
    // RegCreateKeyExW opens an existing key or creates it together with missing parents, while
    // RegOpenKeyExW fails when the key is absent. Both ask for read and write access, so one
    // handle serves either use.
    const LONG r = create ? ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                          : ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    return r == ERROR_SUCCESS ? key : nullptr;
}

const wchar_t* AppRegistryKey()
{
    // The name is fetched from the application object at each call, so a key name set later takes
    // effect. Null makes OpenPath fail.
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszRegistryKey : nullptr;
}

const wchar_t* AppProfileName()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszProfileName : nullptr;
}

bool ReadBinary(HKEY key, const wchar_t* entry, std::vector<BYTE>& data)
{
    DWORD type = 0, size = 0;
    // This first query asks for type and size only. A value of another type is treated as missing.
    if (::RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return false;
    data.resize(size);
    if (::RegQueryValueExW(key, entry, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
        data.clear();
        return false;
    }
    // The second query reports the bytes it really copied, so a value that shrank in between is
    // cut to its new size. One that grew fails the query and leaves data empty.
    data.resize(size);
    return true;
}

bool GetBinary(const wchar_t* registryKey, const wchar_t* profile, const wchar_t* section, const wchar_t* entry,
               std::vector<BYTE>& data, bool create)
{
    // Emptied first, so no failure below leaves bytes from an earlier call.
    data.clear();
    scoped::Key key(OpenPath(registryKey, profile, section, create));
    return key && entry && ReadBinary(key.Get(), entry, data);
}

bool WriteBinary(const wchar_t* registryKey, const wchar_t* profile, const wchar_t* section, const wchar_t* entry,
                 const BYTE* data, UINT size)
{
    if (!section)
        return false;
    // A null entry means the whole section. The profile key above it is opened instead, because a
    // key is deleted by name from its parent.
    if (!entry) {
        scoped::Key app(OpenPath(registryKey, profile, nullptr, true));
        // The tree call clears the section's contents. The second delete may find the key already
        // gone, which is no failure; only a refused access is.
        return app && ::RegDeleteTreeW(app.Get(), section) == ERROR_SUCCESS &&
               ::RegDeleteKeyW(app.Get(), section) != ERROR_ACCESS_DENIED;
    }
    scoped::Key key(OpenPath(registryKey, profile, section, true));
    if (!key)
        return false;
    if (!data) {
        const LONG r = ::RegDeleteValueW(key.Get(), entry);
        // A value that was not there counts as deleted.
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    return ::RegSetValueExW(key.Get(), entry, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

} // namespace

bool GetProfileBinaryOf(const wchar_t* profile, const wchar_t* section, const wchar_t* entry,
                        std::vector<BYTE>& data)
{
    return GetBinary(AppRegistryKey(), profile, section, entry, data, true);
}

bool WriteProfileBinaryOf(const wchar_t* profile, const wchar_t* section, const wchar_t* entry, const BYTE* data,
                          UINT size)
{
    return WriteBinary(AppRegistryKey(), profile, section, entry, data, size);
}

bool GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data)
{
    return GetProfileBinaryOf(AppProfileName(), section, entry, data);
}

bool WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT size)
{
    return WriteProfileBinaryOf(AppProfileName(), section, entry, data, size);
}

bool AdjustWord97Settings()
{
    const wchar_t* word = L"Office\\8.0\\Word";
    std::vector<BYTE> settings;
    // Opening without create rights leaves a system without Word 97 untouched. The size test makes
    // index 436 valid: 437 bytes is the smallest value accepted.
    if (!GetBinary(L"Microsoft", word, L"Data", L"Settings", settings, false) || settings.size() <= 436)
        return false;
    settings[436] = 2;
    scoped::Key key(OpenPath(L"Microsoft", word, L"Data", false));
    // The registry replaces a value as a whole, so all the bytes read go back with the one
    // changed.
    return key && ::RegSetValueExW(key.Get(), L"Settings", 0, REG_BINARY, settings.data(),
                                   (DWORD)settings.size()) == ERROR_SUCCESS;
}
