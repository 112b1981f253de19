// afx/StatusBar.cpp
// CStatusBar: panes by indicator ids, their widths, texts and idle update
// (see ControlBar.h, (2) and (3)). Pane 0 also answers the window-text
// messages, so SetWindowText on the bar writes the prompt pane.
#include "afx/ControlBar.h"

#include <algorithm>

#include "afx/FrameWnd.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

const int kPaneMargin = 5;   // pixels beside a pane's text, each side: the control
                             // draws its text a few pixels in from the part's edge

} // namespace

// The state of one pane, changed by the update handlers.
class CStatusCmdUI : public CCmdUI {
public:
    // Disabling only sets a style bit: the pane keeps its text in the list while ShowPaneText
    // shows a blank, so enabling it brings the text back.
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        CStatusBar* bar = Bar();
        UINT style = bar->GetPaneStyle((int)m_nIndex) & ~SBPS_DISABLED;
        bar->SetPaneStyle((int)m_nIndex, bOn ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        CStatusBar* bar = Bar();
        UINT style = bar->GetPaneStyle((int)m_nIndex) & ~SBPS_POPOUT;
        bar->SetPaneStyle((int)m_nIndex, nCheck ? style | SBPS_POPOUT : style);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCWSTR lpszText) override { Bar()->SetPaneText((int)m_nIndex, lpszText); }
private:
    // Relies on OnUpdateCmdUI having stored the bar itself in m_pOther.
    CStatusBar* Bar() const { return static_cast<CStatusBar*>(m_pOther); }
};

// Returns the right edge of each pane in client pixels. Example: text widths 0 (stretch), 30 and
// 30, margin 5, client 300, right 20. The widths are 10, 40 and 40, and 280 pixels are available;
// the stretch pane gets 280 - 80 = 200, so the edges are 200, 240 and 280.
std::vector<int> AfxStatusPaneEdges(const std::vector<AFX_STATUSPANE>& panes, int cxClient, int cxMargin, int cxRight)
{
    std::vector<int> widths;
    int total = 0;
    int stretch = -1;
    for (size_t i = 0; i < panes.size(); ++i) {
        widths.push_back(std::max(panes[i].cxText, 0) + 2 * cxMargin);
        total += widths.back();
        if (stretch < 0 && (panes[i].nStyle & SBPS_STRETCH))
            stretch = (int)i;
    }
    const int avail = cxClient - cxRight;
    // Only the first stretch pane takes the spare room, and it never gets narrower than its text
    // and margins. In a window too small for all panes the edges run past the available width.
    if (stretch >= 0) {
        int rest = avail - (total - widths[(size_t)stretch]);
        if (rest > widths[(size_t)stretch]) {
            total += rest - widths[(size_t)stretch];
            widths[(size_t)stretch] = rest;
        }
    }
    std::vector<int> edges;
    // Without a stretch pane the panes are pushed to the right. The gap on the left falls to the
    // first pane, since the control starts its first part at 0.
    int x = std::max(0, avail - total);
    for (int w : widths) {
        x += w;
        edges.push_back(x);
    }
    return edges;
}

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // The frame places the bar; the control neither sizes nor moves itself.
    if (!CreateBar(STATUSCLASSNAMEW, dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE, dwStyle, pParentWnd, nID))
        return FALSE;
    // m_ctrl borrows the bar's own handle: both objects stand for one window, and PostNcDestroy
    // clears the handle again.
    m_ctrl.m_hWnd = m_hWnd;
    return TRUE;
}

void CStatusBar::PostNcDestroy()
{
    m_ctrl.m_hWnd = nullptr;
    CControlBar::PostNcDestroy();
}

int CStatusBar::TextWidth(const CString& text) const
{
    // Without a window there is no font to measure with, so indicators set before creation get
    // panes of margin width only.
    if (!m_hWnd || text.IsEmpty())
        return 0;
    HDC dc = ::GetDC(m_hWnd);
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    CSelectGuard select(dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // The panes are built in a local list, so a string that fails to load leaves the bar's present
    // panes untouched.
    std::vector<AFX_STATUSPANE> panes;
    bool stretchGiven = false;
    for (int i = 0; i < nIDCount; ++i) {
        AFX_STATUSPANE pane;
        pane.nID = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
        if (pane.nID == ID_SEPARATOR) {
            // Only the first separator becomes the borderless stretch pane; later ones keep the
            // default style and width. A null array gives nIDCount separators.
            if (!stretchGiven) {
                pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
                stretchGiven = true;
            }
        } else {
            if (!pane.strText.LoadString(pane.nID))
                return FALSE;
            // The width is fixed here from the resource text, so that string should be as wide as
            // the longest text expected; SetPaneText does not measure again.
            pane.cxText = TextWidth(pane.strText);
        }
        panes.push_back(pane);
    }
    m_panes = panes;
    UpdateParts();
    return TRUE;
}

// Gives the first match, so of several panes with the same id only the leftmost is found.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[(size_t)nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (m_hWnd && nIndex >= 0 && nIndex < GetCount())
        m_ctrl.GetRect(nIndex, lpRect);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = 0;
    nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const AFX_STATUSPANE& pane = m_panes[(size_t)nIndex];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    AFX_STATUSPANE& pane = m_panes[(size_t)nIndex];
    pane.nID = nID;
    pane.nStyle = nStyle;
    // This is the text width alone; AfxStatusPaneEdges adds the margin on both sides.
    pane.cxText = cxWidth;
    UpdateParts();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[(size_t)nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    // An unchanged style returns early, which spares the control a redraw when idle updates repeat
    // the same state.
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[(size_t)nIndex].nStyle == nStyle)
        return;
    m_panes[(size_t)nIndex].nStyle = nStyle;
    // Resends text and border only. A changed stretch flag shows in the widths at the next
    // UpdateParts.
    ShowPaneText(nIndex);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[(size_t)nIndex].strText : CString();
}

