// app/JXAppStartup.cpp
// CJXApp::InitInstance: the program's start in its fixed order of steps,
// and the start-up checks it runs (single instance, language library,
// system clock).
#include "app/JXApp.h"

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include "afx/RecentFileList.h"

#include "app/AppServicesInstall.h"
#include "app/ClockCheck.h"
#include "app/FileRegistration.h"
#include "views/FamilyView.h"
#include "views/FamilyViewHost.h"
#include "views/JXDoc.h"
#include "app/JXMDIChildWnd.h"
#include "app/LanguageLibrary.h"
#include "app/ImportCommands.h"
#include "app/LaterSubsystems.h"
#include "edit/DittoList.h"
#include "reports/framework/ReportSettings.h"
#include "exchange/OldFileConverter.h"
#include "app/MainFrame.h"
#include "app/SettingsMigration.h"
#include "app/SplashWnd.h"
#include "app/ViewKinds.h"
#include "app/VersionText.h"
#include "dates/DateLibrary.h"
#include "dates/DateServices.h"
#include "dates/MonthNames.h"
#include "db/engine/K5.h"
#include "db/model/BuiltInTables.h"
#include "db/model/Temple.h"
#include "lang/KyvRes.h"
#include "base/CoreServices.h"
#include "ui/AppServices.h"
#include "ui/KyvDialog.h"
#include "ui/MessageBox.h"
#include "base/Paths.h"
#include "ui/Profile.h"
#include "ui/ProfileSettings.h"
#include "ui/TextViewerDlg.h"
#include "edit/EditScreens.h"

namespace {

// Steps 3 and 4: a library older than the program needs is only reported.
void WarnOldLibrary(const wchar_t* module, bool product, int needMajor, int needMinor, const wchar_t* caption)
{
    wchar_t text[64];
    int n = product ? GetProductVersionText(module, text, 64) : GetFileVersionText(module, text, 64);
    int major = 0, minor = 0;
    if (n == 0 || !ParseMajorMinor(text, major, minor))
        return;
    if (major < needMajor || (major == needMajor && minor < needMinor))
        ShowMessageBox(nullptr, text, caption, MB_OK);
}

} // namespace

namespace {

// The family view's side of the application: which view of each type is
// active, the view type, the one-shot maximise request and the person
// status line.
class CAppFamilyViewHost : public IFamilyViewHost {
public:
    void ViewActivated(CView* pView, int viewType) override
    {
        if (CJXApp* app = GetJXApp()) {
            app->m_pViews[viewType] = pView;
            app->m_nViewType = viewType;
        }
    }
    void ViewGone(CView* pView, int viewType) override
    {
        CJXApp* app = GetJXApp();
        if (app && app->m_pViews[viewType] == pView)
            app->m_pViews[viewType] = nullptr;
    }
    bool TakeMaximizeRequest() override
    {
        CJXApp* app = GetJXApp();
        const bool asked = app && app->m_bMaximizeNextView;
        if (asked)
            app->m_bMaximizeNextView = false;
        return asked;
    }
    void ShowPersonStatus(CIndividual* pPerson) override
    {
        if (CJXApp* app = GetJXApp())
            app->UpdatePersonStatus(pPerson, -1);
    }
    int EditIndividual(CIndividual& person, UINT titleId) override
    {
        EditIndividualOptions options;
        options.titleId = titleId;
        CJXApp* app = GetJXApp();
        return EditIndividualObject(app ? app->m_pMainWnd : nullptr, person, options);
    }
    int EditMarriage(LONG mrin) override
    {
        CJXApp* app = GetJXApp();
        return ::EditMarriage(app ? app->m_pMainWnd : nullptr, mrin);
    }
};

IFamilyViewHost& FamilyViewBookkeeping()
{
    static CAppFamilyViewHost host;
    return host;
}

} // namespace

