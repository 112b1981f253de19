// tests/db_model/RecordProtocolTest.cpp
// CDataBaseObject: the record protocol against a stand-in engine, the key,
// copying through the virtual setters, and the archive form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/model/DataBaseObject.h"
#include "db/model/RecordAccess.h"

namespace {

// What the stand-in engine was asked, and what it answers.
struct EngineLog {
    std::vector<std::string> calls;
    // Answer of the get call: 1 lets Load take over the number asked for, 0 makes Load fail and
    // keep the old one.
    int found = 1;
    LONG newNumber = 0;
    int written = 1;  // answer of update and delete
} g_log;

int FakeGet(LONG n, RecordKind kind, CDataBaseObject*, int option, Navigation nav)
{
    // Each call is logged as one line of text, its values parted by blanks, so a whole sequence
    // can be compared at once. "get 12 141 0 111" is number 12, kind code 141, option 0 and
    // navigation code 111.
    g_log.calls.push_back("get " + std::to_string(n) + " " + std::to_string(CodeOf(kind)) + " " + std::to_string(option) +
                          " " + std::to_string(CodeOf(nav)));
    return g_log.found;
}
LONG FakeAdd(RecordKind kind, int option, CDataBaseObject*)
{
    g_log.calls.push_back("add " + std::to_string(CodeOf(kind)) + " " + std::to_string(option));
    return g_log.newNumber;
}
int FakeUpdate(LONG n, RecordKind kind, CDataBaseObject*, int option)
{
    g_log.calls.push_back("update " + std::to_string(n) + " " + std::to_string(CodeOf(kind)) + " " + std::to_string(option));
    return g_log.written;
}
int FakeDelete(LONG n, RecordKind kind)
{
    g_log.calls.push_back("delete " + std::to_string(n) + " " + std::to_string(CodeOf(kind)));
    return g_log.written;
}

struct FakeEngine {
    FakeEngine()
    {
        // The log is global and outlives a test, so it is reset here. Calls and answers left by an
        // earlier test would otherwise spoil the comparison.
        g_log = EngineLog();
        RecordEngineCalls calls = {FakeGet, FakeAdd, FakeUpdate, FakeDelete};
        SetRecordEngineCalls(&calls);
    }
    // Takes the fakes out again even when an ASSERT leaves the test early, so no later test
    // reaches them.
    ~FakeEngine() { SetRecordEngineCalls(nullptr); }
};

// A record of its own kind that counts its setter calls, as a person keeps
// its identifier's owner.
class CCountingRecord : public CDataBaseObject {
public:
    RecordKind GetRecordKind() const override { return kKindEventType; }
    // Counts and then calls the base class, so that a test can check both that the setter was used
    // and that the value was stored.
    LONG SetRecordNumber(LONG n) override { ++setNumber; return CDataBaseObject::SetRecordNumber(n); }
    void SetNoteLink(LONG n) override { ++setLink; CDataBaseObject::SetNoteLink(n); }
    int setNumber = 0;
    int setLink = 0;
};

} // namespace

TEST(RecordProtocol, LoadAddUpdateDeleteGoToTheEngine)
{
    FakeEngine engine;
    CCountingRecord r;
    // 9 differs from the 12 asked for below, so an untouched number can be told from one taken
    // over too early.
    r.SetRecordNumber(9);

    g_log.found = 0;
    EXPECT_EQ(r.Load(12), 0);
    EXPECT_EQ(r.GetRecordNumber(), 9) << "a record not found leaves the number";
    g_log.found = 1;
    EXPECT_EQ(r.Load(12), 1);
    EXPECT_EQ(r.GetRecordNumber(), 12);

    g_log.newNumber = 40;
    EXPECT_EQ(r.Add(1), 40);
    EXPECT_EQ(r.GetRecordNumber(), 40);
    g_log.newNumber = 0;
    EXPECT_EQ(r.Add(0), 0);
    EXPECT_EQ(r.GetRecordNumber(), 0) << "a failed add stores 0 too";

    // The failed add left the number at 0. Update and Delete send the record's own number, so a
    // new one is set that can be recognised in the log.
    r.SetRecordNumber(7);
    EXPECT_EQ(r.Update(3), 1);
    EXPECT_EQ(r.Delete(), 1);
    g_log.written = 0;
    EXPECT_EQ(r.Update(3), 0) << "a failed write is reported";
    EXPECT_EQ(r.Delete(), 0) << "a failed delete is reported";
    EXPECT_EQ(r.CanEdit(5, -5), 1);
    // The failed load, add, update and delete appear as well, since the engine was asked each
    // time. CanEdit leaves no entry: it answers without the engine. 141 comes from the overridden
    // GetRecordKind, which shows that the base class asks the virtual method.
    const std::vector<std::string> expected = {
        "get 12 141 0 111", "get 12 141 0 111", "add 141 1", "add 141 0", "update 7 141 3", "delete 7 141",
        "update 7 141 3", "delete 7 141",
    };
    EXPECT_EQ(g_log.calls, expected);

    // Without an engine installed nothing is found and no number is given.
    SetRecordEngineCalls(nullptr);
    CDataBaseObject plain;
    EXPECT_EQ(plain.Load(1), 0);
    EXPECT_EQ(plain.Add(0), 0);
    EXPECT_EQ(plain.GetRecordKind(), kKindNone);
}

