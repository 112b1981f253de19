// edit/AttributeListCtrl.cpp
// The attribute list of the edit screens (AttributeListCtrl.h).
#include "edit/AttributeListCtrl.h"

#include <algorithm>
#include <htmlhelp.h>
#include <vector>

#include "db/engine/K5.h"
#include "db/model/UserEvent.h"
#include "edit/AttributeFields.h"
#include "edit/EditServices.h"
#include "edit/UIObject.h"
#include "text/ScriptText.h"

namespace {

// The custom event bound to a custom-event line, when it is marked deleted
// (first word set) or its event type cannot be loaded, hides the line.
bool IsHiddenUserEventLine(CAttribute* a)
{
    // Lines not bound to a custom event are never hidden here.
    if (!a->IsUserEventAttribute())
        return false;
    CEventType type;
    // Subtracting kKeyUserEventBase gives the record key of the event type. A failed load hides
    // the line before its part is looked at.
    if (K5_GetRecord(a->m_nTypeKey - kKeyUserEventBase, kKindEventType, &type, 0, kNavExact) <= 0)
        return true;
    // The cast gives null for a missing part or one of another class, and such a line stays
    // visible.
    const CUserEvent* event = dynamic_cast<const CUserEvent*>(a->m_pPart);
    return event && event->GetDeleteMark() != 0;
}

// Looks only at the delete mark and does not load the event type. AddRows uses it to see whether a
// group has a child worth a heading.
bool IsMarkedUserEventLine(CAttribute* a)
{
    const CUserEvent* event = a->IsUserEventAttribute() ? dynamic_cast<const CUserEvent*>(a->m_pPart) : nullptr;
    return event && event->GetDeleteMark() != 0;
}

} // namespace

CAttributeListCtrl::~CAttributeListCtrl() {}

// Measures on a screen DC, so it needs no window. A null font falls back to DEFAULT_GUI_FONT, as
// in Setup.
int CAttributeListCtrl::RowHeightFor(HFONT font)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // A font 13 pixels high gives rows of 19. DrawRow starts the text 1 pixel below the top, so 5
    // pixels stay free under it.
    return tm.tmHeight + 6;   // (2)
}

