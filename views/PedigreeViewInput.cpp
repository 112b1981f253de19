// views/PedigreeViewInput.cpp
// CJXView: keys (acting on release), the mouse (hover, click, double-click,
// right-click menus) and the moves between boxes they make.
// Calls: the key rules of PedigreeLayout.h, the document, the options
// record, the language library's menus, the main window.
#include "views/PedigreeView.h"

#include "afx/MDIWnd.h"
#include "db/engine/K5.h"
#include "db/model/BuiltInTables.h"
#include "lang/ids/listview.h"
#include "lang/ids/pedigree.h"
#include "ui/AppServices.h"
#include "ui/Options.h"
#include "views/InfoBox.h"
#include "views/JXDoc.h"
#include "views/ViewTabs.h"

namespace {


// Posts the command instead of sending it, so it runs after the current mouse or key handler has
// returned. Without a main window it is dropped.
void PostToMain(UINT id)
{
    if (HWND main = GetMainWindowHandle())
        ::PostMessageW(main, WM_COMMAND, id, 0);
}

} // namespace

// May be called with no timer running; the two fields are reset in any case, so HoverAt can rely
// on them.
void CJXView::StopHoverTimer()
{
    if (m_nTimer && m_hWnd)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    m_nTimerBox = -1;
}

int CJXView::BoxAtClient(CPoint point) const { return PedigreeBoxAt(ToLogical(POINT{point.x, point.y})); }

bool CJXView::HoverAllowed() const
{
    // Only the active view of its frame, and not while a modal screen has
    // the main window disabled.
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() != this)
        return false;
    HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    return top && ::IsWindowEnabled(top);
}

// Carries out the hovering state and leaves a locked info box alone. The box may be -1 when the
// pointer is over none.
void CJXView::HoverAt(int box)
{
    const COptions& o = GetOptions();
    if (o.m_nFloaterOpt == 0 || m_nLocked >= 0)
        return;
    if (!m_data.Occupied(box)) {
        // A pending timer is simply cancelled: the info box was already hidden before that timer
        // was started.
        if (m_nTimer) {
            StopHoverTimer();
        } else if (InfoBoxVisible()) {
            HideInfoBox(false);
            m_nHover = -1;
        }
        return;
    }
    if (m_nTimer && m_nTimerBox == box)
        return;   // the timer for this box keeps running
    if (box == m_nHover && InfoBoxVisible())
        return;
    if (InfoBoxVisible())
        HideInfoBox(false);
    StopHoverTimer();
    // With no delay set, or when Windows grants no timer, control falls through and the info box
    // appears at once.
    if (o.m_nInfoTimeOut > 0) {
        m_nTimer = SetTimer(kHoverTimer, (UINT)o.m_nInfoTimeOut);
        if (m_nTimer) {
            m_nTimerBox = box;
            return;
        }
    }
    HoverShow(box);
}

void CJXView::ClickBox(int box)
{
    StopHoverTimer();
    const COptions& o = GetOptions();
    if (m_data.Occupied(box)) {
        // A second click on the locked box closes the info box and unlocks.
        if (box == m_nLocked) {
            HideInfoBox(true);
            m_nHover = -1;
            return;
        }
        const int oldLocked = m_nLocked;
        const bool wasVisible = InfoBoxVisible();
        // Must be read before m_nHover is overwritten below, or it would be true for any visible
        // info box.
        const bool sameBox = wasVisible && m_nHover == box;
        m_nLocked = box;
        // The highlight leaves one box and enters another, so both need painting. The old one is
        // -1 when nothing was locked.
        InvalidateBox(oldLocked);
        SetCurrent(box);
        InvalidateBox(box);
        m_nHover = box;
        if (o.m_nSelectOpt == 0) {
            // The info box is left as it is only when hovering already shows it for this box,
            // nothing was locked, and both modes are equal. With hover mode 1 and click mode 2 it
            // is shown again in the click presentation.
            if (wasVisible)
                HideInfoBox(false);
        } else if (!wasVisible || !sameBox || oldLocked >= 0 || o.m_nFloaterOpt != o.m_nSelectOpt) {
            ShowInfoBox(box, true);
        }
        return;
    }
    HideInfoBox(true);
    m_nHover = -1;
    if (box == 0) {
        PostToMain(kCmdPedAddUnrelated);
    } else if (box > 0 && m_data.Occupied(PedChild(box))) {
        // The child is noted in the document before the command is posted, so it is in place when
        // the command runs. Odd boxes are fathers: an empty box 5 asks for a father, box 6 for a
        // mother.
        if (CJXDoc* doc = GetPedigreeDoc())
            doc->m_pPendingPerson = m_data.Person(PedChild(box));
        PostToMain(box % 2 ? kCmdPedAddFather : kCmdPedAddMother);
    }
}

