// winshim/AnsiWindows.cpp
// 8-bit paths of the window, class, dialog and message entry points (group
// 7 and the structure entries that carry window procedures): the thunks
// that hand the program's procedures wide messages, and the record of the
// system's 8-bit procedures (see AnsiMessages.h, (1) to (4)).
// Invariants:
//  (5) a window whose procedure is the window thunk has its wide procedure
//      in the window property kWideProc, or, until it is subclassed, in the
//      class table under its class atom;
//  (6) a dialog or property page whose dialog procedure is the dialog thunk
//      finds its wide dialog procedure in the property kWideDlgProc: a
//      dialog takes it from the thread's pending procedure at its first
//      message, a page from the tail the layer adds to its page record;
//  (7) the tables are shared by the threads and guarded by one lock; they
//      only grow (a class or procedure, once recorded, stays so).
// Calls: the 8-bit functions of USER32 and COMCTL32, AnsiMessages.
#include "winshim/AnsiPaths.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "winshim/AnsiMessages.h"
#include "winshim/AnsiText.h"

using namespace winshim;

namespace {

const char kWideProc[] = "KyvWideProc";
const char kWideDlgProc[] = "KyvWideDlgProc";
const DWORD kPageMagic = 0x4B595650;   // marks the tail of a converted page record

std::mutex g_lock;
struct ClassEntry {
    ATOM atom;
    std::string name;   // lower case; empty for a class registered by atom
    WNDPROC proc;
};
std::vector<ClassEntry> g_classes;                 // (5)
std::vector<WNDPROC> g_ansiProcs;                  // AnsiMessages.h (2)
std::set<std::string> g_titles;                    // texts the system may keep beyond a call

// The tail of a converted property page record (6).
struct PageTail {
    DWORD magic;
    DLGPROC proc;
};
struct PageRecord {
    PROPSHEETPAGEA page;
    PageTail tail;
};
static_assert(offsetof(PROPSHEETPAGEA, lParam) == offsetof(PROPSHEETPAGEW, lParam), "page records differ");

thread_local DLGPROC t_pendingDlgProc = nullptr;

WNDPROC ClassWideProc(HWND h)
{
    ATOM atom = (ATOM)GetClassWord(h, GCW_ATOM);
    std::lock_guard<std::mutex> hold(g_lock);
    for (auto& c : g_classes)
        if (c.atom == atom)
            return c.proc;
    return nullptr;
}

std::string LowerName(LPCSTR name)
{
    std::string s = IS_INTRESOURCE(name) ? std::string() : std::string(name);
    for (char& c : s)
        c = (char)(UINT_PTR)CharLowerA((LPSTR)(UINT_PTR)(BYTE)c);
    return s;
}

WNDPROC WindowWideProc(HWND h)
{
    if (WNDPROC p = (WNDPROC)GetPropA(h, kWideProc))
        return p;
    return ClassWideProc(h);
}

LRESULT CALLBACK WindowThunk(HWND h, UINT m, WPARAM w, LPARAM l)
{
    WNDPROC proc = WindowWideProc(h);
    if (!proc)
        return DefWindowProcA(h, m, w, l);
    LRESULT r = DeliverAnsiToWide(proc, h, m, w, l);
    if (m == WM_NCDESTROY)
        RemovePropA(h, kWideProc);
    return r;
}

// Hands a dialog message to the wide dialog procedure found for the
// dialog (null: not answered) and forgets it with the window.
INT_PTR DeliverToDialog(DLGPROC proc, HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (!proc)
        return FALSE;
    INT_PTR r = DeliverAnsiToWide((WNDPROC)proc, h, m, w, l);
    if (m == WM_NCDESTROY)
        RemovePropA(h, kWideDlgProc);
    return r;
}

INT_PTR CALLBACK DialogThunk(HWND h, UINT m, WPARAM w, LPARAM l)
{
    DLGPROC proc = (DLGPROC)GetPropA(h, kWideDlgProc);
    if (!proc && t_pendingDlgProc) {
        proc = t_pendingDlgProc;
        t_pendingDlgProc = nullptr;
        SetPropA(h, kWideDlgProc, (HANDLE)proc);
    }
    return DeliverToDialog(proc, h, m, w, l);
}

INT_PTR CALLBACK PageThunk(HWND h, UINT m, WPARAM w, LPARAM l)
{
    DLGPROC proc = (DLGPROC)GetPropA(h, kWideDlgProc);
    if (!proc && m == WM_INITDIALOG && l) {
        const PROPSHEETPAGEA* page = (const PROPSHEETPAGEA*)l;
        if (page->dwSize >= sizeof(PageRecord)) {
            const PageTail* tail = &((const PageRecord*)page)->tail;
            if (tail->magic == kPageMagic) {
                proc = tail->proc;
                SetPropA(h, kWideDlgProc, (HANDLE)proc);
            }
        }
    }
    return DeliverToDialog(proc, h, m, w, l);
}

// The fields of a window class other than its procedure and names.
template <class From, class To>
void CopyClassFields(const From& f, To& t)
{
    t.style = f.style;
    t.cbClsExtra = f.cbClsExtra;
    t.cbWndExtra = f.cbWndExtra;
    t.hInstance = f.hInstance;
    t.hIcon = f.hIcon;
    t.hCursor = f.hCursor;
    t.hbrBackground = f.hbrBackground;
}

// Runs an 8-bit dialog call with the wide dialog procedure pending for the
// dialog it creates (6).
template <class F>
auto WithPendingDialog(DLGPROC proc, F call)
{
    DLGPROC saved = t_pendingDlgProc;
    t_pendingDlgProc = proc;
    auto r = call(proc ? DialogThunk : nullptr);
    t_pendingDlgProc = saved;
    return r;
}

// A text the system may keep after the call returns.
LPCSTR KeptText(LPCWSTR text)
{
    if (IS_INTRESOURCE(text))
        return (LPCSTR)text;
    AnsiArg a(text);
    std::lock_guard<std::mutex> hold(g_lock);
    return g_titles.insert(a.get() ? a.get() : "").first->c_str();
}

// A page record in 8-bit form with the tail of (6); texts by rule I.
PageRecord PageToAnsi(const PROPSHEETPAGEW& w)
{
    PageRecord r{};
    PROPSHEETPAGEA& a = r.page;
    a.dwSize = sizeof r;
    a.dwFlags = w.dwFlags;
    a.hInstance = w.hInstance;
    if (w.dwFlags & PSP_DLGINDIRECT)
        a.pResource = w.pResource;   // dialog templates are UTF-16 in both forms
    else
        a.pszTemplate = KeptText(w.pszTemplate);
    if (w.dwFlags & PSP_USEHICON)
        a.hIcon = w.hIcon;
    else
        a.pszIcon = KeptText(w.pszIcon);
    a.pszTitle = (w.dwFlags & PSP_USETITLE) ? KeptText(w.pszTitle) : nullptr;
    a.pfnDlgProc = w.pfnDlgProc ? PageThunk : nullptr;
    a.lParam = w.lParam;
    if (w.pfnCallback)
        KyvReportUnexpected("a property page with a callback (it receives the 8-bit page record)");
    a.pfnCallback = (LPFNPSPCALLBACKA)w.pfnCallback;
    a.pcRefParent = w.pcRefParent;
    if (w.dwSize > offsetof(PROPSHEETPAGEW, pszHeaderTitle)) {
        a.pszHeaderTitle = (w.dwFlags & PSP_USEHEADERTITLE) ? KeptText(w.pszHeaderTitle) : nullptr;
        a.pszHeaderSubTitle = (w.dwFlags & PSP_USEHEADERSUBTITLE) ? KeptText(w.pszHeaderSubTitle) : nullptr;
    }
    r.tail = {kPageMagic, w.pfnDlgProc};
    return r;
}

// The wide record that follows a page in the caller's array.
const PROPSHEETPAGEW* NextPage(const PROPSHEETPAGEW* p) { return (const PROPSHEETPAGEW*)((const BYTE*)p + p->dwSize); }

} // namespace

