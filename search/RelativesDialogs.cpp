// search/RelativesDialogs.cpp
// The relatives scope dialog and the relatives list (RelativesDialogs.h).
#include "search/RelativesDialogs.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "ui/Options.h"
#include "lang/KyvRes.h"
#include "search/RelationshipSearch.h"
#include "text/TextHelpers.h"
#include "ui/MessageBox.h"
#include "ui/Profile.h"
#include "ui/SelectionDialogs.h"

using texthelp::Str;

namespace {

// Asks how far a marking of relatives should reach, through two separate dialogs. The scope dialog
// fills its fields from the stored defaults of its mode, checks the numbers on OK and only then
// writes them back to the profile and to m_scope for the caller. The list dialog turns a person's
// parent families and marriages into rows with a parallel vector of values, and OK translates the
// selected row into m_nValue. Both dialogs leave their answer in public members, which the caller
// reads after IDOK.
const wchar_t kSection[] = L"Search";

CString NameOf(LONG rin, int chars)
{
    // An unknown person (RIN 0 or less) and a failed load both give an empty name, which BuildRows
    // replaces with the text for unknown.
    CIndividual ind;
    if (rin <= 0 || K5_LoadIndividual(rin, &ind, 3) != 1) return CString();
    return ind.FormatDisplayName(GetOptions().m_nAppendVal, chars, 0, nullptr);
}

CString MarriageDate(LONG mrin)
{
    CMarriage m;
    return K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) == 1 ? m.GetMarriageEvent().FormatDate() : CString();
}

// Top of a control in dialog client coordinates.
RECT ClientRectOf(HWND dlg, UINT id)
{
    RECT r = {};
    HWND h = ::GetDlgItem(dlg, id);
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    return r;
}

// A positive dy moves the control up; its size and its place in the tab order stay.
void MoveBy(HWND dlg, UINT id, int dy)
{
    const RECT r = ClientRectOf(dlg, id);
    ::SetWindowPos(::GetDlgItem(dlg, id), nullptr, r.left, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

} // namespace

// ---- Scope ------------------------------------------------------------------

CRelativesScopeDlg::CRelativesScopeDlg(CWnd* pParent) : CKyvDialog(IDD_RELATIVES_SCOPE, pParent) {}

RelativesScope CRelativesScopeDlg::LoadDefaults(int mode)
{
    // In mode 0 descendantGens and parents keep their initial 0, since they have no stored key
    // there.
    RelativesScope s;
    s.mode = mode;
    IProfileStore& p = Profile();
    if (mode == 1) {
        s.generations = p.GetInt(kSection, L"FilterAncGens", 999);
        s.descendantGens = p.GetInt(kSection, L"FilterAncDescGens", 2);
        s.spouses = p.GetInt(kSection, L"FilterAncSpouse", 1);
        s.parents = p.GetInt(kSection, L"FilterAncParents", 0);
    } else {
        s.generations = p.GetInt(kSection, L"FilterDescGens", 999);
        s.spouses = p.GetInt(kSection, L"FilterDescSpouse", 1);
    }
    return s;
}

BOOL CRelativesScopeDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    const int mode = m_scope.mode;
    // This replaces the whole scope, so of what the caller put into m_scope only the mode
    // survives.
    m_scope = LoadDefaults(mode);
    CString kind = Str(IDS_SCOPE_KIND_ANCESTORS);
    if (mode == 0) {
        SetWindowText(Str(IDS_SCOPE_DESC_CAPTION));
        CString label;
        label.FormatMessage(IDS_SCOPE_DESC_GENS_LABEL, (const wchar_t*)m_strName);
        SetDlgItemText(IDC_SCOPE_GENS_LABEL, label);
        kind = Str(IDS_SCOPE_KIND_DESCENDANTS);
        // The ancestors' rows go; the rest moves up and the window shrinks.
        const int up = ClientRectOf(m_hWnd, IDC_SCOPE_GENS_LABEL).top - ClientRectOf(m_hWnd, IDC_SCOPE_DESC_LABEL).top;
        // Both distances are taken before anything moves. The gap from the note to OK is used
        // again below the last row that stays.
        const int gap = ClientRectOf(m_hWnd, IDOK).top - ClientRectOf(m_hWnd, IDC_SCOPE_DESC_NOTE).top;
        for (UINT id : {IDC_SCOPE_DESC_LABEL, IDC_SCOPE_DESC_GENS, IDC_SCOPE_DESC_BELOW, IDC_SCOPE_DESC_NOTE, IDC_SCOPE_PARENTS})
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        for (UINT id : {IDC_SCOPE_GENS_LABEL, IDC_SCOPE_GENS, IDC_SCOPE_SPOUSES}) MoveBy(m_hWnd, id, up);
        // Measured after the spouses box has moved. With up = 60, gap = 30, the box moved from 160
        // to 100 and OK at 220, the buttons go up by 220 - (100 + 30) = 90, and the window loses
        // the same height.
        const int buttonsUp = ClientRectOf(m_hWnd, IDOK).top - (ClientRectOf(m_hWnd, IDC_SCOPE_SPOUSES).top + gap);
        for (UINT id : {(UINT)IDOK, (UINT)IDCANCEL, 57670u}) MoveBy(m_hWnd, id, buttonsUp);
        RECT w;
        GetWindowRect(&w);
        SetWindowPos(nullptr, 0, 0, w.right - w.left, w.bottom - w.top - buttonsUp, SWP_NOMOVE | SWP_NOZORDER);
    }
    CString person;
    person.FormatMessage(IDS_SCOPE_PERSON, (const wchar_t*)m_strName, (const wchar_t*)kind);
    SetDlgItemText(IDC_SCOPE_PERSON, person);
    // Three characters are enough for the upper limit of 999; the lower limits and empty fields
    // are left to OnOK.
    for (UINT id : {IDC_SCOPE_DESC_GENS, IDC_SCOPE_GENS}) ::SendDlgItemMessageW(m_hWnd, id, EM_LIMITTEXT, 3, 0);
    SetDlgItemInt(IDC_SCOPE_GENS, (UINT)m_scope.generations, FALSE);
    SetDlgItemInt(IDC_SCOPE_DESC_GENS, (UINT)m_scope.descendantGens, FALSE);
    ::CheckDlgButton(m_hWnd, IDC_SCOPE_SPOUSES, m_scope.spouses ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_SCOPE_PARENTS, m_scope.parents ? BST_CHECKED : BST_UNCHECKED);
    // Centred only now, because in mode 0 the window has just become shorter.
    CenterWindow();
    return TRUE;
}