BOOL CJXApp::InitInstance()
{
    // 1. The text viewers' table starts empty.
    CloseAllTextViewers();
    // 2. OLE.
    if (FAILED(::OleInitialize(nullptr)))
        return FALSE;
    InstallApplicationServices(m_options);
    // 3.-5. Common controls and rich edit.
    WarnOldLibrary(L"comctl32.dll", false, 5, 80, L"comctl32.dll");
    WarnOldLibrary(L"riched20.dll", true, 3, 0, L"Riched20.dll");
    m_hRichEdit = ::LoadLibraryW(L"riched20.dll");
    // 6.
    INITCOMMONCONTROLSEX icc = {sizeof icc, 0x6FF};
    ::InitCommonControlsEx(&icc);
    // 7. Settings under Software\Orvane\Tessaly\Kyvolon 5.
    SetRegistryKey(m_start.registryKey.c_str());
    free(const_cast<wchar_t*>(m_pszProfileName));
    m_pszProfileName = _wcsdup(L"Kyvolon 5");
    // 8. A running instance takes over (and gets the file of this start).
    m_cmdLine = ParseCommandLine(m_lpCmdLine);
    if (CheckSingleInstance())
        return FALSE;
    // 9.
    {
        HKEY software = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ | KEY_WRITE, &software) == ERROR_SUCCESS) {
            MigratePreviousSettings(software, m_start.registryKey.c_str());
            ::RegCloseKey(software);
        }
    }
    // 10. The command line.
    for (const std::wstring& code : m_cmdLine.languageCodes)
        if (LoadLanguageResources(code) == 1)
            SetLanguageUISetting(code.c_str());
    // A first start (no language stored, none given) takes the system's
    // user-interface language when its library is there, and keeps it as
    // the choice a -l switch would have stored; English otherwise.
    if (!IsLanguageUISettingStored()) {
        const std::wstring code =
            LanguageCodeForId(m_start.systemLanguage ? m_start.systemLanguage() : ::GetUserDefaultUILanguage());
        if (!code.empty() && LoadLanguageResources(code) == 1)
            SetLanguageUISetting(code.c_str());
    }
    m_bShowHiddenReport = m_cmdLine.showHiddenReport;
    SetHiddenPedigreeChartAllowed(m_bShowHiddenReport);
    // 11. Faces, language library, default fonts, the options record.
    m_options.InitFontFaces();
    const std::wstring language = ReadLanguageUISetting();
    LoadLanguageResources(language);
    m_options.InitDefaults();   // string 9123 of the library now loaded
    m_options.SetDefaultFonts();
    m_options.Load();
    // 12. Dialogs and property sheets take the dialog font (hook installed
    // above) in the code page's character set.
    SetDialogCharset(GetCharsetForCodePage());
    // 13.-15.
    SetLanguageUI(m_strLanguage.c_str());
    CopyDisplaySettings(m_options);
    if (!m_options.HasPassword())
        m_password.SetNoPassword();
    // 16. The working folder.
    std::wstring folder = GetDataFolder();
    if (folder.empty())
        folder = (const wchar_t*)GetSpecialFolderPath(CSIDL_PERSONAL);
    if (!folder.empty())
        ::SetCurrentDirectoryW(folder.c_str());
    // 17.-19. The date and text library and the start-up tables.
    InitDateLibrary(TRUE, LanguageIdForCode(m_strLanguage), m_hLanguage,
                    m_start.eraModule ? m_start.eraModule : ::GetModuleHandleW(nullptr));
    SetDateDisplayPattern(m_options.m_strDefaultPictureString);
    LoadStartupTables();
    // 20. The first family file.
    std::wstring path = m_cmdLine.path.empty() ? ReadStartupFamilyFile() : m_cmdLine.path;
    bool importGedcom = false;
    if (!path.empty()) {
        FileKind kind = K5_GetFileKind(path.c_str());
        if (kind == kFileVersion2) {
            ReportOldVersionFile(path);   // refused as the open command refuses it; nothing is opened
            path.clear();
        } else if (kind == kFileGedcom) {
            importGedcom = !m_cmdLine.path.empty();
        } else {
            if (kind == kFileVersion3 || kind == kFileVersion4) {
                kind = ::ConvertOlderFamilyFile(path, true) ? kFileCurrent : kind;
            }
            if (!path.empty() && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && kind != kFileCurrentUnknownFormat &&
                CodeOf(kind) > 0) {
                if (OpenFamilyFile(path, kind) && m_bFileOpen)
                    AddToRecentFiles(path);
            } else {
                SetStartupFamilyFile(nullptr);
            }
        }
    } else {
        SetStartupFamilyFile(nullptr);
    }
    // 21.
    if (!m_cmdLine.noSplash)
        CSplashWnd::Show();
    // 22. The recent-file list of four entries on the program's own
    // commands 32826-32829.
    LoadStdProfileSettings(4);
    delete m_pRecentFileList;
    m_pRecentFileList = new CRecentFileList(ID_RECENT_FILE1, L"Recent File List", L"File%d", 4, 0);   // full paths
    m_pRecentFileList->ReadList();
    // 23. The three templates on one document and child-frame class; the
    // family view keeps the application's view bookkeeping through its host.
    SetFamilyViewHost(&FamilyViewBookkeeping());
    m_pPedigreeTemplate = new CMultiDocTemplate(IDR_FAMILY_DOCUMENT, RUNTIME_CLASS(CJXDoc),
                                                RUNTIME_CLASS(CJXMDIChildWnd), ViewClassOfKind(1));
    AddDocTemplate(m_pPedigreeTemplate);
    m_pFamilyTemplate = new CMultiDocTemplate(IDR_FAMILY_DOCUMENT, RUNTIME_CLASS(CJXDoc),
                                              RUNTIME_CLASS(CJXMDIChildWnd), ViewClassOfKind(0));
    AddDocTemplate(m_pFamilyTemplate);
    m_pListTemplate = new CMultiDocTemplate(IDR_FAMILY_DOCUMENT, RUNTIME_CLASS(CJXDoc),
                                            RUNTIME_CLASS(CJXMDIChildWnd), ViewClassOfKind(2));
    AddDocTemplate(m_pListTemplate);
    // 24.
    if (m_start.registerFileTypes) {
        wchar_t exe[MAX_PATH];
        DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        RegisterFileTypes(GetRegFileTypes() != 0, std::wstring(exe, n < MAX_PATH ? n : 0));
    }
    // 25. The main frame.
    CMainFrame* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    SetMainFrame(frame);
    // 26. Its place from Start Up, kept on a monitor.
    WindowPlacementSetting place = GetWindowPlacementSetting();
    if (place.maximized == -1 || place.maximized == 1) {
        frame->ShowWindow(SW_SHOWMAXIMIZED);
    } else {
        RECT r = FitRectOnMonitor(RECT{place.x, place.y, place.x + place.cx, place.y + place.cy}, 400, 350);
        frame->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        frame->ShowWindow(SW_SHOWNORMAL);
    }
    frame->UpdateWindow();
    // 27.-30.
    m_nReturnAsTab = GetReturnAsTabSetting();
    LoadDittoLists(&Profile());
    // The temple choices, the sex words (7079, 7238, 7239) and the
    // confidential words (3700, 3701) the edit screens offer.
    BuildFixedChoiceLists();
    AddBuiltInAddOns();
    // 31. The first view.
    if (m_bFileOpen)
        OpenFamilyView(-1);
    else if (importGedcom)
        ImportGedcomFile(path);
    else
        ShowStartupDialog();
    // 32.-35.
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_APP_ACCELERATORS));
    // The same keys in the main window and its views (the edit screens take
    // them through the message filter while they are open).
    frame->m_hAccelTable = m_hAccelTable;
    UpdateViewMenuTexts();
    CheckSystemClock();
    return TRUE;
}

