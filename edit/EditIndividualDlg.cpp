// edit/EditIndividualDlg.cpp
// See EditIndividualDlg.h.
#include "edit/EditIndividualDlg.h"

#include <ctime>

#include "base/CoreServices.h"
#include "dates/Date.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "edit/FileWrites.h"
#include "ui/IndividualDialogs.h"
#include "edit/EditScreenRules.h"
#include "edit/CitationOverviewDlg.h"
#include "edit/EditServices.h"
#include "edit/NoteTagsDlg.h"
#include "edit/NotesEditorDlg.h"
#include "edit/SexDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "media/MediaItems.h"
#include "media/ScrapbookDlg.h"
#include "ui/AddressDlg.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"

namespace {

const ToolbarBitmap kNotesButton = {IDC_ES_NOTES, IDB_EDIT_NOTES_NONE, IDB_EDIT_NOTES_SOME};
const ToolbarBitmap kOverviewButton = {IDC_ES_CITATION_OVERVIEW, IDB_EDIT_CITATIONS_NONE, IDB_EDIT_CITATIONS_SOME};
const ToolbarBitmap kAddressButton = {IDC_ES_ADDRESS, IDB_EDIT_ADDRESS_NONE, IDB_EDIT_ADDRESS_SOME};
const ToolbarBitmap kMediaButton = {IDC_ES_MEDIA, IDB_EDIT_MEDIA_NONE, IDB_EDIT_MEDIA_SOME};

const int kHeadingChars = 60;

// Every letter but 'M' and 'F', so 'U' too, gives 2. OnInitDialog turns the number back into a
// letter through CSexDlg::LetterOfChoice, so the two mappings must agree.
int SexPresetOf(char letter) { return letter == 'M' ? 0 : letter == 'F' ? 1 : 2; }

} // namespace

BEGIN_MESSAGE_MAP(CEditIndividualDlg, CEditScreenDlg)
    ON_BN_CLICKED(IDC_ES_NOTES, OnNotes)
    ON_BN_CLICKED(IDC_ES_CITATION_OVERVIEW, OnCitationOverview)
    ON_BN_CLICKED(IDC_ES_ADDRESS, OnAddress)
    ON_BN_CLICKED(IDC_ES_MEDIA, OnMedia)
    ON_BN_CLICKED(IDC_ES_CITATIONS, OnCitations)
END_MESSAGE_MAP()

CEditIndividualDlg::CEditIndividualDlg(CWnd* pParent, CIndividual* individual, void*, int mode,
                                       LONG parentsMarriage)
    : CEditScreenDlg(IDD_EDIT_INDIVIDUAL, pParent, 0, L"Individual")
{
    m_nMenuId = IDR_EDIT_INDIVIDUAL_MENU;
    m_title = LoadStringText(IDS_FAM_ADD_TITLE).c_str();
    m_bReadOnly = (GetFamilyFileReadOnlyFlag() & 1) ? 1 : 0;
    // Mode 0 with a null individual falls into the other branch and becomes an add, so m_nMode can
    // differ from the mode passed in.
    if (mode == 0 && individual) {
        m_nMode = 0;
        m_copy.CopyData(*individual);
        m_pIndividual = individual;
        const LONG rin = individual->GetRecordNumber();
        m_bHasSpouses = rin > 0 && K5_GetRelationCount(rin, kRelSpouses, 1) > 0 ? 1 : 0;
    } else {
        m_nMode = 1;
        m_bNewPerson = 1;
        // A file that can only be read gets no record: OK refuses there.
        // Else the record is held back from the file until it is kept (2).
        if (!m_bReadOnly) {
            // The transaction begins before the record is added, so a rollback takes the record
            // back too. If it does not begin, m_bHeld stays false, the record is added all the
            // same, and Discard has to delete it by its number.
            m_bHeld = K5_BeginTransaction() == 1;
            m_nReservedRin = K5_AddRecord(kKindIndividual, 1, nullptr);
        }
        m_pCreated.reset(new CIndividual);
        m_pCreated->m_nRefCount++;
        // A reservation that failed or was not tried leaves m_nReservedRin at 0 or below; OnOK
        // then tries once more to add the record.
        if (m_nReservedRin > 0)
            m_pCreated->SetRecordNumber(m_nReservedRin);
        m_pCreated->m_nParentsMarriage = parentsMarriage;
        m_pIndividual = m_pCreated.get();
        m_copy.CopyData(*m_pCreated);
    }
    // Only a starting value: OnInitDialog writes m_nSexPreset into the copy, so a caller may
    // replace it between the constructor and DoModal.
    m_nSexPreset = SexPresetOf(m_copy.GetSexLetter());
}

