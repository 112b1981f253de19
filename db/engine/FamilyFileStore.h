// db/engine/FamilyFileStore.h
// The block store of the family file (.kyv): the one open file turned into
// numbered fixed-size records of twelve types, variable-length string
// records addressed by file position, and a header of counters and per-file
// settings. Everything above (free lists and numbering, string pools, links,
// trees, the record layer) reaches the file only through this class.
//
// Byte order: every multi-byte integer of the file is little-endian ("word"
// = signed 32 bits, "short" = 16 bits), read and written through ByteOrder.h.
//
// File layout
//   offset      size        content
//   0           1685        header (below), kept as one image in memory
//   1685        2411        never written
//   4096        8192        block-count table: 4096 shorts; entry of segment s
//                           (0..127) and type t (1..32) at 4096 + 2*(32*s + t-1)
//   12288 + s*64 MiB        segment s (0..30): 8192 blocks of 8192 bytes;
//                           block b of segment s at (s*8192 + b)*8192 + 0x3000
//   Block 0 of a segment is its map: byte 0 = 11, byte b (1..8191) = type of
//   block b, 0 when unused. Blocks are taken in ascending order; the
//   addressable range ends at 0x7C000000 (31 segments).
//
// Header
//   offset size  content
//   0      4     "500\0": version that last wrote the header (every full write)
//   4      4     "500\0": written at creation
//   8      4     magic "KYV\0"
//   12     2     format word, 4
//   14     4     blocks used in the last segment, its map block included (1..8192)
//   18     4     number of segments (1..31)
//   22     20    slot of type 2 individuals (slot: +0 highest number, +4 blocks,
//                +8 tree root, +12 free-list head, +16 free-list count);
//                30 holds a copy of the alphabetical-index root
//   42     20    slot of type 10 alphabetical-index nodes (root at 50)
//   62     28    name records (type 9): 62 count, 66 blocks, 70 first position,
//                74 next write position, 78 end of current block,
//                82 free-list head (a position), 86 free-list count
//   90     20    string pool A (type 1): 90 count, 94 blocks, 98 first string
//                (root of its tree), 102 next write position, 106 end of block
//   110    20    string pool B (type 18), same layout
//   130    20    slot of type 3 marriages
//   150    20    slot of type 4 note records
//   170    20    slot of type 6 citations
//   190    20    slot of type 7 sources (tree root 198)
//   210    20    slot of type 8 repositories (tree root 218)
//   230    20    slot of type 5 family links
//   250    20    slot of type 13 event types (tree root 258)
//   270    20    slot of type 20 multimedia items
//   290    20    slot of type 12 events
//   310    20    slot of type 17 contacts
//   330    400   zero
//   730    4     per-file preference: an individual's number; 1 at creation
//   734    772   submitter data (six 84-byte UTF-8 texts at 734..1154, a 52-byte
//                text at 1238, a 28-byte text at 1290, an 84-byte text at 1318,
//                a word at 1402; 1406..1505 zero)
//   1506   120   zero
//   1626   4     per-file preference: a second individual's number; 1 at creation
//   1630   1     change-log switch, nonzero = on
//   1631   2     closes of the file after a change
//   1633   4     header option 1: root person of the relationship marking, 0 none
//   1637   16    local time of the last close after a change: eight shorts
//                (year, month, day of week, day, hour, minute, second, ms)
//   1653   32    zero
// Bytes 14..729 are the counter region, written by itself after each change
// of a counter (outside batch mode).
//
// States
//   Closed     no file; CreateNew leaves the store closed.
//              -> Open by OpenStore.
//   Open       records are read and written directly in the file; the
//              segment maps and the block-count table are held in memory.
//              Read-only: every write reports success without touching the
//              file, the header is never written, nothing is flushed.
//              -> Batch by BeginBatch; -> Closed by CloseHandleAndSaveHeader.
//   Batch      as Open, but header writes and flushes are held back.
//              -> Open by EndBatch, which writes the whole header once.
//
// Invariants
//  (1) the in-memory segment maps and block-count table equal the file's;
//  (2) a block is written (zeroed) before the map byte, the table entry and
//      the header that make it part of the file;
//  (3) a record never crosses a block end; record number 0 is never located;
//  (4) the file never shrinks and never holds more than 31 segments;
//  (5) every count, number and position read from the file is checked
//      before it is used; a failed check is a failure result, never a crash.
//
// Calls: FileAccess.h (the disk), EngineServices.h (clock).
#ifndef KYV_DB_ENGINE_FAMILYFILESTORE_H
#define KYV_DB_ENGINE_FAMILYFILESTORE_H

