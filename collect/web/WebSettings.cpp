// collect/web/WebSettings.cpp
// See WebSettings.h. Keeps its invariants (1)-(3).
#include "collect/web/WebSettings.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/web.h"
#include "ui/Profile.h"

#include <cwctype>

namespace {

const wchar_t kSection[] = L"Web";

int CheckedInt(const wchar_t* key, int def, int lowest, int highest)
{
    const int v = Profile().GetInt(kSection, key, def);
    return v >= lowest && v <= highest ? v : def;   // keeps (1)
}

std::wstring Text(const wchar_t* key, const std::wstring& def = std::wstring())
{
    return Profile().GetString(kSection, key, def.c_str());
}

// A language string without its leading (prefix) or trailing (suffix) blanks.
std::wstring Trimmed(UINT id, bool leading)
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

#define KYV_WEB_DEFINE_INT(K, D, LO, HI) \
    int GetWeb##K() { return CheckedInt(L## #K, (D), (LO), (HI)); }
#define KYV_WEB_DEFINE_TEXT(K) \
    std::wstring GetWeb##K() { return Text(L## #K); }
KYV_WEB_INT_KEYS(KYV_WEB_DEFINE_INT)
KYV_WEB_TEXT_KEYS(KYV_WEB_DEFINE_TEXT)
#undef KYV_WEB_DEFINE_INT
#undef KYV_WEB_DEFINE_TEXT

std::wstring GetWebAncPrefix() { return Text(L"AncPrefix", Trimmed(IDS_ANC_TITLE_PREFIX, true)); }
std::wstring GetWebAncSuffix() { return Text(L"AncSuffix", Trimmed(IDS_ANC_TITLE_SUFFIX, false)); }
std::wstring GetWebDescPrefix() { return Text(L"DescPrefix", Trimmed(IDS_DESC_TITLE_PREFIX, true)); }
std::wstring GetWebDescSuffix() { return Text(L"DescSuffix", Trimmed(IDS_DESC_TITLE_SUFFIX, false)); }
std::wstring GetWebCustPrefix() { return Text(L"CustPrefix", LoadStringText(IDS_WEB_CUSTOM_PREFIX)); }
