// tests/db_model/TempleTest.cpp
// Temples: temple strings with their error messages, codes, opening and
// closing dates, copies and archives, and the temple table built from the
// language library.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/Temple.h"
#include "dates/DateServices.h"

#include <memory>

using namespace modeltest;

namespace {

// The fields are name, place, code, opening date, two-letter code and, if given, closing date. The
// reports count them from 0, so a bad code is field 2 and a bad closing date field 5.
TEST(Temple, ParsesTempleStrings)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* name; const wchar_t* code; const wchar_t* twoLetter;
        bool closing;
        const wchar_t* message;   // expected report, or null
    };
    // Codes of three to five characters pass here, while AB and ABCDEF are reported. A report does
    // not empty the field: ABCDEF is still stored whole, and the two-letter code ABC is stored as
    // AB. In the same way "Mar 1950" is reported and the temple still has a closing date.
    const Case cases[] = {
        {L"Aldermoor | Aldermoor, Westhaven |ALDMR|12 Mar 1923|AM", L"Aldermoor", L"ALDMR", L"AM", false, nullptr},
        {L"Dunmere|Dunmere|DUNM|2 Feb 1956|DM|30 Nov 1999", L"Dunmere", L"DUNM", L"DM", true, nullptr},
        {L"Longcode|X|ABCDEF|1 Jan 1900|LC", L"Longcode", L"ABCDEF", L"LC", false,
         L"Invalid field 2 in temple string Longcode|X|ABCDEF|1 Jan 1900|LC"},
        {L"Short|X|AB|1 Jan 1900|SH", L"Short", L"AB", L"SH", false,
         L"Invalid field 2 in temple string Short|X|AB|1 Jan 1900|SH"},
        {L"Words|X|WRD|someday|WD", L"Words", L"WRD", L"WD", false,
         L"Invalid field 3 in temple string Words|X|WRD|someday|WD"},
        {L"Long date|X|LDT|12 March 1923|LD", L"Long date", L"LDT", L"LD", false,
         L"Invalid field 3 in temple string Long date|X|LDT|12 March 1923|LD"},
        {L"Three|X|THR|1 Jan 1900|ABC", L"Three", L"THR", L"AB", false,
         L"Invalid field 4 in temple string Three|X|THR|1 Jan 1900|ABC"},
        {L"No day|X|NDY|1 Jan 1900|ND|Mar 1950", L"No day", L"NDY", L"ND", true,
         L"Invalid field 5 in temple string No day|X|NDY|1 Jan 1900|ND|Mar 1950"},
        {L"Lonely|Nowhere", L"Lonely", L"", L"", false, L"Too few fields in temple string Lonely|Nowhere"},
    };
    EnglishStrings strings;
    for (const Case& c : cases) {
        // A new capture for each case, so that the count below holds only this temple's reports.
        MessageCapture messages;
        CTemple temple(c.text);
        EXPECT_STREQ(temple.GetName(), c.name) << c.text;
        EXPECT_STREQ(temple.GetCode(), c.code) << c.text;
        EXPECT_STREQ(temple.GetTwoLetterCode(), c.twoLetter) << c.text;
        EXPECT_EQ(temple.GetClosingDate() != nullptr, c.closing) << c.text;
        if (c.message) {
            // ASSERT rather than EXPECT, because the next line reads the first message and there
            // must be one.
            ASSERT_EQ(messages.Texts().size(), 1u) << c.text;
            EXPECT_EQ(messages.Texts()[0], c.message);
        } else {
            EXPECT_TRUE(messages.Texts().empty()) << c.text;
        }
    }
}

