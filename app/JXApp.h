// app/JXApp.h
// CJXApp, the one application object: which family file is open and how,
// the view type, the three document templates, the options record, the
// edit-password gate, the language library and the window whose
// accelerators are translated first. InitInstance starts the program in a
// fixed order of steps (JXAppStartup.cpp), ExitInstance ends it in order.
// State of the open family file (changed only by OpenFamilyFile and
// CloseFamilyFile):
//   closed: m_bFileOpen 0, m_strFilePath empty, no current document;
//   open:   m_bFileOpen 1, the engine holds m_strFilePath, the document of
//           the first view is the current document.
// Calls: every layer below; the class library's application.
#ifndef KYV_APP_JXAPP_H
#define KYV_APP_JXAPP_H

#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "afx/DocTemplate.h"
#include "app/CommandLine.h"
#include "app/AddOnTools.h"
#include "app/CommandRules.h"
#include "app/PasswordGate.h"
#include "app/SingleInstance.h"
#include "ui/Options.h"
#include "views/ViewShell.h"

class CJXDoc;
class CView;
class CFamilyFileSettings;
class CMainFrame;
class CIndividual;
struct EditIndividualOptions;

// What a test (or the program) may set before InitInstance runs.
struct AppStartOptions {
    std::wstring registryKey = L"Orvane\\Tessaly";   // company key under Software
    std::wstring languagePrefix;    // language libraries: prefix + code + ".dll"; empty: beside the program
    HMODULE eraModule = nullptr;    // module with the era table; null: the program
    bool registerFileTypes = true;  // write the shell registration
    DWORD instanceWaitMs = 5000;    // how long a second start waits for the first one's window
    HKEY siblingRoot = HKEY_LOCAL_MACHINE;   // where the sibling programs' keys are looked up
    LANGID (*systemLanguage)() = nullptr;   // the system's user-interface language; null: GetUserDefaultUILanguage
};

class CJXApp : public CWinApp, public IViewShell {
public:
    CJXApp();
    ~CJXApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The accelerator table for the accelerator window first, in the
    // library's loops and the system's modal loops alike; 1 when the
    // message was translated, else the base filter's answer.
    BOOL ProcessMessageFilter(int code, LPMSG pMsg) override;

    // ---- Start-up pieces ----
    // Nonzero when start-up must stop (another instance has the file).
    int CheckSingleInstance();
    // 1 when the library of the code was loaded, 0 for a fallback or none.
    int LoadLanguageResources(const std::wstring& code);
    // Checks the program file's date and the year; may end the process.
    void CheckSystemClock();
    // Opens a new MDI child of the view type (-1: the current or stored).
    void OpenFamilyView(int viewType);
    // Reloads what the active view shows after a command changed records.
    void RefreshCurrentView();
    // Shows or hides the ordinance commands by ShowORV.
    void UpdateOrdinanceCommands();
    // Hides (kMsgPedHideInfo, with the hide parameter) or shows again (kMsgPedShowInfo) the
    // pedigree view's info box around a modal screen; nothing when the
    // pedigree view is not the active kind.
    void PedigreeInfoBox(bool show, WPARAM hideParam = 1);
    // The edit-password gate; 1 when the family file may be changed. With
    // no password stored it never asks; otherwise the user is asked (dialog
    // 426) until a right answer unlocks editing for the run or three failed
    // answers lock it; every refusal shows message 3387.
    int CheckEditPassword();
    // Runs the Preferences on a page (-1: the page last shown; a start
    // option of 1 keeps the fonts page from re-creating the views), then
    // retitles the document and refreshes the views when what they show
    // changed; 1 when it changed.
    int RunPreferences(int page, int startOption);
    // The state the command table's enable rules read.
    CommandState ReadCommandState() const;
    // The start-up person of the current family-file settings (its last
    // person when that is 0), moved to the nearest live individual.
    LONG RememberedPerson() const;

