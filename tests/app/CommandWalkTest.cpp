// tests/app/CommandWalkTest.cpp
// The command walk: the program started on the sample family in its real
// main window; in each of the three views every command id found in the
// menu bar, the views' pop-up menus, the accelerators and the toolbar is
// asked for its state and sent to the main window, while an answerer
// records and closes every dialog and message box that opens (No or Cancel
// where it can). Then every accelerator is pressed as keys. The walk's
// record is the artefact command-walk.txt. It fails on a "not built yet"
// answer (the Reports sheet and the web-page dialog excepted), on an id
// that nothing handles, on a command that stays grey in a view where it is
// to be enabled, on a menu with a stray separator, on a message box or
// question that shows no text, on a window or dialog not wholly inside the
// work area of the screen (the main window stands at another corner of the
// screen in each view, and the edit screen's saved place lies off the
// screen), and on a command that takes 10 s or more.
#include <gtest/gtest.h>

#include <htmlhelp.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "afx/CmdUI.h"
#include "app/WebLinks.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "lang/ids/familyview.h"
#include "lang/ids/listview.h"
#include "lang/ids/pedigree.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "winshim/TextMessages.h"

namespace {

// ---- What opened -----------------------------------------------------------

struct Opened {
    std::wstring caption;
    std::wstring text;
    bool question;   // a message box or a question of how to go on: its text must not be empty
    RECT rect;       // where it first showed, screen pixels
    RECT area;       // the work area of its owner's screen
};

std::vector<Opened> g_opened;     // what opened during the current command
std::map<HWND, int> g_seenTicks;  // how often a window was met still open
HWND g_main = nullptr;

std::wstring WindowText(HWND h)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(h, buffer, 512);
    return buffer;
}

std::wstring ClassOf(HWND h)
{
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    return cls;
}

// A static text as shown: the program's labels keep theirs behind their
// own text message, the others as window text.
std::wstring StaticText(HWND c)
{
    wchar_t buffer[1024] = {};
    if (GetWindowTextU(c, buffer, 1024) > 0)
        return buffer;
    return WindowText(c);
}

bool IsQuestion(HWND dlg) { return GetDlgItem(dlg, IDC_MSGBOX_TEXT) || GetDlgItem(dlg, IDC_CHOICE_QUESTION); }

// The message box's text, else the dialog's static texts.
std::wstring DialogText(HWND dlg)
{
    if (HWND msg = GetDlgItem(dlg, IDC_MSGBOX_TEXT))
        return StaticText(msg);
    std::wstring all;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (ClassOf(c) != L"Static" || !IsWindowVisible(c))
            continue;
        const std::wstring t = StaticText(c);
        if (!t.empty() && all.size() < 400)
            all += (all.empty() ? L"" : L" / ") + t;
    }
    return all;
}

bool Pressable(HWND dlg, int id)
{
    HWND b = GetDlgItem(dlg, id);
    return b && IsWindowVisible(b) && IsWindowEnabled(b);
}

// Records and answers each window the command opened: a dialog gets No,
// Cancel or OK (in that order of choice), then a close; another captioned
// window is closed.
void AnswerOpenWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM l) -> BOOL {
        if (h != g_main && IsWindowVisible(h) && (GetWindowLongW(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
    }, (LPARAM)&windows);
    for (HWND h : windows) {
        if (!IsWindow(h) || !IsWindowEnabled(h))
            continue;   // a window under a modal one of its own waits its turn
        int& ticks = g_seenTicks[h];
        if (ticks++ == 0) {
            const bool dialog = ClassOf(h) == L"#32770";
            RECT rect{};
            GetWindowRect(h, &rect);
            HWND owner = GetWindow(h, GW_OWNER);
            MONITORINFO mi{sizeof(mi)};
            GetMonitorInfoW(MonitorFromWindow(owner ? owner : h, MONITOR_DEFAULTTONEAREST), &mi);
            g_opened.push_back({WindowText(h), dialog ? DialogText(h) : L"", dialog && IsQuestion(h), rect, mi.rcWork});
        }
        if (ClassOf(h) == L"#32770" && ticks < 6) {
            const int id = Pressable(h, IDNO) ? IDNO : Pressable(h, IDCANCEL) || !Pressable(h, IDOK) ? IDCANCEL : IDOK;
            PostMessageW(h, WM_COMMAND, id, 0);
        } else {
            PostMessageW(h, WM_CLOSE, 0, 0);
        }
    }
}

void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD) { AnswerOpenWindows(); }

