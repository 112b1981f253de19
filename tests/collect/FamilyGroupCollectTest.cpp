// tests/collect/FamilyGroupCollectTest.cpp
// Family group records collected in the started program: the typed list
// of family numbers, page breaks by layout worked out by hand, the spouse
// and child splits with their page entries, notes pages, footnote order,
// the ancestor and descendant cascades with their visited families, and
// the sample family's pages kept as an artefact.
#include <gtest/gtest.h>

#include "collect/FamilyGroupCollect.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/Individual.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "reports/framework/ReportSettings.h"
#include "ui/Options.h"
#include "tests/collect/CollectDump.h"
#include "tests/collect/CollectFamily.h"

using collecttest::CollectFamily;
using collecttest::MeasureDC;

namespace {

TEST(FamilyGroupRecord, NumberListsParseAsTyped)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    struct Item {
        int kind;
        int32_t first, last;
        bool operator==(const Item& o) const { return kind == o.kind && first == o.first && last == o.last; }
    };
    const struct {
        const wchar_t* text;
        std::vector<Item> items;
        size_t messages;
        const char* why;
    } cases[] = {
        {L"1,3,5-7", {{0, 1, 1}, {0, 3, 3}, {1, 5, 7}}, 0, "numbers and a range"},
        {L"1,,2", {{0, 1, 1}, {0, 2, 2}}, 0, "two commas in a row"},
        {L"4 - 6, 9", {{1, 4, 6}, {0, 9, 9}}, 0, "blanks around a hyphen"},
        {L"3-1", {{1, 3, 1}}, 0, "a range backwards (measures its first number)"},
        {L"123456, 2147483647", {{0, 123456, 123456}, {0, 2147483647, 2147483647}}, 0,
         "families above 99,999, up to the highest record number"},
        {L"5-,7", {}, 1, "a comma right after a hyphen ends the list"},
        {L"2,-4", {}, 1, "a hyphen right after a comma: the item is not complete"},
        {L"7-", {{}}, 1, "a hyphen at the end"},
        {L"5-7x", {{2, 5, 7}}, 1, "an invalid character after a range"},
        {L"8;9", {}, 1, "an invalid separator"},
        {L"12345678901", {}, 1, "eleven digits"},
        {L"2147483648", {}, 1, "beyond the record-number range"},
        {L"", {}, 0, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const size_t before = f.boxes.Boxes().size();
        std::vector<Item> got;
        int pos = 0, kind = 0;
        int32_t first = 0, last = 0;
        for (int guard = 0; guard < 20 && ParseNumberList(pos, kind, first, last, c.text) == 0; ++guard)
            got.push_back({kind, first, kind ? last : first});
        std::vector<Item> expected;
        for (const Item& i : c.items)
            if (i.kind || i.first)
                expected.push_back(i);
        EXPECT_TRUE(expected == got) << got.size() << " items";
        EXPECT_EQ(c.messages, f.boxes.Boxes().size() - before);
    }
    ASSERT_FALSE(f.boxes.Boxes().empty());
    EXPECT_NE(std::wstring::npos, f.boxes.Boxes().back().text.find(L"family numbers"));
}

FamilyGroupOptions Options(HDC dc, int32_t mrin, int usable, int layout)
{
    FamilyGroupOptions o;
    o.mode = 0;
    o.mrin = mrin;
    o.dc = dc;
    o.textWidth = 7000;
    o.usableHeight = usable;
    o.noteLineHeight = 150;
    o.generations = 10;
    o.settings.layout = layout;
    return o;
}

struct EntryFields {
    int32_t record, page, pageInRecord, pagesOfRecord, part, startItem, linesDone;
    bool operator==(const EntryFields& o) const
    {
        return record == o.record && page == o.page && pageInRecord == o.pageInRecord &&
               pagesOfRecord == o.pagesOfRecord && part == o.part && startItem == o.startItem &&
               linesDone == o.linesDone;
    }
};

std::vector<EntryFields> Entries(const CCollection& coll)
{
    std::vector<EntryFields> out;
    for (int p = 1; const ReportPageEntry* e = GetFamilyGroupPageEntry(coll, p); ++p)
        out.push_back({e->record, e->page, e->pageInRecord, e->pagesOfRecord, e->part, e->startItem, e->linesDone});
    return out;
}

TEST(FamilyGroupRecord, PagesBreakByLayoutAsWorkedOutByHand)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG h = f.Person(L"Hans /Roth/", 'M'), w = f.Person(L"Wera /Roth/", 'F');
    std::vector<LONG> kids;
    for (int i = 0; i < 6; ++i)
        kids.push_back(f.Person(L"Kind /Roth/", i % 2 ? 'F' : 'M'));
    const LONG m = f.Couple(h, w, {kids[0], kids[1], kids[2], kids[3], kids[4], kids[5]});
    MeasureDC d;
    // Every standard line reserved: husband 7 lines, wife 6, each child 6
    // (four events, two blank marriage lines); the submitter block 3 lines.
    // Layout 0 (240/210), 10 inches: 5 of the fourth child's 6 lines would
    // fit; the page breaks before the child, whose block goes whole to page
    // 2. Layout 1 (200/165): the same for the sixth (3 lines would fit).
    // Layout 2 (185/138): all on one page.
    const struct {
        int layout;
        std::vector<EntryFields> entries;
    } cases[] = {
        {0, {{m, 1, 1, 2, 0, 0, 0}, {m, 2, 2, 2, 1, 4, 0}}},
        {1, {{m, 1, 1, 2, 0, 0, 0}, {m, 2, 2, 2, 1, 6, 0}}},
        {2, {{m, 1, 1, 1, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ((int)c.entries.size(), CollectFamilyGroupReport(coll, Options(d.dc, m, 10000, c.layout)));
        EXPECT_TRUE(c.entries == Entries(coll));
    }
    // A short page: the wife's block moves to page 2; the children follow
    // one per page.
    FamilyGroupOptions o = Options(d.dc, m, 2500, 0);
    EXPECT_EQ(8, CollectFamilyGroupReport(coll, o));
    const std::vector<EntryFields> got = Entries(coll);
    ASSERT_EQ(8u, got.size());
    EXPECT_TRUE((EntryFields{m, 2, 2, 8, 0, 2, 0}) == got[1]) << "the wife's block continues";
    EXPECT_TRUE((EntryFields{m, 3, 3, 8, 1, 1, 0}) == got[2]) << "children from the first";
    EXPECT_TRUE((EntryFields{m, 8, 8, 8, 1, 6, 0}) == got[7]);
    const ReportPageEntry* first = GetFamilyGroupPageEntry(coll, 1);
    const ReportPageEntry* last = GetFamilyGroupPageEntry(coll, 8);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->footnotes, last->footnotes) << "one footnote list per family";
    // A page shorter than a child's block (1500 on a children's page of
    // 2000 - 930): each child is split, continuing on the next page.
    EXPECT_GT(CollectFamilyGroupReport(coll, Options(d.dc, m, 2000, 0)), 8);
    int continued = 0;
    for (const EntryFields& e : Entries(coll))
        continued += e.part == 1 && e.linesDone > 0;
    EXPECT_EQ(continued, 6) << "every child longer than a page continues on the next";
    FreeFamilyGroupCollection(coll);
    EXPECT_EQ(nullptr, GetFamilyGroupPageEntry(coll, 1));
}

TEST(FamilyGroupRecord, ChildrensConfidentialEventsCountOnlyWithConfident)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG h = f.Person(L"Hans /Tall/", 'M'), w = f.Person(L"Wera /Tall/", 'F'), c = f.Person(L"Kim /Tall/", 'M');
    const LONG m = f.Couple(h, w, {c});
    CEventType type;
    type.SetTitle(L"Occupation");
    type.SetFlag(0, 1);
    type.SetFlag(2, 1);
    const LONG occupation = K5_AddRecord(kKindEventType, 0, &type);
    ASSERT_GT(occupation, 0);
    for (char flag : {'N', 'Y'}) {
        CUserEvent ev(c, 'I', occupation);
        ev.SetFlagLetter(flag);
        const LONG n = K5_AddRecord(kKindEvent, 0, &ev);
        ASSERT_GT(n, 0);
        ASSERT_EQ(1, K5_LinkRecord(n, kKindEvent, c, 'I', 0, 0));
    }
    std::vector<int32_t> linked;
    K5_GetRinList(linked, kKindEvent, c, 'I');
    ASSERT_EQ(2u, linked.size());
    CIndividual loaded;
    ASSERT_EQ(1, K5_GetRecord(c, kKindIndividual, &loaded, 0, kNavExact));
    int seen = 0, confidential = 0;
    for (CUserEvent* e = loaded.FirstUserEvent(1); e; e = loaded.NextUserEvent())
        ++seen, confidential += e->GetFlagLetter() == 'Y';
    EXPECT_EQ(2, seen);
    EXPECT_EQ(1, confidential);
    MeasureDC d;
    // The child: 4 event lines, 1 other event (2 with the confidential
    // one), 2 blank marriage lines: 1710 or 1920 high below y = 4080.
    FamilyGroupOptions o = Options(d.dc, m, 5800, 0);
    o.settings.otherEvents = 1;
    EXPECT_EQ(1, CollectFamilyGroupReport(coll, o)) << "the confidential event is left out";
    o.settings.confident = 1;
    EXPECT_EQ(2, CollectFamilyGroupReport(coll, o)) << "with Confident it takes its line";
    FreeFamilyGroupCollection(coll);
}

TEST(FamilyGroupRecord, NotesStartTheirOwnPageAndFootnotesFollowTheLetterOrder)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    const LONG h = f.Person(L"Hugo /Falk/", 'M'), w = f.Person(L"Hedda /Falk/", 'F');
    const LONG m = f.Couple(h, w);
    ASSERT_GT(K5_SetNoteText(h, L"Farmer at Lilla Falk.\r\nMoved to the city in 1890.", 0, 0, kKindIndividual), 0);
    SourceRecord s;
    s.m_title = L"Parish book";
    const LONG src = K5_AddRecord(kKindSource, 0, RecordRef(&s));
    // Three pages of one source: three footnotes, the later two short.
    auto cite = [src](LONG owner, char letter, const wchar_t* page) {
        CitationRecord c;
        c.m_nSource = src;
        c.m_nOwner = c.m_nOwner2 = owner;
        c.m_cOwner = letter;
        c.m_text = page;
        return K5_AddRecord(kKindCitation, 0, RecordRef(&c));
    };
    const LONG onBirth = cite(h, 'B', L"p. 1"), onPerson = cite(h, 'I', L"p. 2"), onMarriage = cite(m, 'G', L"p. 3");
    MeasureDC d;
    FamilyGroupOptions o = Options(d.dc, m, 10000, 0);
    o.notesOption = 2;
    o.settings.sourceNotes = 1;
    // Page 1 the family, page 2 the husband's note (Start1st off), the
    // sources following on the same page.
    EXPECT_EQ(2, CollectFamilyGroupReport(coll, o));
    const ReportPageEntry* notes = GetFamilyGroupPageEntry(coll, 2);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(2, notes->part);
    EXPECT_EQ(0, notes->startItem) << "the husband's note";
    EXPECT_EQ(1, notes->highlight);
    EXPECT_EQ((std::vector<int32_t>{(int32_t)onPerson, (int32_t)onBirth, (int32_t)onMarriage}), *notes->footnotes)
        << "the person's own citations, then birth, then the marriage";
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 1}), *notes->repeatFlags);

    // Start1st on: the note follows the family on its first page.
    o.settings.start1st = 1;
    EXPECT_EQ(1, CollectFamilyGroupReport(coll, o));
    FreeFamilyGroupCollection(coll);
}

