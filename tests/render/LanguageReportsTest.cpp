// tests/render/LanguageReportsTest.cpp
// Reports in the language the user chose: the program started as a user
// starts it after choosing a language (-l and the code on its command line,
// which the program keeps as its language setting), on the sample family.
// The Ahnentafel book is printed through the program's view on the PDF
// printer and one web page of the family's ancestors is written; the
// drawn page and the page file hold the language's sentences and date
// words and none of the English ones. render_check.py reads the printed
// page back from the PDF (artefact report-ahnentafel-<code>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/web/WebPages.h"
#include "collect/web/WebSettings.h"
#include "db/engine/K5.h"
#include "base/CoreServices.h"
#include "dates/DateServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/collect.h"
#include "lang/ids/web.h"
#include "render/AhnentafelBookReport.h"
#include "reports/framework/ReportGlobals.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

using namespace rendertest;

namespace {

// One language: its code, the words its Ahnentafel page and web page must
// show (the birth sentence with its date's leading word, the month of the
// start person's birth, the word before the place; the web page's headings)
// and English words of the same places that must not be left.
struct LanguageCase {
    const wchar_t* code;
    std::vector<std::wstring> bookWords;
    std::vector<std::wstring> webWords;
    std::vector<std::wstring> english;
};

const LanguageCase kLanguages[] = {
    {L"SV",
     {L"föddes den 3 mars 1927"},
     {L"föddes", L"Förfäder", L"Namnregister"},
     {L"was born", L"Ahnentafel", L" died ", L"Ancestors"}},
};

// The language setting, as the program keeps it; put back to English when
// the test ends so the next started program is English again.
struct LanguageSetting {
    ~LanguageSetting()
    {
        testpaths::ScratchProfile::SetText(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options",
                                           L"LanguageUI", L"EN");
    }
};

std::wstring PageText(const std::wstring& path)
{
    const std::string bytes = testpaths::ReadFileBytes(path);
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
    std::wstring text((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), &text[0], n);
    return text;
}

} // namespace

TEST(LanguageReports, AhnentafelPageAndWebPageInTheChosenLanguage)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    for (const LanguageCase& lang : kLanguages) {
        SCOPED_TRACE(U8(lang.code));
        LanguageSetting restore;
        testpaths::ScratchDir dir;
        const std::wstring file = dir.File(L"Sample family.kyv");
        ASSERT_TRUE(::CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
        uitest::MessageBoxCapture boxes{IDOK};
        apptest::StartedApp app(file, (std::wstring(L"-s -l") + lang.code).c_str());
        ASSERT_TRUE(app.started);
        ASSERT_EQ(GetLanguageUI(), std::wstring(lang.code));
        const ProgramView pv = ActiveProgramView();
        ASSERT_NE(pv.view, nullptr);

        // The Ahnentafel book of the family's start person, printed.
        const LONG root = K5_GetHeaderDword730();
        ASSERT_GT(root, 0);
        g_Report.startRIN = root;
        testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\BkRpt", L"Gens", 4);
        TextLog printed;
        PrintThroughView(pv.view, pv.frame, new CRecording<CAhnentafelBookReport>(&printed));
        ASSERT_GE(printed.pages.size(), 1u);
        const std::wstring page1 = Joined(printed.pages[0]);
        for (const std::wstring& w : lang.bookWords)
            EXPECT_NE(page1.find(w), std::wstring::npos) << U8(w) << " on page 1:\n" << U8(page1);
        for (const std::wstring& w : lang.english)
            EXPECT_EQ(page1.find(w), std::wstring::npos) << U8(w) << " left in English on page 1:\n" << U8(page1);
        ExpectedTexts expect;
        expect.key = std::wstring(L"ahnentafel-") + lang.code;
        expect.job = LoadStringText(IDS_AHN_BOOK);
        expect.artefact = std::wstring(L"report-ahnentafel-") + lang.code;
        expect.pdfTexts = lang.bookWords;
        WriteExpectedTexts(expect);

        // One web page of the same person's ancestors.
        WebSite site;
        site.pageType = kWebAncestors;
        site.startRin = root;
        site.folder = testpaths::ArtefactDir() + L"\\web-" + lang.code;
        site.heading = LoadStringText(IDS_WEB_ANCESTORS_WORD);
        ASSERT_TRUE(GenerateWebSite(site, false));
        ASSERT_GT(site.pageCount, 0);
        const std::wstring web = PageText(site.folder + L"\\" + WebPersonPageName(1)) +
                                 PageText(site.folder + L"\\index.htm");
        for (const std::wstring& w : lang.webWords)
            EXPECT_NE(web.find(w), std::wstring::npos) << U8(w) << " on the web page";
        for (const std::wstring& w : lang.english)
            EXPECT_EQ(web.find(w), std::wstring::npos) << U8(w) << " left in English on the web page";
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}
