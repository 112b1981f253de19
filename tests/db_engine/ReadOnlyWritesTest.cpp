// tests/db_engine/ReadOnlyWritesTest.cpp
// Every K5_ function that changes the family file, called while the file
// can only be read (the read-only attribute; a header found damaged at
// open): each returns its failure result, and neither the file nor what
// the engine answers afterwards has changed. The same calls on a writable
// copy do change it, so each entry is a real write.
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/EngineTestKit.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The numbers of the fixture's records.
struct Family {
    // Zero marks a number that no record has yet. BuildFamily checks that the numbers it gets back
    // are above zero; media is the exception, since it is set by hand there.
    LONG father = 0, mother = 0, kid = 0, kid2 = 0, other = 0;
    LONG fam = 0, fam2 = 0;
    LONG source = 0, source2 = 0, repository = 0, citation = 0, event = 0, media = 0;
};

// Returns the new record's number, or 0 when the add fails. The CName made with new is handed over
// to ind and not deleted here.
LONG AddPerson(const wchar_t* name, char sex)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    ind.GetBirth().GetDate().SetText(L"1850");
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

// A small family built through the K5_ functions in a new file at path.
Family BuildFamily(const std::wstring& path)
{
    // The order of the steps follows the references: people come before the relations that name
    // them, the repository before its source, the source before its citation and the event type
    // before its event, because each record stores the number of an earlier one.
    Family f;
    EXPECT_EQ(K5_CreateFile(path.c_str()), 1);
    EXPECT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
    f.father = AddPerson(L"Carl /Stone/", 'M');
    f.mother = AddPerson(L"Dora /Hill/", 'F');
    f.kid = AddPerson(L"Gus /Stone/", 'M');
    f.kid2 = AddPerson(L"Hal /Stone/", 'M');
    f.other = AddPerson(L"Ivo /Wood/", 'M');
    // The result is kept as the number of the marriage, and the children are linked to it below.
    // The second marriage has no wife (0) and serves as the place K5_MoveChild moves a child to.
    f.fam = K5_SetRelation(f.father, f.mother, kRelHusband, 0);
    f.fam2 = K5_SetRelation(f.other, 0, kRelHusband, 0);
    // The children are linked as kid, then kid2. The reordering entries in Writes pass kid2 first,
    // so on a writable copy they ask for a different order.
    K5_SetRelation(f.kid, 0, kRelParents, f.fam);
    K5_SetRelation(f.kid2, 0, kRelParents, f.fam);
    K5_SetNoteText(f.father, L"A sailor.", 0, 0, kKindIndividual);
    RepositoryRecord rep;
    rep.m_name = L"County Archive";
    f.repository = K5_AddRecord(kKindRepository, 0, &rep);
    SourceRecord src;
    src.m_title = L"Parish Register";
    src.m_nRepository = f.repository;
    CMediaItem* page = new CMediaItem;
    page->m_path = L"page1.jpg";
    page->m_cType = 'P';
    src.SetMediaItems(page, 1);
    f.source = K5_AddRecord(kKindSource, 0, &src);
    // The media item is stored along with the source, and K5_AddRecord returns only the source's
    // number. The item is the first one in a new file, so its number is taken to be 1.
    f.media = 1;
    SourceRecord census;
    census.m_title = L"Census";
    f.source2 = K5_AddRecord(kKindSource, 0, &census);
    CitationRecord cit;
    cit.m_nSource = f.source;
    cit.m_nOwner = f.father;
    // Answers asks for citations under the same letter 'B'. With another letter here its count
    // would not cover this citation.
    cit.m_cOwner = 'B';
    f.citation = K5_AddRecord(kKindCitation, 0, &cit);
    CEventType grad;
    grad.SetTitle(L"Graduation");
    const LONG type = K5_AddRecord(kKindEventType, 0, &grad);
    CUserEvent ev(f.father, 'I', type);
    ev.GetDate().SetText(L"1870");
    f.event = K5_AddRecord(kKindEvent, 0, &ev);
    K5_LinkRecord(f.event, kKindEvent, f.father, 'I', 0, 0);
    for (LONG n : {f.father, f.mother, f.kid, f.kid2, f.other, f.fam, f.fam2, f.source, f.source2, f.repository,
                   f.citation, f.event})
        EXPECT_GT(n, 0);
    // The test reads the file's bytes from disk after this call, so the engine has to finish with
    // the file first.
    EXPECT_EQ(K5_CloseFile(path.c_str()), 1);
    return f;
}

