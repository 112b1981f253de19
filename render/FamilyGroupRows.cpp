// render/FamilyGroupRows.cpp
// The rows of the family group record's table (see FamilyGroupReport.h):
// the name row, the fact row, the ordinance grid and the sealing cell, and
// the footnote numbers they carry (keeps (3) there: a citation's number is
// its position in the family's footnote list).
#include "render/FamilyGroupReport.h"
#include "render/ReportFonts.h"

#include "dates/DateServices.h"
#include "render/TextFitRule.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "db/engine/RecordRef.h"
#include "lang/KyvRes.h"
#include "lang/ids/fgr.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"

#include <algorithm>

namespace {

using texthelp::Str;

// Measures whatever font is selected at the time of the call, so a caller selects the font of its
// text first. The same text in another font needs a new call.
int Ascent(CDC* pDC)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return std::abs(tm.tmAscent);
}

int Height(CDC* pDC)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return std::abs(tm.tmHeight);
}

// Top-aligned y of a text whose baseline is given.
int TopOfBaseline(CDC* pDC, int baseline) { return baseline + Ascent(pDC); }

} // namespace

// ---- Rules and marks ------------------------------------------------------------------------

void CFamilyGroupReport::VRule(CDC* pDC, int x, int top, int bottom, HPEN pen)
{
    // Without a pen the rule is drawn in whatever pen the DC already holds. In that case old stays
    // null and nothing is put back.
    HGDIOBJ old = pen ? ::SelectObject(pDC->m_hDC, pen) : nullptr;
    MoveTo(pDC, x, top);
    LineTo(pDC, x, bottom);
    if (old)
        ::SelectObject(pDC->m_hDC, old);
}

void CFamilyGroupReport::HRule(CDC* pDC, int x1, int x2, int y, HPEN pen)
{
    HGDIOBJ old = pen ? ::SelectObject(pDC->m_hDC, pen) : nullptr;
    MoveTo(pDC, x1, y);
    LineTo(pDC, x2, y);
    if (old)
        ::SelectObject(pDC->m_hDC, old);
}

int CFamilyGroupReport::FindFootnoteNumber(int32_t citation) const
{
    // Outside the drawing of a page there is no entry and so no footnote list. The 0 returned then
    // makes the citing methods below skip the citation, and the row is drawn without marks.
    if (!m_entry || !m_entry->footnotes)
        return 0;
    return FootnoteNumberOf(citation, *m_entry->footnotes);
}

// Adds to marks without clearing them, so several owners can be gathered into one list. Numbers
// are inserted in order and once: 5, 2 and 5 again end as 2, 5. A citation absent from the
// family's list is passed over.
void CFamilyGroupReport::CiteOwner(int32_t owner, char letter, Marks& marks) const
{
    if (!m_sourceNotes || owner <= 0)
        return;
    std::vector<int32_t> citations;
    K5_GetRinList(citations, kKindCitation, owner, letter);
    for (int32_t c : citations)
        if (const int n = FindFootnoteNumber(c))
            InsertSortedUnique(n, marks);
}

// Sorts the citations of one fact into the marks of its two cells and of its caption. The shown
// flags go along to PlaceCitationMark because a cell without a value is no place for a mark.
// RenderEventRow passes date and place here, the ordinance rows pass date and temple.
void CFamilyGroupReport::CiteByCode(const std::vector<int32_t>& citations, bool firstShown, bool secondShown,
                                    Marks& first, Marks& second, Marks& general) const
{
    for (int32_t c : citations) {
        const int n = FindFootnoteNumber(c);
        if (!n)
            continue;
        // A code of 7 or -1, for example, becomes 3 and is placed like a citation of the whole
        // fact.
        int code = CitationAppliesTo(c);
        // Applies to: 0 the date (first cell), 1 the place (second cell),
        // 2 both, 3 the whole fact; any other code is a general mark too, so
        // a listed source is never left without a number in the table.
        if (code < 0 || code > 3)
            code = 3;
        PlaceCitationMark(n, code, firstShown, secondShown, first, second, general);
    }
}

// Has to use the same fonts and formatting as DrawMarks, since RenderEventRow reserves room from
// this result. It measures the full list, before the shortening that DrawMarks applies to long
// ones.
int CFamilyGroupReport::MarksWidth(CDC* pDC, const Marks& marks, bool general)
{
    if (marks.empty())
        return 0;
    scoped::Select font(pDC->m_hDC, general ? m_fLabelSuper.Get() : m_fSuper.Get());
    const std::wstring text = FormatFootnoteMarks(marks, false);
    return GetStringExtent(pDC, text.c_str()).cx;
}

