// db/engine/CheckRepairRun.cpp
// The check-and-repair run as a whole: reporting to the caller's sink, the
// header image and the file's bytes, phase 1 (the format word), phase 2
// (segment maps, the block-count table, block counts and highest numbers)
// and the order of the sub-passes of phase 3. Design and invariants:
// CheckRepair.h.
//
// Phase 2 trusts the file's length most: the engine only ever grows a file
// by whole blocks, each written before the map byte, the table entry and
// the header that count it, so the length tells how many blocks are in use.
// The segment maps are then checked against it and against the block-count
// table (a second record of the same counts), and the header's block
// counts and highest numbers against the maps.
#include "db/engine/CheckRepair.h"
#include "db/engine/HighestRule.h"

#include "db/engine/ByteOrder.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>

namespace {

// The types whose block counts the header keeps, in the order of the
// report, with the names their lines show.
struct CountedType {
    int type;
    unsigned name;
};
const CountedType kCountedTypes[] = {
    {kTypeName, IDS_CR_TEXT_STRINGS},     {kTypePoolA, IDS_CR_TEXT_STRINGS},  {kTypeIndividual, IDS_CR_INDIVIDUALS},
    {kTypeIndexNode, IDS_CR_INDIVIDUALS}, {kTypeMarriage, IDS_CR_MARRIAGES},  {kTypeNote, IDS_NOTES},
    {kTypeCitation, IDS_CR_CITATION},     {kTypeSource, IDS_CR_SOURCES},      {kTypeRepository, IDS_CR_REPOSITORY},
    {kTypeFamilyLink, IDS_CR_FAMILY_LINK}, {kTypePoolB, IDS_CR_TYPE_POOL_B}, {kTypeEventType, IDS_CR_EVENT_TYPE},
    {kTypeMedia, IDS_CR_MEDIA_ITEMS},     {kTypeEvent, IDS_CR_EVENT},         {kTypeContact, IDS_CR_CONTACT},
};

// Header offset of the block count of a type (slot + 4, or the area's).
int BlockCountOffset(int type)
{
    switch (type) {
    case kTypeName: return hdr::kNameArea + 4;
    case kTypePoolA: return hdr::kPoolA + 4;
    case kTypePoolB: return hdr::kPoolB + 4;
    default: {
        const RecordTypeInfo* t = FindRecordType(type);
        return t ? t->slot + hdr::kSlotBlocks : -1;
    }
    }
}

constexpr int64_t kMapBase = geo::kSegmentBase;

// Whether a block's bytes look like records of a type, judged by the marks
// of the types whose marks are plain: most records that are not blank carry
// a live or deleted mark. Other types are taken as they are.
bool PlausibleBlock(int type, const uint8_t* block)
{
    // Without a block: true for the types whose marks are not judged.
    const RecordTypeInfo* t = FindRecordType(type);
    const char* marks = nullptr;
    switch (type) {
    case kTypeIndividual: marks = "MFUD"; break;
    case kTypeEvent: marks = "IMimD"; break;
    case kTypeContact: marks = "NY"; break;
    case kTypeRepository: marks = "NY"; break;
    case kTypeNote: marks = "IMACST"; break;
    default: return true;
    }
    if (!block) return false;
    int used = 0, valid = 0;
    for (int k = 0; k < t->perBlock; ++k) {
        const uint8_t* rec = block + k * t->size;
        if (std::all_of(rec, rec + t->size, [](uint8_t b) { return b == 0; })) continue;
        ++used;
        // A free note record holds only its free-list link.
        const uint8_t mark = type == kTypeNote ? rec[12] : rec[t->markOffset];  // a note's owner letter
        if (type == kTypeNote && le::GetI32LE(rec + 8) == 0) ++valid;
        else if (mark && std::strchr(marks, mark)) ++valid;
    }
    return used == 0 || valid * 2 >= used;
}
constexpr int kLastStep = 20;

} // namespace

CCheckRepair::CCheckRepair(CFamilyFile& engine, const std::wstring& familyPath, int repair, ICheckRepairSink& sink)
    : m_engine(engine), m_path(familyPath), m_repair(repair ? 1 : 0), m_sink(sink)
{
    m_blocks.resize(geo::kMaxTypes + 1);
}

CCheckRepair::~CCheckRepair() = default;

