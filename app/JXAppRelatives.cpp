// app/JXAppRelatives.cpp
// CJXApp: adding relatives and marriages from the family and pedigree
// views: Add father, Add mother, Add spouse, Add child, Add marriage and Add
// unrelated individual. Each offers a new individual (the edit-individual
// screen) or one already in the file (the record-number chooser, or the
// person list for a marriage's partners and children), checks the link,
// links through the engine's relation calls, opens the edit-marriage
// screen for a marriage it made when asked, reloads the view and flushes.
// Invariants:
//  (1) every command passes the edit-password check first; those that link
//      to an existing person stop in a read-only file with message 3411
//      before any screen opens;
//  (2) a chosen individual whose link check answered a code is linked to
//      nothing;
//  (3) a road abandoned with Cancel links nothing; a new individual exists
//      only after OK in his screen;
//  (4) a marriage made by Add marriage is deleted again after Cancel in its
//      screen, once: not when the screen deleted it itself.
// Calls: the views (their messages and members), the documents' spouse
// choice, the edit screens, the link checks, the K5_ interface, the
// choice dialog, the person list, the program's message box.
#include "app/JXApp.h"

#include <vector>

#include "app/MainFrame.h"
#include "app/ViewKinds.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "edit/EditScreens.h"
#include "edit/FileWrites.h"
#include "edit/RelativeLinks.h"
#include "lang/KyvRes.h"
#include "lang/ids/listview.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialogs.h"
#include "ui/SelectionDialogs.h"
#include "views/FamilyView.h"
#include "views/JXDoc.h"

namespace {

const UINT kMsgFlush = kMsgFlushFamilyFile;
// The relation codes go into EditIndividualOptions::relationToView, and AddIndividualInScreen
// clears them again unless the family view is the one on screen.
const int kRelationFather = 846, kRelationMother = 847, kRelationSpouse = 849, kRelationChild = 851;

// The question of how to add a relative, with answer buttons that say it.
class CRelativeChoiceDlg : public CChoiceDlg {
public:
    // A thirdId of 0 leaves the dialog with two answers. The callers read DoModal's result as 0
    // for a new individual, 1 for an existing one and 2 for the third answer, and treat other
    // values as abandoned.
    CRelativeChoiceDlg(const wchar_t* text, UINT formatId, UINT thirdId, CWnd* pParent)
        : CChoiceDlg(text, formatId, thirdId != 0, pParent)
    {
        SetAnswerTexts(IDS_ADDREL_ANSWER_NEW, IDS_ADDREL_ANSWER_EXISTING, thirdId);
    }
    // This form takes a number in place of a name and has no third answer; PickOrAddPerson uses it
    // to ask for the nth child.
    CRelativeChoiceDlg(int number, UINT formatId, CWnd* pParent) : CChoiceDlg(number, formatId, 0, pParent)
    {
        SetAnswerTexts(IDS_ADDREL_ANSWER_NEW, IDS_ADDREL_ANSWER_EXISTING);
    }
};

// Zero and negative numbers are refused before the engine is asked, so callers can pass on a
// result that means "nobody" (a Cancel, an empty family side) without testing it first.
bool LoadPerson(LONG rin, CIndividual& person) { return rin > 0 && person.Load(rin) == 1; }

// The answer is 0 when there is no person. Callers compare with 'M' and 'F' and treat everything
// else as an unknown sex, so no separate test for a missing person is needed.
char SexOf(LONG rin) { return rin > 0 ? (char)K5_GetSex(rin) : 0; }

// The record-number of a family's husband (0) or wife (1).
LONG SpouseOf(LONG mrin, int side)
{
    // The array starts at zero, and a missing marriage or a failed read also gives 0, so 0 means
    // an empty side to the callers. For marriage 15 with husband 8 and no wife, side 0 gives 8 and
    // side 1 gives 0.
    int32_t spouses[2] = {};
    return mrin > 0 && K5_GetRelation(mrin, kRelSpouses, 2, spouses) ? spouses[side] : 0;
}

// A message with the person's display name put in ("%s" or "%1").
CString NameMessage(UINT id, const CIndividual& person)
{
    // FormatWithNames fills the numbered placeholder; the Replace after it serves those texts that
    // carry a plain %s instead.
    CString text = FormatWithNames(id, RelativeDisplayName(person));
    text.Replace(L"%s", RelativeDisplayName(person));
    return text;
}

} // namespace

// ---- Who the relative is added to ------------------------------------------------------

