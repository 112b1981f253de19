// app/PreferencesRules.cpp
// Window-free rules of the Preferences pages (see the header).
#include "app/PreferencesRules.h"

#include "dates/Date.h"

// Checks a drive root, limits the info-box delay, and translates a date picture to and from combo
// indexes. The positions in the four text tables are the index values of DatePictureChoice:
// reading a picture searches the tables, applying a choice subscripts them. Reordering a table
// would therefore change what a stored index means.
bool IsRemovableDriveRoot(const std::wstring& text)
{
    if (text.size() != 3 || text[1] != L':' || text[2] != L'\\')
        return false;
    return ::GetDriveTypeW(text.c_str()) == DRIVE_REMOVABLE;
}

int InfoDelayToMilliseconds(int tenths)
{
    // Limiting comes before the multiplication, so the result stays within 0..60000: -5 gives 0,
    // 25 gives 2500 and 900 gives 60000.
    if (tenths < 0)
        tenths = 0;
    if (tenths > kMaxInfoDelayTenths)
        tenths = kMaxInfoDelayTenths;
    return tenths * 100;
}

namespace {

const wchar_t* const kOrders[] = {L"MDY", L"DMY", L"YMD"};
const wchar_t* const kDays[] = {L"d/d2", L"dd/dd2"};
const wchar_t* const kMonths[] = {L"m/m2", L"mm/mm2", L"Mmm/Mmm2", L"MMM/MMM2"};
const wchar_t* const kSeparators[] = {L"  ", L"--", L"//", L".."};

// Index of the text in the table, or fallback.
template <size_t N>
int IndexOf(const wchar_t* const (&table)[N], const CString& text, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (text == table[i])
            return (int)i;
    return fallback;
}

} // namespace

DatePictureChoice ReadDatePictureChoice(const CString& picture)
{
    CDatePatternParts parts;
    SplitDatePattern(picture, parts);
    DatePictureChoice c;
    c.order = parts.order == L"DMY" ? 1 : parts.order == L"YMD" ? 2 : 0;
    c.day = IndexOf(kDays, parts.day, 0);
    c.month = IndexOf(kMonths, parts.month, 2);
    c.separator = IndexOf(kSeparators, parts.separators, 0);
    return c;
}

CString ApplyDatePictureChoice(const CString& picture, DatePictureChoice& choice)
{
    // This writes through the reference, so the caller can show the forced value: month 2 with
    // separator 1 comes back with separator 0.
    if (IsTextualMonth(choice.month))
        choice.separator = 0;   // (3)
    CDatePatternParts parts;
    SplitDatePattern(picture, parts);
    // Out-of-range indexes fall back to the same items as in reading, but only in the picture;
    // choice keeps the value it came with.
    parts.order = kOrders[choice.order >= 0 && choice.order < 3 ? choice.order : 0];
    parts.day = kDays[choice.day == 1 ? 1 : 0];
    parts.month = kMonths[choice.month >= 0 && choice.month < 4 ? choice.month : 2];
    parts.separators = kSeparators[choice.separator >= 0 && choice.separator < 4 ? choice.separator : 0];
    return JoinDatePattern(parts);
}
