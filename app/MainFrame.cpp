// app/MainFrame.cpp
// See MainFrame.h; keeps (1)-(3).
#include "app/MainFrame.h"

#include <htmlhelp.h>

#include <algorithm>
#include <memory>

#include "afx/AfxMessages.h"
#include "app/JXApp.h"
#include "views/JXDoc.h"
#include "app/LaterSubsystems.h"
#include "app/SingleInstance.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "ui/KyvDialog.h"
#include "ui/MessageBox.h"
#include "ui/ProfileSettings.h"
#include "ui/TextViewerDlg.h"

// Runs the main window: it builds the bars, answers private messages for the status panes, ditto
// numbers and text viewers, and shows help. The bars exist only after OnCreate, so the status pane
// code checks for the bar's window before using it. A path from another program instance takes two
// steps: OnCopyData copies and posts it, then OnOpenHandedOver opens it. OnClose stores the window
// placement, file and view for the next start.
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_DEFAULT_HELP, OnDefaultHelp)
    ON_MESSAGE(kMsgSetStatusText, OnSetStatusText)
    ON_MESSAGE(kMsgSetAccelWindow, OnSetAccelWindow)
    ON_MESSAGE(kMsgGetDittoRecord, OnGetDittoRecord)
    ON_MESSAGE(kMsgSetDittoRecord, OnSetDittoRecord)
    ON_MESSAGE(kMsgFlushFamilyFile, OnFlushFamilyFile)
    ON_MESSAGE(kMsgTextViewerClosed, OnTextViewerClosed)
    ON_MESSAGE(WM_COPYDATA, OnCopyData)
    ON_MESSAGE(kMsgOpenHandedOver, OnOpenHandedOver)
END_MESSAGE_MAP()

namespace {

// The panes: a stretching prompt pane, four number panes, caps and num lock.
const UINT kIndicators[kStatusPaneCount] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                            ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
// Minimum widths: entry i - 1 belongs to pane i, so the last 31 is the caps lock pane.
const int kPaneWidths[] = {90, 90, 31, 31, 31};   // panes 1..5
// Entry n - 1 formats the number for pane n, so the order must match panes 1 to 4.
const UINT kPaneFormats[] = {IDS_STATUS_RIN, IDS_STATUS_MRIN, IDS_STATUS_MARRIAGES, IDS_STATUS_CHILDREN};

} // namespace

CMainFrame::CMainFrame() : m_pApp(GetJXApp())
{
    // HTML Help fills in this cookie, which must be kept until the destructor hands it back.
    AfxHtmlHelp(nullptr, nullptr, HH_INITIALIZE, (DWORD_PTR)&m_nHelpCookie);
}

CMainFrame::~CMainFrame()
{
    // Help windows have to be closed before HTML Help is uninitialised.
    AfxHtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
    AfxHtmlHelp(nullptr, nullptr, HH_UNINITIALIZE, m_nHelpCookie);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.lpszClass = kMainWindowClass;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCTW lpcs)
{
    // Returning -1 from WM_CREATE makes the window's creation fail, so the frame does not come up
    // with a bar missing.
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                               CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    EnableDocking(0x5000);   // left and right edges
    // The toolbar must exist before the rebar can take it in as a band.
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP, AFX_IDW_REBAR) ||
        !m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, kStatusPaneCount))
        return -1;
    m_wndStatusBar.SendMessage(SB_SETUNICODEFORMAT, 1);
    // A pane is never narrower than its indicator's text in the language
    // at hand (the caps-lock word is measured by SetIndicators).
    for (int i = 1; i <= 5; ++i) {
        UINT id = 0, style = 0;
        int measured = 0;
        m_wndStatusBar.GetPaneInfo(i, id, style, measured);
        // A measured 40 widens a pane of 31 to 40, while a measured 20 leaves it at 31. The id
        // becomes 0 as well, so pane 5 no longer carries ID_INDICATOR_CAPS and UpdateCapsLockPane
        // sets its text.
        m_wndStatusBar.SetPaneInfo(i, 0, 0, std::max(kPaneWidths[i - 1], measured));
    }
    // Forced, because m_bCapsShown may already match the key while the pane's text has not been
    // set from it.
    UpdateCapsLockPane(TRUE);
    return 0;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* mmi)
{
    mmi->ptMinTrackSize.x = 400;   // keeps (3)
    mmi->ptMinTrackSize.y = 350;
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    Default();
    m_bActive = state != WA_INACTIVE;
    if (m_bActive)
        BringPendingTextViewersForward();   // a report opened under a dialog that has closed
}

