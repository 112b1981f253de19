// sheet/ReportTabPage.cpp
// What every chart tab of the Reports sheet does alike: activation (the
// sheet's buttons and icon follow the tab), leaving, Cancel and OK, the
// margins and pictures, and the choice of the start person; the tabs that
// run for the start person or the search list (CPersonOrListPage).
#include "sheet/ReportPages.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/ids/temple.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/ReportsPropSheet.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "ui/Options.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"

#include <algorithm>

// Gives the report tabs their common conduct and adds a kind of tab that switches between a start
// person and a search list. On activation a tab writes its number, button states and icon into the
// sheet it points to. On leaving, the controls are exchanged into members, and SaveSettings runs
// if that succeeds. OK reaches the pages through OnApply, where a flag on the sheet decides which
// page starts printing. The start person is held by the sheet and the list is the document's
// selection, so tabs share both and refresh their texts when shown.
IMPLEMENT_DYNAMIC(CReportTabPage, CPropertyPageU)

CReportTabPage::CReportTabPage(UINT templateId, int tab, UINT iconId)
    : CPropertyPageU(templateId), m_nTab(tab), m_nIconId(iconId)
{
}

BOOL CReportTabPage::OnSetActive()
{
    const BOOL ok = CPropertyPageU::OnSetActive();
    ApplySheetState();
    return ok;
}

void CReportTabPage::ApplySheetState()
{
    // The sheet's constructor sets this pointer after the page is built, so a page without a sheet
    // has nothing to update.
    if (!m_pSheet)
        return;
    // Tab numbers count from 1. PrintReport, DispatchReport and OnDestroy read this value, so it
    // must be right before any of them runs.
    m_pSheet->m_nCurrentTab = m_nTab;
    // At the first activation the sheet's own buttons do not exist yet and these calls do nothing;
    // AddReportControls calls this method again once it has made them.
    m_pSheet->EnableSheetButton(IDC_RPT_PREVIEW, TRUE);
    m_pSheet->EnableSheetButton(IDC_RPT_TITLES, TitlesButton());
    m_pSheet->EnableSheetButton(IDC_RPT_FONTS, TRUE);
    m_pSheet->EnableSheetButton(IDC_RPT_PICTURES, PicturesWanted());
    if (CWnd* print = m_pSheet->GetDlgItem(IDOK))
        print->SetWindowText(LoadStringText(IDS_RPT_PRINT).c_str());
    m_pSheet->ShowTabIcon(m_nIconId);
    // Another tab may have changed the start person while this one was hidden.
    ShowStartName();
}

// Keeps (1): only values that passed the exchange are saved.
BOOL CReportTabPage::OnKillActive()
{
    // Returning FALSE keeps the user on this tab with the refused value.
    if (!UpdateData(TRUE))
        return FALSE;
    SaveSettings();
    return TRUE;
}

BOOL CReportTabPage::OnApply()
{
    // The property sheet calls OnApply on each page that was created. The flag is cleared before
    // printing, so the first page called prints and the later ones find 0.
    if (m_pSheet && m_pSheet->m_bPrintOnce) {
        m_pSheet->m_bPrintOnce = 0;
        m_pSheet->PrintReport();
    }
    return TRUE;
}

// Keeps (4): Cancel closes whatever the fields hold; only values in range are saved.
void CReportTabPage::OnReset()
{
    // Only a tab that was shown has controls to read.
    if (!m_hWnd)
        return;
    // The range test comes first because a failing exchange would put up its own message while the
    // sheet is closing.
    if (FieldsInRange() && UpdateData(TRUE))
        SaveSettings();
    DiscardReportDialogState();
}

// Both bounds are allowed: with 0 to 10, "10" passes and "11" fails. An empty field, text or a
// number too large for an int leaves ok FALSE and so fails too.
bool CReportTabPage::FieldInRange(int id, int lowest, int highest) const
{
    BOOL ok = FALSE;
    const int value = (int)::GetDlgItemInt(m_hWnd, id, &ok, TRUE);
    return ok && value >= lowest && value <= highest;
}

// Adds step to the number in the field and holds the result within the bounds: 98 plus 5 with a
// highest of 100 gives 100. If the field cannot be read, counting starts from current instead.
int CReportTabPage::StepField(int id, int current, int step, int lowest, int highest)
{
    BOOL ok = FALSE;
    int value = (int)::GetDlgItemInt(m_hWnd, id, &ok, TRUE);
    if (!ok)
        value = current;
    value = std::max(lowest, std::min(highest, value + step));
    ::SetDlgItemInt(m_hWnd, id, (UINT)value, FALSE);
    return value;
}

