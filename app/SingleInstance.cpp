// app/SingleInstance.cpp
// See SingleInstance.h; keeps (1) and (2).
#include "app/SingleInstance.h"

#include <sddl.h>

// Decides whether this start may go on, and otherwise passes its file to the running instance.
// Check creates the mutex, looks for a window of this class, and then either hands over or
// registers the class. The same name serves the search and the registration, so both must use this
// constant. ReadHandOver is the receiving end and applies the same kind and length limit as the
// sender. The mutex handle stays open until the destructor, so the object must live as long as the
// program counts as running.
const wchar_t kMainWindowClass[] = L"Kyv5MainWndXQW";

namespace {

const size_t kMaxHandOverChars = 32767;

// The string form of the current user's security id; empty on failure.
std::wstring UserSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return std::wstring();
    std::wstring result;
    // The first query has no buffer and is expected to fail; it only delivers the size needed.
    DWORD bytes = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &bytes);
    if (bytes > 0 && bytes < 4096) {
        BYTE buf[4096];
        if (::GetTokenInformation(token, TokenUser, buf, bytes, &bytes)) {
            LPWSTR text = nullptr;
            // The Sid points into buf, so it is converted while buf still exists. The text is
            // allocated by the system and is copied before LocalFree.
            if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buf)->User.Sid, &text)) {
                result = text;
                ::LocalFree(text);
            }
        }
    }
    ::CloseHandle(token);
    return result;
}

} // namespace

std::wstring GetInstanceMutexName()
{
    std::wstring sid = UserSid();
    // Without a security id the user name serves, and failing that a fixed word, so the mutex name
    // is never left without a suffix.
    if (sid.empty()) {
        wchar_t name[257];
        DWORD n = 257;
        sid = ::GetUserNameW(name, &n) ? name : L"user";
    }
    return L"Local\\Kyvolon5-" + sid;
}

CSingleInstance::~CSingleInstance()
{
    // Windows of the class must be destroyed before this, since the system refuses to unregister a
    // class still in use.
    UnregisterClass();
    if (m_mutex)
        ::CloseHandle(m_mutex);
}

void CSingleInstance::UnregisterClass()
{
    if (m_registered)
        ::UnregisterClassW(kMainWindowClass, m_instance);
    m_registered = false;
}

bool CSingleInstance::Check(const std::wstring& path, HINSTANCE instance, HICON icon, DWORD waitMs)
{
    m_mutex = ::CreateMutexW(nullptr, FALSE, GetInstanceMutexName().c_str());
    // GetLastError has to be read directly after the creation, before another call can change it.
    // If no mutex could be made, another is false and only the window search can reveal a running
    // instance.
    const bool another = m_mutex && ::GetLastError() == ERROR_ALREADY_EXISTS;
    HWND running = ::FindWindowW(kMainWindowClass, nullptr);
    // A first instance that is still starting has its mutex but no window yet.
    for (DWORD waited = 0; another && !running && waited < waitMs; waited += 50) {
        ::Sleep(50);
        // With the default 5000 ms this looks again at most 100 times, once every 50 ms.
        running = ::FindWindowW(kMainWindowClass, nullptr);
    }
    if (running) {
        ActivateRunningInstance(running, path);
        return true;
    }
    if (another)
        return true;   // the first instance never showed a window; two must not run
    WNDCLASSW wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainWindowClass;
    if (!::RegisterClassW(&wc))
        return true;
    // Unregistering needs the same instance handle as the registration, so it is kept.
    m_instance = instance;
    m_registered = true;
    return false;
}

void ActivateRunningInstance(HWND main, const std::wstring& path)
{
    // An empty or overlong path is not sent, but the window is still brought forward.
    if (!path.empty() && path.size() <= kMaxHandOverChars) {
        COPYDATASTRUCT cds = {};
        cds.dwData = kHandOverKind;
        cds.cbData = (DWORD)((path.size() + 1) * sizeof(wchar_t));
        cds.lpData = const_cast<wchar_t*>(path.c_str());
        // The send waits for the receiver, because the block is valid only during the call; a hung
        // or slow receiver holds this start for at most about 10 seconds.
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, 10000, &result);
    }
    // The first instance may bring itself forward: this process has the
    // foreground right at start-up and passes it on.
    DWORD pid = 0;
    ::GetWindowThreadProcessId(main, &pid);
    ::AllowSetForegroundWindow(pid);
    ::SetForegroundWindow(main);
    if (::IsIconic(main))
        ::ShowWindow(main, SW_RESTORE);
    // With a dialog open, the pop-up is what can take input; without one the call returns main
    // itself.
    HWND popup = ::GetLastActivePopup(main);
    if (popup && popup != main)
        ::SetForegroundWindow(popup);
}

bool ReadHandOver(const COPYDATASTRUCT* cds, std::wstring& path)
{
    // The smallest block accepted is 4 bytes, one character and a terminator; the largest is 65536
    // bytes.
    if (!cds || cds->dwData != kHandOverKind || !cds->lpData || cds->cbData < 2 * sizeof(wchar_t) ||
        cds->cbData % sizeof(wchar_t) != 0 || cds->cbData > (kMaxHandOverChars + 1) * sizeof(wchar_t))
        return false;
    const wchar_t* text = static_cast<const wchar_t*>(cds->lpData);
    size_t n = cds->cbData / sizeof(wchar_t);
    // The length comes from the block size, so a missing terminator does no harm, and several
    // trailing zeros are dropped.
    while (n > 0 && text[n - 1] == L'\0')
        --n;
    path.assign(text, n);
    // A zero inside the text is refused. path has already been assigned by then, so it counts only
    // when the result is true.
    return !path.empty() && path.find(L'\0') == std::wstring::npos;
}
