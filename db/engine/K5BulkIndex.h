// db/engine/K5BulkIndex.h
// Part of the K5_ interface for bulk insertion of many individuals (a
// GEDCOM import): between Begin and End the alphabetical index is not kept;
// End lays it out whole and balanced (closing the file does too), so that
// a run of equal or already sorted names costs no walk per name. A walk of
// the index in between may miss names. The append run (ChainTails.h) is
// the same kind of help for long chains: while it is on, each append to a
// chain or ring starts where the last one into it ended.
#ifndef KYV_DB_ENGINE_K5BULKINDEX_H
#define KYV_DB_ENGINE_K5BULKINDEX_H

void K5_BeginDeferredIndex();
// 1 when the index was written (also when nothing was deferred).
int K5_EndDeferredIndex();
// Switches the append run on (nonzero) or off; a run forgets what it kept
// at every switch, and it is never on for a file open for reading only.
void K5_SetAppendRun(int on);
// Bounds the open file's page cache to at most megabytes (never above the
// bound the setting gave, K5_SetPageCacheLimit) for a bulk run whose
// records are each written and read back while near; 0 puts the setting's
// bound back. Writes stay as durable: a transaction's pages beyond the
// bound go to the file through its journal (PageCacheFile.h, (3)).
void K5_SetRunCacheLimit(int megabytes);

#endif
