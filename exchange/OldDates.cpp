// exchange/OldDates.cpp
// Old dates into date values (see OldDates.h for the old form).
#include "exchange/OldDates.h"

#include "base/CoreServices.h"
#include "exchange/OldFileFormat.h"
#include "lang/KyvRes.h"

namespace {

bool IsText(const uint8_t* old) { return (old[0] & 1) != 0; }

bool IsBlank(const uint8_t* old)
{
    for (int i = 0; i < 6; ++i)
        if (old[i]) return false;
    return true;
}

int Qualifier(int code, char letter)
{
    switch (code) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    case 4: return 5;
    case 6: return 4;
    case 5:
        // The ordinance's own value: submitted for a baptism, in process for
        // an endowment. The sealings get none: the date library's codes 8
        // and 9 are BC (which would negate the year) and "from" (which makes
        // a single date a range without its end, so the date would be lost).
        switch (letter) {
        case 'A': return 6;
        case 'E': return 7;
        default: return 0;
        }
    default: return 0;
    }
}

int StatusWord(int month)
{
    if (month >= 13 && month <= 26) return month - 12;
    if (month == 27) return 16;
    if (month == 29) return 15;
    return 0;
}

// One date part into the value's first or second part; false when the
// numbers cannot be a date.
bool SetPart(CDateValue& v, bool second, int year, int month, int day)
{
    if (month > 12 || day > 31 || (day && !month)) return false;
    if (year != 0 && (year < -4000 || year > 3000)) return false;
    uint32_t flags = 0;
    if (year == 0) flags |= DATE_NO_YEAR;
    else if ((second ? v.SetYear2(year) : v.SetYear(year)) != 0) return false;
    if (month) {
        if ((second ? v.SetMonth2(month) : v.SetMonth(month)) != 0) return false;
    } else {
        flags |= DATE_NO_MONTH;
    }
    if (day) {
        if ((second ? v.SetDay2(day) : v.SetDay(day)) != 0) return false;
    } else {
        flags |= DATE_NO_DAY;
    }
    if (flags) {
        if (second) v.SetFlags2(v.GetFlags2() | flags);
        else v.SetFlags(v.GetFlags() | flags);
    }
    return true;
}

bool PartsDate(const uint8_t* old, char letter, CDate& out)
{
    CDateValue& v = out.Value();
    const int month = old[2] >> 3;
    if (month >= 13 && month <= 29) {
        if (const int s = StatusWord(month)) v.SetStatus(s);
        return true;
    }
    const int magnitude = (old[0] | old[1] << 8) >> 3;
    const int year = (old[0] & 4) ? -magnitude : magnitude;
    const int day = old[3] >> 3, month2 = old[4] >> 3, span = old[5];
    if (year == 0 && month == 0 && day == 0 && month2 == 0 && span == 0) return true;
    if (!SetPart(v, false, year, month, day)) return false;
    if (span > 0 || month2 > 0) {
        if (!SetPart(v, true, year + span, month2, 0)) return false;
    }
    if (const int q = Qualifier(old[4] & 7, letter)) v.SetQualifier(q);
    if (old[2] & 4) v.SetExtraFlag(TRUE);
    return true;
}

// The date as text: a text date's string, a parts date formatted.
std::wstring DateText(const uint8_t* old, char letter, const OldStringReader& read, bool* refused)
{
    if (IsText(old)) {
        const int32_t pos = OldDword(old + 2);
        return pos > 0 ? read(pos) : std::wstring();
    }
    CDate d;
    if (!PartsDate(old, letter, d)) *refused = true;
    return std::wstring((const wchar_t*)d.FormatText(true));
}

} // namespace

bool ConvertOldDate(const uint8_t* old, char letter, const OldStringReader& read, CDate& out)
{
    out.Clear();
    if (IsBlank(old)) return true;
    if (IsText(old)) {
        const int32_t pos = OldDword(old + 2);
        if (pos > 0) {
            const std::wstring text = read(pos);
            if (!text.empty()) out.SetText(text.c_str());
        }
        return true;
    }
    if (!PartsDate(old, letter, out)) {
        out.Clear();
        return false;
    }
    return true;
}

bool ConvertOldPeriod(const uint8_t* first, const uint8_t* second, char letter, const OldStringReader& read,
                      CDate& out)
{
    if (second[0] == 0) return ConvertOldDate(first, letter, read, out);
    out.Clear();
    if (!IsText(first) && !IsText(second)) {
        // Both as parts: a range of the two dates, qualifier 9.
        CDate a, b;
        if (!PartsDate(first, letter, a) || !PartsDate(second, letter, b)) return false;
        CDateValue& v = out.Value();
        if (!SetPart(v, false, a.GetYear(), a.Value().GetMonth(), a.Value().GetDay()) ||
            !SetPart(v, true, b.GetYear(), b.Value().GetMonth(), b.Value().GetDay())) {
            out.Clear();
            return false;
        }
        v.SetQualifier(9);
        return true;
    }
    if (IsText(second) && OldDword(second + 2) <= 0) return ConvertOldDate(first, letter, read, out);
    bool refused = false;
    const std::wstring a = DateText(first, letter, read, &refused);
    const std::wstring b = DateText(second, letter, read, &refused);
    if (refused) return false;
    CString text;
    text.FormatMessage(LoadStringText(IDS_OLD_PERIOD_FORM).c_str(), a.c_str(), b.c_str());
    out.SetText(text);
    return true;
}
