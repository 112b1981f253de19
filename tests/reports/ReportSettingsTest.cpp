// tests/reports/ReportSettingsTest.cpp
// The report settings in the started program on its own (scratch) profile:
// every catalogued key gives its default when missing and reads back what
// was stored; damaged numbers and colours read as the default; title
// defaults come from the language library trimmed; ChartType 3 needs -v.
#include <gtest/gtest.h>

#include <windows.h>

#include "reports/framework/ReportSettings.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"

namespace {

// Checks the report settings from both sides: through the program's own read, write and named
// getter functions, and through raw values put straight into a scratch profile. The fixture starts
// the program without a file for each test and ends it before the profile goes. One test walks the
// whole key catalogue, others pin single defaults, damaged values, colours, titles and the start
// switch. The last one fills the store, takes a snapshot and shows that later writes do not reach
// it.
class ReportSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app = std::make_unique<apptest::StartedApp>(L"");
        ASSERT_TRUE(m_app->started);
    }
    void TearDown() override
    {
        // The switch is not part of the fixture, so it would stay on after a test that set it; the
        // chart type test expects it off at its start.
        SetHiddenPedigreeChartAllowed(false);
        m_app.reset();
    }
    // The raw profile calls need the full key path, while ReadReportInt, WriteReportText and their
    // like take the bare section name.
    static std::wstring Section(const wchar_t* section)
    {
        return std::wstring(testpaths::ScratchProfile::Key()) + L"\\" + section;
    }

    // Members are built in this order and destroyed in reverse, so the scratch profile is in place
    // before SetUp starts the program and outlives it.
    testpaths::ScratchProfile m_profile;
    uitest::MessageBoxCapture m_boxes{IDOK};
    std::unique_ptr<apptest::StartedApp> m_app;
};

std::wstring Name(const ReportSettingKey& k) { return std::wstring(k.section) + L"/" + k.key; }

TEST_F(ReportSettings, EveryKeyGivesItsDefaultReadsBackAndRefusesDamage)
{
    // Without a lower bound on the count, an empty or shortened catalogue would let the loop below
    // pass with little or nothing checked.
    ASSERT_GT(GetReportSettingKeys().size(), 250u);
    for (const ReportSettingKey& k : GetReportSettingKeys()) {
        const std::wstring name = Name(k);
        SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()));
        switch (k.type) {
        case kRsInt: {
            // The -777 handed in as fallback must not come back: for a catalogued key the
            // catalogue's default wins.
            EXPECT_EQ(k.def, ReadReportInt(k.section, k.key, -777));
            // Picks a legal value that differs from the default, so reading it back cannot be
            // confused with a fallback: the highest, or the lowest where the default already is
            // the highest.
            const int other = k.def != k.highest ? k.highest : k.lowest;
            WriteReportInt(k.section, k.key, other);
            EXPECT_EQ(other, ReadReportInt(k.section, k.key));
            // One past either limit reads as the default and is not clamped to the limit. The sums
            // need catalogue limits that leave room for one more within an int.
            WriteReportInt(k.section, k.key, k.highest + 1);
            EXPECT_EQ(k.def, ReadReportInt(k.section, k.key));
            WriteReportInt(k.section, k.key, k.lowest - 1);
            EXPECT_EQ(k.def, ReadReportInt(k.section, k.key));
            break;
        }
        case kRsText:
        case kRsTitle:
        case kRsFont: {
            const std::wstring def = DefaultReportText(k);
            EXPECT_EQ(def, ReadReportText(k.section, k.key));
            if (k.type == kRsFont)
                EXPECT_FALSE(def.empty());
            // Greek and Han characters together fit no single ANSI code page, so a narrow
            // conversion on the way would show here.
            WriteReportText(k.section, k.key, L"\x0391\x03B8\x03B7\x03BD\x03AC \x5C71\x7530");
            EXPECT_EQ(L"\x0391\x03B8\x03B7\x03BD\x03AC \x5C71\x7530", ReadReportText(k.section, k.key));
            WriteReportText(k.section, k.key, L"");   // an empty stored text stays empty
            EXPECT_EQ(L"", ReadReportText(k.section, k.key));
            break;
        }
        case kRsColor: {
            EXPECT_EQ(FormatReportColor((COLORREF)k.def), DefaultReportText(k));
            // Stored directly, past the program's writer. The 1 passed to the parser differs from
            // the expected colour, so it cannot pass for a successful parse.
            testpaths::ScratchProfile::SetText(Section(k.section), k.key, L"0X12AB34");
            EXPECT_EQ(0x12AB34u, ParseReportColor(ReadReportText(k.section, k.key).c_str(), 1));
            // Reading a colour key as text hands back whatever is stored, even if it is no colour;
            // refusing it is left to the colour getters.
            testpaths::ScratchProfile::SetText(Section(k.section), k.key, L"grey");
            EXPECT_EQ(L"grey", ReadReportText(k.section, k.key));
            break;
        }
        }
    }
}

