// views/FamilyListDlg.cpp
// See FamilyListDlg.h.
#include "views/FamilyListDlg.h"

#include <algorithm>

#include "afx/Gdi.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/pedigree.h"
#include "ui/MessageBox.h"
#include "ui/RecordNumberDlg.h"
#include "views/FamilyData.h"
#include "ui/Options.h"
#include "ui/DcTextWidth.h"

BEGIN_MESSAGE_MAP(CFamilyListDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_FAMLIST_BACK, OnBack)
    ON_BN_CLICKED(IDC_FAMLIST_FORWARD, OnForward)
    ON_LBN_DBLCLK(IDC_FAMLIST_LIST, OnListDblClk)
    ON_MESSAGE(WM_VKEYTOITEM, OnVKeyToItem)
END_MESSAGE_MAP()

namespace {

const int kSeparatorLength = 300;

std::vector<int32_t> Children(LONG family)
{
    std::vector<int32_t> out;
    // On a failed walk the list is emptied, so callers can loop over the result without checking
    // for an error.
    if (K5_GetRelationList(out, kRelChildren, 0, family, 0) < 0)
        out.clear();
    return out;
}

FamilyListRow Row(LONG rin, int level, bool withMarker)
{
    FamilyListRow r;
    r.rin = rin > 0 ? rin : 0;
    r.level = level;
    // The engine is asked about children only when the row wants a marker and has a person; the
    // test order keeps number 0 away from it.
    r.marker = withMarker && r.rin && K5_HasChildren(r.rin, kKindIndividual) != 0;
    return r;
}

// The parents (level 1) and their children (level 2) of one family.
void AddParentFamily(std::vector<FamilyListRow>& rows, LONG father, LONG mother, LONG family, LONG focus,
                     int* focusRow)
{
    rows.push_back(Row(father, 1, false));
    rows.push_back(Row(mother, 1, false));
    for (int32_t c : Children(family)) {
        // The row index is taken before the push, so it is the place the child is about to get.
        // The test for a negative value keeps the first match if the child is listed twice, and a
        // null focusRow turns the search off.
        if (focusRow && c == focus && *focusRow < 0)
            *focusRow = (int)rows.size();
        rows.push_back(Row(c, 2, true));
    }
}

} // namespace

std::vector<FamilyListRow> BuildFamilyRows(LONG focus, int& selected)
{
    std::vector<FamilyListRow> rows;
    selected = -1;
    CIndividual person;
    if (focus <= 0 || K5_GetRecord(focus, kKindIndividual, &person, 0, kNavExact) != 1)
        return rows;
    // 2. The preferred parents' family, or the person alone.
    int32_t preferred[3] = {};
    const bool hasParents = K5_GetRelation(focus, kRelParents, 0, preferred) && preferred[0] > 0;
    if (hasParents)
        AddParentFamily(rows, preferred[1], preferred[2], preferred[0], focus, &selected);
    // This covers a person without a parents' family and also one whom the family's own child list
    // does not name. Either way the focus person gets a row, so selected is valid from here on.
    if (selected < 0) {
        selected = (int)rows.size();
        rows.push_back(Row(focus, 1, false));
    }
    // 3. Spouses and their children right below the focus person.
    std::vector<FamilyListRow> own;
    for (const int32_t m : [&] {
             std::vector<int32_t> families;
             if (K5_GetRelationList(families, kRelSpouses, 0, focus, 0) < 0)
                 families.clear();
             return families;
         }()) {
        int32_t couple[2] = {};
        // The couple starts as zeros, and a partner number of 0 makes a row that RowText shows as
        // unknown.
        K5_GetRelation(m, kRelSpouses, 2, couple);
        own.push_back(Row(couple[0] == focus ? couple[1] : couple[0], 3, false));
        for (int32_t c : Children(m))
            own.push_back(Row(c, 4, true));
    }
    // The rows go in directly after the focus person. With father, mother and three children, the
    // second child is row 3, the spouse block starts at row 4 and the third child follows it.
    // Since the insertion is below the selected row, its index stays right.
    rows.insert(rows.begin() + selected + 1, own.begin(), own.end());
    // 4. Further parents' families after a separator.
    const std::vector<int32_t> parents = RelationTriples(kRelParents, focus);
    for (size_t i = 0; i + 2 < parents.size(); i += 3) {
        // The preferred family already stands at the top. When there is none, preferred[0] is 0
        // and the families found here are listed below separators.
        if (parents[i] == preferred[0])
            continue;
        FamilyListRow line;
        line.separator = true;
        rows.push_back(line);
        // No focus row is passed because the focus person appears again among these children, and
        // the selection has to stay on the first row found.
        AddParentFamily(rows, parents[i + 1], parents[i + 2], parents[i], focus, nullptr);
    }
    return rows;
}

// ---- Visits ---------------------------------------------------------------------------------------

void CFamilyVisits::Add(LONG rin)
{
    // The oldest entry goes before the new one is added, so the list does not grow past kMax. The
    // position then moves to the new last entry, whatever it was before.
    if ((int)m_entries.size() >= kMax)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(rin);
    m_nPos = (int)m_entries.size() - 1;
}

