// tests/collect/ListCollectTest.cpp
// The list collections in the started program: name sort keys and their
// collation order, the record readers' bounds, page entries, the parents
// test.
#include <gtest/gtest.h>

#include "collect/ListCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/PersonObject.h"
#include "lang/KyvRes.h"
#include "tests/collect/CollectFamily.h"

#include <algorithm>
#include <vector>

using collecttest::CollectFamily;

namespace {

std::string U8(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s)
        out += c < 0x80 ? (char)c : '?';
    return out;
}

ListSortRecord KeyOf(const wchar_t* name, int32_t rin = 1, bool unlinked = false)
{
    CIndividual person;
    person.AddName(new CName(name, kNamePrimary));
    person.SetRecordNumber(rin);
    ListSortRecord r;
    BuildPersonSortKey(person, r, unlinked);
    return r;
}

TEST(ListCollect, NameSortKeysAndTheirOrder)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* key;   // the first units; the rest blanks
    } cases[] = {
        {L"Ann Beth /Cole/", L"COLE ANN BE"},
        {L"Ana Mar\u00EDa /de la Rosa/", L"DE LA ROSA ANA MA"},                  // runs of blanks made one
        {L"Jo /Abcdefghijklmnopqrst/", L"ABCDEFGHIJKLMNOPJO"},                     // surname cut to 16 units, filling them
        {L"Ann", L" ANN"},                                                         // no surname: one blank first
        {L"Hans /Stra\u00DFe/", L"STRASSE HANS"},                                  // sharp s upper-cased to SS
    };
    for (const Case& c : cases) {
        std::wstring want = c.key;
        want.resize(kListSortKeyUnits, L' ');
        const ListSortRecord r = KeyOf(c.name, 7);
        EXPECT_EQ(ListSortRecordKey(r.bytes), want) << U8(c.name);
        EXPECT_EQ(ListSortRecordNumber(r.bytes), 7);
    }
    // The unlinked variant: no second given name puts U+0000 in unit 32.
    const ListSortRecord u = KeyOf(L"Ann /Cole/", 1, true);
    EXPECT_EQ(ListSortRecordKey(u.bytes)[9], L'\0');

    // Keys sort by the collation, not by their bytes: Ł after B (its low
    // byte 0x41 would put it first), Greek and Cyrillic by their alphabets.
    std::vector<const wchar_t*> names = {L"Ewa /\u0141uczak/", L"Jan /Bak/", L"Anna /Adler/", L"Olga /\u0411\u0435\u043B\u0430\u044F/",
                                         L"Olga /\u0410\u043D\u043E\u0432\u0430/", L"Eleni /\u0392\u03AC\u03C1\u03B7/",
                                         L"Eleni /\u0391\u03BB\u03AD\u03BE\u03B7/", L"Ann"};
    std::vector<ListSortRecord> keys;
    for (size_t i = 0; i < names.size(); ++i)
        keys.push_back(KeyOf(names[i], (int32_t)i + 1));
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ListSortRecord& a, const ListSortRecord& b) { return CompareListSortKeys(a.bytes, b.bytes) < 0; });
    std::vector<int32_t> order;
    for (const auto& k : keys)
        order.push_back(ListSortRecordNumber(k.bytes));
    EXPECT_EQ(order, (std::vector<int32_t>{8, 3, 2, 1, 7, 6, 5, 4}));
}

TEST(ListCollect, RecordReadersStayInsideTheRecordsAndPagesOpenAtTheFirstRecord)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CCollection coll;
    BeginListCollection(coll, 3, 8, nullptr);
    ASSERT_TRUE(OpenCollectTempFile(coll, coll.tempFile, CollectStart{IDS_COLLECT_NO_ROOM, IDS_COLLECT_TEMP_FILE, IDS_COLLECT_TEMP_FILE},
                                    L"~JXDUPLS.TMP", 64, 0, 0));
    for (int32_t rin = 10; rin < 17; ++rin) {
        MakeListPageEntryIfDue(coll);
        uint8_t rec[8] = {(uint8_t)rin, 0, 0, 0, 1, 0, 0, 0};
        ASSERT_TRUE(AppendListRecord(coll, rec));
        ++coll.lineCounter;
    }
    EXPECT_EQ(ListCollection(coll).records, 7);
    EXPECT_EQ(ReadListRecord(coll, -1), nullptr);
    EXPECT_EQ(ReadListRecord(coll, 7), nullptr);
    EXPECT_EQ(ReadListRinRecord(coll, 7), 0);
    EXPECT_EQ(ReadListRinRecord(coll, 0), 10);
    EXPECT_EQ(ReadListRinRecord(coll, 6), 16);
    ASSERT_EQ(coll.pageIndex.size(), 3u);   // 3 + 3 + 1 records
    for (int32_t p = 1; p <= 3; ++p) {
        const ListPageEntry* e = FindListPageEntry(coll, p);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->first, (p - 1) * 3);
    }
    EXPECT_EQ(GetReportPageIndexEntry(coll, 3), nullptr);
    EXPECT_EQ(GetReportPageIndexEntry(coll, -1), nullptr);
    FreeListCollection(coll);
    EXPECT_TRUE(coll.pageIndex.empty());
    EXPECT_EQ(ReadListRecord(coll, 0), nullptr);
}

TEST(ListCollect, ParentsTest)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG father = f.Person(L"Paul /Roy/", 'M'), child = f.Person(L"Luc /Roy/", 'M'),
               orphan = f.Person(L"Zoe /Roy/", 'F');
    f.Couple(father, 0, {child});
    for (auto [rin, want] : {std::pair<LONG, int>{child, 0}, {orphan, 1}, {father, 1}}) {
        CIndividual person;
        ASSERT_TRUE(K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact));
        EXPECT_EQ(HasNoParents(person), want) << rin;
    }
}

} // namespace
