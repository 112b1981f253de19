// sheet/ChartReportPages.cpp
// The ancestry and descendancy chart tabs (one design over two sections:
// standard or wall chart, with their own controls and margins) and the
// individual summary tab.
#include "sheet/ReportPages.h"

#include "base/CoreServices.h"
#include "base/Units.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/ids/temple.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportTabRules.h"
#include "sheet/BoxStyleDialog.h"
#include "sheet/ReportsPropSheet.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/SelectionDialogs.h"

#include <algorithm>
#include <commctrl.h>

namespace {
const int kUserUnit = 2;   // the unit of the user's measurement system
const int kInches = 1;

// Indents are held as whole thousandths of an inch, so 250 becomes 0.25 inch before it is turned
// into text in the user's unit.
CString FormatIndent(int thousandths) { return FormatMeasure(thousandths * 0.001, kInches, kUserUnit, FALSE); }
} // namespace

// ---- Ancestry and descendancy ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChartReportPage, CReportTabPage)
    ON_BN_CLICKED(IDC_CHT_STANDARD, OnKind)
    ON_BN_CLICKED(IDC_CHT_WALL, OnKind)
    ON_EN_KILLFOCUS(IDC_CHT_INDENT, OnIndentKillFocus)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CHT_SPIN, OnSpin)
    ON_BN_CLICKED(IDC_CHT_PHOTOS, OnPhotos)
    ON_BN_CLICKED(IDC_CHT_BOX, OnBox)
    ON_BN_CLICKED(IDC_CHT_BOX_STYLE, OnBoxStyle)
    ON_BN_CLICKED(IDC_CHT_WC_FIELDS, OnFields)
    ON_BN_CLICKED(IDC_CHT_START_BUTTON, OnChooseStart)
END_MESSAGE_MAP()

CChartReportPage::CChartReportPage(int descendancy)
    : CReportTabPage(descendancy ? IDD_RPT_DESCENDANCY : IDD_RPT_ANCESTRY, descendancy ? 4 : 3,
                     descendancy ? IDI_RPT_DESCENDANCY : IDI_RPT_ANCESTRY),
      m_bDescendancy(descendancy), m_section(descendancy ? L"DescRpt" : L"AncRpt")
{
    const wchar_t* s = m_section;
    // The ancestry and descendancy tabs share this code, and m_section keeps their stored values
    // apart. The stored values must be read before LeaveOutRecordNumbers is handed the
    // record-number flag.
    ReadReportInts(s, IntFields());
    // Gens and Indent are not in IntFields, because SaveSettings writes that pair in an order that
    // depends on the chart.
    m_nGens = ReadReportInt(s, L"Gens");
    m_nIndent = ReadReportInt(s, L"Indent");
    LeaveOutRecordNumbers(m_nSuppressRIN);
    // Standard margins of both charts live in AncRpt, wall-chart margins in DescRpt.
    ReadReportInts(L"AncRpt", MarginFields(m_layout, kStdChartMargins));
    ReadReportInts(L"DescRpt", MarginFields(m_wallLayout, kWallChartMargins));
    // The picture values go into m_layout alone; ActiveLayout copies them into the wall layout
    // when that one is asked for.
    ReadReportInts(s, PictureFields(m_layout));
    // The indent box is exchanged as text, so the text has to be built from the number before the
    // controls are first filled.
    m_strIndent = FormatIndent(m_nIndent);
}

// Pairs each stored name with the address of its member. The constructor reads through this table
// and SaveSettings writes through it, so a setting added here is both loaded and stored. The
// pointers lead into this page and are valid only as long as it lives.
std::vector<ReportIntField> CChartReportPage::IntFields()
{
    return {{L"Title", &m_nTitle},       {L"PrintGens", &m_nPrintGens}, {L"StdBirthPl", &m_nBirthPl},
            {L"StdDeathPl", &m_nDeathPl}, {L"SuppressRIN", &m_nSuppressRIN}, {L"Type", &m_nType},
            {L"GensPg", &m_nGensPg},     {L"PhotoOpt", &m_nPhotos},     {L"Box", &m_nBox},
            {L"ParInd", &m_nParInd},     {L"RelInd", &m_nRelInd},       {L"DateType", &m_nDateType}};
}

