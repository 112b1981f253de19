// ui/PropertySheetU.cpp
// Sheet font, page rectangle and context help of the program's property
// sheets and pages (see PropertySheetU.h, (1) to (3)).
#include "ui/PropertySheetU.h"

#include <htmlhelp.h>

#include "lang/ids/ui.h"
#include "ui/FontFaces.h"
#include "ui/KyvDialog.h"
#include "ui/Options.h"

IMPLEMENT_DYNAMIC(CPropertySheetU, CPropertySheet)
IMPLEMENT_DYNAMIC(CPropertyPageU, CPropertyPage)

// ---- CPropertySheetU ----------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheetU, CPropertySheet)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(kMsgRepositionPage, OnRepositionPage)
END_MESSAGE_MAP()

CPropertySheetU::CPropertySheetU(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, uint32_t nHelpId)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_nHelpId(nHelpId)
{
}

CPropertySheetU::CPropertySheetU(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, uint32_t nHelpId)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_nHelpId(nHelpId)
{
}

CPropertySheetU::~CPropertySheetU()
{
    if (m_hWnd)
        DestroyWindow();   // the pages let go of the sheet font first
    m_sheetFont.DeleteObject();
}

// Keeps (1).
void CPropertySheetU::BuildPropPageArray()
{
    CPropertySheet::BuildPropPageArray();
    CreateDialogFont(m_sheetFont, DEFAULT_CHARSET);
}

// Keeps (3).
BOOL CPropertySheetU::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    CPropertySheet::OnInitDialog();
    // The pages rescale themselves when they are created (4): a page the
    // user never opens is never created, so it neither validates nor
    // changes anything when the sheet is accepted.
    if (HFONT font = (HFONT)m_sheetFont.m_hObject)
        ScaleWindowToFont(m_hWnd, font, 0);
    // The sheet's own buttons speak the program's language, not the
    // system's.
    const int kApplyNow = 0x3021;   // the common controls' Apply button
    static const struct { int id; UINT text; } buttons[] = {
        {IDOK, IDS_SHEET_OK}, {IDCANCEL, IDS_SHEET_CANCEL}, {kApplyNow, IDS_SHEET_APPLY}, {IDHELP, IDS_SHEET_HELP}};
    for (const auto& b : buttons) {
        CString text;
        if (::GetDlgItem(m_hWnd, b.id) && text.LoadString(b.text))
            ::SetDlgItemTextW(m_hWnd, b.id, text);
    }
    HWND tab = (HWND)SendMessage(PSM_GETTABCONTROL);
    if (IsWizard()) {
        if (tab)
            ::ShowWindow(tab, SW_HIDE);
        GetClientRect(&m_rcPage);
        CRect next;
        if (HWND button = ::GetDlgItem(m_hWnd, ID_WIZNEXT)) {
            ::GetWindowRect(button, &next);
            ScreenToClient(&next);
            m_rcPage.bottom = next.top - 2;
        }
    } else if (tab) {
        ::GetWindowRect(tab, &m_rcPage);
        ScreenToClient(&m_rcPage);
        ::SendMessageW(tab, TCM_ADJUSTRECT, FALSE, (LPARAM)&m_rcPage);
    }
    OnRepositionPage(0, 0);
    return TRUE;
}

// Keeps (2).
BOOL CPropertySheetU::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    if (id == ID_WIZBACK || id == ID_WIZNEXT || id == ID_WIZFINISH)
        PostMessage(kMsgRepositionPage);
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheetU::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == TCN_SELCHANGE && hdr->hwndFrom == (HWND)SendMessage(PSM_GETTABCONTROL))
        PostMessage(kMsgRepositionPage);
    return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

LRESULT CPropertySheetU::OnRepositionPage(WPARAM, LPARAM)
{
    if (CPropertyPage* pPage = GetActivePage())
        if (pPage->m_hWnd)
            pPage->MoveWindow(&m_rcPage, TRUE);
    return 0;
}

// Control help with the sheet's help id, without a range test.
BOOL CPropertySheetU::OnHelpInfo(HELPINFO* pHelpInfo)
{
    if (pHelpInfo && pHelpInfo->iContextType == HELPINFO_WINDOW) {
        uint32_t id = (uint32_t)pHelpInfo->iCtrlId;
        ShowControlHelp((HWND)pHelpInfo->hItemHandle, HH_TP_HELP_WM_HELP, id, MakeControlHelpId(m_nHelpId, id));
    }
    return TRUE;
}

void CPropertySheetU::OnContextMenu(CWnd* pWnd, CPoint point)
{
    switch (ShowContextMenuHelp(m_hWnd, pWnd, point, m_nHelpId, false)) {
    case kContextDefault: Default(); break;
    case kContextCommandHelp: OnCommandHelp(0, 0); break;
    default: break;
    }
}

// ---- CPropertyPageU -----------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertyPageU, CPropertyPage)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// Keeps (4).
BOOL CPropertyPageU::OnInitDialog()
{
    m_interfaceCharset = GetCharsetForUILanguage(ReadLanguageUISetting());
    const BOOL result = CPropertyPage::OnInitDialog();
    if (CPropertySheetU* sheet = dynamic_cast<CPropertySheetU*>(GetParentSheet()))
        if (HFONT font = (HFONT)sheet->m_sheetFont.m_hObject) {
            ScaleWindowToFont(m_hWnd, font, 1);
            m_fieldFonts.FitAll(m_hWnd, font, m_interfaceCharset);   // (5) for the filled fields
        }
    return result;
}

// A field's text changes (typed, or set by the page): (5), at the size of
// the sheet font the page's fields show.
LRESULT CPropertyPageU::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && ChangesFieldText(HIWORD(wParam)) && lParam)
        if (CPropertySheetU* sheet = dynamic_cast<CPropertySheetU*>(GetParentSheet()))
            m_fieldFonts.Fit(m_hWnd, (HWND)lParam, (HFONT)sheet->m_sheetFont.m_hObject, m_interfaceCharset,
                             HIWORD(wParam));
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

// Control help with the page's template id; nothing out of range.
BOOL CPropertyPageU::OnHelpInfo(HELPINFO* pHelpInfo)
{
    ShowHelpInfoControlHelp(pHelpInfo, GetTemplateId());
    return TRUE;
}

// Control help for an enabled control, else the page's command help.
void CPropertyPageU::OnContextMenu(CWnd* pWnd, CPoint point)
{
    switch (ShowContextMenuHelp(m_hWnd, pWnd, point, GetTemplateId(), true)) {
    case kContextDefault: Default(); break;
    case kContextCommandHelp: OnCommandHelp(0, 0); break;
    default: break;
    }
}
