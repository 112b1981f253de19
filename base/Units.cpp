// base/Units.cpp
// Measurement units and locale numbers (see Units.h).
#include "base/Units.h"

#include <cwchar>
#include <cwctype>
#include <cstdlib>

#include "lang/KyvRes.h"

namespace {

// Formats lengths and numbers by the user's regional settings and reads typed text back into
// numbers. GetMeasureSystem, GetLocaleNumberFormat and ParseNumber look at g_override first and
// ask Windows only when it is null; the other functions get their settings through these three.
// FormatMeasure converts and then formats, while ParseMeasure parses and then converts from the
// unit whose name it finds in the text. The override is held as a bare pointer, so its record must
// outlive its use here.
const units::NumberLocale* g_override = nullptr;

// ok is only ever cleared, never set, so a caller can make several reads with one flag and test it
// once at the end.
UINT LocaleInt(LCTYPE type, bool& ok)
{
    wchar_t buf[16] = L"";
    if (!::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 16)) {
        ok = false;
        return 0;
    }
    return (UINT)_wtoi(buf);
}

bool LocaleText(LCTYPE type, wchar_t* buf, int capacity)
{
    buf[0] = 0;
    return ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, capacity) != 0;
}

// Folds case for the searches in ParseNumber and ParseMeasure. Null becomes an empty string.
std::wstring Upper(const wchar_t* text)
{
    std::wstring s(text ? text : L"");
    if (!s.empty())
        ::CharUpperBuffW(&s[0], (DWORD)s.size());
    return s;
}

// Replaces the "user's own unit" codes by a real one, so that callers can compare two units
// directly.
int ResolveUnit(int unit)
{
    return unit == 0 || unit == 1 ? unit : GetMeasureSystem();
}

} // namespace

void units::SetLocaleOverride(const NumberLocale* locale) { g_override = locale; }

int GetMeasureSystem()
{
    if (g_override)
        return g_override->measureSystem;
    bool ok = true;
    UINT m = LocaleInt(LOCALE_IMEASURE, ok);
    return ok ? (int)m : 1;
}

BOOL IsMetric() { return GetMeasureSystem() == 0; }

CString GetMeasureUnitName(int unit)
{
    CString name;
    name.LoadString(ResolveUnit(unit) == 0 ? IDS_UNIT_MILLIMETRES : IDS_UNIT_INCHES);
    return name;
}

double ConvertMeasure(double value, int fromUnit, int toUnit)
{
    fromUnit = ResolveUnit(fromUnit);
    toUnit = ResolveUnit(toUnit);
    if (fromUnit == toUnit)
        return value;
    // The second factor is 1 / 25.4: 2 inches give 50.8 mm, and 50.8 mm give 2 inches again.
    return fromUnit == 1 ? value * 25.4 : value * 0.03937007874015748;
}

int GetLocaleNumberFormat(NUMBERFMTW* f)
{
    if (g_override) {
        f->NumDigits = g_override->decimals;
        f->LeadingZero = g_override->leadingZero;
        f->Grouping = g_override->grouping;
        // Four characters at most are copied into the five, which leaves room for the terminating
        // zero.
        wcsncpy(f->lpDecimalSep, g_override->decimalSep.substr(0, 4).c_str(), 5);
        wcsncpy(f->lpThousandSep, g_override->thousandSep.substr(0, 4).c_str(), 5);
        f->NegativeOrder = g_override->negativeOrder;
        return 1;
    }
    bool ok = true;
    f->NumDigits = LocaleInt(LOCALE_IDIGITS, ok);
    f->LeadingZero = LocaleInt(LOCALE_ILZERO, ok);
    f->Grouping = LocaleInt(LOCALE_SGROUPING, ok);   // "3;0" reads as 3
    // The read stands before "&& ok" so that it runs even after an earlier failure.
    ok = LocaleText(LOCALE_SDECIMAL, f->lpDecimalSep, 5) && ok;
    ok = LocaleText(LOCALE_STHOUSAND, f->lpThousandSep, 5) && ok;
    f->NegativeOrder = LocaleInt(LOCALE_INEGNUMBER, ok);
    return ok ? 1 : 0;
}

