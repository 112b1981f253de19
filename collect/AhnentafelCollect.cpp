// collect/AhnentafelCollect.cpp
// See AhnentafelCollect.h. Keeps its invariants (1)-(4).
#include "collect/AhnentafelCollect.h"

#include "afx/ByteOrder.h"
#include "base/ScopedHandles.h"
#include "collect/BookIndex.h"
#include "collect/BookLayout.h"
#include "collect/BookNotes.h"
#include "collect/EntryText.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "text/ScriptText.h"

#include <algorithm>
#include <new>

AhnentafelBookState& AhnentafelBook()
{
    return Collection().Part<AhnentafelBookState>();
}

namespace {

const CollectStart kBookStart{IDS_AHN_PROGRESS, IDS_AHNENTAFEL_CHART, IDS_COLLECT_TEMP_FILE};
const CollectStart kIndexStart{IDS_AHN_PROGRESS, IDS_AHNENTAFEL_CHART, IDS_COLLECT_INDEX_FILE};

// The Ahnentafel book's own state; the options, measures and failure are
// the book collection base's.
struct BookState : CCollectorPart {
    static const int kSlot = kPartAhnentafel;
    void Free() override { FreeAhnentafelBook(); }
    int32_t highestRin = 0;
    int confidential = 0;         // BkRpt Confident, read at the start
    BookNotesFilter notes;        // read at the start
};

// The collector's part of the active collection.
BookState& AhnBook() { return Collection().Part<BookState>(); }

bool Web()
{
    return BookCollection().mode == 2;
}

bool Exists(int32_t rin)
{
    return rin >= 1 && rin <= AhnBook().highestRin && K5_GetRIN(rin, kRinIndividual, kNavExact) == rin;
}

} // namespace

