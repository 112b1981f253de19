// edit/NotesEditorRules.h
// What the notes editor decides and writes, without a window: how a typed
// text becomes the stored notes of an individual (whole or one tagged
// section) or of a marriage, whose notes the insert commands offer, and
// whether the citation button of a marriage's notes is marked.
// Invariants:
//  (1) a text made only of white space never reaches the file: it deletes
//      the notes (or the section) instead;
//  (2) every write returns the record's note-chain head after it (0: none),
//      which the caller gives to its record object;
//  (3) line breaks are stored as CR LF only.
// Calls: the K5_ note, relation and record functions, the record classes,
// the tagged-section reader, the line-break helper of text/.
#ifndef KYV_EDIT_NOTESEDITORRULES_H
#define KYV_EDIT_NOTESEDITORRULES_H

#include "db/model/RecordKinds.h"

#include <windows.h>

#include <string>

class CMarriage;

// The text with every lone CR or LF made CR LF (3).
std::wstring ToCrLf(const std::wstring& text);
// True for an empty text and one of blanks, tabs and line breaks only.
bool IsWhiteSpaceOnly(const std::wstring& text);

// Writes an individual's notes as typed in the editor (line breaks
// already made CR LF): a tagged section through K5_SetNoteSection, the
// whole notes without their trailing white space through K5_SetNoteText;
// white space only deletes (1). rin 0 works on the chain head alone. The
// note-chain head afterwards (2).
LONG WriteIndividualNotes(LONG rin, LONG head, const std::wstring& tag, const std::wstring& text);
// The same for a marriage's whole notes, stored as typed (no trimming, no
// tags).
LONG WriteMarriageNotes(LONG mrin, LONG head, const std::wstring& text);
// Deletes an individual's notes (whole, or the tagged section) or a
// marriage's (kind 102); the head afterwards.
LONG DeleteRecordNotes(LONG number, RecordKind kind, const std::wstring& tag);

// The text one insert command puts into the field: the tagged section of
// the source's notes when the editor has a tag, else its whole notes.
// chainFlag 1: number is a note-chain head, else an individual's record.
std::wstring NotesToInsert(LONG number, int chainFlag, const std::wstring& tag);
// True when the individual's record has a note chain.
bool HasNotes(LONG rin);

// The relatives behind the insert commands (0: none, or one without notes).
struct NoteRelatives {
    LONG father = 0;
    LONG mother = 0;
    LONG previousSibling = 0;
};
// For a person whose parents' marriage (parentsMarriage or chosenParents)
// is set, from the file's relations; each counts only with notes.
NoteRelatives FindNoteRelatives(LONG rin, LONG parentsMarriage, LONG chosenParents);
// For a new child added from a view whose current family is mrin: its
// husband, wife and last child; each counts only with notes.
NoteRelatives FamilyNoteRelatives(LONG mrin);

// The mark of the citation button in a marriage's notes editor: the
// marriage event, (with showOrv) the sealing to spouse, or one of the
// marriage's custom events has citations. The open file's own kind decides
// whether the marriage's flag byte stands in: the file on disk is never
// probed.
bool MarriageCitationMark(const CMarriage& marriage, FileKind openFileKind, bool showOrv);

#endif