TEST(FamilyGroupRecord, CascadesMeasureEachFamilyOnceAndGoOn)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    // Siblings' children marry: one grandparents' family through both.
    const LONG gf = f.Person(L"Gamle /Berg/", 'M'), gm = f.Person(L"Gamla /Berg/", 'F');
    const LONG fa = f.Person(L"Far /Berg/", 'M'), mo = f.Person(L"Mor /Berg/", 'F');
    const LONG p = f.Person(L"Pelle /Berg/", 'M'), s = f.Person(L"Sara /Lind/", 'F');
    const LONG sib = f.Person(L"Syster /Berg/", 'F');
    const LONG c1 = f.Person(L"Cilla /Berg/", 'F'), d = f.Person(L"David /Ek/", 'M'), g = f.Person(L"Gun /Ek/", 'F');
    const LONG grand = f.Couple(gf, gm, {fa, mo});
    const LONG parents = f.Couple(fa, mo, {sib, p});
    const LONG own = f.Couple(p, s, {c1});
    const LONG next = f.Couple(d, c1, {g});
    MeasureDC d10;
    FamilyGroupOptions o = Options(d10.dc, own, 20000, 2);
    o.rin = p;
    o.mode = 1;
    // Pelle's own family, his parents' (through Pelle, the second child),
    // the grandparents' once (through Far; through Mor already visited).
    EXPECT_EQ(3, CollectFamilyGroupReport(coll, o));
    EXPECT_EQ(own, GetFamilyGroupPageEntry(coll, 1)->record);
    EXPECT_EQ(parents, GetFamilyGroupPageEntry(coll, 2)->record);
    EXPECT_EQ(2, GetFamilyGroupPageEntry(coll, 2)->highlight) << "the child through whom the cascade came";
    EXPECT_EQ(grand, GetFamilyGroupPageEntry(coll, 3)->record);
    EXPECT_EQ(1, GetFamilyGroupPageEntry(coll, 3)->highlight);
    o.generations = 2;
    EXPECT_EQ(2, CollectFamilyGroupReport(coll, o));

    // Descendants of the grandparents: their family, Far and Mor's (once,
    // through both children), Pelle's, Cilla's.
    o.mode = 2;
    o.generations = 10;
    o.mrin = grand;
    o.rin = gf;
    EXPECT_EQ(4, CollectFamilyGroupReport(coll, o));
    EXPECT_EQ(next, GetFamilyGroupPageEntry(coll, 4)->record);
    o.generations = 2;
    EXPECT_EQ(2, CollectFamilyGroupReport(coll, o));

    // A typed list with a family that cannot be read: the others print.
    o = Options(d10.dc, 0, 20000, 2);
    o.numberList = std::to_wstring(grand) + L", 999, " + std::to_wstring(own);
    EXPECT_EQ(2, CollectFamilyGroupReport(coll, o));
    EXPECT_EQ(grand, GetFamilyGroupPageEntry(coll, 1)->record);
    EXPECT_EQ(own, GetFamilyGroupPageEntry(coll, 2)->record);
    FreeFamilyGroupCollection(coll);
    EXPECT_FALSE(coll.tempFile.IsOpen());
}

