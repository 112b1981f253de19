// tests/ui/FontDescriptionTest.cpp
// Reading and writing font descriptions; the message of an invalid one.
#include <gtest/gtest.h>

#include <vector>

#include "base/MessageCapture.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/support/MessageBoxCapture.h"
#include "ui/FontDescription.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"

namespace {

// The program's message box installed as start-up installs it, its boxes
// captured in place of the screen.
struct MessageCapture {
    // Members are initialised before the constructor body, so this keeps the function that was set
    // before InstallMessageBox replaces it.
    AppMessageFn m_previous = GetAppMessageFunction();
    testsupport::MessageBoxCapture m_boxes;
    MessageCapture() { InstallMessageBox(); }
    ~MessageCapture() { SetAppMessageFunction(m_previous); }
    const std::vector<testsupport::CapturedBox>& Boxes() const { return m_boxes.Boxes(); }
};

// The options record's primary face, for one test.
struct PrimaryFace {
    CString m_previous = GetOptions().m_strPrimaryFace;
    explicit PrimaryFace(const wchar_t* face) { GetOptions().m_strPrimaryFace = face; }
    ~PrimaryFace() { GetOptions().m_strPrimaryFace = m_previous; }
};

} // namespace

TEST(FontDescription, ReadsFaceWeightItalicAndSize)
{
    MessageCapture capture;
    // Only the exact word "Italic" sets the flag, to 255; "Oblique" does not. An unknown weight
    // word gives 400, "Default" gives 0 and a missing size gives 10.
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
        // Start values that no case expects, so an output the parser left unwritten would fail the
        // comparison.
        int size = -1, weight = -1;
        BYTE italic = 7;
        ParseFontDescription(c.desc, face, &size, &weight, &italic);
        EXPECT_STREQ(c.face, face) << c.desc;
        EXPECT_EQ(c.size, size) << c.desc;
        EXPECT_EQ(c.weight, weight) << c.desc;
        EXPECT_EQ(c.italic, italic) << c.desc;
    }
    // Unknown words and a missing size are replaced quietly; none of them counts as an invalid
    // description.
    EXPECT_TRUE(capture.Boxes().empty());
}

TEST(FontDescription, SizeInPixelsOfADeviceContext)
{
    HDC dc = GetDC(nullptr);
    ASSERT_NE(nullptr, dc);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    CString face;
    int size = 0;
    // Weight and italic may be null when the caller does not want them. Passing a device context
    // changes the size from points to pixels.
    ParseFontDescription(L"Arial;Bold Italic;12pt", face, &size, nullptr, nullptr, dc);
    ReleaseDC(nullptr, dc);
    // A positive pixel height in integer arithmetic: 12 pt at 96 dpi gives 16.
    EXPECT_EQ(12 * dpi / 72, size);
}

TEST(FontDescription, InvalidDescriptionIsReportedAndReplaced)
{
    LanguageLibraryScope lang;
    {
        // Before start-up installs the program's message box the reading
        // still replaces, but shows nothing.
        const AppMessageFn installed = SetAppMessageFunction(nullptr);
        testsupport::MessageBoxCapture early;
        CString face;
        ParseFontDescription(L"Arial", face);
        EXPECT_TRUE(early.Boxes().empty());
        // Put back before the capture below is made, since that one saves the current function and
        // restores it at the end.
        SetAppMessageFunction(installed);
    }
    MessageCapture capture;
    // None of the descriptions below names this face, so finding it in the result shows that it
    // came from the options record.
    PrimaryFace tahoma(L"Tahoma");
    // What these three share is that no semicolon separates a face from a weight.
    for (const wchar_t* desc : { L"Arial", L"", L"Courier 12pt" }) {
        // Counting from here shows that each bad description brings up exactly one box, not one
        // box for the whole run.
        const size_t before = capture.Boxes().size();
        CString face;
        int size = 0, weight = 0;
        BYTE italic = 9;
        ParseFontDescription(desc, face, &size, &weight, &italic);
        EXPECT_STREQ(L"Tahoma", face) << desc;
        EXPECT_EQ(10, size);
        EXPECT_EQ(400, weight);
        EXPECT_EQ(0, italic);
        ASSERT_EQ(before + 1, capture.Boxes().size()) << desc;
        const std::wstring& text = capture.Boxes().back().text;
        EXPECT_NE(std::wstring::npos, text.find(L"Tahoma;Normal;10pt")) << text;
    }
}

TEST(FontDescription, WritesAndRoundTrips)
{
    // Sizes come in tenths of a point and are cut, not rounded: 125 becomes 12pt and 89 becomes
    // 8pt. Weights turn into a name from the table, so 750 is written as Bold.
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
        // The weight is read but not compared, because the name loses detail: 750 is written as
        // Bold, which reads back as 700, and 1200 as Heavy, which reads back as 900.
        ParseFontDescription(out, face, &size, &weight, &italic);
        EXPECT_STREQ(c.face, face);
        EXPECT_EQ(c.tenths / 10, size);
        EXPECT_EQ(c.italic ? 255 : 0, italic);
    }
    CString shown;
    FontDescriptionToDisplayText(L"Arial;Bold Italic;12pt", shown);
    EXPECT_STREQ(L"Arial Bold Italic 12pt", shown);
}
