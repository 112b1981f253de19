// media/LocateFileDlg.h
// The locate-file dialog (template 428): the picture object opens it when a
// multimedia file cannot be used, to ask for a disc (retry mode), to let
// the user point a missing file's item at its new place (locate mode, also
// combined with retry for a missing file on a removable drive), or to show
// a load error (message mode). A confirmed new place is written into the
// item's record, and every item of the old folder can follow it; the
// window that was active when the dialog opened hears of it through
// kMsgMediaLocated.
// Invariants:
//  (1) the process's current folder is never changed: typed names are
//      resolved against the family file's folder;
//  (2) no record is written unless the edit password allows it and the
//      family file is writable; a refused password acts as a read-only
//      file (the owner is told the new path for its display only);
//  (3) the owner hears (0, new stored path) after every accepted new
//      place and (1, 0) after a whole folder was moved.
// Calls: the K5_ interface and the engine (item paths), ui/AppServices.h
// (edit password), MediaFileChooser.h, MediaItems.h (path forms).
#ifndef KYV_MEDIA_LOCATEFILEDLG_H
#define KYV_MEDIA_LOCATEFILEDLG_H

#include "media/MediaServices.h"
#include "ui/KyvDialog.h"

#include <cstdint>
#include "winshim/PrivateMessages.h"

class CLocateFileDlg : public CKyvDialog {
public:
    explicit CLocateFileDlg(CWnd* pParent = nullptr);

    HWND m_hOwnerWnd = nullptr;  // active window at construction; receives kMsgMediaLocated
    int32_t m_nItem = 0;         // the multimedia item's record number
    int m_bRetry = 1;            // Retry offered
    int m_bLocate = 0;           // path field and Browse offered; OK relinks
    CString m_failedPath;        // the path that could not be used
    CString m_message;           // label 973
    CString m_pathText;          // field 1046

    // Sets the flags, texts and help id from a picture object's request.
    void SetRequest(const LocateRequest& request);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnRetry();
    void HideAndShrink();
    void CentreButtons();
    DECLARE_MESSAGE_MAP()
};

// The full path a typed location names for a failed file (keeps (1)): a
// name without ":" that does not begin with a backslash is taken inside the
// family file's folder; a folder (ending in a backslash, or an existing
// folder) gets the failed file's name and extension.
CString ResolveLocatedPath(const CString& typed, const CString& failedPath);

// The dialog as the picture object's locate hook: kLocateRetry for Retry,
// else IDOK or IDCANCEL.
int RunLocateFileDialog(const LocateRequest& request);

#endif
