// tests/search/RelativeMarkingTest.cpp
// Marking relatives without windows: every relationship type on a family of
// four generations (with a second marriage, in-laws and an unrelated
// person), the questions' answers, a cancelled scope, and the generation
// tables kept in temp files that are gone after the run.
#include "lang/KyvRes.h"
#include "search/RelativeMarking.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/ui/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Four generations: gg+ggw -> g1; g1+g2 -> p, aunt; aunt+auntH -> cousin;
// p+w -> c1, c2; p+w2 (no children); c1+c1w -> gc; wf+wm -> w, wsib.
struct KinFamily : SearchTestFamily {
    // Each field holds a record number. The tests use the stranger's number as the highest one in
    // the file, so he must stay the last person created; somebody added after him would be outside
    // the sets and loops.
    LONG gg, ggw, g1, g2, p, aunt, auntH, cousin, w, w2, c1, c2, c1w, gc, wf, wm, wsib, stranger;
    // The first marriage of p is kept because tests pass it as the answer when one marriage or one
    // family is to be chosen.
    LONG m3 = 0;
    KinFamily()
    {
        gg = Person(L"Ὅμηρος /Ἀθηναῖος/", 'M');
        ggw = Person(L"Ἑλένη /Ἀθηναία/", 'F');
        g1 = Person(L"Иван /Петров/", 'M');
        g2 = Person(L"Мария /Петрова/", 'F');
        p = Person(L"太郎 /山田/", 'M');
        aunt = Person(L"Anna /Petrova/", 'F');
        auntH = Person(L"Jean /Dupont/", 'M');
        cousin = Person(L"Élise /Dupont/", 'F');
        w = Person(L"花子 /鈴木/", 'F');
        w2 = Person(L"Zoë /Smith/", 'F');
        c1 = Person(L"一郎 /山田/", 'M');
        c2 = Person(L"春子 /山田/", 'F');
        c1w = Person(L"Ingrid /Ångström/", 'F');
        gc = Person(L"健 /山田/", 'M');
        wf = Person(L"次郎 /鈴木/", 'M');
        wm = Person(L"幸子 /鈴木/", 'F');
        wsib = Person(L"夏子 /鈴木/", 'F');
        stranger = Person(L"Nobody /Else/", 'M');
        Couple(gg, ggw, {g1});
        Couple(g1, g2, {p, aunt});
        Couple(auntH, aunt, {cousin});
        m3 = Couple(p, w, {c1, c2});
        Couple(p, w2);
        Couple(c1, c1w, {gc});
        Couple(wf, wm, {w, wsib});
    }
};

// Answers the run's questions as set up; records what was asked.
struct ScriptedHost : IRelativeMarkingHost {
    bool yes = true;
    // 0 stands for a chooser closed without a choice; the run then takes every marriage.
    LONG chosenMarriage = 0;
    bool familyOk = true;
    // The value picks what type 2 marks: 0 every family, -1 every marriage, -2 every parents'
    // family, and a marriage's record number just that marriage.
    LONG familyValue = 0;
    bool scopeOk = true;
    RelativesScope scope;
    // Messages and yes/no questions are recorded with a prefix, but the choosers and the scope are
    // not, so the size of this list says nothing about those.
    std::vector<std::wstring> asked;
    void Message(const CString& text, const CString&) override { asked.push_back(L"msg:" + std::wstring(text)); }
    bool AskYesNo(const CString& text, const CString&, bool) override
    {
        asked.push_back(L"ask:" + std::wstring(text));
        return yes;
    }
    LONG ChooseMarriage(LONG) override { return chosenMarriage; }
    bool ChooseFamily(LONG, LONG* value) override
    {
        *value = familyValue;
        return familyOk;
    }
    // The run sets the mode before it asks, and the scripted scope has its own. Copying the scope
    // whole would overwrite the run's mode, so it is saved and put back.
    bool AskScope(const CString&, RelativesScope& s) override
    {
        const int mode = s.mode;
        s = scope;
        s.mode = mode;
        return scopeOk;
    }
};

