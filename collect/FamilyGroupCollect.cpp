// collect/FamilyGroupCollect.cpp
// See FamilyGroupCollect.h. Keeps its invariants (1)-(4).
#include "collect/FamilyGroupCollect.h"

#include "afx/ByteOrder.h"
#include "base/CoreServices.h"
#include "collect/Footnotes.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/SourceTexts.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "reports/framework/ShownEvents.h"
#include "reports/framework/StyleWrap.h"

#include <algorithm>
#include <climits>

namespace {

// Used both when the visited file is opened and when a write to it fails, so the two errors are
// reported with the same ids.
const CollectStart kGroupStart{IDS_FAMILY_GROUP_RECORD, IDS_FAMILY_GROUP_RECORD, IDS_COLLECT_TEMP_FILE};

// The working state of one run, which the functions below pass along. CollectFamilyGroupReport
// resets it and sets the layout, FgrWorker picks the families, and MeasureFamilyGroupRecord builds
// one family at a time in `entries` before moving the finished pages to the collection. Within a
// family, `y`, the photo height and the footnote lists carry over from step to step, so the order
// of measuring decides both the page breaks and the footnotes.
struct FgrState : CCollectorPart {
    static const int kSlot = kPartFamilyGroup;
    void Free() override { FreeFamilyGroupCollection(Owner()); }
    FamilyGroupOptions o;
    int header = 240, line = 210; // by Layout
    int noteLine = 1;
    // Height already used on the current page; o.usableHeight - y is what is left. Whoever adds an
    // entry must also set this to the new page's starting height.
    int y = 0;                    // position on the current page
    int photo = 0;                // photo block height, 0 without photos
    int32_t highestRin = 0, highestMrin = 0;
    bool cascade = false;
    ICollectProgress* progress = nullptr;
    ULONGLONG progressTick = 0;   // when the progress dialog was last served
    // The family being measured.
    std::vector<std::unique_ptr<ReportPageEntry>> entries;
    // Shared with each entry of the family. A new family gets new lists instead of clearing these,
    // because pages already handed over still point to the old ones.
    std::shared_ptr<std::vector<int32_t>> footnotes;
    std::shared_ptr<std::vector<uint8_t>> flags;
    int32_t record = 0;
};

bool Running(FgrState& st) { return !CollectCancelled(st.progress); }

// Serves the progress dialog (its messages, then the page counter) at the
// first family and then at most every 25 ms: a cascade measures a family
// in well under a millisecond, and each round through the dialog's
// windows costs more than that.
void ServeProgress(FgrState& st)
{
    if (!st.progress)
        return;
    const ULONGLONG now = GetTickCount64();
    // A tick of 0 means the dialog has not been served yet, so the first family gets through
    // whatever the clock says.
    if (st.progressTick && now - st.progressTick < 25)
        return;
    st.progressTick = now;
    ServiceProgress(st.progress);
    SetCollectCounter(st.progress, st.Owner().nextPage);
}

// Starts a new page of the current family. The page number within the record is the entry count
// before the push plus one. The returned reference stays valid when the vector grows, because the
// entries live on the heap, but not after `entries` is cleared or moved from.
ReportPageEntry& NewEntry(FgrState& st, int part, int startItem, int linesDone = 0, int highlight = 0, int style = 0)
{
    std::unique_ptr<ReportPageEntry> e(new ReportPageEntry(kCollectorFamilyGroup, st.record, part, startItem,
                                                          linesDone, highlight, style, st.footnotes, st.flags));
    e->pageInRecord = (int32_t)st.entries.size() + 1;
    st.entries.push_back(std::move(e));
    return *st.entries.back();
}

// ---- Footnotes ----------------------------------------------------------------------

void Cite(FgrState& st, int32_t owner, char letter)
{
    NumberCitationsOf(st.Owner(), owner, letter, *st.footnotes, *st.flags);
}

// Whether an event line is shown: not empty, or every standard line is reserved.
bool Shown(FgrState& st, const CKyvEvent& e)
{
    return !IsEmpty(&e) || st.o.settings.reserveStd;
}

// The other events of a person or marriage that are shown (confidential
// ones only with Confident, for parents and children alike).
std::vector<int32_t> OtherEvents(FgrState& st, CPersonObject& person)
{
    if (!st.o.settings.otherEvents)
        return {};
    return ShownUserEventNumbers(person, st.o.settings.confident != 0);
}

// The footnotes of a marriage in the order G, M, S, U.
void CiteMarriage(FgrState& st, int32_t mrin, const std::vector<int32_t>& events)
{
    Cite(st, mrin, 'G');
    Cite(st, mrin, 'M');
    if (st.o.settings.showOrv)
        Cite(st, mrin, 'S');
    for (int32_t e : events)
        Cite(st, e, 'U');
}

// Lines of a marriage row set: the marriage's own shown events.
std::vector<int32_t> MarriageEvents(FgrState& st, int32_t mrin)
{
    CMarriage m;
    if (mrin <= 0 || K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1)
        return {};
    return OtherEvents(st, m);
}

// The person's own lines (events and ordinances) and footnotes A E P I B C U D R.
int PersonLines(FgrState& st, CIndividual& p, int orvMinimum, bool cite)
{
    const std::vector<int32_t> others = OtherEvents(st, p);
    int lines = 0;
    lines += Shown(st, p.GetBirth()) + Shown(st, p.GetChristening());
    lines += (int)others.size();
    lines += Shown(st, p.GetDeath()) + Shown(st, p.GetBurial());
    if (st.o.settings.showOrv)
        lines = std::max(lines, orvMinimum);
    if (cite) {
        const int32_t rin = p.GetRecordNumber();
        if (st.o.settings.showOrv) {
            Cite(st, rin, 'A');
            Cite(st, rin, 'E');
            Cite(st, rin, 'P');
        }
        Cite(st, rin, 'I');
        Cite(st, rin, 'B');
        Cite(st, rin, 'C');
        // These citations belong to the event records, so the event's number is passed and not the
        // person's. They stand between christening and death, as the event lines do.
        for (int32_t e : others)
            Cite(st, e, 'U');
        Cite(st, rin, 'D');
        Cite(st, rin, 'R');
    }
    return lines;
}

// Tells by the return value alone whether there is a picture; the size is discarded.
bool HasPrimaryPicture(int32_t rin)
{
    SIZE size{};
    return GetPrimaryPictureSize(rin, kKindIndividual, &size) == 1;
}

// Height of the husband's (or wife's) block.
int SpouseBlockHeight(FgrState& st, int32_t rin, int32_t mrin, bool husband)
{
    const FgrSettings& s = st.o.settings;
    const int H = st.header, L = st.line;
    CIndividual p;
    // An absent or unreadable spouse still gets a block to fill in. With reserveStd the husband's
    // 7 lines are four events, the marriage and two parents, and the wife's 6 leave out the
    // marriage: in layout 0 that is 240 + 7 x 210 = 1710 for him.
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) != 1)
        return H + (s.reserveStd ? (husband ? 7 : 6) : 2) * L;
    const bool cite = s.sourceNotes != 0;
    int lines = PersonLines(st, p, 4, cite);
    // The marriage line, its events and its footnotes are counted in the husband's block alone, so
    // the wife's block doesn't repeat them.
    if (husband && (mrin > 0 || s.reserveStd)) {
        lines += 1;
        const std::vector<int32_t> events = MarriageEvents(st, mrin);
        lines += (int)events.size();
        if (cite && mrin > 0)
            CiteMarriage(st, mrin, events);
    }
    if (st.o.otherMarriages) {
        std::vector<int32_t> marriages;
        GetMarriages(rin, marriages);
        for (int32_t m : marriages) {
            // The family's own marriage is not listed among the others. For a single person mrin
            // is 0, so no marriage is left out here.
            if (m == mrin)
                continue;
            lines += 2;
            if (cite) {
                int32_t h = 0, w = 0;
                GetSpouses(m, h, w);
                Cite(st, h, 'I');
                Cite(st, w, 'I');
                CiteMarriage(st, m, MarriageEvents(st, m));
            }
        }
    }
    lines += 2;   // father and mother
    if (cite) {
        const ParentFamily parents = GetParentFamily(rin);
        Cite(st, parents.father, 'I');
        Cite(st, parents.mother, 'I');
    }
    int h = H + lines * L;
    // A short block grows to the photo height, when the photo space is reserved or the person has
    // a picture. In layout 0 with the default photo of 1500, a husband with 4 lines measures 240 +
    // 840 = 1080 and becomes 1500.
    if (st.photo && h + (husband ? 0 : H) < st.photo && (s.photoRsrv || HasPrimaryPicture(rin)))
        h = st.photo;
    return h;
}

