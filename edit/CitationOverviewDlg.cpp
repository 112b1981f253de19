// edit/CitationOverviewDlg.cpp
// See CitationOverviewDlg.h.
#include "edit/CitationOverviewDlg.h"

#include "lang/KyvRes.h"
#include "ui/Options.h"

// The focus notice of the text field is handled because a dialog selects the whole text of an edit
// field when the user tabs into it.
BEGIN_MESSAGE_MAP(CCitationOverviewDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_CO_NEXT, OnNext)
    ON_BN_CLICKED(IDC_CO_PREVIOUS, OnPrevious)
    ON_CONTROL(EN_SETFOCUS, IDC_CO_TEXT, OnTextFocus)
END_MESSAGE_MAP()

CCitationOverviewDlg::CCitationOverviewDlg(LONG record, char kind, const wchar_t* title, CWnd* pParent)
    : CKyvDialog(IDD_CITATION_OVERVIEW, pParent), m_nRecord(record), m_cKind(kind == 'M' ? 'M' : 'I'),
      m_title(title ? title : L"")
{
}

CCitationOverviewDlg::~CCitationOverviewDlg() = default;

BOOL CCitationOverviewDlg::OnInitDialog()
{
    CenterWindow(m_pParentWnd);
    // The citations are collected once, with the ordinance option as it is now. Paging works on
    // this collection and does not look up the chains again.
    m_pages.reset(new CCitationPages(CollectCitations(m_nRecord, m_cKind, GetOptions().m_nShowORV != 0)));
    CKyvDialog::OnInitDialog();
    // A page may be longer than a text field takes by default. The field
    // is read-only, so it shows the button-face background; a plain text
    // field draws every script through the system's font links.
    ::SendDlgItemMessageW(m_hWnd, IDC_CO_TEXT, EM_SETLIMITTEXT, 0, 0);
    // The result needs no check, because page 0 always exists. Without citations the field is
    // empty and both buttons are hidden.
    m_pages->BuildPage(0);
    ShowPage();
    SetDlgItemText(IDC_CO_TITLE, m_title);
    return TRUE;
}

void CCitationOverviewDlg::ShowPage()
{
    SetDlgItemText(IDC_CO_TEXT, m_pages->Text());
    // Called directly, since after a click on a button the focus is not in the text field and no
    // focus notice would come.
    OnTextFocus();
    HWND previous = ::GetDlgItem(m_hWnd, IDC_CO_PREVIOUS);
    HWND next = ::GetDlgItem(m_hWnd, IDC_CO_NEXT);
    ::EnableWindow(previous, m_pages->HasPrevious());
    ::EnableWindow(next, m_pages->HasNext());
    // On the last of several pages IsSinglePage is false, so both buttons stay visible there and
    // only next is disabled.
    const int show = m_pages->IsSinglePage() ? SW_HIDE : SW_SHOW;
    ::ShowWindow(previous, show);
    ::ShowWindow(next, show);
}

void CCitationOverviewDlg::OnNext()
{
    // When there is no further page the shown text and the buttons are left alone.
    if (m_pages->Next())
        ShowPage();
}

void CCitationOverviewDlg::OnPrevious()
{
    if (m_pages->Previous())
        ShowPage();
}

// Keeps (1).
void CCitationOverviewDlg::OnTextFocus()
{
    HWND text = ::GetDlgItem(m_hWnd, IDC_CO_TEXT);
    // Equal start and end make an empty selection. With 1200 characters both are 1200, which puts
    // the caret behind the last one.
    const int end = ::GetWindowTextLengthW(text);
    ::SendMessageW(text, EM_SETSEL, (WPARAM)end, (LPARAM)end);
}

void RunCitationOverview(CWnd* pParent, LONG record, char kind, const wchar_t* title)
{
    CCitationOverviewDlg dlg(record, kind, title, pParent);
    dlg.DoModal();
}
