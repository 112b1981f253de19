// tests/exchange/GedcomExportTest.cpp
// Whole exports of the four-generation family: golden files of our own in
// every character set and both versions (byte for byte but for the
// header's date, time and file name), the structural checker on every file
// written, the faults the dialect had (repository address, NAME of
// destination 2, source master flag, 4.0 custom-event citations), privacy,
// identifiers, continuation volumes on a small removable disk, and runs
// that fail or are cancelled leaving the user's older file as it was.
#include "tests/exchange/ExportFamily.h"
#include "tests/exchange/ExportTestKit.h"
#include "tests/dates/DateTestSupport.h"

#include "dates/Date.h"
#include "dates/DateServices.h"
#include "base/SafeReplace.h"
#include "exchange/GedcomCharset.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace exportkit;

namespace {

// The bytes without the header's "1 DATE", "2 TIME" and "1 FILE" lines.
std::string WithoutStamps(const std::string& bytes, int charset)
{
    std::string crlf, out = bytes;
    EncodeGedcomText(L"\r\n", charset, crlf);
    for (const wchar_t* tag : {L"1 DATE ", L"2 TIME ", L"1 FILE "}) {
        std::string prefix;
        EncodeGedcomText(std::wstring(L"\r\n") + tag, charset, prefix);
        const size_t at = out.find(prefix);
        if (at == std::string::npos) continue;
        const size_t end = out.find(crlf, at + prefix.size());
        out.erase(at + crlf.size(), end - at);
    }
    return out;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr) << "golden file written";
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

size_t IndexOf(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return lines.size();
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(GedcomExport, GoldenFilesInEveryCharacterSetAndVersion)
{
    ExportFamily family;
    static const wchar_t* const kSets[] = {L"utf8", L"unicode", L"ansel", L"ansi"};
    const bool update = getenv("KYV_UPDATE_GOLDEN") != nullptr;
    for (int cs = 0; cs < 4; ++cs) {
        for (int v : {1, 0}) {
            const std::wstring name = std::wstring(L"family-") + kSets[cs] + (v ? L"-55" : L"-40") + L".ged";
            const Export e = RunExport(family.dir.File(name), FullOptions(cs, v));
            ASSERT_EQ(e.ok, 1);
            EXPECT_TRUE(e.problems.empty()) << (e.problems.empty() ? "" : e.problems[0]);
            EXPECT_EQ(e.individuals, 11);
            EXPECT_EQ(e.families, 5);
            const std::string bytes = ReadFileBytes(e.volumes[0]);
            const std::wstring golden = testpaths::DataDir() + L"\\gedcom\\" + name;
            if (update) WriteBytes(golden, bytes);
            const std::string expected = ReadFileBytes(golden);
            ASSERT_FALSE(expected.empty()) << "golden file present";
            EXPECT_TRUE(WithoutStamps(bytes, cs) == WithoutStamps(expected, cs)) << "differs from the golden file";
        }
    }
}

TEST(GedcomExport, MendedDialectFaults)
{
    ExportFamily family;
    const Export e = RunExport(family.dir.File(L"mended.ged"), FullOptions());
    ASSERT_EQ(e.ok, 1);
    // A repository whose first address line is empty keeps the others.
    const auto repo = Record(e.lines, L"0 @REPO1@ REPO");
    EXPECT_TRUE(Has(repo, L"1 ADDR ул. Советская, 5"));
    EXPECT_TRUE(Has(repo, L"2 CONT Тверь"));
    // The source's master flag goes out for the reader to take back.
    EXPECT_TRUE(Has(Record(e.lines, L"0 @S1@ SOUR"), L"1 _MASTER Y"));
    EXPECT_TRUE(Contains(e.lines, L"A source nobody cites")) << "the whole file is written: its uncited sources too";
    // Private paragraphs and confidential events stay home; a tilde inside a paragraph does not hide it.
    EXPECT_FALSE(Contains(e.lines, L"owed money"));
    EXPECT_TRUE(Contains(e.lines, L"~This line stays"));
    EXPECT_FALSE(Contains(e.lines, L"Secret agent"));
    EXPECT_FALSE(Contains(Record(e.lines, L"0 @F3@ FAM"), L"NOTE")) << "a note of one private paragraph";
    // A cause of death without a death event, a baptism outside a temple,
    // a submitted endowment, temple codes in capitals.
    const auto ivan = Record(e.lines, L"0 @I3@ INDI");
    EXPECT_EQ(IndexOf(ivan, L"2 CAUS Чахотка"), IndexOf(ivan, L"1 DEAT") + 1);
    const auto georgios = Record(e.lines, L"0 @I1@ INDI");
    EXPECT_EQ(IndexOf(georgios, L"2 PLAC Άγιος Νικόλαος, Σπάρτη"), IndexOf(georgios, L"1 BAPL") + 1);
    const auto hanako = Record(e.lines, L"0 @I9@ INDI");
    EXPECT_EQ(IndexOf(hanako, L"3 DATE 9 MAY 1991"), IndexOf(hanako, L"2 STAT SUBMITTED") + 1);
    EXPECT_TRUE(Has(hanako, L"2 TEMP TOKYO"));
    EXPECT_TRUE(Has(hanako, L"2 ROMN Hanako /Yoshida/"));
    EXPECT_TRUE(Has(hanako, L"1 NAME 花子 /𠮷田/"));
    // The adopted daughter.
    const auto zoe = Record(e.lines, L"0 @I8@ INDI");
    EXPECT_EQ(IndexOf(zoe, L"2 PEDI adopted"), IndexOf(zoe, L"1 FAMC @F3@") + 1);
    EXPECT_FALSE(Contains(zoe, L"_HUSB")) << "the letters are equal";
    EXPECT_TRUE(Has(zoe, L"2 GIVN Zoë"));
    EXPECT_FALSE(Contains(zoe, L"NSFX"));

    // Identifier with its two check bytes, left out for destination 1.
    uint8_t id[16];
    id[0] = 1;
    for (int i = 1; i < 16; ++i) id[i] = (uint8_t)(0x11 * i);
    std::wstring uid;
    unsigned sum = 0, running = 0;
    for (uint8_t b : id) {
        wchar_t hex[3];
        swprintf(hex, 3, L"%02X", b);
        uid += hex;
        sum += b;
        running += sum;
    }
    wchar_t check[5];
    swprintf(check, 5, L"%02X%02X", sum % 256, running % 256);
    EXPECT_TRUE(Has(georgios, L"1 _UID " + uid + check));
    GedcomOptions noUid = FullOptions();
    noUid.destination = kDestNoUid;
    EXPECT_FALSE(Contains(RunExport(family.dir.File(L"nouid.ged"), noUid).lines, L"_UID"));
}

TEST(GedcomExport, Destination2PutsTheSuffixAfterTheNameBlock)
{
    ExportFamily family;
    GedcomOptions o = FullOptions();
    o.destination = kDestVersion3;
    const Export e = RunExport(family.dir.File(L"dest2.ged"), o);
    ASSERT_EQ(e.ok, 1);
    const auto alexis = Record(e.lines, L"0 @I7@ INDI");
    const size_t name = IndexOf(alexis, L"1 NAME Alexis Jean /Papadopoulos/");
    const size_t title = IndexOf(alexis, L"1 TITL Jr");
    ASSERT_LT(name, alexis.size());
    ASSERT_LT(title, alexis.size());
    for (size_t i = name + 1; i < title; ++i) EXPECT_EQ(alexis[i].rfind(L"2 ", 0), 0u) << "level-2 name lines come first";
    EXPECT_EQ(alexis[title + 1], L"1 SEX M");
    EXPECT_FALSE(Contains(e.lines, L"_UID"));
}

TEST(GedcomExport, Version40WritesCitationsOfThePersonsOwnEvents)
{
    ExportFamily family;
    const Export e = RunExport(family.dir.File(L"v40.ged"), FullOptions(0, 0));
    ASSERT_EQ(e.ok, 1);
    EXPECT_FALSE(Contains(e.lines, L" SOUR @")) << "no source records or pointers in 4.0";
    const auto georgios = Record(e.lines, L"0 @I1@ INDI");
    EXPECT_TRUE(Contains(georgios, L"1 NOTE !BIRTH: Δήμος Σπαρτιατών, Μητρώο Γεννήσεων"));
    // Only a custom event's citation has no section word: the occupation's,
    // under the person who has the event, and under nobody else.
    EXPECT_TRUE(Contains(georgios, L"1 NOTE Δήμος Σπαρτιατών, Μητρώο"));
    for (LONG rin = 2; rin <= 11; ++rin)
        EXPECT_FALSE(Contains(Record(e.lines, L"0 @I" + std::to_wstring(rin) + L"@ INDI"), L"1 NOTE Δήμος")) << rin;
    EXPECT_TRUE(Has(Record(e.lines, L"0 @I9@ INDI"), L"2 DATE SUBMITTED"));
}

TEST(GedcomExport, LivingPeopleAreReducedWhenAsked)
{
    ExportFamily family;
    GedcomOptions o = FullOptions();
    o.living = 0;
    Export e = RunExport(family.dir.File(L"private.ged"), o);
    ASSERT_EQ(e.ok, 1);
    auto chloe = Record(e.lines, L"0 @I11@ INDI");
    EXPECT_EQ(chloe[1], L"1 NAME LIVING");
    EXPECT_EQ(chloe[2], L"1 SEX F");
    EXPECT_TRUE(Has(chloe, L"1 FAMS @F5@"));
    EXPECT_EQ(Record(e.lines, L"0 @F5@ FAM").back(), L"1 WIFE @I11@") << "the family of a living spouse ends after its members";
    o.namesOfLiving = 1;
    e = RunExport(family.dir.File(L"names.ged"), o);
    chloe = Record(e.lines, L"0 @I11@ INDI");
    EXPECT_EQ(chloe[1], L"1 NAME Chloé /Lefèvre-Dürer/");
    EXPECT_TRUE(Has(chloe, L"2 SURN Lefèvre-Dürer"));
    EXPECT_TRUE(Has(Record(e.lines, L"0 @I9@ INDI"), L"2 NICK Hana")) << "the dead keep their nicknames";
}

TEST(GedcomExport, HeaderLanguageLine)
{
    ExportFamily family;
    EXPECT_TRUE(Has(RunExport(family.dir.File(L"en.ged"), FullOptions()).lines, L"1 LANG English"));
    SetLanguageUI(L"XX");
    const Export e = RunExport(family.dir.File(L"xx.ged"), FullOptions());
    SetLanguageUI(L"EN");
    EXPECT_FALSE(Contains(e.lines, L"1 LANG"));
}

TEST(GedcomExport, VolumesOnASmallRemovableDisk)
{
    ExportFamily family;
    // The same file name in two folders, so both headers name the same file.
    CreateDirectoryW(family.dir.File(L"fixed").c_str(), nullptr);
    CreateDirectoryW(family.dir.File(L"floppy").c_str(), nullptr);
    const Export whole = RunExport(family.dir.File(L"fixed\\whole.ged"), FullOptions(1));
    ASSERT_EQ(whole.ok, 1);
    RecordingHost host;
    host.answers[IDS_GEDEXP_NEXT_DISK] = IDOK;
    TestDisk disk(DRIVE_REMOVABLE, 6000);
    const Export split = RunExport(family.dir.File(L"floppy\\whole.ged"), FullOptions(1), &host, &disk);
    ASSERT_EQ(split.ok, 1);
    ASSERT_GE(split.volumes.size(), 3u);
    EXPECT_TRUE(split.problems.empty()) << (split.problems.empty() ? "" : split.problems[0]);
    std::string joined;
    for (size_t i = 0; i < split.volumes.size(); ++i) {
        const std::string bytes = ReadFileBytes(split.volumes[i]);
        EXPECT_LE(bytes.size(), 6000u);
        EXPECT_EQ(bytes.compare(0, 2, "\xFF\xFE"), 0) << "volume " << i << " starts with the mark";
        joined += bytes.substr(2);
        if (i > 0) {
            wchar_t tail[8];
            swprintf(tail, 8, L".G%02d", (int)i - 1);
            EXPECT_EQ(split.volumes[i], family.dir.File(L"floppy\\whole") + tail);
        }
    }
    EXPECT_TRUE(joined == ReadFileBytes(whole.volumes[0]).substr(2)) << "no line split, nothing lost";
    EXPECT_EQ(std::count(host.asked.begin(), host.asked.end(), IDS_GEDEXP_NEXT_DISK), (long)split.volumes.size() - 1);
}

// The files of a folder whose names begin with the safe-replace helper's
// temp prefix: none may be left after a run.
static std::vector<std::wstring> TempFilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((folder + L"\\kyv*.tmp").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return found;
    do found.push_back(d.cFileName);
    while (FindNextFileW(h, &d));
    FindClose(h);
    return found;
}

TEST(GedcomExport, FailedOrCancelledRunsKeepWhatWasThere)
{
    ExportFamily family;
    struct Case {
        const char* why;
        UINT drive;
        ULONGLONG capacity;
        int cancelAt;
        UINT expectedQuestion;
        int individuals;
    };
    const Case cases[] = {
        {"a full fixed disk", DRIVE_FIXED, 4000, -1, IDS_GEDEXP_DISK_FULL, -1},
        {"Cancel at the next disk", DRIVE_REMOVABLE, 4000, -1, IDS_GEDEXP_NEXT_DISK, -1},
        {"Cancel confirmed at the third individual", DRIVE_FIXED, 1 << 30, 3, 0, 2},
    };
    // Each case without a file of the name (none is left) and over the
    // user's older file (it keeps every byte).
    const std::string older = "0 HEAD\r\n1 NOTE the user's older export\r\n0 TRLR\r\n";
    for (const Case& c : cases) {
        for (bool over : {false, true}) {
            // A removable disk's volume goes in place before the next disk
            // is asked for (the README says an older file there is lost).
            if (over && c.drive == DRIVE_REMOVABLE) continue;
            RecordingHost host;
            host.cancelAt = c.cancelAt;
            TestDisk disk(c.drive, c.capacity);
            const std::wstring path = family.dir.File(L"failed.ged");
            DeleteFileW(path.c_str());
            if (over) WriteBytes(path, older);
            const Export e = RunExport(path, FullOptions(), &host, &disk);
            EXPECT_EQ(e.ok, 0) << c.why;
            EXPECT_TRUE(e.volumes.empty()) << c.why;
            if (over) {
                EXPECT_EQ(ReadFileBytes(path), older) << c.why;
            } else {
                EXPECT_FALSE(Exists(path)) << c.why;
            }
            EXPECT_FALSE(Exists(family.dir.File(L"failed.G00"))) << c.why;
            EXPECT_TRUE(TempFilesIn(family.dir.Path()).empty()) << c.why;
            if (c.expectedQuestion) {
                EXPECT_EQ(host.asked, std::vector<UINT>{c.expectedQuestion}) << c.why;
            }
            ASSERT_EQ(host.summary.size(), 5u) << c.why;
            EXPECT_EQ(host.summary[0], 0) << "the summary says it failed: " << c.why;
            if (c.individuals >= 0) {
                EXPECT_EQ(host.summary[1], c.individuals) << c.why;
            }
        }
    }

    // The ordinance-need selection cancelled: nothing replaces the file.
    CGedcomExporter exporter;
    exporter.m_options.destination = kDestTemple;
    const std::wstring temple = family.dir.File(L"temple.ged");
    WriteBytes(temple, older);
    ASSERT_EQ(exporter.OpenOutput(temple, L""), 1);
    exporter.SetNeedSelection([](CGedcomExporter&) { return 0; });
    EXPECT_EQ(exporter.Run(nullptr, nullptr), 0);
    EXPECT_EQ(ReadFileBytes(temple), older);
}

// A device that fails after the first 64 KB of a large export reached the
// disk: the user's older file keeps its bytes and no temp file is left;
// the same export without the fault replaces it whole.
TEST(GedcomExport, WriteFaultAfter64KBKeepsTheOlderFile)
{
    ExportFamily family;
    for (int i = 0; i < 700; ++i)
        family.Add((L"Θεόδωρος " + std::to_wstring(i) + L" /Κωνσταντίνου/").c_str(), 'M', 1850 + i % 100,
                   1900 + i % 100, L"Θεσσαλονίκη, Μακεδονία, Ελλάδα");
    const std::wstring path = family.dir.File(L"large.ged");
    std::string older(70000, 'o');
    WriteBytes(path, older);

    RecordingHost host;
    SetReplacementWriteLimit(80 * 1024);
    const Export failed = RunExport(path, FullOptions(), &host);
    SetReplacementWriteLimit(UINT64_MAX);
    EXPECT_EQ(failed.ok, 0);
    EXPECT_EQ(ReadFileBytes(path), older);
    EXPECT_TRUE(TempFilesIn(family.dir.Path()).empty());
    ASSERT_EQ(host.summary.size(), 5u);
    EXPECT_EQ(host.summary[0], 0) << "the summary says it failed";
    EXPECT_GT(host.summary[1], 100) << "the fault came after the first 64 KB were written";

    const Export whole = RunExport(path, FullOptions());
    ASSERT_EQ(whole.ok, 1);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_GT(bytes.size(), 80u * 1024) << "large enough to pass the fault";
    EXPECT_EQ(whole.lines.back(), L"0 TRLR");
    EXPECT_TRUE(TempFilesIn(family.dir.Path()).empty());
}

TEST(GedcomExport, EmptySelectionWritesHeaderAndTrailer)
{
    ExportFamily family;
    CSearchFilter none;
    none.CreateSet(1, 20);
    none.m_nUseSet1 = 1;
    none.CombineAll(0);
    RecordingHost host;
    const Export e = RunExport(family.dir.File(L"empty.ged"), FullOptions(), &host, nullptr, nullptr, &none);
    ASSERT_EQ(e.ok, 1);
    EXPECT_TRUE(e.problems.empty());
    EXPECT_EQ(e.lines.back(), L"0 TRLR");
    EXPECT_FALSE(Contains(e.lines, L" INDI"));
    EXPECT_EQ(host.summary, (std::vector<int>{1, 0, 0, 0, 0}));
}

// A date text in GEDCOM form (capitals, no leading zeros, a double year
// shortened when its years follow, B.C. spelled out, a period's open end
// dropped), and in the words two forms are compared by.
TEST(GedcomDialect, DateFormsAndWords)
{
    struct Case { const wchar_t* text; const wchar_t* form; const wchar_t* words; };
    const Case cases[] = {
        {L"abt 05 jan 1800", L"ABT 5 JAN 1800", L"ABT 5 JAN 1800"},
        {L"  1  jan  ", L"1 JAN", L"1 JAN"},
        {L"1647/1648", L"1647/48", L"1647/1648"},
        {L"0947/0948", L"947/48", L"0947/0948"},
        {L"1647/48", L"1647/48", L"1647/48"},
        {L"1647/0050", L"1647/50", L"1647/0050"},
        {L"12/5", L"12/5", L"12/5"},
        {L"1900/1/2", L"1900/1/2", L"1900/1/2"},
        {L"from 1800 to", L"FROM 1800", L"FROM 1800 TO"},
        {L"to", L"", L"TO"},
        {L"44 bc", L"44 B.C.", L"44 BC"},
        {L"00 0 007", L"0 0 7", L"0 0 7"},
        {L"About\t05 January 1800", L"ABOUT\t05 JANUARY 1800", L"ABT 5 JAN 1800"},
        {L"Ca. 1800", L"CA. 1800", L"ABT 1800"},
        {L"between 1790 and 1800", L"BETWEEN 1790 AND 1800", L"BET 1790 AND 1800"},
        {L"44 (B.C.) May", L"44 (B.C.) MAY", L"44 BC MAY"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GedcomDateForm(c.text), c.form) << c.text;
        EXPECT_EQ(GedcomDateWords(c.text), c.words) << c.text;
    }
}

// The export writes a western date's GEDCOM form straight from its parts;
// it must be the very text the formatter's English form gives once put in
// the GEDCOM form, for every qualifier, part left out, B.C. year, range and
// open period, either-or date and calendar, whatever the user's language.
TEST(GedcomDialect, DatesWrittenFromPartsMatchTheFormatter)
{
  for (const wchar_t* language : {L"EN", L"DE"}) {
    DateLibraryScope library(language, language[0] == L'E' ? 0x09 : 0x07);
    std::vector<CDate> dates;
    for (const wchar_t* text :
         {L"8 Apr 1875", L"abt 1800", L"aft Jan 1900", L"bef 31 Dec 999", L"est 44 BC", L"cal 5 May 5",
          L"from 1794 to 1796", L"from 3 Mar 1794", L"bet 1790 and 1800", L"between Jan 1790 and 8 Feb 1790",
          L"to 1910", L"1647/1648", L"1647/16", L"<1 Jan 1800>", L"abt <1800>", L"8 Apr", L"Apr", L"submitted",
          L"in process 1900", L"1800 BC", L"4000 BC", L"3000", L"from 44 BC to 12"})
        dates.emplace_back(text);
    // Day, month, year of the first date, then of the second.
    const int parts[][6] = {{8, 4, 1875, 0, 0, 0},    {0, 0, -44, 0, 0, 0},   {0, 12, 1, 0, 0, 0},
                            {31, 1, 0, 0, 0, 0},      {1, 1, 1800, 2, 2, 1801}, {0, 0, 1800, 0, 0, -1},
                            {0, 3, 1700, 0, 3, 1700}, {0, 0, 0, 9, 9, 1900},  {0, 0, 1800, 0, 0, 1800}};
    for (int q = QUAL_NONE; q <= QUAL_AND; ++q)
        for (int calendar : {kCalendarGregorian, kCalendarJulian})
            for (const auto& p : parts) {
                CDate d;
                CDateValue& v = d.Value();
                v.SetCalendar(calendar);
                v.SetYear(p[2]);
                v.SetMonth(p[1]);
                v.SetDay(p[0]);
                v.First.DayNumber = v.ToDayNumber(v.First.Day, v.First.Month, v.First.Year);
                if (p[5] || p[4]) {
                    v.SetCalendar2(calendar);
                    v.SetYear2(p[5]);
                    v.SetMonth2(p[4]);
                    v.SetDay2(p[3]);
                    v.Second.DayNumber = DayNumberIn(v.Second.Calendar, v.Second.Day, v.Second.Month, v.Second.Year);
                }
                v.SetQualifier(q);
                dates.push_back(d);
            }
    int compared = 0;
    for (CDate& d : dates) {
        const CDateValue& v = d.Value();
        if ((v.First.Flags & ~DATE_EMPTY_FLAGS) || (v.Second.DayNumber == 0 && v.Second.Flags) || d.IsTextOnly() ||
            !d.HasValue())
            continue;
        CDate copy(d);
        const CString english = copy.FormatText(true);
        const std::wstring expected = GedcomDateForm(std::wstring((const wchar_t*)english, english.GetLength()));
        EXPECT_EQ(CGedcomDialect::GedcomDate(d, true), expected) << language << L": " << (const wchar_t*)english;
        ++compared;
    }
    EXPECT_GT(compared, 100) << language;
  }
}

TEST(GedcomDialect, PedigreeValues)
{
    struct Case { char father, mother, status; const wchar_t* value; const char* why; };
    const Case cases[] = {
        {'b', 'b', 'V', L"birth", "the default link"},
        {'a', 'b', 'V', L"birth", "either parent by birth"},
        {'a', 'g', 'V', L"adopted", "adopted before foster"},
        {'g', 's', 'V', L"foster", "foster before sealing"},
        {'s', 's', 'V', L"sealing", "both sealing"},
        {'t', 't', 'V', L"sealing", "step (foster words) falls to the last choice"},
        {'b', 'C', 'V', L"challenged", "the mother's doubt wins"},
        {'a', 'd', 'V', L"disproved", "the mother's doubt wins"},
        {'c', 'b', 'V', L"challenged", "the father's doubt, left open by the format: his word"},
        {'d', 'a', 'V', L"disproved", "the father's doubt, left open by the format: his word"},
        {'b', 'b', 'c', L"challenged", "the link's status overrides"},
        {'a', 'a', 'D', L"disproved", "the link's status overrides"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGedcomDialect::PedigreeValue(c.father, c.mother, c.status), c.value) << c.why;
}