namespace {

// The book is too large to print (4): told, and the collection freed after the dialog.
bool OverLimit(UINT captionId)
{
    int64_t pages = Collection().nextPage - 1;
    if (!Web() && BookCollection().indexWanted && GetBookOptions().halfLinesPerPage / 2 - 2 > 0)
        pages += Collection().lineCounter / (GetBookOptions().halfLinesPerPage / 2 - 2);
    if (pages + (int64_t)AhnentafelBook().entries.size() <= kBookPageLimit)
        return false;
    RunMessage(Collection().host, IDS_AHN_TOO_LARGE, captionId, MB_ICONEXCLAMATION);
    MarkBookCollectionFailed();
    return true;
}

// A new page of the entry text beginning in entry i.
bool NewPage(ICollectProgress* progress, int32_t i, int32_t part, int32_t startItem, int32_t highlight, int32_t linesDone)
{
    return AppendBookPage(progress, i, part, startItem, highlight, linesDone, BookCollection().textFonts.currentStyle);
}

void RewritePage(const AhnentafelEntry& e)
{
    WriteBookRinRecord(e.placedId, BookRinRecord{e.number, e.generation, Collection().nextPage - 1, 0});
}

// A repeated person not repeated in full takes 3 half-lines.
bool PlaceRepeatLine(ICollectProgress* progress, int32_t i)
{
    if (BookCollection().linesLeft < 2) {
        if (!NewPage(progress, i, 0, 0, 1, 0))
            return false;
        RewritePage(AhnentafelBook().entries[(size_t)i]);
    }
    BookCollection().linesLeft -= 3;
    return true;
}

EntryTextOptions EntryOptions(int generation)
{
    EntryTextOptions t = BookEntryTextOptions(generation, 1, AhnBook().confidential, AhnentafelBook().footnotes.get());
    const bool chapters = GetBookOptions().endChapter != 0;
    t.footnotes->scopeStarts = chapters ? BookCollection().chapterMarks.get() : nullptr;
    t.footnotes->chapter = chapters ? generation : 0;
    return t;
}

// After a text beside a photo: when the text ended before the photo's
// foot, the entry goes on below the photo.
void EndPhotoBlock(bool photo, int startLeft)
{
    if (photo && startLeft - BookCollection().linesLeft < GetBookMeasures().photoLines)
        BookCollection().linesLeft = startLeft - GetBookMeasures().photoLines - 1;
}

// Lays out one text of entry i (the person's or the spouse's) from the
// half-lines left: first line, further lines narrowed beside the photo.
bool FlowEntryText(ICollectProgress* progress, int32_t i, const std::wstring& text, int startItem, int numberIndent, bool& photo,
                   int startLeft)
{
    const BookOptions& o = GetBookOptions();
    const BookMeasures& m = GetBookMeasures();
    BookTextFlow flow;
    flow.dc = o.dc;
    flow.fonts = &BookCollection().textFonts;
    flow.firstWidth = std::max(1, o.textWidth - (photo ? m.photoWidth : 0) - numberIndent - 400);
    flow.firstEstimate = o.textWidth / 85;
    flow.width = o.textWidth - 400;
    flow.estimate = (o.textWidth - 400) / 85;
    flow.narrowing = m.photoWidth + (m.photoMode == 1 ? numberIndent : 0);
    flow.photoLines = m.photoLines;
    flow.photo = &photo;
    flow.startLeft = startLeft;
    flow.paragraphBreaks = true;
    return FlowBookText(text.c_str(), flow, [&](int offset, int) {
               return NewPage(progress, i, 0, startItem, 1, offset);
           }) >= 0;
}

// The printed entry: its text, embedded notes and (first person) spouse
// paragraph in half-lines. 1 when the walk goes on to the parents.
int LayOutEntryText(ICollectProgress* progress, int32_t i, bool photo)
{
    const BookOptions& o = GetBookOptions();
    const AhnentafelEntry e = AhnentafelBook().entries[(size_t)i];

    // The number and its indent.
    wchar_t number[24];
    swprintf(number, 24, L"%lu.  ", (unsigned long)e.number);
    SIZE size{};
    {
        const scoped::Select plain(o.dc, BookCollection().textFonts.plain);
        GetTextExtentScript(o.dc, number, (int)wcslen(number), &size);
    }
    const int indent = std::max(0, (int)size.cx - 400);
    const int startLeft = BookCollection().linesLeft;
    std::wstring text;
    const EntryTextOptions t = EntryOptions(e.generation);
    BuildBookPersonText(e.rin, text, (long)e.number, e.generation == 1 ? 0 : e.family, nullptr, 0, 0, t);
    if (!FlowEntryText(progress, i, text, 0, indent, photo, startLeft))
        return 0;

    if (o.otherNotes && o.embedNotes) {
        const std::wstring notes = GetBookNotesText(e.rin, AhnBook().notes);
        MeasureBookNotes(i, e.placedId, notes, progress, photo, startLeft, indent, BookCollection().notesFonts);
        if (BookCollectionFailed())
            return 0;
    }
    EndPhotoBlock(photo, startLeft);

    if (e.generation == 1 && e.family) {
        BookCollection().linesLeft -= 1;
        if (BookCollection().linesLeft < 2 && !NewPage(progress, i, 0, 2, 1, 0))
            return 0;
        std::wstring spouse;
        const int32_t sp = BuildBookSpouseText(e.rin, spouse, e.family, 0, t);
        if (sp > 0) {
            bool spousePhoto = BookHasPhotoArea(sp);
            if (spousePhoto && BookCollection().linesLeft < GetBookMeasures().photoLines && !NewPage(progress, i, 0, 2, 1, 0))
                return 0;
            const int spouseLeft = BookCollection().linesLeft;
            if (!FlowEntryText(progress, i, spouse, 2, 0, spousePhoto, spouseLeft))
                return 0;
            EndPhotoBlock(spousePhoto, spouseLeft);
        }
    }
    BookCollection().linesLeft -= 1;   // the half-line after the entry
    return 1;
}

// Chapter g's source notes, measured at its end.
void EndChapterNotes(ICollectProgress* progress, int32_t chapter)
{
    BookCollection().chapterMarks->push_back((int32_t)BookCollection().citations->size());
    MeasureBookFootnotes(chapter, progress, BookCollection().notesFonts);
}

// Lays out entry i: its placement record, its page (web) or its
// half-lines (printed). 1 when the walk goes on to the person's parents.
int BuildAhnentafelEntry(ICollectProgress* progress, int32_t i)
{
    bookprogress::Pump(progress);
    if (CollectCancelled(progress))
        return 0;
    AhnentafelEntry& e = AhnentafelBook().entries[(size_t)i];
    BookRinRecord placed;
    ReadBookRinRecord(e.placedId, placed);
    const bool repeated = placed.number != 0;
    if (repeated)
        e.placedId = ++AhnentafelBook().nextPlacedId;
    const int repeat = GetBookOptions().repeat;

    if (Web()) {
        if (e.generation == BookCollection().generation) {
            // A break inside a generation comes before an even number, so a couple stays together.
            if (++BookCollection().linesLeft > GetBookOptions().halfLinesPerPage && e.number % 2 == 0) {
                ++Collection().nextPage;
                BookCollection().linesLeft = 0;
            }
        } else {
            ++Collection().nextPage;
            BookCollection().linesLeft = 0;
            BookCollection().generation = e.generation;
        }
        e.page = Collection().nextPage - 1;
        WriteBookRinRecord(e.placedId, BookRinRecord{e.number, e.generation, e.page, 0});
        return !repeated || repeat != 0 ? 1 : 0;
    }

    const BookOptions& o = GetBookOptions();
    WriteBookRinRecord(e.placedId, BookRinRecord{e.number, e.generation, Collection().nextPage - 1, 0});
    const bool photo = BookHasPhotoArea(e.rin);
    const bool shortEntry = repeated && repeat < 2;
    if (e.generation == BookCollection().generation) {
        if (shortEntry)
            return PlaceRepeatLine(progress, i) && repeat == 1 ? 1 : 0;
        if (BookCollection().linesLeft < 2 || (photo && BookCollection().linesLeft < GetBookMeasures().photoLines)) {
            if (!NewPage(progress, i, 0, 0, 1, 0))
                return 0;
            RewritePage(e);
        }
    } else {
        if (o.sourceNotes && o.endChapter) {
            EndChapterNotes(progress, BookCollection().generation);
            if (BookCollectionFailed())
                return 0;
        }
        BookCollection().generation = e.generation;
        const int needed = photo ? 14 + GetBookMeasures().photoLines - 4 : 14;
        if (!o.newPage && !o.endChapter && BookCollection().linesLeft >= needed) {
            BookCollection().linesLeft -= 10;   // the chapter heading in place
        } else {
            if (!NewPage(progress, i, 0, 0, 0, 0))
                return 0;
            BookCollection().linesLeft = o.halfLinesPerPage - 5;
            RewritePage(e);
        }
        if (shortEntry)
            return PlaceRepeatLine(progress, i) && repeat == 1 ? 1 : 0;
    }
    return LayOutEntryText(progress, i, photo);
}

// Appends the entries of the parents of entry `child` (father 2n, mother 2n + 1).
void AssignAhnentafelNumbers(int32_t marriage, int32_t child, int generation)
{
    int32_t husband = 0, wife = 0;
    if (!GetSpouses(marriage, husband, wife))
        return;
    const uint32_t n = AhnentafelBook().entries[(size_t)child].number;
    auto append = [&](int32_t rin, uint32_t number, int32_t family) {
        AhnentafelEntry a;
        a.number = number;
        a.placedId = a.rin = rin;
        a.family = family;
        a.generation = generation;
        const int32_t index = (int32_t)AhnentafelBook().entries.size();
        if (Web()) {
            a.childEntry = child;
            if (AhnentafelBook().entries[(size_t)child].firstParentEntry < 0)
                AhnentafelBook().entries[(size_t)child].firstParentEntry = index;
        }
        AhnentafelBook().entries.push_back(a);
        if (BookCollection().indexWanted)
            WriteBookIndexRecord(rin, 0, index, number, 0);
    };
    const bool hasHusband = Exists(husband);
    if (hasHusband)
        append(husband, 2 * n, marriage);
    if (Exists(wife))
        append(wife, 2 * n + 1, hasHusband ? 0 : marriage);
}

int32_t ParentsOf(int32_t rin)
{
    int32_t m = 0;
    return K5_GetRelation(rin, kRelParents, 1, &m) > 0 ? m : 0;
}

class AhnentafelWorker : public ICollectWorker {
public:
    bool Start(ICollectProgress* progress) override
    {
        const BookOptions& o = GetBookOptions();
        if (!Exists(o.rin))
            return true;   // nothing collected: the result is 0
        AhnentafelEntry first;
        first.number = 1;
        first.placedId = first.rin = o.rin;
        int32_t m = 0;
        first.family = K5_GetRelation(o.rin, kRelMarriages, 1, &m) > 0 ? m : 0;
        AhnentafelBook().entries.push_back(first);
        if (BookCollection().indexWanted)
            WriteBookIndexRecord(o.rin, 0, 0, 1, 1);
        if (!NewPage(progress, 0, 0, 0, 0, 0))
            return true;
        if (!Web())
            BookCollection().linesLeft = o.halfLinesPerPage - 12;   // the title
        if (!BuildAhnentafelEntry(progress, 0) || BookCollectionFailed())
            return CollectCancelled(progress) ? false : Finish(progress);
        const int32_t parents = ParentsOf(o.rin);
        if (o.generations > 1 && parents) {
            AssignAhnentafelNumbers(parents, 0, 2);
            m_next = 1;
            RequestCollectContinue(progress);
            return false;
        }
        return Finish(progress);
    }

