// tests/dates/DateTest.cpp
// CDate: validity tests, comparisons, ages, typed-text checks with their
// messages, the display forms, the sentence form for reports, archiving and
// the editing of the display pattern.
#include <gtest/gtest.h>

#include "base/MessageCapture.h"

#include "dates/Date.h"
#include "tests/dates/DateTestSupport.h"

namespace {

// Captures the date library's questions and answers them.
struct MessageCapture {
    // Static because the hook is a plain function pointer and Show has no object to write to. So
    // one capture can be in use at a time: a second one would overwrite the text and the answer of
    // the first.
    static CString lastText;
    static int answer;
    static int Show(HWND, const wchar_t* text, const wchar_t*, UINT type)
    {
        lastText = text;
        // Checked on every captured call, so a box with other buttons or another icon fails the
        // test even when its text is right.
        EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), type);
        return answer;
    }
    // The answer is set and the old text cleared before Show is installed, so a question can't
    // meet the reply of an earlier capture. The previous hook is kept for the destructor, which
    // puts it back even when an assertion leaves the block early.
    MessageCapture(int reply) { answer = reply; lastText = L""; old = SetAppMessageCapture(Show); }
    ~MessageCapture() { SetAppMessageCapture(old); }
    AppMessageFn old;
};
CString MessageCapture::lastText;
int MessageCapture::answer = IDNO;

// The scope object comes first in these tests, so it is destroyed last: the dates are gone before
// the library shuts down.
TEST(Date, ValueTests)
{
    DateLibraryScope lib;
    CDate empty;
    EXPECT_FALSE(empty.HasValue());
    // Text that can't be read as a date is still a value, marked as text only. A status word such
    // as DEAD is a value too, but not text only.
    CDate word(L"XYZ");
    EXPECT_TRUE(word.IsTextOnly());
    EXPECT_TRUE(word.HasValue());
    CDate dead(L"DEAD");
    EXPECT_TRUE(dead.HasStatus());
    EXPECT_TRUE(dead.HasValue());
    EXPECT_FALSE(dead.IsTextOnly());
    // The arguments run year, month, day, qualifier. 1 January 1900 has day number 2415021 and 10
    // May is 129 days later, which gives 2415150.
    CDate parts(1900, 5, 10, 1);
    EXPECT_EQ(2415150, parts.Value().GetDayNumber());
    EXPECT_TRUE(parts.HasQualifier());
    EXPECT_TRUE(CDate(L"44 BC").IsBC());
}

TEST(Date, Comparisons)
{
    DateLibraryScope lib;
    // The three expected results differ in what they tell apart. CompareExact and Compare give 1
    // or -1, and -2 where they can't decide; CompareOrder raises the result to 2 or -2 when the
    // qualifier alone decided, and gives 0 for undecidable pairs. Only the left date's qualifier
    // counts in these rows: AFT 1900 against 1900 gives 1, 1, 2, but 1900 against AFT 1900 gives 0
    // throughout, so swapping the sides doesn't simply flip the sign. For XYZ against 1900,
    // Compare puts the text first (-1) while CompareExact gives -2.
    const struct { const wchar_t* a; const wchar_t* b; int exact; int compare; int order; } cases[] = {
        {L"ABT 1900", L"1900", 0, 0, 0},
        {L"AFT 1900", L"1900", 1, 1, 2},
        {L"BEF 1900", L"1900", -1, -1, -2},
        {L"1900", L"AFT 1900", 0, 0, 0},
        {L"JAN 5", L"5 JAN 1900", -2, -2, 0},
        {L"44 BC", L"10", -1, -1, -1},
        {L"44 BC", L"45 BC", 1, 1, 1},
        {L"JAN 1900", L"1900", 0, 0, 0},
        {L"5 JAN 1900", L"JAN 1900", 1, 1, 1},
        {L"FROM 1900 TO 1910", L"1900", 0, 0, 0},
        {L"XYZ", L"1900", -2, -1, 0},
        {L"1900", L"XYZ", -2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.a)) + " vs " + testing::PrintToString(std::wstring(c.b)));
        CDate a(c.a), b(c.b);
        // Starts as true so that CompareExact must write false itself when the qualifier did not
        // decide.
        bool byQualifier = true;
        EXPECT_EQ(c.exact, a.CompareExact(b, &byQualifier));
        // The expected flag comes from the order column: AFT 1900 against 1900 has order 2 and so
        // expects true, while 5 JAN 1900 against JAN 1900 has order 1 and expects false.
        EXPECT_EQ(c.order == 2 || c.order == -2, byQualifier);
        EXPECT_EQ(c.compare, a.Compare(b));
        EXPECT_EQ(c.order, a.CompareOrder(b));
    }
    CDate a(L"5 JAN 1900");
    EXPECT_EQ(0, a.CompareExact(a));
    EXPECT_TRUE(a.Equals(CDate(L"JAN 5, 1900")));
    // Equals looks at the qualifier as well as the day, unlike the comparison above, where ABT
    // 1900 and 1900 give 0.
    EXPECT_FALSE(a.Equals(CDate(L"ABT 5 JAN 1900")));
    EXPECT_TRUE(CDate(L"XYZ").Equals(CDate(L"XYZ")));
    // Both words are statuses, yet two different statuses are not the same date.
    EXPECT_TRUE(CDate(L"DEAD").DiffersFrom(CDate(L"DECEASED")));
    // The dotted form reads as 5 January because the scope sets day-month-year order; with the
    // month first the same text would mean 1 May.
    EXPECT_TRUE(a.EqualsValue(CDate(L"5.1.1900")));
}

