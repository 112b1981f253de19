// db/engine/FamilyFileStore.cpp
// The block store: creating, opening and closing the family file, the
// header, the segment maps, block allocation and fixed-record access.
// File layout, states and invariants: FamilyFileStore.h.
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/JournalSettle.h"
#include "db/engine/EngineServices.h"

#include <algorithm>
#include <cstring>

namespace {

const char kVersionText[4] = {'5', '0', '0', 0};
const char kMagicText[4] = {'K', 'Y', 'V', 0};
constexpr int kFormatWord = 4;

// A fresh map block: 8192 zero bytes with byte 0 = the map type.
void FillMapBlock(uint8_t* block)
{
    memset(block, 0, geo::kBlockSize);
    block[0] = kTypeMap;
}

} // namespace

// ---- Segment maps -----------------------------------------------------------

// Groups the block numbers of the map by type, ascending within each type.
// Byte 0 (the map itself) is not listed.
void CFamilyFileStore::SegmentMap::Rebuild()
{
    int counts[geo::kMaxTypes + 2] = {};
    for (int b = 1; b < geo::kBlockSize; ++b)
        if (bytes[b] >= 1 && bytes[b] <= geo::kMaxTypes) ++counts[bytes[b]];
    int at = 0;
    for (int t = 1; t <= geo::kMaxTypes + 1; ++t) {
        start[t] = (uint16_t)at;
        if (t <= geo::kMaxTypes) at += counts[t];
    }
    start[0] = 0;
    uint16_t next[geo::kMaxTypes + 1];
    for (int t = 1; t <= geo::kMaxTypes; ++t) next[t] = start[t];
    for (int b = 1; b < geo::kBlockSize; ++b) {
        int t = bytes[b];
        if (t >= 1 && t <= geo::kMaxTypes) blocks[next[t]++] = (uint16_t)b;
    }
}

void CFamilyFileStore::SegmentMap::AddBlock(int block, int type)
{
    // Blocks are taken in ascending order, so the new one ends its type's
    // group; a map that says otherwise (a damaged file) is grouped anew.
    const int at = start[type + 1];
    const bool fits = bytes[block] == 0 && (at == start[type] || blocks[at - 1] < block);
    bytes[block] = (uint8_t)type;
    if (!fits) {
        Rebuild();
        return;
    }
    const int total = start[geo::kMaxTypes + 1];
    memmove(blocks + at + 1, blocks + at, sizeof blocks[0] * (size_t)(total - at));
    blocks[at] = (uint16_t)block;
    for (int t = type + 1; t <= geo::kMaxTypes + 1; ++t) ++start[t];
}

// ---- Construction -------------------------------------------------------------

CFamilyFileStore::CFamilyFileStore() : m_opener(&DefaultFileOpener())
{
    m_changeLog.SetOpener(m_opener);
    memset(m_header, 0, sizeof m_header);
    memset(m_blockCounts, 0, sizeof m_blockCounts);
}

CFamilyFileStore::~CFamilyFileStore() { CloseFile(); }

void CFamilyFileStore::SetFileOpener(IFileOpener* opener)
{
    m_opener = opener ? opener : &DefaultFileOpener();
    m_changeLog.SetOpener(m_opener);
}

void CFamilyFileStore::CloseFile()
{
    if (m_snapshot) RollbackTransaction();
    m_damage.clear();
    m_unsettled = false;
    m_texts.Clear();
    ForgetImages();
    m_nameFree.Invalidate();
    m_file.reset();
    m_cache = nullptr;  // a bracket's pages not committed are dropped with it
    m_autoHold = false;
    m_autoSnapshot.reset();
    m_writeDepth = 0;
    m_journal.Detach();
    m_maps.clear();
}

// ---- Header ----------------------------------------------------------------

int32_t CFamilyFileStore::HeaderWord(int offset) const { return le::GetI32LE(m_header + offset); }

void CFamilyFileStore::SetHeaderWord(int offset, int32_t value) { le::PutI32LE(m_header + offset, value); }

int CFamilyFileStore::SlotOfType(int type)
{
    if (const RecordTypeInfo* t = FindRecordType(type)) return t->slot;
    switch (type) {
    case kTypePoolA: return hdr::kPoolA;
    case kTypePoolB: return hdr::kPoolB;
    case kTypeName: return hdr::kNameArea;
    default: return -1;
    }
}

int CFamilyFileStore::WriteHeader()
{
    if (!m_file || m_batch || m_readOnly || HasFailed()) return 0;
    memcpy(m_header + hdr::kVersion, kVersionText, 4);
    return m_file->WriteAt(0, m_header, hdr::kSize) ? 1 : 0;
}

