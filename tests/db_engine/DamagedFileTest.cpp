// tests/db_engine/DamagedFileTest.cpp
// Damaged family files. A small one, damaged thousands of times at random,
// is opened for repair and every chain of it walked and changed: the engine
// must report failures by its results and never crash or hang (a hang would
// run into the test's time limit). A larger one has each header count set
// to values that cannot be true: it opens read-only and says so, every K5_
// call made on opening it ends within a bounded number of steps, throws
// nothing and writes nothing.
#include "db/engine/FamilyFileStore.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/EngineTestKit.h"
#include "tests/db_engine/RecordLayerKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    const int32_t note = m.store.NewNoteChainFor(p[0], CodeOf(kKindIndividual));
    m.store.WriteNoteBytes(note, std::string(600, 'n'), 0);
    m.store.WriteNoteBytes(m.store.NewNoteChainFor(m1, CodeOf(kKindMarriage)), "family note", 0);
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
    m.store.DeleteRecord(p[6], CodeOf(kKindIndividual));   // free lists are not empty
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
        s.HasChildren(n, CodeOf(kKindIndividual));
        s.CountParentFamilies(n);
        s.HasParents(n);
        s.ReadNoteBytes(s.GetNoteChainHead(n, CodeOf(kKindIndividual)), false);
        s.FindMediaChainStart(s.GetMediaLink(n, CodeOf(kKindIndividual)));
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
    s.DeleteRecord(pick(rng), CodeOf(kKindIndividual));
    s.DeleteRecord(pick(rng), CodeOf(kKindMarriage));
    s.DeleteRecord(pick(rng), CodeOf(kKindCitation));
    s.DeleteRecord(pick(rng), CodeOf(kKindSource));
    s.DeleteRecord(pick(rng), CodeOf(kKindRepository));
    s.DeleteRecord(pick(rng), CodeOf(kKindEventType));
    s.DeleteRecord(pick(rng), CodeOf(kKindEvent));
    s.DeleteRecord(pick(rng), CodeOf(kKindNote));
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
    int opened = 0, damaged = 0, refused = 0;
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
        // Opened for repair: writable even when the header lies, so that
        // the changes below run on the damage.
        const int r = store.OpenStore(L"d.kyv", 0, true);
        ASSERT_TRUE(r == 1 || r == -1) << round;
        if (r != 1) {
            ++refused;
            continue;
        }
        ++opened;
        if (store.IsDamaged()) ++damaged;
        Exercise(store, rng);
        ASSERT_FALSE(HasFatalFailure()) << "round " << round;
        EXPECT_EQ(store.CloseHandleAndSaveHeader(), 1);
        // What the engine wrote opens again (or is refused cleanly).
        const int again = store.OpenStore(L"d.kyv", 1);
        EXPECT_TRUE(again == 1 || again == -1);
        store.CloseHandleAndSaveHeader();
    }
    // The damage reaches all three outcomes: sound enough to open, a header
    // found lying, and no family file at all.
    EXPECT_GT(opened, 1000);
    EXPECT_GT(damaged, 100);
    EXPECT_GT(refused, 30);
}

// ---- Header words that lie ------------------------------------------------------------

