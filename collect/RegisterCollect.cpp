// collect/RegisterCollect.cpp
// See RegisterCollect.h. Keeps its invariants (1)-(5).
#include "collect/RegisterCollect.h"

#include "afx/ByteOrder.h"
#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "collect/BookIndex.h"
#include "collect/BookLayout.h"
#include "collect/BookNotes.h"
#include "collect/EntryText.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/registerbook.h"
#include "media/MediaItems.h"
#include "text/ScriptText.h"

#include <algorithm>
#include <string>
#include <unordered_map>

RegisterBookState& RegisterBook()
{
    return Collection().Part<RegisterBookState>();
}

namespace {

const CollectStart kRegisterTempStart{IDS_MR_PROGRESS, IDS_MR_PROGRESS, IDS_COLLECT_TEMP_FILE};
const CollectStart kRegisterIndexStart{IDS_MR_PROGRESS, IDS_MR_PROGRESS, IDS_COLLECT_INDEX_FILE};
const CollectStart kNodeStart{IDS_MR_PROGRESS, IDS_MR_PROGRESS, IDS_COLLECT_NODE_FILE};

struct RegisterState : CCollectorPart {
    static const int kSlot = kPartRegister;
    void Free() override { FreeRegisterBook(); }
    BookOptions options;
    int32_t highestRin = 0;
    bool failed = false;           // (2): the collection ends with 0
    int phase = 0;                 // 0 none, 1 numbering, 2 layout, 3 notes at the end
    int confidential = 0;
    BookNotesFilter notes;         // read at the start
    std::unordered_map<int32_t, int32_t> entryOfRin;   // (1): RIN -> entry index
    EntryFootnotes footnotes;      // the book's footnote state
};

// The collector's part of the active collection.
RegisterState& Reg() { return Collection().Part<RegisterState>(); }

bool Web() { return Reg().options.mode == 2; }
bool Printed() { return !Web(); }
int HalfLines() { return GetBookOptions().halfLinesPerPage; }
uint32_t Handle32() { return (uint32_t)(uintptr_t)RegisterBook().nodeFile.Path().size(); }

// A count from the family file: below 0 (unreadable) is 0, keeps (3).
int CountOf(int32_t number, Relation relation, int isIndividual)
{
    return std::max(0, K5_GetRelationCount(number, relation, isIndividual));
}

std::vector<int32_t> RelationList(int32_t number, Relation relation, int count)
{
    std::vector<int32_t> out((size_t)std::max(0, count));
    if (count > 0 && K5_GetRelation(number, relation, count, out.data()) <= 0)
        out.clear();
    return out;
}

// The one message of a failure, keeps (2).
void Fail(UINT textId, UINT captionId)
{
    if (!Reg().failed)
        RunMessage(Collection().host, textId, captionId, MB_ICONEXCLAMATION);
    Reg().failed = true;
}

void ReadError(int32_t rin)
{
    if (Reg().failed)
        return;
    CString text;
    text.FormatMessage(LoadStringText(IDS_MR_READ_ERROR).c_str(), (int)rin);
    RunMessageOf(Collection().host, (const wchar_t*)text, IDS_MR_BOOK, MB_ICONEXCLAMATION);
    Reg().failed = true;
}

// ---- Node file ---------------------------------------------------------------------------

void EncodeMarriage(const RegisterMarriageRecord& m, uint8_t* p)
{
    PutU32LE(p, (uint32_t)m.mrin);
    PutU32LE(p + 4, (uint32_t)m.spouse);
    PutU32LE(p + 8, (uint32_t)m.page);
    PutU32LE(p + 12, (uint32_t)m.notesPage);
    PutU32LE(p + 16, (uint32_t)m.childCount);
    PutU32LE(p + 20, (uint32_t)m.childrenUsed);
    PutU32LE(p + 24, (uint32_t)m.childOffset);
    PutU32LE(p + 28, m.handle);
}

void EncodeChild(const RegisterChildNode& c, uint8_t* p)
{
    PutU32LE(p, c.number);
    PutU32LE(p + 4, (uint32_t)c.rin);
    PutU32LE(p + 8, (uint32_t)c.noEntry);
    PutU32LE(p + 12, (uint32_t)c.repeated);
    PutU32LE(p + 16, (uint32_t)c.page);
    PutU32LE(p + 20, (uint32_t)c.notesPage);
    PutU32LE(p + 24, (uint32_t)c.marriageCount);
    PutU32LE(p + 28, (uint32_t)c.marriagesUsed);
    PutU32LE(p + 32, (uint32_t)c.marriageOffset);
    PutU32LE(p + 36, c.handle);
    PutU32LE(p + 40, (uint32_t)c.ownEntry);
}

// Reserves count records of a size; the array's offset (-1 for none).
int32_t Reserve(int count, int size)
{
    if (count <= 0)
        return -1;
    const int32_t offset = RegisterBook().nodeEnd;
    RegisterBook().nodeEnd += count * size;
    return offset;
}

// Writes record k of an array; past the reserved count nothing is written.
bool WriteRecord(int32_t offset, int reserved, int k, const uint8_t* data, int size)
{
    if (offset < 0 || k < 0 || k >= reserved)
        return true;
    if (RegisterBook().nodeFile.WriteAt((int64_t)offset + (int64_t)k * size, data, (DWORD)size))
        return true;
    Fail(IDS_MR_NODE_LIMIT, IDS_MR_BOOK);
    return false;
}

bool ReadRecord(int32_t offset, int used, int k, uint8_t* out, int size)
{
    if (offset < 0 || k < 0 || k >= used || !RegisterBook().nodeFile.IsOpen())
        return false;
    return RegisterBook().nodeFile.ReadAt((int64_t)offset + (int64_t)k * size, out, (DWORD)size);
}

bool WriteEntryMarriage(const RegisterEntry& e, int k, const RegisterMarriageRecord& m)
{
    uint8_t b[kRegisterMarriageSize];
    EncodeMarriage(m, b);
    return WriteRecord(e.familyOffset, e.familyCount, k, b, kRegisterMarriageSize);
}

bool WriteChildNode(const RegisterMarriageRecord& m, int k, const RegisterChildNode& c)
{
    uint8_t b[kRegisterChildSize];
    EncodeChild(c, b);
    return WriteRecord(m.childOffset, m.childCount, k, b, kRegisterChildSize);
}

bool WriteChildMarriage(const RegisterChildNode& c, int k, const RegisterMarriageRecord& m)
{
    uint8_t b[kRegisterMarriageSize];
    EncodeMarriage(m, b);
    return WriteRecord(c.marriageOffset, c.marriageCount, k, b, kRegisterMarriageSize);
}

// ---- Per-RIN file ------------------------------------------------------------------------

void WriteRinRecord(int32_t rin, const RegisterRinRecord& r)
{
    uint8_t b[16];
    PutBookRecord(b, {r.number, (uint32_t)r.expanded, (uint32_t)r.entryIndex, (uint32_t)r.position});
    if (!Collection().tempFile.WriteRecord(rin, b, 16))
        TempWriteFailed(Collection(), kRegisterTempStart, Reg().failed);
}

bool Repeats() { return Reg().options.repeat < 2; }

// ---- Numbering ------------------------------------------------------------------------

int32_t AppendEntry(const RegisterEntry& e)
{
    const int32_t index = (int32_t)RegisterBook().entries.size();
    RegisterBook().entries.push_back(e);
    Reg().entryOfRin.emplace(e.rin, index);
    ++RegisterBook().recordCount;
    return index;
}

int32_t SpouseOf(int32_t marriage, int32_t rin)
{
    int32_t husband = 0, wife = 0;
    if (!GetSpouses(marriage, husband, wife))
        return 0;
    return husband == rin ? wife : husband;
}

// Numbers the children and the marriages of entry i; 1 to go on, 0 on
// failure (the collection then ends, keeps (2)).
int AssignRegisterNumbers(ICollectProgress* progress, int32_t i)
{
    const BookOptions& o = Reg().options;
    RegisterEntry e = RegisterBook().entries[(size_t)i];
    CIndividual person;
    if (!K5_GetRecord(e.rin, kKindIndividual, &person, 0, kNavExact)) {
        ReadError(e.rin);
        return 0;
    }
    bookprogress::Pump(progress);
    if (CollectCancelled(progress))
        return 0;
    if (BookCollection().indexWanted && (Printed() || e.number == 1))
        WriteBookIndexRecord(e.rin, 0, i, e.number, RegisterBook().nextNumber);
    if (Repeats()) {
        RegisterRinRecord r;
        ReadRegisterRinRecord(e.rin, r);
        if (!r.number)
            r.number = e.number;
        if (r.expanded && o.repeat != 1)
            return 1;
        r.expanded = 1;
        WriteRinRecord(e.rin, r);
    }

    // The marriages: entry 1 writes its records now; the others were
    // written when the person was numbered as a child.
    std::vector<RegisterMarriageRecord> marriages;
    if (e.number == 1 && i == 0) {
        const std::vector<int32_t> list = RelationList(e.rin, kRelMarriages, CountOf(e.rin, kRelSpouses, 1));
        for (int32_t mrin : list) {
            RegisterMarriageRecord m;
            m.mrin = mrin;
            m.spouse = SpouseOf(mrin, e.rin);
            m.handle = Handle32();
            const bool children = e.generation < o.generations && CountOf(mrin, kRelChildren, 0) > 0;
            if (!m.spouse && !children)
                continue;   // neither a spouse nor a child to tell
            marriages.push_back(m);
        }
        e.familyCount = (int32_t)marriages.size();
        e.familyOffset = Reserve(e.familyCount, kRegisterMarriageSize);
    } else {
        for (int k = 0; k < e.familiesUsed; ++k) {
            uint8_t b[kRegisterMarriageSize];
            if (ReadBookLinkEntry(e, k, b))
                marriages.push_back(DecodeRegisterMarriage(b));
        }
    }
    if (marriages.empty()) {
        RegisterBook().entries[(size_t)i] = e;
        return 1;
    }

    int32_t position = 0;
    for (size_t k = 0; k < marriages.size(); ++k) {
        RegisterMarriageRecord& m = marriages[k];
        ++position;
        if (BookCollection().indexWanted && m.spouse && (Printed() || e.placedId != 0))
            WriteBookIndexRecord(m.spouse, position, i, e.number, RegisterBook().nextNumber);
        if (e.generation < o.generations) {
            const std::vector<int32_t> children = RelationList(m.mrin, kRelChildren, CountOf(m.mrin, kRelChildren, 0));
            m.childCount = (int32_t)children.size();
            m.childOffset = Reserve(m.childCount, kRegisterChildSize);
            m.childrenUsed = 0;
            for (int32_t child : children) {
                ++position;
                RegisterChildNode c;
                c.number = RegisterBook().nextNumber++;
                c.rin = child;
                c.handle = Handle32();
                const bool descendants = e.generation + 1 < o.generations && K5_HasChildren(child, kKindIndividual);
                RegisterRinRecord r;
                const bool numbered = Repeats() && ReadRegisterRinRecord(child, r) && r.number != 0;
                if (BookCollection().indexWanted && (!numbered || o.repeat == 2 || Printed()))
                    WriteBookIndexRecord(child, position, i, c.number, RegisterBook().nextNumber);
                bool describedHere = false;
                if (numbered) {
                    c.repeated = 1;
                    if (o.repeat == 0) {
                        c.noEntry = descendants ? 0 : 1;
                        if (!WriteChildNode(m, m.childrenUsed++, c) || !WriteEntryMarriage(e, (int)k, m))
                            return 0;
                        continue;
                    }
                }
                int32_t own = -1;   // the child's entry
                bool newEntry = false;
                if (descendants) {
                    const auto found = Reg().entryOfRin.find(child);
                    if (found != Reg().entryOfRin.end()) {
                        own = found->second;   // one entry per RIN: the existing one
                    } else {
                        RegisterEntry ce;
                        ce.number = c.number;
                        ce.placedId = numbered ? 0 : child;
                        ce.rin = child;
                        ce.generation = e.generation + 1;
                        ce.page = Web() ? Collection().nextPage : 0;
                        ce.parent = i;
                        own = AppendEntry(ce);
                        newEntry = true;
                    }
                    c.ownEntry = own + 1;
                } else {
                    c.noEntry = 1;
                    describedHere = true;
                }
                if (!numbered && Repeats())
                    WriteRinRecord(child, RegisterRinRecord{c.number, 0, descendants ? own : i,
                                                            descendants ? 0 : position});
                // The child's marriages: reserved by its own new entry or by the node.
                if (newEntry || describedHere) {
                    const std::vector<int32_t> own_m =
                        RelationList(child, kRelMarriages, CountOf(child, kRelSpouses, 1));
                    const int32_t offset = Reserve((int)own_m.size(), kRegisterMarriageSize);
                    if (newEntry) {
                        RegisterBook().entries[(size_t)own].familyCount = (int32_t)own_m.size();
                        RegisterBook().entries[(size_t)own].familyOffset = offset;
                    } else {
                        c.marriageCount = (int32_t)own_m.size();
                        c.marriageOffset = offset;
                    }
                    for (size_t mm = 0; mm < own_m.size(); ++mm) {
                        RegisterMarriageRecord cm;
                        cm.mrin = own_m[mm];
                        cm.spouse = SpouseOf(cm.mrin, child);
                        cm.handle = Handle32();
                        if (e.generation + 1 <= o.generations) {
                            uint8_t b[kRegisterMarriageSize];
                            EncodeMarriage(cm, b);
                            if (newEntry) {
                                RegisterEntry& ce = RegisterBook().entries[(size_t)own];
                                if (!WriteRecord(ce.familyOffset, ce.familyCount, ce.familiesUsed, b,
                                                 kRegisterMarriageSize))
                                    return 0;
                                ++ce.familiesUsed;
                            } else {
                                if (!WriteChildMarriage(c, c.marriagesUsed, cm))
                                    return 0;
                                ++c.marriagesUsed;
                            }
                        }
                        if (BookCollection().indexWanted && cm.spouse && describedHere && (!numbered || o.repeat == 2))
                            WriteBookIndexRecord(cm.spouse, position + 256 * (int32_t)(mm + 1), i, c.number,
                                                 RegisterBook().nextNumber);
                    }
                }
                if (!WriteChildNode(m, m.childrenUsed++, c))
                    return 0;
            }
        }
        if (!WriteEntryMarriage(e, (int)k, m))
            return 0;
    }
    RegisterEntry& stored = RegisterBook().entries[(size_t)i];
    stored.familyCount = e.familyCount;
    stored.familyOffset = e.familyOffset;
    stored.familiesUsed = std::max(stored.familiesUsed, (int32_t)marriages.size());
    return Reg().failed ? 0 : 1;
}

// ---- Layout ----------------------------------------------------------------------------

// Begins a printed page of entry i, keeps (2) when it cannot be added.
bool NewPage(ICollectProgress* progress, int32_t i, int32_t pageInRecord, int32_t part, int32_t startItem, int32_t highlight,
             int32_t linesDone, int32_t pagesOfRecord)
{
    if (!AppendBookPage(progress, i, part, startItem, highlight, linesDone, BookCollection().textFonts.currentStyle)) {
        Reg().failed = true;
        return false;
    }
    auto* page = static_cast<ReportPageEntry*>(Collection().pageIndex.back().get());
    page->pageInRecord = pageInRecord;
    page->pagesOfRecord = pagesOfRecord;
    ++RegisterBook().recordCount;
    return true;
}

int CurrentPage() { return Collection().nextPage - 1; }

// The indicators are told from the second generation on.
EntryTextOptions TextOptions(int generation)
{
    const BookOptions& o = Reg().options;
    EntryTextOptions t = BookEntryTextOptions(generation, 2, Reg().confidential, &Reg().footnotes);
    const bool chapters = o.sourceNotes && o.endChapter;
    Reg().footnotes.scopeStarts = chapters ? BookCollection().chapterMarks.get() : nullptr;
    Reg().footnotes.chapter = chapters ? generation : 0;
    return t;
}

// Where a text of an entry lies: the marriage, the child lines before it
// and its start item, for the pages it begins.
struct Place {
    int32_t entry;
    int32_t marriage;
    int32_t childLines;
    int32_t startItem;
};

// Flows one text; the page of its first line goes to *firstPage. False on failure.
bool Flow(ICollectProgress* progress, const std::wstring& text, const Place& at, int firstWidth, int width, int narrowing,
          bool* photo, int startLeft, int32_t* firstPage)
{
    const BookOptions& o = GetBookOptions();
    BookTextFlow flow;
    flow.dc = o.dc;
    flow.fonts = &BookCollection().textFonts;
    flow.firstWidth = firstWidth;
    flow.width = width;
    flow.firstEstimate = std::max(1, firstWidth / 85);
    flow.estimate = std::max(1, width / 85);
    flow.narrowing = narrowing;
    flow.photoLines = GetBookMeasures().photoLines;
    flow.photo = photo;
    flow.startLeft = startLeft;
    flow.paragraphBreaks = true;
    // The first line is placed on this page, or on the next when fewer
    // than 2 half-lines are left.
    const int32_t pageOfFirstLine = CurrentPage() + (BookCollection().linesLeft < 2 && !text.empty() ? 1 : 0);
    const int lines = FlowBookText(text.c_str(), flow, [&](int offset, int) {
        return NewPage(progress, at.entry, at.marriage, 0, at.startItem, RegisterBook().childLines, offset, at.childLines);
    });
    if (lines < 0)
        return false;
    if (firstPage)
        *firstPage = pageOfFirstLine;
    return true;
}

// Measures notes of a person of entry i (embedded: part 8; at the end:
// part 1, the section's first page part 5). 1 measured, 0 nothing, -1 failed.
int MeasureRegisterNotes(ICollectProgress* progress, const std::wstring& text, const Place& at, int part, int width, bool* photo,
                         int startLeft, int numberIndent, int32_t* notesPage)
{
    if (text.empty())
        return 0;
    const BookOptions& o = GetBookOptions();
    const scoped::Select selected(o.dc, o.notesFont ? (HGDIOBJ)o.notesFont : (HGDIOBJ)BookCollection().notesFonts.plain);
    auto page = [&](int p, int offset) {
        if (photo)
            *photo = false;
        return NewPage(progress, at.entry, at.marriage, p, at.startItem, RegisterBook().childLines, offset, at.childLines);
    };
    if (part == 8) {
        BookCollection().linesLeft -= 1;
    } else {
        if (!BookCollection().notesStarted) {
            if (!page(part + 4, 0))
                return -1;
            BookCollection().notesStarted = 1;
            BookCollection().linesLeft -= 7;
        }
        if (BookCollection().linesLeft < 4 && !page(part, 0))
            return -1;
        BookCollection().linesLeft -= 2;
        if (notesPage)
            *notesPage = CurrentPage();
    }
    BookTextFlow flow =
        NotesTextFlow(BookCollection().notesFonts, width, std::max(1, width / 85), photo, startLeft, numberIndent);
    const bool measured = ForEachNotesParagraph(text, [&](int offset, const std::wstring& paragraph) {
        flow.offsetBase = offset;
        if (FlowBookText(paragraph.c_str(), flow, [&](int at, int) { return page(part, at); }) < 0)
            return false;
        BookCollection().linesLeft -= 1;
        return true;
    });
    if (!measured)
        return -1;
    BookCollection().linesLeft += 1;
    return 1;
}

std::wstring NotesOf(int32_t rin)
{
    const BookOptions& o = Reg().options;
    return o.otherNotes ? GetBookNotesText(rin, Reg().notes) : std::wstring();
}

bool EmbeddedNotes() { return Reg().options.otherNotes && Reg().options.embedNotes; }

// The notes embedded after a person's text, when the book embeds them;
// `notes` becomes 1 when a paragraph was measured, else 0. False when a page
// could not be begun.
bool MeasureEmbeddedNotes(ICollectProgress* progress, int32_t rin, const Place& at, int width, bool* photo, int startLeft,
                          int numberIndent, int& notes)
{
    notes = 0;
    if (!EmbeddedNotes() || rin == 0)
        return true;
    const int r = MeasureRegisterNotes(progress, NotesOf(rin), at, 8, width, photo, startLeft, numberIndent, nullptr);
    if (r < 0)
        return false;
    notes = r;
    return true;
}

// After a text and its notes beside the photo: the entry goes on below the photo.
void EndPhoto(bool photo, int startLeft, int extra)
{
    const int lines = GetBookMeasures().photoLines;
    if (photo && startLeft < lines + BookCollection().linesLeft + 1)
        BookCollection().linesLeft = std::min(BookCollection().linesLeft, startLeft - lines - extra);
}

// Lays entry i out; 1 done, 0 a reference entry only, -1 on failure.
int BuildRegisterEntry(ICollectProgress* progress, int32_t i)
{
    bookprogress::Pump(progress);
    if (CollectCancelled(progress))
        return -1;
    const BookOptions& o = GetBookOptions();
    const BookMeasures& pm = GetBookMeasures();
    RegisterEntry& e = RegisterBook().entries[(size_t)i];
    const int CLstart = RegisterBook().childLines;
    (void)CLstart;
    const bool reference = e.placedId == 0 && o.repeat < 2;
    const bool photoArea = BookHasPhotoArea(e.rin);
    if (e.generation == BookCollection().generation) {
        if (reference) {
            if (BookCollection().linesLeft < 2 && !NewPage(progress, i, 0, 0, 0, 0, 0, 0))
                return -1;
            e.page = CurrentPage();
            if (o.repeat == 0) {
                BookCollection().linesLeft -= 5;
                return 0;
            }
        } else {
            if ((BookCollection().linesLeft < 2 || (photoArea && BookCollection().linesLeft < pm.photoLines)) &&
                !NewPage(progress, i, 0, 0, 0, RegisterBook().childLines, 0, 0))
                return -1;
            e.page = CurrentPage();
        }
    } else {
        if (o.sourceNotes && o.endChapter) {
            BookCollection().chapterMarks->push_back((int32_t)Reg().footnotes.citations.size());
            MeasureBookFootnotes(BookCollection().generation, progress, BookCollection().notesFonts);
        }
        BookCollection().generation = e.generation;
        const int need = photoArea ? pm.photoLines + 5 : 10;
        if (!o.newPage && !o.endChapter && BookCollection().linesLeft >= need) {
            BookCollection().linesLeft -= 8;
        } else {
            if (!NewPage(progress, i, 0, 4, 0, RegisterBook().childLines, 0, 0))
                return -1;
            BookCollection().linesLeft = HalfLines() - 5;
        }
        e.page = CurrentPage();
        if (reference && o.repeat == 0) {
            BookCollection().linesLeft -= 3;
            return 0;
        }
    }

    // The person.
    int L0 = BookCollection().linesLeft;
    wchar_t number[24];
    swprintf(number, 24, L"%lu.  ", (unsigned long)e.number);
    SIZE size{};
    GetTextExtentScript(o.dc, number, (int)wcslen(number), &size);
    const int indent = std::max(0, (int)size.cx - 400);
    bool photo = photoArea;
    int F = 0;
    int pos = 0;
    std::wstring text;
    if (e.placedId != 0) {
        std::vector<LineageItem> lineage;
        for (int32_t p = e.parent, guard = 0; p >= 0 && guard < 1000; p = RegisterBook().entries[(size_t)p].parent, ++guard)
            lineage.push_back(LineageItem{RegisterBook().entries[(size_t)p].rin, 0});
        BuildBookPersonText(e.rin, text, (long)e.number, 0, &lineage, 0, 0, TextOptions(e.generation));
        const int narrowing = pm.photoWidth + (pm.photoMode == 1 ? indent : 0);
        if (!Flow(progress, text, Place{i, 0, 0, 0}, o.textWidth - (photoArea ? pm.photoWidth : 0) - indent - 400,
                  o.textWidth - 400, narrowing, &photo, L0, &e.page))
            return -1;
        if (!MeasureEmbeddedNotes(progress, e.rin, Place{i, 0, 0, 0}, o.textWidth - 650, &photo, L0, indent, F))
            return -1;
        EndPhoto(photo, L0, 0);
    } else {
        BookCollection().linesLeft -= 2;   // a reference entry (repeat 1)
    }

    // Its marriages and their children.
    for (int k = 0; k < e.familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(e, k, b))
            continue;
        RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        if (e.placedId != 0 && k > 0)
            BookCollection().linesLeft -= 1;
        if (m.spouse) {
            BookCollection().linesLeft -= 1;
            const bool spousePhoto = BookHasPhotoArea(m.spouse);
            if ((BookCollection().linesLeft < 2 || (spousePhoto && BookCollection().linesLeft < pm.photoLines)) &&
                !NewPage(progress, i, k, 0, 1, RegisterBook().childLines, 0, pos))
                return -1;
            L0 = BookCollection().linesLeft;
            photo = spousePhoto;
            text.clear();
            BuildBookSpouseText(e.rin, text, m.mrin, e.familiesUsed >= 2 ? k + 1 : 0, TextOptions(e.generation));
            if (!Flow(progress, text, Place{i, k, pos, 1}, o.textWidth - (spousePhoto ? pm.photoWidth : 0) - 400,
                      o.textWidth - 400, pm.photoWidth, &photo, L0, &m.page))
                return -1;
            if (!MeasureEmbeddedNotes(progress, m.spouse, Place{i, k, pos, 1}, o.textWidth - 650, &photo, L0, 0, F))
                return -1;
            EndPhoto(photo, L0, 0);
            if (!WriteEntryMarriage(e, k, m))
                return -1;
        }
        if (m.childrenUsed <= 0)
            continue;
        if (e.placedId != 0) {
            BookCollection().linesLeft -= 1;
            if (BookCollection().linesLeft < 5) {
                if (!NewPage(progress, i, k, 0, 2, RegisterBook().childLines, 0, pos))
                    return -1;
                F = 1;
            }
        }
        text.clear();
        BuildChildrenHeading(m.mrin, F, text, o.capSurname, 0, 0);
        if (!Flow(progress, text, Place{i, k, pos, 2}, o.textWidth - 400, o.textWidth - 400, 0, nullptr, 0, nullptr))
            return -1;
        for (int j = 0; j < m.childrenUsed; ++j) {
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(m, j, cb))
                continue;
            RegisterChildNode c = DecodeRegisterChild(cb);
            BookCollection().linesLeft -= 1;
            ++RegisterBook().childLines;
            const bool childPhoto = BookHasPhotoArea(c.rin);
            const Place at{i, k, pos, 3 + j};
            if (BookCollection().linesLeft < 2 && !NewPage(progress, i, k, 0, 3 + j, RegisterBook().childLines, 0, pos))
                return -1;
            if (c.repeated && !(o.repeat == 2 || (!c.noEntry && c.ownEntry))) {
                BookCollection().linesLeft -= 2;   // a reference to where the child is told
                c.page = CurrentPage();
            } else if (!c.noEntry) {
                text.clear();
                BuildBookChildDetails(c.rin, text, o.numberOption, o.capSurname, 0, 0);
                if (!Flow(progress, text, at, o.textWidth - 1400, o.textWidth - 1400, 0, nullptr, 0, &c.page))
                    return -1;
            } else {
                if (childPhoto && BookCollection().linesLeft < pm.photoLines && !NewPage(progress, i, k, 0, 3 + j, RegisterBook().childLines, 0, pos))
                    return -1;
                L0 = BookCollection().linesLeft;
                photo = childPhoto;
                text.clear();
                BuildBookPersonText(c.rin, text, 0, 0, nullptr, 0, 0, TextOptions(e.generation));
                if (!Flow(progress, text, at, o.textWidth - (childPhoto ? pm.photoWidth : 0) - 1400, o.textWidth - 1400,
                          pm.photoWidth, &photo, L0, &c.page))
                    return -1;
                if (!MeasureEmbeddedNotes(progress, c.rin, at, o.textWidth - 1650, &photo, L0, 0, F))
                    return -1;
                EndPhoto(photo, L0, 1);
                for (int mm = 0; mm < c.marriagesUsed; ++mm) {
                    uint8_t mb[kRegisterMarriageSize];
                    if (!ReadBookIndexEntry(c, mm, mb))
                        continue;
                    RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
                    if (F)
                        BookCollection().linesLeft -= 1;
                    text.clear();
                    if (BuildBookSpouseText(c.rin, text, cm.mrin, c.marriagesUsed >= 2 ? mm + 1 : 0,
                                            TextOptions(e.generation)) == -1)
                        continue;
                    const int item = 259 + j + 256 * mm;
                    const bool sp = cm.spouse && BookHasPhotoArea(cm.spouse);
                    if ((BookCollection().linesLeft < 2 || (sp && BookCollection().linesLeft < pm.photoLines)) &&
                        !NewPage(progress, i, k, 0, item, RegisterBook().childLines, 0, pos))
                        return -1;
                    L0 = BookCollection().linesLeft;
                    photo = sp;
                    if (!Flow(progress, text, Place{i, k, pos, item}, o.textWidth - (sp ? pm.photoWidth : 0) - 1400,
                              o.textWidth - 1400, pm.photoWidth, &photo, L0, &cm.page))
                        return -1;
                    if (!WriteChildMarriage(c, mm, cm))
                        return -1;
                    if (!MeasureEmbeddedNotes(progress, cm.spouse, Place{i, k, pos, item}, o.textWidth - 1650, &photo, L0, 0,
                                              F))
                        return -1;
                    EndPhoto(photo, L0, 0);
                }
            }
            if (!WriteChildNode(m, j, c))
                return -1;
            ++pos;
        }
    }
    BookCollection().linesLeft -= 3;
    return 1;
}

