// collect/BookCollect.cpp
// See BookCollect.h. Keeps its invariants (1) and (2).
#include "collect/BookCollect.h"

#include "afx/ByteOrder.h"
#include "collect/BookIndex.h"
#include "collect/BookLayout.h"
#include "collect/BookNotes.h"
#include "collect/EntryText.h"
#include "collect/Footnotes.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"

#include <algorithm>
#include <new>

// Holds the state that a book's collector, its layout and its page entries work from, and carries
// a run from start to release. StartBookCollection must come first, because OpenBookCitations
// reads the stored options to decide on the index, and AppendBookPage hands each new page the
// citation lists OpenBookCitations stored. During the walk, placement records go to the temp file
// by id while pages are appended with rising numbers. FinishBookCollection then adds the index
// pages and counts, and FreeBookCollection lets the shared lists, index and pages go.
BookCollectionState& BookCollection(CCollection& coll) { return coll.Part<BookCollectionState>(); }

namespace {

// The placement file's start texts, for a write error.
const CollectStart kPlacementFileStart{IDS_AHN_PROGRESS, IDS_AHNENTAFEL_CHART, IDS_COLLECT_TEMP_FILE};

// The settings of a run started without those it read: the built-in
// defaults.
const std::shared_ptr<const ReportSettingsSnapshot>& DefaultBookSettings()
{
    // Built on the first call and then shared, so runs without settings point at one unchanging
    // object.
    static const std::shared_ptr<const ReportSettingsSnapshot> defaults = std::make_shared<const ReportSettingsSnapshot>();
    return defaults;
}

} // namespace

// The fonts are a member and so are set up before Begin runs in the body. The options may still
// lack settings here, since StartBookCollection fills in only its own copy.
BookCollectionRun::BookCollectionRun(CCollection& collection, const BookOptions& options)
    : m_fonts(collection, (options.settings ? options.settings : DefaultBookSettings())->Options)
{
    collection.Begin(options.host);
}

void OpenBookCitations(CCollection& coll, std::shared_ptr<std::vector<int32_t>> citations,
                       std::shared_ptr<std::vector<uint8_t>> flags, const CollectStart& indexStart, int32_t highestRin)
{
    BookCollection(coll).citations = std::move(citations);
    BookCollection(coll).citationFlags = std::move(flags);
    // A new list rather than a cleared one, so pages still holding an earlier list keep their
    // marks.
    BookCollection(coll).chapterMarks = std::make_shared<std::vector<int32_t>>();
    if (BookCollection(coll).options.index)
        OpenBookIndex(coll, indexStart, highestRin);
    BookCollection(coll).indexSorted = 0;
    // The counter doubles as the slot of the next index record, so it must be 0 before the first
    // one is written.
    coll.lineCounter = 0;
}

const BookOptions& GetBookOptions(CCollection& coll) { return BookCollection(coll).options; }

const BookMeasures& GetBookMeasures(CCollection& coll) { return BookCollection(coll).measures; }

void TakeBookSettings(BookOptions& options)
{
    // The collectors never read the settings store: a run started without
    // the settings it read collects with the built-in defaults.
    if (!options.settings)
        options.settings = DefaultBookSettings();
}

void StartBookCollection(CCollection& coll, const BookOptions& options, UINT captionId)
{
    // The old options are wiped before the new ones are copied, so the caller must not pass the
    // reference GetBookOptions returns.
    BookCollection(coll).options = BookOptions();
    BookCollection(coll).measures = BookMeasures();
    BookCollection(coll).failed = false;
    BookCollection(coll).options = options;
    BookOptions& o = BookCollection(coll).options;
    TakeBookSettings(o);
    // These lower bounds must stand before the measures: halfLineHeight is the divisor for
    // photoLines below.
    o.halfLinesPerPage = std::max(1, o.halfLinesPerPage);
    o.indexColumns = std::max(1, o.indexColumns);
    o.halfLineHeight = std::max(1, o.halfLineHeight);
    BookMeasures& m = BookCollection(coll).measures;
    m.photoMode = o.photoOpt ? (o.photoPlace ? 2 : 1) : 0;
    m.photoWidth = o.photoX + 50;
    // Rounds to the nearest half-line: with a height of 10, a photoY of 124 gives 129 / 10 = 12
    // and 125 gives 130 / 10 = 13.
    m.photoLines = (o.photoY + (o.halfLineHeight + 1) / 2) / o.halfLineHeight;
    BookCollection(coll).messageCaption = captionId;
    BookCollection(coll).mode = o.mode;
    BookCollection(coll).rootRin = o.rin;
    coll.nextPage = 1;
    BookCollection(coll).generation = 1;
    // No half-lines left means no printed page is open yet; AppendBookPage sets a full page.
    BookCollection(coll).linesLeft = 0;
    BookCollection(coll).footnotesDone = 0;
    BookCollection(coll).notesStarted = 0;
    BookCollection(coll).sourceNotesStarted = 0;
}

