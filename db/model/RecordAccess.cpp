// db/model/RecordAccess.cpp
// The default relation store finds nothing; see RecordAccess.h.
#include "db/model/RecordAccess.h"

#include "db/model/DataBaseObject.h"
#include "db/model/RecordEngine.h"

int CRecordStore::GetRinList(std::vector<int32_t>& numbers, int, int, char)
{
    numbers.clear();
    return 0;
}

int CRecordStore::GetRelationCount(int, int, int, int)
{
    return 0;
}

int CRecordStore::GetRelation(int, int, int, std::vector<int32_t>& numbers)
{
    numbers.clear();
    return 0;
}

int CRecordStore::GetRelationList(std::vector<int32_t>& numbers, int, int, int, int)
{
    numbers.clear();
    return 0;
}

namespace {
CRecordStore g_defaultStore;
CRecordStore* g_store = &g_defaultStore;
} // namespace

CRecordStore& RecordStore()
{
    return *g_store;
}

CRecordStore* SetRecordStore(CRecordStore* store)
{
    CRecordStore* previous = g_store == &g_defaultStore ? nullptr : g_store;
    g_store = store ? store : &g_defaultStore;
    return previous;
}

int LoadRecord(LONG number, int kind, CDataBaseObject* object, int option)
{
    return GetRecordEngineCalls().getRecord(number, kind, object, option,
                                            kNavExact, 0, 0);
}
