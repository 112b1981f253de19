// ui/DateCalculatorDlg.cpp
// The date calculator (see the header; keeps (1), (2)).
#include "ui/DateCalculatorDlg.h"

#include "ui/CalendarLayout.h"
#include "ui/MessageBox.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"

#include <commctrl.h>
#include <algorithm>
#include <stdlib.h>

// ---- Span arithmetic ------------------------------------------------------------

namespace {

// Changes both arguments in place: January 2024 becomes December 2023.
void PreviousMonth(int& month, int& year)
{
    if (--month < 1) {
        month = 12;
        --year;
    }
}

void NextMonth(int& month, int& year)
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

} // namespace

// Takes off years and months first, then days, and fits the day to the month last. 10 March 2024
// less 15 days gives day -5, and February's 29 days make it 24 February.
CalcDay SubtractDateSpan(const CalcDay& second, const CalcSpan& span)
{
    CalcDay d;
    d.year = second.year - span.years;
    d.month = second.month - span.months;
    // One correction is enough because the dialog accepts at most 12 months: month 1 less 12 is
    // -11, which becomes 1.
    if (d.month <= 0) {
        d.month += 12;
        --d.year;
    }
    d.day = second.day - span.days;
    // Day 0 is the last day of the month before, so 0 has to borrow as well.
    while (d.day <= 0) {
        PreviousMonth(d.month, d.year);
        d.day += CalendarMonthLength(d.month, d.year);
    }
    // 31 March 2024 less one month arrives at 31 February and becomes 29 February.
    int length = CalendarMonthLength(d.month, d.year);
    if (d.day > length)
        d.day = length;
    return d;
}

// Adds years and months first, then uses up the days month by month. 20 January 2023 plus 45 days:
// 11 days reach the end of January, 28 pass February, and the remaining 6 give 6 March.
CalcDay AddDateSpan(const CalcDay& first, const CalcSpan& span)
{
    CalcDay d;
    d.year = first.year + span.years;
    d.month = first.month + span.months;
    // With at most 12 months added the sum is no more than 24, so subtracting once is enough.
    if (d.month > 12) {
        d.month -= 12;
        ++d.year;
    }
    d.day = first.day;
    int rest = span.days;
    while (rest > 0 && d.day + rest > CalendarMonthLength(d.month, d.year)) {
        rest -= CalendarMonthLength(d.month, d.year) - d.day;
        // Day 0 of the next month is the last day of this one, so the remaining days can be added
        // directly.
        d.day = 0;
        NextMonth(d.month, d.year);
    }
    d.day += rest;
    // Reached when no days were to be added and the month is too short: 31 January 2023 plus one
    // month becomes 1 March. SubtractDateSpan goes to the month's last day instead.
    if (d.day > CalendarMonthLength(d.month, d.year)) {
        d.day = 1;
        NextMonth(d.month, d.year);
    }
    return d;
}

// Expects first not to be later than second; Calculate checks this. From 20 January to 10 March
// 2023 the day borrows February: 28 - 20 = 8 days plus 10 make 18, and January to February leaves
// 1 month.
CalcSpan ComputeDateSpan(const CalcDay& first, const CalcDay& second)
{
    CalcSpan s;
    int year2 = second.year, month2 = second.month;
    if (second.day < first.day) {
        // Days left in the borrowed month from the first day (none when the
        // month is shorter than that day), then the second date's days.
        PreviousMonth(month2, year2);
        int left = CalendarMonthLength(month2, year2) - first.day;
        s.days = (left > 0 ? left : 0) + second.day;
    } else {
        s.days = second.day - first.day;
    }
    // Borrows a year: from November 2022 to February 2024 gives 2 + 12 - 11 = 3 months, and 2023 -
    // 2022 = 1 year. month2 and year2 may already have gone back a month above.
    if (month2 < first.month) {
        --year2;
        s.months = month2 + 12 - first.month;
    } else {
        s.months = month2 - first.month;
    }
    s.years = abs(year2 - first.year);
    return s;
}

bool MonthCalendarCanShow(const CalcDay& d)
{
    // Year and month are compared as one number: October 1752 gives 175210 and fits, September
    // gives 175209 and does not.
    return d.year >= 1 && d.year * 100 + d.month >= 175210;
}

