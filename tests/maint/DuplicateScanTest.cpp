// tests/maint/DuplicateScanTest.cpp
// The duplicate scan: the work file byte for byte, the match criteria as
// one table, the walk proposing each pair once per direction, merged
// records passed over, and where the work file lies and when it goes.
#include "maint/DuplicateScan.h"

#include "lang/KyvRes.h"
#include "tests/maint/MergeTestKit.h"

#include <functional>
#include <set>

namespace {

struct Quiet : IScanProgress {
    int cancelAtWritten = -1;
    bool cancel = false;
    void Written(int p) override
    {
        if (cancelAtWritten >= 0 && p >= cancelAtWritten) cancel = true;
    }
    bool Cancelled() override { return cancel; }
};

std::string U16(const std::wstring& s, size_t units)
{
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        const wchar_t c = i < s.size() ? s[i] : 0;
        out += (char)(c & 0xFF);
        out += (char)(c >> 8);
    }
    return out;
}
std::string I32(int32_t v) { return std::string((const char*)&v, 4); }

// Every pair the walk proposes in one direction, as "first-candidate"; the
// work file built first unless rebuild is 0.
std::vector<std::pair<LONG, LONG>> Walk(CDuplicateScan& scan, int type, char direction, const MatchCriteria& c,
                                        int rebuild = 1)
{
    std::vector<std::pair<LONG, LONG>> pairs;
    Quiet q;
    int32_t position = -1;
    for (int guard = 0; guard < 100; ++guard) {
        MatchRecord rec;
        const int r = scan.FindNextPair(position, type, rec, direction, rebuild, 1 << 30, q);
        rebuild = 0;
        if (r != 1) break;
        position = rec.Position();
        CIndividual first;
        EXPECT_EQ(K5_LoadIndividual(rec.Rin(), &first, 9), 1);
        int32_t limit = -1;
        for (;;) {
            MatchRecord cand = rec;
            const int32_t n = scan.ComparePair(first, cand, direction == 'p' ? 1 : -1, type, rec.Rin(), limit, c);
            if (n <= 0) break;
            pairs.emplace_back(rec.Rin(), n);
            limit = cand.Position();
        }
    }
    return pairs;
}

// Every pair NextProposal hands out forwards from the start, each pair
// continuing from the one before, on a work file already built.
std::vector<std::pair<LONG, LONG>> WalkNext(CDuplicateScan& scan, int type, const MatchCriteria& c)
{
    std::vector<std::pair<LONG, LONG>> pairs;
    Proposal p;
    for (int guard = 0; guard < 1000 && scan.NextProposal(type, c, p.leftPosition, p.rightPosition, p) == 1; ++guard)
        pairs.emplace_back(p.leftRin, p.rightRin);
    return pairs;
}

