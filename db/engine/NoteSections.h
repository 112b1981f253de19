// db/engine/NoteSections.h
// The structure inside a note text: paragraphs, marked paragraphs and tagged
// sections. A note is one UTF-16 text with lines ending in CR LF; these
// functions read and rebuild it as text only, so the note reader and writer
// of the record layer (and the K5_ note functions) stay free of text rules.
//
// Terms:
//  - A paragraph starts at the start of the note and at the character that
//    follows an empty line: CR LF CR, with any further CR and LF skipped. A
//    single line break followed by text continues the paragraph.
//  - A paragraph is marked when its first character is '!' or '~'.
//  - A paragraph has a tag when its first character is neither a space nor
//    a colon and its first word ends in a colon (':' or U+FF1A) that is
//    followed by a blank, CR or LF; the tag runs from the first character
//    through the colon ("!BIRTH:"). A space or line break before the colon,
//    or any other character after it, means no tag.
// Invariants:
//  (1) only paragraph starts are examined for markers and tags, never the
//      later lines of a paragraph;
//  (2) a paragraph that is left out takes the empty line that ends it along;
//  (3) the functions never fail: any text is a note.
// Calls: the Unicode character classes (dates/Unicode.h).
#ifndef KYV_DB_ENGINE_NOTESECTIONS_H
#define KYV_DB_ENGINE_NOTESECTIONS_H

#include <string>
#include <vector>

// The note filtered by its marked paragraphs:
//  keepMarkedOnly: only paragraphs starting with '!' stay;
//  otherwise '~' paragraphs stay only with keepTilde;
//  stripMarker: the leading '!' or '~' of a kept paragraph is left out.
// Line breaks before the first paragraph stay only without keepMarkedOnly.
// The whole note comes back unchanged for (false, true, false).
std::wstring FilterNoteText(const std::wstring& note, bool keepMarkedOnly, bool keepTilde,
                            bool stripMarker);

// The tags of the note's paragraphs, each with its colon, in note order.
std::vector<std::wstring> ListNoteTags(const std::wstring& note);

// A tagged section: the tag, a blank and the text, with the tag and a blank
// put again at the start of every further paragraph of the text. Empty for
// an empty text.
std::wstring BuildNoteSection(const std::wstring& tag, const std::wstring& text);

// The note with every paragraph whose tag the given tag begins with removed
// (each with its closing empty line) and the new section of the text put
// where the first removed paragraph was, or after the remaining text and an
// empty line when none was removed. An empty result means the note is to be
// deleted.
std::wstring ReplaceNoteSection(const std::wstring& note, const std::wstring& tag,
                                const std::wstring& text);

#endif
