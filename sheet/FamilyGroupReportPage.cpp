// sheet/FamilyGroupReportPage.cpp
// The family group record tab: its options, and which family the record
// starts with (a marriage, a person's own marriage, his parents' family,
// or a person alone with his role), or a typed list of families.
#include "sheet/ReportPages.h"

#include "afx/View.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "edit/SelectSpouseDlg.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/ReportsPropSheet.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/RecordNumberDlg.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>

namespace {
const wchar_t kSection[] = L"FgrRpt";

// The check boxes kept one value each, with their keys, in m_flags order.
const struct { int id; const wchar_t* key; } kFgrChecks[17] = {
    {IDC_FGR_TITLE_ONLY, L"TitleOnly"}, {IDC_FGR_ACT_TEXT, L"ActText"},     {IDC_FGR_COMMENTS, L"Comments"},
    {IDC_FGR_MARKED_ONLY, L"MarkedOnly"}, {IDC_FGR_CONFIDENT, L"Confident"}, {IDC_FGR_NOTE_PAR, L"NotePar"},
    {IDC_FGR_START1ST, L"Start1st"},    {IDC_FGR_LIST_OPT, L"ListOpt"},     {IDC_FGR_SUBMITTER, L"IncludeSubmit"},
    {IDC_FGR_PHOTOS, L"PhotoOpt"},      {IDC_FGR_OTHER_EVENTS, L"OtherEvents"}, {IDC_FGR_REL_IND, L"RelInd"},
    {IDC_FGR_RESERVE_STD, L"ReserveStd"}, {IDC_FGR_OTHER_MARR, L"OtherMarr"}, {IDC_FGR_SUPPRESS_RIN, L"SuppressRIN"},
    {IDC_FGR_PAR_IND, L"ParInd"},       {IDC_FGR_MARK_DIRECT, L"MarkDirect"},
};
// Written after Type, PhotoOpt, the layout, ListOpt, TotGens and CascType
// in this order (the other flags follow SourceNotes).
const wchar_t* const kSaveOrder[] = {L"OtherMarr", L"Layout", L"NotePar", L"Start1st", L"IncludeSubmit",
                                     L"MarkDirect", L"OtherEvents", L"ReserveStd", L"SuppressRIN", L"RelInd",
                                     L"ParInd", L"TitleOnly", L"ActText", L"Comments", L"MarkedOnly", L"Confident"};

// Gives the position in kFgrChecks, which is also the position in m_flags. Several callers index
// m_flags with the result directly, so they must pass an id from the table; only Flag handles -1.
int FlagIndex(int id)
{
    for (int i = 0; i < 17; ++i)
        if (kFgrChecks[i].id == id)
            return i;
    return -1;
}

// Slots of m_start, copied as six values to and from the saved dialog state, so the order must
// stay. In the family slots -1 means not determined and 0 means none. kAsChild is 1 when the
// person is shown in the parents' family. kRole is 0 with a family; for a person alone it is 1 for
// male, 2 for female and 3 for neither.
enum { kStartIndividual, kFamily, kChosenMarriage, kParentsFamily, kAsChild, kRole };

// A person's marriages as the family group tab counts them.
int MarriageCount(int32_t rin) { return K5_GetRelationCount(rin, kRelSpouses, 1); }

// The family in which the person is a child (his first parent link), 0 none.
int32_t ParentsFamily(int32_t rin)
{
    int32_t family[3] = {};
    return K5_GetRelation(rin, kRelParents, 0, family) && family[0] > 0 ? family[0] : 0;
}

int32_t FirstMarriage(int32_t rin)
{
    int32_t m = 0;
    return K5_GetRelation(rin, kRelMarriages, 1, &m) && m > 0 ? m : 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CFamilyGroupReportPage, CReportTabPage)
    ON_BN_CLICKED(IDC_FGR_TYPE0, OnType)
    ON_BN_CLICKED(IDC_FGR_TYPE1, OnType)
    ON_BN_CLICKED(IDC_FGR_TYPE2, OnType)
    ON_BN_CLICKED(IDC_FGR_SOURCES, OnChecks)
    ON_BN_CLICKED(IDC_FGR_TITLE_ONLY, OnChecks)
    ON_BN_CLICKED(IDC_FGR_NOTES, OnChecks)
    ON_BN_CLICKED(IDC_FGR_AS_CHILD, OnAsChild)
    ON_BN_CLICKED(IDC_FGR_OWN_MARRIAGE, OnOwnMarriage)
    ON_BN_CLICKED(IDC_FGR_CHOOSE, OnChoose)
    ON_BN_CLICKED(IDC_FGR_LIST_OPT, OnListOpt)
    ON_BN_CLICKED(IDC_FGR_PHOTOS, OnPhotos)
END_MESSAGE_MAP()

CFamilyGroupReportPage::CFamilyGroupReportPage() : CReportTabPage(IDD_RPT_FAMILY_GROUP, 2, IDI_RPT_FAMILY_GROUP)
{
    m_nType = ReadReportInt(kSection, L"Type");
    m_nLayout = ReadReportInt(kSection, L"Layout");
    m_nTotalGens = ReadReportInt(kSection, L"TotGens");
    m_nCascType = ReadReportInt(kSection, L"CascType");
    m_nSourceNotes = ReadReportInt(kSection, L"SourceNotes");
    for (int i = 0; i < 17; ++i)
        m_flags[i] = ReadReportInt(kSection, kFgrChecks[i].key);
    // Has to follow the loop, because it is passed the flag the loop has just read.
    LeaveOutRecordNumbers(m_flags[FlagIndex(IDC_FGR_SUPPRESS_RIN)]);
    LoadLayout(kSection);
}

// Returns the stored value, not the state of the box on screen. The two can differ until
// UpdateData(TRUE) runs or a handler such as OnPhotos or OnListOpt stores the box.
int CFamilyGroupReportPage::Flag(int id) const
{
    const int i = FlagIndex(id);
    return i >= 0 ? m_flags[i] : 0;
}

bool CFamilyGroupReportPage::PicturesWanted() const { return Flag(IDC_FGR_PHOTOS) != 0; }

BOOL CFamilyGroupReportPage::OnInitDialog()
{
    ::SendDlgItemMessageW(m_hWnd, IDC_FGR_GENS, EM_LIMITTEXT, 3, 0);
    CReportTabPage::OnInitDialog();
    ::CheckDlgButton(m_hWnd, IDC_FGR_SOURCES, (m_nSourceNotes & 1) ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_FGR_NOTES, m_nSourceNotes > 1 ? BST_CHECKED : BST_UNCHECKED);
    // In list mode the start family is not loaded, and m_bLoaded stays false. OnListOpt loads it
    // when the list is switched off, and SaveSettings leaves the saved start alone until then.
    if (Flag(IDC_FGR_LIST_OPT)) {
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_FAMILY_NUMBER, LoadStringText(IDS_RPT_NO_LIST).c_str());
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_NAME1, L"");
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_NAME2, L"");
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_CHOOSE, LoadStringText(IDS_RPT_EDIT_LIST).c_str());
    } else if (!m_bLoaded) {
        if (!LoadStartFamily()) {
            // Nobody to start a family group record with: said, then the sheet closes.
            ShowMessageBox(m_hWnd, LoadStringText(IDS_RPT_NO_FAMILY_PERSON).c_str(),
                           LoadStringText(IDS_RPT_NO_PERSON_CAPTION).c_str(), MB_ICONEXCLAMATION);
            // The cancel is posted, not sent, so this function can finish setting up the page
            // before the sheet handles it.
            if (m_pSheet)
                m_pSheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
        }
    }
    SetRadio(IDC_FGR_OWN_MARRIAGE, 2, m_start[kAsChild] ? 1 : 0);
    ApplyType();
    ShowStart();
    return TRUE;
}

void CFamilyGroupReportPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    DDX_RadioIn(pDX, IDC_FGR_TYPE0, 3, m_nType);
    DDX_RadioIn(pDX, IDC_FGR_LAYOUT0, 3, m_nLayout);
    DDX_RadioIn(pDX, IDC_FGR_CASC0, 2, m_nCascType);
    if (pDX->m_bSaveAndValidate) {
        // Two boxes share one number: sources add 1 and notes add 2. Notes alone give 2, both give
        // 3, and OnInitDialog splits the number again with & 1 and > 1.
        m_nSourceNotes = (IsChecked(IDC_FGR_SOURCES) ? 1 : 0) + (IsChecked(IDC_FGR_NOTES) ? 2 : 0);
        // In list mode the radio buttons do not change the start. The test sees the current mode
        // although the flags are read further down, because OnListOpt stores its flag at the
        // click.
        if (!Flag(IDC_FGR_LIST_OPT))
            m_start[kAsChild] = GetRadio(IDC_FGR_OWN_MARRIAGE, 2) == 1 ? 1 : 0;
    }
    for (int i = 0; i < 17; ++i)
        DDX_Check(pDX, kFgrChecks[i].id, m_flags[i]);
    // The range 1 to 999 is checked only while the field can be edited. Otherwise a bad number in
    // a disabled field would block UpdateData with no way to correct it; a disabled field is only
    // filled, not read.
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_FGR_GENS))) {
        DDX_Text(pDX, IDC_FGR_GENS, m_nTotalGens);
        DDV_MinMaxInt(pDX, m_nTotalGens, 1, 999);
    } else if (!pDX->m_bSaveAndValidate) {
        ::SetDlgItemInt(m_hWnd, IDC_FGR_GENS, m_nTotalGens, FALSE);
    }
}

