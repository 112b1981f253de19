// db/engine/ListedState.h
// What counts and number walks list of a fixed-size record: in a family
// file whose header was found damaged, a highest number mended to the
// blocks' capacity may reach places never written, which are no records.
// Calls: the block store (FamilyFileStore.h).
#ifndef KYV_DB_ENGINE_LISTEDSTATE_H
#define KYV_DB_ENGINE_LISTEDSTATE_H

#include <cstdint>

class CFamilyFileStore;

// As CFamilyFileStore::GetRecordState (1 live, -1 deleted or free, 0 none),
// but in a damaged file a record of all zero bytes is no record: 0. The
// record is left in buf.
int GetListedState(CFamilyFileStore& store, int type, int32_t n, uint8_t* buf);

#endif
