// db/engine/K5FileHooks.h
// Gives the layers below the engine (settings files, temp-file folders,
// the address dialog) the open family file's path and read-only state: the
// getters of base/CoreServices.h are pointed at the engine the K5_
// functions use. The application calls it once at start-up, as do tests
// that need those getters over a family file.
// Calls: the K5_ interface, base/CoreServices.
#ifndef KYV_DB_ENGINE_K5FILEHOOKS_H
#define KYV_DB_ENGINE_K5FILEHOOKS_H

void K5_InstallFileHooks();

#endif