// ---- Reporting ---------------------------------------------------------------------------

int CCheckRepair::Phase(unsigned heading, int64_t step, int64_t total)
{
    if (m_stopped) return 0;
    if (step == 0) m_heading = heading;
    if (!m_sink.Progress(heading, step, total, m_overall)) m_stopped = true;
    return m_stopped ? 0 : 1;
}

int CCheckRepair::Finding(unsigned id, std::vector<CheckArg> args, bool repaired)
{
    ++m_findings;
    if (m_stopped) return 0;
    CheckMessage line;
    line.id = id;
    line.args = std::move(args);
    line.repaired = repaired && m_repair;
    if (!m_sink.WriteLine(line, m_findings)) m_stopped = true;
    return m_stopped ? 0 : 1;
}

int CCheckRepair::Line(unsigned id, std::vector<CheckArg> args)
{
    CheckMessage line;
    line.id = id;
    line.args = std::move(args);
    return m_sink.WriteLine(line, m_findings);
}

// ---- The file and its header -------------------------------------------------------------

int32_t CCheckRepair::H(int offset) const
{
    const uint8_t* image = m_open ? m_engine.HeaderImage() : m_rawHeader;
    return le::GetI32LE(image + offset);
}

void CCheckRepair::SetH(int offset, int32_t value)
{
    if (!m_repair) return;  // keeps (1)
    uint8_t* image = m_open ? m_engine.HeaderImageForUpdate() : m_rawHeader;
    le::PutI32LE(image + offset, value);
    m_headerDirty = true;
}

uint32_t CCheckRepair::ReadBytes(int64_t pos, void* buf, uint32_t len)
{
    if (m_open) return m_engine.ReadAt(pos, buf, len);
    return m_raw ? m_raw->ReadAt(pos, buf, len) : 0;
}

bool CCheckRepair::WriteBytes(int64_t pos, const void* buf, uint32_t len)
{
    if (!m_repair) return false;  // keeps (1)
    if (m_open) {
        if (!m_engine.WriteAt(pos, buf, len)) return false;
        m_engine.SetModified();
        return true;
    }
    return m_raw && m_raw->WriteAt(pos, buf, len);
}

int64_t CCheckRepair::FileLength()
{
    if (m_open) return m_engine.FileLength();
    return m_raw ? m_raw->Size() : -1;
}

bool CCheckRepair::WriteCounters()
{
    if (!m_repair || !m_headerDirty) return true;
    bool ok;
    if (m_open)
        ok = m_engine.WriteHeaderCounters() == 1;
    else
        ok = m_raw && m_raw->WriteAt(hdr::kCounterStart, m_rawHeader + hdr::kCounterStart, hdr::kCounterSize);
    if (ok) m_headerDirty = false;
    return ok;
}

// Closes what holds the file and lets the engine open it again, so that
// its segment maps and counts are those of the repaired file.
bool CCheckRepair::Reopen()
{
    if (!WriteCounters()) return false;
    if (m_open) m_engine.Close();
    m_raw.reset();
    m_open = m_engine.OpenForCheck(m_path, m_repair ? 0 : 1) >= 1;
    return m_open;
}

// ---- The run ---------------------------------------------------------------------------------

