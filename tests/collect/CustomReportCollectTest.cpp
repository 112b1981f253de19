// tests/collect/CustomReportCollectTest.cpp
// The custom report in the started program: layout files byte for byte
// and refused when damaged, rows per marriage with their codes and ties,
// sort keys by date, name (the program's collation) and with undated rows,
// the column texts of a row, page offsets, and the text export (quotation
// marks doubled, kept as an artefact that Python's csv module reads back,
// no partial file after a failed write).
#include <gtest/gtest.h>

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "base/CoreServices.h"
#include "base/SafeReplace.h"
#include "collect/CustomReportCollect.h"
#include "collect/CustomReportExport.h"
#include "lang/KyvRes.h"
#include "tests/collect/EntryTestFamily.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using collecttest::Day;
using collecttest::EntryFamily;
using collecttest::Selection;

namespace {

// A width of 0 stands for the field's default width, so a test cannot ask for a zero-width column
// through this helper. For field 6000 the default is the 25 that the layout test expects in its
// bytes.
CustomReportColumn Column(int32_t id, const wchar_t* caption, int width = 0, const wchar_t* value = L"")
{
    CustomReportColumn c;
    c.fieldId = id;
    c.width = width ? width : GetDefaultColumnWidth(id);
    c.caption = caption;
    c.value = value;
    return c;
}

CustomReportSortKey Key(int32_t id, int ascending, const wchar_t* value = L"")
{
    CustomReportSortKey k;
    k.fieldId = id;
    k.ascending = ascending;
    k.keyKind = GetFieldKeyKind(id);
    k.value = value;
    return k;
}

// RIN and marriage code of every row in order.
std::vector<std::pair<int32_t, int32_t>> Rows(CCollection& coll)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    uint8_t row[kCustomRowMax];
    // Positions are byte offsets: the loop steps by the current row size and ends when the read
    // returns 0 at the offset after the last row. The row size changes with the sort keys of the
    // collection, so it is asked for and not held as a constant. A row begins with the RIN in
    // bytes 0 to 3 and the marriage code in bytes 4 to 7, low byte first.
    for (int64_t at = 0; ReadCustomReportRecord(coll, 0, &at, row); at += GetCustomReportRowSize(coll))
        out.push_back({(int32_t)GetU32LE(row), (int32_t)GetU32LE(row + 4)});
    return out;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v)
{
    std::vector<uint8_t> out;
    for (int b : v)
        out.push_back((uint8_t)b);
    return out;
}

std::vector<uint8_t> ReadFileBytes(const std::wstring& path)
{
    std::vector<uint8_t> out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    out.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, out.data(), (DWORD)out.size(), &got, nullptr);
    CloseHandle(h);
    out.resize(got);
    return out;
}

} // namespace

