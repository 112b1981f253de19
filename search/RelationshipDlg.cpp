// search/RelationshipDlg.cpp
// The relationship calculator dialog (RelationshipDlg.h).
#include "search/RelationshipDlg.h"

#include "dates/DateServices.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "ui/Options.h"
#include "db/model/OrdinanceStatus.h"
#include "lang/KyvRes.h"
#include "search/RelationshipText.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "ui/MessageBox.h"
#include "ui/RecordNumberDlg.h"
#include "ui/DcTextWidth.h"

#include <richedit.h>
#include <cwchar>

namespace {

using texthelp::Str;

// The control id tables are indexed by side, 0 for the first person and 1 for the second, the same
// index that m_nPerson, m_cSex, m_name and m_paths use, so the order of each pair must match.
const UINT kNameId[2] = {IDC_REL_NAME_FIRST, IDC_REL_NAME_SECOND};
const UINT kRinId[2] = {IDC_REL_RIN_FIRST, IDC_REL_RIN_SECOND};
const UINT kEventId[2] = {IDC_REL_EVENT_FIRST, IDC_REL_EVENT_SECOND};
const UINT kSexId[2] = {IDC_REL_SEX_FIRST, IDC_REL_SEX_SECOND};
const UINT kSpouseId[2][2] = {{IDC_REL_SPOUSE1_FIRST, IDC_REL_SPOUSE2_FIRST},
                              {IDC_REL_SPOUSE1_SECOND, IDC_REL_SPOUSE2_SECOND}};
const UINT kFatherId[2] = {IDC_REL_FATHER_FIRST, IDC_REL_FATHER_SECOND};
const UINT kMotherId[2] = {IDC_REL_MOTHER_FIRST, IDC_REL_MOTHER_SECOND};
const UINT kPathsId[2] = {IDC_REL_PATHS_FIRST, IDC_REL_PATHS_SECOND};

// Widths in pixels the names of lines and sentences are fitted to.
const int kLineNameWidth = 280;
// CoupleText fits the husband to this narrower width and the wife to kLineNameWidth, because both
// names share the first column of a line.
const int kCoupleHusbandWidth = 160;
const int kSentenceNameWidth = 400;
const int kMaxNameChars = 120;

// The wait cursor for a scope.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces; the destructor puts that one back on whichever way
    // the scope is left.
    WaitCursor() : m_old(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_old); }
    // A copy would restore the cursor a second time, when its own scope ends.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_old;
};

// The face a run of the sentence is shown in: the rich-edit field binds no
// font to a script its font lacks, so names in Chinese, Japanese or Korean
// get a face that has their script and the rest one with Greek and Cyrillic.
const wchar_t* FaceForCharacter(wchar_t ch)
{
    // Korean ranges: Hangul Jamo, compatibility Jamo and the syllables.
    if ((ch >= 0x1100 && ch <= 0x11FF) || (ch >= 0x3130 && ch <= 0x318F) || (ch >= 0xAC00 && ch <= 0xD7AF))
        return L"Gulim";
    // Chinese and Japanese ranges: CJK punctuation with kana, ideographs with extension A,
    // compatibility ideographs, and the full-width and half-width forms.
    if ((ch >= 0x3000 && ch <= 0x30FF) || (ch >= 0x3400 && ch <= 0x4DBF) || (ch >= 0x4E00 && ch <= 0x9FFF) ||
        (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFF00 && ch <= 0xFFEF))
        return L"MS UI Gothic";
    return L"Arial";
}