// Phase 3: the notes at the end of the book of entry i. False on failure.
bool MeasureEndNotes(ICollectProgress* progress, int32_t i)
{
    const BookOptions& o = GetBookOptions();
    RegisterEntry& e = RegisterBook().entries[(size_t)i];
    if (!(e.placedId != 0 || o.repeat == 2))
        return true;
    const int width = o.textWidth - 400;
    auto measure = [&](int32_t rin, int k, int item, int32_t* notesPage) {
        if (!rin)
            return 0;
        const int r = MeasureRegisterNotes(progress, NotesOf(rin), Place{i, k, 0, item}, 1, width, nullptr, 0, 0, notesPage);
        if (r > 0)
            BookCollection().linesLeft -= 1;
        return r;
    };
    if (i == 0 && measure(e.rin, 0, 0, &e.notesPage) < 0)
        return false;
    for (int k = 0; k < e.familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(e, k, b))
            continue;
        RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        if (i == 0) {
            if (measure(m.spouse, k, 1, &m.notesPage) < 0)
                return false;
            if (m.notesPage && !WriteEntryMarriage(e, k, m))
                return false;
        }
        for (int j = 0; j < m.childrenUsed; ++j) {
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(m, j, cb))
                continue;
            RegisterChildNode c = DecodeRegisterChild(cb);
            if (c.repeated)
                continue;
            if (measure(c.rin, k, 3 + j, &c.notesPage) < 0)
                return false;
            if (c.notesPage && !WriteChildNode(m, j, c))
                return false;
            // The spouses: of the child's own entry, else of the node.
            RegisterEntry* own = c.ownEntry > 0 && c.ownEntry <= (int32_t)RegisterBook().entries.size()
                                     ? &RegisterBook().entries[(size_t)c.ownEntry - 1]
                                     : nullptr;
            const int spouses = own ? own->familiesUsed : c.marriagesUsed;
            for (int mm = 0; mm < spouses; ++mm) {
                uint8_t mb[kRegisterMarriageSize];
                if (!(own ? ReadBookLinkEntry(*own, mm, mb) : ReadBookIndexEntry(c, mm, mb)))
                    continue;
                RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
                if (measure(cm.spouse, k, 259 + j + 256 * mm, &cm.notesPage) < 0)
                    return false;
                if (cm.notesPage && !(own ? WriteEntryMarriage(*own, mm, cm) : WriteChildMarriage(c, mm, cm)))
                    return false;
            }
        }
    }
    return true;
}