TEST(DuplicateScan, WorkFileRecordsByteForByte)
{
    mkit::Family f(false);
    const LONG john = f.Person(L"John /Smith/", 'M', L"1850");
    const LONG jon = f.Person(L"Jon /Smyth/", 'M', L"1851");
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(jon, kKindIndividual, &ind, 0, kNavExact), 1);
    ind.SetCvnText(L"ABC-123-DEF-456-X");
    ASSERT_EQ(K5_UpdateRecord(jon, kKindIndividual, &ind, 0), 1);
    const LONG longName = f.Person(L"Maximiliane /Wolkenstein-Rodeneggerin/", 'F');

    CDuplicateScan scan;
    Quiet q;
    ASSERT_TRUE(scan.BuildIndex(q, 0));
    EXPECT_EQ(scan.WorkFilePath(), f.dir.File(L"family.kym"));
    std::string bytes = testpaths::ReadFileBytes(scan.WorkFilePath());
    // Sorted by key: J500 S530 twice (John before Jon by number), then M235 W425.
    const std::string head = I32(john) + I32(0) + U16(L"S530", 5) + U16(L"J500", 5) + I32(jon) + I32(1) +
                             U16(L"S530", 5) + U16(L"J500", 5);
    ASSERT_EQ(bytes.size(), 3u * 28);
    EXPECT_EQ(bytes.substr(0, 56), head);

    ASSERT_TRUE(scan.BuildIndex(q, 1));
    bytes = testpaths::ReadFileBytes(scan.WorkFilePath());
    ASSERT_EQ(bytes.size(), 3u * 88);
    EXPECT_EQ(bytes.substr(0, 88), I32(john) + I32(0) + U16(L"Smith", 20) + U16(L"John", 20));
    EXPECT_EQ(bytes.substr(176, 88), I32(longName) + I32(2) + U16(L"Wolkenstein-Rodeneg", 20) + U16(L"Maximiliane", 20))
        << "names cut to 19 characters";

    ASSERT_TRUE(scan.BuildIndex(q, 2));
    bytes = testpaths::ReadFileBytes(scan.WorkFilePath());
    EXPECT_EQ(bytes, I32(jon) + I32(0) + U16(L"ABC123DEF456", 12) + std::string("\0\0M\0", 4)) << "CVN record";

    ASSERT_TRUE(scan.BuildIndex(q, 3));
    EXPECT_EQ(testpaths::ReadFileBytes(scan.WorkFilePath()).size(), 3u * 28);
    EXPECT_EQ(scan.RecordCount(), 3);

    // An individual without an id has no type-3 key, like one without a CVN.
    CIndividual none;
    MatchRecord rec;
    EXPECT_FALSE(FillMatchKey(3, none, rec));
    EXPECT_FALSE(FillMatchKey(2, none, rec));

    scan.Close();
    EXPECT_EQ(GetFileAttributesW(f.dir.File(L"family.kym").c_str()), INVALID_FILE_ATTRIBUTES) << "deleted at close";
}

TEST(DuplicateScan, MatchCriteriaTable)
{
    struct Case {
        const char* why;
        const wchar_t *a, *b;  // primary names
        char sexA, sexB;
        const wchar_t *birthA, *birthB, *chrB;
        std::function<void(MatchCriteria&)> set;
        bool pairs;
        int kin;  // 0 none; 1 b is a's child; 2 their fathers' names differ; 3 they agree by Soundex
    };
    auto none = [](MatchCriteria&) {};
    const Case cases[] = {
        {"J500/S530 on both sides", L"John /Smith/", L"Jon /Smyth/", 'M', 'M', L"1850", L"1850", L"", none, true, false},
        {"S530 against S500", L"John /Smith/", L"John /Snow/", 'M', 'M', L"1850", L"1850", L"", none, false, false},
        {"ten years apart", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"1860", L"", none, true, false},
        {"eleven years apart", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"1861", L"", none, false, false},
        {"christening for birth", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"", L"1855", none, true, false},
        {"no reference date", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"", L"", none, false, false},
        {"no date allowed", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"", L"",
         [](MatchCriteria& c) { c.dob = 1; }, true, false},
        {"years 0: same year only", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"1851", L"",
         [](MatchCriteria& c) { c.years = 0; }, false, false},
        {"sex differs", L"Alex /Smith/", L"Alex /Smith/", 'M', 'F', L"1850", L"1850", L"", none, false, false},
        {"parent and child", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"1850", L"", none, false, 1},
        {"fathers differ", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"1850", L"", none, false, 2},
        {"fathers differ, parents not compared", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"1850", L"",
         [](MatchCriteria& c) { c.parents = 0; }, true, 2},
        {"fathers agree by Soundex", L"John /Smith/", L"John /Smith/", 'M', 'M', L"1850", L"1850", L"", none, true, 3},
        {"empty surnames", L"John //", L"John //", 'M', 'M', L"1850", L"1850", L"", none, false, false},
        {"empty surnames allowed", L"John //", L"John //", 'M', 'M', L"1850", L"1850", L"",
         [](MatchCriteria& c) { c.surname = 1; }, true, false},
        {"second given names differ", L"John Paul /Smith/", L"John Peter /Smith/", 'M', 'M', L"1850", L"1850", L"",
         [](MatchCriteria& c) { c.middles = 1; }, false, false},
    };
    for (const Case& c : cases) {
        mkit::Family f(false);
        const LONG a = f.Person(c.a, c.sexA, c.birthA);
        const LONG b = f.Person(c.b, c.sexB, c.birthB, c.chrB);
        if (c.kin == 1) f.Couple(a, f.Person(L"Mary /Jones/", 'F'), {b});
        if (c.kin >= 2) {
            f.Couple(f.Person(L"John /Smith/", 'M'), 0, {a});
            f.Couple(f.Person(c.kin == 2 ? L"Peter /Smith/" : L"Jon /Smyth/", 'M'), 0, {b});
        }
        MatchCriteria criteria;
        c.set(criteria);
        CDuplicateScan scan;
        const auto pairs = Walk(scan, 0, 'p', criteria);
        EXPECT_EQ(!pairs.empty(), c.pairs) << c.why;
        if (c.pairs && !pairs.empty()) {
            EXPECT_EQ(pairs[0], std::make_pair(a, b)) << c.why;
        }
    }
}

