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

const CollectStart kGroupStart{IDS_FAMILY_GROUP_RECORD, IDS_FAMILY_GROUP_RECORD, IDS_COLLECT_TEMP_FILE};

struct FgrState : CCollectorPart {
    static const int kSlot = kPartFamilyGroup;
    void Free() override { FreeFamilyGroupCollection(); }
    FamilyGroupOptions o;
    int header = 240, line = 210; // by Layout
    int noteLine = 1;
    int y = 0;                    // position on the current page
    int photo = 0;                // photo block height, 0 without photos
    int32_t highestRin = 0, highestMrin = 0;
    bool cascade = false;
    ICollectProgress* progress = nullptr;
    ULONGLONG progressTick = 0;   // when the progress dialog was last served
    // The family being measured.
    std::vector<std::unique_ptr<ReportPageEntry>> entries;
    std::shared_ptr<std::vector<int32_t>> footnotes;
    std::shared_ptr<std::vector<uint8_t>> flags;
    int32_t record = 0;
};

// The collector's part of the active collection.
FgrState& Fgr() { return Collection().Part<FgrState>(); }

bool Running() { return !CollectCancelled(Fgr().progress); }

// Serves the progress dialog (its messages, then the page counter) at the
// first family and then at most every 25 ms: a cascade measures a family
// in well under a millisecond, and each round through the dialog's
// windows costs more than that.
void ServeProgress()
{
    if (!Fgr().progress)
        return;
    const ULONGLONG now = GetTickCount64();
    if (Fgr().progressTick && now - Fgr().progressTick < 25)
        return;
    Fgr().progressTick = now;
    ServiceProgress(Fgr().progress);
    SetCollectCounter(Fgr().progress, Collection().nextPage);
}

ReportPageEntry& NewEntry(int part, int startItem, int linesDone = 0, int highlight = 0, int style = 0)
{
    std::unique_ptr<ReportPageEntry> e(new ReportPageEntry(kCollectorFamilyGroup, Fgr().record, part, startItem,
                                                          linesDone, highlight, style, Fgr().footnotes, Fgr().flags));
    e->pageInRecord = (int32_t)Fgr().entries.size() + 1;
    Fgr().entries.push_back(std::move(e));
    return *Fgr().entries.back();
}

// ---- Footnotes ----------------------------------------------------------------------

void Cite(int32_t owner, char letter)
{
    NumberCitationsOf(owner, letter, *Fgr().footnotes, *Fgr().flags);
}

// Whether an event line is shown: not empty, or every standard line is reserved.
bool Shown(const CKyvEvent& e)
{
    return !IsEmpty(&e) || Fgr().o.settings.reserveStd;
}

// The other events of a person or marriage that are shown (confidential
// ones only with Confident, for parents and children alike).
std::vector<int32_t> OtherEvents(CPersonObject& person)
{
    if (!Fgr().o.settings.otherEvents)
        return {};
    return ShownUserEventNumbers(person, Fgr().o.settings.confident != 0);
}

// The footnotes of a marriage in the order G, M, S, U.
void CiteMarriage(int32_t mrin, const std::vector<int32_t>& events)
{
    Cite(mrin, 'G');
    Cite(mrin, 'M');
    if (Fgr().o.settings.showOrv)
        Cite(mrin, 'S');
    for (int32_t e : events)
        Cite(e, 'U');
}

// Lines of a marriage row set: the marriage's own shown events.
std::vector<int32_t> MarriageEvents(int32_t mrin)
{
    CMarriage m;
    if (mrin <= 0 || K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1)
        return {};
    return OtherEvents(m);
}

// The person's own lines (events and ordinances) and footnotes A E P I B C U D R.
int PersonLines(CIndividual& p, int orvMinimum, bool cite)
{
    const std::vector<int32_t> others = OtherEvents(p);
    int lines = 0;
    lines += Shown(p.GetBirth()) + Shown(p.GetChristening());
    lines += (int)others.size();
    lines += Shown(p.GetDeath()) + Shown(p.GetBurial());
    if (Fgr().o.settings.showOrv)
        lines = std::max(lines, orvMinimum);
    if (cite) {
        const int32_t rin = p.GetRecordNumber();
        if (Fgr().o.settings.showOrv) {
            Cite(rin, 'A');
            Cite(rin, 'E');
            Cite(rin, 'P');
        }
        Cite(rin, 'I');
        Cite(rin, 'B');
        Cite(rin, 'C');
        for (int32_t e : others)
            Cite(e, 'U');
        Cite(rin, 'D');
        Cite(rin, 'R');
    }
    return lines;
}