// The two modes read baseline differently. For general marks it is the caption's baseline, and the
// raising happens in here; for the others it is the marks' own baseline, which the caller has
// already raised. The result is the width used from x, including the lead of 10 for general marks,
// and 0 when there are none.
int CFamilyGroupReport::DrawMarks(CDC* pDC, int x, int baseline, const Marks& marks, bool general)
{
    if (marks.empty())
        return 0;
    std::wstring text = FormatFootnoteMarks(marks, false);
    // A list of more than 80 characters is cut at its last comma up to position 79, so no number
    // is cut in half and no comma is left hanging. If that comma stands at position 78, the first
    // 78 characters remain.
    if (text.size() > 80)
        text.resize(text.rfind(L',', 79) == std::wstring::npos ? 79 : text.rfind(L',', 79));
    if (general) {
        // A caption's marks stand raised and smaller after it, as a name's
        // do, not on its line where "Born-1" reads as a minus one: their top
        // is the caption's top (baseline is the caption's baseline).
        int captionTop;
        {
            // The label font is selected in a block of its own because the caption's top depends
            // on the label font's ascent, not on that of the smaller marks. With a baseline at
            // 5000 and an ascent of 80 the marks start at 5080.
            scoped::Select label(pDC->m_hDC, m_fLabel90.Get());
            captionTop = TopOfBaseline(pDC, baseline);
        }
        scoped::Select font(pDC->m_hDC, m_fLabelSuper.Get());
        // Holds just for the next output and is cleared right after it; left set, it would still
        // be in force for the texts that follow.
        m_hRtfRaisedAs = m_fLabel90.Get();   // in RTF raised after the caption
        OutputText(pDC, x + 10, captionTop, text.c_str());
        m_hRtfRaisedAs = nullptr;
        return 10 + GetStringExtent(pDC, text.c_str()).cx;
    }
    scoped::Select font(pDC->m_hDC, m_fSuper.Get());
    m_hRtfRaisedAs = m_fData.Get();   // in RTF raised after the value or name
    OutputText(pDC, x, TopOfBaseline(pDC, baseline), text.c_str());
    m_hRtfRaisedAs = nullptr;
    return GetStringExtent(pDC, text.c_str()).cx;
}

// ---- Names ----------------------------------------------------------------------------------

void CFamilyGroupReport::GetNameTexts(CDC* pDC, int32_t rin, int width, CString& name, CString& phonetic,
                                      CString& romanized, int32_t parentsMarriage)
{
    // Cleared before the record is read, so a missing person or a failed read leaves the caller
    // with empty texts and not with those of the previous person.
    name.Empty();
    phonetic.Empty();
    romanized.Empty();
    CIndividual ind;
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1)
        return;
    // No font is selected here, so the caller must have selected the one the name will be drawn
    // in, or the fitting goes by the wrong widths.
    CDcTextWidth measure(AttribDC(pDC));
    const int option = m_suppressRin ? 0 : Settings().Options.m_nAppendVal;
    name = ind.FormatDisplayName(option, 100, std::max(0, width), measure.Get());
    // The marker is appended after the fitting, so width does not account for it.
    if (m_relInd || m_parInd) {
        CString marker;
        GetRelationshipIndicator(marker, m_markerFlags, rin, m_relInd, m_parInd, parentsMarriage);
        name += marker;
    }
}

// The value of which runs from 0 to 3: birth, christening, death, burial. Another value gives an
// empty caption, and RenderEventRow then leaves out its "place" label as well.
CString CFamilyGroupReport::EventCaption(const CIndividual& ind, int which) const
{
    switch (which) {
    case 0: return Str(IDS_FAM_COLUMN_BIRTH);
    case 1: return Str(m_layout ? IDS_FGR_CHRISTENED_SHORT : IDS_FGR_CHRISTENED);
    case 2: return Str(IDS_FGR_DIED);
    case 3: return Str(ind.GetSexLetter() == 'F' ? IDS_FGR_BURIED_FEMALE : IDS_FGR_BURIED);
    default: return CString();
    }
}

// Reads the metrics of the selected font, so it is called after the value's font is selected and
// again for a value in another font. The allowance for the rule is smaller in layout 2 because the
// heavy rules are drawn there with the thin pen.
int CFamilyGroupReport::ValueBaseline(CDC* pDC, int bottom, int designed) const
{
    // A row may close with the block's heavy rule.
    return bottom + BaselineAboveRule(pDC, designed, m_layout == 2 ? 10 : 20);
}

// ---- The name row ---------------------------------------------------------------------------

