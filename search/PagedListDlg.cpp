// search/PagedListDlg.cpp
// The paged pickers' base (PagedListDlg.h).
#include "search/PagedListDlg.h"

#include <algorithm>

// Keeps a list box, a scroll bar and a current entry in step with a pager that holds one page of a
// long range. Scroll messages and list keys move the pager, and ShowPage then rebuilds the list
// box and scroll bar from it. Scrolling may carry the current entry off the page, while a handled
// key ends in SelectLine, which makes an entry of the page current. SetUpList has to come before
// the first ShowPage, or the lines get no height of their own.
BEGIN_MESSAGE_MAP(CPagedListDlg, CKyvDialog)
    ON_MESSAGE(WM_VSCROLL, OnVScrollMsg)
    ON_MESSAGE(WM_VKEYTOITEM, OnVKeyToItem)
END_MESSAGE_MAP()

CPagedListDlg::CPagedListDlg(UINT templateId, UINT listId, UINT scrollId, CWnd* pParent)
    : CKyvDialog(templateId, pParent), m_nListId(listId), m_nScrollId(scrollId)
{
}

void CPagedListDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, m_nListId, m_list);
    DDX_Control(pDX, m_nScrollId, m_scroll);
}

void CPagedListDlg::SetUpList(int stopCount, const int* stops, const int* aligns)
{
    RECT r = {};
    m_list.GetClientRect(&r);
    // Integer division: 340 pixels over 21 lines give 16 each, with 4 left over at the bottom.
    m_nItemHeight = std::max<LONG>((r.bottom - r.top) / m_pager.PageLines(), 1);
    m_list.SetTabStopsEx(stopCount, stops, aligns);
}

LONG CPagedListDlg::CurrentRecord() const
{
    return m_nLine >= 0 && m_nLine < (int)m_pager.Page().size() ? m_pager.Page()[(size_t)m_nLine].record : 0;
}

void CPagedListDlg::OnOK()
{
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= (int)m_pager.Page().size()) {
        EndDialog(IDCANCEL);
        return;
    }
    m_nChosen = m_pager.Page()[(size_t)sel].record;
    EndDialog(IDOK);
}

void CPagedListDlg::ShowAround(LONG pos)
{
    m_pager.FillFrom(pos - 8);
    int line = m_pager.LineOf(pos);
    // When pos is not on the page the last line stands in for it; an empty page gives -1, and
    // SelectLine then leaves no line current.
    if (line < 0) line = (int)m_pager.Page().size() - 1;
    ShowPage();
    SelectLine(line);
}

void CPagedListDlg::ShowPage()
{
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    // This drops the list box's selection too, so a caller has to set it again after ShowPage.
    m_list.RemoveAllStrings();
    for (const CListPager::Entry& e : m_pager.Page()) {
        // Each line gets a page's share of the list's height.
        const int line = m_list.AddString(LineText(e));   // keeps (1)
        if (line >= 0 && m_nItemHeight > 0) m_list.SendMessage(LB_SETITEMHEIGHT, (WPARAM)line, m_nItemHeight);
    }
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    m_list.Invalidate();
    UpdateScrollBar();
}

void CPagedListDlg::UpdateScrollBar()
{
    const LONG max = m_pager.ScrollMax();
    m_scroll.SetRangeAndPos(0, (int)max, (int)m_pager.Thumb());
    m_scroll.EnableScrollBar(max == 0 ? ESB_DISABLE_BOTH
                             : m_pager.AtHigh() ? ESB_DISABLE_DOWN
                             : m_pager.AtLow() ? ESB_DISABLE_UP
                                               : ESB_ENABLE_BOTH);
}

void CPagedListDlg::SelectLine(int line)
{
    const int count = (int)m_pager.Page().size();
    if (count == 0) {
        m_nLine = -1;
        return;
    }
    m_nLine = std::max(0, std::min(line, count - 1));   // keeps (2)
    m_nPos = m_pager.Page()[(size_t)m_nLine].pos;
    m_list.SetCurSel(m_nLine);
    // Setting the selection from code sends no LBN_SELCHANGE, so the derived window is told here.
    OnCurrentChanged();
}

