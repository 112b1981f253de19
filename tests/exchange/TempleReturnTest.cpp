// tests/exchange/TempleReturnTest.cpp
// Reading the ordinances the temple-submission program returns (".oup"):
// hand-made files name people and couples of a small family file by record
// number; entries that prove who they are change those records, the others
// are listed as rejected, and nothing is ever created. An ordinary import
// into the same family file whose disk refuses a write, at any point of
// the run, leaves the file as it was.
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "exchange/GedcomImportCommand.h"
#include "exchange/GedcomImporter.h"
#include "lang/ids/exchange.h"
#include "lang/ids/temple.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/support/TestPaths.h"
#include "text/Utf8.h"
#include "base/CoreServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

class ReturnFamily : public SearchTestFamily {
public:
    explicit ReturnFamily(bool inMemory = false) : SearchTestFamily(inMemory)
    {
        anna = Person(L"Anna /Berg/", 'F');
        bo = Person(L"Bo /Berg/", 'M');
        cecilia = Person(L"Cecilia /Berg/", 'F');
        dag = Person(L"Dag /Ek/", 'M');
        family = Couple(bo, anna, {cecilia});
        other = Couple(dag, 0, {});
    }
    std::wstring Write(const std::string& body)
    {
        const std::wstring path = dir.File(L"returned.oup");
        testpaths::WriteFileBytes(path, "0 HEAD\r\n1 SOUR VS Update\r\n1 CHAR UTF-8\r\n0 @S1@ SOUR\r\n1 TITL Temple record\r\n" +
                                            body);
        return path;
    }
    std::string N(LONG n) const { return std::to_string(n); }

    LanguageLibraryScope strings;
    LONG anna, bo, cecilia, dag, family, other;
};

struct Outcome {
    int ok = 0;
    std::wstring report;
    long imported = 0, rejected = 0;
};

Outcome Import(ReturnFamily& f, const std::wstring& path)
{
    Outcome o;
    CGedcomImporter importer(path, f.path, 0, 0);
    importer.SetReturnMode();
    o.ok = importer.Run();
    o.imported = importer.m_nImported;
    o.rejected = importer.m_nRejected;
    const std::string bytes = testpaths::ReadFileBytes(importer.m_reportPath);
    if (bytes.size() >= 2) o.report.assign((const wchar_t*)(bytes.data() + 2), (bytes.size() - 2) / 2);
    return o;
}

size_t Citations(LONG owner, char code)
{
    std::vector<int32_t> list;
    K5_GetRinList(list, kKindCitation, owner, code);
    return list.size();
}

std::wstring (&Str)(UINT) = LoadStringText;   // the language library's string by id

} // namespace