void CFamilyGroupReport::RenderNameRow(CDC* pDC, const CString& name, const CString& phonetic,
                                       const CString& romanized, int top, int bottom, int kind, int32_t citedRecord,
                                       int pictureFlag, wchar_t sex, int childNumber, int direct)
{
    // The row is chosen by kind: 1 a child, 2 the husband, 3 the wife, 4 and 5 the husband's
    // parents, 6 and 7 the wife's parents, 8 a spouse, 9 another spouse, 10 the heading of the
    // children's columns. A pictureFlag of 0 makes room for a picture beside the row; nonzero lets
    // rows 1, 2, 3 and 10 run through to the table's edge.
    const HDC dc = pDC->m_hDC;
    HGDIOBJ before = ::SelectObject(dc, m_fLabel90.Get());
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    const bool left = m_picturePlace == 1, right = m_picturePlace == 2;
    const int drop = m_rows.drop;
    if (kind == 10) {
        const int x2 = right && !pictureFlag ? m_pictureX : m_rightX;
        // The shade is filled before the rules and texts, which would otherwise be covered by it.
        // As y grows upward, top is the larger of the two values.
        FillRect(pDC, RECT{m_leftX, top, x2, bottom}, m_shade.Get());
        if (m_showOrv) {
            VRule(pDC, m_ordinanceX, top, bottom, m_layout == 2 ? nullptr : m_thinPen.Get());
            VRule(pDC, m_templeX, top, bottom);
            if (pictureFlag)
                VRule(pDC, m_pictureX, top, bottom);
            // With the default drop of 20 the heading texts start 80 units, 0.08 inch, below the
            // top of the row.
            OutputText(pDC, m_ordinanceX + 120, top - 4 * drop, Str(IDS_FGR_ORDINANCE));
            OutputText(pDC, m_templeX + 120, top - 4 * drop, Str(IDS_FIELD_TEMPLE));
        }
        ::SelectObject(dc, m_fBold122.Get());
        OutputText(pDC, m_leftX + 40, top - 4 * drop, Str(IDS_FAM_LABEL_CHILDREN));
        ::SelectObject(dc, m_fMedium114.Get());
        OutputText(pDC, m_leftX + 660, top - 4 * drop, Str(IDS_FGR_CHILDREN_ORDER));
        ::SelectObject(dc, m_fLabel90.Get());
    }
    VRule(pDC, m_leftX, top, bottom);
    VRule(pDC, m_rightX, top, bottom);
    // The inner upright rules depend on the picture's side. With a picture at the left, the value
    // rule also bounds the spouse rows, whose name part begins there. Without a picture those rows
    // and the children's heading have no inner rule, so their text can use the whole width.
    if (!pictureFlag) {
        const bool spouseRow = kind == 2 || kind == 3 || kind == 10;
        if (left) {
            if (kind == 1 || kind == 8)
                VRule(pDC, m_pictureX, top, bottom);
            if (kind != 10)
                VRule(pDC, m_valueX, top, bottom);
        } else if (right) {
            VRule(pDC, m_pictureX, top, bottom);
            if (!spouseRow)
                VRule(pDC, m_valueX, top, bottom);
        } else if (!spouseRow) {
            VRule(pDC, m_valueX, top, bottom);
        }
    }
    HPEN thick = m_layout == 2 ? m_thinPen.Get() : m_thickPen.Get();
    // Beside a picture, the level rules of rows 1 to 3 stop at its edge so that they do not cross
    // it. The relation rows, 4 to 9, use rx2 instead and end at a right-hand picture column
    // whatever pictureFlag says.
    const bool pictured = kind >= 1 && kind <= 3 && !pictureFlag;
    const int bx1 = left && pictured ? m_valueX : m_leftX;
    const int bx2 = right && pictured ? m_pictureX : m_rightX;
    const int rx2 = right ? m_pictureX : m_rightX;
    // Spouse rows and the children's heading are closed above and below by the heavy rule, a
    // child's name row just below by a thin one. Kinds 5 and 7 draw no level rule of their own.
    switch (kind) {
    case 2:
    case 3:
    case 10:
        HRule(pDC, m_leftX, kind == 10 && right && !pictureFlag ? m_pictureX : m_rightX, top, thick);
        HRule(pDC, bx1, bx2, bottom, thick);
        break;
    case 1:
        HRule(pDC, bx1, bx2, bottom, m_thinPen.Get());
        break;
    case 4:
    case 6:
        HRule(pDC, m_valueX, rx2, top, m_thinPen.Get());
        HRule(pDC, m_valueX, rx2, bottom);
        break;
    case 8:
    case 9:
        HRule(pDC, m_valueX, rx2, bottom);
        break;
    default:
        break;
    }
    // The caption.
    UINT caption = 0;
    switch (kind) {
    case 2: caption = IDS_WORD_HUSBAND; break;
    case 3: caption = IDS_WORD_WIFE; break;
    case 4: caption = IDS_FGR_HUSBANDS_FATHER; break;
    case 5: caption = IDS_FGR_HUSBANDS_MOTHER; break;
    case 6: caption = IDS_FGR_WIFES_FATHER; break;
    case 7: caption = IDS_FGR_WIFES_MOTHER; break;
    case 8: caption = IDS_FAM_LABEL_SPOUSE; break;
    case 9: caption = IDS_FGR_OTHER_SPOUSE; break;
    default: break;
    }
    // Stays 0 for a child's row, which has no caption from the switch above; its value position
    // does not depend on it.
    int captionEnd = 0;
    if (caption) {
        const int cx = (kind == 2 || kind == 3) ? (left && !pictureFlag ? m_valueX + 40 : m_leftX + 40) : m_valueX + 40;
        ::SelectObject(dc, kind == 2 || kind == 3 ? m_fBold122.Get() : m_fLabel90.Get());
        OutputText(pDC, cx, top - m_labelDrop, Str(caption));
        captionEnd = cx + GetStringExtent(pDC, Str(caption)).cx;
    }
    // The heading row has no value and no citations. It leaves early, so the caller's font has to
    // be put back here as well as at the end.
    if (kind == 10) {
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
        ::SelectObject(dc, before);
        return;
    }
    Marks marks;
    CiteOwner(citedRecord, 'I', marks);
    // The value.
    HFONT valueFont = kind == 1 ? m_fChild.Get() : (kind == 2 || kind == 3) ? m_fParent.Get() : m_fData.Get();
    // Relation rows start 900 after the value rule, or 100 after a longer caption. With the rule
    // at 1000, a caption ending at 1500 gives 1900 and one ending at 2100 gives 2200. A spouse's
    // name moves 350 to the right when a left-hand picture pushes its caption over.
    int valueX = m_valueX + 40;
    if (kind == 2 || kind == 3)
        valueX = m_spouseNameX + (left && !pictureFlag ? 350 : 0);
    else if (kind >= 4)
        valueX = std::max(m_valueX + 900, captionEnd + 100);   // after its caption, in every language
    ::SelectObject(dc, valueFont);
    // Taken after the value font is selected, because the baseline, the name's width and its
    // height all depend on that font.
    const int baseline = ValueBaseline(pDC, bottom, kind <= 3 ? 30 : 20);
    const int nameWidth = name.IsEmpty() ? 0 : GetStringExtent(pDC, name).cx;
    const int nameHeight = Height(pDC);
    if (!name.IsEmpty())
        OutputText(pDC, valueX, TopOfBaseline(pDC, baseline), name);
    // Each further name gets a rule 100 after the text before it and starts 100 after that rule.
    // If the name ends at 3000, the rule stands at 3100 and the text at 3200; when that text is
    // 500 wide, the next rule stands at 3800. An empty one takes no room.
    int x = valueX + nameWidth + 100;
    for (const CString* extra : {&phonetic, &romanized}) {
        if (extra->IsEmpty())
            continue;
        VRule(pDC, x, top, bottom);
        OutputText(pDC, x + 100, TopOfBaseline(pDC, baseline), *extra);
        x += 100 + GetStringExtent(pDC, *extra).cx + 100;
    }
    // The marks are raised with the size of the name's font: a height of 160 puts them 120 + 5 -
    // 40 = 85 above the name's baseline.
    DrawMarks(pDC, valueX + nameWidth + 5, baseline + nameHeight * 3 / 4 + 5 - 40, marks, false);
    if (kind == 1) {
        if (childNumber > 0) {
            ::SelectObject(dc, m_fBold122.Get());
            // The number stands outside the table and ends at its left edge; the space after it
            // keeps the digits off the rule.
            const CString number = CString(std::to_wstring(childNumber).c_str()) + L" ";
            const int middle = (top + bottom) / 2;
            OutputText(pDC, m_leftX - GetStringExtent(pDC, number).cx, middle + Ascent(pDC) / 2 + 30, number);
        }
        // Just a wholly blank row gets this caption: no record, no name, and a space as the sex
        // letter.
        if (citedRecord <= 0 && name.IsEmpty() && sex == L' ') {
            ::SelectObject(dc, m_fLabel90.Get());
            OutputText(pDC, m_leftX + 40, top - m_labelDrop, Str(IDS_FGR_CHILD_CAPTION));
        }
        // The sex letter and the X are centred in the narrow cell at the left, which ends at the
        // picture if that is on the left and otherwise at the value rule. From 500 to 1000, a
        // letter 100 wide starts at 700.
        const int x3 = left ? m_pictureX : m_valueX;
        ::SelectObject(dc, m_fData.Get());
        if (sex == L'M' || sex == L'F') {
            const CString letter = Str(sex == L'M' ? IDS_INDLIST_MALE : IDS_INDLIST_FEMALE).Left(1);
            OutputText(pDC, (m_leftX + x3 - GetStringExtent(pDC, letter).cx) / 2, TopOfBaseline(pDC, ValueBaseline(pDC, bottom, 30)),
                       letter);
        }
        // The X is drawn below this row, in the line under it, 20 above that line's bottom. The
        // caller must therefore have a row of height m_line following the name.
        if (direct)
            OutputText(pDC, (m_leftX + x3 - GetStringExtent(pDC, L"X").cx) / 2,
                       TopOfBaseline(pDC, bottom - m_line + 20), L"X");
    }
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    ::SelectObject(dc, before);
}

