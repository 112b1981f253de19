// afx/ControlBar.h
// Control bars of frames: the toolbar (buttons from a toolbar resource and
// its bitmap, tool tips and fly-by status prompts from the commands'
// strings "prompt\ntip"), the status bar (panes by indicator ids), the rebar
// that holds bars as bands, and the thin wrappers of the three common
// controls behind them.
// Invariants:
//  (1) a bar keeps its CBRS_* style in m_dwStyle, never in the window style,
//      and its owner is the frame it was created in, also after a rebar
//      adopted it as a band;
//  (2) at idle time (WM_IDLEUPDATECMDUI) a visible bar updates each item
//      through its owner frame's command route (CCmdUI, (2) of CmdUI.h);
//  (3) the status bar's own pane list (id, style, width, text) is the truth;
//      the control only shows it, so a pane's text reads back as set even
//      while the pane is disabled;
//  (4) toolbar resources are read as untrusted bytes: layout, image size
//      and count checked against the resource's length.
// Calls: comctl32 (toolbar, status bar, rebar, tool tips), user32, gdi32.
#ifndef KYV_AFX_CONTROLBAR_H
#define KYV_AFX_CONTROLBAR_H

#include <vector>

#include "afx/Wnd.h"
#include "afx/CmdUI.h"
#include "lang/ids/afx.h"

class CFrameWnd;

// ---- Bar styles (m_dwStyle) ----
#define CBRS_ALIGN_LEFT     0x1000L
#define CBRS_ALIGN_TOP      0x2000L
#define CBRS_ALIGN_RIGHT    0x4000L
#define CBRS_ALIGN_BOTTOM   0x8000L
#define CBRS_ALIGN_ANY      0xF000L
#define CBRS_BORDER_LEFT    0x0100L
#define CBRS_BORDER_TOP     0x0200L
#define CBRS_BORDER_RIGHT   0x0400L
#define CBRS_BORDER_BOTTOM  0x0800L
#define CBRS_BORDER_ANY     0x0F00L
#define CBRS_TOOLTIPS       0x0010L   // tool tips from the commands' strings
#define CBRS_FLYBY          0x0020L   // status prompts while the mouse is over a button
#define CBRS_SIZE_DYNAMIC   0x0040L
#define CBRS_GRIPPER        0x00400000L
#define CBRS_NOALIGN        0x00000000L
#define CBRS_LEFT           (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP            (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT          (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM         (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_ALL            0x0040FFFFL

// ---- Status pane styles ----
#define SBPS_NORMAL         0x0000
#define SBPS_NOBORDERS      SBT_NOBORDERS
#define SBPS_POPOUT         SBT_POPOUT
#define SBPS_OWNERDRAW      SBT_OWNERDRAW
#define SBPS_DISABLED       0x04000000   // the pane shows no text
#define SBPS_STRETCH        0x08000000   // the pane takes the width the others leave

#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif

// ======================================================= common controls

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return (BOOL)SendMessage(TB_ENABLEBUTTON, (WPARAM)nID, MAKELPARAM(bEnable, 0)); }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return (BOOL)SendMessage(TB_CHECKBUTTON, (WPARAM)nID, MAKELPARAM(bCheck, 0)); }
    BOOL HideButton(int nID, BOOL bHide = TRUE) { return (BOOL)SendMessage(TB_HIDEBUTTON, (WPARAM)nID, MAKELPARAM(bHide, 0)); }
    BOOL Indeterminate(int nID, BOOL bOn = TRUE) { return (BOOL)SendMessage(TB_INDETERMINATE, (WPARAM)nID, MAKELPARAM(bOn, 0)); }
    BOOL IsButtonEnabled(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONENABLED, (WPARAM)nID); }
    BOOL IsButtonChecked(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONCHECKED, (WPARAM)nID); }
    BOOL IsButtonHidden(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONHIDDEN, (WPARAM)nID); }
    BOOL IsButtonIndeterminate(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONINDETERMINATE, (WPARAM)nID); }
    int GetButtonCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
    BOOL GetButton(int nIndex, TBBUTTON* pButton) const { return (BOOL)SendMessage(TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)pButton); }
    int CommandToIndex(UINT nID) const { return (int)SendMessage(TB_COMMANDTOINDEX, nID); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return (BOOL)SendMessage(TB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect); }
    int GetHotItem() const { return (int)SendMessage(TB_GETHOTITEM); }
    int SetHotItem(int nHot) { return (int)SendMessage(TB_SETHOTITEM, (WPARAM)nHot); }
    HWND GetToolTips() const { return (HWND)SendMessage(TB_GETTOOLTIPS); }
};

