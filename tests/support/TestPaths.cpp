// tests/support/TestPaths.cpp
// Test-data and scratch paths (see TestPaths.h).
#include "tests/support/TestPaths.h"

#include <windows.h>
#include <shellapi.h>
#include <atomic>
#include <cwchar>

namespace testpaths {

// Works out from environment variables, with fallbacks, the folders a test reads and writes, and
// offers temporary folders and whole-file reading and writing. FromEnv brings the values into one
// form, without a trailing backslash, so that callers can append one and a name. ArtefactDir and
// ProgramFile build on BinDir, while SharedFile and MissingShared form the same path, one to find
// the file and the other to name it. No folder is cached: a later call reads the environment
// again.
static std::wstring FromEnv(const wchar_t* name, const wchar_t* fallback)
{
    wchar_t buf[1024];
    DWORD n = GetEnvironmentVariableW(name, buf, 1024);
    // An unset variable gives 0, and a value too long for the buffer gives the size it needs, so
    // both take the fallback. A value of C:/data/ leaves as C:\data.
    std::wstring s = (n > 0 && n < 1024) ? std::wstring(buf, n) : std::wstring(fallback);
    for (auto& c : s)
        if (c == L'/') c = L'\\';
    while (!s.empty() && s.back() == L'\\') s.pop_back();
    return s;
}

std::wstring DataDir()   { return FromEnv(L"KYV_TESTDATA", L"."); }
std::wstring SharedDir() { return FromEnv(L"KYV_SHARED", L"."); }

std::wstring SharedFile(const std::wstring& relative)
{
    std::wstring path = SharedDir() + L"\\" + relative;
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : path;
}

std::string MissingShared(const std::wstring& relative)
{
    std::wstring path = SharedDir() + L"\\" + relative;
    // n includes the closing zero, which the string does not count: a path of 10 bytes gives n =
    // 11 and a string of 10.
    int n = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, &out[0], n, nullptr, nullptr);
    return "missing: " + out + " (the shared data beside the project)";
}
// The test programs and benches lie in bin/ beside the program: without
// KYV_BUILD (a bench started by hand) their own folder is bin/.
std::wstring BinDir()
{
    std::wstring build = FromEnv(L"KYV_BUILD", L"");
    if (!build.empty())
        return build + L"\\bin";
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A result of MAX_PATH means the name was cut, so it is treated as no name and the folder
    // becomes .\bin.
    std::wstring path(self, n > 0 && n < MAX_PATH ? n : 0);
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".\\bin") : path.substr(0, slash);
}
std::wstring ArtefactDir()
{
    std::wstring dir = BinDir();
    // Swaps the last part of the path: C:\build\bin gives C:\build\artefacts.
    dir = dir.substr(0, dir.find_last_of(L'\\')) + L"\\artefacts";
    CreateDirectoryW(dir.c_str(), nullptr);
    // The copies run as Windows 98 under another code page keep their
    // pictures apart, so they never replace the pictures of the run as
    // users start the program.
    const std::wstring page = FromEnv(L"KYV_EXPECT_ACP", L"");
    if (!page.empty()) {
        dir += L"\\cp" + page;
        // CreateDirectoryW makes one level only, so the artefacts folder has to be created before
        // this one.
        CreateDirectoryW(dir.c_str(), nullptr);
    }
    return dir;
}
bool RunsAsNineX() { return FromEnv(L"KYV_EXPECT_PLATFORM", L"") == L"9x"; }
std::wstring ProgramFile() { return BinDir() + L"\\" + FromEnv(L"KYV_PROGRAM", L"Kyvolon") + L".exe"; }

ScratchDir::ScratchDir()
{
    static std::atomic<unsigned> counter{0};
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    for (;;) {
        wchar_t name[MAX_PATH + 64];
        // The process id keeps test programs running side by side apart, the counter the objects
        // within one process. A name already taken sends the loop on to the next number.
        swprintf(name, MAX_PATH + 64, L"%lskyvtest-%lu-%u", tmp, GetCurrentProcessId(), counter++);
        if (CreateDirectoryW(name, nullptr)) { m_path = name; break; }
        if (GetLastError() != ERROR_ALREADY_EXISTS) { m_path = tmp; break; }
    }
}

ScratchDir::~ScratchDir()
{
    // SHFileOperation wants a double-zero-terminated list.
    std::wstring from = m_path;
    // This is the first of the two zeros; c_str() supplies the second.
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileBytes(const std::wstring& path)
{
    std::string out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
    CloseHandle(h);
    return out;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    BOOL ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr);
    CloseHandle(h);
    // A write that stored fewer bytes than asked for counts as failed.
    return ok && put == bytes.size();
}

} // namespace testpaths
