// afx/Wnd.cpp
// CWnd: handle maps, the window procedure, creation through a CBT hook,
// subclassing, message routing and the window operations (see Wnd.h for
// the invariants (1) to (4)).
#include "afx/Wnd.h"

#include <algorithm>
#include <commctrl.h>
#include <htmlhelp.h>
#include <memory>
#include <unordered_map>

#include "afx/CmdUI.h"
#include "afx/Dialog.h"
#include "afx/FrameWnd.h"
#include "afx/WinApp.h"
#include "afx/WinThread.h"
#include "lang/KyvRes.h"
#include "winshim/TextMessages.h"

// Ties window handles to CWnd objects and carries each message to a handler. Creation or
// subclassing puts the object in the thread's permanent map and installs AfxWndProc, which looks
// the object up and calls its WindowProc through AfxCallWndProc. OnWndMsg then offers the message
// to the child control concerned, next to the message tables, and what remains goes to the
// window's former procedure or the system's. WM_NCDESTROY ends the tie. Maps, creation hook and
// current message are kept per thread, so objects are found only on the thread that attached them.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// ---- Command target -----------------------------------------------------

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root table holds only the end marker, and its null base getter ends every search that
    // climbs this far.
    static const AFX_MSGMAP_ENTRY entries[] = { { afxMsgEnd, 0, 0, 0, 0, nullptr, nullptr } };
    static const AFX_MSGMAP map = { nullptr, entries };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Keeps (1), (2) and (3) of CmdTarget.h.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT kind, UINT nMessage, UINT nCode, UINT nID) const
{
    // Tables are searched from the most derived class towards the root, and each from top to
    // bottom, so a derived class's entry hides an equal one in its base.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nKind != afxMsgEnd; ++e) {
            if (e->nKind != kind)
                continue;
            switch (kind) {
            case afxMsgWindow:
            case afxMsgReflectWindow:
                if (e->nMessage == nMessage) return e;
                break;
            case afxMsgRegistered:
                // The number is read through a pointer at search time, because a registered
                // message gets its value only at run time.
                if (e->pnRegistered && *e->pnRegistered == nMessage) return e;
                break;
            case afxMsgCommand:
                // Menu commands arrive with code 0 and accelerators with code 1, so an entry for
                // code 0 serves both. For example, an entry for 100 to 105 with code 0 matches
                // accelerator command 103.
                if ((e->nCode == nCode || (e->nCode == 0 && nCode == 1)) && nID >= e->nID && nID <= e->nLastID)
                    return e;
                break;
            case afxMsgNotify:
                if (e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
                break;
            case afxMsgReflectCommand:
            case afxMsgReflectNotify:
                if (e->nCode == nCode) return e;
                break;
            case afxMsgUpdateCommand:
                if (nID >= e->nID && nID <= e->nLastID) return e;
                break;
            }
        }
        if (!map->pfnGetBaseMap)
            break;
    }
    return nullptr;
}

// Keeps (4) of CmdTarget.h.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const bool update = nCode == CN_UPDATE_COMMAND_UI;
    const AFX_MSGMAP_ENTRY* e = update ? FindMessageEntry(afxMsgUpdateCommand, 0, 0, nID)
                                       : FindMessageEntry(afxMsgCommand, WM_COMMAND, (UINT)nCode, nID);
    if (!e)
        return FALSE;
    // With pHandlerInfo the caller only asks who would handle the command; the handler is reported
    // and not run.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = e;
        return TRUE;
    }
    LRESULT r = 0;
    if (update) {
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (!pCmdUI)
            return FALSE;
        // Cleared before the call so that a handler counts as having dealt with the item unless it
        // sets the flag again to let routing go on.
        pCmdUI->m_bContinueRouting = FALSE;
        e->pfn(this, 0, reinterpret_cast<LPARAM>(pCmdUI), &r);
        return !pCmdUI->m_bContinueRouting;
    }
    return e->pfn(this, MAKEWPARAM(nID, nCode), 0, &r);
}

namespace {
thread_local int t_waitCount = 0;              // nesting of the wait cursor
thread_local HCURSOR t_cursorBeforeWait = nullptr;
} // namespace

