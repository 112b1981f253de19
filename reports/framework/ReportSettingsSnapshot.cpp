// reports/framework/ReportSettingsSnapshot.cpp
// Taking a run's settings snapshot and reading its keys by name (see
// ReportSettingsSnapshot.h).
#include "reports/framework/ReportSettingsSnapshot.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include "reports/framework/ReportSettings.h"
#include "ui/ProfileSettings.h"

namespace {

// One named field of the snapshot.
struct IntField {
    const wchar_t* section;
    const wchar_t* key;
    // A pointer to member names the field without an object, so one constant table serves each
    // snapshot that Int is called on.
    int ReportSettingsSnapshot::*field;
};
struct TextField {
    const wchar_t* section;
    const wchar_t* key;
    std::wstring ReportSettingsSnapshot::*field;
};

// Only integer rows yield an entry here; the other four macros are defined empty because the key
// list uses them too. A colour has no entry in either table, so it is reached by its field, not by
// name.
#define KYV_RS_INT(S, K, D, LO, HI) {L## #S, L## #K, &ReportSettingsSnapshot::S##K},
#define KYV_RS_TEXT(S, K)
#define KYV_RS_TITLE(S, K, ID, TRIM)
#define KYV_RS_COLOR(S, K, D)
#define KYV_RS_FONT(K)
// The two entries after the include are added by hand, since those keys have getters of their own
// and no integer row in the key list.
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

// Text, title and font rows share this table because their fields are all wide strings; a font's
// section is the fixed word Font.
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

// Orders fields by section, then key.
template <typename Field>
bool Before(const Field& a, const wchar_t* section, const wchar_t* key)
{
    const int bySection = wcscmp(a.section, section);
    return bySection < 0 || (bySection == 0 && wcscmp(a.key, key) < 0);
}

// The field of a key by binary search over a sorted copy of the table
// (renderers read keys by name for every box of a chart), null when none.
template <typename Field, size_t N>
const Field* Find(const Field (&table)[N], const wchar_t* section, const wchar_t* key)
{
    // Built once per instantiation, from the table of the first call. The integer and text tables
    // have different Field types, so each gets its own copy; a second table of the same type and
    // size would wrongly share it.
    static const std::vector<Field> sorted = [&table] {
        std::vector<Field> v(std::begin(table), std::end(table));
        std::sort(v.begin(), v.end(), [](const Field& a, const Field& b) { return Before(a, b.section, b.key); });
        return v;
    }();
    // The searched value 0 is a dummy that the comparison ignores; the section and key come in
    // through the capture.
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), 0, [section, key](const Field& f, int) {
        return Before(f, section, key);
    });
    // The search stops at the first entry not below the key, which may be a neighbour or the end,
    // so both names are compared again, case included.
    if (at == sorted.end() || wcscmp(at->section, section) != 0 || wcscmp(at->key, key) != 0)
        return nullptr;
    return &*at;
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
    s.Options = GetOptions();
    // Options is the snapshot's own copy, so emptying the password here leaves the program's
    // record as it was.
    s.Options.m_strPwd.Empty();   // keeps (3)
    s.HideShade = GetHideShade();
    return s;
}

int ReportSettingsSnapshot::Int(const wchar_t* section, const wchar_t* key, int fallback) const
{
    const IntField* f = Find(kIntFields, section, key);
    return f ? this->*(f->field) : fallback;
}

std::wstring ReportSettingsSnapshot::Text(const wchar_t* section, const wchar_t* key) const
{
    // An unknown key and a stored empty text both come back empty, so a caller cannot tell them
    // apart.
    const TextField* f = Find(kTextFields, section, key);
    return f ? this->*(f->field) : std::wstring();
}