// One write entry: its call and the result that says it failed.
struct Write {
    // Names the entry in the test's trace and failure output.
    const char* what;
    // The call takes the family as a parameter, so one table serves several copies of the file:
    // the copies share their bytes and therefore their record numbers. Results are cast to long to
    // fit one signature.
    std::function<long(const Family&)> call;
    // Differs between functions: K5_UnSetRelation and K5_MoveChild report failure as -1, the other
    // entries as 0. For those two a result of 0 is therefore no failure.
    long failure;
};

// The lambdas capture nothing and build their objects inside the call, so an entry can run again
// with nothing left over from an earlier run. The test runs each one three times: once on a
// writable copy and once in each read-only mode.
std::vector<Write> Writes()
{
    return {
        {"K5_AddRecord of an object",
         [](const Family&) {
             CIndividual ind;
             ind.AddName(new CName(L"Nya /Person/", kNamePrimary));
             return (long)K5_AddRecord(kKindIndividual, 1, &ind);
         },
         0},
        {"K5_AddRecord of a record",
         [](const Family&) {
             SourceRecord src;
             src.m_title = L"Wills";
             return (long)K5_AddRecord(kKindSource, 0, &src);
         },
         0},
        {"K5_AddRecord blank", [](const Family&) { return (long)K5_AddRecord(kKindFamilyLink, 0, nullptr); }, 0},
        {"K5_UpdateRecord of an object",
         [](const Family& f) {
             // Loads the father first and changes only the birth date, from 1850 to 1851, so the
             // rest of his record is saved as it was. Reading works on a read-only file too, which
             // leaves the update as the step that has to fail.
             CIndividual ind;
             K5_GetRecord(f.father, kKindIndividual, &ind, 0, kNavExact);
             ind.GetBirth().GetDate().SetText(L"1851");
             return (long)K5_UpdateRecord(f.father, kKindIndividual, &ind, 0);
         },
         0},
        {"K5_UpdateRecord of a record",
         [](const Family& f) {
             SourceRecord src;
             K5_GetRecord(f.source2, kKindSource, &src);
             src.m_title = L"Census 1880";
             return (long)K5_UpdateRecord(f.source2, kKindSource, &src);
         },
         0},
        {"K5_DeleteRecord", [](const Family& f) { return (long)K5_DeleteRecord(f.kid, kKindIndividual); }, 0},
        {"K5_DetachRecord", [](const Family& f) { return (long)K5_DetachRecord(f.fam, kKindMarriage); }, 0},
        {"K5_SetIndividualTime",
         [](const Family& f) { return (long)K5_SetIndividualTime(f.father, kKindIndividual, 12345); }, 0},
        {"K5_SetIndividualWord24", [](const Family& f) { return (long)K5_SetIndividualWord24(f.father, 7); }, 0},
        {"K5_UpdateIndividualString",
         [](const Family& f) { return (long)K5_UpdateIndividualString(f.father, L"step-father"); }, 0},
        {"K5_ReplaceCitationSource",
         [](const Family& f) { return (long)K5_ReplaceCitationSource(f.source, f.source2); }, 0},
        {"K5_ReplaceSourceRepository",
         [](const Family& f) { return (long)K5_ReplaceSourceRepository(f.repository, 0); }, 0},
        {"K5_GetLinkedList of children",
         [](const Family& f) {
             // The call is given a list and stands in the table as a write, whatever its name
             // suggests. This list holds the same two children in reverse order.
             std::vector<int32_t> order = {(int32_t)f.kid2, (int32_t)f.kid};
             return (long)K5_GetLinkedList(order, kRelChildren, f.fam, 'M');
         },
         0},
        {"K5_GetLinkedList of events",
         [](const Family& f) {
             // The father has one linked event, so an empty list differs from what is stored.
             std::vector<int32_t> none;
             return (long)K5_GetLinkedList(none, kKindEvent, f.father, 'I');
         },
         0},
        {"K5_SetRelation", [](const Family& f) { return (long)K5_SetRelation(f.other, f.mother, kRelHusband, 0); }, 0},
        {"K5_UnSetRelation", [](const Family& f) { return (long)K5_UnSetRelation(f.kid, f.fam, kRelChildren); }, -1},
        {"K5_SetOrder",
         [](const Family& f) {
             const int32_t order[] = {(int32_t)f.kid2, (int32_t)f.kid};
             return (long)K5_SetOrder(f.fam, order, kRelChildren, 2);
         },
         0},
        {"K5_SetParentOrder",
         [](const Family& f) {
             // The child has one parents' marriage, so this order is the one already stored. On a
             // writable copy the entry may have to prove itself by its result instead of by
             // changed bytes.
             const int32_t order[] = {(int32_t)f.fam};
             return (long)K5_SetParentOrder(f.kid, order, 1);
         },
         0},
        {"K5_LinkRecord",
         [](const Family& f) { return (long)K5_LinkRecord(f.citation, kKindCitation, f.mother, 'B', 0, 0); }, 0},
        {"K5_MoveCitation",
         [](const Family& f) { return (long)K5_MoveCitation(f.citation, f.father, 'B', f.mother, 'B'); }, 0},
        {"K5_UnlinkCitation",
         [](const Family& f) { return (long)K5_UnlinkCitation(f.citation, kKindCitation, f.father, 'B'); }, 0},
        {"K5_MoveEvent", [](const Family& f) { return (long)K5_MoveEvent(f.event, f.mother, f.father, 'I'); }, 0},
        {"K5_MoveChild", [](const Family& f) { return (long)K5_MoveChild(f.kid, f.fam, f.fam2, 0); }, -1},
        {"K5_MergeParentLinks",
         [](const Family& f) { return (long)K5_MergeParentLinks(f.other, f.kid, 1, 1, 0, 1); }, 0},
        {"K5_SetNoteText",
         [](const Family& f) { return (long)K5_SetNoteText(f.mother, L"A teacher.", 0, 0, kKindIndividual); }, 0},
        {"K5_SetNoteSection",
         [](const Family& f) {
             return (long)K5_SetNoteSection(f.father, L"born in a storm", L"!BIRTH:", 0, kKindIndividual);
         },
         0},
        {"K5_DeleteNote", [](const Family& f) { return (long)K5_DeleteNote(f.father, kKindIndividual); }, 0},
        {"K5_AddString", [](const Family&) { return (long)K5_AddString(L"Nowhere", 2); }, 0},
        {"K5_SetMultimediaText",
         [](const Family& f) { return (long)K5_SetMultimediaText(f.media, L"page9.jpg"); }, 0},
        {"K5_SaveHeader", [](const Family&) { return (long)K5_SaveHeader(); }, 0},
        {"K5_BeginTransaction", [](const Family&) { return (long)K5_BeginTransaction(); }, 0},
    };
}

