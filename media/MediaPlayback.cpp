// media/MediaPlayback.cpp
// One sound or video at a time; see MediaPlayback.h for the state table and
// the invariants the code keeps.
#include "media/MediaPlayback.h"

#include "db/model/ModelUtilities.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cwchar>

namespace {

// The main window's class: the asynchronous MCI devices notify it (the
// notices are not acted on; the device stays open until the next stop).
const wchar_t kMainWindowClass[] = L"Kyv5MainWndXQW";

int g_state = kPlaybackIdle;
HANDLE g_process = nullptr;   // the shell's player while the state is -3

enum MediaKind : int { kKindWave = 1, kKindMidi = 2, kKindAvi = 3, kKindMpeg = 4, kKindQuickTime = 5 };

// Extensions of sound and video files beyond the kinds played here; the
// scrapbook hands them to the shell's player. Programs, scripts and links
// are never among them (keeps (1)).
const wchar_t* const kOtherSoundVideo[] = {
    L".mp3", L".wma", L".aif", L".aiff", L".aifc", L".au", L".snd", L".ogg", L".oga", L".flac", L".m4a",
    L".mpeg", L".mpe", L".mp4", L".m4v", L".wmv", L".asf", L".qt", L".3gp", L".mkv", L".webm", L".ogv",
};

const wchar_t* ExtensionOf(const wchar_t* path)
{
    const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
    const wchar_t* slash = path ? wcspbrk(dot ? dot : path, L"\\/") : nullptr;
    return dot && !slash ? dot : nullptr;
}

bool IsOtherSoundOrVideo(const wchar_t* path)
{
    const wchar_t* ext = ExtensionOf(path);
    if (!ext) return false;
    for (const wchar_t* known : kOtherSoundVideo)
        if (_wcsicmp(ext, known) == 0) return true;
    return false;
}

// An existing plain file: a folder, an address or a device name never
// reaches a player.
bool IsExistingFile(const wchar_t* path)
{
    if (!path || !*path || wcsstr(path, L"://")) return false;
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The shell runs the file with each verb in turn (null: the default verb)
// until one starts; the process handle (may be null when the shell hands
// the file to a running program) goes to `process`. False when none did.
bool RunInShell(const wchar_t* path, const wchar_t* const* verbs, size_t count, HWND owner, HANDLE& process)
{
    process = nullptr;
    for (size_t i = 0; i < count; ++i) {
        SHELLEXECUTEINFOW sei{};
        sei.cbSize = sizeof sei;
        sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
        sei.hwnd = owner;
        sei.lpVerb = verbs[i];
        sei.lpFile = path;
        sei.nShow = SW_SHOW;
        if (::ShellExecuteExW(&sei) && (INT_PTR)sei.hInstApp > 32) {
            process = sei.hProcess;
            return true;
        }
        if (sei.hProcess) ::CloseHandle(sei.hProcess);
    }
    return false;
}

// Input that ends a wait: a key or a mouse button pressed in one of the
// program's windows.
bool EndsWait(UINT message)
{
    switch (message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// Waits until the process ends, dispatching messages all the while; a key
// or click ends the wait early and then does what it does anyway. A quit
// message ends the wait and is posted again for the main loop. Keeps (3).
void WaitForPlayer(HANDLE process)
{
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                return;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            if (EndsWait(msg.message)) return;
        }
        const DWORD r = ::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (r != WAIT_OBJECT_0 + 1) return;   // ended, or the handle failed
    }
}

// Opens the MCI device of the kind with the file and plays it. Waiting:
// -1 when it played, the device closed again; else the device identifier.
// 0 on failure with no device left open (keeps (4)).
int PlayWithMci(const wchar_t* path, int kind, int wait)
{
    MCI_OPEN_PARMSW open{};
    open.lpstrDeviceType = kind == kKindMidi ? L"sequencer" : L"AVIVideo";
    open.lpstrElementName = path;
    if (::mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, (DWORD_PTR)&open) != 0) return 0;
    const MCIDEVICEID device = open.wDeviceID;
    MCI_PLAY_PARMS play{};
    play.dwCallback = (DWORD_PTR)::FindWindowW(kMainWindowClass, nullptr);
    MCI_GENERIC_PARMS generic{};
    if (::mciSendCommandW(device, MCI_PLAY, wait ? MCI_WAIT : MCI_NOTIFY, (DWORD_PTR)&play) != 0) {
        ::mciSendCommandW(device, MCI_CLOSE, MCI_WAIT, (DWORD_PTR)&generic);
        return 0;
    }
    if (!wait) return (int)device;
    ::mciSendCommandW(device, MCI_STOP, MCI_WAIT, (DWORD_PTR)&generic);
    ::mciSendCommandW(device, MCI_CLOSE, MCI_WAIT, (DWORD_PTR)&generic);
    return -1;
}

// The shell's player for the file; waiting: -1 once it ended (or a key or
// click ended the wait); else -3 with its handle held. 0 when it could not
// start.
int PlayInShell(const wchar_t* path, const wchar_t* const* verbs, size_t count, int wait)
{
    HANDLE process = nullptr;
    if (!RunInShell(path, verbs, count, nullptr, process)) return 0;
    if (!wait) {
        g_process = process;
        return kPlaybackProgram;
    }
    if (process) {
        WaitForPlayer(process);
        ::CloseHandle(process);   // keeps (2): a player left running stays
    }
    return -1;
}

const wchar_t* const kPlayThenOpen[] = {L"Play", L"Open"};
const wchar_t* const kPlayOpenDefault[] = {L"Play", L"Open", nullptr};

} // namespace