CEditIndividualDlg::~CEditIndividualDlg()
{
    if (m_bHeld)
        K5_RollbackTransaction();   // ended without OK or Cancel: keeps (2)
    // Posted, not sent: the main window handles it from its message queue after this destructor
    // has returned.
    if (HWND main = GetMainWindowHandle())
        ::PostMessageW(main, kMsgFlushFamilyFile, 0, 0);
}

BOOL CEditIndividualDlg::OnInitDialog()
{
    CEditScreenDlg::OnInitDialog();
    InitShared(-200);
    auto anchor = [this](UINT id, int32_t edges, int32_t axes) {
        if (CWnd* w = GetDlgItem(id))
            AddAnchor(w, edges, axes);
    };
    anchor(IDC_ES_HEADING, kAnchorStretchRight, kAnchorAxisHorizontal);
    anchor(IDC_ES_RIN, kAnchorMoveDown, kAnchorAxisVertical);
    anchor(IDC_ES_LAST_CHANGED, kAnchorMoveRight | kAnchorMoveDown, kAnchorAxisHorizontal | kAnchorAxisVertical);
    for (UINT id : {(UINT)IDC_ES_ADDRESS, (UINT)IDC_ES_MEDIA, (UINT)IDC_ES_CITATIONS})
        anchor(id, kAnchorMoveRight, kAnchorAxisHorizontal);
    AddTip(IDC_ES_NOTES, IDS_ES_TIP_NOTES);
    AddTip(IDC_ES_CITATION_OVERVIEW, IDS_ES_TIP_OVERVIEW);
    AddTip(IDC_ES_ADDRESS, IDS_ES_TIP_ADDRESS);
    AddTip(IDC_ES_MEDIA, IDS_ES_TIP_MEDIA);
    AddTip(IDC_ES_CITATIONS, IDS_ES_TIP_CITATIONS);
    m_tooltip.Activate(TRUE);
    SetAcceleratorWindow(true);
    // A time stamp of 0 means there is no last change to show, and the label keeps its text.
    if (m_copy.GetTimeStamp() != 0) {
        CDate changed;
        changed.SetFromTime((time_t)m_copy.GetTimeStamp());
        CString text;
        text.Format(L"%s:\n%s", LoadStringText(IDS_ES_LAST_CHANGED).c_str(), (const wchar_t*)changed.FormatText(false));
        SetDlgItemText(IDC_ES_LAST_CHANGED, text);
    }
    // The surname goes into the copy before any template is applied, because ApplyTemplate loads
    // the fields from the copy and would not see a name added later.
    if (!m_presetSurname.IsEmpty()) {
        m_copy.SetFullNameText(NameWithPresetSurname(m_copy.GetNameText(kNamePrimary), m_presetSurname));
        m_bPresetNameApplied = 1;
    }
    SetWindowText(m_title);
    CreateBoldFont(m_headingFont, 4);
    GetDlgItem(IDC_ES_HEADING)->SendMessage(WM_SETFONT, (WPARAM)m_headingFont.GetSafeHandle(), TRUE);
    m_copy.GetIndividualSex().SetLetter(CSexDlg::LetterOfChoice(m_nSexPreset));
    RestorePlacement();
    GetActiveTemplate(0, m_template);
    FillTemplateChooser(true);
    CString rin;
    rin.Format(IDS_ES_RIN, (int)(m_pIndividual ? m_pIndividual->GetRecordNumber() : 0));
    SetDlgItemText(IDC_ES_RIN, rin);
    UpdateScreen();
    m_list.SetFocus();
    // FALSE tells the framework that the focus is already set; TRUE would move it from the list to
    // the first control.
    return FALSE;
}

