// tests/render/HeadlessRunTest.cpp
// Every report family run without a window, as a program with no screen
// would run it: the report is made by the Reports sheet's factory for a run
// on the sample family, its collection runs through a host that shows
// nothing, and it is written as RTF straight to a path. No window is made
// from the preparation to the written file, no message is given, and the
// file is the one the same run writes with the progress dialog. The web
// site runs the same way: its files are those the dialog's run writes.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "collect/web/WebPages.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "lang/ids/charts.h"
#include "reports/framework/CustomReportLayout.h"
#include "sheet/CustomReportPage.h"
#include "reports/framework/Report.h"
#include "reports/framework/CollectDialog.h"
#include "reports/framework/ReportDispatch.h"
#include "reports/framework/ReportRunDriver.h"
#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/ScratchProfile.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

// Counts the windows this thread makes while the object lives.
class WindowsMade {
public:
    WindowsMade()
    {
        s_count = 0;
        m_hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~WindowsMade() { UnhookWindowsHookEx(m_hook); }
    WindowsMade(const WindowsMade&) = delete;
    WindowsMade& operator=(const WindowsMade&) = delete;
    bool Watching() const { return m_hook != nullptr; }
    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND)
            ++s_count;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static int s_count;
    HHOOK m_hook = nullptr;
};
int WindowsMade::s_count = 0;

void NoOpen(const wchar_t*) {}

std::string FileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everyone in the family as the document's selection (the custom report
// and the calendar list it).
void SelectEveryone()
{
    auto filter = std::make_unique<CSearchFilter>();
    const LONG highest = K5_GetMaxRIN(kKindIndividual);
    filter->CreateSet(CSearchFilter::kResultSet, highest);
    int members = 0;
    for (LONG rin = 1; rin <= highest; ++rin)
        if (K5_GetRIN(rin, kRinIndividual, kNavExact) == rin && filter->Select(CSearchFilter::kResultSet, rin, 1) >= 0)
            ++members;
    filter->SetCount(CSearchFilter::kResultSet, members);
    SetDocumentSelection(std::move(filter));
}

struct Written {
    int pages = 0;
    std::string rtf;
    bool held = false;   // the run's collection still held a temp file or a page at its end
};

// The report of the plan made for the run with the host and written as
// RTF to the path by the program's driver of runs without the print loop.
Written WriteReport(const DispatchPlan& plan, const ReportRunParams& run, ICollectHost& host,
                    const std::wstring& path)
{
    std::unique_ptr<CPrintObject> object(CreateReportObject(plan, run, host));
    CReport* report = dynamic_cast<CReport*>(object.get());
    EXPECT_NE(report, nullptr) << "the factory makes a report";
    Written w;
    if (!report)
        return w;
    ::DeleteFileW(path.c_str());
    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    w.pages = WriteReportFile(*report, path);
    if (const auto* own = static_cast<const CCollection*>(report->OwnedCollection()))
        w.held = own->tempFile.IsOpen() || own->indexFile.IsOpen() || !own->pageIndex.empty();
    SetRtfOpenHook(old);
    w.rtf = FileBytes(path);
    return w;
}

// A custom report layout of the given columns and sort keys {field,
// ascending}, each at its default width and key kind.
CCustomReportLayout CustomLayout(std::initializer_list<int32_t> columns,
                                 std::initializer_list<std::pair<int32_t, int>> keys)
{
    CCustomReportLayout layout;
    for (int32_t id : columns) {
        CustomReportColumn c;
        c.fieldId = id;
        c.width = GetDefaultColumnWidth(id);
        c.caption = texthelp::Str((UINT)id);
        layout.columns.push_back(c);
    }
    for (const auto& k : keys) {
        CustomReportSortKey key;
        key.fieldId = k.first;
        key.ascending = k.second;
        key.keyKind = GetFieldKeyKind(k.first);
        layout.sortKeys.push_back(key);
    }
    return layout;
}

} // namespace

