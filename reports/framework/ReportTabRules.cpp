// reports/framework/ReportTabRules.cpp
// The window-free rules of the Reports sheet (ReportTabRules.h).
#include "reports/framework/ReportTabRules.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {
const int64_t kInt32Max = 0x7FFFFFFF;

// The factor between a chart's number and its continuations' numbers: 8, 16 or 32 for 4, 5 or 6
// generations. Other counts are brought into 4 to 6 first, so the shift stays small and the
// divisor is never zero.
int64_t ChartBase(int gensPerChart)
{
    const int g = std::min(6, std::max(4, gensPerChart));
    return (int64_t)1 << (g - 1);
}
} // namespace

int32_t MaxPedigreeChartNumber(int gensPerChart)
{
    // Solves b (n - 1) + 2 <= INT32_MAX for n. With 4 generations the result is 268435456, whose
    // first continuation is 2147483642; one chart more would pass the limit.
    return (int32_t)((kInt32Max - 2) / ChartBase(gensPerChart) + 1);
}

int32_t ClampPedigreeNumber(int64_t value)
{
    return (int32_t)std::min(kInt32Max, std::max<int64_t>(1, value));
}

// With 4 generations, chart 2 gives c = 8, so position 8 on chart 1, and its first continuation is
// 10. Chart 10 gives c = 16, which leads back to position 8 on chart 2.
PedigreeNumbers DerivePedigreeNumbers(int64_t chartNumber, int gensPerChart)
{
    PedigreeNumbers out;
    const int64_t n = std::min<int64_t>(MaxPedigreeChartNumber(gensPerChart), std::max<int64_t>(1, chartNumber));
    out.chart = (int32_t)n;
    // Chart 1 keeps the struct's defaults, because the formula below would give it previous chart
    // 0.
    if (n == 1)
        return out;
    const int64_t b = ChartBase(gensPerChart);
    const int64_t c = n + b - 2;
    out.prevPosition = (int32_t)(c % b + b);
    out.prevChart = (int32_t)(c / b);
    out.nextChart = (int32_t)(b * (n - 1) + 2);
    return out;
}

int PedigreeGenerationCap(int chartType, int numbering, const wchar_t* gensText)
{
    // The text is compared exactly, so any spelling other than a bare 4, 5 or 6 ends at 999 as
    // well.
    if (chartType != 1 || numbering != 0 || !gensText)
        return 999;
    if (!wcscmp(gensText, L"4"))
        return 34;
    if (!wcscmp(gensText, L"5"))
        return 37;
    if (!wcscmp(gensText, L"6"))
        return 36;
    return 999;
}

int PedigreeLoadCap(const wchar_t* gensText)
{
    // Unlike PedigreeGenerationCap this looks at neither chart type nor numbering, and a null text
    // takes the 37 at the end.
    if (gensText && !wcscmp(gensText, L"4"))
        return 34;
    if (gensText && !wcscmp(gensText, L"6"))
        return 36;
    return 37;
}

PedigreeSwitches GetPedigreeSwitches(int chartType)
{
    switch (chartType) {
    case 0: return {true, false, true};
    case 1: return {true, true, true};
    case 3: return {false, false, true};
    // Type 2 and any unknown type turn all three groups off.
    default: return {false, false, false};
    }
}

ReportSize GetMinimumReportSizeOf(int tab, bool wallChart)
{
    switch (tab) {
    case 1: return {6000, 6500};
    case 2: return {6000, 5000};
    case 3:
    case 4: return wallChart ? ReportSize{2500, 3000} : ReportSize{4000, 3000};
    case 5:
    case 7: return {3500, 3500};
    case 6: return {6500, 5000};
    // The lists and the custom report lay their columns out from the
    // page's right edge and give the name column (the custom report: its
    // lines) what is left, so they print on a page a little narrower than
    // 7.5 inches: A4 less the default list margins (0.4 inch a side) is
    // 7.46 inches as the printable area is worked out, and is accepted.
    case 8:
    case 9: return {7400, 3500};
    case 10: return {6000, 6000};
    // A tab without an entry gets a zero minimum, which any printable area meets.
    default: return {0, 0};
    }
}

bool ReportFitsArea(int areaWidth, int areaHeight, ReportSize minimum, bool large)
{
    // The area is in hundredths here and the minimum in thousandths: 6000 by 6500 is compared as
    // 600 by 650. An exact fit is accepted in both branches.
    if (large)
        return areaWidth >= minimum.width / 10 && areaHeight >= minimum.height / 10;
    return areaWidth >= minimum.width && areaHeight >= minimum.height;
}

