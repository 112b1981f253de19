// tests/ui/SelectionDialogsTest.cpp
// The pickers and the find dialog before the search layer installs its
// screens (no choice, nothing changed), the runner hand-over, and placing a
// window at its parent's bottom.
#include <gtest/gtest.h>

#include "ui/SelectionDialogs.h"

// Runs the pickers first with no runner installed, where DoModal cancels at once and the fields
// keep their values, then with a runner that reads the caller's settings and writes its choice
// into the same object. The runner belongs to the class, so it is removed again before the test
// ends. The second test feeds PlaceRectAtParentBottom plain rectangles and needs no window.
TEST(SelectionDialogs, WithoutTheSearchScreensNothingIsChosen)
{
    CIndividualListDlg people;
    people.m_nStartRIN = 42;
    EXPECT_EQ(people.DoModal(), IDCANCEL);
    EXPECT_EQ(people.m_nChosenRIN, 0);
    CMarriageListDlg marriages;
    EXPECT_EQ(marriages.DoModal(), IDCANCEL);
    EXPECT_EQ(marriages.m_nTitleId, 7159u);
    CFindTextDlg find(nullptr, nullptr);
    EXPECT_EQ(find.DoModal(), IDCANCEL);
    EXPECT_TRUE(find.m_strFind.IsEmpty());

    // An installed screen gets the caller's settings and answers for the dialog.
    auto runner = [](CIndividualListDlg& d) -> INT_PTR {
        EXPECT_EQ(d.m_nFirstRIN, 1);
        EXPECT_EQ(d.m_nLastRIN, 90);
        EXPECT_EQ(std::wstring(d.m_strTitle), L"Père");
        // The start value 42 was set before the first, cancelled DoModal, so a result of 43 also
        // shows that the cancelled call left it alone.
        d.m_nChosenRIN = d.m_nStartRIN + 1;
        d.m_nOptions[1] = 7;
        return IDOK;
    };
    CIndividualListDlg::SetRunner(runner);
    people.m_nFirstRIN = 1;
    people.m_nLastRIN = 90;
    people.m_strTitle = L"Père";
    EXPECT_EQ(people.DoModal(), IDOK);
    EXPECT_EQ(people.m_nChosenRIN, 43);
    EXPECT_EQ(people.m_nOptions[1], 7);
    // SetRunner returns the runner it replaces. Passing null uninstalls it, and the next DoModal
    // cancels as it did at the start.
    EXPECT_EQ(CIndividualListDlg::SetRunner(nullptr), runner);
    EXPECT_EQ(people.DoModal(), IDCANCEL);
}

TEST(SelectionDialogs, PlaceAtParentBottom)
{
    struct Case { RECT window, parent, work; RECT expected; const char* why; };
    const RECT screen = {0, 0, 1024, 768};
    // First row: the slack is 600 - 200 = 400, half of it puts left at 100 + 200 = 300, and top is
    // 500 - 100 = 400. With the odd width, (400 - 201) / 2 drops the half and gives 99. The 900
    // high window cannot fit into 768, so the top limit wins and the bottom hangs over.
    const Case cases[] = {
        {{0, 0, 200, 100}, {100, 100, 700, 500}, screen, {300, 400, 500, 500}, "centred, bottom edges meet"},
        {{0, 0, 200, 300}, {100, 100, 700, 250}, screen, {300, 0, 500, 300}, "never above the work area's top"},
        {{0, 0, 201, 100}, {0, 0, 400, 400}, {-50, -50, 1024, 768}, {99, 300, 300, 400},
         "odd width rounds as the centring does"},
        {{0, 0, 200, 100}, {500, 600, 1100, 900}, screen, {700, 668, 900, 768}, "never below the work area"},
        {{0, 0, 200, 100}, {-300, 100, 0, 400}, screen, {0, 300, 200, 400}, "never left of the work area"},
        {{0, 0, 200, 900}, {100, 100, 700, 500}, screen, {300, 0, 500, 900}, "taller than the area: the top shows"},
    };
    for (const Case& c : cases) {
        RECT r = PlaceRectAtParentBottom(c.window, c.parent, c.work);
        EXPECT_EQ(r.left, c.expected.left) << c.why;
        EXPECT_EQ(r.top, c.expected.top) << c.why;
        EXPECT_EQ(r.right, c.expected.right) << c.why;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.why;
    }
}
