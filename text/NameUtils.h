// text/NameUtils.h
// Name and text helpers shared by many subsystems: the slash form of personal
// names (given names, the surname between slashes, the suffix) in both
// directions, the surname-first form, the CVN test, Soundex codes, initials,
// two-line splitting, joining, paragraph scanning, search wildcards and a
// comparison that tolerates missing texts.
//
// "White space" is the character library's space test (UniIsSpace), "blank"
// its fixed list of space characters (UniIsBlank).
//
// The temple name of a code and the caption of an event letter need the
// record model and live beside it (db/model/Temple.h, db/model/EventLetters.h).
#ifndef KYV_TEXT_NAMEUTILS_H
#define KYV_TEXT_NAMEUTILS_H

#include "afx/afx.h"

// Joins the parts into the slash form "Given1 Given2 Given3 /Surname/ Suffix".
// Empty parts are left out; an empty surname is written as "//".
void BuildGedcomName(CString& out, const CString& given1, const CString& given2,
                     const CString& given3, const CString& surname, const CString& suffix);

// Splits a slash-form name into given names, surname and suffix, each
// trimmed. A name without a slash is all given names.
void SplitNameAtSlashes(const CString& name, CString& given, CString& surname, CString& suffix);

// As SplitNameAtSlashes, and also divides the given names and the suffix into
// first word, second word and the rest (each without leading white space).
void SplitGedcomName(const CString& name, CString& given1, CString& given2, CString& givenRest,
                     CString& given, CString& surname, CString& suffix,
                     CString& suffix1, CString& suffix2, CString& suffixRest);

// "Surname, Given Suffix": always the comma, then the given names and the
// suffix each after a blank when present.
CString FormatNameSurnameFirst(const CString& name);

// True when the surname and the given names are both present and written
// only in Han, kana or Hangul (blanks aside): such names are shown the way
// those languages write them, the family name first, a blank, then the
// given names ("山田 花子"). A name with a Latin, Greek or Cyrillic part
// keeps the given names first.
bool IsFamilyNameFirst(const CString& given, const CString& surname);

// 1 when the text has the form of a CVN: four digits-or-consonants (the
// first not 0), a hyphen, two more; characters after the seventh are ignored.
int IsValidCvn(const wchar_t* text);

// Replaces the text in the caller's buffer by its four-character Soundex code
// (empty for an empty or all-white-space text) and returns the buffer. The
// buffer must hold at least five characters; the code is computed on a copy,
// so upper-casing that lengthens the text never writes past the buffer.
wchar_t* SoundexCode(wchar_t* text);

// The upper-cased first characters of the words of the text; words are
// separated by white space and by " ' ( ) / < > [ ] { }.
void AbbreviateToInitials(const CString& text, CString& out);

// Index of the first blank / of the last white-space character; -1 when none.
int FindFirstCharOfClass(const wchar_t* text);
int FindLastCharOfClass(const wchar_t* text);

// Splits the text at the white space nearest its middle; the separating
// character belongs to neither line. Without any, the second line is empty.
void SplitTextInTwoLines(const CString& text, CString& line1, CString& line2);

// first, then second and third each after a blank (unless the text so far is
// empty or already ends in a blank), empty texts left out.
void JoinWithBlanks(const CString& first, const CString& second, const CString& third, CString& out);

// Length of the first paragraph of the text (up to the first CR LF CR LF).
// next: just after that break, or null at the end of the text.
// firstBreak: the first blank or CR LF at a position above 0 within the
// paragraph, or the paragraph length when there is none.
int NextParagraph(const wchar_t* text, const wchar_t** next, int* firstBreak);

// Search text wildcards (texts of up to 121 characters). "*abc*" becomes
// "abc" and gives 1 (contains); "ab*cd" is cut after the first asterisk;
// anything else stays as it is. Gives 0 except for the contains form.
int ParseWildcardText(CString& text);
void RemoveWildcards(CString& text);

// Two null texts are equal, a null sorts first, otherwise code-unit order.
int CompareTextNullable(const wchar_t* a, const wchar_t* b);

#endif
