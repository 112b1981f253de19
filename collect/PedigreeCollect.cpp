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

const int kRowSize = 124;
const int kKeyUnits = 56;

struct PendingChart {
    int depth;
    int32_t chart;
    int32_t rin;
};

struct PedigreeState : CCollectorPart {
    static const int kSlot = kPartPedigree;
    void Free() override { FreePedigreeCollection(); }
    PedigreeOptions options;
    int32_t highestRin = 0;
    int32_t nextChart = 0;        // the next continuation chart number
    unsigned assigned = 0;        // people placed, for the progress's messages
    bool indexWanted = false;
    bool sorted = false;
    bool indexFailed = false;     // a row could not be written: told once (3)
    bool formulaOverflow = false; // a formula number passed the 32-bit chart numbers (5)
    std::deque<PendingChart> queue;
};

// The collector's part of the active collection.
PedigreeState& Ped() { return Collection().Part<PedigreeState>(); }

const CollectStart kTempStart{IDS_PEDIGREE_CHART, IDS_PEDIGREE_CHART, IDS_COLLECT_TEMP_FILE};
const CollectStart kIndexStart{IDS_PEDIGREE_CHART, IDS_PEDIGREE_CHART, IDS_COLLECT_INDEX_FILE};

void AppendPage(int kind, std::unique_ptr<PedigreeChartRecord> chart, int32_t firstRow)
{
    std::unique_ptr<PedigreePageEntry> e(new PedigreePageEntry);
    e->page = Collection().nextPage++;
    e->kind = kind;
    e->chart = std::move(chart);
    e->firstRow = firstRow;
    Collection().pageIndex.push_back(std::move(e));
}

void WritePlacement(int32_t rin, int32_t chart, int32_t position)
{
    uint8_t rec[8];
    PutU32LE(rec, (uint32_t)chart);
    PutU32LE(rec + 4, (uint32_t)position);
    Collection().tempFile.WriteRecord(rin, rec, 8);
}

// Appends the person's index row; the count grows only for a whole row (3).
void AppendIndexRow(int32_t rin, int32_t chart, int32_t position)
{
    if (!Ped().indexWanted || rin < 1 || rin > Ped().highestRin || Ped().indexFailed)
        return;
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
    if (Collection().indexFile.Append(row, kRowSize)) {
        ++Collection().lineCounter;
        return;
    }
    Ped().indexFailed = true;
    RunMessage(Collection().host, IDS_PEDINDEX_WRITE, IDS_PEDIGREE_CHART, MB_ICONEXCLAMATION);
}

int32_t ContinuationNumber(int32_t chart, int32_t position)
{
    if (Ped().options.numbering != 0)
        return Ped().nextChart;
    const int64_t number = PedigreeFormulaChartNumber(Ped().options.generationsPerChart, chart, position);
    if (number < 1 || number > INT32_MAX) {
        Ped().formulaOverflow = true;   // keeps (5): collected again in sequence
        return Ped().nextChart;
    }
    return (int32_t)number;
}

// Places a person and, within the chart, its ancestors; a person in the
// last generation of a chart starts a continuation chart instead.
void Assign(int32_t rin, int32_t other, int32_t parentsMrin, int32_t chart, int32_t position, int depth, ICollectProgress* progress)
{
    // The dialog's messages every 32 people: it stays alive and Cancel is seen at once.
    if (progress && (++Ped().assigned & 31) == 0) {
        ServiceProgress(progress);
    }
    if (CollectCancelled(progress))
        return;
    if (rin < 1 || rin > Ped().highestRin)
        return;
    PedigreePlacement placed;
    if (FindPedigreeChartEntry(rin, placed))
        return;   // keeps (1)
    WritePlacement(rin, chart, position);
    AppendIndexRow(rin, chart, position);
    if (depth >= Ped().options.totalGenerations)
        return;
    const ParentFamily parents = GetParentFamily(rin);
    if (!parents.father && !parents.mother)
        return;
    // The last generation of a chart: depths 1 + k (generations per chart - 1).
    const bool lastOfChart = (depth - 1) % (Ped().options.generationsPerChart - 1) == 0;
    if (!lastOfChart) {
        Assign(parents.father, parents.mother, parents.marriage, chart, 2 * position, depth + 1, progress);
        if (!CollectCancelled(progress))
            Assign(parents.mother, parents.father, parents.marriage, chart, 2 * position + 1, depth + 1, progress);
        return;
    }
    const int32_t number = ContinuationNumber(chart, position);
    if (!Ped().options.indexOnly) {
        std::unique_ptr<PedigreeChartRecord> rec(new PedigreeChartRecord);
        rec->rin = rin;
        rec->spouse = other;
        rec->marriage = parentsMrin;
        rec->chart = number;
        rec->previousChart = chart;
        rec->firstContinuation = -1;
        rec->previousPosition = position;
        rec->generation = depth;
        AppendPage(0, std::move(rec), 0);
    }
    Ped().queue.push_back(PendingChart{depth, number, rin});
    ++Ped().nextChart;
}

