// render/RegisterBookReport.cpp
// See RegisterBookReport.h. A page walks its first entry from the start
// without drawing until it reaches the text it resumes in (the Roman
// numerals and the named children heading depend on what came before),
// then draws up to the next page's position (BookReport.h (1)) with the
// half-lines the collector gave each part: title 7, a heading 5 (8 in
// place), a gap before every spouse, children heading and child, a cross
// reference 2, 3 after the entry.
#include "render/RegisterBookReport.h"

#include "collect/BookIndex.h"
#include "collect/BookNotes.h"
#include "collect/EntryText.h"
#include "collect/RegisterCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/books.h"
#include "render/TextFitRule.h"
#include "text/NumberWords.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"

#include <algorithm>

using texthelp::Str;

namespace {

// Children's text starts here, to the right of the plus sign, number, sex and numeral that
// ChildColumns sets out from m_xText.
const int kChildColumn = 1400;   // from the left edge

} // namespace

CModifiedRegisterBookReport::CModifiedRegisterBookReport()
    : CBookReport(Kind{IDS_MR_BOOK_TITLE, 480, 980, IDS_MR_FOOTER_TITLE, CollectModifiedRegisterBook, FreeRegisterBook})
{
}

// ---- Positions ------------------------------------------------------------------------------

int CModifiedRegisterBookReport::Enter(int k, int item, bool notes, bool& resumed)
{
    // Tells a part where to begin. 0 means draw from the start, -1 means the page's resume point
    // has not been reached and the part is skipped, and a match returns the saved offset and ends
    // the search. A match at offset 0 still sets resumed, which the return value alone could not
    // show.
    resumed = false;
    if (!m_resume.active)
        return 0;
    if (m_resume.k == k && m_resume.item == item && m_resume.notes == notes) {
        m_resume.active = false;
        resumed = true;
        return m_resume.offset;
    }
    return -1;
}

// Callers ask this after the gap and before drawing a part. On true they return false up the
// chain, since the next page opens with that part.
bool CModifiedRegisterBookReport::StopsAt(int i, int k, int item) const
{
    return Stops(0, i, item, 0, k);
}

// True when the next page opens at the very top of entry i. Part 4 is the same position with a
// section heading before it, while a part with the notes bit 8 lies further inside an entry and
// does not count.
bool CModifiedRegisterBookReport::NextStartsEntry(int i) const
{
    return m_nextEntry && (m_nextEntry->part == 0 || m_nextEntry->part == 4) && m_nextEntry->record == i &&
           m_nextEntry->pageInRecord == 0 && m_nextEntry->startItem == 0 && m_nextEntry->linesDone == 0;
}

// ---- Entries --------------------------------------------------------------------------------

int CModifiedRegisterBookReport::EntryGeneration(int i) const
{
    const RegisterEntry* entry = GetRegisterEntry(Collected(), i);
    return entry ? entry->generation : -1;
}

// Turns the page's index entry into the resume point. Here pageInRecord holds the family index and
// linesDone the offset in the text: 1, 3 and 240 mean the second family, its first child, from
// offset 240. The return value says whether a heading was drawn.
bool CModifiedRegisterBookReport::BeginEntries(CDC* pDC, const ReportPageEntry& e, int generation)
{
    m_resume = Resume();
    m_resume.k = e.pageInRecord;
    m_resume.item = e.startItem;
    m_resume.offset = e.linesDone;
    m_resume.notes = (e.part & 8) != 0;
    // All zeros without the notes bit is the top of the entry, so there is nothing to skip and
    // drawing starts at once.
    m_resume.active = !(m_resume.k == 0 && m_resume.item == 0 && m_resume.offset == 0 && !m_resume.notes);
    if (!(e.part & 4))
        return false;
    DrawChapterStart(pDC, e.page, generation, true);   // the section's first page
    return true;
}

bool CModifiedRegisterBookReport::RenderRunEntry(CDC* pDC, int i, bool afterHeading)
{
    const bool whole = RenderEntry(pDC, i, afterHeading);
    // The resume point belongs to the page's first entry alone. If it was not found there, leaving
    // it active would make the following entries skip their text as well.
    m_resume.active = false;
    return whole;
}

