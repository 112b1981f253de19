// media/PictureOpenDlg.h
// The picture open dialog: the system's open dialog with an area (template
// 388) that shows the chosen picture's width, height and colours and, when
// the preview check box is on, a live preview. The preview setting is the
// profile's `Multimedia`/`PhOpenPrev`, read when the dialog is made and
// written back when it goes, whether it ended with OK or Cancel.
// Invariants:
//  (1) the preview shows the picture of the path it names, or nothing: a
//      new path frees the old picture before the new one loads;
//  (2) the colour count is never computed past 16 bits: from 24 bits on it
//      is the fixed text 5287.
// Calls: ui/FileInfoDlg, CMediaImage, MediaServices.h.
#ifndef KYV_MEDIA_PICTUREOPENDLG_H
#define KYV_MEDIA_PICTUREOPENDLG_H

#include "media/MediaImage.h"
#include "ui/FileInfoDlg.h"

#include <string>

// The preview control (1210): a sunken frame around the picture fitted
// into it.
class CPicturePreviewCtrl : public CStatic {
public:
    CString m_path;              // the picture shown
    CMediaImage m_image;         // owned
    RECT m_drawRect{};           // where the fitted picture is drawn
    BOOL m_bPreview = FALSE;

    // Loads m_path (frees the picture first; nothing for an empty path);
    // a picture that cannot be loaded shows its error text in a box.
    void LoadPreview();

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CPictureOpenDlg : public CFileInfoDlg {
public:
    CPictureOpenDlg(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd);
    ~CPictureOpenDlg() override;

    CString m_strWidth;          // 1371
    CString m_strHeight;         // 1374
    CString m_strColours;        // 1376
    int m_nPreview;              // `PhOpenPrev`, check box 1309
    CPicturePreviewCtrl m_preview;  // 1210

    int CheckFile(const std::wstring& path) override;
    void ShowFileInfo(int state, const std::wstring& path) override;

protected:
    BOOL OnInitDialog() override;
    void OnPreviewCheck();
    DECLARE_MESSAGE_MAP()
};

// The colour text of a picture depth: string 5286 with the bits and the
// colour count, which is 5287 from 24 bits on (2).
CString FormatPictureColours(int bitsPerPixel);

#endif
