// tests/base/ZipDamageTest.cpp
// Damaged archives never crash, hang or write past a member's declared
// size: archives cut short, bytes changed at random, directory fields that
// lie, bombs; a failed or cancelled backup or restore leaves the files it
// would replace as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/BackupArchive.h"
#include "base/ByteStreams.h"
#include "base/ZipReader.h"
#include "base/ZipWriter.h"
#include "afx/ByteOrder.h"
#include "tests/base/ArchiveTestKit.h"
#include "tests/support/TestPaths.h"

using namespace archivetest;

namespace {

// Builds one-member archives in memory, damages a copy and runs it through the reader. Extract
// gathers the status, the bytes that came out and the size the directory claims, so the tests can
// judge a refusal and the amount written together. The bomb test compares the output with the size
// it planted itself, and the writer test limits the sink instead of damaging bytes. The last test
// works on real files through the backup and restore calls, and compares what is on disk before
// and after.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The checks are EXPECT because gtest's ASSERT macros need a function returning void; after a
// failed step the bytes written so far are still returned.
std::vector<uint8_t> MakeArchive(const std::string& content, const zip::AddOptions& options = {})
{
    CMemorySink sink;
    CMemorySource src(Bytes(content));
    zip::CZipWriter writer(sink);
    EXPECT_EQ(writer.Add(L"Family.kyv", src, 0, options), zip::Status::Ok);
    EXPECT_EQ(writer.Finish(), zip::Status::Ok);
    return sink.Bytes();
}

struct Outcome {
    zip::Status status;
    std::vector<uint8_t> out;
    // Stays 0 when the archive does not open or has no members; out is empty then too, so the size
    // checks in the tests still hold.
    uint64_t declared = 0;
};

// Opens the archive and extracts its first member.
Outcome Extract(const std::vector<uint8_t>& archive)
{
    CMemorySource src(archive);
    zip::CZipReader reader;
    Outcome o{reader.Open(src), {}};
    if (o.status != zip::Status::Ok)
        return o;
    // An archive that opens without members counts as a failure here, which also keeps
    // Entries()[0] from being read out of range.
    if (reader.Entries().empty()) {
        o.status = zip::Status::Damaged;
        return o;
    }
    // Taken from the directory as the reader sees it, so for a damaged archive this is the claimed
    // size, not the length of the original content.
    o.declared = reader.Entries()[0].member.size;
    CMemorySink sink;
    o.status = reader.Extract(reader.Entries()[0], sink);
    // Copied even when extraction fails, so the callers can check how much was written before the
    // failure.
    o.out = sink.Bytes();
    return o;
}

// The end record closes with the 4-byte directory offset and a 2-byte comment length, so the
// offset starts 6 bytes from the end. This holds only for an archive without a comment.
size_t CentralOffset(const std::vector<uint8_t>& a) { return le::GetU32LE(&a[a.size() - 6]); }

} // namespace

TEST(ZipDamage, ArchivesCutShortAreRefused)
{
    std::string content = FamilyBytes(1, 70000);
    for (bool descriptor : {false, true}) {
        zip::AddOptions options;
        options.dataDescriptor = descriptor;
        std::vector<uint8_t> archive = MakeArchive(content, options);
        // The whole archive must extract first; otherwise the refusals below would prove nothing
        // about the cuts.
        ASSERT_EQ(Extract(archive).status, zip::Status::Ok);
        // The conditional binds looser than ||, so the whole test picks the step: in a long
        // archive the cuts go 0, 1, 2 up to 64, then 275, 486 and so on. The full length is left
        // out because it would succeed.
        for (size_t cut = 0; cut < archive.size(); cut += cut < 64 || archive.size() - cut < 200 ? 1 : 211) {
            std::vector<uint8_t> part(archive.begin(), archive.begin() + cut);
            Outcome o = Extract(part);
            EXPECT_NE(o.status, zip::Status::Ok) << "cut at " << cut;
            EXPECT_LE(o.out.size(), o.declared);
        }
    }
}

