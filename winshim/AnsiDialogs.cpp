// winshim/AnsiDialogs.cpp
// 8-bit paths of the common dialogs and of printing (group 6): file, colour,
// font, print and page-setup dialogs, printer device contexts, document
// properties and the start of a print job.
// Invariants (with AnsiText.h and AnsiRecords.h):
//  (1) every 8-bit record and buffer lives in the layer's own memory; no
//      field of the caller's record is used as a place to build one;
//  (2) text buffers the dialog fills get room for the caller's whole
//      capacity in a double-byte code page, and come back converted into
//      the caller's buffer within its capacity; a file name that does not
//      fit is refused as the wide dialog refuses it (FNERR_BUFFERTOOSMALL
//      form: the units needed in the buffer's first two units);
//  (3) results come back all of them: every name of a multiple selection,
//      the file-name and extension offsets in units, the chosen font and
//      style in wide form, device modes and names in the caller's blocks
//      resized to fit;
//  (4) a hook procedure of the caller gets wide messages, and the caller's
//      own wide record at WM_INITDIALOG (and in file dialog notifications);
//  (5) a failed allocation makes the call fail; nothing runs with a
//      record left out.
// Calls: the 8-bit functions of COMDLG32, GDI32 and WINSPOOL, AnsiRecords.
#include "winshim/AnsiPaths.h"

#include <cderr.h>

#include <cstring>
#include <cwchar>

#include "winshim/AnsiMessages.h"
#include "winshim/AnsiRecords.h"
#include "winshim/AnsiText.h"

using namespace winshim;