// Places the husband's (i = 0) or wife's (i = 1) block, splitting it over
// pages only where it cannot stand whole on one.
void PlaceSpouseBlock(FgrState& st, int i, int h)
{
    const int H = st.header, L = st.line, U = st.o.usableHeight;
    int printed = 0, remaining = 0;
    if (h <= U - st.y) {
        st.y += h;
        return;
    }
    // The wife's block moves whole to the next page whenever it fits there
    // (a page break falls between blocks); the husband's, which opens the
    // record, and a block longer than a page are split.
    const int minimum = i == 0 ? 7 : 6;
    if (h == H + st.photo || (U - H - st.y) / L < minimum || (i == 1 && h <= U - H)) {
        NewEntry(st, 0, i + 1);
        // The wife's new page starts one header down, the husband's at the top.
        st.y = i * H;
        if (h <= U - st.y) {
            st.y += h;
            return;
        }
    }
    // Splits by whole lines. With U = 10000, y = 630 and a husband's block of 50 lines in layout
    // 0, (10000 - 240 - 630) / 210 gives 43 lines here and leaves 7 for the next page, whose entry
    // records 43 lines done.
    printed = std::max(0, (U - H - st.y) / L);
    remaining = (h - H) / L - printed;
    while (remaining > 0) {
        NewEntry(st, 0, i + 1, printed);
        st.y = L;
        const int E = (i + 1) * H;
        const int F = E + remaining * L;
        // F is where the remaining lines would end below the headers, and one more line must fit
        // under them. If not, the page takes what it can hold and the loop adds another.
        if (F + L > U) {
            const int take = (U - E - L) / L;
            if (take < 1)
                return;   // keeps (4)
            printed += take;
            remaining -= take;
        } else {
            st.y = F + L;
            // On the last page of a split block a photo taller than the rest of the text still
            // needs its full height.
            if (st.photo && st.photo > F)
                st.y += st.photo - F;
            remaining = 0;
        }
    }
}

