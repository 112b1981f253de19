// sheet/CalendarReportPage.cpp
// The event calendar tab (ReportPages.h): the month and year, the first
// day of the week, which events are shown, the age limit, and the colours
// of the calendar's lines and background. The colours and the box style
// are written as soon as their dialogs close with a new choice; the other
// values when the tab saves.
#include "sheet/ReportPages.h"

#include "afx/ColorDialog.h"
#include "base/CoreServices.h"
#include "dates/MonthNames.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportDialogs.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/BoxStyleDialog.h"
#include "sheet/ReportsPropSheet.h"
#include "search/SearchServices.h"
#include "ui/ColumnComboBox.h"
#include "ui/DialogFill.h"

#include <algorithm>
#include <commctrl.h>

// Edits the settings of the event calendar. The constructor loads them into members, falling back
// to the current month when no year is stored. OnInitDialog runs the exchange twice, because
// DoDataExchange passes over the two combo boxes until they have been created and filled. The page
// paints the colour swatches itself from its colour members, so ChooseColor only has to change a
// member and invalidate the swatch's area. SaveSettings writes the remaining members back.
BEGIN_MESSAGE_MAP(CCalendarReportPage, CReportTabPage)
    ON_WM_PAINT()
    ON_NOTIFY(UDN_DELTAPOS, IDC_CAL_YEAR_SPIN, OnYearSpin)
    ON_EN_KILLFOCUS(IDC_CAL_YEAR, OnYearKillFocus)
    ON_BN_CLICKED(IDC_CAL_BORDER_COLOR, OnBorderColor)
    ON_BN_CLICKED(IDC_CAL_LINE_COLOR, OnLineColor)
    ON_BN_CLICKED(IDC_CAL_BACK_COLOR, OnBackColor)
    ON_BN_CLICKED(IDC_CAL_BOX_STYLE, OnBoxStyle)
    ON_BN_CLICKED(IDC_CAL_LIST, OnPersonList)
END_MESSAGE_MAP()

namespace {
const wchar_t kCalSection[] = L"CalendarRpt";
// The same limits serve the default year, the spin control, the exchange and FieldsInRange;
// keeping them here stops those checks from disagreeing.
const int kFirstYear = 100, kLastYear = 2100;
const int kMostAge = 999;
} // namespace

CCalendarReportPage::CCalendarReportPage() : CReportTabPage(IDD_RPT_CALENDAR, 10, IDI_RPT_CALENDAR)
{
    const wchar_t* s = kCalSection;
    m_nYear = GetCalendarRptYear();
    m_nMonth = ReadReportInt(s, L"Month");
    if (m_nYear == 0) {
        // No year chosen yet: this month of this year.
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        // The clock's year is held within the limits that the exchange will later enforce.
        m_nYear = std::max(kFirstYear, std::min(kLastYear, (int)now.wYear));
        // wMonth counts from 1, the month list from 0: March is 3 in the clock and 2 here.
        m_nMonth = now.wMonth - 1;
    }
    ReadReportInts(s, IntFields());
    m_borderLineColor = GetCalendarRptBorderLineColor();
    m_lineColor = GetCalendarRptLineColor();
    m_backColor = GetCalendarRptBackColor();
    ReadReportInts(s, MarginFields(m_layout, kPageMargins));
}

// One table for reading in the constructor and writing in SaveSettings. Month and year are left
// out because the constructor may replace them with today's. The entries point at members, so the
// list is valid only while the page lives.
std::vector<ReportIntField> CCalendarReportPage::IntFields()
{
    return {{L"Living", &m_nLiving},       {L"Birthday", &m_nBirthday},   {L"Anniversary", &m_nAnniversary},
            {L"Age", &m_nAge},             {L"AgeUnder", &m_nAgeUnder},   {L"WomenName", &m_nWomenName},
            {L"DivorceStat", &m_nDivorceStat}, {L"StartDayOfWeek", &m_nStartDayOfWeek}};
}

CCalendarReportPage::~CCalendarReportPage()
{
    // The page owns both combo box objects; they are created in OnInitDialog, so a page never
    // opened has nothing to delete.
    delete m_pMonth;
    delete m_pFirstDay;
}

BOOL CCalendarReportPage::OnInitDialog()
{
    // The base call makes the first exchange while m_pMonth is still null, which covers the fields
    // and check boxes only.
    CReportTabPage::OnInitDialog();
    m_pMonth = new CColumnComboBox;
    m_pMonth->SubclassDlgItem(IDC_CAL_MONTH, this);
    m_pMonth->SetImeMode(3);
    m_pFirstDay = new CColumnComboBox;
    m_pFirstDay->SubclassDlgItem(IDC_CAL_FIRST_DAY, this);
    m_pFirstDay->SetImeMode(3);
    FillListFromStringResource(this, IDC_CAL_FIRST_DAY, IDS_RPT_WEEKDAYS);
    // Entries are added in calendar order so that the list position equals m_nMonth: position 0
    // takes name 12, position 11 takes name 23.
    for (int m = 0; m < 12; ++m)
        m_pMonth->AddString(ReportMonthName(12 + m));   // the full names follow the twelve short ones
    ::SendDlgItemMessageW(m_hWnd, IDC_CAL_YEAR_SPIN, UDM_SETRANGE32, kFirstYear, kLastYear);
    ::SendDlgItemMessageW(m_hWnd, IDC_CAL_YEAR_SPIN, UDM_SETPOS32, 0, m_nYear);
    // The second exchange selects the month and the first day, which is possible only now that
    // both lists are filled.
    UpdateData(FALSE);
    ShowListTexts();
    return TRUE;
}

