// tests/views/ListLogicTest.cpp
// The window-free rules of the list views: the row cache's hints and trims,
// the row height of a font, and the individual list's column rules (sort
// field, column menu, added fields).
#include <gtest/gtest.h>

#include "edit/Template.h"
#include "lang/ids/listview.h"
#include "views/KyvListView.h"
#include "views/ListColumns.h"
#include "views/RowCache.h"

namespace {

// A row object that counts the living ones.
struct CountedRow : CObject {
    static int alive;
    int row;
    explicit CountedRow(int r) : row(r) { ++alive; }
    ~CountedRow() override { --alive; }
};
int CountedRow::alive = 0;

struct RowCacheTest : ::testing::Test {
    int made = 0;
    CRowCache cache;
    CRowCache::Maker maker = [this](int row) -> CObject* {
        ++made;
        return row < 100000 ? new CountedRow(row) : nullptr;
    };
    void TearDown() override
    {
        cache.Reset();
        EXPECT_EQ(CountedRow::alive, 0) << "the cache frees what it made";
    }
};

TEST_F(RowCacheTest, RowsAreMadeOnceAndMissingOnesAreAskedAgain)
{
    EXPECT_EQ(cache.Get(-1, maker), nullptr);
    EXPECT_EQ(made, 0) << "a negative row makes nothing";
    CObject* first = cache.Get(7, maker);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Get(7, maker), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cache.Get(100000, maker), nullptr);
    EXPECT_EQ(cache.Get(100000, maker), nullptr);
    EXPECT_EQ(made, 3) << "a row without an object is not cached";
    EXPECT_EQ(cache.Count(), 1);
}

TEST_F(RowCacheTest, HintRepeatingAnEdgeOfThePreviousOneIsIgnored)
{
    cache.Hint(10, 40, maker);
    EXPECT_EQ(cache.Count(), 31);
    cache.Hint(10, 90, maker);   // same first row, other last row
    EXPECT_EQ(cache.Count(), 31);
    EXPECT_FALSE(cache.Has(60));
    cache.Hint(50, 40, maker);   // same last row
    EXPECT_FALSE(cache.Has(50));
}

TEST_F(RowCacheTest, ScrollingDownKeepsAboutFiveHundredRowsAndBackUpTrimsTheBottom)
{
    // Page by page down through 2,000 rows, 30 rows a page.
    for (int top = 1; top + 29 < 2000; top += 30)
        cache.Hint(top, top + 29, maker);
    EXPECT_LE(cache.Count(), CRowCache::kWindow + 30);
    EXPECT_GE(cache.Count(), CRowCache::kWindow - 30);
    EXPECT_FALSE(cache.Has(1)) << "the top went first";
    EXPECT_TRUE(cache.Has(1980));
    const int lowBefore = cache.Low();
    // Back up above the low mark: those rows come again, the bottom goes.
    for (int top = lowBefore - 31; top > lowBefore - 400; top -= 30)
        cache.Hint(top, top + 29, maker);
    EXPECT_TRUE(cache.Has(lowBefore - 31));
    EXPECT_FALSE(cache.Has(1980)) << "trimmed from the bottom";
    EXPECT_EQ(cache.High(), cache.Low() + CRowCache::kWindow - 1);
    EXPECT_EQ(CountedRow::alive, cache.Count());
    cache.Reset();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Low(), 0);
    EXPECT_EQ(cache.High(), 0);
}

TEST(ListRowHeight, FollowsTheFont)
{
    struct Case {
        int fontHeight, textHeight, expected;
        const char* why;
    } cases[] = {
        {-16, 19, 22, "character height 16 gives 22-pixel rows"},
        {-1, 2, 7, "the smallest character height"},
        {-40, 47, 47, "a face whose cell is taller than character height + 6 keeps its accents"},
        {16, 16, 22, "a cell height takes the text metrics, not 16 - 6"},
        {6, 6, 12, "a cell height of 6 is not a row of 0"},
        {0, -6, 12, "nothing measurable gives 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListRowHeight(c.fontHeight, c.textHeight), c.expected) << c.why;
}

TEST(ListColumns, SortFieldIsFoundWhereverItStands)
{
    CDefaultIndividualHeaderTemplate columns;   // identifier, full name, sex, birth date, birth place
    ASSERT_EQ(ColumnCount(columns), 5);
    CAttribute* name = ColumnField(columns, 1);
    ASSERT_TRUE(name && name->IsFullnameAttribute());
    const DWORD nameKey = name->GetKey();
    EXPECT_EQ(ResolveSortColumn(columns, nameKey), 1);
    EXPECT_EQ(ResolveSortColumn(columns, 0x12345678), 0) << "unknown key: the first sortable column";
    EXPECT_EQ(ResolveSortColumn(columns, ColumnField(columns, 2)->GetKey()), 0) << "the sex cannot sort";

    // The name moved behind the sex (as when the template is put in display
    // order): the key still finds it, an index would not.
    CTemplate moved;
    moved.AddChild(static_cast<CUIObject*>(ColumnField(columns, 0)->Clone()));
    moved.AddChild(static_cast<CUIObject*>(ColumnField(columns, 2)->Clone()));
    moved.AddChild(static_cast<CUIObject*>(name->Clone()));
    EXPECT_EQ(ResolveSortColumn(moved, nameKey), 2);
    CTemplate unsortable;
    unsortable.AddChild(static_cast<CUIObject*>(ColumnField(columns, 2)->Clone()));
    EXPECT_EQ(ResolveSortColumn(unsortable, nameKey), -1);
}

TEST(ListColumns, MenuOffersWhatIsMissingAndAddsIt)
{
    CDefaultIndividualHeaderTemplate columns;
    EXPECT_EQ(MissingColumnCommands(columns, false), (std::vector<UINT>{3711, 3712, 3713, 3740, 3738}));
    EXPECT_EQ(MissingColumnCommands(columns, true),
              (std::vector<UINT>{3711, 3712, 3713, 7101, 7207, 3715, 3740, 3738}))
        << "ordinances only with ShowORV";

    ASSERT_TRUE(AddColumnField(columns, 3712));   // death: date and place
    EXPECT_EQ(ColumnCount(columns), 7);
    EXPECT_TRUE(columns.FindDateAttribute(0, kKeyDeath));
    EXPECT_TRUE(columns.FindPlaceAttribute(0, kKeyDeath));
    ASSERT_TRUE(AddColumnField(columns, 3740));
    CAttribute* cvn = columns.FindNameAttribute(kKeyCvn);
    ASSERT_TRUE(cvn);
    EXPECT_EQ(cvn->m_nColumnWidth, 120);
    ASSERT_TRUE(AddColumnField(columns, 7101));   // baptism: date, temple, place
    EXPECT_EQ(ColumnCount(columns), 11);
    EXPECT_FALSE(AddColumnField(columns, IDS_LIST_CUSTOMIZE_COLUMNS));
    EXPECT_EQ(MissingColumnCommands(columns, true), (std::vector<UINT>{3711, 3713, 7207, 3715, 3738}));
}

} // namespace