LONG GetIndividualRinSpan()
{
    LONG last = K5_GetRIN(0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious);
    LONG first = K5_GetRIN(1, kRinIndividual, kNavThisOrNext);
    // In 64 bits: a damaged file's numbers cannot overflow the difference.
    long long span = llabs((long long)last - first) + 1;
    // The 64-bit span may be larger than a LONG holds, so it is capped at the largest one.
    return span > 0x7FFFFFFF ? 0x7FFFFFFF : (LONG)span;
}

// ---- Between CDate and the arithmetic --------------------------------------------

namespace {

// A recognised date as day, month and astronomical year; a missing month or
// day counts as 1.
CalcDay DayOfDate(const CDate& date)
{
    CalcDay d;
    int year = date.GetYear();
    // Astronomical years have a year 0, which keeps the arithmetic continuous across the change of
    // era: 1 BC is 0 and 44 BC is -43. abs accepts the stored year with either sign.
    d.year = date.IsBC() ? 1 - abs(year) : year;
    d.month = date.GetMonth() > 0 ? date.GetMonth() : 1;
    d.day = date.GetDay() > 0 ? date.GetDay() : 1;
    return d;
}

// Years before 1 are written as BC.
void SetDateFromDay(CDate& date, const CalcDay& d)
{
    // The reverse of DayOfDate: year 0 is written as 1 BC, year -43 as 44 BC.
    if (d.year < 1)
        date.SetFromParts(1 - d.year, d.month, d.day, 0, 0, 0, true);
    else
        date.SetFromParts(d.year, d.month, d.day);
}

int CalendarId(bool first) { return first ? IDC_DATECALC_CALENDAR1 : IDC_DATECALC_CALENDAR2; }
int DisplayId(bool first) { return first ? IDC_DATECALC_DISPLAY1 : IDC_DATECALC_DISPLAY2; }
int FieldId(bool first) { return first ? IDC_DATECALC_FIRST : IDC_DATECALC_SECOND; }

CalcDay Today()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return { st.wYear, st.wMonth, st.wDay };
}

} // namespace

// ---- The dialog ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDateCalculatorDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_DATECALC_CALCULATE, OnCalculate)
    ON_BN_CLICKED(IDC_DATECALC_CLEAR, OnClear)
    ON_EN_KILLFOCUS(IDC_DATECALC_FIRST, OnKillFocusFirst)
    ON_EN_KILLFOCUS(IDC_DATECALC_SECOND, OnKillFocusSecond)
    ON_NOTIFY(MCN_SELCHANGE, IDC_DATECALC_CALENDAR1, OnSelChangeFirst)
    ON_NOTIFY(MCN_SELCHANGE, IDC_DATECALC_CALENDAR2, OnSelChangeSecond)
END_MESSAGE_MAP()

CDateCalculatorDlg::CDateCalculatorDlg(CWnd* pParent)
    : CKyvDialog(IDD_DATE_CALCULATOR, pParent)
{
    // The rich edit and month calendar window classes must be registered before the dialog is
    // created from its template, since a control of an unknown class makes the creation fail. The
    // constructor runs early enough for that.
    LoadRichEditLibrary();
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_DATE_CLASSES };
    InitCommonControlsEx(&icc);
}

// Moves the texts and numbers between fields and members. A range check follows directly on its
// number's transfer because it refers to the control transferred last. SubtractDateSpan and
// AddDateSpan rely on the limit of 12 months for their single year correction.
void CDateCalculatorDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DATECALC_FIRST, m_strFirst);
    DDX_Text(pDX, IDC_DATECALC_SECOND, m_strSecond);
    DDX_Text(pDX, IDC_DATECALC_YEARS, m_nYears);
    DDV_MinMaxInt(pDX, m_nYears, 0, 9999);
    DDX_Text(pDX, IDC_DATECALC_MONTHS, m_nMonths);
    DDV_MinMaxInt(pDX, m_nMonths, 0, 12);
    DDX_Text(pDX, IDC_DATECALC_DAYS, m_nDays);
    DDV_MinMaxInt(pDX, m_nDays, 0, 366);
}