#include "db/engine/FileAccess.h"
#include "db/engine/RecordTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Header offsets (file offsets) and sizes.
namespace hdr {
constexpr int kVersion = 0;
constexpr int kCreatedVersion = 4;
constexpr int kMagic = 8;
constexpr int kFormat = 12;
constexpr int kUsedBlocks = 14;
constexpr int kSegments = 18;
constexpr int kIndexRootCopy = 30;
constexpr int kIndexRoot = 50;
constexpr int kNameArea = 62;
constexpr int kPoolA = 90;
constexpr int kPoolB = 110;
constexpr int kSourceRoot = 198;
constexpr int kRepositoryRoot = 218;
constexpr int kEventTypeRoot = 258;
constexpr int kPreference730 = 730;
constexpr int kSubmitter = 734;
constexpr int kSubmitterSize = 772;
constexpr int kPreference1626 = 1626;
constexpr int kChangeLogSwitch = 1630;
constexpr int kCloseCount = 1631;
constexpr int kOption1 = 1633;
constexpr int kSaveTime = 1637;
constexpr int kSize = 1685;
constexpr int kCounterStart = 14;
constexpr int kCounterSize = 716;
// Offsets inside a type slot.
constexpr int kSlotHighest = 0;
constexpr int kSlotBlocks = 4;
constexpr int kSlotRoot = 8;
constexpr int kSlotFreeHead = 12;
constexpr int kSlotFreeCount = 16;
} // namespace hdr

// Geometry of the file.
namespace geo {
constexpr int kBlockSize = 8192;
constexpr int kBlocksPerSegment = 8192;
constexpr int kMaxSegments = 31;
constexpr int kMaxTypes = 32;
constexpr int kTableOffset = 4096;
constexpr int kTableSize = 8192;
constexpr int64_t kSegmentBase = 0x3000;
constexpr int64_t kSegmentSize = 64LL * 1024 * 1024;
constexpr int64_t kEndOfRange = 0x7C000000;  // largest position a string may have
constexpr int64_t kNewFileSize = 20480;
inline int64_t BlockPosition(int segment, int block)
{
    return ((int64_t)segment * kBlocksPerSegment + block) * kBlockSize + kSegmentBase;
}
} // namespace geo

// Where a record lies.
struct RecordPlace {
    int segment;  // 0..30
    int block;    // 1..8191
    int slot;     // 0..records per block - 1
};

class CFamilyFileStore {
public:
    CFamilyFileStore();
    virtual ~CFamilyFileStore();
    CFamilyFileStore(const CFamilyFileStore&) = delete;
    CFamilyFileStore& operator=(const CFamilyFileStore&) = delete;

    // Replaces the file opener (tests inject faults through it); null
    // restores the Win32 one. Takes effect at the next open.
    void SetFileOpener(IFileOpener* opener);

    // ---- The file as a whole ------------------------------------------------
    // Creates a new empty family file (20480 bytes), replacing any file of
    // that name; the store stays closed. 1 on success, 0 when the file
    // cannot be created or written.
    int CreateNew(const std::wstring& path);
    // Opens a family file. 1 opened; -1 not a readable family file (bad magic,
    // short header, bad segment count or map, short block-count table);
    // -2 the file cannot be opened. readOnly nonzero opens for reading only.
    int OpenStore(const std::wstring& path, int readOnly);
    // Stamps the save time when modified, writes the whole header and closes.
    // Nonzero when a file was open, 0 otherwise.
    int CloseHandleAndSaveHeader();
    bool IsOpen() const { return m_file != nullptr; }
    bool IsReadOnly() const { return m_readOnly != 0; }
    bool IsModified() const { return m_modified != 0; }
    void SetModified() { m_modified = 1; }
    const std::wstring& GetFilePath() const { return m_path; }