void CapBookGenerations(CCollection& coll, int most)
{
    // The lower bound is applied last, so the result is at least 1 even if most is not: 40 with
    // most 32 gives 32, 0 gives 1.
    BookCollection(coll).options.generations = std::max(1, std::min(BookCollection(coll).options.generations, most));
}

bool BookCollectionFailed(CCollection& coll) { return BookCollection(coll).failed; }

void MarkBookCollectionFailed(CCollection& coll) { BookCollection(coll).failed = true; }

bool AppendBookPage(CCollection& coll, ICollectProgress* progress, int32_t i, int32_t part, int32_t startItem,
                    int32_t highlight, int32_t linesDone, int32_t style)
{
    // The nothrow form yields null when the entry cannot be allocated, so the shortage can be told
    // and the run marked failed.
    std::unique_ptr<ReportPageEntry> e(
        new (std::nothrow) ReportPageEntry(kCollectorBook, i, part, startItem, linesDone, highlight, style,
                                           BookCollection(coll).citations, BookCollection(coll).citationFlags));
    if (!e) {
        RunMessage(coll.host, IDS_AHN_NO_MEMORY, BookCollection(coll).messageCaption, MB_ICONEXCLAMATION);
        BookCollection(coll).failed = true;
        return false;
    }
    // The number is taken after the entry exists, so a failed allocation leaves no gap; nextPage -
    // 1 is the last page given out.
    e->page = coll.nextPage++;
    e->pageInRecord = 1;
    e->chapterMarks = BookCollection(coll).chapterMarks;
    coll.pageIndex.push_back(std::move(e));
    if (progress)
        bookprogress::Counter(coll, progress, coll.nextPage - 1);
    // A full page is granted; the height of a heading is not taken off here.
    BookCollection(coll).linesLeft = BookCollection(coll).options.halfLinesPerPage;
    return true;
}

void PutBookRecord(uint8_t* out, const BookRecordValues& values)
{
    for (size_t k = 0; k < values.size(); ++k)
        PutU32LE(out + 4 * k, values[k]);
}

BookRecordValues GetBookRecord(const uint8_t* in)
{
    BookRecordValues values;
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = GetU32LE(in + 4 * k);
    return values;
}

void WriteBookRinRecord(CCollection& coll, int32_t id, const BookRinRecord& r)
{
    uint8_t rec[16];
    PutBookRecord(rec, {r.number, (uint32_t)r.generation, (uint32_t)r.page, (uint32_t)r.notesPage});
    // The id is widened before multiplying so that a large one cannot overflow; id 5 fills bytes
    // 80 to 95. An id below 1 skips the write and is handled as a failed one.
    if (id < 1 || !coll.tempFile.WriteAt((int64_t)id * 16, rec, 16))
        TempWriteFailed(coll, kPlacementFileStart, BookCollection(coll).failed);
}

bool ReadBookRinRecord(CCollection& coll, int32_t id, BookRinRecord& out)
{
    // Cleared first, so a caller that ignores the result sees number 0, which means not placed.
    out = BookRinRecord();
    uint8_t rec[16];
    if (id < 1 || !coll.tempFile.IsOpen() || !coll.tempFile.ReadAt((int64_t)id * 16, rec, 16))
        return false;
    const BookRecordValues v = GetBookRecord(rec);
    out = BookRinRecord{v[0], (int32_t)v[1], (int32_t)v[2], (int32_t)v[3]};
    return true;
}