TEST_F(ReportSettings, NamedGettersDefaultsAndDamagedValues)
{
    EXPECT_EQ(700, GetPedRptPageLM());
    EXPECT_EQ(5, GetPedRptGensPerPage());
    EXPECT_EQ(500, GetAncRptStdPageLM());
    EXPECT_EQ(0, GetDescRptWCPageLM());
    EXPECT_EQ(0, GetAncRptWCLpt());
    EXPECT_EQ(1, GetDescRptWCLpt());
    EXPECT_EQ(1, GetEOLRptType());
    EXPECT_EQ(1, GetMarLstSort());

    // Numbers a reader would divide by, take a remainder of, or index with.
    struct Damage {
        const wchar_t* section;
        const wchar_t* key;
        int stored;
        int (*getter)();
        // Most rows fall outside the accepted range, but two mark values that are kept: Indent 97
        // gives 250 while 98 stays 98, and Year 99 gives 0 while 1999 stays.
        int expected;
    } damages[] = {
        {L"AncRpt", L"GensPg", 0, GetAncRptGensPg, 3},
        {L"DescRpt", L"GensPg", -4, GetDescRptGensPg, 3},
        {L"PedRpt", L"GensPerPage", 1, GetPedRptGensPerPage, 5},
        {L"ScrapRpt", L"Across", 0, GetScrapRptAcross, 2},
        {L"ScrapRpt", L"Down", 0, GetScrapRptDown, 3},
        {L"CalendarRpt", L"Month", 12, GetCalendarRptMonth, 0},
        {L"PedRpt", L"PhotoPlace", 7, GetPedRptPhotoPlace, 3},
        {L"CalendarRpt", L"Year", 99, GetCalendarRptYear, 0},
        {L"CalendarRpt", L"Year", 1999, GetCalendarRptYear, 1999},
        {L"AncRpt", L"Indent", 97, GetAncRptIndent, 250},
        {L"AncRpt", L"Indent", 98, GetAncRptIndent, 98},
    };
    for (const Damage& d : damages) {
        // Each row stores its value right before reading, so rows that share a key, such as the
        // two for Year, do not disturb each other.
        testpaths::ScratchProfile::SetInt(Section(d.section), d.key, d.stored);
        EXPECT_EQ(d.expected, d.getter()) << d.key << " " << d.stored;
    }
}

TEST_F(ReportSettings, ColoursAreHexTextAndUnreadableTextGivesTheDefault)
{
    EXPECT_EQ(0xF6F6F6u, GetReportsShadeColor());
    EXPECT_EQ(0xFFFFFFu, GetCalendarRptBackColor());
    // A COLORREF keeps red in its lowest byte, so red 12, green 34, blue AB is the number AB3412,
    // and the text shows the bytes in that order.
    SetReportsWallShadeColor(RGB(0x12, 0x34, 0xAB));
    EXPECT_EQ(L"0XAB3412", testpaths::ScratchProfile::Text(Section(L"Reports"), L"WallShadeColor"));
    EXPECT_EQ(RGB(0x12, 0x34, 0xAB), GetReportsWallShadeColor());
    SetCalendarRptLineColor(0);
    EXPECT_EQ(L"0X0", testpaths::ScratchProfile::Text(Section(L"CalendarRpt"), L"LineColor"));
    EXPECT_EQ(0u, GetCalendarRptLineColor());

    // Plain decimal is accepted as well as 0X text. A blank inside the digits, a negative number
    // and 0X1000000, one above the largest 24-bit colour, all give D8D8D8.
    const struct {
        const wchar_t* text;
        COLORREF expected;
    } cases[] = {{L"0XF0F0F0", 0xF0F0F0}, {L"255", 255}, {L"grey", 0xD8D8D8}, {L"", 0xD8D8D8},
                 {L"0X12 34", 0xD8D8D8}, {L"-1", 0xD8D8D8}, {L"0X1000000", 0xD8D8D8}};
    for (const auto& c : cases) {
        testpaths::ScratchProfile::SetText(Section(L"Reports"), L"WallShadowColor", c.text);
        EXPECT_EQ(c.expected, GetReportsWallShadowColor()) << c.text;
    }
}

TEST_F(ReportSettings, TitleDefaultsAreTrimmedAndAnEmptyStoredTitleStays)
{
    // Trailing blanks matter in these comparisons: the ancestor and individual prefixes end
    // without one, the descendant prefix with one.
    EXPECT_EQ(L"Ancestors of", GetAncRptTitlePrefix());
    EXPECT_EQ(L"", GetAncRptTitleSuffix());
    EXPECT_EQ(L"Descendants of ", GetDescRptTitlePrefix());
    EXPECT_EQ(L"Individual Summary for", GetIndRptTitlePrefix());
    EXPECT_EQ(L"", GetCalendarRptTitlePrefix());
    testpaths::ScratchProfile::SetText(Section(L"IndRpt"), L"TitlePrefix", L"");
    EXPECT_EQ(L"", GetIndRptTitlePrefix());
    // Blanks around a stored title are the user's text and come back unchanged.
    testpaths::ScratchProfile::SetText(Section(L"IndRpt"), L"TitlePrefix", L"  Life of ");
    EXPECT_EQ(L"  Life of ", GetIndRptTitlePrefix());
    // Only style and size are pinned; what precedes them in the font text is left open.
    EXPECT_NE(std::wstring::npos, GetFontCalTitle().find(L";Bold;48pt"));
    EXPECT_NE(std::wstring::npos, GetFontListIndex().find(L";Normal;10pt"));
}

