// tests/collect/PossibleProblemsTest.cpp
// The possible-problems checks in the started program on small families
// built through the K5_ calls: one table of date cases and the findings
// they give, the family checks (parents' ages, spouses' ages, marriage
// order, the family-number list), line wrapping, and the collector's
// records and page entries, also for one person's lines across two page
// breaks.
#include <gtest/gtest.h>

#include "collect/ListCollect.h"
#include "collect/PossibleProblems.h"
#include "afx/ByteOrder.h"
#include "base/CoreServices.h"
#include "lang/ids/listcollect.h"
#include "tests/collect/EntryTestFamily.h"

#include <functional>
#include <string>
#include <vector>

using collecttest::Day;
using collecttest::EntryFamily;

namespace {

// Reads a date the way a user types it, which gives the tests dates with a month but no day and
// dates before the Gregorian calendar. The check is EXPECT because ASSERT cannot be used in a
// function that returns a value; after a failure the test goes on with whatever d holds.
CDate Typed(const wchar_t* text)
{
    CDate d;
    EXPECT_EQ(1, d.SetText(text)) << "date understood";
    return d;
}

// Month and day 0 mark the parts as absent, so this is a date of a year alone and not 1 January.
CDate Year(int y)
{
    CDate d;
    d.SetFromParts(y, 0, 0);
    return d;
}

// Runs the two steps from findings to printable lines with the same settings, so tests compare
// texts in the order they would be listed.
std::vector<std::wstring> Lines(LONG rin, const ProblemSettings& s)
{
    return ProblemLinesOf(FindIndividualProblems(rin, s), s);
}

std::wstring Text(UINT id) { return LoadStringText(id); }

// Builds the line that names the families of a finding. The resource text must contain %1:
// otherwise find returns npos and replace throws.
std::wstring Families(const std::wstring& list)
{
    std::wstring t = Text(IDS_PRB_FAMILIES);
    return t.replace(t.find(L"%1"), 2, list);
}

// Makes lines readable in a narrow failure message. Characters from 0x80 up become question marks,
// and each line, also the last, is followed by a bar.
std::string Show(const std::vector<std::wstring>& lines)
{
    std::string s;
    for (const auto& l : lines) {
        for (wchar_t c : l)
            s += c < 0x80 ? (char)c : '?';
        s += " | ";
    }
    return s;
}

// The result is 1 when the first date is later, 0 when both are the same day and -2 when the order
// cannot be told. In the last case ten days are added to 25 February 1580; that year has a 29
// February, so the sum is 6 March, later than 1 March.
TEST(PossibleProblems, DateOrderOnTheGregorianDay)
{
    EntryFamily f;   // the program's date library and settings
    ASSERT_TRUE(f.Started());
    struct Case {
        CDate a, b;
        int want;
    } cases[] = {
        {Year(1900), Year(1899), 1},
        {Day(1900, 5, 5), Typed(L"May 1900"), -2},     // a day on one side only, same year and month
        {Day(1950, 3, 3), Typed(L"Mar 1900"), 1},      // the years differ: the missing day does not matter
        {Typed(L"Mar 1900"), Year(1900), -2},
        {Day(1900, 1, 2), Day(1900, 1, 2), 0},
        {CDate(), Year(1900), -2},
        {Typed(L"25 Feb 1580"), Day(1580, 3, 1), 1},   // Julian: 6 March 1580
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(CheckDateOrder(cases[i].a, cases[i].b), cases[i].want) << "case " << i;
}

// Each case edits one person and lists the findings expected, in order. Limits are tried at the
// edge: a christening ten years to the day after birth is already late, and a baptism at seven
// years and five months is before eight.
TEST(PossibleProblems, OneIndividualsDatesAndTheirFindings)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    using Edit = std::function<void(CIndividual&)>;
    struct Case {
        const char* what;
        Edit edit;
        // Goes into checkOrv. The same baptism of 1820 is run with 0 and with 1 to show that only
        // the ordinance checks depend on it.
        int orv;
        std::vector<UINT> want;
    } cases[] = {
        {"christened before birth", [](CIndividual& i) { i.GetBirth().SetDate(Year(1900)); i.GetChristening().SetDate(Year(1899)); }, 1, {IDS_PRB_BIRTH_CHR}},
        {"day on one side only", [](CIndividual& i) { i.GetBirth().SetDate(Day(1900, 5, 5)); i.GetDeath().SetDate(Typed(L"May 1900")); }, 1, {}},
        {"died before birth", [](CIndividual& i) { i.GetBirth().SetDate(Day(1950, 3, 3)); i.GetDeath().SetDate(Typed(L"Mar 1900")); }, 1, {IDS_PRB_BIRTH_DEATH}},
        {"buried before death", [](CIndividual& i) { i.GetDeath().SetDate(Day(1900, 1, 2)); i.GetBurial().SetDate(Day(1900, 1, 1)); }, 1, {IDS_PRB_DEATH_BURIAL}},
        {"same day", [](CIndividual& i) { i.GetBirth().SetDate(Day(1900, 1, 2)); i.GetChristening().SetDate(Day(1900, 1, 2)); }, 1, {}},
        {"christened ten years on", [](CIndividual& i) { i.GetBirth().SetDate(Day(1900, 1, 2)); i.GetChristening().SetDate(Day(1910, 1, 2)); }, 1, {IDS_PRB_CHRISTENED_LATE}},
        {"Julian birth after christening", [](CIndividual& i) { i.GetBirth().SetDate(Typed(L"25 Feb 1580")); i.GetChristening().SetDate(Day(1580, 3, 1)); }, 1, {IDS_PRB_BIRTH_CHR}},
        {"baptism before 1830, no ordinance checks", [](CIndividual& i) { i.GetBaptism().SetDate(Day(1820, 1, 1)); }, 0, {}},
        {"baptism before 1830", [](CIndividual& i) { i.GetBaptism().SetDate(Day(1820, 1, 1)); }, 1, {IDS_PRB_BAPTISM_EARLY}},
        {"baptism at seven", [](CIndividual& i) { i.GetBirth().SetDate(Day(1900, 1, 1)); i.GetBaptism().SetDate(Day(1907, 6, 1)); }, 1, {IDS_PRB_BAPTISM_BEFORE_8}},
        {"endowment in the future", [](CIndividual& i) { i.GetEndowment().SetDate(Day(2999, 1, 1)); }, 1, {IDS_PRB_ENDOWMENT_FUTURE}},
        {"endowment 1841", [](CIndividual& i) { i.GetEndowment().SetDate(Year(1841)); }, 1, {IDS_PRB_ENDOWMENT_EARLY}},
        {"endowment before the temple opened",
         [](CIndividual& i) {
             // Nearly three years before the opening date, so the temple finding is expected. The
             // year is well past that of the 1841 case, so the general check for early endowments
             // stays quiet.
             i.GetEndowment().SetDate(Day(1920, 6, 1));
             i.GetEndowment().GetTempleRef().SetCode(L"ALDMR");   // opened 12 March 1923
             i.GetEndowment().SetHasTemple(1);
         },
         1, {IDS_PRB_ENDOWMENT_TEMPLE}},
        {"endowment once the temple opened",
         [](CIndividual& i) {
             // The opening day itself, which must count as open.
             i.GetEndowment().SetDate(Day(1923, 3, 12));
             i.GetEndowment().GetTempleRef().SetCode(L"ALDMR");
             i.GetEndowment().SetHasTemple(1);
         },
         1, {}},
    };
    // A new person for each case keeps dates of an earlier case from adding findings. Only
    // checkOrv departs from the default settings.
    for (const Case& c : cases) {
        const LONG p = f.Person(L"Case /Person/", 'M');
        f.Edit(p, c.edit);
        ProblemSettings s;
        s.checkOrv = c.orv;
        std::vector<std::wstring> want;
        for (UINT id : c.want)
            want.push_back(Text(id));
        const std::vector<std::wstring> got = Lines(p, s);
        EXPECT_EQ(got, want) << c.what << ": " << Show(got);
        // With no line chain to fill, the checker only counts. Its count must agree with the
        // number of lines the other route produced.
        EXPECT_EQ(CheckIndividualProblems(p, s, nullptr, nullptr, 0), (int)want.size()) << c.what;
    }
    // Record number 0 means nobody: it gives no findings and, as the next check shows, no message
    // box.
    EXPECT_EQ(CheckIndividualProblems(0, ProblemSettings(), nullptr, nullptr, 0), 0);
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// All blocks share one database, but each brings its own people, so findings do not spill over.
// The limits 16, 45 and 15 written into the expected texts are the defaults of ProblemSettings and
// must change with them.
TEST(PossibleProblems, FamilyChecksNameTheirFamilies)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    ProblemSettings s;

    // A mother of 15 with MoLowest 16: the ages and the family.
    const LONG mum = f.Person(L"Ada /Lind/", 'F'), kid = f.Person(L"Bo /Lind/", 'M');
    f.Edit(mum, [](CIndividual& i) { i.GetBirth().SetDate(Year(1950)); });
    f.Edit(kid, [](CIndividual& i) { i.GetBirth().SetDate(Year(1965)); });
    // The husband is 0, so the mother's age has to be checked in a family without a father. Born
    // in 1950 with a child in 1965, she is 15, one year under the limit.
    const LONG m = f.Couple(0, mum, {kid});
    std::wstring age = Text(IDS_PRB_PARENT_AGE);
    age.replace(age.find(L"%1"), 2, L"16");
    age.replace(age.find(L"%2"), 2, L"45");
    EXPECT_EQ(Lines(mum, s), (std::vector<std::wstring>{age, Families(std::to_wstring(m))})) << Show(Lines(mum, s));
    // The child born before its parents' marriage.
    f.EditMarriage(m, [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Year(1970)); });
    EXPECT_EQ(Lines(kid, s), (std::vector<std::wstring>{Text(IDS_PRB_BEFORE_PARENTS)}));

