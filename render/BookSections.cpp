// render/BookSections.cpp
// The page sections both books draw alike (see BookReport.h): book title,
// generation headings, wrapped text beside a picture, notes, source notes
// and index pages. Keeps (1) and (2) of BookReport.h: every flow checks
// the next page's position before each line and consumes half-lines as
// the collectors do (collect/BookLayout.cpp, collect/BookNotes.cpp).
#include "render/BookReport.h"

#include "collect/BookCollect.h"
#include "collect/BookIndex.h"
#include "collect/BookNotes.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/books.h"
#include "media/MediaItems.h"
#include "render/TextFitRule.h"
#include "reports/framework/StyleWrap.h"
#include "reports/rtf/RTFObject.h"
#include "text/NumberWords.h"
#include "text/ScriptText.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"

#include <algorithm>

using texthelp::Str;

namespace {

} // namespace

// ---- Title and headings ---------------------------------------------------------------------

void CBookReport::DrawBookTitle(CDC* pDC, bool registerBook)
{
    // The title is the prefix, the root person's name where the book's settings ask for it, and
    // the suffix, centred as one string. registerBook selects one whole set of settings, so the
    // two books never mix their titles.
    std::wstring prefix = registerBook ? CReport::Settings().MRRptTitlePrefix : CReport::Settings().AhnRptTitlePrefix;
    std::wstring suffix = registerBook ? CReport::Settings().MRRptTitleSuffix : CReport::Settings().AhnRptTitleSuffix;
    const bool useName = (registerBook ? CReport::Settings().MRRptUseName : CReport::Settings().AhnRptUseName) != 0;
    // A prefix gets its closing space only when something follows it; standing alone it stays
    // unpadded, since a trailing blank would count in the width and push the centred title off the
    // middle. A suffix gets a leading space only after a name, as the prefix already brings one
    // otherwise.
    if (useName || !suffix.empty()) {
        if (!prefix.empty() && prefix.back() != L' ')
            prefix += L' ';
        if (useName && !suffix.empty() && suffix.front() != L' ')
            suffix.insert(suffix.begin(), L' ');
    }
    ::SelectObject(pDC->m_hDC, m_fontTitle.Get());
    CString title = prefix.c_str();
    if (useName) {
        CIndividual root;
        if (K5_GetRecord(m_rootRin, kKindIndividual, &root, 0, kNavExact) == 1) {
            // The name may take only what prefix and suffix leave of the line. The extents depend
            // on the title font, so it has to be selected before this point. Where the fixed parts
            // already fill the line, the room is 0 and not negative.
            const int room = std::max(0, m_xRight - m_xLeft - (int)GetStringExtent(pDC, prefix.c_str()).cx -
                                             (int)GetStringExtent(pDC, suffix.c_str()).cx);
            CDcTextWidth measure(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC);
            title += fitrule::FitName(pDC, root, NumberOption(), room);
        }
    }
    title += suffix.c_str();
    const int width = GetStringExtent(pDC, title).cx;
    AddRtfText(pDC, (m_xRight + m_xLeft - width) / 2, m_yTop - 1, title);
    AddRtfParagraph(pDC);
    Advance(7);
}

void CBookReport::DrawChapterStart(CDC* pDC, int page, int generation, bool registerBook)
{
    // Nothing stands before the title on page 1, so no RTF break is written there. Later chapters
    // get one only if the settings start them on a new page or close each chapter with its source
    // notes; otherwise the RTF text runs straight on into the heading.
    if (page == 1)
        DrawBookTitle(pDC, registerBook);
    else if (m_set.newPage || m_set.endChapter)
        AddRtfBookPageBreak();
    DrawGenerationHeading(pDC, generation, true, 0);
}

bool CBookReport::BeforeEntry(CDC* pDC, int& current, int generation, bool pageBreak, int gap, bool& heading)
{
    // Runs between two entries of a page and returns false where the page ends. current and
    // heading are results too: the caller carries the new generation on to the next entry and
    // learns whether a heading now stands above it.
    heading = false;
    if (generation != current) {
        if (m_set.sourceNotes && m_set.endChapter) {
            // The notes belong to the chapter that is ending, so they are drawn while current
            // still holds the old generation. False means they go on overleaf; the heading of the
            // next chapter must then not be drawn on this page.
            if (!RenderSourceNotes(pDC, current, -1, 0, true))
                return false;
            // RenderSourceNotes leaves the notes styles loaded, and the entries that follow are
            // set in the text styles.
            LoadTextStyles();
        }
        current = generation;
        // The old chapter's notes still belong on this page, but the new heading goes with its
        // entry to the next one. That is why this test comes after the notes and before the
        // heading.
        if (pageBreak)
            return false;
        DrawGenerationHeading(pDC, current, false, gap);
        heading = true;
        return true;
    }
    return !pageBreak;
}

