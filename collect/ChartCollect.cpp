// collect/ChartCollect.cpp
// See ChartCollect.h. Keeps its invariants (1)-(4).
#include "collect/ChartCollect.h"

#include "afx/ByteOrder.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"

#include <algorithm>

namespace {

// Ancestry walk states.
enum : uint8_t { kStateMotherStarted = 0, kStateBoxPlaced = 1, kStateFatherDone = 2, kStateNew = 3 };

struct AncestryItem {
    int32_t person = 0;
    int32_t child = 0;            // through whom the person was reached (first person: itself)
    int32_t parents = 0;          // MRIN of the person's parents' family, 0 = go no further
    int32_t mother = 0;           // the mother still to be walked
    int32_t childFamily = 0;      // the family in which the person is a parent
    int generation = 1;           // 1 for the first person
    uint8_t state = kStateNew;
    uint8_t sex = 0;
};

struct DescendancyItem {
    int32_t number = 0;           // RIN (I) or MRIN (M)
    int generation = 1;
    uint8_t pending = 1;          // 1 until the row is placed
    char last = 'Y';              // Y: last of its siblings
    char kind = 'I';
};

struct ChartState : CCollectorPart {
    static const int kSlot = kPartChart;
    void Free() override { FreeChartCollection(); }
    bool descendancy = false;
    int chartKind = 0;            // 1: wall chart
    int32_t first = 0;            // RIN of the chart's first person
    int rowsFirst = 1, rowsLater = 1;
    int limit = 1;                // generations
    int deepest = 0;
    int repeat = 0;
    int32_t highestRin = 0, highestMrin = 0;
    uint16_t legend = 0;
    bool failed = false;          // a placement record could not be written
    std::vector<AncestryItem> stack;
    std::vector<DescendancyItem> list;
};

// The collector's part of the active collection.
ChartState& Chart() { return Collection().Part<ChartState>(); }

const CollectStart& StartOf(bool descendancy)
{
    static const CollectStart ancestry{IDS_ANCESTRY_CHART, IDS_ANCESTRY_CHART, IDS_COLLECT_TEMP_FILE};
    static const CollectStart descend{IDS_DESCENDANCY_CHART, IDS_DESCENDANCY_CHART, IDS_COLLECT_TEMP_FILE};
    return descendancy ? descend : ancestry;
}

bool ValidRin(int32_t n) { return n >= 1 && n <= Chart().highestRin; }
bool ValidMrin(int32_t n) { return n >= 1 && n <= Chart().highestMrin; }

bool PersonExists(int32_t rin)
{
    return ValidRin(rin) && K5_GetRIN(rin, kRinIndividual, kNavExact) == rin;
}

// Placement record {page, second} of a RIN; zeros when unreadable.
void ReadPlacement(int32_t rin, int32_t& page, int32_t& second)
{
    uint8_t rec[8] = {};
    page = second = 0;
    if (Collection().tempFile.ReadRecord(rin, rec, 8)) {
        page = (int32_t)GetU32LE(rec);
        second = (int32_t)GetU32LE(rec + 4);
    }
}

void WritePlacement(int32_t rin, int32_t page, int32_t second)
{
    uint8_t rec[8];
    PutU32LE(rec, (uint32_t)page);
    PutU32LE(rec + 4, (uint32_t)second);
    if (!Collection().tempFile.WriteRecord(rin, rec, 8))
        TempWriteFailed(Collection(), StartOf(Chart().descendancy), Chart().failed);
}

// Places one row: a new page when the current one is full (2).
void PlaceRow(ICollectProgress* progress, const std::vector<int32_t>& path, const std::vector<uint16_t>& states)
{
    const int perPage = std::max(1, Collection().pageCounter <= 1 ? Chart().rowsFirst : Chart().rowsLater);
    if (Collection().lineCounter >= perPage) {
        ++Collection().pageCounter;
        SetCollectCounter(progress, Collection().pageCounter);
        std::unique_ptr<ChartPageEntry> entry(new ChartPageEntry);
        entry->page = Collection().pageCounter;
        entry->path = path;
        entry->states = states;
        Collection().pageIndex.push_back(std::move(entry));
        Collection().lineCounter = 1;
    } else {
        ++Collection().lineCounter;
    }
}

void AncestryPath(std::vector<int32_t>& path, std::vector<uint16_t>& states)
{
    path.clear();
    states.clear();
    for (const AncestryItem& it : Chart().stack) {
        path.push_back(it.person);
        states.push_back(it.state);
    }
}

// An item for a parent reached through `child`.
AncestryItem ParentItem(int32_t parent, const AncestryItem& child)
{
    AncestryItem it;
    it.person = parent;
    it.child = child.person;
    it.parents = GetParentFamily(parent).marriage;
    it.childFamily = child.parents;
    it.generation = child.generation + 1;
    it.state = kStateNew;
    it.sex = (uint8_t)K5_GetSex(parent);
    return it;
}

// Sets the child field of a parent's placement record when it is still empty.
void ClaimParent(int32_t parent, int32_t child)
{
    int32_t page, through;
    ReadPlacement(parent, page, through);
    if (through == 0)
        WritePlacement(parent, page, child);
}

// One item of the ancestry walk.
void AncestryStep(ICollectProgress* progress)
{
    const size_t top = Chart().stack.size() - 1;
    AncestryItem it = Chart().stack[top];
    Chart().deepest = std::max(Chart().deepest, it.generation);
    if (it.generation >= Chart().limit)
        it.parents = 0;
    switch (it.state) {
    case kStateNew: {
        it.state = kStateFatherDone;
        if (ValidMrin(it.parents)) {
            int32_t page, through;
            ReadPlacement(it.person, page, through);
            if (through != 0 && through != it.child && !(through == it.person && it.generation == 1)) {
                // Charted before through another child: cut off here (1).
                it.parents = 0;
                Chart().repeat = std::max<int>(Chart().repeat, it.generation);
            }
        }
        int32_t husband = 0, wife = 0;
        if (ValidMrin(it.parents) && GetSpouses(it.parents, husband, wife)) {
            it.mother = ValidRin(wife) ? wife : 0;
            if (it.mother)
                ClaimParent(it.mother, it.person);
            Chart().stack[top] = it;
            if (PersonExists(husband)) {
                ClaimParent(husband, it.person);
                AddChartLegendFlags(husband);
                Chart().stack.push_back(ParentItem(husband, it));
            }
            return;
        }
        break;
    }
    case kStateFatherDone: {
        std::vector<int32_t> path;
        std::vector<uint16_t> states;
        AncestryPath(path, states);
        PlaceRow(progress, path, states);
        int32_t page, through;
        ReadPlacement(it.person, page, through);
        if (through == it.child)
            WritePlacement(it.person, Collection().pageCounter, through);
        it.state = kStateBoxPlaced;
        break;
    }
    case kStateBoxPlaced:
        it.state = kStateMotherStarted;
        if (it.mother && PersonExists(it.mother)) {
            Chart().stack[top] = it;
            AddChartLegendFlags(it.mother);   // every charted person has its marks (4)
            Chart().stack.push_back(ParentItem(it.mother, it));
            return;
        }
        it.mother = 0;
        break;
    default:
        break;
    }
    Chart().stack[top] = it;
    while (!Chart().stack.empty() && Chart().stack.back().state == kStateMotherStarted)
        Chart().stack.pop_back();
}

// One item of the descendancy walk; false when no pending item is left.
bool DescendancyStep(ICollectProgress* progress)
{
    auto& list = Chart().list;
    size_t i = 0;
    while (i < list.size() && !list[i].pending)
        ++i;
    if (i == list.size())
        return false;
    Chart().deepest = std::max<int>(Chart().deepest, list[i].generation);
    {
        std::vector<int32_t> path;
        std::vector<uint16_t> kinds;
        for (size_t k = 0; k <= i; ++k) {
            path.push_back(list[k].number);
            kinds.push_back((uint16_t)list[k].kind);
        }
        PlaceRow(progress, path, kinds);
    }
    DescendancyItem it = list[i];
    if (it.kind == 'I') {
        int32_t page, row;
        ReadPlacement(it.number, page, row);
        if (page != 0) {   // reached before: the row stays, the walk does not repeat (1)
            RemoveChartChain(Chart().list, i);
            return true;
        }
        WritePlacement(it.number, Collection().pageCounter, Collection().lineCounter);
    }
    list[i].pending = 0;
    std::vector<DescendancyItem> inserted;
    if (it.kind == 'I') {
        std::vector<int32_t> marriages;
        GetMarriages(it.number, marriages);
        for (int32_t m : marriages)
            if (ValidMrin(m))
                inserted.push_back(DescendancyItem{m, it.generation, 1, 'N', 'M'});
    } else if (it.generation < Chart().limit) {
        std::vector<int32_t> children;
        GetChildren(it.number, children);
        for (int32_t c : children) {
            if (!PersonExists(c))
                continue;
            AddChartLegendFlags(c);
            inserted.push_back(DescendancyItem{c, it.generation + 1, 1, 'N', 'I'});
        }
        if (!inserted.empty() && Chart().chartKind == 1)
            --Collection().lineCounter;   // the wall chart gives the marriage's row back
    }
    if (inserted.empty()) {
        RemoveChartChain(Chart().list, i);
        return true;
    }
    inserted.back().last = 'Y';
    list.insert(list.begin() + (std::ptrdiff_t)i + 1, inserted.begin(), inserted.end());
    return true;
}

class ChartWorker : public ICollectWorker {
public:
    bool Start(ICollectProgress* progress) override
    {
        Collection().lineCounter = 8000;   // the first row opens page 1
        Collection().pageCounter = 0;
        Chart().deepest = Chart().repeat = 0;
        if (!PersonExists(Chart().first)) {
            FinishCollect(progress, 0, 0);
            return false;
        }
        AddChartLegendFlags(Chart().first);
        if (Chart().descendancy) {
            Chart().list.push_back(DescendancyItem{Chart().first, 1, 1, 'Y', 'I'});
        } else {
            AncestryItem it;
            it.person = it.child = Chart().first;
            it.parents = GetParentFamily(Chart().first).marriage;
            it.sex = (uint8_t)K5_GetSex(Chart().first);
            Chart().stack.push_back(it);
            WritePlacement(Chart().first, 0, Chart().first);
        }
        return Slice(progress);
    }
    bool Continue(ICollectProgress* progress) override { return Slice(progress); }
    void Done(int first, int second) override
    {
        deepest = first;
        repeat = second;
    }
    int deepest = 0, repeat = 0;

private:
    // At most 50 items, then the dialog's messages, then a continuation (3).
    bool Slice(ICollectProgress* progress)
    {
        for (int n = 0; n < 50; ++n) {
            bool more = !Chart().failed;
            if (more && Chart().descendancy) {
                more = DescendancyStep(progress);
            } else if (more) {
                if (!Chart().stack.empty())
                    AncestryStep(progress);
                more = !Chart().stack.empty();
            }
            if (!more) {
                FinishCollect(progress, Chart().deepest, Chart().descendancy ? 0 : Chart().repeat);
                return false;
            }
        }
        ServiceProgress(progress);
        if (!CollectCancelled(progress))
            RequestCollectContinue(progress);
        return false;
    }
};

int CollectChart(bool descendancy, int& generations, int& repeat, int32_t rin, int rowsFirst, int rowsLater,
                 int chartKind, ICollectHost* host)
{
    Collection().Begin(host);
    Chart().legend = 0;
    Chart().failed = false;
    Chart().descendancy = descendancy;
    Chart().chartKind = chartKind;
    Chart().first = rin;
    Chart().rowsFirst = rowsFirst;
    Chart().rowsLater = rowsLater;
    Chart().limit = std::max(1, generations);
    Chart().highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    Chart().highestMrin = K5_GetHighestRecordNumber(kKindMarriage);
    repeat = 0;
    const CollectStart& start = StartOf(descendancy);
    if (!OpenCollectTempFile(Collection(), Collection().tempFile, start, L"~JXDUPPD.TMP", PerRecordFileSize(Chart().highestRin, 8),
                             Chart().highestRin, 8))
        return 0;
    SetReportPictureMode(1);
    ChartWorker worker;
    const bool complete = RunCollection(host, worker, start.captionId, 0, true);
    Chart().stack.clear();
    Chart().list.clear();
    if (!complete || Chart().failed) {
        // Cancelled or a record could not be written: nothing is printed (2 of the protocol).
        FreeChartCollection();
        return 0;
    }
    generations = worker.deepest;
    repeat = descendancy ? 0 : worker.repeat;
    int pages = 0;
    for (const auto& e : Collection().pageIndex)
        if (e && e->collector == kCollectorChart)
            ++pages;
    if (pages == 0)
        FreeChartCollection();
    return pages;
}

} // namespace

