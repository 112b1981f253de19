// exchange/OldFileReader.cpp
// Reading an older family file (see OldFileReader.h for the layout and the
// invariants).
#include "exchange/OldFileReader.h"

#include "base/CoreServices.h"
#include "db/engine/ChainGuard.h"
#include "exchange/OldTexts.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>

namespace {


// For the fixed messages that are written in the code instead of being loaded from the string
// resources.
void ShowLiteral(const wchar_t* text) { ShowMessage(text, MB_OK | MB_ICONEXCLAMATION); }

// Head fields of each kind's highest number and deleted chain, by type.
struct KindFields {
    int type;
    int highest;
    int deleted;      // head offset of the first deleted record, -1 none
    int chainOffset;  // offset of the next-deleted word in a deleted record
    bool v4Only;
};
// Drives both CheckHighestNumbers and CountLive. A type that is not listed, such as
// kOldIndividualExt, keeps 0 in m_highest and m_live, although ReadRecord can still read its
// records. Where deleted is -1 the chain offset is not used.
const KindFields kKinds[] = {
    {kOldIndividual, oldhead::kHighestIndividual, oldhead::kDeletedIndividual, oldrec::kIndNextDeleted, false},
    {kOldMarriage, oldhead::kHighestMarriage, oldhead::kDeletedMarriage, 1, false},
    {kOldNote, oldhead::kHighestNote, -1, 0, false},
    {kOldFamilyLink, oldhead::kHighestFamilyLink, oldhead::kDeletedFamilyLink, 1, false},
    {kOldCitation, oldhead::kHighestCitation, -1, 0, false},
    {kOldSource, oldhead::kHighestSource, oldhead::kDeletedSource, oldrec::kSrcNotes, false},
    {kOldRepository, oldhead::kHighestRepository, oldhead::kDeletedRepository, oldrec::kRepNextDeleted, false},
    {kOldEventType, oldhead::kHighestEventType, oldhead::kDeletedEventType, oldrec::kEtNextDeleted, true},
    {kOldMedia, oldhead::kHighestMedia, -1, 0, true},
    {kOldEvent, oldhead::kHighestEvent, -1, 0, true},
    {kOldContact, oldhead::kHighestContact, -1, 0, true},
};

} // namespace

// These sizes fix how many records a block holds and so where every record lies: a wrong one
// shifts all records after the first in each block. A new type larger than 479 bytes also needs a
// larger kOldMaxRecord, which sizes the buffer in CountLive.
int OldRecordSize(int type)
{
    switch (type) {
    case kOldIndividual: return 298;
    case kOldMarriage: return 110;
    case kOldNote: return 256;
    case kOldFamilyLink: return 39;
    case kOldCitation: return 127;
    case kOldSource: return 479;
    case kOldRepository: return 299;
    case kOldEvent: return 84;
    case kOldEventType: return 60;
    case kOldIndividualExt: return 96;
    case kOldContact: return 52;
    case kOldSourceExt: return 40;
    case kOldMedia: return 64;
    default: return 0;
    }
}

// Returns the bytes actually read, which may be fewer than asked near the end of the file, so
// callers that need a whole structure compare the result with its size. Positions are 64-bit
// because 102 segments of 64 MB reach beyond 4 GB.
uint32_t COldFileReader::ReadAt(int64_t pos, void* buf, uint32_t len)
{
    if (!m_file.Valid() || pos < 0) return 0;
    LARGE_INTEGER at;
    at.QuadPart = pos;
    DWORD got = 0;
    if (!SetFilePointerEx(m_file.Get(), at, nullptr, FILE_BEGIN)) return 0;
    if (!ReadFile(m_file.Get(), buf, len, &got, nullptr)) return 0;
    return got;
}

int COldFileReader::Open()
{
    Close();
    // Sharing is for reading only: the open fails while another program holds the file for
    // writing, and nobody can start writing to it while it is read here.
    m_file.Reset(CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_file.Valid()) {
        ShowLiteral(L"KYV 3/4 FileHead File Read Error");
        return -1;
    }
    LARGE_INTEGER size = {};
    // If the size cannot be obtained it stays 0, and the file is refused below because even one
    // segment needs 12288 bytes.
    GetFileSizeEx(m_file.Get(), &size);
    // The order matters: the head gives the version and segment count, the block indexes set
    // m_segments, and ReadMaps uses both. Each step shows its own message when it fails.
    if (!ReadHead() || !BuildBlockIndexes(size.QuadPart) || !ReadMaps()) {
        Close();
        return -1;
    }
    // Needs the maps for the capacities, and must come before CountLive, which subtracts from the
    // corrected highest numbers.
    CheckHighestNumbers();
    CountLive();
    return 1;
}

