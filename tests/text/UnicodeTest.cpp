// tests/text/UnicodeTest.cpp
// Case mapping, character classes and in-place string casing.
#include <gtest/gtest.h>

#include <string>

#include "afx/AfxString.h"
#include "text/Unicode.h"

TEST(Unicode, CaseMapping)
{
    // These rows fix the program's own mapping, which differs from the Unicode data: 03D0, 1F80
    // and 2126 have a partner there but keep their value here. A replacement built on a library's
    // case functions would fail on such rows. The mapping need not be reversible either: dotless i
    // goes up to plain I.
    struct Case { wchar_t ch, upper, lower; const char* why; } cases[] = {
        {L'a', L'A', L'a', "ASCII"},
        {0x00DF, 0x00DF, 0x00DF, "sharp s has no single capital"},
        {0x00CC, 0x00CC, 0x00EC, "Latin-1 capital"},
        {0x00FF, 0x0178, 0x00FF, "y diaeresis maps out of Latin-1"},
        {0x009A, 0x008A, 0x009A, "C1 control pair mapped like code page 1252"},
        {0x00B5, 0x00B5, 0x00B5, "micro sign unchanged"},
        {0x0130, 0x0130, 0x0130, "capital I with dot above has no lower-case here"},
        {0x0131, 0x0049, 0x0131, "dotless i"},
        {0x017F, 0x0053, 0x017F, "long s"},
        {0x01C4, 0x01C4, 0x01C6, "DZ caron"},
        {0x01C5, 0x01C5, 0x01C5, "title-case digraph maps neither way"},
        {0x019E, 0x019E, 0x019E, "listed exception"},
        {0x0220, 0x0220, 0x0220, "listed exception"},
        {0x03C2, 0x03A3, 0x03C2, "final sigma"},
        {0x03D0, 0x03D0, 0x03D0, "beta symbol unchanged"},
        {0x0401, 0x0401, 0x0451, "Cyrillic IO"},
        {0x0501, 0x0501, 0x0501, "Komi letters unchanged"},
        {0x10A0, 0x10A0, 0x10A0, "Georgian capitals had no lower-case in 3.2"},
        {0x1E9B, 0x1E60, 0x1E9B, "long s with dot above"},
        {0x1F80, 0x1F80, 0x1F80, "ypogegrammeni letters keep their case"},
        {0x1F88, 0x1F88, 0x1F88, "prosgegrammeni letters keep their case"},
        {0x2126, 0x2126, 0x2126, "Ohm sign unchanged"},
        {0x2160, 0x2160, 0x2170, "Roman numerals have case"},
        {0x24D0, 0x24B6, 0x24D0, "circled letters have case"},
        {0xFF41, 0xFF21, 0xFF41, "full-width letters have case"},
        {0xD800, 0xD800, 0xD800, "surrogate"},
        {0xE000, 0xE000, 0xE000, "private use"},
        {0x3042, 0x3042, 0x3042, "hiragana has no case"},
    };
    // Both directions are checked for each row, so a character without case must come back
    // unchanged from both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(UniCharUpper(c.ch), c.upper) << std::hex << (int)c.ch;
        EXPECT_EQ(UniCharLower(c.ch), c.lower) << std::hex << (int)c.ch;
    }
}

