// afx/OleDropSource.cpp
// The drop source of the library's drags.
#include "afx/OleDropSource.h"

// OLE polls QueryContinueDrag during a drag, and its answer continues, drops or cancels; Escape is
// tested first, so it wins over a button released at the same moment.
HRESULT COleDropSource::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
        *ppv = static_cast<IDropSource*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON))
        return DRAGDROP_S_DROP;
    return S_OK;
}
