// afx/Wnd.h
// CWnd, the class library's window: one C++ object per window handle, the
// window procedure that routes messages through the object's message map,
// subclassing of system controls, and the window operations the program
// calls. Window text goes through the program's private text messages
// (winshim/TextMessages.h) so own controls hand over UTF-16 unchanged.
// Invariants:
//  (1) the permanent map holds exactly the windows attached to an object
//      (Attach, SubclassWindow, CreateEx, dialog creation); an object is
//      removed from it by Detach or on WM_NCDESTROY, before PostNcDestroy;
//  (2) FromHandle never returns null for a non-null handle: a window without
//      an object gets a temporary one, deleted at the next idle time, which
//      is never subclassed;
//  (3) a message the map does not handle goes to the window procedure the
//      window had before it was subclassed (m_pfnSuper), else DefWindowProc;
//  (4) GetWindowText/SetWindowText of a window that does not answer the
//      private text messages (a system control, a dialog frame) fall back
//      to the standard window-text messages, so such windows are never
//      silently read as empty or left unchanged;
//  (5) a top-level window of the library (frame, dialog, property sheet,
//      the hooked system dialogs) is shown for the first time wholly inside
//      the work area of the screen its owner is on (its own screen when it
//      has no owner), wherever its creator, a template offset or a saved
//      position put it: the move happens in the window procedure, at the
//      showing, so no caller has to remember it.
// Calls: user32; winshim for the text messages.
#ifndef KYV_AFX_WND_H
#define KYV_AFX_WND_H

#include "afx/CmdTarget.h"
#include "afx/Gdi.h"
#include "afx/Menu.h"

#include <commctrl.h>

class CWnd;
class CDataExchange;
class CMenu;
class CFrameWnd;
struct CCreateContext;

// ---- Window text through the private messages, with fallback (4) ----
// TRUE when the window answers the private text messages.
BOOL AfxWindowAnswersTextU(HWND hwnd);
// The window's whole text.
void AfxGetWindowText(HWND hwnd, CString& text);
// Sets the text; with ifChanged, nothing is sent when the window already
// holds exactly that text.
void AfxSetWindowText(HWND hwnd, LPCWSTR text, BOOL ifChanged);

// ---- Placement on the screen (5) ----
// The work area of the screen `owner` is on; without an owner, of the
// screen nearest to `rect`.
RECT AfxWorkAreaOf(HWND owner, const RECT& rect);
// Moves `rect` (screen coordinates) wholly inside `area`, keeping its size
// where it fits and cutting it to the area's size where it does not.
// Returns true when the rectangle changed.
bool AfxFitRectToArea(RECT& rect, const RECT& area);
// Moves a top-level window wholly inside the work area of its owner's
// screen; a child, minimised or maximised window is left as it is.
void AfxFitWindowToWorkArea(HWND hwnd);

// ---- Help and message-box services of the class library ----
// HtmlHelp through a replaceable procedure (tests record the calls; the
// default loads the system's help viewer on first use).
typedef HWND (*AFX_HTMLHELP_PROC)(HWND hwndCaller, LPCWSTR file, UINT command, DWORD_PTR data);
AFX_HTMLHELP_PROC AfxSetHtmlHelpProc(AFX_HTMLHELP_PROC proc);
HWND AfxHtmlHelp(HWND hwndCaller, LPCWSTR file, UINT command, DWORD_PTR data);
// Help file of the application (empty until set).
void AfxSetHelpFilePath(LPCWSTR path);
LPCWSTR AfxGetHelpFilePath();
// The class library's own messages (data exchange) go through this
// procedure; the program installs its message box. Default: MessageBoxW.
typedef int (*AFX_MESSAGEBOX_PROC)(HWND owner, LPCWSTR text, UINT type);
AFX_MESSAGEBOX_PROC AfxSetMessageBoxProc(AFX_MESSAGEBOX_PROC proc);
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK);
int AfxMessageBox(UINT idText, UINT type = MB_OK);