namespace {

// The caller's hook and wide record while one of its dialogs runs (4).
struct HookContext {
    LPCCHOOKPROC hook = nullptr;   // all common dialog hooks share this form
    void* wide = nullptr;
    OPENFILENAMEA* fileAnsi = nullptr;   // file dialogs only
    HookContext* outer = nullptr;
};
thread_local HookContext* t_hook = nullptr;

// Installs a context for the length of one dialog call.
class HookScope {
public:
    HookScope(LPCCHOOKPROC hook, void* wide, OPENFILENAMEA* fileAnsi = nullptr)
    {
        m_ctx.hook = hook;
        m_ctx.wide = wide;
        m_ctx.fileAnsi = fileAnsi;
        m_ctx.outer = t_hook;
        t_hook = &m_ctx;
    }
    ~HookScope() { t_hook = m_ctx.outer; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    HookContext m_ctx;
};

bool CopyOpenFileNameAToW(const OPENFILENAMEA& a, OPENFILENAMEW& w);

UINT_PTR CALLBACK HookThunk(HWND h, UINT m, WPARAM w, LPARAM l)
{
    HookContext* ctx = t_hook;
    if (!ctx || !ctx->hook)
        return 0;
    if (m == WM_INITDIALOG)
        return (UINT_PTR)DeliverAnsiToWide((WNDPROC)ctx->hook, h, m, w, (LPARAM)ctx->wide);
    return (UINT_PTR)DeliverAnsiToWide((WNDPROC)ctx->hook, h, m, w, l);
}

} // namespace

bool winshim::WideFileDialogNotify(const NMHDR* hdr, OFNOTIFYW* out, WCHAR* file, int cap)
{
    HookContext* ctx = t_hook;
    if (!hdr || !ctx || !ctx->fileAnsi || (int)hdr->code > (int)CDN_FIRST || (int)hdr->code < (int)CDN_LAST)
        return false;
    const OFNOTIFYA* na = (const OFNOTIFYA*)hdr;
    OPENFILENAMEW* wide = (OPENFILENAMEW*)ctx->wide;
    if (na->hdr.code == CDN_FILEOK)
        CopyOpenFileNameAToW(*ctx->fileAnsi, *wide);
    file[0] = 0;
    if (na->pszFile)
        AnsiToWide(na->pszFile, -1, file, cap);
    *out = OFNOTIFYW{na->hdr, wide, na->pszFile ? file : nullptr};
    return true;
}

namespace {

// A text buffer the dialog fills (2): the caller's text, room for `cap`
// units in a double-byte code page.
class DialogBuffer {
public:
    DialogBuffer(LPCWSTR current, DWORD cap, bool multi = false) : m_buf(current ? 2 * (size_t)cap + 2 : 1)
    {
        if (!current || !m_buf.ok())
            return;
        memset(m_buf.get(), 0, m_buf.size());
        int units = multi ? (int)MultiTextUnits(current) : (int)wcsnlen(current, cap);
        if (units > (int)cap) units = (int)cap;
        if (units)
            WideToAnsi(current, units, m_buf.get(), (int)m_buf.size() - 2, false, nullptr);
        m_p = m_buf.get();
        m_size = (DWORD)m_buf.size() - 2;
    }
    LPSTR get() const { return m_p; }
    DWORD size() const { return m_size; }
    bool ok() const { return m_buf.ok(); }

private:
    Scratch<char> m_buf;
    LPSTR m_p = nullptr;
    DWORD m_size = 0;
};

// (3): a single name or a folder with its names, ended by an empty name.
// Returns false when the converted list does not fit the caller's buffer;
// the buffer then holds the units needed in its first two units.
bool FileListToWide(const char* list, bool multi, LPWSTR out, DWORD cap)
{
    int bytes = multi ? (int)MultiTextBytes(list) : (int)strlen(list) + 1;
    int units = AnsiUnits(list, bytes);
    if ((DWORD)units > cap) {
        if (cap >= 2) {
            DWORD need = (DWORD)units;
            memcpy(out, &need, sizeof(WORD));
        }
        return false;
    }
    MultiByteToWideChar(CP_ACP, 0, list, bytes, out, (int)cap);
    return true;
}

// Brings the dialog's results back (3); false when the chosen file names do
// not fit the caller's buffer (2).
bool CopyOpenFileNameAToW(const OPENFILENAMEA& a, OPENFILENAMEW& w)
{
    bool fits = true;
    if (a.lpstrCustomFilter && w.lpstrCustomFilter && w.nMaxCustFilter) {
        size_t first = strlen(a.lpstrCustomFilter) + 1;
        int units = AnsiUnits(a.lpstrCustomFilter, (int)(first + strlen(a.lpstrCustomFilter + first) + 1));
        if ((DWORD)units <= w.nMaxCustFilter)
            MultiByteToWideChar(CP_ACP, 0, a.lpstrCustomFilter, (int)(first + strlen(a.lpstrCustomFilter + first) + 1),
                                w.lpstrCustomFilter, (int)w.nMaxCustFilter);
    }
    if (a.lpstrFile && w.lpstrFile) {
        bool multi = (a.Flags & OFN_ALLOWMULTISELECT) != 0;
        fits = FileListToWide(a.lpstrFile, multi, w.lpstrFile, w.nMaxFile);
        w.nFileOffset = (WORD)AnsiUnits(a.lpstrFile, a.nFileOffset);
        w.nFileExtension = a.nFileExtension ? (WORD)AnsiUnits(a.lpstrFile, a.nFileExtension) : 0;
    }
    if (a.lpstrFileTitle && w.lpstrFileTitle && w.nMaxFileTitle)
        AnsiToWide(a.lpstrFileTitle, -1, w.lpstrFileTitle, (int)w.nMaxFileTitle);
    w.nFilterIndex = a.nFilterIndex;
    w.Flags = a.Flags;
    return fits;
}

WINBOOL FileDialog(LPOPENFILENAMEW w, bool open)
{
    if (!w || (w->lStructSize != sizeof(OPENFILENAMEW) && w->lStructSize != OPENFILENAME_SIZE_VERSION_400W))
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    Scratch<char> filterBuf(w->lpstrFilter ? 2 * MultiTextUnits(w->lpstrFilter) + 2 : 1);
    if (w->lpstrFilter && filterBuf.ok()) {
        int units = (int)MultiTextUnits(w->lpstrFilter);
        int n = WideToAnsi(w->lpstrFilter, units, filterBuf.get(), (int)filterBuf.size() - 1, false, nullptr);
        filterBuf.get()[n > 0 ? n : 0] = 0;
    }
    bool multi = (w->Flags & OFN_ALLOWMULTISELECT) != 0;
    DialogBuffer custom(w->lpstrCustomFilter, w->nMaxCustFilter, true), file(w->lpstrFile, w->nMaxFile, multi),
        title(w->lpstrFileTitle, w->nMaxFileTitle);
    AnsiArg dir(w->lpstrInitialDir), caption(w->lpstrTitle), ext(w->lpstrDefExt);
    AnsiArg tmpl(IdOrText(), (w->Flags & OFN_ENABLETEMPLATE) ? w->lpTemplateName : nullptr, TextKind::Name);
    if (!filterBuf.ok() || !custom.ok() || !file.ok() || !title.ok() || !dir.ok() || !caption.ok() || !ext.ok())
        return Fail(FALSE, ERROR_NOT_ENOUGH_MEMORY);
    OPENFILENAMEA a{};   // (1)
    a.lStructSize = w->lStructSize == sizeof(OPENFILENAMEW) ? sizeof(OPENFILENAMEA) : OPENFILENAME_SIZE_VERSION_400A;
    a.hwndOwner = w->hwndOwner;
    a.hInstance = w->hInstance;
    a.lpstrFilter = w->lpstrFilter ? filterBuf.get() : nullptr;
    a.lpstrCustomFilter = custom.get();
    a.nMaxCustFilter = custom.size();
    a.nFilterIndex = w->nFilterIndex;
    a.lpstrFile = file.get();
    a.nMaxFile = file.size();
    a.lpstrFileTitle = title.get();
    a.nMaxFileTitle = title.size();
    a.lpstrInitialDir = dir.get();
    a.lpstrTitle = caption.get();
    a.Flags = w->Flags;
    a.lpstrDefExt = ext.get();
    a.lCustData = w->lCustData;
    a.lpfnHook = (w->Flags & OFN_ENABLEHOOK) && w->lpfnHook ? (LPOFNHOOKPROC)HookThunk : nullptr;
    a.lpTemplateName = tmpl.get();
    if (w->lStructSize == sizeof(OPENFILENAMEW))
        a.FlagsEx = w->FlagsEx;
    HookScope scope((LPCCHOOKPROC)w->lpfnHook, w, &a);
    WINBOOL r = open ? ::GetOpenFileNameA(&a) : ::GetSaveFileNameA(&a);
    if (r) {
        if (!CopyOpenFileNameAToW(a, *w))
            return FALSE;
    } else if (!r && a.lpstrFile && w->lpstrFile && w->nMaxFile >= 2 && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
        DWORD need = *(const WORD*)a.lpstrFile;   // bytes; never fewer than the units
        memcpy(w->lpstrFile, &need, sizeof(WORD));
    } else {
        w->nFilterIndex = a.nFilterIndex;
    }
    return r;
}

// The device mode and names of a print or page-setup dialog: the caller's
// wide blocks converted into new 8-bit blocks for the dialog, and the
// dialog's blocks converted back into the caller's (3) (5).
class PrinterBlocks {
public:
    PrinterBlocks(HGLOBAL wideMode, HGLOBAL wideNames)
    {
        mode = DevModeBlockToAnsi(wideMode, &m_failed);
        names = DevNamesBlockToAnsi(wideNames, &m_failed);
    }
    ~PrinterBlocks()
    {
        if (mode) GlobalFree(mode);
        if (names) GlobalFree(names);
    }
    PrinterBlocks(const PrinterBlocks&) = delete;
    PrinterBlocks& operator=(const PrinterBlocks&) = delete;
    bool Failed() const { return m_failed; }
    // Takes the dialog's blocks (a dialog that replaces a block frees the
    // one it was given) and puts their contents into the caller's; false
    // when memory ran out.
    bool Back(HGLOBAL dialogMode, HGLOBAL dialogNames, HGLOBAL& wideMode, HGLOBAL& wideNames)
    {
        mode = dialogMode;
        names = dialogNames;
        bool ok = true;
        if (mode) {
            HGLOBAL back = DevModeBlockToWide(mode, wideMode);
            ok = back != nullptr;
            if (back) wideMode = back;
        }
        if (names) {
            HGLOBAL back = DevNamesBlockToWide(names, wideNames);
            ok = ok && back != nullptr;
            if (back) wideNames = back;
        }
        return ok;
    }
    HGLOBAL mode = nullptr;
    HGLOBAL names = nullptr;

private:
    bool m_failed = false;
};

} // namespace

namespace ansi {

WINBOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW ofn) { return FileDialog(ofn, true); }
WINBOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW ofn) { return FileDialog(ofn, false); }

