// tests/ui/DateCalculatorTest.cpp
// The span arithmetic of the date calculator, and the dialog on a real
// window computing a span, a date and refusing too few values.
#include <gtest/gtest.h>

#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/DateCalculatorDlg.h"

#include <algorithm>
#include <vector>

namespace {

// Compares year, month and day one by one, so the EXPECT_TRUE checks on it can only say that two
// dates differ; the table's why text names the case that failed.
bool Same(const CalcDay& a, const CalcDay& b) { return a.year == b.year && a.month == b.month && a.day == b.day; }

} // namespace

// Runs each calculation from a table of plain dates and spans, with no window or database. The
// rows also fix the limits of the calendar control.
TEST(DateCalculator, SpanArithmetic)
{
    // Adding a month to 31 Jan 1900 would land on 31 Feb, which does not exist, so the result
    // rolls on to 1 March. The 366 day row comes back to 20 Feb because 29 Feb 2000 lies between.
    // In the last row -5 + 10 gives 5, so year 0 counts as a year like the others.
    struct { CalcDay first; CalcSpan span; CalcDay second; const char* why; } add[] = {
        { { 1900, 1, 31 }, { 0, 1, 0 }, { 1900, 3, 1 }, "beyond the month's end: day 1 of the next" },
        { { 1900, 12, 31 }, { 0, 0, 1 }, { 1901, 1, 1 }, "into the next year" },
        { { 1900, 1, 1 }, { 1, 2, 14 }, { 1901, 3, 15 }, "years, months and days" },
        { { 2000, 2, 20 }, { 0, 0, 366 }, { 2001, 2, 20 }, "a leap year's days" },
        { { 1999, 11, 15 }, { 0, 3, 0 }, { 2000, 2, 15 }, "months over the year end" },
        { { -5, 6, 1 }, { 10, 0, 0 }, { 5, 6, 1 }, "astronomical years over 1 BC" },
    };
    for (const auto& c : add)
        EXPECT_TRUE(Same(c.second, AddDateSpan(c.first, c.span))) << c.why;

    // Subtraction treats a missing day differently from addition: it stays in the month reached
    // and takes its last day. 31 March less one month is 28 Feb in 1900 but 29 Feb in 2000.
    struct { CalcDay second; CalcSpan span; CalcDay first; const char* why; } sub[] = {
        { { 1900, 3, 31 }, { 0, 1, 0 }, { 1900, 2, 28 }, "cut to the month's end" },
        { { 2000, 3, 31 }, { 0, 1, 0 }, { 2000, 2, 29 }, "leap February" },
        { { 1901, 3, 15 }, { 1, 2, 14 }, { 1900, 1, 1 }, "back over years" },
        { { 1901, 1, 5 }, { 0, 0, 10 }, { 1900, 12, 26 }, "days back over the year end" },
        { { 1900, 1, 15 }, { 0, 1, 0 }, { 1899, 12, 15 }, "month back over the year end" },
    };
    for (const auto& c : sub)
        EXPECT_TRUE(Same(c.first, SubtractDateSpan(c.second, c.span))) << c.why;

    // 30 and 31 Jan 1900 both give one month and one day to 1 March: the month step ends on 28
    // Feb, with one day left. Different first dates can therefore share a span, and a span added
    // back need not return the same date.
    struct { CalcDay first, second; CalcSpan span; } spans[] = {
        { { 1900, 1, 1 }, { 1901, 3, 15 }, { 1, 2, 14 } },
        { { 1900, 1, 31 }, { 1900, 3, 1 }, { 0, 1, 1 } },   // never a negative day count
        { { 1900, 1, 30 }, { 1900, 3, 1 }, { 0, 1, 1 } },
        { { 1899, 12, 20 }, { 1900, 1, 5 }, { 0, 0, 16 } },
        { { 1900, 5, 5 }, { 1900, 5, 5 }, { 0, 0, 0 } },
    };
    for (const auto& c : spans) {
        CalcSpan s = ComputeDateSpan(c.first, c.second);
        EXPECT_EQ(c.span.years, s.years);
        EXPECT_EQ(c.span.months, s.months);
        EXPECT_EQ(c.span.days, s.days);
    }
    // The accepted range begins exactly between these two days. Year 0 with the same month and day
    // is refused, which shows that the year counts too.
    EXPECT_FALSE(MonthCalendarCanShow({ 1752, 9, 30 }));
    EXPECT_TRUE(MonthCalendarCanShow({ 1752, 10, 1 }));
    EXPECT_FALSE(MonthCalendarCanShow({ 0, 10, 1 }));
}

