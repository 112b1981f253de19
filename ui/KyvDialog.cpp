// ui/KyvDialog.cpp
// Dialog font, rescaling, context help and IME modes (see KyvDialog.h,
// (1) to (4)).
#include "ui/KyvDialog.h"
#include "base/ScopedHandles.h"

#include <htmlhelp.h>
#include <imm.h>

#include "ui/AppServices.h"
#include "ui/EditFieldFont.h"
#include "ui/FontFaces.h"
#include "ui/Options.h"

// Dialogs get the configured font in OnInitDialog: the font is created, set on the window and
// passed to ScaleWindowToFont, which resizes the window and its direct children by the ratio of
// old to new metrics. From then until OnDestroy, m_bFontApplied lets text changes seen in
// WindowProc refit single edit fields. F1 and context-menu requests go through an id check and end
// in ShowHtmlHelp, whose remembered caller is shared by all dialogs; when the ids fail the check,
// the dialog sends itself WM_COMMANDHELP. The IME functions are independent of the dialog class
// and work on a window handle.
IMPLEMENT_DYNAMIC(CKyvDialog, CDialog)

// ---- Dialog font --------------------------------------------------------

int DialogFontHeight(int points, int dpi)
{
    // 10 points at 96 dpi: 9600 / 72 = 133, plus 5 is 138, and 138 / 10 gives 13 pixels.
    return (points * dpi * 10 / 72 + 5) / 10;
}

