// edit/AttributeFields.cpp
// Label, text, combo and button fields of the attribute list and their
// windows (AttributeFields.h).
//
// Typing in a combo field (an edit change):
//   free typing (every combo but sex and confidential):
//     - a change made by '.' or Backspace is left alone;
//     - with completion off (dates) the text is only remembered;
//     - a caret past the text limit puts the last accepted text back and
//       selects it from the limit on (the characters are refused);
//     - a caret at the end completes from the first entry that begins with
//       the text (case-insensitive unless asked), selecting the completed
//       part so that typing on overwrites it;
//     - the text becomes the last accepted text.
//   choose by key (sex, confidential): the first entry that begins with the
//   key is chosen; any other key puts the last accepted text back.
#include "edit/AttributeFields.h"

#include <htmlhelp.h>

#include "afx/ListCtrl.h"
#include "base/CoreServices.h"
#include "dates/DateUnderstood.h"
#include "db/model/KyvEvent.h"
#include "edit/DittoList.h"
#include "edit/EditServices.h"
#include "edit/NameAttributes.h"
#include "edit/PersonObject.h"
#include "edit/UIObject.h"
#include "lang/KyvRes.h"
#include "text/StringTokenizer.h"
#include "ui/Options.h"

namespace {

// The high bit means the key is down. GetKeyState reports the state as of the message being
// handled, so a Shift released since then still counts.
bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The move is posted rather than sent, so the key handler has returned before the parent acts on
// it. Acting on it may close the field and destroy the very window that is calling.
void PostMove(CWnd* window, int code)
{
    if (HWND parent = ::GetParent(window->m_hWnd))
        ::PostMessageW(parent, kMsgFieldMove, (WPARAM)code, 0);
}

// Context help of a field window (help number of its attribute).
void ShowFieldHelp(CWnd* window, CAttribute* owner, UINT command, int helpNumber)
{
    // Pairs of window id and help id, ended by a pair of zeros. The array is static so that it is
    // still there after this call returns.
    static DWORD ids[4];
    ids[0] = kFieldWindowId;
    ids[1] = 0x80000000u + (103u << 16) + (DWORD)helpNumber;
    ids[2] = ids[3] = 0;
    ShowEditHelp(window->m_hWnd, command, (DWORD_PTR)ids);
}

// Destroys a field's window and its object (1).
template <class Window>
void DestroyFieldWindow(Window*& window)
{
    if (!window)
        return;
    // The object can outlive its window, so the handle is tested first. Setting the pointer to
    // null at the end makes a second call, such as the destructor's after Close, do nothing.
    if (window->m_hWnd)
        window->DestroyWindow();
    delete window;
    window = nullptr;
}

} // namespace

// For Enter, ReturnAsTabForEnter (the question asked while not chosen);
// 0 for every other key, which Enter-as-Tab does not concern.
static int EnterMovesOn(WPARAM key) { return key == VK_RETURN ? ReturnAsTabForEnter() : 0; }

// Gives the code posted to the parent, or -1 for a key that stays with the field. Shift+Tab gives
// 2 and Ctrl+End 6, while End alone gives -1 and still moves the caret within the text. Enter is
// code 0, so callers must test for >= 0 and not for non-zero.
int NavigationCodeOfKey(WPARAM key, bool ctrl, bool shift, bool returnAsTab)
{
    switch (key) {
    case VK_TAB: return shift ? 2 : 1;
    case VK_RETURN: return returnAsTab ? 0 : -1;
    case VK_NEXT: return 3;
    case VK_PRIOR: return 4;
    case VK_HOME: return ctrl ? 5 : -1;
    case VK_END: return ctrl ? 6 : -1;
    case VK_DOWN: return 7;
    case VK_UP: return 8;
    default: return -1;
    }
}

// ---- CAttributeField ----------------------------------------------------

