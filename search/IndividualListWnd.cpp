// search/IndividualListWnd.cpp
// The person picker's window (IndividualListWnd.h).
#include "search/IndividualListWnd.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/Place.h"
#include "db/model/ModelUtilities.h"
#include "lang/KyvRes.h"
#include "search/RelativeMarking.h"
#include "search/RelativePickerDlg.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "ui/ColumnLayout.h"
#include "ui/MessageBox.h"
#include "ui/Profile.h"
#include "ui/AppServices.h"
#include "ui/Options.h"
#include "ui/SelectionDialogs.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

using texthelp::Str;

namespace {

// Runs the person picker as a modal dialog: RunIndividualList puts the caller's settings and a
// copy of the document's selection into the window and takes the chosen record and the changed
// flag back. OnInitDialog settles the range, the order and the first page. A position is a record
// number in number order but an index row in name order, so code that wants the person takes the
// entry's record. SetRangeForOrder ties the pager to the order and has to run after m_nOrder
// changes and before a page is filled. Lookups, order changes and edits then select a line of that
// page and show its details.
constexpr UINT kEditTitleId = 7078;   // the edit screen's title as the picker opens it

// The lookup key of a typed name: the surname part, a comma, a blank and
// the given part (the surname part alone when there is no given part).
CString NameKey(const wchar_t* text)
{
    // With surname "Berg" and given part "Anna" the key is "Berg, Anna". With the surname alone it
    // is just "Berg": a trailing comma and blank would make it a different search text.
    CString surname, given;
    SplitAtBarOrComma(text, surname, given);
    if (given.IsEmpty()) return surname;
    return surname + L", " + given;
}

// The index position at a typed or given name text ("surname, given" or
// "surname|given"): the entry at or after it, else the one before; 0 for an
// empty index. The one lookup of the name field and of the opening.
LONG RowAtNameText(const wchar_t* text) { return NameIndexSource::RowAtName(NameKey(text)); }

} // namespace

// The key is not lost when the focus moves: the same message is posted to the list, so the first
// press already moves the line there.
LRESULT CListLookupField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // While m_hList is null, that is until OnInitDialog sets it, these keys stay with the edit
    // control.
    if (message == WM_KEYDOWN && m_hList &&
        (wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_UP || wParam == VK_DOWN)) {
        ::SetFocus(m_hList);
        ::PostMessageW(m_hList, WM_KEYDOWN, wParam, lParam);
        // The edit control must not see the key too, or Up and Down would also move its caret.
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CIndividualListWnd, CPagedListDlg)
    ON_LBN_SELCHANGE(IDC_INDLIST_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_INDLIST_LIST, OnListDblClk)
    ON_EN_CHANGE(IDC_INDLIST_LOOKUP, OnLookupChange)
    ON_BN_CLICKED(IDC_INDLIST_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_INDLIST_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_INDLIST_MORE, OnMore)
    ON_BN_CLICKED(IDC_INDLIST_MARK, OnMark)
    ON_BN_CLICKED(IDC_INDLIST_UNMARK, OnUnmark)
    ON_BN_CLICKED(IDC_INDLIST_CLEAR_MARKS, OnClearMarks)
    ON_BN_CLICKED(IDC_INDLIST_FILTER, OnFilter)
    ON_BN_CLICKED(IDC_INDLIST_CLEAR_FILTER, OnClearFilter)
    ON_BN_CLICKED(IDC_INDLIST_KEEP_RESULT, OnKeepResult)
    ON_BN_CLICKED(IDC_INDLIST_PREV_RESULT, OnPrevResult)
    ON_BN_CLICKED(IDC_INDLIST_NEXT_RESULT, OnNextResult)
    ON_BN_CLICKED(IDC_INDLIST_SAVE_SEL, OnSaveSelection)
    ON_BN_CLICKED(IDC_INDLIST_OPEN_SEL, OnOpenSelection)
    ON_BN_CLICKED(IDC_INDLIST_RESULTS_ONLY, OnResultsOnly)
    ON_CBN_SELCHANGE(IDC_INDLIST_RELTYPE, OnRelTypeChange)
    ON_CBN_SELCHANGE(IDC_INDLIST_OPERATOR, OnOperatorChange)
    ON_BN_CLICKED(IDC_INDLIST_BY_RIN, OnOrderRin)
    ON_BN_CLICKED(IDC_INDLIST_BY_NAME, OnOrderName)