BOOL CreateDialogFont(CFont& font, BYTE charset)
{
    scoped::WindowDc screenOwner(nullptr);
    HDC screen = screenOwner.Get();
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    std::wstring face;
    unsigned short points = 0;
    GetDialogFontSetting(face, points);
    int h = DialogFontHeight(points, dpi);
    // The old font goes first, so a failed creation leaves the object empty and not holding the
    // earlier font.
    font.DeleteObject();
    // The minus sign asks GDI for a character height; a positive value would mean the cell height,
    // which includes internal leading.
    return font.CreateFont(-h, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

namespace {

struct FontMetrics {
    int avgWidth;     // average width of the letters A-Z and a-z, pixels
    int lineHeight;   // character height + external leading
};

// The average width is the one dialog units are made of (the extent of the
// 52 letters over 52, rounded), not the font's own average character
// width: faces give that figure very differently (Wine's Tahoma gives 7
// where its letters average 6, its Arial 6 where they average 7), and a
// dialog scaled by it to a wider face cut its captions.
FontMetrics MeasureFont(HDC dc, HFONT font)
{
    // A window still using the system font answers WM_GETFONT with null; the font already in the
    // DC is then measured.
    if (font)
        ::SelectObject(dc, font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, kLetters, 52, &extent);
    // Halves round up: an extent of 338 gives 338 / 26 = 13, plus 1 is 14, halved 7 (exactly 6.5).
    // An extent of 313 gives 6.
    const int average = extent.cx > 0 ? (int)(extent.cx / 26 + 1) / 2 : tm.tmAveCharWidth;
    return {average, tm.tmHeight + tm.tmExternalLeading};
}

} // namespace

// Keeps (4). Scales by the ratio of the two fonts' dialog-unit widths (the
// letters A-Z and a-z averaged, see MeasureFont) and of their line heights.
void ScaleWindowToFont(HWND hwnd, HFONT font, int mode)
{
    if (!hwnd)
        return;
    scoped::WindowDc dcOwner(hwnd);
    HDC dc = dcOwner.Get();
    HGDIOBJ first = ::GetCurrentObject(dc, OBJ_FONT);
    FontMetrics o = MeasureFont(dc, (HFONT)::SendMessageW(hwnd, WM_GETFONT, 0, 0));
    FontMetrics n = MeasureFont(dc, font);
    ::SelectObject(dc, first);
    // The old metrics are the divisors below, so a zero in either turns scaling off while the font
    // is still set.
    bool scale = o.avgWidth > 0 && o.lineHeight > 0;

    if (scale && mode != 2) {
        RECT w, c;
        ::GetWindowRect(hwnd, &w);
        ::GetClientRect(hwnd, &c);
        // Only the client area scales; the frame thickness fx, fy is added back unchanged. A
        // client width of 300 with averages 6 and 7 becomes 7 * 300 / 6 = 350.
        int cw = n.avgWidth * c.right / o.avgWidth;
        int ch = c.bottom * n.lineHeight / o.lineHeight;
        int fx = (w.right - w.left) - (c.right - c.left);
        int fy = (w.bottom - w.top) - (c.bottom - c.top);
        int left = w.left, top = w.top;
        if (mode == 0) {
            // Half of the growth goes to each side: from 300 to 350 the left edge moves 25 pixels
            // to the left.
            left = w.left - (cw - c.right) / 2;
            top = w.top - (ch - c.bottom) / 2;
        }
        ::MoveWindow(hwnd, left, top, cw + fx, ch + fy, TRUE);
    }
    ::SendMessageW(hwnd, WM_SETFONT, (WPARAM)font, TRUE);

    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageW(child, WM_SETFONT, (WPARAM)font, TRUE);
        if (!scale)
            continue;
        RECT r;
        ::GetWindowRect(child, &r);
        wchar_t cls[32] = L"";
        ::GetClassNameW(child, cls, 32);
        if (wcscmp(cls, L"COMBOBOX") == 0) {
            RECT dropped;
            if (::SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dropped)) {
                r.right = dropped.right;
                r.bottom = dropped.bottom;
            }
        } else if (wcscmp(cls, L"EDIT") == 0) {
            ::SendMessageW(child, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
        }
        ::MapWindowPoints(nullptr, hwnd, (POINT*)&r, 2);
        // Each edge is scaled by itself and the size taken from the difference, so two controls
        // meeting at x = 50 still meet, both at 58 for averages 6 and 7. Scaling widths instead
        // could open gaps by truncation.
        int left = n.avgWidth * r.left / o.avgWidth;
        int right = r.right * n.avgWidth / o.avgWidth;
        int top = r.top * n.lineHeight / o.lineHeight;
        int bottom = r.bottom * n.lineHeight / o.lineHeight;
        ::MoveWindow(child, left, top, right - left, bottom - top, TRUE);
    }
}

HFONT ApplyDialogFont(CWnd* pWnd, CFont* font)
{
    if (!pWnd || !pWnd->m_hWnd || !font)
        return nullptr;
    if (!CreateDialogFont(*font, GetDialogCharset()))
        return nullptr;
    HFONT previous = (HFONT)pWnd->SendMessage(WM_GETFONT);
    pWnd->SendMessage(WM_SETFONT, (WPARAM)font->m_hObject, TRUE);
    ScaleWindowToFont(pWnd->m_hWnd, *font, 0);
    return previous;
}

BYTE GetCharsetForCodePage(UINT codePage)
{
    static const struct { UINT cp; BYTE set; } table[] = {
        {874, 222}, {932, 128}, {936, 134}, {949, 129}, {950, 136}, {1250, 238}, {1251, 204},
        {1252, 0}, {1253, 161}, {1254, 162}, {1255, 177}, {1256, 178}, {1257, 186}, {1258, 163},
        {1361, 130},
    };
    for (const auto& e : table)
        if (e.cp == codePage)
            return e.set;
    // 0 is a real result (code page 1252), so a code page not in the table, such as 65001, is
    // reported as 255.
    return 255;
}

BYTE GetCharsetForCodePage() { return GetCharsetForCodePage(::GetACP()); }

// ---- Context help -------------------------------------------------------

bool IsControlHelpValid(uint32_t templateId, uint32_t controlId)
{
    // A control id of -1 arrives as 0xFFFFFFFF after the unsigned cast and fails the upper bound,
    // as does 0xFFFF.
    return templateId >= 1 && templateId < 327670 && controlId >= 1 && controlId <= 0xFFFE;
}

namespace {
HWND g_lastHelpCaller = nullptr;   // replaced, never cleared (2)
}

void ShowControlHelp(HWND caller, UINT command, uint32_t controlId, uint32_t contextId)
{
    DWORD table[4] = {controlId, contextId, 0, 0};
    ShowHtmlHelp(caller, AfxGetHelpFilePath(), command, (DWORD_PTR)table);
}

int ShowHelpInfoControlHelp(const HELPINFO* pHelpInfo, uint32_t templateId)
{
    if (!pHelpInfo || pHelpInfo->iContextType != HELPINFO_WINDOW)
        return -1;
    const uint32_t controlId = (uint32_t)pHelpInfo->iCtrlId;
    if (!IsControlHelpValid(templateId, controlId))
        return 0;
    ShowControlHelp((HWND)pHelpInfo->hItemHandle, HH_TP_HELP_WM_HELP, controlId,
                    MakeControlHelpId(templateId, controlId));
    return 1;
}

ContextHelpOutcome ShowContextMenuHelp(HWND hwnd, CWnd* clicked, POINT screen, uint32_t helpId,
                                       bool enabledOnly)
{
    POINT client = screen;
    ::ScreenToClient(hwnd, &client);
    // A click on the caption bar has a negative y here and must reach default handling, which
    // opens the window menu.
    if (client.x < 0 || client.y < 0)
        return kContextDefault;
    if (!clicked)
        return kContextNone;
    HWND target = clicked->m_hWnd;
    // Disabled controls get no mouse input, so a click on one is reported for the dialog itself;
    // CWP_ALL makes the lookup include disabled and hidden children.
    if (target == hwnd) {
        HWND child = ::ChildWindowFromPointEx(hwnd, client, CWP_ALL);
        target = child ? child : hwnd;
    }
    uint32_t controlId = target == hwnd ? 0 : (uint32_t)::GetDlgCtrlID(target);   // a top-level dialog has no control id
    if (!IsControlHelpValid(helpId, controlId) || (enabledOnly && !::IsWindowEnabled(target)))
        return kContextCommandHelp;
    ShowControlHelp(clicked->m_hWnd, HH_TP_HELP_CONTEXTMENU, controlId, MakeControlHelpId(helpId, controlId));
    return kContextShown;
}

int ShowHtmlHelp(HWND hwndCaller, LPCWSTR file, UINT command, DWORD_PTR data)
{
    // Controls count as callers of their own: help for a second control of the same dialog closes
    // the first one's window.
    if (hwndCaller != g_lastHelpCaller) {
        AfxHtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
        g_lastHelpCaller = hwndCaller;
    }
    AfxHtmlHelp(hwndCaller, file, command, data);
    return 1;
}

void ShowControlContextHelp(CWnd* pControl)
{
    if (!pControl || !pControl->m_hWnd)
        return;
    HWND parent = ::GetParent(pControl->m_hWnd);
    if (!parent)
        return;
    // Stays 0 when no branch below finds a template, and IsControlHelpValid then refuses it, so
    // nothing is shown.
    UINT templateId = 0;
    CWnd* pParent = CWnd::FromHandlePermanent(parent);
    // This test must precede the one for CDialog, the base class, which accepts child windows only
    // and would leave a top-level dialog without a template id.
    if (CKyvDialog* pDlg = dynamic_cast<CKyvDialog*>(pParent)) {
        templateId = pDlg->GetTemplateId();
    } else if (dynamic_cast<CComboBox*>(pParent)) {
        // A combo box's edit: the template of the dialog that owns the combo.
        CWnd* pOwner = pParent->GetOwner();
        CWnd* pDialog = pOwner ? pOwner->GetOwner() : nullptr;
        if (CKyvDialog* pDlg = dynamic_cast<CKyvDialog*>(CWnd::FromHandlePermanent(pDialog ? pDialog->m_hWnd : nullptr)))
            templateId = pDlg->GetTemplateId();
    } else if (CDialog* pPage = dynamic_cast<CDialog*>(pParent)) {
        if (::GetWindowLongW(parent, GWL_STYLE) & WS_CHILD)   // a property page
            templateId = pPage->GetTemplateId();
    }
    UINT id = (UINT)pControl->GetDlgCtrlID();
    if (IsControlHelpValid(templateId, id))
        ShowControlHelp(pControl->m_hWnd, HH_TP_HELP_CONTEXTMENU, id, MakeControlHelpId(templateId, id));
}

// ---- IME ----------------------------------------------------------------

namespace {
bool JapaneseKeyboard() { return LOWORD((UINT_PTR)::GetKeyboardLayout(0)) == 0x0411; }
}

int SetImeModeForField(HWND hwnd, int kind)
{
    DWORD conversion;
    switch (kind) {
    case 1: conversion = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE; break;
    // Without a Japanese keyboard, katakana fields get the same mode as kind 1.
    case 2: conversion = JapaneseKeyboard() ? (IME_CMODE_NATIVE | IME_CMODE_KATAKANA)
                                            : (IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE); break;
    case 3: conversion = 0; break;
    default: return 0;
    }
    return SetImeConversion(hwnd, conversion, 0x0B, IME_SMODE_AUTOMATIC, IME_SMODE_AUTOMATIC);
}

int SetImeConversion(HWND hwnd, DWORD conversion, DWORD conversionMask, DWORD sentence, DWORD sentenceMask)
{
    if (!::IsWindow(hwnd))
        return 0;
    HIMC imc = ::ImmGetContext(hwnd);
    if (!imc)
        return 0;
    DWORD curConv = 0, curSent = 0;
    int result = ::ImmGetConversionStatus(imc, &curConv, &curSent);
    // Bits outside the mask keep their current value: with mask 0x0B, current 0x19 and conversion
    // 0 the result is 0x10.
    DWORD newConv = conversion | (curConv & ~conversionMask);
    DWORD newSent = sentence | (curSent & ~sentenceMask);
    // When nothing would change, the IME is left alone and the result is that of the status query.
    if (newConv != curConv || newSent != curSent) {
        result = ::ImmSetConversionStatus(imc, newConv, newSent);
        // On a Japanese keyboard the IME is opened for native input and closed for alphanumeric,
        // but only when a mode has changed.
        if (JapaneseKeyboard())
            ::ImmSetOpenStatus(imc, (newConv & IME_CMODE_NATIVE) ? TRUE : FALSE);
    }
    ::ImmReleaseContext(hwnd, imc);
    return result;
}

// ---- CKyvDialog ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CKyvDialog, CDialog)
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CKyvDialog::CKyvDialog() = default;

CKyvDialog::CKyvDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CKyvDialog::~CKyvDialog()
{
    // This cannot be left to the base destructor: m_font and m_fieldFonts are destroyed before it
    // runs.
    if (m_hWnd)
        DestroyWindow();   // OnDestroy gives the previous font back first (3)
}

// Keeps (3).
BOOL CKyvDialog::OnInitDialog()
{
    // The base call moves data into the fields while m_bFontApplied is still 0, so FitEditFont
    // skips those changes; FitAll makes up for them once the font is set.
    CDialog::OnInitDialog();
    if (CreateDialogFont(m_font, GetDialogCharset())) {
        m_hPrevFont = (HFONT)SendMessage(WM_GETFONT);
        SendMessage(WM_SETFONT, (WPARAM)m_font.m_hObject, TRUE);
        ScaleWindowToFont(m_hWnd, m_font, 0);
        m_bFontApplied = 1;
    }
    m_interfaceCharset = GetCharsetForUILanguage(ReadLanguageUISetting());
    if (m_bFontApplied)
        m_fieldFonts.FitAll(m_hWnd, (HFONT)m_font.m_hObject, m_interfaceCharset);   // (5) for the filled fields
    // TRUE leaves the initial focus to the system; a derived dialog that sets the focus itself has
    // to return FALSE.
    return TRUE;
}

// A field's text changes (typed, or set by the dialog): (5).
LRESULT CKyvDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is the control's window and is zero for menu and accelerator commands. The fit comes
    // before the dialog's own handler, which therefore runs with the new font in place.
    if (message == WM_COMMAND && ChangesFieldText(HIWORD(wParam)) && lParam)
        FitEditFont((HWND)lParam, HIWORD(wParam));
    return CDialog::WindowProc(message, wParam, lParam);
}