// Lines and height of one child (footnotes numbered when asked).
struct ChildBlock {
    int height = 0;
    bool married = false;
    bool photo = false;
};

// Also numbers the child's footnotes unless notePar is set; MeasureNotes leaves out the children
// under the same option. A child that cannot be read still takes a header, plus two lines with
// reserveStd.
ChildBlock MeasureChild(FgrState& st, int32_t rin)
{
    const FgrSettings& s = st.o.settings;
    const int H = st.header, L = st.line;
    ChildBlock b;
    CIndividual p;
    int lines = 0;
    const bool cite = s.sourceNotes != 0 && !s.notePar;
    if (rin > 0 && K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) == 1) {
        lines = PersonLines(st, p, 3, cite);
        std::vector<int32_t> marriages;
        GetMarriages(rin, marriages);
        // Without otherMarriages just the first marriage in the list is shown.
        if (!st.o.otherMarriages && marriages.size() > 1)
            marriages.resize(1);
        for (int32_t m : marriages) {
            const std::vector<int32_t> events = MarriageEvents(st, m);
            // Two lines for the marriage itself, then one for each of its shown events.
            lines += 2 + (int)events.size();
            if (cite)
                CiteMarriage(st, m, events);
        }
        b.married = !marriages.empty();
        b.photo = st.photo && (s.photoRsrv || HasPrimaryPicture(rin));
    }
    // Keeps the two marriage lines free for an unmarried child. With four reserved events that
    // makes 6 lines, in layout 0 240 + 6 x 210 = 1500.
    if (!b.married && s.reserveStd)
        lines += 2;
    b.height = H + lines * L;
    if (b.photo && b.height < st.photo)
        b.height = st.photo;
    return b;
}