namespace {

// Holds a modeless calculator for the length of one test, so the test keeps control and can call
// Calculate directly. Tests check created before they touch the controls.
struct CalculatorWindow {
    CalculatorWindow()
    {
        // Chosen before Create, so the language setting is in place when the dialog is built.
        uitest::UseEnglishLibrary();
        // The window must also be shown, because IsWindowVisible reports a child as hidden while
        // its parent is.
        created = dlg.Create(IDD_DATE_CALCULATOR) != FALSE;
        if (created)
            dlg.ShowWindow(SW_SHOW);
    }
    // Destroys the window only if Create succeeded, while dlg is still alive.
    ~CalculatorWindow() { if (created) dlg.DestroyWindow(); }
    // Replaces the whole content of the control, so an empty string clears a value left by an
    // earlier step.
    void Type(int id, const wchar_t* text) { ::SetDlgItemTextW(dlg, id, text); }
    CString Text(int id) { CString s; dlg.GetDlgItemText(id, s); return s; }
    bool Visible(int id) { return ::IsWindowVisible(::GetDlgItem(dlg, id)) != FALSE; }
    CDateCalculatorDlg dlg;
    bool created = false;
};

} // namespace

TEST(DateCalculator, DialogComputesTheMissingValue)
{
    // Declared before the window, so it is destroyed after it and covers the dialog's whole life.
    DateLibraryScope dates;
    CalculatorWindow w;
    ASSERT_TRUE(w.created);
    uitest::MessageBoxCapture boxes;

    w.Type(IDC_DATECALC_FIRST, L"1 Jan 1900");
    w.Type(IDC_DATECALC_SECOND, L"15 Mar 1901");
    w.dlg.Calculate();
    EXPECT_EQ(1, w.dlg.m_nYears);
    EXPECT_EQ(2, w.dlg.m_nMonths);
    EXPECT_EQ(14, w.dlg.m_nDays);
    EXPECT_STREQ(L"14", w.Text(IDC_DATECALC_DAYS));
    // The failure message shows the first captured box, narrowed character by character; the empty
    // check keeps it from indexing an empty list.
    EXPECT_TRUE(boxes.Boxes().empty()) << (boxes.Boxes().empty() ? std::string() : std::string(boxes.Boxes()[0].text.begin(), boxes.Boxes()[0].text.end()));

    // Second date from the first and the span.
    w.Type(IDC_DATECALC_FIRST, L"31 Jan 1900");
    // The empty second date is now the missing value. The span fields are typed anew because the
    // previous calculation left 1, 2 and 14 in them.
    w.Type(IDC_DATECALC_SECOND, L"");
    w.Type(IDC_DATECALC_YEARS, L"0");
    w.Type(IDC_DATECALC_MONTHS, L"1");
    w.Type(IDC_DATECALC_DAYS, L"0");
    w.dlg.Calculate();
    // Reads the displayed text back through CDate, so the test depends on the date and not on how
    // it is formatted.
    CDate check;
    CString text = w.Text(IDC_DATECALC_SECOND);
    ASSERT_EQ(1, check.SetText(text)) << (LPCWSTR)text;
    EXPECT_EQ(1900, check.GetYear());
    EXPECT_EQ(3, check.GetMonth());
    EXPECT_EQ(1, check.GetDay());

    // A date before October 1752 shows in the display, not the calendar.
    w.Type(IDC_DATECALC_FIRST, L"1 Jan 1700");
    w.Type(IDC_DATECALC_SECOND, L"1 Jan 1800");
    // Clears the month left from the step before, which makes the whole span zero. Two dates with
    // a zero span are computed without the question that three given values raise.
    w.Type(IDC_DATECALC_MONTHS, L"0");
    w.dlg.Calculate();
    EXPECT_EQ(100, w.dlg.m_nYears);
    EXPECT_TRUE(w.Visible(IDC_DATECALC_DISPLAY1));
    EXPECT_FALSE(w.Visible(IDC_DATECALC_CALENDAR1));
    EXPECT_TRUE(w.Visible(IDC_DATECALC_CALENDAR2));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DateCalculator, DialogRefusesTooFewValuesAndReversedDates)
{
    DateLibraryScope dates;
    CalculatorWindow w;
    ASSERT_TRUE(w.created);
    {
        // Each block has its own capture, so the count of one and index 0 refer to that step's box
        // alone.
        uitest::MessageBoxCapture boxes;
        w.Type(IDC_DATECALC_YEARS, L"3");
        w.dlg.Calculate();   // only the span
        ASSERT_EQ(1u, boxes.Boxes().size());
        CString expected;
        expected.LoadString(IDS_DATECALC_TOO_FEW);
        EXPECT_EQ(std::wstring(expected), boxes.Boxes()[0].text);
    }
    {
        uitest::MessageBoxCapture boxes;
        // Removes the 3 years from the first block; with both dates typed they would make a third
        // value.
        w.dlg.Clear();
        w.Type(IDC_DATECALC_FIRST, L"5 May 1950");
        w.Type(IDC_DATECALC_SECOND, L"1 May 1950");
        w.dlg.Calculate();
        ASSERT_EQ(1u, boxes.Boxes().size());
        CString expected;
        expected.LoadString(IDS_DATECALC_FIRST_AFTER_SECOND);
        EXPECT_EQ(std::wstring(expected), boxes.Boxes()[0].text);
        // The dates lie four days apart, so 0 shows that the refused calculation stored no day
        // count.
        EXPECT_EQ(0, w.dlg.m_nDays);
    }
    {
        uitest::MessageBoxCapture boxes;
        w.Type(IDC_DATECALC_FIRST, L"banana");
        w.dlg.Calculate();
        ASSERT_EQ(1u, boxes.Boxes().size());
        // Position 0 means the message begins with the text that could not be read.
        EXPECT_EQ(0u, boxes.Boxes()[0].text.find(L"banana"));
    }
}