// A family file with more than one block of every fixed-size type, of both
// string pools and of the name records, and (with freeLists) with records
// on every free list, built through the engine and the K5_ functions.
std::string BuildHeaderFixture(bool freeLists = true)
{
    rlkit::K5FamilyFile k;
    CFamilyFile& f = k.file;
    const char* given[] = {"Anna", "Bo", "Carl", "Dagny", "Erik", "Frida", "Gustav", "Hanna", "Ingrid", "Johan"};
    const char* surnames[] = {"Berg", "Dahl", "Ek", "Lund", "Holm", "Nord", "Wall"};
    std::vector<int32_t> people;
    for (int i = 0; i < 520; ++i) {  // index nodes: 512 per block
        const std::string name = std::string(given[(i * 7) % 10]) + " /" + surnames[(i * 3) % 7] +
                                 std::to_string((i * 37) % 521) + "/";
        people.push_back(k.Named(name.c_str(), i % 2 ? 'F' : 'M'));
    }
    for (int i = 0; i < 450; ++i) {
        f.AddString((L"Parish of Saint Lucia " + std::to_wstring(i)).c_str(), 2);       // pool A
        f.AddString((L"Occupation: cooper and carter " + std::to_wstring(i)).c_str(), 5);  // pool B
    }
    // Blank records of the other kinds, each past its first block.
    const struct {
        RecordKind kind;
        int count;
    } blanks[] = {{kKindMarriage, 90}, {kKindEvent, 150}, {kKindEventType, 70}, {kKindFamilyLink, 190},
                  {kKindContact, 150}, {kKindMedia, 140}, {kKindSource, 20}, {kKindRepository, 20}};
    for (const auto& b : blanks)
        for (int i = 0; i < b.count; ++i) EXPECT_GT(K5_AddRecord(b.kind, 0, nullptr), 0) << CodeOf(b.kind);
    uint8_t rec[kMaxRecordSize];
    for (int i = 0; i < 70; ++i) {
        const int32_t c = f.NewRecordNumber(kTypeCitation, 0, rec);
        f.WriteRecord(kTypeCitation, c, rec);
    }
    for (int i = 0; i < 40; ++i) f.NewNoteRecordNumber(0, people[(size_t)i], 'I');
    // Every free list holds records.
    if (!freeLists) {
        f.Close();
        return k.files.Get(k.path);
    }
    for (int32_t n : {people[5], people[77], people[300]}) EXPECT_EQ(K5_DeleteRecord(n, kKindIndividual), 1);
    for (RecordKind kind : {kKindMarriage, kKindEvent, kKindEventType, kKindFamilyLink, kKindSource, kKindRepository})
        EXPECT_EQ(K5_DeleteRecord(3, kind), 1) << CodeOf(kind);
    for (int type : {kTypeCitation, kTypeContact}) EXPECT_EQ(f.PushDeleted(type, 3), 1);
    f.FreeNoteChain(7);
    f.Close();
    return k.files.Get(k.path);
}

// The header words the check covers: each with what lies one past what the
// file's blocks can hold, whether 0 is a value the word can truly have, and
// whether the blocks may settle a wrong value (a highest number found from
// the records, a free count from its list).
struct HeaderWord {
    int offset;
    std::string what;
    int32_t onePast;
    bool zeroPossible;
    bool settleable = false;
};

