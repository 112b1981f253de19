// tests/text/LineBreakTest.cpp
// Where a line may break between two characters written without blanks.
#include <gtest/gtest.h>

#include "text/LineBreak.h"

namespace {

TEST(LineBreak, BetweenTwoCharacters)
{
    struct Case {
        wchar_t before, after;
        bool breaks;
    } cases[] = {
        // Ideographs, kana and Hangul syllables break between each other.
        {L'\u5BDB', L'\u653F', true},
        {L'\u5E74', L'\u4E09', true},
        {L'\u30E4', L'\u30DE', true},
        {L'\uAE40', L'\uCCA0', true},
        {L'\u2F00', L'\u4E00', true},     // a Kangxi radical
        {L'\uFF21', L'\uFF22', true},     // full-width letters
        // Beside Latin text: on either side of the ideograph.
        {L'n', L'\u5BDB', true},
        {L'\u65E5', L'A', true},
        // Latin letters alone never break without a blank, nor at a hyphen.
        {L'a', L'b', false},
        {L'-', L'b', false},
        // A blank or a no-break space on either side is no break here.
        {L' ', L'\u5BDB', false},
        {L'\u5BDB', L' ', false},
        {L'\u5BDB', L'\t', false},
        {L'\u00A0', L'\u5BDB', false},
        {L'\u5BDB', L'\u00A0', false},
        // Closing marks, small kana, the prolonged sound and iteration
        // marks never begin a line.
        {L'\u65E5', L'\u3002', false},
        {L'\u65E5', L'\u3001', false},
        {L'\u65E5', L'\u300D', false},
        {L'\u65E5', L'\uFF09', false},
        {L'\u30C8', L'\u30C3', false},
        {L'\u304D', L'\u3083', false},
        {L'\u30B3', L'\u30FC', false},
        {L'\u4EBA', L'\u3005', false},
        {L'\u65E5', L')', false},
        {L'\u65E5', L',', false},
        // Opening marks never end a line.
        {L'\u300C', L'\u65E5', false},
        {L'\uFF08', L'\u65E5', false},
        {L'(', L'\u65E5', false},
        // After a closing mark and before an opening one a line may break.
        {L'\u3002', L'\u65E5', true},
        {L'\u65E5', L'\u300C', true},
        // Never inside a surrogate pair, nor beside the end of the text.
        {L'\u65E5', L'\xDC00', false},
        {L'\u65E5', L'\0', false},
        {L'\0', L'\u65E5', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayBreakUnspaced(c.before, c.after), c.breaks)
            << std::hex << (int)c.before << " " << (int)c.after;
}

} // namespace