// Hands out a reference to the page's own member, so a caller's changes to the margins land in the
// layout that SaveSettings writes for the chosen kind. The picture values are copied one way, from
// m_layout to m_wallLayout, on each call for a wall chart.
PageLayout& CChartReportPage::ActiveLayout()
{
    if (m_nType != 1)
        return m_layout;
    // The picture settings are the tab's own in either kind.
    m_wallLayout.photoX = m_layout.photoX;
    m_wallLayout.photoY = m_layout.photoY;
    m_wallLayout.photoPlace = m_layout.photoPlace;
    m_wallLayout.photoRsrv = m_layout.photoRsrv;
    return m_wallLayout;
}

BOOL CChartReportPage::OnInitDialog()
{
    ::SendDlgItemMessageW(m_hWnd, IDC_CHT_GENS, EM_LIMITTEXT, 3, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_CHT_INDENT, EM_LIMITTEXT, 8, 0);
    // The spin's own position stays in the middle of its (inverted) range:
    // only the direction of a click is read.
    ::SendDlgItemMessageW(m_hWnd, IDC_CHT_SPIN, UDM_SETRANGE32, 100, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_CHT_SPIN, UDM_SETPOS32, 0, 50);
    CReportTabPage::OnInitDialog();
    EnableRecordNumbersBox(IDC_CHT_SUPPRESS_RIN);
    // ShowKind works on the controls and ends by filling them, so it has to follow the base
    // initialisation.
    ShowKind();
    ShowStartName();
    return TRUE;
}

// Moves data both ways, but only for the kind of chart in m_nType. The controls of the hidden kind
// are neither read nor checked, so a bad value there can't hold up the tab.
void CChartReportPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHT_GENS, m_nGens);
    // A range check must directly follow the exchange of its own field, because on failure MFC
    // returns the focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nGens, 1, 999);
    DDX_Check(pDX, IDC_CHT_SUPPRESS_RIN, m_nSuppressRIN);
    DDX_Check(pDX, IDC_CHT_REL_IND, m_nRelInd);
    DDX_Check(pDX, IDC_CHT_PAR_IND, m_nParInd);
    // Must stay ahead of the branch below: when saving, it sets m_nType from the radio buttons,
    // and m_nType then decides which group is read.
    DDX_RadioIn(pDX, IDC_CHT_STANDARD, 2, m_nType);
    if (m_nType == 0) {
        // Just the text is moved here. ValidateChartIndent parses it and sets m_nIndent.
        DDX_Text(pDX, IDC_CHT_INDENT, m_strIndent);
        DDX_Check(pDX, IDC_CHT_TITLE, m_nTitle);
        DDX_Check(pDX, IDC_CHT_PRINT_GENS, m_nPrintGens);
        DDX_Check(pDX, IDC_CHT_STD_BIRTH_PL, m_nBirthPl);
        DDX_Check(pDX, IDC_CHT_STD_DEATH_PL, m_nDeathPl);
        DDX_RadioIn(pDX, IDC_CHT_DATE_TYPE0, 3, m_nDateType);
    } else {
        // Generations per page divide the printable width: never outside 1-99.
        DDX_Text(pDX, IDC_CHT_GENS_PER_PAGE, m_nGensPg);
        DDV_MinMaxInt(pDX, m_nGensPg, 1, 99);
        DDX_Check(pDX, IDC_CHT_PHOTOS, m_nPhotos);
        DDX_Check(pDX, IDC_CHT_BOX, m_nBox);
    }
}

