// tests/maint/CheckRepairDamageTest.cpp
// The damage table: a small family built through K5_, damaged at byte
// level one way per row. For each row a check reports the expected
// message and writes nothing; a repair reports it too, changes the file as
// the row says, and a second check afterwards finds nothing.
#include "base/MessageCapture.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/maint/CheckTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using crkit::Family;
using crkit::SetWord;
using crkit::Word;

namespace {

// A table of damage functions and a parameterized fixture share one sound family, built once for
// the suite. Each case copies its bytes, applies one row's damage, writes the result to a scratch
// path and runs a check and then a repair over it; unless the row must stop, the row's own test of
// the repaired file, a second check and an ordinary open follow. The helpers that read the
// repaired family open it with an engine of their own and put the previous one back. As each case
// starts from the undamaged bytes, rows do not depend on one another. A separate test stops a
// repair midway.
struct Row {
    const char* name;
    std::function<void(std::string&, const Family&)> damage;
    // The repair must report this, on a line marked as repaired unless stops is set. A check must
    // report it too while checkExpected is 0.
    unsigned expected;
    // Checks the repaired file (bytes, and the family through K5_); may be empty.
    std::function<void(const std::string&, const Family&)> after;
    bool stops = false;  // phase 1 or 2 must stop: nothing may change, not even in a repair
    unsigned checkExpected = 0;  // what a check reports when it differs from the repair's message
};

// Byte position of the person's record in the file. Rows add the place of a field within the
// record, such as 202 for the sex byte.
int64_t Ind(const Family& f, const char* who) { return f.Offset(kTypeIndividual, f.n.at(who)); }
int64_t Rec(const Family& f, int type, const char* key) { return f.Offset(type, f.n.at(key)); }

// Reads a relation through the K5_ layer, so a row can test what the program sees and not just
// single bytes. The key may also name a marriage, as when its children are asked for. A file that
// does not open gives an empty list, which fails the comparisons in the table.
std::vector<int32_t> RelationOf(const Family& f, const char* who, Relation code)
{
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    std::vector<int32_t> out(8, 0);
    if (K5_OpenFile(f.path.c_str(), kFileCurrent) == 1) {
        K5_GetRelation(f.n.at(who), code, 8, out.data());
        K5_CloseFile(nullptr);
    }
    K5_SetEngine(previous);
    // Slots that were not filled still hold 0, and dropping them lets the rest be compared with an
    // exact list. The eight slots are also the limit: a longer relation would not be seen whole.
    out.erase(std::remove(out.begin(), out.end(), 0), out.end());
    return out;
}

// Number of people in the alphabetical index, 0 if the file does not open. The rows expect 6:
// father, mother, kid1, kid2, uncle and aunt, without the deleted one.
size_t AlphaCount(const Family& f)
{
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    size_t n = 0;
    if (K5_OpenFile(f.path.c_str(), kFileCurrent) == 1) {
        n = K5_GetAlphaOrder().size();
        K5_CloseFile(nullptr);
    }
    K5_SetEngine(previous);
    return n;
}

// Adds an individual to the file (a free number reused); its number, 0 when
// the file did not open writable and sound.
LONG AddedIndividual(const Family& f)
{
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    LONG n = 0;
    if (K5_OpenFile(f.path.c_str(), kFileCurrent) == 1) {
        CIndividual ind;
        ind.AddName(new CName(L"Nya /Person/", kNamePrimary));
        // This changes the file on disk, so whatever the test does afterwards, such as its second
        // check, sees the file with this person in it.
        n = K5_AddRecord(kKindIndividual, 1, &ind);
        K5_CloseFile(nullptr);
    }
    K5_SetEngine(previous);
    return n;
}

// Numbers are byte positions in the file, so the rows are tied to its layout. The damage works on
// a copy and f.bytes stays sound, which lets a row compare a repaired word with the original: the
// word at 134, raised by 3, must come back to its old value. A row without a function of its own
// relies on the second check and the open to show that the damage is gone.
const Row kRows[] = {
    {"format word other than 4", [](std::string& b, const Family&) { b[12] = 5; }, IDS_UNKNOWN_FORMAT_WORD, nullptr, true},
    {"file shorter than one block", [](std::string& b, const Family&) { b.resize(16384); }, IDS_CR_FILE_SHORT, nullptr,
     true},
    {"segment map without its mark", [](std::string& b, const Family&) { b[0x3000] = 0; }, IDS_CR_MAP_BAD, nullptr, true},
    {"segment count one too high", [](std::string& b, const Family&) { SetWord(b, 18, 2); }, IDS_CR_SEGMENTS,
     [](const std::string& b, const Family&) { EXPECT_EQ(Word(b, 18), 1); }},
    {"blocks in use one too many", [](std::string& b, const Family&) { SetWord(b, 14, Word(b, 14) + 1); },
     IDS_CR_SEGMENTS, [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, 14), Word(f.bytes, 14)); }},
    {"marriage block count", [](std::string& b, const Family&) { SetWord(b, 134, Word(b, 134) + 3); },
     IDS_CR_TYPE_BLOCKS, [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, 134), Word(f.bytes, 134)); }},
    {"highest individual far beyond its blocks", [](std::string& b, const Family&) { SetWord(b, 22, 0x7FFFFFF0); },
     IDS_CR_HIGHEST, [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, 22), Word(f.bytes, 22)); }},
    {"highest note far beyond its blocks", [](std::string& b, const Family&) { SetWord(b, 150, 0x7FFFFFF0); },
     IDS_CR_HIGHEST, [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, 150), Word(f.bytes, 150)); }},
    {"highest marriage one below its last record", [](std::string& b, const Family&) { SetWord(b, 130, Word(b, 130) - 1); },
     IDS_CR_HIGHEST, [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, 130), Word(f.bytes, 130)); }},
    {"map byte of a block not in use",
     [](std::string& b, const Family&) { b[(size_t)(0x3000 + Word(b, 14))] = kTypeMarriage; }, IDS_CR_MAP_BEYOND,
     [](const std::string& b, const Family&) { EXPECT_EQ(b[(size_t)(0x3000 + Word(b, 14))], 0); }},
    {"header wiped to the end of the block-count table",
     [](std::string& b, const Family&) { std::fill(b.begin() + 22, b.begin() + 4096 + 8192, '\0'); },
     IDS_CR_TABLE_COUNT, [](const std::string&, const Family& f) {
         // The wipe covers bytes 22 to 12287 and ends just short of the segment map at 0x3000
         // (12288). The map, the format word at 12 and the words at 14 and 18 survive, and the
         // rest of the header has to be worked out from them and the records.
         EXPECT_EQ(AlphaCount(f), 6u) << "opens sound, every name in the index";
         EXPECT_EQ(RelationOf(f, "father", kRelMarriages), (std::vector<int32_t>{f.n.at("m1"), f.n.at("m3")}));
         EXPECT_EQ(RelationOf(f, "m1", kRelChildren), (std::vector<int32_t>{f.n.at("kid1"), f.n.at("kid2")}));
         // Must stay the last step here: it adds a seventh person, so the count of 6 would fail
         // after it.
         EXPECT_EQ(AddedIndividual(f), f.n.at("gone")) << "the free list is rebuilt: an add reuses the deleted one";
     }},
    {"block-count table", [](std::string& b, const Family&) { b[4096 + 2 * (kTypeMarriage - 1)] += 1; },
     IDS_CR_TABLE_COUNT, [](const std::string& b, const Family& f) {
         // The marriage entry lies at 4096 plus twice the type number less one. The damage raises
         // just the first byte of the entry, so that byte is the one compared.
         EXPECT_EQ(b[4096 + 2 * (kTypeMarriage - 1)], f.bytes[4096 + 2 * (kTypeMarriage - 1)]);
     }},
    {"sex byte X of a husband", [](std::string& b, const Family& f) { b[(size_t)Ind(f, "father") + 202] = 'X'; },
     IDS_CR_SEX, [](const std::string& b, const Family& f) { EXPECT_EQ(b[(size_t)Ind(f, "father") + 202], 'M'); }},
    {"husband of a marriage is a woman", [](std::string& b, const Family& f) { b[(size_t)Ind(f, "father") + 202] = 'F'; },
     IDS_CR_SEX_SET, [](const std::string& b, const Family& f) { EXPECT_EQ(b[(size_t)Ind(f, "father") + 202], 'M'); }},
    {"husband's next marriage leads to another man's",
     [](std::string& b, const Family& f) { SetWord(b, Rec(f, kTypeMarriage, "m1") + 16, f.n.at("m2")); },
     IDS_CR_SPOUSE_CHAIN, [](const std::string&, const Family& f) {
         // The false link also hides m3, which used to follow m1. Cutting the link would end the
         // mix-up but lose that marriage, so both men's chains are read: the father must have m3
         // again and the uncle must keep m2 alone.
         EXPECT_EQ(RelationOf(f, "father", kRelMarriages), (std::vector<int32_t>{f.n.at("m1"), f.n.at("m3")}));
         EXPECT_EQ(RelationOf(f, "uncle", kRelMarriages), std::vector<int32_t>{f.n.at("m2")});
     }},
    {"marriage missing from its husband's chain",
     [](std::string& b, const Family& f) { SetWord(b, Rec(f, kTypeMarriage, "m1") + 16, 0); }, IDS_CR_SPOUSE_REBUILT,
     [](const std::string&, const Family& f) {
         EXPECT_EQ(RelationOf(f, "father", kRelMarriages), (std::vector<int32_t>{f.n.at("m1"), f.n.at("m3")}));
     }},
    {"link cut from its marriage's children",
     [](std::string& b, const Family& f) { SetWord(b, Rec(f, kTypeFamilyLink, "link1") + 4, f.n.at("link1")); },
     IDS_CR_RING_RELINKED, [](const std::string&, const Family& f) {
         // A link whose next link is itself forms a ring of one and no longer leads to the other
         // child. Both children must be back, in their old order.
         EXPECT_EQ(RelationOf(f, "m1", kRelChildren), (std::vector<int32_t>{f.n.at("kid1"), f.n.at("kid2")}));
     }},
    {"parents of a child not in a ring",
     [](std::string& b, const Family& f) { SetWord(b, Rec(f, kTypeFamilyLink, "link2") + 8, 0); }, IDS_CR_CHILD_RING,
     [](const std::string&, const Family& f) { EXPECT_EQ(RelationOf(f, "kid2", kRelParents).size(), 2u); }},
    {"note record naming another owner",
     [](std::string& b, const Family& f) {
         // The note is found through the father's own link at 12, which the damage leaves alone;
         // the owner inside the note record is at 8. Only the two together show the contradiction.
         SetWord(b, f.Offset(kTypeNote, Word(b, Ind(f, "father") + 12)) + 8, f.n.at("kid1"));
     },
     IDS_CR_OWNER_SET, [](const std::string& b, const Family& f) {
         // The link from the individual wins over the owner named in the note: the note is given
         // back to the father and not moved to kid1.
         EXPECT_EQ(Word(b, f.Offset(kTypeNote, Word(b, Ind(f, "father") + 12)) + 8), f.n.at("father"));
     }, false, IDS_CR_NOTE_WRONG_OWNER},
    {"relationship letter of a family link", [](std::string& b, const Family& f) { b[(size_t)Rec(f, kTypeFamilyLink, "link1") + 37] = 'Q'; },
     IDS_CR_RELATIONSHIP, [](const std::string& b, const Family& f) {
         EXPECT_EQ(b[(size_t)Rec(f, kTypeFamilyLink, "link1") + 37], 'b');
     }},
    {"event type without abbreviation", [](std::string& b, const Family& f) { b[(size_t)Rec(f, kTypeEventType, "etype") + 64] = 0; },
     IDS_CR_ET_ABBREVIATION, [](const std::string& b, const Family& f) {
         // The first byte of the abbreviation was overwritten and its old value is gone, so the
         // row asks for some text and not for the original.
         EXPECT_NE(b[(size_t)Rec(f, kTypeEventType, "etype") + 64], 0);
     }},
    {"address linked from a second individual",
     [](std::string& b, const Family& f) { SetWord(b, Ind(f, "kid1") + 36, Word(b, Ind(f, "kid2") + 36)); },
     IDS_CR_CONTACT_TAKEN, [](const std::string& b, const Family& f) {
         // Both children now hold the same address number, and clearing either link would end the
         // double use. The two lines together make sure that kid2, who had it before the damage,
         // is the one who keeps it.
         EXPECT_EQ(Word(b, Ind(f, "kid1") + 36), 0);
         EXPECT_EQ(Word(b, Ind(f, "kid2") + 36), Word(f.bytes, Ind(f, "kid2") + 36));
     }},
    {"temple mark 2", [](std::string& b, const Family& f) { b[(size_t)Ind(f, "father") + 201] = 2; }, IDS_CR_TEMPLE_MARK,
     [](const std::string& b, const Family& f) { EXPECT_EQ(b[(size_t)Ind(f, "father") + 201], 0); }},
    {"citations in a loop",
     [](std::string& b, const Family& f) { SetWord(b, Rec(f, kTypeCitation, "cit2") + 120, f.n.at("cit1")); },
     IDS_CR_CIT_LOOP, [](const std::string& b, const Family& f) {
         // The chain runs from cit1 to cit2 and the damage leads it back to cit1. The cut belongs
         // at that returning link, so that the chain ends after cit2 and still holds both.
         EXPECT_EQ(Word(b, Rec(f, kTypeCitation, "cit2") + 120), 0);
     }},
    {"citation chain leads to a deleted citation",
     [](std::string& b, const Family& f) { b[(size_t)Rec(f, kTypeCitation, "cit2") + 132] = 'Z'; }, IDS_CR_LINK_FIELD,
     [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, Rec(f, kTypeCitation, "cit1") + 120), 0); }},
    {"citation with a wrong previous link",
     [](std::string& b, const Family& f) { SetWord(b, Rec(f, kTypeCitation, "cit2") + 124, 0); }, IDS_CR_BACK_LINK_SET,
     [](const std::string& b, const Family& f) {
         // The link at 120 leads forward and the one at 124 back. As cit1 still leads forward to
         // cit2, the lost back link can be restored from it.
         EXPECT_EQ(Word(b, Rec(f, kTypeCitation, "cit2") + 124), f.n.at("cit1"));
     }, false, IDS_CR_BACK_LINK},
    {"free list of individuals starts at a live one", [](std::string& b, const Family& f) { SetWord(b, 34, f.n.at("father")); },
     IDS_CR_IND_FREE_LIST, [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, 34), f.n.at("gone")); }},
    {"pool count one too high", [](std::string& b, const Family&) { SetWord(b, 90, Word(b, 90) + 1); }, IDS_CR_TREE_COUNT,
     [](const std::string& b, const Family& f) { EXPECT_EQ(Word(b, 90), Word(f.bytes, 90)); }},
    {"name free list starts at a live name", [](std::string& b, const Family& f) { SetWord(b, 82, f.NamePos(f.n.at("father"))); },
     IDS_CR_FREE_LIST, nullptr},
    {"source placed before itself",
     [](std::string& b, const Family& f) { SetWord(b, Rec(f, kTypeSource, "src") + 468, f.n.at("src")); },
     IDS_CR_SRC_BEFORE_SELF, nullptr},
    {"index root lost", [](std::string& b, const Family&) { SetWord(b, 50, 0), SetWord(b, 30, 0); },
     IDS_CR_IND_UNREACHABLE, [](const std::string&, const Family& f) { EXPECT_EQ(AlphaCount(f), 6u); }},
    {"index node leading back to the root",
     [](std::string& b, const Family& f) {
         // The root is read from the file, because which person holds it depends on how the index
         // was built. The loop takes the first person who is not the root; pointing the root at
         // itself would be a different damage.
         const int32_t root = Word(b, 50);
         for (const char* who : {"father", "mother", "kid1", "kid2", "uncle", "aunt"})
             if (f.n.at(who) != root) {
                 SetWord(b, f.Offset(kTypeIndexNode, f.n.at(who)) + 4, root);
                 break;
             }
     },
     IDS_CR_NODE_LINKS, [](const std::string&, const Family& f) { EXPECT_EQ(AlphaCount(f), 6u); }},
    {"pool tree leading back to its root",
     [](std::string& b, const Family& f) { SetWord(b, f.PoolPos(L"Köln", 2) + 4, Word(b, 98)); }, IDS_CR_TREE_DAMAGED,
     nullptr},
    {"place text without its end",
     [](std::string& b, const Family& f) {
         const int32_t pos = f.PoolPos(L"Sevilla", 2);
         // Fills bytes 13 to 312 of the entry, far beyond the seven letters of Sevilla, so the end
         // of the text is overwritten with the rest. Whatever followed within that span is lost
         // too.
         for (int i = 13; i < 13 + 300; ++i) b[(size_t)pos + i] = 'x';
     },
     IDS_CR_BAD_STRING_FREED, nullptr, false, IDS_CR_BAD_STRING},
    {"name string with an impossible length",
     [](std::string& b, const Family& f) {
         // The name is not expected to come back: the repair must report it as lost, while a
         // check, which changes nothing, reports only the bad string.
         const int32_t pos = f.NamePos(f.n.at("father"));
         b[(size_t)pos + 13] = (char)0xFF, b[(size_t)pos + 14] = (char)0xFF;
     },
     IDS_CR_NAME_LOST, nullptr, false, IDS_CR_BAD_STRING},
};

