// tests/db_engine/StringsTest.cpp
// String pools, name records and note records as they lie on disk.
#include "db/engine/FamilyFileStore.h"
#include "db/engine/TextKeys.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::Word;

// Offset of the first 8192-byte data block; later blocks follow at 28672, 36864 and so on. The
// expected positions below are worked out from it.
constexpr int64_t kBlock1 = 20480;

// Reads from the offset up to the next zero byte, so it suits zero-ended texts; the offset must
// lie within the bytes.
std::string Text(const std::string& bytes, size_t at) { return std::string(bytes.c_str() + at); }

TEST(StringPools, EqualTextsAreStoredOnceByKind)
{
    kit::MemStore m;
    const int32_t paris = m.store.AddString(L"Paris", 2);
    // The first string of a new file starts the first block of its pool.
    EXPECT_EQ(paris, kBlock1);
    // Header word 98 holds the root of pool A's tree, and word 118 that of pool B.
    EXPECT_EQ(m.store.HeaderWord(98), kBlock1);
    EXPECT_EQ(m.store.AddString(L"Paris", 2), paris);
    EXPECT_EQ(m.store.PoolAStringCount(), 1);

    // The same text as a date text: a second record in pool A, right of the first.
    const int32_t asDate = m.store.AddString(L"Paris", 3);
    // A pool record is a 13-byte head, the text and a zero byte. "Paris" takes 13 + 5 + 1 = 19
    // bytes, so the next record lies at 20480 + 19 = 20499. In the head, offset 0 is the left
    // link, 4 the right link, 8 the parent and 12 the kind.
    EXPECT_EQ(asDate, paris + 13 + 6);
    std::string f = m.Bytes();
    EXPECT_EQ(Word(f, paris + 4), asDate);
    EXPECT_EQ(Word(f, asDate + 8), paris);
    EXPECT_EQ(f[asDate + 12], 3);
    EXPECT_EQ(Text(f, asDate + 13), "Paris");

    // Kind 4 goes to pool B, in a block of its own.
    const int32_t inB = m.store.AddString(L"Paris", 4);
    EXPECT_EQ(inB, kBlock1 + 8192);
    EXPECT_EQ(m.Bytes()[12288 + 2], 18);
    EXPECT_EQ(m.store.HeaderWord(118), inB);

    // Before in collation order goes left; case counts in the pools.
    const int32_t berlin = m.store.AddString(L"Berlin", 2);
    const int32_t lower = m.store.AddString(L"paris", 2);
    // Case makes a different string here, so "paris" gets a record of its own instead of sharing
    // that of "Paris".
    EXPECT_NE(lower, paris);
    f = m.Bytes();
    EXPECT_EQ(Word(f, paris + 0), berlin);
    std::wstring text;
    EXPECT_EQ(m.store.GetStringText(asDate, text), 1);
    EXPECT_EQ(text, L"Paris");
    // 12345 lies before the first data block. The failed read must also empty the text, which
    // still holds "Paris" from the call before.
    EXPECT_EQ(m.store.GetStringText(12345, text), 0);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(m.store.FindStringText(L"Berlin", 2, &text), 1);
    // The kind is part of the search: "Berlin" is stored under 2 and isn't found under 5.
    EXPECT_EQ(m.store.FindStringText(L"Berlin", 5, nullptr), 0);
    // Empty text is never stored; position 0 stands for it.
    EXPECT_EQ(m.store.AddString(L"", 2), 0);
}

