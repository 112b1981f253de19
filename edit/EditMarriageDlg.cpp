// edit/EditMarriageDlg.cpp
// See EditMarriageDlg.h.
#include "edit/EditMarriageDlg.h"

#include <ctime>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/CitationOverviewDlg.h"
#include "edit/EditServices.h"
#include "edit/FileWrites.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "edit/NotesEditorDlg.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/DcTextWidth.h"

namespace {

const ToolbarBitmap kMarriageNotesButton = {IDC_ES_NOTES, IDB_EDIT_NOTES_NONE, IDB_EDIT_NOTES_SOME};
const ToolbarBitmap kMarriageOverviewButton = {IDC_ES_CITATION_OVERVIEW, IDB_EDIT_CITATIONS_NONE,
                                               IDB_EDIT_CITATIONS_SOME};

const int kLabelChars = 100;
const int kSecondColumnWidth = 250;

} // namespace

BEGIN_MESSAGE_MAP(CEditMarriageDlg, CEditScreenDlg)
    ON_BN_CLICKED(IDC_ES_NOTES, OnNotes)
    ON_BN_CLICKED(IDC_ES_CITATION_OVERVIEW, OnCitationOverview)
    ON_BN_CLICKED(IDC_ES_MARRIAGE_CITATIONS, OnCitations)
    ON_BN_CLICKED(IDC_ES_DELETE_MARRIAGE, OnDeleteMarriage)
END_MESSAGE_MAP()

CEditMarriageDlg::CEditMarriageDlg(CWnd* pParent, CMarriage* marriage)
    : CEditScreenDlg(IDD_EDIT_MARRIAGE, pParent, 1, L"Marriage"), m_pMarriage(marriage)
{
    m_nMenuId = IDR_EDIT_MARRIAGE_MENU;
    m_person.ApplyTemplate(GetTemplateFolder().c_str(), GetActiveTemplateName(1));
    // Without a marriage the copy stays empty, the buttons that need one do nothing, and Save
    // returns 0.
    if (marriage) {
        m_copy.CopyData(*marriage);
        m_copy.SetRecordNumber(marriage->GetRecordNumber());
    }
}

CEditMarriageDlg::~CEditMarriageDlg() = default;

CString CEditMarriageDlg::ScreenTitleText() const
{
    const CString unknown = LoadStringText(IDS_UNKNOWN).c_str();
    CString title;
    // The names come from UpdateSpouseLabel and are empty until it has loaded a spouse. Each side
    // is replaced on its own: with only the wife loaded, the title has the word for unknown and
    // then her name.
    title.Format(IDS_FAM_MARRIAGE_NOTES, (const wchar_t*)(m_husbandText.IsEmpty() ? unknown : m_husbandText),
                 (const wchar_t*)(m_wifeText.IsEmpty() ? unknown : m_wifeText));
    return title;
}

CString CEditMarriageDlg::AddEventCaption() const
{
    const CString unknown = LoadStringText(IDS_UNKNOWN).c_str();
    CString caption;
    // FormatMessage takes numbered inserts (%1, %2), unlike Format in ScreenTitleText, so a
    // translation may put the wife before the husband. The two resource strings are not
    // interchangeable.
    caption.FormatMessage(LoadStringText(IDS_ET_MARRIAGE_TITLE).c_str(),
                          (const wchar_t*)(m_husbandText.IsEmpty() ? unknown : m_husbandText),
                          (const wchar_t*)(m_wifeText.IsEmpty() ? unknown : m_wifeText));
    return caption;
}

