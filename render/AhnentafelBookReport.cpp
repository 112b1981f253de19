// render/AhnentafelBookReport.cpp
// See AhnentafelBookReport.h. Each page is drawn from its page entry up to
// the next page's (BookReport.h (1)), with the half-lines the collector
// gave each part: title 7, a heading 5 (10 in place), a cross reference 3,
// an entry its lines, a gap after each paragraph and after the entry.
#include "render/AhnentafelBookReport.h"

#include "collect/AhnentafelCollect.h"
#include "collect/BookIndex.h"
#include "collect/BookNotes.h"
#include "collect/EntryText.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/books.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"

#include <algorithm>

using texthelp::Str;

namespace {

} // namespace

// Draws the ancestor book by filling in the hooks of CBookReport, which gets the title, the index
// reserves and the collector functions here. On a page of entries BeginEntries stores where the
// first entry resumes, RenderRunEntry passes that on once and clears it, and RenderEntry returns
// false when it reaches the place where the next page begins. Inside an entry the person text, the
// embedded notes and the spouse paragraph must keep this order, because the page entries name them
// as items 0, 1 and 2.
CAhnentafelBookReport::CAhnentafelBookReport()
    : CBookReport(Kind{IDS_AHN_BOOK, 400, 900, IDS_AHN_FOOTER_TITLE, CollectAhnentafelBook, FreeAhnentafelBook})
{
}

bool CAhnentafelBookReport::GetIndexRow(int n, IndexRow& row)
{
    const BookIndexEntry* item = GetBookIndexEntry(Collected(), n);
    const AhnentafelEntry* e = item ? GetBookEntry(Collected(), item->entryIndex) : nullptr;
    if (!e)
        return false;
    BookRinRecord r;
    // With Repeat 2 a person can have several full entries, so the pages are looked up by
    // placedId, the single placing, and not by the rin.
    ReadBookRinRecord(Collected(), m_set.repeat == 2 ? e->placedId : e->rin, r);
    row.rin = e->rin;
    row.number.Format(L"%lu", (unsigned long)e->number);
    row.generation = e->generation;
    row.page = r.page;
    row.notesPage = r.notesPage;
    return true;
}

int CAhnentafelBookReport::EntryGeneration(int i) const
{
    const AhnentafelEntry* entry = GetBookEntry(Collected(), i);
    return entry ? entry->generation : -1;
}

bool CAhnentafelBookReport::BeginEntries(CDC* pDC, const ReportPageEntry& e, int generation)
{
    // Until a full entry on this page sets it again, cross references start without a shift.
    m_extra = 0;
    m_startItem = e.startItem;
    m_startOffset = e.linesDone;
    if (e.startItem == 0 && e.linesDone == 0 && e.highlight == 0)
        DrawChapterStart(pDC, e.page, generation, false);
    return false;
}

bool CAhnentafelBookReport::RenderRunEntry(CDC* pDC, int i, bool)
{
    const int item = m_startItem, offset = m_startOffset;
    // Cleared after copying, so the page's second entry starts at its beginning and not at the
    // first one's resume point.
    m_startItem = m_startOffset = 0;
    return RenderEntry(pDC, i, item, offset);
}

bool CAhnentafelBookReport::NextStartsEntry(int i) const
{
    return Stops(0, i, 0, 0);
}