// The walks compare primary keys made once; wherever the keys decide, the
// result must be the full comparison's, for every kind of text the trees
// hold (ignorable marks, case, accents, scripts, over-long texts).
TEST(StringPools, KeyedComparisonsAgreeWithFullOnes)
{
    const std::wstring texts[] = {
        L"", L"a", L"A", L"ab", L"a-b", L"ac", L"a-a", L"ab-", L"a'c", L"Muller, Hans",
        L"M\u00fcller, Hans", L"MULLER, hans", L"O'Brien", L"OBrien", L"\u00c5sa", L"Zo\u00eb",
        L"e\u0301", L"\u00e9", L"\u00df", L"ss", L"\u4e2d\u6751", L"\u30ca\u30ab\u30e0\u30e9",
        L"\u306a\u304b\u3080\u3089", L"\u03a3\u03bc\u03af\u03b8", L"\u0418\u0432\u0430\u043d\u043e\u0432",
        L"\xD900\xDC00x", L"Parish 12, County 3", L"Parish 12, County 30", std::wstring(600, L'x'),
        std::wstring(600, L'x') + L"y"};
    std::vector<std::vector<uint8_t>> keys;
    std::vector<KeyedText> keyed;
    // The KeyedText entries hold bare pointers into these buffers and into texts, so both must
    // stay in place until the comparisons are done.
    keys.assign(sizeof texts / sizeof *texts, std::vector<uint8_t>(kMaxPrimaryKey));
    int withKeys = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        // A negative result means that no key could be made. Such a text is still added with that
        // length, so pairs with a keyless side are compared as well.
        const int n = PrimaryKeyOf(texts[i].c_str(), (int)texts[i].size(), keys[i].data());
        withKeys += n >= 0;
        keyed.push_back({texts[i].c_str(), (int)texts[i].size(), keys[i].data(), n});
    }
    // Without this check a PrimaryKeyOf that gave up on every text would leave the keyed path
    // untried and the test would still pass.
    EXPECT_GT(withKeys, 20);  // most texts take the fast path
    // Runs over all 900 ordered pairs of the 30 texts, so both directions and each text against
    // itself are covered.
    for (size_t i = 0; i < keyed.size(); ++i)
        for (size_t j = 0; j < keyed.size(); ++j) {
            const KeyedText& a = keyed[i];
            const KeyedText& b = keyed[j];
            EXPECT_EQ(CompareKeyedExact(a, b), CompareStringsExactN(a.text, a.length, b.text, b.length))
                << i << " " << j;
            EXPECT_EQ(CompareKeyedLoose(a, b), CompareStringsLooseN(a.text, a.length, b.text, b.length))
                << i << " " << j;
        }
}

TEST(StringPools, AStringThatDoesNotFitStartsANewBlock)
{
    kit::MemStore m;
    const std::wstring long200(200, L'a');
    int32_t last = 0;
    for (int i = 0; i < 40; ++i) {
        // The number makes the strings distinct, since equal ones would share a record. The texts
        // are plain ASCII, so their length is also their size in bytes.
        std::wstring t = long200 + std::to_wstring(i);
        last = m.store.AddString(t.c_str(), 2);
        ASSERT_GT(last, 0);
        // Every string lies wholly inside one block.
        EXPECT_LE((last - kBlock1) % 8192 + 13 + (int)t.size() + 1, 8192) << i;
    }
    // 216 bytes each: 37 fit into a block, the 38th starts the next one.
    EXPECT_EQ(m.store.HeaderWord(94), 2);
    // The first ten strings have one digit and take 215 bytes. 10 * 215 + 27 * 216 = 7982 leaves
    // 210 bytes, too few for the 38th. It opens the second block, and the 40th lies two records
    // further on, at 432.
    EXPECT_EQ(last, kBlock1 + 8192 + 2 * 216);
}

TEST(StringPools, StringFields)
{
    kit::MemStore m;
    // Starts at 99 so that the 0 written for an empty field can be seen.
    int32_t pos = 99;
    EXPECT_EQ(m.store.SetStringField(L"", L"", 2, &pos), 0);
    EXPECT_EQ(pos, 0);
    // Takes the new text, then the old one, and returns 1 if they differ and the position was set,
    // 0 if nothing changed.
    EXPECT_EQ(m.store.SetStringField(L"Oslo", L"", 2, &pos), 1);
    const int32_t oslo = pos;
    EXPECT_GT(oslo, 0);
    EXPECT_EQ(m.store.SetStringField(L"Oslo", L"Oslo", 2, &pos), 0);
    // This form gets no old text and has to compare with the string that the position refers to. A
    // change points the field at another record, because pool strings are shared and can't be
    // overwritten.
    EXPECT_EQ(m.store.UpdateStringField(L"Bergen", 2, &pos), 1);
    EXPECT_NE(pos, oslo);
    EXPECT_EQ(m.store.UpdateStringField(L"Bergen", 2, &pos), 0);
    EXPECT_EQ(m.store.SetStringField(L"", L"Bergen", 2, &pos), 1);
    EXPECT_EQ(pos, 0);

    // 84 bytes of text and the closing zero.
    uint8_t field[85] = {};
    EXPECT_EQ(m.store.UpdateUtf8FieldIfChanged(field, L"Arkiv\u00e9", 84), 1);
    EXPECT_EQ(std::string((char*)field), "Arkiv\xc3\xa9");
    EXPECT_EQ(m.store.UpdateUtf8FieldIfChanged(field, L"Arkiv\u00e9", 84), 0);
    // The text differs from the stored one, so this 0 is a refusal of the size 256 and not a
    // report of "unchanged".
    EXPECT_EQ(m.store.UpdateUtf8FieldIfChanged(field, L"x", 256), 0);
}