class PedigreeWorker : public ICollectWorker {
public:
    bool Start(ICollectProgress* progress) override
    {
        while (!Ped().queue.empty()) {
            SetCollectCounter(progress, Collection().nextPage);
            const PendingChart item = Ped().queue.front();
            for (size_t i = 1; i < Collection().pageIndex.size(); ++i) {
                auto* e = static_cast<PedigreePageEntry*>(Collection().pageIndex[i].get());
                if (e->collector == kCollectorPedigree && e->kind == 0 && e->chart && e->chart->rin == item.rin) {
                    e->chart->firstContinuation = Ped().nextChart;
                    break;
                }
            }
            const ParentFamily parents = GetParentFamily(item.rin);
            Assign(parents.father, parents.mother, parents.marriage, item.chart, 2, item.depth + 1, progress);
            if (!CollectCancelled(progress))
                Assign(parents.mother, parents.father, parents.marriage, item.chart, 3, item.depth + 1, progress);
            if (CollectCancelled(progress))
                return false;
            Ped().queue.pop_front();   // keeps (2)
        }
        if (Ped().indexWanted)
            for (int32_t start = 0; start < Collection().lineCounter; start += Ped().options.indexRowsPerPage)
                AppendPage(1, nullptr, start);
        return true;
    }
};

bool IsPedigreeEntry(const std::unique_ptr<CollectPageEntry>& e)
{
    return e && e->collector == kCollectorPedigree;
}

void SortIndex()
{
    Ped().sorted = true;   // keeps (4): one rewrite, whatever happens
    static const IndexSortLayout layout{kRowSize, kKeyUnits, 112, ComparePedigreeIndexKeys, IDS_PEDINDEX_SORT_START,
                                    IDS_PEDINDEX_SORT_FAILED, IDS_PEDIGREE_CHART};
    if (!SortIndexRows(Collection().host, Collection().indexFile, Collection().lineCounter, layout))
        Collection().lineCounter = 0;   // nothing readable: the index pages print empty
}

} // namespace

std::wstring MakePedigreeIndexKey(const wchar_t* surname, const wchar_t* firstGiven, const wchar_t* secondGiven)
{
    return MakeNameIndexKey(surname, firstGiven, secondGiven, 30, 24);
}