TEST(DateCalculator, ThreeValuesAskWhichToCompute)
{
    DateLibraryScope dates;
    CalculatorWindow w;
    ASSERT_TRUE(w.created);
    uitest::MessageBoxCapture boxes;
    w.Type(IDC_DATECALC_FIRST, L"1 Jan 1900");
    w.Type(IDC_DATECALC_SECOND, L"15 Mar 1901");
    w.Type(IDC_DATECALC_YEARS, L"7");
    w.Type(IDC_DATECALC_DAYS, L"3");
    // Scheduled before Calculate, which waits for the choice and would leave the test no chance to
    // answer. The click is posted, so the callback returns before it is handled. It goes to the
    // first dialog listed, which must be the one asking.
    uitest::RunSoon([] {
        std::vector<HWND> dialogs = uitest::ThreadDialogs();
        if (!dialogs.empty())
            PostMessageW(dialogs[0], WM_COMMAND, MAKEWPARAM(IDC_DATECALC_CHOOSE_SPAN, BN_CLICKED), 0);
    });
    w.dlg.Calculate();
    // The span worked out from the two dates replaces the typed 7 years and 3 days, and fills the
    // month left blank.
    EXPECT_EQ(1, w.dlg.m_nYears);
    EXPECT_EQ(2, w.dlg.m_nMonths);
    EXPECT_EQ(14, w.dlg.m_nDays);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DateCalculator, FieldsAreRichEditFieldsWithTheirLimits)
{
    DateLibraryScope dates;
    CalculatorWindow w;
    ASSERT_TRUE(w.created);
    // A limit of 0 marks a field whose limit is not checked. The others are counts of characters,
    // so years can reach 9999, months 99 and days 999.
    struct { CRichEditField* field; int id; int limit; } fields[] = {
        { &w.dlg.m_firstField, IDC_DATECALC_FIRST, 0 }, { &w.dlg.m_secondField, IDC_DATECALC_SECOND, 0 },
        { &w.dlg.m_yearsField, IDC_DATECALC_YEARS, 4 }, { &w.dlg.m_monthsField, IDC_DATECALC_MONTHS, 2 },
        { &w.dlg.m_daysField, IDC_DATECALC_DAYS, 3 },
    };
    for (const auto& f : fields) {
        // Equal handles prove that the member object is attached to the dialog's own control and
        // not to a separate window.
        EXPECT_EQ(f.field->m_hWnd, ::GetDlgItem(w.dlg, f.id)) << f.id;
        wchar_t cls[32] = L"";
        ::GetClassNameW(f.field->m_hWnd, cls, 32);
        EXPECT_STREQ(L"RichEdit20W", cls);
        EXPECT_EQ(3, f.field->m_nImeKind);
        if (f.limit) {
            EXPECT_EQ(f.limit, (int)f.field->SendMessage(EM_GETLIMITTEXT)) << f.id;
        }
    }
}

