// collect/BookNotes.cpp
// See BookNotes.h. Keeps its invariants (1)-(4).
#include "collect/BookNotes.h"

#include "base/ScopedHandles.h"
#include "collect/BookCollect.h"
#include "collect/BookLayout.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "text/ScriptText.h"

#include <algorithm>


namespace {

// Chooses the paragraphs of a person's notes that a book prints, and takes the room for them and
// for the source notes off the pages being filled. GetBookNotesText fetches a note and filters it;
// MeasureBookNotes expects that filtered text and sends its paragraphs through FlowBookText, which
// asks for continuation pages by way of AppendBookPage. MeasureBookFootnotes does the same for the
// citations, going on from footnotesDone. Both carry their place from call to call in the book
// state, so the order of calls decides the order of the pages.
bool IsMark(wchar_t c, wchar_t mark)
{
    return c == mark;
}

// The paragraph carries the mark as its first or second character.
bool Carries(const std::wstring& para, wchar_t mark)
{
    // Two characters are looked at so that a paragraph can carry both marks in either order, "!~"
    // or "~!".
    return (!para.empty() && IsMark(para[0], mark)) || (para.size() > 1 && IsMark(para[1], mark));
}

// The paragraph without the marks among its first two characters.
std::wstring WithoutMarks(const std::wstring& para)
{
    std::wstring out;
    out.reserve(para.size());
    // Later marks are text: "~!Born" becomes "Born", but "!!!Born" keeps its third mark and
    // becomes "!Born".
    for (size_t i = 0; i < para.size(); ++i)
        if (i >= 2 || (para[i] != L'!' && para[i] != L'~'))
            out += para[i];
    return out;
}

} // namespace

std::wstring FilterBookNotes(const std::wstring& note, bool markedOnly, bool confidential)
{
    std::wstring out;
    ForEachNotesParagraph(note, [&](int, const std::wstring& para) {
        if (para.empty() || (markedOnly && !Carries(para, L'!')))
            return true;
        // Tested apart from markedOnly, so a paragraph that begins "!~" passes the first test and
        // is still dropped here unless confidential ones are wanted.
        if (!confidential && Carries(para, L'~'))
            return true;   // keeps (1)
        const std::wstring kept = WithoutMarks(para);
        // A paragraph made of marks alone, such as "!", would otherwise leave an empty paragraph
        // between two separators.
        if (kept.empty())
            return true;
        if (!out.empty())
            out += L"\r\n\r\n";
        out += kept;
        return true;
    });
    return out;
}

BookNotesFilter ReadBookNotesFilter(const ReportSettingsSnapshot& run)
{
    BookNotesFilter f;
    f.markedOnly = run.BkRptMarkedOnly != 0;
    f.confidential = run.BkRptConfident != 0;
    return f;
}

std::wstring GetBookNotesText(int32_t rin, const BookNotesFilter& filter)
{
    wchar_t* all = K5_GetNoteText(rin, 0, kKindIndividual, 0, 1, 0);   // every paragraph, marks kept
    if (!all)
        return std::wstring();
    // Copied before K5_FreeText gives the buffer back; `all` must not be read after that.
    const std::wstring note = all;
    K5_FreeText(all);
    return FilterBookNotes(note, filter.markedOnly, filter.confidential);
}

// When a page cannot be begun, the 0 returned does not undo what was done before: linesLeft,
// notesStarted and the person's notesPage may already have changed.
int MeasureBookNotes(CCollection& coll, int32_t entryIndex, int32_t placedId, const std::wstring& text,
                     ICollectProgress* progress, bool& photo, int startLeft, int numberIndent, ReportStyleFonts& fonts)
{
    const BookOptions& o = GetBookOptions(coll);
    const bool embedded = o.embedNotes != 0;
    const scoped::Select selected(o.dc, o.notesFont ? (HGDIOBJ)o.notesFont : (HGDIOBJ)fonts.plain);
    const int width = o.textWidth - (embedded ? 650 : 400);
    const int part = embedded ? 0 : 1;
    int counted = 0;
    const bool measured = ForEachNotesParagraph(text, [&](int offset, const std::wstring& para) {
        if (para.empty())
            return true;
        // The heading room is taken at the first paragraph that has text, so a person without any
        // takes no room and begins no section.
        if (counted == 0) {
            if (embedded) {
                BookCollection(coll).linesLeft -= 1;
            } else {
                if (!BookCollection(coll).notesStarted) {
                    if (!AppendBookPage(coll, progress, entryIndex, part, 1, 0, 0, fonts.currentStyle))
                        return false;
                    // Set only once the page exists; after a failure the next person with notes
                    // tries to begin the section again.
                    BookCollection(coll).notesStarted = 1;   // keeps (2)
                    BookCollection(coll).linesLeft -= 7;
                }
                // Four is the name line's 2 and one text line's 2, so a name is not left alone at
                // the foot of a page.
                if (BookCollection(coll).linesLeft < 4 &&
                    !AppendBookPage(coll, progress, entryIndex, part, 1, 1, 0, fonts.currentStyle))
                    return false;
                BookCollection(coll).linesLeft -= 2;
                BookRinRecord r;
                // The record is read, changed and written back so that its other fields keep their
                // values.
                ReadBookRinRecord(coll, placedId, r);
                r.notesPage = coll.nextPage - 1;
                WriteBookRinRecord(coll, placedId, r);
            }
        }
        ++counted;
        // The estimate allows 85 thousandths of an inch for a character: a width of 5850 gives 68
        // characters.
        BookTextFlow flow = NotesTextFlow(coll, fonts, width, width / 85, &photo, startLeft, numberIndent);
        // Makes the page offsets count from the start of the whole text: a break 120 units into a
        // paragraph that begins at 300 is recorded as 420.
        flow.offsetBase = offset;
        const int lines = FlowBookText(coll, para.c_str(), flow, [&](int at, int) {
            return AppendBookPage(coll, progress, entryIndex, part, 1, 1, at, fonts.currentStyle);
        });
        if (lines < 0)
            return false;
        BookCollection(coll).linesLeft -= 1;
        return true;
    });
    if (!measured)
        return 0;
    if (counted)
        BookCollection(coll).linesLeft += 1;
    return counted ? 1 : 0;
}