END_MESSAGE_MAP()

CIndividualListWnd::CIndividualListWnd(CWnd* pParent)
    : CPagedListDlg(IDD_INDIVIDUAL_LIST, IDC_INDLIST_LIST, IDC_INDLIST_SCROLL, pParent)
{
    // A default only: RunIndividualList replaces it when the call brings a title that is not
    // empty.
    m_strTitle = Str(IDS_RECNUM_TITLE_INDIVIDUAL);
}

// Picks the source and the bounds in the units of the order: record numbers m_nFirstRin to
// m_nLastRin, or index rows 1 to the last row. In result-only mode that source is wrapped in a
// CResultMembers, which then serves the pager both as source and as ordinals.
void CIndividualListWnd::SetRangeForOrder()
{
    const PagerSource& base = m_nOrder == 1 ? (const PagerSource&)m_nameSource : (const PagerSource&)m_rinSource;
    const LONG low = m_nOrder == 1 ? 1 : m_nFirstRin;
    const LONG high = m_nOrder == 1 ? K5_GetRIN(0x7FFFFFFF, kRinAlphaPosition, kNavThisOrPrevious) : m_nLastRin;
    // The pager may still point at the old members here. It must not be used until SetRange and
    // SetOrdinals below have replaced both pointers.
    m_pMembers.reset();
    if (m_bResultsOnly && m_pSelection && m_pSelection->GetCount(CSearchFilter::kResultSet) > 0) {
        m_pMembers = std::make_unique<CResultMembers>(base, *m_pSelection, m_nOrder == 0, low, high);
        // The result set can hold people and still have none between low and high; an object
        // without a first position is dropped, which leads to the whole list below.
        if (m_pMembers->First() == 0) m_pMembers.reset();
    }
    if (m_bResultsOnly && !m_pMembers) {   // no member: the whole list, silently (6)
        m_bResultsOnly = 0;
        // OnInitDialog reads this setting, so it is switched off together with the flag and the
        // check box; otherwise the three would disagree at the next opening.
        Profile().WriteInt(L"Search", L"FilterResults", 0);
        ::CheckDlgButton(m_hWnd, IDC_INDLIST_RESULTS_ONLY, BST_UNCHECKED);
    }
    // Either branch leaves the page empty, because SetRange clears it. The caller has to build it
    // again, as OnInitDialog and SetOrder do with ShowAround.
    if (m_pMembers) {
        m_pager.SetRange(m_pMembers.get(), m_pMembers->First(), m_pMembers->Last());
        m_pager.SetOrdinals(m_pMembers.get());
    } else {
        m_pager.SetRange(&base, low, high);
        m_pager.SetOrdinals(nullptr);
    }
}

void CIndividualListWnd::SetTitle()
{
    CString title;
    if (!m_bMarkingMode) title = Str(IDS_INDLIST_CAPTION) + L" " + m_strTitle;
    else title = Str(m_bOrdinanceMode ? IDS_MARKING_TITLE_ORV : IDS_MARKING_TITLE);
    // The name is added in plain and marking mode alike, but only while a result set exists; a
    // named selection without one leaves the title short.
    if (m_pSelection && m_pSelection->HasSet(CSearchFilter::kResultSet) && !m_pSelection->m_name.IsEmpty())
        title += L" - " + m_pSelection->m_name;
    SetWindowText(title);
}