// What the lists need on the sample family to print a page each: notes,
// a source cited by a birth, and a second Jean-Baptiste Lefèvre of no
// family, born the same day and dead before it (a possible duplicate,
// unlinked, and a possible problem); the source.
LONG AddListRecords(CollectFamily& f)
{
    EXPECT_GT(K5_SetNoteText(1, L"Soyeux \u00E0 Lyon.", 0, 0, kKindIndividual), 0);
    EXPECT_GT(K5_SetNoteText(3, L"Ing\u00E9nieur.", 0, 0, kKindIndividual), 0);
    SourceRecord s;
    s.m_title = L"Registres paroissiaux de Lyon";
    s.m_publication = L"Paris, 1901";
    const LONG source = K5_AddRecord(kKindSource, 0, RecordRef(&s));
    EXPECT_GT(source, 0);
    CitationRecord c;
    c.m_nSource = source;
    c.m_nOwner = 1;
    c.m_cOwner = 'B';
    c.m_text = L"p. 12";
    EXPECT_GT(K5_AddRecord(kKindCitation, 0, RecordRef(&c)), 0);
    CIndividual first, twin;
    EXPECT_EQ(K5_GetRecord(1, kKindIndividual, &first, 0, kNavExact), 1);
    const LONG rin = f.Person(L"Jean-Baptiste /Lef\u00E8vre/", 'M');
    EXPECT_EQ(K5_GetRecord(rin, kKindIndividual, &twin, 0, kNavExact), 1);
    twin.GetBirth() = first.GetBirth();
    twin.GetDeath().GetDate().SetText(L"1 JAN 1700");
    EXPECT_EQ(K5_UpdateRecord(rin, kKindIndividual, &twin, 0), 1);
    return source;
}

// The lists whose columns are planned over every row of the list, which
// they measure as the last step of their collection.
static bool PlansOverWholeList(ReportClassKey key)
{
    return key == kReportSortedList || key == kReportMarriageList || key == kReportUnlinkedList ||
           key == kReportDuplicatesList || key == kReportIncompleteOrdinances || key == kReportIncompleteSealings;
}