void CBookReport::RenderEntries(CDC* pDC, const ReportPageEntry& e)
{
    // Draws entries in record order until one does not finish on the page, until the next one
    // starts the following page, or until the records run out. A negative generation marks the end
    // of the records.
    int i = e.record;
    int current = EntryGeneration(i);
    if (current < 0)
        return;
    LoadTextStyles();
    bool afterHeading = BeginEntries(pDC, e, current);
    for (;;) {
        if (!RenderRunEntry(pDC, i, afterHeading))
            return;
        afterHeading = false;
        // i is raised inside this call, so the generation, the page break test and the next pass
        // of the loop all refer to the same following entry.
        const int generation = EntryGeneration(++i);
        if (generation < 0)
            break;
        // afterHeading is filled in here for the next RenderRunEntry; it was cleared above so that
        // only an entry directly below a heading sees it as true.
        if (!BeforeEntry(pDC, current, generation, NextStartsEntry(i), EntryGap(), afterHeading))
            return;
    }
    // Reached only when the records run out, because a full page returns from inside the loop. The
    // last chapter has no change of generation after it to make BeforeEntry draw its notes. The
    // result can be ignored: the page is finished either way.
    if (m_set.sourceNotes && m_set.endChapter)
        RenderSourceNotes(pDC, current, -1, 0, true);
}

void CBookReport::DrawGenerationHeading(CDC* pDC, int generation, bool atTop, int gapAbove)
{
    AddRtfHangingIndent(pDC);
    ::SelectObject(pDC->m_hDC, m_fontHeading.Get());
    // At the top of a page the gap is dropped whatever the caller passes, so a heading starts on
    // the first line there.
    if (!atTop)
        Advance(gapAbove);
    CString word;
    GetGenerationWord(word, generation);
    const CString text = InsertText(IDS_BOOK_GENERATION, word.GetString());
    AddRtfParagraph(pDC);
    const int width = GetStringExtent(pDC, text).cx;
    AddRtfText(pDC, (m_xRight + m_xLeft - width) / 2, LineY(), text);
    AddRtfParagraph(pDC);
    // Five half-lines: the heading's own line takes two, and the other three leave one and a half
    // lines above the first entry.
    Advance(5);
}

void CBookReport::DrawSectionHeading(CDC* pDC, UINT id, int halfLines)
{
    // Unlike a generation heading, a section heading writes the RTF page break itself, so callers
    // must not add another. halfLines counts the heading's own line as well: 3 leaves a single
    // half-line below it.
    AddRtfHangingIndent(pDC);
    ::SelectObject(pDC->m_hDC, m_fontHeading.Get());
    AddRtfBookPageBreak();
    const CString text = Str(id);
    const int width = GetStringExtent(pDC, text).cx;
    AddRtfText(pDC, (m_xRight + m_xLeft - width) / 2, LineY(), text);
    AddRtfParagraph(pDC);
    AddRtfParagraph(pDC);
    Advance(halfLines);
}

// ---- Wrapped text ---------------------------------------------------------------------------

