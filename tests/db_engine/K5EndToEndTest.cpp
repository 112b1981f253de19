// tests/db_engine/K5EndToEndTest.cpp
// A family file built and read through the K5_ functions alone: three
// generations with names, events, ordinances in temples, notes with tagged
// sections, sources, repositories, citations, multimedia items and user
// events; parents, spouses and children linked and reordered; navigation by
// number and by name; a marriage and an individual deleted with their
// cascades; then the file closed, reopened and found as it was.
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One row of input for AddPerson. The text members are bare pointers that own nothing, so a row is
// good only while its strings live; the test passes literals.
struct Person {
    const wchar_t* name;
    char sex;
    const wchar_t* birth;
    const wchar_t* place;
    const wchar_t* temple;  // endowment temple
};

// Fills an individual in memory and stores it with a single add, returning the new number, which
// the caller checks to be above 0. The nickname, baptism and endowment date are the same for
// everyone, so the checks after the reopen can use any surviving person.
LONG AddPerson(const Person& p)
{
    CIndividual ind;
    ind.AddName(new CName(p.name, kNamePrimary));
    ind.AddName(new CName(L"Nick", kNameNickname));
    ind.GetIndividualSex().SetLetter(p.sex);
    ind.GetBirth().GetDate().SetText(p.birth);
    ind.GetBirth().GetPlace().SetText(p.place);
    // A status word in place of a calendar date. It is parsed into the date's Status, which the
    // end of the test compares with a fresh baptism given the same text.
    ind.GetBaptism().GetDate().SetText(L"COMPLETED");
    ind.GetEndowment().GetDate().SetText(L"1 JAN 1990");
    ind.GetEndowment().GetTempleRef().SetCode(p.temple);
    ind.GetEndowment().SetHasTemple(1);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

// Asks for up to count related numbers and drops the zeros at the end, so the result compares
// equal to a short list. With count 8 and two marriages, six zeros go and two numbers stay. A zero
// between two numbers would be kept, and more than count relations would not show.
std::vector<int32_t> RelationOf(LONG n, Relation code, int count)
{
    // The answer is zero-filled to count entries.
    std::vector<int32_t> out((size_t)std::max(count, 3), 0);
    // The buffer has at least three slots even for a count of 2; the resize then cuts it to what
    // was asked for.
    K5_GetRelation(n, code, count, out.data());
    out.resize((size_t)count);
    while (!out.empty() && out.back() == 0) out.pop_back();
    return out;
}

// Copies the note into a string and gives the engine's buffer back through K5_FreeText. A null
// answer becomes an empty string, so the caller cannot tell a missing note from an empty one.
std::wstring Note(LONG n, RecordKind kind)
{
    wchar_t* text = K5_GetNoteText(n, 0, kind, 0, 1, 0);
    std::wstring out = text ? text : L"";
    K5_FreeText(text);
    return out;
}

// What the file holds, read back through K5_ only.
struct Snapshot {
    std::map<LONG, std::wstring> names;     // individual -> primary name
    std::map<LONG, std::wstring> places;    // individual -> birth place
    std::map<LONG, std::wstring> temples;   // individual -> endowment temple
    // Keyed by marriage number, not by individual; the children stand in their family order.
    std::map<LONG, std::vector<int32_t>> children;
    std::map<LONG, std::vector<int32_t>> marriages;
    std::vector<int32_t> alpha;
    std::vector<int32_t> sources;
    // Map equality compares keys as well as values, so a person lost or gained counts as a
    // difference. The vectors compare in order, so a changed order of children, marriages or names
    // fails too.
    bool operator==(const Snapshot& o) const
    {
        return names == o.names && places == o.places && temples == o.temples && children == o.children &&
               marriages == o.marriages && alpha == o.alpha && sources == o.sources;
    }
};

// Reads whatever file the current engine has open, so it must be called between an open and a
// close. Children are reached through their parents' marriages; a marriage with two living spouses
// is read twice, and the second reading replaces the first under the same key.
Snapshot Take()
{
    Snapshot s;
    // Starting at 0 with this-or-next finds the lowest live number, and each next step skips
    // deleted ones: with kid1 deleted, the walk goes from second straight to kid2. An answer of 0
    // ends it.
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        CIndividual ind;
        EXPECT_EQ(K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact), 1);
        s.names[n] = (const wchar_t*)ind.GetNameText(kNamePrimary);
        s.places[n] = (const wchar_t*)ind.GetBirth().GetPlace().GetText();
        s.temples[n] = (const wchar_t*)ind.GetEndowment().GetTemple()->GetCode();
        s.marriages[n] = RelationOf(n, kRelMarriages, 8);
        for (int32_t m : s.marriages[n])
            if (m > 0) s.children[m] = RelationOf(m, kRelChildren, 8);
    }
    s.alpha = K5_GetAlphaOrder();
    std::vector<int32_t> sources;
    // This kind fills a vector with the numbers of all sources in list order instead of loading
    // one record.
    K5_GetRecord(1, kKindAllSources, &sources);
    s.sources = sources;
    return s;
}

} // namespace

