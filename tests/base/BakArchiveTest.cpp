// tests/base/BakArchiveTest.cpp
// The older ".bak" backup: LZW vectors of the format, damaged blocks and
// headers, volume names, and sets of one and three volumes made by the
// independent encoder of archive_fixtures.py, restored through the volume
// question, with a wrong disk offered first.
#include <gtest/gtest.h>

#include "afx/ByteOrder.h"
#include "base/BackupArchive.h"
#include "base/BakArchive.h"
#include "base/BakBlock.h"
#include "tests/base/ArchiveTestKit.h"
#include "tests/support/TestPaths.h"

using namespace archivetest;

namespace {

// Codes of the given widths, most significant bit first, padded so the
// reader takes the last one (a block ends one byte after its last code's
// last full byte).
std::vector<uint8_t> PackCodes(const std::vector<std::pair<unsigned, unsigned>>& codes)
{
    std::vector<uint8_t> out;
    uint64_t bits = 0;
    for (auto [code, width] : codes) {
        for (unsigned k = width; k-- > 0; ++bits) {
            if (bits % 8 == 0)
                out.push_back(0);
            if (code >> k & 1)
                out.back() |= (uint8_t)(0x80 >> (bits % 8));
        }
    }
    out.resize(bits / 8 + 1);
    return out;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& block, long* n, size_t capacity = kBakBlockMaxOutput)
{
    std::vector<uint8_t> out(capacity);
    *n = DecodeBackupBlock(block.data(), block.size(), out.data(), capacity);
    out.resize(*n > 0 ? (size_t)*n : 0);
    return out;
}

// The width the reader uses for a code read after `entries` new entries.
unsigned WidthAfter(unsigned entries) { return entries < 255 ? 9 : entries < 767 ? 10 : entries < 1791 ? 11 : 12; }

std::vector<uint8_t> Header(uint32_t id, uint32_t size, uint32_t third)
{
    std::vector<uint8_t> h(12);
    le::PutU32LE(&h[0], id);
    le::PutU32LE(&h[4], size);
    le::PutU32LE(&h[8], third);
    return h;
}

std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

} // namespace

TEST(BakBlock, VectorsOfTheFormat)
{
    long n;
    // A first code of 66 gives the byte 65.
    EXPECT_EQ(Decode(PackCodes({{66, 9}}), &n), std::vector<uint8_t>{65});
    // 257 right after it, before entry 257 exists, repeats the previous
    // string and its first byte.
    EXPECT_EQ(Decode(PackCodes({{66, 9}, {257, 9}}), &n), (std::vector<uint8_t>{65, 65, 65}));
    // Entries chain: "AB", then 257 = "AB", 258 = "BA" ...
    EXPECT_EQ(AsString(Decode(PackCodes({{66, 9}, {67, 9}, {257, 9}, {259, 9}}), &n)), "ABABABA");

    // 3838 new entries, with the widths growing at 255, 767 and 1791
    // entries, then the reset: the next code is a first code of 9 bits, and
    // 257 is the repeat case again.
    std::vector<std::pair<unsigned, unsigned>> codes = {{1 + 'x', 9}};
    for (unsigned k = 1; k <= 3838; ++k)
        codes.push_back({1 + (k * 7) % 256, WidthAfter(k - 1)});
    codes.push_back({66, 9});
    codes.push_back({257, 9});
    std::vector<uint8_t> out = Decode(PackCodes(codes), &n);
    ASSERT_EQ(n, 3839 + 3);
    EXPECT_EQ(out[3838], (3838 * 7) % 256);
    EXPECT_EQ(std::vector<uint8_t>(out.end() - 3, out.end()), (std::vector<uint8_t>{65, 65, 65}));
}

TEST(BakBlock, DamagedBlocksAreRefused)
{
    long n;
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, unsigned>> codes;
        size_t capacity;
    } cases[] = {
        {"code 0 first", {{0, 9}}, kBakBlockMaxOutput},
        {"first code above 256", {{300, 9}}, kBakBlockMaxOutput},
        {"code 0 later", {{66, 9}, {0, 9}}, kBakBlockMaxOutput},
        {"a code above the next free code", {{66, 9}, {258, 9}}, kBakBlockMaxOutput},
        {"output past the capacity", {{66, 9}, {257, 9}, {258, 9}}, 4},
    };
    for (const Case& c : cases) {
        Decode(PackCodes(c.codes), &n, c.capacity);
        EXPECT_EQ(n, -1) << c.what;
    }
    // A block too short for one code gives nothing.
    uint8_t one = 0x21;
    uint8_t out[8];
    EXPECT_EQ(DecodeBackupBlock(&one, 1, out, sizeof out), 0);
    EXPECT_EQ(DecodeBackupBlock(nullptr, 0, out, sizeof out), 0);
}

