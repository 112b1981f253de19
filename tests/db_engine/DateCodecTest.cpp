// tests/db_engine/DateCodecTest.cpp
// The 12-byte stored date: exact bytes of the numeric, range, text and
// status forms, and values that come back equal after a round trip.
#include "db/engine/DateCodec.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/RecordLayerKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// A stand-in for string pool A: texts by position.
struct FakePool {
    // Keyed by the position that the encoder puts in the record, so a test can look up a stored
    // text or plant one of its own.
    std::map<int32_t, std::wstring> texts;
    // Position given to the next text. 5000 is 0x1388, so two different bytes, 0x88 then 0x13,
    // show up in the record and a swapped byte order would be noticed.
    int32_t next = 5000;
    // The returned function captures this pool by pointer, so the pool must outlive it. Each call
    // takes a new position, even for a text already held: two equal texts get 5000 and 5001.
    DateTextWriter Writer()
    {
        return [this](const std::wstring& t) { texts[next] = t; return next++; };
    }
    // Looks up with find, so reading an unknown position gives an empty text and adds no entry to
    // the map.
    DateTextReader Reader()
    {
        return [this](int32_t pos) { auto it = texts.find(pos); return it == texts.end() ? std::wstring() : it->second; };
    }
};

// Fills the buffer before encoding, so a byte the encoder leaves alone comes back as the fill
// value. The bytes are widened to int so that a failed comparison prints numbers, not characters.
std::vector<int> Encode(const CDateValue& v, FakePool& pool, uint8_t fill = 0xEE)
{
    uint8_t b[kStoredDateSize];
    std::memset(b, fill, sizeof b);
    EncodeDateValue(&v, b, pool.Writer());
    return std::vector<int>(b, b + kStoredDateSize);
}

TEST(DateCodec, AboutYearIsStoredExactly)
{
    DateLibraryScope lib;
    FakePool pool;
    // The trailing zeros count too: over a fill of 0xEE they show that the encoder writes all
    // twelve bytes of a numeric date.
    std::vector<int> expected = {0x12, 0x01, 0x01, 0x61, 0x57, 0x92, 0x24, 0, 0, 0, 0, 0};
    EXPECT_EQ(Encode(ParseText(L"ABT 1850"), pool), expected);
}

TEST(DateCodec, FormBytes)
{
    DateLibraryScope lib;
    struct Case {
        const wchar_t* text;
        int form;
        const char* why;
    } cases[] = {
        {L"5 MAR 1901", 0x12, "single numeric date"},
        {L"FROM 1900 TO 1910", 0x54, "range with qualifier from"},
        {L"1900-1910", 0x53, "range with another qualifier"},
        {L"BET 1794 AND 1796", 0x53, "between: a range with qualifier 11"},
        {L"DEAD", 0x01, "status word"},
        {L"in the spring of the war", 0x22, "kept as text"},
    };
    for (const Case& c : cases) {
        // A new pool for each case keeps the texts stored by one case out of the next.
        FakePool pool;
        EXPECT_EQ(Encode(ParseText(c.text), pool)[0], c.form) << c.why;
    }
}

TEST(DateCodec, RoundTripKeepsTheValue)
{
    DateLibraryScope lib;
    const wchar_t* texts[] = {L"ABT 1850", L"5 MAR 1901", L"FROM 1900 TO 1910", L"1 JAN 1900 - 5 MAR 1910",
                              L"BEF MAR 1700", L"1750/51", L"12 OCT 1580", L"<5 MAR 1901>", L"BET 1794 AND 1796"};
    for (const wchar_t* t : texts) {
        FakePool pool;
        CDateValue in = ParseText(t);
        uint8_t b[kStoredDateSize];
        EncodeDateValue(&in, b, pool.Writer());
        // The mask separates the families of forms: 0x12, 0x53 and 0x54 all give 0x10, while text
        // 0x22 gives 0x20 and status 0x01 gives 0. Without this check a date kept as text could
        // pass the round trip just by being parsed again.
        EXPECT_EQ(b[0] & 0x30, 0x10) << "numeric form for " << testing::PrintToString(std::wstring(t));
        CDateValue out;
        DecodeDateValue(b, out, 1, pool.Reader());
        EXPECT_EQ(in.CompareValue(out), 0) << testing::PrintToString(std::wstring(t));
        EXPECT_EQ(in.Qualifier, out.Qualifier);
        EXPECT_EQ(in.ExtraFlag, out.ExtraFlag);
        EXPECT_EQ(in.First.Flags & 0xE00, out.First.Flags & 0xE00);
        EXPECT_EQ(in.Second.DayNumber, out.Second.DayNumber);
        EXPECT_EQ(in.First.CalendarType, out.First.CalendarType);
        // The context is the argument given to the decoder, here 1.
        EXPECT_EQ(1, out.Context);
    }
}

