// tests/dates/DateFormatterTest.cpp
// Values written as text through the pattern language: the default and
// English patterns, user patterns, qualifier slots, ranges, second dates,
// status words, angle brackets and era dates.
#include <gtest/gtest.h>

#include "tests/dates/DateTestSupport.h"

namespace {

// The slots aaa take the qualifier words, d2, Mmm2 and yyy2 the second date, and <<< and >>> write
// a bracket when the value has one. A part without a value leaves nothing behind, its slash
// included.
const wchar_t kDefault[] = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";
// The leading e is not printed: it switches to English words. AAA puts the qualifiers in capitals.
const wchar_t kEnglish[] = L"eAAA <<<d/d2 Mmm/Mmm2 yyyy/yyyy2>>> AAA";
// Without word slots the qualifiers are lost, so a range from 1900 to 1910 shows as "1900 1910".
const wchar_t kEnglishNoWords[] = L"e<<<d/d2 Mmm/Mmm2 yyyy/yyyy2>>>";

// The text as typed, the pattern it is given, and the exact text expected.
struct FormatCase {
    const wchar_t* text;
    const wchar_t* pattern;
    const wchar_t* shown;
};

// Each text parsed, given the pattern and formatted.
template <size_t N>
void ExpectShown(const FormatCase (&cases)[N])
{
    // Every row starts with a freshly parsed value, so no pattern or cached text carries over.
    // PrintToString makes wide texts readable in a failure message.
    for (const FormatCase& c : cases) {
        CDateValue v = ParseText(c.text);
        v.SetPattern(c.pattern);
        EXPECT_STREQ(c.shown, Format(v)) << "text " << testing::PrintToString(std::wstring(c.text))
                                         << " pattern " << testing::PrintToString(std::wstring(c.pattern));
    }
}

TEST(DateFormatter, PatternsOfTheWorkedExamples)
{
    DateLibraryScope lib;
    // The number of letters sets the form: yyyy pads 44 to 0044 and yyy does not, mmm is a name
    // and mm a number. The case of the letters sets the case of the word, and a mixed form such as
    // mMm is plain text. Equal ends of a range merge into one date, and a second year before the
    // first (1750/1740) is dropped. Text that gives no date comes back as typed. Era dates keep
    // their own layout, even under the pattern d.
    const FormatCase cases[] = {
        {L"5 JAN 1900", kDefault, L"5 Jan 1900"},
        {L"ABT 1900", kDefault, L"abt 1900"},
        {L"1750/51", kDefault, L"1750/1751"},
        {L"FROM 1900 TO 1910", kDefault, L"from 1900 to 1910"},
        {L"ABT 5 JAN 1900", kEnglish, L"ABT 5 Jan 1900"},
        {L"FROM 1900 TO 1910", kEnglish, L"FROM 1900 TO 1910"},
        {L"FROM 1900 TO 1910", kEnglishNoWords, L"1900 1910"},
        {L"BET 1794 AND 1796", kDefault, L"bet 1794 and 1796"},
        {L"BET 1794 AND 1796", kEnglish, L"BET 1794 AND 1796"},
        {L"BETWEEN 5 JAN 1794 AND MAR 1796", L"Aaaa d Mmm yyyy", L"Between 5 Jan 1794 And Mar 1796"},
        {L"5/6 JAN 1900", kDefault, L"5/6 Jan 1900"},
        {L"5 JAN 1900 - 5 JAN 1900", kDefault, L"5 Jan 1900"},
        {L"<5 JAN 1900>", kDefault, L"<5 Jan 1900>"},
        {L"44 BC", kDefault, L"0044 BC"},
        {L"44 BC", L"yyy", L"44 BC"},
        {L"5 JAN 1900", L"dd.mm.yy", L"05.01.00"},
        {L"5 JAN 1900", L"yyyy-mm-dd", L"1900-01-05"},
        {L"5 JAN 1900", L"d MMM yyyy", L"5 JAN 1900"},
        {L"5 JAN 1900", L"d MMMM yyyy", L"5 JANUARY 1900"},
        {L"5 JAN 1900", L"d 'de' Mmmm yyyy", L"5 de January 1900"},
        {L"ABT 5 JAN 1900", L"Aaaa d Mmm yyyy", L"About 5 Jan 1900"},
        {L"ABT 5 JAN 1900", L"AAAA d Mmm yyyy", L"ABOUT 5 Jan 1900"},
        {L"ABT 5 JAN 1900", L"aaaa d mmm yyyy", L"about 5 jan 1900"},
        {L"FROM 5 JAN 1900 TO 1910", kDefault, L"from 5 Jan 1900 to 1910"},
        {L"1750/1740", kDefault, L"1750"},
        {L"5 JAN 1900/01", kDefault, L"5 Jan 1900/1901"},
        {L"5 JAN 1900", L"gggg d, yyyy", L"january 5, 1900"},
        {L"5 JAN 1900", L"d aA mMm yyyy", L"5 aA mMm 1900"},
        {L"AFT 1900", kDefault, L"aft 1900"},
        {L"XYZ", kDefault, L"XYZ"},
        {L"5 JAN 20", kDefault, L"5 JAN 20"},
        {L"\u5E73\u621014\u5E743\u67085\u65E5", kDefault, L"\u5E73\u6210\u5341\u56DB\u5E74\u4E09\u6708\u4E94\u65E5"},
        {L"\u660E\u6CBB3\u5E74\u958F10\u67081\u65E5", L"d", L"\u660E\u6CBB\u4E09\u5E74\u958F\u5341\u6708\u4E00\u65E5"},
        {L"\u660E\u6CBB6\u5E741\u6708", kDefault, L"\u660E\u6CBB\u516D\u5E74\u4E00\u6708"},
    };
    ExpectShown(cases);
}

// A space is judged by what was written before it: dropped at the very
// start and right after a written '<' (also when an element between them
// wrote nothing), copied after anything else, a space included; an empty
// day or month takes back one space before it, an empty year or slot none.
// 'D' and 'Y' are plain text.
TEST(DateFormatter, SpacesAfterAWrittenBracketAndCapitalDayYearLetters)
{
    DateLibraryScope lib;
    // Two rows to trace. JAN 1900 with "Mmm d  yyyy": the blank after Jan is taken back by the
    // empty day, then two are copied, giving two. JAN 5 with "Mmm yyyy d": the empty year takes
    // nothing back, so both blanks stay. In a bracketed range each date gets its own brackets.
    const FormatCase cases[] = {
        {L"5 JAN 1900", L"d  Mmm yyyy", L"5  Jan 1900"},
        {L"5 JAN 1900", L" d Mmm yyyy", L"5 Jan 1900"},
        {L"5 JAN 1900", L"d aaa Mmm yyyy", L"5  Jan 1900"},
        {L"JAN 5", L"Mmm yyyy d", L"Jan  5"},
        {L"JAN 1900", L"yyyy  d Mmm", L"1900  Jan"},
        {L"JAN 1900", L"Mmm d  yyyy", L"Jan  1900"},
        {L"5 JAN 1900", L"d ' ' Mmm", L"5   Jan"},
        {L"<1900>", kDefault, L"<1900>"},
        {L"<ABT 1900>", kDefault, L"abt <1900>"},
        {L"<AFT JAN 1900>", kDefault, L"aft <Jan 1900>"},
        {L"<AFT JAN 1900>", kEnglish, L"AFT <Jan 1900>"},
        {L"<1900>", kEnglishNoWords, L"<1900>"},
        {L"<FROM 1900 TO 1910>", kEnglish, L"FROM <1900> TO <1910>"},
        {L"<1900>", L"<<< / yyyy", L"</ 1900"},
        {L"<1900>", L"<<<'x' yyyy>>>", L"<x 1900>"},
        {L"1900", L"<<< / yyyy", L"/ 1900"},
        {L"ABT 1900", kDefault, L"abt 1900"},
        {L"5 JAN 1900", L"D d Y yyyy", L"D 5 Y 1900"},
        {L"5 JAN 1900", L"DD.mm.YYYY", L"DD.01.YYYY"},
        {L"5 JAN 1900", L"dD Mmm yyyyY", L"5D Jan 1900Y"},
    };
    ExpectShown(cases);
}

TEST(DateFormatter, StatusWordsFollowThePatternsCase)
{
    DateLibraryScope lib;
    CDateValue v;
    // The context is set together with the status because a status word counts only in a context
    // that allows it.
    v.SetContext(4);
    v.SetStatus(6);
    EXPECT_STREQ(L"dead", Format(v));
    v.SetPattern(kEnglish);
    EXPECT_STREQ(L"DEAD", Format(v));
    v.SetPattern(L"Aaa d");
    EXPECT_STREQ(L"Dead", Format(v));
    // This pattern has no word slot, and the status is still written, in its own capitalised form.
    v.SetPattern(L"d");
    EXPECT_STREQ(L"Dead", Format(v));
    // Not allowed in its context: the typed text.
    CDateValue typed = ParseText(L"not married");
    EXPECT_STREQ(L"not married", Format(typed));
}

TEST(DateFormatter, CacheAndEnglishModeRestoreCalendars)
{
    DateLibraryScope lib;
    CDateValue v = ParseText(L"5 JAN 1900");
    EXPECT_STREQ(L"5 Jan 1900", Format(v));
    // Format keeps its result in DisplayText. A setter has to empty it, or the old day would be
    // shown after SetDay.
    EXPECT_STREQ(L"5 Jan 1900", v.DisplayText);
    v.SetDay(6);
    EXPECT_EQ(L'\0', v.DisplayText[0]) << "a change empties the cache";
    EXPECT_STREQ(L"6 Jan 1900", Format(v));
    v.SetPattern(kEnglish);
    Format(v);
    // Calendars are shared, so a change of language made for one value would reach the next. The
    // language has to be back after formatting, while EnglishMode stays set on the value itself.
    EXPECT_EQ(0x09, GetDateCalendar(1)->GetLanguage());
    EXPECT_TRUE(v.EnglishMode);

    // Output never passes 58 characters, whatever the pattern repeats.
    v.SetPattern(L"'xxxxxxxxxxxxxxxxxxxx' MMMM MMMM MMMM MMMM MMMM");
    // Five month names of seven letters and their blanks take 40 characters, and the quoted run
    // carries the text past the limit.
    EXPECT_LE(wcslen(Format(v)), 58u);
}

TEST(DateFormatter, QualifierWordFilters)
{
    DateLibraryScope lib;
    CDateValue v = ParseText(L"FROM 1900 TO 1910");
    wchar_t buf[20];
    // After the buffer come the word's place (1 or 2), its length (3 short, 4 long), its case (0
    // small, 1 first letter, 2 capitals) and a filter on where words stand. The result is the
    // number of characters written, or 0 when the filter rejects the word.
    EXPECT_EQ(4, FormatQualifierWord(v, buf, buf + 20, 1, 4, 2, 0));
    EXPECT_STREQ(L"FROM", buf);
    EXPECT_EQ(2, FormatQualifierWord(v, buf, buf + 20, 2, 4, 1, 1));
    EXPECT_STREQ(L"To", buf);
    EXPECT_EQ(0, FormatQualifierWord(v, buf, buf + 20, 1, 4, 0, 2)) << "English words stand before";
    v = ParseText(L"EST 1900");
    EXPECT_EQ(3, FormatQualifierWord(v, buf, buf + 20, 1, 3, 0, 0));
    EXPECT_STREQ(L"est", buf);
    EXPECT_EQ(0, FormatQualifierWord(v, buf, buf + 4, 1, 4, 0, 0)) << "does not fit";
    // One entry lists several spellings, separated by semicolons. The first is the one seen in
    // "0044 BC".
    EXPECT_STREQ(L"BC;B.C.;B C", GetQualifierWord(8));
}

} // namespace