// Swaps the two groups of controls by walking their id ranges, so the ids of each group must stay
// contiguous. The hidden group is disabled as well, since a hidden but enabled control can still
// answer its keyboard mnemonic.
void CChartReportPage::ShowKind()
{
    const bool wall = m_nType == 1;
    for (int id = IDC_CHT_STD_FIRST; id <= IDC_CHT_STD_DEATH_PL; ++id) {
        ShowId(id, !wall);
        EnableId(id, !wall);
    }
    for (int id = IDC_CHT_WALL_FIRST; id <= IDC_CHT_WC_FIELDS; ++id) {
        ShowId(id, wall);
        EnableId(id, wall);
    }
    if (wall) {
        ::SetDlgItemInt(m_hWnd, IDC_CHT_GENS_PER_PAGE, m_nGensPg, FALSE);
        ::CheckDlgButton(m_hWnd, IDC_CHT_PHOTOS, m_nPhotos ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, IDC_CHT_BOX, m_nBox ? BST_CHECKED : BST_UNCHECKED);
        // Has to come after the loop, which enables every id in the wall range whatever the box
        // setting is.
        EnableId(IDC_CHT_BOX_STYLE, m_nBox != 0);
    }
    // The pictures button belongs to the sheet, not to this tab. It is on for a wall chart with
    // photos and off for a standard chart.
    if (m_pSheet)
        m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, wall && m_nPhotos);
    // Fills the group just shown; DoDataExchange skipped it while the other kind was current.
    UpdateData(FALSE);
}

// Runs after the click has already moved the radio button, while m_nType still holds the old kind.
// The fields of the old kind are dealt with first, then m_nType changes and ShowKind swaps the
// groups.
void CChartReportPage::OnKind()
{
    const int chosen = GetRadio(IDC_CHT_STANDARD, 2) == 1 ? 1 : 0;
    if (chosen == m_nType)
        return;
    // UpdateData takes the kind from the radio buttons, so they are put back to wall for the
    // check. Left on standard, the exchange would take the other branch and skip generations per
    // page. If the check fails, the wall chart stays selected and shown.
    if (chosen == 0) {
        // The wall chart's values must pass before the standard chart shows.
        SetRadio(IDC_CHT_STANDARD, 2, 1);
        if (!UpdateData(TRUE))
            return;
        SetRadio(IDC_CHT_STANDARD, 2, 0);
    } else {
        // This direction can't be refused: an indent that is not accepted is reported and
        // replaced, and the switch goes on.
        ValidateChartIndent();
    }
    m_nType = chosen;
    ShowKind();
}

// Turns the text of the indent box into m_nIndent and returns it. Whatever was typed, m_nIndent
// ends up as an accepted value, the stored one or 250, and the box is rewritten to match.
int CChartReportPage::ValidateChartIndent()
{
    wchar_t text[32] = {};
    ::GetDlgItemTextW(m_hWnd, IDC_CHT_INDENT, text, 32);
    const double inches = ParseMeasure(text, kUserUnit, kInches);
    const int value = AcceptChartIndent(inches);
    // A negative result means the indent was refused; anything else is the indent in thousandths
    // of an inch.
    if (value >= 0) {
        m_nIndent = value;
    } else {
        CString message;
        message.FormatMessage(LoadStringText(IDS_RPT_INDENT_RANGE).c_str(), (LPCWSTR)FormatMeasure(0.1, kInches, kUserUnit, TRUE),
                              (LPCWSTR)FormatMeasure(1.0, kInches, kUserUnit, TRUE));
        ShowMessageBox(m_hWnd, message, LoadStringText(IDS_RPT_INDENT_CAPTION).c_str(), MB_ICONEXCLAMATION);
        m_nIndent = m_bDescendancy ? GetDescRptIndent() : GetAncRptIndent();
        // The stored indent is checked too, since it may be out of range itself. 98 and 1000 pass,
        // while 97 or 1001 gives 250, a quarter of an inch.
        if (m_nIndent < 98 || m_nIndent > 1000)
            m_nIndent = 250;
    }
    m_strIndent = FormatIndent(m_nIndent);
    ::SetDlgItemTextW(m_hWnd, IDC_CHT_INDENT, m_strIndent);
    // The focus goes back to the box only if the page is on screen, because SaveSettings also
    // calls this method.
    if (value < 0 && ::IsWindowVisible(m_hWnd)) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_CHT_INDENT));
        ::SendDlgItemMessageW(m_hWnd, IDC_CHT_INDENT, EM_SETSEL, 0, -1);
    }
    return m_nIndent;
}