void CAttributeField::SetText(const wchar_t* text)
{
    if (m_pOwner)
        m_pOwner->SetValue(text, 1, nullptr);
}

// Reads the node, not an open window; what is being typed comes from ReadTyped. Full names are
// turned into their display form here, and StoredForm turns them back before they are compared or
// stored.
CString CAttributeField::GetText() const
{
    if (!m_pOwner)
        return CString();
    CString text = m_pOwner->GetValueText();
    return m_pOwner->IsFullnameAttribute() ? NameToDisplayForm(text, GetSurnameDelimiter()) : text;
}

void CAttributeField::Reposition(const RECT& cell)
{
    CWnd* window = GetWindow();
    if (!window || !window->m_hWnd)
        return;
    // AdjustRect works on a copy, since m_rect has to keep the cell as it was given.
    RECT r = cell;
    AdjustRect(r);
    ::SetWindowPos(window->m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    m_rect = cell;
}

CString CAttributeField::StoredForm(const CString& typed) const
{
    return m_pOwner && m_pOwner->IsFullnameAttribute() ? NameToStoredForm(typed, GetSurnameDelimiter()) : typed;
}

// The order of the tests matters: the owner is checked before it is used, and ReadTyped fails when
// no window is open. The comparison uses the stored form, so a full name that merely looks
// different on display is not a change.
bool CAttributeField::HasTypedChange() const
{
    CString typed;
    return m_pOwner && !m_bReadOnly && ReadTyped(typed) && m_pOwner->DiffersFrom(StoredForm(typed));
}

void CAttributeField::SelectTyped()
{
    CWnd* window = GetWindow();
    if (!window || !window->m_hWnd)
        return;
    HWND edit = window->m_hWnd;
    // A combo box does not itself handle EM_SETSEL; the focus and the selection must go to its
    // inner edit field.
    if (auto* combo = dynamic_cast<CFieldComboBox*>(window))
        if (combo->HasField())
            edit = combo->m_field.m_hWnd;
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
}

// Returns 1 when the field may close and 0 when it must stay open. Text equal to the stored value
// returns 1 at once, without marking the root as changed or running the rules.
int CAttributeField::StoreText(CAttribute* root, const CString& typed, bool runRules, int* changed)
{
    const CString text = StoredForm(typed);
    if (!m_pOwner->DiffersFrom(text))
        return 1;
    CUIPersonObject* person = dynamic_cast<CUIPersonObject*>(root);
    if (root)
        root->m_bChanged = 1;
    // Must come before SetValue, so that the person can deal with the line's part before the value
    // is written to it.
    if (person)
        person->BindNewPart(m_pOwner, text);
    // The caller's flag is only ever raised, never lowered, so one flag can gather the changes of
    // several fields closed in turn.
    int changedHere = 0;
    const int result = m_pOwner->SetValue(text, 1, &changedHere);
    if (changed && changedHere)
        *changed = 1;
    // A date not understood is kept as typed, but its cell stays open for
    // correction (3), and it is checked against no other date: the user was
    // just told it could not be read.
    CKyvEvent* event = m_pOwner->GetRecordPart();
    // An emptied date does not count as misunderstood, so a date can be cleared and its cell
    // closed.
    const bool notUnderstood = result && m_pOwner->IsDateAttribute() && !text.IsEmpty() && event &&
                               !IsDateUnderstood(event->GetDate().Value());
    if (notUnderstood)
        return 0;
    // A broken rule only shows its message. The value is already stored and result is unchanged,
    // so the field still closes.
    if (result && runRules && person) {
        CString message;
        if (!person->CheckRules(event, message))
            ShowMessage(message, MB_ICONEXCLAMATION);
    }
    return result;
}

// ---- CFieldRichEdit -----------------------------------------------------

BOOL CFieldRichEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        const int enter = EnterMovesOn(pMsg->wParam);
        if (enter < 0)
            return TRUE;   // not chosen yet: the key does nothing
        // A negative answer for Enter was dealt with above, so non-zero here means that Enter
        // moves on like Tab. Returning TRUE after posting keeps the key away from the edit
        // control.
        const int code = NavigationCodeOfKey(pMsg->wParam, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), enter != 0);
        if (code >= 0) {
            PostMove(this, code);
            return TRUE;
        }
    }
    return CRichEditField::PreTranslateMessage(pMsg);
}