// A positive code begins a wait, a negative one ends it, and zero puts the wait cursor back if
// something changed it meanwhile. Calls nest: after 1, 1, -1 the count is still 1 and the wait
// cursor stays; the next -1 restores the cursor saved by the first call.
void AfxDoWaitCursor(int nCode)
{
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    if (nCode > 0) {
        HCURSOR previous = ::SetCursor(wait);
        // Only the outermost call saves the cursor; an inner one would save the wait cursor
        // itself.
        if (t_waitCount++ == 0)
            t_cursorBeforeWait = previous;
    } else if (nCode < 0) {
        // An end without a matching begin leaves the count at zero and does not touch the cursor.
        if (t_waitCount > 0 && --t_waitCount == 0)
            ::SetCursor(t_cursorBeforeWait ? t_cursorBeforeWait : ::LoadCursorW(nullptr, IDC_ARROW));
    } else if (t_waitCount > 0) {
        ::SetCursor(wait);
    }
}

BOOL AfxIsWaitCursor() { return t_waitCount > 0; }

// ---- Maps of handles to objects -----------------------------------------

namespace {

// Permanent entries point to objects owned elsewhere, which must leave the map before they die.
// Temporary entries own their wrapper objects, but not the windows.
struct WindowMaps {
    std::unordered_map<HWND, CWnd*> permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
};

WindowMaps& Maps()
{
    // One set per thread, so no locking is needed, but a handle attached on another thread is not
    // found here.
    static thread_local WindowMaps maps;
    return maps;
}

// The object CreateEx or dialog creation is about to attach (CBT hook).
thread_local CWnd* t_pWndInit = nullptr;
thread_local HHOOK t_hCbtHook = nullptr;
// The message each nested window procedure call is handling.
thread_local MSG t_lastMsg{};

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    // The hook runs before the window gets WM_NCCREATE, so an object attached here also receives
    // the creation messages.
    if (code == HCBT_CREATEWND && t_pWndInit) {
        CWnd* pWnd = t_pWndInit;
        t_pWndInit = nullptr;   // child windows created meanwhile stay unattached
        pWnd->SubclassWindow((HWND)wParam);
    }
    return CallNextHookEx(t_hCbtHook, code, wParam, lParam);
}

AFX_HTMLHELP_PROC g_htmlHelpProc = nullptr;
AFX_MESSAGEBOX_PROC g_messageBoxProc = nullptr;
CString g_helpFile;

HWND DefaultHtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data)
{
    typedef HWND(WINAPI * HtmlHelpFn)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // The help library is loaded at the first call and stays loaded. A failed load is remembered
    // too, and each later call then returns null.
    static HtmlHelpFn fn = [] {
        HMODULE h = LoadLibraryW(L"hhctrl.ocx");
        return h ? (HtmlHelpFn)(void*)GetProcAddress(h, "HtmlHelpW") : nullptr;
    }();
    return fn ? fn(caller, file, command, data) : nullptr;
}

} // namespace

// ---- CBT-hooked creation ------------------------------------------------

// Attaches pWnd to the first window created until the matching end call.
void AfxHookWindowCreate(CWnd* pWnd)
{
    // A hook already in place is reused; only the object waiting to be attached is replaced.
    if (!t_hCbtHook)
        t_hCbtHook = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    t_pWndInit = pWnd;
}

void AfxUnhookWindowCreate()
{
    // Cleared even if no window was created, so that a later window cannot pick up this object.
    t_pWndInit = nullptr;
    if (t_hCbtHook) {
        UnhookWindowsHookEx(t_hCbtHook);
        t_hCbtHook = nullptr;
    }
}

// ---- Services -----------------------------------------------------------

AFX_HTMLHELP_PROC AfxSetHtmlHelpProc(AFX_HTMLHELP_PROC proc)
{
    // The old procedure is returned so that a caller can put it back; null selects the built-in
    // HtmlHelp call.
    AFX_HTMLHELP_PROC old = g_htmlHelpProc;
    g_htmlHelpProc = proc;
    return old;
}

HWND AfxHtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data)
{
    return (g_htmlHelpProc ? g_htmlHelpProc : DefaultHtmlHelp)(caller, file, command, data);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // Translates WinHelp commands to their HTML Help counterparts. Contents and index take no
    // data, so dwData is zeroed for them; other commands are ignored.
    UINT command;
    switch (nCmd) {
    case HELP_CONTEXT: command = HH_HELP_CONTEXT; break;
    case HELP_FINDER: command = HH_DISPLAY_TOC; dwData = 0; break;
    case HELP_INDEX: command = HH_DISPLAY_INDEX; dwData = 0; break;
    default: return;
    }
    // Passing this window as the parent makes the search climb from a child control to its
    // top-level window.
    HWND top = GetSafeOwner_(m_hWnd, nullptr);
    AfxHtmlHelp(top ? top : m_hWnd, AfxGetHelpFilePath(), command, dwData);
}