TEST(Date, YearsUntil)
{
    DateLibraryScope lib;
    CDate birth(L"10 MAY 1900");
    // The years are 50 apart, but the birthday falls one day later, so one is taken off. The next
    // line reaches the birthday and gets the full 50.
    EXPECT_EQ(49, birth.YearsUntil(CDate(L"9 MAY 1950")));
    EXPECT_EQ(50, birth.YearsUntil(CDate(L"10 MAY 1950")));
    // A date without a day is judged by its month: April comes before May, so the fiftieth year is
    // not complete.
    EXPECT_EQ(49, birth.YearsUntil(CDate(L"APR 1950")));
    // Without a year there is no age to work out, and the result is -1.
    EXPECT_EQ(-1, birth.YearsUntil(CDate(L"MAY 10")));
    // Plain subtraction gives 1 - (-1) = 2; the step from 1 BC to AD 1 is a single year, so one is
    // taken off.
    EXPECT_EQ(1, CDate(-1, 1, 1).YearsUntil(CDate(1, 1, 1))) << "there is no year 0";
    CDate odd(1900, 1, 1);
    // Written straight into the field because SetMonth refuses 13. With such a month the age is
    // -1, unless the third argument is true: then the years still give 1950 - 1900 = 50.
    odd.Value().First.Month = 13;  // as a loaded record may hold
    EXPECT_EQ(-1, odd.YearsUntil(CDate(1950, 1, 1)));
    EXPECT_EQ(50, odd.YearsUntil(CDate(1950, 1, 1), true));
}

TEST(Date, ParseTextAndCheckEnteredText)
{
    DateLibraryScope lib;
    CDate d;
    CString message;
    EXPECT_FALSE(d.ParseText(L"31 FEB 1900", message));
    EXPECT_STREQ(L"The date was not understood.", message);
    // Emptied so that the check after the successful parse doesn't see the message left by the
    // failed one.
    message = L"";
    EXPECT_TRUE(d.ParseText(L"5 JAN 1900", message));
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(-1, d.SetText(L"1750/1740")) << "a second date without day number";

    // The context and calendar survive a parse; the status check uses it.
    CDate marriage;
    // The context must be set before the text. A new value has context 1, where the status "not
    // married" isn't allowed; in context 3 it is, so the result of 1 depends on SetText keeping
    // the context.
    marriage.Value().SetContext(3);
    EXPECT_EQ(1, marriage.SetText(L"NOT MARRIED"));
    EXPECT_EQ(3, marriage.Value().GetContext());

    // The text is passed by reference and comes back in display form: outer spaces gone and the
    // month written as Jan.
    CString text = L" 5 jan 1900 ";
    EXPECT_EQ(1, d.CheckEnteredText(text, true, true, false));
    EXPECT_STREQ(L"5 Jan 1900", text);
    {
        // Answering no gives 0 and leaves the date without a value. The inner blocks end each
        // capture before the next one begins.
        MessageCapture capture(IDNO);
        text = L"XYZ";
        EXPECT_EQ(0, d.CheckEnteredText(text, true, true, false));
        EXPECT_STREQ(L"The date \"XYZ\" was not recognized. Keep it as typed?", MessageCapture::lastText);
        EXPECT_FALSE(d.HasValue());
    }
    {
        MessageCapture capture(IDYES);
        // The percent signs must come through to the question unchanged, which shows that typed
        // text isn't taken as format directives. Answering yes gives 2, which tells a text kept as
        // typed from a date that was understood (1).
        text = L"%s%n%d";
        EXPECT_EQ(2, d.CheckEnteredText(text, true, true, false));
        EXPECT_STREQ(L"The date \"%s%n%d\" was not recognized. Keep it as typed?", MessageCapture::lastText);
    }
    // No capture is in place here. With the first two flags false, the last one settles the result
    // for an unreadable text: 1 when it is true, 0 when it is false.
    text = L"XYZ";
    EXPECT_EQ(1, d.CheckEnteredText(text, false, false, true));
    EXPECT_EQ(0, d.CheckEnteredText(text, false, false, false));
}

