// tests/text/CollateTest.cpp
// Collation: weights of the fixed characters, the order of each level, the
// early decision of the primary level, sort keys and long texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "text/Collate.h"

namespace {

// Checks the text collator by its weights, its comparisons and its sort keys. The weight tests
// call one level's getter for one character and compare the bytes it writes with a fixed list. The
// order tests call CompareCollated and CompareCollatedN, mostly by sign, with the case level off
// and on. The last test ties both views together: for random short texts, the byte order of two
// sort keys must match the sign of Compare. Weights keeps a single collator for its calls, while
// the sort key test makes its own.
std::vector<int> Weights(int (CCollator::*fn)(wchar_t, uint8_t*) const, wchar_t ch)
{
    static const CCollator collator;
    uint8_t buf[CCollator::kMaxWeightBytes + 8];
    // 0xEE marks bytes not yet written. The byte just after the reported count must still hold it,
    // so a getter that writes one byte more than it returns is caught; the 8 spare bytes keep that
    // check inside the buffer even at the maximum length.
    std::fill(std::begin(buf), std::end(buf), 0xEE);
    int n = (collator.*fn)(ch, buf);
    EXPECT_EQ(buf[n], 0xEE) << "wrote more bytes than it reported";
    return std::vector<int>(buf, buf + n);
}

std::vector<int> Primary(wchar_t ch) { return Weights(&CCollator::GetPrimaryWeights, ch); }

// Reduces a comparison result to -1, 0 or 1, so that a table row can state the direction alone and
// its negation can stand for the swapped call.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

} // namespace

TEST(Collate, PrimaryWeightsOfFixedCharacters)
{
    // An empty list means the getter returns 0, so the character takes no part on the primary
    // level. Expansions join the weights of their letters: U+00C6 gives 0E 02 for a, then 0E 21
    // for e, the same pair that U+00E9 gets alone. U+FB03 gives 0E 23 twice for f f, then 0E 32
    // for i.
    struct Case { wchar_t ch; std::vector<int> w; const char* why; } cases[] = {
        {L' ', {0x07, 0x02}, "space"},
        {L'\t', {0x07, 0x05}, "tab"},
        {L'a', {0x0E, 0x02}, "a"}, {L'A', {0x0E, 0x02}, "capitals share the weight"},
        {L'z', {0x0E, 0xA9}, "z"}, {L'0', {0x0C, 0x03}, "0"}, {L'9', {0x0C, 0xB4}, "9"},
        {L'+', {0x08, 0x03}, "plus"}, {L'\'', {}, "apostrophe is ignorable"}, {L'-', {}, "hyphen"},
        {0x00AD, {}, "soft hyphen"}, {0x0001, {}, "control"}, {0x2013, {}, "en dash"},
        {0x00E9, {0x0E, 0x21}, "accented letter weighs as its base"},
        {0x00DF, {0x0E, 0x91, 0x0E, 0x91}, "sharp s as s s"},
        {0x00C6, {0x0E, 0x02, 0x0E, 0x21}, "AE"},
        {0x00FE, {0x0E, 0x99, 0x0E, 0x2C}, "thorn as t h"},
        {0x00BD, {0x0C, 0x19}, "one half"},
        {0x00B2, {0x0C, 0x33}, "superscript two as 2"},
        {0x014B, {0x0E, 0x74}, "eng after n"}, {0x017F, {0x0E, 0x96}, "long s after s"},
        {0x0167, {0x0E, 0x9E}, "t with stroke"}, {0x021B, {0x0E, 0x9E}, "t with comma below"},
        {0x1E9B, {0x0E, 0x91}, "long s with dot as s"},
        {0x0132, {0x0E, 0x32, 0x0E, 0x35}, "IJ"},
        {0x0142, {0x0E, 0x48}, "l with stroke as l"},
        {0xFB01, {0x0E, 0x23, 0x0E, 0x32}, "fi ligature"},
        {0xFB03, {0x0E, 0x23, 0x0E, 0x23, 0x0E, 0x32}, "ffi: third letter appended"},
        {0xFB04, {0x0E, 0x23, 0x0E, 0x23, 0x0E, 0x48}, "ffl"},
        {0x4E00, {0x9E, 0x02}, "first CJK ideograph"},
        {0xAC00, {0x80, 0x03}, "first Hangul syllable"},
        {0xD7A3, {0xAC, 0xC0}, "last Hangul syllable"},
        {0x3400, {}, "CJK Extension A has no weights"},
        {0x0800, {}, "page without weights"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Primary(c.ch), c.w) << std::hex << (int)c.ch;
    }
    // The longest expansion: 18 letters and spaces of two bytes each.
    std::vector<int> fdfa = Primary(0xFDFA);
    EXPECT_EQ(fdfa.size(), 36u);
    // Looks for the two bytes of a space anywhere in the long expansion, which shows that blanks
    // between its words keep their weight instead of being dropped.
    std::vector<int> space = Primary(L' ');
    EXPECT_NE(std::search(fdfa.begin(), fdfa.end(), space.begin(), space.end()), fdfa.end());
}

