// tests/db_engine/OrdinanceCompletionTest.cpp
// How far the temple ordinances of a family's children are complete, and
// the sealing state of a marriage, read from the stored ordinance areas.
#include "tests/db_engine/RecordLayerKit.h"

#include "db/engine/FamilyFileStoreWords.h"

namespace {

// Status words of stored dates (status form: byte 0 = 1, byte 1 = status).
enum : uint8_t { kNone = 0, kChild = 3, kCompleted = 5, kDns = 9, kSubmitted = 15, kUncleared = 16 };
// Never stored as a status: SetOrdinance recognises it and writes a full date instead.
constexpr uint8_t kYear = 0xFF;  // an ordinary date with a year instead of a status

// Byte offsets into three different record types: baptism and endowment lie in the person's
// record, the sealing to parents in the child's family link, and the sealing to spouse in the
// marriage.
constexpr int kBaptism = 160, kEndowment = 181, kSealingToParents = 16, kSealingToSpouse = 76;

// A family file with one couple, to which tests add children and ordinance states. Members are
// initialised in the order declared, so m must stay after father and mother, whose numbers it
// uses.
struct Temple : rlkit::K5FamilyFile {
    int32_t father = Person('M'), mother = Person('F');
    int32_t m = K5_SetRelation(father, mother, kRelHusband, 0);

    // Reads the record first so that only the twelve bytes at the offset change. It returns void
    // because the ASSERT macros require that.
    void SetOrdinance(int type, int32_t n, int at, uint8_t status)
    {
        uint8_t rec[kMaxRecordSize] = {};
        ASSERT_TRUE(file.ReadRecord(type, n, rec));
        // Clearing the whole area removes what an earlier date left behind, and is all that kNone
        // needs.
        std::fill(rec + at, rec + at + 12, 0);
        if (status == kYear) {
            // 1 January 1900, Gregorian (calendar code 257), day number 2415021.
            const uint8_t date[12] = {0x12, 0, 0x01, 0x01, 0x6D, 0xD9, 0x24};
            std::copy(date, date + 12, rec + at);
        } else if (status) {
            rec[at] = 0x01;
            rec[at + 1] = status;
        }
        ASSERT_EQ(file.WriteRecord(type, n, rec), 1);
    }
    // A child of m with the given states; its link's sealing to parents.
    int32_t Child(uint8_t baptism, uint8_t endowment, uint8_t sealing)
    {
        const int32_t c = Person();
        // The relation call returns the link's record number, which is where the sealing to
        // parents is written.
        const int32_t link = K5_SetRelation(c, 0, kRelParents, m);
        SetOrdinance(kTypeIndividual, c, kBaptism, baptism);
        SetOrdinance(kTypeIndividual, c, kEndowment, endowment);
        SetOrdinance(kTypeFamilyLink, link, kSealingToParents, sealing);
        return c;
    }
};

TEST(OrdinanceCompletion, OneChild)
{
    struct Case {
        uint8_t baptism, endowment, sealing;
        int expected;
        const char* why;
    } cases[] = {
        {kCompleted, kCompleted, kCompleted, 2, "all done"},
        {kYear, kYear, kYear, 2, "dated ordinances"},
        {kChild, kCompleted, kCompleted, 1, "the baptism's state stands"},
        {kCompleted, kSubmitted, kCompleted, 3, "a submitted endowment"},
        {kCompleted, kCompleted, kSubmitted, 3, "a submitted sealing to parents"},
        {kDns, kCompleted, kCompleted, 1, "do not submit"},
        {kNone, kCompleted, kCompleted, 0, "no baptism"},
        {kCompleted, kUncleared, kCompleted, 0, "an uncleared endowment"},
        {kCompleted, kCompleted, kNone, 0, "no sealing to parents"},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, since another child on the same marriage would affect the
        // result.
        Temple f;
        f.Child(c.baptism, c.endowment, c.sealing);
        // Asking through the marriage and through the father must give the same answer.
        EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(f.m, kKindMarriage), c.expected) << c.why;
        EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(f.father, kKindIndividual), c.expected) << c.why;
    }
}

TEST(OrdinanceCompletion, SealingsToSpouseAndSeveralChildren)
{
    Temple f;
    const int32_t a = f.Child(kCompleted, kCompleted, kCompleted);
    const int32_t b = f.Child(kChild, kCompleted, kCompleted);
    // Alone, a would give 2 and b would give 1; with neither 0 nor 3 present, the first child
    // decides.
    EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(f.m, kKindMarriage), 2) << "the first child's value";

    // A child's own marriage must be sealed too.
    const int32_t spouse = f.Person('F');
    const int32_t am = K5_SetRelation(a, spouse, kRelHusband, 0);
    // The ordinances of a are still complete, but its new marriage has no sealing, which pulls the
    // result from 2 down to 0.
    EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(f.m, kKindMarriage), 0) << "a marriage not sealed";
    f.SetOrdinance(kTypeMarriage, am, kSealingToSpouse, kSubmitted);
    EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(f.m, kKindMarriage), 3) << "3 from any child";
    EXPECT_EQ(K5_GetSealingState(am, kKindMarriage), 3);
    EXPECT_EQ(K5_GetSealingState(a, kKindIndividual), 3) << "of the first marriage";

    // Child a still gives 3 through its submitted sealing, so this shows that 0 outranks 3.
    f.SetOrdinance(kTypeIndividual, b, kBaptism, kNone);
    EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(f.m, kKindMarriage), 0) << "0 from any child";

    // The parents' own marriage was never sealed, yet the children's result was 2 earlier, so that
    // result does not depend on it.
    EXPECT_EQ(K5_GetSealingState(f.m, kKindMarriage), 0) << "not sealed";
    EXPECT_EQ(K5_GetSealingState(999, kKindMarriage), -1);
    // Must run before b is married below; -1 means there is no marriage to judge, while 0 means
    // one that is not sealed.
    EXPECT_EQ(K5_GetSealingState(b, kKindIndividual), -1) << "no marriage";
    const int32_t empty = K5_SetRelation(b, f.Person('F'), kRelHusband, 0);
    EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(empty, kKindMarriage), 0) << "no children";
    EXPECT_EQ(K5_GetChildrenOrdinanceCompletion(999, kKindMarriage), 0);
    EXPECT_TRUE(f.messages.Take().empty());
}

} // namespace