void CCalendarReportPage::DoDataExchange(CDataExchange* pDX)
{
    CReportTabPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CAL_YEAR, m_nYear);
    // When saving, a year outside the limits ends the exchange here, and the fields below keep
    // their earlier values.
    DDV_MinMaxInt(pDX, m_nYear, kFirstYear, kLastYear);
    const struct { int id; int* value; } checks[] = {
        {IDC_CAL_LIVING, &m_nLiving}, {IDC_CAL_BIRTHDAY, &m_nBirthday},     {IDC_CAL_ANNIVERSARY, &m_nAnniversary},
        {IDC_CAL_AGE, &m_nAge},       {IDC_CAL_WOMEN_NAME, &m_nWomenName}, {IDC_CAL_DIVORCED, &m_nDivorceStat},
    };
    for (const auto& c : checks)
        DDX_Check(pDX, c.id, *c.value);
    DDX_Text(pDX, IDC_CAL_AGE_UNDER, m_nAgeUnder);
    DDV_MinMaxInt(pDX, m_nAgeUnder, 0, kMostAge);
    // m_pMonth stands for both combo boxes, as OnInitDialog creates them together before it
    // exchanges again.
    if (!m_pMonth)
        return;   // the combo boxes are filled after the first exchange
    if (pDX->m_bSaveAndValidate) {
        // A combo box without a selection keeps the value it had.
        const int month = (int)::SendDlgItemMessageW(m_hWnd, IDC_CAL_MONTH, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 without a selection; the test also keeps the month within 0 to 11.
        if (month >= 0 && month < 12)
            m_nMonth = month;
        const int day = (int)::SendDlgItemMessageW(m_hWnd, IDC_CAL_FIRST_DAY, CB_GETCURSEL, 0, 0);
        if (day >= 0)
            m_nStartDayOfWeek = day;
    } else {
        ::SendDlgItemMessageW(m_hWnd, IDC_CAL_MONTH, CB_SETCURSEL, m_nMonth, 0);
        ::SendDlgItemMessageW(m_hWnd, IDC_CAL_FIRST_DAY, CB_SETCURSEL, m_nStartDayOfWeek, 0);
    }
}

bool CCalendarReportPage::FieldsInRange()
{
    // Applies the limits of DoDataExchange to the field contents; the age is looked at only when
    // the year passes.
    return FieldInRange(IDC_CAL_YEAR, kFirstYear, kLastYear) && FieldInRange(IDC_CAL_AGE_UNDER, 0, kMostAge);
}

void CCalendarReportPage::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // Colours come from the members, so a repaint after ChooseColor shows the new choice at once.
    const struct { int id; COLORREF color; } swatches[] = {
        {IDC_CAL_BORDER_SWATCH, m_borderLineColor}, {IDC_CAL_LINE_SWATCH, m_lineColor}, {IDC_CAL_BACK_SWATCH, m_backColor}};
    for (const auto& w : swatches) {
        HWND swatch = ::GetDlgItem(m_hWnd, w.id);
        // A missing swatch is passed over, and the others are still painted.
        if (!swatch)
            continue;
        // The device context belongs to the page, so the swatch's client rectangle must be mapped
        // to page coordinates before filling.
        RECT rc;
        ::GetClientRect(swatch, &rc);
        ::MapWindowPoints(swatch, m_hWnd, (POINT*)&rc, 2);
        // Each brush is made and deleted within its own pass; the grey frame brush is a stock
        // object and is not deleted.
        HBRUSH fill = ::CreateSolidBrush(w.color);
        ::FillRect(dc, &rc, fill);
        ::FrameRect(dc, &rc, (HBRUSH)::GetStockObject(GRAY_BRUSH));
        ::DeleteObject(fill);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CCalendarReportPage::OnYearSpin(NMHDR* pNotify, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNotify);
    // Only the sign of iDelta counts, so an accelerated delta of 5 still moves one year. The
    // nonzero result set below stops the spin control from making its own change as well.
    m_nYear = StepField(IDC_CAL_YEAR, m_nYear, ud->iDelta > 0 ? 1 : -1, kFirstYear, kLastYear);
    *pResult = 1;   // the field shows the year
}

