// tests/app/PreferencesTest.cpp
// The Preferences on the application started in the test process with a
// family file: the pages in order with and without a file, one change per
// page read back from the settings and the family file, pages never shown
// changing nothing, the date page's picture rules and its undo on Cancel,
// folder creation, the password kept only as a digest, the list colours
// and the font-list dialog; the rules behind them as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "afx/MDIWnd.h"
#include "app/ColorsDlg.h"
#include "app/FontListDlg.h"
#include "app/JXApp.h"
#include "app/MainFrame.h"
#include "app/OptionsPropSheet.h"
#include "app/PreferencesRules.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/Template.h"
#include "edit/EditServices.h"
#include "edit/TemplatesPage.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/prefs.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FontDescription.h"
#include "ui/PasswordHash.h"
#include "ui/MessageBox.h"
#include "views/FamilyFileSettings.h"
#include "views/FamilyView.h"
#include "views/JXDoc.h"

namespace {

// Every message shown, answered with g_answer (0: No to questions, OK else).
std::vector<std::wstring> g_texts;
int g_answer = 0;

// Installed by SetUp as the message box hook, so questions are answered without a window that
// would wait for a user. A null text is recorded as an empty one.
int ScriptedBox(HWND, const wchar_t* text, const wchar_t*, UINT type)
{
    g_texts.push_back(text ? text : L"");
    if (g_answer)
        return g_answer;
    // The low four bits of type hold the button set, the bits above them the icon. MB_YESNO |
    // MB_ICONQUESTION is 0x24, which leaves 4 and gives IDNO; MB_OK | MB_ICONWARNING is 0x30,
    // which leaves 0 and gives IDOK.
    return (type & 0xF) == MB_OK ? IDOK : IDNO;
}

// A path below HKEY_CURRENT_USER; the sections are appended to it with a backslash.
const std::wstring kKey = testpaths::ScratchProfile::Key();
using testpaths::ScratchProfile;

// The tests name the two people by the numbers 1 and 2 in the order added here, and use 99 as a
// number that nobody has. A third person or another order would change what they check.
void MakeFamilyFile(const std::wstring& path)
{
    ASSERT_EQ(K5_CreateFile(path.c_str()), 1);
    ASSERT_EQ(K5_OpenFileDefault(path.c_str()), 1);
    for (const wchar_t* name : {L"Ελένη /Παπαδοπούλου/", L"花子 /山田/"}) {
        CIndividual ind;
        ind.AddName(new CName(name, kNamePrimary));
        ASSERT_GT(K5_AddRecord(kKindIndividual, 0, &ind), 0);
    }
    // Closed again so that the application can open the file itself in SetUp.
    K5_CloseFile(nullptr);
}

// ---- Driving the modal sheet ---------------------------------------------------------

HWND Sheet()
{
    // A property sheet answers PSM_GETTABCONTROL with its tab control, other dialogs with 0. The
    // null result after the loop means that no sheet is up, which the tests also use to find out
    // whether OK was refused.
    for (HWND h : uitest::ThreadDialogs())
        if (::SendMessageW(h, PSM_GETTABCONTROL, 0, 0))
            return h;
    return nullptr;
}
// index is the position among the tabs, not a fixed page number: Info Box is 4 with a family file
// and 2 without one. A property sheet creates a page's window when the page is first shown, so a
// page that no test step visits has no controls. The returned handle holds until the sheet ends.
HWND ShowPage(int index)
{
    ::SendMessageW(Sheet(), PSM_SETCURSEL, index, 0);
    return (HWND)::SendMessageW(Sheet(), PSM_GETCURRENTPAGEHWND, 0, 0);
}
// BM_CLICK makes the button notify its parent, and the message is sent, so the page's handler has
// finished when Click returns. A button that opens a modal dialog therefore blocks here until that
// dialog is closed.
void Click(HWND page, int id) { ::SendMessageW(::GetDlgItem(page, id), BM_CLICK, 0, 0); }
void SetText(HWND page, int id, const wchar_t* text) { ::SetDlgItemTextW(page, id, text); }
// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would cause
// is sent by hand: control id in the low word, code in the high word.
void Select(HWND page, int id, int item)
{
    ::SendDlgItemMessageW(page, id, CB_SETCURSEL, item, 0);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)::GetDlgItem(page, id));
}
std::wstring Text(HWND page, int id)
{
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(page, id, buf, 256);
    return buf;
}
// The third, indeterminate state counts as not checked.
bool Checked(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }
bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
int TabCount() { return (int)::SendMessageW((HWND)::SendMessageW(Sheet(), PSM_GETTABCONTROL, 0, 0), TCM_GETITEMCOUNT, 0, 0); }
std::wstring TabText(int i)
{
    wchar_t buf[64] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = 64;
    ::SendMessageW((HWND)::SendMessageW(Sheet(), PSM_GETTABCONTROL, 0, 0), TCM_GETITEMW, i, (LPARAM)&item);
    return buf;
}
// The sheet treats this like a click on its own button, so a page can still refuse OK. Code that
// needs to know asks Sheet() afterwards.
void Press(int button) { ::SendMessageW(Sheet(), PSM_PRESSBUTTON, button, 0); }

