// tests/search/SearchFilterTest.cpp
// The selection object and the filter criteria: the combination of the
// marked and filter sets under each mode, independent copies, the record
// form of a criterion, its display line, and selection files read back in
// order, resized to the family file and cleared of deleted individuals;
// damaged files leave the object as it was.
#include "search/SearchFilter.h"

#include "base/SettingsFiles.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"

#include <gtest/gtest.h>

namespace {

// Collects the RINs from 1 to highest, both included, for which IsSelected answers exactly 1; the
// -1 of a set that does not exist is not taken for a member. Set 0 is the filter set, set 1 the
// marked set and set 2 their combination.
std::vector<int> Members(const CSearchFilter& f, int type, LONG highest)
{
    std::vector<int> out;
    for (LONG r = 1; r <= highest; ++r)
        if (f.IsSelected(type, r) == 1) out.push_back((int)r);
    return out;
}

// A text left null stays absent, which IsEqual tells apart from an empty one. The object comes
// from new: the tests pass it to AddCriterion, hold it in a unique_ptr or delete it.
FilterCriterion* Criterion(int16_t field, int16_t kind, int16_t sub, int16_t op, const wchar_t* t1 = nullptr,
                           const wchar_t* t2 = nullptr, int32_t v1 = 0, int32_t v2 = 0)
{
    FilterCriterion* c = new FilterCriterion(field, kind);
    c->m_nSubField = sub;
    c->m_nOperator = op;
    c->m_nValue1 = v1;
    c->m_nValue2 = v2;
    if (t1) c->SetText1(t1);
    if (t2) c->SetText2(t2);
    return c;
}

std::vector<uint8_t> Bytes(const FilterCriterion& c)
{
    CMemFile mem;
    EXPECT_EQ(c.Write(mem), 1);
    std::vector<uint8_t> out((size_t)mem.GetLength());
    mem.SeekToBegin();
    mem.Read(out.data(), (UINT)out.size());
    return out;
}

} // namespace