BOOL CIndividualListWnd::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // The defaults of -1 fail the first test and a reversed range such as 50 to 20 fails the
    // second; both fall back to the first and last individual in the file.
    if (m_nFirstRin < 1 || m_nLastRin < m_nFirstRin) {
        m_nFirstRin = K5_GetRIN(1, kRinIndividual, kNavThisOrNext);
        m_nLastRin = K5_GetRIN(0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious);
    }
    // With an empty file, or nobody at or after the first number, there is nothing to pick. The
    // dialog ends as cancelled, and RunIndividualList reports 0 as the chosen record.
    if (m_nFirstRin < 1 || K5_GetRIN(m_nFirstRin, kRinIndividual, kNavThisOrNext) < 1) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetTitle();
    // Help: the ordinance marking's, the marking's (or with the panel
    // shown), else the plain picker's.
    m_nIDHelp = m_bOrdinanceMode ? IDHD_INDIVIDUAL_ORDINANCE
                : m_bMarkingMode || m_bShowPanel ? IDHD_INDIVIDUAL_MARKING : IDHD_INDIVIDUAL_LIST;
    SetImeModeForField(::GetDlgItem(m_hWnd, IDC_INDLIST_RELTYPE), 3);
    SetImeModeForField(::GetDlgItem(m_hWnd, IDC_INDLIST_OPERATOR), 3);
    // The field is subclassed before it gets the list's handle, and from then on its paging keys
    // go to the list.
    m_lookup.SubclassDlgItem(IDC_INDLIST_LOOKUP, this);
    m_lookup.m_hList = m_list.m_hWnd;
    const int stops[3] = {29, 34, 139};
    const int aligns[4] = {kColumnLeft, kColumnRight, kColumnLeft, kColumnLeft};   // the RIN ends at its stop
    SetUpList(3, stops, aligns);
    // The list is three pixels longer than its template, so that the 16
    // lines of the item height fill it to its lower border.
    RECT listRect;
    m_list.GetWindowRect(&listRect);
    ::SetWindowPos(m_list.m_hWnd, nullptr, 0, 0, listRect.right - listRect.left, listRect.bottom - listRect.top + 3,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The picture beside the order buttons, its black, greys and white
    // mapped to the system's button colours so that it sits on the face.
    m_picture.Reset(::CreateMappedBitmap(AfxGetResourceHandle(), IDB_INDLIST_PICTURE, 0, nullptr, 0));
    // The static control only borrows the bitmap, so m_picture keeps the handle as a member for as
    // long as the window object lives.
    if (m_picture)
        ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)m_picture.Get());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INDLIST_EDIT), m_bAllowEdit && GetEditIndividualScreen());   // keeps (4)
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INDLIST_DELETE), m_bAllowEdit && K5_GetReadOnlyState() % 2 == 0);

    // The selection panel: types, operators, buttons, counts, shown or not.
    for (const CString& name : RelativeTypeNames())
        ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_RELTYPE, CB_ADDSTRING, 0, (LPARAM)(const wchar_t*)name);
    ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_RELTYPE, CB_SETCURSEL, (WPARAM)Profile().GetInt(L"Search", L"FilterRelType", 0), 0);
    CString ops = Str(IDS_SEL_OPERATORS);
    // Splits the operator names at the bars. For "a|b" start 0 finds the bar at 1 and adds "a",
    // start 2 finds none and adds "b" up to the length 3, and start 4 ends the loop. The order of
    // the pieces matters, as m_nMode is used as the index of the selected entry.
    for (int start = 0; start <= ops.GetLength();) {
        int bar = ops.Find(L'|', start);
        if (bar < 0) bar = ops.GetLength();
        ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_OPERATOR, CB_ADDSTRING, 0, (LPARAM)(const wchar_t*)ops.Mid(start, bar - start));
        start = bar + 1;
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_OPERATOR, CB_SETCURSEL, (WPARAM)(m_pSelection ? m_pSelection->m_nMode : 0), 0);
    m_bResultsOnly = Profile().GetInt(L"Search", L"FilterResults", 0) != 0;
    // The setting outlives the window, but the result belongs to the current selection. A stored
    // "on" is therefore dropped when there is no result to list.
    if (!m_pSelection || m_pSelection->GetCount(CSearchFilter::kResultSet) <= 0) {
        m_bResultsOnly = 0;
        Profile().WriteInt(L"Search", L"FilterResults", 0);
    }
    ::CheckDlgButton(m_hWnd, IDC_INDLIST_RESULTS_ONLY, m_bResultsOnly ? BST_CHECKED : BST_UNCHECKED);
    UpdatePanelButtons();
    UpdateCounts();
    RECT frame;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_INDLIST_PANEL), &frame);
    // Measured from the panel's frame before ShowPanel(false) below gets to work with it.
    m_nPanelHeight = frame.bottom - frame.top;
    if (!m_bShowPanel) ShowPanel(false);
    else SetDlgItemText(IDC_INDLIST_MORE, Str(IDS_PANEL_LESS));
    // Comes after the panel step because in ordinance mode this caption has to replace the one
    // just set.
    if (m_bOrdinanceMode) SetDlgItemText(IDC_INDLIST_MORE, Str(IDS_PANEL_ORV_BUTTON));
    else if (m_bMarkingMode) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_INDLIST_MORE), SW_HIDE);

    // The ordinance rows only with ordinances shown; in ordinance mode the
    // states that need attention are drawn in bold.
    if (!GetShowOrdinances())
        for (UINT id = IDC_INDLIST_ORD_CAPTION; id <= IDC_INDLIST_ORD_HEADING; ++id) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    if (m_bOrdinanceMode) {
        // The bold font is the dialog's own font with another weight. It is made before the first
        // page is shown, since showing a person's details already uses it; if it cannot be made,
        // ShowOrdinances keeps to the normal font.
        LOGFONTW lf = {};
        if (HFONT font = (HFONT)SendMessage(WM_GETFONT); font && ::GetObjectW(font, sizeof(lf), &lf)) {
            lf.lfWeight = FW_BOLD;
            m_boldFont.CreateFontIndirect(&lf);
        }
    }

    // The order of the user's last choice; an empty index keeps record numbers.
    m_nOrder = GetOptions().m_nSortDef == 1 ? 1 : 0;
    if (m_nOrder == 1 && K5_GetRIN(1, kRinAlphaPosition, kNavThisOrNext) < 1) m_nOrder = 0;
    ::CheckRadioButton(m_hWnd, IDC_INDLIST_BY_RIN, IDC_INDLIST_BY_NAME, m_nOrder ? IDC_INDLIST_BY_NAME : IDC_INDLIST_BY_RIN);
    SetLookupImeMode();
    // Needs the final m_nOrder and m_bResultsOnly, and has to come before the start position is
    // sought, because m_pMembers is built here.
    SetRangeForOrder();

    // The initial person, else the name text, else the first entry.
    LONG pos = 0;
    bool foundByName = false;   // the entry stands at the name text, not at the person
    if (m_nOrder == 0) {
        pos = m_nInitialRin > 0 ? m_nInitialRin : m_nFirstRin;
    } else {
        // RowOf gives 0 for no person and for one without an index entry of his own. The name text
        // is tried next, and row 1 is the last resort.
        pos = NameIndexSource::RowOf(m_nInitialRin);
        if (pos < 1 && !m_strNameText.IsEmpty()) {
            pos = RowAtNameText(m_strNameText);
            foundByName = pos >= 1;
        }
        if (pos < 1) pos = 1;
    }
    if (m_pMembers) {   // the nearest member at or after, else before
        // With members at 10 and 40, position 25 moves on to 40. Position 50 has none after it, so
        // the second step goes back to 40.
        const LONG at = m_pMembers->Step(pos, kNavThisOrNext);
        pos = at ? at : m_pMembers->Step(pos, kNavThisOrPrevious);
    }
    ShowAround(pos);
    // The entry the name text found is taken as the person only when the
    // caller asks for it (or gave none); otherwise the person given, who is
    // not on the page, stands for the last line.
    if (foundByName && m_nInitialRin > 0 && !m_bTakeFoundPerson && !m_pager.Page().empty())
        SelectLine((int)m_pager.Page().size() - 1);
    return TRUE;
}

