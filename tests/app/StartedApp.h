// tests/app/StartedApp.h
// The application object started in the test process on the scratch
// profile: the family file to open (empty: none) is stored as the
// remembered one, the main window placed, InitInstance run with the
// program's era table and language libraries; the destructor closes the
// main window and runs ExitInstance.
#ifndef KYV_TESTS_APP_STARTEDAPP_H
#define KYV_TESTS_APP_STARTEDAPP_H

#include <string>

#include "app/JXApp.h"
#include "app/MainFrame.h"

namespace apptest {

class StartedApp {
public:
    // Without `placed` only Maximized = 0 is stored, no window keys.
    // `systemLanguage` stands for the system's user-interface language
    // (0: the system's own).
    explicit StartedApp(const std::wstring& familyFile, const wchar_t* commandLine = L"-s", bool placed = true,
                        LANGID systemLanguage = 0);
    ~StartedApp();
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;
    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }

    CJXApp app;
    bool started = false;

private:
    HMODULE m_era = nullptr;
    std::wstring m_cmd;
};

// The scratch profile's Start Up key.
std::wstring StartUpKey();

} // namespace apptest

#endif
