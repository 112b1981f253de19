// tests/exchange/GedcomXrefTableTest.cpp
// The identifier table of an import: identifiers are told apart exactly
// (case, length, a prefix of another), each keeps its numbers while the
// table grows many times, and one never met is not found.
#include "exchange/GedcomXrefTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GedcomXrefTable, KeepsEveryIdentifierApartThroughGrowth)
{
    CGedcomXrefTable table;
    EXPECT_EQ(table.Find(L"I1"), nullptr);   // an empty table finds nothing
    // Shapes that a weak comparison or hash would merge: case, a prefix,
    // leading zeros, characters beyond Latin-1, a long identifier.
    std::vector<std::wstring> keys = {L"I1", L"i1", L"I", L"I10", L"I01", L"F1", L"Ι1", L"田1",
                                      L"@", std::wstring(20, L'X')};
    for (int i = 2; i <= 30000; ++i) keys.push_back(L"I" + std::to_wstring(i * 7));
    for (size_t k = 0; k < keys.size(); ++k) {
        CGedcomXrefTable::Slots& s = table.Get(keys[k]);
        EXPECT_EQ(s, CGedcomXrefTable::Slots{}) << "new identifier starts empty: " << k;
        s[k % 5] = (int32_t)k + 1;
    }
    ASSERT_EQ(table.Size(), keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        const CGedcomXrefTable::Slots* s = table.Find(keys[k]);
        ASSERT_NE(s, nullptr) << k;
        CGedcomXrefTable::Slots want{};
        want[k % 5] = (int32_t)k + 1;
        EXPECT_EQ(*s, want) << k;
        EXPECT_EQ(&table.Get(keys[k]), s) << "a second Get finds the same numbers: " << k;
    }
    EXPECT_EQ(table.Size(), keys.size());
    for (const wchar_t* missing : {L"", L"I2", L"I0", L"i10", L"XX", L"I210001"})
        EXPECT_EQ(table.Find(missing), nullptr) << missing;
}