LONG CFamilyVisits::Back()
{
    if (!CanBack())
        return 0;
    // The position moves first and the entry there is returned: from position 2 it goes to 1 and
    // gives entry 1. A 0 means there was nowhere to go, and GoTo ignores it.
    return m_entries[(size_t)--m_nPos];
}

LONG CFamilyVisits::Forward()
{
    if (!CanForward())
        return 0;
    return m_entries[(size_t)++m_nPos];
}

// ---- The list ----------------------------------------------------------------------------------------

LRESULT CFamilyListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Until the dialog sets m_pDlg the box acts as a plain column list; afterwards only the left
    // mouse button is handled specially.
    if (!m_pDlg || (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP && message != WM_LBUTTONDBLCLK))
        return CColumnListBox::WindowProc(message, wParam, lParam);
    const DWORD hit = (DWORD)::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, lParam);
    // LB_ITEMFROMPOINT gives the nearest row in the low word and a nonzero high word for a point
    // outside the client area, so the high word has to be tested first.
    const int row = HIWORD(hit) ? -1 : (int)LOWORD(hit);
    const bool real = row >= 0 && row < m_pDlg->m_nRealRows;
    switch (message) {
    case WM_LBUTTONDOWN:
        // Swallowing the press keeps the selection from moving to a filler row.
        if (!real)
            return 0;
        break;
    case WM_LBUTTONUP: {
        // The list box handles the release before Recentre runs, because Recentre replaces the
        // rows and the box should have finished its own click by then.
        const LRESULT r = CColumnListBox::WindowProc(message, wParam, lParam);
        m_bUpOnRow = real ? 1 : 0;
        if (real)
            m_pDlg->Recentre(row);
        return r;
    }
    default:
        // A double-click arrives after the first release, which may already have rebuilt the list.
        // It counts only if that release was on a real row, whatever row lies under the mouse now.
        if (!m_bUpOnRow)
            return 0;
        break;
    }
    return CColumnListBox::WindowProc(message, wParam, lParam);
}

// ---- The dialog ----------------------------------------------------------------------------------------

CFamilyListDlg::CFamilyListDlg(CWnd* pParent) : CKyvDialog(IDD_FAMILY_LIST, pParent) {}

void CFamilyListDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_FAMLIST_LIST, m_list); }

std::wstring CFamilyListDlg::RowText(const FamilyListRow& row, HDC dc) const
{
    // Separators leave before the level is used, since the indent below needs a level of at least
    // 1.
    if (row.separator)
        return std::wstring(kSeparatorLength, L'-');
    std::wstring text = row.marker ? L"<\t" : L" \t";
    // Three spaces for each level below the first: a parent gets none, a spouse at level 3 gets 6
    // and that spouse's child gets 9.
    text.append((size_t)(3 * (row.level - 1)), L' ');
    CIndividual person;
    if (row.rin <= 0 || K5_GetRecord(row.rin, kKindIndividual, &person, 0, kNavExact) != 1) {
        CString unknown;
        unknown.LoadString(IDS_RELLIST_UNKNOWN);
        return text + (const wchar_t*)unknown;
    }
    text += (const wchar_t*)person.FormatDisplayName(GetOptions().m_nAppendVal, 125, 275, CDcTextWidth(dc).Get());
    // The second event stands in only when the main one has no date, and a "*" marks it: a
    // christening for a birth, a burial for a death.
    auto dateOf = [](const CKyvEvent& main, const CKyvEvent& other) {
        if (!main.GetDate().HasValue() && other.GetDate().HasValue())
            return CString(L"*") + other.FormatDate();
        return main.FormatDate();
    };
    text += L"\t";
    text += (const wchar_t*)dateOf(person.GetBirth(), person.GetChristening());
    text += L"\t";
    text += (const wchar_t*)dateOf(person.GetDeath(), person.GetBurial());
    return text;
}

void CFamilyListDlg::Fill()
{
    // The old selection and scroll position must be read before the strings are removed.
    const int previous = m_list.GetCount() > 0 ? m_list.GetCurSel() : -1;
    const int top = (int)m_list.SendMessage(LB_GETTOPINDEX);
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    m_list.RemoveAllStrings();
    m_rows = BuildFamilyRows(m_nFocus, m_nSelectedRow);
    HDC dc = ::GetDC(m_list.m_hWnd);
    {
        // The widths in RowText are measured on this DC, so it needs the list's own font. The
        // inner block ends the guard's life before the DC is released.
        CSelectGuard font(dc, (HFONT)m_list.SendMessage(WM_GETFONT));
        for (const FamilyListRow& row : m_rows)
            m_list.AddString(RowText(row, dc).c_str());
    }
    ::ReleaseDC(m_list.m_hWnd, dc);
    // Taken before filler rows are added, so it marks where the people and separators end. Mouse,
    // keyboard and Choose all use it as the limit.
    m_nRealRows = (int)m_rows.size();
    m_bFiller = 0;
    if (previous >= m_nRealRows && m_nRealRows > 0) {
        // Empty rows up to the old selection keep the list where it was.
        for (int i = m_nRealRows; i <= previous; ++i) {
            m_list.AddString(L"");
            // Filler goes into m_rows as well, so a list index stays valid as an index into
            // m_rows. If row 12 was selected and the new list has 9 rows, rows 9 to 12 are added
            // empty.
            m_rows.push_back(FamilyListRow());
        }
        m_bFiller = 1;
    }
    if (m_nSelectedRow >= 0)
        m_list.SetCurSel(m_nSelectedRow);
    // Set after the selection, because selecting a row can scroll the list by itself.
    if (previous >= 0 && top >= 0 && top < m_list.GetCount())
        m_list.SendMessage(LB_SETTOPINDEX, (WPARAM)top);
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    m_list.Invalidate(previous < 0);
}

