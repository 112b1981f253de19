// collect/BookCollect.h
// The collection base both books share (the Ahnentafel book and the
// modified register book): the book options and the measures made from
// them, the collection state that the layout, notes, source notes and name
// index share, the placement records of the collection's temp file, the
// page entries, the entry-text options and picture test of an entry, and
// the freeing of all of it. Each book's collector starts it with
// StartBookCollection and adds its own walk (collect/AhnentafelCollect.h,
// collect/RegisterCollect.h); neither includes the other.
//
// Placement file (the collection's tempFile), one 16-byte LE BookRinRecord per id at
// id x 16: number, generation, page of the entry, page of the person's
// notes at the end (0 none).
// Invariants:
//  (1) the options and measures are those StartBookCollection was given last,
//      with the page, index and line values at least 1;
//  (2) a failure (a placement record not written, a page not added) is
//      told once and stays until the next StartBookCollection; the collector
//      then ends with 0.
// Calls: the collection protocol, the entry text options, the picture
// services, the program's message box.
#ifndef KYV_COLLECT_BOOKCOLLECT_H
#define KYV_COLLECT_BOOKCOLLECT_H

#include "collect/BookIndex.h"
#include "collect/BookLayout.h"
#include "collect/EntryText.h"
#include "collect/FamilyGroupCollect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

const int kBookMaxGenerations = 32;
const int kBookPageLimit = 14000;

// The 16-byte record of one placement.
struct BookRinRecord {
    uint32_t number = 0;          // 0 = not placed yet
    int32_t generation = 0;
    int32_t page = 0;
    int32_t notesPage = 0;
};

// What the caller chooses (the book reports: the BkRpt settings; the web
// export: its Web settings).
struct BookOptions {
    ICollectHost* host = nullptr;   // the run's host; null: the progress dialog
    int mode = 0;                 // 0 printed book, 2 web pages
    int32_t rin = 0;              // first person
    int sourceNotes = 0, otherNotes = 0, embedNotes = 0, endChapter = 0;
    int index = 0, newPage = 0;
    int numberOption = 0, suppressRin = 0, capSurname = 0, orv = 0;
    int generations = 1;          // capped by each book
    int repeat = 0;               // 0 stop the line, 1 number again, 2 repeat the entry
    HDC dc = nullptr;             // printed book: the printer's or preview's
    int textWidth = 7500;         // 0.001 inch
    int halfLinesPerPage = 32;    // web pages: entries per page
    HFONT notesFont = nullptr;
    int photoOpt = 0, photoPlace = 0, photoReserve = 0, photoX = 0, photoY = 0;
    int halfLineHeight = 1;
    int indexColumns = 1;
    int otherEvents = 0, parInd = 0, relInd = 0, actText = 0, comments = 0;
    // The settings the run read when it started; null: the built-in defaults.
    std::shared_ptr<const ReportSettingsSnapshot> settings;
};
// Gives the options the built-in default settings when they have none.
void TakeBookSettings(BookOptions& options);

// The options of the collection in progress.
const BookOptions& GetBookOptions(CCollection& coll);
// Values derived from the options when the collection starts.
struct BookMeasures {
    int photoMode = 0;            // 0 no photos, 1 photo below the number, 2 beside it
    int photoWidth = 0;           // PhotoX + 50, 0.001 inch
    int photoLines = 0;           // half-lines the photo is high
};
const BookMeasures& GetBookMeasures(CCollection& coll);

// ---- Book collection state (both books) --------------------------------------------
// The books' common part of a collection.
struct BookCollectionState : CCollectorPart {
    static const int kSlot = kPartBook;
    BookOptions options;          // of the collection in progress
    BookMeasures measures;        // derived from them at the start
    bool failed = false;          // (2)
    int32_t mode = 0;
    int32_t rootRin = 0;
    int32_t generation = 1;
    int32_t linesLeft = 0;        // printed: half-lines left; web: entries on the page
    int32_t footnotesDone = 0;
    int32_t notesStarted = 0;
    int32_t sourceNotesStarted = 0;   // BookNotes.h (2)
    int32_t indexSorted = 0;
    std::shared_ptr<std::vector<int32_t>> citations;
    std::shared_ptr<std::vector<uint8_t>> citationFlags;
    std::shared_ptr<std::vector<int32_t>> chapterMarks;
    UINT messageCaption = 0;      // the caption of the book's messages (set by each collector)
    ReportStyleFonts textFonts;   // the book fonts in use (BookLayout.h)
    ReportStyleFonts notesFonts;
    bool indexWanted = false;     // the name index is collected (BookIndex.h)
    CollectStart indexStart{};    // its file's start texts
    int32_t indexHighest = 0;     // the highest RIN it takes
    BookIndexEntry indexEntry;    // the entry GetBookIndexEntry gave last
    bookprogress::Pacing pacing;  // BookLayout.h
};
// The books' part of a collection.
BookCollectionState& BookCollection(CCollection& coll);
// What a book collection holds while it runs: the book fonts (from the
// options record the run took) and the entry settings read once; made
// first, it frees all its run's collection holds and begins the collection
// with the run's host.
class BookCollectionRun {
public:
    BookCollectionRun(CCollection& collection, const BookOptions& options);
    BookCollectionRun(const BookCollectionRun&) = delete;
    BookCollectionRun& operator=(const BookCollectionRun&) = delete;

private:
    const BookFontsInUse m_fonts;
};

