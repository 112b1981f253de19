// maint/MergeOptionsDlg.cpp
// The merge options and match criteria dialogs (see MergeOptionsDlg.h).
#include "maint/MergeOptionsDlg.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "maint/DuplicateScan.h"
#include "maint/MergePair.h"
#include "ui/Options.h"
#include "ui/WindowPaths.h"

namespace {

// Carries the match and merge settings between the options record and two dialogs, and packs them
// into structs for the scan and the merge. Each dialog copies the record into its members in the
// constructor, shows the members in OnInitDialog, and in OnOK reads the controls back, writes the
// record and saves it. The checked match type decides which further controls can be used. The free
// functions copy the values at the moment of the call, so a struct fetched earlier does not follow
// a later OK.
const UINT kTypeRadios[] = {IDC_MO_TYPE_SOUNDEX, IDC_MO_TYPE_NAMES, IDC_MO_TYPE_CVN, IDC_MO_TYPE_ID};
// Same order as values[] in OnInitDialog, which pairs the two by index; change both together.
const UINT kMergeBoxes[] = {IDC_MO_AUTO, IDC_MO_NOTES, IDC_MO_CITATIONS, IDC_MO_MEDIA, IDC_MO_VERIFY};

void Check(CWnd* dlg, UINT id, int on) { ::CheckDlgButton(dlg->m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED); }
// An indeterminate box counts as 0, so the options hold only 0 or 1 from here.
int Checked(const CWnd* dlg, UINT id) { return ::IsDlgButtonChecked(dlg->m_hWnd, id) == BST_CHECKED ? 1 : 0; }
void MoveUp(HWND dlg, UINT id, int by)
{
    // The rectangle comes in screen coordinates, but a child window is placed in its parent's
    // client coordinates, hence the mapping below. A control the template lacks is skipped.
    HWND h = ::GetDlgItem(dlg, id);
    RECT r;
    if (!h || !::GetWindowRect(h, &r)) return;
    ::MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    ::SetWindowPos(h, nullptr, r.left, r.top - by, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

} // namespace

MatchCriteria CriteriaFromOptions() { return CriteriaFromOptions(GetOptions()); }

MatchCriteria CriteriaFromOptions(const COptions& o)
{
    MatchCriteria c;
    c.dob = o.m_nMrgDOB;
    c.ids = o.m_nMrgIds;
    c.middles = o.m_nMrgMiddles;
    c.surname = o.m_nMrgSurname;
    c.parents = o.m_nMrgParents;
    c.years = o.m_nMrgYears;
    return c;
}

MergeOptions MergeOptionsFromOptions()
{
    const COptions& o = GetOptions();
    MergeOptions m;
    m.notes = o.m_nMrgNotes;
    m.citations = o.m_nMrgCitations;
    m.media = o.m_nMrgMedia;
    m.showOrv = o.m_nShowORV;
    return m;
}

// ---- Dialog 317 -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMergeOptionsDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_MO_TYPE_SOUNDEX, OnMatchType)
    ON_BN_CLICKED(IDC_MO_TYPE_NAMES, OnMatchType)
    ON_BN_CLICKED(IDC_MO_TYPE_CVN, OnMatchType)
    ON_BN_CLICKED(IDC_MO_TYPE_ID, OnMatchType)
    ON_BN_CLICKED(IDC_MO_CRITERIA, OnCriteria)
END_MESSAGE_MAP()

CMergeOptionsDlg::CMergeOptionsDlg(CWnd* pParent) : CKyvDialog(IDD_MERGE_OPTIONS, pParent)
{
    // OnInitDialog shows these members, not the record, so a value set between construction and
    // DoModal is what the user sees.
    const COptions& o = GetOptions();
    m_nMatchType = o.m_nMatchType;
    m_nAuto = o.m_nMrgAuto;
    m_nNotes = o.m_nMrgNotes;
    m_nCitations = o.m_nMrgCitations;
    m_nMedia = o.m_nMrgMedia;
    m_nVerify = o.m_nMrgVerify;
}

BOOL CMergeOptionsDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    if (!m_strCaption.IsEmpty()) ::SetWindowTextW(m_hWnd, m_strCaption);
    // The type is an index into kTypeRadios. A stored value outside 0 to 3, say 7, falls back to 0
    // instead of reading past the array.
    const int type = m_nMatchType >= 0 && m_nMatchType <= 3 ? m_nMatchType : 0;
    Check(this, kTypeRadios[type], 1);
    const int values[] = {m_nAuto, m_nNotes, m_nCitations, m_nMedia, m_nVerify};
    for (int i = 0; i < 5; ++i) Check(this, kMergeBoxes[i], values[i]);
    if (m_bCompact) {
        // Hiding alone would leave the boxes' keyboard mnemonics working, so they are disabled
        // too.
        for (UINT id : kMergeBoxes) {
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        }
        HWND block = ::GetDlgItem(m_hWnd, IDC_MO_BLOCK);
        RECT r{}, w{};
        ::GetWindowRect(block, &r);
        ::ShowWindow(block, SW_HIDE);
        // The buttons rise and the window shrinks by the height of the hidden block: with a block
        // of 120 pixels, a window 400 high becomes 280.
        const int height = r.bottom - r.top;
        for (UINT id : {(UINT)IDOK, (UINT)IDCANCEL, (UINT)ID_HELP}) MoveUp(m_hWnd, id, height);
        ::GetWindowRect(m_hWnd, &w);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - height, SWP_NOMOVE | SWP_NOZORDER);
    }
    // Checking a radio button from code sends no click message, so the dependent controls are set
    // here once by hand.
    OnMatchType();
    return TRUE;
}