// Builds the four tab-separated columns that the tab stops of OnInitDialog lay out: result mark,
// record number, name and event. The mark shows membership of the result set, not of the marked
// set.
CString CIndividualListWnd::LineText(const CListPager::Entry& e)
{
    CIndividual ind;
    CString name, event;
    // A record that cannot be loaded leaves the name blank but still gives a line, so that the
    // list's lines keep matching the page's entries.
    if (K5_LoadIndividual(e.record, &ind, 3) == 1) name = ind.FormatNameSurnameFirst(120, 0, nullptr);
    GetDisplayEventDate(e.record, event, nullptr, 0);
    CString line;
    const bool member = m_pSelection && m_pSelection->IsSelected(CSearchFilter::kResultSet, e.record) == 1;
    line.Format(L"%c\t%ld\t%s\t%s", member ? L'\x00BB' : L' ', e.record, (const wchar_t*)name, (const wchar_t*)event);
    return line;
}

void CIndividualListWnd::OnCurrentChanged()
{
    ShowDetails();
    SetLookupText();
    if (m_bOrdinanceMode) {   // the relative picker needs a marriage to show
        std::vector<int32_t> marriages;
        // A failed read counts as no marriage, which disables the button.
        if (K5_GetRelationList(marriages, kRelSpouses, 1, CurrentRecord(), 0) < 0) marriages.clear();
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INDLIST_MORE), !marriages.empty());
    }
}

