// tests/exchange/GedcomDatePhraseTest.cpp
// The import's impossible-date rule: which DATE values become date phrases
// and which are left to the date library.
#include "exchange/GedcomDatePhrase.h"

#include <gtest/gtest.h>

namespace {

// The day is judged against the longest month, not the month named: 32 JAN is wrapped as a phrase,
// while 31 FEB comes back empty and stays with the date library. A minus sign counts only beside a
// day or after a month name, so 1900 -1910 passes.
TEST(GedcomDatePhrase, ImpossibleDaysAndSignsOnlyBecomePhrases)
{
    const struct {
        const wchar_t* value;
        // The whole value inside parentheses, with qualifier and letter case kept: 45 dec 1850
        // gives (45 dec 1850), not DEC.
        const wchar_t* phrase;   // empty: read as it is
        const char* why;
    } cases[] = {
        {L"32 JAN 1800", L"(32 JAN 1800)", "a day no month has"},
        {L"45 dec 1850", L"(45 dec 1850)", "month names in any case"},
        {L"0 MAR 1800", L"(0 MAR 1800)", "day 0"},
        {L"BEF 40 JUN 1790", L"(BEF 40 JUN 1790)", "after a qualifier"},
        {L"-5 MAR -1200", L"(-5 MAR -1200)", "minus signs"},
        {L"5 MAR -1200", L"(5 MAR -1200)", "a sign after a month name"},
        {L"31 JAN 1800", L"", "the last day of January"},
        {L"31 FEB 1800", L"", "a day its month lacks: the library says so itself"},
        {L"1900 -1910", L"", "a hyphen between two years"},
        {L"72-1900", L"", "a hyphen inside"},
        {L"5-3-1850", L"", "numeric with hyphens"},
        {L"1 JAN 72 - 5 MAR 191", L"", "a range with a spaced hyphen"},
        {L"1716/17", L"", "double year"},
        {L"BET 1794 AND 1796", L"", "GEDCOM's between"},
        {L"1850 DEC", L"", "a year before the month, not a day"},
        {L"45 DECEMBER 1850", L"", "no GEDCOM month name: left to the library"},
        {L"(unknown)", L"", "a phrase already"},
        {L"(32 JAN 1800)", L"", "a phrase read back from an export"},
        {L"", L"", "empty"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the printed reason tells which
    // row failed.
    for (const auto& c : cases)
        EXPECT_EQ(GedcomImpossibleDatePhrase(c.value), std::wstring(c.phrase)) << c.why;
}

} // namespace
