// app/JXApp.cpp
// CJXApp: shutdown, the message filter, views of the open family file, the
// ordinance commands, the edit-password gate and the commands the
// application answers itself. Start-up is in JXAppStartup.cpp, the family
// files' commands in JXAppFiles.cpp, the views' shell services in
// JXAppShell.cpp.
#include "app/JXApp.h"
#include "sheet/ReportsPropSheet.h"

#include <ole2.h>

#include "afx/Document.h"
#include "afx/MDIWnd.h"
#include "views/JXDoc.h"
#include "app/AboutDlg.h"
#include "app/FamilyFileInfoDlg.h"
#include "app/JXMDIChildWnd.h"
#include "app/LaterSubsystems.h"
#include "edit/DittoList.h"
#include "app/MainFrame.h"
#include "app/PasswordDlg.h"
#include "app/ShellBackupHost.h"
#include "dates/DateLibrary.h"
#include "db/engine/K5.h"
#include "db/model/BuiltInTables.h"
#include "db/model/Temple.h"
#include "lang/KyvRes.h"
#include "base/CoreServices.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "base/Paths.h"
#include "ui/Profile.h"
#include "ui/ProfileSettings.h"
#include "ui/TextViewerDlg.h"

namespace {

CJXApp* g_pJXApp = nullptr;

// Moves the menu item `id` (found in any popup) to stand before `before`.
void MoveMenuItemBefore(HMENU bar, UINT id, UINT before)
{
    wchar_t text[128] = {};
    if (!::GetMenuStringW(bar, id, text, 128, MF_BYCOMMAND))
        return;
    ::DeleteMenu(bar, id, MF_BYCOMMAND);
    ::InsertMenuW(bar, before, MF_BYCOMMAND | MF_STRING, id, text);
}

} // namespace

CJXApp* GetJXApp() { return g_pJXApp; }