void StopMediaPlayback()
{
    if (g_state == kPlaybackProgram) {
        if (g_process) ::CloseHandle(g_process);   // keeps (2)
        g_process = nullptr;
    } else if (g_state == kPlaybackWave) {
        ::PlaySoundW(nullptr, nullptr, SND_PURGE);
    } else if (g_state > 0) {
        MCI_GENERIC_PARMS generic{};
        ::mciSendCommandW((MCIDEVICEID)g_state, MCI_STOP, MCI_WAIT, (DWORD_PTR)&generic);
        ::mciSendCommandW((MCIDEVICEID)g_state, MCI_CLOSE, MCI_WAIT, (DWORD_PTR)&generic);
    }
    g_state = kPlaybackIdle;
}

int PlayMediaFile(const wchar_t* path, int wait)
{
    StopMediaPlayback();
    int result = 0;
    if (IsExistingFile(path)) {   // keeps (1)
        switch (GetMediaFileKind(path)) {
        case kKindWave: {
            DWORD flags = SND_FILENAME | SND_NOWAIT | SND_NODEFAULT | (wait ? SND_SYNC : SND_ASYNC);
            if (::PlaySoundW(path, nullptr, flags)) result = wait ? -1 : kPlaybackWave;
            break;
        }
        case kKindMidi:
        case kKindAvi:
            result = PlayWithMci(path, GetMediaFileKind(path), wait);
            break;
        case kKindMpeg:
        case kKindQuickTime:
            result = PlayInShell(path, kPlayThenOpen, 2, wait);
            break;
        default:
            break;
        }
    }
    if (result == -1) {
        g_state = kPlaybackIdle;
        return 1;
    }
    g_state = result;
    return result;
}

int PlaySoundOrVideoFile(const wchar_t* path)
{
    if (!IsSoundOrVideoFile(path)) return 0;
    if (GetMediaFileKind(path) != 0) return PlayMediaFile(path, 0);
    StopMediaPlayback();
    g_state = PlayInShell(path, kPlayOpenDefault, 3, 0);
    return g_state;
}

bool IsSoundOrVideoFile(const wchar_t* path)
{
    return IsExistingFile(path) && (GetMediaFileKind(path) != 0 || IsOtherSoundOrVideo(path));
}

int GetMediaPlaybackState() { return g_state; }
