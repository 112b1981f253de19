// db/engine/RecordCodec.h
// The record codecs: how each fixed-size record of the family file is turned
// into its record object (CIndividual, CMarriage, CFamilyLink, CUserEvent,
// CEventType, SourceRecord, RepositoryRecord, CitationRecord, CMediaItem,
// the submitter block) and back, field by field through the byte-order
// helpers. The record layer (FamilyFileRecords.cpp) reads and writes the
// records; the codecs only move fields between a record image and an object,
// and reach pool strings, name records, note chains and trees through the
// engine. Words are 32-bit little-endian; a position is the file position of
// a pool string or name record, 0 = no text.
//
// Shared building blocks
//   Stored date (12 bytes): DateCodec.h.
//   Event area (24 bytes): birth, christening, death, burial, marriage, user events
//     0  12  date               12 word place position (kind 2; kind 1 temple
//     16 word reserved, never read or written    code for a user event)
//     20 word first citation (the event's reference word)
//   Ordinance area (21 bytes): baptism, endowment, both sealings
//     0  12  date               12 word temple code (kind 1) when byte 20 is 1,
//     16 word first citation        else place (kind 2)
//     20 byte 1 temple, 0 place
//
// Individual (221): 0 first name record, 4 first marriage, 8 first parent
//   link, 12 notes, 16 citations, 20 change time, 24 archive-export time,
//   28 first user event, 32 first multimedia item, 36 contact number, 40
//   relation code (kind 4), 48 16-byte identifier, 64 birth, 88 christening,
//   112 death, 136 burial (event areas), 160 baptism, 181 endowment
//   (ordinance areas), 202 sex, 203/204 citation counts (kept by the links).
// Name record chain: see FamilyFileStore.h (namerec).
// Contact (57): 0 individual, 4..40 ten text positions (kind 5), 44 mark.
// Marriage (106): 0 change time, 4 husband, 8 wife, 12 first child link,
//   16/20 spouses' next marriages, 24 first user event, 28 notes, 32
//   citations, 36 identifier, 52 marriage event, 76 sealing to spouse, 97
//   'N' / 'Y' divorced, 98 first multimedia item (a word of the bytes older
//   files leave zero: a marriage's items are reachable from its record).
// Family link (46): 0 marriage, 4 next of marriage, 8 next of child, 12
//   child, 16 sealing to parents (ordinance area), 37 relationship letter.
// User event (59): 0 next, 4 previous, 8 owner, 12 description (kind 5), 16
//   event type, 20 event area, 44 owner letter, 45 confidential letter, 46
//   1 when the text at 32 is a temple code.
// Event type (143): 0 title (kind 4), 4/8/12 tree links, 16..60 twelve
//   sentences (kind 4), 64 abbreviation (20 bytes UTF-8), 84 owner letter, 85
//   short form (9), 94 GEDCOM tag (7), 101 flag 1, 102 flag 2, 103 has-tag,
//   104 flag 3, 106 flag 4, 107 extra.
// Source (507): 0 author (124), 124 title (124; at most 122 bytes), 248
//   publication facts (124), 372 call number (92), 464 notes, 468..476 tree
//   links, 480 repository, 484 first multimedia item, 488 source text, 492
//   kind byte, 493 0 = italic title, 494 0 = in parentheses.
// Repository (497): 0 name (84), 84/168/252/336 address lines (84), 420
//   phone (52), 472..480 tree links, 484 mark.
// Citation (145): 0 actual text notes, 4 text (92), 96 date, 108 comments
//   notes, 112 first multimedia item, 116 source, 120 next, 124 previous,
//   128 owner, 132 owner letter.
// Multimedia item (62): 0 owner, 4 next, 8 previous, 12/16/20/24 path,
//   title, note, sound file (kind 5), 28 type letter, 29 owner kind, 30
//   flags (bits 0-6 ours, 7-15 kept), 32 width, 34 height, 36..42 crop, 44
//   slide-show time.
// Submitter (header): 734.. six 84-byte texts, 1238 52 bytes, 1290 28
//   bytes, 1318 84 bytes, 1402 a word.
//
// Invariants:
//  (1) every number, position and count taken from a record is checked
//      before it is followed: chains are walked under a ChainGuard, pool and
//      name positions are read through the engine's checked readers, and a
//      text that cannot be read is an empty field, never a crash;
//  (2) fields the engine keeps (citation chains and counts, note and
//      user-event chains of people, tree links, multimedia heads of people,
//      marks) are never written by a fill: the record image as read keeps
//      them. The spouses of a marriage and the four words of a family link
//      are written from the object, as the relation layer hands them over;
//      a marriage's first child link only when it names a link of its ring;
//  (3) texts that did not change are never rewritten (SetStringField /
//      UpdateStringField, names compared before they are replaced);
//  (4) an individual's name records are exactly those of its chain: a name
//      that leaves the object leaves the chain and is deleted, also when the
//      primary name goes (the index node then leaves the alphabetical tree);
//  (5) a multimedia chain is stored and deleted whole.
// Calls: CFamilyFile (pools, names, notes, trees, numbering), DateCodec.h.
#ifndef KYV_DB_ENGINE_RECORDCODEC_H
#define KYV_DB_ENGINE_RECORDCODEC_H

