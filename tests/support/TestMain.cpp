// tests/support/TestMain.cpp
// Entry point of every test executable: starts GoogleTest with the process's
// own command line. Message boxes of the program's own code are captured by
// the layer that owns the message box (tests install the capture they need).
// A copy started as Windows 98 with a given ANSI code page (KYV_EXPECT_*,
// set by the build for the 8-bit copies) first checks that it runs so, and
// fails at once when not: its tests would otherwise pass on the wide path.
// A message box nobody answers (a test that forgot the capture of a question
// the program asks) fails the running test with its text and is closed, so
// the run goes on instead of waiting for a user who never comes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lang/ids/ui.h"
#include "winshim/TextMessages.h"

namespace {

// How long a box may stay up unanswered: tests answer theirs within a few
// hundred milliseconds, even under load.
constexpr DWORD kUnansweredMs = 20000;

struct BoxSearch {
    HWND box = nullptr;
    std::wstring text;
};

// The program's message box (its text label) or the system's (a static
// text with id 0xFFFF), shown by this process.
BOOL CALLBACK FindBox(HWND h, LPARAM param)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(h))
        return TRUE;
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (wcscmp(cls, L"#32770") != 0)
        return TRUE;
    HWND label = GetDlgItem(h, IDC_MSGBOX_TEXT);
    if (!label)
        label = GetDlgItem(h, 0xFFFF);
    if (!label)
        return TRUE;
    wchar_t text[512] = {};
    GetWindowTextU(label, text, 512);   // the program's label keeps its text itself
    BoxSearch* search = (BoxSearch*)param;
    search->box = h;
    search->text = text;
    return FALSE;
}

DWORD WINAPI WatchUnansweredBoxes(void*)
{
    HWND seen = nullptr;
    DWORD since = 0;
    for (;;) {
        Sleep(250);
        BoxSearch search;
        EnumWindows(FindBox, (LPARAM)&search);
        if (search.box != seen) {
            seen = search.box;
            since = GetTickCount();
            continue;
        }
        if (!seen || GetTickCount() - since < kUnansweredMs)
            continue;
        char utf8[1024] = {};
        WideCharToMultiByte(CP_UTF8, 0, search.text.c_str(), -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
        ADD_FAILURE() << "a message box stayed unanswered: \"" << utf8 << "\"";
        for (int id : {IDCANCEL, IDNO, IDOK})
            if (HWND button = GetDlgItem(seen, id); button && IsWindowVisible(button)) {
                PostMessageW(seen, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
                break;
            }
        since = GetTickCount();
    }
}

bool RunsAsStarted()
{
    const char* platform = getenv("KYV_EXPECT_PLATFORM");
    if (!platform || strcmp(platform, "9x") != 0)
        return true;
    const char* acp = getenv("KYV_EXPECT_ACP");
    const bool nineX = (GetVersion() & 0x80000000u) != 0;
    const bool page = !acp || GetACP() == (UINT)atoi(acp);
    if (!nineX || !page)
        fprintf(stderr, "started as Windows 98 with code page %s, but runs %s with code page %u\n",
                acp ? acp : "?", nineX ? "as Windows 95/98/Me" : "on the NT family", GetACP());
    return nineX && page;
}

} // namespace

int main(int argc, char** argv)
{
    if (!RunsAsStarted())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    CloseHandle(CreateThread(nullptr, 0, WatchUnansweredBoxes, nullptr, 0, nullptr));
    return RUN_ALL_TESTS();
}
