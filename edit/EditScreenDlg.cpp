// edit/EditScreenDlg.cpp
// See EditScreenDlg.h.
#include "edit/EditScreenDlg.h"

#include <algorithm>
#include <memory>

#include "afx/Menu.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/UserEvent.h"
#include "edit/EditScreenRules.h"
#include "edit/EditServices.h"
#include "edit/EventTypeListDlg.h"
#include "edit/FileWrites.h"
#include "edit/GroupAttributes.h"
#include "edit/PersonObject.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "ui/AppServices.h"
#include "ui/DateCalculatorDlg.h"
#include "ui/MessageBox.h"
#include "ui/Profile.h"

namespace {

// The title and button columns start at fixed widths; OnListResized gives the middle column
// whatever is left.
const int kTitleColumnWidth = 175;
// The sources cell carries a word ("Sources"), not a small picture, so it
// gets the room of that word.
const int kButtonColumnWidth = 60;

} // namespace

void ShowEditScreenNotBuilt(const wchar_t* what)
{
    CString text;
    text.Format(IDS_NOT_BUILT_YET, what);
    ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

BEGIN_MESSAGE_MAP(CEditScreenDlg, CResizableDialog)
    ON_MESSAGE(kMsgApplyTemplate, OnApplyTemplate)
    ON_MESSAGE(kMsgReloadTemplates, OnReloadTemplates)
    ON_MESSAGE(kMsgListFirstMessage, OnListResized)
    ON_MESSAGE(kMsgListResized, OnListResized)
    ON_MESSAGE(kMsgActAsCancel, OnActAsCancel)
    ON_MESSAGE(kMsgListPassedOn, OnAnswerZero)
    ON_MESSAGE(kMsgScreenSpare1, OnAnswerZero)
    ON_MESSAGE(kMsgScreenSpare2, OnAnswerZero)
    ON_CBN_SELCHANGE(IDC_ES_TEMPLATES, OnTemplateSelChange)
    ON_CONTROL(CBN_CLOSEUP, IDC_ES_TEMPLATES, OnTemplateCloseUp)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_ES_CHAR_PICKER, OnCharPicker)
    ON_COMMAND(ID_ES_DATE_CALCULATOR, OnDateCalculator)
    ON_COMMAND_RANGE(ID_ES_GO_PERSONAL, ID_ES_GO_ORDINANCES, OnGoToGroup)
    ON_COMMAND_RANGE(ID_ES_GO_CUSTOM_EVENTS, ID_ES_GO_CUSTOM_EVENTS, OnGoToGroup)
    ON_COMMAND(ID_ES_GO_TEMPLATES, OnGoToOther)
    ON_BN_CLICKED(IDC_ES_MENU_BUTTON, OnMenuButton)
    ON_COMMAND(ID_ES_DELETE_EVENT, OnDeleteEvent)
    ON_COMMAND(ID_ES_ADD_EVENT, OnAddEvent)
END_MESSAGE_MAP()

CEditScreenDlg::CEditScreenDlg(UINT templateId, CWnd* pParent, int templateKind, const wchar_t* placementName)
    : CResizableDialog(templateId, pParent), m_nTemplateKind(templateKind), m_placementName(placementName)
{
}

CEditScreenDlg::~CEditScreenDlg()
{
    // The handles come from ShowToolbarBitmap and belong to this screen, not to the buttons, so
    // they are freed here.
    for (HBITMAP& b : m_hBitmap)
        if (b) {
            ::DeleteObject(b);
            b = nullptr;
        }
    SetAcceleratorWindow(false);   // (1)
}

// Tells the main window which screen takes the accelerator keys. Null goes out for false and also
// while this screen has no window; without a main window nothing is sent.
void CEditScreenDlg::SetAcceleratorWindow(bool screen)
{
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, kMsgSetAccelWindow, (WPARAM)(screen && m_hWnd ? m_hWnd : nullptr), 0);
}