int CCheckRepair::Run()
{
    m_open = m_engine.IsOpen();
    if (m_open) {
        // The run judges the header as it lies on the disk, not as the
        // engine may have adjusted its image when it opened the file.
        uint8_t disk[hdr::kSize];
        if (m_engine.ReadAt(0, disk, hdr::kSize) == (uint32_t)hdr::kSize)
            std::memcpy(m_engine.HeaderImageForUpdate(), disk, hdr::kSize);
    } else {
        m_raw = DefaultFileOpener().Open(m_path, m_repair ? FileOpenMode::ReadWrite : FileOpenMode::ReadOnly);
        if (!m_raw || m_raw->ReadAt(0, m_rawHeader, hdr::kSize) != (uint32_t)hdr::kSize) {
            Line(IDS_CR_NOT_OPENED, {});
            return 0;
        }
    }

    bool completed = false;
    m_overall = 0;
    if (Phase(IDS_CR_HEAD_FORMAT, 0, -1) && CheckFormatWord()) {
        m_overall = 2;
        if (Phase(IDS_CR_HEAD_STRUCTURE, 0, -1) && CheckStructure() >= 0) {
            if (!m_open && !(m_repair && Reopen())) {
                // The engine still refuses the file: the records cannot be
                // read until its structure is repaired.
                Line(IDS_CR_NOT_OPENED, {});
            } else {
                LoadBlockPositions();
                m_overall = 10;
                if (Phase(IDS_CR_HEAD_RECORDS, 0, -1) && RunRecordPasses()) {
                    m_overall = 99;
                    completed = Phase(IDS_CR_HEAD_RECORDS, 0, -1) == 1;
                }
            }
        }
    }
    const bool dirty = m_headerDirty;
    const bool written = WriteCounters();
    if (!completed) {
        // Keeps (5).
        Line(m_repair && dirty && written ? IDS_CR_STOPPED_WRITTEN : IDS_CR_STOPPED, {});
        return 0;
    }
    m_overall = 100;
    Line(m_findings == 1 ? IDS_CR_SUMMARY_ONE : IDS_CR_SUMMARY, {CheckArg::Num(m_findings)});
    if (m_findings > 0) {
        Line(IDS_CR_SUMMARY_FINDINGS, {});
        if (m_repair) Line(IDS_CR_SUMMARY_REPAIRED, {});
    }
    m_stopped = false;
    Phase(IDS_CR_CLOSED, 100, 100);
    return written ? 1 : 0;
}

// ---- Phase 1 ---------------------------------------------------------------------------------

int CCheckRepair::CheckFormatWord()
{
    const uint8_t* image = m_open ? m_engine.HeaderImage() : m_rawHeader;
    if (le::GetU16LE(image + hdr::kFormat) == 4) return 1;
    // One finding, shown at once as well; nothing was repaired.
    CheckMessage message;
    message.id = IDS_UNKNOWN_FORMAT_WORD;
    message.args = {CheckArg::Text(m_path)};
    m_sink.ShowMessage(message);
    Finding(IDS_UNKNOWN_FORMAT_WORD, {CheckArg::Text(m_path)}, false);
    return 0;
}

// ---- Phase 2 ---------------------------------------------------------------------------------

