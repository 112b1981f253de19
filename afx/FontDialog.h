// afx/FontDialog.h
// CFontDialog: the system's common font dialog (ChooseFontW) around one
// logical font, run modally.
// Calls: comdlg32.
#ifndef KYV_AFX_FONTDIALOG_H
#define KYV_AFX_FONTDIALOG_H

#include "afx/Wnd.h"

#include <commdlg.h>

class CFontDialog {
public:
    // Starts from the font when given (CF_INITTOLOGFONTSTRUCT is the
    // caller's flag); printerDC is used with CF_PRINTERFONTS.
    explicit CFontDialog(const LOGFONTW* font = nullptr, DWORD flags = CF_SCREENFONTS, HDC printerDC = nullptr,
                         CWnd* pParentWnd = nullptr);

    CHOOSEFONTW m_cf;   // filled by the constructor; the caller may change it
    LOGFONTW m_lf;      // the font in and out

    // IDOK when a font was chosen, else IDCANCEL.
    INT_PTR DoModal();
    // The chosen size in tenths of a point.
    int GetSize() const { return m_cf.iPointSize; }
    CString GetFaceName() const { return m_lf.lfFaceName; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }
};

#endif
