// ui/KyvDialog.h
// The dialog base of the program: every dialog shows its texts in the one
// user-chosen dialog font, with its controls rescaled in proportion, and
// offers context help for each control. Also the routines behind that
// (dialog font, rescaling, help ids, HTML Help with one open caller), the
// IME modes of text fields and the GDI character set of the code page.
// Invariants:
//  (1) a control's help context id is MakeControlHelpId(template, control),
//      given only for a template id in 1..327669 and a control id in
//      1..0xFFFE; otherwise the dialog's command help stands in;
//  (2) help for a new calling window first closes every help window opened
//      for the previous one;
//  (3) a dialog holds its font from OnInitDialog until WM_DESTROY, where the
//      previous font goes back before the dialog font is deleted; a font
//      that cannot be created leaves the template's font, unscaled;
//  (4) rescaling forms every product before its division; all quotients
//      truncate toward zero; a font whose metrics read as zero is set
//      without rescaling;
//  (5) an edit field (plain or a combo box's) whose text changes gets
//      the face of its text's language (EditFieldFont.h) at the dialog
//      font's size; the fonts so made live as long as the dialog object,
//      so they outlast the fields.
// Calls: afx window layer, HTML Help through AfxHtmlHelp, imm32.
#ifndef KYV_UI_KYVDIALOG_H
#define KYV_UI_KYVDIALOG_H

#include "afx/afxwin.h"
#include "ui/EditFieldFont.h"

#include <cstdint>

// ---- Dialog font --------------------------------------------------------
// Character height of a point size at a resolution: p x dpi / 72 rounded at
// its first decimal ((p x dpi x 10 / 72 + 5) / 10).
int DialogFontHeight(int points, int dpi);
// Creates the dialog font into `font` (deleting what it held) with the
// given character set; FALSE when it cannot be created.
BOOL CreateDialogFont(CFont& font, BYTE charset);
// Puts the font on the window and each direct child and rescales them;
// mode 0 keeps the window's centre, 1 its top-left corner, 2 its size.
void ScaleWindowToFont(HWND hwnd, HFONT font, int mode);
// Creates the dialog font into `font`, sets it on the window and rescales
// (mode 0); returns the window's previous font, or null when the window or
// the font object is null or the font cannot be created.
HFONT ApplyDialogFont(CWnd* pWnd, CFont* font);
// GDI character set of the system ANSI code page.
BYTE GetCharsetForCodePage();
BYTE GetCharsetForCodePage(UINT codePage);

// ---- Context help -------------------------------------------------------
inline uint32_t MakeControlHelpId(uint32_t templateId, uint32_t controlId)
{
    return ((templateId + 0x8000u) << 16) + controlId;
}
// True when both ids qualify for control help (1).
bool IsControlHelpValid(uint32_t templateId, uint32_t controlId);
// HTML Help with the close-all rule (2); returns 1.
int ShowHtmlHelp(HWND hwndCaller, LPCWSTR file, UINT command, DWORD_PTR data);
// Context-menu help of one control of a program dialog or page.
void ShowControlContextHelp(CWnd* pControl);
// HTML Help for one control with a one-pair id table (control id, context
// id) ended by (0, 0); command HH_TP_HELP_WM_HELP or HH_TP_HELP_CONTEXTMENU.
void ShowControlHelp(HWND caller, UINT command, uint32_t controlId, uint32_t contextId);
// Context-menu help of a dialog, sheet or page (window hwnd, help id or
// template id helpId). The window concerned is the clicked one, or for a
// click on the window's own background the child under the point (the
// window itself, control id 0, where none lies). When its ids qualify (and,
// with enabledOnly, it is enabled) its help is shown here.
// F1 help of a control of a dialog or page (template id templateId): when
// the help request names a window and its ids qualify, that control's help
// is shown. 1 shown; 0 a window whose ids don't qualify (the caller may show
// its command help); -1 the request names no window.
int ShowHelpInfoControlHelp(const HELPINFO* pHelpInfo, uint32_t templateId);

enum ContextHelpOutcome {
    kContextDefault,       // point left of or above the client area: default handling
    kContextNone,          // nothing was clicked: nothing to do
    kContextShown,         // control help shown
    kContextCommandHelp,   // no control help: the caller shows its command help
};
ContextHelpOutcome ShowContextMenuHelp(HWND hwnd, CWnd* clicked, POINT screen, uint32_t helpId,
                                       bool enabledOnly);

// ---- IME ----------------------------------------------------------------
// Field kinds: 1 native full shape, 2 katakana on a Japanese keyboard,
// 3 alphanumeric. 0 for any other kind.
int SetImeModeForField(HWND hwnd, int kind);
int SetImeConversion(HWND hwnd, DWORD conversion, DWORD conversionMask, DWORD sentence,
                     DWORD sentenceMask);

// ---- The dialog base ----------------------------------------------------
class CKyvDialog : public CDialog {
    DECLARE_DYNAMIC(CKyvDialog)
public:
    CKyvDialog();
    explicit CKyvDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CKyvDialog() override;

    CFont m_font;                     // the dialog font; empty until initialisation
    HFONT m_hPrevFont = nullptr;      // the font before the dialog font (not owned)
    int m_bFontApplied = 0;           // 1 while the dialog font is set
    CWnd* m_pHelpOwner = nullptr;     // window whose help F1 uses; null = none

    BOOL OnInitDialog() override;
    void OnOK() override { CDialog::OnOK(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keeps (5) for one field, after its notification (0 for none).
    void FitEditFont(HWND edit, UINT notification = 0);

    void OnDestroy();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    BYTE m_interfaceCharset = 0;   // character set of the interface's language
    CEditFieldFonts m_fieldFonts;   // (5)
};

#endif