// Every value under the program's profile key: "subkey|value" -> type and
// bytes.
using Snapshot = std::map<std::wstring, std::pair<DWORD, std::vector<BYTE>>>;
// Walks the tree depth first. parent stays the same through the recursion and path grows instead,
// so the map keys carry the full path and equal value names in different sections stay apart. A
// key that cannot be opened adds nothing.
void ReadKeyTree(HKEY parent, const std::wstring& path, Snapshot& out)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    wchar_t name[256];
    BYTE data[4096];
    // The value names are plain ASCII: they are listed through the 8-bit
    // enumeration (the program itself never enumerates values) and read
    // through the wide query, so every text is compared exactly.
    for (DWORD i = 0;; ++i) {
        char valueName[256];
        // In and out: the buffer size going in, the length without the terminating null coming
        // out. It has to be set again before each call, or a short name would leave too little
        // room for the next one.
        DWORD nameLen = 256;
        if (RegEnumValueA(key, i, valueName, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring wide(valueName, valueName + nameLen);
        DWORD type = 0, size = sizeof(data);
        // A value that cannot be read is still entered, with empty bytes, so it counts as present
        // in the comparison.
        if (RegQueryValueExW(key, wide.c_str(), nullptr, &type, data, &size) != ERROR_SUCCESS)
            size = 0;
        out[path + L"|" + wide] = {type, std::vector<BYTE>(data, data + size)};
    }
    // The names are collected first and followed after the key is closed, so the recursion does
    // not hold one open handle per level.
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLen = 256;
        if (RegEnumKeyExW(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.push_back(name);
    }
    RegCloseKey(key);
    for (const std::wstring& sub : subkeys)
        ReadKeyTree(parent, path + L"\\" + sub, out);
}
Snapshot ProfileSnapshot()
{
    Snapshot s;
    ReadKeyTree(HKEY_CURRENT_USER, kKey, s);
    return s;
}
// The values of `before` that `after` lost or holds differently.
std::vector<std::wstring> ChangedValues(const Snapshot& before, const Snapshot& after)
{
    // Values that exist only in `after` are not reported. With before {a=1, b=2} and after {a=1,
    // b=3, c=4} the result is {b}. A test that must also rule out new values compares the sizes of
    // the snapshots as well.
    std::vector<std::wstring> changed;
    for (const auto& v : before) {
        auto it = after.find(v.first);
        if (it == after.end() || it->second != v.second)
            changed.push_back(v.first);
    }
    return changed;
}

// Runs the real application object inside the test: SetUp prepares the profile and the family file
// and starts it, a test drives it, TearDown closes it. The members are built in the order declared
// and destroyed in reverse, so the scratch profile and folder are there before app and outlast it.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::UseEnglishLibrary();
        m_file = m_dir.File(L"Παπαδόπουλος 山田.kyv");
        MakeFamilyFile(m_file);
        // The start-up values have to be in the profile before InitInstance, which reads them and
        // opens this file.
        ScratchProfile::SetText(kKey + L"\\Start Up", L"FamilyFile", m_file);
        ScratchProfile::SetInt(kKey + L"\\Start Up", L"Maximized", 0);
        // 0 is a decided answer. With -1 the General page would ask about the Enter key and add a
        // message to g_texts in tests that count or inspect them.
        ScratchProfile::SetInt(kKey + L"\\Start Up", L"ReturnAsTab", 0);
        // Mapped as data, so resources can be read from it but none of its code runs. The
        // application is given the handle, so it is freed only after ExitInstance.
        m_era = LoadLibraryExW((testpaths::BinDir() + L"\\Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        app.m_start.languagePrefix = testpaths::BinDir() + L"\\Kyvolon";
        app.m_start.eraModule = m_era;
        app.m_start.instanceWaitMs = 0;
        app.m_start.registerFileTypes = false;
        // The application gets a pointer to the buffer, not a copy made here, so the buffer is a
        // member that lives as long as app.
        app.m_lpCmdLine = m_cmd;
        g_texts.clear();
        g_answer = 0;
        // Set before InitInstance so that messages during the start are answered too. They land in
        // g_texts after the clear above, which is why tests that look at particular messages clear
        // it again.
        m_previousBox = SetMessageBoxHook(ScriptedBox);
        ASSERT_TRUE(app.InitInstance());
        uitest::Pump(100);
        ASSERT_TRUE(app.m_bFileOpen);
    }
    void TearDown() override
    {
        // A test may have left no main window. Closing may offer a backup, so the hook has to stay
        // in place until ExitInstance is done; g_answer should be 0 by then, so that the offer is
        // declined.
        if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd)
            app.m_pMainWnd->SendMessage(WM_CLOSE);
        uitest::Pump(50);
        app.ExitInstance();
        SetMessageBoxHook(m_previousBox);
        if (m_era)
            FreeLibrary(m_era);
    }
    // Runs the sheet; fn acts on it from inside its modal loop and must end it.
    INT_PTR Run(std::function<void()> fn, int page = 0)
    {
        // Scheduled first, because RunPreferencesSheet returns only when the sheet has ended. For
        // the same reason fn may refer to the test's local variables. The ASSERT leaves just this
        // callback, not the test, so the checks after Run are still reached.
        uitest::RunSoon([fn] {
            ASSERT_NE(Sheet(), nullptr);
            fn();
        });
        return RunPreferencesSheet(app, page);
    }

    // Declared first, so that the scratch profile is in place before the other members are built
    // and goes last.
    ScratchProfile m_profile;
    testpaths::ScratchDir m_dir;
    std::wstring m_file;
    CJXApp app;
    HMODULE m_era = nullptr;
    wchar_t m_cmd[4] = L"-s";
    MessageBoxHook m_previousBox = nullptr;
};

} // namespace