    // Spouses exactly HWSpan years apart are not flagged; a day more is.
    std::wstring span = Text(IDS_PRB_SPOUSE_AGES);
    span.replace(span.find(L"%1"), 2, L"15");
    // The husband is born on 1 January 1900. The first wife is 15 years younger to the day and
    // passes; the second is 16 years and one day younger and is flagged.
    for (auto [wifeBorn, flagged] : {std::pair<CDate, bool>{Day(1915, 1, 1), false}, {Day(1916, 1, 2), true}}) {
        const LONG h = f.Person(L"Hal /Holm/", 'M'), w = f.Person(L"Wyn /Ek/", 'F');
        f.Edit(h, [](CIndividual& i) { i.GetBirth().SetDate(Day(1900, 1, 1)); });
        f.Edit(w, [&](CIndividual& i) { i.GetBirth().SetDate(wifeBorn); });
        const LONG mm = f.Couple(h, w);
        const std::vector<std::wstring> want =
            flagged ? std::vector<std::wstring>{span, Families(std::to_wstring(mm))} : std::vector<std::wstring>();
        EXPECT_EQ(Lines(h, s), want) << Show(Lines(h, s));
    }

    // Marriages out of date order; dates of years alone keep no order.
    const LONG twice = f.Person(L"Tor /Vik/", 'M');
    // The order of these two calls is the order of the marriages on the person. The first is then
    // dated 1930 and the second 1925, which puts them out of order.
    const LONG first = f.Couple(twice, 0), second = f.Couple(twice, 0);
    f.EditMarriage(first, [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Day(1930, 3, 2)); });
    f.EditMarriage(second, [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Day(1925, 6, 5)); });
    EXPECT_EQ(Lines(twice, s), (std::vector<std::wstring>{Text(IDS_PRB_MARRIAGE_ORDER)}));
    // Works on a copy so that the last check on this person still runs with the order check
    // switched on.
    ProblemSettings noOrder = s;
    noOrder.checkMcOrder = 0;
    EXPECT_TRUE(Lines(twice, noOrder).empty());
    f.EditMarriage(first, [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Year(1930)); });
    f.EditMarriage(second, [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Year(1925)); });
    EXPECT_TRUE(Lines(twice, s).empty());

    // A spouse of the same surname; a child born after the father's death.
    const LONG dad = f.Person(L"Ole /Vik/", 'M'), wife = f.Person(L"Liv /Vik/", 'F'), late = f.Person(L"Ulf /Vik/", 'M');
    f.Edit(dad, [](CIndividual& i) { i.GetDeath().SetDate(Day(1900, 1, 1)); });
    f.Edit(late, [](CIndividual& i) { i.GetBirth().SetDate(Day(1901, 1, 1)); });
    // Two findings concern this one family. Its number is expected once, in a single line after
    // both texts. The child is born exactly one year after the father's death.
    const LONG vik = f.Couple(dad, wife, {late});
    EXPECT_EQ(Lines(dad, s), (std::vector<std::wstring>{Text(IDS_PRB_SAME_SURNAME), Text(IDS_PRB_CHILD_AFTER_DEATH),
                                                       Families(std::to_wstring(vik))}))
        << Show(Lines(dad, s));

    // More families than the list holds: it ends with "..." and takes none after.
    const LONG early = f.Person(L"Eli /Ung/", 'M');
    // Born in 1950 and married in 1940 in each of 20 families, so a single finding has to collect
    // 20 family numbers.
    f.Edit(early, [](CIndividual& i) { i.GetBirth().SetDate(Year(1950)); });
    std::vector<LONG> marriages;
    for (int i = 0; i < 20; ++i) {
        marriages.push_back(f.Couple(early, 0));
        f.EditMarriage(marriages.back(), [](CMarriage& mm) { mm.GetMarriageEvent().SetDate(Year(1940)); });
    }
    const ProblemFindings found = FindIndividualProblems(early, s);
    // The same index picks the flag in slot and its text in families. The test stops here if the
    // flag is not set, because the substr below throws on a list shorter than three characters.
    ASSERT_EQ(found.slot[19], 1);
    const std::wstring& list = found.families[19];
    EXPECT_EQ(list.substr(list.size() - 3), L"...") << Show({list});
    // The closing dots count towards the 63 characters.
    EXPECT_LE(list.size(), 63u);
    EXPECT_EQ(list.find(std::to_wstring(marriages.back())), std::wstring::npos);
    // Position 0: the list begins with the first marriage and is filled in order, so the later
    // numbers are the ones dropped.
    EXPECT_EQ(list.find(std::to_wstring(marriages.front())), 0u);
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// A line holds at most 149 characters. The words come to 100 + 1 + 60 = 161 before the second
// space, so the break falls at the first one, which is dropped; the remaining 60 + 1 + 20 = 81 fit
// on one line. Text without a space is cut hard: 200 becomes 149 and 51.
TEST(PossibleProblems, LongTextsWrapOntoFurtherLines)
{
    const std::wstring words = std::wstring(100, L'a') + L" " + std::wstring(60, L'b') + L" " + std::wstring(20, L'c');
    const std::wstring solid(200, L'x');
    std::wstring pair(148, L'y');
    // Takes two wchar_t on Windows, places 149 and 150. A cut at the limit would fall between
    // them, so the first line must end at 148.
    pair += L"\U0001F600";
    pair += L"zz";
    struct Case {
        std::wstring text;
        std::vector<std::wstring> want;
    } cases[] = {
        {L"short", {L"short"}},
        {std::wstring(149, L'q'), {std::wstring(149, L'q')}},
        {words, {std::wstring(100, L'a'), std::wstring(60, L'b') + L" " + std::wstring(20, L'c')}},
        {solid, {std::wstring(149, L'x'), std::wstring(51, L'x')}},
        {pair, {std::wstring(148, L'y'), std::wstring(L"\U0001F600") + L"zz"}},   // a surrogate pair stays whole
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> lines;
        WrapProblemText(lines, c.text);
        EXPECT_EQ(lines, c.want) << c.text.size();
    }
}