TEST(DateCalculator, IndividualRinSpan)
{
    // Must run before an engine is set, as it covers the case without a family file.
    EXPECT_EQ(1, GetIndividualRinSpan()) << "no family file: nothing found";
    rlkit::MemFamilyFile f;
    K5_SetEngine(&f.file);
    f.AddIndividuals(40);
    for (LONG gone : {1, 2})
        EXPECT_EQ(K5_DeleteRecord(gone, kKindIndividual), 1);
    // The span counts both ends from the lowest live number to the highest: 40 - 3 + 1 = 38.
    EXPECT_EQ(38, GetIndividualRinSpan()) << "individuals 3 to 40 live";
    // Detaches the engine before f goes out of scope, so later tests do not reach a destroyed
    // file.
    K5_SetEngine(nullptr);
}

TEST(DateCalculator, CalendarsStandApartInsideTheDialog)
{
    DateLibraryScope dates;
    CalculatorWindow w;
    ASSERT_TRUE(w.created);
    // Turns a control's screen rectangle into the dialog's client coordinates, mapping its two
    // corners as two points, so that it can be compared with the client area.
    auto placeOf = [&](int id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(w.dlg.m_hWnd, id), &r);
        ::MapWindowPoints(nullptr, w.dlg.m_hWnd, (POINT*)&r, 2);
        return r;
    };
    CRect client;
    w.dlg.GetClientRect(&client);
    const CRect first = placeOf(IDC_DATECALC_CALENDAR1), second = placeOf(IDC_DATECALC_CALENDAR2);
    CRect both;
    // IntersectRect returns zero when the rectangles share no area, so calendars that merely touch
    // still pass.
    EXPECT_FALSE(both.IntersectRect(&first, &second)) << "the two calendars overlap";
    for (int id : {IDC_DATECALC_CALENDAR1, IDC_DATECALC_CALENDAR2, IDC_DATECALC_YEARS, IDC_DATECALC_DAYS, IDCANCEL}) {
        CRect r = placeOf(id), inside;
        inside.IntersectRect(&r, &client);
        // Clipping to the client area leaves a rectangle unchanged only when it lies wholly
        // inside.
        EXPECT_EQ(inside, r) << "control " << id << " reaches past the dialog";
    }
    // Measured against the lower of the two calendars; a rectangle's bottom edge is exclusive, so
    // an equal top is still clear of it.
    for (int id : {IDC_DATECALC_YEARS, IDC_DATECALC_CALCULATE})
        EXPECT_GE(placeOf(id).top, std::max(first.bottom, second.bottom)) << "control " << id << " under a calendar";
    windowshot::Screenshot(w.dlg.m_hWnd, L"date-calculator.png");
}