TEST(Date, DisplayForms)
{
    DateLibraryScope lib;
    // The second text is what the display gives and the third what FormatText(true) gives. They
    // part at a single qualifier, abt against ABT; range words stay in lower case in both. An era
    // date typed with digits comes back with its numbers in characters, and 1750/1740, which
    // SetText refuses, shows as typed.
    const struct { const wchar_t* text; const wchar_t* display; const wchar_t* english; } cases[] = {
        {L"ABT 5 JAN 1900", L"abt 5 Jan 1900", L"ABT 5 Jan 1900"},
        {L"FROM 1900 TO 1910", L"from 1900 to 1910", L"from 1900 to 1910"},
        {L"BET 1794 AND 1796", L"bet 1794 and 1796", L"bet 1794 and 1796"},
        {L"\u5E73\u621014\u5E743\u67085\u65E5", L"\u5E73\u6210\u5341\u56DB\u5E74\u4E09\u6708\u4E94\u65E5",
         L"\u5E73\u6210\u5341\u56DB\u5E74\u4E09\u6708\u4E94\u65E5"},
        {L"b.i.c.", L"B.I.C.", L"B.I.C."},
        {L"1750/1740", L"1750/1740", L"1750/1740"},
        {L"XYZ", L"XYZ", L"XYZ"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        CDate d(c.text);
        EXPECT_STREQ(c.display, d.GetDisplayString()) << testing::PrintToString(std::wstring(c.text));
        EXPECT_STREQ(c.english, d.FormatText(true)) << testing::PrintToString(std::wstring(c.text));
        // Checked after both forms were made, so a change of pattern left behind by either of them
        // is caught.
        EXPECT_STREQ(L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa", d.Value().GetPattern()) << "pattern restored";
    }
    // A status word not allowed in its context still shows as its word.
    CDate married;
    // Context 1 of a new value doesn't allow status 12. The setter stores it all the same and
    // raises a flag, which is why the word can still be shown.
    married.Value().SetStatus(12);
    EXPECT_STREQ(L"not married", married.GetText());
    EXPECT_TRUE(married.Value().GetFlags() & DATE_BAD_STATUS);
    // The two arguments pick the form of the word: both false give the short capitals, both true
    // the full word in lower case.
    EXPECT_STREQ(L"ABT", CDate(L"ABT 1900").GetQualifierText(false, false));
    EXPECT_STREQ(L"about", CDate(L"ABT 1900").GetQualifierText(true, true));
    EXPECT_STREQ(L"", CDate(L"ABT JAN 5").GetQualifierText(true, true)) << "no year, no word";
}

// Declared outside the test because CheckLocalized takes an array of it. The field full asks for
// whole qualifier words and style selects the variant; both go to FormatLocalized unchanged.
struct LocalizedCase {
    const wchar_t* text;
    bool full;
    int style;
    const wchar_t* shown;
};

// The count is passed separately because the array arrives as a pointer and its size can't be
// found from it.
void CheckLocalized(const LocalizedCase* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        CDate d(cases[i].text);
        EXPECT_STREQ(cases[i].shown, d.FormatLocalized(cases[i].full, cases[i].style))
            << testing::PrintToString(std::wstring(cases[i].text)) << " style " << cases[i].style;
    }
}

TEST(Date, SentenceForms)
{
    {
        DateLibraryScope lib;
        // ABT 5 JAN 1900 shows how full and style combine: style 0 gives ABT, or ABOUT when full;
        // style 4 gives abt or about; style 1 drops the qualifier and writes "on 5 Jan 1900"
        // instead. Style 1 doesn't drop the words of a range, and style 2 reduces the double day
        // 5/06 to its first day. The leading word follows the precision: "on" with a day, "in"
        // with a month or a year.
        const LocalizedCase cases[] = {
            {L"5 JAN 1900", false, 0, L"on 5 Jan 1900"},
            {L"JAN 1900", false, 0, L"in Jan 1900"},
            {L"EST 1900", false, 0, L"EST 1900"},
            {L"5/6 JAN 1900", false, 0, L"on 5/06 Jan 1900"},
            {L"5/6 JAN 1900", false, 2, L"on 5 Jan 1900"},
            {L"ABT 5 JAN 1900", false, 0, L"ABT 5 Jan 1900"},
            {L"ABT 5 JAN 1900", true, 0, L"ABOUT 5 Jan 1900"},
            {L"ABT 5 JAN 1900", true, 4, L"about 5 Jan 1900"},
            {L"ABT 5 JAN 1900", false, 4, L"abt 5 Jan 1900"},
            {L"ABT 5 JAN 1900", false, 1, L"on 5 Jan 1900"},
            {L"FROM 1900 TO 1910", false, 0, L"1900 - 1910"},
            {L"BET 1794 AND 1796", true, 4, L"between 1794 and 1796"},
            {L"BET 1794 AND 1796", false, 1, L"BET 1794 AND 1796"},
            {L"<5 JAN 1900>", false, 0, L"on <5 Jan 1900>"},
            {L"44 BC", false, 0, L"in 0044 BC"},
            {L"DEAD", false, 0, L"DEAD"},
            {L"XYZ", false, 0, L"XYZ"},
            // An era date whole, never its lunisolar month and day under a
            // western month name ("12 Mar 1799").
            {L"\u5BDB\u653F\u5341\u4E00\u5E74\u4E09\u6708\u5341\u4E8C\u65E5", false, 4,
             L"on \u5BDB\u653F\u5341\u4E00\u5E74\u4E09\u6708\u5341\u4E8C\u65E5"},
            {L"\u660E\u6CBB3\u5E7410\u67081\u65E5", true, 0, L"on \u660E\u6CBB\u4E09\u5E74\u5341\u6708\u4E00\u65E5"},
        };
        CheckLocalized(cases, sizeof(cases) / sizeof(cases[0]));
        // The sentence form follows the display pattern for the order of the parts and the letter
        // case of the month: MMMM gives JANUARY. The pattern is a global setting, so it is put
        // back before the next block.
        SetDateDisplayPattern(L"MMMM d yyyy");
        const LocalizedCase mdy[] = {{L"5 JAN 1900", false, 0, L"on JANUARY 5 1900"}};
        CheckLocalized(mdy, 1);
        SetDateDisplayPattern(L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa");
    }
    {
        // Each language has its own block, so the earlier scope has shut the library down before
        // this one starts it. Nested scopes would leave the outer one with a library already shut
        // down by the inner one.
        DateLibraryScope lib(L"FR", 0x0C);
        // French puts its word for an estimate in brackets after the year, and "le" stays in front
        // of the day even behind VERS.
        const LocalizedCase cases[] = {
            {L"EST 1900", false, 0, L"en 1900 (EST.)"},
            {L"ABT 5 JAN 1900", false, 0, L"VERS le 5 Janvier 1900"},
            {L"5 JAN 1900", false, 0, L"le 5 Janvier 1900"},
            {L"BET 1794 AND 1796", true, 4, L"entre 1794 et 1796"},
        };
        CheckLocalized(cases, sizeof(cases) / sizeof(cases[0]));
    }
    {
        DateLibraryScope lib(L"DE", 0x07);
        // German changes the lead-in with the precision, "am" before a day and "im" before a
        // month, and puts a dot after the day number. The era date takes "am" too but keeps its
        // own characters without a dot.
        const LocalizedCase cases[] = {
            {L"EST 1900", false, 0, L"1900 (GESCH\u00C4TZT)"},
            {L"5 JAN 1900", false, 0, L"am 5. Januar 1900"},
            {L"JAN 1900", false, 0, L"im Januar 1900"},
            {L"ABT 1900", false, 0, L"UM 1900"},
            {L"BET 1794 AND 1796", true, 4, L"zwischen 1794 und 1796"},
            {L"\u660E\u6CBB3\u5E7410\u67081\u65E5", false, 4, L"am \u660E\u6CBB\u4E09\u5E74\u5341\u6708\u4E00\u65E5"},
        };
        CheckLocalized(cases, sizeof(cases) / sizeof(cases[0]));
    }
}

TEST(Date, FitToWidth)
{
    DateLibraryScope lib;
    struct : ITextWidth {
        // Ten units for each character make widths easy to check: 100 holds ten characters.
        int Measure(const wchar_t*, int len) const override { return len * 10; }
    } tenEach;
    // The full form has 14 characters and needs 140, so "abt 1900" with 80 is taken. At 50 that is
    // too wide as well and "1900" with 40 remains. At exactly 140 the full form fits, so the limit
    // is inclusive.
    EXPECT_STREQ(L"abt 1900", CDate(L"ABT 5 JAN 1900").FitToWidth(100, &tenEach)) << "the years keep the qualifier";
    EXPECT_STREQ(L"1900", CDate(L"ABT 5 JAN 1900").FitToWidth(50, &tenEach)) << "then first words go";
    EXPECT_STREQ(L"abt 5 Jan 1900", CDate(L"ABT 5 JAN 1900").FitToWidth(140, &tenEach));
    // Seven letters and three dots make ten characters, so the dots are counted in the width.
    EXPECT_STREQ(L"unknown...", CDate(L"unknown date text").FitToWidth(100, &tenEach)) << "text-only dates are cut";
    EXPECT_STREQ(L"unknown date text", CDate(L"unknown date text").FitToWidth(10, nullptr)) << "no measure: whole";
}

// The years alone keep what the full form says about the date.
TEST(Date, FormatYearsKeepsQualifiersRangesAndTexts)
{
    DateLibraryScope lib;
    // The last field gives the rule behind each row and is printed when the row fails.
    struct Case {
        const wchar_t* typed;
        const wchar_t* years;
        const char* why;
    } cases[] = {
        {L"12 MAR 1770", L"1770", "day and month go"},
        {L"ABT 12 MAR 1770", L"abt 1770", "a qualifier stays"},
        {L"BEF 23 JUL 1930", L"bef 1930", "before"},
        {L"AFT 1966", L"aft 1966", "a year alone"},
        {L"FROM 1 JAN 1794 TO 5 MAR 1796", L"from 1794 to 1796", "a range keeps its words"},
        {L"BET 1 JAN 1794 AND 5 MAR 1796", L"bet 1794 and 1796", "between keeps its words"},
        {L"1750/51", L"1750/1751", "either-or years as in the full form"},
        {L"unknown date text", L"unknown date text", "a date kept as text reads as typed"},
        {L"\u5E73\u621014\u5E743\u67085\u65E5", L"\u5E73\u6210\u5341\u56DB\u5E74", "an era date keeps its era year alone"},
    };
    for (const Case& c : cases) {
        CDate date(c.typed);
        EXPECT_STREQ(c.years, date.FormatYears()) << c.why;
    }
    CDate era(L"\u5E73\u621014\u5E743\u67085\u65E5");
    // The result is dropped on purpose: the call is made for what it might leave behind in the
    // date, which the next check looks at.
    era.FormatYears();
    EXPECT_STREQ(L"\u5E73\u6210\u5341\u56DB\u5E74\u4E09\u6708\u4E94\u65E5", era.GetDisplayString())
        << "the full form is whole again after the years";
}

TEST(Date, ArchiveKeepsTextsAndDayNumbers)
{
    DateLibraryScope lib;
    // Kept in a named string because the table below stores just a pointer to its characters.
    std::wstring longText = L"sometime in the spring or early summer of 1900, says the parish clerk";
    const wchar_t* texts[] = {L"5 JAN 1900", L"ABT 5/6 JAN 1750/51", L"44 BC", L"JAN 5", L"DEAD",
                              L"\u5E73\u621014\u5E743\u67085\u65E5", longText.c_str(), L"FROM 1900 TO 1910"};
    for (const wchar_t* t : texts) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(t)));
        CDate original(t);
        // Builds the display form before storing, so the date is archived in the state it has
        // after being shown.
        original.GetDisplayString();
        CMemFile file;
        {
            // The inner block matters: the archive buffers its output and writes it to the file
            // when it is destroyed. Without that, rewinding the file could leave nothing to read.
            CArchive ar(&file, CArchive::store);
            original.Serialize(ar);
        }
        file.SeekToBegin();
        CDate loaded;
        {
            CArchive ar(&file, CArchive::load);
            loaded.Serialize(ar);
        }
        // Both dates are compared because a range or a double date such as 5/6 JAN 1750/51 has a
        // second part that could be lost while the first one survives.
        EXPECT_EQ(original.Value().First.DayNumber, loaded.Value().First.DayNumber);
        EXPECT_EQ(original.Value().Second.DayNumber, loaded.Value().Second.DayNumber);
        EXPECT_STREQ(original.Value().GetTextBuffer(), loaded.Value().GetTextBuffer());
        EXPECT_TRUE(original.Equals(loaded));
        EXPECT_STREQ(original.GetDisplayString(), loaded.GetDisplayString());
    }
}