LRESULT CFieldRichEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        ShowFieldHelp(this, m_pOwner, HH_TP_HELP_WM_HELP, m_pOwner ? m_pOwner->GetHelpNumber() : 0);
        return TRUE;
    }
    // An lParam of 0 marks a menu command; a notification from a control would carry its window
    // handle there.
    if (message == WM_COMMAND && LOWORD(wParam) == IDS_MENU_FIELD_HELP && lParam == 0) {
        ShowFieldHelp(this, m_pOwner, HH_TP_HELP_CONTEXTMENU, m_pOwner ? m_pOwner->GetHelpNumber() : 0);
        return 0;
    }
    return CRichEditField::WindowProc(message, wParam, lParam);
}

// ---- CFieldComboBox -----------------------------------------------------

CFieldComboBox::CFieldComboBox(CAttribute* owner, CStringListIter* list) : m_pOwner(owner), m_pList(list)
{
    if (owner)
        m_nImeKind = owner->GetImeMode();
}

void CFieldComboBox::FillFromList()
{
    if (!m_pList)
        return;
    for (POSITION pos = m_pList->GetHeadPosition(); pos;)
        AddString(static_cast<CStringList*>(m_pList)->GetNext(pos));
}

// While m_bBusy is not 0, OnChildNotify ignores edit changes, so text set by the code cannot start
// completion again. It is a counter rather than a switch, so such sections may nest.
void CFieldComboBox::PutBack(int selectFrom)
{
    ++m_bBusy;
    SetWindowText(m_lastAccepted);
    SetEditSel(selectFrom, -1);
    --m_bBusy;
}

BOOL CFieldComboBox::PreTranslateMessage(MSG* pMsg)
{
    // A key that types something sends WM_KEYDOWN and then WM_CHAR, so by the time of the edit
    // change m_lastKey holds the character. Keys without a character leave their key code in it.
    if (pMsg->message == WM_CHAR)
        m_lastKey = pMsg->wParam;
    if (pMsg->message == WM_KEYDOWN) {
        m_lastKey = pMsg->wParam;
        const bool dropped = SendMessage(CB_GETDROPPEDSTATE) != 0;
        if (pMsg->wParam == VK_DELETE && dropped) {
            // Only a ditto list gives up entries (2).
            const int selected = GetCurSel();
            if (selected >= 0 && DeletesOnRequest(m_pList)) {
                CString text;
                GetLBText(selected, text);
                // The entry is looked up by its text, because the row in the combo box need not
                // match the position in the list. The row goes only after the list has given up
                // the entry, which keeps the two in step.
                const int index = FindInStringList(*m_pList, text, FALSE);
                if (index >= 0 && m_pList->RemoveAt(index))
                    DeleteString(selected);
            }
            return TRUE;
        }
        const WPARAM key = pMsg->wParam;
        const bool listKey = key == VK_NEXT || key == VK_PRIOR || key == VK_DOWN || key == VK_UP;
        // While the list is down, the arrow and page keys stay with the combo box to move through
        // its entries. Tab and Enter still leave the field.
        if (!(listKey && dropped)) {
            const int enter = EnterMovesOn(key);
            if (enter < 0)
                return TRUE;   // not chosen yet: the key does nothing
            const int code = NavigationCodeOfKey(key, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), enter != 0);
            if (code >= 0) {
                PostMove(this, code);
                return TRUE;
            }
        }
    }
    return CPopupComboBox::PreTranslateMessage(pMsg);
}