// With the index empty and no segments, RecordPosition and BlocksOf return 0, so no record can be
// located until the next Open.
void COldFileReader::Close()
{
    m_file.Reset();
    m_index.clear();
    m_segments = 0;
}

bool COldFileReader::ReadHead()
{
    std::memset(m_head, 0, sizeof m_head);
    if (ReadAt(0, m_head, kHeadSize) != (uint32_t)kHeadSize) {
        ShowLiteral(L"KYV 3/4 FileHead File Read Error");
        return false;
    }
    // Four bytes are compared, so the zero after the three letters must be present too.
    if (std::memcmp(m_head, "KYV", 4) != 0) {
        ShowAppMessage(GetMessageBoxOwner(), LoadStringText(IDS_OLD_NOT_FAMILY_FILE).c_str(),
                       LoadStringText(IDS_FILE_CANNOT_OPEN).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const char* v = reinterpret_cast<const char*>(m_head + oldhead::kVersion);
    // The version text is cut at 6 characters, so a missing end zero cannot carry the read into
    // later head fields.
    m_version.assign(v, strnlen(v, 6));
    m_v4 = m_head[oldhead::kVersion] == '4';
    return true;
}

bool COldFileReader::BuildBlockIndexes(int64_t fileSize)
{
    // Keeps (1): a segment count outside 1..102, or one whose type maps lie
    // beyond the end of the file, is refused before any map is read.
    const int32_t count = OldDword(m_head + oldhead::kSegments);
    // The end of the last segment's type map. For one segment this is 4096 + 8192 = 12288; for two
    // it is 64 MB more, 67121152. The 64-bit factor keeps the product from overflowing whatever
    // count the head holds.
    const int64_t lastMapEnd = (int64_t)(count - 1) * kOldSegment + kOldBase + kOldBlock;
    if (count < 1 || count > kMaxSegments || lastMapEnd > fileSize) {
        ShowMessageId(IDS_OLD_SHORT_TYPE_MAP, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::vector<uint8_t> map(kOldBlock);
    m_index.assign((size_t)count, SegmentIndex());
    for (int s = 0; s < count; ++s) {
        if (ReadAt(s * kOldSegment + kOldBase, map.data(), kOldBlock) != (uint32_t)kOldBlock) {
            ShowMessageId(IDS_OLD_SHORT_TYPE_MAP, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (map[0] != kTypeMapMark) {
            ShowMessageId(IDS_OLD_BAD_TYPE_MAP, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // A counting sort of the segment's blocks by type: count them, turn the counts into start
        // positions, then place each block number in its group. Blocks of one type stay in file
        // order, which RecordPosition relies on when it numbers records.
        SegmentIndex& ix = m_index[(size_t)s];
        int perType[kOldTypes + 1] = {};
        // Entry 0 belongs to the type map's own block and holds the mark checked above, so the
        // search begins at block 1. Types outside 1..40 are passed over.
        for (int b = 1; b < kOldBlock; ++b)
            if (map[(size_t)b] >= 1 && map[(size_t)b] <= kOldTypes) perType[map[(size_t)b]]++;
        // start[t - 1] is where type t's group begins, start[t] where it ends.
        ix.start[0] = 0;
        // With one block of type 1 and three of type 2, start becomes 0, 1, 4, so type 2 owns
        // entries 1 to 3 of blocks. The total is at most 8191 and fits 16 bits.
        for (int t = 1; t <= kOldTypes; ++t) ix.start[t] = (uint16_t)(ix.start[t - 1] + perType[t]);
        ix.blocks.assign(ix.start[kOldTypes], 0);
        int fill[kOldTypes + 1] = {};
        for (int b = 1; b < kOldBlock; ++b) {
            const int t = map[(size_t)b];
            if (t >= 1 && t <= kOldTypes) ix.blocks[(size_t)(ix.start[t - 1] + fill[t]++)] = (uint16_t)b;
        }
    }
    // Set only after every segment's map has been accepted, so a partly built index is never used.
    m_segments = count;
    return true;
}

bool COldFileReader::ReadMaps()
{
    std::memset(m_counts, 0, sizeof m_counts);
    bool haveCountBlock = false;
    if (m_v4) {
        const int32_t a = OldDword(m_head + oldhead::kBlockCountBlock);
        // The address counts blocks from 1 across all segments: 10 means segment 0, block 9, and
        // 8193 means segment 1, block 0. The type map must mark that block as a count block before
        // its contents are believed.
        const int64_t seg = a >= 1 ? (a - 1) / kOldBlock : -1;
        const int block = a >= 1 ? (int)((a - 1) % kOldBlock) : 0;
        uint8_t typeByte = 0;
        if (seg >= 0 && seg < m_segments)
            ReadAt(seg * kOldSegment + kOldBase + block, &typeByte, 1);
        if (typeByte == kBlockCountType) {
            std::vector<uint8_t> rows(kOldBlock);
            if (ReadAt((int64_t)(a - 1) * kOldBlock + kOldBase, rows.data(), kOldBlock) != (uint32_t)kOldBlock) {
                ShowLiteral(L"KYV3 DBMap File Read Error");
                return false;
            }
            // One row of 40 shorts per segment: 102 rows take 8160 bytes, so they fit in the
            // 8192-byte block.
            for (int s = 0; s < kMaxSegments; ++s)
                for (int t = 0; t < kOldTypes; ++t) m_counts[s][t] = OldShort(rows.data() + (s * kOldTypes + t) * 2);
            haveCountBlock = true;
        }
    }
    uint8_t map[kMapSize];
    if (ReadAt(kMapOffset, map, kMapSize) != (uint32_t)kMapSize) {
        ShowLiteral(L"KYV3 KYVDBMap File Read Error");
        return false;
    }
    for (int s = 0; s < kMaxSegments; ++s)
        for (int t = 0; t < 10; ++t) {
            const uint16_t c = OldShort(map + (s * 10 + t) * 2);
            // When both sources give a count, the larger one is kept; BlocksOf later limits it to
            // the blocks the type map really has.
            if (!haveCountBlock || c > m_counts[s][t]) m_counts[s][t] = c;
        }
    return true;
}

int COldFileReader::BlocksOf(int segment, int type) const
{
    if (segment < 0 || segment >= m_segments || type < 1 || type > kOldTypes) return 0;
    // The maps' count, but never more blocks than the segment's type map has.
    const SegmentIndex& ix = m_index[(size_t)segment];
    return std::min<int>(m_counts[segment][type - 1], ix.start[type] - ix.start[type - 1]);
}

// Turns a record number, counted from 1, into a file position, or 0 if there is none. Segments are
// passed by the record count their maps state, so numbering continues from one segment to the
// next.
int64_t COldFileReader::RecordPosition(int type, int32_t n) const
{
    const int size = OldRecordSize(type), per = OldPerBlock(type);
    if (!size || n < 1 || m_index.empty()) return 0;
    int64_t before = 0;
    for (int s = 0; s < m_segments; ++s) {
        const int64_t here = (int64_t)per * m_counts[s][type - 1];
        if (n <= before + here) {
            // Individuals take 298 bytes, 27 to a block. If segment 0 has two such blocks, number
            // 30 gives k = 29 / 27 = 1 and slot 2: the third record of the second block. Were that
            // block 5, the position would be 5 * 8192 + 4096 + 2 * 298 = 45652.
            const int64_t k = (n - before - 1) / per, slot = (n - before - 1) % per;
            if (k >= BlocksOf(s, type)) return 0;  // the maps promise more than the segment has
            const SegmentIndex& ix = m_index[(size_t)s];
            const int block = ix.blocks[(size_t)(ix.start[type - 1] + k)];
            if (block < 1 || block >= kOldBlock) return 0;
            return s * kOldSegment + (int64_t)block * kOldBlock + kOldBase + slot * size;
        }
        before += here;
    }
    return 0;
}

// Counts only blocks found in the type maps, so a count map that states too much does not raise
// it. The sum is made in 64 bits and capped to fit the 32-bit result.
int32_t COldFileReader::Capacity(int type) const
{
    int64_t total = 0;
    for (int s = 0; s < m_segments; ++s) total += (int64_t)OldPerBlock(type) * BlocksOf(s, type);
    return (int32_t)std::min<int64_t>(total, INT32_MAX);
}

// The buffer must hold OldRecordSize(type) bytes. It is zeroed first, so after a failure callers
// find zeros instead of an earlier record. A number with no position fails silently; only a short
// read shows a message.
int COldFileReader::ReadRecord(int type, int32_t n, uint8_t* buf)
{
    const int size = OldRecordSize(type);
    if (!size) return 0;
    std::memset(buf, 0, (size_t)size);
    const int64_t pos = RecordPosition(type, n);
    if (!pos) return 0;
    if (ReadAt(pos, buf, (uint32_t)size) != (uint32_t)size) {
        std::memset(buf, 0, (size_t)size);
        ShowMessageId(IDS_OLD_SHORT_RECORD, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

// The position is a direct byte offset in the file, not a record number; 0 or less means no text.
// The text starts 13 bytes in. The result is the length with those 13 bytes and the end zero, so a
// text of 5 bytes returns 19, and 0 means nothing was read.
int COldFileReader::ReadString(int32_t position, std::wstring& text)
{
    text.clear();
    if (position <= 0) return 0;
    uint8_t buf[kNameStringMax] = {};
    const uint32_t got = ReadAt(position, buf, kNameStringMax);
    if (got <= 13) return 0;
    // Keeps (3): the text ends at its zero or at the end of what was read.
    text = DecodeAnselField(buf + 13, (int)got - 13);
    return (int)strnlen(reinterpret_cast<const char*>(buf + 13), got - 13) + 14;
}

// Joins the texts of linked note records; the dword at the start of each record is the next
// number, and one outside 1..highest ends the chain. On a loop or an unreadable record, the text
// gathered so far is returned. loopBroken is only ever set to true, so the caller must clear it
// first.
std::wstring COldFileReader::ReadNoteChain(int32_t first, bool* loopBroken)
{
    std::string bytes;
    const int32_t highest = Highest(kOldNote);
    CChainGuard guard(1, highest);
    uint8_t rec[256];
    int32_t n = first;
    while (n >= 1 && n <= highest) {
        if (!guard.Visit(n)) {
            if (loopBroken) *loopBroken = true;
            break;
        }
        if (!ReadRecord(kOldNote, n, rec)) break;
        // The record's text need not end in a zero: at most its 244 bytes.
        const char* t = reinterpret_cast<const char*>(rec + kNoteText);
        bytes.append(t, strnlen(t, kNoteTextSize));
        n = OldDword(rec);
    }
    // Decoding waits until all bytes are joined, because in ANSEL an accent precedes its letter
    // and the two may lie in different records.
    return DecodeAnselField(reinterpret_cast<const uint8_t*>(bytes.data()), (int)bytes.size());
}

void COldFileReader::CheckHighestNumbers()
{
    // Keeps (1): a highest number beyond what the maps hold is cut to it.
    m_headCut = false;
    std::memset(m_highest, 0, sizeof m_highest);
    for (const KindFields& k : kKinds) {
        // Kinds known only to 4.x keep 0 in a 3.x file, whose head is not read at those offsets.
        if (k.v4Only && !m_v4) continue;
        int32_t h = OldDword(m_head + k.highest);
        const int32_t cap = Capacity(k.type);
        if (h < 0) h = 0;
        // For example, a head that states 500 individuals when the maps hold 10 blocks is cut to
        // 270, and m_headCut records that this happened.
        if (h > cap) {
            h = cap;
            m_headCut = true;
        }
        m_highest[k.type] = h;
    }
}

// Live records are the highest number less the length of the deleted chain: with highest 100 and a
// chain 7, 3, 0 the result is 98. Kinds without a chain count every number as live.
void COldFileReader::CountLive()
{
    std::memset(m_live, 0, sizeof m_live);
    std::vector<uint8_t> rec(kOldMaxRecord);
    for (const KindFields& k : kKinds) {
        const int32_t highest = m_highest[k.type];
        int32_t deleted = 0;
        if (k.deleted >= 0 && !(k.v4Only && !m_v4)) {
            // Keeps (2): at most highest steps, each number once.
            CChainGuard guard(1, highest);
            for (int32_t n = OldDword(m_head + k.deleted); guard.Visit(n);) {
                // Counted before it is read, so a deleted record that cannot be read is still
                // subtracted; only the rest of the chain is lost.
                ++deleted;
                if (!ReadRecord(k.type, n, rec.data())) break;
                n = OldDword(rec.data() + k.chainOffset);
            }
        }
        m_live[k.type] = highest - deleted;
    }
}

// Numbers up to this one include deleted records, so a loop over them must check each record's
// state. A type outside 1..40 gives 0.
int32_t COldFileReader::Highest(int type) const { return type >= 1 && type <= kOldTypes ? m_highest[type] : 0; }

int32_t COldFileReader::LiveCount(int type) const { return type >= 1 && type <= kOldTypes ? m_live[type] : 0; }

// The maximum of the three kinds, not their sum, and deleted numbers count too, since it is taken
// from m_highest.
int32_t COldFileReader::LargestPeopleNumber() const
{
    return std::max({m_highest[kOldIndividual], m_highest[kOldMarriage], m_highest[kOldFamilyLink]});
}
