// reports/framework/WebSettings.cpp
// See WebSettings.h. Keeps its invariants (1)-(3); takes the snapshot of
// WebSettingsSnapshot.h.
#include "reports/framework/WebSettings.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/web.h"
#include "ui/Profile.h"

#include <algorithm>
#include <cwctype>

namespace {

// Reads the "Web" section of the profile, one key per call, with nothing kept between calls.
// Integers go through one range check and texts through one lookup with a default. The two macros
// below stamp out a getter for every entry of the key tables in the headers. Read calls the
// integer getters, DoName and the file prefix getter in turn to fill a snapshot; the other texts
// are not part of it.
const wchar_t kWebSection[] = L"Web";

int WebCheckedInt(const wchar_t* key, int def, int lowest, int highest)
{
    const int v = Profile().GetInt(kWebSection, key, def);
    // An outside value is replaced by the default, not clamped: MaxGens 0 or 1000 reads as 32, not
    // as 1 or 999.
    return v >= lowest && v <= highest ? v : def;   // keeps (1)
}

std::wstring WebText(const wchar_t* key, const std::wstring& def = std::wstring())
{
    return Profile().GetString(kWebSection, key, def.c_str());
}

// A language string without its leading (prefix) or trailing (suffix) blanks.
std::wstring WebTrimmed(UINT id, bool leading)
{
    std::wstring s = LoadStringText(id);
    if (leading) {
        size_t n = 0;
        while (n < s.size() && iswspace(s[n]))
            ++n;
        s.erase(0, n);
    } else {
        while (!s.empty() && iswspace(s.back()))
            s.pop_back();
    }
    return s;
}

} // namespace

// The table name becomes both the function name and the stored key: Photos gives GetWebPhotos,
// which reads L"Photos" with 1, 0, 2. Renaming an entry therefore loses the values users have
// stored.
#define KYV_WEB_DEFINE_INT(K, D, LO, HI) \
    int GetWeb##K() { return WebCheckedInt(L## #K, (D), (LO), (HI)); }
#define KYV_WEB_DEFINE_TEXT(K) \
    std::wstring GetWeb##K() { return WebText(L## #K); }
KYV_WEB_INT_KEYS(KYV_WEB_DEFINE_INT)
KYV_WEB_TEXT_KEYS(KYV_WEB_DEFINE_TEXT)
#undef KYV_WEB_DEFINE_INT
#undef KYV_WEB_DEFINE_TEXT

int GetWebDoName()
{
    return Profile().GetInt(kWebSection, L"DoName", 0);
}

std::wstring GetWebFilePrefix()
{
    std::wstring prefix = WebText(L"FilePrefix", L"kyv");
    const bool valid = !prefix.empty() && prefix.size() <= 64 &&
                       std::all_of(prefix.begin(), prefix.end(), [](wchar_t c) {
                           // The ranges are spelled out because iswalnum may accept non-ASCII
                           // letters. One bad character rejects the whole prefix: "my.site" reads
                           // as "kyv".
                           return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                                  c == L'-' || c == L'_';
                       });
    return valid ? prefix : L"kyv";   // keeps (2)
}

std::wstring GetWebAncPrefix() { return WebText(L"AncPrefix", WebTrimmed(IDS_ANC_TITLE_PREFIX, true)); }
std::wstring GetWebAncSuffix() { return WebText(L"AncSuffix", WebTrimmed(IDS_ANC_TITLE_SUFFIX, false)); }
std::wstring GetWebDescPrefix() { return WebText(L"DescPrefix", WebTrimmed(IDS_DESC_TITLE_PREFIX, true)); }
std::wstring GetWebDescSuffix() { return WebText(L"DescSuffix", WebTrimmed(IDS_DESC_TITLE_SUFFIX, false)); }
std::wstring GetWebCustPrefix() { return WebText(L"CustPrefix", LoadStringText(IDS_WEB_CUSTOM_PREFIX)); }

WebSettingsSnapshot WebSettingsSnapshot::Read()
{
    WebSettingsSnapshot s;
#define KYV_WEB_READ_INT(K, D, LO, HI) s.K = GetWeb##K();
    KYV_WEB_INT_KEYS(KYV_WEB_READ_INT)
#undef KYV_WEB_READ_INT
    s.DoName = GetWebDoName();
    s.FilePrefix = GetWebFilePrefix();
    return s;
}