std::vector<HeaderWord> HeaderWords(const std::string& pristine)
{
    kit::MemoryOpener files;
    files.Set(L"p.kyv", pristine);
    CFamilyFileStore s;
    s.SetFileOpener(&files);
    EXPECT_EQ(s.OpenStore(L"p.kyv", 1), 1);
    EXPECT_TRUE(s.HeaderDamages().empty());
    std::vector<HeaderWord> words;
    const char* names[] = {"individuals", "index nodes", "marriages", "notes", "family links", "citations",
                           "sources", "repositories", "events", "event types", "contacts", "multimedia"};
    const int types[] = {kTypeIndividual, kTypeIndexNode, kTypeMarriage, kTypeNote, kTypeFamilyLink, kTypeCitation,
                         kTypeSource, kTypeRepository, kTypeEvent, kTypeEventType, kTypeContact, kTypeMedia};
    for (int i = 0; i < 12; ++i) {
        const RecordTypeInfo& t = *FindRecordType(types[i]);
        const int32_t past = (int32_t)s.CapacityOf(t.type) + 1;
        const std::string name = names[i];
        words.push_back({t.slot + hdr::kSlotHighest, name + " highest", past, false, true});
        words.push_back({t.slot + hdr::kSlotBlocks, name + " blocks", (int32_t)s.BlocksOfType(t.type) + 1, false});
        words.push_back({t.slot + hdr::kSlotFreeHead, name + " free head", past, false});
        words.push_back({t.slot + hdr::kSlotFreeCount, name + " free count", past, false, true});
    }
    const int32_t nodesPast = (int32_t)s.CapacityOf(kTypeIndexNode) + 1;
    words.push_back({hdr::kIndexRootCopy, "index root copy", nodesPast, true});
    words.push_back({hdr::kIndexRoot, "index root", nodesPast, true});
    words.push_back({hdr::kSourceRoot, "source root", (int32_t)s.CapacityOf(kTypeSource) + 1, true});
    words.push_back({hdr::kRepositoryRoot, "repository root", (int32_t)s.CapacityOf(kTypeRepository) + 1, true});
    words.push_back({hdr::kEventTypeRoot, "event-type root", (int32_t)s.CapacityOf(kTypeEventType) + 1, true});
    const struct {
        int base;
        int type;
        const char* name;
    } areas[] = {{hdr::kPoolA, kTypePoolA, "pool A"}, {hdr::kPoolB, kTypePoolB, "pool B"},
                 {hdr::kNameArea, kTypeName, "names"}};
    for (const auto& a : areas) {
        const std::string name = a.name;
        const int32_t blocks = (int32_t)s.BlocksOfType(a.type), end = s.HeaderWord(a.base + 16);
        words.push_back({a.base, name + " count", blocks * 4096 + 1, false});
        words.push_back({a.base + 4, name + " blocks", blocks + 1, false});
        words.push_back({a.base + 8, name + " first", end, false});
        words.push_back({a.base + 12, name + " next", end + 1, false});
        words.push_back({a.base + 16, name + " end", end + geo::kBlockSize, false});
    }
    words.push_back({hdr::kNameArea + 20, "names free head", s.HeaderWord(hdr::kNameArea + 12), false});
    words.push_back({hdr::kNameArea + 24, "names free count", s.HeaderWord(hdr::kNameArea) + 1, false});
    words.push_back({hdr::kUsedBlocks, "used blocks", (int32_t)((pristine.size() - 12288) / 8192) + 1, false});
    words.push_back({hdr::kSegments, "segments", 2, false});
    s.CloseHandleAndSaveHeader();
    return words;
}

// True when the file opens with a header found sound: no word wrong.
bool OpensSound(const std::string& bytes)
{
    kit::MemoryOpener files;
    files.Set(L"s.kyv", bytes);
    CFamilyFileStore s;
    s.SetFileOpener(&files);
    return s.OpenStore(L"s.kyv", 1) == 1 && s.HeaderDamages().empty();
}

// Every K5_ call the program makes on opening a file, each with the number
// of steps (records located, positions read or written) it took.
struct Call {
    const char* what;
    std::function<void()> run;
};

