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

// One ancestor on the walk's stack. It stays there until the mother's side is finished, so the
// items below the top form the chain of children back to the first person. The state goes 3, 2, 1,
// 0: father's line first, then the person's own row, then the mother's line.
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

// State of one chart run, kept as a part of the collection. Page entries, page counter and line
// counter live in the owner instead. The part is reused by the next run, so CollectChart resets
// the legend and the failure flag before walking; the legend stays readable after the walk has
// ended.
struct ChartState : CCollectorPart {
    static const int kSlot = kPartChart;
    void Free() override { FreeChartCollection(Owner()); }
    bool descendancy = false;
    int chartKind = 0;            // 1: wall chart
    int32_t first = 0;            // RIN of the chart's first person
    int rowsFirst = 1, rowsLater = 1;
    int limit = 1;                // generations
    int deepest = 0;
    int repeat = 0;
    // Read once at the start of a run; the upper bounds for every record number taken from a link
    // during the walk.
    int32_t highestRin = 0, highestMrin = 0;
    uint16_t legend = 0;
    bool failed = false;          // a placement record could not be written
    std::vector<AncestryItem> stack;
    // Holds, in print order, the placed items from the first person to the current one, followed
    // by the pending ones. Finished branches are erased, so everything before the first pending
    // item is that item's own chain of ancestors and marriages.
    std::vector<DescendancyItem> list;
};

const CollectStart& StartOf(bool descendancy)
{
    static const CollectStart ancestry{IDS_ANCESTRY_CHART, IDS_ANCESTRY_CHART, IDS_COLLECT_TEMP_FILE};
    static const CollectStart descend{IDS_DESCENDANCY_CHART, IDS_DESCENDANCY_CHART, IDS_COLLECT_TEMP_FILE};
    return descendancy ? descend : ancestry;
}

bool ValidRin(ChartState& st, int32_t n) { return n >= 1 && n <= st.highestRin; }
bool ValidMrin(ChartState& st, int32_t n) { return n >= 1 && n <= st.highestMrin; }

bool PersonExists(ChartState& st, int32_t rin)
{
    // The range test comes first, so an impossible number is never looked up. The exact lookup
    // then has to return the same number, which rules out an unused number inside the range.
    return ValidRin(st, rin) && K5_GetRIN(rin, kRinIndividual, kNavExact) == rin;
}

// Placement record {page, second} of a RIN; zeros when unreadable.
void ReadPlacement(ChartState& st, int32_t rin, int32_t& page, int32_t& second)
{
    uint8_t rec[8] = {};
    page = second = 0;
    if (st.Owner().tempFile.ReadRecord(rin, rec, 8)) {
        page = (int32_t)GetU32LE(rec);
        second = (int32_t)GetU32LE(rec + 4);
    }
}

void WritePlacement(ChartState& st, int32_t rin, int32_t page, int32_t second)
{
    uint8_t rec[8];
    PutU32LE(rec, (uint32_t)page);
    PutU32LE(rec + 4, (uint32_t)second);
    if (!st.Owner().tempFile.WriteRecord(rin, rec, 8))
        TempWriteFailed(st.Owner(), StartOf(st.descendancy), st.failed);
}

// Places one row: a new page when the current one is full (2).
void PlaceRow(ChartState& st, ICollectProgress* progress, const std::vector<int32_t>& path,
              const std::vector<uint16_t>& states)
{
    // The capacity is that of the page being filled, not of the one about to open. With 3
    // first-page rows and 4 later rows, row 4 opens page 2 and row 8 opens page 3. The lower bound
    // of 1 makes a zero or negative count give one row a page.
    const int perPage = std::max(1, st.Owner().pageCounter <= 1 ? st.rowsFirst : st.rowsLater);
    if (st.Owner().lineCounter >= perPage) {
        ++st.Owner().pageCounter;
        SetCollectCounter(progress, st.Owner().pageCounter);
        std::unique_ptr<ChartPageEntry> entry(new ChartPageEntry);
        entry->page = st.Owner().pageCounter;
        // The path is stored only when a row opens a page, so it ends with the item of that page's
        // first row.
        entry->path = path;
        entry->states = states;
        st.Owner().pageIndex.push_back(std::move(entry));
        st.Owner().lineCounter = 1;
    } else {
        ++st.Owner().lineCounter;
    }
}

