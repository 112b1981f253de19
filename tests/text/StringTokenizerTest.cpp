// tests/text/StringTokenizerTest.cpp
// String iterators, the tokenizer and the substring and whole-word searches.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "text/StringTokenizer.h"

namespace {

const UINT kIdUnknown = 9001;   // a word of the test's own string loader

// Serves the string ids of these tests. An id other than kIdUnknown gives an empty text and length
// 0, which is how a missing word looks to the search.
int WINAPI TestStrings(HINSTANCE, UINT id, LPWSTR buf, int nMax)
{
    const wchar_t* s = id == kIdUnknown ? L"unknown" : L"";
    // Must come before the copy: with nMax 0 the size_t subtraction would wrap round to a huge
    // count.
    if (nMax <= 0) return 0;
    wcsncpy(buf, s, (size_t)nMax - 1);
    // wcsncpy writes no terminator when the text fills the whole count, so the last slot is set by
    // hand.
    buf[nMax - 1] = 0;
    return (int)wcslen(buf);
}

// Setting a hook returns the one before it. It is kept and put back at the end of the scope, so
// that later tests do not load their strings through TestStrings.
struct StringHook {
    StringHook() : old(AfxSetLoadStringHook(TestStrings)) {}
    ~StringHook() { AfxSetLoadStringHook(old); }
    AFX_LOADSTRING_PROC old;
};

// Stops at the first empty token, which is the end mark. That works because a run of delimiters
// counts as one and so yields no empty token in the middle of a text.
std::vector<CString> Tokens(const wchar_t* text, const wchar_t* delims)
{
    CStringTokenizer t(text);
    std::vector<CString> out;
    for (CString s = t.GetFirstToken(delims); !s.IsEmpty(); s = t.GetNextToken(delims))
        out.push_back(s);
    return out;
}

} // namespace

