// tests/collect/ListCollectorsTest.cpp
// The record lists of the Lists tab collected in the started program on
// small families built through the K5_ calls, read back through the record
// readers and the page entries: a duplicate group of three, lists by
// record number, by name and of marriages, the end-of-line ancestors with
// a pedigree collapse, unlinked individuals, the ordinance filters, and bad
// input (an empty file, a range the wrong way round, deleted records).
#include <gtest/gtest.h>

#include "collect/ListCollectors.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "afx/ByteOrder.h"
#include "tests/collect/EntryTestFamily.h"

#include <string>
#include <utility>
#include <vector>

using collecttest::Day;
using collecttest::EntryFamily;

namespace {

std::vector<int32_t> Numbers(CCollection& coll)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < ListCollection(coll).records; ++i)
        out.push_back(ReadListRinRecord(coll, i));
    return out;
}

// {page, first record} of every page entry in index order.
std::vector<std::pair<int32_t, int32_t>> Pages(CCollection& coll)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; GetReportPageIndexEntry(coll, i); ++i) {
        const auto* e = dynamic_cast<const ListPageEntry*>(GetReportPageIndexEntry(coll, i));
        out.push_back(e ? std::make_pair(e->page, e->first) : std::make_pair(-1, -1));
    }
    return out;
}

bool NothingHeld(CCollection& coll)
{
    return ListCollection(coll).records == 0 && coll.pageIndex.empty() && !coll.tempFile.IsOpen();
}

void Born(EntryFamily& f, LONG rin, const CDate& date)
{
    f.Edit(rin, [&](CIndividual& i) { i.GetBirth().SetDate(date); });
}

TEST(ListCollectors, AnEmptyFileGivesEveryListNothing)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    OrdinanceFilter all;
    all.deceased = 0;
    const int results[] = {
        CollectDuplicatesList(coll, DuplicateMatchSettings(), 10),
        CollectSortedRinList(coll, 1, 100, 10),
        CollectAlphaList(coll, L"", L"", 10),
        CollectMarriageList(coll, 0, 1, 100, L"", L"", 10),
        CollectMarriageList(coll, 1, 1, 100, L"", L"", 10),
        CollectEndOfLineList(coll, 0, 0, 10),
        CollectEndOfLineList(coll, 1, 1, 10),
        CollectUnlinkedList(coll, 10),
        CollectIncompleteOrdinancesList(coll, 10, all, L"", L""),
        CollectIncompleteSealingsList(coll, 10, all, 1, 0),
    };
    for (int r : results)
        EXPECT_EQ(r, 0);
    EXPECT_TRUE(NothingHeld(coll));
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST(ListCollectors, DuplicatesListEachGroupOnceInRinOrder)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // Three of one name (one of them entered last), a pair, and two others.
    const LONG a = f.Person(L"John /Smith/", 'M'), other = f.Person(L"Mary /Jones/", 'F'),
               b = f.Person(L"John /Smith/", 'M'), e = f.Person(L"Anna /Berg/", 'F'),
               lone = f.Person(L"Paul /Roy/", 'M'), e2 = f.Person(L"Anna /Berg/", 'F'),
               c = f.Person(L"John /Smith/", 'M');
    for (LONG p : {a, other, b, e, lone, e2, c})
        Born(f, p, Day(1900, 1, 1));
    DuplicateMatchSettings s;
    s.matchType = 1;   // full names
    const int pages = CollectDuplicatesList(coll, s, 3);
    // Berg (blank line, 2 lines) on page 1; the Smiths' blank line fills
    // page 1 and the Smiths open page 2.
    ASSERT_EQ(ListCollection(coll).records, 5);
    std::vector<std::pair<int32_t, int32_t>> records;
    for (int32_t i = 0; i < 5; ++i) {
        const uint8_t* r = ReadListRecord(coll, i);
        ASSERT_NE(r, nullptr);
        records.push_back({(int32_t)GetU32LE(r), (int32_t)GetU32LE(r + 4)});
    }
    const std::vector<std::pair<int32_t, int32_t>> berg = {{e, 0}, {e2, 1}}, smith = {{a, 0}, {b, 1}, {c, 1}};
    std::vector<std::pair<int32_t, int32_t>> want = berg;
    want.insert(records[0].first == a ? want.begin() : want.end(), smith.begin(), smith.end());
    EXPECT_EQ(records, want);
    // Each group follows a blank line; the first record always opens page 1.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(Pages(coll).front(), std::make_pair(1, 0));
    EXPECT_EQ(ReadListRecord(coll, -1), nullptr);
    EXPECT_EQ(ReadListRecord(coll, 5), nullptr);
    FreeListCollection(coll);
    EXPECT_TRUE(NothingHeld(coll));
}

