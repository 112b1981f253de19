// tests/ui/OptionsTest.cpp
// The options record: defaults of a fresh profile, the fixed load and save
// orders, clamped values, colours stored only when they differ, the edit
// password kept as a salted digest, the family-reunion year and the
// language setting.
#include <gtest/gtest.h>

#include <algorithm>

#include "dates/DateServices.h"
#include "tests/ui/ProfileTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"
#include "ui/PasswordHash.h"
#include "ui/ProfileSettings.h"

namespace {

// Runs COptions and the language settings against a settings store held in memory. Where a test
// declares a MemoryProfile, its maps supply what Load reads and receive what Save writes, while
// its read and write logs show which keys were touched and in what order. The profile has to be
// alive before the first Load, Save or settings call, since its constructor is what installs the
// store. Tests seed the maps, run one step, then look at both the fields of COptions and the maps.
// The reunion year test needs no store, as its result depends on the date passed in alone.
std::vector<std::wstring> Keys(const std::vector<std::wstring>& names, const wchar_t* section)
{
    std::vector<std::wstring> out;
    const std::wstring prefix = std::wstring(section) + L"/";
    // The slash belongs to the prefix, so "Options/Trim" gives "Trim" for the section "Options"
    // while "Font/PedSized" is passed over. Order and repeats are kept, so a key read twice would
    // show up twice and fail the comparison.
    for (const std::wstring& n : names)
        if (n.compare(0, prefix.size(), prefix) == 0)
            out.push_back(n.substr(prefix.size()));
    return out;
}

} // namespace

