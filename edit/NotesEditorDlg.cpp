// edit/NotesEditorDlg.cpp
// See NotesEditorDlg.h.
#include "edit/NotesEditorDlg.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "edit/CitationOverviewDlg.h"
#include "edit/EditScreenDlg.h"
#include "edit/NoteSections.h"
#include "edit/NotesEditorRules.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/SelectionDialogs.h"
#include "ui/TextViewerDlg.h"

namespace {

// Runs the notes editor window. OnInitDialog loads the stored text into the field and marks it
// unmodified; OnOK and OnDelete send changes through the rules functions, and SetHead puts the
// chain head they return back into the record object. The record number decides how notes are
// reached: above 0 by record, otherwise through the chain head held by the object. The field's
// context menu is built and run by the dialog, with insert sources looked up anew at each opening.
// OnDestroy hands the chain head to the main frame, where the next editor's FindRelatives asks for
// it.
const int kTitleChars = 60;
// Must stay different from IDOK (1) and IDCANCEL (2), so that whoever opened the dialog can tell a
// deletion from a save or a cancel.
const int kEndedDeleted = 3;

// The undo, cut, copy, paste and select-all commands of the field.
const UINT kCmdUndo = 57643, kCmdCut = 57635, kCmdCopy = 57634, kCmdPaste = 57637, kCmdSelectAll = 57642;

// Either text format is enough to enable Paste; a clipboard holding only a picture leaves it grey.
bool ClipboardHasText()
{
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

} // namespace

// ---- The field ----------------------------------------------------------------------------

LRESULT CNotesField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without an owner the message falls through to the base class, so the field still works
    // before the dialog has set m_pOwner.
    if (message == WM_CONTEXTMENU && m_pOwner) {
        // The casts to short keep the sign: on a monitor left of the primary one a word of 0xFFF6
        // must become -10, not 65526.
        CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
        if (lParam == -1) {   // from the keyboard: at the field's corner
            point = CPoint(0, 0);
            ClientToScreen(&point);
        }
        HMENU menu = m_pOwner->BuildContextMenu();
        if (!menu)
            return 0;
        // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, so the
        // menu can be destroyed before the command runs. The result is 0 when the menu is
        // dismissed without a choice.
        const UINT id = (UINT)::TrackPopupMenu(menu, TPM_LEFTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, m_hWnd, nullptr);
        ::DestroyMenu(menu);
        if (id)
            m_pOwner->RunMenuCommand(id);
        // Returning here keeps the base class from handling the same click a second time.
        return 0;
    }
    return CRichEditField::WindowProc(message, wParam, lParam);
}

// ---- The editor ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNotesDlg, CResizableDialog)
    ON_BN_CLICKED(IDC_NOTES_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_NOTES_CITATIONS, OnCitationOverview)
    ON_COMMAND(ID_NOTES_CHAR_PICKER, OnCharPicker)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNotesDlg::CNotesDlg(CWnd* pParent, CDataBaseObject* person, char kind, int citationsFlag)
    : CResizableDialog(IDD_NOTES, pParent), m_pPerson(person), m_cKind(kind), m_bCitations(citationsFlag)
{
    // The rich-edit window class has to be registered before the dialog template is instantiated,
    // or creating the dialog would fail on that control.
    LoadRichEditLibrary();
    m_field.m_pOwner = this;
}

// 0 means that there is no record object or that it has no number in the file yet; callers then
// work through Head() instead.
LONG CNotesDlg::RecordNumber() const { return m_pPerson ? m_pPerson->GetRecordNumber() : 0; }
LONG CNotesDlg::Head() const { return m_pPerson ? m_pPerson->GetNoteLink() : 0; }
void CNotesDlg::SetHead(LONG head)
{
    if (m_pPerson)
        m_pPerson->SetNoteLink(head);
}