CString CModifiedRegisterBookReport::ReferenceText(int32_t rin)
{
    RegisterRinRecord record;
    int32_t page = 0;
    PrepareRegisterPage(Collected(), rin, record, page);
    CString text;
    // The text starts with a blank because it is put straight after a name, and it ends with its
    // own full stop.
    text.Format(L" %s #%lu %s %d.", Str(IDS_BOOK_SEE).GetString(), (unsigned long)record.number,
                Str(IDS_BOOK_ON_PAGE).GetString(), (int)page);
    return text;
}

// Makes up the height when the text beside a picture was shorter than the picture. With startLeft
// 40, 10 picture lines and 34 left, the target is min(34, 30) = 30 and it advances 4. With 29 left
// the text already passed the picture and nothing is added. The min keeps the advance from going
// backwards.
void CModifiedRegisterBookReport::EndPhoto(bool photo, int startLeft, int extra)
{
    if (photo && startLeft < m_nLinesLeft + m_nPhotoLines + 1) {
        const int target = std::min(m_nLinesLeft, startLeft - m_nPhotoLines - extra);
        Advance(m_nLinesLeft - target);
    }
}

// Sets out the columns before a child's text: the plus at -300, the number ending at +300, the sex
// at +350 and the numeral ending at +900, measured from m_xText. Number and numeral are
// right-aligned by subtracting their own width, so a number 120 wide starts at +180.
void CModifiedRegisterBookReport::ChildColumns(CDC* pDC, bool plus, uint32_t number, int32_t rin, int ordinal)
{
    ::SelectObject(pDC->m_hDC, m_sets->text.plain);
    const int y = LineY();
    if (plus)
        OutputTabbedLine(pDC, L'l', m_xText - 300, y, L"+");
    CString text;
    text.Format(L"%lu", (unsigned long)number);
    OutputTabbedLine(pDC, L'r', m_xText + 300 - GetStringExtent(pDC, text).cx, y, text);
    CIndividual child;
    // The blank stays when the record cannot be read or the sex is neither male nor female.
    // Otherwise the first letter of the translated word is shown, not the stored letter.
    wchar_t sex = L' ';
    if (K5_GetRecord(rin, kKindIndividual, &child, 0, kNavExact) == 1) {
        const char letter = child.GetSexLetter();
        const CString word = letter == 'M' ? Str(IDS_INDLIST_MALE) : letter == 'F' ? Str(IDS_INDLIST_FEMALE) : CString();
        if (!word.IsEmpty())
            sex = word[0];
    }
    OutputTabbedLine(pDC, L'l', m_xText + 350, y, CString(sex));
    CString numeral;
    // Ordinals count from 0, so the first child gets I.
    ToRomanNumeral(numeral, ordinal + 1, FALSE);
    numeral += L".";
    OutputTabbedLine(pDC, L'r', m_xText + 900 - GetStringExtent(pDC, numeral).cx, y, numeral);
}

