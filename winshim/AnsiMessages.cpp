// winshim/AnsiMessages.cpp
// The two directions of message conversion (see AnsiMessages.h, (1) to (4)).
#include "winshim/AnsiMessages.h"

#include <commdlg.h>
#include <richedit.h>

#include <cstring>
#include <cwchar>

#include "winshim/AnsiText.h"

namespace winshim {

// The class argument may be an atom instead of a text, as class names can be in the window
// functions, so the atom case is ruled out before lstrcmpiA reads through the pointer. The
// comparison ignores case, so "richedit20w" matches too.
bool IsWideRichEditClass(LPCSTR cls)
{
    return !IS_INTRESOURCE(cls) && (lstrcmpiA(cls, "RichEdit20W") == 0 || lstrcmpiA(cls, "RICHEDIT50W") == 0);
}

bool IsWideRichEditClassW(LPCWSTR cls)
{
    return !IS_INTRESOURCE(cls) && (::lstrcmpiW(cls, L"RichEdit20W") == 0 || ::lstrcmpiW(cls, L"RICHEDIT50W") == 0);
}

bool TakesWide(HWND h)
{
    return KyvWideWindows() && h && ::IsWindowUnicode(h);
}

namespace {

// ---- which windows keep item texts (4) ------------------------------------

enum class ListKind { None, List, Combo };

// Tells whether item messages to this window carry text. An owner-drawn list without the
// HASSTRINGS style stores the caller's own values in place of strings, so reading lParam there as
// a text would follow an arbitrary number. A plain ListBox gives List, one with LBS_OWNERDRAWFIXED
// alone gives None, and one with LBS_OWNERDRAWFIXED and LBS_HASSTRINGS gives List again.
ListKind SystemListKind(HWND h)
{
    char cls[16] = "";
    if (!GetClassNameA(h, cls, sizeof cls))
        return ListKind::None;
    LONG style = GetWindowLongA(h, GWL_STYLE);
    if (lstrcmpiA(cls, "ListBox") == 0 || lstrcmpiA(cls, "ComboLBox") == 0) {
        bool owner = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
        return !owner || (style & LBS_HASSTRINGS) ? ListKind::List : ListKind::None;
    }
    if (lstrcmpiA(cls, "ComboBox") == 0) {
        bool owner = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
        return !owner || (style & CBS_HASSTRINGS) ? ListKind::Combo : ListKind::None;
    }
    return ListKind::None;
}

// The wide rich edit classes keep their text as UTF-16 on every platform;
// their window-text messages go as the extended messages that name the
// code page (UTF-16), which mean the same whatever the window's form.
bool IsWideRichEdit(HWND h)
{
    // GetClassNameA cuts a longer name to 15 characters, which still cannot match: both names
    // compared have 11. If the call fails, the buffer stays empty and the answer is false.
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    return IsWideRichEditClass(cls);
}

LRESULT SendToWideRichEdit(const AnsiReceiver& to, UINT m, WPARAM w, LPARAM l)
{
    const UINT kUtf16 = 1200;
    switch (m) {
    case WM_SETTEXT:
    case EM_REPLACESEL: {
        // WM_SETTEXT replaces the whole text. EM_REPLACESEL replaces the selection, and its wParam
        // says whether the change can be undone, which becomes ST_KEEPUNDO.
        SETTEXTEX st{m == WM_SETTEXT ? (DWORD)ST_DEFAULT : (DWORD)(ST_SELECTION | (w ? ST_KEEPUNDO : 0)), kUtf16};
        LRESULT r = to(EM_SETTEXTEX, (WPARAM)&st, l ? l : (LPARAM)L"");
        return m == WM_SETTEXT ? (r != 0) : 0;
    }
    case WM_GETTEXT: {
        if (!l || w == 0)
            return 0;
        // The size field counts bytes while the sender's w counts units, so a buffer of 100 units
        // is announced as 200 bytes.
        GETTEXTEX gt{(DWORD)(w * sizeof(WCHAR)), GT_DEFAULT, kUtf16, nullptr, nullptr};
        return to(EM_GETTEXTEX, (WPARAM)&gt, l);
    }
    case WM_GETTEXTLENGTH: {
        GETTEXTLENGTHEX gl{GTL_DEFAULT | GTL_NUMCHARS, kUtf16};
        return to(EM_GETTEXTLENGTHEX, (WPARAM)&gl, 0);
    }
    case WM_CHAR: {
        // Typed characters come in the code page, as from the keyboard; one
        // the page lacks replaces the selection as text.
        char bytes[3];
        WCHAR c = (WCHAR)w;
        bool exact = false;
        // The byte path is taken only when the page holds the character exactly. Without the
        // `exact` test a character the page lacks would be typed as its substitute, and the UTF-16
        // path below would not be reached.
        int n = WideToAnsi(&c, 1, bytes, 2, true, &exact);
        if (n > 0 && exact) {
            LRESULT r = to(m, (BYTE)bytes[0], l);
            return n == 2 ? to(m, (BYTE)bytes[1], l) : r;
        }
        WCHAR one[2] = {c, 0};
        SETTEXTEX st{ST_SELECTION | ST_KEEPUNDO, kUtf16};
        to(EM_SETTEXTEX, (WPARAM)&st, (LPARAM)one);
        return 0;
    }
    }
    return to(m, w, l);   // lines as the control's own UTF-16
}

// The message numbers belong to one control class each, so a list message counts as text only for
// a list box and a combo message only for a combo box. In each message named here lParam points to
// a text that the control reads.
bool IsListTextIn(UINT m, ListKind k)
{
    if (k == ListKind::List)
        return m == LB_ADDSTRING || m == LB_INSERTSTRING || m == LB_FINDSTRING || m == LB_FINDSTRINGEXACT ||
               m == LB_SELECTSTRING || m == LB_DIR;
    if (k == ListKind::Combo)
        return m == CB_ADDSTRING || m == CB_INSERTSTRING || m == CB_FINDSTRING || m == CB_FINDSTRINGEXACT ||
               m == CB_SELECTSTRING || m == CB_DIR;
    return false;
}

// ---- wide to 8-bit -----------------------------------------------------------

// The whole 8-bit text a receiver answers for (get, length) message pairs.
struct AnsiText {
    Scratch<char> bytes{0};
    // Bytes of text without the terminator, or the receiver's negative error answer as FetchItem
    // passes it on. Test the sign before using it as a length.
    int n = 0;
};

void FetchItem(const AnsiReceiver& to, UINT lenMsg, UINT getMsg, WPARAM index, AnsiText& out)
{
    LRESULT len = to(lenMsg, index, 0);
    out.n = 0;
    if (len < 0) {
        out.n = (int)len;
        return;
    }
    out.bytes.Reset((size_t)len + 1);
    if (!out.bytes.ok())
        return;
    LRESULT got = to(getMsg, index, (LPARAM)out.bytes.get());
    // The answer is held to the length announced first, so that the terminator below stays inside
    // the buffer: with len 5 and an answer of 7, n becomes 5 and the terminator goes to index 5 of
    // 6.
    out.n = got < 0 ? (int)got : (got > len ? (int)len : (int)got);
    if (out.n >= 0)
        out.bytes.get()[out.n] = 0;
}

void FetchWindowText(const AnsiReceiver& to, AnsiText& out)
{
    LRESULT len = to(WM_GETTEXTLENGTH, 0, 0);
    out.bytes.Reset((size_t)(len > 0 ? len : 0) + 1);
    out.n = 0;
    if (!out.bytes.ok())
        return;
    LRESULT got = to(WM_GETTEXT, out.bytes.size(), (LPARAM)out.bytes.get());
    // An answer that does not leave room for the terminator counts as no text. With an announced
    // length of 10 the buffer has 11 bytes: an answer of 10 is kept, one of 11 gives an empty
    // text.
    out.n = got > 0 && (size_t)got < out.bytes.size() ? (int)got : 0;
    out.bytes.get()[out.n] = 0;
}

// One unit as the bytes the code page gives it.
int UnitToBytes(WCHAR c, char bytes[3])
{
    int n = WideToAnsi(&c, 1, bytes, 2, false, nullptr);
    // A failed conversion gives 0, on which the callers send the original character value
    // unchanged.
    return n > 0 ? n : 0;
}

LRESULT SendCreate(const AnsiReceiver& to, UINT m, WPARAM w, const CREATESTRUCTW* cw)
{
    if (!cw)
        return to(m, w, 0);
    AnsiArg name(cw->lpszName);
    AnsiArg cls(IdOrText(), cw->lpszClass);
    CREATESTRUCTA ca;
    static_assert(sizeof ca == sizeof *cw, "creation records differ");
    // Both forms of the record have the same layout and differ only in the type of the two text
    // pointers, so the copy keeps the position, styles and creation parameter, and only those
    // pointers are replaced. The converted texts live in this function's locals and are valid only
    // until the receiver returns.
    memcpy(&ca, cw, sizeof ca);
    ca.lpszName = name.get();
    ca.lpszClass = cls.get();
    return to(m, w, (LPARAM)&ca);
}

LRESULT SendMdiCreate(const AnsiReceiver& to, UINT m, WPARAM w, const MDICREATESTRUCTW* mw)
{
    if (!mw)
        return to(m, w, 0);
    AnsiArg cls(IdOrText(), mw->szClass, TextKind::Name), title(mw->szTitle);
    MDICREATESTRUCTA ma;
    static_assert(sizeof ma == sizeof *mw, "MDI creation records differ");
    memcpy(&ma, mw, sizeof ma);
    ma.szClass = cls.get();
    ma.szTitle = title.get();
    return to(m, w, (LPARAM)&ma);
}

// File dialog texts: units with the terminator; the units needed when the
// caller's buffer is short or null.
LRESULT SendDialogPath(const AnsiReceiver& to, UINT m, WPARAM w, LPWSTR buffer)
{
    // A first call with no buffer asks for the size, then a second fetches the text. The answer to
    // the sender has to be counted again in units, because the byte count is larger wherever the
    // path has double-byte characters.
    LRESULT need = to(m, 0, 0);
    if (need <= 0)
        return need;
    Scratch<char> bytes((size_t)need + 1);
    if (!bytes.ok())
        return -1;
    LRESULT got = to(m, (WPARAM)bytes.size(), (LPARAM)bytes.get());
    if (got <= 0)
        return got;
    // The text is terminated by force because the count and the conversion below both run to the
    // terminator.
    bytes.get()[bytes.size() - 1] = 0;
    int units = AnsiUnits(bytes.get(), -1) + 1;
    // A short buffer is left untouched: a path needing 12 units with room for 10 returns 12.
    if (!buffer || (WPARAM)units > w)
        return units;
    AnsiToWide(bytes.get(), -1, buffer, (int)w);
    return units;
}

} // namespace

LRESULT AnsiReceiver::operator()(UINT m, WPARAM w, LPARAM l) const
{
    switch (kind) {
    case Send: return SendMessageA(hwnd, m, w, l);
    case DefProc: return DefWindowProcA(hwnd, m, w, l);
    case CallProc: return CallWindowProcA(proc, hwnd, m, w, l);
    case DefFrame: return DefFrameProcA(hwnd, client, m, w, l);
    case DefMdiChild: return DefMDIChildProcA(hwnd, m, w, l);
    }
    return 0;
}

LRESULT SendWideToAnsi(const AnsiReceiver& to, UINT m, WPARAM w, LPARAM l)
{
    // List and combo box messages (4).
    ListKind k = m >= CB_GETEDITSEL && m <= LB_GETLISTBOXINFO ? SystemListKind(to.hwnd) : ListKind::None;
    // `k` is looked up only for message numbers in the combo and list box range, which spares
    // other messages the class query. Outside that range it is None and all the item branches are
    // skipped.
    if (IsListTextIn(m, k)) {
        AnsiArg a((LPCWSTR)l);
        return to(m, w, (LPARAM)a.get());
    }
    if ((m == LB_GETTEXT && k == ListKind::List) || (m == CB_GETLBTEXT && k == ListKind::Combo)) {
        AnsiText t;
        FetchItem(to, m == LB_GETTEXT ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, m, w, t);
        if (t.n < 0)
            return t.n;
        // The message carries no buffer size, so the sender must have sized its buffer from the
        // matching length message. That is why the length branch below counts the converted units
        // of the same text.
        int units = AnsiUnits(t.bytes.get(), t.n);
        if (l)
            AnsiToWide(t.bytes.get(), t.n, (LPWSTR)l, units + 1);
        return units;
    }
    if ((m == LB_GETTEXTLEN && k == ListKind::List) || (m == CB_GETLBTEXTLEN && k == ListKind::Combo)) {
        AnsiText t;
        // The control answers in bytes, which says nothing sure about units, so the item is
        // fetched and counted. A text of 4 bytes may be 4 units, or 2 when it holds two
        // double-byte characters.
        FetchItem(to, m, m == LB_GETTEXTLEN ? LB_GETTEXT : CB_GETLBTEXT, w, t);
        return t.n < 0 ? t.n : AnsiUnits(t.bytes.get(), t.n);
    }
    switch (m) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_CHAR:
    case EM_REPLACESEL:
    case EM_GETLINE:
        // This must come before the conversions below, which would push the text through the code
        // page and lose characters that the control can hold. The class is queried only for these
        // text messages.
        if (IsWideRichEdit(to.hwnd))
            return SendToWideRichEdit(to, m, w, l);
        break;
    }
    switch (m) {
    case EM_REPLACESEL:
    case CDM_SETCONTROLTEXT: {
        AnsiArg a((LPCWSTR)l);
        return to(m, w, (LPARAM)a.get());
    }
    case EM_GETLINE: {
        LPWSTR out = (LPWSTR)l;
        // On input the first WORD of the buffer holds its capacity in units. It is read before the
        // answer overwrites it.
        WORD cap = out ? *(const WORD*)out : 0;
        // Each unit may take two bytes, and the extra two leave room for the capacity WORD even
        // when the sender gives 0. A capacity of 10 asks for 22 bytes and announces 21.
        Scratch<char> bytes(2 * (size_t)cap + 2);
        if (!out || !bytes.ok())
            return 0;
        *(WORD*)bytes.get() = (WORD)(bytes.size() - 1);
        LRESULT got = to(m, w, (LPARAM)bytes.get());
        if (got <= 0)
            return 0;
        Scratch<wchar_t> units((size_t)got + 1);
        int n = units.ok() ? AnsiToWide(bytes.get(), (int)got, units.get(), (int)got + 1) : 0;
        // A line of single-byte characters can yield more units than the sender has room for,
        // since the byte buffer is twice as large, so the count is cut to the sender's capacity.
        if (n > cap) n = cap;
        wmemcpy(out, units.get(), (size_t)n);   // no terminator: the message writes none
        return n;
    }
    case EM_SETPASSWORDCHAR: {
        char bytes[3];
        return to(m, UnitToBytes((WCHAR)w, bytes) == 1 ? (BYTE)bytes[0] : w, l);
    }
    case EM_GETPASSWORDCHAR: {
        LRESULT c = to(m, w, l);
        char b = (char)c;
        WCHAR u = 0;
        return c && MultiByteToWideChar(CP_ACP, 0, &b, 1, &u, 1) == 1 ? u : c;
    }
    case CDM_GETSPEC:
    case CDM_GETFILEPATH:
    case CDM_GETFOLDERPATH:
        return SendDialogPath(to, m, w, (LPWSTR)l);
    }
    switch (m) {
    case WM_SETTEXT:
    case WM_SETTINGCHANGE:
    case WM_DEVMODECHANGE: {
        AnsiArg a((LPCWSTR)l);
        return to(m, w, (LPARAM)a.get());
    }
    case WM_GETTEXT: {
        if (!l || w == 0)
            return to(m, w, l);
        AnsiText t;
        FetchWindowText(to, t);
        // The whole text is fetched first and the sender's limit of w applies to the conversion,
        // because w counts units and would cut at the wrong place if passed on as bytes.
        return AnsiToWide(t.bytes.get(), t.n, (LPWSTR)l, (int)w);
    }
    case WM_GETTEXTLENGTH: {
        AnsiText t;
        FetchWindowText(to, t);
        return AnsiUnits(t.bytes.get(), t.n);
    }
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR: {
        char bytes[3];
        int n = UnitToBytes((WCHAR)w, bytes);
        // A double-byte character travels as two messages, lead byte first, and the answer to the
        // second is returned. On code page 932, U+3042 is sent as 0x82 and then 0xA0.
        if (n == 2) {
            to(m, (BYTE)bytes[0], l);
            return to(m, (BYTE)bytes[1], l);
        }
        return to(m, n == 1 ? (BYTE)bytes[0] : w, l);
    }
    case WM_IME_CHAR: {
        char bytes[3];
        int n = UnitToBytes((WCHAR)w, bytes);
        // Here one message carries both bytes, with the lead byte in the high half: 0x82 and 0xA0
        // become 0x82A0. DeliverAnsiToWide splits it the same way.
        WPARAM c = n == 2 ? ((WPARAM)(BYTE)bytes[0] << 8 | (BYTE)bytes[1]) : n == 1 ? (BYTE)bytes[0] : w;
        return to(m, c, l);
    }
    case WM_NCCREATE:
    case WM_CREATE:
        return SendCreate(to, m, w, (const CREATESTRUCTW*)l);
    case WM_MDICREATE:
        return SendMdiCreate(to, m, w, (const MDICREATESTRUCTW*)l);
    }
    return to(m, w, l);
}

