// tests/ui/ColumnItemStoreTest.cpp
// Item store of the column list and combo boxes: case folding of A to Z
// only, sorted insertion before equal texts, prefix and exact finding with
// wrap-around, and typing to select.
#include "ui/ColumnItemStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small item stores in memory and checks the indexes, counts and texts they give back,
// without creating a window. StoreOf fills a store by appending in the given order, and Items
// reads it back so that a whole order can be compared in one expectation. Insert keeps no order of
// its own: a sorted list comes about when the caller asks FindInsertPosition for an index and
// hands it to Insert, with -1 standing for the end. The finding tests therefore work on unsorted
// stores as well.
CColumnItemStore StoreOf(const std::vector<std::wstring>& items)
{
    CColumnItemStore s;
    for (auto& t : items) s.Insert(-1, t.c_str());
    return s;
}

std::vector<std::wstring> Items(const CColumnItemStore& s)
{
    std::vector<std::wstring> v;
    // GetAt returns a pointer, dereferenced here on the ground that each index below GetCount has
    // a text; the index equal to the count gives null.
    for (int i = 0; i < s.GetCount(); ++i) v.push_back(*s.GetAt(i));
    return v;
}

// Reduces a comparison to -1, 0 or 1, so the tables fix only the order and not the size of the
// difference: for -32 it gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

TEST(ColumnItemStore, FoldsOnlyAToZ)
{
    struct Case { const wchar_t* a; const wchar_t* b; int sign; const char* why; };
    const Case cases[] = {
        {L"SMITH", L"smith", 0, "ASCII letters fold"},
        {L"Z", L"_", 1, "folded to lower case, so Z sorts after underscore"},
        {L"\u00C9mile", L"\u00E9mile", -1, "accented letters do not fold"},
        {L"\u0416", L"\u0436", -1, "Cyrillic does not fold"},
        {L"ab", L"abc", -1, "a prefix sorts first"},
        {L"", L"", 0, "empty texts"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareNoCaseAZ(c.a, c.b)), c.sign) << c.why;
        // Swapping the texts must flip the sign, or a sorted order would depend on which text is
        // passed first.
        EXPECT_EQ(Sign(CompareNoCaseAZ(c.b, c.a)), -c.sign) << c.why;
    }
    // The third argument limits the characters compared: with 2, "SM" equals "sm"; with 3, "I"
    // meets "y" and the texts differ.
    EXPECT_EQ(CompareNoCaseAZ(L"SMITH", L"smythe", 2), 0);
    EXPECT_NE(CompareNoCaseAZ(L"SMITH", L"smythe", 3), 0);
}

TEST(ColumnItemStore, SortedInsertionGoesBeforeEqualTexts)
{
    CColumnItemStore s;
    // "beta" meets an empty store and is appended through -1, "Alpha" goes to 0, and "alpha",
    // equal when folded, also gets 0 and pushes "Alpha" to 1.
    for (const wchar_t* t : {L"beta", L"Alpha", L"alpha"})
        s.Insert(s.FindInsertPosition(t), t);
    EXPECT_EQ(Items(s), (std::vector<std::wstring>{L"alpha", L"Alpha", L"beta"}));

    CColumnItemStore bdf = StoreOf({L"b", L"d", L"f"});
    struct Case { const wchar_t* text; int pos; };
    // "D" gets 1, the index of its equal "d". A text after all others gets -1 and not the count 3,
    // which Insert takes as appending.
    const Case cases[] = {{L"a", 0}, {L"c", 1}, {L"D", 1}, {L"e", 2}, {L"F", 2}, {L"g", -1}};
    for (const Case& c : cases) EXPECT_EQ(bdf.FindInsertPosition(c.text), c.pos) << c.text;
    EXPECT_EQ(CColumnItemStore().FindInsertPosition(L"x"), -1);
    EXPECT_EQ(bdf.FindInsertPosition(nullptr), -1);
}