class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetParts(int nParts, const int* pWidths) { return (BOOL)SendMessage(SB_SETPARTS, (WPARAM)nParts, (LPARAM)pWidths); }
    int GetParts(int nParts, int* pParts) const { return (int)SendMessage(SB_GETPARTS, (WPARAM)nParts, (LPARAM)pParts); }
    BOOL SetText(LPCWSTR lpszText, int nPane, int nType) { return (BOOL)SendMessage(SB_SETTEXTW, (WPARAM)(nPane | nType), (LPARAM)lpszText); }
    // The text the control shows in a pane.
    CString GetText(int nPane, int* pType = nullptr) const;
    BOOL GetRect(int nPane, LPRECT lpRect) const { return (BOOL)SendMessage(SB_GETRECT, (WPARAM)nPane, (LPARAM)lpRect); }
};

class CReBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CReBarCtrl)
public:
    UINT GetBandCount() const { return (UINT)SendMessage(RB_GETBANDCOUNT); }
    BOOL GetBandInfo(UINT uBand, REBARBANDINFOW* prbbi) const { return (BOOL)SendMessage(RB_GETBANDINFOW, uBand, (LPARAM)prbbi); }
    BOOL InsertBand(UINT uIndex, REBARBANDINFOW* prbbi) { return (BOOL)SendMessage(RB_INSERTBANDW, uIndex, (LPARAM)prbbi); }
    UINT GetBarHeight() const { return (UINT)SendMessage(RB_GETBARHEIGHT); }
};

// ============================================================== the bars

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    // Size the bar takes in the frame (the full width for a top or bottom
    // bar, given through bStretch).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Puts the bar on its side of rcRemaining and takes its room from it.
    virtual void PlaceInFrame(CRect& rcRemaining);
    // (2): updates the bar's items through pTarget's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // The frame the bar belongs to (its owner), or null.
    CFrameWnd* GetDockingFrame() const;
    BOOL IsVisible() const { return m_hWnd && IsWindowVisible(); }
    // Number of items (buttons, panes, bands).
    virtual int GetCount() const { return 0; }

    DWORD m_dwStyle = 0;              // CBRS_* styles, (1)
    BOOL m_bAutoDelete = FALSE;       // delete the object after the window is gone

protected:
    // size with its width (bHorz) or height made the parent's client's,
    // when bStretch.
    CSize StretchToParent(CSize size, BOOL bStretch, BOOL bHorz) const;
    // Creates the control of class lpszClass: CBRS_* bits of dwStyle go to
    // m_dwStyle, the owner becomes pParentWnd, keeps (1).
    BOOL CreateBar(LPCWSTR lpszClass, DWORD dwCtrlStyle, DWORD dwStyle, CWnd* pParentWnd, UINT nID);
    void PostNcDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Contents of a toolbar resource (RT_TOOLBAR).
