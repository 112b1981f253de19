// db/model/StartupTables.h
// Tables built at start-up from the language library and freed at exit:
// the built-in event types, the four navigation letters and the name list
// (the note tags offered when the user has none). The temple table is in
// Temple.h. Also the small text, date and list utilities of the record model.
//
// Built-in event type strings, 13 ids per type from 7500 (at most 100 types,
// the last sentence id 8799): the header
//   title | abbreviation | short form | GEDCOM tag | date type | description
//   | place type | confidential | owner letter
// (the four flags exactly "0" or "1", the owner exactly "I" or "M"), then
// the twelve sentence templates. A malformed header is reported in the
// program's message box; the type is still added with the fields read so far.
#ifndef KYV_DB_MODEL_STARTUPTABLES_H
#define KYV_DB_MODEL_STARTUPTABLES_H

#include "afx/afx.h"

#include <vector>

class CDataExchange;
class CWnd;
class CEventType;
class CObArrayEx;
class CPersonObject;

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

// ---- text, date and list utilities ----
// Today's local date / the local date of a time as date display text.
CString GetTodayText();
void FormatToday(CString& out);
CString FormatTimeAsDate(time_t time);
// By extension, case ignored: 1 .wav, 2 .mid or .rmi, 3 .avi, 4 .mpg,
// 5 .mov, 0 anything else.
int GetMediaFileKind(const wchar_t* fileName);
// first, then each later text with the separator before it while any text
// from there on is non-empty.
CString JoinNonEmpty(const wchar_t* first, const wchar_t* second, const wchar_t* third,
                     const wchar_t* fourth, const wchar_t* separator);
// The first n characters of each compared with the user's locale as a
// string sort: -1, 0 or 1.
int CompareTextPrefix(const wchar_t* a, const wchar_t* b, int n);
int CompareTextPrefixNoCase(const wchar_t* a, const wchar_t* b, int n);
// 0 when the text matches the pattern (? one character, * any run, no
// backtracking); otherwise a non-zero order.
int WildcardCompare(const wchar_t* pattern, const wchar_t* text, int ignoreCase);
// Splits at the first bar, else at the first comma; both parts with white
// space collapsed.
void SplitAtBarOrComma(const wchar_t* text, CString& first, CString& second);
// No white space at the ends, each inner run replaced by one blank.
CString CollapseWhiteSpace(const wchar_t* text);
// Empties target (deleting its elements) and appends a clone of each source
// element; returns the number copied.
int CopyArrayClones(CObArrayEx& target, const CObArrayEx& source);
// The person's name text of type 1.
CString GetPrimaryName(const CPersonObject& person);
#endif