#include "db/engine/FamilyFile.h"
#include "db/engine/RecordRef.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataBaseObject;
class CIndividual;
class CMarriage;
class CFamilyLink;
class CKyvEvent;
class COrdinance;
class CUserEvent;
class CEventType;
class SourceRecord;
class RepositoryRecord;
class CitationRecord;
class CMediaItem;

// Record sizes and offsets the codecs own (the engine's own words:
// FamilyFileStoreWords.h).
namespace codec {
constexpr int kEventAreaSize = 24;
constexpr int kOrdinanceAreaSize = 21;
// Individual.
constexpr int kIndArchiveTime = 24;
constexpr int kIndRelationCode = 40;
constexpr int kIndId = 48;
constexpr int kIndBirth = 64, kIndChristening = 88, kIndDeath = 112, kIndBurial = 136;
constexpr int kIndBaptism = 160, kIndEndowment = 181;
// Contact.
constexpr int kContactTexts = 4;
// Marriage.
constexpr int kMarTime = 0;
constexpr int kMarId = 36;
constexpr int kMarEvent = 52;
constexpr int kMarSealing = 76;
constexpr int kMarStatus = 97;
constexpr int kMarMedia = 98;
// Family link.
constexpr int kLinkSealing = 16;
constexpr int kLinkRelationship = 37;
// User event.
constexpr int kEvDescription = 12, kEvType = 16, kEvArea = 20, kEvConfidential = 45, kEvUsesTemple = 46;
// Event type.
constexpr int kEtTitle = 0, kEtSentences = 16, kEtAbbreviation = 64, kEtOwner = 84, kEtShortForm = 85;
constexpr int kEtTag = 94, kEtFlag1 = 101, kEtFlag2 = 102, kEtHasTag = 103, kEtFlag3 = 104, kEtFlag4 = 106;
constexpr int kEtExtra = 107;
// Source.
constexpr int kSrcAuthor = 0, kSrcTitle = 124, kSrcPublication = 248, kSrcCallNumber = 372;
constexpr int kSrcKind = 492, kSrcNotItalic = 493, kSrcNoParentheses = 494;
// Repository.
constexpr int kRepName = 0, kRepAddress = 84, kRepPhone = 420;
// Citation.
constexpr int kCitText = 4, kCitDate = 96;
// Multimedia item.
constexpr int kMedTexts = 12, kMedType = 28, kMedOwnerKind = 29, kMedFlags = 30, kMedWidth = 32;
constexpr int kMedHeight = 34, kMedCrop = 36, kMedSlideTime = 44;
} // namespace codec

// The codecs over one engine object. Holds nothing of its own.
class CRecordCodec {
public:
    explicit CRecordCodec(CFamilyFile& file) : m_file(file) {}

    // ---- Event and ordinance areas (RecordCodecPeople.cpp) -------------------------
    void DecodeEventArea(CKyvEvent& event, const uint8_t* area, int context);
    void DecodeEventDate(CKyvEvent& event, const uint8_t* area, int context);
    void EncodeEventArea(const CKyvEvent& now, const CKyvEvent& stored, uint8_t* area);
    void DecodeOrdinance(COrdinance& ord, const uint8_t* area, int type, int context);
    void DecodeOrdinanceDate(COrdinance& ord, const uint8_t* area, int context);
    int EncodeOrdinanceArea(const COrdinance& now, const COrdinance& stored, uint8_t* area);