BOOL CNotesDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    CenterWindow();
    m_field.SubclassDlgItem(IDC_NOTES_TEXT, this);
    m_field.InitControl(1);
    {
        scoped::WindowDc dc(m_hWnd);
        // The control uses the font without owning it, so m_notesFont is a member and lives as
        // long as the window does. If no font can be made, the dialog's font stays.
        if (CTextViewerDlg::CreateFontFromSetting(m_notesFont, dc.Get(), DEFAULT_CHARSET))
            m_field.SetFont(&m_notesFont);
    }

    // Whose notes, and whether the citation button is marked.
    const LONG number = RecordNumber();
    if (IsIndividual()) {
        CIndividual* person = static_cast<CIndividual*>(m_pPerson);
        if (number > 0) {
            m_bCitationMark = m_bCitations || (person && person->m_nHasCitations);
            // A title already set by the caller wins; the name is built only for a record with a
            // number.
            if (m_strTitle.IsEmpty() && person)
                m_strTitle = person->FormatDisplayName(0, kTitleChars, 0, nullptr);
        }
    } else if (m_pPerson) {
        const CFamilyFile* engine = K5_GetEngine();
        // With no engine the kind passed is kFileError, which makes MarriageCitationMark decide
        // from the marriage's own flags and skip the events.
        m_bCitationMark = MarriageCitationMark(*static_cast<CMarriage*>(m_pPerson), engine ? engine->GetFileKind() : kFileError,
                                               GetOptions().m_nShowORV != 0);
    }
    CString label;
    AfxFormatString2(label, IDS_NOTES_LABEL, m_strTag, m_strTitle);
    SetDlgItemText(IDC_NOTES_LABEL, label);
    if (CWnd* button = GetDlgItem(IDC_NOTES_CITATIONS)) {
        MarkCaption(button, m_bCitationMark != 0);
        // The button is hidden only when both sources say no: neither the caller's flag nor the
        // mark worked out above reports citations.
        if (!m_bCitations && !m_bCitationMark)
            button->ShowWindow(SW_HIDE);
    }
    // Bit 0 of the flag means read-only. Hiding the buttons is for the user's benefit; OnOK and
    // OnDelete still test the flag before they write.
    if (GetFamilyFileReadOnlyFlag() & 1) {
        for (UINT id : {(UINT)IDOK, (UINT)IDC_NOTES_DELETE})
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
    }

    // The text.
    std::wstring text;
    if (IsIndividual() && !m_strTag.IsEmpty()) {
        // The section text is a malloc block, hence std::free as the deleter. The third argument
        // tells whether the first is a record number (0) or a chain head (1).
        std::unique_ptr<wchar_t, void (*)(void*)> section(
            number > 0 ? GetNoteSectionByTag(number, m_strTag, 0, kKindIndividual)
                       : GetNoteSectionByTag(Head(), m_strTag, 1, kKindIndividual),
            std::free);
        // A section that exists but is empty counts as not found, so cancelling then ends with
        // IDCANCEL.
        if (section && section.get()[0]) {
            text = section.get();
            m_bSectionFound = 1;
        }
    } else if (IsIndividual()) {
        text = NotesToInsert(number > 0 ? number : Head(), number > 0 ? 0 : 1, std::wstring());
    } else if (Head() != 0) {
        // A marriage is read only through its chain head: NotesToInsert takes a plain number as an
        // individual's, so passing the marriage number would fetch some person's notes.
        text = NotesToInsert(Head(), 1, std::wstring());
    }
    m_field.LimitText(-1);
    m_field.SetText(text.c_str());
    // OnOK and OnCancel rely on this flag to see whether the user typed something, so the loaded
    // text must not count as a change.
    m_field.SetModify(FALSE);

    // Resizing: the field stretches, the buttons keep to the bottom edge.
    AddAnchor(&m_field, kAnchorStretchRight | kAnchorStretchDown, kAnchorAxisHorizontal | kAnchorAxisVertical);
    int buttonsRight = 0;
    for (UINT id : {(UINT)IDOK, (UINT)IDC_NOTES_DELETE, (UINT)IDCANCEL, (UINT)ID_HELP, (UINT)IDC_NOTES_CITATIONS}) {
        if (CWnd* w = GetDlgItem(id)) {
            AddAnchor(w, kAnchorMoveDown, kAnchorAxisVertical);
            CRect r;
            w->GetWindowRect(&r);
            ScreenToClient(&r);
            // Right edges are compared in client coordinates; the largest one sets the minimum
            // width below, so that no button can be cut off.
            buttonsRight = std::max(buttonsRight, (int)r.right);
        }
    }
    CRect window, fieldRect, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    m_field.GetWindowRect(&fieldRect);
    ScreenToClient(&fieldRect);
    const int frame = window.Width() - client.Width();
    m_nMinWidth = buttonsRight + 20 + frame;
    // Keeps 60 pixels of field height. With the field from 40 to 250 in a client area of 300 and
    // 39 pixels of frame, the minimum is 40 + 50 + 60 + 39 = 189.
    m_nMinHeight = fieldRect.top + (client.bottom - fieldRect.bottom) + 60 + (window.Height() - client.Height());
    m_field.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control in tab order.
    return FALSE;
}

