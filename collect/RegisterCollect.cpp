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

// Kept as a part of the collection, so the readers at the end of the file still find the entries
// and the node file after the run.
RegisterBookState& RegisterBook(CCollection& coll) { return coll.Part<RegisterBookState>(); }

namespace {

const CollectStart kRegisterTempStart{IDS_MR_PROGRESS, IDS_MR_PROGRESS, IDS_COLLECT_TEMP_FILE};
const CollectStart kRegisterIndexStart{IDS_MR_PROGRESS, IDS_MR_PROGRESS, IDS_COLLECT_INDEX_FILE};
const CollectStart kNodeStart{IDS_MR_PROGRESS, IDS_MR_PROGRESS, IDS_COLLECT_NODE_FILE};

// Working state of one run; CollectModifiedRegisterBook sets it back to its defaults before it
// takes the options.
struct RegisterState : CCollectorPart {
    static const int kSlot = kPartRegister;
    // Releasing this part goes through FreeRegisterBook, so the node file is closed and the
    // entries are dropped with it.
    void Free() override { FreeRegisterBook(Owner()); }
    BookOptions options;
    int32_t highestRin = 0;
    bool failed = false;           // (2): the collection ends with 0
    int phase = 0;                 // 0 none, 1 numbering, 2 layout, 3 notes at the end
    int confidential = 0;
    BookNotesFilter notes;         // read at the start
    std::unordered_map<int32_t, int32_t> entryOfRin;   // (1): RIN -> entry index
    // OpenBookCitations is given pointers to two vectors in here that own nothing, so this state
    // has to outlive their use.
    EntryFootnotes footnotes;      // the book's footnote state
};

// The collector's part of a collection.
RegisterState& Reg(CCollection& coll) { return coll.Part<RegisterState>(); }

bool Web(CCollection& coll) { return Reg(coll).options.mode == 2; }
bool Printed(CCollection& coll) { return !Web(coll); }
int HalfLines(CCollection& coll) { return GetBookOptions(coll).halfLinesPerPage; }
uint32_t Handle32(CCollection& coll) { return (uint32_t)(uintptr_t)RegisterBook(coll).nodeFile.Path().size(); }

// A count from the family file: below 0 (unreadable) is 0, keeps (3).
int CountOf(int32_t number, Relation relation, int isIndividual)
{
    return std::max(0, K5_GetRelationCount(number, relation, isIndividual));
}

// The caller counts first because K5_GetRelation fills a buffer of given length. When the read
// brings nothing the list is emptied, so its zeros are not taken for record numbers.
std::vector<int32_t> RelationList(int32_t number, Relation relation, int count)
{
    std::vector<int32_t> out((size_t)std::max(0, count));
    if (count > 0 && K5_GetRelation(number, relation, count, out.data()) <= 0)
        out.clear();
    return out;
}

// The one message of a failure, keeps (2).
void Fail(CCollection& coll, UINT textId, UINT captionId)
{
    // The flag is set after the test, so the first failure speaks and later ones stay silent. Step
    // reads the flag and ends the walk.
    if (!Reg(coll).failed)
        RunMessage(coll.host, textId, captionId, MB_ICONEXCLAMATION);
    Reg(coll).failed = true;
}

// Works like Fail, but the message has to carry the RIN and so is formatted here first.
void ReadError(CCollection& coll, int32_t rin)
{
    if (Reg(coll).failed)
        return;
    CString text;
    text.FormatMessage(LoadStringText(IDS_MR_READ_ERROR).c_str(), (int)rin);
    RunMessageOf(coll.host, (const wchar_t*)text, IDS_MR_BOOK, MB_ICONEXCLAMATION);
    Reg(coll).failed = true;
}

// ---- Node file ---------------------------------------------------------------------------

void EncodeMarriage(const RegisterMarriageRecord& m, uint8_t* p)
{
    // Eight values of 4 bytes, 32 in all; DecodeRegisterMarriage reads the same offsets, so the
    // two change together.
    PutU32LE(p, (uint32_t)m.mrin);
    PutU32LE(p + 4, (uint32_t)m.spouse);
    PutU32LE(p + 8, (uint32_t)m.page);
    PutU32LE(p + 12, (uint32_t)m.notesPage);
    PutU32LE(p + 16, (uint32_t)m.childCount);
    PutU32LE(p + 20, (uint32_t)m.childrenUsed);
    PutU32LE(p + 24, (uint32_t)m.childOffset);
    PutU32LE(p + 28, m.handle);
}

// Eleven values of 4 bytes, 44 in all, the mirror of DecodeRegisterChild. The node is written at
// numbering and again in place once its pages are known.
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
int32_t Reserve(CCollection& coll, int count, int size)
{
    // Reserving just moves the end mark; nothing is written yet. From 0, three records of 32 bytes
    // get offset 0 and move the end to 96, and two of 44 then get 96 and move it to 184. An array
    // has to be reserved whole, since record k is found at offset + k x size.
    if (count <= 0)
        return -1;
    const int32_t offset = RegisterBook(coll).nodeEnd;
    RegisterBook(coll).nodeEnd += count * size;
    return offset;
}

// Writes record k of an array; past the reserved count nothing is written.
bool WriteRecord(CCollection& coll, int32_t offset, int reserved, int k, const uint8_t* data, int size)
{
    // An index outside the reservation counts as success: there is no place for the record, and
    // the book goes on without it.
    if (offset < 0 || k < 0 || k >= reserved)
        return true;
    if (RegisterBook(coll).nodeFile.WriteAt((int64_t)offset + (int64_t)k * size, data, (DWORD)size))
        return true;
    Fail(coll, IDS_MR_NODE_LIMIT, IDS_MR_BOOK);
    return false;
}

bool ReadRecord(CCollection& coll, int32_t offset, int used, int k, uint8_t* out, int size)
{
    // The bound is the number of records used, not reserved, so a place that was reserved but not
    // filled yet is never read.
    if (offset < 0 || k < 0 || k >= used || !RegisterBook(coll).nodeFile.IsOpen())
        return false;
    return RegisterBook(coll).nodeFile.ReadAt((int64_t)offset + (int64_t)k * size, out, (DWORD)size);
}

// The numbering writes these records, and the later phases write them again at the same place with
// the pages filled in. The other two writers do the same for a marriage's children and for the
// marriages of a child described in place.
bool WriteEntryMarriage(CCollection& coll, const RegisterEntry& e, int k, const RegisterMarriageRecord& m)
{
    uint8_t b[kRegisterMarriageSize];
    EncodeMarriage(m, b);
    return WriteRecord(coll, e.familyOffset, e.familyCount, k, b, kRegisterMarriageSize);
}

bool WriteChildNode(CCollection& coll, const RegisterMarriageRecord& m, int k, const RegisterChildNode& c)
{
    uint8_t b[kRegisterChildSize];
    EncodeChild(c, b);
    return WriteRecord(coll, m.childOffset, m.childCount, k, b, kRegisterChildSize);
}

bool WriteChildMarriage(CCollection& coll, const RegisterChildNode& c, int k, const RegisterMarriageRecord& m)
{
    uint8_t b[kRegisterMarriageSize];
    EncodeMarriage(m, b);
    return WriteRecord(coll, c.marriageOffset, c.marriageCount, k, b, kRegisterMarriageSize);
}

// ---- Per-RIN file ------------------------------------------------------------------------

void WriteRinRecord(CCollection& coll, int32_t rin, const RegisterRinRecord& r)
{
    uint8_t b[16];
    // The order number, expanded, entry index, position is the one ReadRegisterRinRecord takes
    // apart.
    PutBookRecord(b, {r.number, (uint32_t)r.expanded, (uint32_t)r.entryIndex, (uint32_t)r.position});
    if (!coll.tempFile.WriteRecord(rin, b, 16))
        TempWriteFailed(coll, kRegisterTempStart, Reg(coll).failed);
}

// The file by RIN is opened for repeat 0 and 1 alone. With 2 a person met again is told again in
// full, so nothing needs to be remembered.
bool Repeats(CCollection& coll) { return Reg(coll).options.repeat < 2; }

// ---- Numbering ------------------------------------------------------------------------

int32_t AppendEntry(CCollection& coll, const RegisterEntry& e)
{
    // Growing the vector can move the entries, so references into it do not survive this call;
    // callers keep the index. emplace leaves an existing RIN at its first entry.
    const int32_t index = (int32_t)RegisterBook(coll).entries.size();
    RegisterBook(coll).entries.push_back(e);
    Reg(coll).entryOfRin.emplace(e.rin, index);
    // Entries and pages both add to recordCount, which OverLimit measures.
    ++RegisterBook(coll).recordCount;
    return index;
}

// 0 when the marriage cannot be read or has no partner. For a RIN that is not the husband the
// husband is returned.
int32_t SpouseOf(int32_t marriage, int32_t rin)
{
    int32_t husband = 0, wife = 0;
    if (!GetSpouses(marriage, husband, wife))
        return 0;
    return husband == rin ? wife : husband;
}

// Numbers the children and the marriages of entry i; 1 to go on, 0 on
// failure (the collection then ends, keeps (2)).
int AssignRegisterNumbers(CCollection& coll, ICollectProgress* progress, int32_t i)
{
    const BookOptions& o = Reg(coll).options;
    // A copy, not a reference: AppendEntry below may move the vector. The family fields are put
    // back into the stored entry at the end.
    RegisterEntry e = RegisterBook(coll).entries[(size_t)i];
    CIndividual person;
    if (!K5_GetRecord(e.rin, kKindIndividual, &person, 0, kNavExact)) {
        ReadError(coll, e.rin);
        return 0;
    }
    bookprogress::Pump(coll, progress);
    if (CollectCancelled(progress))
        return 0;
    // In a web book just the first entry writes its row here, while a printed book writes one for
    // every entry. Position 0 stands for the entry's own person.
    if (BookCollection(coll).indexWanted && (Printed(coll) || e.number == 1))
        WriteBookIndexRecord(coll, e.rin, 0, i, e.number, RegisterBook(coll).nextNumber);
    if (Repeats(coll)) {
        RegisterRinRecord r;
        ReadRegisterRinRecord(coll, e.rin, r);
        if (!r.number)
            r.number = e.number;
        // expanded marks a RIN whose families were already numbered. With repeat 0 a second pass
        // stops here; with repeat 1 it goes on.
        if (r.expanded && o.repeat != 1)
            return 1;
        r.expanded = 1;
        WriteRinRecord(coll, e.rin, r);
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
            m.handle = Handle32(coll);
            // Children count only while the entry is above the last generation, so a marriage
            // without a known spouse is left out there even when it has children.
            const bool children = e.generation < o.generations && CountOf(mrin, kRelChildren, 0) > 0;
            if (!m.spouse && !children)
                continue;   // neither a spouse nor a child to tell
            marriages.push_back(m);
        }
        e.familyCount = (int32_t)marriages.size();
        e.familyOffset = Reserve(coll, e.familyCount, kRegisterMarriageSize);
    } else {
        // Reads back what the parent's pass wrote for this person; familiesUsed tells how many
        // records were really written.
        for (int k = 0; k < e.familiesUsed; ++k) {
            uint8_t b[kRegisterMarriageSize];
            if (ReadBookLinkEntry(coll, e, k, b))
                marriages.push_back(DecodeRegisterMarriage(b));
        }
    }
    if (marriages.empty()) {
        RegisterBook(coll).entries[(size_t)i] = e;
        return 1;
    }