TEST(ZipDamage, RandomlyChangedBytesGiveTheOriginalOrAFailure)
{
    std::string content = FamilyBytes(2, 40000);
    for (bool deflate : {true, false}) {
        zip::AddOptions options;
        options.deflate = deflate;
        std::vector<uint8_t> archive = MakeArchive(content, options);
        // A fixed seed, set again for each method, makes a failing round repeatable by its number.
        uint32_t x = 12345;
        // The comma steps x first and then returns it without its low 8 bits. The lowest bit of
        // this generator merely alternates, which would spoil the % 2 choices below.
        auto next = [&x] { return x = x * 1103515245u + 12345u, x >> 8; };
        int failures = 0;
        for (int round = 0; round < 1500; ++round) {
            std::vector<uint8_t> damaged = archive;
            for (int k = 1 + next() % 4; k; --k) {
                // Half the hits on the headers and directory, where lengths live.
                size_t at = next() % 2 ? next() % damaged.size()
                                       : (next() % 2 ? next() % 60 : damaged.size() - 1 - next() % 90);
                // The mask is 1 to 255, never 0, so each hit changes its byte. Two hits on one
                // offset can still cancel out, one reason why Ok is accepted when the content
                // matches.
                damaged[at] ^= (uint8_t)(1 + next() % 255);
            }
            Outcome o = Extract(damaged);
            EXPECT_LE(o.out.size(), o.declared);
            if (o.status == zip::Status::Ok)
                EXPECT_TRUE(o.out == Bytes(content)) << "round " << round;
            else
                ++failures;
        }
        // More than a third of the 1500 rounds must fail, which shows that the hits reach bytes
        // the reader checks.
        EXPECT_GT(failures, 500);
    }
}

TEST(ZipDamage, DirectoryFieldsThatLieAreCaught)
{
    // The cases 4999 and 5001 below are one off this length, so they must change with it.
    std::vector<uint8_t> archive = MakeArchive(FamilyBytes(3, 5000));
    size_t end = archive.size() - zip::kEndSize;
    size_t central = CentralOffset(archive);
    struct Lie {
        const char* what;
        size_t at;        // byte offset in the archive
        int width;        // 2 or 4
        uint32_t value;
    } lies[] = {
        {"more entries than the directory holds", end + 10, 2, 0xFFFE},
        {"entry counts of this disk and all disks differ", end + 8, 2, 2},
        {"directory offset past the end record", end + 16, 4, (uint32_t)end + 1},
        {"directory size past the end record", end + 12, 4, 0x7FFFFFFF},
        {"directory on another disk", end + 6, 2, 1},
        {"local header offset past the directory", central + 42, 4, (uint32_t)central},
        {"compressed size past the directory", central + 20, 4, (uint32_t)central},
        {"name longer than the directory", central + 28, 2, 0xFFFF},
        {"sizes said to be in a Zip64 field that is missing", central + 24, 4, 0xFFFFFFFF},
        {"wrong local header signature", 0, 4, 0x04034B51},
        {"declared size one byte short", central + 24, 4, 4999},
        {"declared size one byte long", central + 24, 4, 5001},
        {"declared size beyond deflate's 1032:1", central + 24, 4, 0x7FFFFFF0},
        {"method bzip2", central + 10, 2, 12},
        {"encrypted", central + 8, 2, 1},
    };
    for (const Lie& lie : lies) {
        // A fresh copy for each case, so that one lie is tested at a time.
        std::vector<uint8_t> damaged = archive;
        if (lie.width == 2)
            le::PutU16LE(&damaged[lie.at], (uint16_t)lie.value);
        else
            le::PutU32LE(&damaged[lie.at], lie.value);
        Outcome o = Extract(damaged);
        EXPECT_NE(o.status, zip::Status::Ok) << lie.what;
        EXPECT_LE(o.out.size(), o.declared) << lie.what;
    }
}

TEST(ZipDamage, BombsStopAtTheDeclaredSize)
{
    // 64 MB of zeros deflate to about 64 KB.
    std::string zeros(64u << 20, '\0');
    std::vector<uint8_t> archive = MakeArchive(zeros);
    // Shows that the zeros were really packed; stored, they would take 64 MB.
    ASSERT_LT(archive.size(), 200000u);
    size_t central = CentralOffset(archive);
    struct Bomb {
        const char* what;
        // Written over the uncompressed size at offset 24 of the directory entry. 0xFFFFFFF0 stays
        // below 0xFFFFFFFF, which would point to a Zip64 field instead.
        uint32_t declared;
        zip::Status expected;
    } bombs[] = {
        {"declares 1000 bytes", 1000, zip::Status::Damaged},
        {"declares 64 MB less one", (64u << 20) - 1, zip::Status::Damaged},
        {"declares 4 GB", 0xFFFFFFF0, zip::Status::Damaged},
    };
    for (const Bomb& b : bombs) {
        std::vector<uint8_t> damaged = archive;
        le::PutU32LE(&damaged[central + 24], b.declared);
        Outcome o = Extract(damaged);
        EXPECT_EQ(o.status, b.expected) << b.what;
        EXPECT_LE(o.out.size(), b.declared) << b.what;
    }
}

