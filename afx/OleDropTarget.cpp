// afx/OleDropTarget.cpp
// The OLE drop target of one window.
#include "afx/OleDropTarget.h"

// Registers one window with OLE and turns the drag calls into the overridable OnDrag and OnDrop
// handlers, with points in client coordinates. DragEnter takes a reference on the data object
// because DragOver is not given it again; DragLeave, Drop and Revoke let it go.
COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    Revoke();
    if (FAILED(::RegisterDragDrop(pWnd->GetSafeHwnd(), this)))
        return FALSE;
    // Set only after success, so Revoke never acts on a window that was not registered here.
    m_pWnd = pWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // RevokeDragDrop needs a live window; once the handle is gone only the members are reset.
    if (m_pWnd && m_pWnd->GetSafeHwnd())
        ::RevokeDragDrop(m_pWnd->GetSafeHwnd());
    m_pWnd = nullptr;
    if (m_pData) {
        m_pData->Release();
        m_pData = nullptr;
    }
}

// The base handlers refuse everything, so a derived class must override them to accept data.
DWORD COleDropTarget::OnDragEnter(CWnd*, IDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DWORD COleDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, IDataObject*, DWORD, CPoint) { return FALSE; }

HRESULT COleDropTarget::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *ppv = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

CPoint COleDropTarget::ToClient(POINTL pt) const
{
    POINT p = {pt.x, pt.y};
    if (m_pWnd)
        ::ScreenToClient(m_pWnd->GetSafeHwnd(), &p);
    return CPoint(p.x, p.y);
}

HRESULT COleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect)
{
    if (m_pData)
        m_pData->Release();
    m_pData = data;
    if (m_pData)
        m_pData->AddRef();
    const DWORD shown = OnDragEnter(m_pWnd, data, keyState, ToClient(pt));
    // On entry *effect holds what the source allows: copy and move (3) masked with a wanted copy
    // (1) leaves 1.
    if (effect)
        *effect &= shown;
    return S_OK;
}

HRESULT COleDropTarget::DragOver(DWORD keyState, POINTL pt, DWORD* effect)
{
    const DWORD shown = OnDragOver(m_pWnd, m_pData, keyState, ToClient(pt));
    if (effect)
        *effect &= shown;
    return S_OK;
}

HRESULT COleDropTarget::DragLeave()
{
    OnDragLeave(m_pWnd);
    if (m_pData) {
        m_pData->Release();
        m_pData = nullptr;
    }
    return S_OK;
}

HRESULT COleDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect)
{
    const DWORD allowed = effect ? *effect : DROPEFFECT_MOVE;
    // The handler is asked again, as keys or position may have changed since the last DragOver. If
    // it wants a move (2) and only copy (1) is allowed, the result is 0 and OnDrop is not called.
    const DWORD shown = OnDragOver(m_pWnd, data, keyState, ToClient(pt)) & allowed;
    const BOOL taken = shown != DROPEFFECT_NONE && OnDrop(m_pWnd, data, shown, ToClient(pt));
    // A refused drop ends like a leave; after an accepted one OnDragLeave is not called, so OnDrop
    // must clear any drag feedback itself.
    if (!taken)
        OnDragLeave(m_pWnd);
    if (effect)
        *effect = taken ? shown : DROPEFFECT_NONE;
    if (m_pData) {
        m_pData->Release();
        m_pData = nullptr;
    }
    return S_OK;
}
