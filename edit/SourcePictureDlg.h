// edit/SourcePictureDlg.h
// The picture dialog of a source or a citation (template 438): at most one
// multimedia item, shown as a preview; view a picture or play a sound or
// video, add or change the item through the multimedia item dialog, remove
// it. The caller hands the item in and takes it back after OK.
// Invariants:
//  (1) the item handed in is never changed while the dialog runs: a change
//      makes a new item, a removal only lets it go, so Cancel leaves the
//      caller's item as it was;
//  (2) only an item of the sound or video kind is ever played, and the
//      player decides by the file itself (no program, script or link is
//      started); a picture opens in the picture window;
//  (3) storing actions check the edit password; a read-only family file
//      disables view and remove.
// Calls: the multimedia layer (picture object, item paths, the item
// dialog, the picture window, sound and video playback), the edit
// password, the message function.
#ifndef KYV_EDIT_SOURCEPICTUREDLG_H
#define KYV_EDIT_SOURCEPICTUREDLG_H

#include "db/model/SourceRecords.h"
#include "media/MediaImage.h"
#include "ui/KyvDialog.h"

#include <memory>

// What the view-or-play button does with an item.
enum class PictureButtonAction { kNone, kShowPicture, kPlay };
PictureButtonAction ActionForItem(const CMediaItem* item);

class CSourcePictureDlg : public CKyvDialog {
public:
    explicit CSourcePictureDlg(CWnd* pParent);

    CString m_strCaption;              // label 1638
    const CMediaItem* m_pOriginal = nullptr;   // the caller's item, never changed (1)
    // After OK: the item to keep, null for none. It is the original while
    // the user changed nothing.
    const CMediaItem* Result() const { return m_pItem; }
    // Takes the new item made by a change (null when the original stays or
    // it was removed).
    CMediaItem* ReleaseNewItem() { return m_newItem.release(); }

protected:
    BOOL OnInitDialog() override;
    void OnView();
    void OnChange();
    void OnRemove();
    LRESULT OnDrawFrame(WPARAM id, LPARAM drawItem);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadPreview();
    void SetButtons();

    const CMediaItem* m_pItem = nullptr;   // shown: the original, the new item, or none
    std::unique_ptr<CMediaItem> m_newItem;
    CMediaImage m_image;
    HWND m_hPictureWnd = nullptr;          // the picture window opened from here
    RECT m_fit{};                          // the preview's place in the frame 1517
};

// Runs the dialog on the first item of a source's or citation's list
// (later items stay as they are); true after OK, when the list changed.
bool RunSourcePictureDialog(CWnd* parent, const CString& caption, CMediaItemOwner& owner);

#endif
