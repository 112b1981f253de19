// tests/collect/web/WebDialogsTest.cpp
// The web-page command of the started program, driven as a user would: the
// web-page dialog refuses a custom list without marked people and too many
// ancestor generations, keeps its choices in section Web; the options
// dialog makes the folder name from the title and its OK writes the site;
// the program then names the folder and offers to open the main page. The
// navigation pictures beside the program reach the site.
// web-page-dialog.png and web-options-dialog.png are kept.
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/WebLinks.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "reports/framework/WebSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/UiTestSupport.h"
#include "winshim/PrivateMessages.h"

#include <cwctype>
#include <string>
#include <vector>

namespace {

std::wstring Text(HWND dlg, int id)
{
    wchar_t text[512] = {};
    ::GetDlgItemTextW(dlg, id, text, 512);
    return text;
}

bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }

void Check(HWND dlg, int id, bool on) { ::CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }

// A radio of the page-type group chosen as a click would.
void ChooseType(HWND dlg, int id)
{
    for (int other : {1291, 1292, 1300})
        Check(dlg, other, other == id);
    uitest::ClickButton(dlg, id);
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = (wchar_t)towlower(c);
    return s;
}

// The control's text drawn in the control's own font fits its width.
bool TextFitsControl(HWND dlg, int id)
{
    HWND control = ::GetDlgItem(dlg, id);
    const std::wstring text = Text(dlg, id);
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessageW(control, WM_GETFONT, 0, 0));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    RECT rc{};
    ::GetClientRect(control, &rc);
    return size.cx <= rc.right - rc.left;
}

HWND Newest()
{
    const std::vector<HWND> open = uitest::ThreadDialogs();
    return open.empty() ? nullptr : open.front();
}

