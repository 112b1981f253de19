// tests/exchange/GedcomImportTest.cpp
// The GEDCOM importer: every file of the shared test data imports into a
// new family file with the individuals and families its README counts, the
// files of one encoding series give the same texts, hand-made files show
// the faults the importer mends (identifiers twice or of the wrong kind,
// loops in families, SEX against a role, TITL before NAME, event notes,
// custom events and their definitions), and the round trip through our own
// exporter keeps every text and reaches a fixed point.
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "exchange/GedcomImportCommand.h"
#include "lang/KyvRes.h"
#include "tests/exchange/BuiltInEventTypes.h"
#include "tests/exchange/ExportFamily.h"
#include "tests/exchange/ImportedFile.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/GedcomRoundTrip.h"
#include "text/Utf8.h"
#include "ui/Options.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

// Serves the failure messages only. Characters from 0x80 up become '?', so the result can't be
// turned back into a file name.
std::string Narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s) out.push_back(c < 0x80 ? (char)c : '?');
    return out;
}

// One data row of the README. The counts start at 0, which is also what atol gives for a cell
// without a number.
struct DataRow {
    std::wstring file;   // under testdata\gedcom
    long individuals = 0, families = 0;
};

// The rows of the README's tables: file, INDI and FAM counts.
std::vector<DataRow> ReadmeRows(const std::wstring& readme)
{
    // A file that can't be opened gives no rows rather than an error, so a caller that needs rows
    // has to check the size itself, as the count test does.
    std::ifstream in(readme.c_str());
    std::vector<DataRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Only data rows open with a bar, a blank and a backtick; headings, separator lines and
        // prose fall through here. compare copes with lines shorter than three characters, so
        // empty lines need no check of their own.
        if (line.compare(0, 3, "| `") != 0) continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '|')) cells.push_back(cell);
        // The row begins with a bar, so cells[0] is empty and the first column is cells[1]. Ten
        // columns with a closing bar give eleven cells, the least that lets cells[9] and cells[10]
        // be read below.
        if (cells.size() < 11) continue;
        // The name is what stands between the first and the last backtick. Its slashes are turned
        // round because the callers append it to a backslash path: `a/b.ged` becomes a\b.ged.
        const size_t a = cells[1].find('`'), b = cells[1].rfind('`');
        DataRow r;
        for (char c : cells[1].substr(a + 1, b - a - 1)) r.file.push_back(c == '/' ? L'\\' : (wchar_t)c);
        // atol skips the blanks that pad the cell and stops at the first character that is no
        // digit, so " 42 " reads as 42.
        r.individuals = atol(cells[9].c_str());
        r.families = atol(cells[10].c_str());
        rows.push_back(r);
    }
    return rows;
}

// The neutral header for the hand-made files. Its SOUR value asks for no dialect: the dialect test
// uses it as the case where addresses and places stay as written.
const char kHead[] = "0 HEAD\n1 SOUR TEST\n1 CHAR UTF-8\n";

} // namespace