TEST(HeadlessRun, EveryReportFamilyWritesTheDialogsRtfWithoutAWindow)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG source = AddListRecords(f);
    SelectEveryone();
    // The custom report lists everyone's name.
    CCustomReportLayout& layout = CustomReportContextLayout();
    layout = CCustomReportLayout();
    CustomReportColumn name;
    name.fieldId = kFieldDisplayName;
    layout.columns.push_back(name);
    const int32_t root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    const int32_t people = K5_GetMaxRIN(kKindIndividual);
    const int32_t marriages = K5_GetMaxRIN(kKindMarriage);
    const struct Case {
        const char* family;
        ReportClassKey key;
        int mode;                      // the plan's object mode
        int32_t start, end;            // the run's start or range
        int32_t limit;                 // generations
    } cases[] = {
        {"pedigree chart", kReportPedigreeChart, 0, root, 0, 4},
        {"family group record", kReportFamilyGroup, 0, root, 0, 1},
        {"ancestry chart", kReportAncestryChart, 0, root, 0, 999},
        {"descendancy chart", kReportDescendancyChart, 0, 1, 0, 999},
        {"Ahnentafel book", kReportAhnentafelBook, 0, root, 0, 0},
        {"register book", kReportModifiedRegisterBook, 0, 1, 0, 0},
        {"individual summary", kReportIndividualSummary, 0, root, 0, 0},
        {"scrapbook", kReportScrapbook, 0, root, 0, 0},
        {"custom report", kReportCustom, 0, 0, 0, 0},
        {"event calendar", kReportCalendar, 0, 0, 0, 0},
        {"list by record number", kReportSortedList, 102, 1, people, 0},
        {"list by name", kReportSortedList, 103, 0, 0, 0},
        {"end-of-line list", kReportSortedList, 106, 0, 0, 0},
        {"marriage list", kReportMarriageList, 0, 1, marriages, 0},
        {"family ordinance summary", kReportFamilyOrdinanceSummary, 0, root, 0, 0},
        {"unlinked list", kReportUnlinkedList, 0, 0, 0, 0},
        {"duplicates list", kReportDuplicatesList, 0, 0, 0, 0},
        {"possible problems", kReportPossibleProblems, 0, 1, people, 0},
        {"place list", kReportTabbedEntryList, 0, 0, 0, 0},
        {"notes list", kReportIndivNotes, 0, 0, 0, 0},
        {"source list", kReportSourceList, 0, 0, 0, 0},
        {"citation list", kReportCitationList, (int)source, 0, 0, 0},
        {"incomplete ordinances", kReportIncompleteOrdinances, 0, 0, 0, 0},
        {"incomplete sealings", kReportIncompleteSealings, 0, 1, marriages, 0},
    };
    // Every report class has its case.
    std::vector<bool> covered(kReportClassCount, false);
    for (const Case& c : cases)
        covered[c.key] = true;
    for (int key = kReportNone + 1; key < kReportClassCount; ++key)
        EXPECT_TRUE(covered[key]) << ReportClassName((ReportClassKey)key) << " has no case";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        DispatchPlan plan;
        plan.key = c.key;
        plan.objectMode = c.mode;
        ReportRunParams run;
        run.startRIN = c.start;
        run.endRIN = c.end;
        run.limit = c.limit;
        run.pedigree.gensPerPage = 4;
        const size_t boxes = f.boxes.Boxes().size();

        CHeadlessCollectHost host;
        Written alone;
        {
            WindowsMade made;
            ASSERT_TRUE(made.Watching());
            alone = WriteReport(plan, run, host, f.dir.File(L"headless.rtf"));
            EXPECT_EQ(made.Count(), 0) << "a window was made";
        }
        EXPECT_GT(alone.pages, 0);
        // The pedigree chart without continuations and the family ordinance
        // summary collect without a worker; the lists whose columns stand in
        // the same places on every page measure their rows in a second run;
        // the others collect once, with the host.
        EXPECT_EQ(host.runs, c.key == kReportPedigreeChart || c.key == kReportFamilyOrdinanceSummary ? 0
                             : PlansOverWholeList(c.key)                                          ? 2
                                                                                                  : 1)
            << "the collection ran with the run's host";
        EXPECT_EQ(host.messages, std::vector<std::wstring>()) << "no message";
        EXPECT_EQ(f.boxes.Boxes().size(), boxes) << "no message box";
        ASSERT_EQ(alone.rtf.rfind("{\\rtf1", 0), 0u) << "an RTF file";
        EXPECT_FALSE(alone.held) << "the run's collection is freed when the run ends";

        // The same run in the progress dialog writes the same file.
        const Written shown = WriteReport(plan, run, DialogCollectHost(), f.dir.File(L"dialog.rtf"));
        EXPECT_EQ(shown.pages, alone.pages);
        EXPECT_TRUE(shown.rtf == alone.rtf) << "the RTF files differ";
    }
}

namespace {

// One report run driven hook by hook as the views' print loop drives it,
// so that two runs can take turns: each hook of one run may come between
// any two hooks of the other.
class SteppedRun {
public:
    SteppedRun(const DispatchPlan& plan, const ReportRunParams& run, ICollectHost& host, const std::wstring& path)
        : m_object(CreateReportObject(plan, run, host)), m_report(dynamic_cast<CReport*>(m_object.get()))
    {
        if (!m_report)
            return;
        m_report->m_bPrintToFile = 1;
        m_report->m_strOutputPath = path.c_str();
        ::DeleteFileW(path.c_str());
        m_driver = std::make_unique<CReportRunDriver>(*m_report);
    }
    // Collects; the page count, 0 when the run was refused.
    int Prepare() { return m_driver ? m_driver->Prepare() : 0; }
    void Begin() { m_driver->Begin(); }
    // Prints the next page; false when every page is printed.
    bool PrintNext() { return m_driver->PrintNext(); }
    void End() { m_driver->End(); }

private:
    std::unique_ptr<CPrintObject> m_object;
    CReport* m_report;
    std::unique_ptr<CReportRunDriver> m_driver;
};

} // namespace