CJXApp::RelativeTarget CJXApp::FindRelativeTarget(int command)
{
    // The result may come back partly filled, for another view type or a view without a window.
    // Callers therefore load t.person through LoadPerson and test t.view before using them.
    RelativeTarget t;
    t.viewType = m_nViewType;
    if (m_nViewType != 0 && m_nViewType != 1)
        return t;
    t.view = m_pViews[m_nViewType];
    if (!t.view || !t.view->m_hWnd)
        return t;
    t.box = SelectedBoxOf(t.view);
    if (m_nViewType == 1) {
        // FinishRelative shows the box again, so once this method has run, each way out of a
        // command has to pass through FinishRelative, even when no person was found.
        PedigreeInfoBox(false, 0);   // the info box hides around the screens
        CJXDoc* doc = dynamic_cast<CJXDoc*>(t.view->GetDocument());
        // For a father or mother, the document's pending person goes before the selected one,
        // because the parent may belong to a person the view is not yet showing as selected.
        // FinishRelative clears the pointer, so it serves a single command.
        if ((command == ID_ADD_FATHER || command == ID_ADD_MOTHER) && doc && doc->m_pPendingPerson)
            t.person = doc->m_pPendingPerson->GetRecordNumber();
        else
            t.person = (LONG)t.view->SendMessage(kMsgSelectedIndividual, 0, 0);
        t.marriage = (LONG)t.view->SendMessage(kMsgSelectedMarriage, 0, 0);
        return t;
    }
    CJXView2* fam = dynamic_cast<CJXView2*>(t.view);
    if (!fam)
        return t;
    const LONG primary = fam->m_family.m_primary.rin;
    const LONG current = fam->m_family.m_nMarriage;
    const LONG selected = (LONG)t.view->SendMessage(kMsgSelectedIndividual, 0, 0);
    switch (command) {
    case ID_ADD_FATHER:
    case ID_ADD_MOTHER:
        t.person = primary;
        t.marriage = current;
        break;
    case ID_ADD_SPOUSE:
        // Box 1 stands for the primary person, who is also the fallback when nothing is selected;
        // any other box gives the person selected in it.
        t.person = t.box == 1 || !selected ? primary : selected;
        break;
    case ID_ADD_CHILD:
        // Boxes 0 and 1 add the child to the primary person, box 2 to the spouse, all three in the
        // marriage on display. Any other box names a person outside that marriage, so his own
        // first marriage is looked up instead.
        if (t.box == 0 || t.box == 1) {
            t.person = primary;
            t.marriage = current;
        } else if (t.box == 2) {
            t.person = fam->m_family.m_spouse.rin;
            t.marriage = current;
        } else {
            t.person = selected ? selected : primary;
            // The first entry of the list is taken: a selected person with marriages 12 and 40
            // gets marriage 12. With no marriage in the list t.marriage is left as it was, and
            // AddChild then finds or makes one.
            std::vector<int32_t> families;
            if (t.person > 0 && K5_GetRelationList(families, kRelSpouses, 0, t.person, 0) > 0)
                t.marriage = families[0];
        }
        break;
    default:
        t.person = selected;
        break;
    }
    return t;
}

// Brings the view up to date after a link or an abandoned command. The family view reloads before
// this returns; the pedigree view is posted its load, which runs in the next message loop, and
// that can be the loop of a dialog opened straight afterwards. A nonzero person is used by the
// pedigree view alone.
void CJXApp::ReloadAfterRelative(const RelativeTarget& t, LONG person)
{
    if (!t.view || !t.view->m_hWnd)
        return;
    if (t.viewType == 1) {
        if (person) {
            t.view->PostMessage(kMsgPedLoad, 2, person);
        } else {
            // The person in box 0 is handed over with SendMessage, so he is already set when the
            // posted load arrives.
            if (const LONG root = PedigreeBoxPersonOf(t.view, 0))
                t.view->SendMessage(kMsgPedSetPending, 0, root);
            t.view->PostMessage(kMsgPedLoad, 4, 2);
        }
    } else {
        t.view->SendMessage(kMsgShowFamily, 0, 0);
    }
}

// The common end of the father, mother, spouse and child commands, also after Cancel or a failed
// load. The flush is posted, not sent, so it runs after the command has returned to a message
// loop.
void CJXApp::FinishRelative(const RelativeTarget& t)
{
    PedigreeInfoBox(true);
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->PostMessage(kMsgFlush, 0, 0);
    // The pointer is dropped here, not deleted. Left in place, it would be taken as the target of
    // the next Add father or Add mother in the pedigree view.
    if (t.view && t.view->m_hWnd)
        if (CJXDoc* doc = dynamic_cast<CJXDoc*>(t.view->GetDocument()))
            doc->m_pPendingPerson = nullptr;
}

// Screens opened from the pedigree view get no parent window; only the family view acts as one.
CWnd* CJXApp::ScreenParent(const RelativeTarget& t) const { return t.viewType == 0 ? t.view : nullptr; }