TEST(StringPools, DamagedTreesFailWithoutAdding)
{
    kit::MemStore m;
    const int32_t a = m.store.AddString(L"Alpha", 2);
    const int32_t b = m.store.AddString(L"Beta", 2);
    // Beta's right link points back at the root: a search for a later text loops.
    m.store.WriteWordAt(b, a, 4);
    uint8_t rec[poolrec::kBufferSize];
    int32_t parent;
    // "Gamma" sorts after "Alpha" and "Beta", so the search goes right twice and is back at the
    // root. It must end with -3, which is distinct from a plain miss.
    EXPECT_EQ(m.store.FindString(L"Gamma", 2, rec, &parent), -3);
    // An add depends on the search for its place, so a damaged tree yields 0, and the string count
    // in header word 90 stays at 2.
    EXPECT_EQ(m.store.AddString(L"Gamma", 2), 0);
    EXPECT_EQ(m.store.HeaderWord(90), 2);
    // A root outside any pool block cannot be read.
    m.store.SetHeaderWord(98, 4096);
    // "Alpha" is still on disk, but with the root at 4096, ahead of the data blocks, the result is
    // an error and not "absent".
    EXPECT_EQ(m.store.FindString(L"Alpha", 2, rec, &parent), -3);
}

// A name record buffer holding text.
std::vector<uint8_t> NameRec(const char* text)
{
    // The zeroed buffer supplies the text's closing zero. The length isn't checked, so the text
    // must fit behind namerec::kText.
    std::vector<uint8_t> buf(namerec::kBufferSize, 0);
    memcpy(buf.data() + namerec::kText, text, strlen(text));
    return buf;
}

TEST(NameRecords, DeletedRecordsAreReusedFirstFit)
{
    kit::MemStore m;
    const int32_t owner = m.Person();
    auto a = NameRec("Anna /Berg/");
    const int32_t pa = m.store.AppendNameRecord(a.data(), 1, owner, 0, 0);
    EXPECT_EQ(pa, kBlock1 + 2 * 8192) << "after the individuals' and index nodes' blocks";
    auto b = NameRec("Bo /Berg/");
    const int32_t pb = m.store.AppendNameRecord(b.data(), 2, owner, pa, 0);
    // A name record takes a 15-byte head, the text and 2 more bytes: 15 + 11 + 2 = 28 for "Anna
    // /Berg/". The short at offset 13 is the capacity, here 11.
    EXPECT_EQ(pb, pa + 15 + 11 + 2);
    std::string f = m.Bytes();
    EXPECT_EQ(kit::Short(f, pa + 13), 11);
    EXPECT_EQ(Text(f, pa + 15), "Anna /Berg/");

    uint8_t rec[namerec::kBufferSize];
    ASSERT_EQ(m.store.ReadNameRecord(pa, rec), 11 + 16);
    EXPECT_TRUE(m.store.IsValidNameRecord(rec));
    // Deleting marks the record with -1 at offset 8, sets its text to "D" and puts it at the head
    // of the free list. Header word 82 holds that head and word 86 the number of free records.
    ASSERT_EQ(m.store.DeleteNameRecord(rec, pa), 1);
    f = m.Bytes();
    EXPECT_EQ(Word(f, pa + 8), -1);
    EXPECT_EQ(Text(f, pa + 15), "D");
    EXPECT_EQ(m.store.HeaderWord(82), pa);
    EXPECT_EQ(m.store.DeleteNameRecord(rec, pa), 1) << "a second delete changes nothing";
    EXPECT_EQ(m.store.HeaderWord(86), 1);

    // 16 bytes against a capacity of 11, so the record goes to the end, behind the 26 bytes of "Bo
    // /Berg/".
    auto longer = NameRec("Annabella /Berg/");
    const int32_t pl = m.store.AppendNameRecord(longer.data(), 1, owner, 0, 0);
    EXPECT_EQ(pl, pb + 15 + 9 + 2) << "too long for the free record";
    auto same = NameRec("Ann /Berg/");
    EXPECT_EQ(m.store.AppendNameRecord(same.data(), 1, owner, 0, 0), pa) << "shorter: reused";
    // The capacity stays at 11 though the new text has 10 bytes. Were it shrunk, the spare byte
    // would be lost to later reuse.
    EXPECT_EQ(kit::Short(m.Bytes(), pa + 13), 11) << "keeps its capacity";
    EXPECT_EQ(m.store.HeaderWord(86), 0);
    EXPECT_EQ(m.store.HeaderWord(82), 0);
    std::wstring text;
    int type = 0;
    EXPECT_EQ(m.store.ReadValidNameRecord(text, &type, pa), 1);
    EXPECT_EQ(text, L"Ann /Berg/");
}

