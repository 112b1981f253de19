// tests/ui/UiTestSupport.cpp
// See UiTestSupport.h.
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/DialogAnswer.h"

#include <gtest/gtest.h>

#include "winshim/Platform.h"

#include <htmlhelp.h>
#include <wincodec.h>

#include "afx/afxwin.h"
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <map>
#include <string>

namespace uitest {

// Points resource lookups at the English library, so that tests can compare captions and messages
// with fixed texts. The library is loaded once as data, runs no code and stays loaded. If loading
// fails, the resource handle is left as it was and the next call tries again.
void UseEnglishLibrary()
{
    static HMODULE lib = nullptr;
    if (!lib)
        lib = LoadLibraryExW((testpaths::BinDir() + L"\\KyvolonEN.dll").c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE);
    if (lib)
        AfxSetResourceHandle((HINSTANCE)lib);
}

namespace {

// Filled by CaptureHelp and emptied by HelpCapture. There is one list for the program, so a second
// HelpCapture would clear the calls of the first.
std::vector<CapturedHelp> g_help;

std::wstring TextOf(HWND h)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(h, text, 512);
    return text;
}

// The window a user sees asking: the top-level window, or the page a
// property sheet shows (the child dialog that is visible beside its tabs).
void NameAsker(HWND caller, CapturedHelp& h)
{
    // Climbs from the control that asked to its top-level window. With no caller, both names stay
    // empty.
    HWND root = caller ? ::GetAncestor(caller, GA_ROOT) : nullptr;
    if (!root)
        return;
    wchar_t cls[64] = {};
    ::GetClassNameW(root, cls, 64);
    h.windowClass = cls;
    h.window = TextOf(root);
    if (!::GetDlgItem(root, 0x3020))   // no tabs of a property sheet
        return;
    for (HWND c = ::GetWindow(root, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        wchar_t ccls[16] = {};
        ::GetClassNameW(c, ccls, 16);
        if (lstrcmpW(ccls, L"#32770") == 0 && ::IsWindowVisible(c)) {
            // Only the caption is replaced by the page's; the class recorded is still that of the
            // whole sheet.
            h.window = TextOf(c);
            return;
        }
    }
}

// Runs in place of the help viewer: it records the call and returns null, since no help window
// opens.
HWND CaptureHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data)
{
    CapturedHelp h{caller, command, {}, data, file ? file : L"", L"", L""};
    NameAsker(caller, h);
    // For these two commands the data points to pairs of control and help id, ended by a pair of
    // zeros. The table is copied, end pair included, because the caller's memory may not outlast
    // the call. A single zero within a pair does not end it.
    if ((command == HH_TP_HELP_WM_HELP || command == HH_TP_HELP_CONTEXTMENU) && data) {
        const DWORD* p = (const DWORD*)data;
        for (;; p += 2) {
            h.table.push_back(p[0]);
            h.table.push_back(p[1]);
            if (!p[0] && !p[1])
                break;
        }
    }
    g_help.push_back(h);
    return nullptr;
}

UINT RunSoonMessage()
{
    static UINT m = RegisterWindowMessageW(L"KyvTestRunSoon");
    return m;
}

HHOOK g_runHook = nullptr;
std::vector<std::function<void()>> g_pending;

LRESULT CALLBACK RunHook(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* msg = (MSG*)lParam;
    // Acts only when the message is being taken from the queue; a peek that leaves it there would
    // run the calls too early. A null window marks it as posted to the thread.
    if (code >= 0 && wParam == PM_REMOVE && msg->message == RunSoonMessage() && msg->hwnd == nullptr) {
        // Turned into WM_NULL so that the loop which fetched it has nothing left to act on.
        msg->message = WM_NULL;
        // The list is moved out before it is run, because a call may queue another one or open a
        // dialog whose loop enters this hook again. If two calls are waiting, the first message
        // runs both and the second finds none.
        auto pending = std::move(g_pending);
        g_pending.clear();
        for (auto& fn : pending)
            fn();
    }
    return CallNextHookEx(g_runHook, code, wParam, lParam);
}

void ForgetPendingAnswers();

// A call or an answer a test left waiting (its dialog never came, or the
// test ended first) holds references into that test's stack: run later, in
// another test's dialog, it would write into memory that is no longer the
// test's, or press a button of a dialog that is not its own. Each test's
// end forgets them.
class ForgetPendingWork : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        g_pending.clear();
        ForgetPendingAnswers();
    }
};

