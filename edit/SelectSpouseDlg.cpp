// edit/SelectSpouseDlg.cpp
// See SelectSpouseDlg.h.
#include "edit/SelectSpouseDlg.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "edit/RelativeLinks.h"
#include "lang/KyvRes.h"
#include "ui/Options.h"
#include "ui/DcTextWidth.h"

// Builds one text line for each marriage of an individual and lets the user pick one, or a last
// italic line that stands for a new marriage. DoModal first builds the lines without a device
// context, just to see whether there are any; OnInitDialog builds them again with the list's font
// selected. The list index ties the list box to m_marriages, and OnOK turns the selected index
// into m_nResult, which the caller reads after IDOK. A double click takes the same path as OK.
BEGIN_MESSAGE_MAP(CSelectSpouseDlg, CKyvDialog)
    ON_LBN_DBLCLK(IDC_SELSPOUSE_LIST, OnListDblClk)
END_MESSAGE_MAP()

namespace {

const LONG kNewMarriageData = 1;   // item data of the new-marriage line
const int kNameChars = 125;
const int kNamePixels = 280;

} // namespace

void CSpouseLineList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // A focused list box without items asks for drawing with itemID -1, which names no line.
    const std::wstring* t = lpDIS->itemID == (UINT)-1 ? nullptr : m_items.GetAt((int)lpDIS->itemID);
    if (!t)
        return;
    const bool italic = m_hItalic && GetItemData((int)lpDIS->itemID) == (DWORD_PTR)kNewMarriageData;
    // The names in the colours the user chose for names.
    const COLORREF* c = GetOptions().m_colors;
    const ColumnColours colours = {c[kColorNameText], c[kColorNameBackground], c[kColorSelectedNameText],
                                   c[kColorSelectedNameBackground]};
    DrawColumnItem(*lpDIS, ODT_LISTBOX, *t, italic ? m_hItalic : ColumnControlFont(m_hWnd), m_tabs, m_hWnd, &colours);
}

std::vector<SpouseLine> BuildSpouseLines(LONG individual, bool onlyWithoutSpouse, HDC dc)
{
    std::vector<SpouseLine> lines;
    std::vector<int32_t> marriages;
    // DoModal and OnInitDialog pass 0 when there is no individual; that ends here with an empty
    // list.
    if (individual <= 0 || K5_GetRelationList(marriages, kRelSpouses, 0, individual, 0) <= 0)
        return lines;
    for (int32_t m : marriages) {
        CMarriage mar;
        if (K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact) != 1)
            continue;
        // The spouse is the side that is not the individual: for individual 12 in a marriage of
        // husband 12 and wife 30 the test fails and 30 is taken.
        const LONG spouse = mar.m_nHusband != individual ? mar.m_nHusband : mar.m_nWife;
        if (onlyWithoutSpouse && spouse > 0)
            continue;
        wchar_t number[24];
        swprintf(number, 24, L"%ld\t", (long)m);
        std::wstring text = number;
        CIndividual person;
        // A spouse whose record cannot be loaded reads like no spouse here, but the filter above
        // goes by the number alone and still counts it as a spouse.
        if (spouse > 0 && person.Load(spouse))
            text += (const wchar_t*)person.FormatDisplayName(GetOptions().m_nAppendVal, kNameChars, kNamePixels, CDcTextWidth(dc).Get());
        else
            text += LoadStringText(IDS_NO_SPOUSE);
        text += L"\t";
        text += (const wchar_t*)mar.GetMarriageEvent().FormatDate();
        lines.push_back({m, text});
    }
    return lines;
}

CSelectSpouseDlg::CSelectSpouseDlg(CWnd* pParent, CIndividual* pIndividual, CIndividual* pSecond)
    : CKyvDialog(IDD_SELECT_SPOUSE, pParent), m_pIndividual(pIndividual), m_pSecond(pSecond)
{
}

INT_PTR CSelectSpouseDlg::DoModal()
{
    // Reset first, so that the early return leaves no choice from an earlier run.
    m_nResult = 0;
    const LONG rin = m_pIndividual ? m_pIndividual->GetRecordNumber() : 0;
    // The new-marriage line does not count: an individual without a listed marriage gets no dialog
    // even when that line is allowed.
    if (BuildSpouseLines(rin, m_bOnlyWithoutSpouse != 0, nullptr).empty())
        return 0;   // keeps (2)
    return CKyvDialog::DoModal();
}

void CSelectSpouseDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_SELSPOUSE_LIST, m_list); }

BOOL CSelectSpouseDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    SetNameListFont(m_list, m_nameFont);
    m_list.m_hItalic = SetNameListFont(m_list, m_italic, true);
    const int stops[2] = {24, 202};   // 36 and 303 pixels of the dialog font
    m_list.SetTabStops(2, stops);

    HDC dc = ::GetDC(m_list.m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, (HFONT)m_list.SendMessage(WM_GETFONT));
    const LONG rin = m_pIndividual ? m_pIndividual->GetRecordNumber() : 0;
    m_marriages.clear();
    for (const SpouseLine& line : BuildSpouseLines(rin, m_bOnlyWithoutSpouse != 0, dc)) {
        m_list.AddString(line.text.c_str());
        // Text and number are added in the same step, so index i means the same marriage in both;
        // a list box that sorted its strings would break this.
        m_marriages.push_back(line.marriage);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_list.m_hWnd, dc);
    if (!m_bNoNewEntry) {
        // The leading tab leaves the number column empty, so the text starts in the name column.
        const int at = m_list.AddString((L"\t" + LoadStringText(IDS_SELSPOUSE_NEW_MARRIAGE)).c_str());
        m_list.SetItemData(at, kNewMarriageData);
    }
    if (m_list.GetCount() == 0) {
        EndDialog(0);
        return TRUE;
    }
    m_list.SetCurSel(0);

    const CString name = m_pIndividual ? RelativeDisplayName(*m_pIndividual) : CString();
    if (m_pSecond && !m_bNoNewEntry) {
        SetDlgItemText(IDC_SELSPOUSE_LABEL, FormatWithNames(IDS_SELSPOUSE_LABEL_FOR, name));
        // The title follows the sex of the individual, not that of m_pSecond.
        const UINT title = m_pIndividual && m_pIndividual->GetSexLetter() == 'F' ? IDS_ADD_MOTHER_TITLE
                                                                                 : IDS_ADD_FATHER_TITLE;
        SetDlgItemText(IDC_SELSPOUSE_LABEL2, FormatWithNames(title, RelativeDisplayName(*m_pSecond)));
    } else {
        SetDlgItemText(IDC_SELSPOUSE_LABEL, FormatWithNames(IDS_SELSPOUSE_LABEL, name));
    }
    return TRUE;
}

void CSelectSpouseDlg::OnOK()
{
    const int sel = m_list.GetCurSel();
    m_nResult = 0;
    // With two marriages, indexes 0 and 1 are found here and index 2, the new-marriage line, falls
    // to the next branch. Without a selection the index is -1 and the result stays 0.
    if (sel >= 0 && sel < (int)m_marriages.size()) {
        m_nResult = m_marriages[(size_t)sel];
    } else if (sel >= 0 && !m_bNoCreate && m_pIndividual) {
        // Keeps (3): the individual alone in a new marriage.
        const LONG rin = m_pIndividual->GetRecordNumber();
        // The marriage is added first because the relation needs its number; when adding fails,
        // m_nResult stays 0.
        const LONG m = K5_AddRecord(kKindMarriage, 1, (CDataBaseObject*)nullptr);
        if (m > 0)
            m_nResult = K5_SetRelation(rin, 0, m_pIndividual->GetSexLetter() == 'F' ? kRelWife : kRelHusband, m);
    }
    CKyvDialog::OnOK();
}

LONG ChooseSpouseFamilyDialog(CIndividual* pIndividual, int mode, CIndividual* pChild)
{
    CSelectSpouseDlg dlg(nullptr, pIndividual, pChild);
    dlg.m_bNoCreate = 1;
    dlg.m_bOnlyWithoutSpouse = mode == 1;
    // Cancel, an empty list and the new-marriage line all come back as 0.
    return dlg.DoModal() == IDOK ? dlg.m_nResult : 0;
}