TEST(WebDialogs, TheWebPageCommandWritesASite)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    // The site is kept for web_check.py (with the navigation pictures).
    const std::wstring base = testpaths::ArtefactDir() + L"\\web-dialog";
    testpaths::ScratchProfile::SetText(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Folders", L"Web",
                                       base);
    std::vector<std::wstring> opened;
    const ShellOpener previous = SetShellOpener([&](const std::wstring& target) -> INT_PTR {
        opened.push_back(target);
        return 33;
    });
    uitest::MessageBoxCapture boxes(IDYES);
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);
    SetDocumentSelection(nullptr);
    wchar_t before[MAX_PATH] = {}, after[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);

    bool firstSeen = false, optionsSeen = false, customRefused = false, gensRefused = false;
    bool customDisables = false;
    bool folderLabelFits = false;
    std::wstring folderLabel, folderName, startLabel;
    uitest::RunSoon([&] {
        HWND d = Newest();
        ASSERT_NE(nullptr, d);
        firstSeen = ::GetDlgItem(d, 1291) != nullptr;
        startLabel = Text(d, 1306);
        // Address and e-mail off: no question on the submitter.
        Check(d, 1315, false);
        Check(d, 1316, false);
        // A custom list without marked people is refused; the dialog stays.
        ChooseType(d, 1300);
        customDisables = !Enabled(d, 1113) && !Enabled(d, 1313);
        size_t told = boxes.Boxes().size();
        uitest::ClickButton(d, IDOK);
        customRefused = boxes.Boxes().size() == told + 1 && ::IsWindow(d) && Newest() == d;
        // Forty generations of ancestors are too many; of descendants not.
        ChooseType(d, 1291);
        ::SetDlgItemTextW(d, 1113, L"40");
        told = boxes.Boxes().size();
        uitest::ClickButton(d, IDOK);
        gensRefused = boxes.Boxes().size() == told + 1 && Newest() == d;
        ChooseType(d, 1292);
        ::SetDlgItemTextW(d, 1113, L"40");
        windowshot::Screenshot(d, L"web-page-dialog.png");
        uitest::RunSoon([&] {
            HWND o = Newest();
            ASSERT_NE(nullptr, o);
            optionsSeen = ::GetDlgItem(o, 1327) != nullptr;
            ::SetDlgItemTextW(o, 1113, L"My Family Tree 2024!");
            folderName = Text(o, 1320);
            folderLabel = Text(o, 1325);
            folderLabelFits = TextFitsControl(o, 1325);
            uitest::Pump(100);
            windowshot::Screenshot(o, L"web-options-dialog.png");
            uitest::ClickButton(o, IDOK);
        });
        uitest::ClickButton(d, IDOK);
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_WEB_PAGE_EXPORT);
    GetCurrentDirectoryW(MAX_PATH, after);
    SetShellOpener(previous);

    EXPECT_TRUE(firstSeen);
    EXPECT_FALSE(startLabel.empty()) << "the start person's name";
    EXPECT_TRUE(customDisables);
    EXPECT_TRUE(customRefused);
    EXPECT_TRUE(gensRefused);
    ASSERT_TRUE(optionsSeen);
    EXPECT_EQ(L"MyFamilyT", folderName);
    // The label shows the whole folder where it fits its control; a long
    // one (the checkout's own folder can be long) keeps its drive and ends
    // in "..\" and the folder's own name.
    const std::wstring want = base + L"\\web\\MyFamilyT";
    EXPECT_TRUE(folderLabelFits) << folderLabel;
    if (folderLabel != want) {
        const std::wstring tail = L"..\\MyFamilyT";
        ASSERT_GE(folderLabel.size(), tail.size()) << folderLabel;
        EXPECT_EQ(tail, folderLabel.substr(folderLabel.size() - tail.size())) << folderLabel;
        EXPECT_EQ(want.substr(0, 2), folderLabel.substr(0, 2)) << "the drive is kept: " << folderLabel;
        EXPECT_GT(want.size(), folderLabel.size()) << folderLabel;
    }
    EXPECT_STREQ(before, after) << "the current folder stays";
    // The choices are kept; the boxes of the page that were not in use too.
    EXPECT_EQ(1, GetWebType());
    EXPECT_EQ(40, GetWebMaxGens());
    EXPECT_EQ(0, GetWebAddress());
    // The site, in the lower-case folder, opened through the shell.
    const std::wstring site = base + L"\\web\\myfamilyt";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((site + L"\\index.htm").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((site + L"\\kyvg01.htm").c_str()));
    // The navigation pictures beside the program were found and copied.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((site + L"\\images\\home.jpg").c_str()));
    EXPECT_NE(std::string::npos, testpaths::ReadFileBytes(site + L"\\kyvg01.htm").find("<img src=\"images/home.jpg\""));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(Lower(site + L"\\index.htm"), opened[0]) << "the folder in lower case, as OK made it";
    bool named = false;
    for (const auto& b : boxes.Boxes())
        named = named || b.text.find(Lower(site)) != std::wstring::npos;
    EXPECT_TRUE(named) << "the message names the folder";
}

