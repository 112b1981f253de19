// collect/PedigreeCollect.cpp
// See PedigreeCollect.h. Keeps its invariants (1)-(4).
#include "collect/PedigreeCollect.h"

#include "afx/ByteOrder.h"
#include "base/CoreServices.h"
#include "base/DiskSort.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "text/Collate.h"
#include "text/Unicode.h"

#include <algorithm>
#include <deque>

namespace {

// An index row is a 112-byte key (56 two-byte units) followed by three 4-byte numbers: the RIN at
// 112, the chart at 116 and the position at 120, so 112 + 12 = 124. AppendIndexRow and the layout
// in SortIndex both use these offsets and must change together.
const int kRowSize = 124;
const int kKeyUnits = 56;

// A continuation chart whose ancestors are still to be placed. depth is the generation of its
// first person, rin, counted from the start person as 1; the parents are then placed at depth + 1.
struct PendingChart {
    int depth;
    int32_t chart;
    int32_t rin;
};

// The state of one run, kept as a part of the collection. The files, the page list, lineCounter
// (index rows) and nextPage live in the collection itself and are reached through Owner().
struct PedigreeState : CCollectorPart {
    static const int kSlot = kPartPedigree;
    void Free() override { FreePedigreeCollection(Owner()); }
    PedigreeOptions options;
    int32_t highestRin = 0;
    // Goes up by one for each queued chart, also under formula numbering, where it serves only as
    // the fallback number and for firstContinuation.
    int32_t nextChart = 0;        // the next continuation chart number
    unsigned assigned = 0;        // people placed, for the progress's messages
    bool indexWanted = false;
    bool sorted = false;
    bool indexFailed = false;     // a row could not be written: told once (3)
    bool formulaOverflow = false; // a formula number passed the 32-bit chart numbers (5)
    std::deque<PendingChart> queue;
};

const CollectStart kTempStart{IDS_PEDIGREE_CHART, IDS_PEDIGREE_CHART, IDS_COLLECT_TEMP_FILE};
const CollectStart kIndexStart{IDS_PEDIGREE_CHART, IDS_PEDIGREE_CHART, IDS_COLLECT_INDEX_FILE};

// Takes over the chart record. A chart page (kind 0) has a record and firstRow 0; an index page
// (kind 1) has no record and only the row it starts at.
void AppendPage(PedigreeState& st, int kind, std::unique_ptr<PedigreeChartRecord> chart, int32_t firstRow)
{
    std::unique_ptr<PedigreePageEntry> e(new PedigreePageEntry);
    e->page = st.Owner().nextPage++;
    e->kind = kind;
    e->chart = std::move(chart);
    e->firstRow = firstRow;
    st.Owner().pageIndex.push_back(std::move(e));
}

// The temp file holds one 8-byte record per RIN, the chart first and the position after it.
// FindPedigreeChartEntry reads chart 0 as "not placed", so a placement needs a nonzero chart
// number.
void WritePlacement(PedigreeState& st, int32_t rin, int32_t chart, int32_t position)
{
    uint8_t rec[8];
    PutU32LE(rec, (uint32_t)chart);
    PutU32LE(rec + 4, (uint32_t)position);
    st.Owner().tempFile.WriteRecord(rin, rec, 8);
}

// Appends the person's index row; the count grows only for a whole row (3).
void AppendIndexRow(PedigreeState& st, int32_t rin, int32_t chart, int32_t position)
{
    if (!st.indexWanted || rin < 1 || rin > st.highestRin || st.indexFailed)
        return;
    // A person who cannot be loaded still gets a row, with an empty name key, so the RIN stays in
    // the index.
    CIndividual ind;
    std::wstring key;
    if (K5_LoadIndividual(rin, &ind, 3) == 1)   // the names, without the events
        key = MakePedigreeIndexKey(ind.GetSurname(), ind.GetFirstGivenName(), ind.GetSecondGivenName());
    else
        key = MakePedigreeIndexKey(L"", L"", L"");
    uint8_t row[kRowSize];
    PutIndexRowKey(row, key, kKeyUnits);
    PutU32LE(row + 112, (uint32_t)rin);
    PutU32LE(row + 116, (uint32_t)chart);
    PutU32LE(row + 120, (uint32_t)position);
    if (st.Owner().indexFile.Append(row, kRowSize)) {
        ++st.Owner().lineCounter;
        return;
    }
    // From here on AppendIndexRow returns at once: the rows already written stay and the charts go
    // on, but the index gets no more rows.
    st.indexFailed = true;
    RunMessage(st.Owner().host, IDS_PEDINDEX_WRITE, IDS_PEDIGREE_CHART, MB_ICONEXCLAMATION);
}

// Only proposes the number; Assign advances nextChart after queueing the chart. The formula's
// result is used only from 1 to INT32_MAX.
int32_t ContinuationNumber(PedigreeState& st, int32_t chart, int32_t position)
{
    if (st.options.numbering != 0)
        return st.nextChart;
    const int64_t number = PedigreeFormulaChartNumber(st.options.generationsPerChart, chart, position);
    if (number < 1 || number > INT32_MAX) {
        st.formulaOverflow = true;   // keeps (5): collected again in sequence
        return st.nextChart;
    }
    return (int32_t)number;
}

// Places a person and, within the chart, its ancestors; a person in the
// last generation of a chart starts a continuation chart instead.
void Assign(PedigreeState& st, int32_t rin, int32_t other, int32_t parentsMrin, int32_t chart, int32_t position,
            int depth, ICollectProgress* progress)
{
    // The dialog's messages every 32 people: it stays alive and Cancel is seen at once.
    if (progress && (++st.assigned & 31) == 0) {
        ServiceProgress(progress);
    }
    if (CollectCancelled(progress))
        return;
    if (rin < 1 || rin > st.highestRin)
        return;
    // The first line to reach a person wins. This test also ends the walk when the parent links
    // run in a circle, and keeps a person reached twice from getting a second index row here.
    PedigreePlacement placed;
    if (FindPedigreeChartEntry(st.Owner(), rin, placed))
        return;   // keeps (1)
    WritePlacement(st, rin, chart, position);
    AppendIndexRow(st, rin, chart, position);
    // Tested after the placement, so people of the last wanted generation are placed and indexed
    // but their parents are not looked up.
    if (depth >= st.options.totalGenerations)
        return;
    const ParentFamily parents = GetParentFamily(rin);
    if (!parents.father && !parents.mother)
        return;
    // The last generation of a chart: depths 1 + k (generations per chart - 1).
    const bool lastOfChart = (depth - 1) % (st.options.generationsPerChart - 1) == 0;
    // With 4 generations per chart the last ones are depths 4, 7, 10 and so on. Before that the
    // father of position p takes 2p and the mother 2p + 1, so position 3 leads to 6 and 7. The
    // divisor is never 0 because CollectPedigreeChart refuses fewer than 2 generations.
    if (!lastOfChart) {
        Assign(st, parents.father, parents.mother, parents.marriage, chart, 2 * position, depth + 1, progress);
        if (!CollectCancelled(progress))
            Assign(st, parents.mother, parents.father, parents.marriage, chart, 2 * position + 1, depth + 1, progress);
        return;
    }
    // The person keeps the placement on this chart and also opens the next one. Queueing instead
    // of recursing limits the recursion to one chart and numbers sequential charts in
    // breadth-first order.
    const int32_t number = ContinuationNumber(st, chart, position);
    if (!st.options.indexOnly) {
        std::unique_ptr<PedigreeChartRecord> rec(new PedigreeChartRecord);
        rec->rin = rin;
        rec->spouse = other;
        rec->marriage = parentsMrin;
        rec->chart = number;
        rec->previousChart = chart;
        rec->firstContinuation = -1;
        rec->previousPosition = position;
        rec->generation = depth;
        AppendPage(st, 0, std::move(rec), 0);
    }
    // Queued for an index-only run too: no page is made, but the ancestors further back still need
    // their chart numbers and rows.
    st.queue.push_back(PendingChart{depth, number, rin});
    ++st.nextChart;
}

// Works off the queue inside the progress dialog. Assign adds further charts to the same queue
// while it runs, so the loop ends when no line goes on.
class PedigreeWorker : public ICollectWorker {
public:
    explicit PedigreeWorker(PedigreeState& state) : st(state) {}
    bool Start(ICollectProgress* progress) override
    {
        while (!st.queue.empty()) {
            SetCollectCounter(progress, st.Owner().nextPage);
            const PendingChart item = st.queue.front();
            // Finds the chart's own page, appended when it was queued, and notes the number its
            // first continuation would take in sequence. This must come before the Assign calls,
            // which advance nextChart.
            for (size_t i = 1; i < st.Owner().pageIndex.size(); ++i) {
                auto* e = static_cast<PedigreePageEntry*>(st.Owner().pageIndex[i].get());
                if (e->collector == kCollectorPedigree && e->kind == 0 && e->chart && e->chart->rin == item.rin) {
                    e->chart->firstContinuation = st.nextChart;
                    break;
                }
            }
            const ParentFamily parents = GetParentFamily(item.rin);
            Assign(st, parents.father, parents.mother, parents.marriage, item.chart, 2, item.depth + 1, progress);
            if (!CollectCancelled(progress))
                Assign(st, parents.mother, parents.father, parents.marriage, item.chart, 3, item.depth + 1, progress);
            if (CollectCancelled(progress))
                return false;
            st.queue.pop_front();   // keeps (2)
        }
        // Index pages come after the last chart, when the row count is final. With 100 rows and 40
        // a page they start at rows 0, 40 and 80; without rows there are none.
        if (st.indexWanted)
            for (int32_t start = 0; start < st.Owner().lineCounter; start += st.options.indexRowsPerPage)
                AppendPage(st, 1, nullptr, start);
        return true;
    }

private:
    PedigreeState& st;
};

// The page list is shared between collectors, so entries are checked before they are cast to
// PedigreePageEntry.
bool IsPedigreeEntry(const std::unique_ptr<CollectPageEntry>& e)
{
    return e && e->collector == kCollectorPedigree;
}

void SortIndex(PedigreeState& st)
{
    // Set before the sort, so a failed sort is not tried again for the next index page.
    st.sorted = true;   // keeps (4): one rewrite, whatever happens
    static const IndexSortLayout layout{kRowSize, kKeyUnits, 112, ComparePedigreeIndexKeys, IDS_PEDINDEX_SORT_START,
                                    IDS_PEDINDEX_SORT_FAILED, IDS_PEDIGREE_CHART};
    if (!SortIndexRows(st.Owner().host, st.Owner().indexFile, st.Owner().lineCounter, layout))
        st.Owner().lineCounter = 0;   // nothing readable: the index pages print empty
}

} // namespace

