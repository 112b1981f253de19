// edit/NoteTagsDlg.cpp
// See NoteTagsDlg.h.
#include "edit/NoteTagsDlg.h"

#include <commctrl.h>

#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/NotesEditorDlg.h"
#include "edit/TagNameDlg.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/DcTextWidth.h"

namespace {

// Shows the tag list in a list box and turns button, spin and mouse events into calls on it. Each
// command takes the current selection as an index into m_tags.m_items, which works because
// ShowItems rebuilds the box in the same order after a change. The commands that alter tags ask
// MayChangeTags before they touch the list. OnOK opens the notes editor on the selected item and,
// when notes were written or deleted, reads everything again and records the change in
// m_bNotesChanged for the code that opened the dialog.
const int kNameChars = 60;
const int kNamePixels = 220;
const int kDeleted = 3;

} // namespace

BEGIN_MESSAGE_MAP(CNoteTagsDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_NOTE_TAGS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_NOTE_TAGS_RENAME, OnRename)
    ON_BN_CLICKED(IDC_NOTE_TAGS_DELETE, OnDeleteTag)
    ON_BN_CLICKED(IDC_NOTE_TAGS_RESET, OnReset)
END_MESSAGE_MAP()

CNoteTagsDlg::CNoteTagsDlg(CWnd* pParent, CIndividual* individual, UINT commandId)
    : CKyvDialog(IDD_NOTE_TAGS, pParent), m_pIndividual(individual), m_nCommandId(commandId)
{
}

void CNoteTagsDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_NOTE_TAGS_LIST, m_list); }

BOOL CNoteTagsDlg::OnInitDialog()
{
    // The base call comes first because its data exchange attaches m_list, which the tab stop and
    // the filling below need.
    CKyvDialog::OnInitDialog();
    CenterWindow();
    const int stop = 6;
    m_list.SetTabStops(1, &stop);
    if (m_pIndividual) {
        scoped::WindowDc dc(m_hWnd);
        // The dialog's own font is selected so that the name is measured as the label will draw
        // it. The font is declared after the DC and so is released before it.
        scoped::Select font(dc.Get(), (HGDIOBJ)SendMessage(WM_GETFONT));
        CString label;
        label.Format(IDS_NOTE_TAGS_LABEL,
                     (const wchar_t*)m_pIndividual->FormatDisplayName(0, kNameChars, kNamePixels, CDcTextWidth(dc.Get()).Get()));
        SetDlgItemText(IDC_NOTE_TAGS_LABEL, label);
    }
    if (CWnd* spare = GetDlgItem(IDC_NOTE_TAGS_SPARE)) {
        spare->EnableWindow(FALSE);
        spare->ShowWindow(SW_HIDE);
    }
    FillList();
    return TRUE;
}

void CNoteTagsDlg::FillList()
{
    // An individual with a record number is looked up by that number. One without it is reached
    // through the head of its note chain, with chain flag 1, and with neither there are no notes
    // and no tags.
    const LONG rin = m_pIndividual ? m_pIndividual->GetRecordNumber() : 0;
    const LONG head = m_pIndividual ? m_pIndividual->GetNoteLink() : 0;
    const bool hasNotes = rin > 0 ? K5_GetNoteChainHead(rin, kKindIndividual) != 0 : head != 0;
    std::vector<std::wstring> noteTags;
    K5NoteNode* first = rin > 0 ? K5_GetNoteTags(rin, 0, kKindIndividual)
                                : head != 0 ? K5_GetNoteTags(head, 1, kKindIndividual) : nullptr;
    for (K5NoteNode* node = first; node; node = node->next)
        if (node->text)
            noteTags.push_back(node->text);
    // The texts were copied into noteTags above, so the nodes can go before the tag list is
    // filled.
    K5_FreeNoteNodes(first);
    m_tags.Fill(hasNotes, noteTags);
    ShowItems(0);
}

// Keeps (1).
void CNoteTagsDlg::ShowItems(int selection)
{
    m_list.RemoveAllStrings();
    for (size_t i = 0; i < m_tags.m_items.size(); ++i) {
        const int at = m_list.AddString(m_tags.ItemText(i).c_str());
        if (at >= 0)
            m_list.SetItemData(at, m_tags.m_items[i].notesOnly ? 1 : 0);
    }
    if (selection >= 0 && selection < m_list.GetCount())
        m_list.SetCurSel(selection);
    // Setting the selection from code sends no LBN_SELCHANGE, so the buttons have to be brought up
    // to date here.
    EnableTagButtons();
}