TEST(DuplicateScan, EachPairOnceInEitherDirectionAndMergedRecordsPassedOver)
{
    mkit::Family f(false);
    const LONG a = f.Person(L"Αλέξης /Παππάς/", 'M', L"1850");
    const LONG b = f.Person(L"Αλέξης /Παππάς/", 'M', L"1851");
    const LONG c = f.Person(L"Αλέξης /Παππάς/", 'M', L"1852");
    f.Person(L"Иван /Петров/", 'M', L"1850");
    MatchCriteria criteria;
    CDuplicateScan scan;
    using P = std::pair<LONG, LONG>;
    EXPECT_EQ(Walk(scan, 1, 'p', criteria), (std::vector<P>{{a, b}, {a, c}, {b, c}}));
    EXPECT_EQ(Walk(scan, 1, 'q', criteria), (std::vector<P>{{c, b}, {c, a}, {b, a}}));

    // b merged away: a's candidates go on past it to c.
    Quiet q;
    ASSERT_EQ(scan.MarkMerged(scan.FindRecordPosition(b, 1, 0, q), 1), 1);
    CIndividual first;
    ASSERT_EQ(K5_LoadIndividual(a, &first, 9), 1);
    MatchRecord rec;
    rec.SetPosition(scan.FindRecordPosition(a, 1, 0, q));
    EXPECT_EQ(scan.ComparePair(first, rec, 1, 1, a, -1, criteria), c);
    EXPECT_EQ(scan.MarkMerged(scan.RecordCount(), 1), 0);
}

TEST(DuplicateScan, GroupWalkAcceptsWhatThePairByPairWalkAccepts)
{
    // Two long runs (by Soundex, and by full name within them) of both
    // sexes over sixty years, undated and christened-only persons, a
    // person without surname, a parent and child, fathers that differ and
    // further given names: for each criteria set, the groups handed out
    // run by run are the pairs that ComparePair proposes one call after
    // the other.
    mkit::Family f(false);
    const wchar_t* names[] = {L"John /Smith/", L"Jon /Smyth/", L"John Paul /Smith/", L"John Peter /Smith/",
                              L"John //", L"Anna /Berg/"};
    std::vector<LONG> people;
    for (int i = 0; i < 48; ++i) {
        const std::wstring year = std::to_wstring(1820 + (i * 7) % 60);
        const bool undated = i % 11 == 5, christened = i % 9 == 4;
        people.push_back(f.Person(names[i % 6], i % 5 == 2 ? 'F' : 'M', undated || christened ? L"" : year.c_str(),
                                  christened ? year.c_str() : L""));
    }
    f.Couple(people[0], 0, {people[6]});   // parent and child of one name
    f.Couple(f.Person(L"Peter /Smith/", 'M'), 0, {people[12]});
    f.Couple(f.Person(L"Pieter /Smith/", 'M'), 0, {people[18]});
    using Set = std::function<void(MatchCriteria&)>;
    const Set sets[] = {[](MatchCriteria&) {}, [](MatchCriteria& c) { c.dob = 1; },
                        [](MatchCriteria& c) { c.years = 0; }, [](MatchCriteria& c) { c.years = 25; },
                        [](MatchCriteria& c) { c.surname = 1; }, [](MatchCriteria& c) { c.parents = 0; },
                        [](MatchCriteria& c) { c.middles = 1; }, [](MatchCriteria& c) { c.years = -1; }};
    for (int type : {0, 1})
        for (size_t k = 0; k < std::size(sets); ++k) {
            MatchCriteria c;
            sets[k](c);
            CDuplicateScan scan;
            const auto pairs = Walk(scan, type, 'p', c);
            std::vector<std::pair<LONG, LONG>> grouped;
            EXPECT_TRUE(scan.WalkGroups(type, c, [&](int32_t first, const std::vector<int32_t>& accepted) {
                for (int32_t n : accepted) grouped.emplace_back(first, n);
                return true;
            }));
            EXPECT_EQ(grouped, pairs) << "type " << type << ", criteria set " << k;
            EXPECT_EQ(WalkNext(scan, type, c), pairs) << "Next, type " << type << ", criteria set " << k;
            // The duplicates list's rule: a group goes out when someone in
            // it is not listed yet, and lists everyone in it. Asked through
            // the settled test, the walk passes over whom no verdict can
            // matter for, and the same groups go out as from the full walk.
            const auto listedGroups = [&](bool asked) {
                std::set<int32_t> listed;
                std::vector<std::vector<int32_t>> out;
                const auto settled = [&](int32_t rin) { return listed.count(rin) != 0; };
                scan.WalkGroups(type, c, [&](int32_t first, const std::vector<int32_t>& accepted) {
                    std::vector<int32_t> group{first};
                    group.insert(group.end(), accepted.begin(), accepted.end());
                    if (accepted.empty() || std::all_of(group.begin(), group.end(), settled))
                        return true;
                    listed.insert(group.begin(), group.end());
                    out.push_back(group);
                    return true;
                }, asked ? CDuplicateScan::SettledTest(settled) : CDuplicateScan::SettledTest());
                return out;
            };
            const auto groups = listedGroups(false);
            EXPECT_EQ(listedGroups(true), groups) << "settled, type " << type << ", criteria set " << k;
            if (k == 0) {
                EXPECT_LT(groups.size(), pairs.size()) << "some groups add no one: " << type;
                EXPECT_GT(pairs.size(), 20u) << type;
            }
        }
}

