// render/SummaryFamilies.cpp
// The lower part of an individual summary page (see SummaryReport.h): the
// parents' families, the marriages with their dates and sealings, the
// notes and the numbered sources. Each block starts where the page entry
// resumes and stops where the next page of the person resumes; the room a
// block asks before it starts is the room the collector planned with, so
// the page ends where the collector ended it (keeps (1), (2)).
#include "render/SummaryReport.h"

#include "collect/CollectProtocol.h"
#include "collect/Footnotes.h"
#include "collect/SummaryCollect.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/KyvEvent.h"
#include "db/model/Marriage.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/fgr.h"
#include "lang/ids/summary.h"
#include "render/SummaryDrawing.h"
#include "render/TextFitRule.h"
#include "reports/framework/StyleWrap.h"
#include "ui/DcTextWidth.h"

#include <algorithm>

using namespace summarydraw;

namespace {

// Draws the lower part of a person's page, each block below the last or, when the page resumes
// inside it, at m_contentTop. Parents and marriages are tables whose resume position is a row
// index, the notes resume at a character offset, and the sources at a citation and a line within
// it. The blocks pass y on by reference and return false when the page ends, except the sources,
// which come last and return nothing. A block that opens below another one puts its title 340
// under the y it receives.
const int kFamilyRow = 170;

// The text of a relationship letter of a family link; empty for others.
CString RelationText(char letter)
{
    switch (letter) {
    case 'a': return Str(IDS_FAM_REL_ADOPTED);
    case 'b': return Str(IDS_SUM_REL_BIRTH);
    case 'c': return Str(IDS_FAM_REL_CHALLENGED);
    case 'd': return Str(IDS_FAM_REL_DISPROVED);
    case 'g': return Str(IDS_FAM_REL_FOSTER);
    case 's': return Str(IDS_FAM_REL_SEALING);
    default: return CString();
    }
}

} // namespace

// Returns an empty name for a number of zero or less and for a record that cannot be read, so
// callers can print the result as it is. The callers select the table font first and pass the
// width of their column.
CString CIndividualSummaryReport::PersonName(CDC* pDC, int32_t rin, int width) const
{
    CIndividual ind;
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1)
        return CString();
    CDcTextWidth measure(AttribDC(pDC));
    return fitrule::FitName(pDC, ind, m_nameOption, std::max(1, width));
}

// Returns the height for the rule under the title: 170 below y, or the full font height and 5 more
// if that is lower. A font 200 high gives y - 205, one 150 high y - 170. The section font is
// selected just for this call, so callers select their own font for the rows.
int CIndividualSummaryReport::RenderSectionTitle(CDC* pDC, int y, UINT id, bool continued)
{
    scoped::Select font(pDC->m_hDC, m_fSection.Get());
    CString title = Str(id);
    if (continued)
        title += CString(L" ") + Str(IDS_FGR_CONTINUED);
    OutputText(pDC, (2 * m_L + m_W - GetStringExtent(pDC, title).cx) / 2, y, title);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return std::min(y - 170, y - std::abs((int)tm.tmHeight) - 5);
}

// ---- Parents --------------------------------------------------------------------------------

bool CIndividualSummaryReport::RenderParents(CDC* pDC, const CIndividual& ind, int& y)
{
    const std::vector<int32_t> links = SummaryParentLinks(ind.GetRecordNumber(), m_parInd != 0);
    if (links.empty())
        return true;
    // The position is held to the number of rows, so an entry that points past the end finds
    // nothing left and lets the next block follow.
    const int from = m_start.section == 2 ? std::min(m_start.position, (int)links.size()) : 0;
    if (m_start.section > 2 || from >= (int)links.size())
        return true;
    if (Stopped(Point{2, from, 0}))
        return false;
    // The room the collector asks: the heading and one row, two with more.
    if (m_start.section < 2 && Remaining(y) < (links.size() > 1 ? 1190 : 1020))
        return false;
    const int Y = m_start.section == 2 ? m_contentTop : y - 340;
    const HDC dc = pDC->m_hDC;
    const int titleRule = RenderSectionTitle(pDC, Y, IDS_FAM_LABEL_PARENTS, false);
    scoped::Select font(dc, m_fTable.Get());
    Rule(pDC, titleRule);
    if (!m_suppressRin)
        OutputText(pDC, m_L, Y - 255, Str(IDS_RECNUM_MRIN));
    OutputText(pDC, m_X0, Y - 255, Str(IDS_WORD_FATHER));
    if (m_relInd) {
        OutputText(pDC, m_suppressRin ? m_XP - 1154 : m_XP - 850, Y - 255, Str(IDS_SUM_RELATIONSHIP));
        OutputText(pDC, m_XR - 750, Y - 255, Str(IDS_SUM_RELATIONSHIP));
    }
    OutputText(pDC, m_suppressRin ? m_XP : m_XP + 300, Y - 255, Str(IDS_WORD_MOTHER));
    Rule(pDC, Y - 467);
    int row = Y - 510;
    bool ended = false;
    // The stop of the page entry is tested before the room, and either one ends the table. The
    // closing rules are still drawn under the last row, and the result tells that rows are left.
    for (int i = from; i < (int)links.size(); ++i) {
        if (Stopped(Point{2, i, 0}) || Remaining(row) < kFamilyRow) {
            ended = true;
            break;
        }
        RenderParentsRow(pDC, links[(size_t)i], row);
        row -= kFamilyRow;
    }
    Rule(pDC, row);
    Rule(pDC, row - 20);
    y = row;
    return !ended;
}

