// tests/media/LocateFileDlgTest.cpp
// The locate-file dialog over a real family file: typed names resolved
// against the family file's folder (never the current folder, which stays
// as it was), the controls of its four modes, and OK's roads: a missing
// file (3327, the dialog stays), relinking one item or its whole folder
// (3476, 3477, message 0x8073 with (0, path) and (1, 0)), and a refused
// password or a read-only file, which change no record.
#include <gtest/gtest.h>

#include "db/engine/RecordRef.h"
#include "lang/KyvRes.h"
#include "media/LocateFileDlg.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/ModalDriver.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"

#include <algorithm>
#include <vector>

using namespace mediatest;

namespace {

// Messages answered by a script (IDYES, IDNO, ...), every text kept.
std::vector<int> g_answers;
// Also keeps texts answered by default, so its size is the number of messages shown.
std::vector<std::wstring> g_texts;
// Takes the answers in order and removes each one used, so a test lists them in the order the
// questions come.
int ScriptedMessage(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    g_texts.push_back(text ? text : L"");
    // With no answer left a message gets IDOK, so one that was not planned cannot stop the test;
    // it shows up as an extra text.
    if (g_answers.empty()) return IDOK;
    const int a = g_answers.front();
    g_answers.erase(g_answers.begin());
    return a;
}

// A window that records the messages 0x8073 it gets.
struct Heard {
    WPARAM kind;
    // The text is copied while the message is handled, so it can be read after the dialog has
    // gone.
    std::wstring path;
};
// Shared by the tests; creating an OwnerWindow empties it, so the window has to exist before the
// dialog runs.
std::vector<Heard> g_heard;
LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == kMsgMediaLocated) {
        // A null lParam is kept as an empty path, which is what the folder message is expected to
        // carry.
        g_heard.push_back({w, l ? reinterpret_cast<const wchar_t*>(l) : L""});
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// Stands in for the dialog's owner: it lives as long as the test case, and its procedure fills
// g_heard.
struct OwnerWindow {
    HWND hwnd;
    OwnerWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = L"KyvLocateOwnerTest";
        wc.hInstance = GetModuleHandleW(nullptr);
        // The class stays registered after the window is destroyed. Later objects find the name
        // taken, which is harmless because the class already there has the same procedure.
        RegisterClassW(&wc);
        hwnd = CreateWindowW(wc.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
        g_heard.clear();
    }
    ~OwnerWindow() { DestroyWindow(hwnd); }
};

// Reads the text stored in the item's record, which is what relinking changes, for example from
// old\a.jpg to new\a.jpg.
std::wstring ItemText(LONG item)
{
    std::wstring text;
    K5_GetMultimediaText(item, text);
    return text;
}

// The record numbers of the owner's items in chain order.
std::vector<LONG> ItemRecords(LONG owner)
{
    std::vector<LONG> out;
    // The limit of ten ends the walk even if the chain runs back into itself.
    for (int32_t n = GetMediaItemLink(owner, kKindIndividual); n > 0 && out.size() < 10;) {
        CMediaItem item;
        // A record that cannot be read ends the list early, which a caller notices by its length.
        if (K5_GetRecord(n, kKindMedia, RecordRef(&item), 0, kNavExact) != 1) break;
        out.push_back(n);
        n = item.m_nNext;
    }
    return out;
}

// Asks for a missing file to be located. The failed path is the full one, while the item's record
// holds it relative to the family file's folder.
LocateRequest LocateRequestFor(const std::wstring& failed, int32_t item)
{
    LocateRequest r;
    r.mode = kLocateModeLocate;
    r.item = item;
    r.message = L"The file is missing.";
    r.path = failed;
    r.pathField = true;
    r.helpId = 145;
    return r;
}

std::wstring CurrentFolder()
{
    wchar_t buf[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, buf);
    return buf;
}

} // namespace

