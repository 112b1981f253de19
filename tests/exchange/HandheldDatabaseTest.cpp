// tests/exchange/HandheldDatabaseTest.cpp
// The handheld database builder and its file, byte by byte: header, record
// list, the two zero bytes, AppInfo with the alphabet index, the order of
// individuals, string packing and sharing, the ANSEL conversion, notes,
// both epochs, the limits the format cannot pass, and an older file kept
// whole when a write fails or the export is cancelled. Files are read back
// by a small reader of this test; pdb_check.py (run by CTest after this
// program) reads the files left in build/handheld-fixtures independently.
#include "exchange/HandheldDatabase.h"

#include "base/SafeReplace.h"
#include "exchange/HandheldExport.h"
#include "lang/ids/temple.h"
#include "tests/exchange/TempleFamily.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

uint32_t U16(const std::string& b, size_t at) { return (uint8_t)b[at] << 8 | (uint8_t)b[at + 1]; }
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }

// One database read back: records by number, each individual's and
// family's strings by slot.
struct Pdb {
    std::string bytes;
    uint32_t n = 0, I = 0, F = 0, S = 0, D = 0;
    std::vector<uint32_t> offsets;
    struct Person {
        uint32_t mask, key, birth, death, famc, flags;
        std::vector<uint32_t> fams;
        std::map<int, std::string> strings;
    };
    struct Family {
        uint32_t key, husband, wife, year, mask;
        std::vector<uint32_t> children;
        std::map<int, std::string> strings;
    };
    std::vector<Person> people;
    std::vector<Family> families;
    std::vector<std::pair<uint32_t, uint32_t>> refs;   // every string reference

    uint32_t Index(int k) const { return U16(bytes, 80 + 8 * n + 4 + 2 * k); }
    std::string StringAt(uint32_t record, uint32_t offset)
    {
        refs.emplace_back(record, offset);
        return std::string(bytes.c_str() + offsets[record] + offset);
    }
    const Person* Named(const std::string& surname) const
    {
        for (const Person& p : people)
            if (p.strings.count(0) && p.strings.at(0) == surname) return &p;
        return nullptr;
    }
};

Pdb Read(const std::wstring& path)
{
    Pdb p;
    p.bytes = testpaths::ReadFileBytes(path);
    if (p.bytes.size() < 78) return p;
    p.n = U16(p.bytes, 76);
    const size_t app = 80 + 8 * p.n;
    p.I = U16(p.bytes, app + 58);
    p.F = U16(p.bytes, app + 60);
    p.S = U16(p.bytes, app + 62);
    p.D = U32(p.bytes, app + 64);
    for (uint32_t r = 0; r < p.n; ++r) p.offsets.push_back(U32(p.bytes, 78 + 8 * r));
    for (uint32_t r = 0; r < p.I; ++r) {
        const size_t at = p.offsets[r];
        Pdb::Person x{U32(p.bytes, at), U16(p.bytes, at + 4), U16(p.bytes, at + 6), U16(p.bytes, at + 8),
                      U16(p.bytes, at + 10), (uint8_t)p.bytes[at + 13], {}, {}};
        const uint32_t m = (uint8_t)p.bytes[at + 12];
        for (uint32_t i = 0; i < m; ++i) x.fams.push_back(U16(p.bytes, at + 14 + 2 * i));
        size_t s = at + 14 + 2 * m;
        for (int slot = 0; slot < 32; ++slot)
            if (x.mask & (1u << slot)) x.strings[slot] = p.StringAt(U16(p.bytes, s), U16(p.bytes, s + 2)), s += 4;
        p.people.push_back(x);
    }
    for (uint32_t r = p.I; r < p.I + p.F; ++r) {
        const size_t at = p.offsets[r];
        Pdb::Family x{U16(p.bytes, at), U16(p.bytes, at + 2), U16(p.bytes, at + 4), U16(p.bytes, at + 6),
                      (uint8_t)p.bytes[at + 8], {}, {}};
        const uint32_t c = (uint8_t)p.bytes[at + 9];
        for (uint32_t i = 0; i < c; ++i) x.children.push_back(U16(p.bytes, at + 10 + 2 * i));
        size_t s = at + 10 + 2 * c;
        for (int slot = 0; slot < 8; ++slot)
            if (x.mask & (1u << slot)) x.strings[slot] = p.StringAt(U16(p.bytes, s), U16(p.bytes, s + 2)), s += 4;
        p.families.push_back(x);
    }
    return p;
}

