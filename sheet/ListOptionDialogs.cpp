// sheet/ListOptionDialogs.cpp
// See ListOptionDialogs.h. Keeps its invariants (1)-(3).
#include "sheet/ListOptionDialogs.h"

#include "afx/AfxString.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportSettings.h"
#include "text/Collate.h"
#include "text/Unicode.h"
#include "ui/Options.h"
#include "ui/WindowPaths.h"

namespace {

// The first and last live record numbers of individuals or marriages.
void LiveRange(RecordKind kind, int32_t& lowest, int32_t& highest)
{
    // Starting at 1, the search goes upward to the first live number: with records 1 and 2 gone it
    // gives 3.
    lowest = K5_GetRIN(1L, kind, kNavThisOrNext);
    // The same search downward from the largest int32_t value, which no record number can exceed.
    highest = K5_GetRIN(0x7FFFFFFFL, kind, kNavThisOrPrevious);
}

// The cut comes first, so names that differ only after the limit compare as equal.
CString Upper(const CString& text, int limit)
{
    CString s = text.Left(limit);
    UniCStringUpper(s);
    return s;
}

} // namespace

// Equal ends pass, so 5 to 5 is a range of one record, while 9 to 5 is refused. The 64-bit
// parameters hold UINT, int32_t and _wtoi64 results without a change of sign.
UINT CheckRecordRange(int64_t first, int64_t last)
{
    return last < first ? IDS_LST_RANGE_REVERSED : 0;
}

// Equal names pass, as do names that differ only in case. An empty first name is no special case;
// it goes through the same collation.
UINT CheckNameRange(const CString& first, const CString& last)
{
    // keeps (3): the upper-cased names in the collation of the lists.
    return CompareCollated(Upper(first, 80), Upper(last, 80), 0) > 0 ? IDS_LST_NAMES_REVERSED : 0;
}

// ---- Shared ---------------------------------------------------------------------------------

BOOL CListOptionDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    return TRUE;
}

// Nothing here ends the dialog. A caller must return right after it, or its own EndDialog would
// still accept the refused values.
void CListOptionDialog::Refuse(UINT id)
{
    ShowMessageId(id, MB_OK | MB_ICONEXCLAMATION);
}

// The limit stops typing and pasting only. A longer text set by the program stays whole in the
// field. The second message gives the edit control a margin of one pixel on both sides.
void CListOptionDialog::LimitField(int id, int chars)
{
    ::SendDlgItemMessageW(m_hWnd, id, EM_LIMITTEXT, (WPARAM)chars, 0);
    ::SendDlgItemMessageW(m_hWnd, id, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
}

// ---- Record-number (323) and name (391) ranges -------------------------------------------

namespace {
// This pair of overloads lets the one OnOK template below serve both field types: T picks the
// record-number rule or the name rule at compile time.
UINT CheckRange(UINT first, UINT last) { return CheckRecordRange(first, last); }
UINT CheckRange(const CString& first, const CString& last) { return CheckNameRange(first, last); }
} // namespace

template <class T>
BOOL CRangeDialog<T>::OnInitDialog()
{
    CListOptionDialog::OnInitDialog();
    LimitField(IDC_LST_FIRST, m_nChars);
    LimitField(IDC_LST_LAST, m_nChars);
    return TRUE;
}

template <class T>
void CRangeDialog<T>::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_LST_FIRST, m_first);
    DDX_Text(pDX, IDC_LST_LAST, m_last);
}

template <class T>
void CRangeDialog<T>::OnOK()
{
    // A field that does not convert, such as letters in a number field, ends the attempt here with
    // the dialog still open. The check below needs the members this call fills.
    if (!UpdateData(TRUE))
        return;
    if (const UINT id = CheckRange(m_first, m_last))
        return Refuse(id);
    EndDialog(IDOK);
}

// The member bodies above are visible in this file alone, so these two lines produce the code that
// users of the header link against. A range of another type needs its own line here and its own
// CheckRange.
template class CRangeDialog<UINT>;
template class CRangeDialog<CString>;