// Keeps (3).
void CNoteTagsDlg::EnableTagButtons(bool allowed)
{
    // Without a selection GetCurSel gives -1, which CanEdit refuses, so the buttons go off.
    const bool editable = allowed && m_tags.CanEdit(m_list.GetCurSel());
    for (UINT id : {(UINT)IDC_NOTE_TAGS_DELETE, (UINT)IDC_NOTE_TAGS_RENAME, (UINT)IDC_NOTE_TAGS_MOVE_LABEL,
                    (UINT)IDC_NOTE_TAGS_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(editable);
}

// Keeps (2).
bool CNoteTagsDlg::MayChangeTags()
{
    // The read-only test comes first, so no password is asked for a file that cannot be changed
    // anyway.
    if (GetFamilyFileReadOnlyFlag() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return CheckEditPassword() != 0;
}

void CNoteTagsDlg::OnAdd()
{
    if (!MayChangeTags())
        return;
    CTagNameDlg dlg(this);
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty())
        return;
    // Add returns -1 only when a stored tag has the name. A notes-only tag of that name is turned
    // into a stored one without a message.
    const int at = m_tags.Add((const wchar_t*)dlg.m_strName, m_list.GetCurSel());
    if (at < 0) {
        ShowMessageId(IDS_NOTES_TAG_EXISTS, MB_OK | MB_ICONINFORMATION);
        return;
    }
    ShowItems(at);
    NextDlgCtrl();
}

void CNoteTagsDlg::OnRename()
{
    const int index = m_list.GetCurSel();
    if (!m_tags.CanEdit(index) || !MayChangeTags())
        return;
    CTagNameDlg dlg(this);
    dlg.m_bEdit = 1;
    dlg.m_strName = m_tags.m_items[(size_t)index].tag.c_str();
    if (dlg.DoModal() != IDOK || dlg.m_strName == m_tags.m_items[(size_t)index].tag.c_str())
        return;
    // An emptied name means deletion. OnDeleteTag reads the selection again, which is still this
    // item, and asks its own question before it removes anything.
    if (dlg.m_strName.IsEmpty()) {
        OnDeleteTag();
        return;
    }
    const int at = m_tags.Rename(index, (const wchar_t*)dlg.m_strName);
    // When the tag merged into another stored one, the selection stays at the old position, or on
    // the last item if the list has become shorter.
    ShowItems(at >= 0 ? at : std::min(index, (int)m_tags.m_items.size() - 1));
}

void CNoteTagsDlg::OnDeleteTag()
{
    const int index = m_list.GetCurSel();
    if (!m_tags.CanEdit(index) || !MayChangeTags())
        return;
    CString text;
    text.Format(L"%s\r\n\r\n%s", m_tags.m_items[(size_t)index].tag.c_str(),
                LoadStringText(IDS_NOTES_DELETE_TAG_NOTE).c_str());
    if (ShowMessage(text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // ShowItems enables the buttons for its selection, so the call that switches them off has to
    // come after it.
    ShowItems(m_tags.Delete(index));
    EnableTagButtons(false);   // they wait for a new choice, whatever now sits at the index
}

void CNoteTagsDlg::OnReset()
{
    if (!MayChangeTags())
        return;
    if (ShowMessageId(IDS_NOTES_RESET_TAGS, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The profile values must be empty before FillList runs, because only an empty profile makes
    // Fill take the start-up names and store them.
    m_tags.ClearStored();
    FillList();
}

void CNoteTagsDlg::MoveSelected(int delta)
{
    const int index = m_list.GetCurSel();
    if (!m_tags.CanEdit(index) || !MayChangeTags())
        return;
    // Move gives back the same index when the tag has no room in that direction, and the list box
    // is then left as it is.
    const int to = m_tags.Move(index, delta);
    if (to != index)
        ShowItems(to);
}

// The base OnOK is not called, so the dialog stays open after the editor closes.
void CNoteTagsDlg::OnOK()
{
    const int index = m_list.GetCurSel();
    if (index < 0) {
        ShowMessageBoxIds(m_hWnd, IDS_NOTE_TAGS_CHOOSE, IDS_NOTE_TAGS_CHOOSE_CAPTION, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CNotesDlg editor(this, m_pIndividual, 'I', 0);
    editor.m_pCaller = m_pCaller;
    editor.m_nCallerKind = m_nCallerKind;
    editor.m_nRelationToView = m_nRelationToView;
    editor.m_nViewFamily = m_nViewFamily;
    editor.m_nViewPerson = m_nViewPerson;
    // For item 0 the editor's tag stays unset, which opens the whole notes.
    if (index > 0)
        editor.m_strTag = m_tags.m_items[(size_t)index].tag.c_str();
    const INT_PTR result = editor.DoModal();
    if (result == IDOK || result == kDeleted) {
        FillList();
        // FillList selects item 0, so the former position is restored, limited to the new length:
        // if the last of eight items is gone, index 7 becomes 6. The buttons then need a second
        // update for this selection.
        m_list.SetCurSel(std::min(index, m_list.GetCount() - 1));
        EnableTagButtons();
        m_bNotesChanged = 1;
    }
}

LRESULT CNoteTagsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_NOTE_TAGS_LIST) {
        if (HIWORD(wParam) == LBN_SELCHANGE)
            EnableTagButtons();
        else if (HIWORD(wParam) == LBN_DBLCLK)
            OnOK();
    } else if (message == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == IDC_NOTE_TAGS_SPIN && hdr->code == UDN_DELTAPOS) {
            MoveSelected(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
            // A nonzero answer to UDN_DELTAPOS stops the control from changing its position, so
            // each click arrives as a fresh step.
            return 1;   // the spin keeps no value of its own
        }
    }
    return CKyvDialog::WindowProc(message, wParam, lParam);
}