// ---- AnsiMessages.h (2) (3) ------------------------------------------------------

namespace winshim {

bool HasWideProc(HWND h) { return h && (WNDPROC)GetWindowLongPtrA(h, GWLP_WNDPROC) == WindowThunk; }

WNDPROC OwnWideProc(HWND h)
{
    if (!h || GetWindowThreadProcessId(h, nullptr) != GetCurrentThreadId())
        return nullptr;
    if ((WNDPROC)GetWindowLongPtrA(h, GWLP_WNDPROC) != WindowThunk)
        return nullptr;
    return WindowWideProc(h);
}

void NoteAnsiProc(WNDPROC proc)
{
    if (!proc || proc == WindowThunk)
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    for (WNDPROC p : g_ansiProcs)
        if (p == proc)
            return;
    g_ansiProcs.push_back(proc);
}

bool IsAnsiProc(WNDPROC proc)
{
    std::lock_guard<std::mutex> hold(g_lock);
    for (WNDPROC p : g_ansiProcs)
        if (p == proc)
            return true;
    return false;
}

} // namespace winshim

namespace ansi {

// ---- window procedures (1) (2) -------------------------------------------------------

LONG_PTR WINAPI GetWindowLongPtrW(HWND h, int index)
{
    if (TakesWide(h))
        return ::GetWindowLongPtrW(h, index);
    if (index != GWLP_WNDPROC)
        return ::GetWindowLongPtrA(h, index);
    WNDPROC cur = (WNDPROC)::GetWindowLongPtrA(h, index);
    if (cur == WindowThunk)
        return (LONG_PTR)WindowWideProc(h);
    NoteAnsiProc(cur);
    return (LONG_PTR)cur;
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND h, int index, LONG_PTR value)
{
    if (TakesWide(h))
        return ::SetWindowLongPtrW(h, index, value);
    if (index != GWLP_WNDPROC)
        return ::SetWindowLongPtrA(h, index, value);
    WNDPROC proc = (WNDPROC)value;
    WNDPROC oldWide = WindowWideProc(h);
    WNDPROC old;
    if (IsAnsiProc(proc)) {
        old = (WNDPROC)::SetWindowLongPtrA(h, index, value);
        RemovePropA(h, kWideProc);
    } else {
        SetPropA(h, kWideProc, (HANDLE)proc);
        old = (WNDPROC)::SetWindowLongPtrA(h, index, (LONG_PTR)WindowThunk);
    }
    if (old == WindowThunk)
        return (LONG_PTR)oldWide;
    NoteAnsiProc(old);
    return (LONG_PTR)old;
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (!proc)
        return 0;
    if (TakesWide(h) && !IsAnsiProc(proc))
        return ::CallWindowProcW(proc, h, m, w, l);
    if (IsAnsiProc(proc))
        return SendWideToAnsi({AnsiReceiver::CallProc, h, proc}, m, w, l);
    return proc(h, m, w, l);
}

LRESULT WINAPI DefWindowProcW(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (TakesWide(h))
        return ::DefWindowProcW(h, m, w, l);
    return SendWideToAnsi({AnsiReceiver::DefProc, h, nullptr}, m, w, l);
}

// The MDI frame's and children's default procedures get the wide messages
// of the program's procedures converted, as the plain default one does.
LRESULT WINAPI DefFrameProcW(HWND h, HWND client, UINT m, WPARAM w, LPARAM l)
{
    if (TakesWide(h))
        return ::DefFrameProcW(h, client, m, w, l);
    return SendWideToAnsi({AnsiReceiver::DefFrame, h, nullptr, client}, m, w, l);
}

LRESULT WINAPI DefMDIChildProcW(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (TakesWide(h))
        return ::DefMDIChildProcW(h, m, w, l);
    return SendWideToAnsi({AnsiReceiver::DefMdiChild, h, nullptr}, m, w, l);
}

// ---- messages (3) (4) --------------------------------------------------------------------

LRESULT WINAPI SendMessageW(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (TakesWide(h))
        return ::SendMessageW(h, m, w, l);
    if (WNDPROC own = OwnWideProc(h))
        return own(h, m, w, l);
    if (m >= WM_APP)
        return ::SendMessageA(h, m, w, l);   // private messages carry their own forms
    return SendWideToAnsi({AnsiReceiver::Send, h, nullptr}, m, w, l);
}

LRESULT WINAPI SendDlgItemMessageW(HWND dlg, int id, UINT m, WPARAM w, LPARAM l)
{
    HWND item = ::GetDlgItem(dlg, id);
    return item ? ansi::SendMessageW(item, m, w, l) : 0;
}

// Sent with a time limit (the hand-over to a running instance, whose data
// travels in WM_COPYDATA as bytes): the message passes unchanged; a text
// message is unexpected here and goes as it is.
LRESULT WINAPI SendMessageTimeoutW(HWND h, UINT m, WPARAM w, LPARAM l, UINT flags, UINT timeout, PDWORD_PTR result)
{
    if (TakesWide(h))
        return ::SendMessageTimeoutW(h, m, w, l, flags, timeout, result);
    if (m == WM_SETTEXT || m == WM_GETTEXT)
        KyvReportUnexpected("SendMessageTimeoutW with a text message");
    return ::SendMessageTimeoutA(h, m, w, l, flags, timeout, result);
}

// A posted character goes to a window with a wide procedure in wide form
// (WideCharMessage), to any other window as the bytes of the code page;
// other posted messages pass unchanged (a pointer cannot outlive the call).
WINBOOL WINAPI PostMessageW(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (TakesWide(h))
        return ::PostMessageW(h, m, w, l);
    if (m != WM_CHAR && m != WM_SYSCHAR && m != WM_DEADCHAR && m != WM_SYSDEADCHAR)
        return ::PostMessageA(h, m, w, l);
    if (HasWideProc(h))
        return ::PostMessageA(h, WideCharMessage(), (WPARAM)(WCHAR)w | (WPARAM)m << 32, l);
    char bytes[3];
    WCHAR c = (WCHAR)w;
    int n = WideToAnsi(&c, 1, bytes, 2, false, nullptr);
    if (n <= 0)
        return ::PostMessageA(h, m, w, l);
    WINBOOL r = ::PostMessageA(h, m, (BYTE)bytes[0], l);
    return n == 2 ? r && ::PostMessageA(h, m, (BYTE)bytes[1], l) : r;
}

// Thread messages reach no window procedure and are never converted; the
// system's own messages among them may carry texts and are unexpected.
WINBOOL WINAPI PostThreadMessageW(DWORD thread, UINT m, WPARAM w, LPARAM l)
{
    if (m < WM_USER && m != 0x036A)
        KyvReportUnexpected("PostThreadMessageW with a system message");
    return ::PostThreadMessageA(thread, m, w, l);
}

// ---- classes and windows (5) -----------------------------------------------------------

// A class whose procedure is the wide default procedure gets the 8-bit
// default procedure itself; any other wide procedure gets the thunk.
ATOM WINAPI RegisterClassW(const WNDCLASSW* wc)
{
    if (KyvWideWindows())
        return ::RegisterClassW(wc);
    if (!wc)
        return Fail((ATOM)0, ERROR_INVALID_PARAMETER);
    AnsiArg menu(IdOrText(), wc->lpszMenuName, TextKind::Name), name(IdOrText(), wc->lpszClassName, TextKind::Name);
    if (!AllExact(menu, name))
        return 0;
    WNDCLASSA a;
    CopyClassFields(*wc, a);
    a.lpszMenuName = menu.get();
    a.lpszClassName = name.get();
    bool wide = !IsAnsiProc(wc->lpfnWndProc) && wc->lpfnWndProc != KyvDefWindowProcW;
    a.lpfnWndProc = !wide ? (wc->lpfnWndProc == KyvDefWindowProcW ? ::DefWindowProcA : wc->lpfnWndProc)
                          : WindowThunk;
    ATOM atom = ::RegisterClassA(&a);
    if (atom && wide) {
        std::string lower = LowerName(name.get());
        std::lock_guard<std::mutex> hold(g_lock);
        bool found = false;
        for (auto& c : g_classes)
            if (c.atom == atom) {
                c = {atom, lower, wc->lpfnWndProc};
                found = true;
            }
        if (!found)
            g_classes.push_back({atom, lower, wc->lpfnWndProc});
    }
    if (atom && !wide)
        NoteAnsiProc(a.lpfnWndProc);
    return atom;
}

// The class record without its names; the procedure as the program knows it.
WINBOOL WINAPI GetClassInfoW(HINSTANCE inst, LPCWSTR cls, LPWNDCLASSW out)
{
    if (KyvWideWindows())
        return ::GetClassInfoW(inst, cls, out);
    AnsiArg name(IdOrText(), cls, TextKind::Name);
    if (!AllExact(name) || !out)
        return FALSE;
    WNDCLASSA a{};
    if (!::GetClassInfoA(inst, name.get(), &a))
        return FALSE;
    CopyClassFields(a, *out);
    out->lpszMenuName = nullptr;
    out->lpszClassName = nullptr;
    WNDPROC proc = a.lpfnWndProc;
    if (proc == WindowThunk) {
        ATOM atom = IS_INTRESOURCE(cls) ? (ATOM)(UINT_PTR)cls : 0;
        std::string lower = LowerName(name.get());
        std::lock_guard<std::mutex> hold(g_lock);
        for (auto& c : g_classes)
            if (atom ? c.atom == atom : c.name == lower)
                proc = c.proc;
    } else {
        NoteAnsiProc(proc);
    }
    out->lpfnWndProc = proc;
    return TRUE;
}

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR cls, LPCWSTR title, DWORD style, int x, int y, int cx, int cy,
                            HWND parent, HMENU menu, HINSTANCE inst, LPVOID param)
{
    if (KyvWideWindows() && !IsWideRichEditClassW(cls))
        return ::CreateWindowExW(exStyle, cls, title, style, x, y, cx, cy, parent, menu, inst, param);
    AnsiArg c(IdOrText(), cls, TextKind::Name), t(title);
    if (!AllExact(c))
        return nullptr;
    if (!IsWideRichEditClass(c.get()))
        return ::CreateWindowExA(exStyle, c.get(), t.get(), style, x, y, cx, cy, parent, menu, inst, param);
    // A wide rich edit control reads its window name as UTF-16: it is
    // created with a name empty in both readings, and its text then set as
    // its other texts are.
    HWND h = ::CreateWindowExA(exStyle, c.get(), (LPCSTR)L"", style, x, y, cx, cy, parent, menu, inst, param);
    if (h && title && *title)
        SendWideToAnsi({AnsiReceiver::Send, h, nullptr}, WM_SETTEXT, 0, (LPARAM)title);
    return h;
}

