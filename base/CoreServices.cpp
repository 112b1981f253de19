// base/CoreServices.cpp
// Defaults and hooks of the application services of the lower layers (see
// CoreServices.h).
#include "base/CoreServices.h"
#include "base/MessageCapture.h"

#include "afx/afx.h"
#include "afx/WinApp.h"
#include "afx/WinThread.h"
#include "afx/Wnd.h"
#include "lang/KyvRes.h"

namespace {

AppMessageFn g_message = nullptr;
AppMessageFn g_capture = nullptr;

// No message function: the message reaches the debugger's output only
// (keeps (1)).
int DefaultMessage(HWND, const wchar_t* text, const wchar_t* caption, UINT)
{
    std::wstring line = L"message: ";
    if (caption)
        line += std::wstring(caption) + L": ";
    if (text)
        line += text;
    line += L"\n";
    ::OutputDebugStringW(line.c_str());
    return -1;
}

std::wstring DefaultFamilyFilePath() { return std::wstring(); }
int DefaultReadOnlyFlag() { return 0; }

FamilyFilePathFn g_familyPath = DefaultFamilyFilePath;
ReadOnlyFlagFn g_readOnly = DefaultReadOnlyFlag;

} // namespace

AppMessageFn SetAppMessageFunction(AppMessageFn fn)
{
    AppMessageFn old = g_message;
    g_message = fn;
    return old;
}

int HasAppMessageFunction() { return g_message != nullptr; }

AppMessageFn GetAppMessageFunction() { return g_message; }

AppMessageFn SetAppMessageCapture(AppMessageFn fn)
{
    AppMessageFn old = g_capture;
    g_capture = fn;
    return old;
}

AppMessageFn GetAppMessageCapture() { return g_capture; }

int ShowAppMessage(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    if (g_message)
        return g_message(owner, text ? text : L"", caption, type);
    if (g_capture)   // (2) of MessageCapture.h
        return g_capture(owner, text ? text : L"", caption, type);
    return DefaultMessage(owner, text, caption, type);
}

std::wstring GetAppName()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName && *app->m_pszAppName)
        return app->m_pszAppName;
    return LoadStringText(IDS_APP_TITLE);
}

int ShowMessage(const wchar_t* text, UINT type)
{
    return ShowAppMessage(GetMessageBoxOwner(), text, GetAppName().c_str(), type);
}

int ShowMessageId(UINT textId, UINT type)
{
    return ShowAppMessage(GetMessageBoxOwner(), LoadStringText(textId).c_str(), LoadStringText(IDS_APP_TITLE).c_str(),
                          type);
}

HWND GetMessageBoxOwner()
{
    CWnd* pMain = AfxGetMainWnd();
    HWND h = pMain ? pMain->m_hWnd : nullptr;
    if (!h)
        return nullptr;
    while (h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    return h ? ::GetLastActivePopup(h) : nullptr;
}

std::wstring LoadStringText(UINT id)
{
    CString s;
    s.LoadString(id);
    return std::wstring((const wchar_t*)s, s.GetLength());
}

int PumpMessages(HWND hwnd)
{
    MSG msg;
    bool served = false;
    while (::PeekMessageW(&msg, hwnd, 0, 0, PM_NOREMOVE)) {
        served = true;
        if (msg.message == WM_QUIT) {
            // The main loop still ends, with the same exit code.
            ::PeekMessageW(&msg, hwnd, WM_QUIT, WM_QUIT, PM_REMOVE);
            ::PostQuitMessage((int)msg.wParam);
            return 0;
        }
        if (!AfxPumpMessage()) {
            CWinThread* t = AfxGetThread();
            ::PostQuitMessage(t ? (int)t->m_msgCur.wParam : 0);
            return 0;
        }
    }
    // The idle work (the command states of every bar and menu) follows the
    // messages it answers; a long job that asks for Cancel after every
    // record, with nothing waiting, has it at most four times a second.
    static DWORD lastIdle = 0;
    const DWORD now = ::GetTickCount();
    if (served || now - lastIdle >= 250) {
        lastIdle = now;
        if (CWinThread* t = AfxGetThread())
            for (LONG count = 0; t->OnIdle(count); ++count) {
            }
    }
    return 1;
}

void SetFamilyFilePathHook(FamilyFilePathFn fn) { g_familyPath = fn ? fn : DefaultFamilyFilePath; }
std::wstring GetFamilyFilePath() { return g_familyPath(); }
void SetFamilyFileReadOnlyHook(ReadOnlyFlagFn fn) { g_readOnly = fn ? fn : DefaultReadOnlyFlag; }
int GetFamilyFileReadOnlyFlag() { return g_readOnly(); }