// Places children from `first` (0-based) on the current page; carried:
// lines of a split child still to print, printed: its lines printed so far
// (both in and out). The number placed.
int PlaceChildren(FgrState& st, const std::vector<int32_t>& children, int first, int& carried, int& printed)
{
    const int H = st.header, L = st.line, U = st.o.usableHeight;
    int placed = 0;
    if (carried > 0) {
        // The rest fits under a repeated header, so the child is finished and the loop below goes
        // on with the next one.
        if (H + carried * L < U - st.y) {
            st.y += H + carried * L;
            carried = 0;
            printed = 0;
        } else {
            // The rest does not fit in one go, so lines are counted off until the page is full or
            // none are left. Returning 0 tells the caller that the same child is still open.
            st.y += L;
            int done = 0;
            while (done < carried + 1 && st.y + L <= U) {
                st.y += L;
                ++done;
            }
            if (done < carried + 1) {
                printed += done;
                carried = carried + 1 - done;
                return 0;
            }
            carried = 0;
            printed = 0;
        }
        ++placed;
    }
    for (size_t k = (size_t)first + placed; k < children.size(); ++k) {
        // Checked before measuring: a child is not begun unless its header and three lines fit, or
        // the photo where its space is reserved. In layout 0 that is 240 + 630 = 870, or 1500 with
        // the default photo.
        const int need = std::max(H + 3 * L, st.o.settings.photoRsrv ? st.photo : 0);
        if (U - st.y < need)
            break;
        const ChildBlock b = MeasureChild(st, children[k]);
        if (b.height <= U - st.y) {
            st.y += b.height;
            ++placed;
            continue;
        }
        if (b.photo)
            break;   // a child with a photo moves whole
        // A page break falls between children: a block that fits on a
        // children's page moves whole to the next one. Only a block longer
        // than such a page is split; it continues under its name row.
        if (b.height <= U - (L + 3 * H))
            break;
        // Here the block is text alone and higher than the space left, so at least one line
        // carries over. On a fresh children's page in layout 0 (U = 10000, y = 930), 42 lines fit
        // under the header. A child of 50 lines prints 42 and carries 8; a married one of 43 would
        // carry 1, which is raised to 2, so 41 are printed.
        const int total = (b.height - H) / L;
        int carry = total - (U - st.y - H) / L;
        if (b.married && carry < 2)
            carry = std::min(total, 2);
        // Marks the page as full, since the split child used up what was left.
        st.y = U;
        carried = carry;
        printed = total - carry;
        break;
    }
    return placed;
}

// The lines left for notes on the current page, in note lines.
int NoteLinesLeft(FgrState& st)
{
    // Rounds down to whole lines: 10000 usable, 8200 used and a note line of 170 give 10. noteLine
    // is never below 1, so the division cannot fail.
    return std::max(0, (st.o.usableHeight - st.y) / st.noteLine);
}

// Two headers are taken off first, then `less` lines. With U = 10000, a header of 240 and a note
// line of 170 that is 9520 / 170 = 56 less `less`. The result can be zero or negative, so the
// callers that go on placing text check for it.
int LinesOnNewNotePage(FgrState& st, int less)
{
    return (st.o.usableHeight - 2 * st.header) / st.noteLine - less;
}

// The text after one printed line of notes or sources and the line break
// that ends it; null when no line could be wrapped.
const wchar_t* NextNoteLine(FgrState& st, const wchar_t* p, ReportStyleFonts& set)
{
    // For an empty line the wrapper returns p itself, so skipping the CR LF is what moves the text
    // on. Just one pair is skipped, so each blank line of the note counts as a line.
    const wchar_t* next = WrapFamilyGroupLine(p, st.o.dc, st.o.textWidth, &set);
    if (next && next[0] == L'\r' && next[1] == L'\n')
        next += 2;
    return next;
}

// Measures one owner's note text; the lines left afterwards.
int MeasureNoteText(FgrState& st, int owner, int32_t number, RecordKind kind, int linesLeft, ReportStyleFonts& set)
{
    wchar_t* text = K5_GetNoteText(number, 0, kind, st.o.settings.markedOnly, 0, 0);
    if (!text)
        return linesLeft;
    const wchar_t* p = text;
    if (*p) {
        linesLeft -= 2;   // the heading
        while (*p) {
            if (linesLeft <= 0) {
                // Line breaks are dropped at the top of a new page. This is done before the entry
                // is made, so a note that ends in blank lines doesn't add an empty page.
                while (*p == L'\r' || *p == L'\n')
                    ++p;
                if (!*p)
                    break;
                // Resumes by character offset in the note, not by line count. Highlight stays 0 on
                // such a page, while a page that begins with an owner's heading gets 1 in
                // MeasureNotes.
                NewEntry(st, 2, owner, (int)(p - text), 1);
                linesLeft = LinesOnNewNotePage(st, 2);
                if (linesLeft < 1)
                    break;   // keeps (4)
            }
            p = NextNoteLine(st, p, set);
            if (!p)
                break;
            --linesLeft;
        }
    }
    K5_FreeText(text);
    return linesLeft;
}

bool HasNotes(int32_t number, RecordKind kind)
{
    return number > 0 && K5_GetNoteChainHead(number, kind) > 0;
}