int CMergeOptionsDlg::CheckedType() const
{
    for (int i = 0; i < 4; ++i)
        if (Checked(this, kTypeRadios[i])) return i;
    return 0;
}

void CMergeOptionsDlg::OnMatchType()
{
    // Asks the buttons, since m_nMatchType keeps its old value until OK. Types 0 and 1 open the
    // criteria, types 2 and 3 the automatic box; a disabled box keeps its check mark.
    const int type = CheckedType();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MO_CRITERIA), type <= 1);
    if (!m_bCompact) ::EnableWindow(::GetDlgItem(m_hWnd, IDC_MO_AUTO), type >= 2);
}

void CMergeOptionsDlg::OnCriteria()
{
    // This dialog saves its own values on its OK, so they stay even when the outer dialog is
    // cancelled afterwards.
    CMatchCriteriaDlg dlg(this);
    dlg.DoModal();
}

void CMergeOptionsDlg::OnOK()
{
    m_nMatchType = CheckedType();
    // In the compact form the members keep the values read by the constructor, so the writes below
    // put those back for the hidden boxes.
    if (!m_bCompact) {
        m_nAuto = Checked(this, IDC_MO_AUTO);
        m_nNotes = Checked(this, IDC_MO_NOTES);
        m_nCitations = Checked(this, IDC_MO_CITATIONS);
        m_nMedia = Checked(this, IDC_MO_MEDIA);
        m_nVerify = Checked(this, IDC_MO_VERIFY);
    }
    COptions& o = GetOptions();
    o.m_nMatchType = m_nMatchType;
    o.m_nMrgAuto = m_nAuto;
    o.m_nMrgNotes = m_nNotes;
    o.m_nMrgCitations = m_nCitations;
    o.m_nMrgMedia = m_nMedia;
    o.m_nMrgVerify = m_nVerify;
    o.Save();
    CKyvDialog::OnOK();
}

// ---- Dialog 486 -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMatchCriteriaDlg, CKyvDialog)
END_MESSAGE_MAP()

CMatchCriteriaDlg::CMatchCriteriaDlg(CWnd* pParent) : CKyvDialog(IDD_MATCH_CRITERIA, pParent)
{
    const COptions& o = GetOptions();
    m_nDOB = o.m_nMrgDOB;
    m_nIds = o.m_nMrgIds;
    m_nMiddles = o.m_nMrgMiddles;
    m_nSurname = o.m_nMrgSurname;
    m_nYears = o.m_nMrgYears;
    m_nParents = o.m_nMrgParents;
}

BOOL CMatchCriteriaDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    Check(this, IDC_MC_DOB, m_nDOB);
    Check(this, IDC_MC_IDS, m_nIds);
    Check(this, IDC_MC_MIDDLES, m_nMiddles);
    Check(this, IDC_MC_SURNAME, m_nSurname);
    Check(this, IDC_MC_PARENTS, m_nParents);
    ::SetDlgItemInt(m_hWnd, IDC_MC_YEARS, (UINT)m_nYears, FALSE);
    ::SendDlgItemMessageW(m_hWnd, IDC_MC_YEARS, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
    ::SendDlgItemMessageW(m_hWnd, IDC_MC_YEARS, EM_LIMITTEXT, 4, 0);
    return TRUE;
}

void CMatchCriteriaDlg::OnOK()
{
    BOOL ok = FALSE;
    const UINT years = ::GetDlgItemInt(m_hWnd, IDC_MC_YEARS, &ok, FALSE);
    // ok is FALSE for an empty or non-numeric field. 999 passes and 1000 is refused; the check
    // comes before any assignment, so a refusal leaves members and record as they were.
    if (!ok || years > 999) {
        ShowMessageId(IDS_MC_YEARS_RANGE, MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_MC_YEARS));
        return;  // the dialog stays open
    }
    m_nDOB = Checked(this, IDC_MC_DOB);
    m_nIds = Checked(this, IDC_MC_IDS);
    m_nMiddles = Checked(this, IDC_MC_MIDDLES);
    m_nSurname = Checked(this, IDC_MC_SURNAME);
    m_nParents = Checked(this, IDC_MC_PARENTS);
    m_nYears = (int)years;
    COptions& o = GetOptions();
    o.m_nMrgDOB = m_nDOB;
    o.m_nMrgIds = m_nIds;
    o.m_nMrgMiddles = m_nMiddles;
    o.m_nMrgSurname = m_nSurname;
    o.m_nMrgYears = m_nYears;
    o.m_nMrgParents = m_nParents;
    o.Save();
    CKyvDialog::OnOK();
}
