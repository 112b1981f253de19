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
// Calls: the multimedia layer (picture object, item paths), the hooks
// below, the edit password, the message function.
#ifndef KYV_EDIT_SOURCEPICTUREDLG_H
#define KYV_EDIT_SOURCEPICTUREDLG_H

#include "db/model/SourceRecords.h"
#include "media/MediaImage.h"
#include "ui/KyvDialog.h"

#include <memory>

// What the multimedia layer's dialogs and player do for this dialog;
// installed at start-up. Until they are, changing an item, viewing and
// playing answer that they are not built yet (nothing is launched).
struct SourcePictureHooks {
    // The multimedia item dialog on the item (adding: a new empty one) under
    // the caption; fills title, description, type letter and path; true
    // after OK.
    bool (*editItem)(CWnd* parent, const CString& caption, CMediaItem& item, bool adding) = nullptr;
    // Plays a sound or video file; 0 when it is of no such kind or nothing
    // could play it.
    int (*playFile)(const wchar_t* path) = nullptr;
    // Shows a picture item in the picture window.
    void (*showPicture)(const CMediaItem& item) = nullptr;
    // Stops what plays and closes the picture window (the dialog closing).
    void (*stopMedia)() = nullptr;
};
void SetSourcePictureHooks(const SourcePictureHooks& hooks);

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
    RECT m_fit{};                          // the preview's place in the frame 1517
};

// Runs the dialog on the first item of a source's or citation's list
// (later items stay as they are); true after OK, when the list changed.
bool RunSourcePictureDialog(CWnd* parent, const CString& caption, CMediaItemOwner& owner);

#endif
