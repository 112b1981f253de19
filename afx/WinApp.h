// afx/WinApp.h
// CWinApp, the application object's core: its names, the module handles
// and the profile (settings under HKEY_CURRENT_USER\Software\<registry
// key>\<profile name>\<section>). It is the program's GUI thread object:
// the message loop, idle processing and the PreTranslateMessage chain come
// from CWinThread; AfxWinMain runs InitInstance, then Run.
// Invariants:
//  (1) at most one CWinApp exists; AfxGetApp returns it while it lives;
//  (2) m_pszAppName, m_pszRegistryKey, m_pszProfileName, m_pszExeName and
//      m_pszHelpFilePath are null or heap texts from _wcsdup, freed with
//      free() by the destructor (a caller replacing one frees the old text
//      the same way);
//  (3) without a registry key the profile reads give the defaults and the
//      writes fail (FALSE);
//  (4) the application owns its document templates (deleted with it) and
//      its recent-file list; commands reach the application last, after
//      the main frame.
#ifndef KYV_AFX_WINAPP_H
#define KYV_AFX_WINAPP_H

#include "afx/AfxObject.h"
#include "afx/AfxString.h"
#include "afx/AfxModule.h"
#include "afx/WinThread.h"
#include "afx/AfxColl.h"

class CDocTemplate;
class CDocument;
class CRecentFileList;
class CCmdUI;
class CPrintDialog;
class CDC;
struct tagPDW;   // PRINTDLGW of commdlg.h (kept out of this header: its names clash with CFile's)

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Profile in the registry from now on: Software\<key>\<app name>.
    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);   // key text from a string resource

    // Open keys (the caller closes them with RegCloseKey), created when
    // missing; null without a registry key or on failure.
    HKEY GetAppRegistryKey() const;
    HKEY GetSectionKey(LPCWSTR lpszSection) const;

    // Reads; a missing value or one of another type gives the default.
    UINT GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) const;
    CString GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault = nullptr) const;
    // A binary value in a new[] block that the caller delete[]s; FALSE (and
    // null, 0) when missing.
    BOOL GetProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) const;

    // Writes; TRUE on success.
    BOOL WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue);
    // A null value deletes the entry; a null entry deletes the whole section.
    BOOL WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);
    BOOL WriteProfileBinary(LPCWSTR lpszSection, LPCWSTR lpszEntry, const BYTE* pData, UINT nBytes);

    // ---- Documents, (4) ----
    // Registers a template (the application deletes it at the end).
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& rPos) const
    { return static_cast<CDocTemplate*>(m_templateList.GetNext(rPos)); }
    // Activates a document already open on that path (case ignored), or
    // opens the file with the first template. Null on failure.
    virtual CDocument* OpenDocumentFile(LPCWSTR lpszFileName);
    // Asks every document to save; FALSE when one refused.
    virtual BOOL SaveAllModified();
    // Closes every document of every template (their frames too).
    void CloseAllDocuments(BOOL bEndSession);

    // ---- Standard profile settings ----
    // The recent-file list (nMaxMRU entries, section "Recent File List",
    // values "File1"...) and the preview page count ("Settings",
    // "PreviewPages").
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCWSTR lpszPathName);
    CRecentFileList* m_pRecentFileList = nullptr;   // null before LoadStdProfileSettings
    UINT m_nNumPreviewPages = 0;          // 0: as the preview decides, else 1 or 2

    // ---- The application's printer ----
    // Its device names and mode (the system's default printer until the
    // user chooses another) into the print dialog data; FALSE without any
    // printer. The handles stay the application's.
    BOOL GetPrinterDeviceDefaults(tagPDW* pPrintDlg);
    // Makes these the application's printer (freeing the old handles with
    // bFreeOld).
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    // Takes the system's default printer when none is chosen (or always,
    // with bForceDefaults).
    void UpdatePrinterSelection(BOOL bForceDefaults);
    // The print dialog on the application's printer; what the user chose
    // becomes the application's printer.
    virtual INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // A device context for the application's printer; FALSE without one.
    BOOL CreatePrinterDC(CDC& dc);
    HGLOBAL m_hDevMode = nullptr;         // the printer's device mode, owned
    HGLOBAL m_hDevNames = nullptr;        // the printer's device names, owned

    // The thread's exit plus the standard profile settings.
    int ExitInstance() override;

    LPCWSTR m_pszAppName = nullptr;       // application name, keeps (2)
    LPCWSTR m_pszRegistryKey = nullptr;   // company key under Software, or null
    LPCWSTR m_pszProfileName = nullptr;   // profile key under the company key
    LPCWSTR m_pszExeName = nullptr;       // executable's file title
    LPCWSTR m_pszHelpFilePath = nullptr;  // help file path, may be null
    HINSTANCE m_hInstance = nullptr;      // executable module
    LPWSTR m_lpCmdLine = nullptr;         // command line after the program name (not owned)
    int m_nCmdShow = SW_SHOWNORMAL;       // how the main window is first shown

protected:
    void OnFileNew();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnFilePrintSetup();

    CPtrList m_templateList;              // owned templates, (4)

    DECLARE_MESSAGE_MAP()
};

// The application object, or null when none exists.
CWinApp* AfxGetApp();
// Start-up of the program: sets the instance handle, the command line (the
// process's, after the program name, when null) and the show state, runs
// InitInstance and then the message loop (Run), or ExitInstance when
// InitInstance fails. Returns the program's exit code.
int AfxWinMain(HINSTANCE hInstance, LPWSTR lpCmdLine = nullptr, int nCmdShow = SW_SHOWNORMAL);

#endif