// A link or marriage that cannot be read leaves its row blank. The caller moves down a row all the
// same, so the rows stay in step with their positions.
void CIndividualSummaryReport::RenderParentsRow(CDC* pDC, int32_t link, int y)
{
    CFamilyLink fl;
    if (K5_GetRecord(link, kKindFamilyLink, &fl, 0, kNavExact) != 1)
        return;
    CMarriage m;
    if (fl.GetParentsMarriage() <= 0 || K5_GetRecord(fl.GetParentsMarriage(), kKindMarriage, &m, 0, kNavExact) != 1)
        return;
    // This is the shift that makes room for the record number. The number ends at m_L + 500 and
    // the father's name starts at m_L + 600; without numbers the name starts at m_L.
    const int r = m_suppressRin ? 0 : 300;
    if (!m_suppressRin) {
        const CString number = std::to_wstring(m.GetRecordNumber()).c_str();
        OutputText(pDC, m_L + 500 - GetStringExtent(pDC, number).cx, y, number);
    }
    if (m.m_nHusband) {
        const int edge = m_relInd ? m_XP - 1154 : m_XP;
        // The name starts at m_L + 2r but its width takes off r just once, so it ends at most at
        // edge + r - 50. That is 50 before the relationship, which starts at edge + r.
        OutputText(pDC, m_L + 2 * r, y, PersonName(pDC, m.m_nHusband, edge - r - m_L - 50));
        if (m_relInd)
            OutputText(pDC, m_XP - 1154 + r, y, RelationText(fl.GetFatherRelationship()));
    }
    if (m.m_nWife) {
        const int edge = m_relInd ? m_XR - 800 : m_XR;
        OutputText(pDC, m_XP + r, y, PersonName(pDC, m.m_nWife, edge - r - m_XP));
        if (m_relInd)
            OutputText(pDC, m_XR - 750, y, RelationText(fl.GetMotherRelationship()));
    }
}

// ---- Marriages ------------------------------------------------------------------------------

