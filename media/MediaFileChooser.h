// media/MediaFileChooser.h
// The one chooser of multimedia files, shared by the locate-file dialog
// and the multimedia item dialog: an open dialog on pictures, sounds and
// videos that starts in the folder of the last chosen file and remembers
// it and the filter used.
// Invariants:
//  (1) the chosen path comes back in its stored form (without the family
//      file's folder when it lies inside it);
//  (2) the process's current folder is never changed.
// Calls: ui/FileDialogU, MediaServices.h (`ItemPath`, `PhFileExt`),
// MediaItems.h (the stored form of a path).
#ifndef KYV_MEDIA_MEDIAFILECHOOSER_H
#define KYV_MEDIA_MEDIAFILECHOOSER_H

#include "afx/afxwin.h"

// Runs the chooser with the caption as title; 1 with the chosen path in
// `path`, 0 when cancelled (`path` unchanged).
int ChooseMediaFile(const wchar_t* caption, CString& path, CWnd* pParent);

// The same chooser on the files of one filter (no filter index is kept):
// the item dialog's sounds and videos.
int ChooseMediaFileFiltered(const wchar_t* caption, const wchar_t* filter, CString& path, CWnd* pParent);

// What the chooser shows and what it hands back; tests install a stand-in
// (null puts the system's open dialog back).
struct MediaChooserRequest {
    CString caption;
    CString filter;          // '|'-separated pairs
    CString initialFolder;   // empty: the system's choice
    int filterIndex = 1;
    CWnd* parent = nullptr;
};
// IDOK with the full chosen path and the filter index used, else IDCANCEL.
using MediaChooserFn = INT_PTR (*)(const MediaChooserRequest& request, CString& chosen, int& filterIndex);
void SetMediaChooserHook(MediaChooserFn fn);

#endif