TEST(TempleReturn, AcceptsOnlyEntriesThatProveWhoTheyAre)
{
    ReturnFamily f;
    const LONG highestRin = K5_GetRIN(LONG_MAX, kRinIndividual, kNavThisOrPrevious), highestMrin = K5_GetRIN(LONG_MAX, kRinMarriage, kNavThisOrPrevious);
    // Rejected: a record number alone proves nothing.
    const std::string rinAlone = "1 INDI\r\n2 RIN " + f.N(f.dag) + "\r\n2 BAPL\r\n3 DATE 3 JAN 2002\r\n";
    const std::string body =
        // Accepted: the surname differs only in case; a citation goes with it.
        "0 @R1@ ODM\r\n1 INDI\r\n2 RIN " + f.N(f.anna) + "\r\n2 NAME Anna /berg/\r\n3 GIVN Anna\r\n3 SURN berg\r\n"
        "2 SEX F\r\n2 EVEN\r\n3 TYPE x\r\n2 BAPL\r\n3 DATE 12 MAR 2001\r\n3 TEMP slake\r\n3 SOUR @S1@\r\n4 PAGE p. 4\r\n"
        "2 ENDL\r\n3 STAT SUBMITTED\r\n4 DATE 3 APR 2001\r\n3 TEMP SLAKE\r\n"
        // Rejected: NAME before RIN; its citation is not stored.
        "1 INDI\r\n2 NAME Bo /Berg/\r\n2 RIN " + f.N(f.bo) + "\r\n2 SEX M\r\n2 BAPL\r\n3 DATE 1 JAN 2002\r\n"
        "3 SOUR @S1@\r\n"
        // Rejected: sex in lower case.
        "1 INDI\r\n2 RIN " + f.N(f.bo) + "\r\n2 NAME Bo /Berg/\r\n2 SEX m\r\n2 ENDL\r\n3 DATE 2 JAN 2002\r\n"
        // Accepted: the sealing to a family of the person's own; LIVE is no temple.
        "1 INDI\r\n2 RIN " + f.N(f.cecilia) + "\r\n2 NAME Cecilia /Berg/\r\n2 SEX F\r\n2 SLGC\r\n"
        "3 DATE 5 MAY 2003\r\n3 TEMP LIVE\r\n3 FAM\r\n4 RIN " + f.N(f.family) + "\r\n"
        // Rejected: a family that is not one of Dag's parent families.
        "1 INDI\r\n2 RIN " + f.N(f.dag) + "\r\n2 NAME Dag /Ek/\r\n2 SEX M\r\n2 SLGC\r\n3 DATE 6 MAY 2003\r\n"
        "3 FAM\r\n4 RIN " + f.N(f.family) + "\r\n" + rinAlone +
        // Accepted: WIFE before HUSB.
        "1 FAM\r\n2 RIN " + f.N(f.family) + "\r\n2 WIFE\r\n3 RIN " + f.N(f.anna) + "\r\n2 HUSB\r\n3 RIN " +
        f.N(f.bo) + "\r\n2 SLGS\r\n3 DATE 7 JUL 2004\r\n3 TEMP SLAKE\r\n"
        // Rejected: spouses without record numbers.
        "1 FAM\r\n2 RIN " + f.N(f.other) + "\r\n2 HUSB\r\n2 WIFE\r\n2 SLGS\r\n3 DATE 8 JUL 2004\r\n"
        // Listed as not imported, never created.
        "0 @I9@ INDI\r\n1 NAME Stranger /Person/\r\n0 @F9@ FAM\r\n1 HUSB @I9@\r\n0 TRLR\r\n";
    CIndividual before;
    ASSERT_EQ(K5_LoadIndividual(f.anna, &before, 9), 1);
    ASSERT_NE(before.GetTimeStamp(), 0u);
    const Outcome o = Import(f, f.Write(body));
    ASSERT_EQ(o.ok, 1);
    EXPECT_EQ(o.imported, 4);
    EXPECT_EQ(o.rejected, 5);

    CIndividual anna, bo, dag;
    ASSERT_EQ(K5_LoadIndividual(f.anna, &anna, 9), 1);
    EXPECT_EQ(anna.GetBaptism().GetDate().GetYear(), 2001);
    EXPECT_EQ(std::wstring((const wchar_t*)anna.GetBaptism().GetTemple()->GetCode()), L"SLAKE");
    EXPECT_EQ(anna.GetEndowment().GetDate().Value().GetQualifier(), QUAL_SUBMITTED) << "status and date together";
    EXPECT_EQ(anna.GetEndowment().GetDate().GetYear(), 2001);
    EXPECT_EQ(Citations(f.anna, 'A'), 1u);
    EXPECT_EQ(anna.GetTimeStamp(), 0u) << "a returned individual is left without a change time";
    ASSERT_EQ(K5_LoadIndividual(f.bo, &bo, 9), 1);
    EXPECT_FALSE(bo.GetBaptism().GetDate().HasValue());
    EXPECT_FALSE(bo.GetEndowment().GetDate().HasValue());
    EXPECT_EQ(Citations(f.bo, 'A'), 0u) << "no citation for a rejected ordinance";
    ASSERT_EQ(K5_LoadIndividual(f.dag, &dag, 9), 1);
    EXPECT_FALSE(dag.GetBaptism().GetDate().HasValue());
    EXPECT_FALSE(dag.GetSealingToParents().GetDate().HasValue());

    std::vector<int32_t> parents;
    K5_GetRelationList(parents, kRelParents, 3, f.cecilia, 0);
    ASSERT_EQ(parents.size(), 4u);
    CFamilyLink link;
    ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &link, 0, kNavExact), 1);
    EXPECT_EQ(link.GetSealing().GetDate().GetYear(), 2003);
    EXPECT_EQ(link.GetSealing().GetHasTemple(), 0) << "LIVE is no temple";
    std::vector<int32_t> dagsParents;
    K5_GetRelationList(dagsParents, kRelParents, 3, f.dag, 0);
    EXPECT_TRUE(dagsParents.empty()) << "no child joined to a stranger's family";

    CMarriage sealed, other;
    ASSERT_EQ(K5_GetRecord(f.family, kKindMarriage, &sealed, 0, kNavExact), 1);
    EXPECT_EQ(sealed.GetSealingToSpouse().GetDate().GetYear(), 2004);
    ASSERT_EQ(K5_GetRecord(f.other, kKindMarriage, &other, 0, kNavExact), 1);
    EXPECT_FALSE(other.GetSealingToSpouse().GetDate().HasValue());

    // Nothing created.
    EXPECT_EQ(K5_GetRIN(LONG_MAX, kRinIndividual, kNavThisOrPrevious), highestRin);
    EXPECT_EQ(K5_GetRIN(LONG_MAX, kRinMarriage, kNavThisOrPrevious), highestMrin);

    // The report: title, imported count, the lists.
    EXPECT_EQ(o.report.rfind(Str(IDS_RETURN_REPORT_TITLE), 0), 0u);
    EXPECT_NE(o.report.find(Str(IDS_RETURN_REPORT_IMPORTED) + L" 4\r\n"), std::wstring::npos);
    const size_t rejectedAt = o.report.find(Str(IDS_RETURN_REJECTED_FIRST));
    ASSERT_NE(rejectedAt, std::wstring::npos);
    const std::wstring imported = o.report.substr(0, rejectedAt), rejected = o.report.substr(rejectedAt);
    EXPECT_NE(imported.find(L"Anna /berg/"), std::wstring::npos);
    EXPECT_NE(imported.find(L"Cecilia /Berg/"), std::wstring::npos);
    EXPECT_EQ(imported.find(L"Dag /Ek/"), std::wstring::npos);
    EXPECT_NE(rejected.find(L"Bo /Berg/"), std::wstring::npos);
    EXPECT_NE(rejected.find(L"Dag /Ek/"), std::wstring::npos);
    EXPECT_EQ(rejected.find(L"Anna"), std::wstring::npos);
    EXPECT_NE(o.report.find(L"Stranger /Person/"), std::wstring::npos) << "listed as not imported";
}