bool CIndividualSummaryReport::RenderMarriages(CDC* pDC, const CIndividual& ind, int& y)
{
    const int32_t rin = ind.GetRecordNumber();
    // The marriages with their children, a row each, as the collector
    // counted them.
    const std::vector<SummaryFamilyRow> rows = SummaryMarriageRows(rin);
    if (rows.empty())
        return true;
    const int from = m_start.section == 3 ? std::min(m_start.position, (int)rows.size()) : 0;
    if (m_start.section > 3 || from >= (int)rows.size())
        return true;
    if (Stopped(Point{3, from, 0}))
        return false;
    const bool resumed = m_start.section == 3;
    const int Y = resumed ? m_contentTop : y - 340;
    // The room the collector asks: the heading and one row, two with more.
    if (!resumed && Remaining(y) < (rows.size() > 1 ? 850 + 340 : 680 + 340))
        return false;
    const HDC dc = pDC->m_hDC;
    const int titleRule = RenderSectionTitle(pDC, Y, IDS_SUM_MARRIAGES, resumed && from > 0);
    scoped::Select font(dc, m_fTable.Get());
    Rule(pDC, titleRule);
    if (!m_suppressRin)
        OutputText(pDC, m_L, Y - 255, Str(IDS_RECNUM_MRIN));
    OutputText(pDC, m_X0, Y - 255, Str(IDS_FAM_LABEL_SPOUSE));
    OutputText(pDC, m_XA + 420, Y - 255, Str(IDS_SUM_MARRIAGE_DATE));
    if (m_showOrv)
        OutputText(pDC, m_X1 + 130, Y - 255, Str(IDS_SUM_SEALING));
    Rule(pDC, Y - 467);
    int row = Y - 510;
    bool ended = false;
    CDcTextWidth measure(AttribDC(pDC));
    // Children are listed under their parents' marriage, after a label.
    const CString childLabel = Str(IDS_ENTRY_CHILDREN);
    const int childX = m_X0 + GetStringExtent(pDC, childLabel).cx + 100;
    for (int i = from; i < (int)rows.size(); ++i) {
        if (Stopped(Point{3, i, 0}) || Remaining(row) < kFamilyRow) {
            ended = true;
            break;
        }
        if (const int32_t child = rows[(size_t)i].child) {
            // The label stands before the first child under a marriage and is repeated when a page
            // opens on a child. With the rows marriage, child, child and a resume at position 2,
            // the second child gets the label again.
            const bool first = i == 0 || rows[(size_t)i - 1].child == 0 || i == from;
            if (first)
                OutputText(pDC, m_X0, row, childLabel);
            OutputText(pDC, childX, row, PersonName(pDC, child, std::max(1, m_XR - childX)));
            row -= kFamilyRow;
            continue;
        }
        CMarriage m;
        // An unreadable marriage still uses up its row, so the rows after it stay where their
        // positions put them.
        if (K5_GetRecord(rows[(size_t)i].marriage, kKindMarriage, &m, 0, kNavExact) != 1) {
            row -= kFamilyRow;
            continue;
        }
        const CMarriageEvent& e = m.GetMarriageEvent();
        Marks general, dateMarks, placeMarks;
        const bool hasDate = e.GetDate().HasValue(), hasPlace = !HasNoPlace(&e);
        if (m_source) {
            // Citations under code M belong to the marriage as a whole and go behind the spouse's
            // name, so the date and place lists of that call are thrown away. Those under code G
            // are split over the name, the date and the place.
            Marks unused1, unused2;
            CiteByCode(m.GetRecordNumber(), 'M', false, false, general, unused1, unused2);
            CiteByCode(m.GetRecordNumber(), 'G', hasDate, hasPlace, general, dateMarks, placeMarks);
        }
        if (!m_suppressRin) {
            const CString number = std::to_wstring(m.GetRecordNumber()).c_str();
            OutputText(pDC, m_X0 - 100 - GetStringExtent(pDC, number).cx, row, number);
        }
        const int h = FontHeight(pDC);
        CString date = e.FormatDate();
        const char status = m.m_cStatus;
        const bool statusWord = status == 'D' || status == 'N';
        if (statusWord)
            date += CString(L" ") + Str(status == 'D' ? IDS_MARLIST_DIVORCED : IDS_MARLIST_NOT_MARRIED);
        if (!date.IsEmpty()) {
            const int w = GetStringExtent(pDC, date).cx;
            int x;
            // A plain date with a year is set from the right and ends at m_XB - 370, or at m_XB -
            // 70 when a second year makes it longer. Others, and those with a status word, are
            // centred on m_XB - 670: a text 500 wide runs from m_XB - 920 to m_XB - 420.
            if (e.GetDate().GetYear() != 0 && !e.GetDate().HasStatus() && !statusWord) {
                const int shift = e.GetDate().GetYear2() != 0 || status == 'D' ? 0 : 300;
                x = m_XB - 70 - shift - w;
            } else {
                x = m_XB - (w + 1200) / 2 - 70;
            }
            OutputText(pDC, x, row, date);
            DrawMarks(pDC, x + w, row, h, dateMarks);
        }
        const CString place = FormatPlaceFitted(&e, 81, L", ", measure.Get(), std::max(0, m_X1 - m_XB));
        if (!place.IsEmpty()) {
            OutputText(pDC, m_XB, row, place);
            DrawMarks(pDC, m_XB + GetStringExtent(pDC, place).cx, row, h, placeMarks);
        }
        if (m_showOrv) {
            const CSealingToSpouse& s = m.GetSealingToSpouse();
            Marks sealMarks, unused1, unused2;
            if (m_source)
                CiteByCode(m.GetRecordNumber(), 'S', false, false, sealMarks, unused1, unused2);
            const CString sealDate = s.FormatDate();
            const CString code = s.GetTemple() ? s.GetTemple()->GetCode() : CString();
            if (!sealDate.IsEmpty()) {
                const int w = GetStringExtent(pDC, sealDate).cx;
                // The same scheme as for the marriage date: a plain date ends at m_XR - 570, and
                // the others are centred on m_XR - 970. One 600 wide then runs from m_XR - 1270 to
                // m_XR - 670.
                const int x = s.GetDate().GetYear() > 99 && !s.GetDate().HasStatus() ? m_XR - 570 - w
                                                                                     : m_XR - (w + 800) / 2 - 570;
                OutputText(pDC, x, row, sealDate);
                DrawMarks(pDC, x + w, row, h, sealMarks);
            }
            if (!code.IsEmpty())
                OutputText(pDC, m_XR - 500, row, code);
            // Without a sealing date the marks move behind the temple code, or to the code's place
            // when that is empty too, so that the citations are still shown.
            if (sealDate.IsEmpty())
                DrawMarks(pDC, m_XR - 500 + GetStringExtent(pDC, code).cx, row, h, sealMarks);
        }
        // The spouse is whichever partner is not this person. A partner number of zero prints the
        // text for no spouse instead of an empty name.
        const int32_t spouse = m.m_nHusband == rin ? m.m_nWife : m.m_nHusband;
        const CString name = spouse ? PersonName(pDC, spouse, m_XA - m_X0) : Str(IDS_NO_SPOUSE);
        OutputText(pDC, m_X0, row, name);
        DrawMarks(pDC, m_X0 + GetStringExtent(pDC, name).cx, row, h, general);
        row -= kFamilyRow;
    }
    Rule(pDC, row);
    Rule(pDC, row - 20);
    y = row;
    return !ended;
}