// Runs the add-mode screen; the new individual's number, 0 after Cancel.
LONG CJXApp::AddIndividualInScreen(const RelativeTarget& t, EditIndividualOptions options)
{
    // The screen is told it was opened from a view only for the family view and a relation code;
    // for other views the code is cleared as well, so the two options agree.
    options.openedFromView = t.viewType == 0 && options.relationToView != 0;
    if (t.viewType != 0)
        options.relationToView = 0;
    LONG added = 0;
    return EditIndividualWith(ScreenParent(t), 0, options, &added) == IDOK ? added : 0;
}

// A number of 0 or less is ignored, so a marriage that was not made opens no screen.
void CJXApp::OpenNewMarriage(const RelativeTarget& t, LONG mrin)
{
    if (mrin > 0)
        EditMarriage(ScreenParent(t), mrin);
}

// ---- Add father, Add mother -------------------------------------------------------------------------

void CJXApp::OnAddFather() { AddFatherOrMotherCommand(true); }
void CJXApp::OnAddMother() { AddFatherOrMotherCommand(false); }

void CJXApp::AddFatherOrMotherCommand(bool father)
{
    if (!MayChangeRecords())
        return;
    const RelativeTarget t = FindRelativeTarget(father ? ID_ADD_FATHER : ID_ADD_MOTHER);
    CIndividual person;
    // FinishRelative is needed even though nothing was done, because FindRelativeTarget may have
    // hidden the info box.
    if (!LoadPerson(t.person, person)) {
        FinishRelative(t);
        return;
    }
    // With a single individual in the file there is nobody else to choose, so the question is
    // skipped and 0, a new individual, stands.
    int choice = 0;
    if (K5_GetActiveRecordCount(kKindIndividual) > 1) {
        CRelativeChoiceDlg ask(RelativeDisplayName(person), father ? IDS_ADDREL_FATHER_CHOICE : IDS_ADDREL_MOTHER_CHOICE,
                               0, m_pMainWnd);
        choice = (int)ask.DoModal();
    }
    if (choice == 0 || choice == 1)
        AddParent(t, person, father, choice == 1);
    else
        ReloadAfterRelative(t, 0);
    FinishRelative(t);
}

// Gets the parent first, from the chooser or the add screen, and then links him by one of three
// roads: into the family the person already has, into a family of the parent chosen through the
// document, or into a new family. Only the last one sets `made`, which is what opens the marriage
// screen.
void CJXApp::AddParent(const RelativeTarget& t, CIndividual& person, bool father, bool existing)
{
    const CString name = RelativeDisplayName(person);
    LONG parent = 0;
    if (existing) {
        UINT code = 0;
        const CString prompt = FormatWithNames(father ? IDS_ADDREL_PICK_FATHER : IDS_ADDREL_PICK_MOTHER, name);
        parent = ChooseExistingIndividual(&person, prompt, father ? 'M' : 'F', &code, 1, 0, kLinkParent, t.marriage,
                                          m_pMainWnd);
        if (code)
            parent = 0;   // keeps (2)
    } else {
        EditIndividualOptions options;
        options.title = FormatWithNames(father ? IDS_ADD_FATHER_TITLE : IDS_ADD_MOTHER_TITLE, name);
        // The surname is passed on for a father only; a mother's screen starts without it.
        if (father && m_options.m_nUseFathersSurname)
            options.presetSurname = person.GetSurname();
        options.relationToView = father ? kRelationFather : kRelationMother;
        // The presets used in these commands are 0 for male, 1 for female and 2 where the sex is
        // left open, as for a child.
        options.sexPreset = father ? 0 : 1;
        options.hasSpouses = 1;
        parent = AddIndividualInScreen(t, options);
    }
    CIndividual parentObj;
    // Cancel, a refused link and a failed load all end here, before the engine has been asked to
    // link anything.
    if (!LoadPerson(parent, parentObj)) {
        ReloadAfterRelative(t, 0);
        return;
    }
    const Relation side = father ? kRelHusband : kRelWife;
    // A nonzero m_nChosenParents goes before m_nParentsMarriage, so a person with both set gets
    // the new parent in the chosen family.
    const LONG family = person.m_nChosenParents ? person.m_nChosenParents : person.m_nParentsMarriage;
    LONG made = 0;
    if (family > 0) {
        // The person is already a child of this family, so only the parent's side is set. `made`
        // stays 0 and no marriage screen follows.
        RecordMade(K5_SetRelation(parent, 0, side, family));
    } else {
        CJXDoc* doc = t.view ? dynamic_cast<CJXDoc*>(t.view->GetDocument()) : nullptr;
        const LONG chosen = doc ? doc->ChooseSpouseFamily(&parentObj, 0, &person) : 0;
        if (chosen > 0) {
            RecordMade(K5_SetRelation(person.GetRecordNumber(), parent, father ? kRelFather : kRelMother, chosen));
        } else {
            // A new family: the engine would otherwise put the child into
            // the parent's first marriage.
            std::vector<int32_t> own;
            // A parent who already has marriages first gets a new one holding him alone, and the
            // child is then put into it by number. If father 20 is in marriage 7 and the engine
            // answers 31, the next call passes 31. Without earlier marriages the condition stops
            // at the count, `made` stays 0 and the next call makes the family itself.
            if (K5_GetRelationList(own, kRelSpouses, 0, parent, 0) > 0 && !RecordMade(made = K5_SetRelation(parent, 0, side, 0))) {
                ReloadAfterRelative(t, 0);
                return;
            }
            made = K5_SetRelation(person.GetRecordNumber(), parent, father ? kRelFather : kRelMother, made);
            if (!RecordMade(made))
                made = 0;
        }
    }
    // The pedigree view is given the person whose parent was added, so that it loads around him;
    // the family view reloads what it shows.
    ReloadAfterRelative(t, t.viewType == 1 ? person.GetRecordNumber() : 0);
    if (made > 0 && m_options.m_nEditMarr)
        OpenNewMarriage(t, made);
}