    // ---- Family files (JXAppFiles.cpp) ----
    // The path to open at start: FamilyFile of Start Up (Tried FamilyFile
    // set once when it is empty).
    std::wstring ReadStartupFamilyFile();
    // Opens the family file; 0 when refused before the engine was asked,
    // else 1 (m_bFileOpen tells whether a file is open).
    int OpenFamilyFile(const std::wstring& path, FileKind kind);
    // Closes the open family file: the current person remembered, the
    // backup offered when asked and due, the header values saved.
    void CloseFamilyFile(int offerBackup = 0);
    // 1 when a new empty family file was created (and opened when asked).
    int CreateFamilyFile(const std::wstring& path, FileKind kind, int openAfterwards);
    void ReportOldVersionFile(const std::wstring& path);
    // 1 when converted; the path is then the converted file's.
    int ConvertOlderFamilyFile(std::wstring& path);
    void ShowStartupDialog();
    void AddToRecentFiles(const std::wstring& path);
    void RemoveFromRecentFiles(const std::wstring& path);
    std::wstring ReadRecentFile(int index);
    // Closes every view and the open file, opens `path` and shows it: what
    // a second start's hand-over does. Nonzero on success.
    int SwitchToFamilyFile(const std::wstring& path);
    // The document of an MDI child that shows the path, or null.
    CJXDoc* FindDocumentOfPath(const std::wstring& path) const;
    // The paths of the family files the MDI children show.
    std::vector<std::wstring> ShownFamilyFiles() const;

    // ---- IViewShell ----
    void SyncViewDocument(CView* pView) override;
    bool IsFamilyFileOpen() const override { return m_bFileOpen != 0; }
    std::wstring OpenFamilyFilePath() const override { return m_strFilePath; }
    FileKind OpenFamilyFileKind() const override { return m_nFileKind; }
    void DocumentCreated(CJXDoc* pDoc) override;
    void DocumentClosing(CJXDoc* pDoc) override;
    void DocumentDestroyed(CJXDoc* pDoc) override;
    void SetReportHandBack(ReportState state) override { m_nReportsResult = (short)state; }
    ReportState GetReportHandBack() const override { return (ReportState)m_nReportsResult; }

    // ---- Shell services of the views and menus (JXAppShell.cpp) ----
    void UpdateViewMenuTexts();
    void UpdateWebSearchMenu();
    // Panes 0-2 for the person (may be null); marking -1 asks the file.
    void UpdatePersonStatus(CIndividual* pIndividual, int marking);
    CView* GetActiveView() const;
    // The view of the current type (family, pedigree or list) while its
    // window is up, else null.
    CView* CurrentTypeView() const;
    // True when Enter in the edit screens moves to the next field (asks
    // once, message 4027, while undecided).
    bool GetReturnAsTab();
    // The current person of the parent-links commands; 0 when disabled.
    LONG ParentLinksPerson() const;

    // ---- Add-on tools (JXAppAddOns.cpp) ----
    // Reads the list and adds the sibling programs found.
    void AddBuiltInAddOns();
    // The Tools menu's add-on commands by the list.
    void UpdateAddOnMenu();
    // Starts a program tool or calls a library tool on the (closed) family
    // file, with the wait dialog while a program holds it.
    void RunAddOn(const CAddOnEntry& entry, const std::wstring& familyPath, LONG individual, LONG marriage);
    CAddOnList m_addOns;

    // ---- State (see the file-top comment) ----
    int m_nReturnAsTab = -1;
    HMODULE m_hRichEdit = nullptr;
    int m_nViewSync = 1;                     // 0 while the application switches files and views
    CMultiDocTemplate* m_pPedigreeTemplate = nullptr;
    CMultiDocTemplate* m_pFamilyTemplate = nullptr;
    CMultiDocTemplate* m_pListTemplate = nullptr;
    CJXDoc* m_pCurrentDoc = nullptr;
    CView* m_pViews[3] = {};                 // the active view of each type
    int m_nViewType = -1;                    // 0 family, 1 pedigree, 2 list; -1 none yet
    int m_bFileOpen = 0;
    CPasswordGate m_password;
    int m_bSuppressBackupOffer = 0;
    short m_nReportsResult = 0;
    short m_nReportsRunning = 0;
    short m_nRecordsChangedSinceReports = 0;
    LONG m_nCarriedOverPerson = 0;
    FileKind m_nFileKind = kFileError;
    std::wstring m_strFilePath;
    std::wstring m_strFileFolder;            // with its trailing backslash
    COptions m_options;
    CFamilyFileSettings* m_pFileSettings = nullptr;   // of the current document
    HWND m_hAccelWindow = nullptr;           // set by message kMsgSetAccelWindow
    HACCEL m_hAccelTable = nullptr;          // accelerators 102

    // ---- Start-up inputs and resources ----
    AppStartOptions m_start;
    CommandLine m_cmdLine;
    HMODULE m_hLanguage = nullptr;           // the language library, freed by the destructor
    HMODULE m_hInterface = nullptr;          // the complete library the windows come from when the
                                             // language library lacks them; null otherwise
    std::wstring m_strLanguage;              // its code
    CSingleInstance m_instance;
    bool m_bShowHiddenReport = false;        // -v
    bool m_bMaximizeNextView = false;        // one-shot: the next new view maximises its frame

