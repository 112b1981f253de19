// tests/app/AppTestSupport.h
// Pieces of the application-shell tests: the path of an artefact under
// build/artefacts, a scratch registry key removed
// afterwards, and the sample family file built once per test run.
#ifndef KYV_TESTS_APP_APPTESTSUPPORT_H
#define KYV_TESTS_APP_APPTESTSUPPORT_H

#include <windows.h>
#include <string>

namespace apptest {

// build/artefacts/<name>.
std::wstring Artefact(const wchar_t* name);
// A window's title.
std::wstring WindowTitle(HWND hwnd);

// A new key under HKCU\Software\KyvolonTest, deleted with its subtree when
// the object goes.
class ScratchKey {
public:
    ScratchKey();
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;
    HKEY Get() const { return m_key; }
    // A text value of a subkey ("" when missing).
    std::wstring Text(const wchar_t* sub, const wchar_t* value = nullptr) const;
    void SetText(const wchar_t* sub, const wchar_t* value, const wchar_t* text) const;
    bool Exists(const wchar_t* sub) const;

private:
    std::wstring m_name;
    HKEY m_key = nullptr;
};

// The sample family file, written once into the temp folder and shared by
// the tests of one run (the date library is started for the build).
const std::wstring& SampleFamilyPath();
// Its file name, in letters of the ANSI code page: the copies of the tests
// started as Windows 98 run on the 8-bit paths, which refuse a name the
// code page cannot hold.
std::wstring SampleFileName();

} // namespace apptest

#endif