// Only the enabled state changes; the check marks stay. With sources checked and titles only
// checked, the text and comment boxes are off; with sources unchecked, all three source boxes are
// off. The marked-only box depends on notes alone.
void CFamilyGroupReportPage::ApplySourceRules()
{
    const bool sources = IsChecked(IDC_FGR_SOURCES), titles = IsChecked(IDC_FGR_TITLE_ONLY);
    EnableId(IDC_FGR_TITLE_ONLY, sources);
    EnableId(IDC_FGR_ACT_TEXT, sources && !titles);
    EnableId(IDC_FGR_COMMENTS, sources && !titles);
    EnableId(IDC_FGR_MARKED_ONLY, IsChecked(IDC_FGR_NOTES));
}

void CFamilyGroupReportPage::ApplyType()
{
    // A negative result, as when no button is set, counts as type 0.
    const int type = std::max(0, GetRadio(IDC_FGR_TYPE0, 3));
    const BOOL on = type != 2;
    // The controls are switched by ranges of ids, so a control added to or renumbered in the
    // template falls under these rules by its number. 671 to 674 are left out here because they
    // belong to type 1 alone.
    EnableIds(657, 670, on);
    EnableIds(675, 694, on);
    // The layout buttons are set back to the first one, since type 2 works without the options.
    if (type == 2)
        SetRadio(IDC_FGR_LAYOUT0, 3, 0);
    EnableIds(671, 674, type == 1);
    EnableId(IDC_FGR_MARK_DIRECT, type == 1);
    // Runs after the ranges, which enable controls without regard to the source and note boxes. It
    // is skipped for type 2, where it could switch some of them on again.
    if (on)
        ApplySourceRules();
    // Must come after the ranges as well, or they would undo it.
    if (!GetOptions().m_nAppendVal)
        EnableId(IDC_FGR_SUPPRESS_RIN, FALSE);
    // A list of families goes only with type 0, so the other two types are closed while the list
    // is on.
    const bool list = IsChecked(IDC_FGR_LIST_OPT);
    EnableId(IDC_FGR_TYPE1, !list);
    EnableId(IDC_FGR_TYPE2, !list);
}

void CFamilyGroupReportPage::OnType() { ApplyType(); }

void CFamilyGroupReportPage::OnChecks() { ApplySourceRules(); }