// A family file written before between had a form of its own keeps such a
// date as its text: read, it is a between value; its bytes stay as they are.
TEST(DateCodec, BetweenKeptAsTextReadsAsBetween)
{
    DateLibraryScope lib;
    FakePool pool;
    pool.texts[5000] = L"BET 1899 AND 1905";
    // Form 0x22 with the pool position in bytes 2 to 5, low byte first: 0x88 + 0x13 * 256 = 5000,
    // the entry planted above.
    const uint8_t stored[kStoredDateSize] = {0x22, 0, 0x88, 0x13, 0, 0, 0, 0, 0, 0, 0, 0};
    CDateValue out;
    DecodeDateValue(stored, out, 2, pool.Reader());
    EXPECT_EQ(out.Qualifier, QUAL_BETWEEN);
    EXPECT_EQ(out.First.Year, 1899);
    EXPECT_EQ(out.Second.Year, 1905);
    // Outside the three bits of 0xE00, no flag may be set on the first date.
    EXPECT_EQ(out.First.Flags & ~0xE00u, 0u);
}

TEST(DateCodec, TextDateIsParsedAgain)
{
    DateLibraryScope lib;
    FakePool pool;
    CDateValue in = ParseText(L"in the spring of the war");
    uint8_t b[kStoredDateSize];
    EncodeDateValue(&in, b, pool.Writer());
    // Stops the test here if the form is not text, since bytes 2 to 5 are read as a pool position
    // below.
    ASSERT_EQ(b[0], 0x22);
    EXPECT_EQ(b[2] | b[3] << 8 | b[4] << 16 | b[5] << 24, 5000);
    EXPECT_EQ(pool.texts[5000], L"in the spring of the war");
    CDateValue out;
    DecodeDateValue(b, out, 2, pool.Reader());
    EXPECT_EQ(std::wstring(out.GetTextBuffer(), out.GetTextLength()), L"in the spring of the war");
    EXPECT_EQ(2, out.Context);
}

TEST(DateCodec, StatusWordDecodesWithItsContext)
{
    DateLibraryScope lib;
    FakePool pool;
    CDateValue dead = ParseText(L"DEAD");
    uint8_t b[kStoredDateSize];
    EncodeDateValue(&dead, b, pool.Writer());
    // A status word keeps its number in byte 1, and the decoder must give the same 6 back as
    // Status.
    EXPECT_EQ(b[1], 6);
    CDateValue out;
    DecodeDateValue(b, out, 4, pool.Reader());
    EXPECT_EQ(out.Status, 6);
    EXPECT_EQ(out.Context, 4);
    EXPECT_EQ(out.First.DayNumber, 0);
}

TEST(DateCodec, EmptyDateWritesOnlyTheFormByte)
{
    DateLibraryScope lib;
    FakePool pool;
    CDateValue empty;
    // Eleven bytes stay at the 0xEE fill: for an empty date the encoder must touch byte 0 alone.
    std::vector<int> expected(kStoredDateSize, 0xEE);
    expected[0] = 0;
    EXPECT_EQ(Encode(empty, pool), expected);
    uint8_t b[kStoredDateSize];
    std::memset(b, 0xEE, sizeof b);
    // Called directly because Encode takes a reference and cannot pass a null pointer. Null must
    // give the same bytes as an empty value.
    EncodeDateValue(nullptr, b, pool.Writer());
    EXPECT_EQ(std::vector<int>(b, b + kStoredDateSize), expected);
    // Any kind outside 1..4 decodes as empty, whatever follows.
    CDateValue out = ParseText(L"5 MAR 1901");
    // The low four bits give kind 15. The target already holds a real date, so the test also shows
    // that decoding clears the old value.
    b[0] = 0x0F;
    DecodeDateValue(b, out, 3, pool.Reader());
    EXPECT_TRUE(out.IsEmpty());
    // Neither of the two encodings may have put a text in the pool.
    EXPECT_TRUE(pool.texts.empty());
}

} // namespace

namespace {

// Through the record layer: a text date goes to string pool A and back.
TEST(DateCodec, TextDatesLiveInThePool)
{
    DateLibraryScope lib;
    rlkit::MemFamilyFile m;
    CDateValue in = ParseText(L"the year of the great flood");
    uint8_t b[kStoredDateSize];
    m.file.EncodeDate(&in, b);
    ASSERT_EQ(b[0], 0x22);
    // The position is taken from the record, as the real pool chooses its own and need not start
    // at 5000.
    int32_t pos = b[2] | b[3] << 8 | b[4] << 16 | b[5] << 24;
    std::wstring stored;
    EXPECT_EQ(m.file.GetStringText(pos, stored), 1);
    EXPECT_EQ(stored, L"the year of the great flood");
    uint8_t again[kStoredDateSize];
    // Encoding the same value again must yield the same position, which FakePool would not do, so
    // this needs the real pool.
    m.file.EncodeDate(&in, again);
    EXPECT_EQ(std::memcmp(b, again, sizeof b), 0) << "an equal text is stored once";
    CDateValue out;
    m.file.DecodeDate(b, out, 5);
    EXPECT_EQ(std::wstring(out.GetTextBuffer(), out.GetTextLength()), stored);
}

} // namespace