TEST(ListCollectors, DuplicatesListKeepsAPairWhoseOtherHalfIsListedAlready)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // Born 1900, 1915, 1908: ten years apart at most pair the first with
    // the third and the second with the third, never the first two.
    const LONG p1900 = f.Person(L"Per /Lund/", 'M'), p1915 = f.Person(L"Per /Lund/", 'M'), p1908 = f.Person(L"Per /Lund/", 'M');
    Born(f, p1900, Day(1900, 1, 1));
    Born(f, p1915, Day(1915, 1, 1));
    Born(f, p1908, Day(1908, 1, 1));
    DuplicateMatchSettings s;
    s.matchType = 1;
    s.criteria.years = 10;
    EXPECT_EQ(CollectDuplicatesList(coll, s, 50), 1);
    std::vector<std::pair<int32_t, int32_t>> records;
    for (int32_t i = 0; const uint8_t* r = ReadListRecord(coll, i); ++i)
        records.push_back({(int32_t)GetU32LE(r), (int32_t)GetU32LE(r + 4)});
    EXPECT_EQ(records, (std::vector<std::pair<int32_t, int32_t>>{{p1900, 0}, {p1908, 1}, {p1915, 0}, {p1908, 1}}));
    FreeListCollection(coll);
}

TEST(ListCollectors, ListsByNumberNameAndMarriage)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG cole = f.Person(L"Ann /Cole/", 'F'), adler = f.Person(L"Bo /Adler/", 'M'),
               luczak = f.Person(L"Ewa /\u0141uczak/", 'F'), bak = f.Person(L"Jan /Bak/", 'M'),
               gone = f.Person(L"Gus /Gone/", 'M'), zed = f.Person(L"Zoe /Zed/", 'F');
    ASSERT_EQ(1, K5_DeleteRecord(gone, kKindIndividual));

    // By record number: the range, deleted records passed over.
    EXPECT_EQ(CollectSortedRinList(coll, adler, zed, 2), 4);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{adler, luczak, bak, zed}));
    EXPECT_TRUE(coll.pageIndex.empty());
    for (auto [first, last] : {std::pair<int32_t, int32_t>{zed, adler}, {gone, gone}, {zed + 1, zed + 9}}) {
        EXPECT_EQ(CollectSortedRinList(coll, first, last, 2), 0) << first << "-" << last;
        EXPECT_TRUE(NothingHeld(coll));
    }

    // By name: the alphabetical index in the program's collation.
    EXPECT_EQ(CollectAlphaList(coll, L"", L"", 10), 5);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{adler, bak, cole, luczak, zed}));
    EXPECT_EQ(CollectAlphaList(coll, L"B", L"L", 10), 2);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{bak, cole}));
    EXPECT_EQ(CollectAlphaList(coll, L"Zz", L"", 10), 0);
    EXPECT_TRUE(NothingHeld(coll));

    // Marriages: by MRIN, by husband's name (no husband: a blank key first),
    // by wife's name within a name range.
    const LONG m1 = f.Couple(bak, zed), m2 = f.Couple(0, cole), m3 = f.Couple(adler, luczak);
    EXPECT_EQ(CollectMarriageList(coll, 0, m2, m3, L"", L"", 10), 2);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{m2, m3}));
    EXPECT_EQ(CollectMarriageList(coll, 1, 0, 0, L"", L"", 10), 3);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{m2, m3, m1}));
    EXPECT_EQ(CollectMarriageList(coll, 1, 0, 0, L"A", L"", 10), 2);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{m3, m1}));
    EXPECT_EQ(CollectMarriageList(coll, 2, 0, 0, L"C", L"M", 10), 2);   // \u0141uczak before M by collation, not by its bytes
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{m2, m3}));
    EXPECT_EQ(CollectMarriageList(coll, 0, m3, m1, L"", L"", 10), 0);
    FreeSortedListCollection(coll);
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST(ListCollectors, EndOfLineAncestorsVisitEachAncestorOnce)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // The parents of the start person are cousins: one grandfather twice.
    const LONG start = f.Person(L"Tom /Dahl/", 'M'), father = f.Person(L"Karl /Dahl/", 'M'),
               mother = f.Person(L"Eva /Holm/", 'F'), grandpa = f.Person(L"Olof /Dahl/", 'M'),
               grandma1 = f.Person(L"Ida /Berg/", 'F'), grandma2 = f.Person(L"Ulla /Ek/", 'F'),
               auntsHusband = f.Person(L"Nils /Holm/", 'M'), aunt = f.Person(L"Sara /Dahl/", 'F'),
               loner = f.Person(L"Al /Abel/", 'M');
    f.Couple(father, mother, {start});
    f.Couple(grandpa, grandma1, {father});
    f.Couple(grandpa, grandma2, {aunt});
    f.Couple(auntsHusband, aunt, {mother});

    EXPECT_EQ(CollectEndOfLineList(coll, 1, start, 10), 4);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{grandma1, grandpa, grandma2, auntsHusband}));   // Berg, Dahl, Ek, Holm
    EXPECT_EQ(CollectEndOfLineList(coll, 1, loner, 10), 1);   // no parents: himself
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{loner}));
    // Everybody without parents, in name order.
    EXPECT_EQ(CollectEndOfLineList(coll, 0, 0, 10), 5);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{loner, grandma1, grandpa, grandma2, auntsHusband}));
    // A deleted start person collects nothing.
    ASSERT_EQ(1, K5_DeleteRecord(loner, kKindIndividual));
    EXPECT_EQ(CollectEndOfLineList(coll, 1, loner, 10), 0);
    EXPECT_TRUE(NothingHeld(coll));
}

