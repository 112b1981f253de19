// db/model/RecordEngine.h
// The four record functions of the storage engine's K5_ interface that the
// record protocol (CDataBaseObject::Load, Add, Update, Delete) calls, and the
// replaceable table through which it calls them. The record protocol never
// calls the K5_ functions by name: until the engine's K5_ layer installs
// itself with SetRecordEngineCalls({K5_GetRecord, K5_AddRecord,
// K5_UpdateRecord, K5_DeleteRecord}), the least defaults answer as for a
// program without a family file (nothing found, no number given, nothing
// written), and tests install their own.
//
// Calls: nothing (the installed functions reach the storage engine).
#ifndef KYV_DB_MODEL_RECORDENGINE_H
#define KYV_DB_MODEL_RECORDENGINE_H

#include <windows.h>

class CDataBaseObject;

// The storage engine's record functions (defined by the engine's K5_ layer).
// Loads record `number` of `kind`, found with the navigation code, into the
// object; 1 when loaded, else 0. The last two arguments are ignored.
int K5_GetRecord(LONG number, int kind, CDataBaseObject* object, int option, int navigation,
                 int unused1, int unused2);
// Adds a record of `kind` (reusing a free number when the flag says so),
// written from the object when one is given; the new record number, 0 on failure.
LONG K5_AddRecord(int kind, int reuse, CDataBaseObject* object);
// Writes the object back as record `number` of `kind`.
int K5_UpdateRecord(LONG number, int kind, CDataBaseObject* object, int keepLinks);
// Deletes record `number` of `kind`.
int K5_DeleteRecord(LONG number, int kind);

// The functions the record protocol calls, with the signatures above.
struct RecordEngineCalls {
    int (*getRecord)(LONG, int, CDataBaseObject*, int, int, int, int);
    LONG (*addRecord)(int, int, CDataBaseObject*);
    int (*updateRecord)(LONG, int, CDataBaseObject*, int);
    int (*deleteRecord)(LONG, int);
};

// Installs the calls (copied); null restores the least defaults. A null
// member of the table falls back to its least default too.
void SetRecordEngineCalls(const RecordEngineCalls* calls);
// The calls in force.
const RecordEngineCalls& GetRecordEngineCalls();

#endif