std::string Ansi(const std::wstring& w)
{
    const int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

// Builds a database from lines; the file's result and path.
struct Built {
    int result = -1;
    std::wstring path;
};

Built Build(const testpaths::ScratchDir& dir, const std::vector<std::string>& lines, const char* base = "family",
            int mode = 1, int notes = 32766, time_t when = 1765800000)
{
    Built b;
    EXPECT_EQ(PdbBegin(2, mode, notes, 1, 1), 0);
    for (const std::string& l : lines) {
        const int r = PdbAddLine(l + "\r\n");
        if (r) {
            b.result = r;
            return b;
        }
    }
    b.result = PdbFinish(base, Ansi(dir.Path()) + "\\", "Family of Anna", when);
    b.path = dir.File(std::wstring(base, base + strlen(base)) + L".pdb");
    return b;
}

// The lines of one individual.
std::vector<std::string> Person(int n, const std::string& name, const std::vector<std::string>& more = {})
{
    std::vector<std::string> l{"0 @I" + std::to_string(n) + "@ INDI", "1 NAME " + name};
    l.insert(l.end(), more.begin(), more.end());
    return l;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(HandheldDatabase, HeaderRecordListAppInfoAndRecordsByteForByte)
{
    testpaths::ScratchDir dir;
    const Built b = Build(dir, std::vector<std::string>{"0 HEAD", "1 CHAR ANSEL"} +
                                   Person(1, "Karl /Zeller/", {"1 SEX M", "1 BIRT", "2 DATE ABT 1850", "2 PLAC Wien",
                                                               "1 FAMS @F1@"}) +
                                   Person(2, "Anna /Adams/", {"1 SEX F", "1 FAMS @F1@", "1 FAMS @F9@", "1 FAMS F2"}) +
                                   std::vector<std::string>{"0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I7@",
                                                            "1 MARR", "2 DATE 5 MAY 1875", "2 PLAC Wien", "0 TRLR"});
    ASSERT_EQ(b.result, 0);
    Pdb p = Read(b.path);
    const std::string& f = p.bytes;
    // Strings: Abt 1850, Adams, Anna, Karl, Wien (shared), Zeller, 5 May 1875: one string record.
    ASSERT_EQ(p.n, 4u);
    EXPECT_EQ(p.I, 2u);
    EXPECT_EQ(p.F, 1u);
    EXPECT_EQ(p.S, 1u);
    EXPECT_EQ(p.D, 7u);
    EXPECT_EQ(std::string(f.c_str()), "family-KYVg");
    EXPECT_EQ(f.substr(11, 21), std::string(21, '\0'));
    EXPECT_EQ(U16(f, 32), 8u);
    EXPECT_EQ(U16(f, 34), 4u);
    EXPECT_EQ(U32(f, 40), U32(f, 36)) << "modified = created";
    EXPECT_EQ(U32(f, 44), 0u);
    EXPECT_EQ(U32(f, 48), 0u);
    EXPECT_EQ(U32(f, 52), 80u + 8 * 4);
    EXPECT_EQ(U32(f, 56), 0u);
    EXPECT_EQ(f.substr(60, 8), "GdatKYVg");
    EXPECT_EQ(U32(f, 68), 0u);
    EXPECT_EQ(U32(f, 72), 0u);
    EXPECT_EQ(f.substr(78 + 8 * 4, 2), std::string(2, '\0')) << "the two zero bytes";
    // Records follow the AppInfo block without gaps; attributes and ids zero.
    size_t expected = 592 + 8 * 4;
    for (uint32_t r = 0; r < p.n; ++r) {
        EXPECT_EQ(p.offsets[r], expected) << r;
        EXPECT_EQ(U32(f, 78 + 8 * r + 4), 0u);
        expected = r + 1 < p.n ? p.offsets[r + 1] : f.size();
    }
    const size_t app = 80 + 8 * 4;
    EXPECT_EQ(U32(f, app), U32(f, 36));
    EXPECT_EQ(std::string(f.c_str() + app + 68), "Family of Anna");
    // Alphabet index: A is Adams (record 0), B to Z Zeller (1), other I - 1.
    EXPECT_EQ(p.Index(0), 0u);
    for (int k = 1; k < 26; ++k) EXPECT_EQ(p.Index(k), 1u) << k;
    EXPECT_EQ(p.Index(26), 1u);

    const Pdb::Person& adams = p.people[0];
    EXPECT_EQ(adams.strings.at(0), "Adams");
    EXPECT_EQ(adams.mask, 0x3u);
    EXPECT_EQ(adams.key, 2u);
    EXPECT_EQ(adams.flags, 1u) << "female";
    EXPECT_EQ(adams.famc, 0xFFFFu);
    EXPECT_EQ(adams.fams, (std::vector<uint32_t>{2, 0xFFFF})) << "a family not in the file; a value without @ ignored";
    const Pdb::Person& zeller = p.people[1];
    EXPECT_EQ(zeller.mask, 0xFu);
    EXPECT_EQ(zeller.key, 1u);
    EXPECT_EQ(zeller.birth, 1850u);
    EXPECT_EQ(zeller.flags, 2u) << "male";
    EXPECT_EQ(zeller.strings.at(2), "Abt 1850");
    const Pdb::Family& fam = p.families[0];
    EXPECT_EQ(fam.key, 1u);
    EXPECT_EQ(fam.husband, 1u);
    EXPECT_EQ(fam.wife, 0u);
    EXPECT_EQ(fam.year, 1875u);
    EXPECT_EQ(fam.children, std::vector<uint32_t>{0xFFFF});
    EXPECT_EQ(fam.strings.at(0), "5 May 1875");
    // "Wien" is stored once: both places point at the same bytes.
    size_t wien = 0;
    std::pair<uint32_t, uint32_t> first;
    for (const auto& r : p.refs)
        if (std::string(f.c_str() + p.offsets[r.first] + r.second) == "Wien") {
            if (wien++ == 0) first = r;
            EXPECT_EQ(r, first);
        }
    EXPECT_EQ(wien, 2u);
    // The string record holds its strings in ascending byte order.
    EXPECT_EQ(std::string(f.c_str() + p.offsets[3]), "5 May 1875");
}

TEST(HandheldDatabase, ValuesAsTheLinesGiveThem)
{
    const struct {
        std::vector<std::string> lines;   // of individual 1 after its NAME line
        std::string name;
        int slot;
        std::string expected;             // "" with absent: the slot is absent
        bool absent;
        const char* why;
    } cases[] = {
        {{}, "John /Smith/ Jr.", 1, "John", false, "given names before the surname"},
        {{}, "John /Smith/ Jr.", 0, "Smith", false, "the suffix is dropped"},
        {{}, "/Smith/ John", 1, "John", false, "given names after the surname"},
        {{}, "John", 0, "", true, "no slash: given names only"},
        {{"1 NAME Other /Name/"}, "John /Smith/", 0, "Smith", false, "a second NAME changes nothing"},
        {{"1 BIRT", "2 DATE 12 JAN 1900"}, "A /B/", 2, "12 Jan 1900", false, "dates capitalised word by word"},
        {{"1 ENDL", "2 STAT COMPLETED"}, "A /B/", 16, "COMPLETED", false, "a status stored unchanged"},
        {{"1 ENDL", "2 STAT COMPLETED", "2 DATE 3 MAR 1990"}, "A /B/", 16, "3 Mar 1990", false, "a DATE after it"},
        {{"1 BAPL", "2 TEMP SLAKE"}, "A /B/", 15, "SLAKE", false, "the baptism temple"},
        {{"1 ALIA Jack /Smith/"}, "A /B/", 10, "Jack Smith", false, "alias without slashes"},
        {{"1 ALIA /Smith/, Jack"}, "A /B/", 10, "Smith, Jack", false, "a closing slash before a comma"},
        {{"1 REFN 42-A"}, "A /B/", 22, "42-A", false, "reference number kept"},
        {{"1 NOTE a", "2 CONC b", "2 CONT c"}, "A /B/", 12, "ab\nc", false, "CONC joins, CONT breaks"},
        {{"1 NOTE a", "1 NOTE b"}, "A /B/", 12, "a\nb", false, "two notes join with a line feed"},
        {{"1 BIRT", "2 NOTE x", "3 CONC y"}, "A /B/", 12, "", true, "a note under an event is skipped"},
        {{"1 NOTE @N1@"}, "A /B/", 12, "from the record", false, "a note record's text"},
        {{"1 NOTE inline", "1 NOTE @N1@"}, "A /B/", 12, "from the record", false, "the record wins over inline"},
    };
    for (const auto& c : cases) {
        testpaths::ScratchDir dir;
        const Built b = Build(dir, Person(1, c.name, c.lines) +
                                       std::vector<std::string>{"0 @N1@ NOTE", "1 CONC from the record", "0 TRLR"});
        ASSERT_EQ(b.result, 0) << c.why;
        const Pdb p = Read(b.path);
        ASSERT_EQ(p.people.size(), 1u) << c.why;
        const auto& s = p.people[0].strings;
        if (c.absent) {
            EXPECT_EQ(s.count(c.slot), 0u) << c.why;
        } else {
            ASSERT_EQ(s.count(c.slot), 1u) << c.why;
            EXPECT_EQ(s.at(c.slot), c.expected) << c.why;
        }
    }
}

TEST(HandheldDatabase, AnselBecomesTheHandheldCodePage)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"\xE2" "e", "\xE9"}, {"\xE2" "x", "x"}, {"\xA5", "\xC6"}, {"\xAC", "\x7F"}, {"\xE8" "y", "\xFF"},
        {"\xEA" "A", "\xC5"}, {"\xF0" "c", "\xE7"}, {"\xD5", "\xD5"}, {"ab\xE1", "ab"}, {"\xB9", "\xA3"},
    };
    for (const auto& c : cases) EXPECT_EQ(PdbAnselToHandheld(c.in), std::string(c.out)) << c.in;
    // Only after the header's CHAR ANSEL line.
    testpaths::ScratchDir dir;
    const Built b = Build(dir, {"0 HEAD", "1 CHAR ANSEL", "0 @I1@ INDI", "1 NAME Ren\xE2" "e /M\xE8" "uller/", "0 TRLR"});
    ASSERT_EQ(b.result, 0);
    const Pdb p = Read(b.path);
    EXPECT_EQ(p.people[0].strings.at(1), "Ren\xE9");
    EXPECT_EQ(p.people[0].strings.at(0), "M\xFCller");
}