BOOL CEditMarriageDlg::OnInitDialog()
{
    CEditScreenDlg::OnInitDialog();
    InitShared(kSecondColumnWidth);
    auto anchor = [this](UINT id, int32_t edges, int32_t axes) {
        if (CWnd* w = GetDlgItem(id))
            AddAnchor(w, edges, axes);
    };
    anchor(IDC_ES_HUSBAND, kAnchorStretchRight, kAnchorAxisHorizontal);
    anchor(IDC_ES_WIFE, kAnchorStretchRight, kAnchorAxisHorizontal);
    anchor(IDC_ES_MRIN, kAnchorMoveDown, kAnchorAxisVertical);
    for (UINT id : {(UINT)IDC_ES_DIVORCED, (UINT)IDC_ES_MARRIAGE_CITATIONS, (UINT)IDC_ES_DELETE_MARRIAGE})
        anchor(id, kAnchorMoveRight, kAnchorAxisHorizontal);
    RestorePlacement();
    AddTip(IDC_ES_NOTES, IDS_ES_TIP_NOTES);
    AddTip(IDC_ES_CITATION_OVERVIEW, IDS_ES_TIP_OVERVIEW);
    AddTip(IDC_ES_MARRIAGE_CITATIONS, IDS_ES_TIP_MARRIAGE_CIT);
    m_tooltip.Activate(TRUE);
    SetAcceleratorWindow(true);
    CString mrin;
    mrin.Format(IDS_ES_MRIN, (int)m_copy.GetRecordNumber());
    SetDlgItemText(IDC_ES_MRIN, mrin);
    // The font must be set before UpdateScreen runs, because UpdateSpouseLabel asks the label for
    // its font to measure the name.
    CreateBoldFont(m_labelFont, 3);
    for (UINT id : {IDC_ES_HUSBAND, IDC_ES_WIFE})
        GetDlgItem(id)->SendMessage(WM_SETFONT, (WPARAM)m_labelFont.GetSafeHandle(), TRUE);
    // Only status 'D' ticks the box; Save reads the box back into the status.
    m_bDivorced = m_copy.m_cStatus == 'D' ? 1 : 0;
    ::CheckDlgButton(m_hWnd, IDC_ES_DIVORCED, m_bDivorced ? BST_CHECKED : BST_UNCHECKED);
    GetActiveTemplate(1, m_template);
    FillTemplateChooser(false);
    UpdateScreen();
    m_list.SetFocus();
    return FALSE;
}

void CEditMarriageDlg::ApplyTemplate(CTemplate* chosen)
{
    // As in the individual screen, the screen's own template may be passed in and is then not
    // copied onto itself.
    if (chosen != &m_template) {
        m_template.Copy(*chosen);
        m_template.SetTitle(chosen->GetTitle());
    }
    // Taken before the rows and the tree are replaced, so events made by typing are still known to
    // Save and to DiscardTypedEvents afterwards.
    RememberTypedEvents();
    m_list.DeleteAllItems();
    m_person.ApplyTemplate(GetTemplateFolder().c_str(), m_template.GetTitle());
    m_person.LoadPerson(&m_copy, 1, 1, 0);
    FillList();
}

void CEditMarriageDlg::UpdateSpouseLabel(bool husband)
{
    const LONG rin = husband ? m_copy.m_nHusband : m_copy.m_nWife;
    CWnd* label = GetDlgItem(husband ? IDC_ES_HUSBAND : IDC_ES_WIFE);
    // The stored text doubles as the mark that this spouse is done: while it is empty the name is
    // looked up, after that each UpdateScreen returns early without loading the record.
    CString& shown = husband ? m_husbandText : m_wifeText;
    if (rin <= 0 || !label || !shown.IsEmpty())
        return;   // a missing spouse leaves the label as it is
    CIndividual spouse;
    // A failed load leaves the text empty, so the next update tries again.
    if (!spouse.Load(rin))
        return;
    RECT client;
    label->GetClientRect(&client);
    HDC dc = ::GetDC(label->m_hWnd);
    // A fresh device context has the system font selected; without the label's own font the widths
    // would be measured wrongly. The old font goes back before the context is released.
    HGDIOBJ old = ::SelectObject(dc, (HFONT)label->SendMessage(WM_GETFONT));
    // Two limits apply, kLabelChars characters and the label's width in pixels. A client rectangle
    // starts at 0, so its right edge is that width.
    const CString text = spouse.FormatDisplayName(0, kLabelChars, client.right, CDcTextWidth(dc).Get());
    ::SelectObject(dc, old);
    ::ReleaseDC(label->m_hWnd, dc);
    shown = text;
    label->SetWindowText(text);
}

void CEditMarriageDlg::UpdateScreen()
{
    if (!m_hWnd || !m_list.m_hWnd)
        return;
    UpdateSpouseLabel(true);
    UpdateSpouseLabel(false);
    // Notes and citations are judged by the caller's marriage, not by the copy. OnNotes therefore
    // stores the new link there before it calls UpdateScreen.
    const LONG notes = m_pMarriage ? m_pMarriage->GetNoteLink() : 0;
    ShowToolbarBitmap(0, kMarriageNotesButton, notes != 0);
    ShowToolbarBitmap(1, kMarriageOverviewButton, m_person.AnyChildHasCitations() != FALSE);
    MarkCaption(GetDlgItem(IDC_ES_MARRIAGE_CITATIONS), m_pMarriage && m_pMarriage->GetReferenceWord() != 0);
}

// ---- Buttons ---------------------------------------------------------------------------------