int CFamilyFileStore::WriteHeaderCounters()
{
    if (m_batch) return 1;
    return WriteAt(hdr::kCounterStart, m_header + hdr::kCounterStart, hdr::kCounterSize);
}

void CFamilyFileStore::FlushFile()
{
    if (m_file && !m_batch && !m_readOnly) m_file->Flush();
}

void CFamilyFileStore::BeginBatch()
{
    m_batch = 1;
    if (m_cache && !m_readOnly) m_cache->SetWriteBack(true);
}

void CFamilyFileStore::EndBatch()
{
    // The changes the batch gathered and the whole header go out as one
    // commit (FamilyFileStoreTransaction.cpp).
    BeginWrite();
    m_batch = 0;
    if (m_cache) m_cache->SetWriteBack(false);  // the records first, the header last
    WriteHeader();
    EndWrite();
}

// Reads the header image: 1 read, -1 short read, -2 wrong magic.
int CFamilyFileStore::ReadHeader()
{
    if (m_file->ReadAt(0, m_header, hdr::kSize) != (uint32_t)hdr::kSize) return -1;
    if (memcmp(m_header + hdr::kMagic, kMagicText, 4) != 0) return -2;
    return 1;
}

int CFamilyFileStore::GetChangeLogEnabled()
{
    m_changeLogOn = m_header[hdr::kChangeLogSwitch];
    return m_changeLogOn;
}

void CFamilyFileStore::SetChangeLogEnabled(int on) { m_header[hdr::kChangeLogSwitch] = (uint8_t)on; }

int CFamilyFileStore::GetModificationCount() const { return le::GetU16LE(m_header + hdr::kCloseCount); }

void CFamilyFileStore::SetModificationCount(int count) { le::PutU16LE(m_header + hdr::kCloseCount, (uint16_t)count); }

int32_t CFamilyFileStore::GetHeaderOption(int option) const
{
    return option == 1 ? HeaderWord(hdr::kOption1) : 0;
}

void CFamilyFileStore::SetHeaderOption(int option, int32_t value)
{
    if (option != 1 || HeaderWord(hdr::kOption1) == value) return;
    SetHeaderWord(hdr::kOption1, value);
    BeginWrite();
    WriteHeader();
    EndWrite();
}

void CFamilyFileStore::GetSaveTime(uint8_t out[16]) const { memcpy(out, m_header + hdr::kSaveTime, 16); }

// ---- Creating, opening, closing ---------------------------------------------

int CFamilyFileStore::CreateNew(const std::wstring& path)
{
    if (m_file) CloseHandleAndSaveHeader();
    // A journal left beside an older file of this name belongs to it, never
    // to the new one.
    CCommitJournal stale;
    stale.Attach(m_opener, path);
    if (!stale.Remove()) return 0;
    std::unique_ptr<IFileAccess> file = m_opener->Open(path, FileOpenMode::CreateAlways);
    if (!file) return 0;

    uint8_t header[hdr::kSize] = {};
    memcpy(header + hdr::kVersion, kVersionText, 4);
    memcpy(header + hdr::kCreatedVersion, kVersionText, 4);
    memcpy(header + hdr::kMagic, kMagicText, 4);
    le::PutU16LE(header + hdr::kFormat, kFormatWord);
    le::PutI32LE(header + hdr::kUsedBlocks, 1);
    le::PutI32LE(header + hdr::kSegments, 1);
    le::PutI32LE(header + hdr::kPreference730, 1);
    le::PutI32LE(header + hdr::kPreference1626, 1);

    std::vector<uint8_t> zeros(geo::kTableSize, 0);
    std::vector<uint8_t> map(geo::kBlockSize);
    FillMapBlock(map.data());
    // The gap 1685..4095 is never written; writing the table at 4096 leaves
    // it as zeros in a new file.
    bool ok = file->WriteAt(0, header, hdr::kSize) &&
              file->WriteAt(geo::kTableOffset, zeros.data(), geo::kTableSize) &&
              file->WriteAt(geo::kSegmentBase, map.data(), geo::kBlockSize) && file->Flush();
    return ok ? 1 : 0;
}

int CFamilyFileStore::LoadSegmentMap(int segment)
{
    std::unique_ptr<SegmentMap> map(new SegmentMap);
    if (m_file->ReadAt(geo::BlockPosition(segment, 0), map->bytes, geo::kBlockSize) !=
        (uint32_t)geo::kBlockSize)
        return -1;
    if (map->bytes[0] != kTypeMap) return -2;
    map->Rebuild();
    if ((int)m_maps.size() <= segment) m_maps.resize(segment + 1);
    m_maps[segment] = std::move(map);
    ForgetImages();  // records may lie elsewhere now
    return 1;
}