    // The template of a view type (1 pedigree, 2 list, else family).
    CMultiDocTemplate* TemplateOfType(int viewType) const;
    // The view type of a template; -1 for none of the three.
    int TypeOfTemplate(const CDocTemplate* pTemplate) const;

protected:
    void OnFamilyFileOpen();
    void OnFamilyFileClose();
    void OnViewFamily() { SwitchView(0); }
    void OnViewPedigree() { SwitchView(1); }
    void OnViewIndividualList() { SwitchView(2); }
    void OnNextView() { SwitchView((m_nViewType + 1) % 3); }
    // JXAppCommands.cpp: the enable rules, the view switches and the
    // commands answered by the application itself.
    void OnUpdateCommandTable(CCmdUI* pCmdUI);
    void OnMakePrimary();
    void OnEditIndividual();
    void OnEditMarriage();
    void OnNotes();
    void OnScrapbook();
    void OnEditPersonMarriage();
    void OnDeleteIndividual();
    void OnGoRemembered();
    void OnGoToRecord();
    void OnMarriageList();
    void OnFamilyList();
    void OnDateCalculator();
    void OnTextViewer();
    void OnWebPageExport();
    void OnHelpTopic();
    void OnPreferences();
    // The edit-password check, then the read-only test (message 3411).
    bool MayChangeRecords();
    // JXAppTools.cpp: commands of the maintenance and search layers.
    void OnCheckAndRepair();
    void OnMatchMerge();
    void OnCapitalise();
    void OnIndividualEventTypes();
    void OnMarriageEventTypes();
    void OnMergeSources();
    void OnRelationships();
    void OnSearchAndReplace();
    void OnSoundex();
    void OnSourceList();
    void OnRepositoryList();
    void OnGedcomImport();
    void OnGedcomExport();
    void OnOrdinanceExport();
    void OnOrdinanceImport();
    void OnNotBuiltCommand(UINT nID);
    void OnOtherTableCommand(UINT nID);
    void OnPictureWindow();
    void OnAbout();
    void OnFileInformation();
    // JXAppHelp.cpp: documents, web links, version check, web search.
    void OnWebLink(UINT nID);
    void OnReadme();
    void OnUserGuide();
    void OnLessons();
    void OnVersionCheck();
    void OnWebSearch(UINT nID);
    void OnFamilyViewCommand(UINT id);
    void OnAddOnTool(UINT nID);
    void OnBackup();
    void OnUpdateRecentFiles(CCmdUI* pCmdUI);
    void OnRecentFile(UINT nID);
    void OnFamilyFileNew();
    void OnFamilyFileSaveAs();
    void OnDeleteFamilyFile();
    void OnParentLinks(UINT nID);
    void OnUpdateParentLinks(CCmdUI* pCmdUI);
    void OnRestore();
    // JXAppRelatives.cpp: adding relatives and marriages.
    // The view a relative is added in and the person, marriage and box it
    // works on.
    struct RelativeTarget {
        CView* view = nullptr;
        int viewType = -1;
        LONG person = 0;
        LONG marriage = 0;
        int box = -1;
    };
    RelativeTarget FindRelativeTarget(int command);
    void ReloadAfterRelative(const RelativeTarget& t, LONG person);
    void FinishRelative(const RelativeTarget& t);
    CWnd* ScreenParent(const RelativeTarget& t) const;
    LONG AddIndividualInScreen(const RelativeTarget& t, EditIndividualOptions options);
    void OpenNewMarriage(const RelativeTarget& t, LONG mrin);
    void OnAddFather();
    void OnAddMother();
    void AddFatherOrMotherCommand(bool father);
    void AddParent(const RelativeTarget& t, CIndividual& person, bool father, bool existing);
    void OnAddSpouse();
    void AddSpouse(const RelativeTarget& t, CIndividual& person, bool existing);
    void AddUnknownSpouse(const RelativeTarget& t, CIndividual& person);
    void OnAddChild();
    void AddChild(const RelativeTarget& t, CIndividual* person, bool existing);
    // Mode -1 husband, -2 wife, n > 0 the n-th child: the person's number,
    // 0 for none, -1 when cancelled.
    LONG PickOrAddPerson(int mode, const CString& presetSurname);
    void UndoNewMarriage(LONG mrin);
    void ShowInFamilyView(LONG rin, LONG mrin);
    void OnAddMarriage();
    void OnAddUnrelated();
    // Replaces the active child's view by one of the type, with the
    // navigation-history rules of the view left and the one entered.
    void SwitchView(int viewType);

    DECLARE_MESSAGE_MAP()
};

// The application object (null in processes without one).
CJXApp* GetJXApp();

#endif
