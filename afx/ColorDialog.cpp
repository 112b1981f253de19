// afx/ColorDialog.cpp
// The common colour dialog; the custom colours live as long as the process.
#include "afx/ColorDialog.h"

static COLORREF s_customColors[16] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* pParentWnd)
{
    ZeroMemory(&m_cc, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.hwndOwner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = s_customColors;
    m_cc.Flags = flags;
}

INT_PTR CColorDialog::DoModal()
{
    return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}