// Every file of a folder and its subfolders, read whole.
std::string AllFilesUnder(const std::wstring& folder)
{
    std::string all;
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return all;
    do {
        const std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        all += (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? AllFilesUnder(path) : testpaths::ReadFileBytes(path);
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return all;
}

// A site made with the dialogs' defaults (privacy for the living on, their
// names off) names no living person anywhere: not in a page, a heading, a
// title, the name index, the surname list or the download, whether the
// start person is living (ancestors) or long dead (descendants). Its
// contents page shows the family file's own submitter.
TEST(WebDialogs, ASiteWithPrivacyNamesNoLivingPerson)
{
    collecttest::EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG olof = f.Person(L"Olof /Gammal/", 'M'), greta = f.Person(L"Greta /Gammal/", 'F');
    const LONG vivi = f.Person(L"Vivi /Levande/", 'F'), sven = f.Person(L"Sven /Nyberg/", 'M');
    const LONG ung = f.Person(L"Ung /Nyberg/", 'M');
    f.Couple(olof, greta, {vivi});
    f.Couple(sven, vivi, {ung});
    for (LONG dead : {olof, greta})
        f.Edit(dead, [](CIndividual& i) {
            i.GetBirth().SetDate(collecttest::Day(1890, 1, 1));
            i.GetDeath().SetDate(collecttest::Day(1960, 1, 1));
        });
    f.Edit(vivi, [](CIndividual& i) {
        i.GetBirth().SetDate(collecttest::Day(1991, 5, 17));
        i.GetBirth().GetPlace().SetText(L"Hemligby");
    });
    f.Edit(sven, [](CIndividual& i) { i.GetBirth().SetDate(collecttest::Day(1988, 2, 3)); });
    f.Edit(ung, [](CIndividual& i) { i.GetBirth().SetDate(collecttest::Day(2015, 8, 9)); });
    // The family file's own submitter, complete: the site's submitter
    // block shows it without a question.
    SubmitterData submitter;
    submitter.texts[0] = L"Hanna Skrivare";
    submitter.texts[1] = L"Storgatan 1";
    submitter.texts[2] = L"123 45 Lund";
    submitter.texts[6] = L"046-123456";
    submitter.texts[8] = L"hanna@example.org";
    ASSERT_EQ(K5_UpdateRecord(1, kKindSubmitter, RecordRef(&submitter)), 1);
    const std::wstring base = f.dir.Path() + L"\\sites";
    testpaths::ScratchProfile::SetText(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Folders", L"Web", base);
    const ShellOpener previous = SetShellOpener([](const std::wstring&) -> INT_PTR { return 33; });
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
    uitest::Pump(100);
    CView* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(nullptr, view);
    struct Run {
        LONG start;
        int type;   // the page-type radio
        const wchar_t* title;
    };
    for (const Run& r : {Run{ung, 1291, L"Ancestry"}, Run{olof, 1292, L"Lineage"}}) {
        SCOPED_TRACE(r.type == 1291 ? "ancestors of a living person" : "descendants of a dead one");
        view->SendMessage(kMsgShowFamily, 0, (LPARAM)r.start);
        uitest::Pump(50);
        ASSERT_EQ((LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0), r.start);
        bool privacyOn = false, namesOff = false, optionsSeen = false;
        uitest::RunSoon([&] {
            HWND d = Newest();
            ASSERT_NE(nullptr, d);
            privacyOn = ::IsDlgButtonChecked(d, 1396) == BST_CHECKED;
            namesOff = ::IsDlgButtonChecked(d, 1513) != BST_CHECKED;
            Check(d, 1314, true);   // the GEDCOM download
            ChooseType(d, r.type);
            uitest::RunSoon([&] {
                HWND o = Newest();
                ASSERT_NE(nullptr, o);
                optionsSeen = true;
                ::SetDlgItemTextW(o, 1113, r.title);
                uitest::ClickButton(o, IDOK);
            });
            uitest::ClickButton(d, IDOK);
        });
        frame->SendMessage(WM_COMMAND, ID_WEB_PAGE_EXPORT);
        EXPECT_TRUE(privacyOn && namesOff) << "the dialog's defaults";
        ASSERT_TRUE(optionsSeen);
        const std::wstring site = base + L"\\web\\" + Lower(r.title);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((site + L"\\index.htm").c_str()));
        const std::string all = AllFilesUnder(site);
        EXPECT_NE(std::string::npos, all.find("Gammal")) << "the dead are named";
        EXPECT_NE(std::string::npos, all.find("0 TRLR")) << "the download is there";
        const std::string contents = testpaths::ReadFileBytes(site + L"\\index.htm");
        EXPECT_NE(std::string::npos, contents.find("Hanna Skrivare")) << "the submitter block";
        EXPECT_NE(std::string::npos, contents.find("mailto:hanna@example.org")) << "the submitter's e-mail";
        for (const char* secret : {"Vivi", "Levande", "Sven", "Ung ", "Nyberg", "Hemligby", "1991", "2015"})
            EXPECT_EQ(std::string::npos, all.find(secret)) << secret;
    }
    SetShellOpener(previous);
}

} // namespace
