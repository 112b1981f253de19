// render/FamilyGroupNotes.cpp
// The notes and the numbered source list of the family group record (see
// FamilyGroupReport.h). A page draws notes and sources line by line from
// where its page entry resumes up to where the next page of the family
// resumes (keeps (2) there), wrapping exactly as the collector measured:
// the same width, the same fonts, the same fallback line length.
#include "render/FamilyGroupReport.h"

#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/SourceTexts.h"
#include "lang/KyvRes.h"
#include "lang/ids/fgr.h"
#include "reports/framework/StyleWrap.h"
#include "text/TextHelpers.h"
#include "text/Unicode.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"

#include <algorithm>

namespace {

using texthelp::Str;

// The note text of one owner; empty when none.
std::wstring NoteText(int32_t number, RecordKind kind, int markedOnly)
{
    // Spouses leaves a missing husband or wife at 0, so such an owner comes back as empty text
    // without asking the engine.
    if (number <= 0)
        return std::wstring();
    // The engine hands out a buffer that K5_FreeText must release. It is copied into the string
    // first, and a null pointer simply becomes empty text.
    wchar_t* text = K5_GetNoteText(number, 0, kind, markedOnly, 0, 0);
    std::wstring out = text ? text : L"";
    if (text)
        K5_FreeText(text);
    return out;
}

} // namespace