LRESULT CFieldComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        ShowFieldHelp(this, m_pOwner, HH_TP_HELP_WM_HELP, m_pOwner ? m_pOwner->GetHelpNumber() : 0);
        return TRUE;
    }
    return CPopupComboBox::WindowProc(message, wParam, lParam);
}

BOOL CFieldComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The combo box's own notification, handed back to it by its parent. FALSE lets the parent go
    // on handling it as well.
    if (message == WM_COMMAND && (HWND)lParam == m_hWnd && HIWORD(wParam) == CBN_EDITCHANGE) {
        if (!m_bBusy)
            OnEditChange();
        return FALSE;
    }
    return CPopupComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CFieldComboBox::OnEditChange()
{
    CString text;
    GetWindowText(text);
    auto startsWith = [this](const CString& entry, const CString& typed) {
        if (entry.GetLength() < typed.GetLength())
            return false;
        CString head = entry.Left(typed.GetLength());
        return m_bCaseSensitive ? head.Compare(typed) == 0 : head.CompareNoCase(typed) == 0;
    };
    auto findEntry = [&](const CString& typed) -> int {
        for (int i = 0; i < GetCount(); ++i) {
            CString entry;
            GetLBText(i, entry);
            // Without the test for empty text every entry would match, and a field just cleared
            // would fill itself with the first one.
            if (!typed.IsEmpty() && startsWith(entry, typed))
                return i;
        }
        return -1;
    };
    if (!m_bFreeTyping) {
        // Only the last key is compared, not the text in the field, so each key press chooses
        // afresh. Several entries with the same first letter always give the first of them.
        const int found = findEntry(CString((wchar_t)m_lastKey));
        ++m_bBusy;
        if (found >= 0) {
            SetCurSel(found);
            GetLBText(found, m_lastAccepted);
            SetWindowText(m_lastAccepted);
            SetEditSel(0, -1);
        } else {
            SetWindowText(m_lastAccepted);
            SetEditSel(0, -1);
        }
        --m_bBusy;
        return;
    }
    // The Delete key sends no WM_CHAR and its key code equals the code of '.', so this test covers
    // Delete too. Completing after Delete or Backspace would at once put back what the user had
    // just removed.
    if (m_lastKey == L'.' || m_lastKey == VK_BACK)
        return;
    if (m_bCompletion) {
        DWORD start = 0, end = 0;
        GetEditSel(&start, &end);
        const int caret = (int)end;
        // A limit of 0 means none. With a limit of 10, a caret at 11 brings back the last accepted
        // text with everything from position 10 on selected.
        if (m_nTextLimit && m_nTextLimit < caret) {
            PutBack(m_nTextLimit);
            return;
        }
        // Typing in the middle of the text is not completed. With "Jo" typed and "John" as the
        // first match, the field shows "John" with "hn" selected, and the next letter replaces
        // that part.
        if (caret == text.GetLength()) {
            const int found = findEntry(text);
            if (found >= 0) {
                CString entry;
                GetLBText(found, entry);
                ++m_bBusy;
                SetWindowText(entry);
                SetEditSel(text.GetLength(), -1);
                --m_bBusy;
            }
        }
    }
    // The text is read again because completion may have lengthened it: after "Jo" became "John",
    // it is "John" that is remembered.
    GetWindowText(m_lastAccepted);
}

// ---- CFieldButton -------------------------------------------------------

void CFieldButton::Press()
{
    if (!m_pOwner)
        return;
    const LONG word = m_pOwner->EditCitations(dynamic_cast<CUIPersonObject*>(m_pRoot));
    SetWindowText(CString(LoadStringText(word ? IDS_SOURCES_SOME : IDS_SOURCES_NONE).c_str()));
}