void CChartReportPage::OnIndentKillFocus()
{
    // While the wall chart is chosen the indent box is hidden, so its text is not checked.
    if (m_nType == 0)
        ValidateChartIndent();
}

void CChartReportPage::OnSpin(NMHDR* pNotify, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNotify);
    // A negative delta is the up arrow, because the spin's range is inverted: a click on it asks
    // for 5 where the field shows 4. The limits are those DoDataExchange checks.
    m_nGensPg = StepField(IDC_CHT_GENS_PER_PAGE, m_nGensPg, ud->iDelta < 0 ? 1 : -1, 1, 99);
    *pResult = 1;   // the field shows the value; the control's own position is not used
}

void CChartReportPage::OnPhotos()
{
    // The member is updated at the click, so the sheet's button follows without waiting for the
    // tab to be saved.
    m_nPhotos = IsChecked(IDC_CHT_PHOTOS) ? 1 : 0;
    if (m_pSheet)
        m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, m_nPhotos);
}

void CChartReportPage::OnBox()
{
    m_nBox = IsChecked(IDC_CHT_BOX) ? 1 : 0;
    EnableId(IDC_CHT_BOX_STYLE, m_nBox);
}

void CChartReportPage::OnBoxStyle() { RunChartBoxStyle(this, m_section); }

void CChartReportPage::OnFields() { RunWallChartFields(this, m_section, m_bDescendancy); }

void CChartReportPage::OnChooseStart()
{
    if (ChooseStartPerson(215))
        UpdateData(FALSE);
}

// Called when the user leaves the tab or closes the sheet with OK. Returning FALSE keeps the tab
// open on the field that failed; otherwise the settings are stored at once.
BOOL CChartReportPage::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_nType == 1) {
        BOOL ok = FALSE;
        const int v = (int)::GetDlgItemInt(m_hWnd, IDC_CHT_GENS_PER_PAGE, &ok, TRUE);
        if (ok)
            m_nGensPg = v;
    }
    SaveSettings();
    return TRUE;
}

void CChartReportPage::ShowStartName()
{
    // Does nothing while the tab has no window. OnInitDialog calls it again once the name field
    // exists.
    if (m_hWnd && m_pSheet)
        ::SetDlgItemTextW(m_hWnd, IDC_CHT_START_NAME, m_pSheet->m_strStartName);
}

void CChartReportPage::SaveSettings()
{
    const wchar_t* s = m_section;
    // Without a window there is no text to parse, and m_nIndent keeps the value read by the
    // constructor.
    if (m_hWnd && m_nType == 0)
        ValidateChartIndent();
    const ReportIntField gens{L"Gens", &m_nGens}, indent{L"Indent", &m_nIndent};
    WriteReportInts(s, m_bDescendancy ? std::vector<ReportIntField>{indent, gens} : std::vector<ReportIntField>{gens, indent});
    WriteReportInts(s, IntFields());
    // The section for the margins follows the kind of chart, not the tab. Saving a wall chart from
    // the ancestry tab therefore writes its margins to DescRpt, where the descendancy tab reads
    // them too. The margins of the other kind are not written.
    if (m_nType == 1)
        WriteReportInts(L"DescRpt", MarginFields(m_wallLayout, kWallChartMargins));
    else
        WriteReportInts(L"AncRpt", MarginFields(m_layout, kStdChartMargins));
    SaveLayout(s, false);
}

void CChartReportPage::FillDispatchValues(ReportTabValues& v)
{
    v.chartTitle = m_nTitle;
    v.chartGens = m_nGens;
}

// ---- Individual summary -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CIndividualSummaryPage, CPersonOrListPage)
    ON_BN_CLICKED(IDC_SUM_LIST_OPT, OnListOpt)
    ON_BN_CLICKED(IDC_SUM_CHOOSE, OnChoose)
    ON_BN_CLICKED(IDC_SUM_NOTES, ApplyRules)
    ON_BN_CLICKED(IDC_SUM_SOURCES, ApplyRules)
    ON_BN_CLICKED(IDC_FGR_TITLE_ONLY, ApplyRules)
    ON_BN_CLICKED(IDC_SUM_PHOTOS, OnPhotos)