int CFamilyFileStore::OpenStore(const std::wstring& path, int readOnly, bool forRepair)
{
    if (m_file) CloseHandleAndSaveHeader();
    // A commit that stopped partway left its journal: the file is put back
    // as it was before that commit, before anything of it is read.
    if (SettleCommitJournal(m_opener, path) < 0) return -2;
    m_journal.Attach(m_opener, path);
    std::unique_ptr<IFileAccess> file = m_opener->Open(path, readOnly ? FileOpenMode::ReadOnly : FileOpenMode::ReadWrite);
    if (!file) {
        m_journal.Detach();
        return -2;
    }
    m_cache = new CPageCacheFile(std::move(file), m_cacheBytes);
    m_file.reset(m_cache);
    if (!readOnly) m_cache->SetJournal(&m_journal);
    ForgetImages();
    m_damage.clear();
    m_unsettled = false;
    m_accesses = 0;

    const int64_t size = m_file->Size();
    bool ok = ReadHeader() == 1 && LoadSegmentMaps(size) == 1;
    if (ok) {
        uint8_t table[geo::kTableSize];
        ok = m_file->ReadAt(geo::kTableOffset, table, geo::kTableSize) == (uint32_t)geo::kTableSize;
        for (int i = 0; ok && i < geo::kTableSize / 2; ++i) m_blockCounts[i] = le::GetU16LE(table + 2 * i);
    }
    if (!ok) {
        CloseFile();
        return -1;
    }
    CheckHeader(size);  // keeps (5)
    m_path = path;
    // Keeps (6): a damaged file is only read until a repair mends it.
    m_readOnly = readOnly ? readOnly : (IsDamaged() && !forRepair ? 1 : 0);
    m_batch = 0;
    m_indexDeferred = false;
    for (int k = 1; k <= 4; ++k) RecountActive(k);
    m_modified = 0;
    return 1;
}