TEST(HandheldDatabase, OrderOfIndividualsAndTheAlphabetIndex)
{
    testpaths::ScratchDir dir;
    // Read in reverse order; the two fully equal Bergs: the later first.
    const Built b = Build(dir, Person(9, "Zoe /\xC5ngstr\xF6m/") + Person(8, "Per /Berg/", {"1 BIRT", "2 DATE 1900"}) +
                                   Person(7, "Per /Berg/", {"1 BIRT", "2 DATE 1900"}) +
                                   Person(6, "Per /Berg/", {"1 CHR", "2 DATE 1890"}) + Person(5, "Ola /Berg/") +
                                   Person(4, "Nils /Andersen/") + Person(3, "Nobody") + Person(2, "Ida /123/") +
                                   std::vector<std::string>{"0 TRLR"});
    ASSERT_EQ(b.result, 0);
    const Pdb p = Read(b.path);
    std::vector<uint32_t> keys;
    for (const auto& x : p.people) keys.push_back(x.key);
    // Surnames by weight (digits before letters; Å with A), then given
    // names, then the year; no surname last.
    EXPECT_EQ(keys, (std::vector<uint32_t>{2, 4, 9, 5, 6, 7, 8, 3}));
    // Ångström and Andersen both class under A; "123" has no letter.
    EXPECT_EQ(p.Index(0), 1u);
    EXPECT_EQ(p.Index(1), 3u);
    for (int k = 2; k < 27; ++k) EXPECT_EQ(p.Index(k), 7u) << k;

    testpaths::ScratchDir none;
    const Built empty = Build(none, {"0 HEAD", "0 TRLR"});
    ASSERT_EQ(empty.result, 0);
    const Pdb e = Read(empty.path);
    for (int k = 0; k < 27; ++k) EXPECT_EQ(e.Index(k), 0xFFFFu);
}