int CJXApp::CheckSingleInstance()
{
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    std::wstring path = m_cmdLine.path;
    if (!path.empty()) {
        // The running instance may have another current folder.
        wchar_t full[MAX_PATH * 2];
        DWORD n = ::GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
        if (n > 0 && n < MAX_PATH * 2)
            path.assign(full, n);
    }
    return m_instance.Check(path, m_hInstance, icon, m_start.instanceWaitMs) ? 1 : 0;
}

int CJXApp::LoadLanguageResources(const std::wstring& code)
{
    AfxSetResourceHandle(m_hInstance);
    for (HMODULE* m : {&m_hLanguage, &m_hInterface}) {
        if (*m)
            ::FreeLibrary(*m);
        *m = nullptr;
    }
    auto loader = [this](const std::wstring& c) { return LoadLanguageLibrary(c, m_start.languagePrefix); };
    LanguageChoice choice = ChooseLanguageLibrary(code, loader);
    m_hLanguage = choice.module;
    m_strLanguage = choice.code;
    if (m_hLanguage && !HasInterfaceResources(m_hLanguage)) {
        // (4) of LanguageLibrary.h: the windows come from a complete library.
        m_hInterface = ChooseLanguageLibrary(L"", [&](const std::wstring& c) -> HMODULE {
                           HMODULE m = loader(c);
                           if (m && !HasInterfaceResources(m)) {
                               ::FreeLibrary(m);
                               m = nullptr;
                           }
                           return m;
                       }).module;
    }
    if (m_hInterface || m_hLanguage)
        AfxSetResourceHandle(m_hInterface ? m_hInterface : m_hLanguage);
    std::wstring help = ChooseHelpFilePath(m_strLanguage, [](const std::wstring& path) {
        return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    free(const_cast<wchar_t*>(m_pszHelpFilePath));
    m_pszHelpFilePath = _wcsdup(help.c_str());
    AfxSetHelpFilePath(help.c_str());
    return choice.requested ? 1 : 0;
}

void CJXApp::CheckSystemClock()
{
    wchar_t exe[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (n == 0 || n >= MAX_PATH || !::GetFileAttributesExW(exe, GetFileExInfoStandard, &data))
        return;
    SYSTEMTIME now;
    ::GetSystemTime(&now);
    FILETIME nowFile;
    ::SystemTimeToFileTime(&now, &nowFile);
    ClockVerdict v = CheckClock(data.ftLastWriteTime, nowFile, now.wYear);
    if (v.programInFuture)
        ShowMessageId(IDS_CLOCK_FILE_IN_FUTURE, MB_OK | MB_ICONEXCLAMATION);
    if (v.stop) {
        ShowMessageId(IDS_CLOCK_PAST_RANGE, MB_OK | MB_ICONSTOP);
        ::ExitProcess((UINT)-1);
    }
}
