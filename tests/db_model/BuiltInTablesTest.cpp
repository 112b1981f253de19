// tests/db_model/BuiltInTablesTest.cpp
// Start-up tables from the language library (built-in event types,
// navigation letters, the name list) with their malformed-string messages,
// event-letter captions, and the small text utilities.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/EventLetters.h"
#include "lang/KyvRes.h"
#include "db/model/BuiltInTables.h"
#include "db/model/ModelUtilities.h"
#include "db/model/UserEvent.h"

using namespace modeltest;

namespace {

// Loads the tables under two language libraries and checks what the lookups return, then runs
// captions and text helpers over rows of input and expected output. The English strings give the
// regular contents, while modeltest.dll brings a bad event type header, more names than the list
// takes and other navigation letters. Load functions fill tables that outlive the call, getters
// read them, and the event types and names are emptied by their Free functions. The library object
// therefore has to exist before a load, and a MessageCapture before the parsing whose messages it
// collects.
TEST(BuiltInTables, BuiltInEventTypesFromTheLanguageLibrary)
{
    EnglishStrings strings;
    MessageCapture messages;
    LoadDefaultEventTypes();
    EXPECT_TRUE(messages.Texts().empty());
    ASSERT_EQ(GetDefaultEventTypeCount(), 32);
    const CEventType* adoption = GetDefaultEventType(0);
    EXPECT_STREQ(adoption->GetTitle(), L"Adoption");
    EXPECT_STREQ(adoption->GetGedcomTag(), L"ADOP");
    EXPECT_EQ(adoption->GetHasTag(), 1);
    EXPECT_EQ(adoption->GetOwnerLetter(), 'I');
    EXPECT_STREQ(adoption->GetSentence(3), L"%1 was adopted %4 in %5%3.");
    const CEventType* last = GetDefaultEventType(31);
    EXPECT_EQ(last->GetOwnerLetter(), 'M');
    EXPECT_TRUE(last->GetSentence(0).IsEmpty());   // marriage types fill only the third group
    EXPECT_FALSE(last->GetSentence(8).IsEmpty());
    const CEventType* medical = GetDefaultEventType(13);
    EXPECT_EQ(medical->GetFlag(1), 1);   // description
    EXPECT_EQ(medical->GetFlag(3), 1);   // confidential
    FreeDefaultEventTypes();
    EXPECT_EQ(GetDefaultEventTypeCount(), 0);
}

// A bad field ends the reading of the header but not of the type: the fields before it are kept,
// the later ones keep their defaults, and the sentences are still loaded.
TEST(BuiltInTables, MalformedEventTypeIsReportedAndStillAdded)
{
    ResourceModule strings(L"modeltest.dll");
    ASSERT_TRUE(strings.Loaded());
    MessageCapture messages;
    LoadDefaultEventTypes();
    // The header and sentences 0 to 11 take 13 strings, so a second type would begin at 7500 + 13
    // = 7513.
    ASSERT_EQ(GetDefaultEventTypeCount(), 1);   // 7513 is missing
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], L"Invalid custom event string 7500 in resource (field 5)");
    const CEventType* t = GetDefaultEventType(0);
    EXPECT_STREQ(t->GetTitle(), L"Rowing");
    EXPECT_EQ(t->GetFlag(0), 1);          // read before the bad field
    EXPECT_EQ(t->GetFlag(2), 1);          // not read: the default stays
    EXPECT_EQ(t->GetOwnerLetter(), 'I');
    EXPECT_STREQ(t->GetSentence(0), L"%1 rowed%3.");
    EXPECT_TRUE(t->GetSentence(1).IsEmpty());   // a missing sentence is empty
    EXPECT_STREQ(t->GetSentence(11), L"%7 rowed %4 in %5%3.");
    FreeDefaultEventTypes();
}