// Two runs hold a collection each at the same time: two different reports
// (the two books, which share the book base), the same report twice for
// two people, and two custom reports whose columns and sort keys differ
// (each run's key strings, rows and sort ranks are its own). Their hooks
// take turns, and each writes what it writes alone.
TEST(HeadlessRun, TwoRunsCollectAtOnceAndEachWritesWhatItWritesAlone)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    SelectEveryone();
    const int32_t root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    // Birth place (a text key) then name; and one row per marriage, by
    // birth date descending.
    const CCustomReportLayout byPlace = CustomLayout({kFieldNameSurnameFirst, 6009, 6010}, {{6010, 1}, {6000, 1}});
    const CCustomReportLayout byMarriage = CustomLayout({kFieldDisplayName, 6017, 6018}, {{6009, 0}});
    struct Side {
        ReportClassKey key;
        int32_t start;
        const CCustomReportLayout* layout;   // the custom report's, made the document's before the run collects
    };
    const struct Case {
        const char* what;
        Side first, second;
    } cases[] = {
        {"the two books", {kReportAhnentafelBook, root}, {kReportModifiedRegisterBook, 1}},
        {"two pedigree charts with continuations", {kReportPedigreeChart, root}, {kReportPedigreeChart, 1}},
        {"two register books", {kReportModifiedRegisterBook, 1}, {kReportModifiedRegisterBook, root}},
        {"two custom reports", {kReportCustom, 0, &byPlace}, {kReportCustom, 0, &byMarriage}},
    };
    auto useLayout = [](const Side& side) {
        if (side.layout)
            CustomReportContextLayout() = *side.layout;
    };
    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DispatchPlan plans[2];
        ReportRunParams runs[2];
        const Side sides[2] = {c.first, c.second};
        std::string alone[2];
        for (int k = 0; k < 2; ++k) {
            plans[k].key = sides[k].key;
            runs[k].startRIN = sides[k].start;
            if (sides[k].key == kReportPedigreeChart) {
                runs[k].mode = 2;        // with continuation charts and the name index
                runs[k].limit = 12;
                runs[k].pedigree.gensPerPage = 4;
                runs[k].pedigree.makeIndex = 1;
            }
            CHeadlessCollectHost host;
            useLayout(sides[k]);
            const Written w = WriteReport(plans[k], runs[k], host, f.dir.File(k ? L"alone2.rtf" : L"alone1.rtf"));
            ASSERT_GT(w.pages, 0);
            alone[k] = w.rtf;
        }
        ASSERT_NE(alone[0], alone[1]) << "the two runs write different files";

        CHeadlessCollectHost hosts[2];
        const std::wstring paths[2] = {f.dir.File(L"turns1.rtf"), f.dir.File(L"turns2.rtf")};
        SteppedRun first(plans[0], runs[0], hosts[0], paths[0]);
        SteppedRun second(plans[1], runs[1], hosts[1], paths[1]);
        useLayout(sides[0]);
        ASSERT_GT(first.Prepare(), 0);
        useLayout(sides[1]);
        ASSERT_GT(second.Prepare(), 0);
        first.Begin();
        second.Begin();
        for (bool more = true; more;) {
            const bool a = first.PrintNext();
            const bool b = second.PrintNext();
            more = a || b;
        }
        first.End();
        second.End();
        EXPECT_TRUE(FileBytes(paths[0]) == alone[0]) << "the first run's file differs from the one it writes alone";
        EXPECT_TRUE(FileBytes(paths[1]) == alone[1]) << "the second run's file differs from the one it writes alone";
    }
    SetRtfOpenHook(old);
}