// Phase 2. Three records of the blocks of each type are compared: the
// segment maps, the block-count table (per segment) and the header's
// counts (per type). A damaged map byte of a block in use is restored from
// the table when the table and the header agree on the one type that lacks
// it; the table follows the maps where the maps agree with the header, or
// where table and header both count none of a type the maps list (a wiped
// header); the header follows maps and table where those two agree.
// Anything else cannot be decided from the file, and the run stops without
// changing a byte.
int CCheckRepair::CheckStructure()
{
    if (!Phase(IDS_CR_HEAD_STRUCTURE, 1, kLastStep)) return -1;
    const int64_t length = FileLength();
    if (length < kMapBase + geo::kBlockSize) {
        Finding(IDS_CR_FILE_SHORT, {}, false);
        return -1;
    }
    // The last segment that holds a block; a length that ends exactly at
    // a segment's end belongs to that segment.
    int64_t last = (length - kMapBase - 1) / geo::kSegmentSize;
    if (last >= geo::kMaxSegments) last = geo::kMaxSegments - 1;
    const int segments = (int)last + 1;
    const int64_t blocksByLength = (length - kMapBase + geo::kBlockSize - 1) / geo::kBlockSize;
    const int usedInLast = (int)std::min<int64_t>(blocksByLength - last * geo::kBlocksPerSegment,
                                                  geo::kBlocksPerSegment);

    if (!Phase(IDS_CR_HEAD_STRUCTURE, 2, kLastStep)) return -1;
    std::vector<std::vector<uint8_t>> maps((size_t)segments, std::vector<uint8_t>(geo::kBlockSize));
    for (int s = 0; s < segments; ++s) {
        if (ReadBytes(geo::BlockPosition(s, 0), maps[s].data(), geo::kBlockSize) != (uint32_t)geo::kBlockSize) {
            Finding(IDS_CR_MAP_SHORT, {CheckArg::Text(m_path)}, false);
            return -1;
        }
        if (maps[s][0] != kTypeMap) {
            Finding(IDS_CR_MAP_BAD, {}, false);
            return -1;
        }
    }
    uint8_t table[geo::kTableSize];
    if (ReadBytes(geo::kTableOffset, table, geo::kTableSize) != (uint32_t)geo::kTableSize) {
        Finding(IDS_CR_MAP_SHORT, {CheckArg::Text(m_path)}, false);
        return -1;
    }
    auto tableCount = [&](int s, int t) { return (int)le::GetU16LE(table + 2 * (geo::kMaxTypes * s + t - 1)); };
    auto headerCount = [&](int t) { return BlockCountOffset(t) < 0 ? -1 : H(BlockCountOffset(t)); };

    // What is found, and what a repair would write; written only when
    // nothing makes the run stop.
    struct Planned {
        unsigned id;
        std::vector<CheckArg> args;
        bool repairable;
    };
    std::vector<Planned> found;
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> writes;
    std::vector<std::pair<int, int32_t>> headerSets;
    bool stop = false;

    if (H(hdr::kSegments) != segments) {
        found.push_back({IDS_CR_SEGMENTS, {CheckArg::Num(H(hdr::kSegments)), CheckArg::Num(segments)}, true});
        headerSets.emplace_back(hdr::kSegments, segments);
    }
    if (H(hdr::kUsedBlocks) != usedInLast) {
        found.push_back({IDS_CR_SEGMENTS, {CheckArg::Num(H(hdr::kUsedBlocks)), CheckArg::Num(usedInLast)}, true});
        headerSets.emplace_back(hdr::kUsedBlocks, usedInLast);
    }

    // Map bytes.
    std::vector<std::vector<int>> mapCount((size_t)segments, std::vector<int>(geo::kMaxTypes + 1, 0));
    for (int s = 0; s < segments; ++s) {
        const int used = s < segments - 1 ? geo::kBlocksPerSegment : usedInLast;
        std::vector<int> bad;
        for (int b = 1; b < geo::kBlocksPerSegment; ++b) {
            const uint8_t byte = maps[s][b];
            if (b < used) {
                if (byte == 0 || byte > geo::kMaxTypes || byte == kTypeMap)
                    bad.push_back(b);
                else
                    ++mapCount[s][byte];
            } else if (byte != 0) {
                found.push_back({IDS_CR_MAP_BEYOND, {CheckArg::Num(s), CheckArg::Num(b), CheckArg::Num(byte)}, true});
                writes.push_back({geo::BlockPosition(s, 0) + b, {0}});
                maps[s][b] = 0;
            }
        }
        if (bad.empty()) continue;
        // The one type the table counts more blocks of than the map, by
        // exactly the bad bytes, and whose header count agrees with the table.
        int missing = 0, missingTypes = 0;
        bool other = false;
        for (int t = 1; t <= geo::kMaxTypes; ++t) {
            const int inTable = tableCount(s, t);
            if (inTable > mapCount[s][t]) {
                ++missingTypes, missing = t;
                if (inTable - mapCount[s][t] != (int)bad.size()) other = true;
            } else if (inTable < mapCount[s][t]) {
                other = true;
            }
        }
        bool resolvable = missingTypes == 1 && !other && segments == 1 && headerCount(missing) == tableCount(s, missing);
        std::vector<uint8_t> content(geo::kBlockSize);
        for (int b : bad)
            if (resolvable && (ReadBytes(geo::BlockPosition(s, b), content.data(), geo::kBlockSize) !=
                                   (uint32_t)geo::kBlockSize ||
                               !PlausibleBlock(missing, content.data())))
                resolvable = false;
        for (int b : bad) {
            found.push_back({IDS_CR_MAP_BYTE, {CheckArg::Num(s), CheckArg::Num(b), CheckArg::Num(maps[s][b])}, resolvable});
            if (!resolvable) continue;
            writes.push_back({geo::BlockPosition(s, 0) + b, {(uint8_t)missing}});
            maps[s][b] = (uint8_t)missing;
            ++mapCount[s][missing];
        }
        stop = stop || !resolvable;
    }
    // Every block holds what its map byte says (most of its records carry
    // that type's marks): a block labelled with another type's byte cannot
    // be told apart from a damaged one, so the run stops.
    for (int s = 0; s < segments && !stop; ++s) {
        std::vector<uint8_t> content(geo::kBlockSize);
        for (int b = 1; b < geo::kBlocksPerSegment && !stop; ++b) {
            const uint8_t type = maps[s][b];
            if (type == 0 || !FindRecordType(type) || PlausibleBlock(type, nullptr)) continue;
            if (ReadBytes(geo::BlockPosition(s, b), content.data(), geo::kBlockSize) != (uint32_t)geo::kBlockSize ||
                !PlausibleBlock(type, content.data())) {
                found.push_back({IDS_CR_BLOCK_CONTENT, {CheckArg::Num(s), CheckArg::Num(b), CheckArg::Num(type)}, false});
                stop = true;
            }
        }
    }

    // The table against the maps, and both against the header.
    int64_t counted[geo::kMaxTypes + 1] = {};
    for (int s = 0; s < segments; ++s)
        for (int t = 1; t <= geo::kMaxTypes; ++t) counted[t] += mapCount[s][t];
    for (int t = 1; t <= geo::kMaxTypes && !stop; ++t) {
        int64_t inTable = 0;
        for (int s = 0; s < segments; ++s) inTable += tableCount(s, t);
        const bool tableDiffers = inTable != counted[t];
        // Table and header both zero where the maps list blocks (checked
        // above to hold what they say): what a wiped header leaves, with the
        // maps the one record left.
        const bool wiped = inTable == 0 && headerCount(t) == 0;
        if (tableDiffers && t != kTypeMap && headerCount(t) >= 0 && headerCount(t) != counted[t] && !wiped)
            stop = true;
        for (int s = 0; s < geo::kTableSize / 2 / geo::kMaxTypes; ++s) {
            const int inMap = s < segments ? mapCount[s][t] : 0;
            if (tableCount(s, t) == inMap) continue;
            found.push_back({IDS_CR_TABLE_COUNT,
                             {CheckArg::Num(s), CheckArg::Num(t), CheckArg::Num(tableCount(s, t)), CheckArg::Num(inMap)},
                             !stop});
            std::vector<uint8_t> bytes(2);
            le::PutU16LE(bytes.data(), (uint16_t)inMap);
            writes.push_back({geo::kTableOffset + 2 * (geo::kMaxTypes * s + t - 1), bytes});
        }
    }

    int step = 3;
    for (const Planned& p : found) {
        if (!Finding(p.id, p.args, p.repairable && !stop)) return -1;
        if (!Phase(IDS_CR_HEAD_STRUCTURE, std::min(step++, 4), kLastStep)) return -1;
    }
    if (stop) return -1;  // the finding above says what could not be decided
    bool changed = false;
    for (const auto& w : writes)
        if (m_repair) {
            if (!WriteBytes(w.first, w.second.data(), (uint32_t)w.second.size())) return -1;
            changed = true;
        }
    for (const auto& h : headerSets) SetH(h.first, h.second);

    // The header's block count of each type against the maps.
    step = 5;
    int differences = (int)found.size();
    for (const CountedType& c : kCountedTypes) {
        if (!Phase(IDS_CR_HEAD_STRUCTURE, step++, kLastStep)) return -1;
        const int at = BlockCountOffset(c.type);
        if (H(at) == counted[c.type]) continue;
        ++differences;
        if (!Finding(IDS_CR_TYPE_BLOCKS, {CheckArg::Id(c.name), CheckArg::Num(H(at)), CheckArg::Num(counted[c.type])},
                     true))
            return -1;
        SetH(at, (int32_t)counted[c.type]);
    }

    // Highest numbers: within what the type's blocks hold, and no record in
    // use beyond them. Needs the maps as they now are.
    if (changed || m_headerDirty) {
        if (!WriteCounters()) return -1;
        if (changed && m_open && !Reopen()) return -1;
    }
    LoadBlockPositions();
    bool highest = false;
    if (CheckHighestNumbers(highest) < 0) return -1;
    differences += highest ? 1 : 0;
    if (!WriteCounters()) return -1;
    Phase(IDS_CR_HEAD_STRUCTURE, kLastStep, kLastStep);
    if (m_stopped) return -1;
    return differences;
}

