// collect/FamilyGroupCollect.h
// The family group record collector: chooses the families (one family, a
// typed list of family numbers, or a cascade through ancestors or
// descendants), measures each family on the printer's device context with
// the renderer's line heights, decides where each page of each family
// begins, numbers each family's citation footnotes, and leaves one
// ReportPageEntry per page in the collection's pageIndex.
//
// Visited-family file (the collection's tempFile, cascade modes only, gone when the
// collection ends): one 4-byte LE record per MRIN at MRIN x 4; a visited
// family holds its own MRIN.
// Units: 0.001 inch. Heights by Layout: 0 header 240 line 210; 1 200/165;
// 2 185/138.
// Invariants:
//  (1) a family is measured at most once per cascade (pedigree collapse);
//  (2) a family that cannot be read adds no page; the ancestor cascade goes
//      no further from it, the descendant cascade skips it and goes on
//      (Cancel still stops everything);
//  (3) all entries of one family share its footnote list and flags; pages
//      of record is filled in when the family is complete;
//  (4) every page step places at least one line: a page too short for a
//      header and lines ends the family's record there.
// Calls: the collection protocol, the styled-text wrapper, the footnote
// numbering, the K5_ functions, the citation text of reports.
#ifndef KYV_COLLECT_FAMILYGROUPCOLLECT_H
#define KYV_COLLECT_FAMILYGROUPCOLLECT_H

#include "collect/CollectProtocol.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "reports/framework/StyleTags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One printed page of a family group record (also of the books).
struct ReportPageEntry : FootnotedPageEntry {
    explicit ReportPageEntry(int kind = kCollectorFamilyGroup) : FootnotedPageEntry(kind) {}
    // A page of a record that resumes at the given place, sharing the
    // record's footnotes (kept by the base).
    ReportPageEntry(int kind, int32_t record, int32_t part, int32_t startItem, int32_t linesDone, int32_t highlight,
                    int32_t style, Numbers numbers, Flags flags)
        : FootnotedPageEntry(kind, std::move(numbers), std::move(flags)), record(record), part(part),
          startItem(startItem), highlight(highlight), style(style), linesDone(linesDone) {}
    int32_t record = 0;           // MRIN (0: a single person's record or a blank form)
    int32_t page = 0;             // 1-based over the report
    int32_t pageInRecord = 0;     // 1-based within the family's record
    int32_t pagesOfRecord = 0;    // pages of the family's record
    int32_t part = 0;             // 0 husband and wife, 1 children, 2 notes, 3 sources
    int32_t startItem = 0;        // see the part: spouse block, child, note owner, footnote
    int32_t highlight = 0;        // child through whom a cascade came (1-based); 1 on notes pages
    int32_t style = 0;            // part 3: style in force where the footnote text resumes
    int32_t linesDone = 0;        // lines already printed, or part 2: offset in the note text
    // (the base's footnotes and repeat flags are shared by the family, keeps (3))
    std::shared_ptr<std::vector<int32_t>> chapterMarks; // books: citation count at each chapter's end
};

// The report options the collector reads (the report's settings).
struct FgrSettings {
    int layout = 0;               // 0, 1, 2
    int photoOpt = 0, photoY = 0, photoRsrv = 1;
    int includeSubmit = 1, relInd = 0, parInd = 0;
    int reserveStd = 1, otherEvents = 0, confident = 0;
    int sourceNotes = 0, comments = 1, actText = 1, titleOnly = 0, markedOnly = 0;
    int notePar = 0, start1st = 0;
    int showOrv = 0;
};

struct FamilyGroupOptions {
    ICollectHost* host = nullptr;   // the run's host; null: the progress dialog
    int mode = 0;                 // 0 selected, 1 ancestor cascade, 2 descendant cascade, other: nothing
    int notesOption = 0;          // notes measured from 2 up
    int otherMarriages = 0;
    int generations = 1;          // cascade generations
    int asChild = 0;              // 1: the MRIN is the person's parents' family
    int32_t rin = 0;
    int32_t mrin = 0;
    HDC dc = nullptr;             // the printer's, body font selected, MM_HIENGLISH
    int textWidth = 0;            // 0.001 inch
    int usableHeight = 0;         // 0.001 inch
    int submitterLine = 0;
    int noteLineHeight = 0;       // text-metric height of the body font
    std::wstring numberList;      // typed family numbers, may be empty
    FgrSettings settings;
};

// The options of the family group record in a run's settings.
FgrSettings ReadFgrSettings(const ReportSettingsSnapshot& run);

// Where the next line of a note or source text begins, wrapped to `width`
// on the context (style tags followed in the set): the one wrapping rule of
// the family group record's collector and renderer. A line that starts at
// a CR LF is empty and ends there (the caller skips the pair); null when
// the text makes no progress.
const wchar_t* WrapFamilyGroupLine(const wchar_t* p, HDC dc, int width, ReportStyleFonts* set);

// The page count, or 0 (message shown, cancelled, or nothing measured).
int CollectFamilyGroupReport(CCollection& c, const FamilyGroupOptions& options);
void FreeFamilyGroupCollection(CCollection& c);
// The entry whose page number is `page`, or null.
const ReportPageEntry* GetFamilyGroupPageEntry(const CCollection& c, int page);

// Reads one item of a typed list of family numbers at pos (moved on):
// 1 at the end of the text or after an error (message 4623), else 0 with
// kind 0 (a number in first), 1 (a range first-last) or 2 (a range
// followed by an invalid character, message shown). Numbers have at most
// 10 digits and lie within the record-number range.
int ParseNumberList(int& pos, int& kind, int32_t& first, int32_t& last, const std::wstring& text);

#endif
