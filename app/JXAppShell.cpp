// app/JXAppShell.cpp
// CJXApp: the shell services the views, the frame and the menus share:
// the view menu's texts, the outside web-search entries, the status line
// of a person, the active view, the return-as-tab preference and the
// parent-links commands (the parent-links dialog of the edit layer).
// Calls: the main frame, the views (kMsgSelectedMarriage, kMsgSelectedIndividual), the K5_ interface,
// the shell tables, the settings.
#include "app/JXApp.h"

#include "afx/MDIWnd.h"
#include "app/ViewKinds.h"
#include "app/MainFrame.h"
#include "app/ShellTables.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/ParentLinksDlg.h"
#include "views/FamilyView.h"
#include "lang/KyvRes.h"
#include "ui/MessageBox.h"
#include "ui/Profile.h"

namespace {

HMENU FrameMenu(CWnd* main) { return main && main->m_hWnd ? ::GetMenu(main->m_hWnd) : nullptr; }

} // namespace

CView* CJXApp::GetActiveView() const
{
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    return child ? child->GetActiveView() : nullptr;
}

CView* CJXApp::CurrentTypeView() const
{
    CView* view = m_nViewType >= 0 && m_nViewType <= 2 ? m_pViews[m_nViewType] : nullptr;
    return view && view->m_hWnd ? view : nullptr;
}

void CJXApp::UpdateViewMenuTexts()
{
    SetViewMenuTexts(FrameMenu(m_pMainWnd), m_nViewType);
}

void CJXApp::UpdateWebSearchMenu()
{
    if (TrimWebSearchMenu(FrameMenu(m_pMainWnd), m_options.m_nAllow3PSearch))
        ::DrawMenuBar(m_pMainWnd->m_hWnd);
}

void CJXApp::UpdatePersonStatus(CIndividual* pIndividual, int marking)
{
    if (marking == -1)
        marking = K5_GetHeaderOption(1) != 0;
    // The marriage the current view reports as selected.
    CView* view = nullptr;
    WPARAM which = 0;
    if (m_nViewType == 0) {
        view = m_pViews[0];
        which = 2;
    } else if (m_nViewType == 1) {
        view = m_pViews[1];
    } else if (m_nViewType == 2) {
        view = GetActiveView();
    }
    const LONG marriage = view && view->m_hWnd ? (LONG)view->SendMessage(kMsgSelectedMarriage, which, 0) : 0;
    const PersonStatusTexts panes =
        ComputePersonStatus(pIndividual != nullptr, pIndividual ? pIndividual->GetRecordNumber() : 0,
                            pIndividual ? (const wchar_t*)pIndividual->GetRelationCode() : L"", marking, marriage);
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd)
        return;
    m_pMainWnd->SendMessage(kMsgSetStatusText, 100, (LPARAM)panes.relation.c_str());
    m_pMainWnd->SendMessage(kMsgSetStatusText, 1, panes.rin);
    m_pMainWnd->SendMessage(kMsgSetStatusText, 2, panes.marriage);
}

bool CJXApp::GetReturnAsTab()
{
    if (m_nReturnAsTab == -1) {
        const int answer = ShowMessageId(IDS_RETURN_AS_TAB_ASK, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES || answer == IDNO) {
            m_nReturnAsTab = answer == IDYES ? 1 : 0;
            Profile().WriteInt(L"Start Up", L"ReturnAsTab", m_nReturnAsTab);
        }
    }
    return m_nReturnAsTab == 1;
}

LONG CJXApp::ParentLinksPerson() const
{
    if (!m_bFileOpen || (m_nViewType != 0 && m_nViewType != 1))
        return 0;
    CView* view = m_pViews[m_nViewType];
    const LONG person = view && view->m_hWnd ? (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0) : 0;
    return person > 0 && K5_HasParents(person) ? person : 0;
}

void CJXApp::OnUpdateParentLinks(CCmdUI* pCmdUI) { pCmdUI->Enable(ParentLinksPerson() != 0); }

void CJXApp::OnParentLinks(UINT nID)
{
    if (!ParentLinksPerson())
        return;
    if (nID == ID_EDIT_PARENT_LINKS && !CheckEditPassword())
        return;
    const LONG rin = ParentLinksPerson();
    CView* view = m_pViews[m_nViewType];
    const int box = SelectedBoxOf(view);
    PedigreeInfoBox(false, 0);
    CIndividual person;
    if (!person.Load(rin))
        return;
    CParentLinksDlg dlg(&person, 0, m_pMainWnd);
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK) {
        if (m_pMainWnd && m_pMainWnd->m_hWnd)
            m_pMainWnd->SendMessage(kMsgFlushFamilyFile, 0, 0);
        // The family chosen in the dialog is the first link's now: the
        // views show it as the person's parents.
        if (m_nViewType == 1) {
            PedigreeInfoBox(true);
            view->PostMessage(kMsgPedLoad, 2, rin);
            return;
        }
    } else if (m_nViewType == 1) {
        PedigreeInfoBox(true);
        return;
    }
    if (CJXView2* fam = dynamic_cast<CJXView2*>(view)) {
        fam->SendMessage(kMsgShowFamily, 0, 0);
        if (box >= 0)
            fam->SelectBox(box);
    }
}
