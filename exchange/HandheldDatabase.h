// exchange/HandheldDatabase.h
// The handheld database builder: reads the GEDCOM lines of one export
// (destination 6, handed over one by one instead of being written to disk)
// and writes them as one database file for the genealogy viewer of a
// handheld, in the handheld's database format. Nothing reads the file back
// in this program.
//
// Use: PdbBegin, then PdbAddLine for every line, then PdbFinish. One build
// at a time (module state); a nonzero result of PdbAddLine ends the build,
// and PdbFinish or PdbCancel always ends it.
//
// File layout (every number big-endian; n = I + F + S records):
//   offset        size   content
//   0             78     database header (below)
//   78            8n     record list: 4 record offset, 1 attributes (0), 3 unique id (0)
//   78 + 8n       2      zero
//   80 + 8n       512    AppInfo block (below)
//   592 + 8n      rest   the records in record-list order, without gaps
// Database header:
//   0 32 name: base name, "-", creator; at most 31 bytes, zero-filled
//   32 2 attributes 0x0008   34 2 version 4
//   36 4 creation time       40 4 modification time (the same)
//   44 4 backup time 0       48 4 modification number 0
//   52 4 AppInfo offset      56 4 SortInfo offset 0
//   60 4 type "Gdat"         64 4 creator "KYVg" (type 2) or "DeZI" (type 1)
//   68 4 unique-id seed 0    72 4 next record list 0
//   76 2 n
// AppInfo block (512 bytes, zero where nothing is written):
//   0 4 creation time; 4 54 alphabet index (27 words: A..Z, other);
//   58 2 I; 60 2 F; 62 2 S; 64 4 distinct strings D; 68 444 database title
// Records: 0..I-1 individuals (sorted by surname, given names, year),
// I..I+F-1 families (input order), then string records (ascending bytes).
// Individual: 4 string mask, 2 key, 2 birth year, 2 death year, 2 child-of
//   family, 1 m, 1 flags (1 female, 2 male), 2m spouse families, 4 per string.
// Family: 2 key, 2 husband, 2 wife, 2 marriage year, 1 string mask, 1 c,
//   2c children, 4 per string.
// String reference: 2 string record number, 2 offset in it. 0xFFFF: none.
//
// Invariants:
//  (1) the file is written whole through the safe-replace helper (a temp
//      file beside it, renamed into place only after the last byte was
//      written): a failed build leaves no partial file and an older file of
//      that name untouched;
//  (2) a build that the format cannot hold (more than 65,535 records, more
//      than 255 spouse families or children in one record) is refused
//      before anything is written;
//  (3) individuals are ordered by sorting (ties: the one read later first)
//      and cross-references are found through maps, so sorted input costs
//      no more than random input and nothing recurses.
// Calls: the C++ library and base's safe-replace helper.
#ifndef KYV_EXCHANGE_HANDHELDDATABASE_H
#define KYV_EXCHANGE_HANDHELDDATABASE_H

#include <windows.h>

#include <cstdint>
#include <string>

// Result codes of the three entry points.
enum PdbResult : int {
    kPdbDone = 0,
    kPdbWriteFailed = 1,      // file not created, or a write failed
    kPdbNoMemory = 2,
    kPdbBadArguments = 3,     // mode not 1 to 3, or type not 1 or 2
    kPdbNotBegun = 5,
    kPdbBadLine = 10,         // no level number, or a line over 4,095 bytes
    kPdbTooLarge = 11,        // more records, spouse families or children than the format holds
    kPdbNoKey = 65535,        // an INDI or FAM record without a number in its cross-reference
};

// Begins a build. type 2: creator "KYVg", type 1: "DeZI"; mode 1: times
// since 1904, 2 and 3: since 1970; noteLimit > 0 takes notes (at most
// 32,766 bytes each); refn != 0 keeps REFN lines. 0 or kPdbBadArguments.
int PdbBegin(int type, int mode, int noteLimit, int refn, int unused);
// One line as the GEDCOM writer encodes it (a line end may follow).
int PdbAddLine(const std::string& line);
// Links, numbers and writes folder + baseName + ".pdb"; folder ends with a
// path separator; exportTime in seconds since 1970 UTC. Ends the build.
int PdbFinish(const std::string& baseName, const std::string& folder, const std::string& title, time_t exportTime);

// Ends a build without writing anything (the export stopped).
void PdbCancel();

// The handheld's character for an ANSEL text (code page 1252).
std::string PdbAnselToHandheld(const std::string& ansel);
// The database name field's text: baseName shortened on a whole character
// so that baseName + "-" + creator fits 31 bytes.
std::string PdbDatabaseName(const std::string& baseName, const char* creator);

#endif
