// tests/text/NumberWordsTest.cpp
// Generation words, ordinals, Roman numerals and HTML tags.
#include <gtest/gtest.h>

#include "text/NumberWords.h"
#include "lang/KyvRes.h"
#include "tests/support/LanguageLibraryScope.h"

// The word list reaches 32 here. A number past it, zero and a negative number come back as digits
// and a dot, so the caller gets something printable for those too.
TEST(NumberWords, GenerationWordsFromTheLanguageLibraryElseDigitsAndDot)
{
    LanguageLibraryScope lang;
    // An ASSERT instead of an EXPECT: without the library the words for 1 and 32 have no source,
    // and the table below would report failures that say nothing about the lookup.
    ASSERT_TRUE(lang.Loaded());
    struct { int n; const wchar_t* expected; } cases[] = {
        { 1, L"First Generation" },
        { 32, L"Thirty-second Generation" },
        { 33, L"33." },
        { 0, L"0." },
        { -4, L"-4." },
    };
    for (const auto& c : cases) {
        CString out;
        GetGenerationWord(out, c.n);
        EXPECT_STREQ(c.expected, out) << c.n;
    }
}

// The last two digits decide, not the last one: 11, 12, 13, 111 and 112 take TH although they end
// in 1, 2 or 3, while 21 and 1002 follow their last digit. Zero falls under TH.
TEST(NumberWords, OrdinalPatternByLastTwoDigits)
{
    struct { int n; UINT id; } cases[] = {
        { 1, IDS_ORDINAL_ST }, { 2, IDS_ORDINAL_ND }, { 3, IDS_ORDINAL_RD }, { 4, IDS_ORDINAL_TH },
        { 11, IDS_ORDINAL_TH }, { 12, IDS_ORDINAL_TH }, { 13, IDS_ORDINAL_TH },
        { 21, IDS_ORDINAL_ST }, { 111, IDS_ORDINAL_TH }, { 112, IDS_ORDINAL_TH },
        { 0, IDS_ORDINAL_TH }, { 1002, IDS_ORDINAL_ND },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, GetOrdinalPatternId(c.n)) << c.n;

    // Choosing a pattern id works on the number alone, so the table above runs without a library.
    // Turning the id into text needs the loaded strings, so the scope opens here.
    LanguageLibraryScope lang;
    ASSERT_TRUE(lang.Loaded());
    CString out;
    FormatOrdinalNumber(out, 23);
    EXPECT_STREQ(L"23rd", out);
    FormatOrdinalNumber(out, 113);
    EXPECT_STREQ(L"113th", out);
}

TEST(NumberWords, OrdinalsInTheOtherLanguages)
{
    // Swedish shows that the choice by last digits matters outside English as well: 1, 2 and 22
    // take :a, but 3 and 12 take :e. In JA, ZH and KO the mark stands before the number.
    struct { const wchar_t* code; int n; const wchar_t* expected; } cases[] = {
        { L"DE", 1, L"1." }, { L"DE", 23, L"23." },
        { L"ES", 2, L"2.\u00BA" }, { L"PT", 11, L"11.\u00BA" },
        { L"FR", 1, L"1e" }, { L"FR", 21, L"21e" },
        { L"SV", 1, L"1:a" }, { L"SV", 2, L"2:a" }, { L"SV", 3, L"3:e" },
        { L"SV", 12, L"12:e" }, { L"SV", 22, L"22:a" },
        { L"JA", 3, L"\u7B2C3" }, { L"ZH", 14, L"\u7B2C14" }, { L"KO", 4, L"\uC81C4" },
    };
    for (const auto& c : cases) {
        // Built anew in each pass, so a row gets its own language, and the scope of the row before
        // has already been destroyed.
        LanguageLibraryScope lang(c.code);
        ASSERT_TRUE(lang.Loaded()) << c.code;
        CString out;
        FormatOrdinalNumber(out, c.n);
        EXPECT_STREQ(c.expected, out) << c.code << " " << c.n;
    }
}