// Draws one text of the entry, or skips it while the resume point lies ahead. Skipping returns
// true so that the caller walks on; false means the page ended inside the text. The values left in
// photo and startLeft are what the notes and EndPhoto work with afterwards.
bool CModifiedRegisterBookReport::RenderText(CDC* pDC, const Text& t, const std::function<void()>& lead,
                                             bool& photo, int& startLeft)
{
    bool resumed = false;
    const int from = Enter(t.k, t.item, false, resumed);
    photo = false;
    if (from < 0)
        return true;   // before the page's resume point
    LoadTextStyles();
    ::SelectObject(pDC->m_hDC, m_sets->text.plain);
    // A picture belongs to the beginning of its text, so a continuation on a later page has none.
    // The lines left are noted before anything is drawn, as EndPhoto measures the used height from
    // there.
    photo = t.photoArea && from == 0;
    startLeft = m_nLinesLeft;
    const bool left = m_nPhotoPlace == 0;
    if (from == 0) {
        // Index entries, numbers and child columns come with the beginning of a text only, so a
        // continued text does not repeat them.
        if (lead)
            lead();
        if (photo)
            PlacePicture(pDC, m_info, t.photoRin, t.x + t.indent);
    }
    Flow f;
    f.part = 0;
    f.record = t.i;
    f.item = t.item;
    f.sub = t.k;
    f.resumed = resumed;
    f.x = t.x;
    f.width = m_xRight - t.x;
    // With x = 1000, right edge 7500, a picture 1200 wide and indent 100, the first line is 5200
    // wide. A picture on the left moves its start to 2300, so it ends at 7500; one on the right
    // leaves it at 1100, ending at 6300 with 1200 free for the picture.
    f.firstX = t.x + t.indent + (photo && left ? m_cxPhoto : 0);
    f.firstWidth = std::max(1, m_xRight - t.x - (t.photoArea ? m_cxPhoto : 0) - t.indent);
    f.narrowing = m_cxPhoto + (left ? t.indent : 0);
    f.shift = left ? t.indent + m_cxPhoto : 0;
    f.photoLines = m_nPhotoLines;
    f.photo = &photo;
    f.startLeft = startLeft;
    f.paragraphBreaks = true;
    // A continued text takes up the style the page entry saved, because the code that switched it
    // on lies before the offset and is not read again.
    m_styleFonts.currentStyle = resumed ? (BYTE)m_entry->style : 0;
    return RenderFlow(pDC, t.text, from, f);
}

// Draws the notes that follow a person's text inside the entry. Notes kept for a section of their
// own are left to RenderNotesSection, which tests the same two settings the other way round.
bool CModifiedRegisterBookReport::RenderItemNotes(CDC* pDC, int i, int k, int item, int32_t rin, int x, bool* photo,
                                                  int startLeft, int indent, bool& measured)
{
    measured = false;
    if (!m_set.otherNotes || !m_set.embedNotes || !rin)
        return true;
    const std::wstring notes = GetBookNotesText(rin, m_set.notes);
    if (notes.empty())
        return true;
    // Set before the resume test, so it reports that notes exist even if they were drawn on an
    // earlier page. The wording of the children heading depends on it, and it must come out the
    // same on both pages.
    measured = true;
    bool resumed = false;
    const int from = Enter(k, item, true, resumed);
    if (from < 0)
        return true;
    NotesPlace np{8, i, item, k, x};
    np.photo = photo;
    np.startLeft = startLeft;
    np.indent = indent;
    // -1 stands for a fresh start, which keeps it apart from notes resumed at offset 0.
    return RenderEmbeddedNotes(pDC, notes, resumed ? from : -1, np);
}