void CEditIndividualDlg::ApplyTemplate(CTemplate* chosen)
{
    // A change of template rebuilds the field tree, so what was typed is first moved into the copy
    // and comes back through LoadIndividual below. The first template has no earlier fields to
    // carry over.
    if (!m_bFirstTemplate) {
        RememberTypedEvents();
        m_person.AddNewPartsToRecord(&m_copy);
    }
    // The screen's own template may be passed in; it is then used as it stands instead of being
    // copied onto itself.
    if (chosen != &m_template) {
        m_template.Copy(*chosen);
        m_template.SetTitle(chosen->GetTitle());
    }
    // The rows go before the tree they were filled from is rebuilt; FillList makes new ones once
    // the person is loaded.
    m_list.DeleteAllItems();
    m_person.ApplyTemplate(GetTemplateFolder().c_str(), m_template.GetTitle());
    m_person.LoadIndividual(&m_copy, m_bHasSpouses, 1, 1, 0);
    FillList();
}

void CEditIndividualDlg::UpdateScreen()
{
    // Guards against calls that come before the window and its list exist.
    if (!m_hWnd || !m_list.m_hWnd)
        return;
    const LONG rin = m_person.m_nRecordNumber;
    ShowToolbarBitmap(0, kNotesButton, m_copy.GetNoteLink() != 0);
    ShowToolbarBitmap(1, kOverviewButton, m_person.AnyChildHasCitations() != FALSE);
    ShowToolbarBitmap(2, kAddressButton, m_copy.HasAddress() != 0);
    ShowToolbarBitmap(3, kMediaButton, rin > 0 && GetMediaItemLink(rin, kKindIndividual) > 0);
    // The heading is formatted from the copy, not from the fields. For a new person the first
    // typed name is therefore moved into the copy here; once the copy has a name this step is
    // skipped, and later edits reach the copy by the other ways, such as Save.
    if (m_bNewPerson && m_copy.GetNameText(kNamePrimary).IsEmpty() &&
        !m_person.GetNameText(kKeyPrimaryName).IsEmpty()) {
        RememberTypedEvents();
        m_person.AddNewPartsToRecord(&m_copy);
    }
    const CString heading = m_copy.FormatDisplayName(0, kHeadingChars, 0, nullptr);
    // The label is set only when its text changes, which spares a repaint on each update.
    if (heading != m_heading) {
        m_heading = heading;
        SetDlgItemText(IDC_ES_HEADING, heading);
    }
    MarkCaption(GetDlgItem(IDC_ES_CITATIONS), m_person.HasCitations() != FALSE);
    if (CWnd* readOnly = GetDlgItem(IDC_ES_READ_ONLY))
        readOnly->EnableWindow(m_bReadOnly);
}

void CEditIndividualDlg::UpdatePopupMenu(HMENU menu)
{
    CEditScreenDlg::UpdatePopupMenu(menu);
    // The parents command needs a stored person with a parents' marriage. A new person has it
    // greyed even when the constructor was given such a marriage.
    const bool parents = !m_bNewPerson && m_copy.m_nParentsMarriage != 0;
    ::EnableMenuItem(menu, ID_ES_PARENTS, MF_BYCOMMAND | (parents ? MF_ENABLED : MF_GRAYED));
}

// ---- Buttons ---------------------------------------------------------------------------------

void CEditIndividualDlg::OnNotes()
{
    SetAcceleratorWindow(false);
    // The dialogs write through the copy's record: the stored individual,
    // or the record reserved for a new person.
    const LONG rin = m_person.m_nRecordNumber > 0 ? m_person.m_nRecordNumber : m_nReservedRin;
    if (rin > 0)
        m_copy.SetRecordNumber(rin);
    // The link from before the dialog is what both branches compare with, as a cancelled dialog
    // may still have changed the chain.
    const LONG before = m_person.m_nNoteChain;
    bool take = false;
    if (GetOptions().m_nEditNote) {
        CNoteTagsDlg tags(this, &m_copy, 0);
        tags.m_pCaller = this;
        tags.m_nCallerKind = 1;
        tags.m_nRelationToView = m_bOpenedFromView ? m_nRelationToView : 0;
        const INT_PTR result = tags.DoModal();
        // Any change of the link counts here, even after Cancel: 40 before and 52 after is taken,
        // and so is 40 before and 0 after.
        take = result == IDOK || m_copy.GetNoteLink() != before;
    } else {
        CNotesDlg editor(this, &m_copy, 'I', m_person.AnyChildHasCitations() ? 1 : 0);
        editor.m_pCaller = this;
        editor.m_nCallerKind = 1;
        editor.m_nRelationToView = m_bOpenedFromView ? m_nRelationToView : 0;
        const INT_PTR result = editor.DoModal();
        // The rule is narrower than for the tags dialog: after Cancel only a vanished chain
        // counts. 40 before and 0 after is taken, 40 before and 52 after is not.
        take = result == IDOK || (m_copy.GetNoteLink() == 0 && before != 0);
    }
    if (take) {
        // The note link is held in three places, the field tree, the copy and the caller's
        // individual, and they must agree: Discard writes the tree's value into the record, and
        // Save copies the copy over the caller's individual.
        m_person.m_nNoteChain = m_copy.GetNoteLink();
        if (m_pIndividual)
            m_pIndividual->SetNoteLink(m_copy.GetNoteLink());
    }
    UpdateScreen();
    SetAcceleratorWindow(true);
    m_list.SetFocus();
}

