// ui/OwnerDrawButtons.cpp
// Push button and check box drawn with complex-script text (see the header;
// keeps (1), (2)).
#include "ui/OwnerDrawButtons.h"

#include "text/ScriptText.h"

namespace {

const int kTextInset = 4;      // pixels between an edge and the caption
const int kCheckBoxSize = 13;  // pixels
// Measured from the box's left edge, so with a box 13 pixels wide it leaves a gap of 6 pixels
// before the caption.
const int kCheckTextX = 19;    // caption start right of the check box's left edge

// The alignment bits of a style, each taken only when set alone on its axis.
UINT HorizontalAlign(DWORD style) { return style & BS_CENTER; }
// BS_VCENTER is BS_TOP and BS_BOTTOM together, so the mask yields one of four values. Both bits
// set, or neither, match no case in the switches below and fall to their default, which centres.
// HorizontalAlign works the same way with BS_LEFT and BS_RIGHT.
UINT VerticalAlign(DWORD style) { return style & BS_VCENTER; }

// Device context of a window with the window's font selected and clipping
// to a rectangle; both undone on destruction.
class ButtonDC {
public:
    ButtonDC(HWND hwnd, HDC dc, const RECT& clip) : m_hwnd(hwnd), m_dc(dc ? dc : ::GetDC(hwnd)), m_owns(!dc)
    {
        // SaveDC comes before the clip, font and background mode are changed, so the one RestoreDC
        // in the destructor undoes these and also any text colour or alignment the caller sets
        // later.
        m_saved = ::SaveDC(m_dc);
        ::IntersectClipRect(m_dc, clip.left, clip.top, clip.right, clip.bottom);
        if (HFONT font = (HFONT)::SendMessageW(hwnd, WM_GETFONT, 0, 0))
            ::SelectObject(m_dc, font);
        ::SetBkMode(m_dc, TRANSPARENT);
    }
    ~ButtonDC()
    {
        ::RestoreDC(m_dc, m_saved);
        if (m_owns)
            ::ReleaseDC(m_hwnd, m_dc);
    }
    // A copy would restore, and perhaps release, the same context twice.
    ButtonDC(const ButtonDC&) = delete;
    ButtonDC& operator=(const ButtonDC&) = delete;
    HDC Get() const { return m_dc; }
private:
    HWND m_hwnd;
    HDC m_dc;
    bool m_owns;
    int m_saved = 0;
};

} // namespace

// ---- CScriptButton ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScriptButton, CButton)
    ON_MESSAGE(WM_SETTEXTU, SetCaption)
    ON_MESSAGE_REFLECT(WM_DRAWITEM, OnReflectedDrawItem)
END_MESSAGE_MAP()