// Writes the current person into the lookup field in the form that Lookup reads back: the number,
// or "surname, given". Without a current line the old text stays; a record that cannot be loaded
// empties the field in name order. The length limit, 7 characters for numbers and 40 for names,
// applies to typing and not to text set by the program.
void CIndividualListWnd::SetLookupText()
{
    if (m_nLine < 0) return;
    const LONG rin = m_pager.Page()[(size_t)m_nLine].record;
    CString text;
    if (m_nOrder == 0) {
        text.Format(L"%ld", rin);
    } else {
        CIndividual ind;
        if (K5_LoadIndividual(rin, &ind, 3) == 1) {
            CString surname, given;
            CIndividual::SplitSurnameAndGiven(&ind, surname, given);
            text = surname + L", " + given;
        }
    }
    // Setting the text raises EN_CHANGE before SetDlgItemText returns. The flag lets
    // OnLookupChange tell this from typing; without it the program's own text would start a
    // lookup.
    m_bSettingText = true;
    SetDlgItemText(IDC_INDLIST_LOOKUP, text);
    m_bSettingText = false;
    ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_LOOKUP, EM_LIMITTEXT, m_nOrder ? 40 : 7, 0);
}

// Loads the current person afresh and writes each field of the panel, with empty text where there
// is no person, parent or marriage, so that nothing of the person shown before is left standing.
void CIndividualListWnd::ShowDetails()
{
    const LONG rin = m_nLine >= 0 ? m_pager.Page()[(size_t)m_nLine].record : 0;
    CIndividual ind;
    const bool loaded = rin > 0 && K5_LoadIndividual(rin, &ind, 10) == 1;
    SetDlgItemText(IDC_INDLIST_NAME, loaded ? ind.FormatDisplayName(GetOptions().m_nAppendVal, 199, 0, nullptr) : CString());
    const char sex = loaded ? ind.GetSexLetter() : ' ';
    SetDlgItemText(IDC_INDLIST_SEX, sex == 'M' ? Str(IDS_INDLIST_MALE) : sex == 'F' ? Str(IDS_INDLIST_FEMALE) : CString(L" "));
    SetDlgItemText(IDC_INDLIST_CVN, loaded ? ind.GetCvn() : CString());
    SetDlgItemText(IDC_INDLIST_ID_NUMBER, loaded ? ind.GetIdNumber() : CString());
    const CKyvEvent* events[4] = {&ind.GetBirth(), &ind.GetChristening(), &ind.GetDeath(), &ind.GetBurial()};
    // Relies on the date and place controls having consecutive identifiers in the order of the
    // events array: i = 2 is the death in both.
    for (int i = 0; i < 4; ++i) {
        SetDlgItemText(IDC_INDLIST_BIRTH_DATE + i, loaded ? events[i]->FormatDate() : CString());
        SetDlgItemText(IDC_INDLIST_BIRTH_PLACE + i, loaded ? events[i]->GetPlace().GetText() : CString());
    }
    CString father, mother, fatherBirth, motherBirth;
    CMarriage parents;
    // The parents come through their marriage record. It is kept beyond the names because
    // ShowOrdinances needs it for the sealing states.
    const bool hasParents =
        loaded && ind.m_nParentsMarriage > 0 && K5_GetRecord(ind.m_nParentsMarriage, kKindMarriage, &parents, 0, kNavExact) == 1;
    if (hasParents) {
        CIndividual p;
        if (parents.m_nHusband > 0 && K5_LoadIndividual(parents.m_nHusband, &p, 10) == 1) {
            father = p.FormatNameAndNumber(1, GetOptions().m_nCapSurname);
            fatherBirth = p.GetBirth().FormatDate();
        }
        if (parents.m_nWife > 0 && K5_LoadIndividual(parents.m_nWife, &p, 10) == 1) {
            mother = p.FormatNameAndNumber(1, GetOptions().m_nCapSurname);
            motherBirth = p.GetBirth().FormatDate();
        }
    }
    SetDlgItemText(IDC_INDLIST_FATHER, father);
    SetDlgItemText(IDC_INDLIST_MOTHER, mother);
    SetDlgItemText(IDC_INDLIST_FATHER_BIRTH, fatherBirth);
    SetDlgItemText(IDC_INDLIST_MOTHER_BIRTH, motherBirth);
    ShowOrdinances(loaded ? &ind : nullptr, hasParents ? &parents : nullptr);
    std::vector<int32_t> marriages;
    if (loaded) K5_GetRelationList(marriages, kRelSpouses, 1, rin, 0);
    const UINT dateIds[2] = {IDC_INDLIST_MARRIAGE1, IDC_INDLIST_MARRIAGE2};
    const UINT spouseIds[2] = {IDC_INDLIST_SPOUSE1, IDC_INDLIST_SPOUSE2};
    for (size_t k = 0; k < 2; ++k) {
        CString date, spouse;
        // The relation list comes in groups of three numbers per marriage, the marriage record
        // first. The second marriage starts at index 3 and is shown only if index 5 exists; a list
        // of three numbers leaves the second row empty.
        const size_t i = k * 3;
        if (i + 2 < marriages.size()) {
            CMarriage m;
            if (K5_GetRecord(marriages[i], kKindMarriage, &m, 0, kNavExact) == 1) date = m.GetMarriageEvent().FormatDate();
            // For a group 7, 12, 30 a woman's partner is 12, the second number; otherwise the
            // third, 30, is taken.
            const LONG partner = sex == 'F' ? marriages[i + 1] : marriages[i + 2];
            CIndividual p;
            if (partner > 0 && K5_LoadIndividual(partner, &p, 3) == 1)
                spouse = p.FormatNameAndNumber(1, GetOptions().m_nCapSurname);
        }
        SetDlgItemText(dateIds[k], date);
        SetDlgItemText(spouseIds[k], spouse);
    }
}

