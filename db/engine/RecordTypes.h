// db/engine/RecordTypes.h
// The fixed-size record types of the family file: what tells a live record
// from a deleted one, the blank record a new number starts from, where the
// free-list link of a deleted record lies, and the header slot that counts
// the type. One table serves every type, so reading, writing, numbering,
// free lists and states are written once for all of them.
//
// Types, marks and free lists (offsets inside the record; header offsets are
// file offsets of the type's slot: +0 highest number, +4 blocks, +8 tree
// root, +12 free-list head, +16 free-list count):
//
//   type            kind size/blk  live / deleted test             blank record                       link  slot
//   2 individual     100 221/37   byte 202 'M','F','U' live, 'D'   byte 202 = 'U'                     w0    22
//   10 index node     -  16/512   word 8 (parent) -1: free         words 0 and 4 = own number         w0    42
//   3 marriage       102 106/77   byte 97 'D' deleted              byte 97 = 'N'; w4 husband, w8 wife w0   130
//   4 note record    122 256/32   word 8 (owner) 0: free           word 8 owner, byte 12 letter       w0   150
//   5 family link    142 46/178   byte 37 'D' deleted              byte 37 = 'b'                      w0   230
//   6 citation       132 145/56   byte 132 'Z' deleted             zeros                              w0   170
//   7 source         130 507/16   byte 492 'D' deleted             words 468 and 472 = own number     w464 190
//   8 repository     131 497/16   byte 484 'Y' deleted ('N' live)  byte 484 'N', w472 w476 own number w472 210
//   12 event         139 59/138   byte 44 'D' deleted              zeros                              w0   290
//   13 event type    141 143/57   byte 84 'D' deleted              words 4 and 8 = own number         w4   250
//   17 contact       145 57/143   byte 44 'Y' deleted ('N' live)   byte 44 = 'N'                      w4   310
//   20 multimedia    148 62/132   byte 29 (owner kind) 0: free     zeros                              w0   270
//
// A deleted record is all zero bytes except its deleted mark and its
// free-list link (the next deleted record, 0 at the end). Records per block
// is 8192 / size rounded down; a record never crosses a block.
// Types 1 and 18 (string pools) and 9 (name records) hold variable-length
// records; type 11 is the segment map.
#ifndef KYV_DB_ENGINE_RECORDTYPES_H
#define KYV_DB_ENGINE_RECORDTYPES_H

#include <cstdint>

#include "db/model/RecordKinds.h"

// Type codes of blocks in the segment maps.
enum RecordType : uint8_t {
    kTypePoolA = 1,        // string pool A (part kinds 1 to 3)
    kTypeIndividual = 2,
    kTypeMarriage = 3,
    kTypeNote = 4,
    kTypeFamilyLink = 5,
    kTypeCitation = 6,
    kTypeSource = 7,
    kTypeRepository = 8,
    kTypeName = 9,         // name records (variable length)
    kTypeIndexNode = 10,   // alphabetical-index nodes
    kTypeMap = 11,         // block 0 of every segment
    kTypeEvent = 12,
    kTypeEventType = 13,
    kTypeContact = 17,
    kTypePoolB = 18,       // string pool B (part kinds 4 and above)
    kTypeMedia = 20,       // multimedia items
};

// Record kinds of the engine's interface: db/model/RecordKinds.h.

// How the mark of a record reads.
enum class MarkForm : uint8_t {
    Byte,     // deleted when the byte equals the deleted mark
    SexByte,  // live when the byte is 'M', 'F' or 'U', otherwise deleted
    Word,     // deleted (free) when the word equals the deleted mark
};

struct RecordTypeInfo {
    uint8_t type;        // type code in the segment maps
    int kind;            // record kind of the interface
    int size;            // bytes per record
    int perBlock;        // records per 8192-byte block
    int slot;            // header offset of the type's 20-byte slot
    int markOffset;      // offset of the live/deleted mark
    MarkForm markForm;   // how the mark reads
    int32_t deletedMark; // mark of a deleted record (byte value or word)
    int blankMark;       // byte of a blank record at markOffset, -1 = none
    int freeLink;        // offset of the free-list link word when deleted
    int selfLinkA;       // word set to the own number in a blank record, -1 = none
    int selfLinkB;       // second such word, -1 = none
};

// The table entry of a fixed-size type; null for any other type code.
const RecordTypeInfo* FindRecordType(int type);
// The fixed-size type of a record kind (100 individual ... 148 multimedia);
// null for a kind without one.
const RecordTypeInfo* FindRecordTypeOfKind(int kind);

// Largest record size of any fixed-size type (source records).
constexpr int kMaxRecordSize = 507;

// True when the record image carries the deleted (or free) mark of its type.
bool IsDeletedImage(const RecordTypeInfo& info, const uint8_t* rec);

#endif