// Works in two passes. The first imports each file, checks its counts and keeps a filtered
// description under the file's name; the second compares those descriptions within each series, so
// it relies on the first having reached every file it names.
TEST(GedcomImport, EveryTestFileImportsWithTheCountsOfItsReadme)
{
    const std::wstring readme = testpaths::SharedFile(L"testdata\\gedcom\\README.md");
    if (readme.empty()) GTEST_SKIP() << testpaths::MissingShared(L"testdata\\gedcom\\README.md");
    LanguageLibraryScope strings;
    const std::vector<DataRow> rows = ReadmeRows(readme);
    // Without this floor a README whose table layout changed would yield few rows or none, and the
    // loop below would pass without importing anything.
    ASSERT_GT(rows.size(), 50u);
    testpaths::ScratchDir dir;
    std::map<std::wstring, std::vector<std::wstring>> texts;   // file -> family file described
    for (const DataRow& row : rows) {
        const std::wstring ged = testpaths::SharedFile(L"testdata\\gedcom\\" + row.file);
        ASSERT_FALSE(ged.empty()) << Narrow(row.file);
        // Each row uses the same family file name, so the description has to be taken before the
        // next row's import.
        const std::wstring kyv = dir.File(L"t.kyv");
        const GedcomImportOutcome r = ImportIntoNewFamilyFile(ged, kyv);
        // Ends the whole test on failure, since the series comparison needs the texts of all
        // files; the count checks below only report and go on.
        ASSERT_EQ(r.created, 1) << Narrow(row.file);
        EXPECT_EQ(r.individuals, row.individuals) << Narrow(row.file);
        EXPECT_EQ(r.marriages, row.families) << Narrow(row.file);
        EXPECT_NE(r.report.find(L"\r\n"), std::wstring::npos) << "a report for " << Narrow(row.file);
        // For a file directly under the data folder there is no backslash: npos + 1 wraps to 0 and
        // substr returns the whole name. The map is keyed by this last part, so of two files with
        // one name in different folders the later one wins.
        const size_t slash = row.file.find_last_of(L'\\');
        // Names, sexes, events with dates and places: what every file of a
        // series holds alike (their notes and citations differ by writer).
        std::vector<std::wstring> kept;
        // Two shapes of line pass: those that start with "person ", and those with two blanks, a
        // one-character mark and a blank, such as "  X text". Deeper indented lines and longer
        // marks are dropped.
        for (const std::wstring& l : DescribeFamilyFile(kyv, false))
            if (l.compare(0, 7, L"person ") == 0 || (l.size() > 4 && l[0] == L' ' && l[1] == L' ' && l[3] == L' ' && l[2] != L' '))
                kept.push_back(l);
        texts[row.file.substr(slash + 1)] = kept;
    }
    // Each encoding series reads the same texts.
    const struct { const wchar_t* reference; std::vector<const wchar_t*> others; } series[] = {
        {L"imp_ANSEL_LF.ged", {L"imp_ANSEL_CR.ged", L"imp_ANSEL_CRLF.ged"}},
        {L"imp_UTF_8_NOBOM_LF.ged",
         {L"imp_UTF_8_BOM_CR.ged",
          L"imp_UTF_8_BOM_CRLF.ged", L"imp_UTF_8_BOM_LF.ged", L"imp_UTF_8_NOBOM_CR.ged", L"imp_UTF_8_NOBOM_CRLF.ged",
          L"imp_UTF_16_BE_BOM_CR.ged", L"imp_UTF_16_BE_BOM_CRLF.ged", L"imp_UTF_16_BE_BOM_LF.ged",
          L"imp_UTF_16_LE_BOM_CR.ged", L"imp_UTF_16_LE_BOM_CRLF.ged", L"imp_UTF_16_LE_BOM_LF.ged"}},
        {L"imp_Latin_1_LF.ged", {L"imp_Latin_1_CR.ged", L"imp_Latin_1_CRLF.ged"}},
        {L"imp_cp1252_LF.ged", {L"imp_cp1252_CR.ged", L"imp_cp1252_CRLF.ged"}},
        {L"willis.ged",
         {L"willis-ansel.ged", L"willis-ascii.ged", L"willis-unicode-bigendian.ged", L"willis-unicode-littleendian.ged"}}
    };
    for (const auto& s : series) {
        ASSERT_TRUE(texts.count(s.reference)) << Narrow(s.reference);
        for (const wchar_t* other : s.others) {
            // operator[] on the next lines would quietly create an empty description for a missing
            // name, so presence is settled first.
            ASSERT_TRUE(texts.count(other)) << Narrow(other);
            const std::vector<std::wstring>& a = texts[other];
            const std::vector<std::wstring>& b = texts[s.reference];
            EXPECT_EQ(a.size(), b.size()) << Narrow(other);
            // Runs to the shorter length, so that a size mismatch reported above still comes with
            // the first line that differs.
            for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
                if (a[i] == b[i]) continue;
                ADD_FAILURE() << Narrow(other) << " against " << Narrow(s.reference) << ": " << testing::PrintToString(a[i])
                              << " <> " << testing::PrintToString(b[i]);
                // One missing line shifts all that follow, so only the first difference of each
                // file is reported.
                break;
            }
        }
    }
}

