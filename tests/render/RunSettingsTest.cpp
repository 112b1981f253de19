// tests/render/RunSettingsTest.cpp
// A report run reads its settings once, when it starts: a setting written
// or a preference changed while the run collects (here by its host, between
// the collection's start and its work) changes neither what it collects nor
// what it draws, and the next run follows the new value.
#include <gtest/gtest.h>

#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportDispatch.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "ui/Options.h"
#include "ui/Profile.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

void NoOpen(const wchar_t*) {}

// A host without a window that does something of its own when the
// collection's work starts.
class CWritingHost : public CHeadlessCollectHost {
public:
    explicit CWritingHost(std::function<void()> atStart) : m_atStart(std::move(atStart)) {}
    bool Run(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable) override
    {
        if (m_atStart)
            m_atStart();
        return CHeadlessCollectHost::Run(worker, captionId, counterStart, cancellable);
    }

private:
    std::function<void()> m_atStart;
};

// The RTF file the report of the plan writes for the run, its collection
// with the host; empty when the run made no page.
std::string WrittenRtf(const DispatchPlan& plan, const ReportRunParams& run, ICollectHost& host,
                       const std::wstring& path)
{
    std::unique_ptr<CPrintObject> object(CreateReportObject(plan, run, host));
    CReport* report = dynamic_cast<CReport*>(object.get());
    if (!report)
        return std::string();
    report->m_bPrintToFile = 1;
    report->m_strOutputPath = path.c_str();
    ::DeleteFileW(path.c_str());
    TextLog log;
    if (DrawPages(*report, log) <= 0)
        return std::string();
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(RunSettings, ASettingWrittenDuringARunWaitsForTheNextRun)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const int32_t root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    const int32_t people = K5_GetMaxRIN(kKindIndividual);
    // Each setting is read while the run collects or while it draws.
    const struct Case {
        const char* what;
        ReportClassKey key;
        int mode;                  // the plan's object mode
        int32_t start, end, limit;
        const wchar_t* section;
        const wchar_t* name;
        const wchar_t* text;       // a text written, or null: the integer
        int value;
        int COptions::*preference = nullptr;   // set: this preference takes the value instead
    } cases[] = {
        {"ancestry chart title (drawn)", kReportAncestryChart, 0, root, 0, 999, L"AncRpt", L"TitlePrefix",
         L"Forebears of ", 0},
        {"ancestry chart indent", kReportAncestryChart, 0, root, 0, 999, L"AncRpt", L"Indent", nullptr, 600},
        {"family group layout (collected)", kReportFamilyGroup, 0, root, 0, 1, L"FgrRpt", L"Layout", nullptr, 2},
        {"summary title (drawn)", kReportIndividualSummary, 0, root, 0, 0, L"IndRpt", L"TitlePrefix",
         L"All about ", 0},
        {"calendar title (drawn)", kReportCalendar, 0, 0, 0, 0, L"CalendarRpt", L"TitlePrefix", L"Days of ", 0},
        {"register book index", kReportModifiedRegisterBook, 0, 1, 0, 0, L"BkRpt", L"Index", nullptr, 0},
        {"register book notes at chapter ends (collected)", kReportModifiedRegisterBook, 0, 1, 0, 0, L"BkRpt", L"EndChap", nullptr,
         0},
        {"list margins", kReportSortedList, 102, 1, people, 0, L"LstRpt", L"PageLM", nullptr, 1500},
        {"list name numbers (a preference, drawn)", kReportSortedList, 102, 1, people, 0, nullptr, nullptr, nullptr, 1,
         &COptions::m_nAppendVal},
        {"family group ordinances (a preference, collected)", kReportFamilyGroup, 0, root, 0, 1, nullptr, nullptr,
         nullptr, 0, &COptions::m_nShowOrvRpt},
    };
    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DispatchPlan plan;
        plan.key = c.key;
        plan.objectMode = c.mode;
        ReportRunParams run;
        run.startRIN = c.start;
        run.endRIN = c.end;
        run.limit = c.limit;
        const int kept = c.preference ? GetOptions().*c.preference : 0;
        auto write = [&c] {
            if (c.preference)
                GetOptions().*c.preference = c.value;
            else if (c.text)
                WriteReportText(c.section, c.name, c.text);
            else
                WriteReportInt(c.section, c.name, c.value);
        };
        const std::wstring path = f.dir.File(L"settings.rtf");

        CHeadlessCollectHost quiet;
        const std::string before = WrittenRtf(plan, run, quiet, path);
        ASSERT_FALSE(before.empty());
        CWritingHost writing(write);
        const std::string during = WrittenRtf(plan, run, writing, path);
        // A list whose columns stand in the same places on every page
        // measures its rows in a second run after collecting its records.
        EXPECT_EQ(writing.runs, c.key == kReportSortedList ? 2 : 1) << "the setting was written while the run collected";
        EXPECT_TRUE(during == before) << "the run followed a setting written after it started";
        const std::string after = WrittenRtf(plan, run, quiet, path);
        EXPECT_FALSE(after.empty());
        EXPECT_TRUE(after != before) << "the next run ignored the written setting";
        if (c.preference)
            GetOptions().*c.preference = kept;
        else
            Profile().WriteString(c.section, c.name, nullptr);   // the default again
    }
    SetRtfOpenHook(old);
}
