// tests/collect/AhnentafelCollectTest.cpp
// The Ahnentafel book collected in the started program: numbering and walk
// order against pedigrees worked out by hand (pedigree collapse under each
// repeat value, a wife-only family, a person who is their own ancestor,
// the generation limit and its cap), web paging of complete generations,
// the 14,000 limit, a missing first person, and the name index (keys,
// collation, order by RIN, the end of the index). The sample family's web
// pages and book pages are kept as artefacts.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/AhnentafelCollect.h"
#include "collect/BookIndex.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "tests/collect/CollectDump.h"
#include "tests/collect/CollectFamily.h"

#include <map>

using collecttest::CollectFamily;

namespace {

BookOptions WebOptions(int32_t rin, int generations, int repeat)
{
    BookOptions o;
    o.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    o.mode = 2;
    o.rin = rin;
    o.generations = generations;
    o.repeat = repeat;
    o.index = 1;
    o.newPage = 1;
    o.halfLinesPerPage = 32;
    return o;
}

// {number, RIN} of every entry in walk order.
std::vector<std::pair<uint32_t, int32_t>> Walk(CCollection& coll)
{
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (int i = 0; const AhnentafelEntry* e = GetBookEntry(coll, i); ++i)
        out.push_back({e->number, e->rin});
    return out;
}

// A full pedigree of numbers 1 .. last: person k has father 2k and mother 2k + 1.
std::map<uint32_t, LONG> FullPedigree(CollectFamily& f, uint32_t last)
{
    std::map<uint32_t, LONG> rin;
    for (uint32_t k = 1; k <= last; ++k) {
        const std::wstring name = L"A" + std::to_wstring(k) + L" /Stam/";
        rin[k] = f.Person(name.c_str(), k % 2 ? 'F' : 'M');
    }
    for (uint32_t k = 1; 2 * k + 1 <= last; ++k)
        f.Couple(rin[2 * k], rin[2 * k + 1], {rin[k]});
    return rin;
}

TEST(AhnentafelBook, NumbersBreadthFirstFatherBeforeMotherWithFamiliesAndTheGenerationLimit)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG p = f.Person(L"Per /Berg/", 'M'), sp = f.Person(L"Sara /Ny/", 'F');
    const LONG fa = f.Person(L"Fredrik /Berg/", 'M'), mo = f.Person(L"Marta /Ek/", 'F');
    const LONG ff = f.Person(L"Frans /Berg/", 'M'), fm = f.Person(L"Frida /Lund/", 'F');
    const LONG mm = f.Person(L"Maja /Ek/", 'F');   // her family has no husband
    const LONG own = f.Couple(p, sp);
    const LONG parents = f.Couple(fa, mo, {p});
    const LONG fparents = f.Couple(ff, fm, {fa});
    const LONG mparents = f.Couple(0, mm, {mo});
    const LONG ggf = f.Person(L"Gustav /Berg/", 'M');
    f.Couple(ggf, 0, {ff});

    ASSERT_EQ(3, CollectAhnentafelBook(coll, WebOptions(p, 3, 0))) << "one page per generation";
    EXPECT_EQ((std::vector<std::pair<uint32_t, int32_t>>{{1, p}, {2, fa}, {3, mo}, {4, ff}, {5, fm}, {7, mm}}),
              Walk(coll))
        << "generation 4 (Gustav) is past the limit";
    struct Want {
        int index;
        int32_t family, generation, page, child, firstParent;
    };
    const Want wants[] = {
        {0, own, 1, 1, -1, 1},          // the first person tells his first marriage
        {1, parents, 2, 2, 0, 3},       // a father tells his parents' marriage
        {2, 0, 2, 2, 0, 5},             // a mother with a husband tells none
        {3, fparents, 3, 3, 1, -1},
        {4, 0, 3, 3, 1, -1},
        {5, mparents, 3, 3, 2, -1},     // a wife-only family is the wife's
    };
    for (const Want& w : wants) {
        const AhnentafelEntry* e = GetBookEntry(coll, w.index);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(w.family, e->family) << "entry " << w.index;
        EXPECT_EQ(w.generation, e->generation) << "entry " << w.index;
        EXPECT_EQ(w.page, e->page) << "entry " << w.index;
        EXPECT_EQ(w.child, e->childEntry) << "entry " << w.index;
        EXPECT_EQ(w.firstParent, e->firstParentEntry) << "entry " << w.index;
        BookRinRecord r;
        ASSERT_TRUE(ReadBookRinRecord(coll, e->rin, r));
        EXPECT_EQ(e->number, r.number);
        EXPECT_EQ(w.page, r.page);
    }
    EXPECT_EQ(nullptr, GetBookEntry(coll, 6));
    FreeAhnentafelBook(coll);
    EXPECT_EQ(nullptr, GetBookEntry(coll, 0));
    EXPECT_FALSE(coll.tempFile.IsOpen());
}

