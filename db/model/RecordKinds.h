// db/model/RecordKinds.h
// The codes of the family file's K5_ interface and of the record layer: the
// kind of a record, the way to move through the records (navigation), a
// relation between records, and the kind of a file on disk. Each is an
// `enum class`, so a K5_ call takes only a code of its own sort: a bare
// number, or a relation where a record kind is due, does not compile. The
// numbers are the interface's own and never change; the short `k` names
// below are the ones the code uses.
// Invariants:
//  (1) the numbers of a code never change (they are passed on to the block
//      store and stored in nothing but the engine's own tables);
//  (2) the sorts share numbers (100 is an individual, a version-2 database
//      and nothing else), so a number is never turned into a code without
//      knowing which sort it belongs to; CodeOf gives the number back.
#ifndef KYV_DB_MODEL_RECORDKINDS_H
#define KYV_DB_MODEL_RECORDKINDS_H

// Record kinds, with the kinds only number lookups (K5_GetRIN) and the
// alphabetical-index reads take.
enum class RecordKind : int {
    None = 0,                  // an object that is no record
    Individual = 100,
    Marriage = 102,
    FamilyFile = 104,
    RinIndividual = 114,       // K5_GetRIN: individual numbers
    RinMarriage = 115,         // K5_GetRIN: marriage numbers
    ByName = 118,              // alphabetical-index entry at a name text
    IndexOfIndividual = 119,   // alphabetical-index entry of an individual's number
    AlphaPosition = 120,       // K5_GetRIN: alphabetical positions
    AlphaName = 121,           // alphabetical-index entry at a position
    Note = 122,
    DeletedIndividual = 128,   // K5_GetRIN: deleted individual numbers
    DeletedMarriage = 129,     // K5_GetRIN: deleted marriage numbers
    Submitter = 125,           // submitter data
    Source = 130,
    Repository = 131,
    Citation = 132,
    AllSources = 137,
    RepositoryList = 138,
    Event = 139,               // user events
    EventTypeList = 140,
    EventType = 141,
    FamilyLink = 142,
    Contact = 145,
    Media = 148,               // multimedia item
    MarriageNoteChain = 149,   // K5_UpdateRecord: a marriage's note-chain head (the number in the object pointer)
    IndividualNoteChain = 150, // K5_UpdateRecord: an individual's note-chain head (likewise)
};

inline constexpr RecordKind kKindNone = RecordKind::None;
inline constexpr RecordKind kKindIndividual = RecordKind::Individual;
inline constexpr RecordKind kKindMarriage = RecordKind::Marriage;
inline constexpr RecordKind kKindFamilyFile = RecordKind::FamilyFile;
inline constexpr RecordKind kKindNote = RecordKind::Note;
inline constexpr RecordKind kKindSubmitter = RecordKind::Submitter;
inline constexpr RecordKind kKindSource = RecordKind::Source;
inline constexpr RecordKind kKindRepository = RecordKind::Repository;
inline constexpr RecordKind kKindCitation = RecordKind::Citation;
inline constexpr RecordKind kKindAllSources = RecordKind::AllSources;
inline constexpr RecordKind kKindRepositoryList = RecordKind::RepositoryList;
inline constexpr RecordKind kKindEvent = RecordKind::Event;
inline constexpr RecordKind kKindEventTypeList = RecordKind::EventTypeList;
inline constexpr RecordKind kKindEventType = RecordKind::EventType;
inline constexpr RecordKind kKindFamilyLink = RecordKind::FamilyLink;
inline constexpr RecordKind kKindContact = RecordKind::Contact;
inline constexpr RecordKind kKindMedia = RecordKind::Media;
inline constexpr RecordKind kKindMarriageNoteChain = RecordKind::MarriageNoteChain;
inline constexpr RecordKind kKindIndividualNoteChain = RecordKind::IndividualNoteChain;
inline constexpr RecordKind kRinIndividual = RecordKind::RinIndividual;
inline constexpr RecordKind kRinMarriage = RecordKind::RinMarriage;
inline constexpr RecordKind kRinByName = RecordKind::ByName;
inline constexpr RecordKind kRinIndexOfIndividual = RecordKind::IndexOfIndividual;
inline constexpr RecordKind kRinAlphaPosition = RecordKind::AlphaPosition;
inline constexpr RecordKind kRinAlphaName = RecordKind::AlphaName;
inline constexpr RecordKind kRinDeletedIndividual = RecordKind::DeletedIndividual;
inline constexpr RecordKind kRinDeletedMarriage = RecordKind::DeletedMarriage;

