// sheet/PedigreeReportPage.cpp
// The pedigree chart tab: chart type, name index, chart numbering of a
// pedigree series, generations, and which controls each chart type uses.
#include "sheet/ReportPages.h"

#include "afx/View.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportTabRules.h"
#include "sheet/ReportsPropSheet.h"
#include "ui/Options.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>
#include <cwchar>

namespace {
const wchar_t kPedigreeSection[] = L"PedRpt";
// The order matches m_numbers, so index i here and there mean the same field. ShowNumbers and
// DoDataExchange walk both arrays with one index.
const int kNumberFields[4] = {IDC_PED_CHART_NUMBER, IDC_PED_PREV_POSITION, IDC_PED_PREV_CHART, IDC_PED_NEXT_CHART};

// A number field read as a 64-bit integer; false when it holds no number.
bool ReadNumberField(HWND page, int id, int64_t& value)
{
    // On failure value stays untouched, so callers can preset a fallback. Leading blanks, a sign
    // and trailing spaces are accepted: "12 " gives 12, while "12a" and an empty field fail.
    wchar_t text[32] = {};
    ::GetDlgItemTextW(page, id, text, 32);
    wchar_t* end = nullptr;
    const long long v = wcstoll(text, &end, 10);
    if (end == text)
        return false;
    while (*end == L' ')
        ++end;
    if (*end)
        return false;
    value = v;
    return true;
}
} // namespace

BEGIN_MESSAGE_MAP(CPedigreeReportPage, CReportTabPage)
    ON_BN_CLICKED(IDC_PED_TYPE0, OnChartType)
    ON_BN_CLICKED(IDC_PED_TYPE0 + 1, OnChartType)
    ON_BN_CLICKED(IDC_PED_TYPE0 + 2, OnChartType)
    ON_BN_CLICKED(IDC_PED_TYPE3, OnChartType)
    ON_BN_CLICKED(IDC_PED_NUMBERING0, OnNumbering)
    ON_BN_CLICKED(IDC_PED_NUMBERING1, OnNumbering)
    ON_EN_KILLFOCUS(IDC_PED_CHART_NUMBER, OnChartNumberKillFocus)
    ON_CBN_SELCHANGE(IDC_PED_GENS_PER_CHART, OnGensPerChart)
    ON_BN_CLICKED(IDC_PED_PHOTOS, OnPhotos)
    ON_BN_CLICKED(IDC_PED_START_BUTTON, OnChooseStart)
END_MESSAGE_MAP()

CPedigreeReportPage::CPedigreeReportPage() : CReportTabPage(IDD_RPT_PEDIGREE, 1, IDI_RPT_PEDIGREE)
{
    // The field tables hold pointers to this page's members, so these two calls fill them
    // directly. LeaveOutRecordNumbers has to come after them, or the stored SuppressRIN would
    // overwrite what it sets.
    ReadReportInts(kPedigreeSection, IntFields(0));
    ReadReportInts(kPedigreeSection, IntFields(1));
    m_nTotalGens = GetPedRptTotGens();
    LeaveOutRecordNumbers(m_nSuppressRIN);
    LoadLayout(kPedigreeSection);
    // Only numbering 0 limits the total on loading. The window does not exist yet, so the text for
    // the cap comes from the member, with anything other than 4 or 6 treated as 5.
    if (m_nNumbering == 0) {
        const wchar_t* text = m_nGensPerChart == 4 ? L"4" : m_nGensPerChart == 6 ? L"6" : L"5";
        m_nTotalGens = std::min(m_nTotalGens, PedigreeLoadCap(text));
    }
}

CString CPedigreeReportPage::GensText() const
{
    // The combo's text is ahead of m_nGensPerChart, which takes the new choice only in a saving
    // exchange. Handlers that need the current choice therefore ask here.
    wchar_t text[4] = {};
    if (m_hWnd)
        ::GetDlgItemTextW(m_hWnd, IDC_PED_GENS_PER_CHART, text, 4);
    else
        swprintf(text, 4, L"%d", m_nGensPerChart);
    return text;
}