// ---- dialogs (6) ------------------------------------------------------------------------------

// Dialog templates are UTF-16 in both forms and pass unchanged.
HWND WINAPI CreateDialogIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc, LPARAM param)
{
    if (KyvWideWindows())
        return ::CreateDialogIndirectParamW(inst, tmpl, parent, proc, param);
    return WithPendingDialog(proc, [&](DLGPROC thunk) {
        return ::CreateDialogIndirectParamA(inst, tmpl, parent, thunk, param);
    });
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc, LPARAM param)
{
    if (KyvWideWindows())
        return ::DialogBoxIndirectParamW(inst, tmpl, parent, proc, param);
    return WithPendingDialog(proc, [&](DLGPROC thunk) {
        return ::DialogBoxIndirectParamA(inst, tmpl, parent, thunk, param);
    });
}

HWND WINAPI CreateDialogParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    if (KyvWideWindows())
        return ::CreateDialogParamW(inst, name, parent, proc, param);
    AnsiArg n(IdOrText(), name, TextKind::Name);
    if (!AllExact(n))
        return nullptr;
    return WithPendingDialog(proc, [&](DLGPROC thunk) {
        return ::CreateDialogParamA(inst, n.get(), parent, thunk, param);
    });
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    if (KyvWideWindows())
        return ::DialogBoxParamW(inst, name, parent, proc, param);
    AnsiArg n(IdOrText(), name, TextKind::Name);
    if (!AllExact(n))
        return -1;
    return WithPendingDialog(proc, [&](DLGPROC thunk) {
        return ::DialogBoxParamA(inst, n.get(), parent, thunk, param);
    });
}