LRESULT CScriptButton::OnReflectedDrawItem(WPARAM, LPARAM lParam)
{
    // Windows sends WM_DRAWITEM to the button's parent; the class library's reflection brings it
    // back here. TRUE reports the message as handled.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CScriptButton::SetCaption(WPARAM, LPARAM text)
{
    // Without the owner-draw style the system would go on painting the button itself and
    // WM_DRAWITEM would not arrive. The style is set even for an empty caption, which then shows
    // as a blank button face.
    ModifyStyle(0, BS_OWNERDRAW);
    m_strCaption.Empty();
    m_bFirstCaptionPending = 0;
    const wchar_t* psz = reinterpret_cast<const wchar_t*>(text);
    if (psz && *psz)
        m_strCaption = psz;
    Invalidate(TRUE);
    return 1;
}

void CScriptButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItem)
{
    CRect client;
    GetClientRect(&client);
    // The record's context when there is one (a paint or a picture of the
    // window, WM_PRINTCLIENT), else one of its own window.
    const bool given = lpDrawItem && lpDrawItem->hDC;
    // The inner block makes ButtonDC restore the context before the release after the block.
    // ButtonDC is handed this context and so does not release it itself.
    HDC own = given ? lpDrawItem->hDC : ::GetDC(m_hWnd);
    {
        ::FillRect(own, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        ButtonDC dc(m_hWnd, own, client);
        // Pushed and focus state are asked from the control, not read from the record, because the
        // record may be null.
        UINT state = (UINT)SendMessage(BM_GETSTATE);
        bool pushed = (state & BST_PUSHED) != 0;
        CRect face = client;
        ::DrawFrameControl(dc.Get(), &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        ::SetTextColor(dc.Get(), ::GetSysColor(COLOR_BTNTEXT));

        DWORD style = GetStyle();
        int x;
        UINT align;
        // x is the point the text alignment refers to: for a client area 100 pixels wide it is 4
        // for left, 96 for right and 50 for centred text.
        switch (HorizontalAlign(style)) {
        case BS_LEFT: x = client.left + kTextInset; align = TA_LEFT; break;
        case BS_RIGHT: x = client.right - kTextInset; align = TA_RIGHT; break;
        default: x = (client.left + client.right) / 2; align = TA_CENTER; break;
        }
        int y;
        switch (VerticalAlign(style)) {
        case BS_TOP: y = client.top + kTextInset; align |= TA_TOP; break;
        case BS_BOTTOM: y = client.bottom - kTextInset; align |= TA_BOTTOM; break;
        // GDI has no vertical centring for text, so the top is computed from the measured height:
        // a client area 30 high and text 16 high give y = 15 - 8 = 7. If measuring fails, the text
        // starts at the top inset.
        default: {
            SIZE size;
            if (GetTextExtentScript(dc.Get(), m_strCaption, m_strCaption.GetLength(), &size))
                y = (client.top + client.bottom) / 2 - size.cy / 2;
            else
                y = client.top + kTextInset;
            align |= TA_TOP;
            break;
        }
        }
        // The caption moves one pixel right and down together with the sunken frame.
        if (pushed) {
            ++x;
            ++y;
        }
        ::SetTextAlign(dc.Get(), align);
        TextOutScript(dc.Get(), x, y, &client, m_strCaption, m_strCaption.GetLength(), true);
        if (state & BST_FOCUS) {
            // DrawFocusRect works by XOR, so a second call on the same spot would erase the frame;
            // the background filled at the start of each drawing prevents that.
            CRect focus = client;
            focus.DeflateRect(3, 3);
            ::DrawFocusRect(dc.Get(), &focus);
        }
    }
    if (!given)
        ::ReleaseDC(m_hWnd, own);
}

// ---- CToggleButton ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToggleButton, CButton)
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SETTEXTU, SetCaption)
    ON_MESSAGE_REFLECT(WM_DRAWITEM, OnReflectedDrawItem)
END_MESSAGE_MAP()

LRESULT CToggleButton::OnReflectedDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

// Reached from the first caption or the first paint, whichever comes first. Clearing the flag
// keeps the other from doing it again, and keeps OnPaint from overwriting a caption already set
// with the window text.
void CToggleButton::BecomeOwnerDrawn()
{
    m_bFirstPaintPending = 0;
    ModifyStyle(0, BS_OWNERDRAW);
    SetTimer(kRepaintTimer, 100);
}

LRESULT CToggleButton::SetCaption(WPARAM, LPARAM text)
{
    const wchar_t* psz = reinterpret_cast<const wchar_t*>(text);
    CString next(psz);
    // Sending the same caption again causes no repaint. The switch to owner drawing below does not
    // depend on this test, so a first caption equal to the empty start value still makes it.
    if (next != m_strCaption) {
        m_strCaption = next;
        Invalidate(TRUE);
    }
    if (m_bFirstPaintPending)
        BecomeOwnerDrawn();
    return 1;
}

void CToggleButton::SetCheck(int nCheck)
{
    // Any nonzero value becomes 1, so SetCheck(5) on a checked box counts as no change.
    int32_t value = nCheck ? 1 : 0;
    if (value != m_nChecked) {
        m_nChecked = value;
        Invalidate(TRUE);
    }
}

void CToggleButton::OnLButtonUp(UINT, CPoint)
{
    // The pushed bit is set only while the mouse is over the held button; a release elsewhere
    // leaves the check mark as it was. The flip must precede Default, which lets the system send
    // the click to the parent, whose handler may call GetCheck.
    if (SendMessage(BM_GETSTATE) & BST_PUSHED)
        m_nChecked = !m_nChecked;
    Default();
}

void CToggleButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRepaintTimer) {
        // Killing the timer makes it fire once; otherwise the button would repaint every 100 ms.
        KillTimer(kRepaintTimer);
        Invalidate(TRUE);
    }
    Default();
}