void CJXView::OnMouseMove(UINT, CPoint point)
{
    if (!HoverAllowed())
        return;
    // Windows can send a move although the pointer stayed where it was; such a message must not
    // start the hover logic again.
    if (point.x == m_lastMouse.x && point.y == m_lastMouse.y)
        return;
    m_lastMouse = POINT{point.x, point.y};
    HoverAt(BoxAtClient(point));
}

void CJXView::OnLButtonDown(UINT, CPoint point)
{
    // A click on a view tab ends here and never reaches the boxes.
    if (OnViewTabClick(1, point.x, point.y))
        return;
    SetFocus();
    ClickBox(BoxAtClient(point));
}

void CJXView::OnRButtonDown(UINT, CPoint point)
{
    if (CFrameWnd* frame = GetParentFrame())
        if (CMDIFrameWnd* main = dynamic_cast<CMDIFrameWnd*>(GetMainFrame()))
            if (main->MDIGetActive() != frame)
                frame->ActivateFrame();
    const int box = BoxAtClient(point);
    // The locked box is left out because clicking it again would unlock it. Otherwise the click
    // makes the box current, which OnRButtonUp needs to offer the menu for a person.
    if (m_data.Occupied(box) && box != m_nLocked)
        ClickBox(box);
}

void CJXView::OnRButtonUp(UINT, CPoint point)
{
    const int box = BoxAtClient(point);
    if (box < 0)
        return;
    UINT menuId = 0;
    if (!m_data.Occupied(box)) {
        if (box == 0) {
            menuId = IDR_LIST_EMPTY_MENU;
        } else if (m_data.Occupied(PedChild(box))) {
            if (CJXDoc* doc = GetPedigreeDoc())
                doc->m_pPendingPerson = m_data.Person(PedChild(box));
            menuId = box % 2 ? IDR_PED_ADD_FATHER_MENU : IDR_PED_ADD_MOTHER_MENU;
        }
    } else if (box == m_nCurrent) {
        menuId = IDR_LIST_ROWS_MENU;
    }
    if (!menuId)
        return;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
    if (!menu)
        return;
    HideInfoBox(true);
    HMENU popup = ::GetSubMenu(menu, 0);
    const bool noPeople = !K5_GetFileName() || K5_GetActiveRecordCount(kKindIndividual) <= 0;
    ::EnableMenuItem(popup, kCmdPedReports, MF_BYCOMMAND | (noPeople ? MF_GRAYED : MF_ENABLED));
    POINT screen = {point.x, point.y};
    ::ClientToScreen(m_hWnd, &screen);
    // The owner window receives the chosen command, so it goes to the main window when there is
    // one, else to this view.
    HWND owner = GetMainWindowHandle();
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner ? owner : m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

void CJXView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const int box = BoxAtClient(point);
    // The first press of the double-click has already gone through ClickBox, which may have locked
    // the box and opened its info box; both are undone here.
    HideInfoBox(true);
    m_nHover = -1;
    if (!m_data.Occupied(box))
        return;
    // Box 0 is the root already, so Ctrl has no effect there and the person is edited.
    if ((nFlags & MK_CONTROL) && box > 0)
        MoveRootTo(box);
    else
        PostToMain(kCmdPedEditIndividual);
}

