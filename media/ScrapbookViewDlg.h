// media/ScrapbookViewDlg.h
// The scrapbook view (template 308): the pictures of an item list that are
// marked for the scrapbook, six to a page over the whole desktop, each with
// its title, its description and, when it has one, a button that plays its
// sound. Previous and next turn the pages.
// Layout (LayoutScrapbookView), with W and H the client size, u = W / 48
// and v = H / 105: the buttons sit 2v above the bottom (previous at u from
// the left, next u from the right, OK and Help u / 3 either side of the
// middle); the caption u / 3 above them; three columns of width
// C = (W - 6u) / 3 starting at u + k (C + 2u); two rows of pitch
// P = (buttons' top - v) / 2 starting at v + r P. A cell holds its title,
// the picture frame (P - 5v - title - description high), the description
// v below the frame, and the sound button at the frame's top right.
// Invariants:
//  (1) only pictures with the scrapbook bit count, in list order; the start
//      index counts only them;
//  (2) leaving a page or the view stops playback;
//  (3) the items are not owned.
// Calls: CMediaImage, afx/BitmapButton, MediaItems.h, MediaPlayback.h,
// MediaServices.h.
#ifndef KYV_MEDIA_SCRAPBOOKVIEWDLG_H
#define KYV_MEDIA_SCRAPBOOKVIEWDLG_H

#include "afx/BitmapButton.h"
#include "db/model/MediaItem.h"
#include "media/MediaImage.h"
#include "ui/KyvDialog.h"

#include <cstdint>

constexpr int kScrapbookViewSlots = 6;

struct ScrapbookViewSizes {
    SIZE previous, next, ok, help, caption, sound;
    int titleHeight, descriptionHeight;
};

struct ScrapbookViewLayout {
    RECT previous, next, ok, help, caption;
    RECT title[kScrapbookViewSlots], frame[kScrapbookViewSlots], description[kScrapbookViewSlots],
        sound[kScrapbookViewSlots];
};

// The places of every control for a client of W x H (see the file comment).
ScrapbookViewLayout LayoutScrapbookView(int W, int H, const ScrapbookViewSizes& sizes);

class CScrapbookViewDlg : public CKyvDialog {
public:
    explicit CScrapbookViewDlg(CWnd* pParent = nullptr);

    CMediaImage m_images[kScrapbookViewSlots];
    CBitmapButton m_previous, m_next, m_sound[kScrapbookViewSlots];
    CString m_soundPaths[kScrapbookViewSlots];
    CString m_caption;                  // set by the opener
    CMediaItem* m_pItems = nullptr;     // the item list, not owned (3); set by the opener
    int32_t m_nOwner = 0;               // set by the opener
    COLORREF m_background;              // `ScrapColor`
    int m_nStart = 0;                   // scrapbook pictures before the page (1)
    int m_nCount = 0;                   // scrapbook pictures of the list

    void NextPage();
    void PreviousPage();

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Layout();
    void FillPage();
    RECT FrameRect(int slot) const;
    DECLARE_MESSAGE_MAP()
};

#endif
