// tests/db_model/PlaceTest.cpp
// Places: the typed-place check, splitting into levels and fitting a place
// into characters and pixels in each display mode.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/ModelSettings.h"
#include "db/model/Place.h"
#include "db/model/TextCheck.h"
#include "text/NameUtils.h"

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
        // A level cut inside its text ends in "…", counted in the limit.
        {0, 0, L"Boston, Suffolk, Massachusetts", 20, L"Boston, Suffolk, Ma\u2026"}, // the last part that fits is cut
        {0, 0, L"Massachusetts Bay Colony, USA", 10, L"Massachu\u2026"},             // the main part alone, cut
        {0, 0, L"Boston, Suffolk", 10, L"Boston, S\u2026"},
        {0, 0, L"Boston", 2, L""},   // no letter fits with the mark: nothing, never a bare mark or initial
        {1, 0, boston, 20, L"Boston, Suff\u2026, , USA"},                            // last level before the middle ones
        {3, 0, boston, 10, L", , , USA"},                                       // room for the last level only
        {3, 0, boston, 81, L"Boston, Suffolk, Massachusetts, USA"},
        {0, 1, L"Boston, Suffolk County, Massachusetts, USA", 30, L"Boston, Suffolk County, M, U"},
        {0, 1, boston, 81, L"Boston, Suffolk, Massachusetts, USA"},
        {0, 0, L" , ,", 81, L""},
        // The default style keeps the last level and shortens the others
        // before it cuts any of them.
        {5, 1, L"Tommarp, Kristianstad Län, Sweden", 21, L"Tommarp, KL, Sweden"},
        {5, 1, L"Tommarp, Kristianstad Län, Sweden", 14, L"T, KL, Sweden"},
        {5, 0, L"Tommarp, Kristianstad Län, Sweden", 22, L"Tommarp, Kris\u2026, Sweden"},
        // Room left after the abbreviations goes to the first shortened
        // level, cut and marked, when that shows a letter more.
        {5, 1, L"Tommarp, Kristianstad Län, Sweden", 22, L"Tommarp, Kri\u2026, Sweden"},
        {5, 1, L"Gladsax, Kristianstads län, Sweden", 30, L"Gladsax, Kristiansta\u2026, Sweden"},
        {5, 1, L"Gladsax, Kristianstads län, Sweden", 32, L"Gladsax, Kristianstads\u2026, Sweden"},   // no blank before the mark
        {5, 1, L"Villefranche-sur-Saône, Rhône, France", 25, L"Villefra\u2026, Rhône, France"},
        {5, 1, L"Санкт-Петербург, Россия", 20, L"Санкт-Пете\u2026, Россия"},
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

// At every width, in every style, each level of the fitted place is whole,
// left out, its initial or abbreviation where the style allows them, or its
// beginning (a letter at the least) followed by "…": never cut short
// without the mark, and never wider than the room.
TEST(Place, EveryLevelCutToAWidthEndsInTheMark)
{
    const modeltest::CProportionalWidth widths;
    const wchar_t* const places[] = {L"Boston, Suffolk, Massachusetts, USA", L"Villefranche-sur-Saône, Rhône, France",
                                     L"Санкт-Петербург, Россия"};
    for (int mode : {0, 1, 3, 5}) {
        for (int abbreviate : {0, 1}) {
            PlaceSettings settings(mode, abbreviate);
            for (const wchar_t* text : places) {
                CString levels[4];
                SplitCommaParts(text, levels);
                const int whole = MeasureTextWidth(&widths, text, int(wcslen(text)));
                for (int limit = whole + 4; limit > 0; --limit) {
                    const CString out = FormatPlaceFitted(CPlace(text), 81, L", ", &widths, limit);
                    SCOPED_TRACE(testing::Message() << out.GetString() << " mode " << mode << " abbreviate "
                                                    << abbreviate << " width " << limit);
                    EXPECT_LE(MeasureTextWidth(&widths, out, out.GetLength()), limit);
                    int level = 0;
                    for (int at = 0; at <= out.GetLength() && level < 4; ++level) {
                        int end = out.Find(L", ", at);
                        if (end < 0) end = out.GetLength();
                        const CString shown = out.Mid(at, end - at);
                        at = end + 2;
                        CString abbreviation;
                        AbbreviateToInitials(levels[level], abbreviation);
                        const bool marked = shown.GetLength() >= 2 && shown.Right(1) == kCutMark &&
                                            levels[level].Left(shown.GetLength() - 1) == shown.Left(shown.GetLength() - 1);
                        const bool shortened = abbreviate && (shown == abbreviation || shown == abbreviation.Left(1));
                        EXPECT_TRUE(shown.IsEmpty() || shown == levels[level] || marked || shortened)
                            << "level " << level + 1 << " as " << shown.GetString();
                    }
                }
            }
        }
    }
}

} // namespace