TEST(Date, TextFileForm)
{
    DateLibraryScope lib;
    CMemFile file;
    CDate(L"ABT 5 JAN 1900").WriteText(file);
    file.SeekToBegin();
    CDate back;
    back.ReadText(file);
    EXPECT_EQ(QUAL_ABOUT, back.Value().GetQualifier());
    // 1 January 1900 is 2415021, so 5 January is 2415025; the qualifier ABT doesn't shift the day.
    EXPECT_EQ(2415025, back.Value().GetDayNumber());

    // A text of 100 characters is too long for a date: the date is empty
    // and the characters are passed over, so what follows reads in place.
    CMemFile big;
    // The count is a four-byte number with the low byte first, and it counts characters, not
    // bytes.
    BYTE count[4] = {100, 0, 0, 0};
    big.Write(count, 4);
    // Each character takes two bytes, so the text fills 200 bytes after the count. A reader that
    // passed over 100 bytes would stop in the middle of the nines and miss the marker written
    // next.
    for (int i = 0; i < 100; ++i) big.Write("9\0", 2);
    big.Write("\x2A", 1);
    big.SeekToBegin();
    CDate cleared(L"5 JAN 1900");
    // Too long a text is not a read failure: the call returns true, and the date that held 5
    // January 1900 is now empty.
    EXPECT_TRUE(cleared.ReadText(big));
    EXPECT_FALSE(cleared.HasValue());
    BYTE next = 0;
    EXPECT_EQ(1u, big.Read(&next, 1));
    EXPECT_EQ(0x2A, next) << "the byte after the long text";

    CMemFile cut;
    cut.Write(count, 4);
    cut.SeekToBegin();
    EXPECT_FALSE(CDate().ReadText(cut)) << "the file ends inside the long text";

    CMemFile shortFile;
    // Ten characters are announced but just two follow, as the four bytes '1', 0, '9', 0. The date
    // starts out filled so that the clearing can be seen.
    BYTE head[4] = {10, 0, 0, 0};
    shortFile.Write(head, 4);
    shortFile.Write("1\0009\0", 4);
    shortFile.SeekToBegin();
    CDate truncated(L"5 JAN 1900");
    EXPECT_FALSE(truncated.ReadText(shortFile));
    EXPECT_FALSE(truncated.HasValue()) << "a short read clears the date";
}

