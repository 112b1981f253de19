// tests/views/DocumentTest.cpp
// The document of an MDI child: its navigation history, its title, the
// choice of a spouse family and the deletion of a marriage that became
// empty, on a small family file written by the test.
#include <gtest/gtest.h>

#include <vector>

#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "db/engine/K5FileHooks.h"
#include "views/JXDoc.h"
#include "views/SpouseFamilyChoice.h"

namespace {

// Checks CJXDoc on two levels: history, title and owned objects need no family file, while the
// marriage tests run on a file that DocumentFileTest builds afresh for each test. The fixture
// connects its own engine to the K5 functions, and the document then works on the file opened
// there. Message boxes and the spouse family dialog are replaced by a capture object and a stub,
// so their answers are fixed beforehand.
TEST(Document, HistoryFindAndPop)
{
    struct Case {
        std::vector<LONG> history;
        LONG rin;
        int found;                  // FindInHistory
        std::vector<LONG> popped;   // the history after PopHistory
        const char* why;
    };
    // PopHistory drops the entry found and everything before it, as the oldest entries stand at
    // the front: 13 is at index 2 of 11 to 15, so 11, 12 and 13 go while 14 and 15 stay.
    const Case cases[] = {
        {{}, 5, -1, {}, "an empty history finds nothing"},
        {{11, 12, 13, 14, 15}, 13, 2, {14, 15}, "index 2 of five leaves the two newest"},
        {{11, 12, 11, 14}, 11, 0, {12, 11, 14}, "the first occurrence counts"},
        {{11, 12}, 99, -1, {11, 12}, "an absent number changes nothing"},
        {{11, 12}, 12, 1, {}, "the newest entry empties the history"},
    };
    for (const Case& c : cases) {
        CJXDoc doc;
        doc.m_history = c.history;
        EXPECT_EQ(doc.FindInHistory(c.rin), c.found) << c.why;
        doc.PopHistory(c.rin);
        EXPECT_EQ(doc.m_history, c.popped) << c.why;
    }
}

TEST(Document, TitleIsTheDatabaseNameOrUntitled)
{
    // The word Untitled comes from the language library, so that is loaded before the titles are
    // asked for.
    uitest::UseEnglishLibrary();
    EXPECT_EQ(FamilyFileTitle(nullptr), L"Untitled");
    EXPECT_EQ(FamilyFileTitle(L""), L"Untitled");
    EXPECT_EQ(FamilyFileTitle(L"C:\\Genealogie\\Müller-Łukasiewicz.kyv"), L"Müller-Łukasiewicz.kyv");
}

TEST(Document, OwnedObjectsGoWithClearAndTheDocument)
{
    // Adds one to the caller's counter while it exists, so the counter shows how many objects the
    // document still holds.
    struct Counted : CObject {
        explicit Counted(int& n) : live(n) { ++live; }
        ~Counted() override { --live; }
        int& live;
    };
    int live = 0;
    {
        CJXDoc doc;
        doc.m_ownedObjects.emplace_back(new Counted(live));
        doc.m_ownedObjects.emplace_back(new Counted(live));
        doc.ClearOwnedObjects();
        EXPECT_EQ(live, 0);
        doc.m_ownedObjects.emplace_back(new Counted(live));
        // One owned object and the selection make 2; leaving the block destroys the document,
        // which must release both.
        doc.m_pSelection.reset(new Counted(live));
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
}

// A family file with individuals 1 to 5: 1 alone as husband of a marriage,
// 2 alone as wife of one, 3 alone as child of one, 4 and 5 a couple; and a
// marriage with nobody.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::UseEnglishLibrary();
        K5_SetEngine(&m_engine);
        K5_InstallFileHooks();
        const std::wstring path = m_dir.File(L"Ehen.kyv");
        ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
        ASSERT_EQ(K5_OpenFileDefault(path.c_str()), 1);
        // The relations below count on the new file numbering these records 1 to 5 in this order.
        for (int i = 0; i < 5; ++i)
            ASSERT_GT(K5_AddRecord(kKindIndividual, 1, (CDataBaseObject*)nullptr), 0);
        // With 0 as the last argument a new marriage is started and its number returned; passing
        // m_couple there puts person 5 into the marriage of person 4.
        m_husbandOnly = K5_SetRelation(1, 0, kRelHusband, 0);
        m_wifeOnly = K5_SetRelation(2, 0, kRelWife, 0);
        m_childOnly = K5_SetRelation(3, 0, kRelChildren, 0);
        m_couple = K5_SetRelation(4, 0, kRelHusband, 0);
        ASSERT_GT(K5_SetRelation(5, 0, kRelWife, m_couple), 0);
        m_empty = K5_AddRecord(kKindMarriage, 1, (CDataBaseObject*)nullptr);
        ASSERT_GT(m_empty, 0);
    }
    void TearDown() override
    {
        // The file is closed while the engine is still set; m_engine itself is destroyed only
        // after TearDown.
        K5_CloseFile(nullptr);
        K5_SetEngine(nullptr);
    }
    static bool Exists(LONG mrin) { return K5_GetRIN(mrin, kRinMarriage, kNavExact) == mrin; }

