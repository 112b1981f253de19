// tests/base/ZipRoundTripTest.cpp
// Zip archives both ways: archives made by Python's zipfile and the zip
// program (stored, deflated, streamed with data descriptors, forced Zip64,
// a member in a subfolder, names in Japanese, Greek, Cyrillic and German)
// restore byte for byte, and those made otherwise are refused without a
// change; our own archives read back here and are left, with a manifest,
// for archive_fixtures.py to check with `unzip -t` and zipfile after this
// program ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/BackupArchive.h"
#include "base/ByteStreams.h"
#include "base/ZipReader.h"
#include "base/ZipWriter.h"
#include "tests/base/ArchiveTestKit.h"
#include "tests/support/TestPaths.h"

using namespace archivetest;

namespace {

struct ManifestRow {
    std::wstring archive;
    bool restores;          // "ok": restores to the original; "refuse": code 6
    std::wstring member;    // name as stored
    std::wstring original;  // file holding the expected bytes
};

std::vector<ManifestRow> ReadManifest(const std::wstring& path)
{
    std::vector<ManifestRow> rows;
    std::istringstream in(testpaths::ReadFileBytes(path));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        if (f.size() == 4)
            rows.push_back({Widen(f[0]), f[1] == "ok", Widen(f[2]), Widen(f[3])});
    }
    return rows;
}

std::vector<std::wstring> FolderNames(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L".."))
            names.push_back(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

} // namespace

TEST(ZipRoundTrip, ArchivesOfOtherToolsRestoreOrAreRefusedWithoutAChange)
{
    std::wstring fixtures = FixtureDir();
    if (fixtures.empty())
        GTEST_SKIP() << "build/archive-fixtures is missing: archive_fixtures.py make runs first under CTest";
    std::wstring theirs = fixtures + L"\\theirs\\";
    std::vector<ManifestRow> rows = ReadManifest(theirs + L"manifest.tsv");
    ASSERT_GE(rows.size(), 10u);

    testpaths::ScratchDir scratch;
    std::wstring target = scratch.File(L"Restored.kyv");
    const std::string old = "the family file the user already has";
    // Where a member named ../evil.kyv, C:\evil.kyv, /evil.kyv or
    // a\..\..\evil.kyv would land if its name were used as a path.
    std::vector<std::wstring> escapes = {scratch.Path() + L"\\..\\evil.kyv", L"C:\\evil.kyv", L"\\evil.kyv",
                                         scratch.File(L"evil.kyv")};
    for (const std::wstring& e : escapes)
        ASSERT_FALSE(FileExists(e)) << Narrow(e);

    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(Narrow(row.archive));
        ASSERT_TRUE(testpaths::WriteFileBytes(target, old));
        RecordingProgress progress;
        int code = RestoreBackupFile(theirs + row.archive, target, &progress, nullptr);
        if (row.restores) {
            EXPECT_EQ(code, kBackupDone);
            EXPECT_TRUE(testpaths::ReadFileBytes(target) == testpaths::ReadFileBytes(theirs + row.original));
            EXPECT_EQ(progress.m_high, 100);
            EXPECT_EQ(progress.m_positions.back(), 100);
        } else {
            EXPECT_EQ(code, kBackupUnreadable);
            EXPECT_EQ(testpaths::ReadFileBytes(target), old);
        }
        if (!row.member.empty()) {   // the member's name decodes as it was written
            CFileSource src;
            ASSERT_EQ(src.Open(theirs + row.archive), 0u);
            zip::CZipReader reader;
            ASSERT_EQ(reader.Open(src), zip::Status::Ok);
            bool found = false;
            for (const zip::Entry& e : reader.Entries())
                found |= e.name == row.member;
            EXPECT_TRUE(found) << Narrow(row.member);
        }
        EXPECT_EQ(FolderNames(scratch.Path()), std::vector<std::wstring>{L"Restored.kyv"});
    }
    for (const std::wstring& e : escapes)
        EXPECT_FALSE(FileExists(e)) << Narrow(e);
}

TEST(ZipRoundTrip, OurArchivesReadBackAndAreLeftForUnzipAndZipfile)
{
    std::wstring fixtures = FixtureDir();
    if (fixtures.empty())
        GTEST_SKIP() << "build/archive-fixtures is missing: archive_fixtures.py make runs first under CTest";
    std::wstring ours = fixtures + L"\\ours\\";
    CreateDirectoryW(ours.c_str(), nullptr);
    for (const std::wstring& name : FolderNames(ours))
        DeleteFileW((ours + name).c_str());

    struct Case {
        const wchar_t* member;      // the family file's name
        size_t size;
        bool viaBackup;             // ZipFamilyFile; else the writer with these options
        zip::AddOptions options;
        bool zip64End;              // Zip64 end records forced
    };
    zip::AddOptions stored, streamed, zip64;
    stored.deflate = false;
    streamed.dataDescriptor = true;
    zip64.forceZip64 = true;
    const Case cases[] = {
        {L"山田家.kyv", 300000, true, {}, false},
        {L"Σμίθ.kyv", 1500000, true, {}, false},
        {L"Smith.kyv", 120000, false, stored, false},
        {L"Müller.kyv", 200000, false, streamed, false},
        {L"Иванов.kyv", 90000, false, zip64, true},
        {L"Empty.kyv", 0, false, {}, false},
    };
    std::string manifest;
    uint32_t seed = 100;
    testpaths::ScratchDir scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.member));
        std::wstring stem = std::wstring(c.member).substr(0, wcslen(c.member) - 4);
        std::wstring original = ours + L"orig-" + c.member;
        std::wstring archive = ours + stem + L".zip";
        std::string bytes = FamilyBytes(seed++, c.size);
        ASSERT_TRUE(testpaths::WriteFileBytes(original, bytes));
        if (c.viaBackup) {
            // ZipFamilyFile names the member after the file it packs.
            std::wstring family = scratch.File(c.member);
            ASSERT_TRUE(testpaths::WriteFileBytes(family, bytes));
            RecordingProgress progress;
            ASSERT_EQ(ZipFamilyFile(family, archive, &progress), kBackupDone);
            EXPECT_EQ(progress.m_statusIds, std::vector<UINT>{3843});
            EXPECT_EQ(progress.m_positions.back(), 100);
        } else {
            CFileSink sink;
            ASSERT_EQ(sink.Create(archive), 0u);
            CMemorySource src(std::vector<uint8_t>(bytes.begin(), bytes.end()));
            zip::CZipWriter writer(sink);
            ASSERT_EQ(writer.Add(c.member, src, 0x01D0000000000000ull, c.options), zip::Status::Ok);
            ASSERT_EQ(writer.Finish(c.zip64End), zip::Status::Ok);
        }
        // Our own reader restores it.
        std::wstring target = scratch.File(L"Back.kyv");
        ASSERT_EQ(RestoreZipArchive(archive, target, nullptr), kBackupDone);
        EXPECT_TRUE(testpaths::ReadFileBytes(target) == bytes);
        manifest += Narrow(stem + L".zip") + "\t" + Narrow(c.member) + "\t" + Narrow(L"orig-" + std::wstring(c.member)) +
                    "\n";
    }
    ASSERT_TRUE(testpaths::WriteFileBytes(ours + L"manifest.tsv", manifest));
}
