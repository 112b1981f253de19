// tests/text/TextCountMapTest.cpp
// CDuplicateTextMap counts earlier occurrences per id, exactly by text.
#include <gtest/gtest.h>

#include "text/TextCountMap.h"

TEST(TextCountMap, CountsEarlierOccurrencesPerIdAndExactText)
{
    CDuplicateTextMap map;
    struct Step { uint32_t id; const wchar_t* text; int expected; };
    const Step steps[] = {
        {7, L"Birth", 0}, {7, L"Birth", 1}, {7, L"Birth", 2},
        {8, L"Birth", 0},                   // another id counts apart
        {7, L"birth", 0},                   // case matters
        {7, L"Birth ", 0},
        {8, L"Birth", 1}, {7, L"Birth", 3},
        {7, L"", 0}, {7, nullptr, 1},       // a null text is the empty text
    };
    for (const Step& s : steps)
        EXPECT_EQ(map.CountText(s.id, s.text), s.expected) << s.id << " " << (s.text ? s.text : L"(null)");
}
