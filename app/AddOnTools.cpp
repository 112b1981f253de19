// app/AddOnTools.cpp
// See AddOnTools.h.
#include "app/AddOnTools.h"

#include <shellapi.h>
#include "winshim/WideExtra.h"

#include "app/RegKey.h"
#include "app/VersionText.h"
#include "base/SafeReplace.h"
#include "base/ScopedHandles.h"
#include "lang/KyvRes.h"

namespace {

// A REG_SZ value read within a byte limit; false when missing, of another
// type or longer.
bool ReadText(HKEY key, const wchar_t* name, DWORD limitBytes, std::wstring& out)
{
    // The extra element leaves room for a terminator, since registry text may be stored without
    // one. A limit of 200 bytes gives 101 characters.
    std::vector<wchar_t> buf(limitBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0, size = limitBytes;
    // A value longer than the limit makes the query fail, so it is refused and not cut. On failure
    // `out` keeps its old text.
    if (::RegQueryValueExW(key, name, nullptr, &type, (BYTE*)buf.data(), &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // The query leaves the byte count in size: 12 bytes put the terminator at index 6. The upper
    // bound keeps the index inside the buffer.
    buf[size / sizeof(wchar_t) < buf.size() ? size / sizeof(wchar_t) : buf.size() - 1] = L'\0';
    out = buf.data();
    return true;
}

bool WriteText(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // The byte count takes in the terminator, as REG_SZ data should.
    return ::RegSetValueExW(key, name, 0, REG_SZ, (const BYTE*)text.c_str(),
                            (DWORD)((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::wstring WithBackslash(std::wstring folder)
{
    // An empty folder stays empty, so it does not turn into the root "\".
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

bool IsExistingFile(const std::wstring& path)
{
    const DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The file version's major, minor and build of a program; false without one.
bool FileVersionAtLeast(const std::wstring& path, int major, int minor, int build)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (!size)
        return false;
    std::vector<BYTE> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", (void**)&info, &len) || !info)
        return false;
    const int v[3] = {(int)HIWORD(info->dwFileVersionMS), (int)LOWORD(info->dwFileVersionMS),
                      (int)HIWORD(info->dwFileVersionLS)};
    const int want[3] = {major, minor, build};
    // The first part that differs decides. Against 1.0.92, version 1.1.5 passes on its minor
    // number although 5 is below 92, and 1.0.80 fails on the build.
    for (int i = 0; i < 3; ++i)
        if (v[i] != want[i])
            return v[i] > want[i];
    return true;
}

} // namespace

void CAddOnList::Load(HKEY programKey)
{
    // Cleared before anything can fail, so a missing key gives an empty list and not the old one.
    m_entries.clear();
    CRegKeyOwner addOns;
    if (!programKey || !addOns.Open(programKey, L"AddOn"))
        return;
    DWORD count = 0;
    if (::RegQueryInfoKeyW(addOns.Get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // Tests i and then lowers it, so the body sees count - 1 down to 0 and the unsigned index
    // never wraps inside it; a count of 0 skips the loop.
    for (DWORD i = count; i-- > 0;) {
        wchar_t name[200] = {};
        DWORD length = 200;
        if (::RegEnumKeyExW(addOns.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        CRegKeyOwner tool;
        if (!tool.Open(addOns.Get(), name))
            continue;
        CAddOnEntry e;
        DWORD type = 0, mode = 0, size = sizeof mode;
        // Size starts as four bytes, so a longer PassFileName value fails the query; the type test
        // then turns away other kinds of data that would fit.
        if (!ReadText(tool.Get(), L"Menu", 200, e.menu) || !ReadText(tool.Get(), L"Target", 522, e.target) ||
            !ReadText(tool.Get(), L"StartIn", 522, e.startIn) ||
            ::RegQueryValueExW(tool.Get(), L"PassFileName", nullptr, &type, (BYTE*)&mode, &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            continue;
        e.passFileName = (int)mode;
        m_entries.push_back(e);
    }
}

int CAddOnList::Save(HKEY programKey, const std::wstring& subkey, const std::wstring& menu,
                     const std::wstring& target, const std::wstring& startIn, int passFileName)
{
    CRegKeyOwner addOns, tool;
    if (!programKey || !addOns.Create(programKey, L"AddOn") || !tool.Create(addOns.Get(), subkey.c_str()))
        return 0;
    const DWORD mode = (DWORD)passFileName;
    // The registry is written before the list is touched. The values go one by one, so a failure
    // partway leaves the earlier ones in the subkey.
    if (!WriteText(tool.Get(), L"Menu", menu) || !WriteText(tool.Get(), L"Target", target) ||
        !WriteText(tool.Get(), L"StartIn", startIn) ||
        ::RegSetValueExW(tool.Get(), L"PassFileName", 0, REG_DWORD, (const BYTE*)&mode, sizeof mode) != ERROR_SUCCESS)
        return 0;
    // Entries are matched by menu text, case-sensitively, and not by subkey name; only the first
    // match is changed.
    for (CAddOnEntry& e : m_entries)
        if (e.menu == menu) {
            e.target = target;
            e.startIn = startIn;
            e.passFileName = passFileName;
            return 1;
        }
    m_entries.push_back({menu, target, startIn, passFileName});
    return 1;
}

void CAddOnList::AddBuiltIns(HKEY programKey, HKEY machineRoot)
{
    CRegKeyOwner key;
    std::wstring value;
    // The temple-submission program, from version 1.0.92 on.
    if (key.Open(machineRoot, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VSWin.exe") &&
        ReadText(key.Get(), nullptr, 522, value) && !value.empty() && FileVersionAtLeast(value, 1, 0, 92))
        Save(programKey, L"Vessary", L"Vessary", Quoted(value), FolderOf(value), 1);
    static const struct {
        const wchar_t* name;
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* program;
    } kSiblings[] = {
        {L"Quillory", L"SOFTWARE\\Elmcroft\\Quillory", L"InstallDir", L"Quillory.exe"},
        {L"Brindlex Viewer", L"SOFTWARE\\Elmcroft\\Viewer", L"InstallDir", L"Viewer.exe"},
        {L"Brindlex", L"SOFTWARE\\Harrowgate\\Brindlex", L"TARGETDIR", L"brx.exe"},
    };
    for (const auto& s : kSiblings) {
        value.clear();
        // The value is a folder, with or without a final backslash: "C:\Apps\V" and "Viewer.exe"
        // give the quoted target "C:\Apps\V\Viewer.exe", while the folder itself becomes the start
        // folder.
        if (key.Open(machineRoot, s.key) && ReadText(key.Get(), s.value, 522, value) && !value.empty())
            Save(programKey, s.name, s.name, Quoted(WithBackslash(value) + s.program), value, 0);
    }
}

namespace {

// The pop-up of `menu` (or `menu` itself) that holds the command `id`.
HMENU PopupHolding(HMENU menu, UINT id)
{
    const int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        // Items that open a pop-up are searched depth first; only plain items are compared by id.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (HMENU found = PopupHolding(sub, id))
                return found;
        } else if (::GetMenuItemID(menu, i) == id) {
            return menu;
        }
    }
    return nullptr;
}

} // namespace

void UpdateAddOnMenuItems(HMENU menu, const CAddOnList& list)
{
    if (!menu)
        return;
    // Found before the loop, because an empty list deletes this very command and the pop-up could
    // then no longer be located by it.
    HMENU tools = PopupHolding(menu, ID_ADDON_FIRST);
    for (int i = 0; i < kMaxAddOnCommands; ++i) {
        const UINT id = ID_ADDON_FIRST + i;
        // With 3 entries, commands 32900 to 32902 are renamed and 32903 to 32919 deleted. Deleted
        // commands are not put back here, so a longer list needs a freshly loaded menu. Entries
        // past the twentieth get no command.
        if ((size_t)i < list.m_entries.size())
            ::ModifyMenuW(menu, id, MF_BYCOMMAND | MF_STRING, id, list.m_entries[i].menu.c_str());
        else
            ::DeleteMenu(menu, id, MF_BYCOMMAND);
    }
    // Without tools the separator that led to them would end the menu.
    const int last = tools ? ::GetMenuItemCount(tools) - 1 : -1;
    if (last >= 0 && (::GetMenuState(tools, (UINT)last, MF_BYPOSITION) & MF_SEPARATOR))
        ::DeleteMenu(tools, (UINT)last, MF_BYPOSITION);
}

std::wstring AddOnFileText(int passFileName, const std::wstring& familyPath)
{
    if (passFileName == 1)
        return familyPath;
    if (passFileName == 2) {
        wchar_t shortPath[MAX_PATH] = {};
        // The call returns the length on success, 0 on failure, and the size needed when the
        // buffer is too small, hence both tests.
        const DWORD n = ::GetShortPathNameW(familyPath.c_str(), shortPath, MAX_PATH);
        return n > 0 && n < MAX_PATH ? shortPath : L"";
    }
    return std::wstring();
}

// Matches anywhere in the target and in any case, so quotes, a folder or arguments around the name
// do not matter.
bool IsTempleProgram(const std::wstring& target) { return StrStrIW(target.c_str(), L"VSWin.exe") != nullptr; }

std::wstring AddOnLibraryPath(const CAddOnEntry& entry)
{
    std::wstring path = entry.target;
    // Only the part between the quotes counts, so arguments after a quoted library are dropped. An
    // unquoted target is taken whole, and with arguments behind ".dll" it does not pass as a
    // library.
    if (!path.empty() && path.front() == L'"') {
        const size_t close = path.find(L'"', 1);
        path = path.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    }
    return _wcsicmp(::PathFindExtensionW(path.c_str()), L".dll") == 0 ? path : std::wstring();
}

std::wstring AddOnCommandLine(const CAddOnEntry& entry, const std::wstring& familyPath, const std::wstring& language)
{
    std::wstring line = entry.target;
    // The test takes the whole text as one path: C:\My Tools\t.exe gets quotes if it exists, while
    // the same text followed by arguments names no file and stays as typed.
    if (!line.empty() && line.front() != L'"' && IsExistingFile(line))   // keeps (2)
        line = Quoted(line);
    if (IsTempleProgram(entry.target))
        line += L" \"/lang=" + language + L"\"";
    const std::wstring file = AddOnFileText(entry.passFileName, familyPath);
    // The full path is quoted because it may hold blanks. With target C:\My Tools\t.exe and family
    // file D:\My Kin\a the line becomes "C:\My Tools\t.exe" "D:\My Kin\a", which SplitCommandLine
    // takes apart again.
    if (entry.passFileName == 1)
        line += L" " + Quoted(file);   // keeps (1)
    else if (entry.passFileName == 2 && !file.empty())
        line += L" " + file;
    return line;
}

bool SplitCommandLine(const std::wstring& line, std::wstring& program, std::wstring& parameters)
{
    // The outputs are cleared before the line is read, so neither may be the same string as the
    // line.
    program.clear();
    parameters.clear();
    size_t i = line.find_first_not_of(L" \t");
    if (i == std::wstring::npos)
        return false;
    if (line[i] == L'"') {
        const size_t close = line.find(L'"', i + 1);
        // The quotes around the program are removed; without a closing quote the rest of the line
        // is the program and no parameters remain.
        program = line.substr(i + 1, close == std::wstring::npos ? std::wstring::npos : close - i - 1);
        i = close == std::wstring::npos ? line.size() : close + 1;
    } else {
        const size_t end = line.find_first_of(L" \t", i);
        program = line.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
        i = end == std::wstring::npos ? line.size() : end;
    }
    const size_t rest = line.find_first_not_of(L" \t", i);
    // Parameters keep their own quotes, since the started program has to split them itself.
    if (rest != std::wstring::npos)
        parameters = line.substr(rest);
    // An empty pair of quotes yields no program and so fails too.
    return !program.empty();
}

int LaunchProgram(const std::wstring& commandLine, const std::wstring& startIn, HANDLE* process)
{
    // Set first, so the caller finds null after every failure.
    if (process)
        *process = nullptr;
    std::wstring program, parameters;
    if (!SplitCommandLine(commandLine, program, parameters))
        return -1;
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof sei;
    // The flags ask for a process handle, let the call finish before it returns, and suppress the
    // shell's error boxes, so telling the user about a failure falls to the caller.
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    sei.lpVerb = L"open";
    sei.lpFile = program.c_str();
    sei.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    sei.lpDirectory = startIn.empty() ? nullptr : startIn.c_str();
    sei.nShow = SW_SHOWNORMAL;
    const BOOL ok = ::ShellExecuteExW(&sei);
    const INT_PTR code = (INT_PTR)sei.hInstApp;
    // The shell reports success as a value above 32; a missing file gives 2. Even then the handle
    // may be null, for instance when no new process was started.
    if (ok && code > 32) {
        if (process)
            *process = sei.hProcess;
        else if (sei.hProcess)
            ::CloseHandle(sei.hProcess);
        return 0;
    }
    if (sei.hProcess)
        ::CloseHandle(sei.hProcess);
    // Zero also means success to this function's callers, so a failure with code 0 is returned as
    // -2.
    if (code == 0)
        return ok ? 0 : -2;
    return (int)code;
}

bool CallAddOnLibrary(const std::wstring& path, AddOnRecord& record)
{
    // A relative name would be looked up along the loader's search path; the altered search flag
    // below also requires a full path.
    if (path.empty() || ::PathIsRelativeW(path.c_str()))   // keeps (3)
        return false;
    scoped::Module library(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!library)
        return false;
    // The exported address taken as the entry point's type.
    auto entry = reinterpret_cast<AddOnEntryPoint>(reinterpret_cast<void*>(::GetProcAddress(library.Get(), "KYV5AddOn")));
    if (!entry)
        return false;
    // Only the size is filled in here; the caller sets the other fields and keeps the file text
    // alive during the call.
    record.size = (uint32_t)sizeof(AddOnRecord);
    entry(&record);
    return true;
}
