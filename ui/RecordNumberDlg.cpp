// ui/RecordNumberDlg.cpp
// The record-number dialog (see the header; keeps (1) to (3)).
#include "ui/RecordNumberDlg.h"

#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"
#include "ui/MessageBox.h"
#include "ui/SelectionDialogs.h"

namespace {

// Turns a proposed number and the caller's limits into a record number the user has settled on.
// Initialisation narrows the limits to numbers the family file holds and fixes the starting mode;
// after that the mode selects the range, the texts and the enabled buttons. OK, the individual or
// marriage list and the family list end the dialog by separate paths, and an accepted marriage
// passes through ResolveMarriage, which may replace it with a person and reset the mode. Callers
// therefore have to read number and mode together after IDOK. The family list runs through one
// shared function pointer that must be installed first.
CFamilyListRequest::Runner s_familyRunner = nullptr;

using texthelp::Str;

void EnableItem(HWND dlg, int id, BOOL enable) { ::EnableWindow(::GetDlgItem(dlg, id), enable); }

} // namespace

// ---- Family list ---------------------------------------------------------------

INT_PTR CFamilyListRequest::DoModal() { return s_familyRunner ? s_familyRunner(*this) : IDCANCEL; }

// Passing null uninstalls the runner, and the returned pointer lets a caller restore the earlier
// one.
CFamilyListRequest::Runner CFamilyListRequest::SetRunner(Runner runner)
{
    Runner previous = s_familyRunner;
    s_familyRunner = runner;
    return previous;
}

// ---- The dialog ------------------------------------------------------------------

long ClampRecordNumber(long n, long low, long high)
{
    // An empty range gives high whatever n is: 5 in 10..0 gives 0. In 1..9, 12 gives 9 and -3
    // gives 1.
    if (low > high || n > high)
        return high;
    return n < low ? low : n;
}

BEGIN_MESSAGE_MAP(CRecordNumberDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_RECNUM_INDIVIDUALS, OnIndividuals)
    ON_BN_CLICKED(IDC_RECNUM_MARRIAGES, OnMarriages)
    ON_BN_CLICKED(IDC_RECNUM_LIST, OnPickFromList)
    ON_BN_CLICKED(IDC_RECNUM_FAMILY_LIST, OnPickOther)
END_MESSAGE_MAP()

CRecordNumberDlg::CRecordNumberDlg(CWnd* pParent)
    : CKyvDialog(IDD_RECORD_NUMBER, pParent), m_strTitle(Str(IDS_RECNUM_TITLE_INDIVIDUAL))
{
}

void CRecordNumberDlg::DoDataExchange(CDataExchange* pDX)
{
    // With neither kind allowed ShowRange has not run, so the range keeps its default 0..0, and
    // validation would refuse even the default number 1.
    if (!m_bIndividualsAllowed && !m_bMarriagesAllowed)
        return;
    DDX_Text(pDX, IDC_RECNUM_FIELD, m_nNumber);
    // Must directly follow the DDX call of its field: on a refusal MFC returns the focus to the
    // control exchanged last.
    DDV_MinMaxInt(pDX, (int)m_nNumber, (int)m_nRangeLow, (int)m_nRangeHigh);
}

void CRecordNumberDlg::ShowRange()
{
    m_nRangeLow = m_nMarriageMode ? m_nFirstMRIN : m_nFirstRIN;
    m_nRangeHigh = m_nMarriageMode ? m_nLastMRIN : m_nLastRIN;
    // The clamped value replaces the stored one. Going from individual 500 to marriages 1..120
    // stores 120, and going back to individuals does not bring 500 back.
    m_nNumber = ClampRecordNumber(m_nNumber, m_nRangeLow, m_nRangeHigh);
    CString number, range;
    number.Format(L"%ld", m_nNumber);
    ::SetDlgItemTextW(m_hWnd, IDC_RECNUM_FIELD, number);
    range.Format(Str(IDS_RECNUM_RANGE), m_nRangeLow, m_nRangeHigh);
    ::SetDlgItemTextW(m_hWnd, IDC_RECNUM_RANGE, range);
}

void CRecordNumberDlg::ShowModeTexts(bool setListButton)
{
    ::SetDlgItemTextW(m_hWnd, IDC_RECNUM_LABEL,
                      texthelp::WithLabelColon(Str(m_nMarriageMode ? IDS_RECNUM_MRIN : IDS_RECNUM_RIN)));
    SetWindowText(Str(IDS_RECNUM_TITLE_PREFIX) + L" " +
                  (m_nMarriageMode ? Str(IDS_EVENT_MARRIAGE) : m_strTitle));
    // False leaves the button's existing caption alone; initialisation passes that in individual
    // mode.
    if (setListButton)
        ::SetDlgItemTextW(m_hWnd, IDC_RECNUM_LIST,
                          Str(m_nMarriageMode ? IDS_RECNUM_MARRIAGE_LIST : IDS_RECNUM_INDIVIDUAL_LIST));
}