std::vector<Call> OpeningCalls(CFamilyFile& engine)
{
    return {
        {"alphabetical order", [] { K5_GetAlphaOrder(); }},
        {"record-number order",
         [&] { EXPECT_LE((int64_t)K5_GetRinOrder().size(), engine.CapacityOf(kTypeIndividual)); }},
        {"positions", [] { K5_GetAlphaPosition(9); K5_GetRinOrderPosition(9); }},
        {"counts",
         [&] {
             EXPECT_LE(K5_GetActiveRecordCount(kKindIndividual), engine.CapacityOf(kTypeIndividual));
             EXPECT_LE(K5_GetActiveRecordCount(kKindMarriage), engine.CapacityOf(kTypeMarriage));
             for (RecordKind kind : {kKindIndividual, kKindMarriage, kKindNote, kKindSource, kKindRepository,
                                     kKindCitation, kKindEvent, kKindEventType, kKindFamilyLink, kKindMedia})
                 EXPECT_LE(K5_GetHighestRecordNumber(kind), engine.CapacityOf(FindRecordTypeOfKind(CodeOf(kind))->type));
         }},
        {"first and last by number",
         [] {
             K5_GetRIN(0L, kRinIndividual, kNavThisOrNext);
             K5_GetRIN(0x7FFFFFFFL, kRinIndividual, kNavThisOrPrevious);
             K5_GetRIN(0x7FFFFFFEL, kRinMarriage, kNavPrevious);
             K5_GetRIN(0L, kRinMarriage, kNavThisOrNext);
         }},
        {"walk by number",
         [&] {
             int64_t walked = 0;
             for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0 && walked <= engine.CapacityOf(kTypeIndividual);
                  n = K5_GetRIN(n, kRinIndividual, kNavNext))
                 ++walked;
             EXPECT_LE(walked, engine.CapacityOf(kTypeIndividual));
         }},
        {"walk by name",
         [] {
             K5_GetRIN(L"Berg, Anna", kRinByName, kNavThisOrNext);
             CIndividual ind;
             for (LONG p = 1; p <= 40; ++p) K5_GetRecord(p, kRinAlphaPosition, &ind, 0, kNavExact);
             K5_FindInAlphaOrder(L"Dahl", 1, nullptr);
         }},
        {"event-type lookup", [] { K5_FindEventTypeByTitle(L"No such title", nullptr); }},
        {"load", [] {
             CIndividual ind;
             K5_GetRecord(K5_GetRIN(0L, kRinIndividual, kNavThisOrNext), kKindIndividual, &ind, 0, kNavExact);
             CMarriage mar;
             K5_GetRecord(K5_GetRIN(0L, kRinMarriage, kNavThisOrNext), kKindMarriage, &mar, 1, kNavExact);
         }},
        {"add", [] {
             CIndividual ind;
             ind.AddName(new CName(L"Nya /Person/", kNamePrimary));
             K5_AddRecord(kKindIndividual, 1, &ind);
         }},
        {"update", [] {
             CIndividual ind;
             const LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext);
             if (K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact)) K5_UpdateRecord(n, kKindIndividual, &ind, 0);
         }},
        {"child added", [] { K5_SetRelation(K5_GetRIN(0x7FFFFFFFL, kRinIndividual, kNavThisOrPrevious), 0, kRelParents, K5_GetRIN(0L, kRinMarriage, kNavThisOrNext)); }},
        {"link added", [] { K5_AddRecord(kKindFamilyLink, 0, nullptr); }},
        {"delete", [] { K5_DeleteRecord(K5_GetRIN(0L, kRinIndividual, kNavThisOrNext), kKindIndividual); }},
    };
}

// Each header word set to 0, -1, the largest number, one past what the
// blocks hold and a random value: the file opens read-only and says it is
// damaged, every call on opening it ends within a bounded number of steps
// without an exception, and the file stays as it was. A highest number or
// free count may instead be settled by the blocks: then the file opens
// writable and says so once, and what it writes opens sound.
TEST(DamagedFiles, HeaderCountsThatCannotBeTrue)
{
    DateLibraryScope dates;
    const std::string pristine = BuildHeaderFixture();
    rlkit::MessageCapture messages;
    // A sound walk reads each record a few times at most; the file's size
    // bounds the records it holds (16 bytes the smallest).
    const uint64_t stepBound = 8 * (pristine.size() / 16);
    std::mt19937 rng(1214);
    int cases = 0;
    for (const HeaderWord& w : HeaderWords(pristine)) {
        const int32_t found = kit::Word(pristine, (size_t)w.offset);
        for (int32_t value : {0, -1, 0x7FFFFFFF, w.onePast, (int32_t)rng()}) {
            if (value == found || (value == 0 && w.zeroPossible)) continue;
            SCOPED_TRACE(w.what + " = " + std::to_string(value));
            std::string damaged = pristine;
            kit::PutWord(damaged, (size_t)w.offset, value);
            kit::MemoryOpener files;
            files.Set(L"d.kyv", damaged);
            CFamilyFile engine;
            engine.SetFileOpener(&files);
            CFamilyFile* previous = K5_SetEngine(&engine);
            messages.Take();
            const int opened = K5_OpenFile(L"d.kyv", kFileCurrent);
            const bool settled = opened == 1 && w.settleable;
            EXPECT_EQ(opened, settled ? 1 : 2);
            EXPECT_EQ(messages.Take().size(), 1u) << "the damage is reported";
            EXPECT_EQ(engine.IsReadOnly(), !settled);
            const std::vector<HeaderDamage>& damages = engine.HeaderDamages();
            EXPECT_TRUE(std::any_of(damages.begin(), damages.end(), [&](const HeaderDamage& d) {
                return d.offset == w.offset && d.found == value && d.settled == settled;
            })) << "the word itself is named";
            for (const Call& call : OpeningCalls(engine)) {
                const uint64_t before = engine.AccessCount();
                try {
                    call.run();
                } catch (...) {
                    ADD_FAILURE() << call.what << ": an exception left the K5_ functions";
                }
                EXPECT_LE(engine.AccessCount() - before, stepBound) << call.what;
            }
            K5_CloseFile(nullptr);
            if (settled)
                EXPECT_TRUE(OpensSound(files.Get(L"d.kyv"))) << "the settled words written back";
            else
                EXPECT_TRUE(files.Get(L"d.kyv") == damaged) << "nothing written back";
            K5_SetEngine(previous);
            ++cases;
        }
    }
    EXPECT_GT(cases, 300);
}