const ReportPageEntry* GetBookPageEntry(CCollection& coll, int page)
{
    return FindPageEntry<ReportPageEntry>(coll, kCollectorBook, page);
}

void FreeBookCollection(CCollection& coll, bool entriesHeld)
{
    // Worked out before anything is let go, since the release at the end depends on it.
    const bool held = entriesHeld || CollectorHoldsPages(coll, kCollectorBook, true);
    // A reset gives up this state's share; a list lives on while a page entry or the book's
    // collector still holds it.
    BookCollection(coll).citations.reset();
    BookCollection(coll).citationFlags.reset();
    BookCollection(coll).chapterMarks.reset();
    DropFootnoteScope(coll);
    CloseBookIndex(coll);
    if (held)
        ReleaseCollectorPages(coll, kCollectorBook);
}

void AppendBookIndexPages(CCollection& coll, const std::function<bool(int32_t row, bool first)>& newPage)
{
    const BookOptions& o = BookCollection(coll).options;
    // With 100 half-lines and 2 columns the first page takes (50 - 5) * 2 = 90 rows and later ones
    // 97 / 2 * 2 = 96, so 200 rows begin pages at 0, 90 and 186.
    const int32_t firstRows = (o.halfLinesPerPage / 2 - 5) * o.indexColumns;
    const int32_t rowsPerPage = (o.halfLinesPerPage - 3) / 2 * o.indexColumns;
    // Besides telling the user, this keeps the loop's step above 0, without which it would not
    // end. At least 12 half-lines are needed.
    if (firstRows <= 0 || rowsPerPage <= 0) {
        RunMessage(coll.host, IDS_BOOK_SHORT_PAGE, BookCollection(coll).messageCaption, MB_ICONEXCLAMATION);
        return;
    }
    // The first page is made even when no index row was written.
    if (!newPage(0, true))
        return;
    for (int32_t k = firstRows; k < coll.lineCounter; k += rowsPerPage)
        if (!newPage(k, false))
            return;
}

int FinishBookCollection(CCollection& coll, bool web, const std::function<bool(int32_t row, bool first)>& newIndexPage)
{
    // Web pages have no page entries to count, so the last number given out is the answer and no
    // index pages are added.
    if (web)
        return coll.nextPage - 1;
    if (BookCollection(coll).indexWanted && !coll.pageIndex.empty())
        AppendBookIndexPages(coll, newIndexPage);
    // Counted after the index pages so that they are included. The failed flag is not looked at
    // here; the collector has to check it.
    return CountPageEntries(coll, kCollectorBook);
}

bool BookHasPhotoArea(CCollection& coll, int32_t rin)
{
    // The picture is looked up only when photos are on and no space is reserved; with the reserve
    // the person does not matter.
    return BookCollection(coll).measures.photoMode != 0 &&
           (BookCollection(coll).options.photoReserve || GetPrimaryPictureSize(rin, kKindIndividual, nullptr) == 1);
}

EntryTextOptions BookEntryTextOptions(CCollection& coll, int generation, int indicatorsFrom, int confidential,
                                      EntryFootnotes* footnotes)
{
    if (footnotes)
        footnotes->collection = &coll;   // the collector numbers in its own collection's scope
    return BookEntryTextOptions(BookCollection(coll).options, generation, indicatorsFrom, confidential, footnotes);
}

EntryTextOptions BookEntryTextOptions(const BookOptions& o, int generation, int indicatorsFrom, int confidential,
                                      EntryFootnotes* footnotes)
{
    EntryTextOptions t;
    t.mode = kEntryReport;
    t.numberOption = o.numberOption;
    t.suppressRin = o.suppressRin;
    t.capitalise = o.capSurname;
    t.orv = o.orv;
    t.otherEvents = o.otherEvents;
    // With indicatorsFrom 2, generation 1 gets 0 and generation 2 onwards gets the chosen
    // indicator.
    t.parentsIndicator = generation >= indicatorsFrom ? o.parInd : 0;
    t.relationshipIndicator = generation >= indicatorsFrom ? o.relInd : 0;
    t.sourceNotes = o.sourceNotes;
    t.confidential = confidential;
    t.footnotes = footnotes;
    return t;
}
