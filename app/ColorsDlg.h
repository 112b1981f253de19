// app/ColorsDlg.h
// CColorsDlg: the five colours of the individual list edited on a drawn
// sample of two name boxes joined by lines; a click on a part of the sample
// chooses the colour of that part. On OK the colours are saved, and colours
// equal to the system colours are not stored at all.
// Invariants:
//  (1) the sample is laid out on an 8 x 7 grid of the sample rectangle
//      (ColorSampleLayout), and ColorSampleItemAt maps a point to the item
//      of the part under it, so drawing and clicking agree;
//  (2) the dialog's colours are indexed by item: name text, name
//      background, selected-name text, selected-name background, list
//      background.
// Calls: the options record (ui/Options.h), the common colour dialog.
#ifndef KYV_APP_COLORSDLG_H
#define KYV_APP_COLORSDLG_H

#include "ui/KyvDialog.h"

struct ColorSampleLayout {
    RECT sample;     // the whole sample, list background
    RECT nameBox;    // unselected name
    RECT selBox;     // selected name
    POINT nameText;  // where the name caption starts
    POINT selText;
    int w, h;        // grid cell
};
// The layout of (1) in a sample rectangle.
ColorSampleLayout LayoutColorSample(const RECT& sample);
// The item 0..4 of (2) under a point of the sample; -1 outside it.
int ColorSampleItemAt(const ColorSampleLayout& layout, POINT pt);

class CColorsDlg : public CKyvDialog {
public:
    explicit CColorsDlg(CWnd* pParent = nullptr);
    COLORREF m_colors[5];   // (2)

    // The system colours of the five items.
    static void SystemColors(COLORREF out[5]);
    int GetSelectedItem() const;
    void SelectItem(int item);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChoose();
    void OnSystem();
    void OnPaint();
    void OnLButtonUp(UINT flags, CPoint point);
    ColorSampleLayout Layout() const;
    DECLARE_MESSAGE_MAP()
};

#endif