BOOL CFieldButton::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        const WPARAM key = pMsg->wParam;
        // FALSE lets Escape go on to normal dispatch instead of being swallowed with the other
        // keys below.
        if (key == VK_ESCAPE)
            return FALSE;
        const int enter = EnterMovesOn(key);
        if (enter < 0)
            return TRUE;   // not chosen yet: the key does nothing
        // Enter presses the button only when it does not stand for Tab; otherwise it falls through
        // and moves on with code 0.
        if (key == VK_SPACE || (key == VK_RETURN && !enter)) {
            Press();
            return TRUE;
        }
        const int code = NavigationCodeOfKey(key, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), enter != 0);
        if (code >= 0)
            PostMove(this, code);
        return TRUE;   // every other key is swallowed
    }
    return CButton::PreTranslateMessage(pMsg);
}

LRESULT CFieldButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP)
        Press();
    if (message == WM_HELP) {
        ShowFieldHelp(this, m_pOwner, HH_TP_HELP_WM_HELP, IDHF_SOURCES_BUTTON);
        return TRUE;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---- CTextField ---------------------------------------------------------

CTextField::~CTextField() { DestroyWindowObject(); }

void CTextField::DestroyWindowObject()
{
    DestroyFieldWindow(m_pWindow);
    m_rect = RECT{0, 0, 0, 0};
}

// Returns 1 only when a new window was opened. A read-only or already open field gives 0, as does
// a window that cannot be created.
int CTextField::Open(CListCtrl* list, CAttribute* root, const RECT& cell, int column, int row)
{
    if (m_bReadOnly || m_pWindow || !list)
        return 0;
    // The library registers the rich edit window class, so it must be loaded before Create.
    LoadRichEditLibrary();
    m_pWindow = new CFieldRichEdit(m_pOwner);
    m_pWindow->m_nImeKind = m_pOwner ? m_pOwner->GetImeMode() : 1;
    RECT r = cell;
    AdjustRect(r);
    if (!m_pWindow->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, list, kFieldWindowId)) {
        // The object is dropped again because a non-null m_pWindow counts as open and would block
        // every later Open.
        delete m_pWindow;
        m_pWindow = nullptr;
        return 0;
    }
    m_pWindow->SendMessage(WM_SETFONT, list->SendMessage(WM_GETFONT), TRUE);
    m_pWindow->SetText(GetText());
    if (m_nTextLimit)
        m_pWindow->SendMessage(EM_EXLIMITTEXT, 0, m_nTextLimit);
    m_pWindow->SetFocus();
    const int length = m_pWindow->GetTextLength();
    // With m_bCaret nothing is selected: mark types 1 and 3 put the caret at the end, the others
    // at the start. Without it the whole text is selected, so that typing replaces it.
    if (m_bCaret) {
        const int markType = GetOptions().m_nMarkType;
        const int at = markType == 1 || markType == 3 ? length : 0;
        m_pWindow->SendMessage(EM_SETSEL, at, at);
    } else if (length) {
        m_pWindow->SendMessage(EM_SETSEL, 0, -1);
    }
    m_rect = cell;
    m_nColumn = column;
    m_nRow = row;
    ::InvalidateRect(list->m_hWnd, &r, FALSE);
    return 1;
}

// Without commit the typed text is dropped and the window goes. A result of 0 means that the
// window is still open with its text selected, so the caller must not move on.
int CTextField::Close(CListCtrl* list, CAttribute* root, int commit, int flag, int* changed)
{
    if (!m_pWindow || !m_pOwner)
        return 1;
    int result = 1;
    if (commit) {
        CString text;
        m_pWindow->GetText(text);
        result = StoreText(root, text, m_pOwner->IsDateAttribute() != 0, changed);
        if (!result) {
            SelectTyped();
            return 0;   // (3)
        }
    }
    DestroyWindowObject();
    return result;
}

bool CTextField::ReadTyped(CString& text) const
{
    if (!m_pWindow || !m_pWindow->m_hWnd)
        return false;
    m_pWindow->GetText(text);
    return true;
}

