// sheet/ListsReportPage.cpp
// The Lists tab of the Reports sheet (ReportPages.h): the list kind, the
// options of the chosen list, the list margins and the start person.
#include "sheet/ReportPages.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "maint/MergeOptionsDlg.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/ListOptionDialogs.h"
#include "sheet/ReportsPropSheet.h"
#include "ui/Options.h"

#include <algorithm>

namespace {

const wchar_t kListSection[] = L"LstRpt";
int g_rememberedKind = 0;   // the kind last chosen, kept until the program ends

// What the controls of a kind allow: options button, start person, preview.
struct KindControls {
    bool options, person, preview;
};
// The kind is the offset of its radio button from IDC_LST_KIND0. Kinds 1 to 5, 12 and 13 reach the
// default: they have options and a preview but need no start person.
KindControls ControlsOfKind(int kind)
{
    switch (kind) {
    case 0: case 8: case 9: case 10: case 11: return {false, false, true};
    case 6: return {true, true, true};
    case 7: return {true, true, false};
    case 14: return {false, true, true};
    default: return {true, false, true};
    }
}

} // namespace

CListsReportPage::CListsReportPage() : CReportTabPage(IDD_RPT_LISTS, 9, IDI_RPT_LISTS)
{
    // May be a kind that the current options no longer show; OnInitDialog checks it against
    // LastKind.
    m_nKind = g_rememberedKind;
    ReadReportInts(kListSection, MarginFields(m_layout, kPageMargins));
    // This order is the layout of m_problems: 0 to 4 the limits, 5 the sort, 6 and 7 the two
    // checks. OnOptions, SaveSettings and FillDispatchValues use the same indexes, so a change
    // here must be made there too.
    const int values[8] = {GetPrRptMoLowest(), GetPrRptMoHighest(), GetPrRptFaLowest(), GetPrRptFaHighest(),
                           GetPrRptHWSpan(),   GetPrRptSort(),      GetPrRptCheckORV(),  GetPrRptCheckMCOrder()};
    std::copy(values, values + 8, m_problems);
    if (GetReportState() == ReportState::Idle) {
        // No report has run since the program started: the whole file.
        m_orvNames[1] = LoadStringText(IDS_LST_LAST_NAME).c_str();
        m_orvMarriages[0] = K5_GetRIN(1L, kRinMarriage, kNavThisOrNext);
        m_orvMarriages[1] = K5_GetRIN(0x7FFFFFFFL, kRinMarriage, kNavThisOrPrevious);
    } else {
        m_orvNames[0] = GetORVRptStartNm().c_str();
        m_orvNames[1] = GetORVRptEndNm().c_str();
        m_orvMarriages[0] = GetORVRptStartId();
        m_orvMarriages[1] = GetORVRptEndId();
        // Both ORV lists start from the one stored pair of years. From here on the page keeps them
        // apart, so a change for one does not show in the other.
        m_ordinanceYears[0] = m_sealingYears[0] = GetORVRptStartYr();
        m_ordinanceYears[1] = m_sealingYears[1] = GetORVRptEndYr();
    }
}

// With the ORV lists hidden the last kind is 11, so 12 to 14 are out of reach.
int CListsReportPage::LastKind() const
{
    return GetOptions().m_nShowORV ? 14 : 11;
}