void CFamilyGroupReportPage::OnPhotos()
{
    // The flag is stored first because PicturesWanted reads m_flags, not the box.
    m_flags[FlagIndex(IDC_FGR_PHOTOS)] = IsChecked(IDC_FGR_PHOTOS) ? 1 : 0;
    if (m_pSheet)
        m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, PicturesWanted());
}

// Keeps (3) of ReportsPropSheet.h's neighbours: the start lives in the
// saved start selection as well.
bool CFamilyGroupReportPage::LoadStartFamily()
{
    // Set before any attempt, so the start is looked up once per page even if nothing is found.
    m_bLoaded = true;
    CReportDialogState* state = KeepReportDialogState();
    // The saved start comes first, then the view's selected marriage, then its selected
    // individual, and last the individual the sheet was opened with.
    if (state->fgrSet && state->fgrStart[kStartIndividual] > 0) {
        std::copy(state->fgrStart, state->fgrStart + 6, m_start);
        m_names[0] = state->fgrNames[0].c_str();
        m_names[1] = state->fgrNames[1].c_str();
        CIndividual person;
        // The saved person may no longer exist. The search takes that number or the next one, then
        // a previous one, and the number actually found replaces the saved one. If 40 is gone and
        // 42 follows, the start becomes 42.
        if (K5_GetRecord(m_start[kStartIndividual], kKindIndividual, &person, 0, kNavThisOrNext) ||
            K5_GetRecord(m_start[kStartIndividual], kKindIndividual, &person, 0, kNavPrevious)) {
            m_start[kStartIndividual] = person.GetRecordNumber();
            return true;
        }
        return false;
    }
    state->fgrSet = 1;
    int32_t marriage = 0, selected = 0;
    if (m_pSheet && m_pSheet->m_pView && m_pSheet->m_pView->m_hWnd) {
        marriage = (int32_t)m_pSheet->m_pView->SendMessage(kMsgSelectedMarriage, 0, 0);
        selected = (int32_t)m_pSheet->m_pView->SendMessage(kMsgSelectedIndividual, 0, 0);
    }
    CMarriage m;
    // The marriage is read first to make sure it exists; if it cannot be read, the search goes on
    // with the selected individual.
    if (marriage > 0 && K5_GetRecord(marriage, kKindMarriage, &m, 0, kNavExact)) {
        StartFromMarriage(marriage, selected);
        return m_start[kStartIndividual] > 0;
    }
    // The sheet's own number counts only when the sheet has a start object; otherwise 0 leads to
    // the failure below.
    int32_t rin = selected > 0 ? selected : (m_pSheet && m_pSheet->m_pStart ? m_pSheet->m_nStartRIN : 0);
    CIndividual person;
    if (rin <= 0 || !K5_GetRecord(rin, kKindIndividual, &person, 0, kNavThisOrNext)) {
        if (!m_pSheet || !m_pSheet->m_pStart)
            return false;
        rin = m_pSheet->m_nStartRIN;
    } else {
        rin = person.GetRecordNumber();
    }
    StartFromIndividual(rin);
    return true;
}

// Fills the start from a marriage. selected is the individual selected in the view, or 0 when
// there is none. If the marriage cannot be read, the earlier start stays.
void CFamilyGroupReportPage::StartFromMarriage(int32_t marriage, int32_t selected)
{
    CMarriage m;
    if (!K5_GetRecord(marriage, kKindMarriage, &m, 0, kNavExact))
        return;
    m_start[kFamily] = m_start[kChosenMarriage] = marriage;
    m_start[kAsChild] = 0;
    m_start[kRole] = 0;
    // The parents' family is not looked up here; -1 makes OnAsChild do it when it is first needed.
    m_start[kParentsFamily] = -1;
    const int32_t husband = m.m_nHusband, wife = m.m_nWife;
    // Only a spouse of the marriage starts it: a selected child does not.
    int32_t first = (selected > 0 && (selected == husband || selected == wife)) ? selected : husband ? husband : wife;
    // The second name is the other spouse. With husband 12 and wife 15, selecting 15 gives 15 then
    // 12; selecting child 30 gives 12 then 15. With no husband, the wife comes first and the
    // second is 0.
    int32_t second = first == husband ? wife : (husband ? husband : 0);
    if (first == wife && !husband)
        second = 0;
    m_start[kStartIndividual] = first;
    m_names[0] = m_pSheet ? m_pSheet->DisplayNameOf(first, IDC_FGR_NAME1, this) : CString();
    m_names[1] = m_pSheet ? m_pSheet->DisplayNameOf(second, IDC_FGR_NAME2, this) : CString();
}

