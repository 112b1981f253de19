// tests/support/ScratchProfile.cpp
// See ScratchProfile.h.
#include "tests/support/ScratchProfile.h"

#include "tests/support/TestPaths.h"

#include <vector>

namespace testpaths {

namespace {

// Swaps the current user's registry keys of the program for empty ones, and starts and watches the
// program itself. The ScratchProfile constructor copies each key to a backup key and deletes the
// original; the destructor deletes what the run left, copies the backups back and removes emptied
// parent keys. In between, the static accessors read and write values under any key of the user.
// ProgramProcess owns one started process, whose handle can narrow the window search to that
// process.
const wchar_t kProfile[] = L"Software\\Orvane\\Tessaly\\Kyvolon 5";
const wchar_t* const kSavedKeys[] = {kProfile, L"Software\\Classes\\.kyv", L"Software\\Classes\\.ged",
                                     L"Software\\Classes\\Kyvolon", L"Software\\Classes\\GEDCOM"};

std::wstring Backup(const std::wstring& key)
{
    std::wstring name(key);
    for (wchar_t& c : name)
        if (c == L'\\') c = L'_';
    return L"Software\\KyvolonTest\\saved\\" + name;
}

void DeleteKey(const std::wstring& key)
{
    // RegDeleteKeyW refuses a key that has subkeys, so the tree goes first. Results are ignored
    // because the key may not exist.
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
}

// A missing source gives false and creates nothing, which is how the constructor learns that there
// is nothing to restore.
bool CopyKey(const std::wstring& from, const std::wstring& to)
{
    HKEY src = nullptr, dst = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, from.c_str(), 0, KEY_READ, &src) != ERROR_SUCCESS)
        return false;
    bool ok = RegCreateKeyExW(HKEY_CURRENT_USER, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dst,
                              nullptr) == ERROR_SUCCESS &&
              RegCopyTreeW(src, nullptr, dst) == ERROR_SUCCESS;
    if (dst)
        RegCloseKey(dst);
    RegCloseKey(src);
    return ok;
}

std::wstring ParentOf(const std::wstring& key)
{
    const size_t slash = key.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : key.substr(0, slash);
}

} // namespace

void DeleteEmptyKeys(const std::wstring& key)
{
    for (std::wstring k = key; !k.empty() && _wcsicmp(k.c_str(), L"Software") != 0; k = ParentOf(k)) {
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, k.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
            continue;   // gone already: its parent may be empty now
        DWORD subkeys = 1, values = 1;
        const bool read = RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                           nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(h);
        // The first key that stays ends the walk, since its parents then hold a subkey and cannot
        // be empty.
        if (!read || subkeys || values || RegDeleteKeyW(HKEY_CURRENT_USER, k.c_str()) != ERROR_SUCCESS)
            return;
    }
}

ScratchProfile::ScratchProfile()
{
    for (const wchar_t* k : kSavedKeys) {
        // An earlier backup is cleared first, because RegCopyTreeW would add to its values instead
        // of replacing the whole key.
        DeleteKey(Backup(k));
        if (CopyKey(k, Backup(k)))
            m_saved.push_back(k);
        DeleteKey(k);
    }
}

ScratchProfile::~ScratchProfile()
{
    // Deleted before the restore, so that values written meanwhile do not mix with the saved ones.
    for (const wchar_t* k : kSavedKeys)
        DeleteKey(k);
    for (const std::wstring& k : m_saved) {
        CopyKey(Backup(k), k);
        DeleteKey(Backup(k));
    }
    // The backups' folder, and the program's company keys when the user had
    // no profile of the program before.
    for (const wchar_t* k : kSavedKeys) {
        DeleteEmptyKeys(ParentOf(Backup(k)));
        DeleteEmptyKeys(ParentOf(k));
    }
}

const wchar_t* ScratchProfile::Key() { return kProfile; }

std::wstring ScratchProfile::Text(const std::wstring& key, const wchar_t* value)
{
    wchar_t buf[1024] = {};
    // One character less than the zeroed buffer, so the text ends in a zero. A text over 1022
    // characters, or a value that is not REG_SZ, also reads as "<missing>".
    DWORD bytes = sizeof buf - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_REG_SZ, nullptr, buf, &bytes) != ERROR_SUCCESS)
        return L"<missing>";
    return buf;
}

int ScratchProfile::Int(const std::wstring& key, const wchar_t* value)
{
    DWORD v = 0, bytes = sizeof v;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_REG_DWORD, nullptr, &v, &bytes) != ERROR_SUCCESS)
        return -12345;
    return (int)v;
}

void ScratchProfile::SetText(const std::wstring& key, const wchar_t* value, const std::wstring& text)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), value, REG_SZ, text.c_str(), (DWORD)((text.size() + 1) * 2));
}

void ScratchProfile::SetInt(const std::wstring& key, const wchar_t* value, int v)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), value, REG_DWORD, &v, sizeof v);
}

ProgramProcess::~ProgramProcess()
{
    if (m_pi.hProcess) {
        // A wait of 0 ms only asks whether the process has ended already.
        if (!Wait(0))
            TerminateProcess(m_pi.hProcess, 9);
        CloseHandle(m_pi.hProcess);
        CloseHandle(m_pi.hThread);
    }
}

// Call once per object: a second start would overwrite the handles that the destructor closes.
// CreateProcessW may write into the command line, so it gets the string's own buffer.
bool ProgramProcess::Start(const std::wstring& args)
{
    std::wstring cmd = L"\"" + ProgramFile() + L"\" " + args;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    return CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi) != 0;
}

bool ProgramProcess::Wait(DWORD ms)
{
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, ms) == WAIT_OBJECT_0;
}

namespace {

// The main windows of the process (any process when null), in z-order.
std::vector<HWND> MainWindowsOf(HANDLE process)
{
    const DWORD pid = process ? GetProcessId(process) : 0;
    std::vector<HWND> found;
    // Passing the last window found makes the search go on behind it, until null ends the loop.
    for (HWND h = nullptr; (h = FindWindowExW(nullptr, h, L"Kyv5MainWndXQW", nullptr)) != nullptr;) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (!pid || owner == pid)
            found.push_back(h);
    }
    return found;
}

} // namespace

HWND WaitForMainWindow(DWORD ms, HANDLE process)
{
    // Looks before it checks the time, so 0 ms still gives one look. With 120 ms it looks at 0,
    // 50, 100 and 150.
    for (DWORD t = 0;; t += 50) {
        const std::vector<HWND> found = MainWindowsOf(process);
        if (!found.empty())
            return found.front();
        if (t >= ms)
            return nullptr;
        Sleep(50);
    }
}

int CountMainWindows(HANDLE process)
{
    return (int)MainWindowsOf(process).size();
}

} // namespace testpaths