TEST(Collate, OtherLevelsOfFixedCharacters)
{
    // U+00E9 and U+0107 have different base letters but the same bytes, so this level weighs the
    // mark and not the letter. A plain e gives nothing.
    EXPECT_EQ(Weights(&CCollator::GetDiacriticWeights, 0x00E9), (std::vector<int>{0x02, 0x0E}));
    EXPECT_EQ(Weights(&CCollator::GetDiacriticWeights, 0x0107), (std::vector<int>{0x02, 0x0E}));
    EXPECT_EQ(Weights(&CCollator::GetDiacriticWeights, 0x1EA5), (std::vector<int>{0x1E}));
    EXPECT_EQ(Weights(&CCollator::GetDiacriticWeights, 0x1EA1), (std::vector<int>{0x58}));
    EXPECT_EQ(Weights(&CCollator::GetDiacriticWeights, L'e'), std::vector<int>{});
    EXPECT_EQ(Weights(&CCollator::GetCaseWeights, L'A'), std::vector<int>{0x12});
    // Each capital within a character adds one 0x12: U+01C4 is two capitals and gives two, U+01C5
    // is a capital with a small letter and gives one. The full-width capital below has 0x13, which
    // places it after the ASCII one.
    EXPECT_EQ(Weights(&CCollator::GetCaseWeights, 0x01C4), (std::vector<int>{0x12, 0x12}));
    EXPECT_EQ(Weights(&CCollator::GetCaseWeights, 0x01C5), std::vector<int>{0x12});
    EXPECT_EQ(Weights(&CCollator::GetCaseWeights, 0xFF21), std::vector<int>{0x13});
    EXPECT_EQ(Weights(&CCollator::GetCaseWeights, L'5'), std::vector<int>{});
    // The first differing byte decides. Small hiragana starts with C4 and the katakana letter with
    // FF, so the small one comes first. The full-width and half-width katakana share FF 02 C4 FF
    // and part only at the fifth byte, FF against C4.
    EXPECT_EQ(Weights(&CCollator::GetKanaWeights, 0x3041), (std::vector<int>{0xC4, 0xFF, 0x02, 0xFF, 0xFF}));
    EXPECT_EQ(Weights(&CCollator::GetKanaWeights, 0x30A2), (std::vector<int>{0xFF, 0x02, 0xC4, 0xFF, 0xFF}));
    EXPECT_EQ(Weights(&CCollator::GetKanaWeights, 0xFF71), (std::vector<int>{0xFF, 0x02, 0xC4, 0xFF, 0xC4, 0xFF}));
    // The three results share 80 07 06 and differ in the last byte, which therefore orders them:
    // 03 for the control character, 82 for the hyphen, A6 for U+FE7F.
    EXPECT_EQ(Weights(&CCollator::GetSpecialWeights, L'-'), (std::vector<int>{0x80, 0x07, 0x06, 0x82}));
    EXPECT_EQ(Weights(&CCollator::GetSpecialWeights, 0x0001), (std::vector<int>{0x80, 0x07, 0x06, 0x03}));
    EXPECT_EQ(Weights(&CCollator::GetSpecialWeights, 0xFE7F), (std::vector<int>{0x80, 0x07, 0x06, 0xA6}));
}