// An owner-drawn list asks for its row height again only on WM_WINDOWPOSCHANGED. Sending that
// message with the present size makes it send WM_MEASUREITEM, which OnChildNotify answers.
void CAttributeListCtrl::ResendSize()
{
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    WINDOWPOS pos = {};
    pos.hwnd = m_hWnd;
    pos.cx = r.right - r.left;
    pos.cy = r.bottom - r.top;
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SendMessage(WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
}

void CAttributeListCtrl::Setup()
{
    DWORD style = GetStyle();
    // The view type is a number inside the style bits, so it must be cleared first: LVS_LIST (3)
    // combined with LVS_REPORT (1) would still be 3.
    style = (style & ~(LVS_TYPEMASK | LVS_EDITLABELS)) | LVS_REPORT;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, (LONG)style);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    if (!font)
        font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
    LOGFONTW lf = {};
    ::GetObjectW(font, sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    // The old font object is deleted first, so Setup can run again on the same list.
    m_boldFont.DeleteObject();
    m_boldFont.CreateFontIndirect(&lf);
    // The weight set above stays in the structure, so this second font is both bold and
    // underlined.
    lf.lfUnderline = TRUE;
    m_boldUnderlinedFont.DeleteObject();
    m_boldUnderlinedFont.CreateFontIndirect(&lf);
    // The WM_SETFONT sent above has already measured the rows once, before this member was set.
    // The size is sent again so that the height comes from the same font DrawRow uses.
    m_hListFont = font;
    ResendSize();
}

CAttribute* CAttributeListCtrl::AttributeOfRow(int row) const
{
    // The item data is the attribute pointer stored by AddRows. Any row out of range, such as -1
    // for no current row, gives null.
    return row >= 0 && row < GetItemCount() ? reinterpret_cast<CAttribute*>(GetItemData(row)) : nullptr;
}

CAttributeField* CAttributeListCtrl::FieldOf(int column, int row) const
{
    CAttribute* a = AttributeOfRow(row);
    return a ? a->GetControl(column) : nullptr;
}

// Walks the tree depth first, so each line stands directly above the lines of its children.
void CAttributeListCtrl::AddRows(CAttribute* node)
{
    for (POSITION pos = node->GetChildHeadPosition(); pos;) {
        CAttribute* child = dynamic_cast<CAttribute*>(node->GetNextChildAt(pos));
        // Skipping here leaves out the whole subtree too, because the recursion below is not
        // reached.
        if (!child || IsHiddenUserEventLine(child))
            continue;
        // Fill can run repeatedly over the same tree, so old fields are dropped before new ones
        // are made. The order of the next three calls is the column order: 0 label, 1 value, 2
        // sources.
        child->ClearControls();
        child->CreateLabelField();
        child->CreateValueField();
        child->CreateSourceButton();
        bool row = true;
        // A group line is only a heading. It gets a row when at least one child is not marked
        // deleted, and an empty group gets none; the scan stops at the first such child.
        if (child->IsGroupAttribute()) {
            row = false;
            for (POSITION p = child->GetChildHeadPosition(); p && !row;) {
                CAttribute* grandChild = dynamic_cast<CAttribute*>(child->GetNextChildAt(p));
                row = grandChild && !IsMarkedUserEventLine(grandChild);
            }
        }
        if (row) {
            LVITEMW item = {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = GetItemCount();
            // The list stores no text of its own; it asks through LVN_GETDISPINFOW, answered in
            // OnChildNotify from the attribute in lParam.
            item.pszText = LPSTR_TEXTCALLBACKW;
            item.lParam = (LPARAM)child;
            const int index = InsertItem(&item);
            child->CreateControlsInRow(this, index);
        }
        // The children are added even when the group itself got no row.
        AddRows(child);
    }
}

// Rebuilds all rows and returns the row of the given attribute, or -1 when it is null or got no
// row. A null root leaves the list empty.
int CAttributeListCtrl::Fill(CAttribute* root, CAttribute* attribute)
{
    DeleteAllItems();
    m_pRoot = root;
    if (root)
        AddRows(root);
    return RowOfAttribute(attribute);
}

int CAttributeListCtrl::RowOfAttribute(const CAttribute* attribute) const
{
    if (!attribute)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (AttributeOfRow(i) == attribute)
            return i;
    return -1;
}

int CAttributeListCtrl::RowOfNameType(int nameType) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (CAttribute* a = AttributeOfRow(i))
            if (a->IsNameAttribute() && a->MatchesName(nameType))
                return i;
    return -1;
}

// Searches the rows, not the tree: a group that AddRows left without a row gives -1.
int CAttributeListCtrl::RowOfGroup(int key) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (CAttribute* a = AttributeOfRow(i))
            if (a->IsGroupAttribute() && a->m_nTypeKey == key)
                return i;
    return -1;
}

std::vector<int> CAttributeListCtrl::HeaderOrder() const
{
    const int count = GetColumnCount();
    // A negative count would turn into a huge size, so it is raised to 0.
    std::vector<int> order((size_t)std::max(count, 0));
    // The plain index order stands in when the list has no header control.
    for (int i = 0; i < count; ++i)
        order[i] = i;
    if (CHeaderCtrl* header = GetHeaderCtrl())
        header->GetOrderArray(order.data(), count);
    return order;
}

// Adds the widths of the columns shown before this one. With the order 2, 0, 1, widths of 20 and
// 100 for columns 2 and 0, and origin -10, column 1 starts at -10 + 20 + 100 = 110.
int CAttributeListCtrl::ColumnLeft(int column, int origin) const
{
    int left = origin;
    for (int c : HeaderOrder()) {
        if (c == column)
            break;
        left += GetColumnWidth(c);
    }
    return left;
}

// Gives the cell in client coordinates, or an empty rectangle when the column is out of range or
// narrower than 5 pixels, or the row has no rectangle.
RECT CAttributeListCtrl::CellRect(int column, int row, BOOL ensureVisible)
{
    RECT cell = {0, 0, 0, 0};
    // Must come before GetItemRect, since scrolling moves the row.
    if (ensureVisible)
        EnsureVisible(row, TRUE);
    const int count = GetColumnCount();
    if (column < 0 || column >= count || GetColumnWidth(column) < 5)
        return cell;
    RECT item;
    if (!GetItemRect(row, &item, LVIR_BOUNDS))
        return cell;
    const int left = ColumnLeft(column, item.left);
    cell.left = left;
    // A column 100 wide starting at 20 ends at 117, three pixels short of the next column.
    cell.right = left + GetColumnWidth(column) - 3;
    cell.top = item.top;
    cell.bottom = item.bottom;
    return cell;
}