// Puts the text into the field with each run of one script in its face.
void SetTextByScript(CRichEditField& field, const CString& text)
{
    // The text has to be in the field before the loop, since a face is applied to a selection of
    // characters already there. Offsets in the string serve as character positions in the field.
    field.SetText(text);
    const int length = text.GetLength();
    for (int start = 0; start < length;) {
        const wchar_t* face = FaceForCharacter(text[start]);
        // Starting one past start makes each round advance. A space joins the run before it,
        // whatever its script: in "Li 李 x" the runs are 0 to 3 in Arial, 3 to 5 in MS UI Gothic
        // and 5 to 6 in Arial.
        int end = start + 1;
        while (end < length && (text[end] == L' ' || FaceForCharacter(text[end]) == face)) ++end;
        CHARFORMAT2W cf = {};
        cf.cbSize = sizeof(cf);
        // With only CFM_FACE in the mask, the size, weight and colour of the run stay as they are.
        cf.dwMask = CFM_FACE;
        // The copy stops one short of the array, and the zeroed structure supplies the terminator.
        wcsncpy(cf.szFaceName, face, LF_FACESIZE - 1);
        field.SendMessage(EM_SETSEL, (WPARAM)start, (LPARAM)end);
        field.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        start = end;
    }
    // Collapses the selection so that the last run does not stay selected.
    field.SendMessage(EM_SETSEL, 0, 0);
}

// Width of a control in pixels.
int ControlWidth(CWnd* dlg, UINT id)
{
    // Zeroed first, so a control that does not exist gives width 0.
    RECT r = {};
    ::GetClientRect(::GetDlgItem(dlg->m_hWnd, id), &r);
    return r.right - r.left;
}

} // namespace

BEGIN_MESSAGE_MAP(CRelationshipDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_REL_CALCULATE, OnCalculate)
    ON_BN_CLICKED(IDC_REL_CHOOSE_FIRST, OnChooseFirst)
    ON_BN_CLICKED(IDC_REL_CHOOSE_SECOND, OnChooseSecond)
    ON_LBN_SELCHANGE(IDC_REL_RESULTS, OnSelectResult)
END_MESSAGE_MAP()

CRelationshipDlg::CRelationshipDlg(CWnd* pParent) : CKyvDialog(IDD_RELATIONSHIP, pParent)
{
    // The rich-edit window class must be registered before the dialog template creates its
    // controls, hence in the constructor and not in OnInitDialog.
    LoadRichEditLibrary();
}

void CRelationshipDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int side = 0; side < 2; ++side) {
        DDX_Control(pDX, (int)kNameId[side], m_name[side]);
        DDX_Control(pDX, (int)kPathsId[side], m_paths[side]);
    }
    DDX_Control(pDX, IDC_REL_RESULTS, m_results);
    DDX_Control(pDX, IDC_REL_DESCRIPTION, m_description);
}

BOOL CRelationshipDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members; nothing below may use
    // them before it.
    CKyvDialog::OnInitDialog();
    m_search.Free();
    m_nPerson[0] = m_nPerson[1] = 0;
    m_bBusy = 0;
    // A cancelled calculation leaves this flag at 1, so it is cleared each time the dialog opens.
    m_bCancel = 0;
    const int stops[3] = {165, 166, 167};
    m_paths[0].SetTabStops(1, &stops[0]);
    m_paths[1].SetTabStops(1, &stops[1]);
    m_results.SetTabStops(1, &stops[2]);
    m_description.SetBackgroundColor(FALSE, ::GetSysColor(COLOR_BTNFACE));
    SetPerson(0, GetSelectedIndividual());
    return TRUE;
}

void CRelationshipDlg::OnOK()
{
    m_search.Free();
    CKyvDialog::OnOK();
}

void CRelationshipDlg::OnCancel()
{
    // Set before the busy test, because OnCalculate hands the flag's address to the search and
    // reads it again at its end. Freeing m_search while busy would take the results away from the
    // calculation still using them.
    m_bCancel = 1;
    if (m_bBusy) return;   // the running calculation closes the dialog when it ends
    m_search.Free();
    CKyvDialog::OnCancel();
}