int MarginToPageSetup(int thousandths, bool metric)
{
    // The rounding is done in tenths of a millimetre before the factor 10: 400 (0.4 inch) is 101.6
    // tenths, becomes 102 and is returned as 1020.
    if (metric)
        return (int)(thousandths * 25.4 * 0.01 + 0.5) * 10;
    // The value stays in thousandths but is rounded to a whole hundredth of an inch: 404 gives
    // 400, 405 gives 410.
    return (thousandths + 5) / 10 * 10;
}

int MarginFromPageSetup(int value, bool metric)
{
    // Because of the rounding on the way out, a metric trip need not return the same number: 400
    // goes out as 1020 and comes back as 402, which then stays 402.
    return metric ? (int)(value * 0.03937007874015748 * 10 + 0.5) : value;
}

int AcceptChartIndent(double inches)
{
    // The self-comparison fails only for NaN. Both tests come before the cast, since converting
    // NaN or a huge double to int is undefined.
    if (!(inches == inches) || inches < 0 || inches > 100)
        return -1;
    const int value = (int)(inches * 1000);
    return value >= 98 && value <= 1000 ? value : -1;
}

std::wstring ComposeTitle(const std::wstring& prefix, const std::wstring& name, const std::wstring& suffix)
{
    std::wstring out = prefix;
    // With nothing to follow it, the prefix is returned untouched, including a trailing blank it
    // may have.
    if (name.empty() && suffix.empty())
        return out;
    auto blank = [&out] {
        if (!out.empty() && out.back() != L' ')
            out += L' ';
    };
    // With an empty name this blank already separates the suffix, and the second call adds none
    // because the text then ends in one.
    blank();
    out += name;
    if (!suffix.empty()) {
        blank();
        out += suffix;
    }
    return out;
}

int EstimateWallChartBoxWidth(const WallChartBoxInputs& in)
{
    int extra = 0, minContent = 0;
    // A photo place above 2 only sets a least width for the content; otherwise the photo's width
    // and 50 more are added to the text's.
    if (in.photoOpt) {
        if (in.photoPlace > 2)
            minContent = in.photoX;
        else
            extra += in.photoX + 50;
    }
    if (in.box) {
        if (in.boxCorner == 0)
            extra += 100;
        else if (in.boxCorner == 1)
            extra += 40;
        if (in.boxLine)
            extra += 60;
    }
    int width = extra + std::max(std::max(in.text1Width, in.text2Width), minContent);
    if (in.box) {
        if (in.boxCorner) {
            // The corner radius in inches grows with the width so far. At width 1000 it is 0.1, so
            // corner 1 adds 82 (twice the diagonal's excess over the radius, truncated) and higher
            // values add 200.
            const double r = std::pow(width * 0.001, 0.33) * 0.1;
            if (in.boxCorner == 1)
                width += (int)(2 * (std::sqrt(2.0) * r - r) * 1000);
            else
                width += (int)(2 * r * 1000);
        }
        if (in.boxShadow)
            width += 80;
    } else {
        width += 60;
    }
    // For example, a 1000 wide text in a box with corner 0, line and shadow gives 100 + 60 + 1000
    // + 80, and 200 for ancestry: 1440.
    return width + (in.descendancy ? 250 : 200);
}

std::wstring WallChartNameSample(int descendancy, const std::wstring& sampleName, int appendVal, int suppressRIN,
                                 int nameB, int nameM, int nameD)
{
    std::wstring text = descendancy ? L"  sp: " : L"";
    text += sampleName;
    if (appendVal && !suppressRIN)
        text += appendVal == 1 ? L"-520" : L"-AE512I";
    if (nameB || nameM || nameD) {
        std::wstring parts;
        const struct { int on; const wchar_t* text; } items[] = {
            {nameB, L"b.1999"}, {nameM, L"m.1999"}, {nameD, L"d.1999"}};
        for (const auto& item : items) {
            if (!item.on)
                continue;
            // The blank goes in only between parts, so birth and death alone give (b.1999 d.1999).
            if (!parts.empty())
                parts += L' ';
            parts += item.text;
        }
        text += L"(" + parts + L")";
    }
    return text;
}

bool WallChartHasFactLine(const int eventFlags[7], int place, int dateAndPlace)
{
    bool anyEvent = false;
    // The parameter is really a pointer, so the caller must supply seven readable flags.
    for (int i = 0; i < 7; ++i)
        anyEvent = anyEvent || eventFlags[i];
    return anyEvent && (place || dateAndPlace);
}
