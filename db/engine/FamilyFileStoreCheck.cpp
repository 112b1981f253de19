// db/engine/FamilyFileStoreCheck.cpp
// The check of the header at open. The header's counts are bytes from disk
// like any other: each is compared with what the file's blocks can hold. A
// word that cannot be true is noted (HeaderDamages) and replaced in the
// in-memory image by the value the blocks prove, so that no walk, no
// allocation and no new number is ever bounded by it. Where the blocks
// settle the true value (a highest number or a free count: marked settled)
// the file stays writable and the value goes to the file with the next
// header write; any other damage makes OpenStore keep the file read-only
// (unless it was opened for repair), and nothing is written back until a
// repair does it.
//
// What a word must be, and what is used in its place when it is not:
//   segments (18)       the maps that can be read inside the file (1..31)
//                         -> as many as can be read
//   block-count table   entry (s, t) the blocks of type t that the map of
//                       segment s lists inside the file (a block past the
//                       end of the file was never written), or one fewer
//                       where an allocation stopped before its table entry
//                       (the block it was taking); a wiped table (zeros)
//                       is caught here
//                         -> that number of blocks
//   used blocks (14)    1..blocks of the last segment inside the file, and no
//                       map byte in use past the next block to be taken (one
//                       may be: an interrupted allocation takes it again)
//                         -> the blocks in use, within the file
//   highest number      the rule of HighestRule.h: nothing written above
//                       it, the last block holds it; individuals, marriages
//                       and family links end at their last record in use;
//                       index nodes follow the individuals
//                         -> the blocks' value where they settle it (a
//                            header older than its pages), else the capacity
//   free list           walked from the head: entries free records in
//                       1..highest, none twice, the last linking to 0, and
//                       as many as the count says (a long list: its first
//                       32 entries)
//                         -> a count the whole list settles; else the list
//                            as far as it walks from a head in range (head
//                            and length), or empty
//   tree roots          0..highest; the index root's copy (30) equals 50
//                         -> a record in the tree without a parent, else 0
//   block-count words   the table's total for the type, or one less (the
//                       table entry is written just before the header)
//                         -> the table's total
//   string areas        first position 0 or the start of a block of the
//                       area's type, and 0 exactly when the count is 0;
//                       count at most blocks x 4096; the end of the current
//                       block the end of such a block, the next write
//                       position inside it
//                         -> the first block; blocks x 4096; the end of the
//                            last block (the next string starts a new one)
//   name free list      head inside a name block below the next write
//                       position, count 0..records, head 0 exactly when the
//                       count is 0
//                         -> empty
// Calls: the segment maps, the block-count table and fixed records of the
// block store, the rule of HighestRule.h; nothing is written.
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/HighestRule.h"

#include <algorithm>
#include <vector>

namespace {

// Blocks of segment s that lie wholly inside a file of fileSize bytes, its
// map block included; all of them when the size is not known.
int BlocksInFile(int s, int64_t fileSize)
{
    if (fileSize < 0) return geo::kBlocksPerSegment;
    const int64_t start = geo::BlockPosition(s, 0);
    if (fileSize <= start) return 0;
    return (int)std::min<int64_t>(geo::kBlocksPerSegment, (fileSize - start) / geo::kBlockSize);
}

bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// Reads record n of a type for the check: straight from the file, so that
// no index node is kept in memory (that table would grow to the highest
// node read, at every open).
bool ReadForCheck(CFamilyFileStore& store, const RecordTypeInfo& t, int64_t n, uint8_t* rec)
{
    const int64_t pos = store.RecordOffset((int32_t)n, t.type, t.size, t.perBlock);
    return pos != 0 && store.ReadAt(pos, rec, (uint32_t)t.size) == (uint32_t)t.size;
}

} // namespace

void CFamilyFileStore::MendWord(int offset, int32_t used, bool noteSame, bool settled)
{
    const int32_t found = HeaderWord(offset);
    if (found == used && !noteSame) return;
    m_damage.push_back({offset, found, used, settled});
    if (!settled) m_unsettled = true;
    SetHeaderWord(offset, used);
}

