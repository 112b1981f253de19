// tests/support/ScratchProfile.h
// For tests and benchmarks that run the real program: the program's
// settings key and its shell registration are moved aside while the object
// lives and put back afterwards, so the program starts on an empty profile
// and leaves nothing behind.
#ifndef KYV_TESTS_SUPPORT_SCRATCHPROFILE_H
#define KYV_TESTS_SUPPORT_SCRATCHPROFILE_H

#include <windows.h>
#include <string>
#include <vector>

namespace testpaths {

class ScratchProfile {
public:
    ScratchProfile();
    ~ScratchProfile();
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

    // The program's profile key under HKEY_CURRENT_USER.
    static const wchar_t* Key();
    // Values under HKEY_CURRENT_USER\<key>; "<missing>" / -12345 when absent.
    static std::wstring Text(const std::wstring& key, const wchar_t* value);
    static int Int(const std::wstring& key, const wchar_t* value);
    static void SetText(const std::wstring& key, const wchar_t* value, const std::wstring& text);
    static void SetInt(const std::wstring& key, const wchar_t* value, int v);

private:
    std::vector<std::wstring> m_saved;
};

// Deletes HKEY_CURRENT_USER\<key> when it holds neither values nor
// subkeys, then each parent the same way, up to HKEY_CURRENT_USER\Software
// (kept): the keys a test made only to hold its own leave with it.
void DeleteEmptyKeys(const std::wstring& key);

// Kyvolon.exe of the build started with arguments; ended (if still
// running) when the object goes.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;
    bool Start(const std::wstring& args);
    // True when the process ended within ms.
    bool Wait(DWORD ms);
    HANDLE Handle() const { return m_pi.hProcess; }

private:
    PROCESS_INFORMATION m_pi = {};
};

// The first top-level window of the program's main class within ms; null.
// With a process, only a window of that process counts: tests that run at
// the same time show main windows of the same class (in-process starts).
HWND WaitForMainWindow(DWORD ms, HANDLE process = nullptr);
// The top-level windows of the program's main class that the process owns.
int CountMainWindows(HANDLE process);

} // namespace testpaths

#endif
