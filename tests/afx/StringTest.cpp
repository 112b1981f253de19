// tests/afx/StringTest.cpp
// CString: formatting by the class library's Unicode rules, message inserts,
// clamped extraction, search and change helpers, buffers and the string
// loader hook.
#include <gtest/gtest.h>
#include "afx/afx.h"

TEST(CStringFormat, PrintfCases)
{
    CString wide(L"wide");
    struct Case { CString got; const wchar_t* want; };
    CString s;
    // Takes its arguments by value, so literals arrive as plain pointers, narrow or wide, and a
    // CString as a copy. Each call formats into a string of its own, which keeps the table rows
    // independent.
    auto F = [](auto... a) { CString r; r.Format(a...); return r; };
    // The h sizes cut the number down: %hd keeps 16 bits, 70000 - 65536 = 4464, and %hhd keeps 8,
    // 300 - 256 = 44. A star takes the width or precision from the arguments, so 4 and 1 give "
    // 1". A lone percent sign at the end is kept as text.
    const Case cases[] = {
        {F(L"%s %d", L"abc", 5), L"abc 5"},                 // %s is wide text
        {F(L"%S|%hs", "narrow", "h"), L"narrow|h"},          // %S and %hs narrow
        {F(L"[%5s][%-5s][%.2s]", L"ab", L"ab", L"abcdef"), L"[   ab][ab   ][ab]"},
        {F(L"%c%C%lc", L'x', 'y', L'z'), L"xyz"},
        {F(L"%05d|%+d|%x|%X|%o|%u", 42, 7, 255, 255, 8, 3000000000u), L"00042|+7|ff|FF|10|3000000000"},
        {F(L"%I64d %lld %Iu", -9000000000LL, 123456789012LL, (size_t)77), L"-9000000000 123456789012 77"},
        {F(L"%ld %hd %hhd", 70000L, 70000, 300), L"70000 4464 44"},
        {F(L"%.2f|%8.3f|%e|%g", 3.14159, 2.5, 1000.0, 0.0001), L"3.14|   2.500|1.000000e+03|0.0001"},
        {F(L"%*d|%-*d|%.*s", 4, 1, 3, 2, 2, L"xyz"), L"   1|2  |xy"},
        {F(L"100%% %s", wide), L"100% wide"},               // CString passes as text
        {F(L"%s", (const wchar_t*)nullptr), L"(null)"},
        {F(L"end %"), L"end %"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.want);
    // The argument points into the buffer of the string being written, so Format must be done
    // reading it before it replaces the text. The string is still empty here, hence "-x".
    s.Format(L"%s-%s", s.GetString(), L"x");               // own text as argument
    EXPECT_STREQ(s, L"-x");
    s.AppendFormat(L"%d", 9);
    EXPECT_STREQ(s, L"-x9");
}

TEST(CStringFormat, MessageInserts)
{
    CString s, name(L"Smith");
    // Inserts go by number, so they may come in any order and more than once. Without a format
    // between exclamation marks an insert is read as text, which is why the number 12 below needs
    // !d!.
    s.FormatMessage(L"%2 before %1, %1 again%%", L"one", L"two");
    EXPECT_STREQ(s, L"two before one, one again%");
    s.FormatMessage(L"%1: %2!d! records", name, 12);
    EXPECT_STREQ(s, L"Smith: 12 records");
}

TEST(CStringEdit, ExtractionClampsToTheString)
{
    const CString s(L"Kyvolon");
    EXPECT_STREQ(s.Left(3), L"Kyv");
    EXPECT_STREQ(s.Left(99), L"Kyvolon");
    EXPECT_STREQ(s.Left(-1), L"");
    EXPECT_STREQ(s.Right(3), L"lon");
    EXPECT_STREQ(s.Right(99), L"Kyvolon");
    EXPECT_STREQ(s.Mid(3), L"olon");
    EXPECT_STREQ(s.Mid(3, 2), L"ol");
    EXPECT_STREQ(s.Mid(10, 2), L"");
    // A negative start becomes 0 and the count stays 3, so the result is not shortened by the two
    // positions before the string.
    EXPECT_STREQ(s.Mid(-2, 3), L"Kyv");
    EXPECT_STREQ(s.SpanIncluding(L"Kvy"), L"Kyv");
    EXPECT_STREQ(s.SpanExcluding(L"o"), L"Kyv");
}

TEST(CStringEdit, SearchAndChange)
{
    // The commas sit at 1, 3 and 4 and the c at 5, which the positions below refer to.
    CString s(L"a,b,,c");
    EXPECT_EQ(s.Find(L','), 1);
    EXPECT_EQ(s.Find(L',', 2), 3);
    EXPECT_EQ(s.Find(L",c"), 4);
    EXPECT_EQ(s.Find(L"x"), -1);
    EXPECT_EQ(s.Find(L',', 99), -1);
    EXPECT_EQ(s.ReverseFind(L','), 4);
    EXPECT_EQ(s.FindOneOf(L"cb"), 2);

    int pos = 0;
    CString tokens;
    // Tokenize moves pos past each token and sets it to -1 when none is left, so pos is tested
    // before the token is used. The empty piece between the commas at 3 and 4 is skipped.
    for (CString t = s.Tokenize(L",", pos); pos >= 0; t = s.Tokenize(L",", pos))
        tokens += t + L"|";
    EXPECT_STREQ(tokens, L"a|b|c|");

    EXPECT_EQ(s.Replace(L",", L"--"), 3);
    EXPECT_STREQ(s, L"a--b----c");
    EXPECT_EQ(s.Replace(L"--", L""), 3);
    EXPECT_STREQ(s, L"abc");
    EXPECT_EQ(s.Replace(L'b', L'B'), 1);
    // Insert and Delete return the new length, whereas Replace and Remove return how many matches
    // they changed. Delete cuts its count of 99 down to what is there and leaves 1 character.
    EXPECT_EQ(s.Insert(1, L"xy"), 5);
    EXPECT_STREQ(s, L"axyBc");
    EXPECT_EQ(s.Delete(1, 99), 1);
    EXPECT_EQ(s.Remove(L'a'), 1);
    EXPECT_TRUE(s.IsEmpty());

    CString t(L"  \tMixed Case\r\n");
    // Trim changes the string itself, and MakeUpper below relies on that.
    EXPECT_STREQ(t.Trim(), L"Mixed Case");
    EXPECT_STREQ(CString(L"xxaxx").TrimLeft(L'x'), L"axx");
    EXPECT_STREQ(CString(L"ab.,;").TrimRight(L".,;"), L"ab");
    EXPECT_STREQ(t.MakeUpper(), L"MIXED CASE");
    EXPECT_STREQ(CString(L"\u00C9TAT").MakeLower(), L"\u00E9tat");
    EXPECT_EQ(CString(L"abc").CompareNoCase(L"ABC"), 0);
    EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
    EXPECT_GT(CString(L"b").Compare(L"a"), 0);
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    EXPECT_TRUE(CString(L"x") == L"x");
    EXPECT_STREQ(CString("narrow") + L'!', L"narrow!");
}

TEST(CStringEdit, GetBufferAndRelease)
{
    CString s(L"abc");
    wchar_t* p = s.GetBuffer(20);
    EXPECT_STREQ(p, L"abc");                      // keeps the text
    // Writing through the pointer does not update the length. ReleaseBuffer does that, by looking
    // for the terminating null when it gets no count.
    wcscpy(p, L"longer text");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, L"longer text");
    EXPECT_EQ(s.GetLength(), 11);
    p = s.GetBuffer(0);
    p[3] = L'\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);
    s.GetBufferSetLength(5);
    // With a count the length is taken as given, with no search for a null, so "lon" is cut to
    // "lo".
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, L"lo");
}