// Notes of the marriage, the husband, the wife and (unless NotePar) the children.
void MeasureNotes(FgrState& st, int32_t mrin, int32_t husband, int32_t wife, const std::vector<int32_t>& children,
                  ReportStyleFonts& set)
{
    struct Owner {
        int owner;
        int32_t number;
        RecordKind kind;
    };
    // The owner codes end up as startItem of the notes pages: -1 marriage, 0 husband, 1 wife, and
    // 2 plus the 0-based index for a child, so the third child is 4.
    std::vector<Owner> owners{{-1, mrin, kKindMarriage}, {0, husband, kKindIndividual}, {1, wife, kKindIndividual}};
    if (!st.o.settings.notePar)
        for (size_t k = 0; k < children.size(); ++k)
            owners.push_back({2 + (int)k, children[k], kKindIndividual});
    int left = NoteLinesLeft(st);
    for (const Owner& o : owners) {
        if (!HasNotes(o.number, o.kind))
            continue;
        if (!Running(st))
            return;
        // Notes need at least 4 free lines to begin. With start1st off they also stay off the
        // record's first page; once a second entry exists that condition no longer applies.
        if (left < 4 || (!st.o.settings.start1st && st.entries.size() == 1)) {
            NewEntry(st, 2, o.owner, 0, 1);
            left = LinesOnNewNotePage(st, 0);
        }
        left = MeasureNoteText(st, o.owner, o.number, o.kind, left, set);
        // Turns the lines left back into a height, because MeasureSources works out its room from
        // st.y. With U = 10000, 20 lines left and a note line of 170, y becomes 6600.
        st.y = st.o.usableHeight - std::max(0, left) * st.noteLine;
    }
}

// Runs last, when the blocks before it have put their citations on the list. The footnotes are
// printed one after another, wrapped by the same rule as the notes.
void MeasureSources(FgrState& st, ReportStyleFonts& set)
{
    const FgrSettings& s = st.o.settings;
    if (!(s.sourceNotes & 1) || st.footnotes->empty())
        return;
    int left = NoteLinesLeft(st);
    if (left < 4 || (!s.start1st && st.entries.size() == 1)) {
        NewEntry(st, 3, 0);
        left = LinesOnNewNotePage(st, 0);
    }
    --left;   // the heading
    // The style carries over from line to line through the set, so the sources must not start in
    // whatever style the notes ended in.
    set.currentStyle = 0;
    const std::vector<int32_t> notes = *st.footnotes;
    for (size_t k = 0; k < notes.size() && Running(st); ++k) {
        // The whole text, as it is printed.
        const std::wstring text =
            FootnoteText(notes[k], (*st.flags)[k] != 0, s.titleOnly != 0, s.actText != 0, s.comments != 0);
        if (text.empty())
            continue;
        const wchar_t* p = text.c_str();
        int lines = 0;
        while (*p) {
            if (left <= 0) {
                // The page resumes inside footnote k: `lines` counts the lines of this footnote
                // already placed, and the style in force is stored because the text before the
                // break is not read again.
                NewEntry(st, 3, (int)k, lines, 0, set.currentStyle);
                left = LinesOnNewNotePage(st, 1);
                if (left < 1)
                    return;   // keeps (4)
            }
            p = NextNoteLine(st, p, set);
            if (!p)
                break;
            --left;
            ++lines;
        }
    }
}