// Runs the collector several times on one collection, so each run must also replace the records
// and pages of the run before.
TEST(PossibleProblems, CollectorRecordsAndAPageEntryAtEveryBreak)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG one = f.Person(L"Ann /Zorn/", 'F'), six = f.Person(L"Bea /Moss/", 'F'), clean = f.Person(L"Al /Fine/", 'M'),
               last = f.Person(L"Cy /Abel/", 'M'), gone = f.Person(L"Gus /Gone/", 'M');
    f.Edit(one, [](CIndividual& i) { i.GetBirth().SetDate(Year(1900)); i.GetChristening().SetDate(Year(1899)); });
    // Four dates, each earlier than the one before it, put all pairs in the wrong order: 4 * 3 / 2
    // = 6 findings, enough to spread one person over several pages.
    f.Edit(six, [](CIndividual& i) {
        i.GetBirth().SetDate(Year(1950));
        i.GetChristening().SetDate(Year(1940));
        i.GetDeath().SetDate(Year(1930));
        i.GetBurial().SetDate(Year(1920));
    });
    f.Edit(last, [](CIndividual& i) { i.GetBirth().SetDate(Year(1900)); i.GetDeath().SetDate(Year(1899)); });
    f.Edit(gone, [](CIndividual& i) { i.GetBirth().SetDate(Year(1900)); i.GetDeath().SetDate(Year(1899)); });
    // This person has a finding too, so being absent from the records below proves that deleted
    // people are skipped. The range also runs past the last number, which must do no harm.
    ASSERT_EQ(1, K5_DeleteRecord(gone, kKindIndividual));
    ProblemSettings s;
    // The page breaks expected below hold only if this person has exactly six lines, so the test
    // stops otherwise.
    ASSERT_EQ(CheckIndividualProblems(six, s, nullptr, nullptr, 0), 6);

    // Lines 0 | 1-6 | 7 at 3 a page: breaks at 0, 3 and 6, two inside the six.
    EXPECT_EQ(CollectPossibleProblemsList(coll, 1, gone + 5, s, 3), 3);
    // A record is the person's number and the count of lines, two little-endian 32-bit values. A
    // page entry is the index of a record and the line, counted from 1, on which the page starts.
    std::vector<std::pair<int32_t, int32_t>> records, pages;
    for (int32_t i = 0; const uint8_t* r = ReadListRecord(coll, i); ++i)
        records.push_back({(int32_t)GetU32LE(r), (int32_t)GetU32LE(r + 4)});
    for (int32_t i = 0; const CollectPageEntry* e = GetReportPageIndexEntry(coll, i); ++i) {
        const auto* p = dynamic_cast<const ProblemPageEntry*>(e);
        ASSERT_NE(p, nullptr);
        pages.push_back({p->record, p->line});
    }
    EXPECT_EQ(records, (std::vector<std::pair<int32_t, int32_t>>{{one, 1}, {six, 6}, {last, 1}}));
    EXPECT_EQ(pages, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 3}, {1, 6}}));

    // The renderer's page 3 starts at line 6 of the six: only that line.
    ProblemLine chain[3] = {};
    // The caller supplies the linked nodes and the checker writes into them. The zeroed array
    // leaves the last next null, which ends the chain.
    chain[0].next = &chain[1];
    chain[1].next = &chain[2];
    // The return value is still the total of 6, although only the line from position 6 on is
    // stored.
    EXPECT_EQ(CheckIndividualProblems(six, s, chain, nullptr, 6), 6);
    EXPECT_EQ(std::wstring(chain[0].text), Lines(six, s).back());
    EXPECT_EQ(chain[1].text[0], L'\0');

    // By name: alphabetical positions; a range of one; first after last.
    s.sort = 1;
    // Positions 1 to 4 are Abel, Fine, Moss and Zorn. Gone would stand before Moss and push Zorn
    // to fifth place, so the deleted person must not take a position. Fine has no findings and
    // gives no record.
    EXPECT_EQ(CollectPossibleProblemsList(coll, 1, 4, s, 50), 1);
    records.clear();
    for (int32_t i = 0; const uint8_t* r = ReadListRecord(coll, i); ++i)
        records.push_back({(int32_t)GetU32LE(r), (int32_t)GetU32LE(r + 4)});
    EXPECT_EQ(records, (std::vector<std::pair<int32_t, int32_t>>{{last, 1}, {six, 6}, {one, 1}}));
    // The range is read as record numbers again from here on.
    s.sort = 0;
    EXPECT_EQ(CollectPossibleProblemsList(coll, six, six, s, 50), 1);
    EXPECT_EQ(ReadListRinRecord(coll, 0), six);
    // Null past the end also shows that the three records of the previous run are gone.
    EXPECT_EQ(ReadListRecord(coll, 1), nullptr);
    EXPECT_EQ(CollectPossibleProblemsList(coll, clean, clean, s, 50), 0);
    // The range is reversed, since last was created after one and has the higher number. It gives
    // no pages, like the person without findings above.
    EXPECT_EQ(CollectPossibleProblemsList(coll, last, one, s, 50), 0);
    // A run that finds nothing must leave neither page entries nor an open temporary file behind
    // from the runs before it.
    EXPECT_TRUE(coll.pageIndex.empty());
    EXPECT_FALSE(coll.tempFile.IsOpen());
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

} // namespace
