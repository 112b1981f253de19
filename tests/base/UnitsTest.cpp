// tests/base/UnitsTest.cpp
// Unit conversion, locale number formatting and reading typed numbers and
// lengths, on a fixed U.S. and a fixed metric (German-style) locale.
#include <gtest/gtest.h>

#include "tests/support/LanguageLibraryScope.h"
#include "base/Units.h"

namespace {

// Checks conversion between millimetres, unit 0, and inches, unit 1, along with number formatting
// and the reading of typed text. The expected texts depend on the locale, so each test installs a
// fixed one through LocaleScope and the machine's own settings play no part. A default-built
// locale serves as the U.S. one, and MetricLocale changes it. Tests that involve unit names also
// load the language library.
units::NumberLocale UsLocale() { return units::NumberLocale(); }

units::NumberLocale MetricLocale()
{
    units::NumberLocale l;
    l.measureSystem = 0;
    // Both separators change together, since a comma for decimals alone would clash with the U.S.
    // thousands comma.
    l.decimalSep = L",";
    l.thousandSep = L".";
    return l;
}

// Installs a locale for one test.
struct LocaleScope {
    // The library is given the address of this copy, so it must live as long as the override. The
    // destructor sets null, not the previous locale, so scopes cannot be nested.
    units::NumberLocale locale;
    explicit LocaleScope(const units::NumberLocale& l) : locale(l) { units::SetLocaleOverride(&locale); }
    ~LocaleScope() { units::SetLocaleOverride(nullptr); }
};

} // namespace

TEST(Units, Conversion)
{
    LocaleScope us(UsLocale());
    EXPECT_DOUBLE_EQ(ConvertMeasure(2, 1, 0), 50.8);
    EXPECT_NEAR(ConvertMeasure(25.4, 0, 1), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(ConvertMeasure(3, 0, 0), 3);
    EXPECT_DOUBLE_EQ(ConvertMeasure(2, -1, 0), 50.8) << "-1 is the measurement system's unit (U.S.)";
    EXPECT_FALSE(IsMetric());
}

TEST(Units, FormatMeasureFollowsTheMeasurementSystem)
{
    LanguageLibraryScope lang;
    {
        LocaleScope us(UsLocale());
        // Unit -1 resolves to inches here: 25.4 mm is 1 inch, shown with two decimals. The metric
        // block below shows one.
        EXPECT_EQ(FormatMeasure(25.4, 0, -1, TRUE), L"1.00 in");
        EXPECT_EQ(FormatMeasure(25.4, 0, 0, FALSE), L"25.40") << "two decimals on a U.S. system, any unit";
    }
    {
        LocaleScope metric(MetricLocale());
        EXPECT_EQ(FormatMeasure(1, 1, -1, TRUE), L"25,4 mm");
        EXPECT_EQ(FormatNumber(1234.5, 2), L"1.234,50");
    }
}

TEST(Units, FormatNumberDecimals)
{
    LocaleScope us(UsLocale());
    EXPECT_EQ(FormatNumber(1234.5, 100), L"1,234.50") << "out of range keeps the locale's";
    EXPECT_EQ(FormatNumber(1234.5, -1), L"1,234.50");
    EXPECT_EQ(FormatNumber(1234.5, 0), L"1,235");
    EXPECT_EQ(FormatNumber(-0.25, 3), L"-0.250");
}

TEST(Units, ParseNumber)
{
    struct Case { const wchar_t* text; double expected; const char* why; };
    {
        LocaleScope us(UsLocale());
        // A thousands separator is skipped only when more follows: 1,234.5 reads as 1234.5, but
        // 12, stops at the comma.
        const Case cases[] = {
            {L"(12", 12, "opening parenthesis without a closing one"},
            {L"(12)", -12, "parentheses mean negative"},
            {L".5", 0.5, "leading decimal separator"},
            {L"12abc", 12, "letters end the number"},
            {L"-3.25", -3.25, "negative sign"},
            {L"3-", -3, "negative sign anywhere"},
            {L"1,234.5", 1234.5, "thousands separator skipped"},
            {L"12,", 12, "separator at the end is not skipped and ends the number"},
            {L"x", 0, "no digits"},
            {L"  7 mm", 7, "blanks before the digits"},
        };
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.expected) << c.why;
    }
    {
        LocaleScope metric(MetricLocale());
        EXPECT_DOUBLE_EQ(ParseNumber(L"1.234,5"), 1234.5);
        EXPECT_DOUBLE_EQ(ParseNumber(L",5"), 0.5);
    }
}

TEST(Units, ParseMeasure)
{
    LanguageLibraryScope lang;
    LocaleScope us(UsLocale());
    // The second argument is the unit for text that names none, the third the unit of the result:
    // 2.5 cm is 25 mm, and 25 / 25.4 is 0.984252 inches.
    EXPECT_DOUBLE_EQ(ParseMeasure(L"2.5 cm", 1, 0), 25) << "centimetres to millimetres";
    EXPECT_NEAR(ParseMeasure(L"2.5 cm", 0, 1), 0.984252, 1e-6) << "centimetres to inches";
    EXPECT_DOUBLE_EQ(ParseMeasure(L"2 in", 0, 0), 50.8) << "the unit name wins over the default";
    EXPECT_DOUBLE_EQ(ParseMeasure(L"3", 0, 0), 3) << "default unit";
    EXPECT_DOUBLE_EQ(ParseMeasure(L"10 MM", 1, 0), 10) << "names compared in upper case";
}
