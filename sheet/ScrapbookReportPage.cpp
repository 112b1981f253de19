// sheet/ScrapbookReportPage.cpp
// The scrapbook tab (ReportPages.h): for the start person or the current
// search list, captions, file names, descriptions, frames, the grid of
// pictures across and down (1-99 each) and how a picture fills its cell.
#include "sheet/ReportPages.h"

#include "base/CoreServices.h"
#include "base/Units.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/BoxStyleDialog.h"
#include "sheet/ReportsPropSheet.h"
#include "ui/Options.h"

#include <algorithm>
#include <commctrl.h>

// The captions and frame boxes both lead to ApplyRules, which works out all dependent controls
// afresh, so neither needs a handler of its own.
BEGIN_MESSAGE_MAP(CScrapbookReportPage, CPersonOrListPage)
    ON_BN_CLICKED(IDC_SB_LIST_OPT, OnListOpt)
    ON_BN_CLICKED(IDC_SB_CHOOSE, OnChoose)
    ON_BN_CLICKED(IDC_SB_CAPTIONS, ApplyRules)
    ON_BN_CLICKED(IDC_SB_BOX, ApplyRules)
    ON_BN_CLICKED(IDC_SB_BOX_STYLE, OnBoxStyle)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SB_ACROSS_SPIN, OnAcrossSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SB_DOWN_SPIN, OnDownSpin)
END_MESSAGE_MAP()

namespace {
const wchar_t kScrapSection[] = L"ScrapRpt";
// The one upper limit for the typed counts, the range check and the spin buttons.
const int kMostPictures = 99;   // across and down
}

CScrapbookReportPage::CScrapbookReportPage()
    : CPersonOrListPage(IDD_RPT_SCRAPBOOK, 7, IDI_RPT_SCRAPBOOK, {IDC_SB_LIST_OPT, IDC_SB_CAPTION, IDC_SB_NAME, IDC_SB_CHOOSE})
{
    // Has to come first: the lines below correct and pass on the values it loads.
    LoadListTab(kScrapSection, IntFields());
    // A stored value above 1 has no radio to select, so 2 becomes 1.
    m_nCapPos = std::min(1, m_nCapPos);   // two radios: above, below
    m_nPhotoUse = std::min(1, m_nPhotoUse);
    LeaveOutRecordNumbers(m_nSuppressRIN);
}

// The one table behind loading, control exchange and saving, so a setting added here takes part in
// all three. Entries without a control id are left to DoDataExchange or other code. The pointers
// lead to this page's members, so the table must not outlive the page.
std::vector<ReportIntField> CScrapbookReportPage::IntFields()
{
    return {
        {L"SuppressRIN", &m_nSuppressRIN, IDC_SB_SUPPRESS_RIN},
        {L"Caption", &m_nCaption, IDC_SB_CAPTIONS},
        {L"CapPos", &m_nCapPos},
        {L"FN", &m_nFN, IDC_SB_FILE_NAME},
        {L"Descr", &m_nDescr, IDC_SB_DESCR},
        {L"Box", &m_nBox, IDC_SB_BOX},
        {L"Across", &m_nAcross},
        {L"Down", &m_nDown},
        {L"PhotoUse", &m_nPhotoUse, IDC_SB_PHOTO_USE0, 2},
    };
}

BOOL CScrapbookReportPage::OnInitDialog()
{
    CPersonOrListPage::OnInitDialog();
    ShowPictureSize();
    // Reads the check boxes, so it must follow the base class call that sets up the controls.
    ApplyRules();
    EnableRecordNumbersBox(IDC_SB_SUPPRESS_RIN);
    return TRUE;
}

