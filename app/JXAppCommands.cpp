// app/JXAppCommands.cpp
// CJXApp: the command table's enable rules applied to menus, toolbar and
// accelerators (one update handler for every id of the table), the view
// switches with their navigation-history rules, and the commands whose
// logic lives in the application: delete individual, go to a record
// number, go to the remembered person, make the selected box's person
// primary, the Preferences, and the tools that open a finished dialog of a
// lower layer.
// Invariants:
//  (1) every command that changes the family file passes the edit-password
//      check first and stops when it is refused; one that changes records
//      stops in a read-only file with message 3411;
//  (2) the view-sync guard is 0 only while a view is being replaced;
//  (3) a jump to a person who is not on the walked path sets the view's
//      clear-history flag before the view loads him.
// Calls: the command rules, the view kinds, the K5_ interface, the
// documents, the dialogs of ui/, the program's message box.
#include "app/JXApp.h"

#include <algorithm>

#include "afx/MDIWnd.h"
#include "app/CommandRules.h"
#include "app/JXMDIChildWnd.h"
#include "app/LaterSubsystems.h"
#include "app/MainFrame.h"
#include "app/OptionsPropSheet.h"
#include "app/ViewKinds.h"
#include "app/WebLinks.h"
#include "base/CoreServices.h"
#include "sheet/WebDialogs.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/EditScreens.h"
#include "edit/FileWrites.h"
#include "edit/NotesCommand.h"
#include "lang/KyvRes.h"
#include "media/ScrapbookDlg.h"
#include "ui/DateCalculatorDlg.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/ProfileSettings.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"
#include "ui/TextViewerDlg.h"
#include "views/FamilyListDlg.h"
#include "views/FamilyView.h"
#include "views/FamilyViewHost.h"
#include "views/JXDoc.h"

namespace {

// The view of the current type when it is the family or pedigree view.
CView* FamilyOrPedigreeView(const CJXApp& app)
{
    return app.m_nViewType == 0 || app.m_nViewType == 1 ? app.CurrentTypeView() : nullptr;
}

// A command on a view's selection: the family view runs its own command
// (0 back); the other views give the record their query names (kMsgSelectedIndividual the
// individual, kMsgSelectedMarriage the marriage); 0 without an open file or a view.
LONG ViewSelection(const CJXApp& app, CView* view, UINT familyCommand, UINT query)
{
    if (!app.m_bFileOpen || !view)
        return 0;
    if (dynamic_cast<CJXView2*>(view)) {
        view->SendMessage(WM_COMMAND, familyCommand, 0);
        return 0;
    }
    return (LONG)view->SendMessage(query, 0, 0);
}

// The next live individual from a number (navigation 109 or 112), else the
// previous one (110 or 113); 0 in an empty file.
LONG NearestIndividual(LONG from, Navigation forward, Navigation backward)
{
    const LONG next = K5_GetRIN(from, kRinIndividual, forward);
    return next > 0 ? next : std::max<LONG>(0, K5_GetRIN(from, kRinIndividual, backward));
}

// Shows the person in the family or pedigree view as a jump off the
// walked path, keeps (3).
void JumpTo(CView* view, int viewType, LONG person)
{
    SetClearHistory(view);
    if (viewType == 1) {
        view->SendMessage(kMsgPedSetPending, 0, person);
        view->PostMessage(kMsgPedLoad, 4, 2);
    } else {
        view->SendMessage(kMsgShowFamily, 0, person);
    }
}

std::wstring Text(const CString& s) { return std::wstring((const wchar_t*)s, s.GetLength()); }

// The values whose change makes the views show people differently.
struct DisplayState {
    int appendVal, capSurname, showOrv, trim, fpos;
    CString datePicture, firstFont;
    LONG root;   // header option 1, the root person of relationship marking
    bool operator==(const DisplayState& o) const
    {
        return appendVal == o.appendVal && capSurname == o.capSurname && showOrv == o.showOrv && trim == o.trim &&
               fpos == o.fpos && datePicture == o.datePicture && firstFont == o.firstFont && root == o.root;
    }
};

DisplayState ReadDisplayState(const CJXApp& app)
{
    const COptions& o = app.m_options;
    return {o.m_nAppendVal, o.m_nCapSurname, o.m_nShowORV, o.m_nTrim, o.m_nFPos, o.GetDatePicture(),
            o.m_fonts[0], app.m_bFileOpen ? K5_GetHeaderOption(1) : 0};
}

} // namespace

