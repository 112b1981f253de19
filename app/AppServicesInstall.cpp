// app/AppServicesInstall.cpp
// See AppServicesInstall.h.
#include "app/AppServicesInstall.h"

#include "app/JXApp.h"
#include "app/ReportClasses.h"
#include "app/ShellBackupHost.h"
#include "base/BackupCodes.h"
#include "dates/DateServices.h"
#include "text/LangStrings.h"
#include "db/engine/EngineServices.h"
#include "edit/EditServices.h"
#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "db/engine/K5FileHooks.h"
#include "base/CoreServices.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/ProfileSettings.h"
#include "ui/Progress.h"
#include "maint/CheckRepairDlg.h"
#include "maint/CheckRepairLaunch.h"
#include "lang/KyvRes.h"
#include "maint/MergeDlg.h"
#include "media/LocateFileDlg.h"
#include "media/MediaServices.h"
#include "media/PictureWindowsInstall.h"
#include "search/SearchPickers.h"
#include "views/FamilyListDlg.h"
#include "edit/EditScreens.h"
#include "edit/SelectSpouseDlg.h"
#include "views/SpouseFamilyChoice.h"
#include "exchange/GedcomExportDlg.h"
#include "views/FamilyFileSettings.h"
#include "ui/KyvDialog.h"

namespace {

int EditPassword()
{
    CJXApp* app = GetJXApp();
    return app ? app->CheckEditPassword() : 1;
}

// Three failed answers to the edit password lock editing for good.
int EditingLocked()
{
    CJXApp* app = GetJXApp();
    return app && app->m_password.m_bDecided && !app->m_password.m_bUnlocked ? 1 : 0;
}

bool EditIndividualFromMerge(CWnd* parent, int32_t rin, UINT captionId)
{
    return EditIndividual(parent, rin, captionId) == IDOK;
}

// The edit screens' template choice opens the Preferences on a page.
// Enter typed in an edit screen's field while Enter-as-Tab is not chosen:
// the program asks (4027) and keeps the answer; -1 when not answered.
int AskReturnAsTab()
{
    CJXApp* app = GetJXApp();
    if (!app)
        return 0;
    app->GetReturnAsTab();
    return app->m_nReturnAsTab;
}

void RunPreferencesOnPage(int page, int option)
{
    if (CJXApp* app = GetJXApp())
        app->RunPreferences(page, option);
}

// Check and repair's Backup button: the open family file through the
// Backup command, another one into the archive chosen; 1 when backed up.
int BackUpCheckedFile(const std::wstring& path)
{
    CJXApp* app = GetJXApp();
    if (!app)
        return 0;
    CShellBackupHost host(*app);
    if (!path.empty() && _wcsicmp(path.c_str(), host.OpenFamilyFilePath().c_str()) == 0) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->SendMessage(WM_COMMAND, ID_BACKUP);
        return 1;
    }
    return BackUpOtherFamilyFile(host, path) == kBackupDone ? 1 : 0;
}

// The edit screens' help: the program's help file (the one every help call
// of the program uses) at the screen's topic or pop-up.
void ShowEditScreenHelp(HWND window, UINT command, DWORD_PTR data)
{
    const wchar_t* file = AfxGetHelpFilePath();
    if (file && *file)
        AfxHtmlHelp(window, file, command, data);
}

// The export's submitter: the one kept for the open family file (its
// Preferences page), not the defaults for new files.
GedcomSubmitter FamilyFileSubmitter()
{
    GedcomSubmitter s;
    CJXApp* app = GetJXApp();
    if (app && app->m_pFileSettings)
        for (int f = 0; f < 9; ++f)
            s.texts[f] = app->m_pFileSettings->m_submitter[f];
    return s;
}

// The export's "enter them in the Preferences": the sheet on its submitter
// page (the fourth while a family file is open).
void EditSubmitterInPreferences(CWnd*)
{
    if (CJXApp* app = GetJXApp())
        app->RunPreferences(3, 0);
}

// The window of the engine's order rebuilds in a large file: shown only
// while a rebuild runs, without Cancel (a rebuild is not stopped halfway).
CProgressRunDisplay& OrderRebuildDisplay()
{
    static CProgressRunDisplay display(false);
    return display;
}

} // namespace

IProgress* GetOrderRebuildDisplay() { return &OrderRebuildDisplay(); }

void InstallApplicationServices(COptions& options)
{
    SetOptionsRecord(&options);
    InstallLanguageStringLoader();
    // The program's message box: every message of every layer is shown.
    InstallMessageBox();
    SetEditPasswordCheckHook(EditPassword);
    SetEditingLockedHook(EditingLocked);
    K5_InstallRecordCalls();
    K5_InstallRecordStore(1);
    K5_InstallFileHooks();
    K5_SetPageCacheLimit(GetPageCacheMegabytes());
    K5_SetOrderProgress(&OrderRebuildDisplay());
    InstallCheckRepair();
    CheckRepairUi checkRepair = SetCheckRepairUi(CheckRepairUi());
    checkRepair.BackUpFamilyFile = BackUpCheckedFile;
    SetCheckRepairUi(checkRepair);
    // The match-and-merge dialog's edit buttons; its other hooks stay.
    MergeDlgUi merge = SetMergeDlgUi(MergeDlgUi());
    merge.EditIndividual = EditIndividualFromMerge;
    SetMergeDlgUi(merge);
    InstallSearchPickers();
    EditHooks edit;
    edit.runPreferences = RunPreferencesOnPage;
    edit.showHelp = ShowEditScreenHelp;
    edit.askReturnAsTab = AskReturnAsTab;
    SetEditHooks(edit);
    InstallFamilyListRunner();
    SetSpouseFamilyChoice(ChooseSpouseFamilyDialog);
    SetLocateFileHook(RunLocateFileDialog);
    ExportDialogServices& exportServices = GetExportDialogServices();
    exportServices.submitter = FamilyFileSubmitter;
    exportServices.editSubmitter = EditSubmitterInPreferences;
    InstallPictureWindows();
    InstallReportClasses();
}

void CopyDisplaySettings(const COptions& options)
{
    g_nDateOrder = GetDateEntrySetting();
    SetPrintFontFace(TextWithDefault{std::wstring((const wchar_t*)options.m_strPrimaryFace),
                                     std::wstring((const wchar_t*)options.m_strAltFaceSans)});
}
