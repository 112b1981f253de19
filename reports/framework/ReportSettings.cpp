// reports/framework/ReportSettings.cpp
// The report settings getters and setters (see ReportSettings.h).
#include "reports/framework/ReportSettings.h"

#include <cwchar>
#include <cwctype>

#include "base/CoreServices.h"
#include "ui/Options.h"
#include "ui/Profile.h"

namespace {

bool g_hiddenPedigreeChart = false;

const std::vector<ReportSettingKey>& Catalogue()
{
    static const std::vector<ReportSettingKey> keys = {
#define KYV_RS_INT(S, K, D, LO, HI) {L## #S, L## #K, kRsInt, (D), (LO), (HI)},
#define KYV_RS_TEXT(S, K) {L## #S, L## #K, kRsText, 0, 0, 0},
#define KYV_RS_TITLE(S, K, ID, TRIM) {L## #S, L## #K, kRsTitle, (ID), (TRIM), 0},
#define KYV_RS_COLOR(S, K, D) {L## #S, L## #K, kRsColor, (int)(D), 0, 0},
#define KYV_RS_FONT(K) {L"Font", L## #K, kRsFont, 0, 0, 0},
#include "reports/framework/ReportSettingKeys.h"
#undef KYV_RS_INT
#undef KYV_RS_TEXT
#undef KYV_RS_TITLE
#undef KYV_RS_COLOR
#undef KYV_RS_FONT
        // Keys with a getter of their own, listed for the walkers of the catalogue.
        {L"PedRpt", L"ChartType", kRsInt, 0, 0, 2},   // 3 only with -v
        {L"CalendarRpt", L"Year", kRsInt, 0, 0, 2100},
    };
    return keys;
}

int CheckedInt(const wchar_t* section, const wchar_t* key, int def, int lowest, int highest)
{
    const int v = Profile().GetInt(section, key, def);
    return v >= lowest && v <= highest ? v : def;   // keeps (1)
}

std::wstring TitleDefault(int stringId, int trim)
{
    std::wstring text = LoadStringText((UINT)stringId);
    if (trim == 1 || trim == 3) {
        size_t first = 0;
        while (first < text.size() && iswspace(text[first]))
            ++first;
        text.erase(0, first);
    }
    if (trim == 2 || trim == 3) {
        while (!text.empty() && iswspace(text.back()))
            text.pop_back();
    }
    if (trim == 3)
        text += L' ';
    return text;
}

std::wstring FontDefault(const wchar_t* key)
{
    CString out;
    return GetOptions().DefaultFontDescription(key, out) ? std::wstring((LPCWSTR)out) : std::wstring();
}

COLORREF ReadColor(const wchar_t* section, const wchar_t* key, COLORREF def)
{
    const std::wstring defText = FormatReportColor(def);
    const std::wstring text = Profile().GetString(section, key, defText.c_str());
    return ParseReportColor(text.c_str(), def);
}

void WriteColor(const wchar_t* section, const wchar_t* key, COLORREF color)
{
    Profile().WriteString(section, key, FormatReportColor(color).c_str());
}

} // namespace

// ---- Getters ------------------------------------------------------------------------
#define KYV_RS_INT(S, K, D, LO, HI) \
    int Get##S##K() { return CheckedInt(L## #S, L## #K, (D), (LO), (HI)); }
#define KYV_RS_TEXT(S, K) \
    std::wstring Get##S##K() { return Profile().GetString(L## #S, L## #K, L""); }
#define KYV_RS_TITLE(S, K, ID, TRIM) \
    std::wstring Get##S##K() { return Profile().GetString(L## #S, L## #K, TitleDefault((ID), (TRIM)).c_str()); }
#define KYV_RS_COLOR(S, K, D) \
    COLORREF Get##S##K() { return ReadColor(L## #S, L## #K, (COLORREF)(D)); }
#define KYV_RS_FONT(K) \
    std::wstring GetFont##K() { return Profile().GetString(L"Font", L## #K, FontDefault(L## #K).c_str()); }
#include "reports/framework/ReportSettingKeys.h"
#undef KYV_RS_INT
#undef KYV_RS_TEXT
#undef KYV_RS_TITLE
#undef KYV_RS_COLOR
#undef KYV_RS_FONT

int GetPedRptChartType()
{
    const int v = CheckedInt(L"PedRpt", L"ChartType", 0, 0, 3);
    return v == 3 && !g_hiddenPedigreeChart ? 0 : v;   // keeps (4)
}

