// tests/exchange/TempleSubmissionTest.cpp
// The export for the temple-submission program: who is chosen, the
// "2 STAT DONTDOIT" lines of relatives written only for context, the
// submission log and the ordinances recorded as submitted. The GEDCOM file
// and the log of one submission are compared with golden files in
// tests/data/temple (the scratch folder's path replaced by "<DIR>"; set
// KYV_WRITE_GOLDEN=1 to write them anew after a deliberate change).
#include "db/model/FamilyLink.h"
#include "db/model/OrdinanceStatus.h"
#include "exchange/ExchangeServices.h"
#include "lang/ids/temple.h"
#include "search/SearchServices.h"
#include "tests/exchange/ExportTestKit.h"
#include "tests/exchange/TempleFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "base/Paths.h"
#include "tests/support/TestPaths.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace exportkit;

namespace {

struct Submission {
    int ok = 0;
    std::wstring gedcom, log;
    std::string gedcomBytes, logBytes;
    std::vector<std::wstring> lines;
    std::vector<UINT> asked;
};

Submission Submit(TempleFamily& f, int allOrdinances, int writeLog, int markSubmitted, const wchar_t* name)
{
    Submission s;
    s.gedcom = f.dir.File(std::wstring(name) + L".ged");
    CGedcomExporter exporter;
    exporter.m_options.destination = kDestTemple;
    exporter.m_options.ordinances = exporter.m_options.living = exporter.m_options.submitter = 1;
    exporter.m_options.allOrdinances = allOrdinances;
    exporter.m_options.writeLog = writeLog;
    exporter.m_options.markSubmitted = markSubmitted;
    GedcomSubmitter submitter;
    submitter.texts[0] = L"Ingrid Lindqvist";
    submitter.texts[1] = L"Storgatan 5";
    submitter.texts[2] = L"111 22 Stockholm";
    submitter.texts[6] = L"+46 8 123 45 67";
    exporter.SetSubmitter(submitter);
    RecordingHost host;
    exporter.SetHost(&host);
    if (exporter.OpenOutput(s.gedcom, f.path)) {
        exporter.m_outputPathText = s.gedcom;
        s.ok = exporter.Run(nullptr, &f.selection);
    }
    s.asked = host.asked;
    s.log = exporter.m_logPath;
    s.gedcomBytes = testpaths::ReadFileBytes(s.gedcom);
    s.lines = Utf8Lines(s.gedcomBytes);
    if (!s.log.empty()) s.logBytes = testpaths::ReadFileBytes(s.log);
    return s;
}

std::string Utf8Of(const std::wstring& w)
{
    std::string out(w.size() * 4 + 1, '\0');
    const int n = Utf16ToUtf8(w.c_str(), &out[0], (int)out.size());
    out.resize(n > 0 ? (size_t)n - 1 : 0);   // n counts the terminator
    return out;
}

// The text with every occurrence of the scratch folder replaced.
std::string Neutral(std::string text, const std::wstring& dir)
{
    const std::string from = Utf8Of(dir);
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), "<DIR>");
    return text;
}

void CompareWithGolden(const std::string& actual, const wchar_t* golden)
{
    const std::wstring path = testpaths::DataDir() + L"\\temple\\" + golden;
    const char* write = getenv("KYV_WRITE_GOLDEN");
    if (write && *write == '1') testpaths::WriteFileBytes(path, actual);
    const std::string expected = testpaths::ReadFileBytes(path);
    ASSERT_FALSE(expected.empty()) << "golden file missing";
    EXPECT_EQ(actual, expected) << "differs from the golden file";
}

bool HasOrdinanceOf(const COrdinance& o, const CDate& date)
{
    return o.GetDate().Value().GetQualifier() == QUAL_SUBMITTED && o.GetDate().GetYear() == date.GetYear();
}

} // namespace

