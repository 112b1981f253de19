// tests/db_engine/IndexEntriesTest.cpp
// Rows of the alphabetical order loaded into a person object (record kinds
// 118 to 121 by name text, individual number and position) and the search
// of a typed text among the rows, with and without the prefix flag.
#include "db/model/Individual.h"
#include "tests/db_engine/RecordLayerKit.h"

namespace {

// Six named people; their sort names in order:
//   0 Berg, Anna   1 Lund, Eva   2 Lund, Karl   3 Lund, Per
//   4 Nilsson, Nils   5 Nilsson, Olof
struct Names : rlkit::K5FamilyFile {
    int32_t per = Named("Per /Lund/"), anna = Named("Anna /Berg/"), olof = Named("Olof /Nilsson/");
    int32_t karl = Named("Karl /Lund/"), eva = Named("Eva /Lund/"), nils = Named("Nils /Nilsson/");
    int32_t nameless = Person();
};

std::wstring Primary(const CIndividual& person) { return (const wchar_t*)person.GetNameText(kNamePrimary); }

TEST(IndexEntries, LoadByPositionNumberAndName)
{
    Names f;
    ASSERT_EQ(K5_GetAlphaOrder(), (std::vector<int32_t>{f.anna, f.eva, f.karl, f.per, f.nils, f.olof}));

    struct Case {
        RecordKind kind;
        LONG number;          // position or individual number
        const wchar_t* text;  // kRinByName: the name text
        Navigation nav;
        int32_t individual;   // expected row, 0 none
        int32_t position;     // expected position field (kRinAlphaName: left at 77)
        const char* why;
    } cases[] = {
        {kRinAlphaPosition, 2, nullptr, kNavExact, f.eva, 2, "a position"},
        {kRinAlphaPosition, 0, nullptr, kNavThisOrNext, f.anna, 1, "this-or-next from 0 is the first row"},
        {kRinAlphaPosition, 2, nullptr, kNavNext, f.karl, 3, "the next row"},
        {kRinAlphaPosition, 99, nullptr, kNavThisOrPrevious, f.olof, 6, "this-or-previous clamps to the last row"},
        {kRinAlphaPosition, 9, nullptr, kNavExact, 0, 0, "an exact position beyond the rows"},
        {kRinAlphaName, 3, nullptr, kNavExact, f.karl, 77, "the name only: the position field stays"},
        {kRinIndexOfIndividual, f.karl, nullptr, kNavExact, f.karl, 3, "an individual's own row"},
        {kRinIndexOfIndividual, f.nameless, nullptr, kNavExact, f.anna, 1, "an individual without a row shows the first row"},
        {kRinByName, 0, L"Lund", kNavThisOrNext, f.eva, 2, "the first row at or after a surname"},
        {kRinByName, 0, L"Lund, F", kNavThisOrNext, f.karl, 3, "at or after"},
        {kRinByName, 0, L"Lund, F", kNavThisOrPrevious, f.eva, 2, "at or before"},
        {kRinByName, 0, L"Lund, Karl", kNavExact, f.karl, 3, "an exact name"},
        {kRinByName, 0, L"Lund, K", kNavExact, 0, 0, "no exact name"},
    };
    for (const Case& c : cases) {
        CIndividual person;
        person.SetAlphaPosition(77);
        const int loaded = c.text ? K5_GetRecordByName(c.text, c.kind, &person, 0, c.nav)
                                  : K5_GetRecord(c.number, c.kind, &person, 0, c.nav);
        EXPECT_EQ(loaded, c.individual ? 1 : 0) << c.why;
        if (!c.individual) continue;
        EXPECT_EQ(person.GetRecordNumber(), c.individual) << c.why;
        EXPECT_EQ(person.GetAlphaPosition(), c.position) << c.why;
        EXPECT_EQ(person.GetNameCount(), 1) << c.why;
    }
    CIndividual person;
    ASSERT_EQ(K5_GetRecord(4, kRinAlphaPosition, &person, 0, kNavExact), 1);
    EXPECT_EQ(Primary(person), L"Per /Lund/");
    EXPECT_TRUE(f.messages.Take().empty());
}

TEST(IndexEntries, RowOutsideTheOrderLeavesTheNames)
{
    rlkit::K5FamilyFile f;
    const int32_t nameless = f.Person();
    CIndividual person;
    person.SetRecordNumber(5);
    person.SetFullNameText(L"Kept /Name/");
    EXPECT_EQ(K5_GetRecord(nameless, kRinIndexOfIndividual, &person, 0, kNavExact), 1);
    EXPECT_EQ(f.messages.Take(), std::vector<std::wstring>{L"Error|Indiv Alpha Error"});
    EXPECT_EQ(person.GetRecordNumber(), 0);
    EXPECT_EQ(Primary(person), L"Kept /Name/");
    EXPECT_EQ(K5_GetRecord(0, kRinAlphaPosition, &person, 0, kNavExact), 0) << "no position 0";
}

TEST(IndexEntries, FindInAlphaOrder)
{
    Names f;
    struct Case {
        const wchar_t* text;
        int prefix;
        int32_t individual;
        int index;
    } cases[] = {
        {L"Berg, Anna", 0, f.anna, 0},
        {L"Lund, Per", 0, f.per, 3},
        {L"Lund", 1, f.eva, 1},          // the first of three rows that begin so
        {L"Lund", 0, 0, -1},             // without the flag only an equal name
        {L"Lund, K", 1, f.karl, 2},
        {L"Nilsson", 1, f.nils, 4},      // equal rows at the end
        {L"Nilsson, Olof", 0, f.olof, 5},
        {L"Aaron", 1, 0, -1},            // before every row
        {L"Zander", 1, 0, -1},           // after every row
        {L"Lund, Ove", 0, 0, -1},        // between rows
    };
    for (const Case& c : cases) {
        int index = 99;
        EXPECT_EQ(K5_FindInAlphaOrder(c.text, c.prefix, &index), c.individual) << c.text << " " << c.prefix;
        EXPECT_EQ(index, c.index) << c.text << " " << c.prefix;
    }
    EXPECT_EQ(K5_FindInAlphaOrder(L"Lund", 1, nullptr), f.eva);

    rlkit::K5FamilyFile empty;
    int index = 99;
    EXPECT_EQ(K5_FindInAlphaOrder(L"Lund", 1, &index), 0);
    EXPECT_EQ(index, -1);
}

} // namespace