    bool Continue(ICollectProgress* progress) override
    {
        if (m_notesPass)
            return ContinueNotes(progress);
        bookprogress::BeginSlice();
        while (m_next < (int32_t)AhnentafelBook().entries.size()) {
            const int32_t i = m_next;
            if (Web() && i % 20 == 0)
                bookprogress::Counter(progress, i / 20 + 1);
            if (OverLimit(IDS_AHN_BOOK))
                return true;
            const int more = BuildAhnentafelEntry(progress, i);
            if (CollectCancelled(progress) || BookCollectionFailed())
                return true;
            const AhnentafelEntry e = AhnentafelBook().entries[(size_t)i];
            if (more && e.generation < GetBookOptions().generations) {
                const int32_t parents = ParentsOf(e.rin);
                if (parents)
                    AssignAhnentafelNumbers(parents, i, e.generation + 1);
            }
            m_next = i + 1;
            if (bookprogress::SliceOver()) {
                RequestCollectContinue(progress);
                return false;
            }
        }
        return Finish(progress);
    }

private:
    // All entries laid out: the last chapter's source notes, then the
    // notes pass when notes or source notes go at the end of the book.
    bool Finish(ICollectProgress* progress)
    {
        const BookOptions& o = GetBookOptions();
        if (BookCollectionFailed())
            return true;
        BookCollection().chapterMarks->push_back((int32_t)BookCollection().citations->size());
        if (!Web() && o.sourceNotes && o.endChapter)
            MeasureBookFootnotes(BookCollection().generation, progress, BookCollection().notesFonts);
        if (!Web() && ((o.otherNotes && !o.embedNotes) || (o.sourceNotes && !o.endChapter)) &&
            !BookCollectionFailed()) {
            BookCollection().notesStarted = 0;
            BookCollection().sourceNotesStarted = 0;
            m_notesPass = true;
            m_next = 0;
            RequestCollectContinue(progress);
            return false;
        }
        if (BookCollection().indexWanted && o.halfLinesPerPage / 2 > 0)
            bookprogress::Counter(progress, Collection().lineCounter / (o.halfLinesPerPage / 2) + Collection().nextPage, true);
        return true;
    }

