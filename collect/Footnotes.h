// collect/Footnotes.h
// The numbering of citation footnotes within one report entry (a family, a
// person, a book entry): a citation cited twice in the entry keeps its
// number; a citation of a source already cited gets a new number with its
// repeat flag set, so the citation text can shorten the source's title.
// Invariants:
//  (1) the scope's numbered and sources lists are null between scopes; the
//      first NumberCitation of a scope creates them empty, and a collector
//      starting a new scope drops both (DropFootnoteScope);
//  (2) the footnote list and the repeat flags grow together, one element
//      per footnote, in footnote order;
//  (3) scope starts are 32-bit element positions of the numbered list.
// The scope belongs to the run's collection (CollectProtocol.h).
// Calls: the K5_ functions (citation records, kind 132).
#ifndef KYV_COLLECT_FOOTNOTES_H
#define KYV_COLLECT_FOOTNOTES_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "collect/CollectProtocol.h"
#include "reports/framework/Report.h"

// The footnote scope of a collection.
struct FootnoteScope : CCollectorPart {
    static const int kSlot = kPartFootnotes;
    // Every citation numbered in the scope, in footnote order; null between scopes.
    std::unique_ptr<std::vector<int32_t>> numbered;
    // Every source cited in the scope; null between scopes.
    std::unique_ptr<std::vector<int32_t>> sources;
    // The positions in numbered of the citations that read alike (the same
    // source, page, actual text and comments), by those texts: a citation is
    // compared only with the few it may read the same as, not with every
    // footnote of the scope. Emptied with the scope.
    std::unordered_map<std::wstring, std::vector<size_t>> alike;
};
// The footnote scope of the collection.
FootnoteScope& CitationScope(CCollection& c);

// Ends the footnote scope (invariant (1)).
void DropFootnoteScope(CCollection& c);

// Whether two citations read as one footnote: the same record, or the same
// source with the same page, date, actual text and comments (an imported
// citation shared by several facts is one copy per fact). False when one
// cannot be read.
bool IsSameFootnote(int32_t a, int32_t b);

// The 1-based position of the footnote that stands for the citation in a
// footnote list (the citation itself, else one it reads the same as);
// 0 when none does.
int FootnoteNumberOf(int32_t citation, const std::vector<int32_t>& footnotes);

// The 1-based footnote number the citation gets in the collection's scope; a
// citation that reads the same as one numbered in the scope gets its number.
// scopeStarts (may be null) with entryIndex > 1: element entryIndex - 2 is
// where the entry's scope begins in the numbered list.
int NumberCitation(CCollection& c, int32_t citation, std::vector<int32_t>& footnotes,
                   std::vector<uint8_t>& repeatFlags, const std::vector<int32_t>* scopeStarts, int entryIndex);

// Numbers every citation of one fact (its owner record and the fact's
// letter) as NumberCitation does, in the order the family file keeps them,
// outside any entry scope; nothing for an owner <= 0.
void NumberCitationsOf(CCollection& c, int32_t owner, char letter, std::vector<int32_t>& footnotes,
                       std::vector<uint8_t>& repeatFlags);

// What a citation applies to (0 the date, 1 the place, 2 both, 3 the whole
// fact, as stored); 3 when the citation cannot be read.
int CitationAppliesTo(int32_t citation);

// The footnote marks behind one fact: inserts the number into the ascending
// array unless it is there.
inline void AppendCitationNumber(int number, std::vector<int>& numbers)
{
    InsertSortedUnique(number, numbers);
}

// Where a citation's footnote number goes by the citation's code (what it
// applies to: 0 the date, 1 the place, 2 both, 3 the whole fact): into the
// date's and the place's marks when that cell is shown, into the general
// marks when no shown cell takes it. A code outside 0-3 places nothing.
inline void PlaceCitationMark(int number, int code, bool dateShown, bool placeShown, std::vector<int>& date,
                              std::vector<int>& place, std::vector<int>& general)
{
    if (code < 0 || code > 3)
        return;
    bool placed = false;
    if ((code == 0 || code == 2) && dateShown) {
        InsertSortedUnique(number, date);
        placed = true;
    }
    if ((code == 1 || code == 2) && placeShown) {
        InsertSortedUnique(number, place);
        placed = true;
    }
    if (!placed)
        InsertSortedUnique(number, general);
}

// The text of a footnote as the reports print it, whole (measured as it is
// printed): italic titles, the source's title alone when titleOnly, the
// citation's actual text and comments when asked, shortened when the
// source was cited before (repeat). Empty when the citation cannot be read.
std::wstring FootnoteText(int32_t citation, bool repeat, bool titleOnly, bool actualText, bool comments);

#endif
