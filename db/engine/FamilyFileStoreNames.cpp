// db/engine/FamilyFileStoreNames.cpp
// Name records: each individual's names as variable-length records chained
// from the individual's word 0, packed into blocks of type 9, deleted onto a
// free list by position and reused first fit. Layout: FamilyFileStore.h.
//
// Invariants:
//  (1) a name record lies wholly inside one block of type 9 and its
//      capacity is at most 256, checked before any write at a position that
//      came from the file, so damaged links can never make a write spill
//      into another record's block;
//  (2) a record is on the free list (owner -1) or owned, never both: a
//      record already free is not pushed again;
//  (3) every walk (free list, an individual's chain) stops at a position met
//      before.
// Calls: the block store (ReadAt, WriteAt, AllocateBlock, counters).
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"

#include <cstring>
#include <vector>


namespace {

constexpr int kFirst = hdr::kNameArea + 8;     // 70 first position
constexpr int kNextWrite = hdr::kNameArea + 12;  // 74
constexpr int kEnd = hdr::kNameArea + 16;      // 78 end of the current block
constexpr int kFreeHead = hdr::kNameArea + 20;   // 82
constexpr int kFreeCount = hdr::kNameArea + 24;  // 86

int TextLength(const uint8_t* rec)
{
    int n = 0;
    while (n < namerec::kMaxText && rec[namerec::kText + n]) ++n;
    return n;
}

} // namespace

// Keeps (1): a span of len bytes at pos lies inside one block of type.
static bool SpanInBlockOf(const CFamilyFileStore& store, int64_t pos, int len, int type)
{
    if (pos < 1 || pos > geo::kEndOfRange || len < 1) return false;
    const int64_t offset = (pos - geo::kSegmentBase) % geo::kBlockSize;
    return store.BlockTypeAt(pos) == type && offset + len <= geo::kBlockSize;
}

int CFamilyFileStore::ReadNameRecord(int32_t pos, uint8_t* buf)
{
    memset(buf, 0, namerec::kBufferSize);
    if (pos < 1) return 0;
    const uint32_t got = ReadAt(pos, buf, namerec::kText + namerec::kMaxText);
    if (got < (uint32_t)namerec::kText) {
        memset(buf, 0, namerec::kBufferSize);
        return 0;
    }
    return TextLength(buf) + 16;
}

bool CFamilyFileStore::IsValidNameRecord(const uint8_t* rec) const
{
    const int32_t owner = le::GetI32LE(rec + namerec::kOwner);
    const int32_t first = HeaderWord(kFirst), last = HeaderWord(kNextWrite);
    auto linkOk = [&](int32_t p) { return p == 0 || (p >= first && p <= last); };
    return owner >= 1 && owner <= HeaderWord(22) && linkOk(le::GetI32LE(rec + namerec::kPrev)) &&
           linkOk(le::GetI32LE(rec + namerec::kNext));
}

// Mirrors the free list from its head with the checks of a first-fit walk:
// each record must read, be free (owner -1), keep its capacity and its block,
// and link to 0 or into the name area; the mirror ends before the first one
// that does not.
static void BuildNameFreeIndex(CFamilyFileStore& store, CNameFreeIndex& index)
{
    const int32_t first = store.HeaderWord(kFirst), end = store.HeaderWord(kEnd);
    const int32_t head = store.HeaderWord(kFreeHead), count = store.HeaderWord(kFreeCount);
    std::vector<int32_t> positions;
    std::vector<int> capacities;
    CChainGuard guard(first, end);
    uint8_t rec[namerec::kBufferSize];
    for (int32_t pos = head; first >= 1 && pos != 0 && guard.Visit(pos);) {
        if (store.ReadNameRecord(pos, rec) == 0 || le::GetI32LE(rec + namerec::kOwner) != -1) break;
        const int32_t link = le::GetI32LE(rec + namerec::kNext);
        const int cap = le::GetU16LE(rec + namerec::kCapacity);
        if ((link != 0 && (link < first || link > end)) || cap > namerec::kMaxText ||
            !SpanInBlockOf(store, pos, namerec::kText + cap + 1, kTypeName))
            break;
        positions.push_back(pos);
        capacities.push_back(cap);
        pos = link;
    }
    index.Build(positions, capacities, head, count);
}

