// collect/AhnentafelCollect.h
// The Ahnentafel book collector, on the book collection base both books
// share (collect/BookCollect.h). The first
// person is number 1, the father of number n is 2n and the mother 2n + 1;
// the ancestors are walked generation by generation (breadth first, father
// before mother), one entry per posted message, each generation a chapter.
// Printed book: every page gets a ReportPageEntry (part 0 entry text, 1
// notes at the end, 2 name index, 3 source notes) from which the book
// renderer redraws it. Web pages: nothing is measured; entries are only
// numbered and given page numbers (32 per page, one generation per page, a
// couple never split).
//
// Placement file (collect/BookCollect.h): an id is the RIN at the person's first
// placement; a person placed again gets a fresh id above the highest RIN,
// so every placement has its own record and the record at the RIN keeps the
// first placement. Fresh ids lie beyond the zero-filled area.
//
// Layout contract with the book renderer (vertical space in half-lines, a
// printed line takes 2; widths in 0.001 inch; W = text width):
//  - the title takes 12 on page 1;
//  - a chapter heading takes 10 in place when at least 14 are left (14 +
//    photo lines - 4 with a photo area) and neither a new page per
//    generation nor end-of-chapter notes are chosen; else it begins a new
//    page (highlight 0) with half-lines per page - 5 left;
//  - a repeated person not repeated in full takes 3;
//  - an entry begins a new page when fewer than 2 are left, or with a
//    photo area fewer than the photo lines;
//  - the entry text (text font set) after the number "%lu.  ", whose
//    indent is its width - 400 (at least 0): first line W - photo width
//    (with a photo area) - indent - 400, further lines W - 400, less the
//    photo width (plus the indent in photo mode 1) while fewer half-lines
//    than the photo lines are used; "\r\n\r\n" costs 1 more; a page break
//    (before a line, fewer than 2 left) ends the photo's narrowing;
//  - embedded notes follow (BookNotes.h); when the text and notes ended
//    beside the photo, the entry goes on photo lines + 1 below its start;
//  - the first person's spouse paragraph: 1 half-line, then the spouse
//    text as the entry text without the indent (start item 2);
//  - one half-line follows each entry.
// Page entry fields: record = index of the entry in the book's entries the page
// begins in (name-index pages: first index record; source-notes pages: the
// chapter); page = page number; page in record = 1; part as above; start
// item 0 person text, 1 notes, 2 spouse paragraph (source notes: footnote);
// highlight 0 first page of a generation or of the index, 1 continuation;
// lines done = UTF-16 offset into the item's text where the page begins;
// style = style byte in force; footnotes, repeatFlags and chapterMarks
// shared by all pages.
// Invariants:
//  (1) numbers are unsigned 32-bit; generations are capped at 32, so 2n
//      never wraps;
//  (2) entries are only appended during the walk; child and parent links
//      are indices into the book's entries (-1 none), stable as the array grows;
//  (3) Cancel is only told through the progress; everything is freed after the
//      dialog has ended;
//  (4) pages + estimated index pages + entries never exceed 14,000: past
//      that the collection is freed and the result is 0.
// Calls: the collection protocol, the K5_ functions, the disk sort, the
// collation, the program's message box.
#ifndef KYV_COLLECT_AHNENTAFELCOLLECT_H
#define KYV_COLLECT_AHNENTAFELCOLLECT_H

#include "collect/BookCollect.h"

#include <cstdint>
#include <vector>

// One numbered ancestor, in walk order.
struct AhnentafelEntry {
    uint32_t number = 0;          // Ahnentafel number
    int32_t placedId = 0;         // the RIN, or a fresh id for a repeated placement
    int32_t rin = 0;
    int32_t family = 0;           // MRIN told with this entry, 0 none
    int32_t generation = 1;
    int32_t page = 0;             // web pages: page of the entry
    int32_t childEntry = -1;      // web pages: entry of the child through whom reached
    int32_t firstParentEntry = -1;// web pages: father's entry, else mother's
};

// ---- The Ahnentafel book's own state ------------------------------------------------
// The Ahnentafel book's entries in a collection.
struct AhnentafelBookState : CCollectorPart {
    static const int kSlot = kPartAhnentafelEntries;
    std::vector<AhnentafelEntry> entries;
    int32_t nextPlacedId = 0;
    // The footnote state of the book: one list for the whole book, numbered
    // per chapter with end-of-chapter notes (the chapter marks are the scope
    // starts); the book state's citations and flags alias its two lists.
    std::shared_ptr<EntryFootnotes> footnotes;
};
// The Ahnentafel book's part of a collection.
AhnentafelBookState& AhnentafelBook(CCollection& coll);

// The page count (printed: page entries; web: the last page number given
// out), 0 on failure or cancel (nothing is then held).
int CollectAhnentafelBook(CCollection& coll, const BookOptions& options);
// Frees the Ahnentafel book's entries and the book collection
// (FreeBookCollection); harmless when nothing is held.
void FreeAhnentafelBook(CCollection& coll);
// Entry n in walk order, or null past the end.
const AhnentafelEntry* GetBookEntry(CCollection& coll, int n);

#endif
