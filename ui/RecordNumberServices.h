// ui/RecordNumberServices.h
// The record numbers of the open family file as the shared dialogs need
// them (the record-number dialog, the date calculator's RIN span). The
// storage engine sits above this layer: its K5_ layer installs the calls
// below when it starts (db/engine/K5RecordNumbers.h); until then no family
// file is open and every call finds nothing.
// Invariants:
//  (1) every call works before anything is installed: no record, count 0;
//  (2) installing null, or a table with null members, puts those defaults
//      back.
// Calls: nothing (the installed functions reach the storage engine).
#ifndef KYV_UI_RECORDNUMBERSERVICES_H
#define KYV_UI_RECORDNUMBERSERVICES_H

#include "db/model/RecordKinds.h"

#include <windows.h>

// Kinds and navigation codes of record-number lookups.
constexpr RecordKind kRecNumIndividuals = kRinIndividual;   // live individuals
constexpr RecordKind kRecNumMarriages = kRinMarriage;       // live marriages
constexpr Navigation kRecNumThisOrNext = kNavThisOrNext;
constexpr Navigation kRecNumThisOrPrevious = kNavThisOrPrevious;
constexpr Navigation kRecNumExact = kNavExact;
constexpr RecordKind kRecNumMarriageRecords = kKindMarriage;  // record kind for counts

struct RecordNumberServices {
    // K5_GetRIN: the record number found from `number` by the navigation
    // code among records of the kind (individuals, marriages); 0 when
    // there is none.
    LONG (*getRin)(LONG number, RecordKind kind, Navigation navigation);
    // K5_GetActiveRecordCount: live records of a record kind (marriages).
    int (*activeCount)(RecordKind kind);
    // Reads marriage `mrin`: 1 with its husband's and wife's RINs and the
    // child of its first child link (each 0 for none); 0 when the marriage
    // cannot be read.
    int (*marriageMembers)(LONG mrin, LONG* husband, LONG* wife, LONG* firstChild);
};

// Installs the calls (copied); see (2).
void SetRecordNumberServices(const RecordNumberServices* services);
const RecordNumberServices& GetRecordNumberServices();

#endif
