// afx/Gdi.cpp
// Drawing objects and device contexts (see Gdi.h, (1) to (3)).
#include "afx/Gdi.h"

#include <memory>
#include <unordered_map>

#include "afx/Wnd.h"

// Wraps GDI handles in objects and keeps temporary wrappers, so that a raw handle from the system
// can be returned as a pointer. TempObject and CDC::FromHandle fill the two maps;
// AfxDeleteTempGdiMaps empties them, and pointers taken from them are dangling afterwards. An
// ownership flag decides whether the delete methods destroy the handle or only let go of it. The
// window DC classes pair the call that gets a DC with its matching release in the destructor.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

struct GdiMaps {
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> objects;
    std::unordered_map<HDC, std::unique_ptr<CDC>> dcs;
};

GdiMaps& Maps()
{
    // One set per thread, so no lock is needed, and clearing the maps affects only the calling
    // thread.
    static thread_local GdiMaps maps;
    return maps;
}

// A temporary wrapper of T for a handle, owning nothing (keeps (1)).
template <class T>
T* TempObject(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    auto& map = Maps().objects;
    auto it = map.find(h);
    if (it != map.end()) {
        if (T* p = dynamic_cast<T*>(it->second.get()))
            return p;
        // The handle is mapped under another type, perhaps because the system reused its value, so
        // that wrapper is emptied and replaced. Pointers to it end here.
        it->second->m_hObject = nullptr;
        map.erase(it);
    }
    auto p = std::make_unique<T>();
    p->m_hObject = h;
    p->m_bOwns = false;
    T* raw = p.get();
    map.emplace(h, std::move(p));
    return raw;
}

} // namespace

void AfxDeleteTempGdiMaps()
{
    GdiMaps& m = Maps();
    // The handles are taken out first so that destroying the wrappers cannot touch objects that
    // belong to someone else.
    for (auto& kv : m.objects)
        kv.second->m_hObject = nullptr;
    m.objects.clear();
    for (auto& kv : m.dcs)
        kv.second->m_hDC = kv.second->m_hAttribDC = nullptr;
    m.dcs.clear();
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    BOOL ok = m_bOwns ? ::DeleteObject(m_hObject) : TRUE;
    m_hObject = nullptr;
    // Back to the owning state for whatever handle comes next.
    m_bOwns = true;
    return ok;
}

CFont* CFont::FromHandle(HFONT h) { return TempObject<CFont>(h); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    HDC h = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    if (!h)
        return FALSE;
    // The old DC goes only after the new one exists, so a failure leaves the object unchanged and
    // pDC may be this very object.
    DeleteDC();
    m_hDC = m_hAttribDC = h;
    m_bOwns = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    BOOL ok = m_bOwns ? ::DeleteDC(m_hDC) : TRUE;
    m_hDC = m_hAttribDC = nullptr;
    m_bOwns = false;
    return ok;
}

CDC* CDC::FromHandle(HDC h)
{
    if (!h)
        return nullptr;
    auto& map = Maps().dcs;
    auto it = map.find(h);
    if (it != map.end())
        return it->second.get();
    auto p = std::make_unique<CDC>();
    p->Attach(h);
    return map.emplace(h, std::move(p)).first->second.get();
}

// The previous object comes back as a temporary wrapper, good only until the maps are cleared.
CFont* CDC::SelectObject(CFont* pFont)
{ return TempObject<CFont>(::SelectObject(m_hDC, pFont ? pFont->m_hObject : nullptr)); }
CPen* CDC::SelectObject(CPen* pPen)
{ return TempObject<CPen>(::SelectObject(m_hDC, pPen ? pPen->m_hObject : nullptr)); }
CBrush* CDC::SelectObject(CBrush* pBrush)
{ return TempObject<CBrush>(::SelectObject(m_hDC, pBrush ? pBrush->m_hObject : nullptr)); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{ return TempObject<CBitmap>(::SelectObject(m_hDC, pBitmap ? pBitmap->m_hObject : nullptr)); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return TempObject<CGdiObject>(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CSize CDC::GetTextExtent(LPCWSTR s, int n) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, s, n, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }

BOOL CDC::TextOut(int x, int y, const CString& s) { return ::TextOutW(m_hDC, x, y, s, s.GetLength()); }

void CDC::FillSolidRect(LPCRECT r, COLORREF c)
{
    // Opaque text output with no characters fills the rectangle with the background colour, so no
    // brush has to be made. The former colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

// A null window gives the DC of the whole screen, and the destructor releases it with the same
// null handle.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() { if (m_hDC) ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { if (m_hDC) ::ReleaseDC(m_hWnd, Detach()); }

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
// Detached first because EndPaint, not this object, gives the DC back.
CPaintDC::~CPaintDC() { Detach(); ::EndPaint(m_hWnd, &m_ps); }
