// ui/ResizableDialog.h
// CResizableDialog: a dialog base whose window the user can resize. Every
// control registered with an anchor moves or stretches with the change of
// the client size, a minimum tracking size can be set, and a size grip is
// drawn in the bottom-right corner. The edit screens register their anchors
// and minimum size in their own initialisation.
// Invariants:
//  (1) anchors follow the difference between two successive client sizes;
//      the first WM_SIZE and a minimised window only record or change
//      nothing, so a minimise and restore never moves a control twice;
//  (2) the dialog owns its anchors; the controls are not owned.
// Calls: the dialog base (ui/KyvDialog.h), user32.
#ifndef KYV_UI_RESIZABLEDIALOG_H
#define KYV_UI_RESIZABLEDIALOG_H

#include "ui/KyvDialog.h"

// Edge flags of an anchor.
enum {
    kAnchorStretchRight = 1,   // the right edge follows the width change
    kAnchorMoveRight = 2,      // the control moves with the width change
    kAnchorStretchDown = 4,    // the bottom edge follows the height change
    kAnchorMoveDown = 8,       // the control moves with the height change
};
// Axis modes: 0 only the move flags, in both directions; bit 1 horizontal
// and bit 2 vertical handling, stretch before move.
enum { kAnchorAxisMoveOnly = 0, kAnchorAxisHorizontal = 1, kAnchorAxisVertical = 2 };

class CControlAnchor : public CObject {
public:
    CControlAnchor(CWnd* pControl, int32_t edges, int32_t axisMode)
        : m_pControl(pControl), m_nEdges(edges), m_nAxisMode(axisMode) {}

    // Moves or stretches the control by a client size change of dx, dy.
    void ApplyDelta(int dx, int dy);

    CWnd* m_pControl;      // not owned
    int32_t m_nEdges;      // kAnchor* edge flags
    int32_t m_nAxisMode;   // kAnchorAxis* bits
};

class CResizableDialog : public CKyvDialog {
public:
    CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CResizableDialog() override;

    // Appends an anchor for pControl; null (and no anchor) for a null control.
    CControlAnchor* AddAnchor(CWnd* pControl, int32_t edges, int32_t axisMode);
    CControlAnchor* GetFirstAnchor();
    CControlAnchor* GetNextAnchor();   // null after the last

    int32_t m_nMinWidth = 0;      // window rectangle, pixels; 0 = no limit
    int32_t m_nMinHeight = 0;

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSizing(WPARAM edge, LPARAM rect);

    CObList m_anchors{ 10 };           // owns its anchors, in the order added
    POSITION m_posAnchor = nullptr;    // cursor of GetFirstAnchor / GetNextAnchor
    int32_t m_nSizingEdge = 0;         // edge code of the last WM_SIZING
    int32_t m_nLastWidth = 0;          // client size of the previous WM_SIZE; 0 = none yet
    int32_t m_nLastHeight = 0;

    DECLARE_MESSAGE_MAP()
};

#endif