// Only ShowORV is seeded, so the values checked after it come from the defaults used when a key is
// missing.
TEST(Options, FreshProfileGivesTheTableDefaults)
{
    uitest::UseEnglishLibrary();
    MemoryProfile profile;
    profile.ints[L"Options/ShowORV"] = 0;   // ShowOrvRpt follows a stored ShowORV
    COptions o;
    o.Load();
    EXPECT_EQ(o.m_nShowORV, 0);
    EXPECT_EQ(o.m_nShowOrvRpt, 0);
    // Pointers to members let one loop compare many fields, and the name tells in a failure
    // message which of them was wrong.
    const struct { int COptions::*m; int value; const char* name; } defaults[] = {
        {&COptions::m_nFloaterOpt, 1, "FloaterOpt"}, {&COptions::m_nSelectOpt, 2, "SelectOpt"},
        {&COptions::m_nTrim, 1, "Trim"},             {&COptions::m_nFPos, 5, "FPos"},
        {&COptions::m_nInfoTimeOut, 1000, "InfoTimeOut"}, {&COptions::m_nEditMarr, 1, "EditMarr"},
        {&COptions::m_nMrgYears, 10, "MrgYears"},    {&COptions::m_nFamReunType, 1, "FamReunType"},
        {&COptions::m_nCheckDups, 1, "CheckDups"},   {&COptions::m_nShowFamvwPhotos, 1, "ShowFamvwPhotos"},
        {&COptions::m_nAppendVal, 0, "AppendVal"},   {&COptions::m_nMrgParents, 1, "MrgParents"},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(o.*(d.m), d.value) << d.name;
    // With no colour stored, the field takes the current system colour, so the expected value is
    // asked of Windows and not written as a constant.
    EXPECT_EQ(o.m_colors[kColorNameBackground], GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(o.GetDatePicture(), L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa") << "string 9123";
    EXPECT_FALSE(o.HasPassword());
}

// Compares whole key lists, so a missing, added or moved key fails. The two orders are not the
// same: Load reads CheckDups right after SortDef and MarkType before CheckSurname, while Save
// writes CheckDups after AllowCvnEdit and MarkType after CheckSurname.
TEST(Options, LoadAndSaveKeepTheirOrders)
{
    uitest::UseEnglishLibrary();
    MemoryProfile profile;
    COptions o;
    o.Load();
    const std::vector<std::wstring> loaded = Keys(profile.reads, L"Options");
    const std::vector<std::wstring> expectLoad = {
        L"ShowORV", L"ShowOrvRpt", L"Trim", L"FPos", L"AppendVal", L"NoteTool", L"EditNote", L"SortDef",
        L"CheckDups", L"VerifyNew", L"CapSurname", L"UseFathersSurname", L"MarkSurname", L"MarkType",
        L"CheckSurname", L"AllowCvnEdit", L"ShowSpsBullet", L"Allow3PSearch", L"EditMarr", L"Shading",
        L"ColorSelectedNameText", L"ColorSelectedNameBackground", L"ColorNameText", L"ColorNameBackground",
        L"ColorBackground", L"FloaterOpt", L"SelectOpt", L"InfoTimeOut", L"MatchType", L"MrgDOB", L"MrgIds",
        L"MrgMiddles", L"MrgNotes", L"MrgCitations", L"MrgMedia", L"MrgSurname", L"MrgParents", L"MrgYears",
        L"MrgVerify", L"MrgAuto", L"FamReunType", L"FamReunAll", L"FamReunYr", L"Pwd", L"DefaultPictureString"};
    EXPECT_EQ(loaded, expectLoad);
    EXPECT_EQ(Keys(profile.reads, L"Multimedia"), (std::vector<std::wstring>{L"FamvwPhoto", L"ShowFamvwPhotos"}));
    std::vector<std::wstring> fonts = Keys(profile.reads, L"Font");
    // An assertion that stops the test, because the loop below indexes the list up to this count.
    ASSERT_EQ(fonts.size(), (size_t)kOptionsFontCount);
    for (int i = 0; i < kOptionsFontCount; ++i)
        EXPECT_EQ(fonts[(size_t)i], GetOptionsFontKey(i));
    // The fonts come between FamReunYr and Pwd.
    auto pos = [&](const std::wstring& n) { return std::find(profile.reads.begin(), profile.reads.end(), n) - profile.reads.begin(); };
    // The lists from Keys hold one section each and lose how sections interleave. Positions in the
    // full log can be compared across sections, and the first and last font key stand for the
    // whole font block.
    EXPECT_LT(pos(L"Options/FamReunYr"), pos(L"Font/PedSized"));
    EXPECT_LT(pos(L"Font/ScrapDesc"), pos(L"Options/Pwd"));

    o.m_colors[kColorBackground] = RGB(1, 2, 3);   // one colour differs: all five are written
    o.Save();
    const std::vector<std::wstring> expectSave = {
        L"ShowORV", L"ShowOrvRpt", L"Trim", L"FPos", L"AppendVal", L"NoteTool", L"EditNote", L"SortDef",
        L"VerifyNew", L"CapSurname", L"UseFathersSurname", L"MarkSurname", L"CheckSurname", L"MarkType",
        L"EditMarr", L"Shading", L"AllowCvnEdit", L"CheckDups",
        L"ColorSelectedNameText", L"ColorSelectedNameBackground", L"ColorNameText", L"ColorNameBackground",
        L"ColorBackground", L"FloaterOpt", L"SelectOpt", L"InfoTimeOut", L"MatchType", L"MrgDOB", L"MrgIds",
        L"MrgMiddles", L"MrgNotes", L"MrgCitations", L"MrgMedia", L"MrgSurname", L"MrgParents", L"MrgYears",
        L"MrgVerify", L"MrgAuto", L"FamReunType", L"FamReunAll", L"FamReunYr", L"DefaultPictureString"};
    EXPECT_EQ(Keys(profile.writes, L"Options"), expectSave) << "no Pwd, ShowSpsBullet, Allow3PSearch";
    // ShowFamvwPhotos is read by Load but left out by Save, so the section has two reads and one
    // write.
    EXPECT_EQ(Keys(profile.writes, L"Multimedia"), std::vector<std::wstring>{L"FamvwPhoto"});
    EXPECT_EQ(Keys(profile.writes, L"Font").size(), (size_t)kOptionsFontCount);
}

// Covers both directions: stored values out of range are corrected by Load, and fields out of
// range are corrected by Save.
TEST(Options, ValuesAreClampedAndSavedInRange)
{
    uitest::UseEnglishLibrary();
    MemoryProfile profile;
    // Not each row goes to the nearest bound of a range around its value: FPos 9 becomes 5 and -3
    // becomes 0, but a stored ShowFamvwPhotos of 0 is read as 1. A two-digit reunion year such as
    // 85 is raised to 1000, not completed with a century.
    const struct { const wchar_t* key; int stored; int COptions::*m; int loaded; } cases[] = {
        {L"Options/FPos", 9, &COptions::m_nFPos, 5},
        {L"Options/FPos", -3, &COptions::m_nFPos, 0},
        {L"Options/InfoTimeOut", 900000, &COptions::m_nInfoTimeOut, 60000},
        {L"Options/Trim", 7, &COptions::m_nTrim, 1},
        {L"Options/FamReunYr", 85, &COptions::m_nFamReunYr, 1000},
        {L"Multimedia/ShowFamvwPhotos", 0, &COptions::m_nShowFamvwPhotos, 1},
    };
    for (const auto& c : cases) {
        profile.ints[c.key] = c.stored;
        // A new object for each row keeps fields loaded for the row before from hiding a value
        // that was not read.
        COptions o;
        o.Load();
        EXPECT_EQ(o.*(c.m), c.loaded) << std::string(c.key, c.key + wcslen(c.key));
        // Leaves the next row with its own key as the only stored number.
        profile.ints.clear();
    }
    // Save works from the fields alone here; Load is not called on this object.
    COptions o;
    o.m_nSelectOpt = 0;   // outside 1..2: saved as 0
    o.m_nAppendVal = 3;
    o.Save();
    EXPECT_EQ(profile.ints[L"Options/SelectOpt"], 0);
    EXPECT_EQ(profile.ints[L"Options/AppendVal"], 3);
    // 3 is the last value kept. 4 is not lowered to 3 but saved as 0, so the value falls back
    // instead of being clamped to the nearest bound.
    o.m_nAppendVal = 4;
    o.Save();
    EXPECT_EQ(profile.ints[L"Options/AppendVal"], 0);
}

TEST(Options, ColoursAreStoredOnlyWhileOneDiffers)
{
    uitest::UseEnglishLibrary();
    MemoryProfile profile;
    profile.ints[L"Options/ColorNameText"] = RGB(9, 9, 9);   // stored by an earlier save
    COptions o;
    o.LoadColors();
    EXPECT_EQ(o.m_colors[kColorNameText], RGB(9, 9, 9));
    // Puts the only differing colour back to the system's, which leaves SaveColors with nothing to
    // store.
    o.m_colors[kColorNameText] = GetSysColor(COLOR_WINDOWTEXT);
    // Clears the log so that it holds the writes of SaveColors alone.
    profile.writes.clear();
    o.SaveColors();
    EXPECT_TRUE(profile.writes.empty()) << "all five equal the system colours";
    EXPECT_EQ(profile.ints[L"Options/ColorNameText"], (int)RGB(9, 9, 9)) << "earlier values stay";
    // ResetColors is the way to get rid of stored colours, since SaveColors leaves old entries
    // alone when it writes nothing. It has to remove the key and refresh the field as well.
    o.ResetColors();
    EXPECT_EQ(profile.ints.count(L"Options/ColorNameText"), 0u);
    EXPECT_EQ(o.m_colors[kColorNameText], GetSysColor(COLOR_WINDOWTEXT));
}

// Follows the password from a clear stored value through Load, a change and a removal. Load and
// SetPassword both reach the store without a Save.
TEST(Options, PasswordIsKeptAsASaltedDigest)
{
    uitest::UseEnglishLibrary();
    MemoryProfile profile;
    profile.texts[L"Options/Pwd"] = L"Geheim";   // an earlier version's clear value
    COptions o;
    o.Load();
    // Taken after Load, because Load replaces the seeded clear text; the copy also serves below to
    // show that a new password gives another digest.
    const std::wstring stored = profile.texts[L"Options/Pwd"];
    EXPECT_TRUE(IsPasswordHash(stored)) << "hashed at load and written back";
    EXPECT_EQ(std::wstring((const wchar_t*)o.m_strPwd), stored);
    EXPECT_TRUE(o.CheckPassword(L"Geheim"));
    EXPECT_FALSE(o.CheckPassword(L"geheim")) << "case-sensitive";
    EXPECT_FALSE(o.CheckPassword(L""));

    o.SetPassword(L"Ελένη");
    EXPECT_NE(profile.texts[L"Options/Pwd"], stored) << "a new salt";
    EXPECT_TRUE(o.CheckPassword(L"Ελένη"));
    // SetPassword has already written the digest, so its entry must leave the log before Save is
    // checked for not writing Pwd.
    profile.writes.clear();
    o.Save();
    EXPECT_TRUE(std::find(profile.writes.begin(), profile.writes.end(), L"Options/Pwd") == profile.writes.end());
    o.SetPassword(L"");
    EXPECT_EQ(profile.texts[L"Options/Pwd"], L"") << "empty text: no password";
    EXPECT_FALSE(o.HasPassword());
}

// The default lies 18 years before the given date: 1985 - 18 = 1967 and 2003 - 18 = 1985. The
// later rows carry the same subtraction past the year 2100.
TEST(Options, FamilyReunionYearHasFourDigits)
{
    const struct { WORD year; int expected; } cases[] = {{1985, 1967}, {2003, 1985}, {2099, 2081}, {2150, 2132}};
    for (const auto& c : cases) {
        SYSTEMTIME t = {};
        t.wYear = c.year;
        EXPECT_EQ(DefaultFamilyReunionYear(t), c.expected) << c.year;
    }
}

TEST(Options, LanguageSettingReadsInCapitals)
{
    MemoryProfile profile;
    const struct { const wchar_t* stored; const wchar_t* read; } cases[] = {
        {nullptr, L"EN"}, {L"", L"EN"}, {L"de", L"DE"}, {L"Fr", L"FR"}, {L"zh", L"ZH"}};
    for (const auto& c : cases) {
        // The null row stores nothing and so tests the missing key. It has to stay first, because
        // the profile lives across the rows and later rows leave an entry behind.
        if (c.stored)
            profile.texts[L"Options/LanguageUI"] = c.stored;
        EXPECT_EQ(ReadLanguageUISetting(), c.read);
    }
}

// A date picture chosen under one language does not follow the user into
// another: switching takes the new language's own picture (the library's,
// or the one chosen earlier under that language), and switching back
// brings the first choice back.
TEST(Options, TheDatePictureFollowsTheLanguage)
{
    uitest::UseEnglishLibrary();
    MemoryProfile profile;
    const std::wstring libraryPicture = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";   // string 9123
    const std::wstring dayFirst = L"aaa <<<d/d2 Mmm yyyy>>> aaa", japanese = L"aaa <<<yyyy Mmm d/d2>>> aaa";
    // Builds a new COptions on each call, so the picture comes from the stored settings and not
    // from a field kept in memory. The text is copied into a string of its own before the object
    // goes away.
    const auto loaded = [] {
        COptions o;
        o.Load();
        return std::wstring(o.GetDatePicture().GetString());
    };
    // Names the language in force before the first switch, so that the seeded picture counts as
    // the English choice.
    profile.texts[L"Options/LanguageUI"] = L"EN";
    profile.texts[L"Options/DefaultPictureString"] = dayFirst;   // chosen under English
    // The rows build on each other and cannot be reordered: the third finds the English picture
    // only because the first switched away from it.
    const struct { const wchar_t* to; std::wstring picture; const char* why; } steps[] = {
        {L"ja", libraryPicture, "Japanese for the first time: the library's picture"},
        {L"JA", libraryPicture, "the same language again changes nothing"},
        {L"en", dayFirst, "back to English: the English choice"},
        {L"ja", libraryPicture, "Japanese again, nothing chosen for it"},
    };
    for (const auto& s : steps) {
        SetLanguageUISetting(s.to);
        EXPECT_EQ(loaded(), s.picture) << s.why;
    }
    // A picture chosen under Japanese is Japanese's from now on.
    COptions o;
    o.Load();
    // Setting the picture changes the object; the Save after it is what lets a later COptions find
    // it once the language has gone to English and back.
    o.SetDatePicture(japanese.c_str());
    o.Save();
    SetLanguageUISetting(L"en");
    EXPECT_EQ(loaded(), dayFirst);
    SetLanguageUISetting(L"ja");
    EXPECT_EQ(loaded(), japanese);
    SetLanguageUI(L"EN");
}