TEST(GedcomImport, EveryTestFileRoundTripsToAFixedPoint)
{
    // Other programs' files through our import and export: the records read
    // come back the same, and a second export is the first one again.
    const std::wstring readme = testpaths::SharedFile(L"testdata\\gedcom\\README.md");
    if (readme.empty()) GTEST_SKIP() << testpaths::MissingShared(L"testdata\\gedcom\\README.md");
    LanguageLibraryScope strings;
    DateLibraryScope dates;
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    for (const DataRow& row : ReadmeRows(readme)) {
        // A new directory for each row keeps the files of one trip away from the next one.
        testpaths::ScratchDir dir;
        // The trip returns its findings as texts, and an empty list is a pass. ADD_FAILURE doesn't
        // stop the loop, so one run lists the problems of all files.
        for (const std::string& p : GedcomRoundTrip(testpaths::SharedFile(L"testdata\\gedcom\\" + row.file), dir.Path()))
            ADD_FAILURE() << Narrow(row.file) << ": " << p;
    }
}

// One small file carries all the faults at once. The family stands before its members, so its
// HUSB, WIFE and CHIL lines point forward to records not yet read, and the sex given by a role has
// to be settled against a SEX line that comes later.
TEST(GedcomImport, MendsIdentifiersLoopsAndRolesAndLogsThem)
{
    LanguageLibraryScope strings;
    ImportedFile f(std::string(kHead) +
                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I3@\n1 CHIL @I1@\n"
                   "0 @I1@ INDI\n1 NAME Adam /Stone/\n1 SEX F\n1 FAMS @F1@\n"
                   "0 @I2@ INDI\n1 NAME Eva /Stone/\n1 FAMS @F1@\n"
                   "0 @I3@ INDI\n1 TITL Dr\n1 NAME Cain /Stone/\n1 SEX M\n1 FAMC @I1@\n1 FAMC @F1@\n"
                   "0 @I3@ INDI\n1 NAME Abel /Stone/\n"
                   "0 @I4@ INDI\n1 NAME Seth /Stone/\n1 FAMC @F1@\n1 FAMC @F1@\n"
                   "0 TRLR\n");
    const LONG adam = f.Person(L"Adam /Stone/"), eva = f.Person(L"Eva /Stone/");
    const LONG cain = f.Person(L"Cain /Stone/"), abel = f.Person(L"Abel /Stone/");
    ASSERT_GT(adam, 0);
    ASSERT_GT(cain, 0) << "TITL before NAME is no part of the name";
    std::vector<int32_t> titles;
    // The letter tells whose number is passed: 'I' for an individual, 'M' for a family. Numbers of
    // the two kinds overlap, so a wrong letter would find another owner's events.
    K5_GetRinList(titles, kKindEvent, cain, 'I');
    CUserEvent title;
    ASSERT_EQ(titles.size(), 1u);
    ASSERT_EQ(K5_GetRecord(titles[0], kKindEvent, &title, 0, kNavExact), 1);
    EXPECT_EQ(std::wstring((const wchar_t*)title.GetDescription()), L"Dr") << "the title is an event of its own";
    ASSERT_GT(abel, 0) << "a second @I3@ is a record of its own";
    EXPECT_NE(abel, cain);
    EXPECT_EQ(K5_GetSex(adam), 'F') << "SEX wins over the HUSB role";
    EXPECT_EQ(K5_GetSex(eva), 'F') << "the WIFE role fills an unknown sex";
    std::vector<int32_t> children;
    CMarriage m;
    ASSERT_EQ(K5_GetRecord(1, kKindMarriage, &m, 0, kNavExact), 1);
    K5_GetRelationList(children, kRelChildren, 0, 1, 0);
    EXPECT_EQ(std::count(children.begin(), children.end(), cain), 1) << "CHIL twice links once";
    EXPECT_EQ(std::count(children.begin(), children.end(), adam), 0) << "no one is his own child";
    EXPECT_EQ(std::count(children.begin(), children.end(), f.Person(L"Seth /Stone/")), 1);
    // The two are Cain, named by CHIL, and Seth, who has no CHIL line and is linked through his
    // own FAMC, given twice. Adam is refused as his own child, and Abel, the second @I3@, is not
    // drawn in by the CHIL lines of that identifier.
    EXPECT_EQ(children.size(), 2u);
    CIndividual adamRecord;
    ASSERT_EQ(K5_GetRecord(adam, kKindIndividual, &adamRecord, 0, kNavExact), 1);
    EXPECT_EQ(std::wstring((const wchar_t*)adamRecord.GetNameText(kNamePrimary)), L"Adam /Stone/")
        << "FAMC @I1@ wrote nothing into a family of the individual's number";
    std::vector<std::wstring> alphabetical;
    // Asks for one position more than the five individuals, so that a surplus entry in the index
    // would show up in the list. A position without a record returns 0 and adds nothing.
    for (LONG position = 1; position <= 6; ++position) {
        CIndividual ind;
        if (K5_GetRecord(position, kRinAlphaPosition, &ind, 0, kNavExact))
            alphabetical.push_back((const wchar_t*)ind.GetNameText(kNamePrimary));
    }
    EXPECT_EQ(alphabetical, (std::vector<std::wstring>{L"Abel /Stone/", L"Adam /Stone/", L"Cain /Stone/",
                                                       L"Eva /Stone/", L"Seth /Stone/"}))
        << "the alphabetical index holds every name once the import ends";
    // A lower bound, because the file repeats some faults and the exact number of errors is not
    // what is tested; the four messages below are.
    EXPECT_GE(f.outcome.errors, 4);
    EXPECT_TRUE(f.Logged(IDS_GEDIMP_DUPLICATE_XREF));
    EXPECT_TRUE(f.Logged(IDS_GEDIMP_KIND_MISMATCH));
    EXPECT_TRUE(f.Logged(IDS_GEDIMP_CHILD_TWICE));
    EXPECT_TRUE(f.Logged(IDS_GEDIMP_OWN_PARENT));
}