void CEditIndividualDlg::OnCitationOverview()
{
    SetAcceleratorWindow(false);
    RunCitationOverview(this, m_person.m_nRecordNumber, 'I', m_heading);
    m_list.SetFocus();
}

// The scrapbook: an existing person's items are stored by the scrapbook
// itself, and the person's record keeps pointing at them whatever this
// screen ends with; a new person's list waits here until OK.
void CEditIndividualDlg::OnMedia()
{
    SetAcceleratorWindow(false);
    // A new person counts as 0 here even with a reserved record, so the items stay in m_newMedia
    // until OnOK stores them.
    const LONG rin = m_bNewPerson ? 0 : m_person.m_nRecordNumber;
    CScrapbookDlg dlg(rin > 0 ? &m_copy : nullptr, this);
    // The list changes owner: release() hands it to the dialog, and TakeItemList below takes it
    // back whether the dialog ended with OK or Cancel. Opening the scrapbook again starts from
    // that same list.
    if (rin <= 0)
        dlg.SetItemList(m_newMedia.release());
    if (dlg.DoModal() == IDOK)
        m_person.m_bChanged = 1;
    if (rin > 0) {
        // Read back after Cancel as well. A result of 0 or below is stored as 0, no media.
        const int32_t first = GetMediaItemLink(rin, kKindIndividual);
        m_copy.m_nFirstMedia = first > 0 ? first : 0;
        if (m_pIndividual)
            m_pIndividual->m_nFirstMedia = m_copy.m_nFirstMedia;
    } else {
        m_newMedia.reset(dlg.TakeItemList());
    }
    SetAcceleratorWindow(true);
    m_list.SetFocus();
}

void CEditIndividualDlg::OnAddress()
{
    SetAcceleratorWindow(false);
    CIndividualContacts contacts(m_copy);
    CAddressDlg dlg(this, &contacts);
    dlg.m_strName = m_heading;
    // A cancelled address dialog leaves the screen's modified state as it
    // was: earlier edits still count.
    if (dlg.DoModal() == IDOK)
        m_person.m_bChanged = 1;
    m_list.SetFocus();
    SetAcceleratorWindow(true);
}

void CEditIndividualDlg::OnCitations()
{
    // The word passed in names the present citations, and the returned one replaces it in the
    // field tree.
    m_person.m_nCitationWord =
        m_person.EditCitations(m_person.m_nCitationWord, m_person.m_nRecordNumber, 'I', 0, L"");
    SetAcceleratorWindow(true);
    m_list.SetFocus();
}

// ---- OK and Cancel ---------------------------------------------------------------------------