TEST(FamilyGroupRecord, SampleFamilyDescendantsAreKept)
{
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    LONG top = K5_GetHeaderDword730();
    for (ParentFamily pf = GetParentFamily(top); pf.father; pf = GetParentFamily(top))
        top = pf.father;
    std::vector<int32_t> marriages;
    GetMarriages(top, marriages);
    ASSERT_FALSE(marriages.empty());
    MeasureDC d;
    FamilyGroupOptions o = Options(d.dc, marriages[0], 10000, 0);
    o.mode = 2;
    o.rin = top;
    o.generations = 5;
    o.notesOption = 2;
    o.settings.sourceNotes = 1;
    const int pages = CollectFamilyGroupReport(coll, o);
    ASSERT_GT(pages, 3);
    std::vector<std::wstring> lines{L"pages " + std::to_wstring(pages)};
    static const wchar_t* const kParts[] = {L"husband and wife", L"children", L"notes", L"sources"};
    for (int p = 1; p <= pages; ++p) {
        const ReportPageEntry* e = GetFamilyGroupPageEntry(coll, p);
        ASSERT_NE(e, nullptr);
        lines.push_back(L"page " + std::to_wstring(e->page) + L": " + collecttest::FamilyName(e->record) +
                        L", page " + std::to_wstring(e->pageInRecord) + L" of " + std::to_wstring(e->pagesOfRecord) +
                        L", " + kParts[e->part & 3] + L" from " + std::to_wstring(e->startItem) + L", lines done " +
                        std::to_wstring(e->linesDone) + L", highlight " + std::to_wstring(e->highlight) +
                        L", footnotes " + std::to_wstring(e->footnotes ? e->footnotes->size() : 0));
    }
    collecttest::WriteArtefact(L"collect-family-group.txt", lines);
    FreeFamilyGroupCollection(coll);
}

} // namespace