TEST(Temple, FrenchInterfaceAllowsTwelveCharacterDates)
{
    EnglishStrings strings;
    MessageCapture messages;
    // The second blank before the year brings the text to 12 characters. The 11 of "12 Mar 1923"
    // pass in English, these 12 are reported there and accepted in French.
    const wchar_t* text = L"Hall|X|HLL|12 Mar  1923|HL";   // 12 characters
    CTemple english(text);
    EXPECT_EQ(messages.Texts().size(), 1u);
    messages.Clear();
    SetLanguageUI(L"FR");
    CTemple french(text);
    // The interface language is global, so it is set back before the checks and the tests that
    // follow.
    SetLanguageUI(L"EN");
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(Temple, CodesAreCutAtBlanksAndHyphens)
{
    struct Case { const wchar_t* in; const wchar_t* code; const wchar_t* twoLetter; };
    // Leading blanks are dropped, the text ends at the next blank or hyphen, and a code keeps at
    // most six characters. The two-letter code depends on the first two characters alone: both are
    // blank in "  ABCDEFG", which gives an empty code, while " X" still gives X.
    const Case cases[] = {
        {L"  ABCDEFG", L"ABCDEF", L""}, {L"ABCDE-rest", L"ABCDE", L"AB"}, {L"AB CD", L"AB", L"AB"},
        {L"", L"", L""}, {L" X", L"X", L"X"},
    };
    for (const Case& c : cases) {
        CTemple t;
        t.SetCode(c.in);
        EXPECT_STREQ(t.GetCode(), c.code) << c.in;
        t.SetTwoLetterCode(c.in);
        EXPECT_STREQ(t.GetTwoLetterCode(), c.twoLetter) << c.in;
    }
}

TEST(Temple, WasOpenOnComparesWithOpeningAndClosingDates)
{
    EnglishStrings strings;
    MessageCapture messages;
    CTemple t(L"Hall|X|HLL|10 May 1950|HL|20 Jun 1990");
    struct Case { const wchar_t* date; int open; };
    // Both limits count as open: 10 May 1950 and 20 Jun 1990 give 1, the day before the first and
    // the day after the second give 0.
    const Case cases[] = {
        {L"9 May 1950", 0}, {L"10 May 1950", 1}, {L"1 Jan 1970", 1}, {L"20 Jun 1990", 1}, {L"21 Jun 1990", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(t.WasOpenOn(CDate(c.date)), c.open) << c.date;
    CTemple always;   // no opening and no closing date
    EXPECT_EQ(always.WasOpenOn(CDate(L"1 Jan 1000")), 1);
}

TEST(Temple, CopiesAndArchives)
{
    EnglishStrings strings;
    CTemple t(L"Hall|Westhaven|HLL|10 May 1950|HL|20 Jun 1990");
    // Clone returns a new object that the caller must delete, hence the unique_ptr. The closing
    // date is lost on this way but kept by CopyFrom, so the two are not interchangeable.
    std::unique_ptr<CTemple> clone(static_cast<CTemple*>(t.Clone()));
    EXPECT_STREQ(clone->GetCode(), L"HLL");
    EXPECT_EQ(clone->GetClosingDate(), nullptr);   // a clone has no closing date
    CTemple copy;
    copy.CopyFrom(t);
    ASSERT_NE(copy.GetClosingDate(), nullptr);     // CopyFrom keeps it
    EXPECT_EQ(copy.GetClosingDate()->CompareExact(*t.GetClosingDate()), 0);

    // Stores the temple and loads it into a new object, which this test owns. Name, place, both
    // codes and the opening date come back.
    std::unique_ptr<CTemple> back(static_cast<CTemple*>(LoadObject(StoreObject(&t), RUNTIME_CLASS(CTemple))));
    EXPECT_STREQ(back->GetName(), L"Hall");
    EXPECT_STREQ(back->GetPlace(), L"Westhaven");
    EXPECT_STREQ(back->GetCode(), L"HLL");
    EXPECT_STREQ(back->GetTwoLetterCode(), L"HL");
    EXPECT_EQ(back->GetOpeningDate().CompareExact(t.GetOpeningDate()), 0);
    EXPECT_EQ(back->GetClosingDate(), nullptr);    // not part of the archive
}

TEST(Temple, MatchTempleCodeByCollation)
{
    CStringArray list;
    list.Add(L"xyz");
    list.Add(L"hll extra");
    CTemple t;
    t.SetCode(L"HLL");
    EXPECT_EQ(MatchTempleCode(&t, list), 1);   // case does not count, the text is cut at its blank
    CStringArray other;
    other.Add(L"HL");
    // A code must match as a whole: HL does not match HLL, and the next check shows the same the
    // other way round.
    EXPECT_EQ(MatchTempleCode(&t, other), 0);
    CTemple shortCode;
    shortCode.SetCode(L"HL");
    EXPECT_EQ(MatchTempleCode(&shortCode, list), 0);
    CTemple noCode;
    // A temple without a code matches even though the list holds only HL.
    EXPECT_EQ(MatchTempleCode(&noCode, other), 1);
}

TEST(TempleTable, LoadsTheLanguageLibrarysTemples)
{
    EnglishStrings strings;
    ASSERT_TRUE(strings.Loaded());
    MessageCapture messages;
    // The temple strings come from the language library, so that must be loaded first.
    LoadTempleTable();
    EXPECT_TRUE(messages.Texts().empty());   // our own temple strings are well formed
    EXPECT_EQ(GetTempleCount(), 20);
    const CTemple* dunmere = FindTempleByCode(L"DUNM");
    ASSERT_NE(dunmere, nullptr);
    EXPECT_NE(dunmere->GetClosingDate(), nullptr);
    EXPECT_STREQ(GetTempleNameByCode(L"DM"), L"Dunmere");       // two-letter code
    EXPECT_STREQ(GetTempleNameByCode(L"ALDMR"), L"Aldermoor");
    EXPECT_STREQ(GetTempleNameByCode(L"QQQ"), L"QQQ");          // unknown: the code itself
    // The table is global; it is freed here so that the next test does not start with these
    // temples.
    FreeTempleTable();
    EXPECT_EQ(GetTempleCount(), 0);
}

TEST(TempleTable, LaterCodeReplacesEarlierAndCodelessTemplesAreLeftOut)
{
    ResourceModule strings(L"modeltest.dll");
    ASSERT_TRUE(strings.Loaded());
    MessageCapture messages;
    LoadTempleTable();
    // The later AAA takes over the slot of the earlier one instead of adding a new one, so the
    // positions of the other temples do not move.
    EXPECT_EQ(GetTempleCount(), 2);
    EXPECT_STREQ(GetTempleNameByCode(L"AAA"), L"Third Hall");
    EXPECT_STREQ(GetTempleAt(0)->GetName(), L"Third Hall");   // in the place of the first
    EXPECT_EQ(messages.Texts().size(), 1u);                  // the empty code is reported
    FreeTempleTable();
}

} // namespace
