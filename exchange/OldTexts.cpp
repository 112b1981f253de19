// exchange/OldTexts.cpp
// Text helpers of the older-file conversion (see OldTexts.h).
#include "exchange/OldTexts.h"

#include "text/Ansel.h"

#include <cstring>
#include <vector>

// Turns old text fields into the forms the new file takes. The functions share no state and build
// new strings from their arguments. BuildOldName sends each name part through JoinAlternatives,
// which removes the slashes inside it, because slashes in the finished name mark off the surname.
std::wstring DecodeAnselField(const uint8_t* field, int size)
{
    std::wstring out;
    if (!field || size <= 0) return out;
    // The length stops at the first zero or at size, so a full field without a terminator is read
    // no further than its end.
    const int length = (int)strnlen(reinterpret_cast<const char*>(field), (size_t)size);
    if (length == 0) return out;
    int consumed = 0;
    AnselToUnicode(out, reinterpret_cast<const char*>(field), &consumed, length);
    return out;
}

namespace {

std::wstring Trim(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == L' ' || s[b] == L'\t')) ++b;
    while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t')) --e;
    return s.substr(b, e - b);
}

} // namespace

std::wstring JoinAlternatives(const std::wstring& part)
{
    std::wstring out;
    size_t from = 0;
    // The test includes size itself, where substr still yields an empty piece: "Ann/ Anna/" ends
    // with one, which is dropped, giving "Ann or Anna".
    while (from <= part.size()) {
        size_t slash = part.find(L'/', from);
        if (slash == std::wstring::npos) slash = part.size();
        const std::wstring alt = Trim(part.substr(from, slash - from));
        if (!alt.empty()) {
            if (!out.empty()) out += L" or ";
            out += alt;
        }
        from = slash + 1;
    }
    return out;
}

std::wstring BuildOldName(const std::wstring& surname, const std::wstring& given1, const std::wstring& given2,
                          const std::wstring& given3, const std::wstring& suffix)
{
    std::wstring given;
    for (const std::wstring* g : {&given1, &given2, &given3}) {
        const std::wstring part = JoinAlternatives(*g);
        if (part.empty()) continue;
        if (!given.empty()) given += L' ';
        given += part;
    }
    std::wstring name = given;
    if (!name.empty()) name += L' ';
    // The slashes are written even around an empty surname, so "John" alone becomes "John //".
    name += L'/' + JoinAlternatives(surname) + L'/';
    const std::wstring sfx = JoinAlternatives(suffix);
    if (!sfx.empty()) name += L' ' + sfx;
    return name;
}

std::wstring JoinPlaceParts(const std::wstring parts[4])
{
    // Only trailing empty parts are dropped; inner ones keep their comma so later parts hold their
    // level: "Leeds", "", "England", "" gives "Leeds, , England".
    int last = 0;
    for (int i = 1; i < 4; ++i)
        if (!parts[i].empty()) last = i;
    std::wstring out = parts[0];
    for (int i = 1; i <= last; ++i) out += L", " + parts[i];
    return out;
}

std::wstring MendLoneCarriageReturns(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A return at the very end counts as lone too, while an existing pair is left as it is.
        if (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n')) out += L'\n';
    }
    return out;
}
