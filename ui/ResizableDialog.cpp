// ui/ResizableDialog.cpp
// Resizable dialog with anchored controls (see the header; keeps (1), (2)).
#include "ui/ResizableDialog.h"

// Turns each change of the dialog's client size into moves and stretches of the anchored controls.
// OnSize passes the difference from the previous size to the anchors in the order added, and
// ApplyDelta applies it to the control's current rectangle, so changes accumulate and no original
// layout is kept. An anchor therefore follows only size changes that come after it is added.
// OnSizing enforces the minimum while the user drags, and OnPaint adds the grip.
void CControlAnchor::ApplyDelta(int dx, int dy)
{
    if (!m_pControl || !m_pControl->GetSafeHwnd())
        return;
    CRect r;
    m_pControl->GetWindowRect(&r);
    bool changed = false;
    if (m_nAxisMode == kAnchorAxisMoveOnly) {
        if (dx != 0 && (m_nEdges & kAnchorMoveRight)) { r.OffsetRect(dx, 0); changed = true; }
        if (dy != 0 && (m_nEdges & kAnchorMoveDown)) { r.OffsetRect(0, dy); changed = true; }
    }
    if ((m_nAxisMode & kAnchorAxisHorizontal) && dx != 0) {
        if (m_nEdges & kAnchorStretchRight) { r.right += dx; changed = true; }
        else if (m_nEdges & kAnchorMoveRight) { r.OffsetRect(dx, 0); changed = true; }
    }
    if ((m_nAxisMode & kAnchorAxisVertical) && dy != 0) {
        if (m_nEdges & kAnchorStretchDown) { r.bottom += dy; changed = true; }
        else if (m_nEdges & kAnchorMoveDown) { r.OffsetRect(0, dy); changed = true; }
    }
    if (!changed)
        return;
    HWND parent = ::GetParent(m_pControl->m_hWnd);
    ::MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    m_pControl->MoveWindow(&r, TRUE);
}

BEGIN_MESSAGE_MAP(CResizableDialog, CKyvDialog)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SIZING, OnSizing)
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CKyvDialog(nIDTemplate, pParentWnd)
{
}

CResizableDialog::~CResizableDialog()
{
    // The list frees only its own nodes, so the anchors are deleted here; GetNext moves pos on
    // before the delete.
    for (POSITION pos = m_anchors.GetHeadPosition(); pos;)
        delete static_cast<CControlAnchor*>(m_anchors.GetNext(pos));
    m_anchors.RemoveAll();
}

CControlAnchor* CResizableDialog::AddAnchor(CWnd* pControl, int32_t edges, int32_t axisMode)
{
    if (!pControl)
        return nullptr;
    CControlAnchor* anchor = new CControlAnchor(pControl, edges, axisMode);
    m_anchors.AddTail(anchor);
    // For adjusting only: the destructor deletes the anchor, so callers must not.
    return anchor;
}

CControlAnchor* CResizableDialog::GetFirstAnchor()
{
    // There is one cursor per dialog, so a nested walk would disturb the outer one.
    m_posAnchor = m_anchors.GetHeadPosition();
    return GetNextAnchor();
}

CControlAnchor* CResizableDialog::GetNextAnchor()
{
    if (!m_posAnchor)
        return nullptr;
    return static_cast<CControlAnchor*>(m_anchors.GetNext(m_posAnchor));
}

void CResizableDialog::OnPaint()
{
    // Normal painting comes first and uses up the update region; the grip is then drawn over it
    // through a client DC.
    Default();
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    int cx = GetSystemMetrics(SM_CXHSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    CRect grip(client.right - cx, client.bottom - cy, client.right, client.bottom);
    ::DrawFrameControl(dc.m_hDC, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void CResizableDialog::OnSize(UINT nType, int cx, int cy)
{
    Default();
    if (nType == SIZE_MINIMIZED)
        return;
    // Width 0 means no earlier size to compare with. Later, going from 400 to 460 passes a dx of
    // 60.
    if (m_nLastWidth != 0) {
        // The anchor cursor is left alone: callers may be walking it.
        for (POSITION pos = m_anchors.GetHeadPosition(); pos;)
            static_cast<CControlAnchor*>(m_anchors.GetNext(pos))->ApplyDelta(cx - m_nLastWidth, cy - m_nLastHeight);
    }
    m_nLastWidth = cx;
    m_nLastHeight = cy;
    // Repaints everything, since the grip drawn at the old corner would otherwise remain.
    Invalidate(TRUE);
}

LRESULT CResizableDialog::OnSizing(WPARAM edge, LPARAM lParam)
{
    RECT* r = reinterpret_cast<RECT*>(lParam);
    // The limit applies only when both minimums are positive: 300 by 0 restricts nothing.
    if (m_nMinWidth > 0 && m_nMinHeight > 0 && r) {
        if (r->right - r->left < m_nMinWidth)
            r->right = r->left + m_nMinWidth;
        if (r->bottom - r->top < m_nMinHeight)
            r->bottom = r->top + m_nMinHeight;
    }
    m_nSizingEdge = (int32_t)edge;
    return Default();
}