// What the engine answers about the fixture, read through K5_ alone.
std::vector<std::wstring> Answers(const Family& f)
{
    // Each answer becomes one line of text, and the test compares the whole list before and after
    // the writes, so a changed value, a missing line and a different order all show up.
    std::vector<std::wstring> out;
    for (RecordKind kind : {kKindIndividual, kKindMarriage, kKindSource, kKindCitation, kKindEvent, kKindFamilyLink,
                            kKindMedia})
        out.push_back(L"highest " + std::to_wstring(K5_GetHighestRecordNumber(kind)));
    // The live count is asked for beside the highest number because a deletion need not lower the
    // highest number.
    out.push_back(L"live " + std::to_wstring(K5_GetActiveRecordCount(kKindIndividual)));
    for (LONG n : {f.father, f.mother, f.kid, f.other}) {
        CIndividual ind;
        // The result of the load is part of the line, so a record that stops loading is noticed
        // even if its texts happen to match.
        out.push_back(std::to_wstring(K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact)) + L" " +
                      (const wchar_t*)ind.GetNameText(kNamePrimary) + L" " +
                      (const wchar_t*)ind.GetBirth().GetDate().GetText());
        std::vector<int32_t> list;
        K5_GetRinList(list, kKindCitation, n, 'B');
        out.push_back(L"citations " + std::to_wstring(list.size()));
        K5_GetRinList(list, kKindEvent, n, 'I');
        out.push_back(L"events " + std::to_wstring(list.size()));
    }
    // Lists the children in stored order, so reordering them shows as well as removing one. This
    // list also covers kid2, who is not among the people read above.
    std::vector<int32_t> children;
    K5_GetRelationList(children, kRelChildren, 0, f.fam, 0);
    for (int32_t c : children) out.push_back(L"child " + std::to_wstring(c));
    // The pointer may be null. The text is copied into the list before K5_FreeText releases it, so
    // these steps must keep their order.
    wchar_t* note = K5_GetNoteText(f.father, 0, kKindIndividual, 0, 1, 0);
    out.push_back(note ? note : L"(no note)");
    K5_FreeText(note);
    std::wstring path;
    K5_GetMultimediaText(f.media, path);
    out.push_back(path);
    // Looks for the very text and number that the K5_AddString entry tries to add; had that add
    // got through, this answer would change.
    out.push_back(L"Nowhere " + std::to_wstring(K5_FindString(L"Nowhere", 2, nullptr)));
    // A refused write must not leave the file marked as modified either.
    out.push_back(L"modified " + std::to_wstring(K5_IsModified()));
    return out;
}