// ---- Preferences -----------------------------------------------------------------------

int CJXApp::RunPreferences(int page, int startOption)
{
    const DisplayState before = ReadDisplayState(*this);
    PedigreeInfoBox(false);
    int rootChanged = 0;
    RunPreferencesSheet(*this, page, startOption, &rootChanged);
    if (m_bFileOpen && m_pCurrentDoc)
        m_pCurrentDoc->SetTitle(FamilyFileTitle(K5_GetFileName()).c_str());
    const bool changed = rootChanged != 0 || !(ReadDisplayState(*this) == before);
    if (changed)
        UpdateOrdinanceCommands();
    CView* view = GetActiveView();
    if (view)
        view->Invalidate();
    if (changed && view) {
        // The views show their people again in the new styles; the family
        // view keeps its person and the path walked to him.
        if (CView* boxes = FamilyOrPedigreeView(*this)) {
            if (m_nViewType == 0) {
                boxes->SendMessage(kMsgShowFamily, 0, 0);
            } else if (const LONG root = PedigreeBoxPersonOf(boxes, 0)) {
                SetClearHistory(boxes);
                boxes->SendMessage(kMsgPedSetPending, 0, NearestIndividual(root, kNavThisOrNext, kNavThisOrPrevious));
                boxes->PostMessage(kMsgPedLoad, 4, 2);
            }
        } else {
            RefreshCurrentView();
        }
    }
    PedigreeInfoBox(true);
    return changed ? 1 : 0;
}

void CJXApp::OnPreferences() { RunPreferences(-1, 0); }

// ---- Enable rules ----------------------------------------------------------------------

CommandState CJXApp::ReadCommandState() const
{
    CommandState s;
    s.fileOpen = m_bFileOpen != 0;
    if (s.fileOpen) {
        s.individuals = K5_GetActiveRecordCount(kKindIndividual);
        s.marriages = K5_GetActiveRecordCount(kKindMarriage);
        s.writable = (K5_GetReadOnlyState() & 1) == 0;
        s.highestSource = K5_GetHighestRecordNumber(kKindSource);
    }
    CView* view = CurrentTypeView();
    if (s.fileOpen)
        ReadViewState(view, m_nViewType, s);
    else
        s.viewType = view ? m_nViewType : -1;
    return s;
}

void CJXApp::OnUpdateCommandTable(CCmdUI* pCmdUI)
{
    CommandUi ui;
    if (!CommandRule(pCmdUI->m_nID, ReadCommandState(), ui))
        return;
    pCmdUI->Enable(ui.enabled);
    if (ui.checked >= 0)
        pCmdUI->SetCheck(ui.checked);
}

// ---- View switching --------------------------------------------------------------------

void CJXApp::SwitchView(int viewType)
{
    if (!m_bFileOpen || !m_pCurrentDoc || viewType == m_nViewType)
        return;
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CJXMDIChildWnd* child = frame ? dynamic_cast<CJXMDIChildWnd*>(frame->MDIGetActive()) : nullptr;
    CView* from = child ? child->GetActiveView() : nullptr;
    if (!from)
        return;
    if (CJXDoc* doc = dynamic_cast<CJXDoc*>(from->GetDocument())) {
        if (m_nViewType == 0) {
            // Leaving the family view from a parent, a child or an empty
            // box leaves the walked path.
            const int box = SelectedBoxOf(from);
            if (box == 3 || box == 4 || box == 5 || from->SendMessage(kMsgSelectedIndividual, 0, 0) == 0)
                doc->m_history.clear();
        } else if (m_nViewType == 1 && viewType == 0) {
            // The people between the selected box and box 0 become the
            // path the family view steps back along.
            const int box = (int)from->SendMessage(kMsgPedGetCurrent, 0, 0);
            for (LONG person : PedigreePathToRoot(box, [&](int b) { return PedigreeBoxPersonOf(from, b); }))
                doc->m_history.push_back(person);
        } else if (m_nViewType == 1) {
            doc->m_history.clear();
        }
        if (viewType != 2)
            doc->m_nLayoutSuppression = viewType == 1 ? 2 : 0;
    }
    m_nViewSync = 0;   // keeps (2)
    m_nViewType = viewType;
    child->ReplaceView(ViewClassOfKind(viewType), TRUE);
    m_nViewSync = 1;
    UpdateViewMenuTexts();
    SetStartupViewType(viewType);
}

