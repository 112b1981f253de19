// edit/EventTypeRules.h
// Window-free rules of the event-type dialogs: the uniqueness keys of
// titles and abbreviations, the checks made by OK, the placeholders of a
// sentence template and its live sample, the built-in definition a changed
// type is restored from, and the event types and custom events of the open
// family file.
// Invariants:
//  (1) a title or abbreviation is unique by its key (lower case), the same
//      key in every set the dialogs share;
//  (2) a sample is built by replacing %1..%9 in the user's text with fixed
//      values; the user's text is never used as a format string;
//  (3) a field that still holds the text it was given (from the file, the
//      language library or a restore) is never refused for its length;
//      everything else typed is checked against the field's limit.
// Calls: the record model (CEventType, CUserEvent, built-in types), K5_.
#ifndef KYV_EDIT_EVENTTYPERULES_H
#define KYV_EDIT_EVENTTYPERULES_H

#include <windows.h>

#include <memory>
#include <set>
#include <vector>

#include "afx/afx.h"
#include "db/model/UserEvent.h"

// Field limits of the definition dialog, in characters.
const int kEventTypeTitleLimit = 30;
const int kEventTypeAbbreviationLimit = 9;
const int kEventTypeShortFormLimit = 2;
const int kEventTypeSentenceLimit = 128;
// Placeholders a sentence template may use: %1..%9.
const int kSentencePlaceholders = 9;

// The uniqueness key of a title or abbreviation (1).
CString EventTypeNameKey(const wchar_t* text);

// The lower-case titles and abbreviations (the title where a type has no
// abbreviation) of the listed types of one owner letter.
struct EventTypeNameSets {
    std::set<CString> titles;
    std::set<CString> abbreviations;
    void Add(const CEventType& type);
};

// The abbreviation, or the title when the type has none.
CString AbbreviationOrTitle(const CEventType& type);

// What the definition dialog holds when OK is pressed.
struct EventTypeEntry {
    CString title;
    CString abbreviation;
    CString shortForm;
    CString sentences[kEventTypeSentences];
};

// The outcome of OK's checks: 0 = accepted, else the message and the field
// (the entry's index: 0 title, 1 abbreviation, 2 short form, 3.. the
// sentences) that gets the focus.
struct EventTypeRefusal {
    UINT messageId = 0;   // 0: accepted
    int field = -1;       // which field is wrong
    CString argument;     // the title or abbreviation the message names
    int limit = 0;        // the field's limit for the length message
};
const int kEntryTitle = 0, kEntryAbbreviation = 1, kEntryShortForm = 2, kEntrySentence = 3;

// OK's checks in order: lengths of the changed fields (3), the title already
// listed (only for a type that is neither built in nor changed, whose title
// can be edited), empty title, empty abbreviation, empty short form, the
// abbreviation already listed. start is what the fields were given; a title
// or abbreviation whose key equals its starting key is not a duplicate.
EventTypeRefusal CheckEventTypeEntry(const EventTypeEntry& entry, const EventTypeEntry& start,
                                     const EventTypeNameSets* names, bool titleEditable);

// Removes every %N whose number is 0 or above count (a % before no digit
// stays text); true when text remains and holds at least one valid placeholder.
bool ValidateSentencePlaceholders(CString& text, int count);

// The sentence with %1..%9 replaced by values[0..8]; other characters copied
// as they are (2), except a Korean particle right after a placeholder
// ("%1은(는)"), which takes the form that fits the value's last sound.
CString SubstituteSentencePlaceholders(const wchar_t* sentence, const CString (&values)[kSentencePlaceholders]);

// The live sample of a sentence template with the language's sample values,
// empty when the template has no valid placeholder.
CString BuildSentenceSample(const wchar_t* sentence);

// The built-in definition with the same GEDCOM tag, title and owner letter;
// null when none.
const CEventType* FindBuiltInEventType(const wchar_t* tag, const wchar_t* title, char owner);

// The event types of the open family file with the owner letter, in the
// list's order, without the type tagged "WAC"; empty when the list cannot be
// read.
std::vector<std::unique_ptr<CEventType>> LoadEventTypesOf(char owner);

// The number of live custom events of the type in the open family file.
int CountEventsOfType(LONG typeNumber);

#endif
