// tests/collect/CollectFamily.cpp
// See CollectFamily.h.
#include "tests/collect/CollectFamily.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/PersonObject.h"
#include "collect/CollectProtocol.h"
#include "lang/KyvRes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WindowShot.h"

namespace collecttest {

CollectFamily::CollectFamily(bool sample)
{
    if (sample) {
        path = dir.File(L"Sample family.kyv");
        EXPECT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), path.c_str(), FALSE));
    } else {
        path = dir.File(L"Small family.kyv");
        EXPECT_EQ(K5_CreateFile(path.c_str()), 1);
        K5_CloseFile(path.c_str());
    }
    m_app.reset(new apptest::StartedApp(path));
}

CollectFamily::~CollectFamily()
{
    m_app.reset();
}

LONG CollectFamily::Person(const wchar_t* name, char sex)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    const LONG n = K5_AddRecord(kKindIndividual, 0, &ind);
    EXPECT_GT(n, 0) << "person added";
    return n;
}

LONG CollectFamily::Couple(LONG husband, LONG wife, std::initializer_list<LONG> children)
{
    const LONG m = husband > 0 ? K5_SetRelation(husband, wife, kRelHusband, 0) : K5_SetRelation(wife, 0, kRelWife, 0);
    EXPECT_GT(m, 0) << "marriage made";
    for (LONG c : children)
        Child(m, c);
    return m;
}

void CollectFamily::Child(LONG marriage, LONG child)
{
    EXPECT_GT(K5_SetRelation(child, 0, kRelFather, marriage), 0) << "child linked";
}

std::vector<std::wstring> CollectFamily::FilesLike(const std::wstring& folder, const wchar_t* prefix)
{
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + prefix + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    do
        if (wcscmp(fd.cFileName, L".") != 0 && wcscmp(fd.cFileName, L"..") != 0)
            out.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

CancelPress* g_press = nullptr;
HHOOK g_pressHook = nullptr;
HWND g_timed = nullptr;   // the dialog the press's timer ticks on

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

// Presses when the counter and the condition allow. Asked at every message
// the thread takes off its queue: the work's servicing of the dialog and
// the dialog's own loop, which takes the work's continuation after every
// slice, so no phase passes unasked however short it is or however busy
// the machine (a timer of ten milliseconds could miss a short phase).
void PressWhenCounterMoves()
{
    if (!g_press || g_press->pressed)
        return;
    const auto dialogs = uitest::ThreadDialogs();
    if (dialogs.empty())
        return;
    HWND dlg = dialogs.front();
    if (!GetDlgItem(dlg, IDC_COLLECT_COUNTER))
        return;
    // A run of several collections (the web site's collection, then its
    // writing) shows a dialog for each: each gets the timer.
    if (dlg != g_timed) {
        SetTimer(dlg, 1, 1, Tick);
        g_timed = dlg;
    }
    wchar_t text[16] = {};
    GetDlgItemTextW(dlg, IDC_COLLECT_COUNTER, text, 16);
    if (_wtoi(text) < g_press->pressAt || (g_press->when && !g_press->when()))
        return;
    g_press->pressed = true;   // before anything below takes messages
    if (g_press->screenshot) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        g_press->shot = windowshot::Screenshot(dlg, g_press->screenshot);
    }
    if (g_press->collection)
        g_press->pagesWhenPressed = (int)g_press->collection->pageIndex.size();
    uitest::ClickButton(dlg, IDCANCEL);
}

LRESULT CALLBACK PressHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && wParam == PM_REMOVE)
        PressWhenCounterMoves();
    return CallNextHookEx(g_pressHook, code, wParam, lParam);
}

// A timer on the dialog gives the work's servicing a message to take now
// and then, where a run posts no continuation; the hook looks at it.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {}

// Runs from the dialog's own loop; tries again until the dialog is up.
void StartPressTimer()
{
    const auto dialogs = uitest::ThreadDialogs();
    if (!g_press)
        return;
    if (dialogs.empty()) {
        uitest::RunSoon(StartPressTimer);
        return;
    }
    SetTimer(dialogs.front(), 1, 1, Tick);
    g_timed = dialogs.front();
}

} // namespace

CancelPress::CancelPress(int at, const wchar_t* shotName, std::function<bool()> condition)
    : pressAt(at), screenshot(shotName), when(std::move(condition))
{
    g_press = this;
    g_pressHook = SetWindowsHookExW(WH_GETMESSAGE, PressHook, nullptr, GetCurrentThreadId());
    uitest::RunSoon(StartPressTimer);
}

CancelPress::~CancelPress()
{
    if (g_pressHook)
        UnhookWindowsHookEx(g_pressHook);
    g_pressHook = nullptr;
    g_press = nullptr;
    g_timed = nullptr;
}

std::wstring TempFolder()
{
    wchar_t buf[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buf);
    std::wstring s(buf, n);
    if (!s.empty() && s.back() != L'\\')
        s += L'\\';
    return s;
}

std::wstring ChosenTempFolder::folder;
DWORD ChosenTempFolder::free = 0;

ChosenTempFolder::ChosenTempFolder(const std::wstring& f, DWORD bytes)
{
    folder = f;
    free = bytes;
    m_previous = SetCollectFolderChooser([](wchar_t* out, int capacity, DWORD) -> DWORD {
        wcsncpy(out, folder.c_str(), (size_t)capacity - 1);
        out[capacity - 1] = 0;
        return free;
    });
}

ChosenTempFolder::~ChosenTempFolder()
{
    SetCollectFolderChooser(m_previous);
}

} // namespace collecttest
