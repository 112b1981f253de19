// tests/collect/RegisterCollectTest.cpp
// The modified register book collected in the started program on small
// families built through the K5_ functions: numbering in walk order with
// the marriage records and child nodes read back through the node-file
// readers, a first person without marriages, generations 1, a cousin
// marriage under each repeat value (one entry per RIN, the existing entry
// pointed at), web pages of 12 entries with a new page per generation, the
// parent chain, per-RIN and name-index records; the printed layout's page
// entries (also on the PDF printer's context for a range of page heights),
// the notes at the end of the book and the place of every name-index line;
// Cancel in each phase of the real progress dialog; the 14,000 limit, a
// missing start person and the temp files left behind.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/BookIndex.h"
#include "collect/RegisterCollect.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/registerbook.h"
#include "tests/collect/CollectFamily.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using collecttest::MeasureDC;

namespace {

// Web layout needs no device context, so dc and the page-size fields keep their defaults. The
// settings snapshot is read anew at each call, and index is on, so every web collection in these
// tests also asks for name-index records.
BookOptions WebOptions(int32_t rin, int generations, int repeat)
{
    BookOptions o;
    o.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    o.mode = 2;
    o.rin = rin;
    o.generations = generations;
    o.repeat = repeat;
    o.index = 1;
    return o;
}

// The page height is halfLines times 85 units, so 14 half-lines make a page 1190 units high. Notes
// and the name index are left at their defaults, and a test that needs them sets otherNotes,
// embedNotes or index on the returned copy. Only the handle of the context is stored, so the
// caller's MeasureDC must outlive the collection.
BookOptions PrintedOptions(HDC dc, int32_t rin, int generations, int repeat, int halfLines)
{
    BookOptions o;
    o.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    o.mode = 0;
    o.rin = rin;
    o.generations = generations;
    o.repeat = repeat;
    o.dc = dc;
    o.textWidth = 6500;
    o.halfLinesPerPage = halfLines;
    o.halfLineHeight = 85;
    return o;
}

// Reads by rising index until the reader returns false, which is the sole end mark, so an entry
// without marriages gives an empty vector. One buffer serves all reads, hence each record is
// decoded before the next read. The records come from the collected book, so call this before
// FreeRegisterBook.
std::vector<RegisterMarriageRecord> MarriagesOf(CCollection& coll, const RegisterEntry& e)
{
    std::vector<RegisterMarriageRecord> out;
    uint8_t b[kRegisterMarriageSize];
    for (int k = 0; ReadBookLinkEntry(coll, e, k, b); ++k)
        out.push_back(DecodeRegisterMarriage(b));
    return out;
}

// Takes the decoded marriage record, not an index, because that record is what leads the reader to
// its child nodes. The nodes come back in child-line order, so result[k] is child line k + 1 of
// the marriage.
std::vector<RegisterChildNode> ChildrenOf(CCollection& coll, const RegisterMarriageRecord& m)
{
    std::vector<RegisterChildNode> out;
    uint8_t b[kRegisterChildSize];
    for (int k = 0; ReadBookNodeEntry(coll, m, k, b); ++k)
        out.push_back(DecodeRegisterChild(b));
    return out;
}

// Entries are numbered from 0 without gaps, so the first null marks the end. With no book held the
// result is 0.
int EntryCount(CCollection& coll)
{
    int n = 0;
    while (GetRegisterEntry(coll, n))
        ++n;
    return n;
}

// Gives the zero-based entry index, which is not the printed number: the first person has index 0
// and number 1. The -1 for a person without an entry is also the value the first entry holds as
// its parent.
int EntryOf(CCollection& coll, int32_t rin)
{
    for (int n = 0; const RegisterEntry* e = GetRegisterEntry(coll, n); ++n)
        if (e->rin == rin)
            return n;
    return -1;
}

TEST(RegisterBook, FirstPersonWithoutMarriagesAndGenerationsOne)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG alone = f.Person(L"Ivar /Holm/", 'M');
    // The return value is the number of pages, here a single web page. Generations is 5, so the
    // single entry comes from the lack of family and not from the limit.
    ASSERT_EQ(1, CollectModifiedRegisterBook(coll, WebOptions(alone, 5, 0)));
    ASSERT_EQ(1, EntryCount(coll));
    const RegisterEntry* e = GetRegisterEntry(coll, 0);
    EXPECT_EQ(1u, e->number);
    EXPECT_EQ(alone, e->placedId);
    EXPECT_EQ(-1, e->parent);
    // An offset of -1 stands for no marriage records, which is why the link reader below already
    // fails at index 0.
    EXPECT_EQ(-1, e->familyOffset);
    uint8_t b[kRegisterMarriageSize];
    EXPECT_FALSE(ReadBookLinkEntry(coll, *e, 0, b)) << "no marriage records";

    // Generations 1: only entry 1; its children are child lines with full text.
    const LONG wife = f.Person(L"Ida /Vik/", 'F');
    const LONG c1 = f.Person(L"Karl /Holm/", 'M'), c2 = f.Person(L"Klara /Holm/", 'F');
    const LONG gc = f.Person(L"Nils /Holm/", 'M');
    const LONG mrin = f.Couple(alone, wife, {c1, c2});
    f.Couple(c1, 0, {gc});
    // The second collection goes into the same object without FreeRegisterBook in between. The
    // entry count of 1 shows that the earlier book is replaced and not added to.
    ASSERT_EQ(1, CollectModifiedRegisterBook(coll, WebOptions(alone, 1, 0)));
    ASSERT_EQ(1, EntryCount(coll));
    const std::vector<RegisterMarriageRecord> m = MarriagesOf(coll, *GetRegisterEntry(coll, 0));
    ASSERT_EQ(1u, m.size());
    EXPECT_EQ(mrin, m[0].mrin);
    EXPECT_EQ(wife, m[0].spouse);
    EXPECT_EQ(0, m[0].childCount) << "the children of generation 1 are past the limit";

