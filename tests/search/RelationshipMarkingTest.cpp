// tests/search/RelationshipMarkingTest.cpp
// Relationship marking on a family built through K5_: the stored codes of
// the root, parents, children, siblings, spouse, the spouse's parents and
// siblings and their children, spouses of blood relatives, a cousin married
// to a brother (the blood code wins); a root without marriage; switching
// marking off clears every code and nothing else; the engine's change-log
// switch is off during the run and put back.
#include "search/RelationshipMarking.h"
#include "tests/search/SearchTestFamily.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The load check is an EXPECT, so a failed load is reported but the function goes on and returns
// whatever code the empty individual holds.
std::wstring StoredCode(LONG n)
{
    CIndividual ind;
    EXPECT_EQ(K5_LoadIndividual(n, &ind, 11), 1);
    return (const wchar_t*)ind.GetRelationCode();
}

// Everything of an individual but its relation code, as one text.
std::wstring Everything(LONG n)
{
    CIndividual ind;
    // A record that can't be read gives a fixed text instead of a test failure, so a person lost
    // between two snapshots shows up as a difference.
    if (K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) != 1) return L"(not loaded)";
    CString s;
    // The time stamp and the links to marriage, family and parents are part of the text, so
    // rewriting a record only to change its code must leave them as they were.
    s.Format(L"%s|%c|%s|%s|%s|%u|%d|%d|%d", (LPCWSTR)ind.GetNameText(kNamePrimary), ind.GetSexLetter(),
             (LPCWSTR)ind.GetBirth().GetPlace().GetText(), (LPCWSTR)ind.GetBirth().GetDate().GetDisplayString(),
             (LPCWSTR)ind.GetAddressCity(), ind.GetTimeStamp(), ind.m_nFirstMarriage, ind.m_nFirstFamilyLink,
             ind.m_nParentsMarriage);
    for (uint8_t b : ind.m_uniqueId) s.AppendFormat(L"%02X", b);
    return (const wchar_t*)s;
}

// Records the engine's change-log switch each time the run reports.
struct LoggingProbe : IProgress {
    std::vector<int> seen;
    // The switch is read by setting it, since the call returns the former value. With logging on,
    // the first call returns 1 and turns it off, the second puts 1 back, and 1 is recorded.
    void Sample()
    {
        const int now = K5_SetChangeLogging(0);
        K5_SetChangeLogging(now);
        seen.push_back(now);
    }
    void SetRange(int, int) override { Sample(); }
    void SetPosition(int) override { Sample(); }
    void SetStatusId(UINT) override {}
    int IsCancelled() override { return 0; }
};

} // namespace

