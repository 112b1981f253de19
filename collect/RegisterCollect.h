// collect/RegisterCollect.h
// The modified register book collector: the descendants of one person.
// Every person with children (within the generations) gets an entry with a
// register number; numbers are given in walk order, one per entry and one
// per child line. Phase 1 numbers the entries and writes their marriage
// records and child nodes; phase 2 lays every entry out in half-lines on
// the printer's device context and leaves one ReportPageEntry per page;
// phase 3 measures the notes printed at the end of the book. Web pages are
// numbered only, 12 entries a page and a new page for each generation.
//
// Node file (a collection temp file; all fields 32-bit LE), arrays
// reserved at full size one after the other from offset 0, record k of an
// array at its offset + k x size; nothing past the records written is read.
//   Marriage record, 32 bytes:
//     0 MRIN   4 spouse's RIN (0 none)   8 page of the spouse paragraph
//    12 page of the spouse's notes at the end of the book (0 none)
//    16 child nodes reserved   20 child nodes written
//    24 offset of the child nodes (-1 none)   28 handle value (not read back)
//   Child node, 44 bytes:
//     0 register number   4 RIN   8 1: no entry of its own (told in the
//       child line)   12 1: numbered before (a repeat)   16 page of the
//       child line   20 page of the child's notes   24 marriage records
//       reserved   28 written   32 offset of the marriage records (-1 none)
//    36 handle value (not read back)   40 the child's own entry: its
//       1-based index in RegisterBook().entries, 0 none
// Per-RIN file (only when repeat < 2): 16 bytes at RIN x 16: register
// number at the first numbering (0 not yet), expanded flag, index of the
// entry that tells the person, position inside that entry (0 the entry's
// own person, else the running position of the child or spouse line; a
// child's spouse lines add 256 per marriage).
// Page entry fields: record = entry index; page in record = the marriage
// being laid out; part = 0 entry page, 4 chapter start (and the book's
// first page), 8 embedded notes, 1 (5 for the section's first page) notes
// at the end, 6 and 2 name-index pages; pages of record = child lines of
// the entry laid out before the page; start item = 0 person, 1 spouse, 2
// children heading, 3 + j child j, 259 + j + 256 m child j's marriage m;
// highlight = RegisterBook().childLines; lines done = UTF-16 offset into the item.
// Invariants:
//  (1) entries are only appended; links between them are indices, stable as
//      the array grows; no two entries have the same RIN (a per-RIN lookup);
//  (2) every failure (an unreadable person, a node that cannot be written,
//      a page that cannot be added, the 14,000 limit, Cancel) ends the
//      collection with result 0 after one message; a reference entry is
//      not a failure;
//  (3) a count read from the family file below 0 is 0;
//  (4) RegisterBook().childLines starts at 0 for every collection;
//  (5) the temp files have unique names and go with the collection.
// Calls: the collection protocol, the book state and name index, the entry
// text builders, the styled-text wrapper, the K5_ functions.
#ifndef KYV_COLLECT_REGISTERCOLLECT_H
#define KYV_COLLECT_REGISTERCOLLECT_H

#include "collect/BookCollect.h"

#include <cstdint>
#include <vector>

const int kRegisterMarriageSize = 32;
const int kRegisterChildSize = 44;
const int kRegisterWebEntriesPerPage = 12;
const int kRegisterMaxGenerations = 999;

// One entry of the book, in walk order (in memory only).
struct RegisterEntry {
    uint32_t number = 0;          // register number
    int32_t placedId = 0;         // the RIN; 0 for a person numbered again (repeat 1)
    int32_t rin = 0;
    int32_t flag = 0;
    int32_t generation = 1;       // 1 for the first person
    int32_t page = 0;             // web: the entry's page; printed: the page it begins on
    int32_t notesPage = 0;        // page of the person's notes at the end of the book
    int32_t familyCount = 0;      // marriage records reserved
    int32_t familiesUsed = 0;     // marriage records written
    int32_t familyOffset = -1;    // node-file offset of the marriage records, -1 none
    int32_t parent = -1;          // entry under whose children this person is; -1 for number 1
};