TEST(NameRecords, FirstFitFollowsTheListOrder)
{
    kit::MemStore m;
    const int32_t owner = m.Person();
    const char* texts[] = {"Agnes /Holm/", "Ida /Ek/", "Wilhelmina /Holmberg/", "Keep"};
    int32_t pos[4];
    for (int i = 0; i < 4; ++i) {
        auto rec = NameRec(texts[i]);
        pos[i] = m.store.AppendNameRecord(rec.data(), 1, owner, 0, 0);
    }
    // Deleted records are pushed at the front, so the last one deleted is the first one tried.
    // Their capacities in list order are 21, 8 and 12.
    for (int i = 0; i < 3; ++i) {   // the list becomes 2 -> 1 -> 0
        uint8_t rec[namerec::kBufferSize];
        m.store.ReadNameRecord(pos[i], rec);
        ASSERT_EQ(m.store.DeleteNameRecord(rec, pos[i]), 1);
    }
    // Nine bytes would fit the 12-byte record more closely, but the head with 21 is taken: the
    // first fit wins, not the best.
    auto fitsHead = NameRec("Eight /X/");
    EXPECT_EQ(m.store.AppendNameRecord(fitsHead.data(), 1, owner, 0, 0), pos[2]) << "the head fits first";
    // Ten bytes don't fit the 8 of the head, so the record behind it is used. Taking it out of the
    // middle means rewriting the link of the record before it, as checked at the end.
    auto skipsOne = NameRec("Ten /Xyzw/");
    EXPECT_EQ(m.store.AppendNameRecord(skipsOne.data(), 1, owner, 0, 0), pos[0]) << "too long for Ida's";
    EXPECT_EQ(m.store.HeaderWord(82), pos[1]);
    EXPECT_EQ(m.store.HeaderWord(86), 1);
    EXPECT_EQ(Word(m.Bytes(), pos[1]), 0) << "the record before it skips it on disk";
}

