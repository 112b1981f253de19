// tests/app/AppTestSupport.cpp
// See AppTestSupport.h.
#include "tests/app/AppTestSupport.h"

#include <memory>
#include <vector>

#include "app/sample/SampleFamily.h"
#include "dates/DateLibrary.h"
#include "text/LangStrings.h"
#include "db/engine/K5.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

namespace apptest {

// Supplies what the application tests share: artefact paths, window titles, a registry key private
// to one object, and a sample family file built on first use. ScratchKey creates its key in the
// constructor and its methods work relative to that open handle until the destructor closes it and
// deletes the tree. SampleFamilyPath builds the file once, under the name SampleFileName picks,
// and returns the same string on later calls.
std::wstring Artefact(const wchar_t* name)
{
    return uitest::ArtefactDir() + L"\\" + name;
}

std::wstring WindowTitle(HWND hwnd)
{
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

ScratchKey::ScratchKey()
{
    // The process id separates test programs running side by side, the counter separates keys
    // within one: the second key of process 4120 is k4120_2.
    static int serial = 0;
    m_name = L"Software\\KyvolonTest\\k" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    RegCreateKeyExW(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
}

ScratchKey::~ScratchKey()
{
    if (m_key)
        RegCloseKey(m_key);
    RegDeleteTreeW(HKEY_CURRENT_USER, m_name.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, m_name.c_str());
    testpaths::DeleteEmptyKeys(L"Software\\KyvolonTest");
}

std::wstring ScratchKey::Text(const wchar_t* sub, const wchar_t* value) const
{
    wchar_t buf[1024] = {};
    // The size offered is one character less than the zeroed buffer, so a terminator always
    // remains; a longer value makes the call fail and reads as empty.
    DWORD bytes = sizeof buf - sizeof(wchar_t);
    if (RegGetValueW(m_key, sub, value, RRF_RT_REG_SZ, nullptr, buf, &bytes) != ERROR_SUCCESS)
        return std::wstring();
    return buf;
}

void ScratchKey::SetText(const wchar_t* sub, const wchar_t* value, const wchar_t* text) const
{
    HKEY k = nullptr;
    if (RegCreateKeyExW(m_key, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return;
    // The byte count takes in the terminator, as REG_SZ data should: "abc" is stored as 8 bytes.
    RegSetValueExW(k, value, 0, REG_SZ, (const BYTE*)text, (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

bool ScratchKey::Exists(const wchar_t* sub) const
{
    HKEY k = nullptr;
    if (RegOpenKeyExW(m_key, sub, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

namespace {

// The sample's own folder (the file and its pictures), removed with
// everything in it when the test program ends.
struct SampleFolder {
    std::unique_ptr<testpaths::ScratchDir> folder;
    std::wstring path;
};

} // namespace

std::wstring SampleFileName()
{
    const wchar_t* latin = L"Lefèvre family.kyv";
    char bytes[64];
    BOOL lost = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a code page lacking è could quietly turn it into e; with it,
    // lost is set and the Cyrillic name is taken.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, latin, -1, bytes, sizeof bytes, nullptr, &lost);
    return lost ? L"Лефевр family.kyv" : latin;
}

const std::wstring& SampleFamilyPath()
{
    static SampleFolder sample;
    std::wstring& path = sample.path;
    if (!path.empty())
        return path;
    sample.folder = std::make_unique<testpaths::ScratchDir>();
    path = sample.folder->File(SampleFileName());
    const std::wstring bin = testpaths::BinDir();
    HMODULE strings = LoadLibraryExW((bin + L"\\KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE program = LoadLibraryExW((bin + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    InstallLanguageStringLoader();
    // The date library runs on both modules while the file is built, so it is shut down before
    // they are freed.
    InitDateLibrary(TRUE, 0x09, strings, program);
    BuildSampleFamilyFile(path);
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    FreeLibrary(program);
    FreeLibrary(strings);
    return path;
}

} // namespace apptest
