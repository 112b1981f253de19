// text/TextCountMap.cpp
// CDuplicateTextMap (see TextCountMap.h).
#include "text/TextCountMap.h"

#include <new>

// Finds or creates the id's inner map, then bumps the text's counter, so three equal calls answer
// 0, 1, 2.
int CDuplicateTextMap::CountText(uint32_t id, const wchar_t* text)
{
    try {
        std::unique_ptr<TextCounts>& inner = m_ids[id];
        if (!inner)
            inner.reset(new TextCounts);   // keeps (1)
        // emplace leaves an existing counter untouched, so only repetitions reach the increment.
        auto ins = inner->emplace(text ? text : L"", 0);
        if (!ins.second)
            ++ins.first->second;           // keeps (2)
        return ins.first->second;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
