// views/ViewTabs.h
// The strip of three view tabs drawn at the top of each view (tab 0 the
// family view, 1 the pedigree view, 2 the individual list) and its hit
// test. Tab i occupies (7 + w i, 2)-(7 + w (i + 1), 23), where w is 98
// pixels or, when a caption of the language library needs more, that
// caption's width with its padding: no caption is cut. A click on another
// tab than the current one runs that view's switch command.
// Calls: the options record (background colour, screen font, character
// set), the script-aware text output, the main window.
#ifndef KYV_VIEWS_VIEWTABS_H
#define KYV_VIEWS_VIEWTABS_H

#include "afx/afxwin.h"

const int kViewTabCount = 3;
const int kViewTabStripHeight = 23;   // pixels; the two edge lines lie at y = 23 and 24

const int kViewTabPadding = 6;        // pixels at least between a caption and its tab's sides

// The captions' font: bold, cell height 18, the face of the screen font
// (the options' PedSized description) in the options' character set.
HFONT CreateViewTabFont();
// Width of every tab in pixels (see above).
int ViewTabWidth();
// The rectangle of tab i (0..2) in strip coordinates.
RECT ViewTabRect(int tab);
// Index of the tab under the point (tested in order 0, 1, 2), or -1.
int HitTestViewTab(int x, int y);
// The view-switch command of a tab: 32891 family, 32849 pedigree, 32850
// individual list; 0 for no tab.
UINT ViewTabCommand(int tab);

// Draws the strip into the rectangle, the selected tab last and 2 pixels
// larger on every side.
void DrawViewTabStrip(HDC dc, const RECT& rect, int selected);
// Draws the strip across the top of the view's client area.
void DrawViewTabs(CDC* pDC, CWnd* pView, int selected);
// When the point lies on a tab other than the current one, sends that tab's
// view-switch command to the main window and returns 1; else 0.
int OnViewTabClick(int current, int x, int y);

// The strip as a window of its own, for a view that is a system control
// (the individual list) and leaves the top of its frame to the tabs: it
// paints the strip with the view's tab selected and switches views on a
// click.
class CViewTabStripWnd : public CWnd {
public:
    explicit CViewTabStripWnd(int selected) : m_nSelected(selected) {}
    // A child of the frame across its top, kViewTabStripHeight + 2 high and
    // more (height pixels); FALSE on failure.
    BOOL CreateIn(CWnd* pFrame, int height);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point);

    int m_nSelected;   // 0 family, 1 pedigree, 2 individual list
    DECLARE_MESSAGE_MAP()
};

#endif