void CToggleButton::OnPaint()
{
    // No caption has been set yet, so the text from the dialog template becomes the caption.
    if (m_bFirstPaintPending) {
        GetWindowText(m_strCaption);
        BecomeOwnerDrawn();
    }
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // WM_PAINT is turned into the same record that a reflected WM_DRAWITEM brings, so both end in
    // DrawItem. DrawItem takes only the context and the disabled flag from it; the check mark
    // comes from m_nChecked.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)GetDlgCtrlID();
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (m_nChecked ? ODS_CHECKED : 0) | (IsWindowEnabled() ? 0 : ODS_DISABLED) |
                    (::GetFocus() == m_hWnd ? ODS_FOCUS : 0);
    dis.hwndItem = m_hWnd;
    dis.hDC = dc;
    GetClientRect(&dis.rcItem);
    DrawItem(&dis);
    ::EndPaint(m_hWnd, &ps);
}

void CToggleButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItem)
{
    if (!lpDrawItem || !lpDrawItem->hDC)
        return;
    CRect client;
    GetClientRect(&client);
    ::FillRect(lpDrawItem->hDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ButtonDC dc(m_hWnd, lpDrawItem->hDC, client);
    ::SetTextAlign(dc.Get(), TA_LEFT | TA_TOP);

    UINT state = (UINT)SendMessage(BM_GETSTATE);
    UINT box = DFCS_BUTTONCHECK | (m_nChecked ? DFCS_CHECKED : 0) | ((state & BST_PUSHED) ? DFCS_PUSHED : 0) |
               (IsWindowEnabled() ? 0 : DFCS_INACTIVE);
    // Stays zero when there is nothing to measure, which keeps the positions below defined.
    SIZE text = {};
    GetTextExtentScript(dc.Get(), m_strCaption, m_strCaption.GetLength(), &text);

    int textTop, boxTop;
    // Box and caption are placed separately because their heights differ. With a client height of
    // 20 and text 16 high, centring gives textTop 2 and boxTop 3; bottom alignment gives 4 and 7.
    switch (VerticalAlign(GetStyle())) {
    case BS_TOP: textTop = boxTop = client.top; break;
    case BS_BOTTOM: boxTop = client.top + client.bottom - kCheckBoxSize; textTop = client.bottom - text.cy; break;
    default:
        textTop = (client.top + client.bottom) / 2 - text.cy / 2;
        boxTop = client.top + (client.bottom - kCheckBoxSize) / 2;
        break;
    }
    CRect boxRect(client.left, boxTop, client.left + kCheckBoxSize, boxTop + kCheckBoxSize);
    ::DrawFrameControl(dc.Get(), &boxRect, DFC_BUTTON, box);

    int x = client.left + kCheckTextX;
    if (lpDrawItem->itemState & ODS_DISABLED) {
        // System brushes and stock pens are shared, so they are selected and put back but not
        // deleted.
        HGDIOBJ oldBrush = ::SelectObject(dc.Get(), ::GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ oldPen = ::SelectObject(dc.Get(), ::GetStockObject(NULL_PEN));
        ::SetTextColor(dc.Get(), ::GetSysColor(COLOR_GRAYTEXT));
        TextOutScript(dc.Get(), x, textTop, &client, m_strCaption, m_strCaption.GetLength(), true);
        ::SelectObject(dc.Get(), oldPen);
        ::SelectObject(dc.Get(), oldBrush);
    } else {
        TextOutScript(dc.Get(), x, textTop, &client, m_strCaption, m_strCaption.GetLength(), true);
    }
    // The frame surrounds the caption, not the box. Text 40 pixels wide starting at x = 19 gets a
    // frame from 17 to 61; an empty caption gets none.
    if ((state & BST_FOCUS) && !m_strCaption.IsEmpty()) {
        CRect focus(x - 2, textTop - 1, x + text.cx + 2, textTop + text.cy + 1);
        ::DrawFocusRect(dc.Get(), &focus);
    }
}
