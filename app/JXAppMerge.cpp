// app/JXAppMerge.cpp
// Command 32798 of CJXApp: the match/merge dialog of the maintenance layer,
// preset with the person the views show, and the reload of the active
// view after merges. Until the family view exists the preset is the
// family file's start-up person; the edit screens the dialog can call come
// with their own parts (the dialog's hooks keep their safe defaults).
// Calls: maint/ (the dialog), the class library's documents.
#include "app/JXApp.h"

#include "afx/Document.h"
#include "afx/MDIWnd.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "maint/MergeDlg.h"

namespace {

// The backup of the dialog's start: the application's own command.
void BackUpThroughCommand()
{
    CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    if (main && main->m_hWnd) main->SendMessage(WM_COMMAND, ID_BACKUP);
}

} // namespace

void CJXApp::OnUpdateMatchMerge(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bFileOpen && K5_GetActiveRecordCount(100) > 0);
}

void CJXApp::OnMatchMerge()
{
    MergeDlgUi ui;
    ui.BackUp = BackUpThroughCommand;
    const MergeDlgUi previous = SetMergeDlgUi(ui);
    const int merges = MatchMergeCommand(m_pMainWnd, K5_GetHeaderDword730());
    SetMergeDlgUi(previous);
    if (merges <= 0) return;
    // Every view reads the records it shows again in OnUpdate.
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    CDocument* doc = frame && frame->m_hWnd ? frame->GetActiveDocument() : nullptr;
    if (m_bFileOpen && doc) doc->UpdateAllViews(nullptr);
}