TEST(RecordProtocol, KeyIsABitwiseOrOfNumberAndSubTypeKey)
{
    struct Case { LONG number; LONG subType; DWORD key; };
    // The sub type is shifted up 16 bits and or-ed with the number: 3 and 5 give 196608 + 5 =
    // 196613. A number above 65535 reaches into the sub type's bits: 65537 with sub type 1 stays
    // 65537, where a sum would give 131073.
    const Case cases[] = {
        {5, 3, 3 * 65536 + 5},
        {0, 0, 0},
        {65536 + 1, 1, 65536 + 1},            // overlaps: or, not sum
        {70000, 2, (DWORD)70000 | 2u << 16},
    };
    for (const Case& c : cases) {
        CDataBaseObject o;
        o.SetSubType(c.subType);
        o.SetRecordNumber(c.number);
        EXPECT_EQ(o.GetKey(), c.key) << c.number << "/" << c.subType;
    }
}

TEST(RecordProtocol, CopyAndClearGoThroughTheVirtualSetters)
{
    CCountingRecord a;
    // Four different values, so that two fields swapped in the copy would show.
    a.SetSubType(4);
    a.SetRecordNumber(17);
    a.SetNoteLink(23);
    a.SetReferenceWord(31);

    CCountingRecord b;
    b.CopyFrom(a);
    // The setters called above counted on a, so b starts at 0 and the 1 is CopyFrom's own call. A
    // derived class that does more in a setter depends on this path.
    EXPECT_EQ(b.setNumber, 1);
    EXPECT_EQ(b.setLink, 1);
    EXPECT_EQ(b.GetSubType(), 4);
    EXPECT_EQ(b.GetRecordNumber(), 17);
    EXPECT_EQ(b.GetNoteLink(), 23);
    EXPECT_EQ(b.GetReferenceWord(), 31);

    b.Clear();
    EXPECT_EQ(b.setNumber, 2);
    EXPECT_EQ(b.setLink, 2);
    // The or of the four values is 0 only when each of them is 0.
    EXPECT_EQ(b.GetSubType() | b.GetRecordNumber() | b.GetNoteLink() | b.GetReferenceWord(), 0);

    CDataBaseObject plain;
    EXPECT_EQ(plain.Clone(), nullptr);
    CKyvObject root;
    EXPECT_EQ(root.Clone(), nullptr);
    CDataBaseObject copy(a);
    EXPECT_EQ(copy.GetRecordNumber(), 17);
    EXPECT_EQ(copy.GetReferenceWord(), 31);
}

TEST(RecordProtocol, ArchiveFormIsFourLongs)
{
    CDataBaseObject a;
    a.SetSubType(1);
    // Four different bytes make the byte order visible: the low byte 04 comes first in the file.
    // The -1 below shows that a negative value keeps all its bits, as FF FF FF FF.
    a.SetRecordNumber(0x01020304);
    a.SetNoteLink(-1);
    a.SetReferenceWord(5);
    CMemFile file;
    {
        // The archive buffers its output and flushes it when it is destroyed. The inner block ends
        // it before the file's length and bytes are read.
        CArchive ar(&file, CArchive::store);
        a.Serialize(ar);
    }
    ULONGLONG length = file.GetLength();
    ASSERT_EQ(length, 16u);
    std::string bytes(16, '\0');
    file.SeekToBegin();
    file.Read(&bytes[0], 16);
    // The length 16 must be given, because the text holds zero bytes and would otherwise end at
    // the first one. The order is sub type, number, note link, reference word.
    EXPECT_EQ(bytes, std::string("\x01\0\0\0" "\x04\x03\x02\x01" "\xFF\xFF\xFF\xFF" "\x05\0\0\0", 16));

    file.SeekToBegin();
    CDataBaseObject b;
    {
        CArchive ar(&file, CArchive::load);
        b.Serialize(ar);
    }
    EXPECT_EQ(b.GetSubType(), 1);
    EXPECT_EQ(b.GetRecordNumber(), 0x01020304);
    EXPECT_EQ(b.GetNoteLink(), -1);
    EXPECT_EQ(b.GetReferenceWord(), 5);
    EXPECT_EQ(RUNTIME_CLASS(CDataBaseObject)->m_wSchema, 1u);
}
