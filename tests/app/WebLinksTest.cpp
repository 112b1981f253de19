// tests/app/WebLinksTest.cpp
// The Help menu's documents and addresses and the web search: the files
// and addresses built for each language and person (percent-encoded from
// UTF-8), the addresses the program refuses to open, the commands on the
// started application, and what the real shell hands to the program
// registered for them (the recorder).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "afx/MDIWnd.h"
#include "app/WebLinks.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ShellRecorder.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "winshim/PrivateMessages.h"

namespace {

// Captures what would be opened while the object lives; the opener answers
// `result` (above 32: opened).
struct OpenCapture {
    // Targets in the order they were asked for, including those answered with a failure, since the
    // entry is made before the answer is given.
    std::vector<std::wstring> opened;
    ShellOpener previous;
    explicit OpenCapture(INT_PTR result = 42)
    {
        // The opener keeps a pointer to this object, so the object must stay where it was built
        // until the destructor has put the previous opener back.
        previous = SetShellOpener([this, result](const std::wstring& t) {
            opened.push_back(t);
            return result;
        });
    }
    ~OpenCapture() { SetShellOpener(previous); }
};

} // namespace

// Each address is compared as a whole, so the order of the parameters and the fixed ones count as
// well as the encoding.
TEST(WebSearch, NamesArePercentEncodedFromUtf8)
{
    // The fields are the given names together, the surname, the first given name and the second
    // one. The sites differ in which they use: 0, 1 and 4 send the given names together, 2 and 3
    // send first and middle apart.
    const WebSearchNames obrien{L"Seán Óg", L"O'Brien & Sons", L"Seán", L"Óg"};
    const WebSearchNames vanDerBerg{L"Anna Maria", L"van der Berg", L"Anna", L"Maria"};
    const WebSearchNames yamada{L"太郎", L"山田", L"太郎", L""};
    struct Case {
        int site;
        const WebSearchNames* names;
        // Letters outside ASCII become one %XX for each UTF-8 byte: á is C3 A1, so Seán gives
        // Se%C3%A1n. Site 4 joins the given names with a plus (Anna+Maria) yet writes the
        // surname's blanks as %20. An empty middle name keeps its parameter, and the unknown site
        // 5 gives an empty address.
        const wchar_t* expected;
    } const cases[] = {
        {0, &obrien, L"https://search.kyvolon.example/Search/ancestorsearchresults.asp?first_name=Se%C3%A1n%20%C3%93g"
                     L"&last_name=O%27Brien%20%26%20Sons"},
        {1, &vanDerBerg, L"https://www.ancestor-index.example/cgi-bin/sse.dll?gl=allgs&gl=allgs&prox=1"
                         L"&gsfn=Anna%20Maria&gsln=van%20der%20Berg"},
        {2, &yamada, L"https://www.family-records.example/genealogy/cgi-bin/iffgen?ref=gen&lo=li&lo=lglc&lo=la"
                     L"&lo=lffi&first=%E5%A4%AA%E9%83%8E&middle=&last=%E5%B1%B1%E7%94%B0"},
        {3, &obrien, L"https://www.name-finder.example/cgi-bin/iff?lo=li&lo=lglc&lo=la&lo=lffi&lo=lw"
                     L"&first=Se%C3%A1n&middle=%C3%93g&last=O%27Brien%20%26%20Sons"},
        {4, &vanDerBerg, L"https://www.metasearch-genealogy.example/cgi-bin/metasearch?surname=van%20der%20Berg"
                         L"&given=Anna+Maria"},
        {4, &yamada, L"https://www.metasearch-genealogy.example/cgi-bin/metasearch?surname=%E5%B1%B1%E7%94%B0"
                     L"&given=%E5%A4%AA%E9%83%8E"},
        {5, &yamada, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildWebSearchUrl(c.site, *c.names), c.expected) << c.site;
    // A value cannot add a parameter or a fragment, nor end the address.
    EXPECT_EQ(EncodeQueryValue(L"a=b+c#d?e f~g_h.i-j"), L"a%3Db%2Bc%23d%3Fe%20f~g_h.i-j");
    // The menu's order of sites.
    const int sites[] = {0, 1, 3, 2, 4};
    // Commands and sites do not run in step: 32932 means site 3 and 32933 means site 2. The other
    // three match their offset from 32930.
    for (UINT id = 32930; id <= 32934; ++id)
        EXPECT_EQ(WebSearchSiteOfCommand(id), sites[id - 32930]);
    // The first id past the range belongs to no site.
    EXPECT_EQ(WebSearchSiteOfCommand(32935), -1);
}

TEST(WebLinks, LanguageFilesAndLessons)
{
    // The folder carries its closing backslash, as the file name is joined directly to it.
    const ProgramPlace program{L"C:\\Kyvolon\\", L"Kyvolon"};
    struct Case {
        const wchar_t* name;
        const wchar_t* ext;
        const wchar_t* code;
        // An empty name stands for the program's own name, English adds no suffix, and a
        // lower-case code is raised (sv gives SV). Text that is not two letters must never reach
        // the path, or "..\\..\\x" would lead out of the program's folder.
        const wchar_t* expected;
    } const cases[] = {
        {L"readme", L".rtf", L"DE", L"C:\\Kyvolon\\readmeDE.rtf"},
        {L"readme", L".rtf", L"EN", L"C:\\Kyvolon\\readme.rtf"},
        {L"", L".pdf", L"JA", L"C:\\Kyvolon\\KyvolonJA.pdf"},
        {L"readme", L".rtf", L"..\\..\\x", L"C:\\Kyvolon\\readme.rtf"},   // not a code: English
        {L"readme", L".rtf", L"d1", L"C:\\Kyvolon\\readme.rtf"},
        {L"readme", L".rtf", L"sv", L"C:\\Kyvolon\\readmeSV.rtf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFilePath(program, c.name, c.ext, c.code), c.expected) << c.code;
    // Unlike the file names above, the lessons' folder names English too, so a refused code ends
    // in lessons-EN.
    EXPECT_EQ(LessonsLocalPath(program, L"DE"), L"C:\\Kyvolon\\lessons-DE\\Kyvolon.html");
    EXPECT_EQ(LessonsLocalPath(program, L"../"), L"C:\\Kyvolon\\lessons-EN\\Kyvolon.html");
    // The web uses three-letter folders, DE as deu and ZH as zht. FR gets no language folder at
    // all.
    EXPECT_EQ(LessonsWebAddress(L"https://k.example", L"DE", L"Kyvolon"), L"https://k.example/deu/kyv/lessons/Kyvolon.html");
    EXPECT_EQ(LessonsWebAddress(L"https://k.example", L"ZH", L"Kyvolon"), L"https://k.example/zht/kyv/lessons/Kyvolon.html");
    EXPECT_EQ(LessonsWebAddress(L"https://k.example", L"FR", L"Kyvolon"), L"https://k.example/kyv/lessons/Kyvolon.html");
}

TEST(WebLinks, OnlyPlainWebAddressesAreOpened)
{
    struct Case {
        const wchar_t* address;
        bool safe;
    } const cases[] = {
        {L"https://www.kyvolon.example/download", true},
        {L"HTTP://kyvolon.example/a?b=c&d=%20", true},
        {L"file:///C:/windows/system32/calc.exe", false},
        {L"C:\\windows\\system32\\calc.exe", false},
        {L"calc.exe", false},
        {L"https://", false},
        {L"https:///path", false},
        {L"https://k.example/a b", false},
        {L"https://k.example/\"x", false},
        {L"https://k.example/\tx", false},
        {L"javascript:alert(1)", false},
        {L"\\\\server\\share\\tool.exe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeWebAddress(c.address), c.safe) << c.address;
}

// The commands on the started application: the readme and guide of the
// language, the lessons' fallback to the web, the four links and the web
// search of the selected person.
TEST(WebLinks, CommandsOpenTheirTargets)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"Lefèvre family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    // Declared before the application and so destroyed after it: questions asked while the
    // application closes are still answered here.
    uitest::MessageBoxCapture boxes(IDOK);
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);
    // The expected paths are built from the place the program itself reports, so the test does not
    // depend on the folder it runs in.
    const ProgramPlace program = GetProgramPlace();
    CMainFrame* f = s.Frame();
    {
        // The four web links are on the Help menu, in the order of their ids.
        std::vector<UINT> links;
        HMENU bar = ::GetMenu(f->m_hWnd);
        ASSERT_NE(bar, nullptr);
        // Looks through every popup of the bar, one level deep. Since the whole list is compared,
        // a link that is missing, doubled or out of order fails the test.
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
            if (HMENU popup = ::GetSubMenu(bar, i))
                for (int k = 0; k < ::GetMenuItemCount(popup); ++k) {
                    const UINT id = ::GetMenuItemID(popup, k);
                    if (id == ID_WEB_LINK_1 || id == ID_WEB_LINK_2 || id == ID_WEB_LINK_3 || id == ID_WEB_LINK_4)
                        links.push_back(id);
                }
        EXPECT_EQ(links, (std::vector<UINT>{ID_WEB_LINK_1, ID_WEB_LINK_2, ID_WEB_LINK_3, ID_WEB_LINK_4}));
    }
    {
        OpenCapture open;
        f->SendMessage(WM_COMMAND, ID_README);
        f->SendMessage(WM_COMMAND, ID_USER_GUIDE);
        for (UINT id : {ID_WEB_LINK_1, ID_WEB_LINK_2, ID_WEB_LINK_3, ID_WEB_LINK_4})
            f->SendMessage(WM_COMMAND, id);
        // SendMessage returns only after the command has been handled, so the targets are already
        // recorded. The readme without a suffix shows that the language is English here.
        const std::vector<std::wstring> expected = {
            program.folder + L"readme.rtf", program.folder + program.name + L".pdf",
            LoadStringText(IDS_WEB_LINK_1), LoadStringText(IDS_WEB_LINK_2), LoadStringText(IDS_WEB_LINK_3),
            LoadStringText(IDS_WEB_LINK_4)};
        EXPECT_EQ(open.opened, expected);
    }
    {
        // The local lessons cannot be opened: the web's English lessons.
        OpenCapture open(2);
        f->SendMessage(WM_COMMAND, ID_LESSONS);
        // The answer 2 is not above 32 and counts as a failure, so the local file is tried first
        // and the web address after it. Both are recorded, though neither opens.
        ASSERT_EQ(open.opened.size(), 2u);
        EXPECT_EQ(open.opened[0], program.folder + L"lessons-EN\\" + program.name + L".html");
        EXPECT_EQ(open.opened[1], LoadStringText(IDS_WEB_LINK_2) + L"/eng/kyv/lessons/" + program.name + L".html");
    }
    // The web search of the selected person, on each site.
    CMDIChildWnd* child = f->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    // The view answers with the address of its selected person, carried in the message result.
    // This works because the view and the test share one process.
    const CIndividual* person = reinterpret_cast<const CIndividual*>(view->SendMessage(kMsgSelectedIndividual, 1, 0));
    ASSERT_NE(person, nullptr);
    WebSearchNames names{(const wchar_t*)person->GetGivenNames(), (const wchar_t*)person->GetSurname(),
                         (const wchar_t*)person->GetFirstGivenName(), (const wchar_t*)person->GetSecondGivenName()};
    OpenCapture open;
    for (UINT id = ID_WEB_SEARCH_FIRST; id <= ID_WEB_SEARCH_SITE4; ++id)
        f->SendMessage(WM_COMMAND, id);
    // The five command ids are consecutive, and the loop below uses the distance from the first as
    // an index, so the count must be right before it runs.
    ASSERT_EQ(open.opened.size(), 5u);
    for (UINT id = ID_WEB_SEARCH_FIRST; id <= ID_WEB_SEARCH_SITE4; ++id)
        EXPECT_EQ(open.opened[id - ID_WEB_SEARCH_FIRST], BuildWebSearchUrl(WebSearchSiteOfCommand(id), names));
    // Covers all the commands above: even the lessons that failed both locally and on the web
    // bring up no message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Through the real shell: the program registered for the address or the
// document gets it as one argument, whatever it holds.
TEST(WebLinks, TheShellHandsTheTargetOverWhole)
{
    testpaths::ScratchDir dir;
    apptest::RecorderAssociations associations;
    apptest::RecorderLog log(dir.File(L"recorder.log"));
    // The scratch folder plays the program's folder, so the readme is found under readmeDE.rtf
    // there. The file must exist before the shell is asked to open it.
    const ProgramPlace program{dir.Path() + L"\\", L"Kyvolon"};
    const std::wstring readme = LanguageFilePath(program, L"readme", L".rtf", L"DE");
    ASSERT_TRUE(testpaths::WriteFileBytes(readme, "{\\rtf1 Liesmich}"));
    // Blanks, a double quote and an ampersand in the names would split or cut a command line if
    // they reached it unencoded.
    const std::wstring search =
        BuildWebSearchUrl(0, {L"Seán \"Óg\" & Co", L"O'Brien & Sons", L"Seán", L""});
    EXPECT_GT(OpenWithShell(readme), 32);
    EXPECT_GT(OpenWithShell(search), 32);
    const auto starts = log.Starts(2);
    ASSERT_EQ(starts.size(), 2u);
    // The two programs run on their own and may log in either order, so both lists are sorted
    // before they are compared.
    std::vector<std::wstring> got = {starts[0].front(), starts[1].front()};
    std::sort(got.begin(), got.end());
    std::vector<std::wstring> wanted = {readme, search};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(got, wanted);
    // A target broken at a blank would leave more than two entries in its start.
    for (const auto& start : starts)
        EXPECT_EQ(start.size(), 2u) << "one argument and the folder";
}