bool CBookReport::RenderFlow(CDC* pDC, const std::wstring& text, int start, Flow& f)
{
    // Sets one text line by line and returns true if it was finished, false if the next page takes
    // it up. The start of that page comes from the collected entries and not from the room left
    // here. Flow carries the place, the width and the keys that identify the text; the stretch
    // drawn is reported through OnTextSpan at the end.
    const HDC dc = pDC->m_hDC;
    // Lines are wrapped by the attribute context where there is one, so a preview breaks them by
    // the printer's metrics and not by the screen's.
    const HDC measure = pDC->m_hAttribDC ? pDC->m_hAttribDC : dc;
    const wchar_t* base = text.c_str();
    // An offset outside the text is pulled back to its ends; at the end the loop places nothing
    // and the text counts as finished.
    start = std::min(std::max(0, start), (int)text.size());
    const wchar_t* p = base + start;
    // Where the next page begins in this text (offset keys): no line runs
    // past it, whatever the wrapping on this context gives (keeps (1)).
    int stopOffset = -1;
    // The next page's start matters here only if that page opens inside this very text, so part,
    // record and item have to match, and the sub-key too unless it is negative.
    if (!f.lineKeys && m_nextEntry && m_nextEntry->part == f.part && m_nextEntry->record == f.record &&
        m_nextEntry->startItem == f.item && (f.sub < 0 || m_nextEntry->pageInRecord == f.sub)) {
        // For these flows linesDone is a character offset into the whole text, while this loop
        // counts from the paragraph. With 950 in the entry and a paragraph starting at 900, the
        // stop is at 50. A stop equal to the start holds only for a text that was not resumed; a
        // resumed one has to place something first.
        const int o = m_nextEntry->linesDone - f.offsetBase;
        if (o > start || (o == start && !f.resumed))
            stopOffset = o;
    }
    int lines = 0;       // lines of this text placed (or skipped) on this page
    int drawnFrom = start;
    bool stopped = false, firstLine = true;
    SelectCurrentStyle(pDC);
    while (*p) {
        const int offset = (int)(p - base);
        // The first line printed after a resume is not tested against the next page's key, so a
        // resumed page moves forward by at least one line. Skipped lines leave firstLine set, so
        // the exemption still reaches the first line really printed.
        const bool own = firstLine && f.resumed;   // this page's own start
        if (!own && lines >= f.skipLines &&
            (f.lineKeys ? Stops(f.part, f.record, f.item, lines) : stopOffset >= 0 && offset >= stopOffset)) {
            stopped = true;
            break;
        }
        // Fewer than two half-lines is less than one full line. The flag belongs to the caller, so
        // clearing it also gives the texts that follow their full width.
        if (m_nLinesLeft < 2 && f.photo)
            *f.photo = false;   // as the collector: a page break ends the narrowing
        // The difference is the number of half-lines used since the picture's top. With startLeft
        // 80 and photoLines 12, a line at 70 left has used 10 and is narrowed; at 68 it has used
        // 12 and gets the full width.
        const bool beside = f.photo && *f.photo && f.startLeft - m_nLinesLeft < f.photoLines;
        int x, width;
        // Only a line that opens the text can take its own position and width, for instance after
        // a label on the same line. A text resumed at a later offset uses the ordinary measure
        // from its first line.
        if (offset == 0 && f.firstWidth) {
            x = f.firstX;
            width = f.firstWidth;
        } else {
            x = f.x + (beside ? f.shift : 0);
            width = f.width - (beside ? f.narrowing : 0);
        }
        // A narrowing larger than the column would give zero or less; one unit is the least width
        // handed to the wrapping.
        width = std::max(1, width);
        // Wrapping moves currentStyle on to the style at the line's end. The style at its start is
        // kept so that the line can be drawn from there, and the end style is put back afterwards
        // for the next line. Without this, a line containing a style change would be drawn
        // wrongly.
        const BYTE style = m_styleFonts.currentStyle;
        const wchar_t* end = WrapStyledText(p, measure, width, std::max(1, width / 85), &m_styleFonts);
        // If this context fits more on a line than the collected pages did, the surplus would be
        // printed here and again on the next page. The line is cut at the stop, and the test at
        // the head of the loop then ends the text.
        if (stopOffset > offset && end > base + stopOffset)
            end = base + stopOffset;
        const BYTE endStyle = m_styleFonts.currentStyle;
        // Skipped lines go through the same wrapping so that the break positions and the running
        // style come out right, but they draw nothing and use no half-lines. drawnFrom moves
        // along, so the reported span covers only what this page prints.
        if (lines < f.skipLines) {
            // A source note resumed: lines printed on the page before.
            ++lines;
            p = end;
            if (p[0] == L'\r' && p[1] == L'\n')
                p += 2;
            drawnFrom = (int)(p - base);
            continue;
        }
        firstLine = false;
        m_styleFonts.currentStyle = style;
        SelectCurrentStyle(pDC);
        const CString line(std::wstring(p, (size_t)(end - p)).c_str());
        int runX = x, index = 0;
        const int y = LineY();
        // One pass draws one run of the line; the returned index is where the next run begins, and
        // zero or less ends the line.
        do {
            index = OutputStyledText(pDC, runX, y, line, index, m_styleFonts);
        } while (index > 0);
        m_styleFonts.currentStyle = endStyle;
        SelectCurrentStyle(pDC);
        // In RTF a paragraph ends where the text breaks, not where the
        // printed line wraps: the word processor wraps its own lines.
        if (!*end || (end[0] == L'\r' && end[1] == L'\n'))
            AddRtfHangingIndent(pDC);
        Advance(2);
        ++lines;
        p = end;
        // A paragraph break is taken whole and costs one half-line. Taking only its first line
        // break would leave the second to be set as an empty line of two half-lines.
        if (f.paragraphBreaks && wcsncmp(p, L"\r\n\r\n", 4) == 0) {
            p += 4;
            Advance(1);
            AddRtfParagraph(pDC);
        } else if (p[0] == L'\r' && p[1] == L'\n') {
            p += 2;
        }
    }
    // A text the page's end interrupts goes on in the same RTF paragraph on
    // the next page: the word processor breaks its own pages.
    if (!stopped)
        AddRtfHangingIndent(pDC);
    // For a paragraph of a longer text the span is given in offsets of the whole. A finished one
    // includes its tail: a paragraph at 900 with 120 characters and a break of 4 ends at 1024,
    // where the next begins, so the spans join without a hole. An interrupted one ends at the last
    // character drawn.
    if (f.whole)
        OnTextSpan(f.part, f.record, f.sub, f.item, *f.whole, f.offsetBase + drawnFrom,
                   f.offsetBase + (int)(p - base) + (stopped ? 0 : f.tail));
    else
        OnTextSpan(f.part, f.record, f.sub, f.item, text, drawnFrom, (int)(p - base));
    return !stopped;
}

void CBookReport::EndPhotoBlock(bool photo, int startLeft)
{
    // Text shorter than the picture beside it would let the next entry run into the picture, so
    // the rest of its height is consumed plus one half-line. With 80 left at the start, a picture
    // of 12 and 75 left now, the target is 67 and eight half-lines are skipped.
    if (photo && startLeft - m_nLinesLeft < m_nPhotoLines) {
        const int target = startLeft - m_nPhotoLines - 1;
        Advance(m_nLinesLeft - target);
    }
}

bool CBookReport::HasPhotoArea(int32_t rin) const
{
    // With photoReserve set, people without a picture get the area as well, and the picture lookup
    // is not made. PlacePicture follows the same setting and draws an empty frame for them.
    return m_bPhotos && (m_set.photoReserve || GetPrimaryPictureSize(rin, kKindIndividual, nullptr) == 1);
}