// ---- Add spouse ------------------------------------------------------------------------------------

void CJXApp::OnAddSpouse()
{
    if (!MayChangeRecords())
        return;
    const RelativeTarget t = FindRelativeTarget(ID_ADD_SPOUSE);
    CIndividual person;
    if (!LoadPerson(t.person, person)) {
        FinishRelative(t);
        return;
    }
    // The sex decides which side of the marriage the person takes and which sex the partner must
    // have, so an unknown sex stops the command before the question is asked.
    const char sex = SexOf(t.person);
    if (sex != 'M' && sex != 'F') {
        ShowMessage(NameMessage(IDS_FAM_SEX_UNKNOWN, person), MB_OK | MB_ICONEXCLAMATION);
        FinishRelative(t);
        return;
    }
    int choice = 0;
    if (K5_GetActiveRecordCount(kKindIndividual) > 1) {
        CRelativeChoiceDlg ask(RelativeDisplayName(person), IDS_ADDREL_SPOUSE_CHOICE, IDS_ADDREL_ANSWER_UNKNOWN,
                               m_pMainWnd);
        choice = (int)ask.DoModal();
    }
    if (choice == 0 || choice == 1)
        AddSpouse(t, person, choice == 1);
    else if (choice == 2)
        AddUnknownSpouse(t, person);
    else
        ReloadAfterRelative(t, 0);
    FinishRelative(t);
}