BEGIN_MESSAGE_MAP(CJXApp, CWinApp)
    ON_COMMAND(ID_FAMILY_FILE_OPEN, OnFamilyFileOpen)
    ON_COMMAND(ID_FAMILY_FILE_CLOSE, OnFamilyFileClose)
    ON_COMMAND(ID_VIEW_FAMILY, OnViewFamily)
    ON_COMMAND(ID_VIEW_PEDIGREE, OnViewPedigree)
    ON_COMMAND(ID_VIEW_INDIVIDUAL_LIST, OnViewIndividualList)
    ON_COMMAND(ID_NEXT_VIEW, OnNextView)
    ON_COMMAND(ID_MAKE_PRIMARY, OnMakePrimary)
    ON_COMMAND(ID_DELETE_INDIVIDUAL, OnDeleteIndividual)
    ON_COMMAND(ID_EDIT_INDIVIDUAL, OnEditIndividual)
    ON_COMMAND(ID_EDIT_MARRIAGE, OnEditMarriage)
    ON_COMMAND(ID_NOTES, OnNotes)
    ON_COMMAND(ID_SCRAPBOOK, OnScrapbook)
    ON_COMMAND(ID_EDIT_PERSON_MARRIAGE, OnEditPersonMarriage)
    ON_COMMAND(ID_GO_REMEMBERED, OnGoRemembered)
    ON_COMMAND(ID_GO_TO_RECORD, OnGoToRecord)
    ON_COMMAND(ID_MARRIAGE_LIST, OnMarriageList)
    ON_COMMAND(ID_FAMILY_LIST, OnFamilyList)
    ON_COMMAND(ID_DATE_CALCULATOR, OnDateCalculator)
    ON_COMMAND(ID_TEXT_VIEWER, OnTextViewer)
    ON_COMMAND(ID_WEB_PAGE_EXPORT, OnWebPageExport)
    ON_COMMAND(ID_HELP_TOPIC, OnHelpTopic)
    ON_COMMAND(ID_CHECK_REPAIR, OnCheckAndRepair)
    ON_COMMAND(ID_MATCH_MERGE, OnMatchMerge)
    ON_COMMAND(ID_CAPITALISE, OnCapitalise)
    ON_COMMAND(ID_RELATIONSHIP, OnRelationships)
    ON_COMMAND(ID_SEARCH_REPLACE, OnSearchAndReplace)
    ON_COMMAND(ID_SOUNDEX, OnSoundex)
    ON_COMMAND(ID_SOURCE_LIST, OnSourceList)
    ON_COMMAND(ID_REPOSITORY_LIST, OnRepositoryList)
    ON_COMMAND(ID_BACKUP, OnBackup)
    ON_UPDATE_COMMAND_UI(ID_RECENT_FILE1, OnUpdateRecentFiles)
    ON_COMMAND_RANGE(ID_RECENT_FILE1, ID_RECENT_FILE4, OnRecentFile)
    ON_COMMAND(ID_RESTORE, OnRestore)
    ON_COMMAND(ID_INDIVIDUAL_EVENT_TYPES, OnIndividualEventTypes)
    ON_COMMAND(ID_MARRIAGE_EVENT_TYPES, OnMarriageEventTypes)
    ON_COMMAND(ID_MERGE_SOURCES, OnMergeSources)
    ON_COMMAND(ID_FAMILY_FILE_NEW, OnFamilyFileNew)
    ON_COMMAND(ID_FAMILY_FILE_SAVE_AS, OnFamilyFileSaveAs)
    ON_COMMAND(ID_DELETE_FAMILY_FILE, OnDeleteFamilyFile)
    ON_COMMAND_RANGE(ID_PARENT_LINKS, ID_EDIT_PARENT_LINKS, OnParentLinks)
    // Adding relatives: the menu ids, the pedigree view's second ids and
    // the family view's pop-up ids (32840-32843).
    ON_COMMAND(ID_ADD_FATHER, OnAddFather)
    ON_COMMAND(ID_ADD_FATHER_2, OnAddFather)
    ON_COMMAND(32840, OnAddFather)
    ON_COMMAND(ID_ADD_MOTHER, OnAddMother)
    ON_COMMAND(ID_ADD_MOTHER_2, OnAddMother)
    ON_COMMAND(32841, OnAddMother)
    ON_COMMAND(ID_ADD_SPOUSE, OnAddSpouse)
    ON_COMMAND(32842, OnAddSpouse)
    ON_COMMAND(ID_ADD_CHILD, OnAddChild)
    ON_COMMAND(32843, OnAddChild)
    ON_COMMAND(ID_ADD_MARRIAGE, OnAddMarriage)
    ON_COMMAND(ID_ADD_UNRELATED, OnAddUnrelated)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PARENT_LINKS, ID_EDIT_PARENT_LINKS, OnUpdateParentLinks)
    // Every other id of the table: its enable rule (CommandRules.cpp), and
    // the "not built yet" message while its screen belongs to a subsystem
    // still to come.
    ON_UPDATE_COMMAND_UI_RANGE(ID_REPORTS, ID_ORDINANCE_IMPORT, OnUpdateCommandTable)
    ON_COMMAND(ID_GEDCOM_IMPORT, OnGedcomImport)
    ON_COMMAND(ID_GEDCOM_EXPORT, OnGedcomExport)
    ON_COMMAND(ID_ORDINANCE_EXPORT, OnOrdinanceExport)
    ON_COMMAND(ID_ORDINANCE_IMPORT, OnOrdinanceImport)
    ON_COMMAND(ID_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_FILE_INFORMATION, OnFileInformation)
    ON_COMMAND_RANGE(ID_WEB_LINK_1, ID_WEB_LINK_2, OnWebLink)
    ON_COMMAND_RANGE(ID_WEB_LINK_3, ID_WEB_LINK_3, OnWebLink)
    ON_COMMAND_RANGE(ID_WEB_LINK_4, ID_WEB_LINK_4, OnWebLink)
    ON_COMMAND(ID_README, OnReadme)
    ON_COMMAND(ID_USER_GUIDE, OnUserGuide)
    ON_COMMAND(ID_LESSONS, OnLessons)
    ON_COMMAND(ID_VERSION_CHECK, OnVersionCheck)
    ON_COMMAND_RANGE(ID_WEB_SEARCH_FIRST, ID_WEB_SEARCH_SITE4, OnWebSearch)
    ON_COMMAND_RANGE(ID_ADDON_FIRST, ID_ADDON_LAST, OnAddOnTool)
    ON_COMMAND(ID_PICTURE_WINDOW, OnPictureWindow)
    // The family view's own commands by their application ids; elsewhere
    // they do nothing.
    ON_COMMAND_RANGE(ID_FAMILY_UNLINK, ID_FAMILY_UNLINK, OnFamilyViewCommand)
    ON_COMMAND_RANGE(ID_SPOUSE_CHOICE, ID_PARENT_FAMILIES, OnFamilyViewCommand)
    ON_COMMAND_RANGE(ID_REPORTS, ID_ORDINANCE_IMPORT, OnOtherTableCommand)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CJXApp::CJXApp() : CWinApp(L"Kyvolon")
{
    g_pJXApp = this;
    SetViewShell(this);
}