namespace {
// Stands in for the string table: it returns the number of characters copied, without the null,
// and 0 for an unknown id.
int FakeLoader(HINSTANCE, UINT nID, LPWSTR buf, int nMax)
{
    if (nID == 1) { wcsncpy(buf, L"Name: %s", (size_t)nMax); return (int)wcslen(buf); }
    if (nID == 2) {                               // longer than the first try's buffer
        // Cut to the room given, with one place kept for the null. LoadString can reach the full
        // 1000 characters only by calling again with a buffer of at least 1001.
        int n = std::min(nMax - 1, 1000);
        for (int i = 0; i < n; ++i) buf[i] = L'a' + i % 26;
        buf[n] = 0;
        return n;
    }
    if (nID == 4) { wcsncpy(buf, L"%1, %1 and %2 of 100%", (size_t)nMax); return (int)wcslen(buf); }
    return 0;
}
} // namespace

TEST(CStringResources, LoadStringGoesThroughTheHook)
{
    // The hook outlives this test, so the previous one is kept and put back at the end.
    AFX_LOADSTRING_PROC old = AfxSetLoadStringHook(FakeLoader);
    CString s;
    EXPECT_TRUE(s.LoadString(1));
    EXPECT_STREQ(s, L"Name: %s");
    // The unsigned number picks the overload that loads its format by id.
    s.Format(1u, L"Ann");
    EXPECT_STREQ(s, L"Name: Ann");
    EXPECT_TRUE(s.LoadString(2));
    EXPECT_EQ(s.GetLength(), 1000);
    // A failed load also empties the string, so the 1000 letters of the load before do not stay
    // behind.
    EXPECT_FALSE(s.LoadString(3));
    EXPECT_TRUE(s.IsEmpty());
    // Each %1 is replaced, while %2 and the percent sign at the end stay as they are.
    AfxFormatString1(s, 4, L"Ann");
    EXPECT_STREQ(s, L"Ann, Ann and %2 of 100%");
    AfxFormatString2(s, 4, L"Ann", L"Bo");
    EXPECT_STREQ(s, L"Ann, Ann and Bo of 100%");
    AfxSetLoadStringHook(old);
}
