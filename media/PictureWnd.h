// media/PictureWnd.h
// CPictureWnd: the popup window that shows one picture fitted to the
// screen. The opener sets the title and path, loads the picture into the
// window's picture object and applies the item's transforms, then calls
// Create. Making the window larger loads the picture again at the new size
// (dragging only the bottom or only the right edge grows it both ways); the
// window then wraps the picture again.
// Invariants:
//  (1) the window object deletes itself when its window is destroyed;
//  (2) the client area is never larger than the screen's work room
//      (screen less frame, caption and menu), and after each fit it equals
//      the picture's size;
//  (3) size changes made by the window itself while fitting are ignored.
// Calls: CMediaImage, MediaItems.h (paths and transforms of an item).
#ifndef KYV_MEDIA_PICTUREWND_H
#define KYV_MEDIA_PICTUREWND_H

#include "afx/afxwin.h"
#include "db/model/MediaItem.h"
#include "media/MediaImage.h"

class CPictureWnd : public CWnd {
public:
    explicit CPictureWnd(CWnd* pParent);

    SIZE m_maxClient{};         // the largest client size (2)
    int m_bFirstSize = 1;       // the first size change only clears this
    int m_bFitted = 0;          // set after each fit; size changes count only then (3)
    CWnd* m_pParent;            // owner window
    CMediaImage m_image;        // the picture with the item's transforms applied
    CString m_title;            // caption; empty: the path's file name
    CString m_path;             // the picture's full path (reloaded on resize)

    // Creates and shows the window around the picture; FALSE on failure
    // (the object is then the caller's to delete).
    BOOL Create();
    // Shrinks the picture to the largest client size when it is larger, and
    // sizes the window around it (2).
    void FitToScreen();

protected:
    int OnCreate(LPCREATESTRUCTW cs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void PostNcDestroy() override { delete this; }  // keeps (1)
    DECLARE_MESSAGE_MAP()
};

// Shows an item's picture in the picture window `window` when it still
// names a visible window (reloaded, refitted, restored and activated), else
// in a new picture window owned by `owner`. The caption is `title`, or the
// file name when it is empty. `window` receives the window's handle, or
// null when the picture could not be loaded (no new window remains).
// Returns the window or null.
HWND ShowPictureInWindow(CWnd* owner, const CMediaItem& item, const CString& title, HWND& window);

#endif
