// tests/ui/FontDescriptionTest.cpp
// Reading and writing font descriptions; the message of an invalid one.
#include <gtest/gtest.h>

#include <vector>

#include "ui/FontDescription.h"
#include "tests/support/LanguageLibraryScope.h"

namespace {

std::vector<CString> g_messages;
int CaptureMessage(const wchar_t* text, UINT) { g_messages.push_back(text); return IDOK; }
CString TestFace() { return CString(L"Tahoma"); }

struct MessageCapture {
    MessageCapture() { g_messages.clear(); m_previous = SetFontMessageHook(CaptureMessage); }
    ~MessageCapture() { SetFontMessageHook(m_previous); }
    FontMessageFn m_previous;
};

} // namespace

TEST(FontDescription, ReadsFaceWeightItalicAndSize)
{
    MessageCapture capture;
    struct { const wchar_t* desc; const wchar_t* face; int size, weight; BYTE italic; } cases[] = {
        { L"Arial;Bold Italic;12pt", L"Arial", 12, 700, 255 },
        { L"Arial;Black;12pt", L"Arial", 12, 400, 0 },            // unknown weight word
        { L"Times New Roman;SemiBold;9pt", L"Times New Roman", 9, 600, 0 },
        { L"Arial;Default;14pt", L"Arial", 14, 0, 0 },
        { L"Arial;bold italic;8pt", L"Arial", 8, 400, 0 },        // names are case-sensitive
        { L"Arial;Heavy Oblique;20pt", L"Arial", 20, 900, 0 },
        { L"Arial;Light", L"Arial", 10, 300, 0 },                 // no size field
    };
    for (const auto& c : cases) {
        CString face;
        int size = -1, weight = -1;
        BYTE italic = 7;
        ParseFontDescription(c.desc, face, &size, &weight, &italic);
        EXPECT_STREQ(c.face, face) << c.desc;
        EXPECT_EQ(c.size, size) << c.desc;
        EXPECT_EQ(c.weight, weight) << c.desc;
        EXPECT_EQ(c.italic, italic) << c.desc;
    }
    EXPECT_TRUE(g_messages.empty());
}

TEST(FontDescription, SizeInPixelsOfADeviceContext)
{
    HDC dc = GetDC(nullptr);
    ASSERT_NE(nullptr, dc);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    CString face;
    int size = 0;
    ParseFontDescription(L"Arial;Bold Italic;12pt", face, &size, nullptr, nullptr, dc);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(12 * dpi / 72, size);
}

TEST(FontDescription, InvalidDescriptionIsReportedAndReplaced)
{
    LanguageLibraryScope lang;
    MessageCapture capture;
    SetDefaultFontFaceHook(TestFace);
    for (const wchar_t* desc : { L"Arial", L"", L"Courier 12pt" }) {
        g_messages.clear();
        CString face;
        int size = 0, weight = 0;
        BYTE italic = 9;
        ParseFontDescription(desc, face, &size, &weight, &italic);
        EXPECT_STREQ(L"Tahoma", face) << desc;
        EXPECT_EQ(10, size);
        EXPECT_EQ(400, weight);
        EXPECT_EQ(0, italic);
        ASSERT_EQ(1u, g_messages.size()) << desc;
        EXPECT_NE(-1, g_messages[0].Find(L"Tahoma;Normal;10pt")) << (LPCWSTR)g_messages[0];
    }
    SetDefaultFontFaceHook(nullptr);
}

TEST(FontDescription, WritesAndRoundTrips)
{
    struct { const wchar_t* face; int tenths, weight; BOOL italic; const wchar_t* expected; } cases[] = {
        { L"Arial", 125, 600, TRUE, L"Arial;SemiBold Italic;12pt" },
        { L"Arial", 100, 400, FALSE, L"Arial;Normal;10pt" },
        { L"Courier New", 89, 750, FALSE, L"Courier New;Bold;8pt" },
        { L"Arial", 240, 1200, FALSE, L"Arial;Heavy;24pt" },   // beyond the table: the last name
    };
    for (const auto& c : cases) {
        CString out;
        FormatFontDescription(out, c.face, c.tenths, c.weight, c.italic);
        EXPECT_STREQ(c.expected, out);
        CString face;
        int size = 0, weight = 0;
        BYTE italic = 0;
        ParseFontDescription(out, face, &size, &weight, &italic);
        EXPECT_STREQ(c.face, face);
        EXPECT_EQ(c.tenths / 10, size);
        EXPECT_EQ(c.italic ? 255 : 0, italic);
    }
    CString shown;
    FontDescriptionToDisplayText(L"Arial;Bold Italic;12pt", shown);
    EXPECT_STREQ(L"Arial Bold Italic 12pt", shown);
}