std::wstring MakePedigreeIndexKey(const wchar_t* surname, const wchar_t* firstGiven, const wchar_t* secondGiven)
{
    return MakeNameIndexKey(surname, firstGiven, secondGiven, 30, 24);
}

// Sort order of the index rows: negative when a comes first. Comparing by words rather than whole
// keys keeps a short surname ahead of a longer one that begins with it.
int ComparePedigreeIndexKeys(const void* a, const void* b)
{
    const IndexRowKeys<kKeyUnits> keys(a, b);
    const wchar_t* ka = keys.a;
    const wchar_t* kb = keys.b;
    // Word by word in the program's collation: a key that begins with its
    // blank (no surname) has an empty first word and sorts first.
    auto nextWord = [](const wchar_t* k, int& i, int& start, int& len) {
        // Looks past the blanks only to see whether any text is left; trailing blanks thus count
        // as the end of the key.
        int j = i;
        while (j < kKeyUnits && k[j] == L' ')
            ++j;
        // The first test is needed because a word that fills the key to unit 56 leaves i at 57,
        // which the second test alone would miss.
        if (i >= kKeyUnits || j == kKeyUnits)
            return false;
        // The word starts at i, not at j, so a leading blank, or a second blank in a row, gives a
        // word of length 0.
        int e = i;
        while (e < kKeyUnits && k[e] != L' ')
            ++e;
        start = i;
        len = e - i;
        i = e + 1;
        return true;
    };
    int ia = 0, ib = 0;
    for (;;) {
        int sa = 0, la = 0, sb = 0, lb = 0;
        const bool ha = nextWord(ka, ia, sa, la), hb = nextWord(kb, ib, sb, lb);
        // The key that runs out first sorts first: SMITH against SMITH JOHN gives 0 - 1 = -1. When
        // both end together the keys are equal.
        if (!ha || !hb)
            return (int)ha - (int)hb;
        if (la == 0 || lb == 0) {
            if (la != lb)
                return la == 0 ? -1 : 1;
            continue;
        }
        const int c = CompareCollatedN(ka + sa, la, kb + sb, lb);
        if (c != 0)
            return c;
    }
}

