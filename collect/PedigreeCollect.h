// collect/PedigreeCollect.h
// The pedigree chart collector: which chart and position every ancestor
// gets, which continuation charts exist and in what order they print, and
// the optional alphabetical name index of everybody placed, printed as
// pages after the charts.
//
// Positions: the chart's first person 1; the father of position c is 2c,
// the mother 2c + 1. Generations count from 1 (the chosen person).
//
// Placement file (the collection's tempFile), one record per RIN at RIN x 8, LE:
//   offset 0, 4 bytes: chart on which the person was first placed (0 = not)
//   offset 4, 4 bytes: position on that chart
// Name index (the collection's indexFile) while collecting, one 124-byte row per
// person placed, appended:
//   offset   0, 112 bytes: sort key, 56 UTF-16 units LE: surname (units
//            0-29), first given name (30-53), two units of the second
//            given name (54-55); upper case, each part padded with blanks,
//            then every run of blanks in units 0-54 made one blank and the
//            key padded with blanks again
//   offset 112, 4 bytes: RIN
//   offset 116, 4 bytes: chart number
//   offset 120, 4 bytes: position (0 for the spouse row of the first chart)
// At the first request for an index page the rows are sorted in the
// program's collation of the keys and the file is rewritten from its start
// as 12-byte rows (bytes 112-123 of each row: RIN, chart, position).
// Invariants:
//  (1) a person reached twice (pedigree collapse) keeps the first chart and
//      position, in the placement file and in the index, and starts no
//      second continuation chart;
//  (2) continuation charts are walked first in, first out;
//  (3) index rows are counted only when written whole; a failed write is
//      told once and the index is printed as far as it was written;
//  (4) the index is rewritten as 12-byte rows exactly once, sorted or (when
//      the sort fails, told once) in the order written;
//  (5) chart numbers fit 32 bits: when a number by formula would not, the
//      user is told once and the whole collection is made again with
//      sequential numbers, so every chart record and placement agrees.
// Calls: the collection protocol, the K5_ functions, the disk sort, the
// collation, the program's message box.
#ifndef KYV_COLLECT_PEDIGREECOLLECT_H
#define KYV_COLLECT_PEDIGREECOLLECT_H

#include "collect/CollectProtocol.h"

#include <cstdint>
#include <memory>

// The record of one chart (32 bytes in the family's original layout).
struct PedigreeChartRecord {
    int32_t rin = 0;              // the chart's first person
    int32_t spouse = 0;           // that person's spouse (first chart) or the other parent
    int32_t marriage = 0;         // MRIN shown, 0 = none
    int32_t chart = 0;            // this chart's number
    int32_t previousChart = 0;    // chart on which the first person stands last
    int32_t firstContinuation = 0;// -1 until the chart's own walk starts
    int32_t previousPosition = 0; // the first person's position on that chart
    int32_t generation = 1;       // generation of the first person
};

// One printed page: a chart or a page of the name index.
struct PedigreePageEntry : CollectPageEntry {
    PedigreePageEntry() : CollectPageEntry(kCollectorPedigree) {}
    int32_t page = 0;             // 1-based
    int32_t kind = 0;             // 0 chart, 1 name-index page
    std::unique_ptr<PedigreeChartRecord> chart;   // kind 0
    int32_t firstRow = 0;         // kind 1: first index row of the page
};

// A placement: position and chart.
struct PedigreePlacement {
    int32_t position = 0;
    int32_t chart = 0;
};

struct PedigreeOptions {
    ICollectHost* host = nullptr;   // the run's host; null: the progress dialog
    int mode = 1;                 // 0 blank chart, 1 single chart, 2 with continuation charts
    int indexWanted = 0;
    int indexOnly = 0;
    int totalGenerations = 4;
    int generationsPerChart = 4;
    int32_t firstChart = 1;
    int32_t previousChart = 0;
    int32_t previousPosition = 0;
    int32_t nextChart = 2;        // first continuation chart number
    int32_t rin = 0;
    int32_t marriage = 0;         // 0 = none
    int indexRowsPerPage = 40;
    int numbering = 0;            // 0 continuation numbers by formula, else sequential
};

// The continuation chart number by formula of the person at a position of
// the last generation of a chart: 2^(generations per chart - 1) x
// (chart - 2) + position + 2, in 64 bits.
int64_t PedigreeFormulaChartNumber(int generationsPerChart, int64_t chart, int64_t position);

// The page count; 1 for mode 0 (a blank chart, nothing collected); 0 when
// nothing was collected (message shown, or cancelled).
// Collected into the run's collection c.
int CollectPedigreeChart(CCollection& c, const PedigreeOptions& options);
void FreePedigreeCollection(CCollection& c);
// 1 with the RIN's placement when it is placed, else 0 with {0, 0}. Reads
// whichever placement file the collection holds (the ancestry and
// descendancy charts' too).
int FindPedigreeChartEntry(CCollection& c, int32_t rin, PedigreePlacement& out);
// Writes the placement only when the RIN is not placed yet.
void UpdatePedigreeRecord(CCollection& c, int32_t rin, int32_t chart, int32_t position);
// The page entry with that number, or null; an index page sorts the index
// first when it is not sorted yet.
const PedigreePageEntry* SortPedigreeIndex(CCollection& c, int page);
// Sorted index row i {RIN, chart, position}, or false when i is not below
// the index row count (valid after the first index page was requested).
bool ReadPedigreeRecord(CCollection& c, int32_t row, int32_t out[3]);
// The number of index rows written.
int32_t PedigreeIndexRowCount(const CCollection& c);
// Orders two 124-byte rows by their keys in the program's collation.
int ComparePedigreeIndexKeys(const void* a, const void* b);
// The sort key of a name's parts (56 units, no terminator).
std::wstring MakePedigreeIndexKey(const wchar_t* surname, const wchar_t* firstGiven, const wchar_t* secondGiven);

#endif
