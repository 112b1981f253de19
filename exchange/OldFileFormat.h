// exchange/OldFileFormat.h
// The fields of the older family files (versions 3.x and 4.x) that their
// reader and converter use: head offsets, record types with their sizes,
// and the record offsets. Byte order: little-endian throughout; texts are
// 8-bit ANSEL. The layout of the file as a whole is in OldFileReader.h.
#ifndef KYV_EXCHANGE_OLDFILEFORMAT_H
#define KYV_EXCHANGE_OLDFILEFORMAT_H

#include <cstdint>

constexpr int kHeadSize = 1844;
constexpr int kOldTypes = 40;          // record types 1..40 in the type maps
constexpr int kMaxSegments = 102;
constexpr int kOldBlock = 8192;
constexpr int64_t kOldSegment = 64LL * 1024 * 1024;
constexpr int64_t kOldBase = 4096;     // segment 0's type map
constexpr int kMapOffset = 2048;       // block-count map of types 1..10
constexpr int kMapSize = 2048;
constexpr uint8_t kTypeMapMark = 11;
constexpr uint8_t kBlockCountType = 14;
constexpr int kNameStringMax = 269;    // bytes read for one name string
constexpr int kNoteText = 12;          // note record: text at 12, 244 bytes
constexpr int kNoteTextSize = 244;

// Head offsets (dwords unless said).
namespace oldhead {
constexpr int kVersion = 8;            // zero-ended text
constexpr int kHighestIndividual = 14;
constexpr int kDeletedIndividual = 26;
constexpr int kHighestMarriage = 30;
constexpr int kDeletedMarriage = 38;
constexpr int kHighestNote = 62;
constexpr int kHighestCitation = 74;
constexpr int kHighestSource = 86;
constexpr int kDeletedSource = 98;
constexpr int kHighestRepository = 102;
constexpr int kDeletedRepository = 114;
constexpr int kHighestFamilyLink = 130;
constexpr int kDeletedFamilyLink = 138;
constexpr int kSegments = 190;
constexpr int kIndividual268 = 268;
constexpr int kTenIndividuals = 296;
constexpr int kTenMarriages = 376;
constexpr int kSubmitterGiven = 416;   // 61 bytes each from here to 782
constexpr int kSubmitterSurname = 477;
constexpr int kSubmitterTexts = 538;   // five texts of 61 bytes
constexpr int kSubmitter843 = 843;     // 26 bytes
constexpr int kSubmitter869 = 869;     // 28 bytes
constexpr int kIndividual1138 = 1138;
constexpr int kSubmitter1600 = 1600;   // 84 bytes, 4.x
constexpr int kChangeLog = 1661;       // byte, 4.x
constexpr int kCloseCount = 1662;      // 16 bits, 4.x
constexpr int kBlockCountBlock = 1736; // 4.x
constexpr int kHighestEventType = 1780;
constexpr int kDeletedEventType = 1788;
constexpr int kHighestMedia = 1792;
constexpr int kHighestEvent = 1804;
constexpr int kHighestContact = 1816;
} // namespace oldhead

// Record types.
enum OldRecordType : int {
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

// A little-endian dword and short of the file.
inline int32_t OldDword(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}
inline uint16_t OldShort(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

// Bytes of a record of the type; 0 for a type without fixed records.
int OldRecordSize(int type);
inline int OldPerBlock(int type) { return OldRecordSize(type) ? kOldBlock / OldRecordSize(type) : 0; }
constexpr int kOldMaxRecord = 479;

// Record offsets.
namespace oldrec {
// Individual (298).
constexpr int kIndStatus = 0, kIndNextDeleted = 1, kIndNames = 5, kIndBirth = 22, kIndChristening = 60,
              kIndDeath = 98, kIndBurial = 136, kIndBaptism = 174, kIndEndowment = 196, kIndFirstMarriage = 218,
              kIndFirstLink = 222, kIndNotes = 226, kIndCitations = 234, kIndTime = 258, kIndWord262 = 262,
              kIndReference = 274, kIndArchive = 285;
// Event area (38): date, four place parts, a word, citations.
constexpr int kEvDate = 0, kEvPlaces = 6, kEvWord = 22, kEvCitations = 26, kEventSize = 38;
// Ordinance area (22): date, temple, citations.
constexpr int kOrdDate = 0, kOrdTemple = 6, kOrdCitations = 10;
// Individual extension (96, 4.x).
constexpr int kExtEvents = 4, kExtMedia = 12, kExtContacts = 16, kExtNickname = 28, kExtAka = 32, kExtTitle = 36,
              kExtCause = 40, kExtMarried = 44, kExtDescription = 48, kExtBaptismPlaces = 52, kExtString68 = 68,
              kExtBaptismFlag = 72, kExtByte73 = 73, kExtByte74 = 74;
// Marriage (110).
constexpr int kMarStatus = 0, kMarTime = 1, kMarHusband = 5, kMarWife = 9, kMarFirstChild = 13, kMarEvent = 17,
              kMarSealing = 55, kMarHusbandNext = 77, kMarWifeNext = 81, kMarEvents = 85, kMarNotes = 89,
              kMarCitations = 93;
// Family link (39).
constexpr int kLinkStatus = 0, kLinkMarriage = 1, kLinkNextOfMarriage = 5, kLinkNextOfChild = 9, kLinkChild = 13,
              kLinkSealing = 17;
// Citation (127).
constexpr int kCitDeleted = 0, kCitNotes = 1, kCitText = 5, kCitTextSize = 92, kCitDate = 97, kCitNotes2 = 103,
              kCitMedia = 107, kCitSource = 111, kCitNext = 115;
// Event (84, 4.x).
constexpr int kEvtNext = 0, kEvtLive = 8, kEvtByte12 = 12, kEvtString = 13, kEvtType = 17, kEvtData = 21,
              kEvtDate2 = 59, kEvtFlag = 65;
// Contact (52, 4.x): word 0 nonzero when it exists, ten positions from 4.
constexpr int kConExists = 0, kConTexts = 4;
// Multimedia item (64, 4.x).
constexpr int kMedNext = 4, kMedTexts = 12, kMedByte28 = 28, kMedLive = 29, kMedOptions = 30, kMedValues = 32;
// Repository (299).
constexpr int kRepDeleted = 0, kRepName = 1, kRepNameSize = 92, kRepAddress = 93, kRepAddressSize = 42,
              kRepPhone = 261, kRepPhoneSize = 26, kRepNextDeleted = 287;
// Source (479).
constexpr int kSrcDeleted = 0, kSrcAuthor = 1, kSrcTitle = 123, kSrcFacts = 245, kSrcTextSize = 122,
              kSrcCallNumber = 367, kSrcCallNumberSize = 92, kSrcNotes = 459, kSrcRepository = 475;
// Source extension (40, 4.x).
constexpr int kSrxMedia = 0, kSrxText = 8, kSrxOption1 = 20, kSrxOption2 = 24, kSrxOption3 = 25;
// Event type (60, 4.x).
constexpr int kEtTitle = 0, kEtPhrase1 = 4, kEtPhrase2 = 8, kEtNextDeleted = 12, kEtShort = 24, kEtShortSize = 10,
              kEtText3 = 34, kEtTag = 37, kEtTagSize = 7, kEtOptions = 44;
} // namespace oldrec

#endif