int CFamilyFileStore::CloseHandleAndSaveHeader()
{
    if (!m_file) return 0;
    if (m_snapshot) RollbackTransaction();  // an unfinished transaction leaves nothing
    // The deferred index, the close's header and whatever a batch still
    // gathers: one commit.
    BeginWrite();
    if (m_indexDeferred) EndDeferredIndex();
    if (m_modified) {
        SYSTEMTIME st;
        EngineLocalTime(&st);
        const WORD parts[8] = {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay,
                               st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
        for (int i = 0; i < 8; ++i) le::PutU16LE(m_header + hdr::kSaveTime + 2 * i, parts[i]);
    }
    m_batch = 0;
    if (m_cache) m_cache->SetWriteBack(false);
    WriteHeader();
    EndWrite();
    // Closed inside an outer bracket: its commit cannot wait for it.
    if (m_autoHold) CommitAutoHold();
    CloseFile();
    return 1;
}

// ---- Raw access ---------------------------------------------------------------

int CFamilyFileStore::WriteAt(int64_t pos, const void* bytes, uint32_t len)
{
    if (!m_file || HasFailed()) return 0;
    ++m_accesses;
    if (m_readOnly) return 1;
    // A write into an index-node block from outside the fixed-record calls
    // (repair) leaves the node images behind; WriteFixedRecord keeps them.
    // A write into a pool block may change a string's text or kind, unless
    // it is AddString's own.
    if (!m_nodeImages.empty() || (m_poolIndex.Size() && !m_poolOwnWrite)) {
        const int type = BlockTypeAt(pos);
        if (type == kTypeIndexNode || ((type == kTypePoolA || type == kTypePoolB) && !m_poolOwnWrite))
            ForgetImages();
    }
    return m_file->WriteAt(pos, bytes, len) ? 1 : 0;
}

uint32_t CFamilyFileStore::ReadAt(int64_t pos, void* buf, uint32_t len)
{
    ++m_accesses;
    return m_file ? m_file->ReadAt(pos, buf, len) : 0;
}

// ---- Blocks ----------------------------------------------------------------------

int CFamilyFileStore::BlockTypeAt(int64_t pos) const
{
    if (pos < geo::kSegmentBase) return 0;
    const int64_t index = (pos - geo::kSegmentBase) / geo::kBlockSize;
    const int segment = (int)(index / geo::kBlocksPerSegment);
    const int block = (int)(index % geo::kBlocksPerSegment);
    if (segment >= (int)m_maps.size() || block == 0) return 0;
    return m_maps[segment]->bytes[block];
}

int CFamilyFileStore::BlockCount(int segment, int type) const
{
    if (segment < 0 || segment >= 128 || type < 1 || type > geo::kMaxTypes) return 0;
    return m_blockCounts[geo::kMaxTypes * segment + type - 1];
}

int64_t CFamilyFileStore::AllocateBlock(int type)
{
    int slot = SlotOfType(type);
    if (!m_file || slot < 0) return 0;
    int segment = HeaderWord(hdr::kSegments) - 1;
    int used = HeaderWord(hdr::kUsedBlocks);

    if (used >= geo::kBlocksPerSegment) {
        // The last segment is full: start the next one with its map block.
        if (segment + 1 >= geo::kMaxSegments) return 0;
        uint8_t map[geo::kBlockSize];
        FillMapBlock(map);
        if (!WriteAt(geo::BlockPosition(segment + 1, 0), map, geo::kBlockSize)) return 0;
        ++segment;
        std::unique_ptr<SegmentMap> m(new SegmentMap);
        memcpy(m->bytes, map, geo::kBlockSize);
        m->Rebuild();
        m_maps.resize(segment + 1);
        m_maps[segment] = std::move(m);
        SetHeaderWord(hdr::kSegments, segment + 1);
        SetHeaderWord(hdr::kUsedBlocks, 1);
        used = 1;
    }
    if (segment < 0 || segment >= (int)m_maps.size()) return 0;

    // Keeps (2): the block's bytes first, then the map byte, the table entry
    // and the header that make it part of the file.
    // A failure before the header write leaves the used-block count as it
    // was, so the next allocation takes the same block again.
    const int block = used;
    const int64_t pos = geo::BlockPosition(segment, block);
    static const uint8_t zeros[geo::kBlockSize] = {};
    if (!WriteAt(pos, zeros, geo::kBlockSize)) return 0;
    const uint8_t code = (uint8_t)type;
    if (!WriteAt(geo::BlockPosition(segment, 0) + block, &code, 1)) return 0;
    const int entry = geo::kMaxTypes * segment + type - 1;
    uint8_t bytes[2];
    le::PutU16LE(bytes, (uint16_t)(m_blockCounts[entry] + 1));
    if (!WriteAt(geo::kTableOffset + 2 * entry, bytes, 2)) return 0;
    ++m_blockCounts[entry];
    m_maps[segment]->AddBlock(block, type);

    SetHeaderWord(hdr::kUsedBlocks, used + 1);
    SetHeaderWord(slot + hdr::kSlotBlocks, HeaderWord(slot + hdr::kSlotBlocks) + 1);
    WriteHeader();
    FlushFile();
    return pos;
}

bool CFamilyFileStore::LocateRecord(int32_t n, int type, int perBlock, RecordPlace& out) const
{
    ++m_accesses;
    if (n < 1 || perBlock < 1 || type < 1 || type > geo::kMaxTypes) return false;
    int64_t before = 0;
    for (int s = 0; s < (int)m_maps.size(); ++s) {
        const int64_t here = (int64_t)BlockCount(s, type) * perBlock;
        if (before + here >= n) {
            const int64_t local = n - before;
            const int64_t index = (local - 1) / perBlock;
            const SegmentMap& map = *m_maps[s];
            // The table's count is untrusted: the entry must lie within the
            // map's own list of this type, or it would name another type's block.
            if (index >= map.Count(type)) return false;
            const int block = map.blocks[map.start[type] + index];
            if (block < 1 || block >= geo::kBlocksPerSegment) return false;
            out.segment = s;
            out.block = block;
            out.slot = (int)((local - 1) % perBlock);
            return true;
        }
        before += here;
    }
    return false;
}

int64_t CFamilyFileStore::RecordOffset(int32_t n, int type, int size, int perBlock) const
{
    RecordPlace p;
    if (!LocateRecord(n, type, perBlock, p)) return 0;
    return geo::BlockPosition(p.segment, p.block) + (int64_t)p.slot * size;
}

bool CFamilyFileStore::EnsureCapacity(int32_t n, int type, int perBlock)
{
    if (!m_file || n < 1 || perBlock < 1 || SlotOfType(type) < 0) return false;
    int64_t have = 0;
    for (int s = 0; s < (int)m_maps.size(); ++s) have += (int64_t)BlockCount(s, type) * perBlock;
    if (have >= n) return true;
    // A new record needs at most one more block. A number further out comes
    // from a highest number that lies; filling the gap block by block would
    // grow the file for records that never existed.
    if (n - have > perBlock) return false;
    const int wasBatch = m_batch;
    m_batch = 1;
    const bool ok = AllocateBlock(type) != 0;
    m_batch = wasBatch;
    FlushFile();
    return ok;
}

// ---- Index-node images ----------------------------------------------------------

// Node images are kept for the index node's own size and blocking only.
static bool IsNodeImageCall(int type, int size, int perBlock)
{
    if (type != kTypeIndexNode || size != 16) return false;
    static const RecordTypeInfo* const node = FindRecordType(kTypeIndexNode);
    return node && perBlock == node->perBlock;
}

void CFamilyFileStore::KeepNodeImage(int32_t n, const uint8_t* bytes)
{
    if (n < 1) return;
    if ((size_t)n >= m_nodeImages.size()) {
        const size_t size = std::max<size_t>((size_t)n + 1, m_nodeImages.size() * 3 / 2);
        m_nodeImages.resize(size);
        m_nodeKnown.resize(size, 0);
    }
    memcpy(m_nodeImages[(size_t)n].bytes, bytes, 16);
    m_nodeKnown[(size_t)n] = 1;
}

void CFamilyFileStore::ForgetImages()
{
    m_tails.Clear();
    m_poolIndex.Clear();
    m_nodeImages.clear();
    m_nodeImages.shrink_to_fit();
    m_nodeKnown.clear();
    m_nodeKnown.shrink_to_fit();
}

int CFamilyFileStore::ReadFixedRecord(uint8_t* buf, int size, int32_t n, int type, int perBlock)
{
    const bool image = IsNodeImageCall(type, size, perBlock);
    if (image && n > 0 && (size_t)n < m_nodeKnown.size() && m_nodeKnown[(size_t)n]) {
        ++m_accesses;
        memcpy(buf, m_nodeImages[(size_t)n].bytes, 16);
        return 1;
    }
    const int64_t pos = RecordOffset(n, type, size, perBlock);
    if (pos == 0 || !m_file || m_file->ReadAt(pos, buf, (uint32_t)size) != (uint32_t)size) {
        memset(buf, 0, (size_t)size);
        return 0;
    }
    if (image) KeepNodeImage(n, buf);
    return 1;
}

int CFamilyFileStore::WriteFixedRecord(const uint8_t* buf, int size, int32_t n, int type, int perBlock)
{
    const int64_t pos = RecordOffset(n, type, size, perBlock);
    if (pos == 0 || !m_file || HasFailed()) return 0;
    ++m_accesses;
    if (m_readOnly) {  // as WriteAt: nothing written, nothing kept
        m_modified = 1;
        return 1;
    }
    if (!m_file->WriteAt(pos, buf, (uint32_t)size)) return 0;
    if (IsNodeImageCall(type, size, perBlock)) KeepNodeImage(n, buf);
    m_modified = 1;
    return 1;
}

int CFamilyFileStore::SetBlockCount(int type, int32_t count, int derive)
{
    int offset;
    if (type == kTypeMap || type == CodeOf(kKindMarriage)) {
        offset = hdr::kSegments;
    } else if (type == CodeOf(kKindIndividual)) {
        offset = hdr::kUsedBlocks;
    } else {
        const int slot = SlotOfType(type);
        if (slot < 0) return -1;
        offset = slot + hdr::kSlotBlocks;
        if (derive && count != 0 && HeaderWord(slot) == 0) {
            // The records the blocks hold: a highest number beyond the last
            // whole record of the last block could never be located.
            const RecordTypeInfo* t = FindRecordType(type);
            SetHeaderWord(slot, (int32_t)((int64_t)count * (t ? t->perBlock : 4096)));
        }
    }
    SetHeaderWord(offset, count);
    return WriteHeaderCounters();
}

// ---- Change log ----------------------------------------------------------------

void CFamilyFileStore::WriteChangeLog(char kind, char action, int32_t first, int32_t second,
                                      const wchar_t* text)
{
    m_changeLog.Write(kind, action, first, second, text);
}

void CFamilyFileStore::LogChange(int kind, char action, int32_t first, int32_t second, const wchar_t* text)
{
    if (!m_changeLogOn || first <= 0) return;
    char letter;
    switch (kind) {
    case CodeOf(kKindIndividual): letter = 'I'; break;
    case CodeOf(kKindMarriage): letter = 'M'; break;
    case CodeOf(kKindSource): letter = 'O'; break;
    case CodeOf(kKindRepository): letter = 'R'; break;
    default: return;
    }
    WriteChangeLog(letter, action, first, second, text);
}
