// ui/DateCalculatorDlg.h
// The date calculator: a modal dialog that relates a first date, a second
// date and a span of years, months and days. Given any two it computes the
// third; given all three it asks which one to compute. Dates are typed in
// any form the date parser reads or picked in two month calendars.
// The span arithmetic is kept in plain functions on astronomical years
// (1 BC is year 0) so that it can be checked without a window.
// Invariants:
//  (1) months run 1..12 and have 31, 30 or 28/29 days by the Gregorian
//      rule for every year;
//  (2) a computed day never lies beyond its month: subtraction cuts it to
//      the month's last day, addition carries it to day 1 of the next month.
//  (3) the two date texts and the three span numbers live in rich-edit
//      fields and pass in and out only through them (RichEditField.h (1)).
// Calls: CDate (dates/Date.h), the dialog base, the rich-edit field, the
// program's message box; the record numbers of the open family file through
// the K5_ functions (GetIndividualRinSpan).
#ifndef KYV_UI_DATECALCULATORDLG_H
#define KYV_UI_DATECALCULATORDLG_H

#include "ui/KyvDialog.h"
#include "ui/RichEditField.h"
#include "dates/Date.h"

struct CalcDay {
    int year;    // astronomical: 0 = 1 BC, -1 = 2 BC
    int month;   // 1..12
    int day;     // 1..31
};

struct CalcSpan {
    int years;   // 0..9999
    int months;  // 0..12
    int days;    // 0..366
};

// first = second - span.
CalcDay SubtractDateSpan(const CalcDay& second, const CalcSpan& span);
// second = first + span.
CalcDay AddDateSpan(const CalcDay& first, const CalcSpan& span);
// The span from first to second (first not after second).
CalcSpan ComputeDateSpan(const CalcDay& first, const CalcDay& second);

// What Calculate computes.
enum DateCalcMode { kCalcNone = 0, kCalcFirstDate = 1, kCalcSpan = 2, kCalcSecondDate = 3 };

// Month calendars cannot show dates before October 1752 or BC dates.
bool MonthCalendarCanShow(const CalcDay& d);

// Number of individual record numbers from the first to the last existing
// RIN of the open family file (both counted); 1 when none exists.
LONG GetIndividualRinSpan();

class CDateCalculatorDlg : public CKyvDialog {
public:
    explicit CDateCalculatorDlg(CWnd* pParent = nullptr);

    CString m_strFirst;       // first date text (1113)
    CString m_strSecond;      // second date text (1327)
    int m_nYears = 0;         // span (1320, 1323, 1129)
    int m_nMonths = 0;
    int m_nDays = 0;
    CRichEditField m_firstField;    // 1113
    CRichEditField m_secondField;   // 1327
    CRichEditField m_yearsField;    // 1320, at most 4 characters
    CRichEditField m_monthsField;   // 1323, at most 2
    CRichEditField m_daysField;     // 1129, at most 3

    // Runs the calculation as the Calculate button does.
    void Calculate();
    // Empties both dates and the span.
    void Clear();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnCalculate() { Calculate(); }
    void OnClear() { Clear(); }
    void OnKillFocusFirst() { CheckFieldOnLeave(true); }
    void OnKillFocusSecond() { CheckFieldOnLeave(false); }
    void OnSelChangeFirst(NMHDR* pNMHDR, LRESULT* pResult) { TakePicked(true, pNMHDR, pResult); }
    void OnSelChangeSecond(NMHDR* pNMHDR, LRESULT* pResult) { TakePicked(false, pNMHDR, pResult); }

    // Shows a recognised date in its text field and month calendar (or the
    // display that stands in for dates the calendar cannot show).
    void ShowDate(bool first, CDate& date, const CString& text);
    // Reads a date text into date; false after the message and with the
    // focus back on the field.
    bool ReadDateField(bool first, CDate& date);
    void CheckFieldOnLeave(bool first);
    void TakePicked(bool first, NMHDR* pNMHDR, LRESULT* pResult);
    void SetCalendar(bool first, const CalcDay& d);
    // Set while a refused date is reported and its field takes the focus
    // back, so the focus changes this causes check nothing again.
    bool m_bReporting = false;
    void ShowCalendar(bool first, bool show);
    // Grows a calendar's place (client coordinates) to width x height,
    // moving the controls right of it and below it and growing the dialog.
    void MakeRoom(CRect& place, int width, int height);
    CRichEditField& DateField(bool first) { return first ? m_firstField : m_secondField; }

    DECLARE_MESSAGE_MAP()
};

// The question dialog for three given values: IDOK the first date, 998 the
// span, 999 the second date, IDCANCEL nothing.
class CDateCalcChoiceDlg : public CKyvDialog {
public:
    explicit CDateCalcChoiceDlg(CWnd* pParent = nullptr);
protected:
    void OnSpan();
    void OnSecond();
    DECLARE_MESSAGE_MAP()
};

#endif