    int32_t position = 0;
    for (size_t k = 0; k < marriages.size(); ++k) {
        RegisterMarriageRecord& m = marriages[k];
        ++position;
        if (BookCollection(coll).indexWanted && m.spouse && (Printed(coll) || e.placedId != 0))
            WriteBookIndexRecord(coll, m.spouse, position, i, e.number, RegisterBook(coll).nextNumber);
        // With 3 generations the entries of generations 1 and 2 list their children; those of the
        // third do not.
        if (e.generation < o.generations) {
            const std::vector<int32_t> children = RelationList(m.mrin, kRelChildren, CountOf(m.mrin, kRelChildren, 0));
            m.childCount = (int32_t)children.size();
            // The whole array is reserved before the first child is handled, because the
            // children's own marriages are reserved in between and would break it up.
            m.childOffset = Reserve(coll, m.childCount, kRegisterChildSize);
            m.childrenUsed = 0;
            for (int32_t child : children) {
                ++position;
                RegisterChildNode c;
                // A number is used up for each child line, also for a person who was numbered
                // before.
                c.number = RegisterBook(coll).nextNumber++;
                c.rin = child;
                c.handle = Handle32(coll);
                // A child gets its own entry only when that entry could list children again. With
                // 3 generations, a child of a generation-2 entry fails 3 < 3 and is described on
                // the spot.
                const bool descendants = e.generation + 1 < o.generations && K5_HasChildren(child, kKindIndividual);
                RegisterRinRecord r;
                // True for a RIN that got a number earlier in the walk; with repeat 2 it is always
                // false.
                const bool numbered = Repeats(coll) && ReadRegisterRinRecord(coll, child, r) && r.number != 0;
                if (BookCollection(coll).indexWanted && (!numbered || o.repeat == 2 || Printed(coll)))
                    WriteBookIndexRecord(coll, child, position, i, c.number, RegisterBook(coll).nextNumber);
                bool describedHere = false;
                if (numbered) {
                    c.repeated = 1;
                    // With repeat 0 the child becomes a bare reference: node and marriage are
                    // stored now and the rest is skipped, so no entry, file record or spouse rows
                    // arise. The marriage is written too, so that its stored childrenUsed includes
                    // this node.
                    if (o.repeat == 0) {
                        c.noEntry = descendants ? 0 : 1;
                        if (!WriteChildNode(coll, m, m.childrenUsed++, c) || !WriteEntryMarriage(coll, e, (int)k, m))
                            return 0;
                        continue;
                    }
                }
                int32_t own = -1;   // the child's entry
                bool newEntry = false;
                if (descendants) {
                    // Looked up among all entries, the first person included, so a RIN reached by
                    // two lines shares one entry and its families are not numbered twice.
                    const auto found = Reg(coll).entryOfRin.find(child);
                    if (found != Reg(coll).entryOfRin.end()) {
                        own = found->second;   // one entry per RIN: the existing one
                    } else {
                        RegisterEntry ce;
                        ce.number = c.number;
                        // 0 marks an entry for a person already numbered elsewhere;
                        // BuildRegisterEntry tells it as a reference. The RIN itself stays in
                        // ce.rin.
                        ce.placedId = numbered ? 0 : child;
                        ce.rin = child;
                        ce.generation = e.generation + 1;
                        // Provisional for web books: PlaceWebEntry sets the page when the walk
                        // reaches the entry.
                        ce.page = Web(coll) ? coll.nextPage : 0;
                        ce.parent = i;
                        own = AppendEntry(coll, ce);
                        newEntry = true;
                    }
                    // Counted from 1 so that 0 can mean no entry: index 4 is stored as 5, and
                    // MeasureEndNotes takes the 1 off again.
                    c.ownEntry = own + 1;
                } else {
                    c.noEntry = 1;
                    describedHere = true;
                }
                if (!numbered && Repeats(coll))
                    WriteRinRecord(coll, child,
                                   RegisterRinRecord{c.number, 0, descendants ? own : i, descendants ? 0 : position});
                // The child's marriages: reserved by its own new entry or by the node.
                if (newEntry || describedHere) {
                    const std::vector<int32_t> own_m =
                        RelationList(child, kRelMarriages, CountOf(child, kRelSpouses, 1));
                    const int32_t offset = Reserve(coll, (int)own_m.size(), kRegisterMarriageSize);
                    if (newEntry) {
                        RegisterBook(coll).entries[(size_t)own].familyCount = (int32_t)own_m.size();
                        RegisterBook(coll).entries[(size_t)own].familyOffset = offset;
                    } else {
                        c.marriageCount = (int32_t)own_m.size();
                        c.marriageOffset = offset;
                    }
                    for (size_t mm = 0; mm < own_m.size(); ++mm) {
                        RegisterMarriageRecord cm;
                        cm.mrin = own_m[mm];
                        cm.spouse = SpouseOf(cm.mrin, child);
                        cm.handle = Handle32(coll);
                        if (e.generation + 1 <= o.generations) {
                            uint8_t b[kRegisterMarriageSize];
                            EncodeMarriage(cm, b);
                            if (newEntry) {
                                // Fetched anew in each round and not held across an AppendEntry,
                                // so the reference cannot go stale.
                                RegisterEntry& ce = RegisterBook(coll).entries[(size_t)own];
                                if (!WriteRecord(coll, ce.familyOffset, ce.familyCount, ce.familiesUsed, b,
                                                 kRegisterMarriageSize))
                                    return 0;
                                // Raised after the write, so the count never includes a record
                                // that is not in the file.
                                ++ce.familiesUsed;
                            } else {
                                if (!WriteChildMarriage(coll, c, c.marriagesUsed, cm))
                                    return 0;
                                ++c.marriagesUsed;
                            }
                        }
                        if (BookCollection(coll).indexWanted && cm.spouse && describedHere &&
                            (!numbered || o.repeat == 2))
                            WriteBookIndexRecord(coll, cm.spouse, position + 256 * (int32_t)(mm + 1), i, c.number,
                                                 RegisterBook(coll).nextNumber);
                    }
                }
                // Written after the child's marriages, since the offset, the number used and the
                // own entry are known only by then.
                if (!WriteChildNode(coll, m, m.childrenUsed++, c))
                    return 0;
            }
        }
        // Written after its children for the same reason: the reader needs the final childOffset
        // and childrenUsed.
        if (!WriteEntryMarriage(coll, e, (int)k, m))
            return 0;
    }
    // Looked up again by index, because the entries appended above may have moved the vector. The
    // family fields alone are copied, which leaves the rest of the stored entry as it is.
    RegisterEntry& stored = RegisterBook(coll).entries[(size_t)i];
    stored.familyCount = e.familyCount;
    stored.familyOffset = e.familyOffset;
    stored.familiesUsed = std::max(stored.familiesUsed, (int32_t)marriages.size());
    // WriteRinRecord returns nothing, so a failure in it shows up just in this flag.
    return Reg(coll).failed ? 0 : 1;
}