BOOL CDateCalculatorDlg::OnInitDialog()
{
    // The fields are bound and prepared while still empty (the text mode
    // can only change then), before the first data exchange fills them.
    struct { CRichEditField* field; int id; int limit; } fields[] = {
        { &m_firstField, IDC_DATECALC_FIRST, 0 }, { &m_secondField, IDC_DATECALC_SECOND, 0 },
        { &m_yearsField, IDC_DATECALC_YEARS, 4 }, { &m_monthsField, IDC_DATECALC_MONTHS, 2 },
        { &m_daysField, IDC_DATECALC_DAYS, 3 },
    };
    // A limit of 0 leaves the length of the date fields alone. The others allow as many digits as
    // the largest value accepted in DoDataExchange: 9999, 12 and 366.
    for (const auto& f : fields) {
        f.field->SubclassDlgItem(f.id, this);
        f.field->InitControl(3);
        if (f.limit)
            f.field->LimitText(f.limit);
    }
    CKyvDialog::OnInitDialog();
    // Each calendar gets its minimum size, centred on its place; where the
    // calendar needs more than its place (a wider face than the template's),
    // the controls right of it and below it move away and the dialog grows,
    // so the two calendars never overlap each other or the fields below.
    for (bool first : { true, false }) {
        HWND cal = ::GetDlgItem(m_hWnd, CalendarId(first));
        HWND display = ::GetDlgItem(m_hWnd, DisplayId(first));
        if (cal) {
            // Read anew in each pass, since making room for the first calendar may have moved the
            // second.
            CRect place, need;
            ::GetWindowRect(cal, &place);
            ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&place, 2);
            // If the control cannot tell its minimum size, the calendar keeps the place from the
            // template.
            if (MonthCal_GetMinReqRect(cal, &need) && need.Width() > 0) {
                // Enlarges place where needed, so the margins computed next are not negative. A
                // calendar 180 wide on a place 200 wide starts 10 pixels further right.
                MakeRoom(place, need.Width(), need.Height());
                int x = place.left + (place.Width() - need.Width()) / 2;
                int y = place.top + (place.Height() - need.Height()) / 2;
                place = CRect(x, y, x + need.Width(), y + need.Height());
                ::MoveWindow(cal, place.left, place.top, place.Width(), place.Height(), TRUE);
            }
            // The text display gets the same rectangle as the calendar, so ShowCalendar can
            // exchange one for the other.
            if (display)
                ::MoveWindow(display, place.left, place.top, place.Width(), place.Height(), TRUE);
        }
        SetCalendar(first, Today());
        ShowCalendar(first, true);
    }
    return TRUE;
}

void CDateCalculatorDlg::MakeRoom(CRect& place, int width, int height)
{
    // Width and height are treated separately: a calendar 20 pixels too wide but low enough moves
    // its right-hand neighbours and leaves the controls below alone.
    const int wider = std::max(0, width - place.Width()), taller = std::max(0, height - place.Height());
    if (!wider && !taller) return;
    // Every other child right of the place moves right, every child below
    // it moves down; the place itself grows.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        if (r == place) continue;   // the calendar and the display on its place
        // Compared with the old edges of the place, which is why it grows after the loop. A
        // control both right of it and below it moves in both directions.
        const int dx = r.left >= place.right ? wider : 0, dy = r.top >= place.bottom ? taller : 0;
        if (dx || dy) ::SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    place.right += wider;
    place.bottom += taller;
    // The frame keeps its thickness, so adding the same amounts to the outer size enlarges the
    // client area by exactly that much.
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.Width() + wider, window.Height() + taller,
                   SWP_NOMOVE | SWP_NOZORDER);
}

void CDateCalculatorDlg::OnCancel()
{
    // Has to come before the base class ends the dialog, because Clear still writes to the
    // controls.
    Clear();
    CKyvDialog::OnCancel();
}

void CDateCalculatorDlg::SetCalendar(bool first, const CalcDay& d)
{
    SYSTEMTIME st = {};
    // A year below 1 does not fit the unsigned field. The 1 put in its place is not sent, since
    // MonthCalendarCanShow refuses such a date and the calendar keeps its selection.
    st.wYear = (WORD)(d.year > 0 ? d.year : 1);
    st.wMonth = (WORD)d.month;
    st.wDay = (WORD)d.day;
    if (MonthCalendarCanShow(d))
        ::SendDlgItemMessageW(m_hWnd, CalendarId(first), MCM_SETCURSEL, 0, (LPARAM)&st);
}