void CEditIndividualDlg::OnOK()
{
    // The checks run from the open field to the password, the file and the name, and nothing of
    // the person is saved until all have passed. Each refusal returns with the screen still open,
    // except where editing is locked or the commit was refused.
    if (!EndEditing(true))
        return;
    if (!CheckEditPassword()) {
        // Keeps (1): stay open, unless editing is now locked for good.
        if (IsEditingLocked()) {
            Discard();
            EndDialog(IDCANCEL);
        }
        return;
    }
    if (!FamilyFileTakesWrites())
        return;
    if (IsBlankName(m_person.GetNameText(kKeyPrimaryName))) {
        ShowMessageId(IDS_ES_NAME_BLANK, MB_OK | MB_ICONEXCLAMATION);
        // The active template may have no row for the primary name; the row is then negative and
        // only the message is shown.
        const int row = m_list.RowOfNameType(kKeyPrimaryName);
        if (row >= 0)
            m_list.OpenField(1, row, TRUE);
        return;
    }
    // WindowProc ignores the result of KeepReservedRecord, so a commit refused when a sub-dialog
    // opened is noticed here. It must come before the block below, which would otherwise add a
    // fresh record for a person whose first one was rolled back.
    if (m_bKeepRefused)
        return EndRefused();   // the record this screen reserved is gone
    // A second OK after a failed save comes through here again in add mode and reuses the same
    // number. With m_nReservedRin at -1, rin starts at 0, the file may give 57, and 57 is
    // remembered as the reserved number.
    if (m_nMode == 1 || m_person.m_nRecordNumber == 0) {
        LONG rin = m_nReservedRin > 0 ? m_nReservedRin : 0;
        if (rin <= 0) {
            rin = K5_AddRecord(kKindIndividual, 1, nullptr);
            if (rin > 0 && m_nMode == 1)
                m_nReservedRin = rin;   // a record of this screen: Cancel removes it (2)
        }
        if (rin <= 0) {
            ShowMessageId(IDS_ES_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_person.m_nRecordNumber = rin;
        m_copy.SetRecordNumber(rin);
        // Asked before Save so that the answer is stored with the person. Leaving the question
        // without OK keeps 'U', and the save goes on.
        if (m_nMode == 1 && m_copy.GetSexLetter() == 'U') {   // (3)
            SetAcceleratorWindow(false);
            CSexDlg sex(this);
            if (sex.DoModal() == IDOK)
                m_copy.GetIndividualSex().SetLetter(CSexDlg::LetterOfChoice(sex.m_nChoice));
            SetAcceleratorWindow(true);
        }
    }
    if (!Save()) {
        ShowMessageId(IDS_ES_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);   // keeps (1)
        return;
    }
    // Commit follows Save, so as long as the record is still held, the reservation and the
    // person's data enter the file together or not at all.
    if (!KeepReservedRecord())
        return EndRefused();
    m_typedEvents.clear();   // saved with the person
    if (m_newMedia) {
        // A new person's scrapbook, kept until the person had a record. A
        // refused write keeps the screen open with the items, as the
        // scrapbook's own OK does, so none is dropped unseen.
        if (!SetMediaItems(m_person.m_nRecordNumber, m_newMedia.get(), kKindIndividual)) {
            ShowMessageId(IDS_SCRAPBOOK_NOT_SAVED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        const int32_t first = GetMediaItemLink(m_person.m_nRecordNumber, kKindIndividual);
        m_pIndividual->m_nFirstMedia = first > 0 ? first : 0;
        m_newMedia.reset();
    }
    EndDialog(IDOK);
}

// Data moves in three steps: typed fields into the copy, the copy into the caller's individual,
// and that into a scratch object handed to the store. Returns 0 when the store refused, and the
// caller's individual then shows its former data again.
int CEditIndividualDlg::Save()
{
    RememberTypedEvents();
    m_person.AddNewPartsToRecord(&m_copy);
    // Pressing OK without a change keeps the old last-changed date.
    if (m_person.m_bChanged)
        m_copy.SetTimeStamp((uint32_t)time(nullptr));
    const LONG rin = m_person.m_nRecordNumber;
    m_copy.SetRecordNumber(rin);
    // What the views show until the record is written: put back when the
    // write fails, so no view shows a change the file does not hold.
    CIndividual shown;
    shown.CopyData(*m_pIndividual);
    shown.SetRecordNumber(m_pIndividual->GetRecordNumber());
    m_pIndividual->CopyData(m_copy);
    m_pIndividual->SetRecordNumber(rin);
    // A person without a family link gets one made here, and only a positive result is taken. With
    // a link, the sealing to parents is written into that link record, because it is kept there as
    // well as in the person.
    if (m_pIndividual->m_nFirstFamilyLink == 0) {
        const LONG link = K5_SetRelation(rin, 0, kRelParents, -1);
        if (link > 0)
            m_pIndividual->m_nFirstFamilyLink = link;
    } else {
        CFamilyLink link;
        if (link.Load(m_pIndividual->m_nFirstFamilyLink)) {
            // The person's sealing is lent to the link just for Update; the link's own is put back
            // before the local object goes out of scope.
            CSealingToParents own;
            own = link.GetSealing();
            link.GetSealing() = m_pIndividual->GetSealingToParents();
            link.Update(0);
            link.GetSealing() = own;
        }
    }
    // The store works on a separate object, so the caller's individual stays as set above whatever
    // is done to this one.
    CIndividual scratch;
    scratch.Clear();
    scratch.CopyData(*m_pIndividual);
    scratch.SetRecordNumber(rin);
    const int stored = StorePersonRecord(m_person, scratch);
    if (!stored) {
        m_pIndividual->CopyData(shown);
        m_pIndividual->SetRecordNumber(shown.GetRecordNumber());
    }
    return stored;
}

// Keeps (1): the file refused the commit of this screen's held writes, so
// nothing of the screen is in the file; it says so and ends as Cancel.
void CEditIndividualDlg::EndRefused()
{
    ShowMessageId(IDS_ES_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    // After a refused commit m_bHeld is false and m_nReservedRin is 0, so Discard neither rolls
    // back a second time nor deletes a record by a dead number.
    Discard();
    EndDialog(IDCANCEL);
}

bool CEditIndividualDlg::KeepReservedRecord()
{
    // True also when there is nothing to commit: an existing person, a read-only file, a
    // transaction that never began, or one already committed. It can thus be called any number of
    // times.
    if (!m_bHeld)
        return true;
    // Cleared before the commit, whatever its result, so that neither Discard nor the destructor
    // rolls back a transaction that has ended.
    m_bHeld = false;
    if (K5_CommitTransaction() == 1)
        return true;
    m_bKeepRefused = true;
    m_nReservedRin = 0;   // rolled back with the rest
    return false;
}

// A modal sub-dialog disables its owner, the screen, before anything in it
// can write: the reserved record is made real first (2).
LRESULT CEditIndividualDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows sends WM_ENABLE with a zero wParam when the screen is disabled. Cancel's own
    // question does that too and is left out, since a commit there would take away the rollback
    // that Cancel relies on.
    if (message == WM_ENABLE && !wParam && !m_bAskingCancel)
        KeepReservedRecord();
    return CEditScreenDlg::WindowProc(message, wParam, lParam);
}

void CEditIndividualDlg::OnCancel()
{
    // The flag covers just the question; left set, it would stop later sub-dialogs from making the
    // reserved record real.
    m_bAskingCancel = true;
    const bool leave = ConfirmCancel();
    m_bAskingCancel = false;
    if (!leave)
        return;
    Discard();
    EndDialog(IDCANCEL);
}

void CEditIndividualDlg::Discard()
{
    m_bCancelled = 1;
    DiscardTypedEvents();   // (3) of the base
    // A new person ends in one of three ways: still held, the transaction is rolled back; already
    // real, the record is deleted; never reserved or refused at commit, there is nothing to undo.
    if (m_nMode == 1) {
        if (m_bHeld) {
            m_bHeld = false;
            K5_RollbackTransaction();   // the file as it was (2)
        } else if (m_nReservedRin > 0) {
            // The record's delete frees the note chain it names: the head
            // goes into the record first, so the chain is freed once (2).
            if (m_person.m_nNoteChain != 0)
                K5_UpdateRecord(m_nReservedRin, kKindIndividualNoteChain, (CDataBaseObject*)(intptr_t)m_person.m_nNoteChain, 0);
            K5_DeleteRecord(m_nReservedRin, kKindIndividual);
        }
        // Cleared together with the object it points at, so GetIndividual gives null after Cancel
        // and not a freed individual.
        m_pIndividual = nullptr;
        m_pCreated.reset();
        return;
    }
    const LONG rin = m_person.m_nRecordNumber;
    if (rin <= 0 || !m_pIndividual || m_bReadOnly)
        return;   // a read-only file: nothing was written, nothing to put back
    // The notes dialogs may have given the chain a new head, so the record must name it even after
    // Cancel. The number itself travels in the pointer argument; it is not an address.
    if (m_person.m_nNoteChain != 0)
        K5_UpdateRecord(rin, kKindIndividualNoteChain, (CDataBaseObject*)(intptr_t)m_person.m_nNoteChain, 0);
    m_person.AddNewPartsToRecord(&m_copy);
    // Citations are written by their own dialog and outlive Cancel. Only the reference word is
    // taken over from the copy into the caller's individual and stored; the other edits stay
    // behind in the copy.
    if (m_copy.GetReferenceWord() != m_pIndividual->GetReferenceWord()) {
        m_pIndividual->SetReferenceWord(m_copy.GetReferenceWord());
        CIndividual scratch;
        scratch.CopyData(*m_pIndividual);
        scratch.SetRecordNumber(rin);
        K5_UpdateRecord(rin, kKindIndividual, &scratch, 0);
    }
}