// ---- The fact row ---------------------------------------------------------------------------

void CFamilyGroupReport::RenderEventRow(CDC* pDC, const CKyvEvent* event, const CString& caption, int top,
                                        int bottom, int childRow, int closing, char status, const CString& extra,
                                        int besideOrdinances, int32_t marriage, int32_t eventOwner)
{
    // Draws the frame and labels first, then the values, so a row without an event still comes out
    // as an empty form row. The footnote marks are worked out before any text because the width of
    // the date's marks decides where the date ends.
    const HDC dc = pDC->m_hDC;
    HGDIOBJ before = ::SelectObject(dc, m_fData.Get());
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    const bool left = m_picturePlace == 1, right = m_picturePlace == 2;
    for (int x : {m_leftX, m_rightX, m_placeX, m_valueX})
        VRule(pDC, x, top, bottom);
    if (right || (left && childRow))
        VRule(pDC, m_pictureX, top, bottom);
    HRule(pDC, m_valueX, right ? m_pictureX : m_rightX, bottom, closing ? m_thinPen.Get() : nullptr);
    // The extra cell.
    const int r = besideOrdinances ? m_ordinanceX : (right ? m_pictureX : m_rightX);
    int indent = 520;
    if (!extra.IsEmpty()) {
        // The extra cell takes the right half of the room after the place rule, but its rule never
        // lies to the right of the ordinance column when that is shown. From 3000 to 7000 the rule
        // falls at 5000; with the ordinances starting at 4800 it moves to 4800.
        m_extraX = m_placeX + (r - m_placeX) / 2;
        if (m_showOrv)
            m_extraX = std::min(m_extraX, m_ordinanceX);
        VRule(pDC, m_extraX, top, bottom);
        // The indent leaves room for the label drawn further down and must match it: none where a
        // right-hand picture and the ordinances leave the label out, 250 for the short label, 520
        // for the full one.
        indent = besideOrdinances && right ? 0 : (besideOrdinances || right) ? 250 : 520;
    }
    // Texts and their footnotes.
    const int t = besideOrdinances ? m_ordinanceX : !extra.IsEmpty() ? m_extraX : (right ? m_pictureX : m_rightX);
    CString date, place;
    if (event) {
        date = event->FormatDate();
        // The 300 and 80 go with the start of the place at 340 after its rule. With the rule at
        // 3000 and the limit at 7000 the place may be 3620 wide, so it runs from 3340 to 6960 and
        // stays 40 clear of the limit.
        place = fitrule::FitPlace(pDC, *event, std::max(0, t - 80 - m_placeX - 300));
    }
    // These flags steer the marks, not the drawing: a date of one character or a place of up to
    // four is still printed, but counts as not shown when citations are placed.
    const bool hasDate = date.GetLength() > 1, hasPlace = place.GetLength() > 4;
    Marks dateMarks, placeMarks, general;
    // With m_notePar set, the facts in child rows carry no marks.
    if (event && m_sourceNotes && !(childRow && m_notePar)) {
        std::vector<int32_t> citations;
        // A user event owns its citations (letter U); a standard event's
        // belong to its person or marriage under the event's letter.
        char letter = event->GetLetter();
        // The letter V is looked up as U, since the citations of both are kept under U with the
        // event's own record number. For a standard event the caller must pass eventOwner; left at
        // 0, the event adds no citations of its own.
        const bool user = letter == 'U' || letter == 'V';
        const int32_t ownerNumber = user ? event->GetRecordNumber() : eventOwner;
        if (user)
            letter = 'U';
        if (letter && ownerNumber > 0)
            K5_GetRinList(citations, kKindCitation, ownerNumber, letter);
        // The marriage's own citations join those of the event, so both are shown in this one row.
        if (marriage > 0) {
            std::vector<int32_t> more;
            K5_GetRinList(more, kKindCitation, marriage, 'M');
            citations.insert(citations.end(), more.begin(), more.end());
        }
        CiteByCode(citations, hasDate, hasPlace, dateMarks, placeMarks, general);
    }
    // The caption, with the general marks after it.
    ::SelectObject(dc, m_fLabel90.Get());
    OutputText(pDC, m_valueX + 40, top - m_labelDrop, caption);
    const int captionWidth = GetStringExtent(pDC, caption).cx;
    // Has to be measured while the label font is still selected.
    const int captionBaseline = top - m_labelDrop - Ascent(pDC);
    DrawMarks(pDC, m_valueX + 40 + captionWidth, captionBaseline, general, true);
    // The room kept for the date's marks lies between 40 and 350. Marks 420 wide get 350, and the
    // "place" label is moved right by the remaining 70 so that the two do not meet.
    const int dateMarksWidth = dateMarks.empty() ? 0 : std::min(350, std::max(40, MarksWidth(pDC, dateMarks, false)));
    if (!caption.IsEmpty()) {
        ::SelectObject(dc, m_fLabel90.Get());
        const int excess = std::max(0, MarksWidth(pDC, dateMarks, false) - 350);
        OutputText(pDC, m_placeX + 40 + excess, top - 10, Str(IDS_FIELD_PLACE));
    }
    if (!extra.IsEmpty()) {
        ::SelectObject(dc, m_fLabel90.Get());
        UINT id = besideOrdinances ? IDS_FGR_EXTRA_BESIDE : IDS_FIELD_DESCRIPTION;
        if (!right || !besideOrdinances)
            OutputText(pDC, m_extraX + 40, top - 10, Str(right ? IDS_FGR_EXTRA_BESIDE : id));
    }
    // Without an event there is nothing more to draw unless the status supplies a word for the
    // date cell: D divorced, N not married.
    if (!event && status != 'D' && status != 'N') {
        ::SelectObject(dc, before);
        return;
    }
    // The word becomes part of the date text, so it is measured and fitted with it. The date flag
    // for the marks was set earlier, so the word alone does not count as a date.
    if (status == 'D')
        date += L" " + Str(m_layout ? IDS_FAM_DIVORCED : IDS_MARLIST_DIVORCED).Trim();
    else if (status == 'N')
        date += L" " + Str(IDS_MARLIST_NOT_MARRIED);
    ::SelectObject(dc, m_fData.Get());
    const int baseline = ValueBaseline(pDC, bottom, 20);
    const int gap = m_layout == 0 ? 80 : 40;
    const int w = dateMarks.empty() ? 0 : dateMarksWidth;
    const int dateWidth = GetStringExtent(pDC, date).cx;
    // The date is set against this right edge and its marks begin there. In layout 0, with the
    // place rule at 3000 and marks 120 wide, the date ends at 2800 and the marks fill 2800 to
    // 2920.
    const int end = m_placeX - gap - w;
    // A date too wide for its cell loses its gap to the place rule, and is
    // then drawn whole in the data font stepped down to its room, so it
    // never overprints caption and rule. A date in ideographs (an era date
    // in words), taller than Latin letters, would run into the caption
    // above it: its room begins after the caption wherever it fits there at
    // half its size; Latin letters stay below the caption's line. Only a
    // date phrase too long even at half size is cut with "…".
    int dateEnd = end;
    if (m_valueX + dateWidth > end)
        dateEnd = m_placeX - w - 10;
    if (!date.IsEmpty()) {
        const int captionEnd = m_valueX + 40 + captionWidth + 40;
        const bool tall = std::any_of(date.GetString(), date.GetString() + date.GetLength(),
                                      [](wchar_t c) { return c >= 0x2E80; });
        int room = dateEnd - m_valueX - 40;
        // If 400 is left after the caption, a date 700 wide is placed there, since 800 covers it.
        // One 900 wide is not, and uses the whole cell from the value rule.
        if (tall && (dateEnd - captionEnd) * 2 >= dateWidth)
            room = dateEnd - captionEnd;
        fitrule::OutputDate(*this, pDC, dateEnd, TopOfBaseline(pDC, baseline), date, std::max(0, room), true);
        ::SelectObject(dc, m_fData.Get());
    }
    DrawMarks(pDC, m_placeX - gap - w, baseline + m_line / 5, dateMarks, false);
    if (!place.IsEmpty()) {
        ::SelectObject(dc, m_fData.Get());
        OutputText(pDC, m_placeX + 340, TopOfBaseline(pDC, baseline), place);
        DrawMarks(pDC, m_placeX + 340 + GetStringExtent(pDC, place).cx, baseline + m_line / 5, placeMarks, false);
    }
    if (!extra.IsEmpty()) {
        ::SelectObject(dc, m_fData.Get());
        // The text starts after its label and wraps within the cell, whose right limit is the
        // ordinance column, the picture or the table's edge.
        OutputWrappedTextStr(pDC, m_extraX + 40 + indent + 50, TopOfBaseline(pDC, baseline),
                             RECT{m_extraX + 40 + indent + 50, top, r, bottom}, extra);
    }
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    ::SelectObject(dc, before);
}