void CAttributeListCtrl::ScrollColumnIntoView(int column)
{
    const int count = GetColumnCount();
    if (column < 0 || column >= count || GetItemCount() == 0)
        return;
    // Every row has the same left edge, so row 0 serves for all; its left is negative when the
    // list is scrolled sideways.
    RECT item;
    GetItemRect(0, &item, LVIR_BOUNDS);
    const int left = ColumnLeft(column, item.left);
    RECT client;
    GetClientRect(&client);
    // Scrolling by left brings the column to the left edge of the client area: -40 scrolls 40
    // pixels back, 300 scrolls 300 forward as far as the list allows.
    if (left < 0 || client.right < left + GetColumnWidth(column))
        Scroll(left, 0);
}

// Returns 1 when the cell has an open field and 0 when it has none, cannot open, or the old field
// refused to close. Walk takes 0 as the sign to try the next cell.
int CAttributeListCtrl::OpenField(int column, int row, BOOL ensureVisible)
{
    CAttributeField* current = FieldOf(m_nCurrentColumn, GetCurrentRow());
    // A cell already open is left alone, so its typed text and selection survive.
    if (column == m_nCurrentColumn && row == GetCurrentRow() && current && current->IsOpen())
        return 1;
    // The open field is found through the current column and row, so it must close before either
    // changes. A refusal leaves the selection where it was.
    if (!CloseCurrent(1, 1))
        return 0;
    if (column < 0 || column >= GetColumnCount() || row < 0 || row >= GetItemCount())
        return 0;
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Done before CellRect is worked out below, or the window would open at the position before
    // scrolling.
    ScrollColumnIntoView(column);
    CAttributeField* field = FieldOf(column, row);
    if (!field)
        return 0;
    // Set even when Open then returns 0, as it does for a label.
    m_nCurrentColumn = column;
    return field->Open(this, m_pRoot, CellRect(column, row, ensureVisible), column, row);
}

int CAttributeListCtrl::CloseField(int column, int row, int commit, int flag)
{
    CAttributeField* field = FieldOf(column, row);
    // A cell without a field counts as closed, so it never blocks a move.
    if (!field)
        return 1;
    int changed = 0;
    const int result = field->Close(this, m_pRoot, commit, flag, &changed);
    if (changed)
        Invalidate();
    return result;
}

// Returns 0 only when the open field refuses to close. OpenField, Navigate and OnClick call it
// first and stop on 0.
int CAttributeListCtrl::CloseCurrent(int commit, int flag)
{
    CAttributeField* field = FieldOf(m_nCurrentColumn, GetCurrentRow());
    if (!field || !field->IsOpen())
        return 1;
    return CloseField(m_nCurrentColumn, GetCurrentRow(), commit, flag);
}

bool CAttributeListCtrl::CurrentHasTypedChange() const
{
    CAttributeField* field = FieldOf(m_nCurrentColumn, GetCurrentRow());
    return field && field->IsOpen() && field->HasTypedChange();
}

void CAttributeListCtrl::ShowCharPicker(CWnd* window)
{
    CAttributeField* field = FieldOf(m_nCurrentColumn, GetCurrentRow());
    if (!field || !window)
        return;
    // The cell is scrolled into view and then mapped from list to window coordinates; the picker
    // gets its lower left corner.
    RECT cell = CellRect(m_nCurrentColumn, GetCurrentRow(), TRUE);
    ::MapWindowPoints(m_hWnd, window->m_hWnd, (POINT*)&cell, 2);
    field->ShowCharPicker(window, cell.left, cell.bottom);
}

void CAttributeListCtrl::MoveOpenWindow()
{
    CAttributeField* field = FieldOf(m_nCurrentColumn, GetCurrentRow());
    // FALSE matters: making the row visible here would undo the scrolling the user has just done.
    if (field && field->IsOpen())
        field->Reposition(CellRect(m_nCurrentColumn, GetCurrentRow(), FALSE));
}