// Tries the person's own marriage, then the parents' family, then the person alone. It can open
// the spouse dialog, so call it only where a question to the user is acceptable.
void CFamilyGroupReportPage::StartFromIndividual(int32_t rin)
{
    m_start[kStartIndividual] = rin;
    // The old family numbers are cleared first, so none from the previous person survives the
    // early return below.
    m_start[kFamily] = m_start[kChosenMarriage] = m_start[kParentsFamily] = -1;
    m_names[0] = m_pSheet ? m_pSheet->DisplayNameOf(rin, IDC_FGR_NAME1, this) : CString();
    m_names[1] = L"";
    CIndividual person;
    if (!K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact))
        return;
    const int count = MarriageCount(rin);
    if (count != 0) {
        int32_t marriage = 0;
        // One marriage needs no question. For several, or a negative count, the user chooses, and
        // new entries are turned off in the dialog.
        if (count > 1 || count < 0) {
            CSelectSpouseDlg dlg(this, &person, nullptr);
            dlg.m_bNoNewEntry = 1;
            dlg.m_bNoCreate = 1;
            if (dlg.DoModal() == IDOK)
                marriage = dlg.m_nResult;
        }
        // Reached with a single marriage, and also when the choice was cancelled: both take the
        // first marriage.
        if (marriage <= 0)
            marriage = FirstMarriage(rin);
        if (marriage > 0) {
            CMarriage m;
            // The spouse is whichever side of the marriage is not this person, or 0 if the record
            // cannot be read.
            const int32_t spouse = K5_GetRecord(marriage, kKindMarriage, &m, 0, kNavExact)
                                       ? (m.m_nHusband == rin ? m.m_nWife : m.m_nHusband)
                                       : 0;
            m_start[kFamily] = m_start[kChosenMarriage] = marriage;
            m_names[1] = m_pSheet ? m_pSheet->DisplayNameOf(spouse, IDC_FGR_NAME2, this) : CString();
            m_start[kAsChild] = 0;
            m_start[kRole] = 0;
            return;
        }
    }
    // Without a marriage the person is shown as a child. kChosenMarriage stays -1, so
    // OnOwnMarriage knows that none was chosen.
    if (const int32_t parents = ParentsFamily(rin)) {
        m_start[kFamily] = m_start[kParentsFamily] = parents;
        m_start[kAsChild] = 1;
        m_start[kRole] = 0;
        return;
    }
    // Neither a marriage nor parents: the record holds the person alone. A man gets role 1 and a
    // woman role 2, both as a spouse; any other sex gets role 3 as a child.
    m_start[kFamily] = 0;
    const char sex = person.GetSexLetter();
    m_start[kAsChild] = sex == 'M' || sex == 'F' ? 0 : 1;
    m_start[kRole] = sex == 'F' ? 2 : sex == 'M' ? 1 : 3;
}

void CFamilyGroupReportPage::ShowStart()
{
    // In list mode the same fields show the list texts, which must not be overwritten.
    if (!m_hWnd || IsChecked(IDC_FGR_LIST_OPT))
        return;
    ::SetDlgItemTextW(m_hWnd, IDC_FGR_NAME1, m_names[0]);
    ::SetDlgItemTextW(m_hWnd, IDC_FGR_NAME2, m_names[1]);
    ::SetDlgItemInt(m_hWnd, IDC_FGR_FAMILY_NUMBER, (UINT)std::max(0, m_start[kFamily]), FALSE);
    SetRadio(IDC_FGR_OWN_MARRIAGE, 2, m_start[kAsChild] ? 1 : 0);
}