void CEditMarriageDlg::OnNotes()
{
    SetAcceleratorWindow(false);
    CNotesDlg editor(this, &m_copy, 'M', m_person.AnyChildHasCitations() ? 1 : 0);
    editor.m_strTitle = ScreenTitleText();
    editor.m_nCallerKind = 0;
    const LONG before = m_copy.GetNoteLink();
    const INT_PTR result = editor.DoModal();
    // Deleted notes count as well: the marriage must not name a freed chain.
    if (result == IDOK || m_copy.GetNoteLink() != before) {
        // The changed flag makes Save set a new time stamp.
        m_person.m_bChanged = 1;
        m_person.m_nNoteChain = m_copy.GetNoteLink();
        if (m_pMarriage)
            m_pMarriage->SetNoteLink(m_copy.GetNoteLink());
    }
    UpdateScreen();
    SetAcceleratorWindow(true);
    m_list.SetFocus();
}

void CEditMarriageDlg::OnCitationOverview()
{
    SetAcceleratorWindow(false);
    RunCitationOverview(this, m_person.m_nRecordNumber, 'M', ScreenTitleText());
    m_list.SetFocus();
}

void CEditMarriageDlg::OnCitations()
{
    if (!m_pMarriage)
        return;
    // The returned word is stored at once, before OK: in the marriage, where the next call and
    // UpdateScreen read it, and in the field tree.
    const LONG word = m_person.EditCitations(m_pMarriage->GetReferenceWord(), m_pMarriage->GetRecordNumber(), 'M',
                                             0, L"");
    SetAcceleratorWindow(true);
    m_pMarriage->SetReferenceWord(word);
    m_person.m_nCitationWord = word;
    if (word > 0)
        m_person.m_bChanged = 1;
    m_list.SetFocus();
}

void CEditMarriageDlg::OnDeleteMarriage()
{
    // Tested from left to right: without a marriage no password is asked for, and without the
    // password the file is not tested.
    if (!m_pMarriage || !CheckEditPassword() || !FamilyFileTakesWrites())
        return;
    // The second button, Cancel, is the default, so a stray Enter deletes nothing.
    if (ShowMessageId(IDS_ES_DELETE_MARRIAGE, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    const LONG mrin = m_pMarriage->GetRecordNumber();
    EndEditing(false);
    DiscardTypedEvents();
    // The marriage is detached while its record still exists; the delete follows.
    K5_DetachRecord(mrin, kKindMarriage);
    if (!WriteDone(K5_DeleteRecord(mrin, kKindMarriage)))
        return;
    // The record is gone, so the screen lets go of the caller's object, and m_bDeleted tells the
    // caller why the dialog ended.
    m_pMarriage = nullptr;
    m_bDeleted = 1;
    // The base class is called directly, since this class's OnCancel would ask whether to drop the
    // changes. DoModal returns IDCANCEL as for a plain Cancel; only m_bDeleted tells the two
    // apart.
    CDialog::OnCancel();
}

// ---- OK and Cancel ---------------------------------------------------------------------------

void CEditMarriageDlg::OnOK()
{
    if (!EndEditing(true))
        return;
    if (!CheckEditPassword())   // (1)
        return;
    if (!FamilyFileTakesWrites())
        return;
    // Reached only once the open field is finished, the password given and the file found to take
    // writes. A result of 0 keeps the screen open with the edits in it.
    if (!Save()) {
        ShowMessageId(IDS_ES_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);   // (1)
        return;
    }
    m_typedEvents.clear();
    EndDialog(IDOK);
}

int CEditMarriageDlg::Save()
{
    if (!m_pMarriage)
        return 0;
    // The box has two states, so after this the status is either 'D' or 'M'.
    m_bDivorced = ::IsDlgButtonChecked(m_hWnd, IDC_ES_DIVORCED) == BST_CHECKED ? 1 : 0;
    m_copy.m_cStatus = m_bDivorced ? 'D' : 'M';   // (2)
    RememberTypedEvents();
    m_person.AddNewPartsToRecord(&m_copy);
    if (m_person.m_bChanged)
        m_copy.SetTimeStamp((uint32_t)time(nullptr));
    // The number is read before CopyData and set again after it, so the marriage keeps its own
    // number whatever the copy carries.
    const LONG mrin = m_pMarriage->GetRecordNumber();
    m_pMarriage->CopyData(m_copy);
    m_pMarriage->SetRecordNumber(mrin);
    // The store gets its own object, filled from the marriage just updated, so its work does not
    // touch the caller's.
    CMarriage scratch;
    scratch.ResetFields();
    scratch.CopyData(*m_pMarriage);
    scratch.SetRecordNumber(mrin);
    return StorePersonRecord(m_person, scratch);
}

void CEditMarriageDlg::OnCancel()
{
    if (!ConfirmCancel())
        return;
    m_bCancelled = 1;
    // Deletes the custom events made by typing. The field edits are dropped with the copy, while
    // the note link and reference word that the sub-dialogs put into the caller's marriage stay,
    // as those dialogs do their own writing.
    DiscardTypedEvents();
    EndDialog(IDCANCEL);
}
