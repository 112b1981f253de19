// tests/db_engine/DamagedFileTest.cpp
// A small family file, damaged thousands of times at random, is opened and
// every chain of it walked and changed: the engine must report failures by
// its results and never crash or hang (a hang would run into the test's
// time limit).
#include "db/engine/FamilyFileStore.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A family of three generations with names, places, notes, events,
// citations, sources, repositories, event types and multimedia items.
std::string BuildFixture()
{
    kit::MemStore m;
    const char* names[] = {"Anna /Berg/", "Bo /Berg/", "Carl /Dahl/", "Dagny /Ek/", "Erik /Berg/",
                           "Frida /Berg/", "Gustav /Dahl/", "Hanna /Lund/"};
    std::vector<int32_t> p;
    for (const char* name : names) {
        const int32_t n = m.Person(p.size() % 2 ? 'F' : 'M');
        std::vector<uint8_t> rec(namerec::kBufferSize, 0);
        memcpy(rec.data() + namerec::kText, name, strlen(name));
        const int32_t pos = m.store.AppendNameRecord(rec.data(), 1, n, 0, 0);
        m.SetWordOf(kTypeIndividual, n, 0, pos);
        m.SetWordOf(kTypeIndividual, n, 64, m.store.AddString(L"Uppsala", 2));
        m.store.InsertIndexNode(n, pos);
        p.push_back(n);
    }
    const int32_t m1 = m.Marriage(p[0], p[1]), m2 = m.Marriage(p[2], p[3]), m3 = m.Marriage(p[4], p[3]);
    m.Child(m1, p[4]);
    m.Child(m1, p[5], true);
    m.Child(m2, p[6]);
    m.Child(m3, p[7]);
    m.Child(m2, p[7]);
    for (int i = 0; i < 4; ++i) {
        const int32_t e = m.Event(p[i], 'I');
        m.Citation(e, 'U');
    }
    m.Event(m1, 'M');
    m.Citation(p[0], 'B');
    m.Citation(p[0], 'B');
    m.Citation(m1, 'G');
    m.Citation(p[7], 'P');
    const int32_t note = m.store.NewNoteChainFor(p[0], kKindIndividual);
    m.store.WriteNoteBytes(note, std::string(600, 'n'), 0);
    m.store.WriteNoteBytes(m.store.NewNoteChainFor(m1, kKindMarriage), "family note", 0);
    uint8_t src[507], repo[497], et[143], med[62];
    for (const char* title : {"Census", "Bible", "Wills"}) {
        const int32_t s = m.store.NewRecordNumber(kTypeSource, 0, src);
        strcpy((char*)src + 124, title);
        kit::PutWord(src + 480, 1);
        m.store.InsertSourceSorted(src, s);
        m.store.WriteRecord(kTypeSource, s, src);
    }
    const int32_t r = m.store.NewRecordNumber(kTypeRepository, 0, repo);
    strcpy((char*)repo, "Archive");
    m.store.InsertRepositorySorted(repo, r);
    m.store.WriteRecord(kTypeRepository, r, repo);
    for (const wchar_t* title : {L"Graduation", L"Emigration"}) {
        const int32_t t = m.store.NewRecordNumber(kTypeEventType, 0, et);
        kit::PutWord(et, m.store.AddString(title, 4));
        m.store.InsertEventTypeSorted(et, t);
        m.store.WriteRecord(kTypeEventType, t, et);
    }
    int32_t prev = 0;
    for (int i = 0; i < 3; ++i) {
        const int32_t item = m.store.NewRecordNumber(kTypeMedia, 0, med);
        kit::PutWord(med + 0, p[0]);
        kit::PutWord(med + 8, prev);
        med[29] = 100;
        m.store.WriteRecord(kTypeMedia, item, med);
        if (prev) m.SetWordOf(kTypeMedia, prev, 4, item);
        else m.SetWordOf(kTypeIndividual, p[0], 32, item);
        prev = item;
    }
    m.store.DeleteRecord(p[6], kKindIndividual);   // free lists are not empty
    m.store.CloseHandleAndSaveHeader();
    return m.Bytes();
}

