// search/MarkRelationshipsDlg.cpp
// The relationship marking dialog (MarkRelationshipsDlg.h).
#include "search/MarkRelationshipsDlg.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "search/ProgressMeterDisplay.h"
#include "search/RelationshipMarking.h"
#include "search/RelationshipSearch.h"
#include "search/SearchServices.h"
#include "ui/AppServices.h"
#include "ui/RecordNumberDlg.h"
#include "ui/DcTextWidth.h"

// Lets the user choose a root person and switch marking on or off, then runs the marking pass and
// hands back the root to store. A change of root or of the check box goes through UpdateOk, which
// decides whether OK can be pressed. OnOK goes from the password check through the state of the
// box to the run, and leaves its answer in m_nResultRoot. RunMarkRelationshipsDialog sets the box
// from the header option and writes the result back only after OK.
BEGIN_MESSAGE_MAP(CMarkRelationshipsDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_MARK_CHOOSE_ROOT, OnChooseRoot)
    ON_BN_CLICKED(IDC_MARK_ON, OnMarkingClicked)
END_MESSAGE_MAP()

CMarkRelationshipsDlg::CMarkRelationshipsDlg(CWnd* pParent) : CKyvDialog(IDD_MARK_RELATIONSHIPS, pParent) {}

void CMarkRelationshipsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_MARK_ROOT_NAME, m_rootName);
    DDX_Check(pDX, IDC_MARK_ON, m_bMarking);
}

BOOL CMarkRelationshipsDlg::OnInitDialog()
{
    // Taken before UpdateData in OnOK overwrites m_bMarking, so that switching marking off can
    // still be told from never having had it on.
    m_bMarkingAtOpen = m_bMarking;
    CKyvDialog::OnInitDialog();
    SetRoot(GetSelectedIndividual());
    UpdateOk();
    return TRUE;
}

void CMarkRelationshipsDlg::SetRoot(LONG rin)
{
    m_nRoot = rin;
    CIndividual ind;
    CString name;
    // A number that is zero or fails to load leaves the label blank, though m_nRoot keeps it.
    if (rin > 0 && K5_LoadIndividual(rin, &ind, 3) == 1) {
        RECT r = {};
        m_rootName.GetClientRect(&r);
        CClientDC dc(&m_rootName);
        CFont* font = m_rootName.GetFont();
        CSelectGuard select(dc.m_hDC, font ? font->m_hObject : nullptr);
        name = ind.FormatDisplayName(0, 120, r.right - r.left, CDcTextWidth(dc.m_hDC).Get());
    }
    m_rootName.SetWindowText(name);
    UpdateOk();
}

// Keeps (1).
void CMarkRelationshipsDlg::UpdateOk()
{
    if (!m_hWnd) return;
    const bool marking = ::IsDlgButtonChecked(m_hWnd, IDC_MARK_ON) == BST_CHECKED;
    const bool ok = !(K5_GetReadOnlyState() & 1) && (!marking || IsLiveIndividual(m_nRoot));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ok);
}

void CMarkRelationshipsDlg::OnMarkingClicked() { UpdateOk(); }

void CMarkRelationshipsDlg::OnChooseRoot()
{
    CRecordNumberDlg picker(this);
    picker.m_bMarriagesAllowed = 0;
    picker.m_bFamilyListAllowed = 0;
    picker.m_nNumber = 1;
    if (picker.DoModal() != IDOK) return;
    ::CheckDlgButton(m_hWnd, IDC_MARK_ON, BST_CHECKED);
    // The box is checked before this call because SetRoot ends in UpdateOk, which reads the box
    // from the window.
    SetRoot(picker.m_nNumber);
    GotoDlgCtrl(GetDlgItem(IDOK));
}

void CMarkRelationshipsDlg::OnOK()
{
    // The meter lets window messages through during the run, so a second OK could arrive before
    // the first has finished.
    if (m_bBusy) return;
    if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return;   // keeps (1) for Enter
    if (!CheckEditPassword()) return;                             // keeps (2)
    if (!UpdateData(TRUE)) return;
    if (m_bMarking || m_bMarkingAtOpen) {                          // keeps (3)
        m_bBusy = 1;
        CProgressMeterDisplay progress(IDS_MARK_PROGRESS_CAPTION, IDS_MARK_PROGRESS_TEXT, false);
        HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        CRelationshipMarking marking(&progress);
        marking.Run(m_nRoot, m_bMarking != FALSE);
        ::SetCursor(old);
        m_bBusy = 0;
    }
    m_nResultRoot = m_bMarking ? m_nRoot : 0;
    EndDialog(IDOK);
}

INT_PTR RunMarkRelationshipsDialog(CWnd* pParent)
{
    CMarkRelationshipsDlg dlg(pParent);
    const LONG stored = K5_GetHeaderOption(1);
    // Header option 1 carries both answers: 0 is marking off, another value is marking on with
    // that root.
    dlg.m_bMarking = stored != 0;
    dlg.m_nResultRoot = stored;
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK) K5_SetHeaderOption(1, dlg.m_nResultRoot);
    return result;
}