    // Writes the whole header ("500" put at 0 first). 0 without writing in
    // batch or read-only mode; else 1 when all 1685 bytes were written.
    int WriteHeader();
    // Writes the counter region (14..729). 1 in batch mode without writing;
    // otherwise 1 when all 716 bytes were written.
    int WriteHeaderCounters();
    // Flushes unless in batch mode, read-only or closed.
    void FlushFile();
    void BeginBatch() { m_batch = 1; }
    void EndBatch();
    bool InBatch() const { return m_batch != 0; }

    // ---- Blocks and fixed-size records ----------------------------------------
    // Adds a block of the type at the end of the last segment (a new segment
    // when it is full). File position of the new block, 0 when the file is
    // closed, all 31 segments are full or a write fails.
    int64_t AllocateBlock(int type);
    // Allocates blocks of the type until record n lies in one. False when
    // n is below 1 or the blocks cannot be had.
    bool EnsureCapacity(int32_t n, int type, int perBlock);
    // Segment, block and slot of record n; false when not located.
    bool LocateRecord(int32_t n, int type, int perBlock, RecordPlace& out) const;
    // File offset of record n, 0 when not located.
    int64_t RecordOffset(int32_t n, int type, int size, int perBlock) const;
    // 1 when the whole record was read; otherwise 0 with the buffer zeroed.
    int ReadFixedRecord(uint8_t* buf, int size, int32_t n, int type, int perBlock);
    // 1 when written (modified flag set); 0 when not located or the write
    // fails. Read-only: 1 without writing.
    int WriteFixedRecord(const uint8_t* buf, int size, int32_t n, int type, int perBlock);
    // 1 when all bytes were written (read-only: 1 without writing), else 0.
    int WriteAt(int64_t pos, const void* bytes, uint32_t len);
    // Bytes read at pos (fewer at the end of the file or on failure).
    uint32_t ReadAt(int64_t pos, void* buf, uint32_t len);
    // Repair: sets a type's block count (see the .cpp). -1 for an unknown
    // type, else the result of the counter write.
    int SetBlockCount(int type, int32_t count, int derive);
    // Blocks of a type in one segment, as the block-count table says.
    int BlockCount(int segment, int type) const;
    int SegmentCount() const { return (int)m_maps.size(); }

    // ---- Header fields -----------------------------------------------------
    int32_t HeaderWord(int offset) const;
    void SetHeaderWord(int offset, int32_t value);
    const uint8_t* HeaderImage() const { return m_header; }
    uint8_t* HeaderImageForUpdate() { return m_header; }
    int32_t GetHeaderDword730() const { return HeaderWord(hdr::kPreference730); }
    void SetHeaderDword730(int32_t v) { SetHeaderWord(hdr::kPreference730, v); }
    int32_t GetHeaderDword1626() const { return HeaderWord(hdr::kPreference1626); }
    void SetHeaderDword1626(int32_t v) { SetHeaderWord(hdr::kPreference1626, v); }
    // Header byte 1630; reading it also refreshes the engine's own switch.
    int GetChangeLogEnabled();
    void SetChangeLogEnabled(int on);
    int ChangeLogSwitch() const { return m_changeLogOn; }
    int GetModificationCount() const;
    void SetModificationCount(int count);
    // Header option 1 (offset 1633); other option numbers read as 0 and
    // are not set. Setting writes the whole header when the value changes.
    int32_t GetHeaderOption(int option) const;
    void SetHeaderOption(int option, int32_t value);
    // Copies the 16-byte save time (offset 1637).
    void GetSaveTime(uint8_t out[16]) const;

    // ---- Fixed-size records: states, numbering, free lists ----------------------
    // Reads / writes record n of a fixed-size type (sizes from RecordTypes.h).
    // Writing adds identity: individuals and marriages get a unique id and a
    // time stamp when theirs are empty, a live family link with a 0 ring word
    // gets its own number there (the buffer is updated).
    int ReadRecord(int type, int32_t n, uint8_t* buf);
    int WriteRecord(int type, int32_t n, uint8_t* buf);
    // 1 live, -1 deleted or free, 0 when n is out of 1..highest or the record
    // cannot be read; the record is left in buf.
    int GetRecordState(int type, int32_t n, uint8_t* buf);
    // 1 when the mark of the record of that kind says deleted (no range test).
    int IsRecordDeleted(int kind, int32_t n);
    // 1 when the record that the owner letter names is live (A B C D E I P R
    // an individual; G M S a marriage; U V an event; p a family link).
    int RecordExistsByLetter(int32_t n, char letter);
    // Kind of a type code; 0 for types without one (20 included).
    static int KindOfType(int type);
    // Highest record number of a kind; 0 for other kinds (145 included).
    int32_t GetHighestRecordNumber(int kind) const;
    // The number a navigation code leads to (109 this or next, 110 this or
    // previous, 111 exact, 112 next, 113 previous).
    static int32_t ApplyNavigation(int32_t n, int32_t highest, int code);
    int32_t NextDeletedIndividual(int32_t n);
    int32_t NextDeletedMarriage(int32_t n);
    // Byte 202 of an individual ('M', 'F', 'U', 'D'); 0 when it cannot be read.
    int GetSex(int32_t n);
    int SetIndividualTime(int32_t n, int kind, int32_t time);
    int SetIndividualWord24(int32_t n, int ignored, int32_t value);