// Opened for repair, a file whose highest family link lies far beyond its
// blocks is writable, and adding a child adds one link record: the file
// grows by the block that record needs at most, not by the gap.
TEST(DamagedFiles, RepairOpenWorksFromWhatTheBlocksHold)
{
    DateLibraryScope dates;
    const std::string pristine = BuildHeaderFixture();
    std::string damaged = pristine;
    kit::PutWord(damaged, 230, 17500000);  // highest family link
    kit::PutWord(damaged, 242, 0);         // and an empty free list
    kit::PutWord(damaged, 246, 0);
    rlkit::MessageCapture messages;
    kit::MemoryOpener files;
    files.Set(L"r.kyv", damaged);
    CFamilyFile engine;
    engine.SetFileOpener(&files);
    CFamilyFile* previous = K5_SetEngine(&engine);
    EXPECT_EQ(engine.OpenForRepair(L"r.kyv"), 2);
    EXPECT_TRUE(messages.Take().empty()) << "the repair reports, not the open";
    EXPECT_FALSE(engine.IsReadOnly());
    const int32_t links = engine.GetHighestRecordNumber(CodeOf(kKindFamilyLink));
    EXPECT_EQ(links, engine.CapacityOf(kTypeFamilyLink));
    EXPECT_GT(K5_SetRelation(K5_GetRIN(0x7FFFFFFFL, kRinIndividual, kNavThisOrPrevious), 0, kRelParents, K5_GetRIN(0L, kRinMarriage, kNavThisOrNext)), 0);
    EXPECT_EQ(engine.GetHighestRecordNumber(CodeOf(kKindFamilyLink)), links + 1);
    K5_CloseFile(nullptr);
    EXPECT_LE(files.Get(L"r.kyv").size(), damaged.size() + 8192);
    K5_SetEngine(previous);
}

// An exception inside the engine (memory running out while a record is
// read) ends the K5_ call with its failure result and the engine's message.
TEST(DamagedFiles, ExceptionsNeverLeaveTheK5Functions)
{
    DateLibraryScope dates;
    // No free lists: the open walks none, so the index nodes the calls
    // below read are not yet in the page cache and their reads throw.
    const std::string pristine = BuildHeaderFixture(false);
    rlkit::MessageCapture messages;
    for (int thrown : {1, 2}) {
        SCOPED_TRACE(thrown == 1 ? "std::bad_alloc" : "CMemoryException");
        kit::MemoryOpener files;
        files.Set(L"x.kyv", pristine);
        CFamilyFile engine;
        engine.SetFileOpener(&files);
        CFamilyFile* previous = K5_SetEngine(&engine);
        ASSERT_EQ(K5_OpenFile(L"x.kyv", kFileCurrent), 1);
        messages.Take();
        files.readThrows = thrown;
        CIndividual ind;
        try {
            EXPECT_EQ(K5_GetRecord(1, kKindIndividual, &ind, 0, kNavExact), 0);
            EXPECT_TRUE(K5_GetAlphaOrder().empty());
            EXPECT_EQ(K5_GetAlphaPosition(1), -1);
            EXPECT_EQ(K5_FindEventTypeByTitle(L"Graduation", nullptr), 0);
        } catch (...) {
            ADD_FAILURE() << "an exception left the K5_ functions";
        }
        EXPECT_EQ(messages.Take().size(), 4u) << "each failure shows the engine's message";
        files.readThrows = 0;
        K5_CloseFile(nullptr);
        K5_SetEngine(previous);
    }
}