// The result tells whether individuals still exist afterwards, not whether the user chose one.
// *chosen changes only on OK with a positive number, so the caller should set it beforehand.
bool CReportTabPage::RunPersonList(int32_t start, bool optionFlag, int32_t* chosen, const CString* searchText)
{
    CIndividualListDlg dlg(this);
    // Searching forward from 1 and backward from the largest 32-bit number finds the first and
    // last numbers in use, even with gaps.
    dlg.m_nFirstRIN = K5_GetRIN(1L, kRinIndividual, kNavThisOrNext);
    dlg.m_nLastRIN = K5_GetRIN(0x7FFFFFFFL, kRinIndividual, kNavThisOrPrevious);
    dlg.m_nStartRIN = start;
    dlg.m_strText2 = searchText ? *searchText : m_pSheet ? m_pSheet->StartPersonSearchText() : CString();
    dlg.m_bMarkingMode = 1;
    // A report's chooser marks people; it neither edits nor deletes them.
    // With optionFlag its selection panel (Mark, Unmark, Clear marks) shows
    // at once, whatever the selection holds.
    dlg.m_nOptions[0] = 0;
    dlg.m_nShowPanel = optionFlag ? 1 : -1;
    if (dlg.DoModal() == IDOK && chosen && dlg.m_nChosenRIN > 0)
        *chosen = (int32_t)dlg.m_nChosenRIN;
    if (K5_GetActiveRecordCount(kKindIndividual) > 0)
        return true;
    // Without individuals the sheet has no use. Cancel is posted, not sent, so this call can
    // return to the page before the sheet closes.
    if (m_pSheet)
        m_pSheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
    return false;
}

// A selection that is missing or has no name gives the plain caption without the dash.
CString CReportTabPage::ListCaption()
{
    CString caption = LoadStringText(IDS_EXPORT_SELECTED).c_str();
    const CSearchFilter* filter = GetDocumentSelection();
    if (filter && !filter->m_name.IsEmpty())
        caption += CString(L" - ") + filter->m_name;
    return caption;
}

int CReportTabPage::ListCount()
{
    const CSearchFilter* filter = GetDocumentSelection();
    return filter ? filter->GetCount(CSearchFilter::kResultSet) : 0;
}

// Both ends are included, so the ids must run on without a foreign control between them. Ids the
// tab lacks are passed over by EnableId.
void CReportTabPage::EnableIds(int first, int last, BOOL on)
{
    for (int id = first; id <= last; ++id)
        EnableId(id, on);
}

void CReportTabPage::EnableId(int id, BOOL on)
{
    if (HWND c = ::GetDlgItem(m_hWnd, id))
        ::EnableWindow(c, on);
}

