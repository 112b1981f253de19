// tests/dates/DateLanguageTest.cpp
// Dates read and written in other user-interface languages through the
// real language libraries: German, French and Japanese in depth, and the
// month words of every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dates/Calendar.h"
#include "tests/dates/DateTestSupport.h"

namespace {

// Parses dates typed in several user-interface languages, checks the parts that were read and then
// the text formatted from them. Each test first creates a DateLibraryScope, since parsing and
// formatting both depend on the language it selects. Tests with fixed examples fill LangCase rows
// and pass them to RunCases, where a nonzero status replaces the checks of day, month, year and
// qualifier. The tests that cover many languages take words from the language tables or parse a
// shown text again, so they check that reading and writing agree.
struct LangCase {
    const wchar_t* text;
    int day, month, year, qualifier, status;
    const wchar_t* pattern;  // null: not formatted
    const wchar_t* shown;
};

// Opens no language scope of its own: the caller's DateLibraryScope must still be alive. The
// checks are EXPECT, so a failing row does not keep the later rows from running.
void RunCases(const LangCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const LangCase& c = cases[i];
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CDateValue v = ParseText(c.text);
        // A row is either a status or a date. With a nonzero status the zeros in the day, month,
        // year and qualifier columns are fillers and are not compared.
        if (c.status) {
            // Whether a status is allowed depends on the context, so the context is set before the
            // status is compared and before the value is formatted.
            v.SetContext(4);
            EXPECT_EQ(c.status, v.Status);
        } else {
            // Just these two bits must be clear. The whole flag word is not compared, because
            // incomplete dates carry other bits: a year alone such as "um 1900" has neither day
            // nor month.
            EXPECT_EQ(0u, v.First.Flags & (DATE_UNKNOWN_TEXT | DATE_INVALID));
            EXPECT_EQ(c.day, v.First.Day);
            EXPECT_EQ(c.month, v.First.Month);
            EXPECT_EQ(c.year, v.First.Year);
            EXPECT_EQ(c.qualifier, v.Qualifier);
        }
        // Formatting uses the value parsed above, so a shown text can also reveal what the columns
        // do not hold, such as the second year in "von 1900 bis 1910".
        if (c.pattern) {
            v.SetPattern(c.pattern);
            EXPECT_STREQ(c.shown, Format(v));
        }
    }
}

// The qualifier has a place at both ends because languages differ: German shows "um 1900", while
// the Japanese word for about follows the date. Parts the value lacks vanish with their
// separators, so a year alone shows no slash, and the angle brackets appear for a date that was
// typed with them.
const wchar_t kDefault[] = L"aaa <<<d/d2 Mmm/Mmm2 yyyy/yyy2>>> aaa";

// English input is accepted under German too, but is shown in German: "ABT 1900" becomes "um
// 1900". The rows also fix how pattern letters choose a form: aaa gives the short "um", Aaaa the
// long "Etwa" with a capital, mm the digits 01 and Mmmm the full "März".
TEST(DateLanguage, German)
{
    DateLibraryScope lib(L"DE", 0x07);
    const LangCase cases[] = {
        {L"5 März 1900", 5, 3, 1900, 0, 0, kDefault, L"5 Mär 1900"},
        {L"5. MÄRZ 1900", 5, 3, 1900, 0, 0, L"d. Mmmm yyyy", L"5. März 1900"},
        {L"5 JAN 1900", 5, 1, 1900, 0, 0, L"dd.mm.yyyy", L"05.01.1900"},
        {L"um 1900", 0, 0, 1900, 1, 0, kDefault, L"um 1900"},
        {L"etwa 1900", 0, 0, 1900, 1, 0, L"Aaaa yyyy", L"Etwa 1900"},
        {L"vor 3 Okt 1900", 3, 10, 1900, 3, 0, kDefault, L"vor 3 Okt 1900"},
        {L"nach Dezember 1900", 0, 12, 1900, 2, 0, kDefault, L"nach Dez 1900"},
        {L"von 1900 bis 1910", 0, 0, 1900, 9, 0, kDefault, L"von 1900 bis 1910"},
        {L"44 v.Chr.", 0, 0, -44, 0, 0, L"yyy", L"44 v.Chr."},
        {L"ABT 1900", 0, 0, 1900, 1, 0, kDefault, L"um 1900"},
        {L"5 Mai 1900", 5, 5, 1900, 0, 0, L"d gggg yyyy", L"5 may 1900"},
        {L"tot", 0, 0, 0, 0, 6, kDefault, L"tot"},
        {L"verstorben", 0, 0, 0, 0, 7, L"Aaa", L"Verstorben"},
    };
    // The gggg row takes the English "may" in the middle of a German run, so the calendar checks
    // that follow have to come after this call to mean anything.
    RunCases(cases, sizeof(cases) / sizeof(cases[0]));
    // The English month run leaves the calendars in German afterwards.
    EXPECT_EQ(0x07, GetDateCalendar(kCalendarGregorian)->GetLanguage());
    EXPECT_EQ(0x07, GetDateCalendar(kCalendarJulian)->GetLanguage());
}