// Fields of at most 8 typed characters, running from an empty name to the text of the last-name
// string. An opener can replace both members before DoModal.
CNameRangeDialog::CNameRangeDialog(CWnd* parent)
    : CRangeDialog(391, parent, 8, CString(), LoadStringText(IDS_LST_LAST_NAME).c_str())
{
}

// ---- Marriage list (431) -------------------------------------------------------------------

CMarriageListOptionsDialog::CMarriageListOptionsDialog(CWnd* parent) : CListOptionDialog(431, parent)
{
    m_strLast = LoadStringText(IDS_LST_LAST_NAME).c_str();
    LiveRange(kRinMarriage, m_nLowest, m_nHighest);
}

BOOL CMarriageListOptionsDialog::OnInitDialog()
{
    // The stored order replaces the member's default. Both members must be set before the base
    // call, because DoDataExchange picks numbers or names by m_nShownOrder.
    m_nOrder = GetMarLstSort();
    m_nShownOrder = m_nOrder;
    CListOptionDialog::OnInitDialog();
    LimitField(IDC_LST_FIRST, 8);
    LimitField(IDC_LST_LAST, 8);
    SetRadio(IDC_LST_ORDER0, 3, m_nOrder);
    ShowLabels();
    return TRUE;
}

void CMarriageListOptionsDialog::ShowLabels()
{
    // Orders 1 and 2 both sort by a name, so they share the name labels; order 0 has the
    // record-number labels.
    const bool names = m_nShownOrder != 0;
    ::SetDlgItemTextW(m_hWnd, IDC_LST_LABEL_FIRST,
                      LoadStringText(names ? IDS_LST_LABEL_FIRST_NAME : IDS_LST_LABEL_FIRST_RIN).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LST_LABEL_LAST,
                      LoadStringText(names ? IDS_LST_LABEL_LAST_NAME : IDS_LST_LABEL_LAST_RIN).c_str());
}

void CMarriageListOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    // The fields hold numbers or names by the order they show.
    if (m_nShownOrder == 0) {
        // The limits are the live marriage numbers read in the constructor. With live numbers 3 to
        // 120, an entry of 2 fails and UpdateData returns FALSE.
        DDX_Text(pDX, IDC_LST_FIRST, (int&)m_nFirst);
        DDV_MinMaxInt(pDX, m_nFirst, m_nLowest, m_nHighest);
        DDX_Text(pDX, IDC_LST_LAST, (int&)m_nLast);
        DDV_MinMaxInt(pDX, m_nLast, m_nLowest, m_nHighest);
    } else {
        DDX_Text(pDX, IDC_LST_FIRST, m_strFirst);
        DDX_Text(pDX, IDC_LST_LAST, m_strLast);
    }
}

BOOL CMarriageListOptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The three order buttons must have consecutive ids, since GetRadio and SetRadio also address
    // them as a first id and a count.
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_LST_ORDER0 && id < IDC_LST_ORDER0 + 3) {
        OnOrder();
        return TRUE;
    }
    return CListOptionDialog::OnCommand(wParam, lParam);
}

void CMarriageListOptionsDialog::OnOrder()
{
    // The click has already moved the radio mark, but m_nShownOrder still names the old order.
    // UpdateData must run before that member changes, so that the fields are read into the range
    // they were typed for.
    const int wanted = GetRadio(IDC_LST_ORDER0, 3);
    if (!UpdateData(TRUE)) {
        SetRadio(IDC_LST_ORDER0, 3, m_nShownOrder);   // the fields still mean the old order
        return;
    }
    // Only a step between numbers and names changes what the fields mean. From 0 to 2 this is
    // false != true, so labels and texts are replaced; from 1 to 2 both sides are false and the
    // typed names stay.
    const bool changed = (wanted == 0) != (m_nShownOrder == 0);
    m_nShownOrder = wanted;
    m_nOrder = wanted;
    if (changed) {
        ShowLabels();
        // Fills the fields from the other range, which still holds what it had when last shown or
        // what the opener gave it.
        UpdateData(FALSE);
    }
}

void CMarriageListOptionsDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_nOrder = GetRadio(IDC_LST_ORDER0, 3);
    // Only the range of the chosen order is checked; the hidden one may be reversed without
    // blocking OK.
    const UINT id = m_nOrder == 0 ? CheckRecordRange(m_nFirst, m_nLast) : CheckNameRange(m_strFirst, m_strLast);
    if (id)
        return Refuse(id);
    // The page does not copy the order back. It asks GetMarLstSort when the list is dispatched, so
    // the order has to be stored here.
    WriteReportInt(L"MarLst", L"Sort", m_nOrder);   // keeps (2)
    EndDialog(IDOK);
}

// ---- Possible problems (325) ---------------------------------------------------------------

BOOL CPossibleProblemsOptionsDialog::OnInitDialog()
{
    LiveRange(kRinIndividual, m_nLowest, m_nHighest);
    // Reduces the sort value to 0 or 1, as it is the first index into m_range. It must be set
    // before the base call for the same reason as in the marriage dialog.
    m_nShownOrder = m_nSort ? 1 : 0;
    CListOptionDialog::OnInitDialog();
    for (int id : {IDC_PRB_FIRST, IDC_PRB_LAST})
        LimitField(id, 8);
    // Relies on the five value fields having consecutive ids, as does the loop in DoDataExchange.
    for (int id = IDC_PRB_MO_LOW; id <= IDC_PRB_SPAN; ++id)
        LimitField(id, 3);
    return TRUE;
}

void CPossibleProblemsOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 5; ++i)
        DDX_Text(pDX, IDC_PRB_MO_LOW + i, m_values[i]);
    DDX_Check(pDX, IDC_PRB_ORV, m_nCheckORV);
    DDX_Check(pDX, IDC_PRB_ORDER, m_nCheckMCOrder);
    if (pDX->m_bSaveAndValidate)
        m_nSort = GetRadio(IDC_PRB_BY_RIN, 2) == 1 ? 1 : 0;
    else
        SetRadio(IDC_PRB_BY_RIN, 2, m_nShownOrder);
    // Only the pair on screen is exchanged. The other pair stays in m_range until a click on the
    // other order brings it back.
    DDX_Text(pDX, IDC_PRB_FIRST, m_range[m_nShownOrder][0]);
    DDX_Text(pDX, IDC_PRB_LAST, m_range[m_nShownOrder][1]);
}

BOOL CPossibleProblemsOptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_PRB_BY_RIN || id == IDC_PRB_BY_NAME)) {
        const int wanted = id == IDC_PRB_BY_NAME ? 1 : 0;
        // A second click on the order already shown must not reload the stored texts, as that
        // would discard what was typed since.
        if (wanted != m_nShownOrder) {
            // The texts of the other order come back; these are kept aside.
            CString first, last;
            // Read as plain text rather than through UpdateData, so an unfinished entry elsewhere
            // in the dialog cannot block the switch. With "1" and "50" shown by number, a click on
            // the name order stores them in m_range[0] and shows m_range[1].
            GetDlgItemText(IDC_PRB_FIRST, first);
            GetDlgItemText(IDC_PRB_LAST, last);
            m_range[m_nShownOrder][0] = first;
            m_range[m_nShownOrder][1] = last;
            m_nShownOrder = wanted;
            SetDlgItemText(IDC_PRB_FIRST, m_range[wanted][0]);
            SetDlgItemText(IDC_PRB_LAST, m_range[wanted][1]);
        }
        return TRUE;
    }
    return CListOptionDialog::OnCommand(wParam, lParam);
}

void CPossibleProblemsOptionsDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CString& first = m_range[m_nShownOrder][0];
    const CString& last = m_range[m_nShownOrder][1];
    if (m_nShownOrder == 0) {
        // The range is held as text, so the numbers are converted here. An empty field counts as
        // 0.
        const int64_t a = _wtoi64(first), b = _wtoi64(last);
        if (const UINT id = CheckRecordRange(a, b))
            return Refuse(id);
        // The range is known to be in order by now, so testing the first number against the lowest
        // and the last against the highest covers both ends. With live numbers 3 to 120, a range
        // of 1 to 50 gets the message with 3 and 120 filled in.
        if (a < m_nLowest || b > m_nHighest) {
            const std::wstring lo = std::to_wstring(m_nLowest), hi = std::to_wstring(m_nHighest);
            // The array only points into lo and hi, so both strings must outlive the formatting
            // call.
            const wchar_t* values[2] = {lo.c_str(), hi.c_str()};
            CString text;
            AfxFormatStrings(text, LoadStringText(IDS_LST_OUTSIDE_FILE).c_str(), values, 2);
            ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    } else if (const UINT id = CheckNameRange(first, last)) {
        return Refuse(id);
    }
    // Tells the opener which pair of m_range was checked and is to be taken back.
    m_nSort = m_nShownOrder;
    EndDialog(IDOK);
}

// ---- End of line (432) -------------------------------------------------------------------------

BOOL CEndOfLineOptionsDialog::OnInitDialog()
{
    m_nType = GetEOLRptType();
    CListOptionDialog::OnInitDialog();
    ::SetDlgItemTextW(m_hWnd, IDC_EOL_NAME, m_strName);
    SetRadio(IDC_EOL_ALL, 2, m_nType);
    // Must follow SetRadio, because OnType reads the type from the buttons. It sets the enabled
    // state of the name and its caption for the first display.
    OnType();
    return TRUE;
}

BOOL CEndOfLineOptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_EOL_ALL || id == IDC_EOL_ANCESTORS)) {
        OnType();
        return TRUE;
    }
    return CListOptionDialog::OnCommand(wParam, lParam);
}

void CEndOfLineOptionsDialog::OnType()
{
    m_nType = GetRadio(IDC_EOL_ALL, 2) == 1 ? 1 : 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EOL_NAME), m_nType != 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EOL_NAME_CAPTION), m_nType != 0);
    // This dialog has no OnOK of its own; the stored setting is how the choice reaches the page,
    // through GetEOLRptType.
    WriteReportInt(L"EOLRpt", L"Type", m_nType);   // each click, even when cancelled later
}

// ---- Family contact list (321) -----------------------------------------------------------------

BOOL CListKind7OptionsDialog::OnInitDialog()
{
    const COptions& o = GetOptions();
    // The members must be loaded before the base call, so that the first exchange shows the stored
    // options.
    m_nType = o.m_nFamReunType;
    m_nAll = o.m_nFamReunAll;
    m_nYear = (UINT)o.m_nFamReunYr;
    CListOptionDialog::OnInitDialog();
    LimitField(IDC_FAM_YEAR, 4);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FAM_YEAR), m_nAll != 0);
    return TRUE;
}

void CListKind7OptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    static const int kRadios[3] = {IDC_FAM_PHONE, IDC_FAM_MAIL, IDC_FAM_EMAIL};
    if (pDX->m_bSaveAndValidate) {
        // With no button checked the type stays -1, and the loading branch turns that back into
        // three unchecked buttons.
        m_nType = -1;
        for (int i = 0; i < 3; ++i)
            if (::IsDlgButtonChecked(m_hWnd, kRadios[i]) == BST_CHECKED)
                m_nType = i;
    } else {
        for (int i = 0; i < 3; ++i)
            ::CheckDlgButton(m_hWnd, kRadios[i], i == m_nType ? BST_CHECKED : BST_UNCHECKED);
    }
    DDX_Check(pDX, IDC_FAM_YEAR_CHECK, m_nAll);
    DDX_Text(pDX, IDC_FAM_YEAR, m_nYear);
    DDV_MinMaxInt(pDX, (int)m_nYear, 100, 2047);
}

BOOL CListKind7OptionsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The year field follows its check box at once, without an exchange, so a half-typed year
    // raises no message here.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_FAM_YEAR_CHECK) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FAM_YEAR), ::IsDlgButtonChecked(m_hWnd, IDC_FAM_YEAR_CHECK) == BST_CHECKED);
        return TRUE;
    }
    return CListOptionDialog::OnCommand(wParam, lParam);
}