TEST(SearchFilter, CombinationOfModesAndUseFlags)
{
    CSearchFilter empty;
    for (int t : {0, 1, 2}) {
        EXPECT_EQ(empty.IsSelected(t, 1), -1);
        EXPECT_EQ(empty.GetCount(t), 0);
    }
    EXPECT_EQ(empty.GetCount(3), -1);
    EXPECT_EQ(empty.GetWord(5, 0), 255);

    // Filter set {1, 2}, marked set {1, 3}; 4 is in neither.
    struct Case { int mode, use0, use1; std::vector<int> result; };
    // Mode 0 keeps what is in both sets, mode 1 what is in either, mode 2 the marked set without
    // the filter set: {1, 3} less {1, 2} leaves {3}. With one set in use the mode makes no
    // difference, and with none in use the result is empty.
    const Case cases[] = {
        {0, 1, 1, {1}},       {1, 1, 1, {1, 2, 3}}, {2, 1, 1, {3}},
        {0, 1, 0, {1, 2}},    {1, 1, 0, {1, 2}},    {2, 1, 0, {1, 2}},
        {0, 0, 1, {1, 3}},    {1, 0, 1, {1, 3}},    {2, 0, 1, {1, 3}},
        {0, 0, 0, {}},        {1, 0, 0, {}},        {2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CSearchFilter f;
        f.CreateSet(0, 4);
        f.CreateSet(1, 4);
        f.CreateSet(2, 4);
        f.m_nMode = c.mode;
        f.m_nUseSet0 = c.use0;
        f.m_nUseSet1 = c.use1;
        for (LONG r : {1, 2}) f.Select(0, r, 1);
        for (LONG r : {1, 3}) f.Select(1, r, 1);
        f.CombineAll(1);
        EXPECT_EQ(Members(f, 2, 4), c.result) << "mode " << c.mode << " use " << c.use0 << c.use1;
        EXPECT_EQ(f.GetCount(0), 2);
        EXPECT_EQ(f.GetCount(1), 2);
    }

    CSearchFilter f;
    f.CreateSet(1, 8);
    f.m_nUseSet1 = 1;
    // The value is 7 to show that it need not be 1 to select; IsSelected still answers 1. No
    // CreateSet(2) comes before the next check, so that query has to build the result by itself.
    f.Select(1, 5, 7);
    EXPECT_EQ(f.IsSelected(2, 5), 1) << "the result set is made when first needed";
    f.Select(2, 6, 1);
    EXPECT_EQ(f.IsSelected(1, 6), 0) << "selecting in set 2 leaves set 1 alone";
    EXPECT_EQ(f.Select(1, 0, 1), -1);
    // Makes the result the new marked set: 5 came from set 1, 6 was selected in set 2 alone.
    f.KeepResult();
    EXPECT_EQ(Members(f, 1, 8), (std::vector<int>{5, 6}));
}

TEST(SearchFilter, CopyIsIndependent)
{
    auto source = std::make_unique<CSearchFilter>();
    source->CreateSet(1, 20);
    source->m_nUseSet1 = 1;
    source->Select(1, 7, 1);
    source->AddCriterion(Criterion(4800, kCritName, 1, 0, L"Smith"));
    source->m_name = L"Smiths";
    CSearchFilter copy(*source);
    copy.Select(1, 9, 1);
    EXPECT_EQ(source->IsSelected(1, 9), 0);
    EXPECT_EQ(copy.IsSelected(1, 7), 1);
    EXPECT_EQ(copy.GetCount(1), 2);
    // The source is destroyed first, so the checks after it would read freed memory if the copy
    // shared the criteria list or its texts.
    source.reset();
    ASSERT_NE(copy.GetCriteria(), nullptr);
    EXPECT_STREQ(copy.GetCriteria()->GetText1(), L"Smith");
    EXPECT_STREQ(copy.m_name, L"Smiths");
}

TEST(FilterCriterionRecord, BytesEqualityAndReadingOver)
{
    FilterCriterion bare(4801, kCritNumber);
    bare.m_nOperator = 2;
    bare.m_nValue1 = 10;
    bare.m_nValue2 = 0x01020304;
    const std::vector<uint8_t> b = Bytes(bare);
    // Little-endian: 4801 is 0x12C1, hence C1 12, then kind 4, sub-field 0 and operator 2 in two
    // bytes each, the flag byte, 10 in four bytes and 0x01020304 as 4 3 2 1. That is 8 + 1 + 8 =
    // 17.
    EXPECT_EQ(b, (std::vector<uint8_t>{0xC1, 0x12, 4, 0, 0, 0, 2, 0, 0, 10, 0, 0, 0, 4, 3, 2, 1}))
        << "four codes, flags 0 and two values: 17 bytes";
    std::unique_ptr<FilterCriterion> named(Criterion(4815, kCritText, 0, 0, L"Count"));
    const std::vector<uint8_t> n = Bytes(*named);
    // The 17 bytes of a bare record plus 2 for the character count and 10 for five UTF-16 units.
    // The text stands between the flag byte and the two values.
    ASSERT_EQ(n.size(), 29u);
    EXPECT_EQ(n[8], 4) << "flag of text 1";
    EXPECT_EQ(n[9], 5) << "its character count";
    EXPECT_EQ(n[10], 0);
    EXPECT_EQ(n[11], 'C') << "then the UTF-16 units";

    DateLibraryScope dates;
    using Pair = void (*)(FilterCriterion&, FilterCriterion&);
    struct Case { Pair set; bool equal; const char* why; };
    const Case cases[] = {
        {[](FilterCriterion&, FilterCriterion&) {}, true, "two fresh criteria"},
        {[](FilterCriterion& a, FilterCriterion& b) { a.SetText2(L"ab"); b.SetText2(L"ac"); }, false,
         "text 2 differs in its characters"},
        {[](FilterCriterion&, FilterCriterion& b) { b.SetText2(L""); }, false, "an empty text is not an absent one"},
        {[](FilterCriterion&, FilterCriterion& b) { b.m_nValue2 = 1; }, false, "value 2"},
        {[](FilterCriterion& a, FilterCriterion& b) { a.SetDate1(CDate(1900, 1, 2)); b.SetDate1(CDate(1900, 1, 2)); },
         true, "two dates of the same value"},
        {[](FilterCriterion& a, FilterCriterion& b) { a.SetDate1(CDate(1900, 1, 2)); b.SetDate1(CDate(1900, 1, 3)); },
         false, "dates of other values"},
    };
    for (const Case& c : cases) {
        FilterCriterion a(4805, kCritDate), b(4805, kCritDate);
        c.set(a, b);
        // Asked both ways, because a comparison that looks at just one side's texts would pass in
        // one direction, as when b has a text and a has none.
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.why;
        EXPECT_EQ(b.IsEqual(a), c.equal) << c.why;
    }

    // Reading a record without texts over one with texts frees them; a
    // record cut short leaves the criterion as it was.
    CMemFile mem;
    bare.Write(mem);
    mem.SeekToBegin();
    ASSERT_EQ(named->Read(mem), 1);
    EXPECT_EQ(named->GetText1(), nullptr);
    EXPECT_EQ(named->m_nValue2, 0x01020304);
    CMemFile cut;
    // Twelve bytes are the 8 of the codes, the flag, the 2 of the count and half of the first
    // character. Read must not store the codes it has already seen until the whole record is in,
    // or the field would be 4815 here.
    cut.Write(n.data(), 12);
    cut.SeekToBegin();
    EXPECT_EQ(named->Read(cut), 0);
    EXPECT_EQ(named->m_nField, 4801) << "unchanged";
}

TEST(FilterCriterionText, OneRowPerFieldKind)
{
    LanguageLibraryScope strings;
    DateLibraryScope dates;
    const CDate d1(1900, 1, 2), d2(1910, 5, 6);
    const CString t1 = CDate(d1).GetDisplayString(), t2 = CDate(d2).GetDisplayString();
    struct Case { FilterCriterion* c; CString expected; };
    FilterCriterion* birthBefore = Criterion(4805, kCritDate, 0, 6);
    birthBefore->SetDate1(d1);
    FilterCriterion* between = Criterion(4813, kCritDate, 4776, 8);
    between->SetDate1(d1);
    between->SetDate2(d2);
    // What an operator number means depends on the kind and field: 2 reads as between for the RIN,
    // contains for a place and > for the number of spouses. The sub-field varies too: for a place
    // it is the level, so the part of a custom event is given in value 1 (4777), while the date
    // row has it in the sub-field (4776).
    const Case cases[] = {
        {Criterion(0, 0, 0, 0), L"("},
        {Criterion(4799, 0, 0, 0), L"AND"},
        {Criterion(4800, kCritName, 1, 0, L"Sm?th"), L"Name surname is Sm?th"},
        {Criterion(4800, kCritName, 0, 10, L"A", L"K"), L"Name is between A and K"},
        {Criterion(4801, kCritNumber, 0, 2, nullptr, nullptr, 10, 20), L"RIN between 10 and 20"},
        {Criterion(4802, kCritCode, 0, 1, L"M"), L"Sex is not M"},
        {birthBefore, L"Birth date before " + t1},
        {Criterion(4806, kCritPlace, 2, 2, L"Boston"), L"Birth place (level 2) contains Boston"},
        {Criterion(4806, kCritPlace, 0, 0, L"Salem"), L"Birth place is Salem"},
        {Criterion(4815, kCritText, 0, 4), L"Title has a value"},
        {between, L"Custom events (Date) between " + t1 + L" and " + t2},
        {Criterion(4813, kCritPlace, 0, 0, L"Paris", nullptr, 4777), L"Custom events (Place) is Paris"},
        {Criterion(4813, kCritYesNo, 4779, 0), L"Custom events (Confidential) Yes "},
        {Criterion(4824, kCritNotes, 0, 4, L"!BIRTH:", L"storm"), L"Notes (!BIRTH:) section contains storm"},
        {Criterion(4825, kCritText, 4752, 2, L"Smith"), L"Sources (Source author) contains Smith"},
        {Criterion(4826, kCritYesNo, 0, 1), L"Multimedia has no value"},
        {Criterion(4844, kCritNumber, 0, 2, nullptr, nullptr, 2), L"Number of spouses > 2"},
        {Criterion(4874, kCritTemple, 0, 0, L"SLAKE"), L"Baptism temple is SLAKE"},
        {Criterion(4872, kCritYesNo, 0, 0), L"Is baptized in a temple"},
        {Criterion(4814, kCritYesNo, 0, 1), L"No Deceased"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.c->FormatText(), c.expected) << c.c->m_nField;
        delete c.c;
    }
}

TEST(SearchFilterFiles, SelectionFileLoadsBackResizedAndCleared)
{
    SearchTestFamily family;
    for (int i = 0; i < 12; ++i) family.Person(L"Ann /Berg/", 'F');
    ASSERT_EQ(K5_DeleteRecord(4, kKindIndividual), 1);
    const std::wstring path = family.dir.File(L"marked.kys");

    CSearchFilter saved;
    saved.CreateSet(1, 5);
    saved.CreateSet(0, 5);
    saved.m_nUseSet1 = saved.m_nUseSet0 = 1;
    for (LONG r : {2, 4, 5}) saved.Select(1, r, 1);
    for (LONG r : {3, 4}) saved.Select(0, r, 1);
    FilterCriterion* dated = Criterion(4805, kCritDate, 0, 7);
    dated->SetDate1(CDate(1850, 1, 1));
    saved.AddCriterion(Criterion(4800, kCritName, 1, 0, L"Berg"));
    saved.AddCriterion(Criterion(4799, 0, 0, 0));
    saved.AddCriterion(dated);
    // The header goes first and carries the name; SaveWithSets adds the sets and criteria to that
    // file. saved.m_name is not set, so the name checked after loading comes from the header.
    ASSERT_EQ(WriteSettingsFileHeader(path.c_str(), L"Bergs", FALSE), 0);
    ASSERT_EQ(saved.SaveWithSets(path.c_str()), 0);

    CSearchFilter loaded;
    ASSERT_EQ(loaded.LoadWithSets(path.c_str()), 0);
    EXPECT_STREQ(loaded.m_name, L"Bergs");
    EXPECT_GE(loaded.GetMaxRin(1), 12) << "resized to the highest RIN + 1";
    EXPECT_EQ(loaded.GetByteCount(1), 2);
    EXPECT_EQ(Members(loaded, 1, 12), (std::vector<int>{2, 5})) << "the deleted individual is cleared";
    EXPECT_EQ(Members(loaded, 0, 12), (std::vector<int>{3}));
    EXPECT_EQ(loaded.m_nUseSet1, 1);
    EXPECT_EQ(loaded.m_nUseSet0, 1);
    EXPECT_EQ(Members(loaded, 2, 12), std::vector<int>{}) << "AND of {2, 5} and {3}";
    ASSERT_EQ(loaded.GetCriteriaCount(), 3);
    const FilterCriterion* a = saved.GetCriteria();
    for (const FilterCriterion* b = loaded.GetCriteria(); b; b = b->m_pNext, a = a->m_pNext)
        EXPECT_TRUE(a->IsEqual(*b)) << b->m_nField;

    // Without criteria in the file the object keeps its own and set 0 stays out of use.
    CSearchFilter plain;
    plain.CreateSet(1, 3);
    plain.Select(1, 1, 1);
    const std::wstring plainPath = family.dir.File(L"plain.kys");
    WriteSettingsFileHeader(plainPath.c_str(), L"Plain", FALSE);
    ASSERT_EQ(plain.SaveWithSets(plainPath.c_str()), 0);
    CSearchFilter keeps;
    keeps.AddCriterion(Criterion(4801, kCritNumber, 0, 0));
    ASSERT_EQ(keeps.LoadWithSets(plainPath.c_str()), 0);
    EXPECT_EQ(keeps.GetCriteriaCount(), 1);
    EXPECT_EQ(keeps.m_nUseSet0, 0);
}

TEST(SearchFilterFiles, DamagedFilesLeaveTheObjectAsItWas)
{
    SearchTestFamily family;
    for (int i = 0; i < 3; ++i) family.Person(L"Ann /Berg/", 'F');
    auto write = [&](const wchar_t* name, const std::vector<uint8_t>& body) {
        const std::wstring p = family.dir.File(name);
        WriteSettingsFileHeader(p.c_str(), L"x", FALSE);
        // Opened without modeCreate, so the header just written is kept and the body goes behind
        // it. The CFile closes when the lambda returns, before the file is loaded.
        CFile f(p.c_str(), CFile::modeReadWrite);
        f.SeekToEnd();
        if (!body.empty()) f.Write(body.data(), (UINT)body.size());
        return p;
    };
    // A set of more bits than a load accepts, and a file that ends inside set 0.
    const std::wstring huge = write(L"huge.kys", {0x08, 0x00, 0x00, 0x02, 0, 0, 0, 0});
    // A whole set of 16 bits with its use flag and 2 data bytes, then a second one that stops
    // after its size and half of its flag. Reading straight into the object would already have
    // replaced set 1 by then, which the checks in the loop would show.
    const std::wstring shortFile = write(L"short.kys", {16, 0, 0, 0, 1, 0, 0, 0, 2, 0, 16, 0, 0, 0, 1, 0});
    for (const std::wstring& p : {huge, shortFile}) {
        CSearchFilter f;
        f.CreateSet(1, 3);
        f.m_nUseSet1 = 1;
        f.Select(1, 2, 1);
        f.AddCriterion(Criterion(4801, kCritNumber, 0, 0));
        f.m_name = L"kept";
        EXPECT_NE(f.LoadWithSets(p.c_str()), 0);
        EXPECT_EQ(Members(f, 1, 3), std::vector<int>{2});
        EXPECT_EQ(f.GetCriteriaCount(), 1);
        EXPECT_STREQ(f.m_name, L"kept");
        EXPECT_EQ(f.m_nUseSet1, 1);
    }

    // A date text of more than 99 characters reads as an empty date, and the
    // criterion after it is read where it is.
    std::vector<uint8_t> body = {0, 0, 0, 0, 0, 0, 0, 0, 1};   // no sets, criteria follow
    // Field 4805, kind 1, sub-field 0, operator 6, flag 1 for the first date and its length, 120,
    // in four bytes.
    const uint8_t head[] = {0xC5, 0x12, 1, 0, 0, 0, 6, 0, 1, 120, 0, 0, 0};
    body.insert(body.end(), head, head + sizeof head);
    // These are 240 bytes. The reader has to pass over all of them, although the text is too long
    // to use, or the next criterion would be read from the middle of the nines.
    for (int i = 0; i < 120; ++i) body.insert(body.end(), {'9', 0});
    // Values 1 and 2, both 0, then the 1 that says another criterion follows; the 0 closing the
    // next array ends the list.
    body.insert(body.end(), {0, 0, 0, 0, 0, 0, 0, 0, 1});
    const uint8_t next[] = {0xC1, 0x12, 4, 0, 0, 0, 1, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0, 0};
    body.insert(body.end(), next, next + sizeof next);
    const std::wstring longDate = write(L"longdate.kys", body);
    CSearchFilter f;
    ASSERT_EQ(f.LoadWithSets(longDate.c_str()), 0);
    ASSERT_EQ(f.GetCriteriaCount(), 2);
    EXPECT_FALSE(f.GetCriteria()->GetDate1()->HasValue());
    EXPECT_EQ(f.GetCriteria()->m_pNext->m_nField, 4801);
    EXPECT_EQ(f.GetCriteria()->m_pNext->m_nValue1, 42);
}