void CScrapbookReportPage::DoDataExchange(CDataExchange* pDX)
{
    CPersonOrListPage::DoDataExchange(pDX);
    ExchangeControls(pDX, IntFields());
    // The caption place is kept while its radios are off.
    if (!pDX->m_bSaveAndValidate || ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_SB_CAP_POS0)))
        DDX_RadioIn(pDX, IDC_SB_CAP_POS0, 2, m_nCapPos);
    // A typed count is held to the range the spins keep.
    DDX_Text(pDX, IDC_SB_ACROSS, m_nAcross);
    // Must come straight after its DDX_Text: a failed check returns the focus to the control
    // exchanged last.
    DDV_MinMaxInt(pDX, m_nAcross, 1, kMostPictures);
    DDX_Text(pDX, IDC_SB_DOWN, m_nDown);
    DDV_MinMaxInt(pDX, m_nDown, 1, kMostPictures);
}

bool CScrapbookReportPage::FieldsInRange()
{
    // The second field is checked only when the first is in range.
    return FieldInRange(IDC_SB_ACROSS, 1, kMostPictures) && FieldInRange(IDC_SB_DOWN, 1, kMostPictures);
}

bool CScrapbookReportPage::RecordNumbersLeftOut() const
{
    // With a window the check box itself answers, so a click counts before any exchange; without
    // one the loaded setting does.
    return m_hWnd ? IsChecked(IDC_SB_SUPPRESS_RIN) : m_nSuppressRIN != 0;
}

void CScrapbookReportPage::ShowPictureSize()
{
    // Can be called before the page has been shown; there is no text to update then.
    if (!m_hWnd)
        return;
    CString text;
    // Height comes first, then width. The layout holds 0.001 inch, so 2500 is shown as two and a
    // half inches in the user's unit.
    text.FormatMessage(LoadStringText(IDS_RPT_PICTURE_SIZE).c_str(),
                       (LPCWSTR)FormatMeasure(m_layout.photoY * 0.001, 1, 2, TRUE),
                       (LPCWSTR)FormatMeasure(m_layout.photoX * 0.001, 1, 2, TRUE));
    ::SetDlgItemTextW(m_hWnd, IDC_SB_PHOTO_SIZE, text);
}

void CScrapbookReportPage::ApplyRules()
{
    EnableId(IDC_SB_BOX_STYLE, IsChecked(IDC_SB_BOX));
    EnableIds(IDC_SB_CAP_POS0, IDC_SB_CAP_POS1, IsChecked(IDC_SB_CAPTIONS));
}

void CScrapbookReportPage::OnBoxStyle() { RunChartBoxStyle(this, kScrapSection); }

void CScrapbookReportPage::OnSpin(int fieldId, NMHDR* pNotify, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNotify);
    int& value = fieldId == IDC_SB_ACROSS ? m_nAcross : m_nDown;
    // A negative delta counts as one step up and any other as one step down, whatever its size,
    // within 1 to 99.
    value = StepField(fieldId, value, ud->iDelta < 0 ? 1 : -1, 1, kMostPictures);
    *pResult = 1;   // the field shows the value; the control's own position is not used
}

void CScrapbookReportPage::OnAcrossSpin(NMHDR* pNotify, LRESULT* pResult) { OnSpin(IDC_SB_ACROSS, pNotify, pResult); }
void CScrapbookReportPage::OnDownSpin(NMHDR* pNotify, LRESULT* pResult) { OnSpin(IDC_SB_DOWN, pNotify, pResult); }

void CScrapbookReportPage::SaveSettings()
{
    const wchar_t* s = kScrapSection;
    // Writes the members, not the controls, so the page's data must have been exchanged before
    // this is called.
    WriteReportInts(s, IntFields());
    // The picture size, the margins and the list option are not in IntFields, so they are saved
    // separately.
    WriteReportInts(s, {{L"PhotoX", &m_layout.photoX}, {L"PhotoY", &m_layout.photoY}});
    WriteReportInts(s, MarginFields(m_layout, kPageMargins));
    WriteReportInt(s, L"ListOpt", m_nListOpt);
}

// The scrapbook leaves the dispatch values as they were passed in.
void CScrapbookReportPage::FillDispatchValues(ReportTabValues&) {}
