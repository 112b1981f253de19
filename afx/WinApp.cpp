// afx/WinApp.cpp
// CWinApp: names, module handles and the registry profile. Keeps (1) to (3)
// of WinApp.h.
// Calls: the Win32 registry functions.
#include "afx/WinApp.h"

#include "afx/AfxFile.h"
#include "afx/CmdUI.h"
#include "afx/DocTemplate.h"
#include "afx/Document.h"
#include "afx/FrameWnd.h"
#include "afx/RecentFileList.h"
#include "afx/View.h"
#include "afx/Wnd.h"
#include "lang/ids/afx.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

// Holds the one application object and what hangs on it: names, registry profile, document
// templates and recent files. Each profile call opens its own key through OpenProfileKey, and a
// CRegKeyHolder closes it on return. Document commands walk the template list, which also carries
// saving and closing to every template. AfxWinMain drives the object: it fills in the start-up
// fields, calls InitInstance, then either Run or ExitInstance. The object must therefore be
// constructed before AfxWinMain is called.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApp = nullptr;

// Owns one open registry key.
class CRegKeyHolder {
public:
    explicit CRegKeyHolder(HKEY h = nullptr) : m_h(h) {}
    ~CRegKeyHolder() { if (m_h) ::RegCloseKey(m_h); }
    // Copying is barred because two holders of one handle would both close it.
    CRegKeyHolder(const CRegKeyHolder&) = delete;
    CRegKeyHolder& operator=(const CRegKeyHolder&) = delete;
    HKEY Get() const { return m_h; }
    HKEY Release() { HKEY h = m_h; m_h = nullptr; return h; }
private:
    HKEY m_h;
};

// Opens the key if it exists and otherwise creates it with any missing levels in between. Write
// access is requested even for reads, so a key the user may only read gives null.
HKEY CreateSubKey(HKEY parent, LPCWSTR name)
{
    HKEY h = nullptr;
    if (::RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return h;
}

// The old text is freed before the new one is copied, so text must not point to the member's own
// string.
void Replace(LPCWSTR& member, LPCWSTR text)
{
    free(const_cast<wchar_t*>(member));
    member = text ? _wcsdup(text) : nullptr;
}

} // namespace

CWinApp* AfxGetApp() { return g_pApp; }

CWinApp::CWinApp(LPCWSTR lpszAppName)
{
    ASSERT(!g_pApp);
    g_pApp = this;
    m_hInstance = AfxGetInstanceHandle();
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A return of MAX_PATH means the path was cut off; the name is then left empty rather than
    // taken from a partial path.
    CString exe(path, (int)(n < MAX_PATH ? n : 0));
    // Without a backslash ReverseFind gives -1, and Mid(0) keeps the whole text. For example
    // C:\Tools\Edit.exe becomes Edit.exe here and Edit below.
    exe = exe.Mid(exe.ReverseFind(L'\\') + 1);
    // The test is for more than 0, so a name whose only dot comes first is not cut down to
    // nothing.
    if (exe.ReverseFind(L'.') > 0)
        exe = exe.Left(exe.ReverseFind(L'.'));
    Replace(m_pszExeName, exe);
    Replace(m_pszAppName, lpszAppName ? lpszAppName : (LPCWSTR)exe);
    // The profile name gets its own copy, because each of these texts is freed separately.
    Replace(m_pszProfileName, m_pszAppName);
}