// With a family file the ten pages in order; one change on every page and
// OK: the exact values in the settings, the header and the submitter block.
TEST_F(Preferences, OneChangePerPageReachesTheSettingsAndTheFile)
{
    // The folder does not exist yet. The folders page asks before it creates one, and the IDYES
    // below accepts.
    const std::wstring report = m_dir.File(L"Berichte Ødegård");
    // Both fonts are moved away from their defaults, or the defaults button on the fonts page
    // would have nothing to change and the font checks below would prove nothing.
    app.m_options.m_fonts[kFontPedSized] = L"Arial;Bold;20pt";
    app.m_options.m_fonts[kFontDialogs] = L"Courier New;Normal;10pt";
    g_answer = IDYES;
    std::vector<std::wstring> tabs;
    // act gets the window of the page that has just been shown. The step for page 9 changes
    // nothing; it is there so that the templates page is the one shown last.
    struct Step { int page; std::function<void(HWND)> act; };
    const Step steps[] = {
        {0, [](HWND p) { Click(p, IDC_PREF_SHADING); }},
        {1, [](HWND p) { Click(p, IDC_PREF_STARTUP_THIS); SetText(p, IDC_PREF_STARTUP_RIN, L"2"); }},
        {2, [](HWND p) { Click(p, IDC_PREF_APPEND_RIN); }},
        {3, [](HWND p) { SetText(p, IDC_PREF_SUB_NAME, L"Ingrid Ødegård"); SetText(p, IDC_PREF_SUB_EMAIL, L"i@ø.no"); }},
        {4, [](HWND p) { SetText(p, IDC_PREF_INFO_DELAY, L"450"); }},
        {5, [](HWND p) { Click(p, IDC_PREF_FONT_DEFAULTS); }},
        {6, [](HWND p) { Click(p, IDC_PREF_PREVIEW_PLACEHOLDER); }},
        {7, [](HWND p) { Click(p, IDC_PREF_DATE_ENTRY1); }},
        {8, [&](HWND p) { SetText(p, IDC_PREF_FOLDER_REPORT, report.c_str()); }},
        {9, [](HWND) {}},
    };
    // The tabs are read before the steps, inside the modal loop, because the tab control exists
    // only while the sheet is up.
    const INT_PTR result = Run([&] {
        for (int i = 0; i < TabCount(); ++i)
            tabs.push_back(TabText(i));
        for (const Step& s : steps)
            s.act(ShowPage(s.page));
        Press(PSBTN_OK);
    });
    // Back to the default answers, so that the backup offer at closing is declined.
    g_answer = 0;
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"General", L"Family File", L"Names", L"Submitter", L"Info Box",
                                               L"Fonts", L"Multimedia", L"Formats", L"Folders", L"Templates"}));
    const std::wstring options = kKey + L"\\Options";
    EXPECT_EQ(ScratchProfile::Int(options, L"Shading"), 0);
    EXPECT_EQ(ScratchProfile::Int(options, L"AppendVal"), 1);
    // The field counts tenths of a second and the setting milliseconds: 450 × 100 = 45000.
    EXPECT_EQ(ScratchProfile::Int(options, L"InfoTimeOut"), 45000);
    // The expected text is asked of the options instead of being written out, so the test does not
    // depend on which font is the default.
    CString def;
    app.m_options.DefaultFontDescription(L"PedSized", def);
    EXPECT_EQ(ScratchProfile::Text(kKey + L"\\Font", L"PedSized"), (const wchar_t*)def);
    EXPECT_EQ(ScratchProfile::Int(kKey + L"\\Multimedia", L"PPrevPH"), 1);
    EXPECT_EQ(ScratchProfile::Int(kKey + L"\\Date", L"Entry"), 1);
    EXPECT_EQ(ScratchProfile::Text(kKey + L"\\Folders", L"Report"), report + L"\\") << "created and ended by a backslash";
    EXPECT_NE(GetFileAttributesW(report.c_str()), INVALID_FILE_ATTRIBUTES);
    // The header and the submitter block of the family file itself.
    CFamilyFileSettings reread;
    // A second settings object reads the header again, so the values come from the file and not
    // from what the sheet left in the application's own object.
    reread.LoadHeaderValues(1);
    reread.LoadSubmitter();
    EXPECT_EQ(reread.m_nStartupPerson, 2);
    EXPECT_EQ(reread.m_submitter[0], L"Ingrid Ødegård");
    // Index 0 is the name and index 8 the e-mail address, the same order as the submitter array in
    // the Screenshots test.
    EXPECT_EQ(reread.m_submitter[8], L"i@ø.no");
    EXPECT_EQ(app.m_options.m_nLastPrefsPage, 9) << "the page shown last";
    // The dialogs that open afterwards use the new dialog font.
    CString dialogs, face;
    app.m_options.DefaultFontDescription(L"Dialogs", dialogs);
    // Leaves the face name of the description in face; only that part is compared below.
    ParseFontDescription(dialogs, face);
    CColorsDlg next(app.m_pMainWnd);
    std::wstring shownFace;
    // Runs inside the DoModal below. The OK button's font stands for the dialog's, and it must be
    // read before IDCANCEL destroys the window.
    uitest::RunSoon([&] {
        LOGFONTW lf = {};
        ::GetObjectW((HFONT)::SendDlgItemMessageW(next.m_hWnd, IDOK, WM_GETFONT, 0, 0), sizeof lf, &lf);
        shownFace = lf.lfFaceName;
        next.SendMessage(WM_COMMAND, IDCANCEL);
    });
    next.DoModal();
    EXPECT_EQ(shownFace, (const wchar_t*)face);
}

// Without a family file the family-file and submitter pages are left out.
TEST_F(Preferences, WithoutAFamilyFileEightPages)
{
    // Sent as the menu command, so the file is closed the way a user closes it and the
    // application's own state follows.
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FAMILY_FILE_CLOSE);
    uitest::Pump(50);
    ASSERT_FALSE(app.m_bFileOpen);
    std::vector<std::wstring> tabs;
    Run([&] {
        for (int i = 0; i < TabCount(); ++i)
            tabs.push_back(TabText(i));
        Press(PSBTN_CANCEL);
    });
    // Positions 1 and 3 of the full list are missing and the later pages move up: Names goes from
    // 2 to 1, Templates from 9 to 7. The page numbers used in the other tests hold only with a
    // file open.
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"General", L"Names", L"Info Box", L"Fonts", L"Multimedia", L"Formats",
                                               L"Folders", L"Templates"}));
}

