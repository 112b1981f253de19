// tests/db_engine/CrashReplayTest.cpp
// Power cuts at every write of a commit. A family file in memory is built
// through the K5_ functions; then one change is made while the file layer
// records every create, write, cut, flush and remove of every file (the
// family file, its commit journal, its change log). For every k the first
// k recorded changes are put onto the files as they were before the change,
// with what was not flushed lost, kept, or kept in part (CrashReplay.h);
// the result is opened as the program opens it (journal played back), must
// open writable with no message, pass the engine's own check with no
// finding, and hold, record for record through the K5_ functions, exactly
// the state before the change or the state after it. After the last
// recorded change the state after it must have reached the disk whatever
// was not flushed.
#include "db/engine/K5.h"
#include "db/engine/K5BulkIndex.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/CrashReplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const wchar_t* const kPath = L"family.kyv";

LONG AddPerson(const wchar_t* name, char sex)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

// The family every case starts from: two generations, notes, the change
// log switched on (its lines are files of the commit too).
struct Family {
    LONG father, mother, son, daughter, sonAgain, marriage;
};

Family BuildFamily()
{
    K5_SetChangeLogEnabled(1);
    K5_GetChangeLogEnabled();  // the engine's switch follows the header
    Family f;
    f.father = AddPerson(L"Jean /Dupont/", 'M');
    f.mother = AddPerson(L"Marie /Lefèvre/", 'F');
    f.son = AddPerson(L"Pierre /Dupont/", 'M');
    f.daughter = AddPerson(L"Anne /Dupont/", 'F');
    f.sonAgain = AddPerson(L"Pierre /Dupond/", 'M');  // the same man, entered twice
    for (int i = 0; i < 30; ++i) AddPerson((L"Cousin " + std::to_wstring(i) + L" /Martin/").c_str(), i % 2 ? 'F' : 'M');
    f.marriage = K5_SetRelation(f.father, f.mother, kRelHusband, 0);
    K5_SetRelation(f.son, 0, kRelFather, f.marriage);
    K5_SetRelation(f.daughter, 0, kRelFather, f.marriage);
    K5_SetRelation(f.sonAgain, 0, kRelFather, f.marriage);
    K5_SetNoteText(f.father, L"Boulanger à Lyon.", 0, 0, kKindIndividual);
    K5_SetNoteText(f.sonAgain, L"Entered twice.", 0, 0, kKindIndividual);
    return f;
}

struct Case {
    const char* name;
    std::function<void(const Family&)> change;
};

const Case kCases[] = {
    {"an add of an individual",
     [](const Family&) { EXPECT_GT(AddPerson(L"Louise /Nouvelle/", 'F'), 0); }},
    {"an update of an individual",
     [](const Family& f) {
         CIndividual ind;
         ASSERT_EQ(K5_GetRecord(f.daughter, kKindIndividual, &ind, 0, kNavExact), 1);
         ind.SetFullNameText(L"Anne-Sophie /Dupont-Martin/");
         EXPECT_EQ(K5_UpdateRecord(f.daughter, kKindIndividual, &ind, 1), 1);
     }},
    {"a delete with its cascades",  // his marriage, his note, his children's links
     [](const Family& f) { EXPECT_EQ(K5_DeleteRecord(f.father, kKindIndividual), 1); }},
    {"a merge of two individuals",  // as the merge command makes it: one transaction
     [](const Family& f) {
         ASSERT_EQ(K5_BeginTransaction(), 1);
         EXPECT_EQ(K5_MergeParentLinks(f.sonAgain, f.son, 0, 0, 0, 1), 1);
         CIndividual kept;
         ASSERT_EQ(K5_GetRecord(f.son, kKindIndividual, &kept, 0, kNavExact), 1);
         kept.SetFullNameText(L"Pierre /Dupont/ dit Dupond");
         EXPECT_EQ(K5_UpdateRecord(f.son, kKindIndividual, &kept, 1), 1);
         EXPECT_GT(K5_SetNoteText(f.son, L"Entered twice.", 0, 0, kKindIndividual), 0);
         EXPECT_EQ(K5_DeleteRecord(f.sonAgain, kKindIndividual), 1);
         EXPECT_EQ(K5_CommitTransaction(), 1);
     }},
    {"a GEDCOM import batch",  // the engine calls of an import, in its order
     [](const Family& f) {
         const int log = K5_GetChangeLogEnabled();
         K5_SetChangeLogEnabled(0);
         K5_BeginBatch();
         K5_BeginDeferredIndex();
         ASSERT_EQ(K5_BeginTransaction(), 1);
         // More individuals than one block holds: the import adds blocks.
         for (int i = 0; i < 40; ++i) {
             const LONG h = AddPerson((L"Imported " + std::to_wstring(i) + L" /Bernard/").c_str(), 'M');
             const LONG w = AddPerson((L"Imported " + std::to_wstring(i) + L" /Petit/").c_str(), 'F');
             const LONG m = K5_SetRelation(h, w, kRelHusband, 0);
             EXPECT_GT(K5_SetRelation(h, 0, kRelFather, f.marriage), 0);
             EXPECT_GT(m, 0);
             EXPECT_GT(K5_SetNoteText(w, L"From the GEDCOM file.", 0, 0, kKindIndividual), 0);
         }
         EXPECT_EQ(K5_EndDeferredIndex(), 1);
         EXPECT_EQ(K5_CommitTransaction(), 1);
         K5_EndDeferredIndex();
         K5_EndBatch();
         K5_SetChangeLogEnabled(log);
         K5_Flush();
     }},
};

TEST(CrashReplay, EveryCutOfACommitOpensSoundAsBeforeOrAfter)
{
    DateLibraryScope dates;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        rlkit::MessageCapture messages;
        crash::RecordingOpener disk;
        CFamilyFile engine;
        engine.SetFileOpener(&disk);
        CFamilyFile* previous = K5_SetEngine(&engine);
        ASSERT_EQ(K5_CreateFile(kPath), 1);
        ASSERT_EQ(K5_OpenFile(kPath, kFileCurrent), 1);
        const Family family = BuildFamily();
        const crash::Files before = disk.files;

        disk.recording = true;
        c.change(family);
        disk.recording = false;
        const crash::Files after = disk.files;
        const std::vector<crash::Op> ops = disk.ops;
        K5_CloseFileSimple();
        K5_SetEngine(previous);

        crash::ExpectEveryCutSound(before, after, ops, kPath);
    }
}

} // namespace