TEST(TempleSubmission, NeedSelectionFileAndLogMatchGoldenFiles)
{
    TempleFamily f;
    const Submission s = Submit(f, 0, 1, 0, L"temple");
    ASSERT_EQ(s.ok, 1);
    // Ivan's two parent families both need the sealing; Daniel's single
    // candidate among two is taken without a question.
    EXPECT_EQ(s.asked, std::vector<UINT>{IDS_TEMPLE_SEVERAL_PARENTS});

    // Who is written: the selected who need something, the parents a
    // sealing needs; not Julia (all done), not Hera (not selected).
    for (LONG rin : {f.carl, f.daniel, f.ivan, f.otto, f.zoja, f.anders, f.brita, f.elise, f.erik, f.sigrid})
        EXPECT_FALSE(Record(s.lines, L"0 @I" + std::to_wstring(rin) + L"@ INDI").empty()) << rin;
    for (LONG rin : {f.julia, f.hera, f.pierre, f.marie, f.frida})
        EXPECT_TRUE(Record(s.lines, L"0 @I" + std::to_wstring(rin) + L"@ INDI").empty()) << rin;
    // The marriage to a spouse outside the selection is not in the file.
    EXPECT_TRUE(Record(s.lines, L"0 @F" + std::to_wstring(f.danielAndHera) + L"@ FAM").empty());
    EXPECT_FALSE(Record(s.lines, L"0 @F" + std::to_wstring(f.ottoAndZoja) + L"@ FAM").empty());
    // Carl's parents carry DONTDOIT under bare ordinance lines.
    const std::vector<std::wstring> anders = Record(s.lines, L"0 @I" + std::to_wstring(f.anders) + L"@ INDI");
    EXPECT_TRUE(Has(anders, L"1 BAPL"));
    EXPECT_TRUE(Has(anders, L"2 STAT DONTDOIT"));

    CompareWithGolden(Neutral(std::string(s.gedcomBytes), f.dir.Path()), L"submission.ged");
    ASSERT_GE(s.logBytes.size(), 2u);
    EXPECT_EQ(s.logBytes.substr(0, 2), std::string("\xFF\xFE")) << "UTF-16 with its mark";
    std::wstring text((const wchar_t*)(s.logBytes.data() + 2), (s.logBytes.size() - 2) / 2);
    CompareWithGolden(Neutral(Utf8Of(text), f.dir.Path()), L"submission-log.txt");

    // Without mark submitted the family file is unchanged.
    CIndividual daniel;
    ASSERT_EQ(K5_LoadIndividual(f.daniel, &daniel, 9), 1);
    EXPECT_FALSE(daniel.GetBaptism().GetDate().HasValue());
}

TEST(TempleSubmission, MarkSubmittedRecordsTodayInTheRightRecords)
{
    CDate today;
    today.SetFromTime(kTempleToday);
    // {write log, mark}: the log is written only when asked; the marks
    // either way.
    for (int writeLog : {1, 0}) {
        TempleFamily f;
        const Submission s = Submit(f, 0, writeLog, 1, L"marked");
        ASSERT_EQ(s.ok, 1);
        CString logPath(f.path.c_str());
        ReplaceExtensionLastCharString(logPath, L'r');
        EXPECT_EQ(GetFileAttributesW(logPath) != INVALID_FILE_ATTRIBUTES, writeLog == 1) << writeLog;

        // Saved, closed and opened again: what was recorded is in the file.
        ASSERT_EQ(K5_CloseFile(f.path.c_str()), 1);
        ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
        CIndividual daniel, carl, otto;
        ASSERT_EQ(K5_LoadIndividual(f.daniel, &daniel, 9), 1);
        ASSERT_EQ(K5_LoadIndividual(f.carl, &carl, 9), 1);
        ASSERT_EQ(K5_LoadIndividual(f.otto, &otto, 9), 1);
        EXPECT_TRUE(HasOrdinanceOf(daniel.GetBaptism(), today));
        EXPECT_TRUE(HasOrdinanceOf(daniel.GetEndowment(), today));
        EXPECT_EQ(carl.GetBaptism().GetDate().GetYear(), 1990) << "done stays done";
        // The sealing to parents goes into the family link of the family
        // that needed it, not into the adoptive one.
        CFamilyLink natural, adopted, carlsLink;
        ASSERT_EQ(K5_GetRecord(TempleFamily::LinkOf(f.daniel, f.carlAndElise), kKindFamilyLink, &natural, 0, kNavExact), 1);
        ASSERT_EQ(K5_GetRecord(TempleFamily::LinkOf(f.daniel, f.adoptive), kKindFamilyLink, &adopted, 0, kNavExact), 1);
        ASSERT_EQ(K5_GetRecord(TempleFamily::LinkOf(f.carl, f.parentsOfCarl), kKindFamilyLink, &carlsLink, 0, kNavExact), 1);
        EXPECT_TRUE(HasOrdinanceOf(natural.GetSealing(), today));
        EXPECT_EQ(adopted.GetSealing().GetDate().GetYear(), 1993);
        EXPECT_TRUE(HasOrdinanceOf(carlsLink.GetSealing(), today));
        // The sealing to spouse into the family; not for a spouse outside.
        CMarriage both, outside;
        ASSERT_EQ(K5_GetRecord(f.ottoAndZoja, kKindMarriage, &both, 0, kNavExact), 1);
        ASSERT_EQ(K5_GetRecord(f.danielAndHera, kKindMarriage, &outside, 0, kNavExact), 1);
        EXPECT_TRUE(HasOrdinanceOf(both.GetSealingToSpouse(), today));
        EXPECT_FALSE(outside.GetSealingToSpouse().GetDate().HasValue());
        // The parents written for context keep their ordinances as they were.
        CIndividual anders;
        ASSERT_EQ(K5_LoadIndividual(f.anders, &anders, 9), 1);
        EXPECT_FALSE(anders.GetBaptism().GetDate().HasValue());
    }
}

