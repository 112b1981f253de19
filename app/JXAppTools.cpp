// app/JXAppTools.cpp
// The commands of CJXApp that run a finished screen of a lower layer:
// check and repair (32800), match and merge (32798) and capitalisation
// (32881) of the maintenance layer, the GEDCOM import (32791), export
// (32792), ordinance export (32937) and ordinance return import (32961) of
// the exchange layer, the relationship calculator (32876), search and replace (32929) and the Soundex
// calculator (32873) of the search layer, and the reload of the active view
// after a command changed records.
// Calls: maint/, exchange/ and search/ commands, the class library's documents.
#include "app/JXApp.h"

#include <algorithm>

#include "afx/Document.h"
#include "afx/MDIWnd.h"
#include "app/ImportCommands.h"
#include "app/LaterSubsystems.h"
#include "app/ViewKinds.h"
#include "db/engine/K5.h"
#include "exchange/GedcomExportDlg.h"
#include "exchange/GedcomImportDialogs.h"
#include "lang/KyvRes.h"
#include "maint/Capitalise.h"
#include "maint/CheckRepairLaunch.h"
#include "maint/MergeDlg.h"
#include "search/RelationshipDlg.h"
#include "search/SearchServices.h"
#include "search/SearchReplaceDlg.h"
#include "search/SoundexDlg.h"
#include "edit/EventTypeListDlg.h"
#include "edit/SourceMerge.h"
#include "edit/RepositoryDlgs.h"
#include "edit/SourceListDlg.h"
#include "winshim/PrivateMessages.h"

void CJXApp::RefreshCurrentView()
{
    // Every view reads the records it shows again in OnUpdate.
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    CDocument* doc = frame && frame->m_hWnd ? frame->GetActiveDocument() : nullptr;
    if (m_bFileOpen && doc)
        doc->UpdateAllViews(nullptr);
}

// The Sources and Repositories commands manage all sources and repositories.
void CJXApp::OnSourceList()
{
    if (!m_bFileOpen) return;
    CSourceListDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

void CJXApp::OnRepositoryList()
{
    if (!m_bFileOpen) return;
    CRepositoryListDlg dlg(m_pMainWnd, 0);
    dlg.m_bManage = true;
    dlg.DoModal();
}

void CJXApp::OnSoundex()
{
    CSoundexDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

void CJXApp::OnCheckAndRepair()
{
    // The run closes the open family file and opens it again, so the view
    // reloads whatever the result.
    CheckRepairCommand();
    RefreshCurrentView();
}

// The backup offered at the start of match and merge: the application's
// own command.
static void BackUpThroughCommand()
{
    CJXApp* app = GetJXApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->SendMessage(WM_COMMAND, ID_BACKUP);
}

void CJXApp::OnMatchMerge()
{
    // The left person starts as the active view's current one (the file's
    // start-up person when no view names one); the edit screen installed at
    // start-up stays.
    MergeDlgUi ui = SetMergeDlgUi(MergeDlgUi());
    ui.BackUp = BackUpThroughCommand;
    const MergeDlgUi previous = SetMergeDlgUi(ui);
    const LONG viewPerson = GetSelectedIndividual();
    const int merges = MatchMergeCommand(m_pMainWnd, viewPerson > 0 ? viewPerson : K5_GetHeaderDword730());
    SetMergeDlgUi(previous);
    if (merges > 0) RefreshCurrentView();
}

void CJXApp::OnCapitalise()
{
    if (MayChangeRecords() && CapitaliseCommand())
        RefreshCurrentView();
}

void CJXApp::OnRelationships()
{
    OnRelationshipCalculator(m_pMainWnd);
}

void CJXApp::OnGedcomImport()
{
    if (CheckEditPassword()) ImportGedcomCommand();
}

void CJXApp::OnGedcomExport()
{
    const wchar_t* path = K5_GetFileName();
    const INT_PTR result = RunGedcomExportDialog(m_pMainWnd, GetDocumentSelection(), std::wstring(), path ? path : L"");
    // An export can mark ordinances as submitted: the view shows them anew.
    if (result == IDOK || K5_GetActiveRecordCount(kKindIndividual) == 0)
        RefreshCurrentView();
}

void CJXApp::OnOrdinanceExport()
{
    const wchar_t* path = K5_GetFileName();
    if (ExportOrdinanceGedcom(m_pMainWnd, std::max<LONG>(0, GetSelectedIndividual()), GetDocumentSelection(), path ? path : L"") == 1)
        RefreshCurrentView();
}

void CJXApp::OnOrdinanceImport()
{
    if (!m_bFileOpen || !CheckEditPassword())
        return;
    const LONG remembered = std::max<LONG>(0, GetSelectedIndividual());
    if (TempleReturnImportCommand(m_pMainWnd) < 0)
        return;
    CView* view = CurrentTypeView();
    if (m_nViewType == 0 && view) {
        SetClearHistory(view);
        view->SendMessage(kMsgShowFamily, 0, remembered);
    } else {
        RefreshCurrentView();
    }
}

void CJXApp::OnSearchAndReplace()
{
    // The search layer refreshes the view through its hook after a run.
    if (MayChangeRecords())
        OnSearchReplace(m_pMainWnd);
}

// The event types of individuals or marriages, managed in their list.
void CJXApp::OnIndividualEventTypes()
{
    if (!m_bFileOpen) return;
    CEventTypeListDlg dlg(nullptr, 'I', m_pMainWnd);
    dlg.DoModal();
}

void CJXApp::OnMarriageEventTypes()
{
    if (!m_bFileOpen) return;
    CEventTypeListDlg dlg(nullptr, 'M', m_pMainWnd);
    dlg.DoModal();
}

void CJXApp::OnMergeSources()
{
    if (m_bFileOpen && RunMergeDuplicateSourcesCommand())
        RefreshCurrentView();
}