// Starts the book collection's state: the options, the measures derived
// from them, no failure (keeps (1), (2)); the mode, first person and
// caption of the options; page 1, generation 1, nothing laid out.
void StartBookCollection(CCollection& coll, const BookOptions& options, UINT captionId);
// Opens what the book's texts cite and index: the citation lists (the
// collector's own, which the page entries share), no chapter marks yet,
// the name index when the options ask for it (its file named by `start`);
// no index line counted.
void OpenBookCitations(CCollection& coll, std::shared_ptr<std::vector<int32_t>> citations,
                       std::shared_ptr<std::vector<uint8_t>> flags, const CollectStart& indexStart, int32_t highestRin);
// The generations of the options in progress capped to 1 .. most.
void CapBookGenerations(CCollection& coll, int most);
// Whether a failure ended the collection (2); marking it is the writers'
// and the collectors' own (a failure they told).
bool BookCollectionFailed(CCollection& coll);
void MarkBookCollectionFailed(CCollection& coll);

// Begins a new printed page (page in record 1); half-lines per page left.
// False (message 4629 told) when the page could not be added.
bool AppendBookPage(CCollection& coll, ICollectProgress* progress, int32_t record, int32_t part, int32_t startItem,
                    int32_t highlight, int32_t linesDone, int32_t style);
// The 16 bytes of a per-person record in either book's temp file: four
// 32-bit values, LE, in order.
using BookRecordValues = std::array<uint32_t, 4>;
void PutBookRecord(uint8_t* out, const BookRecordValues& values);
BookRecordValues GetBookRecord(const uint8_t* in);
// Writes the record of a placement id (a failed write is told once).
void WriteBookRinRecord(CCollection& coll, int32_t id, const BookRinRecord& record);
// The record of a placement id; false (zeros) when it was never written.
bool ReadBookRinRecord(CCollection& coll, int32_t id, BookRinRecord& out);
// The book's page entry with that page number, or null.
const ReportPageEntry* GetBookPageEntry(CCollection& coll, int page);
// Frees the shared state, the page entries, the name index and the
// placement file; harmless when nothing is held. entriesHeld: the book's
// own entries were held (the pictures' mode ends with them too).
void FreeBookCollection(CCollection& coll, bool entriesHeld = false);
// Entry n of a book's entries, or null past the end.
template <class Entry>
const Entry* BookEntryAt(const std::vector<Entry>& entries, int n)
{
    return n >= 0 && n < (int)entries.size() ? &entries[(size_t)n] : nullptr;
}

// The name-index pages after the entries: the first (with the heading)
// beginning at row 0, then one a page's rows; each made by newPage (row,
// first), which returns false when the page could not be added (no more
// are made then). Too short a page for a line of the index is told under
// the book's caption and makes none.
void AppendBookIndexPages(CCollection& coll, const std::function<bool(int32_t row, bool first)>& newPage);
// The page count of a complete book collection: a web book's pages as
// numbered; else the book's page entries, after the name-index pages are
// appended by newIndexPage as above when the index is wanted and the book
// has pages.
int FinishBookCollection(CCollection& coll, bool web, const std::function<bool(int32_t row, bool first)>& newIndexPage);
// Lets a book's entries go; whether it held any.
template <class Entry>
bool DropBookEntries(std::vector<Entry>& entries)
{
    const bool held = !entries.empty();
    entries.clear();
    entries.shrink_to_fit();
    return held;
}

// The person has a picture area in the printed book (pictures on, and a
// primary picture or the reserve).
bool BookHasPhotoArea(CCollection& coll, int32_t rin);
// The entry text options of a book's text of a generation: the options'
// name, number, event and indicator choices (the indicators from
// generation `indicatorsFrom` on), the confidential choice and the
// footnote state with its chapter scope. The first form takes the options
// of the collection's book in progress and numbers the footnotes in that
// collection.
EntryTextOptions BookEntryTextOptions(CCollection& coll, int generation, int indicatorsFrom, int confidential,
                                      EntryFootnotes* footnotes);
EntryTextOptions BookEntryTextOptions(const BookOptions& o, int generation, int indicatorsFrom, int confidential,
                                      EntryFootnotes* footnotes);

#endif