// The 14,000 limit of a phase; told once (keeps (2)).
bool OverLimit(int phase)
{
    const int hpp = HalfLines();
    int64_t count = RegisterBook().recordCount;
    if (Printed() && phase < 3)
        count += RegisterBook().nextNumber / std::max(1, hpp / 4);
    if (Printed() && BookCollection().indexWanted)
        count += Collection().lineCounter / std::max(1, hpp / 2 - 2);
    if (count <= kBookPageLimit)
        return false;
    const UINT caption = phase == 1 ? IDS_MR_LIMIT_NUMBERING : phase == 2 ? IDS_MR_LIMIT_LAYOUT : IDS_MR_LIMIT_NOTES;
    Fail(IDS_AHN_TOO_LARGE, caption);
    return true;
}

bool NotesAtTheEnd()
{
    const BookOptions& o = Reg().options;
    return (o.otherNotes && !o.embedNotes) || (o.sourceNotes && !o.endChapter);
}

class RegisterWorker : public ICollectWorker {
public:
    bool Start(ICollectProgress* progress) override
    {
        const BookOptions& o = Reg().options;
        if (o.rin < 1 || K5_GetRIN(o.rin, kRinIndividual, kNavExact) != o.rin) {
            ReadError(o.rin);   // the start person is gone: nothing to number
            return true;
        }
        SetPhaseTexts(progress, IDS_MR_NUMBERING_STATUS, LoadStringText(IDS_CHART_ID_LABEL) + L" #:");
        RegisterEntry first;
        first.number = RegisterBook().nextNumber++;
        first.placedId = first.rin = o.rin;
        first.generation = 1;
        first.page = Web() ? Collection().nextPage : 0;
        AppendEntry(first);
        if (Repeats())
            WriteRinRecord(o.rin, RegisterRinRecord{1, 0, 0, 0});
        if (!NewPage(progress, 0, 0, 4, 0, 2, 0, 0))
            return true;
        if (Printed())
            BookCollection().linesLeft = HalfLines() - 12;
        else
            BookCollection().linesLeft = 0;
        Reg().phase = 1;
        m_next = 0;
        return Continue(progress);
    }
    // Steps until the work is done or stopped, or the slice is over (then
    // a continuation is posted).
    bool Continue(ICollectProgress* progress) override
    {
        bookprogress::BeginSlice();
        for (;;) {
            m_more = false;
            if (Step(progress))
                return true;
            if (!m_more)
                return false;
            if (bookprogress::SliceOver()) {
                RequestCollectContinue(progress);
                return false;
            }
        }
    }

private:
    // The status line and the counter's label of a phase.
    static void SetPhaseTexts(ICollectProgress* progress, UINT statusId, const std::wstring& label)
    {
        if (progress)
            progress->SetTexts(LoadStringText(statusId), label);
    }

