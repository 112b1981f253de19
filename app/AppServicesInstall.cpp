// app/AppServicesInstall.cpp
// See AppServicesInstall.h.
#include "app/AppServicesInstall.h"

#include "app/JXApp.h"
#include "app/FontListDlg.h"
#include "app/ReportClasses.h"
#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportsPropSheet.h"
#include "app/ShellBackupHost.h"
#include "base/BackupCodes.h"
#include "dates/DateServices.h"
#include "text/LangStrings.h"
#include "db/engine/EngineServices.h"
#include "edit/EditServices.h"
#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "db/engine/K5FileHooks.h"
#include "ui/IndividualDialogs.h"
#include "base/CoreServices.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/ProfileSettings.h"
#include "maint/CheckRepairDlg.h"
#include "maint/CheckRepairLaunch.h"
#include "lang/KyvRes.h"
#include "maint/MergeDlg.h"
#include "media/LocateFileDlg.h"
#include "media/MediaServices.h"
#include "media/PictureWindowsInstall.h"
#include "search/SearchPickers.h"
#include "views/FamilyListDlg.h"
#include "search/SearchServices.h"
#include "edit/EditScreens.h"
#include "edit/RepositoryDlgs.h"
#include "edit/SelectSpouseDlg.h"
#include "views/SpouseFamilyChoice.h"
#include "edit/SourceListCache.h"
#include "views/FamilyViewHost.h"
#include "exchange/GedcomExportDlg.h"
#include "views/FamilyFileSettings.h"
#include "views/JXDoc.h"
#include "ui/KyvDialog.h"
#include "afx/MDIWnd.h"
#include "afx/View.h"
#include "views/ViewMessages.h"

namespace {

int EditPassword()
{
    CJXApp* app = GetJXApp();
    return app ? app->CheckEditPassword() : 1;
}

// The individual selected in the active view: the views answer kMsgSelectedIndividual
// (wParam 0) with his record number.
LONG SelectedIndividual()
{
    CJXApp* app = GetJXApp();
    CMDIFrameWnd* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    CMDIChildWnd* child = frame && frame->m_hWnd ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    return view && view->m_hWnd ? (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0) : 0;
}

void RefreshView()
{
    if (CJXApp* app = GetJXApp())
        app->RefreshCurrentView();
}

int ShowOrdinances() { return GetOptions().m_nShowORV; }

// Three failed answers to the edit password lock editing for good.
int EditingLocked()
{
    CJXApp* app = GetJXApp();
    return app && app->m_password.m_bDecided && !app->m_password.m_bUnlocked ? 1 : 0;
}

// The edit screens for the pickers of the search layer: 1 after OK.
int EditIndividualFromPicker(CWnd* parent, LONG rin, UINT titleId)
{
    return EditIndividual(parent, rin, titleId) == IDOK ? 1 : 0;
}

int EditMarriageFromPicker(CWnd* parent, LONG mrin) { return EditMarriage(parent, mrin) == IDOK ? 1 : 0; }

// The repository list for the custom filter's repository condition: the
// repository chosen, 0 for Cancel or none.
LONG ChooseRepositoryForFilter(CWnd* parent, LONG current)
{
    CRepositoryListDlg dlg(parent, current);
    return dlg.DoModal() == IDOK ? dlg.m_nChosen : 0;
}

bool EditIndividualFromMerge(CWnd* parent, int32_t rin, UINT captionId)
{
    return EditIndividual(parent, rin, captionId) == IDOK;
}

// The edit screens' template choice opens the Preferences on a page.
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

// The edit screens' help: the program's help file at the screen's topic.
void ShowEditScreenHelp(HWND window, UINT command, DWORD_PTR data)
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszHelpFilePath && *app->m_pszHelpFilePath)
        AfxHtmlHelp(window, app->m_pszHelpFilePath, command, data);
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

// The source-list cache of the active family document.
CSourceListCache* ActiveDocumentSourceCache()
{
    CJXApp* app = GetJXApp();
    CFrameWnd* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    CJXDoc* doc = frame && frame->m_hWnd ? dynamic_cast<CJXDoc*>(frame->GetActiveDocument()) : nullptr;
    return doc ? &doc->m_sourceCache : nullptr;
}

// The Reports sheet's fonts button: the font list dialog over the report's
// slots; the slots take the chosen descriptions back after OK.
INT_PTR RunReportFonts(CWnd* parent, const wchar_t* label, std::vector<CFontSlot*>& slots)
{
    CFontListDlg dlg(parent);
    dlg.m_strCaption = label;
    std::vector<std::unique_ptr<CFontListEntry>> entries;
    for (CFontSlot* slot : slots) {
        auto e = std::make_unique<CFontListEntry>();
        e->label = slot->m_caption;
        e->description = slot->m_current;
        e->defaultDescription = slot->m_default;
        e->flags = (DWORD)slot->m_flags;
        e->minPoints = slot->m_smallest;
        e->maxPoints = slot->m_largest;
        dlg.AddEntry(e.get());
        entries.push_back(std::move(e));
    }
    const INT_PTR result = dlg.DoModal();
    dlg.m_entries.clear();
    if (result == IDOK)
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i]->m_current = entries[i]->description;
    return result;
}

// The search layer's spouse chooser in its choose-one mode: the marriage
// chosen in the spouse choice dialog, 0 for Cancel.
LONG ChooseOneMarriage(CWnd*, LONG rin) { return FamilyViewHost().ChooseMarriage(rin, 0); }

} // namespace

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
    InstallCheckRepair();
    CheckRepairUi checkRepair = SetCheckRepairUi(CheckRepairUi());
    checkRepair.BackUpFamilyFile = BackUpCheckedFile;
    SetCheckRepairUi(checkRepair);
    InstallIndividualDialogHooks();
    SetSelectedIndividualHook(SelectedIndividual);
    SetRefreshActiveViewHook(RefreshView);
    SetShowOrdinancesHook(ShowOrdinances);
    SetEditIndividualHook(EditIndividualFromPicker);
    SetEditMarriageHook(EditMarriageFromPicker);
    SetChooseRepositoryHook(ChooseRepositoryForFilter);
    SetChooseMarriageHook(ChooseOneMarriage);
    // The match-and-merge dialog's edit buttons; its other hooks stay.
    MergeDlgUi merge = SetMergeDlgUi(MergeDlgUi());
    merge.EditIndividual = EditIndividualFromMerge;
    SetMergeDlgUi(merge);
    InstallSearchPickers();
    EditHooks edit;
    edit.runPreferences = RunPreferencesOnPage;
    edit.showHelp = ShowEditScreenHelp;
    SetEditHooks(edit);
    InstallFamilyListRunner();
    SetSpouseFamilyChoice(ChooseSpouseFamilyDialog);
    SetSourceCacheProvider(ActiveDocumentSourceCache);
    SetLocateFileHook(RunLocateFileDialog);
    ExportDialogServices& exportServices = GetExportDialogServices();
    exportServices.submitter = FamilyFileSubmitter;
    exportServices.editSubmitter = EditSubmitterInPreferences;
    InstallPictureWindows();
    SetReportFontsRunner(RunReportFonts);
    InstallReportClasses();
}

void CopyDisplaySettings(const COptions& options)
{
    g_nDateOrder = GetDateEntrySetting();
    SetPrintFontFace(TextWithDefault{std::wstring((const wchar_t*)options.m_strPrimaryFace),
                                     std::wstring((const wchar_t*)options.m_strAltFaceSans)});
}
