// afx/Preview.h
// Print preview: the main frame gives its client area to a preview view
// that shows one or two pages of the print view as the printer would print
// them, with a toolbar (a dialog bar from template AFX_IDD_PREVIEW_TOOLBAR:
// Print, Next, Previous, one/two pages, zoom in and out, Close).
// Pages are drawn by the print view's own hooks (OnPrepareDC, OnPrint)
// into an enhanced metafile whose reference is the printer's device
// context, then played onto the screen scaled to the page.
// Invariants:
//  (1) while the preview runs, the frame's menu, accelerators, control bars
//      and client are put away in the preview state, and come back exactly
//      when the preview ends (CFrameWnd::OnSetPreviewMode);
//  (2) commands reach the preview view first (an MDI frame skips its
//      children meanwhile);
//  (3) the print view hears OnBeginPrinting once when the preview starts
//      and OnEndPrintPreview (whose default ends printing) once when it
//      ends; the device context and run information stay valid during that
//      call: the preview view goes away only after it, when its own
//      message comes back;
//  (4) on success the preview view owns the preview state (deleted with
//      it); on failure DoPrintPreview leaves the state to its caller.
// Calls: gdi32 (metafiles), the frame, view and bar classes.
#ifndef KYV_AFX_PREVIEW_H
#define KYV_AFX_PREVIEW_H

#include <map>
#include <vector>

#include "afx/ControlBar.h"
#include "afx/Print.h"
#include "afx/View.h"

// What the frame put away for the preview, (1).
struct CPrintPreviewState {
    HMENU hMenu = nullptr;                // the menu bar
    HACCEL hAccelTable = nullptr;         // the frame's accelerators
    HWND hWndPane = nullptr;              // the client (view or MDI client), hidden
    std::vector<HWND> hiddenBars;         // control bars that were visible
    CView* pViewActiveOld = nullptr;      // the frame's active view
};

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView() = default;
    ~CPreviewView() override;

    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    // Starts the run on pPrintView: preparation in preview mode, the
    // printer's device context, OnBeginPrinting. FALSE when the print view
    // refused or there is no printer.
    virtual BOOL SetPrintView(CView* pPrintView);
    // Ends the preview (called by CView::OnEndPrintPreview): the frame gets
    // back what it put away, the original view becomes active again, and
    // this view goes once the current message is done, keeps (3).
    void ClosePreview();

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPageCount() const { return m_nPages; }         // pages shown side by side, 1 or 2
    UINT GetZoomState() const { return m_nZoomState; }
    // The last page, as far as known (0xFFFF while unknown).
    UINT GetLastPage() const { return m_nLastPage; }
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    void SetZoomState(UINT nNewState, UINT nPage, CPoint point);
    // Screen rectangle (client coordinates) of page slot 0 or 1; empty when
    // not shown.
    CRect GetPageRect(UINT nSlot) const;

    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    CPrintPreviewState* m_pPreviewState = nullptr;   // owned, (4)
    CDialogBar* m_pToolBar = nullptr;                // the preview's toolbar (deletes itself)
    CView* m_pOrigView = nullptr;                    // the view that started the preview
    CView* m_pPrintView = nullptr;                   // the view whose pages are shown
    CPrintInfo* m_pPreviewInfo = nullptr;            // owned
    CDC m_dcPrinter;                                 // the printer's context (attached, not owned)

protected:
    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyPreview(WPARAM wParam, LPARAM lParam);

    // The page drawn by the print view into a metafile (cached); null when
    // the page does not exist.
    HENHMETAFILE PageMetafile(UINT nPage);
    // Page size and printable area of the printer, device units.
    void PrinterGeometry(CSize& paper, CRect& printable) const;
    void MapAsPrinter(HDC meta) const;
    // Pixels per printer unit at the current zoom.
    double Scale() const;
    void UpdateScrollBars();
    void ShowPageDescription();

    UINT m_nCurrentPage = 1;       // first page shown
    UINT m_nPages = 1;             // pages side by side (1 or 2; 1 while zoomed)
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nLastPage = 0xFFFF;     // last existing page, 0xFFFF while unknown
    CPoint m_ptScroll;             // scroll offset while zoomed, pixels
    BOOL m_bClosing = FALSE;
    std::map<UINT, HENHMETAFILE> m_pages;   // page -> metafile, owned

    DECLARE_MESSAGE_MAP()
};

#endif
