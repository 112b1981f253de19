// tests/db_engine/HeaderWordsTest.cpp
// Highest-number words and free counts of the header against the blocks.
// A family file built through the K5_ functions gets one header word set
// to a value that is wrong but looks plausible (a highest number inside
// the last block, one below the truth, a byte of it zeroed, a free count
// that disagrees with its list). Opened by the program, it is settled
// (writable, the true value used, one notice) or damaged (read-only, the
// damage message); then every kind of add is tried, and no record that was
// in the file is changed by them.
#include "db/engine/FamilyFileStore.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/EngineTestKit.h"
#include "tests/db_engine/RecordLayerKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

const int kTypes[] = {kTypeIndividual, kTypeMarriage, kTypeNote, kTypeFamilyLink, kTypeCitation, kTypeSource,
                      kTypeRepository, kTypeEvent, kTypeEventType, kTypeContact, kTypeMedia};

// The fixture's numbers.
constexpr int32_t kPeople = 400;      // 11 blocks of 37: the last holds 371..407
constexpr int32_t kMarriages = 100;   // husband 2k-1, wife 2k
constexpr int32_t kWithEvents = 300;  // people 1..300 have one user event each
const int32_t kDeleted[] = {385, 386, 387, 388, 389, 390, 391, 392};  // on the free list of the "free" fixture

// A family file of 400 people, 100 marriages, 180 children, 300 user events,
// 60 citations, 80 note records and a few sources, repositories and event
// types. With freeSlots, 8 people are deleted (392 live).
std::string BuildFamily(bool freeSlots)
{
    DateLibraryScope dates;
    rlkit::K5FamilyFile k;
    const wchar_t* titles[] = {L"Graduation", L"Emigration", L"Military service"};
    std::vector<LONG> types;
    for (const wchar_t* title : titles) {
        CEventType t;
        t.SetTitle(title);
        types.push_back(K5_AddRecord(kKindEventType, 0, &t));
    }
    for (int i = 0; i < 3; ++i) {
        RepositoryRecord rep;
        rep.m_name = L"Archive " + std::to_wstring(i);
        EXPECT_GT(K5_AddRecord(kKindRepository, 0, &rep), 0);
    }
    for (int i = 0; i < 4; ++i) {
        SourceRecord src;
        src.m_title = L"Register " + std::to_wstring(i);
        src.m_nRepository = 1;
        EXPECT_GT(K5_AddRecord(kKindSource, 0, &src), 0);
    }
    const wchar_t* given[] = {L"Anna", L"Bo", L"Carl", L"Dagny", L"Erik", L"Frida", L"Gustav", L"Hanna"};
    for (int32_t i = 1; i <= kPeople; ++i) {
        CIndividual ind;
        ind.AddName(new CName((std::wstring(given[i % 8]) + L" /Berg" + std::to_wstring(i) + L"/").c_str(), kNamePrimary));
        ind.GetIndividualSex().SetLetter(i % 2 ? 'M' : 'F');
        EXPECT_EQ(K5_AddRecord(kKindIndividual, 0, &ind), i);
    }
    for (int32_t m = 1; m <= kMarriages; ++m) EXPECT_EQ(K5_SetRelation(2 * m - 1, 2 * m, kRelHusband, 0), m);
    for (int32_t child = 201; child <= 380; ++child) K5_SetRelation(child, 0, kRelParents, (child - 201) % kMarriages + 1);
    for (int32_t p = 1; p <= kWithEvents; ++p) {
        CUserEvent ev(p, 'I', types[(size_t)p % types.size()]);
        ev.GetDate().SetText(L"1890");
        const LONG e = K5_AddRecord(kKindEvent, 0, &ev);
        EXPECT_EQ(K5_LinkRecord(e, kKindEvent, p, 'I', 0, 0), 1);
    }
    for (int32_t p = 1; p <= 60; ++p) {
        CitationRecord cit;
        cit.m_nSource = 1 + p % 4;
        cit.m_nOwner = p;
        cit.m_cOwner = 'B';
        EXPECT_GT(K5_AddRecord(kKindCitation, 0, &cit), 0);
    }
    for (int32_t p = 1; p <= 40; ++p)  // two note records each
        K5_SetNoteText(p, (L"Notes of " + std::wstring(300, L'n')).c_str(), 0, 0, kKindIndividual);
    if (freeSlots) {
        for (int32_t n : kDeleted) EXPECT_EQ(K5_DeleteRecord(n, kKindIndividual), 1);
    }
    k.file.Close();
    return k.files.Get(k.path);
}