// Opens the file as the program does (K5_OpenFile) with a fresh engine;
// the number of messages shown, -1 when it did not open writable.
int OpenMessages(const std::wstring& path)
{
    // The callback below captures no variables, so its counter has to be static, and it is set
    // back to 0 on each call because the function runs once per row.
    static int shown;
    shown = 0;
    const AppMessageFn previousMessage = SetAppMessageCapture([](HWND, const wchar_t*, const wchar_t*, UINT) {
        ++shown;
        // Answers each message with OK, so that an open which does show one goes on without
        // waiting for a user.
        return IDOK;
    });
    CFamilyFile engine;
    CFamilyFile* previous = K5_SetEngine(&engine);
    const int opened = K5_OpenFile(path.c_str(), kFileCurrent);
    // Asked before the file is closed, while the engine still knows how it was opened. A file that
    // opens read-only counts as a failure, since a repaired file must be open to changes.
    const bool writable = opened == 1 && !engine.IsReadOnly();
    K5_CloseFile(nullptr);
    K5_SetEngine(previous);
    SetAppMessageCapture(previousMessage);
    return writable ? shown : -1;
}

// The parameter is an index into kRows. The family is built once and shared, so a test must work
// on a copy and leave the shared one as it is.
class CheckRepairDamage : public ::testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the family is built inside the scratch folder and with the date
        // library in place, so both must exist first. TearDownTestSuite deletes them in reverse.
        s_dates = new DateLibraryScope;
        s_dir = new testpaths::ScratchDir;
        s_family = new Family(crkit::BuildFamily(*s_dir));
    }
    static void TearDownTestSuite()
    {
        delete s_family;
        delete s_dir;
        delete s_dates;
    }
    static DateLibraryScope* s_dates;
    static testpaths::ScratchDir* s_dir;
    static Family* s_family;
};
DateLibraryScope* CheckRepairDamage::s_dates = nullptr;
testpaths::ScratchDir* CheckRepairDamage::s_dir = nullptr;
Family* CheckRepairDamage::s_family = nullptr;

} // namespace