TEST(BakArchive, VolumeNames)
{
    struct Case {
        const wchar_t* from;
        const wchar_t* to;   // null: no further name
    } cases[] = {
        {L"C:\\Backup\\山田家.bak", L"C:\\Backup\\山田家.b00"},
        {L"name.BAK", L"name.B00"},
        {L"name.b00", L"name.b01"},
        {L"name.b08", L"name.b09"},
        {L"name.b09", L"name.b10"},
        {L"name.b59", L"name.b60"},
        {L"name.b98", L"name.b99"},
        {L"name.b99", nullptr},   // would be "name.b:0"
    };
    for (const Case& c : cases) {
        std::wstring name = c.from;
        EXPECT_EQ(NextBackupVolumeName(name), c.to != nullptr) << Narrow(c.from);
        EXPECT_EQ(name, c.to ? c.to : c.from);
    }
}

TEST(BakArchive, SetsOfOneAndThreeVolumesRestore)
{
    std::wstring fixtures = FixtureDir();
    if (fixtures.empty())
        GTEST_SKIP() << "build/archive-fixtures is missing: archive_fixtures.py make runs first under CTest";
    std::wstring bak = fixtures + L"\\bak\\";
    testpaths::ScratchDir dir;
    std::wstring target = dir.File(L"Restored.kyv");

    // One volume: no question.
    int asked = 0;
    auto never = [&](int, const std::wstring&) { return ++asked, false; };
    RecordingProgress progress;
    EXPECT_EQ(RestoreBackupFile(bak + L"山田家.bak", target, &progress, never), kBackupDone);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(testpaths::ReadFileBytes(target) == testpaths::ReadFileBytes(bak + L"山田家.orig"));
    EXPECT_EQ(progress.m_statusIds, (std::vector<UINT>{3846, 3847}));

    // Three volumes copied beside the first, the second one replaced by a
    // disk of another set: the question repeats until the right disk is in.
    std::wstring set = dir.File(L"Σμίθ.");
    for (const wchar_t* ext : {L"bak", L"b00", L"b01"})
        ASSERT_TRUE(testpaths::WriteFileBytes(set + ext, testpaths::ReadFileBytes(bak + L"Σμίθ." + ext)));
    std::string second = testpaths::ReadFileBytes(set + L"b00");
    ASSERT_TRUE(testpaths::WriteFileBytes(set + L"b00", "XXXX" + second.substr(4)));
    std::vector<std::pair<int, std::wstring>> questions;
    auto swapDisks = [&](int volume, const std::wstring& path) {
        questions.push_back({volume, path});
        if (questions.size() == 2)   // the user puts the right disk in
            testpaths::WriteFileBytes(set + L"b00", second);
        return true;
    };
    EXPECT_EQ(RestoreBackupFile(set + L"bak", target, nullptr, swapDisks), kBackupDone);
    std::vector<std::pair<int, std::wstring>> expected = {{2, set + L"b00"}, {2, set + L"b00"}, {3, set + L"b01"}};
    EXPECT_EQ(questions, expected);
    EXPECT_TRUE(testpaths::ReadFileBytes(target) == testpaths::ReadFileBytes(bak + L"Σμίθ.orig"));

    // Cancel at the question keeps the target as it was.
    const std::string old = "the user's family file";
    ASSERT_TRUE(testpaths::WriteFileBytes(target, old));
    EXPECT_EQ(RestoreBackupFile(set + L"bak", target, nullptr, never), kBackupCancelled);
    EXPECT_EQ(testpaths::ReadFileBytes(target), old);
    // So does Cancel in the progress window.
    RecordingProgress cancel(50);
    EXPECT_EQ(RestoreBackupFile(bak + L"山田家.bak", target, &cancel, never), kBackupCancelled);
    EXPECT_EQ(testpaths::ReadFileBytes(target), old);
}