// Walk calls this when it runs past either end of the list. The keys are posted, not sent, so they
// pass through the message loop like typed ones.
void CAttributeListCtrl::PostTab(bool backwards)
{
    if (backwards) {
        PostMessage(WM_KEYDOWN, VK_SHIFT, 0);
        PostMessage(WM_KEYDOWN, VK_TAB, 0);
        PostMessage(WM_KEYUP, VK_TAB, 0);
        PostMessage(WM_KEYUP, VK_SHIFT, 0);
    } else {
        PostMessage(WM_KEYDOWN, VK_TAB, 0);
        PostMessage(WM_KEYUP, VK_TAB, 0);
    }
}

// Steps from the given cell until a field opens; the starting cell itself is not tried. Codes 1
// and 2 go cell by cell and wrap between rows, 7 and 8 stay in the column. With three columns,
// code 1 from column 2 of row 1 tries column 0 of row 2 next.
void CAttributeListCtrl::Walk(int c, int r, int code)
{
    const int rows = GetItemCount(), cols = GetColumnCount();
    // Bounds the loop to a little more than one pass over all cells: 5 rows of 3 columns allow 17
    // steps.
    for (int guard = 0; guard <= rows * cols + 1; ++guard) {
        switch (code) {
        case 1:
            if (++c >= cols) {
                c = 0;
                ++r;
            }
            if (r >= rows) {
                PostTab(false);
                return;
            }
            break;
        case 2:
            if (--c < 0) {
                c = cols - 1;
                --r;
            }
            if (r < 0) {
                PostTab(true);
                return;
            }
            break;
        case 7:
            if (++r >= rows) {
                PostTab(false);
                return;
            }
            break;
        case 8:
            if (--r < 0) {
                PostTab(true);
                return;
            }
            break;
        default:
            return;
        }
        // A failed OpenField still moves the current column, so the walk keeps its own c and r.
        if (OpenField(c, r, TRUE))
            return;
    }
}

void CAttributeListCtrl::Navigate(int code)
{
    // A refused value ends the move before anything else happens.
    if (!CloseCurrent(1, 1) || GetItemCount() == 0)
        return;
    const int rows = GetItemCount();
    // With no current cell, both start at 0 instead of -1.
    const int c = std::max(m_nCurrentColumn, 0), r = std::max(GetCurrentRow(), 0);
    const int page = std::max(GetCountPerPage(), 1);
    // Tries the target in the same column first. When it does not open, the walk goes back into
    // the list: up from a target near the end, down from one near the start.
    auto jump = [this, c](int target, int fallback) {
        if (!OpenField(c, target, TRUE))
            Walk(c, target, fallback);
    };
    switch (code) {
    case 0:
        Walk(c, r, 1);
        // Enter skips the sources button. From the value in row 4 the first walk may stop at
        // column 2 of row 4; the second then passes the label of row 5 and opens its value.
        if (GetReturnAsTab() && m_nCurrentColumn == 2)
            Walk(2, std::max(GetCurrentRow(), 0), 1);
        break;
    case 1:
    case 2:
    case 7:
    case 8:
        Walk(c, r, code);
        break;
    // Clamped to the last row: row 15 of 20 with a page of 10 goes to 19. Page up from row 4 goes
    // to 0 in the same way.
    case 3: jump(std::min(r + page, rows - 1), 8); break;
    case 4: jump(std::max(r - page, 0), 7); break;
    case 5: jump(0, 7); break;
    case 6: jump(rows - 1, 8); break;
    default: break;
    }
}