    // ---- Individuals ------------------------------------------------------------------
    // 1 loaded; 0 when the individual is not live (the object unchanged).
    // Levels 1..10 partial, 11 quick.
    int LoadIndividual(int32_t n, CIndividual& ind, int level);
    void LoadIndividualPartial(int32_t n, const uint8_t* rec, CIndividual& ind, int level);
    void LoadIndividualQuick(int32_t n, const uint8_t* rec, CIndividual& ind);
    // Fills the record image from the object; stored is the individual as it
    // was before (a cleared one for a new record). 0 when a name or the
    // contact record could not be written.
    int FillIndividualRecord(int32_t n, CIndividual& now, const CIndividual& stored, uint8_t* rec,
                             int keepLinks);
    // Names of the chain from first into the object; how many were added.
    int LoadNames(CIndividual& ind, int32_t first);
    // Writes the object's names into the chain of word 0 (keeps (3) and (4));
    // 1 when the alphabetical index must be updated. primaryPos receives the
    // primary name's record (0 without one).
    int WriteNames(const CIndividual& ind, int32_t n, uint8_t* rec, int32_t* primaryPos, bool* failed);
    void FillContactRecord(const CIndividual& ind, uint8_t* rec);

    // ---- Marriages and family links ----------------------------------------------------
    void LoadMarriage(int32_t n, const uint8_t* rec, CMarriage& mar, int countChildren);
    int FillMarriageRecord(CMarriage& now, const CMarriage& stored, uint8_t* rec);
    // True when link is one of the ring of child links that starts at head.
    bool InChildRing(int32_t head, int32_t link);
    void LoadFamilyLink(const uint8_t* rec, int32_t n, CFamilyLink& link);
    void FillFamilyLinkRecord(const CFamilyLink& link, uint8_t* rec);

    // ---- Events, sources, media (RecordCodecEventsSources.cpp) -------------------------
    void LoadEvent(int32_t n, const uint8_t* rec, CUserEvent& ev, int context);
    void FillEventRecord(const CUserEvent& ev, uint8_t* rec);
    // 1 loaded, 0 when the event type is not live.
    int LoadEventType(int32_t n, CEventType& type);
    void FillEventTypeRecord(int32_t n, const CEventType& type, uint8_t* rec);
    void LoadSource(int32_t n, const uint8_t* rec, SourceRecord& src);
    int FillSourceRecord(int32_t n, const SourceRecord& src, uint8_t* rec);
    // 1 loaded, 0 when the repository is not live.
    int LoadRepository(int32_t n, RepositoryRecord& rep);
    void FillRepositoryRecord(int32_t n, const RepositoryRecord& rep, uint8_t* rec);
    // 1 loaded, 0 deleted (with its message).
    int LoadCitation(int32_t n, CitationRecord& cit);
    int FillCitationRecord(int32_t n, const CitationRecord& cit, uint8_t* rec);
    void LoadMediaItem(const uint8_t* rec, CMediaItem& item);
    void FillMediaItemRecord(const CMediaItem& item, uint8_t* rec);
    // The items of the chain from first, linked by their next pointers
    // (null when none can be read). The caller owns them.
    CMediaItem* LoadMediaChain(int32_t first);
    // Stores a list as the whole chain of an owner (keeps (5)): items keep
    // their numbers when they are already in the chain, the chain's other
    // items are deleted, and head receives the first item (0 for no list).
    // 0 when an item could not be written.
    int WriteMediaChain(CMediaItem* first, int32_t owner, int ownerKind, int32_t& head);
    void LoadSubmitterData(SubmitterData& data);
    int SaveSubmitterData(const SubmitterData& data);

    // ---- Texts -----------------------------------------------------------------------------
    // The pool string at pos, empty when it cannot be read.
    std::wstring PoolText(int32_t pos);
    // A fixed-width UTF-8 field into / out of a record.
    static std::wstring FieldText(const uint8_t* field, int width);
    static void PutFieldText(uint8_t* field, const wchar_t* text, int width);

private:
    CFamilyFile& m_file;
};

// The abbreviation of an event type, or its title when that is empty.
std::wstring GetAbbreviationOrTitle(const CEventType& type);

#endif