void CPagedListDlg::OnSelChange()
{
    const int sel = m_list.GetCurSel();
    if (sel >= 0) SelectLine(sel);
}

void CPagedListDlg::OnScroll(int code, int thumb)
{
    switch (code) {
    case SB_LINEUP: m_pager.LineUp(); break;
    case SB_LINEDOWN: m_pager.LineDown(); break;
    case SB_PAGEUP:
        for (int i = 0; i < m_nPageStep && m_pager.LineUp(); ++i) {}
        break;
    case SB_PAGEDOWN:
        for (int i = 0; i < m_nPageStep && m_pager.LineDown(); ++i) {}
        break;
    case SB_TOP: m_pager.FillFrom(m_pager.Low()); break;
    case SB_BOTTOM: m_pager.FillEndingAt(m_pager.High()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // A drag can report the same position repeatedly; leaving early saves reading and drawing
        // the page again.
        if (thumb == m_pager.Thumb()) return;
        m_pager.ScrollTo(thumb);
        break;
    default: return;
    }
    ShowPage();
    // The current entry keeps its selection while it is on the page (2).
    m_nLine = m_pager.LineOf(m_nPos);
    // Off the page the line is -1, which clears the selection; m_nPos stays, so the entry is
    // selected again once it scrolls back.
    m_list.SetCurSel(m_nLine);
}

LRESULT CPagedListDlg::OnVScrollMsg(WPARAM wParam, LPARAM lParam)
{
    if ((HWND)lParam != m_scroll.m_hWnd) return 0;
    int thumb = HIWORD(wParam);
    if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) thumb = m_scroll.GetTrackPos();
    OnScroll(LOWORD(wParam), thumb);
    return 0;
}

int CPagedListDlg::OnListKey(UINT vk)
{
    if (m_pager.Page().empty()) return -1;
    int caret = m_nLine;
    if (caret < 0) {   // the current entry is off the page: the page comes back around it
        m_pager.FillFrom(m_nPos - 8);
        caret = std::max(m_pager.LineOf(m_nPos), 0);
    }
    switch (vk) {
    case VK_PRIOR: {
        int done = 0;
        while (done < m_nPageStep && m_pager.LineUp()) ++done;
        caret = std::max(caret - (m_nPageStep - done), 0);
        break;
    }
    case VK_NEXT: {
        int done = 0;
        while (done < m_nPageStep && m_pager.LineDown()) ++done;
        caret += m_nPageStep - done;
        break;
    }
    case VK_HOME:
        if (!m_pager.AtLow()) m_pager.FillFrom(m_pager.Low());
        caret = 0;
        break;
    case VK_END:
        if (!m_pager.AtHigh()) m_pager.FillEndingAt(m_pager.High());
        // One past the last index of a full page; SelectLine brings 16 back to 15.
        caret = m_pager.PageLines();
        break;
    case VK_UP:
        // On the top line the caret stays at 0 and the page slides instead, so the entry above
        // becomes current.
        if (caret > 0) --caret;
        else m_pager.LineUp();
        break;
    case VK_DOWN:
        if (caret < (int)m_pager.Page().size() - 1) ++caret;
        else m_pager.LineDown();
        break;
    default: return -1;
    }
    ShowPage();
    SelectLine(caret);   // clamped to the page's last line
    // In reply to WM_VKEYTOITEM, -2 tells the list box to do nothing more, while -1 asks for its
    // default action.
    return -2;
}

LRESULT CPagedListDlg::OnVKeyToItem(WPARAM wParam, LPARAM lParam)
{
    if ((HWND)lParam != m_list.m_hWnd) return -1;
    return OnListKey(LOWORD(wParam));
}