void CMainFrame::OnSysColorChange()
{
    if (m_pApp)
        m_pApp->m_options.LoadColors();
    Default();
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    UpdateCapsLockPane(FALSE);   // keeps (1)
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

// Called from PreTranslateMessage for each message that passes there, so it compares the key with
// the state last shown and touches the pane only on a change or when forced.
void CMainFrame::UpdateCapsLockPane(BOOL force)
{
    if (!m_wndStatusBar.m_hWnd)
        return;
    // Bit 0 is the toggle state of the key; the high bit would only tell whether it is held down.
    const int caps = (::GetKeyState(VK_CAPITAL) & 1) ? 1 : 0;
    if (caps == m_bCapsShown && !force)
        return;
    // Stays empty when caps lock is off, which clears the pane.
    CString text;
    if (caps)
        text.LoadString(ID_INDICATOR_CAPS);
    m_wndStatusBar.SetPaneText(5, text);
    m_bCapsShown = caps;
}

void CMainFrame::ShowToolbarButton(UINT id, bool show)
{
    if (m_wndToolBar.m_hWnd)
        m_wndToolBar.GetToolBarCtrl().HideButton((int)id, !show);
}

// A string id in wParam takes precedence over a text pointer in lParam; with both zero the prompt
// pane is emptied. The result is the id of the message shown before.
LRESULT CMainFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    CString text;
    if (wParam) {
        text.LoadString((UINT)wParam);
        // A prompt string can carry a tool tip after a line feed; only the part before it belongs
        // in the pane.
        int lf = text.Find(L'\n');
        if (lf >= 0)
            text = text.Left(lf);
    } else if (lParam) {
        text = reinterpret_cast<const wchar_t*>(lParam);
    }
    if (CWnd* bar = GetMessageBar())
        if (CStatusBar* status = dynamic_cast<CStatusBar*>(bar))
            status->SetPaneText(0, text);
    UINT previous = m_nIDLastMessage;
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return previous;
}