// ---- Notes and sources ----------------------------------------------------------------------

bool CIndividualSummaryReport::RenderNotes(CDC* pDC, int& y)
{
    if (m_start.section > 4)
        return true;
    const int32_t rin = m_entry->rin;
    if (K5_GetNoteChainHead(rin, kKindIndividual) <= 0)
        return true;
    wchar_t* raw = K5_GetNoteText(rin, 0, kKindIndividual, m_markedOnly, m_confident, 0);
    // The text is copied before the engine's buffer is released, and a null result counts as no
    // notes. The buffer must go back through K5_FreeText.
    const std::wstring text = raw ? raw : L"";
    if (raw)
        K5_FreeText(raw);
    if (text.empty())
        return true;
    const bool resumed = m_start.section == 4;
    // Positions in the notes are offsets in characters, line breaks included, into exactly this
    // text. They hold just as long as the same options for marked and confidential notes are used
    // as when they were planned.
    const int offset = resumed ? std::min(std::max(0, m_start.position), (int)text.size()) : 0;
    const int stopAt = m_hasStop && m_stop.section == 4 ? m_stop.position : INT_MAX;
    if (m_hasStop && m_stop.section == 4 && m_stop.position <= offset)
        return false;
    const int Y = resumed ? m_contentTop : y - 340;
    const int step = -m_D;
    if (!resumed && m_hasStop && m_stop <= Point{4, 0, 0})
        return false;
    RenderSectionTitle(pDC, Y, IDS_NOTES, resumed && offset > 0);
    const HDC dc = pDC->m_hDC;
    scoped::Select font(dc, m_fBody.Get());
    MoveTo(pDC, m_L, Y - 2 * step + step / 2);
    LineTo(pDC, m_XR, Y - 2 * step + step / 2);
    int line = Y - 2 * step;
    ReportStyleFonts set = m_styleFonts;
    set.currentStyle = 0;
    const HDC attrib = AttribDC(pDC);
    // The notes are wrapped from their start, so the style in force where
    // the page resumes is the one the collector had there.
    const wchar_t* const base = text.c_str();
    const wchar_t* p = base;
    // This loop must wrap with the same width and step over breaks in the same way as the drawing
    // loop below, or the style would be taken from other line ends. Afterwards p is set to the
    // offset itself, whatever line end the loop reached.
    while (*p && (int)(p - base) < offset) {
        p = WrapStyledText(p, attrib, m_W, std::max(1, m_W / 80), &set);
        if (p[0] == L'\r' && p[1] == L'\n')
            p += (p[2] == L'\r' && p[3] == L'\n') ? 4 : 2;
    }
    p = base + offset;
    while (*p && (int)(p - base) < stopAt && Remaining(line) >= step) {
        // The wrap moves currentStyle on to the style at the end of the line, so the style the
        // line starts with is saved first and handed to the drawing. The body font is selected
        // again after each drawn piece.
        const BYTE style = set.currentStyle;
        const wchar_t* next = WrapStyledText(p, attrib, m_W, std::max(1, m_W / 80), &set);
        DrawStyledPiece(pDC, m_L, line, p, WrappedLineLength(p, next), m_styleFonts, style);
        ::SelectObject(dc, m_fBody.Get());
        line -= step;
        p = next;
        if (p[0] == L'\r' && p[1] == L'\n') {
            // An empty line costs a step of its own and both breaks are skipped at once. With a
            // step of 150 and a line at 3000, the next line stands at 2850, or at 2700 after a
            // paragraph.
            if (p[2] == L'\r' && p[3] == L'\n') {
                line -= step;   // a paragraph's empty line
                p += 4;
            } else {
                p += 2;
            }
        }
    }
    // The next block starts two lines below the last (its Y is y - 340).
    y = line - 2 * step + 340;
    // The result is false just when text is left at or beyond the stop, which means that the notes
    // go on on the next page.
    return !(*p && (int)(p - base) >= stopAt);
}

