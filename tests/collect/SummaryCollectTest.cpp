// tests/collect/SummaryCollectTest.cpp
// The individual summary and the scrapbook collected in the started
// program: page breaks worked out by hand from the fixed heights (events
// continued at their fact row, parents with and without ParInd, the
// contact block with a line per break in address line 2, the whole
// citation text), a selection with a missing RIN, Cancel between persons;
// the scrapbook's page records, its space check by the selection asked.
#include <gtest/gtest.h>

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "collect/CollectProtocol.h"
#include "collect/ScrapbookCollect.h"
#include "collect/SummaryCollect.h"
#include "db/model/MediaItem.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "media/ScrapbookItems.h"
#include "tests/collect/CollectDump.h"
#include "tests/collect/EntryTestFamily.h"

using collecttest::Day;
using collecttest::EntryFamily;
using collecttest::MeasureDC;

namespace {

SummaryOptions Options(HDC dc, int32_t rin, int usable)
{
    SummaryOptions o;
    o.rin = rin;
    o.dc = dc;
    o.textWidth = 3000;
    o.usableHeight = usable;
    o.noteLineHeight = 150;
    o.headerHeight = 700;
    o.settings.notes = 0;
    o.settings.source = 0;
    return o;
}

struct Entry {
    int32_t rin, page, part, item, position;
    bool operator==(const Entry& e) const
    {
        return rin == e.rin && page == e.page && part == e.part && item == e.item && position == e.position;
    }
};

std::vector<Entry> Entries(const CCollection& coll, int pages)
{
    std::vector<Entry> out;
    for (int p = 1; p <= pages; ++p)
        if (const SummaryPageEntry* e = GetSummaryPageEntry(coll, p))
            out.push_back({e->rin, e->page, e->part, e->item, e->position});
    return out;
}

std::string Show(const std::vector<Entry>& v)
{
    std::string s;
    for (const Entry& e : v)
        s += "{" + std::to_string(e.rin) + "," + std::to_string(e.page) + "," + std::to_string(e.part) + "," +
             std::to_string(e.item) + "," + std::to_string(e.position) + "} ";
    return s;
}

TEST(IndividualSummary, PagesBreakWhereTheFixedHeightsRunOut)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    MeasureDC d;
    std::vector<std::wstring> s(12, L"%1 did %6.");
    const LONG type = f.EventType(L"Deed", s, true);
    const LONG p = f.Person(L"Many /Deeds/", 'M');
    for (int i = 0; i < 12; ++i)
        f.Event(p, 'I', type, nullptr, nullptr, L"something");
    // 3000 high, header 700: 1705 left after the top 595; the eleventh
    // event (row 12) finds 5 left and starts page 2; the marriages' 510
    // then do not fit on page 2 either.
    int pages = CollectIndividualSummary(coll, Options(d.dc, p, 3000));
    EXPECT_EQ((std::vector<Entry>{{p, 1, 0, 0, 0}, {p, 2, 1, 0, 12}, {p, 3, 3, 0, 0}}), Entries(coll, pages))
        << Show(Entries(coll, pages));

    // Two parents' families, 3330 high: 1100 left before the parents. One
    // family (ParInd off) fits; both (ParInd on) need 1190 and move.
    const LONG c = f.Person(L"Two /Homes/", 'F');
    f.Couple(f.Person(L"Far /Ett/", 'M'), f.Person(L"Mor /Ett/", 'F'), {c});
    f.Couple(f.Person(L"Far /Tva/", 'M'), f.Person(L"Mor /Tva/", 'F'), {c});
    SummaryOptions o = Options(d.dc, c, 3330);
    pages = CollectIndividualSummary(coll, o);
    EXPECT_EQ((std::vector<Entry>{{c, 1, 0, 0, 0}, {c, 2, 3, 0, 0}}), Entries(coll, pages)) << Show(Entries(coll, pages));
    o.settings.parInd = 1;
    pages = CollectIndividualSummary(coll, o);
    EXPECT_EQ((std::vector<Entry>{{c, 1, 0, 0, 0}, {c, 2, 2, 0, 0}}), Entries(coll, pages)) << Show(Entries(coll, pages));