    // With two generations the children become lines numbered 2 and 3 after the first person's 1.
    // Karl does have a child, but that child would be generation 3, so Karl is told in his line:
    // noEntry is 1 and ownEntry is 0.
    ASSERT_EQ(1, CollectModifiedRegisterBook(coll, WebOptions(alone, 2, 0)));
    ASSERT_EQ(1, EntryCount(coll)) << "Karl's son is past two generations: Karl has no entry";
    const std::vector<RegisterChildNode> kids = ChildrenOf(coll, MarriagesOf(coll, *GetRegisterEntry(coll, 0))[0]);
    ASSERT_EQ(2u, kids.size());
    EXPECT_EQ(2u, kids[0].number);
    EXPECT_EQ(c1, kids[0].rin);
    EXPECT_EQ(1, kids[0].noEntry);
    EXPECT_EQ(0, kids[0].ownEntry);
    EXPECT_EQ(3u, kids[1].number);
    EXPECT_EQ(c2, kids[1].rin);
    FreeRegisterBook(coll);
    EXPECT_FALSE(coll.tempFile.IsOpen());
}

// Cousins marry: their child is reached under both parents' entries.
TEST(RegisterBook, CousinMarriageUnderEachRepeatValue)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // The walk goes generation by generation: Rolf 1, Arne 2, Britt 3, Carl 4, Cilla 5, then Per
    // as 6 under Carl and again as 7 under Cilla, and last Quinn 8. The limit of 6 generations
    // used below is never reached, so it does not affect which persons get entries.
    const LONG r = f.Person(L"Rolf /Ask/", 'M'), rw = f.Person(L"Rut /Ask/", 'F');
    const LONG a = f.Person(L"Arne /Ask/", 'M'), b = f.Person(L"Britt /Ask/", 'F');
    const LONG aw = f.Person(L"Alva /Lid/", 'F'), bh = f.Person(L"Bengt /Strand/", 'M');
    const LONG c1 = f.Person(L"Carl /Ask/", 'M'), c2 = f.Person(L"Cilla /Strand/", 'F');
    const LONG p = f.Person(L"Per /Ask/", 'M'), q = f.Person(L"Quinn /Ask/", 'M');
    f.Couple(r, rw, {a, b});
    f.Couple(a, aw, {c1});
    // The husband is the first argument. Britt, the descendant, is therefore the second one here,
    // which also has the walk follow a family through the wife.
    f.Couple(bh, b, {c2});
    const LONG cousins = f.Couple(c1, c2, {p});
    f.Couple(p, 0, {q});

    struct Case {
        int repeat;
        int32_t repeatedFlag;      // the second child line of Per
        const char* why;
    };
    const Case cases[] = {
        {0, 1, "repeat 0: a reference, no second entry"},
        {1, 1, "repeat 1: numbered again, his existing entry"},
        {2, 0, "repeat 2: told in full, his existing entry"},
    };
    for (const Case& c : cases) {
        ASSERT_GT(CollectModifiedRegisterBook(coll, WebOptions(r, 6, c.repeat)), 0) << c.why;
        // R, A, B, C1, C2, P: one entry per RIN whatever the repeat.
        ASSERT_EQ(6, EntryCount(coll)) << c.why;
        // The index is looked up once and reused, since the child node, the per-RIN records and
        // Quinn's marriage all have to lead to this same entry.
        const int pEntry = EntryOf(coll, p);
        ASSERT_GE(pEntry, 0) << c.why;
        EXPECT_EQ(6u, GetRegisterEntry(coll, pEntry)->number) << c.why;
        // Per is reached first through Carl, so his parent is Carl's entry and stays so when
        // Cilla's line meets him again. Following parent from Per gives Carl, Arne, then index 0,
        // the first person.
        EXPECT_EQ(EntryOf(coll, c1), GetRegisterEntry(coll, pEntry)->parent) << "the parent chain: " << c.why;
        EXPECT_EQ(EntryOf(coll, a), GetRegisterEntry(coll, EntryOf(coll, c1))->parent) << c.why;
        EXPECT_EQ(0, GetRegisterEntry(coll, EntryOf(coll, a))->parent) << c.why;

        // Cilla's marriage record (written when she was numbered as a child).
        const std::vector<RegisterMarriageRecord> cm = MarriagesOf(coll, *GetRegisterEntry(coll, EntryOf(coll, c2)));
        ASSERT_EQ(1u, cm.size()) << c.why;
        EXPECT_EQ(cousins, cm[0].mrin);
        EXPECT_EQ(c1, cm[0].spouse);
        const std::vector<RegisterChildNode> second = ChildrenOf(coll, cm[0]);
        ASSERT_EQ(1u, second.size()) << c.why;
        EXPECT_EQ(p, second[0].rin);
        EXPECT_EQ(7u, second[0].number) << "every child line has its own number";
        EXPECT_EQ(c.repeatedFlag, second[0].repeated) << c.why;
        // ownEntry holds the entry index plus one, so that 0 can mean no own entry: for an entry
        // at index 5 the line would hold 6. With repeat 0 the second line stays at 0 although Per
        // has an entry.
        EXPECT_EQ(c.repeat == 0 ? 0 : pEntry + 1, second[0].ownEntry) << c.why;
        // Quinn is numbered after both lines of Per.
        const std::vector<RegisterChildNode> qs =
            ChildrenOf(coll, MarriagesOf(coll, *GetRegisterEntry(coll, pEntry))[0]);
        ASSERT_EQ(1u, qs.size());
        EXPECT_EQ(8u, qs[0].number) << c.why;
        EXPECT_EQ(1, qs[0].noEntry);
        // The per-RIN records are kept for repeat values 0 and 1. With 2 the temp file is never
        // left open, so there is nothing to read back and the other branch checks just that.
        if (c.repeat < 2) {
            RegisterRinRecord rec;
            ASSERT_TRUE(ReadRegisterRinRecord(coll, p, rec));
            EXPECT_EQ(6u, rec.number) << "the first numbering is kept";
            EXPECT_EQ(1, rec.expanded);
            // Here entryIndex is the plain zero-based index, unlike ownEntry in a child node,
            // which is one higher. Mixing the two up would lead to the neighbouring entry.
            EXPECT_EQ(pEntry, rec.entryIndex);
            EXPECT_EQ(0, rec.position) << "his own entry tells him";
            ASSERT_TRUE(ReadRegisterRinRecord(coll, q, rec));
            // Quinn has no entry, so his record leads to the entry in which his line stands,
            // Per's. Positions there count the marriage first and then its children: 0 is Per, 1
            // the marriage, 2 Quinn.
            EXPECT_EQ(pEntry, rec.entryIndex);
            EXPECT_EQ(2, rec.position) << "marriage 1, then his child line";
        } else {
            EXPECT_FALSE(coll.tempFile.IsOpen()) << "no per-RIN file with repeat 2";
        }
        // Index records: the entries' persons, their spouses and the child lines.
        EXPECT_GE(coll.lineCounter, 10) << c.why;
        FreeRegisterBook(coll);
    }
}