void ForgetAtTestEnd()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetPendingWork);
}

} // namespace

HelpCapture::HelpCapture()
{
    g_help.clear();
    AfxSetHtmlHelpProc(CaptureHelp);
}

// Takes the capture out but keeps the recorded calls until the next HelpCapture begins.
HelpCapture::~HelpCapture() { AfxSetHtmlHelpProc(nullptr); }

const std::vector<CapturedHelp>& HelpCapture::Calls() const { return g_help; }

void HelpCapture::Clear() { g_help.clear(); }

// A table gives the help id of its first pair: {1010, 5, 0, 0} yields 5. Without a table the data
// itself is the id.
DWORD HelpIdOf(const CapturedHelp& call)
{
    return call.table.size() >= 2 ? call.table[1] : (DWORD)call.data;
}

bool WriteHelpCalls(const std::wstring& path, const std::vector<CapturedHelp>& calls)
{
    std::wstring text;
    for (const auto& c : calls) {
        // The longest head is 22 characters: ten digits, a tab, 0x, eight hex digits and a tab.
        wchar_t head[48];
        swprintf(head, 48, L"%u\t0x%08lX\t", c.command, (unsigned long)HelpIdOf(c));
        text += head + c.file + L"\t" + c.windowClass + L"\t" + c.window + L"\n";
    }
    // UTF-8: the captions of other languages' windows.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    FILE* fp = _wfopen(path.c_str(), L"wb");
    if (!fp)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // The file is closed first, even after a short write, and a failure to flush the last bytes
    // also counts as failure.
    return fclose(fp) == 0 && written;
}

void RunSoon(std::function<void()> fn)
{
    ForgetAtTestEnd();
    // A hook is used because a modal loop drops messages that have no window. The hook sees the
    // message whichever loop fetches it. It belongs to the thread of the first call, so later
    // calls must come from that thread too.
    if (!g_runHook)
        g_runHook = SetWindowsHookExW(WH_GETMESSAGE, RunHook, nullptr, GetCurrentThreadId());
    g_pending.push_back(std::move(fn));
    PostThreadMessageW(GetCurrentThreadId(), RunSoonMessage(), 0, 0);
}

void ClickButton(HWND dlg, int id)
{
    // Sends the parent what a click would send. The button itself is not touched, so this also
    // reaches the handler of a disabled button.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id));
}

void SelectListLine(HWND dlg, int id, int line)
{
    SendDlgItemMessageW(dlg, id, LB_SETCURSEL, (WPARAM)line, 0);
    // LB_SETCURSEL does not notify the parent, so the notification a user's choice would cause is
    // sent separately.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)GetDlgItem(dlg, id));
}

void ClickUpDownArrow(HWND updown, bool up)
{
    RECT r;
    GetClientRect(updown, &r);
    // Aims at the middle of one half: in a control 20 high, y is 5 for up and 15 for down.
    const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    SendMessageW(updown, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(updown, WM_LBUTTONUP, 0, at);
}

void RunWhenAttached(CWnd& wnd, std::function<void()> fn, int tries)
{
    RunSoon([&wnd, fn, tries] {
        // Each try waits 20 ms and queues itself again, so the message loop can go on creating the
        // window in between. When the tries run out, fn runs even without a window. The window
        // object must outlive the last try.
        if (!wnd.m_hWnd && tries > 0) {
            Sleep(20);
            RunWhenAttached(wnd, fn, tries - 1);
            return;
        }
        fn();
    });
}

std::wstring SystemControlText(const std::wstring& text)
{
    // Where windows are not wide, the text goes through the ANSI code page and back, so characters
    // outside that page come out changed, as such a control would show them.
    if (KyvWideWindows() || text.empty())
        return text;
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    int u = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), n, nullptr, 0);
    std::wstring back((size_t)u, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), n, &back[0], u);
    return back;
}