const std::string& Family(bool freeSlots)
{
    static std::map<bool, std::string> built;
    auto it = built.find(freeSlots);
    if (it == built.end()) it = built.emplace(freeSlots, BuildFamily(freeSlots)).first;
    return it->second;
}

int32_t Highest(const std::string& bytes, int type) { return kit::Word(bytes, (size_t)FindRecordType(type)->slot); }

// The bytes of every live record of the file (not deleted, not all zeros),
// by type and number. The links of the sorted trees are left out: a new
// source, say, becomes a child of one already there.
std::map<std::pair<int, int32_t>, std::string> RecordsOf(const std::string& bytes)
{
    kit::MemoryOpener files;
    files.Set(L"r.kyv", bytes);
    CFamilyFileStore s;
    s.SetFileOpener(&files);
    std::map<std::pair<int, int32_t>, std::string> out;
    if (s.OpenStore(L"r.kyv", 1, true) != 1) return out;
    for (int type : kTypes) {
        const RecordTypeInfo& t = *FindRecordType(type);
        uint8_t rec[kMaxRecordSize];
        for (int32_t n = 1; n <= s.CapacityOf(type); ++n) {
            if (!s.ReadRecord(type, n, rec)) break;
            if (IsDeletedImage(t, rec)) continue;
            std::string r((const char*)rec, (size_t)t.size);
            const int tree = type == kTypeSource ? 468 : type == kTypeRepository ? 472 : type == kTypeEventType ? 4 : -1;
            if (tree >= 0) r.replace((size_t)tree, 12, 12, '\0');
            if (r.find_first_not_of('\0') != std::string::npos) out[{type, n}] = r;
        }
    }
    return out;
}

// The ten kinds of add of the program; each result the new number (0 failed).
std::vector<LONG> AddTenKinds()
{
    std::vector<LONG> got;
    CIndividual ind;
    ind.AddName(new CName(L"Nya /Person/", kNamePrimary));
    const LONG person = K5_AddRecord(kKindIndividual, 1, &ind);
    got.push_back(person);
    CMarriage mar;
    got.push_back(K5_AddRecord(kKindMarriage, 1, &mar));
    got.push_back(K5_AddRecord(kKindFamilyLink, 1, nullptr));
    got.push_back(K5_SetNoteText(person, L"A new note.", 0, 0, kKindIndividual));
    CitationRecord cit;
    cit.m_nSource = 1;
    cit.m_nOwner = person;
    cit.m_cOwner = 'B';
    got.push_back(person ? K5_AddRecord(kKindCitation, 1, &cit) : 0);
    CUserEvent ev(person, 'I', 1);
    ev.GetDate().SetText(L"1901");
    const LONG e = K5_AddRecord(kKindEvent, 1, &ev);
    got.push_back(e > 0 && K5_LinkRecord(e, kKindEvent, person, 'I', 0, 0) == 1 ? e : 0);
    SourceRecord src;
    src.m_title = L"Wills";
    got.push_back(K5_AddRecord(kKindSource, 1, &src));
    RepositoryRecord rep;
    rep.m_name = L"Parish chest";
    got.push_back(K5_AddRecord(kKindRepository, 1, &rep));
    CEventType type;
    type.SetTitle(L"Apprenticeship");
    got.push_back(K5_AddRecord(kKindEventType, 1, &type));
    CMediaItem item;
    item.m_path = L"portrait.jpg";
    item.m_cType = 'P';
    got.push_back(K5_AddRecord(kKindMedia, 1, &item));
    return got;
}