TEST(Date, PatternEditing)
{
    // No library scope is needed: these functions work on the pattern passed in, not on the
    // current setting.
    CString pattern = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";
    CDatePatternParts parts;
    // Each character of the pattern lands in one part, spaces included: the one before <<< belongs
    // to leading, the one after >>> to close, and separators holds one character for each of the
    // two gaps. That is why joining the parts gives the same pattern back.
    SplitDatePattern(pattern, parts);
    EXPECT_STREQ(L"aaa ", parts.leading);
    EXPECT_STREQ(L"d/d2", parts.day);
    EXPECT_STREQ(L"Mmm/Mmm2", parts.month);
    EXPECT_STREQ(L"yyyy/yyy2", parts.year);
    EXPECT_STREQ(L"DMY", parts.order);
    EXPECT_STREQ(L"  ", parts.separators);
    EXPECT_STREQ(L"<<<", parts.open);
    EXPECT_STREQ(L">>> ", parts.close);
    EXPECT_STREQ(L"aaa", parts.trailing);
    EXPECT_STREQ(pattern, JoinDatePattern(parts));

    // Changing the order moves the three parts, while the separators keep their places between
    // them. The setters after it must therefore find day and month wherever they stand.
    SetDatePatternOrder(pattern, L"MDY");
    EXPECT_STREQ(L"aaa <<<Mmm/Mmm2 d/d2 yyyy/yyy2>>> aaa", pattern);
    SetDatePatternDay(pattern, L"dd/dd2");
    SetDatePatternMonth(pattern, L"mm/mm2");
    // The first dot goes into the first gap and the second into the other, whatever parts stand
    // beside them.
    SetDatePatternSeparators(pattern, L"..");
    EXPECT_STREQ(L"aaa <<<mm/mm2.dd/dd2.yyyy/yyy2>>> aaa", pattern);
}