void CRelativesScopeDlg::OnOK()
{
    // ok2 starts as TRUE because the descendants field is not read in mode 0, and its check must
    // then pass. An empty field sets its flag to FALSE and so counts as out of range.
    BOOL ok1 = FALSE, ok2 = TRUE;
    const int gens = (int)GetDlgItemInt(IDC_SCOPE_GENS, &ok1, FALSE);
    const int descGens = m_scope.mode == 1 ? (int)GetDlgItemInt(IDC_SCOPE_DESC_GENS, &ok2, FALSE) : 0;
    if (!ok1 || gens < 1 || gens > 999) {   // keeps (2)
        ShowMessage(L"1 - 999", MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_SCOPE_GENS)->SetFocus();
        return;
    }
    if (!ok2 || descGens < 0 || descGens > 999) {
        ShowMessage(L"0 - 999", MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_SCOPE_DESC_GENS)->SetFocus();
        return;
    }
    // Reached only when both numbers are valid, so a rejected entry changes neither m_scope nor
    // the profile.
    m_scope.generations = gens;
    m_scope.descendantGens = descGens;
    m_scope.spouses = ::IsDlgButtonChecked(m_hWnd, IDC_SCOPE_SPOUSES) == BST_CHECKED;
    m_scope.parents = m_scope.mode == 1 && ::IsDlgButtonChecked(m_hWnd, IDC_SCOPE_PARENTS) == BST_CHECKED;
    IProfileStore& p = Profile();   // keeps (1)
    if (m_scope.mode == 1) {
        p.WriteInt(kSection, L"FilterAncGens", gens);
        p.WriteInt(kSection, L"FilterAncDescGens", descGens);
        p.WriteInt(kSection, L"FilterAncSpouse", m_scope.spouses);
        p.WriteInt(kSection, L"FilterAncParents", m_scope.parents);
    } else {
        p.WriteInt(kSection, L"FilterDescGens", gens);
        p.WriteInt(kSection, L"FilterDescSpouse", m_scope.spouses);
    }
    EndDialog(IDOK);
}

// ---- Relatives list -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CRelativesListDlg, CKyvDialog)
    ON_LBN_DBLCLK(IDC_RELLIST_LIST, OnOK)
