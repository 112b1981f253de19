// tests/db_engine/ChangeLogTest.cpp
// Change-log lines: their exact text, when the engine writes them, and that
// the log is appended to.
#include "db/engine/ChangeLog.h"
#include "tests/db_engine/EngineTestKit.h"

#include <gtest/gtest.h>

namespace {

// Checks change-log text at two levels: the formatter is called directly with a fixed time, then a
// store in memory runs real deletions and links and its whole log is compared. The second part
// needs the fixed clock, since each line begins with the time.
const SYSTEMTIME kTime = {2002, 3, 2, 5, 9, 7, 30, 0};

TEST(ChangeLog, LineFormats)
{
    struct Case {
        char kind, action;
        int32_t first, second;
        const wchar_t* text;
        // SYSTEMTIME holds the weekday third, so kTime is 5 March 2002, 09:07:30; the line drops
        // the seconds. Where text is given, even empty, it replaces the numbers.
        const char* line;
    } cases[] = {
        {'I', 'D', 12, 0, nullptr, "3-5-2002 09:07 Del Ind 12\r\n"},
        {'S', 'L', 12, 7, nullptr, "3-5-2002 09:07 Lnk Sp  12 7\r\n"},
        {'C', 'U', 4, 9, nullptr, "3-5-2002 09:07 Unl Ch  4 9\r\n"},
        {'O', 'D', 3, 0, L"", "3-5-2002 09:07 Del Src \r\n"},
        {'R', 'A', 3, 0, L"County archive", "3-5-2002 09:07 Add Rep County archive\r\n"},
        {'B', 'A', 0, 0, L"C:\\b\\f.zip", "3-5-2002 09:07 Bak C:\\b\\f.zip\r\n"},
        {'X', 'A', 0, 0, L"C:\\f.kyv", "3-5-2002 09:07 Res C:\\f.kyv\r\n"},
        {'N', 'M', 5, 0, nullptr, "3-5-2002 09:07 Mod Nts 5\r\n"},
        {'Q', 'Q', 5, -2, nullptr, "3-5-2002 09:07 xxx xxx 5 -2\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatChangeLogLine(kTime, c.kind, c.action, c.first, c.second, c.text), c.line) << c.line;

    // Only the text is cut, from 400 characters to 255; the prefix and line end come on top.
    const std::wstring longText(400, L'x');
    const std::string line = FormatChangeLogLine(kTime, 'O', 'M', 1, 0, longText.c_str());
    EXPECT_EQ(line, "3-5-2002 09:07 Mod Src " + std::string(255, 'x') + "\r\n");
}

TEST(ChangeLog, PathBesideTheFamilyFile)
{
    EXPECT_EQ(ChangeLogPathFor(L"C:\\data\\smith.kyv"), L"C:\\data\\smith.kyl");
    // The only dot belongs to the folder, so the extension is appended instead of replacing
    // everything after "da".
    EXPECT_EQ(ChangeLogPathFor(L"C:\\da.ta\\smith"), L"C:\\da.ta\\smith.kyl");
}

TEST(ChangeLog, EngineWritesOnlyWithTheSwitchOn)
{
    kit::FixedClock clock;
    kit::MemStore m;
    m.store.SetChangeLogPath(L"m.kyl");
    // Numbers follow creation order: a is 1, b is 2 and c is 3, as the log lines below expect.
    const int32_t a = m.Person(), b = m.Person(), c = m.Person();
    m.store.DeleteRecord(a, CodeOf(kKindIndividual));
    EXPECT_EQ(m.files.Get(L"m.kyl"), "") << "switch off";

    m.store.SetChangeLogEnabled(1);
    EXPECT_EQ(m.store.ChangeLogSwitch(), 0) << "setting changes the header only";
    EXPECT_EQ(m.store.GetChangeLogEnabled(), 1);
    m.store.DeleteRecord(b, CodeOf(kKindIndividual));
    // The second spouse is 0, so only c gets a link line.
    const int32_t mar = m.Marriage(c, 0);
    m.store.LogChange(CodeOf(kKindSource), 'D', 4, 0, L"");
    m.store.LogChange(CodeOf(kKindEvent), 'D', 4, 0, nullptr);   // not a logged kind
    m.store.LogChange(CodeOf(kKindIndividual), 'M', 0, 0, nullptr);  // no number
    // Comparing the whole file also proves that the event and the change without a number added
    // nothing.
    EXPECT_EQ(m.files.Get(L"m.kyl"), "3-5-2002 09:07 Del Ind 2\r\n"
                                     "3-5-2002 09:07 Lnk Sp  3 " + std::to_string(mar) + "\r\n"
                                     "3-5-2002 09:07 Del Src \r\n");
}

} // namespace