TEST(CustomReportLayout, BodyBytesAreExactAndADamagedFileChangesNothing)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CCustomReportLayout layout;
    layout.name = L"Zoë";
    layout.columns = {Column(6000, L"Name"), Column(6026, L"N\"", 10, L"!B")};
    // text2 empty, two columns, no sort key.
    const std::vector<uint8_t> twoColumns =
        Bytes({0, 0, 2, 0,                                                      // text2, column count
               0x70, 0x17, 25, 0, 10, 0, 'N', 0, 'a', 0, 'm', 0, 'e', 0, 0, 0, 0, 0,   // 6000, 25, "Name", ""
               0x8A, 0x17, 10, 0, 6, 0, 'N', 0, '"', 0, 0, 0, 6, 0, '!', 0, 'B', 0, 0, 0,
               0, 0});
    // A text is a 16-bit byte count and then UTF-16 units, with the terminating zero counted:
    // "Name" is 5 units, so 10. An empty text is a count of 0 with nothing after it. Field ids
    // stand low byte first: 0x70, 0x17 is 0x1770, which is 6000.
    EXPECT_EQ(twoColumns, EncodeCustomReportLayoutBody(layout));
    layout.sortKeys = {Key(6009, 0)};
    // Drops the two zero bytes of the sort key count so that the nine-byte block for one key can
    // take their place. The block starts with the new count, 1, and 0x79, 0x17 is field 6009.
    std::vector<uint8_t> withKey(twoColumns.begin(), twoColumns.end() - 2);
    const std::vector<uint8_t> key = Bytes({1, 0, 0x79, 0x17, 0, 0, 1, 0, 0});
    withKey.insert(withKey.end(), key.begin(), key.end());
    EXPECT_EQ(withKey, EncodeCustomReportLayoutBody(layout));

    // Read back whole; every damage is refused and leaves the layout as it was.
    CCustomReportLayout back;
    ASSERT_TRUE(DecodeCustomReportLayoutBody(withKey.data(), withKey.size(), back));
    EXPECT_EQ(withKey, EncodeCustomReportLayoutBody(back));
    // The offsets follow from the byte list above: 8 is the low byte of the first caption's count,
    // its five units start at 10, and 18 is the low byte of its terminating zero. The sort key
    // count stands nine bytes from the end. A cut to 3 bytes leaves half of the column count.
    struct Damage {
        size_t at;   // cut after, or (with byte) set
        int byte;
        const char* why;
    } damages[] = {
        {withKey.size() - 1, -1, "cut inside the last text"},
        {3, -1, "cut after the column count"},
        {withKey.size() - 9, 4, "four sort keys"},
        {8, 9, "a caption of an odd byte count"},
        {18, 1, "a caption without its terminating zero"},
        {withKey.size(), 0, "a byte left over"},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = withKey;
        if (d.byte < 0)
            bad.resize(d.at);
        else if (d.at >= bad.size())
            bad.push_back((uint8_t)d.byte);
        else
            bad[d.at] = (uint8_t)d.byte;
        // Decoding goes into a copy of a filled layout, so a decoder that stored some columns
        // before it met the damage would show in the second check.
        CCustomReportLayout kept = back;
        EXPECT_FALSE(DecodeCustomReportLayoutBody(bad.data(), bad.size(), kept)) << d.why;
        EXPECT_EQ(withKey, EncodeCustomReportLayoutBody(kept)) << d.why;
    }

    // The file: the settings header with the name and the family file's
    // name, then the body; a damaged file is not read.
    const std::wstring path = f.dir.File(L"layout.lay");
    ASSERT_TRUE(WriteCustomReportLayoutFile(path.c_str(), layout));
    std::vector<uint8_t> file = ReadFileBytes(path);
    std::vector<uint8_t> expected = Bytes({0x32, 0xFF, 8, 0, 'Z', 0, 'o', 0, 0xEB, 0, 0, 0});
    const std::wstring family = L"Small family.kyv";
    // The count goes into one byte with a zero high byte: 16 characters give 2 * 16 + 2 = 34. That
    // works up to 126 characters, and each character is cut to its low byte as well, so the family
    // name has to stay plain ASCII.
    expected.insert(expected.end(), {(uint8_t)(2 * family.size() + 2), 0});
    for (wchar_t c : family)
        expected.insert(expected.end(), {(uint8_t)c, 0});
    expected.insert(expected.end(), {0, 0});
    expected.insert(expected.end(), withKey.begin(), withKey.end());
    EXPECT_EQ(expected, file);
    CCustomReportLayout read;
    ASSERT_TRUE(ReadCustomReportLayoutFile(path.c_str(), read));
    EXPECT_EQ(std::wstring(L"Zoë"), std::wstring(read.name));
    EXPECT_EQ(withKey, EncodeCustomReportLayoutBody(read));
    file.pop_back();
    std::ofstream(std::string(path.begin(), path.end()), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), (std::streamsize)file.size());
    // Just the last byte of the body is gone, so the header with the name Zoë is still intact. A
    // fresh layout carries the IDS_CUSTOM_REPORT text as its name, and finding it unchanged shows
    // that the reader did not take over the name before it refused the body.
    CCustomReportLayout untouched;
    EXPECT_FALSE(ReadCustomReportLayoutFile(path.c_str(), untouched));
    EXPECT_EQ(LoadStringText(IDS_CUSTOM_REPORT), std::wstring(untouched.name));
}