// Lets the program's messages through as its own loop does (accelerators
// and the windows' PreTranslateMessage first).
void PumpAsProgram(CWinApp& app, int milliseconds)
{
    const DWORD end = GetTickCount() + (DWORD)milliseconds;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!app.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

// ---- Where the ids come from -----------------------------------------------

void MenuIds(HMENU menu, std::set<UINT>& ids)
{
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            MenuIds(sub, ids);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id != 0 && id != (UINT)-1 && id < 0xF000)
            ids.insert(id);
    }
}

void ResourceMenuIds(UINT menuId, std::set<UINT>& ids)
{
    if (HMENU m = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId))) {
        MenuIds(m, ids);
        DestroyMenu(m);
    }
}

std::vector<ACCEL> Accelerators(HACCEL table)
{
    std::vector<ACCEL> keys((size_t)std::max(0, CopyAcceleratorTableA(table, nullptr, 0)));
    if (!keys.empty())
        CopyAcceleratorTableA(table, keys.data(), (int)keys.size());
    return keys;
}

// A pop-up neither begins nor ends with a separator, nor shows two in a
// row; its own pop-ups likewise.
void ExpectNoStraySeparators(HMENU menu, const std::string& where)
{
    const int n = GetMenuItemCount(menu);
    bool previousSeparator = true;   // a separator first counts as doubled
    for (int i = 0; i < n; ++i) {
        // A pop-up's state holds its item count in the high byte: only
        // plain items can be separators.
        HMENU sub = GetSubMenu(menu, i);
        const bool separator = !sub && (GetMenuState(menu, (UINT)i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        EXPECT_FALSE(separator && previousSeparator) << where << ": a stray separator at item " << i;
        previousSeparator = separator;
        if (sub)
            ExpectNoStraySeparators(sub, where + " > " + std::to_string(i));
    }
    EXPECT_FALSE(n > 0 && previousSeparator) << where << " ends with a separator";
}

// ---- The state of one command ------------------------------------------------

class StateProbe : public CCmdUI {
public:
    int enabled = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCWSTR) override {}
};

struct WalkState {
    bool handled;
    bool enabled;
};

WalkState StateOf(CFrameWnd* frame, UINT id)
{
    StateProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(frame, TRUE);
    AFX_CMDHANDLERINFO info;
    const bool handled = frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info) != FALSE;
    return {handled, probe.enabled != 0};
}

const wchar_t* const kViewNames[] = {L"family", L"pedigree", L"list"};
const UINT kViewCommands[] = {ID_VIEW_FAMILY, ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST};

// Commands enabled in every view on the sample family with its first
// person current.
const UINT kEnabledEverywhere[] = {
    ID_APP_EXIT, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_VIEW_FAMILY, ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST,
    ID_FAMILY_FILE_OPEN, ID_FAMILY_FILE_NEW, ID_FAMILY_FILE_CLOSE, ID_EDIT_INDIVIDUAL, ID_GO_TO_RECORD,
    ID_PERSON_LIST, ID_NOTES, ID_SCRAPBOOK, ID_DATE_CALCULATOR, ID_SOUNDEX, ID_TEXT_VIEWER, ID_PREFERENCES,
    ID_CHECK_REPAIR, ID_SOURCE_LIST, ID_REPOSITORY_LIST, ID_REPORTS, ID_WEB_SEARCH_FIRST, ID_APP_ABOUT,
    ID_ADD_UNRELATED, ID_FAMILY_LIST,
};

bool Inside(const RECT& r, const RECT& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

std::string RectText(const RECT& r)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, " [%ld,%ld %ldx%ld]", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return buffer;
}

// Where the main window stands while a view is walked: where it started,
// in the top left corner, and reaching over the bottom right corner, so
// that a dialog placed by its owner would leave the screen on either side.
RECT MainWindowPlace(int view, const RECT& area)
{
    switch (view) {
    case 1: return {area.left, area.top, area.left + 900, area.top + 700};
    case 2: return {area.right - 700, area.bottom - 500, area.right + 300, area.bottom + 200};
    default: return {area.left + 20, area.top + 10, area.left + 1120, area.top + 770};
    }
}

bool SaysNotBuilt(const Opened& o)
{
    std::wstring t = o.caption + L" " + o.text;
    std::transform(t.begin(), t.end(), t.begin(), ::towlower);
    return t.find(L"not built yet") != std::wstring::npos;
}

std::string Narrow(const std::wstring& w)
{
    std::string out;
    for (wchar_t c : w)
        out += c < 0x80 ? (char)c : '?';
    return out;
}

