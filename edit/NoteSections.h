// edit/NoteSections.h
// The reader of tagged note sections: the text of every section of a
// record's notes that starts with a given tag. A section runs from the
// start of the notes, or from the character after a blank line (CR LF CR
// LF), up to and including the next blank line. The notes editor, the
// filters, the report collectors and the GEDCOM export read sections here.
// Invariants:
//  (1) the tag is compared case-sensitively with the first characters of a
//      section that are neither CR nor LF, and it matches only when a blank
//      character (UniIsBlank) or CR follows it; a tag of any length works,
//      and nothing is ever written past the text that is being built;
//  (2) the blank line that ends a copied section is part of the copy, so
//      sections with the same tag come back one after another, separated
//      by their blank lines; at most two trailing line breaks are removed;
//  (3) no note text gives null; notes without the section give an empty
//      text.
// Calls: the K5_ note functions, the Unicode character classes.
#ifndef KYV_EDIT_NOTESECTIONS_H
#define KYV_EDIT_NOTESECTIONS_H

#include "db/model/RecordKinds.h"

#include <windows.h>

#include <string>

// The sections of the note text that start with the tag, as described
// above; empty for an empty tag or when no section starts with it.
std::wstring ExtractNoteSection(const std::wstring& note, const std::wstring& tag);

// The section text of a record's notes (owner and kind as for
// K5_GetNoteText: with chainFlag 0 a record of the kind, else the first
// record of a note chain), read whole. Null when the record has no note
// text; otherwise a text allocated with malloc that the caller frees with
// free.
wchar_t* GetNoteSectionByTag(LONG owner, const wchar_t* tag, int chainFlag, RecordKind kind);

#endif