TEST(CustomReport, MarriageRowsTiesAndSortKeys)
{
    CCollection coll;
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG p = f.Person(L"Paul /Many/", 'M');
    const LONG w1 = f.Person(L"Ann /One/", 'F');
    const LONG w2 = f.Person(L"Bea /Two/", 'F');
    const LONG w3 = f.Person(L"Cid /Three/", 'F');
    const LONG q = f.Person(L"Quinn /Single/", 'F');
    const LONG m1 = f.Couple(p, w1), m2 = f.Couple(p, w2), m3 = f.Couple(p, w3);
    f.EditMarriage(m1, [](CMarriage& m) { m.GetMarriageEvent().SetDate(Day(1900, 5, 1)); });
    f.EditMarriage(m2, [](CMarriage& m) { m.GetMarriageEvent().SetDate(Day(1950, 5, 1)); });
    f.EditMarriage(m3, [](CMarriage& m) { m.GetMarriageEvent().SetDate(Day(1900, 5, 1)); });
    Selection sel{p, q};

    // A marriage column: one row per marriage, in selection order without keys.
    CCustomReportLayout layout;
    layout.columns = {Column(6001, L"Name"), Column(6017, L"Married")};
    EXPECT_EQ(1, CollectCustomReport(coll, sel.bits, layout, 0));
    // A row takes 61 bytes without sort keys and 17 more for each key: 78 with one, 95 with two,
    // as checked below. The columns do not change it; this layout has two and the name layout one.
    EXPECT_EQ(61, GetCustomReportRowSize(coll));
    using R = std::vector<std::pair<int32_t, int32_t>>;
    // The marriage code is MRIN * 100 plus the marriage's place among the person's marriages,
    // counted from 0, and it is 0 for a person without one. The place stays in the code when
    // sorting moves the row.
    EXPECT_EQ((R{{p, m1 * 100}, {p, m2 * 100 + 1}, {p, m3 * 100 + 2}, {q, 0}}), Rows(coll));

    // Latest marriage first; the two of 1900 tie and keep their order; the
    // undated row comes last when descending.
    layout.sortKeys = {Key(6017, 0)};
    EXPECT_EQ(1, CollectCustomReport(coll, sel.bits, layout, 0));
    EXPECT_EQ(78, GetCustomReportRowSize(coll));
    EXPECT_EQ((R{{p, m2 * 100 + 1}, {p, m1 * 100}, {p, m3 * 100 + 2}, {q, 0}}), Rows(coll));

    // Names by the program's collation (Ł as L, ą as a), surname first;
    // undated births ordered by the next key.
    const LONG a = f.Person(L"Łucja /Łąka/", 'F');
    const LONG b = f.Person(L"Zoe /Lind/", 'F');
    const LONG c = f.Person(L"Anna /Łąka/", 'F');
    const LONG d = f.Person(L"Mia /Mohr/", 'F');
    f.Edit(d, [](CIndividual& i) { i.GetBirth().SetDate(Day(1950, 1, 1)); });
    f.Edit(b, [](CIndividual& i) { i.GetBirth().SetDate(Day(1900, 1, 1)); });
    Selection people{a, b, c, d};
    CCustomReportLayout names;
    names.columns = {Column(6000, L"Name")};
    names.sortKeys = {Key(6000, 1)};
    EXPECT_EQ(1, CollectCustomReport(coll, people.bits, names, 0));
    // Compared as Laka, Laka, Lind and Mohr; by code point both Łąka rows would stand last. The
    // equal surnames are settled by the given name, Anna before Łucja.
    EXPECT_EQ((R{{c, 0}, {a, 0}, {b, 0}, {d, 0}}), Rows(coll));   // Łąka before Lind
    names.sortKeys = {Key(6009, 0), Key(6000, 1)};
    EXPECT_EQ(1, CollectCustomReport(coll, people.bits, names, 0));
    EXPECT_EQ(95, GetCustomReportRowSize(coll));
    EXPECT_EQ((R{{d, 0}, {b, 0}, {c, 0}, {a, 0}}), Rows(coll));

    // Two rows a page: page offsets at every second row; the query gives L.
    EXPECT_EQ(2, CollectCustomReport(coll, people.bits, names, 2));
    EXPECT_EQ(0, GetCustomReportPageOffset(coll, 1));
    EXPECT_EQ(2 * 95, GetCustomReportPageOffset(coll, 2));
    int64_t l = 0;
    EXPECT_EQ(1, ReadCustomReportRecord(coll, 1, &l, nullptr));
    EXPECT_EQ(2, l);
    uint8_t row[kCustomRowMax];
    // 380 is the offset right after the fourth row, the refusal that ends the loop in Rows.
    int64_t past = 4 * 95;
    EXPECT_EQ(0, ReadCustomReportRecord(coll, 0, &past, row));
    FreeCustomReportCollection(coll);
    int64_t first = 0;
    EXPECT_EQ(0, ReadCustomReportRecord(coll, 0, &first, row));
}

