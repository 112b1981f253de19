// ui/LabelCtrl.h
// The label that replaces the static text of the program's dialogs: it
// keeps its own UTF-16 text (given through WM_SETTEXTU, never the static's
// window text), draws it through complex-script output, wraps it at the
// control's width, honours the static alignment styles and the '&'
// mnemonic convention, and answers the private text messages.
// Invariants:
//  (1) the text changes only through WM_SETTEXTU; the control is
//      invalidated only when the text actually changed;
//  (2) WM_GETTEXTU writes at most wParam units, terminator included.
// Calls: ui/ScriptText for measuring and drawing.
#ifndef KYV_UI_LABELCTRL_H
#define KYV_UI_LABELCTRL_H

#include "afx/afxwin.h"

#include <string>
#include <vector>

// Wraps the text in place at width (whole extent `extent`, length n):
// blanks or tabs become `breakChar`; a word longer than the line stays whole.
void WrapTextAtWidth(HDC dc, int width, int extent, wchar_t* text, int n, wchar_t breakChar);
// Removes the mnemonic ampersands as the label shows them; the index of
// the underlined character in the result, or -1.
int StripMnemonic(std::wstring& text);

// One shown line of a label: start and length in the laid-out text.
struct LabelLine {
    size_t start;
    size_t length;
};
// Lays `text` out as a label shows it in the font selected into dc:
// mnemonic ampersands removed (the underlined index to *mnemonic, -1 for
// none), wrapped at `width` when `wrap`; `text` is changed in place. Every
// line is *lineHeight high (the whole text's extent height). False, with no
// lines, when the text is empty or cannot be measured.
bool LayOutLabelText(HDC dc, std::wstring& text, int width, bool wrap, std::vector<LabelLine>* lines,
                     int* lineHeight, int* mnemonic);
// The height of `text` in a wrapping label `width` pixels wide, in the font
// selected into dc: its lines times the line height; 0 when it is empty.
int LabelTextHeight(HDC dc, const wchar_t* text, int width);

class CLabelCtrl : public CStatic {
public:
    CLabelCtrl();

    int m_bSysBackground = 1;        // 1: COLOR_BTNFACE and the context's text colour
    COLORREF m_crBackground;         // background when m_bSysBackground is 0
    COLORREF m_crText;               // enabled text colour when m_bSysBackground is 0
    CString m_strText;               // what the control shows

protected:
    void OnPaint();
    void OnEnable(BOOL bEnable);
    LRESULT OnSetTextU(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextU(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLengthU(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

#endif