// Cousins marry: the child's four great-grandparents are shared, so the
// two grandparents' couples are reached twice.
TEST(AhnentafelBook, PedigreeCollapseUnderEachRepeatValue)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG g1 = f.Person(L"Olof /Ask/", 'M'), g2 = f.Person(L"Olga /Ask/", 'F');
    const LONG a = f.Person(L"Anders /Ask/", 'M'), b = f.Person(L"Berit /Ask/", 'F');
    const LONG aw = f.Person(L"Alma /Lid/", 'F'), bh = f.Person(L"Bo /Strand/", 'M');
    const LONG c1 = f.Person(L"Carl /Ask/", 'M'), c2 = f.Person(L"Cecilia /Strand/", 'F');
    const LONG p = f.Person(L"Pia /Ask/", 'F');
    f.Couple(g1, g2, {a, b});
    f.Couple(a, aw, {c1});
    f.Couple(bh, b, {c2});
    f.Couple(c1, c2, {p});
    const int32_t highest = K5_GetHighestRecordNumber(kKindIndividual);

    // By hand: 1 Pia, 2 Carl, 3 Cecilia, 4 Anders, 5 Alma, 6 Bo, 7 Berit,
    // 8 Olof, 9 Olga (through Anders), then through Berit 14 Olof, 15 Olga.
    const std::vector<std::pair<uint32_t, int32_t>> firstPart = {{1, p},  {2, c1}, {3, c2}, {4, a},  {5, aw},
                                                                 {6, bh}, {7, b},  {8, g1}, {9, g2}, {14, g1}, {15, g2}};
    for (int repeat = 0; repeat <= 2; ++repeat) {
        SCOPED_TRACE(repeat);
        ASSERT_GT(CollectAhnentafelBook(coll, WebOptions(p, 10, repeat)), 0);
        EXPECT_EQ(firstPart, Walk(coll)) << "Olof and Olga have no parents: the walk ends the same";
        const AhnentafelEntry* again = GetBookEntry(coll, 9);
        ASSERT_NE(nullptr, again);
        EXPECT_EQ(highest + 1, again->placedId) << "a fresh id above the highest RIN";
        EXPECT_EQ(highest + 2, GetBookEntry(coll, 10)->placedId);
        BookRinRecord first, second;
        ASSERT_TRUE(ReadBookRinRecord(coll, g1, first));
        ASSERT_TRUE(ReadBookRinRecord(coll, highest + 1, second));
        EXPECT_EQ(8u, first.number) << "the RIN's record keeps the first placement";
        EXPECT_EQ(14u, second.number);
        EXPECT_EQ(4, second.generation);
    }

    // Give Olof parents: repeat 0 stops at his second placement, 1 and 2
    // number them again.
    const LONG gg1 = f.Person(L"Erik /Ask/", 'M'), gg2 = f.Person(L"Eva /Ask/", 'F');
    f.Couple(gg1, gg2, {g1});
    for (int repeat = 0; repeat <= 2; ++repeat) {
        SCOPED_TRACE(repeat);
        ASSERT_GT(CollectAhnentafelBook(coll, WebOptions(p, 10, repeat)), 0);
        std::vector<std::pair<uint32_t, int32_t>> want = firstPart;
        want.insert(want.end(), {{16, gg1}, {17, gg2}});
        if (repeat != 0)
            want.insert(want.end(), {{28, gg1}, {29, gg2}});
        EXPECT_EQ(want, Walk(coll));
    }
}

TEST(AhnentafelBook, OwnAncestorEndsAtTheLimitAndGenerationsAreCappedAt32)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // Ada is the mother of Bert, who is Ada's father.
    const LONG ada = f.Person(L"Ada /Ring/", 'F'), bert = f.Person(L"Bert /Ring/", 'M');
    f.Couple(bert, 0, {ada});
    f.Couple(0, ada, {bert});

    ASSERT_GT(CollectAhnentafelBook(coll, WebOptions(ada, 10, 0)), 0);
    EXPECT_EQ((std::vector<std::pair<uint32_t, int32_t>>{{1, ada}, {2, bert}, {5, ada}}), Walk(coll))
        << "repeat 0: the line stops at Ada's second placement";

    // Repeat 1 goes round until the generation limit; 40 generations are 32.
    ASSERT_GT(CollectAhnentafelBook(coll, WebOptions(ada, 40, 1)), 0);
    const std::vector<std::pair<uint32_t, int32_t>> walk = Walk(coll);
    ASSERT_EQ(32u, walk.size());
    EXPECT_EQ(32, GetBookEntry(coll, 31)->generation);
    uint32_t n = 1;
    for (size_t i = 1; i < walk.size(); ++i) {
        n = i % 2 ? 2 * n : 2 * n + 1;   // father, then mother, alternately
        EXPECT_EQ(n, walk[i].first) << "entry " << i;
    }
    EXPECT_GE(walk.back().first, 0x80000000u) << "numbers of generation 32 stay unsigned, not wrapped";
}