// Record numbers start at 1 and the highest one is included, so a set made for a smaller number
// would leave people out of the comparison.
std::set<LONG> Marked(const CSearchFilter& sel, LONG highest)
{
    std::set<LONG> out;
    for (LONG r = 1; r <= highest; ++r)
        if (sel.IsSelected(CSearchFilter::kMarkedSet, r) == 1) out.insert(r);
    return out;
}

// A selection with sets 1 and 2 in use, as the Mark button makes it.
void Prepare(CSearchFilter& sel, LONG highest)
{
    sel.CreateSet(CSearchFilter::kMarkedSet, highest);
    sel.CreateSet(CSearchFilter::kResultSet, highest);
    sel.m_nUseSet1 = 1;
}

// Each case marks from p in a new selection, compares the marked set with the expected people,
// then unmarks with the same answers and expects nothing to remain.
TEST(RelativeMarking, EveryTypeReachesItsRelatives)
{
    LanguageLibraryScope english;
    MemoryProfile profile;
    KinFamily f;
    const LONG highest = f.stranger;
    std::set<LONG> everyone;
    for (LONG r = 1; r <= highest; ++r) everyone.insert(r);
    std::set<LONG> kin = everyone;
    kin.erase(f.stranger);

    // The person counts as the first generation. Two generations therefore reach p and the parents
    // g1 and g2; one level below each adds c1, c2 and the aunt, but not the great-grandparents or
    // the grandchild gc.
    RelativesScope gens2desc1;    // two generations of ancestors, one below each
    gens2desc1.generations = 2;
    gens2desc1.descendantGens = 1;
    RelativesScope only;          // one generation, none below, no spouses
    only.generations = 1;
    // Downwards p is again the first generation, so two generations end at c1 and c2, and gc is
    // left out. With spouses, w, w2 and c1w are added.
    RelativesScope desc2spouses;  // descendants mode: two generations with spouses
    desc2spouses.generations = 2;
    desc2spouses.spouses = 1;
    RelativesScope desc2 = desc2spouses;
    desc2.spouses = 0;
    // The limit is far above the depth of this family, so the walk ends where the descendants end,
    // and gc is reached as well.
    RelativesScope descAll;
    descAll.generations = 999;

    struct Case {
        const char* why;
        int type;
        // An empty function means the host's default answers. It is applied to the host for
        // marking and to the one for unmarking, so it must only set answers and keep no state.
        std::function<void(ScriptedHost&)> setUp;
        std::set<LONG> expected;
    };
    // The person is in every expected set. The kin cases differ in how far they go: type 4 reaches
    // everyone except the stranger, type 6 leaves out p's spouses and children but keeps the
    // aunt's husband, and type 8 goes down with the children's spouses but never up to g1 and g2.
    const Case cases[] = {
        {"the person alone", 0, nullptr, {f.p}},
        {"spouses of every marriage (Yes)", 1, nullptr, {f.p, f.w, f.w2}},
        {"No, then one marriage chosen", 1, [&](ScriptedHost& h) { h.yes = false; h.chosenMarriage = f.m3; }, {f.p, f.w}},
        {"No, then the chooser closed: every marriage", 1, [](ScriptedHost& h) { h.yes = false; }, {f.p, f.w, f.w2}},
        {"every family", 2, nullptr, {f.p, f.w, f.w2, f.c1, f.c2, f.g1, f.g2, f.aunt}},
        {"every marriage", 2, [](ScriptedHost& h) { h.familyValue = -1; }, {f.p, f.w, f.w2, f.c1, f.c2}},
        {"every parent family: the marriages are not taken along", 2, [](ScriptedHost& h) { h.familyValue = -2; },
         {f.p, f.g1, f.g2, f.aunt}},
        {"one marriage", 2, [&](ScriptedHost& h) { h.familyValue = f.m3; }, {f.p, f.w, f.c1, f.c2}},
        {"every individual", 3, nullptr, everyone},
        {"all kin, in-laws' families too", 4, [](ScriptedHost& h) { h.yes = false; }, kin},
        {"kin but the person's own descendants", 6, [](ScriptedHost& h) { h.yes = false; },
         {f.p, f.g1, f.g2, f.gg, f.ggw, f.aunt, f.auntH, f.cousin}},
        {"descendants and their families, no parents", 8, nullptr, {f.p, f.w, f.w2, f.c1, f.c2, f.c1w, f.gc}},
        {"one generation, none below, no spouses: only the person", 5, [&](ScriptedHost& h) { h.scope = only; }, {f.p}},
        {"two generations up, one below each", 5, [&](ScriptedHost& h) { h.scope = gens2desc1; },
         {f.p, f.g1, f.g2, f.c1, f.c2, f.aunt}},
        {"two generations down with spouses", 7, [&](ScriptedHost& h) { h.scope = desc2spouses; },
         {f.p, f.w, f.w2, f.c1, f.c2, f.c1w}},
        {"two generations down without spouses", 7, [&](ScriptedHost& h) { h.scope = desc2; }, {f.p, f.c1, f.c2}},
        {"every generation down", 7, [&](ScriptedHost& h) { h.scope = descAll; }, {f.p, f.c1, f.c2, f.gc}},
    };
    for (const Case& c : cases) {
        CSearchFilter sel;
        Prepare(sel, highest);
        ScriptedHost host;
        // Calling an empty std::function throws, so cases without a set-up are skipped here.
        if (c.setUp) c.setUp(host);
        CRelativeMarking run(sel, host, highest);
        EXPECT_EQ(run.Run(c.type, f.p, 1), 1) << c.why;
        EXPECT_EQ(Marked(sel, highest), c.expected) << c.why;
        // Only the marked set is compared by person; the count shows that the run brought the
        // result set up to date too.
        EXPECT_EQ(sel.GetCount(CSearchFilter::kResultSet), (int)c.expected.size()) << c.why << ": the result follows";
        // Unmarking the same way takes every one of them out again.
        if (c.type != 3) {
            // A new host starts with the default answers, so it needs the same set-up. Otherwise
            // unmarking could follow other families and leave marks behind.
            ScriptedHost again;
            if (c.setUp) c.setUp(again);
            CRelativeMarking undo(sel, again, highest);
            undo.Run(c.type, f.p, 0);
            EXPECT_TRUE(Marked(sel, highest).empty()) << c.why << ": unmarked";
        }
    }
}