// ---- Layout ----------------------------------------------------------------------------

// Begins a printed page of entry i, keeps (2) when it cannot be added.
bool NewPage(CCollection& coll, ICollectProgress* progress, int32_t i, int32_t pageInRecord, int32_t part,
             int32_t startItem, int32_t highlight, int32_t linesDone, int32_t pagesOfRecord)
{
    if (!AppendBookPage(coll, progress, i, part, startItem, highlight, linesDone,
                        BookCollection(coll).textFonts.currentStyle)) {
        Reg(coll).failed = true;
        return false;
    }
    // The page just added is the last one in the list; its two remaining fields are filled in
    // here.
    auto* page = static_cast<ReportPageEntry*>(coll.pageIndex.back().get());
    page->pageInRecord = pageInRecord;
    page->pagesOfRecord = pagesOfRecord;
    ++RegisterBook(coll).recordCount;
    return true;
}

// nextPage is the number the next page will get, so the page begun last is one less.
int CurrentPage(CCollection& coll) { return coll.nextPage - 1; }

// The indicators are told from the second generation on.
EntryTextOptions TextOptions(CCollection& coll, int generation)
{
    const BookOptions& o = Reg(coll).options;
    EntryTextOptions t = BookEntryTextOptions(coll, generation, 2, Reg(coll).confidential, &Reg(coll).footnotes);
    const bool chapters = o.sourceNotes && o.endChapter;
    // When sources stand at the end of the chapters, footnotes are scoped by the chapter marks and
    // the generation; otherwise null and 0 leave the book undivided. This changes the shared
    // footnote state, so the options are taken anew for each text.
    Reg(coll).footnotes.scopeStarts = chapters ? BookCollection(coll).chapterMarks.get() : nullptr;
    Reg(coll).footnotes.chapter = chapters ? generation : 0;
    return t;
}

// Where a text of an entry lies: the marriage, the child lines before it
// and its start item, for the pages it begins.
struct Place {
    // NewPage stores these values in each page the text begins, so that drawing can take up at the
    // right place.
    int32_t entry;
    int32_t marriage;
    int32_t childLines;
    // 0 the person, 1 a spouse, 2 the children's heading, 3 + j child j, 259 + j + 256 x mm
    // marriage mm of child j, with j and mm counted from 0.
    int32_t startItem;
};

// Flows one text; the page of its first line goes to *firstPage. False on failure.
bool Flow(CCollection& coll, ICollectProgress* progress, const std::wstring& text, const Place& at, int firstWidth,
          int width, int narrowing, bool* photo, int startLeft, int32_t* firstPage)
{
    const BookOptions& o = GetBookOptions(coll);
    BookTextFlow flow;
    flow.dc = o.dc;
    flow.fonts = &BookCollection(coll).textFonts;
    flow.firstWidth = firstWidth;
    flow.width = width;
    // The lower bound of 1 keeps a narrow column from giving an estimate of 0.
    flow.firstEstimate = std::max(1, firstWidth / 85);
    flow.estimate = std::max(1, width / 85);
    flow.narrowing = narrowing;
    flow.photoLines = GetBookMeasures(coll).photoLines;
    flow.photo = photo;
    flow.startLeft = startLeft;
    flow.paragraphBreaks = true;
    // The first line is placed on this page, or on the next when fewer
    // than 2 half-lines are left.
    const int32_t pageOfFirstLine = CurrentPage(coll) + (BookCollection(coll).linesLeft < 2 && !text.empty() ? 1 : 0);
    // pageOfFirstLine is worked out before this call, because the pages begun during the flow move
    // the current page on.
    const int lines = FlowBookText(coll, text.c_str(), flow, [&](int offset, int) {
        return NewPage(coll, progress, at.entry, at.marriage, 0, at.startItem, RegisterBook(coll).childLines, offset,
                       at.childLines);
    });
    // Negative when a page could not be begun. NewPage has then set the failure flag, and
    // *firstPage keeps its old value.
    if (lines < 0)
        return false;
    if (firstPage)
        *firstPage = pageOfFirstLine;
    return true;
}

