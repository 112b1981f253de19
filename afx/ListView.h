// afx/ListView.h
// CListView: a view whose window is the system's report list control
// itself (SysListView32). The view object subclasses the control at its
// creation, so the control's own messages (painting, keys, scrolling)
// reach the control's procedure by default, and its notifications, sent to
// the frame, are reflected back to the view's map (ON_NOTIFY_REFLECT,
// ON_MESSAGE_REFLECT for WM_DRAWITEM and WM_MEASUREITEM).
// Invariants:
//  (1) the control paints itself: WM_PAINT never goes through OnDraw;
//  (2) GetListCtrl() works on the view's own window and never owns it.
// Calls: comctl32 through the list control wrapper.
#ifndef KYV_AFX_LISTVIEW_H
#define KYV_AFX_LISTVIEW_H

#include "afx/ListCtrl.h"
#include "afx/View.h"

class CListView : public CView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView() = default;
    ~CListView() override;

    // The list control operations on this view's window (2).
    CListCtrl& GetListCtrl() const;

    void OnDraw(CDC*) override {}
    // Draws one row of an owner-drawn list (the reflected WM_DRAWITEM);
    // the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}

protected:
    // The window class becomes the list control's; WS_CLIPSIBLINGS as any view.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void OnPaint() { Default(); }   // keeps (1)
    void OnDestroy();
    LRESULT OnDrawItemReflect(WPARAM, LPARAM lParam);

    mutable CListCtrl m_list;   // not attached: shares m_hWnd for the wrapper's calls (2)

    DECLARE_MESSAGE_MAP()
};

#endif