TEST(TempleReturn, DamagedFilesChangeNothingTheyCannotMatch)
{
    ReturnFamily f;
    // Cut off inside an entry, after its RIN; and one with its RIN unreadable.
    const std::vector<std::string> bodies = {
        "0 @R1@ ODM\r\n1 INDI\r\n2 RIN " + f.N(f.bo) + "\r\n2 BAPL\r\n3 DATE 1 JAN 2002",
        "0 @R1@ ODM\r\n1 INDI\r\n2 RIN x" + f.N(f.bo) + "\r\n2 NAME Bo /Berg/\r\n2 SEX M\r\n2 BAPL\r\n3 DATE 1 JAN 2002\r\n"
        "1 FAM\r\n2 RIN 99999\r\n2 HUSB\r\n3 RIN 1\r\n2 WIFE\r\n3 RIN 2\r\n2 SLGS\r\n3 DATE 1 JAN 2002\r\n0 TRLR\r\n",
    };
    for (const std::string& body : bodies) {
        const Outcome o = Import(f, f.Write(body));
        EXPECT_EQ(o.imported, 0);
        EXPECT_GE(o.rejected, 1);
        CIndividual bo;
        ASSERT_EQ(K5_LoadIndividual(f.bo, &bo, 9), 1);
        EXPECT_FALSE(bo.GetBaptism().GetDate().HasValue());
        EXPECT_FALSE(o.report.empty());
    }
    // The command's checks: only ".oup" files.
    EXPECT_EQ(CheckTempleReturnFile(f.dir.File(L"returned.ged"), f.path), (UINT)IDS_RETURN_WRONG_KIND);
    EXPECT_EQ(CheckTempleReturnFile(f.dir.File(L"returned.oup"), f.path), 0u);
}