void CFamilyGroupReportPage::OnAsChild()
{
    // Looked up only while negative. A result of 0, no parents, is remembered and not searched for
    // again.
    if (m_start[kParentsFamily] < 0)
        m_start[kParentsFamily] = ParentsFamily(m_start[kStartIndividual]);
    m_start[kFamily] = std::max(0, m_start[kParentsFamily]);
    m_start[kAsChild] = 1;
    // Without a parents' family the person stands alone as a child, which is role 3.
    m_start[kRole] = m_start[kFamily] > 0 ? 0 : 3;
    ShowStart();
}

void CFamilyGroupReportPage::OnOwnMarriage()
{
    // kChosenMarriage survives a switch to the parents' family, so coming back needs no new
    // question.
    if (m_start[kChosenMarriage] > 0) {
        m_start[kFamily] = m_start[kChosenMarriage];
        m_start[kAsChild] = 0;
        m_start[kRole] = 0;
        ShowStart();
        return;
    }
    const int32_t rin = m_start[kStartIndividual];
    // Reached when the start came from the parents' family or a person alone. The marriages are
    // counted again, and StartFromIndividual chooses among them.
    if (MarriageCount(rin) != 0) {
        const CString second = m_names[1];
        StartFromIndividual(rin);
        if (m_start[kAsChild] == 0) {
            ShowStart();
            return;
        }
        // StartFromIndividual has cleared the second name; it is put back because no marriage was
        // taken.
        m_names[1] = second;
    }
    CIndividual person;
    // An unreadable person gets sex 0 and is treated like one who is neither male nor female.
    const char sex = K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) ? person.GetSexLetter() : 0;
    if (sex != 'M' && sex != 'F') {
        ShowMessageBox(m_hWnd, LoadStringText(IDS_RPT_NEITHER_SEX).c_str(), LoadStringText(IDS_APP_TITLE).c_str(),
                       MB_ICONEXCLAMATION);
        // The spouse role needs a sex, so the page goes back to the child side, which also resets
        // the radio button the user has just clicked.
        OnAsChild();
        return;
    }
    m_start[kFamily] = 0;
    m_start[kAsChild] = 0;
    m_start[kRole] = sex == 'M' ? 1 : 2;
    ShowStart();
}

void CFamilyGroupReportPage::OnChoose()
{
    if (IsChecked(IDC_FGR_LIST_OPT)) {
        RunRecordListDialog(this, 0, ReportFamilyList(), CString(), CString());
        return;
    }
    CRecordNumberDlg dlg(this);
    // A role above 0 means a person alone, so the dialog then opens on the individual's number.
    // With role 0 and family 7 it opens in marriage mode on 7.
    const bool family = m_start[kRole] == 0 && m_start[kFamily] > 0;
    dlg.m_nMarriageMode = family ? 1 : 0;
    dlg.m_nNumber = family ? m_start[kFamily] : m_start[kStartIndividual];
    CIndividual person;
    if (m_start[kStartIndividual] > 0 && K5_GetRecord(m_start[kStartIndividual], kKindIndividual, &person, 0, kNavExact))
        dlg.m_strText2 = person.GetSurname() + L", " + person.GetFirstGivenName();
    if (dlg.DoModal() != IDOK)
        return;
    // The mode is read back from the dialog, not from family above. The 0 says that no spouse is
    // selected, so the husband comes first if there is one.
    if (dlg.m_nMarriageMode == 1)
        StartFromMarriage(dlg.m_nNumber, 0);
    else
        StartFromIndividual(dlg.m_nNumber);
    ShowStart();
}