int ComparePedigreeIndexKeys(const void* a, const void* b)
{
    const IndexRowKeys<kKeyUnits> keys(a, b);
    const wchar_t* ka = keys.a;
    const wchar_t* kb = keys.b;
    // Word by word in the program's collation: a key that begins with its
    // blank (no surname) has an empty first word and sorts first.
    auto nextWord = [](const wchar_t* k, int& i, int& start, int& len) {
        int j = i;
        while (j < kKeyUnits && k[j] == L' ')
            ++j;
        if (i >= kKeyUnits || j == kKeyUnits)
            return false;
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

int64_t PedigreeFormulaChartNumber(int generationsPerChart, int64_t chart, int64_t position)
{
    const int64_t span = (int64_t)1 << std::max(0, std::min(30, generationsPerChart - 1));
    return span * (chart - 2) + position + 2;
}

int CollectPedigreeChart(const PedigreeOptions& options)
{
    Collection().Begin(options.host);
    if (options.mode == 0)
        return 1;
    if (options.generationsPerChart < 2) {
        RunMessage(options.host, IDS_PEDIGREE_GENS_PER_CHART, IDS_PEDIGREE_CHART, MB_ICONEXCLAMATION);
        return 0;
    }
    if (options.indexWanted && options.indexRowsPerPage < 1) {
        RunMessage(options.host, IDS_PEDIGREE_INDEX_ROWS, IDS_PEDIGREE_CHART, MB_ICONEXCLAMATION);
        return 0;
    }
    Ped() = PedigreeState();
    Ped().options = options;
    Ped().highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    if (!OpenCollectTempFile(Collection(), Collection().tempFile, kTempStart, L"~JXDUPPD.TMP", PerRecordFileSize(Ped().highestRin, 8),
                             Ped().highestRin, 8))
        return 0;
    Ped().indexWanted = options.indexWanted != 0;
    if (Ped().indexWanted &&
        !OpenCollectTempFile(Collection(), Collection().indexFile, kIndexStart, L"pedindex",
                             (uint64_t)std::max(1, Ped().highestRin) * kRowSize, 0, 0)) {
        if (options.indexOnly) {
            FreePedigreeCollection();
            return 0;
        }
        Ped().indexWanted = false;
    }
    if (options.mode == 1)
        Ped().options.totalGenerations = std::min(options.totalGenerations, options.generationsPerChart);
    SetReportPictureMode(1);
    Collection().nextPage = 1;
    Collection().lineCounter = 0;
    Ped().sorted = false;
    Ped().nextChart = options.nextChart;

    // The first chart's spouse: the partner with the other RIN.
    int32_t spouse = 0;
    int32_t husband = 0, wife = 0;
    if (options.marriage && GetSpouses(options.marriage, husband, wife)) {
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
        AppendPage(0, std::move(rec), 0);
    }
    AppendIndexRow(options.rin, options.firstChart, 1);
    if (spouse)
        AppendIndexRow(spouse, options.firstChart, 0);
    if (options.rin >= 1 && options.rin <= Ped().highestRin)
        WritePlacement(options.rin, options.firstChart, 1);

    const ParentFamily parents = GetParentFamily(options.rin);
    if (Ped().options.totalGenerations > 1 && (Ped().indexWanted || options.mode == 2) &&
        (parents.father || parents.mother)) {
        Assign(parents.father, parents.mother, parents.marriage, options.firstChart, 2, 2, nullptr);
        Assign(parents.mother, parents.father, parents.marriage, options.firstChart, 3, 2, nullptr);
    }
    if (!Ped().queue.empty() || Ped().indexWanted) {
        PedigreeWorker worker;
        if (!RunCollection(options.host, worker, IDS_PEDIGREE_CHART, 1, true)) {
            FreePedigreeCollection();
            return 0;
        }
    }
    Ped().queue.clear();
    if (Ped().formulaOverflow) {
        // keeps (5): the whole collection again with sequential numbers,
        // which the user is told once.
        FreePedigreeCollection();
        RunMessage(options.host, IDS_PEDIGREE_FORMULA_OVERFLOW, IDS_PEDIGREE_CHART, MB_ICONINFORMATION);
        PedigreeOptions sequential = options;
        sequential.numbering = 1;
        return CollectPedigreeChart(sequential);
    }
    const int pages = (int)std::count_if(Collection().pageIndex.begin(), Collection().pageIndex.end(), IsPedigreeEntry);
    if (pages == 0)
        FreePedigreeCollection();
    return pages;
}

void FreePedigreeCollection()
{
    Ped().queue.clear();
    if (!CollectorHoldsPages(Collection(), kCollectorPedigree, true))
        return;
    Collection().indexFile.Close();
    ReleaseCollectorPages(Collection(), kCollectorPedigree);
}

int FindPedigreeChartEntry(int32_t rin, PedigreePlacement& out)
{
    out = PedigreePlacement();
    uint8_t rec[8];
    if (!Collection().tempFile.ReadRecord(rin, rec, 8))
        return 0;
    const int32_t chart = (int32_t)GetU32LE(rec);
    if (chart == 0)
        return 0;
    out.chart = chart;
    out.position = (int32_t)GetU32LE(rec + 4);
    return 1;
}

void UpdatePedigreeRecord(int32_t rin, int32_t chart, int32_t position)
{
    PedigreePlacement placed;
    if (!FindPedigreeChartEntry(rin, placed))
        WritePlacement(rin, chart, position);
}

const PedigreePageEntry* SortPedigreeIndex(int page)
{
    for (const auto& e : Collection().pageIndex) {
        if (!IsPedigreeEntry(e))
            continue;
        auto* p = static_cast<const PedigreePageEntry*>(e.get());
        if (p->page != page)
            continue;
        if (p->kind == 1 && !Ped().sorted)
            SortIndex();
        return p;
    }
    return nullptr;
}

bool ReadPedigreeRecord(int32_t row, int32_t out[3])
{
    uint8_t rec[12];
    if (row < 0 || row >= Collection().lineCounter || !Ped().sorted ||
        !Collection().indexFile.ReadAt((int64_t)row * 12, rec, 12))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = (int32_t)GetU32LE(rec + 4 * i);
    return true;
}

int32_t PedigreeIndexRowCount()
{
    return Collection().lineCounter;
}
