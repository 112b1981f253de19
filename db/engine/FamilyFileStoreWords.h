// db/engine/FamilyFileStoreWords.h
// Offsets of the words inside fixed-size records that the storage engine
// itself maintains (links, chain heads, owners, marks); every other byte of
// a record belongs to the record codecs. Words are 32-bit little-endian.
// Private to db/engine.
#ifndef KYV_DB_ENGINE_FAMILYFILESTOREWORDS_H
#define KYV_DB_ENGINE_FAMILYFILESTOREWORDS_H

#include "db/engine/ByteOrder.h"
#include "db/engine/RecordTypes.h"

#include <cstdint>

namespace words {

// The 32-bit word at byte offset `at` of a record, and its setter.
inline int32_t W(const uint8_t* rec, int at) { return le::GetI32LE(rec + at); }
inline void SetW(uint8_t* rec, int at, int32_t v) { le::PutI32LE(rec + at, v); }

// Room for one record of any kind.
struct Rec {
    uint8_t b[kMaxRecordSize];
};

// Individual (221 bytes).
constexpr int kIndFirstName = 0;            // position of the first name record
constexpr int kIndFirstMarriage = 4;
constexpr int kIndFirstParentLink = 8;      // first link in which it is the child
constexpr int kIndNotes = 12;
constexpr int kIndCitations = 16;           // letter I
constexpr int kIndTime = 20;
constexpr int kIndEvents = 28;
constexpr int kIndMedia = 32;
constexpr int kIndContact = 36;
constexpr int kIndBirthCitations = 84;      // letter B
constexpr int kIndChristeningCitations = 108;  // C
constexpr int kIndDeathCitations = 132;     // D
constexpr int kIndBurialCitations = 156;    // R
constexpr int kIndBaptismCitations = 176;   // A
constexpr int kIndEndowmentCitations = 197; // E (a word at an odd offset)
constexpr int kIndSex = 202;
constexpr int kIndEventCitationCount = 203; // byte: events with citations
constexpr int kIndLinkCitationCount = 204;  // byte: parent links with citations

// Marriage (106 bytes).
constexpr int kMarHusband = 4;
constexpr int kMarWife = 8;
constexpr int kMarFirstChild = 12;          // first link of the child ring
constexpr int kMarHusbandNext = 16;         // the husband's next marriage
constexpr int kMarWifeNext = 20;            // the wife's next marriage
constexpr int kMarEvents = 24;
constexpr int kMarNotes = 28;
constexpr int kMarCitations = 32;           // letter M
constexpr int kMarEventCitations = 72;      // G
constexpr int kMarSealingCitations = 92;    // S
constexpr int kMarMedia = 98;               // first multimedia item (older files: 0)

// Family link (46 bytes).
constexpr int kLinkMarriage = 0;            // the parents' marriage, 0 none
constexpr int kLinkMarriageRing = 4;        // next link of the same marriage
constexpr int kLinkChildRing = 8;           // next link of the same child
constexpr int kLinkChild = 12;
constexpr int kLinkSealing = 16;            // 12-byte sealing date at 16..27
constexpr int kLinkSealingPlace = 28;       // place or temple text position
constexpr int kLinkCitations = 32;          // letters p and P
constexpr int kLinkTemple = 36;             // byte: 1 when the sealing names a temple
constexpr int kLinkSealingEnd = 37;         // bytes 16..36 are the sealing
constexpr int kLinkMark = 37;

// Citation (145 bytes).
constexpr int kCitNotes = 0;
constexpr int kCitSecondNotes = 108;
constexpr int kCitMedia = 112;
constexpr int kCitSource = 116;
constexpr int kCitNext = 120;
constexpr int kCitPrev = 124;
constexpr int kCitOwner = 128;
constexpr int kCitLetter = 132;             // byte: owner letter, 'Z' deleted

// Source (507 bytes).
constexpr int kSrcNotes = 464;
constexpr int kSrcRepository = 480;
constexpr int kSrcMedia = 484;
constexpr int kSrcSecondNotes = 488;

// Event (59 bytes).
constexpr int kEvNext = 0;
constexpr int kEvPrev = 4;
constexpr int kEvOwner = 8;
constexpr int kEvCitations = 40;
constexpr int kEvLetter = 44;               // byte: 'I' or 'M', 'D' deleted

// Multimedia item (62 bytes).
constexpr int kMedOwner = 0;
constexpr int kMedNext = 4;
constexpr int kMedPrev = 8;

} // namespace words

#endif