    // The contact block: 255, 170 for address line 2 and 170 for each of
    // its two breaks = 765 does not fit in the 700 left; one line for the
    // breaks (595) would have.
    const LONG a = f.Person(L"Ada /Post/", 'F');
    f.Edit(a, [](CIndividual& i) { i.SetAddressLine2(L"Hall 2\r\nFloor 3\r\nDoor 4"); });
    o = Options(d.dc, a, 2930);
    o.settings.contact = 1;
    pages = CollectIndividualSummary(coll, o);
    EXPECT_EQ((std::vector<Entry>{{a, 1, 0, 0, 0}, {a, 2, 1, 4, 0}}), Entries(coll, pages)) << Show(Entries(coll, pages));
    FreeIndividualSummaryCollection(coll);
    EXPECT_EQ(nullptr, GetSummaryPageEntry(coll, 1));
}

TEST(IndividualSummary, SourcesAreMeasuredWholeAndShareOneList)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    MeasureDC d;
    const LONG p = f.Person(L"Cited /Much/", 'M');
    f.Edit(p, [](CIndividual& i) { i.GetBirth().SetDate(Day(1850, 1, 1)); });
    std::wstring longTitle;
    for (int i = 0; i < 300; ++i)
        longTitle += L"word" + std::to_wstring(i) + L" ";
    f.Cite(p, 'B', longTitle.c_str());
    f.Cite(p, 'I');
    SummaryOptions o = Options(d.dc, p, 2400);
    o.textWidth = 450;
    o.settings.source = 1;
    const int pages = CollectIndividualSummary(coll, o);
    // 8 lines a page for sources; in a column of 0.45 inch the long title's
    // footnote runs over several source pages.
    ASSERT_GE(pages, 4);
    const SummaryPageEntry* first = GetSummaryPageEntry(coll, 1);
    const SummaryPageEntry* last = GetSummaryPageEntry(coll, pages);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(5, last->part);
    EXPECT_EQ(1, last->item) << "the long title is the second footnote (the person's own comes first)";
    EXPECT_GT(last->position, 6) << "lines of the footnote printed before the page";
    EXPECT_EQ(first->footnotes, last->footnotes) << "one footnote list per person";
    EXPECT_EQ(2u, first->footnotes->size());
    FreeIndividualSummaryCollection(coll);
}

TEST(IndividualSummary, ASelectionRunsEveryMarkedRinAndCanBeCancelled)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCollection coll;
    MeasureDC d;
    const LONG a = f.Person(L"Ann /Ett/", 'F'), b = f.Person(L"Bo /Tva/", 'M');
    CBitArray sel;
    sel.Init(20);
    sel.SetBit(a);
    sel.SetBit(b);
    sel.SetBit(17);   // no such person
    SummaryOptions o = Options(d.dc, 0, 10000);
    o.selection = &sel;
    int pages = CollectIndividualSummary(coll, o);
    EXPECT_EQ((std::vector<Entry>{{a, 1, 0, 0, 0}, {b, 2, 0, 0, 0}}), Entries(coll, pages)) << Show(Entries(coll, pages));

    // A long marked list: Cancel between persons ends the run with nothing.
    CBitArray many;
    many.Init(400);
    for (int i = 0; i < 300; ++i)
        many.SetBit(f.Person(L"Some /One/", 'M'));
    o.selection = &many;
    {
        collecttest::CancelPress press(20, nullptr);
        EXPECT_EQ(0, CollectIndividualSummary(coll, o));
        EXPECT_TRUE(press.pressed);
    }
    EXPECT_EQ(nullptr, GetSummaryPageEntry(coll, 1)) << "a cancelled run keeps nothing";

    std::vector<std::wstring> lines;
    o.selection = &sel;
    pages = CollectIndividualSummary(coll, o);
    for (int p = 1; p <= pages; ++p)
        if (const SummaryPageEntry* e = GetSummaryPageEntry(coll, p))
            lines.push_back(L"page " + std::to_wstring(e->page) + L": " + collecttest::NameOf(e->rin) + L", part " +
                            std::to_wstring(e->part) + L", item " + std::to_wstring(e->item));
    collecttest::WriteArtefact(L"collect-summary.txt", lines);
    FreeIndividualSummaryCollection(coll);
}