// The abbreviation "av." has two uses here. In "av. 1900" it is qualifier 3 and the year stays
// 1900, but in "55 av. J.-C." it belongs to the BC word and the year becomes -55. A change that
// takes the shorter word first would break the BC rows.
TEST(DateLanguage, French)
{
    DateLibraryScope lib(L"FR", 0x0C);
    const LangCase cases[] = {
        {L"5 mars 1900", 5, 3, 1900, 0, 0, L"d mmmm yyyy", L"5 mars 1900"},
        {L"14 juillet 1789", 14, 7, 1789, 0, 0, L"d Mmmm yyyy", L"14 Juillet 1789"},
        {L"1 AOÛT 1900", 1, 8, 1900, 0, 0, kDefault, L"1 Août 1900"},
        {L"5 déc 1900", 5, 12, 1900, 0, 0, kDefault, L"5 Déc 1900"},
        {L"vers 1900", 0, 0, 1900, 1, 0, kDefault, L"vers 1900"},
        {L"avant 1900", 0, 0, 1900, 3, 0, kDefault, L"av. 1900"},
        {L"après 5 mai 1900", 5, 5, 1900, 2, 0, L"aaaa d mmmm yyyy", L"après 5 mai 1900"},
        {L"1900 à 1910", 0, 0, 1900, 9, 0, kDefault, L"de 1900 à 1910"},
        {L"44 BC", 0, 0, -44, 0, 0, L"yyy", L"44 av. J.-C."},
        {L"av. 1900", 0, 0, 1900, 3, 0, kDefault, L"av. 1900"},
        {L"ap. 5 avr 1900", 5, 4, 1900, 2, 0, kDefault, L"ap. 5 Avr 1900"},
        {L"AV. 1900", 0, 0, 1900, 3, 0, nullptr, nullptr},
        {L"55 av. J.-C.", 0, 0, -55, 0, 0, L"yyy", L"55 av. J.-C."},
        {L"vers 55 av. J.-C.", 0, 0, -55, 1, 0, L"aaa yyy", L"vers 55 av. J.-C."},
        {L"en cours 1900", 0, 0, 1900, 7, 0, nullptr, nullptr},
        {L"décédé", 0, 0, 0, 0, 7, kDefault, L"décédé"},
    };
    RunCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// The default pattern shows an era date in numerals, so a typed 14 comes back as ten-four, while
// yyyy keeps western digits. A leading e in the pattern switches the output to English: "eyyyy Mmm
// d" gives "1900 Jan 5". The word for about is typed before the date in one row and shown after
// it.
TEST(DateLanguage, Japanese)
{
    DateLibraryScope lib(L"JA", 0x11);
    const LangCase cases[] = {
        {L"\u5E73\u621014\u5E743\u67085\u65E5", 5, 3, 2002, 0, 0, kDefault,
         L"\u5E73\u6210\u5341\u56DB\u5E74\u4E09\u6708\u4E94\u65E5"},
        {L"\u9803 \u5E73\u621014\u5E743\u67085\u65E5", 5, 3, 2002, 1, 0, kDefault,
         L"\u5E73\u6210\u5341\u56DB\u5E74\u4E09\u6708\u4E94\u65E5\u9803"},
        {L"1900\u5E741\u67085\u65E5", 5, 1, 1900, 0, 0, L"yyyy Mmm d", L"1900\u5E74 1\u6708 5\u65E5"},
        {L"5 JAN 1900", 5, 1, 1900, 0, 0, L"eyyyy Mmm d", L"1900 Jan 5"},
        {L"44 BC", 0, 0, -44, 0, 0, L"yyyy", L"\u7D00\u5143\u524D44\u5E74"},
        {L"\u6B7B\u4EA1", 0, 0, 0, 0, 6, kDefault, L"\u6B7B\u4EA1"},
    };
    RunCases(cases, sizeof(cases) / sizeof(cases[0]));
}

// In the first row the quotes in the pattern make "de" literal text; unquoted, its d would ask for
// the day. The typed DE words are passed over in reading, so they disturb neither the day nor the
// month.
TEST(DateLanguage, Spanish)
{
    DateLibraryScope lib(L"ES", 0x0A);
    const LangCase cases[] = {
        {L"5 DE MAYO DE 1900", 5, 5, 1900, 0, 0, L"d 'de' mmmm 'de' yyyy", L"5 de mayo de 1900"},
        {L"hacia 1900", 0, 0, 1900, 1, 0, kDefault, L"hacia 1900"},
        {L"55 a.C.", 0, 0, -55, 0, 0, L"yyy", L"55 a.C."},
        {L"hacia 55 a.C.", 0, 0, -55, 1, 0, L"aaa yyy", L"hacia 55 a.C."},
        {L"desde 1900 hasta 1910", 0, 0, 1900, 9, 0, kDefault, L"desde 1900 hasta 1910"},
    };
    RunCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(DateLanguage, SwedishAndPortuguese)
{
    {
        DateLibraryScope lib(L"SV", 0x1D);
        const LangCase cases[] = {
            {L"55 f.Kr.", 0, 0, -55, 0, 0, L"yyy", L"55 f.Kr."},
            {L"omkr. 1900", 0, 0, 1900, 1, 0, kDefault, L"omkr. 1900"},
            {L"före 5 maj 1900", 5, 5, 1900, 3, 0, kDefault, L"före 5 Maj 1900"},
        };
        RunCases(cases, sizeof(cases) / sizeof(cases[0]));
    }
    {
        // The Swedish scope has ended with its block before this one begins, so the two languages
        // are never selected together.
        DateLibraryScope lib(L"PT", 0x16);
        const LangCase cases[] = {
            {L"55 a.C.", 0, 0, -55, 0, 0, L"yyy", L"55 a.C."},
            {L"dep. 1900", 0, 0, 1900, 2, 0, kDefault, L"dep. 1900"},
        };
        RunCases(cases, sizeof(cases) / sizeof(cases[0]));
    }
}

// Every qualifier word of every western library, in each of its written
// forms, is read as that qualifier (BC as a BC year) and never as a month
// whose name it begins. "de" (from) is left out: the two letters DE are
// ignored everywhere, as in 5 DE MAYO DE 1900.
TEST(DateLanguage, QualifierWordsOfEveryLanguageAreNoMonths)
{
    const struct { const wchar_t* code; WORD lang; } langs[] = {
        {L"DE", 0x07}, {L"FR", 0x0C}, {L"ES", 0x0A}, {L"PT", 0x16}, {L"SV", 0x1D},
    };
    for (const auto& l : langs) {
        DateLibraryScope lib(l.code, l.lang);
        // The loop relies on the qualifier constants being consecutive from QUAL_ABOUT to QUAL_TO,
        // with QUAL_BC among them.
        for (int q = QUAL_ABOUT; q <= QUAL_TO; ++q) {
            const std::wstring& entry = LanguageQualifierWord(0, q);
            for (size_t at = 0; at < entry.size();) {
                // One entry holds several forms separated by semicolons. After the last form find
                // returns npos, which min cuts down to the size; at then becomes size + 1 and the
                // loop ends. For "AB;C" the stops are 2 and 4, giving "AB" and "C". An empty entry
                // would run no check at all here.
                size_t stop = std::min(entry.find(L';', at), entry.size());
                std::wstring word = entry.substr(at, stop - at);
                at = stop + 1;
                if (word == L"DE")
                    continue;
                // A BC word is tried after its year and the other words before it, where a reader
                // could mistake them for the start of a month name.
                std::wstring text = q == QUAL_BC ? L"55 " + word : word + L" 1900";
                SCOPED_TRACE(testing::PrintToString(std::wstring(l.code) + L": " + text));
                CDateValue v = ParseText(text.c_str());
                EXPECT_EQ(0u, v.First.Flags & (DATE_UNKNOWN_TEXT | DATE_INVALID | DATE_BAD_MONTH));
                EXPECT_EQ(0, v.First.Month);
                EXPECT_EQ(q == QUAL_BC ? -55 : 1900, v.First.Year);
                // BC leaves no qualifier, since the negative year already expresses it. TO without
                // a first date reads as FROM. Every other word must give its own number.
                EXPECT_EQ(q == QUAL_BC ? 0 : q == QUAL_TO ? QUAL_FROM : q, v.Qualifier);
            }
        }
    }
}

// A BC year as each language shows it reads back as the same BC year.
TEST(DateLanguage, BCYearShownReadsBackInEveryLanguage)
{
    const struct { const wchar_t* code; WORD lang; } langs[] = {
        {L"EN", 0x09}, {L"DE", 0x07}, {L"FR", 0x0C}, {L"ES", 0x0A}, {L"PT", 0x16},
        {L"SV", 0x1D}, {L"JA", 0x11}, {L"ZH", 0x04}, {L"KO", 0x12},
    };
    for (const auto& l : langs) {
        DateLibraryScope lib(l.code, l.lang);
        // The first pattern shows the year alone. The second adds the qualifier and places for a
        // day and month the value does not have, so the gaps they leave must not upset the second
        // reading.
        for (const wchar_t* pattern : {L"yyy", L"aaa d Mmm yyy aaa"}) {
            CDateValue v = ParseText(L"ABT 55 BC");
            // Stops the test at once, because reading back the shown text proves nothing if the
            // first reading was already wrong.
            ASSERT_EQ(-55, v.First.Year);
            v.SetPattern(pattern);
            std::wstring shown = Format(v);
            SCOPED_TRACE(testing::PrintToString(std::wstring(l.code) + L": " + shown));
            CDateValue again = ParseText(shown.c_str());
            EXPECT_EQ(0u, again.First.Flags & (DATE_UNKNOWN_TEXT | DATE_INVALID));
            EXPECT_EQ(-55, again.First.Year);
            // Picks out the second pattern. The plain yyy has no place for the qualifier, so
            // "about" is lost in the shown text and cannot be expected back.
            if (pattern[0] == L'a')
                EXPECT_EQ(QUAL_ABOUT, again.Qualifier);
        }
    }
}

// A word that begins both a month name and a qualifier word is ambiguous:
// the value keeps no month and is shown as typed.
TEST(DateLanguage, WordOfMonthOrQualifierIsAmbiguous)
{
    // The French words have no period here, and that matters: "av. 1900" with its period is read
    // as a qualifier. In English, F could begin February or FROM.
    const struct { const wchar_t* code; WORD lang; const wchar_t* text; } cases[] = {
        {L"FR", 0x0C, L"av 1900"}, {L"FR", 0x0C, L"ap 1900"}, {L"EN", 0x09, L"F 1900"},
        {L"EN", 0x09, L"S 1900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.code) + L": " + c.text));
        DateLibraryScope lib(c.code, c.lang);
        CDateValue v = ParseText(c.text);
        // Masking and then comparing with the same two bits requires both to be set; a plain test
        // for nonzero would accept either one.
        EXPECT_EQ(DATE_UNKNOWN_TEXT | DATE_BAD_MONTH, v.First.Flags & (DATE_UNKNOWN_TEXT | DATE_BAD_MONTH));
        EXPECT_STREQ(c.text, Format(v));
    }
    {
        // The inner block ends the French scope before the English one below is created. One more
        // letter settles the doubt: "av" fits a month and a qualifier, but "avr" fits April alone.
        DateLibraryScope fr(L"FR", 0x0C);
        EXPECT_EQ(4, ParseText(L"avr 1900").First.Month) << "a month's own abbreviation stays a month";
        EXPECT_EQ(4, ParseText(L"avril 1900").First.Month);
        EXPECT_EQ(4, ParseText(L"9 Apr 1969").First.Month) << "the English form the program writes";
    }
    DateLibraryScope en(L"EN", 0x09);
    EXPECT_EQ(4, ParseText(L"Apr 1900").First.Month) << "no English qualifier begins with AP";
}

// Angle brackets around a whole CJK date are read as around a western one.
TEST(DateLanguage, AngleBracketsAroundCJKDates)
{
    const struct {
        const wchar_t* code;
        WORD lang;
        const wchar_t* text;
        int day, month, year;
        const wchar_t* shown;  // with the default pattern, null: not checked
    } cases[] = {
        {L"JA", 0x11, L"<1900年1月5日>", 5, 1, 1900, nullptr},
        {L"JA", 0x11, L"<平成14年3月5日>", 5, 3, 2002,
         L"<平成十四年三月五日>"},
        {L"ZH", 0x04, L"<1900年1月5日>", 5, 1, 1900, nullptr},
        {L"KO", 0x12, L"<1900년 1월 5일>", 5, 1, 1900, nullptr},
        {L"EN", 0x09, L"<1900年1月5日>", 5, 1, 1900, L"<5 Jan 1900>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.code) + L": " + c.text));
        DateLibraryScope lib(c.code, c.lang);
        CDateValue v = ParseText(c.text);
        EXPECT_EQ(0u, v.First.Flags & (DATE_UNKNOWN_TEXT | DATE_INVALID));
        // ExtraFlag is 1 when the date was typed in angle brackets. It is kept apart from the flag
        // word, so a bracketed date still counts as fully read.
        EXPECT_EQ(1, v.ExtraFlag);
        EXPECT_EQ(c.day, v.First.Day);
        EXPECT_EQ(c.month, v.First.Month);
        EXPECT_EQ(c.year, v.First.Year);
        v.SetPattern(kDefault);
        std::wstring shown = Format(v);
        // A null skips this comparison only; the shown text is still parsed again below, so such a
        // row also has to survive the round trip.
        if (c.shown)
            EXPECT_EQ(c.shown, shown);
        CDateValue again = ParseText(shown.c_str());
        EXPECT_EQ(1, again.ExtraFlag) << "the shown text reads back with its brackets";
        // The day number stands for day, month and year together, so one comparison covers the
        // date even where it is shown in an era year.
        EXPECT_EQ(v.First.DayNumber, again.First.DayNumber);
    }
}

// Two separate choices of word form are tested: a qualifier follows the gender that belongs to the
// value's EventKey, while status 6 follows the WordForm field.
TEST(DateLanguage, WordFormsByGenderAndWordForm)
{
    DateLibraryScope lib(L"IT", 0x10, L"langtest.dll");
    // Without the loaded strings the lookups below would have no table to test, so the test ends
    // here if loading failed.
    ASSERT_NE(nullptr, lib.Strings());
    EXPECT_EQ(1, GetGenderForKey(5));
    EXPECT_EQ(2, GetGenderForKey(12));
    EXPECT_EQ(0, GetGenderForKey(99));
    EXPECT_EQ(0, GetGenderForKey(-1)) << "the table's end never matches";
    EXPECT_TRUE(QualifierFollowsGender(4));
    EXPECT_FALSE(StatusFollowsGender(6));

    CDateValue v = ParseText(L"stimata 1900");
    EXPECT_EQ(QUAL_ESTIMATED, v.Qualifier) << "a gendered form is read too";
    v.SetPattern(L"aaaa yyyy");
    // Key 12 has gender 2 and gives "stimata"; key 5 has gender 1 and gives "stimato". Key 99 is
    // not in the table, gets gender 0 and shows "stimato", although "stimata" was typed: the typed
    // form is not remembered.
    const struct { int key; const wchar_t* shown; } keys[] = {
        {12, L"stimata 1900"}, {5, L"stimato 1900"}, {99, L"stimato 1900"},
    };
    for (const auto& k : keys) {
        v.EventKey = k.key;
        // EventKey is assigned directly, so the display text is emptied by hand to keep the text
        // made for the previous key from standing in for the new one.
        v.DisplayText[0] = 0;
        EXPECT_STREQ(k.shown, Format(v)) << k.key;
    }
    CDateValue dead;
    dead.SetContext(4);
    dead.SetStatus(6);
    const struct { int form; const wchar_t* shown; } forms[] = {{2, L"morta"}, {1, L"morto"}, {3, L"morto"}};
    for (const auto& f : forms) {
        dead.WordForm = f.form;
        dead.DisplayText[0] = 0;
        EXPECT_STREQ(f.shown, Format(dead)) << "form " << f.form << ", a missing form falls back to form 0";
    }
}

// The ordinance status for work done before 1970 is a word of each
// language: typed, it reads as that status (not as a date "before 1970"),
// and it is shown back as typed.
TEST(DateLanguage, Before1970StatusInEveryLanguage)
{
    // German shows the conflict best: "vor" is also the qualifier for before, and 1970 alone is a
    // valid year, so the whole phrase has to win as a status over the reading as a date.
    const struct { const wchar_t* code; WORD lang; const wchar_t* word; } langs[] = {
        {L"DE", 0x07, L"vor 1970"},
        {L"JA", 0x11, L"1970\u5E74\u4EE5\u524D"},
        {L"ZH", 0x04, L"1970\u5E74\u4EE5\u524D"},
        {L"KO", 0x12, L"1970\uB144 \uC774\uC804"},
    };
    for (const auto& l : langs) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(l.code)));
        DateLibraryScope lib(l.code, l.lang);
        const LangCase c[] = {{l.word, 0, 0, 0, 0, 13, kDefault, l.word}};
        RunCases(c, 1);
    }
}

TEST(DateLanguage, MonthWordsOfEveryLanguage)
{
    // The names of March are in capitals, as LanguageMonthName returns them when its second
    // argument is true. Where typed is false the name itself starts with the digit 3, and no date
    // is built from it.
    const struct { const wchar_t* code; WORD lang; const wchar_t* march; bool typed; } langs[] = {
        {L"DE", 0x07, L"M\u00C4RZ", true},  {L"FR", 0x0C, L"MARS", true},   {L"ES", 0x0A, L"MARZO", true},
        {L"PT", 0x16, L"MAR\u00C7O", true}, {L"SV", 0x1D, L"MARS", true},   {L"JA", 0x11, L"3\u6708", false},
        {L"ZH", 0x04, L"\u4E09\u6708", true}, {L"KO", 0x12, L"3\uC6D4", false},
    };
    for (const auto& l : langs) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(l.code)));
        DateLibraryScope lib(l.code, l.lang);
        EXPECT_EQ(l.march, LanguageMonthName(3, true));
        for (int m = 1; m <= 12; ++m) {
            EXPECT_FALSE(LanguageMonthName(m, true).empty()) << m;
            EXPECT_FALSE(LanguageMonthName(m, false).empty()) << m;
        }
        // Qualifiers and statuses are counted from 1, as 0 means that a value has none. An empty
        // word here would mean a gap in that language's library.
        for (int q = 1; q <= 10; ++q)
            EXPECT_FALSE(LanguageQualifierWord(0, q).empty()) << "qualifier " << q;
        for (int s = 1; s <= 19; ++s)
            EXPECT_FALSE(LanguageStatusWord(0, s).empty()) << "status " << s;
        EXPECT_EQ(11u, QualifierPositions().size());
        if (l.typed) {
            std::wstring text = L"15 " + std::wstring(l.march) + L" 1900";
            CDateValue v = ParseText(text.c_str());
            EXPECT_EQ(3, v.First.Month);
            EXPECT_EQ(15, v.First.Day);
        }
    }
}

} // namespace
