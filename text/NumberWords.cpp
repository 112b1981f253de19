// text/NumberWords.cpp
// Generation words, ordinals, numbers in language strings, Roman numerals
// and HTML tags (see the header).
#include "text/NumberWords.h"

#include <string>

#include "text/Unicode.h"
#include "lang/KyvRes.h"

void GetGenerationWord(CString& out, int n)
{
    // The string ids run on from the base by generation number, so generation 1 is base + 1. Zero
    // and negative numbers take the digit form too, as "0." or "-3.".
    if (n >= 1 && n <= 32)
        out.LoadString(IDS_GENERATION_WORD_BASE + n);
    else
        out.Format(L"%d.", n);
}

UINT GetOrdinalPatternId(int n)
{
    // Work on the magnitude so that -11 and 11 take the same ending, as the
    // printed digits do.
    unsigned int u = n < 0 ? 0u - (unsigned int)n : (unsigned int)n;
    // The tens digit is tested before the last digit, so 11, 12 and 13 do not take the endings of
    // 1, 2 and 3. It holds in every hundred: 112 / 10 % 10 is 1, while 122 gives 2 and goes on to
    // the switch.
    if (u / 10 % 10 == 1)
        return IDS_ORDINAL_TH;
    switch (u % 10) {
    case 1: return IDS_ORDINAL_ST;
    case 2: return IDS_ORDINAL_ND;
    case 3: return IDS_ORDINAL_RD;
    default: return IDS_ORDINAL_TH;
    }
}

void FormatOrdinalNumber(CString& out, int n)
{
    CString digits;
    digits.Format(L"%d", n);
    CString pattern;
    pattern.LoadString(GetOrdinalPatternId(n));
    // The pattern receives the digits as text, so the language string must hold a string
    // conversion here, not "%d".
    out.Format((LPCWSTR)pattern, digits);
}

int AppendRomanDigits(CString& out, int& value, int unit, const wchar_t* symbol)
{
    int count = value / unit;
    for (int i = 0; i < count; ++i)
        out += symbol;
    value -= count * unit;
    return count;
}

void AppendRomanPair(CString& out, int& value, int unit, const wchar_t* pair)
{
    if (value >= unit) {
        out += pair;
        value -= unit;
    }
}

namespace {

// text with insert at each "%" followed by conversion or "1".
CString InsertOne(const wchar_t* text, wchar_t conversion, const wchar_t* insert)
{
    std::wstring out;
    // One pass over the text: what is inserted is not scanned again, so a "%" inside it stays.
    // With 7, "%d of 50%%" gives "7 of 50%". A lone "%" at the end meets the terminator as p[1]
    // and is copied.
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        if (p[0] == L'%' && (p[1] == conversion || p[1] == L'1')) {
            out += insert;
            ++p;
        } else if (p[0] == L'%' && p[1] == L'%') {
            out += L'%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out.c_str();
}

} // namespace

CString InsertNumber(const wchar_t* text, long long number)
{
    return InsertOne(text, L'd', std::to_wstring(number).c_str());
}

CString InsertNumber(UINT id, long long number)
{
    CString text;
    text.LoadString(id);
    return InsertNumber(text.GetString(), number);
}

CString InsertText(const wchar_t* text, const wchar_t* insert) { return InsertOne(text, L's', insert ? insert : L""); }

CString InsertText(UINT id, const wchar_t* insert)
{
    CString text;
    text.LoadString(id);
    return InsertText(text.GetString(), insert);
}

void ToRomanNumeral(CString& out, int n, BOOL bUpper)
{
    if (n < 1 || n > 4999) {
        out.Format(L"%d", n);
        return;
    }
    out.Empty();
    int value = n;
    // Only a shortcut: below 50 none of these steps would append anything.
    if (value >= 50) {
        // The units must fall in this order, each step working on the remainder of the one before.
        // 1994 gives M (994 left), CM (94), XC (4), IV. With 500 tried before 900, 994 would start
        // with D.
        AppendRomanDigits(out, value, 1000, L"M");
        AppendRomanPair(out, value, 900, L"CM");
        AppendRomanPair(out, value, 500, L"D");
        AppendRomanPair(out, value, 400, L"CD");
        AppendRomanDigits(out, value, 100, L"C");
        AppendRomanPair(out, value, 90, L"XC");
        AppendRomanPair(out, value, 50, L"L");
    }
    AppendRomanPair(out, value, 40, L"XL");
    AppendRomanDigits(out, value, 10, L"X");
    AppendRomanPair(out, value, 9, L"IX");
    AppendRomanPair(out, value, 5, L"V");
    AppendRomanPair(out, value, 4, L"IV");
    AppendRomanDigits(out, value, 1, L"I");
    if (!bUpper)
        UniCStringLower(out);
}

void BuildHtmlTag(CString& out, int code, BOOL bClosing, BOOL bEnd, int align)
{
    // Indexed by HtmlTagCode, so the order here must match the enum.
    static const wchar_t* const kNames[] = {
        L"html", L"head", L"title", L"body", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6",
        L"blockquote", L"p", L"hr", L"a name=\"", L"a", L"ul", L"li", L"a href=\"",
        L"img", L"table", L"tr", L"td", L"br",
        L"meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"",
    };
    out = L"<";
    if (bClosing)
        out += L'/';
    if (code >= 0 && code < (int)(sizeof kNames / sizeof kNames[0]))
        out += kNames[code];
    switch (align) {
    case kHtmlAlignCenter: out += L" align=center"; break;
    case kHtmlAlignMiddle: out += L" align=middle"; break;
    case kHtmlVAlignTop: out += L" valign=top"; break;
    default: break;
    }
    // Without bEnd the tag stays open, so the caller can append an anchor name, a target or more
    // attributes.
    if (bEnd)
        out += L'>';
    if (bClosing && bEnd)
        out += L"\r\n";
}
