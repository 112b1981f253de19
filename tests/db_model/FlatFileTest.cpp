// tests/db_model/FlatFileTest.cpp
// Flat object records: the class tags and field encodings byte for byte,
// reading back (nested arrays too), tag 0 and unknown classes, and damaged
// files that must fail without reading past their end.
#include <gtest/gtest.h>

#include <string>

#include "db/model/FlatFile.h"
#include "tests/db_model/TestEntries.h"
#include "tests/support/TestPaths.h"

namespace {

// Writes flat records with CFlatFile and compares the file with bytes put together by hand, then
// reads files back, both good and damaged. The small helpers build the expected bytes without
// using the writer, so an error in the writer cannot hide in the expectation. ReadAll collects
// objects until the end of the file, a null object or an archive exception, and its caller frees
// them with DeleteAll. The live entry counter shows whether failed reads leave objects behind.
std::string Le16(uint16_t v) { return std::string{(char)v, (char)(v >> 8)}; }
// The low half comes first, so 0x80000000 becomes 00 00 00 80.
std::string Le32(uint32_t v) { return Le16((uint16_t)v) + Le16((uint16_t)(v >> 16)); }
std::string Text(const std::wstring& s)
{
    // The count is in characters, not bytes, and no terminator follows: "A" gives 01 00 00 00 41
    // 00.
    std::string out = Le32((uint32_t)s.size());
    for (wchar_t c : s) out += Le16((uint16_t)c);
    return out;
}
// Tag 1 introduces a class by name. The closing 2 is the same value that stands alone before a
// further object of that class.
std::string ClassTag(const std::wstring& name) { return Le16(1) + Text(name) + Le16(1) + Le16(2); }

// Reads every record of a file; the objects made (the caller deletes them),
// and whether reading ended by an archive exception.
std::vector<CObject*> ReadAll(const std::wstring& path, bool* failed)
{
    std::vector<CObject*> out;
    *failed = false;
    CFlatFile f;
    // A file that does not open gives an empty result with failed still false, so the flag alone
    // does not prove that anything was read.
    if (!f.Open(path.c_str(), CFile::modeRead)) return out;
    while (f.GetPosition() < f.GetLength()) {
        CObject* p = nullptr;
        try {
            f.ReadObject(p);
        } catch (CArchiveException* e) {
            // MFC throws its exceptions as pointers, and the handler must release them with
            // Delete.
            e->Delete();
            // ReadObject may have stored a new object in p before its fields ran out. It is not in
            // out yet, so it has to be freed here.
            delete p;
            *failed = true;
            break;
        }
        // A record without an object ends the walk without counting as a failure.
        if (!p) break;
        out.push_back(p);
    }
    return out;
}

void DeleteAll(std::vector<CObject*>& v)
{
    for (CObject* p : v) delete p;
    v.clear();
}

} // namespace

TEST(FlatFile, ClassTagsAndFieldsByteForByte)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"flat.bin");
    {
        // The inner block closes the file, so its bytes are complete before they are compared.
        CFlatFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CTestEntry a1(1, L"A"), a2(2, L""), a4(4, L"\u00E9");
        CTestOther b(0x1234);
        f.WriteObject(&a1);
        f.WriteObject(a2);
        f.WriteObject(&b);
        f.WriteObject(&a4);
        f.WriteObject(nullptr);                       // nothing
        CObArray notARecord;
        f.WriteObject(&notARecord);                   // nothing either
        // Neither the null nor the CObArray changes the remembered class, which is still that of
        // a4.
        EXPECT_EQ(f.GetLastClassName(), CString(L"CTestEntry"));
    }
    // The second entry needs only tag 2 because its class was written last. After the CTestOther
    // the name CTestEntry is written out again, although it already appears earlier in the file.
    const std::string expected =
        ClassTag(L"CTestEntry") + Le32(1) + Text(L"A") +
        Le16(2) + Le32(2) + Text(L"") +
        ClassTag(L"CTestOther") + Le16(0x1234) +
        ClassTag(L"CTestEntry") + Le32(4) + Text(L"\u00E9");
    EXPECT_EQ(testpaths::ReadFileBytes(path), expected);

    bool failed;
    std::vector<CObject*> back = ReadAll(path, &failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(back.size(), 4u);
    // The 0 only fills the place of the CTestOther at index 2, which the loop skips.
    const LONG keys[] = {1, 2, 0, 4};
    for (int i : {0, 1, 3}) {
        CTestEntry* e = dynamic_cast<CTestEntry*>(back[(size_t)i]);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->m_key, keys[i]);
    }
    EXPECT_EQ(static_cast<CTestEntry*>(back[3])->m_text, CString(L"\u00E9"));
    ASSERT_TRUE(back[2]->IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_EQ(static_cast<CTestOther*>(back[2])->m_word, 0x1234);
    DeleteAll(back);
}

TEST(FlatFile, NestedArraysChangeTheLastClassInWritingOrder)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"nested.bin");
    {
        CFlatFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CTestGroup g;
        g.m_id = 9;
        g.m_items.Add(new CTestEntry(1, L"x"));
        g.m_items.Add(new CTestEntry(2, L"y"));
        f.WriteObject(&g);
        CTestEntry after(3, L"z");
        f.WriteObject(&after);                        // same class as the last nested one
    }
    // The group's class tag is followed by its id 9 and the item count 2. The items then make
    // CTestEntry the last class, so the entry after the group gets a bare tag 2. A reader has to
    // update its last class in the same order, inside nested records too.
    const std::string expected =
        ClassTag(L"CTestGroup") + Le32(9) + Le32(2) +
        ClassTag(L"CTestEntry") + Le32(1) + Text(L"x") + Le16(2) + Le32(2) + Text(L"y") +
        Le16(2) + Le32(3) + Text(L"z");
    EXPECT_EQ(testpaths::ReadFileBytes(path), expected);

    bool failed;
    std::vector<CObject*> back = ReadAll(path, &failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(back.size(), 2u);
    CTestGroup* g = dynamic_cast<CTestGroup*>(back[0]);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->m_items.GetSize(), 2);
    EXPECT_EQ(static_cast<CTestEntry*>(g->m_items.GetAt(1))->m_text, CString(L"y"));
    EXPECT_EQ(static_cast<CTestEntry*>(back[1])->m_key, 3);
    DeleteAll(back);
}