// ---- The ordinance grid and the sealing cell -----------------------------------------------

void CFamilyGroupReport::RenderOrdinanceGrid(CDC* pDC, const CIndividual* ind, int kind)
{
    // Kinds 1 and 3 have a shaded heading line above the three ordinance rows. The captions are
    // always drawn; the values need a person and a kind of at most 2, so kind 3 gives an empty
    // grid.
    const HDC dc = pDC->m_hDC;
    HGDIOBJ before = ::SelectObject(dc, m_fLabel90.Get());
    const int L = m_line;
    const int e = m_picturePlace == 2 ? m_pictureX : m_rightX;
    // Expects m_currentY at the top of the block and skips the name row. From 9000, with a first
    // height of 240, the grid starts at 8760, and below a heading of 210 the first ordinance
    // stands at 8550. The method leaves m_currentY unchanged.
    int top = m_currentY - m_rows.first;
    const bool header = kind == 1 || kind == 3;
    const int rows = header ? 4 : 3;
    if (header) {
        FillRect(pDC, RECT{m_ordinanceX, top, e, top - L}, m_shade.Get());
        OutputText(pDC, m_ordinanceX + 120, top - 4 * m_rows.drop + 20, Str(IDS_FGR_ORDINANCE));
        OutputText(pDC, m_templeX + 120, top - 4 * m_rows.drop + 20, Str(IDS_FIELD_TEMPLE));
    }
    VRule(pDC, m_ordinanceX, top, top - rows * L, m_thinPen.Get());
    VRule(pDC, m_templeX, top, top - rows * L);
    // Moved down just now, because the upright rules above had to start at the heading line.
    if (header)
        top -= L;
    const bool female = ind && ind->GetSexLetter() == 'F';
    const UINT captions[3][2] = {{IDS_PED_ORD_BAPTISM_TEXT, IDS_FGR_ORD_BAPTISM_F},
                                 {IDS_PED_ORD_ENDOWMENT_TEXT, IDS_FGR_ORD_ENDOWMENT_F},
                                 {IDS_PED_ORD_SEAL_PAR_TEXT, IDS_FGR_ORD_SEAL_PAR_F}};
    // The letters under which the citations are looked up: baptism, endowment, sealing to parents.
    // Their order must stay the same as in the captions and in the choice of the record below.
    const char letters[3] = {'A', 'E', 'P'};
    for (int k = 0; k < 3; ++k) {
        const int rowTop = top - k * L, rowBottom = rowTop - L;
        ::SelectObject(dc, m_fLabel90.Get());
        const CString caption = m_layout ? Str(IDS_FGR_ORD_SHORT) : Str(captions[k][female ? 1 : 0]);
        OutputText(pDC, m_ordinanceX + 40, rowTop - m_labelDrop, caption);
        if (!ind || kind > 2)
            continue;
        const COrdinance& o = k == 0 ? (const COrdinance&)ind->GetBaptism()
                            : k == 1 ? (const COrdinance&)ind->GetEndowment()
                                     : (const COrdinance&)ind->GetSealingToParents();
        const CString date = o.FormatDate();
        const CString code = o.GetTemple() ? o.GetTemple()->GetCode() : CString();
        // Unlike in the fact row, a shorter text is not drawn at all. A baptism or endowment date
        // needs at least four characters, a sealing date at least two.
        const bool showDate = date.GetLength() > (k == 2 ? 1 : 3);
        CString temple = code;
        // A baptism that has a place but no temple code gets a fixed text in the temple cell. It
        // is treated as a shown value, so citations of the place can stand beside it.
        if (k == 0 && code.IsEmpty() && !o.GetPlace().GetText().IsEmpty())
            temple = Str(IDS_FGR_BAPTISM_NO_TEMPLE);
        ::SelectObject(dc, m_fData.Get());
        const int baseline = ValueBaseline(pDC, rowBottom, 20);
        if (showDate)
            OutputText(pDC, m_templeX - 40 - GetStringExtent(pDC, date).cx, TopOfBaseline(pDC, baseline), date);
        const int templeWidth = GetStringExtent(pDC, temple).cx;
        // Centred between the temple rule and the right edge: from 6000 to 7000, a code 300 wide
        // starts at 6350. Its marks begin where it ends, at 6650.
        if (!temple.IsEmpty())
            OutputText(pDC, (m_templeX + e - templeWidth) / 2, TopOfBaseline(pDC, baseline), temple);
        // With m_notePar set, the marks remain just in the grid of kind 1.
        if (m_sourceNotes && (!m_notePar || kind == 1)) {
            std::vector<int32_t> citations;
            K5_GetRinList(citations, kKindCitation, ind->GetRecordNumber(), letters[k]);
            Marks dateMarks, templeMarks, general;
            CiteByCode(citations, showDate, !temple.IsEmpty(), dateMarks, templeMarks, general);
            ::SelectObject(dc, m_fLabel90.Get());
            // The label font is selected again for this, as the caption's baseline and width are
            // both measured in it.
            const int captionBaseline = rowTop - m_labelDrop - Ascent(pDC);
            DrawMarks(pDC, m_ordinanceX + 40 + GetStringExtent(pDC, caption).cx, captionBaseline, general, true);
            DrawMarks(pDC, m_templeX - 40, baseline + L / 5, dateMarks, false);
            DrawMarks(pDC, (m_templeX + e + templeWidth) / 2, baseline + L / 5, templeMarks, false);
        }
    }
    ::SelectObject(dc, before);
}