// ---- Free lists that lie ---------------------------------------------------------------

// A record kind with a free list, and one add that takes a number from it.
struct FreeList {
    const char* what;
    int type;
    std::function<int32_t(CFamilyFile&)> add;
};

std::vector<FreeList> FreeLists()
{
    auto byKind = [](RecordKind kind) { return [kind](CFamilyFile&) { return (int32_t)K5_AddRecord(kind, 1, nullptr); }; };
    return {
        {"individuals", kTypeIndividual, byKind(kKindIndividual)},
        {"index nodes", kTypeIndexNode, byKind(kKindIndividual)},
        {"marriages", kTypeMarriage, byKind(kKindMarriage)},
        {"notes", kTypeNote, [](CFamilyFile& f) { return f.NewNoteRecordNumber(1, 1, 'I'); }},
        {"family links", kTypeFamilyLink, byKind(kKindFamilyLink)},
        {"citations", kTypeCitation,
         [](CFamilyFile& f) {
             uint8_t rec[kMaxRecordSize];
             const int32_t n = f.NewRecordNumber(kTypeCitation, 1, rec);
             return n > 0 && f.WriteRecord(kTypeCitation, n, rec) ? n : 0;
         }},
        {"sources", kTypeSource, byKind(kKindSource)},
        {"repositories", kTypeRepository, byKind(kKindRepository)},
        {"events", kTypeEvent, byKind(kKindEvent)},
        {"event types", kTypeEventType, byKind(kKindEventType)},
        {"contacts", kTypeContact, byKind(kKindContact)},
    };
}

// A file changed through the block store (records written as the engine writes them).
std::string ChangedFile(const std::string& bytes, const std::function<void(CFamilyFileStore&)>& change)
{
    kit::MemoryOpener files;
    files.Set(L"c.kyv", bytes);
    CFamilyFileStore s;
    s.SetFileOpener(&files);
    EXPECT_EQ(s.OpenStore(L"c.kyv", 0), 1);
    EXPECT_TRUE(s.HeaderDamages().empty());
    change(s);
    s.CloseHandleAndSaveHeader();
    return files.Get(L"c.kyv");
}

// What became of a file opened by the program, given one add of the list's
// kind and closed: its open result (1 writable, 2 damaged and read-only),
// the numbers the two adds got, and the file as written.
struct AddOutcome {
    int opened = 0;
    int32_t first = 0, second = 0;
    std::string after;
};

// afterOpen, when given, changes the open file first (damage made behind
// the open's checks).
AddOutcome OpenAndAdd(const std::string& bytes, const FreeList& list,
                      const std::function<void(CFamilyFile&)>& afterOpen = nullptr)
{
    kit::MemoryOpener files;
    files.Set(L"a.kyv", bytes);
    CFamilyFile engine;
    engine.SetFileOpener(&files);
    CFamilyFile* previous = K5_SetEngine(&engine);
    AddOutcome out;
    out.opened = K5_OpenFile(L"a.kyv", kFileCurrent);
    if (afterOpen) afterOpen(engine);
    out.first = list.add(engine);
    out.second = list.add(engine);
    K5_CloseFile(nullptr);
    K5_SetEngine(previous);
    out.after = files.Get(L"a.kyv");
    return out;
}

// A free-list head aimed at a live record (record 1): the open sees it and
// keeps the file read-only with the damage message; nothing is written.
TEST(DamagedFiles, FreeListHeadAtALiveRecordIsFoundAtOpen)
{
    DateLibraryScope dates;
    const std::string pristine = BuildHeaderFixture();
    rlkit::MessageCapture messages;
    for (const FreeList& list : FreeLists()) {
        SCOPED_TRACE(list.what);
        const size_t headAt = (size_t)FindRecordType(list.type)->slot + hdr::kSlotFreeHead;
        ASSERT_GT(kit::Word(pristine, headAt), 1) << "the fixture's list holds a record";
        std::string damaged = pristine;
        kit::PutWord(damaged, headAt, 1);
        messages.Take();
        const AddOutcome r = OpenAndAdd(damaged, list);
        EXPECT_EQ(r.opened, 2);
        EXPECT_EQ(messages.Take().size(), 1u) << "the damage is reported";
        EXPECT_TRUE(r.after == damaged) << "nothing written";
    }
}