    testpaths::ScratchDir m_dir;
    CFamilyFile m_engine;
    LONG m_husbandOnly = 0, m_wifeOnly = 0, m_childOnly = 0, m_couple = 0, m_empty = 0;
};

TEST_F(DocumentFileTest, DeleteMarriageIfEmptyKeepsEveryMarriageWithSomebody)
{
    // With yes as the answer, a question asked by mistake would delete the marriage and show up in
    // the checks.
    uitest::MessageBoxCapture boxes(IDYES);
    CJXDoc doc;
    for (LONG mrin : {m_husbandOnly, m_wifeOnly, m_childOnly}) {
        EXPECT_EQ(doc.DeleteMarriageIfEmpty(mrin, 1), 0) << mrin;
        EXPECT_TRUE(Exists(mrin)) << mrin;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(doc.DeleteMarriageIfEmpty(m_empty, 0), 1);   // not asked
    EXPECT_FALSE(Exists(m_empty));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DocumentFileTest, DeleteMarriageIfEmptyAsksWithTheNumber)
{
    CJXDoc doc;
    {
        uitest::MessageBoxCapture no(IDNO);
        EXPECT_EQ(doc.DeleteMarriageIfEmpty(m_empty, 1), 0);
        ASSERT_EQ(no.Boxes().size(), 1u);
        const std::wstring expected = L"MRIN " + std::to_wstring(m_empty) + L":\n\nThis marriage has no husband";
        EXPECT_EQ(no.Boxes()[0].text.substr(0, expected.size()), expected);
        EXPECT_TRUE(Exists(m_empty));
    }
    uitest::MessageBoxCapture yes(IDYES);
    EXPECT_EQ(doc.DeleteMarriageIfEmpty(m_empty, 1), 1);
    EXPECT_FALSE(Exists(m_empty));
}

// Globals, since the stub is a plain function without an object to keep its answer and run count.
LONG g_chosen = 0;
int g_choiceRuns = 0;
LONG ChooseForTest(CIndividual*, int, CIndividual*)
{
    ++g_choiceRuns;
    return g_chosen;
}

TEST_F(DocumentFileTest, ChooseSpouseFamilyOnlyForPeopleWithSpouses)
{
    CJXDoc doc;
    CIndividual husband, child;
    ASSERT_EQ(K5_GetRecord(4, kKindIndividual, &husband, 0, kNavExact), 1);
    ASSERT_EQ(K5_GetRecord(3, kKindIndividual, &child, 0, kNavExact), 1);
    // Until the dialog is installed nothing is chosen.
    EXPECT_EQ(doc.ChooseSpouseFamily(&husband, 0, nullptr), 0);
    // The earlier choice is kept and put back at the end, so that later tests do not meet the
    // stub.
    SpouseFamilyChoiceFn previous = SetSpouseFamilyChoice(ChooseForTest);
    g_chosen = m_couple;
    g_choiceRuns = 0;
    EXPECT_EQ(doc.ChooseSpouseFamily(&husband, 1, nullptr), m_couple);
    EXPECT_EQ(doc.ChooseSpouseFamily(&child, 1, nullptr), 0);   // no spouses: the dialog is not run
    EXPECT_EQ(g_choiceRuns, 1);
    SetSpouseFamilyChoice(previous);
}

} // namespace