void CFamilyListDlg::UpdateButtons()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FAMLIST_FORWARD), m_visits.CanForward());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FAMLIST_BACK), m_visits.CanBack());
}

BOOL CFamilyListDlg::OnInitDialog()
{
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, (LPCWSTR)IDC_WAIT));
    CKyvDialog::OnInitDialog();
    // Set only after the base class has run the data exchange, and before Fill adds rows that can
    // be clicked.
    m_list.m_pDlg = this;
    // The marker, the name (left at 6), the birth (left at 240), the death
    // (ending at 320).
    const int stops[3] = {6, 240, 320};
    const int kinds[4] = {kColumnLeft, kColumnLeft, kColumnLeft, kColumnRight};
    m_list.SetTabStopsEx(3, stops, kinds);
    Fill();
    ::SetCursor(old);
    // No rows means the starting person could not be read, so the dialog closes as cancelled and
    // no visit is recorded.
    if (m_nRealRows == 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_visits.Add(m_nFocus);
    UpdateButtons();
    return TRUE;
}

// Used for moves along the visits, so it does not add one itself; otherwise Back would make a new
// entry at each step.
void CFamilyListDlg::GoTo(LONG rin)
{
    if (rin <= 0)
        return;
    m_nFocus = rin;
    Fill();
    UpdateButtons();
}

void CFamilyListDlg::OnBack() { GoTo(m_visits.Back()); }

void CFamilyListDlg::OnForward() { GoTo(m_visits.Forward()); }

void CFamilyListDlg::Recentre(int row)
{
    if (row < 0 || row >= m_nRealRows)
        return;
    const LONG rin = m_rows[(size_t)row].rin;
    // A row without a person, or the person already in focus, changes nothing, so repeated clicks
    // do not fill the visits with the same number.
    if (rin <= 0 || rin == m_nFocus)
        return;
    m_nFocus = rin;
    Fill();
    m_visits.Add(rin);
    UpdateButtons();
}

bool CFamilyListDlg::Choose(int row)
{
    const int last = m_nRealRows - 1;
    // A selection on a filler row counts as the last real row. With no rows at all this gives -1,
    // which leads to the message below.
    if (row > last)
        row = last;
    if (row < 0 || m_rows[(size_t)row].rin <= 0) {
        ShowMessageId(IDS_FAMLIST_NO_PERSON, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The focus doubles as the dialog's result: RunFamilyListRequest reads it after the dialog
    // closes with OK.
    m_nFocus = m_rows[(size_t)row].rin;
    return true;
}

void CFamilyListDlg::OnOK()
{
    if (Choose(m_list.GetCurSel()))
        CKyvDialog::OnOK();
}

void CFamilyListDlg::OnListDblClk() { OnOK(); }

LRESULT CFamilyListDlg::OnVKeyToItem(WPARAM wParam, LPARAM)
{
    const UINT vk = LOWORD(wParam);
    const int sel = m_list.GetCurSel();
    if (vk == VK_SPACE) {
        Recentre(sel);
        // To the list box, -2 means the key has been dealt with and -1 asks for its usual action.
        return -2;
    }
    if (m_bFiller) {
        if (vk == VK_NEXT || vk == VK_END) {
            // The usual End or Page Down could land on a filler row, so both go to the last real
            // row. The next test stops Right and Down from stepping past it one row at a time.
            m_list.SetCurSel(m_nRealRows - 1);
            return -2;
        }
        if ((vk == VK_RIGHT || vk == VK_DOWN) && sel >= m_nRealRows - 1)
            return -2;
    }
    return -1;
}

// ---- The record-number dialog's family list ------------------------------------------------------

static INT_PTR RunFamilyListRequest(CFamilyListRequest& request)
{
    CFamilyListDlg dlg(request.m_pParent);
    dlg.m_nFocus = request.m_nStartRIN;
    const INT_PTR result = dlg.DoModal();
    // Any result other than OK gives 0, even if the user moved the focus to other people before
    // cancelling.
    request.m_nChosenRIN = result == IDOK ? dlg.m_nFocus : 0;
    return result;
}

// Registers the function above with the request class, which lets the record-number dialog open
// this list without calling CFamilyListDlg directly.
void InstallFamilyListRunner() { CFamilyListRequest::SetRunner(RunFamilyListRequest); }