// ---- 8-bit to wide -------------------------------------------------------------

namespace {

// Kept between calls and shared by all windows and all four character messages of the thread; zero
// means that no byte is waiting.
thread_local BYTE t_leadByte = 0;   // first byte of a double-byte character in WM_CHAR

LRESULT DeliverText(WNDPROC proc, HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (!l)
        return proc(h, m, w, 0);
    int units = AnsiUnits((const char*)l, -1);
    Scratch<wchar_t> text((size_t)units + 1);
    if (!text.ok())
        return 0;
    AnsiToWide((const char*)l, -1, text.get(), units + 1);
    return proc(h, m, w, (LPARAM)text.get());
}

// The wide procedure's text as 8-bit text in the sender's buffer of `size`
// bytes; returns the bytes placed, terminator not counted (with
// `lengthOnly`, the bytes of the whole text).
LRESULT DeliverGetText(WNDPROC proc, HWND h, WPARAM size, char* out, bool lengthOnly)
{
    // The procedure is called directly, so its answers are in units. Even for a length request the
    // text itself is fetched, because the number of bytes depends on which characters it holds.
    LRESULT len = proc(h, WM_GETTEXTLENGTH, 0, 0);
    Scratch<wchar_t> text((size_t)(len > 0 ? len : 0) + 1);
    if (!text.ok())
        return 0;
    LRESULT got = proc(h, WM_GETTEXT, text.size(), (LPARAM)text.get());
    int units = got > 0 && (size_t)got < text.size() ? (int)got : 0;
    text.get()[units] = 0;
    if (!out && !lengthOnly)
        return 0;
    Scratch<char> bytes(2 * (size_t)units + 1);
    int n = units && bytes.ok() ? WideToAnsi(text.get(), units, bytes.get(), (int)bytes.size() - 1, false, nullptr)
                                : 0;
    if (n < 0) n = 0;
    if (lengthOnly)
        return n;
    if (size == 0)
        return 0;
    int keep = n < (int)size - 1 ? n : (int)size - 1;
    // Never half a double-byte character.
    int i = 0;
    while (i < keep) i += IsDBCSLeadByte((BYTE)bytes.get()[i]) ? 2 : 1;
    // The scan steps over whole characters, so passing `keep` means that the last byte kept is a
    // lead byte without its trail byte. With two double-byte characters and keep 3, i goes 2, 4,
    // and keep drops to 2.
    if (i > keep) --keep;
    memcpy(out, bytes.get(), (size_t)keep);
    out[keep] = 0;
    return keep;
}

} // namespace

