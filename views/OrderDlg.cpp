// views/OrderDlg.cpp
// See OrderDlg.h.
#include "views/OrderDlg.h"

#include <algorithm>

#include "afx/Gdi.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/pedigree.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/DcTextWidth.h"
#include "text/TextHelpers.h"

// Runs two modal dialogs over one kind of list: entry numbers are read through K5_, turned into
// name and date texts, and shown in a column list box. The order dialog keeps the numbers in a
// vector beside the list, moves both in step, and hands the vector to K5_SetOrder on OK. The
// choice dialog changes nothing and reports the selected row. Both encode the row in the EndDialog
// result, so callers must decode it as ChoiceResult does.
BEGIN_MESSAGE_MAP(COrderDlg, CKyvDialog)
    ON_LBN_SELCHANGE(IDC_ORDER_LIST, OnSelChange)
    ON_NOTIFY(UDN_DELTAPOS, IDC_ORDER_SPIN, OnSpin)
    ON_MESSAGE(0x0365, OnHelpCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSpouseChoiceDlg, CKyvDialog)
    ON_LBN_DBLCLK(IDC_SPOUSE_CHOICE_LIST, OnListDblClk)
END_MESSAGE_MAP()

namespace {

const int kNameChars = 125;
const int kNameUnits = 200;

using texthelp::Str;   // the language library's string by id

// A missing or unreadable person still gives a text, so the entry keeps its row and the list
// indexes stay equal to the vector indexes.
std::wstring Name(LONG rin, HDC dc)
{
    CIndividual p;
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) != 1)
        return (const wchar_t*)Str(IDS_RELLIST_UNKNOWN);
    return (const wchar_t*)p.FormatDisplayName(GetOptions().m_nAppendVal, kNameChars, kNameUnits, CDcTextWidth(dc).Get());
}

std::vector<LONG> List(Relation relation, LONG number)
{
    std::vector<int32_t> out;
    // A negative result is a failure; it is treated as an empty list, which the order dialog's OK
    // then ends as Cancel.
    if (K5_GetRelationList(out, relation, 0, number, 0) < 0)
        out.clear();
    return std::vector<LONG>(out.begin(), out.end());
}

// Fills a column list with one tab stop at 225: the name, then the date
// ending there.
void FillList(CColumnListBox& list, const std::vector<LONG>& entries, LONG individual)
{
    const int stop = 225;
    const int kinds[2] = {kColumnLeft, kColumnRight};
    list.SetTabStopsEx(1, &stop, kinds);
    HDC dc = ::GetDC(list.m_hWnd);
    {
        // Name widths are measured on this DC, so it needs the list's own font. The inner block
        // ends the guard before the DC is released.
        CSelectGuard font(dc, (HFONT)list.SendMessage(WM_GETFONT));
        // The individual doubles as the switch: 0 means that the entries are children, any other
        // number that they are that person's marriages.
        for (LONG e : entries)
            list.AddString((individual ? MarriageEntryText(individual, e, dc) : ChildEntryText(e, dc)).c_str());
    }
    ::ReleaseDC(list.m_hWnd, dc);
}

} // namespace

// Moves one place whatever the size of delta. With {10, 20, 30}, index 1 and delta 3 give {10, 30,
// 20} and return 2; index 2 with delta 1 changes nothing. An index outside the list, such as -1
// for no selection, comes back as it was.
int MoveOrderEntry(std::vector<LONG>& entries, int index, int delta)
{
    const int n = (int)entries.size();
    if (index < 0 || index >= n || delta == 0)
        return index;
    const int to = delta > 0 ? index + 1 : index - 1;
    if (to < 0 || to >= n)
        return index;
    std::swap(entries[(size_t)index], entries[(size_t)to]);
    return to;
}

std::wstring MarriageEntryText(LONG individual, LONG marriage, HDC dc)
{
    CMarriage m;
    if (K5_GetRecord(marriage, kKindMarriage, &m, 0, kNavExact) != 1)
        return (const wchar_t*)Str(IDS_RELLIST_UNKNOWN);
    // The entry shows the other partner: the husband when the individual's sex is 'F', the wife
    // for any other value.
    const LONG spouse = K5_GetSex(individual) == 'F' ? m.m_nHusband : m.m_nWife;
    std::wstring text = Name(spouse, dc) + L"\t" + (const wchar_t*)m.GetMarriageEvent().FormatDate();
    if (m.m_cStatus == 'D')
        text += (const wchar_t*)Str(IDS_FAM_DIVORCED);
    return text;
}

std::wstring ChildEntryText(LONG child, HDC dc)
{
    CIndividual p;
    if (child <= 0 || K5_GetRecord(child, kKindIndividual, &p, 0, kNavExact) != 1)
        return (const wchar_t*)Str(IDS_RELLIST_UNKNOWN);
    std::wstring text = (const wchar_t*)p.FormatDisplayName(GetOptions().m_nAppendVal, kNameChars, kNameUnits, CDcTextWidth(dc).Get());
    text += L"\t";
    // The christening stands in only when it has a date and the birth has none; the asterisk marks
    // the substitution. In all other cases the birth is formatted.
    if (!p.GetBirth().GetDate().HasValue() && p.GetChristening().GetDate().HasValue())
        text += L"*" + std::wstring((const wchar_t*)p.GetChristening().FormatDate());
    else
        text += (const wchar_t*)p.GetBirth().FormatDate();
    return text;
}