TEST(HandheldDatabase, StringRecordsCloseAt150StringsOr10000Bytes)
{
    testpaths::ScratchDir dir;
    std::vector<std::string> lines;
    for (int i = 0; i < 151; ++i) lines = lines + Person(i + 1, "P /S" + std::to_string(1000 + i) + "/");
    Built b = Build(dir, lines);
    ASSERT_EQ(b.result, 0);
    Pdb p = Read(b.path);
    // 151 surnames and the shared "P": 152 strings in two records.
    EXPECT_EQ(p.S, 2u);
    EXPECT_EQ(p.D, 152u);

    // Long notes: a record closes once it holds 10,000 bytes.
    testpaths::ScratchDir dir2;
    std::vector<std::string> big;
    for (int i = 0; i < 5; ++i) big = big + Person(i + 1, "P /Q/", {"1 NOTE " + std::string(3000, (char)('a' + i))});
    b = Build(dir2, big);
    ASSERT_EQ(b.result, 0);
    p = Read(b.path);
    // "P", "Q" and five notes of 3,000: 3,001 + 3,001 + 3,001 + 3,001 closes the first.
    EXPECT_EQ(p.S, 2u);
    EXPECT_EQ(p.bytes.size() - p.offsets[p.I + p.F], 2u + 2u + 4u * 3001u + 3001u);

    // A note of 40,000 bytes is cut to 32,766; with notes off none is kept.
    testpaths::ScratchDir dir3;
    b = Build(dir3, Person(1, "A /B/", std::vector<std::string>{"1 NOTE " + std::string(4000, 'n')} +
                                           std::vector<std::string>(9, "2 CONC " + std::string(4000, 'n'))));
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(Read(b.path).people[0].strings.at(12).size(), 32766u);
    testpaths::ScratchDir dir4;
    b = Build(dir4, Person(1, "A /B/", {"1 NOTE kept?"}), "family", 1, 0);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(Read(b.path).people[0].strings.count(12), 0u);
}