// A family of many children, two of them named twice after the others:
// each child is linked once and each second CHIL line is an error.
TEST(GedcomImport, LinksEachChildOfALargeFamilyOnce)
{
    LanguageLibraryScope strings;
    std::string ged = kHead;
    // I1 and I2 become the parents, and I3 to I22 the twenty children.
    for (int i = 1; i <= 22; ++i) ged += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Kid" + std::to_string(i) + " /Many/\n";
    ged += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n";
    for (int i = 3; i <= 22; ++i) ged += "1 CHIL @I" + std::to_string(i) + "@\n";
    // The repeats come after all twenty links are made and name one late and one early child, so a
    // check against only the latest children would miss I5.
    ged += "1 CHIL @I20@\n1 CHIL @I5@\n0 TRLR\n";
    ImportedFile f(ged);
    std::vector<int32_t> children;
    K5_GetRelationList(children, kRelChildren, 0, 1, 0);
    EXPECT_EQ(children.size(), 20u);
    std::sort(children.begin(), children.end());
    // Equal numbers are neighbours only in a sorted list, hence the sort before adjacent_find.
    EXPECT_EQ(std::adjacent_find(children.begin(), children.end()), children.end()) << "no child twice";
    EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_CHILD_TWICE], 2);
}

// The record that defines _CREW stands after the individual who uses the tag, so the event's type
// has to get its title from a definition read later than the event itself.
TEST(GedcomImport, KeepsEventNotesCustomEventsAndTheirDefinitions)
{
    LanguageLibraryScope strings;
    ImportedFile f(std::string(kHead) +
                   "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 CVN KWZ9-Q1P\n1 REFN KWZ9-Q1Q\n"
                   "1 BIRT\n2 DATE 3 MAR 1900\n2 _DATE2 5 MAR 1900\n2 PLAC Bergen\n2 NOTE Born at home.\n"
                   "1 _CREW Navy\n2 DATE 1920\n2 TEMP LOGAN\n1 EVEN\n2 TYPE Emigration to Canada\n2 PLAC Oslo\n"
                   "1 CHAN\n2 DATE 1 JAN 2000\n3 TIME 12:30:00\n"
                   "0 @ET1@ _CREW\n1 TYPE I\n1 TITL Ship's crew\n2 ABBR Crew\n"
                   "0 @S1@ SOUR\n1 TITL Parish book\n1 AUTH Pastor\n2 _TYPE P\n"
                   "0 TRLR\n");
    const LONG anna = f.Person(L"Anna /Berg/");
    ASSERT_GT(anna, 0);
    EXPECT_NE(f.NoteOf(anna, kKindIndividual).find(L"!BIRTH: Born at home."), std::wstring::npos)
        << "an event's note stays marked with its event";
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(anna, kKindIndividual, &ind, 0, kNavExact), 1);
    K5_LoadIndividual(anna, &ind, 9);
    EXPECT_EQ(std::wstring((const wchar_t*)ind.GetCvn()), L"KWZ9-Q1P") << "a REFN never replaces the CVN";
    EXPECT_EQ(std::wstring((const wchar_t*)ind.GetIdNumber()), L"KWZ9-Q1Q");
    CDate day;
    day.SetText(L"1 JAN 2000");
    // The time is added to the day's midnight as seconds: 12:30:00 is 43200 + 1800 = 45000.
    EXPECT_EQ((LONG)ind.GetTimeStamp(), (LONG)day.GetTimeT() + 12 * 3600 + 30 * 60)
        << "CHAN with TIME, kept after the events, citations and notes were written";
    CDate period, birth(ind.GetBirth().GetDate());
    period.SetText(L"FROM 3 MAR 1900 TO 5 MAR 1900");
    // If the text didn't parse, the comparison below could match two empty dates and prove
    // nothing.
    ASSERT_TRUE(period.HasValue());
    EXPECT_EQ(std::wstring((const wchar_t*)birth.FormatText(true)), std::wstring((const wchar_t*)period.FormatText(true)))
        << "_DATE2 makes the event's date a period";
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, anna, 'I');
    // The two are _CREW and EVEN. BIRT is no user event: it is read through GetBirth above.
    ASSERT_EQ(events.size(), 2u);
    std::map<std::wstring, CUserEvent> byType;
    for (int32_t e : events) {
        CUserEvent ev;
        ASSERT_EQ(K5_GetRecord(e, kKindEvent, &ev, 0, kNavExact), 1);
        CEventType t;
        ASSERT_EQ(K5_GetRecord(ev.GetEventTypeNumber(), kKindEventType, &t, 0, kNavExact), 1);
        // Keyed by type title, so the checks don't depend on the order in which the events are
        // listed.
        byType[(const wchar_t*)t.GetTitle()] = ev;
    }
    ASSERT_TRUE(byType.count(L"Ship's crew")) << "the definition titles the custom tag's type";
    EXPECT_EQ(std::wstring((const wchar_t*)byType[L"Ship's crew"].GetDescription()), L"Navy");
    EXPECT_EQ(std::wstring((const wchar_t*)byType[L"Ship's crew"].GetTempleRef().GetCode()), L"LOGAN");
    ASSERT_TRUE(byType.count(L"Emigration to Canada"));
    EXPECT_EQ(std::wstring((const wchar_t*)byType[L"Emigration to Canada"].GetPlace().GetText()), L"Oslo");
}

