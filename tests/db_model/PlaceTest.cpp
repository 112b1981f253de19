// tests/db_model/PlaceTest.cpp
// Places: the typed-place check, splitting into levels and fitting a place
// into characters and pixels in each display mode.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/ModelSettings.h"
#include "db/model/Place.h"
#include "db/model/TextCheck.h"

using namespace modeltest;

namespace {

// Sets the place display settings for one test and puts them back.
struct PlaceSettings {
    PlaceSettings(int mode, int abbreviate)
        : m_mode(ModelSettings().m_nFPos), m_abbreviate(ModelSettings().m_nPlaceAbbreviation)
    {
        ModelSettings().m_nFPos = mode;
        ModelSettings().m_nPlaceAbbreviation = abbreviate;
    }
    ~PlaceSettings()
    {
        ModelSettings().m_nFPos = m_mode;
        ModelSettings().m_nPlaceAbbreviation = m_abbreviate;
    }
    int m_mode, m_abbreviate;
};

TEST(Place, CheckRefusesOddCharactersAndUnknownWords)
{
    EnglishStrings strings;
    struct Case { const wchar_t* text; int ok; const wchar_t* message; };
    CString badChar, badWord;
    badChar.LoadString(7280);
    badWord.LoadString(9105);
    const Case cases[] = {
        {L"St. John's (Old) Town, \"Upper\" - Kent", 1, L""},
        {L"", 1, L""},
        {L"Unknowntown", 1, L""},       // the word only starts a longer word
        {L"Main St 12", 0, badChar},    // digits are refused
        {L"Ayr/Troon", 0, badChar},
        {L"unknown town", 0, badWord},
    };
    for (const Case& c : cases) {
        CPlace place;
        CString message;
        EXPECT_EQ(place.SetText(c.text, 1, &message), c.ok) << c.text;
        EXPECT_STREQ(place.GetText(), c.text);   // stored in any case
        EXPECT_STREQ(message, c.message) << c.text;
    }
}

TEST(Place, SplitCommaParts)
{
    CString parts[4];
    SplitCommaParts(L"  Alpha ,Beta,Gamma, Delta, Epsilon ", parts);
    EXPECT_STREQ(parts[0], L"Alpha");
    EXPECT_STREQ(parts[1], L"Beta");
    EXPECT_STREQ(parts[2], L"Gamma");
    EXPECT_STREQ(parts[3], L"Delta, Epsilon");
    SplitCommaParts(L"Solo", parts);
    EXPECT_STREQ(parts[0], L"Solo");
    EXPECT_TRUE(parts[1].IsEmpty() && parts[2].IsEmpty() && parts[3].IsEmpty());
}

TEST(Place, FittingByCharacters)
{
    const wchar_t* boston = L"Boston, Suffolk, Massachusetts, USA";
    struct Case { int mode; int abbreviate; const wchar_t* place; int limit; const wchar_t* expected; };
    const Case cases[] = {
        {0, 0, boston, 81, L"Boston, Suffolk, Massachusetts, USA"},      // fits: unchanged
        {0, 0, L"Boston,Suffolk ,  Massachusetts", 81, L"Boston, Suffolk, Massachusetts"},
        {0, 0, L", Suffolk, Massachusetts", 81, L", Suffolk, Massachusetts"},   // empty first level keeps its separator
        {0, 0, L"Boston, Suffolk, Massachusetts", 20, L"Boston, Suffolk, Mas"}, // the last part that fits is cut
        {0, 0, L"Massachusetts Bay Colony, USA", 10, L"Massachus"},             // the main part alone, cut
        {1, 0, boston, 20, L"Boston, Suffo, , USA"},                            // last level before the middle ones
        {3, 0, boston, 10, L", , , USA"},                                       // room for the last level only
        {3, 0, boston, 81, L"Boston, Suffolk, Massachusetts, USA"},
        {0, 1, L"Boston, Suffolk County, Massachusetts, USA", 30, L"Boston, Suffolk County, M, U"},
        {0, 1, boston, 81, L"Boston, Suffolk, Massachusetts, USA"},
        {0, 0, L" , ,", 81, L""},
        // The default style keeps the last level and shortens the others
        // before it cuts any of them.
        {5, 1, L"Tommarp, Kristianstad Län, Sweden", 22, L"Tommarp, KL, Sweden"},
        {5, 1, L"Tommarp, Kristianstad Län, Sweden", 14, L"T, KL, Sweden"},
        {5, 0, L"Tommarp, Kristianstad Län, Sweden", 22, L"Tommarp, Krist, Sweden"},
        // Room left after the abbreviations goes to the first shortened
        // level, cut, when that shows three characters more.
        {5, 1, L"Gladsax, Kristianstads län, Sweden", 30, L"Gladsax, Kristianstad, Sweden"},
        {5, 1, L"Gladsax, Kristianstads län, Sweden", 32, L"Gladsax, Kristianstads, Sweden"},   // no trailing blank
    };
    for (const Case& c : cases) {
        PlaceSettings settings(c.mode, c.abbreviate);
        CString out = FormatPlaceFitted(CPlace(c.place), c.limit, L", ", nullptr, 0);
        EXPECT_STREQ(out, c.expected) << c.place << " mode " << c.mode << " limit " << c.limit;
        EXPECT_LE(out.GetLength(), c.limit);
    }
    EXPECT_STREQ(FormatPlaceFitted(static_cast<const CKyvEvent*>(nullptr), 81, L", ", nullptr, 0), L"");
}

TEST(Place, FittingByPixels)
{
    const modeltest::CProportionalWidth widths;
    const ITextWidth* measure = &widths;
    PlaceSettings settings(0, 0);
    const CPlace place(L"Boston, Suffolk, Massachusetts, USA");
    const int whole = MeasureTextWidth(measure, place.GetText());
    ASSERT_GT(whole, 20);
    for (int limit : {whole + 40, whole / 2, whole / 4}) {
        CString out = FormatPlaceFitted(place, 81, L", ", measure, limit);
        EXPECT_LE(MeasureTextWidth(measure, out), limit) << limit;
        EXPECT_EQ(out.Left(3), L"Bos") << limit;
    }
    EXPECT_STREQ(FormatPlaceFitted(place, 81, L", ", measure, whole + 40), place.GetText());
}

} // namespace
