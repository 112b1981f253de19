// tests/render/CalendarReportTest.cpp
// The event calendar in the started program on a family built for it:
// February of a leap year with Monday first, a day with more birthdays
// than its cell holds (the " *" mark, the boxes after the last day, a
// second page), a birth without a day, a couple both selected, ages under
// the limit, married surnames and nicknames, read back from the texts each
// page draws; the question when nobody is selected, answered both ways;
// and the month printed, previewed and written as RTF through the Reports
// sheet's own buttons (artefacts report-calendar.png and
// report-calendar-rtf.png, read back by render_check.py).
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "dates/Date.h"
#include "lang/KyvRes.h"
#include "lang/ids/calendarforms.h"
#include "render/CalendarReport.h"
#include "render/ReportFonts.h"
#include "reports/framework/ReportSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/ui/UiTestSupport.h"

#include <algorithm>
#include <memory>

using collecttest::Day;
using collecttest::EntryFamily;
using namespace rendertest;

namespace {

using CRecordingCalendar = CRecording<CCalendarReport>;

std::wstring Text(UINT id) { return LoadStringText(id); }


const DrawnText* Find(const Page& page, const std::wstring& text)
{
    for (const DrawnText& t : page)
        if (t.text == text)
            return &t;
    return nullptr;
}

} // namespace