// Nothing is claimed about what these files import as. A case passes when the import returns and
// leaves a report; a crash or an endless loop would end or hang the test program.
TEST(GedcomImport, HostileFilesEndWithALog)
{
    LanguageLibraryScope strings;
    const std::string huge(1 << 20, 'x');
    std::string note = "0 @N1@ NOTE start\n";
    for (int i = 0; i < 200; ++i) note += "1 CONC " + std::string(250000, 'n') + "\n";   // 50 MB
    // The text is a std::string, which carries its length, so the NUL in the last case doesn't cut
    // it short. In the cycle case I1 is the father of I2, I2 of I3 and I3 of I1, so a walk up the
    // ancestors comes back to its start.
    const struct { std::string text; const char* why; } cases[] = {
        {"0 @I1@ INDI\n1 NAME No /Head/\n0 TRLR\n", "no header"},
        {std::string(kHead) + "0 @I1@ INDI\n1 NOTE " + huge + "\n0 TRLR\n", "a 1 MB line"},
        {std::string(kHead) + note + "0 @I1@ INDI\n1 NOTE @N1@\n0 TRLR\n", "a 50 MB note"},
        {std::string(kHead) + "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I3@\n"
                              "0 @F3@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n0 TRLR\n", "a three-person ancestry cycle"},
        {std::string(kHead) + "0 @N1@ NOTE x\n0 @I1@ INDI\n1 NAME A" + std::string(1, '\0') +
             "B /C/\n1 FAMS @I1@\n1 FAMC @N1@\n0 TRLR\n",
         "a NUL and pointers to the wrong kind"},
    };
    for (const auto& c : cases) {
        ImportedFile f(c.text);
        EXPECT_FALSE(f.outcome.report.empty()) << c.why;
    }
}

