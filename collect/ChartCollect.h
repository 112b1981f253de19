// collect/ChartCollect.h
// The ancestry and descendancy chart collectors: they walk the chosen
// person's ancestors (father's line, the person, mother's line) or
// descendants (person, marriage, its children, pre-order) in the order the
// rows are printed, give every row its page, record on which page each
// person's box stands, and keep for every page the chain of people (or
// people and marriages) from the chart's first person to the page's first
// row, so that each page can draw its lines alone.
//
// Placement file (the collection's tempFile), one record per RIN at RIN x 8, LE:
//   offset 0, 4 bytes: page of the person's box (0 = not placed yet)
//   offset 4, 4 bytes: ancestry: RIN of the child through whom the person
//                      is charted (the first person: itself);
//                      descendancy: row of the box on its page (1-based)
// Invariants:
//  (1) a person's placement record keeps the first place reached; a
//      person met again gets a row there but is not walked again, so
//      pedigree collapse, own-ancestor loops and dangling links all end;
//  (2) page 1 holds the first-page row count, every later page the
//      later-page count; each page entry's path starts at the first person;
//  (3) the walks run in slices of at most 50 items inside the progress
//      dialog and stop at the first pump after which the progress tells of Cancel;
//  (4) legend marks are added for every charted person.
// Calls: the collection protocol, the K5_ functions.
#ifndef KYV_COLLECT_CHARTCOLLECT_H
#define KYV_COLLECT_CHARTCOLLECT_H

#include "collect/CollectProtocol.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One page of an ancestry or descendancy chart.
struct ChartPageEntry : CollectPageEntry {
    ChartPageEntry() : CollectPageEntry(kCollectorChart) {}
    int32_t page = 0;                  // 1-based
    std::vector<int32_t> path;         // RINs (ancestry) or RINs and MRINs (descendancy)
    std::vector<uint16_t> states;      // ancestry: walk states; descendancy: 'I' or 'M'
};

// Legend flag bits.
enum ChartLegendFlag : uint16_t {
    kLegendSeveralParents = 0x0001,    // a person with more than one parents' family
    kLegendAdopted = 0x0010,           // relationship a
    kLegendGuardian = 0x0100,          // relationship g
    kLegendSealed = 0x1000,            // relationship s
};

// generations: in the limit, out the deepest generation placed; repeat:
// out the deepest generation at which an ancestor already charted was met
// again (0 none). Collects into the run's collection c; the page count, 0
// when nothing was collected.
int CollectAncestryChart(CCollection& c, int& generations, int& repeat, int32_t rin, int rowsFirstPage,
                         int rowsLaterPages, ICollectHost* host = nullptr);
// The same for descendants (repeat is always 0); chartKind 1 (wall
// chart): a marriage with children takes no row of its own.
int CollectDescendancyChart(CCollection& c, int& generations, int& repeat, int32_t rin, int rowsFirstPage,
                            int rowsLaterPages, int chartKind, ICollectHost* host = nullptr);
void FreeChartCollection(CCollection& c);

// Removes the descendancy walk's item at i and, while the removed one was
// the last of its siblings ('Y' in `last`), the finished item before it
// (its parent), unless that one is still pending. The collector's walk and
// the renderer's rebuilt walk keep their lists so.
template <class List>
void RemoveChartChain(List& list, size_t i)
{
    for (;;) {
        const bool wasLast = list[i].last == 'Y';
        list.erase(list.begin() + (std::ptrdiff_t)i);
        if (!wasLast || i == 0)
            return;
        --i;
        if (list[i].pending)
            return;
    }
}
// The page entry with that page number, or null.
const ChartPageEntry* FindChartPageEntry(const CCollection& c, int page);
uint16_t GetChartLegendFlags(CCollection& c);
// The placement record of a RIN (see the file comment): page and child
// (ancestry) or row (descendancy); false when there is none.
bool ReadChartPlacement(CCollection& c, int32_t rin, int32_t& page, int32_t& second);
// ORs the individual's marks into the legend flags.
void AddChartLegendFlags(CCollection& c, int32_t individual);

#endif
