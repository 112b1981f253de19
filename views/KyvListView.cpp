// views/KyvListView.cpp
// See KyvListView.h.
#include "views/KyvListView.h"

#include <algorithm>

#include "edit/UIObject.h"

namespace {

// Backs the program's list views: row height from the font, a walk over the selected rows,
// printing handed on to the view's printing helper, and an owner-data variant whose row objects
// come from a cache. The walk keeps its position in the view itself, so GetFirstSelectedIndex has
// to come before GetNextSelectedIndex and only one walk can run at a time. In the owner-data
// variant, cache hints from the control and direct requests for a row both reach CreateItemObject
// through the same cache.
const int kClearAllAbove = 256;   // selected rows SelectItem clears one by one

} // namespace

int ListRowHeight(int fontHeight, int textHeight)
{
    // Height -13 with a 16 pixel cell gives 19, but with a 22 pixel cell it gives 22. A positive
    // height with a 16 pixel cell gives 22.
    const int height = fontHeight < 0 ? std::max(-fontHeight + 6, textHeight) : textHeight + 6;
    return height > 0 ? height : 12;
}

// ---- CKyvListView -------------------------------------------------------------

IMPLEMENT_DYNCREATE(CKyvListView, CListView)

BEGIN_MESSAGE_MAP(CKyvListView, CListView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrintCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreviewCommand)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE_REFLECT(WM_MEASUREITEM, OnMeasureItem)
END_MESSAGE_MAP()

CKyvListView::~CKyvListView() { delete m_pPrintObject; }

BOOL CKyvListView::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.style |= WS_CHILD | WS_VISIBLE | WS_BORDER;
    return CListView::PreCreateWindow(cs);
}

void CKyvListView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    CListView::OnEndPrintPreview(pDC, pInfo, point, pView);
    m_printing.EndPrintPreview(pDC, pInfo, point, pView);
}

CFileDialog* CKyvListView::CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                                  LPCWSTR lpszFilter)
{
    return CViewPrinting::NewOutputDialog(this, lpszDefExt, lpszFileName, dwFlags, lpszFilter);
}

void CKyvListView::PrintList() { m_printing.FilePrint(); }
void CKyvListView::PreviewList() { m_printing.FilePrintPreview(); }

CObject* CKyvListView::GetItemObject(int row)
{
    if (row < 0 || row >= GetListCtrl().GetItemCount())
        return nullptr;
    // The item data must be a CObject pointer or zero, since it is cast without a check.
    return reinterpret_cast<CObject*>(GetListCtrl().GetItemData(row));
}

int CKyvListView::GetSelectedCount() const { return (int)SendMessage(LVM_GETSELECTEDCOUNT); }

int CKyvListView::GetFirstSelectedIndex()
{
    CListCtrl& list = GetListCtrl();
    m_nSelectionCursor = -1;
    m_nSelectionLeft = GetSelectedCount();
    // The focus can sit on an unselected row, so its state is checked too; if that fails, the
    // ordinary walk finds the row.
    if (m_nSelectionLeft == 1) {
        const int focus = list.GetNextItem(-1, LVNI_FOCUSED);
        if (focus >= 0 && (list.GetItemState(focus, LVIS_SELECTED) & LVIS_SELECTED)) {
            m_nSelectionLeft = 0;
            m_nSelectionCursor = focus;
            return focus;
        }
    }
    return GetNextSelectedIndex();
}

int CKyvListView::GetNextSelectedIndex()
{
    if (m_nSelectionLeft <= 0)
        return -1;
    m_nSelectionCursor = GetListCtrl().GetNextItem(m_nSelectionCursor, LVNI_SELECTED);
    // When no further row is found, the count drops to 0 as well. Otherwise the cursor of -1 would
    // make the next call start again from the top.
    m_nSelectionLeft = m_nSelectionCursor >= 0 ? m_nSelectionLeft - 1 : 0;
    return m_nSelectionCursor;
}

std::vector<int> CKyvListView::GetSelectedRows()
{
    // This restarts the shared walk, so calling it inside another walk loses that walk's place.
    std::vector<int> rows;
    for (int row = GetFirstSelectedIndex(); row >= 0; row = GetNextSelectedIndex())
        rows.push_back(row);
    return rows;
}

CKyvObject* CKyvListView::GetItemRecord(int row)
{
    // The cast gives null both for a row without an object and for an object that is not a holder.
    auto* holder = dynamic_cast<CUIObjectHolder*>(GetItemObject(row));
    return holder ? holder->m_pObject : nullptr;
}

