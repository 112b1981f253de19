// exchange/OldFileReader.h
// COldFileReader: reads a family file of the older versions 3.x and 4.x for
// its conversion. It opens the file read-only, checks its head, loads the
// maps that locate records, counts the live records of each kind, and reads
// records and strings by number or position. It never writes.
//
// File layout (little-endian; texts 8-bit ANSEL):
//   offset            size     content
//   0                 1844     head (fields: OldFileFormat.h)
//   2048              2048     block-count map: 102 rows of 10 16-bit counts,
//                              the blocks of types 1..10 in each segment
//   4096 + s * 2^26   64 MB    segment s: 8192 blocks of 8192 bytes; block 0
//                              is its type map (byte 0 = 11, byte b = type of
//                              block b, 1..40)
//   A 4.x file names one more block at head 1736 (global number a, 1-based
//   over all segments, at (a - 1) * 8192 + 4096): 102 rows of 40 counts,
//   the blocks of types 1..40 per segment. It is taken only when a >= 1 and
//   its type byte is 14; its first ten counts of a row are raised to the
//   map's where the map's are larger.
// Record n of type t (p records a block) lies in the first segment where
// the running sum of p * (blocks of t) reaches n, in the type's
// ((n' - 1) / p)-th block of that segment in ascending block order, slot
// (n' - 1) % p, n' counted from the segment's first number.
//
// Invariants:
//  (1) nothing from the file is trusted: the segment count is checked
//      against 1..102 and the file's length, every highest number is cut to
//      what the maps can hold, every position is checked before a read, and
//      all arithmetic on positions is 64-bit;
//  (2) every chain walk (deleted records here, notes and the record chains
//      in the converter) is bounded by a CChainGuard, so a loop ends it;
//  (3) fixed-length texts are decoded within their field, whether or not
//      they end in a zero;
//  (4) every failed open shows one message and leaves the reader closed.
#ifndef KYV_EXCHANGE_OLDFILEREADER_H
#define KYV_EXCHANGE_OLDFILEREADER_H

#include "base/ScopedHandles.h"
#include "exchange/OldFileFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class COldFileReader {
public:
    explicit COldFileReader(const std::wstring& path) : m_path(path) {}
    COldFileReader(const COldFileReader&) = delete;
    COldFileReader& operator=(const COldFileReader&) = delete;

    // 1 opened; -1 when any step failed (its message shown, nothing left open).
    int Open();
    void Close();
    bool IsOpen() const { return m_file.Valid(); }

    // The head as read (kHeadSize bytes), its version text and the 4.x flag.
    const uint8_t* Head() const { return m_head; }
    const std::string& VersionText() const { return m_version; }
    bool IsV4() const { return m_v4; }

    // Record n of a type into buf (the type's size): 1 read; 0 when it
    // cannot be located (buf zeroed) or the read is short (buf zeroed,
    // message 6425).
    int ReadRecord(int type, int32_t n, uint8_t* buf);
    // The text of the name string at a position: its length + 14, or 0
    // (empty text) for a position of 0 or below or one that cannot be read.
    int ReadString(int32_t position, std::wstring& text);
    // The text of a note chain from its first record: the records' 244-byte
    // texts decoded and joined. loopBroken is set when the chain came back
    // on itself or left the range of notes.
    std::wstring ReadNoteChain(int32_t first, bool* loopBroken);

    // Counts by record type: the highest number (cut to the capacity of the
    // maps), the live records (highest minus the deleted chain), and the
    // records the maps can hold at all.
    int32_t Highest(int type) const;
    int32_t LiveCount(int type) const;
    int32_t Capacity(int type) const;
    // The largest of the highest individual, marriage and family-link numbers.
    int32_t LargestPeopleNumber() const;
    // True when a head number was larger than the maps can hold.
    bool HeadWasCut() const { return m_headCut; }

    // Locating (tests read it): the file position of record n, 0 when none.
    int64_t RecordPosition(int type, int32_t n) const;

private:
    bool ReadHead();
    bool BuildBlockIndexes(int64_t fileSize);
    bool ReadMaps();
    void CheckHighestNumbers();
    void CountLive();
    uint32_t ReadAt(int64_t pos, void* buf, uint32_t len);
    int BlocksOf(int segment, int type) const;

    // One segment's type map turned into block numbers grouped by type in
    // ascending block order (group t runs from start[t - 1] to start[t] - 1).
    struct SegmentIndex {
        uint16_t start[kOldTypes + 1] = {};
        std::vector<uint16_t> blocks;
    };

    std::wstring m_path;
    scoped::File m_file;
    uint8_t m_head[kHeadSize] = {};
    std::string m_version;
    bool m_v4 = false;
    int m_segments = 0;
    std::vector<SegmentIndex> m_index;
    uint16_t m_counts[kMaxSegments][kOldTypes] = {};  // blocks per segment and type
    int32_t m_highest[kOldTypes + 1] = {};
    int32_t m_live[kOldTypes + 1] = {};
    bool m_headCut = false;
};

#endif