// Values unlike the defaults on every page; OK on the first page alone
// (the others are never shown) leaves every stored value as it was, and
// the folder nobody looked at is not created.
TEST_F(Preferences, PagesNeverShownChangeNothing)
{
    // Ends in a backslash, the form in which the folders page stores a folder, so a page that
    // rewrote it would not be excused by a difference in spelling.
    const std::wstring missing = m_dir.File(L"Ørsted fehlt") + L"\\";
    // A row with a text is stored as text and its number is ignored; a null text means that the
    // number is stored.
    const struct { const wchar_t* section; const wchar_t* value; int number; const wchar_t* text; } seeds[] = {
        {L"Options", L"AppendVal", 2, nullptr},        {L"Options", L"InfoTimeOut", 12300, nullptr},
        {L"Options", L"FloaterOpt", 2, nullptr},       {L"Options", L"SelectOpt", 1, nullptr},
        {L"Options", L"MarkSurname", 1, nullptr},      {L"Options", L"MarkType", 3, nullptr},
        {L"Options", L"UseDescList", 0, nullptr},      {L"Options", L"Backup", 7, nullptr},
        {L"Options", L"FamvwPhoto", 0, nullptr},       {L"Reports", L"Hide Shade", 1, nullptr},
        {L"Date", L"Entry", 2, nullptr},               {L"Multimedia", L"SlideTime", 35, nullptr},
        {L"Multimedia", L"SlideRatio", 70, nullptr},   {L"Multimedia", L"SlideSize", 1, nullptr},
        {L"Multimedia", L"ScaleType", 0, nullptr},     {L"Multimedia", L"PPrevPH", 1, nullptr},
        {L"Multimedia", L"SlideColor", 0, L"0X80FF"},  {L"Multimedia", L"ScrapColor", 0, L"0XC0C0C0"},
        {L"Font", L"PedSized", 0, L"Times New Roman;Bold;13pt"},
        {L"Font", L"NotesRpt", 0, L"Courier New;Normal Italic;9pt"},
        {L"Folders", L"Export", 0, missing.c_str()},   {L"Folders", L"Report", 0, L""},
    };
    for (const auto& seed : seeds) {
        if (seed.text)
            ScratchProfile::SetText(kKey + L"\\" + seed.section, seed.value, seed.text);
        else
            ScratchProfile::SetInt(kKey + L"\\" + seed.section, seed.value, seed.number);
    }
    // The application read its options at the start, before these seeds. Without this Load it
    // would still hold the old values, and the test would not show what OK does with the seeded
    // ones.
    app.m_options.Load();
    app.m_pFileSettings->m_nLastPerson = 2;
    CFamilyFileSettings header;
    header.LoadHeaderValues(1);
    // Taken after seeding and loading, so that a difference can come only from the sheet.
    const Snapshot before = ProfileSnapshot();
    EXPECT_EQ(Run([] { Press(PSBTN_OK); }), IDOK);
    // Values newly added by OK pass this check; what was stored before must come back with the
    // same type and bytes.
    EXPECT_EQ(ChangedValues(before, ProfileSnapshot()), std::vector<std::wstring>{});
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    CFamilyFileSettings reread;
    reread.LoadHeaderValues(1);
    EXPECT_EQ(reread.m_nStartupPerson, header.m_nStartupPerson) << "the start-up person stays";
}

// One change on every page, then Cancel: nothing of the profile and the
// family file changes, the date page's immediate changes included.
TEST_F(Preferences, CancelWritesNothing)
{
    const Snapshot before = ProfileSnapshot();
    // Kept besides the snapshot because the date page changes the options in memory at once,
    // before OK or Cancel.
    const CString picture = app.m_options.GetDatePicture();
    CFamilyFileSettings header;
    header.LoadHeaderValues(1);
    header.LoadSubmitter();
    g_texts.clear();
    // The position in this array is the page number. The templates page, number 9, has no step
    // here, so the loop below stops at nine.
    const std::function<void(HWND)> steps[] = {
        [](HWND p) { Click(p, IDC_PREF_SHADING); },
        [](HWND p) { Click(p, IDC_PREF_STARTUP_THIS); SetText(p, IDC_PREF_STARTUP_RIN, L"2"); },
        [](HWND p) { Click(p, IDC_PREF_APPEND_RIN); },
        [](HWND p) { SetText(p, IDC_PREF_SUB_NAME, L"Ingrid Ødegård"); },
        [](HWND p) { SetText(p, IDC_PREF_INFO_DELAY, L"450"); },
        [](HWND p) { Click(p, IDC_PREF_FONT_DEFAULTS); },
        [](HWND p) { Click(p, IDC_PREF_PREVIEW_PLACEHOLDER); },
        [](HWND p) { Select(p, IDC_PREF_MONTH, 3); Click(p, IDC_PREF_TRIM_INITIALS); },
        [this](HWND p) { SetText(p, IDC_PREF_FOLDER_WEB, m_dir.File(L"Web Ødegård").c_str()); },
    };
    EXPECT_EQ(Run([&] {
        for (int i = 0; i < 9; ++i)
            steps[i](ShowPage(i));
        Press(PSBTN_CANCEL);
    }), IDCANCEL);
    EXPECT_EQ(ChangedValues(before, ProfileSnapshot()), std::vector<std::wstring>{});
    // ChangedValues does not see additions; the equal size together with its empty result rules
    // them out.
    EXPECT_EQ(ProfileSnapshot().size(), before.size()) << "no value added";
    EXPECT_EQ(app.m_options.GetDatePicture(), picture);
    // Read from the file again, since the application's own object could hold the right values
    // while the file does not.
    CFamilyFileSettings reread;
    reread.LoadHeaderValues(1);
    reread.LoadSubmitter();
    EXPECT_EQ(reread.m_nStartupPerson, header.m_nStartupPerson);
    EXPECT_EQ(reread.m_submitter[0], header.m_submitter[0]);
}

