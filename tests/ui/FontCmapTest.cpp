// tests/ui/FontCmapTest.cpp
// The picker's character list from handmade 'cmap' tables: sound tables,
// damaged ones, and every truncation of a sound one, each placed right
// before an inaccessible page so that any read past its end faults.
#include "ui/FontCmap.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& b, unsigned v) { b.push_back((uint8_t)(v >> 8)); b.push_back((uint8_t)v); }
void PutU32(Bytes& b, uint32_t v) { PutU16(b, v >> 16); PutU16(b, v & 0xFFFF); }

struct Segment { unsigned start, end; };

// A format-4 subtable with its idDelta and idRangeOffset arrays (zeros);
// `segCountX2` overrides the real value when not negative.
Bytes Format4(const std::vector<Segment>& segs, unsigned format = 4, long segCountX2 = -1)
{
    Bytes b;
    unsigned n = (unsigned)segs.size();
    PutU16(b, format);
    PutU16(b, 16 + 8 * n);   // length
    PutU16(b, 0);            // language
    PutU16(b, segCountX2 >= 0 ? (unsigned)segCountX2 : 2 * n);
    PutU16(b, 0); PutU16(b, 0); PutU16(b, 0);
    for (auto& s : segs) PutU16(b, s.end);
    PutU16(b, 0);            // pad
    for (auto& s : segs) PutU16(b, s.start);
    for (unsigned i = 0; i < 2 * n; ++i) PutU16(b, 0);   // idDelta, idRangeOffset
    return b;
}

struct Entry { unsigned platform, encoding; Bytes sub; };

// A cmap table whose records each point at their own subtable, except that
// the record at `badIndex` points at `badOffset`.
Bytes Cmap(const std::vector<Entry>& entries, int badIndex = -1, uint32_t badOffset = 0)
{
    Bytes b;
    PutU16(b, 0);
    PutU16(b, (unsigned)entries.size());
    uint32_t at = 4 + 8 * (uint32_t)entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        PutU16(b, entries[i].platform);
        PutU16(b, entries[i].encoding);
        PutU32(b, (int)i == badIndex ? badOffset : at);
        at += (uint32_t)entries[i].sub.size();
    }
    for (auto& e : entries) b.insert(b.end(), e.sub.begin(), e.sub.end());
    return b;
}

// Copies bytes so that they end exactly where an inaccessible page begins.
class GuardedBytes {
public:
    explicit GuardedBytes(const Bytes& b)
    {
        m_base = (uint8_t*)VirtualAlloc(nullptr, 2 * kPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD old = 0;
        VirtualProtect(m_base + kPageSize, kPageSize, PAGE_NOACCESS, &old);
        m_data = m_base + kPageSize - b.size();
        if (!b.empty()) memcpy(m_data, b.data(), b.size());
    }
    ~GuardedBytes() { VirtualFree(m_base, 0, MEM_RELEASE); }
    const uint8_t* Data() const { return m_data; }
private:
    static const size_t kPageSize = 65536;   // allocation granularity covers any page size
    uint8_t* m_base = nullptr;
    uint8_t* m_data = nullptr;
};

std::vector<wchar_t> Parse(const Bytes& table, bool& ok)
{
    GuardedBytes g(table);
    std::vector<wchar_t> chars = {L'?'};
    ok = ParseCmapCharList(g.Data(), table.size(), chars);
    return chars;
}

const std::vector<Segment> kLatin = {{0x20, 0x22}, {0x41, 0x41}, {0xFFFF, 0xFFFF}};

} // namespace