TEST(HandheldDatabase, EpochsNamesFailuresAndLimits)
{
    // Mode 1 counts from 1904, mode 2 from 1970.
    testpaths::ScratchDir d1, d2;
    const Built b1 = Build(d1, Person(1, "A /B/"), "family", 1), b2 = Build(d2, Person(1, "A /B/"), "family", 2);
    ASSERT_EQ(b1.result, 0);
    ASSERT_EQ(b2.result, 0);
    const std::string f1 = testpaths::ReadFileBytes(b1.path), f2 = testpaths::ReadFileBytes(b2.path);
    EXPECT_EQ(U32(f1, 36) - U32(f2, 36), 2082844800u);
    TIME_ZONE_INFORMATION zone = {};
    GetTimeZoneInformation(&zone);
    EXPECT_EQ(U32(f2, 36), (uint32_t)(1765800000 - zone.Bias * 60)) << "local standard time";

    // A long base name is shortened so the name field keeps its zero.
    EXPECT_EQ(PdbDatabaseName("a-family-file-with-a-very-long-name", "KYVg"), "a-family-file-with-a-very--KYVg");
    EXPECT_EQ(PdbDatabaseName("short", "DeZI"), "short-DeZI");

    // Results of the entry points.
    EXPECT_EQ(PdbAddLine("0 HEAD"), kPdbNotBegun);
    EXPECT_EQ(PdbFinish("x", "", "x", 0), kPdbNotBegun);
    EXPECT_EQ(PdbBegin(3, 1, 0, 0, 0), kPdbBadArguments);
    EXPECT_EQ(PdbBegin(2, 4, 0, 0, 0), kPdbBadArguments);
    const struct { std::string line; int result; } bad[] = {
        {"X HEAD", kPdbBadLine}, {"0 @IX@ INDI", kPdbNoKey}, {"0 INDI", kPdbNoKey}, {"1 NOTE " + std::string(4100, 'x'), kPdbBadLine},
    };
    for (const auto& c : bad) {
        ASSERT_EQ(PdbBegin(2, 1, 100, 1, 0), 0);
        EXPECT_EQ(PdbAddLine(c.line), c.result) << c.line.substr(0, 20);
        EXPECT_EQ(PdbAddLine("0 TRLR"), kPdbNotBegun) << "the build ended";
        EXPECT_EQ(PdbFinish("x", "", "x", 0), kPdbNotBegun);
    }
    // "I3A" gives key 3.
    testpaths::ScratchDir d3;
    const Built k = Build(d3, {"0 @I3A@ INDI", "1 NAME A /B/"});
    ASSERT_EQ(k.result, 0);
    EXPECT_EQ(Read(k.path).people[0].key, 3u);

    // Limits the format cannot hold are refused before anything is written.
    testpaths::ScratchDir d4;
    std::vector<std::string> many = Person(1, "A /B/");
    for (int i = 0; i < 256; ++i) many.push_back("1 FAMS @F" + std::to_string(i) + "@");
    const Built tooMany = Build(d4, many);
    EXPECT_EQ(tooMany.result, kPdbTooLarge);
    EXPECT_EQ(GetFileAttributesW(tooMany.path.c_str()), INVALID_FILE_ATTRIBUTES);

    // A folder that does not exist: the write fails and nothing is left.
    testpaths::ScratchDir d5;
    ASSERT_EQ(PdbBegin(2, 1, 0, 1, 1), 0);
    ASSERT_EQ(PdbAddLine("0 @I1@ INDI"), 0);
    EXPECT_EQ(PdbFinish("family", Ansi(d5.Path()) + "\\missing\\", "t", 0), kPdbWriteFailed);

    // An older file of the name is replaced whole.
    testpaths::ScratchDir d6;
    ASSERT_TRUE(testpaths::WriteFileBytes(d6.File(L"family.pdb"), std::string(100000, 'x')));
    const Built again = Build(d6, Person(1, "A /B/"));
    ASSERT_EQ(again.result, 0);
    EXPECT_LT(testpaths::ReadFileBytes(again.path).size(), 1000u);
}