bool CAhnentafelBookReport::RenderEntry(CDC* pDC, int i, int item, int offset)
{
    const AhnentafelEntry* entry = GetBookEntry(Collected(), i);
    if (!entry)
        return true;
    const AhnentafelEntry e = *entry;
    LoadTextStyles();
    const HDC dc = pDC->m_hDC;
    ::SelectObject(dc, m_sets->text.plain);
    wchar_t number[32];
    swprintf(number, 32, L"%lu.  ", (unsigned long)e.number);
    const int numberWidth = GetStringExtent(pDC, number).cx;
    // An entry is full where placedId equals the rin, and with Repeat 2 in every place; otherwise
    // it is only a cross reference.
    const bool full = e.placedId == e.rin || m_set.repeat == 2;
    if (!full) {
        // A person entered before: one line pointing to the full entry.
        BookRinRecord first;
        ReadBookRinRecord(Collected(), e.rin, first);
        CString tail;
        tail.Format(L" %s #%lu %s %d.", Str(IDS_BOOK_SEE).GetString(), (unsigned long)first.number,
                    Str(IDS_BOOK_ON_PAGE).GetString(), first.page);
        // m_extra moves the line as far right as the last full entry's first line, so their texts
        // stay aligned.
        DrawReferenceLine(pDC, m_xText + m_extra - numberWidth, number, numberWidth, e.rin, tail);
        Gap(pDC);
        return true;
    }

    // The text starts 400 right of the left edge, and a wider number pushes the first line on: a
    // number 520 wide gives an indent of 120, one 300 wide gives 0.
    const int indent = std::max(0, numberWidth - 400);
    m_extra = indent;
    const bool left = m_nPhotoPlace == 0;
    const int W = m_xRight - m_xLeft;
    bool photo = HasPhotoArea(e.rin);
    // Taken before anything is drawn; the person text, the embedded notes and EndPhotoBlock all
    // get this one starting point.
    const int startLeft = m_nLinesLeft;
    EntryFootnotes footnotes;
    const EntryTextOptions options = TextOptions(e.generation, footnotes);
    if (item == 0) {
        std::wstring text;
        // The whole text is built again on a resumed page, and RenderFlow goes on from the offset.
        // Generation 1 passes family 0 because the spouse gets a separate paragraph below.
        BuildBookPersonText(e.rin, text, (long)e.number, e.generation == 1 ? 0 : e.family, nullptr, 0, 0, options);
        if (offset == 0) {
            AddRtfIndexEntry(pDC, e.rin);   // once, where the entry begins
            OutputTabbedLine(pDC, L'r', m_xText + indent - numberWidth - 20, LineY(), number);
            if (photo)
                PlacePicture(pDC, m_info, e.rin, m_xText + indent);
        } else {
            photo = false;   // the picture stayed on the entry's first page
        }
        Flow f;
        f.part = 0;
        f.record = i;
        f.item = 0;
        f.resumed = offset > 0;
        f.x = m_xText;
        f.width = W - 400;
        f.firstX = m_xText + indent + (photo && left ? m_cxPhoto : 0);
        // With W 7000, a photo column of 1050 and an indent of 120 the first line is 5430 wide;
        // the lower limit of 1 keeps the width positive on a narrow page.
        f.firstWidth = std::max(1, W - (photo ? m_cxPhoto : 0) - indent - 400);
        f.narrowing = m_cxPhoto + (left ? indent : 0);
        f.shift = left ? indent + m_cxPhoto : 0;
        f.photoLines = m_nPhotoLines;
        f.photo = &photo;
        f.startLeft = startLeft;
        f.paragraphBreaks = true;
        // A resumed text goes on in the style that the page entry stored for the break.
        m_styleFonts.currentStyle = offset > 0 ? (BYTE)m_entry->style : 0;
        if (!RenderFlow(pDC, text, offset, f))
            return false;
    } else {
        photo = false;
    }
    // Item 1 resumes in the notes at the offset; when the person text came first, -1 is passed
    // instead.
    if (item <= 1 && m_set.otherNotes && m_set.embedNotes) {
        NotesPlace np{0, i, 1, -1, m_xText + 250};
        np.photo = &photo;
        np.startLeft = startLeft;
        np.indent = indent;
        if (!RenderEmbeddedNotes(pDC, GetBookNotesText(e.rin, m_set.notes), item == 1 ? offset : -1, np))
            return false;
    }
    EndPhotoBlock(photo, startLeft);

    if (e.generation == 1 && e.family) {
        // The start person's spouse paragraph.
        if (item < 2) {
            // The gap belongs to the page before a break: if the next page starts at the spouse,
            // this page draws the gap and stops, and the next one comes in with item 2 and skips
            // it.
            Gap(pDC);
            if (Stops(0, i, 2, 0))
                return false;
        }
        std::wstring spouse;
        const int32_t sp = BuildBookSpouseText(e.rin, spouse, e.family, 0, options);
        if (sp > 0) {
            LoadTextStyles();
            const bool resumed = item == 2;
            bool spousePhoto = HasPhotoArea(sp) && !(resumed && offset > 0);
            const int spouseLeft = m_nLinesLeft;
            // Item 2 with offset 0 means the break fell just before this paragraph, so its index
            // entry and picture are still due; a larger offset means an earlier page output them.
            if (!resumed || offset == 0) {
                AddRtfSpouseIndexEntry(pDC, e.rin, e.family);
                if (spousePhoto)
                    PlacePicture(pDC, m_info, sp, m_xText);
            }
            Flow f;
            f.part = 0;
            f.record = i;
            f.item = 2;
            f.resumed = resumed;
            f.x = m_xText;
            f.width = W - 400;
            f.firstX = m_xText + (spousePhoto && left ? m_cxPhoto : 0);
            f.firstWidth = std::max(1, W - (spousePhoto ? m_cxPhoto : 0) - 400);
            f.narrowing = m_cxPhoto;
            f.shift = left ? m_cxPhoto : 0;
            f.photoLines = m_nPhotoLines;
            f.photo = &spousePhoto;
            f.startLeft = spouseLeft;
            f.paragraphBreaks = true;
            m_styleFonts.currentStyle = resumed ? (BYTE)m_entry->style : 0;
            if (!RenderFlow(pDC, spouse, resumed ? offset : 0, f))
                return false;
            EndPhotoBlock(spousePhoto, spouseLeft);
        }
    }
    Gap(pDC);   // the half-line after the entry
    return true;
}

void CAhnentafelBookReport::RenderNotesSection(CDC* pDC, const ReportPageEntry& e)
{
    LoadNotesStyles();
    const bool notes = m_set.otherNotes && !m_set.embedNotes;
    if (e.highlight == 0 && e.linesDone == 0)
        DrawSectionHeading(pDC, notes ? IDS_BOOK_NOTES_SECTION : IDS_BOOK_SOURCES_SECTION, 7);
    if (!notes)
        return;
    bool first = true;
    for (int i = e.record; const AhnentafelEntry* entry = GetBookEntry(Collected(), i); ++i) {
        const bool full = entry->placedId == entry->rin || m_set.repeat == 2;
        if (!full)
            continue;
        // Only the first entry drawn can be a resumed one; the later ones get -1.
        const int resume = first && e.linesDone > 0 ? e.linesDone : -1;
        first = false;
        if (!RenderSectionNotes(pDC, i, 1, -1, entry->number, false, entry->rin, resume))
            break;
    }
    LoadTextStyles();
}
