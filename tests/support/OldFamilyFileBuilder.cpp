// tests/support/OldFamilyFileBuilder.cpp
// Lays out an older family file (see the header for the layout).
#include "tests/support/OldFamilyFileBuilder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

// Collects head fields, strings and record images in memory, then lays them out as one file image.
// Bytes places the blocks and builds the type maps and block counts from that placement; Write
// puts the image on disk. AddString hands out file positions before any block is placed, so it and
// Bytes must agree that the strings fill segment 0 from block 1 on. OldRecordSize fixes both the
// length of a record image and how many records share a block.
constexpr int kHeadSize = 1844;
constexpr int64_t kSegment = 64LL * 1024 * 1024;
constexpr int kBlock = 8192;

// The 4096 skips the head and the count map: block 1 of segment 0 starts at 12288, block 0 of
// segment 1 at 67112960.
int64_t BlockPos(int segment, int block) { return segment * kSegment + (int64_t)block * kBlock + 4096; }

void Le16(uint8_t* p, int v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void Le32(uint8_t* p, int32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = (uint8_t)((uint32_t)v >> (8 * i));
}

} // namespace

// Bytes divides the block size by this, so a type that yields 0 must not be given to Record.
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

OldFamilyFileBuilder::OldFamilyFileBuilder(const char* version) : m_v4(version[0] == '4'), m_head(kHeadSize, 0)
{
    std::memcpy(m_head.data(), "KYV", 4);
    // The version text at 8 (and its copy at 4, which the file-kind probe reads).
    std::memcpy(m_head.data() + 4, version, std::min<size_t>(3, std::strlen(version)));
    std::memcpy(m_head.data() + 8, version, std::min<size_t>(5, std::strlen(version)));
}

// Bytes overwrites offset 190, and 1736 in a 4.x file, so a value set there does not reach the
// output.
void OldFamilyFileBuilder::SetHeadDword(int offset, int32_t value) { Le32(m_head.data() + offset, value); }

void OldFamilyFileBuilder::SetHeadText(int offset, const std::string& ansel)
{
    std::memcpy(m_head.data() + offset, ansel.data(), ansel.size());
}

void OldFamilyFileBuilder::SetHeadByte(int offset, uint8_t value) { m_head[(size_t)offset] = value; }

int32_t OldFamilyFileBuilder::AddString(const std::string& ansel)
{
    // A string never crosses a block end: pad to the next block when needed.
    const size_t need = 13 + ansel.size() + 1;
    size_t used = m_strings.size() % kBlock;
    // With 8180 bytes used and 20 needed, the string moves to offset 8192. A text can have at most
    // 8178 bytes, since its head and final zero take 14 bytes of the block.
    if (used + need > (size_t)kBlock) m_strings.resize(m_strings.size() + (kBlock - used), 0);
    const size_t at = m_strings.size();
    m_strings.resize(at + need, 0);
    std::memcpy(m_strings.data() + at + 13, ansel.data(), ansel.size());
    // The position is known once the string blocks are placed: they are the
    // first blocks of segment 0, from block 1 on.
    const size_t block = at / kBlock, offset = at % kBlock;
    // A first string "Ann" gets position 12288 and takes 17 bytes, so the next one gets 12305.
    return (int32_t)(BlockPos(0, 1 + (int)block) + (int64_t)offset);
}

// The reference stays valid while other records are added, because map nodes do not move. Numbers
// start at 1; Bytes passes over lower ones.
std::vector<uint8_t>& OldFamilyFileBuilder::Record(int type, int32_t n)
{
    auto& slot = m_records[type][n];
    if (slot.empty()) slot.assign((size_t)OldRecordSize(type), 0);
    return slot;
}

bool OldFamilyFileBuilder::HasRecord(int type, int32_t n) const
{
    auto t = m_records.find(type);
    return t != m_records.end() && t->second.count(n) != 0;
}

void OldFamilyFileBuilder::Put32(std::vector<uint8_t>& rec, int offset, int32_t value) { Le32(rec.data() + offset, value); }

void OldFamilyFileBuilder::Put16(std::vector<uint8_t>& rec, int offset, int16_t value) { Le16(rec.data() + offset, value); }

void OldFamilyFileBuilder::PutText(std::vector<uint8_t>& rec, int offset, const std::string& ansel)
{
    std::memcpy(rec.data() + offset, ansel.data(), ansel.size());
}