// Window procedure of every window with an object.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Frees the temporary objects of FromHandle (window, DC, GDI); called at idle.
void AfxDeleteTempMaps();
// Registers (once) and returns a window class of the library with the
// given class style, cursor, background brush and icon.
LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                            HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;          // null when no window is attached
    WNDPROC m_pfnSuper = nullptr;   // procedure before subclassing; null = DefWindowProc

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // ---- Handle map (1), (2) ----
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- Creation and destruction ----
    virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName,
                          DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT_PTR nIDorMenu,
                          LPVOID lpParam = nullptr);
    // A child window; pContext reaches WM_CREATE as lpCreateParams (views
    // take their document from it).
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    // Called by CreateEx before the window is made; a class may change the
    // class name, styles and place. FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    virtual BOOL DestroyWindow();
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // ---- Messages ----
    LRESULT SendMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, m, w, l); }
    BOOL PostMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageW(m_hWnd, m, w, l); }
    // The message being handled, passed on to the default handling.
    LRESULT Default();
    static const MSG* GetCurrentMessage();
    // With bOnlyPerm only windows attached to an object get the message;
    // the walk still goes through the others' children.
    void SendMessageToDescendants(UINT m, WPARAM w, LPARAM l, BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);

    // ---- Text (4) ----
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int nMaxCount) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCWSTR text);
    int GetDlgItemText(int nID, CString& text) const;
    void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, value, bSigned); }
    UINT GetDlgItemInt(int nID, BOOL* ok = nullptr, BOOL bSigned = TRUE) const
    { return ::GetDlgItemInt(m_hWnd, nID, ok, bSigned); }

    // ---- Fonts ----
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // ---- Geometry ----
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, nullptr, (POINT*)r, 2); }
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const { ::MapWindowPoints(nullptr, m_hWnd, (POINT*)r, 2); }
    void MoveWindow(int x, int y, int w, int h, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, bRepaint); }
    void MoveWindow(LPCRECT r, BOOL bRepaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint); }
    BOOL SetWindowPos(const CWnd* pAfter, int x, int y, int cx, int cy, UINT flags)
    { return ::SetWindowPos(m_hWnd, pAfter ? pAfter->m_hWnd : nullptr, x, y, cx, cy, flags); }
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
    CWnd* ChildWindowFromPoint(POINT p, UINT flags) const { return FromHandle(::ChildWindowFromPointEx(m_hWnd, p, flags)); }

    // ---- State ----
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT r, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, r, bErase); }
    void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    DWORD GetStyle() const { return (DWORD)::GetWindowLongW(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongW(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT nFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    UINT_PTR SetTimer(UINT_PTR id, UINT ms) { return ::SetTimer(m_hWnd, id, ms, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // ---- Relatives ----
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // The owner set by SetOwner, else the system owner, else the parent.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwner) { m_hWndOwner = pOwner ? pOwner->m_hWnd : nullptr; }
    // The nearest frame window above this one (null when none); the
    // top-level one for GetTopLevelFrame.
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    // The descendant with that id, searched breadth first; with bOnlyPerm
    // only windows attached to an object count.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    // The menu bar (a temporary wrapper) and its redraw.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
    // The top-level window a modal or modeless window of pParent belongs
    // to: pParent's top-level window, else the application's main window's.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
    static HWND GetSafeOwner_(HWND hParent, HWND* pWndTop);

    // ---- Help ----
    // The help context id the window manager keeps for the window.
    DWORD GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }
    // Help in the application's help file: HELP_CONTEXT opens topic dwData,
    // HELP_FINDER the contents, HELP_INDEX (HELP_CONTENTS) the index, through AfxHtmlHelp.
    // A program's frame overrides it to choose its own help.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    BOOL SetWindowContextHelpId(DWORD id) { return ::SetWindowContextHelpId(m_hWnd, id); }

    // ---- Routing ----
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A child's message reflected to the child's own map first.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void PostNcDestroy() {}

    // ---- Data exchange (dialogs and pages) ----
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX) {}

protected:
    // Handlers that derived maps name with ON_WM_*; each defaults to
    // Default().
    void OnPaint() { Default(); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnNcDestroy();
    BOOL OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    void OnEnable(BOOL) { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    int OnCreate(LPCREATESTRUCTW) { return (int)Default(); }
    void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    void OnSysColorChange() { Default(); }
    void OnPaletteChanged(CWnd*) { Default(); }
    BOOL OnQueryNewPalette() { return (BOOL)Default(); }
    void OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
    void OnMenuSelect(UINT, UINT, HMENU) { Default(); }
    int OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
    void OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
    void OnMove(int, int) { Default(); }

    DECLARE_MESSAGE_MAP()

    HWND m_hWndOwner = nullptr;     // owner set by SetOwner, null = the system's
    bool m_bCreating = false;       // inside CreateEx: a failed creation leaves the object to its caller

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// ---- Window-message entries (handlers with their usual signatures) ----
#define AFX_ON_VOID(msg, call) \
    { afxMsgWindow, (UINT)(msg), 0, 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { (void)w; (void)l; call; return TRUE; } },
#define ON_WM_PAINT()       AFX_ON_VOID(WM_PAINT, AFX_THIS(p)->OnPaint())
#define ON_WM_DESTROY()     AFX_ON_VOID(WM_DESTROY, AFX_THIS(p)->OnDestroy())
#define ON_WM_CLOSE()       AFX_ON_VOID(WM_CLOSE, AFX_THIS(p)->OnClose())
#define ON_WM_NCDESTROY()   AFX_ON_VOID(WM_NCDESTROY, AFX_THIS(p)->OnNcDestroy())
#define ON_WM_ENABLE()      AFX_ON_VOID(WM_ENABLE, AFX_THIS(p)->OnEnable((BOOL)w))
#define ON_WM_SHOWWINDOW()  AFX_ON_VOID(WM_SHOWWINDOW, AFX_THIS(p)->OnShowWindow((BOOL)w, (UINT)l))
#define ON_WM_KILLFOCUS()   AFX_ON_VOID(WM_KILLFOCUS, AFX_THIS(p)->OnKillFocus(CWnd::FromHandle((HWND)w)))
#define ON_WM_SETFOCUS()    AFX_ON_VOID(WM_SETFOCUS, AFX_THIS(p)->OnSetFocus(CWnd::FromHandle((HWND)w)))
#define ON_WM_TIMER()       AFX_ON_VOID(WM_TIMER, AFX_THIS(p)->OnTimer((UINT_PTR)w))
#define ON_WM_SIZE()        AFX_ON_VOID(WM_SIZE, AFX_THIS(p)->OnSize((UINT)w, (short)LOWORD(l), (short)HIWORD(l)))
#define ON_WM_LBUTTONDOWN() AFX_ON_VOID(WM_LBUTTONDOWN, AFX_THIS(p)->OnLButtonDown((UINT)w, CPoint(l)))
#define ON_WM_LBUTTONUP()   AFX_ON_VOID(WM_LBUTTONUP, AFX_THIS(p)->OnLButtonUp((UINT)w, CPoint(l)))
#define ON_WM_LBUTTONDBLCLK() AFX_ON_VOID(WM_LBUTTONDBLCLK, AFX_THIS(p)->OnLButtonDblClk((UINT)w, CPoint(l)))
#define ON_WM_RBUTTONDOWN() AFX_ON_VOID(WM_RBUTTONDOWN, AFX_THIS(p)->OnRButtonDown((UINT)w, CPoint(l)))
#define ON_WM_RBUTTONUP()   AFX_ON_VOID(WM_RBUTTONUP, AFX_THIS(p)->OnRButtonUp((UINT)w, CPoint(l)))
#define ON_WM_MOUSEMOVE()   AFX_ON_VOID(WM_MOUSEMOVE, AFX_THIS(p)->OnMouseMove((UINT)w, CPoint(l)))
#define ON_WM_MOVE()        AFX_ON_VOID(WM_MOVE, AFX_THIS(p)->OnMove((short)LOWORD(l), (short)HIWORD(l)))
#define ON_WM_GETMINMAXINFO() AFX_ON_VOID(WM_GETMINMAXINFO, AFX_THIS(p)->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l)))
#define ON_WM_ACTIVATE() \
    AFX_ON_VOID(WM_ACTIVATE, AFX_THIS(p)->OnActivate(LOWORD(w), CWnd::FromHandle((HWND)l), (BOOL)HIWORD(w)))
#define ON_WM_SYSCOLORCHANGE() AFX_ON_VOID(WM_SYSCOLORCHANGE, AFX_THIS(p)->OnSysColorChange())
#define ON_WM_PALETTECHANGED() AFX_ON_VOID(WM_PALETTECHANGED, AFX_THIS(p)->OnPaletteChanged(CWnd::FromHandle((HWND)w)))
#define ON_WM_INITMENUPOPUP() \
    AFX_ON_VOID(WM_INITMENUPOPUP, AFX_THIS(p)->OnInitMenuPopup(CMenu::FromHandle((HMENU)w), LOWORD(l), (BOOL)HIWORD(l)))
#define ON_WM_MENUSELECT() AFX_ON_VOID(WM_MENUSELECT, AFX_THIS(p)->OnMenuSelect(LOWORD(w), HIWORD(w), (HMENU)l))
#define ON_WM_MDIACTIVATE() \
    AFX_ON_VOID(WM_MDIACTIVATE, AFX_THIS(p)->OnMDIActivate((HWND)l == AFX_THIS(p)->m_hWnd, \
                CWnd::FromHandle((HWND)l), CWnd::FromHandle((HWND)w)))
#define ON_WM_KEYDOWN() AFX_ON_VOID(WM_KEYDOWN, AFX_THIS(p)->OnKeyDown((UINT)w, LOWORD(l), HIWORD(l)))
#define ON_WM_KEYUP()   AFX_ON_VOID(WM_KEYUP, AFX_THIS(p)->OnKeyUp((UINT)w, LOWORD(l), HIWORD(l)))
#define ON_WM_CHAR()    AFX_ON_VOID(WM_CHAR, AFX_THIS(p)->OnChar((UINT)w, LOWORD(l), HIWORD(l)))
// Handlers with a result.
#define AFX_ON_RESULT(msg, call) \
    { afxMsgWindow, (UINT)(msg), 0, 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { (void)w; (void)l; *r = (LRESULT)(call); return TRUE; } },
#define ON_WM_CREATE() AFX_ON_RESULT(WM_CREATE, AFX_THIS(p)->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(l)))
#define ON_WM_QUERYNEWPALETTE() AFX_ON_RESULT(WM_QUERYNEWPALETTE, AFX_THIS(p)->OnQueryNewPalette())
#define ON_WM_MOUSEACTIVATE() \
    AFX_ON_RESULT(WM_MOUSEACTIVATE, AFX_THIS(p)->OnMouseActivate(CWnd::FromHandle((HWND)w), LOWORD(l), HIWORD(l)))
#define ON_WM_SETCURSOR() \
    AFX_ON_RESULT(WM_SETCURSOR, AFX_THIS(p)->OnSetCursor(CWnd::FromHandle((HWND)w), LOWORD(l), HIWORD(l)))
#define ON_WM_CONTEXTMENU() \
    AFX_ON_VOID(WM_CONTEXTMENU, AFX_THIS(p)->OnContextMenu(CWnd::FromHandle((HWND)w), CPoint(l)))
#define ON_WM_HELPINFO() \
    { afxMsgWindow, WM_HELP, 0, 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM, LPARAM l, LRESULT* r) -> BOOL \
      { *r = AFX_THIS(p)->OnHelpInfo(reinterpret_cast<HELPINFO*>(l)); return TRUE; } },
#define ON_WM_ERASEBKGND() \
    { afxMsgWindow, WM_ERASEBKGND, 0, 0, 0, nullptr, \
      [](CCmdTarget* p, WPARAM w, LPARAM, LRESULT* r) -> BOOL \
      { *r = AFX_THIS(p)->OnEraseBkgnd(CDC::FromHandle((HDC)w)); return TRUE; } },

#endif
