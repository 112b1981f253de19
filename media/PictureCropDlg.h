// media/PictureCropDlg.h
// The crop-and-size dialog (template 336): how one picture item is shown.
// Crop margins are typed in the locale's length unit (millimetres with one
// decimal, or inches with two), stepped with spin buttons or drawn with the
// mouse on the picture; the quarter turns and mirrors, the slide time, the
// slide-show and scrapbook flags and the attached sound are set beside them.
// The dialog works on the picture object's margins, turns and flip mode
// and hands them to the item only at OK.
// Invariants:
//  (1) every change of turns, mirrors or margins reloads the picture at the
//      next paint and applies the working values from scratch, so
//      transforms never pile up on the bitmap;
//  (2) the item changes only at OK; after a failed load OK keeps the
//      item's own margins, turns and flip;
//  (3) margins that would leave less than one unit of the picture along an
//      axis are never applied;
//  (4) the sound path is stored in the form of every multimedia path
//      (without the family file's folder when inside it).
// Calls: CMediaImage, CropGeometry.h, ui/NumberEdit, MediaItems.h,
// afx/RectTracker.
#ifndef KYV_MEDIA_PICTURECROPDLG_H
#define KYV_MEDIA_PICTURECROPDLG_H

#include "afx/RectTracker.h"
#include "afx/ScrollControls.h"
#include "db/model/MediaItem.h"
#include "media/MediaImage.h"
#include "ui/KyvDialog.h"
#include "ui/NumberEdit.h"

#include <cstdint>

// The rubber band of the crop dialog: its moving corner stays inside the
// shown picture.
class CCropTracker : public CRectTracker {
public:
    explicit CCropTracker(const RECT& bounds) : m_bounds(bounds) {}
    void AdjustRect(int nHandle, LPRECT lpRect) override;
    RECT m_bounds;
};

class CPictureCropDlg : public CKyvDialog {
public:
    explicit CPictureCropDlg(CWnd* pParent = nullptr);
    ~CPictureCropDlg() override;

    CMediaImage m_image;             // its margins, turns and flip are the working values
    CNumberEdit m_margins[4];        // left 1143, top 1212, right 1144, bottom 1213
    CNumberEdit m_slideTime;         // 1146: seconds, one decimal
    HBITMAP m_bitmaps[3] = {};       // 149, 150, 151; owned
    SIZE m_logical{};                // the whole picture in logical units (0.01 inch or 0.01 mm)
    SIZE m_pixels{};                 // the whole unturned picture in pixels
    int m_nDivisor = 1;              // 10 for millimetres, 1 for inches
    int m_bReload = 0;
    int m_bLoaded = 0;               // the item's picture was loaded
    CMediaItem* m_pItem = nullptr;   // not owned; set by the opener
    int32_t m_nOwner = 0;
    CString m_caption;
    int m_bSlideShow = 0, m_bScrapbook = 0;
    RECT m_fitted{};                 // where the picture was last drawn

    // The fields' scaled unit per pixel is read through the screen's
    // mapping mode; these convert a rectangle between pixels and logical
    // units (vertical values positive).
    RECT PixelsToLogical(const RECT& r) const;
    RECT LogicalToPixels(const RECT& r) const;
    // The inset picture area and the picture fitted into it.
    RECT PictureArea() const;
    // Crops by a band drawn on the shown picture (client coordinates).
    void ApplySelection(const RECT& band);
    // Takes the four fields into the picture when they differ (3).
    void ApplyMargins();
    void Redraw();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnTurn();
    void OnMirrorTopBottom();
    void OnMirrorLeftRight();
    void OnRemoveCrop();
    void OnSoundBrowse();
    void OnMarginKillFocus(UINT id);
    void OnSpin(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int LoadItem();
    void ShowMargins();
    int MappingMode() const { return m_nDivisor == 10 ? MM_HIMETRIC : MM_LOENGLISH; }
    CNumberEdit* MarginField(UINT id, int* index);
    DECLARE_MESSAGE_MAP()
};

#endif
