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
//   Open       records are read and written through the page cache; the
//              segment maps and the block-count table are held in memory.
//              Every change a K5_ function makes is one bracket
//              (BeginWrite/EndWrite): its pages are held and go out at its
//              end as one commit, journalled and flushed, as a
//              transaction's do (FamilyFileStoreTransaction.cpp).
//              Read-only: every write reports success without touching the
//              file, the header is never written, nothing is flushed.
//              -> Batch by BeginBatch; -> Closed by CloseHandleAndSaveHeader.
//   Batch      as Open, but header writes and flushes are held back, and
//              the brackets' pages gather in one commit, made with the
//              header image when the pages fill the cache or at EndBatch;
//              a transaction begun meanwhile takes them over (its rollback
//              drops them too).
//              -> Open by EndBatch, which commits the pages and the whole
//              header once.
//   Failed     a held-back write failed: every further write is refused
//              (returns 0) until the file is closed and opened again.
//   Transaction (from Open or Batch, writable files only) every write stays
//              in the page cache and change-log lines are held; the header
//              image, block-count table, segment maps, counters and the
//              name free-list mirror were copied at its start.
//              -> back by CommitTransaction (the old contents of the pages
//              it overwrites journalled, pages written, header last, log
//              lines appended) or RollbackTransaction (pages and held lines
//              dropped, the copies put back: the file and memory as at the
//              start). A commit whose write is refused partway is undone
//              from its journal and ends as a rollback; when even that
//              fails the store goes to Failed and the next open plays the
//              journal back. Closing the file rolls an open transaction back.
//
// Invariants
//  (1) the in-memory segment maps and block-count table equal the file's;
//  (2) a block is written (zeroed) before the map byte, the table entry and
//      the header that make it part of the file;
//  (3) a record never crosses a block end; record number 0 is never located;
//  (4) the file never shrinks and never holds more than 31 segments;
//  (5) every count, number and position read from the file is checked
//      before it is used; a failed check is a failure result, never a crash.
//      The header's counts are checked once, at open, against what the
//      file's blocks can hold (FamilyFileStoreCheck.cpp): a count that
//      cannot be true is replaced in the image by what the blocks prove;
//  (6) a file whose header was found damaged stays read-only (unless it was
//      opened for repair): nothing is written back until a repair does it.
//      A highest-number word or free count that the blocks settle
//      (HighestRule.h; a free list that walks whole to its end) is no such
//      damage: the settled value is used and written with the next header
//      write, and the file stays writable;
//  (7) every change of the file made through a bracket or a transaction
//      reaches the disk as one commit (CommitJournal.h, PageCacheFile.h
//      (4)): a stop at any write leaves the file opening as before the
//      commit or after it, and a commit that returned success is on the
//      disk. Header writes of batch mode go with the commit, never after it;
//  (8) a new number above the highest is handed out only when its place in
//      the blocks is all zero bytes, whatever the header says, so an add
//      never writes over a record.
//
// Calls: FileAccess.h (the disk), EngineServices.h (clock).
#ifndef KYV_DB_ENGINE_FAMILYFILESTORE_H
#define KYV_DB_ENGINE_FAMILYFILESTORE_H

#include "db/engine/ChainTails.h"
#include "db/engine/ChangeLog.h"
#include "db/engine/CommitJournal.h"
#include "db/engine/FileAccess.h"
#include "db/engine/NameFreeIndex.h"
#include "db/engine/PageCacheFile.h"
#include "db/engine/PoolIndex.h"
#include "db/engine/RecordTypes.h"
#include "db/engine/TextCache.h"
#include "db/engine/TextKeys.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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

// Pool strings (types 1 and 18), packed one after another in blocks of their
// type, never crossing a block end:
//   offset size  content
//   0      4     position of the left child in the pool's tree (0: none)
//   4      4     position of the right child (0: none)
//   8      4     position of the parent (0 for the root)
//   12     1     part kind: 1 temple code, 2 place, 3 date text (pool A);
//                4 event-type and relation-code texts, 5 other texts (pool B)
//   13     ...   UTF-8 text, zero-terminated (at most 256 bytes)
// The first string of a pool is its tree's root (header 98 / 118). The tree
// orders by the exact collation of the texts, then by part kind; equal texts
// of one kind are stored once; pool strings are never deleted.
namespace poolrec {
constexpr int kLeft = 0;
constexpr int kRight = 4;
constexpr int kParent = 8;
constexpr int kKind = 12;
constexpr int kText = 13;
constexpr int kMaxText = 256;
constexpr int kBufferSize = kText + kMaxText + 2;
} // namespace poolrec