TEST(Date, CopiesAndRuntimeClass)
{
    DateLibraryScope lib;
    CDate a(L"ABT 5/6 JAN 1900");
    CDate b;
    b = a;
    EXPECT_TRUE(a.Equals(b));
    // The clone is a new object that belongs to the caller, hence the delete. Its class is checked
    // before the cast, because Clone returns the base type.
    CKyvObject* clone = a.Clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CDate)));
    EXPECT_TRUE(static_cast<CDate*>(clone)->Equals(a));
    delete clone;
    // MFC stores this number with objects written through their runtime class and checks it on
    // loading, so changing it affects which archives can still be read.
    EXPECT_EQ(1u, RUNTIME_CLASS(CDate)->m_wSchema);
    // The base class has no copy to offer and returns null, so a caller that holds a base pointer
    // must be ready for that.
    EXPECT_EQ(nullptr, CKyvObject().Clone());
    CObject* made = RUNTIME_CLASS(CDate)->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_FALSE(static_cast<CDate*>(made)->HasValue());
    delete made;
}

// A new date is what Clear makes of a date: empty, in the date order and
// display pattern set at the time (the built-in pattern while none is set,
// a long one cut to 49 characters).
TEST(Date, ANewDateIsAClearedOneInTheCurrentSettings)
{
    DateLibraryScope lib;
    const std::wstring builtIn = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";
    // 11 characters and 60 more make 71, so the cut at 49 keeps the first 11 and 38 of the x.
    const std::wstring longPattern = L"Mmm d yyyy " + std::wstring(60, L'x');
    struct Case {
        int order;
        std::wstring pattern, expected;
    };
    const Case cases[] = {{0, L"MMMM d yyyy", L"MMMM d yyyy"}, {2, L"", builtIn}, {1, longPattern, longPattern.substr(0, 49)}};
    for (const Case& c : cases) {
        // Both settings must be in place before the dates are made, since a date takes them over
        // when it is constructed or cleared. The scope resets the order at the end; the pattern is
        // restored by hand after the loop.
        g_nDateOrder = c.order;
        SetDateDisplayPattern(c.pattern.c_str());
        CDate made;
        CDate cleared(L"ABT 5 JAN 1900");
        cleared.Clear();
        EXPECT_FALSE(made.HasValue());
        EXPECT_EQ(made.Value().DateOrder, c.order);
        EXPECT_EQ(std::wstring(made.Value().Pattern), c.expected);
        // The length must be that of the pattern after the cut, 49 for the long one, not the 71
        // that were asked for.
        EXPECT_EQ(made.Value().PatternLength, (int)c.expected.size());
        EXPECT_EQ(made.Value().DateOrder, cleared.Value().DateOrder);
        EXPECT_EQ(std::wstring(made.Value().Pattern), std::wstring(cleared.Value().Pattern));
        EXPECT_EQ(made.Value().GetCalendarKind(), cleared.Value().GetCalendarKind());
        EXPECT_STREQ(made.GetText(), L"");
    }
    SetDateDisplayPattern(builtIn.c_str());
}

} // namespace