TEST(BakArchive, DamagedSetsChangeNothing)
{
    testpaths::ScratchDir dir;
    std::wstring archive = dir.File(L"Set.bak");
    std::wstring target = dir.File(L"Target.kyv");
    const std::string old = "the user's family file";

    // One good block: "ABABABA".
    std::vector<uint8_t> block = PackCodes({{66, 9}, {67, 9}, {257, 9}, {259, 9}});
    auto stream = [](const std::vector<uint8_t>& b, uint16_t declaredLength) {
        std::vector<uint8_t> s(2);
        le::PutU16LE(s.data(), declaredLength);
        s.insert(s.end(), b.begin(), b.end());
        return s;
    };
    std::vector<uint8_t> good = stream(block, (uint16_t)block.size());
    std::vector<uint8_t> tooLong(2100, 0x10);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    } cases[] = {
        {"header cut short", {1, 2, 3, 4, 5}, kBackupUnreadable},
        {"third header word below 8", Header(7, 7, 7), kBackupDamaged},
        {"block longer than 2048", [&] {
             auto h = Header(7, 7, 8 + 2 + 2100);
             auto s = stream(tooLong, 2100);
             h.insert(h.end(), s.begin(), s.end());
             return h;
         }(), kBackupDamaged},
        {"block cut short", [&] {
             auto s = stream(block, (uint16_t)block.size() + 5);
             auto h = Header(7, 7, 8 + (uint32_t)s.size());
             h.insert(h.end(), s.begin(), s.end());
             return h;
         }(), kBackupDamaged},
        {"total other than the header's size", [&] {
             auto h = Header(7, 8, 8 + (uint32_t)good.size());
             h.insert(h.end(), good.begin(), good.end());
             return h;
         }(), kBackupDamaged},
        {"damaged codes", [&] {
             auto s = stream(PackCodes({{66, 9}, {400, 9}}), 0);
             le::PutU16LE(s.data(), (uint16_t)(s.size() - 2));
             auto h = Header(7, 7, 8 + (uint32_t)s.size());
             h.insert(h.end(), s.begin(), s.end());
             return h;
         }(), kBackupDamaged},
        {"a set longer than its names allow", [&] {
             auto h = Header(7, 7, 8 + (uint32_t)good.size() + 10);
             h.insert(h.end(), good.begin(), good.end());
             return h;
         }(), kBackupDamaged},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testpaths::WriteFileBytes(archive, AsString(c.bytes)));
        ASSERT_TRUE(testpaths::WriteFileBytes(target, old));
        // The last case's next volumes: Set.b00 .. Set.b99, each holding only
        // the identifier, so the set runs out of names.
        if (std::string(c.what).find("names") != std::string::npos) {
            std::wstring name = archive;
            while (NextBackupVolumeName(name))
                testpaths::WriteFileBytes(name, AsString(Header(7, 0, 0)).substr(0, 4));
        }
        EXPECT_EQ(RestoreBackupFile(archive, target, nullptr, [](int, const std::wstring&) { return true; }), c.code)
            << c.what;
        EXPECT_EQ(testpaths::ReadFileBytes(target), old) << c.what;
    }
    // No work file in the temp folder: a failure, not an empty family file.
    {
        std::vector<uint8_t> h = Header(7, 7, 8 + (uint32_t)good.size());
        h.insert(h.end(), good.begin(), good.end());
        ASSERT_TRUE(testpaths::WriteFileBytes(archive, AsString(h)));
        wchar_t tmp[MAX_PATH], temp[MAX_PATH];
        GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH);
        GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH);
        std::wstring missing = dir.File(L"no such folder");
        SetEnvironmentVariableW(L"TMP", missing.c_str());
        SetEnvironmentVariableW(L"TEMP", missing.c_str());
        int code = RestoreBackupFile(archive, target, nullptr, nullptr);
        SetEnvironmentVariableW(L"TMP", tmp);
        SetEnvironmentVariableW(L"TEMP", temp);
        EXPECT_EQ(code, kBackupNoTempFile);
        EXPECT_EQ(testpaths::ReadFileBytes(target), old);
    }
    // The good set restores.
    std::vector<uint8_t> h = Header(7, 7, 8 + (uint32_t)good.size());
    h.insert(h.end(), good.begin(), good.end());
    ASSERT_TRUE(testpaths::WriteFileBytes(archive, AsString(h)));
    EXPECT_EQ(RestoreBackupFile(archive, target, nullptr, nullptr), kBackupDone);
    EXPECT_EQ(testpaths::ReadFileBytes(target), "ABABABA");
}
