// db/engine/K5BulkIndex.h
// Part of the K5_ interface for bulk insertion of many individuals (a
// GEDCOM import): between Begin and End the alphabetical index is not kept;
// End lays it out whole and balanced (closing the file does too), so that
// a run of equal or already sorted names costs no walk per name. A walk of
// the index in between may miss names.
#ifndef KYV_DB_ENGINE_K5BULKINDEX_H
#define KYV_DB_ENGINE_K5BULKINDEX_H

void K5_BeginDeferredIndex();
// 1 when the index was written (also when nothing was deferred).
int K5_EndDeferredIndex();

#endif