int CFamilyFileStore::LoadSegmentMaps(int64_t fileSize)
{
    const int32_t stated = HeaderWord(hdr::kSegments);
    const bool plausible = InRange(stated, 1, geo::kMaxSegments);
    const int want = plausible ? stated : geo::kMaxSegments;
    int loaded = 0;
    for (int s = 0; s < want; ++s) {
        if (BlocksInFile(s, fileSize) < 1) break;  // past the end: the count lies
        const int r = LoadSegmentMap(s);
        if (r == -2 && plausible) return -1;       // a counted map that is no map
        if (r != 1) break;
        ++loaded;
    }
    if (loaded < 1) return -1;
    if (loaded != stated) MendWord(hdr::kSegments, loaded);
    return 1;
}

int64_t CFamilyFileStore::BlocksOfType(int type) const
{
    int64_t blocks = 0;
    for (int s = 0; s < SegmentCount(); ++s) blocks += BlockCount(s, type);
    return blocks;
}

int64_t CFamilyFileStore::CapacityOf(int type) const
{
    const RecordTypeInfo* t = FindRecordType(type);
    return t ? BlocksOfType(type) * t->perBlock : 0;
}

void CFamilyFileStore::CheckBlockTable(int64_t fileSize)
{
    for (int s = 0; s < SegmentCount(); ++s) {
        const SegmentMap& map = *m_maps[s];
        const int inFile = BlocksInFile(s, fileSize);
        for (int t = 1; t <= geo::kMaxTypes; ++t) {
            if (t == kTypeMap) continue;
            // The map lists a type's blocks in ascending order: those past
            // the end of the file come last.
            int listed = map.Count(t);
            while (listed > 0 && map.blocks[map.start[t] + listed - 1] >= inFile) --listed;
            const int entry = geo::kMaxTypes * s + t - 1;
            const int counted = m_blockCounts[entry];
            // One block fewer is what an allocation leaves when it stopped
            // between the map byte and the table entry: the block it was
            // taking, the last of the last segment, not yet in the used
            // blocks (14).
            const bool unfinished = counted + 1 == listed && s == SegmentCount() - 1 &&
                                    map.blocks[map.start[t] + listed - 1] == HeaderWord(hdr::kUsedBlocks);
            if (counted != listed && !unfinished) {
                m_damage.push_back({geo::kTableOffset + 2 * entry, m_blockCounts[entry], listed, false});
                m_unsettled = true;
                m_blockCounts[entry] = (uint16_t)listed;
                ForgetImages();
            }
        }
    }
}

void CFamilyFileStore::CheckUsedBlocks(int64_t fileSize)
{
    const int last = SegmentCount() - 1;
    const SegmentMap& map = *m_maps[last];
    // The map block and every block up to the last one in use: the last
    // block of each type's ascending list.
    int inUse = 1;
    for (int t = 1; t <= geo::kMaxTypes; ++t)
        if (map.Count(t) > 0) inUse = std::max(inUse, map.blocks[map.start[t + 1] - 1] + 1);
    const int inFile = std::max(1, BlocksInFile(last, fileSize));
    const int32_t used = HeaderWord(hdr::kUsedBlocks);
    if (InRange(used, std::max(1, inUse - 1), inFile)) return;
    MendWord(hdr::kUsedBlocks, std::min(inUse, inFile));
}

void CFamilyFileStore::CheckBlockWord(int slot, int type)
{
    const int64_t blocks = BlocksOfType(type);
    if (InRange(HeaderWord(slot + hdr::kSlotBlocks), std::max<int64_t>(0, blocks - 1), blocks)) return;
    MendWord(slot + hdr::kSlotBlocks, (int32_t)blocks);
}

int64_t CFamilyFileStore::LastRecordInUse(const RecordTypeInfo& t)
{
    std::vector<uint8_t> bytes(geo::kBlockSize);
    uint8_t* const block = bytes.data();
    const int64_t capacity = CapacityOf(t.type);
    // Block by block from the end: a sound file answers from its last block.
    for (int64_t first = capacity - t.perBlock + 1; first >= 1; first -= t.perBlock) {
        const int64_t pos = RecordOffset((int32_t)first, t.type, t.size, t.perBlock);
        const uint32_t len = (uint32_t)(t.perBlock * t.size);
        if (pos == 0 || ReadAt(pos, block, len) != len) continue;  // reads as zeros
        for (int slot = t.perBlock - 1; slot >= 0; --slot) {
            const uint8_t* rec = block + slot * t.size;
            if (std::any_of(rec, rec + t.size, [](uint8_t b) { return b != 0; })) return first + slot;
        }
    }
    return 0;
}