BOOL CPedigreeReportPage::OnInitDialog()
{
    if (const CReportDialogState* state = GetReportDialogState()) {
        m_numbers[0] = state->chartNumber;
        m_numbers[1] = state->prevPosition;
        m_numbers[2] = state->prevChart;
        m_numbers[3] = state->nextChart;
        m_nStartMarriage = state->startMarriage;
    }
    // A start marriage of 0 means none was kept, and the view is then asked for its selected one.
    if (!m_nStartMarriage && m_pSheet && m_pSheet->m_pView && m_pSheet->m_pView->m_hWnd)
        m_nStartMarriage = (int32_t)m_pSheet->m_pView->SendMessage(kMsgSelectedMarriage, 0, 0);
    // The combo is filled and selected before the base call, because an exchange run from there
    // reads its text through GensText to find the cap. The items start at 4, so 5 generations
    // select index 1.
    for (const wchar_t* item : {L"4", L"5", L"6"})
        ::SendDlgItemMessageW(m_hWnd, IDC_PED_GENS_PER_CHART, CB_ADDSTRING, 0, (LPARAM)item);
    ::SendDlgItemMessageW(m_hWnd, IDC_PED_GENS_PER_CHART, CB_SETCURSEL, (WPARAM)(m_nGensPerChart - 4), 0);
    // Two digits are enough for a position up to 63, and ten for 2147483647.
    for (int id : kNumberFields)
        ::SendDlgItemMessageW(m_hWnd, id, EM_LIMITTEXT, id == IDC_PED_PREV_POSITION ? 2 : 10, 0);
    ::SendDlgItemMessageW(m_hWnd, IDC_PED_TOTAL_GENS, EM_LIMITTEXT, 10, 0);
    CReportTabPage::OnInitDialog();
    if (!IsHiddenPedigreeChartAllowed()) {
        EnableId(IDC_PED_TYPE3, FALSE);
        ShowId(IDC_PED_TYPE3, FALSE);
    }
    ShowNumbers();
    // Runs after the base call because it reads the numbering radio, which has to show the loaded
    // value by then.
    ApplyChartType(m_nChartType, true);
    ShowStartName();
    return TRUE;
}

void CPedigreeReportPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    ExchangeControls(pDX, IntFields(0));
    ExchangeControls(pDX, IntFields(1));
    if (pDX->m_bSaveAndValidate) {
        const CString gens = GensText();
        // Set before the numbers below, since DerivePedigreeNumbers works with this value.
        m_nGensPerChart = std::min(6, std::max(4, _wtoi(gens)));
    }
    // The numbering fields: typed numbers are brought into what fits, keeps (1) of ReportTabRules.h.
    if (pDX->m_bSaveAndValidate) {
        for (int i = 0; i < 4; ++i) {
            int64_t v = 0;
            if (!ReadNumberField(m_hWnd, kNumberFields[i], v)) {
                pDX->PrepareEditCtrl(kNumberFields[i]);
                // The 0 passed here lies below the minimum of 1, so the check always fails: the
                // user gets the range message and the exchange is abandoned with the focus on this
                // field.
                DDV_MinMaxInt(pDX, 0, 1, i == 1 ? 63 : 0x7FFFFFFF);
            }
            m_numbers[i] = v;
        }
        // Only the chart number is taken from the derivation; the other three keep what was typed,
        // within limits. A position of 99 becomes 63 and one of 0 becomes 1, without a message.
        m_numbers[0] = DerivePedigreeNumbers(m_numbers[0], m_nGensPerChart).chart;
        m_numbers[1] = std::min<int64_t>(63, std::max<int64_t>(1, m_numbers[1]));
        m_numbers[2] = ClampPedigreeNumber(m_numbers[2]);
        m_numbers[3] = ClampPedigreeNumber(m_numbers[3]);
        ShowNumbers();
    }
    DDX_Text(pDX, IDC_PED_TOTAL_GENS, m_nTotalGens);
    const int cap = m_bNumberingChanging ? 999 : PedigreeGenerationCap(m_nChartType, m_nNumbering, GensText());
    // Has to follow the DDX_Text of the total directly, so that a failure puts the focus on that
    // field.
    DDV_MinMaxInt(pDX, m_nTotalGens, 1, cap);
}