// One damaged file: the word, its value, and what the open must make of it.
struct Shape {
    std::string what;
    bool freeSlots;                       // built on the fixture with deleted people
    std::function<void(std::string&)> damage;
    bool settles;                         // writable with the notice, else read-only with the message
    int type = 0;                         // settled: the type whose word is taken from the blocks
};

void SetWord(std::string& b, int at, int32_t v) { kit::PutWord(b, (size_t)at, v); }
int SlotOf(int type) { return FindRecordType(type)->slot; }

std::vector<Shape> Shapes()
{
    std::vector<Shape> shapes;
    for (bool freeSlots : {false, true})
        for (int32_t v = 370; v <= 407; ++v) {
            if (v == kPeople) continue;
            shapes.push_back({"individuals highest " + std::to_string(v) + (freeSlots ? ", free slots" : ""), freeSlots,
                              [v](std::string& b) { SetWord(b, SlotOf(kTypeIndividual), v); }, true, kTypeIndividual});
        }
    for (int byte : {0, 1})
        shapes.push_back({"user events highest, byte " + std::to_string(byte) + " zeroed", false,
                          [byte](std::string& b) { b[(size_t)SlotOf(kTypeEvent) + (size_t)byte] = 0; }, true,
                          kTypeEvent});
    for (int type : {kTypeSource, kTypeRepository, kTypeEventType})
        shapes.push_back({"highest 0 of type " + std::to_string(type), false,
                          [type](std::string& b) { SetWord(b, SlotOf(type), 0); }, true, type});
    for (int type : {kTypeMarriage, kTypeNote, kTypeCitation, kTypeFamilyLink})
        shapes.push_back({"highest one less of type " + std::to_string(type), false,
                          [type](std::string& b) { SetWord(b, SlotOf(type), Highest(b, type) - 1); }, true, type});
    shapes.push_back({"individuals free count 255: 145 of 392 counted", true,
                      [](std::string& b) { SetWord(b, SlotOf(kTypeIndividual) + hdr::kSlotFreeCount, 255); }, true,
                      kTypeIndividual});
    // What the blocks cannot settle.
    shapes.push_back({"individuals highest past the blocks", false,
                      [](std::string& b) { SetWord(b, SlotOf(kTypeIndividual), 408); }, false});
    shapes.push_back({"individuals free head lost, count kept", true,
                      [](std::string& b) { SetWord(b, SlotOf(kTypeIndividual) + hdr::kSlotFreeHead, 0); }, false});
    shapes.push_back({"user events highest below a record of zeros", false,
                      [](std::string& b) {
                          // Event 299 wiped: the blocks cannot tell 298 from 300.
                          kit::MemoryOpener files;
                          files.Set(L"z.kyv", b);
                          CFamilyFileStore s;
                          s.SetFileOpener(&files);
                          ASSERT_EQ(s.OpenStore(L"z.kyv", 0), 1);
                          const int64_t at = s.RecordOffset(299, kTypeEvent, 59, 138);
                          s.CloseHandleAndSaveHeader();
                          b = files.Get(L"z.kyv");
                          b.replace((size_t)at, 59, 59, '\0');
                          SetWord(b, SlotOf(kTypeEvent), 290);
                      },
                      false});
    return shapes;
}

struct Opened {
    int result = 0;
    std::vector<std::wstring> messages;
    int32_t settledHighest = 0;  // the shape's type after the open
    LONG liveIndividuals = 0;
    std::vector<LONG> added;
    std::string after;
};