// Positions of every type's blocks in block order, from the maps on disk.
void CCheckRepair::LoadBlockPositions()
{
    for (auto& list : m_blocks) list.clear();
    const int64_t length = FileLength();
    if (length <= kMapBase) return;
    int segments = (int)((length - kMapBase - 1) / geo::kSegmentSize) + 1;
    segments = std::min(segments, geo::kMaxSegments);
    std::vector<uint8_t> map(geo::kBlockSize);
    for (int s = 0; s < segments; ++s) {
        if (ReadBytes(geo::BlockPosition(s, 0), map.data(), geo::kBlockSize) != (uint32_t)geo::kBlockSize ||
            map[0] != kTypeMap)
            break;
        for (int b = 1; b < geo::kBlocksPerSegment; ++b)
            if (map[b] >= 1 && map[b] <= geo::kMaxTypes) m_blocks[map[b]].push_back(geo::BlockPosition(s, b));
    }
}

int64_t CCheckRepair::FindTypeBlock(int64_t k, int type) const
{
    if (type < 1 || type > geo::kMaxTypes || k < 0 || k >= (int64_t)m_blocks[type].size()) return -1;
    return m_blocks[type][(size_t)k];
}

int32_t CCheckRepair::Highest(int type) const
{
    const RecordTypeInfo* t = FindRecordType(type);
    if (!t) return 0;
    const int64_t capacity = TypeBlocks(type) * t->perBlock;
    return (int32_t)std::max<int64_t>(0, std::min<int64_t>(H(t->slot + hdr::kSlotHighest), capacity));
}