// The export of the four-generation family: the writer's lines through the
// builder into "<family>.pdb". The file and a manifest of what it must hold
// are left in build/handheld-fixtures for pdb_check.py, which walks every
// record and reference with its own reader (and Palm::PDB when installed).
TEST(HandheldExport, FamilyFileWalkedByTheIndependentReader)
{
    TempleFamily f;
    GedcomOptions options;
    options.notes = options.ordinances = options.living = options.confidential = 1;
    const HandheldExport e = RunHandheldExport(options, f.path, nullptr, nullptr);
    ASSERT_EQ(e.exported, 1);
    ASSERT_EQ(e.builder, 0);
    EXPECT_EQ(e.messageId, 0u);
    Pdb p = Read(e.pdbPath);
    ASSERT_EQ(p.I, 15u);
    EXPECT_EQ(p.F, 9u);

    // Manifest: one line per individual (key, surname, given names, sex
    // letter, child-of key (the last FAMC wins), spouse family keys) and per family (key,
    // husband key, wife key, child keys), keys being the record numbers.
    std::string manifest;
    for (LONG rin = 1; rin <= 15; ++rin) {
        CIndividual ind;
        ASSERT_EQ(K5_LoadIndividual(rin, &ind, 9), 1);
        std::vector<int32_t> parents, marriages;
        K5_GetRelationList(parents, kRelParents, 1, rin, 0);
        K5_GetRelationList(marriages, kRelSpouses, 0, rin, 0);
        manifest += "I\t" + std::to_string(rin) + "\t" + Ansi((const wchar_t*)ind.GetSurname()) + "\t" +
                    Ansi((const wchar_t*)ind.GetGivenNames()) + "\t" + std::string(1, ind.GetSexLetter()) + "\t" +
                    (parents.empty() ? std::string() : std::to_string(parents[parents.size() - 3])) + "\t";
        for (size_t i = 0; i < marriages.size(); ++i) manifest += (i ? "," : "") + std::to_string(marriages[i]);
        manifest += "\n";
    }
    for (LONG mrin = 1; mrin <= 9; ++mrin) {
        CMarriage mar;
        ASSERT_EQ(K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact), 1);
        std::vector<int32_t> children;
        K5_GetRelationList(children, kRelChildren, 0, mrin, 0);
        manifest += "F\t" + std::to_string(mrin) + "\t" + (mar.m_nHusband ? std::to_string(mar.m_nHusband) : "") + "\t" +
                    (mar.m_nWife ? std::to_string(mar.m_nWife) : "") + "\t";
        for (size_t i = 0; i < children.size(); ++i) manifest += (i ? "," : "") + std::to_string(children[i]);
        manifest += "\n";
    }
    const std::wstring bin = testpaths::BinDir();
    const std::wstring fixtures = bin.substr(0, bin.find_last_of(L'\\')) + L"\\handheld-fixtures";
    CreateDirectoryW(fixtures.c_str(), nullptr);
    ASSERT_TRUE(testpaths::WriteFileBytes(fixtures + L"\\family.pdb", p.bytes));
    ASSERT_TRUE(testpaths::WriteFileBytes(fixtures + L"\\family.tsv", manifest));

    // A build that fails leaves no file and names why: a folder that
    // cannot be written to.
    testpaths::ScratchDir dir;
    const HandheldExport failed = RunHandheldExport(options, dir.File(L"missing\\family.kyv"), nullptr, nullptr);
    EXPECT_EQ(failed.builder, kPdbWriteFailed);
    EXPECT_EQ(failed.messageId, (UINT)IDS_HANDHELD_WRITE_FAILED);
}

