// tests/collect/AhnentafelLayoutTest.cpp
// The printed Ahnentafel book measured in the started program: where the
// pages of an entry, its embedded notes and its spouse paragraph break,
// checked against the wrapper's own line counts on the same device context
// for a range of page heights; which notes paragraphs are measured (marked
// only, confidential, the rule of the first two characters) and where the
// notes at the end begin; source notes per chapter and at the end of the
// book; and the sample family's book, kept as collect-ahnentafel.txt.
#include <gtest/gtest.h>

#include "collect/AhnentafelCollect.h"
#include "collect/BookIndex.h"
#include "collect/BookLayout.h"
#include "collect/BookNotes.h"
#include "collect/EntryText.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "reports/framework/StyleWrap.h"
#include "tests/collect/CollectDump.h"
#include "tests/collect/EntryTestFamily.h"
#include "text/ScriptText.h"

#include <map>
#include <set>

using collecttest::EntryFamily;
using collecttest::MeasureDC;

namespace {

const int kWidth = 6500;   // text width, 0.001 inch

// Writes one integer below the scratch profile's BkRpt key. Printed takes its settings snapshot at
// the moment it is called, so a test has to set a value before it builds the options; options
// built earlier keep the old snapshot.
void SetBookSetting(const wchar_t* key, int value)
{
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\BkRpt", key, value);
}

// Builds fresh options for one book. Flags not set here, such as embedNotes or endChapter, start
// from their BookOptions defaults at each call, so a test that collects twice has to set again the
// ones it wants. The device context is borrowed and has to outlive the collection run.
BookOptions Printed(HDC dc, int32_t rin, int generations, int halfLines)
{
    BookOptions o;
    o.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    o.mode = 0;
    o.rin = rin;
    o.generations = generations;
    o.dc = dc;
    o.textWidth = kWidth;
    o.halfLinesPerPage = halfLines;
    o.halfLineHeight = 85;
    return o;
}

// The five fields of a page entry that the tests compare. The tests fill it with braces, so the
// order of the fields matters: {0, 2, 0, 1, 0} is part 0, item 2, offset 0, highlight 1, record 0.
struct Page {
    int part, startItem, linesDone, highlight, record;
    bool operator==(const Page& b) const
    {
        return part == b.part && startItem == b.startItem && linesDone == b.linesDone && highlight == b.highlight &&
               record == b.record;
    }
};

std::ostream& operator<<(std::ostream& os, const Page& p)
{
    return os << "{part " << p.part << ", item " << p.startItem << ", at " << p.linesDone << ", hl " << p.highlight
              << ", record " << p.record << "}";
}

// Page numbers start at 1. The copy ends at the first page without an entry, so a caller may pass
// a count larger than the book, as the notes test does with 100, and get the pages there are.
std::vector<Page> Pages(CCollection& coll, int count)
{
    std::vector<Page> out;
    for (int n = 1; n <= count; ++n) {
        const ReportPageEntry* e = GetBookPageEntry(coll, n);
        if (!e)
            break;
        out.push_back({e->part, e->startItem, e->linesDone, e->highlight, e->record});
    }
    return out;
}

// The pages a first person's entry should have, worked out line by line
// with the wrapper on the same device context: the title's 12 half-lines,
// the text, the embedded notes, the spouse paragraph; with a photo area
// (photo mode 1) lines beside the photo lose its width and the indent.
struct ExpectedEntry {
    HDC dc;
    int halfLines;
    // Half-lines still free on the current page. A text line takes two and a gap between
    // paragraphs one, so the value can become odd, and a rest of one half-line cannot hold another
    // line.
    int left;
    // Page 1 is in the list from the start, as it holds the title. The other pages are added when
    // something no longer fits.
    std::vector<Page> pages{{0, 0, 0, 0, 0}};
    // True while a photo area is on the current page. A page break inside a text clears it, and
    // the lines that follow get their full width back.
    bool photo = false;