// The two controls share one place, so showing one hides the other.
void CDateCalculatorDlg::ShowCalendar(bool first, bool show)
{
    ::ShowWindow(::GetDlgItem(m_hWnd, CalendarId(first)), show ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, DisplayId(first)), show ? SW_HIDE : SW_SHOW);
}

// Brings the field, its member and the calendar to the same date. The member has to change with
// the field, or the next UpdateData(FALSE) would write the old text back.
void CDateCalculatorDlg::ShowDate(bool first, CDate& date, const CString& text)
{
    CalcDay d = DayOfDate(date);
    DateField(first).SetText(text);
    (first ? m_strFirst : m_strSecond) = text;
    SetCalendar(first, d);
    bool fits = MonthCalendarCanShow(d);
    // A date too early for the calendar appears as text in the display control that takes its
    // place.
    if (!fits)
        ::SetDlgItemTextW(m_hWnd, DisplayId(first), text);
    ShowCalendar(first, fits);
}

bool CDateCalculatorDlg::ReadDateField(bool first, CDate& date)
{
    CString text;
    DateField(first).GetText(text);
    // Copied before the check, so the message quotes what was typed even if the check changes
    // text.
    CString typed = text;
    // A date with year 0 is refused as well, because the span arithmetic needs a year to start
    // from.
    if (date.CheckEnteredText(text, true, false, false) != 1 || !date.HasValue() || date.GetYear() == 0) {
        CString tail;
        tail.LoadString(IDS_DATECALC_NOT_A_DATE);
        // The message box takes the focus and can so trigger the check on leaving a field. The
        // flag makes CheckFieldOnLeave return at once, so no second message appears on top of the
        // first.
        m_bReporting = true;
        ShowMessage(typed + tail, MB_OK);
        // The focus goes back through the dialog manager, after this message.
        ::PostMessageW(m_hWnd, WM_NEXTDLGCTL, (WPARAM)::GetDlgItem(m_hWnd, FieldId(first)), TRUE);
        m_bReporting = false;
        return false;
    }
    ShowDate(first, date, text);
    return true;
}

void CDateCalculatorDlg::CheckFieldOnLeave(bool first)
{
    if (m_bReporting)
        return;
    // Only a move to another control of the dialog is checked: not one to
    // Cancel or Clear, and not the focus leaving the dialog (another window,
    // a message box, the dialog closing).
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(m_hWnd, focus) || focus == ::GetDlgItem(m_hWnd, IDCANCEL) ||
        focus == ::GetDlgItem(m_hWnd, IDC_DATECALC_CLEAR))
        return;
    CString text;
    DateField(first).GetText(text);
    // An emptied field is allowed, as it may be the value to calculate. The calendar returns in
    // case a text display had replaced it.
    if (text.IsEmpty()) {
        (first ? m_strFirst : m_strSecond).Empty();
        ShowCalendar(first, true);
        return;
    }
    // The date itself is not needed here; the call is made for the message or the updated display.
    CDate scratch;
    ReadDateField(first, scratch);
}

// Carries a day picked in the calendar over to the field and its member. The calendar already
// shows that day, so it is not set again.
void CDateCalculatorDlg::TakePicked(bool first, NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMSELCHANGE* sel = reinterpret_cast<const NMSELCHANGE*>(pNMHDR);
    CDate date;
    date.SetFromParts(sel->stSelStart.wYear, sel->stSelStart.wMonth, sel->stSelStart.wDay);
    CString text = date.FormatText(false);
    DateField(first).SetText(text);
    (first ? m_strFirst : m_strSecond) = text;
    *pResult = 0;
}

