// media/MediaItemDlg.h
// The multimedia item dialog (template 335): one item's type, file, title
// and description, for a new item or one being edited. The caller reads
// the entered texts after OK; the dialog itself writes into the item only
// what its crop-and-size dialog changed, and a changed file path resets
// the item's crop margins, mirrors and turns (put back by Cancel).
// Also the file chooser of multimedia files the dialog's Browse uses.
// Invariants:
//  (1) Cancel while editing leaves the item as it was when the dialog
//      opened: crop, turns, mirrors, slide time, slide-show and scrapbook
//      bits, sound path and the whole stored path text;
//  (2) the process's current folder is the same after Browse as before;
//  (3) OK is refused with an empty path and in a read-only family file.
// Calls: ScrapbookItems.h (types, stored paths), MediaServices.h (the
// `Multimedia` keys), ui/FileDialogU.h, the crop-and-size hook of
// ScrapbookDlg.h.
#ifndef KYV_MEDIA_MEDIAITEMDLG_H
#define KYV_MEDIA_MEDIAITEMDLG_H

#include "db/model/MediaItem.h"
#include "ui/KyvDialog.h"

#include <cstdint>

// What the chooser shows; tests put a stand-in for the system's open
// dialog (null puts it back), which answers IDOK with the full chosen path
// and the filter index used.
struct MultimediaChooserRequest {
    CString caption;
    CString filter;          // '|'-separated pairs
    CString initialFolder;   // empty: the system's choice
    CWnd* parent = nullptr;
};
using MultimediaChooserFn = INT_PTR (*)(const MultimediaChooserRequest& request, CString& chosen, int& filterIndex);
void SetMultimediaChooserHook(MultimediaChooserFn fn);

// The open dialog for a multimedia file: hide read-only, keep the current
// folder, file must exist; it starts in `Multimedia`/`ItemPath`. On OK the
// path (relative to the family file's folder when inside it) goes to
// `path`, the chosen file's folder to `ItemPath`, and, when filterIndex is
// given, the filter used to it. 1 chosen, 0 cancelled.
int ChooseMultimediaFile(CWnd* parent, const wchar_t* caption, const wchar_t* filter, CString& path,
                         int* filterIndex = nullptr);

class CMediaItemDlg : public CKyvDialog {
public:
    explicit CMediaItemDlg(CWnd* pParent);

    CMediaItem* m_pItem = nullptr;   // the item edited; adding: null, or the item its crop dialog created
    int m_bEditing = 0;              // 1 edit, 0 add
    CString m_strCaption;            // the individual's name (label 1635)
    int32_t m_nOwner = 0;            // the individual's record number, 0 none

    // The entered values, read by the caller after OK.
    int m_nType = 0;                 // type list index (MediaTypeIndex)
    CString m_strTypeWord;
    CString m_strPath;
    CString m_strTitle;
    CString m_strDescription;        // line breaks as CR LF

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Enables crop and size (1114) for the type and path now shown.
    void UpdateCropButton();

protected:
    void OnPathKillFocus();
    void OnBrowse();
    void OnCropAndSize();
    DECLARE_MESSAGE_MAP()

private:
    // Copies of the item taken when editing starts (keeps (1)).
    uint16_t m_savedCrop[4] = {};
    uint16_t m_nSavedFlags = 0;      // bits 1-6 of the item's flags
    uint16_t m_nSavedSlideTime = 0;
    CString m_savedSoundFile;
    CString m_savedPath;             // the whole stored path text
};

#endif
