// afx/PropertySheet.h
// CPropertySheet and CPropertyPage: tabbed and wizard sheets of the system's
// property-sheet control, with pages made from templates of the resource
// module (the language library), modal or modeless.
// Invariants:
//  (1) a page object is attached to its page window from WM_INITDIALOG on
//      (the page's dialog procedure subclasses it), the sheet object to the
//      sheet window from its creation on (CBT hook), so every message after
//      that reaches their maps;
//  (2) the page array handed to the control is rebuilt from the page list
//      each time the sheet is shown (BuildPropPageArray); a page whose
//      template cannot be found is left out;
//  (3) a modal sheet runs as a modeless control inside the library's modal
//      loop; the owner is disabled for that time and enabled again before
//      DoModal returns (as CDialog (2)); the loop ends when the control has
//      no current page any more (OK, Cancel, Finish or the close box); the
//      result follows the pages' last accepted notification: PSN_APPLY
//      IDOK, PSN_WIZFINISH ID_WIZFINISH, PSN_RESET IDCANCEL (buttons pressed
//      through PSM_PRESSBUTTON send no command the sheet could see);
//  (4) page notifications answer the control directly through the window
//      procedure's result: OnSetActive FALSE refuses the page (-1),
//      OnKillActive FALSE keeps it (TRUE), OnApply FALSE keeps the sheet
//      open (PSNRET_INVALID_NOCHANGEPAGE).
// Calls: comctl32 (PropertySheetW and the PSM_ messages), the afx window layer.
#ifndef KYV_AFX_PROPERTYSHEET_H
#define KYV_AFX_PROPERTYSHEET_H

#include "afx/Dialog.h"

#include <prsht.h>
#include <vector>

// Command ids of the wizard buttons of the system's sheet.
#define ID_WIZBACK   0x3023   // Back
#define ID_WIZNEXT   0x3024   // Next
#define ID_WIZFINISH 0x3025   // Finish

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    PROPSHEETPAGEW m_psp;          // the page's entry, filled when the sheet builds its array
    CString m_strCaption;          // tab text; empty keeps the template's caption

    // The sheet the page belongs to (its parent window's object), or null.
    CPropertySheet* GetParentSheet() const;
    // Marks the page changed (enables Apply) or unchanged.
    void SetModified(BOOL bChanged = TRUE);

    // Notifications of the sheet, (4).
    virtual BOOL OnSetActive();       // refreshes the controls after the first time; TRUE
    virtual BOOL OnKillActive();      // reads and checks the controls; FALSE keeps the page
    virtual BOOL OnApply();           // OnOK, TRUE
    virtual void OnReset();           // OnCancel
    virtual BOOL OnQueryCancel();     // TRUE
    virtual LRESULT OnWizardBack();   // 0: the previous page; -1: stay; else a template id
    virtual LRESULT OnWizardNext();   // as OnWizardBack for the next page
    virtual BOOL OnWizardFinish();    // TRUE: the sheet may close
    // A page neither ends a dialog nor reads its data here (OnApply does).
    void OnOK() override {}
    void OnCancel() override {}

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Keyboard messages of a page are the sheet's (it runs the dialog keys
    // for the sheet and its pages together).
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // The template of the resource module, or null when it is missing.
    LPCDLGTEMPLATEW LoadTemplate() const;

protected:
    bool m_bFirstSetActive = true;
    friend class CPropertySheet;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADERW m_psh;        // flags, caption, start page; the page array is filled in (2)
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;

    // ---- pages (not owned) ----
    void AddPage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return (int)m_pages.size(); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

    // ---- wizard ----
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD dwFlags) { PostMessage(PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags); }
    void SetFinishText(LPCWSTR text) { SendMessage(PSM_SETFINISHTEXTW, 0, (LPARAM)text); }
    void PressButton(int nButton) { PostMessage(PSM_PRESSBUTTON, (WPARAM)nButton, 0); }

    // The sheet's tab control (PSM_GETTABCONTROL).
    CWnd* GetTabControl() const;

    // ---- showing ----
    // Runs the sheet modally (3); IDOK or IDCANCEL (ID_WIZFINISH for a
    // finished wizard), -1 when it cannot be created.
    virtual INT_PTR DoModal();
    // Creates the sheet modeless; FALSE when it cannot be created.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    // Ends a modal sheet with the result (as the close box would).
    void EndDialog(int nEndID);
    // Fills m_psh's page array from the page list (2).
    virtual void BuildPropPageArray();
    // After the control's own initialisation of the sheet; TRUE.
    virtual BOOL OnInitDialog();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // The class library's command help of a sheet: the active page's.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    // TRUE while the control still shows a page (a modal run goes on).
    BOOL HasCurrentPage() const { return SendMessage(PSM_GETCURRENTPAGEHWND) != 0; }

    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEW> m_pageArray;
    bool m_bModal = false;
    int m_nModalResult = IDCANCEL;   // (3)
    bool m_bEndRequested = false;    // EndDialog was called during a modal run

    friend class CPropertyPage;
    DECLARE_MESSAGE_MAP()
};

#endif
