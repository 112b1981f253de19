// text/Unicode.cpp
// Handlers of the character database and the character and string functions
// built on them.
// Invariants:
//  (1) every query is a pure function of the character; the handler table is
//      filled once before the program runs and never changes until exit;
//  (2) a table entry that could not be built stays empty, and an empty entry
//      answers with the default handler (identity, every test false);
//  (3) each distinct handler object is deleted exactly once;
//  (4) UniStrUpper never writes past the buffer size it is given.
// Calls: the generated tables of dates/UnicodeTables.cpp.
#include "text/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "afx/AfxString.h"
#include "text/UnicodeTables.h"

using namespace unitables;

namespace {

// Case mapping and decomposition shared by the table-driven handlers.
class CTableBlock : public CUnicodeBlock {
public:
    wchar_t ToUpper(wchar_t ch) const override
    {
        return (wchar_t)(uint16_t)((uint16_t)ch + Lookup(g_upperBlockOf, g_upperBlocks, (uint16_t)ch));
    }
    wchar_t ToLower(wchar_t ch) const override
    {
        return (wchar_t)(uint16_t)((uint16_t)ch + Lookup(g_lowerBlockOf, g_lowerBlocks, (uint16_t)ch));
    }
    int Decompose(wchar_t ch, wchar_t* out) const override
    {
        const Decomposition* end = g_decompositions + g_decompositionCount;
        const Decomposition* d = std::lower_bound(g_decompositions, end, (uint16_t)ch,
            [](const Decomposition& e, uint16_t c) { return e.ch < c; });
        if (d == end || d->ch != (uint16_t)ch) return CUnicodeBlock::Decompose(ch, out);
        for (int i = 0; i < d->nLength; ++i) out[i] = (wchar_t)g_decompositionPool[d->nOffset + i];
        out[d->nLength] = 0;
        return d->nLength;
    }
};

// Latin-1 (U+0000..U+00FF): classes from the class byte table; a test that
// names two or more bits needs all of them.
class CLatin1Block : public CTableBlock {
    static bool All(wchar_t ch, uint8_t bits) { return (g_latin1Class[(uint8_t)ch] & bits) == bits; }
public:
    bool IsLetter(wchar_t ch) const override { return All(ch, 0x01); }
    bool IsSpacingDiacritic(wchar_t ch) const override { return All(ch, 0xB0); }
    bool IsDigit(wchar_t ch) const override { return All(ch, 0x08); }
    bool IsSymbol(wchar_t ch) const override { return All(ch, 0x10); }
    bool IsSpace(wchar_t ch) const override { return All(ch, 0x60); }
    bool IsPunctuation(wchar_t ch) const override { return All(ch, 0x20); }
    bool IsUpperLetter(wchar_t ch) const override { return All(ch, 0x03); }
    bool IsLowerLetter(wchar_t ch) const override { return All(ch, 0x05); }
};

// Every other range with a handler: classes from the generated flags.
class CGeneralBlock : public CTableBlock {
    static bool Has(wchar_t ch, uint16_t flag) { return (Lookup(g_classBlockOf, g_classBlocks, (uint16_t)ch) & flag) != 0; }
public:
    bool IsLetter(wchar_t ch) const override { return Has(ch, F_LETTER); }
    bool IsSpacingDiacritic(wchar_t ch) const override { return Has(ch, F_DIACRITIC); }
    bool IsDigit(wchar_t ch) const override { return Has(ch, F_DIGIT); }
    bool IsCombining(wchar_t ch) const override { return Has(ch, F_COMBINING); }
    bool IsSymbol(wchar_t ch) const override { return Has(ch, F_SYMBOL); }
    bool IsSpace(wchar_t ch) const override { return Has(ch, F_SPACE); }
    bool IsPunctuation(wchar_t ch) const override { return Has(ch, F_PUNCT); }
    bool IsUpperLetter(wchar_t ch) const override { return Has(ch, F_UPPER); }
    bool IsLowerLetter(wchar_t ch) const override { return Has(ch, F_LOWER); }
    bool IsNoSpaceScript(wchar_t ch) const override { return Has(ch, F_NOSPACE); }
};

const CUnicodeBlock g_defaultHandler;
CUnicodeBlock* g_blockTable[256];
// Not built yet (a query from another file's static initialiser builds it
// early), built, or freed at exit (queries then get the default handler).
enum class TableState { NotBuilt, Built, Freed } g_tableState;

// Ranges of high bytes that share one handler object. High bytes listed in
// no range (08, 19-1D, 29-2D, A5-AB, D8-F8) use the default handler.
struct HandlerRange { uint8_t first, last; };
const HandlerRange kSharedRanges[] = {
    {0x32, 0x33},   // Enclosed CJK Letters, CJK Compatibility
    {0x34, 0x9F},   // CJK Unified Ideographs and Extension A
    {0xA0, 0xA4},   // Yi
    {0xAC, 0xD7},   // Hangul Syllables
    {0xF9, 0xFA},   // CJK Compatibility Ideographs
    {0xFC, 0xFD},   // Arabic presentation forms
};
const HandlerRange kSingleRanges[] = {
    {0x01, 0x07}, {0x09, 0x18}, {0x1E, 0x28}, {0x2E, 0x31}, {0xFB, 0xFB}, {0xFE, 0xFF},
};

// Builds the table before the program runs and frees it at exit.
struct CUnicodeTablesInit {
    CUnicodeTablesInit()
    {
        if (g_tableState == TableState::NotBuilt) BuildUnicodeBlockTable();
    }
    ~CUnicodeTablesInit() { FreeUnicodeBlockTable(); }
} InitUnicodeTables;

} // namespace

