// search/FindTextWnd.cpp
// The find dialog (FindTextWnd.h).
#include "search/FindTextWnd.h"

#include "lang/KyvRes.h"
#include "ui/MessageBox.h"
#include "ui/SelectionDialogs.h"

#include <commdlg.h>
#include <richedit.h>

namespace {

// The match at or after `from` in the field; false when none.
bool FindIn(CRichEditField& field, LONG from, const CString& text, int matchCase, int wholeWord, CHARRANGE& found)
{
    // An empty search text counts as no match, so FindNext reports failure and the Replace All
    // loop ends at once.
    if (text.IsEmpty()) return false;
    FINDTEXTEXW ft = {};
    ft.chrg.cpMin = from;
    // -1 means up to the end of the text. The search does not wrap round to the start.
    ft.chrg.cpMax = -1;
    ft.lpstrText = (LPCWSTR)text;
    WPARAM flags = FR_DOWN;
    if (matchCase) flags |= FR_MATCHCASE;
    if (wholeWord) flags |= FR_WHOLEWORD;
    // The control answers -1 when nothing matches; `found` is then left unset, so callers may read
    // it only after true.
    if (field.SendMessage(EM_FINDTEXTEXW, flags, (LPARAM)&ft) < 0) return false;
    found = ft.chrgText;
    return true;
}

// The argument is inserted as a string, so a number has to be turned into text first, as
// OnReplaceAll does with its count.
CString Formatted(UINT id, const wchar_t* arg)
{
    CString text;
    text.FormatMessage(id, arg);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CFindTextWnd, CKyvDialog)
    ON_EN_CHANGE(IDC_FIND_TEXT, OnFindChange)
    ON_BN_CLICKED(IDC_FIND_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_FIND_REPLACE_ALL, OnReplaceAll)
    ON_COMMAND(IDC_FIND_TAB_FIND, OnTabFind)
    ON_COMMAND(IDC_FIND_TAB_REPLACE, OnTabReplace)
    ON_NOTIFY(TCN_SELCHANGE, IDC_FIND_TABS, OnTabChange)
    ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorOnTab)
    ON_MESSAGE(WM_CTLCOLORBTN, OnCtlColorOnTab)
END_MESSAGE_MAP()

CFindTextWnd::CFindTextWnd(CRichEditField* target, CWnd* pParent) : CKyvDialog(IDD_FIND_TEXT, pParent), m_pTarget(target)
{
    // The rich edit window class has to be registered before the dialog creates its fields.
    LoadRichEditLibrary();
    if (m_pTarget && m_pTarget->m_hWnd) m_pTarget->GetSelectedText(m_strFind);
}

void CFindTextWnd::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_FIND_TEXT, m_find);
    DDX_Control(pDX, IDC_FIND_REPLACE_TEXT, m_replace);
    DDX_Control(pDX, IDC_FIND_TABS, m_tabs);
}

BOOL CFindTextWnd::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // The tab captions come from two controls of the dialog template, which are hidden once their
    // text is read.
    for (int i = 0; i < 2; ++i) {
        const UINT id = i == 0 ? IDC_FIND_TAB_FIND : IDC_FIND_TAB_REPLACE;
        CString label;
        GetDlgItemText(id, label);
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        m_tabs.InsertItem(i, label);
    }
    m_find.SetImeMode(1);
    m_replace.SetImeMode(1);
    // A rich edit control sends EN_CHANGE only when its event mask asks for it; without this
    // OnFindChange would not run while the user types.
    m_find.SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    m_find.SetText(m_strFind);
    ::CheckDlgButton(m_hWnd, IDC_FIND_MATCH_CASE, m_bMatchCase ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_FIND_WHOLE_WORD, m_bWholeWord ? BST_CHECKED : BST_UNCHECKED);
    // The tab is chosen first because OnFindChange reads the current tab to decide on the replace
    // buttons.
    SelectTab(0);
    OnFindChange();
    return TRUE;
}

// Tab 0 finds, tab 1 also replaces. Setting the tab by message raises no TCN_SELCHANGE, so code
// that switches tabs must come through here for the replace controls to follow.
void CFindTextWnd::SelectTab(int tab)
{
    m_tabs.SetCurSel(tab);
    const int show = tab == 1 ? SW_SHOW : SW_HIDE;
    for (UINT id : {IDC_FIND_REPLACE_LABEL, IDC_FIND_REPLACE_TEXT, IDC_FIND_REPLACE, IDC_FIND_REPLACE_ALL}) {
        ::ShowWindow(::GetDlgItem(m_hWnd, id), show);
        ::EnableWindow(::GetDlgItem(m_hWnd, id), tab == 1 && (id == IDC_FIND_REPLACE_LABEL || id == IDC_FIND_REPLACE_TEXT || !m_strFind.IsEmpty()));
    }
}

