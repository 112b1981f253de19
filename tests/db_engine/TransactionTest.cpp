// tests/db_engine/TransactionTest.cpp
// Transactions of the engine: nothing reaches the file or the change log
// before the commit; a rollback leaves file, header, orders and every load
// as before; a commit writes it all.
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

namespace {

// A family in memory, open as the engine of the K5_ functions.
struct TxFamily {
    kit::FixedClock clock;
    kit::MemoryOpener files;
    CFamilyFile engine;
    CFamilyFile* previous = nullptr;
    const std::wstring path = L"tx.kyv";
    const std::wstring log = ChangeLogPathFor(L"tx.kyv");
    LONG a = 0, b = 0, m = 0;

    TxFamily()
    {
        engine.SetFileOpener(&files);
        EXPECT_EQ(engine.Create(path), 1);
        EXPECT_EQ(engine.Open(path, kFileCurrent, 0), 1);
        previous = K5_SetEngine(&engine);
        K5_SetChangeLogEnabled(1);
        engine.GetChangeLogEnabled();
        a = Person(L"Ἀλέξανδρος /Παπαδόπουλος/", 'M');
        b = Person(L"Мария /Иванова/", 'F');
        m = K5_SetRelation(a, b, kRelHusband, 0);
        EXPECT_GT(K5_SetNoteText(a, L"Sailed from Πειραιάς.", 0, 0, kKindIndividual), 0);
        K5_Flush();
    }
    ~TxFamily() { K5_SetEngine(previous == &engine ? nullptr : previous); }

    LONG Person(const wchar_t* name, char sex)
    {
        CIndividual ind;
        ind.AddName(new CName(name, kNamePrimary));
        ind.GetIndividualSex().SetLetter(sex);
        return K5_AddRecord(kKindIndividual, 0, &ind);
    }

    // Everything the program can see of the family: each live individual's
    // primary name, sex, marriages and note; the two orders; the counts.
    std::wstring View()
    {
        std::wstring out;
        for (LONG n = K5_GetRIN(1, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n + 1, kRinIndividual, kNavThisOrNext)) {
            CIndividual ind;
            if (K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) != 1) continue;
            out += std::to_wstring(n) + L":" + (const wchar_t*)ind.GetNameText(kNamePrimary) + L"/" +
                   (wchar_t)ind.GetSexLetter() + L" m" + std::to_wstring(K5_GetRelationCount(n, kRelSpouses, 1));
            wchar_t* note = K5_GetNoteText(n, 0, kKindIndividual, 0, 1, 0);
            if (note) out += std::wstring(L" [") + note + L"]";
            K5_FreeText(note);
            out += L"\n";
        }
        for (int32_t n : K5_GetAlphaOrder()) out += std::to_wstring(n) + L",";
        out += L"|";
        for (int32_t n : K5_GetRinOrder()) out += std::to_wstring(n) + L",";
        out += L"|" + std::to_wstring(K5_GetActiveRecordCount(kKindIndividual)) + L"," +
               std::to_wstring(K5_GetActiveRecordCount(kKindMarriage)) + L"," + std::to_wstring(K5_GetMaxRIN(kKindIndividual));
        return out;
    }