void CIndividualListWnd::ShowOrdinances(const CIndividual* ind, const CMarriage* parents)
{
    const bool shown = ind && GetShowOrdinances();
    for (int k = 0; k < 3; ++k) {
        CString first, second;
        bool bold = false;
        if (shown) {
            // The casts give the three different event types one common base, so that a single
            // reference can stand for the row's ordinance.
            const CKyvEvent& o = k == 0 ? (const CKyvEvent&)ind->GetBaptism()
                                 : k == 1 ? (const CKyvEvent&)ind->GetEndowment()
                                          : (const CKyvEvent&)ind->GetSealingToParents();
            int reason = 0;
            // Outside ordinance mode the state is not worked out; the value given here only fills
            // the variable, as the next test goes by the mode first.
            const int state = m_bOrdinanceMode ? GetOrdinanceStatus(*ind, parents, k, reason) : kOrdinanceDoneOrNotNeeded;
            if (!m_bOrdinanceMode || (state == kOrdinanceDoneOrNotNeeded && reason == 3)) {
                // The date and the temple code (the baptism's place when it
                // was not in a temple).
                const CTemple* temple = o.GetTemple();
                first = o.FormatDate();
                if (temple && !temple->GetCode().IsEmpty()) second = temple->GetCode();
                else if (k == 0 && !o.GetHasTemple()) second = FormatPlaceFitted(&o, 81, L",", nullptr, 0);
            } else {
                first = Str(state == kOrdinanceMaySubmit     ? IDS_ORD_STATE_READY
                            : state == kOrdinanceDoneOrNotNeeded ? IDS_ORD_STATE_DONE
                                                                 : IDS_ORD_STATE_CANNOT);
                second = OrdinanceReasonText(state, reason);
                bold = state != kOrdinanceDoneOrNotNeeded;
            }
        }
        const UINT ids[2] = {IDC_INDLIST_ORD_STATE + (UINT)k, IDC_INDLIST_ORD_DETAIL + (UINT)k};
        // The font is set on each call, the normal one too, because the person shown before may
        // have left the row bold.
        const HFONT font = bold && m_boldFont.m_hObject ? (HFONT)m_boldFont : (HFONT)SendMessage(WM_GETFONT);
        for (UINT id : ids) ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, (WPARAM)font, FALSE);
        SetDlgItemText(ids[0], first);
        SetDlgItemText(ids[1], second);
    }
}