void CCalendarReportPage::OnYearKillFocus()
{
    // The spin position follows a typed year only after the whole page has passed the exchange;
    // otherwise it keeps its former position.
    if (UpdateData(TRUE))
        ::SendDlgItemMessageW(m_hWnd, IDC_CAL_YEAR_SPIN, UDM_SETPOS32, 0, m_nYear);
}

// A colour button: the colour dialog on the current colour; a different
// choice is kept, written at once and shown in the swatch.
void CCalendarReportPage::ChooseColor(COLORREF& color, void (*setter)(COLORREF), int swatchId)
{
    // The colour arrives by reference to the page's member and the setter writes the matching
    // setting, which lets the three buttons share this code. Cancel or the same colour changes
    // neither.
    CColorDialog dlg(color, CC_RGBINIT, this);
    if (dlg.DoModal() != IDOK || dlg.GetColor() == color)
        return;
    color = dlg.GetColor();
    setter(color);
    if (HWND swatch = ::GetDlgItem(m_hWnd, swatchId)) {
        // The area is invalidated on the page, not on the swatch control, since OnPaint of the
        // page draws it.
        RECT rc;
        ::GetClientRect(swatch, &rc);
        ::MapWindowPoints(swatch, m_hWnd, (POINT*)&rc, 2);
        ::InvalidateRect(m_hWnd, &rc, TRUE);
    }
}

void CCalendarReportPage::OnBorderColor()
{
    ChooseColor(m_borderLineColor, SetCalendarRptBorderLineColor, IDC_CAL_BORDER_SWATCH);
}

void CCalendarReportPage::OnLineColor() { ChooseColor(m_lineColor, SetCalendarRptLineColor, IDC_CAL_LINE_SWATCH); }

void CCalendarReportPage::OnBackColor() { ChooseColor(m_backColor, SetCalendarRptBackColor, IDC_CAL_BACK_SWATCH); }

void CCalendarReportPage::OnBoxStyle()
{
    // The box values are not members of the page, so they are read afresh each time the dialog
    // opens.
    const wchar_t* s = kCalSection;
    CBoxStyleDialog dlg(this);
    dlg.m_nCorners = ReadReportInt(s, L"BoxCorner");
    dlg.m_nLine = ReadReportInt(s, L"BoxLine");
    dlg.m_nShading = ReadReportInt(s, L"BoxShade");
    // Hides the shadow controls; accordingly the BoxShadow key is neither read nor written here.
    dlg.m_bShadowAvailable = 0;
    // Replaces the wall shade colour that the dialog's constructor put in; it must be set before
    // DoModal for the preview to use it.
    dlg.m_shadeColor = GetCalendarRptShadeColor();
    dlg.m_strCaption = LoadStringText(IDS_RPT_CAL_BOX_CAPTION).c_str();
    if (dlg.DoModal() != IDOK)
        return;
    // A style left unchosen is -1 in the dialog and is stored as 0.
    WriteReportInt(s, L"BoxCorner", std::max(0, dlg.m_nCorners));
    WriteReportInt(s, L"BoxLine", std::max(0, dlg.m_nLine));
    WriteReportInt(s, L"BoxShade", dlg.m_nShading);
    SetCalendarRptShadeColor(dlg.m_shadeColor);
}

// A negative count is shown as 0, because SetDlgItemInt is handed an unsigned number.
void CCalendarReportPage::ShowListTexts()
{
    // The calendar shows the selected individuals only: without a
    // selection the page says so (none selected) rather than keeping its
    // template's placeholder, and printing asks about an empty calendar.
    if (!m_hWnd)
        return;
    ::SetDlgItemTextW(m_hWnd, IDC_CAL_LIST_CAPTION, ListCaption());
    ::SetDlgItemInt(m_hWnd, IDC_CAL_LIST_COUNT, (UINT)std::max(0, ListCount()), TRUE);
}

void CCalendarReportPage::OnPersonList()
{
    // The list starts from record 1 unless the sheet has a start person, whose number is then
    // used.
    int32_t start = 1;
    if (m_pSheet && m_pSheet->m_pStart)
        start = m_pSheet->m_nStartRIN;
    // When the list returns false, the caption and count on the page stay as they were.
    if (!RunPersonList(start, true))
        return;
    ::SetDlgItemTextW(m_hWnd, IDC_CAL_LIST_CAPTION, ListCaption());
    ::SetDlgItemInt(m_hWnd, IDC_CAL_LIST_COUNT, (UINT)std::max(0, ListCount()), TRUE);
}

void CCalendarReportPage::SaveSettings()
{
    const wchar_t* s = kCalSection;
    WriteReportInts(s, MarginFields(m_layout, kPageMargins));
    // Once a year other than 0 is stored, the constructor uses the stored month and year instead
    // of today's.
    WriteReportInt(s, L"Year", m_nYear);
    WriteReportInts(s, IntFields());
    WriteReportInt(s, L"Month", m_nMonth);
}

// This tab adds nothing to the dispatch values.
void CCalendarReportPage::FillDispatchValues(ReportTabValues&) {}