bool CBookReport::PlacePicture(CDC* pDC, CPrintInfo* pInfo, int32_t rin, int left)
{
    // A right-hand picture ends at the right margin and ignores left; a left-hand one starts at
    // left. It hangs from the current line, with y falling down the page, and nothing is advanced
    // here: the text beside it and EndPhotoBlock use up its height.
    const bool right = m_nPhotoPlace != 0;
    RECT r;
    r.left = right ? m_xRight - m_set.photoX : left;
    r.right = r.left + m_set.photoX;
    r.top = LineY();
    r.bottom = r.top - m_set.photoY;
    const int result = OutputPictureAt(rin, pDC, r, pInfo && pInfo->m_bPreview ? 1 : 0, right ? 6 : 5, nullptr,
                                       kKindIndividual);
    // Only the answer that there is no primary picture gives the area up. Any other result returns
    // true, so the text stays clear of the rectangle.
    if (result == kNoPrimaryPicture) {
        if (m_set.photoReserve) {
            RectangleDCOnly(pDC, r);
            return true;
        }
        return false;
    }
    return true;
}

// ---- Notes ---------------------------------------------------------------------------------

bool CBookReport::RenderNotes(CDC* pDC, const std::wstring& notes, int resume, const NotesPlace& np, bool& printed)
{
    // printed and the return value say different things: printed is true once a paragraph has been
    // started on this page, while false is returned when the next page has to go on. Empty notes
    // are finished with nothing printed.
    printed = false;
    if (notes.empty())
        return true;
    const bool embedded = np.part != 1;   // 0 or 8: after the person's text; 1: the notes section
    const int width = m_xRight - np.x;
    const bool leftPhoto = m_nPhotoPlace == 0;
    // resume is an offset into the whole notes, and a negative value means they start here.
    // Resumed notes already have their gap or heading line on an earlier page, so opened starts
    // out true for them.
    bool resumed = resume >= 0;
    bool opened = resumed;   // the gap or heading line that opens the notes is behind
    bool stopped = false;
    const HGDIOBJ caller = ::GetCurrentObject(pDC->m_hDC, OBJ_FONT);
    size_t pos = 0;
    while (pos < notes.size()) {
        size_t end = notes.find(L"\r\n\r\n", pos);
        if (end == std::wstring::npos)
            end = notes.size();
        const int offset = (int)pos;
        const std::wstring para = notes.substr(pos, end - pos);
        // Steps over the break as well. After the last paragraph this lies beyond the end and
        // closes the loop: in two three-letter paragraphs the second starts at 7 and ends at 10,
        // and pos becomes 14.
        pos = end + 4;
        // Breaks in a row produce empty paragraphs; they take neither a line nor a gap.
        if (para.empty())
            continue;
        int from = 0;
        const bool resumeHere = resumed;
        if (resumed) {
            // With paragraphs at 0 to 120 and 124 to 300 and a resume at 200, the first is passed
            // over and the second starts at its own offset 76. resumed stays set until that
            // paragraph is found, and the ones after it start at 0.
            if ((int)end <= resume)
                continue;   // printed on the pages before
            from = std::max(0, resume - offset);
            resumed = false;
            // The text before this point is not wrapped again, so the style in force at the page's
            // start cannot be worked out here and comes from the page entry.
            m_styleFonts.currentStyle = (BYTE)(m_entry ? m_entry->style : 0);
        }
        // Opening waits for the first paragraph with text, so notes made up only of breaks leave
        // no gap and no heading line.
        if (!opened) {
            opened = true;
            m_styleFonts.currentStyle = 0;
            if (embedded) {
                Gap(pDC);
            } else {
                // If the next page begins with this person's first line, the heading line moves
                // there with it. Tested any later, number and name would be left alone at the foot
                // of this page.
                if (Stops(np.part, np.record, np.item, 0, np.sub)) {
                    stopped = true;
                    break;
                }
                // The person's heading line: number and name.
                wchar_t number[48];
                swprintf(number, 48, L"%lu%s.  ", (unsigned long)np.number,
                         np.spouseMark ? Str(IDS_BOOK_SPOUSE_MARK).GetString() : L"");
                ::SelectObject(pDC->m_hDC, m_sets->text.plain);
                CString name;
                CIndividual person;
                // A person who cannot be read still gets the number, and the notes follow below
                // it.
                if (K5_GetRecord(np.rin, kKindIndividual, &person, 0, kNavExact) == 1) {
                    CDcTextWidth measure(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC);
                    const int room = std::max(0, m_xRight - m_xLeft - (int)GetStringExtent(pDC, number).cx);
                    name = fitrule::FitName(pDC, person, NumberOption(), room);
                }
                OutputText(pDC, m_xLeft, LineY(), CString(number) + name);
                AddRtfHangingIndent(pDC);
                Advance(2);
            }
        }
        printed = true;
        Flow f;
        f.part = np.part;
        f.record = np.record;
        f.item = np.item;
        f.sub = np.sub;
        f.offsetBase = offset;
        f.resumed = resumeHere;
        f.x = np.x;
        f.width = width;
        // A picture on the left both shortens the lines and moves them right by the same amount,
        // so their right edge stays where it was. A picture on the right only shortens them. The
        // indent counts only on the left.
        f.narrowing = m_cxPhoto + (leftPhoto ? np.indent : 0);
        f.shift = leftPhoto ? np.indent + m_cxPhoto : 0;
        // One half-line more than the picture's height keeps the first full-width line clear of
        // its lower edge.
        f.photoLines = m_nPhotoLines + 1;
        bool noPhoto = false;
        f.photo = np.photo ? np.photo : &noPhoto;
        f.startLeft = np.startLeft;
        f.whole = &notes;
        // The length of the break after this paragraph: 4 between paragraphs and 0 after the last,
        // so a reported span never runs past the notes.
        f.tail = std::min<int>(4, (int)notes.size() - (int)end);
        if (!RenderFlow(pDC, para, from, f)) {
            stopped = true;
            break;
        }
        Advance(1);   // the gap after the paragraph
        if (pos < notes.size())
            AddRtfParagraph(pDC);
    }
    // Each finished paragraph was followed by a gap, and the one after the last is given back so
    // that the caller sets its own distance. A stopped page needs no such correction.
    if (!stopped && printed)
        Advance(-1);   // the last gap is given back
    ::SelectObject(pDC->m_hDC, caller);
    return !stopped;
}