TEST(RelativeMarking, QuestionsMessagesAndStops)
{
    // The messages are compared word for word, so the English texts must be loaded first.
    LanguageLibraryScope english;
    KinFamily f;
    const LONG highest = f.stranger;
    CSearchFilter sel;
    Prepare(sel, highest);

    // No marriage, no family: a message, the person stays marked.
    ScriptedHost host;
    CRelativeMarking run(sel, host, highest);
    run.Run(1, f.stranger, 1);
    run.Run(2, f.stranger, 1);
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0], L"msg:Nobody Else has no marriages.");
    EXPECT_EQ(host.asked[1], L"msg:Nobody Else has no parents, spouses or children.");
    EXPECT_EQ(Marked(sel, highest), std::set<LONG>{f.stranger});

    // A person with one marriage and no parents: no dialog for type 2.
    ScriptedHost noDialog;
    // The host would cancel the relatives list if asked, which makes Run return 0. The 1 expected
    // below therefore proves that the list was skipped.
    noDialog.familyOk = false;
    CRelativeMarking run2(sel, noDialog, highest);
    EXPECT_EQ(run2.Run(2, f.auntH, 1), 1) << "one family: the list is not asked";
    EXPECT_EQ(sel.IsSelected(CSearchFilter::kMarkedSet, f.cousin), 1);

    // Cancel in the relatives list stops after the person; Cancel in the
    // scope selects nobody.
    CSearchFilter fresh;
    // A new selection is needed because the checks below compare the whole marked set, and the old
    // one already holds other people.
    Prepare(fresh, highest);
    ScriptedHost cancel;
    cancel.familyOk = false;
    cancel.scopeOk = false;
    CRelativeMarking run3(fresh, cancel, highest);
    // The person is marked before the list is shown and stays marked after Cancel. Types 5 and 7
    // ask for the scope first, so c1 never gets a mark.
    EXPECT_EQ(run3.Run(2, f.p, 1), 0);
    EXPECT_EQ(Marked(fresh, highest), std::set<LONG>{f.p});
    EXPECT_EQ(run3.Run(5, f.c1, 1), 0);
    EXPECT_EQ(run3.Run(7, f.c1, 1), 0);
    EXPECT_EQ(Marked(fresh, highest), std::set<LONG>{f.p}) << "a cancelled scope marks nobody";

    // Type 0 without a marked set does nothing; type 3 then Unmark 3 empties it.
    CSearchFilter none;
    // This selection has no sets at all. The run still reports success and must not create the
    // marked set on its own.
    ScriptedHost quiet;
    CRelativeMarking run4(none, quiet, highest);
    EXPECT_EQ(run4.Run(0, f.p, 1), 1);
    EXPECT_EQ(none.HasSet(CSearchFilter::kMarkedSet), 0);
    CSearchFilter all;
    Prepare(all, highest);
    CRelativeMarking run5(all, quiet, highest);
    run5.Run(3, f.p, 1);
    run5.Run(3, f.p, 0);
    EXPECT_EQ(all.GetCount(CSearchFilter::kMarkedSet), 0);
}