void CJXApp::OnMakePrimary()
{
    CView* view = m_nViewType == 1 ? FamilyOrPedigreeView(*this) : nullptr;
    CJXDoc* doc = view ? dynamic_cast<CJXDoc*>(view->GetDocument()) : nullptr;
    if (!doc)
        return;
    const int box = (int)view->SendMessage(kMsgPedGetCurrent, 0, 0);
    const LONG person = PedigreeBoxPersonOf(view, box);
    if (box <= 0 || person <= 0)
        return;
    for (LONG p : PedigreePathToRoot(box, [&](int b) { return PedigreeBoxPersonOf(view, b); }))
        doc->m_history.push_back(p);
    view->PostMessage(kMsgPedLoad, 1, person);
}

// ---- Commands on the selected person -----------------------------------------------------

void CJXApp::OnDeleteIndividual()
{
    // Keeps (1): a refused password ends the command.
    if (!CheckEditPassword())
        return;
    if (K5_GetReadOnlyState() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CView* view = FamilyOrPedigreeView(*this);
    if (!view)
        return;
    const int viewType = m_nViewType;
    PedigreeInfoBox(false);
    const CIndividual* person = reinterpret_cast<const CIndividual*>(view->SendMessage(kMsgSelectedIndividual, 1, 0));
    const LONG rin = person ? person->GetRecordNumber() : 0;
    if (rin <= 0) {
        PedigreeInfoBox(true);
        return;
    }
    int32_t parents[3] = {};
    K5_GetRelation(rin, kRelParents, 0, parents);
    const int spouseCount = std::max(0, K5_GetRelationCount(rin, kRelSpouses, 1));
    std::vector<int32_t> spouseFamilies((size_t)spouseCount);
    if (spouseCount)
        K5_GetRelation(rin, kRelMarriages, spouseCount, spouseFamilies.data());

    std::wstring question = Text(person->FormatDisplayName(0, 60, 480, nullptr)) + L"\n\n" +
                            LoadStringText(IDS_DELETE_INDIVIDUAL_ASK) + L" ";
    if (parents[0] > 0)
        question += LoadStringText(IDS_DELETE_UNLINKS_PARENTS) + L" ";
    if (spouseCount > 0) {
        CString spouses;
        spouses.FormatMessage(IDS_DELETE_UNLINKS_SPOUSES, spouseCount);
        question += L" " + Text(spouses);
    }
    if (ShowMessage(question.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK) {
        PedigreeInfoBox(true);
        return;
    }
    const bool wasPrimary = view->SendMessage(kMsgSelectedIndividual, 0, 0) == rin && SelectedBoxOf(view) <= 1;
    K5_DetachRecord(rin, kKindIndividual);
    if (!WriteDone(K5_DeleteRecord(rin, kKindIndividual))) {
        RefreshCurrentView();
        PedigreeInfoBox(true);
        return;
    }
    int marriagesDeleted = 0;
    if (m_pCurrentDoc) {
        if (parents[0] > 0)
            marriagesDeleted += m_pCurrentDoc->DeleteMarriageIfEmpty(parents[0], 0);
        for (int32_t m : spouseFamilies)
            if (m > 0)
                marriagesDeleted += m_pCurrentDoc->DeleteMarriageIfEmpty(m, 0);
    }
    if (viewType == 1) {
        LONG root = PedigreeBoxPersonOf(view, 0);
        if (root == rin || root <= 0) {
            SetClearHistory(view);
            root = NearestIndividual(rin, kNavNext, kNavPrevious);
        }
        view->SendMessage(kMsgPedSetPending, 0, root);
        view->PostMessage(kMsgPedLoad, 4, 2);
        PedigreeInfoBox(true);
    } else if (marriagesDeleted) {
        JumpTo(view, 0, RememberedPerson());
    } else {
        view->SendMessage(kMsgShowFamily, 0, wasPrimary ? -1 : 0);
    }
    view->Invalidate(TRUE);
}

LONG CJXApp::RememberedPerson() const
{
    LONG person = 0;
    if (m_pFileSettings)
        person = m_pFileSettings->m_nStartupPerson ? m_pFileSettings->m_nStartupPerson
                                                    : m_pFileSettings->m_nLastPerson;
    return NearestIndividual(person, kNavThisOrNext, kNavPrevious);
}

// ---- Editing --------------------------------------------------------------------------

// The family view shows its selected person's picture itself; the other
// views' selected person goes to the picture window here.
void CJXApp::OnPictureWindow()
{
    const LONG rin = ViewSelection(*this, CurrentTypeView(), kCmdPicture, kMsgSelectedIndividual);
    if (rin > 0)
        FamilyViewHost().ShowPicture(rin);
}

// The family view edits with its own commands (the selected person, its
// current marriage); the other views hand over the selected
// individual (kMsgSelectedIndividual) or the current marriage (kMsgSelectedMarriage), and are reloaded
// after a change.
void CJXApp::OnEditIndividual()
{
    const LONG rin = ViewSelection(*this, CurrentTypeView(), kCmdEdit, kMsgSelectedIndividual);
    if (rin <= 0)
        return;
    PedigreeInfoBox(false);
    const UINT title = m_nViewType == 1 ? IDS_MERGE_EDIT_CAPTION : IDS_FAM_EDIT_TITLE;
    if (EditIndividual(m_pMainWnd, rin, title) == IDOK)
        RefreshCurrentView();
    PedigreeInfoBox(true);
}

// Notes of the selected individual of a view that has no notes command of
// its own (the family view and the individual list have theirs): the note
// tags list or the notes editor, with the info box hidden meanwhile.
void CJXApp::OnNotes()
{
    CView* view = CurrentTypeView();
    if (!m_bFileOpen || !view)
        return;
    const LONG rin = (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0);
    if (rin <= 0)
        return;
    PedigreeInfoBox(false);
    const INT_PTR result = EditRecordNotes(m_pMainWnd, rin, kKindIndividual, 3, GetOptions().m_nNoteTool != 0, 0);
    if (result == IDOK || result == 3)
        RefreshCurrentView();
    PedigreeInfoBox(true);
}

// The scrapbook of the selected person: the family view runs its own
// command; the pedigree view's info box is hidden meanwhile. The list view
// answers the command itself.
void CJXApp::OnScrapbook()
{
    const LONG rin = ViewSelection(*this, FamilyOrPedigreeView(*this), kCmdScrapbook, kMsgSelectedIndividual);
    if (rin <= 0)
        return;
    PedigreeInfoBox(false);
    RunScrapbook(m_pMainWnd, rin);
    PedigreeInfoBox(true);
}

void CJXApp::OnEditMarriage()
{
    const LONG mrin = ViewSelection(*this, FamilyOrPedigreeView(*this), kCmdEditMarriage, kMsgSelectedMarriage);
    if (mrin <= 0)
        return;
    PedigreeInfoBox(false);
    if (EditMarriage(m_pMainWnd, mrin) != IDCANCEL)
        RefreshCurrentView();
    PedigreeInfoBox(true);
}

// The selected person's parents' family (a child's: the current marriage),
// a command of the family view only.
void CJXApp::OnEditPersonMarriage()
{
    CView* view = FamilyOrPedigreeView(*this);
    if (m_bFileOpen && dynamic_cast<CJXView2*>(view))
        view->SendMessage(WM_COMMAND, kCmdEditParentsMarriage, 0);
}

void CJXApp::OnGoRemembered()
{
    CView* view = FamilyOrPedigreeView(*this);
    if (!view)
        return;
    const LONG person = RememberedPerson();
    PedigreeInfoBox(false, 0);
    JumpTo(view, m_nViewType, person);
}

void CJXApp::OnGoToRecord()
{
    CView* view = FamilyOrPedigreeView(*this);
    if (!view)
        return;
    PedigreeInfoBox(false);
    CRecordNumberDlg dlg(m_pMainWnd);
    if (const CIndividual* person = reinterpret_cast<const CIndividual*>(view->SendMessage(kMsgSelectedIndividual, 1, 0))) {
        dlg.m_nNumber = person->GetRecordNumber();
        dlg.m_strText2 = person->GetSurname() + L", " + person->GetFirstGivenName();
    }
    if (dlg.DoModal() == IDOK && dlg.m_nNumber > 0) {
        JumpTo(view, m_nViewType, dlg.m_nNumber);
    }
    PedigreeInfoBox(true);
}

void CJXApp::OnMarriageList()
{
    CView* view = FamilyOrPedigreeView(*this);
    if (!view)
        return;
    // The list is the person pickers' screen; until it is installed the
    // command says so.
    const CMarriageListDlg::Runner runner = CMarriageListDlg::SetRunner(nullptr);
    CMarriageListDlg::SetRunner(runner);
    if (!runner) {
        OnNotBuiltCommand(ID_MARRIAGE_LIST);
        return;
    }
    PedigreeInfoBox(false);
    CMarriageListDlg dlg(m_pMainWnd);
    const LONG current = (LONG)view->SendMessage(kMsgSelectedMarriage, 0, 0);
    dlg.m_nFirstMRIN = 1;
    dlg.m_nLastMRIN = K5_GetHighestRecordNumber(kKindMarriage);
    dlg.m_nStartMRIN = current > 0 ? current : 1;
    if (dlg.DoModal() == IDOK && dlg.m_nChosenMRIN > 0) {
        int32_t spouses[2] = {};
        if (!K5_GetRelation(dlg.m_nChosenMRIN, kRelSpouses, 2, spouses)) {   // not a live marriage
            ShowMessageId(IDS_RECNUM_MARRIAGE_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
        } else if (spouses[0] <= 0 && spouses[1] <= 0) {
            CString number, text;
            number.Format(L"%ld", (long)dlg.m_nChosenMRIN);
            text.FormatMessage(IDS_RECNUM_NO_SPOUSE, (LPCWSTR)number);
            ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        } else {
            JumpTo(view, m_nViewType, spouses[0] > 0 ? spouses[0] : spouses[1]);
        }
    }
    PedigreeInfoBox(true);
}

void CJXApp::OnFamilyList()
{
    CView* view = FamilyOrPedigreeView(*this);
    if (!view)
        return;
    CJXDoc* doc = dynamic_cast<CJXDoc*>(view->GetDocument());
    PedigreeInfoBox(false);
    CFamilyListDlg dlg(m_pMainWnd);
    dlg.m_nFocus = (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0);
    if (dlg.m_nFocus <= 0 || dlg.DoModal() != IDOK || dlg.m_nFocus <= 0) {
        PedigreeInfoBox(true);
        return;
    }
    const LONG person = dlg.m_nFocus;
    if (m_nViewType == 1) {
        // A person of the chart keeps the walked path below its box.
        int box = -1;
        for (int b = 0; b < 31 && box < 0; ++b)
            if (PedigreeBoxPersonOf(view, b) == person)
                box = b;
        if (box >= 0 && doc)
            for (LONG p : PedigreePathToRoot(box, [&](int b) { return PedigreeBoxPersonOf(view, b); }))
                doc->m_history.push_back(p);
        else
            SetClearHistory(view);
        view->SendMessage(kMsgPedSetPending, 0, person);
        view->PostMessage(kMsgPedLoad, 4, 2);
        PedigreeInfoBox(true);
        return;
    }
    CJXView2* family = dynamic_cast<CJXView2*>(view);
    if (!family) {
        JumpTo(view, m_nViewType, person);
        return;
    }
    const CFamilyData& shown = family->m_family;
    if (person == shown.m_primary.rin)
        return;
    bool child = false;
    for (const FamilyChild& c : shown.m_children)
        child = child || c.rin == person;
    std::vector<LONG>* history = doc ? &doc->m_history : nullptr;
    if (child && history && !history->empty()) {
        if (history->back() == person)
            history->pop_back();
        else
            family->m_bClearHistory = 1;
    } else if (person == shown.m_spouse.rin) {
        // The spouse: the history stays.
    } else if (person == shown.m_father.rin || person == shown.m_mother.rin) {
        if (history)
            history->push_back(shown.m_primary.rin);
    } else {
        family->m_bClearHistory = 1;
    }
    view->SendMessage(kMsgShowFamily, 0, person);
}

// ---- Tools -------------------------------------------------------------------------------

void CJXApp::OnDateCalculator()
{
    CDateCalculatorDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

void CJXApp::OnTextViewer() { OpenTextViewer(nullptr); }

void CJXApp::OnWebPageExport()
{
    // The web-page dialog may change the current folder while it browses;
    // the application's stays what it was.
    wchar_t folder[MAX_PATH] = {};
    const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, folder);
    RunWebPageExport(m_pMainWnd, OpenWithShell);
    if (n > 0 && n < MAX_PATH)
        ::SetCurrentDirectoryW(folder);
}

void CJXApp::OnHelpTopic()
{
    if (m_pMainWnd)
        m_pMainWnd->WinHelp(IDH_HELP_TOPIC, HELP_CONTEXT);
}

// Keeps (1) for the two commands of lower layers that rewrite records.
bool CJXApp::MayChangeRecords()
{
    if (!CheckEditPassword())
        return false;
    if (K5_GetReadOnlyState() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}