int CFamilyGroupReport::RenderNotesAndSources(CDC* pDC, const ReportPageEntry& entry, int startY, int lines,
                                              const Stop& stop)
{
    // Notes need a heading line, a label line and some text below them. With fewer than four lines
    // nothing is drawn, and 0 tells the caller so.
    if (lines < 4)
        return 0;
    const HDC dc = pDC->m_hDC;
    // Drawing goes to dc, but wrapping is measured on the attribute context, because the line
    // breaks must match those of the collector.
    const HDC attrib = AttribDC(pDC);
    // The previous font is put back at both exits below this point, including the early return
    // after a stopped note.
    HGDIOBJ before = ::SelectObject(dc, m_fNotes.Get());
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    const int step = m_noteLineHeight;
    int line = 0;
    const int y0 = m_tableTopY + startY;
    auto top = [&](int k) { return y0 - k * step; };
    auto sideRules = [&](int k) {
        VRule(pDC, m_leftX, top(k), top(k + 1));
        VRule(pDC, m_rightX, top(k), top(k + 1));
    };
    // Set by drawn note or source text, not by a heading or label alone. It becomes the return
    // value.
    bool drewAny = false;
    // The side rules run down to the submitter frame on every family's first
    // page (each has a frame), not only on the report's first page.
    const bool firstReportPage = entry.pageInRecord == 1 && m_includeSubmit && entry.part == 0;
    // Ends the box below the last line. With carryDown the side rules go on in pieces of one step,
    // the last one clipped, down to the top of the submitter frame, whose own edge closes the box.
    // Otherwise a rule across the table closes it at once.
    auto close = [&](bool carryDown) {
        if (carryDown)
            for (int y = top(line); y > m_bottomY + m_submitterHeight; y -= step) {
                VRule(pDC, m_leftX, y, std::max(y - step, m_bottomY + m_submitterHeight));
                VRule(pDC, m_rightX, y, std::max(y - step, m_bottomY + m_submitterHeight));
            }
        else
            HRule(pDC, m_leftX, m_rightX, top(line));
    };
    // A working copy whose currentStyle carries a style such as italics from one wrapped line into
    // the next, while m_styleFonts stays as it was made.
    ReportStyleFonts set = m_styleFonts;
    set.currentStyle = 0;

    // ---- Notes ----
    const bool notesWanted = (m_params.notesChoice & 2) != 0 && entry.part < 3 && stop.part >= 2;
    if (notesWanted) {
        int32_t husband = 0, wife = 0;
        Spouses(entry.record, 3, husband, wife);
        struct Owner {
            // -1 is the marriage, 0 the husband, 1 the wife, and 2 onward the children in order.
            // The page entries' startItem and stop.item are compared with this index, so both
            // sides must number the owners alike.
            int index;
            int32_t number;
            RecordKind kind;
        };
        std::vector<Owner> owners;
        if (entry.record)
            owners.push_back({-1, entry.record, kKindMarriage});
        owners.push_back({0, husband, kKindIndividual});
        owners.push_back({1, wife, kKindIndividual});
        // Children's notes are left out when m_notePar is set. Without a marriage record there is
        // no list of children, and the person of the report stands in as the one child if asChild
        // is set.
        if (!m_notePar) {
            std::vector<int32_t> children;
            if (entry.record)
                GetChildren(entry.record, children);
            else if (m_params.asChild)
                children.push_back(m_params.rin);
            for (size_t k = 0; k < children.size(); ++k)
                owners.push_back({2 + (int)k, children[k], kKindIndividual});
        }
        const bool resuming = entry.part == 2;
        bool started = !resuming;
        bool headingDone = false;
        bool stopped = false;
        for (const Owner& o : owners) {
            // A resumed page passes over the owners whose notes earlier pages finished, until it
            // meets the one it resumes with.
            if (!started) {
                if (o.index != entry.startItem)
                    continue;
                started = true;
            }
            // A new owner needs four lines: heading or blank line, label and two lines of text. An
            // owner continued from the previous page is exempt, since the page was given to the
            // rest of that note.
            if (lines - line < 4 && !(resuming && o.index == entry.startItem && entry.linesDone > 0))
                break;
            // The next page starts this owner from its first character, so not even the label may
            // appear here.
            if (stop.part == 2 && o.index == stop.item && stop.lines == 0) {
                stopped = true;
                break;
            }
            const std::wstring text = NoteText(o.number, o.kind, Settings().FgrRptMarkedOnly);
            // For notes, linesDone and stop.lines are character offsets into the text, not line
            // counts: a linesDone of 480 resumes at text[480]. For sources the same fields count
            // lines.
            const size_t offset = resuming && o.index == entry.startItem ? (size_t)std::max(0, entry.linesDone) : 0;
            // An owner without text left takes no line, and the heading waits for the first owner
            // that has some.
            if (text.empty() || offset >= text.size())
                continue;
            // The heading above the first person, a blank line before later ones.
            sideRules(line);
            if (!headingDone) {
                scoped::Select font(dc, m_fBold114.Get());
                OutputText(pDC, m_leftX + 40, top(line) - 20, Str(IDS_NOTES));
                headingDone = true;
            }
            ++line;
            // The label line.
            sideRules(line);
            ::SelectObject(dc, m_fNotes.Get());
            CString label;
            if (o.index == -1)
                label = Str(IDS_EVENT_MARRIAGE);
            else if (o.index == 0)
                label = Str(IDS_WORD_HUSBAND);
            else if (o.index == 1)
                label = Str(IDS_WORD_WIFE);
            if (o.index <= 1) {
                UniCStringUpper(label);
            } else {
                // Children start at index 2, so the first child is labelled 1 and the second 2.
                const std::wstring n = std::to_wstring(o.index - 1);
                const wchar_t* values[1] = {n.c_str()};
                AfxFormatStrings(label, Str(IDS_FGR_CHILD_LABEL), values, 1);
            }
            OutputText(pDC, m_leftX + 80, top(line), label);
            // Where the continuation mark goes if no name is drawn, as for a marriage or a person
            // whose record cannot be read. A drawn name moves it to 200 past the end of that name.
            int endX = m_leftX + 1150 + GetStringExtent(pDC, label + L" ").cx;
            if (o.index >= 0) {
                OutputText(pDC, m_leftX + 800, top(line), L"-");
                CIndividual ind;
                if (K5_GetRecord(o.number, kKindIndividual, &ind, 0, kNavExact) == 1) {
                    CDcTextWidth measure(attrib);
                    const CString name = ind.FormatDisplayName(m_suppressRin ? 0 : Settings().Options.m_nAppendVal, 100,
                                                               m_rightX - 20 - m_leftX - 950, measure.Get());
                    OutputText(pDC, m_leftX + 950, top(line), name);
                    endX = m_leftX + 950 + GetStringExtent(pDC, name).cx + 200;
                }
            }
            if (offset > 0)
                OutputText(pDC, endX, top(line) + 10, Str(IDS_FGR_CONTINUED));
            ++line;
            // The note's lines.
            const wchar_t* p = text.c_str() + offset;
            const wchar_t* const base = text.c_str();
            while (*p && line < lines) {
                // Tested before wrapping, so the line that begins at the stop offset is left to
                // the next page. With stop.lines at 480, a line starting at 400 is drawn and the
                // one starting at 480 is not.
                if (stop.part == 2 && o.index == stop.item && (int)(p - base) >= stop.lines) {
                    stopped = true;
                    break;
                }
                // The wrapper gets set by address and carries its style on through the line, so
                // the style at the line's start must be saved before the call.
                const BYTE style = set.currentStyle;
                const wchar_t* next = WrapFamilyGroupLine(p, attrib, m_noteWidth, &set);
                if (!next)
                    break;
                sideRules(line);
                DrawStyledPiece(pDC, m_leftX + 350, top(line), p, WrappedLineLength(p, next), m_styleFonts, style);
                ::SelectObject(dc, m_fNotes.Get());
                ++line;
                drewAny = true;
                p = next;
                // If the wrap ended in front of a line break, that one break is consumed here, or
                // it would come out as an extra empty line.
                if (p[0] == L'\r' && p[1] == L'\n')
                    p += 2;
            }
            if (stopped)
                break;
        }
        if (drewAny || headingDone) {
            const bool sourcesFollow = (m_params.notesChoice & 1) && lines - line > 4 && entry.footnotes &&
                                       !entry.footnotes->empty() && !stopped;
            // With sources to follow, or on a later page, a rule closes the notes. The side rules
            // run down to the submitter frame just when nothing follows on a family's first page.
            close(firstReportPage && !sourcesFollow);
        }
        // The notes go on overleaf, so the sources must not start here.
        if (stopped) {
            ::SelectObject(dc, before);
            return 1;
        }
    }

    // ---- Sources ----
    // The source list follows the notes: not on a page whose notes go on
    // on the next page.
    const bool sourcesWanted = (m_params.notesChoice & 1) && lines - line > 3 && entry.footnotes &&
                               !entry.footnotes->empty() && m_sourceNotes && stop.part != 2;
    if (sourcesWanted) {
        const std::vector<int32_t>& list = *entry.footnotes;
        const bool resuming = entry.part == 3;
        const int first = resuming ? std::max(0, entry.startItem) : 0;
        if (stop.part == 3 && stop.item == first && stop.lines == 0 && !resuming) {
            // The list starts on the next page.
        } else {
            sideRules(line);
            {
                scoped::Select font(dc, m_fBold114.Get());
                CString heading = Str(IDS_FGR_SOURCES);
                if (resuming && (entry.startItem > 0 || entry.linesDone > 0))
                    heading += L" " + Str(IDS_FGR_CONTINUED);
                OutputText(pDC, m_leftX + 40, top(line) - 20, heading);
            }
            ++line;
            ::SelectObject(dc, m_fNotes.Get());
            if (resuming)
                set.currentStyle = (BYTE)entry.style;
            for (size_t k = (size_t)first; k < list.size() && line < lines; ++k) {
                if (stop.part == 3 && (int)k == stop.item && stop.lines == 0)
                    break;
                CitationRecord c;
                // An unreadable citation takes no line. Numbers come from the position in the
                // list, so the sources after it keep theirs.
                if (K5_GetRecord(list[k], kKindCitation, RecordRef(&c)) != 1)
                    continue;
                CitationReportForm form;
                form.italics = true;
                form.brief = Settings().FgrRptTitleOnly != 0;
                form.withTexts = Settings().FgrRptActText != 0;
                form.withComments = Settings().FgrRptComments != 0;
                // The flags run parallel to the footnotes. The size test makes a source beyond the
                // end of a shorter flag list count as not repeated.
                form.compact = entry.repeatFlags && k < entry.repeatFlags->size() && (*entry.repeatFlags)[k] != 0;
                std::wstring text = FormatForReport(c, form).GetString();
                // The cut decides how many lines the text wraps to, and linesDone and stop.lines
                // count those lines, so changing it moves the page breaks.
                if (text.size() > 256)
                    text.resize(256);
                wchar_t number[32];
                swprintf(number, 32, L"  %d. ", (int)k + 1);
                // The text hangs to the right of its own number, and lines continued on a later
                // page get the same indent, although the number is not printed again there.
                const int indent = m_leftX + 175 + GetStringExtent(pDC, number).cx;
                const bool middle = resuming && (int)k == first && entry.linesDone > 0;
                const wchar_t* p = text.c_str();
                int done = 0;
                if (middle) {
                    // The lines the previous page drew, wrapped as the
                    // collector wrapped them (one fallback line length).
                    ReportStyleFonts skip = m_styleFonts;
                    skip.currentStyle = 0;
                    while (*p && done < entry.linesDone) {
                        const wchar_t* next = WrapFamilyGroupLine(p, attrib, m_noteWidth, &skip);
                        if (!next)
                            break;
                        p = next;
                        if (p[0] == L'\r' && p[1] == L'\n')
                            p += 2;
                        ++done;
                    }
                    // The replay above ran on its own copy of the fonts. Drawing goes on in the
                    // style the page entry recorded for the break.
                    set.currentStyle = (BYTE)entry.style;
                    SelectStyleFont(dc, set.currentStyle, set);
                } else {
                    set.currentStyle = 0;
                    sideRules(line);
                    OutputText(pDC, m_leftX + 175, top(line), number);
                }
                bool stopped = false;
                while (*p && line < lines) {
                    if (stop.part == 3 && (int)k == stop.item && done >= stop.lines) {
                        stopped = true;
                        break;
                    }
                    const BYTE style = set.currentStyle;
                    const wchar_t* next = WrapFamilyGroupLine(p, attrib, m_noteWidth, &set);
                    if (!next)
                        break;
                    sideRules(line);
                    // Draw the piece from the style in force where it begins.
                    DrawStyledPiece(pDC, indent, top(line), p, WrappedLineLength(p, next), set, style);
                    ++line;
                    ++done;
                    drewAny = true;
                    p = next;
                    if (p[0] == L'\r' && p[1] == L'\n')
                        p += 2;
                }
                ::SelectObject(dc, m_fNotes.Get());
                // When the next page begins with the first line of the next source, the list ends
                // here even if lines are left.
                if (stopped || (stop.part == 3 && (int)k + 1 == stop.item && stop.lines == 0))
                    break;
            }
            close(firstReportPage);
        }
    }
    ::SelectObject(dc, before);
    return drewAny ? 1 : 0;
}