BOOL CListsReportPage::OnInitDialog()
{
    CReportDialogState* state = KeepReportDialogState();
    for (int i = 0; i < 6; ++i) {
        m_names[i] = state->listNames[i].c_str();
        int32_t n = state->listRanges[i];
        // -1 marks an end that has no saved value yet. Even indexes are first ends and odd ones
        // last ends, so i = 3 gives the last live marriage and i = 0 the first live individual.
        if (n == -1) {
            const RecordKind kind = i == 2 || i == 3 ? kRinMarriage : kRinIndividual;   // range B is of marriages
            n = i % 2 == 0 ? K5_GetRIN(1L, kind, kNavThisOrNext) : K5_GetRIN(0x7FFFFFFFL, kind, kNavThisOrPrevious);
        }
        m_ranges[i] = n;
    }
    // The default is set only when both ends are empty. A first name with an empty last name is
    // left as it was saved.
    if (m_names[1].IsEmpty() && m_names[0].IsEmpty())
        m_names[1] = LoadStringText(IDS_LST_LAST_NAME).c_str();
    // Must come after the step above, since it copies the last name that step may just have filled
    // in.
    if (m_names[3].IsEmpty() && m_names[2].IsEmpty())
        m_names[3] = m_names[1];
    CReportTabPage::OnInitDialog();
    // A remembered 14 with the ORV lists hidden exceeds 11 and falls back to the first list, so no
    // hidden button ends up selected.
    if (m_nKind > LastKind())
        m_nKind = 0;
    SetRadio(IDC_LST_KIND0, 15, m_nKind);
    for (int id = IDC_LST_KIND0 + 12; id <= IDC_LST_KIND14; ++id)
        ShowId(id, GetOptions().m_nShowORV != 0);
    ShowStartName();
    ApplyKind(m_nKind);
    return TRUE;
}

BOOL CListsReportPage::OnSetActive()
{
    const BOOL ok = CReportTabPage::OnSetActive();
    // The preview and OK buttons belong to the sheet, and another tab may have changed them, so
    // this tab's state is applied again whenever it comes to the front.
    ApplyKind(m_nKind);
    return ok;
}

void CListsReportPage::ApplyKind(int kind)
{
    // Both values are recorded before the window test, so the choice is kept even when there are
    // no controls to update.
    m_nKind = kind;
    g_rememberedKind = kind;
    if (!m_hWnd)
        return;
    const KindControls c = ControlsOfKind(kind);
    EnableId(IDC_LST_OPTIONS, c.options);
    EnableIds(IDC_LST_START_CAPTION, IDC_LST_CHOOSE, c.person);
    if (m_pSheet) {
        m_pSheet->EnableSheetButton(IDC_RPT_PREVIEW, c.preview);
        // The family contact list is exported by OK, not printed.
        if (CWnd* ok = m_pSheet->GetDlgItem(IDOK))
            ok->SetWindowText(kind == 7 ? CString(L"OK") : CString(LoadStringText(IDS_RPT_PRINT).c_str()));
    }
}

void CListsReportPage::ShowStartName()
{
    if (m_hWnd && m_pSheet)
        ::SetDlgItemTextW(m_hWnd, IDC_LST_START_NAME, m_pSheet->m_strStartName);
}

BOOL CListsReportPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // Needs the 15 kind buttons to have consecutive ids, as the subtraction turns the id
        // straight into the kind.
        if (id >= IDC_LST_KIND0 && id <= IDC_LST_KIND14) {
            ApplyKind(id - IDC_LST_KIND0);
            return TRUE;
        }
        if (id == IDC_LST_OPTIONS) {
            OnOptions();
            return TRUE;
        }
        if (id == IDC_LST_CHOOSE) {
            OnChooseStart();
            return TRUE;
        }
    }
    return CReportTabPage::OnCommand(wParam, lParam);
}

void CListsReportPage::OnChooseStart()
{
    ChooseStartPerson(223);
    ShowStartName();
}