// The from-to and between words of the languages that write a qualifier
// after the year: one space joins the two dates (the second date's leading
// word slot stays empty), with or without angle brackets, day and month.
TEST(Date, RangesTakeTheWordsOfEachLanguage)
{
    // Japanese and Korean put one word after each date, while the Chinese between form also has a
    // word in front of the first. Angle brackets typed around the whole range are shown around
    // each date by itself, with the words outside them.
    const struct {
        const wchar_t* code;
        WORD lang;
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {L"JA", 0x11, L"BET 1794 AND 1796", L"1794\u5E74 \u3068 1796\u5E74 \u306E\u9593"},
        {L"ZH", 0x04, L"BET 1794 AND 1796", L"\u4ECB\u65BC 1794\u5E74 \u8207 1796\u5E74"},
        {L"KO", 0x12, L"BET 1794 AND 1796", L"1794\uB144 \uACFC 1796\uB144 \uC0AC\uC774"},
        {L"JA", 0x11, L"FROM 1794 TO 1796", L"1794\u5E74 \u304B\u3089 1796\u5E74 \u307E\u3067"},
        {L"JA", 0x11, L"FROM 5 MAR 1794 TO 7 JUN 1796",
         L"5\u65E5 3\u6708 1794\u5E74 \u304B\u3089 7\u65E5 6\u6708 1796\u5E74 \u307E\u3067"},
        {L"JA", 0x11, L"<FROM 1794 TO 1796>", L"<1794\u5E74> \u304B\u3089 <1796\u5E74> \u307E\u3067"},
        {L"KO", 0x12, L"FROM 1794 TO 1796", L"1794\uB144 \uBD80\uD130 1796\uB144 \uAE4C\uC9C0"},
        {L"KO", 0x12, L"FROM MAR 1794 TO 7 JUN 1796",
         L"3\uC6D4 1794\uB144 \uBD80\uD130 7\uC77C 6\uC6D4 1796\uB144 \uAE4C\uC9C0"},
    };
    for (const auto& c : cases) {
        // Made anew for each case and destroyed at the end of the pass, so two languages are never
        // loaded together.
        DateLibraryScope lib(c.code, c.lang);
        EXPECT_STREQ(c.shown, CDate(c.typed).GetDisplayString()) << c.code << " " << testing::PrintToString(std::wstring(c.typed));
    }
}

