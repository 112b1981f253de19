// tests/ui/TextFitTest.cpp
// Fitting texts to widths: Latin, accented, CJK, surrogate pairs and
// combining marks cut at the beginning or the end, on a plain and on a
// 0.001-inch context; every cut on a cluster boundary, the kept part
// narrower than the width and as long as it can be; the measured path
// taken when the script analysis fails gives the same cuts.
#include <gtest/gtest.h>

#include "ui/TextFit.h"

#include <algorithm>

namespace {

struct Context {
    explicit Context(bool mapped)
    {
        dc = ::CreateCompatibleDC(nullptr);
        if (mapped)
            ::SetMapMode(dc, MM_HIENGLISH);
        font = ::CreateFontW(mapped ? -150 : -16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"Arial");
        old = ::SelectObject(dc, font);
    }
    ~Context()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(font);
        ::DeleteDC(dc);
    }
    int Width(const std::wstring& s) const
    {
        SIZE size{0, 0};
        if (!s.empty())
            ::GetTextExtentPoint32W(dc, s.c_str(), (int)s.size(), &size);
        return size.cx;
    }
    HDC dc;
    HFONT font;
    HGDIOBJ old;
};

const wchar_t* const kTexts[] = {
    L"Jean-Baptiste Lef\u00E8vre, Lyon, Rh\u00F4ne, France",
    L"\u5C71\u7530\u82B1\u5B50\u306F\u6771\u4EAC\u306B\u4F4F\u3093\u3067\u3044\u308B",
    L"\U00020000\U00020001\U00020002 text \U0001F600\U0001F601\U0001F602",
    L"e\u0301e\u0301e\u0301 a\u0308o\u0308u\u0308 \u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2",
};

TEST(TextFit, TextsThatFitStayAndNoRoomEmpties)
{
    const Context c(true);
    for (const wchar_t* t : kTexts) {
        const std::wstring text = t;
        for (int mode : {0, 2}) {
            std::wstring same = text;
            FitTextToWidth(c.dc, same, c.Width(text), mode);
            EXPECT_EQ(same, text) << "a text as wide as the width fits";
            for (int width : {0, -5}) {
                std::wstring none = text;
                FitTextToWidth(c.dc, none, width, mode);
                EXPECT_TRUE(none.empty());
            }
        }
    }
    std::wstring empty;
    FitTextToWidth(c.dc, empty, 100, 0);
    EXPECT_TRUE(empty.empty());
}

TEST(TextFit, CutsFallOnClusterBoundariesAndKeepAllThatFits)
{
    for (bool mapped : {false, true}) {
        const Context c(mapped);
        for (const wchar_t* t : kTexts) {
            const std::wstring text = t;
            const std::vector<int> bounds = ClusterBoundaries(text);
            for (int mode : {0, 2}) {
                for (int part : {1, 3, 5, 7}) {
                    const int width = c.Width(text) * part / 8;
                    std::wstring fitted = text;
                    FitTextToWidth(c.dc, fitted, width, mode);
                    const int n = (int)text.size(), k = (int)fitted.size();
                    ASSERT_LT(k, n);
                    // A beginning or an end of the text, cut at a boundary.
                    EXPECT_EQ(fitted, mode == 2 ? text.substr((size_t)(n - k)) : text.substr(0, (size_t)k));
                    const int cut = mode == 2 ? n - k : k;
                    EXPECT_NE(std::find(bounds.begin(), bounds.end(), cut), bounds.end()) << "cut at " << cut;
                    EXPECT_FALSE(text[(size_t)cut] >= 0xDC00 && text[(size_t)cut] <= 0xDFFF) << "inside a pair";
                    EXPECT_NE(text[(size_t)cut], L'\u0301');
                    EXPECT_NE(text[(size_t)cut], L'\u0308');
                    EXPECT_LT(c.Width(fitted), std::max(1, width));
                    // One more cluster would reach the width.
                    const auto at = std::find(bounds.begin(), bounds.end(), cut);
                    const int next = mode == 2 ? (at == bounds.begin() ? 0 : *(at - 1)) : *(at + 1);
                    const std::wstring longer = mode == 2 ? text.substr((size_t)next) : text.substr(0, (size_t)next);
                    EXPECT_GE(c.Width(longer), width) << "part " << part << " mode " << mode;
                    // The measured path cuts at the same place.
                    std::wstring measured = text;
                    FitTextToWidthMeasured(c.dc, measured, width, mode);
                    EXPECT_EQ(measured, fitted);
                }
            }
        }
    }
}

TEST(TextFit, BoundariesKeepPairsAndMarksWithTheirBase)
{
    const std::vector<int> pairs = ClusterBoundaries(L"a\U0001F600b");
    EXPECT_EQ(pairs, (std::vector<int>{0, 1, 3, 4}));
    const std::vector<int> marks = ClusterBoundaries(L"e\u0301x");
    EXPECT_EQ(marks, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(ClusterBoundaries(L""), (std::vector<int>{0}));
}

}   // namespace