bool CBookReport::RenderEmbeddedNotes(CDC* pDC, const std::wstring& notes, int resume, const NotesPlace& place)
{
    // The notes styles are loaded only for this call, and the text styles come back whether or not
    // the notes were finished, because the person's entry goes on in them.
    LoadNotesStyles();
    bool printed = false;
    const bool done = RenderNotes(pDC, notes, resume, place, printed);
    LoadTextStyles();
    return done;
}

bool CBookReport::RenderSectionNotes(CDC* pDC, int record, int item, int sub, uint32_t number, bool spouseMark,
                                     int32_t rin, int resume)
{
    // Part 1 makes RenderNotes open with the heading line of number and name. No styles are loaded
    // here, in contrast to RenderEmbeddedNotes, so the notes are printed in whatever styles the
    // caller has set.
    const NotesPlace np{1, record, item, sub, m_xText, number, spouseMark, rin};
    bool printed = false;
    if (!RenderNotes(pDC, GetBookNotesText(rin, m_set.notes), resume, np, printed))
        return false;
    // Only a person whose notes were printed is followed by a gap; one without notes takes no room
    // at all.
    if (printed)
        Gap(pDC);
    return true;
}

// ---- Source notes ---------------------------------------------------------------------------

void CBookReport::ChapterRange(int chapter, int& start, int& end) const
{
    // A chapter's mark is the index just past its last citation, and so the start of the next
    // chapter. With marks 5 and 12 and 20 citations, chapter 1 is 0 to 5 and chapter 2 is 5 to 12,
    // end excluded. Chapter 3 has no mark of its own and runs from 12 to 20.
    const std::vector<int32_t>* citations = m_entry && m_entry->footnotes ? m_entry->footnotes.get() : nullptr;
    const std::vector<int32_t>* marks = m_entry && m_entry->chapterMarks ? m_entry->chapterMarks.get() : nullptr;
    const int count = citations ? (int)citations->size() : 0;
    start = 0;
    end = count;
    // Without notes by chapter, with at most one mark, or for a chapter below 1, the range is the
    // whole list.
    if (!m_set.endChapter || !marks || marks->size() <= 1 || chapter < 1)
        return;
    // Both entries of the chapter table are checked against its size.
    if ((size_t)chapter <= marks->size())
        end = std::min(count, std::max(0, (*marks)[(size_t)chapter - 1]));
    // The start is held between 0 and the end, so marks out of order give an empty range and not a
    // reversed one.
    if (chapter >= 2 && (size_t)chapter - 2 < marks->size())
        start = std::min(end, std::max(0, (*marks)[(size_t)chapter - 2]));
}

