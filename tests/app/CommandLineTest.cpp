// tests/app/CommandLineTest.cpp
// The command line as a table, and the language library's choice with its
// fallbacks.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/LanguageLibrary.h"
#include "tests/support/TestPaths.h"

// Each row is parsed on its own and checked in all four results, so a row also proves that the
// fields it leaves false or empty stay that way. The near-identical rows mark the boundaries: "-l
// fr" yields a code, while "-l fr.kyv" and "-l \"fr\"" yield a path, and of these only the quoted
// one turns the splash off.
TEST(CommandLine, Table)
{
    using V = std::vector<std::wstring>;
    const struct {
        const wchar_t* text;
        // Compared as a whole vector, so an extra code fails a row just as a missing one does.
        V codes;
        bool noSplash, showHidden;
        const wchar_t* path;
        const char* why;
    } cases[] = {
        {L"", {}, false, false, L"", "empty"},
        {L"-lfr", {L"fr"}, false, false, L"", "code kept as typed"},
        {L"-LDE", {L"DE"}, false, false, L"", "upper-case switch letter"},
        {L"-lfrench", {L"fr"}, false, false, L"", "the rest of the token is skipped"},
        {L"-lf", {}, false, false, L"", "one letter is no code"},
        {L"-l..\\x", {}, false, false, L"", "not letters: ignored"},
        {L"-l\u00e9s", {}, false, false, L"", "a non-ASCII letter: ignored"},
        {L"-l fr", {L"fr"}, false, false, L"", "a blank after -l: the next token is the code"},
        {L"-l \t de -s", {L"de"}, true, false, L"", "several blanks after -l"},
        {L"-l fr.kyv", {}, false, false, L"fr.kyv", "a next token longer than a code is a path"},
        {L"-l \"fr\"", {}, true, false, L"fr", "a quoted next token is a path"},
        {L"-l -s", {}, true, false, L"", "a switch after -l stays a switch"},
        {L"-l", {}, false, false, L"", "-l at the end"},
        {L"-s", {}, true, false, L"", "no splash"},
        {L"-v", {}, false, true, L"", "hidden report choice"},
        {L"-x -s", {}, true, false, L"", "unknown switch ignored"},
        {L"C:\\a.kyv", {}, false, false, L"C:\\a.kyv", "unquoted path keeps the splash"},
        {L"\"C:\\My Files\\a b.kyv\"", {}, true, false, L"C:\\My Files\\a b.kyv", "quoted path hides it"},
        {L"\"C:\\open", {}, true, false, L"C:\\open", "an unclosed quote runs to the end"},
        {L"one.kyv two.ged", {}, false, false, L"two.ged", "the last path wins"},
        {L"\"a.kyv\" b.kyv", {}, true, false, L"b.kyv", "a quoted path switched the splash off"},
        {L"-lde -s -v \"D:\\f.kyv\"", {L"de"}, true, true, L"D:\\f.kyv", "all together"},
        {L"\u3000-s\u3000x.kyv", {}, true, false, L"x.kyv", "ideographic space is a blank"},
    };
    for (const auto& c : cases) {
        CommandLine cl = ParseCommandLine(c.text);
        // EXPECT rather than ASSERT lets the other fields and rows run after a mismatch; c.why
        // tells which row failed.
        EXPECT_EQ(cl.languageCodes, c.codes) << c.why;
        EXPECT_EQ(cl.noSplash, c.noSplash) << c.why;
        EXPECT_EQ(cl.showHiddenReport, c.showHidden) << c.why;
        EXPECT_EQ(cl.path, c.path) << c.why;
    }
}