// After the default handling the control is told its size again, which
// makes it measure its rows with the new font.
LRESULT CKyvListView::OnSetFont(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    RECT r = {};
    ::GetWindowRect(m_hWnd, &r);
    WINDOWPOS pos = {};
    pos.hwnd = m_hWnd;
    pos.cx = r.right - r.left;
    pos.cy = r.bottom - r.top;
    // SWP_NOSIZE is left out on purpose: the control has to take this as a size change, although
    // the size is the same, to ask for the row height again.
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SendMessage(WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
    return result;
}

LRESULT CKyvListView::OnMeasureItem(WPARAM, LPARAM lParam)
{
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    // WM_GETFONT returns null while the control uses the system font, so a stock font stands in
    // for measuring.
    if (!font)
        font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTW lf = {};
    ::GetObjectW(font, sizeof lf, &lf);
    HDC dc = ::GetDC(m_hWnd);
    // A fresh device context has its own font, so the list's font must be selected before the
    // metrics are read, and the old one put back before release.
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    const int textHeight = tm.tmHeight;
    mis->itemHeight = (UINT)ListRowHeight(lf.lfHeight, textHeight);
    return TRUE;
}

// ---- CVirtualListView -----------------------------------------------------------

IMPLEMENT_DYNCREATE(CVirtualListView, CKyvListView)

BEGIN_MESSAGE_MAP(CVirtualListView, CKyvListView)
    ON_NOTIFY_REFLECT(LVN_ODCACHEHINT, OnOdCacheHint)
END_MESSAGE_MAP()

CVirtualListView::~CVirtualListView()
{
    m_cache.Reset();
    delete m_pFont;
}

BOOL CVirtualListView::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                              CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The control accepts LVS_OWNERDATA only at creation, so it cannot be added later in OnCreate.
    return CKyvListView::Create(lpszClassName, lpszWindowName, dwStyle | LVS_OWNERDATA, rect, pParentWnd, nID,
                                pContext);
}

int CVirtualListView::OnCreate(LPCREATESTRUCTW lpcs)
{
    if (CKyvListView::OnCreate(lpcs) == -1)
        return -1;
    ModifyStyle(LVS_SINGLESEL, LVS_OWNERDRAWFIXED);
    return 0;
}

CObject* CVirtualListView::GetItemObject(int row)
{
    // The cache owns the returned object; callers must not delete it or keep it past ResetCache.
    return m_cache.Get(row, [this](int r) { return CreateItemObject(r); });
}

void CVirtualListView::OnOdCacheHint(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* hint = reinterpret_cast<NMLVCACHEHINT*>(pNMHDR);
    m_cache.Hint(hint->iFrom, hint->iTo, [this](int r) { return CreateItemObject(r); });
    *pResult = 0;
}

int CVirtualListView::RowForMoveKey(UINT key)
{
    CListCtrl& list = GetListCtrl();
    const int count = list.GetItemCount();
    if (count < 1)
        return -1;
    // Without a focused row the movement counts from row 0, so Down then gives row 1.
    const int focus = std::max(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    const int top = list.GetTopIndex();
    const int page = std::max(list.GetCountPerPage(), 1);
    // In a list shorter than the page, the last row in view is the last row of the list.
    const int bottom = std::min(top + page - 1, count - 1);
    int row = -1;
    switch (key) {
    case VK_UP: row = focus - 1; break;
    case VK_DOWN: row = focus + 1; break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    // With rows 20 to 29 in view, Page Down from 25 gives 29, and from 29 it gives 38, so one row
    // of the old page stays as overlap. Page Up from 25 gives 20, and from 20 it gives 11.
    case VK_NEXT: row = focus < bottom ? bottom : focus + page - 1; break;
    case VK_PRIOR: row = focus > top ? top : focus - page + 1; break;
    default: return -1;
    }
    // Moves past either end stop at the first or last row, so Up on row 0 returns 0, not -1.
    return std::min(std::max(row, 0), count - 1);
}

int CVirtualListView::SelectItem(int row, BOOL clearOthers)
{
    CListCtrl& list = GetListCtrl();
    // The selected rows are cleared one by one: clearing row -1 walks every
    // row of the control, which costs a hundred milliseconds in a list of
    // 100,000. Only a large selection is cleared at once.
    if (clearOthers) {
        // Exactly 256 selected rows are still cleared singly; 257 are cleared at once.
        if (GetSelectedCount() > kClearAllAbove) {
            list.SetItemState(-1, 0, 0x000F);
        } else {
            for (int selected : GetSelectedRows())
                list.SetItemState(selected, 0, 0x000F);
        }
    }
    list.EnsureVisible(row, FALSE);
    // Without clearOthers the row joins the existing selection, while the focus moves to it in
    // either case.
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 1;
}