void CDateCalculatorDlg::Calculate()
{
    // Fetches the fields into the members; a number out of range is reported by the exchange
    // itself and ends the calculation.
    if (!UpdateData(TRUE))
        return;
    bool haveFirst = !m_strFirst.IsEmpty(), haveSecond = !m_strSecond.IsEmpty();
    // A span of zero counts as not given, so two dates and three zeros mean that the span is
    // wanted.
    bool haveSpan = m_nYears != 0 || m_nMonths != 0 || m_nDays != 0;
    int given = (haveFirst ? 1 : 0) + (haveSecond ? 1 : 0) + (haveSpan ? 1 : 0);
    if (given < 2) {
        ShowMessageId(IDS_DATECALC_TOO_FEW, MB_OK);
        return;
    }
    DateCalcMode mode;
    // With all three values present the user picks the one to recalculate. It is emptied and then
    // treated like a missing one; closing the question any other way leaves everything unchanged.
    if (given == 3) {
        CDateCalcChoiceDlg choice(this);
        switch (choice.DoModal()) {
        case IDOK: mode = kCalcFirstDate; m_strFirst.Empty(); break;
        case IDC_DATECALC_CHOOSE_SPAN: mode = kCalcSpan; m_nYears = m_nMonths = m_nDays = 0; break;
        case IDC_DATECALC_CHOOSE_SECOND: mode = kCalcSecondDate; m_strSecond.Empty(); break;
        default: return;
        }
        UpdateData(FALSE);
    } else {
        // Exactly two values are given here, so the missing one determines the mode.
        mode = !haveFirst ? kCalcFirstDate : !haveSecond ? kCalcSecondDate : kCalcSpan;
    }

    CDate first, second;
    // The date to be calculated is not read, as its field is empty. ReadDateField has already
    // reported a bad date when it returns false.
    if (mode != kCalcFirstDate && !ReadDateField(true, first))
        return;
    if (mode != kCalcSecondDate && !ReadDateField(false, second))
        return;
    const CalcSpan span = { m_nYears, m_nMonths, m_nDays };
    switch (mode) {
    case kCalcFirstDate: {
        CDate result;
        // The subtraction may cross the change of era: year 5 less 10 years is -5, written as 6
        // BC.
        SetDateFromDay(result, SubtractDateSpan(DayOfDate(second), span));
        ShowDate(true, result, result.FormatText(false));
        break;
    }
    case kCalcSecondDate: {
        CDate result;
        SetDateFromDay(result, AddDateSpan(DayOfDate(first), span));
        ShowDate(false, result, result.FormatText(false));
        break;
    }
    case kCalcSpan: {
        // ComputeDateSpan needs the dates in order. The return leaves the fields as they are.
        if (first.CompareOrder(second) > 0) {
            ShowMessageId(IDS_DATECALC_FIRST_AFTER_SECOND, MB_OK);
            return;
        }
        CalcSpan s = ComputeDateSpan(DayOfDate(first), DayOfDate(second));
        m_nYears = s.years;
        m_nMonths = s.months;
        m_nDays = s.days;
        break;
    }
    default:
        return;
    }
    // Writes the new span into its fields. A calculated date is safe from being overwritten with
    // an old text because ShowDate has already put it into the member.
    UpdateData(FALSE);
}

void CDateCalculatorDlg::Clear()
{
    m_strFirst.Empty();
    m_strSecond.Empty();
    m_nYears = m_nMonths = m_nDays = 0;
    for (bool first : { true, false }) {
        SetCalendar(first, Today());
        ShowCalendar(first, true);
    }
    // The members were emptied above; this last step carries the empty texts and zeros to the
    // fields.
    UpdateData(FALSE);
}

// ---- The question for three values -------------------------------------------------------

BEGIN_MESSAGE_MAP(CDateCalcChoiceDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_DATECALC_CHOOSE_SPAN, OnSpan)
    ON_BN_CLICKED(IDC_DATECALC_CHOOSE_SECOND, OnSecond)
END_MESSAGE_MAP()

CDateCalcChoiceDlg::CDateCalcChoiceDlg(CWnd* pParent)
    : CKyvDialog(IDD_DATE_CALC_CHOICE, pParent)
{
}

// The value given to EndDialog is what DoModal returns, and Calculate selects the mode by it. Here
// the span is to be recalculated.
void CDateCalcChoiceDlg::OnSpan() { EndDialog(IDC_DATECALC_CHOOSE_SPAN); }
void CDateCalcChoiceDlg::OnSecond() { EndDialog(IDC_DATECALC_CHOOSE_SECOND); }