TEST_F(ReportSettings, TheFourthPedigreeChartTypeNeedsTheStartSwitch)
{
    // The 3 is stored once and read twice: 0 with the switch off, 3 with it on. The check happens
    // on reading and leaves the stored value alone.
    testpaths::ScratchProfile::SetInt(Section(L"PedRpt"), L"ChartType", 3);
    EXPECT_EQ(0, GetPedRptChartType());
    SetHiddenPedigreeChartAllowed(true);
    EXPECT_EQ(3, GetPedRptChartType());
    // The switch admits only type 3; 4 still falls back to 0.
    testpaths::ScratchProfile::SetInt(Section(L"PedRpt"), L"ChartType", 4);
    EXPECT_EQ(0, GetPedRptChartType());
    testpaths::ScratchProfile::SetInt(Section(L"PedRpt"), L"ChartType", 2);
    EXPECT_EQ(2, GetPedRptChartType());
}

} // namespace

// A run's snapshot holds, key by key, what the settings store gave when it
// was taken, read by name as the sheet reads it; a key written afterwards
// leaves it as it was.
TEST_F(ReportSettings, ASnapshotHoldsEveryKeyAsTheStoreGaveIt)
{
    // Numbers the texts and colours so that no two keys share a value and a mix-up between keys
    // shows. Up to 254, the product with 0x10203 stays within 0xFFFFFF.
    int n = 0;
    for (const ReportSettingKey& k : GetReportSettingKeys()) {
        if (k.type == kRsInt)
            WriteReportInt(k.section, k.key, k.def != k.highest ? k.highest : k.lowest);
        else if (k.type == kRsColor)
            WriteReportText(k.section, k.key, FormatReportColor((COLORREF)(0x10203 * ++n)).c_str());
        else
            WriteReportText(k.section, k.key, (L"\x0391 " + std::to_wstring(++n)).c_str());
    }
    const ReportSettingsSnapshot snapshot = ReportSettingsSnapshot::Read();
    for (const ReportSettingKey& k : GetReportSettingKeys()) {
        const std::wstring name = Name(k);
        SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()));
        // Colour keys are passed over in this loop; two of them are compared through their named
        // fields below.
        if (k.type == kRsInt)
            EXPECT_EQ(ReadReportInt(k.section, k.key), snapshot.Int(k.section, k.key, -777));
        else if (k.type != kRsColor)
            EXPECT_EQ(ReadReportText(k.section, k.key), snapshot.Text(k.section, k.key));
    }
    EXPECT_EQ(GetPedRptPageLM(), snapshot.PedRptPageLM);
    EXPECT_EQ(GetCalendarRptBackColor(), snapshot.CalendarRptBackColor);
    EXPECT_EQ(GetReportsShadeColor(), snapshot.ReportsShadeColor);
    EXPECT_EQ(GetFontListBody(), snapshot.FontListBody);
    EXPECT_EQ(GetDescRptTitlePrefix(), snapshot.DescRptTitlePrefix);
    // For a name outside the catalogue the caller's fallback does come back, unlike for a
    // catalogued key.
    EXPECT_EQ(-777, snapshot.Int(L"PedRpt", L"NoSuchKey", -777));
    EXPECT_EQ(L"", snapshot.Text(L"PedRpt", L"NoSuchKey"));

    const int before = snapshot.PedRptPageLM;
    WriteReportInt(L"PedRpt", L"PageLM", before + 1);
    // Both ways into the snapshot, the named field and the lookup by name, must keep the old
    // number.
    EXPECT_EQ(before, snapshot.PedRptPageLM);
    EXPECT_EQ(before, snapshot.Int(L"PedRpt", L"PageLM"));

    // The ordinance display option is taken with the report settings.
    const int shown = GetOptions().m_nShowORV;
    // The option is changed in the live options object between two snapshots: the first must keep
    // 0 although the object now says 1.
    GetOptions().m_nShowORV = 0;
    const ReportSettingsSnapshot hidden = ReportSettingsSnapshot::Read();
    GetOptions().m_nShowORV = 1;
    EXPECT_EQ(0, hidden.Options.m_nShowORV);
    EXPECT_EQ(1, ReportSettingsSnapshot::Read().Options.m_nShowORV);
    // Puts the shared option back; the checks above are EXPECTs, so a failed one still reaches
    // this line.
    GetOptions().m_nShowORV = shown;
}
