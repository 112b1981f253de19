// afx/ListView.cpp
// See ListView.h.
#include "afx/ListView.h"

// Lends the view's window handle to m_list on each GetListCtrl call and clears it in OnDestroy and
// the destructor, so the wrapper keeps no handle of a window that is gone.
IMPLEMENT_DYNCREATE(CListView, CView)

BEGIN_MESSAGE_MAP(CListView, CView)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE_REFLECT(WM_DRAWITEM, OnDrawItemReflect)
END_MESSAGE_MAP()

CListView::~CListView() { m_list.m_hWnd = nullptr; }

CListCtrl& CListView::GetListCtrl() const
{
    m_list.m_hWnd = m_hWnd;
    return m_list;
}

BOOL CListView::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Set ahead of the base call, which then sees the list class.
    cs.lpszClass = WC_LISTVIEWW;
    return CView::PreCreateWindow(cs);
}

void CListView::OnDestroy()
{
    CView::OnDestroy();
    m_list.m_hWnd = nullptr;
}

LRESULT CListView::OnDrawItemReflect(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
