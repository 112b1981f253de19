// db/engine/K5RecordStore.h
// The relation store of the record model (db/model/RecordAccess.h) over the
// open family file: each request forwards to the K5_ function of the same
// name. The record model asks it for the chains and relations its family
// loaders, user events and the ordinance rules need. The application
// installs it at start-up together with the record calls; tests that open
// a family file install it too.
// Calls: the K5_ interface.
#ifndef KYV_DB_ENGINE_K5RECORDSTORE_H
#define KYV_DB_ENGINE_K5RECORDSTORE_H

// Makes the K5_ relation store the record model's store (1); 0 puts the
// model's own default (nothing found) back.
void K5_InstallRecordStore(int install);

#endif