// Page numbers are traced over two generations: entry 0 is alone on page 1, entries 1 to 12 fill
// page 2, and entry 13 goes to page 3.
TEST(RegisterBook, WebPagesHoldTwelveEntriesAndBeginEachGeneration)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG root = f.Person(L"Anna /Berg/", 'F');
    std::vector<LONG> kids;
    // Thirteen is one more than a web page holds, the smallest number that forces a second page
    // within one generation.
    for (int k = 0; k < 13; ++k) {
        const std::wstring name = L"Barn" + std::to_wstring(k) + L" /Berg/";
        kids.push_back(f.Person(name.c_str(), 'M'));
    }
    const LONG root_m = f.Couple(0, root);
    for (LONG kid : kids) {
        f.Child(root_m, kid);
        // A child gets an entry of its own only when it has a family to tell, so each is given one
        // child. The grandchildren have none and add no entries, which leaves 1 + 13 = 14. Their
        // equal names do no harm, as persons are told apart by RIN.
        const LONG grandchild = f.Person(L"Ebba /Berg/", 'F');
        f.Couple(kid, 0, {grandchild});
    }
    ASSERT_EQ(3, CollectModifiedRegisterBook(coll, WebOptions(root, 3, 0)));
    ASSERT_EQ(14, EntryCount(coll));
    EXPECT_EQ(1, GetRegisterEntry(coll, 0)->page);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(2, GetRegisterEntry(coll, n)->page) << "entry " << n;
    EXPECT_EQ(3, GetRegisterEntry(coll, 13)->page) << "the 13th of a generation begins a page";
    FreeRegisterBook(coll);
}