void CPedigreeReportPage::ShowNumbers()
{
    for (int i = 0; i < 4; ++i) {
        // The longest 64-bit value takes 20 characters with its sign, 21 with the terminator.
        wchar_t text[24];
        swprintf(text, 24, L"%lld", (long long)m_numbers[i]);
        ::SetDlgItemTextW(m_hWnd, kNumberFields[i], text);
    }
}

void CPedigreeReportPage::DeriveNumbers()
{
    // An unreadable chart number falls back to the last accepted one. All four fields are then
    // replaced, including any typed position or neighbouring charts.
    int64_t n = 1;
    if (!ReadNumberField(m_hWnd, IDC_PED_CHART_NUMBER, n))
        n = m_numbers[0];
    const PedigreeNumbers d = DerivePedigreeNumbers(n, _wtoi(GensText()));
    m_numbers[0] = d.chart;
    m_numbers[1] = d.prevPosition;
    m_numbers[2] = d.prevChart;
    m_numbers[3] = d.nextChart;
    ShowNumbers();
}

void CPedigreeReportPage::ApplyChartType(int type, bool opening)
{
    // Works from broad to narrow: whole ID ranges are switched first, then single controls are
    // corrected. Moving a later step above the loops would let them undo it.
    PedigreeSwitches s = GetPedigreeSwitches(type);
    if (opening && type >= 2)
        s = {false, false, false};
    const int numbering = std::max(0, GetRadio(IDC_PED_NUMBERING0, 2));
    auto enableA = [&](int id) {
        if (id == IDC_PED_NUMBER_FRAME && opening)
            return;   // the frame keeps the template's state when the tab opens
        EnableId(id, s.a);
    };
    for (int id = 622; id <= 639; ++id)
        enableA(id);
    for (int id = 644; id <= 650; ++id)
        enableA(id);
    enableA(IDC_PED_NUMBER_FRAME);
    EnableIds(640, 643, s.b);
    EnableIds(IDC_PED_START_LABEL, IDC_PED_START_BUTTON, s.c);
    // The chart type radios themselves stay usable.
    EnableIds(IDC_PED_TYPE0, IDC_PED_TYPE0 + 2, TRUE);
    EnableId(IDC_PED_TYPE3, IsHiddenPedigreeChartAllowed());
    if (s.a && GetOptions().m_nAppendVal == 0)
        EnableId(IDC_PED_SUPPRESS_RIN, FALSE);
    // For types 0 and 1 the numbering decides further. With numbering 1, type 1 enables 636 to 641
    // but type 0 only 636 to 639; with numbering 0 all six are disabled.
    if (type < 2 && s.a) {
        EnableIds(636, 639, numbering == 1);
        if (!opening)
            EnableId(IDC_PED_NUMBER_FRAME, numbering == 1);
        EnableIds(640, 641, numbering == 1 && type != 0);
    }
}

void CPedigreeReportPage::OnChartType()
{
    // GetRadio checks four consecutive IDs, so IDC_PED_TYPE3 must directly follow IDC_PED_TYPE0 +
    // 2. No checked button counts as type 0.
    const int type = std::max(0, GetRadio(IDC_PED_TYPE0, 4));
    m_nChartType = type;
    // Written at the click rather than in SaveSettings, so Cancel does not take it back.
    WriteReportInt(kPedigreeSection, L"VIP", type == 3 ? 1 : 0);
    ApplyChartType(type, false);
}

void CPedigreeReportPage::OnNumbering()
{
    m_bNumberingChanging = true;
    m_nNumbering = std::max(0, GetRadio(IDC_PED_NUMBERING0, 2));
    if (m_nNumbering == 0) {
        const int cap = PedigreeLoadCap(GensText());
        // Text that is no number reads as 0, which never exceeds the cap, so it stays in the field
        // for the exchange to reject. The total is only ever lowered here.
        const int total = (int)::GetDlgItemInt(m_hWnd, IDC_PED_TOTAL_GENS, nullptr, FALSE);
        if (total > cap)
            ::SetDlgItemInt(m_hWnd, IDC_PED_TOTAL_GENS, cap, FALSE);
        DeriveNumbers();
    }
    ApplyChartType(std::max(0, GetRadio(IDC_PED_TYPE0, 4)), false);
    m_bNumberingChanging = false;
}