// ---- Menu ----------------------------------------------------------------------------------

void CNotesDlg::FindRelatives()
{
    // Runs each time the menu opens, so the numbers that enable the items are the same ones
    // RunMenuCommand uses afterwards. Every source is reset or recomputed, and 0 greys its item.
    m_nInsertLast = 0;
    if (HWND main = GetMainWindowHandle())
        m_nInsertLast = (LONG)::SendMessageW(main, kMsgGetDittoRecord, kDittoLastNote, 0);
    NoteRelatives relatives;
    if (IsIndividual()) {
        const CIndividual* person = static_cast<const CIndividual*>(m_pPerson);
        // A relative being added from a view has no relations of its own to look up yet, so the
        // file is not asked; for relations other than 851 all three relatives stay 0.
        if (m_nCallerKind == 1 && m_nRelationToView != 0) {
            // A relative added from a view: only a child has its family
            // there, the view's current family, which the new child is
            // given as its parents' marriage.
            if (m_nRelationToView == 851)
                relatives = FamilyNoteRelatives(m_nViewFamily ? m_nViewFamily : person ? person->m_nParentsMarriage : 0);
        } else if (person) {
            relatives = FindNoteRelatives(RecordNumber(), person->m_nParentsMarriage, person->m_nChosenParents);
        }
    }
    m_nInsertFather = relatives.father;
    m_nInsertMother = relatives.mother;
    m_nInsertSibling = relatives.previousSibling;
    m_nInsertViewPerson = HasNotes(m_nViewPerson) ? m_nViewPerson : 0;
}

HMENU CNotesDlg::BuildContextMenu()
{
    // Has to come first, since the insert items below are enabled from the numbers it sets.
    FindRelatives();
    long start = 0, end = 0;
    m_field.GetSel(start, end);
    const bool selection = start != end;
    const bool empty = m_field.GetTextLength() == 0;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    auto add = [menu](UINT textId, UINT id, bool enabled) {
        ::AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, LoadStringText(textId).c_str());
    };
    add(IDS_EDIT_UNDO, kCmdUndo, m_field.CanUndo() != FALSE);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(IDS_EDIT_CUT, kCmdCut, selection);
    add(IDS_EDIT_COPY, kCmdCopy, selection);
    add(IDS_EDIT_PASTE, kCmdPaste, ClipboardHasText());
    add(ID_NOTES_CLEAR, ID_NOTES_CLEAR, selection);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(IDS_EDIT_SELECT_ALL, kCmdSelectAll, true);
    add(ID_NOTES_FIND, ID_NOTES_FIND, !empty);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(ID_NOTES_INSERT_LAST, ID_NOTES_INSERT_LAST, m_nInsertLast != 0);
    add(ID_NOTES_INSERT_FATHER, ID_NOTES_INSERT_FATHER, m_nInsertFather != 0);
    add(ID_NOTES_INSERT_MOTHER, ID_NOTES_INSERT_MOTHER, m_nInsertMother != 0);
    add(ID_NOTES_INSERT_SIBLING, ID_NOTES_INSERT_SIBLING, m_nInsertSibling != 0);
    // Unlike the other insert items, which are greyed, this one is left out altogether when there
    // is no view person with notes.
    if (m_nInsertViewPerson != 0)
        add(ID_NOTES_INSERT_VIEW_PERSON, ID_NOTES_INSERT_VIEW_PERSON, true);
    return menu;
}