// Fields are counted from 0 in the messages: in the first row TAG is field 3 and M is field 8. An
// empty tag is accepted, since the rows without one fail at a later field.
TEST(BuiltInTables, HeaderFieldErrors)
{
    EnglishStrings strings;
    struct Case { const wchar_t* header; const wchar_t* message; };
    // The 2 in field 4 is refused where 1 passes, the owner must be a single known letter, and a
    // header that stops after field 5 is reported at field 6, the first one absent.
    const Case cases[] = {
        {L"T|A|S|TAG|1|0|1|0|M", nullptr},
        {L"T|A|S||2|0|1|0|I", L"Invalid custom event string 1 in resource (field 4)"},
        {L"T|A|S||1|0|1|0|X", L"Invalid custom event string 1 in resource (field 8)"},
        {L"T|A|S||1|0|1|0|IM", L"Invalid custom event string 1 in resource (field 8)"},
        {L"T|A|S||1|0", L"Invalid custom event string 1 in resource (field 6)"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the count at one message; the 1 passed to the parser is
        // the string number that the message repeats.
        MessageCapture messages;
        CEventType type;
        EXPECT_EQ(ParseEventTypeHeader(1, c.header, type), c.message ? 0 : 1) << c.header;
        if (c.message) {
            ASSERT_EQ(messages.Texts().size(), 1u);
            EXPECT_EQ(messages.Texts()[0], c.message);
        } else {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_EQ(type.GetOwnerLetter(), 'M');
            EXPECT_EQ(type.GetHasTag(), 1);
        }
    }
}

// The inner block ends the English library before the test library is loaded, so the second half
// reads its own strings.
TEST(BuiltInTables, NavigationLettersAndNameList)
{
    {
        EnglishStrings strings;
        LoadNavigationLetters();
        EXPECT_EQ(MapNavigationLetter(L'F'), L'F');
        EXPECT_EQ(MapNavigationLetter(L'C'), L'C');
        LoadResourceNameList();
        const wchar_t* const* names = GetResourceNameList();
        EXPECT_STREQ(names[0], L"All notes");
        EXPECT_STREQ(names[1], L"!BIRTH:");
    }
    ResourceModule strings(L"modeltest.dll");
    // Loading again replaces the letters. The table maps a letter of the current language to the
    // program's own, so V now gives F, and a character without an entry comes back as it is.
    LoadNavigationLetters();
    EXPECT_EQ(MapNavigationLetter(L'V'), L'F');
    EXPECT_EQ(MapNavigationLetter(L'B'), L'C');
    EXPECT_EQ(MapNavigationLetter(L'Ä'), L'S');
    EXPECT_EQ(MapNavigationLetter(L'7'), L'7');
    EXPECT_EQ(MapNavigationLetter(L'F'), L'F');   // not a letter of this language: unchanged
    // The English list was not freed first, yet the count below shows that the new names replace
    // it rather than join it.
    LoadResourceNameList();
    const wchar_t* const* names = GetResourceNameList();
    // The list ends with a null pointer, which is what stops the count.
    int count = 0;
    while (names[count]) ++count;
    EXPECT_EQ(count, 48);   // 50 strings, at most 48 names
    EXPECT_STREQ(names[47], L"Name 48");
    FreeResourceNameList();
    // After the free the getter still returns an array, now with the end mark in its first place,
    // so callers can walk it without a null check.
    EXPECT_EQ(GetResourceNameList()[0], nullptr);
}

TEST(EventLetters, Captions)
{
    EnglishStrings strings;
    FakeStore store;
    // Event 70 points to type 7, which the store has, and event 71 to type 99, which it lacks; the
    // second gets the caption Unknown.
    store.AddEventType(7, L"Census");
    store.AddUserEvent(70, 3, 'I', 7);
    store.AddUserEvent(71, 3, 'I', 99);
    struct Case { wchar_t letter; int number; const wchar_t* text; };
    const Case cases[] = {
        {L'I', 0, L"Individual"}, {L'B', 0, L"Birth"}, {L'C', 0, L"Christening"}, {L'D', 0, L"Death"},
        {L'R', 0, L"Burial"}, {L'A', 0, L"Baptism"}, {L'E', 0, L"Endowment"},
        {L'p', 0, L"Sealing to parents"}, {L'P', 0, L"Sealing to parents"}, {L'M', 0, L"Marriage record"},
        {L'G', 0, L"Marriage"}, {L'S', 0, L"Sealing to spouse"}, {L'U', 70, L"Census"},
        {L'V', 71, L"Unknown"}, {L'Z', 0, L"unchanged"},
    };
    for (const Case& c : cases) {
        // The preset text shows that an unknown letter such as Z leaves the caller's string
        // untouched instead of clearing it.
        CString text(L"unchanged");
        GetEventLetterText(c.letter, text, c.number);
        EXPECT_STREQ(text, c.text) << char(c.letter);
    }
}

TEST(TextUtilities, SmallHelpers)
{
    struct Kind { const wchar_t* name; int kind; };
    // The kind follows from the extension in either case; other extensions, or none, give 0.
    const Kind kinds[] = {
        {L"song.WAV", 1}, {L"tune.MID", 2}, {L"a.rmi", 2}, {L"film.avi", 3}, {L"x.Mpg", 4},
        {L"y.mov", 5}, {L"picture.jpg", 0}, {L"noextension", 0},
    };
    for (const Kind& k : kinds) EXPECT_EQ(GetMediaFileKind(k.name), k.kind) << k.name;

    // Empty parts at the end are dropped with their separators, but one between filled parts keeps
    // its place, hence the two commas here and the double dash in a-b--d.
    EXPECT_STREQ(JoinNonEmpty(L"a", L"", L"c", L"", L", "), L"a, , c");
    EXPECT_STREQ(JoinNonEmpty(L"a", L"", L"", L"", L", "), L"a");
    EXPECT_STREQ(JoinNonEmpty(L"a", L"b", L"", L"d", L"-"), L"a-b--d");

    CString first, second;
    // Both halves are trimmed and inner runs of blanks shrink to one space.
    SplitAtBarOrComma(L"  Smith   Jones | John   Paul ", first, second);
    EXPECT_STREQ(first, L"Smith Jones");
    EXPECT_STREQ(second, L"John Paul");
    SplitAtBarOrComma(L"  word ,  two  words", first, second);
    EXPECT_STREQ(first, L"word");
    EXPECT_STREQ(second, L"two words");
    // The strings still hold the last result, so blank input has to clear both, and input without
    // a separator has to clear the second.
    SplitAtBarOrComma(L" \t ", first, second);
    EXPECT_TRUE(first.IsEmpty() && second.IsEmpty());
    SplitAtBarOrComma(L"alone", first, second);
    EXPECT_STREQ(first, L"alone");
    EXPECT_TRUE(second.IsEmpty());

    // The difference lies in the fourth character, beyond the length of 3, so the texts count as
    // equal.
    EXPECT_EQ(CompareTextPrefix(L"abcX", L"abcY", 3), 0);
    EXPECT_NE(CompareTextPrefix(L"abc", L"ABC", 3), 0);
    EXPECT_EQ(CompareTextPrefixNoCase(L"abc", L"ABC", 3), 0);
}

// The result is 0 for a match, as with strcmp. A question mark stands for exactly one character,
// so a?c refuses ac, and a* refuses the empty text because the a itself must be found.
TEST(TextUtilities, WildcardCompare)
{
    struct Case { const wchar_t* pattern; const wchar_t* text; int ignoreCase; bool match; };
    const Case cases[] = {
        {L"a*c", L"abbc", 0, true}, {L"a?c", L"ac", 0, false}, {L"a?c", L"abc", 0, true},
        {L"Sm*", L"Smith", 0, true}, {L"*th", L"Smith", 0, true}, {L"sm?th", L"SMITH", 1, true},
        {L"sm?th", L"SMITH", 0, false}, {L"abc", L"abd", 0, false}, {L"", L"", 0, true},
        {L"a*", L"", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardCompare(c.pattern, c.text, c.ignoreCase) == 0, c.match) << c.pattern << " " << c.text;
}

} // namespace