// The usual path is to fill the dialog from the page's members, run it, and copy back on IDOK
// alone, so Cancel leaves the page as it was. Kinds 1, 6 and 7 copy nothing back because their
// dialogs store their own choices.
void CListsReportPage::OnOptions()
{
    switch (m_nKind) {
    case 1: {
        // The duplicates list offers the match settings only: the compact
        // form under the list's own caption; what it saves is read by the
        // list when it runs.
        CMergeOptionsDlg dlg(this);
        dlg.m_strCaption = LoadStringText(IDS_LST_MERGE_CAPTION).c_str();
        dlg.m_bCompact = 1;
        dlg.DoModal();
        break;
    }
    case 2: {
        CRinRangeDialog dlg(this);
        // The dialog holds unsigned numbers: without the clamp, -1 would appear as 4294967295.
        dlg.m_first = (UINT)std::max(m_ranges[0], 0);
        dlg.m_last = (UINT)std::max(m_ranges[1], 0);
        if (dlg.DoModal() == IDOK) {
            m_ranges[0] = (int32_t)dlg.m_first;
            m_ranges[1] = (int32_t)dlg.m_last;
        }
        break;
    }
    case 3: {
        CNameRangeDialog dlg(this);
        // Names 0 and 1, like ranges 0 and 1, are shared with the possible-problems list, so a
        // range accepted in one is offered in the other.
        dlg.m_first = m_names[0];
        dlg.m_last = m_names[1];
        if (dlg.DoModal() == IDOK) {
            m_names[0] = dlg.m_first;
            m_names[1] = dlg.m_last;
        }
        break;
    }
    case 4: {
        CMarriageListOptionsDialog dlg(this);
        // Set after construction, so these values replace the dialog's own defaults. The sort
        // order is not passed, as the dialog loads and stores it itself.
        dlg.m_nFirst = m_ranges[2];
        dlg.m_nLast = m_ranges[3];
        dlg.m_strFirst = m_names[2];
        dlg.m_strLast = m_names[3];
        if (dlg.DoModal() == IDOK) {
            m_ranges[2] = dlg.m_nFirst;
            m_ranges[3] = dlg.m_nLast;
            m_names[2] = dlg.m_strFirst;
            m_names[3] = dlg.m_strLast;
        }
        break;
    }
    case 5: {
        CPossibleProblemsOptionsDialog dlg(this);
        std::copy(m_problems, m_problems + 5, dlg.m_values);
        dlg.m_nSort = m_problems[5];
        dlg.m_nCheckORV = m_problems[6];
        dlg.m_nCheckMCOrder = m_problems[7];
        // The dialog keeps both ranges as text so that it can swap them on screen; the numbers are
        // therefore formatted here and parsed again after OK.
        dlg.m_range[0][0].Format(L"%ld", (long)m_ranges[0]);
        dlg.m_range[0][1].Format(L"%ld", (long)m_ranges[1]);
        dlg.m_range[1][0] = m_names[0];
        dlg.m_range[1][1] = m_names[1];
        if (dlg.DoModal() == IDOK) {
            // Only the pair of the accepted order was checked, so only that pair is taken. Edits
            // typed under the other order are dropped.
            if (dlg.m_nSort == 0) {
                m_ranges[0] = _wtoi(dlg.m_range[0][0]);
                m_ranges[1] = _wtoi(dlg.m_range[0][1]);
            } else {
                m_names[0] = dlg.m_range[1][0];
                m_names[1] = dlg.m_range[1][1];
            }
            std::copy(dlg.m_values, dlg.m_values + 5, m_problems);
            m_problems[5] = dlg.m_nSort;
            m_problems[6] = dlg.m_nCheckORV;
            m_problems[7] = dlg.m_nCheckMCOrder;
        }
        break;
    }
    case 6: {
        CEndOfLineOptionsDialog dlg(this);
        dlg.m_strName = m_pSheet ? m_pSheet->m_strStartName : CString();
        dlg.DoModal();
        break;
    }
    case 7: {
        CListKind7OptionsDialog dlg(this);
        dlg.DoModal();
        break;
    }
    case 12:
    case 13: {
        // Both dialogs are built, but only the one chosen below opens a window. As locals of this
        // case they outlive the reference to them.
        COrvListOptionsDialog ordinances(this);
        COrvSealingListOptionsDialog sealings(this);
        COrvListOptionsDialog& dlg = m_nKind == 12 ? ordinances : sealings;
        // Points at the page's own array, so the writes after OK go directly to the years of the
        // chosen list.
        int* years = m_nKind == 12 ? m_ordinanceYears : m_sealingYears;
        dlg.m_nFirstYear = years[0];
        dlg.m_nLastYear = years[1];
        dlg.m_strFirst = m_orvNames[0];
        dlg.m_strLast = m_orvNames[1];
        dlg.m_nFirst = m_orvMarriages[0];
        dlg.m_nLast = m_orvMarriages[1];
        if (dlg.DoModal() == IDOK) {
            years[0] = dlg.m_nFirstYear;
            years[1] = dlg.m_nLastYear;
            // The other range was not on the form and still holds what was passed in, so it is not
            // copied.
            if (m_nKind == 12) {
                m_orvNames[0] = dlg.m_strFirst;
                m_orvNames[1] = dlg.m_strLast;
            } else {
                m_orvMarriages[0] = dlg.m_nFirst;
                m_orvMarriages[1] = dlg.m_nLast;
            }
        }
        break;
    }
    default:
        break;
    }
}