// Measures one family (kind 0), a single person as a spouse (1) or as the
// only child of unknown parents (2).
bool MeasureFamilyGroupRecord(FgrState& st, int32_t record, int kind, int32_t highlightRin)
{
    const FgrSettings& s = st.o.settings;
    const int H = st.header, L = st.line;
    HFONT body = (HFONT)GetCurrentObject(st.o.dc, OBJ_FONT);
    CReportStyleFontSet fonts(body);
    ServeProgress(st);
    if (!Running(st))
        return false;
    int32_t husband = 0, wife = 0;
    std::vector<int32_t> children;
    if (kind == 0) {
        if (GetChildren(record, children) < 0 || !GetSpouses(record, husband, wife))
            return false;   // keeps (2)
        // Drops child numbers outside 1 to the highest individual record before they are used for
        // placing or highlighting.
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [&st](int32_t c) { return c < 1 || c > st.highestRin; }),
                       children.end());
    } else if (kind == 1) {
        if (K5_GetSex(record) == 'M')
            husband = record;
        else
            wife = record;
    } else if (record > 0) {
        children.push_back(record);   // the person as the only child of unknown parents
    }
    st.entries.clear();
    st.footnotes = std::make_shared<std::vector<int32_t>>();
    st.flags = std::make_shared<std::vector<uint8_t>>();
    DropFootnoteScope(st.Owner());
    // A single person's record carries 0 here, since there is no marriage to refer to.
    st.record = kind == 0 ? record : 0;
    NewEntry(st, 0, 0);

    st.photo = 0;
    if (s.photoOpt)
        st.photo = std::min(s.photoY ? s.photoY : H + 6 * L, 10 * L);
    // Room at the top of the first page: three lines for the submitter block and one for each of
    // the other two conditions, so at most 5 x 210 = 1050 in layout 0.
    st.y = (s.includeSubmit ? 3 * L : 0) + (s.relInd || s.parInd ? L : 0) + (st.o.submitterLine ? L : 0);

    const int32_t mrin = kind == 0 ? record : 0;
    PlaceSpouseBlock(st, 0, SpouseBlockHeight(st, husband, mrin, true));
    PlaceSpouseBlock(st, 1, SpouseBlockHeight(st, wife, mrin, false));

    if (!children.empty()) {
        int highlightChild = 0;
        for (size_t k = 0; k < children.size(); ++k)
            if (highlightRin && children[k] == highlightRin)
                highlightChild = (int)k + 1;
        // firstChild is 0-based and highlightChild 1-based. A page that starts at index 3 and
        // holds 2 children covers numbers 4 and 5. Callers pass a count of at least 1 so that a
        // child split across pages is still marked.
        auto markHighlight = [&](ReportPageEntry& e, int firstChild, int count) {
            if (highlightChild && highlightChild >= firstChild + 1 && highlightChild <= firstChild + count)
                e.highlight = highlightChild;
        };
        st.y += H;
        int carried = 0, printed = 0;
        // Placing nothing is normal here, because the spouses may have used up the page. Lack of
        // progress is therefore tested on the following pages only.
        int next = PlaceChildren(st, children, 0, carried, printed);
        markHighlight(*st.entries.back(), 0, std::max(next, 1));
        while ((next < (int)children.size() || carried > 0) && Running(st)) {
            ReportPageEntry& e = NewEntry(st, 1, next + 1, printed);
            // Must agree with the L + 3 * H in PlaceChildren, which decides by it whether a block
            // would fit whole on a page like this.
            st.y = L + 3 * H;
            const int before = next;
            const int carriedBefore = carried;
            next += PlaceChildren(st, children, next, carried, printed);
            markHighlight(e, before, std::max(next - before, 1));
            if (next == before && carried == carriedBefore)
                break;   // keeps (4): not even one line fits on a page
        }
    }
    if (st.o.notesOption >= 2)
        MeasureNotes(st, mrin, husband, wife, children, fonts.Fonts());
    MeasureSources(st, fonts.Fonts());
    if (!Running(st))
        return false;
    // The number of pages is not known until notes and sources are placed, so it is filled in for
    // all entries now. The report-wide page numbers are given out here too, which keeps them
    // without gaps when a family is dropped.
    const int32_t pages = (int32_t)st.entries.size();
    for (auto& e : st.entries) {
        e->pagesOfRecord = pages;
        e->page = st.Owner().nextPage++;
        st.Owner().pageIndex.push_back(std::move(e));
    }
    st.entries.clear();
    return true;
}

// A slot that is zero or cannot be read counts as not visited.
bool Visited(FgrState& st, int32_t mrin)
{
    uint8_t rec[4] = {};
    return st.Owner().tempFile.ReadRecord(mrin, rec, 4) && GetU32LE(rec) != 0;
}

void MarkVisited(FgrState& st, int32_t mrin)
{
    uint8_t rec[4];
    PutU32LE(rec, (uint32_t)mrin);
    if (!st.Owner().tempFile.WriteRecord(mrin, rec, 4))
        ReportTempWriteError(st.Owner(), kGroupStart, GetLastError());
}

// `depth` is the generation of this family, and the caller has already marked it as visited. The
// husband's whole line comes before the wife's: with 3 generations from depth 1, the family is
// followed by his parents' family, the families above it, and then hers.
void CascadeAncestors(FgrState& st, int32_t mrin, int depth, int32_t highlight)
{
    if (!MeasureFamilyGroupRecord(st, mrin, 0, highlight) || depth >= st.o.generations)
        return;
    int32_t husband = 0, wife = 0;
    GetSpouses(mrin, husband, wife);
    for (int32_t person : {husband, wife}) {
        if (!Running(st))
            return;
        const int32_t parents = GetParentFamily(person).marriage;
        if (parents > 0 && parents <= st.highestMrin && !Visited(st, parents)) {
            // Marked before the recursion, so that a couple reached again further up, through
            // another line, is passed over. The person who led here becomes the highlighted child
            // of that family.
            MarkVisited(st, parents);
            CascadeAncestors(st, parents, depth + 1, person);
        }
    }
}