int CTextField::ShowCharPicker(CWnd* parent, int x, int y)
{
    if (!m_pWindow)
        return 0;
    m_pWindow->ShowCharPicker(parent, x, y);
    return 1;
}

// ---- CComboField --------------------------------------------------------

CComboField::~CComboField() { DestroyWindowObject(); }

void CComboField::DestroyWindowObject()
{
    DestroyFieldWindow(m_pWindow);
    m_rect = RECT{0, 0, 0, 0};
}

int CComboField::Open(CListCtrl* list, CAttribute* root, const RECT& cell, int column, int row)
{
    if (m_bReadOnly || IsOpen() || !list)
        return 0;
    // IsOpen can be false while an object is still held; it is released before the pointer is
    // overwritten.
    DestroyWindowObject();
    m_pWindow = new CFieldComboBox(m_pOwner, m_pList);
    RECT r = cell;
    AdjustRect(r);
    // The bottom becomes top + 16 * height: a cell from 100 to 120 gives 1920 - 1500 = 420, which
    // is 320 below the top.
    r.bottom = 16 * r.bottom - 15 * r.top;   // room for the drop-down list
    if (!m_pWindow->Create(m_dwStyle, r, list, kFieldWindowId)) {
        delete m_pWindow;
        m_pWindow = nullptr;
        return 0;
    }
    m_pWindow->SendMessage(CB_LIMITTEXT, m_nTextLimit);
    m_pWindow->m_bFreeTyping = m_bFreeTyping;
    m_pWindow->m_nTextLimit = m_nTextLimit;
    m_pWindow->m_bCaseSensitive = m_bCaseSensitive;
    m_pWindow->m_bCompletion = m_bCompletion;
    // Set before the user can type, so that the first refused entry brings back the stored value.
    m_pWindow->m_lastAccepted = GetText();
    m_pWindow->SendMessage(WM_SETFONT, list->SendMessage(WM_GETFONT), TRUE);
    // Filling the list and setting the text must not be taken for typing.
    ++m_pWindow->m_bBusy;
    for (POSITION pos = m_pList ? m_pList->GetHeadPosition() : nullptr; pos;)
        m_pWindow->AddString(static_cast<CStringList*>(m_pList)->GetNext(pos));
    if (!m_pWindow->m_lastAccepted.IsEmpty())
        m_pWindow->SetWindowText(m_pWindow->m_lastAccepted);
    --m_pWindow->m_bBusy;
    ::UpdateWindow(m_pWindow->m_hWnd);   // brings the combo box's own text field into being
    if (m_pWindow->HasField())
        m_pWindow->m_field.SetFocus();
    else
        m_pWindow->SetFocus();
    m_rect = cell;
    m_nColumn = column;
    m_nRow = row;
    return 1;
}

int CComboField::Close(CListCtrl* list, CAttribute* root, int commit, int flag, int* changed)
{
    if (!m_pWindow || !m_pOwner)
        return 1;
    if (!commit || !root)
        return 1;   // a combo field closes only with commit and its person
    CString text;
    m_pWindow->GetWindowText(text);
    // Temples run the rules here as well as dates; a text field asks for them only with dates.
    const bool rules = m_pOwner->IsDateAttribute() || m_pOwner->IsTempleAttribute();
    const int result = StoreText(root, text, rules, changed);
    if (!result) {
        SelectTyped();
        return 0;   // (3)
    }
    DestroyWindowObject();
    return result;
}

bool CComboField::ReadTyped(CString& text) const
{
    if (!IsOpen())
        return false;
    m_pWindow->GetWindowText(text);
    return true;
}

int CComboField::ShowCharPicker(CWnd* parent, int x, int y)
{
    return m_pWindow ? m_pWindow->ShowPopup(parent, x, y) : 0;
}

// ---- CSourceButtonField -------------------------------------------------