    // The notes pass: entries until the slice is over, then a posted message.
    bool ContinueNotes(ICollectProgress* progress)
    {
        const BookOptions& o = GetBookOptions();
        const int32_t count = (int32_t)AhnentafelBook().entries.size();
        bookprogress::BeginSlice();
        for (;;) {
            if (m_next >= count)
                return true;
            const int32_t i = m_next;
            if (OverLimit(IDS_AHN_NOTES_PROGRESS))
                return true;
            bookprogress::Pump(progress);
            if (CollectCancelled(progress))
                return false;
            const AhnentafelEntry e = AhnentafelBook().entries[(size_t)i];
            if (o.otherNotes && !o.embedNotes && (e.placedId == e.rin || o.repeat == 2)) {
                bool photo = false;
                const std::wstring notes = GetBookNotesText(e.rin, AhnBook().notes);
                if (MeasureBookNotes(i, e.placedId, notes, progress, photo, BookCollection().linesLeft, 0, BookCollection().notesFonts) == 1)
                    BookCollection().linesLeft -= 1;
            }
            BookCollection().chapterMarks->push_back((int32_t)BookCollection().citations->size());
            if (o.sourceNotes && !o.endChapter && i == count - 1)
                MeasureBookFootnotes(BookCollection().generation, progress, BookCollection().notesFonts);
            if (BookCollectionFailed())
                return true;
            m_next = i + 1;
            if (m_next >= count)
                return true;
            if (bookprogress::SliceOver()) {
                RequestCollectContinue(progress);
                return false;
            }
        }
    }

