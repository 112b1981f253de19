// tests/text/NameUtilsTest.cpp
// The name and text helpers: slash-form names both ways, surname first,
// CVN form, Soundex, initials, two-line splits, joining, paragraphs,
// wildcards and the null-tolerant comparison.
#include <gtest/gtest.h>

#include "text/NameUtils.h"

#include <cstring>
#include <string>

namespace {

std::wstring S(const CString& s) { return std::wstring(s.GetString()); }

TEST(NameUtils, BuildGedcomName)
{
    struct Case { const wchar_t* g1; const wchar_t* g2; const wchar_t* g3; const wchar_t* sur; const wchar_t* suf; const wchar_t* expected; };
    const Case cases[] = {
        {L"John", L"Henry", L"", L"Smith", L"Jr.", L"John Henry /Smith/ Jr."},
        {L"John", L"", L"", L"", L"", L"John //"},
        {L"", L"", L"", L"", L"", L"//"},
        {L"", L"", L"", L"Smith", L"", L"/Smith/"},
        {L"", L"Anna", L"", L"", L"III", L"Anna // III"},   // empty parts leave no blanks behind
    };
    for (const Case& c : cases) {
        CString out(L"stale");
        BuildGedcomName(out, c.g1, c.g2, c.g3, c.sur, c.suf);
        EXPECT_EQ(S(out), c.expected);
    }
}

TEST(NameUtils, SplitNameAtSlashesAndNineParts)
{
    struct Case { const wchar_t* name; const wchar_t* parts[9]; };
    const Case cases[] = {
        {L"John /Smith/ Jr", {L"John", L"", L"", L"John", L"Smith", L"Jr", L"Jr", L"", L""}},
        {L"John Smith", {L"John", L"Smith", L"", L"John Smith", L"", L"", L"", L"", L""}},
        {L"/Smith/ Jr", {L"", L"", L"", L"", L"Smith", L"Jr", L"Jr", L"", L""}},
        // several blanks between words never lead the second word or the rest
        {L"  Anna   Maria  Louise Eve /Berg/  Jr   Esq  of York ",
         {L"Anna", L"Maria", L"Louise Eve", L"Anna   Maria  Louise Eve", L"Berg", L"Jr   Esq  of York",
          L"Jr", L"Esq", L"of York"}},
        {L"Anne /van der/Berg/ III", {L"Anne", L"", L"", L"Anne", L"van der/Berg", L"III", L"III", L"", L""}},
        {L"Tom /", {L"Tom", L"", L"", L"Tom", L"", L"", L"", L"", L""}},   // one slash: no surname
    };
    for (const Case& c : cases) {
        CString out[9];
        SplitGedcomName(c.name, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8]);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(S(out[i]), c.parts[i]) << c.name << " part " << i;
        CString given, surname, suffix;
        SplitNameAtSlashes(c.name, given, surname, suffix);
        EXPECT_EQ(S(given), c.parts[3]);
        EXPECT_EQ(S(surname), c.parts[4]);
        EXPECT_EQ(S(suffix), c.parts[5]);
    }
}

TEST(NameUtils, SurnameFirst)
{
    EXPECT_EQ(S(FormatNameSurnameFirst(L"John /Smith/ Jr")), L"Smith, John Jr");
    EXPECT_EQ(S(FormatNameSurnameFirst(L"John Henry")), L", John Henry");
    EXPECT_EQ(S(FormatNameSurnameFirst(L"/Smith/")), L"Smith,");
}