// Gives each chart a block of 2^(generations - 1) numbers, one for each place in its last
// generation. With 4 generations, positions 8 to 15 of chart 1 give 8 x (1 - 2) + position + 2,
// that is 2 to 9, and chart 2 goes on with 10 to 17. The 64-bit result lets the caller detect a
// number too large for 32 bits.
int64_t PedigreeFormulaChartNumber(int generationsPerChart, int64_t chart, int64_t position)
{
    const int64_t span = (int64_t)1 << std::max(0, std::min(30, generationsPerChart - 1));
    return span * (chart - 2) + position + 2;
}

// Runs in two stages: the start person's own chart is walked directly, without a dialog, then
// PedigreeWorker walks the queued charts and adds the index pages. Returns the number of pages, or
// 0 after a message, on Cancel or when there is nothing to print. Mode 0 returns 1 without
// collecting, mode 1 stays within one chart and mode 2 follows the continuations.
int CollectPedigreeChart(CCollection& c, const PedigreeOptions& options)
{
    c.Begin(options.host);
    if (options.mode == 0)
        return 1;
    if (options.generationsPerChart < 2) {
        RunMessage(options.host, IDS_PEDIGREE_GENS_PER_CHART, IDS_PEDIGREE_CHART, MB_ICONEXCLAMATION);
        return 0;
    }
    // A step below 1 would keep the worker's index page loop from ending.
    if (options.indexWanted && options.indexRowsPerPage < 1) {
        RunMessage(options.host, IDS_PEDIGREE_INDEX_ROWS, IDS_PEDIGREE_CHART, MB_ICONEXCLAMATION);
        return 0;
    }
    PedigreeState& st = c.Part<PedigreeState>();
    st = PedigreeState();
    st.options = options;
    st.highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    if (!OpenCollectTempFile(c, c.tempFile, kTempStart, L"~JXDUPPD.TMP", PerRecordFileSize(st.highestRin, 8),
                             st.highestRin, 8))
        return 0;
    st.indexWanted = options.indexWanted != 0;
    if (st.indexWanted &&
        !OpenCollectTempFile(c, c.indexFile, kIndexStart, L"pedindex",
                             (uint64_t)std::max(1, st.highestRin) * kRowSize, 0, 0)) {
        // Without its file an index-only run has nothing to deliver; otherwise the charts are
        // collected without an index.
        if (options.indexOnly) {
            FreePedigreeCollection(c);
            return 0;
        }
        st.indexWanted = false;
    }
    // With the depth cut to one chart, Assign returns at the last generation before it can queue a
    // continuation.
    if (options.mode == 1)
        st.options.totalGenerations = std::min(options.totalGenerations, options.generationsPerChart);
    SetReportPictureMode(1);
    c.nextPage = 1;
    c.lineCounter = 0;
    st.sorted = false;
    st.nextChart = options.nextChart;

    // The first chart's spouse: the partner with the other RIN.
    int32_t spouse = 0;
    int32_t husband = 0, wife = 0;
    if (options.marriage && GetSpouses(options.marriage, husband, wife)) {
        // When neither partner is the start person, the sex decides: a female gets the husband,
        // anyone else the wife.
        if (husband == options.rin)
            spouse = wife;
        else if (wife == options.rin)
            spouse = husband;
        else
            spouse = K5_GetSex(options.rin) == 'F' ? husband : wife;
    }
    if (!options.indexOnly) {
        std::unique_ptr<PedigreeChartRecord> rec(new PedigreeChartRecord);
        rec->rin = options.rin;
        rec->spouse = spouse;
        rec->marriage = options.marriage;
        rec->chart = options.firstChart;
        rec->previousChart = options.previousChart;
        rec->firstContinuation = options.nextChart;
        rec->previousPosition = options.previousPosition;
        rec->generation = 1;
        AppendPage(st, 0, std::move(rec), 0);
    }
    // The start person and the spouse do not pass through Assign, so their rows are written here.
    // The spouse has position 0 and no placement in the temp file.
    AppendIndexRow(st, options.rin, options.firstChart, 1);
    if (spouse)
        AppendIndexRow(st, spouse, options.firstChart, 0);
    // Must come before the walk, so that a line leading back to the start person stops there.
    if (options.rin >= 1 && options.rin <= st.highestRin)
        WritePlacement(st, options.rin, options.firstChart, 1);

    const ParentFamily parents = GetParentFamily(options.rin);
    // In mode 1 without an index nothing would use the placements, so the walk is left out.
    if (st.options.totalGenerations > 1 && (st.indexWanted || options.mode == 2) &&
        (parents.father || parents.mother)) {
        Assign(st, parents.father, parents.mother, parents.marriage, options.firstChart, 2, 2, nullptr);
        Assign(st, parents.mother, parents.father, parents.marriage, options.firstChart, 3, 2, nullptr);
    }
    if (!st.queue.empty() || st.indexWanted) {
        PedigreeWorker worker(st);
        if (!RunCollection(options.host, worker, IDS_PEDIGREE_CHART, 1, true)) {
            FreePedigreeCollection(c);
            return 0;
        }
    }
    st.queue.clear();
    if (st.formulaOverflow) {
        // keeps (5): the whole collection again with sequential numbers,
        // which the user is told once.
        FreePedigreeCollection(c);
        RunMessage(options.host, IDS_PEDIGREE_FORMULA_OVERFLOW, IDS_PEDIGREE_CHART, MB_ICONINFORMATION);
        // This repeats at most once: with numbering 1 ContinuationNumber returns before the
        // formula and cannot set formulaOverflow again.
        PedigreeOptions sequential = options;
        sequential.numbering = 1;
        return CollectPedigreeChart(c, sequential);
    }
    const int pages = (int)std::count_if(c.pageIndex.begin(), c.pageIndex.end(), IsPedigreeEntry);
    if (pages == 0)
        FreePedigreeCollection(c);
    return pages;
}