WINBOOL WINAPI ChooseColorW(LPCHOOSECOLORW w)
{
    if (!w)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    if ((w->Flags & CC_ENABLETEMPLATE) && !IS_INTRESOURCE(w->lpTemplateName))
        KyvReportUnexpected("ChooseColorW with a dialog template given by name");
    AnsiArg tmpl(IdOrText(), (w->Flags & CC_ENABLETEMPLATE) ? w->lpTemplateName : nullptr, TextKind::Name);
    CHOOSECOLORA a{};
    a.lStructSize = sizeof a;
    a.hwndOwner = w->hwndOwner;
    a.hInstance = w->hInstance;
    a.rgbResult = w->rgbResult;
    a.lpCustColors = w->lpCustColors;
    a.Flags = w->Flags;
    a.lCustData = w->lCustData;
    a.lpfnHook = (w->Flags & CC_ENABLEHOOK) && w->lpfnHook ? (LPCCHOOKPROC)HookThunk : nullptr;
    a.lpTemplateName = tmpl.get();
    HookScope scope(w->lpfnHook, w);
    WINBOOL r = ::ChooseColorA(&a);
    w->rgbResult = a.rgbResult;
    w->Flags = a.Flags;
    return r;
}

// The dialog always works on the layer's own 8-bit font description and
// style buffer; both come back converted (3).
WINBOOL WINAPI ChooseFontW(LPCHOOSEFONTW w)
{
    if (!w || !w->lpLogFont)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    LOGFONTA lf{};
    LogFontToAnsi(*w->lpLogFont, lf);
    bool style = (w->Flags & CF_USESTYLE) && w->lpszStyle;
    DialogBuffer styleBuf(style ? w->lpszStyle : nullptr, LF_FACESIZE);
    AnsiArg tmpl(IdOrText(), (w->Flags & CF_ENABLETEMPLATE) ? w->lpTemplateName : nullptr, TextKind::Name);
    CHOOSEFONTA a{};
    a.lStructSize = sizeof a;
    a.hwndOwner = w->hwndOwner;
    a.hDC = w->hDC;
    a.lpLogFont = &lf;
    a.iPointSize = w->iPointSize;
    a.Flags = w->Flags;
    a.rgbColors = w->rgbColors;
    a.lCustData = w->lCustData;
    a.lpfnHook = (w->Flags & CF_ENABLEHOOK) && w->lpfnHook ? (LPCFHOOKPROC)HookThunk : nullptr;
    a.lpTemplateName = tmpl.get();
    a.hInstance = w->hInstance;
    a.lpszStyle = styleBuf.get();
    a.nFontType = w->nFontType;
    a.nSizeMin = w->nSizeMin;
    a.nSizeMax = w->nSizeMax;
    HookScope scope((LPCCHOOKPROC)w->lpfnHook, w);
    WINBOOL r = ::ChooseFontA(&a);
    if (r) {
        LogFontToWide(lf, *w->lpLogFont);
        if (style)
            AnsiToWide(styleBuf.get(), -1, w->lpszStyle, LF_FACESIZE);
        w->iPointSize = a.iPointSize;
        w->rgbColors = a.rgbColors;
        w->nFontType = a.nFontType;
    }
    w->Flags = a.Flags;
    return r;
}