// With a tag set, only the same section of the source's notes is inserted, so a section editor
// never receives the source's other sections. The text replaces the selection or goes in at the
// caret.
void CNotesDlg::Insert(LONG number, int chainFlag)
{
    const std::wstring text = NotesToInsert(number, chainFlag, (const wchar_t*)m_strTag);
    m_field.ReplaceSel(text.c_str(), FALSE);
}

void CNotesDlg::RunMenuCommand(UINT id)
{
    switch (id) {
    case kCmdUndo: m_field.Undo(); break;
    case kCmdCut: m_field.Cut(); break;
    case kCmdCopy: m_field.Copy(); break;
    case kCmdPaste: m_field.Paste(); break;
    case ID_NOTES_CLEAR: m_field.Clear(); break;
    case kCmdSelectAll: m_field.SetSel(0, -1); break;
    case ID_NOTES_FIND: {
        CFindTextDlg dlg(&m_field, this);
        dlg.DoModal();
        break;
    }
    // The remembered last note is a chain head, hence flag 1; the other sources are individuals'
    // record numbers and take 0. Mixing them up would read a different note.
    case ID_NOTES_INSERT_LAST: Insert(m_nInsertLast, 1); break;
    case ID_NOTES_INSERT_FATHER: Insert(m_nInsertFather, 0); break;
    case ID_NOTES_INSERT_MOTHER: Insert(m_nInsertMother, 0); break;
    case ID_NOTES_INSERT_SIBLING: Insert(m_nInsertSibling, 0); break;
    case ID_NOTES_INSERT_VIEW_PERSON: Insert(m_nInsertViewPerson, 0); break;
    default: break;
    }
}

void CNotesDlg::OnCharPicker()
{
    long start = 0, end = 0;
    m_field.GetSel(start, end);
    CRect client, fieldRect;
    GetClientRect(&client);
    m_field.GetWindowRect(&fieldRect);
    ScreenToClient(&fieldRect);
    int letterHeight = 0;
    {
        scoped::WindowDc dc(m_field.m_hWnd);
        SIZE size = {0, 0};
        // A fresh DC holds the system font, so the field's own font is selected before measuring;
        // otherwise the line height would not match the text.
        scoped::Select font(dc.Get(), (HGDIOBJ)m_field.SendMessage(WM_GETFONT));
        ::GetTextExtentPoint32W(dc.Get(), L"A", 1, &size);
        letterHeight = size.cy;
    }
    // Places the picker just under the caret's line, but no lower than half the client height.
    // With the field at 50, the caret at 30 and letters 16 high, y is 96; a caret at 300 in a 400
    // pixel client gives 366, cut to 200.
    const int y = std::min((int)fieldRect.top + (int)m_field.PosFromChar((int)start).y + letterHeight, (int)client.Height() / 2);
    m_field.ShowCharPicker(this, fieldRect.left, y);
    // From here on WindowProc no longer restores the saved selection when the field regains focus,
    // as that would move the caret away from where the picker left it.
    m_bNoRestore = 1;
}

// ---- Writing --------------------------------------------------------------------------------

