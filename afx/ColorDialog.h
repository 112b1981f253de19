// afx/ColorDialog.h
// CColorDialog: the system's common colour dialog (ChooseColorW), run
// modally, with sixteen custom colours kept for the run of the program.
// Calls: comdlg32.
#ifndef KYV_AFX_COLORDIALOG_H
#define KYV_AFX_COLORDIALOG_H

#include "afx/Wnd.h"

#include <commdlg.h>

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLORW m_cc;

    // IDOK when a colour was chosen, else IDCANCEL.
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
};

#endif