CString CRelationshipDlg::FittedName(LONG rin, int pixels, int numberOption)
{
    CIndividual ind;
    if (rin <= 0 || K5_LoadIndividual(rin, &ind, 3) != 1) return Str(IDS_UNKNOWN);
    CClientDC dc(this);
    CFont* font = m_name[0].GetFont();
    // The width is measured in the font of the first name label, so that font must be selected
    // into the device context before the name is formatted.
    CSelectGuard select(dc.m_hDC, font ? font->m_hObject : nullptr);
    return ind.FormatDisplayName(numberOption, kMaxNameChars, pixels, CDcTextWidth(dc.m_hDC).Get());
}

CString CRelationshipDlg::CoupleText(LONG mrin)
{
    CMarriage mar;
    // A marriage that cannot be read leaves both numbers 0, and FittedName then gives the unknown
    // text for each partner.
    const bool loaded = K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact) == 1;
    const LONG husband = loaded ? mar.m_nHusband : 0, wife = loaded ? mar.m_nWife : 0;
    return FittedName(husband, kCoupleHusbandWidth, GetOptions().m_nAppendVal) + L" & " +
           FittedName(wife, kLineNameWidth, GetOptions().m_nAppendVal);
}

CString CRelationshipDlg::PathLine(LONG rin)
{
    CString event;
    GetDisplayEventDate(rin, event, nullptr, 0);
    // The tab moves the event to the second column, at the single tab stop set in OnInitDialog.
    return FittedName(rin, kLineNameWidth, GetOptions().m_nAppendVal) + L"\t" + event;
}

CString CRelationshipDlg::ResultLine(const RelationshipResult& r)
{
    // The ancestor field has two meanings: a marriage record number when couple is set, otherwise
    // an individual's. Each use must test couple first.
    CString line = r.couple ? CoupleText(r.ancestor) : FittedName(r.ancestor, kLineNameWidth, GetOptions().m_nAppendVal);
    line += L"\t";
    if (GetLanguageUI() == L"EN")   // keeps (3)
        line += EnglishRelationWords(r.generations1, r.generations2, m_cSex[0], m_cSex[1]);
    return line;
}

// Fills one side from scratch. The texts start empty and are written to the controls whether or
// not the record loads, so a number that is 0 or unreadable blanks what the previous person left.
// The number is kept even then; OnCalculate checks it before searching.
void CRelationshipDlg::SetPerson(int side, LONG rin)
{
    m_nPerson[side] = rin;
    m_cSex[side] = ' ';
    CString name, number, event, spouse[2], father, mother;
    CIndividual ind;
    if (rin > 0 && K5_LoadIndividual(rin, &ind, 10) == 1) {
        name = FittedName(rin, ControlWidth(this, kNameId[side]), 0);
        number.Format(L"%ld", rin);
        GetDisplayEventDate(rin, event, nullptr, 0);
        const char sex = ind.GetSexLetter();
        if (sex == 'M' || sex == 'F') m_cSex[side] = sex;
        std::vector<int32_t> marriages;
        K5_GetRelationList(marriages, kRelSpouses, 1, rin, 0);
        // The list holds triples of marriage, husband and wife, and there are two spouse fields.
        // Three marriages give nine numbers: i takes 0 and 3, then k reaches 2 and the loop ends.
        // A marriage without a partner still uses up its field, which stays blank.
        for (size_t i = 0, k = 0; i + 2 < marriages.size() && k < 2; i += 3, ++k) {
            const LONG partner = sex == 'F' ? marriages[i + 1] : marriages[i + 2];
            if (partner > 0) spouse[k] = FittedName(partner, ControlWidth(this, kSpouseId[side][k]), GetOptions().m_nAppendVal);
        }
        CMarriage parents;
        if (ind.m_nParentsMarriage > 0 && K5_GetRecord(ind.m_nParentsMarriage, kKindMarriage, &parents, 0, kNavExact) == 1) {
            // Tested here because FittedName would turn 0 into the unknown text, while an absent
            // parent should leave the field blank.
            if (parents.m_nHusband > 0)
                father = FittedName(parents.m_nHusband, ControlWidth(this, kFatherId[side]), GetOptions().m_nAppendVal);
            if (parents.m_nWife > 0)
                mother = FittedName(parents.m_nWife, ControlWidth(this, kMotherId[side]), GetOptions().m_nAppendVal);
        }
    }
    m_name[side].SetWindowText(name);
    SetDlgItemText(kRinId[side], number);
    SetDlgItemText(kEventId[side], event);
    const wchar_t sexText[2] = {(wchar_t)m_cSex[side], 0};
    SetDlgItemText(kSexId[side], sexText);
    for (int k = 0; k < 2; ++k) SetDlgItemText(kSpouseId[side][k], spouse[k]);
    SetDlgItemText(kFatherId[side], father);
    SetDlgItemText(kMotherId[side], mother);
}

