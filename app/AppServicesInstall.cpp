// app/AppServicesInstall.cpp
// See AppServicesInstall.h.
#include "app/AppServicesInstall.h"

#include "app/JXApp.h"
#include "dates/DateServices.h"
#include "text/LangStrings.h"
#include "db/engine/EngineServices.h"
#include "edit/EditServices.h"
#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "ui/K5UiServices.h"
#include "ui/IndividualDialogs.h"
#include "base/CoreServices.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/ProfileSettings.h"
#include "maint/CheckRepairLaunch.h"
#include "maint/MergeDlg.h"
#include "media/LocateFileDlg.h"
#include "media/PictureWindowsInstall.h"
#include "search/SearchPickers.h"
#include "views/FamilyListDlg.h"
#include "search/SearchServices.h"
#include "edit/EditScreens.h"
#include "edit/RepositoryDlgs.h"
#include "edit/SelectSpouseDlg.h"
#include "views/SpouseFamilyChoice.h"
#include "edit/SourceListCache.h"
#include "exchange/GedcomExportDlg.h"
#include "views/FamilyFileSettings.h"
#include "views/JXDoc.h"
#include "afx/MDIWnd.h"
#include "afx/View.h"

namespace {

int FontMessage(const wchar_t* text, UINT type) { return ShowMessage(text, type); }

CString DefaultFace() { return GetOptions().m_strPrimaryFace.IsEmpty() ? CString(L"Arial") : GetOptions().m_strPrimaryFace; }

void DialogFont(std::wstring& face, unsigned short& points)
{
    CString f;
    int size = 8;
    ParseFontDescription(GetOptions().m_fonts[kFontDialogs], f, &size);
    face.assign((const wchar_t*)f, f.GetLength());
    points = (unsigned short)(size > 0 ? size : 8);
}

std::wstring NotesFont()
{
    const CString& d = GetOptions().m_fonts[kFontNotesEdit];
    return std::wstring((const wchar_t*)d, d.GetLength());
}

int EditPassword()
{
    CJXApp* app = GetJXApp();
    return app ? app->CheckEditPassword() : 1;
}

std::wstring EngineString(unsigned id) { return LoadStringText(id); }

// The individual selected in the active view: the views answer 0x806E
// (wParam 0) with his record number.
LONG SelectedIndividual()
{
    CJXApp* app = GetJXApp();
    CMDIFrameWnd* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    CMDIChildWnd* child = frame && frame->m_hWnd ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    return view && view->m_hWnd ? (LONG)view->SendMessage(0x806E, 0, 0) : 0;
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

} // namespace

void InstallApplicationServices(COptions& options)
{
    SetOptionsRecord(&options);
    InstallLanguageStringLoader();
    InstallClassLibraryMessageBox();
    // The one message function of the layers below the user interface (the
    // storage engine's and the date library's messages among them) shows the
    // program's message box, unless a capture was installed first.
    if (!HasAppMessageFunction())
        SetAppMessageFunction(ShowMessageBoxDialog);
    SetFontMessageHook(FontMessage);
    SetDefaultFontFaceHook(DefaultFace);
    SetDialogFontSettingHook(DialogFont);
    SetNotesEditFontHook(NotesFont);
    SetEditPasswordCheckHook(EditPassword);
    SetEditingLockedHook(EditingLocked);
    EngineServices engine = {};
    engine.LoadString = EngineString;
    SetEngineServices(engine);
    K5_InstallRecordCalls();
    K5_InstallRecordStore(1);
    K5_InstallUiServices();
    InstallCheckRepair();
    InstallIndividualDialogHooks();
    SetSelectedIndividualHook(SelectedIndividual);
    SetRefreshActiveViewHook(RefreshView);
    SetShowOrdinancesHook(ShowOrdinances);
    SetEditIndividualHook(EditIndividualFromPicker);
    SetEditMarriageHook(EditMarriageFromPicker);
    SetChooseRepositoryHook(ChooseRepositoryForFilter);
    // The match-and-merge dialog's edit buttons; its other hooks stay.
    MergeDlgUi merge = SetMergeDlgUi(MergeDlgUi());
    merge.EditIndividual = EditIndividualFromMerge;
    SetMergeDlgUi(merge);
    InstallSearchPickers();
    EditHooks edit;
    edit.runPreferences = RunPreferencesOnPage;
    SetEditHooks(edit);
    InstallFamilyListRunner();
    SetSpouseFamilyChoice(ChooseSpouseFamilyDialog);
    SetSourceCacheProvider(ActiveDocumentSourceCache);
    SetLocateFileHook(RunLocateFileDialog);
    ExportDialogServices& exportServices = GetExportDialogServices();
    exportServices.submitter = FamilyFileSubmitter;
    exportServices.editSubmitter = EditSubmitterInPreferences;
    InstallPictureWindows();
}

void CopyDisplaySettings(const COptions& options)
{
    g_nDateOrder = GetDateEntrySetting();
    SetPrintFontFace(TextWithDefault{std::wstring((const wchar_t*)options.m_strPrimaryFace),
                                     std::wstring((const wchar_t*)options.m_strAltFaceSans)});
}