CJXApp::~CJXApp()
{
    AfxSetResourceHandle(m_hInstance);
    for (HMODULE m : {m_hLanguage, m_hInterface})
        if (m)
            ::FreeLibrary(m);
    SetOptionsRecord(nullptr);
    // The message box start-up installed shows through this application's
    // windows and options; with the application gone, messages go back to
    // the debugger's output.
    SetAppMessageFunction(nullptr);
    if (g_pJXApp == this)
        g_pJXApp = nullptr;
    if (GetViewShell() == this)
        SetViewShell(nullptr);
}

int CJXApp::ExitInstance()
{
    // 1.-2. The reports choices (none kept yet) and the text viewers.
    CloseAllTextViewers();
    // 3.-4.
    SaveDittoLists(&Profile());
    FreeTempleTable();
    FreeResourceNameList();
    FreeDefaultEventTypes();
    // 5.-7.
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    m_instance.UnregisterClass();
    if (m_hRichEdit) {
        ::FreeLibrary(m_hRichEdit);
        m_hRichEdit = nullptr;
    }
    SetMainFrame(nullptr);
    ::OleUninitialize();
    // 8. The class library's exit (the recent-file list is saved there).
    return CWinApp::ExitInstance();
}

BOOL CJXApp::ProcessMessageFilter(int code, LPMSG pMsg)
{
    if (m_hAccelWindow && m_hAccelTable && ::TranslateAcceleratorW(m_hAccelWindow, m_hAccelTable, pMsg))
        return TRUE;
    return CWinApp::ProcessMessageFilter(code, pMsg);
}

CMultiDocTemplate* CJXApp::TemplateOfType(int viewType) const
{
    return viewType == 1 ? m_pPedigreeTemplate : viewType == 2 ? m_pListTemplate : m_pFamilyTemplate;
}

int CJXApp::TypeOfTemplate(const CDocTemplate* pTemplate) const
{
    if (!pTemplate)
        return -1;
    if (pTemplate == m_pFamilyTemplate) return 0;
    if (pTemplate == m_pPedigreeTemplate) return 1;
    if (pTemplate == m_pListTemplate) return 2;
    return -1;
}

void CJXApp::OpenFamilyView(int viewType)
{
    m_nViewSync = 0;
    m_bMaximizeNextView = true;
    if (viewType == -1)
        viewType = m_nViewType != -1 ? m_nViewType : GetStartupViewType();
    if (viewType < 0 || viewType > 2)
        viewType = 0;
    m_nViewType = viewType;
    TemplateOfType(viewType)->OpenDocumentFile(nullptr, TRUE);
    UpdateAddOnMenu();
    UpdateWebSearchMenu();
    UpdateOrdinanceCommands();
    m_nViewSync = 1;
}

