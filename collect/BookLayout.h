// collect/BookLayout.h
// What both book collectors (and the book renderer) share to lay a book
// out in half-lines: the two style font sets of a book and the flow of a
// styled text down the page, line by line, with its page breaks.
//
// Units: widths in 0.001 inch (the report's MM_HIENGLISH mapping);
// vertical space in half-lines, half the text height of the measuring font;
// every printed line takes 2. The book state's linesLeft (BookCollect.h) holds
// the half-lines left on the page being filled.
//
// Font sets of a book (fonts in logical units of the DC they are used on;
// heights are character heights, made as negative LOGFONT heights):
//   text set (entry text): plain 150 normal weight, italic 150, bold 150
//     extra-bold, small 100 normal; in the report face;
//   notes set (notes and source notes): the NotesRpt font of the options
//     record, height = points x 1000 / 72; italic = the same with italic
//     toggled, bold = twice the weight (at most 900); no small font.
// Invariants:
//  (1) a flow never begins a page without placing a line on it: a page is
//      begun only before a line, and a line is always placed after it;
//  (2) the photo beside an entry narrows lines only until the first page
//      break of that entry (the flow clears the photo flag there);
//  (3) a flow that cannot begin a page stops at once and reports it.
// Calls: the styled-text wrapper, gdi32 (fonts), the options record.
#ifndef KYV_COLLECT_BOOKLAYOUT_H
#define KYV_COLLECT_BOOKLAYOUT_H

#include "reports/framework/StyleTags.h"

class CCollection;
class COptions;
class ICollectProgress;

#include <cstdint>
#include <functional>
#include <string>

// The report face, and the NotesRpt description of the options record a
// run took.
std::wstring BookReportFace();
std::wstring BookNotesFontDescription(const COptions& options);

// The two font sets of a book, made together and deleted together.
class CBookFontSets {
public:
    // notesFont: a font description (face;weight[ Italic];Npt), normally
    // the options record's NotesRpt.
    CBookFontSets(const wchar_t* textFace, const wchar_t* notesFont);
    ~CBookFontSets();
    CBookFontSets(const CBookFontSets&) = delete;
    CBookFontSets& operator=(const CBookFontSets&) = delete;
    ReportStyleFonts text;
    ReportStyleFonts notes;
};

// The two sets of the report face and the NotesRpt font of the run's
// options record made the sets of the collection's book state for the
// lifetime of the object.
class BookFontsInUse {
public:
    BookFontsInUse(CCollection& collection, const COptions& options);
    ~BookFontsInUse();
    BookFontsInUse(const BookFontsInUse&) = delete;
    BookFontsInUse& operator=(const BookFontsInUse&) = delete;

private:
    CCollection& m_collection;
    CBookFontSets m_sets;
};

// The sets of the collection in progress (style bytes start at 0) are
// the book state's textFonts and notesFonts; their fonts are valid while
// the collector runs.

// One text flowing down the page.
struct BookTextFlow {
    HDC dc = nullptr;
    ReportStyleFonts* fonts = nullptr;
    int firstWidth = 0;        // 0.001 inch, the first line; 0: as the further lines
    int width = 0;             // further lines
    int firstEstimate = 1;     // characters per line when the text cannot be analysed
    int estimate = 1;
    int narrowing = 0;         // taken off further lines while the photo is beside them
    int photoLines = 0;        // the photo is beside the lines while fewer half-lines than this are used
    bool* photo = nullptr;     // in/out: set while the photo narrows lines; cleared by a page break
    int startLeft = 0;         // half-lines left where the photo's block began
    bool paragraphBreaks = false;  // "\r\n\r\n" costs one more half-line (entry texts)
    int offsetBase = 0;        // added to offsets handed to newPage
};

// Begins a new page before a line; offset = UTF-16 units into the text
// (plus offsetBase) where the page begins, line = lines of this flow placed
// before it. False when no page could be added: the flow stops (keeps (3)).
using BookNewPageFn = std::function<bool(int offset, int line)>;

// Flows the text down the page from the book state's linesLeft: before each line, when
// fewer than 2 half-lines are left, newPage is called (and the photo flag
// cleared); each line takes 2; the returned positions skip "\r\n" and, with
// paragraph breaks, "\r\n\r\n" for one more half-line. The number of lines
// placed, or -1 when a page could not be begun.
int FlowBookText(CCollection& coll, const wchar_t* text, BookTextFlow& flow, const BookNewPageFn& newPage);

// The flow of a notes paragraph as both books measure it: on the book's
// device context in `fonts`, `width` wide (0.001 inch), narrowed beside the
// entry's photo (in photo mode 1 by numberIndent too) while it lasts.
BookTextFlow NotesTextFlow(CCollection& coll, ReportStyleFonts& fonts, int width, int estimate, bool* photo,
                           int startLeft, int numberIndent);

// The book collectors' use of their progress dialog. Letting the dialog's
// messages through, returning to its loop for a continuation and writing
// its counter each take several round trips to the window system, too
// many to do for every entry and page of a large book. While the dialog is
// quiet they are done every kBookSliceMs or every few entries, whichever
// comes first; once a pump finds messages (a user at the dialog, a timer),
// at every chance until it is quiet again. Cancel is looked for by the
// callers for every entry as before.
namespace bookprogress {
constexpr unsigned kBookSliceMs = 20;
constexpr int kBookSliceEntries = 8;
// When one step of a book collection was last done and the chances let
// pass since.
struct Clock {
    unsigned long long at = 0;
    int passed = 0;
    // True (and the clock set again) when the step is due.
    bool Due(bool busy);
};
// The pacing of a book collection (BookCollectionState::pacing): its
// slices, its looks at the progress and its counter.
struct Pacing {
    Clock slice, pump, counter;
    bool busy = false;   // the last look at the progress found messages
};
// Begins a stretch of work between two continuations.
void BeginSlice(CCollection& coll);
// True when the work should post its continuation and return to the
// dialog's loop.
bool SliceOver(CCollection& coll);
// PumpProgressMessages when due.
void Pump(CCollection& coll, ICollectProgress* progress);
// SetCollectCounter when due; `always`: a value that must be shown (the
// end of a phase).
void Counter(CCollection& coll, ICollectProgress* progress, int value, bool always = false);
}   // namespace bookprogress

#endif