void CListKind7OptionsDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The shared options record is changed only after the exchange has succeeded, so a cancelled
    // dialog leaves it untouched.
    COptions& o = GetOptions();
    o.m_nFamReunType = m_nType;
    o.m_nFamReunAll = m_nAll;
    o.m_nFamReunYr = (int)m_nYear;
    EndDialog(IDOK);
}

// ---- Incomplete ordinances (433) and sealings (410) ---------------------------------------------

COrvListOptionsDialog::COrvListOptionsDialog(CWnd* parent, bool sealings)
    : CListOptionDialog(sealings ? 410 : 433, parent), m_bSealings(sealings)
{
    m_nDeceased = GetORVRptDeceased();
    m_nEOL = GetORVRptEOL();
    m_nSub = GetORVRptSub();
    m_nComplete = GetORVRptComplete();
    // Three temple buttons exist, 0 to 2, so a larger stored value such as 5 selects the last one.
    m_nTemple = std::min(GetORVRptTemple(), 2);
    m_strLast = LoadStringText(IDS_LST_LAST_NAME).c_str();
    LiveRange(kRinMarriage, m_nLowest, m_nHighest);
}

BOOL COrvListOptionsDialog::OnInitDialog()
{
    CListOptionDialog::OnInitDialog();
    LimitField(IDC_ORV_FIRST_YEAR, 4);
    LimitField(IDC_ORV_LAST_YEAR, 4);
    return TRUE;
}

void COrvListOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_ORV_DECEASED, m_nDeceased);
    // The sealings form takes no part in this exchange; m_nEOL then keeps the stored setting.
    if (!m_bSealings)
        DDX_Check(pDX, IDC_ORV_EOL, m_nEOL);
    DDX_Check(pDX, IDC_ORV_SUB, m_nSub);
    DDX_Check(pDX, IDC_ORV_COMPLETE, m_nComplete);
    DDX_RadioIn(pDX, IDC_ORV_TEMPLE0, 3, m_nTemple);
    DDX_Text(pDX, IDC_ORV_FIRST_YEAR, m_nFirstYear);
    DDV_MinMaxInt(pDX, m_nFirstYear, 0, 2047);
    DDX_Text(pDX, IDC_ORV_LAST_YEAR, m_nLastYear);
    DDV_MinMaxInt(pDX, m_nLastYear, 0, 2047);
    // Sealings are limited by marriage numbers that must be live ends of the file, ordinances by
    // names. The pair not exchanged keeps the opener's values.
    if (m_bSealings) {
        DDX_Text(pDX, IDC_ORV_FIRST, (int&)m_nFirst);
        DDV_MinMaxInt(pDX, m_nFirst, m_nLowest, m_nHighest);
        DDX_Text(pDX, IDC_ORV_LAST, (int&)m_nLast);
        DDV_MinMaxInt(pDX, m_nLast, m_nLowest, m_nHighest);
    } else {
        DDX_Text(pDX, IDC_ORV_FIRST, m_strFirst);
        DDX_Text(pDX, IDC_ORV_LAST, m_strLast);
    }
}

void COrvListOptionsDialog::OnOK()
{
    // A failed exchange returns before the first write, so the settings are never half updated.
    if (!UpdateData(TRUE))
        return;
    const wchar_t* s = L"ORVRpt";
    WriteReportInt(s, L"Deceased", m_nDeceased);
    if (!m_bSealings)
        WriteReportInt(s, L"EOL", m_nEOL);
    WriteReportInts(s, {{L"Sub", &m_nSub},
                        {L"Complete", &m_nComplete},
                        {L"Temple", &m_nTemple},
                        {L"StartYr", &m_nFirstYear},
                        {L"EndYr", &m_nLastYear}});
    // Writes just the range this form shows, so the stored range of the other ORV list survives.
    if (m_bSealings) {
        WriteReportInt(s, L"StartId", m_nFirst);
        WriteReportInt(s, L"EndId", m_nLast);
    } else {
        WriteReportText(s, L"StartNm", m_strFirst);
        WriteReportText(s, L"EndNm", m_strLast);
    }
    EndDialog(IDOK);
}
