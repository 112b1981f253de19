// afx/OleDataSource.h
// COleDataSource: an IDataObject that offers blocks of bytes under
// clipboard formats, and DoDragDrop with the library's drop source.
// Invariants:
//  (1) each GetData hands out a new global copy; the source keeps its own;
//  (2) the object lives on its owner's stack or heap; COM references never
//      delete it (a drag holds it only while DoDragDrop runs).
// Calls: ole32.
#ifndef KYV_AFX_OLEDATASOURCE_H
#define KYV_AFX_OLEDATASOURCE_H

#include <ole2.h>
#include <vector>

#include "afx/Wnd.h"

class COleDataSource : public IDataObject {
public:
    COleDataSource() = default;
    virtual ~COleDataSource() = default;

    // Offers the bytes under the format (replacing what it had).
    void CacheBytes(CLIPFORMAT format, const void* data, size_t size);
    void Empty() { m_formats.clear(); }
    // Runs a drag of this data (DoDragDrop with COleDropSource); the final
    // effect, DROPEFFECT_NONE when cancelled.
    DWORD DoDragDrop(DWORD allowedEffects);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    struct Entry {
        CLIPFORMAT format;
        std::vector<BYTE> bytes;
    };
    const Entry* Find(const FORMATETC* format) const;
    std::vector<Entry> m_formats;
};

// Reads the bytes of a format from any data object; false when it does not
// offer them in global memory.
bool ReadDataBytes(IDataObject* data, CLIPFORMAT format, std::vector<BYTE>& out);

#endif
