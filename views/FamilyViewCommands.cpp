// views/FamilyViewCommands.cpp
// CJXView2: the commands of the selected box (edit, unlink, notes,
// scrapbook, picture, marriages, finding a person), its buttons and its
// pop-up menus. Dialogs of later work are reached through the family view
// host; the application's own commands through the application object.
// Keeps FamilyView.h (1) and (3).
#include "views/FamilyView.h"

#include "afx/WinApp.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "edit/FileWrites.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialogs.h"
#include "ui/Options.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"
#include "views/FamilyViewHost.h"
#include "views/JXDoc.h"

namespace {

const UINT kReadOnlyMessage = 3411;   // the family file is open for reading only

// Runs the application's own handler of a command (not the view's).
void RunApplicationCommand(UINT id)
{
    // Calling OnCmdMsg on the application object skips the usual routing, which would offer the
    // command to the active view first. Without an application object the command is dropped.
    if (CWinApp* app = AfxGetApp())
        app->OnCmdMsg(id, 0, nullptr, nullptr);
}

bool ReadOnly() { return (K5_GetReadOnlyState() & 1) != 0; }

CString DisplayName(const CIndividual& person)
{
    return person.FormatDisplayName(GetOptions().m_nAppendVal, 127, 0, nullptr);
}

// The first spouse the engine lists for a marriage (husband, then wife).
LONG FirstSpouse(LONG mrin)
{
    CMarriage mar;
    if (K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact) != 1)
        return 0;
    // A number counts only when FindLiveIndividual gives the same number back; another answer
    // means the record itself is not live. Husband 0 and wife 12 gives 12, provided 12 is live.
    for (LONG n : {mar.m_nHusband, mar.m_nWife})
        if (n > 0 && FindLiveIndividual(n) == n)
            return n;
    return 0;
}

// The first parents' family of an individual, 0 for none.
LONG ParentsFamilyOf(LONG rin)
{
    std::vector<int32_t> families;
    // The test of rin comes first, so the engine is not asked about an empty box.
    return rin > 0 && K5_GetRelationList(families, kRelParents, 0, rin, 0) > 0 ? families[0] : 0;
}

} // namespace

