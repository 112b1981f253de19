// afx/OleDataSource.cpp
// Byte blocks offered under clipboard formats, and the drag that carries them.
#include "afx/OleDataSource.h"

#include <cstring>
#include <shlobj.h>

#include "afx/OleDropSource.h"

// Keeps one byte block per clipboard format and serves copies of it to OLE, both for drags and for
// direct requests. CacheBytes replaces the block of a known format or appends a new one, so the
// order of first caching is the order in which EnumFormatEtc lists them. GetData and QueryGetData
// both decide through Find what is on offer. ReadDataBytes is the receiving side and works with
// any data object.
void COleDataSource::CacheBytes(CLIPFORMAT format, const void* data, size_t size)
{
    for (Entry& e : m_formats)
        if (e.format == format) {
            e.bytes.assign((const BYTE*)data, (const BYTE*)data + size);
            return;
        }
    m_formats.push_back({format, std::vector<BYTE>((const BYTE*)data, (const BYTE*)data + size)});
}

// TYMED_HGLOBAL need only be one of the media the caller accepts; aspect and index are not
// compared.
const COleDataSource::Entry* COleDataSource::Find(const FORMATETC* format) const
{
    if (!format || !(format->tymed & TYMED_HGLOBAL))
        return nullptr;
    for (const Entry& e : m_formats)
        if (e.format == format->cfFormat)
            return &e;
    return nullptr;
}

DWORD COleDataSource::DoDragDrop(DWORD allowedEffects)
{
    COleDropSource source;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT hr = ::DoDragDrop(this, &source, allowedEffects, &effect);
    // Cancelled and failed drags both end as DROPEFFECT_NONE; a caller that moves data can delete
    // its original only on DROPEFFECT_MOVE.
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

HRESULT COleDataSource::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // No AddRef is needed here, as the reference count is a constant and the owner decides the
    // lifetime.
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *ppv = static_cast<IDataObject*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT COleDataSource::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    const Entry* e = Find(format);
    if (!e || !medium)
        return DV_E_FORMATETC;
    // A movable block of size 0 would be created discarded and could not be locked, so empty data
    // travels as a block of one byte.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, e->bytes.size() ? e->bytes.size() : 1);
    if (!block)
        return E_OUTOFMEMORY;
    if (void* p = ::GlobalLock(block)) {
        if (!e->bytes.empty())
            memcpy(p, e->bytes.data(), e->bytes.size());
        ::GlobalUnlock(block);
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // Null makes the receiver's ReleaseStgMedium free the block itself.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT COleDataSource::QueryGetData(FORMATETC* format) { return Find(format) ? S_OK : DV_E_FORMATETC; }

HRESULT COleDataSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (out)
        out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT COleDataSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    if (direction != DATADIR_GET || !out)
        return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const Entry& e : m_formats)
        formats.push_back({e.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return ::SHCreateStdEnumFmtEtc((UINT)formats.size(), formats.data(), out);
}

bool ReadDataBytes(IDataObject* data, CLIPFORMAT format, std::vector<BYTE>& out)
{
    out.clear();
    if (!data)
        return false;
    FORMATETC fe = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&fe, &medium)))
        return false;
    bool ok = false;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        // The heap may round a block up, so the result can be longer than what the source stored;
        // formats need their own length or terminator.
        const SIZE_T size = ::GlobalSize(medium.hGlobal);
        if (const BYTE* p = (const BYTE*)::GlobalLock(medium.hGlobal)) {
            out.assign(p, p + size);   // never beyond the block's size
            ::GlobalUnlock(medium.hGlobal);
            ok = true;
        }
    }
    ::ReleaseStgMedium(&medium);
    return ok;
}
