// db/model/BuiltInTables.h
// Tables built at start-up from the language library and freed at exit:
// the built-in event types, the four navigation letters and the name list
// (the note tags offered when the user has none). The temple table is in
// Temple.h; the record model's small text, date and list utilities are in
// ModelUtilities.h.
//
// Built-in event type strings, 13 ids per type from 7500 (at most 100 types,
// the last sentence id 8799): the header
//   title | abbreviation | short form | GEDCOM tag | date type | description
//   | place type | confidential | owner letter
// (the four flags exactly "0" or "1", the owner exactly "I" or "M"), then
// the twelve sentence templates. A malformed header is reported in the
// program's message box; the type is still added with the fields read so far.
#ifndef KYV_DB_MODEL_BUILTINTABLES_H
#define KYV_DB_MODEL_BUILTINTABLES_H

#include "afx/afx.h"

#include <vector>

class CEventType;

// Splits a resource string at its bars: white space before each field is
// skipped, one white-space character before the bar or the end dropped.
std::vector<CString> SplitResourceFields(const wchar_t* text);

// ---- built-in event types ----
// Reads a header into the type; 0 (after reporting) at the first field that
// is missing or breaks its rule, the fields before it kept.
int ParseEventTypeHeader(UINT headerId, const wchar_t* header, CEventType& type);
void LoadDefaultEventTypes();
void FreeDefaultEventTypes();
int GetDefaultEventTypeCount();
const CEventType* GetDefaultEventType(int index);

// ---- navigation letters ----
void LoadNavigationLetters();
// A typed character equal to the first..fourth navigation letter becomes
// F, M, C or S (father, mother, child, spouse); others come back unchanged.
wchar_t MapNavigationLetter(wchar_t ch);

// ---- name list ----
// Copies strings 6344 onwards, at most 48, up to the first missing one.
void LoadResourceNameList();
void FreeResourceNameList();
// The names, ended by a null entry; never null itself.
const wchar_t* const* GetResourceNameList();

// ---- all of them ----
// The tables a program builds at start-up once the language library and the
// date library are loaded: the date keywords, the name list, the temples,
// the built-in event types (a new family file's types and their sentences)
// and the navigation letters. The program and its tools call this one, so
// a family file made by either holds the same types.
void LoadStartupTables();

#endif
