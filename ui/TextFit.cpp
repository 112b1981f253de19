// ui/TextFit.cpp
// See TextFit.h. Keeps its invariants (1)-(3).
#include "ui/TextFit.h"

#include <usp10.h>

#include <algorithm>

#include "text/Unicode.h"

namespace {

int Extent(HDC dc, const std::wstring& text, int from, int count)
{
    SIZE size{0, 0};
    if (count > 0)
        ::GetTextExtentPoint32W(dc, text.c_str() + from, count, &size);
    return size.cx;
}

bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Combining marks the script analysis may leave unmarked, by the
// program's own character tables (the same on every platform).
bool IsCombining(wchar_t c) { return UniIsCombining(c); }

// The kept part of the text: its first `count` units (head) or last.
void Keep(std::wstring& text, int count, int mode)
{
    count = std::max(0, std::min(count, (int)text.size()));
    text = mode == 2 ? text.substr(text.size() - (size_t)count) : text.substr(0, (size_t)count);
}

// The cut among the boundaries whose kept part is narrowest but still
// narrower than width, by the widths of the clusters (head: from the
// start; tail: from the end). keeps (1): only boundaries are cut points.
int CutByWidths(const std::vector<int>& bounds, const std::vector<double>& unitWidths, int width, int mode)
{
    const int n = (int)unitWidths.size();
    double sum = 0;
    if (mode != 2) {
        int kept = 0;
        for (size_t b = 1; b < bounds.size(); ++b) {
            for (int u = bounds[b - 1]; u < bounds[b]; ++u)
                sum += unitWidths[(size_t)u];
            if (sum >= width)
                break;
            kept = bounds[b];
        }
        return kept;
    }
    int kept = 0;
    for (size_t b = bounds.size() - 1; b > 0; --b) {
        for (int u = bounds[b - 1]; u < bounds[b]; ++u)
            sum += unitWidths[(size_t)u];
        if (sum >= width)
            break;
        kept = n - bounds[b - 1];
    }
    return kept;
}

} // namespace

std::vector<int> ClusterBoundaries(const std::wstring& text)
{
    const int n = (int)text.size();
    std::vector<int> bounds{0};
    if (n == 0)
        return bounds;
    std::vector<bool> stop((size_t)n + 1, true);
    // The script analysis's character stops, item by item.
    std::vector<SCRIPT_ITEM> items((size_t)n + 1);
    int count = 0;
    if (SUCCEEDED(::ScriptItemize(text.c_str(), n, n, nullptr, nullptr, items.data(), &count))) {
        std::vector<SCRIPT_LOGATTR> attrs((size_t)n);
        for (int k = 0; k < count; ++k) {
            const int from = items[(size_t)k].iCharPos, to = items[(size_t)k + 1].iCharPos;
            if (to > from &&
                SUCCEEDED(::ScriptBreak(text.c_str() + from, to - from, &items[(size_t)k].a, attrs.data() + from)))
                for (int u = from; u < to; ++u)
                    stop[(size_t)u] = attrs[(size_t)u].fCharStop != 0;
        }
    }
    for (int u = 1; u < n; ++u) {
        const bool inside = IsLowSurrogate(text[(size_t)u]) || IsCombining(text[(size_t)u]);
        if (stop[(size_t)u] && !inside)
            bounds.push_back(u);
    }
    bounds.push_back(n);
    return bounds;
}

void FitTextToWidthMeasured(HDC dc, std::wstring& text, int width, int mode)
{
    if (text.empty() || Extent(dc, text, 0, (int)text.size()) < width)
        return;
    if (width <= 0) {
        text.clear();
        return;
    }
    const std::vector<int> bounds = ClusterBoundaries(text);
    const int n = (int)text.size();
    // Widths grow with the part kept: the last boundary that stays narrower.
    size_t lo = 0, hi = bounds.size() - 1;
    auto part = [&](size_t b) { return mode == 2 ? n - bounds[bounds.size() - 1 - b] : bounds[b]; };
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        const int count = part(mid);
        if (Extent(dc, text, mode == 2 ? n - count : 0, count) < width)
            lo = mid;
        else
            hi = mid - 1;
    }
    Keep(text, part(lo), mode);
}

void FitTextToWidth(HDC dc, std::wstring& text, int width, int mode)
{
    const int n = (int)text.size();
    if (n == 0)
        return;
    const int full = Extent(dc, text, 0, n);
    if (full <= width)
        return;
    if (width <= 0) {
        text.clear();
        return;
    }
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    std::vector<int> logical((size_t)n);
    const bool analysed =
        SUCCEEDED(::ScriptStringAnalyse(dc, text.c_str(), n, n * 3 / 2 + 16, -1, SSA_GLYPHS, width, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, &analysis)) &&
        SUCCEEDED(::ScriptStringGetLogicalWidths(analysis, logical.data()));
    if (analysis)
        ::ScriptStringFree(&analysis);
    if (!analysed) {
        FitTextToWidthMeasured(dc, text, width, mode);   // keeps (3)
        return;
    }
    // The analysis may count in device units on a mapped context: its
    // widths are scaled to the context's measure of the whole text.
    double total = 0;
    for (int w : logical)
        total += w;
    std::vector<double> unitWidths((size_t)n);
    for (int u = 0; u < n; ++u)
        unitWidths[(size_t)u] = total > 0 ? logical[(size_t)u] * (double)full / total : 0;
    const std::vector<int> bounds = ClusterBoundaries(text);
    int kept = CutByWidths(bounds, unitWidths, width, mode);
    // keeps (2): the measure of the kept part decides, one cluster at a
    // time: fewer while it does not fit, more while the next one fits.
    const int last = (int)bounds.size() - 1;
    int b = (int)(std::find(bounds.begin(), bounds.end(), mode == 2 ? n - kept : kept) - bounds.begin());
    auto keptAt = [&](int at) { return mode == 2 ? n - bounds[(size_t)at] : bounds[(size_t)at]; };
    auto fits = [&](int at) {
        const int count = keptAt(at);
        return Extent(dc, text, mode == 2 ? n - count : 0, count) < width;
    };
    const int step = mode == 2 ? 1 : -1;   // the direction that keeps less
    while (keptAt(b) > 0 && !fits(b))
        b += step;
    while (b - step >= 0 && b - step <= last && keptAt(b - step) < n && fits(b - step))
        b -= step;
    kept = keptAt(b);
    Keep(text, kept, mode);
}