TEST_P(CheckRepairDamage, IsReportedRepairedAndGone)
{
    const Row& row = kRows[GetParam()];
    // With the path of the copy redirected, the sound file on disk stays untouched. The copy still
    // describes the undamaged family, so its offsets and bytes serve both to place the damage and
    // to judge the repair.
    Family f = *s_family;
    f.path = s_dir->File(L"damaged.kyv");
    std::string damaged = f.bytes;
    row.damage(damaged, f);
    ASSERT_TRUE(testpaths::WriteFileBytes(f.path, damaged));

    // A check reports it and writes nothing.
    const crkit::RunResult check = crkit::RunCheck(f.path, 0);
    // Some messages name the correction and not the fault, such as IDS_CR_OWNER_SET. A check
    // corrects nothing, so those rows give it a message of its own.
    EXPECT_TRUE(check.capture.Has(row.checkExpected ? row.checkExpected : row.expected)) << row.name << ": " << check.capture.Dump();
    EXPECT_TRUE(testpaths::ReadFileBytes(f.path) == damaged) << row.name << ": the check wrote to the file";
    // A line marked as repaired would claim a change that a check must not make.
    for (const CheckMessage& line : check.capture.lines) EXPECT_FALSE(line.repaired) << row.name;

    // A repair reports it with the repaired mark (unless the run must stop).
    const crkit::RunResult repair = crkit::RunCheck(f.path, 1);
    EXPECT_TRUE(repair.capture.Has(row.expected)) << row.name << ": " << repair.capture.Dump();
    const std::string after = testpaths::ReadFileBytes(f.path);
    // The damage is still there after a stopped run, so the later steps do not apply. A single
    // finding shows that the check stopped at once and did not go on to report faults that merely
    // follow from the first.
    if (row.stops) {
        EXPECT_EQ(repair.result, 0) << row.name;
        EXPECT_TRUE(after == damaged) << row.name << ": a stopped run changed the file";
        EXPECT_EQ(check.capture.FindingIds().size(), 1u) << row.name << ": " << check.capture.Dump();
        return;
    }
    EXPECT_EQ(repair.result, 1) << row.name << ": " << repair.capture.Dump();
    bool marked = false;
    // The id and the mark must be on the same line; a repaired mark on some other message does not
    // count.
    for (const CheckMessage& line : repair.capture.lines) marked = marked || (line.id == row.expected && line.repaired);
    EXPECT_TRUE(marked) << row.name << ": " << repair.capture.Dump();
    // Runs before the second check, so anything the row's function writes, such as an added
    // individual, has to pass that check as well.
    if (row.after) row.after(after, f);

    // Nothing is left to find.
    const crkit::RunResult again = crkit::RunCheck(f.path, 0);
    EXPECT_TRUE(again.capture.FindingIds().empty()) << row.name << ": " << again.capture.Dump();

    // Nor by the program's open: writable, with no message.
    EXPECT_EQ(OpenMessages(f.path), 0) << row.name;
}