struct RegisterMarriageRecord {
    int32_t mrin = 0;
    int32_t spouse = 0;
    int32_t page = 0;
    int32_t notesPage = 0;
    int32_t childCount = 0;
    int32_t childrenUsed = 0;
    int32_t childOffset = -1;
    uint32_t handle = 0;
};

struct RegisterChildNode {
    uint32_t number = 0;
    int32_t rin = 0;
    int32_t noEntry = 0;
    int32_t repeated = 0;
    int32_t page = 0;
    int32_t notesPage = 0;
    int32_t marriageCount = 0;
    int32_t marriagesUsed = 0;
    int32_t marriageOffset = -1;
    uint32_t handle = 0;
    int32_t ownEntry = 0;         // 1-based index of the child's entry, 0 none
};

struct RegisterRinRecord {
    uint32_t number = 0;          // 0: not numbered yet
    int32_t expanded = 0;
    int32_t entryIndex = 0;
    int32_t position = 0;
};

// ---- State of the collection --------------------------------------------------------
// The register book's entries and counters in a collection.
struct RegisterBookState : CCollectorPart {
    static const int kSlot = kPartRegisterEntries;
    std::vector<RegisterEntry> entries;
    uint32_t nextNumber = 1;
    int32_t nodeEnd = 0;          // next free byte of the node file
    int32_t recordCount = 0;      // entries and page entries made (the 14,000 limit)
    int32_t childLines = 0;       // child lines laid out, (4)
    CCollectTempFile nodeFile;    // (5)
};
// The register book's part of a collection.
RegisterBookState& RegisterBook(CCollection& coll);

// The options are the book options; generations 1-999, and in web mode
// halfLinesPerPage is ignored (12 entries a page).
// The page count (printed book), the last page number (web), 0 on failure
// or Cancel (nothing is then held).
int CollectModifiedRegisterBook(CCollection& coll, const BookOptions& options);
// Frees the register book and the book collection state; harmless when
// nothing is held.
void FreeRegisterBook(CCollection& coll);
const RegisterEntry* GetRegisterEntry(CCollection& coll, int n);
// The phase the collection is in: 0 none, 1 numbering, 2 layout, 3 notes
// at the end of the book.
int GetRegisterPhase(CCollection& coll);

// ---- Readers of the node file (byte images as written) ------------------------------
// Marriage record k of an entry, child node k of a marriage record, and
// marriage record k of a child node; false when k is past the records
// written or there are none.
bool ReadBookLinkEntry(CCollection& coll, const RegisterEntry& entry, int k, uint8_t out[kRegisterMarriageSize]);
bool ReadBookNodeEntry(CCollection& coll, const RegisterMarriageRecord& marriage, int k,
                       uint8_t out[kRegisterChildSize]);
bool ReadBookIndexEntry(CCollection& coll, const RegisterChildNode& child, int k, uint8_t out[kRegisterMarriageSize]);
RegisterMarriageRecord DecodeRegisterMarriage(const uint8_t in[kRegisterMarriageSize]);
RegisterChildNode DecodeRegisterChild(const uint8_t in[kRegisterChildSize]);
// The per-RIN record of a person; false (zeros) when there is none.
bool ReadRegisterRinRecord(CCollection& coll, int32_t rin, RegisterRinRecord& out);
// The page where the person of a per-RIN record is told: the entry's own
// person, a spouse, a child line or a child's spouse. False when the
// person has no record or the place cannot be found.
bool PrepareRegisterPage(CCollection& coll, int32_t rin, RegisterRinRecord& record, int32_t& page);
// The page of a place inside entry entryIndex, as a per-RIN record or a
// name-index entry gives it: position 0 the entry's person; else counting
// 1 per marriage and 1 per child line, position mod 256 names the marriage
// (its spouse paragraph) or the child line, and position / 256 = m > 0 the
// child's m-th marriage. False when there is no such place.
bool GetRegisterPlacePage(CCollection& coll, int32_t entryIndex, int32_t position, int32_t& page);

#endif