// A returned sealing to parents is written into the child's family link:
// named by its family, or, without one, the first parent family. Each
// status and qualifier a return carries reads back from the file after it
// is closed and opened again.
TEST(TempleReturn, SealingsToParentsReadBackAfterReopening)
{
    struct Case {
        const char* stat;   // the STAT line's value, or none
        const char* date;
        bool namesFamily;   // FAM with the family's RIN under SLGC
        int qualifier, status, year;
    } const cases[] = {
        {"SUBMITTED", "1 JAN 1990", true, QUAL_SUBMITTED, 0, 1990},
        {"SUBMITTED", "2 FEB 1991", false, QUAL_SUBMITTED, 0, 1991},
        {nullptr, "3 MAR 1992", false, QUAL_NONE, 0, 1992},
        {"CLEARED", nullptr, false, QUAL_NONE, 4, 0},
        {"BIC", nullptr, true, QUAL_NONE, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stat ? c.stat : "date") + (c.namesFamily ? " with FAM" : " without FAM"));
        ReturnFamily f;
        std::string ordinance = "2 SLGC\r\n";
        if (c.stat) {
            ordinance += "3 STAT " + std::string(c.stat) + "\r\n";
            if (c.date) ordinance += "4 DATE " + std::string(c.date) + "\r\n";
        } else {
            ordinance += "3 DATE " + std::string(c.date) + "\r\n";
        }
        if (c.namesFamily) ordinance += "3 FAM\r\n4 RIN " + f.N(f.family) + "\r\n";
        const Outcome o = Import(f, f.Write("0 @R1@ ODM\r\n1 INDI\r\n2 RIN " + f.N(f.cecilia) +
                                            "\r\n2 NAME Cecilia /Berg/\r\n2 SEX F\r\n" + ordinance + "0 TRLR\r\n"));
        ASSERT_EQ(o.ok, 1);
        EXPECT_EQ(o.imported, 1);

        ASSERT_EQ(K5_CloseFile(f.path.c_str()), 1);
        ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
        std::vector<int32_t> parents;
        K5_GetRelationList(parents, kRelParents, 3, f.cecilia, 0);
        ASSERT_EQ(parents.size(), 4u);
        CFamilyLink link;
        ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &link, 0, kNavExact), 1);
        const CDateValue& v = link.GetSealing().GetDate().Value();
        EXPECT_EQ(v.GetQualifier(), c.qualifier);
        EXPECT_EQ(v.GetStatus(), c.status);
        EXPECT_EQ(link.GetSealing().GetDate().GetYear(), c.year);
        CIndividual cecilia;
        ASSERT_EQ(K5_LoadIndividual(f.cecilia, &cecilia, 9), 1);
        EXPECT_EQ(cecilia.GetSealingToParents().GetDate().Value().GetQualifier(), c.qualifier) << "as the person shows it";
        EXPECT_EQ(cecilia.GetSealingToParents().GetDate().Value().GetStatus(), c.status);
    }
}