TEST(Unicode, CharacterClasses)
{
    // The classes are bits, so one row can hold several: z is A | L, which is 17. L does not imply
    // A, as 0221 shows, and 0 means that none of the tests may accept the character.
    enum { A = 1, D = 2, S = 4, C = 8, L = 16 };   // alpha, digit, space, combining, lower
    struct Case { wchar_t ch; int classes; const char* why; } cases[] = {
        {L'A', A, ""}, {L'z', A | L, ""}, {L'5', D, ""}, {L' ', S, ""}, {0x0009, S, "tab"},
        {0x00AA, 0, "feminine ordinal is not a letter"},
        {0x00B5, 0, "micro sign is not a letter"},
        {0x00B2, D, "superscript two is a digit"},
        {0x00DF, A | L, "sharp s"},
        {0x00A0, S, "no-break space"},
        {0x00D7, 0, "multiplication sign"},
        {0x0220, 0, "removed from the letters"},
        {0x0221, L, "added to the lower-case letters only"},
        {0x0294, A, "glottal stop: letter, not lower-case"},
        {0x0301, C, "combining acute"},
        {0x0660, D, "Arabic-Indic zero"},
        {0x0F71, A, "Tibetan vowel sign counted as a letter"},
        {0x01C5, A | L, "title-case digraph counts as lower-case"},
        {0x2028, 0, "line separator is no space"},
        {0x3000, S, "ideographic space"},
        {0xFEFF, S, "zero width no-break space"},
        {0x24B6, A, "circled capital A"},
        {0x24D0, A | L, "circled small a"},
        {0x4E00, A, "CJK ideograph"},
        {0x3400, A, "CJK Extension A"},
        {0xAC00, A, "Hangul syllable"},
        {0x10D0, A, "Georgian"},
        {0x1D00, 0, "high byte without handler"},
        {0xFF10, D, "full-width zero"},
        {0xD800, 0, "surrogate"},
        {0xE000, 0, "private use"},
        {0xF8FF, 0, "private use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(UniIsAlpha(c.ch), (c.classes & A) != 0) << std::hex << (int)c.ch;
        EXPECT_EQ(UniIsDigit(c.ch), (c.classes & D) != 0) << std::hex << (int)c.ch;
        EXPECT_EQ(UniIsSpace(c.ch), (c.classes & S) != 0) << std::hex << (int)c.ch;
        EXPECT_EQ(UniIsCombining(c.ch), (c.classes & C) != 0) << std::hex << (int)c.ch;
        EXPECT_EQ(UniIsLower(c.ch), (c.classes & L) != 0) << std::hex << (int)c.ch;
        // There is no bit for this class; it is expected wherever A or D is set. Superscript two
        // therefore counts, and 0221, with L alone, does not.
        EXPECT_EQ(UniIsAlnum(c.ch), (c.classes & (A | D)) != 0) << std::hex << (int)c.ch;
    }
    // Blank is not the same set as space: 200B is blank, while the tab, a space in the table
    // above, is not.
    EXPECT_TRUE(UniIsBlank(0x200B));
    EXPECT_FALSE(UniIsBlank(0x0009));
}

TEST(Unicode, HandlerOperations)
{
    wchar_t out[kMaxDecomposeUnits];
    // The base letter comes first and its marks follow: 1EA5 gives a, 0302 and 0301. The result
    // counts these three units without the terminator, which is written as well, since the next
    // line reads up to it.
    EXPECT_EQ(GetUnicodeBlockHandler(0x1EA5)->Decompose(0x1EA5, out), 3);
    EXPECT_EQ(std::wstring(out), L"a\x0302\x0301");
    // A letter with nothing to split off still counts as one unit, not as zero.
    EXPECT_EQ(GetUnicodeBlockHandler(L'q')->Decompose(L'q', out), 1);
    EXPECT_TRUE(GetUnicodeBlockHandler(0x00B4)->IsSpacingDiacritic(0x00B4));
    EXPECT_TRUE(GetUnicodeBlockHandler(0x00C0)->IsUpperLetter(0x00C0));
    EXPECT_TRUE(GetUnicodeBlockHandler(0xAC00)->IsNoSpaceScript(0xAC00));
    EXPECT_FALSE(GetUnicodeBlockHandler(L'a')->IsNoSpaceScript(L'a'));
    // One object serves a shared range; a range without handler gets the default.
    EXPECT_EQ(GetUnicodeBlockHandler(0x4E00), GetUnicodeBlockHandler(0x9F00));
    EXPECT_EQ(GetUnicodeBlockHandler(0x0800), GetUnicodeBlockHandler(0xE000));
}

TEST(Unicode, StringUpperExpandsSharpSWithinTheBuffer)
{
    // The array is larger than the text because upper-casing can lengthen it: six letters become
    // seven, and the terminator needs a place too.
    wchar_t street[16] = L"Stra\u00DFe";
    EXPECT_EQ(UniStrUpper(street, 16), street);
    EXPECT_STREQ(street, L"STRASSE");

    // Exactly room for one growth: the second sharp s stays as it is.
    wchar_t tight[8] = {0x00DF, L'a', 0x00DF, L'b', L'c', 0, 0x5555, 0x5555};
    // The size includes the terminator. Five letters and the terminator take 6 of the 7 places.
    // The first sharp s becomes SS and uses the last free one, so the second has no room to grow.
    UniStrUpper(tight, 7);
    EXPECT_STREQ(tight, L"SSA\u00DF" L"BC");
    // This element belongs to the array but lies behind the size passed in, so it must keep its
    // value.
    EXPECT_EQ(tight[7], 0x5555);

    // A null string is passed through, not treated as an error.
    EXPECT_EQ(UniStrUpper(nullptr, 4), nullptr);
    wchar_t mixed[] = L"\u00C0B\u0130\u03A3";
    // No size is passed here, as each unit is replaced by one unit. The capital sigma becomes 03C3
    // even at the end of the word; there is no rule for the final form.
    EXPECT_STREQ(UniStrLower(mixed), L"\u00E0b\u0130\u03C3");
}

TEST(Unicode, ClassLibraryStrings)
{
    CString s(L"gro\u00DF stra\u00DFe \u00E9");
    UniCStringUpper(s);
    EXPECT_EQ(s, L"GROSS STRASSE \u00C9");
    // The text had 13 characters, and each of the two sharp s adds one. The string must grow its
    // buffer and update its length, which the call on a plain array cannot do.
    EXPECT_EQ(s.GetLength(), 15);
    UniCStringLower(s);
    // Lower-casing does not undo the expansion: SS becomes ss, not sharp s.
    EXPECT_EQ(s, L"gross strasse \u00E9");
    CString empty;
    // An empty string has nothing to map and must stay empty.
    UniCStringUpper(empty);
    EXPECT_TRUE(empty.IsEmpty());
}
