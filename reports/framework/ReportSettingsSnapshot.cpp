// reports/framework/ReportSettingsSnapshot.cpp
// Taking a run's settings snapshot and reading its keys by name (see
// ReportSettingsSnapshot.h).
#include "reports/framework/ReportSettingsSnapshot.h"

#include <cwchar>
#include <iterator>

#include "reports/framework/ReportSettings.h"

namespace {

// One named field of the snapshot.
struct IntField {
    const wchar_t* section;
    const wchar_t* key;
    int ReportSettingsSnapshot::*field;
};
struct TextField {
    const wchar_t* section;
    const wchar_t* key;
    std::wstring ReportSettingsSnapshot::*field;
};

#define KYV_RS_INT(S, K, D, LO, HI) {L## #S, L## #K, &ReportSettingsSnapshot::S##K},
#define KYV_RS_TEXT(S, K)
#define KYV_RS_TITLE(S, K, ID, TRIM)
#define KYV_RS_COLOR(S, K, D)
#define KYV_RS_FONT(K)
const IntField kIntFields[] = {
#include "reports/framework/ReportSettingKeys.h"
    {L"PedRpt", L"ChartType", &ReportSettingsSnapshot::PedRptChartType},
    {L"CalendarRpt", L"Year", &ReportSettingsSnapshot::CalendarRptYear},
};
#undef KYV_RS_INT
#undef KYV_RS_TEXT
#undef KYV_RS_TITLE
#undef KYV_RS_COLOR
#undef KYV_RS_FONT

#define KYV_RS_INT(S, K, D, LO, HI)
#define KYV_RS_TEXT(S, K) {L## #S, L## #K, &ReportSettingsSnapshot::S##K},
#define KYV_RS_TITLE(S, K, ID, TRIM) {L## #S, L## #K, &ReportSettingsSnapshot::S##K},
#define KYV_RS_COLOR(S, K, D)
#define KYV_RS_FONT(K) {L"Font", L## #K, &ReportSettingsSnapshot::Font##K},
const TextField kTextFields[] = {
#include "reports/framework/ReportSettingKeys.h"
};
#undef KYV_RS_INT
#undef KYV_RS_TEXT
#undef KYV_RS_TITLE
#undef KYV_RS_COLOR
#undef KYV_RS_FONT

template <typename Field>
const Field* Find(const Field* begin, const Field* end, const wchar_t* section, const wchar_t* key)
{
    for (const Field* f = begin; f != end; ++f)
        if (wcscmp(f->section, section) == 0 && wcscmp(f->key, key) == 0)
            return f;
    return nullptr;
}

} // namespace

ReportSettingsSnapshot ReportSettingsSnapshot::Read()
{
    ReportSettingsSnapshot s;
#define KYV_RS_INT(S, K, D, LO, HI) s.S##K = Get##S##K();
#define KYV_RS_TEXT(S, K) s.S##K = Get##S##K();
#define KYV_RS_TITLE(S, K, ID, TRIM) s.S##K = Get##S##K();
#define KYV_RS_COLOR(S, K, D) s.S##K = Get##S##K();
#define KYV_RS_FONT(K) s.Font##K = GetFont##K();
#include "reports/framework/ReportSettingKeys.h"
#undef KYV_RS_INT
#undef KYV_RS_TEXT
#undef KYV_RS_TITLE
#undef KYV_RS_COLOR
#undef KYV_RS_FONT
    s.PedRptChartType = GetPedRptChartType();
    s.CalendarRptYear = GetCalendarRptYear();
    return s;
}

int ReportSettingsSnapshot::Int(const wchar_t* section, const wchar_t* key, int fallback) const
{
    const IntField* f = Find(std::begin(kIntFields), std::end(kIntFields), section, key);
    return f ? this->*(f->field) : fallback;
}

std::wstring ReportSettingsSnapshot::Text(const wchar_t* section, const wchar_t* key) const
{
    const TextField* f = Find(std::begin(kTextFields), std::end(kTextFields), section, key);
    return f ? this->*(f->field) : std::wstring();
}