void CPedigreeReportPage::OnChartNumberKillFocus()
{
    if (GetRadio(IDC_PED_NUMBERING0, 2) == 0)
        DeriveNumbers();
}

void CPedigreeReportPage::OnGensPerChart()
{
    if (GetRadio(IDC_PED_NUMBERING0, 2) != 0)
        return;
    int64_t n = 1;
    // Chart 1 or an unreadable number leaves the four fields as they are.
    if (ReadNumberField(m_hWnd, IDC_PED_CHART_NUMBER, n) && n != 1)
        DeriveNumbers();
}

void CPedigreeReportPage::OnPhotos()
{
    // Kept current at the click because PicturesWanted answers from this member.
    m_nPhotos = IsChecked(IDC_PED_PHOTOS) ? 1 : 0;
    if (m_pSheet)
        m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, m_nPhotos);
}

void CPedigreeReportPage::OnChooseStart()
{
    // The old marriage need not belong to the newly chosen person, so it is dropped; a cancelled
    // choice keeps it.
    if (ChooseStartPerson(223))
        m_nStartMarriage = 0;
}

void CPedigreeReportPage::ShowStartName()
{
    if (m_hWnd && m_pSheet)
        ::SetDlgItemTextW(m_hWnd, IDC_PED_START_NAME, m_pSheet->m_strStartName);
}

std::vector<ReportIntField> CPedigreeReportPage::IntFields(int part)
{
    // One table serves loading, exchange and saving, so an entry added here takes part in all
    // three. The last number of a radio entry is its count of buttons.
    if (part == 0)
        return {{L"ChartType", &m_nChartType, IDC_PED_TYPE0, 4},
                {L"IndexType", &m_nIndexType, IDC_PED_INDEX0, 3},
                {L"ChartNumType", &m_nNumbering, IDC_PED_NUMBERING0, 2},
                {L"PhotoOpt", &m_nPhotos, IDC_PED_PHOTOS}};
    return {{L"GensPerPage", &m_nGensPerChart},   // the combo: exchanged apart
            {L"IncludeSubmit", &m_nSubmitter, IDC_PED_SUBMITTER},
            {L"Split", &m_nSplit, IDC_PED_SPLIT},
            {L"SuppressRIN", &m_nSuppressRIN, IDC_PED_SUPPRESS_RIN},
            {L"RelInd", &m_nRelInd, IDC_PED_REL_IND},
            {L"ParInd", &m_nParInd, IDC_PED_PAR_IND}};
}

void CPedigreeReportPage::SaveSettings()
{
    WriteReportInts(kPedigreeSection, IntFields(0));
    SaveLayout(kPedigreeSection, true);
    // Other chart types leave the stored total unchanged, so a total entered for them is not
    // remembered.
    if (m_nChartType == 1)
        WriteReportInt(kPedigreeSection, L"TotGens", m_nTotalGens);
    WriteReportInts(kPedigreeSection, IntFields(1));
    CReportDialogState* state = KeepReportDialogState();
    state->startMarriage = m_nStartMarriage;
    state->chartNumber = (int32_t)m_numbers[0];
    state->prevPosition = (int32_t)m_numbers[1];
    state->prevChart = (int32_t)m_numbers[2];
    state->nextChart = (int32_t)m_numbers[3];
}

void CPedigreeReportPage::FillDispatchValues(ReportTabValues& v)
{
    v.pedChartType = m_nChartType;
    v.pedIndexType = m_nIndexType;
    v.pedTotalGens = m_nTotalGens;
    v.pedGensPerPage = m_nGensPerChart;
    // The globals' order: chart, previous chart, position on it, first continuation.
    v.pedNumbers[0] = (int32_t)m_numbers[0];
    // Entries 1 and 2 change places against m_numbers: 3, 17, 1 there goes out as 3, 1, 17.
    v.pedNumbers[1] = (int32_t)m_numbers[2];
    v.pedNumbers[2] = (int32_t)m_numbers[1];
    v.pedNumbers[3] = (int32_t)m_numbers[3];
    v.pedMarriage = m_nStartMarriage;
}
