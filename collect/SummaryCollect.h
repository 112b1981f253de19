// collect/SummaryCollect.h
// The individual summary collector: measures each person's summary (facts
// with footnotes, ordinances, description, contact block, parents,
// marriages, notes and numbered sources) with the report's fixed heights,
// one person or every person of a selection in record-number order, and
// leaves one SummaryPageEntry per printed page in the collection's pageIndex.
// Units: 0.001 inch. A line is 170; the gaps are 255, 340, 425, 510, 595,
// 680, 850 and 1190. Notes and sources count in note lines.
// Invariants:
//  (1) every entry of one person shares the person's footnote list and
//      repeat flags;
//  (2) a RIN that does not exist or cannot be read adds no page;
//  (3) every page step places at least one line: a page too short for a
//      line ends the person's notes or sources there;
//  (4) Cancel is seen between persons and within a person's notes.
// Calls: the collection protocol, the styled-text wrapper, the footnote
// numbering, the K5_ functions, the picture mode of reports.
#ifndef KYV_COLLECT_SUMMARYCOLLECT_H
#define KYV_COLLECT_SUMMARYCOLLECT_H

#include "collect/CollectProtocol.h"
#include "reports/framework/ReportSettingsSnapshot.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitArray;

// One printed page of the individual summary.
struct SummaryPageEntry : FootnotedPageEntry {
    SummaryPageEntry(Numbers numbers, Flags flags)
        : FootnotedPageEntry(kCollectorSummary, std::move(numbers), std::move(flags)) {}
    int32_t rin = 0;          // the person
    int32_t page = 0;         // 1-based over the report
    int32_t part = 0;         // 0 first page, 1 facts continue, 2 parents, 3 marriages and children, 4 notes, 5 sources
    int32_t style = 0;        // part 5 continuation: style in force where the footnote resumes
    int32_t item = 0;         // see the part (fact area, parent link, marriage-table row, note offset, footnote index)
    int32_t position = 0;     // part 1 item 0: fact row; part 5: lines printed, or the style at a footnote's start
    // (the base's footnotes and repeat flags are shared by the person, keeps (1))
};

// The report options the collector reads.
struct SummarySettings {
    int showOrv = 0, confident = 0, notes = 1, source = 1, contact = 0, parInd = 0;
    int markedOnly = 0, comments = 1, actText = 1, titleOnly = 0;
};
// The settings of a run (IndRpt keys) and ShowORV.
SummarySettings ReadSummarySettings(const ReportSettingsSnapshot& run);

struct SummaryOptions {
    ICollectHost* host = nullptr;   // the run's host; null: the progress dialog
    int32_t rin = 0;              // the person, or 0 with a selection
    int fgrSourceNotes = 0;       // stored only
    HDC dc = nullptr;             // the printer's, body font selected, MM_HIENGLISH
    int textWidth = 0;
    int usableHeight = 0;
    int noteLineHeight = 0;
    int photoHeight = 0;          // photo area height
    const CBitArray* selection = nullptr;   // every set bit from 1 is a RIN to summarise
    int headerHeight = 700;       // header area height
    int photoReserve = 0;         // the photo area is kept for every person
    SummarySettings settings;
};

// The family links that tie the person to parents whose marriage is known,
// in stored order; only the first without `all`. The parents table prints
// one row per link (its parents' marriage), so the collector and the
// renderer count the same rows.
std::vector<int32_t> SummaryParentLinks(int32_t rin, bool all);

// One row of the marriages table: a marriage (child 0), or one child of the
// marriage named by the row before it. Part 3 page entries count these
// rows: their item is the index of the row the page resumes at.
struct SummaryFamilyRow {
    int32_t marriage = 0;
    int32_t child = 0;   // 0: the marriage's own row
};
std::vector<SummaryFamilyRow> SummaryMarriageRows(int32_t rin);

// The page count, 0 when nothing was measured or the run was cancelled.
int CollectIndividualSummary(CCollection& c, const SummaryOptions& options);
void FreeIndividualSummaryCollection(CCollection& c);
// The entry whose page number is `page`, or null.
const SummaryPageEntry* GetSummaryPageEntry(const CCollection& c, int page);

#endif