    // More steps follow (Continue posts them when the slice is over).
    bool Post(ICollectProgress*)
    {
        m_more = true;
        return false;
    }

    bool Step(ICollectProgress* progress)
    {
        if (CollectCancelled(progress) || Reg().failed)
            return true;
        const int32_t count = (int32_t)RegisterBook().entries.size();
        if (Reg().phase == 1) {
            if (m_next < count) {
                const int32_t i = m_next++;
                bookprogress::Counter(progress, (int)RegisterBook().entries[(size_t)i].number);
                if (OverLimit(1))
                    return true;
                if (Web())
                    PlaceWebEntry(i);
                if (!AssignRegisterNumbers(progress, i))
                    return true;   // keeps (2): any failure ends the collection
                return Post(progress);
            }
            if (Web())
                return true;
            SetPhaseTexts(progress, IDS_MR_LAYOUT_STATUS, LoadStringText(IDS_MR_PAGE_LABEL));
            bookprogress::Counter(progress, 1, true);
            Reg().phase = 2;
            m_next = 0;
            BookCollection().generation = 1;
            return Post(progress);
        }
        if (Reg().phase == 2) {
            if (m_next < count) {
                const int32_t i = m_next++;
                if (OverLimit(2))
                    return true;
                if (BuildRegisterEntry(progress, i) < 0) {
                    Reg().failed = true;
                    return true;
                }
                return Post(progress);
            }
            BookCollection().chapterMarks->push_back((int32_t)Reg().footnotes.citations.size());
            const BookOptions& o = Reg().options;
            if (o.sourceNotes && o.endChapter)
                MeasureBookFootnotes(BookCollection().generation, progress, BookCollection().notesFonts);
            if (!NotesAtTheEnd())
                return Finish(progress);
            BookCollection().notesStarted = 0;
            Reg().phase = 3;
            m_next = 0;
            return Post(progress);
        }
        if (m_next < count) {
            const int32_t i = m_next++;
            if (OverLimit(3))
                return true;
            bookprogress::Pump(progress);   // Cancel gets through between entries
            if (CollectCancelled(progress))
                return true;
            const BookOptions& o = Reg().options;
            if (o.otherNotes && !o.embedNotes && !MeasureEndNotes(progress, i)) {
                Reg().failed = true;
                return true;
            }
            BookCollection().chapterMarks->push_back((int32_t)Reg().footnotes.citations.size());
            if (m_next == count && o.sourceNotes && !o.endChapter)
                MeasureBookFootnotes(0, progress, BookCollection().notesFonts);
            return Post(progress);
        }
        return Finish(progress);
    }

