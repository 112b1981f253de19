// db/engine/JournalSettle.h
// The commit journal (CommitJournal.h) of a family file the engine does not
// hold open: settled as an open settles it, or removed when the file's
// contents were replaced whole. Whatever reads or replaces a family file's
// bytes outside the engine goes through these first.
// Invariants:
//  (1) a backup or a copy reads a family file only after its journal was
//      settled: a hot journal is played back into the file, so a commit
//      that stopped partway is never read;
//  (2) a journal is never left beside a file it does not belong to: one
//      beside no family file is removed when settled, one beside a file
//      whose contents were replaced whole (a restore, the target of a copy)
//      is removed without being played back, and a deletion takes it along.
// Calls: CommitJournal, FileAccess (through the engine's opener).
#ifndef KYV_DB_ENGINE_JOURNALSETTLE_H
#define KYV_DB_ENGINE_JOURNALSETTLE_H

#include "db/engine/FileAccess.h"

#include <string>

// Settles the journal beside the family file, as an open does first: a hot
// journal is played back into the file, one that was never whole is
// removed, and one beside no family file belongs to nothing and is
// removed.
//  1  no journal is left beside the file;
// -1  a hot journal that could not be played back stays (the thread's last
//     error is ERROR_WRITE_FAULT when the file opened).
int SettleCommitJournal(IFileOpener* opener, const std::wstring& familyFilePath);

// The same through the engine's file opener, for the layers above: 1 when
// no journal is left (keeps (1)); 0 when a hot journal could not be played
// back and stays (the file is then not whole).
int K5_SettleJournal(const wchar_t* path);
// Removes the journal beside a family file whose contents were just
// replaced whole, without playing it back (keeps (2)); 1 when none is left.
int K5_RemoveJournal(const wchar_t* path);

#endif