CString FormatNumber(double value, int decimals)
{
    // Room for the largest double: 309 digits, a sign, the point and six decimals.
    wchar_t printed[400];
    swprintf(printed, 400, L"%lf", value);
    wchar_t dec[5], thou[5];
    NUMBERFMTW f{};
    f.lpDecimalSep = dec;
    f.lpThousandSep = thou;
    if (!GetLocaleNumberFormat(&f))
        return CString();
    // Must follow GetLocaleNumberFormat, which sets NumDigits itself.
    if (decimals >= 0 && decimals <= 99)
        f.NumDigits = (UINT)decimals;
    wchar_t out[32] = L"";
    if (!::GetNumberFormatW(LOCALE_SYSTEM_DEFAULT, 0, printed, &f, out, 32))
        return CString();
    return CString(out);
}

double ParseNumber(const wchar_t* text)
{
    std::wstring negative = L"-";
    wchar_t buf[6] = L"";
    if (g_override)
        negative = g_override->negativeSign.substr(0, 5);
    else if (LocaleText(LOCALE_SNEGATIVESIGN, buf, 6) && buf[0])
        negative = buf;
    wchar_t dec[5], thou[5];
    NUMBERFMTW f{};
    f.lpDecimalSep = dec;
    f.lpThousandSep = thou;
    if (!GetLocaleNumberFormat(&f) || !text)
        return 0;
    const std::wstring decimalSep(dec), thousandSep(thou);
    const size_t len = wcslen(text);

    std::wstring result;
    // The sign counts wherever it stands, so "5-" reads as -5. It goes in first because wcstod
    // expects it in front.
    if (!negative.empty() && Upper(text).find(Upper(negative.c_str())) != std::wstring::npos)
        result = L"-";
    bool digits = false, decimalSeen = false, openParen = false;
    for (size_t i = 0; i < len;) {
        wchar_t c = text[i];
        // Tested before the thousands separator, and only until the first match. The locale's
        // separator becomes the point that wcstod reads.
        if (!decimalSeen && !decimalSep.empty() && wcsncmp(text + i, decimalSep.c_str(), decimalSep.size()) == 0) {
            result += L'.';
            decimalSeen = true;
            i += decimalSep.size();
            continue;
        }
        if (iswdigit(c)) {
            result += c;
            digits = true;
            ++i;
            continue;
        }
        // A separator is skipped only when text follows it; at the very end it is left to the
        // checks below.
        if (!thousandSep.empty() && i + thousandSep.size() < len &&
            wcsncmp(text + i, thousandSep.c_str(), thousandSep.size()) == 0) {
            i += thousandSep.size();
            continue;
        }
        if (c == L'(' && !digits && !openParen) {
            openParen = true;
            ++i;
            continue;
        }
        if (c == L')') {
            if (!digits) {
                ++i;
                continue;
            }
            // Brackets mean a negative number: "(1,234.5)" with U.S. separators gives -1234.5. The
            // test of result[0] keeps "(-5)" from getting two signs.
            if (openParen && (result.empty() || result[0] != L'-'))
                result.insert(result.begin(), L'-');
            if (openParen)
                break;
        }
        // Text before the first digit is passed over, but after it any other character ends the
        // number, as the space does in "12 mm".
        if (digits)
            break;
        ++i;
    }
    if (!digits)
        return 0;
    return wcstod(result.c_str(), nullptr);
}

CString FormatMeasure(double value, int fromUnit, int toUnit, BOOL withUnitName)
{
    double converted = ConvertMeasure(value, fromUnit, toUnit);
    // The number of decimals follows the user's measurement system, not toUnit.
    CString text = FormatNumber(converted, IsMetric() ? 1 : 2);
    if (withUnitName)
        text += GetMeasureUnitName(toUnit);
    return text;
}

double ParseMeasure(const wchar_t* text, int defaultUnit, int targetUnit)
{
    double value = ParseNumber(text);
    std::wstring upper = Upper(text);
    auto contains = [&](UINT id) {
        CString name;
        name.LoadString(id);
        std::wstring u = Upper(name);
        // An empty name would be found in every text, so a string that did not load must not
        // match.
        return !u.empty() && upper.find(u) != std::wstring::npos;
    };
    int unit = defaultUnit;
    if (contains(IDS_UNIT_MILLIMETRES))
        unit = 0;
    else if (contains(IDS_UNIT_INCHES))
        unit = 1;
    // Centimetres have no unit code, so the value is converted as millimetres and scaled: 2 cm to
    // millimetres is 2 * 10 = 20. This test overrides the unit found above.
    if (contains(IDS_UNIT_CENTIMETRES))
        return ConvertMeasure(value, 0, targetUnit) * 10;
    return ConvertMeasure(value, unit, targetUnit);
}