bool CBookReport::RenderSourceNotes(CDC* pDC, int chapter, int first, int line, bool heading)
{
    // first and line say where to go on: note first, of which line lines are already printed. A
    // negative first means the chapter's beginning. False is returned when the next page has to
    // continue. An empty range returns true before any style is changed or heading drawn.
    int start = 0, end = 0;
    ChapterRange(chapter, start, end);
    const std::vector<int32_t>* citations = m_entry && m_entry->footnotes ? m_entry->footnotes.get() : nullptr;
    const std::vector<uint8_t>* flags = m_entry && m_entry->repeatFlags ? m_entry->repeatFlags.get() : nullptr;
    if (!citations || start >= end)
        return true;
    // These styles are still loaded on return, so a caller that goes on with text must load its
    // own again.
    LoadNotesStyles();
    ::SelectObject(pDC->m_hDC, m_sets->notes.plain);
    if (first < 0) {
        first = start;
        line = 0;
    }
    if (heading) {
        // The heading is tested with the key of the note that follows it, so the two move to the
        // next page together. The loop below then leaves out the test for that note; otherwise the
        // heading could be left behind alone.
        if (Stops(3, chapter, first, 0))
            return false;
        AddRtfHangingIndent(pDC);
        ::SelectObject(pDC->m_hDC, m_sets->notes.bold);
        Gap(pDC);
        MoveToDCOnly(pDC, m_xLeft, LineY());
        LineToDCOnly(pDC, m_xRight, LineY());
        Gap(pDC);
        const CString title = Str(IDS_BOOK_SOURCES);
        AddRtfText(pDC, (m_xLeft + m_xRight - GetStringExtent(pDC, title).cx) / 2, LineY(), title);
        Advance(2);
        ::SelectObject(pDC->m_hDC, m_sets->notes.plain);
    }
    // With notes by chapter the numbers start again at 1 in each: for a range starting at 5, the
    // note at index 7 is number 3. Otherwise the number is the place in the whole list.
    const int chapterFirst = m_set.endChapter ? start : 0;
    for (int k = first; k < end; ++k) {
        // A note carried over prints no second label, yet the label is still measured below,
        // because its width sets the indent and the wrapping. Other widths would break the lines
        // differently and skip the wrong ones.
        const bool continued = k == first && line > 0;
        wchar_t label[24];
        swprintf(label, 24, L"  %d. ", k - chapterFirst + 1);
        const int labelWidth = GetStringExtent(pDC, label).cx;
        if (!continued && !(k == first && heading) && Stops(3, chapter, k, 0))
            return false;
        // A resumed note is wrapped again from its start: the style follows the text.
        m_styleFonts.currentStyle = 0;
        ::SelectObject(pDC->m_hDC, m_sets->notes.plain);
        if (!continued)
            OutputTabbedLine(pDC, L'r', m_xLeft, LineY(), label);
        // Citations beyond the end of the flags count as not repeated.
        const bool repeat = flags && (size_t)k < flags->size() && (*flags)[(size_t)k] != 0;
        const std::wstring text = FootnoteText((*citations)[(size_t)k], repeat, m_set.titleOnly != 0,
                                               m_set.actText != 0, m_set.comments != 0);
        Flow f;
        f.part = 3;
        f.record = chapter;
        f.item = k;
        // Source notes are resumed by lines and not by offsets, so the text goes in from 0 and
        // RenderFlow wraps and passes over the lines already printed.
        f.lineKeys = true;
        f.skipLines = continued ? line : 0;
        f.resumed = continued;
        // The text stands 50 units after the label, and the width gives up the same amount, so the
        // lines still end at the right margin.
        f.x = m_xLeft + 50 + labelWidth;
        f.width = m_xRight - m_xLeft - labelWidth - 50;
        if (!RenderFlow(pDC, text, 0, f))
            return false;
    }
    Advance(-1);
    return true;
}

void CBookReport::RenderSourcesPage(CDC* pDC, const ReportPageEntry& e)
{
    const int chapter = e.record;
    LoadNotesStyles();
    if (e.highlight == 2) {
        // The start of the source notes section at the end of the book.
        DrawSectionHeading(pDC, IDS_BOOK_SOURCES_SECTION, 3);
        RenderSourceNotes(pDC, chapter, -1, 0, true);
    } else if (e.highlight == 0 || (e.highlight == 3 && e.linesDone == 0 && e.startItem == 0)) {
        RenderSourceNotes(pDC, chapter, e.startItem, 0, true);
    } else {
        RenderSourceNotes(pDC, chapter, e.startItem, e.linesDone, false);
    }
    LoadTextStyles();
}

// ---- Index pages ----------------------------------------------------------------------------

void CBookReport::IndexGeometry(int W, int reserve, int reserveNotes)
{
    // Divides the width W into columns and places the fields of a row within one. The drawing adds
    // these positions to a column's left edge; for the number, generation, page and notes fields
    // they are right edges.
    m_bIndexNotes = m_set.otherNotes && !m_set.embedNotes;
    const int u = m_bIndexNotes ? 3150 : 2900;
    m_cxIndexGap = 250;
    // Each column after the first needs its minimum width and a gap of 250. With W 7000 and no
    // notes field, 4100 over 3150 gives one more column, so two in all; with W 6000 the 3100 left
    // over is too little and one column remains.
    const int v = std::max(0, (W - u) / (u + 250));
    m_nIndexColumns = v + 1;
    if (m_nIndexColumns > 1) {
        // The gap takes the spare width up to 500 and the columns share the rest: 7000 less two
        // columns of 2900 leaves 1200, so the gap is 500 and each column 3250. v is at least 1
        // here, so the division is sound.
        m_cxIndexGap = std::min((W - u * m_nIndexColumns) / v, 500);
        m_cxIndexColumn = (W - m_cxIndexGap * (m_nIndexColumns - 1)) / m_nIndexColumns;
    } else {
        m_cxIndexColumn = W;
    }
    // The generation field is the last to get space. Without notes, a column of 3250 counts 2900
    // plus 200 as taken and lacks the further 350, so the field is left out; a column of 3450 just
    // has it.
    int room = u;
    if (room < m_cxIndexColumn && m_bIndexNotes)
        room += std::min(m_cxIndexColumn - room, 250);
    if (room < m_cxIndexColumn)
        room += std::min(m_cxIndexColumn - room, 200);
    m_bIndexGen = m_cxIndexColumn >= room + 350;
    m_xIndexPage = m_cxIndexColumn;
    m_cxIndexName = m_cxIndexColumn - reserve;
    // The notes page takes the right edge of the column and the page number moves 500 to the left
    // of it. The name's width then comes from the other reserve.
    if (m_bIndexNotes) {
        m_xIndexPage = m_cxIndexColumn - 500;
        m_cxIndexName = m_cxIndexColumn - reserveNotes;
        m_xIndexNotes = m_cxIndexColumn;
    }
    // What the generation field takes, the name gives up, so the two cannot overlap.
    if (m_bIndexGen) {
        m_cxIndexName -= 350;
        m_xIndexGen = m_xIndexPage - 350;
    }
}