Opened OpenAndAdd(const std::string& bytes, int type)
{
    kit::MemoryOpener files;
    files.Set(L"d.kyv", bytes);
    CFamilyFile engine;
    engine.SetFileOpener(&files);
    CFamilyFile* previous = K5_SetEngine(&engine);
    Opened o;
    rlkit::MessageCapture messages;
    o.result = K5_OpenFile(L"d.kyv", kFileCurrent);
    o.messages = messages.Take();
    if (type) o.settledHighest = engine.HeaderWord(SlotOf(type));
    o.liveIndividuals = K5_GetActiveRecordCount(kKindIndividual);
    o.added = AddTenKinds();
    messages.Take();
    K5_CloseFile(nullptr);
    K5_SetEngine(previous);
    o.after = files.Get(L"d.kyv");
    return o;
}

TEST(HeaderWords, WrongWordsAreSettledOrRefusedAndNoAddOverwritesARecord)
{
    DateLibraryScope dates;
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.what);
        const std::string& pristine = Family(shape.freeSlots);
        std::string damaged = pristine;
        shape.damage(damaged);
        ASSERT_NE(damaged, pristine);
        const Opened o = OpenAndAdd(damaged, shape.type);
        ASSERT_EQ(o.messages.size(), 1u) << "said once";
        EXPECT_NE(o.messages[0].find(L"d.kyv"), std::wstring::npos) << "the message names the file";
        const auto before = RecordsOf(pristine), after = RecordsOf(o.after);
        if (!shape.settles) {
            EXPECT_EQ(o.result, 2);
            EXPECT_NE(o.messages[0].find(L"reading only"), std::wstring::npos);
            for (LONG n : o.added) EXPECT_EQ(n, 0) << "every add is refused";
            EXPECT_TRUE(o.after == damaged) << "nothing written";
            continue;
        }
        EXPECT_EQ(o.result, 1);
        EXPECT_NE(o.messages[0].find(L"corrected"), std::wstring::npos);
        EXPECT_EQ(o.settledHighest, Highest(pristine, shape.type)) << "the true highest number is used";
        EXPECT_EQ(o.liveIndividuals, shape.freeSlots ? kPeople - 8 : kPeople);
        for (size_t i = 0; i < o.added.size(); ++i) EXPECT_GT(o.added[i], 0) << "add " << i;
        // No live record of the file was changed: the adds took new places
        // (or free ones) and linked into the new person's chains only.
        int changed = 0;
        for (const auto& r : before) {
            auto it = after.find(r.first);
            if (it == after.end() || it->second != r.second) {
                ++changed;
                ADD_FAILURE() << "record " << r.first.second << " of type " << r.first.first << " changed";
            }
        }
        EXPECT_EQ(changed, 0);
        if (shape.freeSlots)
            EXPECT_NE(std::find(std::begin(kDeleted), std::end(kDeleted), o.added[0]), std::end(kDeleted))
                << "the new person takes a free number";
        else
            EXPECT_EQ(o.added[0], kPeople + 1);
        // Said once: the settled words went back to the file with its header.
        kit::MemoryOpener files;
        files.Set(L"d.kyv", o.after);
        CFamilyFile engine;
        engine.SetFileOpener(&files);
        CFamilyFile* previous = K5_SetEngine(&engine);
        rlkit::MessageCapture again;
        EXPECT_EQ(K5_OpenFile(L"d.kyv", kFileCurrent), 1);
        EXPECT_TRUE(again.Take().empty()) << "no second notice";
        K5_CloseFile(nullptr);
        K5_SetEngine(previous);
    }
}

