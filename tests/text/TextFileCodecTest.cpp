// tests/text/TextFileCodecTest.cpp
// Encodings and line breaks of the text viewer's files, the text-or-default
// and current-folder services, and "TEXTFILE" resources.
#include <gtest/gtest.h>

#include "text/TextFileCodec.h"

TEST(TextFileCodec, EncodingFromTheFirstBytes)
{
    struct Case { std::string bytes; TextFileEncoding enc; size_t mark; const char* why; };
    // The first literal becomes a std::string as a C string and ends at its zero, leaving the
    // three bytes FF FE 61. Three are enough for UTF-16, while FF FE alone is read as ANSI.
    const Case cases[] = {
        {"\xFF\xFE" "a\0", kTextUtf16, 2, "UTF-16 mark"},
        {"\xEF\xBB\xBF" "abc", kTextUtf8, 3, "UTF-8 mark"},
        {"abc", kTextAnsi, 0, "no mark"},
        {"\xFF\xFE", kTextAnsi, 0, "two bytes are ANSI even with FF FE"},
        {"\xEF\xBB", kTextAnsi, 0, "short UTF-8 mark"},
        {"", kTextAnsi, 0, "empty file"},
    };
    for (const Case& c : cases) {
        // Not a possible mark length, so a 0 afterwards shows that the detector also sets the
        // value when there is no mark.
        size_t mark = 99;
        EXPECT_EQ(DetectTextEncoding((const uint8_t*)c.bytes.data(), c.bytes.size(), &mark), c.enc) << c.why;
        EXPECT_EQ(mark, c.mark) << c.why;
    }
}

TEST(TextFileCodec, RoundTripsKeepTheTextAndTheMark)
{
    const std::wstring text = L"Zo\u00eb \u4e2d\u6587\r\nline two";
    struct Case { TextFileEncoding enc; size_t mark; std::string head; };
    const Case cases[] = {{kTextUtf16, 2, "\xFF\xFE"}, {kTextUtf8, 3, "\xEF\xBB\xBF"}};
    for (const Case& c : cases) {
        size_t mark = 0;
        // The encoder puts the mark in front of the text and reports its length.
        std::vector<uint8_t> bytes = EncodeTextFile(text, c.enc, &mark);
        EXPECT_EQ(mark, c.mark);
        ASSERT_GE(bytes.size(), c.mark);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + (long)c.mark), c.head);
        size_t found = 0;
        EXPECT_EQ(DetectTextEncoding(bytes.data(), bytes.size(), &found), c.enc);
        // The decoder expects the bytes behind the mark, so the caller skips as many as the
        // detection reported. Passing the mark along would make it part of the text.
        EXPECT_EQ(DecodeTextFile(bytes.data() + found, bytes.size() - found, c.enc), text);
    }
    size_t mark = 9;
    std::vector<uint8_t> ansi = EncodeTextFile(L"plain", kTextAnsi, &mark);
    EXPECT_EQ(mark, 0u);
    EXPECT_EQ(std::string(ansi.begin(), ansi.end()), "plain") << "ANSI has no mark";
    const uint8_t twoBytes[] = {0xFF, 0xFE};
    EXPECT_EQ(DecodeTextFile(twoBytes, 2, kTextAnsi).size(), 2u) << "two ANSI characters";
    const uint8_t zero[] = {'a', 0, 'b'};
    EXPECT_EQ(DecodeTextFile(zero, 3, kTextAnsi), L"a") << "text ends at its first zero";
}

TEST(TextFileCodec, LineBreaks)
{
    // The number counts each CR without an LF behind it. Normalizing gives each of these an LF, so
    // the text grows by exactly that number; a lone LF stays alone. In "x\ny\r\r\nz" the first CR
    // is lone and the second belongs to the LF, giving 1.
    struct Case { std::wstring in, normal; size_t lone; std::vector<std::wstring> lines; };
    const Case cases[] = {
        {L"a\rb\r", L"a\r\nb\r\n", 2, {L"a", L"b"}},
        {L"a\r\nb", L"a\r\nb", 0, {L"a", L"b"}},
        {L"one line", L"one line", 0, {L"one line"}},
        {L"x\ny\r\r\nz", L"x\ny\r\n\r\nz", 1, {L"x", L"y", L"", L"z"}},
        {L"", L"", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountNormalizedLineBreaks(c.in), c.lone);
        EXPECT_EQ(NormalizeLineBreaks(c.in), c.normal);
        // Splitting takes the raw text and accepts CR, LF and CR LF alike. A break at the very end
        // starts no further line, so "a\rb\r" has two lines.
        EXPECT_EQ(SplitTextLines(c.in), c.lines);
    }
}