    // Web pages: 12 entries a page, a new page with every generation.
    void PlaceWebEntry(int32_t i)
    {
        RegisterEntry& e = RegisterBook().entries[(size_t)i];
        if (e.generation > BookCollection().generation || ++BookCollection().linesLeft > kRegisterWebEntriesPerPage) {
            ++Collection().nextPage;
            BookCollection().linesLeft = 1;
            BookCollection().generation = e.generation;
        }
        e.page = Collection().nextPage - 1;
    }

    bool Finish(ICollectProgress* progress)
    {
        if (BookCollection().indexWanted)
            bookprogress::Counter(progress, Collection().lineCounter / std::max(1, HalfLines() / 2) + Collection().nextPage, true);
        return true;
    }

    int32_t m_next = 0;
    bool m_more = false;   // the last step left more to do
};

} // namespace

int CollectModifiedRegisterBook(const BookOptions& options)
{
    const BookCollectionRun run(options.host);
    Reg() = RegisterState();
    Reg().options = options;
    BookOptions& o = Reg().options;
    o.generations = std::max(1, std::min(o.generations, kRegisterMaxGenerations));
    o.repeat = std::max(0, std::min(o.repeat, 2));
    if (o.mode == 2)
        o.halfLinesPerPage = kRegisterWebEntriesPerPage;
    TakeBookSettings(o);
    o.endChapter = o.settings->BkRptEndChap;
    o.actText = o.settings->BkRptActText;
    o.comments = o.settings->BkRptComments;
    Reg().confidential = o.settings->BkRptConfident;
    Reg().notes = ReadBookNotesFilter(*o.settings);
    StartBookCollection(o, IDS_MR_BOOK);
    RegisterBook().nextNumber = 1;
    RegisterBook().nodeEnd = 0;
    RegisterBook().recordCount = 0;
    RegisterBook().childLines = 0;   // keeps (4)
    RegisterBook().entries.reserve(50);
    Reg().highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    if (o.repeat < 2 && !OpenCollectTempFile(Collection(), Collection().tempFile, kRegisterTempStart, L"~JXDUPMR.TMP",
                                             PerRecordFileSize(Reg().highestRin, 16), Reg().highestRin, 16))
        return 0;
    if (!OpenCollectTempFile(Collection(), RegisterBook().nodeFile, kNodeStart, L"~mrnodes.tmp", 65535, 0, 0)) {
        FreeRegisterBook();
        return 0;
    }
    SetReportPictureMode(1);
    OpenBookCitations(std::shared_ptr<std::vector<int32_t>>(std::shared_ptr<void>(), &Reg().footnotes.citations),
                      std::shared_ptr<std::vector<uint8_t>>(std::shared_ptr<void>(), &Reg().footnotes.repeatFlags),
                      kRegisterIndexStart, Reg().highestRin);

    RegisterWorker worker;
    const bool complete = RunCollection(options.host, worker, IDS_MR_PROGRESS, 0, true);
    Reg().phase = 0;
    if (!complete || Reg().failed || RegisterBook().entries.empty()) {
        FreeRegisterBook();   // after the dialog has ended
        return 0;
    }
    // The name-index pages: part 6 first, then part 2.
    return FinishBookCollection(
        Web(), [](int32_t row, bool first) { return NewPage(nullptr, row, 0, first ? 6 : 2, 0, 0, 0, 0); });
}

