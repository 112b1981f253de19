// media/SlideShowWnd.h
// CSlideShowWnd: the full-screen slide show of an item list. It steps
// through the items on a timer: each picture marked for the slide show is
// shown centred for its own slide time (or the `SlideTime` setting), other
// items are played as they come (videos to their end, sounds in the
// background), and the primary sound plays from the start. A key or a
// click ends the show, and so does the end of the list.
// Slide size: a picture larger than the screen is shrunk to the screen;
// with `SlideSize` on, every slide is fitted to the slide rectangle of
// `SlideRatio` percent of the screen (SlideFitSize).
// Invariants:
//  (1) the window object deletes itself when its window is destroyed, and
//      destroying it stops playback;
//  (2) the items are not owned; the list must outlive the window;
//  (3) timer 1 is the only timer and is killed before each step;
//  (4) the window is never destroyed while a video's wait runs inside a
//      step: a key or click then only asks the step to end the show.
// Calls: CMediaImage, MediaItems.h, MediaPlayback.h, MediaServices.h.
#ifndef KYV_MEDIA_SLIDESHOWWND_H
#define KYV_MEDIA_SLIDESHOWWND_H

#include "afx/afxwin.h"
#include "db/model/MediaItem.h"
#include "media/MediaImage.h"

#include <vector>

// The size a slide is shown at: the picture's own size, unless it is larger
// than the screen (then the screen) or the slide-size flag is on (then the
// slide rectangle), fitted to the picture's aspect.
SIZE SlideFitSize(SIZE picture, SIZE screen, int slideSizeFlag, const RECT& slideRect);
// The slide rectangle: 0, 0 and `ratio` percent of the screen, truncated;
// empty when the flag is 0.
RECT SlideRectangle(SIZE screen, int slideSizeFlag, int ratio);

class CSlideShowWnd : public CWnd {
public:
    // Creates the full-screen window and starts the show: the primary sound
    // (soundLine, the index of the primary sound in items, -1 none) plays and
    // the first slide comes up. The window, or null when the show already
    // ended (nothing to show) or could not start.
    static HWND Start(const std::vector<CMediaItem*>& items, int soundLine);

    std::vector<CMediaItem*> m_items;  // not owned (2)
    int m_nSoundLine;
    size_t m_nNext = 0;                // next item index
    COLORREF m_background;             // `SlideColor`
    int m_bSlideSize;                  // `SlideSize`
    RECT m_slideRect{};
    int m_nSlideTime = 0;              // tenths of a second; negative at the end
    CMediaImage m_image;
    SIZE m_screen{};
    int m_bPlaying = 0;                // inside a video played to its end
    int m_bEndAsked = 0;               // a key or click came meanwhile

    // One step of the show (timer 1, and once at the start).
    void Step(bool fromTimer);

protected:
    // Creates the window and starts the primary sound; Start runs the
    // first step.
    CSlideShowWnd(const std::vector<CMediaItem*>& items, int soundLine);
    int NextSlide();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT, UINT, UINT);
    void OnLButtonDown(UINT, CPoint);
    void OnDestroy();
    void PostNcDestroy() override { delete this; }  // keeps (1)
    void End();
    DECLARE_MESSAGE_MAP()
};

#endif