// Keeps (3): the list first, then the control.
BOOL CStatusBar::SetPaneText(int nIndex, LPCWSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CString text(lpszNewText);
    AFX_STATUSPANE& pane = m_panes[(size_t)nIndex];
    if (pane.strText == text)
        return TRUE;
    // With bUpdate FALSE only the list changes, and the control gets the text at the next
    // ShowPaneText for this pane.
    pane.strText = text;
    if (bUpdate)
        ShowPaneText(nIndex);
    return TRUE;
}

void CStatusBar::ShowPaneText(int nIndex)
{
    if (!m_hWnd)
        return;
    const AFX_STATUSPANE& pane = m_panes[(size_t)nIndex];
    // The pane styles use the same bits as the control's SBT_ drawing types, so masking is enough
    // to convert them.
    const int type = (int)(pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT));
    m_ctrl.SetText((pane.nStyle & SBPS_DISABLED) ? L"" : (LPCWSTR)pane.strText, nIndex, type);
}

void CStatusBar::UpdateParts()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // The last pane ends where the size grip begins, so that its text is
    // not drawn under the grip.
    const int grip = (::GetWindowLongW(m_hWnd, GWL_STYLE) & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    std::vector<int> edges = AfxStatusPaneEdges(m_panes, client.Width(), kPaneMargin, grip);
    if (edges.empty()) {
        // An edge of -1 extends a part to the right border, so a bar without panes is one plain
        // part.
        int all = -1;
        m_ctrl.SetParts(1, &all);
        return;
    }
    // The parts must exist before their texts are sent, so every text follows the new edges.
    m_ctrl.SetParts((int)edges.size(), edges.data());
    for (int i = 0; i < GetCount(); ++i)
        ShowPaneText(i);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The text's height and the control's borders (or a small icon, when
    // taller), as the control itself would size.
    int borders[3] = {0, 0, 0};
    if (m_hWnd)
        SendMessage(SB_GETBORDERS, 0, (LPARAM)borders);
    int textHeight = 0;
    if (m_hWnd) {
        HDC dc = ::GetDC(m_hWnd);
        HFONT font = (HFONT)SendMessage(WM_GETFONT);
        CSelectGuard select(dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        ::ReleaseDC(m_hWnd, dc);
        textHeight = tm.tmHeight;
    }
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // borders[1] is the vertical border width, counted at top and bottom. With text height 16, a
    // small icon of 16 and a border of 2 this gives max(18, 16) + 4 + 4 = 26.
    size.cy = std::max(textHeight + 2, ::GetSystemMetrics(SM_CYSMICON)) + 2 * borders[1] + 4;
    return size;
}

void CStatusBar::PlaceInFrame(CRect& rcRemaining)
{
    // The base class places the bar first; the parts are then computed from the resulting client
    // width.
    CControlBar::PlaceInFrame(rcRemaining);
    UpdateParts();
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The control handles its new size first. The edges are absolute pixels, so they have to be
    // computed again after each resize.
    Default();
    UpdateParts();
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The message does not reach the control's own handler; the text goes through the pane list,
    // so that list and control agree. With no panes the answer is FALSE.
    return SetPaneText(0, reinterpret_cast<LPCWSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    wchar_t* buffer = reinterpret_cast<wchar_t*>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    CString text = GetPaneText(0);
    // wParam counts the terminating null as well: with "Ready" and wParam 4 the buffer gets "Rea"
    // and a null, and 3 is returned.
    int n = std::min(text.GetLength(), (int)wParam - 1);
    wmemcpy(buffer, text, (size_t)n);
    buffer[n] = 0;
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) { return GetPaneText(0).GetLength(); }

// Keeps (2) for the panes: only panes with an id are updated, and a pane
// without a handler keeps its state.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (int i = 0; i < GetCount(); ++i) {
        // The one state object serves all panes in turn, so id and index are set anew before each
        // DoUpdate.
        state.m_nID = m_panes[(size_t)i].nID;
        if (state.m_nID == 0)
            continue;
        state.m_nIndex = (UINT)i;
        state.DoUpdate(pTarget, FALSE);
    }
}
