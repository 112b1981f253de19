// afx/BitmapButton.cpp
// The bitmap button; see BitmapButton.h.
#include "afx/BitmapButton.h"

#include "afx/AfxModule.h"

namespace {

// Draws a push button from the bitmaps in m_bitmaps. LoadBitmaps fills the slots; AutoLoad calls
// it with names built from the caption, then sizes the window. Painting comes later: a reflected
// WM_DRAWITEM reaches OnReflectedDrawItem, which passes it to DrawItem, and that reads the slots.
HBITMAP LoadNamedBitmap(LPCWSTR name)
{
    if (!name) return nullptr;
    return (HBITMAP)::LoadImageW(AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
}

} // namespace

BEGIN_MESSAGE_MAP(CBitmapButton, CButton)
    ON_MESSAGE_REFLECT(WM_DRAWITEM, OnReflectedDrawItem)
END_MESSAGE_MAP()

CBitmapButton::~CBitmapButton() { FreeBitmaps(); }

void CBitmapButton::FreeBitmaps()
{
    for (HBITMAP& b : m_bitmaps) {
        if (b) ::DeleteObject(b);
        // Cleared so that a later call, such as the destructor's, does not delete the same handle
        // again.
        b = nullptr;
    }
}

BOOL CBitmapButton::LoadBitmaps(LPCWSTR up, LPCWSTR down, LPCWSTR focus, LPCWSTR disabled)
{
    FreeBitmaps();  // keeps (1)
    m_bitmaps[0] = LoadNamedBitmap(up);
    // The old bitmaps are already gone, so failure leaves all four slots null and DrawItem paints
    // nothing.
    if (!m_bitmaps[0]) return FALSE;
    m_bitmaps[1] = LoadNamedBitmap(down);
    m_bitmaps[2] = LoadNamedBitmap(focus);
    m_bitmaps[3] = LoadNamedBitmap(disabled);
    return TRUE;
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent)
{
    // Subclassing must come first: GetWindowText needs the attached window.
    if (!pParent || !SubclassDlgItem(nID, pParent)) return FALSE;
    CString name;
    GetWindowText(name);
    if (name.IsEmpty()) return FALSE;
    const CString up = name + L"U", down = name + L"D", focus = name + L"F", disabled = name + L"X";
    if (!LoadBitmaps(up, down, focus, disabled)) return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    BITMAP bm{};
    if (!m_hWnd || !m_bitmaps[0] || !::GetObjectW(m_bitmaps[0], sizeof bm, &bm)) return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Keeps (2): the state's bitmap, else the up bitmap.
    HBITMAP bitmap = m_bitmaps[0];
    // The order sets priority: pressed and focused together shows slot 1, but if that is null the
    // focus test still runs and may pick slot 2.
    if ((item->itemState & ODS_SELECTED) && m_bitmaps[1])
        bitmap = m_bitmaps[1];
    else if ((item->itemState & ODS_FOCUS) && m_bitmaps[2])
        bitmap = m_bitmaps[2];
    else if ((item->itemState & ODS_DISABLED) && m_bitmaps[3])
        bitmap = m_bitmaps[3];
    if (!bitmap) return;
    HDC mem = ::CreateCompatibleDC(item->hDC);
    // The old object is kept to be selected back, since a bitmap still selected into a DC cannot
    // be deleted by FreeBitmaps.
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    const RECT& r = item->rcItem;
    ::BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

LRESULT CBitmapButton::OnReflectedDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