bool HasPrimaryPicture(int32_t rin)
{
    SIZE size{};
    return GetPrimaryPictureSize(rin, kKindIndividual, &size) == 1;
}

// Height of the husband's (or wife's) block.
int SpouseBlockHeight(int32_t rin, int32_t mrin, bool husband)
{
    const FgrSettings& s = Fgr().o.settings;
    const int H = Fgr().header, L = Fgr().line;
    CIndividual p;
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) != 1)
        return H + (s.reserveStd ? (husband ? 7 : 6) : 2) * L;
    const bool cite = s.sourceNotes != 0;
    int lines = PersonLines(p, 4, cite);
    if (husband && (mrin > 0 || s.reserveStd)) {
        lines += 1;
        const std::vector<int32_t> events = MarriageEvents(mrin);
        lines += (int)events.size();
        if (cite && mrin > 0)
            CiteMarriage(mrin, events);
    }
    if (Fgr().o.otherMarriages) {
        std::vector<int32_t> marriages;
        GetMarriages(rin, marriages);
        for (int32_t m : marriages) {
            if (m == mrin)
                continue;
            lines += 2;
            if (cite) {
                int32_t h = 0, w = 0;
                GetSpouses(m, h, w);
                Cite(h, 'I');
                Cite(w, 'I');
                CiteMarriage(m, MarriageEvents(m));
            }
        }
    }
    lines += 2;   // father and mother
    if (cite) {
        const ParentFamily parents = GetParentFamily(rin);
        Cite(parents.father, 'I');
        Cite(parents.mother, 'I');
    }
    int h = H + lines * L;
    if (Fgr().photo && h + (husband ? 0 : H) < Fgr().photo && (s.photoRsrv || HasPrimaryPicture(rin)))
        h = Fgr().photo;
    return h;
}