void CAttributeListCtrl::OnClick(POINT point)
{
    if (!CloseCurrent(1, 1))
        return;   // a refused value keeps its field (and the focus)
    LVHITTESTINFO hit = {};
    hit.pt = point;
    SubItemHitTest(&hit);
    // Stays -1 for a click below the rows; Navigate and WM_SETFOCUS then start from column 0.
    int position = -1;
    if (hit.iItem >= 0) {
        const std::vector<int> order = HeaderOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == hit.iSubItem)
                position = (int)i;
    }
    m_nCurrentColumn = position;
    ScrollColumnIntoView(position);
    // WindowProc withholds the click from the control, which gets it here, after the old field has
    // closed and before the new window opens over the cell.
    DefWindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    if (hit.iItem < 0)
        return;
    // In column 0 only a click on the label text opens a field; a click beside it just selects the
    // row.
    if (hit.iSubItem != 0 || (hit.flags & LVHT_ONITEMLABEL)) {
        // A label does not open, so a click on it goes on to the next cell that does, normally the
        // value of the same line.
        if (!OpenField(hit.iSubItem, hit.iItem, TRUE))
            Walk(hit.iSubItem, hit.iItem, 1);
    }
}

void CAttributeListCtrl::DrawRow(const DRAWITEMSTRUCT* dis)
{
    CAttribute* a = reinterpret_cast<CAttribute*>(dis->itemData);
    if (!a)
        return;
    HDC dc = dis->hDC;
    // The lambda below selects fonts without putting the old ones back; the RestoreDC at the end
    // undoes them all.
    const int saved = ::SaveDC(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    int left = dis->rcItem.left;
    for (int d = 0; d < GetColumnCount(); ++d) {
        RECT cell = {left, dis->rcItem.top, left + GetColumnWidth(d), dis->rcItem.bottom};
        left = cell.right;
        CAttributeField* field = a->GetControl(d);
        if (!field)
            continue;
        // White, the default of a field, means no fill of its own.
        if (field->m_backColour != 0xFFFFFF) {
            HBRUSH brush = ::CreateSolidBrush(field->m_backColour);
            ::FillRect(dc, &cell, brush);
            ::DeleteObject(brush);
        }
        // Indents are made of spaces: one in front, a second in column 2, then m_nIndent more. An
        // indent of 3 in column 2 gives 5.
        CString text(L" ");
        if (d == 2)
            text += L" ";
        for (int i = 0; i < field->m_nIndent; ++i)
            text += L" ";
        text += field->GetText();
        int x = cell.left;
        const int y = cell.top + 1;
        // Draws one run of text and moves x on by its measured width, so the next run, perhaps in
        // another font, follows on directly.
        auto out = [&](const wchar_t* s, int n, HFONT font) {
            if (n <= 0)
                return;
            ::SelectObject(dc, font);
            TextOutScript(dc, x, y, &cell, s, n, true);
            CDC cdc;
            cdc.Attach(dc);
            CSize size;
            GetTextExtentScriptDC(&cdc, s, n, &size);
            // Without Detach the CDC would delete the list's device context when it goes out of
            // scope.
            cdc.Detach();
            x += size.cx;
        };
        // Only labels carry '&' marks; in the other columns an '&' in the text is drawn as it is.
        if (d != 0) {
            out(text, text.GetLength(), m_hListFont);
            continue;
        }
        const bool bold = field->m_bBold != 0;
        HFONT plain = bold ? (HFONT)m_boldFont.GetSafeHandle() : m_hListFont;
        // Only bold labels show the marked letter underlined; in the others the '&' is just
        // dropped.
        HFONT mnemonic = bold ? (HFONT)m_boldUnderlinedFont.GetSafeHandle() : m_hListFont;
        const wchar_t* s = text;
        const int n = text.GetLength();
        int start = 0;
        // For " Na&me" the '&' is at 3: " Na" is drawn plain, "m" with the mnemonic font, start
        // becomes 5 and "e" is left for the end. "&&" draws one '&'.
        for (int i = 0; i < n; ++i) {
            if (s[i] != L'&')
                continue;
            out(s + start, i - start, plain);
            if (i + 1 < n)
                out(s + i + 1, 1, mnemonic);
            start = i + 2;
            ++i;
        }
        // After an '&' at the very end, start is n + 1 and nothing more is drawn.
        if (start < n)
            out(s + start, n - start, plain);
    }
    ::RestoreDC(dc, saved);
}

BOOL CAttributeListCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The flag is set before posting, so the parent hears of it just once, when the message loop
    // first handles a message for the list.
    if (!m_bFirstMessage) {
        m_bFirstMessage = 1;
        if (HWND parent = ::GetParent(m_hWnd))
            ::PostMessageW(parent, kMsgListFirstMessage, 0, 0);
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

// Messages the list sends to its parent come back here first; returning TRUE keeps them from the
// parent.
BOOL CAttributeListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Before Setup has run there is no m_hListFont, so the control's own font is asked for.
        HFONT font = m_hListFont ? m_hListFont : (HFONT)SendMessage(WM_GETFONT);
        mis->itemHeight = (UINT)RowHeightFor(font);
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        DrawRow(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // A result of 0 leaves custom drawing at its default.
        if (hdr->code == LVN_COLUMNCLICK || hdr->code == NM_CUSTOMDRAW) {
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
        if (hdr->code == LVN_GETDISPINFOW) {
            NMLVDISPINFOW* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            CAttribute* a = reinterpret_cast<CAttribute*>(info->item.lParam);
            if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
                // DrawRow does not use this text; it serves whoever asks the list for an item's
                // text, so the '&' marks are removed. lstrcpynW cuts it to cchTextMax, terminator
                // included.
                CString text = a ? RemoveMnemonicMarks(a->GetLabel()) : CString();
                lstrcpynW(info->item.pszText, text, info->item.cchTextMax);
            }
            return TRUE;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CAttributeListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kMsgFieldMove:
        Navigate((int)wParam);
        return 0;
    case WM_LBUTTONDOWN:
        // The casts to short keep the sign: 0xFFFB is -5, not 65531.
        OnClick(POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return 0;
    case WM_RBUTTONDOWN:
        // Swallowed, so a right click cannot move the selection away from the row of the open
        // field.
        return 0;
    // The list passes the focus on: to the window already open, else to a field it opens now.
    case WM_SETFOCUS: {
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        const int rows = GetItemCount();
        if (rows == 0)
            return r;
        const int c = std::max(m_nCurrentColumn, 0), row = std::max(GetCurrentRow(), 0);
        CAttributeField* field = FieldOf(c, row);
        if (field && field->IsOpen()) {
            if (CWnd* w = field->GetWindow())
                w->SetFocus();
        } else if (!OpenField(c, row, TRUE)) {
            // From the last cell a forward walk would leave the list at once through PostTab, so
            // there it goes backwards.
            const bool last = c == GetColumnCount() - 1 && row == rows - 1;
            Walk(c, row, last ? 2 : 1);
        }
        return r;
    }
    case WM_VSCROLL: {
        // Copied before scrolling, because moving the window can change m_rect; the old place is
        // repainted afterwards.
        RECT old = {0, 0, 0, 0};
        if (CAttributeField* field = FieldOf(m_nCurrentColumn, GetCurrentRow()))
            old = field->m_rect;
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        if (LOWORD(wParam) != SB_ENDSCROLL) {
            MoveOpenWindow();
            ::InvalidateRect(m_hWnd, &old, TRUE);
        }
        return r;
    }
    case WM_MOUSEWHEEL: {
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        MoveOpenWindow();
        return r;
    }
    case WM_SIZE: {
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        // Sent, not posted, so column widths the parent may change are in force before the open
        // window is placed.
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageW(parent, kMsgListResized, 0, 0);
        MoveOpenWindow();
        return r;
    }
    case WM_SETFONT: {
        const LRESULT r = CListCtrl::WindowProc(message, wParam, lParam);
        ResendSize();
        return r;
    }
    case WM_HELP: {
        const HELPINFO* info = reinterpret_cast<const HELPINFO*>(lParam);
        // Pairs of control id and help id, ended by zeros. Static, so the array outlives this
        // call.
        static DWORD ids[4];
        ids[0] = info ? (DWORD)info->iCtrlId : 0;
        ids[1] = info ? (DWORD)info->dwContextId : 0;
        ids[2] = ids[3] = 0;
        ShowEditHelp(m_hWnd, HH_TP_HELP_WM_HELP, (DWORD_PTR)ids);
        return TRUE;
    }
    case WM_NOTIFY: {
        // These come from the header, whose parent is the list; the list's own notifications go
        // through OnChildNotify.
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && (hdr->code == HDN_BEGINTRACKW || hdr->code == HDN_BEGINTRACKA))
            return TRUE;   // (3)
        break;
    }
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
