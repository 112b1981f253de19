// collect/web/WebSettings.cpp
// See WebSettings.h. Keeps its invariants (1)-(3).
#include "collect/web/WebSettings.h"

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "lang/KyvRes.h"
#include "lang/ids/web.h"
#include "ui/Profile.h"

#include <cwctype>
#include <map>

namespace {

const wchar_t kSection[] = L"Web";

// The values read while a WebSettingsRun lives, keeps (4); the end of the
// outermost run forgets them.
struct RunValues {
    // Empties both maps but leaves depth alone, since the run's destructor has already counted it
    // down.
    void Free()
    {
        ints.clear();
        texts.clear();
    }
    // Number of WebSettingsRun objects alive. At zero the getters neither look in the maps nor
    // fill them.
    int depth = 0;
    std::map<std::wstring, int> ints;
    std::map<std::wstring, std::wstring> texts;
};

RunValues& Kept()
{
    static RunValues kept;
    return kept;
}

// Looks in the kept values first, then in the profile. For Photos (default 1, range 0 to 2) a
// stored 7 reads as 1, while a stored 2 is returned as it is.
int CheckedInt(const wchar_t* key, int def, int lowest, int highest)
{
    RunValues& run = Kept();
    if (run.depth) {
        const auto kept = run.ints.find(key);
        if (kept != run.ints.end())
            return kept->second;
    }
    int v = Profile().GetInt(kSection, key, def);
    v = v >= lowest && v <= highest ? v : def;   // keeps (1)
    // The value is kept after the range check, so a later hit can be returned without testing it
    // again.
    if (run.depth)
        run.ints[key] = v;
    return v;
}

std::wstring Text(const wchar_t* key, const std::wstring& def = std::wstring())
{
    RunValues& run = Kept();
    if (run.depth) {
        const auto kept = run.texts.find(key);
        if (kept != run.texts.end())
            return kept->second;
    }
    std::wstring v = Profile().GetString(kSection, key, def.c_str());
    if (run.depth)
        run.texts[key] = v;
    return v;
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

// X(Photos, 1, 0, 2) expands to GetWebPhotos, which reads the key "Photos". The getter's name and
// the profile key come from the same token, so renaming one abandons the stored setting.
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

WebSettingsRun::WebSettingsRun() { ++Kept().depth; }

WebSettingsRun::~WebSettingsRun()
{
    // With two nested runs the depth goes 2, 1, 0. The inner end keeps the values and only the
    // outer one frees them.
    RunValues& kept = Kept();
    if (--kept.depth == 0)
        kept.Free();
}

std::wstring GetWebRunFilePrefix()
{
    RunValues& run = Kept();
    if (!run.depth)
        return GetWebFilePrefix();
    // The leading line break gives this entry a map key that none of the getters here uses, so it
    // cannot be mistaken for a raw text.
    const auto kept = run.texts.find(L"\nFilePrefix");   // the checked prefix, apart from the stored text
    if (kept != run.texts.end())
        return kept->second;
    return run.texts[L"\nFilePrefix"] = GetWebFilePrefix();
}
