// db/model/OrdinanceStatus.h
// Three rules of the genealogy domain that exports, reports, filters and
// lists share: whether an individual is to be treated as deceased (privacy
// of living people, and a precondition of the ORV ordinances); whether one
// of an individual's four ORV ordinances may be submitted, with a numbered
// reason when it may not; and which single event with its year stands for a
// person in lists.
//
// Status of an ordinance: a class and a code.
//   class  code  meaning
//    0      0    may be submitted
//    0      2    may be submitted; the individual's death is known only by a
//                status word (no year)
//    0      3    sealing to spouse may be submitted; the spouse's death is
//                known only by a status word
//    1      3    the ordinance itself already has a state (done, cleared,
//                not needed)
//    1      2    baptism asked while the endowment already has a state
//    1      1    endowment asked while the baptism is marked not needed; or
//                baptism or endowment of a child (under 8 now or at death)
//    1      4    endowment asked while the baptism is marked Stillborn; or
//                sealing to parents of a stillborn child
//    2     15    the individual has no primary name
//    2      8    sealing to spouse without a marriage or without a spouse
//    2     14    sealing to spouse: the marriage date has no year or the
//                marriage has no place
//    2     16    the individual is presumed living
//    2      2    the individual (for sealing to spouse also the spouse) died
//                within the last year
//    2     13    sealing to spouse: the spouse has no primary name
//    2     19    sealing to spouse: the spouse is presumed living
//    2     10    the individual's sex is not known
//    2      1    none of birth, christening, death and burial has a place
//    2      3    sealing to parents without a parents' family or a father
//    2     11    sealing to parents: the father has no primary name
//    2      5    sealing to parents: the father died within the last year
//    2     17    sealing to parents: the father is presumed living and the
//                individual was born less than 95 years ago
//    2      6    sealing to parents: the mother died within the last year
//    2     18    sealing to parents: the mother is presumed living and the
//                individual was born less than 95 years ago
//   -1      -    the individual or marriage could not be loaded
//
// Invariants:
//  (1) the caller's objects are never changed: every rule works on its
//      arguments read-only or on copies;
//  (2) relatives are read only through the record protocol (LoadRecord) and
//      the relation store (RecordAccess.h), so the rules run the same on the
//      family file and on records in memory;
//  (3) every walk over families and children is bounded by the counts the
//      relation store gives; a record that cannot be read is skipped.
// Calls: db/model record objects, RecordAccess.h, CDate.
#ifndef KYV_DB_MODEL_ORDINANCESTATUS_H
#define KYV_DB_MODEL_ORDINANCESTATUS_H

#include "afx/afx.h"

class CIndividual;
class CMarriage;
class COrdinance;

// Ordinance kinds.
enum OrdinanceKind {
    kOrdinanceBaptism = 0,
    kOrdinanceEndowment = 1,
    kOrdinanceSealingToParents = 2,
    kOrdinanceSealingToSpouse = 3,
};

// Status classes.
enum OrdinanceClass {
    kOrdinanceNotLoaded = -1,      // individual or marriage could not be loaded
    kOrdinanceMaySubmit = 0,
    kOrdinanceDoneOrNotNeeded = 1,
    kOrdinanceCannotSubmit = 2,
};

// 1 when the ordinance has neither a date value (a status word counts as
// one) nor a temple code, else 0. Exports and the entry texts skip it.
int IsOrdinanceEmpty(const COrdinance& ordinance);

// 1 when the individual is to be treated as deceased, 0 when presumed living.
int IsPresumedDeceased(const CIndividual& individual);

// Class of the ordinance of the kind; code receives the reason. family is
// the couple's marriage for the sealing to spouse, the parents' family for
// the sealing to parents (may be null; unused for kinds 0 and 1).
int GetOrdinanceStatus(const CIndividual& individual, const CMarriage* family, int kind, int& code);

// Kinds 0 and 1, or no marriage number: GetOrdinanceStatus without a
// family; kinds 2 and 3 through GetOrdinanceStatusForCouple.
int GetOrdinanceStatusOfIndividual(const CIndividual& individual, LONG marriage, int kind, int& code);

// Loads the individual (exact number); -1 when it cannot be loaded or the
// number is 0.
int GetOrdinanceStatusByRin(LONG individual, LONG marriage, int kind, int& code);

// Without a marriage number, or for kinds 0 and 1, as GetOrdinanceStatus
// without a family; otherwise loads the marriage (-1 when it cannot be
// loaded) and passes it on.
int GetOrdinanceStatusForCouple(const CIndividual& individual, LONG marriage, int kind, int& code);

// The event that stands for the individual in lists: the first of birth,
// christening, marriage (only when includeMarriages), death and burial that
// is recorded with a year (the death also with a status word alone). text
// receives the event's abbreviation in lower case, a dot and the year
// ("b.1850"; empty for a death known only by its status word), place (may
// be null) the event's place. Returns the event's letter 'b', 'c', 'm', 'd'
// or 'u', or 0 with both texts empty when no event qualifies or the
// individual cannot be loaded.
wchar_t GetDisplayEventDate(LONG individual, CString& text, CString* place, int includeMarriages);

#endif
