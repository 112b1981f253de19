// media/ScrapbookDlg.h
// The scrapbook of an individual (template 334): its multimedia items in
// a list with the primary picture and sound marked '*', the selected
// item's path, description and picture preview, and the buttons to add,
// edit, delete, order and mark items, show a picture, play a sound or
// video, and open the crop-and-size dialog, the slide show and the
// scrapbook view. Every change lives in memory; OK stores the whole list
// as the individual's items, Cancel (after asking) drops it.
//
// The picture window, the crop-and-size dialog, the slide show and the
// scrapbook view are reached through ScrapbookWindows, which whoever
// builds them installs at start-up; a button whose window is not
// installed stays disabled.
// Invariants:
//  (1) nothing reaches the family file before OK; OK stores only after the
//      edit-password check passed and never in a read-only family file;
//  (2) without an individual OK stores nothing: the caller takes the list;
//  (3) closing stops playback, closes the picture window it opened and
//      lets a started player's handle go (never ending the player);
//  (4) the preview shows the selected picture or nothing (m_nPreviewLine
//      names the line it shows, -1 none).
// Calls: ScrapbookItems.h, MediaItemDlg.h, MediaPlayback.h, MediaImage.h,
// MediaItems.h, MediaServices.h; ui/ (dialog base, messages, edit
// password, main window).
#ifndef KYV_MEDIA_SCRAPBOOKDLG_H
#define KYV_MEDIA_SCRAPBOOKDLG_H

#include "db/model/RecordKinds.h"
#include "media/MediaImage.h"
#include "media/ScrapbookItems.h"
#include "ui/KyvDialog.h"

#include <cstdint>
#include <vector>

class CIndividual;

// The windows of the pictures and playback that the scrapbook opens.
struct ScrapbookWindows {
    // The crop-and-size dialog on a picture item; IDOK when it changed it.
    INT_PTR (*cropAndSize)(CWnd* parent, CMediaItem& item, const CString& caption, int32_t owner) = nullptr;
    // The full-screen slide show of the items (not owned), with the line
    // of the primary sound (-1 none).
    void (*slideShow)(CWnd* parent, const std::vector<CMediaItem*>& items, int primarySoundLine) = nullptr;
    // The scrapbook view (six pictures a page) of the list.
    void (*scrapbookView)(CWnd* parent, CMediaItem* list, const CString& caption, int32_t owner) = nullptr;
    // Shows the item's picture in a picture window: in `window` when it
    // still is a visible window, else in a new one. The window shown, null
    // when the picture could not be loaded.
    HWND (*showPicture)(CWnd* parent, const CMediaItem& item, HWND window) = nullptr;
};
void SetScrapbookWindows(const ScrapbookWindows& windows);
const ScrapbookWindows& GetScrapbookWindows();

class CScrapbookDlg : public CKyvDialog {
public:
    // pIndividual may be null (a person not yet in the family file).
    CScrapbookDlg(CIndividual* pIndividual, CWnd* pParent);

    CIndividual* m_pIndividual;      // the individual shown, or null
    int32_t m_nOwner = 0;            // its record number, 0 none
    RecordKind m_nOwnerKind = kKindIndividual;  // always individuals
    CString m_strCaption;            // its display name, or string 3394

    // Without an individual the caller may hand a list in before DoModal
    // (taken over) and take it back after (keeps (2)).
    void SetItemList(CMediaItem* list) { m_items.Attach(list); }
    CMediaItem* TakeItemList() { return m_items.TakeList(); }
    const CScrapbookItems& Items() const { return m_items; }
    int SelectedLine() const;
    int PreviewLine() const { return m_nPreviewLine; }
    const CMediaImage& Preview() const { return m_preview; }
    // Draws the preview into a device context of the dialog's client area.
    void PaintPreview(HDC dc);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnPaint();
    void OnDestroy();
    void OnSelChange();
    void OnPreviewCheck();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnPrimary();
    void OnShow();
    void OnCrop();
    void OnSlideShow();
    void OnScrapbookView();
    void OnMove(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnLocated(WPARAM wParam, LPARAM lParam);
    LRESULT OnChooserOpens(WPARAM, LPARAM);
    LRESULT OnChooserClosed(WPARAM, LPARAM);
    LRESULT OnFirstPreview(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CScrapbookItems m_items;
    int m_nPreviewLine = -1;
    int m_nPreviewSetting = -1;      // the check box when the user changed it, else -1
    int m_bPainting = 1;             // 0 while the item dialog's chooser is open
    CMediaImage m_preview;
    HWND m_hPictureWnd = nullptr;    // the picture window opened from here

    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    RECT PreviewRect() const;        // frame 1210 inset by 2, client coordinates
    void RefreshPreview();
    void InvalidatePreview();
    void UpdateButtons();
    void ShowSelected();             // path and description of the selected line
    void SelectLine(int line);
    void SetLine(int line);          // rewrites the list box line from the item
    void TakeEntered(CMediaItem& item, const class CMediaItemDlg& dlg, bool adding);
};

// The scrapbook of the individual with this record number, as the views
// and the application open it; IDOK when the list was stored.
INT_PTR RunScrapbook(CWnd* parent, int32_t rin);

#endif