void CFamilyGroupReportPage::OnListOpt()
{
    // Being static, this outlives the page and is shared by later ones. It keeps the own-marriage
    // or child choice while the list is on.
    static int rememberedAsChild = 0;
    const bool list = IsChecked(IDC_FGR_LIST_OPT);
    // Stored at once, because DoDataExchange tests this flag before it reads the boxes.
    m_flags[FlagIndex(IDC_FGR_LIST_OPT)] = list ? 1 : 0;
    if (list) {
        // Type 1 is not available with a list. The switch has to precede ApplyType, which reads
        // the type from the buttons.
        if (GetRadio(IDC_FGR_TYPE0, 3) == 1)
            SetRadio(IDC_FGR_TYPE0, 3, 0);
        rememberedAsChild = GetRadio(IDC_FGR_OWN_MARRIAGE, 2);
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_FAMILY_NUMBER, LoadStringText(IDS_RPT_NO_LIST).c_str());
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_NAME1, L"");
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_NAME2, L"");
        ::SetDlgItemTextW(m_hWnd, IDC_FGR_CHOOSE, LoadStringText(IDS_RPT_EDIT_LIST).c_str());
        ApplyType();
        RunRecordListDialog(this, 0, ReportFamilyList(), CString(), CString());
        return;
    }
    ::SetDlgItemTextW(m_hWnd, IDC_FGR_CHOOSE, LoadStringText(IDS_RPT_CHOOSE).c_str());
    // A page that opened in list mode has no start yet and gets it now. Otherwise the earlier
    // start is still in m_start, and only the side is restored.
    if (!m_bLoaded)
        LoadStartFamily();
    else
        m_start[kAsChild] = rememberedAsChild == 1 ? 1 : 0;
    ApplyType();
    ShowStart();
}

void CFamilyGroupReportPage::SaveSettings()
{
    // Finds a flag by its settings key. An unknown key gives 0 without any sign, so the keys in
    // kSaveOrder must match kFgrChecks exactly.
    auto flag = [this](const wchar_t* key) {
        for (int i = 0; i < 17; ++i)
            if (!wcscmp(kFgrChecks[i].key, key))
                return m_flags[i];
        return 0;
    };
    WriteReportInt(kSection, L"Type", m_nType);
    WriteReportInt(kSection, L"PhotoOpt", flag(L"PhotoOpt"));
    SaveLayout(kSection, true);
    WriteReportInt(kSection, L"ListOpt", flag(L"ListOpt"));
    // For the other types these two keys are not written, so the values last saved with type 1
    // remain.
    if (m_nType == 1) {
        WriteReportInt(kSection, L"TotGens", m_nTotalGens);
        WriteReportInt(kSection, L"CascType", m_nCascType);
    }
    WriteReportInt(kSection, L"SourceNotes", m_nSourceNotes);
    // Layout stands among the flag keys only for its place in the order; its value comes from
    // m_nLayout.
    for (const wchar_t* key : kSaveOrder)
        WriteReportInt(kSection, key, !wcscmp(key, L"Layout") ? m_nLayout : flag(key));
    // If the page stayed in list mode, m_start was never loaded, and writing it would destroy the
    // start saved earlier.
    if (m_bLoaded) {
        CReportDialogState* state = KeepReportDialogState();
        std::copy(m_start, m_start + 6, state->fgrStart);
        state->fgrNames[0] = m_names[0].GetString();
        state->fgrNames[1] = m_names[1].GetString();
        state->fgrSet = 1;
    }
}

// Passes on the stored members, not the controls, so the page's data must have been read with
// UpdateData(TRUE) before.
void CFamilyGroupReportPage::FillDispatchValues(ReportTabValues& v)
{
    v.fgrType = m_nType;
    v.fgrTotalGens = m_nTotalGens;
    v.fgrListOpt = Flag(IDC_FGR_LIST_OPT);
    v.fgrStartIndividual = m_start[kStartIndividual];
    v.fgrFamily = m_start[kFamily];
    v.fgrAsChild = m_start[kAsChild];
    v.fgrSourceNotes = m_nSourceNotes;
    v.fgrOtherMarr = Flag(IDC_FGR_OTHER_MARR);
    v.fgrRecordList = ReportFamilyList();
}