// The sound fixtures, and each right after an add, a delete and a note
// change, open writable with no message: the checks are exact.
TEST(HeaderWords, SoundFilesOpenWithoutANotice)
{
    DateLibraryScope dates;
    for (bool freeSlots : {false, true}) {
        kit::MemoryOpener files;
        files.Set(L"s.kyv", Family(freeSlots));
        CFamilyFile engine;
        engine.SetFileOpener(&files);
        CFamilyFile* previous = K5_SetEngine(&engine);
        rlkit::MessageCapture messages;
        const std::vector<std::function<void()>> changes = {
            [] {},
            [] { AddTenKinds(); },
            [] { K5_DeleteRecord(K5_GetRIN(0x7FFFFFFFL, kRinIndividual, kNavThisOrPrevious), kKindIndividual); },
            [] { K5_DeleteRecord(kMarriages, kKindMarriage); },
            [] { K5_SetNoteText(3, L"Shorter.", 0, 0, kKindIndividual); },
            [] { AddTenKinds(); },
        };
        for (size_t i = 0; i <= changes.size(); ++i) {
            SCOPED_TRACE("after change " + std::to_string(i) + (freeSlots ? ", free slots" : ""));
            ASSERT_EQ(K5_OpenFile(L"s.kyv", kFileCurrent), 1);
            EXPECT_TRUE(messages.Take().empty());
            EXPECT_FALSE(engine.IsSettled());
            EXPECT_TRUE(engine.HeaderDamages().empty());
            if (i < changes.size()) changes[i]();
            K5_CloseFile(nullptr);
        }
        K5_SetEngine(previous);
    }
}

// A file opened read-only for damage the blocks do not settle, whose user
// event highest number is also too low: every event of every person is
// found, and none says its chain loops.
TEST(HeaderWords, ReadOnlyFileShowsEveryEvent)
{
    DateLibraryScope dates;
    std::string damaged = Family(false);
    SetWord(damaged, SlotOf(kTypeIndividual), 408);  // not settled: read-only
    damaged[(size_t)SlotOf(kTypeEvent)] = 0;          // 300 -> 256
    kit::MemoryOpener files;
    files.Set(L"e.kyv", damaged);
    CFamilyFile engine;
    engine.SetFileOpener(&files);
    CFamilyFile* previous = K5_SetEngine(&engine);
    rlkit::MessageCapture messages;
    ASSERT_EQ(K5_OpenFile(L"e.kyv", kFileCurrent), 2);
    messages.Take();
    int found = 0;
    for (LONG p = 1; p <= kWithEvents; ++p) {
        std::vector<int32_t> events;
        K5_GetRinList(events, kKindEvent, p, 'I');
        found += (int)events.size();
    }
    EXPECT_EQ(found, kWithEvents);
    EXPECT_TRUE(messages.Take().empty()) << "no chain said to loop";
    EXPECT_EQ(K5_GetHighestRecordNumber(kKindEvent), kWithEvents);
    K5_CloseFile(nullptr);
    EXPECT_TRUE(files.Get(L"e.kyv") == damaged);
    K5_SetEngine(previous);
}

// A highest number that lies low, met inside a session (the words changed
// behind the open check): the add is refused, the record above stays.
TEST(HeaderWords, AnAddNeverTakesAPlaceThatHoldsARecord)
{
    kit::MemStore m;
    const int32_t a = m.Person('M'), b = m.Person('F');
    uint8_t rec[kMaxRecordSize];
    const int32_t e = m.store.NewRecordNumber(kTypeEvent, 0, rec);
    rec[44] = 'I';
    m.store.WriteRecord(kTypeEvent, e, rec);
    m.store.NewRecordNumber(kTypeEvent, 0, rec);
    rec[44] = 'I';
    m.store.WriteRecord(kTypeEvent, e + 1, rec);
    m.store.SetHeaderWord(SlotOf(kTypeIndividual), a);  // b lies above it
    m.store.SetHeaderWord(SlotOf(kTypeEvent), e);
    int reused = 0;
    EXPECT_EQ(m.store.NewIndividualNumber(0, rec, &reused), 0);
    EXPECT_EQ(m.store.NewRecordNumber(kTypeEvent, 0, rec), 0);
    EXPECT_EQ(m.State(kTypeIndividual, b), 0) << "b lies above the word, out of its range";
    m.store.SetHeaderWord(SlotOf(kTypeIndividual), b);
    EXPECT_EQ(m.ByteOf(kTypeIndividual, b, 202), 'F');
    EXPECT_EQ(m.ByteOf(kTypeEvent, e + 1, 44), 'I');
}

} // namespace
