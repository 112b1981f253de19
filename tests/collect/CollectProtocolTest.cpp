// tests/collect/CollectProtocolTest.cpp
// What every collector shares, in the started program: per-record temp
// files at their full size, created new under unique names beside a
// user's file of the fixed name, removed when closed; the space check and
// the file error of a start; footnote numbering within one entry.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "tests/collect/CollectFamily.h"

#include <fstream>

using collecttest::CollectFamily;

namespace {

std::wstring g_chosenFolder;
DWORD g_chosenFree = 0;
DWORD ChooseScratch(wchar_t* out, int capacity, DWORD)
{
    wcsncpy(out, g_chosenFolder.c_str(), (size_t)capacity - 1);
    return g_chosenFree;
}

std::string ReadAll(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    char buf[256];
    DWORD got = 0;
    ReadFile(h, buf, sizeof buf, &got, nullptr);
    CloseHandle(h);
    return std::string(buf, got);
}

TEST(CollectProtocol, PerRecordFilesArePresizedInBlocksOfFifty)
{
    testpaths::ScratchDir dir;
    const std::wstring folder = dir.Path() + L"\\";
    const struct {
        int32_t highest;
        int size;
        int64_t bytes;
    } cases[] = {{49, 8, 400}, {50, 8, 800}, {0, 8, 400}, {49, 4, 200}, {50, 4, 400}, {120, 8, 1200}};
    for (const auto& c : cases) {
        CCollectTempFile f;
        ASSERT_EQ(0u, f.Create(folder, L"~JXDUPPD.TMP"));
        ASSERT_EQ(0u, f.PreSize(c.highest, c.size));
        EXPECT_EQ(c.bytes, f.Size()) << c.highest << " slots of " << c.size;
        EXPECT_EQ((uint64_t)c.bytes, PerRecordFileSize(c.highest, c.size));
        // Records are addressed by number; 0 and numbers past the file are refused.
        uint8_t rec[8] = {1, 2, 3, 4, 5, 6, 7, 8}, back[8] = {};
        const int32_t last = (int32_t)(c.bytes / c.size) - 1;
        EXPECT_TRUE(f.WriteRecord(last, rec, c.size));
        EXPECT_TRUE(f.ReadRecord(last, back, c.size));
        EXPECT_EQ(0, memcmp(rec, back, (size_t)c.size));
        EXPECT_FALSE(f.WriteRecord(last + 1, rec, c.size));
        EXPECT_FALSE(f.ReadRecord(0, back, c.size));
        EXPECT_EQ(c.bytes, f.Size()) << "writes never extend a per-record file";
    }
}

TEST(CollectProtocol, TempFilesNeverTouchAUsersFileAndGoWhenClosed)
{
    testpaths::ScratchDir dir;
    const std::wstring folder = dir.Path() + L"\\";
    // A user's own files with the fixed names of two collectors.
    for (const wchar_t* name : {L"~JXDUPPD.TMP", L"pedindex"}) {
        std::ofstream(std::wstring(folder + name).c_str(), std::ios::binary) << "the user's own data";
    }
    {
        CCollectTempFile first, second, index;
        ASSERT_EQ(0u, first.Create(folder, L"~JXDUPPD.TMP"));
        ASSERT_EQ(0u, second.Create(folder, L"~JXDUPPD.TMP")) << "a second running copy gets its own file";
        ASSERT_EQ(0u, index.Create(folder, L"pedindex"));
        ASSERT_EQ(0u, first.PreSize(10, 8));
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(0u, first.Path().find(folder + L"~JXDUPPD"));
        EXPECT_EQ(first.Path().size() - 4, first.Path().rfind(L".TMP"));
        EXPECT_EQ(0u, index.Path().find(folder + L"pedindex"));
        EXPECT_EQ(5u, CollectFamily::FilesLike(folder, L"").size()) << "two of the user's, three of ours";
        // Another program cannot open a collection's file while it is held.
        HANDLE other = CreateFileW(first.Path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                   FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(INVALID_HANDLE_VALUE, other);
        if (other != INVALID_HANDLE_VALUE)
            CloseHandle(other);
        second.Close();
        EXPECT_EQ(4u, CollectFamily::FilesLike(folder, L"").size());
    }
    const auto left = CollectFamily::FilesLike(folder, L"");
    EXPECT_EQ((std::vector<std::wstring>{L"pedindex", L"~JXDUPPD.TMP"}), left) << "only the user's files stay";
    EXPECT_EQ("the user's own data", ReadAll(folder + L"~JXDUPPD.TMP"));
    EXPECT_EQ("the user's own data", ReadAll(folder + L"pedindex"));
}

TEST(CollectProtocol, AStartWithoutSpaceOrWithoutAFolderTellsOnceAndLeavesNothing)
{
    CCollection coll;
    CollectFamily family(false);
    ASSERT_TRUE(family.Started());
    testpaths::ScratchDir dir;
    const CollectFolderChooser old = SetCollectFolderChooser(ChooseScratch);
    const CollectStart start{IDS_PEDIGREE_CHART, IDS_PEDIGREE_CHART, IDS_COLLECT_TEMP_FILE};

    // Too little free space: message 3487 under the report's caption.
    g_chosenFolder = dir.Path() + L"\\";
    g_chosenFree = 399;
    CCollectTempFile f;
    EXPECT_FALSE(OpenCollectTempFile(coll, f, start, L"~JXDUPPD.TMP", PerRecordFileSize(49, 8), 49, 8));
    ASSERT_EQ(1u, family.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_COLLECT_NO_ROOM), family.boxes.Boxes()[0].text);
    EXPECT_EQ(LoadStringText(IDS_PEDIGREE_CHART), family.boxes.Boxes()[0].caption);
    EXPECT_TRUE(CollectFamily::FilesLike(g_chosenFolder, L"").empty());

    // A folder that cannot take the file: the file error names the report and the file's role.
    g_chosenFolder = dir.Path() + L"\\missing\\";
    g_chosenFree = 1u << 30;
    EXPECT_FALSE(OpenCollectTempFile(coll, f, start, L"~JXDUPPD.TMP", 400, 49, 8));
    ASSERT_EQ(2u, family.boxes.Boxes().size());
    const std::wstring text = family.boxes.Boxes()[1].text;
    EXPECT_NE(std::wstring::npos, text.find(L"Pedigree Chart")) << std::string(text.begin(), text.end());
    EXPECT_NE(std::wstring::npos, text.find(L"Temp File"));

    // Enough space: the file is there at its full size.
    g_chosenFolder = dir.Path() + L"\\";
    EXPECT_TRUE(OpenCollectTempFile(coll, f, start, L"~JXDUPPD.TMP", 400, 49, 8));
    EXPECT_EQ(400, f.Size());
    EXPECT_EQ(1u, CollectFamily::FilesLike(g_chosenFolder, L"~JXDUPPD").size());
    f.Close();
    EXPECT_TRUE(CollectFamily::FilesLike(g_chosenFolder, L"").empty());
    SetCollectFolderChooser(old);
}

TEST(CollectProtocol, FootnotesNumberCitationsOncePerScopeAndFlagRepeatedSources)
{
    CCollection coll;
    CollectFamily family(false);
    ASSERT_TRUE(family.Started());
    const LONG person = family.Person(L"Anna /Berg/", 'F');
    auto source = [](const wchar_t* title) {
        SourceRecord s;
        s.m_title = title;
        return K5_AddRecord(kKindSource, 0, RecordRef(&s));
    };
    auto cite = [person](LONG src, const wchar_t* page) {
        CitationRecord c;
        c.m_nSource = src;
        c.m_nOwner = c.m_nOwner2 = person;
        c.m_cOwner = 'B';
        c.m_text = page;
        return K5_AddRecord(kKindCitation, 0, RecordRef(&c));
    };
    const LONG parish = source(L"Parish register"), census = source(L"Census 1900");
    const LONG c1 = cite(parish, L"p. 12"), c2 = cite(parish, L"p. 40"), c3 = cite(census, L"sheet 3");
    // An import keeps one citation once per fact: a second record of the
    // same page of the same source is the same footnote in the books.
    const LONG c1again = cite(parish, L"p. 12");
    ASSERT_GT(c1, 0);
    ASSERT_GT(c1again, 0);
    ASSERT_GT(c3, 0);

    DropFootnoteScope(coll);
    std::vector<int32_t> notes;
    std::vector<uint8_t> flags;
    const struct {
        LONG citation;
        int number;
        const char* why;
    } steps[] = {
        {c1, 1, "the first citation is footnote 1"},
        {c1, 1, "cited again in the entry it keeps its number"},
        {c1again, 1, "the same page of the same source kept as another record"},
        {c2, 2, "another citation of the same source gets a new number"},
        {c3, 3, "a citation of a new source"},
        {c2, 2, "still the same number"},
    };
    for (const auto& s : steps)
        EXPECT_EQ(s.number, NumberCitation(coll, s.citation, notes, flags, nullptr, 1)) << s.why;
    EXPECT_EQ((std::vector<int32_t>{(int32_t)c1, (int32_t)c2, (int32_t)c3}), notes);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0}), flags) << "the source of footnote 2 was cited before";

    // A scope that begins after the first three numbers: entry 2 numbers afresh.
    const std::vector<int32_t> scopes{3};
    EXPECT_EQ(1, NumberCitation(coll, c1, notes, flags, &scopes, 2));
    EXPECT_EQ(1, NumberCitation(coll, c1, notes, flags, &scopes, 2));
    EXPECT_EQ(2, NumberCitation(coll, c3, notes, flags, &scopes, 2));
    EXPECT_EQ(1, flags[3]) << "its source was cited in the earlier entry";
    // Entry 1 ignores the scopes.
    EXPECT_EQ(1, NumberCitation(coll, c1, notes, flags, &scopes, 1));
    // The same page of the same source with a date of its own reads as
    // another footnote, though its texts match two numbered ones.
    const LONG c1dated = cite(parish, L"p. 12");
    CitationRecord dated;
    ASSERT_EQ(K5_GetRecord(c1dated, kKindCitation, RecordRef(&dated)), 1);
    dated.m_date = CDate(1900, 5, 1);
    ASSERT_EQ(K5_UpdateRecord(c1dated, kKindCitation, RecordRef(&dated), 0), 1);
    const int numbered = (int)notes.size();
    EXPECT_EQ(numbered + 1, NumberCitation(coll, c1dated, notes, flags, nullptr, 1));
    EXPECT_EQ(numbered + 1, NumberCitation(coll, c1dated, notes, flags, nullptr, 1)) << "and keeps that number";

    // A new scope drops both module lists.
    DropFootnoteScope(coll);
    EXPECT_EQ(nullptr, CitationScope(coll).numbered);
    EXPECT_EQ(nullptr, CitationScope(coll).sources);
    std::vector<int32_t> fresh;
    std::vector<uint8_t> freshFlags;
    EXPECT_EQ(1, NumberCitation(coll, c2, fresh, freshFlags, nullptr, 1));
    EXPECT_EQ(0, freshFlags[0]);

    std::vector<int> marks{1, 3};
    AppendCitationNumber(2, marks);
    AppendCitationNumber(3, marks);
    AppendCitationNumber(5, marks);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5}), marks);
}

} // namespace
