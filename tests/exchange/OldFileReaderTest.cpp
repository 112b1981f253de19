// tests/exchange/OldFileReaderTest.cpp
// The reader of older family files on files written by the test builder:
// records located over two segments, deleted chains and live counts, the
// 4.x block-count block taken or ignored, head numbers checked, and each
// failed open with its message.
#include "exchange/OldFileReader.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "tests/exchange/OldFamilyFixture.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::BlockCountRef;
using testsupport::OldFamilyFileBuilder;

namespace {

int32_t Dword(const uint8_t* p) { return (int32_t)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24); }

std::wstring Write(const testpaths::ScratchDir& dir, OldFamilyFileBuilder& b, const wchar_t* name = L"old.kyv")
{
    const std::wstring path = dir.File(name);
    EXPECT_TRUE(b.Write(path));
    return path;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
    CloseHandle(h);
}

class OldFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::UseEnglishLibrary(); }
    testpaths::ScratchDir m_dir;
};

} // namespace

// Individuals 1..27 fill one block of segment 0; 28..60 lie in segment 1,
// whose blocks of type 2 follow an unused block.
TEST_F(OldFileReaderTest, LocatesRecordsAcrossTwoSegments)
{
    OldFamilyFileBuilder b("300");
    for (int32_t n = 1; n <= 60; ++n) {
        auto& r = b.Record(testsupport::kOldIndividual, n);
        r[0] = 'M';
        OldFamilyFileBuilder::Put32(r, 262, 1000 + n);  // a mark of its own number
    }
    b.SplitToSecondSegment(testsupport::kOldIndividual, 28);
    b.SetHeadDword(14, 60);
    const std::wstring path = Write(m_dir, b);
    COldFileReader reader(path);
    ASSERT_EQ(reader.Open(), 1);
    EXPECT_EQ(reader.Highest(kOldIndividual), 60);
    uint8_t rec[298];
    for (int32_t n : {1, 27, 28, 54, 55, 60}) {
        ASSERT_EQ(reader.ReadRecord(kOldIndividual, n, rec), 1) << n;
        EXPECT_EQ(Dword(rec + 262), 1000 + n) << n;
        EXPECT_EQ(reader.RecordPosition(kOldIndividual, n) >= kOldSegment, n >= 28) << n;
    }
    // Beyond what the maps hold: zeros and 0.
    rec[0] = 'X';
    EXPECT_EQ(reader.ReadRecord(kOldIndividual, 61 + 27, rec), 0);
    EXPECT_EQ(rec[0], 0);
}

TEST_F(OldFileReaderTest, CountsLiveRecordsAlongDeletedChains)
{
    OldFamilyFileBuilder family = oldfix::MakeFamily("410");
    COldFileReader reader(Write(m_dir, family));
    ASSERT_EQ(reader.Open(), 1);
    EXPECT_TRUE(reader.IsV4());
    EXPECT_EQ(reader.VersionText(), "410");
    struct {
        int type;
        int32_t highest, live;
    } const cases[] = {{kOldIndividual, 10, 9}, {kOldMarriage, 4, 3},   {kOldFamilyLink, 7, 6},
                       {kOldSource, 3, 2},      {kOldRepository, 3, 2}, {kOldEventType, 61, 61}};
    for (const auto& c : cases) {
        EXPECT_EQ(reader.Highest(c.type), c.highest) << c.type;
        EXPECT_EQ(reader.LiveCount(c.type), c.live) << c.type;
    }
    EXPECT_EQ(reader.LargestPeopleNumber(), 10);
    uint8_t rec[298];
    ASSERT_EQ(reader.ReadRecord(kOldIndividual, 4, rec), 1);
    EXPECT_EQ(rec[0], 'D');
}

// A deleted chain that comes back on itself counts each record once.
TEST_F(OldFileReaderTest, DeletedChainLoopEnds)
{
    OldFamilyFileBuilder b("300");
    for (int32_t n = 1; n <= 5; ++n) b.Record(testsupport::kOldIndividual, n)[0] = 'F';
    for (int32_t n : {2, 4}) {
        auto& r = b.Record(testsupport::kOldIndividual, n);
        r[0] = 'D';
        OldFamilyFileBuilder::Put32(r, 1, n == 2 ? 4 : 2);  // 2 -> 4 -> 2
    }
    b.SetHeadDword(14, 5);
    b.SetHeadDword(26, 2);
    COldFileReader reader(Write(m_dir, b));
    ASSERT_EQ(reader.Open(), 1);
    EXPECT_EQ(reader.LiveCount(kOldIndividual), 3);
}

// The block-count block counts the 4.x types; when the head names block 0
// or a block that is not of type 14, the 2,048-byte map stands alone and
// the types above 10 cannot be located.
TEST_F(OldFileReaderTest, BlockCountBlockTakenOrIgnored)
{
    for (BlockCountRef ref : {BlockCountRef::Valid, BlockCountRef::Zero, BlockCountRef::WrongType}) {
        OldFamilyFileBuilder family = oldfix::MakeFamily("410");
        family.SetBlockCountRef(ref);
        COldFileReader reader(Write(m_dir, family));
        ASSERT_EQ(reader.Open(), 1);
        const bool taken = ref == BlockCountRef::Valid;
        uint8_t rec[84];
        EXPECT_EQ(reader.ReadRecord(kOldEvent, 1, rec), taken ? 1 : 0);
        EXPECT_EQ(reader.Highest(kOldEvent), taken ? 4 : 0);
        uint8_t ind[298];
        EXPECT_EQ(reader.ReadRecord(kOldIndividual, 10, ind), 1);  // type 2 from the map either way
    }
}