// footnotesDone moves on only after a footnote is placed whole, so after a failed page the next
// call begins again with the footnote that failed.
int MeasureBookFootnotes(CCollection& coll, int32_t chapter, ICollectProgress* progress, ReportStyleFonts& fonts)
{
    const BookOptions& o = GetBookOptions(coll);
    if (!BookCollection(coll).citations)
        return 0;
    const scoped::Select selected(o.dc, o.notesFont ? (HGDIOBJ)o.notesFont : (HGDIOBJ)fonts.plain);
    const std::vector<int32_t>& citations = *BookCollection(coll).citations;
    const int32_t count = (int32_t)citations.size();
    int32_t end = count;
    const std::vector<int32_t>* marks = BookCollection(coll).chapterMarks.get();
    // With marks 5 and 12, chapter 2 ends at 12; if 5 footnotes are done, those with index 5 to 11
    // are measured. A chapter outside the marks runs to the citation count.
    if (o.sourceNotes && o.endChapter && marks && marks->size() > 1 && chapter >= 1 &&
        (size_t)chapter <= marks->size())
        end = std::min(count, (*marks)[(size_t)chapter - 1]);   // keeps (3)
    if (BookCollection(coll).footnotesDone >= end)
        return 0;

    const int32_t first = BookCollection(coll).footnotesDone;
    if (o.endChapter) {
        // Six is the heading's 4 and one line's 2, so the heading has at least one footnote line
        // under it.
        if (BookCollection(coll).linesLeft < 6 &&
            !AppendBookPage(coll, progress, chapter, 3, first, 0, 0, fonts.currentStyle))
            return 0;
        BookCollection(coll).linesLeft -= 4;
    } else {
        if (!BookCollection(coll).sourceNotesStarted) {
            if (!AppendBookPage(coll, progress, chapter, 3, 0, 2, 0, fonts.currentStyle))
                return 0;
            BookCollection(coll).sourceNotesStarted = 1;   // keeps (2)
            BookCollection(coll).linesLeft -= 3;
        }
        if (BookCollection(coll).linesLeft < 6 &&
            !AppendBookPage(coll, progress, chapter, 3, first, 3, 0, fonts.currentStyle))
            return 0;
        BookCollection(coll).linesLeft -= 4;
    }
    const int highlight = o.endChapter ? 1 : 3;
    const int estimate = std::max(1, o.textWidth / 85);
    const int titleOnly = o.settings->BkRptTitleOnly;
    for (int32_t k = first; k < end; ++k) {
        // keeps (4): the label is the number the footnote has in the text
        wchar_t label[24];
        // With first = 5, the footnote at k = 7 is labelled 3 in end-of-chapter notes and 8 at the
        // end of the book.
        swprintf(label, 24, L"  %d. ", (int)(k - (o.endChapter ? first : 0) + 1));
        SIZE size{};
        GetTextExtentScript(o.dc, label, (int)wcslen(label), &size);
        const std::vector<uint8_t>* flags = BookCollection(coll).citationFlags.get();
        // Without flags, or with fewer flags than citations, a footnote counts as not repeated.
        const bool repeat = flags && (size_t)k < flags->size() && (*flags)[(size_t)k] != 0;
        const std::wstring text = FootnoteText(citations[(size_t)k], repeat, titleOnly != 0, o.actText != 0,
                                               o.comments != 0);
        BookTextFlow flow;
        flow.dc = o.dc;
        flow.fonts = &fonts;
        // Every line gives up the label's width and 50 more, not just the first, since firstWidth
        // stays 0: 6500 with a label of 250 leaves 6200.
        flow.width = o.textWidth - size.cx - 50;
        flow.estimate = estimate;
        const int lines = FlowBookText(coll, text.c_str(), flow, [&](int, int line) {
            return AppendBookPage(coll, progress, chapter, 3, k, highlight, line, fonts.currentStyle);
        });
        if (lines < 0)
            return 0;
        ++BookCollection(coll).footnotesDone;
    }
    BookCollection(coll).linesLeft += 1;
    return 1;
}