TEST(LocateFileDialog, TypedNamesResolveInTheFamilyFolder)
{
    FamilyFixture f;
    // Ends in a backslash so that names can be appended directly.
    const std::wstring folder = f.dir.Path() + L"\\";
    CreateDirectoryW((folder + L"pictures").c_str(), nullptr);
    f.Picture(L"pictures\\Ωμέγα.jpg");
    // The current folder holds a file of the same relative name; it must
    // not be the one found.
    testpaths::ScratchDir elsewhere;
    // With this folder made, the typed name "pictures" exists under the current folder as well, so
    // a lookup there would give a path outside the family folder.
    CreateDirectoryW((elsewhere.Path() + L"\\pictures").c_str(), nullptr);
    const std::wstring before = CurrentFolder();
    SetCurrentDirectoryW(elsewhere.Path().c_str());
    // Supplies the file name when only a folder is typed: "pictures" takes the last part of this
    // path and becomes pictures\Ωμέγα.jpg.
    const CString failed = (folder + L"old\\Ωμέγα.jpg").c_str();
    struct Case { std::wstring typed; std::wstring expected; const char* why; };
    const Case cases[] = {
        {L"pictures\\Ωμέγα.jpg", folder + L"pictures\\Ωμέγα.jpg", "relative file name"},
        {L"pictures\\", folder + L"pictures\\Ωμέγα.jpg", "folder ending in a backslash"},
        {L"pictures", folder + L"pictures\\Ωμέγα.jpg", "existing folder without a backslash"},
        {folder + L"pictures", folder + L"pictures\\Ωμέγα.jpg", "absolute folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring((const wchar_t*)ResolveLocatedPath(c.typed.c_str(), failed)), c.expected) << c.why;
    EXPECT_EQ(CurrentFolder(), elsewhere.Path());
    // The current folder belongs to the whole process, and Windows does not delete a folder while
    // it is current.
    SetCurrentDirectoryW(before.c_str());
}

TEST(LocateFileDialog, EachModeShowsItsControls)
{
    uitest::UseEnglishLibrary();
    struct Case {
        int mode; bool pathField; int help;
        // Which controls are expected to be visible; the path counts only when its field and the
        // browse button both show.
        bool path, retry, cancel, helpButton;
        const char* why;
    };
    // The rows follow simple rules: the path field shows when asked for, Retry in the retry mode,
    // and Help when there is a help number. Cancel is missing only from the plain message without
    // help, where OK is enough.
    const Case cases[] = {
        {kLocateModeRetry, false, 0, false, true, true, false, "disc request (Photo CD)"},
        {kLocateModeRetry, true, 145, true, true, true, true, "retry and locate (removable drive)"},
        {kLocateModeLocate, true, 145, true, false, true, true, "locate a missing file"},
        {kLocateModeMessageOnly, false, 145, false, false, true, true, "load error with help"},
        {kLocateModeMessageOnly, false, 0, false, false, false, false, "load error without help"},
    };
    for (const Case& c : cases) {
        LocateRequest r;
        r.mode = c.mode;
        r.pathField = c.pathField;
        r.helpId = c.help;
        r.message = L"Le fichier « portrait.jpg » est introuvable.";
        r.path = L"C:\\photos\\portrait.jpg";
        CLocateFileDlg dlg;
        dlg.SetRequest(r);
        // Filled while the dialog is up, since its controls can no longer be asked once RunModal
        // has returned.
        bool path = false, retry = false, cancel = false, help = false;
        int height = 0, fullHeight = 0, leftGap = 0, rightGap = 0;
        mediatest::RunModal(dlg, [&](HWND h) {
            path = IsWindowVisible(GetDlgItem(h, IDC_LOCATE_PATH)) && IsWindowVisible(GetDlgItem(h, IDC_LOCATE_BROWSE));
            retry = IsWindowVisible(GetDlgItem(h, IDC_LOCATE_RETRY));
            cancel = IsWindowVisible(GetDlgItem(h, IDCANCEL));
            help = IsWindowVisible(GetDlgItem(h, ID_HELP));
            RECT rc, ok;
            GetClientRect(h, &rc);
            height = rc.bottom;
            GetWindowRect(GetDlgItem(h, IDOK), &ok);
            // Turns screen coordinates into the dialog's own; a RECT is passed as its two corner
            // points.
            MapWindowPoints(nullptr, h, (POINT*)&ok, 2);
            fullHeight = ok.bottom;  // the button row stays inside the shrunk dialog
            // The buttons shown are centred in their row.
            int lo = rc.right, hi = 0;
            for (int id : {IDOK, IDC_LOCATE_RETRY, IDCANCEL, ID_HELP}) {
                HWND b = GetDlgItem(h, id);
                // Hidden buttons keep a position too, and counting them would shift the measured
                // row.
                if (!IsWindowVisible(b)) continue;
                RECT br;
                GetWindowRect(b, &br);
                MapWindowPoints(nullptr, h, (POINT*)&br, 2);
                // The left end starts at the far right and the right end at 0, so the first
                // visible button sets both.
                lo = std::min<int>(lo, br.left);
                hi = std::max<int>(hi, br.right);
            }
            leftGap = lo;
            rightGap = rc.right - hi;
            if (c.mode == kLocateModeLocate) {
                RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                // Lets the repaint reach the screen before the picture is taken.
                uitest::Pump(50);
                windowshot::Screenshot(h, L"locate-file.png");
            }
        });
        EXPECT_EQ(path, c.path) << c.why;
        EXPECT_EQ(retry, c.retry) << c.why;
        EXPECT_EQ(cancel, c.cancel) << c.why;
        EXPECT_EQ(help, c.helpButton) << c.why;
        // The bottom of the OK button must lie above the bottom of the client area.
        EXPECT_LT(fullHeight, height) << c.why;
        // Two pixels of slack, since an odd remainder cannot be split evenly between both sides.
        EXPECT_NEAR(leftGap, rightGap, 2) << c.why;
    }
}

TEST(LocateFileDialog, RetryEndsWithItsOwnResult)
{
    uitest::UseEnglishLibrary();
    LocateRequest r;
    r.mode = kLocateModeRetry;
    r.message = L"Insert the disk.";
    CLocateFileDlg dlg;
    dlg.SetRequest(r);
    // The same message a click on the button sends; the result must be the retry value rather than
    // that of OK or Cancel.
    EXPECT_EQ(mediatest::RunModal(dlg, [](HWND h) { SendMessageW(h, WM_COMMAND, IDC_LOCATE_RETRY, 0); }), kLocateRetry);
}

// OK's roads over one family file with two items in the folder "old".
TEST(LocateFileDialog, OkRelinksTheItemOrItsFolderOnlyWhenEditingIsAllowed)
{
    uitest::UseEnglishLibrary();
    struct Case {
        std::vector<int> answers;   // to 3476, then 3477
        int password;               // the edit-password check's answer
        bool readOnly;
        const wchar_t* first;       // the located item's text afterwards
        const wchar_t* second;      // the other item of the old folder
        // A 0 announces the located file, a 1 the moved folder.
        std::vector<WPARAM> heard;  // messages 0x8073 by wParam
        size_t questions;
        const char* why;
    };
    // When editing is not allowed, nothing is asked and no record changes, yet the owner still
    // hears the path found. Declining the question also leaves the records alone, but then the
    // owner hears nothing.
    const Case cases[] = {
        {{IDYES, IDYES}, 1, false, L"new\\a.jpg", L"new\\b.jpg", {0, 1}, 2, "relink and move the folder"},
        {{IDYES, IDNO}, 1, false, L"new\\a.jpg", L"old\\b.jpg", {0}, 2, "relink this item only"},
        {{IDNO}, 1, false, L"old\\a.jpg", L"old\\b.jpg", {}, 1, "relink declined"},
        {{}, 0, false, L"old\\a.jpg", L"old\\b.jpg", {0}, 0, "password refused acts as read-only"},
        {{}, 1, true, L"old\\a.jpg", L"old\\b.jpg", {0}, 0, "read-only family file"},
    };
    for (const Case& c : cases) {
        // A new family for each case, because relinking changes the records.
        FamilyFixture f;
        const std::wstring folder = f.dir.Path() + L"\\";
        CreateDirectoryW((folder + L"new").c_str(), nullptr);
        // Only a.jpg exists in the new folder; the first case still expects the other item's text
        // to become new\b.jpg.
        f.Picture(L"new\\a.jpg");
        const LONG owner = f.Person();
        List list(Item(L"old\\a.jpg", 'P', 1, Item(L"old\\b.jpg", 'P', 0)));
        ASSERT_EQ(SetMediaItems(owner, list.get(), kKindIndividual), 1);
        const std::vector<LONG> items = ItemRecords(owner);
        // The checks below index both items.
        ASSERT_EQ(items.size(), 2u);
        if (c.readOnly) {
            // The file is closed, marked and opened again, so that the engine meets the attribute
            // on opening; the lowest bit of the state then reports it.
            K5_CloseFile(f.path.c_str());
            SetFileAttributesW(f.path.c_str(), FILE_ATTRIBUTE_READONLY);
            ASSERT_EQ(K5_OpenFile(f.path.c_str(), kFileCurrent), 1);
            ASSERT_EQ(K5_GetReadOnlyState() & 1, 1);
        }
        // Static, so that the hook's lambda can read it without a capture.
        static int s_password;
        s_password = c.password;
        SetEditPasswordCheckHook([] { return s_password; });
        g_answers = c.answers;
        g_texts.clear();
        AppMessageFn previous = SetAppMessageFunction(ScriptedMessage);
        const std::wstring before = CurrentFolder();
        OwnerWindow listener;
        CLocateFileDlg dlg;
        dlg.SetRequest(LocateRequestFor(folder + L"old\\a.jpg", items[0]));
        dlg.m_hOwnerWnd = listener.hwnd;
        const int result = mediatest::RunModal(dlg, [](HWND h) {
            // Only a folder is typed; the file name a.jpg comes from the failed path in the
            // request.
            SetDlgItemTextW(h, IDC_LOCATE_PATH, L"new");
            SendMessageW(h, WM_COMMAND, IDOK, 0);
        });
        // Message function and password hook are put back before the checks, so a failing check
        // cannot leave them set for later tests.
        SetAppMessageFunction(previous);
        SetEditPasswordCheckHook(nullptr);

        EXPECT_NE(result, 99) << c.why << ": the dialog closed by itself";
        EXPECT_EQ(ItemText(items[0]), c.first) << c.why;
        EXPECT_EQ(ItemText(items[1]), c.second) << c.why;
        std::vector<WPARAM> heard;
        for (const Heard& h : g_heard) heard.push_back(h.kind);
        EXPECT_EQ(heard, c.heard) << c.why;
        if (!g_heard.empty()) {
            // The owner gets the path relative to the family folder, not the full one.
            EXPECT_EQ(g_heard[0].path, L"new\\a.jpg") << c.why;
        }
        if (g_heard.size() > 1) {
            // The folder message comes second and brings no path.
            EXPECT_EQ(g_heard[1].path, L"") << c.why;
        }
        // None in the password and read-only cases, so the right to edit is settled before the
        // first question.
        EXPECT_EQ(g_texts.size(), c.questions) << c.why;
        if (c.questions > 0) {
            // The first question names the new location, so the user sees what the item will point
            // to.
            EXPECT_NE(g_texts[0].find(L"new\\a.jpg"), std::wstring::npos) << c.why;
        }
        // Resolving the typed name must not move the current folder.
        EXPECT_EQ(CurrentFolder(), before) << c.why;
        if (c.readOnly) {
            K5_CloseFile(f.path.c_str());
            // Windows does not delete a file marked read-only, so the attribute is cleared and the
            // file opened again before the fixture ends.
            SetFileAttributesW(f.path.c_str(), FILE_ATTRIBUTE_NORMAL);
            K5_OpenFile(f.path.c_str(), kFileCurrent);
        }
    }
}

TEST(LocateFileDialog, AMissingLocationKeepsTheDialogOpen)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    const LONG owner = f.Person();
    List list(Item(L"old\\a.jpg", 'P', 1));
    ASSERT_EQ(SetMediaItems(owner, list.get(), kKindIndividual), 1);
    // Throws when the list is empty, which ends the test instead of going on without an item.
    const LONG item = ItemRecords(owner).at(0);
    g_answers.clear();
    g_texts.clear();
    AppMessageFn previous = SetAppMessageFunction(ScriptedMessage);
    OwnerWindow ownerWnd;
    CLocateFileDlg dlg;
    dlg.SetRequest(LocateRequestFor(f.dir.Path() + L"\\old\\a.jpg", item));
    dlg.m_hOwnerWnd = ownerWnd.hwnd;
    bool stillUp = false;
    mediatest::RunModal(dlg, [&](HWND h) {
        SetDlgItemTextW(h, IDC_LOCATE_PATH, L"");
        SendMessageW(h, WM_COMMAND, IDOK, 0);  // empty: nothing happens
        SetDlgItemTextW(h, IDC_LOCATE_PATH, L"nowhere\\a.jpg");
        SendMessageW(h, WM_COMMAND, IDOK, 0);
        // Asked inside the callback, while the dialog should still be up after both OKs.
        stillUp = IsWindow(h) && IsWindowVisible(h);
    });
    SetAppMessageFunction(previous);
    EXPECT_TRUE(stillUp);
    // Two OKs but one text: the empty field gave no message, the missing file gave one.
    ASSERT_EQ(g_texts.size(), 1u);
    // Finding the text at position 0 means the message begins with it.
    EXPECT_EQ(g_texts[0].rfind(LoadStringText(IDS_MEDIA_NOT_FOUND), 0), 0u);
    // The message gives the full path inside the family folder, although a relative one was typed.
    EXPECT_NE(g_texts[0].find(f.dir.Path() + L"\\nowhere\\a.jpg"), std::wstring::npos);
    EXPECT_EQ(ItemText(item), L"old\\a.jpg");
    EXPECT_TRUE(g_heard.empty());
}

TEST(LocateFileDialog, AFailedUpdateIsReportedAndTellsNobody)
{
    uitest::UseEnglishLibrary();
    FamilyFixture f;
    CreateDirectoryW((f.dir.Path() + L"\\new").c_str(), nullptr);
    f.Picture(L"new\\a.jpg");
    // One answer for the relink question; the failure message after it gets the default IDOK.
    g_answers = {IDYES};
    g_texts.clear();
    AppMessageFn previous = SetAppMessageFunction(ScriptedMessage);
    OwnerWindow listener;
    CLocateFileDlg dlg;
    // The picture itself exists, so the path is accepted and the failure comes from updating the
    // record.
    dlg.SetRequest(LocateRequestFor(f.dir.Path() + L"\\old\\a.jpg", 9999));  // no such item
    dlg.m_hOwnerWnd = listener.hwnd;
    const int result = mediatest::RunModal(dlg, [](HWND h) {
        SetDlgItemTextW(h, IDC_LOCATE_PATH, L"new\\a.jpg");
        SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    SetAppMessageFunction(previous);
    EXPECT_NE(result, 99);
    // The relink question first, then the report of the failed update.
    ASSERT_EQ(g_texts.size(), 2u);
    EXPECT_EQ(g_texts[1], LoadStringText(IDS_LOCATE_UPDATE_FAILED));
    // The owner hears of a new place only once the record holds it, so a failed update sends
    // nothing.
    EXPECT_TRUE(g_heard.empty());
}
