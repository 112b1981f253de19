// afx/BitmapButton.h
// CBitmapButton: an owner-drawn push button that shows one of four bitmaps
// for its states: up, pressed (down), focused and disabled. AutoLoad takes
// the bitmap names from the button's caption with the endings "U", "D",
// "F" and "X" (a caption "NEXT" uses bitmaps "NEXTU", "NEXTD", "NEXTF",
// "NEXTX") and sizes the button to the up bitmap.
// Invariants:
//  (1) the button owns its bitmaps and deletes them when it goes or loads
//      others;
//  (2) a missing focus or disabled bitmap falls back to the up bitmap;
//      without an up bitmap nothing is loaded and AutoLoad fails.
// Calls: the window layer, the resource module for the bitmaps.
#ifndef KYV_AFX_BITMAPBUTTON_H
#define KYV_AFX_BITMAPBUTTON_H

#include "afx/Controls.h"

class CBitmapButton : public CButton {
public:
    CBitmapButton() = default;
    ~CBitmapButton() override;

    // Loads the named (or, through MAKEINTRESOURCE, numbered) bitmaps of the
    // resource module; any but the first may be null. FALSE without the up
    // bitmap.
    BOOL LoadBitmaps(LPCWSTR up, LPCWSTR down = nullptr, LPCWSTR focus = nullptr, LPCWSTR disabled = nullptr);
    // Subclasses button nID of the parent, loads the bitmaps named by its
    // caption and sizes the button to them. FALSE when the button or its up
    // bitmap is missing.
    BOOL AutoLoad(UINT nID, CWnd* pParent);
    // Sizes the button to its up bitmap.
    void SizeToContent();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItem);

    HBITMAP m_bitmaps[4] = {};   // up, down, focus, disabled; owned

protected:
    void FreeBitmaps();
    LRESULT OnReflectedDrawItem(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

#endif