void FreeRegisterBook()
{
    const bool nodes = RegisterBook().nodeFile.IsOpen();
    const bool held = DropBookEntries(RegisterBook().entries) || nodes;
    Reg().entryOfRin.clear();
    RegisterBook().nodeFile.Close();
    FreeBookCollection(held);
}

const RegisterEntry* GetRegisterEntry(int n)
{
    return BookEntryAt(RegisterBook().entries, n);
}

int GetRegisterPhase()
{
    return Reg().phase;
}

bool ReadBookLinkEntry(const RegisterEntry& entry, int k, uint8_t out[kRegisterMarriageSize])
{
    return ReadRecord(entry.familyOffset, entry.familiesUsed, k, out, kRegisterMarriageSize);
}

bool ReadBookNodeEntry(const RegisterMarriageRecord& marriage, int k, uint8_t out[kRegisterChildSize])
{
    return ReadRecord(marriage.childOffset, marriage.childrenUsed, k, out, kRegisterChildSize);
}

bool ReadBookIndexEntry(const RegisterChildNode& child, int k, uint8_t out[kRegisterMarriageSize])
{
    return ReadRecord(child.marriageOffset, child.marriagesUsed, k, out, kRegisterMarriageSize);
}

RegisterMarriageRecord DecodeRegisterMarriage(const uint8_t in[kRegisterMarriageSize])
{
    RegisterMarriageRecord m;
    m.mrin = (int32_t)GetU32LE(in);
    m.spouse = (int32_t)GetU32LE(in + 4);
    m.page = (int32_t)GetU32LE(in + 8);
    m.notesPage = (int32_t)GetU32LE(in + 12);
    m.childCount = (int32_t)GetU32LE(in + 16);
    m.childrenUsed = (int32_t)GetU32LE(in + 20);
    m.childOffset = (int32_t)GetU32LE(in + 24);
    m.handle = GetU32LE(in + 28);
    return m;
}

