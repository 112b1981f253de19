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

BookCollectionState& BookCollection()
{
    return Collection().Part<BookCollectionState>();
}

namespace {

// The placement file's start texts, for a write error.
const CollectStart kPlacementFileStart{IDS_AHN_PROGRESS, IDS_AHNENTAFEL_CHART, IDS_COLLECT_TEMP_FILE};

} // namespace

BookCollectionRun::BookCollectionRun(ICollectHost* host)
{
    Collection().Begin(host);
}

void OpenBookCitations(std::shared_ptr<std::vector<int32_t>> citations,
                       std::shared_ptr<std::vector<uint8_t>> flags, const CollectStart& indexStart,
                       int32_t highestRin)
{
    BookCollection().citations = std::move(citations);
    BookCollection().citationFlags = std::move(flags);
    BookCollection().chapterMarks = std::make_shared<std::vector<int32_t>>();
    if (BookCollection().options.index)
        OpenBookIndex(indexStart, highestRin);
    BookCollection().indexSorted = 0;
    Collection().lineCounter = 0;
}

const BookOptions& GetBookOptions()
{
    return BookCollection().options;
}

const BookMeasures& GetBookMeasures()
{
    return BookCollection().measures;
}

void TakeBookSettings(BookOptions& options)
{
    if (!options.settings)
        options.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
}

void StartBookCollection(const BookOptions& options, UINT captionId)
{
    BookCollection().options = BookOptions();
    BookCollection().measures = BookMeasures();
    BookCollection().failed = false;
    BookCollection().options = options;
    BookOptions& o = BookCollection().options;
    TakeBookSettings(o);
    o.halfLinesPerPage = std::max(1, o.halfLinesPerPage);
    o.indexColumns = std::max(1, o.indexColumns);
    o.halfLineHeight = std::max(1, o.halfLineHeight);
    BookMeasures& m = BookCollection().measures;
    m.photoMode = o.photoOpt ? (o.photoPlace ? 2 : 1) : 0;
    m.photoWidth = o.photoX + 50;
    m.photoLines = (o.photoY + (o.halfLineHeight + 1) / 2) / o.halfLineHeight;
    BookCollection().messageCaption = captionId;
    BookCollection().mode = o.mode;
    BookCollection().rootRin = o.rin;
    Collection().nextPage = 1;
    BookCollection().generation = 1;
    BookCollection().linesLeft = 0;
    BookCollection().footnotesDone = 0;
    BookCollection().notesStarted = 0;
    BookCollection().sourceNotesStarted = 0;
}

void CapBookGenerations(int most)
{
    BookCollection().options.generations = std::max(1, std::min(BookCollection().options.generations, most));
}

bool BookCollectionFailed()
{
    return BookCollection().failed;
}

void MarkBookCollectionFailed()
{
    BookCollection().failed = true;
}

bool AppendBookPage(ICollectProgress* progress, int32_t i, int32_t part, int32_t startItem, int32_t highlight, int32_t linesDone,
                    int32_t style)
{
    std::unique_ptr<ReportPageEntry> e(new (std::nothrow) ReportPageEntry(
        kCollectorBook, i, part, startItem, linesDone, highlight, style, BookCollection().citations,
        BookCollection().citationFlags));
    if (!e) {
        RunMessage(Collection().host, IDS_AHN_NO_MEMORY, BookCollection().messageCaption, MB_ICONEXCLAMATION);
        BookCollection().failed = true;
        return false;
    }
    e->page = Collection().nextPage++;
    e->pageInRecord = 1;
    e->chapterMarks = BookCollection().chapterMarks;
    Collection().pageIndex.push_back(std::move(e));
    if (progress)
        bookprogress::Counter(progress, Collection().nextPage - 1);
    BookCollection().linesLeft = BookCollection().options.halfLinesPerPage;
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

void WriteBookRinRecord(int32_t id, const BookRinRecord& r)
{
    uint8_t rec[16];
    PutBookRecord(rec, {r.number, (uint32_t)r.generation, (uint32_t)r.page, (uint32_t)r.notesPage});
    if (id < 1 || !Collection().tempFile.WriteAt((int64_t)id * 16, rec, 16))
        TempWriteFailed(Collection(), kPlacementFileStart, BookCollection().failed);
}

bool ReadBookRinRecord(int32_t id, BookRinRecord& out)
{
    out = BookRinRecord();
    uint8_t rec[16];
    if (id < 1 || !Collection().tempFile.IsOpen() || !Collection().tempFile.ReadAt((int64_t)id * 16, rec, 16))
        return false;
    const BookRecordValues v = GetBookRecord(rec);
    out = BookRinRecord{v[0], (int32_t)v[1], (int32_t)v[2], (int32_t)v[3]};
    return true;
}

const ReportPageEntry* GetBookPageEntry(int page)
{
    return FindPageEntry<ReportPageEntry>(Collection(), kCollectorBook, page);
}

void FreeBookCollection(bool entriesHeld)
{
    const bool held = entriesHeld || CollectorHoldsPages(Collection(), kCollectorBook, true);
    BookCollection().citations.reset();
    BookCollection().citationFlags.reset();
    BookCollection().chapterMarks.reset();
    DropFootnoteScope(Collection());
    CloseBookIndex();
    if (held)
        ReleaseCollectorPages(Collection(), kCollectorBook);
}

void AppendBookIndexPages(const std::function<bool(int32_t row, bool first)>& newPage)
{
    const BookOptions& o = BookCollection().options;
    const int32_t firstRows = (o.halfLinesPerPage / 2 - 5) * o.indexColumns;
    const int32_t rowsPerPage = (o.halfLinesPerPage - 3) / 2 * o.indexColumns;
    if (firstRows <= 0 || rowsPerPage <= 0) {
        RunMessage(Collection().host, IDS_BOOK_SHORT_PAGE, BookCollection().messageCaption, MB_ICONEXCLAMATION);
        return;
    }
    if (!newPage(0, true))
        return;
    for (int32_t k = firstRows; k < Collection().lineCounter; k += rowsPerPage)
        if (!newPage(k, false))
            return;
}

int FinishBookCollection(bool web, const std::function<bool(int32_t row, bool first)>& newIndexPage)
{
    if (web)
        return Collection().nextPage - 1;
    if (BookCollection().indexWanted && !Collection().pageIndex.empty())
        AppendBookIndexPages(newIndexPage);
    return CountPageEntries(Collection(), kCollectorBook);
}

bool BookHasPhotoArea(int32_t rin)
{
    return BookCollection().measures.photoMode != 0 &&
           (BookCollection().options.photoReserve || GetPrimaryPictureSize(rin, kKindIndividual, nullptr) == 1);
}

EntryTextOptions BookEntryTextOptions(int generation, int indicatorsFrom, int confidential, EntryFootnotes* footnotes)
{
    return BookEntryTextOptions(BookCollection().options, generation, indicatorsFrom, confidential, footnotes);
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
    t.parentsIndicator = generation >= indicatorsFrom ? o.parInd : 0;
    t.relationshipIndicator = generation >= indicatorsFrom ? o.relInd : 0;
    t.sourceNotes = o.sourceNotes;
    t.confidential = confidential;
    t.footnotes = footnotes;
    return t;
}