// Name records (type 9), at a file position inside a block of their type:
//   offset size  content
//   0      4     position of the next name record of the same individual, 0 last
//   4      4     position of the previous one, 0 first
//   8      4     the individual's number; -1 when deleted
//   12     1     name type (1 primary); 0 when deleted
//   13     2     capacity: text bytes the record has room for (at most 256)
//   15     ...   UTF-8 text, zero-terminated; a new record takes 15 + capacity + 2
//                bytes; a deleted one keeps its place, its text becomes "D" and
//                word 0 links it on the name free list (header 82, count 86)
// Note records (type 4, 256 bytes): word 0 next record of the chain (0 last),
// word 4 previous, word 8 owner's number (0: free), byte 12 owner letter,
// bytes 13..255 the next 243 bytes of the note's UTF-8 text. A free record is
// zeros but for word 0, its link on the note free list (header 162, 166).
namespace namerec {
constexpr int kNext = 0;
constexpr int kPrev = 4;
constexpr int kOwner = 8;
constexpr int kType = 12;
constexpr int kCapacity = 13;
constexpr int kText = 15;
constexpr int kMaxText = 256;
constexpr int kBufferSize = kText + kMaxText + 2;  // a whole record and its zeros
} // namespace namerec
namespace noterec {
constexpr int kNext = 0;
constexpr int kPrev = 4;
constexpr int kOwner = 8;
constexpr int kLetter = 12;
constexpr int kText = 13;
constexpr int kChunk = 243;
} // namespace noterec