std::vector<uint8_t> OldFamilyFileBuilder::Bytes()
{
    // Block allocation: segment 0 takes the string blocks first, then (4.x)
    // the block-count block, then the records type by type; records split
    // to segment 1 take blocks there, after one unused block so that the
    // type's blocks do not begin at block 1.
    int nextBlock[2] = {1, 2};
    std::vector<uint8_t> typeMap[2] = {std::vector<uint8_t>(kBlock, 0), std::vector<uint8_t>(kBlock, 0)};
    typeMap[0][0] = typeMap[1][0] = 11;
    uint16_t counts[2][41] = {};
    struct Placed {
        int segment, block;
        std::vector<uint8_t> bytes;
    };
    std::vector<Placed> blocks;
    // Returns an index and not a reference, because a later push_back may move the blocks.
    auto take = [&](int segment, int type) {
        const int b = nextBlock[segment]++;
        typeMap[segment][(size_t)b] = (uint8_t)type;
        if (type >= 1 && type <= 40) counts[segment][type]++;
        blocks.push_back({segment, b, std::vector<uint8_t>(kBlock, 0)});
        return blocks.size() - 1;
    };
    for (size_t at = 0; at < m_strings.size(); at += kBlock) {
        size_t i = take(0, 1);
        std::memcpy(blocks[i].bytes.data(), m_strings.data() + at, std::min<size_t>(kBlock, m_strings.size() - at));
    }
    size_t countBlock = 0;
    if (m_v4) countBlock = take(0, 14);
    for (auto& [type, recs] : m_records) {
        // A block holds whole records only: 8192 / 298 gives 27 individuals, and the last 146
        // bytes stay zero.
        const int size = OldRecordSize(type), per = kBlock / size;
        const int32_t split = m_split.count(type) ? m_split[type] : 0;
        const int32_t highest = recs.empty() ? 0 : recs.rbegin()->first;
        // Blocks of each segment hold numbers consecutively from the
        // segment's first number of this type.
        for (int seg = 0; seg < 2; ++seg) {
            const int32_t first = seg == 0 ? 1 : split;
            // With individuals 1 to 60 split at 31, segment 0 holds 1 to 30 in two blocks and
            // segment 1 holds 31 to 60 in two more. Without a split, segment 0 runs to the highest
            // number.
            const int32_t last = seg == 0 ? (split ? split - 1 : highest) : (split ? highest : 0);
            if (seg == 1 && !split) break;
            for (int32_t base = first; base <= last; base += per) {
                size_t i = take(seg, type);
                for (int32_t n = base; n < base + per && n <= last; ++n) {
                    auto r = recs.find(n);
                    // A number without a record keeps its slot as zeros, so later records stay
                    // where their number puts them.
                    if (r != recs.end())
                        std::memcpy(blocks[i].bytes.data() + (size_t)(n - base) * size, r->second.data(), size);
                }
            }
        }
    }
    // Segment 1 starts handing out at block 2, so a higher value means that it holds records.
    const bool second = nextBlock[1] > 2;
    std::vector<uint8_t> head = m_head;
    Le32(head.data() + 190, m_segmentOverride >= 0 ? m_segmentOverride : (second ? 2 : 1));
    if (m_v4) {
        uint8_t* cb = blocks[countBlock].bytes.data();
        for (int s = 0; s < 2; ++s)
            for (int t = 1; t <= 40; ++t) Le16(cb + (s * 40 + t - 1) * 2, counts[s][t]);
        int32_t global = blocks[countBlock].block + 1;  // 1-based over all segments
        if (m_blockCountRef == BlockCountRef::Zero) global = 0;
        // Global number 2 is block 1 of segment 0. This case needs at least one string, because
        // without any the count block itself lies there.
        if (m_blockCountRef == BlockCountRef::WrongType) global = 2;  // a string block
        Le32(head.data() + 1736, global);
    }
    const int64_t end = second ? BlockPos(1, nextBlock[1]) : BlockPos(0, nextBlock[0]);
    std::vector<uint8_t> out((size_t)end, 0);
    std::memcpy(out.data(), head.data(), kHeadSize);
    // This map has room for types 1 to 10 only. The count for type 2 in segment 1 goes to 2048 +
    // (10 + 1) * 2 = 2070.
    for (int s = 0; s < 2; ++s)
        for (int t = 1; t <= 10; ++t) Le16(out.data() + 2048 + (s * 10 + t - 1) * 2, counts[s][t]);
    std::memcpy(out.data() + BlockPos(0, 0), typeMap[0].data(), kBlock);
    if (second) std::memcpy(out.data() + BlockPos(1, 0), typeMap[1].data(), kBlock);
    for (const Placed& p : blocks)
        std::memcpy(out.data() + BlockPos(p.segment, p.block), p.bytes.data(), kBlock);
    return out;
}

bool OldFamilyFileBuilder::Write(const std::wstring& path)
{
    std::vector<uint8_t> bytes = Bytes();
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size();) {
        DWORD chunk = (DWORD)std::min<size_t>(bytes.size() - at, 1u << 24), done = 0;
        ok = WriteFile(h, bytes.data() + at, chunk, &done, nullptr) && done == chunk;
        at += chunk;
    }
    CloseHandle(h);
    return ok;
}

// Year, month, day and second month sit above three low bits that carry flags or the qualifier.
// Year 1850 becomes 14800, stored as D0 39; year -44 becomes 352 | 4 = 356, stored as 64 01. A
// year magnitude above 8191 does not fit the 16 bits.
std::vector<uint8_t> OldDateParts(int year, int month, int day, int qualifier, int month2, int yearSpan,
                                  bool extraFlag)
{
    std::vector<uint8_t> d(6, 0);
    const int magnitude = year < 0 ? -year : year;
    Le16(d.data(), (magnitude << 3) | (year < 0 ? 4 : 0));
    d[2] = (uint8_t)((month << 3) | (extraFlag ? 4 : 0));
    d[3] = (uint8_t)(day << 3);
    d[4] = (uint8_t)((month2 << 3) | (qualifier & 7));
    d[5] = (uint8_t)yearSpan;
    return d;
}

// The first byte of 1 tells this form apart: OldDateParts leaves the lowest bit of that byte
// clear.
std::vector<uint8_t> OldDateText(int32_t position)
{
    std::vector<uint8_t> d(6, 0);
    d[0] = 1;
    Le32(d.data() + 2, position);
    return d;
}

} // namespace testsupport