std::vector<std::pair<UINT, bool>> ReadOpenMenu()
{
    std::vector<std::pair<UINT, bool>> items;
    HWND window = FindWindowW(L"#32768", nullptr);
    // With no menu open the handle is null, the loop is skipped and the result is empty.
    HMENU menu = window ? (HMENU)SendMessageW(window, MN_GETHMENU, 0, 0) : nullptr;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        items.emplace_back(GetMenuItemID(menu, i), (GetMenuState(menu, i, MF_BYPOSITION) & MF_GRAYED) != 0);
    EndMenu();
    return items;
}

void Pump(int milliseconds)
{
    DWORD end = GetTickCount() + (DWORD)milliseconds;
    // The body runs at least once, even for 0 ms. Comparing the signed difference keeps this right
    // when the tick count wraps: an end of 5 and a present of 0xFFFFFFF0 still leave 21 ms.
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

} // namespace uitest

namespace uitest {

// Lists visible top-level dialogs only; the pages of a property sheet are child windows and do not
// appear.
std::vector<HWND> ThreadDialogs()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM l) -> BOOL {
        wchar_t cls[16] = L"";
        GetClassNameW(h, cls, 16);
        if (wcscmp(cls, L"#32770") == 0 && IsWindowVisible(h))
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
    }, (LPARAM)&found);
    return found;
}

bool ActiveUnlessElsewhere(HWND h)
{
    HWND active = GetActiveWindow();
    if (active == h)
        return true;
    // Another window of this thread is active, so h has really lost out. With none active, the
    // result is true only if the foreground belongs to another process or to nobody.
    if (active)
        return false;
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front)
        GetWindowThreadProcessId(front, &process);
    return !front || process != GetCurrentProcessId();
}

namespace {

struct PendingAnswer {
    std::function<bool(HWND)> match;
    std::function<void(HWND)> answer;
    ULONGLONG deadline;
};
// Keyed by timer id, which is all that the timer callback gets to find its entry.
std::map<UINT_PTR, PendingAnswer> g_answers;

} // namespace

namespace {

void ForgetPendingAnswers()
{
    // The timers are stopped first, since their ids are known only from this map.
    for (const auto& pending : g_answers)
        KillTimer(nullptr, pending.first);
    g_answers.clear();
}

void CALLBACK LookForDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    auto it = g_answers.find(id);
    // A tick already under way can arrive after its entry is gone.
    if (it == g_answers.end()) {
        KillTimer(nullptr, id);
        return;
    }
    for (HWND h : ThreadDialogs())
        if (it->second.match(h)) {
            // Stopped before the answer: the dialog's end may run message
            // loops that would bring the timer back.
            PendingAnswer found = std::move(it->second);
            g_answers.erase(it);
            KillTimer(nullptr, id);
            found.answer(h);
            return;
        }
    // Checked after the search, so a dialog found on the last tick is still answered. After that
    // the answer is dropped without a word, and the test has to notice.
    if (GetTickCount64() > it->second.deadline) {
        g_answers.erase(it);
        KillTimer(nullptr, id);
    }
}

} // namespace

void AnswerDialog(std::function<bool(HWND)> match, std::function<void(HWND)> answer, DWORD timeoutMs)
{
    ForgetAtTestEnd();
    // A timer without a window calls back from any loop that dispatches messages, so it also works
    // inside system dialogs that the tests do not run themselves.
    const UINT_PTR id = SetTimer(nullptr, 0, 50, LookForDialog);
    if (id)
        g_answers[id] = PendingAnswer{std::move(match), std::move(answer), GetTickCount64() + timeoutMs};
}

// Recognised by a control id and not by its caption, so the language of the system does not
// matter.
bool IsPrintDialog(HWND dlg) { return GetDlgItem(dlg, 1139) != nullptr; }

int CountInkPixels(HWND hwnd, COLORREF background)
{
    // Windows of other test programs on the same display clip what this one
    // paints: its top-level window is raised (not activated) and repainted
    // before the pixels are read.
    SetWindowPos(GetAncestor(hwnd, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // RDW_UPDATENOW has the painting done before the call returns, so the pixels read below are
    // fresh.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // Points that are clipped away read as CLR_INVALID and must not count as ink.
            if (c != CLR_INVALID && c != background)
                ++ink;
        }
    ReleaseDC(hwnd, dc);
    return ink;
}

} // namespace uitest