TEST(LanguageLibrary, FallbackTable)
{
    const struct {
        const wchar_t* requested;
        // The codes the loader will accept; their order here has no effect, since the loader only
        // searches them.
        std::vector<std::wstring> present;
        const wchar_t* taken;
        // False for any fallback, and also when the request was empty.
        bool requestedTaken;
        bool loaded;
    } cases[] = {
        {L"FR", {L"FR", L"EN"}, L"FR", true, true},
        {L"fr", {L"fr"}, L"fr", true, true},
        {L"XX", {L"EN", L"DE"}, L"EN", false, true},
        {L"XX", {L"DE", L"ES"}, L"ES", false, true},
        {L"XX", {L"ZH"}, L"ZH", false, true},
        {L"", {L"SV"}, L"SV", false, true},
        {L"XX", {}, L"XX", false, false},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> asked;
        auto loader = [&](const std::wstring& code) -> HMODULE {
            asked.push_back(code);
            // The match is case-sensitive. The handle returned is a made-up non-null value that is
            // only compared with nullptr; it must not reach a call that uses a module.
            for (const std::wstring& p : c.present)
                if (p == code)
                    return reinterpret_cast<HMODULE>(0x10000);
            return nullptr;
        };
        LanguageChoice ch = ChooseLanguageLibrary(c.requested, loader);
        EXPECT_EQ(ch.code, c.taken);
        EXPECT_EQ(ch.requested, c.requestedTaken);
        EXPECT_EQ(ch.module != nullptr, c.loaded);
        // Only a row where nothing loads makes the loader see the whole chain. The expected list
        // begins with XX, so another such row would have to request XX too.
        if (!c.loaded)
            EXPECT_EQ(asked, (std::vector<std::wstring>{L"XX", L"EN", L"ES", L"DE", L"FR", L"PT", L"JA", L"KO",
                                                         L"SV", L"ZH"}));
    }
}

TEST(LanguageLibrary, RealLibrariesAndPaths)
{
    const std::wstring prefix = testpaths::BinDir() + L"\\Kyvolon";
    HMODULE en = LoadLanguageLibrary(L"EN", prefix);
    // Stops the test here, because LoadStringW with a null module would read the test program's
    // own strings instead.
    ASSERT_NE(en, nullptr) << "KyvolonEN.dll beside the test";
    wchar_t title[32] = {};
    EXPECT_GT(LoadStringW(en, 0xE000, title, 32), 0);
    FreeLibrary(en);
    EXPECT_EQ(LoadLanguageLibrary(L"..\\..\\x", prefix), nullptr);
    // This one has the length of a code, so length alone cannot rule it out.
    EXPECT_EQ(LoadLanguageLibrary(L"E/", prefix), nullptr);
    EXPECT_EQ(LoadLanguageLibrary(L"QQ", prefix), nullptr);
    std::wstring help = GetLanguageFilePath(L"EN", L".chm");
    EXPECT_EQ(help.substr(help.size() - 4), L".chm");
    EXPECT_EQ(help.find(L"EN.chm"), std::wstring::npos) << "no code for English";
    std::wstring de = GetLanguageFilePath(L"DE", L".chm");
    EXPECT_EQ(de.substr(de.size() - 6), L"DE.chm");
    // A language's own help file where it lies beside the program, else the English one.
    auto only = [](const std::wstring& there) {
        // Captured by copy, so the returned predicate does not depend on its argument's lifetime;
        // only(L"") passes a temporary.
        return [there](const std::wstring& path) { return path == there; };
    };
    EXPECT_EQ(ChooseHelpFilePath(L"DE", only(de)), de);
    EXPECT_EQ(ChooseHelpFilePath(L"DE", only(help)), help);
    // An empty name equals no real path, so the predicate denies every candidate.
    EXPECT_EQ(ChooseHelpFilePath(L"DE", only(L"")), help) << "none at all: the English name";
    EXPECT_EQ(ChooseHelpFilePath(L"EN", only(help)), help);
    EXPECT_EQ(LanguageIdForCode(L"JA"), 0x11);
    EXPECT_EQ(LanguageIdForCode(L"PT"), 0x16);
    EXPECT_EQ(LanguageIdForCode(L"XX"), 0);
    // A system language by its primary language, any region.
    EXPECT_EQ(LanguageCodeForId(0x0416), L"PT");   // Brazil
    // The low ten bits of a language id are the primary language: 0x0816 & 0x3FF is 0x16, the
    // value expected for PT above.
    EXPECT_EQ(LanguageCodeForId(0x0816), L"PT");   // Portugal
    EXPECT_EQ(LanguageCodeForId(0x0404), L"ZH");
    EXPECT_EQ(LanguageCodeForId(0x0412), L"KO");
    EXPECT_EQ(LanguageCodeForId(0x0809), L"EN");
    EXPECT_EQ(LanguageCodeForId(0x0419), L"") << "Russian: no library";
    // Zero is also what LanguageIdForCode gives for an unknown code, so it must not map back to a
    // language.
    EXPECT_EQ(LanguageCodeForId(0), L"");
}