// The gate in front of a write: the password is asked first, then the read-only state. With
// readOnlyMessage false a read-only file refuses silently, so the caller must act on the result.
bool CJXView2::CanChange(bool readOnlyMessage)
{
    if (!CheckEditPassword())
        return false;
    if (ReadOnly()) {
        if (readOnlyMessage)
            ShowMessageId(kReadOnlyMessage, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// ---- Buttons -------------------------------------------------------------------------------

void CJXView2::OnChildRowButton(UINT nID)
{
    // The button's distance from the first row button is a visible row, and the first child shown
    // is added to get the index. With the list scrolled to child 3, the button at distance 2 goes
    // to child 5.
    GoToChild(m_sel.first + (int)(nID - kIdFirstRowButton));
    SetFocus();
}

void CJXView2::OnParentFamiliesButton()
{
    // Box 0 is selected before the command runs, because the application's commands read the
    // view's selection. The edit id, rather than the plain one, makes OnParentLinksCommand take
    // the focus back afterwards.
    SelectBox(0);
    OnParentLinksCommand(kCmdEditParentLinks);
}

void CJXView2::OnMarriagesButton()
{
    SetFocus();
    if (!m_family.m_primary.Present())
        return;
    const LONG chosen = FamilyViewHost().ChooseMarriage(m_family.m_primary.rin, m_family.m_nMarriage);
    if (chosen <= 0 || chosen == m_family.m_nMarriage)
        return;
    // The choice must be stored before ShowIndividual, since the load takes the marriage to show
    // from this field. Choosing the marriage already shown has returned above and leaves the
    // history alone.
    m_nPreferredMarriage = chosen;
    if (CJXDoc* doc = GetFamilyDoc())
        doc->m_history.clear();
    ShowIndividual(m_family.m_primary.rin);
}

void CJXView2::OnParentLinksCommand(UINT nID)
{
    // Both run the application's parent-links body, which asks the edit
    // password itself.
    RunApplicationCommand(kCmdParentLinks);
    // The handle is tested after the command, so the focus is set only while the view still has a
    // window.
    if (nID == kCmdEditParentLinks && m_hWnd)
        SetFocus();
}

void CJXView2::OnDeleteIndividualCommand()
{
    // Box 1 holds a marriage, yet the selected person there counts as the primary individual. The
    // command stops here for that box, so a delete meant for the marriage cannot reach him.
    if (m_sel.box != 1)
        RunApplicationCommand(kCmdDeleteIndividualApp);
}

void CJXView2::OnAddChildCommand()
{
    // A person in a parent box or a child row becomes the primary individual first, so the child
    // is added from his family. From boxes 0 to 2, or an empty box, the command runs on the family
    // as shown.
    if (m_sel.box >= 3 && SelectedRin())
        MakePrimary();
    RunApplicationCommand(kCmdAddChild);
}

// ---- Editing ---------------------------------------------------------------------------------

// The question of an empty view: 0 a new individual, 1 an existing one,
// -1 cancelled.
int CJXView2::AskNewOrExistingPerson()
{
    CChoiceDlg ask(L"", 0, 0, this);
    ask.m_strQuestion = LoadStringText(IDS_FAM_ADD_TITLE).c_str();
    ask.SetAnswerTexts(IDS_ADDREL_ANSWER_NEW, IDS_ADDREL_ANSWER_EXISTING);
    const INT_PTR answer = ask.DoModal();
    return answer == 0 || answer == 1 ? (int)answer : -1;
}

// The individual selection of the record-number dialog: the chosen record
// number, 0 when cancelled or not a live individual.
LONG CJXView2::ChooseExistingPerson()
{
    CRecordNumberDlg dlg(this);
    // FindPerson lets the same dialog answer with a marriage number; here that is switched off,
    // because the result is checked as an individual.
    dlg.m_bMarriagesAllowed = 0;
    dlg.m_bFamilyListAllowed = 0;
    dlg.m_nMarriageMode = 0;
    if (dlg.DoModal() != IDOK || dlg.m_nNumber <= 0)
        return 0;
    return FindLiveIndividual(dlg.m_nNumber) == dlg.m_nNumber ? dlg.m_nNumber : 0;
}

void CJXView2::EditSelected()
{
    if (m_sel.box == 1) {
        EditMarriageOfSelected();
        return;
    }
    if (CIndividual* person = SelectedPerson()) {
        // The screen works on a copy, so a cancelled edit leaves the person held in m_family
        // unchanged. The record number is set explicitly to keep the copy tied to the same record.
        CIndividual copy(*person);
        copy.SetRecordNumber(person->GetRecordNumber());
        // Noted before the screen opens: the list keeps its scroll position only when the edited
        // person was a child row.
        const bool list = m_sel.box == kBoxChildren;
        if (FamilyViewHost().EditIndividual(copy, IDS_FAM_EDIT_TITLE) == IDOK)
            RefreshFamily(list);
        return;
    }
    // An empty box beside a family that is shown adds nobody from here.
    if (!m_family.IsEmpty() && !m_family.m_bMarriageAlone)
        return;
    // An empty view (or a marriage alone) adds a person; with three or more
    // individuals in the file, one of them may be picked instead.
    LONG rin = 0;
    char sex = 0;
    if (K5_GetActiveRecordCount(kKindIndividual) >= 3) {
        const int answer = AskNewOrExistingPerson();
        if (answer < 0)
            return;
        if (answer == 1) {
            rin = ChooseExistingPerson();
            if (rin <= 0)
                return;
            sex = (char)K5_GetSex(rin);
        }
    }
    // Zero means no existing person was picked, either because the question was not asked or
    // because a new one was wanted. The screen hands the new number back in person; IDOK without a
    // positive number ends the command.
    if (rin <= 0) {
        CIndividual person;
        if (FamilyViewHost().EditIndividual(person, IDS_FAM_ADD_TITLE) != IDOK || person.GetRecordNumber() <= 0)
            return;
        rin = person.GetRecordNumber();
        sex = person.GetSexLetter();
    }
    // In a marriage shown alone the person becomes a spouse of it: wife for F, husband for any
    // other letter. The marriage becomes the preferred one only when the link was made, so the
    // load below shows it again with its new spouse.
    if (m_family.m_bMarriageAlone && m_family.m_nMarriage &&
        RecordMade(K5_SetRelation(rin, 0, sex == 'F' ? kRelWife : kRelHusband, m_family.m_nMarriage)))
        m_nPreferredMarriage = m_family.m_nMarriage;
    ShowIndividual(rin);
}

void CJXView2::EditMarriageOfSelected()
{
    LONG mrin = m_family.m_nMarriage;
    // For the parents and children this is the selected person's own first marriage, not the one
    // on the page. A child whose marriages are 14 and 20 opens 14.
    if (m_sel.box > 2) {
        std::vector<int32_t> families;
        const LONG rin = SelectedRin();
        mrin = rin && K5_GetRelationList(families, kRelSpouses, 0, rin, 0) > 0 ? families[0] : 0;
    }
    if (!mrin)
        return;
    // Read before the screen opens, because the way on after a deletion depends on what was shown
    // then.
    const bool alone = m_family.m_bMarriageAlone;
    const int result = FamilyViewHost().EditMarriage(mrin);
    if (result == IDOK) {
        RefreshFamily(true);
    } else if (result == IDCANCEL) {
        m_bEditMarriageCancelled = 1;
    } else if (result == IDABORT) {
        // The screen deleted the marriage.
        if (!alone) {
            RefreshFamily(false);
            return;
        }
        // The leading colons pick the free function; inside the class the plain name would find
        // the member that takes only a step. The following marriage is tried first, then the
        // preceding one, and the one found is shown through its first live spouse when it has one.
        LONG next = ::StepMarriage(mrin, 1);
        if (!next)
            next = ::StepMarriage(mrin, -1);
        const LONG spouse = next ? FirstSpouse(next) : 0;
        if (spouse) {
            m_nPreferredMarriage = next;
            ShowIndividual(spouse);
        } else if (next) {
            ShowMarriageAlone(next);
        } else {
            LoadFamily(0);
        }
    }
}

void CJXView2::EditParentsMarriage()
{
    LONG mrin = 0;
    // Boxes 0 and 1 both mean the parents of the primary individual. For a child row the parents'
    // marriage is the one on the page, so no lookup is needed; for the spouse and the two parents
    // the first parents' family is looked up.
    if (m_sel.box == 1)
        mrin = m_family.m_nParentsFamily;
    else if (m_sel.box == kBoxChildren)
        mrin = m_family.m_nMarriage;
    else
        mrin = m_sel.box == 0 ? m_family.m_nParentsFamily : ParentsFamilyOf(SelectedRin());
    if (!mrin)
        return;
    if (FamilyViewHost().EditMarriage(mrin) == IDABORT)
        RefreshFamily(false);
}

void CJXView2::AddMarriage()
{
    const FamilyPerson& primary = m_family.m_primary;
    if (!primary.Present() || m_family.m_nMarriage)
        return;
    const char sex = primary.person->GetSexLetter();
    // The sex decides whether the person enters the marriage as husband or wife, so it must be
    // known before the record is made. This is settled before the password is asked.
    if (sex != 'M' && sex != 'F') {
        CString text;
        text.Format(IDS_FAM_SEX_UNKNOWN, (const wchar_t*)DisplayName(*primary.person));
        ShowMessage(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!CanChange(true))
        return;
    const LONG rin = primary.rin;
    const Relation relation = sex == 'M' ? kRelHusband : kRelWife;
    // No marriage exists yet, so 0 is passed in its place and the returned number is the new
    // marriage. EditSelected passes an existing number to the same call.
    const LONG mrin = K5_SetRelation(rin, 0, relation, 0);
    if (!RecordMade(mrin))
        return;
    // The new marriage is shown and selected before its screen opens, so the page behind the
    // screen already matches the file.
    m_nPreferredMarriage = mrin;
    ShowIndividual(rin);
    SelectBox(1);
    m_bEditMarriageCancelled = 0;
    if (FamilyViewHost().EditMarriage(mrin) == IDCANCEL) {
        // Keeps (3): the person lets go of the marriage before it is deleted.
        const bool unlinked = K5_UnSetRelation(rin, mrin, relation) == 0;
        // The delete runs only after a successful unlink. Otherwise 0 goes to WriteDone as a
        // failed write, and the marriage stays in the file with its spouse.
        WriteDone(unlinked ? K5_DeleteRecord(mrin, kKindMarriage) : 0);
        m_bEditMarriageCancelled = 1;
        // The preference still names the marriage given up, so it is reset before the reload.
        m_nPreferredMarriage = 0;
        ShowIndividual(rin);
    }
}

void CJXView2::UnlinkSelected()
{
    if (!CanChange(true))
        return;
    CJXDoc* doc = GetFamilyDoc();
    const LONG rin = SelectedRin();
    LONG marriage = 0;
    UINT question = 0;
    Relation relation = kRelChildren;
    switch (m_sel.box) {
    case 2:
        marriage = m_family.m_nMarriage;
        question = IDS_FAM_REMOVE_SPOUSE;
        // The role comes from the marriage record, not from the person's sex. With husband 7 and
        // wife 9, removing 9 unlinks a wife; without a marriage record the wife's role is assumed.
        relation = m_family.m_pMarriage && m_family.m_pMarriage->m_nHusband == rin ? kRelHusband : kRelWife;
        break;
    case 3: case 4:
        // The link removed is the one between the parent and the primary individual's family of
        // birth as shown, so it affects the other children of that family too.
        marriage = m_family.m_nParentsFamily;
        question = m_sel.box == 3 ? IDS_FAM_REMOVE_FATHER : IDS_FAM_REMOVE_MOTHER;
        relation = m_sel.box == 3 ? kRelFather : kRelMother;
        break;
    case kBoxChildren:
        marriage = m_family.m_nMarriage;
        question = IDS_FAM_REMOVE_CHILD;
        relation = kRelChildren;
        break;
    default:
        return;
    }
    if (!rin || !marriage || ShowMessageId(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // K5_UnSetRelation reports success as 0 while WriteDone is given 1 for success, so the result
    // is turned round.
    if (!WriteDone(K5_UnSetRelation(rin, marriage, relation) == 0 ? 1 : 0))
        return;
    // The history is the way back down from parent to child. Once a child in it has lost this
    // link, the path no longer holds, so all of it goes.
    if (relation == kRelChildren && doc && doc->FindInHistory(rin) >= 0)
        doc->m_history.clear();
    // This has to follow the unlink, since until then the marriage still has the person in it.
    if (doc)
        doc->DeleteMarriageIfEmpty(marriage, 1);
    // The primary individual is checked again before his family is reloaded. If he is no longer
    // live, the view falls back to the individual that FindLiveIndividual finds from number 1.
    if (m_family.m_primary.rin > 0 && FindLiveIndividual(m_family.m_primary.rin) == m_family.m_primary.rin)
        RefreshFamily(false);
    else
        ShowIndividual(FindLiveIndividual(1));
}

void CJXView2::NotesOfSelected()
{
    // Box 1 means the notes of the marriage record, not those of the primary individual, whom
    // SelectedRin would give.
    if (m_sel.box == 1) {
        if (m_family.m_nMarriage)
            FamilyViewHost().EditNotes(m_family.m_nMarriage, kKindMarriage);
    } else if (const LONG rin = SelectedRin()) {
        FamilyViewHost().EditNotes(rin, kKindIndividual);
    } else {
        return;
    }
    RefreshFamily(true);
}

void CJXView2::ScrapbookOfSelected()
{
    if (const LONG rin = SelectedRin()) {
        FamilyViewHost().Scrapbook(rin);
        RefreshFamily(true);
    }
}

void CJXView2::PictureOfSelected()
{
    if (const LONG rin = SelectedRin())
        FamilyViewHost().ShowPicture(rin);
}

void CJXView2::ChildrenOrder()
{
    if (!m_family.m_nMarriage || m_family.ChildCount() < 2)
        return;
    // The first argument selects the list to order: 1 the children of a marriage, 0 the marriages
    // of a person. The answer is the row to select afterwards; a negative one means nothing is
    // reloaded.
    const int position = FamilyViewHost().ChooseOrder(1, m_family.m_nMarriage, m_sel.child);
    if (position >= 0) {
        RefreshFamily(false);
        SelectBox(kBoxChildren, position);
    }
}

void CJXView2::SpouseOrder()
{
    if (!m_family.m_primary.Present() || m_family.m_marriages.size() < 2)
        return;
    const int position = FamilyViewHost().ChooseOrder(0, m_family.m_primary.rin, m_family.m_nMarriageIndex);
    if (position < 0)
        return;
    // Two loads are needed. The first reads the marriages in their new order, and only then does
    // position point at the right entry: with position 1 and a new order of 20, 14, the second
    // load shows 14.
    m_nPreferredMarriage = 0;
    ShowIndividual(m_family.m_primary.rin);
    if (position < (int)m_family.m_marriages.size()) {
        m_nPreferredMarriage = m_family.m_marriages[(size_t)position];
        ShowIndividual(m_family.m_primary.rin);
    }
}

// ---- Finding a person -------------------------------------------------------------------------

void CJXView2::FindPerson(BOOL byList, LONG preset, bool panel)
{
    CJXDoc* doc = GetFamilyDoc();
    // The marriage box has no person of its own, so the search starts at the primary individual.
    const LONG selected = m_sel.box == 1 ? m_family.m_primary.rin : SelectedRin();
    LONG chosenPerson = 0, chosenMarriage = 0;
    bool changed = false;
    if (byList) {
        CIndividualListDlg dlg(this);
        dlg.m_nFirstRIN = FindLiveIndividual(1);
        dlg.m_nLastRIN = K5_GetRIN(K5_GetHighestRecordNumber(kKindIndividual), kRinIndividual, kNavThisOrPrevious);
        dlg.m_nStartRIN = preset ? preset : selected;
        dlg.m_nOptions[0] = 1;   // the plain picker edits and deletes; the view reloads after a change
        if (CIndividual* p = SelectedPerson())
            dlg.m_strText2 = p->GetSurname() + L", " + p->GetFirstGivenName();
        if (panel)
            dlg.m_nShowPanel = 1;
        const INT_PTR answer = dlg.DoModal();
        // Changes made inside the picker stay made even when it is cancelled. A cancel with
        // changes therefore goes on to the reload at the end, while one without them leaves the
        // view and the history as they are.
        changed = dlg.m_nOptions[1] != 0;
        if (answer == IDOK)
            chosenPerson = dlg.m_nChosenRIN;
        else if (!changed)
            return;
    } else {
        CRecordNumberDlg dlg(this);
        if (m_sel.box == 1) {
            dlg.m_nMarriageMode = 1;
            dlg.m_nNumber = m_family.m_nMarriage;
        } else {
            dlg.m_nNumber = selected;
        }
        if (dlg.DoModal() != IDOK)
            return;
        // The mode is read back from the dialog rather than taken from the selected box, so the
        // dialog's final mode decides what the number means.
        if (dlg.m_nMarriageMode == 1)
            chosenMarriage = dlg.m_nNumber;
        else
            chosenPerson = dlg.m_nNumber;
    }
    if (chosenMarriage) {
        // The marriage is shown through its first live spouse, with the preference making the load
        // pick this one among his marriages. With no live spouse it is shown alone.
        const LONG spouse = FirstSpouse(chosenMarriage);
        m_nPreferredMarriage = chosenMarriage;
        if (spouse)
            ShowIndividual(spouse);
        else
            ShowMarriageAlone(chosenMarriage);
    } else if (chosenPerson > 0) {
        // The preference belonged to the person shown before and must not carry over to the new
        // one.
        m_nPreferredMarriage = 0;
        ShowIndividual(chosenPerson);
    } else {
        RefreshFamily(false);
    }
    // The history led back from the family just left, so it is emptied on every path that gets
    // this far, including the plain reload.
    if (doc)
        doc->m_history.clear();
}

// ---- Pop-up menus ---------------------------------------------------------------------------------

HMENU CJXView2::LoadBoxMenu(int box, MenuOwner& owner) const
{
    owner.reset();
    const bool primary = m_family.m_primary.Present();
    // For box 1 this flag means that there is a marriage, not a person.
    const bool person = box == 1 ? m_family.m_nMarriage != 0 : m_family.BoxRin(box, m_sel.child) != 0;
    if (!person && box == kBoxChildren && !primary && !m_family.m_nMarriage)
        return nullptr;
    const UINT id = person ? IDR_FAM_PERSON_MENU : IDR_FAM_EMPTY_BOX_MENU;
    owner.reset(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)));
    if (!owner)
        return nullptr;
    // A filled box uses submenu 0 for the primary individual, 1 for the marriage and 2 for anyone
    // else; an empty box uses its own number. The mother's box takes submenu 2 when filled and 4
    // when empty.
    HMENU sub = ::GetSubMenu(owner.get(), person ? (box == 0 ? 0 : box == 1 ? 1 : 2) : box);
    if (!sub)
        return nullptr;
    // Items are only ever greyed here, never enabled. A command that the submenu lacks is ignored
    // by EnableMenuItem, so one set of calls serves the different submenus.
    auto disable = [&](UINT cmd, bool off) {
        if (off)
            ::EnableMenuItem(sub, cmd, MF_BYCOMMAND | MF_GRAYED);
    };
    disable(kCmdReports, K5_GetFileName() == nullptr || K5_GetActiveRecordCount(kKindIndividual) <= 0);
    if (!person) {
        if (box == 0)
            for (UINT cmd : {kCmdAddFather, kCmdAddMother, kCmdAddSpouse})
                disable(cmd, true);
        return sub;
    }
    const LONG rin = box == 1 ? m_family.m_primary.rin : m_family.BoxRin(box, m_sel.child);
    disable(kCmdPicture, !rin || !GetPrimaryPictureSize(rin, kKindIndividual, nullptr));
    // The list is only scratch space shared by both queries; what matters is whether the returned
    // count is above 0.
    std::vector<int32_t> list;
    disable(kCmdEditMarriage, !rin || K5_GetRelationList(list, kRelSpouses, 0, rin, 0) <= 0);
    const bool noParents = !rin || K5_GetRelationList(list, kRelParents, 0, rin, 0) <= 0;
    for (UINT cmd : {kCmdEditParentsMarriage, kCmdParentLinks, kCmdEditParentLinks})
        disable(cmd, noParents);
    return sub;
}

void CJXView2::ShowBoxMenu(CPoint client)
{
    // The owner must live until TrackPopupMenu returns, because the submenu belongs to the loaded
    // menu and is destroyed with it.
    MenuOwner owner(nullptr, ::DestroyMenu);
    HMENU sub = LoadBoxMenu(m_sel.box, owner);
    if (sub) {
        POINT screen = client;
        ::ClientToScreen(m_hWnd, &screen);
        // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND itself;
        // 0 means the menu was closed without a choice.
        const UINT cmd = (UINT)::TrackPopupMenu(sub, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, screen.x,
                                                screen.y, 0, m_hWnd, nullptr);
        if (cmd) {
            // Through the main window, so that commands the view leaves to
            // the application reach it.
            HWND main = GetMainWindowHandle();
            ::SendMessageW(main ? main : m_hWnd, WM_COMMAND, cmd, 0);
        }
    }
}