// The header wiped from its first type slot (22) to the end of the
// block-count table: every count is zero, as in an empty file, while the
// segment maps still list the blocks. The open compares the table with the
// maps, keeps the file read-only with the damage message, and an add
// changes nothing: no record is overwritten and no block appended.
TEST(DamagedFiles, HeaderWipedToTheEndOfTheBlockTableIsFoundAtOpen)
{
    DateLibraryScope dates;
    const std::string pristine = BuildHeaderFixture();
    std::string wiped = pristine;
    std::fill(wiped.begin() + 22, wiped.begin() + geo::kTableOffset + geo::kTableSize, '\0');
    rlkit::MessageCapture messages;
    messages.Take();
    const AddOutcome r = OpenAndAdd(wiped, FreeLists().front());
    EXPECT_EQ(r.opened, 2);
    EXPECT_EQ(messages.Take().size(), 1u) << "the damage is reported";
    EXPECT_EQ(r.first, 0) << "no number for an add that writes nothing";
    EXPECT_TRUE(r.after == wiped) << "nothing written";

    // The engine works from what the blocks prove: every individual loads.
    kit::MemoryOpener files;
    files.Set(L"w.kyv", wiped);
    CFamilyFile engine;
    engine.SetFileOpener(&files);
    CFamilyFile* previous = K5_SetEngine(&engine);
    ASSERT_EQ(K5_OpenFile(L"w.kyv", kFileCurrent), 2);
    const std::vector<HeaderDamage>& damages = engine.HeaderDamages();
    EXPECT_TRUE(std::any_of(damages.begin(), damages.end(), [](const HeaderDamage& d) {
        return d.offset == geo::kTableOffset + 2 * (kTypeIndividual - 1) && d.found == 0 && d.used > 0;
    })) << "the table entry of the individuals is named";
    int loaded = 0;
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        CIndividual ind;
        loaded += K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) == 1 && ind.GetNameText(kNamePrimary)[0] != 0;
    }
    EXPECT_EQ(loaded, 520 - 3) << "the live individuals of the fixture";
    K5_CloseFile(nullptr);
    EXPECT_TRUE(files.Get(L"w.kyv") == wiped);
    K5_SetEngine(previous);
    messages.Take();
}

// A list whose head is free but whose link leads to a live record, to the
// head itself or past the highest number. The open walks the list and
// keeps the file read-only. The same damage made behind the open (in a
// session): the add takes the head, the next one a new number, the live
// record is left as it was and the file opens sound again.
TEST(DamagedFiles, FreeListLinksAreCheckedBeforeTheHeadMoves)
{
    DateLibraryScope dates;
    const std::string pristine = BuildHeaderFixture();
    rlkit::MessageCapture messages;
    for (const FreeList& list : FreeLists()) {
        const RecordTypeInfo& t = *FindRecordType(list.type);
        const int32_t head = kit::Word(pristine, (size_t)t.slot + hdr::kSlotFreeHead);
        const int32_t highest = kit::Word(pristine, (size_t)t.slot + hdr::kSlotHighest);
        const struct {
            const char* why;
            int32_t link;
        } links[] = {{"a live record", 1}, {"itself", head}, {"past the highest", highest + 1}};
        for (const auto& l : links) {
            SCOPED_TRACE(std::string(list.what) + ", link to " + l.why);
            uint8_t live[kMaxRecordSize], liveAfter[kMaxRecordSize];
            auto damage = [&](CFamilyFileStore& s) {
                s.SetHeaderWord(t.slot + hdr::kSlotFreeCount, 2);  // the link is believed
                s.WriteHeaderCounters();
                EXPECT_EQ(s.SetRecordWord(list.type, head, t.freeLink, l.link), 1);
                s.ReadRecord(list.type, 1, live);
            };
            const std::string damaged = ChangedFile(pristine, damage);
            const AddOutcome seen = OpenAndAdd(damaged, list);
            EXPECT_EQ(seen.opened, 2) << "the open walks the list";
            EXPECT_TRUE(seen.after == damaged) << "nothing written";
            const AddOutcome r = OpenAndAdd(pristine, list, damage);
            EXPECT_EQ(r.opened, 1);
            EXPECT_EQ(r.first, head) << "the free head is taken";
            EXPECT_TRUE(OpensSound(r.after));
            ChangedFile(r.after, [&](CFamilyFileStore& s) { s.ReadRecord(list.type, 1, liveAfter); });
            EXPECT_EQ(memcmp(live, liveAfter, (size_t)t.size), 0) << "the live record is untouched";
            // The index nodes go with the individuals, whose own list still
            // holds numbers.
            if (list.type != kTypeIndexNode) {
                EXPECT_GT(r.second, highest) << "then a new number";
            }
        }
    }
}