    // A new number of a fixed-size type with buf set to the blank record:
    // from the free list when reuse is set and it gives one, else highest + 1.
    // 0 when no number can be had. Individuals and marriages have their own.
    int32_t NewRecordNumber(int type, int reuse, uint8_t* buf);
    int32_t NewIndividualNumber(int reuse, uint8_t* buf, int* reused);
    int32_t NewMarriageNumber(int reuse, uint8_t* buf, int32_t husband, int32_t wife);
    // Takes a number off the type's free list; 0 when none is usable.
    int32_t PopFree(int type);
    // Puts record n on its type's free list as a deleted record. The final
    // step of every delete; see the .cpp for results.
    int PushDeleted(int type, int32_t n);
    int FreeIndexNode(int32_t n);
    // Recomputes the in-memory counters: 1 individuals, 2 marriages, 3 pool
    // A strings, 4 note records. 1 for kinds 1 to 4, else 0.
    int RecountActive(int counterKind);
    int32_t GetFreeIndividualCount() const { return HeaderWord(38); }
    int32_t GetFreeMarriageCount() const { return HeaderWord(146); }
    int32_t HighestIndividual() const { return m_highestIndividual; }
    int32_t LiveIndividuals() const { return m_liveIndividuals; }
    int32_t HighestMarriage() const { return m_highestMarriage; }
    int32_t LiveMarriages() const { return m_liveMarriages; }
    int32_t PoolAStringCount() const { return m_poolAStrings; }
    int32_t HighestNote() const { return m_highestNote; }

protected:
    // Header offset of the slot (or string area) that counts a type's blocks:
    // fixed-size types their slot, 1 and 18 the pools, 9 the name area; -1
    // for any other type.
    static int SlotOfType(int type);
    // Highest-number word of a fixed-size type.
    int32_t Highest(const RecordTypeInfo& t) const { return HeaderWord(t.slot + hdr::kSlotHighest); }
    void FillBlank(const RecordTypeInfo& t, int32_t n, uint8_t* buf) const;
    int32_t PopFreeList(const RecordTypeInfo& t);

    uint8_t m_header[hdr::kSize];  // header image, current in memory
    int32_t m_highestIndividual = 0;
    int32_t m_highestMarriage = 0;
    int32_t m_poolAStrings = 0;
    int32_t m_highestNote = 0;
    int32_t m_liveIndividuals = 0;
    int32_t m_liveMarriages = 0;
    int m_changeLogOn = 0;  // copy of header byte 1630
    int m_readOnly = 0;     // nonzero: open for reading only
    int m_batch = 0;        // nonzero: header writes and flushes held back
    int m_modified = 0;     // set by every successful record or string write

private:
    // One segment map: the raw map block and the block numbers grouped by
    // type in ascending order (entry k of type t = blocks[start[t] + k]).
    struct SegmentMap {
        uint8_t bytes[geo::kBlockSize];
        uint16_t start[geo::kMaxTypes + 2];
        uint16_t blocks[geo::kBlocksPerSegment];
        void Rebuild();
        int Count(int type) const { return start[type + 1] - start[type]; }
    };

    int ReadHeader();
    int LoadSegmentMap(int segment);
    void CloseFile();

    IFileOpener* m_opener;
    std::unique_ptr<IFileAccess> m_file;
    std::wstring m_path;
    uint16_t m_blockCounts[geo::kTableSize / 2];  // the block-count table
    std::vector<std::unique_ptr<SegmentMap>> m_maps;
};

#endif