bool CFamilyFileStore::AllRecordsInUse(const RecordTypeInfo& t, int64_t from, int64_t to)
{
    uint8_t rec[kMaxRecordSize];
    for (int64_t n = from; n <= to; ++n)
        if (!ReadForCheck(*this, t, n, rec) || std::all_of(rec, rec + t.size, [](uint8_t b) { return b == 0; }))
            return false;
    return true;
}

// The highest-number word by the rule of HighestRule.h; index nodes follow
// the individuals, whose numbers they share.
void CFamilyFileStore::CheckHighest(const RecordTypeInfo& t)
{
    const int at = t.slot + hdr::kSlotHighest;
    const int64_t capacity = CapacityOf(t.type);
    const int64_t lastInUse = LastRecordInUse(t);
    auto allInUse = [&](int64_t from, int64_t to) { return AllRecordsInUse(t, from, to); };
    HighestJudgement j = JudgeHighest(t, HeaderWord(at), capacity, lastInUse, allInUse);
    if (t.type == kTypeIndexNode) {
        const int indAt = FindRecordType(kTypeIndividual)->slot + hdr::kSlotHighest;
        const bool individualsKnown = std::none_of(m_damage.begin(), m_damage.end(), [&](const HeaderDamage& d) {
            return d.offset == indAt && !d.settled;
        });
        const int32_t individuals = HeaderWord(indAt);
        if (individualsKnown && (j.sound || j.settled) && j.value != individuals) {
            // The nodes' own rule must hold for the individuals' number.
            const HighestJudgement again = JudgeHighest(t, individuals, capacity, lastInUse, allInUse);
            j = {false, again.sound, again.sound ? individuals : j.value};
        }
    }
    if (j.sound) return;
    // Damage the blocks do not settle: the capacity bounds every walk, and
    // a record of zero bytes there is no record (ListedState.h).
    MendWord(at, j.settled ? j.value : (int32_t)capacity, false, j.settled);
}

// The free list walked from its head: every entry a free record within the
// highest number, no entry twice, the last one linking to 0. A list that
// walks whole settles its count; one that does not, or a head of 0 with
// records counted, is damage: the list is taken as far as it walks.
// Each entry is one read at a place of its own (a page read from the disk
// at open), so a list the count says is long is walked only so far: its
// first kOpenWalk entries must be free records, and the count at least as
// many; the pops check each entry again before they hand it out.
void CFamilyFileStore::CheckFreeList(const RecordTypeInfo& t)
{
    constexpr int32_t kOpenWalk = 32;
    const int headAt = t.slot + hdr::kSlotFreeHead, countAt = t.slot + hdr::kSlotFreeCount;
    const int32_t head = HeaderWord(headAt), count = HeaderWord(countAt), highest = Highest(t);
    if (head == 0 && count == 0) return;
    const bool longList = count >= kOpenWalk && count <= highest;
    uint8_t rec[kMaxRecordSize];
    int32_t length = 0;
    bool whole = false;
    if (InRange(head, 1, highest)) {
        CChainGuard guard(1, highest);
        for (int32_t n = head;; n = le::GetI32LE(rec + t.freeLink)) {
            if (n == 0) {
                whole = true;
                break;
            }
            if (!guard.Visit(n) || !ReadForCheck(*this, t, n, rec) || !IsDeletedImage(t, rec)) break;
            if (++length == kOpenWalk && longList) return;
        }
    }
    if (whole && length == count) return;
    if (whole) {
        MendWord(countAt, length, true, true);
        return;
    }
    // Either word of the pair may be the one that lies: both are named.
    MendWord(headAt, length > 0 ? head : 0, true);
    MendWord(countAt, length, true);
}

void CFamilyFileStore::CheckFixedType(const RecordTypeInfo& t)
{
    CheckBlockWord(t.slot, t.type);
    CheckHighest(t);
    CheckFreeList(t);
}

// The record of a tree that is in it (live, not linked to itself) and has no
// parent; 0 when there is none.
int32_t CFamilyFileStore::FindTreeRoot(const TreeInfo& tree)
{
    const RecordTypeInfo& t = *FindRecordType(tree.type);
    const int32_t highest = Highest(t);
    uint8_t rec[kMaxRecordSize];
    for (int32_t n = 1; n <= highest && n > 0; ++n) {
        if (!ReadRecord(tree.type, n, rec) || IsDeletedImage(t, rec)) continue;
        if (le::GetI32LE(rec + tree.parent) != 0 || le::GetI32LE(rec + tree.after) == n ||
            le::GetI32LE(rec + tree.before) == n)
            continue;
        if (tree.type == kTypeIndexNode && le::GetI32LE(rec + 12) < 1) continue;  // no name
        return n;
    }
    return 0;
}