struct AFX_TOOLBARDATA {
    int cxImage = 0;             // button image width, pixels
    int cyImage = 0;             // button image height, pixels
    std::vector<UINT> items;     // command ids in order; 0 = separator
};
// Reads a toolbar resource, little-endian, in either layout: WORD version
// (1), WORD width, WORD height, WORD count, count WORD ids; or DWORD width,
// DWORD height, DWORD count, count DWORD ids. FALSE when the bytes hold
// neither exactly, keeps (4).
BOOL AfxReadToolBarResource(const BYTE* pData, size_t cbData, AFX_TOOLBARDATA& out);

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;
    ~CToolBar() override;

    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    // Buttons from toolbar resource nIDResource and the bitmap of the same
    // id, both from the resource module. FALSE when either is missing or
    // malformed.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // Buttons with these command ids (ID_SEPARATOR = a separator); images
    // are taken in order from the bitmap.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    int GetCount() const override;
    CToolBarCtrl& GetToolBarCtrl() const { return m_ctrl; }

    void SetBarStyle(DWORD dwStyle) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    void PostNcDestroy() override;
    void OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult);

    mutable CToolBarCtrl m_ctrl;      // the same window, through the control's wrapper
    HBITMAP m_hbmImageWell = nullptr; // the button images, owned
    HIMAGELIST m_hDisabledImages = nullptr; // their grey forms for disabled buttons, owned
    CSize m_sizeImage{16, 15};        // image size, pixels
    CSize m_sizeButton{23, 22};       // button size, pixels

    DECLARE_MESSAGE_MAP()
};

// One pane of a status bar, keeps (3).
struct AFX_STATUSPANE {
    UINT nID = 0;          // indicator id; 0 = a plain pane
    UINT nStyle = 0;       // SBPS_*
    int cxText = 0;        // width of the text area, pixels
    CString strText;       // the pane's text
};

// Right edges (client coordinates) of the parts of a status bar cxClient
// wide: each pane is its text width plus 2 * cxMargin; the first pane with
// SBPS_STRETCH takes what the others leave (never less than its own
// width); panes are right-aligned against cxClient - cxRight.
std::vector<int> AfxStatusPaneEdges(const std::vector<AFX_STATUSPANE>& panes, int cxClient,
                                    int cxMargin, int cxRight);

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;

    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id: ID_SEPARATOR gives an empty pane (the first one
    // stretches), any other id a pane with that id's string, as wide as the
    // string. FALSE when a string is missing or the control refuses.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    // FALSE when there is no such pane.
    BOOL SetPaneText(int nIndex, LPCWSTR lpszNewText, BOOL bUpdate = TRUE);
    int GetCount() const override { return (int)m_panes.size(); }
    CStatusBarCtrl& GetStatusBarCtrl() const { return m_ctrl; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void PlaceInFrame(CRect& rcRemaining) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    void PostNcDestroy() override;
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    // Hands the pane list to the control: part edges, then texts.
    void UpdateParts();
    void ShowPaneText(int nIndex);
    int TextWidth(const CString& text) const;

    std::vector<AFX_STATUSPANE> m_panes;   // (3)
    mutable CStatusBarCtrl m_ctrl;

    friend class CStatusCmdUI;
    DECLARE_MESSAGE_MAP()
};

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar() = default;

    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT nID = AFX_IDW_REBAR);
    // Adopts pBar as a new band (text and background bitmap optional). The
    // bar keeps its owner, (1). FALSE when the band cannot be added.
    BOOL AddBar(CWnd* pBar, LPCWSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    CReBarCtrl& GetReBarCtrl() const { return m_ctrl; }
    int GetCount() const override { return m_hWnd ? (int)m_ctrl.GetBandCount() : 0; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The bands update themselves (each is a bar of its own).
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    void PostNcDestroy() override;
    void OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);

    mutable CReBarCtrl m_ctrl;

    DECLARE_MESSAGE_MAP()
};

// A bar made from a dialog template (child style) whose controls send
// their commands to the frame; at idle time each control with an id is
// enabled, checked or renamed by its command's update handler.
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;

    using CWnd::Create;
    // The bar from template nIDTemplate of the resource module; nStyle
    // holds the CBRS_* side (and WS_VISIBLE). FALSE on failure.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    int GetCount() const override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault;   // the template's size, pixels
};

#endif
