// text/TextCountMap.h
// CDuplicateTextMap: counts repeated texts per numeric id. The edit-screen
// template walk asks, for each field id and label text, how often that text
// was seen before under the id, to tell a label's first occurrence from its
// repetitions. Lives only for one walk, on the GUI thread.
//
// Invariants:
//  (1) an id's inner map exists once a text has been counted under the id;
//  (2) the value of a text is the number of times it was counted before the
//      latest call, so it equals the count of calls minus one;
//  (3) texts are compared exactly (case and every code unit matter).
//
// Calls: nothing.
#ifndef KYV_TEXT_TEXTCOUNTMAP_H
#define KYV_TEXT_TEXTCOUNTMAP_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CDuplicateTextMap {
public:
    CDuplicateTextMap() = default;
    ~CDuplicateTextMap() = default;
    CDuplicateTextMap(const CDuplicateTextMap&) = delete;
    CDuplicateTextMap& operator=(const CDuplicateTextMap&) = delete;

    // How many times the text was counted before under this id (0 the first
    // time), and records one more; 0 and nothing stored when memory runs out.
    // A null text counts as the empty text.
    int CountText(uint32_t id, const wchar_t* text);

private:
    typedef std::unordered_map<std::wstring, int> TextCounts;
    std::unordered_map<uint32_t, std::unique_ptr<TextCounts>> m_ids;   // owned inner maps
};

#endif