// Measures notes of a person of entry i (embedded: part 8; at the end:
// part 1, the section's first page part 5). 1 measured, 0 nothing, -1 failed.
int MeasureRegisterNotes(CCollection& coll, ICollectProgress* progress, const std::wstring& text, const Place& at,
                         int part, int width, bool* photo, int startLeft, int numberIndent, int32_t* notesPage)
{
    if (text.empty())
        return 0;
    const BookOptions& o = GetBookOptions(coll);
    // The notes font has to be selected while lines are measured, or the breaks would be those of
    // another font; it stays selected until this function returns.
    const scoped::Select selected(o.dc,
                                  o.notesFont ? (HGDIOBJ)o.notesFont : (HGDIOBJ)BookCollection(coll).notesFonts.plain);
    // A new page has no photo beside the text, so the flag is cleared and the lines get their full
    // width back.
    auto page = [&](int p, int offset) {
        if (photo)
            *photo = false;
        return NewPage(coll, progress, at.entry, at.marriage, p, at.startItem, RegisterBook(coll).childLines, offset,
                       at.childLines);
    };
    // Embedded notes take one half-line of space after the text before them and start no section.
    if (part == 8) {
        BookCollection(coll).linesLeft -= 1;
    } else {
        // The first notes at the end open the section on a fresh page, part 1 + 4 = 5, and 7
        // half-lines go to its head.
        if (!BookCollection(coll).notesStarted) {
            if (!page(part + 4, 0))
                return -1;
            BookCollection(coll).notesStarted = 1;
            BookCollection(coll).linesLeft -= 7;
        }
        // With fewer than 4 half-lines left the notes begin on the next page. The page number is
        // taken after this step, or it could name the page before.
        if (BookCollection(coll).linesLeft < 4 && !page(part, 0))
            return -1;
        BookCollection(coll).linesLeft -= 2;
        if (notesPage)
            *notesPage = CurrentPage(coll);
    }
    BookTextFlow flow = NotesTextFlow(coll, BookCollection(coll).notesFonts, width, std::max(1, width / 85), photo,
                                      startLeft, numberIndent);
    const bool measured = ForEachNotesParagraph(text, [&](int offset, const std::wstring& paragraph) {
        // A page begun inside a paragraph records its offset in the whole notes text, so each
        // paragraph's own start is added to it.
        flow.offsetBase = offset;
        if (FlowBookText(coll, paragraph.c_str(), flow, [&](int at, int) { return page(part, at); }) < 0)
            return false;
        BookCollection(coll).linesLeft -= 1;
        return true;
    });
    if (!measured)
        return -1;
    // Each paragraph was followed by a blank half-line; the one after the last is given back.
    BookCollection(coll).linesLeft += 1;
    return 1;
}

std::wstring NotesOf(CCollection& coll, int32_t rin)
{
    const BookOptions& o = Reg(coll).options;
    return o.otherNotes ? GetBookNotesText(rin, Reg(coll).notes) : std::wstring();
}

bool EmbeddedNotes(CCollection& coll) { return Reg(coll).options.otherNotes && Reg(coll).options.embedNotes; }

// The notes embedded after a person's text, when the book embeds them;
// `notes` becomes 1 when a paragraph was measured, else 0. False when a page
// could not be begun.
bool MeasureEmbeddedNotes(CCollection& coll, ICollectProgress* progress, int32_t rin, const Place& at, int width,
                          bool* photo, int startLeft, int numberIndent, int& notes)
{
    notes = 0;
    if (!EmbeddedNotes(coll) || rin == 0)
        return true;
    const int r =
        MeasureRegisterNotes(coll, progress, NotesOf(coll, rin), at, 8, width, photo, startLeft, numberIndent, nullptr);
    if (r < 0)
        return false;
    notes = r;
    return true;
}

// After a text and its notes beside the photo: the entry goes on below the photo.
void EndPhoto(CCollection& coll, bool photo, int startLeft, int extra)
{
    // Half-lines are counted downward, so the photo ends at startLeft - lines. From 60 with a
    // photo of 20, a text that stopped at 50 is taken down to 40, while one that ran on to 30 is
    // already below the photo and stays.
    const int lines = GetBookMeasures(coll).photoLines;
    if (photo && startLeft < lines + BookCollection(coll).linesLeft + 1)
        BookCollection(coll).linesLeft = std::min(BookCollection(coll).linesLeft, startLeft - lines - extra);
}