void CFindTextWnd::OnTabChange(NMHDR*, LRESULT* pResult)
{
    SelectTab(m_tabs.GetCurSel());
    *pResult = 0;
}

// Answers with the brush for a control's background, so that it blends with the tab picture behind
// it. The brush origin is shifted to match: with the tab's left edge at 100 and the control's at
// 130 the origin is -30, and the control's column 0 shows the picture's column 30.
LRESULT CFindTextWnd::OnCtlColorOnTab(WPARAM wParam, LPARAM lParam)
{
    const HDC dc = (HDC)wParam;
    const HWND control = (HWND)lParam;
    RECT tab{}, item{};
    ::GetWindowRect(m_tabs.m_hWnd, &tab);
    ::GetWindowRect(control, &item);
    RECT body = tab;
    m_tabs.SendMessage(TCM_ADJUSTRECT, FALSE, (LPARAM)&body);
    RECT inside{};
    // The intersection equals the control's rectangle only when the control lies wholly inside the
    // tab body; any other control keeps the default colours.
    if (!::IntersectRect(&inside, &body, &item) || !::EqualRect(&inside, &item))
        return Default();
    if (!m_tabBody) {
        // The tab control paints itself into a bitmap of its size once;
        // that picture, as a brush, is what lies behind each control.
        const int w = tab.right - tab.left, h = tab.bottom - tab.top;
        scoped::WindowDc screen(m_tabs.m_hWnd);
        scoped::CreatedDc memory(::CreateCompatibleDC(screen.Get()));
        scoped::Bitmap picture(::CreateCompatibleBitmap(screen.Get(), w, h));
        if (!memory || !picture) return (LRESULT)::GetSysColorBrush(COLOR_BTNFACE);
        {
            // This scope ends before the brush is made, so the bitmap is no longer selected into
            // the memory DC by then.
            scoped::Select chosen(memory.Get(), picture.Get());
            RECT all{0, 0, w, h};
            ::FillRect(memory.Get(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
            m_tabs.SendMessage(WM_PRINTCLIENT, (WPARAM)memory.Get(), PRF_CLIENT | PRF_ERASEBKGND);
        }
        m_tabBody.Reset(::CreatePatternBrush(picture.Get()));
        if (!m_tabBody) return (LRESULT)::GetSysColorBrush(COLOR_BTNFACE);
    }
    // The brush's origin at the tab's corner, in the control's coordinates.
    ::SetBrushOrgEx(dc, tab.left - item.left, tab.top - item.top, nullptr);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    // m_tabBody keeps ownership of the brush, which is reused for later controls and repaints.
    return (LRESULT)m_tabBody.Get();
}

// Ctrl+Tab is caught here, before the dialog's own keyboard handling would take Tab as a move of
// the focus.
BOOL CFindTextWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && (::GetKeyState(VK_CONTROL) & 0x8000) &&
        m_tabs.GetItemCount() > 1) {
        const int n = m_tabs.GetItemCount();
        // Going back is a step of n - 1, which keeps the sum from turning negative: with 3 tabs,
        // from tab 0, (0 + 2) % 3 gives tab 2.
        const int step = (::GetKeyState(VK_SHIFT) & 0x8000) ? n - 1 : 1;
        SelectTab((m_tabs.GetCurSel() + step) % n);
        return TRUE;
    }
    return CKyvDialog::PreTranslateMessage(pMsg);
}

void CFindTextWnd::OnFindChange()
{
    m_find.GetText(m_strFind);
    m_bFound = 0;   // a match of the former text is not one of this text (1)
    const BOOL any = !m_strFind.IsEmpty();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), any);
    const bool replaceTab = m_tabs.GetCurSel() == 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_REPLACE), any && replaceTab);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_REPLACE_ALL), any && replaceTab);
}

// The check boxes have no handler of their own, so their state is read here before each search or
// replacement.
void CFindTextWnd::TakeValues()
{
    m_find.GetText(m_strFind);
    m_replace.GetText(m_strReplace);
    m_bMatchCase = ::IsDlgButtonChecked(m_hWnd, IDC_FIND_MATCH_CASE) == BST_CHECKED;
    m_bWholeWord = ::IsDlgButtonChecked(m_hWnd, IDC_FIND_WHOLE_WORD) == BST_CHECKED;
}