void BuildUnicodeBlockTable()
{
    FreeUnicodeBlockTable();
    g_tableState = TableState::Built;
    g_blockTable[0] = new (std::nothrow) CLatin1Block;
    for (const HandlerRange& r : kSingleRanges)
        for (int hi = r.first; hi <= r.last; ++hi)
            g_blockTable[hi] = new (std::nothrow) CGeneralBlock;
    for (const HandlerRange& r : kSharedRanges) {
        CUnicodeBlock* h = new (std::nothrow) CGeneralBlock;
        for (int hi = r.first; hi <= r.last; ++hi) g_blockTable[hi] = h;
    }
}

void FreeUnicodeBlockTable()
{
    // Keeps (3): entries sharing an object are adjacent, so an object is
    // deleted when the next entry no longer holds it.
    for (int hi = 0; hi < 256; ++hi) {
        CUnicodeBlock* h = g_blockTable[hi];
        if (h && (hi == 255 || g_blockTable[hi + 1] != h)) delete h;
    }
    std::fill(g_blockTable, g_blockTable + 256, nullptr);
    g_tableState = TableState::Freed;
}

const CUnicodeBlock* GetUnicodeBlockHandler(wchar_t ch)
{
    if (g_tableState == TableState::NotBuilt) BuildUnicodeBlockTable();
    const CUnicodeBlock* h = g_blockTable[(uint16_t)ch >> 8];
    return h ? h : &g_defaultHandler;
}

wchar_t UniCharUpper(wchar_t ch) { return GetUnicodeBlockHandler(ch)->ToUpper(ch); }
wchar_t UniCharLower(wchar_t ch) { return GetUnicodeBlockHandler(ch)->ToLower(ch); }
bool UniIsAlpha(wchar_t ch) { return GetUnicodeBlockHandler(ch)->IsLetter(ch); }
bool UniIsDigit(wchar_t ch) { return GetUnicodeBlockHandler(ch)->IsDigit(ch); }
bool UniIsSpace(wchar_t ch) { return GetUnicodeBlockHandler(ch)->IsSpace(ch); }
bool UniIsCombining(wchar_t ch) { return GetUnicodeBlockHandler(ch)->IsCombining(ch); }
bool UniIsLower(wchar_t ch) { return GetUnicodeBlockHandler(ch)->IsLowerLetter(ch); }
bool UniIsAlnum(wchar_t ch) { return UniIsAlpha(ch) || UniIsDigit(ch); }

bool UniIsBlank(wchar_t ch)
{
    uint16_t c = (uint16_t)ch;
    return c == 0x0020 || c == 0x00A0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x3000 || c == 0xFEFF;
}

wchar_t* UniStrUpper(wchar_t* s, size_t cchBuffer)
{
    if (!s) return nullptr;
    size_t len = wcslen(s);
    for (size_t i = 0; s[i]; ++i) {
        if (s[i] != 0x00DF) {
            s[i] = UniCharUpper(s[i]);
            continue;
        }
        // Keeps (4): the text and its terminator must still fit after growing.
        if (len + 2 > cchBuffer) continue;
        memmove(s + i + 2, s + i + 1, (len - i) * sizeof(wchar_t));   // terminator included
        s[i] = L'S';
        s[i + 1] = L'S';
        ++len;
        ++i;
    }
    return s;
}

wchar_t* UniStrLower(wchar_t* s)
{
    if (!s) return nullptr;
    for (wchar_t* p = s; *p; ++p) *p = UniCharLower(*p);
    return s;
}

void UniCStringUpper(CString& s)
{
    int len = s.GetLength();
    UniStrUpper(s.GetBuffer(2 * len), (size_t)(2 * len + 1));
    s.ReleaseBuffer();
}

void UniCStringLower(CString& s)
{
    UniStrLower(s.GetBuffer());
    s.ReleaseBuffer();
}