TEST(Collate, OrderOfPairs)
{
    // expected: sign of a against b without case, then with case.
    struct Case { std::wstring a, b; int noCase, withCase; const char* why; } cases[] = {
        {L"A", L"a", 0, 1, "case decides only on request"},
        {L"a", L"\u00E1", -1, -1, "no diacritic before acute"},
        {L"\u00DF", L"ss", 0, 0, "sharp s equals ss"},
        {L"\u00E6", L"ae", 0, 0, "ae ligature equals ae"},
        {L"ab", L"a-b", -1, -1, "the text with characters left is greater"},
        {L"co-op", L"coop", 1, 1, "hyphen decides on the special level"},
        {L"a'b", L"a-b", -1, -1, "apostrophe before hyphen"},
        {L"a-a", L"ab", 1, 1, "early decision on an ignorable character"},
        {L"--", L"s", 1, 1, "two hyphens greater than s"},
        {L"B", L"'a", -1, -1, "apostrophe then a"},
        {L"\u00C0a", L"a\u00C0", 0, 1, "diacritics below U+00A0 carry no place; case does"},
        {L"Smith", L"smith", 0, 1, "capital S"},
        {L"", L"", 0, 0, "two empty texts"},
        {L"", L"a", -1, -1, "empty first"},
        {L"x", L"", 1, 1, "empty second"},
        {L"Zoe", L"zoe", 0, 1, ""},
        {L"Abc", L"abd", -1, -1, "primary beats case"},
        {L"Muller", L"M\u00FCller", -1, -1, "diacritic level"},
        {L"M\u00FCller", L"Mumford", -1, -1, "primary beats diacritic"},
        {L"e\u0301", L"\u00E9", 0, 0, "combining acute equals precomposed"},
        {L"2", L"10", 1, 1, "digits compare as characters"},
        {L"9", L"a", -1, -1, "digits before letters"},
        {L"z", L"\u03B1", -1, -1, "Latin before Greek"},
        {L"\u03C9", L"\u0430", -1, -1, "Greek before Cyrillic"},
        {L"\u0435", L"\u0451", -1, -1, "Cyrillic io after ie"},
        {L"\u0439", L"\u043A", -1, -1, "short i is a letter of its own, before ka"},
        {L"\u0438", L"\u0439", -1, -1, "short i after i"},
        {L"\u30A2", L"\u3042", -1, -1, "katakana before hiragana on the kana level (C4 before FF)"},
        {L"\u3041", L"\u3042", -1, -1, "small kana first (C4 before FF)"},
        {L"\uAC00", L"\uAC01", -1, -1, "Hangul syllables in order"},
        {L"\u4E00", L"\u4E01", -1, -1, "ideographs in order"},
        {L"\xFF21", L"A", 0, 1, "full-width capital after ASCII with case"},
        {L"\x2460", L"1", 0, 0, "circled digit as digit"},
        {L"\x0660", L"0", 0, 0, "Arabic-Indic zero as zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Sign(CompareCollated(c.a.c_str(), c.b.c_str(), 0)), c.noCase);
        // Swapping the texts must turn the sign round; a comparison without this symmetry would
        // break any sort that uses it.
        EXPECT_EQ(Sign(CompareCollated(c.b.c_str(), c.a.c_str(), 0)), -c.noCase);
        EXPECT_EQ(Sign(CompareCollated(c.a.c_str(), c.b.c_str(), 1)), c.withCase);
        EXPECT_EQ(Sign(CompareCollated(c.a.c_str(), c.a.c_str(), 1)), 0);
    }
}

TEST(Collate, LengthsAndPrefixes)
{
    // Counts cut the texts even when they go on (terminated or not).
    EXPECT_EQ(CompareCollatedN(L"smithson", 5, L"Smith", 5, 0), 0);
    // Both counts stop before c and d, so "ab" meets "ab". With a count of 3 on the right, below,
    // "ab" meets "abd" and the shorter text is less.
    EXPECT_EQ(CompareCollatedN(L"abc", 2, L"abd", 2, 0), 0);
    EXPECT_EQ(CompareCollatedN(L"abc", 2, L"abd", 3, 0), -1);
    // A zero unit before the count ends the text.
    EXPECT_EQ(CompareCollatedN(L"ab\0zz", 5, L"ab", 2, 0), 0);
}

// Weight buffers must hold the longest expansions: 200 characters of 36
// primary bytes each, past the static area and with a difference at the end.
TEST(Collate, LongestExpansionsFitTheBuffers)
{
    std::wstring a(200, (wchar_t)0xFDFA), b = a;
    // Only the last of the 200 characters differs, so the result is right only if the weights are
    // kept and compared to the very end, about 7,200 primary bytes in.
    b.back() = 0xFDFB;
    EXPECT_NE(CompareCollated(a.c_str(), b.c_str(), 1), 0);
    EXPECT_EQ(CompareCollated(a.c_str(), a.c_str(), 1), 0);
    // The same in the static area: few characters, one differing ligature.
    std::wstring c(3, (wchar_t)0xFDFA), d = L"x" + c;
    // d was built from the old c, so the two texts now differ only in their first letter, x
    // against y, and the same three ligatures follow in both.
    c = L"y" + c;
    EXPECT_EQ(CompareCollated(d.c_str(), c.c_str(), 0), -1);
    // A long text decided late on the case level.
    std::wstring lower(3000, L'a'), upper = lower;
    // The texts tie on the primary level through all 3000 letters; the capital in the last place
    // is the sole difference, and it makes its text the greater one when case counts.
    upper[2999] = L'A';
    EXPECT_EQ(CompareCollated(lower.c_str(), upper.c_str(), 1), -1);
    EXPECT_EQ(CompareCollated(lower.c_str(), upper.c_str(), 0), 0);
}

// Comparing sort keys bytewise gives the order of Compare, except where the
// primary level decides early on an ignorable character.
TEST(Collate, SortKeysAgreeWithCompare)
{
    const CCollator collator;
    // The key of an empty text is a buffer holding just the closing zero, not a null pointer. The
    // caller owns each key and releases it with free.
    uint8_t* empty = collator.MakeSortKey(L"", true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    free(empty);

    uint8_t* key = collator.MakeSortKey(L"Ab-", true);
    ASSERT_NE(key, nullptr);
    // The levels are separated by 01. 0E 02 and 0E 09 are the primary weights of A and b, the
    // diacritic level is empty, 12 is the capital, the kana level is empty, and 80 07 06 82 is the
    // hyphen on the special level. The zero ends the key.
    const uint8_t expect[] = {0x0E, 0x02, 0x0E, 0x09, 0x01, 0x01, 0x12, 0x01, 0x01,
                              0x80, 0x07, 0x06, 0x82, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(key, key + sizeof expect), std::vector<uint8_t>(expect, expect + sizeof expect));
    free(key);

    // Hyphen and apostrophe are left out, since Compare may decide early on such characters and
    // then differ from the keys.
    const wchar_t alphabet[] = L"aAbB\u00E9\u00C9e\u00DFs\u00E6\u3042\u30A2\u4E00 .1";
    // The fixed seed repeats the same pairs in each run, so the round number printed on failure is
    // enough to find the pair again.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::wstring x, y;
        for (int i = rng() % 6; i > 0; --i) x.push_back(alphabet[rng() % (sizeof alphabet / 2 - 1)]);
        for (int i = rng() % 6; i > 0; --i) y.push_back(alphabet[rng() % (sizeof alphabet / 2 - 1)]);
        bool withCase = rng() % 2;
        uint8_t* kx = collator.MakeSortKey(x.c_str(), withCase);
        uint8_t* ky = collator.MakeSortKey(y.c_str(), withCase);
        // strcmp compares bytes as unsigned values, so weights from 0x80 up sort above the lower
        // ones, and it stops at the zero that ends each key.
        int byKey = Sign(strcmp((const char*)kx, (const char*)ky));
        // The keys are released before the assertion, because a failed ASSERT leaves the test at
        // once and would leak them.
        free(kx);
        free(ky);
        ASSERT_EQ(Sign(collator.Compare(x.c_str(), y.c_str(), withCase)), byKey) << "round " << round;
    }
}