END_MESSAGE_MAP()

CRelativesListDlg::CRelativesListDlg(CWnd* pParent, LONG rin) : CKyvDialog(IDD_RELATIVES_LIST, pParent), m_nRin(rin) {}

void CRelativesListDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_RELLIST_LIST, m_list); }

// Builds the rows in a fixed order: every family (0), every parent family (-2), the single parent
// families, every marriage (-1), the single marriages. Each push to texts is matched by one to
// values, since OnOK looks the value up by row index.
void CRelativesListDlg::BuildRows(LONG rin, std::vector<CString>& texts, std::vector<LONG>& values)
{
    texts.clear();
    values.clear();
    std::vector<int32_t> marriages;
    if (K5_GetRelationList(marriages, kRelSpouses, 1, rin, 0) < 0) marriages.clear();
    // Cuts the list to whole triples, for example 7 entries to 6, so the reads at i + 1 and i + 2
    // below stay inside it.
    marriages.resize(marriages.size() / 3 * 3);
    const std::vector<int32_t> parents = GetParentFamilies(rin);
    if (marriages.empty() && parents.empty()) return;
    const CString unknown = Str(IDS_RELLIST_UNKNOWN);
    // Returns a copy. The temporary lives until the end of the full FormatMessage call, so the
    // pointer taken from it there stays valid.
    const auto orUnknown = [&](const CString& s) { return s.IsEmpty() ? unknown : s; };
    texts.push_back(L" \t" + Str(IDS_RELLIST_ALL_FAMILIES));
    values.push_back(0);
    // A family takes three entries, so more than 3 means at least two families; with a single one
    // this row would only repeat it.
    if (parents.size() > 3) {
        texts.push_back(L" \t" + Str(IDS_RELLIST_ALL_PARENTS));
        values.push_back(-2);
    }
    for (size_t i = 0; i < parents.size(); i += 3) {
        CString who, row;
        who.FormatMessage(IDS_RELLIST_PARENTS, (const wchar_t*)orUnknown(NameOf(parents[i + 1], 60)),
                          (const wchar_t*)orUnknown(NameOf(parents[i + 2], 60)));
        row.Format(L"%ld\t%s \t%s", (long)parents[i], (const wchar_t*)who, (const wchar_t*)MarriageDate(parents[i]));
        texts.push_back(row);
        values.push_back(parents[i]);
    }
    if (marriages.size() > 3) {
        texts.push_back(L" \t" + Str(IDS_RELLIST_ALL_MARRIAGES));
        values.push_back(-1);
    }
    for (size_t i = 0; i < marriages.size(); i += 3) {
        // The partner who is not the person, whichever of the two places he holds in the triple.
        const LONG spouse = marriages[i + 1] == rin ? marriages[i + 2] : marriages[i + 1];
        CString who, row;
        who.FormatMessage(IDS_RELLIST_MARRIAGE, (const wchar_t*)orUnknown(NameOf(spouse, 125)));
        row.Format(L"%ld\t%s \t%s", (long)marriages[i], (const wchar_t*)who, (const wchar_t*)MarriageDate(marriages[i]));
        texts.push_back(row);
        values.push_back(marriages[i]);
    }
}

BOOL CRelativesListDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    PlaceAtParentBottom(this);
    CString format, label;
    GetDlgItemText(IDC_RELLIST_LABEL, format);
    label = format;
    label.Replace(L"%1", NameOf(m_nRin, 125));
    SetDlgItemText(IDC_RELLIST_LABEL, label);
    std::vector<CString> texts;
    BuildRows(m_nRin, texts, m_values);
    if (texts.empty()) {
        // Without any family there is nothing to ask: the dialog ends with OK and 0, the same
        // answer as the row for every family.
        m_nValue = 0;
        EndDialog(IDOK);
        return TRUE;
    }
    const int stops[2] = {25, 325};
    m_list.SetTabStops(2, stops);
    // The rows must stay in this order, because m_values is indexed by row; a sorted list box
    // would break the match.
    for (const CString& t : texts) m_list.AddString(t);
    m_list.SetCurSel(0);
    return TRUE;
}

void CRelativesListDlg::OnOK()
{
    const int sel = m_list.GetCurSel();
    // No selection gives -1 from GetCurSel and falls back to 0, every family.
    m_nValue = sel >= 0 && sel < (int)m_values.size() ? m_values[(size_t)sel] : 0;
    EndDialog(IDOK);
}
