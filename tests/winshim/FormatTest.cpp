// tests/winshim/FormatTest.cpp
// Message formatting: the layer's formatter (the 8-bit path) against a
// table of sources and arguments, the same table through the run's own
// entry point, the 4,096-unit limit and system message texts.
#include <gtest/gtest.h>

#include <string>

#include "WinshimTestKit.h"

namespace {

// Formats with FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING
// through `fn`, the arguments given as a list of pointer-sized values.
template <class Fn>
std::wstring Format(Fn fn, const wchar_t* source, DWORD* result, ...)
{
    va_list ap;
    va_start(ap, result);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of this pointer,
    // hence the cast below. The block stored there must be released with LocalFree; if none is
    // stored, the null start value gives an empty text.
    LPWSTR block = nullptr;
    *result = fn(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING, source, 0, 0, (LPWSTR)&block, 0, &ap);
    va_end(ap);
    std::wstring s = block ? block : L"";
    if (block)
        LocalFree(block);
    return s;
}

} // namespace

// Both arguments are passed for every row, even where the source uses none. %0 ends the text and
// drops what follows it, and the bits 0xFFFFFFFF print as 4294967295 with lu but as -1 with d.
TEST(MessageFormatting, InsertsAndEscapes)
{
    const wchar_t* four = L"Анна";
    const wchar_t* two = L"山田";
    struct Case {
        const wchar_t* source;
        DWORD_PTR a1, a2;
        const wchar_t* expect;
        bool wideAlike;   // the wide function answers the same
    } cases[] = {
        {L"%1 %2!d!%0 and more", (DWORD_PTR)four, 12, L"Анна 12", true},
        {L"%1!lu!", 0xFFFFFFFF, 0, L"4294967295", true},
        {L"%1!d!", 0xFFFFFFFF, 0, L"-1", true},
        {L"100%% a%nb", 0, 0, L"100% a\r\nb", true},
        {L"%1%!", (DWORD_PTR)two, 0, L"山田!", true},
        {L"x%. y% z", 0, 0, L"x. y z", true},
        {L"%2 before %1", (DWORD_PTR)two, (DWORD_PTR)four, L"Анна before 山田", true},
        {L"ends in %", 0, 0, L"ends in ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (const wchar_t*)c.source);
        DWORD r8 = 0, rw = 0;
        std::wstring eight = Format(ansi::FormatMessageW, c.source, &r8, c.a1, c.a2);
        EXPECT_EQ(eight, c.expect);
        EXPECT_EQ(r8, eight.size());
        // The row ending in a lone percent sign is the one marked as answered differently by the
        // wide function, so it takes the run's own path only when KyvOnNt() is false.
        if (c.wideAlike || !KyvOnNt()) {
            std::wstring own = Format(KyvFormatMessageW, c.source, &rw, c.a1, c.a2);
            EXPECT_EQ(own, c.expect) << "the run's own path";
        }
    }
}

TEST(MessageFormatting, StopsAtTheLimit)
{
    std::wstring plain(5000, L'k');
    DWORD r = 0;
    EXPECT_EQ(Format(ansi::FormatMessageW, plain.c_str(), &r).size(), 4096u);
    EXPECT_EQ(r, 4096u);
    // An insert is cut at the limit too.
    std::wstring longInsert(6000, L'i');
    // 4,000 units of plain text leave room for just 96 of the insert's 6,000.
    std::wstring src(4000, L's');
    src += L"%1";
    EXPECT_EQ(Format(ansi::FormatMessageW, src.c_str(), &r, (DWORD_PTR)longInsert.c_str()).size(), 4096u);
}

TEST(MessageFormatting, SystemTextsAndOtherRequests)
{
    LPWSTR block = nullptr;
    // No arguments are passed, so inserts in the system's text must be left as they are, not
    // looked up.
    DWORD n = ansi::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, ERROR_FILE_NOT_FOUND, 0, (LPWSTR)&block, 0, nullptr);
    ASSERT_GT(n, 0u);
    ASSERT_TRUE(block);
    EXPECT_EQ(wcslen(block), n);
    EXPECT_EQ(LocalFree(block), nullptr) << "the caller frees the block";
    // The module request below must raise this count by exactly one and leave the output pointer
    // at its marker value, so both are set up before the call.
    LONG before = KyvUnexpectedCalls();
    LPWSTR untouched = (LPWSTR)(UINT_PTR)0x1234;
    EXPECT_EQ(ansi::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE, nullptr, 1, 0,
                                   (LPWSTR)&untouched, 0, nullptr),
              0u);
    EXPECT_EQ(untouched, (LPWSTR)(UINT_PTR)0x1234);
    EXPECT_EQ(KyvUnexpectedCalls(), before + 1);
    // In 8 units, three letters and the terminator fit; eight letters would need 9, so that call
    // returns 0 and not a shortened count.
    wchar_t buf[8];
    EXPECT_EQ(ansi::FormatMessageW(FORMAT_MESSAGE_FROM_STRING, L"abc", 0, 0, buf, 8, nullptr), 3u);
    EXPECT_STREQ(buf, L"abc");
    EXPECT_EQ(ansi::FormatMessageW(FORMAT_MESSAGE_FROM_STRING, L"abcdefgh", 0, 0, buf, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}