// Lays entry i out; 1 done, 0 a reference entry only, -1 on failure.
int BuildRegisterEntry(CCollection& coll, ICollectProgress* progress, int32_t i)
{
    bookprogress::Pump(coll, progress);
    if (CollectCancelled(progress))
        return -1;
    const BookOptions& o = GetBookOptions(coll);
    const BookMeasures& pm = GetBookMeasures(coll);
    // A reference is good here, unlike in the numbering: no entries are added any more during the
    // layout.
    RegisterEntry& e = RegisterBook(coll).entries[(size_t)i];
    const int CLstart = RegisterBook(coll).childLines;
    (void)CLstart;
    const bool reference = e.placedId == 0 && o.repeat < 2;
    const bool photoArea = BookHasPhotoArea(coll, e.rin);
    // The generation was set to 1 before the first entry, so that one goes on under the opening
    // page's head; the other branch starts a chapter.
    if (e.generation == BookCollection(coll).generation) {
        if (reference) {
            if (BookCollection(coll).linesLeft < 2 && !NewPage(coll, progress, i, 0, 0, 0, 0, 0, 0))
                return -1;
            e.page = CurrentPage(coll);
            // With repeat 0 a reference is all that is told: 5 half-lines, and its marriages are
            // passed over.
            if (o.repeat == 0) {
                BookCollection(coll).linesLeft -= 5;
                return 0;
            }
        } else {
            // Besides the 2 half-lines for a first line, a photo must fit whole, since it cannot
            // be split between pages.
            if ((BookCollection(coll).linesLeft < 2 || (photoArea && BookCollection(coll).linesLeft < pm.photoLines)) &&
                !NewPage(coll, progress, i, 0, 0, 0, RegisterBook(coll).childLines, 0, 0))
                return -1;
            e.page = CurrentPage(coll);
        }
    } else {
        // The finished chapter is closed before the generation changes: the mark ends its
        // citations and the footnotes are measured under the old generation number.
        if (o.sourceNotes && o.endChapter) {
            BookCollection(coll).chapterMarks->push_back((int32_t)Reg(coll).footnotes.citations.size());
            MeasureBookFootnotes(coll, BookCollection(coll).generation, progress, BookCollection(coll).notesFonts);
        }
        BookCollection(coll).generation = e.generation;
        // A chapter goes on in the same page only if the options ask for no new page and its 8
        // half-lines of heading plus some text, or the photo, still fit.
        const int need = photoArea ? pm.photoLines + 5 : 10;
        if (!o.newPage && !o.endChapter && BookCollection(coll).linesLeft >= need) {
            BookCollection(coll).linesLeft -= 8;
        } else {
            if (!NewPage(coll, progress, i, 0, 4, 0, RegisterBook(coll).childLines, 0, 0))
                return -1;
            BookCollection(coll).linesLeft = HalfLines(coll) - 5;
        }
        e.page = CurrentPage(coll);
        if (reference && o.repeat == 0) {
            BookCollection(coll).linesLeft -= 3;
            return 0;
        }
    }

    // The person.
    int L0 = BookCollection(coll).linesLeft;
    wchar_t number[24];
    swprintf(number, 24, L"%lu.  ", (unsigned long)e.number);
    SIZE size{};
    GetTextExtentScript(o.dc, number, (int)wcslen(number), &size);
    // A number up to 400 wide fits the hanging space of the first line; just the excess narrows
    // it. A width of 520 gives 120, one of 300 gives 0.
    const int indent = std::max(0, (int)size.cx - 400);
    bool photo = photoArea;
    int F = 0;
    int pos = 0;
    std::wstring text;
    if (e.placedId != 0) {
        std::vector<LineageItem> lineage;
        // Follows the parent links, nearest ancestor first; the guard ends the walk after 1000
        // steps.
        for (int32_t p = e.parent, guard = 0; p >= 0 && guard < 1000;
             p = RegisterBook(coll).entries[(size_t)p].parent, ++guard)
            lineage.push_back(LineageItem{RegisterBook(coll).entries[(size_t)p].rin, 0});
        BuildBookPersonText(e.rin, text, (long)e.number, 0, &lineage, 0, 0, TextOptions(coll, e.generation));
        const int narrowing = pm.photoWidth + (pm.photoMode == 1 ? indent : 0);
        // The first line is shorter by the number's excess and the photo. e.page is set again,
        // since the first line may have gone to the next page.
        if (!Flow(coll, progress, text, Place{i, 0, 0, 0}, o.textWidth - (photoArea ? pm.photoWidth : 0) - indent - 400,
                  o.textWidth - 400, narrowing, &photo, L0, &e.page))
            return -1;
        if (!MeasureEmbeddedNotes(coll, progress, e.rin, Place{i, 0, 0, 0}, o.textWidth - 650, &photo, L0, indent, F))
            return -1;
        EndPhoto(coll, photo, L0, 0);
    } else {
        BookCollection(coll).linesLeft -= 2;   // a reference entry (repeat 1)
    }

    // Its marriages and their children.
    for (int k = 0; k < e.familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(coll, e, k, b))
            continue;
        RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        if (e.placedId != 0 && k > 0)
            BookCollection(coll).linesLeft -= 1;
        // Without a known spouse the children follow directly, and the record is not written
        // again, as it has no page to keep.
        if (m.spouse) {
            BookCollection(coll).linesLeft -= 1;
            const bool spousePhoto = BookHasPhotoArea(coll, m.spouse);
            // Page breaks are decided before the text is measured, so that its first line, and a
            // photo beside it, start on a page with room.
            if ((BookCollection(coll).linesLeft < 2 ||
                 (spousePhoto && BookCollection(coll).linesLeft < pm.photoLines)) &&
                !NewPage(coll, progress, i, k, 0, 1, RegisterBook(coll).childLines, 0, pos))
                return -1;
            L0 = BookCollection(coll).linesLeft;
            photo = spousePhoto;
            text.clear();
            // The marriage is numbered in the text only when there are at least two; 0 leaves the
            // number out.
            BuildBookSpouseText(e.rin, text, m.mrin, e.familiesUsed >= 2 ? k + 1 : 0, TextOptions(coll, e.generation));
            if (!Flow(coll, progress, text, Place{i, k, pos, 1}, o.textWidth - (spousePhoto ? pm.photoWidth : 0) - 400,
                      o.textWidth - 400, pm.photoWidth, &photo, L0, &m.page))
                return -1;
            if (!MeasureEmbeddedNotes(coll, progress, m.spouse, Place{i, k, pos, 1}, o.textWidth - 650, &photo, L0, 0,
                                      F))
                return -1;
            EndPhoto(coll, photo, L0, 0);
            if (!WriteEntryMarriage(coll, e, k, m))
                return -1;
        }
        if (m.childrenUsed <= 0)
            continue;
        if (e.placedId != 0) {
            BookCollection(coll).linesLeft -= 1;
            // Keeps the heading from standing at the foot of a page without a child below it. F is
            // 1 when notes came just before or a page has just begun, and the heading's text
            // depends on it.
            if (BookCollection(coll).linesLeft < 5) {
                if (!NewPage(coll, progress, i, k, 0, 2, RegisterBook(coll).childLines, 0, pos))
                    return -1;
                F = 1;
            }
        }
        text.clear();
        BuildChildrenHeading(m.mrin, F, text, o.capSurname, 0, 0);
        if (!Flow(coll, progress, text, Place{i, k, pos, 2}, o.textWidth - 400, o.textWidth - 400, 0, nullptr, 0,
                  nullptr))
            return -1;
        for (int j = 0; j < m.childrenUsed; ++j) {
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(coll, m, j, cb))
                continue;
            RegisterChildNode c = DecodeRegisterChild(cb);
            BookCollection(coll).linesLeft -= 1;
            // Runs on through the whole book and is handed to the pages begun from here on.
            ++RegisterBook(coll).childLines;
            const bool childPhoto = BookHasPhotoArea(coll, c.rin);
            const Place at{i, k, pos, 3 + j};
            if (BookCollection(coll).linesLeft < 2 &&
                !NewPage(coll, progress, i, k, 0, 3 + j, RegisterBook(coll).childLines, 0, pos))
                return -1;
            // A repeated child takes the short form unless the book repeats in full or the child
            // has an entry of its own; the branches below then handle it.
            if (c.repeated && !(o.repeat == 2 || (!c.noEntry && c.ownEntry))) {
                BookCollection(coll).linesLeft -= 2;   // a reference to where the child is told
                c.page = CurrentPage(coll);
            } else if (!c.noEntry) {
                // The full text comes with the child's own entry, so the child's line gives the
                // details alone.
                text.clear();
                BuildBookChildDetails(c.rin, text, o.numberOption, o.capSurname, 0, 0);
                if (!Flow(coll, progress, text, at, o.textWidth - 1400, o.textWidth - 1400, 0, nullptr, 0, &c.page))
                    return -1;
            } else {
                // This child has no entry, so its text, notes, photo and marriages are all laid
                // out here and need the photo's height first.
                if (childPhoto && BookCollection(coll).linesLeft < pm.photoLines &&
                    !NewPage(coll, progress, i, k, 0, 3 + j, RegisterBook(coll).childLines, 0, pos))
                    return -1;
                L0 = BookCollection(coll).linesLeft;
                photo = childPhoto;
                text.clear();
                BuildBookPersonText(c.rin, text, 0, 0, nullptr, 0, 0, TextOptions(coll, e.generation));
                if (!Flow(coll, progress, text, at, o.textWidth - (childPhoto ? pm.photoWidth : 0) - 1400,
                          o.textWidth - 1400, pm.photoWidth, &photo, L0, &c.page))
                    return -1;
                if (!MeasureEmbeddedNotes(coll, progress, c.rin, at, o.textWidth - 1650, &photo, L0, 0, F))
                    return -1;
                EndPhoto(coll, photo, L0, 1);
                for (int mm = 0; mm < c.marriagesUsed; ++mm) {
                    uint8_t mb[kRegisterMarriageSize];
                    if (!ReadBookIndexEntry(coll, c, mm, mb))
                        continue;
                    RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
                    if (F)
                        BookCollection(coll).linesLeft -= 1;
                    text.clear();
                    // -1 means that there is no text for this marriage; it takes no page and no
                    // space.
                    if (BuildBookSpouseText(c.rin, text, cm.mrin, c.marriagesUsed >= 2 ? mm + 1 : 0,
                                            TextOptions(coll, e.generation)) == -1)
                        continue;
                    // Child 2 (j = 1) in its second marriage (mm = 1) gives 516; less 3 that is
                    // 513, or 1 + 2 x 256.
                    const int item = 259 + j + 256 * mm;
                    const bool sp = cm.spouse && BookHasPhotoArea(coll, cm.spouse);
                    if ((BookCollection(coll).linesLeft < 2 ||
                         (sp && BookCollection(coll).linesLeft < pm.photoLines)) &&
                        !NewPage(coll, progress, i, k, 0, item, RegisterBook(coll).childLines, 0, pos))
                        return -1;
                    L0 = BookCollection(coll).linesLeft;
                    photo = sp;
                    if (!Flow(coll, progress, text, Place{i, k, pos, item},
                              o.textWidth - (sp ? pm.photoWidth : 0) - 1400, o.textWidth - 1400, pm.photoWidth, &photo,
                              L0, &cm.page))
                        return -1;
                    if (!WriteChildMarriage(coll, c, mm, cm))
                        return -1;
                    if (!MeasureEmbeddedNotes(coll, progress, cm.spouse, Place{i, k, pos, item}, o.textWidth - 1650,
                                              &photo, L0, 0, F))
                        return -1;
                    EndPhoto(coll, photo, L0, 0);
                }
            }
            // Written back with the page found above; references and index rows get the page from
            // this record.
            if (!WriteChildNode(coll, m, j, c))
                return -1;
            // Counts the child lines finished in this entry, across its marriages. Unlike the
            // numbering's position it leaves the spouses out.
            ++pos;
        }
    }
    BookCollection(coll).linesLeft -= 3;
    return 1;
}

