// tests/exchange/OldTextsAndDatesTest.cpp
// The text and date forms of the older files: names with slash
// alternatives, places, line ends, UTF-8 limits, fixed ANSEL fields, and
// every form of an old date.
#include "exchange/OldDates.h"
#include "exchange/OldTexts.h"

#include "tests/exchange/OldFamilyFixture.h"
#include "tests/support/OldFamilyFileBuilder.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using testsupport::OldDateParts;
using testsupport::OldDateText;

// A slash inside a name part separates alternatives: blanks around each piece are trimmed, empty
// pieces are dropped, and the rest are joined with " or ". So "Zoë/ Zoe /" becomes "Zoë or Zoe",
// and a lone "/" adds nothing. The surname's own pair of slashes is written even when there is no
// surname, which is why five empty parts give "//".
TEST(OldTexts, NamesJoinAlternativesAndParts)
{
    struct {
        const wchar_t *surname, *g1, *g2, *g3, *suffix, *expected;
    } const cases[] = {
        {L"Lefèvre", L"Jean-Baptiste", L"", L"", L"", L"Jean-Baptiste /Lefèvre/"},
        {L"Lefèvre", L"Søren", L"Zoë/ Zoe /", L"", L"", L"Søren Zoë or Zoe /Lefèvre/"},
        {L"Smith/Smyth", L"", L"", L"", L"Jr.", L"/Smith or Smyth/ Jr."},
        {L"", L"Ørjan", L"", L"Karl", L"", L"Ørjan Karl //"},
        {L"", L"", L"", L"", L"", L"//"},
        {L"//Dubois//", L" Anne ", L"/", L"", L"III", L"Anne /Dubois/ III"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildOldName(c.surname, c.g1, c.g2, c.g3, c.suffix), c.expected);
}

TEST(OldTexts, PlacesLinesAndLimits)
{
    // An empty part before a filled one keeps its comma, so that the later parts stay in their
    // positions. Empty parts after the last filled one leave nothing, as the next two arrays show.
    const std::wstring kent[4] = {L"", L"Kent", L"", L"England"};
    const std::wstring dover[4] = {L"Dover", L"", L"", L""};
    const std::wstring none[4] = {L"", L"", L"", L""};
    EXPECT_EQ(JoinPlaceParts(kent), L", Kent, , England");
    EXPECT_EQ(JoinPlaceParts(dover), L"Dover");
    EXPECT_EQ(JoinPlaceParts(none), L"");

    // The lone returns after a and c gain a line feed, the last one at the very end of the text.
    // The pair after b is already complete and must not be doubled.
    EXPECT_EQ(MendLoneCarriageReturns(L"a\rb\r\nc\r"), L"a\r\nb\r\nc\r\n");

    // Longest whole-character prefix, never a cut character and never
    // nothing where a first character fits.
    struct {
        const wchar_t* text;
        // The limit counts UTF-8 bytes, not characters. Five Greek letters of two bytes each need
        // 10, so a limit of 9 keeps four of them and leaves one byte unused.
        int bytes;
        const wchar_t* expected;
    } const fits[] = {
        {L"Lefèvre", 4, L"Lef"},         // è takes two bytes: 3 + 2 > 4
        {L"Lefèvre", 5, L"Lefè"},
        {L"東京都港区", 9, L"東京都"},   // three bytes each
        {L"東京都港区", 8, L"東京"},
        {L"Ωμέγα", 9, L"Ωμέγ"},
        {L"a\U0001F600b", 4, L"a"},      // a pair is never split
        {L"a\U0001F600b", 5, L"a\U0001F600"},
        {L"", 84, L""},
    };
    for (const auto& f : fits) EXPECT_EQ(FitUtf8(f.text, f.bytes), f.expected) << f.bytes;
}

TEST(OldTexts, FixedFieldsDecodedWithinTheirLength)
{
    // A field without a zero ends at its last byte; one with a zero there.
    const uint8_t full[5] = {'L', 'y', 'o', 'n', 's'};
    // Byte 0xE2 stands before the o it accents, and the two come out as the single letter ó. The X
    // after the zero must not appear, although the length of 6 covers it.
    const uint8_t withZero[6] = {'R', 'h', 0xE2, 'o', 0, 'X'};
    // The array holds five letters but the length given is 4, so reading past the length would
    // show up as a final s.
    EXPECT_EQ(DecodeAnselField(full, 4), L"Lyon");
    EXPECT_EQ(DecodeAnselField(withZero, 6), L"Rhó");
    EXPECT_EQ(DecodeAnselField(full, 0), L"");
    // ANSEL-only letters.
    const uint8_t special[] = {0xA1, 0xB1, 0xA2, 0xB2, 0xA4, 0xB5, 0xBA, 0xCF};
    EXPECT_EQ(DecodeAnselField(special, 8), L"ŁłØøÞæðß");
}

namespace {

// One row of the table: the old bytes and the event letter go in, the remaining fields are what
// must come out.
struct DateCase {
    const char* what;
    std::vector<uint8_t> old;
    // Kind of event the date belongs to. It changes the result for old qualifier 5, which becomes
    // 6 under 'A', 7 under 'E' and 0 under the other letters tried.
    char letter;
    bool accepted;
    // Expected parts after conversion. Refused rows hold zeros here, so a refusal that left some
    // parts behind would fail.
    int year, month, day, year2, month2, qualifier, status, extra;
};

} // namespace

TEST(OldDates, EveryFormOfAnOldDate)
{
    uitest::UseEnglishLibrary();
    oldfix::StartDates();
    // Old qualifiers are renumbered: 1, 2, 3, 4 and 6 become 2, 3, 1, 5 and 4. The sixth argument
    // of OldDateParts is a count of years added to the first, so 1870 with 2 ends in 1872; with a
    // second month and a count of 0 the range ends in the same year. With year 0, a month above 12
    // carries a status instead: 13 gives 1 and 26 gives 14, but 27 gives 16, 29 gives 15 and 28
    // gives none. With a real year such months are refused.
    const DateCase cases[] = {
        {"full date", OldDateParts(1821, 3, 12), 'B', true, 1821, 3, 12, 0, 0, 0, 0, 0},
        {"month and year", OldDateParts(1848, 6, 0), 'B', true, 1848, 6, 0, 0, 0, 0, 0, 0},
        {"year", OldDateParts(1825, 0, 0), 'B', true, 1825, 0, 0, 0, 0, 0, 0, 0},
        {"negative year", OldDateParts(-44, 3, 15), 'D', true, -44, 3, 15, 0, 0, 0, 0, 0},
        {"after", OldDateParts(1898, 7, 1, 1), 'B', true, 1898, 7, 1, 0, 0, 2, 0, 0},
        {"before", OldDateParts(1848, 6, 0, 2), 'B', true, 1848, 6, 0, 0, 0, 3, 0, 0},
        {"about", OldDateParts(1825, 0, 0, 3), 'B', true, 1825, 0, 0, 0, 0, 1, 0, 0},
        {"calculated", OldDateParts(1970, 0, 0, 4), 'D', true, 1970, 0, 0, 0, 0, 5, 0, 0},
        {"estimated", OldDateParts(1900, 0, 0, 6), 'B', true, 1900, 0, 0, 0, 0, 4, 0, 0},
        {"5 of a baptism", OldDateParts(1850, 4, 1, 5), 'A', true, 1850, 4, 1, 0, 0, 6, 0, 0},
        {"5 of an endowment", OldDateParts(1850, 4, 1, 5), 'E', true, 1850, 4, 1, 0, 0, 7, 0, 0},
        {"5 of a sealing to parents", OldDateParts(1850, 4, 1, 5), 'p', true, 1850, 4, 1, 0, 0, 0, 0, 0},
        {"5 of a sealing to spouse", OldDateParts(1850, 4, 1, 5), 'S', true, 1850, 4, 1, 0, 0, 0, 0, 0},
        {"5 of a birth", OldDateParts(1850, 4, 1, 5), 'B', true, 1850, 4, 1, 0, 0, 0, 0, 0},
        {"range of years", OldDateParts(1870, 0, 0, 0, 0, 2), 'B', true, 1870, 0, 0, 1872, 0, 0, 0, 0},
        {"range of months", OldDateParts(1870, 3, 0, 0, 5, 0), 'B', true, 1870, 3, 0, 1870, 5, 0, 0, 0},
        {"additional flag", OldDateParts(1874, 9, 30, 0, 0, 0, true), 'B', true, 1874, 9, 30, 0, 0, 0, 0, 1},
        {"status 13", OldDateParts(0, 13, 0), 'A', true, 0, 0, 0, 0, 0, 0, 1, 0},
        {"status 26", OldDateParts(0, 26, 0), 'A', true, 0, 0, 0, 0, 0, 0, 14, 0},
        {"status 27", OldDateParts(0, 27, 0), 'E', true, 0, 0, 0, 0, 0, 0, 16, 0},
        {"status 29", OldDateParts(0, 29, 0), 'E', true, 0, 0, 0, 0, 0, 0, 15, 0},
        {"status 28: none", OldDateParts(0, 28, 0), 'E', true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"month 30", OldDateParts(1960, 30, 1), 'D', false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"month 31", OldDateParts(1960, 31, 1), 'D', false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"31 February", OldDateParts(1960, 2, 31), 'D', false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"year 8000", OldDateParts(8000, 1, 1), 'D', false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"second month 20", OldDateParts(1960, 1, 1, 0, 20, 0), 'D', false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"empty", std::vector<uint8_t>(6, 0), 'B', true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"text at 0", OldDateText(0), 'B', true, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // Returns an empty text for any position. The table's one text date is at position 0, and it
    // must be accepted as a date without content.
    const OldStringReader none = [](int32_t) { return std::wstring(); };
    for (const DateCase& c : cases) {
        // A new date for each row, so that no value from the row before can hide a missing one.
        CDate d;
        EXPECT_EQ(ConvertOldDate(c.old.data(), c.letter, none, d), c.accepted) << c.what;
        const CDateValue& v = d.Value();
        EXPECT_EQ(v.GetYear(), c.year) << c.what;
        EXPECT_EQ(v.GetMonth(), c.month) << c.what;
        EXPECT_EQ(v.GetDay(), c.day) << c.what;
        EXPECT_EQ(v.GetYear2(), c.year2) << c.what;
        EXPECT_EQ(v.GetMonth2(), c.month2) << c.what;
        EXPECT_EQ(v.GetQualifier(), c.qualifier) << c.what;
        EXPECT_EQ(v.GetStatus(), c.status) << c.what;
        EXPECT_EQ(v.GetExtraFlag(), c.extra) << c.what;
        // Accepted rows are not tested for HasValue, because some of them, such as the six zero
        // bytes, are accepted yet carry no date.
        if (!c.accepted) {
            EXPECT_FALSE(d.HasValue()) << c.what;
        }
    }
}

TEST(OldDates, TextDatesAndPeriods)
{
    uitest::UseEnglishLibrary();
    oldfix::StartDates();
    // Stands in for the file's text store: two positions hold a date text, and the rest read as
    // empty.
    const OldStringReader read = [](int32_t pos) {
        return pos == 100 ? std::wstring(L"3 NOV 1890") : pos == 200 ? std::wstring(L"1846") : std::wstring();
    };
    CDate text;
    EXPECT_TRUE(ConvertOldDate(OldDateText(100).data(), 'D', read, text));
    EXPECT_EQ(text.Value().GetYear(), 1890);
    EXPECT_EQ(text.Value().GetMonth(), 11);
    EXPECT_EQ(text.Value().GetDay(), 3);

    // Two dates as parts: a range with qualifier 9.
    CDate parts;
    // The vectors are temporaries, but they live until the whole statement ends, so their data
    // pointers stay valid during the call.
    EXPECT_TRUE(ConvertOldPeriod(OldDateParts(1835, 0, 0).data(), OldDateParts(1836, 4, 0).data(), 'U', read, parts));
    EXPECT_EQ(parts.Value().GetYear(), 1835);
    EXPECT_EQ(parts.Value().GetYear2(), 1836);
    EXPECT_EQ(parts.Value().GetMonth2(), 4);
    EXPECT_EQ(parts.Value().GetQualifier(), 9);

    // A text date and a parts date meet in the period's text form.
    CDate mixed;
    // Position 200 reads as "1846", giving the first year, while the second comes from the parts.
    EXPECT_TRUE(ConvertOldPeriod(OldDateText(200).data(), OldDateParts(1848, 0, 0).data(), 'U', read, mixed));
    EXPECT_EQ(mixed.Value().GetYear(), 1846);
    EXPECT_EQ(mixed.Value().GetYear2(), 1848);

    // A second date whose byte 0 is 0 leaves the first alone; so does a
    // second text date at position 0.
    std::vector<uint8_t> noSecond = OldDateParts(1848, 0, 0);
    // Only byte 0 is cleared. The other bytes of the 1848 date remain, so the result shows that
    // this byte alone switches the second date off.
    noSecond[0] = 0;
    CDate first;
    EXPECT_TRUE(ConvertOldPeriod(OldDateParts(1835, 2, 0).data(), noSecond.data(), 'U', read, first));
    EXPECT_EQ(first.Value().GetYear(), 1835);
    EXPECT_EQ(first.Value().GetYear2(), 0);
    CDate firstOnly;
    EXPECT_TRUE(ConvertOldPeriod(OldDateText(100).data(), OldDateText(0).data(), 'U', read, firstOnly));
    EXPECT_EQ(firstOnly.Value().GetYear(), 1890);
    EXPECT_EQ(firstOnly.Value().GetYear2(), 0);

    // A refused part refuses the period.
    CDate bad;
    // The first date is good and would convert by itself; month 31 in the second spoils the
    // period, and the check below makes sure 1835 is not left behind.
    EXPECT_FALSE(ConvertOldPeriod(OldDateParts(1835, 0, 0).data(), OldDateParts(1836, 31, 0).data(), 'U', read, bad));
    EXPECT_FALSE(bad.HasValue());
}