void AfxSetHelpFilePath(LPCWSTR path) { g_helpFile = path ? path : L""; }
LPCWSTR AfxGetHelpFilePath()
{
    CWinApp* app = AfxGetApp();
    // A path set through AfxSetHelpFilePath takes precedence over the application object's own.
    if (g_helpFile.IsEmpty() && app && app->m_pszHelpFilePath)
        return app->m_pszHelpFilePath;
    return g_helpFile;
}

AFX_MESSAGEBOX_PROC AfxSetMessageBoxProc(AFX_MESSAGEBOX_PROC proc)
{
    AFX_MESSAGEBOX_PROC old = g_messageBoxProc;
    g_messageBoxProc = proc;
    return old;
}

int AfxMessageBox(LPCWSTR text, UINT type)
{
    // With no parent given, the box is owned by the main window's last active popup, so it also
    // blocks a modal dialog that is open.
    HWND owner = CWnd::GetSafeOwner_(nullptr, nullptr);
    if (g_messageBoxProc)
        return g_messageBoxProc(owner, text, type);
    CString caption;
    caption.LoadString(IDS_APP_TITLE);
    return ::MessageBoxW(owner, text, caption, type);
}

int AfxMessageBox(UINT idText, UINT type)
{
    CString text;
    text.LoadString(idText);
    return AfxMessageBox(text, type);
}

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The class name is built from all four arguments, so equal arguments share one class. The
    // returned pointer stays good for the thread's life, because entries are not removed and the
    // map does not move its strings when it grows.
    static thread_local std::unordered_map<std::wstring, std::wstring> registered;
    wchar_t name[96];
    swprintf(name, 96, L"KyvWnd:%x:%p:%p:%p", nClassStyle, (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    auto it = registered.find(name);
    if (it != registered.end())
        return it->second.c_str();
    WNDCLASSW wc{};
    wc.style = nClassStyle;
    // The class itself has only default behaviour; messages reach an object because SubclassWindow
    // replaces the procedure on each window.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    // Classes belong to the process but the cache to the thread. When a second thread asks for the
    // same class, this call fails because the class exists, and the name works all the same.
    RegisterClassW(&wc);
    return registered.emplace(name, name).first->second.c_str();
}

// ---- Window text (4) ----------------------------------------------------

BOOL AfxWindowAnswersTextU(HWND hwnd)
{
    // An answering control always terminates what it writes; any other
    // window leaves the buffer as it was.
    wchar_t probe[1] = {0xFFFF};
    GetWindowTextU(hwnd, probe, 1);
    return probe[0] != 0xFFFF;
}

void AfxGetWindowText(HWND hwnd, CString& text)
{
    // A positive length shows that the window answers the Unicode text messages. Zero may mean
    // empty text or no answer, and the probe tells the two apart.
    int len = GetWindowTextLengthU(hwnd);
    if (len > 0 || AfxWindowAnswersTextU(hwnd)) {
        wchar_t* p = text.GetBuffer(len + 1);
        // Terminated beforehand, so that ReleaseBuffer finds an empty string if nothing is
        // written.
        p[0] = 0;
        GetWindowTextU(hwnd, p, len + 1);
        text.ReleaseBuffer();   // length from the terminator
        return;
    }
    len = ::GetWindowTextLengthW(hwnd);
    wchar_t* p = text.GetBuffer(len + 1);
    p[0] = 0;
    ::GetWindowTextW(hwnd, p, len + 1);
    text.ReleaseBuffer();
}

void AfxSetWindowText(HWND hwnd, LPCWSTR text, BOOL ifChanged)
{
    if (!text)
        text = L"";
    int n = (int)wcslen(text);
    if (AfxWindowAnswersTextU(hwnd)) {
        // Texts longer than 256 characters are written without comparing, which keeps the buffer
        // on the stack.
        if (ifChanged && n <= 256) {
            wchar_t old[256];
            old[0] = 0;
            // The lengths must agree before the characters are compared, so a text that merely
            // begins with the new one counts as changed.
            if (GetWindowTextU(hwnd, old, 256) == n && wmemcmp(old, text, (size_t)n) == 0)
                return;
        }
        SetWindowTextU(hwnd, text);
        return;
    }
    if (ifChanged) {
        CString old;
        AfxGetWindowText(hwnd, old);
        if (old == text)
            return;
    }
    ::SetWindowTextW(hwnd, text);
}

// ---- The window procedure -----------------------------------------------

// ---- Placement on the screen (5) -----------------------------------------

RECT AfxWorkAreaOf(HWND owner, const RECT& rect)
{
    // The owner decides the monitor when there is one; otherwise it is the monitor nearest to the
    // rectangle.
    HMONITOR mon = owner ? ::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                         : ::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{sizeof(mi)};
    if (mon && ::GetMonitorInfoW(mon, &mi))
        return mi.rcWork;
    // Without monitor information, the primary screen's work area is used.
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

bool AfxFitRectToArea(RECT& rect, const RECT& area)
{
    // Shrinks first, then shifts. In an area from 0 to 1000, a rectangle from 900 to 1200 keeps
    // its width of 300 and moves to 700 to 1000, while one 1400 wide is cut to 1000 and starts at
    // 0. Returns true only if something changed.
    const RECT before = rect;
    const LONG width = std::min(rect.right - rect.left, area.right - area.left);
    const LONG height = std::min(rect.bottom - rect.top, area.bottom - area.top);
    LONG left = std::max(area.left, std::min(rect.left, area.right - width));
    LONG top = std::max(area.top, std::min(rect.top, area.bottom - height));
    rect = {left, top, left + width, top + height};
    return !::EqualRect(&rect, &before);
}

namespace {

// The window whose screen a top-level window belongs on: its owner.
HWND PlacementOwner(HWND hwnd)
{
    // A hidden or minimized owner says nothing useful about the screen in use, so it counts as
    // none.
    HWND owner = ::GetWindow(hwnd, GW_OWNER);
    return owner && ::IsWindowVisible(owner) && !::IsIconic(owner) ? owner : nullptr;
}

bool IsPlacedOnScreen(HWND hwnd)
{
    // Child windows are placed relative to their parent, and the system places minimized and
    // maximized ones, so none of these are fitted.
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    return !(style & (WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE));
}

// Keeps (5) for the showing of a hidden top-level window: the position and
// size about to be applied are pulled inside the owner's work area.
void FitShowingWindow(HWND hwnd, WINDOWPOS* pos)
{
    // Acts only on the change from hidden to shown; a window already visible may be moved partly
    // off the screen.
    if (!pos || !(pos->flags & SWP_SHOWWINDOW) || ::IsWindowVisible(hwnd) || !IsPlacedOnScreen(hwnd))
        return;
    RECT r;
    ::GetWindowRect(hwnd, &r);
    // Position and size in pos count only when their SWP_NO flags are absent; otherwise the
    // window's present values stay in r.
    if (!(pos->flags & SWP_NOMOVE))
        ::OffsetRect(&r, pos->x - r.left, pos->y - r.top);
    if (!(pos->flags & SWP_NOSIZE)) {
        r.right = r.left + pos->cx;
        r.bottom = r.top + pos->cy;
    }
    if (!AfxFitRectToArea(r, AfxWorkAreaOf(PlacementOwner(hwnd), r)))
        return;
    pos->x = r.left;
    pos->y = r.top;
    pos->cx = r.right - r.left;
    pos->cy = r.bottom - r.top;
    // The caller may have asked to keep position or size; without clearing these flags the
    // corrected values would be ignored.
    pos->flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace

void AfxFitWindowToWorkArea(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd) || !IsPlacedOnScreen(hwnd))
        return;
    RECT r;
    ::GetWindowRect(hwnd, &r);
    const RECT before = r;
    if (!AfxFitRectToArea(r, AfxWorkAreaOf(PlacementOwner(hwnd), r)))
        return;
    // When only the position changed, the size is left out of the call.
    const UINT keepSize = (r.right - r.left == before.right - before.left && r.bottom - r.top == before.bottom - before.top)
                              ? SWP_NOSIZE : 0;
    ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done before the object sees the message, so its own handler gets the corrected position and
    // has the last word.
    if (message == WM_WINDOWPOSCHANGING)
        FitShowingWindow(hwnd, reinterpret_cast<WINDOWPOS*>(lParam));
    // Handling one message often sends others to the same thread. Saving and restoring here lets
    // Default, called after such a nested message, still pass on the outer one.
    MSG saved = t_lastMsg;
    t_lastMsg.hwnd = hwnd;
    t_lastMsg.message = message;
    t_lastMsg.wParam = wParam;
    t_lastMsg.lParam = lParam;
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY && pWnd->m_hWnd == hwnd) {
        // Keeps (1): the object leaves the map before PostNcDestroy, which
        // may delete it.
        WNDPROC super = pWnd->m_pfnSuper;
        // The former procedure is put back only while AfxWndProc is still the one installed; if
        // other code has subclassed on top, its procedure must stay.
        if (super && (WNDPROC)GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == AfxWndProc)
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)super);
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    // PostNcDestroy may have deleted the object, so from here on only locals and thread data may
    // be used.
    t_lastMsg = saved;
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
    // A window can outlast its tie to an object; without one it gets the system's default
    // handling.
    if (!pWnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hwnd, message, wParam, lParam);
}