TEST(NumberWords, ANumberGoesIntoItsPlaceAndNothingElseIsRead)
{
    // Both %d and %1 are places for the number, and each one found is filled, so "%d / %d" with 7
    // gives "7 / 7". A doubled percent sign becomes one. The number is a long long: -2147483649
    // lies one below the 32-bit minimum and must keep its value.
    struct { const wchar_t* text; long long n; const wchar_t* expected; } cases[] = {
        { L"(see page %d)", 12, L"(see page 12)" },
        { L"Seite %1", 3, L"Seite 3" },
        { L"%d / %d", 7, L"7 / 7" },
        // Conversions a translation may hold by mistake stay as written:
        // as a printf format they would read arguments never passed.
        { L"%s page %d", 5, L"%s page 5" },
        { L"page %ld of %s%n", 2, L"page %ld of %s%n" },
        { L"100%% %d", 1, L"100% 1" },
        { L"trailing %", 1, L"trailing %" },
        { L"", 1, L"" },
        { L"%d", -2147483649LL, L"-2147483649" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, InsertNumber(c.text, c.n)) << c.text;
    // A null text is accepted and gives the same empty result as an empty one.
    EXPECT_STREQ(L"", InsertNumber((const wchar_t*)nullptr, 1));
    // The places depend on the function: InsertText fills %s and %1, so here it is %d that stays
    // as written.
    EXPECT_STREQ(L"Ahnentafel of %d: Ann 100%", InsertText(L"Ahnentafel of %d: %s 100%%", L"Ann"));
    EXPECT_STREQ(L"[%s]", InsertText(L"[%1]", L"%s")) << "an insert is not read again";

    LanguageLibraryScope lang;
    ASSERT_TRUE(lang.Loaded());
    // This overload takes a string id instead of a text and so needs the loaded library, unlike
    // the calls above the scope.
    EXPECT_STREQ(L"(see page 888)", InsertNumber(IDS_CHART_SEE_PAGE, 888)) << "the language library's own text";
}

TEST(NumberWords, RomanNumerals)
{
    // Numerals cover 1 to 4999, with 4000 written as MMMM. 1994 splits into 1000, 900, 90 and 4,
    // giving M, CM, XC and IV. Outside that range, as with 5000, 0 and -3, the plain digits come
    // back.
    struct { int n; BOOL upper; const wchar_t* expected; } cases[] = {
        { 1994, TRUE, L"MCMXCIV" },
        { 49, TRUE, L"XLIX" },
        { 4999, TRUE, L"MMMMCMXCIX" },
        { 4000, TRUE, L"MMMM" },
        { 5000, TRUE, L"5000" },
        { 0, TRUE, L"0" },
        { -3, FALSE, L"-3" },
        { 14, FALSE, L"xiv" },
        { 444, TRUE, L"CDXLIV" },
        { 1, TRUE, L"I" },
    };
    for (const auto& c : cases) {
        // Starts with text in it to show that the result replaces the old content and is not
        // appended to it.
        CString out(L"left over");
        ToRomanNumeral(out, c.n, c.upper);
        EXPECT_STREQ(c.expected, out) << c.n;
    }
}

TEST(NumberWords, RomanHelpersReportWhatTheyTook)
{
    CString out;
    int value = 3250;
    // 1000 fits three times into 3250: MMM is appended, 3 is returned, and the rest of 250 stays
    // in value for the next step.
    EXPECT_EQ(3, AppendRomanDigits(out, value, 1000, L"M"));
    EXPECT_EQ(250, value);
    AppendRomanPair(out, value, 400, L"CD");   // not reached: nothing appended
    // A pair is taken at most once. 90 would fit twice into 250, yet one XC is appended and 160
    // remains, so the steps must run from large to small values with the digit steps between them.
    AppendRomanPair(out, value, 90, L"XC");
    EXPECT_STREQ(L"MMMXC", out);
    EXPECT_EQ(160, value);
}

TEST(NumberWords, HtmlTags)
{
    // With end FALSE the tag stays open, so a caller can go on with attributes or, after name="
    // and href=", with the value itself. A finished closing tag also gets a line break: </body>
    // has one, the unfinished </a has none. Codes 24 and -1 have no tag name, and only the
    // brackets and slash are left.
    struct { int code; BOOL closing, end; int align; const wchar_t* expected; } cases[] = {
        { kHtmlBody, TRUE, TRUE, 0, L"</body>\r\n" },
        { kHtmlTd, FALSE, TRUE, kHtmlVAlignTop, L"<td valign=top>" },
        { kHtmlP, FALSE, TRUE, kHtmlAlignCenter, L"<p align=center>" },
        { kHtmlImg, FALSE, FALSE, kHtmlAlignMiddle, L"<img align=middle" },
        { kHtmlAnchorName, FALSE, FALSE, 0, L"<a name=\"" },
        { kHtmlAnchorHref, FALSE, FALSE, 7, L"<a href=\"" },
        { kHtmlA, TRUE, FALSE, 0, L"</a" },
        { kHtmlMetaUtf8, FALSE, TRUE, 0,
          L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" },
        { 24, FALSE, TRUE, 0, L"<>" },
        { -1, TRUE, TRUE, 0, L"</>\r\n" },
    };
    for (const auto& c : cases) {
        // The builder must overwrite what the string held, as the expected texts do not contain
        // this word.
        CString out(L"replaced");
        BuildHtmlTag(out, c.code, c.closing, c.end, c.align);
        EXPECT_STREQ(c.expected, out) << c.code;
    }
}