TEST(RegisterBook, PrintedLayoutPagesAndPlaces)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG root = f.Person(L"Gustav /Lind/", 'M'), wife = f.Person(L"Greta /Sand/", 'F');
    std::vector<LONG> kids;
    // The sexes alternate, so the last child, k = 5, is a daughter. The marriage below depends on
    // it, since she is passed as the wife.
    for (int k = 0; k < 6; ++k) {
        const std::wstring name = L"Child" + std::to_wstring(k) + L" /Lind/";
        kids.push_back(f.Person(name.c_str(), k % 2 ? 'F' : 'M'));
    }
    const LONG m = f.Couple(root, wife);
    for (LONG kid : kids)
        f.Child(m, kid);
    const LONG inLaw = f.Person(L"Hugo /Berg/", 'M');
    f.Couple(inLaw, kids[5]);   // the last child's spouse paragraph in her child line
    MeasureDC dc;
    // A page of 14 half-lines: the title takes 12, the rest of the entry
    // flows onto further pages.
    BookOptions withIndex = PrintedOptions(dc.dc, root, 3, 0, 14);
    // The map of places further down is filled from the name-index entries, and PrintedOptions
    // does not ask for them.
    withIndex.index = 1;
    const int pages = CollectModifiedRegisterBook(coll, withIndex);
    ASSERT_GT(pages, 1);
    // Page entries are counted from 1, while register entries are counted from 0, so the loops
    // over pages run up to and including the returned page count.
    const ReportPageEntry* first = GetBookPageEntry(coll, 1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(4, first->part) << "the first page is a chapter start";
    EXPECT_EQ(2, first->highlight);
    bool childPage = false;
    for (int n = 2; n <= pages; ++n) {
        const ReportPageEntry* e = GetBookPageEntry(coll, n);
        ASSERT_NE(nullptr, e);
        if (e->part == 6 || e->part == 2)
            continue;   // the name index's pages
        EXPECT_EQ(0, e->record);
        EXPECT_EQ(0, e->part);
        // startItem tells what the page begins with: 0 the person, 1 or 2 the spouse part, 3 to
        // 258 a child line, 259 and up the paragraph of a child's spouse. A page beginning with
        // item 5 starts at the third child: two lines lie before it (pagesOfRecord 2), and its own
        // line counts as laid out (highlight 3).
        if (e->startItem >= 3 && e->startItem < 259) {
            childPage = true;
            EXPECT_EQ(e->startItem - 3, e->pagesOfRecord) << "child lines before the page";
            EXPECT_EQ(e->startItem - 2, e->highlight) << "child lines laid out";
        }
    }
    EXPECT_TRUE(childPage) << "a page breaks inside the child lines";
    // The place of each person: entry person, spouse, child line, a child's spouse.
    RegisterRinRecord rec;
    int32_t page = 0;
    // Looks a person up by RIN and fills both the record and the page. For the first person the
    // page has to match the one kept in the entry itself.
    ASSERT_TRUE(PrepareRegisterPage(coll, root, rec, page));
    EXPECT_EQ(GetRegisterEntry(coll, 0)->page, page);
    ASSERT_TRUE(PrepareRegisterPage(coll, kids[5], rec, page));
    // Position 1 is the marriage and 2 to 7 are the six children. This is not the page entry's
    // startItem, where the sixth child is 8.
    EXPECT_EQ(7, rec.position) << "marriage 1, then the sixth child";
    const RegisterMarriageRecord mr = MarriagesOf(coll, *GetRegisterEntry(coll, 0))[0];
    const std::vector<RegisterChildNode> nodes = ChildrenOf(coll, mr);
    ASSERT_EQ(6u, nodes.size());
    EXPECT_EQ(nodes[5].page, page);
    EXPECT_GE(nodes[5].page, nodes[0].page);
    uint8_t b[kRegisterMarriageSize];
    // Reads the first marriage of a child who is told in her line. The buffer is decoded again in
    // the checks below, down to the in-law's place, so nothing may be read into it in between.
    ASSERT_TRUE(ReadBookIndexEntry(coll, nodes[5], 0, b));
    EXPECT_EQ(inLaw, DecodeRegisterMarriage(b).spouse);
    EXPECT_GE(DecodeRegisterMarriage(b).page, nodes[5].page) << "her spouse paragraph follows her line";
    EXPECT_EQ(6, RegisterBook(coll).childLines) << "six child lines";
    // The name index names every place: the spouse's paragraph and the
    // child's spouse's paragraph give their pages too.
    std::map<int32_t, std::pair<int32_t, int32_t>> places;   // RIN -> position, page
    for (int32_t n = 0; const BookIndexEntry* ie = GetBookIndexEntry(coll, n); ++n) {
        int32_t at = 0;
        EXPECT_TRUE(GetRegisterPlacePage(coll, ie->entryIndex, ie->position, at)) << ie->rin;
        places[ie->rin] = {ie->position, at};
    }
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, GetRegisterEntry(coll, 0)->page}), places[root]);
    EXPECT_EQ((std::pair<int32_t, int32_t>{1, mr.page}), places[wife]) << "the spouse paragraph";
    EXPECT_EQ((std::pair<int32_t, int32_t>{7, nodes[5].page}), places[kids[5]]);
    // The place of a child's spouse is the child's position plus 256 for each marriage: 7 + 256 =
    // 263 for the first. A second marriage would be 7 + 512 = 519, which is refused below, as is
    // position 9, since the places of this entry end at 7.
    EXPECT_EQ((std::pair<int32_t, int32_t>{7 + 256, DecodeRegisterMarriage(b).page}), places[inLaw])
        << "the child's spouse";
    EXPECT_FALSE(GetRegisterPlacePage(coll, 0, 9, page)) << "no ninth place";
    EXPECT_FALSE(GetRegisterPlacePage(coll, 0, 7 + 512, page)) << "no second marriage of the child";
    FreeRegisterBook(coll);
    // A second collection starts its child-line count again.
    ASSERT_GT(CollectModifiedRegisterBook(coll, PrintedOptions(dc.dc, root, 3, 0, 20)), 0);
    EXPECT_EQ(6, RegisterBook(coll).childLines);
    FreeRegisterBook(coll);
}

// Three paragraphs, long enough to run over several lines, give the small pages below a chance to
// break inside a note and not just between texts.
const wchar_t kLongNote[] =
    L"Gustav kept the mill by the river for forty years and wrote down every sack he ground, the farms it "
    L"came from and the price of rye in each autumn.\r\n\r\n"
    L"His letters to his sister in the town tell of the flood, the new bridge and the winter the ice took "
    L"the wheel; they were kept in a chest in the loft.\r\n\r\n"
    L"In his last years he lived with his daughter by the church.";