// One header word found impossible at open: where it lies, what the file
// says, and what the engine works from instead.
struct HeaderDamage {
    int offset;     // file offset of the word; 4096.. entries of the block-count table
    int32_t found;  // the value in the file
    int32_t used;   // the value in the in-memory image
    bool settled;   // the blocks prove used true: the file stays writable
};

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

    // The bound of the page cache (PageCacheFile.h) of the files opened
    // from now on, in bytes; 0 restores the default. Pages are taken only
    // as the file is read, so a small file takes little; a large one keeps
    // at most this much of itself in memory.
    static constexpr size_t kDefaultPageCacheBytes = (size_t)256 << 20;
    void SetPageCacheBytes(size_t bytes) { m_cacheBytes = bytes ? bytes : kDefaultPageCacheBytes; }
    size_t PageCacheBytes() const { return m_cacheBytes; }
    // Bounds the page cache of the open file to at most bytes, never above
    // PageCacheBytes, for a run that walks the file once (a bulk import);
    // 0 puts PageCacheBytes back. Lasts until the file is closed.
    void SetRunCacheBytes(size_t bytes)
    {
        if (m_cache) m_cache->SetBound(bytes ? std::min(bytes, m_cacheBytes) : m_cacheBytes);
    }
    // The bytes of the open file held in its page cache now.
    size_t CachedBytes() const { return m_cache ? m_cache->CachedPages() * CPageCacheFile::kPageSize : 0; }

    // Replaces the file opener (tests inject faults through it); null
    // restores the Win32 one. Takes effect at the next open.
    void SetFileOpener(IFileOpener* opener);
    // The opener in use (for reads of other files, e.g. a probe of a header).
    IFileOpener& FileOpener() const { return *m_opener; }

    // ---- The file as a whole ------------------------------------------------
    // Creates a new empty family file (20480 bytes), replacing any file of
    // that name; the store stays closed. 1 on success, 0 when the file
    // cannot be created or written.
    int CreateNew(const std::wstring& path);
    // Opens a family file. 1 opened (see IsDamaged); -1 not a readable family
    // file (bad magic, short header, no map block at the start, a counted map
    // block that is no map, short block-count table); -2 the file cannot be
    // opened, or it has the journal of a commit that stopped partway and
    // the journal cannot be played back. readOnly nonzero opens for reading
    // only; so does a damaged header, unless forRepair is set.
    int OpenStore(const std::wstring& path, int readOnly, bool forRepair = false);
    // Stamps the save time when modified, writes the whole header and closes.
    // Nonzero when a file was open, 0 otherwise.
    int CloseHandleAndSaveHeader();
    bool IsOpen() const { return m_file != nullptr; }
    bool IsReadOnly() const { return m_readOnly != 0; }
    // The header words found impossible at open, in the order checked; empty
    // for a sound header. Those the blocks settled (HeaderDamage::settled)
    // leave the file writable, working from the settled values.
    const std::vector<HeaderDamage>& HeaderDamages() const { return m_damage; }
    // True when a word is wrong and the blocks do not settle it (see (6)).
    bool IsDamaged() const { return m_unsettled; }
    // True when every wrong word was settled by the blocks.
    bool IsSettled() const { return !m_damage.empty() && !m_unsettled; }
    // Records located, and positions read or written, since the open: the
    // steps of the engine's walks, which tests bound.
    uint64_t AccessCount() const { return m_accesses; }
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
    void BeginBatch();
    void EndBatch();
    // True once a held-back write has failed (see States).
    bool HasFailed() const { return m_cache && m_cache->Failed(); }
    bool InBatch() const { return m_batch != 0; }

    // ---- Transactions (FamilyFileStoreTransaction.cpp) ---------------------------
    // 1 started; 0 when no writable file is open, one runs already, the
    // store has failed, or waiting pages cannot be written first.
    int BeginTransaction();
    // 1 when every changed page reached the file; 0 when no transaction
    // runs or a write was refused: then the transaction is rolled back and
    // the file is as it was, or, when the file could not be put back at
    // once, the store has failed and the next open puts it back.
    int CommitTransaction();
    // Puts file and memory back as they were at BeginTransaction; 0 when
    // no transaction runs. (The record layer puts back its own memory too.)
    virtual int RollbackTransaction();
    bool InTransaction() const { return m_snapshot != nullptr; }
    // One change of the file, as a K5_ function makes it: BeginWrite and
    // EndWrite bracket it (brackets nest; the outermost counts). Outside a
    // transaction the bracket is a commit of its own, journalled and
    // flushed, so a stop at any write leaves the file as before the change
    // or after it. In batch mode the changes of many brackets gather in one
    // such commit (the header image goes with it), made when the batch
    // ends or when its pages reach the page cache's bound; a transaction
    // begun meanwhile takes them over. EndWrite: false when the store has failed (a commit the
    // file refused: every later write is refused until the file is opened
    // again).
    void BeginWrite();
    bool EndWrite();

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
    // Length of the open file in bytes; -1 when closed or unknown.
    int64_t FileLength() { return m_file ? m_file->Size() : -1; }
    // Repair: sets a type's block count (see the .cpp). -1 for an unknown
    // type, else the result of the counter write.
    int SetBlockCount(int type, int32_t count, int derive);
    // Blocks of a type in one segment, as the block-count table says.
    int BlockCount(int segment, int type) const;
    // Blocks of a type over all segments, and the records of a fixed-size
    // type they hold (0 for other types).
    int64_t BlocksOfType(int type) const;
    int64_t CapacityOf(int type) const;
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
    // Sets the switch for this session only; the header byte is not changed.
    void SetChangeLogSwitch(int on) { m_changeLogOn = on ? 1 : 0; }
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
    // The change time of an individual or marriage (kind 100 or 102), as
    // given: 0 leaves it without one.
    int SetIndividualTime(int32_t n, int kind, int32_t time);
    int SetIndividualWord24(int32_t n, int32_t value);

    // A new number of a fixed-size type with buf set to the blank record:
    // from the free list when reuse is set and it gives one, else highest + 1.
    // 0 when no number can be had. Individuals and marriages have their own.
    int32_t NewRecordNumber(int type, int reuse, uint8_t* buf);
    int32_t NewIndividualNumber(int reuse, uint8_t* buf, int* reused);
    int32_t NewMarriageNumber(int reuse, uint8_t* buf, int32_t husband, int32_t wife);
    // Takes a number off the type's free list; 0 when none is usable.
    int32_t PopFree(int type);
    // True when record n of a type can be read and is all zero bytes: a
    // place never written, which a new number above the highest may take
    // (keeps (8)).
    bool IsUnwrittenPlace(int type, int32_t n);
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

    // ---- Change log -------------------------------------------------------------
    void SetChangeLogPath(const std::wstring& path) { m_changeLog.SetPath(path); }
    const std::wstring& GetChangeLogPath() const { return m_changeLog.Path(); }
    // Appends one line whatever the switch says (kind and action letters).
    void WriteChangeLog(char kind, char action, int32_t first, int32_t second, const wchar_t* text);
    // Appends a line for a record kind (100 I, 102 M, 130 O, 131 R) when the
    // engine's switch is on and first is above 0; other kinds write nothing.
    void LogChange(int kind, char action, int32_t first, int32_t second, const wchar_t* text);

    // ---- Name records ------------------------------------------------------------
    // Reads the record at pos into buf (namerec::kBufferSize bytes, text
    // zero-terminated). Text length + 16 when at least 15 bytes were read,
    // else 0.
    int ReadNameRecord(int32_t pos, uint8_t* buf);
    // Writes the record in buf (text at 15) with its links; position of the
    // record (a free one reused when large enough), 0 for an empty text or
    // a failure.
    int32_t AppendNameRecord(uint8_t* buf, int nameType, int32_t owner, int32_t prev, int32_t next);
    // A free name record with room for needed bytes, taken off the free
    // list (first fit); 0 when none. capacity receives its room.
    int32_t ReuseNameRecord(int needed, int* capacity);
    // Puts the record (as read, at pos) on the free list. 1, or 0 when it
    // cannot be written.
    int DeleteNameRecord(const uint8_t* rec, int32_t pos);
    int UnlinkAndDeleteNameRecord(const uint8_t* rec, int32_t pos);
    // Deletes every record of an individual's chain from first on. 1.
    int DeleteNameRun(int32_t first);
    // Rewrites a name in place when it fits, else moves it (pos updated). 1,
    // or 0 when it cannot be written.
    int ReplaceNameRecordText(uint8_t* newRec, const uint8_t* oldRec, int32_t* pos);
    // Owner within 1..highest individual, links 0 or inside the name area.
    bool IsValidNameRecord(const uint8_t* rec) const;
    // Text bytes rewritten in place (same length; capitalisation only).
    int RewriteNameRecordText(int32_t pos, const uint8_t* rec);
    int RewritePoolStringText(int32_t pos, const uint8_t* rec);
    // Writes one word at pos + offset inside the addressable range.
    int WriteWordAt(int32_t pos, int32_t value, int offset);
    // Forgets the decoded text kept for the record at pos (its text changes).
    void ForgetText(int32_t pos) { m_texts.Forget(pos); }
    // Type code of the block that holds pos; 0 when pos lies in no used block.
    int BlockTypeAt(int64_t pos) const;

    // ---- String pools -------------------------------------------------------------
    // Position of the equal string (parent = its parent word); 0 when the pool
    // is empty; -1 / -2 when absent (parent = the node it belongs under as
    // right / left child); -3 when a record cannot be read or the tree loops.
    int32_t FindString(const wchar_t* text, int kind, uint8_t* rec, int32_t* parent);
    // 1 when the string is present (its stored text in out when given).
    int FindStringText(const wchar_t* text, int kind, std::wstring* out);
    // Position of the string, added when absent; 0 for an empty text or a failure.
    int32_t AddString(const wchar_t* text, int kind);
    // 1 with the text at pos; 0 with an empty text when it cannot be read.
    int GetStringText(int32_t pos, std::wstring& out);
    // 1 when the field changes (see the .cpp); pos receives the new position.
    int SetStringField(const wchar_t* newText, const wchar_t* oldText, int kind, int32_t* pos);
    int UpdateStringField(const wchar_t* newText, int kind, int32_t* pos);
    // A UTF-8 text field inside a fixed record (fieldLength + 1 bytes);
    // 1 when the new text was stored because it differs.
    int UpdateUtf8FieldIfChanged(uint8_t* field, const wchar_t* newText, int fieldLength);
    // Reads the pool record at pos (poolrec::kBufferSize bytes); text length
    // + 14 when at least 13 bytes were read, else 0.
    int ReadPoolString(int32_t pos, uint8_t* buf);

    // ---- Name texts -----------------------------------------------------------------
    // The text of a name record as read, and its name type.
    static std::wstring ReadNameRecordText(const uint8_t* rec, int* nameType);
    static std::wstring ReadNameRecordTextOnly(const uint8_t* rec) { return ReadNameRecordText(rec, nullptr); }
    // 1 with the text and type of a valid name record at pos.
    int ReadValidNameRecord(std::wstring& text, int* nameType, int32_t pos);

    // ---- Note records ------------------------------------------------------------
    // First note record of a live individual (100) or marriage (102); else 0.
    int32_t GetNoteChainHead(int32_t n, int kind);
    int32_t GetNoteChainHeadByKind(int32_t n, int kind) { return GetNoteChainHead(n, kind); }
    // A new first note record for a live owner, stored in its chain-head word.
    int32_t NewNoteChainFor(int32_t n, int kind);
    // A note record written empty with its owner; 0 when none can be had.
    int32_t NewNoteRecordNumber(int reuse, int32_t owner, char letter);
    int WriteNoteChunk(int32_t n, int32_t owner, char letter);
    // Puts every record of a chain on the free list; the counter write's result.
    int FreeNoteChain(int32_t first);
    int32_t PopFreeNote();
    // Kinds 100 and 102: the owner's note; any other kind: n is the first record.
    int DeleteNote(int32_t n, int kind);
    int SetIndividualNoteChain(int32_t n, int32_t head);
    int SetMarriageNoteChain(int32_t n, int32_t head);
    // The UTF-8 bytes of a note chain joined (243 per record); empty when the
    // first record is out of range, or free without acceptFree.
    std::string ReadNoteBytes(int32_t first, bool acceptFree);
    // Writes UTF-8 bytes over a chain from first on, reusing its records in
    // order, adding records as needed and freeing the old tail. The first
    // record.
    int32_t WriteNoteBytes(int32_t first, const std::string& bytes, int32_t prev);

    // ---- Sorted trees (alphabetical index, sources, repositories, event types) ---
    // (Re)places individual n's node in the alphabetical tree by the sort
    // name of its primary name record at pos.
    void InsertIndexNode(int32_t n, int32_t pos);
    // Place a record (the caller's image of record n) in its tree; the caller
    // writes the record afterwards.
    void InsertSourceSorted(uint8_t* rec, int32_t n);
    void InsertRepositorySorted(uint8_t* rec, int32_t n);
    void InsertEventTypeSorted(uint8_t* rec, int32_t n);
    // -1 when the name record at pos is not valid, 1 for an empty key, else
    // the loose comparison of key with the record's sort name.
    int CompareSortNameAt(const wchar_t* key, int32_t pos);
    // Takes a node out of the alphabetical tree (the node record is left as
    // it was).
    void RemoveIndexNode(int32_t n);
    // Bulk insertion of names (a GEDCOM import): from Begin, InsertIndexNode
    // only keeps the name position in the node and RemoveIndexNode does
    // nothing, since End lays the whole index out anew, balanced, over every
    // live individual that has a place in it (IndexLayout.h). A walk of the
    // index before End may miss names. Closing the file ends it too. End: 1
    // when every node and the root were written (also when not deferred).
    void BeginDeferredIndex() { if (m_file && !m_readOnly) m_indexDeferred = true; }
    int EndDeferredIndex();
    bool IndexDeferred() const { return m_indexDeferred; }
    // An append run (ChainTails.h): while it is on, appends to a chain or
    // ring start at the end the last append left, so a bulk writer builds
    // long chains in linear time. The records written are the same.
    void SetAppendRun(bool on) { m_tails.SetOn(on && m_file && !m_readOnly); }
    void UnlinkSourceSorted(int32_t n);
    void UnlinkRepositorySorted(int32_t n);
    void UnlinkEventTypeSorted(int32_t n);
    // which 1 sets word 4, 2 word 0, anything else word 8. 0 for n below 1.
    int SetIndexNodeLink(int32_t n, int32_t value, int which);
    // In-order neighbours in the alphabetical tree; 0 when none.
    int32_t IndexNext(int32_t n);
    int32_t IndexPrevious(int32_t n);
    // The node a navigation code leads to in mode 0, 1 or 2; 0 when none.
    int32_t NavigateIndex(int32_t n, int code, int mode);

    // ---- Links, chains and cascading deletes -------------------------------------
    // Where a chain head lives: record n of a type, the word at an offset.
    struct HeadRef {
        int type = 0;
        int32_t number = 0;
        int word = 0;
    };
    // Queries.
    int HasChildren(int32_t n, int kind);
    int CountParentFamilies(int32_t individual);
    int HasParents(int32_t individual);
    int32_t GetMediaLink(int32_t n, int kind);
    int32_t SetMediaLink(int32_t n, int32_t item, int kind);
    int32_t FindChildLink(int32_t marriage, int32_t child, uint8_t* linkBuf);
    int32_t FindMediaChainStart(int32_t item);
    int32_t FindCitationChainStart(int32_t citation);
    // Operation 0 returns the head; 1 returns it, making value the head of
    // an empty chain; 2 makes value the head. Unknown letters give 0.
    int32_t EventChainHead(int32_t owner, char letter, int op, int32_t value);
    int32_t CitationChainHead(int32_t owner, char letter, int op, int32_t value);
    // The next marriage of an individual's chain after marriage m (record mar).
    static int32_t NextMarriageOf(int32_t m, const uint8_t* mar, int32_t individual);
    // Changes.
    int LinkRecord(int32_t n, int kind, int32_t owner, char letter, int32_t start, int side);
    int AppendMarriageToChain(int32_t m, int32_t individual, char letter, int32_t start, int side);
    int32_t AppendHusbandMarriage(int32_t individual, int32_t m, int setSpouse);
    int32_t AppendWifeMarriage(int32_t individual, int32_t m, int setSpouse);
    int AppendEvent(int32_t event, int32_t owner, char letter);
    int LinkCitation(int32_t citation, int32_t owner, char letter);
    int AppendCitationToChain(int32_t citation, int32_t owner, char letter, uint8_t* rec);
    int UnlinkCitation(int32_t citation, int kind, int32_t owner, char letter);
    // Takes a citation out of the chain of one owner (its letter) and links
    // it into another's. 1 done; 0 when it is not in the first chain or
    // cannot be linked (then it is where it was).
    int MoveCitation(int32_t citation, int32_t from, char fromLetter, int32_t to, char toLetter);
    int RemoveCitationFromChain(const HeadRef& head, int32_t citation);
    int UnlinkFromChildRing(const uint8_t* link, int32_t n);
    int UnlinkFromMarriageRing(const uint8_t* link, int32_t n);
    int UnlinkMarriageFromIndividual(int32_t individual, int32_t m, int side);
    int UnlinkChild(int32_t m, int32_t child);
    int MoveChildToMarriage(int32_t child, int32_t oldMarriage, int32_t newMarriage, int merge);
    int MergeLinkCitations(int32_t from, int32_t to);
    void ReplaceCitationOwner(int32_t first, int32_t newOwner, int32_t oldOwner);
    int MoveEvent(int32_t event, int32_t newOwner, int32_t oldOwner, char letter);
    int DetachRecord(int32_t n, int kind);
    int DeleteRecord(int32_t n, int kind);
    int ReplaceCitationSource(int32_t oldSource, int32_t newSource);
    int ReplaceSourceRepository(int32_t oldRepository, int32_t newRepository);
    int DeleteMediaChain(int32_t item);
    int DeleteEventChain(int32_t first);
    int DeleteCitationChain(int32_t citation);
    // The deletes of each type, with their cascades, ending in the push.
    int DeleteIndividual(int32_t n);
    int DeleteMarriage(int32_t n);
    int DeleteSource(int32_t n);
    int DeleteRepository(int32_t n);
    int DeleteFamilyLink(int32_t n);
    int DeleteEvent(int32_t n);
    int DeleteEventType(int32_t n);
    int DeleteCitation(int32_t n);
    int DeleteMediaItem(int32_t n) { return PushDeleted(kTypeMedia, n); }
    // One item deleted on its own: it leaves its owner's chain first.
    int DeleteMediaItemFromChain(int32_t n);
    int DeleteContact(int32_t n) { return PushDeleted(kTypeContact, n); }
    // Reads record n of a type, sets one word and writes it back; the write's
    // result, 0 when the record cannot be read.
    int SetRecordWord(int type, int32_t n, int offset, int32_t value);
    // Recomputes an individual's bytes 203 (events with citations) and 204
    // (parent links with citations) from its chains.
    void RecountCitationBytes(int32_t individual);