TEST(GedcomImport, RoundTripThroughOurExporterKeepsTheTextsAndReachesAFixedPoint)
{
    LanguageLibraryScope strings;
    testpaths::ScratchDir dir;
    std::wstring ged = dir.File(L"family.ged");
    {
        ExportFamily family;
        // The export is given the path and not the open family, so the file is closed first.
        K5_CloseFile(family.path.c_str());
        ASSERT_EQ(ExportWholeFamilyFile(family.path, ged), 1);
    }
    // The date library runs for the trip too (the family's own scope has
    // ended): without it the change dates are written empty, and each
    // import stamps its records with the moment's clock instead.
    DateLibraryScope dates;
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    const std::vector<std::string> problems = GedcomRoundTrip(ged, dir.Path());
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(GedcomImport, SeededMutationsOfARealFileEndWithALog)
{
    const std::wstring path = testpaths::SharedFile(L"testdata\\gedcom\\gramps\\data-tests\\imp_sample.ged");
    if (path.empty()) GTEST_SKIP() << testpaths::MissingShared(L"testdata\\gedcom\\gramps\\data-tests\\imp_sample.ged");
    LanguageLibraryScope strings;
    const std::string original = testpaths::ReadFileBytes(path);
    ASSERT_FALSE(original.empty());
    // Returns the offset at which each line starts, with 0 always among them, even for an empty
    // text. A line end in the last byte opens no further line: "a\nb\n" gives 0 and 2.
    auto lineStarts = [](const std::string& s) {
        std::vector<size_t> starts{0};
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '\n') starts.push_back(i + 1);
        return starts;
    };
    // Twenty-four seeds over six kinds of damage give each kind four turns. A seed always yields
    // the same number sequence, so the seed in the failure message is enough to repeat a case.
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        std::string s = original;
        switch (seed % 6) {
        case 0:   // bit flips
            for (int i = 0; i < 40; ++i) s[rng() % s.size()] ^= (char)(1 << (rng() % 8));
            break;
        case 1:   // truncation
            // The new length lies between 0 and size - 1, so at least one byte is lost and the
            // file may even end up empty.
            s.resize(rng() % s.size());
            break;
        case 2: { // line drops
            for (int i = 0; i < 30; ++i) {
                // Each erase shifts the lines behind it, so the offsets are computed again on each
                // turn.
                const std::vector<size_t> st = lineStarts(s);
                const size_t k = rng() % st.size();
                const size_t end = k + 1 < st.size() ? st[k + 1] : s.size();
                s.erase(st[k], end - st[k]);
            }
            break;
        }
        case 3: { // line swaps
            std::vector<size_t> st = lineStarts(s);
            std::vector<std::string> lines;
            // Each piece keeps its own line end, so the pieces can simply be joined again after
            // the swaps.
            for (size_t k = 0; k < st.size(); ++k) lines.push_back(s.substr(st[k], (k + 1 < st.size() ? st[k + 1] : s.size()) - st[k]));
            for (int i = 0; i < 30; ++i) std::swap(lines[rng() % lines.size()], lines[rng() % lines.size()]);
            s.clear();
            for (const std::string& l : lines) s += l;
            break;
        }
        case 4: { // level jumps
            const std::vector<size_t> st = lineStarts(s);
            // The first character of a line is normally its level digit. Overwriting it leaves the
            // length alone, so the offsets taken once stay right for all thirty turns.
            for (int i = 0; i < 30; ++i) s[st[rng() % st.size()]] = (char)('0' + rng() % 10);
            break;
        }
        default:  // NULs and a 1 MB line
            for (int i = 0; i < 20; ++i) s[rng() % s.size()] = '\0';
            // The long line goes in at a line start and brings its own line end, which leaves its
            // neighbours whole. The sample must have at least fifty lines for this index. The
            // starts are taken after the NULs, which may have overwritten line ends.
            s.insert(lineStarts(s)[rng() % 50], "1 NOTE " + std::string(1 << 20, 'm') + "\n");
            break;
        }
        ImportedFile f(s);
        EXPECT_FALSE(f.outcome.report.empty()) << "seed " << seed;
    }
}