CString CBookReport::FormatLifeYearTag(int32_t rin)
{
    CIndividual person;
    if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) != 1)
        return CString();
    struct Which {
        CKyvEvent* event;
        const wchar_t* letter;
    } events[] = {{&person.GetBirth(), L"b"},
                  {&person.GetChristening(), L"c"},
                  {&person.GetDeath(), L"d"},
                  {&person.GetBurial(), L"bu"}};
    // The order is the preference: the first event with a date supplies the tag and the later ones
    // are not looked at. A person with both birth and death dates shows only the birth.
    for (const Which& w : events) {
        CDate& date = w.event->GetDate();
        if (!date.HasValue())
            continue;
        // A date that has a value but no year ends the search with an empty tag; later events are
        // not tried in its place.
        if (date.GetYear() == 0)
            return CString();
        // The years keep the date's qualifier ("b.abt 1775").
        return CString(L"(") + w.letter + L"." + date.FormatYears() + L")";
    }
    return CString();
}

std::wstring CBookReport::RtfIndexResult()
{
    // The index as the book printed it, one name a paragraph with its page:
    // the field's result until the word processor updates the field from
    // the hidden entries (and its own pages).
    // Each page number at a right tab, led to by dots, so that the numbers
    // stand in one column: the field lays the index out in two columns, and
    // the tab stands a quarter inch inside the first of them.
    const CRTFDocument* doc = GetOutputDocument();
    // Half the text width less 360 twips. Paper of 12240 with margins of 1440 leaves 9360, so the
    // tab stands at 4320. Without a document, or with too little width, no tab stop is written.
    const long width = doc ? (long)(doc->m_nPaperWidth - doc->m_nMarginLeft - doc->m_nMarginRight) / 2 - 360 : 0;
    std::wstring out = width > 0 ? L"\\pard\\tqr\\tldot\\tx" + std::to_wstring(width) + L" " : L"";
    int32_t previousRin = -1;
    IndexRow row;
    for (int n = 0; GetIndexRow(n, row); ++n) {
        if (row.rin == previousRin)
            continue;
        // Set before the record is read, so a person who cannot be read is passed over for all of
        // the rows that follow each other, without another attempt for each.
        previousRin = row.rin;
        CIndividual person;
        if (K5_GetRecord(row.rin, kKindIndividual, &person, 0, kNavExact) != 1)
            continue;
        const CString tag = FormatLifeYearTag(row.rin);
        const CString line = fitrule::WholeName(person, 0, true) + (tag.IsEmpty() ? L"" : L" ") + tag;
        // Only the name and years are escaped. The tab and paragraph codes are RTF themselves and
        // have to be added as they are.
        AppendRtfEscaped(out, line.GetString(), (size_t)line.GetLength());
        out += L"\\tab " + std::to_wstring(row.page) + L"\\par ";
    }
    return out;
}