TEST(NameRecords, ReplaceInPlaceOrMove)
{
    kit::MemStore m;
    const int32_t owner = m.Person();
    auto a = NameRec("Eva /Lund/");
    auto b = NameRec("Eva /Dahl/");
    auto c = NameRec("Eve");
    const int32_t pa = m.store.AppendNameRecord(a.data(), 1, owner, 0, 0);
    const int32_t pb = m.store.AppendNameRecord(b.data(), 5, owner, pa, 0);
    const int32_t pc = m.store.AppendNameRecord(c.data(), 6, owner, pb, 0);
    // Appending stores the links given for the new record but leaves the earlier neighbour alone,
    // so the forward links at offset 0 are set here by hand.
    m.store.WriteWordAt(pa, pb, 0);
    m.store.WriteWordAt(pb, pc, 0);

    uint8_t old[namerec::kBufferSize];
    m.store.ReadNameRecord(pb, old);
    auto shorter = NameRec("Eva /Ek/");
    int32_t pos = pb;
    ASSERT_EQ(m.store.ReplaceNameRecordText(shorter.data(), old, &pos), 1);
    EXPECT_EQ(pos, pb);
    std::wstring text;
    m.store.ReadValidNameRecord(text, nullptr, pb);
    EXPECT_EQ(text, L"Eva /Ek/");

    // The buffer must be read again, since the replacement above changed the record on disk and
    // the call works from the old record it is given.
    m.store.ReadNameRecord(pb, old);
    auto longer = NameRec("Evangeline /Dahlgren/");
    // 21 bytes exceed the capacity of 10, so the record moves. Both neighbours must then point to
    // the new place, or the chain would run through a deleted record.
    ASSERT_EQ(m.store.ReplaceNameRecordText(longer.data(), old, &pos), 1);
    EXPECT_NE(pos, pb);
    const std::string f = m.Bytes();
    EXPECT_EQ(Word(f, pa + 0), pos) << "previous now links the moved record";
    EXPECT_EQ(Word(f, pc + 4), pos) << "next links back to it";
    EXPECT_EQ(Word(f, pos + 4), pa);
    EXPECT_EQ(Word(f, pos + 0), pc);
    EXPECT_EQ(f[pos + 12], 5) << "name type kept";
    EXPECT_EQ(Word(f, pb + 8), -1) << "old record deleted";

    ASSERT_EQ(m.store.DeleteNameRun(pa), 1);
    // Three records of the run, including the moved one, and the old copy freed by the move.
    EXPECT_EQ(m.store.HeaderWord(86), 4);
}

TEST(NameRecords, DamagedRecordsAreNeverWrittenBeyondTheirBlock)
{
    kit::MemStore m;
    const int32_t owner = m.Person();
    auto a = NameRec("Ola /Nord/");
    const int32_t pa = m.store.AppendNameRecord(a.data(), 1, owner, 0, 0);
    uint8_t rec[namerec::kBufferSize];
    m.store.ReadNameRecord(pa, rec);
    // The capacity is stored low byte first. 65535 reaches far past an 8192-byte block, so the
    // delete must refuse before it writes; the comparison with the earlier bytes proves that
    // nothing changed.
    rec[13] = 0xFF;  // capacity 65535
    rec[14] = 0xFF;
    const std::string before = m.Bytes();
    EXPECT_EQ(m.store.DeleteNameRecord(rec, pa), 0);
    m.store.ReadNameRecord(pa, rec);
    EXPECT_EQ(m.store.DeleteNameRecord(rec, 12288), 0) << "not a name block";
    EXPECT_EQ(m.Bytes(), before);

    // A chain that loops back to its start ends.
    auto b = NameRec("Kari /Nord/");
    // The new record names pa as both previous and next, which with the link written below gives
    // pa, pb, pa. Two free records at the end show that each was freed once.
    const int32_t pb = m.store.AppendNameRecord(b.data(), 2, owner, pa, pa);
    m.store.WriteWordAt(pa, pb, 0);
    EXPECT_EQ(m.store.DeleteNameRun(pa), 1);
    EXPECT_EQ(m.store.HeaderWord(86), 2);
}

TEST(NoteRecords, ChunksOf243Bytes)
{
    kit::MemStore m;
    const int32_t owner = m.Person();
    struct Case {
        size_t length;
        int records;
        // A text needs its length divided by 243, rounded up, and at least one record: 244 gives
        // 243 + 1, and an empty note still has its head.
        int lastChunk;
    } cases[] = {{0, 1, 0}, {243, 1, 243}, {244, 2, 1}, {486, 2, 243}, {487, 3, 1}};
    for (const Case& c : cases) {
        std::string text;
        // 243 isn't a multiple of 26, so the second chunk starts with 'j' and the third with 's';
        // chunks joined in the wrong order would be noticed.
        for (size_t i = 0; i < c.length; ++i) text += (char)('a' + i % 26);
        const int32_t first = m.store.NewNoteRecordNumber(1, owner, 'I');
        ASSERT_EQ(m.store.WriteNoteBytes(first, text, 0), first);
        EXPECT_EQ(m.store.ReadNoteBytes(first, false), text) << c.length;
        int count = 0;
        int32_t last = 0;
        // Offset 0 links to the next record and 0 ends the chain. Owner and letter are repeated in
        // each record, not just in the first.
        for (int32_t n = first; n > 0; n = m.WordOf(kTypeNote, n, 0)) {
            last = n;
            ++count;
            EXPECT_EQ(m.WordOf(kTypeNote, n, 8), owner);
            EXPECT_EQ(m.ByteOf(kTypeNote, n, 12), 'I');
        }
        EXPECT_EQ(count, c.records) << c.length;
        const std::string raw = m.Bytes();
        const int64_t at = m.store.RecordOffset(last, kTypeNote, 256, 32);
        // The bound is needed because a full chunk ends with the record, 13 + 243 = 256, and
        // leaves no room for a closing zero.
        EXPECT_EQ(strnlen(raw.c_str() + at + 13, 243), (size_t)c.lastChunk) << c.length;
        m.store.FreeNoteChain(first);
    }
}