// Where pages break in the printed book, laid out on the PDF printer's own
// context for a range of page heights, with embedded notes, without and
// with a photo area, and with the notes at the end of the book: every page
// entry names a place that exists, the child lines laid out before it and
// the offset into its text; the heights tried break the person's text,
// a child line and the paragraph of a child's spouse.
TEST(RegisterBook, PageEntriesOnThePrintersContext)
{
    CCollection coll;
    collecttest::EntryFamily f;
    ASSERT_TRUE(f.Started());
    MeasureDC printer(true);
    // Without a default printer there is no context to measure on, so the test is skipped and not
    // failed.
    if (!printer.dc)
        GTEST_SKIP() << "no default printer";
    const LONG root = f.Person(L"Gustav Adolf /Lindqvist/", 'M'), wife = f.Person(L"Greta /Sand/", 'F');
    const LONG karl = f.Person(L"Karl /Lindqvist/", 'M'), lisa = f.Person(L"Lisa /Lindqvist/", 'F');
    const LONG olle = f.Person(L"Olle /Lindqvist/", 'M'), hugo = f.Person(L"Hugo /Berg/", 'M');
    // Karl alone gets a child and thus an entry of his own. Lisa marries without children, so
    // Hugo's paragraph stays in her child line. The child nodes are therefore 0 Karl, 1 Lisa and 2
    // Olle, and the checks below use these indexes.
    f.Couple(root, wife, {karl, lisa, olle});
    f.Couple(karl, 0, {f.Person(L"Nils /Lindqvist/", 'M')});
    const LONG lisaMarriage = f.Couple(hugo, lisa);
    // Karl is left out on purpose of the check at the end, which expects a notes page of 0 for
    // him.
    for (LONG p : {root, wife, lisa, hugo})
        ASSERT_GT(K5_SetNoteText(p, kLongNote, 0, 0, kKindIndividual), 0);
    // Lives told at length: the texts of the person and of a child line
    // take several lines each.
    int year = 1820;
    for (LONG p : {root, lisa, olle}) {
        f.Edit(p, [&](CIndividual& i) {
            i.GetBirth().SetDate(collecttest::Day(year, 3, 2));
            i.GetBirth().GetPlace().SetText(L"the old mill farm by the river crossing, Lower Valley parish, Northshire");
            i.GetDeath().SetDate(collecttest::Day(year + 70, 11, 20));
            i.GetDeath().GetPlace().SetText(L"the house of his daughter by the church, Upper Valley parish, Northshire");
        });
        year += 28;
    }
    const int kids = 3;
    // Accepts the person, the two spouse items, child items 3 to 5, and the items of a child's
    // spouse, which repeat every 256: 260 and 516 both belong to child 1, as (516 - 259) % 256 is
    // 1. Item 6 or 258 would name a child that does not exist.
    auto validItem = [&](int item) {
        return item == 0 || item == 1 || item == 2 || (item >= 3 && item < 3 + kids) ||
               (item >= 259 && (item - 259) % 256 < kids);
    };

    std::set<std::string> seen;
    std::map<int, int> plainPages;
    // The run without a photo must come first: it fills plainPages, and the run with the photo
    // compares its page count at the same height against it. The heights 14 to 44 give 31 layouts
    // in each run.
    for (int photo = 0; photo <= 1; ++photo) {
        for (int halfLines = 14; halfLines <= 44; ++halfLines) {
            SCOPED_TRACE(halfLines);
            SCOPED_TRACE(photo);
            BookOptions o = PrintedOptions(printer.dc, root, 3, 0, halfLines);
            // Both flags together put the notes into the running text, as part 8. With otherNotes
            // alone they go to the end of the book, as the last part of this test does.
            o.otherNotes = o.embedNotes = 1;
            o.photoOpt = o.photoReserve = photo;
            o.photoX = 1500;
            o.photoY = 1000;   // 12 half-lines of 85
            const int pages = CollectModifiedRegisterBook(coll, o);
            ASSERT_GT(pages, 1);
            if (!photo)
                plainPages[halfLines] = pages;
            else
                EXPECT_GE(pages, plainPages[halfLines]) << "lines beside the photo are narrower";
            // These hold the previous page's entry and start afresh for each layout. The offset
            // begins at -1 so that the first page compared cannot fail for lack of a predecessor.
            int lastItem = -1, lastOffset = -1, lastHighlight = 0;
            for (int n = 2; n <= pages; ++n) {
                const ReportPageEntry* e = GetBookPageEntry(coll, n);
                ASSERT_NE(nullptr, e);
                ASSERT_NE(nullptr, GetRegisterEntry(coll, e->record));
                EXPECT_TRUE(e->part == 0 || e->part == 4 || e->part == 8) << e->part;
                EXPECT_TRUE(validItem(e->startItem)) << e->startItem;
                // highlight counts child lines through the whole book and does not start again at
                // Karl's entry. That is why the exact sums below are tied to record 0, where no
                // lines of an earlier entry are counted in.
                EXPECT_GE(e->highlight, lastHighlight) << "child lines only grow";
                lastHighlight = e->highlight;
                if (e->record == 0 && e->startItem >= 3 && e->startItem < 259) {
                    EXPECT_EQ(e->startItem - 3, e->pagesOfRecord) << "child lines before the page";
                    EXPECT_EQ(e->startItem - 2, e->highlight) << "child lines laid out";
                }
                if (e->record == 0 && e->startItem < 3)
                    EXPECT_EQ(0, e->pagesOfRecord);
                // linesDone is how far into the text the page begins, and 0 means before its first
                // line. When two pages in a row begin in the same item, the offset must have
                // grown, or lines would be printed twice.
                if (e->startItem == lastItem && e->linesDone > 0)
                    EXPECT_GT(e->linesDone, lastOffset) << "a text goes on where the last page left it";
                lastItem = e->startItem;
                lastOffset = e->linesDone;
                const char* kind = e->startItem == 0 ? "person" : e->startItem < 3 ? "spouse" : e->startItem < 259
                                                                                        ? "child"
                                                                                        : "childspouse";
                // Builds labels such as "child notes inside" from the item, the part and the
                // offset. They are gathered over all heights and both photo settings, because no
                // single height has to produce each kind of break.
                seen.insert(std::string(kind) + (e->part == 8 ? " notes" : "") +
                            (e->linesDone > 0 ? " inside" : " before"));
            }
            // The title takes 12 half-lines and the photo needs 12 more, so heights 14 to 23
            // cannot hold both. At 20 there are 8 left and the entry moves to page 2, beginning at
            // its first line; at 24 the 12 left are just enough.
            if (photo && halfLines - 12 < 12) {
                const ReportPageEntry* second = GetBookPageEntry(coll, 2);
                EXPECT_TRUE(second->startItem == 0 && second->linesDone == 0)
                    << "the entry and its photo go below the title's page";
            }
            // Lisa's husband: his paragraph follows her line.
            const RegisterMarriageRecord m = MarriagesOf(coll, *GetRegisterEntry(coll, 0))[0];
            const std::vector<RegisterChildNode> nodes = ChildrenOf(coll, m);
            ASSERT_EQ(3u, nodes.size());
            uint8_t b[kRegisterMarriageSize];
            ASSERT_TRUE(ReadBookIndexEntry(coll, nodes[1], 0, b));
            EXPECT_EQ(lisaMarriage, DecodeRegisterMarriage(b).mrin);
            EXPECT_GE(DecodeRegisterMarriage(b).page, nodes[1].page);
            EXPECT_LE(DecodeRegisterMarriage(b).page, pages);
        }
    }
    // Makes sure the heights tried did reach these breaks. Without it the checks in the loop could
    // pass without ever meeting the cases they are meant for.
    for (const char* want : {"person inside", "person notes inside", "child before", "child inside",
                             "child notes inside", "childspouse before"})
        EXPECT_TRUE(seen.count(want)) << want;

    // The notes at the end of the book: one section start, then its pages;
    // each person's notes page is kept where the renderer looks for it.
    BookOptions o = PrintedOptions(printer.dc, root, 3, 0, 30);
    o.otherNotes = 1;
    const int pages = CollectModifiedRegisterBook(coll, o);
    ASSERT_GT(pages, 0);
    int starts = 0, firstNotes = 0;
    for (int n = 1; n <= pages; ++n) {
        const ReportPageEntry* e = GetBookPageEntry(coll, n);
        // The comparison adds 1 for a section start, part 5. The notes pages after it are part 1,
        // so firstNotes must already be set when one is met.
        starts += e->part == 5;
        if (e->part == 5)
            firstNotes = n;
        if (e->part == 1) {
            EXPECT_GT(firstNotes, 0) << "notes pages follow the section start";
            EXPECT_TRUE(validItem(e->startItem)) << e->startItem;
        }
    }
    EXPECT_EQ(1, starts);
    // The notes page is kept where the person stands: in the entry, in the marriage record for the
    // wife, in the child node for Lisa, and in the child's marriage record for Hugo. The notes
    // follow the same order, so each page is at least the one before it.
    EXPECT_EQ(firstNotes, GetRegisterEntry(coll, 0)->notesPage) << "the first person's notes begin the section";
    const RegisterMarriageRecord m = MarriagesOf(coll, *GetRegisterEntry(coll, 0))[0];
    EXPECT_GE(m.notesPage, firstNotes) << "the wife's notes";
    const std::vector<RegisterChildNode> nodes = ChildrenOf(coll, m);
    EXPECT_GE(nodes[1].notesPage, m.notesPage) << "Lisa's notes";
    uint8_t b[kRegisterMarriageSize];
    ASSERT_TRUE(ReadBookIndexEntry(coll, nodes[1], 0, b));
    EXPECT_GE(DecodeRegisterMarriage(b).notesPage, nodes[1].notesPage) << "her husband's notes";
    // Pages count from 1, so 0 is free to mean that a person has no notes.
    EXPECT_EQ(0, nodes[0].notesPage) << "Karl has no notes";
    FreeRegisterBook(coll);
}