END_MESSAGE_MAP()

namespace {
const wchar_t kSumSection[] = L"IndRpt";
}

CIndividualSummaryPage::CIndividualSummaryPage()
    : CPersonOrListPage(IDD_RPT_SUMMARY, 6, IDI_RPT_SUMMARY,
                        {IDC_SUM_LIST_OPT, IDC_SUM_START_CAPTION, IDC_SUM_START_NAME, IDC_SUM_CHOOSE})
{
    // Reads the stored values before the record-number flag is passed on, in the same order as the
    // chart tabs.
    LoadListTab(kSumSection, IntFields());
    LeaveOutRecordNumbers(m_nSuppressRIN);
}

// Each entry ties a stored name to its member and its check box. Loading, DoDataExchange and
// SaveSettings all use this one table, so a new option needs just one entry here.
std::vector<ReportIntField> CIndividualSummaryPage::IntFields()
{
    return {
        {L"Notes", &m_nNotes, IDC_SUM_NOTES},
        {L"SuppressRIN", &m_nSuppressRIN, IDC_SUM_SUPPRESS_RIN},
        {L"Source", &m_nSource, IDC_SUM_SOURCES},
        {L"MarkedOnly", &m_nMarkedOnly, IDC_FGR_MARKED_ONLY},
        {L"TitleOnly", &m_nTitleOnly, IDC_FGR_TITLE_ONLY},
        {L"ActText", &m_nActText, IDC_FGR_ACT_TEXT},
        {L"Comments", &m_nComments, IDC_FGR_COMMENTS},
        {L"ParInd", &m_nParInd, IDC_FGR_PAR_IND},
        {L"RelInd", &m_nRelInd, IDC_FGR_REL_IND},
        {L"Confident", &m_nConfident, IDC_FGR_CONFIDENT},
        {L"Contact", &m_nContact, IDC_SUM_CONTACT},
        {L"PhotoOpt", &m_nPhotos, IDC_SUM_PHOTOS},
    };
}

BOOL CIndividualSummaryPage::OnInitDialog()
{
    CPersonOrListPage::OnInitDialog();
    // ApplyRules looks at the check boxes and not at the members, so it must wait until the base
    // class has set up the dialog.
    ApplyRules();
    EnableRecordNumbersBox(IDC_SUM_SUPPRESS_RIN);
    return TRUE;
}

void CIndividualSummaryPage::DoDataExchange(CDataExchange* pDX)
{
    CPersonOrListPage::DoDataExchange(pDX);
    ExchangeControls(pDX, IntFields());
}

// Reruns on each click of the notes, sources and title-only boxes. Marked-only depends on notes.
// Title-only needs sources, while text and comments need sources ticked and title-only clear: with
// both ticked, those two are off.
void CIndividualSummaryPage::ApplyRules()
{
    const bool sources = IsChecked(IDC_SUM_SOURCES);
    EnableId(IDC_FGR_MARKED_ONLY, IsChecked(IDC_SUM_NOTES));
    EnableId(IDC_FGR_TITLE_ONLY, sources);
    EnableId(IDC_FGR_ACT_TEXT, sources && !IsChecked(IDC_FGR_TITLE_ONLY));
    EnableId(IDC_FGR_COMMENTS, sources && !IsChecked(IDC_FGR_TITLE_ONLY));
}

void CIndividualSummaryPage::OnPhotos()
{
    m_nPhotos = IsChecked(IDC_SUM_PHOTOS) ? 1 : 0;
    if (m_pSheet)
        m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, m_nPhotos);
}

void CIndividualSummaryPage::SaveSettings()
{
    const wchar_t* s = kSumSection;
    WriteReportInts(s, IntFields());
    SaveLayout(s, true);
    // ListOpt is not in IntFields, so it is written on its own.
    WriteReportInt(s, L"ListOpt", m_nListOpt);
}

// This tab adds nothing to the values and leaves them as they came.
void CIndividualSummaryPage::FillDispatchValues(ReportTabValues&) {}
