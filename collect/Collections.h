// collect/Collections.h
// Every collector's free function in one call: a collector frees whatever
// collection is held before it starts (the collections share the page
// index and the temp files), and nothing is left when the program ends.
// Calls: the collectors' free functions.
#ifndef KYV_COLLECT_COLLECTIONS_H
#define KYV_COLLECT_COLLECTIONS_H

// Frees every collection held; harmless when none is.
void FreeAllCollections();

#endif
