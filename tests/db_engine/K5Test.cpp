// tests/db_engine/K5Test.cpp
// The K5_ interface on real files: probing file kinds (and mending an older
// header on disk), the current-format test, and notes with tagged sections
// written, read back after a reopen and deleted.
#include "db/engine/K5.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

// A header image of 1685 bytes: version at 0, magic text at 8, format word.
std::string Header(const char* version, const char* magicAt8, int format, const char* at0 = nullptr)
{
    std::string h(1685, '\0');
    // The version goes in twice, at 0 and at 4. Passing at0 changes the first copy alone, which is
    // how a header starting with the magic text is made.
    h.replace(0, 3, at0 ? at0 : version);
    h.replace(4, 3, version);
    h.replace(8, 3, magicAt8);
    h[12] = (char)format;
    return h;
}

TEST(K5FileKind, ByExtensionAndHeader)
{
    rlkit::MessageCapture messages;
    testpaths::ScratchDir dir;
    std::string older3 = Header("3xx", "3xx", 0, "KYV");
    older3[4] = '3';
    std::string older34 = older3;
    // The two older headers differ in the byte at 8 alone: '3' there gives version 3 and '4' gives
    // version 4, although the byte at 4 stays '3' in both.
    older34[8] = '4';
    struct Case {
        const wchar_t* name;
        std::string bytes;
        FileKind kind;
        // The two calls may disagree on the same file. For c.kyv K5_GetFileKind tells the unknown
        // format apart while the probe still answers kFileCurrent, and for g.kyv one gives an
        // error and the other kFileOther.
        FileKind probe;
        // This is the number of messages expected from K5_GetFileKind; those of the probe are not
        // counted.
        int messages;
        const char* why;
    } cases[] = {
        {L"a.kyv", Header("500", "KYV", 4), kFileCurrent, kFileCurrent, 0, "current family file"},
        {L"B.KYV", Header("500", "KYV", 4), kFileCurrent, kFileCurrent, 0, "extension in capitals"},
        {L"c.kyv", Header("500", "KYV", 5), kFileCurrentUnknownFormat, kFileCurrent, 1, "unknown format word"},
        {L"d.kyv", older3, kFileVersion3, kFileVersion3, 0, "version 3 header"},
        {L"e.kyv", older34, kFileVersion4, kFileVersion4, 0, "version 4 header"},
        {L"f.kyv", std::string("500 short"), kFileError, kFileOther, 1, "fewer than 12 bytes"},
        {L"g.kyv", std::string(100, 'x'), kFileError, kFileOther, 1, "not a family file"},
        {L"indiv2.dat", std::string(20, 'x'), kFileVersion2, kFileVersion2, 0, "version 2 database"},
        {L"other.dat", std::string(20, 'x'), kFileOther, kFileVersion2, 0, "another .dat file"},
        {L"h.ged", "0 HEAD\r\n", kFileGedcom, kFileOther, 0, "GEDCOM"},
        {L"i.oup", "x", kFileTempleReturn, kFileOther, 0, "temple-submission return"},
        {L"j.txt", "x", kFileOther, kFileOther, 0, "anything else"},
    };
    for (const Case& c : cases) {
        // The name is part of the input: indiv2.dat and other.dat hold the same 20 bytes, and
        // K5_GetFileKind separates them by name where the probe does not.
        std::wstring path = dir.File(c.name);
        ASSERT_TRUE(testpaths::WriteFileBytes(path, c.bytes));
        EXPECT_EQ(K5_GetFileKind(path.c_str()), c.kind) << c.why;
        EXPECT_EQ((int)messages.Take().size(), c.messages) << c.why;
        EXPECT_EQ(K5_ProbeFileKind(path.c_str()), c.probe) << c.why;
        // Messages from the probe are dropped here so that they do not add to the count of the
        // next row.
        messages.Take();
    }
    EXPECT_EQ(K5_GetFileKind(L""), kFileError);
    EXPECT_EQ(K5_GetFileKind(dir.File(L"missing.kyv").c_str()), kFileError);
    // One message is expected for the two calls above together.
    EXPECT_EQ(messages.Take().size(), 1u) << "a file that cannot be opened is reported";
}