// Head numbers beyond the maps are cut: a damaged head cannot make the
// conversion walk 2^31 records.
TEST_F(OldFileReaderTest, HeadNumbersCheckedAgainstTheMaps)
{
    OldFamilyFileBuilder family = oldfix::MakeFamily("410");
    family.SetHeadDword(14, 0x7FFFFFFF);
    family.SetHeadDword(1780, 0x40000000);
    COldFileReader reader(Write(m_dir, family));
    ASSERT_EQ(reader.Open(), 1);
    EXPECT_TRUE(reader.HeadWasCut());
    EXPECT_EQ(reader.Highest(kOldIndividual), reader.Capacity(kOldIndividual));
    EXPECT_EQ(reader.Capacity(kOldIndividual), 27);
    EXPECT_LE(reader.Highest(kOldEventType), 136 * 1);
}

TEST_F(OldFileReaderTest, FailedOpensShowTheirMessage)
{
    OldFamilyFileBuilder family = oldfix::MakeFamily("300");
    const std::vector<uint8_t> good = family.Bytes();
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + (long)length); };
    std::vector<uint8_t> hugeSegments = good;
    hugeSegments[190] = 0xFF, hugeSegments[191] = 0xFF, hugeSegments[192] = 0xFF, hugeSegments[193] = 0x7F;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::wstring text;     // the message's text (string id resolved)
        std::wstring caption;  // empty: not checked
    } const cases[] = {
        {"short head", cut(1000), L"KYV 3/4 FileHead File Read Error", L""},
        {"wrong magic", with(0, 'X'), LoadStringText(IDS_OLD_NOT_FAMILY_FILE), LoadStringText(IDS_FILE_CANNOT_OPEN)},
        {"short type map", cut(4096 + 100), LoadStringText(IDS_OLD_SHORT_TYPE_MAP), L""},
        {"type map not 11", with(4096, 12), LoadStringText(IDS_OLD_BAD_TYPE_MAP), L""},
        {"segment count beyond the file", hugeSegments, LoadStringText(IDS_OLD_SHORT_TYPE_MAP), L""},
    };
    for (const Case& c : cases) {
        const std::wstring path = m_dir.File(L"bad.kyv");
        WriteBytes(path, c.bytes);
        testsupport::MessageBoxCapture boxes;
        COldFileReader reader(path);
        EXPECT_EQ(reader.Open(), -1) << c.what;
        EXPECT_FALSE(reader.IsOpen()) << c.what;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.what;
        EXPECT_FALSE(c.text.empty()) << c.what;
        EXPECT_EQ(boxes.Boxes()[0].text, c.text) << c.what;
        if (!c.caption.empty()) {
            EXPECT_EQ(boxes.Boxes()[0].caption, c.caption) << c.what;
        }
        EXPECT_NE(boxes.Boxes()[0].caption, L"Yo") << c.what;
    }
}

// A short block-count map (its 2,048 bytes at 2,048) cannot occur with a
// whole segment behind it; a 4.x block-count block cut by the end of the
// file is refused with the caption of the program, not "Yo".
TEST_F(OldFileReaderTest, ShortBlockCountBlock)
{
    OldFamilyFileBuilder family = oldfix::MakeFamily("410");
    std::vector<uint8_t> bytes = family.Bytes();
    // The block-count block is the last of segment 0's first blocks after
    // the strings: name it as the file's last block and cut that short.
    const int32_t lastBlock = (int32_t)((bytes.size() - 4096) / 8192);  // global number of the last block
    bytes[4096 + (size_t)lastBlock - 1] = 14;
    for (int i = 0; i < 4; ++i) bytes[1736 + (size_t)i] = (uint8_t)(lastBlock >> (8 * i));
    bytes.resize(bytes.size() - 100);
    const std::wstring path = m_dir.File(L"short.kyv");
    WriteBytes(path, bytes);
    testsupport::MessageBoxCapture boxes;
    COldFileReader reader(path);
    EXPECT_EQ(reader.Open(), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"KYV3 DBMap File Read Error");
    EXPECT_NE(boxes.Boxes()[0].caption, L"Yo");
}

// Strings and note texts are decoded within their fields: a 244-byte note
// text without a zero ends at its record's end.
TEST_F(OldFileReaderTest, StringsAndNotesDecodedWithinTheirFields)
{
    OldFamilyFileBuilder family = oldfix::MakeFamily("300");
    COldFileReader reader(Write(m_dir, family));
    ASSERT_EQ(reader.Open(), 1);
    uint8_t rec[298];
    ASSERT_EQ(reader.ReadRecord(kOldIndividual, 1, rec), 1);
    std::wstring text;
    EXPECT_EQ(reader.ReadString(Dword(rec + 5), text), (int)std::string("Lef\xE1" "evre").size() + 14);
    EXPECT_EQ(text, L"Lefèvre");
    EXPECT_EQ(reader.ReadString(0, text), 0);
    EXPECT_TRUE(text.empty());
    bool loop = false;
    EXPECT_EQ(reader.ReadNoteChain(1, &loop), L"Né à Lyon.\rSoyeux de métier.");
    EXPECT_EQ(reader.ReadNoteChain(6, &loop), std::wstring(244, L'x'));
    EXPECT_FALSE(loop);
}
