// edit/NotesCommand.h
// The notes command of the views and the application: the notes of one
// record in the note tags list (individuals, when the preference asks for
// it) or in the notes editor. The record is read from the family file and
// the dialogs write its notes themselves.
// Calls: the record classes, the notes editor, the note tags list, the
// options record.
#ifndef KYV_EDIT_NOTESCOMMAND_H
#define KYV_EDIT_NOTESCOMMAND_H

#include "db/model/RecordKinds.h"

#include <windows.h>

class CWnd;

// Notes of an individual (kind 100) or a marriage (kind 102) for a view
// (callerKind 2 or 3) or another window (0). useTagList: the note tags
// list for an individual. viewPerson: the view's current person (0: none).
// IDOK or 3 when notes were written or deleted, IDCANCEL otherwise.
INT_PTR EditRecordNotes(CWnd* parent, LONG number, RecordKind kind, int callerKind, bool useTagList, LONG viewPerson);

#endif