// Device mode and names: the caller's blocks in, new 8-bit blocks for the
// dialog, the results back into the caller's blocks (3) (5).
WINBOOL WINAPI PrintDlgW(LPPRINTDLGW w)
{
    if (!w || w->lStructSize != sizeof *w)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    PrinterBlocks blocks(w->hDevMode, w->hDevNames);
    AnsiArg printTmpl(IdOrText(), (w->Flags & PD_ENABLEPRINTTEMPLATE) ? w->lpPrintTemplateName : nullptr, TextKind::Name);
    AnsiArg setupTmpl(IdOrText(), (w->Flags & PD_ENABLESETUPTEMPLATE) ? w->lpSetupTemplateName : nullptr, TextKind::Name);
    if (blocks.Failed())
        return Fail(FALSE, ERROR_NOT_ENOUGH_MEMORY);
    if ((w->Flags & PD_ENABLESETUPHOOK) && w->lpfnSetupHook)
        KyvReportUnexpected("PrintDlgW with a setup hook (it receives 8-bit messages)");
    PRINTDLGA a{};
    a.lStructSize = sizeof a;
    a.hwndOwner = w->hwndOwner;
    a.hDevMode = blocks.mode;
    a.hDevNames = blocks.names;
    a.Flags = w->Flags;
    a.nFromPage = w->nFromPage;
    a.nToPage = w->nToPage;
    a.nMinPage = w->nMinPage;
    a.nMaxPage = w->nMaxPage;
    a.nCopies = w->nCopies;
    a.hInstance = w->hInstance;
    a.lCustData = w->lCustData;
    a.lpfnPrintHook = (w->Flags & PD_ENABLEPRINTHOOK) && w->lpfnPrintHook ? (LPPRINTHOOKPROC)HookThunk : nullptr;
    a.lpfnSetupHook = (LPSETUPHOOKPROC)w->lpfnSetupHook;
    a.lpPrintTemplateName = printTmpl.get();
    a.lpSetupTemplateName = setupTmpl.get();
    a.hPrintTemplate = w->hPrintTemplate;
    a.hSetupTemplate = w->hSetupTemplate;
    HookScope scope((LPCCHOOKPROC)w->lpfnPrintHook, w);
    WINBOOL r = ::PrintDlgA(&a);
    w->hDC = a.hDC;
    w->Flags = a.Flags;
    w->nFromPage = a.nFromPage;
    w->nToPage = a.nToPage;
    w->nMinPage = a.nMinPage;
    w->nMaxPage = a.nMaxPage;
    w->nCopies = a.nCopies;
    if (!blocks.Back(a.hDevMode, a.hDevNames, w->hDevMode, w->hDevNames))
        r = Fail(FALSE, ERROR_NOT_ENOUGH_MEMORY);
    return r;
}