TEST(AhnentafelBook, MoreThan14000PagesAndEntriesFreeTheCollection)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // Two couples, each the parents of the other: every generation doubles.
    const LONG x = f.Person(L"Xerxes /Loop/", 'M'), y = f.Person(L"Yrsa /Loop/", 'F');
    const LONG u = f.Person(L"Ulf /Loop/", 'M'), v = f.Person(L"Vera /Loop/", 'F');
    f.Couple(x, y, {u, v});
    f.Couple(u, v, {x, y});
    EXPECT_EQ(0, CollectAhnentafelBook(coll, WebOptions(x, 32, 1)));
    ASSERT_EQ(1u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_AHN_TOO_LARGE), f.boxes.Boxes()[0].text);
    EXPECT_EQ(LoadStringText(IDS_AHN_BOOK), f.boxes.Boxes()[0].caption);
    EXPECT_EQ(nullptr, GetBookEntry(coll, 0));
    EXPECT_FALSE(coll.tempFile.IsOpen());
    EXPECT_FALSE(coll.indexFile.IsOpen());

    // A first person not in the file: nothing held, nothing said.
    EXPECT_EQ(0, CollectAhnentafelBook(coll, WebOptions(999, 5, 0)));
    EXPECT_EQ(1u, f.boxes.Boxes().size());
    EXPECT_EQ(nullptr, GetBookEntry(coll, 0));
    EXPECT_FALSE(coll.tempFile.IsOpen());
}

TEST(AhnentafelBook, WebPagesHoldOneGenerationAndNeverSplitACouple)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const std::map<uint32_t, LONG> rin = FullPedigree(f, 255);
    const int pages = CollectAhnentafelBook(coll, WebOptions(rin.at(1), 8, 0));
    // Pages by hand: 1 | 2-3 | 4-7 | 8-15 | 16-31 | 32-63 | 64-97, 98-127
    // | 128-161, 162-195, 196-229, 230-255.
    std::map<uint32_t, int> want;
    auto range = [&want](uint32_t from, uint32_t to, int page) {
        for (uint32_t k = from; k <= to; ++k)
            want[k] = page;
    };
    range(1, 1, 1), range(2, 3, 2), range(4, 7, 3), range(8, 15, 4), range(16, 31, 5), range(32, 63, 6);
    range(64, 97, 7), range(98, 127, 8);
    range(128, 161, 9), range(162, 195, 10), range(196, 229, 11), range(230, 255, 12);
    EXPECT_EQ(12, pages);
    std::map<uint32_t, int> got;
    std::vector<std::wstring> lines;
    for (int i = 0; const AhnentafelEntry* e = GetBookEntry(coll, i); ++i) {
        got[e->number] = e->page;
        lines.push_back(std::to_wstring(e->number) + L" " + collecttest::NameOf(e->rin) + L" -> page " +
                        std::to_wstring(e->page));
    }
    EXPECT_EQ(want, got);
    collecttest::WriteArtefact(L"ahnentafel-web-pages.txt", lines);
}

TEST(AhnentafelBook, NameIndexKeysSortByCollationThenRin)
{
    CCollection coll;
    const struct {
        const wchar_t *surname, *given, *second, *key;
    } keys[] = {
        {L"Ek", L"Anna", L"Beata", L"EK ANNA BE"},
        {L"Vonderschulenburg-Ek", L"Jo", L"", L"VONDERSCHULENBURJO"},   // surname cut to 16
        {L"de  la Cruz", L"Ana", L"", L"DE LA CRUZ ANA"},            // inner blanks collapsed
        {L"", L"Ola", L"", L" OLA"},                                // no surname: one blank first
    };
    for (const auto& k : keys) {
        std::wstring want = k.key;
        want.resize(kBookIndexKeyUnits, L' ');
        EXPECT_EQ(want, MakeBookIndexKey(k.surname, k.given, k.second)) << k.key;
    }

    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG p = f.Person(L"Per /Berg/", 'M');
    const LONG fa = f.Person(L"Anders /Ek/", 'M'), mo = f.Person(L"Anna /Ek/", 'F');
    const LONG ff = f.Person(L"Anders /Ek/", 'M'), fm = f.Person(L"Zelma /Lund/", 'F');
    f.Couple(fa, mo, {p});
    f.Couple(ff, fm, {fa});
    ASSERT_GT(CollectAhnentafelBook(coll, WebOptions(p, 5, 0)), 0);
    ASSERT_EQ(5, coll.lineCounter);
    std::vector<int32_t> order;
    for (int32_t n = 0; const BookIndexEntry* e = GetBookIndexEntry(coll, n); ++n)
        order.push_back(e->rin);
    // Berg, Ek Anders twice (by RIN), Ek Anna, Lund.
    EXPECT_EQ((std::vector<int32_t>{p, fa, ff, mo, fm}), order);
    EXPECT_EQ(nullptr, GetBookIndexEntry(coll, 5)) << "one past the end";
    EXPECT_EQ(1, GetBookIndexEntry(coll, 1)->entryIndex) << "Anders the father is entry 1";
    EXPECT_EQ(3, GetBookIndexEntry(coll, 2)->entryIndex);
}

} // namespace

