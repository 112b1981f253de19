// afx/FontDialog.cpp
// The common font dialog around one logical font.
#include "afx/FontDialog.h"

// Copies the caller's font into m_lf and lets ChooseFontW edit that copy, so the choice is read
// back from the same object.
CFontDialog::CFontDialog(const LOGFONTW* font, DWORD flags, HDC printerDC, CWnd* pParentWnd)
{
    ZeroMemory(&m_cf, sizeof(m_cf));
    ZeroMemory(&m_lf, sizeof(m_lf));
    if (font)
        m_lf = *font;
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.hwndOwner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    m_cf.hDC = printerDC;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = flags;
}

INT_PTR CFontDialog::DoModal()
{
    // Set again because a copied object would still point at the source's m_lf.
    m_cf.lpLogFont = &m_lf;
    return ::ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}
