// base/Units.h
// Lengths and numbers in the user's locale: millimetres with one decimal
// for metric users, inches with two for U.S. users, with the locale's
// digits, separators and negative form, and reading back what was typed.
// Unit codes: 0 millimetres, 1 inches, any other value the unit of the
// user's measurement system (0 metric, 1 U.S.; 1 when it cannot be read).
// Calls: the user default locale (GetLocaleInfoW, GetNumberFormatW); unit
// names from the language library (strings 9102 to 9104).
#ifndef KYV_BASE_UNITS_H
#define KYV_BASE_UNITS_H

#include "afx/afx.h"

#include <string>

int GetMeasureSystem();
BOOL IsMetric();
// Name of the unit (string 9103 or 9104).
CString GetMeasureUnitName(int unit);
double ConvertMeasure(double value, int fromUnit, int toUnit);
// Fills the record from the user locale; its two separator buffers must be
// set (5 characters each). 1 when every item was read, else 0.
int GetLocaleNumberFormat(NUMBERFMTW* format);
// The value in the locale's format with `decimals` (0 to 99; any other
// value keeps the locale's); empty when the locale cannot be read.
CString FormatNumber(double value, int decimals);
// The number the user typed; 0 when nothing is read.
double ParseNumber(const wchar_t* text);
CString FormatMeasure(double value, int fromUnit, int toUnit, BOOL withUnitName);
double ParseMeasure(const wchar_t* text, int defaultUnit, int targetUnit);

namespace units {

// What the functions above read from the locale, so tests can set it.
struct NumberLocale {
    int measureSystem = 1;              // 0 metric, 1 U.S.
    UINT decimals = 2;                  // LOCALE_IDIGITS
    UINT leadingZero = 1;               // LOCALE_ILZERO
    UINT grouping = 3;                  // leading number of LOCALE_SGROUPING
    std::wstring decimalSep = L".";     // at most 4 characters
    std::wstring thousandSep = L",";    // at most 4 characters
    UINT negativeOrder = 1;             // LOCALE_INEGNUMBER
    std::wstring negativeSign = L"-";   // at most 5 characters
};
// Replaces the user locale by `locale` until called with null.
void SetLocaleOverride(const NumberLocale* locale);

} // namespace units

#endif