namespace {

TEST(AhnentafelBook, IndexPagesFollowTheEntriesAndAPageTooShortForThemIsRefused)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const std::map<uint32_t, LONG> rin = FullPedigree(f, 31);
    BookOptions o = WebOptions(rin.at(1), 5, 0);
    o.mode = 0;
    o.newPage = 0;
    o.halfLinesPerPage = 40;
    o.indexColumns = 1;
    const int pages = CollectAhnentafelBook(coll, o);
    ASSERT_GT(pages, 0);
    ASSERT_EQ(31, coll.lineCounter);
    // Index pages: the first holds (40 / 2 - 5) = 15 lines, the next ones
    // (40 - 3) / 2 = 18: records 0, 15 (and 33 would be past the 31).
    const ReportPageEntry* first = GetBookPageEntry(coll, pages - 1);
    const ReportPageEntry* second = GetBookPageEntry(coll, pages);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, first->part);
    EXPECT_EQ(0, first->record);
    EXPECT_EQ(0, first->highlight);
    EXPECT_EQ(2, second->part);
    EXPECT_EQ(15, second->record);
    EXPECT_EQ(1, second->highlight);
    EXPECT_NE(2, GetBookPageEntry(coll, pages - 2)->part);
    EXPECT_TRUE(f.boxes.Boxes().empty());

    // Ten half-lines leave no line of the index: refused, said once, the entries' pages kept.
    o.halfLinesPerPage = 10;
    const int shortPages = CollectAhnentafelBook(coll, o);
    ASSERT_GT(shortPages, 0);
    for (int p = 1; p <= shortPages; ++p)
        EXPECT_NE(2, GetBookPageEntry(coll, p)->part) << "page " << p;
    ASSERT_EQ(1u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_BOOK_SHORT_PAGE), f.boxes.Boxes()[0].text);
    FreeAhnentafelBook(coll);
}

} // namespace

namespace {

// The placement file asks 16 bytes for each possible RIN (in blocks of 50)
// and the index file 92 bytes for each: without room for the first there
// is no book, without room for the second a book without index.
TEST(AhnentafelBook, FreeSpaceForThePlacementAndIndexFiles)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const std::map<uint32_t, LONG> rin = FullPedigree(f, 15);
    const int32_t highest = K5_GetHighestRecordNumber(kKindIndividual);
    ASSERT_GT((highest + 1) * kBookIndexRecordSize, (int32_t)PerRecordFileSize(highest, 16));
    using collecttest::ChosenTempFolder;
    const ChosenTempFolder chosen(collecttest::TempFolder(), (DWORD)PerRecordFileSize(highest, 16) - 1);
    EXPECT_EQ(0, CollectAhnentafelBook(coll, WebOptions(rin.at(1), 3, 0)));
    ASSERT_EQ(1u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_COLLECT_NO_ROOM), f.boxes.Boxes()[0].text);
    EXPECT_EQ(LoadStringText(IDS_AHN_PROGRESS), f.boxes.Boxes()[0].caption);
    EXPECT_FALSE(coll.tempFile.IsOpen());

    ChosenTempFolder::free = (DWORD)PerRecordFileSize(highest, 16);
    EXPECT_EQ(3, CollectAhnentafelBook(coll, WebOptions(rin.at(1), 3, 0)));
    EXPECT_EQ(2u, f.boxes.Boxes().size()) << "the index file has no room";
    EXPECT_FALSE(coll.indexFile.IsOpen());
    EXPECT_EQ(nullptr, GetBookIndexEntry(coll, 0));

    ChosenTempFolder::free = (DWORD)((highest + 1) * kBookIndexRecordSize);
    EXPECT_EQ(3, CollectAhnentafelBook(coll, WebOptions(rin.at(1), 3, 0)));
    EXPECT_EQ(2u, f.boxes.Boxes().size());
    EXPECT_EQ(7, coll.lineCounter) << "one index record per placement";
    FreeAhnentafelBook(coll);
}

} // namespace