UINT WideCharMessage()
{
    // Registered once per process. The system gives the same number to every process that
    // registers this name, and 0 on failure.
    static const UINT s_message = RegisterWindowMessageA("KyvWideCharacter");
    return s_message;
}

LRESULT DeliverAnsiToWide(WNDPROC proc, HWND h, UINT m, WPARAM w, LPARAM l)
{
    // The test for a nonzero number matters when registration failed: message 0 is WM_NULL and
    // would otherwise be unpacked as a character.
    if (m == WideCharMessage() && m)
        return proc(h, (UINT)(w >> 32), (WPARAM)(WCHAR)w, l);
    switch (m) {
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR: {
        BYTE b = (BYTE)w;
        char bytes[2];
        int n = 1;
        if (t_leadByte) {
            bytes[0] = (char)t_leadByte;
            bytes[1] = (char)b;
            n = 2;
            t_leadByte = 0;
        } else if (IsDBCSLeadByte(b)) {
            // Nothing reaches the procedure for a lead byte. The next character message supplies
            // the trail byte, and the pair arrives as one wide character.
            t_leadByte = b;
            return 0;
        } else {
            bytes[0] = (char)b;
        }
        WCHAR u = 0;
        return MultiByteToWideChar(CP_ACP, 0, bytes, n, &u, 1) == 1 ? proc(h, m, u, l) : 0;
    }
    case WM_IME_CHAR: {
        char bytes[2] = {(char)((w >> 8) & 0xFF), (char)(w & 0xFF)};
        WCHAR u = 0;
        // A zero high byte means a single-byte character, which is then converted from the second
        // array element alone.
        bool two = bytes[0] != 0;
        int n = MultiByteToWideChar(CP_ACP, 0, two ? bytes : bytes + 1, two ? 2 : 1, &u, 1);
        return n == 1 ? proc(h, m, u, l) : 0;
    }
    case WM_SETTEXT:
    case WM_SETTINGCHANGE:
    case WM_DEVMODECHANGE:
        return DeliverText(proc, h, m, w, l);
    case WM_NOTIFY: {
        OFNOTIFYW nw;
        WCHAR file[MAX_PATH];
        // The wide record and its file text are locals, so the procedure can use them only during
        // this call. Other notifications go through as they came.
        return WideFileDialogNotify((const NMHDR*)l, &nw, file, MAX_PATH) ? proc(h, m, w, (LPARAM)&nw)
                                                                           : proc(h, m, w, l);
    }
    case WM_GETTEXT:
        return DeliverGetText(proc, h, w, (char*)l, false);
    case WM_GETTEXTLENGTH:
        return DeliverGetText(proc, h, 0, nullptr, true);
    case WM_NCCREATE:
    case WM_CREATE: {
        const CREATESTRUCTA* ca = (const CREATESTRUCTA*)l;
        if (!ca)
            return proc(h, m, w, l);
        CREATESTRUCTW cw;
        // The copy keeps a class given as an atom, along with all fields that are not text; only
        // real texts are then replaced by converted ones, which last until the procedure returns.
        memcpy(&cw, ca, sizeof cw);
        int nName = ca->lpszName ? AnsiUnits(ca->lpszName, -1) : 0;
        int nClass = !IS_INTRESOURCE(ca->lpszClass) ? AnsiUnits(ca->lpszClass, -1) : 0;
        Scratch<wchar_t> name((size_t)nName + 1), cls((size_t)nClass + 1);
        if (ca->lpszName && name.ok()) {
            AnsiToWide(ca->lpszName, -1, name.get(), nName + 1);
            cw.lpszName = name.get();
        }
        if (!IS_INTRESOURCE(ca->lpszClass) && cls.ok()) {
            AnsiToWide(ca->lpszClass, -1, cls.get(), nClass + 1);
            cw.lpszClass = cls.get();
        }
        return proc(h, m, w, (LPARAM)&cw);
    }
    case WM_NOTIFYFORMAT:
        // Controls asking their parent learn that it takes wide notifications.
        if (l == NF_QUERY)
            return NFR_UNICODE;
        break;
    }
    return proc(h, m, w, l);
}

} // namespace winshim
