// ui/FileDialogU.h
// The program's open and save dialog: the system's Explorer-style dialog
// with the user's dialog font on the hook's child dialog and on the frame
// around it, each rescaled in proportion.
// Invariants:
//  (1) the previous fonts of the child and of the frame are given back on
//      WM_DESTROY before the dialog font is deleted, so no window is left
//      with a deleted font;
//  (2) a font that cannot be created leaves both windows as they were.
// Calls: afx/FileDialog, ui/KyvDialog (font and rescaling).
#ifndef KYV_UI_FILEDIALOGU_H
#define KYV_UI_FILEDIALOGU_H

#include "afx/FileDialog.h"

class CFileDialogU : public CFileDialog {
    DECLARE_DYNAMIC(CFileDialogU)
public:
    CFileDialogU(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                 DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                 CWnd* pParentWnd = nullptr)
        : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {}
    ~CFileDialogU() override;

    CFont m_font;                     // the dialog font
    HFONT m_hPrevFont = nullptr;      // the child dialog's font before it; null = none saved
    HFONT m_hPrevFrameFont = nullptr; // the frame's font before it; null = none saved
    bool m_bPrevSaved = false;        // the child's previous font was saved (it may be null)
    bool m_bPrevFrameSaved = false;   // the frame's previous font was saved

    BOOL OnInitDialog() override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// Sets the text of the OK button of a file dialog's frame (nothing for a
// null text or before the dialog is shown).
void SetFileDialogOkText(CFileDialog& dlg, const wchar_t* text);

#endif