CWinApp::~CWinApp()
{
    // Keeps (4).
    while (!m_templateList.IsEmpty())
        delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    // Passing null handles with bFreeOld set gives up the printer handles the application owns.
    SelectPrinter(nullptr, nullptr, TRUE);
    for (LPCWSTR* p : {&m_pszAppName, &m_pszRegistryKey, &m_pszProfileName, &m_pszExeName, &m_pszHelpFilePath})
        Replace(*p, nullptr);
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey)
{
    Replace(m_pszRegistryKey, lpszRegistryKey);
    // Goes back to the application name, so a profile name set by hand has to be set again after
    // this call.
    Replace(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

// The key Software\<registry key>\<profile name>[\<section>] of the current
// user, created where missing, in one call: each settings read opens it, and
// one call instead of one a level keeps a long run of reads cheap.
static HKEY OpenProfileKey(LPCWSTR registryKey, LPCWSTR profileName, LPCWSTR section)
{
    if (!registryKey || !profileName)
        return nullptr;
    std::wstring path = L"Software";
    for (LPCWSTR part : {registryKey, profileName, section}) {
        // Null and empty parts add no backslash. With key "K", profile "P" and section "S" the
        // path is Software\K\P\S; with an empty section it is Software\K\P, the application's own
        // key.
        if (part && *part) {
            path += L'\\';
            path += part;
        }
    }
    return CreateSubKey(HKEY_CURRENT_USER, path.c_str());
}

HKEY CWinApp::GetAppRegistryKey() const
{
    return OpenProfileKey(m_pszRegistryKey, m_pszProfileName, nullptr);
}

HKEY CWinApp::GetSectionKey(LPCWSTR lpszSection) const
{
    if (!lpszSection)
        return nullptr;
    return OpenProfileKey(m_pszRegistryKey, m_pszProfileName, lpszSection);
}

UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) const
{
    CRegKeyHolder key(GetSectionKey(lpszSection));
    if (!key.Get())
        return (UINT)nDefault;
    // The value must be a REG_DWORD of exactly four bytes. A longer one makes the query fail, a
    // shorter one fails the size test, and both give the default.
    DWORD type = 0, value = 0, size = sizeof value;
    if (::RegQueryValueExW(key.Get(), lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof value)
        return (UINT)nDefault;
    return value;
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault) const
{
    CRegKeyHolder key(GetSectionKey(lpszSection));
    if (!key.Get())
        return CString(lpszDefault);
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and the size in bytes. An
    // expandable string is accepted too, but its variables are returned unexpanded.
    if (::RegQueryValueExW(key.Get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString(lpszDefault);
    // The stored bytes need not end with a null; allow for one more.
    std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueExW(key.Get(), lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS)
        return CString(lpszDefault);
    // Eight stored bytes without a null fill buf[0] to buf[3], and the terminator goes to buf[4].
    // With an odd size the division drops the last half character.
    buf[size / sizeof(wchar_t)] = L'\0';
    return CString(buf.data());
}

BOOL CWinApp::GetProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) const
{
    *ppData = nullptr;
    *pBytes = 0;
    CRegKeyHolder key(GetSectionKey(lpszSection));
    if (!key.Get())
        return FALSE;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key.Get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
        || type != REG_BINARY)
        return FALSE;
    // An empty value still gets a one-byte block, so success always hands out a pointer that the
    // caller must delete[], even with a length of 0.
    BYTE* data = new BYTE[size ? size : 1];
    if (::RegQueryValueExW(key.Get(), lpszEntry, nullptr, &type, data, &size) != ERROR_SUCCESS) {
        delete[] data;
        return FALSE;
    }
    *ppData = data;
    *pBytes = size;
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue)
{
    CRegKeyHolder key(GetSectionKey(lpszSection));
    // A negative number keeps its bits: -1 is stored as 0xFFFFFFFF, and GetProfileInt returns that
    // as a UINT.
    DWORD value = (DWORD)nValue;
    return key.Get() && ::RegSetValueExW(key.Get(), lpszEntry, 0, REG_DWORD,
                                         reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    if (!lpszSection)
        return FALSE;
    // Deletion works from the parent key, because GetSectionKey would create a missing section
    // just to remove it.
    if (!lpszEntry) {
        CRegKeyHolder app(GetAppRegistryKey());
        if (!app.Get() || ::RegDeleteTreeW(app.Get(), lpszSection) != ERROR_SUCCESS)
            return FALSE;
        ::RegDeleteKeyW(app.Get(), lpszSection);   // in case the tree call kept the key
        return TRUE;
    }
    CRegKeyHolder key(GetSectionKey(lpszSection));
    if (!key.Get())
        return FALSE;
    if (!lpszValue) {
        LONG r = ::RegDeleteValueW(key.Get(), lpszEntry);
        // An entry that was not there counts as deleted.
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    // The size is in bytes and includes the null: "abc" takes (3 + 1) * 2 = 8.
    DWORD bytes = (DWORD)((wcslen(lpszValue) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), lpszEntry, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(lpszValue), bytes) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    CRegKeyHolder key(GetSectionKey(lpszSection));
    return key.Get() && ::RegSetValueExW(key.Get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (!pTemplate)
        return;
    // The template loads its resources before it joins the list; from then on the destructor
    // deletes it, so the caller must not.
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCWSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    // The path is made full first, so that a relative name can match the path of an open document.
    CString path = AfxFullLongPath(lpszFileName);
    // A document already open on the file comes to the front instead.
    for (POSITION tp = GetFirstDocTemplatePosition(); tp;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(tp);
        for (POSITION dp = pTemplate->GetFirstDocPosition(); dp;) {
            CDocument* pDoc = pTemplate->GetNextDoc(dp);
            if (!AfxComparePath(pDoc->GetPathName(), path))
                continue;
            // A document without a view has no frame to bring forward, but it is still returned
            // and not opened twice.
            POSITION vp = pDoc->GetFirstViewPosition();
            if (CFrameWnd* frame = vp ? pDoc->GetNextView(vp)->GetParentFrame() : nullptr)
                frame->ActivateFrame();
            return pDoc;
        }
    }
    POSITION tp = GetFirstDocTemplatePosition();
    CDocTemplate* pTemplate = tp ? GetNextDocTemplate(tp) : nullptr;
    return pTemplate ? pTemplate->OpenDocumentFile(path) : nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first refusal; templates already asked are not rolled back. GetNextDocTemplate
    // moves pos on before the template is called.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // A second call starts over with a new list instead of leaking the first.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU > 0) {
        m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, L"Recent File List", L"File%d",
                                                (int)std::min(nMaxMRU, 16u));
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(L"Settings", L"PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    // A count of 0 is not written, so a value already in the registry stays as it is.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(L"Settings", L"PreviewPages", (int)m_nNumPreviewPages);
}

void CWinApp::AddToRecentFileList(LPCWSTR lpszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

int CWinApp::ExitInstance()
{
    // Settings are written first, while the recent-file list still exists; the base class supplies
    // the exit code.
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

void CWinApp::OnFileNew()
{
    POSITION pos = GetFirstDocTemplatePosition();
    if (CDocTemplate* pTemplate = pos ? GetNextDocTemplate(pos) : nullptr)
        pTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit()
{
    // Sending WM_CLOSE takes the same route as the user closing the window, and returns only after
    // it has been handled.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return FALSE;
    // The command id becomes a list index: m_nStart + 2 gives 2, and an id below m_nStart goes
    // negative and is refused.
    int index = (int)(nID - m_pRecentFileList->m_nStart);
    if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty())
        return FALSE;
    // Works on a copy, so Remove gets the same path even if opening changes the list.
    CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(path);
    // The command counts as handled even when the file did not open; the entry has then been
    // dropped from the list.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

namespace {

// The command line after the program's name (quoted or not) and blanks.
LPWSTR CommandLineArguments()
{
    // The result points into the process's own command line, so nobody frees it.
    LPWSTR p = ::GetCommandLineW();
    if (!p)
        return nullptr;
    // Quotes let the program path contain blanks: "C:\My App\a.exe" /x yields /x. Without quotes
    // the first blank or tab ends the name.
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

} // namespace

int AfxWinMain(HINSTANCE hInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    CWinApp* app = AfxGetApp();
    // No application object was constructed, so there is nothing to run.
    if (!app)
        return -1;
    if (hInstance) {
        app->m_hInstance = hInstance;
        AfxSetInstanceHandle(hInstance);
    }
    app->m_lpCmdLine = lpCmdLine ? lpCmdLine : CommandLineArguments();
    app->m_nCmdShow = nCmdShow;
    // After a failed start the message loop is skipped, but ExitInstance still runs and supplies
    // the exit code. A main window that was already created is destroyed first.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
