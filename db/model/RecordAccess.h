// db/model/RecordAccess.h
// The record model's one door to the family file; the model never reads
// the file itself.
//  - The record protocol (CDataBaseObject::Load, Add, Update, Delete) calls
//    the four record functions of the storage engine's K5_ interface through
//    a replaceable table. Until the engine's K5_ layer installs itself with
//    SetRecordEngineCalls({K5_GetRecord, K5_AddRecord, K5_UpdateRecord,
//    K5_DeleteRecord}) (K5_InstallRecordCalls), the least defaults answer as
//    for a program without a family file (nothing found, no number given,
//    nothing written), and tests install their own.
//  - The chains and relations the family loaders and the user events need
//    are asked of the relation store installed here, which the storage
//    engine's K5_ layer provides (each call forwarding to the K5_ function of
//    the same name). Until one is installed every request finds nothing, so
//    the model works on objects in memory alone; tests install a store of
//    their own.
//
// Codes are the K5_ interface's typed ones (RecordKinds.h): record kinds,
// navigation codes and relations.
#ifndef KYV_DB_MODEL_RECORDACCESS_H
#define KYV_DB_MODEL_RECORDACCESS_H

#include "db/model/RecordKinds.h"

#include <windows.h>

#include <cstdint>
#include <vector>

class CDataBaseObject;

// ---- Record functions ----------------------------------------------------------------
// The storage engine's record functions (defined by the engine's K5_ layer).
// Loads record `number` of `kind`, found with the navigation code, into the
// object; 1 when loaded, else 0.
int K5_GetRecord(LONG number, RecordKind kind, CDataBaseObject* object, int option, Navigation navigation);
// Adds a record of `kind` (reusing a free number when the flag says so),
// written from the object when one is given; the new record number, 0 on failure.
LONG K5_AddRecord(RecordKind kind, int reuse, CDataBaseObject* object);
// Writes the object back as record `number` of `kind`.
int K5_UpdateRecord(LONG number, RecordKind kind, CDataBaseObject* object, int keepLinks);
// Deletes record `number` of `kind`.
int K5_DeleteRecord(LONG number, RecordKind kind);

// The functions the record protocol calls, with the signatures above.
struct RecordEngineCalls {
    int (*getRecord)(LONG, RecordKind, CDataBaseObject*, int, Navigation);
    LONG (*addRecord)(RecordKind, int, CDataBaseObject*);
    int (*updateRecord)(LONG, RecordKind, CDataBaseObject*, int);
    int (*deleteRecord)(LONG, RecordKind);
};

// Installs the calls (copied); null restores the least defaults. A null
// member of the table falls back to its least default too.
void SetRecordEngineCalls(const RecordEngineCalls* calls);
// The calls in force.
const RecordEngineCalls& GetRecordEngineCalls();

// ---- Relation store ------------------------------------------------------------------

class CRecordStore {
public:
    virtual ~CRecordStore() = default;
    // K5_GetRinList: the numbers of an owner's chain (events, citations);
    // 0 when there are none.
    virtual int GetRinList(std::vector<int32_t>& numbers, RecordKind kind, int owner, char ownerLetter);
    // K5_GetRelationCount: number of related records.
    virtual int GetRelationCount(int number, Relation relation, int isIndividual);
    // K5_GetRelation: up to count related numbers; returns how many.
    virtual int GetRelation(int number, Relation relation, int count, std::vector<int32_t>& numbers);
    // K5_GetRelationList: fills the list; returns how many.
    virtual int GetRelationList(std::vector<int32_t>& numbers, Relation relation, int detail, int number,
                                int filter);
};

// The store in use; never null (a store that finds nothing by default).
CRecordStore& RecordStore();
// Installs a store (null puts the default back); returns the previous one.
CRecordStore* SetRecordStore(CRecordStore* store);

// Reads record `number` of `kind` into the object with an exact lookup,
// through the record protocol's record calls; 1 when found.
int LoadRecord(LONG number, RecordKind kind, CDataBaseObject* object, int option);

#endif
