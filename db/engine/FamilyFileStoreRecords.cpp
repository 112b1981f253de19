// db/engine/FamilyFileStoreRecords.cpp
// Fixed-size records of every type: reading and writing with the identity
// the writers add, live/deleted states, new numbers, free lists and the
// in-memory counters of individuals and marriages. The per-type layout is
// the table of RecordTypes.h.
//
// Invariants:
//  (1) a record number, once handed out, stays in its type: live, or
//      deleted and on the free list, or popped and handed to a caller;
//  (2) individual numbers and index-node numbers move together;
//  (3) a free list's head and count change only together with the write
//      that makes them true; a failed write restores both;
//  (4) a number taken from a free list is handed out only when it lies in
//      1..highest and its record carries the deleted mark, so a damaged list
//      never hands out a live record or a number twice; the head left in
//      its place is 0 or such a number too, never the one handed out;
//  (5) a new number above the highest is handed out only when its place in
//      the blocks is all zero bytes, so a highest number that lies never
//      makes an add write over a record.
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/ListedState.h"

#include <objbase.h>
#include <bcrypt.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

namespace {

using namespace words;

constexpr int kIndGuid = 48;      // individual: 16-byte unique id
constexpr int kIndWord24 = 24;    // individual: last archive export time
constexpr int kMarGuid = 36;      // marriage: 16-byte unique id
constexpr int kMarTime = 0;       // marriage: creation time

bool AllZero(const uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// Random (version 4) ids, the system's random bytes drawn for 256 ids at a
// time: a new record is written far more often than one call for its 16
// bytes is worth. Each id is used once; where the system gives no random
// bytes, CoCreateGuid makes the id.
bool NextRandomGuid(GUID& g)
{
    static std::mutex lock;
    static uint8_t pool[256 * 16];
    static size_t used = sizeof pool;
    std::lock_guard<std::mutex> hold(lock);
    if (used == sizeof pool) {
        if (BCryptGenRandom(nullptr, pool, (ULONG)sizeof pool, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0) return false;
        used = 0;
    }
    const uint8_t* b = pool + used;
    g.Data1 = le::GetU32LE(b);
    g.Data2 = le::GetU16LE(b + 4);
    g.Data3 = (uint16_t)((le::GetU16LE(b + 6) & 0x0FFF) | 0x4000);   // version 4: random
    memcpy(g.Data4, b + 8, 8);
    g.Data4[0] = (uint8_t)((g.Data4[0] & 0x3F) | 0x80);             // the standard variant
    memset(pool + used, 0, 16);
    used += 16;
    return true;
}

// A new unique id, stored field by field in little-endian order.
void PutNewGuid(uint8_t* p)
{
    GUID g = {};
    if (!NextRandomGuid(g)) CoCreateGuid(&g);
    le::PutU32LE(p, g.Data1);
    le::PutU16LE(p + 4, g.Data2);
    le::PutU16LE(p + 6, g.Data3);
    memcpy(p + 8, g.Data4, 8);
}

// Adds what every write of the type carries: ids, time stamps, rings of one.
void AddIdentity(int type, int32_t n, uint8_t* rec)
{
    // A deleted individual or marriage keeps its free-list link in word 0,
    // the word a live marriage keeps its time in: it gets no identity.
    const bool deleted = (type == kTypeIndividual && rec[kIndSex] == 'D') ||
                         (type == kTypeMarriage && rec[97] == 'D');
    if ((type == kTypeIndividual || type == kTypeMarriage) && !deleted) {
        const int guid = type == kTypeIndividual ? kIndGuid : kMarGuid;
        const int time = type == kTypeIndividual ? kIndTime : kMarTime;
        if (AllZero(rec + guid, 16)) PutNewGuid(rec + guid);
        if (le::GetU32LE(rec + time) == 0) le::PutU32LE(rec + time, EngineSeconds());
    } else if (type == kTypeFamilyLink && rec[kLinkMark] != 'D') {
        if (le::GetI32LE(rec + kLinkMarriageRing) == 0) le::PutI32LE(rec + kLinkMarriageRing, n);
        if (le::GetI32LE(rec + kLinkChildRing) == 0) le::PutI32LE(rec + kLinkChildRing, n);
    }
}

} // namespace

// ---- Reading, writing, states --------------------------------------------------

int CFamilyFileStore::ReadRecord(int type, int32_t n, uint8_t* buf)
{
    const RecordTypeInfo* t = FindRecordType(type);
    if (!t) return 0;
    return ReadFixedRecord(buf, t->size, n, type, t->perBlock);
}

int CFamilyFileStore::WriteRecord(int type, int32_t n, uint8_t* buf)
{
    const RecordTypeInfo* t = FindRecordType(type);
    if (!t) return 0;
    AddIdentity(type, n, buf);
    return WriteFixedRecord(buf, t->size, n, type, t->perBlock);
}

int CFamilyFileStore::GetRecordState(int type, int32_t n, uint8_t* buf)
{
    const RecordTypeInfo* t = FindRecordType(type);
    if (!t) return 0;
    if (n < 1 || n > Highest(*t)) {
        memset(buf, 0, (size_t)t->size);
        return 0;
    }
    if (!ReadFixedRecord(buf, t->size, n, type, t->perBlock)) return 0;
    return IsDeletedImage(*t, buf) ? -1 : 1;
}

int GetListedState(CFamilyFileStore& store, int type, int32_t n, uint8_t* buf)
{
    const int state = store.GetRecordState(type, n, buf);
    if (state != 1 || !store.IsDamaged()) return state;
    return AllZero(buf, FindRecordType(type)->size) ? 0 : 1;
}

// The live records of a type in a file whose header was found damaged, by
// their records: its counters are not to be trusted there.
static int32_t CountListed(CFamilyFileStore& store, int type)
{
    uint8_t rec[kMaxRecordSize];
    int32_t live = 0;
    const int32_t highest = store.HeaderWord(FindRecordType(type)->slot + hdr::kSlotHighest);
    for (int64_t n = 1; n <= highest; ++n)  // 64 bits: ends also at the largest number
        if (GetListedState(store, type, (int32_t)n, rec) == 1) ++live;
    return live;
}

int CFamilyFileStore::IsRecordDeleted(int kind, int32_t n)
{
    switch (kind) {
    case CodeOf(kKindIndividual): case CodeOf(kKindMarriage): case CodeOf(kKindSource): case CodeOf(kKindRepository):
    case CodeOf(kKindCitation): case CodeOf(kKindEvent): case CodeOf(kKindEventType): case CodeOf(kKindFamilyLink):
        break;
    default:
        return 0;
    }
    const RecordTypeInfo* t = FindRecordTypeOfKind(kind);
    uint8_t rec[kMaxRecordSize];
    ReadFixedRecord(rec, t->size, n, t->type, t->perBlock);
    // An individual says deleted only by 'D'; an unreadable one reads as zeros.
    if (t->markForm == MarkForm::SexByte) return rec[t->markOffset] == 'D' ? 1 : 0;
    return IsDeletedImage(*t, rec) ? 1 : 0;
}

int CFamilyFileStore::RecordExistsByLetter(int32_t n, char letter)
{
    int type;
    switch (letter) {
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'I': case 'P': case 'R':
        type = kTypeIndividual;
        break;
    case 'G': case 'M': case 'S': type = kTypeMarriage; break;
    case 'U': case 'V': type = kTypeEvent; break;
    case 'p': type = kTypeFamilyLink; break;
    default: return 0;
    }
    uint8_t rec[kMaxRecordSize];
    return GetRecordState(type, n, rec) == 1 ? 1 : 0;
}

int CFamilyFileStore::KindOfType(int type)
{
    // Multimedia items and index nodes have no kind here.
    if (type == kTypeMedia) return 0;
    const RecordTypeInfo* t = FindRecordType(type);
    return t ? t->kind : 0;
}

int32_t CFamilyFileStore::GetHighestRecordNumber(int kind) const
{
    // Contacts are numbered but not counted through this query.
    if (kind == CodeOf(kKindContact)) return 0;
    const RecordTypeInfo* t = FindRecordTypeOfKind(kind);
    return t ? Highest(*t) : 0;
}

int32_t CFamilyFileStore::ApplyNavigation(int32_t n, int32_t highest, int code)
{
    switch (code) {
    case 109:  // this or next
        if (n < 1) n = 1;
        return n > highest ? 0 : n;
    case 110:  // this or previous
        if (n < 1) return 0;
        return n > highest ? highest : n;
    case 111:  // exact
        return n >= 1 && n <= highest ? n : 0;
    case 112:  // next
        if (n >= highest) return 0;
        return n + 1 < 1 ? 1 : n + 1;
    case 113:  // previous
        if (n <= 1) return 0;
        return n - 1 > highest ? highest : n - 1;
    default:
        return n;
    }
}

// Walks the deleted records of a type: 0 gives the free-list head, a deleted
// record its link, anything else 0.
static int32_t NextDeleted(CFamilyFileStore& store, int type, int32_t n)
{
    const RecordTypeInfo* t = FindRecordType(type);
    if (n == 0) return store.HeaderWord(t->slot + hdr::kSlotFreeHead);
    uint8_t rec[kMaxRecordSize];
    if (!store.ReadRecord(type, n, rec) || rec[t->markOffset] != 'D') return 0;
    return le::GetI32LE(rec + t->freeLink);
}

int32_t CFamilyFileStore::NextDeletedIndividual(int32_t n) { return NextDeleted(*this, kTypeIndividual, n); }

int32_t CFamilyFileStore::NextDeletedMarriage(int32_t n) { return NextDeleted(*this, kTypeMarriage, n); }

int CFamilyFileStore::GetSex(int32_t n)
{
    uint8_t rec[kMaxRecordSize];
    return GetRecordState(kTypeIndividual, n, rec) == 0 ? 0 : rec[kIndSex];
}

int CFamilyFileStore::SetIndividualTime(int32_t n, int kind, int32_t time)
{
    uint8_t rec[kMaxRecordSize];
    // A marriage keeps its change time in word 0 the same way.
    const int type = kind == CodeOf(kKindIndividual) ? kTypeIndividual : kind == CodeOf(kKindMarriage) ? kTypeMarriage : -1;
    if (type < 0 || GetRecordState(type, n, rec) != 1) return 0;
    le::PutI32LE(rec + (type == kTypeIndividual ? kIndTime : kMarTime), time);
    // Written as given: 0 leaves the record without a change time (a GEDCOM
    // record that had none), where a plain write would stamp the present.
    const RecordTypeInfo* t = FindRecordType(type);
    return WriteFixedRecord(rec, t->size, n, type, t->perBlock);
}

int CFamilyFileStore::SetIndividualWord24(int32_t n, int32_t value)
{
    uint8_t rec[kMaxRecordSize];
    const int state = GetRecordState(kTypeIndividual, n, rec);
    if (state != 1) return state;
    le::PutI32LE(rec + kIndWord24, value);
    return WriteRecord(kTypeIndividual, n, rec);
}

// ---- Numbering and free lists ----------------------------------------------------

void CFamilyFileStore::FillBlank(const RecordTypeInfo& t, int32_t n, uint8_t* buf) const
{
    memset(buf, 0, (size_t)t.size);
    if (t.blankMark >= 0) buf[t.markOffset] = (uint8_t)t.blankMark;
    if (t.selfLinkA >= 0) le::PutI32LE(buf + t.selfLinkA, n);
    if (t.selfLinkB >= 0) le::PutI32LE(buf + t.selfLinkB, n);
}

// True when n may stand on the free list of the type: in 1..highest, and its
// record reads with the deleted (free) mark. rec receives the record.
static bool IsFreeEntry(CFamilyFileStore& store, const RecordTypeInfo& t, int32_t n, uint8_t* rec)
{
    return n >= 1 && n <= store.HeaderWord(t.slot + hdr::kSlotHighest) && store.ReadRecord(t.type, n, rec) &&
           IsDeletedImage(t, rec);
}

// Sets a free list's head and count, or empties the list when the two could
// not be true together: a count below 1, a head of 0 with records counted,
// a head that is the number just handed out (the chain loops) or that names
// no free record. Records an emptied list leaves behind keep their deleted
// mark; Check and Repair links them again. Keeps (4) for the next pop.
static void SetSoundHead(CFamilyFileStore& store, const RecordTypeInfo& t, int32_t head, int32_t count,
                         int32_t taken)
{
    uint8_t rec[kMaxRecordSize];
    if (count < 1 || head == taken || !IsFreeEntry(store, t, head, rec)) head = count = 0;
    store.SetHeaderWord(t.slot + hdr::kSlotFreeHead, head);
    store.SetHeaderWord(t.slot + hdr::kSlotFreeCount, count);
}

// Takes the head off one free list: the head moves to the record's link and
// the count drops, both checked first (SetSoundHead). The counter region is
// written by the caller. 0 when the list is empty; -1 when its head names no
// free record (the list is then emptied); out receives the popped record.
static int32_t TakeHead(CFamilyFileStore& store, const RecordTypeInfo& t, uint8_t* rec)
{
    const int32_t n = store.HeaderWord(t.slot + hdr::kSlotFreeHead);
    if (n == 0 && store.HeaderWord(t.slot + hdr::kSlotFreeCount) == 0) return 0;
    if (!IsFreeEntry(store, t, n, rec)) {  // keeps (4)
        SetSoundHead(store, t, 0, 0, 0);
        return -1;
    }
    const int32_t count = store.HeaderWord(t.slot + hdr::kSlotFreeCount) - 1;
    SetSoundHead(store, t, le::GetI32LE(rec + t.freeLink), count, n);
    return n;
}

int32_t CFamilyFileStore::PopFreeList(const RecordTypeInfo& t)
{
    uint8_t saved[hdr::kCounterSize];
    memcpy(saved, m_header + hdr::kCounterStart, sizeof saved);
    uint8_t rec[kMaxRecordSize];
    const int32_t n = TakeHead(*this, t, rec);
    if (n == 0) return 0;
    if (n > 0 && t.type == kTypeIndividual) {
        // Individuals and index nodes share numbers: the node comes off its
        // list together with the individual.
        const RecordTypeInfo& node = *FindRecordType(kTypeIndexNode);
        const int32_t nodeHead = HeaderWord(node.slot + hdr::kSlotFreeHead);
        int32_t next = nodeHead;
        uint8_t nodeRec[16];
        if (nodeHead == n && IsFreeEntry(*this, node, n, nodeRec)) next = le::GetI32LE(nodeRec + node.freeLink);
        SetSoundHead(*this, node, next, HeaderWord(node.slot + hdr::kSlotFreeCount) - 1, n);
    }
    if (!WriteHeaderCounters()) {
        memcpy(m_header + hdr::kCounterStart, saved, sizeof saved);  // keeps (3)
        return 0;
    }
    // Keeps (4): a list whose head was no free record is emptied, and the
    // caller takes a new number.
    return n > 0 ? n : 0;
}

int32_t CFamilyFileStore::PopFree(int type)
{
    const RecordTypeInfo* t = FindRecordType(type);
    return t && m_file ? PopFreeList(*t) : 0;
}

bool CFamilyFileStore::IsUnwrittenPlace(int type, int32_t n)
{
    uint8_t rec[kMaxRecordSize];
    const RecordTypeInfo* t = FindRecordType(type);
    return t && ReadRecord(type, n, rec) && AllZero(rec, t->size);
}

int32_t CFamilyFileStore::NewRecordNumber(int type, int reuse, uint8_t* buf)
{
    const RecordTypeInfo* t = FindRecordType(type);
    if (!t || !m_file) return 0;
    int32_t n = reuse ? PopFreeList(*t) : 0;
    if (n < 1) {
        const int32_t highest = Highest(*t);
        if (highest < 0 || highest == INT32_MAX) return 0;
        n = highest + 1;
        // Keeps (5): a place that holds a record is never handed out,
        // whatever the highest number says.
        if (!EnsureCapacity(n, type, t->perBlock) || !IsUnwrittenPlace(type, n)) return 0;
        SetHeaderWord(t->slot + hdr::kSlotHighest, n);
        if (!WriteHeaderCounters()) {
            SetHeaderWord(t->slot + hdr::kSlotHighest, highest);
            return 0;
        }
    }
    FillBlank(*t, n, buf);
    return n;
}

int32_t CFamilyFileStore::NewIndividualNumber(int reuse, uint8_t* buf, int* reused)
{
    if (reused) *reused = 0;
    if (!m_file) return 0;
    const RecordTypeInfo& ind = *FindRecordType(kTypeIndividual);
    const RecordTypeInfo& node = *FindRecordType(kTypeIndexNode);
    int32_t n = reuse ? PopFreeList(ind) : 0;
    if (n >= 1) {
        if (reused) *reused = 1;
    } else {
        const int32_t highest = Highest(ind);
        if (highest < 0 || highest == INT32_MAX) return 0;
        n = highest + 1;
        if (!EnsureCapacity(n, kTypeIndividual, ind.perBlock) ||
            !EnsureCapacity(n, kTypeIndexNode, node.perBlock) || !IsUnwrittenPlace(kTypeIndividual, n))
            return 0;  // keeps (5)
        const int32_t nodes = Highest(node);
        SetHeaderWord(ind.slot + hdr::kSlotHighest, n);
        SetHeaderWord(node.slot + hdr::kSlotHighest, nodes + 1);
        if (!WriteHeaderCounters()) {
            SetHeaderWord(ind.slot + hdr::kSlotHighest, highest);
            SetHeaderWord(node.slot + hdr::kSlotHighest, nodes);
            return 0;
        }
        ++m_highestIndividual;
    }
    FillBlank(ind, n, buf);
    uint8_t blankNode[16];
    FillBlank(node, n, blankNode);
    WriteRecord(kTypeIndexNode, n, blankNode);
    ++m_liveIndividuals;
    return n;
}

int32_t CFamilyFileStore::NewMarriageNumber(int reuse, uint8_t* buf, int32_t husband, int32_t wife)
{
    const RecordTypeInfo& mar = *FindRecordType(kTypeMarriage);
    const int32_t highest = Highest(mar);
    const int32_t n = NewRecordNumber(kTypeMarriage, reuse, buf);
    if (n < 1) return 0;
    if (n > highest) ++m_highestMarriage;
    le::PutI32LE(buf + kMarHusband, husband);
    le::PutI32LE(buf + kMarWife, wife);
    ++m_liveMarriages;
    return n;
}

// Results: 1 pushed. A record that is not live is left alone: 0 for sources,
// repositories and citations (their callers treat it as a failed delete),
// 1 for the other types, except that an event, event type or multimedia item
// that cannot be read at all gives 0. 0 when a write fails.
int CFamilyFileStore::PushDeleted(int type, int32_t n)
{
    const RecordTypeInfo* t = FindRecordType(type);
    if (!t || !m_file) return 0;
    const bool strict = type == kTypeSource || type == kTypeRepository || type == kTypeCitation;
    if (type == kTypeEvent && n == 0) return 1;
    uint8_t rec[kMaxRecordSize];
    const int state = GetRecordState(type, n, rec);
    if (state != 1) {
        if (strict) return 0;
        // Events, event types and multimedia items are deleted without a
        // test of their own; one that is already deleted is still left
        // alone, since pushing it twice would make the free list loop and
        // hand its number out twice.
        const bool untested = type == kTypeEvent || type == kTypeEventType || type == kTypeMedia;
        return untested && state == 0 ? 0 : 1;
    }

    memset(rec, 0, (size_t)t->size);
    if (t->markForm == MarkForm::Word)
        le::PutI32LE(rec + t->markOffset, t->deletedMark);
    else
        rec[t->markOffset] = (uint8_t)t->deletedMark;
    const int32_t oldHead = HeaderWord(t->slot + hdr::kSlotFreeHead);
    const int32_t oldCount = HeaderWord(t->slot + hdr::kSlotFreeCount);
    le::PutI32LE(rec + t->freeLink, oldHead);
    SetHeaderWord(t->slot + hdr::kSlotFreeHead, n);
    SetHeaderWord(t->slot + hdr::kSlotFreeCount, oldCount + 1);
    if (!WriteRecord(type, n, rec) || !WriteHeaderCounters()) {
        SetHeaderWord(t->slot + hdr::kSlotFreeHead, oldHead);  // keeps (3)
        SetHeaderWord(t->slot + hdr::kSlotFreeCount, oldCount);
        return 0;
    }
    return 1;
}

int CFamilyFileStore::FreeIndexNode(int32_t n)
{
    uint8_t node[16];
    if (!ReadRecord(kTypeIndexNode, n, node)) return 1;
    return PushDeleted(kTypeIndexNode, n);
}

int CFamilyFileStore::RecountActive(int counterKind)
{
    switch (counterKind) {
    case 1:
        m_highestIndividual = HeaderWord(22);
        m_liveIndividuals = IsDamaged() ? CountListed(*this, kTypeIndividual) : HeaderWord(22) - HeaderWord(38);
        return 1;
    case 2:
        m_highestMarriage = HeaderWord(130);
        m_liveMarriages = IsDamaged() ? CountListed(*this, kTypeMarriage) : HeaderWord(130) - HeaderWord(146);
        return 1;
    case 3:
        m_poolAStrings = HeaderWord(hdr::kPoolA);
        return 1;
    case 4:
        m_highestNote = HeaderWord(150);
        return 1;
    default:
        return 0;
    }
}