// Phase 3: the notes at the end of the book of entry i. False on failure.
bool MeasureEndNotes(CCollection& coll, ICollectProgress* progress, int32_t i)
{
    const BookOptions& o = GetBookOptions(coll);
    RegisterEntry& e = RegisterBook(coll).entries[(size_t)i];
    // A reference entry has its notes where the person was first told, so it is passed over unless
    // the book repeats in full.
    if (!(e.placedId != 0 || o.repeat == 2))
        return true;
    const int width = o.textWidth - 400;
    // Nobody, and a person without notes, give 0 and take no space; after notes that were measured
    // a half-line is left free.
    auto measure = [&](int32_t rin, int k, int item, int32_t* notesPage) {
        if (!rin)
            return 0;
        const int r = MeasureRegisterNotes(coll, progress, NotesOf(coll, rin), Place{i, k, 0, item}, 1, width, nullptr,
                                           0, 0, notesPage);
        if (r > 0)
            BookCollection(coll).linesLeft -= 1;
        return r;
    };
    // The first person has no parent entry in the book and so is measured here, with the spouses
    // below. The others are reached as children of an entry, which keeps their notes from being
    // measured again under their own.
    if (i == 0 && measure(e.rin, 0, 0, &e.notesPage) < 0)
        return false;
    for (int k = 0; k < e.familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(coll, e, k, b))
            continue;
        RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        if (i == 0) {
            if (measure(m.spouse, k, 1, &m.notesPage) < 0)
                return false;
            if (m.notesPage && !WriteEntryMarriage(coll, e, k, m))
                return false;
        }
        for (int j = 0; j < m.childrenUsed; ++j) {
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(coll, m, j, cb))
                continue;
            RegisterChildNode c = DecodeRegisterChild(cb);
            // The notes of a repeated person stand with the first mention.
            if (c.repeated)
                continue;
            if (measure(c.rin, k, 3 + j, &c.notesPage) < 0)
                return false;
            if (c.notesPage && !WriteChildNode(coll, m, j, c))
                return false;
            // The spouses: of the child's own entry, else of the node.
            RegisterEntry* own = c.ownEntry > 0 && c.ownEntry <= (int32_t)RegisterBook(coll).entries.size()
                                     ? &RegisterBook(coll).entries[(size_t)c.ownEntry - 1]
                                     : nullptr;
            const int spouses = own ? own->familiesUsed : c.marriagesUsed;
            for (int mm = 0; mm < spouses; ++mm) {
                uint8_t mb[kRegisterMarriageSize];
                if (!(own ? ReadBookLinkEntry(coll, *own, mm, mb) : ReadBookIndexEntry(coll, c, mm, mb)))
                    continue;
                RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
                if (measure(cm.spouse, k, 259 + j + 256 * mm, &cm.notesPage) < 0)
                    return false;
                // Goes back to the array it was read from, the entry's or the node's; the other
                // one would put the page on a wrong marriage.
                if (cm.notesPage &&
                    !(own ? WriteEntryMarriage(coll, *own, mm, cm) : WriteChildMarriage(coll, c, mm, cm)))
                    return false;
            }
        }
    }
    return true;
}

// The 14,000 limit of a phase; told once (keeps (2)).
bool OverLimit(CCollection& coll, int phase)
{
    const int hpp = HalfLines(coll);
    // Starts from the entries and pages made so far and adds a guess at what is to come, so that a
    // book too large stops early.
    int64_t count = RegisterBook(coll).recordCount;
    // With 100 half-lines a page, 25 people are reckoned to a page, so 2500 numbers add 100. The
    // lower bounds of 1 avoid a division by zero on very short pages.
    if (Printed(coll) && phase < 3)
        count += RegisterBook(coll).nextNumber / std::max(1, hpp / 4);
    if (Printed(coll) && BookCollection(coll).indexWanted)
        count += coll.lineCounter / std::max(1, hpp / 2 - 2);
    if (count <= kBookPageLimit)
        return false;
    const UINT caption = phase == 1 ? IDS_MR_LIMIT_NUMBERING : phase == 2 ? IDS_MR_LIMIT_LAYOUT : IDS_MR_LIMIT_NOTES;
    Fail(coll, IDS_AHN_TOO_LARGE, caption);
    return true;
}

bool NotesAtTheEnd(CCollection& coll)
{
    const BookOptions& o = Reg(coll).options;
    return (o.otherNotes && !o.embedNotes) || (o.sourceNotes && !o.endChapter);
}

