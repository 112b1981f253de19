// tests/support/OldFamilyFileBuilder.h
// Writes family files of the older versions 3.x and 4.x byte by byte, for
// the tests and the bench of their conversion. No file written by those
// versions exists here: every older file the tests read comes from this
// builder, which lays the file out on its own (its offsets are written out
// here, not taken from the reader), so a mistake of the reader shows up as
// a difference between the two.
//
// File layout (little-endian throughout, texts 8-bit ANSEL):
//   0                 1844 bytes  head
//   2048              2048 bytes  block-count map: 102 rows of 10 shorts
//                                 (blocks of types 1..10 in each segment)
//   4096 + s * 2^26   64 MB       segment s: block 0 its type map (byte 0 =
//                                 11, byte b = type of block b), blocks
//                                 1..8191 of 8192 bytes
//   4.x only: a block of type 14 (102 rows of 40 shorts, blocks of types
//   1..40 per segment), named by its global block number at head 1736.
// Records of a type are numbered from 1; record n lies in the type's
// ((n - 1) / per-block)-th block of its segment, slot (n - 1) % per-block.
// Name strings: 13-byte head (zeros here), ANSEL text, a zero byte; their
// file position is what records store.
#ifndef KYV_TESTS_SUPPORT_OLDFAMILYFILEBUILDER_H
#define KYV_TESTS_SUPPORT_OLDFAMILYFILEBUILDER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Record types of the older files and their sizes.
enum OldType : int {
    kOldIndividual = 2,
    kOldMarriage = 3,
    kOldNote = 4,
    kOldFamilyLink = 5,
    kOldCitation = 6,
    kOldSource = 7,
    kOldRepository = 8,
    kOldEvent = 12,
    kOldEventType = 13,
    kOldIndividualExt = 15,
    kOldContact = 17,
    kOldSourceExt = 19,
    kOldMedia = 20,
};
int OldRecordSize(int type);

// How the 4.x block-count block is named in the head.
enum class BlockCountRef { Valid, Zero, WrongType };

class OldFamilyFileBuilder {
public:
    // version "300" (3.x) or e.g. "410" (4.x).
    explicit OldFamilyFileBuilder(const char* version);

    bool IsV4() const { return m_v4; }
    // Head fields.
    void SetHeadDword(int offset, int32_t value);
    void SetHeadText(int offset, const std::string& ansel);
    void SetHeadByte(int offset, uint8_t value);
    // A name string; its file position.
    int32_t AddString(const std::string& ansel);
    // The image of record n of a type (made zero on first use).
    std::vector<uint8_t>& Record(int type, int32_t n);
    bool HasRecord(int type, int32_t n) const;
    // Records of the type numbered from `from` on go to segment 1.
    void SplitToSecondSegment(int type, int32_t from) { m_split[type] = from; }
    void SetBlockCountRef(BlockCountRef ref) { m_blockCountRef = ref; }
    // The head's segment count is written as this instead of the true one.
    void OverrideSegmentCount(int32_t count) { m_segmentOverride = count; }

    // Writes the file; false when it cannot be written.
    bool Write(const std::wstring& path);
    // The whole file as bytes (segment 1, when used, makes it 64 MB long).
    std::vector<uint8_t> Bytes();

    // Field helpers for record images.
    static void Put32(std::vector<uint8_t>& rec, int offset, int32_t value);
    static void Put16(std::vector<uint8_t>& rec, int offset, int16_t value);
    static void PutText(std::vector<uint8_t>& rec, int offset, const std::string& ansel);

private:
    bool m_v4;
    std::vector<uint8_t> m_head;
    std::vector<uint8_t> m_strings;  // string bytes, in blocks of type 1
    std::map<int, std::map<int32_t, std::vector<uint8_t>>> m_records;
    std::map<int, int32_t> m_split;
    BlockCountRef m_blockCountRef = BlockCountRef::Valid;
    int32_t m_segmentOverride = -1;
};

// An old date of 6 bytes given as parts (qualifier code 0..7 of the old
// form, status month 13..29 instead of a month for status words).
std::vector<uint8_t> OldDateParts(int year, int month, int day, int qualifier = 0, int month2 = 0,
                                  int yearSpan = 0, bool extraFlag = false);
// An old date given as text: the position of its string.
std::vector<uint8_t> OldDateText(int32_t position);

} // namespace testsupport

#endif