RegisterChildNode DecodeRegisterChild(const uint8_t in[kRegisterChildSize])
{
    RegisterChildNode c;
    c.number = GetU32LE(in);
    c.rin = (int32_t)GetU32LE(in + 4);
    c.noEntry = (int32_t)GetU32LE(in + 8);
    c.repeated = (int32_t)GetU32LE(in + 12);
    c.page = (int32_t)GetU32LE(in + 16);
    c.notesPage = (int32_t)GetU32LE(in + 20);
    c.marriageCount = (int32_t)GetU32LE(in + 24);
    c.marriagesUsed = (int32_t)GetU32LE(in + 28);
    c.marriageOffset = (int32_t)GetU32LE(in + 32);
    c.handle = GetU32LE(in + 36);
    c.ownEntry = (int32_t)GetU32LE(in + 40);
    return c;
}

bool ReadRegisterRinRecord(int32_t rin, RegisterRinRecord& out)
{
    out = RegisterRinRecord();
    uint8_t b[16];
    if (!Collection().tempFile.IsOpen() || !Collection().tempFile.ReadRecord(rin, b, 16))
        return false;
    const BookRecordValues v = GetBookRecord(b);
    out = RegisterRinRecord{v[0], (int32_t)v[1], (int32_t)v[2], (int32_t)v[3]};
    return true;
}