TEST(FontCmap, ReadsTheWindowsUnicodeSubtable)
{
    Bytes latin = Format4(kLatin);
    Bytes symbol = Format4({{0xF020, 0xF021}, {0xFFFF, 0xFFFF}});
    struct Case { const char* why; Bytes table; std::wstring expected; };
    const Case cases[] = {
        {"segments up to the end marker", Cmap({{3, 1, latin}}), L"\x20\x21\x22\x41"},
        {"the (3,1) subtable, not an earlier (3,0) one", Cmap({{3, 0, symbol}, {3, 1, latin}}),
         L"\x20\x21\x22\x41"},
        {"the first of two (3,1) subtables", Cmap({{3, 1, latin}, {3, 1, symbol}}), L"\x20\x21\x22\x41"},
        {"no end marker: every segment counts", Cmap({{3, 1, Format4({{0x30, 0x31}})}}), L"01"},
        {"a segment ending in FFFF stops the list",
         Cmap({{3, 1, Format4({{0x41, 0x42}, {0x100, 0xFFFF}})}}), L"AB"},
        {"FFFE is left out", Cmap({{3, 1, Format4({{0xFFFC, 0xFFFE}, {0xFFFF, 0xFFFF}})}}), L"\xFFFC\xFFFD"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        std::vector<wchar_t> chars = Parse(c.table, ok);
        EXPECT_TRUE(ok) << c.why;
        EXPECT_EQ(std::wstring(chars.begin(), chars.end()), c.expected) << c.why;
    }
}

TEST(FontCmap, DamagedTablesAreIgnored)
{
    Bytes latin = Format4(kLatin);
    Bytes tooManyRecords = Cmap({{3, 1, latin}});
    tooManyRecords[3] = 30;   // 30 records claimed, one present
    std::vector<Entry> many(33, Entry{3, 1, latin});
    struct Case { const char* why; Bytes table; };
    const Case cases[] = {
        {"empty", {}},
        {"three bytes", {0, 0, 0}},
        {"no Windows Unicode subtable", Cmap({{3, 0, latin}, {1, 0, latin}})},
        {"33 subtable records", Cmap(many)},
        {"record count larger than the table", tooManyRecords},
        {"subtable offset past the end", Cmap({{3, 1, latin}}, 0, 0x7FFFFFF0)},
        {"subtable offset near 4 GB", Cmap({{3, 1, latin}}, 0, 0xFFFFFFFF)},
        {"format 6", Cmap({{3, 1, Format4(kLatin, 6)}})},
        {"zero segments", Cmap({{3, 1, Format4(kLatin, 4, 0)}})},
        {"odd segCountX2", Cmap({{3, 1, Format4(kLatin, 4, 5)}})},
        {"segment arrays past the end", Cmap({{3, 1, Format4(kLatin, 4, 0xFFFE)}})},
        {"start after end", Cmap({{3, 1, Format4({{0x42, 0x41}, {0xFFFF, 0xFFFF}})}})},
        {"overlapping segments", Cmap({{3, 1, Format4({{0x41, 0x50}, {0x45, 0x60}})}})},
        {"segments out of order", Cmap({{3, 1, Format4({{0x60, 0x61}, {0x41, 0x42}})}})},
        {"only the end marker", Cmap({{3, 1, Format4({{0xFFFF, 0xFFFF}})}})},
    };
    for (const Case& c : cases) {
        bool ok = true;
        std::vector<wchar_t> chars = Parse(c.table, ok);
        EXPECT_FALSE(ok) << c.why;
        EXPECT_TRUE(chars.empty()) << c.why;
    }
}

TEST(FontCmap, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    Bytes symbol = Format4({{0xF020, 0xF021}});
    Bytes table = Cmap({{3, 0, symbol}, {3, 1, Format4(kLatin)}});
    // Header, two records, the first subtable, then the second one's header,
    // endCount, pad and startCount (3 segments); its later arrays are not read.
    const size_t needed = 4 + 2 * 8 + symbol.size() + 14 + 3 * 2 + 2 + 3 * 2;
    for (size_t len = 0; len <= table.size(); ++len) {
        Bytes cut(table.begin(), table.begin() + len);
        bool ok = false;
        Parse(cut, ok);
        EXPECT_EQ(ok, len >= needed) << "length " << len;
    }
}

TEST(FontCmap, RealFontsGiveAnAscendingList)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<wchar_t> chars;
    EXPECT_TRUE(ReadFontCharList(dc, chars));
    EXPECT_GT(chars.size(), 200u);
    for (size_t i = 1; i < chars.size(); ++i)
        ASSERT_LT((uint16_t)chars[i - 1], (uint16_t)chars[i]) << "at " << i;
    SelectObject(dc, old);
    DeleteObject(font);

    // Without a usable table the list is U+0000..U+00FF.
    EXPECT_FALSE(ReadFontCharList(nullptr, chars));
    ASSERT_EQ(chars.size(), 256u);
    EXPECT_EQ(chars.front(), 0);
    EXPECT_EQ(chars.back(), 0xFF);
    DeleteDC(dc);
}
