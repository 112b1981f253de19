// app/SplashWnd.h
// The splash: bitmap 137 of the resource module (the language library once
// it is loaded) in a borderless topmost pop-up centred on the screen for
// two seconds while the program starts. It owns itself: made with new, it
// deletes itself when its timer fires; nobody keeps a pointer to it.
// Invariants:
//  (1) without the bitmap no window is made;
//  (2) x is the centred position with its lowest three bits cleared;
//  (3) the window never takes the activation from the program.
// Calls: the class library's window and GDI wrappers.
#ifndef KYV_APP_SPLASHWND_H
#define KYV_APP_SPLASHWND_H

#include "afx/afxwin.h"

const UINT kSplashBitmapId = 137;
const UINT kSplashMilliseconds = 2000;

// Left and top edge of a w x h splash on a screen (2).
POINT SplashPosition(int screenW, int screenH, int w, int h);

class CSplashWnd : public CWnd {
public:
    // Makes and shows the splash; null when the bitmap is missing (1) or
    // the window cannot be made.
    static CSplashWnd* Show(UINT milliseconds = kSplashMilliseconds);

    CBitmap m_bitmap;     // bitmap 137
    int m_nWidth = 0;     // of the bitmap, pixels
    int m_nHeight = 0;

protected:
    CSplashWnd() = default;
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

#endif