CSourceButtonField::CSourceButtonField(CAttribute* owner) : CAttributeField(owner)
{
    // Without a sources button the field is read-only, and then GetText gives an empty text and
    // Open refuses.
    m_bReadOnly = owner && owner->m_bSourcesButton == 0;
}

CSourceButtonField::~CSourceButtonField() { DestroyFieldWindow(m_pWindow); }

CString CSourceButtonField::GetText() const
{
    if (m_bReadOnly || !m_pOwner)
        return CString();
    return CString(LoadStringText(m_pOwner->HasCitations() ? IDS_SOURCES_SOME : IDS_SOURCES_NONE).c_str());
}

int CSourceButtonField::Open(CListCtrl* list, CAttribute* root, const RECT& cell, int column, int row)
{
    if (m_bReadOnly || m_pWindow || !list)
        return 0;
    m_pWindow = new CFieldButton(m_pOwner);
    RECT r = cell;
    AdjustRect(r);
    if (!m_pWindow->Create(GetText(), WS_VISIBLE | BS_DEFPUSHBUTTON, r, list, kFieldWindowId)) {
        delete m_pWindow;
        m_pWindow = nullptr;
        return 0;
    }
    m_pWindow->SendMessage(WM_SETFONT, list->SendMessage(WM_GETFONT), TRUE);
    // Press hands this root to EditCitations, so it has to be set before the button can be used.
    m_pWindow->m_pRoot = root;
    m_pWindow->SetFocus();
    m_rect = cell;
    m_nColumn = column;
    m_nRow = row;
    return 1;
}

// There is no typed text to store, since Press has already run EditCitations. So commit is ignored
// and closing cannot fail.
int CSourceButtonField::Close(CListCtrl* list, CAttribute* root, int commit, int flag, int* changed)
{
    DestroyFieldWindow(m_pWindow);
    m_rect = RECT{0, 0, 0, 0};
    return 1;
}

// ---- Making a line's fields -------------------------------------------------

CLabelField* AddLabelField(CAttribute* owner, const CString& text, BOOL bold)
{
    CLabelField* label = new CLabelField(text);
    label->m_backColour = owner->GetBackColour();
    label->m_nIndent = owner->GetIndent();
    label->m_bBold = bold;
    owner->m_pLabelField = label;
    owner->AddControl(label);
    return label;
}

// Colour and text limit are copied now, so the owner's values must be set before this call; later
// changes do not reach the field.
CTextField* AddTextField(CAttribute* owner, BOOL readOnly)
{
    CTextField* field = new CTextField(owner);
    field->m_bReadOnly = readOnly;
    field->m_backColour = owner->GetBackColour();
    field->m_nTextLimit = owner->m_nTextLimit;
    owner->m_pValueField = field;
    owner->AddControl(field);
    return field;
}

CComboField* AddComboField(CAttribute* owner, BOOL readOnly, DWORD style, int completion, int freeTyping)
{
    // The style is combined by OR with CBS_DROPDOWN, so it should only carry extra flags.
    // CBS_SIMPLE (1) with CBS_DROPDOWN (2) would give 3, which is CBS_DROPDOWNLIST, a box without
    // free typing.
    CComboField* field =
        new CComboField(owner, owner->GetChoiceList(), WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | style);
    field->m_bReadOnly = readOnly;
    field->m_backColour = owner->GetBackColour();
    field->m_nTextLimit = owner->m_nTextLimit;
    field->m_bCompletion = completion;
    field->m_bFreeTyping = freeTyping;
    owner->m_pValueField = field;
    owner->AddControl(field);
    return field;
}

CSourceButtonField* AddSourceButton(CAttribute* owner)
{
    // The constructor reads the owner's m_bSourcesButton to decide whether the button works, so
    // that must be set beforehand.
    CSourceButtonField* button = new CSourceButtonField(owner);
    button->m_backColour = owner->GetBackColour();
    owner->m_pSourceButton = button;
    owner->AddControl(button);
    return button;
}