int32_t CFamilyFileStore::ReuseNameRecord(int needed, int* capacity)
{
    const int32_t head = HeaderWord(kFreeHead), count = HeaderWord(kFreeCount);
    if (head < HeaderWord(kFirst) || head > HeaderWord(kEnd) || HeaderWord(kFirst) < 1) return 0;
    if (!m_nameFree.Matches(head, count)) BuildNameFreeIndex(*this, m_nameFree);
    const int entry = m_nameFree.FirstFit(needed);
    if (entry < 0) return 0;
    const int32_t pos = m_nameFree.Position(entry);
    uint8_t rec[namerec::kBufferSize];
    if (ReadNameRecord(pos, rec) == 0 || le::GetI32LE(rec + namerec::kOwner) != -1) {
        m_nameFree.Invalidate();
        return 0;
    }
    const int32_t link = le::GetI32LE(rec + namerec::kNext);
    const int before = m_nameFree.Before(entry);
    if (before < 0) {
        SetHeaderWord(kFreeHead, link);
    } else {
        // The free record before it in the list skips it (a change the mirror
        // makes itself, so not through WriteWordAt).
        uint8_t bytes[4];
        le::PutI32LE(bytes, link);
        if (!WriteAt(m_nameFree.Position(before) + namerec::kNext, bytes, 4)) return 0;
        m_modified = 1;
    }
    SetHeaderWord(kFreeCount, count - 1);
    if (count - 1 <= 0) SetHeaderWord(kFreeHead, 0);
    if (!WriteHeaderCounters()) {
        SetHeaderWord(kFreeHead, head);
        SetHeaderWord(kFreeCount, count);
        m_nameFree.Invalidate();
        return 0;
    }
    m_nameFree.Remove(entry, HeaderWord(kFreeHead), HeaderWord(kFreeCount));
    if (capacity) *capacity = le::GetU16LE(rec + namerec::kCapacity);
    return pos;
}

int32_t CFamilyFileStore::AppendNameRecord(uint8_t* buf, int nameType, int32_t owner, int32_t prev,
                                           int32_t next)
{
    const int length = TextLength(buf);
    if (length == 0 || !m_file) return 0;
    le::PutI32LE(buf + namerec::kNext, next);
    le::PutI32LE(buf + namerec::kPrev, prev);
    le::PutI32LE(buf + namerec::kOwner, owner);
    buf[namerec::kType] = (uint8_t)nameType;
    le::PutU16LE(buf + namerec::kCapacity, (uint16_t)length);
    memset(buf + namerec::kText + length, 0, namerec::kBufferSize - namerec::kText - length);

    if (HeaderWord(kFreeCount) > 0 && HeaderWord(kFirst) > 0) {
        int cap = 0;
        const int32_t pos = ReuseNameRecord(length, &cap);
        if (pos > 0) {
            ForgetText(pos);
            le::PutU16LE(buf + namerec::kCapacity, (uint16_t)cap);
            if (!WriteAt(pos, buf, (uint32_t)(namerec::kText + cap + 1))) return 0;
            m_modified = 1;
            return pos;
        }
    }

    const int need = length + 17;
    if (HeaderWord(kFirst) == 0 || HeaderWord(kEnd) - HeaderWord(kNextWrite) < need) {
        const int64_t block = AllocateBlock(kTypeName);
        if (block == 0) return 0;
        if (HeaderWord(kFirst) == 0) SetHeaderWord(kFirst, (int32_t)block);
        SetHeaderWord(kNextWrite, (int32_t)block);
        SetHeaderWord(kEnd, (int32_t)(block + geo::kBlockSize));
    }
    const int32_t pos = HeaderWord(kNextWrite);
    if (!WriteAt(pos, buf, (uint32_t)need)) return 0;
    SetHeaderWord(hdr::kNameArea, HeaderWord(hdr::kNameArea) + 1);
    SetHeaderWord(kNextWrite, pos + need);
    m_modified = 1;
    WriteHeaderCounters();
    return pos;
}

int CFamilyFileStore::DeleteNameRecord(const uint8_t* rec, int32_t pos)
{
    const int cap = le::GetU16LE(rec + namerec::kCapacity);
    uint8_t onDisk[namerec::kBufferSize];
    if (le::GetI32LE(rec + namerec::kOwner) == -1 ||
        (ReadNameRecord(pos, onDisk) != 0 && le::GetI32LE(onDisk + namerec::kOwner) == -1))
        return 1;  // keeps (2)
    if (cap > namerec::kMaxText || !SpanInBlockOf(*this, pos, namerec::kText + cap, kTypeName)) return 0;
    ForgetText(pos);
    uint8_t out[namerec::kBufferSize] = {};
    le::PutI32LE(out + namerec::kNext, HeaderWord(kFreeHead));
    le::PutI32LE(out + namerec::kOwner, -1);
    le::PutU16LE(out + namerec::kCapacity, (uint16_t)cap);
    if (cap > 0) out[namerec::kText] = 'D';
    if (!WriteAt(pos, out, (uint32_t)(namerec::kText + cap))) return 0;
    const int32_t oldHead = HeaderWord(kFreeHead), oldCount = HeaderWord(kFreeCount);
    const bool mirrored = m_nameFree.Matches(oldHead, oldCount);
    SetHeaderWord(kFreeHead, pos);
    SetHeaderWord(kFreeCount, oldCount + 1);
    m_modified = 1;
    if (!WriteHeaderCounters()) {
        SetHeaderWord(kFreeHead, oldHead);
        SetHeaderWord(kFreeCount, oldCount);
        return 0;
    }
    if (mirrored) m_nameFree.Push(pos, cap, oldCount + 1);
    return 1;
}