WINBOOL WINAPI PageSetupDlgW(LPPAGESETUPDLGW w)
{
    if (!w || w->lStructSize != sizeof *w)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    PrinterBlocks blocks(w->hDevMode, w->hDevNames);
    AnsiArg tmpl(IdOrText(), (w->Flags & PSD_ENABLEPAGESETUPTEMPLATE) ? w->lpPageSetupTemplateName : nullptr,
                 TextKind::Name);
    if (blocks.Failed())
        return Fail(FALSE, ERROR_NOT_ENOUGH_MEMORY);
    if ((w->Flags & PSD_ENABLEPAGEPAINTHOOK) && w->lpfnPagePaintHook)
        KyvReportUnexpected("PageSetupDlgW with a paint hook");
    PAGESETUPDLGA a{};
    a.lStructSize = sizeof a;
    a.hwndOwner = w->hwndOwner;
    a.hDevMode = blocks.mode;
    a.hDevNames = blocks.names;
    a.Flags = w->Flags;
    a.ptPaperSize = w->ptPaperSize;
    a.rtMinMargin = w->rtMinMargin;
    a.rtMargin = w->rtMargin;
    a.hInstance = w->hInstance;
    a.lCustData = w->lCustData;
    a.lpfnPageSetupHook =
        (w->Flags & PSD_ENABLEPAGESETUPHOOK) && w->lpfnPageSetupHook ? (LPPAGESETUPHOOK)HookThunk : nullptr;
    a.lpfnPagePaintHook = w->lpfnPagePaintHook;
    a.lpPageSetupTemplateName = tmpl.get();
    a.hPageSetupTemplate = w->hPageSetupTemplate;
    HookScope scope((LPCCHOOKPROC)w->lpfnPageSetupHook, w);
    WINBOOL r = ::PageSetupDlgA(&a);
    w->Flags = a.Flags;
    w->ptPaperSize = a.ptPaperSize;
    w->rtMinMargin = a.rtMinMargin;
    w->rtMargin = a.rtMargin;
    if (!blocks.Back(a.hDevMode, a.hDevNames, w->hDevMode, w->hDevNames))
        r = Fail(FALSE, ERROR_NOT_ENOUGH_MEMORY);
    return r;
}

