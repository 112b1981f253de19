// afx/RectTracker.h
// CRectTracker: the rubber band a user draws with the mouse on a window.
// TrackRubberBand captures the mouse from a button press, follows the
// pointer with a dotted rectangle until the button is released (accepted)
// or Escape is pressed or the capture is lost (cancelled). A derived class
// keeps the moving corner where it wants it through AdjustRect.
// Invariants:
//  (1) the capture is released and the last dotted rectangle erased on
//      every way out of the loop;
//  (2) m_rect holds the band in client coordinates of the tracked window,
//      its first corner at the press point, its second at the pointer (in
//      either order unless inverting is not allowed).
// Calls: user32 (capture, message loop, focus rectangles).
#ifndef KYV_AFX_RECTTRACKER_H
#define KYV_AFX_RECTTRACKER_H

#include "afx/Wnd.h"

class CRectTracker {
public:
    enum StyleFlags { solidLine = 1, dottedLine = 2, hatchedBorder = 4, resizeInside = 8, resizeOutside = 16,
                      hatchInside = 32 };
    // The handle a rubber band moves: its bottom-right corner.
    enum { hitBottomRight = 2 };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}
    virtual ~CRectTracker() = default;

    CRect m_rect;          // the band, client coordinates
    UINT m_nStyle = 0;

    // Tracks from the point (client coordinates of pWnd) while the left
    // button is down. TRUE when the button was released over a band that is
    // not empty; FALSE when cancelled. Without bAllowInvert the band is
    // normalised.
    BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);
    // Called with the band after each move; the default keeps it.
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    // Called after the band changed (old band given).
    virtual void OnChangedRect(const CRect& rectOld);
};

#endif
