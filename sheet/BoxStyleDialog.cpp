// sheet/BoxStyleDialog.cpp
// The box style dialog (BoxStyleDialog.h). Keeps (1) and (2).
#include "sheet/BoxStyleDialog.h"

#include "afx/ColorDialog.h"
#include "lang/KyvRes.h"
#include "render/ChartBox.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportSettings.h"

#include <algorithm>
#include <cstdlib>

// Lets the user pick the corners, line, shading, shadow and colours of a box and previews the
// result. A click or a new colour marks the preview area as invalid; OnPaint then reads the
// controls into the members and draws from them. The caller sets the members before DoModal and
// stores them after IDOK, as RunChartBoxStyle does.
BEGIN_MESSAGE_MAP(CBoxStyleDialog, CKyvDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(1151, OnChange)
    ON_BN_CLICKED(1152, OnChange)
    ON_BN_CLICKED(1153, OnChange)
    ON_BN_CLICKED(1154, OnChange)
    ON_BN_CLICKED(1155, OnChange)
    ON_BN_CLICKED(1156, OnChange)
    ON_BN_CLICKED(1157, OnChange)
    ON_BN_CLICKED(1158, OnChange)
    ON_BN_CLICKED(1264, OnShadeColor)
    ON_BN_CLICKED(1318, OnShadowColor)
END_MESSAGE_MAP()

CBoxStyleDialog::CBoxStyleDialog(CWnd* pParent)
    : CKyvDialog(IDD_BOX_STYLE, pParent), m_shadeColor(GetReportsWallShadeColor()),
      m_shadowColor(GetReportsWallShadowColor())
{
}

void CBoxStyleDialog::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        // Each group is three consecutive control ids counted from the first, so the template must
        // keep them adjacent.
        m_nCorners = RadioIn(m_hWnd, 1151, 3);
        m_nLine = RadioIn(m_hWnd, 1154, 3);
    } else {
        SetRadioIn(m_hWnd, 1151, 3, m_nCorners);
        SetRadioIn(m_hWnd, 1154, 3, m_nLine);
    }
    DDX_Check(pDX, 1157, m_nShading);
    // A hidden shadow box is not exchanged, and m_nShadow keeps the value the caller gave it.
    if (m_bShadowAvailable)
        DDX_Check(pDX, 1158, m_nShadow);
}

BOOL CBoxStyleDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    if (!m_bShadowAvailable) {
        ::ShowWindow(::GetDlgItem(m_hWnd, 1158), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, 1318), SW_HIDE);
    }
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    CenterWindow();
    return TRUE;
}

void CBoxStyleDialog::RepaintPreview()
{
    HWND area = ::GetDlgItem(m_hWnd, 1159);
    if (!area)
        return;
    // The screen rectangle is mapped to the dialog's client coordinates, because the dialog, not
    // the control, is invalidated and paints the sample.
    RECT rc;
    ::GetWindowRect(area, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&rc, 2);
    ::InvalidateRect(m_hWnd, &rc, TRUE);
}

void CBoxStyleDialog::OnChange() { RepaintPreview(); }

void CBoxStyleDialog::OnShadeColor()
{
    CColorDialog dlg(m_shadeColor, CC_FULLOPEN, this);
    if (dlg.DoModal() == IDOK && dlg.GetColor() != m_shadeColor) {
        m_shadeColor = dlg.GetColor();
        RepaintPreview();
    }
}

void CBoxStyleDialog::OnShadowColor()
{
    CColorDialog dlg(m_shadowColor, CC_FULLOPEN, this);
    if (dlg.DoModal() == IDOK && dlg.GetColor() != m_shadowColor) {
        m_shadowColor = dlg.GetColor();
        RepaintPreview();
    }
}

void CBoxStyleDialog::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    HWND area = ::GetDlgItem(m_hWnd, 1159);
    // BeginPaint and EndPaint stay outside this test: without them the window would remain invalid
    // and WM_PAINT would keep coming.
    if (area) {
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        HBRUSH shadow = ::CreateSolidBrush(m_shadowColor);
        HBRUSH shade = ::CreateSolidBrush(m_shadeColor);
        HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
        // Clicks do not touch the members, so the current choices are fetched before drawing.
        UpdateData(TRUE);
        RECT rc;
        ::GetWindowRect(area, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&rc, 2);
        ::FillRect(dc, &rc, white);
        // RestoreDC later undoes the mapping mode and any selected objects, before the pen and
        // brushes are deleted.
        const int saved = ::SaveDC(dc);
        ::SetMapMode(dc, MM_HIENGLISH);
        ::DPtoLP(dc, (POINT*)&rc, 2);
        // In MM_HIENGLISH y grows upwards, so h is negative. With top -1000 and bottom -1900, h is
        // -900 and h / 9 is -100, which puts the box from -1100 to -1800, inside the area. The
        // call below takes abs(h / 10), 90 here, for the same reason.
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        RECT box = {rc.left + w / 9, rc.top + h / 9, rc.right - w / 9, rc.bottom - h / 9};
        CReport report;
        CDC cdc;
        cdc.Attach(dc);
        RECT text{};
        // A style still at -1 is drawn as 0, and a shadow needs to be both available and ticked.
        DrawChartBoxShape(&report, &cdc, box.left, box.top, box.right, box.bottom, std::max(0, m_nLine),   // keeps (2)
                          std::max(0, m_nCorners), m_bShadowAvailable && m_nShadow, m_nShading, std::abs(h / 10), pen,
                          &text, 1, shade, shadow, 0, 0);
        // Detached so that the CDC destructor does not delete a device context that EndPaint still
        // needs.
        cdc.Detach();
        ::RestoreDC(dc, saved);
        ::DeleteObject(pen);
        ::DeleteObject(shade);
        ::DeleteObject(shadow);
        ::DeleteObject(white);
    }
    ::EndPaint(m_hWnd, &ps);
}

void RunChartBoxStyle(CWnd* pParent, const wchar_t* section)
{
    // The constructor has already loaded the two wall colours, so only the section's four keys are
    // read here.
    CBoxStyleDialog dlg(pParent);
    dlg.m_nCorners = ReadReportInt(section, L"BoxCorner");
    dlg.m_nLine = ReadReportInt(section, L"BoxLine");
    dlg.m_nShading = ReadReportInt(section, L"BoxShade");
    dlg.m_nShadow = ReadReportInt(section, L"BoxShadow");
    if (dlg.DoModal() != IDOK)
        return;
    // With no radio button chosen the member is -1; 0 is stored instead.
    WriteReportInt(section, L"BoxCorner", std::max(0, dlg.m_nCorners));
    WriteReportInt(section, L"BoxLine", std::max(0, dlg.m_nLine));
    WriteReportInt(section, L"BoxShade", dlg.m_nShading);
    WriteReportInt(section, L"BoxShadow", dlg.m_nShadow);
    // The colours take no section, so a new choice is the same whichever section was passed.
    SetReportsWallShadeColor(dlg.m_shadeColor);
    SetReportsWallShadowColor(dlg.m_shadowColor);
}