int GetCalendarRptYear()
{
    const int v = Profile().GetInt(L"CalendarRpt", L"Year", 0);
    return v >= 100 && v <= 2100 ? v : 0;
}

void SetHiddenPedigreeChartAllowed(bool allowed) { g_hiddenPedigreeChart = allowed; }
bool IsHiddenPedigreeChartAllowed() { return g_hiddenPedigreeChart; }

void SetReportsShadeColor(COLORREF color) { WriteColor(L"Reports", L"ShadeColor", color); }
void SetReportsWallShadeColor(COLORREF color) { WriteColor(L"Reports", L"WallShadeColor", color); }
void SetReportsWallShadowColor(COLORREF color) { WriteColor(L"Reports", L"WallShadowColor", color); }
void SetCalendarRptShadeColor(COLORREF color) { WriteColor(L"CalendarRpt", L"ShadeColor", color); }
void SetCalendarRptBorderLineColor(COLORREF color) { WriteColor(L"CalendarRpt", L"BorderLineColor", color); }
void SetCalendarRptLineColor(COLORREF color) { WriteColor(L"CalendarRpt", L"LineColor", color); }
void SetCalendarRptBackColor(COLORREF color) { WriteColor(L"CalendarRpt", L"BackColor", color); }

// ---- Plain access ----------------------------------------------------------------------
int ReadReportInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    if (wcscmp(section, L"PedRpt") == 0 && wcscmp(key, L"ChartType") == 0)
        return GetPedRptChartType();
    if (wcscmp(section, L"CalendarRpt") == 0 && wcscmp(key, L"Year") == 0)
        return GetCalendarRptYear();
    const ReportSettingKey* k = FindReportSettingKey(section, key);
    if (!k || k->type != kRsInt)
        return Profile().GetInt(section, key, fallback);
    return CheckedInt(section, key, k->def, k->lowest, k->highest);
}

void WriteReportInt(const wchar_t* section, const wchar_t* key, int value)
{
    Profile().WriteInt(section, key, value);
}

void ReadReportInts(const wchar_t* section, const std::vector<ReportIntField>& fields)
{
    for (const ReportIntField& f : fields)
        *f.value = ReadReportInt(section, f.key);
}

void WriteReportInts(const wchar_t* section, const std::vector<ReportIntField>& fields)
{
    for (const ReportIntField& f : fields)
        WriteReportInt(section, f.key, *f.value);
}

std::wstring ReadReportText(const wchar_t* section, const wchar_t* key)
{
    const ReportSettingKey* k = FindReportSettingKey(section, key);
    const std::wstring def = k ? DefaultReportText(*k) : std::wstring();
    return Profile().GetString(section, key, def.c_str());
}

void WriteReportText(const wchar_t* section, const wchar_t* key, const wchar_t* text)
{
    Profile().WriteString(section, key, text ? text : L"");
}

std::wstring FormatReportColor(COLORREF color)
{
    wchar_t text[16];
    swprintf(text, 16, L"0X%lX", (unsigned long)color);
    return text;
}

COLORREF ParseReportColor(const wchar_t* text, COLORREF fallback)
{
    if (!text)
        return fallback;
    while (iswspace(*text))
        ++text;
    if (!*text || *text == L'-')
        return fallback;
    wchar_t* end = nullptr;
    const unsigned long long v = wcstoull(text, &end, 0);   // "0X" selects hexadecimal
    if (end == text)
        return fallback;   // keeps (2): not a number
    while (iswspace(*end))
        ++end;
    if (*end || v > 0xFFFFFFull)
        return fallback;
    return (COLORREF)v;
}

const std::vector<ReportSettingKey>& GetReportSettingKeys() { return Catalogue(); }

const ReportSettingKey* FindReportSettingKey(const wchar_t* section, const wchar_t* key)
{
    for (const ReportSettingKey& k : Catalogue())
        if (wcscmp(k.section, section) == 0 && wcscmp(k.key, key) == 0)
            return &k;
    return nullptr;
}

std::wstring DefaultReportText(const ReportSettingKey& key)
{
    switch (key.type) {
    case kRsTitle: return TitleDefault(key.def, key.lowest);
    case kRsFont: return FontDefault(key.key);
    case kRsColor: return FormatReportColor((COLORREF)key.def);
    default: return std::wstring();
    }
}