TEST(K5FileKind, OverwrittenMagicIsMendedOnDisk)
{
    rlkit::MessageCapture messages;
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"m.kyv");
    // The first letter of the magic text is replaced by a digit, so "KYV" reads "3YV". The version
    // at 0 is still 500, and the file must count as current once the letter is put back.
    ASSERT_TRUE(testpaths::WriteFileBytes(path, Header("500", "3YV", 4)));
    EXPECT_EQ(K5_GetFileKind(path.c_str()), kFileCurrent);
    // The bytes are read from disk again, because a kind of kFileCurrent alone would not show that
    // the mended letter was written.
    EXPECT_EQ(testpaths::ReadFileBytes(path).substr(8, 3), "KYV");
    EXPECT_TRUE(messages.Take().empty());

    std::wstring ro = dir.File(L"ro.kyv");
    ASSERT_TRUE(testpaths::WriteFileBytes(ro, Header("500", "4YV", 4)));
    {
        // Another program holds the file and lets others only read it.
        HANDLE held = CreateFileW(ro.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // The handle shares reading but not writing, so opening the file for writing fails while
        // it is held. Without a valid handle the checks below would run on an ordinary writable
        // file.
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(K5_GetFileKind(ro.c_str()), kFileError);
        EXPECT_EQ(messages.Take().size(), 1u);
        // The probe gives kFileOther for the held file, where K5_GetFileKind gives kFileError.
        EXPECT_EQ(K5_ProbeFileKind(ro.c_str()), kFileOther);
        CloseHandle(held);
    }
    EXPECT_EQ(testpaths::ReadFileBytes(ro).substr(8, 3), "4YV") << "nothing written to a file that cannot be written";
}

TEST(K5FileKind, CurrentFormatAndWritability)
{
    testpaths::ScratchDir dir;
    struct Case {
        const char* version;
        int expected;
    } cases[] = {{"400", 0}, {"500", 1}, {"510", 1}, {"499", 0}};
    // The versions lie on both sides of the limit: 499 is refused, 500 is accepted and so is 510.
    // The same file is overwritten for each row.
    for (const Case& c : cases) {
        std::wstring path = dir.File(L"v.kyv");
        ASSERT_TRUE(testpaths::WriteFileBytes(path, Header(c.version, "KYV", 4)));
        EXPECT_EQ(K5_IsCurrentFormat(path.c_str()), c.expected) << c.version;
    }
    std::wstring path = dir.File(L"short.kyv");
    // The content is right but one byte short of the 1685 of a full header, so the length alone
    // decides the result.
    ASSERT_TRUE(testpaths::WriteFileBytes(path, Header("500", "KYV", 4).substr(0, 1684)));
    EXPECT_EQ(K5_IsCurrentFormat(path.c_str()), 0) << "the whole header must be readable";
    // K5_IsWritable has three answers: 0 for a missing file, 1 for one that can be written and 2
    // for one marked read-only.
    EXPECT_EQ(K5_IsWritable(dir.File(L"missing.kyv").c_str()), 0);
    EXPECT_EQ(K5_IsWritable(path.c_str()), 1);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(K5_IsWritable(path.c_str()), 2);
    // Windows refuses to delete a file marked read-only, so the mark is taken off before the test
    // ends.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Copies a text returned by the engine and frees it, so the caller must not use the pointer again.
// A null becomes "(null)", because building a wstring from a null pointer is undefined and a
// failed comparison should show what came back.
std::wstring Take(wchar_t* text)
{
    std::wstring out = text ? text : L"(null)";
    K5_FreeText(text);
    return out;
}

// Collects the tags in list order and frees the nodes. With chainHead 0 the number is that of a
// record of the given kind; with 1 it is that of the first note record itself.
std::vector<std::wstring> Tags(LONG n, int chainHead, RecordKind kind)
{
    std::vector<std::wstring> out;
    // The head is kept apart from the walking pointer because the whole list is freed from it
    // afterwards.
    K5NoteNode* first = K5_GetNoteTags(n, chainHead, kind);
    for (K5NoteNode* p = first; p; p = p->next) out.push_back(p->text);
    K5_FreeNoteNodes(first);
    return out;
}

TEST(K5Notes, SectionsSurviveAReopenAndEmptyNotesAreDeleted)
{
    rlkit::MessageCapture messages;
    testpaths::ScratchDir dir;
    CFamilyFile engine;
    K5_SetEngine(&engine);
    std::wstring path = dir.File(L"notes.kyv");
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFileDefault(path.c_str()), 1);
    LONG a = K5_AddRecord(kKindIndividual, 0, nullptr);
    LONG b = K5_AddRecord(kKindIndividual, 0, nullptr);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);

    // A paragraph appended to an individual without a note has no blank line before it.
    EXPECT_GT(K5_SetNoteText(a, L"General remarks.", 2, 0, kKindIndividual), 0);
    // A section is stored as an ordinary paragraph with its tag in front, here "!BIRTH: born at
    // home", after a blank line.
    EXPECT_GT(K5_SetNoteSection(a, L"born at home", L"!BIRTH:", 0, kKindIndividual), 0);
    // The blank line inside the text splits it into two paragraphs, and each gets the tag again.
    // That is why !DEATH: appears twice in the whole text and in the tag list.
    EXPECT_GT(K5_SetNoteSection(a, L"lost at sea\r\n\r\nnever found", L"!DEATH:", 0, kKindIndividual), 0);
    EXPECT_GT(K5_SetNoteText(a, L"~private", 2, 0, kKindIndividual), 0);
    // A long text crosses several note records, with characters of several bytes.
    std::wstring longText(400, L'\x00E9');
    EXPECT_GT(K5_SetNoteSection(b, longText.c_str(), L"!BURIAL:", 0, kKindIndividual), 0);
    // Closing and reopening makes the reads below come from the file, not from what the engine
    // held while writing.
    ASSERT_EQ(K5_CloseFile(nullptr), 1);
    ASSERT_EQ(K5_OpenFileDefault(path.c_str()), 1);

    const std::wstring whole = L"General remarks.\r\n\r\n!BIRTH: born at home\r\n\r\n!DEATH: lost at sea\r\n\r\n"
                               L"!DEATH: never found\r\n\r\n~private";
    EXPECT_EQ(Take(K5_GetNoteText(a, 0, kKindIndividual, 0, 1, 0)), whole);
    // These arguments give the tagged paragraphs alone: the remarks and the private paragraph are
    // left out, the leading "!" is dropped, and a blank line follows the last paragraph too.
    EXPECT_EQ(Take(K5_GetNoteText(a, 0, kKindIndividual, 1, 0, 1)),
              L"BIRTH: born at home\r\n\r\nDEATH: lost at sea\r\n\r\nDEATH: never found\r\n\r\n");
    EXPECT_EQ(Tags(a, 0, kKindIndividual), (std::vector<std::wstring>{L"!BIRTH:", L"!DEATH:", L"!DEATH:"}));
    LONG head = K5_GetNoteChainHead(a, kKindIndividual);
    EXPECT_EQ(Tags(head, 1, kKindNone), Tags(a, 0, kKindIndividual)) << "the same note named by its first record";
    EXPECT_EQ(Take(K5_GetNoteText(b, 0, kKindIndividual, 0, 1, 0)), L"!BURIAL: " + longText);

    // Removing every section and the other paragraphs deletes the note.
    EXPECT_GT(K5_SetNoteSection(a, L"", L"!DEATH:", 0, kKindIndividual), 0);
    // Mode 0 replaces the whole text where mode 2 appended to it. The returned number is the first
    // record of the note, the same as before.
    EXPECT_EQ(K5_SetNoteText(a, L"!BIRTH: only", 0, 0, kKindIndividual), head) << "records reused in place";
    // The birth section was all that was left, so removing it leaves no note and the result is 0
    // rather than a record number.
    EXPECT_EQ(K5_SetNoteSection(a, L"", L"!BIRTH:", 0, kKindIndividual), 0);
    EXPECT_EQ(K5_GetNoteChainHead(a, kKindIndividual), 0);
    EXPECT_EQ(K5_GetNoteText(a, 0, kKindIndividual, 0, 1, 0), nullptr);
    EXPECT_TRUE(Tags(a, 0, kKindIndividual).empty());
    EXPECT_TRUE(messages.Take().empty());

    K5_CloseFile(nullptr);
    // The engine is a local object, so its address must not stay set after the test returns.
    K5_SetEngine(nullptr);
}