// ---- Order dialog ------------------------------------------------------------------------------

COrderDlg::COrderDlg(CWnd* pParent, LONG number, int mode, int index)
    : CKyvDialog(IDD_ORDER, pParent), m_nNumber(number), m_nMode(mode), m_nPosition(index + 1)
{
}

void COrderDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_ORDER_LIST, m_list); }

BOOL COrderDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    if (m_nMode == 1) {
        ::SetWindowTextW(m_hWnd, Str(IDS_ORDER_CHILDREN_CAPTION));
        ::SetDlgItemTextW(m_hWnd, IDC_ORDER_LABEL_LIST, Str(IDS_ORDER_CHILDREN_LABEL));
        ::SetDlgItemTextW(m_hWnd, IDC_ORDER_LABEL_POSITION, Str(IDS_ORDER_CHILD_POSITION));
        m_entries = List(kRelChildren, m_nNumber);
        FillList(m_list, m_entries, 0);
    } else {
        ::SetWindowTextW(m_hWnd, Str(IDS_ORDER_SPOUSES_CAPTION));
        m_entries = List(kRelSpouses, m_nNumber);
        FillList(m_list, m_entries, m_nNumber);
    }
    // The constructor turned the 0-based index into a 1-based position. Index 4 with three entries
    // arrives as 5 and falls back to 1; an empty list gives 0, which selects nothing.
    if (m_nPosition < 1 || m_nPosition > (int)m_entries.size())
        m_nPosition = m_entries.empty() ? 0 : 1;
    if (m_nPosition > 0)
        m_list.SetCurSel(m_nPosition - 1);
    ShowPosition();
    return TRUE;
}

void COrderDlg::ShowPosition()
{
    CString text;
    text.Format(L"%u", (unsigned)m_nPosition);
    ::SetDlgItemTextW(m_hWnd, IDC_ORDER_POSITION, text);
}

void COrderDlg::OnSelChange()
{
    // With no selection GetCurSel returns -1, so the position becomes 0.
    m_nPosition = m_list.GetCurSel() + 1;
    ShowPosition();
}

void COrderDlg::Move(int delta)
{
    const int index = m_list.GetCurSel();
    // An unchanged index covers both ends of the list and a missing selection, so the list box is
    // not touched in those cases.
    const int to = MoveOrderEntry(m_entries, index, delta);
    if (to == index)
        return;
    // Keeps (1): the texts follow the entries.
    CString text;
    m_list.GetText(index, text);
    m_list.DeleteString(index);
    // The target index is right in both directions because the old row is already gone: moving B
    // down in A, B, C leaves A, C, and inserting at 2 gives A, C, B.
    m_list.InsertString(to, text);
    m_list.SetCurSel(to);
    // SetCurSel sends no selection notification, so OnSelChange does not run and the position must
    // be updated here.
    m_nPosition = to + 1;
    ShowPosition();
}

void COrderDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    Move(ud->iDelta);
    *pResult = 1;   // the spin keeps no value of its own
}

void COrderDlg::OnOK()
{
    // Keeps (3): nothing to order is no choice.
    if (m_entries.empty()) {
        EndDialog(IDCANCEL);
        return;
    }
    // Keeps (2).
    if (!CheckEditPassword())
        return;
    if (K5_GetReadOnlyState() & 1) {
        ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The order call takes 32-bit integers while the entries are LONG, a distinct type, hence the
    // copy.
    std::vector<int32_t> numbers(m_entries.begin(), m_entries.end());
    // In mode 0 the entries are marriage numbers, so they are written under kRelMarriages although
    // they were read with kRelSpouses. A refused write leaves the dialog open with the arranged
    // order intact.
    if (K5_SetOrder(m_nNumber, numbers.data(), m_nMode == 1 ? kRelChildren : kRelMarriages, (int)numbers.size()) != 1) {
        ShowMessageId(IDS_ORDER_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The position is 1-based, so this equals ChoiceResult for the row: position 3 gives 7, which
    // is 5 + 2.
    EndDialog(4 + m_nPosition);
}

LRESULT COrderDlg::OnHelpCommand(WPARAM, LPARAM)
{
    const DWORD topic = m_nMode == 1 ? IDH_CHILD_ORDER : IDH_SPOUSE_ORDER;
    if (CWnd* main = GetMainFrame())
        main->WinHelp(topic);
    return TRUE;
}

// ---- Spouse choice ---------------------------------------------------------------------------------

CSpouseChoiceDlg::CSpouseChoiceDlg(CWnd* pParent, LONG individual, int index)
    : CKyvDialog(IDD_SPOUSE_CHOICE, pParent), m_nIndividual(individual), m_nIndex(index)
{
}

void CSpouseChoiceDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_SPOUSE_CHOICE_LIST, m_list); }

BOOL CSpouseChoiceDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    m_marriages = List(kRelSpouses, m_nIndividual);
    FillList(m_list, m_marriages, m_nIndividual);
    // An index outside the list leaves no row selected, and OK without a selection ends as Cancel.
    if (m_nIndex >= 0 && m_nIndex < (int)m_marriages.size())
        m_list.SetCurSel(m_nIndex);
    return TRUE;
}

void CSpouseChoiceDlg::OnOK()
{
    const int sel = m_list.GetCurSel();
    EndDialog(sel >= 0 ? ChoiceResult(sel) : IDCANCEL);
}