// A custom report whose columns take two lines leaves a blank line after
// each record on paper; its RTF file does too (an empty paragraph after
// the record's last row), where the records ran into one another before.
// A layout of one line has no such gap on paper or in the file.
TEST(HeadlessRun, CustomReportRecordsOfSeveralLinesStandApartInRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    AddListRecords(f);
    SelectEveryone();
    const CCustomReportLayout kept = CustomReportContextLayout();
    const std::string afterRow = "\\row \\pard\r\n";
    const std::string spacer = afterRow + "\\pard\\sl-";
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    };
    const struct Case {
        const char* what;
        CCustomReportLayout layout;
        bool twoLines;
    } cases[] = {
        {"name, birth, birth place, marriage and notes", CustomLayout({kFieldDisplayName, 6009, 6010, 6017, kFieldNotes}, {}),
         true},
        {"the name alone", CustomLayout({kFieldDisplayName}, {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomReportContextLayout() = c.layout;
        DispatchPlan plan;
        plan.key = kReportCustom;
        ReportRunParams run;
        CHeadlessCollectHost host;
        const Written w = WriteReport(plan, run, host, f.dir.File(L"custom-gaps.rtf"));
        ASSERT_GT(w.pages, 0);
        const size_t rows = count(w.rtf, afterRow), gaps = count(w.rtf, spacer);
        ASSERT_GT(rows, 2u);
        if (c.twoLines)
            EXPECT_EQ(rows, 2 * gaps) << "each record of two rows is followed by one blank line";
        else
            EXPECT_EQ(0u, gaps);
    }
    CustomReportContextLayout() = kept;
}

// A summary run without a start person has nobody to print: it collects
// nothing, and so neither runs its host nor falls back to the progress
// dialog's window.
TEST(HeadlessRun, SummaryWithoutAStartPersonCollectsNothing)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    DispatchPlan plan;
    plan.key = kReportIndividualSummary;
    ReportRunParams run;
    run.startRIN = 0;
    CHeadlessCollectHost host;
    Written w;
    {
        WindowsMade made;
        ASSERT_TRUE(made.Watching());
        w = WriteReport(plan, run, host, f.dir.File(L"nobody.rtf"));
        EXPECT_EQ(made.Count(), 0) << "a window was made";
    }
    EXPECT_EQ(w.pages, 0);
    EXPECT_EQ(host.runs, 0) << "a collection ran for nobody";
    EXPECT_FALSE(w.held) << "nothing is held after the run";
}

namespace {

// Every file of a site's folder and of its pictures folder, by name, with
// its bytes; the download's header date and time (the moment of the run)
// left out.
std::map<std::wstring, std::string> SiteBytes(const std::wstring& folder)
{
    std::map<std::wstring, std::string> out;
    for (const std::wstring sub : {L"", L"images\\"}) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((folder + L"\\" + sub + L"*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            const std::wstring name = sub + fd.cFileName;
            std::string bytes = FileBytes(folder + L"\\" + name);
            if (name.size() > 4 && name.compare(name.size() - 4, 4, L".ged") == 0)
                for (const char* line : {"\n1 DATE ", "\n2 TIME "}) {
                    const size_t at = bytes.find(line);
                    if (at != std::string::npos)
                        bytes.erase(at, bytes.find('\n', at + 1) - at);
                }
            out[name] = bytes;
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    return out;
}

// The names of the files that are not the same in both, or in one only.
std::vector<std::wstring> Differing(const std::map<std::wstring, std::string>& a,
                                    const std::map<std::wstring, std::string>& b)
{
    std::vector<std::wstring> out;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            out.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            out.push_back(name);
    return out;
}

} // namespace

// The web site family without a window: the descendants' site with its
// GEDCOM download, the ancestors' site and the custom list's site, each
// written through a host that shows nothing. No window is made and no
// message given; the collection and the writing ran with the host, whose
// counter followed the pages to the last; and the same site written with
// the progress dialog is the same files, byte for byte.
TEST(HeadlessRun, WebSitesWriteTheDialogsFilesWithoutAWindow)
{
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    SelectEveryone();   // the custom list's people
    const int32_t root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    const std::wstring webKey = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Web";
    const struct Case {
        const char* site;
        int type;
        int32_t start;
        int gedcom;                    // the download
        int runs;                      // the books' collection and the writing; the custom list only writes
    } cases[] = {
        {"descendants with the GEDCOM download", kWebDescendants, 1, 1, 2},
        {"ancestors", kWebAncestors, root, 0, 2},
        {"custom list", kWebCustomList, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        testpaths::ScratchProfile::SetInt(webKey, L"Gedcom", c.gedcom);
        WebSite site;
        site.pageType = c.type;
        site.startRin = c.start;
        site.folder = f.dir.File(L"site");
        site.heading = L"Heading";
        site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
        site.webSettings = WebSettingsSnapshot::Read();
        const size_t boxes = f.boxes.Boxes().size();

        CHeadlessCollectHost host;
        bool written = false;
        {
            WindowsMade made;
            ASSERT_TRUE(made.Watching());
            written = GenerateWebSite(site, &host);
            EXPECT_EQ(made.Count(), 0) << "a window was made";
        }
        EXPECT_TRUE(written);
        ASSERT_GT(site.pageCount, 0);
        EXPECT_EQ(host.runs, c.runs) << "the site ran with the run's host";
        EXPECT_EQ(host.lastCounter, site.pageCount) << "the counter showed the last page written";
        EXPECT_EQ(host.messages, std::vector<std::wstring>()) << "no message";
        EXPECT_EQ(f.boxes.Boxes().size(), boxes) << "no message box";
        const std::map<std::wstring, std::string> alone = SiteBytes(site.folder);
        EXPECT_EQ(alone.count(WebNameIndexName(site.webSettings)), 1u) << "the name index, the last file written";
        EXPECT_EQ(alone.count(WebGedcomName(site)), (size_t)c.gedcom) << "the download";

        // The same run with the progress dialog, into the same folder.
        WebSite shown = site;
        shown.pageCount = 0;
        ASSERT_TRUE(GenerateWebSite(shown));
        EXPECT_EQ(shown.pageCount, site.pageCount);
        EXPECT_EQ(Differing(SiteBytes(shown.folder), alone), std::vector<std::wstring>()) << "files differ";
    }
    SetDocumentSelection(nullptr);
}

// A site whose GEDCOM download cannot be made (a folder of the download's
// name stands in the site's folder) is written without it, and the run's
// host is told which file could not be made.
TEST(HeadlessRun, AWebSiteWithoutItsDownloadSaysSo)
{
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const std::wstring webKey = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Web";
    testpaths::ScratchProfile::SetInt(webKey, L"Gedcom", 1);
    WebSite site;
    site.pageType = kWebDescendants;
    site.startRin = 1;
    site.folder = f.dir.File(L"site");
    site.heading = L"Heading";
    site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    site.webSettings = WebSettingsSnapshot::Read();
    const std::wstring download = site.folder + L"\\" + WebGedcomName(site);
    ASSERT_TRUE(::CreateDirectoryW(site.folder.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(download.c_str(), nullptr));
    const size_t boxes = f.boxes.Boxes().size();

    CHeadlessCollectHost host;
    EXPECT_TRUE(GenerateWebSite(site, &host)) << "the pages are written";
    EXPECT_GT(site.pageCount, 0);
    ASSERT_EQ(host.messages.size(), 1u) << "one message";
    EXPECT_NE(host.messages[0].find(WebGedcomName(site)), std::wstring::npos) << "it names the download";
    EXPECT_EQ(f.boxes.Boxes().size(), boxes) << "no message box";
    EXPECT_EQ(SiteBytes(site.folder).count(WebNameIndexName(site.webSettings)), 1u) << "the site's last file";
    ::RemoveDirectoryW(download.c_str());
    testpaths::ScratchProfile::SetInt(webKey, L"Gedcom", 0);
}

namespace {

// A temp folder as the test sets it: its path and its free bytes.
std::wstring g_folder;
DWORD g_free = 0;

DWORD ChooseTestFolder(wchar_t* out, int capacity, DWORD)
{
    wcsncpy(out, g_folder.c_str(), (size_t)capacity - 1);
    out[capacity - 1] = 0;
    return g_free;
}

} // namespace

// A collector that must warn asks its run's host. Without a window the
// host keeps the warning and the run makes no window and shows no box;
// with the progress dialog the same text is the one box shown.
TEST(HeadlessRun, ACollectorsMessageGoesToTheRunsHost)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const CollectFolderChooser old = SetCollectFolderChooser(ChooseTestFolder);
    const int32_t marriages = K5_GetMaxRIN(kKindMarriage);
    const struct Case {
        const char* what;
        ReportClassKey key;
        int32_t start, end;
        const wchar_t* folder;         // under the scratch folder
        DWORD free;
        const wchar_t* names;          // a part of the message, empty: the space message itself
    } cases[] = {
        {"register book, no room for its temp file", kReportModifiedRegisterBook, 1, 0, L"", 10, L""},
        {"marriage list, a temp folder that is not there", kReportMarriageList, 1, marriages, L"missing\\",
         1u << 30, L"Temp File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_folder = f.dir.Path() + L"\\" + c.folder;
        g_free = c.free;
        DispatchPlan plan;
        plan.key = c.key;
        ReportRunParams run;
        run.startRIN = c.start;
        run.endRIN = c.end;
        const size_t boxes = f.boxes.Boxes().size();

        CHeadlessCollectHost host;
        Written alone;
        {
            WindowsMade made;
            ASSERT_TRUE(made.Watching());
            alone = WriteReport(plan, run, host, f.dir.File(L"warned.rtf"));
            EXPECT_EQ(made.Count(), 0) << "a window was made";
        }
        EXPECT_EQ(alone.pages, 0) << "nothing is written without its temp file";
        EXPECT_EQ(f.boxes.Boxes().size(), boxes) << "a message box was shown";
        ASSERT_EQ(host.messages.size(), 1u) << "the warning is told once, to the host";
        if (*c.names)
            EXPECT_NE(host.messages[0].find(c.names), std::wstring::npos);
        else
            EXPECT_EQ(host.messages[0], LoadStringText(IDS_COLLECT_NO_ROOM));

        // The same run with the progress dialog shows that text in a box.
        const Written shown = WriteReport(plan, run, DialogCollectHost(), f.dir.File(L"warned.rtf"));
        EXPECT_EQ(shown.pages, 0);
        ASSERT_GE(f.boxes.Boxes().size(), boxes + 1);
        EXPECT_EQ(f.boxes.Boxes()[boxes].text, host.messages[0]);
    }
    SetCollectFolderChooser(old);
}

namespace {

// A host without a window that keeps every message and answers it with a
// set button, as a program with no screen decides its runs' questions.
class CAnsweringHost : public CHeadlessCollectHost {
public:
    explicit CAnsweringHost(int answer) : m_answer(answer) {}
    int Message(const std::wstring& text, UINT captionId, UINT type) override
    {
        CHeadlessCollectHost::Message(text, captionId, type);
        return m_answer;
    }

private:
    int m_answer;
};

} // namespace

namespace {

// A host without a window whose user presses Cancel as its second run
// begins: a list's measuring of its rows, after its records were collected.
class CCancelSecondRunHost : public CHeadlessCollectHost {
public:
    bool Run(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable) override
    {
        if (runs != 1)
            return CHeadlessCollectHost::Run(worker, captionId, counterStart, cancellable);
        ++runs;
        cancellableRun = cancellable;
        Pressed progress;
        const bool complete = worker.Start(&progress);
        looks = progress.looks;
        return complete && !progress.Cancelled();
    }
    bool cancellableRun = false;   // the second run offered Cancel
    int looks = 0;                 // how often its work asked whether to stop

private:
    class Pressed : public ICollectProgress {
    public:
        void SetCounter(int) override {}
        void SetTexts(const std::wstring&, const std::wstring&) override {}
        bool Service() override { return false; }
        bool RequestContinue() override { return false; }
        void Finish(int, int) override {}
        int Message(UINT, UINT, UINT) override { return IDOK; }
        bool Cancelled() const override
        {
            ++looks;
            return true;
        }
        mutable int looks = 0;
    };
};

} // namespace

// A list cancelled while it measures its rows for its columns (after its
// records were collected) is a cancelled run: nothing is written and its
// collection is freed, for every list that measures so.
TEST(HeadlessRun, AListCancelledWhileItMeasuresItsRowsWritesNothing)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    AddListRecords(f);
    const int32_t people = K5_GetMaxRIN(kKindIndividual);
    const int32_t marriages = K5_GetMaxRIN(kKindMarriage);
    const struct Case {
        const char* list;
        ReportClassKey key;
        int mode;
        int32_t start, end;
    } cases[] = {
        {"list by record number", kReportSortedList, 102, 1, people},
        {"list by name", kReportSortedList, 103, 0, 0},
        {"end-of-line list", kReportSortedList, 106, 0, 0},
        {"marriage list", kReportMarriageList, 0, 1, marriages},
        {"unlinked list", kReportUnlinkedList, 0, 0, 0},
        {"duplicates list", kReportDuplicatesList, 0, 0, 0},
        {"incomplete ordinances", kReportIncompleteOrdinances, 0, 0, 0},
        {"incomplete sealings", kReportIncompleteSealings, 0, 1, marriages},
    };
    const std::wstring path = f.dir.File(L"cancelled.rtf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_TRUE(PlansOverWholeList(c.key));
        DispatchPlan plan;
        plan.key = c.key;
        plan.objectMode = c.mode;
        ReportRunParams run;
        run.startRIN = c.start;
        run.endRIN = c.end;
        CCancelSecondRunHost host;
        const Written w = WriteReport(plan, run, host, path);
        EXPECT_EQ(host.runs, 2) << "the records collected, then the rows measured";
        EXPECT_TRUE(host.cancellableRun) << "the measuring offers Cancel";
        EXPECT_GT(host.looks, 0) << "the measuring looked for Cancel";
        EXPECT_EQ(w.pages, 0) << "a cancelled run prints nothing";
        EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "no file written";
        EXPECT_FALSE(w.held) << "the cancelled run's collection is freed";
        EXPECT_EQ(host.messages, std::vector<std::wstring>()) << "no message";
    }
}

// A report that asks puts its question to the run's host: the ancestry
// wall chart of a line of five forefathers, one generation a sheet, asks
// whether to print five mostly empty sheets. Without a window the host
// keeps the question and its answer decides (OK all five sheets, Cancel
// nothing); no window is made and no box shown. The dialog run asks the
// same question in a box.
TEST(HeadlessRun, AReportsQuestionIsAnsweredByItsHost)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG youngest = FiveForefathersWallChart(f);
    WriteReportInt(L"AncRpt", L"GensPg", 1);
    const std::wstring asked = FiveMostlyEmptySheetsQuestion();
    DispatchPlan plan;
    plan.key = kReportAncestryChart;
    ReportRunParams run;
    run.startRIN = youngest;
    run.limit = 999;
    run.chart.title = 1;
    const std::wstring path = f.dir.File(L"wall.rtf");
    for (const auto& [answer, pages] : {std::pair<int, int>{IDOK, 5}, {IDCANCEL, 0}}) {
        SCOPED_TRACE(answer);
        const size_t boxes = f.boxes.Boxes().size();
        CAnsweringHost host(answer);
        Written w;
        {
            WindowsMade made;
            ASSERT_TRUE(made.Watching());
            w = WriteReport(plan, run, host, path);
            EXPECT_EQ(made.Count(), 0) << "a window was made";
        }
        EXPECT_EQ(w.pages, pages);
        EXPECT_EQ(host.messages, std::vector<std::wstring>{asked}) << "the question, asked once of the host";
        EXPECT_EQ(f.boxes.Boxes().size(), boxes) << "no message box";
        EXPECT_EQ(::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES, pages > 0);
    }
    const size_t boxes = f.boxes.Boxes().size();
    f.boxes.QueueAnswers({IDCANCEL});
    EXPECT_EQ(WriteReport(plan, run, DialogCollectHost(), path).pages, 0);
    ASSERT_EQ(f.boxes.Boxes().size(), boxes + 1) << "the dialog run asks in a box";
    EXPECT_EQ(f.boxes.Boxes().back().text, asked);
}