// Draws one entry in fixed order: the person, then for each family the spouse, the children
// heading and the children with their marriages. While m_resume is active the same walk runs
// without output. It returns false as soon as the next page's position is reached, and true when
// the entry is done.
bool CModifiedRegisterBookReport::RenderEntry(CDC* pDC, int i, bool afterHeading)
{
    const RegisterEntry* stored = GetRegisterEntry(Collected(), i);
    if (!stored)
        return true;
    const RegisterEntry e = *stored;
    const HDC dc = pDC->m_hDC;
    LoadTextStyles();
    ::SelectObject(dc, m_sets->text.plain);
    wchar_t number[32];
    swprintf(number, 32, L"%lu.  ", (unsigned long)e.number);
    const int numberWidth = GetStringExtent(pDC, number).cx;
    // A number up to 400 wide fits in front of the text column. A wider one pushes the first line
    // right by the excess: 520 gives an indent of 120, and 380 gives none.
    const int indent = std::max(0, numberWidth - 400);
    const int childX = m_xLeft + kChildColumn;
    const bool reference = e.placedId == 0 && m_set.repeat < 2;

    // A person told elsewhere: one line pointing there.
    auto referenceLine = [&]() { DrawReferenceLine(pDC, m_xLeft, number, numberWidth, e.rin, ReferenceText(e.rin)); };
    // With Repeat 0 the pointing line is the whole entry. With Repeat 1 the walk goes on, draws
    // the same line further down and then the families.
    if (reference && m_set.repeat == 0) {
        referenceLine();
        Advance(afterHeading ? 1 : 3);
        AddRtfParagraph(pDC);
        return true;
    }

    EntryFootnotes footnotes;
    EntryTextOptions options = TextOptions(e.generation, footnotes);
    // As the collector: the indicators from the second generation on.
    if (e.generation < 2)
        options.parentsIndicator = options.relationshipIndicator = 0;
    bool photo = false;
    int startLeft = m_nLinesLeft;
    int named = 0;   // the children heading names the parents (notes came between)
    m_pos = 0;
    if (e.placedId != 0) {
        std::vector<LineageItem> lineage;
        // Follows the parent indexes up to the first entry, nearest ancestor first, until an index
        // is negative. The guard ends the climb after 1000 steps should the links form a circle.
        for (int32_t p = e.parent, guard = 0; p >= 0 && guard < 1000; ++guard) {
            const RegisterEntry* up = GetRegisterEntry(Collected(), p);
            if (!up)
                break;
            lineage.push_back(LineageItem{up->rin, 0});
            p = up->parent;
        }
        Text t;
        t.i = i;
        t.x = m_xText;
        t.indent = indent;
        t.photoRin = e.rin;
        t.photoArea = HasPhotoArea(e.rin);
        BuildBookPersonText(e.rin, t.text, (long)e.number, 0, &lineage, 0, 0, options);
        if (!RenderText(pDC, t,
                        [&]() {
                            AddRtfIndexEntry(pDC, e.rin);
                            // Placed so that the number ends 20 units before the text. With width
                            // 520 and indent 120 it starts at m_xText - 420 and ends at +100, and
                            // the text begins at +120.
                            OutputTabbedLine(pDC, L'r', m_xText + indent - numberWidth - 20, LineY(), number);
                        },
                        photo, startLeft))
            return false;
        bool measured = false;
        if (!RenderItemNotes(pDC, i, 0, 0, e.rin, m_xText + 250, &photo, startLeft, indent, measured))
            return false;
        named = measured;
        // If the resume point still lies ahead, nothing has been drawn for this person, so there
        // is no picture height to make up.
        if (!m_resume.active)
            EndPhoto(photo, startLeft, 0);
    } else if (!m_resume.active) {
        referenceLine();   // numbered again (Repeat 1)
    }

    for (int k = 0; k < e.familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(Collected(), e, k, b))
            continue;
        const RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        // Later families of a placed person get this extra gap on top of the one before the spouse
        // or heading.
        if (e.placedId != 0 && k > 0 && !m_resume.active)
            Gap(pDC);
        if (m.spouse) {
            if (!m_resume.active) {
                Gap(pDC);
                // The gap is spent first and the stop tested after it, so that the space falls on
                // the page that ends here and the next one begins directly with the spouse.
                if (StopsAt(i, k, 1))
                    return false;
            }
            Text t;
            t.i = i;
            t.k = k;
            t.item = 1;
            t.x = m_xText;
            t.photoRin = m.spouse;
            t.photoArea = HasPhotoArea(m.spouse);
            // Marriages are numbered only when there are two or more; 0 leaves the number out.
            BuildBookSpouseText(e.rin, t.text, m.mrin, e.familiesUsed >= 2 ? k + 1 : 0, options);
            if (!RenderText(pDC, t, [&]() { AddRtfSpouseIndexEntry(pDC, e.rin, m.mrin); }, photo, startLeft))
                return false;
            bool measured = false;
            if (!RenderItemNotes(pDC, i, k, 1, m.spouse, m_xText + 250, &photo, startLeft, 0, measured))
                return false;
            named = measured;
            if (!m_resume.active)
                EndPhoto(photo, startLeft, 0);
        }
        if (m.childrenUsed <= 0)
            continue;
        if (e.placedId != 0 && !m_resume.active) {
            Gap(pDC);
            if (StopsAt(i, k, 2))
                return false;
        }
        // A saved offset fits only the wording it was measured in. When the heading is continued
        // from an earlier page, that page may have begun with it and so used the form with the
        // parents' names. The search below finds this out, so the same text is built again here.
        if (m_resume.active && m_resume.k == k && m_resume.item == 2 && !m_resume.notes) {
            // The heading begins a page of its own: it names the parents.
            bool begun = m_resume.offset == 0;
            for (int p = 1; !begun && p < (int)m_info->m_nCurPage; ++p) {
                const ReportPageEntry* earlier = GetBookPageEntry(Collected(), p);
                begun = earlier && earlier->part == 0 && earlier->record == i && earlier->pageInRecord == k &&
                        earlier->startItem == 2 && earlier->linesDone == 0;
            }
            if (begun)
                named = 1;
        }
        {
            Text t;
            t.i = i;
            t.k = k;
            t.item = 2;
            t.x = m_xText;
            BuildChildrenHeading(m.mrin, named, t.text, CReport::Settings().Options.m_nCapSurname, 0, 0);
            bool none = false;
            int unused = 0;
            if (!RenderText(pDC, t, nullptr, none, unused))
                return false;
        }
        for (int j = 0; j < m.childrenUsed; ++j) {
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(Collected(), m, j, cb))
                continue;
            const RegisterChildNode c = DecodeRegisterChild(cb);
            // Item numbers name the parts of a family: 0 the person, 1 the spouse, 2 the heading,
            // 3 + j a child. They are compared with the page index, so they must stay as the
            // collector stored them.
            const int item = 3 + j;
            // Counted for skipped children too, and not reset between families, so the numerals
            // run on through the entry and come out right on a resumed page.
            const int ordinal = m_pos++;
            if (!m_resume.active) {
                Gap(pDC);
                if (StopsAt(i, k, item))
                    return false;
            }
            // A repeated child is reduced to a pointer unless Repeat is 2 or the child has an
            // entry of its own. In those cases it goes on to the details below.
            if (c.repeated && !(m_set.repeat == 2 || (!c.noEntry && c.ownEntry))) {
                if (m_resume.active)
                    continue;
                // Listed elsewhere: the columns and a pointer at the child column.
                ChildColumns(pDC, !c.noEntry, c.number, c.rin, ordinal);
                const CString tail = ReferenceText(c.rin);
                CString name;
                CIndividual child;
                if (K5_GetRecord(c.rin, kKindIndividual, &child, 0, kNavExact) == 1) {
                    CDcTextWidth measure(pDC->m_hAttribDC ? pDC->m_hAttribDC : dc);
                    // The reference gets its width first and the name is fitted into what is left,
                    // so a long name is shortened rather than the page number lost.
                    const int room = std::max(0, m_xRight - childX - (int)GetStringExtent(pDC, tail).cx);
                    name = fitrule::FitName(pDC, child, NumberOption(), room);
                }
                OutputText(pDC, childX, LineY(), name + tail);
                AddRtfHangingIndent(pDC);
                Advance(2);
                continue;
            }
            Text t;
            t.i = i;
            t.k = k;
            t.item = item;
            t.x = childX;
            if (!c.noEntry) {
                // Told in an entry of its own: "+" and the short details.
                BuildBookChildDetails(c.rin, t.text, NumberOption(), CReport::Settings().Options.m_nCapSurname, 0, 0);
                bool none = false;
                int unused = 0;
                if (!RenderText(pDC, t, [&]() { ChildColumns(pDC, true, c.number, c.rin, ordinal); }, none, unused))
                    return false;
                continue;
            }
            // Told here: the whole text, picture, notes and marriages.
            t.photoRin = c.rin;
            t.photoArea = HasPhotoArea(c.rin);
            // Unlike the entry's own person, the child's text gets no number and no lineage; the
            // number stands in the columns before it.
            BuildBookPersonText(c.rin, t.text, 0, 0, nullptr, 0, 0, options);
            if (!RenderText(pDC, t,
                            [&]() {
                                AddRtfIndexEntry(pDC, c.rin);
                                ChildColumns(pDC, false, c.number, c.rin, ordinal);
                            },
                            photo, startLeft))
                return false;
            bool measured = false;
            if (!RenderItemNotes(pDC, i, k, item, c.rin, childX + 250, &photo, startLeft, 0, measured))
                return false;
            named = measured;
            if (!m_resume.active)
                EndPhoto(photo, startLeft, 1);
            for (int mm = 0; mm < c.marriagesUsed; ++mm) {
                uint8_t mb[kRegisterMarriageSize];
                // These marriages hang on the child's own record, so they are read with
                // ReadBookIndexEntry; the entry's families come from ReadBookLinkEntry.
                if (!ReadBookIndexEntry(Collected(), c, mm, mb))
                    continue;
                const RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
                // A gap is needed only when notes came between; otherwise the marriage follows the
                // text before it directly.
                if (named && !m_resume.active)
                    Gap(pDC);
                Text s;
                s.i = i;
                s.k = k;
                // The child's item number plus 256 for each marriage: for the third child (j = 2,
                // item 5) the first marriage is 261 and the second 517. The remainder by 256 still
                // gives the child.
                s.item = 259 + j + 256 * mm;
                s.x = childX;
                // A marriage without text is passed over before the stop test, so it neither ends
                // the page nor takes space.
                if (BuildBookSpouseText(c.rin, s.text, cm.mrin, c.marriagesUsed >= 2 ? mm + 1 : 0, options) == -1)
                    continue;
                s.photoRin = cm.spouse;
                s.photoArea = cm.spouse && HasPhotoArea(cm.spouse);
                if (!m_resume.active && StopsAt(i, k, s.item))
                    return false;
                if (!RenderText(pDC, s, [&]() { AddRtfSpouseIndexEntry(pDC, c.rin, cm.mrin); }, photo, startLeft))
                    return false;
                // The marriage text now separates what follows from any earlier notes, so the flag
                // starts again and reflects this spouse's notes alone.
                named = 0;
                if (cm.spouse) {
                    if (!RenderItemNotes(pDC, i, k, s.item, cm.spouse, childX + 250, &photo, startLeft, 0, measured))
                        return false;
                    named = measured;
                }
                if (!m_resume.active)
                    EndPhoto(photo, startLeft, 0);
            }
        }
    }
    // An entry whose resume point was not found has drawn nothing and gets no closing space.
    if (!m_resume.active) {
        Advance(3);
        AddRtfParagraph(pDC);
    }
    return true;
}