TEST(ZipDamage, AFullDiskFailsTheWriter)
{
    std::string content = FamilyBytes(4, 300000);
    CMemorySource src(Bytes(content));
    // A limit of 10 ends inside the 30-byte local header, and 40 is that header plus the
    // ten-letter name. The 150000 case needs content that packs to more than that.
    for (uint64_t limit : {10ull, 40ull, 5000ull, 150000ull}) {
        CMemorySink sink(limit);
        zip::CZipWriter writer(sink);
        zip::Status s = writer.Add(L"Family.kyv", src, 0, zip::AddOptions());
        // The disk may fill during Add or only in Finish; the first failure is the one kept.
        if (s == zip::Status::Ok)
            s = writer.Finish();
        EXPECT_EQ(s, zip::Status::WriteFailed) << limit;
    }
}

// The roads: what is on disk after a failure or Cancel.
TEST(ZipDamage, FailedOrCancelledRestoreAndBackupChangeNothing)
{
    testpaths::ScratchDir dir;
    std::string family = FamilyBytes(5, 2000000);
    std::wstring familyPath = dir.File(L"Σμίθ.kyv");
    std::wstring archive = dir.File(L"Σμίθ.zip");
    ASSERT_TRUE(testpaths::WriteFileBytes(familyPath, family));
    ASSERT_EQ(ZipFamilyFile(familyPath, archive, nullptr), kBackupDone);
    std::string good = testpaths::ReadFileBytes(archive);

    // A cancelled backup keeps the archive it would have replaced.
    RecordingProgress cancelBackup(30);
    EXPECT_EQ(ZipFamilyFile(familyPath, archive, &cancelBackup), kBackupCancelled);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both archives.
    EXPECT_TRUE(testpaths::ReadFileBytes(archive) == good);
    // No archive at all after a cancelled first backup.
    RecordingProgress cancelNew(30);
    EXPECT_EQ(ZipFamilyFile(familyPath, dir.File(L"New.zip"), &cancelNew), kBackupCancelled);
    EXPECT_FALSE(FileExists(dir.File(L"New.zip")));

    std::wstring target = dir.File(L"Target.kyv");
    const std::string old = "the user's family file";
    struct Case {
        const char* what;
        // Bytes to put on disk, while the outer archive is the path. Half the file lacks the
        // directory at its end, so it is unreadable; one byte changed in the middle leaves the
        // directory whole, so the member is found but damaged.
        std::string archive;
        int cancelAt;
        std::vector<int> codes;   // any of these
    } cases[] = {
        {"cut in the data", good.substr(0, good.size() / 2), -1, {kBackupUnreadable}},
        {"cut in the end record", good.substr(0, good.size() - 3), -1, {kBackupUnreadable}},
        {"data changed", [&] { std::string s = good; s[s.size() / 2] ^= 0x55; return s; }(), -1,
         {kBackupDamaged}},
        {"not an archive", family.substr(0, 5000), -1, {kBackupUnreadable}},
        {"cancelled", good, 40, {kBackupCancelled}},
    };
    for (const Case& c : cases) {
        // Both files are written anew for each case. The last case uses the good bytes, so the
        // calls after the loop find an intact archive at this path.
        ASSERT_TRUE(testpaths::WriteFileBytes(archive, c.archive));
        ASSERT_TRUE(testpaths::WriteFileBytes(target, old));
        RecordingProgress progress(c.cancelAt);
        int code = RestoreBackupFile(archive, target, &progress, nullptr);
        EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), code), c.codes.end()) << c.what << ": " << code;
        EXPECT_EQ(testpaths::ReadFileBytes(target), old) << c.what;
    }
    // Nothing is left behind but the files the test made.
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(dir.File(L"*.tmp").c_str(), &fd);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);

    // Names the roads refuse before touching anything.
    EXPECT_EQ(ZipFamilyFile(dir.File(L"Family.txt"), archive, nullptr), kBackupNotFamilyFile);
    EXPECT_EQ(ZipFamilyFile(familyPath, dir.File(L"Family.rar"), nullptr), kBackupNotArchive);
    EXPECT_EQ(ZipFamilyFile(dir.File(L"Missing.kyv"), archive, nullptr), kBackupCannotOpen);
    EXPECT_EQ(RestoreBackupFile(dir.File(L"Family.rar"), target, nullptr, nullptr), kBackupNotArchive);
    EXPECT_EQ(RestoreBackupFile(archive, dir.File(L"Target.txt"), nullptr, nullptr), kBackupNotFamilyFile);
    EXPECT_EQ(RestoreBackupFile(dir.File(L"Missing.zip"), target, nullptr, nullptr), kBackupCannotOpen);
    // Both names are acceptable and the archive is intact, so the missing folder is what stops
    // this restore.
    EXPECT_EQ(RestoreBackupFile(archive, dir.File(L"No folder\\Target.kyv"), nullptr, nullptr),
              kBackupCannotCreate);
}