    // Places the lines of one text; first = 0: the first line as the others.
    void Flow(const std::wstring& text, ReportStyleFonts& set, int first, int width, int narrowing, int photoLines,
              int startLeft, bool paragraphs, int item, int base)
    {
        const wchar_t* p = text.c_str();
        bool firstLine = true;
        while (*p) {
            // Tested before a line is placed and only while text remains, so a text that ends
            // exactly at the foot of a page adds no page. With 4 half-lines left, two lines fit
            // and the third opens a page, whose entry holds that line's character offset.
            if (left < 2) {
                pages.push_back({0, item, base + (int)(p - text.c_str()), 1, 0});
                left = halfLines;
                photo = false;
            }
            // startLeft - left is the number of half-lines used since the top of the photo. With
            // 12 photo half-lines, lines starting at 0, 2, 4, 6, 8 and 10 are narrowed and one
            // starting at 12 is not. After a page break startLeft is stale, but photo is false by
            // then.
            const bool beside = photo && startLeft - left < photoLines;
            // A nonzero first is taken as it stands, so the caller has already subtracted the
            // photo and the indent from it.
            const int w = firstLine && first ? first : width - (beside ? narrowing : 0);
            firstLine = false;
            p = WrapStyledText(p, dc, w, w / 85, &set);
            left -= 2;
            // A blank line is skipped whole and costs one extra half-line. It has to be tested
            // before the single line break, which would match its first two characters. The notes
            // are passed with paragraphs false because their caller splits them at the blank lines
            // itself.
            if (paragraphs && wcsncmp(p, L"\r\n\r\n", 4) == 0) {
                p += 4;
                left -= 1;
            } else if (p[0] == L'\r' && p[1] == L'\n') {
                p += 2;
            }
        }
    }
};

// Follows one entry down the page in print order: title, text, embedded notes, spouse paragraph.
// Items 0, 1 and 2 in the returned pages stand for text, notes and spouse. The title's 12
// half-lines leave 4 on a page of 16.
std::vector<Page> ExpectedFirstEntry(HDC dc, int halfLines, const std::wstring& text, int indent,
                                     const std::wstring& notes, const std::wstring& spouse, int photoWidth = 0,
                                     int photoLines = 0)
{
    CBookFontSets fonts(BookReportFace().c_str(), BookNotesFontDescription(GetOptions()).c_str());
    ExpectedEntry x{dc, halfLines, halfLines - 12};
    x.photo = photoWidth > 0;
    // The photo area is not split: at 23 half-lines a page only 11 remain under the title, so the
    // entry moves to page 2; at 24 the 12 that remain are just enough.
    if (x.left < 2 || (x.photo && x.left < photoLines)) {
        x.pages.push_back({0, 0, 0, 1, 0});   // the entry moves below the title's page
        x.left = halfLines;
    }
    // Kept for both the text and the notes, because the photo stands beside the two together and
    // its depth is counted from the first text line.
    const int start = x.left;
    // With a photo width of 1550 and no indent, the first line gets 6500 - 1550 - 400 = 4550, and
    // the following lines beside the photo get 6100 - 1550, the same.
    x.Flow(text, fonts.text, kWidth - (x.photo ? photoWidth : 0) - indent - 400, kWidth - 400, photoWidth + indent,
           photoLines, start, true, 0, 0);
    x.left -= 1;
    // Each paragraph is placed on its own, but pos goes along as the base, so a page entry holds
    // an offset into the whole notes text and not into the paragraph. After the last paragraph pos
    // lies beyond the end and the loop stops.
    for (size_t pos = 0; pos < notes.size();) {
        size_t end = notes.find(L"\r\n\r\n", pos);
        if (end == std::wstring::npos)
            end = notes.size();
        // Notes stay narrow for one half-line more than the text: with 12 photo half-lines, a
        // notes line starting at 12 is still narrowed.
        x.Flow(notes.substr(pos, end - pos), fonts.notes, 0, kWidth - 650, photoWidth + indent, photoLines + 1,
               start, false, 1, (int)pos);
        x.left -= 1;
        pos = end + 4;
    }
    // Gives back the gap counted after the last paragraph. With empty notes it cancels the gap
    // counted before the loop, so text and spouse end up one gap apart in both cases.
    x.left += 1;
    // If the entry is shorter than its photo, the spouse paragraph must still begin below the
    // photo. With start 28 and 8 half-lines used, left drops from 20 to 15. Once a page break has
    // cleared photo, nothing has to be skipped.
    if (x.photo && start - x.left < photoLines)
        x.left = start - photoLines - 1;
    x.left -= 1;
    if (x.left < 2) {
        x.pages.push_back({0, 2, 0, 1, 0});
        x.left = halfLines;
    }
    // The spouse paragraph has a photo area of its own, so the flag is set again even if a break
    // in the text or notes cleared it.
    x.photo = photoWidth > 0;
    if (x.photo && x.left < photoLines) {
        x.pages.push_back({0, 2, 0, 1, 0});
        x.left = halfLines;
    }
    // The current left is passed by value as the new start, so the photo's depth is counted from
    // the spouse's first line. The indent of the entry number plays no part here.
    x.Flow(spouse, fonts.text, kWidth - (x.photo ? photoWidth : 0) - 400, kWidth - 400, photoWidth, photoLines,
           x.left, true, 2, 0);
    return x.pages;
}

// Three paragraphs without a mark and without a blank line at the end, so that the filter returns
// the text unchanged and offsets into it are offsets into the note.
const wchar_t kLongNote[] =
    L"Anna kept the parish school for thirty years and wrote down the names of every pupil, the farms they "
    L"came from and the years they left for the town or the sea.\r\n\r\n"
    L"Her letters to her brother in the west tell of the dry summer, the new church bell and the fever that "
    L"took the miller's children; they were kept in a tin box under the stairs.\r\n\r\n"
    L"In her last years she moved to her daughter's house by the harbour.";

TEST(AhnentafelBookLayout, EntryNotesAndSpouseBreakWhereTheWrapperSaysForEveryPageHeight)
{
    CCollection coll;
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG anna = f.Person(L"Anna Maria /Lindqvist/", 'F'), erik = f.Person(L"Erik /Holm/", 'M');
    f.Edit(anna, [](CIndividual& i) {
        i.GetBirth().SetDate(collecttest::Day(1850, 3, 2));
        i.GetDeath().SetDate(collecttest::Day(1921, 11, 20));
    });
    const LONG m = f.Couple(erik, anna);
    ASSERT_GT(K5_SetNoteText(anna, kLongNote, 0, 0, kKindIndividual), 0);

    MeasureDC d;
    EntryTextOptions t;
    std::wstring text, spouse;
    EntryFootnotes none;
    t.footnotes = &none;
    BuildBookPersonText(anna, text, 1, 0, nullptr, 0, 0, t);
    ASSERT_GT(BuildBookSpouseText(anna, spouse, m, 0, t), 0);
    const std::wstring notes = GetBookNotesText(anna, ReadBookNotesFilter(ReportSettingsSnapshot::Read()));
    ASSERT_EQ(std::wstring(kLongNote), notes) << "no marks: every paragraph is printed";
    int indent = 0;
    {
        CBookFontSets fonts(BookReportFace().c_str(), BookNotesFontDescription(GetOptions()).c_str());
        const HGDIOBJ old = SelectObject(d.dc, fonts.text.plain);
        SIZE size{};
        GetTextExtentScript(d.dc, L"1.  ", 4, &size);
        // The old font goes back before the font set leaves its scope, as GDI does not delete a
        // font that is still selected into a device context.
        SelectObject(d.dc, old);
        // The entry number hangs in a margin of 400. Only what is wider than that pushes the text
        // in: a number 450 wide gives an indent of 50, a narrower one gives 0.
        indent = std::max(0, (int)size.cx - 400);
    }

    // Without and with a photo area (reserved: 1500 wide, 1000 high, 12 half-lines).
    for (int photo = 0; photo <= 1; ++photo) {
        // Gathered separately for the runs without and with a photo, so each of the two has to
        // show the breaks by itself.
        std::set<int> itemsBroken;
        for (int halfLines = 16; halfLines <= 40; ++halfLines) {
            SCOPED_TRACE(halfLines);
            SCOPED_TRACE(photo);
            BookOptions o = Printed(d.dc, anna, 1, halfLines);
            o.otherNotes = o.embedNotes = 1;
            o.photoOpt = o.photoReserve = photo;
            o.photoX = 1500;
            o.photoY = 1000;
            const int pages = CollectAhnentafelBook(coll, o);
            // The photo's 1500 is widened by 50 to keep the text off it. Its height of 1000 at 85
            // a half-line is 11.8, which takes 12 half-lines.
            const std::vector<Page> want =
                ExpectedFirstEntry(d.dc, halfLines, text, indent, notes, spouse, photo ? 1550 : 0, photo ? 12 : 0);
            EXPECT_EQ((int)want.size(), pages);
            EXPECT_EQ(want, Pages(coll, pages));
            for (const Page& p : want)
                itemsBroken.insert(p.startItem);
        }
        // Item 1 enters the set only when a page opens in the notes, and item 2 only when one
        // opens at or inside the spouse paragraph. The check keeps the comparison above from
        // passing on heights that never get that far.
        EXPECT_EQ((std::set<int>{0, 1, 2}), itemsBroken) << "the heights tried break the text, the notes and the spouse";
    }
    FreeAhnentafelBook(coll);
}

TEST(AhnentafelBookLayout, NotesFilterTakesTheFirstTwoCharactersAndTheUsersChoices)
{
    const std::wstring note = L"plain\r\n\r\n!marked\r\n\r\n ~hidden after a blank\r\n\r\n~secret\r\n\r\n"
                              L" !marked after a blank\r\n\r\n!~marked secret\r\n\r\n";
    // The mark is removed but a blank before it stays, and the blank line at the end of the note
    // is dropped. A paragraph with both marks needs the confidential choice even when only marked
    // ones are wanted, so "marked secret" appears in the second and fourth cases.
    const struct {
        bool markedOnly, confidential;
        const wchar_t* want;
    } cases[] = {
        {false, false, L"plain\r\n\r\nmarked\r\n\r\n marked after a blank"},
        {false, true,
         L"plain\r\n\r\nmarked\r\n\r\n hidden after a blank\r\n\r\nsecret\r\n\r\n marked after a blank\r\n\r\n"
         L"marked secret"},
        {true, false, L"marked\r\n\r\n marked after a blank"},
        {true, true, L"marked\r\n\r\n marked after a blank\r\n\r\nmarked secret"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.want), FilterBookNotes(note, c.markedOnly, c.confidential))
            << c.markedOnly << c.confidential;
    EXPECT_EQ(L"", FilterBookNotes(L"~a\r\n\r\n ~b", false, false)) << "only confidential paragraphs";
}

// Marked only with embedded notes: the marked paragraphs are measured (and
// only they); the notes at the end skip a note that is all confidential and
// give the others their notes page.
TEST(AhnentafelBookLayout, MarkedAndConfidentialNotesAreMeasuredAsTheyArePrinted)
{
    CCollection coll;
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG p = f.Person(L"Per /Berg/", 'M');
    const LONG fa = f.Person(L"Fredrik /Berg/", 'M'), mo = f.Person(L"Marta /Ek/", 'F');
    f.Couple(fa, mo, {p});
    std::wstring marked = L"Unmarked words stay out.\r\n\r\n!";
    for (int k = 0; k < 12; ++k)
        marked += L"This marked paragraph tells of the farm at the lake and the family that kept it. ";
    ASSERT_GT(K5_SetNoteText(p, marked.c_str(), 0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(fa, L"~Kept private.\r\n\r\n ~Also private.", 0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(mo, L"Marta sang in the choir.", 0, 0, kKindIndividual), 0);

    MeasureDC d;
    // Set before the filter is read and before Printed, so that the expected text and the
    // collected book follow the same choices.
    SetBookSetting(L"MarkedOnly", 1);
    SetBookSetting(L"Confident", 0);
    const std::wstring text = GetBookNotesText(p, ReadBookNotesFilter(ReportSettingsSnapshot::Read()));
    ASSERT_EQ(marked.substr(marked.find(L'!') + 1), text);
    BookOptions o = Printed(d.dc, p, 1, 24);
    o.otherNotes = o.embedNotes = 1;
    const int pages = CollectAhnentafelBook(coll, o);
    int notesPages = 0;
    for (const Page& pg : Pages(coll, pages))
        if (pg.startItem == 1) {
            ++notesPages;
            // The printed text is a single paragraph that starts on an earlier page, so a page
            // opening in the notes has an offset above 0. The offset counts from the printed text,
            // without the unmarked paragraph and the mark.
            EXPECT_GT(pg.linesDone, 0);
            EXPECT_LT(pg.linesDone, (int)text.size()) << "an offset into the printed notes";
        }
    EXPECT_GT(notesPages, 0) << "the marked paragraph runs over pages";

    // Notes at the end of the book, everything printed but the confidential.
    SetBookSetting(L"MarkedOnly", 0);
    o = Printed(d.dc, p, 2, 60);
    o.otherNotes = 1;
    ASSERT_GT(CollectAhnentafelBook(coll, o), 0);
    // 100 is just an upper limit; the list ends at the book's last page.
    const std::vector<Page> all = Pages(coll, 100);
    std::vector<Page> notes;
    for (const Page& pg : all)
        if (pg.part == 1)
            notes.push_back(pg);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ((Page{1, 1, 0, 0, 0}), notes[0]) << "the section begins with the first person's notes";
    BookRinRecord r;
    ASSERT_TRUE(ReadBookRinRecord(coll, fa, r));
    // 0 means that the person has no notes page, since page numbers start at 1.
    EXPECT_EQ(0, r.notesPage) << "nothing of Fredrik's notes is printed";
    ASSERT_TRUE(ReadBookRinRecord(coll, p, r));
    const int first = r.notesPage;
    // The notes section closes this book, so its first page follows from the counts: with 4 pages,
    // 2 of them notes, it is page 3.
    EXPECT_EQ((int)all.size() - (int)notes.size() + 1, first);
    ASSERT_TRUE(ReadBookRinRecord(coll, mo, r));
    // Short notes can share a page, so Marta's may begin on the same page as Per's.
    EXPECT_GE(r.notesPage, first);
    FreeAhnentafelBook(coll);
}

// Citations over three generations: with end-of-chapter notes each chapter
// measures its own footnotes; at the end of the book the source notes
// begin their own section after the notes section.
TEST(AhnentafelBookLayout, SourceNotesPerChapterAndAtTheEndOfTheBook)
{
    CCollection coll;
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG p = f.Person(L"Per /Berg/", 'M');
    const LONG fa = f.Person(L"Fredrik /Berg/", 'M'), mo = f.Person(L"Marta /Ek/", 'F');
    const LONG ff = f.Person(L"Frans /Berg/", 'M');
    f.Couple(fa, mo, {p});
    f.Couple(ff, 0, {fa});
    f.Cite(p, 'I');
    f.Cite(fa, 'I', L"Church book");
    f.Cite(fa, 'I', L"Census");
    f.Cite(ff, 'I', L"Tax roll");
    ASSERT_GT(K5_SetNoteText(mo, L"Marta sang in the choir.", 0, 0, kKindIndividual), 0);
    SetBookSetting(L"MarkedOnly", 0);

    MeasureDC d;
    BookOptions o = Printed(d.dc, p, 3, 18);
    o.sourceNotes = o.endChapter = 1;
    const int pages = CollectAhnentafelBook(coll, o);
    ASSERT_GT(pages, 0);
    ASSERT_TRUE(BookCollection(coll).chapterMarks);
    // The marks are running totals: one citation for Per, two for Fredrik, one for Frans give 1, 1
    // + 2 = 3 and 3 + 1 = 4.
    EXPECT_EQ((std::vector<int32_t>{1, 3, 4}), *BookCollection(coll).chapterMarks)
        << "citations at the end of each chapter";
    EXPECT_EQ(4, BookCollection(coll).footnotesDone);
    int sourcePages = 0;
    for (const Page& pg : Pages(coll, pages)) {
        if (pg.part != 3)
            continue;
        ++sourcePages;
        // On a source notes page record is the chapter, counted from 1. Both limits are asserted
        // because it indexes the marks just below.
        ASSERT_GE(pg.record, 1);
        ASSERT_LE(pg.record, 3);
        // A chapter's footnotes run from the previous chapter's mark up to its own, not included:
        // chapter 2 owns the items 1 and 2.
        const int from = pg.record == 1 ? 0 : (*BookCollection(coll).chapterMarks)[(size_t)pg.record - 2];
        EXPECT_GE(pg.startItem, from) << pg;
        EXPECT_LT(pg.startItem, (*BookCollection(coll).chapterMarks)[(size_t)pg.record - 1]) << pg;
    }
    EXPECT_GT(sourcePages, 0) << "a short page sends a chapter's source notes to a page of their own";

    // Notes and source notes both at the end: each section begins once.
    o = Printed(d.dc, p, 3, 60);
    o.sourceNotes = o.otherNotes = 1;
    const int endPages = CollectAhnentafelBook(coll, o);
    const std::vector<Page> all = Pages(coll, endPages);
    std::vector<Page> ends;
    for (const Page& pg : all)
        if (pg.part == 1 || pg.part == 3)
            ends.push_back(pg);
    ASSERT_EQ(2u, ends.size());
    // Record 2 is the third entry, after Per and Fredrik, neither of whom has a note.
    EXPECT_EQ((Page{1, 1, 0, 0, 2}), ends[0]) << "Marta's notes begin the notes section";
    EXPECT_EQ(3, ends[1].part);
    EXPECT_EQ(2, ends[1].highlight) << "the source notes begin their own section";
    EXPECT_EQ(4, BookCollection(coll).footnotesDone);
    // Four people are entered, Per, Fredrik, Marta and Frans, which makes 4 + 1 marks.
    EXPECT_EQ(5u, BookCollection(coll).chapterMarks->size()) << "one mark at the end of the walk and one per entry";
    FreeAhnentafelBook(coll);
}

// The sample family's book with everything on: pages numbered densely,
// every page naming a real entry, the parts in book order; kept as text.
TEST(AhnentafelBookLayout, SampleFamilyBook)
{
    CCollection coll;
    collecttest::CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    SetBookSetting(L"MarkedOnly", 0);
    SetBookSetting(L"Confident", 0);
    MeasureDC d;
    BookOptions o = Printed(d.dc, root, 6, 110);
    o.sourceNotes = o.otherNotes = o.endChapter = o.index = 1;
    o.indexColumns = 2;
    o.otherEvents = o.parInd = o.relInd = 1;
    const int pages = CollectAhnentafelBook(coll, o);
    ASSERT_GT(pages, 3);
    EXPECT_TRUE(f.boxes.Boxes().empty());
    std::vector<std::wstring> lines;
    int lastPart = 0;
    // Indexed by the part number of a page entry, so the order is fixed; the range is asserted
    // before the lookup.
    const wchar_t* parts[] = {L"entry", L"notes", L"index", L"source notes"};
    for (int n = 1; n <= pages; ++n) {
        const ReportPageEntry* e = GetBookPageEntry(coll, n);
        ASSERT_NE(nullptr, e) << "page " << n;
        ASSERT_GE(e->part, 0);
        ASSERT_LE(e->part, 3);
        std::wstring line = L"page " + std::to_wstring(n) + L": " + parts[e->part];
        // The meaning of record depends on the part: an entry's index for entries and notes, a
        // chapter number for source notes, an index line for the index.
        if (e->part == 0 || e->part == 1) {
            const AhnentafelEntry* entry = GetBookEntry(coll, e->record);
            ASSERT_NE(nullptr, entry) << "page " << n;
            line += L" " + std::to_wstring(entry->number) + L". " + collecttest::NameOf(entry->rin);
        } else if (e->part == 3) {
            line += L" of chapter " + std::to_wstring(e->record);
        } else {
            const BookIndexEntry* ix = GetBookIndexEntry(coll, e->record);
            ASSERT_NE(nullptr, ix) << "page " << n;
            line += L" from " + collecttest::NameOf(ix->rin);
        }
        line += L", item " + std::to_wstring(e->startItem) + L" at " + std::to_wstring(e->linesDone) +
                L", highlight " + std::to_wstring(e->highlight);
        lines.push_back(line);
        // Once an index page has been seen, a page of another part fails the test.
        if (e->part == 2)
            lastPart = 2;
        else
            EXPECT_NE(2, lastPart) << "the index comes last, page " << n;
    }
    EXPECT_EQ(2, lastPart);
    lines.push_back(L"");
    // Entries are read until the lookup returns null. The page is looked up by placedId, while the
    // name comes from rin.
    for (int i = 0; const AhnentafelEntry* e = GetBookEntry(coll, i); ++i) {
        BookRinRecord r;
        ReadBookRinRecord(coll, e->placedId, r);
        lines.push_back(std::to_wstring(e->number) + L". " + collecttest::NameOf(e->rin) + L", generation " +
                        std::to_wstring(e->generation) + L", page " + std::to_wstring(r.page));
    }
    collecttest::WriteArtefact(L"collect-ahnentafel.txt", lines);
    FreeAhnentafelBook(coll);
}

} // namespace