void AfxDeleteTempMaps()
{
    // Destroys the wrappers handed out by FromHandle, but not their windows. A pointer from
    // FromHandle must therefore not be kept across idle processing; keep the handle and ask again.
    WindowMaps& m = Maps();
    for (auto& kv : m.temporary)
        kv.second->m_hWnd = nullptr;
    m.temporary.clear();
    AfxDeleteTempGdiMaps();
    AfxDeleteTempMenuMap();
}

// ---- CWnd ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // Temporary wrappers fail this test, so deleting one leaves its window alone. For an attached
    // object the derived parts are already gone here, so messages sent during the destruction
    // reach CWnd's own virtual functions and message table, not a derived class's.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // An object going away with its window still there: the window is
        // destroyed so no message reaches a dead object.
        ::DestroyWindow(m_hWnd);
        if (m_hWnd)
            Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    // Null also comes back for a handle that has only a temporary wrapper.
    if (!hwnd)
        return nullptr;
    auto& map = Maps().permanent;
    auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    // A real object wins over a wrapper. Otherwise the same wrapper is returned for a handle until
    // the temporary map is cleared.
    if (CWnd* p = FromHandlePermanent(hwnd))
        return p;
    auto& temp = Maps().temporary;
    auto it = temp.find(hwnd);
    if (it != temp.end())
        return it->second.get();
    auto p = std::make_unique<CWnd>();
    p->m_hWnd = hwnd;
    return temp.emplace(hwnd, std::move(p)).first->second.get();
}