// A write the family file refuses (a full disk) while returned ordinances
// are recorded: the import reports it, and the file and what the engine
// reads are as they were, with no half-recorded person or family.
TEST(TempleReturn, ARefusedWriteRecordsNothing)
{
    ReturnFamily f(true);
    const std::string before = f.files.Get(f.path);
    f.files.writesLeft = 0;
    SearchTestFamily::EngineMessages().clear();
    const Outcome o = Import(f, f.Write("0 @R1@ ODM\r\n1 INDI\r\n2 RIN " + f.N(f.anna) +
                                        "\r\n2 NAME Anna /Berg/\r\n2 SEX F\r\n2 BAPL\r\n3 DATE 12 MAR 2001\r\n"
                                        "3 SOUR @S1@\r\n4 PAGE p. 4\r\n"
                                        "1 FAM\r\n2 RIN " + f.N(f.family) + "\r\n2 HUSB\r\n3 RIN " + f.N(f.bo) +
                                        "\r\n2 WIFE\r\n3 RIN " + f.N(f.anna) + "\r\n2 SLGS\r\n3 DATE 7 JUL 2004\r\n0 TRLR\r\n"));
    EXPECT_EQ(o.ok, 0);
    EXPECT_TRUE(SearchTestFamily::Shown(IDS_RETURN_WRITE_FAILED)) << "the refusal is reported";
    EXPECT_TRUE(f.files.Get(f.path) == before) << "the file keeps every byte";
    // Closed and opened again (the disk has room now): nothing was recorded.
    ASSERT_EQ(K5_CloseFile(f.path.c_str()), 1);
    f.files.writesLeft = -1;
    ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
    CIndividual anna;
    ASSERT_EQ(K5_LoadIndividual(f.anna, &anna, 9), 1);
    EXPECT_FALSE(anna.GetBaptism().GetDate().HasValue());
    EXPECT_EQ(Citations(f.anna, 'A'), 0u);
    CMarriage family;
    ASSERT_EQ(K5_GetRecord(f.family, kKindMarriage, &family, 0, kNavExact), 1);
    EXPECT_FALSE(family.GetSealingToSpouse().GetDate().HasValue());
}

// 400 people with births, in families of three; a note record, a source
// and citations: every kind of write the import makes. Written beside the
// family file; its path.
std::wstring WriteManyPeople(ReturnFamily& f)
{
    std::string gedcom = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int i = 1; i <= 400; ++i) {
        const std::string n = std::to_string(i);
        gedcom += "0 @I" + n + "@ INDI\r\n1 NAME Person" + n + " /Åkesson/\r\n1 SEX " + (i % 2 ? "M" : "F") +
                  "\r\n1 BIRT\r\n2 DATE " + std::to_string(1800 + i % 100) + "\r\n2 PLAC Uppsala, Sverige\r\n";
        if (i % 50 == 0) gedcom += "2 SOUR @S1@\r\n3 PAGE p. " + n + "\r\n1 NOTE @N1@\r\n";
    }
    for (int i = 1; i + 2 <= 400; i += 3)
        gedcom += "0 @F" + std::to_string(i) + "@ FAM\r\n1 HUSB @I" + std::to_string(i) + "@\r\n1 WIFE @I" +
                  std::to_string(i + 1) + "@\r\n1 CHIL @I" + std::to_string(i + 2) + "@\r\n";
    gedcom += "0 @S1@ SOUR\r\n1 TITL Husförhörslängd\r\n0 @N1@ NOTE Flyttade till Amerika.\r\n0 TRLR\r\n";
    const std::wstring path = f.dir.File(L"many.ged");
    EXPECT_TRUE(testpaths::WriteFileBytes(path, gedcom));
    return path;
}

// A GEDCOM import into the open family file on a full disk: the new
// records do not fit, the import says the file could not be written, and
// the file keeps every byte it had, its index included; opened again (the
// disk has room now), it holds its own people and none of the import's.
TEST(GedcomImportWrites, AFullDiskLeavesTheFamilyFileAsItWas)
{
    ReturnFamily f(true);
    const std::wstring path = WriteManyPeople(f);
    const long people = K5_GetActiveRecordCount(kKindIndividual);
    CIndividual anna;
    ASSERT_EQ(K5_LoadIndividual(f.anna, &anna, 9), 1);
    const CString annaName = anna.GetNameText(kNamePrimary);
    const std::string before = f.files.Get(f.path);
    f.files.sizeLimit = (int64_t)before.size();   // nothing more fits on the disk
    SearchTestFamily::EngineMessages().clear();

    CGedcomImporter importer(path, f.path, 0, 0);
    EXPECT_EQ(ImportIntoOpenFamilyFile(importer), 0);
    EXPECT_TRUE(importer.WriteFailed());
    EXPECT_TRUE(SearchTestFamily::Shown(IDS_GEDIMP_WRITE_FAILED)) << "the refusal is reported";
    EXPECT_TRUE(f.files.Get(f.path) == before) << "the file keeps every byte";

    ASSERT_EQ(K5_CloseFile(f.path.c_str()), 1);
    f.files.sizeLimit = -1;
    ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people);
    EXPECT_EQ(K5_GetHighestRecordNumber(kKindIndividual), f.dag) << "no record of the import is left";
    ASSERT_EQ(K5_LoadIndividual(f.anna, &anna, 9), 1);
    EXPECT_EQ(anna.GetNameText(kNamePrimary), annaName);
}