// What the program shows in the languages that write dates with year, month
// and day characters reads back as the same value, in the day-month-year,
// year-month-day and month-day-year orders: the word after a year, the
// words between two dates and the second date of a range are kept.
TEST(Date, CJKDatesReadBackAsShown)
{
    const struct {
        const wchar_t* code;
        WORD lang;
    } languages[] = {{L"JA", 0x11}, {L"ZH", 0x04}, {L"KO", 0x12}};
    const wchar_t* const typed[] = {
        L"ABT 1794",
        L"BEF 5 MAR 1794",
        L"AFT MAR 1794",
        L"EST 1794",
        L"FROM 1794 TO 1796",
        L"FROM 5 MAR 1794 TO 7 JUN 1796",
        L"FROM MAR 1794 TO 1796",
        L"BET 1794 AND 1796",
        L"BET 5 MAR 1794 AND 7 JUN 1796",
        L"BET MAR 1794 AND JUN 1796",
    };
    const std::wstring builtIn = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";
    // The first entry points into builtIn, which must therefore stay alive and unchanged while the
    // table is used.
    const wchar_t* const patterns[] = {builtIn.c_str(), L"aaa <<<yyyy/yyy2 Mmm/Mmm2 d/d2>>> aaa", L"aaa <<<Mmm/Mmm2 d/d2 yyyy/yyy2>>> aaa"};
    for (const auto& l : languages) {
        DateLibraryScope lib(l.code, l.lang);
        for (const wchar_t* pattern : patterns) {
            SetDateDisplayPattern(pattern);
            for (const wchar_t* t : typed) {
                CDate made(t);
                // Kept as a copy because it serves twice: as the input for the second date and as
                // the text that date must show again at the end.
                const std::wstring shown = (const wchar_t*)made.GetDisplayString();
                CDate read(shown.c_str());
                const CDateValue& a = made.Value();
                const CDateValue& b = read.Value();
                // Copying wide characters one by one into a narrow string works here because these
                // texts and patterns hold plain ASCII.
                SCOPED_TRACE(testing::Message() << l.code << " " << std::string(t, t + wcslen(t)) << " / "
                                                << std::string(pattern, pattern + wcslen(pattern)));
                // Without this check a failed reading could go unnoticed at the end: a date kept
                // as text shows the same characters again and would pass the text comparison.
                EXPECT_EQ(0, b.First.Flags & DATE_UNKNOWN_TEXT);
                EXPECT_EQ(a.Qualifier, b.Qualifier);
                EXPECT_EQ(a.First.DayNumber, b.First.DayNumber);
                EXPECT_EQ(a.First.Day, b.First.Day);
                EXPECT_EQ(a.First.Month, b.First.Month);
                EXPECT_EQ(a.First.Year, b.First.Year);
                EXPECT_EQ(a.Second.DayNumber, b.Second.DayNumber);
                EXPECT_EQ(a.Second.Day, b.Second.Day);
                EXPECT_EQ(a.Second.Month, b.Second.Month);
                EXPECT_EQ(a.Second.Year, b.Second.Year);
                EXPECT_STREQ(shown.c_str(), read.GetDisplayString());
            }
        }
        SetDateDisplayPattern(builtIn.c_str());
    }
}

// A small year after a qualifier word or after the month and day is the
// western year the formatter wrote; a qualifier word with a space (Korean
// "in process") reads back though the CJK reader takes the spaces out; and
// every status word of a language reads back as that status.
TEST(Date, CJKSmallYearsAndStatusWordsReadBack)
{
    const struct {
        const wchar_t* code;
        WORD lang;
    } languages[] = {{L"JA", 0x11}, {L"ZH", 0x04}, {L"KO", 0x12}};
    const wchar_t* const typed[] = {L"ABT 50", L"BEF 5 MAR 76", L"FROM 12 TO 40", L"EST 99"};
    for (const auto& l : languages) {
        DateLibraryScope lib(l.code, l.lang);
        for (const wchar_t* t : typed) {
            CDate made, read;   // an endowment's dates: every qualifier allowed
            // Set on both dates before they parse, since the qualifier is checked against the
            // context in force at that moment and the flags are compared below.
            made.Value().SetContext(7);
            made.ParseValue(t);
            const std::wstring shown = (const wchar_t*)made.GetDisplayString();
            read.Value().SetContext(7);
            read.ParseValue(shown.c_str());
            SCOPED_TRACE(testing::Message() << std::string(l.code, l.code + 2) << " " << std::string(t, t + wcslen(t)));
            EXPECT_EQ(made.Value().First.Flags, read.Value().First.Flags) << "shown as " << testing::PrintToString(shown);
            EXPECT_EQ(made.Value().Qualifier, read.Value().Qualifier);
            EXPECT_EQ(made.Value().First.Year, read.Value().First.Year);
            EXPECT_EQ(made.Value().First.DayNumber, read.Value().First.DayNumber);
            EXPECT_EQ(made.Value().Second.Year, read.Value().Second.Year);
        }
        // The statuses run from 1 to 19; SetStatus refuses 20.
        for (int s = 1; s <= 19; ++s) {
            const std::wstring word = LanguageStatusWord(0, s);
            // An entry may list several words separated by semicolons, and the first is tested.
            // Without a semicolon find returns npos, and substr then takes the whole entry.
            const std::wstring first = word.substr(0, word.find(L';'));
            // Parsed in the default context, where some statuses aren't allowed. That doesn't
            // matter here, because the status number is compared and not the flags.
            EXPECT_EQ(s, ParseText(first.c_str()).Status) << l.code << " status " << s << " "
                                                          << testing::PrintToString(first);
        }
    }
    DateLibraryScope ko(L"KO", 0x12);
    // The same qualifier is tried in front of the year and behind it; both must give qualifier 7
    // and the year 1794.
    for (const wchar_t* t : {L"\uCC98\uB9AC \uC911 1794\uB144", L"1794\uB144 \uCC98\uB9AC \uC911"}) {
        CDate read;
        read.Value().SetContext(7);
        read.ParseValue(t);
        EXPECT_EQ(7, read.Value().Qualifier) << "in process";
        EXPECT_EQ(1794, read.Value().First.Year);
        EXPECT_EQ(0, read.Value().First.Flags & (DATE_UNKNOWN_TEXT | DATE_INVALID));
    }
}