protected:
    bool CitationHeadRef(int32_t owner, char letter, HeadRef& out);
    // The head word of an owner's event chain: 'I' (or 'U') an individual,
    // 'M' (or 'V') a marriage; false for other letters.
    static bool EventHeadRef(int32_t owner, char letter, HeadRef& out);
    int32_t ReadHead(const HeadRef& ref);
    bool WriteHead(const HeadRef& ref, int32_t value);
    int UnlinkFromRing(const uint8_t* link, int32_t n, int ringWord, int ownerType, int ownerWord,
                       int ownerOf);
    int RemoveFromMarriageChain(uint8_t* ind, int32_t individual, int32_t m, int side);
    int32_t AppendSpouseMarriage(int32_t individual, int32_t m, int setSpouse, bool husband);
    void DetachIndividual(int32_t n);
    void DetachMarriage(int32_t n);
    bool TakeEventOutOfChain(int32_t event, const uint8_t* ev, const HeadRef& head);

    // One of the four sorted trees: its record type, root word(s) in the
    // header, and the words of its after-link, before-link and parent.
    struct TreeInfo {
        int type;
        int root;      // header offset of the root
        int rootCopy;  // second header copy of the root, 0 = none
        int after;     // link followed when a key collates after the node's
        int before;
        int parent;    // 0 marks the root
    };
    static const TreeInfo kIndexTree, kSourceTree, kRepositoryTree, kEventTypeTree;
    void RemoveFromTree(const TreeInfo& tree, int32_t n);
    void InsertSorted(const TreeInfo& tree, uint8_t* rec, int32_t n);
    // Decoded texts of name records (their sort names) and pool strings (their
    // texts) by position, so that tree walks decode each text once. Only
    // positions below the area's next write position are kept, and every
    // operation that rewrites a text in place forgets its position.
    // A text's pointer lasts until the next decode (TextCache.h (1)); a text
    // of null: the name record is not valid.
    CTextCache::Text CachedSortName(int32_t pos);
    // The sort name of the name record at pos into name (room for
    // kMaxIndexSortName + 1 units), not cached; its length, -1 when pos
    // holds no valid name record.
    int DecodeSortName(int32_t pos, wchar_t* name);
    CTextCache::Text CachedPoolText(int32_t pos, const uint8_t* rec);
    int CompareSortNameAt(const KeyedText& key, int32_t pos);
    // The key of record n of a sorted tree (title, name, event-type title).
    std::wstring TreeKey(const TreeInfo& tree, const uint8_t* rec);
    int32_t TreeNeighbour(const TreeInfo& tree, int32_t n, bool next);

    // Header offset of the slot (or string area) that counts a type's blocks:
    // fixed-size types their slot, 1 and 18 the pools, 9 the name area; -1
    // for any other type.
    static int SlotOfType(int type);
    // Highest-number word of a fixed-size type.
    int32_t Highest(const RecordTypeInfo& t) const { return HeaderWord(t.slot + hdr::kSlotHighest); }
    void FillBlank(const RecordTypeInfo& t, int32_t n, uint8_t* buf) const;
    int32_t PopFreeList(const RecordTypeInfo& t);

    CChainTails m_tails;           // chain ends of the append run (ChainTails.h)
    uint8_t m_header[hdr::kSize];  // header image, current in memory
    int32_t m_highestIndividual = 0;
    int32_t m_highestMarriage = 0;
    int32_t m_poolAStrings = 0;
    int32_t m_highestNote = 0;
    int32_t m_liveIndividuals = 0;
    int32_t m_liveMarriages = 0;
    int m_changeLogOn = 0;  // copy of header byte 1630
    int m_readOnly = 0;     // nonzero: open for reading only
    size_t m_cacheBytes = kDefaultPageCacheBytes;  // bound of the page cache, bytes
    int m_batch = 0;        // nonzero: header writes and flushes held back
    bool m_indexDeferred = false;  // names wait for EndDeferredIndex
    int m_modified = 0;     // set by every successful record or string write
    CChangeLog m_changeLog;
    CTextCache m_texts;      // see CachedSortName
    std::wstring m_uncached;  // the last text decoded but not kept
    CNameFreeIndex m_nameFree;  // mirror of the name free list (NameFreeIndex.h)
    // The alphabetical-index nodes (16 bytes, by number) as last read or
    // written through the fixed-record calls, so the tree walks of every
    // insertion and of the alphabetical order skip the block lookup and
    // the page cache. Forgotten wholly when the file closes, a transaction
    // is rolled back, or a raw write lands in a node block.
    struct NodeImage {
        uint8_t bytes[16];
    };
    std::vector<NodeImage> m_nodeImages;
    std::vector<uint8_t> m_nodeKnown;  // nonzero: m_nodeImages[n] holds node n
    void KeepNodeImage(int32_t n, const uint8_t* bytes);
    // The pool strings' positions by text (PoolIndex.h), which AddString
    // asks before it walks a pool's tree; cleared with the node images and
    // by any write into a pool block but AddString's own (the new string
    // and the tree link to it), which set m_poolOwnWrite.
    CPoolIndex m_poolIndex;
    bool m_poolOwnWrite = false;
    // Drops the node images and the pool index.
    void ForgetImages();