    int32_t m_next = 1;
    bool m_notesPass = false;
};

} // namespace

namespace {

// The fonts of the collection in progress, deleted when it returns.

} // namespace

int CollectAhnentafelBook(const BookOptions& options)
{
    const BookCollectionRun run(options.host);
    AhnBook().highestRin = 0;
    AhnBook().confidential = 0;
    AhnBook().notes = BookNotesFilter();
    StartBookCollection(options, IDS_AHN_BOOK);
    CapBookGenerations(kBookMaxGenerations);   // keeps (1)
    AhnBook().confidential = GetBookOptions().settings->BkRptConfident;
    AhnBook().notes = ReadBookNotesFilter(*GetBookOptions().settings);
    AhnentafelBook().entries.reserve(20);
    AhnBook().highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    AhnentafelBook().nextPlacedId = AhnBook().highestRin;
    if (!OpenCollectTempFile(Collection(), Collection().tempFile, kBookStart, L"~JXDUPAH.TMP",
                             PerRecordFileSize(AhnBook().highestRin, 16), AhnBook().highestRin, 16))
        return 0;
    SetReportPictureMode(1);
    DropFootnoteScope(Collection());
    AhnentafelBook().footnotes = std::make_shared<EntryFootnotes>();
    OpenBookCitations(std::shared_ptr<std::vector<int32_t>>(AhnentafelBook().footnotes, &AhnentafelBook().footnotes->citations),
                      std::shared_ptr<std::vector<uint8_t>>(AhnentafelBook().footnotes, &AhnentafelBook().footnotes->repeatFlags),
                      kIndexStart, AhnBook().highestRin);

    AhnentafelWorker worker;
    const bool complete = RunCollection(options.host, worker, IDS_AHN_PROGRESS, 0, true);
    if (!complete || BookCollectionFailed() || AhnentafelBook().entries.empty()) {
        FreeAhnentafelBook();   // keeps (3): after the dialog has ended
        return 0;
    }
    // The name-index pages are part 2.
    return FinishBookCollection(Web(), [](int32_t row, bool first) { return NewPage(nullptr, row, 2, 0, first ? 0 : 1, 0); });
}

void FreeAhnentafelBook()
{
    const bool entries = DropBookEntries(AhnentafelBook().entries);
    AhnentafelBook().footnotes.reset();
    FreeBookCollection(entries);
}

const AhnentafelEntry* GetBookEntry(int n)
{
    return BookEntryAt(AhnentafelBook().entries, n);
}