// Runs for each message fetched from the queue for this screen, so UpdateScreen is called very
// often: an override has to be cheap and should change controls only when something differs.
BOOL CEditScreenDlg::PreTranslateMessage(MSG* pMsg)
{
    UpdateScreen();
    m_tooltip.RelayEvent(pMsg);
    return CResizableDialog::PreTranslateMessage(pMsg);
}

// Needs the created window and its controls, and has to run before the list is filled, because the
// rows need the columns made here. It also creates the tooltip window that AddTip uses.
void CEditScreenDlg::InitShared(int secondColumnWidth)
{
    m_list.SubclassDlgItem(IDC_ES_LIST, this);
    m_templates.SubclassDlgItem(IDC_ES_TEMPLATES, this);
    m_templates.SetImeMode(3);
    ::SetWindowContextHelpId(m_list.m_hWnd, MakeControlHelpId(m_nIDHelp, IDC_ES_LIST));
    // A control that the dialog template lacks is skipped, so screens with different sets of
    // buttons can share this list.
    auto anchor = [this](UINT id, int32_t edges, int32_t axes) {
        if (CWnd* w = GetDlgItem(id))
            AddAnchor(w, edges, axes);
    };
    const int32_t both = kAnchorAxisHorizontal | kAnchorAxisVertical;
    anchor(IDC_ES_LIST, kAnchorStretchRight | kAnchorStretchDown, both);
    anchor(IDC_ES_TEMPLATES, kAnchorMoveRight | kAnchorMoveDown, both);
    anchor(IDC_ES_PICKER_ANCHOR, kAnchorMoveRight | kAnchorMoveDown, both);
    anchor(IDC_ES_TOOLS_TEXT, kAnchorMoveRight, kAnchorAxisHorizontal);
    for (UINT id : {(UINT)IDC_ES_NOTES, (UINT)IDC_ES_CITATION_OVERVIEW, (UINT)IDC_ES_MENU_BUTTON, (UINT)IDOK, (UINT)IDCANCEL, 57670u})
        anchor(id, kAnchorMoveRight, kAnchorAxisHorizontal);
    // The label over the template chooser goes with it.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (child->GetDlgCtrlID() == 0xFFFF || child->GetDlgCtrlID() == -1) {
            // A label without an id of its own can only be found by its place: above the chooser
            // and not left of it.
            RECT r, combo;
            child->GetWindowRect(&r);
            GetDlgItem(IDC_ES_TEMPLATES)->GetWindowRect(&combo);
            // The 2 pixels allow a small overlap. With the chooser's top at 300 and left at 400, a
            // label that ends at 302 and starts at 398 still counts.
            if (r.bottom <= combo.top + 2 && r.left >= combo.left - 2)
                AddAnchor(child, kAnchorMoveRight | kAnchorMoveDown, both);
        }
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, kTitleColumnWidth);
    m_list.InsertColumn(1, L"", LVCFMT_LEFT, secondColumnWidth);
    m_list.InsertColumn(2, L"", LVCFMT_LEFT, kButtonColumnWidth);
    m_list.Setup();
    m_tooltip.Create(this);
}

// Call it after InitShared, which creates the tooltip window. A control the dialog does not have
// is passed over.
void CEditScreenDlg::AddTip(UINT controlId, UINT stringId)
{
    if (CWnd* w = GetDlgItem(controlId))
        m_tooltip.AddTool(w, LoadStringText(stringId).c_str());
}

