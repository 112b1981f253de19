// sheet/BoxStyleDialog.h
// The box style dialog of the chart, scrapbook and calendar tabs (template
// 337): corner and line style, shading and drop shadow with their colours,
// and a preview of one box as the charts draw it.
// Invariants:
//  (1) the dialog changes nothing outside itself before OK (the colour
//      dialogs it opens change only its own colours);
//  (2) the preview is drawn by the charts' own box routine, so it shows the
//      box a chart prints.
// Calls: the dialog base, the report settings, the colour dialog, the
// charts' box routine.
#ifndef KYV_SHEET_BOXSTYLEDIALOG_H
#define KYV_SHEET_BOXSTYLEDIALOG_H

#include "ui/KyvDialog.h"

class CBoxStyleDialog : public CKyvDialog {
public:
    explicit CBoxStyleDialog(CWnd* pParent = nullptr);
    int m_nCorners = -1, m_nLine = -1;  // radios 1151-1153, 1154-1156
    int m_nShading = 0, m_nShadow = 0;  // check boxes 1157, 1158
    COLORREF m_shadeColor, m_shadowColor;
    int m_bShadowAvailable = 1;
    CString m_strCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnChange();
    void OnShadeColor();
    void OnShadowColor();
    void RepaintPreview();
    DECLARE_MESSAGE_MAP()
};
// The chart tabs' box style button: the section's four box keys and the
// two wall colours, written after OK.
void RunChartBoxStyle(CWnd* pParent, const wchar_t* section);

#endif
