// db/model/RecordKinds.h
// The codes that name a kind of record, a way to move through the records
// and a relation in every call of the family file's K5_ interface and of the
// record layer. The storage engine and every caller use these names; the
// numbers are the interface's own and never change.
#ifndef KYV_DB_MODEL_RECORDKINDS_H
#define KYV_DB_MODEL_RECORDKINDS_H

// Record kinds.
enum RecordKind : int {
    kKindIndividual = 100,
    kKindMarriage = 102,
    kKindFamilyFile = 104,
    kKindNote = 122,
    kKindSubmitter = 125,      // submitter data
    kKindSource = 130,
    kKindRepository = 131,
    kKindCitation = 132,
    kKindAllSources = 137,
    kKindRepositoryList = 138,
    kKindEvent = 139,          // user events
    kKindEventTypeList = 140,
    kKindEventType = 141,
    kKindFamilyLink = 142,
    kKindContact = 145,
    kKindMedia = 148,          // multimedia item
};

// Navigation codes: which record a number names; deleted records are
// skipped.
enum NavigationCode : int {
    kNavThisOrNext = 109,
    kNavThisOrPrevious = 110,
    kNavExact = 111,
    kNavNext = 112,
    kNavPrevious = 113,
};

// Relation codes.
enum RelationKind : int {
    kRelSpouses = 101,
    kRelMarriages = 102,       // the marriages of an individual
    kRelParents = 103,
    kRelFather = 104,
    kRelMother = 105,
    kRelHusband = 106,
    kRelWife = 107,
    kRelChildren = 108,
    kRelPreviousSibling = 126,
    kRelFamilyLinks = 142,     // family-link records
};

#endif