// The range is taken from the size of the table, so a new row becomes a test without any change
// here.
INSTANTIATE_TEST_SUITE_P(Table, CheckRepairDamage, ::testing::Range<size_t>(0, sizeof kRows / sizeof kRows[0]),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names may hold letters, digits and underscores only, so the
                             // row's text is adapted: "temple mark 2" becomes temple_mark_2. Two
                             // rows must not differ in punctuation alone, or their names would be
                             // the same.
                             std::string name = kRows[info.param].name;
                             for (char& c : name)
                                 if (!isalnum((unsigned char)c)) c = '_';
                             return name;
                         });

// A repair told to stop after it corrected a header counter writes the
// counters before it returns, and its report says it stopped.
TEST(CheckRepairStop, AStoppedRepairWritesItsCountersAndSaysSo)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const Family f = crkit::BuildFamily(dir);
    std::string damaged = f.bytes;
    // The same damage as the row with the pool count one too high, here met by a repair that does
    // not reach its end.
    SetWord(damaged, 90, Word(damaged, 90) + 1);
    ASSERT_TRUE(testpaths::WriteFileBytes(f.path, damaged));
    // The last argument is where the stop is asked for. It has to come after the pool count was
    // corrected, or there would be no counter left to write.
    const crkit::RunResult r = crkit::RunCheck(f.path, 1, 0, IDS_CR_HEAD_NAME_AREA);
    // 0 means that the run did not finish, not that the file is unchanged: unlike the rows that
    // stop early, this run has written a correction, as the comparison of the word at 90 shows.
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.capture.Has(IDS_CR_TREE_COUNT)) << r.capture.Dump();
    EXPECT_TRUE(r.capture.Has(IDS_CR_STOPPED_WRITTEN)) << r.capture.Dump();
    EXPECT_EQ(Word(testpaths::ReadFileBytes(f.path), 90), Word(f.bytes, 90));
}