TEST(ColumnItemStore, InsertAndDelete)
{
    CColumnItemStore s = StoreOf({L"a", L"b"});
    // Insert returns the index really used, so an index below 0 or past the end reports where the
    // text landed: 2, then 3.
    EXPECT_EQ(s.Insert(-5, L"end"), 2);
    EXPECT_EQ(s.Insert(9, L"end2"), 3);
    EXPECT_EQ(s.Insert(0, L"\u5C71\u7530"), 0);
    EXPECT_EQ(s.Insert(1, nullptr), -1);
    EXPECT_EQ(Items(s), (std::vector<std::wstring>{L"\u5C71\u7530", L"a", L"b", L"end", L"end2"}));
    EXPECT_FALSE(s.Delete(5));
    EXPECT_FALSE(s.Delete(-1));
    EXPECT_TRUE(s.Delete(1));
    EXPECT_EQ(s.GetCount(), 4);
    EXPECT_EQ(s.GetAt(4), nullptr);
    // Deleting index 1 moved the later items down by one, so "end" and "end2" are now at 2 and 3.
    EXPECT_EQ(s.Compare(2, 3), CompareNoCaseAZ(L"end", L"end2"));
    // An index outside the list makes Compare return 0, the same value as for equal texts.
    EXPECT_EQ(s.Compare(0, 7), 0);
}

TEST(ColumnItemStore, FindsByPrefixAndWholeText)
{
    CColumnItemStore s = StoreOf({L"Smith", L"smythe", L"Sm", L"Jones", L"\u00C9mile"});
    struct Case { bool exact; int start; const wchar_t* text; int found; const char* why; };
    // The start index is examined last: from 2 the order is 3, 4, 0, 1, 2. The value -1 means
    // before the first item, so it is a valid start, while -2 and the count 5 are refused.
    const Case cases[] = {
        {false, -1, L"sm", 0, "from -1 all items once, first match"},
        {false, 0, L"SM", 1, "starts after the start index"},
        {false, 2, L"sm", 0, "wraps to the first item"},
        {false, 4, L"sm", 0, "from the last index wraps"},
        {false, 0, L"smith", 0, "the start item itself comes last"},
        {false, -1, L"smithson", -1, "shorter items are skipped"},
        {false, -1, L"\u00E9", -1, "accents do not fold"},
        {false, -1, L"\u00C9m", 4, "accented prefix"},
        {false, 5, L"a", -1, "start past the end"},
        {false, -2, L"a", -1, "start below -1"},
        {false, -1, nullptr, -1, "no text"},
        {true, -1, L"SM", 2, "exact: same length only"},
        {true, -1, L"SMITH", 0, "exact ignoring case"},
        {true, 0, L"smith", 0, "exact wraps to the start item"},
        {true, -1, L"smyth", -1, "exact refuses prefixes"},
    };
    for (const Case& c : cases) {
        int found = c.exact ? s.FindStringExact(c.start, c.text) : s.FindString(c.start, c.text);
        EXPECT_EQ(found, c.found) << c.why;
    }
    EXPECT_EQ(CColumnItemStore().FindString(-1, L"a"), -1);
}

TEST(ColumnItemStore, TypingSelects)
{
    CColumnItemStore s = StoreOf({L"Adams", L"Smith", L"Smythe", L"Xavier"});
    // The typed text belongs to the caller and carries over from step to step, so the rows depend
    // on their order: "Y" reaches Smythe only because "sm" is still held. It keeps the case as
    // typed, while matching ignores it.
    std::wstring typed;
    struct Step { wchar_t ch; int found; const wchar_t* typed; };
    const Step steps[] = {
        {L's', 1, L"s"},
        {L'm', 1, L"sm"},
        {L'Y', 2, L"smY"},
        {L'x', 3, L"x"},      // nothing starts with "smYx": starts anew with x
        {L'q', -1, L"q"},     // neither "xq" nor "q"
        {L'a', 0, L"a"},      // nothing starts with "qa": "a" finds Adams
    };
    for (const Step& st : steps) {
        EXPECT_EQ(s.TypeAhead(typed, st.ch), st.found) << (char)st.ch;
        EXPECT_EQ(typed, st.typed) << (char)st.ch;
    }
}