// Walks the entries once for each phase, one per step, in the order in which they were appended.
class RegisterWorker : public ICollectWorker {
public:
    explicit RegisterWorker(CCollection& collection) : coll(collection) {}
    bool Start(ICollectProgress* progress) override
    {
        const BookOptions& o = Reg(coll).options;
        if (o.rin < 1 || K5_GetRIN(o.rin, kRinIndividual, kNavExact) != o.rin) {
            ReadError(coll, o.rin);   // the start person is gone: nothing to number
            return true;
        }
        SetPhaseTexts(progress, IDS_MR_NUMBERING_STATUS, LoadStringText(IDS_CHART_ID_LABEL) + L" #:");
        RegisterEntry first;
        first.number = RegisterBook(coll).nextNumber++;
        first.placedId = first.rin = o.rin;
        first.generation = 1;
        first.page = Web(coll) ? coll.nextPage : 0;
        AppendEntry(coll, first);
        if (Repeats(coll))
            WriteRinRecord(coll, o.rin, RegisterRinRecord{1, 0, 0, 0});
        if (!NewPage(coll, progress, 0, 0, 4, 0, 2, 0, 0))
            return true;
        // A printed page keeps a running number of half-lines left, less 12 for the opening head.
        // In a web book the same field counts the entries on the page upward from 0.
        if (Printed(coll))
            BookCollection(coll).linesLeft = HalfLines(coll) - 12;
        else
            BookCollection(coll).linesLeft = 0;
        Reg(coll).phase = 1;
        m_next = 0;
        return Continue(progress);
    }
    // Steps until the work is done or stopped, or the slice is over (then
    // a continuation is posted).
    bool Continue(ICollectProgress* progress) override
    {
        // Several steps are done in one slice. Step answers true when the walk is over, whether
        // done, failed or cancelled; when the slice ends first, a continuation is asked for and
        // the place is kept in m_next.
        bookprogress::BeginSlice(coll);
        for (;;) {
            m_more = false;
            if (Step(progress))
                return true;
            if (!m_more)
                return false;
            if (bookprogress::SliceOver(coll)) {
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
        if (CollectCancelled(progress) || Reg(coll).failed)
            return true;
        // Taken anew in each step, because the numbering appends entries to the list it walks. The
        // list thus works as a queue and the book runs generation by generation.
        const int32_t count = (int32_t)RegisterBook(coll).entries.size();
        if (Reg(coll).phase == 1) {
            if (m_next < count) {
                const int32_t i = m_next++;
                bookprogress::Counter(coll, progress, (int)RegisterBook(coll).entries[(size_t)i].number);
                if (OverLimit(coll, 1))
                    return true;
                if (Web(coll))
                    PlaceWebEntry(i);
                if (!AssignRegisterNumbers(coll, progress, i))
                    return true;   // keeps (2): any failure ends the collection
                return Post(progress);
            }
            // A web book is complete after the numbering: its pages were assigned entry by entry
            // and nothing has to be measured.
            if (Web(coll))
                return true;
            SetPhaseTexts(progress, IDS_MR_LAYOUT_STATUS, LoadStringText(IDS_MR_PAGE_LABEL));
            bookprogress::Counter(coll, progress, 1, true);
            // The layout goes through the entries again from the first, with the chapter set back
            // to generation 1 to match it.
            Reg(coll).phase = 2;
            m_next = 0;
            BookCollection(coll).generation = 1;
            return Post(progress);
        }
        if (Reg(coll).phase == 2) {
            if (m_next < count) {
                const int32_t i = m_next++;
                if (OverLimit(coll, 2))
                    return true;
                // A reference (0) is as good as a full entry (1); below 0 the failure flag is set,
                // also after Cancel, so the half-made book is dropped.
                if (BuildRegisterEntry(coll, progress, i) < 0) {
                    Reg(coll).failed = true;
                    return true;
                }
                return Post(progress);
            }
            // Closes the last chapter: no change of generation follows that would do it in
            // BuildRegisterEntry.
            BookCollection(coll).chapterMarks->push_back((int32_t)Reg(coll).footnotes.citations.size());
            const BookOptions& o = Reg(coll).options;
            if (o.sourceNotes && o.endChapter)
                MeasureBookFootnotes(coll, BookCollection(coll).generation, progress, BookCollection(coll).notesFonts);
            if (!NotesAtTheEnd(coll))
                return Finish(progress);
            // Makes the first notes measured in phase 3 open their own section page.
            BookCollection(coll).notesStarted = 0;
            Reg(coll).phase = 3;
            m_next = 0;
            return Post(progress);
        }
        if (m_next < count) {
            const int32_t i = m_next++;
            if (OverLimit(coll, 3))
                return true;
            bookprogress::Pump(coll, progress);   // Cancel gets through between entries
            if (CollectCancelled(progress))
                return true;
            const BookOptions& o = Reg(coll).options;
            if (o.otherNotes && !o.embedNotes && !MeasureEndNotes(coll, progress, i)) {
                Reg(coll).failed = true;
                return true;
            }
            // One mark for each entry here, even without notes. The book's footnotes are measured
            // after the last entry, with 0 for the generation.
            BookCollection(coll).chapterMarks->push_back((int32_t)Reg(coll).footnotes.citations.size());
            if (m_next == count && o.sourceNotes && !o.endChapter)
                MeasureBookFootnotes(coll, 0, progress, BookCollection(coll).notesFonts);
            return Post(progress);
        }
        return Finish(progress);
    }

    // Web pages: 12 entries a page, a new page with every generation.
    void PlaceWebEntry(int32_t i)
    {
        RegisterEntry& e = RegisterBook(coll).entries[(size_t)i];
        // The entry is counted only when the generation stays the same; on a new page the count
        // restarts at 1 for the entry now placed.
        if (e.generation > BookCollection(coll).generation ||
            ++BookCollection(coll).linesLeft > kRegisterWebEntriesPerPage) {
            ++coll.nextPage;
            BookCollection(coll).linesLeft = 1;
            BookCollection(coll).generation = e.generation;
        }
        e.page = coll.nextPage - 1;
    }

    bool Finish(ICollectProgress* progress)
    {
        // The figure shown adds the estimated index pages to the pages already made.
        if (BookCollection(coll).indexWanted)
            bookprogress::Counter(coll, progress, coll.lineCounter / std::max(1, HalfLines(coll) / 2) + coll.nextPage,
                                  true);
        return true;
    }

    CCollection& coll;
    int32_t m_next = 0;
    bool m_more = false;   // the last step left more to do
};

} // namespace

int CollectModifiedRegisterBook(CCollection& coll, const BookOptions& options)
{
    const BookCollectionRun run(coll, options);
    // Clears what an earlier run left, the failure flag and the map by RIN included; an old map
    // would send people to entries that are gone.
    Reg(coll) = RegisterState();
    Reg(coll).options = options;
    BookOptions& o = Reg(coll).options;
    // Out-of-range options are brought to the nearest allowed value, since the numbering and the
    // layout compare with them directly.
    o.generations = std::max(1, std::min(o.generations, kRegisterMaxGenerations));
    o.repeat = std::max(0, std::min(o.repeat, 2));
    if (o.mode == 2)
        o.halfLinesPerPage = kRegisterWebEntriesPerPage;
    // Has to come before the next lines, which read through o.settings.
    TakeBookSettings(o);
    o.endChapter = o.settings->BkRptEndChap;
    o.actText = o.settings->BkRptActText;
    o.comments = o.settings->BkRptComments;
    Reg(coll).confidential = o.settings->BkRptConfident;
    Reg(coll).notes = ReadBookNotesFilter(*o.settings);
    StartBookCollection(coll, o, IDS_MR_BOOK);
    // The first person takes number 1, on which AssignRegisterNumbers relies to recognise the
    // first entry.
    RegisterBook(coll).nextNumber = 1;
    RegisterBook(coll).nodeEnd = 0;
    RegisterBook(coll).recordCount = 0;
    RegisterBook(coll).childLines = 0;   // keeps (4)
    RegisterBook(coll).entries.reserve(50);
    Reg(coll).highestRin = K5_GetHighestRecordNumber(kKindIndividual);
    // One record of 16 bytes per RIN up to the highest in the file; with repeat 2 no such file is
    // needed.
    if (o.repeat < 2 && !OpenCollectTempFile(coll, coll.tempFile, kRegisterTempStart, L"~JXDUPMR.TMP",
                                             PerRecordFileSize(Reg(coll).highestRin, 16), Reg(coll).highestRin, 16))
        return 0;
    // The file by RIN may be open already, so a failure here goes through FreeRegisterBook.
    if (!OpenCollectTempFile(coll, RegisterBook(coll).nodeFile, kNodeStart, L"~mrnodes.tmp", 65535, 0, 0)) {
        FreeRegisterBook(coll);
        return 0;
    }
    SetReportPictureMode(1);
    // The shared pointers have no owner behind them, so they delete nothing; the vectors stay with
    // the footnote state.
    OpenBookCitations(coll,
                      std::shared_ptr<std::vector<int32_t>>(std::shared_ptr<void>(), &Reg(coll).footnotes.citations),
                      std::shared_ptr<std::vector<uint8_t>>(std::shared_ptr<void>(), &Reg(coll).footnotes.repeatFlags),
                      kRegisterIndexStart, Reg(coll).highestRin);

    RegisterWorker worker(coll);
    const bool complete = RunCollection(options.host, worker, IDS_MR_PROGRESS, 0, true);
    Reg(coll).phase = 0;
    // Cancel, a failure and an empty book all end in 0, and what was collected is released.
    if (!complete || Reg(coll).failed || RegisterBook(coll).entries.empty()) {
        FreeRegisterBook(coll);   // after the dialog has ended
        return 0;
    }
    // The name-index pages: part 6 first, then part 2.
    return FinishBookCollection(coll, Web(coll), [&coll](int32_t row, bool first) {
        return NewPage(coll, nullptr, row, 0, first ? 6 : 2, 0, 0, 0, 0);
    });
}

void FreeRegisterBook(CCollection& coll)
{
    // Noted before the file is closed, because FreeBookCollection is told whether anything was
    // held.
    const bool nodes = RegisterBook(coll).nodeFile.IsOpen();
    // DropBookEntries stands on the left of the || so that it runs in any case; on the right an
    // open node file would skip it.
    const bool held = DropBookEntries(RegisterBook(coll).entries) || nodes;
    Reg(coll).entryOfRin.clear();
    RegisterBook(coll).nodeFile.Close();
    FreeBookCollection(coll, held);
}

const RegisterEntry* GetRegisterEntry(CCollection& coll, int n) { return BookEntryAt(RegisterBook(coll).entries, n); }

int GetRegisterPhase(CCollection& coll) { return Reg(coll).phase; }

// Gives the raw bytes of marriage k of an entry, to be taken apart with DecodeRegisterMarriage;
// false from the first unused record on.
bool ReadBookLinkEntry(CCollection& coll, const RegisterEntry& entry, int k, uint8_t out[kRegisterMarriageSize])
{
    return ReadRecord(coll, entry.familyOffset, entry.familiesUsed, k, out, kRegisterMarriageSize);
}

bool ReadBookNodeEntry(CCollection& coll, const RegisterMarriageRecord& marriage, int k,
                       uint8_t out[kRegisterChildSize])
{
    return ReadRecord(coll, marriage.childOffset, marriage.childrenUsed, k, out, kRegisterChildSize);
}

// Reads a marriage of a child described in place. A child with its own entry keeps its marriages
// there, so its node has none to give.
bool ReadBookIndexEntry(CCollection& coll, const RegisterChildNode& child, int k, uint8_t out[kRegisterMarriageSize])
{
    return ReadRecord(coll, child.marriageOffset, child.marriagesUsed, k, out, kRegisterMarriageSize);
}

// The inverse of EncodeMarriage. An offset of -1 for an empty array passes through the unsigned
// form and comes back as -1.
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

// The inverse of EncodeChild, field for field at the same offsets.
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

bool ReadRegisterRinRecord(CCollection& coll, int32_t rin, RegisterRinRecord& out)
{
    // Cleared first, so a failed read leaves number 0, which callers take as not numbered. With
    // repeat 2 the file is not open and the answer is always false.
    out = RegisterRinRecord();
    uint8_t b[16];
    if (!coll.tempFile.IsOpen() || !coll.tempFile.ReadRecord(rin, b, 16))
        return false;
    const BookRecordValues v = GetBookRecord(b);
    out = RegisterRinRecord{v[0], (int32_t)v[1], (int32_t)v[2], (int32_t)v[3]};
    return true;
}

// A number of 0 means that the person was never reached; page is then 0 and the result false.
// Otherwise the stored entry and position are turned into the page.
bool PrepareRegisterPage(CCollection& coll, int32_t rin, RegisterRinRecord& record, int32_t& page)
{
    page = 0;
    if (!ReadRegisterRinRecord(coll, rin, record) || !record.number)
        return false;
    return GetRegisterPlacePage(coll, record.entryIndex, record.position, page);
}

bool GetRegisterPlacePage(CCollection& coll, int32_t entryIndex, int32_t p, int32_t& page)
{
    page = 0;
    const RegisterEntry* e = GetRegisterEntry(coll, entryIndex);
    if (!e || p < 0)
        return false;
    // A low part of 0 is the entry's own person, whose page stands in the entry itself.
    if (p % 256 == 0) {
        page = e->page;
        return true;
    }
    const int32_t line = p % 256, m = p / 256;
    int32_t count = 0;
    for (int k = 0; k < e->familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(coll, *e, k, b))
            continue;
        const RegisterMarriageRecord mr = DecodeRegisterMarriage(b);
        // A marriage takes a line whether or not it has a spouse, as it did when the positions
        // were given out.
        if (++count == line) {
            page = mr.page;
            return true;
        }
        // The children are counted without being read; only the one on the wanted line is fetched
        // from the file.
        for (int j = 0; j < mr.childrenUsed; ++j) {
            if (++count != line)
                continue;
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(coll, mr, j, cb))
                return false;
            const RegisterChildNode c = DecodeRegisterChild(cb);
            if (m == 0) {
                page = c.page;
                return true;
            }
            // m counts the marriages from 1, the array from 0.
            uint8_t mb[kRegisterMarriageSize];
            if (!ReadBookIndexEntry(coll, c, m - 1, mb))
                return false;
            page = DecodeRegisterMarriage(mb).page;
            return true;
        }
    }
    // The line lies beyond the last one of the entry; page is still 0.
    return false;
}