// Navigation codes: which record a number names; deleted records are
// skipped.
enum class Navigation : int {
    ThisOrNext = 109,
    ThisOrPrevious = 110,
    Exact = 111,
    Next = 112,
    Previous = 113,
};

inline constexpr Navigation kNavThisOrNext = Navigation::ThisOrNext;
inline constexpr Navigation kNavThisOrPrevious = Navigation::ThisOrPrevious;
inline constexpr Navigation kNavExact = Navigation::Exact;
inline constexpr Navigation kNavNext = Navigation::Next;
inline constexpr Navigation kNavPrevious = Navigation::Previous;

// Relation codes.
enum class Relation : int {
    Spouses = 101,
    Marriages = 102,           // the marriages of an individual
    Parents = 103,
    Father = 104,
    Mother = 105,
    Husband = 106,
    Wife = 107,
    Children = 108,
    PreviousSibling = 126,
    FamilyLinks = 142,         // family-link records
};

inline constexpr Relation kRelSpouses = Relation::Spouses;
inline constexpr Relation kRelMarriages = Relation::Marriages;
inline constexpr Relation kRelParents = Relation::Parents;
inline constexpr Relation kRelFather = Relation::Father;
inline constexpr Relation kRelMother = Relation::Mother;
inline constexpr Relation kRelHusband = Relation::Husband;
inline constexpr Relation kRelWife = Relation::Wife;
inline constexpr Relation kRelChildren = Relation::Children;
inline constexpr Relation kRelPreviousSibling = Relation::PreviousSibling;
inline constexpr Relation kRelFamilyLinks = Relation::FamilyLinks;

// The kind of a file on disk (K5_GetFileKind, K5_ProbeFileKind, K5_OpenFile).
enum class FileKind : int {
    Error = 0,                 // after an error message
    Other = -1,                // any other file
    Version2 = 100,            // version-2 database (indiv2.dat)
    Version3 = 102,
    Version4 = 103,
    Current = 104,             // current family file
    Gedcom = 105,
    CurrentUnknownFormat = 106,  // current header with an unknown format word
    TempleReturn = 107,        // temple-submission return file
};

inline constexpr FileKind kFileError = FileKind::Error;
inline constexpr FileKind kFileOther = FileKind::Other;
inline constexpr FileKind kFileVersion2 = FileKind::Version2;
inline constexpr FileKind kFileVersion3 = FileKind::Version3;
inline constexpr FileKind kFileVersion4 = FileKind::Version4;
inline constexpr FileKind kFileCurrent = FileKind::Current;
inline constexpr FileKind kFileGedcom = FileKind::Gedcom;
inline constexpr FileKind kFileCurrentUnknownFormat = FileKind::CurrentUnknownFormat;
inline constexpr FileKind kFileTempleReturn = FileKind::TempleReturn;

// The number of a code (keeps (2)): for the engine's own tables and for
// text that shows a code.
constexpr int CodeOf(RecordKind code) { return static_cast<int>(code); }
constexpr int CodeOf(Navigation code) { return static_cast<int>(code); }
constexpr int CodeOf(Relation code) { return static_cast<int>(code); }
constexpr int CodeOf(FileKind code) { return static_cast<int>(code); }

#endif