// Also reached through PedigreeState::Free. The queue is emptied in any case, the index file
// closed only once CollectorHoldsPages has agreed.
void FreePedigreeCollection(CCollection& c)
{
    c.Part<PedigreeState>().queue.clear();
    if (!CollectorHoldsPages(c, kCollectorPedigree, true))
        return;
    c.indexFile.Close();
    ReleaseCollectorPages(c, kCollectorPedigree);
}

// Returns 1 with the placement, or 0 with out reset when the record cannot be read or holds chart
// 0.
int FindPedigreeChartEntry(CCollection& c, int32_t rin, PedigreePlacement& out)
{
    out = PedigreePlacement();
    uint8_t rec[8];
    if (!c.tempFile.ReadRecord(rin, rec, 8))
        return 0;
    const int32_t chart = (int32_t)GetU32LE(rec);
    if (chart == 0)
        return 0;
    out.chart = chart;
    out.position = (int32_t)GetU32LE(rec + 4);
    return 1;
}

// An existing placement is kept, as in Assign; only a person without one is written.
void UpdatePedigreeRecord(CCollection& c, int32_t rin, int32_t chart, int32_t position)
{
    PedigreePlacement placed;
    if (!FindPedigreeChartEntry(c, rin, placed))
        WritePlacement(c.Part<PedigreeState>(), rin, chart, position);
}