// Runs at each change of the typed text, so it finds a position, brings it onto the page if needed
// and selects it, without touching the text.
void CIndividualListWnd::Lookup(const wchar_t* text)
{
    LONG pos = 0;
    if (m_nOrder == 0) {
        // An empty field counts as 1, and text that is no number gives 0. Both are then brought
        // into the range: with 10 to 500, "3" becomes 10 and "900" becomes 500.
        pos = *text ? _wtol(text) : 1;
        pos = std::max(m_pager.Low(), std::min(pos, m_pager.High()));
        // A number between two live records finds the next one (invariant 2).
        if (K5_GetRIN(pos, kRinIndividual, kNavExact) < 1) {
            // If 120 is typed and the live records around it are 119 and 123, 123 is taken. When
            // the next one lies above the range, the one before is used instead.
            const LONG next = K5_GetRIN(pos, kRinIndividual, kNavThisOrNext);
            pos = next >= 1 && next <= m_pager.High() ? next : K5_GetRIN(pos, kRinIndividual, kNavThisOrPrevious);
        }
    } else {
        pos = RowAtNameText(text);
        if (pos < 1) return;   // an empty index: nothing to select, the window stays
    }
    // An entry already on the page only moves the selection. Otherwise the page is filled anew
    // with the entry on top, or lower down when the range ends too soon after it.
    int line = m_pager.LineOf(pos);
    if (line < 0) {
        m_pager.FillFrom(pos);
        ShowPage();
        line = m_pager.LineOf(pos);
    }
    if (line >= 0) {
        // The typed text stays as it is.
        m_nLine = line;
        // Line and position are set by hand and ShowDetails is called directly, because
        // OnCurrentChanged would also rewrite the lookup field under the user's typing. SetCurSel
        // sends no LBN_SELCHANGE that could do it.
        m_nPos = pos;
        m_list.SetCurSel(line);
        ShowDetails();
    }
}

void CIndividualListWnd::OnLookupChange()
{
    if (m_bSettingText) return;
    CString text;
    GetDlgItemText(IDC_INDLIST_LOOKUP, text);
    Lookup(text);
}

void CIndividualListWnd::SetOrder(int order)
{
    if (order == m_nOrder) return;
    // The click has already moved the radio button, so a refused change has to set it back.
    if (order == 1 && K5_GetRIN(1, kRinAlphaPosition, kNavThisOrNext) < 1) {   // an empty index keeps record numbers
        ::CheckRadioButton(m_hWnd, IDC_INDLIST_BY_RIN, IDC_INDLIST_BY_NAME, IDC_INDLIST_BY_RIN);
        return;
    }
    // The person must be read before SetRangeForOrder, which empties the page that m_nLine points
    // into.
    const LONG rin = m_nLine >= 0 ? m_pager.Page()[(size_t)m_nLine].record : m_nFirstRin;
    m_nOrder = order;
    SetRangeForOrder();
    LONG pos = rin;
    if (order == 1) {
        // The record number has to be turned into an index row here; used as it is, it would point
        // at some other person in name order.
        pos = NameIndexSource::RowOf(rin);
        if (pos < 1) pos = 1;   // a person outside the index: the nearest is the first row
    }
    ShowAround(pos);
    ::CheckRadioButton(m_hWnd, IDC_INDLIST_BY_RIN, IDC_INDLIST_BY_NAME, order ? IDC_INDLIST_BY_NAME : IDC_INDLIST_BY_RIN);
    // Stored only once the change has gone through; OnInitDialog opens with this order next time.
    GetOptions().m_nSortDef = order;
    SetLookupImeMode();
    // The user types on at once: the field has the focus, a name all selected.
    m_lookup.SetFocus();
    if (order == 1) m_lookup.SetSel(0, -1);
}

// Goes by m_nOrder, so it has to be called after the order is set.
void CIndividualListWnd::SetLookupImeMode() { SetImeModeForField(::GetDlgItem(m_hWnd, IDC_INDLIST_LOOKUP), m_nOrder == 1 ? 1 : 3); }

