// db/model/ModelUtilities.h
// The small text, date and list utilities of the record model: today's date
// text, a media file's kind by extension, joins and comparisons of texts,
// wildcard matching, white-space collapsing, array cloning and a person's
// primary name.
#ifndef KYV_DB_MODEL_MODELUTILITIES_H
#define KYV_DB_MODEL_MODELUTILITIES_H

#include "afx/afx.h"

#include <ctime>

class CObArrayEx;
class CPersonObject;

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