// Sends a key of an accelerator, with its modifiers, as input.
void PressKeys(const ACCEL& a)
{
    std::vector<INPUT> in;
    auto key = [&](WORD vk, bool up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    if (a.fVirt & FCONTROL) key(VK_CONTROL, false);
    if (a.fVirt & FSHIFT) key(VK_SHIFT, false);
    if (a.fVirt & FALT) key(VK_MENU, false);
    key(a.key, false);
    key(a.key, true);
    if (a.fVirt & FALT) key(VK_MENU, true);
    if (a.fVirt & FSHIFT) key(VK_SHIFT, true);
    if (a.fVirt & FCONTROL) key(VK_CONTROL, true);
    SendInput((UINT)in.size(), in.data(), sizeof(INPUT));
}

// The main window's commands as they arrive (an accelerator's carry 1 in
// the high word).
WNDPROC g_frameProc = nullptr;
std::vector<UINT> g_keyCommands;
LRESULT CALLBACK RecordingFrameProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 1)
        g_keyCommands.push_back(LOWORD(wParam));
    return CallWindowProcW(g_frameProc, h, message, wParam, lParam);
}

} // namespace

TEST(CommandWalk, EveryCommandOfEveryViewAnswers)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    std::vector<std::wstring> shellTargets;
    const ShellOpener previousOpener = SetShellOpener([&](const std::wstring& target) -> INT_PTR {
        shellTargets.push_back(target);
        return 33;
    });
    // The edit screen's place as an older run saved it, off the screen.
    const std::wstring windows = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Windows";
    const struct { const wchar_t* key; int value; } savedPlace[] = {
        {L"Individual left", -430}, {L"Individual top", -40}, {L"Individual right", 570}, {L"Individual bottom", 700},
    };
    for (const auto& v : savedPlace)
        testpaths::ScratchProfile::SetInt(windows, v.key, v.value);
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);
    CMainFrame* frame = s.Frame();
    ASSERT_NE(frame, nullptr);
    g_main = frame->m_hWnd;
    // The help file the build made stands in for this program's own (named
    // after Kyvolon.exe), and the help calls of the walk are recorded: the
    // test help_file checks each against the file's map.
    const std::wstring chm = testpaths::BinDir() + L"\\Kyvolon.chm";
    const bool helpFileMade = GetFileAttributesW(chm.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (helpFileMade)
        AfxSetHelpFilePath(chm.c_str());
    uitest::HelpCapture help;
    const LONG people = K5_GetActiveRecordCount(kKindIndividual);

    // Every id of the menus, pop-ups, accelerators and toolbar, with the
    // views it belongs to: the menu bar's, the keys' and the toolbar's to
    // all three, a pop-up's to the views that show it.
    std::map<UINT, std::wstring> ids;   // id -> where it was found
    std::map<UINT, unsigned> views;     // id -> bit per view that must handle it
    auto add = [&](const std::set<UINT>& found, const wchar_t* where, unsigned viewBits) {
        for (UINT id : found) {
            ids[id] += ids[id].empty() ? where : (std::wstring(L",") + where);
            views[id] |= viewBits;
        }
    };
    {
        std::set<UINT> found;
        MenuIds(GetMenu(frame->m_hWnd), found);
        add(found, L"menu", 7);
    }
    const struct { UINT menu; const wchar_t* where; unsigned viewBits; } popups[] = {
        {IDR_FAM_EMPTY_BOX_MENU, L"family pop-up", 1}, {IDR_FAM_PERSON_MENU, L"family pop-up", 1},
        {IDR_LIST_ROWS_MENU, L"pedigree and list pop-up", 6}, {IDR_LIST_EMPTY_MENU, L"pedigree and list pop-up", 6},
        {IDR_PED_ADD_FATHER_MENU, L"pedigree pop-up", 2}, {IDR_PED_ADD_MOTHER_MENU, L"pedigree pop-up", 2},
    };
    for (const auto& p : popups) {
        std::set<UINT> found;
        ResourceMenuIds(p.menu, found);
        add(found, p.where, p.viewBits);
    }
    const std::vector<ACCEL> keys = Accelerators(s.app.m_hAccelTable);
    ASSERT_FALSE(keys.empty());
    {
        std::set<UINT> found;
        for (const ACCEL& a : keys)
            found.insert(a.cmd);
        add(found, L"key", 7);
    }
    {
        std::set<UINT> found;
        HWND bar = frame->m_wndToolBar.m_hWnd;
        const int n = (int)SendMessageW(bar, TB_BUTTONCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            TBBUTTON b{};
            SendMessageW(bar, TB_GETBUTTON, i, (LPARAM)&b);
            if (!(b.fsStyle & TBSTYLE_SEP) && b.idCommand)
                found.insert((UINT)b.idCommand);
        }
        add(found, L"toolbar", 7);
    }
    // The session's end is walked last.
    for (UINT last : {(UINT)ID_FAMILY_FILE_CLOSE, (UINT)ID_APP_EXIT})
        ASSERT_TRUE(ids.count(last)) << last;

    FILE* out = _wfopen(apptest::Artefact(L"command-walk.txt").c_str(), L"w");
    ASSERT_NE(out, nullptr);
    fprintf(out, "# view\tid\tfound in\tenabled\thandled\tms\twhat opened (caption: text)\n");
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, AnswerTimer);

    auto runCommand = [&](const wchar_t* view, UINT id, const WalkState& st) {
        g_opened.clear();
        g_seenTicks.clear();
        const DWORD start = GetTickCount();
        if (st.enabled)
            frame->SendMessage(WM_COMMAND, id, 0);
        PumpAsProgram(s.app, 60);
        if (frame->IsInPreviewMode())
            frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        // What a command left open (a modeless window) is closed too.
        for (int i = 0; i < 40; ++i) {
            AnswerOpenWindows();
            PumpAsProgram(s.app, 40);
            bool open = false;
            EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM l) -> BOOL {
                if (h != g_main && IsWindowVisible(h) && (GetWindowLongW(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
                    *reinterpret_cast<bool*>(l) = true;
                return TRUE;
            }, (LPARAM)&open);
            if (!open)
                break;
        }
        const DWORD ms = GetTickCount() - start;
        std::string opened;
        for (const Opened& o : g_opened)
            opened += (opened.empty() ? "" : " | ") + Narrow(o.caption) + RectText(o.rect) + ": " + Narrow(o.text);
        fprintf(out, "%ls\t%u\t%ls\t%d\t%d\t%lu\t%s\n", view, id, ids[id].c_str(), st.enabled ? 1 : 0,
                st.handled ? 1 : 0, (unsigned long)ms, opened.c_str());
        fflush(out);
        EXPECT_LT(ms, 10000u) << Narrow(view) << " view, command " << id;
        if (id == ID_WEB_PAGE_EXPORT && st.enabled)
            EXPECT_TRUE(std::any_of(g_opened.begin(), g_opened.end(), [](const Opened& o) { return o.caption == L"Web Page"; }))
                << Narrow(view) << " view: the web-page dialog opens";
        for (const Opened& o : g_opened) {
            EXPECT_FALSE(SaysNotBuilt(o))
                << Narrow(view) << " view, command " << id << ": " << Narrow(o.caption) << ": " << Narrow(o.text);
            EXPECT_FALSE(o.question && o.text.empty())
                << Narrow(view) << " view, command " << id << ": " << Narrow(o.caption) << " shows no text";
            EXPECT_TRUE(Inside(o.rect, o.area)) << Narrow(view) << " view, command " << id << ": "
                                                << Narrow(o.caption) << RectText(o.rect) << " leaves the screen"
                                                << RectText(o.area);
        }
    };

    MONITORINFO screen{sizeof(screen)};
    GetMonitorInfoW(MonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONEAREST), &screen);
    for (int view = 0; view < 3; ++view) {
        const RECT place = MainWindowPlace(view, screen.rcWork);
        frame->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top);
        frame->SendMessage(WM_COMMAND, kViewCommands[view], 0);
        PumpAsProgram(s.app, 300);
        ASSERT_EQ(s.app.m_nViewType, view);
        ExpectNoStraySeparators(GetMenu(frame->m_hWnd), Narrow(kViewNames[view]) + " view's menu bar");
        for (UINT id : kEnabledEverywhere) {
            const WalkState st = StateOf(frame, id);
            EXPECT_TRUE(st.handled && st.enabled) << Narrow(kViewNames[view]) << " view: command " << id
                                                  << (st.handled ? " stays grey" : " has no handler");
        }
        for (const auto& entry : ids) {
            const UINT id = entry.first;
            if (id == ID_FAMILY_FILE_CLOSE || id == ID_APP_EXIT)
                continue;
            // Each command starts from the view walked, on the same family.
            if (s.app.m_nViewType != view || !s.app.m_bFileOpen) {
                if (!s.app.m_bFileOpen)
                    break;
                frame->SendMessage(WM_COMMAND, kViewCommands[view], 0);
                PumpAsProgram(s.app, 100);
            }
            const WalkState st = StateOf(frame, id);
            if (views[id] & (1u << view)) {
                EXPECT_TRUE(st.handled) << Narrow(kViewNames[view]) << " view: nothing handles command " << id;
            }
            runCommand(kViewNames[view], id, st);
        }
        ASSERT_TRUE(s.app.m_bFileOpen) << "the walk keeps the family file open";
        EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people) << "every question was answered No or Cancel";
    }

    // Every accelerator pressed as keys reaches the main window as its
    // command (the edit screens' own keys aside).
    g_frameProc = (WNDPROC)SetWindowLongPtrW(frame->m_hWnd, GWLP_WNDPROC, (LONG_PTR)RecordingFrameProc);
    for (const ACCEL& a : keys) {
        frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
        PumpAsProgram(s.app, 100);
        SetForegroundWindow(frame->m_hWnd);
        if (CView* v = s.app.CurrentTypeView())
            ::SetFocus(v->m_hWnd);
        g_keyCommands.clear();
        g_opened.clear();
        g_seenTicks.clear();
        PressKeys(a);
        PumpAsProgram(s.app, 400);
        for (int i = 0; i < 20 && !g_seenTicks.empty(); ++i) {
            AnswerOpenWindows();
            PumpAsProgram(s.app, 50);
        }
        std::string opened;
        for (const Opened& o : g_opened) {
            opened += (opened.empty() ? "" : " | ") + Narrow(o.caption) + RectText(o.rect) + ": " + Narrow(o.text);
            EXPECT_TRUE(Inside(o.rect, o.area)) << "key " << a.key << ": " << Narrow(o.caption) << RectText(o.rect)
                                                << " leaves the screen";
            EXPECT_FALSE(o.question && o.text.empty()) << "key " << a.key << ": " << Narrow(o.caption) << " shows no text";
        }
        fprintf(out, "keys\t%u\tkey %u%s%s\t-\t-\t-\t%s\n", a.cmd, a.key, a.fVirt & FCONTROL ? " ctrl" : "",
                a.fVirt & FSHIFT ? " shift" : "", opened.c_str());
        EXPECT_NE(std::find(g_keyCommands.begin(), g_keyCommands.end(), (UINT)a.cmd), g_keyCommands.end())
            << "the key " << a.key << " (ctrl " << ((a.fVirt & FCONTROL) != 0) << ") sends command " << a.cmd;
    }
    SetWindowLongPtrW(frame->m_hWnd, GWLP_WNDPROC, (LONG_PTR)g_frameProc);

    // Help Topics opened the contents and F1 in the family view its topic,
    // from the help file beside the program.
    if (helpFileMade) {
        std::vector<uitest::CapturedHelp> calls;
        for (const auto& c : help.Calls())
            if (c.command != HH_CLOSE_ALL)
                calls.push_back(c);
        auto asked = [&](UINT command, DWORD id) {
            return std::any_of(calls.begin(), calls.end(), [&](const uitest::CapturedHelp& c) {
                return c.command == command && uitest::HelpIdOf(c) == id && c.file == chm;
            });
        };
        EXPECT_TRUE(asked(HH_DISPLAY_TOC, 0)) << "Help Topics";
        EXPECT_TRUE(asked(HH_HELP_CONTEXT, IDH_FAMILY_VIEW)) << "F1 in the family view";
        EXPECT_TRUE(uitest::WriteHelpCalls(testpaths::BinDir() + L"\\..\\help-calls-walk.txt", calls));
        AfxSetHelpFilePath(s.app.m_pszHelpFilePath);
    }

    // The session's end: the file closes to the frame's own menu, and
    // File > Exit closes the program.
    frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
    PumpAsProgram(s.app, 100);
    WalkState close = StateOf(frame, ID_FAMILY_FILE_CLOSE);
    runCommand(L"family", ID_FAMILY_FILE_CLOSE, close);
    EXPECT_FALSE(s.app.m_bFileOpen);
    WalkState exit = StateOf(frame, ID_APP_EXIT);
    EXPECT_TRUE(exit.handled && exit.enabled) << "File > Exit";
    fprintf(out, "none\t%u\tmenu\t%d\t%d\t-\texit\n", ID_APP_EXIT, exit.enabled ? 1 : 0, exit.handled ? 1 : 0);
    fclose(out);
    g_opened.clear();
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    PumpAsProgram(s.app, 300);
    KillTimer(nullptr, timer);
    EXPECT_FALSE(IsWindow(g_main)) << "File > Exit closes the main window";
    SetShellOpener(previousOpener);
}