BOOL CRecordNumberDlg::OnInitDialog()
{
    CenterWindow(m_pParentWnd);
    ::SendDlgItemMessageW(m_hWnd, IDC_RECNUM_FIELD, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
    // Taken before ShowRange clamps the number: a proposed 900 in a range ending at 500 shows 500,
    // while the individual and family lists still start from 900.
    m_nInitialNumber = m_nNumber;

    if (!m_bIndividualsAllowed && !m_bMarriagesAllowed) {
        EnableItem(m_hWnd, IDC_RECNUM_LABEL, FALSE);
        EnableItem(m_hWnd, IDC_RECNUM_FIELD, FALSE);
        ::SetDlgItemTextW(m_hWnd, IDC_RECNUM_RANGE, L"");
        EnableItem(m_hWnd, IDC_RECNUM_INDIVIDUALS, FALSE);
        EnableItem(m_hWnd, IDC_RECNUM_MARRIAGES, FALSE);
    } else {
        if (m_bIndividualsAllowed) {
            // Both limits move inward to live records: 1..0x7FFFFFFF over records 3 to 250 becomes
            // 3..250.
            m_nFirstRIN = K5_GetRIN(m_nFirstRIN, kRinIndividual, kNavThisOrNext);
            m_nLastRIN = K5_GetRIN(m_nLastRIN, kRinIndividual, kNavThisOrPrevious);
        } else {
            EnableItem(m_hWnd, IDC_RECNUM_INDIVIDUALS, FALSE);
        }
        // Has to precede the tests below, which use the flag for the range, the radio button and
        // the mode.
        if (m_bMarriagesAllowed && K5_GetActiveRecordCount(kKindMarriage) == 0)
            m_bMarriagesAllowed = 0;
        if (m_bMarriagesAllowed) {
            m_nFirstMRIN = K5_GetRIN(m_nFirstMRIN, kRinMarriage, kNavThisOrNext);
            m_nLastMRIN = K5_GetRIN(m_nLastMRIN, kRinMarriage, kNavThisOrPrevious);
        } else {
            EnableItem(m_hWnd, IDC_RECNUM_MARRIAGES, FALSE);
        }
        // The caller's mode stands only when both kinds are allowed; a single allowed kind forces
        // its own.
        if (!m_bMarriagesAllowed)
            m_nMarriageMode = 0;
        if (!m_bIndividualsAllowed)
            m_nMarriageMode = 1;
        ::CheckRadioButton(m_hWnd, IDC_RECNUM_INDIVIDUALS, IDC_RECNUM_MARRIAGES,
                           m_nMarriageMode ? IDC_RECNUM_MARRIAGES : IDC_RECNUM_INDIVIDUALS);
        if (m_nMarriageMode)
            EnableItem(m_hWnd, IDC_RECNUM_FAMILY_LIST, FALSE);
        ShowRange();
    }
    // These last two steps only disable, so they cannot undo the family-list button being switched
    // off for marriage mode above.
    if (!m_bListAllowed)
        EnableItem(m_hWnd, IDC_RECNUM_LIST, FALSE);
    if (!m_bFamilyListAllowed)
        EnableItem(m_hWnd, IDC_RECNUM_FAMILY_LIST, FALSE);
    ShowModeTexts(m_nMarriageMode != 0);
    CKyvDialog::OnInitDialog();
    return TRUE;
}

void CRecordNumberDlg::OnIndividuals()
{
    // Set before ShowRange and ShowModeTexts, which both take their kind from the mode.
    m_nMarriageMode = 0;
    ShowRange();   // the stored number: text typed since the last exchange is not read
    EnableItem(m_hWnd, IDC_RECNUM_FAMILY_LIST, m_bFamilyListAllowed);   // keeps (3)
    ShowModeTexts(true);
}

void CRecordNumberDlg::OnMarriages()
{
    m_nMarriageMode = 1;
    // Unlike OnIndividuals, this carries typed text over to the other kind. Text that is no
    // unsigned number, such as an empty field, leaves the stored number as it was.
    BOOL read = FALSE;
    UINT typed = ::GetDlgItemInt(m_hWnd, IDC_RECNUM_FIELD, &read, FALSE);
    // Capped before the cast because long has 32 bits here: 3000000000 would turn negative and
    // clamp to low, whereas the cap makes it clamp to high.
    if (read)
        m_nNumber = typed > 0x7FFFFFFFu ? 0x7FFFFFFF : (long)typed;
    ShowRange();
    EnableItem(m_hWnd, IDC_RECNUM_FAMILY_LIST, FALSE);
    ShowModeTexts(true);
}

void CRecordNumberDlg::OnPickFromList()
{
    UpdateData(TRUE);   // a refused number is reported; the list opens all the same
    if (m_nMarriageMode) {
        CMarriageListDlg list(this);
        list.m_nFirstMRIN = m_nRangeLow;
        list.m_nLastMRIN = m_nRangeHigh;
        // Starts from the current number, while the individual list below starts from the one
        // proposed at initialisation.
        list.m_nStartMRIN = m_nNumber;
        list.m_nTitleId = IDS_EVENT_MARRIAGE;
        INT_PTR result = list.DoModal();
        if (result == IDOK) {
            m_nNumber = list.m_nChosenMRIN;
            // On failure ResolveMarriage has left number and mode alone, so the dialog stays open
            // showing the marriage just picked.
            if (ResolveMarriage()) {
                EndDialog(IDOK);
            } else {
                CString number;
                number.Format(L"%ld", m_nNumber);
                ::SetDlgItemTextW(m_hWnd, IDC_RECNUM_FIELD, number);
            }
        } else if (result != IDCANCEL) {
            // A result other than OK or Cancel, such as the -1 of a dialog that could not be
            // created, closes this dialog too; Cancel merely returns to it.
            EndDialog(IDCANCEL);
        }
        return;
    }
    CIndividualListDlg list(this);
    list.m_nFirstRIN = m_nRangeLow;
    list.m_nLastRIN = m_nRangeHigh;
    list.m_strTitle = m_strTitle;
    list.m_nStartRIN = m_nInitialNumber;
    list.m_strText2 = m_strText2;
    for (int i = 0; i < 3; ++i)
        list.m_nOptions[i] = m_nListOptions[i];
    INT_PTR result = list.DoModal();
    // Copied back whatever the result, so a change to this option survives a cancelled list.
    m_nListOptions[1] = list.m_nOptions[1];
    if (result == IDOK) {
        m_nNumber = list.m_nChosenRIN;
        // A choice of 0 cancels the whole dialog here; in OnPickOther it leaves the dialog open.
        EndDialog(m_nNumber ? IDOK : IDCANCEL);
    } else if (result != IDCANCEL) {
        EndDialog(IDCANCEL);
    }
}

void CRecordNumberDlg::OnPickOther()
{
    CFamilyListRequest list(this);
    list.m_nStartRIN = m_nInitialNumber;
    INT_PTR result = list.DoModal();
    if (result == IDOK) {
        if (list.m_nChosenRIN) {
            m_nNumber = list.m_nChosenRIN;
            m_nMarriageMode = 0;
            EndDialog(IDOK);
        }
    } else if (result != IDCANCEL) {
        EndDialog(IDCANCEL);
    }
}

void CRecordNumberDlg::OnOK()
{
    // UpdateData has already reported the bad entry, so the dialog just stays open.
    if (!UpdateData(TRUE))
        return;
    const RecordKind kind = m_nMarriageMode ? kRinMarriage : kRinIndividual;
    // Zero needs its own test: a lookup that finds nothing returns 0, which would equal an entered
    // 0 and pass as a match.
    if (K5_GetRIN(m_nNumber, kind, kNavExact) != m_nNumber || m_nNumber == 0) {
        CString text;
        text.FormatMessage(IDS_RECNUM_NO_SUCH_RECORD,
                           (LPCWSTR)Str(m_nMarriageMode ? IDS_RECNUM_MRIN : IDS_RECNUM_RIN));
        ShowMessage(text, MB_OK);
        return;
    }
    if (m_nMarriageMode && !ResolveMarriage())
        return;
    EndDialog(IDOK);
}

// Number and mode change together, and only once a person is found; a failure leaves both
// untouched for another try.
int CRecordNumberDlg::ResolveMarriage()
{
    if (!m_nMarriageMode)
        return 0;
    // The marriage stands as it is and is not read here, so its existence rests on the lookup in
    // OnOK or on the list.
    if (m_nMarriageTarget != 1 && m_nMarriageTarget != 2)
        return 1;
    CMarriage marriage;
    if (m_nNumber <= 0 || K5_GetRecord(m_nNumber, kKindMarriage, &marriage, 0, kNavExact) != 1) {
        ShowMessageId(IDS_RECNUM_MARRIAGE_UNREADABLE, MB_OK);
        return 0;
    }
    // Target 2 skips the child by taking 0; target 1 without a child falls through to the spouse.
    // The husband comes first: husband 0 and wife 17 give 17.
    const LONG child = m_nMarriageTarget == 1 ? marriage.FirstChildNumber() : 0;
    if (child) {
        m_nNumber = child;
        m_nMarriageMode = 0;
        return 1;
    }
    const LONG spouse = marriage.m_nHusband ? marriage.m_nHusband : marriage.m_nWife;
    if (!spouse) {
        CString number, text;
        number.Format(L"%ld", m_nNumber);
        text.FormatMessage(IDS_RECNUM_NO_SPOUSE, (LPCWSTR)number);
        ShowMessage(text, MB_OK);
        return 0;
    }
    m_nNumber = spouse;
    m_nMarriageMode = 0;
    return 1;
}