TEST(NoteRecords, ShorterNotesFreeTheirTail)
{
    kit::MemStore m;
    const int32_t owner = m.Person();
    const int32_t head = m.store.NewNoteChainFor(owner, CodeOf(kKindIndividual));
    ASSERT_GT(head, 0);
    EXPECT_EQ(m.store.GetNoteChainHead(owner, CodeOf(kKindIndividual)), head);
    // 1000 bytes make four full chunks and one of 28.
    m.store.WriteNoteBytes(head, std::string(1000, 'n'), 0);   // five records
    EXPECT_EQ(m.store.HeaderWord(150), 5);
    // The head record is kept and rewritten, so the owner's reference to it stays valid; the other
    // four go to the free list counted in header word 166.
    m.store.WriteNoteBytes(head, "short", 0);
    EXPECT_EQ(m.store.HeaderWord(166), 4);
    EXPECT_EQ(m.store.ReadNoteBytes(head, false), "short");
    // The freed tail is reused, in reverse order of the old chain.
    EXPECT_EQ(m.store.NewNoteRecordNumber(1, owner, 'I'), 5);
    EXPECT_EQ(m.store.NewNoteRecordNumber(1, owner, 'I'), 4);

    ASSERT_EQ(m.store.DeleteNote(owner, CodeOf(kKindIndividual)), 1);
    EXPECT_EQ(m.store.GetNoteChainHead(owner, CodeOf(kKindIndividual)), 0);
    EXPECT_EQ(m.State(kTypeNote, head), -1);
    // With the note kind the number is that of the note itself, not of an owner.
    EXPECT_EQ(m.store.DeleteNote(5, CodeOf(kKindNote)), 1);
    EXPECT_EQ(m.State(kTypeNote, 5), -1);
}

TEST(NoteRecords, DamagedChainsEndAndFreeNoForeignNote)
{
    kit::MemStore m;
    const int32_t a = m.Person(), b = m.Person();
    const int32_t na = m.store.NewNoteChainFor(a, CodeOf(kKindIndividual));
    const int32_t nb = m.store.NewNoteChainFor(b, CodeOf(kKindIndividual));
    // 600 bytes are stored as 243 + 243 + 114.
    m.store.WriteNoteBytes(na, std::string(600, 'a'), 0);   // na, then two more
    m.store.WriteNoteBytes(nb, "b's note", 0);
    // a's last record loops back to a's first; a's second links into b's note.
    const int32_t second = m.WordOf(kTypeNote, na, 0);
    const int32_t third = m.WordOf(kTypeNote, second, 0);
    m.SetWordOf(kTypeNote, third, 0, na);
    // The read has to stop on coming back to the first record, so the text appears once and isn't
    // repeated.
    EXPECT_EQ(m.store.ReadNoteBytes(na, false).size(), 600u);
    // Now a's chain runs na, second, nb. Deleting a's note must stop before nb, or b would lose a
    // note that a's damaged link merely points to.
    m.SetWordOf(kTypeNote, second, 0, nb);
    m.store.DeleteNote(a, CodeOf(kKindIndividual));
    EXPECT_EQ(m.store.ReadNoteBytes(nb, false), "b's note");
    EXPECT_EQ(m.State(kTypeNote, nb), 1);
}

} // namespace