void CReportTabPage::ShowId(int id, BOOL show)
{
    if (HWND c = ::GetDlgItem(m_hWnd, id))
        ::ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

bool CReportTabPage::IsChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

std::vector<ReportIntField> CReportTabPage::MarginFields(PageLayout& layout, MarginKeys keys)
{
    // The key set is the row index, so the rows must keep the order of the MarginKeys values;
    // index 1 reads the StdPage names. Within a row the order is left, right, top, bottom,
    // matching the pointers returned below.
    static const wchar_t* const kKeys[][4] = {
        {L"PageLM", L"PageRM", L"PageTM", L"PageBM"},
        {L"StdPageLM", L"StdPageRM", L"StdPageTM", L"StdPageBM"},
        {L"WCPageLM", L"WCPageRM", L"WCPageTM", L"WCPageBM"},
    };
    const wchar_t* const* k = kKeys[keys];
    // The fields point into the caller's layout, which must outlive the returned list.
    return {{k[0], &layout.left}, {k[1], &layout.right}, {k[2], &layout.top}, {k[3], &layout.bottom}};
}

std::vector<ReportIntField> CReportTabPage::PictureFields(PageLayout& layout)
{
    return {{L"PhotoX", &layout.photoX},
            {L"PhotoY", &layout.photoY},
            {L"PhotoPlace", &layout.photoPlace},
            {L"PhotoRsrv", &layout.photoRsrv}};
}

// Only ever switches suppression on; with the option set, the tab's own choice stands.
void CReportTabPage::LeaveOutRecordNumbers(int& suppressRIN)
{
    if (!GetOptions().m_nAppendVal)
        suppressRIN = 1;
}

void CReportTabPage::EnableRecordNumbersBox(int checkBox) { EnableId(checkBox, GetOptions().m_nAppendVal != 0); }

void CReportTabPage::ExchangeControls(CDataExchange* pDX, const std::vector<ReportIntField>& fields)
{
    for (const ReportIntField& f : fields) {
        // A field with radios is a group starting at control, one with just a control is a check
        // box, and one with neither is not exchanged here.
        if (f.radios)
            DDX_RadioIn(pDX, f.control, f.radios, *f.value);
        else if (f.control)
            DDX_Check(pDX, f.control, *f.value);
    }
}

void CReportTabPage::LoadLayout(const wchar_t* section)
{
    ReadReportInts(section, MarginFields(m_layout, kPageMargins));
    ReadReportInts(section, PictureFields(m_layout));
}

void CReportTabPage::SaveLayout(const wchar_t* section, bool margins)
{
    // Without margins the stored margin values stay as they are; the picture values are written
    // either way.
    if (margins)
        WriteReportInts(section, MarginFields(m_layout, kPageMargins));
    WriteReportInts(section, PictureFields(m_layout));
}

bool CReportTabPage::ChooseStartPerson(int width)
{
    // The tab's own fields are exchanged before the second dialog opens, so a refused value stops
    // here.
    if (!m_pSheet || !UpdateData(TRUE))
        return false;
    CRecordNumberDlg dlg(this);
    dlg.m_nNumber = m_pSheet->m_nStartRIN;
    dlg.m_bMarriagesAllowed = 0;
    dlg.m_strText2 = m_pSheet->StartPersonSearchText();
    if (dlg.DoModal() != IDOK || dlg.m_nMarriageMode != 0)
        return false;
    m_pSheet->SetStartPerson(dlg.m_nNumber, width);
    ShowStartName();
    return true;
}

// ---- A tab for the start person or the search list ----------------------------------------

CPersonOrListPage::CPersonOrListPage(UINT templateId, int tab, UINT iconId, const ListControls& controls)
    : CReportTabPage(templateId, tab, iconId), m_list(controls)
{
}

// Through this, activating the tab or choosing a person also refreshes the caption and the button
// text.
void CPersonOrListPage::ShowStartName() { ShowListTexts(); }

void CPersonOrListPage::LoadListTab(const wchar_t* section, const std::vector<ReportIntField>& fields)
{
    ReadReportInts(section, fields);
    m_nListOpt = ReadReportInt(section, L"ListOpt");
    LoadLayout(section);
}

void CPersonOrListPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    DDX_Check(pDX, m_list.listOpt, m_nListOpt);
}

BOOL CPersonOrListPage::OnInitDialog()
{
    CReportTabPage::OnInitDialog();
    ShowListTexts();
    return TRUE;
}

void CPersonOrListPage::ShowListTexts()
{
    if (!m_hWnd)
        return;
    // Asks the check box itself, not m_nListOpt, so the texts follow a click before any exchange
    // has run.
    if (IsChecked(m_list.listOpt)) {
        ::SetDlgItemTextW(m_hWnd, m_list.caption, ListCaption());
        CString count;
        // FormatMessage takes numbered inserts such as %1!d!, not printf marks, and translations
        // must keep to that.
        count.FormatMessage(LoadStringText(IDS_RPT_LIST_COUNT).c_str(), std::max(0, ListCount()));
        ::SetDlgItemTextW(m_hWnd, m_list.name, count);
        ::SetDlgItemTextW(m_hWnd, m_list.choose, LoadStringText(IDS_RPT_LIST_CHOOSE).c_str());
    } else {
        ::SetDlgItemTextW(m_hWnd, m_list.caption, LoadStringText(IDS_RPT_SUMMARY_FOR).c_str());
        ::SetDlgItemTextW(m_hWnd, m_list.name, m_pSheet ? (LPCWSTR)m_pSheet->m_strStartName : L"");
        ::SetDlgItemTextW(m_hWnd, m_list.choose, LoadStringText(IDS_RPT_CHOOSE).c_str());
    }
}

void CPersonOrListPage::OnListOpt()
{
    ShowListTexts();
    // Ticking the box opens the list at once; clearing it just brings back the start person's
    // texts.
    if (IsChecked(m_list.listOpt))
        OnChoose();
}

void CPersonOrListPage::OnChoose()
{
    if (!IsChecked(m_list.listOpt)) {
        // 223 is the width in pixels the name is cut to.
        ChooseStartPerson(223);
        return;
    }
    // No number is asked back, since the result is the marked selection. On false the sheet has
    // been told to close, so the texts are left alone.
    if (RunPersonList(m_pSheet ? m_pSheet->m_nStartRIN : 1, false))
        ShowListTexts();
}
