// edit/CitationOverviewDlg.h
// The citation overview (dialog 385): every citation of one individual or
// marriage, read-only, grouped under headings and numbered, a page at a
// time with previous (1318) and next (1264). Opened by the edit screens'
// button 1545 and the notes editor's button 1264.
// Invariants:
//  (1) the text field never shows a selection: the caret sits at the end
//      after every page and whenever the field gets the focus;
//  (2) previous is enabled only after the first page, next only while more
//      pages are known or still to build; both are hidden when the first
//      page is the only one.
// Calls: edit/CitationOverview (collection and pages), the dialog base.
#ifndef KYV_EDIT_CITATIONOVERVIEWDLG_H
#define KYV_EDIT_CITATIONOVERVIEWDLG_H

#include <memory>

#include "edit/CitationOverview.h"
#include "ui/KyvDialog.h"

class CCitationOverviewDlg : public CKyvDialog {
public:
    // kind 'I' individual, 'M' marriage; the title goes into label 1638.
    CCitationOverviewDlg(LONG record, char kind, const wchar_t* title, CWnd* pParent = nullptr);
    ~CCitationOverviewDlg() override;

    CCitationPages* Pages() const { return m_pages.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnNext();
    void OnPrevious();
    void OnTextFocus();
    // Shows the current page and sets the buttons (1), (2).
    void ShowPage();

    LONG m_nRecord;
    char m_cKind;
    CString m_title;
    std::unique_ptr<CCitationPages> m_pages;

    DECLARE_MESSAGE_MAP()
};

// Runs the overview modally for a record; used by the edit screens and the
// notes editor.
void RunCitationOverview(CWnd* pParent, LONG record, char kind, const wchar_t* title);

#endif