int CFamilyFileStore::UnlinkAndDeleteNameRecord(const uint8_t* rec, int32_t pos)
{
    const int32_t prev = le::GetI32LE(rec + namerec::kPrev), next = le::GetI32LE(rec + namerec::kNext);
    if (prev > 0 && BlockTypeAt(prev) == kTypeName) WriteWordAt(prev, next, namerec::kNext);
    if (next > 0 && BlockTypeAt(next) == kTypeName) WriteWordAt(next, prev, namerec::kPrev);
    return DeleteNameRecord(rec, pos);
}

int CFamilyFileStore::DeleteNameRun(int32_t first)
{
    const int32_t areaFirst = HeaderWord(kFirst), end = HeaderWord(kEnd);
    if (first == 0 || first < areaFirst) return 1;
    CChainGuard guard(areaFirst, end);
    uint8_t rec[namerec::kBufferSize];
    int32_t pos = first;
    while (guard.Visit(pos)) {
        if (ReadNameRecord(pos, rec) == 0 || le::GetI32LE(rec + namerec::kOwner) == -1) break;
        const int32_t next = le::GetI32LE(rec + namerec::kNext);
        DeleteNameRecord(rec, pos);
        if (!(next > areaFirst && next < end)) break;
        pos = next;
    }
    return 1;
}

int CFamilyFileStore::ReplaceNameRecordText(uint8_t* newRec, const uint8_t* oldRec, int32_t* pos)
{
    const int length = TextLength(newRec);
    const int cap = le::GetU16LE(oldRec + namerec::kCapacity);
    const int32_t prev = le::GetI32LE(oldRec + namerec::kPrev), next = le::GetI32LE(oldRec + namerec::kNext);
    if (length > cap) {
        const int32_t moved =
            AppendNameRecord(newRec, oldRec[namerec::kType], le::GetI32LE(oldRec + namerec::kOwner), prev, next);
        if (moved == 0) return 0;
        const int32_t old = *pos;
        *pos = moved;
        if (prev > 0 && BlockTypeAt(prev) == kTypeName) WriteWordAt(prev, moved, namerec::kNext);
        if (next > 0 && BlockTypeAt(next) == kTypeName) WriteWordAt(next, moved, namerec::kPrev);
        DeleteNameRecord(oldRec, old);
        return 1;
    }
    if (!SpanInBlockOf(*this, *pos, namerec::kText + length + 1, kTypeName)) return 0;
    ForgetText(*pos);
    memcpy(newRec, oldRec, namerec::kText);
    newRec[namerec::kText + length] = 0;
    if (!WriteAt(*pos, newRec, (uint32_t)(namerec::kText + length + 1))) return 0;
    m_modified = 1;
    return 1;
}

// Writes the text bytes of a record (without its zero) in place at pos +
// textOffset; both rewrites change case only, so the length stays.
static int RewriteText(CFamilyFileStore& store, int32_t pos, const uint8_t* rec, int textOffset,
                       int type)
{
    if (pos < 1) return 0;
    if (store.IsReadOnly()) return 1;
    int n = 0;
    while (n < namerec::kMaxText && rec[textOffset + n]) ++n;
    if (n == 0) return 1;
    if (!SpanInBlockOf(store, pos, textOffset + n, type) &&
        !(type == kTypePoolA && SpanInBlockOf(store, pos, textOffset + n, kTypePoolB)))
        return 0;
    store.ForgetText(pos);
    if (!store.WriteAt(pos + textOffset, rec + textOffset, (uint32_t)n)) return 0;
    store.SetModified();
    return 1;
}

int CFamilyFileStore::RewriteNameRecordText(int32_t pos, const uint8_t* rec)
{
    return RewriteText(*this, pos, rec, namerec::kText, kTypeName);
}

int CFamilyFileStore::RewritePoolStringText(int32_t pos, const uint8_t* rec)
{
    return RewriteText(*this, pos, rec, 13, kTypePoolA);
}

int CFamilyFileStore::WriteWordAt(int32_t pos, int32_t value, int offset)
{
    const int64_t at = (int64_t)pos + offset;
    if (at <= 0 || at > geo::kEndOfRange) return 0;
    // A pool string's text and kind lie past its three link words, and its
    // decoded text does not depend on them: a new link keeps it. A name
    // record's sort name is held only while its links are sound.
    const int type = BlockTypeAt(pos);
    if (!((type == kTypePoolA || type == kTypePoolB) && offset >= 0 && offset + 4 <= poolrec::kKind))
        ForgetText(pos);
    if (m_nameFree.Holds(pos)) m_nameFree.Invalidate();
    uint8_t bytes[4];
    le::PutI32LE(bytes, value);
    if (!WriteAt(at, bytes, 4)) return 0;
    m_modified = 1;
    return 1;
}