TEST(StringTokenizer, SplitsBetweenDelimiterRuns)
{
    // Delimiters at either end are skipped as well: ",,a,,b," gives a and b. Spaces stay in the
    // token when they are not in the set, as in " Germany", and an empty set returns the whole
    // text.
    struct Case { const wchar_t* text; const wchar_t* delims; std::vector<CString> tokens; };
    const Case cases[] = {
        {L",,a,,b,", L",", {L"a", L"b"}},
        {L"Ulm, Baden-W\u00FCrttemberg, Germany", L",", {L"Ulm", L" Baden-W\u00FCrttemberg", L" Germany"}},
        {L"a\tb c", L"\t ", {L"a", L"b", L"c"}},
        {L"", L",", {}},
        {L",,,", L",", {}},
        {L"abc", L"", {L"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text, c.delims), c.tokens) << c.text;

    CStringTokenizer t(L"a,b c");
    EXPECT_EQ(t.GetFirstToken(L","), CString(L"a"));
    // The first token ended before the comma without consuming it. The comma is not in the new
    // set, so it becomes the start of this token.
    EXPECT_EQ(t.GetNextToken(L" "), CString(L",b"));   // another set between tokens
    EXPECT_EQ(t.GetNextToken(L" "), CString(L"c"));
    EXPECT_EQ(t.GetNextToken(L" "), CString(L""));
    // Starts over from the beginning. The comma is still there, so the earlier calls left the text
    // unchanged.
    EXPECT_EQ(t.GetFirstToken(L" "), CString(L"a,b"));
}

TEST(StringTokenizer, Searches)
{
    // Must be in place before FindWordNoCase, which gets an id and loads its word through the
    // hook.
    StringHook hook;
    struct Case { const wchar_t* text; const wchar_t* sub; int exact; int noCase; };
    // The result is the index of the match or -1. An empty search text is found at 0.
    const Case cases[] = {
        {L"Smith Unknown", L"Unknown", 6, 6},
        {L"Smith Unknown", L"unknown", -1, 6},
        {L"stra\u00DFe", L"STRA", -1, 0},
        {L"\u00E9mile", L"\u00C9MILE", -1, 0},   // the program's case mapping, not A to Z only
        {L"abc", L"", 0, 0},
        {L"", L"a", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindSubstring(c.text, c.sub), c.exact) << c.text << " / " << c.sub;
        EXPECT_EQ(FindNoCase(c.text, c.sub), c.noCase) << c.text << " / " << c.sub;
    }

    struct Word { const wchar_t* text; UINT id; int pos; };
    // Spaces and the ends of the text bound a word; a comma or full stop does not. In " Smith
    // Unknown " the match " Unknown " starts at 6, which is also where the word starts in the
    // unpadded text. Id 9002 loads as empty: padded it would be two spaces and match inside "John
    // Smith", so an empty word has to be refused.
    const Word words[] = {
        {L"Smith Unknown", kIdUnknown, 6},   // position in " Smith Unknown "
        {L"UNKNOWN", kIdUnknown, 0},
        {L"Smith,Unknown", kIdUnknown, -1},
        {L"Unknown.", kIdUnknown, -1},
        {L"Unknowns", kIdUnknown, -1},
        {L"John  Smith", 9002, -1},          // missing word: no match at the double space
    };
    for (const Word& w : words)
        EXPECT_EQ(FindWordNoCase(w.text, w.id), w.pos) << w.text;
}

TEST(StringArrayIter, WalksAndFindsUpToTheFirstEmptyElement)
{
    CStringArrayIter a;
    EXPECT_EQ(a.GetFirst(), CString(L""));
    EXPECT_EQ(a.GetNext(), CString(L""));
    for (const wchar_t* s : {L"x", L"y", L"", L"z"})
        a.Add(s);
    EXPECT_EQ(a.GetFirst(), CString(L"x"));
    EXPECT_EQ(a.GetNext(), CString(L"y"));
    EXPECT_EQ(a.GetNext(), CString(L""));
    // An empty result does not prove the end: the walk steps over the empty element and reaches z,
    // while Find gives up there.
    EXPECT_EQ(a.GetNext(), CString(L"z"));
    EXPECT_EQ(a.GetNext(), CString(L""));
    EXPECT_EQ(a.GetFirst(), CString(L"x"));
    EXPECT_EQ(a.Find(L"y"), 1);
    EXPECT_EQ(a.Find(L"Y"), -1);
    EXPECT_EQ(a.Find(L"z"), -1);   // behind the empty element
}

TEST(StringListIter, WalksRemovesAndFinds)
{
    CStringListIter l;
    EXPECT_EQ(l.GetFirst(), CString(L""));
    for (const wchar_t* s : {L"Anna", L"Annabel", L"Bert", L"", L"Carl"})
        l.Add(s);
    EXPECT_EQ(l.GetFirst(), CString(L"Anna"));
    EXPECT_EQ(l.GetNext(), CString(L"Annabel"));

    // The cursor has to move on to the node after Bert before Bert goes, or the next GetNext would
    // follow a removed node.
    EXPECT_TRUE(l.RemoveAt(2));          // Bert, the node the cursor stands on
    EXPECT_EQ(l.GetNext(), CString(L""));
    EXPECT_EQ(l.GetNext(), CString(L"Carl"));
    EXPECT_EQ(l.GetNext(), CString(L""));
    // The list is now Anna, Annabel, the empty string and Carl. RemoveAt stops at the empty string
    // at index 2 and does not reach 3.
    EXPECT_FALSE(l.RemoveAt(3));         // Carl lies behind the empty string
    EXPECT_FALSE(l.RemoveAt(9));
    // Five were added and one was removed; the two refused calls changed nothing.
    EXPECT_EQ(l.GetCount(), 4);

    struct Case { const wchar_t* text; BOOL prefix; int index; };
    // Unlike RemoveAt, this search goes past the empty string and finds Carl at 3. The first match
    // wins, so the prefix "Ann" gives 0 although Annabel fits too. Case matters, and an empty text
    // matches nothing, not even the empty element.
    const Case cases[] = {
        {L"Annabel", FALSE, 1}, {L"Anna", FALSE, 0}, {L"Annab", TRUE, 1}, {L"Ann", TRUE, 0},
        {L"anna", TRUE, -1}, {L"Carl", FALSE, 3}, {L"", FALSE, -1}, {L"", TRUE, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInStringList(l, c.text, c.prefix), c.index) << c.text << " " << c.prefix;
}