// A textual month forces the blank separator and greys the others; the
// sample follows each change; Cancel puts back the picture, Trim and FPos.
TEST_F(Preferences, DatePictureRulesAndUndoOnCancel)
{
    const CString picture = app.m_options.GetDatePicture();
    const int trim = app.m_options.m_nTrim, fpos = app.m_options.m_nFPos;
    std::vector<std::wstring> samples;
    bool separatorsGreyed = false, blankForced = false, numericEnables = false;
    CString changed;
    Run([&] {
        HWND p = ShowPage(7);
        // Four samples are taken: as opened, month style 1 with dots, year first, and month style
        // 2. Style 1 is numeric and leaves the separators free, style 2 is textual and forces the
        // blank.
        samples.push_back(Text(p, IDC_PREF_DATE_SAMPLE));
        Select(p, IDC_PREF_MONTH, 1);
        Click(p, IDC_PREF_SEP_DOT);
        samples.push_back(Text(p, IDC_PREF_DATE_SAMPLE));
        // Read while the month is numeric. Without it, separators that were greyed all the time
        // would also pass the later check.
        numericEnables = Enabled(p, IDC_PREF_SEP_DASH);
        Click(p, IDC_PREF_ORDER_YMD);
        samples.push_back(Text(p, IDC_PREF_DATE_SAMPLE));
        Select(p, IDC_PREF_MONTH, 2);
        samples.push_back(Text(p, IDC_PREF_DATE_SAMPLE));
        blankForced = Checked(p, IDC_PREF_SEP_BLANK) && !Checked(p, IDC_PREF_SEP_DOT);
        separatorsGreyed = !Enabled(p, IDC_PREF_SEP_DASH) && !Enabled(p, IDC_PREF_SEP_SLASH) &&
                           !Enabled(p, IDC_PREF_SEP_DOT);
        // Clicks whichever of the two is not set now, so that there is a change to undo whatever
        // the profile started with.
        Click(p, trim ? IDC_PREF_TRIM_FULL : IDC_PREF_TRIM_INITIALS);
        // The next of six styles, wrapping round: 2 becomes 3, and 5 becomes 0. The result differs
        // from fpos in either case.
        Select(p, IDC_PREF_PLACE_STYLE, (fpos + 1) % 6);
        // Must be read before Cancel, which puts the old picture back.
        changed = app.m_options.GetDatePicture();
        Press(PSBTN_CANCEL);
    });
    EXPECT_TRUE(numericEnables);
    EXPECT_TRUE(blankForced);
    EXPECT_TRUE(separatorsGreyed);
    // Stops the test before samples is indexed, in case the callback ended early and took fewer.
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_FALSE(samples[0].empty());
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_NE(samples[i], samples[i - 1]) << "the sample follows change " << i;
    // The dot right after the year shows both the order and the separator. The narrowing to
    // std::string serves only the failure message.
    EXPECT_NE(samples[2].find(L"1886."), std::wstring::npos) << "year first with dots: " << std::string(samples[2].begin(), samples[2].end());
    EXPECT_NE(changed, picture) << "stored at once while the page is open";
    EXPECT_EQ(app.m_options.GetDatePicture(), picture);
    EXPECT_EQ(app.m_options.m_nTrim, trim);
    EXPECT_EQ(app.m_options.m_nFPos, fpos);
}

