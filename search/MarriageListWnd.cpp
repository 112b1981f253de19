// search/MarriageListWnd.cpp
// The marriage list (MarriageListWnd.h).
#include "search/MarriageListWnd.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "ui/Options.h"
#include "lang/KyvRes.h"
#include "search/SearchServices.h"
#include "ui/AppServices.h"
#include "ui/SelectionDialogs.h"

#include <algorithm>

namespace {

// Shows marriages as tabbed lines and lets the user pick one by line, by double-click or by typed
// number. OnInitDialog settles the range, gives it to the base class's pager and fills the first
// page; after that the base asks LineText for each line it shows. Selection and lookup field drive
// each other: OnCurrentChanged writes the number into the field and Lookup turns a typed number
// into a selection, with m_bSettingText keeping the first from setting off the second.
// RunMarriageList copies the caller's fields in and the chosen number out.
CString NameOf(LONG rin)
{
    CIndividual ind;
    if (rin <= 0 || K5_LoadIndividual(rin, &ind, 3) != 1) return CString();
    return ind.FormatDisplayName(GetOptions().m_nAppendVal, 120, 0, nullptr);
}

} // namespace

BEGIN_MESSAGE_MAP(CMarriageListWnd, CPagedListDlg)
    ON_LBN_SELCHANGE(IDC_MARLIST_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_MARLIST_LIST, OnOK)
    ON_EN_CHANGE(IDC_MARLIST_LOOKUP, OnLookupChange)
    ON_BN_CLICKED(IDC_MARLIST_EDIT, OnEditMarriage)
END_MESSAGE_MAP()

CMarriageListWnd::CMarriageListWnd(CWnd* pParent)
    : CPagedListDlg(IDD_MARRIAGE_LIST, IDC_MARLIST_LIST, IDC_MARLIST_SCROLL, pParent)
{
    m_pager.SetPageLines(kMarriagePageLines);
    // A full step moves 20 of the 21 lines, so one line of the old page stays in view.
    m_nPageStep = kMarriagePageLines - 1;
}

CString CMarriageListWnd::MarriageLine(LONG mrin)
{
    const auto orBlank = [](const CString& s) { return s.IsEmpty() ? CString(L" ") : s; };
    CMarriage m;
    CString line;
    // A marriage that cannot be read still yields a line, its number with blank columns, so list
    // lines and page entries stay matched.
    if (K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1) {
        line.Format(L"%6ld\t \t \t ", mrin);
        return line;
    }
    CString date = m.GetMarriageEvent().FormatDate();
    if (m.m_cStatus == 'D' || m.m_cStatus == 'N') {
        CString word;
        word.LoadString(m.m_cStatus == 'D' ? IDS_MARLIST_DIVORCED : IDS_MARLIST_NOT_MARRIED);
        date += L" " + word;
    }
    line.Format(L"%6ld\t%s\t%s\t%s", mrin, (const wchar_t*)orBlank(NameOf(m.m_nHusband)),
                (const wchar_t*)orBlank(NameOf(m.m_nWife)), (const wchar_t*)orBlank(date));
    return line;
}

BOOL CMarriageListWnd::OnInitDialog()
{
    CPagedListDlg::OnInitDialog();
    // Without a valid range the list covers the whole file, from the first live marriage to the
    // last.
    if (m_nFirstMrin < 1 || m_nLastMrin < m_nFirstMrin) {
        m_nFirstMrin = K5_GetRIN(1, kRinMarriage, kNavThisOrNext);
        m_nLastMrin = K5_GetRIN(0x7FFFFFFF, kRinMarriage, kNavThisOrPrevious);
    }
    // Half of 21 is 10 in integer division, so an initial MRIN of 50 starts the page at 40. The
    // step counts numbers, not marriages: deleted ones in between leave fewer lines above the
    // initial one.
    const LONG start = std::max(m_nInitialMrin - kMarriagePageLines / 2, m_nFirstMrin);
    if (m_nFirstMrin < 1 || K5_GetRIN(start, kRinMarriage, kNavThisOrNext) < 1) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (m_nTitleId) {
        CString caption, what;
        caption.LoadString(IDS_INDLIST_CAPTION);
        what.LoadString(m_nTitleId);
        SetWindowText(caption + L" " + what);
    }
    const int stops[3] = {28, 154, 280};   // husband, wife, marriage date
    SetUpList(3, stops, nullptr);
    ::SendDlgItemMessageW(m_hWnd, IDC_MARLIST_LOOKUP, EM_LIMITTEXT, 7, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MARLIST_EDIT), GetEditMarriageScreen() != nullptr);
    m_pager.SetRange(&m_source, m_nFirstMrin, m_nLastMrin);
    // The page starts ten marriages before the initial one; its line is
    // selected, the first line when it is not on the page.
    m_pager.FillFrom(start);
    ShowPage();
    SelectLine(std::max(m_pager.LineOf(m_nInitialMrin), 0));
    return TRUE;
}

void CMarriageListWnd::OnCurrentChanged()
{
    CString text;
    text.Format(L"%ld", CurrentRecord());
    m_bSettingText = true;
    SetDlgItemText(IDC_MARLIST_LOOKUP, text);
    m_bSettingText = false;
}

void CMarriageListWnd::Lookup(const wchar_t* text)
{
    // An empty field counts as 1 and text without a leading number as 0; the clamp below then
    // brings the value into the range. In a range of 10 to 50, a typed 7 becomes 10 and 99 becomes
    // 50.
    LONG pos = *text ? _wtol(text) : 1;
    pos = std::max(m_pager.Low(), std::min(pos, m_pager.High()));
    LONG found = m_source.Step(pos, kNavThisOrNext);
    if (found < 1 || found > m_pager.High()) found = m_source.Step(pos, kNavThisOrPrevious);   // keeps (1)
    if (found < 1) return;
    int line = m_pager.LineOf(found);
    if (line < 0) {
        m_pager.FillFrom(found);
        ShowPage();
        line = m_pager.LineOf(found);
    }
    // Set here and not through SelectLine, whose OnCurrentChanged would replace the digits being
    // typed with the number found.
    m_nLine = line;
    m_nPos = found;
    m_list.SetCurSel(line);   // the typed text stays as it is
}

void CMarriageListWnd::OnLookupChange()
{
    if (m_bSettingText) return;
    CString text;
    GetDlgItemText(IDC_MARLIST_LOOKUP, text);
    Lookup(text);
}

void CMarriageListWnd::OnEditMarriage()
{
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= (int)m_pager.Page().size()) {
        EndDialog(IDCANCEL);
        return;
    }
    const EditMarriageFn edit = GetEditMarriageScreen();
    if (!edit || !CheckEditPassword()) return;
    edit(this, m_pager.Page()[(size_t)sel].record);
    // The page is read again (2): a deleted marriage's line goes, a changed
    // one is written anew.
    m_pager.FillFrom(m_pager.Page().front().pos);
    ShowPage();
    // The line index is kept, not the marriage; if the page has become shorter, SelectLine clamps
    // it to the last line.
    SelectLine(sel);
}

INT_PTR RunMarriageList(CMarriageListDlg& call)
{
    CMarriageListWnd wnd(call.m_pParent);
    wnd.m_nFirstMrin = call.m_nFirstMRIN;
    wnd.m_nLastMrin = call.m_nLastMRIN;
    wnd.m_nInitialMrin = call.m_nStartMRIN;
    wnd.m_nTitleId = call.m_nTitleId;
    const INT_PTR result = wnd.DoModal();
    call.m_nChosenMRIN = result == IDOK ? wnd.m_nChosen : 0;
    return result;
}