// Keeps (5) and (3) of EditFieldFont.h.
void CKyvDialog::FitEditFont(HWND edit, UINT notification)
{
    if (m_bFontApplied)
        m_fieldFonts.Fit(m_hWnd, edit, (HFONT)m_font.m_hObject, m_interfaceCharset, notification);
}

void CKyvDialog::OnDestroy()
{
    Default();
    if (m_bFontApplied) {
        // The window must stop using m_font before it is deleted. Clearing the flag also stops
        // fitting for text changes that arrive later.
        SendMessage(WM_SETFONT, (WPARAM)m_hPrevFont, TRUE);
        m_bFontApplied = 0;
        m_font.DeleteObject();
        m_hPrevFont = nullptr;
    }
}

// Keeps (1).
BOOL CKyvDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // Only 0 leads to command help; -1, for a request such as one from a menu item, ends here
    // without any.
    if (ShowHelpInfoControlHelp(pHelpInfo, GetTemplateId()) == 0)
        SendMessage(WM_COMMANDHELP, 0, 0);   // through the message map: a dialog may give its own context
    return TRUE;
}

void CKyvDialog::OnContextMenu(CWnd* pWnd, CPoint point)
{
    switch (ShowContextMenuHelp(m_hWnd, pWnd, point, GetTemplateId(), false)) {
    case kContextDefault: Default(); break;
    case kContextCommandHelp: SendMessage(WM_COMMANDHELP, 0, 0); break;
    default: break;
    }
}

LRESULT CKyvDialog::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    // The signed casts keep coordinates left of or above the client area negative: 0xFFF6 becomes
    // -10, not 65526.
    POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
    HWND child = ::ChildWindowFromPoint(m_hWnd, pt);
    if (m_nIDHelp == 0 || !child || child == m_hWnd)
        return 0;
    // Unlike the other help paths, the context id is the one stored on the child window and not
    // built from the template, and IsControlHelpValid is not asked.
    ShowControlHelp(child, HH_TP_HELP_WM_HELP, (uint32_t)::GetDlgCtrlID(child),
                    ::GetWindowContextHelpId(child));
    return -2;
}

LRESULT CKyvDialog::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    if (m_pHelpOwner && m_pHelpOwner->m_hWnd) {
        // The owner serves only as the calling window; the topic comes from this dialog's
        // m_nIDHelp, offset into the range for dialog resources.
        ShowHtmlHelp(m_pHelpOwner->m_hWnd, AfxGetHelpFilePath(), HH_HELP_CONTEXT,
                     AFX_HID_BASE_RESOURCE + m_nIDHelp);
        return TRUE;
    }
    return CDialog::OnCommandHelp(wParam, lParam);
}