    // A run of changes of every sort: added, updated and deleted records,
    // relations, notes, pool strings.
    void Change()
    {
        const LONG c = Person(L"小龙 /李/", 'F');
        ASSERT_GT(c, 0);
        ASSERT_GT(K5_SetRelation(c, 0, kRelFather, m), 0);
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(a, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.SetNameText(L"Alexandros /Papadopoulos/", kNamePrimary, 0);
        ind.GetBirth().GetPlace().SetText(L"Ναύπλιο");
        ASSERT_EQ(K5_UpdateRecord(a, kKindIndividual, &ind, 0), 1);
        ASSERT_GT(K5_SetNoteText(a, L"Second paragraph.", 2, 0, kKindIndividual), 0);
        ASSERT_EQ(K5_DeleteRecord(b, kKindIndividual), 1);
        for (int i = 0; i < 40; ++i) ASSERT_GT(Person(L"José /Núñez/", 'M'), 0);  // new blocks
    }
};

TEST(Transaction, RollbackLeavesFileLogAndMemoryAsBefore)
{
    TxFamily f;
    const std::wstring before = f.View();
    const std::string file = f.files.Get(f.path), log = f.files.Get(f.log);
    ASSERT_FALSE(log.empty());

    ASSERT_EQ(K5_BeginTransaction(), 1);
    EXPECT_EQ(K5_BeginTransaction(), 0) << "no nesting";
    f.Change();
    K5_Flush();
    EXPECT_NE(f.View(), before) << "the changes are seen inside the transaction";
    EXPECT_EQ(f.files.Get(f.path), file) << "no page reached the file";
    EXPECT_EQ(f.files.Get(f.log), log) << "no change-log line was written";

    ASSERT_EQ(K5_RollbackTransaction(), 1);
    EXPECT_EQ(K5_RollbackTransaction(), 0);
    EXPECT_EQ(f.View(), before);
    EXPECT_EQ(f.files.Get(f.path), file);
    EXPECT_EQ(f.files.Get(f.log), log);

    // The engine goes on from the old state: the same change again, kept,
    // and the file reopened says the same.
    f.Change();
    const std::wstring after = f.View();
    ASSERT_EQ(f.engine.Close(), 1);
    ASSERT_EQ(f.engine.Open(f.path, kFileCurrent, 0), 1);
    EXPECT_EQ(f.View(), after);
}

// Names added in a transaction and rolled back leave nothing in the walks
// of later insertions: the same change afterwards builds the family, and
// its alphabetical order, exactly as in a file that never saw them.
TEST(Transaction, AfterARollbackTheIndexIsBuiltAsWithoutIt)
{
    std::wstring plain;
    {
        TxFamily f;
        f.Change();
        plain = f.View();
    }
    TxFamily f;
    ASSERT_EQ(K5_BeginTransaction(), 1);
    for (int i = 0; i < 30; ++i) {
        ASSERT_GT(f.Person(i % 2 ? L"Aaron /Zeta/" : L"Ørjan /Ål/", 'M'), 0);
        ASSERT_GT(f.Person(L"Bea /Alpha/", 'F'), 0);
    }
    ASSERT_EQ(K5_RollbackTransaction(), 1);
    f.Change();
    EXPECT_EQ(f.View(), plain);
}

TEST(Transaction, CommitWritesPagesAndHeldLogLines)
{
    TxFamily f;
    const std::string log = f.files.Get(f.log);
    ASSERT_EQ(K5_BeginTransaction(), 1);
    f.Change();
    const std::wstring changed = f.View();
    EXPECT_EQ(f.files.Get(f.log), log);
    ASSERT_EQ(K5_CommitTransaction(), 1);
    EXPECT_GT(f.files.Get(f.log).size(), log.size()) << "held lines appended at the commit";
    ASSERT_EQ(f.engine.Close(), 1);
    ASSERT_EQ(f.engine.Open(f.path, kFileCurrent, 0), 1);
    EXPECT_EQ(f.View(), changed);
}

TEST(Transaction, CloseRollsBackAndReadOnlyOrFailedWriteIsRefused)
{
    TxFamily f;
    const std::wstring before = f.View();
    ASSERT_EQ(K5_BeginTransaction(), 1);
    f.Change();
    ASSERT_EQ(f.engine.Close(), 1);
    ASSERT_EQ(f.engine.Open(f.path, kFileCurrent, 0), 1);
    EXPECT_EQ(f.View(), before) << "a close in mid-transaction keeps nothing of it";

    // A commit whose writes fail reports it.
    ASSERT_EQ(K5_BeginTransaction(), 1);
    f.Change();
    f.files.writesLeft = 0;
    EXPECT_EQ(K5_CommitTransaction(), 0);
    f.files.writesLeft = -1;
    f.engine.Close();

    ASSERT_EQ(f.engine.Open(f.path, kFileCurrent, 0), 1);
    f.engine.Close();
    f.files.Set(f.path, f.files.Get(f.path));
    CFamilyFile ro;
    ro.SetFileOpener(&f.files);
    ASSERT_EQ(ro.OpenForCheck(f.path, 1), 1);
    EXPECT_EQ(ro.BeginTransaction(), 0);
}

// A commit refused at its Nth write, for every N: either every write from
// there on fails (a disk gone) or just that one (a passing fault). The file
// ends as it was before the transaction, at once when the journal could be
// played back in place, else after the next open; the program sees the old
// family; and a commit that went through leaves no journal. (The change log
// is off: its lines follow the commit and a refused line refuses nothing.)
TEST(Transaction, ACommitRefusedAtAnyWriteLeavesTheFileAsItWas)
{
    int total = 0;
    {
        TxFamily f;
        K5_SetChangeLogEnabled(0);
        f.engine.GetChangeLogEnabled();
        ASSERT_EQ(K5_BeginTransaction(), 1);
        f.Change();
        const int before = f.files.writes;
        ASSERT_EQ(K5_CommitTransaction(), 1);
        total = f.files.writes - before;
        EXPECT_FALSE(f.files.Exists(CCommitJournal::PathFor(f.path))) << "a whole commit removes its journal";
    }
    ASSERT_GT(total, 4);
    int undoneAtOnce = 0, undoneAtOpen = 0, damaged = 0;
    for (bool passing : {false, true}) {
        for (int n = 0; n < total; ++n) {
            SCOPED_TRACE(std::string(passing ? "one write fails: " : "every write fails from: ") + std::to_string(n));
            TxFamily f;
            K5_SetChangeLogEnabled(0);
            f.engine.GetChangeLogEnabled();
            const std::wstring before = f.View();
            const std::string file = f.files.Get(f.path);
            ASSERT_EQ(K5_BeginTransaction(), 1);
            f.Change();
            (passing ? f.files.failOnce : f.files.writesLeft) = n;
            EXPECT_EQ(K5_CommitTransaction(), 0);
            f.files.writesLeft = f.files.failOnce = -1;
            if (!f.engine.HasFailed()) {
                ++undoneAtOnce;
                EXPECT_EQ(f.files.Get(f.path), file);
                EXPECT_EQ(f.View(), before) << "the commit ends as a rollback";
            } else {
                ++undoneAtOpen;
                f.engine.Close();
                if (f.files.Get(f.path) != file) ++damaged;
                // A journal that cannot be played back keeps the file from opening.
                f.files.writesLeft = 0;
                EXPECT_EQ(f.engine.OpenStore(f.path, 1), -2);
                f.files.writesLeft = -1;
                ASSERT_EQ(f.engine.Open(f.path, kFileCurrent, 0), 1);
                EXPECT_EQ(f.files.Get(f.path), file);
            }
            f.engine.Close();
            ASSERT_EQ(f.engine.Open(f.path, kFileCurrent, 0), 1);
            EXPECT_FALSE(f.files.Exists(CCommitJournal::PathFor(f.path)));
            EXPECT_EQ(f.View(), before);
        }
    }
    EXPECT_GT(undoneAtOnce, 0);
    EXPECT_GT(undoneAtOpen, 0);
    EXPECT_GT(damaged, 0) << "some refusals came after pages were overwritten";
}

} // namespace