// Empties only the controls; m_search keeps its results until the next calculation or until the
// dialog closes.
void CRelationshipDlg::ClearResults()
{
    m_results.RemoveAllStrings();
    m_paths[0].RemoveAllStrings();
    m_paths[1].RemoveAllStrings();
    m_description.SetText(L"");
}

void CRelationshipDlg::ChoosePerson(int side)
{
    CRecordNumberDlg picker(this);
    picker.m_bMarriagesAllowed = 0;
    picker.m_bFamilyListAllowed = 0;
    picker.m_nNumber = m_nPerson[side] ? m_nPerson[side] : GetSelectedIndividual();
    if (picker.DoModal() != IDOK) return;
    // The old results belong to the former pair. OnSelectResult would combine their trails with
    // the new m_nPerson and m_cSex, so the lists are emptied before the person changes.
    ClearResults();
    SetPerson(side, picker.m_nNumber);
    if (m_nPerson[0] && m_nPerson[1]) GotoDlgCtrl(GetDlgItem(IDC_REL_CALCULATE));
}

void CRelationshipDlg::OnCalculate()
{
    if (m_bBusy) return;
    m_bBusy = 1;
    {
        WaitCursor wait;
        m_description.SetText(L"");
        m_results.RemoveAllStrings();
        m_search.Free();
        if (!IsLiveIndividual(m_nPerson[0]) || !IsLiveIndividual(m_nPerson[1])) {   // keeps (1)
            ShowMessageBoxIds(m_hWnd, IDS_REL_CHOOSE_TWO, IDS_REL_CHOOSE_TWO_CAPTION, MB_OK | MB_ICONINFORMATION);
            // This early return must clear the flag itself: left at 1, Calculate would do nothing
            // and Cancel would never close the dialog.
            m_bBusy = 0;
            return;
        }
        m_search.Find(m_nPerson[0], m_nPerson[1], &m_bCancel);
        // Results are added in search order, because OnSelectResult uses the list index as the
        // result index.
        for (int i = 0; i < m_search.GetCount(); ++i) m_results.AddString(ResultLine(m_search.GetResult(i)));
        WarnIfSpouses();
        if (m_search.GetCount() > 0) {
            m_results.SetCurSel(0);
            // Selecting a list-box line from code sends no LBN_SELCHANGE, so the handler is called
            // directly.
            OnSelectResult();
        } else if (!m_bCancel) {
            ShowMessageId(IDS_REL_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
        }
        if (m_search.GetCount() >= CRelationshipSearch::kMaxResults && !m_bCancel) {
            CString text, count;
            // FormatMessage inserts strings by default, so the limit is turned into text first.
            count.Format(L"%d", CRelationshipSearch::kMaxResults);
            text.FormatMessage(IDS_REL_TOO_MANY, (LPCWSTR)count);
            ShowMessageBox(m_hWnd, text, Str(IDS_REL_TOO_MANY_CAPTION), MB_OK | MB_ICONINFORMATION);   // keeps (2)
        }
    }
    m_bBusy = 0;
    // Carries out the close that OnCancel put off while the calculation was running.
    if (m_bCancel) {
        m_search.Free();
        CKyvDialog::OnCancel();
    }
}

void CRelationshipDlg::WarnIfSpouses()
{
    // Each of a person's own marriages contains that person, so without this test the same person
    // chosen twice would be reported as his own spouse.
    if (m_nPerson[0] == m_nPerson[1]) return;
    std::vector<int32_t> marriages;
    K5_GetRelationList(marriages, kRelSpouses, 1, m_nPerson[0], 0);
    for (size_t i = 0; i + 2 < marriages.size(); i += 3) {
        // Comparing both places avoids relying on sex. For person 12 with the triple 5, 12, 30, a
        // second person 30 matches in the wife's place. One match is enough, so a couple with
        // several marriages gets one message.
        if (marriages[i + 1] == m_nPerson[1] || marriages[i + 2] == m_nPerson[1]) {
            ShowMessageBoxIds(m_hWnd, IDS_REL_ARE_SPOUSES, IDS_REL_ARE_SPOUSES_CAPTION, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
}

void CRelationshipDlg::OnSelectResult()
{
    const int i = m_results.GetCurSel();
    if (i < 0 || i >= m_search.GetCount()) return;
    m_paths[0].RemoveAllStrings();
    m_paths[1].RemoveAllStrings();
    m_description.SetText(L"");
    const RelationshipResult& r = m_search.GetResult(i);
    const int trails[2] = {r.trail1, r.trail2};
    for (int side = 0; side < 2; ++side) {
        // Each list runs upward from the person through the trail to the common ancestor. When the
        // person is that ancestor, the first line already shows him and he is not added again.
        m_paths[side].AddString(PathLine(m_nPerson[side]));
        for (int32_t rin : m_search.GetTrail(trails[side])) m_paths[side].AddString(PathLine(rin));
        if (r.couple)
            m_paths[side].AddString(CoupleText(r.ancestor));
        else if (r.ancestor != m_nPerson[side])
            m_paths[side].AddString(PathLine(r.ancestor));
    }
    ShowDescription(r);
}

void CRelationshipDlg::ShowDescription(const RelationshipResult& r)
{
    RelationshipSentence s;
    s.generations1 = r.generations1;
    s.generations2 = r.generations2;
    s.firstFemale = m_cSex[0] == 'F';
    s.firstName = FittedName(m_nPerson[0], kSentenceNameWidth, GetOptions().m_nAppendVal);
    s.secondName = FittedName(m_nPerson[1], kSentenceNameWidth, GetOptions().m_nAppendVal);
    s.secondLabelName = FittedName(m_nPerson[1], ControlWidth(this, IDC_REL_NAME_SECOND), GetOptions().m_nAppendVal);
    s.couple = r.couple != 0;
    // The couple test is needed because marriages and individuals are numbered separately:
    // marriage 12 as the ancestor must not be taken for individual 12.
    s.ancestorIsPerson = !r.couple && (r.ancestor == m_nPerson[0] || r.ancestor == m_nPerson[1]);
    if (r.couple) {
        CMarriage mar;
        const bool loaded = K5_GetRecord(r.ancestor, kKindMarriage, &mar, 0, kNavExact) == 1;
        // Either the two partner names or ancestorName is filled, depending on couple, which tells
        // the text builder which to use.
        s.husbandName = FittedName(loaded ? mar.m_nHusband : 0, kSentenceNameWidth, GetOptions().m_nAppendVal);
        s.wifeName = FittedName(loaded ? mar.m_nWife : 0, kSentenceNameWidth, GetOptions().m_nAppendVal);
    } else {
        s.ancestorName = FittedName(r.ancestor, kSentenceNameWidth, GetOptions().m_nAppendVal);
    }
    SetTextByScript(m_description, BuildRelationshipDescription(s));
}

INT_PTR OnRelationshipCalculator(CWnd* pParent)
{
    CRelationshipDlg dlg(pParent);
    return dlg.DoModal();
}