// Walks and changes everything reachable; every result must lie in range.
void Exercise(CFamilyFileStore& s, std::mt19937& rng)
{
    uint8_t rec[kMaxRecordSize];
    const int types[] = {kTypeIndividual, kTypeIndexNode, kTypeMarriage, kTypeNote, kTypeFamilyLink,
                         kTypeCitation, kTypeSource, kTypeRepository, kTypeEvent, kTypeEventType,
                         kTypeContact, kTypeMedia};
    for (int type : types) {
        const int32_t highest = s.HeaderWord(FindRecordType(type)->slot);
        const int32_t top = highest < 0 ? 0 : std::min<int32_t>(highest, 40);
        for (int32_t n = 0; n <= top + 1; ++n) {
            const int state = s.GetRecordState(type, n, rec);
            ASSERT_TRUE(state >= -1 && state <= 1);
        }
    }
    const int32_t people = std::min<int32_t>(std::max<int32_t>(s.HighestIndividual(), 0), 40);
    for (int32_t n = 1; n <= people; ++n) {
        std::wstring text;
        s.ReadValidNameRecord(text, nullptr, 0);
        s.HasChildren(n, kKindIndividual);
        s.CountParentFamilies(n);
        s.HasParents(n);
        s.ReadNoteBytes(s.GetNoteChainHead(n, kKindIndividual), false);
        s.FindMediaChainStart(s.GetMediaLink(n, kKindIndividual));
        for (char letter : {'I', 'B', 'P'}) s.FindCitationChainStart(s.CitationChainHead(n, letter, 0, 0));
        s.EventChainHead(n, 'I', 0, 0);
        const int32_t next = s.IndexNext(n), prev = s.IndexPrevious(n);
        ASSERT_TRUE(next >= 0 && prev >= 0);
        s.NavigateIndex(n, 112, 0);
        s.RecountCitationBytes(n);
        uint8_t link[46];
        for (int32_t m = 1; m <= 3; ++m) s.FindChildLink(m, n, link);
    }
    s.FindStringText(L"Uppsala", 2, nullptr);
    // Changes, each of which walks chains of its own.
    std::uniform_int_distribution<int32_t> pick(0, 12);
    s.AddString(L"Stockholm", 2);
    s.AddString(L"Census", 5);
    s.DeleteRecord(pick(rng), kKindIndividual);
    s.DeleteRecord(pick(rng), kKindMarriage);
    s.DeleteRecord(pick(rng), kKindCitation);
    s.DeleteRecord(pick(rng), kKindSource);
    s.DeleteRecord(pick(rng), kKindRepository);
    s.DeleteRecord(pick(rng), kKindEventType);
    s.DeleteRecord(pick(rng), kKindEvent);
    s.DeleteRecord(pick(rng), kKindNote);
    s.MoveChildToMarriage(pick(rng), pick(rng), pick(rng), (int)(rng() & 1));
    s.LinkCitation(pick(rng), pick(rng), "IBUpPG"[rng() % 6]);
    s.AppendMarriageToChain(pick(rng), pick(rng), 'I', 0, 0);
    s.MoveEvent(pick(rng), pick(rng), pick(rng), 'I');
    s.WriteNoteBytes(s.NewNoteRecordNumber(1, pick(rng), 'I'), std::string(300, 'x'), 0);
    uint8_t ind[221];
    int reused = 0;
    const int32_t n = s.NewIndividualNumber(1, ind, &reused);
    std::vector<uint8_t> name(namerec::kBufferSize, 0);
    memcpy(name.data() + namerec::kText, "Ny /Person/", 11);
    const int32_t pos = s.AppendNameRecord(name.data(), 1, n, 0, 0);
    if (n > 0) s.InsertIndexNode(n, pos);
}

TEST(DamagedFiles, RandomDamageIsReportedNeverFatal)
{
    const std::string pristine = BuildFixture();
    std::vector<size_t> used;   // bytes that carry something
    for (size_t i = 0; i < pristine.size(); ++i)
        if (pristine[i] != 0 || i < 1685) used.push_back(i);
    std::mt19937 rng(20261214);
    int opened = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string f = pristine;
        const int damages = 1 + (int)(rng() % 6);
        for (int d = 0; d < damages; ++d) {
            size_t at = used[rng() % used.size()];
            switch (rng() % 5) {
            case 0: f[at] = (char)rng(); break;
            case 1: at &= ~(size_t)3; kit::PutWord(f, std::min(at, f.size() - 4), (int32_t)(rng() % 16)); break;
            case 2: at &= ~(size_t)3; kit::PutWord(f, std::min(at, f.size() - 4), -1); break;
            case 3: kit::PutWord(f, std::min(at, f.size() - 4), (int32_t)rng()); break;
            default: f[at] ^= (char)(1 << (rng() % 8)); break;
            }
        }
        if (rng() % 20 == 0) f.resize(rng() % f.size());
        kit::MemoryOpener files;
        files.Set(L"d.kyv", f);
        CFamilyFileStore store;
        store.SetFileOpener(&files);
        const int r = store.OpenStore(L"d.kyv", 0);
        ASSERT_TRUE(r == 1 || r == -1) << round;
        if (r != 1) {
            ++refused;
            continue;
        }
        ++opened;
        Exercise(store, rng);
        ASSERT_FALSE(HasFatalFailure()) << "round " << round;
        EXPECT_EQ(store.CloseHandleAndSaveHeader(), 1);
        // What the engine wrote opens again (or is refused cleanly).
        const int again = store.OpenStore(L"d.kyv", 1);
        EXPECT_TRUE(again == 1 || again == -1);
        store.CloseHandleAndSaveHeader();
    }
    EXPECT_GT(opened, 1000);
    EXPECT_GT(refused, 50);
}

} // namespace