namespace {

std::wstring Text(const CString& s) { return (const wchar_t*)s; }

// The descriptions of the user events of an owner, by event type title.
std::map<std::wstring, std::wstring> EventsOf(LONG owner, char letter)
{
    // Events of the same type title fall into one entry and the last one read wins, so the map's
    // size counts titles, not events.
    std::map<std::wstring, std::wstring> out;
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, letter);
    for (int32_t e : events) {
        CUserEvent ev;
        CEventType t;
        // An event whose record or type can't be read is left out instead of failing, so callers
        // have to check for the entries they expect.
        if (K5_GetRecord(e, kKindEvent, &ev, 0, kNavExact) == 1 &&
            K5_GetRecord(ev.GetEventTypeNumber(), kKindEventType, &t, 0, kNavExact) == 1)
            out[Text(t.GetTitle())] = Text(ev.GetDescription());
    }
    return out;
}

} // namespace

// The habits of the programs the header names: source-program code 64
// writes a temple code as a short PLAC and the whole address in the ADDR
// value; code 512 writes the address as an EVEN of TYPE Address. A family's
// NCHI that its CHIL lines give is its child count, one that differs is
// kept as its event. A citation's REFN and _APPLIES_TO have no place in
// the family file: they are listed as not imported, an unknown _APPLIES_TO
// value is an error.
TEST(GedcomImport, DialectsOfTheWritingProgramAndCitationLinesWithoutAPlace)
{
    LanguageLibraryScope strings;
    // All dialects share these records and differ only in the header, so any difference in the
    // results comes from the header alone. Each competing reading has its own values: 555-1234
    // belongs to the ADDR line, 555-9876 to the EVEN.
    const std::string people = "0 @I1@ INDI\n1 NAME Hana /Kato/\n1 BAPL\n2 DATE 1 MAY 1950\n2 PLAC SLAKE\n"
                               "1 ENDL\n2 DATE 2 JUN 1951\n2 PLAC Salt Lake City\n"
                               "1 ADDR 12 Elm Street\n2 CONT Flat 3\n2 CONT Springfield\n2 CONT Ohio\n2 CONT 45000\n"
                               "2 CONT USA\n2 PHON 555-1234\n"
                               "1 EVEN\n2 TYPE Address\n2 ADDR Hana Kato\n3 CONT 4 Main St\n3 CONT Portland, Maine 04101\n"
                               "2 PHON 555-9876\n"
                               "1 SOUR @S1@\n2 PAGE p. 4\n2 REFN R-17\n2 _APPLIES_TO DATE\n"
                               "1 SOUR @S1@\n2 PAGE p. 5\n2 _APPLIES_TO WHENEVER\n"
                               "0 @I2@ INDI\n1 NAME Ken /Kato/\n"
                               "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 NCHI 1\n"
                               "0 @F2@ FAM\n1 WIFE @I1@\n1 NCHI 5\n"
                               "0 @S1@ SOUR\n1 TITL Parish book\n0 TRLR\n";
    // The header to import under and the values expected from it; an empty text means that the
    // field must stay empty.
    struct Dialect {
        const char* head;
        const wchar_t *temple, *baptismPlace, *line1, *line2, *city, *state, *postal, *country, *name, *phone;
        bool addressEvent;   // the EVEN stays an event of its own
    };
    const Dialect dialects[] = {
        {"0 HEAD\n1 SOUR FTW\n2 VERS 5.00\n1 CHAR UTF-8\n", L"SLAKE", L"", L"12 Elm Street", L"Flat 3",
         L"Springfield", L"Ohio", L"45000", L"USA", L"", L"555-1234", true},
        {"0 HEAD\n1 SOUR Legacy\n2 VERS 2.0\n1 CHAR UTF-8\n", L"", L"SLAKE", L"4 Main St", L"", L"Portland",
         L"Maine", L"04101", L"", L"Hana Kato", L"555-9876", false},
        {kHead, L"", L"SLAKE", L"12 Elm Street\r\nFlat 3\r\nSpringfield\r\nOhio\r\n45000\r\nUSA", L"", L"", L"", L"",
         L"", L"", L"555-1234", true},
    };
    for (const Dialect& d : dialects) {
        // Adds the header to each failure message, which would otherwise not tell which dialect
        // failed.
        SCOPED_TRACE(d.head);
        ImportedFile f(std::string(d.head) + people);
        const LONG hana = f.Person(L"Hana /Kato/");
        ASSERT_GT(hana, 0);
        CIndividual ind;
        ASSERT_EQ(K5_LoadIndividual(hana, &ind, 10), 1);
        EXPECT_EQ(Text(ind.GetBaptism().GetTempleRef().GetCode()), d.temple);
        // The flag and the code must agree: it is set exactly when a temple code was read.
        EXPECT_EQ(ind.GetBaptism().GetHasTemple() != 0, *d.temple != 0);
        EXPECT_EQ(Text(ind.GetBaptism().GetPlace().GetText()), d.baptismPlace);
        EXPECT_EQ(Text(ind.GetEndowment().GetTempleRef().GetCode()), L"") << "a long PLAC is no temple code";
        const std::pair<std::wstring, std::wstring> contact[] = {
            {Text(ind.GetAddressLine1()), d.line1}, {Text(ind.GetAddressLine2()), d.line2},
            {Text(ind.GetAddressCity()), d.city},   {Text(ind.GetAddressState()), d.state},
            {Text(ind.GetAddressPostalCode()), d.postal}, {Text(ind.GetAddressCountry()), d.country},
            {Text(ind.GetAddressName()), d.name},   {Text(ind.GetPhone()), d.phone}};
        // Comparing pairs in a loop reports each wrong field with both of its values and doesn't
        // stop at the first.
        for (const auto& c : contact) EXPECT_EQ(c.first, c.second);
        EXPECT_EQ(EventsOf(hana, 'I').count(L"Address"), d.addressEvent ? 1u : 0u);

        // Families are addressed by number here: 1 is @F1@ and 2 is @F2@, as they follow each
        // other in the file.
        EXPECT_TRUE(EventsOf(1, 'M').empty()) << "NCHI 1 with one CHIL is the child count";
        const std::map<std::wstring, std::wstring> second = EventsOf(2, 'M');
        ASSERT_EQ(second.size(), 1u) << "NCHI 5 without children is kept";
        // Takes the only entry, whatever its type title, because the test fixes just the kept
        // value.
        EXPECT_EQ(second.begin()->second, L"5");

        // Comes from the second citation, whose value WHENEVER is unknown; DATE in the first is
        // only listed.
        EXPECT_TRUE(f.Logged(IDS_GEDIMP_APPLIES_TO));
        EXPECT_NE(f.outcome.report.find(L"2 REFN R-17"), std::wstring::npos) << "listed as not imported";
        EXPECT_NE(f.outcome.report.find(L"2 _APPLIES_TO DATE"), std::wstring::npos);
        std::vector<int32_t> citations;
        K5_GetRinList(citations, kKindCitation, hana, 'I');
        // Only the lines without a place are dropped, while the citations that held them stay.
        EXPECT_EQ(citations.size(), 2u) << "both citations are kept";
    }
}