TEST(RegisterBook, MissingStartPersonAndTempFilesGone)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG p = f.Person(L"Olle /Ek/", 'M');
    const std::wstring temp = collecttest::TempFolder();
    // The folder may already hold files of these names, so the count is taken beforehand and
    // compared afterwards instead of expecting 0.
    const size_t before = CollectFamily::FilesLike(temp, L"~JXDUPMR").size() +
                          CollectFamily::FilesLike(temp, L"~mrnodes").size();
    const size_t boxes = f.boxes.Boxes().size();
    // The family has one person, so a RIN 50 higher is not in use. The collection returns 0, and
    // the message has to carry that number.
    EXPECT_EQ(0, CollectModifiedRegisterBook(coll, WebOptions(p + 50, 4, 0)));
    ASSERT_EQ(boxes + 1, f.boxes.Boxes().size()) << "one message";
    EXPECT_NE(std::wstring::npos, f.boxes.Boxes().back().text.find(std::to_wstring(p + 50)))
        << "the message names the record";
    EXPECT_EQ(nullptr, GetRegisterEntry(coll, 0));
    EXPECT_EQ(before, CollectFamily::FilesLike(temp, L"~JXDUPMR").size() +
                          CollectFamily::FilesLike(temp, L"~mrnodes").size())
        << "no temp file left";
}