TEST(RelationshipMarking, CodesOfTheWholeFamily)
{
    SearchTestFamily f;
    const LONG gpf = f.Person(L"Ole /Berg/", 'M'), gpm = f.Person(L"Kari /Berg/", 'F');
    const LONG rf = f.Person(L"Nils /Berg/", 'M'), rm = f.Person(L"Åsa /Lind/", 'F');
    const LONG root = f.Person(L"Erik /Berg/", 'M'), wife = f.Person(L"山田 /花子/", 'F');
    const LONG sister = f.Person(L"Ingrid /Berg/", 'F'), sisterHusband = f.Person(L"Jonas /Ek/", 'M');
    const LONG brother = f.Person(L"Lars /Berg/", 'M');
    const LONG nephew = f.Person(L"Per /Ek/", 'M'), nephewWife = f.Person(L"Eva /Holm/", 'F');
    const LONG daughter = f.Person(L"Yuki /Berg/", 'F'), son = f.Person(L"Kenta /Berg/", 'U');
    const LONG uncle = f.Person(L"Sven /Berg/", 'M'), cousin = f.Person(L"Maja /Berg/", 'F');
    const LONG wf = f.Person(L"山田 /太郎/", 'M'), wm = f.Person(L"山田 /良子/", 'F');
    const LONG wgf = f.Person(L"山田 /一郎/", 'M');
    const LONG wifeBrother = f.Person(L"山田 /健二/", 'M'), wifeBrotherChild = f.Person(L"山田 /美咲/", 'F');
    const LONG stranger = f.Person(L"Ἀλέξανδρος /Παππᾶς/", 'M');
    f.Couple(gpf, gpm, {rf, uncle});
    f.Couple(rf, rm, {root, sister, brother});
    f.Couple(root, wife, {daughter, son});
    // The sister is the wife here, so her husband gets her digits with an L: she is 1FN1, he is
    // 1ML1.
    f.Couple(sisterHusband, sister, {nephew});
    f.Couple(nephew, nephewWife);
    f.Couple(uncle, 0, {cousin});
    f.Couple(brother, cousin);   // a cousin married to a brother
    f.Couple(wgf, 0, {wf});
    f.Couple(wf, wm, {wife, wifeBrother});
    f.Couple(wifeBrother, 0, {wifeBrotherChild});
    // The stranger is in no family, so the run reaches the expected empty code only if it also
    // clears people it finds no relationship for.
    K5_UpdateIndividualString(stranger, L"3MN3");   // left from an earlier root

    LoggingProbe probe;
    // Logging is on before the run, so a 0 seen by the probe must come from the run itself, and a
    // 1 afterwards shows that it was restored.
    K5_SetChangeLogging(1);
    CRelationshipMarking marking(&probe);
    marking.Run(root, true);

    // The last digit counts generations up from the root, the first one generations down again:
    // the cousin is two up to the grandparents and two down, 2FN2. As the brother's wife alone she
    // would have his digits and an L. The wife's relatives are counted from the wife, so her
    // father is 0ML1. The son was entered with sex U and still gets an M.
    const std::map<LONG, const wchar_t*> expected = {
        {root, L"0MN0"}, {rf, L"0MN1"}, {rm, L"0FN1"}, {gpf, L"0MN2"}, {gpm, L"0FN2"},
        {daughter, L"1FN0"}, {son, L"1MN0"}, {sister, L"1FN1"}, {brother, L"1MN1"},
        {sisterHusband, L"1ML1"}, {nephew, L"2MN1"}, {nephewWife, L"2FL1"},
        {uncle, L"1MN2"}, {cousin, L"2FN2"},
        {wife, L"0FL0"}, {wf, L"0ML1"}, {wm, L"0FL1"}, {wgf, L""}, {wifeBrother, L"1ML1"},
        {wifeBrotherChild, L"2FN1"}, {stranger, L""},
    };
    for (const auto& e : expected) EXPECT_EQ(StoredCode(e.first), e.second) << "RIN " << e.first;

    // Without this check the loop below would pass on a probe that was never called.
    ASSERT_FALSE(probe.seen.empty());
    for (int on : probe.seen) EXPECT_EQ(on, 0) << "no change logging during the run";
    EXPECT_EQ(K5_SetChangeLogging(1), 1) << "the switch is put back";
    EXPECT_TRUE(SearchTestFamily::EngineMessages().empty());
}

TEST(RelationshipMarking, RootWithoutMarriageAndSwitchingOff)
{
    SearchTestFamily f;
    const LONG father = f.Person(L"José /García/", 'M'), mother = f.Person(L"Ana /López/", 'F');
    const LONG root = f.Person(L"Lucía /García/", 'F'), brother = f.Person(L"Pablo /García/", 'M');
    f.Couple(father, mother, {root, brother});
    {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(brother, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.SetAddressCity(L"Sevilla");
        ind.GetBirth().GetPlace().SetText(L"Córdoba, España");
        ind.GetBirth().GetDate().SetText(L"3 MAR 1921");
        ASSERT_EQ(K5_UpdateRecord(brother, kKindIndividual, &ind, 0), 1);
    }
    CRelationshipMarking marking;
    marking.Run(root, true);
    // The sex letter is U although she was entered as F; the married root of the first test has
    // his own letter, 0MN0.
    EXPECT_EQ(StoredCode(root), L"0UN0") << "a root without marriage";
    EXPECT_EQ(StoredCode(brother), L"1MN1");

    // The snapshot is taken while the codes are still set, so the comparison covers just the step
    // that clears them.
    std::map<LONG, std::wstring> before;
    for (LONG n : {father, mother, root, brother}) before[n] = Everything(n);
    marking.Run(root, false);
    // All four people carry a code at this point, so each is written once. The count belongs to
    // the latest run, as the 0 after the next one shows.
    EXPECT_EQ(marking.GetWrittenCount(), 4);
    for (LONG n : {father, mother, root, brother}) {
        EXPECT_EQ(StoredCode(n), L"") << "RIN " << n;
        EXPECT_EQ(Everything(n), before[n]) << "nothing else of RIN " << n << " changes";
    }
    marking.Run(root, false);
    EXPECT_EQ(marking.GetWrittenCount(), 0) << "leaving it off writes nothing";
}