int CFindTextWnd::FindNext(bool report)
{
    TakeValues();
    CHARRANGE sel = {0, 0};
    m_pTarget->GetSelRange(sel);
    CHARRANGE found;
    // Searching from the end of the selection moves past the current match, or past text just
    // inserted.
    if (!FindIn(*m_pTarget, sel.cpMax, m_strFind, m_bMatchCase, m_bWholeWord, found)) {
        if (report) ShowMessage(Formatted(IDS_TEXT_NOT_FOUND, m_strFind), MB_OK | MB_ICONEXCLAMATION);
        m_bFound = 0;
        return 0;
    }
    m_pTarget->SetSelRange(found);
    m_pTarget->SendMessage(EM_SCROLLCARET);
    m_pTarget->SetSelRange(found);
    m_bFound = 1;
    return 1;
}

// Searches again from the selection's start and wants exactly the same range back. With "cat"
// matched at 5 to 8, a selection stretched to 9 fails, as does one that no longer fits changed
// options.
bool CFindTextWnd::SelectionIsMatch()
{
    CHARRANGE sel = {0, 0};
    m_pTarget->GetSelRange(sel);
    CHARRANGE found;
    return sel.cpMax > sel.cpMin && FindIn(*m_pTarget, sel.cpMin, m_strFind, m_bMatchCase, m_bWholeWord, found) &&
           found.cpMin == sel.cpMin && found.cpMax == sel.cpMax;
}

void CFindTextWnd::ReplaceSelection()
{
    m_pTarget->ReplaceSel(m_strReplace, FALSE);   // the caret ends after the insert (2)
}

// Does not call the base class, so the default button searches and the dialog stays open.
void CFindTextWnd::OnOK() { FindNext(true); }

// Without a current match, one press finds the next match and replaces it as well. The last search
// moves on to the following match and stays silent when there is none.
void CFindTextWnd::OnReplace()
{
    TakeValues();
    if (!m_bFound || !SelectionIsMatch()) {   // keeps (1)
        if (!FindNext(true)) return;
    }
    ReplaceSelection();
    FindNext(false);
}

// Works from the current match or selection to the end of the text. Since each search starts after
// the inserted text, replacing "a" with "aa" still comes to an end.
int CFindTextWnd::OnReplaceAll()
{
    TakeValues();
    int count = 0;
    if (m_bFound && SelectionIsMatch()) {
        ReplaceSelection();
        ++count;
    }
    while (FindNext(false)) {
        ReplaceSelection();
        ++count;
    }
    CString n;
    n.Format(L"%d", count);
    ShowMessage(Formatted(IDS_FIND_REPLACED, n), MB_OK | MB_ICONEXCLAMATION);
    return count;
}

void CFindTextWnd::OnCancel()
{
    // Kept while the dialog is still open, for GiveFocusBack to restore after it has closed.
    m_pTarget->GetSelRange(m_kept);
    CKyvDialog::OnCancel();
}

void CFindTextWnd::GiveFocusBack()
{
    m_pTarget->SetFocus();   // keeps (3)
    // Set after the focus, so that a selection change caused by gaining the focus does not last.
    m_pTarget->SetSelRange(m_kept);
}

INT_PTR RunFindText(CFindTextDlg& call)
{
    // Without a live field no dialog appears and the caller's values stay as they were.
    if (!call.m_pField || !call.m_pField->m_hWnd) return IDCANCEL;
    CFindTextWnd wnd(call.m_pField, call.m_pParent);
    wnd.m_strFind = call.m_strFind;
    wnd.m_bMatchCase = call.m_bMatchCase;
    wnd.m_bWholeWord = call.m_bWholeWord;
    wnd.m_pHelpOwner = call.m_pHelpOwner;
    const INT_PTR result = wnd.DoModal();
    // Only once the window is gone can the field keep the focus.
    if (result == IDCANCEL) wnd.GiveFocusBack();
    // Copied back whatever the result, so a cancelled dialog also hands its search text on to the
    // caller.
    call.m_strFind = wnd.m_strFind;
    call.m_bMatchCase = wnd.m_bMatchCase;
    call.m_bWholeWord = wnd.m_bWholeWord;
    return result;
}