POINT CJXView::BoxCorner(int box) const
{
    // ToDevice returns the top above the bottom, so adding 2 to both leads into the box.
    const RECT r = ToDevice(PedigreeBoxRect(box));
    return POINT{r.left + 2, r.top + 2};
}

void CJXView::PointAt(int box)
{
    const POINT at = BoxCorner(box);
    // The move the pointer makes arrives as a move to the position already
    // known, which does nothing: the key has run the hover logic itself.
    m_lastMouse = at;
    POINT screen = at;
    ::ClientToScreen(m_hWnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
}

void CJXView::KeyMoveTo(int box)
{
    StopHoverTimer();
    PointAt(box);
    // While a box is locked, the key moves the lock along by way of a click. Otherwise the box
    // becomes current at once, even if the info box is switched off or still waits for its delay.
    if (m_nLocked >= 0) {
        ClickBox(box);
        return;
    }
    SetCurrent(box);
    HoverAt(box);
}

void CJXView::OnChar(UINT nChar, UINT, UINT)
{
    // WM_CHAR comes from a key pressed in this window. The release of an Enter that closed a
    // dialog therefore finds nothing armed and does nothing.
    if (nChar == VK_RETURN || nChar == VK_ESCAPE)
        m_bArmed = 1;
}

void CJXView::OnKeyUp(UINT nChar, UINT, UINT)
{
    const bool armed = m_bArmed != 0;
    // Any key release disarms, so Enter or Esc must be pressed again before it acts.
    m_bArmed = 0;
    UINT vk = nChar;
    if (vk >= 'A' && vk <= 'Z')
        vk = (UINT)MapNavigationLetter((wchar_t)vk);
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    if (vk == VK_TAB) {
        // Swallows the one Tab release that belongs to the Shift+Tab which brought the focus back.
        if (m_bBackTabPending) {
            m_bBackTabPending = 0;
            return;
        }
        if (m_pInfoBox && m_pInfoBox->m_nForm == 2) {
            const bool shift = ::GetKeyState(VK_SHIFT) < 0;
            ::SetFocus(::GetDlgItem(m_pInfoBox->m_hWnd, shift ? IDC_INFO_CHILDREN : IDC_INFO_SPOUSES));
        }
        return;
    }
    if (vk == VK_RETURN) {
        if (armed) {
            HideInfoBox(true);
            PostToMain(m_data.Occupied(m_nCurrent) ? kCmdPedEditIndividual : kCmdPedAddUnrelated);
        }
        return;
    }
    if (vk == VK_ESCAPE) {
        if (armed)
            OnInfoClosed(0, 0);
        return;
    }
    bool occupied[kPedBoxCount];
    m_data.OccupiedFlags(occupied);
    bool arrows[16];
    // An arrow counts for the key rules only when its flag is set and its button is on screen.
    for (int k = 0; k < 16; ++k)
        arrows[k] = m_data.m_arrows[k] && ButtonShown(kIdPedFirstArrow + (UINT)k);
    const PedKeyResult r = MapPedigreeKey(vk, ctrl, m_nCurrent, occupied, arrows, ButtonShown(kIdPedBack));
    switch (r.action) {
    case PedKeyAction::MoveTo: KeyMoveTo(r.box); break;
    // The key rules name a box of the last generation, while PressArrow wants an index from 0: box
    // 18 gives 3, which is button 704.
    case PedKeyAction::PressArrow: PressArrow(r.box - kPedFirstLastGeneration); break;
    case PedKeyAction::PressArrowThenDown:
        PressArrow(r.box - kPedFirstLastGeneration);
        // The nested call gathers boxes and buttons anew, so Down is judged by the state after the
        // arrow press, not by the arrays above.
        OnKeyUp(VK_DOWN, 1, 0);
        break;
    case PedKeyAction::PressBack: PressBack(); break;
    case PedKeyAction::ClickCurrent:
        PointAt(m_nCurrent);
        // Acts like a mouse click, so pressing the key again on the locked box closes its info
        // box.
        ClickBox(m_nCurrent);
        break;
    case PedKeyAction::GoRemembered: PostToMain(kCmdPedGoRemembered); break;
    case PedKeyAction::None: break;
    }
}
