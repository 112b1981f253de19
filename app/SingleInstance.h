// app/SingleInstance.h
// One running program per user. The first start owns a per-user mutex and
// registers the main window class "Kyv5MainWndXQW"; a later start finds
// the mutex, waits briefly for the first one's main window, hands it the
// file named on its own command line (WM_COPYDATA) and brings it to the
// top, then ends.
// Invariants:
//  (1) the mutex name carries the user's security id, so two users of one
//      machine do not see each other's program;
//  (2) a hand-over carries only a path: the receiver checks the block's
//      kind and size (kHandOverKind, at most 32767 characters, even byte
//      count) before it reads it, and opens the file as if chosen by the
//      user.
// Calls: kernel mutexes, the security API for the user's id, user32.
#ifndef KYV_APP_SINGLEINSTANCE_H
#define KYV_APP_SINGLEINSTANCE_H

#include <windows.h>
#include <string>

extern const wchar_t kMainWindowClass[];   // "Kyv5MainWndXQW"
const ULONG_PTR kHandOverKind = 0x4B59564F; // WM_COPYDATA dwData of a hand-over ('KYVO')

// The per-user mutex name (1).
std::wstring GetInstanceMutexName();

class CSingleInstance {
public:
    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True when this start must end: another instance runs (it was given
    // `path` when not empty and was brought to the top), or the window
    // class could not be registered. icon: the class icon.
    bool Check(const std::wstring& path, HINSTANCE instance, HICON icon, DWORD waitMs = 5000);
    // Whether this instance registered the window class (unregistered by
    // the destructor).
    bool RegisteredClass() const { return m_registered; }
    void UnregisterClass();

private:
    HANDLE m_mutex = nullptr;
    HINSTANCE m_instance = nullptr;
    bool m_registered = false;
};

// Hands a path to a running instance's main window and brings it (or its
// last active pop-up) to the top, restoring it when minimised.
void ActivateRunningInstance(HWND main, const std::wstring& path);

// The path carried by a WM_COPYDATA block of a hand-over, or false (2).
bool ReadHandOver(const COPYDATASTRUCT* cds, std::wstring& path);

#endif