private:
    // One segment map: the raw map block and the block numbers grouped by
    // type in ascending order (entry k of type t = blocks[start[t] + k]).
    struct SegmentMap {
        uint8_t bytes[geo::kBlockSize];
        uint16_t start[geo::kMaxTypes + 2];
        uint16_t blocks[geo::kBlocksPerSegment];
        void Rebuild();
        // Block (above every block of its type in the segment) given to a type.
        void AddBlock(int block, int type);
        int Count(int type) const { return start[type + 1] - start[type]; }
    };

    int ReadHeader();
    int LoadSegmentMap(int segment);
    // The maps of the segments the header counts, or of as many as the file
    // holds when that count cannot be true. 1, or -1 when not even segment
    // 0 has a map or a counted map block is no map.
    int LoadSegmentMaps(int64_t fileSize);
    void CloseFile();
    // The check of the header at open (FamilyFileStoreCheck.cpp).
    void CheckHeader(int64_t fileSize);
    void CheckBlockTable(int64_t fileSize);
    void CheckUsedBlocks(int64_t fileSize);
    void CheckBlockWord(int slot, int type);
    void CheckFixedType(const RecordTypeInfo& t);
    void CheckTreeRoot(const TreeInfo& tree);
    int32_t FindTreeRoot(const TreeInfo& tree);
    void CheckStringArea(int base, int type, int64_t fileSize);
    // Puts used in place of the header word at offset, noting the damage
    // when it differs (always with noteSame: one word of a pair that
    // disagrees, either of which may lie); settled: the blocks prove used.
    void MendWord(int offset, int32_t used, bool noteSame = false, bool settled = false);
    // The last record of a fixed-size type whose bytes are not all zero, 0
    // when there is none; and whether every record from..to is such a one.
    int64_t LastRecordInUse(const RecordTypeInfo& t);
    bool AllRecordsInUse(const RecordTypeInfo& t, int64_t from, int64_t to);
    void CheckHighest(const RecordTypeInfo& t);
    void CheckFreeList(const RecordTypeInfo& t);

    // The memory state copied by BeginTransaction.
    struct Snapshot {
        uint8_t header[hdr::kSize];
        uint16_t blockCounts[geo::kTableSize / 2];
        std::vector<std::unique_ptr<SegmentMap>> maps;
        int32_t highestIndividual, highestMarriage, poolAStrings, highestNote, liveIndividuals, liveMarriages;
        int changeLogOn, batch, modified;
        CNameFreeIndex nameFree;
    };
    std::unique_ptr<Snapshot> m_snapshot;
    // The commit a BeginWrite began outside a transaction (no snapshot:
    // nothing to roll back to; a commit the file refuses fails the store).
    int m_writeDepth = 0;    // brackets open now
    bool m_autoHold = false;
    std::unique_ptr<Snapshot> m_autoSnapshot;  // batch mode: where the commit began
    std::unique_ptr<Snapshot> TakeSnapshot() const;
    bool CommitAutoHold();
    // Writes the whole header image (as WriteHeader) whatever the batch
    // flag says: the header that goes with a commit made in batch mode.
    int WriteHeaderImage();

    IFileOpener* m_opener;
    CCommitJournal m_journal;             // of the open file's commits (CommitJournal.h)
    std::unique_ptr<IFileAccess> m_file;  // the page cache over the opened file
    CPageCacheFile* m_cache = nullptr;    // the same object
    std::wstring m_path;
    uint16_t m_blockCounts[geo::kTableSize / 2];  // the block-count table
    std::vector<std::unique_ptr<SegmentMap>> m_maps;
    std::vector<HeaderDamage> m_damage;  // found at the last open
    bool m_unsettled = false;            // one of them the blocks do not settle
    mutable uint64_t m_accesses = 0;     // see AccessCount
};

#endif