TEST(RelativeMarking, TheFollowParentsAnswerIsKept)
{
    LanguageLibraryScope english;
    KinFamily f;
    MemoryProfile profile;
    CSearchFilter sel;
    Prepare(sel, f.stranger);
    ScriptedHost host;   // answers Yes
    CRelativeMarking run(sel, host, f.stranger);
    run.Run(4, f.p, 1);
    // The question comes once for the whole run, although several people's parents are followed,
    // and the Yes is stored as 1.
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0], L"ask:Follow every parents' family (not only the first)?");
    EXPECT_EQ(profile.ints[L"Search/FilterAncParents"], 1);
}

TEST(RelativeMarking, LargeFilesKeepGenerationTablesInTempFilesThatGo)
{
    LanguageLibraryScope english;
    KinFamily f;
    const LONG highest = f.stranger;
    // The limit is static and shared by every table, so the destructor restores it even when an
    // ASSERT leaves the test early.
    struct LimitScope {
        LONG saved = CGenerationTable::s_nMemoryLimit;
        ~LimitScope() { CGenerationTable::s_nMemoryLimit = saved; }
    } limit;
    RelativesScope scope;
    scope.generations = 2;
    scope.descendantGens = 1;
    std::set<LONG> inMemory;
    // The order matters: the first pass keeps the tables in memory and fills the set that the
    // second pass, with limit 0 and tables in files, is compared with.
    for (LONG memoryLimit : {30000L, 0L}) {
        CGenerationTable::s_nMemoryLimit = memoryLimit;
        CSearchFilter sel;
        Prepare(sel, highest);
        ScriptedHost host;
        host.scope = scope;
        CRelativeMarking run(sel, host, highest);
        ASSERT_EQ(run.Run(5, f.p, 1), 1);
        if (memoryLimit) {
            EXPECT_TRUE(run.m_tableFiles.empty()) << "small files keep the tables in memory";
            inMemory = Marked(sel, highest);
            continue;
        }
        EXPECT_EQ(Marked(sel, highest), inMemory) << "the file tables give the same result";
        // The paths stay listed after the run although the files are deleted, which is what lets
        // the test look for them.
        ASSERT_EQ(run.m_tableFiles.size(), 2u);
        EXPECT_NE(run.m_tableFiles[0].find(L"~JXRELSL.TMP"), std::wstring::npos);
        EXPECT_NE(run.m_tableFiles[1].find(L"~JXRELS1.TMP"), std::wstring::npos);
        for (const std::wstring& file : run.m_tableFiles)
            EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << "gone after the run";
    }

    // A table file holds entry r at 2 x (r - 1), little-endian, 0xFFFF unset.
    CGenerationTable::s_nMemoryLimit = 0;
    CGenerationTable table;
    // With 5000 entries, entry 4999 lies at byte 9996, close to the end. The value 300 needs both
    // bytes, and entry 2 must still read -1 after its neighbour, entry 1, is written.
    ASSERT_EQ(table.Create(5000, true), 1);
    EXPECT_TRUE(table.InFile());
    EXPECT_EQ(table.Get(4999), -1);
    table.Set(4999, 7);
    table.Set(1, 300);
    EXPECT_EQ(table.Get(4999), 7);
    EXPECT_EQ(table.Get(1), 300);
    EXPECT_EQ(table.Get(2), -1);
}

} // namespace