// Finds the partner, then picks the marriage in a fixed order: a family chosen through the
// document, an open marriage that lacks a partner, and last a new marriage.
void CJXApp::AddSpouse(const RelativeTarget& t, CIndividual& person, bool existing)
{
    const char sex = SexOf(person.GetRecordNumber());
    if (sex != 'M' && sex != 'F') {
        ShowMessage(NameMessage(IDS_FAM_SEX_UNKNOWN, person), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString name = RelativeDisplayName(person);
    LONG partner = 0;
    if (existing) {
        UINT code = 0;
        // The chooser is asked for the opposite sex, so that the two partners fill different sides
        // of the marriage.
        partner = ChooseExistingIndividual(&person, FormatWithNames(IDS_ADDREL_PICK_SPOUSE, name), sex == 'M' ? 'F' : 'M',
                                           &code, 1, 0, kLinkSpouse, 0, m_pMainWnd);
        if (code)
            partner = 0;   // keeps (2)
    } else {
        EditIndividualOptions options;
        options.title = FormatWithNames(IDS_ADDREL_SPOUSE_TITLE, name);
        options.relationToView = kRelationSpouse;
        options.hasSpouses = 1;
        options.sexPreset = sex == 'M' ? 1 : 0;
        partner = AddIndividualInScreen(t, options);
    }
    CIndividual partnerObj;
    if (!LoadPerson(partner, partnerObj)) {
        ReloadAfterRelative(t, 0);
        return;
    }
    const LONG rin = person.GetRecordNumber();
    CJXDoc* doc = t.view ? dynamic_cast<CJXDoc*>(t.view->GetDocument()) : nullptr;
    const LONG chosen = doc ? doc->ChooseSpouseFamily(&partnerObj, 1, nullptr) : 0;
    // Without a chosen family, a marriage that lacks a partner may be
    // completed.
    LONG open = 0;
    if (!chosen) {
        // In the pedigree view the selected marriage is taken without a question. It is only a
        // candidate: the tests on its two sides further down decide whether it can be completed.
        if (t.viewType == 1) {
            open = t.marriage;
        } else if (CJXView2* fam = dynamic_cast<CJXView2*>(t.view)) {
            const bool hasSpouses = K5_GetRelationCount(rin, kRelSpouses, 1) > 0;
            // Boxes 0 and 2 refer to the marriage on display, which must have no spouse yet. Box 1
            // matches neither this test nor the next, so a spouse added from there without a
            // chosen family goes into a new marriage.
            if (hasSpouses && (t.box == 0 || t.box == 2) && fam->m_family.m_nMarriage && !fam->m_family.m_spouse.rin &&
                ShowMessageId(IDS_ADDREL_COMPLETE_MARRIAGE, MB_YESNO | MB_ICONQUESTION) == IDYES)
                open = fam->m_family.m_nMarriage;
            // Boxes 3 and 4 are a couple: for either one the opposite box must be empty, and the
            // marriage to complete is then m_nParentsFamily.
            const int other = t.box == 3 ? 4 : 3;
            if (hasSpouses && (t.box == 3 || t.box == 4) && !fam->m_family.BoxRin(other, 0) &&
                fam->m_family.m_nParentsFamily &&
                ShowMessageId(IDS_ADDREL_COMPLETE_MARRIAGE, MB_YESNO | MB_ICONQUESTION) == IDYES)
                open = fam->m_family.m_nParentsFamily;
        }
    }
    bool completed = false;
    if (open > 0) {
        // The sides are read from the engine again, and the marriage is completed only if one side
        // is empty and the other holds the person or the partner. With marriage 15 holding husband
        // 8 and no wife, adding 23 to 8 sets 23 as its wife. If both sides are taken, a new
        // marriage is made instead.
        const LONG husband = SpouseOf(open, 0), wife = SpouseOf(open, 1);
        if (husband == rin && !wife) {
            RecordMade(K5_SetRelation(partner, 0, kRelWife, open));
            completed = true;
        } else if (wife == rin && !husband) {
            RecordMade(K5_SetRelation(partner, 0, kRelHusband, open));
            completed = true;
        } else if (husband == partner && !wife) {
            RecordMade(K5_SetRelation(rin, 0, kRelWife, open));
            completed = true;
        } else if (wife == partner && !husband) {
            RecordMade(K5_SetRelation(rin, 0, kRelHusband, open));
            completed = true;
        }
    }
    LONG made = 0;
    // A `chosen` of 0 asks the engine for a new marriage. After a completed one this call is
    // skipped and `made` stays 0, so the marriage screen does not open.
    if (!completed && !RecordMade(made = K5_SetRelation(rin, partner, sex == 'M' ? kRelHusband : kRelWife, chosen)))
        made = 0;
    ReloadAfterRelative(t, 0);
    if (made > 0 && m_options.m_nEditMarr) {
        OpenNewMarriage(t, made);
        // The screen may have changed the marriage, so the view is loaded a second time after it
        // closes.
        ReloadAfterRelative(t, 0);
    }
}

void CJXApp::AddUnknownSpouse(const RelativeTarget& t, CIndividual& person)
{
    const LONG rin = person.GetRecordNumber();
    // Partner 0 and family 0 make a marriage that holds this person alone. OnAddSpouse has already
    // refused unknown sexes, so the husband side here means male.
    const LONG made = K5_SetRelation(rin, 0, SexOf(rin) == 'F' ? kRelWife : kRelHusband, 0);
    ReloadAfterRelative(t, 0);
    if (!RecordMade(made))
        return;
    // A marriage without a partner means nothing until it is described.
    OpenNewMarriage(t, made);
    ReloadAfterRelative(t, 0);
}

// ---- Add child ------------------------------------------------------------------------------------

void CJXApp::OnAddChild()
{
    if (!MayChangeRecords())
        return;
    for (;;) {
        // The target is looked up anew in each round, because linking the last child may have
        // changed the marriage or the selection in the view.
        const RelativeTarget t = FindRelativeTarget(ID_ADD_CHILD);
        CIndividual person;
        // A missing person does not end this command: AddChild can still work from the marriage
        // number alone, with prompts that name the marriage instead.
        const bool hasPerson = LoadPerson(t.person, person);
        int choice = 0;
        if (K5_GetActiveRecordCount(kKindIndividual) > 1) {
            if (hasPerson && SexOf(t.person) != 'M' && SexOf(t.person) != 'F') {
                ShowMessage(NameMessage(IDS_ADDREL_CHILD_SEX_UNKNOWN, person), MB_OK | MB_ICONEXCLAMATION);
                FinishRelative(t);
                return;
            }
            CRelativeChoiceDlg ask(hasPerson ? (const wchar_t*)RelativeDisplayName(person) : L"",
                                   IDS_ADDREL_CHILD_CHOICE, IDS_ADDREL_ANSWER_STOP, m_pMainWnd);
            choice = (int)ask.DoModal();
        }
        if (choice == 2) {
            ReloadAfterRelative(t, 0);
            FinishRelative(t);
            return;
        }
        if (choice == 0 || choice == 1)
            AddChild(t, hasPerson ? &person : nullptr, choice == 1);
        FinishRelative(t);
        // The question for another child needs the person's name, so without a person or a name
        // the command ends after one child.
        if (!hasPerson || person.GetNameText(kNamePrimary).IsEmpty())
            break;
        if (ShowMessage(NameMessage(IDS_ADDREL_ANOTHER_CHILD, person), MB_YESNO | MB_ICONQUESTION) != IDYES)
            break;
        // The reload may have moved the selection, so the box this round began with is made
        // current again; the next FindRelativeTarget reads the selection from the view.
        if (t.viewType == 1 && t.view && t.view->m_hWnd && t.box >= 0)
            t.view->SendMessage(kMsgPedSetCurrent, (WPARAM)t.box, 0);
    }
}

// `person` may be null, in which case the child is linked to t.marriage alone. The sex is tested
// again here because OnAddChild tests it only when it asks its question, which it skips for a file
// with a single individual.
void CJXApp::AddChild(const RelativeTarget& t, CIndividual* person, bool existing)
{
    const LONG rin = person ? person->GetRecordNumber() : 0;
    if (person && SexOf(rin) != 'M' && SexOf(rin) != 'F') {
        ShowMessage(NameMessage(IDS_ADDREL_CHILD_SEX_UNKNOWN, *person), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    LONG marriage = t.marriage;
    const CString name = person ? RelativeDisplayName(*person) : CString();
    CString numbered;
    LONG child = 0;
    if (existing) {
        UINT code = 0;
        CString prompt = person ? FormatWithNames(IDS_ADDREL_PICK_CHILD, name) : CString();
        if (!person)
            prompt.Format(LoadStringText(IDS_ADDREL_PICK_CHILD_OF_MAR).c_str(), (long)marriage);
        child = person ? ChooseExistingIndividual(person, prompt, 0, &code, 1, 0, kLinkChild, marriage, m_pMainWnd)
                       : SelectIndividualForLink(0, nullptr, prompt, 0, &code, 1, 0, kLinkChild, marriage, m_pMainWnd);
        if (code)
            child = 0;   // keeps (2)
    } else {
        EditIndividualOptions options;
        if (person)
            options.title = FormatWithNames(IDS_ADDREL_CHILD_TITLE, name);
        else
            options.title.Format(LoadStringText(IDS_ADDREL_CHILD_OF_MARRIAGE).c_str(), (long)marriage);
        // The surname comes from the person if he is male, otherwise from the husband of the
        // marriage. For a mother in marriage 12 with husband 8, the name of 8 is used; without a
        // marriage or a husband LoadPerson fails and the field stays empty.
        if (m_options.m_nUseFathersSurname) {
            CIndividual husband;
            if (person && SexOf(rin) == 'M')
                options.presetSurname = person->GetSurname();
            else if (LoadPerson(SpouseOf(marriage, 0), husband))
                options.presetSurname = husband.GetSurname();
        }
        options.parentsMarriage = marriage;
        options.relationToView = kRelationChild;
        options.sexPreset = 2;
        options.hasSpouses = 0;
        child = AddIndividualInScreen(t, options);
    }
    if (child <= 0) {
        ReloadAfterRelative(t, 0);
        return;
    }
    LONG made = 0;
    // A child needs a marriage to belong to. The pedigree view first lets the document choose one;
    // if there is still none, a marriage with this person alone is made. If the engine answers 31,
    // `marriage` and `made` are both 31: the child goes into 31, and its screen opens if the
    // option is set.
    if (marriage <= 0 && person) {
        if (t.viewType == 1)
            if (CJXDoc* doc = dynamic_cast<CJXDoc*>(t.view->GetDocument()))
                marriage = doc->ChooseSpouseFamily(person, 0, nullptr);
        if (marriage <= 0 && !RecordMade(marriage = made = K5_SetRelation(rin, 0, SexOf(rin) == 'F' ? kRelWife : kRelHusband, 0)))
            made = 0;
    }
    // If no marriage could be found or made, the child stays in the file without a link.
    if (marriage > 0)
        RecordMade(K5_SetRelation(0, child, kRelChildren, marriage));
    ReloadAfterRelative(t, 0);
    if (made > 0 && m_options.m_nEditMarr) {
        OpenNewMarriage(t, made);
        ReloadAfterRelative(t, 0);
    }
}

// ---- Add marriage -------------------------------------------------------------------------------

LONG CJXApp::PickOrAddPerson(int mode, const CString& presetSurname)
{
    // Mode -1 asks for the husband, -2 for the wife, and 1 or more for the child of that number.
    // The answer is a record number, 0 for "no such partner", or -1 when the user gave up; callers
    // have to keep 0 and -1 apart.
    const bool partner = mode < 0;
    const UINT question = mode == -1 ? IDS_ADDREL_HUSBAND_CHOICE : mode == -2 ? IDS_ADDREL_WIFE_CHOICE
                                                                               : IDS_ADDREL_NTH_CHILD_CHOICE;
    const UINT title = mode == -1 ? IDS_WORD_FATHER : mode == -2 ? IDS_WORD_MOTHER : IDS_RULE_BAPTISM_CHILD;
    const char sex = mode == -1 ? 'M' : mode == -2 ? 'F' : 0;
    for (;;) {
        int choice = 0;
        // One individual is enough for the question here, unlike in the other commands, because no
        // person has been set aside yet as the one to link to.
        if (K5_GetActiveRecordCount(kKindIndividual) > 0) {
            if (partner) {
                CRelativeChoiceDlg ask(L"", question, IDS_ADDREL_ANSWER_NONE, m_pMainWnd);
                choice = (int)ask.DoModal();
            } else {
                CRelativeChoiceDlg ask(mode, question, m_pMainWnd);
                choice = (int)ask.DoModal();
            }
        }
        if (choice == 2)
            return 0;
        if (choice != 0 && choice != 1)
            return -1;
        if (choice == 0) {
            EditIndividualOptions options;
            options.titleId = title;
            options.sexPreset = sex == 'M' ? 0 : sex == 'F' ? 1 : 2;
            options.hasSpouses = partner ? 1 : 0;
            options.presetSurname = presetSurname;
            LONG added = 0;
            return EditIndividualWith(nullptr, 0, options, &added) == IDOK ? added : -1;
        }
        CIndividualListDlg list(m_pMainWnd);
        list.m_strTitle = LoadStringText(title).c_str();
        // The ends of the list are found by searching up from 0 and down from the largest number,
        // so gaps do not matter: with records 3, 5 and 9 the list runs from 3 to 9.
        list.m_nFirstRIN = K5_GetRIN((LONG)0, kRinIndividual, kNavThisOrNext);
        list.m_nLastRIN = K5_GetRIN((LONG)0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious);
        list.m_nStartRIN = list.m_nFirstRIN;
        // Leaving the list returns to the question and does not abandon the command; the same goes
        // for a pick of the wrong sex below.
        if (list.DoModal() != IDOK || list.m_nChosenRIN <= 0)
            continue;
        // A partner whose sex is unknown is refused too, since it equals neither letter. For a
        // child `sex` is 0 and the test is skipped.
        if (sex && SexOf(list.m_nChosenRIN) != sex) {
            ShowMessageId(sex == 'M' ? IDS_LINK_MUST_BE_MALE : IDS_LINK_MUST_BE_FEMALE, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        return list.m_nChosenRIN;
    }
}

// The record is detached before it is deleted. OnAddMarriage calls this after Cancel in the
// marriage screen and when a marriage without partners is given up before its first child.
void CJXApp::UndoNewMarriage(LONG mrin)
{
    K5_DetachRecord(mrin, kKindMarriage);
    WriteDone(K5_DeleteRecord(mrin, kKindMarriage));
}

// Works on the family view whichever view is current. With a person it shows him, in marriage
// `mrin` if one is given; with only a marriage it shows that one alone; with neither it reloads
// what is there.
void CJXApp::ShowInFamilyView(LONG rin, LONG mrin)
{
    CJXView2* fam = dynamic_cast<CJXView2*>(m_pViews[0]);
    if (!fam || !fam->m_hWnd)
        return;
    SetClearHistory(fam);
    if (rin > 0) {
        fam->SendMessage(kMsgShowFamily, 0, rin);
        // SendMessage has finished loading by now, so m_nMarriage is the marriage really shown. If
        // person 8 comes up with marriage 12 and 31 was asked for, 31 is set as preferred and he
        // is shown again.
        if (mrin > 0 && fam->m_family.m_nMarriage != mrin) {
            // Shown with that marriage, not his first.
            fam->m_nPreferredMarriage = mrin;
            fam->ShowIndividual(rin);
        }
    } else {
        if (mrin > 0)
            fam->m_family.LoadMarriageAlone(mrin);
        fam->SendMessage(kMsgShowFamily, 0, 0);
    }
}

void CJXApp::OnAddMarriage()
{
    if (!MayChangeRecords())
        return;
    const LONG husband = PickOrAddPerson(-1, CString());
    // A negative answer means the user gave up; 0 goes on, as a marriage may be made without a
    // husband, without a wife, or without both.
    if (husband < 0)
        return;
    // The steps below show their progress in the family view, so it is brought up first.
    if (m_nViewType != 0)
        SwitchView(0);
    if (husband > 0)
        ShowInFamilyView(husband, 0);
    // The husband's surname is preset in the screen for a new wife as well as in those for new
    // children. It stays empty without a husband or when the option is off.
    CString preset;
    CIndividual h;
    if (husband > 0 && m_options.m_nUseFathersSurname && LoadPerson(husband, h))
        preset = h.GetSurname();
    const LONG wife = PickOrAddPerson(-2, preset);
    if (wife < 0)
        return;
    // The link check needs two people. A nonzero `answered` means the user has already been told,
    // so the message is not shown twice.
    if (husband > 0 && wife > 0) {
        int answered = 0;
        if (const UINT code = CheckRelativeLink(husband, wife, 'F', &answered, kLinkSpouse, 0)) {
            if (!answered)
                ShowMessageId(code, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // Without a husband the marriage is made from the wife's side. If she is missing too, both
    // numbers are 0 and a marriage without partners is asked for.
    const LONG m = husband > 0 ? K5_SetRelation(husband, wife, kRelHusband, 0) : K5_SetRelation(wife, 0, kRelWife, 0);
    if (!RecordMade(m))
        return;
    ShowInFamilyView(husband > 0 ? husband : wife, m);
    CWnd* parent = m_pViews[0];
    const int result = EditMarriage(parent, m);
    if (result != IDOK) {
        // Keeps (4): a marriage the screen deleted is gone already.
        if (result == IDCANCEL)
            UndoNewMarriage(m);
        ShowInFamilyView(RememberedPerson(), 0);
        return;
    }
    for (int i = 1;; ++i) {
        const LONG child = PickOrAddPerson(i, preset);
        // A marriage with no partners and no first child would hold nobody, so giving up at this
        // point removes it. Once a partner is known, giving up on a child keeps the marriage.
        if (child < 0 && i == 1 && husband <= 0 && wife <= 0) {
            UndoNewMarriage(m);
            ShowInFamilyView(RememberedPerson(), 0);
            return;
        }
        if (child > 0) {
            int answered = 0;
            // The wife stands for the parents if she is known, otherwise the husband; the marriage
            // number is passed along, so the child goes into this marriage and not another of that
            // parent.
            const LONG parent = wife > 0 ? wife : husband;
            if (const UINT code = CheckRelativeLink(parent, child, 0, &answered, kLinkChild, m)) {
                if (!answered)
                    ShowMessageId(code, MB_OK | MB_ICONEXCLAMATION);
                // Cancels the loop's increment, so a child who was not linked does not use up a
                // number: if child 2 is refused, the next question is for child 2 again. The
                // skipped child below works the same way.
                --i;
            } else {
                RecordMade(K5_SetRelation(parent, child, kRelChildren, m));
            }
        } else {
            --i;
        }
        ShowInFamilyView(husband > 0 ? husband : wife, m);
        if (ShowMessageId(IDS_ADDREL_MORE_CHILDREN, MB_YESNO | MB_ICONQUESTION) != IDYES)
            break;
    }
    // This command has no RelativeTarget to pass to FinishRelative, so it posts the flush itself.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->PostMessage(kMsgFlush, 0, 0);
}

// ---- Add unrelated individual ----------------------------------------------------------------------

void CJXApp::OnAddUnrelated()
{
    if (!CheckEditPassword())
        return;
    CView* view = m_nViewType == 0 || m_nViewType == 1 ? m_pViews[m_nViewType] : nullptr;
    if (!view || !view->m_hWnd)
        return;
    if (m_nViewType == 0) {
        CJXView2* fam = dynamic_cast<CJXView2*>(view);
        // A family view without a primary person normally leaves the adding to its own edit
        // command. If it shows a marriage alone, the user is asked first; after No the individual
        // is added below without that command.
        if (fam && !fam->m_family.m_primary.rin) {
            const bool alone = fam->m_family.m_bMarriageAlone && fam->m_family.m_nMarriage;
            if (!alone || ShowMessageId(IDS_ADDREL_MARRIAGE_ALONE, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                fam->SendMessage(WM_COMMAND, kCmdEdit, 0);   // the view's own add
                return;
            }
        }
    } else {
        PedigreeInfoBox(false);
    }
    EditIndividualOptions options;
    options.titleId = IDS_LIST_ADD_TITLE;
    LONG added = 0;
    const bool ok = EditIndividualWith(m_nViewType == 0 ? view : nullptr, 0, options, &added) == IDOK && added > 0;
    // The view's history is cleared after Cancel as well, not only after an individual was added.
    SetClearHistory(view);
    if (m_nViewType == 1) {
        if (ok) {
            // The new person is sent before the load is posted, in the same order as in
            // ReloadAfterRelative, so the load finds him already set.
            view->SendMessage(kMsgPedSetPending, 0, added);
            view->PostMessage(kMsgPedLoad, 4, 2);
        }
        PedigreeInfoBox(true);
    } else if (ok) {
        view->SendMessage(kMsgShowFamily, 0, added);
    }
}
