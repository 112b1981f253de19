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

// Builds a book of one person's ancestors, numbered so that the parents of n are 2n and 2n + 1.
// The list of entries is also the work queue: laying out an entry may append its parents at the
// end, so the walk goes generation by generation without recursion. AhnentafelWorker drives it in
// slices, places the first person in Start, the rest in Continue, and may then pass over the
// entries again for notes. Position and remaining space live in the collection's shared state, so
// entries must be laid out in list order. CollectAhnentafelBook prepares that state before the
// worker runs and frees it on failure.
AhnentafelBookState& AhnentafelBook(CCollection& coll) { return coll.Part<AhnentafelBookState>(); }

namespace {

const CollectStart kBookStart{IDS_AHN_PROGRESS, IDS_AHNENTAFEL_CHART, IDS_COLLECT_TEMP_FILE};
const CollectStart kIndexStart{IDS_AHN_PROGRESS, IDS_AHNENTAFEL_CHART, IDS_COLLECT_INDEX_FILE};

// The Ahnentafel book's own state; the options, measures and failure are
// the book collection base's.
struct BookState : CCollectorPart {
    static const int kSlot = kPartAhnentafel;
    // Frees the whole book, with its entries, footnotes and base collection, not just the fields
    // of this part.
    void Free() override { FreeAhnentafelBook(Owner()); }
    // Upper bound for Exists; while it is 0 no person is accepted. Numbers above it are given to
    // repeated persons as placement ids.
    int32_t highestRin = 0;
    int confidential = 0;         // BkRpt Confident, read at the start
    BookNotesFilter notes;        // read at the start
};

// The collector's part of a collection.
BookState& AhnBook(CCollection& coll) { return coll.Part<BookState>(); }

// In web mode linesLeft counts entries up from 0 on the current page; in print it counts the
// half-lines still free, downwards.
bool Web(CCollection& coll) { return BookCollection(coll).mode == 2; }

// A missing parent arrives as 0 and fails the range test; a deleted or unused number fails because
// the exact lookup does not give the same number back.
bool Exists(CCollection& coll, int32_t rin)
{
    return rin >= 1 && rin <= AhnBook(coll).highestRin && K5_GetRIN(rin, kRinIndividual, kNavExact) == rin;
}

} // namespace