// Copies the stack from the first person up to the current one. For a first person 5 with father 7
// and mother 8, a page opened by 7's row gets path 5, 7 with states 2, 2; one opened by 8's row
// gets 5, 8 with states 0, 2. State 0 below the top thus means the chain goes on through the
// mother, state 2 through the father.
void AncestryPath(ChartState& st, std::vector<int32_t>& path, std::vector<uint16_t>& states)
{
    path.clear();
    states.clear();
    for (const AncestryItem& it : st.stack) {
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
void ClaimParent(ChartState& st, int32_t parent, int32_t child)
{
    int32_t page, through;
    ReadPlacement(st, parent, page, through);
    if (through == 0)
        WritePlacement(st, parent, page, child);
}

// One item of the ancestry walk.
void AncestryStep(ChartState& st, ICollectProgress* progress)
{
    const size_t top = st.stack.size() - 1;
    AncestryItem it = st.stack[top];
    st.deepest = std::max(st.deepest, it.generation);
    // A person at the limit still gets a row but no parents. With a limit of 3, generation 3 is
    // charted and generation 4 is never pushed.
    if (it.generation >= st.limit)
        it.parents = 0;
    switch (it.state) {
    case kStateNew: {
        it.state = kStateFatherDone;
        if (ValidMrin(st, it.parents)) {
            int32_t page, through;
            ReadPlacement(st, it.person, page, through);
            // Suppose X was claimed through 7 and is now reached through 8. The record says 7, the
            // item says 8, so the parents are dropped and X's generation goes into the repeat
            // value. X still gets a second row. A person without a valid parents' family is not
            // tested, since there is nothing to cut off.
            if (through != 0 && through != it.child && !(through == it.person && it.generation == 1)) {
                // Charted before through another child: cut off here (1).
                it.parents = 0;
                st.repeat = std::max<int>(st.repeat, it.generation);
            }
        }
        int32_t husband = 0, wife = 0;
        if (ValidMrin(st, it.parents) && GetSpouses(it.parents, husband, wife)) {
            it.mother = ValidRin(st, wife) ? wife : 0;
            // The mother is claimed before the father's line is walked. If she also turns up
            // further back in that line, she is cut off there and her ancestors are charted at
            // this nearer place.
            if (it.mother)
                ClaimParent(st, it.mother, it.person);
            st.stack[top] = it;
            if (PersonExists(st, husband)) {
                ClaimParent(st, husband, it.person);
                AddChartLegendFlags(st.Owner(), husband);
                st.stack.push_back(ParentItem(husband, it));
            }
            // With no father on record nothing was pushed, so the next step takes this same item
            // again and places its row.
            return;
        }
        break;
    }
    case kStateFatherDone: {
        std::vector<int32_t> path;
        std::vector<uint16_t> states;
        AncestryPath(st, path, states);
        // The row comes before the record is written, because PlaceRow may open a new page and the
        // record needs the page the row ended up on.
        PlaceRow(st, progress, path, states);
        int32_t page, through;
        ReadPlacement(st, it.person, page, through);
        // Only the arrival that owns the claim records its page; a repeated row leaves the first
        // box's page untouched.
        if (through == it.child)
            WritePlacement(st, it.person, st.Owner().pageCounter, through);
        it.state = kStateBoxPlaced;
        break;
    }
    case kStateBoxPlaced:
        it.state = kStateMotherStarted;
        if (it.mother && PersonExists(st, it.mother)) {
            st.stack[top] = it;
            AddChartLegendFlags(st.Owner(), it.mother);   // every charted person has its marks (4)
            st.stack.push_back(ParentItem(it.mother, it));
            return;
        }
        it.mother = 0;
        break;
    default:
        break;
    }
    st.stack[top] = it;
    // An item in state 0 below the top was only waiting for its mother's line, so when that line
    // ends the whole run of such items goes at once. The loop stops at a child in state 2, whose
    // father's line has just ended and whose own row comes next.
    while (!st.stack.empty() && st.stack.back().state == kStateMotherStarted)
        st.stack.pop_back();
}

// One item of the descendancy walk; false when no pending item is left.
bool DescendancyStep(ChartState& st, ICollectProgress* progress)
{
    auto& list = st.list;
    size_t i = 0;
    while (i < list.size() && !list[i].pending)
        ++i;
    if (i == list.size())
        return false;
    st.deepest = std::max<int>(st.deepest, list[i].generation);
    {
        std::vector<int32_t> path;
        std::vector<uint16_t> kinds;
        for (size_t k = 0; k <= i; ++k) {
            path.push_back(list[k].number);
            kinds.push_back((uint16_t)list[k].kind);
        }
        PlaceRow(st, progress, path, kinds);
    }
    DescendancyItem it = list[i];
    if (it.kind == 'I') {
        int32_t page, row;
        ReadPlacement(st, it.number, page, row);
        if (page != 0) {   // reached before: the row stays, the walk does not repeat (1)
            RemoveChartChain(st.list, i);
            return true;
        }
        // Written after PlaceRow, so both counters already describe this person's row. A page
        // other than 0 is also what marks the person as reached for later arrivals.
        WritePlacement(st, it.number, st.Owner().pageCounter, st.Owner().lineCounter);
    }
    list[i].pending = 0;
    std::vector<DescendancyItem> inserted;
    if (it.kind == 'I') {
        std::vector<int32_t> marriages;
        GetMarriages(it.number, marriages);
        // Marriages keep the person's generation and are added even at the limit; only the step to
        // children counts. With a limit of 3, marriages of generation 3 get their rows but bring
        // in no children.
        for (int32_t m : marriages)
            if (ValidMrin(st, m))
                inserted.push_back(DescendancyItem{m, it.generation, 1, 'N', 'M'});
    } else if (it.generation < st.limit) {
        std::vector<int32_t> children;
        GetChildren(it.number, children);
        for (int32_t c : children) {
            if (!PersonExists(st, c))
                continue;
            AddChartLegendFlags(st.Owner(), c);
            inserted.push_back(DescendancyItem{c, it.generation + 1, 1, 'N', 'I'});
        }
        // The next child then takes the line the marriage had. If the marriage had just opened a
        // page, the counter drops from 1 to 0 and the child becomes row 1 of that page, whose path
        // still ends with the marriage.
        if (!inserted.empty() && st.chartKind == 1)
            --st.Owner().lineCounter;   // the wall chart gives the marriage's row back
    }
    if (inserted.empty()) {
        // A childless marriage or an unmarried person is finished at once. Removing it also
        // removes the parents it was the last open branch of, which keeps the front of the list a
        // pure chain.
        RemoveChartChain(st.list, i);
        return true;
    }
    // Exactly one item of each inserted group carries the mark, and it must be the final one:
    // RemoveChartChain goes up to the parent only from there.
    inserted.back().last = 'Y';
    list.insert(list.begin() + (std::ptrdiff_t)i + 1, inserted.begin(), inserted.end());
    return true;
}

class ChartWorker : public ICollectWorker {
public:
    explicit ChartWorker(ChartState& state) : st(state) {}
    bool Start(ICollectProgress* progress) override
    {
        st.Owner().lineCounter = 8000;   // the first row opens page 1
        st.Owner().pageCounter = 0;
        st.deepest = st.repeat = 0;
        if (!PersonExists(st, st.first)) {
            FinishCollect(progress, 0, 0);
            return false;
        }
        AddChartLegendFlags(st.Owner(), st.first);
        if (st.descendancy) {
            st.list.push_back(DescendancyItem{st.first, 1, 1, 'Y', 'I'});
        } else {
            AncestryItem it;
            it.person = it.child = st.first;
            it.parents = GetParentFamily(st.first).marriage;
            it.sex = (uint8_t)K5_GetSex(st.first);
            st.stack.push_back(it);
            // The first person is claimed through itself with page 0. Its own item has itself as
            // child and so passes the test, while a later arrival as somebody's ancestor is cut
            // off.
            WritePlacement(st, st.first, 0, st.first);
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
            // A failed write is noticed here, before the next item, and ends the walk early;
            // CollectChart then discards what was collected.
            bool more = !st.failed;
            if (more && st.descendancy) {
                more = DescendancyStep(st, progress);
            } else if (more) {
                if (!st.stack.empty())
                    AncestryStep(st, progress);
                more = !st.stack.empty();
            }
            if (!more) {
                FinishCollect(progress, st.deepest, st.descendancy ? 0 : st.repeat);
                return false;
            }
        }
        ServiceProgress(progress);
        // After Cancel no continuation is requested, so no further slice runs.
        if (!CollectCancelled(progress))
            RequestCollectContinue(progress);
        return false;
    }

    ChartState& st;
};

int CollectChart(CCollection& c, bool descendancy, int& generations, int& repeat, int32_t rin, int rowsFirst,
                 int rowsLater, int chartKind, ICollectHost* host)
{
    c.Begin(host);
    ChartState& st = c.Part<ChartState>();
    st.legend = 0;
    st.failed = false;
    st.descendancy = descendancy;
    st.chartKind = chartKind;
    st.first = rin;
    st.rowsFirst = rowsFirst;
    st.rowsLater = rowsLater;
    // The limit must be taken before the walk, since the same parameter later returns the deepest
    // generation reached. On a failure or Cancel it keeps the caller's value, while repeat is
    // already 0.
    st.limit = std::max(1, generations);
    st.highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    st.highestMrin = K5_GetHighestRecordNumber(kKindMarriage);
    repeat = 0;
    const CollectStart& start = StartOf(descendancy);
    // The file is sized by the highest RIN, not by the number of people charted, because records
    // are addressed directly by RIN.
    if (!OpenCollectTempFile(c, c.tempFile, start, L"~JXDUPPD.TMP", PerRecordFileSize(st.highestRin, 8), st.highestRin, 8))
        return 0;
    SetReportPictureMode(1);
    ChartWorker worker(st);
    const bool complete = RunCollection(host, worker, start.captionId, 0, true);
    st.stack.clear();
    st.list.clear();
    if (!complete || st.failed) {
        // Cancelled or a record could not be written: nothing is printed (2 of the protocol).
        FreeChartCollection(c);
        return 0;
    }
    generations = worker.deepest;
    repeat = descendancy ? 0 : worker.repeat;
    int pages = 0;
    for (const auto& e : c.pageIndex)
        if (e && e->collector == kCollectorChart)
            ++pages;
    if (pages == 0)
        FreeChartCollection(c);
    return pages;
}

} // namespace

int CollectAncestryChart(CCollection& c, int& generations, int& repeat, int32_t rin, int rowsFirstPage,
                         int rowsLaterPages, ICollectHost* host)
{
    return CollectChart(c, false, generations, repeat, rin, rowsFirstPage, rowsLaterPages, 0, host);
}

int CollectDescendancyChart(CCollection& c, int& generations, int& repeat, int32_t rin, int rowsFirstPage,
                            int rowsLaterPages, int chartKind, ICollectHost* host)
{
    return CollectChart(c, true, generations, repeat, rin, rowsFirstPage, rowsLaterPages, chartKind, host);
}

void FreeChartCollection(CCollection& c)
{
    ChartState& st = c.Part<ChartState>();
    st.stack.clear();
    st.list.clear();
    if (CollectorHoldsPages(c, kCollectorChart, false))
        ReleaseCollectorPages(c, kCollectorChart);
}

const ChartPageEntry* FindChartPageEntry(const CCollection& c, int page)
{
    return FindPageEntry<ChartPageEntry>(c, kCollectorChart, page);
}

bool ReadChartPlacement(CCollection& c, int32_t rin, int32_t& page, int32_t& second)
{
    page = second = 0;
    if (rin < 1 || !c.tempFile.IsOpen())
        return false;
    ReadPlacement(c.Part<ChartState>(), rin, page, second);
    // In an ancestry chart a parent can be claimed without having a box, for example a mother
    // whose record does not exist. The result is then true with page 0, so callers have to test
    // the page before using it.
    return page != 0 || second != 0;
}

uint16_t GetChartLegendFlags(CCollection& c)
{
    return c.Part<ChartState>().legend;
}

void AddChartLegendFlags(CCollection& c, int32_t individual)
{
    ChartState& st = c.Part<ChartState>();
    std::vector<int32_t> links;
    if (K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), individual, 0) <= 0)
        return;
    // Having several parents' families is marked here, but the relationship marks below come from
    // the first link alone.
    if (links.size() > 1)
        st.legend |= kLegendSeveralParents;
    CFamilyLink link;
    if (K5_GetRecord(links[0], kKindFamilyLink, &link, 0, kNavExact) != 1)
        return;
    auto mark = [&st](char code) {
        switch (code) {
        case 'a': st.legend |= kLegendAdopted; break;
        case 'g': st.legend |= kLegendGuardian; break;
        case 's': st.legend |= kLegendSealed; break;
        default: break;
        }
    };
    const char father = link.GetFatherRelationship(), mother = link.GetMotherRelationship();
    // Flags are only ever added, so calling this twice for one person changes nothing. A father's
    // code 'a' with a mother's code 'g' gives 0x0010 | 0x0100 = 0x0110.
    mark(father);
    if (mother != father && mother != 'b')
        mark(mother);
}