// ---- Notes section and index ----------------------------------------------------------------

void CModifiedRegisterBookReport::RenderNotesSection(CDC* pDC, const ReportPageEntry& e)
{
    LoadNotesStyles();
    if (e.part & 4)
        DrawSectionHeading(pDC, IDS_BOOK_NOTES_SECTION, 7);
    if (!m_set.otherNotes || m_set.embedNotes)
        return;
    // This walk has its own flag instead of m_resume. People are passed over until entry, family
    // and item match the page's start.
    bool active = true;   // before the page's first person
    bool stopped = false;
    // Handles one person. The first match may continue inside his notes, later ones start at the
    // beginning (-1), and once RenderSectionNotes reports the page's end, the remaining calls do
    // nothing.
    auto visit = [&](int i, int k, int item, int32_t rin, uint32_t number, bool mark) {
        if (stopped || !rin)
            return;
        int resume = -1;
        if (active) {
            if (i != e.record || k != e.pageInRecord || item != e.startItem)
                return;
            active = false;
            resume = e.linesDone > 0 ? e.linesDone : -1;
        }
        if (!RenderSectionNotes(pDC, i, item, k, number, mark, rin, resume))
            stopped = true;
    };
    for (int i = e.record; const RegisterEntry* entry = GetRegisterEntry(Collected(), i); ++i) {
        if (stopped)
            break;
        // Entries that merely point elsewhere add no notes, unless Repeat 2 tells them in full.
        if (!(entry->placedId != 0 || m_set.repeat == 2))
            continue;
        // Only the first entry's person and spouses are visited directly. Those of later entries
        // are reached as children in the entry above, which keeps their notes from being printed
        // twice.
        if (i == 0)
            visit(i, 0, 0, entry->rin, entry->number, false);
        for (int k = 0; k < entry->familiesUsed && !stopped; ++k) {
            uint8_t b[kRegisterMarriageSize];
            if (!ReadBookLinkEntry(Collected(), *entry, k, b))
                continue;
            const RegisterMarriageRecord m = DecodeRegisterMarriage(b);
            if (i == 0)
                visit(i, k, 1, m.spouse, entry->number, true);
            for (int j = 0; j < m.childrenUsed && !stopped; ++j) {
                uint8_t cb[kRegisterChildSize];
                if (!ReadBookNodeEntry(Collected(), m, j, cb))
                    continue;
                const RegisterChildNode c = DecodeRegisterChild(cb);
                if (c.repeated)
                    continue;
                visit(i, k, 3 + j, c.rin, c.number, false);
                // ownEntry counts from 1, with 0 for none, so 5 means entry 4. A child with an
                // entry has his marriages there; otherwise they hang on the child record.
                const RegisterEntry* own = c.ownEntry > 0 ? GetRegisterEntry(Collected(), c.ownEntry - 1) : nullptr;
                const int marriages = own ? own->familiesUsed : c.marriagesUsed;
                for (int mm = 0; mm < marriages && !stopped; ++mm) {
                    uint8_t mb[kRegisterMarriageSize];
                    if (own ? !ReadBookLinkEntry(Collected(), *own, mm, mb)
                            : !ReadBookIndexEntry(Collected(), c, mm, mb))
                        continue;
                    // The item number is formed as in RenderEntry. The spouse carries the child's
                    // number, and the last argument marks the notes as a spouse's.
                    visit(i, k, 259 + j + 256 * mm, DecodeRegisterMarriage(mb).spouse, c.number, true);
                }
            }
        }
    }
    LoadTextStyles();
}