// ---- property sheets (6) -------------------------------------------------------------------

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW page)
{
    if (KyvWideWindows())
        return ::CreatePropertySheetPageW(page);
    if (!page)
        return Fail((HPROPSHEETPAGE) nullptr, ERROR_INVALID_PARAMETER);
    PageRecord r = PageToAnsi(*page);
    return ::CreatePropertySheetPageA(&r.page);
}

// The header and each page record are converted; page handles pass
// unchanged (they were made by CreatePropertySheetPageW above).
INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW h)
{
    if (KyvWideWindows())
        return ::PropertySheetW(h);
    if (!h)
        return -1;
    std::vector<PageRecord> pages;
    if ((h->dwFlags & PSH_PROPSHEETPAGE) && h->ppsp) {
        const PROPSHEETPAGEW* p = h->ppsp;
        for (UINT i = 0; i < h->nPages; ++i, p = NextPage(p))
            pages.push_back(PageToAnsi(*p));
    }
    PROPSHEETHEADERA a{};
    a.dwSize = sizeof a;
    a.dwFlags = h->dwFlags;
    a.hwndParent = h->hwndParent;
    a.hInstance = h->hInstance;
    if (h->dwFlags & PSH_USEHICON)
        a.hIcon = h->hIcon;
    else
        a.pszIcon = KeptText(h->pszIcon);
    a.pszCaption = KeptText(h->pszCaption);
    a.nPages = h->nPages;
    if (h->dwFlags & PSH_USEPSTARTPAGE)
        a.pStartPage = KeptText(h->pStartPage);
    else
        a.nStartPage = h->nStartPage;
    if (h->dwFlags & PSH_PROPSHEETPAGE)
        a.ppsp = pages.empty() ? nullptr : &pages[0].page;
    else
        a.phpage = h->phpage;
    a.pfnCallback = h->pfnCallback;
    if (h->dwSize > offsetof(PROPSHEETHEADERW, hbmWatermark)) {
        a.hbmWatermark = h->hbmWatermark;
        a.hplWatermark = h->hplWatermark;
        a.hbmHeader = h->hbmHeader;
    }
    return ::PropertySheetA(&a);
}

} // namespace ansi