void CBookReport::RenderIndexPage(CDC* pDC, const ReportPageEntry& e, bool first)
{
    const HDC dc = pDC->m_hDC;
    if (first) {
        // The first index page: the heading, and in RTF the index field the
        // word processor fills from the hidden entries.
        ::SelectObject(dc, m_fontHeading.Get());
        const CString title = Str(IDS_BOOK_INDEX_TITLE);
        AddRtfBookPageBreak();
        AddRtfText(pDC, (m_xLeft + m_xRight - GetStringExtent(pDC, title).cx) / 2, LineY(), title);
        AddRtfParagraph(pDC);
        // The whole index goes out with the first index page, as one field holding its instruction
        // and its present result. Later index pages therefore add nothing to the RTF.
        if (IsRtfMode())
            GetOutputDocument()->AddChild(new CRTFCode(
                (L"{\\field{\\*\\fldinst {INDEX \\\\e \"\t\" \\\\c \"2\" }}{\\fldrslt {" + RtfIndexResult() +
                 L"}}}\\par ").c_str()));
        Advance(7);
    }
    if (IsRtfMode())
        return;   // the RTF index is the word processor's
    ::SelectObject(dc, m_fontBody.Get());
    const int y0 = LineY();
    for (int c = 0; c < m_nIndexColumns; ++c) {
        const int x0 = m_xLeft + c * (m_cxIndexGap + m_cxIndexColumn);
        auto endAt = [&](int edge, const CString& text) {
            DrawTextAligned(pDC, edge - GetStringExtent(pDC, text).cx, y0, text);
        };
        DrawTextAligned(pDC, x0, y0, Str(IDS_BOOK_INDEX_NAME));
        endAt(x0 + m_cxIndexName, Str(IDS_BOOK_INDEX_NUMBER));
        if (m_bIndexGen)
            endAt(x0 + m_xIndexGen, Str(IDS_BOOK_INDEX_GEN));
        endAt(x0 + m_xIndexPage, Str(IDS_BOOK_INDEX_PAGE));
        if (m_bIndexNotes)
            endAt(x0 + m_xIndexNotes, Str(IDS_BOOK_INDEX_NOTES));
        // The two rules fall 10 and 35 units beneath the top of the next line. The column heads
        // advance by three half-lines, and the rules use the third, clear of the first row.
        const int below = y0 + m_nLineStep * 2;
        for (int d : {10, 35}) {
            MoveToDCOnly(pDC, x0, below - d);
            LineToDCOnly(pDC, x0 + m_cxIndexColumn, below - d);
        }
    }
    Advance(3);
    const scoped::Select pen(dc, m_pen.Get());
    // A row takes two half-lines. The count is fixed once for all columns, since the place of a
    // row in the list depends on it: with 40 rows, the third row of the second column is entry 42
    // after e.record.
    const int rows = std::max(0, m_nLinesLeft / 2);
    // Rows are placed from this line and not by advancing, because every column starts again at
    // the same height.
    const int lineTop = m_nLine;
    // Both are reset for each page but not for each column. A person continued overleaf is named
    // again at the top, while one continued in the next column is not.
    int32_t previousRin = -1;
    CString previousNumber;
    CDcTextWidth measure(pDC->m_hAttribDC ? pDC->m_hAttribDC : dc);
    for (int c = 0; c < m_nIndexColumns; ++c) {
        const int x0 = m_xLeft + c * (m_cxIndexGap + m_cxIndexColumn);
        for (int r = 0; r < rows; ++r) {
            IndexRow row;
            if (!GetIndexRow(e.record + c * rows + r, row))
                return;
            const int y = m_yTop + (lineTop + 2 * r) * m_nLineStep;
            // Stays negative when the row prints no name, and then no leader is drawn either.
            int nameEnd = -1;
            if (row.rin != previousRin) {
                CIndividual person;
                if (K5_GetRecord(row.rin, kKindIndividual, &person, 0, kNavExact) == 1) {
                    // The name and its years as every report fits a name:
                    // whole, a little smaller, and only then cut with a
                    // mark, the years kept. Where the name and its years
                    // are too wide and the person's next row below has no
                    // name of its own, the years go down to that row and
                    // the name keeps the whole line.
                    const CString tag = FormatLifeYearTag(row.rin);
                    const CString after = tag.IsEmpty() ? CString() : L" " + tag;
                    const int room = m_cxIndexName - GetStringExtent(pDC, row.number).cx - 100;
                    IndexRow next;
                    // All of this has to hold before the years go down: there are years, the line
                    // is too wide with them, and the next row lies in this same column and belongs
                    // to the same person. In the last row of a column there is no line below to
                    // use.
                    const bool tagBelow =
                        !tag.IsEmpty() &&
                        GetStringExtent(pDC, fitrule::WholeName(person, 0, true) + after).cx > room &&
                        r + 1 < rows && GetIndexRow(e.record + c * rows + r + 1, next) && next.rin == row.rin;
                    if (tagBelow) {
                        nameEnd = x0 + fitrule::OutputName(*this, pDC, x0, y, person, 0, CString(), room, true);
                        // The row below prints its own number if it differs from this one, so the
                        // years must leave it room. An equal number is not repeated there, and the
                        // years may then use that space.
                        const CString number = row.number == next.number ? CString() : next.number;
                        fitrule::OutputWhole(*this, pDC, x0 + 200, y + 2 * m_nLineStep, tag,
                                             m_cxIndexName - GetStringExtent(pDC, number).cx - 300);
                    } else {
                        nameEnd = x0 + fitrule::OutputName(*this, pDC, x0, y, person, 0, after, room, true);
                    }
                }
            }
            // Compared with the row above whoever it belongs to, so a run of rows with one number
            // shows it once.
            if (row.number != previousNumber) {
                const int numberWidth = GetStringExtent(pDC, row.number).cx;
                DrawTextAligned(pDC, x0 + m_cxIndexName + 50 - numberWidth, y, row.number);
                if (nameEnd >= 0) {
                    const int stop = x0 + m_cxIndexName - numberWidth - 100;
                    // Rounding to whole hundreds puts the dots of all rows in a column on the same
                    // grid: a name ending at 1234 gets its first dot at 1400. Each dot is a stroke
                    // of 6 units.
                    for (int x = (nameEnd + 200) / 100 * 100; x < stop; x += 100) {
                        MoveToDCOnly(pDC, x, y - 132);
                        LineToDCOnly(pDC, x + 6, y - 132);
                    }
                }
            }
            CString text;
            if (m_bIndexGen) {
                text.Format(L"%d", row.generation);
                DrawTextAligned(pDC, x0 + m_xIndexGen - 50 - GetStringExtent(pDC, text).cx, y, text);
            }
            text.Format(L"%d", row.page);
            DrawTextAligned(pDC, x0 + m_xIndexPage - 40 - GetStringExtent(pDC, text).cx, y, text);
            // A notesPage of 0 means there is no page to name, and the field stays blank.
            if (m_bIndexNotes && row.notesPage) {
                text.Format(L"%d", row.notesPage);
                DrawTextAligned(pDC, x0 + m_xIndexNotes - GetStringExtent(pDC, text).cx, y, text);
            }
            previousRin = row.rin;
            previousNumber = row.number;
        }
    }
}
