// collect/BookLayout.cpp
// See BookLayout.h. Keeps its invariants (1)-(3).
#include "collect/BookLayout.h"

#include "collect/BookCollect.h"
#include "collect/CollectProtocol.h"
#include "reports/framework/StyleWrap.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"

#include <algorithm>


namespace {

// Builds the two font sets of a book, lends them to the collection's book state while a
// BookFontsInUse lives, and breaks text into lines against that state's linesLeft. FlowBookText
// takes the half-lines for each line and asks its caller for a new page; NotesTextFlow fills in
// such a flow for notes. The bookprogress functions work on the pacing in the same state:
// BeginSlice opens a stretch of work, and a look by Pump that finds messages makes the slice and
// the counter due at once too.
HFONT MakeFont(const wchar_t* face, int height, int weight, bool italic)
{
    return CreateFontW(-height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

} // namespace

std::wstring BookReportFace()
{
    return GetPrintFontFace();
}

std::wstring BookNotesFontDescription(const COptions& options)
{
    return (const wchar_t*)options.m_fonts[kFontNotesRpt];
}

CBookFontSets::CBookFontSets(const wchar_t* textFace, const wchar_t* notesFont)
{
    text.plain = MakeFont(textFace, 150, FW_NORMAL, false);
    text.italic = MakeFont(textFace, 150, FW_NORMAL, true);
    text.bold = MakeFont(textFace, 150, FW_EXTRABOLD, false);
    text.small = MakeFont(textFace, 100, FW_NORMAL, false);

    CString face;
    int points = 10, weight = FW_NORMAL;
    BYTE italic = 0;
    ParseFontDescription(notesFont, face, &points, &weight, &italic);
    // Points to thousandths of an inch, the fraction cut off: 10 points give 10000 / 72 = 138.
    const int height = points * 1000 / 72;
    notes.plain = MakeFont(face, height, weight ? weight : FW_NORMAL, italic != 0);
    notes.italic = MakeFont(face, height, weight ? weight : FW_NORMAL, italic == 0);
    // Weight 400 gives 800; 700 would give 1400 and is held at 900. A weight of 0 counts as
    // FW_NORMAL.
    notes.bold = MakeFont(face, height, std::min(900, 2 * (weight ? weight : FW_NORMAL)), italic != 0);
}

CBookFontSets::~CBookFontSets()
{
    for (HFONT f : {text.plain, text.italic, text.bold, text.small, notes.plain, notes.italic, notes.bold})
        if (f)
            DeleteObject(f);
}

BookFontsInUse::BookFontsInUse(CCollection& collection, const COptions& options)
    : m_collection(collection), m_sets(BookReportFace().c_str(), BookNotesFontDescription(options).c_str())
{
    BookCollection(m_collection).textFonts = m_sets.text;
    BookCollection(m_collection).notesFonts = m_sets.notes;
}

// This body runs before m_sets is destroyed, so the book state lets go of the handles before they
// are deleted.
BookFontsInUse::~BookFontsInUse()
{
    BookCollection(m_collection).textFonts = ReportStyleFonts();
    BookCollection(m_collection).notesFonts = ReportStyleFonts();
}

// An empty text places no line and returns 0 without calling newPage. The flow does not refill
// linesLeft itself: newPage has to do that, or the next line asks for a page again.
int FlowBookText(CCollection& coll, const wchar_t* text, BookTextFlow& f, const BookNewPageFn& newPage)
{
    const wchar_t* p = text;
    int lines = 0;
    while (*p) {
        if (BookCollection(coll).linesLeft < 2) {
            if (f.photo)
                *f.photo = false;   // keeps (2)
            if (!newPage(f.offsetBase + (int)(p - text), lines))
                return -1;   // keeps (3)
        }
        // With startLeft 40 and photoLines 9, a line begun at linesLeft 32 (8 used) is narrowed,
        // one begun at 30 (10 used) is not.
        const bool beside = f.photo && *f.photo && f.startLeft - BookCollection(coll).linesLeft < f.photoLines;
        int width, estimate;
        if (lines == 0 && f.firstWidth) {
            // firstWidth is used as given, so it must already allow for the photo.
            width = f.firstWidth;
            estimate = f.firstEstimate;
        } else {
            width = f.width - (beside ? f.narrowing : 0);
            estimate = f.estimate;
        }
        p = WrapStyledText(p, f.dc, std::max(1, width), std::max(1, estimate), f.fonts);
        BookCollection(coll).linesLeft -= 2;
        ++lines;
        // Tested before the single line end, which would match as well and skip only the first
        // half of the break.
        if (f.paragraphBreaks && wcsncmp(p, L"\r\n\r\n", 4) == 0) {
            p += 4;
            BookCollection(coll).linesLeft -= 1;
        } else if (p[0] == L'\r' && p[1] == L'\n') {
            p += 2;
        }
    }
    return lines;
}

namespace bookprogress {

// While not busy, the eighth call since the last due one is due, or an earlier one once 20 ms have
// passed.
bool Clock::Due(bool busy)
{
    if (busy || ++passed >= kBookSliceEntries || GetTickCount64() - at >= kBookSliceMs) {
        at = GetTickCount64();
        passed = 0;
        return true;
    }
    return false;
}

void BeginSlice(CCollection& coll)
{
    Pacing& p = BookCollection(coll).pacing;
    p.slice.at = GetTickCount64();
    p.slice.passed = 0;
}

bool SliceOver(CCollection& coll)
{
    Pacing& p = BookCollection(coll).pacing;
    return p.slice.Due(p.busy);
}

void Pump(CCollection& coll, ICollectProgress* progress)
{
    Pacing& p = BookCollection(coll).pacing;
    if (p.pump.Due(p.busy))
        p.busy = ServiceProgress(progress) != FALSE;
}

void Counter(CCollection& coll, ICollectProgress* progress, int value, bool always)
{
    Pacing& p = BookCollection(coll).pacing;
    // A value that comes when the step is not due is dropped, not kept for later, so the last
    // value of a phase needs `always`.
    if (p.counter.Due(p.busy || always))
        SetCollectCounter(progress, value);
}
}   // namespace bookprogress

BookTextFlow NotesTextFlow(CCollection& coll, ReportStyleFonts& fonts, int width, int estimate, bool* photo,
                           int startLeft, int numberIndent)
{
    const BookMeasures& m = GetBookMeasures(coll);
    BookTextFlow flow;
    flow.dc = GetBookOptions(coll).dc;
    flow.fonts = &fonts;
    flow.width = width;
    flow.estimate = estimate;
    flow.narrowing = m.photoWidth + (m.photoMode == 1 ? numberIndent : 0);
    // One more than the photo's own half-lines, so a line that begins with exactly m.photoLines
    // used is still narrowed.
    flow.photoLines = m.photoLines + 1;
    flow.photo = photo;
    flow.startLeft = startLeft;
    return flow;
}