// A root with 100 children, each the parent of one child: 101 entries,
// each numbered, laid out and measured in a slice of its own.
LONG WideFamily(CollectFamily& f)
{
    const LONG root = f.Person(L"Tor /Vide/", 'M'), wife = f.Person(L"Tora /Vide/", 'F');
    const LONG m = f.Couple(root, wife);
    for (int k = 0; k < 100; ++k) {
        const std::wstring name = L"Son" + std::to_wstring(k) + L" /Vide/";
        const LONG son = f.Person(name.c_str(), 'M');
        f.Child(m, son);
        f.Couple(son, 0, {f.Person(L"Lill /Vide/", 'F')});
        K5_SetNoteText(son, L"A note told at the end of the book.", 0, 0, kKindIndividual);
    }
    return root;
}

// The temp files of the register book in the temp folder.
size_t RegisterTempFiles()
{
    const std::wstring temp = collecttest::TempFolder();
    return CollectFamily::FilesLike(temp, L"~JXDUPMR").size() + CollectFamily::FilesLike(temp, L"~mrnodes").size() +
           CollectFamily::FilesLike(temp, L"~bkindex").size();
}

// Cancel pressed in the real progress dialog while the book is numbered,
// laid out and while its notes at the end are measured: nothing is kept and
// no temp file is left. The dialog shows what each phase does.
TEST(RegisterBook, CancelInEachPhaseLeavesNothing)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG root = WideFamily(f);
    MeasureDC dc;
    // otherNotes is what brings in the third phase, measuring the notes, and index brings in the
    // index file, whose closing is checked too.
    BookOptions o = PrintedOptions(dc.dc, root, 3, 0, 40);
    o.otherNotes = 1;
    o.index = 1;
    const size_t before = RegisterTempFiles();
    // Phases 2 and 3 show the same status text, so the phase number and not the text tells them
    // apart. A null shot means no picture is taken.
    struct Case {
        int phase;
        const wchar_t* shot;
        UINT status;
    };
    const Case cases[] = {
        {1, L"register-progress-numbering.png", IDS_MR_NUMBERING_STATUS},
        {2, L"register-progress-layout.png", IDS_MR_LAYOUT_STATUS},
        {3, nullptr, IDS_MR_LAYOUT_STATUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        std::wstring status;
        // Must be set up before the collection, which does not return until the dialog is done.
        // The callback answers false until the wanted phase runs, then copies the status text
        // while the dialog still exists and answers true, and Cancel is pressed.
        collecttest::CancelPress press(2, c.shot, [&] {
            if (GetRegisterPhase(coll) != c.phase)
                return false;
            wchar_t text[128] = {};
            GetDlgItemTextW(uitest::ThreadDialogs().front(), IDC_COLLECT_STATUS, text, 128);
            status = text;
            return true;
        });
        EXPECT_EQ(0, CollectModifiedRegisterBook(coll, o));
        EXPECT_TRUE(press.pressed) << "Cancel was pressed in the phase";
        EXPECT_EQ(LoadStringText(c.status), status);
        if (c.shot)
            EXPECT_TRUE(press.shot);
        EXPECT_EQ(nullptr, GetRegisterEntry(coll, 0));
        EXPECT_EQ(0, CountPageEntries(coll, kCollectorBook));
        // The phase has to be back at 0, because the next case uses the same collection object and
        // its callback waits on this value.
        EXPECT_EQ(0, GetRegisterPhase(coll));
        EXPECT_FALSE(coll.tempFile.IsOpen());
        EXPECT_FALSE(coll.indexFile.IsOpen());
        EXPECT_EQ(before, RegisterTempFiles()) << "no temp file is left";
    }
    EXPECT_TRUE(f.boxes.Boxes().empty()) << "Cancel is not a failure";
    // Not cancelled, the same book is made.
    EXPECT_GT(CollectModifiedRegisterBook(coll, o), 0);
    FreeRegisterBook(coll);
}

TEST(RegisterBook, NotesAtTheEndOfTheBook)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG root = WideFamily(f);
    MeasureDC dc;
    // The notes at the end have their pages.
    BookOptions o = PrintedOptions(dc.dc, root, 3, 0, 40);
    o.otherNotes = 1;
    const int pages = CollectModifiedRegisterBook(coll, o);
    ASSERT_GT(pages, 0);
    int notesPages = 0, sectionStarts = 0;
    for (int n = 1; n <= pages; ++n) {
        const ReportPageEntry* e = GetBookPageEntry(coll, n);
        ASSERT_NE(nullptr, e);
        // The section start is itself a notes page, so part 5 is counted in both sums. A hundred
        // notes cannot fit on one page of 40 half-lines, hence more than one page is expected.
        notesPages += e->part == 1 || e->part == 5;
        sectionStarts += e->part == 5;
    }
    EXPECT_EQ(1, sectionStarts) << "the notes section begins once";
    EXPECT_GT(notesPages, 1);
    const std::vector<RegisterChildNode> sons = ChildrenOf(coll, MarriagesOf(coll, *GetRegisterEntry(coll, 0))[0]);
    ASSERT_EQ(100u, sons.size());
    EXPECT_GT(sons[0].notesPage, 0) << "the son's notes page";
    EXPECT_GE(sons[99].notesPage, sons[0].notesPage);
    FreeRegisterBook(coll);
}