// Free-list heads set to random numbers in range, each file opened, given
// an add and closed: it was refused writable at open, or it reopens sound.
TEST(DamagedFiles, RandomFreeListHeadsNeverLeaveADamagedFile)
{
    DateLibraryScope dates;
    const std::string pristine = BuildHeaderFixture();
    rlkit::MessageCapture messages;
    const std::vector<FreeList> lists = FreeLists();
    std::mt19937 rng(1215);
    int writable = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        const FreeList& list = lists[rng() % lists.size()];
        const RecordTypeInfo& t = *FindRecordType(list.type);
        const int32_t highest = kit::Word(pristine, (size_t)t.slot + hdr::kSlotHighest);
        const int32_t value = 1 + (int32_t)(rng() % (uint32_t)highest);
        SCOPED_TRACE(std::string(list.what) + " head = " + std::to_string(value));
        std::string damaged = pristine;
        kit::PutWord(damaged, (size_t)t.slot + hdr::kSlotFreeHead, value);
        const AddOutcome r = OpenAndAdd(damaged, list);
        ASSERT_TRUE(r.opened == 1 || r.opened == 2);
        if (r.opened == 2) {
            ++refused;
            EXPECT_TRUE(r.after == damaged);
        } else {
            ++writable;
            EXPECT_TRUE(OpensSound(r.after));
        }
    }
    EXPECT_GT(writable, 0);
    EXPECT_GT(refused, 0);
}

// With the highest-number words of individuals and marriages damaged (and
// so taken as the blocks' capacity), counts and number walks list the
// records there are, not the places the blocks have room for.
TEST(DamagedFiles, CountsOfADamagedFileAreTheRecordsThatLoad)
{
    DateLibraryScope dates;
    const std::string pristine = BuildHeaderFixture();
    rlkit::MessageCapture messages;
    std::string damaged = pristine;
    kit::PutWord(damaged, (size_t)FindRecordType(kTypeIndividual)->slot, -1);
    kit::PutWord(damaged, (size_t)FindRecordType(kTypeMarriage)->slot, -1);
    kit::MemoryOpener files;
    files.Set(L"d.kyv", damaged);
    CFamilyFile engine;
    engine.SetFileOpener(&files);
    CFamilyFile* previous = K5_SetEngine(&engine);
    EXPECT_EQ(K5_OpenFile(L"d.kyv", kFileCurrent), 2);
    ASSERT_GT(engine.GetHighestRecordNumber(CodeOf(kKindIndividual)), 520) << "the capacity stands in";
    ASSERT_GT(engine.GetHighestRecordNumber(CodeOf(kKindMarriage)), 90);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 517);  // 520 made, 3 deleted
    EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), 89);   // 90 made, 1 deleted
    const std::vector<int32_t>& order = K5_GetRinOrder();
    EXPECT_EQ(order.size(), 517u);
    EXPECT_EQ(order.back(), 520);
    int marriages = 0;
    LONG last = 0;
    for (LONG m = K5_GetRIN(0L, kRinMarriage, kNavThisOrNext); m > 0; m = K5_GetRIN(m, kRinMarriage, kNavNext)) {
        ++marriages;
        last = m;
    }
    EXPECT_EQ(marriages, 89);
    EXPECT_EQ(last, 90);
    K5_CloseFile(nullptr);
    K5_SetEngine(previous);
}

} // namespace
