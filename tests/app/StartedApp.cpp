// tests/app/StartedApp.cpp
// See StartedApp.h.
#include "tests/app/StartedApp.h"

#include <memory>

#include "base/MessageCapture.h"
#include "tests/support/MessageBoxCapture.h"

#include "app/StartupDlg.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

namespace apptest {

std::wstring StartUpKey() { return std::wstring(testpaths::ScratchProfile::Key()) + L"\\Start Up"; }

namespace {
LANGID g_systemLanguage = 0;
}

StartedApp::StartedApp(const std::wstring& familyFile, const wchar_t* commandLine, bool placed, LANGID systemLanguage)
{
    const std::wstring startUp = StartUpKey();
    testpaths::ScratchProfile::SetText(startUp, L"FamilyFile", familyFile);
    testpaths::ScratchProfile::SetInt(startUp, L"Maximized", 0);
    if (placed) {
        testpaths::ScratchProfile::SetInt(startUp, L"Window x", 20);
        testpaths::ScratchProfile::SetInt(startUp, L"Window y", 10);
        testpaths::ScratchProfile::SetInt(startUp, L"Window cx", 1100);
        testpaths::ScratchProfile::SetInt(startUp, L"Window cy", 760);
    }
    m_era = LoadLibraryExW((testpaths::BinDir() + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    app.m_start.languagePrefix = testpaths::BinDir() + L"\\Kyvolon";
    app.m_start.eraModule = m_era;
    app.m_start.instanceWaitMs = 0;
    g_systemLanguage = systemLanguage;
    if (systemLanguage)
        app.m_start.systemLanguage = [] { return g_systemLanguage; };
    m_cmd = commandLine;
    app.m_lpCmdLine = &m_cmd[0];
    // A start without a family file ends its start-up dialog at once unless
    // the test runs the dialog itself.
    const StartupDialogRunner previous = SetStartupDialogRunner(nullptr);
    SetStartupDialogRunner(previous ? previous : [](CStartupDlg&) -> INT_PTR { return IDCANCEL; });
    started = app.InitInstance() != FALSE;
    SetStartupDialogRunner(previous);
    uitest::Pump(200);
}

StartedApp::~StartedApp()
{
    // The user leaving answers No to the program's questions at the end
    // (the backup offer after changes), unless the test answers them.
    std::unique_ptr<testsupport::MessageBoxCapture> leaving;
    if (!GetAppMessageCapture())
        leaving = std::make_unique<testsupport::MessageBoxCapture>(IDNO);
    if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd)
        app.m_pMainWnd->SendMessage(WM_CLOSE);
    uitest::Pump(50);
    app.ExitInstance();
    if (m_era)
        FreeLibrary(m_era);
}

} // namespace apptest
