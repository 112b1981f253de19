// exchange/GedcomCharset.cpp
// Encoding of GEDCOM lines in the four character sets (GedcomCharset.h).
#include "exchange/GedcomCharset.h"

#include "text/Ansel.h"
#include "text/TextFileCodec.h"
#include "text/Utf8.h"

#include <vector>

const wchar_t* GedcomCharsetName(int charset)
{
    switch (charset) {
    case kGedcomUnicode: return L"UNICODE";
    case kGedcomAnsel: return L"ANSEL";
    case kGedcomAnsi: return L"ANSI";
    default: return L"UTF-8";
    }
}

std::string GedcomByteOrderMark(int charset)
{
    if (charset == kGedcomUnicode) return std::string("\xFF\xFE", 2);
    if (charset == kGedcomAnsel || charset == kGedcomAnsi) return std::string();
    return std::string("\xEF\xBB\xBF", 3);
}

void EncodeGedcomText(const std::wstring& text, int charset, std::string& out)
{
    switch (charset) {
    case kGedcomUnicode:
        for (wchar_t ch : text) {
            out.push_back((char)(ch & 0xFF));
            out.push_back((char)(ch >> 8));
        }
        return;
    case kGedcomAnsel: {
        int need = 0;
        UnicodeToAnsel(text.c_str(), nullptr, &need, 0);
        std::vector<char> buf((size_t)need + 1);
        int written = 0;
        UnicodeToAnsel(text.c_str(), buf.data(), &written, (int)buf.size());
        out.append(buf.data(), written > 0 ? (size_t)written - 1 : 0);
        return;
    }
    case kGedcomAnsi: {
        size_t mark = 0;
        const std::vector<uint8_t> bytes = EncodeTextFile(text, kTextAnsi, &mark);
        out.append((const char*)bytes.data() + mark, bytes.size() - mark);
        return;
    }
    default: {
        const int need = Utf16ToUtf8(text.c_str(), nullptr, 0);
        if (need <= 1) return;
        std::vector<char> buf((size_t)need);
        Utf16ToUtf8(text.c_str(), buf.data(), need);
        out.append(buf.data(), (size_t)need - 1);
        return;
    }
    }
}
