// afx/OleDropTarget.h
// COleDropTarget: a window registered for OLE drag and drop. The system's
// IDropTarget calls arrive at the virtual handlers with the window's object
// and the pointer in the window's client coordinates.
// Invariants:
//  (1) the window is registered from Register until Revoke or destruction;
//  (2) the object's COM reference count never deletes it (it is owned by
//      its C++ owner, which revokes it before it goes).
// Calls: ole32 (RegisterDragDrop, RevokeDragDrop).
#ifndef KYV_AFX_OLEDROPTARGET_H
#define KYV_AFX_OLEDROPTARGET_H

#include <ole2.h>

#include "afx/Wnd.h"

class COleDropTarget : public IDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Registers the window (1); FALSE when OLE refuses it.
    BOOL Register(CWnd* pWnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // The handlers; the effect to show (DROPEFFECT_*); OnDrop TRUE when taken.
    virtual DWORD OnDragEnter(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point);
    virtual DWORD OnDragOver(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, IDataObject* data, DWORD effect, CPoint point);

    // IDropTarget (2).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;

private:
    CPoint ToClient(POINTL pt) const;
    CWnd* m_pWnd = nullptr;
    IDataObject* m_pData = nullptr;   // the current drag's data, held between enter and leave/drop
};

#endif