// A family file that refuses the marks (a full disk): the refusal is
// reported, no ordinance is marked, and the file keeps every byte.
TEST(TempleSubmission, ARefusedMarkKeepsNoMark)
{
    TempleFamily f(true);
    const std::string before = f.files.Get(f.path);
    f.files.writesLeft = 0;
    SearchTestFamily::EngineMessages().clear();
    Submit(f, 0, 0, 1, L"refused");
    EXPECT_TRUE(SearchTestFamily::Shown(IDS_TEMPLE_MARK_FAILED)) << "the refusal is reported";
    EXPECT_TRUE(f.files.Get(f.path) == before) << "the file keeps every byte";
    // Closed and opened again (the disk has room now): nothing was recorded.
    ASSERT_EQ(K5_CloseFile(f.path.c_str()), 1);
    f.files.writesLeft = -1;
    ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
    CIndividual daniel;
    ASSERT_EQ(K5_LoadIndividual(f.daniel, &daniel, 9), 1);
    EXPECT_FALSE(daniel.GetBaptism().GetDate().HasValue());
    CFamilyLink natural;
    ASSERT_EQ(K5_GetRecord(TempleFamily::LinkOf(f.daniel, f.carlAndElise), kKindFamilyLink, &natural, 0, kNavExact), 1);
    EXPECT_FALSE(natural.GetSealing().GetDate().HasValue());
}

TEST(TempleSubmission, AllOrdinancesWritesEveryoneSelectedWithoutDontDoIt)
{
    TempleFamily f;
    const Submission s = Submit(f, 1, 0, 0, L"all");
    ASSERT_EQ(s.ok, 1);
    EXPECT_TRUE(s.asked.empty());
    EXPECT_FALSE(Contains(s.lines, L"DONTDOIT"));
    for (LONG rin : {f.carl, f.daniel, f.ivan, f.julia, f.otto, f.zoja})
        EXPECT_FALSE(Record(s.lines, L"0 @I" + std::to_wstring(rin) + L"@ INDI").empty()) << rin;
    // The family between two written people stays with its lines.
    const std::vector<std::wstring> fam = Record(s.lines, L"0 @F" + std::to_wstring(f.danielAndSigrid) + L"@ FAM");
    ASSERT_FALSE(fam.empty());
    EXPECT_TRUE(Has(fam, L"1 CHIL @I" + std::to_wstring(f.julia) + L"@"));
    EXPECT_TRUE(s.log.empty());
}

TEST(TempleSubmission, LogReplacesAnEarlierOneAndItsFailureMarksNothing)
{
    {
        TempleFamily f;
        CString logPath(f.path.c_str());
        ReplaceExtensionLastCharString(logPath, L'r');
        // A longer log left by an earlier submission is replaced whole.
        ASSERT_TRUE(testpaths::WriteFileBytes((const wchar_t*)logPath, std::string(200000, 'x')));
        const Submission s = Submit(f, 0, 1, 1, L"again");
        ASSERT_EQ(s.ok, 1);
        EXPECT_EQ(s.logBytes.substr(0, 2), std::string("\xFF\xFE"));
        EXPECT_EQ(s.logBytes.find("xxxx"), std::string::npos);
    }

    // A log that cannot be created: 5024, the file stays, nothing marked.
    TempleFamily g;
    CString blocked(g.path.c_str());
    ReplaceExtensionLastCharString(blocked, L'r');
    ASSERT_TRUE(CreateDirectoryW(blocked, nullptr));
    const Submission s = Submit(g, 0, 1, 1, L"blocked");
    EXPECT_EQ(s.ok, 1) << "the GEDCOM file itself is complete";
    EXPECT_EQ(s.asked.back(), (UINT)IDS_TEMPLE_LOG_CANNOT_CREATE);
    CIndividual daniel;
    ASSERT_EQ(K5_LoadIndividual(g.daniel, &daniel, 9), 1);
    EXPECT_FALSE(daniel.GetBaptism().GetDate().HasValue());
    RemoveDirectoryW(blocked);
}

// The archive export records its time in each person written, but only
// once the whole file is on disk: a cancelled run leaves every time as it was.
TEST(TempleSubmission, ArchiveTimesOnlyAfterACompleteExport)
{
    TempleFamily f;
    for (int cancelAt : {5, -1}) {
        RecordingHost host;
        host.cancelAt = cancelAt;
        host.answers[IDS_GEDEXP_CANCEL] = IDYES;
        CGedcomExporter exporter;
        exporter.m_options.destination = kDestArchive;
        exporter.SetHost(&host);
        ASSERT_EQ(exporter.OpenOutput(f.dir.File(L"archive.ged"), f.path), 1);
        EXPECT_EQ(exporter.Run(nullptr, nullptr), cancelAt < 0 ? 1 : 0);
        CIndividual anders;
        ASSERT_EQ(K5_LoadIndividual(f.anders, &anders, 9), 1);
        EXPECT_EQ(anders.m_nArchiveExportTime, cancelAt < 0 ? (uint32_t)kTempleToday : 0u) << cancelAt;
    }
}