// False only when cancelled; a family that cannot be read is skipped (2).
bool CascadeDescendants(FgrState& st, int32_t rin, int depth)
{
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    for (int32_t m : marriages) {
        if (!Running(st))
            return false;
        // Besides avoiding repeats, the visited test ends the recursion if the records form a
        // loop.
        if (m < 1 || m > st.highestMrin || Visited(st, m))
            continue;
        MarkVisited(st, m);
        if (!MeasureFamilyGroupRecord(st, m, 0, 0)) {
            if (!Running(st))
                return false;
            continue;
        }
        if (depth < st.o.generations) {
            std::vector<int32_t> children;
            GetChildren(m, children);
            for (int32_t c : children)
                if (c >= 1 && c <= st.highestRin && !CascadeDescendants(st, c, depth + 1))
                    return false;
        }
    }
    return true;
}

// The family of the options, or the person alone as a spouse (kind 1) or
// as the only child (2).
void MeasureChosen(FgrState& st)
{
    if (st.o.mrin)
        MeasureFamilyGroupRecord(st, st.o.mrin, 0, 0);
    else
        MeasureFamilyGroupRecord(st, st.o.rin, st.o.asChild ? 2 : 1, 0);
}

class FgrWorker : public ICollectWorker {
public:
    explicit FgrWorker(FgrState& state) : st(state) {}
    bool Start(ICollectProgress* progress) override
    {
        st.progress = progress;
        const FamilyGroupOptions& o = st.o;
        switch (o.mode) {
        case 0:
            if (!o.numberList.empty()) {
                int pos = 0, kind = 0;
                int32_t first = 0, last = 0;
                while (Running(st) && ParseNumberList(pos, kind, first, last, o.numberList) == 0) {
                    // A range typed backwards shrinks to its first number: 12-5 measures family 12
                    // alone. The loop counter is 64 bits wide so that a range ending at the
                    // largest 32-bit number still ends.
                    const int32_t end = kind == 0 ? first : std::max(first, last);
                    for (int64_t n = first; n <= end && Running(st); ++n)
                        MeasureFamilyGroupRecord(st, (int32_t)n, 0, 0);
                    if (kind == 2)
                        break;
                }
            } else {
                MeasureChosen(st);
            }
            break;
        case 1: {
            int32_t family = o.mrin;
            // Without asChild the chosen family or person is generation 1 and the parents' family
            // starts at 2. With asChild, mrin already is the parents' family and is itself
            // generation 1. Either way o.rin is the child to highlight.
            if (!o.asChild) {
                MeasureChosen(st);
                family = GetParentFamily(o.rin).marriage;
                if (o.generations > 1 && family > 0 && Running(st)) {
                    MarkVisited(st, family);
                    CascadeAncestors(st, family, 2, o.rin);
                }
            } else if (family > 0 && Running(st)) {
                MarkVisited(st, family);
                CascadeAncestors(st, family, 1, o.rin);
            }
            break;
        }
        case 2:
            if (o.mrin)
                MarkVisited(st, o.mrin);
            MeasureChosen(st);
            if (o.generations > 1 && Running(st)) {
                if (o.asChild) {
                    CascadeDescendants(st, o.rin, 2);
                } else {
                    std::vector<int32_t> children;
                    GetChildren(o.mrin, children);
                    for (int32_t c : children)
                        if (c >= 1 && c <= st.highestRin && !CascadeDescendants(st, c, 2))
                            break;
                }
            }
            break;
        default:
            break;
        }
        return true;
    }

private:
    FgrState& st;
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Up to 10 digits within the record-number range; false on a longer or larger number.
bool ReadNumber(const std::wstring& text, int& pos, int32_t& value)
{
    int64_t v = 0;
    int digits = 0;
    while (pos < (int)text.size() && IsDigit(text[(size_t)pos])) {
        if (++digits > 10)
            return false;
        v = v * 10 + (text[(size_t)pos] - L'0');
        ++pos;
    }
    if (digits == 0 || v > INT32_MAX)
        return false;
    value = (int32_t)v;
    return true;
}

} // namespace

