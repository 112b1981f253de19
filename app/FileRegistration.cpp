// app/FileRegistration.cpp
// Shell registration of the program's file types (see FileRegistration.h);
// keeps (1)-(3).
#include "app/FileRegistration.h"

#include <shlobj.h>

#include <cwchar>

#include "app/RegKey.h"

namespace {

// Writes the registry keys that tie a file extension to a program id, and the id to its
// description, open command and icon. RegisterFileTypes builds the texts and calls
// RegisterFileType for each extension, which checks the present owner before it writes. Writes
// stop at the first failure and earlier ones are not undone.
bool SetDefaultText(HKEY parent, const std::wstring& sub, const wchar_t* text)
{
    CRegKeyOwner key;
    if (!key.Create(parent, sub.c_str()))
        return false;
    // The size is in bytes and includes the closing zero: "GEDCOM" gives (6 + 1) * 2 = 14.
    DWORD bytes = (DWORD)((wcslen(text) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) ==
           ERROR_SUCCESS;
}

} // namespace

std::wstring MakeOpenCommand(const std::wstring& programPath)
{
    // The quotes around %1 keep a file name with spaces together as one argument.
    return L"\"" + programPath + L"\" \"%1\"";
}

std::wstring MakeIconText(const std::wstring& programPath, int index)
{
    return programPath + L"," + std::to_wstring(index);
}

int RegisterFileType(HKEY classes, const wchar_t* extension, const wchar_t* progId, const wchar_t* description,
                     const wchar_t* command, const wchar_t* icon, const wchar_t* owner)
{
    CRegKeyOwner ext;
    if (!ext.Create(classes, extension))
        return 0;
    if (owner) {
        wchar_t value[201] = {};   // 400 bytes of value at most
        // Registry text may come without its closing zero, so one element is held back: at the
        // full 400 bytes the zero goes to value[200], the last one.
        DWORD type = 0, bytes = sizeof value - sizeof(wchar_t);
        LONG r = ::RegQueryValueExW(ext.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes);
        if (r == ERROR_SUCCESS) {
            if (type != REG_SZ && type != REG_EXPAND_SZ)
                return 1;   // (2)
            value[bytes / sizeof(wchar_t)] = L'\0';
            // An empty default value counts as free. So does a missing one, whose error code
            // matches neither branch.
            if (value[0] && wcscmp(value, owner) != 0)
                return 1;   // (2): another program's type
        } else if (r == ERROR_MORE_DATA) {
            return 1;       // a long value is not ours either
        }
    }
    DWORD bytes = (DWORD)((wcslen(progId) + 1) * sizeof(wchar_t));
    if (::RegSetValueExW(ext.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progId), bytes) != ERROR_SUCCESS)
        return 0;
    const std::wstring id(progId);
    return SetDefaultText(classes, id, description) && SetDefaultText(classes, id + L"\\shell\\open\\command", command) &&
                   SetDefaultText(classes, id + L"\\DefaultIcon", icon)
               ? 1
               : 0;
}

int RegisterFileTypes(bool withGedcom, const std::wstring& programPath, HKEY classes)
{
    CRegKeyOwner userClasses;
    // Noted before classes is replaced below; afterwards the null that marks the real registration
    // is gone.
    const bool real = classes == nullptr;
    if (real) {
        if (!userClasses.Create(HKEY_CURRENT_USER, L"Software\\Classes"))
            return 0;
        classes = userClasses.Get();
    }
    const std::wstring command = MakeOpenCommand(programPath);
    int ok = RegisterFileType(classes, L".kyv", L"Kyvolon", L"Kyvolon 5", command.c_str(),
                              MakeIconText(programPath, 0).c_str(), nullptr);
    if (ok && withGedcom) {
        const std::wstring icon = MakeIconText(programPath, 1);
        // Two calls let either name count as our own. With "Kyvolon" stored, the first call
        // changes it to "GEDCOM" and the second writes the same again. With "GEDCOM" stored, the
        // first leaves it alone and the second renews command and icon. Any other name passes both
        // calls untouched, and that still counts as success.
        ok = RegisterFileType(classes, L".ged", L"GEDCOM", L"GEDCOM", command.c_str(), icon.c_str(), L"Kyvolon") &&
             RegisterFileType(classes, L".ged", L"GEDCOM", L"GEDCOM", command.c_str(), icon.c_str(), L"GEDCOM");
    }
    if (real)
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);   // (3)
    return ok ? 1 : 0;
}