// Takes the size the dialog was created with as the minimum size, so it has to run before anything
// else resizes the window. Only then is the remembered rectangle read and tried.
void CEditScreenDlg::RestorePlacement()
{
    RECT created;
    GetWindowRect(&created);
    m_nMinWidth = created.right - created.left;
    m_nMinHeight = created.bottom - created.top;
    const CString prefix = m_placementName + L" ";
    IProfileStore& profile = Profile();
    profile.GetInt(L"Windows", prefix + L"MinWidth", 0);
    profile.GetInt(L"Windows", prefix + L"MinHeight", 0);
    profile.WriteInt(L"Windows", prefix + L"MinWidth", 0);
    profile.WriteInt(L"Windows", prefix + L"MinHeight", 0);
    RECT saved;
    // Values not yet stored read as 0, so the first use gives an empty rectangle;
    // PlaceRememberedRect answers whether the window is to be moved at all.
    saved.left = profile.GetInt(L"Windows", prefix + L"left", 0);
    saved.top = profile.GetInt(L"Windows", prefix + L"top", 0);
    saved.right = profile.GetInt(L"Windows", prefix + L"right", 0);
    saved.bottom = profile.GetInt(L"Windows", prefix + L"bottom", 0);
    MONITORINFO monitor = {sizeof monitor};
    RECT work = {0, 0, 0, 0};
    // The nearest monitor is asked for, so a work area is found even when the remembered place
    // lies on a screen no longer attached.
    if (::GetMonitorInfoW(::MonitorFromRect(&saved, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    RECT placed;
    if (PlaceRememberedRect(saved, created, work, placed))   // (2)
        MoveWindow(&placed, TRUE);
}

void CEditScreenDlg::SavePlacement()
{
    // The rectangle of a minimised or maximised window is not the size to come back to, so the
    // values stored earlier stay.
    if (IsIconic() || IsZoomed())   // (2)
        return;
    RECT r;
    GetWindowRect(&r);
    const CString prefix = m_placementName + L" ";
    IProfileStore& profile = Profile();
    profile.WriteInt(L"Windows", prefix + L"left", r.left);
    profile.WriteInt(L"Windows", prefix + L"top", r.top);
    profile.WriteInt(L"Windows", prefix + L"right", r.right);
    profile.WriteInt(L"Windows", prefix + L"bottom", r.bottom);
}

// Rebuilds the chooser and selects the entry whose title equals that of the current template.
// Without a match, selectFirst decides between the first entry and no selection.
void CEditScreenDlg::FillTemplateChooser(bool selectFirst)
{
    // The items carry bare template pointers, so the old entries go before the template list
    // behind them is built again.
    m_templates.ResetContent();
    BuildTemplateList(m_nTemplateKind);
    AddToTemplateList(new CDefineTemplateTemplate);
    int chosen = -1;
    // With -1 the call starts a walk over the list just built, which NextTemplate continues until
    // it returns null.
    for (CTemplate* t = BuildTemplateList(-1); t; t = NextTemplate()) {
        const int index = m_templates.AddString(t->GetTitle());
        m_templates.SetItemData(index, (DWORD_PTR)t);
        // The first match wins, and the define entry is kept out, since it is a command and not a
        // layout.
        if (chosen < 0 && !t->IsDefineEntry() && t->GetTitle() == m_template.GetTitle())
            chosen = index;
    }
    if (chosen < 0 && selectFirst)
        chosen = 0;
    if (chosen >= 0)
        m_templates.SetCurSel(chosen);
    m_template.Choose(this);
}

// Remembers the id shown in each of the 4 slots and returns early when it is unchanged, so
// repeated calls load no bitmap and cause no flicker.
void CEditScreenDlg::ShowToolbarBitmap(int slot, const ToolbarBitmap& button, bool filled)
{
    const UINT id = filled ? button.filledId : button.emptyId;
    if (slot < 0 || slot >= 4 || m_shownBitmap[slot] == id)
        return;
    CWnd* w = GetDlgItem(button.controlId);
    if (!w)
        return;
    HBITMAP bitmap = ::CreateMappedBitmap(AfxGetResourceHandle(), id, 0, nullptr, 0);
    // On failure the old picture and the old id both stay, so the next call tries again.
    if (!bitmap)
        return;
    w->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
    // The old bitmap is deleted only after the button has the new one; the other way round the
    // button would hold a dead handle for a moment.
    if (m_hBitmap[slot])
        ::DeleteObject(m_hBitmap[slot]);
    m_hBitmap[slot] = bitmap;
    m_shownBitmap[slot] = id;
}

// Returns 1 when no cell is left open, also before the list exists, and 0 when the list refuses to
// close the cell. A caller that goes on to write should stop on 0, as OnAddEvent does.
int CEditScreenDlg::EndEditing(bool commit)
{
    if (!m_list.m_hWnd)
        return 1;
    return m_list.CloseCurrent(commit ? 1 : 0, 0) ? 1 : 0;
}

// Adds only numbers not yet held, so it can be called repeatedly. A number once collected stays,
// even if the field tree no longer reports it.
void CEditScreenDlg::RememberTypedEvents()
{
    for (LONG number : Person().GetNewUserEventNumbers())
        if (std::find(m_typedEvents.begin(), m_typedEvents.end(), number) == m_typedEvents.end())
            m_typedEvents.push_back(number);
}

// Takes the custom events made by typing out of the file again and returns how many were really
// deleted. Records already deleted are skipped, so a second call does no harm even if the field
// tree still reports the same numbers.
int CEditScreenDlg::DiscardTypedEvents()
{
    RememberTypedEvents();
    int deleted = 0;
    for (LONG number : m_typedEvents)
        if (K5_IsRecordDeleted(kKindEvent, number) == 0 && K5_DeleteRecord(number, kKindEvent))
            ++deleted;
    m_typedEvents.clear();
    return deleted;
}

void CEditScreenDlg::FillList()
{
    m_list.Fill(&Person(), nullptr);
    OnListResized(0, 0);   // the rows may have brought the scroll bar
}

// Selects by row index, so after a deletion the selection lands on the row that moved up. If the
// last of 5 rows went, index 4 no longer exists among the 4 left and the first row is selected.
void CEditScreenDlg::RefillList(int row)
{
    m_list.DeleteAllItems();
    FillList();
    const int count = m_list.GetItemCount();
    if (count <= 0)
        return;
    if (row < 0 || row >= count)
        row = 0;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Null when the row has no field or its field belongs to something other than a custom event; the
// cast makes that decision.
CUserEvent* CEditScreenDlg::SelectedUserEvent() const
{
    CAttribute* a = m_list.AttributeOfRow(m_list.GetCurrentRow());
    return a ? dynamic_cast<CUserEvent*>(a->m_pPart) : nullptr;
}

// A record number of 0 means the event is not in the file, so there is nothing to delete.
bool CEditScreenDlg::SelectedEventIsDeletable() const
{
    CUserEvent* event = SelectedUserEvent();
    return event && event->GetRecordNumber() > 0 && event->CanDelete();
}

void CEditScreenDlg::UpdatePopupMenu(HMENU menu)
{
    ::EnableMenuItem(menu, ID_ES_DELETE_EVENT,
                     MF_BYCOMMAND | (SelectedEventIsDeletable() ? MF_ENABLED : MF_GRAYED));
}

void CEditScreenDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // The window's system menu has none of these commands and is left alone.
    if (!bSysMenu && pPopupMenu)
        UpdatePopupMenu(pPopupMenu->m_hMenu);
}

// True tells the caller to go on cancelling. Yes runs OnOK and still returns false, because OK
// closes the screen itself or keeps it open after a failed save. Cancel also returns false and
// leaves the open cell as it is.
bool CEditScreenDlg::ConfirmCancel()
{
    // A change typed into the open cell counts, though not stored yet: Yes
    // stores it with the rest (OK ends the cell's editing with commit).
    const bool typed = m_list.m_hWnd && m_list.CurrentHasTypedChange();
    if (!typed && !Person().m_bChanged) {
        EndEditing(false);
        return true;
    }
    const int answer = ShowMessageId(IDS_SAVE_TEXT_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES)
        OnOK();
    // The user gave up the changes, so the open cell is closed without storing its text.
    if (answer == IDNO)
        EndEditing(false);
    return answer == IDNO;
}

// Derives the font from the dialog's own. A negative lfHeight is a character height and grows by
// becoming more negative: with enlarge 2, -11 becomes -13, while a positive 11 becomes 13.
void CEditScreenDlg::CreateBoldFont(CFont& font, int enlarge)
{
    LOGFONTW lf = {};
    if (HFONT dialogFont = (HFONT)SendMessage(WM_GETFONT))
        ::GetObjectW(dialogFont, sizeof lf, &lf);
    lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - enlarge : lf.lfHeight + enlarge;
    lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
}

// Looks at the present caption first, so repeated calls do not pile up stars and an unchanged
// caption is not set again.
void MarkCaption(CWnd* button, bool marked)
{
    if (!button)
        return;
    CString text;
    button->GetWindowText(text);
    const bool has = !text.IsEmpty() && text[0] == L'*';
    if (marked && !has)
        button->SetWindowText(CString(L"*") + text);
    else if (!marked && has)
        button->SetWindowText(text.Mid(1));
}

// ---- Templates -------------------------------------------------------------------------------

LRESULT CEditScreenDlg::OnApplyTemplate(WPARAM wParam, LPARAM)
{
    // The template travels as a bare pointer in the message, so it must still exist when the
    // message is handled. Null changes nothing and answers 0.
    CTemplate* chosen = reinterpret_cast<CTemplate*>(wParam);
    if (!chosen)
        return 0;
    // The text in the open cell is stored while its row still exists; the new template lays the
    // rows out afresh.
    EndEditing(true);
    ApplyTemplate(chosen);
    // Cleared after ApplyTemplate, which can therefore still see the flag as it was.
    m_bFirstTemplate = 0;
    return 1;
}

LRESULT CEditScreenDlg::OnReloadTemplates(WPARAM, LPARAM)
{
    FillTemplateChooser(true);
    return 0;
}

// Ordinary templates are applied at once. The define entry waits while the list is dropped down,
// since moving through the open list reports each entry passed, and OnTemplateCloseUp carries it
// out. If the list has already closed, it runs here, so either order of the two notifications
// works.
void CEditScreenDlg::OnTemplateSelChange()
{
    const int index = m_templates.GetCurSel();
    CTemplate* t = index >= 0 ? reinterpret_cast<CTemplate*>(m_templates.GetItemData(index)) : nullptr;
    // GetItemData reports failure as CB_ERR, which looks like a non-null pointer and has to be
    // ruled out separately.
    if (!t || t == reinterpret_cast<CTemplate*>(CB_ERR))
        return;
    if (t->IsDefineEntry() && m_templates.GetDroppedState()) {
        m_pPendingDefine = t;
        return;
    }
    m_pPendingDefine = nullptr;
    t->Choose(this);
}

void CEditScreenDlg::OnTemplateCloseUp()
{
    CTemplate* pending = m_pPendingDefine;
    // Cleared before Choose runs, so messages handled meanwhile find nothing pending and the entry
    // is not carried out twice.
    m_pPendingDefine = nullptr;
    if (pending)
        pending->Choose(this);
}

// ---- Window ----------------------------------------------------------------------------------

LRESULT CEditScreenDlg::OnListResized(WPARAM, LPARAM)
{
    // The message can come before InitShared has attached the list.
    if (!m_list.m_hWnd)
        return 0;
    RECT client;
    m_list.GetClientRect(&client);
    // The client width leaves out a vertical scroll bar. With 420 pixels and the starting widths,
    // the middle column gets 420 - 175 - 60 = 185; a list too narrow for that keeps its present
    // width.
    const int width = client.right - m_list.GetColumnWidth(0) - m_list.GetColumnWidth(2);
    if (width > 0)
        m_list.SetColumnWidth(1, width);
    return 0;
}

LRESULT CEditScreenDlg::OnActAsCancel(WPARAM, LPARAM)
{
    OnCancel();
    return 0;
}

void CEditScreenDlg::OnSize(UINT nType, int cx, int cy)
{
    // The open cell is closed and stored before the controls move. While the dialog is still being
    // created there is no list yet, and EndEditing does nothing.
    EndEditing(true);
    CResizableDialog::OnSize(nType, cx, cy);
}

void CEditScreenDlg::OnDestroy()
{
    // Must come first, while the window still has its rectangle.
    SavePlacement();
    CResizableDialog::OnDestroy();
}

// ---- Popup menu ------------------------------------------------------------------------------

void CEditScreenDlg::OnMenuButton()
{
    CWnd* button = GetDlgItem(IDC_ES_MENU_BUTTON);
    CMenu menu;
    if (!button || !menu.LoadMenu(m_nMenuId))
        return;
    button->SetFocus();
    HMENU popup = ::GetSubMenu(menu.m_hMenu, 0);
    // Greys the delete command to fit the row selected at this moment.
    UpdatePopupMenu(popup);
    RECT r;
    button->GetWindowRect(&r);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, r.left, r.bottom, 0, m_hWnd, nullptr);
    // TrackPopupMenu returns once the menu is closed, and the chosen command arrives as a posted
    // message. The focus is therefore back in the list when the command runs.
    m_list.SetFocus();
}

void CEditScreenDlg::OnCharPicker()
{
    m_list.ShowCharPicker(GetDlgItem(IDC_ES_PICKER_ANCHOR));
}

void CEditScreenDlg::OnDateCalculator()
{
    // The main window lets go of this screen while the calculator is open, so accelerator keys are
    // not sent here from behind a modal dialog; the handle is given back afterwards.
    SetAcceleratorWindow(false);
    CDateCalculatorDlg dlg(this);
    dlg.DoModal();
    SetAcceleratorWindow(true);
}

// Serves both command ranges of the message map; an id that is none of the three named ones means
// the custom events.
void CEditScreenDlg::OnGoToGroup(UINT nID)
{
    const int key = nID == ID_ES_GO_PERSONAL ? kKeyPersonalGroup
                  : nID == ID_ES_GO_EVENTS ? kKeyEventGroup
                  : nID == ID_ES_GO_ORDINANCES ? kKeyOrdinanceGroup : kKeyUserEventGroup;
    // A group the template does not show gives a negative row and the command does nothing. If the
    // heading is the last row, say row 9 of 10, the selection stays on the heading.
    const int group = m_list.RowOfGroup(key);
    if (group < 0)
        return;
    // The first selectable row of the group: the one after its heading.
    const int row = std::min(group + 1, m_list.GetItemCount() - 1);
    EndEditing(true);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    m_list.SetFocus();
}

// Moves between two places: first to the group of other fields, and from there, or when that group
// is absent, to the template chooser.
void CEditScreenDlg::OnGoToOther()
{
    const int group = m_list.RowOfGroup(kKeyOtherGroup);
    const int current = m_list.GetCurrentRow();
    if (group < 0 || (current >= group && m_list.GetCurrentColumn() >= 0)) {
        EndEditing(true);
        m_templates.SetFocus();
        return;
    }
    m_list.SetItemState(group, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(group, FALSE);
    m_list.SetFocus();
}

// The deletion does not wait for OK. An event made by typing on this screen is dropped through the
// field tree; one that was stored before is deleted itself and gets number 0.
void CEditScreenDlg::OnDeleteEvent()
{
    CUserEvent* event = SelectedUserEvent();
    if (!event || !SelectedEventIsDeletable() || !CheckEditPassword())
        return;
    CString question;
    question.FormatMessage(LoadStringText(IDS_ES_DELETE_EVENT).c_str(), (const wchar_t*)event->GetName());
    if (ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Noted now, because the list is emptied before the selection is set again.
    const int row = m_list.GetCurrentRow();
    EndEditing(true);
    CAttribute* field = m_list.AttributeOfRow(row);
    // The topmost field of the event's line goes with the event.
    CAttribute* top = field;
    // Climbs as long as the parent field still belongs to the same event. It stops at a parent
    // with another part, or at one that is not a field, so neighbouring lines are left standing.
    while (CAttribute* parent = top ? dynamic_cast<CAttribute*>(Person().FindParentOf(top)) : nullptr) {
        if (parent->m_pPart != event)
            break;
        top = parent;
    }
    // The rows refer to fields that are removed below, so they have to go first.
    m_list.DeleteAllItems();
    const std::vector<LONG> typed = Person().GetNewUserEventNumbers();
    // Worked out before either branch, since the first one destroys the event and its number could
    // not be read afterwards.
    const bool made = top && top->m_pPart == event &&
                      std::count(typed.begin(), typed.end(), event->GetRecordNumber()) > 0;
    if (made) {
        Person().DropNewUserEvent(top);   // deletes the record and the object
    } else {
        event->Delete();
        event->SetRecordNumber(0);        // gone from the file: the save skips it
    }
    if (top)
        if (CUIObject* parent = Person().FindParentOf(top))
            parent->RemoveChild(top, TRUE);
    // The screen now counts as changed, so ConfirmCancel will ask.
    Person().m_bChanged = 1;
    AfterEventDeleted();
    RefillList(row);
}

// A custom event of a type the user picks: added to the family file and
// linked to the record at once, then shown as a new line whose value is
// edited in place.
void CEditScreenDlg::OnAddEvent()
{
    // Both checks come before the type list opens, so the user is not led through a choice that
    // cannot be stored.
    if (!CheckEditPassword() || !FamilyFileTakesWrites())
        return;
    CPersonObject* record = Person().GetRecord();
    const char owner = Person().GetTypeLetter();
    if (!record || (owner != 'I' && owner != 'M'))
        return;
    CEventTypeListDlg types(AddEventCaption(), owner, this, -1);
    // The open cell is closed last but before any record is made; if it refuses, nothing has been
    // written yet.
    if (types.DoModal() != IDOK || types.m_nResult <= 0 || !EndEditing(true))
        return;
    CEventType type;
    if (!type.Load(types.m_nResult))
        return;
    // Held by the smart pointer until AddUserEvent takes it over, so the return after a failed add
    // frees it.
    std::unique_ptr<CUserEvent> event(new CUserEvent(Person().m_nRecordNumber, owner, types.m_nResult));
    const LONG number = K5_AddRecord(kKindEvent, 0, event.get());
    if (!RecordMade(number))
        return;
    event->SetRecordNumber(number);
    K5_LinkRecord(number, kKindEvent, Person().m_nRecordNumber, owner, 0, 1);
    // Set before the event joins the record. The same number is handed to EnsureUserEventFields
    // below, so fields and event must agree on it.
    event->SetSequence(record->CountUserEventsOfType(event.get()));
    // After release() the smart pointer is empty; from here on only added may be used.
    CUserEvent* added = record->AddUserEvent(event.release());
    record->AddToEventList(added);
    Person().RegisterPart(added);
    CAttribute* line = Person().EnsureUserEventFields(&Person(), added->GetSequence(), &type, 0);
    Person().Bind(&Person(), 1);
    Person().m_bChanged = 1;
    // An individual's custom events stay in date order; a marriage's keep
    // the order they were added in.
    if (owner == 'I')
        SortEventsByDate(record);
    m_list.DeleteAllItems();
    FillList();
    // Looked up after the refill, because sorting may have placed the line elsewhere. Without a
    // row only the in-place editing is skipped; the event stays added.
    const int row = line ? m_list.RowOfAttribute(line) : -1;
    if (row >= 0) {
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.OpenField(1, row, TRUE);
    }
}