TEST(FlatFile, TagZeroAndClassesThatCannotBeMade)
{
    testpaths::ScratchDir dir;
    // With object and keepsPointer both false, the pointer is expected to end up null.
    struct Case { std::string bytes; bool object; bool keepsPointer; const char* why; };
    const Case cases[] = {
        {Le16(0), false, false, "tag 0: no object, the held one destroyed"},
        {ClassTag(L"CNoSuchClass") + Le32(1), false, true, "unknown class: pointer left alone"},
        {ClassTag(L"CObArray"), false, true, "a registered class that is no flat record"},
        {ClassTag(L"CTestOther") + Le16(7), true, false, "a record"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::wstring path = dir.File(L"t" + std::to_wstring(i++));
        ASSERT_TRUE(testpaths::WriteFileBytes(path, c.bytes));
        CFlatFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        const int live = g_liveEntries;
        CObject* held = new CTestOther(1);
        CObject* p = held;
        f.ReadObject(p);
        if (c.keepsPointer) {
            EXPECT_EQ(p, held) << c.why;
            delete held;
        } else if (c.object) {
            ASSERT_NE(p, nullptr) << c.why;
            EXPECT_NE(p, held) << c.why;
            // A successful read puts a new object in p without destroying the old one, so both
            // must be deleted here.
            delete held;
            delete p;
        } else {
            // Tag 0 has already destroyed the held object, so deleting it here would free it
            // twice.
            EXPECT_EQ(p, nullptr) << c.why;
        }
        EXPECT_EQ(g_liveEntries, live) << c.why;
    }
}

TEST(FlatFile, DamagedFilesFailWithoutReadingPastTheEnd)
{
    testpaths::ScratchDir dir;
    const std::string first = ClassTag(L"CTestEntry") + Le32(1) + Text(L"abc");
    const std::string good = first + Le16(2) + Le32(2) + Text(L"de");
    // Every cut of a good file inside a record: whole records read, the cut one fails.
    for (size_t cut = 1; cut < good.size(); ++cut) {
        // A cut exactly after the first record, at byte 44 of 58, leaves a complete file that
        // reads without failure.
        if (cut == first.size()) continue;
        std::wstring path = dir.File(L"cut" + std::to_wstring(cut));
        ASSERT_TRUE(testpaths::WriteFileBytes(path, good.substr(0, cut)));
        const int live = g_liveEntries;
        bool failed;
        std::vector<CObject*> back = ReadAll(path, &failed);
        EXPECT_TRUE(failed) << "cut at " << cut;
        // Cuts before byte 44 give no object, and later ones give the first record only.
        EXPECT_LE(back.size(), 1u);
        DeleteAll(back);
        EXPECT_EQ(g_liveEntries, live) << "half-read objects destroyed, cut at " << cut;
    }
    struct Case { std::string bytes; const char* why; };
    // The counts are far larger than the data behind them: 0x7FFFFFFF characters would need almost
    // 4 GB where two bytes follow, and 0x80000000 is negative as a signed number. Each case must
    // end in an archive exception with no object returned.
    const Case cases[] = {
        {ClassTag(L"CTestEntry") + Le32(1) + Le32(0x7FFFFFFF) + "ab", "text count far past the end"},
        {ClassTag(L"CTestEntry") + Le32(1) + Le32(0x80000000u), "negative text count"},
        {Le16(1) + Le32(0xFFFFFFF0u) + Le16(1) + Le16(2), "class name count past the end"},
        {Le16(1) + Le32(0) + Le16(1) + Le16(2), "empty class name"},
        {Le16(7) + Le32(1), "unknown tag"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::wstring path = dir.File(L"bad" + std::to_wstring(i++));
        ASSERT_TRUE(testpaths::WriteFileBytes(path, c.bytes));
        const int live = g_liveEntries;
        bool failed;
        std::vector<CObject*> back = ReadAll(path, &failed);
        EXPECT_TRUE(failed) << c.why;
        EXPECT_TRUE(back.empty()) << c.why;
        DeleteAll(back);
        EXPECT_EQ(g_liveEntries, live) << c.why;
    }
}

TEST(FlatFile, ShortReadsLeaveTheirTargetsAlone)
{
    testpaths::ScratchDir dir;
    std::wstring path = dir.File(L"short.bin");
    // Four zero bytes form an empty string, and the single byte after them is too short for a
    // word.
    ASSERT_TRUE(testpaths::WriteFileBytes(path, Le32(0) + "\x01"));
    CFlatFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CString s(L"kept");
    EXPECT_TRUE(f.ReadString(s));        // a count of 0 keeps the text
    EXPECT_EQ(s, CString(L"kept"));
    EXPECT_FALSE(f.IsDamaged());
    WORD w = 5;
    EXPECT_FALSE(f.ReadWord(w));
    EXPECT_EQ(w, 5);
    EXPECT_TRUE(f.IsDamaged());
    // The file is already marked damaged here, and the failed read must still leave l at 6.
    LONG l = 6;
    EXPECT_FALSE(f.ReadLong(l));
    EXPECT_EQ(l, 6);
}
