// db/model/RecordEngine.cpp
// The replaceable record-function table (see RecordEngine.h).
#include "db/model/RecordEngine.h"

namespace {

// Least defaults: no family file is open.
int NoGetRecord(LONG, int, CDataBaseObject*, int, int, int, int) { return 0; }
LONG NoAddRecord(int, int, CDataBaseObject*) { return 0; }
int NoUpdateRecord(LONG, int, CDataBaseObject*, int) { return 0; }
int NoDeleteRecord(LONG, int) { return 0; }

const RecordEngineCalls kNoEngine = {NoGetRecord, NoAddRecord, NoUpdateRecord, NoDeleteRecord};
RecordEngineCalls g_calls = kNoEngine;

} // namespace

void SetRecordEngineCalls(const RecordEngineCalls* calls)
{
    // Members are merged over fresh defaults: after a full table, installing one with getRecord
    // alone makes addRecord return 0 again.
    g_calls = kNoEngine;
    if (!calls)
        return;
    if (calls->getRecord) g_calls.getRecord = calls->getRecord;
    if (calls->addRecord) g_calls.addRecord = calls->addRecord;
    if (calls->updateRecord) g_calls.updateRecord = calls->updateRecord;
    if (calls->deleteRecord) g_calls.deleteRecord = calls->deleteRecord;
}

// The reference is to the live table, which the next SetRecordEngineCalls overwrites; copy the
// struct to put these calls back later.
const RecordEngineCalls& GetRecordEngineCalls()
{
    return g_calls;
}
