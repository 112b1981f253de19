// db/model/RecordAccess.cpp
// The replaceable record-function table and the default relation store,
// which finds nothing; see RecordAccess.h.
#include "db/model/RecordAccess.h"

#include "db/model/DataBaseObject.h"

// Answers relation queries and exact record loads by way of two replaceable globals. Relation
// queries reach the store that RecordStore() returns through virtual calls, and a derived store
// overrides just the queries it can answer. LoadRecord goes through the function table instead, so
// installing a store does not change what it loads. The base queries empty a passed vector before
// returning 0, so numbers from an earlier call never remain in it.
int CRecordStore::GetRinList(std::vector<int32_t>& numbers, RecordKind, int, char)
{
    numbers.clear();
    return 0;
}

int CRecordStore::GetRelationCount(int, Relation, int)
{
    return 0;
}

int CRecordStore::GetRelation(int, Relation, int, std::vector<int32_t>& numbers)
{
    numbers.clear();
    return 0;
}

int CRecordStore::GetRelationList(std::vector<int32_t>& numbers, Relation, int, int, int)
{
    numbers.clear();
    return 0;
}

namespace {
CRecordStore g_defaultStore;
// Not owned: an installed store must outlive its use here, until SetRecordStore replaces it.
CRecordStore* g_store = &g_defaultStore;
} // namespace

CRecordStore& RecordStore()
{
    return *g_store;
}

CRecordStore* SetRecordStore(CRecordStore* store)
{
    // The default store is reported as null, so handing the result back to SetRecordStore restores
    // the earlier state in either case.
    CRecordStore* previous = g_store == &g_defaultStore ? nullptr : g_store;
    g_store = store ? store : &g_defaultStore;
    return previous;
}

int LoadRecord(LONG number, RecordKind kind, CDataBaseObject* object, int option)
{
    return GetRecordEngineCalls().getRecord(number, kind, object, option,
                                            kNavExact);
}

// ---- Record functions ----------------------------------------------------------------

namespace {

// Least defaults: no family file is open.
int NoGetRecord(LONG, RecordKind, CDataBaseObject*, int, Navigation) { return 0; }
LONG NoAddRecord(RecordKind, int, CDataBaseObject*) { return 0; }
int NoUpdateRecord(LONG, RecordKind, CDataBaseObject*, int) { return 0; }
int NoDeleteRecord(LONG, RecordKind) { return 0; }

const RecordEngineCalls kNoEngine = {NoGetRecord, NoAddRecord, NoUpdateRecord, NoDeleteRecord};
RecordEngineCalls g_calls = kNoEngine;

} // namespace

void SetRecordEngineCalls(const RecordEngineCalls* calls)
{
    // Resetting first keeps a null member from leaving the previously installed function in force.
    g_calls = kNoEngine;
    if (!calls)
        return;
    if (calls->getRecord) g_calls.getRecord = calls->getRecord;
    if (calls->addRecord) g_calls.addRecord = calls->addRecord;
    if (calls->updateRecord) g_calls.updateRecord = calls->updateRecord;
    if (calls->deleteRecord) g_calls.deleteRecord = calls->deleteRecord;
}

const RecordEngineCalls& GetRecordEngineCalls()
{
    return g_calls;
}