// A start-up person that names no live individual keeps the sheet open on
// its field; the info-box delay stops at 60 seconds.
TEST_F(Preferences, RefusedValuesKeepTheSheetOpen)
{
    // The first message is inspected by position below, so nothing from the start may be left in
    // front of it.
    g_texts.clear();
    bool stillOpen = false, focusOnField = false;
    Run([&] {
        HWND p = ShowPage(1);
        Click(p, IDC_PREF_STARTUP_THIS);
        SetText(p, IDC_PREF_STARTUP_RIN, L"99");
        Press(PSBTN_OK);
        // Read straight after OK: a sheet that is still up means that the page refused the number.
        stillOpen = Sheet() != nullptr;
        focusOnField = ::GetFocus() == ::GetDlgItem(p, IDC_PREF_STARTUP_RIN);
        // A valid number replaces the refused one, so that the delay is the one value left that
        // can be out of range.
        SetText(p, IDC_PREF_STARTUP_RIN, L"1");
        HWND info = ShowPage(4);
        // 655 tenths are 65.5 seconds, above the limit of 60.
        SetText(info, IDC_PREF_INFO_DELAY, L"655");
        Press(PSBTN_OK);
        // Either behaviour is accepted: the sheet takes 655 and stores the limit, or it stays open
        // and gets 600, which is exactly the limit. The stored value is 60000 in both cases.
        if (Sheet()) {
            SetText(info, IDC_PREF_INFO_DELAY, L"600");
            Press(PSBTN_OK);
        }
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focusOnField);
    ASSERT_GE(g_texts.size(), 1u);
    EXPECT_NE(g_texts[0].find(L"99"), std::wstring::npos);
    EXPECT_EQ(ScratchProfile::Int(kKey + L"\\Options", L"InfoTimeOut"), 60000);
    // The rule by itself: 655 × 100 = 65500 is cut to 60000, and a negative delay becomes 0.
    EXPECT_EQ(InfoDelayToMilliseconds(655), 60000);
    EXPECT_EQ(InfoDelayToMilliseconds(-3), 0);
}

// A folder that is not created keeps the sheet open on the folders page.
TEST_F(Preferences, FolderNotCreatedKeepsTheSheetOpen)
{
    g_texts.clear();
    const std::wstring missing = m_dir.File(L"nicht da");
    bool stillOpen = false;
    Run([&] {
        // g_answer is 0, so the question whether to create the folder is answered No, and the page
        // refuses OK.
        SetText(ShowPage(8), IDC_PREF_FOLDER_WEB, missing.c_str());
        Press(PSBTN_OK);
        stillOpen = Sheet() != nullptr;
        // The refused OK left the modal loop running; without this Cancel, Run would not return.
        Press(PSBTN_CANCEL);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(g_texts.empty());
    EXPECT_NE(g_texts[0].find(missing), std::wstring::npos);
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The new password is stored at once as a salted digest only.
TEST_F(Preferences, PasswordIsStoredOnlyAsItsDigest)
{
    // Takes the place of the password dialog: it fills in the typed text, and true means that the
    // user confirmed. The previous function is put back before the checks, so a failed check
    // cannot leave this one installed for later tests.
    NewPasswordFn previous = SetNewPasswordPrompt([](CWnd*, CString& typed) {
        typed = L"Καλημέρα-花子";
        return true;
    });
    Run([] {
        Click(ShowPage(0), IDC_PREF_PASSWORD);
        Press(PSBTN_CANCEL);
    });
    SetNewPasswordPrompt(previous);
    const std::wstring stored = ScratchProfile::Text(kKey + L"\\Options", L"Pwd");
    EXPECT_TRUE(IsPasswordHash(stored)) << "stored although the sheet was cancelled";
    EXPECT_EQ(stored.find(L"Καλημέρα"), std::wstring::npos);
    EXPECT_TRUE(app.m_options.CheckPassword(L"Καλημέρα-花子"));
    // Differs from the password just in the case of its first letter, so the check must not fold
    // case.
    EXPECT_FALSE(app.m_options.CheckPassword(L"καλημέρα-花子"));
}

// The Preferences command opens on the page shown last; the password
// button asks for the new password in the dialog's set mode, which shows
// what is typed, and only its digest is kept.
TEST_F(Preferences, CommandOpensOnTheLastPageAndTakesANewPassword)
{
    app.m_options.m_nLastPrefsPage = 4;
    int shownPage = -1;
    // Starts at -1 so that the 0 expected below can come only from the password field.
    LRESULT passwordChar = -1;
    uitest::RunSoon([&] {
        ASSERT_NE(Sheet(), nullptr);
        shownPage = (int)::SendMessageW((HWND)::SendMessageW(Sheet(), PSM_GETTABCONTROL, 0, 0), TCM_GETCURSEL, 0, 0);
        // Scheduled before the Click further down, because that Click does not return until the
        // password dialog is closed. This callback then runs inside the password dialog's own
        // loop, within that of the sheet.
        uitest::RunSoon([&] {
            for (HWND h : uitest::ThreadDialogs())
                if (::GetDlgItem(h, IDC_PASSWORD_FIELD)) {
                    // 0 means that the edit control shows its text as typed; a masking field
                    // returns its mask character.
                    passwordChar = ::SendDlgItemMessageW(h, IDC_PASSWORD_FIELD, EM_GETPASSWORDCHAR, 0, 0);
                    ::SetDlgItemTextW(h, IDC_PASSWORD_FIELD, L"Ödön-山田");
                    ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                }
        });
        Click(ShowPage(0), IDC_PREF_PASSWORD);
        Press(PSBTN_CANCEL);
    });
    // Blocks until the sheet has ended, so the values set by the callback are ready for the checks
    // below.
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_PREFERENCES);
    EXPECT_EQ(shownPage, 4);
    EXPECT_EQ(passwordChar, 0) << "the set mode shows the typed text";
    EXPECT_TRUE(app.m_options.CheckPassword(L"Ödön-山田"));
    const std::wstring stored = ScratchProfile::Text(kKey + L"\\Options", L"Pwd");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_EQ(stored.find(L"Ödön"), std::wstring::npos);
}

// A display change brings the family view up in the new style on the same
// person, keeping the path walked to him.
TEST_F(Preferences, FamilyViewKeepsItsPersonAndWalk)
{
    CJXView2* view = dynamic_cast<CJXView2*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(app.m_pCurrentDoc, nullptr);
    const LONG primary = view->PrimaryRin();
    // A path of one person is put in by hand. The copy taken next is what the document must still
    // hold after the views are refreshed.
    app.m_pCurrentDoc->m_history = {2};
    const auto history = app.m_pCurrentDoc->m_history;
    uitest::RunSoon([] {
        Click(ShowPage(2), IDC_PREF_APPEND_RIN);
        Press(PSBTN_OK);
    });
    // Sent as the command, not through Run, so that what the application does after the sheet ends
    // takes part in the test.
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_PREFERENCES);
    EXPECT_EQ(app.m_options.m_nAppendVal, 1);
    // Asked of the pointer taken before the change, so the test also needs the view object to live
    // through it.
    EXPECT_EQ(view->PrimaryRin(), primary);
    EXPECT_EQ(app.m_pCurrentDoc->m_history, history);
}

// With Enter as Tab still undecided, the sheet opened on its submitter page
// (as the web-page and export dialogs and a new family file open it) asks
// nothing and stores nothing of it; the General page, once shown, asks
// once and its answer is kept.
TEST_F(Preferences, EnterQuestionOnlyOnTheGeneralPage)
{
    const std::wstring startUp = kKey + L"\\Start Up";
    // SetUp stored a decided answer and the application has read it, so the profile value and the
    // member both have to go back to undecided.
    ScratchProfile::SetInt(startUp, L"ReturnAsTab", -1);
    app.m_nReturnAsTab = -1;
    // Loaded from the string resources, so the count matches the exact question and ignores other
    // messages.
    const std::wstring question = LoadStringText(IDS_RETURN_AS_TAB_ASK);
    auto asked = [&] { return std::count(g_texts.begin(), g_texts.end(), question); };
    g_texts.clear();
    uitest::RunSoon([] { Press(PSBTN_OK); });
    // With a file open, 3 is the submitter page. The General page's window is not shown in this
    // round.
    app.RunPreferences(3, 0);
    EXPECT_EQ(asked(), 0) << "the submitter page asks nothing of the Enter key";
    EXPECT_EQ(ScratchProfile::Int(startUp, L"ReturnAsTab"), -1);
    EXPECT_EQ(app.m_nReturnAsTab, -1);

    // IDYES becomes the stored 1. g_texts was not cleared in between, so the count of one covers
    // both rounds.
    g_answer = IDYES;
    EXPECT_EQ(Run([] { Press(PSBTN_OK); }, 0), IDOK);
    EXPECT_EQ(asked(), 1) << "the General page asks once";
    EXPECT_EQ(ScratchProfile::Int(startUp, L"ReturnAsTab"), 1);
    EXPECT_EQ(app.m_nReturnAsTab, 1);
    g_answer = 0;   // the closing's backup offer is declined
}

// ---- Colours and font list -----------------------------------------------------------


TEST(ColorSample, ClicksMapToTheDrawnParts)
{
    const RECT r = {10, 20, 10 + 160, 20 + 140};   // w = 20, h = 20
    const ColorSampleLayout l = LayoutColorSample(r);
    // With a unit of 20 the name box starts one unit in and four down: 10 + 20 = 30 and 20 + 80 =
    // 100. The selected box starts three units in, 10 + 60 = 70, and ends three down, 20 + 60 =
    // 80.
    EXPECT_EQ(l.nameBox.left, 30);
    EXPECT_EQ(l.nameBox.top, 100);
    EXPECT_EQ(l.selBox.left, 70);
    EXPECT_EQ(l.selBox.bottom, 80);
    // The points lie on either side of each box's split between text and background. The last one
    // has x = 5, left of the sample's edge at 10, so it belongs to no part.
    const struct { POINT pt; int item; const char* why; } cases[] = {
        {{35, 110}, 0, "left third of the name box: name text"},
        {{56, 110}, 1, "right two thirds of the name box: name background"},
        {{75, 50}, 2, "left third of the selected box"},
        {{140, 50}, 3, "the rest of the selected box"},
        {{15, 25}, 4, "anywhere else: list background"},
        {{5, 25}, -1, "outside the sample"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorSampleItemAt(l, c.pt), c.item) << c.why;
}

TEST_F(Preferences, SystemColoursAndOkRemoveTheStoredColours)
{
    // The order matches chosen below: the colour at position i is stored under the key at position
    // i.
    const wchar_t* keys[] = {L"ColorSelectedNameText", L"ColorSelectedNameBackground", L"ColorNameText",
                             L"ColorNameBackground", L"ColorBackground"};
    // A chosen scheme a user could have: white on navy for the selected
    // name, dark red on pale yellow for names, on a pale green list (as
    // COLORREF values, 0x00BBGGRR).
    const int chosen[] = {0xFFFFFF, 0x800000, 0x000080, 0xE0FFFF, 0xE0F0E0};
    for (int i = 0; i < 5; ++i)
        ScratchProfile::SetInt(kKey + L"\\Options", keys[i], chosen[i]);
    // Reads the seeds into the options, so that the dialog opens with the chosen scheme and the
    // screenshot shows it before the system button is pressed.
    app.m_options.LoadColors();
    CColorsDlg dlg(app.m_pMainWnd);
    uitest::RunSoon([&] {
        uitest::Pump(100);
        windowshot::Screenshot(dlg.m_hWnd, L"colours.png");
        dlg.SendMessage(WM_COMMAND, IDC_COLORS_SYSTEM);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The values have to be gone, not replaced by the present system colours, so that later
    // changes of the system colours are followed. Int then gives -12345.
    for (const wchar_t* k : keys)
        EXPECT_EQ(ScratchProfile::Int(kKey + L"\\Options", k), -12345) << k;
}

TEST_F(Preferences, FontListDialog)
{
    {
        CFontListDlg empty(app.m_pMainWnd);
        EXPECT_EQ(empty.DoModal(), IDCANCEL) << "no entries: ends at once";
    }
    // No printer device context means no printer. The first entry asks for printer fonts, so
    // choosing a font for it ends in a message and not in the font dialog, which would wait for a
    // user.
    PrinterDCFn previous = SetDefaultPrinterDCSource([]() -> HDC { return nullptr; });
    g_texts.clear();
    CFontListDlg dlg(app.m_pMainWnd);
    const struct { const wchar_t* label; DWORD flags; } entries[] = {
        {L"Notizen", CF_SCREENFONTS | CF_PRINTERFONTS}, {L"Titel", CF_SCREENFONTS}};
    for (const auto& e : entries) {
        // Handed to the dialog by pointer and not deleted here. The last check reads the entry
        // through m_entries after DoModal, so it has to outlive the dialog's window.
        auto* entry = new CFontListEntry;
        entry->label = e.label;
        entry->description = L"Arial;Bold;14pt";
        entry->defaultDescription = L"Arial;Normal;10pt";
        entry->flags = e.flags;
        dlg.AddEntry(entry);
    }
    size_t afterPrinterEntry = 0;
    std::wstring sample, resetSample;
    uitest::RunSoon([&] {
        sample = Text(dlg.m_hWnd, IDC_FONTLIST_SAMPLE);
        dlg.SendMessage(WM_COMMAND, IDC_FONTLIST_CHOOSE);   // printer fonts, no printer
        // Counted at once, so that messages from the later steps cannot add to it.
        afterPrinterEntry = g_texts.size();
        dlg.SendMessage(WM_COMMAND, IDC_FONTLIST_RESET);
        resetSample = Text(dlg.m_hWnd, IDC_FONTLIST_SAMPLE);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    dlg.DoModal();
    // Put back before the ASSERT below, which could end the test early.
    SetDefaultPrinterDCSource(previous);
    EXPECT_EQ(sample, L"Arial Bold 14pt");
    ASSERT_EQ(afterPrinterEntry, 1u);
    EXPECT_NE(g_texts[0].find(L"printer"), std::wstring::npos);
    EXPECT_EQ(resetSample, L"Arial Normal 10pt");
    // Reset replaces the description by the entry's default, and after OK the entry keeps it: Bold
    // 14pt has become Normal 10pt.
    EXPECT_EQ(dlg.m_entries[0]->description, L"Arial;Normal;10pt");
}

// ---- Screens --------------------------------------------------------------------------

// Every page with realistic data: a root person, a submitter, templates.
TEST_F(Preferences, Screenshots)
{
    const wchar_t* submitter[kSubmitterFieldCount] = {L"Ελένη Παπαδοπούλου", L"Οδός Ερμού 12", L"105 63 Αθήνα",
                                                      L"", L"", L"Ελλάδα", L"+30 210 555 0123", L"", L"eleni@example.gr"};
    // Written into the application's own settings object before the sheet opens, for the submitter
    // page to show.
    for (int i = 0; i < kSubmitterFieldCount; ++i)
        app.m_pFileSettings->m_submitter[i] = submitter[i];
    K5_SetHeaderOption(1, 1);
    const std::wstring folder = GetTemplateFolder();
    std::vector<std::wstring> made;
    for (const wchar_t* title : {L"Familie Ødegård", L"山田家の記録", L"Семья Ивановых"}) {
        CTemplate t(title, L"itm");
        CDefaultIndividualTemplate full;
        t.CopyChildrenFrom(full);
        // Only files that were really saved are noted, and just these are deleted at the end, so
        // other templates in the folder stay.
        if (t.SaveFile(title, L"itm"))
            made.push_back(folder + title + L".itm");
    }
    const wchar_t* shots[] = {L"prefs-general.png",    L"prefs-familyfile.png", L"prefs-names.png",
                              L"prefs-submitter.png",  L"prefs-infobox.png",    L"prefs-fonts.png",
                              L"prefs-multimedia.png", L"prefs-dateformats.png", L"prefs-folders.png",
                              L"prefs-templates.png"};
    std::wstring rootName;
    Run([&] {
        for (int i = 0; i < 10; ++i) {
            HWND page = ShowPage(i);
            // Read while the sheet is up; the control is gone by the time of the check.
            if (i == 1)
                rootName = Text(page, IDC_PREF_ROOT_NAME);
            // Lets the page paint before the picture is taken.
            uitest::Pump(150);
            EXPECT_TRUE(windowshot::Screenshot(Sheet(), shots[i])) << i;
        }
        Press(PSBTN_CANCEL);
    });
    for (const std::wstring& file : made)
        DeleteFileW(file.c_str());
    EXPECT_NE(rootName.find(L"Ελένη"), std::wstring::npos) << "the root person's name on the family-file page";
}

// ---- Templates page ------------------------------------------------------------------------

namespace {

// Answers the next one-line input dialog with the text (OK); with
// afterMessages, only once that many messages were shown.
void AnswerInput(const wchar_t* text, size_t afterMessages = 0, int tries = 200)
{
    // A copy, because the pointer may not last: on a retry it points into the callback that is
    // just ending.
    std::wstring t = text;
    uitest::RunSoon([t, afterMessages, tries] {
        // Too few messages so far means that the dialog to be answered is not up yet. The callback
        // schedules itself again with one try less.
        if (g_texts.size() < afterMessages) {
            if (tries > 0)
                AnswerInput(t.c_str(), afterMessages, tries - 1);
            return;
        }
        for (HWND h : uitest::ThreadDialogs())
            if (::GetDlgItem(h, IDC_VALUE_FIELD)) {
                ::SetDlgItemTextW(h, IDC_VALUE_FIELD, t.c_str());
                ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                // Stops after one dialog. The list of windows was taken before OK and may be out
                // of date now.
                return;
            }
    });
}

// The editor of these tests: adds the name and the sex fields, OK.
INT_PTR NameAndSexEditor(CWnd*, CTemplate& tmpl, int)
{
    // Stands in for the template editor, so New gets a template with content and no second dialog
    // opens. IDOK tells the page that the user confirmed.
    CDefaultIndividualTemplate full;
    tmpl.CopyChildrenFrom(full);
    return IDOK;
}

std::vector<std::wstring> Rows(HWND page)
{
    std::vector<std::wstring> rows;
    HWND list = ::GetDlgItem(page, IDC_TEMPLATES_LIST);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        wchar_t buf[128] = {};
        ListView_GetItemText(list, i, 0, buf, 128);
        rows.push_back(buf);
    }
    return rows;
}

} // namespace

TEST_F(Preferences, TemplatesAreMadeRenamedActivatedAndDeleted)
{
    const std::wstring folder = GetTemplateFolder();
    const std::wstring file = folder + L"Familie Ødegård.itm", renamed = folder + L"Σπίτι.itm";
    // Files left by an earlier run that broke off would already hold the names that New and Rename
    // are about to use.
    DeleteFileW(file.c_str());
    DeleteFileW(renamed.c_str());
    TemplateEditorFn previous = SetTemplateEditor(NameAndSexEditor);
    std::vector<std::wstring> rowsAfterNew;
    std::wstring activeAfterMake, activeAfterRename, activeAfterDelete;
    size_t refusals = 0;
    bool badNameChangedNothing = false;
    int images = 0;
    std::vector<std::pair<UINT, bool>> builtInMenu;
    Run([&] {
        HWND p = ShowPage(9);
        Click(p, IDC_TEMPLATES_INDIVIDUALS);
        // The built-in row's menu: help, and a greyed rename.
        HWND list = ::GetDlgItem(p, IDC_TEMPLATES_LIST);
        images = ImageList_GetImageCount(ListView_GetImageList(list, LVSIL_SMALL));
        // Scheduled first, because the menu runs its own loop inside the notification sent below.
        // The bool of each pair says whether the item is greyed.
        uitest::RunSoon([&] { builtInMenu = uitest::ReadOpenMenu(); });
        NMHDR click = {list, (UINT_PTR)IDC_TEMPLATES_LIST, (UINT)NM_RCLICK};
        ::SendMessageW(p, WM_NOTIFY, IDC_TEMPLATES_LIST, (LPARAM)&click);
        // The answer has to be waiting before the Click, which returns only after the name dialog
        // has ended.
        AnswerInput(L"Familie Ødegård");
        Click(p, IDC_TEMPLATES_NEW);
        rowsAfterNew = Rows(p);
        Click(p, IDC_TEMPLATES_MAKE_ACTIVE);   // the new row is selected
        activeAfterMake = ScratchProfile::Text(kKey + L"\\Templates", L"Activeitm");
        // A refused name leaves the template alone; the dialog asks again.
        g_texts.clear();
        // Two answers for one rename: the first goes in at once and is refused with a message; the
        // second waits for that message, so it reaches the repeated question and not the first.
        // This needs g_texts to be empty at the start.
        AnswerInput(L"..\\x");
        AnswerInput(L"Σπίτι", 1);
        Click(p, IDC_TEMPLATES_RENAME);
        refusals = g_texts.size();
        // Had the name been taken as a path, the file would now lie one level above the template
        // folder.
        badNameChangedNothing = GetFileAttributesW((folder + L"..\\x.itm").c_str()) == INVALID_FILE_ATTRIBUTES;
        activeAfterRename = ScratchProfile::Text(kKey + L"\\Templates", L"Activeitm");
        // Yes is meant for the question before deleting; it is taken back at once so that later
        // questions get No again.
        g_answer = IDYES;
        Click(p, IDC_TEMPLATES_DELETE);
        g_answer = 0;
        activeAfterDelete = ScratchProfile::Text(kKey + L"\\Templates", L"Activeitm");
        uitest::Pump(50);
        Press(PSBTN_OK);
    });
    SetTemplateEditor(previous);
    EXPECT_EQ(images, 3) << "bitmap 167";
    EXPECT_EQ(builtInMenu, (std::vector<std::pair<UINT, bool>>{{IDS_MENU_FIELD_HELP, false}, {IDS_MENU_RENAME, true}}));
    // Checked with ASSERT because the next line reads the second row.
    ASSERT_EQ(rowsAfterNew.size(), 2u) << "the built-in template and the new one";
    EXPECT_EQ(rowsAfterNew[1], L"Familie Ødegård");
    EXPECT_EQ(activeAfterMake, L"Familie Ødegård");
    EXPECT_EQ(refusals, 1u) << "9122 once for ..\\x";
    EXPECT_TRUE(badNameChangedNothing);
    EXPECT_EQ(activeAfterRename, L"Σπίτι") << "the active name follows the rename";
    EXPECT_EQ(activeAfterDelete, LoadStringText(IDS_TEMPLATE_DEFAULT_IND)) << "deleting the active one";
    // The old name is gone because of the rename and the new one because of the deletion, so the
    // test leaves neither file behind.
    EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(renamed.c_str()), INVALID_FILE_ATTRIBUTES);
}