// A single long note is enough to pass the limit, as 14,100 lines at one line a page come to more
// than 14,000 pages. The collection then returns 0, shows one message and keeps no entry, page or
// open file.
TEST(RegisterBook, MoreThan14000PagesEndsWithOneMessage)
{
    CCollection coll;
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG root = f.Person(L"Lang /Not/", 'M');
    const LONG child = f.Person(L"Kort /Not/", 'F'), grandchild = f.Person(L"Liten /Not/", 'M');
    f.Couple(root, 0, {child});
    f.Couple(0, child, {grandchild});
    // Embedded notes of 14,100 paragraphs on pages of one line each.
    std::wstring note;
    for (int k = 0; k < 14100; ++k)
        note += L"x\r\n\r\n";
    ASSERT_GT(K5_SetNoteText(root, note.c_str(), 0, 0, kKindIndividual), 0);
    MeasureDC dc;
    BookOptions o = PrintedOptions(dc.dc, root, 3, 0, 3);
    // The notes have to be embedded for the layout of the entry itself to run past the limit; the
    // caption checked below is the one for the layout step.
    o.otherNotes = 1;
    o.embedNotes = 1;
    EXPECT_EQ(0, CollectModifiedRegisterBook(coll, o));
    ASSERT_EQ(1u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_AHN_TOO_LARGE), f.boxes.Boxes()[0].text);
    EXPECT_EQ(LoadStringText(IDS_MR_LIMIT_LAYOUT), f.boxes.Boxes()[0].caption);
    EXPECT_EQ(nullptr, GetRegisterEntry(coll, 0));
    EXPECT_EQ(0, CountPageEntries(coll, kCollectorBook));
    EXPECT_FALSE(coll.tempFile.IsOpen());
}

// The sample family's register book, kept as a text artefact: entries,
// their marriage records and child nodes, and the page entries.
TEST(RegisterBook, SampleFamilyLayoutArtefact)
{
    CCollection coll;
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    // The person with the most descendants' entries is the root.
    LONG best = 0;
    int most = 0;
    // Starts at the first person at or after 0 and steps on until no RIN follows. Each person is
    // tried as the first person of a web book, which needs no device context.
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        if (CollectModifiedRegisterBook(coll, WebOptions(n, 10, 0)) <= 0)
            continue;
        // The comparison is strict, so among persons with equally many entries the first one met
        // is kept. The comma joins both assignments under the one condition.
        if (EntryCount(coll) > most)
            most = EntryCount(coll), best = n;
    }
    ASSERT_GT(most, 1);
    MeasureDC dc;
    BookOptions o = PrintedOptions(dc.dc, best, 10, 0, 60);
    o.otherNotes = 1;
    o.embedNotes = 1;
    o.index = 1;
    const int pages = CollectModifiedRegisterBook(coll, o);
    ASSERT_GT(pages, 0);
    std::wstring out = L"Modified register book of RIN " + std::to_wstring(best) + L"\r\n";
    wchar_t line[256];
    // The entries, marriages and child nodes are read back through the same helpers as in the
    // other tests, so the text shows the collected book itself. It must be built before the book
    // is freed below.
    for (int n = 0; const RegisterEntry* e = GetRegisterEntry(coll, n); ++n) {
        swprintf(line, 256, L"entry %d: number %u, RIN %d, placed %d, generation %d, page %d, parent %d\r\n", n,
                 e->number, e->rin, e->placedId, e->generation, e->page, e->parent);
        out += line;
        for (const RegisterMarriageRecord& m : MarriagesOf(coll, *e)) {
            swprintf(line, 256, L"  marriage %d: spouse %d, page %d, children %d\r\n", m.mrin, m.spouse, m.page,
                     m.childrenUsed);
            out += line;
            for (const RegisterChildNode& c : ChildrenOf(coll, m)) {
                swprintf(line, 256, L"    child %u: RIN %d, no entry %d, repeat %d, page %d, own entry %d\r\n",
                         c.number, c.rin, c.noEntry, c.repeated, c.page, c.ownEntry);
                out += line;
            }
        }
    }
    for (int n = 1; n <= pages; ++n) {
        const ReportPageEntry* e = GetBookPageEntry(coll, n);
        ASSERT_NE(nullptr, e);
        swprintf(line, 256,
                 L"page %d: record %d, part %d, in record %d, child lines %d, item %d, highlight %d, at %d\r\n",
                 e->page, e->record, e->part, e->pageInRecord, e->pagesOfRecord, e->startItem, e->highlight,
                 e->linesDone);
        out += line;
    }
    FreeRegisterBook(coll);
    const std::wstring path = testpaths::ArtefactDir() + L"\\register-book-layout.txt";
    // Binary mode keeps the \r\n already in the text as it is; text mode would add a second \r to
    // each line.
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    // One byte is written for each character, with ? for anything outside ASCII, so the file reads
    // the same under any code page.
    for (wchar_t ch : out)
        fputc(ch < 0x80 ? (int)ch : '?', file);
    fclose(file);
}

} // namespace