void CListsReportPage::SaveSettings()
{
    // A tab that was never opened has no buttons to ask, and the kind from the constructor then
    // stands.
    if (m_hWnd) {
        // Asks only the buttons that can be visible, 12 or 15 of them. A negative answer means
        // none is checked, and the kind is kept.
        const int kind = GetRadio(IDC_LST_KIND0, LastKind() + 1);
        if (kind >= 0)
            m_nKind = kind;
    }
    g_rememberedKind = m_nKind;
    WriteReportInts(kListSection, MarginFields(m_layout, kPageMargins));
    // The problem settings are stored only when that list is the chosen one. The keys below must
    // stay in the order of m_problems.
    if (m_nKind == 5) {
        static const wchar_t* const kKeys[8] = {L"MoLowest", L"MoHighest", L"FaLowest", L"FaHighest",
                                                L"HWSpan",   L"Sort",      L"CheckORV", L"CheckMCOrder"};
        for (int i = 0; i < 8; ++i)
            WriteReportInt(L"PrRpt", kKeys[i], m_problems[i]);
    }
    // Hands names and ranges to the state that OnInitDialog reads at the next opening. There may
    // be no state, in which case these are not saved.
    if (CReportDialogState* state = GetReportDialogState()) {
        for (int i = 0; i < 6; ++i) {
            state->listNames[i] = m_names[i].GetString();
            state->listRanges[i] = m_ranges[i];
        }
    }
}

// Sets only the values the chosen list uses; the rest of v keeps what the caller put there. Kinds
// not listed pass their number alone.
void CListsReportPage::FillDispatchValues(ReportTabValues& v)
{
    v.listKind = m_nKind;
    switch (m_nKind) {
    case 2:
        v.rangeFirst = m_ranges[0];
        v.rangeLast = m_ranges[1];
        break;
    case 3:
        v.nameFirst = m_names[0].GetString();
        v.nameLast = m_names[1].GetString();
        break;
    case 4:
        // The order comes from the settings, where the dialog's OK wrote it. Both ranges are
        // passed along with it, since either may be the one that applies.
        v.marriageSort = GetMarLstSort();
        v.rangeFirst = m_ranges[2];
        v.rangeLast = m_ranges[3];
        v.nameFirst = m_names[2].GetString();
        v.nameLast = m_names[3].GetString();
        break;
    case 5:
        // Tells the receiver which of the two ranges below counts: 0 for the record numbers, 1 for
        // the names.
        v.byName = m_problems[5];
        v.rangeFirst = m_ranges[0];
        v.rangeLast = m_ranges[1];
        v.nameFirst = m_names[0].GetString();
        v.nameLast = m_names[1].GetString();
        break;
    case 6:
        v.endOfLineType = GetEOLRptType();
        break;
    case 12:
        v.nameFirst = m_orvNames[0].GetString();
        v.nameLast = m_orvNames[1].GetString();
        v.yearFirst = m_ordinanceYears[0];
        v.yearLast = m_ordinanceYears[1];
        break;
    // Sealings go by marriage number, so this kind fills the range where kind 12 fills the names,
    // and it takes its own pair of years.
    case 13:
        v.rangeFirst = m_orvMarriages[0];
        v.rangeLast = m_orvMarriages[1];
        v.yearFirst = m_sealingYears[0];
        v.yearLast = m_sealingYears[1];
        break;
    default:
        break;
    }
}