namespace {

// The book is too large to print (4): told, and the collection freed after the dialog.
bool OverLimit(CCollection& coll, UINT captionId)
{
    // nextPage is one past the current page. For print, the index is estimated on top: with 120
    // half-lines a page, 120 / 2 - 2 = 58 lines fit, so a lineCounter of 5800 adds 100 pages. The
    // test for a positive divisor keeps very small pages from dividing by zero.
    int64_t pages = coll.nextPage - 1;
    if (!Web(coll) && BookCollection(coll).indexWanted && GetBookOptions(coll).halfLinesPerPage / 2 - 2 > 0)
        pages += coll.lineCounter / (GetBookOptions(coll).halfLinesPerPage / 2 - 2);
    // Counts one further page for every entry in the list, laid out or still waiting, so a
    // fast-growing queue stops the book early. The sum is 64-bit so that it cannot wrap.
    if (pages + (int64_t)AhnentafelBook(coll).entries.size() <= kBookPageLimit)
        return false;
    RunMessage(coll.host, IDS_AHN_TOO_LARGE, captionId, MB_ICONEXCLAMATION);
    MarkBookCollectionFailed(coll);
    return true;
}

// A new page of the entry text beginning in entry i.
bool NewPage(CCollection& coll, ICollectProgress* progress, int32_t i, int32_t part, int32_t startItem,
             int32_t highlight, int32_t linesDone)
{
    // startItem tells which text the page opens in: 0 for the person's, 2 for the spouse's.
    // linesDone carries the offset at which a text was broken, and part is 0 for entry text and 2
    // for the name index.
    return AppendBookPage(coll, progress, i, part, startItem, highlight, linesDone,
                          BookCollection(coll).textFonts.currentStyle);
}

// An entry's record is written before it is known whether the entry fits, so after a page break it
// must be written again or it would name the page before.
void RewritePage(CCollection& coll, const AhnentafelEntry& e)
{
    WriteBookRinRecord(coll, e.placedId, BookRinRecord{e.number, e.generation, coll.nextPage - 1, 0});
}

// A repeated person not repeated in full takes 3 half-lines.
bool PlaceRepeatLine(CCollection& coll, ICollectProgress* progress, int32_t i)
{
    // Two half-lines are enough to start, although three are taken: 2 then becomes -1, which the
    // next entry's test for fewer than 2 treats as a full page.
    if (BookCollection(coll).linesLeft < 2) {
        if (!NewPage(coll, progress, i, 0, 0, 1, 0))
            return false;
        RewritePage(coll, AhnentafelBook(coll).entries[(size_t)i]);
    }
    BookCollection(coll).linesLeft -= 3;
    return true;
}

// The footnotes object is shared by the whole book, so its chapter is set again for each text.
// With notes at chapter ends the generation serves as chapter number; otherwise null and 0 leave
// the book undivided.
EntryTextOptions EntryOptions(CCollection& coll, int generation)
{
    EntryTextOptions t =
        BookEntryTextOptions(coll, generation, 1, AhnBook(coll).confidential, AhnentafelBook(coll).footnotes.get());
    const bool chapters = GetBookOptions(coll).endChapter != 0;
    t.footnotes->scopeStarts = chapters ? BookCollection(coll).chapterMarks.get() : nullptr;
    t.footnotes->chapter = chapters ? generation : 0;
    return t;
}

// After a text beside a photo: when the text ended before the photo's
// foot, the entry goes on below the photo.
void EndPhotoBlock(CCollection& coll, bool photo, int startLeft)
{
    // Example: 60 half-lines left at the start, a photo of 20 and a text of 12 leave 48. As 12 is
    // less than 20, the count is set to 60 - 20 - 1 = 39, one half-line below the photo.
    if (photo && startLeft - BookCollection(coll).linesLeft < GetBookMeasures(coll).photoLines)
        BookCollection(coll).linesLeft = startLeft - GetBookMeasures(coll).photoLines - 1;
}

// Lays out one text of entry i (the person's or the spouse's) from the
// half-lines left: first line, further lines narrowed beside the photo.
bool FlowEntryText(CCollection& coll, ICollectProgress* progress, int32_t i, const std::wstring& text, int startItem,
                   int numberIndent, bool& photo, int startLeft)
{
    const BookOptions& o = GetBookOptions(coll);
    const BookMeasures& m = GetBookMeasures(coll);
    BookTextFlow flow;
    flow.dc = o.dc;
    flow.fonts = &BookCollection(coll).textFonts;
    // The 400 is taken off every line, the number's indent and the photo only where they apply. A
    // text width of 9000 with a photo of 2000 and an indent of 300 gives 6300; the floor of 1
    // keeps the width positive on narrow pages.
    flow.firstWidth = std::max(1, o.textWidth - (photo ? m.photoWidth : 0) - numberIndent - 400);
    flow.firstEstimate = o.textWidth / 85;
    flow.width = o.textWidth - 400;
    flow.estimate = (o.textWidth - 400) / 85;
    // Lines beside the photo lose its width; the number's indent is added only in photo mode 1.
    flow.narrowing = m.photoWidth + (m.photoMode == 1 ? numberIndent : 0);
    flow.photoLines = m.photoLines;
    flow.photo = &photo;
    flow.startLeft = startLeft;
    flow.paragraphBreaks = true;
    // A negative result means the flow stopped, for example because a page could not be added.
    // Pages opened here stay with entry i and take the offset where its text goes on.
    return FlowBookText(coll, text.c_str(), flow,
                        [&](int offset, int) { return NewPage(coll, progress, i, 0, startItem, 1, offset); }) >= 0;
}

// The printed entry: its text, embedded notes and (first person) spouse
// paragraph in half-lines. 1 when the walk goes on to the parents.
int LayOutEntryText(CCollection& coll, ICollectProgress* progress, int32_t i, bool photo)
{
    const BookOptions& o = GetBookOptions(coll);
    const AhnentafelEntry e = AhnentafelBook(coll).entries[(size_t)i];

    // The number and its indent.
    wchar_t number[24];
    swprintf(number, 24, L"%lu.  ", (unsigned long)e.number);
    SIZE size{};
    {
        const scoped::Select plain(o.dc, BookCollection(coll).textFonts.plain);
        GetTextExtentScript(o.dc, number, (int)wcslen(number), &size);
    }
    // The line widths already leave 400 for the number, so only the excess counts: a number 650
    // wide indents by 250, one 300 wide by nothing.
    const int indent = std::max(0, (int)size.cx - 400);
    const int startLeft = BookCollection(coll).linesLeft;
    std::wstring text;
    const EntryTextOptions t = EntryOptions(coll, e.generation);
    // The first person's marriage is passed as 0 because the spouse gets a separate paragraph
    // below.
    BuildBookPersonText(e.rin, text, (long)e.number, e.generation == 1 ? 0 : e.family, nullptr, 0, 0, t);
    if (!FlowEntryText(coll, progress, i, text, 0, indent, photo, startLeft))
        return 0;

    // Embedded notes continue beside the same photo, hence the same startLeft and photo flag;
    // EndPhotoBlock must wait until both text and notes are placed.
    if (o.otherNotes && o.embedNotes) {
        const std::wstring notes = GetBookNotesText(e.rin, AhnBook(coll).notes);
        MeasureBookNotes(coll, i, e.placedId, notes, progress, photo, startLeft, indent,
                         BookCollection(coll).notesFonts);
        if (BookCollectionFailed(coll))
            return 0;
    }
    EndPhotoBlock(coll, photo, startLeft);

    // Only the first person needs this paragraph: in later generations the partner in the marriage
    // is an ancestor too and has an entry when on file.
    if (e.generation == 1 && e.family) {
        BookCollection(coll).linesLeft -= 1;
        if (BookCollection(coll).linesLeft < 2 && !NewPage(coll, progress, i, 0, 2, 1, 0))
            return 0;
        std::wstring spouse;
        const int32_t sp = BuildBookSpouseText(e.rin, spouse, e.family, 0, t);
        if (sp > 0) {
            bool spousePhoto = BookHasPhotoArea(coll, sp);
            // A second page test, since room for two half-lines does not mean room for the
            // spouse's photo. startLeft is read after it, or the photo's foot would be reckoned
            // from the wrong page.
            if (spousePhoto && BookCollection(coll).linesLeft < GetBookMeasures(coll).photoLines &&
                !NewPage(coll, progress, i, 0, 2, 1, 0))
                return 0;
            const int spouseLeft = BookCollection(coll).linesLeft;
            if (!FlowEntryText(coll, progress, i, spouse, 2, 0, spousePhoto, spouseLeft))
                return 0;
            EndPhotoBlock(coll, spousePhoto, spouseLeft);
        }
    }
    BookCollection(coll).linesLeft -= 1;   // the half-line after the entry
    return 1;
}

// Chapter g's source notes, measured at its end.
void EndChapterNotes(CCollection& coll, ICollectProgress* progress, int32_t chapter)
{
    // A mark is the number of citations so far. Marks of 12 and 30 mean that the second chapter's
    // citations are those at indexes 12 to 29, so the mark is set before the notes are measured.
    BookCollection(coll).chapterMarks->push_back((int32_t)BookCollection(coll).citations->size());
    MeasureBookFootnotes(coll, chapter, progress, BookCollection(coll).notesFonts);
}

// Lays out entry i: its placement record, its page (web) or its
// half-lines (printed). 1 when the walk goes on to the person's parents.
int BuildAhnentafelEntry(CCollection& coll, ICollectProgress* progress, int32_t i)
{
    bookprogress::Pump(coll, progress);
    if (CollectCancelled(progress))
        return 0;
    // This reference holds only while the list does not grow; the parents are appended by the
    // caller after this function has returned.
    AhnentafelEntry& e = AhnentafelBook(coll).entries[(size_t)i];
    BookRinRecord placed;
    ReadBookRinRecord(coll, e.placedId, placed);
    // A stored number of 0 means the person has not been placed yet. A repeat gets a fresh id
    // above all record numbers, so the first placement's record is kept: with a highest number of
    // 500, repeats get 501, 502 and so on.
    const bool repeated = placed.number != 0;
    if (repeated)
        e.placedId = ++AhnentafelBook(coll).nextPlacedId;
    // For a repeated person, 0 gives a short line and ends the branch, 1 gives a short line but
    // still goes on to the parents, and 2 repeats the entry in full. Web mode tells only 0 from
    // the rest.
    const int repeat = GetBookOptions(coll).repeat;

    if (Web(coll)) {
        if (e.generation == BookCollection(coll).generation) {
            // A break inside a generation comes before an even number, so a couple stays together.
            if (++BookCollection(coll).linesLeft > GetBookOptions(coll).halfLinesPerPage && e.number % 2 == 0) {
                ++coll.nextPage;
                BookCollection(coll).linesLeft = 0;
            }
        } else {
            ++coll.nextPage;
            BookCollection(coll).linesLeft = 0;
            BookCollection(coll).generation = e.generation;
        }
        e.page = coll.nextPage - 1;
        WriteBookRinRecord(coll, e.placedId, BookRinRecord{e.number, e.generation, e.page, 0});
        return !repeated || repeat != 0 ? 1 : 0;
    }

    const BookOptions& o = GetBookOptions(coll);
    WriteBookRinRecord(coll, e.placedId, BookRinRecord{e.number, e.generation, coll.nextPage - 1, 0});
    const bool photo = BookHasPhotoArea(coll, e.rin);
    const bool shortEntry = repeated && repeat < 2;
    if (e.generation == BookCollection(coll).generation) {
        if (shortEntry)
            return PlaceRepeatLine(coll, progress, i) && repeat == 1 ? 1 : 0;
        // Breaks early when the photo would not fit whole, even if there is room for text.
        if (BookCollection(coll).linesLeft < 2 ||
            (photo && BookCollection(coll).linesLeft < GetBookMeasures(coll).photoLines)) {
            if (!NewPage(coll, progress, i, 0, 0, 1, 0))
                return 0;
            RewritePage(coll, e);
        }
    } else {
        // The old chapter's notes must be measured before the generation is replaced, as it is
        // their chapter number and they belong ahead of the new heading.
        if (o.sourceNotes && o.endChapter) {
            EndChapterNotes(coll, progress, BookCollection(coll).generation);
            if (BookCollectionFailed(coll))
                return 0;
        }
        BookCollection(coll).generation = e.generation;
        // The heading takes 10, leaving 4 for text, or the photo's full height: with photoLines of
        // 20 this asks for 30, and 30 - 10 = 20.
        const int needed = photo ? 14 + GetBookMeasures(coll).photoLines - 4 : 14;
        if (!o.newPage && !o.endChapter && BookCollection(coll).linesLeft >= needed) {
            BookCollection(coll).linesLeft -= 10;   // the chapter heading in place
        } else {
            if (!NewPage(coll, progress, i, 0, 0, 0, 0))
                return 0;
            // Replaces the count for the fresh page, keeping 5 half-lines for the chapter heading
            // at its top.
            BookCollection(coll).linesLeft = o.halfLinesPerPage - 5;
            RewritePage(coll, e);
        }
        // Tested after the heading, so a generation that opens with a repeated person still gets
        // its chapter.
        if (shortEntry)
            return PlaceRepeatLine(coll, progress, i) && repeat == 1 ? 1 : 0;
    }
    return LayOutEntryText(coll, progress, i, photo);
}

// Appends the entries of the parents of entry `child` (father 2n, mother 2n + 1).
void AssignAhnentafelNumbers(CCollection& coll, int32_t marriage, int32_t child, int generation)
{
    int32_t husband = 0, wife = 0;
    if (!GetSpouses(marriage, husband, wife))
        return;
    // Read before anything is appended, since growth may move the entries. Numbers in generation g
    // stay below 2 to the power g, so 32 bits hold 32 generations; the cap on generations limits
    // how far this goes.
    const uint32_t n = AhnentafelBook(coll).entries[(size_t)child].number;
    auto append = [&](int32_t rin, uint32_t number, int32_t family) {
        AhnentafelEntry a;
        a.number = number;
        a.placedId = a.rin = rin;
        a.family = family;
        a.generation = generation;
        // The index the new entry will have, so it must be taken before push_back.
        const int32_t index = (int32_t)AhnentafelBook(coll).entries.size();
        if (Web(coll)) {
            a.childEntry = child;
            // Keeps the first parent appended: the father, or the mother when no father is on
            // file.
            if (AhnentafelBook(coll).entries[(size_t)child].firstParentEntry < 0)
                AhnentafelBook(coll).entries[(size_t)child].firstParentEntry = index;
        }
        AhnentafelBook(coll).entries.push_back(a);
        if (BookCollection(coll).indexWanted)
            WriteBookIndexRecord(coll, rin, 0, index, number, 0);
    };
    const bool hasHusband = Exists(coll, husband);
    if (hasHusband)
        append(husband, 2 * n, marriage);
    // The marriage is given to one parent only, so it is not told twice: the father if present,
    // else the mother.
    if (Exists(coll, wife))
        append(wife, 2 * n + 1, hasHusband ? 0 : marriage);
}

// Follows the first set of parents only when a person has several; 0 means none.
int32_t ParentsOf(int32_t rin)
{
    int32_t m = 0;
    return K5_GetRelation(rin, kRelParents, 1, &m) > 0 ? m : 0;
}

// Start and Continue return true when the work is over. They return false after asking for another
// Continue, and in some places when cancelled, so m_next and m_notesPass must hold all that the
// next slice needs.
class AhnentafelWorker : public ICollectWorker {
public:
    explicit AhnentafelWorker(CCollection& collection) : coll(collection) {}
    bool Start(ICollectProgress* progress) override
    {
        const BookOptions& o = GetBookOptions(coll);
        if (!Exists(coll, o.rin))
            return true;   // nothing collected: the result is 0
        AhnentafelEntry first;
        first.number = 1;
        first.placedId = first.rin = o.rin;
        int32_t m = 0;
        first.family = K5_GetRelation(o.rin, kRelMarriages, 1, &m) > 0 ? m : 0;
        // The entry must be in the list before the page is added and laid out, as both refer to it
        // by index 0.
        AhnentafelBook(coll).entries.push_back(first);
        if (BookCollection(coll).indexWanted)
            WriteBookIndexRecord(coll, o.rin, 0, 0, 1, 1);
        if (!NewPage(coll, progress, 0, 0, 0, 0, 0))
            return true;
        if (!Web(coll))
            BookCollection(coll).linesLeft = o.halfLinesPerPage - 12;   // the title
        // The first person cannot be a repeat, so 0 here means cancelled or failed; Finish returns
        // at once on a failure.
        if (!BuildAhnentafelEntry(coll, progress, 0) || BookCollectionFailed(coll))
            return CollectCancelled(progress) ? false : Finish(progress);
        const int32_t parents = ParentsOf(o.rin);
        if (o.generations > 1 && parents) {
            AssignAhnentafelNumbers(coll, parents, 0, 2);
            // Entry 0 is done. If neither parent exists the list still has one entry, and Continue
            // goes straight to Finish.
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
        bookprogress::BeginSlice(coll);
        while (m_next < (int32_t)AhnentafelBook(coll).entries.size()) {
            const int32_t i = m_next;
            if (Web(coll) && i % 20 == 0)
                bookprogress::Counter(coll, progress, i / 20 + 1);
            // Checked before each entry, so the queue cannot grow far past the limit.
            if (OverLimit(coll, IDS_AHN_BOOK))
                return true;
            const int more = BuildAhnentafelEntry(coll, progress, i);
            if (CollectCancelled(progress) || BookCollectionFailed(coll))
                return true;
            // A copy, because AssignAhnentafelNumbers grows the list and could leave a reference
            // dangling.
            const AhnentafelEntry e = AhnentafelBook(coll).entries[(size_t)i];
            if (more && e.generation < GetBookOptions(coll).generations) {
                const int32_t parents = ParentsOf(e.rin);
                if (parents)
                    AssignAhnentafelNumbers(coll, parents, i, e.generation + 1);
            }
            // Stored before the slice can end, or the next one would place the same entry twice
            // and take it for a repeat. As the time is tested after an entry, each slice makes
            // progress.
            m_next = i + 1;
            if (bookprogress::SliceOver(coll)) {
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
        const BookOptions& o = GetBookOptions(coll);
        if (BookCollectionFailed(coll))
            return true;
        // Closes the last chapter, which no following generation closes. EndChapterNotes is not
        // used below because it would add this mark a second time.
        BookCollection(coll).chapterMarks->push_back((int32_t)BookCollection(coll).citations->size());
        if (!Web(coll) && o.sourceNotes && o.endChapter)
            MeasureBookFootnotes(coll, BookCollection(coll).generation, progress, BookCollection(coll).notesFonts);
        // Needed when other notes are not embedded or source notes go at the end of the book. The
        // pass starts again from entry 0, and Continue then leads to ContinueNotes.
        if (!Web(coll) && ((o.otherNotes && !o.embedNotes) || (o.sourceNotes && !o.endChapter)) &&
            !BookCollectionFailed(coll)) {
            BookCollection(coll).notesStarted = 0;
            BookCollection(coll).sourceNotesStarted = 0;
            m_notesPass = true;
            m_next = 0;
            RequestCollectContinue(progress);
            return false;
        }
        if (BookCollection(coll).indexWanted && o.halfLinesPerPage / 2 > 0)
            bookprogress::Counter(coll, progress, coll.lineCounter / (o.halfLinesPerPage / 2) + coll.nextPage, true);
        return true;
    }

    // The notes pass: entries until the slice is over, then a posted message.
    bool ContinueNotes(ICollectProgress* progress)
    {
        const BookOptions& o = GetBookOptions(coll);
        // Fixed for the whole pass, since no entries are added any more.
        const int32_t count = (int32_t)AhnentafelBook(coll).entries.size();
        bookprogress::BeginSlice(coll);
        for (;;) {
            if (m_next >= count)
                return true;
            const int32_t i = m_next;
            if (OverLimit(coll, IDS_AHN_NOTES_PROGRESS))
                return true;
            bookprogress::Pump(coll, progress);
            if (CollectCancelled(progress))
                return false;
            const AhnentafelEntry e = AhnentafelBook(coll).entries[(size_t)i];
            // placedId equals rin only at a person's first placement, so notes are printed once
            // per person unless repeats are given in full.
            if (o.otherNotes && !o.embedNotes && (e.placedId == e.rin || o.repeat == 2)) {
                bool photo = false;
                const std::wstring notes = GetBookNotesText(e.rin, AhnBook(coll).notes);
                if (MeasureBookNotes(coll, i, e.placedId, notes, progress, photo, BookCollection(coll).linesLeft, 0,
                                     BookCollection(coll).notesFonts) == 1)
                    BookCollection(coll).linesLeft -= 1;
            }
            BookCollection(coll).chapterMarks->push_back((int32_t)BookCollection(coll).citations->size());
            // After the last entry's own notes, so that source notes close the book.
            if (o.sourceNotes && !o.endChapter && i == count - 1)
                MeasureBookFootnotes(coll, BookCollection(coll).generation, progress, BookCollection(coll).notesFonts);
            if (BookCollectionFailed(coll))
                return true;
            m_next = i + 1;
            if (m_next >= count)
                return true;
            if (bookprogress::SliceOver(coll)) {
                RequestCollectContinue(progress);
                return false;
            }
        }
    }

    CCollection& coll;
    // Starts at 1 because Start lays out entry 0; the notes pass sets it back to 0.
    int32_t m_next = 1;
    bool m_notesPass = false;
};

} // namespace

namespace {

// The fonts of the collection in progress, deleted when it returns.

} // namespace

int CollectAhnentafelBook(CCollection& coll, const BookOptions& options)
{
    const BookCollectionRun run(coll, options);
    // Cleared first, as the same collection may hold values from an earlier book.
    AhnBook(coll).highestRin = 0;
    AhnBook(coll).confidential = 0;
    AhnBook(coll).notes = BookNotesFilter();
    StartBookCollection(coll, options, IDS_AHN_BOOK);
    CapBookGenerations(coll, kBookMaxGenerations);   // keeps (1)
    // Read from the options that StartBookCollection has stored, so this must come after it.
    AhnBook(coll).confidential = GetBookOptions(coll).settings->BkRptConfident;
    AhnBook(coll).notes = ReadBookNotesFilter(*GetBookOptions(coll).settings);
    AhnentafelBook(coll).entries.reserve(20);
    AhnBook(coll).highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    // Repeats count up from here, so their ids never meet a real record number.
    AhnentafelBook(coll).nextPlacedId = AhnBook(coll).highestRin;
    if (!OpenCollectTempFile(coll, coll.tempFile, kBookStart, L"~JXDUPAH.TMP",
                             PerRecordFileSize(AhnBook(coll).highestRin, 16), AhnBook(coll).highestRin, 16))
        return 0;
    SetReportPictureMode(1);
    DropFootnoteScope(coll);
    AhnentafelBook(coll).footnotes = std::make_shared<EntryFootnotes>();
    // These pointers share ownership of the footnotes object but point at its vectors. The counts
    // used for chapter marks are thus taken from the very list the entry texts fill, and the
    // vectors live as long as either side holds them.
    OpenBookCitations(coll,
                      std::shared_ptr<std::vector<int32_t>>(AhnentafelBook(coll).footnotes,
                                                            &AhnentafelBook(coll).footnotes->citations),
                      std::shared_ptr<std::vector<uint8_t>>(AhnentafelBook(coll).footnotes,
                                                            &AhnentafelBook(coll).footnotes->repeatFlags),
                      kIndexStart, AhnBook(coll).highestRin);

    AhnentafelWorker worker(coll);
    const bool complete = RunCollection(options.host, worker, IDS_AHN_PROGRESS, 0, true);
    // An empty list means the starting person was not found.
    if (!complete || BookCollectionFailed(coll) || AhnentafelBook(coll).entries.empty()) {
        FreeAhnentafelBook(coll);   // keeps (3): after the dialog has ended
        return 0;
    }
    // The name-index pages are part 2.
    return FinishBookCollection(coll, Web(coll), [&coll](int32_t row, bool first) {
        // Index pages are added after the run, so there is no progress to pass.
        return NewPage(coll, nullptr, row, 2, 0, first ? 0 : 1, 0);
    });
}

void FreeAhnentafelBook(CCollection& coll)
{
    // Must come before FreeBookCollection, which takes the result.
    const bool entries = DropBookEntries(AhnentafelBook(coll).entries);
    AhnentafelBook(coll).footnotes.reset();
    FreeBookCollection(coll, entries);
}

// The pointer is good only until the list grows or the book is freed; do not keep it.
const AhnentafelEntry* GetBookEntry(CCollection& coll, int n) { return BookEntryAt(AhnentafelBook(coll).entries, n); }
