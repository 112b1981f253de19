// text/TextFileCodec.cpp
// Encodings and line breaks of the viewer's text files (see TextFileCodec.h,
// (1) to (3)).
#include "text/TextFileCodec.h"

#include <windows.h>

#include "text/Utf8.h"

// Converts file bytes to UTF-16 text and back. Detection gives the encoding and the mark's length;
// decoding expects the bytes after that mark, and the same encoding value later picks how the text
// is written, mark first. The line-break functions work on decoded text whatever its encoding, and
// nothing is kept between calls.
TextFileEncoding DetectTextEncoding(const uint8_t* bytes, size_t n, size_t* markLength)
{
    *markLength = 0;
    if (!bytes || n < 3)
        return kTextAnsi;   // keeps (1)
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        *markLength = 2;
        return kTextUtf16;
    }
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        *markLength = 3;
        return kTextUtf8;
    }
    return kTextAnsi;
}

std::wstring DecodeTextFile(const uint8_t* bytes, size_t n, TextFileEncoding encoding)
{
    std::wstring text;
    if (!bytes || n == 0)
        return text;
    switch (encoding) {
    case kTextUtf16: {
        // An odd last byte is dropped: 5 bytes give 2 units.
        size_t units = n / 2;
        text.reserve(units);
        for (size_t i = 0; i < units; ++i) {
            wchar_t c = (wchar_t)(bytes[2 * i] | bytes[2 * i + 1] << 8);
            if (!c) break;   // keeps (3)
            text.push_back(c);
        }
        break;
    }
    case kTextUtf8: {
        std::string src((const char*)bytes, n);   // terminated copy for the converter
        // UTF-8 never yields more UTF-16 units than it has bytes, so n units and a terminator are
        // enough.
        std::vector<wchar_t> out(n + 1, L'\0');
        Utf8ToUtf16(out.data(), src.c_str(), (int)n);
        // Assigning from the pointer stops at the first zero unit, which keeps (3) and drops the
        // unused tail.
        text = out.data();
        break;
    }
    case kTextAnsi:
    default: {
        // Bounded by n because the bytes need not be terminated; stopping at a zero byte keeps
        // (3).
        int len = (int)strnlen((const char*)bytes, n);
        // The first call only asks for the size. With an explicit length no terminator is counted,
        // so the string gets exactly that many units.
        int units = ::MultiByteToWideChar(CP_ACP, 0, (const char*)bytes, len, nullptr, 0);
        if (units > 0) {
            text.resize((size_t)units);
            ::MultiByteToWideChar(CP_ACP, 0, (const char*)bytes, len, &text[0], units);
        }
        break;
    }
    }
    return text;
}

void AppendUtf16Le(std::vector<uint8_t>& out, const wchar_t* text, size_t n)
{
    out.reserve(out.size() + n * 2);
    for (size_t i = 0; i < n; ++i) {
        // Low byte first whatever the host's byte order: U+20AC becomes AC 20.
        out.push_back((uint8_t)(text[i] & 0xFF));
        out.push_back((uint8_t)((uint16_t)text[i] >> 8));
    }
}

std::vector<uint8_t> EncodeTextFile(const std::wstring& text, TextFileEncoding encoding, size_t* markLength)
{
    std::vector<uint8_t> out;
    switch (encoding) {
    case kTextUtf16:
        out = {0xFF, 0xFE};
        AppendUtf16Le(out, text.data(), text.size());
        *markLength = 2;
        break;
    case kTextUtf8: {
        out = {0xEF, 0xBB, 0xBF};
        int need = Utf16ToUtf8(text.c_str(), nullptr, 0);   // terminator included
        // A need of 1 is the terminator alone, so an empty text is saved as just the mark; "A"
        // needs 2 and adds one byte.
        if (need > 1) {
            std::vector<char> buf((size_t)need);
            Utf16ToUtf8(text.c_str(), buf.data(), need);
            out.insert(out.end(), buf.begin(), buf.begin() + (need - 1));
        }
        *markLength = 3;
        break;
    }
    case kTextAnsi:
    default: {
        // Characters the code page lacks are replaced by a best-fit or default one, so this
        // encoding may not give the same text back.
        int bytes = ::WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
        if (bytes > 0) {
            out.resize((size_t)bytes);
            ::WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), (char*)out.data(), bytes, nullptr,
                                  nullptr);
        }
        *markLength = 0;
        break;
    }
    }
    return out;
}

size_t CountNormalizedLineBreaks(const std::wstring& text)
{
    size_t count = 0;
    // A CR at the very end counts too. "a\rb\r\n" gives 1: only the first CR lacks its LF.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n'))
            ++count;
    return count;
}

std::wstring NormalizeLineBreaks(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + CountNormalizedLineBreaks(text));
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // Same test as in CountNormalizedLineBreaks, so the reserved size is exact; change both
        // together. A lone LF stays as it is.
        if (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n'))
            out.push_back(L'\n');
    }
    return out;
}

std::vector<std::wstring> SplitTextLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line. "a\r\n\nb"
        // gives "a", "" and "b".
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}
