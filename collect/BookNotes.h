// collect/BookNotes.h
// The persons' notes and the source notes of a book, measured on the
// printer's device context into page entries, for both book collectors.
//
// Notes paragraphs are split at every "\r\n\r\n". A paragraph is marked
// when its first or second character is '!', confidential when its first
// or second character is '~'. Which paragraphs a book prints is decided
// once, by GetBookNotesText: the measurer takes every paragraph of that
// text, and the renderer prints the same text, so a page entry's offset
// into it means the same to both.
//
// Page entries made here (see AhnentafelCollect.h for the fields):
//  notes embedded after an entry: part 0, start item 1, highlight 1;
//  notes at the end of the book: part 1, start item 1; the section's first
//   page highlight 0, the others 1; the section heading takes 7 half-lines,
//   each person's name line 2 (a new page first when fewer than 4 are left);
//  source notes: part 3, record = the chapter, start item = the footnote
//   (0-based), lines done = the line within the footnote. At the end of a
//   chapter the heading takes 4 half-lines (a new page, highlight 0, when
//   fewer than 6 are left) and continuation pages have highlight 1. At the
//   end of the book the section begins on a page of its own (highlight 2,
//   heading 3 half-lines), then 4 more (a new page, highlight 3, when
//   fewer than 6 are left); its continuation pages have highlight 3.
//  A paragraph, and the source notes as a whole, are followed by one
//  half-line; one is given back after the last.
// Invariants:
//  (1) one filter decides the printed paragraphs: the user's marked-only
//      and confidential choices with the first-or-second-character rule,
//      so nothing kept private is printed and marked paragraphs are found
//      whatever leads them;
//  (2) the notes section at the end and the source-notes section at the
//      end each begin once, each with its own "begun" flag;
//  (3) the source notes of chapter g end at chapter mark g; without that
//      mark at the citation count;
//  (4) footnote labels are measured as printed: the number the footnote
//      has in the text (counted from the chapter's first footnote with
//      end-of-chapter notes).
// Calls: the book layout, the collection protocol, the K5_ functions, the
// footnote texts, the settings store (BkRpt).
#ifndef KYV_COLLECT_BOOKNOTES_H
#define KYV_COLLECT_BOOKNOTES_H

#include "reports/framework/ReportSettingsSnapshot.h"
#include "reports/framework/StyleTags.h"

class CCollection;
class ICollectProgress;

#include <cstdint>
#include <string>

// The book state's sourceNotesStarted: the source-notes section at the
// end of the book has begun.

// The paragraphs of a note text that a book prints, in order, joined by
// "\r\n\r\n", each without its marks ('!' or '~' among its first two
// characters): with markedOnly only marked paragraphs, with confidential
// also confidential ones. Empty paragraphs are left out.
std::wstring FilterBookNotes(const std::wstring& note, bool markedOnly, bool confidential);
// Calls fn(offset, paragraph) for every paragraph of a notes text split at
// "\r\n\r\n", in order (offset: UTF-16 units into the text where the
// paragraph begins); stops at the first call that returns false. False when
// a call stopped it.
template <class Fn>
bool ForEachNotesParagraph(const std::wstring& text, Fn fn)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(L"\r\n\r\n", pos);
        if (end == std::wstring::npos)
            end = text.size();
        if (!fn((int)pos, text.substr(pos, end - pos)))
            return false;
        pos = end + 4;
    }
    return true;
}
// The books' choice of note paragraphs (BkRpt MarkedOnly and Confident)
// in a run's settings, taken once for a collection or a printing.
struct BookNotesFilter {
    bool markedOnly = false;
    bool confidential = false;
};
BookNotesFilter ReadBookNotesFilter(const ReportSettingsSnapshot& run);
// The notes text of an individual as books print it; empty when none.
std::wstring GetBookNotesText(int32_t rin, const BookNotesFilter& filter);

// Measures the notes of entry `entryIndex` (placed id: its placement
// record gets the notes page at the end of the book). photo (in/out): the
// entry's photo is beside the text; startLeft: the half-lines left where
// the entry began; numberIndent: taken off with the photo in photo mode 1.
// 1 when at least one paragraph was measured, 0 otherwise (also when a
// page could not be begun).
int MeasureBookNotes(CCollection& coll, int32_t entryIndex, int32_t placedId, const std::wstring& text,
                     ICollectProgress* progress, bool& photo, int startLeft, int numberIndent, ReportStyleFonts& fonts);

// Measures the source notes not measured yet up to the end of chapter g
// (or of the book). 1 when footnotes were measured, else 0.
int MeasureBookFootnotes(CCollection& coll, int32_t chapter, ICollectProgress* progress, ReportStyleFonts& fonts);

#endif