TEST(K5EndToEnd, ThreeGenerationsSurviveEditsDeletesAndAReopen)
{
    rlkit::MessageCapture messages;
    DateLibraryScope dates;
    // Locals are destroyed in reverse order, so the engine declared below goes before the
    // directory that holds its file.
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    // The K5_ functions work on one current engine. The earlier one is kept so that it can be put
    // back before this local engine goes out of scope.
    CFamilyFile* previous = K5_SetEngine(&engine);
    const std::wstring path = dir.File(L"family.kyv");
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);

    // Three generations.
    const LONG grandpa = AddPerson({L"Adam /Stone/", 'M', L"1820", L"York", L"LONDO"});
    const LONG grandma = AddPerson({L"Eve /Marsh/", 'F', L"ABT 1822", L"Leeds", L"LONDO"});
    const LONG father = AddPerson({L"Carl /Stone/", 'M', L"3 MAR 1850", L"Boston", L"SLAKE"});
    const LONG mother = AddPerson({L"Dora /Hill/", 'F', L"1852", L"Salem", L"SLAKE"});
    const LONG second = AddPerson({L"Fay /Wood/", 'F', L"1860", L"Troy", L"MANTI"});
    const LONG kid1 = AddPerson({L"Gus /Stone/", 'M', L"1875", L"Boston", L"MANTI"});
    const LONG kid2 = AddPerson({L"Hal /Stone/", 'M', L"1877", L"Boston", L"MANTI"});
    const LONG kid3 = AddPerson({L"Ida /Stone/", 'F', L"1879", L"Boston", L"MANTI"});
    const LONG kid4 = AddPerson({L"Jon /Stone/", 'M', L"1890", L"Troy", L"MANTI"});
    for (LONG n : {grandpa, grandma, father, mother, second, kid1, kid2, kid3, kid4}) ASSERT_GT(n, 0);

    // Spouses and children.
    const LONG old = K5_SetRelation(grandpa, grandma, kRelHusband, 0);
    const LONG fam = K5_SetRelation(father, mother, kRelHusband, 0);
    const LONG fam2 = K5_SetRelation(father, second, kRelHusband, 0);
    ASSERT_GT(old, 0);
    ASSERT_GT(fam, 0);
    ASSERT_GT(fam2, 0);
    // A child is linked to a marriage, not to two people: the second argument is 0 and the last
    // names the family. This makes the father a child of one family and a husband in two others.
    ASSERT_GT(K5_SetRelation(father, 0, kRelParents, old), 0);
    for (LONG kid : {kid1, kid2, kid3}) ASSERT_GT(K5_SetRelation(kid, 0, kRelParents, fam), 0);
    ASSERT_GT(K5_SetRelation(kid4, 0, kRelParents, fam2), 0);

    // The marriage event with its sealing, saved through the marriage codec.
    CMarriage mar;
    ASSERT_EQ(K5_GetRecord(fam, kKindMarriage, &mar, 1, kNavExact), 1);
    // Only kid1 to kid3 belong here, as kid4 hangs on fam2. The same count is 2 after kid1 is
    // deleted.
    EXPECT_EQ(mar.m_nChildCount, 3);
    mar.GetMarriageEvent().GetDate().SetText(L"4 JUL 1874");
    mar.GetMarriageEvent().GetPlace().SetText(L"Boston");
    mar.GetSealingToSpouse().GetTempleRef().SetCode(L"SLAKE");
    mar.GetSealingToSpouse().SetHasTemple(1);
    ASSERT_EQ(K5_UpdateRecord(fam, kKindMarriage, &mar, 0), 1);

    // A marriage object loaded before its first child was linked never cuts
    // the children off when it is saved.
    CMarriage early;
    ASSERT_EQ(K5_GetRecord(old, kKindMarriage, &early, 0, kNavExact), 1);
    // The father is already linked, so the loaded object knows its first child. Clearing the link
    // in a copy imitates an object loaded earlier; the save must still leave the father as the
    // only child.
    CMarriage stale(early);
    stale.m_nFirstChildLink = 0;
    ASSERT_EQ(K5_UpdateRecord(old, kKindMarriage, &stale, 0), 1);
    EXPECT_EQ(RelationOf(old, kRelChildren, 3), std::vector<int32_t>{(int32_t)father});

    // Reorder: children 3, 1, 2; the father's marriages second first.
    const int32_t childOrder[] = {(int32_t)kid3, (int32_t)kid1, (int32_t)kid2};
    ASSERT_EQ(K5_SetOrder(fam, childOrder, kRelChildren, 3), 1);
    const int32_t marriageOrder[] = {(int32_t)fam2, (int32_t)fam};
    ASSERT_EQ(K5_SetOrder(father, marriageOrder, kRelMarriages, 2), 1);
    EXPECT_EQ(RelationOf(fam, kRelChildren, 3), (std::vector<int32_t>{(int32_t)kid3, (int32_t)kid1, (int32_t)kid2}));
    EXPECT_EQ(RelationOf(father, kRelMarriages, 2), (std::vector<int32_t>{(int32_t)fam2, (int32_t)fam}));

    // Notes with tagged sections.
    ASSERT_GT(K5_SetNoteText(father, L"A sailor.", 0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteSection(father, L"born in a storm", L"!BIRTH:", 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(fam, L"Married in church.", 0, 0, kKindMarriage), 0);

    // Repository, source with two multimedia items, citations.
    RepositoryRecord rep;
    rep.m_name = L"County Archive";
    const LONG r = K5_AddRecord(kKindRepository, 0, &rep);
    ASSERT_GT(r, 0);
    SourceRecord src;
    src.m_title = L"Parish Register";
    // The source stores the repository's number, so the repository has to be added first.
    src.m_nRepository = r;
    src.SetNotes(L"Kept in the vestry.");
    CMediaItem* page2 = new CMediaItem;
    page2->m_path = L"page2.jpg";
    page2->m_cType = 'P';
    CMediaItem* page1 = new CMediaItem;
    page1->m_path = L"page1.jpg";
    page1->m_cType = 'P';
    // Media items form a chain through m_pNext, and only its head is handed to the source. After
    // the reopen the second item must again be page2.jpg.
    page1->m_pNext = page2;
    src.SetMediaItems(page1, 1);
    const LONG s = K5_AddRecord(kKindSource, 0, &src);
    ASSERT_GT(s, 0);
    SourceRecord census;
    census.m_title = L"Census 1880";
    const LONG s2 = K5_AddRecord(kKindSource, 0, &census);
    std::map<LONG, LONG> citations;  // individual -> citation of its birth
    for (LONG n : {father, kid1, kid3}) {
        CitationRecord cit;
        cit.m_nSource = s;
        cit.m_nOwner = n;
        cit.m_cOwner = 'B';
        cit.m_text = L"folio 9";
        citations[n] = K5_AddRecord(kKindCitation, 0, &cit);
        ASSERT_GT(citations[n], 0);
    }

    // A user event of a new type, linked into the father's chain.
    CEventType grad;
    grad.SetTitle(L"Graduation");
    // The type is added before the event because the event carries its number.
    const LONG t = K5_AddRecord(kKindEventType, 0, &grad);
    CUserEvent ev(father, 'I', t);
    ev.GetDate().SetText(L"1870");
    ev.GetPlace().SetText(L"Harvard");
    const LONG e = K5_AddRecord(kKindEvent, 0, &ev);
    ASSERT_GT(e, 0);
    ASSERT_EQ(K5_LinkRecord(e, kKindEvent, father, 'I', 0, 0), 1);

    // Navigation by number (deleted numbers skipped) and by name.
    EXPECT_EQ(K5_GetRIN(0L, kRinIndividual, kNavThisOrNext), grandpa);
    EXPECT_EQ(K5_GetRIN(grandpa, kRinIndividual, kNavNext), grandma);
    EXPECT_EQ(K5_GetRIN(kid4 + 5, kRinIndividual, kNavThisOrPrevious), kid4);
    const std::vector<int32_t> alpha = K5_GetAlphaOrder();
    // Nine people with two names each give nine rows, so the nicknames add none.
    ASSERT_EQ(alpha.size(), 9u);
    EXPECT_EQ(alpha.front(), mother) << "Hill, Marsh, Stone..., Wood";
    EXPECT_EQ(alpha.back(), second);
    EXPECT_EQ(alpha[1], grandma);

    // Delete the second marriage: its child loses the family, the father
    // keeps the first one.
    ASSERT_EQ(K5_DeleteRecord(fam2, kKindMarriage), 1);
    EXPECT_EQ(K5_IsRecordDeleted(kKindMarriage, fam2), 1);
    EXPECT_EQ(RelationOf(father, kRelMarriages, 2), std::vector<int32_t>{(int32_t)fam});
    EXPECT_EQ(K5_HasParents(kid4), 0);
    // Delete a child: out of the family, its citation gone, its names freed.
    ASSERT_EQ(K5_DeleteRecord(kid1, kKindIndividual), 1);
    EXPECT_EQ(RelationOf(fam, kRelChildren, 3), (std::vector<int32_t>{(int32_t)kid3, (int32_t)kid2}));
    CitationRecord gone;
    EXPECT_EQ(K5_GetRecord(citations[kid1], kKindCitation, &gone), 0);
    EXPECT_EQ(K5_GetRIN(kid1, kRinIndividual, kNavExact), 0);
    // Nine rows less kid1 make eight: deleting the marriage removed neither the second wife nor
    // kid4.
    EXPECT_EQ(K5_GetAlphaOrder().size(), 8u);
    // Messages from the building and the deletes are dropped here, so the last check covers only
    // the snapshots, the close, the reopen and the reading back.
    messages.Take();

    const Snapshot before = Take();
    EXPECT_EQ(before.children.at(fam), (std::vector<int32_t>{(int32_t)kid3, (int32_t)kid2}));
    // The order follows the titles, not the numbers: "Census 1880" was added second but comes
    // before "Parish Register".
    EXPECT_EQ(before.sources, (std::vector<int32_t>{(int32_t)s2, (int32_t)s}));
    ASSERT_EQ(K5_CloseFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    const Snapshot after = Take();
    EXPECT_TRUE(after == before) << "the reopened file holds what was written";
    EXPECT_EQ(after.temples.at(father), L"SLAKE");
    EXPECT_EQ(after.places.at(grandma), L"Leeds");

    // Everything else comes back as it was written too.
    CMarriage married;
    ASSERT_EQ(K5_GetRecord(fam, kKindMarriage, &married, 1, kNavExact), 1);
    EXPECT_EQ(married.GetMarriageEvent().GetPlace().GetText(), L"Boston");
    EXPECT_EQ(married.GetSealingToSpouse().GetTemple()->GetCode(), L"SLAKE");
    EXPECT_EQ(married.m_nChildCount, 2);
    // Text and section share one note: the plain text, an empty line, then the tag, a space and
    // the section's words.
    EXPECT_EQ(Note(father, kKindIndividual), L"A sailor.\r\n\r\n!BIRTH: born in a storm");
    EXPECT_EQ(Note(fam, kKindMarriage), L"Married in church.");
    SourceRecord register_;
    ASSERT_EQ(K5_GetRecord(s, kKindSource, &register_), 1);
    EXPECT_EQ(register_.m_title, L"Parish Register");
    EXPECT_EQ(register_.m_notes, L"Kept in the vestry.");
    EXPECT_EQ(register_.m_nRepository, r);
    // These two stop the test when they fail, because the line after them follows both pointers.
    ASSERT_NE(register_.GetMediaItems(), nullptr);
    ASSERT_NE(register_.GetMediaItems()->m_pNext, nullptr);
    EXPECT_EQ(register_.GetMediaItems()->m_pNext->m_path, L"page2.jpg");
    std::vector<int32_t> repositories;
    K5_GetRecord(1, kKindRepositoryList, &repositories);
    EXPECT_EQ(repositories, std::vector<int32_t>{(int32_t)r});
    CitationRecord cit;
    ASSERT_EQ(K5_GetRecord(citations[kid3], kKindCitation, &cit), 1);
    EXPECT_EQ(cit.m_text, L"folio 9");
    EXPECT_EQ(cit.m_cOwner, 'B');
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, father, 'I');
    ASSERT_EQ(events, std::vector<int32_t>{(int32_t)e});
    CUserEvent evBack;
    ASSERT_EQ(K5_GetRecord(e, kKindEvent, &evBack, 0, kNavExact), 1);
    EXPECT_EQ(evBack.GetPlace().GetText(), L"Harvard");
    CEventType typeBack;
    ASSERT_EQ(K5_GetRecord(evBack.GetEventTypeNumber(), kKindEventType, &typeBack, 0, kNavExact), 1);
    EXPECT_EQ(typeBack.GetTitle(), L"Graduation");
    CIndividual son;
    ASSERT_EQ(K5_GetRecord(kid3, kKindIndividual, &son, 0, kNavExact), 1);
    EXPECT_EQ(son.m_nParentsMarriage, fam);
    EXPECT_EQ(son.GetNameText(kNameNickname), L"Nick");
    CBaptism completed;
    completed.GetDate().SetText(L"COMPLETED");
    // The status must be above 0 first; otherwise two dates that both failed to parse could
    // compare equal below.
    EXPECT_GT(completed.GetDate().Value().Status, 0);
    EXPECT_EQ(son.GetBaptism().GetDate().Value().Status, completed.GetDate().Value().Status);
    EXPECT_TRUE(messages.Take().empty());

    K5_CloseFile(path.c_str());
    // Null is set if the earlier engine was this very object, since it is about to be destroyed
    // and must not stay current.
    K5_SetEngine(previous == &engine ? nullptr : previous);
}