// The record's options come from what the Reports dialog stored in the
// started program's settings: each written value reads back into its
// field, a damaged one as its default.
TEST(FamilyGroupRecord, OptionsComeFromTheReportSettings)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    WriteReportInt(L"FgrRpt", L"Layout", 2);
    WriteReportInt(L"FgrRpt", L"SourceNotes", 3);
    WriteReportInt(L"FgrRpt", L"Confident", 1);
    WriteReportInt(L"FgrRpt", L"Comments", 0);
    WriteReportInt(L"FgrRpt", L"IncludeSubmit", 7);   // outside 0-1: the default 1
    // Ordinances follow the reports' own preference, as the renderer's do.
    GetOptions().m_nShowORV = 0;
    GetOptions().m_nShowOrvRpt = 1;
    FgrSettings s = ReadFgrSettings(ReportSettingsSnapshot::Read());
    EXPECT_EQ(2, s.layout);
    EXPECT_EQ(3, s.sourceNotes);
    EXPECT_EQ(1, s.confident);
    EXPECT_EQ(0, s.comments);
    EXPECT_EQ(1, s.includeSubmit);
    EXPECT_EQ(1, s.showOrv);
    GetOptions().m_nShowORV = 1;
    GetOptions().m_nShowOrvRpt = 0;
    EXPECT_EQ(0, ReadFgrSettings(ReportSettingsSnapshot::Read()).showOrv);
}
