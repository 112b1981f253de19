// media/MediaFileChooser.h
// The locate-file dialog's multimedia file chooser: the item dialog's
// chooser on pictures, sounds and videos together, starting in the folder
// of the last chosen file and remembering the filter used.
// Invariants:
//  (1) the chosen path comes back in its stored form (without the family
//      file's folder when it lies inside it);
//  (2) the process's current folder is never changed.
// Calls: MediaItemDlg.h (the chooser), MediaServices.h (`PhFileExt`).
#ifndef KYV_MEDIA_MEDIAFILECHOOSER_H
#define KYV_MEDIA_MEDIAFILECHOOSER_H

#include "afx/afxwin.h"

// Runs the chooser with the caption as title; 1 with the chosen path in
// `path`, 0 when cancelled (`path` unchanged).
int ChooseMediaFile(const wchar_t* caption, CString& path, CWnd* pParent);

#endif