BOOL CWnd::Attach(HWND hwnd)
{
    // An object holds one window at a time; it must be detached before it can take another.
    if (!hwnd || m_hWnd)
        return FALSE;
    auto& m = Maps();
    auto it = m.temporary.find(hwnd);
    if (it != m.temporary.end()) {
        it->second->m_hWnd = nullptr;   // the temporary stays valid until idle, empty
        m.temporary.erase(it);
    }
    m.permanent[hwnd] = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        auto& map = Maps().permanent;
        auto it = map.find(h);
        // Only this object's own entry is removed: a temporary wrapper, or an object replaced in
        // the map, must not throw out the entry of another.
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    // The object is in the map before the procedure is installed, so the first message to reach
    // AfxWndProc already finds it.
    WNDPROC old = (WNDPROC)SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // If AfxWndProc was already installed it must not become m_pfnSuper, or default handling would
    // call back into it without end.
    if (old != AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // A missing parent or control gives FALSE and leaves the object unattached.
    HWND h = pParent ? ::GetDlgItem(pParent->m_hWnd, (int)nID) : nullptr;
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // Must come before Detach, which clears the m_hWnd needed here.
    if (m_pfnSuper)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Windows that name no class get one with double clicks, the arrow cursor and the button face
    // background. The system expects a colour index plus one in place of a brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_BTNFACE + 1));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT_PTR nIDorMenu, LPVOID lpParam)
{
    CREATESTRUCTW cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = rect.left;
    cs.y = rect.top;
    // Widened because CW_USEDEFAULT is the smallest int, and subtracting it in 32 bits would
    // overflow.
    cs.cx = (int)((LONGLONG)rect.right - rect.left);
    cs.cy = (int)((LONGLONG)rect.bottom - rect.top);
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    cs.hMenu = (HMENU)nIDorMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // The override may change any field of cs, or refuse the creation by returning FALSE.
    if (!PreCreateWindow(cs))
        return FALSE;
    // Tests the caller's rectangle after PreCreateWindow, so a default placement also replaces any
    // position or size set there.
    if (rect.left == CW_USEDEFAULT) {
        // The system's default place and size (a rectangle cannot hold them).
        cs.x = cs.y = cs.cx = CW_USEDEFAULT;
        cs.cy = 0;
    }
    // The previous value is put back afterwards instead of false, in case this call runs inside
    // another creation on the same object.
    const bool wasCreating = m_bCreating;
    m_bCreating = true;
    AfxHookWindowCreate(this);
    HWND h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y,
                               cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    m_bCreating = wasCreating;
    // Normally WM_NCDESTROY has already detached the object when a creation fails; this covers the
    // case where a handle is still held.
    if (!h && m_hWnd)
        Detach();
    return h != nullptr;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // For a child window the system takes the menu argument as the control id, so nID travels in
    // that place. The context arrives as lpCreateParams in the creation messages.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The handle is cleared on the way, when WM_NCDESTROY passes through AfxCallWndProc; the
    // object may even be deleted by PostNcDestroy before this returns.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

const MSG* CWnd::GetCurrentMessage() { return &t_lastMsg; }

LRESULT CWnd::Default()
{
    // Uses the parameters as they first arrived, so changes a handler made to its own arguments
    // are not seen. It makes sense only while a message is being handled.
    return DefWindowProc(t_lastMsg.message, t_lastMsg.wParam, t_lastMsg.lParam);
}

namespace {

void SendToDescendants(HWND hParent, UINT m, WPARAM w, LPARAM l, BOOL bDeep, BOOL bOnlyPerm)
{
    // With bOnlyPerm, objects are called directly and windows without one are skipped, though
    // their children are still visited when bDeep is set.
    for (HWND c = ::GetTopWindow(hParent); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
        if (!bOnlyPerm)
            ::SendMessageW(c, m, w, l);
        else if (CWnd* p = CWnd::FromHandlePermanent(c))
            AfxCallWndProc(p, c, m, w, l);
        // The message may have destroyed c, so it is checked before going deeper.
        if (bDeep && ::IsWindow(c) && ::GetTopWindow(c))
            SendToDescendants(c, m, w, l, TRUE, bOnlyPerm);
    }
}

} // namespace

void CWnd::SendMessageToDescendants(UINT m, WPARAM w, LPARAM l, BOOL bDeep, BOOL bOnlyPerm)
{
    SendToDescendants(m_hWnd, m, w, l, bDeep, bOnlyPerm);
}

void CWnd::SetWindowText(LPCWSTR text) { AfxSetWindowText(m_hWnd, text, FALSE); }

int CWnd::GetWindowText(LPWSTR buffer, int nMaxCount) const
{
    // Cuts the text to fit and always terminates it: with nMaxCount 5, "Printer" becomes "Prin"
    // and 4 is returned.
    if (!buffer || nMaxCount <= 0)
        return 0;
    CString text;
    AfxGetWindowText(m_hWnd, text);
    int n = text.GetLength() < nMaxCount - 1 ? text.GetLength() : nMaxCount - 1;
    wmemcpy(buffer, (LPCWSTR)text, (size_t)n);
    buffer[n] = 0;
    return n;
}

void CWnd::GetWindowText(CString& text) const { AfxGetWindowText(m_hWnd, text); }

int CWnd::GetWindowTextLength() const
{
    // Chooses between the two text sources in the same way as AfxGetWindowText, so the length and
    // the text agree.
    int len = GetWindowTextLengthU(m_hWnd);
    if (len > 0 || AfxWindowAnswersTextU(m_hWnd))
        return len;
    return ::GetWindowTextLengthW(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCWSTR text)
{
    if (HWND h = ::GetDlgItem(m_hWnd, nID))
        AfxSetWindowText(h, text, FALSE);
}

int CWnd::GetDlgItemText(int nID, CString& text) const
{
    // Emptied first, so a missing control gives an empty text and length 0 instead of the caller's
    // old contents.
    text.Empty();
    if (HWND h = ::GetDlgItem(m_hWnd, nID))
        AfxGetWindowText(h, text);
    return text.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // A null font makes the control draw with the system font.
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    // A null answer means the control uses the system font, and is returned as null.
    HFONT h = (HFONT)SendMessage(WM_GETFONT);
    return h ? CFont::FromHandle(h) : nullptr;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    // Without an alternate, a child is centred on its parent and a top-level window on its owner.
    if (!owner)
        owner = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect area, me;
    GetWindowRect(&me);
    // A hidden or minimized owner gives no usable place, so the monitor's work area is used
    // instead.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        HMONITOR mon = MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi{sizeof(mi)};
        GetMonitorInfoW(mon, &mi);
        area = mi.rcWork;
    }
    // Half the spare room goes on each side: an area from 100 to 900 and a window 300 wide give
    // 100 + 500 / 2 = 350.
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    // The sums so far are in screen coordinates, but a child is positioned in its parent's client
    // coordinates.
    if (GetStyle() & WS_CHILD) {
        CPoint pt(x, y);
        ::ScreenToClient(::GetParent(m_hWnd), &pt);
        x = pt.x;
        y = pt.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// Changes the style bits at `index` (GWL_STYLE or GWL_EXSTYLE); FALSE when
// nothing changed. With nFlags the frame is updated by SetWindowPos.
BOOL ModifyStyleAt(HWND hwnd, int index, DWORD remove, DWORD add, UINT nFlags)
{
    // Removal comes first, so a bit named in both masks ends up set: style 6 with remove 3 and add
    // 1 becomes 5.
    DWORD style = (DWORD)::GetWindowLongW(hwnd, index), now = (style & ~remove) | add;
    if (style == now)
        return FALSE;
    ::SetWindowLongW(hwnd, index, (LONG)now);
    // The system caches frame data, so a changed border or caption shows only if the caller passes
    // SWP_FRAMECHANGED here.
    if (nFlags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT nFlags) { return ModifyStyleAt(m_hWnd, GWL_STYLE, remove, add, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT nFlags) { return ModifyStyleAt(m_hWnd, GWL_EXSTYLE, remove, add, nFlags); }

// Each call must be paired with ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

CWnd* CWnd::GetOwner() const
{
    // An owner set on the object comes first, then the system's owner, then the parent. The result
    // may be a temporary wrapper.
    if (m_hWndOwner)
        return FromHandle(m_hWndOwner);
    HWND h = ::GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(h ? h : ::GetParent(m_hWnd));
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame does not find itself. The first window that is not a child
    // is still tested, but its owner is not.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        if (CFrameWnd* f = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h)))
            return f;
        if (!(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* f = dynamic_cast<CFrameWnd*>(FromHandlePermanent(m_hWnd));
    if (!f)
        f = GetParentFrame();
    // A frame may sit inside another as a child window; the climb ends at a frame that is not a
    // child, or at the last one that has no frame above it.
    while (f && (f->GetStyle() & WS_CHILD)) {
        CFrameWnd* up = f->GetParentFrame();
        if (!up)
            break;
        f = up;
    }
    return f;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // Direct children first, then their descendants.
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT))
        if (::GetDlgCtrlID(c) == nID) {
            // With bOnlyPerm, a window with the right id but no object is passed over and the
            // search goes on.
            CWnd* p = bOnlyPerm ? FromHandlePermanent(c) : FromHandle(c);
            if (p)
                return p;
        }
    // Each child searches its own subtree in the same two steps. FromHandle makes a temporary
    // wrapper where needed, so windows without objects are searched too.
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT))
        if (::GetTopWindow(c))
            if (CWnd* p = FromHandle(c)->GetDescendantWindow(nID, bOnlyPerm))
                return p;
    return nullptr;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }

CWnd* CWnd::GetTopLevelParent() const
{
    // A top-level window yields itself, and a null handle yields null.
    HWND h = m_hWnd;
    while (h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    return FromHandle(h);
}

HWND CWnd::GetSafeOwner_(HWND hParent, HWND* pWndTop)
{
    HWND h = hParent;
    // Without a parent the search starts from the main window; before that exists the result is
    // null, meaning no owner.
    if (!h) {
        CWnd* pMain = AfxGetMainWnd();
        h = pMain ? pMain->m_hWnd : nullptr;
    }
    while (h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    // Reports the top-level window found, before a popup may take its place below.
    if (pWndTop)
        *pWndTop = h;
    // A window given no parent is owned by the main window's last active
    // popup (an open modal screen), so that screen is disabled while it runs.
    if (!hParent && h)
        h = ::GetLastActivePopup(h);
    return h;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    return FromHandle(GetSafeOwner_(pParent ? pParent->m_hWnd : nullptr, pWndTop));
}

void CWnd::OnNcDestroy() { Default(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // FALSE from the routing means nobody finished the message, so the default procedure runs and
    // its result replaces any value a handler left.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed control keeps its built-in behaviour this way. CallWindowProcW is required
    // because the saved value may be a special handle and not a callable address.
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

namespace {

// Messages a parent hands to the child they concern before handling them.
HWND ReflectionTarget(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM:
        // A zero wParam means a menu item, and hwndItem then holds a menu handle, not a window.
        return wParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // For a window's own scroll bars lParam is null, so nothing is reflected and the window
        // handles the message itself.
        return (HWND)lParam;
    default:
        return nullptr;
    }
}

} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Commands and notifications are found by id and code, not by message number, so they leave
    // for their own routes here.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 0;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        *pResult = 0;
        return OnNotify(wParam, lParam, pResult);
    }
    // An owner-drawn list view is measured by the list itself.
    if (message == WM_MEASUREITEM && lParam &&
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType == ODT_LISTVIEW) {
        // This message carries only the control's id, so the window has to be looked up.
        HWND child = ::GetDlgItem(m_hWnd, (int)reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID);
        CWnd* pChild = child ? FromHandlePermanent(child) : nullptr;
        if (pChild && pChild != this && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    if (HWND child = ReflectionTarget(message, wParam, lParam)) {
        CWnd* pChild = FromHandlePermanent(child);
        // If the child takes the message, this window's own table is not consulted.
        if (pChild && pChild != this && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(afxMsgWindow, message, 0, 0);
    // RegisterWindowMessage hands out numbers from 0xC000 to 0xFFFF, so only these need the second
    // search.
    if (!e && message >= 0xC000 && message <= 0xFFFF)
        e = FindMessageEntry(afxMsgRegistered, message, 0, 0);
    if (!e)
        return FALSE;
    *pResult = 0;
    // A handler that returns FALSE sends the message on to default handling in WindowProc.
    return e->pfn(this, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hCtl = (HWND)lParam;
    // Menus and accelerators have no control handle, so their commands go straight to OnCmdMsg. A
    // control's own object is asked first.
    if (hCtl) {
        CWnd* pChild = FromHandlePermanent(hCtl);
        LRESULT r = 0;
        if (pChild && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &r))
            return TRUE;
    }
    return OnCmdMsg(nID, nCode);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr)
        return FALSE;
    // The control sees its notification before its parent does; only if it declines is the
    // parent's table searched by code and control id.
    if (CWnd* pChild = FromHandlePermanent(hdr->hwndFrom))
        if (pChild != this && pChild->OnChildNotify(WM_NOTIFY, 0, lParam, pResult))
            return TRUE;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(afxMsgNotify, WM_NOTIFY, hdr->code, (UINT)hdr->idFrom);
    return e ? e->pfn(this, 0, lParam, pResult) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Runs on the child's object when its parent passes a message down. TRUE keeps the parent from
    // handling it.
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* e = nullptr;
    // Reflected commands and notifications are matched by code alone, since the receiving control
    // is itself the sender; other messages are matched by number.
    if (message == WM_COMMAND)
        e = FindMessageEntry(afxMsgReflectCommand, 0, HIWORD(wParam), 0);
    else if (message == WM_NOTIFY)
        e = FindMessageEntry(afxMsgReflectNotify, 0, reinterpret_cast<NMHDR*>(lParam)->code, 0);
    else
        e = FindMessageEntry(afxMsgReflectWindow, message, 0, 0);
    if (!e)
        return FALSE;
    LRESULT r = 0;
    BOOL handled = e->pfn(this, wParam, lParam, &r);
    // Stored even when the handler returns FALSE, so a caller that goes on must not take the value
    // as final.
    if (pResult)
        *pResult = r;
    return handled;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // The flag sets the direction: TRUE reads the controls into the members, FALSE fills the
    // controls from them.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        // Only a failed exchange is turned into FALSE; other exceptions pass through. Values
        // exchanged before the failure are not rolled back, so the members may be partly updated.
        return FALSE;
    }
    return TRUE;
}