// Places the husband's (i = 0) or wife's (i = 1) block, splitting it over
// pages only where it cannot stand whole on one.
void PlaceSpouseBlock(int i, int h)
{
    const int H = Fgr().header, L = Fgr().line, U = Fgr().o.usableHeight;
    int printed = 0, remaining = 0;
    if (h <= U - Fgr().y) {
        Fgr().y += h;
        return;
    }
    // The wife's block moves whole to the next page whenever it fits there
    // (a page break falls between blocks); the husband's, which opens the
    // record, and a block longer than a page are split.
    const int minimum = i == 0 ? 7 : 6;
    if (h == H + Fgr().photo || (U - H - Fgr().y) / L < minimum || (i == 1 && h <= U - H)) {
        NewEntry(0, i + 1);
        Fgr().y = i * H;
        if (h <= U - Fgr().y) {
            Fgr().y += h;
            return;
        }
    }
    printed = std::max(0, (U - H - Fgr().y) / L);
    remaining = (h - H) / L - printed;
    while (remaining > 0) {
        NewEntry(0, i + 1, printed);
        Fgr().y = L;
        const int E = (i + 1) * H;
        const int F = E + remaining * L;
        if (F + L > U) {
            const int take = (U - E - L) / L;
            if (take < 1)
                return;   // keeps (4)
            printed += take;
            remaining -= take;
        } else {
            Fgr().y = F + L;
            if (Fgr().photo && Fgr().photo > F)
                Fgr().y += Fgr().photo - F;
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

ChildBlock MeasureChild(int32_t rin)
{
    const FgrSettings& s = Fgr().o.settings;
    const int H = Fgr().header, L = Fgr().line;
    ChildBlock b;
    CIndividual p;
    int lines = 0;
    const bool cite = s.sourceNotes != 0 && !s.notePar;
    if (rin > 0 && K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) == 1) {
        lines = PersonLines(p, 3, cite);
        std::vector<int32_t> marriages;
        GetMarriages(rin, marriages);
        if (!Fgr().o.otherMarriages && marriages.size() > 1)
            marriages.resize(1);
        for (int32_t m : marriages) {
            const std::vector<int32_t> events = MarriageEvents(m);
            lines += 2 + (int)events.size();
            if (cite)
                CiteMarriage(m, events);
        }
        b.married = !marriages.empty();
        b.photo = Fgr().photo && (s.photoRsrv || HasPrimaryPicture(rin));
    }
    if (!b.married && s.reserveStd)
        lines += 2;
    b.height = H + lines * L;
    if (b.photo && b.height < Fgr().photo)
        b.height = Fgr().photo;
    return b;
}

// Places children from `first` (0-based) on the current page; carried:
// lines of a split child still to print, printed: its lines printed so far
// (both in and out). The number placed.
int PlaceChildren(const std::vector<int32_t>& children, int first, int& carried, int& printed)
{
    const int H = Fgr().header, L = Fgr().line, U = Fgr().o.usableHeight;
    int placed = 0;
    if (carried > 0) {
        if (H + carried * L < U - Fgr().y) {
            Fgr().y += H + carried * L;
            carried = 0;
            printed = 0;
        } else {
            Fgr().y += L;
            int done = 0;
            while (done < carried + 1 && Fgr().y + L <= U) {
                Fgr().y += L;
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
        const int need = std::max(H + 3 * L, Fgr().o.settings.photoRsrv ? Fgr().photo : 0);
        if (U - Fgr().y < need)
            break;
        const ChildBlock b = MeasureChild(children[k]);
        if (b.height <= U - Fgr().y) {
            Fgr().y += b.height;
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
        const int total = (b.height - H) / L;
        int carry = total - (U - Fgr().y - H) / L;
        if (b.married && carry < 2)
            carry = std::min(total, 2);
        Fgr().y = U;
        carried = carry;
        printed = total - carry;
        break;
    }
    return placed;
}

// The lines left for notes on the current page, in note lines.
int NoteLinesLeft()
{
    return std::max(0, (Fgr().o.usableHeight - Fgr().y) / Fgr().noteLine);
}

int LinesOnNewNotePage(int less)
{
    return (Fgr().o.usableHeight - 2 * Fgr().header) / Fgr().noteLine - less;
}

// The text after one printed line of notes or sources and the line break
// that ends it; null when no line could be wrapped.
const wchar_t* NextNoteLine(const wchar_t* p, ReportStyleFonts& set)
{
    const wchar_t* next = WrapFamilyGroupLine(p, Fgr().o.dc, Fgr().o.textWidth, &set);
    if (next && next[0] == L'\r' && next[1] == L'\n')
        next += 2;
    return next;
}

// Measures one owner's note text; the lines left afterwards.
int MeasureNoteText(int owner, int32_t number, RecordKind kind, int linesLeft, ReportStyleFonts& set)
{
    wchar_t* text = K5_GetNoteText(number, 0, kind, Fgr().o.settings.markedOnly, 0, 0);
    if (!text)
        return linesLeft;
    const wchar_t* p = text;
    if (*p) {
        linesLeft -= 2;   // the heading
        while (*p) {
            if (linesLeft <= 0) {
                while (*p == L'\r' || *p == L'\n')
                    ++p;
                if (!*p)
                    break;
                NewEntry(2, owner, (int)(p - text), 1);
                linesLeft = LinesOnNewNotePage(2);
                if (linesLeft < 1)
                    break;   // keeps (4)
            }
            p = NextNoteLine(p, set);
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
void MeasureNotes(int32_t mrin, int32_t husband, int32_t wife, const std::vector<int32_t>& children,
                  ReportStyleFonts& set)
{
    struct Owner {
        int owner;
        int32_t number;
        RecordKind kind;
    };
    std::vector<Owner> owners{{-1, mrin, kKindMarriage}, {0, husband, kKindIndividual}, {1, wife, kKindIndividual}};
    if (!Fgr().o.settings.notePar)
        for (size_t k = 0; k < children.size(); ++k)
            owners.push_back({2 + (int)k, children[k], kKindIndividual});
    int left = NoteLinesLeft();
    for (const Owner& o : owners) {
        if (!HasNotes(o.number, o.kind))
            continue;
        if (!Running())
            return;
        if (left < 4 || (!Fgr().o.settings.start1st && Fgr().entries.size() == 1)) {
            NewEntry(2, o.owner, 0, 1);
            left = LinesOnNewNotePage(0);
        }
        left = MeasureNoteText(o.owner, o.number, o.kind, left, set);
        Fgr().y = Fgr().o.usableHeight - std::max(0, left) * Fgr().noteLine;
    }
}

void MeasureSources(ReportStyleFonts& set)
{
    const FgrSettings& s = Fgr().o.settings;
    if (!(s.sourceNotes & 1) || Fgr().footnotes->empty())
        return;
    int left = NoteLinesLeft();
    if (left < 4 || (!s.start1st && Fgr().entries.size() == 1)) {
        NewEntry(3, 0);
        left = LinesOnNewNotePage(0);
    }
    --left;   // the heading
    set.currentStyle = 0;
    const std::vector<int32_t> notes = *Fgr().footnotes;
    for (size_t k = 0; k < notes.size() && Running(); ++k) {
        // The whole text, as it is printed.
        const std::wstring text =
            FootnoteText(notes[k], (*Fgr().flags)[k] != 0, s.titleOnly != 0, s.actText != 0, s.comments != 0);
        if (text.empty())
            continue;
        const wchar_t* p = text.c_str();
        int lines = 0;
        while (*p) {
            if (left <= 0) {
                NewEntry(3, (int)k, lines, 0, set.currentStyle);
                left = LinesOnNewNotePage(1);
                if (left < 1)
                    return;   // keeps (4)
            }
            p = NextNoteLine(p, set);
            if (!p)
                break;
            --left;
            ++lines;
        }
    }
}

// Measures one family (kind 0), a single person as a spouse (1) or as the
// only child of unknown parents (2).
bool MeasureFamilyGroupRecord(int32_t record, int kind, int32_t highlightRin)
{
    const FgrSettings& s = Fgr().o.settings;
    const int H = Fgr().header, L = Fgr().line;
    HFONT body = (HFONT)GetCurrentObject(Fgr().o.dc, OBJ_FONT);
    CReportStyleFontSet fonts(body);
    ServeProgress();
    if (!Running())
        return false;
    int32_t husband = 0, wife = 0;
    std::vector<int32_t> children;
    if (kind == 0) {
        if (GetChildren(record, children) < 0 || !GetSpouses(record, husband, wife))
            return false;   // keeps (2)
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [](int32_t c) { return c < 1 || c > Fgr().highestRin; }),
                       children.end());
    } else if (kind == 1) {
        if (K5_GetSex(record) == 'M')
            husband = record;
        else
            wife = record;
    } else if (record > 0) {
        children.push_back(record);   // the person as the only child of unknown parents
    }
    Fgr().entries.clear();
    Fgr().footnotes = std::make_shared<std::vector<int32_t>>();
    Fgr().flags = std::make_shared<std::vector<uint8_t>>();
    DropFootnoteScope();
    Fgr().record = kind == 0 ? record : 0;
    NewEntry(0, 0);

    Fgr().photo = 0;
    if (s.photoOpt)
        Fgr().photo = std::min(s.photoY ? s.photoY : H + 6 * L, 10 * L);
    Fgr().y = (s.includeSubmit ? 3 * L : 0) + (s.relInd || s.parInd ? L : 0) + (Fgr().o.submitterLine ? L : 0);

    const int32_t mrin = kind == 0 ? record : 0;
    PlaceSpouseBlock(0, SpouseBlockHeight(husband, mrin, true));
    PlaceSpouseBlock(1, SpouseBlockHeight(wife, mrin, false));

    if (!children.empty()) {
        int highlightChild = 0;
        for (size_t k = 0; k < children.size(); ++k)
            if (highlightRin && children[k] == highlightRin)
                highlightChild = (int)k + 1;
        auto markHighlight = [&](ReportPageEntry& e, int firstChild, int count) {
            if (highlightChild && highlightChild >= firstChild + 1 && highlightChild <= firstChild + count)
                e.highlight = highlightChild;
        };
        Fgr().y += H;
        int carried = 0, printed = 0;
        int next = PlaceChildren(children, 0, carried, printed);
        markHighlight(*Fgr().entries.back(), 0, std::max(next, 1));
        while ((next < (int)children.size() || carried > 0) && Running()) {
            ReportPageEntry& e = NewEntry(1, next + 1, printed);
            Fgr().y = L + 3 * H;
            const int before = next;
            const int carriedBefore = carried;
            next += PlaceChildren(children, next, carried, printed);
            markHighlight(e, before, std::max(next - before, 1));
            if (next == before && carried == carriedBefore)
                break;   // keeps (4): not even one line fits on a page
        }
    }
    if (Fgr().o.notesOption >= 2)
        MeasureNotes(mrin, husband, wife, children, fonts.Fonts());
    MeasureSources(fonts.Fonts());
    if (!Running())
        return false;
    const int32_t pages = (int32_t)Fgr().entries.size();
    for (auto& e : Fgr().entries) {
        e->pagesOfRecord = pages;
        e->page = Collection().nextPage++;
        Collection().pageIndex.push_back(std::move(e));
    }
    Fgr().entries.clear();
    return true;
}

bool Visited(int32_t mrin)
{
    uint8_t rec[4] = {};
    return Collection().tempFile.ReadRecord(mrin, rec, 4) && GetU32LE(rec) != 0;
}

void MarkVisited(int32_t mrin)
{
    uint8_t rec[4];
    PutU32LE(rec, (uint32_t)mrin);
    if (!Collection().tempFile.WriteRecord(mrin, rec, 4))
        ReportTempWriteError(kGroupStart, GetLastError());
}

void CascadeAncestors(int32_t mrin, int depth, int32_t highlight)
{
    if (!MeasureFamilyGroupRecord(mrin, 0, highlight) || depth >= Fgr().o.generations)
        return;
    int32_t husband = 0, wife = 0;
    GetSpouses(mrin, husband, wife);
    for (int32_t person : {husband, wife}) {
        if (!Running())
            return;
        const int32_t parents = GetParentFamily(person).marriage;
        if (parents > 0 && parents <= Fgr().highestMrin && !Visited(parents)) {
            MarkVisited(parents);
            CascadeAncestors(parents, depth + 1, person);
        }
    }
}

// False only when cancelled; a family that cannot be read is skipped (2).
bool CascadeDescendants(int32_t rin, int depth)
{
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    for (int32_t m : marriages) {
        if (!Running())
            return false;
        if (m < 1 || m > Fgr().highestMrin || Visited(m))
            continue;
        MarkVisited(m);
        if (!MeasureFamilyGroupRecord(m, 0, 0)) {
            if (!Running())
                return false;
            continue;
        }
        if (depth < Fgr().o.generations) {
            std::vector<int32_t> children;
            GetChildren(m, children);
            for (int32_t c : children)
                if (c >= 1 && c <= Fgr().highestRin && !CascadeDescendants(c, depth + 1))
                    return false;
        }
    }
    return true;
}

// The family of the options, or the person alone as a spouse (kind 1) or
// as the only child (2).
void MeasureChosen()
{
    if (Fgr().o.mrin)
        MeasureFamilyGroupRecord(Fgr().o.mrin, 0, 0);
    else
        MeasureFamilyGroupRecord(Fgr().o.rin, Fgr().o.asChild ? 2 : 1, 0);
}

class FgrWorker : public ICollectWorker {
public:
    bool Start(ICollectProgress* progress) override
    {
        Fgr().progress = progress;
        const FamilyGroupOptions& o = Fgr().o;
        switch (o.mode) {
        case 0:
            if (!o.numberList.empty()) {
                int pos = 0, kind = 0;
                int32_t first = 0, last = 0;
                while (Running() && ParseNumberList(pos, kind, first, last, o.numberList) == 0) {
                    const int32_t end = kind == 0 ? first : std::max(first, last);
                    for (int64_t n = first; n <= end && Running(); ++n)
                        MeasureFamilyGroupRecord((int32_t)n, 0, 0);
                    if (kind == 2)
                        break;
                }
            } else {
                MeasureChosen();
            }
            break;
        case 1: {
            int32_t family = o.mrin;
            if (!o.asChild) {
                MeasureChosen();
                family = GetParentFamily(o.rin).marriage;
                if (o.generations > 1 && family > 0 && Running()) {
                    MarkVisited(family);
                    CascadeAncestors(family, 2, o.rin);
                }
            } else if (family > 0 && Running()) {
                MarkVisited(family);
                CascadeAncestors(family, 1, o.rin);
            }
            break;
        }
        case 2:
            if (o.mrin)
                MarkVisited(o.mrin);
            MeasureChosen();
            if (o.generations > 1 && Running()) {
                if (o.asChild) {
                    CascadeDescendants(o.rin, 2);
                } else {
                    std::vector<int32_t> children;
                    GetChildren(o.mrin, children);
                    for (int32_t c : children)
                        if (c >= 1 && c <= Fgr().highestRin && !CascadeDescendants(c, 2))
                            break;
                }
            }
            break;
        default:
            break;
        }
        return true;
    }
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

int ParseNumberList(int& pos, int& kind, int32_t& first, int32_t& last, const std::wstring& text)
{
    const int n = (int)text.size();
    auto fail = [&] {
        ShowMessageId(IDS_FGR_NUMBER_LIST, MB_ICONEXCLAMATION);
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
            kind = 2;
            pos = n;
            return 0;
        }
        ++pos;
    }
    return 0;
}

int CollectFamilyGroupReport(const FamilyGroupOptions& options)
{
    Collection().Begin(options.host);
    Fgr() = FgrState();
    Fgr().o = options;
    Collection().nextPage = 1;
    static const int kHeights[3][2] = {{240, 210}, {200, 165}, {185, 138}};
    const int layout = std::min(2, std::max(0, options.settings.layout));
    Fgr().header = kHeights[layout][0];
    Fgr().line = kHeights[layout][1];
    Fgr().noteLine = std::max(1, options.noteLineHeight);
    Fgr().highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    Fgr().highestMrin = K5_GetHighestRecordNumber(kKindMarriage);
    if (Fgr().o.mode == 1 && Fgr().o.mrin == 0 && Fgr().o.asChild)
        Fgr().o.mode = 0;
    if (Fgr().o.mode < 0 || Fgr().o.mode > 2 || !options.dc)
        return 0;
    Fgr().cascade = Fgr().o.mode != 0;
    if (Fgr().cascade &&
        !OpenCollectTempFile(Collection().tempFile, kGroupStart, L"~JXDUPFG.TMP", PerRecordFileSize(Fgr().highestMrin, 4),
                             Fgr().highestMrin, 4))
        return 0;
    SetReportPictureMode(1);
    FgrWorker worker;
    const bool complete = RunCollection(options.host, worker, IDS_FAMILY_GROUP_PROGRESS, 0, Fgr().o.mode != 0);
    Collection().tempFile.Close();   // the visited flags are not needed by the renderer
    Fgr().entries.clear();
    const int pages = CountPageEntries(kCollectorFamilyGroup);
    if (!complete || pages == 0) {
        FreeFamilyGroupCollection();
        return 0;
    }
    return pages;
}

const wchar_t* WrapFamilyGroupLine(const wchar_t* p, HDC dc, int width, ReportStyleFonts* set)
{
    const wchar_t* next = WrapStyledText(p, dc, width, std::max(1, width / 80), set);
    if (!next || (next <= p && !(p[0] == L'\r' && p[1] == L'\n')))
        return nullptr;
    return next;
}

void FreeFamilyGroupCollection()
{
    Fgr().entries.clear();
    DropFootnoteScope();
    if (CollectorHoldsPages(kCollectorFamilyGroup, false))
        ReleaseCollectorPages(kCollectorFamilyGroup);
}

const ReportPageEntry* GetFamilyGroupPageEntry(int page)
{
    return FindPageEntry<ReportPageEntry>(kCollectorFamilyGroup, page);
}