// ---- printing ---------------------------------------------------------------------

namespace {
// A device mode in 8-bit form with its driver bytes, for one call.
class AnsiDevMode {
public:
    explicit AnsiDevMode(const DEVMODEW* w) : m_buf(w ? DevModeBytesAsAnsi(*w) + sizeof(DEVMODEA) : 1)
    {
        if (!w || !m_buf.ok())
            return;
        memset(m_buf.get(), 0, m_buf.size());
        DevModeToAnsi(*w, *(DEVMODEA*)m_buf.get());
        m_p = (DEVMODEA*)m_buf.get();
    }
    DEVMODEA* get() const { return m_p; }
    bool ok() const { return m_buf.ok(); }

private:
    Scratch<char> m_buf;
    DEVMODEA* m_p = nullptr;
};
} // namespace

HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode)
{
    AnsiArg d(driver, TextKind::Name), v(device, TextKind::Name), p(port, TextKind::Name);
    AnsiDevMode m(mode);
    if (!AllExact(d, v, p))
        return nullptr;
    if (!m.ok())
        return Fail((HDC) nullptr, ERROR_NOT_ENOUGH_MEMORY);
    return ::CreateDCA(d.get(), v.get(), p.get(), m.get());
}

HDC WINAPI ResetDCW(HDC dc, const DEVMODEW* mode)
{
    AnsiDevMode m(mode);
    if (!m.ok())
        return Fail((HDC) nullptr, ERROR_NOT_ENOUGH_MEMORY);
    return ::ResetDCA(dc, m.get());
}

int WINAPI StartDocW(HDC dc, const DOCINFOW* info)
{
    if (!info)
        return Fail(0, ERROR_INVALID_PARAMETER);
    AnsiArg name(info->lpszDocName), output(info->lpszOutput, TextKind::Name), type(info->lpszDatatype);
    if (!AllExact(output))
        return 0;
    DOCINFOA a{};
    a.cbSize = sizeof a;
    a.lpszDocName = name.get();
    a.lpszOutput = output.get();
    a.lpszDatatype = type.get();
    a.fwType = info->fwType;
    return ::StartDocA(dc, &a);
}

// Mode 0 answers the size of the wide device mode; otherwise the input is
// converted and the output comes back converted.
LONG WINAPI DocumentPropertiesW(HWND hwnd, HANDLE printer, LPWSTR device, PDEVMODEW out, PDEVMODEW in, DWORD mode)
{
    AnsiArg name(device, TextKind::Name);
    if (!AllExact(name))
        return -1;
    LONG size = ::DocumentPropertiesA(hwnd, printer, name.get(), nullptr, nullptr, 0);
    if (size <= 0)
        return size;
    if (mode == 0)
        return size + (LONG)(sizeof(DEVMODEW) - sizeof(DEVMODEA));
    AnsiDevMode input((mode & DM_IN_BUFFER) ? in : nullptr);
    Scratch<char> output((size_t)size);
    if (!input.ok() || !output.ok())
        return -1;
    memset(output.get(), 0, output.size());
    bool wantOut = (mode & DM_OUT_BUFFER) && out;
    LONG r = ::DocumentPropertiesA(hwnd, printer, name.get(), wantOut ? (PDEVMODEA)output.get() : nullptr,
                                   input.get(), mode);
    if (r >= 0 && wantOut)
        DevModeToWide(*(const DEVMODEA*)output.get(), *out);
    return r;
}

} // namespace ansi