// What the family file holds, as the engine reads it: counts, highest
// numbers, the alphabetical order and the first person's name.
std::wstring Census(const ReturnFamily& f)
{
    CIndividual anna;
    K5_LoadIndividual(f.anna, &anna, 9);
    std::wstring out = std::wstring((const wchar_t*)anna.GetNameText(kNamePrimary));
    for (RecordKind k : {kKindIndividual, kKindMarriage, kKindSource, kKindNote, kKindCitation, kKindEvent})
        out += L" " + std::to_wstring(K5_GetHighestRecordNumber(k));
    out += L" live " + std::to_wstring(K5_GetActiveRecordCount(kKindIndividual)) + L"/" +
           std::to_wstring(K5_GetActiveRecordCount(kKindMarriage)) + L" alpha " + std::to_wstring(K5_GetAlphaOrder().size());
    return out;
}

// The k-th write of the import refused, through the command's own run and
// message route: on a disk that then refuses every write (full) or that
// refuses that one write only. The import reports no success, says the
// family file could not be written, and the family file, opened again
// once the disk takes writes, is as it was before: what the refused commit
// left on the disk is put back from its journal.
TEST(GedcomImportWrites, ARefusedWriteAtAnyPointLeavesTheFamilyFileAsItWas)
{
    int total = 0;
    std::wstring after;
    {
        ReturnFamily f(true);
        const std::wstring path = WriteManyPeople(f);
        const int start = f.files.writes;
        IGedcomImportHost quiet;
        ASSERT_EQ(RunGedcomImport(path, 0, 0, quiet, nullptr), 1);
        total = f.files.writes - start;
        after = Census(f);
    }
    ASSERT_GT(total, 4);
    const struct { int k; bool once; } kCases[] = {
        {0, false}, {1, false}, {total / 3, false}, {total / 2, false}, {total - 1, false}, {total, false},
        {0, true}, {total / 2, true}, {total - 1, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "refused write " << c.k << " of " << total << (c.once ? " (once)" : " (full)"));
        ReturnFamily f(true);
        const std::wstring path = WriteManyPeople(f);
        const std::wstring before = Census(f);
        ASSERT_NE(before, after);
        const std::string bytes = f.files.Get(f.path);
        (c.once ? f.files.failOnce : f.files.writesLeft) = c.k;
        SearchTestFamily::EngineMessages().clear();
        IGedcomImportHost quiet;
        std::wstring report;
        EXPECT_EQ(RunGedcomImport(path, 0, 0, quiet, &report), 0);
        EXPECT_TRUE(SearchTestFamily::Shown(IDS_GEDIMP_WRITE_FAILED)) << "the refusal is told";
        EXPECT_NE(testpaths::ReadFileBytes(report).size(), 0u) << "the report is written";
        if (c.once) EXPECT_TRUE(f.files.Get(f.path) == bytes) << "a passing fault: the file is put back at once";
        ASSERT_EQ(K5_CloseFile(f.path.c_str()), 1);
        f.files.writesLeft = f.files.failOnce = -1;
        ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1) << "opens writable, not damaged";
        EXPECT_EQ(Census(f), before);
        EXPECT_FALSE(f.files.Exists(CompanionPathFor(f.path, L'j'))) << "no journal is left";
    }
}