bool CNotesDlg::MayWrite()
{
    if (!CheckEditPassword())
        return false;
    if (GetFamilyFileReadOnlyFlag() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// Called after SetHead in both writing paths, so only a change that has been passed to the file is
// logged.
void CNotesDlg::LogChange()
{
    if (K5_GetChangeLogEnabled())
        K5_LogChange('N', 'M', RecordNumber(), 0, nullptr);
}

void CNotesDlg::OnDelete()
{
    // With nothing in the field there is no question to ask, and the dialog stays open.
    if (m_field.GetTextLength() == 0)
        return;
    if (GetFamilyFileReadOnlyFlag() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!CheckEditPassword())
        return;
    const LONG number = RecordNumber();
    UINT question = IDS_NOTES_DELETE_MARRIAGE;
    if (IsIndividual())
        question = m_strTag.IsEmpty() ? IDS_NOTES_DELETE_ALL : IDS_NOTES_DELETE_SECTION;
    // The question comes after the read-only and password checks, so the user never confirms a
    // deletion that would then be refused.
    if (ShowMessageId(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_field.SetText(L"");
    // Deleting one section can leave the rest of the notes in place, so the returned head need not
    // be 0 and must go back into the object.
    SetHead(DeleteRecordNotes(number, IsIndividual() ? kKindIndividual : kKindMarriage, (const wchar_t*)m_strTag));
    LogChange();
    EndDialog(kEndedDeleted);
}

void CNotesDlg::OnOK()
{
    // Unmodified text skips the password and the write but still ends with IDOK.
    if (m_field.GetModify()) {
        if (!MayWrite())
            return;   // (1)
        CString typed;
        m_field.GetText(typed);
        // The line breaks are made CR LF before either write function sees the text, since both
        // expect them in that form.
        const std::wstring text = ToCrLf((const wchar_t*)typed);
        if (IsIndividual())
            SetHead(WriteIndividualNotes(RecordNumber(), Head(), (const wchar_t*)m_strTag, text));
        else
            SetHead(WriteMarriageNotes(RecordNumber(), Head(), text));
        LogChange();
    }
    m_bSaved = 1;
    // Posted, not sent, so the flush waits for the message loop and does not run inside this
    // handler. It is requested even when nothing was written here.
    if (HWND main = GetMainWindowHandle())
        ::PostMessageW(main, kMsgFlushFamilyFile, 0, 0);
    EndDialog(IDOK);
}

void CNotesDlg::OnCancel()
{
    if (m_field.GetModify()) {
        const int answer = ShowMessageId(IDS_SAVE_TEXT_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) {
            // OnOK ends the dialog itself, and when it refuses the write the editor stays open
            // with the typed text intact.
            OnOK();
            return;
        }
        // Any answer other than Yes or No returns to the editor.
        if (answer != IDNO)
            return;
    }
    EndDialog(m_bSectionFound ? IDOK : IDCANCEL);
}

void CNotesDlg::OnCitationOverview() { RunCitationOverview(this, RecordNumber(), m_cKind, m_strTitle); }

void CNotesDlg::OnDestroy()
{
    // (3): the last edited note for the next editor's insert command.
    LONG head = Head();
    // For a stored individual the head is asked from the file, not taken from the object.
    if (IsIndividual() && RecordNumber() > 0)
        head = K5_GetNoteChainHead(RecordNumber(), kKindIndividual);
    // A record without notes sends nothing, so the main frame keeps the note it remembered before.
    if (head != 0)
        if (HWND main = GetMainWindowHandle())
            ::SendMessageW(main, kMsgSetDittoRecord, kDittoLastNote, head);
    CResizableDialog::OnDestroy();
}

LRESULT CNotesDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The selection is kept while the field has no focus, and comes back
    // with the focus unless the character picker placed the caret.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_NOTES_TEXT && m_field.m_hWnd) {
        if (HIWORD(wParam) == EN_KILLFOCUS) {
            // A saved pair of 0 and 0 is treated as nothing to restore. The message goes on to the
            // base class in either case.
            m_field.GetSel(m_nSavedStart, m_nSavedEnd);
        } else if (HIWORD(wParam) == EN_SETFOCUS && !m_bNoRestore && (m_nSavedStart || m_nSavedEnd)) {
            m_field.SetSel(m_nSavedStart, m_nSavedEnd);
        }
    }
    return CResizableDialog::WindowProc(message, wParam, lParam);
}
