// bench/search.cpp
// Figures for finding and selecting people on the benchmarks' engine
// sample (100,000 individuals and 40,000 marriages, or the size the
// argument gives): the person picker's
// page work with its 16 lines loaded (the first page, End, a name lookup,
// paging down in name order, paging in result-only mode over a 1% result),
// a three-condition custom filter over all individuals into a selection, and
// marking every relative of one person. Prints seconds for each;
// KYV_PROFILE samples the filter (bench/BenchSampler.h).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "bench/BenchSampler.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/OrdinanceStatus.h"
#include "search/FilterEvaluation.h"
#include "search/ListPager.h"
#include "search/RelativeMarking.h"
#include "search/ResultMembers.h"

namespace {

// Times the person picker's paging, a custom filter and a kinship walk against one sample family
// file, printing each figure as it is taken. A single pager is pointed in turn at three row
// sources: record numbers, the name index and the members of a marked set. LoadPage follows each
// move so that the figure includes reading the individuals shown. The filter and the kinship run
// then work on selection sets of their own. The steps share the open family file and the highest
// record number, so they must run between opening and closing it.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Loads the page's individuals as the picker does for its lines.
void LoadPage(const CListPager& pager)
{
    // What is loaded is dropped at the end of each turn; only the time spent reading the
    // individual and its display date matters.
    for (const CListPager::Entry& e : pager.Page()) {
        CIndividual ind;
        K5_LoadIndividual(e.record, &ind, 3);
        CString event;
        GetDisplayEventDate(e.record, event, nullptr, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    benchfamily::StartDateLibrary();
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"bench_search.kyv";
    if (!benchsample::OpenEngineSample(persons, path))
        return 1;
    auto t = std::chrono::steady_clock::now();

    RecordNumberSource rins(kRinIndividual);
    NameIndexSource names;
    CListPager pager;
    t = std::chrono::steady_clock::now();
    // The bounds are asked for rather than assumed: the first existing record at or after 1, and
    // the last one at or before the largest LONG.
    pager.SetRange(&rins, K5_GetRIN(1, kRinIndividual, kNavThisOrNext), K5_GetRIN(0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious));
    pager.FillFrom(1);
    LoadPage(pager);
    std::printf("%-44s %8.4f s\n", "first page, record-number order", Seconds(t));
    t = std::chrono::steady_clock::now();
    pager.FillEndingAt(pager.High());
    LoadPage(pager);
    std::printf("%-44s %8.4f s\n", "End", Seconds(t));

    t = std::chrono::steady_clock::now();
    // Rows are now positions in the name index, so the upper bound is asked for as an alphabetical
    // position and not as a record number.
    pager.SetRange(&names, 1, K5_GetRIN(0x7FFFFFFF, kRinAlphaPosition, kNavThisOrPrevious));
    // The lookup runs after the clock is started, so its cost is part of the figure for name
    // order.
    const LONG row = NameIndexSource::RowAtName(L"Reed5, M");
    pager.FillFrom(row);
    LoadPage(pager);
    std::printf("%-44s %8.4f s  (row %ld)\n", "name order and a name lookup", Seconds(t), row);
    t = std::chrono::steady_clock::now();
    // Sixteen single steps make one page of the picker's 16 lines. The individuals are loaded
    // once, after the last step, not after each one.
    for (int i = 0; i < 16; ++i) pager.LineDown();
    LoadPage(pager);
    std::printf("%-44s %8.4f s\n", "one page down in name order", Seconds(t));
    t = std::chrono::steady_clock::now();
    pager.ScrollTo(pager.ScrollMax() / 2);
    LoadPage(pager);
    std::printf("%-44s %8.4f s\n", "thumb to the middle, name order", Seconds(t));

    // Result-only mode over every hundredth individual.
    CSearchFilter marked;
    const LONG highest = K5_GetRIN(0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious);
    // Both sets are created up to the highest record number before records are selected, since the
    // loop below marks numbers up to that limit.
    marked.CreateSet(CSearchFilter::kMarkedSet, highest);
    marked.CreateSet(CSearchFilter::kResultSet, highest);
    marked.m_nUseSet1 = 1;
    // With a highest record of 100,000 this marks 100, 200 and so on to 100,000, which is 1,000
    // records or 1%. The clock restarts afterwards, so the marking is not counted.
    for (LONG r = 100; r <= highest; r += 100) marked.Select(CSearchFilter::kMarkedSet, r, 1);
    t = std::chrono::steady_clock::now();
    // Built inside the timed stretch, so the cost of setting up the member list counts towards the
    // first page.
    CResultMembers members(rins, marked, true, 1, highest);
    pager.SetRange(&members, members.First(), members.Last());
    pager.SetOrdinals(&members);
    pager.FillFrom(members.First());
    LoadPage(pager);
    std::printf("%-44s %8.4f s  (%ld members)\n", "result-only mode, first page", Seconds(t), members.Count());
    t = std::chrono::steady_clock::now();
    for (int i = 0; i < 16; ++i) pager.LineDown();
    LoadPage(pager);
    std::printf("%-44s %8.4f s\n", "result-only mode, one page down", Seconds(t));
    t = std::chrono::steady_clock::now();
    pager.ScrollTo(pager.ScrollMax() / 2);
    LoadPage(pager);
    std::printf("%-44s %8.4f s\n", "result-only mode, thumb to the middle", Seconds(t));
    t = std::chrono::steady_clock::now();
    pager.FillEndingAt(pager.High());
    LoadPage(pager);
    std::printf("%-44s %8.4f s\n", "result-only mode, End", Seconds(t));
    pager.SetOrdinals(nullptr);

    FilterCriteria list;
    // Appends one criterion and returns a plain pointer for filling it in. The list owns the
    // object; as it lies on the heap, the pointer stays good when later entries make the list
    // grow.
    auto add = [&list](int16_t field, int16_t op) {
        list.push_back(std::make_unique<FilterCriterion>(field));
        list.back()->m_nOperator = op;
        return list.back().get();
    };
    FilterCriterion* name = add(4800, 2);
    name->m_nSubField = 1;
    name->SetText1(L"oo");
    // The joining word is an entry of its own between two conditions, so three conditions make a
    // list of five entries.
    add(kCritAnd, 0);
    FilterCriterion* sex = add(4802, 0);
    sex->m_nValue1 = 'F';
    add(kCritAnd, 0);
    FilterCriterion* born = add(4805, 6);
    CDate d;
    d.SetText(L"1800");
    born->SetDate1(d);
    CSearchFilter selection;
    // Two clocks cover the same run: this one feeds the plain figure below, the other the row with
    // the aim.
    t = std::chrono::steady_clock::now();
    benchfamily::WallCpu clock;
    {
        // The inner block ends the profile before either figure is read, so sampling is confined
        // to the filter run.
        benchsampler::Profile profile("filter");
        CFilterEvaluator::Run(selection, list, nullptr);
    }
    benchsample::Row("custom filter of three conditions over everyone", persons, clock, "< 5 s");
    std::printf("%-44s %8.2f s  (%d found)\n", "three-condition filter over all", Seconds(t),
                selection.GetCount(CSearchFilter::kFilterSet));

    // Every relative of one person (the widest walk), answering no questions.
    struct QuietHost : IRelativeMarkingHost {
        // Fixed answers stand in for dialogs, so the walk never waits for a user: messages are
        // dropped, yes/no questions get no, and both choosers give 0. AskScope accepts and leaves
        // the scope as it was passed in.
        void Message(const CString&, const CString&) override {}
        bool AskYesNo(const CString&, const CString&, bool) override { return false; }
        LONG ChooseMarriage(LONG) override { return 0; }
        bool ChooseFamily(LONG, LONG* v) override { *v = 0; return true; }
        bool AskScope(const CString&, RelativesScope&) override { return true; }
    } host;
    CSearchFilter kin;
    kin.CreateSet(CSearchFilter::kMarkedSet, highest);
    kin.CreateSet(CSearchFilter::kResultSet, highest);
    kin.m_nUseSet1 = 1;
    t = std::chrono::steady_clock::now();
    CRelativeMarking run(kin, host, highest);
    // The starting person is taken from the middle of the file: 50,000 for a sample of 100,000.
    run.Run(4, persons / 2, 1);
    std::printf("%-44s %8.4f s  (%d marked)\n", "marking all kin of one person", Seconds(t),
                kin.GetCount(CSearchFilter::kMarkedSet));

    // The file must be closed before it is deleted, as Windows can refuse to delete a file that is
    // still open.
    K5_CloseFile(path.c_str());
    DeleteFileW(path.c_str());
    return 0;
}
