// app/SettingsMigration.cpp
// See SettingsMigration.h; keeps (1)-(3).
#include "app/SettingsMigration.h"

#include <string>
#include <vector>

#include "app/RegKey.h"

namespace {


// Copies the text values listed here from the old profile key to the same sections of the new one,
// then leaves a marker. The new profile is opened first because the marker lies under it and can
// end the run early. Each row stands alone, so one missing value does not stop the others. The
// marker is written after the loop, even when no old profile was found.
const struct { const wchar_t* section; const wchar_t* key; } kCopied[] = {
    {L"Start Up", L"FamilyFile"}, {L"Folders", L"Data"},   {L"Folders", L"Backup"},
    {L"Folders", L"Export"},      {L"Folders", L"Report"}, {L"Folders", L"Web"},
};

// A text value of an open key; false when missing or not a text.
bool ReadText(HKEY key, const wchar_t* name, std::wstring& out)
{
    DWORD type = 0, bytes = 0;
    // Asking with no buffer yields just the type and size; the size then sets the buffer below.
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || bytes > 65536)
        return false;
    // Registry texts may lack their terminator, hence one extra element: 10 bytes give 6 elements,
    // an odd 7 bytes give 4.
    std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &bytes) != ERROR_SUCCESS)
        return false;
    buf[bytes / sizeof(wchar_t)] = L'\0';
    out = buf.data();
    return true;
}

} // namespace

int MigratePreviousSettings(HKEY software, const wchar_t* company)
{
    const std::wstring oldProfile = std::wstring(company) + L"\\Kyvolon";
    const std::wstring newProfile = std::wstring(company) + L"\\Kyvolon 5";
    CRegKeyOwner userSoftware;
    // userSoftware is declared outside this block because software only borrows its handle, which
    // must stay open until the end.
    if (!software) {
        if (!userSoftware.Open(HKEY_CURRENT_USER, L"Software", KEY_READ | KEY_WRITE))
            return 0;
        software = userSoftware.Get();
    }
    CRegKeyOwner profile;
    if (!profile.Create(software, newProfile.c_str()))
        return 0;
    CRegKeyOwner marker;
    // The mere presence of the value counts; its data is not read.
    if (marker.Open(profile.Get(), L"Settings") &&
        ::RegQueryValueExW(marker.Get(), L"Migrated", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        return 0;   // (1)
    int copied = 0;
    CRegKeyOwner old;
    if (old.Open(software, oldProfile.c_str(), KEY_READ)) {   // (2)
        for (const auto& v : kCopied) {
            CRegKeyOwner oldSection, newSection;
            std::wstring text, present;
            if (!oldSection.Open(old.Get(), v.section, KEY_READ) || !ReadText(oldSection.Get(), v.key, text))
                continue;
            // An empty text already present also counts as held and stays.
            if (!newSection.Create(profile.Get(), v.section) || ReadText(newSection.Get(), v.key, present))
                continue;   // (3)
            // The size is in bytes and includes the terminator: 7 characters make 16 bytes.
            DWORD bytes = (DWORD)((text.size() + 1) * sizeof(wchar_t));
            if (::RegSetValueExW(newSection.Get(), v.key, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 bytes) == ERROR_SUCCESS)
                ++copied;
        }
    }
    CRegKeyOwner settings;
    // If the marker cannot be written, the next start walks the list again, and texts already
    // copied are then skipped as present.
    if (settings.Create(profile.Get(), L"Settings")) {
        DWORD one = 1;
        ::RegSetValueExW(settings.Get(), L"Migrated", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    }
    return copied;
}
