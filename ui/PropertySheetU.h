// ui/PropertySheetU.h
// The program's property sheet and page bases: the sheet shows itself and
// every page in the user's dialog font (created with DEFAULT_CHARSET), keeps
// the active page inside one page rectangle after every tab change and
// wizard step, and both give context help for their controls.
// Invariants:
//  (1) the sheet font is re-created each time the page array is built (each
//      time the sheet is shown) and lives until the sheet object goes;
//  (2) after every tab change and every Back, Next and Finish command the
//      posted message 0x8001 moves the then active page to the page
//      rectangle: posted, so the move follows the completed page change;
//  (3) a wizard's page rectangle ends two pixels above the Next button; a
//      tabbed sheet's is the tab control's display area;
//  (4) a page is rescaled to the sheet font once, when it is created (the
//      first time it is shown); pages never shown are never created;
//  (5) an edit field (plain or a combo box's) of a page whose text
//      changes gets the face of its text's language at the sheet font's
//      size, as a dialog's field does (EditFieldFont.h).
// Calls: afx/PropertySheet, ui/KyvDialog (font, rescaling, help),
// ui/EditFieldFont.
#ifndef KYV_UI_PROPERTYSHEETU_H
#define KYV_UI_PROPERTYSHEETU_H

#include "afx/PropertySheet.h"
#include "ui/EditFieldFont.h"

#include <cstdint>
#include "winshim/PrivateMessages.h"

class CPropertySheetU : public CPropertySheet {
    DECLARE_DYNAMIC(CPropertySheetU)
public:
    CPropertySheetU(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0, uint32_t nHelpId = 0);
    CPropertySheetU(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0, uint32_t nHelpId = 0);
    ~CPropertySheetU() override;

    CRect m_rcPage;            // page rectangle, sheet client coordinates (3)
    CFont m_sheetFont;         // (1)
    uint32_t m_nHelpId;        // the sheet's help id

    void BuildPropPageArray() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    LRESULT OnRepositionPage(WPARAM wParam, LPARAM lParam);
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CPropertyPageU : public CPropertyPage {
    DECLARE_DYNAMIC(CPropertyPageU)
public:
    CPropertyPageU() = default;
    explicit CPropertyPageU(UINT nIDTemplate, UINT nIDCaption = 0) : CPropertyPage(nIDTemplate, nIDCaption) {}

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    BYTE m_interfaceCharset = 0;    // character set of the interface's language
    CEditFieldFonts m_fieldFonts;   // (5)
};

#endif