// Fills one index row from a packed position. The row first gets the entry's own values, and 0 or
// a multiple of 256 leaves it so. Otherwise the remainder by 256 is a place in the entry and the
// quotient a marriage of the child found there, 0 being the child himself.
bool CModifiedRegisterBookReport::GetIndexRow(int n, IndexRow& row)
{
    const BookIndexEntry* item = GetBookIndexEntry(Collected(), n);
    const RegisterEntry* e = item ? GetRegisterEntry(Collected(), item->entryIndex) : nullptr;
    if (!e)
        return false;
    row.rin = item->rin;
    row.generation = e->generation;
    row.number.Format(L"%lu", (unsigned long)e->number);
    row.page = e->page;
    row.notesPage = e->notesPage;
    const int p = item->position;
    if (p <= 0 || p % 256 == 0)
        return true;
    const CString mark = Str(IDS_BOOK_SPOUSE_MARK);
    const int line = p % 256, married = p / 256;
    // Places count each family and then its children. If the first family has three children, 1 is
    // its spouse, 2 to 4 the children and 5 the second spouse; 258 = 256 + 2 is the first spouse
    // of the first child.
    int count = 0;
    for (int k = 0; k < e->familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(Collected(), *e, k, b))
            continue;
        const RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        if (++count == line) {
            row.number += mark;
            row.page = m.page;
            row.notesPage = m.notesPage;
            return true;
        }
        for (int j = 0; j < m.childrenUsed; ++j) {
            // The child is counted before its record is read, so an unreadable one still keeps its
            // place and later positions do not shift.
            if (++count != line)
                continue;
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(Collected(), m, j, cb))
                return true;
            const RegisterChildNode c = DecodeRegisterChild(cb);
            row.number.Format(L"%lu", (unsigned long)c.number);
            row.generation = e->generation + 1;
            row.page = c.page;
            row.notesPage = c.notesPage;
            if (married > 0) {
                // A child's spouse is listed under the child's number with the mark added. If the
                // marriage cannot be read, the row keeps the child's pages.
                row.number += mark;
                const RegisterEntry* own = c.ownEntry > 0 ? GetRegisterEntry(Collected(), c.ownEntry - 1) : nullptr;
                uint8_t mb[kRegisterMarriageSize];
                if (own ? ReadBookLinkEntry(Collected(), *own, married - 1, mb)
                        : ReadBookIndexEntry(Collected(), c, married - 1, mb)) {
                    const RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
                    row.page = cm.page;
                    row.notesPage = cm.notesPage;
                }
            }
            return true;
        }
    }
    // A position beyond the last place leaves the row with the entry's own number and pages.
    return true;
}