int CollectAncestryChart(int& generations, int& repeat, int32_t rin, int rowsFirstPage, int rowsLaterPages,
                         ICollectHost* host)
{
    return CollectChart(false, generations, repeat, rin, rowsFirstPage, rowsLaterPages, 0, host);
}

int CollectDescendancyChart(int& generations, int& repeat, int32_t rin, int rowsFirstPage, int rowsLaterPages,
                            int chartKind, ICollectHost* host)
{
    return CollectChart(true, generations, repeat, rin, rowsFirstPage, rowsLaterPages, chartKind, host);
}

void FreeChartCollection()
{
    Chart().stack.clear();
    Chart().list.clear();
    if (CollectorHoldsPages(Collection(), kCollectorChart, false))
        ReleaseCollectorPages(Collection(), kCollectorChart);
}

const ChartPageEntry* FindChartPageEntry(int page)
{
    return FindPageEntry<ChartPageEntry>(Collection(), kCollectorChart, page);
}

bool ReadChartPlacement(int32_t rin, int32_t& page, int32_t& second)
{
    page = second = 0;
    if (rin < 1 || !Collection().tempFile.IsOpen())
        return false;
    ReadPlacement(rin, page, second);
    return page != 0 || second != 0;
}

uint16_t GetChartLegendFlags()
{
    return Chart().legend;
}

void AddChartLegendFlags(int32_t individual)
{
    std::vector<int32_t> links;
    if (K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), individual, 0) <= 0)
        return;
    if (links.size() > 1)
        Chart().legend |= kLegendSeveralParents;
    CFamilyLink link;
    if (K5_GetRecord(links[0], kKindFamilyLink, &link, 0, kNavExact) != 1)
        return;
    auto mark = [](char code) {
        switch (code) {
        case 'a': Chart().legend |= kLegendAdopted; break;
        case 'g': Chart().legend |= kLegendGuardian; break;
        case 's': Chart().legend |= kLegendSealed; break;
        default: break;
        }
    };
    const char father = link.GetFatherRelationship(), mother = link.GetMotherRelationship();
    mark(father);
    if (mother != father && mother != 'b')
        mark(mother);
}