TEST(DuplicateScan, NextJudgesARunAgainAfterAMarkOrWithOtherCriteria)
{
    // Next stands on the run's second pair when the candidate after it is
    // merged away: the next pair passes over the merged one. The same
    // run asked again with other criteria is judged by them.
    mkit::Family f(false);
    const LONG a = f.Person(L"Αλέξης /Παππάς/", 'M', L"1850");
    const LONG b = f.Person(L"Αλέξης /Παππάς/", 'M', L"1852");
    const LONG c = f.Person(L"Αλέξης /Παππάς/", 'M', L"1854");
    const LONG d = f.Person(L"Αλέξης /Παππάς/", 'M', L"1861");
    MatchCriteria criteria;
    CDuplicateScan scan;
    using P = std::pair<LONG, LONG>;
    ASSERT_EQ(Walk(scan, 1, 'p', criteria), (std::vector<P>{{a, b}, {a, c}, {b, c}, {b, d}, {c, d}}));
    Proposal p;
    ASSERT_EQ(scan.NextProposal(1, criteria, -1, -1, p), 1);
    ASSERT_EQ(P(p.leftRin, p.rightRin), P(a, b));
    Quiet q;
    ASSERT_EQ(scan.MarkMerged(scan.FindRecordPosition(c, 1, 0, q), 1), 1);
    ASSERT_EQ(scan.NextProposal(1, criteria, p.leftPosition, p.rightPosition, p), 1);
    EXPECT_EQ(P(p.leftRin, p.rightRin), P(b, d)) << "c is merged away, and a and d lie 11 years apart";
    MatchCriteria narrow = criteria;
    narrow.years = 1;
    EXPECT_EQ(scan.NextProposal(1, narrow, -1, -1, p), 0) << "no two left lie within a year";
}

