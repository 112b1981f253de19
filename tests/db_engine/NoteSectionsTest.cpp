// tests/db_engine/NoteSectionsTest.cpp
// Note texts as paragraphs: filtering marked paragraphs, listing tags and
// replacing a tagged section.
#include "db/engine/NoteSections.h"

#include <gtest/gtest.h>

namespace {

// Runs the note text functions over fixed strings and compares whole results, line breaks
// included. A paragraph ends at an empty line, that is two line breaks in a row, and markers and
// tags count only at a paragraph's start. Filtering, tag listing, section building and section
// replacement are each tested on their own, mostly through small tables whose last field explains
// the case.
const std::wstring kNote = L"plain\r\nsecond line\r\n\r\n!mark\r\n\r\n~tilde\r\n\r\nlast";

TEST(NoteSections, FilterByMarkers)
{
    struct Case {
        // The flags are passed in this order: markedOnly keeps just the '!' paragraphs, tilde
        // keeps the '~' ones, and strip removes the leading marker from what is kept.
        bool markedOnly, tilde, strip;
        const wchar_t* expected;
        const char* why;
    } cases[] = {
        {false, true, false, L"plain\r\nsecond line\r\n\r\n!mark\r\n\r\n~tilde\r\n\r\nlast", "whole note"},
        {false, true, true, L"plain\r\nsecond line\r\n\r\nmark\r\n\r\ntilde\r\n\r\nlast", "markers stripped"},
        {false, false, true, L"plain\r\nsecond line\r\n\r\nmark\r\n\r\nlast", "tilde dropped with its empty line"},
        {false, false, false, L"plain\r\nsecond line\r\n\r\n!mark\r\n\r\nlast", "tilde dropped, markers kept"},
        {true, false, false, L"!mark\r\n\r\n", "only the marked paragraph"},
        {true, true, true, L"mark\r\n\r\n", "marked only ignores the tilde flag"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterNoteText(kNote, c.markedOnly, c.tilde, c.strip), c.expected) << c.why;
}

TEST(NoteSections, FilterLeadingBreaksAndLaterLines)
{
    const std::wstring note = L"\r\n\r\n!a\r\n~not a start\r\n\r\n~b";
    // A '~' inside a paragraph is not a paragraph start: the line stays.
    EXPECT_EQ(FilterNoteText(note, false, false, false), L"\r\n\r\n!a\r\n~not a start\r\n\r\n");
    // Leading breaks go with keep-marked-only.
    EXPECT_EQ(FilterNoteText(note, true, false, true), L"a\r\n~not a start\r\n\r\n");
    EXPECT_EQ(FilterNoteText(L"~only", false, false, false), L"");
}

TEST(NoteSections, TagsOnlyAtParagraphStarts)
{
    // A tag is a first word ending in a colon, ASCII or full-width, with a blank or line break
    // after it. So "!DEATH:" is listed from its own paragraph, not from the second line of the
    // first. The last literal is split because the 'f' of "full" would otherwise be read as
    // another hex digit of the escape.
    const std::wstring note =
        L"!BIRTH: born at home\r\n!DEATH: not a tag, second line\r\n\r\n"
        L"!DEATH:\r\nat sea\r\n\r\n!CENSUS:x no blank after the colon\r\n\r\n"
        L"two words: no tag\r\n\r\n:colon first\r\n\r\n\x540D\x524D\xFF1A\x3000" L"full width";
    std::vector<std::wstring> expected = {L"!BIRTH:", L"!DEATH:", L"\x540D\x524D\xFF1A"};
    EXPECT_EQ(ListNoteTags(note), expected);
    EXPECT_TRUE(ListNoteTags(L"").empty());
    EXPECT_TRUE(ListNoteTags(L"!END:").empty()) << "a colon at the very end is not followed by a blank";
}

TEST(NoteSections, BuildSectionRepeatsTagPerParagraph)
{
    // A single line break stays inside the paragraph; only the empty line before "three" makes the
    // tag appear again.
    EXPECT_EQ(BuildNoteSection(L"!BIRTH:", L"one\r\ntwo\r\n\r\nthree"),
              L"!BIRTH: one\r\ntwo\r\n\r\n!BIRTH: three");
    EXPECT_EQ(BuildNoteSection(L"!BIRTH:", L""), L"");
}

TEST(NoteSections, ReplaceSection)
{
    // A paragraph belongs to the section when the given tag begins with the paragraph's own tag.
    // "!BIRTH:2" begins with "!BIRTH:", so the old paragraph is replaced; "!BIRTH:" does not begin
    // with "!BIRTHDAY:", so that one stays and the new section is appended. When a later paragraph
    // of the tag is removed, the empty line before it remains, as after "mid".
    struct Case {
        const wchar_t* note;
        const wchar_t* tag;
        const wchar_t* text;
        const wchar_t* expected;
        const char* why;
    } cases[] = {
        {L"", L"!BIRTH:", L"home", L"!BIRTH: home", "no note: the section is the note"},
        {L"general", L"!BIRTH:", L"home", L"general\r\n\r\n!BIRTH: home", "appended after an empty line"},
        {L"a\r\n\r\n!BIRTH: old\r\n\r\nb", L"!BIRTH:", L"new", L"a\r\n\r\n!BIRTH: new\r\n\r\nb",
         "replaced in place"},
        {L"!BIRTH: one\r\n\r\nmid\r\n\r\n!BIRTH: two", L"!BIRTH:", L"new", L"!BIRTH: new\r\n\r\nmid\r\n\r\n",
         "every paragraph of the tag removed, the new one at the first"},
        {L"a\r\n\r\n!BIRTH: old\r\n\r\nb", L"!BIRTH:", L"", L"a\r\n\r\nb", "empty text removes the section"},
        {L"!BIRTH: old", L"!BIRTH:", L"", L"", "nothing left: the note is to be deleted"},
        {L"!BIRTH: old\r\n\r\nb", L"!BIRTH:2", L"x", L"!BIRTH:2 x\r\n\r\nb",
         "a given tag that begins with the paragraph's tag matches"},
        {L"!BIRTHDAY: old", L"!BIRTH:", L"x", L"!BIRTHDAY: old\r\n\r\n!BIRTH: x", "a longer paragraph tag does not"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceNoteSection(c.note, c.tag, c.text), c.expected) << c.why;
}

} // namespace