TEST(NameUtils, CvnForm)
{
    struct Case { const wchar_t* text; int valid; };
    const Case cases[] = {
        {L"1234-56", 1}, {L"KWJ7-Z9", 1}, {L"9B0C-DFxyz", 1},
        {L"0234-56", 0},   // the first character is never 0
        {L"A234-56", 0},   // vowels are not CVN letters
        {L"1234_56", 0}, {L"1234-5", 0}, {L"12", 0}, {L"", 0}, {L"b234-56", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidCvn(c.text), c.valid) << c.text;
    EXPECT_EQ(IsValidCvn(nullptr), 0);
}

TEST(NameUtils, Soundex)
{
    struct Case { const wchar_t* text; const wchar_t* code; };
    const Case cases[] = {
        {L"Robert", L"R163"}, {L"Tymczak", L"T522"}, {L"Pfister", L"P236"},
        {L"Ashcraft", L"A226"}, {L"Lee", L"L000"}, {L"", L""}, {L"   ", L""},
        {L"van Dyke", L"V532"},    // white space removed first
        {L"robert", L"R163"},      // upper-cased
        {L"Strauß", L"S362"},      // sharp s becomes SS
        {L"Éric", L"É620"},        // the first character is kept as it is
    };
    for (const Case& c : cases) {
        wchar_t buf[32] = {};
        wcscpy(buf, c.text);
        EXPECT_EQ(SoundexCode(buf), buf);
        EXPECT_STREQ(buf, c.code) << c.text;
    }
    // Upper-casing that lengthens the text never writes past a tight buffer.
    wchar_t tight[6] = {L'ß', L'ß', L'ß', L'ß', 0, L'#'};
    SoundexCode(tight);
    EXPECT_STREQ(tight, L"S000");
    EXPECT_EQ(tight[5], L'#');
}

TEST(NameUtils, Initials)
{
    struct Case { const wchar_t* text; const wchar_t* initials; };
    const Case cases[] = {
        {L"John (Jack) O'Neil", L"JJON"}, {L"new york", L"NY"}, {L"  ", L""},
        {L"[a]{b}<c>/d\"e", L"ABCDE"},
    };
    for (const Case& c : cases) {
        CString out;
        AbbreviateToInitials(c.text, out);
        EXPECT_EQ(S(out), c.initials);
    }
}

TEST(NameUtils, CharacterClassSearch)
{
    EXPECT_EQ(FindFirstCharOfClass(L"ab\tc d"), 4);   // a tab is white space but not a blank
    EXPECT_EQ(FindLastCharOfClass(L"a b\tc"), 3);
    EXPECT_EQ(FindFirstCharOfClass(L"abc"), -1);
    EXPECT_EQ(FindLastCharOfClass(L""), -1);
}

TEST(NameUtils, SplitTextInTwoLines)
{
    struct Case { const wchar_t* text; const wchar_t* l1; const wchar_t* l2; };
    const Case cases[] = {
        {L"abcdefgh", L"abcdefgh", L""},
        {L"ab cdefgh", L"ab", L"cdefgh"},            // only one in the first half
        {L"abcde fgh", L"abcde", L"fgh"},            // only one in the second half
        {L"a bcdef gh", L"a bcdef", L"gh"},          // the second half's is nearer the middle
        {L"abc defg hi", L"abc", L"defg hi"},        // the first half's is nearer
        {L"ab cd ef", L"ab cd", L"ef"},              // equal distances go to the second half
    };
    for (const Case& c : cases) {
        CString l1, l2;
        SplitTextInTwoLines(c.text, l1, l2);
        EXPECT_EQ(S(l1), c.l1) << c.text;
        EXPECT_EQ(S(l2), c.l2) << c.text;
    }
}

TEST(NameUtils, JoinWithBlanks)
{
    struct Case { const wchar_t* a; const wchar_t* b; const wchar_t* c; const wchar_t* out; };
    const Case cases[] = {
        {L"a", L"", L"", L"a"}, {L"a", L"b", L"c", L"a b c"}, {L"a ", L"b", L"", L"a b"},
        {L"", L"b", L"c", L"b c"}, {L"a", L"", L"c", L"a c"},
    };
    for (const Case& c : cases) {
        CString out;
        JoinWithBlanks(c.a, c.b, c.c, out);
        EXPECT_EQ(S(out), c.out);
    }
}

TEST(NameUtils, NextParagraph)
{
    const wchar_t* text = L"First para\r\nline\r\n\r\nSecond";
    const wchar_t* next = nullptr;
    int brk = -1;
    EXPECT_EQ(NextParagraph(text, &next, &brk), 16);
    EXPECT_EQ(brk, 5);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next, L"Second");
    EXPECT_EQ(NextParagraph(next, &next, &brk), 6);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(brk, 6);   // no break inside: the paragraph length
    EXPECT_EQ(NextParagraph(L" x\r\n\r\n", &next, &brk), 2);
    EXPECT_EQ(next, nullptr);   // nothing follows the break
    EXPECT_EQ(brk, 2);          // a blank at position 0 does not count
}

TEST(NameUtils, Wildcards)
{
    struct Case { const wchar_t* in; int result; const wchar_t* out; };
    const Case cases[] = {
        {L"*abc*", 1, L"abc"}, {L"*abc*def", 1, L"abc"}, {L"ab*cd", 0, L"ab*"},
        {L"ab*", 0, L"ab*"}, {L"*ab", 0, L"*ab"}, {L"abc", 0, L"abc"},
    };
    for (const Case& c : cases) {
        CString t(c.in);
        EXPECT_EQ(ParseWildcardText(t), c.result) << c.in;
        EXPECT_EQ(S(t), c.out) << c.in;
    }
    CString t(L"*a*b*");
    RemoveWildcards(t);
    EXPECT_EQ(S(t), L"ab");
}

TEST(NameUtils, CompareTextNullable)
{
    EXPECT_EQ(CompareTextNullable(nullptr, nullptr), 0);
    EXPECT_LT(CompareTextNullable(nullptr, L""), 0);
    EXPECT_GT(CompareTextNullable(L"", nullptr), 0);
    EXPECT_LT(CompareTextNullable(L"B", L"a"), 0);   // code units, case counts
    EXPECT_EQ(CompareTextNullable(L"ab", L"ab"), 0);
    EXPECT_GT(CompareTextNullable(L"abc", L"ab"), 0);
}

} // namespace