TEST(DuplicateScan, SmallWindowWalksAcrossItsEdgesLikeOneWindow)
{
    // Runs of five, four and three alike persons lie across the edges of a
    // window of three records: the build's writes, the walks in both
    // directions and a merge mark made while its window is held give what
    // one window over the whole file gives.
    mkit::Family f(false);
    std::vector<LONG> greek;
    f.Person(L"Anna /Berg/", 'F', L"1850");
    for (const wchar_t* year : {L"1850", L"1851", L"1852", L"1853", L"1854"})
        greek.push_back(f.Person(L"Αλέξης /Παππάς/", 'M', year));
    for (int i = 0; i < 4; ++i) f.Person(L"Мария /Петрова/", 'F', L"1900");
    f.Person(L"Otto /Lind/", 'M', L"1850");
    for (int i = 0; i < 3; ++i) f.Person(L"小龙 /李/", 'M', L"1920");
    CDuplicateScan small(3), whole;
    const MatchCriteria c;
    for (char d : {'p', 'q'}) {
        const auto pairs = Walk(small, 1, d, c);
        EXPECT_EQ(pairs.size(), 19u) << d;
        EXPECT_EQ(pairs, Walk(whole, 1, d, c)) << d;
    }
    EXPECT_EQ(testpaths::ReadFileBytes(small.WorkFilePath()), testpaths::ReadFileBytes(whole.WorkFilePath()));

    Quiet q;
    for (CDuplicateScan* s : {&small, &whole}) ASSERT_EQ(s->MarkMerged(s->FindRecordPosition(greek[2], 1, 0, q), 1), 1);
    for (char d : {'p', 'q'}) {
        const auto pairs = Walk(small, 1, d, c, 0);
        EXPECT_EQ(pairs.size(), 15u) << d << ": the merged person is proposed no more";
        EXPECT_EQ(pairs, Walk(whole, 1, d, c, 0)) << d;
    }
}

TEST(DuplicateScan, WorkFileIsNeverAFileTheScanDidNotMake)
{
    // A family file whose own name ends in 'm', and a stranger's file
    // where the work file would go: both stay as they are.
    for (const wchar_t* name : {L"x.kym", L"family.kyv"}) {
        mkit::Family f(false);
        f.Person(L"John /Smith/", 'M', L"1850");
        f.Person(L"John /Smith/", 'M', L"1850");
        std::wstring beside = f.path;
        beside.back() = L'm';
        if (std::wstring(name) == L"x.kym") {
            f.Engine().Close();
            ASSERT_TRUE(MoveFileW(f.path.c_str(), f.dir.File(name).c_str()));
            f.path = f.dir.File(name);
            ASSERT_EQ(f.Engine().Open(f.path, kFileCurrent, 0), 1);
            beside = f.path;
        } else {
            testpaths::WriteFileBytes(beside, "not ours");
        }
        const std::string stranger = testpaths::ReadFileBytes(beside);
        CDuplicateScan scan;
        Quiet q;
        ASSERT_TRUE(scan.BuildIndex(q, 0));
        EXPECT_NE(scan.WorkFilePath(), beside);
        EXPECT_EQ(testpaths::ReadFileBytes(scan.WorkFilePath()).size(), 56u);
        const std::wstring work = scan.WorkFilePath();
        scan.Close();
        EXPECT_EQ(testpaths::ReadFileBytes(beside), stranger) << "left alone";
        EXPECT_EQ(GetFileAttributesW(work.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

TEST(DuplicateScan, CancelledOrEmptyBuildLeavesNoFileAndTheNextSearchBuilds)
{
    mkit::Family f(false);
    CDuplicateScan scan;
    Quiet q;
    EXPECT_FALSE(scan.BuildIndex(q, 0)) << "no individuals";
    EXPECT_EQ(scan.FailureMessage(), 0u);
    for (int i = 0; i < 120; ++i) f.Person(i % 2 ? L"Nils /Berg/" : L"Nils /Borg/", 'M', L"1850");
    EXPECT_FALSE(scan.BuildIndex(q, 2)) << "no CVN";

    q.cancelAtWritten = 50;
    EXPECT_FALSE(scan.BuildIndex(q, 0));
    EXPECT_EQ(scan.RecordCount(), 0);
    EXPECT_TRUE(scan.WorkFilePath().empty());
    EXPECT_EQ(GetFileAttributesW(f.dir.File(L"family.kym").c_str()), INVALID_FILE_ATTRIBUTES);

    Quiet go;
    MatchRecord rec;
    EXPECT_EQ(scan.FindNextPair(-1, 0, rec, 'p', 0, 1 << 30, go), 1) << "built again without being asked";
    EXPECT_EQ(scan.RecordCount(), 120);
}

} // namespace