// The user's older database keeps every byte when the write fails after
// the first 64 KB, and when the export is cancelled; no temp file is left.
TEST(HandheldExport, FailureOrCancelKeepsTheOlderDatabase)
{
    const std::string older(70000, 'p');
    testpaths::ScratchDir dir;
    const std::wstring pdb = dir.File(L"family.pdb");
    ASSERT_TRUE(testpaths::WriteFileBytes(pdb, older));
    std::vector<std::string> lines;
    for (int i = 1; i <= 400; ++i)
        lines = lines + Person(i, "Anna " + std::to_string(i) + " /Lindqvist/",
                               {"1 NOTE Note " + std::to_string(i) + " " + std::string(300, (char)('a' + i % 26))});
    SetReplacementWriteLimit(64 * 1024);
    const Built cut = Build(dir, lines);
    SetReplacementWriteLimit(UINT64_MAX);
    EXPECT_EQ(cut.result, kPdbWriteFailed);
    EXPECT_TRUE(testpaths::ReadFileBytes(pdb) == older) << "the older file is untouched";
    const Built whole = Build(dir, lines);
    ASSERT_EQ(whole.result, kPdbDone);
    EXPECT_GT(testpaths::ReadFileBytes(pdb).size(), 64u * 1024) << "the database passes the fault's limit";

    struct CancelAtOnce : IGedcomExportHost {
        int CancelRequested() override { return 1; }
    } cancel;
    TempleFamily f;
    const std::wstring beside = f.path.substr(0, f.path.find_last_of(L'.')) + L".pdb";
    ASSERT_TRUE(testpaths::WriteFileBytes(beside, older));
    GedcomOptions options;
    options.notes = options.living = 1;
    const HandheldExport e = RunHandheldExport(options, f.path, nullptr, &cancel);
    EXPECT_EQ(e.exported, 0);
    EXPECT_EQ(e.messageId, (UINT)IDS_HANDHELD_NOT_WRITTEN);
    EXPECT_TRUE(testpaths::ReadFileBytes(beside) == older) << "Cancel keeps the older file";
    WIN32_FIND_DATAW found;
    const std::wstring folder = f.path.substr(0, f.path.find_last_of(L'\\') + 1);
    for (const std::wstring& d : {dir.Path() + L"\\", folder}) {
        HANDLE h = FindFirstFileW((d + L"kyv*.tmp").c_str(), &found);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "a temp file was left beside the database";
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
    }
}