void CIndividualSummaryReport::RenderSources(CDC* pDC, int y)
{
    if (!m_entry->footnotes || m_entry->footnotes->empty())
        return;
    const std::vector<int32_t>& list = *m_entry->footnotes;
    const bool resumed = m_start.section == 5;
    const int from = resumed ? std::min(std::max(0, m_start.position), (int)list.size()) : 0;
    const int skipLines = resumed ? std::max(0, m_start.count) : 0;
    if (from >= (int)list.size())
        return;
    const int step = -m_D;
    const int Y = resumed ? m_contentTop : y - 340;
    // Four lines of room are asked at the title, because the first line stands two steps lower and
    // the loop asks two more for a citation that starts here. With a step of 150 that is 600, so
    // the title is not left standing without a citation.
    if (Remaining(Y) / step <= 3)
        return;
    RenderSectionTitle(pDC, Y, IDS_SUM_SOURCES, resumed && (from > 0 || skipLines > 0));
    const HDC dc = pDC->m_hDC;
    scoped::Select font(dc, m_fBody.Get());
    MoveTo(pDC, m_L, Y - 2 * step + step / 2);
    LineTo(pDC, m_XR, Y - 2 * step + step / 2);
    int line = Y - 2 * step;
    const HDC attrib = AttribDC(pDC);
    for (int k = from; k < (int)list.size(); ++k) {
        const int skip = k == from ? skipLines : 0;
        if (Stopped(Point{5, k, skip}))
            return;
        if (skip == 0 && Remaining(line) < 2 * step)
            return;
        const int n = k + 1;
        wchar_t label[16];
        swprintf(label, 16, L"%d. ", n);
        if (skip == 0)
            OutputText(pDC, m_L, line, label);
        // The text's left edge is measured with a two-digit label, so that numbers 1 to 9 are
        // indented like 10 to 99: number 7 is measured as 17. From 100 on the label's own width
        // counts.
        swprintf(label, 16, L"%d. ", n <= 9 ? n + 10 : n);
        const int xt = m_L + GetStringExtent(pDC, label).cx;
        const int width = m_W - (xt - m_L);
        // The flags run parallel to the footnote list but may be absent or shorter, and a citation
        // without a flag is then not treated as a repeat.
        const bool repeat = m_entry->repeatFlags && (size_t)k < m_entry->repeatFlags->size() &&
                            (*m_entry->repeatFlags)[(size_t)k] != 0;
        const std::wstring text = FootnoteText(list[(size_t)k], repeat, m_titleOnly != 0, m_actText != 0,
                                               m_comments != 0);
        ReportStyleFonts set = m_styleFonts;
        set.currentStyle = 0;
        const wchar_t* p = text.c_str();
        int done = 0;
        while (*p) {
            const BYTE style = set.currentStyle;
            const wchar_t* next = WrapStyledText(p, attrib, width, std::max(1, width / 80), &set);
            // Lines printed on the page before are still wrapped, since that gives the style and
            // the line breaks of the rest, but they are not drawn. The count in the page entry is
            // a number of wrapped lines, so it depends on the width used here. A continued
            // citation gets no number again.
            if (done >= skip) {
                if (Stopped(Point{5, k, done}) || Remaining(line) < step)
                    return;
                DrawStyledPiece(pDC, xt, line, p, WrappedLineLength(p, next), m_styleFonts, style);
                ::SelectObject(dc, m_fBody.Get());
                line -= step;
            }
            ++done;
            p = next;
            if (p[0] == L'\r' && p[1] == L'\n')
                p += 2;
        }
    }
}