void CJXApp::PedigreeInfoBox(bool show, WPARAM hideParam)
{
    CView* pedigree = m_nViewType == 1 ? m_pViews[1] : nullptr;
    if (pedigree && pedigree->m_hWnd)
        pedigree->SendMessage(show ? kMsgPedShowInfo : kMsgPedHideInfo, show ? 0 : hideParam, 0);
}

void CJXApp::UpdateOrdinanceCommands()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame || !frame->MDIGetActive())
        return;
    HMENU bar = ::GetMenu(frame->m_hWnd);
    if (!bar)
        return;
    const bool show = m_options.m_nShowORV != 0;
    ::DeleteMenu(bar, ID_ORDINANCE_EXPORT, MF_BYCOMMAND);
    ::DeleteMenu(bar, ID_ORDINANCE_IMPORT, MF_BYCOMMAND);
    if (show) {
        ::InsertMenuW(bar, ID_GEDCOM_EXPORT, MF_BYCOMMAND | MF_STRING, ID_ORDINANCE_EXPORT,
                      LoadStringText(IDS_ORDINANCE_EXPORT_ITEM).c_str());
        ::InsertMenuW(bar, ID_GEDCOM_EXPORT, MF_BYCOMMAND | MF_STRING, ID_ORDINANCE_IMPORT,
                      LoadStringText(IDS_ORDINANCE_IMPORT_ITEM).c_str());
        MoveMenuItemBefore(bar, ID_GEDCOM_EXPORT, ID_ORDINANCE_EXPORT);
    }
    ::DrawMenuBar(frame->m_hWnd);
    frame->ShowToolbarButton(ID_ORDINANCE_EXPORT, show);
}

int CJXApp::CheckEditPassword()
{
    // No password stored: editing is free and nobody is asked.
    if (!m_options.HasPassword())
        return 1;
    const int allowed = m_password.Check([this] {
        return AskEditPassword([this](const wchar_t* typed) { return m_options.CheckPassword(typed); });
    });
    if (!allowed)
        ShowMessageId(IDS_EDITING_LOCKED, MB_OK | MB_ICONEXCLAMATION);
    return allowed;
}

void CJXApp::OnNotBuiltCommand(UINT nID)
{
    ShowNotBuiltYet(CommandName(nID).c_str());
}

// The ids of the table no handler above took: Reports opens the Reports
// sheet over the active view; the others are a view's own commands sent
// while another view is current, which do nothing there.
void CJXApp::OnOtherTableCommand(UINT nID)
{
    if (nID == ID_REPORTS && m_bFileOpen)
        RunReportsSheet(m_pMainWnd, GetActiveView());
}

// 32851 runs the family view's unlink (32832), 32923 its parent-families
// button (702), 32922 its marriage choice; only while the family view is
// the current view.
void CJXApp::OnFamilyViewCommand(UINT id)
{
    CView* view = m_nViewType == 0 ? CurrentTypeView() : nullptr;
    if (!m_bFileOpen || !view || !view->m_hWnd)
        return;
    const UINT own = id == ID_FAMILY_UNLINK ? 32832u : id == ID_PARENT_FAMILIES ? 702u : id;
    view->SendMessage(WM_COMMAND, own, 0);
}

void CJXApp::OnBackup()
{
    CShellBackupHost host(*this);
    RunBackupCommand(host);
}

void CJXApp::OnRestore()
{
    CShellBackupHost host(*this);
    RunRestoreCommand(host);
}

void CJXApp::OnAbout()
{
    CAboutDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

void CJXApp::OnFileInformation()
{
    if (m_bFileOpen)
        ShowFamilyFileInfo(m_strFilePath, m_pMainWnd);
}