// The index is sorted on the first request for one of its pages, so a run whose index pages are
// never asked for is not sorted. Returns null for a page number that is not in the list.
const PedigreePageEntry* SortPedigreeIndex(CCollection& c, int page)
{
    PedigreeState& st = c.Part<PedigreeState>();
    for (const auto& e : c.pageIndex) {
        if (!IsPedigreeEntry(e))
            continue;
        auto* p = static_cast<const PedigreePageEntry*>(e.get());
        if (p->page != page)
            continue;
        if (p->kind == 1 && !st.sorted)
            SortIndex(st);
        return p;
    }
    return nullptr;
}

// Sorted rows are 12 bytes without the key, so row 5 is at byte 60. Before the sort the file still
// has 124-byte rows, hence the test of sorted.
bool ReadPedigreeRecord(CCollection& c, int32_t row, int32_t out[3])
{
    const PedigreeState& st = c.Part<PedigreeState>();
    uint8_t rec[12];
    if (row < 0 || row >= c.lineCounter || !st.sorted ||
        !c.indexFile.ReadAt((int64_t)row * 12, rec, 12))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = (int32_t)GetU32LE(rec + 4 * i);
    return true;
}

// Drops to 0 when the sort fails, so the count is final only after SortPedigreeIndex has returned
// an index page.
int32_t PedigreeIndexRowCount(const CCollection& c)
{
    return c.lineCounter;
}