// Items of the person's scrapbook: pictures with the scrapbook bit, and one
// picture without it and a sound that do not count.
void AddItems(LONG owner, int pictures)
{
    std::vector<std::unique_ptr<CMediaItem>> items;
    for (int i = 0; i < pictures + 2; ++i) {
        std::unique_ptr<CMediaItem> item(new CMediaItem);
        item->m_cType = i == pictures + 1 ? 'S' : 'P';
        item->m_nFlags = i < pictures ? kMediaFlagScrapbook : 0;
        item->m_path = L"picture.jpg";
        item->m_nOwner = owner;
        item->m_nOwnerKind = (uint8_t)kKindIndividual;
        items.push_back(std::move(item));
    }
    for (size_t i = 0; i + 1 < items.size(); ++i)
        items[i]->m_pNext = items[i + 1].get();
    ASSERT_NE(0, SetMediaItems(owner, items.front().get(), kKindIndividual));
    for (auto& item : items)
        item->m_pNext = nullptr;
}

std::wstring g_folder;
DWORD g_free = 0;
DWORD Chooser(wchar_t* out, int capacity, DWORD)
{
    wcsncpy(out, g_folder.c_str(), (size_t)capacity - 1);
    return g_free;
}

TEST(Scrapbook, PageRecordsPerPerson)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG seven = f.Person(L"Sju /Bild/", 'F'), none = f.Person(L"Ingen /Bild/", 'M');
    AddItems(seven, 7);
    CCollection coll;
    struct Rec {
        int32_t rin;
        int page;
        bool operator==(const Rec& r) const { return rin == r.rin && page == r.page; }
    };
    auto records = [&coll](int count) {
        std::vector<Rec> out;
        uint8_t r[kScrapbookRecordSize];
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(1, ReadScrapbookRecord(coll, k, r));
            out.push_back({(int32_t)GetU32LE(r), (int)GetU32LE(r + 12)});
        }
        EXPECT_EQ(0, ReadScrapbookRecord(coll, count, r)) << "beyond the last record";
        EXPECT_EQ(0, ReadScrapbookRecord(coll, -1, r));
        return out;
    };
    EXPECT_EQ(2, CollectScrapbook(coll, seven, 2 * 3, nullptr)) << "7 pictures at 2 x 3";
    EXPECT_EQ((std::vector<Rec>{{seven, 1}, {seven, 2}}), records(2));
    EXPECT_EQ(1, CollectScrapbook(coll, none, 6, nullptr)) << "no pictures: one page";

    CBitArray sel;
    sel.Init(40);
    sel.SetBit(seven);
    sel.SetBit(none);
    sel.SetBit(33);   // no such person
    EXPECT_EQ(3, CollectScrapbook(coll, 0, 4, &sel));
    EXPECT_EQ((std::vector<Rec>{{seven, 1}, {seven, 2}, {none, 1}}), records(3));
    uint8_t r[kScrapbookRecordSize] = {};
    r[4] = 9;
    EXPECT_EQ(1, WriteScrapbookRecord(coll, 2, r));
    uint8_t back[kScrapbookRecordSize];
    ASSERT_EQ(1, ReadScrapbookRecord(coll, 2, back));
    EXPECT_EQ(9, back[4]);
    EXPECT_EQ(0, WriteScrapbookRecord(coll, 3, r));
    FreeScrapbookCollection(coll);
    EXPECT_EQ(0, ReadScrapbookRecord(coll, 0, r));

    // The space asked is one record for each person of the selection.
    g_folder = collecttest::TempFolder();
    const CollectFolderChooser old = SetCollectFolderChooser(Chooser);
    const size_t before = f.boxes.Boxes().size();
    g_free = 3 * kScrapbookRecordSize - 1;   // three marked
    EXPECT_EQ(0, CollectScrapbook(coll, 0, 4, &sel));
    EXPECT_EQ(before + 1, f.boxes.Boxes().size()) << "the space message";
    g_free = 3 * kScrapbookRecordSize;
    EXPECT_EQ(3, CollectScrapbook(coll, 0, 4, &sel));
    SetCollectFolderChooser(old);
    FreeScrapbookCollection(coll);
}

} // namespace