bool PrepareRegisterPage(int32_t rin, RegisterRinRecord& record, int32_t& page)
{
    page = 0;
    if (!ReadRegisterRinRecord(rin, record) || !record.number)
        return false;
    return GetRegisterPlacePage(record.entryIndex, record.position, page);
}

bool GetRegisterPlacePage(int32_t entryIndex, int32_t p, int32_t& page)
{
    page = 0;
    const RegisterEntry* e = GetRegisterEntry(entryIndex);
    if (!e || p < 0)
        return false;
    if (p % 256 == 0) {
        page = e->page;
        return true;
    }
    const int32_t line = p % 256, m = p / 256;
    int32_t count = 0;
    for (int k = 0; k < e->familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(*e, k, b))
            continue;
        const RegisterMarriageRecord mr = DecodeRegisterMarriage(b);
        if (++count == line) {
            page = mr.page;
            return true;
        }
        for (int j = 0; j < mr.childrenUsed; ++j) {
            if (++count != line)
                continue;
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(mr, j, cb))
                return false;
            const RegisterChildNode c = DecodeRegisterChild(cb);
            if (m == 0) {
                page = c.page;
                return true;
            }
            uint8_t mb[kRegisterMarriageSize];
            if (!ReadBookIndexEntry(c, m - 1, mb))
                return false;
            page = DecodeRegisterMarriage(mb).page;
            return true;
        }
    }
    return false;
}