TEST(EventCalendar, LeapFebruaryWithOverflowAgesNamesAndTheSheet)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    std::vector<LONG> chosen;
    auto born = [&](const wchar_t* name, char sex, const CDate& date) {
        const LONG rin = f.Person(name, sex);
        f.Edit(rin, [&](CIndividual& i) { i.GetBirth().SetDate(date); });
        chosen.push_back(rin);
        return rin;
    };
    // Forty birthdays on the 10th: more than the cell and the boxes after
    // the last day hold.
    static const wchar_t* const kGiven[8] = {L"Ada", L"Ben", L"Cleo", L"Dan", L"Eva", L"Finn", L"Gus", L"Hal"};
    for (int i = 0; i < 40; ++i)
        born((std::wstring(kGiven[i % 8]) + L" /Many" + std::to_wstring(i) + L"/").c_str(), i % 2 ? 'M' : 'F',
             Day(1950 + i, 2, 10));
    CDate noDay;
    ASSERT_EQ(1, noDay.SetText(L"Feb 1990"));
    born(L"Nadia /Dayless/", 'F', noDay);
    const LONG hans = born(L"Hans /Gross/", 'M', Day(1960, 6, 1));
    const LONG maria = born(L"Maria /Klein/", 'F', Day(1994, 2, 20));   // 30 in 2024: over AgeUnder
    born(L"Tim /Young/", 'M', Day(2014, 2, 20));                         // 10: under it
    const LONG robert = born(L"Robert /Lang/", 'M', Day(1980, 2, 5));
    f.Edit(robert, [](CIndividual& i) { i.SetNicknameText(L"Bob"); });
    const LONG m = f.Couple(hans, maria);
    f.EditMarriage(m, [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Day(1990, 2, 14)); });
    SelectIndividuals(chosen);

    WriteReportInt(L"CalendarRpt", L"Year", 2024);
    WriteReportInt(L"CalendarRpt", L"Month", 1);
    WriteReportInt(L"CalendarRpt", L"StartDayOfWeek", 1);
    WriteReportInt(L"CalendarRpt", L"Living", 0);
    WriteReportInt(L"CalendarRpt", L"AgeUnder", 18);

    TextLog log;
    {
        CRecordingCalendar report(&log);
        ASSERT_GE(DrawPages(report, log), 2) << "the overflow goes on to page 2";
    }
    ASSERT_GE(log.pages.size(), 2u);
    const Page& month = log.pages[0];
    const std::wstring all = Joined(month) + Joined(log.pages[1]);
    // Monday first, Sunday last; 29 days.
    const DrawnText* monday = Find(month, Text(IDS_CAL_WEEKDAY_FIRST + 1));
    const DrawnText* sunday = Find(month, Text(IDS_CAL_WEEKDAY_FIRST));
    ASSERT_TRUE(monday && sunday);
    for (const DrawnText& t : month) {
        if (t.y == monday->y && t.text != monday->text) {
            EXPECT_GT(t.x, monday->x) << U8(t.text) << " left of Monday";
        }
    }
    EXPECT_GT(sunday->x, Find(month, Text(IDS_CAL_WEEKDAY_FIRST + 6))->x) << "Sunday last";
    EXPECT_TRUE(Find(month, L"29")) << "a leap February has 29 days";
    EXPECT_FALSE(Find(month, L"30"));
    // The full day: its mark, the list after the last day and page 2.
    EXPECT_TRUE(Find(month, L" *"));
    EXPECT_TRUE(Find(month, Text(IDS_CAL_CONTINUED)));
    CDate tenth(2024, 2, 10), dayless(2024, 2, 0);
    EXPECT_TRUE(PageHas(month, tenth.GetDisplayString().GetString())) << "date heading of the 10th";
    EXPECT_TRUE(PageHas(log.pages[1], reportfonts::Inserts(IDS_CAL_PAGE, 2).GetString())) << U8(Joined(log.pages[1]));
    EXPECT_FALSE(PageHas(month, reportfonts::Inserts(IDS_CAL_PAGE, 1).GetString()));
    for (int i = 0; i < 40; ++i) {
        const std::wstring surname = L"Many" + std::to_wstring(i);
        const int seen = (int)std::count_if(month.begin(), month.end(), [&](const DrawnText& t) {
            return t.text.size() > surname.size() && t.text.compare(t.text.size() - surname.size(), surname.size(), surname) == 0;
        }) + (int)std::count_if(log.pages[1].begin(), log.pages[1].end(), [&](const DrawnText& t) {
            return t.text.size() > surname.size() && t.text.compare(t.text.size() - surname.size(), surname.size(), surname) == 0;
        });
        EXPECT_EQ(seen, 1) << U8(surname) << " once, in its cell or the list";
    }
    // The birth without a day: in the list, under the heading of day 0.
    EXPECT_TRUE(PageHas(month, dayless.GetDisplayString().GetString()));
    EXPECT_NE(all.find(L"Nadia Dayless"), std::wstring::npos);
    // The couple, both selected, once; the wife under his surname.
    EXPECT_EQ(CountExact(log, L"Hans " + Text(IDS_CAL_AND)), 1);
    // Ages: 10 printed; 30 not (AgeUnder 18), but its room kept.
    const DrawnText* ten = Find(month, L"10 ");
    ASSERT_TRUE(ten);
    EXPECT_EQ(CountExact(log, L"30 "), 0);
    const DrawnText* mariaBirthday = nullptr;
    for (const DrawnText& t : month)
        if (t.text == L"Maria Gross" && t.y >= ten->y - 400 && t.y <= ten->y + 400 && std::abs(t.x - ten->x) < 2000)
            mariaBirthday = &t;
    ASSERT_TRUE(mariaBirthday) << "her married surname\n" << U8(Joined(month));
    EXPECT_GT(mariaBirthday->x, ten->x) << "indented by the width of \"30 \"";
    EXPECT_EQ(all.find(L"Maria Klein"), std::wstring::npos);
    EXPECT_NE(all.find(L"Bob Lang"), std::wstring::npos) << "the nickname";
    EXPECT_EQ(all.find(L"Robert"), std::wstring::npos);

    // Nobody selected: the question, answered No (nothing) and Yes (an empty month).
    SetDocumentSelection(nullptr);
    f.boxes.QueueAnswers({IDNO});
    {
        TextLog none;
        CRecordingCalendar report(&none);
        EXPECT_EQ(DrawPages(report, none), 0);
    }
    ASSERT_FALSE(f.boxes.Boxes().empty());
    EXPECT_EQ(f.boxes.Boxes().back().text, Text(IDS_CAL_NOBODY_SELECTED));
    f.boxes.QueueAnswers({IDYES});
    {
        TextLog empty;
        CRecordingCalendar report(&empty);
        EXPECT_EQ(DrawPages(report, empty), 1);
        ASSERT_EQ(empty.pages.size(), 1u);
        EXPECT_TRUE(Find(empty.pages[0], L"29"));
        EXPECT_FALSE(PageHas(empty.pages[0], L"Many"));
    }
    EXPECT_EQ(f.boxes.Boxes().back().text, Text(IDS_CAL_NOBODY_SELECTED));

    // Printed, previewed and written as RTF through the sheet.
    SelectIndividuals(chosen);
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CView* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    const size_t boxes = f.boxes.Boxes().size();
    ASSERT_TRUE(RunFromSheet(view, frame, 10, SheetButton::kPrint, nullptr))
        << (f.boxes.Boxes().empty() ? "" : U8(f.boxes.Boxes().back().text));
    const int pages = GetSavedPageCount();
    EXPECT_EQ(pages, (int)log.pages.size());
    EXPECT_TRUE(RunFromSheet(view, frame, 10, SheetButton::kPreview, nullptr, L"", L"preview-calendar.png"));
    const std::wstring rtf = CheckFolder() + L"\\calendar.rtf";
    EXPECT_TRUE(RunFromSheet(view, frame, 10, SheetButton::kRtf, nullptr, rtf));
    SetRtfOpenHook(oldHook);
    EXPECT_NE(GetFileAttributesW(rtf.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(f.boxes.Boxes().size(), boxes) << "no messages";

    ExpectedTexts expect;
    expect.key = L"calendar";
    expect.job = Text(IDS_CALENDAR_PROGRESS);
    expect.artefact = L"report-calendar";
    expect.pages = pages;
    expect.pdfTexts = {Text(IDS_CAL_WEEKDAY_FIRST + 1), L"Maria Gross", L"Bob Lang", L"Nadia Dayless",
                       L"Hans " + Text(IDS_CAL_AND)};
    expect.rtfTexts = expect.pdfTexts;
    WriteExpectedTexts(expect);
}

TEST(EventCalendar, DayNamesFitTheirColumnsOnEveryPaper)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    SelectIndividuals({f.Person(L"Ada /Lind/", 'F')});
    WriteReportInt(L"CalendarRpt", L"Year", 2025);
    WriteReportInt(L"CalendarRpt", L"Month", 0);
    WriteReportInt(L"CalendarRpt", L"StartDayOfWeek", 0);
    struct Paper {
        short code, orientation;
        const char* name;
    };
    for (const Paper& paper : {Paper{DMPAPER_A4, DMORIENT_PORTRAIT, "A4"}, Paper{DMPAPER_A5, DMORIENT_PORTRAIT, "A5"},
                               Paper{DMPAPER_LETTER, DMORIENT_LANDSCAPE, "Letter across"}}) {
        const HDC dc = PrinterWithPaper(paper.code, paper.orientation);
        ASSERT_NE(dc, nullptr);
        TextLog log;
        {
            CRecordingCalendar report(&log);
            ASSERT_EQ(DrawPages(report, log, {}, dc), 1) << paper.name;
        }
        ::DeleteDC(dc);
        // Sunday to Saturday along one row, each ending before the next
        // begins (all seven centred in equal columns).
        const DrawnText* names[7] = {};
        for (int i = 0; i < 7; ++i) {
            names[i] = Find(log.pages[0], Text(IDS_CAL_WEEKDAY_FIRST + i));
            ASSERT_TRUE(names[i]) << paper.name << " " << i;
            ASSERT_GT(names[i]->cx, 0);
        }
        const int column = names[1]->x + names[1]->cx / 2 - (names[0]->x + names[0]->cx / 2);
        for (int i = 0; i < 7; ++i) {
            EXPECT_LE(names[i]->cx, column) << paper.name << ": " << U8(names[i]->text) << " wider than its column";
            if (i < 6)
                EXPECT_LT(names[i]->x + names[i]->cx, names[i + 1]->x) << paper.name << ": " << U8(names[i]->text);
        }
    }
    SetDocumentSelection(nullptr);
}