// Builds the family once and keeps the file's bytes, then runs the table twice: first to show that
// each entry really writes, then to show that it fails when the file is read-only. Without the
// first half, an entry that never writes would pass the second for the wrong reason.
TEST(ReadOnlyWrites, EveryWriteFailsAndChangesNothing)
{
    rlkit::MessageCapture messages;
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    // The K5_ functions work on whichever engine is set here. This one is local to the test, so
    // the earlier engine is put back at the end.
    CFamilyFile* previous = K5_SetEngine(&engine);
    const std::wstring built = dir.File(L"family.kyv");
    const Family f = BuildFamily(built);
    const std::string pristine = testpaths::ReadFileBytes(built);
    ASSERT_GT(pristine.size(), 20480u);
    const std::vector<Write> writes = Writes();

    // On a writable copy each entry is a write: it succeeds or changes the file.
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // Each entry gets a fresh copy. Otherwise deleting the kid in one entry would take away
        // the record that later entries move or unlink.
        const std::wstring path = dir.File(L"writable.kyv");
        ASSERT_TRUE(testpaths::WriteFileBytes(path, pristine));
        ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), 1);
        const long result = w.call(f);
        // The file is closed before its bytes are compared, so that changes still held by the
        // engine reach the disk. Either sign is enough: a result other than the failure value, or
        // different bytes.
        K5_CloseFile(path.c_str());
        EXPECT_TRUE(result != w.failure || testpaths::ReadFileBytes(path) != pristine) << "not a write";
    }

    // The two ways a file opens for reading only.
    std::string damaged = pristine;
    // A free count of -1 cannot be true, so the engine takes the header for damaged, answers the
    // open with 2 and lets the file be read only.
    kit::PutWord(damaged, (size_t)FindRecordType(kTypeIndividual)->slot + hdr::kSlotFreeCount, -1);
    const struct {
        const char* how;
        const std::string* bytes;
        bool attribute;  // the read-only attribute set
        int opened;      // K5_OpenFile's result
    } modes[] = {{"read-only attribute", &pristine, true, 1}, {"header found damaged", &damaged, false, 2}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.how);
        const std::wstring path = dir.File(L"readonly.kyv");
        // The bytes are written before the read-only attribute is set, since a write afterwards
        // would be refused. The attribute is cleared at the end of the round because the next
        // round writes to the same path.
        ASSERT_TRUE(testpaths::WriteFileBytes(path, *m.bytes));
        if (m.attribute) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        ASSERT_EQ(K5_OpenFile(path.c_str(), kFileCurrent), m.opened);
        EXPECT_EQ(K5_GetReadOnlyState() & 1, 1);
        const std::vector<std::wstring> before = Answers(f);
        // All entries run one after another on the same open file, with no fresh copy between
        // them, so together they must leave it as it was.
        for (const Write& w : writes) EXPECT_EQ(w.call(f), w.failure) << w.what;
        K5_LogChange('I', 'U', f.father, 0, L"changed");
        K5_SetChangeLogEnabled(1);
        EXPECT_EQ(Answers(f), before) << "the engine answers as before";
        K5_CloseFile(path.c_str());
        // Compared after the close, so a header or record written only on closing would be caught
        // too.
        EXPECT_TRUE(testpaths::ReadFileBytes(path) == *m.bytes) << "the file is unchanged";
        // Swapping the last letter turns readonly.kyv into readonly.kyl, the name of the change
        // log beside the family file.
        std::wstring log = path;
        log.back() = L'l';
        EXPECT_EQ(GetFileAttributesW(log.c_str()), INVALID_FILE_ATTRIBUTES) << "no change-log line";
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    messages.Take();
    K5_SetEngine(previous);
}

} // namespace
