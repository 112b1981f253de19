// tests/render/HeadlessRunTest.cpp
// Every report family run without a window, as a program with no screen
// would run it: the report is made by the Reports sheet's factory for a run
// on the sample family, its collection runs through a host that shows
// nothing, and it is written as RTF straight to a path. No window is made
// from the preparation to the written file, no message is given, and the
// file is the one the same run writes with the progress dialog.
#include <gtest/gtest.h>

#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "reports/framework/CustomReportLayout.h"
#include "reports/sheet/CustomReportPage.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportDispatch.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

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
};

// The report of the plan made for the run and written as RTF to the path,
// its collection with the host (null: the progress dialog).
Written WriteReport(const DispatchPlan& plan, const ReportRunParams& run, ICollectHost* host,
                    const std::wstring& path)
{
    std::unique_ptr<CPrintObject> object(CreateReportObject(plan, run));
    CReport* report = dynamic_cast<CReport*>(object.get());
    EXPECT_NE(report, nullptr) << "the factory makes a report";
    Written w;
    if (!report)
        return w;
    report->SetCollectHost(host);
    report->m_bPrintToFile = 1;
    report->m_strOutputPath = path.c_str();
    ::DeleteFileW(path.c_str());
    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    TextLog log;
    w.pages = DrawPages(*report, log);
    SetRtfOpenHook(old);
    w.rtf = FileBytes(path);
    return w;
}

} // namespace

TEST(HeadlessRun, EveryReportFamilyWritesTheDialogsRtfWithoutAWindow)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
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
    };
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
            alone = WriteReport(plan, run, &host, f.dir.File(L"headless.rtf"));
            EXPECT_EQ(made.Count(), 0) << "a window was made";
        }
        EXPECT_GT(alone.pages, 0);
        // The pedigree chart without continuations and the family ordinance
        // summary collect without a worker; the others once, with the host.
        EXPECT_EQ(host.runs, c.key == kReportPedigreeChart || c.key == kReportFamilyOrdinanceSummary ? 0 : 1)
            << "the collection ran with the run's host";
        EXPECT_TRUE(host.messages.empty()) << "message " << (host.messages.empty() ? 0 : host.messages[0]);
        EXPECT_EQ(f.boxes.Boxes().size(), boxes) << "no message box";
        ASSERT_EQ(alone.rtf.rfind("{\\rtf1", 0), 0u) << "an RTF file";
        EXPECT_FALSE(g_ReportTempFile.IsOpen()) << "the collection is freed with the run";

        // The same run in the progress dialog writes the same file.
        const Written shown = WriteReport(plan, run, nullptr, f.dir.File(L"dialog.rtf"));
        EXPECT_EQ(shown.pages, alone.pages);
        EXPECT_TRUE(shown.rtf == alone.rtf) << "the RTF files differ";
    }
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
        w = WriteReport(plan, run, &host, f.dir.File(L"nobody.rtf"));
        EXPECT_EQ(made.Count(), 0) << "a window was made";
    }
    EXPECT_EQ(w.pages, 0);
    EXPECT_EQ(host.runs, 0) << "a collection ran for nobody";
    EXPECT_FALSE(g_ReportTempFile.IsOpen());
}