// Draws a single ordinance line whose top is m_currentY itself, without skipping a name row as the
// grid does, and does not advance it. With empty set, or without a marriage, the rules and the
// caption remain and the cells stay blank.
void CFamilyGroupReport::RenderSealingRow(CDC* pDC, const CMarriage* marriage, int empty, int noFootnotes)
{
    const HDC dc = pDC->m_hDC;
    HGDIOBJ before = ::SelectObject(dc, m_fLabel90.Get());
    const int L = m_line;
    const int e = m_picturePlace == 2 ? m_pictureX : m_rightX;
    VRule(pDC, m_ordinanceX, m_currentY, m_currentY - L, m_thinPen.Get());
    VRule(pDC, m_templeX, m_currentY, m_currentY - L);
    const CString caption = m_layout ? Str(IDS_FGR_SEAL_SP_SHORT) : Str(IDS_PED_ORD_SEAL_SP_TEXT);
    OutputText(pDC, m_ordinanceX + 40, m_currentY - m_labelDrop, caption);
    if (marriage && !empty) {
        const CSealingToSpouse& s = marriage->GetSealingToSpouse();
        const CString date = s.FormatDate();
        const CString code = s.GetTemple() ? s.GetTemple()->GetCode() : CString();
        ::SelectObject(dc, m_fData.Get());
        const int baseline = ValueBaseline(pDC, m_currentY - L, 20);
        // The date needs at least three characters here; a shorter one is left out and its
        // citations are placed as if there were no date.
        const bool showDate = date.GetLength() > 2;
        if (showDate)
            OutputText(pDC, m_templeX - 40 - GetStringExtent(pDC, date).cx, TopOfBaseline(pDC, baseline), date);
        const int codeWidth = GetStringExtent(pDC, code).cx;
        if (!code.IsEmpty())
            OutputText(pDC, (m_templeX + e - codeWidth) / 2, TopOfBaseline(pDC, baseline), code);
        if (m_sourceNotes && !noFootnotes) {
            std::vector<int32_t> citations;
            // The sealing to a spouse belongs to the marriage, so its citations are found under
            // the marriage's record number with the letter S, not under either person.
            K5_GetRinList(citations, kKindCitation, marriage->GetRecordNumber(), 'S');
            Marks dateMarks, templeMarks, general;
            CiteByCode(citations, showDate, !code.IsEmpty(), dateMarks, templeMarks, general);
            ::SelectObject(dc, m_fLabel90.Get());
            DrawMarks(pDC, m_ordinanceX + 40 + GetStringExtent(pDC, caption).cx,
                      m_currentY - m_labelDrop - Ascent(pDC), general, true);
            DrawMarks(pDC, m_templeX - 40, baseline + L / 5, dateMarks, false);
            DrawMarks(pDC, (m_templeX + e + codeWidth) / 2, baseline + L / 5, templeMarks, false);
        }
    }
    ::SelectObject(dc, before);
}