int64_t CCheckRepair::TypeBlocks(int type) const
{
    return type >= 1 && type <= geo::kMaxTypes ? (int64_t)m_blocks[type].size() : 0;
}

// A highest number must keep the rule of HighestRule.h, the one the open
// checks: nothing written above it, the last block holds it, and the types
// that never hold a blank record end at their last record in use. A repair
// writes the value the rule gives.
int CCheckRepair::CheckHighestNumbers(bool& changed)
{
    std::vector<uint8_t> rec(kMaxRecordSize);
    for (const CountedType& c : kCountedTypes) {
        const RecordTypeInfo* t = FindRecordType(c.type);
        if (!t) continue;
        const int64_t capacity = TypeBlocks(c.type) * t->perBlock;
        const int32_t highest = H(t->slot + hdr::kSlotHighest);
        // Record n has a byte other than zero; false when it cannot be read.
        auto inUse = [&](int64_t n) {
            const int64_t block = FindTypeBlock((n - 1) / t->perBlock, c.type);
            if (block < 0) return false;
            const int64_t pos = block + (n - 1) % t->perBlock * t->size;
            return ReadBytes(pos, rec.data(), (uint32_t)t->size) == (uint32_t)t->size &&
                   std::any_of(rec.begin(), rec.begin() + t->size, [](uint8_t b) { return b != 0; });
        };
        // The last record in use, found from the end of the blocks.
        int64_t lastUsed = 0;
        for (int64_t n = capacity; n >= 1 && !lastUsed; --n)
            if (inUse(n)) lastUsed = n;
        const HighestJudgement j = JudgeHighest(*t, highest, capacity, lastUsed, [&](int64_t from, int64_t to) {
            for (int64_t n = from; n <= to; ++n)
                if (!inUse(n)) return false;
            return true;
        });
        if (j.sound) continue;
        // Index nodes follow the individuals; their own number is set below.
        const int64_t now = c.type == kTypeIndexNode ? std::max<int64_t>(j.value, H(22)) : j.value;
        if (!Finding(IDS_CR_HIGHEST, {CheckArg::Id(c.name), CheckArg::Num(highest), CheckArg::Num(capacity),
                                      CheckArg::Num(std::min<int64_t>(now, capacity))},
                     true))
            return -1;
        SetH(t->slot + hdr::kSlotHighest, (int32_t)std::min<int64_t>(now, capacity));
        changed = true;
    }
    // Individual n owns index node n: both highest numbers are the same.
    const int32_t individuals = H(22), nodes = H(42);
    if (individuals != nodes) {
        const RecordTypeInfo* node = FindRecordType(kTypeIndexNode);
        const bool fits = TypeBlocks(kTypeIndexNode) * node->perBlock >= individuals;
        if (!Finding(IDS_CR_NODE_HIGHEST, {CheckArg::Num(nodes), CheckArg::Num(individuals)}, fits)) return -1;
        if (fits) SetH(42, individuals);
        changed = true;
    }
    return 1;
}
