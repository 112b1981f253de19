// afx/OleDropSource.h
// COleDropSource: the IDropSource of the library's drags: the drag ends
// with a drop when the left button goes up and is cancelled by Escape.
// Calls: ole32.
#ifndef KYV_AFX_OLEDROPSOURCE_H
#define KYV_AFX_OLEDROPSOURCE_H

#include <ole2.h>

class COleDropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

#endif