TEST(CustomReport, ColumnTextsOfARow)
{
    CCollection coll;
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG p = f.Person(L"Karl /Öberg/", 'M');
    const LONG w = f.Person(L"Greta /Berg/", 'F');
    f.Edit(p, [](CIndividual& i) {
        i.GetChristening().SetDate(Day(1850, 4, 2));
        i.GetDeath().SetDate(Day(1920, 4, 1));
    });
    f.Edit(w, [](CIndividual& i) {
        // The dates stand on the edges of the age count: death on 31 May 1930 is one day before
        // the 75th birthday and gives 74, and the marriage on 1 June 1880 falls on the 25th
        // birthday and gives 25.
        i.GetBirth().SetDate(Day(1855, 6, 1));
        i.GetDeath().SetDate(Day(1930, 5, 31));
    });
    const LONG m = f.Couple(p, w);
    f.EditMarriage(m, [](CMarriage& mm) {
        mm.GetMarriageEvent().SetDate(Day(1880, 6, 1));
        mm.m_cStatus = 'D';
    });
    // 25 characters against a width of 10: the expected text keeps seven and spends the other
    // three on the dots.
    K5_SetNoteText(p, L"0123456789012345678901234", 0, 0, kKindIndividual);
    K5_SetNoteText(w, L"line one\r\nline two", 0, 0, kKindIndividual);
    // Must outlive the table, whose entries keep the pointer from c_str().
    const std::wstring all = LoadStringText(IDS_NAME_LIST_FIRST);
    struct Case {
        int32_t rin, field, width;
        const wchar_t* value;
        std::wstring expected;
        const char* why;
    } cases[] = {
        {p, 6011, 0, L"", L"2 Apr 1850*", "no birth: the christening, marked"},
        {p, 6026, 10, all.c_str(), L"0123456...", "notes cut to the width"},
        {w, 6026, 30, all.c_str(), L"line one/line two", "line breaks shown as /"},
        {p, 6003, 0, L"", L"M", "sex letter"},
        {w, 6004, 0, L"", std::to_wstring(w), "RIN"},
        {p, 6028, 0, L"", L"1", "number of marriages"},
        {w, 6031, 0, L"", L"74", "age at death, whole years"},
        {p, 6031, 0, L"", L"", "no age without a birth"},
        {w, 6030, 0, L"", L"25", "age at marriage of the row's individual"},
        {p, 6016, 0, L"", L"D", "divorced"},
        {p, 6019, 0, L"", L"Greta Berg", "the spouse"},
        {w, 6019, 0, L"", L"Karl Öberg", "the spouse of the wife's row"},
    };
    for (const Case& k : cases) {
        // The column builder is given just the RIN, so the person and the marriage have to be
        // loaded into the collection first. This is repeated per case because the cases change
        // between husband and wife.
        ASSERT_TRUE(LoadCustomRowIndividual(coll, k.rin));
        ASSERT_TRUE(LoadCustomRowMarriage(coll, m));
        CustomReportColumn c = Column(k.field, L"", k.width, k.value);
        EXPECT_EQ(k.expected, BuildCustomReportColumns(coll, CustomFieldRef::Of(c), false, k.rin)) << k.why;
    }
}

TEST(CustomReport, TextExportQuotesFieldsAndLeavesNoPartialFile)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG a = f.Person(L"Jan \"Jack\" /Kowalski, Jr/", 'M');
    const LONG b = f.Person(L"Ελένη /Παπαδοπούλου/", 'F');
    const LONG c = f.Person(L"花子 /山田/", 'F');
    f.Edit(a, [](CIndividual& i) { i.GetBirth().SetDate(Day(1901, 2, 3)); });
    f.Couple(a, b);
    Selection sel{a, b, c};
    CCustomReportLayout layout;
    layout.columns = {Column(6004, L"RIN"), Column(6000, L"Name \"full\""), Column(6009, L"Born, date"),
                      Column(6015, L"MRIN")};
    layout.sortKeys = {Key(6004, 1)};
    const std::wstring path = testpaths::ArtefactDir() + L"\\custom-report-export.txt";
    // Removes the file of an earlier run, which could otherwise pass for the output of this one.
    DeleteFileW(path.c_str());
    ASSERT_EQ(1, CustomReportTextExport(path.c_str(), &sel.bits, layout));
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(0xFF, bytes[0]);
    EXPECT_EQ(0xFE, bytes[1]);
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += (wchar_t)GetU16LE(&bytes[i]);
    std::wistringstream lines(text);
    std::wstring heading;
    std::getline(lines, heading);
    // getline splits at the line feed and leaves the carriage return, so the \r here shows that
    // lines end in CR LF.
    EXPECT_EQ(L"\"RIN\",\"Name \"\"full\"\"\",\"Born, date\",\"MRIN\"\r", heading);
    std::wstring first;
    std::getline(lines, first);
    EXPECT_NE(std::wstring::npos, first.find(L"\"\"Jack\"\"")) << std::string(first.begin(), first.end());
    EXPECT_TRUE(f.boxes.Boxes().empty());

    // A write that fails half-way: the earlier file stays as it was, the
    // user is told.
    SetReplacementWriteLimit(40);
    EXPECT_EQ(0, CustomReportTextExport(path.c_str(), &sel.bits, layout));
    SetReplacementWriteLimit(UINT64_MAX);
    EXPECT_EQ(bytes, ReadFileBytes(path));
    // The list of boxes grows over the test, so the counts go from 0 to 1 to 2 and the newest
    // message is the last entry.
    ASSERT_EQ(1u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_CUSTOM_WRITE_FAILED), f.boxes.Boxes()[0].text);

    // Nothing to export: no columns.
    CCustomReportLayout empty;
    EXPECT_EQ(0, CustomReportTextExport(f.dir.File(L"none.txt").c_str(), &sel.bits, empty));
    ASSERT_EQ(2u, f.boxes.Boxes().size());
    EXPECT_EQ(LoadStringText(IDS_PRINT_REFUSED), f.boxes.Boxes()[1].text);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(f.dir.File(L"none.txt").c_str()));
}