void CIndividualListWnd::OnEdit()
{
    const EditIndividualFn edit = GetEditIndividualScreen();
    const LONG rin = CurrentRecord();
    // The password comes last, so the user is not asked for it when there is no edit screen, no
    // permission or no person.
    if (!edit || !m_bAllowEdit || rin <= 0 || !CheckEditPassword()) return;
    // A false return ends here: the page is not rewritten and m_bChanged stays as it was.
    if (!edit(this, rin, kEditTitleId)) return;
    m_bChanged = TRUE;
    // Remembered across ShowPage, so that the same line can be selected again and the details are
    // read from the edited record.
    const int line = m_nLine;
    ShowPage();   // the line is written again from the record
    SelectLine(line);
}

void CIndividualListWnd::OnListDblClk()
{
    if (!m_bMarkingMode) {
        OnOK();
        return;
    }
    // In marking mode a double click toggles the mark of this person alone.
    const LRESULT type = ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_RELTYPE, CB_GETCURSEL, 0, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_RELTYPE, CB_SETCURSEL, 0, 0);
    const LONG rin = CurrentRecord();
    // The relative type stands at the first entry just for this call and is put back after it.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so OnRelTypeChange runs for neither change.
    MarkOrUnmark(m_pSelection && m_pSelection->IsSelected(CSearchFilter::kMarkedSet, rin) == 1 ? 0 : 1);
    ::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_RELTYPE, CB_SETCURSEL, (WPARAM)type, 0);
}

void CIndividualListWnd::OnOK()
{
    // Marking without a result asks first; any answer but Yes returns with the window open and the
    // selection still in place.
    if (m_bMarkingMode && (!m_pSelection || m_pSelection->GetCount(CSearchFilter::kResultSet) <= 0) &&
        ShowMessageBoxIds(m_hWnd, IDS_MARKING_EMPTY_RESULT, 0, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The move leaves m_pSelection null, so it has to follow the question above, and nothing after
    // it in this window can count on the sets.
    SetDocumentSelection(std::move(m_pSelection));   // keeps (5)
    CPagedListDlg::OnOK();
}

void CIndividualListWnd::OnCancel()
{
    // The working copy of the selection is not handed over here; it goes with the window.
    m_nChosen = 0;
    CKyvDialog::OnCancel();
}

// The call's list options: [0] edit permission, [1] the changed flag it
// reads back.
INT_PTR RunIndividualList(CIndividualListDlg& call)
{
    CIndividualListWnd wnd(call.m_pParent);
    wnd.m_nFirstRin = call.m_nFirstRIN;
    wnd.m_nLastRin = call.m_nLastRIN;
    wnd.m_nInitialRin = call.m_nStartRIN;
    wnd.m_strNameText = call.m_strText2;
    if (!call.m_strTitle.IsEmpty()) wnd.m_strTitle = call.m_strTitle;
    wnd.m_bAllowEdit = call.m_nOptions[0] != 0;
    wnd.m_bChanged = call.m_nOptions[1] != 0;
    // The third list option, beside the two named above: whether the entry found by the name text
    // may stand for the person given.
    wnd.m_bTakeFoundPerson = call.m_nOptions[2] != 0;
    wnd.m_bMarkingMode = call.m_bMarkingMode != 0;
    wnd.m_bOrdinanceMode = call.m_bOrdinanceMode != 0;
    const CSearchFilter* doc = GetDocumentSelection();
    // A real copy, so that marks made in the window do not reach the document before OK. Without a
    // document selection the pointer stays null, which is why the methods test it.
    if (doc) wnd.m_pSelection = std::make_unique<CSearchFilter>(*doc);
    // A negative m_nShowPanel leaves the choice to the selection: the panel opens when people are
    // marked or criteria are set.
    wnd.m_bShowPanel = call.m_nShowPanel >= 0
                           ? call.m_nShowPanel != 0
                           : doc && (doc->GetCount(CSearchFilter::kMarkedSet) > 0 || doc->GetCriteria());
    const INT_PTR result = wnd.DoModal();
    // Handed back whatever the result, because a record may have been edited before the user
    // cancelled.
    call.m_nOptions[1] = wnd.m_bChanged;
    call.m_nChosenRIN = result == IDOK ? wnd.m_nChosen : 0;
    return result;
}