void CMainFrame::WinHelp(DWORD_PTR data, UINT command)
{
    // Only context help and the finder have a counterpart here; other commands give 0 and are
    // ignored.
    const UINT hh = command == HELP_CONTEXT ? HH_HELP_CONTEXT : command == HELP_FINDER ? HH_DISPLAY_TOC : 0;
    if (!hh)
        return;
    const wchar_t* file = AfxGetHelpFilePath();
    if (!file || !file[0] || ::GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) {
        // No help file beside the program: the user is told which one.
        CString text;
        text.FormatMessage(IDS_TEXT_NOT_FOUND, file ? file : L"");
        ShowMessage(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Help windows of another asker are closed first.
    ShowHtmlHelp(m_hWnd, file, hh, hh == HH_HELP_CONTEXT ? data : 0);
}

// Selectors 1 to 4 take a number in lParam, and 100 takes a text pointer for pane 0. An lParam of
// -1 means "empty the pane", so -1 itself cannot be displayed as a number. This is tested before
// the range check, so pane 5, for example, can be emptied without the error message.
LRESULT CMainFrame::OnSetStatusText(WPARAM wParam, LPARAM lParam)
{
    if (lParam == -1) {
        // Any selector: the pane of that number is emptied (100 names none).
        if (!m_wndStatusBar.m_hWnd)
            return 1;
        return m_wndStatusBar.SetPaneText((int)wParam, L"") ? 1 : 0;
    }
    if (wParam != 100 && (wParam < 1 || wParam > 4)) {
        ShowMessage(L"Programmer: Invalid status bar index", MB_OK);
        return 0;
    }
    if (!m_wndStatusBar.m_hWnd)
        return 1;
    CString text;
    // Selector 2, for example, formats lParam with kPaneFormats[1] and writes it to pane 2.
    if (wParam == 100)
        text = reinterpret_cast<const wchar_t*>(lParam);
    else
        text.Format(kPaneFormats[wParam - 1], (int)lParam);
    return m_wndStatusBar.SetPaneText(wParam == 100 ? 0 : (int)wParam, text) ? 1 : 0;
}

LRESULT CMainFrame::OnSetAccelWindow(WPARAM wParam, LPARAM)
{
    if (m_pApp)
        m_pApp->m_hAccelWindow = reinterpret_cast<HWND>(wParam);
    return 0;
}

// Null when no document is active or the active one is of another class; the ditto handlers then
// answer 0 or store nothing.
CJXDoc* CMainFrame::ActiveFamilyDocument()
{
    return dynamic_cast<CJXDoc*>(GetActiveDocument());
}

LRESULT CMainFrame::OnGetDittoRecord(WPARAM wParam, LPARAM)
{
    // WPARAM is unsigned, so this one test also catches negative values before they index
    // m_nDitto.
    if (wParam > 2) {
        ShowMessage(L"Programmer: Invalid ditto rin type", MB_OK);
        return 0;
    }
    CJXDoc* doc = ActiveFamilyDocument();
    return doc ? doc->m_nDitto[wParam] : 0;   // keeps (2)
}

LRESULT CMainFrame::OnSetDittoRecord(WPARAM wParam, LPARAM lParam)
{
    if (wParam > 2) {
        ShowMessage(L"Programmer: Invalid ditto rin type", MB_OK);
        return 0;
    }
    if (CJXDoc* doc = ActiveFamilyDocument())
        doc->m_nDitto[wParam] = (LONG)lParam;
    return 0;
}

LRESULT CMainFrame::OnFlushFamilyFile(WPARAM, LPARAM)
{
    K5_Flush();
    return 0;
}

LRESULT CMainFrame::OnTextViewerClosed(WPARAM, LPARAM lParam)
{
    return ReleaseTextViewer(reinterpret_cast<CTextViewerDlg*>(lParam));
}

LRESULT CMainFrame::OnCopyData(WPARAM, LPARAM lParam)
{
    std::wstring path;
    if (!ReadHandOver(reinterpret_cast<const COPYDATASTRUCT*>(lParam), path))
        return 0;
    // Opened after the sender's call has returned: it waits for the answer.
    auto* pending = new std::wstring(path);
    // The data behind WM_COPYDATA is valid only during this call, so a heap copy travels with the
    // posted message and OnOpenHandedOver takes it over.
    PostMessage(kMsgOpenHandedOver, 0, reinterpret_cast<LPARAM>(pending));
    return 1;
}

LRESULT CMainFrame::OnOpenHandedOver(WPARAM, LPARAM lParam)
{
    // Takes ownership first, so the string is freed however the function is left.
    std::unique_ptr<std::wstring> path(reinterpret_cast<std::wstring*>(lParam));
    if (path)
        OnHandOver(*path);
    return 0;
}

void CMainFrame::OnHandOver(const std::wstring& path)
{
    if (m_pApp)
        m_pApp->SwitchToFamilyFile(path);
}

// Walks the MDI client's children in z-order: from the top one when after is null or has no
// window, else from the one below after.
CMDIChildWnd* CMainFrame::GetNextChildFrame(CMDIChildWnd* after)
{
    HWND h = after && after->m_hWnd ? ::GetWindow(after->m_hWnd, GW_HWNDNEXT) : ::GetWindow(m_hWndMDIClient, GW_CHILD);
    for (; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetWindow(h, GW_OWNER))
            continue;   // the title of a minimised child
        // FromHandlePermanent finds only windows that already have a lasting object and makes no
        // temporary one.
        if (CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h)))
            return child;
    }
    return nullptr;
}

void CMainFrame::OnClose()
{
    // A minimised window has no useful rectangle, so the placement stored earlier is left alone.
    if (!::IsIconic(m_hWnd)) {
        WindowPlacementSetting p;
        if (::IsZoomed(m_hWnd)) {
            p.maximized = 1;
        } else {
            RECT r;
            GetWindowRect(&r);
            p.maximized = 0;
            p.x = r.left;
            p.y = r.top;
            p.cx = r.right - r.left;
            p.cy = r.bottom - r.top;
        }
        SetWindowPlacementSetting(p);
    }
    // The path and view type are read before the base class's OnClose, which goes on to close the
    // window.
    SetStartupFamilyFile(m_pApp ? m_pApp->m_strFilePath.c_str() : L"");
    // View type 0 is not stored, so the start-up view saved before remains.
    if (m_pApp && m_pApp->m_nViewType != 0)
        SetStartupViewType(m_pApp->m_nViewType);
    CMDIFrameWnd::OnClose();
}