void CFamilyFileStore::CheckTreeRoot(const TreeInfo& tree)
{
    const int32_t highest = Highest(*FindRecordType(tree.type));
    const int32_t root = HeaderWord(tree.root);
    const int32_t copy = tree.rootCopy ? HeaderWord(tree.rootCopy) : root;
    if (InRange(root, 0, highest) && copy == root) return;
    const bool rootOk = InRange(root, 0, highest), copyOk = InRange(copy, 0, highest);
    int32_t use = 0;
    if (rootOk != copyOk)
        use = rootOk ? root : copy;
    else
        use = FindTreeRoot(tree);  // both out of range, or two different roots
    MendWord(tree.root, use);
    if (tree.rootCopy) MendWord(tree.rootCopy, use);
}

void CFamilyFileStore::CheckStringArea(int base, int type, int64_t fileSize)
{
    CheckBlockWord(base, type);
    // The first and the last block of the area's type inside the file.
    int64_t firstBlock = 0, lastBlock = 0;
    for (int s = 0; s < SegmentCount(); ++s) {
        const SegmentMap& map = *m_maps[s];
        const int count = BlockCount(s, type);
        if (count < 1) continue;
        if (!firstBlock) firstBlock = geo::BlockPosition(s, map.blocks[map.start[type]]);
        lastBlock = geo::BlockPosition(s, map.blocks[map.start[type] + count - 1]);
    }
    auto isBlockStart = [&](int64_t pos) {
        return pos >= geo::kSegmentBase && (pos - geo::kSegmentBase) % geo::kBlockSize == 0 &&
               BlockTypeAt(pos) == type && (fileSize < 0 || pos + geo::kBlockSize <= fileSize);
    };
    const int firstAt = base + 8, nextAt = base + 12, endAt = base + 16;

    int32_t first = HeaderWord(firstAt);
    const int32_t count = HeaderWord(base);
    if ((first != 0 && !isBlockStart(first)) || (first == 0 && count != 0 && firstBlock != 0))
        MendWord(firstAt, (int32_t)firstBlock);
    first = HeaderWord(firstAt);
    const int64_t most = BlocksOfType(type) * 4096;
    if (!InRange(count, first ? 1 : 0, first ? most : 0)) MendWord(base, first ? (int32_t)most : 0);
    if (first) {
        const int32_t next = HeaderWord(nextAt), end = HeaderWord(endAt);
        if (!isBlockStart((int64_t)end - geo::kBlockSize) || !InRange(next, (int64_t)end - geo::kBlockSize, end)) {
            MendWord(nextAt, (int32_t)(lastBlock + geo::kBlockSize));
            MendWord(endAt, (int32_t)(lastBlock + geo::kBlockSize));
        }
    }
    if (base != hdr::kNameArea) return;

    const int headAt = base + 20, freeAt = base + 24;
    const int32_t head = HeaderWord(headAt), freeCount = HeaderWord(freeAt);
    const bool headOk =
        head == 0 || (first && BlockTypeAt(head) == kTypeName && InRange(head, first, HeaderWord(nextAt) - 1));
    if (headOk && InRange(freeCount, 0, HeaderWord(base)) && (head == 0) == (freeCount == 0)) return;
    MendWord(headAt, 0, true);
    MendWord(freeAt, 0, true);
}

void CFamilyFileStore::CheckHeader(int64_t fileSize)
{
    CheckBlockTable(fileSize);
    CheckUsedBlocks(fileSize);
    for (int type : {kTypeIndividual, kTypeIndexNode, kTypeMarriage, kTypeNote, kTypeFamilyLink, kTypeCitation,
                     kTypeSource, kTypeRepository, kTypeEvent, kTypeEventType, kTypeContact, kTypeMedia})
        CheckFixedType(*FindRecordType(type));
    for (const TreeInfo* tree : {&kIndexTree, &kSourceTree, &kRepositoryTree, &kEventTypeTree}) CheckTreeRoot(*tree);
    CheckStringArea(hdr::kPoolA, kTypePoolA, fileSize);
    CheckStringArea(hdr::kPoolB, kTypePoolB, fileSize);
    CheckStringArea(hdr::kNameArea, kTypeName, fileSize);
}
