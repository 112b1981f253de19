// search/RelativePickerDlg.cpp
// The relative picker (RelativePickerDlg.h).
#include "search/RelativePickerDlg.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "ui/Options.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/Place.h"
#include "lang/KyvRes.h"
#include "lang/ids/temple.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

using texthelp::Str;

namespace {

// Shows one person's marriages as lines of tab-separated columns, each with the spouse, date,
// place and state of the sealing, and lets the user open one for editing. OnInitDialog reads the
// marriages, has FormatLine build each text and stores the MRIN beside it, so row i of the list
// and m_mrins[i] belong together. OnEditMarriage relies on that pairing to find the record and
// then replaces the row in place. Empty name, date and place fields are written as one space.
CString OrBlank(const CString& s) { return s.IsEmpty() ? CString(L" ") : s; }

} // namespace

BEGIN_MESSAGE_MAP(CRelativePickerDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_RELPICK_EDIT, OnEditMarriage)
END_MESSAGE_MAP()

CRelativePickerDlg::CRelativePickerDlg(CWnd* pParent, LONG rin, const CSearchFilter* selection, bool resultsOnly)
    : CKyvDialog(IDD_RELATIVE_PICKER, pParent), m_nRin(rin), m_pSelection(selection), m_bResultsOnly(resultsOnly)
{
}

void CRelativePickerDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_RELPICK_LIST, m_list); }

bool CRelativePickerDlg::FormatLine(LONG rin, LONG mrin, const CSearchFilter* selection, bool resultsOnly, CString& line)
{
    CIndividual person;
    CMarriage m;
    if (K5_LoadIndividual(rin, &person, 10) != 1 || K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1) return false;
    // The spouse is whichever partner is not the person. A value of 0 or less gives a line with
    // neither name nor mark.
    const LONG spouse = m.m_nHusband == rin ? m.m_nWife : m.m_nHusband;
    const auto member = [selection](LONG r) {
        return r > 0 && selection && selection->IsSelected(CSearchFilter::kResultSet, r) == 1;
    };
    // member() is false for a null selection and for RIN 0, so in this mode a marriage without a
    // known spouse is left out too.
    if (resultsOnly && !(member(rin) && member(spouse))) return false;   // keeps (1)
    CString name;
    CIndividual partner;
    if (spouse > 0 && K5_LoadIndividual(spouse, &partner, 3) == 1) name = partner.FormatDisplayName(GetOptions().m_nAppendVal, 60, 0, nullptr);
    if (spouse > 0) line.Format(L"%c\t%6ld\t", member(spouse) ? L'\x00BB' : L' ', (long)mrin);
    else line.Format(L" \t%6ld\t", (long)mrin);
    line += OrBlank(name) + L"\t" + OrBlank(m.GetMarriageEvent().FormatDate()) + L"\t" +
            OrBlank(FormatPlaceFitted(&m.GetMarriageEvent(), 121, L",", nullptr, 0)) + L"\t";
    int reason = 0;
    const int state = GetOrdinanceStatus(person, &m, kOrdinanceSealingToSpouse, reason);
    // Each branch fills the last two columns: blank and text, date and temple code, or state and
    // reason.
    if (state == kOrdinanceMaySubmit) {
        line += L" \t" + Str(IDS_ORD_STATE_READY);
    } else if (state == kOrdinanceDoneOrNotNeeded && reason == 3) {
        const CSealingToSpouse& s = m.GetSealingToSpouse();
        const CTemple* temple = s.GetTemple();
        line += OrBlank(s.FormatDate()) + L"\t" + (temple ? temple->GetCode() : CString());
    } else {
        line += Str(state == kOrdinanceDoneOrNotNeeded ? IDS_ORD_STATE_DONE : IDS_ORD_STATE_CANNOT) + L"\t" +
                OrdinanceReasonText(state, reason);
    }
    return true;
}

CString OrdinanceReasonText(int state, int reason)
{
    if (reason <= 0) return CString();
    if (state == kOrdinanceMaySubmit) return Str(IDS_ORD_REASON_READY + (UINT)reason);
    if (state == kOrdinanceDoneOrNotNeeded) return Str(IDS_ORD_REASON_DONE + (UINT)reason);
    // Reason 15 (no primary name) has a text of its own: 5807 + 15 is the
    // GEDCOM import's warning.
    return Str(reason == 15 ? IDS_ORD_CANNOT_NO_NAME : IDS_ORD_REASON_CANNOT + (UINT)reason);
}

BOOL CRelativePickerDlg::OnInitDialog()
{
    CenterWindow();
    CKyvDialog::OnInitDialog();
    const int stops[6] = {7, 34, 110, 156, 224, 270};
    m_list.SetTabStops(6, stops);
    CIndividual person;
    if (K5_LoadIndividual(m_nRin, &person, 3) == 1) SetDlgItemText(IDC_RELPICK_NAME, person.FormatDisplayName(GetOptions().m_nAppendVal, 120, 0, nullptr));
    std::vector<int32_t> marriages;
    if (K5_GetRelationList(marriages, kRelSpouses, 1, m_nRin, 0) < 0) marriages.clear();
    // Relations come as triples that begin with the MRIN; the bound i + 2 ignores an incomplete
    // one at the end.
    for (size_t i = 0; i + 2 < marriages.size(); i += 3) {
        CString line;
        if (!FormatLine(m_nRin, marriages[i], m_pSelection, m_bResultsOnly, line)) continue;
        m_list.AddString(line);
        m_mrins.push_back(marriages[i]);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_RELPICK_EDIT), GetEditMarriageScreen() != nullptr);
    if (m_mrins.empty()) {
        ShowMessageBoxIds(m_hWnd, IDS_RELPICK_NONE, 0, MB_OK | MB_ICONINFORMATION);
        // The close is posted, so it is handled only after initialisation has returned.
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    m_list.SetCurSel(0);
    return TRUE;
}

void CRelativePickerDlg::OnEditMarriage()
{
    const int sel = m_list.GetCurSel();
    const EditMarriageFn edit = GetEditMarriageScreen();
    // The password check stands last, so nobody is asked for it when there is no edit screen or no
    // selected row.
    if (!edit || sel < 0 || sel >= (int)m_mrins.size() || !CheckEditPassword()) return;
    edit(this, m_mrins[(size_t)sel]);
    CString line;   // keeps (2)
    // False is passed so that the membership test cannot reject a row that is already listed.
    if (!FormatLine(m_nRin, m_mrins[(size_t)sel], m_pSelection, false, line)) return;
    m_list.DeleteString(sel);
    m_list.InsertString(sel, line);
    m_list.SetCurSel(sel);
}