TEST(ListCollectors, UnlinkedIndividualsSortedWithPagesInWalkOrder)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG zed = f.Person(L"Zoe /Zed/", 'F'), h = f.Person(L"Hal /Hart/", 'M'), w = f.Person(L"Wyn /Hart/", 'F'),
               amy = f.Person(L"Amy /Ames/", 'F'), child = f.Person(L"Kit /Hart/", 'M'), bo = f.Person(L"Bo /Ames/", 'M'),
               bob = f.Person(L"Bo Bert /Ames/", 'M');
    f.Couple(h, w, {child});
    EXPECT_EQ(CollectUnlinkedList(coll, 2), 2);
    // Without a second given name Bo sorts before Bo Bert.
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{amy, bo, bob, zed}));
    EXPECT_EQ(Pages(coll), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 2}}));
    FreeListCollection(coll);
}

TEST(ListCollectors, IncompleteOrdinancesAndSealingsByTheirFilters)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG early = f.Person(L"Ed /Early/", 'M'), late = f.Person(L"Lu /Late/", 'F'),
               undated = f.Person(L"Un /Dated/", 'M'), orphanless = f.Person(L"Kid /Late/", 'M');
    Born(f, early, Day(1899, 5, 1));
    Born(f, late, Day(1950, 5, 1));
    f.Edit(undated, [](CIndividual& i) { i.GetDeath().SetDate(Day(1990, 1, 1)); });
    const LONG m1 = f.Couple(early, late, {orphanless}), m2 = f.Couple(undated, 0), m3 = f.Couple(orphanless, 0);
    f.EditMarriage(m1, [](CMarriage& m) { m.GetMarriageEvent().SetDate(Day(1920, 1, 1)); });

    struct Case {
        int16_t startYear, endYear, deceased, eol;
        const wchar_t *from, *to;
        std::vector<int32_t> want;   // in name order
    } cases[] = {
        {0, 0, 0, 1, L"", L"", {undated, early, orphanless, late}},
        {1900, 0, 0, 1, L"", L"", {undated, orphanless, late}},   // born 1899 out; no year passes
        {0, 1900, 0, 1, L"", L"", {undated, early, orphanless}},
        {0, 0, 0, 0, L"", L"", {orphanless}},                      // EOL 0: with parents only
        {0, 0, 1, 1, L"", L"", {undated, early}},                  // presumed deceased only
        {0, 0, 0, 1, L"E", L"K", {early}},
    };
    for (const Case& c : cases) {
        OrdinanceFilter filter;
        filter.startYear = c.startYear;
        filter.endYear = c.endYear;
        filter.deceased = c.deceased;
        filter.eol = c.eol;
        filter.temple = 2;
        const int pages = CollectIncompleteOrdinancesList(coll, 1, filter, c.from, c.to);
        EXPECT_EQ(pages, (int)c.want.size()) << c.startYear << "-" << c.endYear << " " << c.deceased << c.eol;
        EXPECT_EQ(Numbers(coll), c.want) << c.startYear << "-" << c.endYear << " " << c.deceased << c.eol;
    }

    // Sealings: MRIN order within the range; a deleted last MRIN stops at
    // the last live one below it; the year of the marriage filters.
    OrdinanceFilter sealings;
    sealings.deceased = 0;
    sealings.temple = 2;
    ASSERT_EQ(1, K5_DeleteRecord(m3, kKindMarriage));
    EXPECT_EQ(CollectIncompleteSealingsList(coll, 10, sealings, 1, m3), 1);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{m1, m2}));
    sealings.startYear = 1930;
    EXPECT_EQ(CollectIncompleteSealingsList(coll, 10, sealings, 1, 0), 1);
    EXPECT_EQ(Numbers(coll), (std::vector<int32_t>{m2}));
    EXPECT_EQ(CollectIncompleteSealingsList(coll, 10, sealings, m2, m1), 0);
    EXPECT_TRUE(NothingHeld(coll));
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

} // namespace