TEST(K5Records, BlankAddsDeletesAndStaleOrders)
{
    rlkit::MemFamilyFile m;
    K5_SetEngine(&m.file);
    LONG a = K5_AddRecord(kKindIndividual, 1, nullptr);
    LONG b = K5_AddRecord(kKindIndividual, 1, nullptr);
    EXPECT_EQ(K5_GetSex(a), 'U');
    EXPECT_EQ(K5_GetRinOrder(), (std::vector<int32_t>{a, b}));
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), 2);
    EXPECT_EQ(K5_DeleteRecord(a, kKindIndividual), 1);
    EXPECT_EQ(K5_IsRecordDeleted(kKindIndividual, a), 1);
    // The order was already read once before the delete, so a list kept from then would still name
    // the deleted record.
    EXPECT_EQ(K5_GetRinOrder(), (std::vector<int32_t>{b})) << "the delete made the order stale";
    EXPECT_EQ(K5_AddRecord(kKindIndividual, 1, nullptr), a) << "the deleted number is reused";
    // The reused number comes first again although it was added last, so the list follows the
    // numbers and not the order of adding.
    EXPECT_EQ(K5_GetRinOrder(), (std::vector<int32_t>{a, b}));
    EXPECT_GT(K5_AddRecord(kKindEvent, 0, nullptr), 0);
    EXPECT_TRUE(m.messages.Take().empty());
    // Both refused adds return 0 and show one message each. The earlier messages were taken just
    // above, so exactly two are expected.
    EXPECT_EQ(K5_AddRecord(kKindCitation, 0, nullptr), 0);
    EXPECT_EQ(K5_AddRecord(static_cast<RecordKind>(999), 0, nullptr), 0);
    std::vector<std::wstring> shown = m.messages.Take();
    // The size must hold before the two messages are indexed below.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(L"Unable to add new citation"), std::wstring::npos);
    EXPECT_EQ(shown[1], L"AddRecord|Unknown Record Type");
    K5_SetEngine(nullptr);
}

} // namespace