// Called repeatedly with the same pos. For "3, 7-9" the first call gives 3 and leaves pos at the
// 7, the second gives the range 7 to 9, and the third returns 1. The separators after an item are
// consumed with it, which is how a range is recognised.
int ParseNumberList(int& pos, int& kind, int32_t& first, int32_t& last, const std::wstring& text)
{
    const int n = (int)text.size();
    auto fail = [&] {
        ShowMessageId(IDS_FGR_NUMBER_LIST, MB_ICONEXCLAMATION);
        // Moving to the end makes a further call return 1 without a second message.
        pos = n;
        return 1;
    };
    kind = 0;
    while (pos < n && !IsDigit(text[(size_t)pos]))
        ++pos;
    if (pos >= n)
        return 1;
    if (!ReadNumber(text, pos, first))
        return fail();
    last = first;
    bool comma = false, hyphen = false;
    while (pos < n && !IsDigit(text[(size_t)pos])) {
        const wchar_t c = text[(size_t)pos];
        if (c == L',') {
            if (hyphen)
                return fail();
            comma = true;
        } else if (c == L'-') {
            // Comma and hyphen may not both stand between two numbers, so "3,-7" and "3-,7" are
            // errors. Spaces alone separate numbers too.
            if (comma)
                return fail();
            hyphen = true;
        } else if (c != L' ') {
            return fail();
        }
        ++pos;
    }
    if (!hyphen)
        return 0;
    if (pos >= n || !ReadNumber(text, pos, last))
        return fail();
    kind = 1;
    while (pos < n && !IsDigit(text[(size_t)pos])) {
        const wchar_t c = text[(size_t)pos];
        if (c != L',' && c != L' ') {
            ShowMessageId(IDS_FGR_NUMBER_LIST, MB_ICONEXCLAMATION);
            // The range itself was valid and is still returned. In "7-9-12" the second hyphen ends
            // the list, but 7 to 9 is used.
            kind = 2;
            pos = n;
            return 0;
        }
        ++pos;
    }
    return 0;
}

int CollectFamilyGroupReport(CCollection& c, const FamilyGroupOptions& options)
{
    c.Begin(options.host);
    FgrState& st = c.Part<FgrState>();
    // Clears what an earlier run left in this part, before the options are copied in.
    st = FgrState();
    st.o = options;
    c.nextPage = 1;
    static const int kHeights[3][2] = {{240, 210}, {200, 165}, {185, 138}};
    const int layout = std::min(2, std::max(0, options.settings.layout));
    st.header = kHeights[layout][0];
    st.line = kHeights[layout][1];
    st.noteLine = std::max(1, options.noteLineHeight);
    st.highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    st.highestMrin = K5_GetHighestRecordNumber(kKindMarriage);
    // Without a parents' family there is nothing to climb from, so the run becomes a plain one;
    // with no typed list, the person is then measured as the only child of unknown parents.
    if (st.o.mode == 1 && st.o.mrin == 0 && st.o.asChild)
        st.o.mode = 0;
    if (st.o.mode < 0 || st.o.mode > 2 || !options.dc)
        return 0;
    st.cascade = st.o.mode != 0;
    if (st.cascade &&
        !OpenCollectTempFile(c, c.tempFile, kGroupStart, L"~JXDUPFG.TMP", PerRecordFileSize(st.highestMrin, 4),
                             st.highestMrin, 4))
        return 0;
    SetReportPictureMode(1);
    FgrWorker worker(st);
    const bool complete = RunCollection(options.host, worker, IDS_FAMILY_GROUP_PROGRESS, 0, st.o.mode != 0);
    c.tempFile.Close();   // the visited flags are not needed by the renderer
    // A cancelled family can leave entries that were never handed over.
    st.entries.clear();
    const int pages = CountPageEntries(c, kCollectorFamilyGroup);
    if (!complete || pages == 0) {
        FreeFamilyGroupCollection(c);
        return 0;
    }
    return pages;
}

// Turns a wrap without progress into null, so the loops that call it can't run forever. The one
// standstill allowed is at a CR LF, which NextNoteLine then skips.
const wchar_t* WrapFamilyGroupLine(const wchar_t* p, HDC dc, int width, ReportStyleFonts* set)
{
    const wchar_t* next = WrapStyledText(p, dc, width, std::max(1, width / 80), set);
    if (!next || (next <= p && !(p[0] == L'\r' && p[1] == L'\n')))
        return nullptr;
    return next;
}

void FreeFamilyGroupCollection(CCollection& c)
{
    c.Part<FgrState>().entries.clear();
    DropFootnoteScope(c);
    if (CollectorHoldsPages(c, kCollectorFamilyGroup, false))
        ReleaseCollectorPages(c, kCollectorFamilyGroup);
}

const ReportPageEntry* GetFamilyGroupPageEntry(const CCollection& c, int page)
{
    return FindPageEntry<ReportPageEntry>(c, kCollectorFamilyGroup, page);
}
