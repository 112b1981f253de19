// db/model/RecordAccess.h
// How the record model reaches the family file beyond the record protocol.
// The model never reads the file itself. Records are read through the
// protocol's record calls (RecordEngine.h, K5_GetRecord); the chains and
// relations the family loaders and the user events need are asked of the
// relation store installed here, which the storage engine's K5_ layer
// provides (each call forwarding to the K5_ function of the same name). Until
// one is installed every request finds nothing, so the model works on
// objects in memory alone; tests install a store of their own.
//
// Numbers follow the K5_ interface: record kinds 100 individual, 102
// marriage, 139 event, 141 event type, 142 family link; relation codes 101
// spouses/marriages, 102 marriages of an individual, 103 parents, 108
// children, 142 family links.
#ifndef KYV_DB_MODEL_RECORDACCESS_H
#define KYV_DB_MODEL_RECORDACCESS_H

#include <windows.h>

#include <cstdint>
#include <vector>

class CDataBaseObject;

class CRecordStore {
public:
    virtual ~CRecordStore() = default;
    // K5_GetRinList: the numbers of an owner's chain (kind 139 events,
    // 132 citations); 0 when there are none.
    virtual int GetRinList(std::vector<int32_t>& numbers, int kind, int owner, char ownerLetter);
    // K5_GetRelationCount: number of related records.
    virtual int GetRelationCount(int number, int relation, int ignored, int isIndividual);
    // K5_GetRelation: up to count related numbers; returns how many.
    virtual int GetRelation(int number, int relation, int count, std::vector<int32_t>& numbers);
    // K5_GetRelationList: fills the list; returns how many.
    virtual int GetRelationList(std::vector<int32_t>& numbers, int relation, int detail, int number,
                                int filter);
};

// The store in use; never null (a store that finds nothing by default).
CRecordStore& RecordStore();
// Installs a store (null puts the default back); returns the previous one.
CRecordStore* SetRecordStore(CRecordStore* store);

// Reads record `number` of `kind` into the object with an exact lookup,
// through the record protocol's record calls; 1 when found.
int LoadRecord(LONG number, int kind, CDataBaseObject* object, int option);

#endif
