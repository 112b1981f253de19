// views/PedigreeView.cpp
// CJXView: its windows, loading (kMsgPedLoad), navigation, the info box's
// showing and hiding, and the messages the application asks it. Painting:
// PedigreeViewDraw.cpp; keys and mouse: PedigreeViewInput.cpp; dropped
// individuals: PedigreeViewDrop.cpp.
#include "views/PedigreeView.h"

#include <algorithm>

#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/pedigree.h"
#include "ui/AppServices.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "ui/SelectionDialogs.h"
#include "views/FamilyData.h"
#include "views/FamilyListDlg.h"
#include "views/FamilyViewHost.h"
#include "views/InfoBox.h"
#include "views/JXDoc.h"
#include "views/ViewShell.h"

IMPLEMENT_DYNCREATE(CJXView, CKyvView)

BEGIN_MESSAGE_MAP(CJXView, CKyvView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(kMsgPedSetPending, OnSetPending)
    ON_MESSAGE(kMsgPedLoad, OnLoad)
    ON_MESSAGE(kMsgPedGetCurrent, OnGetCurrent)
    ON_MESSAGE(kMsgPedSetCurrent, OnSetCurrent)
    ON_MESSAGE(kMsgSelectedIndividual, OnSelectedIndividual)
    ON_MESSAGE(kMsgSelectedMarriage, OnSelectedMarriage)
    ON_MESSAGE(kMsgPedHideInfo, OnHideInfo)
    ON_MESSAGE(kMsgPedShowInfo, OnShowInfo)
    ON_MESSAGE(kMsgPedInfoClosed, OnInfoClosed)
    ON_MESSAGE(kMsgPedGoToPerson, OnGoToPerson)
    ON_MESSAGE(kMsgPedInfoFocus, OnInfoFocus)
    ON_MESSAGE(0x0365, OnHelpCommand)
    ON_COMMAND(kIdPedBack, OnBackButton)
    ON_COMMAND_RANGE(kIdPedFirstArrow, kIdPedLastArrow, OnArrowButton)
    ON_COMMAND(32865, OnFindByList)
    ON_COMMAND(32892, OnFindByListPanel)
    ON_COMMAND(32860, OnEditMarriageCommand)
END_MESSAGE_MAP()

namespace {

const UINT kHelpTopicPedigree = IDH_PEDIGREE_VIEW;

} // namespace

CJXView::CJXView() = default;

CJXView::~CJXView() = default;

CJXDoc* CJXView::GetPedigreeDoc() const { return dynamic_cast<CJXDoc*>(GetDocument()); }

bool CJXView::ButtonShown(UINT id) const
{
    HWND h = Button(id);
    return h && (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0;
}

LONG CJXView::OwnFamilyOfBox(int box) const
{
    if (!m_data.Occupied(box))
        return 0;
    if (box > 0) {
        const PedigreeSlot& child = m_data.m_boxes[PedChild(box)];
        if (child.parentsFamily)
            return child.parentsFamily;
    }
    std::vector<int32_t> families;
    if (K5_GetRelationList(families, kRelSpouses, 0, m_data.Rin(box), 0) > 0)
        return families[0];
    return 0;
}

// ---- Page mapping: y upwards, the page fills the client area ---------------------------

POINT CJXView::ToDevicePoint(POINT p) const
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    return POINT{::MulDiv(p.x, client.right, kPedPageWidth),
                 client.bottom - ::MulDiv(p.y, client.bottom, kPedPageHeight)};
}

RECT CJXView::ToDevice(const RECT& r) const
{
    const POINT a = ToDevicePoint(POINT{r.left, r.top}), b = ToDevicePoint(POINT{r.right, r.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

POINT CJXView::ToLogical(POINT p) const
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    const int cx = std::max<int>(1, client.right), cy = std::max<int>(1, client.bottom);
    return POINT{::MulDiv(p.x, kPedPageWidth, cx), ::MulDiv(cy - p.y, kPedPageHeight, cy)};
}

void CJXView::InvalidateBox(int box)
{
    if (!m_hWnd || box < 0 || box >= kPedBoxCount)
        return;
    RECT r = ToDevice(PedigreeBoxRect(box));
    ::InflateRect(&r, 2, 2);
    ::InvalidateRect(m_hWnd, &r, FALSE);
}

// ---- Creation and layout ------------------------------------------------------------

BOOL CJXView::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.style |= WS_CLIPCHILDREN;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW),
                                       (HBRUSH)::GetStockObject(LTGRAY_BRUSH), nullptr);
    return CKyvView::PreCreateWindow(cs);
}

int CJXView::OnCreate(LPCREATESTRUCTW lpcs)
{
    if (CKyvView::OnCreate(lpcs) == -1)
        return -1;
    m_pInfoBox = new CInfoBox;
    if (!m_pInfoBox->CreateFor(this)) {
        delete m_pInfoBox;
        m_pInfoBox = nullptr;
    }
    HINSTANCE res = AfxGetResourceHandle();
    m_arrowBitmap.Reset((HBITMAP)::LoadImageW(res, MAKEINTRESOURCEW(IDB_PED_ARROW), IMAGE_BITMAP, 0, 0,
                                              LR_LOADMAP3DCOLORS));
    m_backBitmap.Reset((HBITMAP)::LoadImageW(res, MAKEINTRESOURCEW(IDB_PED_BACK), IMAGE_BITMAP, 0, 0,
                                             LR_LOADMAP3DCOLORS));
    HINSTANCE inst = ::GetModuleHandleW(nullptr);
    for (UINT id = kIdPedBack; id <= kIdPedLastArrow; ++id) {
        HWND h = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_DISABLED | BS_PUSHBUTTON | BS_BITMAP, 0, 0, 0,
                                   0, m_hWnd, (HMENU)(UINT_PTR)id, inst, nullptr);
        m_hButtons[id - kIdPedBack] = h;
        ::SendMessageW(h, BM_SETIMAGE, IMAGE_BITMAP,
                       (LPARAM)(id == kIdPedBack ? m_backBitmap.Get() : m_arrowBitmap.Get()));
    }

    // The person to show: the document's, else the file's start-up or last person.
    LONG rin = 0;
    if (CJXDoc* doc = GetPedigreeDoc())
        rin = doc->m_nRememberedIndividual;
    if (rin <= 0 && IsFamilyFileShown()) {
        rin = K5_GetHeaderDword730();
        if (rin <= 0)
            rin = K5_GetHeaderDword1626();
        rin = FindLiveIndividual(rin > 0 ? rin : 1);
    }
    SendMessage(kMsgPedSetPending, 0, rin);
    PostMessage(kMsgPedLoad, 4, 2);
    // Individuals dragged from the list may be dropped on empty parent boxes
    // (PedigreeViewDrop.cpp); without OLE in the thread nothing is dropped.
    m_dropTarget.Register(this);
    return 0;
}

void CJXView::OnInitialUpdate()
{
    if (FamilyViewHost().TakeMaximizeRequest())
        if (CFrameWnd* frame = GetParentFrame())
            frame->ActivateFrame(SW_SHOWMAXIMIZED);
    // The size changes of the frame's creation may have been held back
    // (the document's layout suppression): the buttons are placed now.
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    LayoutView(client.right, client.bottom);
    // Only the creation's size changes are held back (see the family view).
    if (CJXDoc* doc = GetPedigreeDoc())
        doc->m_nLayoutSuppression = 0;
    // Not the base: its update would reload the chart.
    Invalidate(TRUE);
}

void CJXView::OnUpdate(CView*, LPARAM, CObject*)
{
    // A command changed records: the root is read again.
    if (RootRin())
        ShowPending(RootRin(), 2);
}

void CJXView::OnSize(UINT nType, int cx, int cy)
{
    CKyvView::OnSize(nType, cx, cy);
    CJXDoc* doc = GetPedigreeDoc();
    if (doc && doc->m_nLayoutSuppression != 0) {
        doc->m_nLayoutSuppression = doc->m_nLayoutSuppression == 1 ? 2 : 0;
        return;
    }
    HideInfoBox(true);
    LayoutView(cx, cy);
}

void CJXView::LayoutView(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    if (m_pInfoBox) {
        for (int full = 0; full < 2; ++full) {
            const SIZE px = m_pInfoBox->FormSize(full != 0);
            m_infoSize[full] = SIZE{::MulDiv(px.cx, kPedPageWidth, cx), ::MulDiv(px.cy, kPedPageHeight, cy)};
        }
    }
    for (UINT id = kIdPedBack; id <= kIdPedLastArrow; ++id) {
        const RECT r = ToDevice(PedigreeButtonRect(id));
        ::SetWindowPos(Button(id), nullptr, r.left, r.top, std::max<LONG>(1, r.right - r.left),
                       std::max<LONG>(1, r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CreateViewFont(cx, cy);
    // Names are fitted again on the next paint; a changed zoom reloads the root.
    int zoom = 0;
    if (CFrameWnd* child = GetParentFrame()) {
        CWnd* main = GetMainFrame();
        zoom = child->IsZoomed() && main && main->IsZoomed() ? 1 : 0;
    }
    if (m_nZoomState == -1 || zoom == m_nZoomState) {
        m_nZoomState = zoom;
        m_bRefitNames = 1;
    } else {
        m_nZoomState = zoom;
        m_bClearHistory = 0;
        if (RootRin())
            ShowPending(RootRin(), 2);
    }
}

BOOL CJXView::OnEraseBkgnd(CDC* pDC)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    scoped::Brush brush(::CreateSolidBrush(GetOptions().m_colors[kColorBackground]));
    ::FillRect(pDC->m_hDC, &client, brush.Get());
    return TRUE;
}

void CJXView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CKyvView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate && pActivateView == this)
        FamilyViewHost().ViewActivated(this, 1);
    ReportCurrent();
}

void CJXView::OnDestroy()
{
    CJXDoc* doc = GetPedigreeDoc();
    if (doc) {
        doc->m_nRememberedIndividual = CurrentRin();
        doc->m_nRememberedMarriage = OwnFamilyOfBox(m_nCurrent);
    }
    StopHoverTimer();
    m_dropTarget.Revoke();
    if (m_pInfoBox && m_pInfoBox->m_hWnd)
        m_pInfoBox->SendMessage(kMsgInfoClear, 0, 0);
    for (int pane = 1; pane <= 4; ++pane)
        SendStatusPane(pane, -1);
    CKyvView::OnDestroy();
    m_pInfoBox = nullptr;   // destroyed with the view, deletes itself
    FamilyViewHost().ViewGone(this, 1);
    if (doc)
        doc->m_pPendingPerson = nullptr;
}

// ---- Loading --------------------------------------------------------------------------------

LRESULT CJXView::OnSetPending(WPARAM, LPARAM lParam)
{
    m_nPendingRin = (LONG)lParam;
    return 1;
}

LRESULT CJXView::OnSetCurrent(WPARAM, LPARAM lParam)
{
    m_nCurrent = (int)lParam;
    return 0;
}

void CJXView::ShowPending(LONG rin, int mode)
{
    SendMessage(kMsgPedSetPending, 0, rin);
    PostMessage(kMsgPedLoad, 4, (LPARAM)mode);
}

void CJXView::EmptyView()
{
    m_data.Clear();
    ApplyButtons();   // all hidden
    if (CJXDoc* doc = GetPedigreeDoc())
        doc->m_history.clear();
    m_nCurrent = 0;
    if (m_hWnd)
        Invalidate(TRUE);
    ReportCurrent();
}

LRESULT CJXView::Load(WPARAM mode, LPARAM lParam)
{
    if (IViewShell* shell = GetViewShell())
        shell->SyncViewDocument(this);
    // 1. Mode 4 with 2 or 3: the pending record number.
    if (mode == 4 && (lParam == 2 || lParam == 3))
        lParam -= 2;
    // 2. Nothing to show.
    if (lParam == 0 && mode == 0) {
        EmptyView();
        return 1;
    }
    // 3.
    HideInfoBox(true);
    m_nHover = -1;
    const int followed = DecodePendingPosition(m_nCurrent);
    m_nCurrent = 0;
    CJXDoc* doc = GetPedigreeDoc();
    LONG rin = 0;
    if (lParam == 0 || lParam == 1) {
        // 4.-5. A record number: exact after an edit, else the nearest live one.
        if (lParam == 0 && m_bClearHistory && doc)
            doc->m_history.clear();
        rin = lParam == 1 ? m_nPendingRin : FindLiveIndividual(m_nPendingRin);
    } else {
        // 6. An individual object: one the view handed out itself (a box's
        // person or the info box's target); any other value is taken as a
        // record number, as the application's make-primary command sends.
        const CIndividual* object = reinterpret_cast<const CIndividual*>(lParam);
        bool known = object == m_pJumpTarget.get();
        for (int b = 0; b < kPedBoxCount && !known; ++b)
            known = object == m_data.Person(b);
        rin = known ? object->GetRecordNumber() : (LONG)lParam;
        if (mode == 3)
            rin = RootRin();
    }
    m_bClearHistory = 0;
    // A move of the view's own (an arrow, a move along the path or the
    // history, a jump from the info box) takes over the people already
    // read; a load after a change of records (4/2) reads them all.
    const bool reuse = mode == 1 || mode == 99 || (mode == 4 && lParam == 1);
    if (!IsFamilyFileShown() || rin <= 0 || !m_data.Load(rin, reuse)) {
        EmptyView();
        m_pJumpTarget.reset();
        return 1;
    }
    // 7. Buttons.
    ApplyButtons();
    // 8. After an arrow move the parent of the person followed is current.
    if (followed >= 0)
        m_nCurrent = CurrentAfterMove(followed, m_data.Occupied(PedFather(followed)));
    // 9.
    if (m_hWnd)
        Invalidate(m_bRefitNames ? TRUE : FALSE);
    if (mode == 99)
        m_pJumpTarget.reset();
    if (IViewShell* shell = GetViewShell())
        shell->SyncViewDocument(this);
    if (doc)
        doc->m_settings.m_nLastPerson = rin;
    ReportCurrent();
    return 0;
}

void CJXView::ApplyButtons()
{
    if (!m_hWnd)
        return;
    // Only the buttons that change are touched, in one batch, while the view
    // does not draw: each child window shown or hidden on its own would
    // repaint its part of the view and cost a round to the display. The
    // load that follows repaints the view and its buttons once.
    bool shown[17];
    shown[0] = m_data.m_bRootHasChildren;
    for (int k = 0; k < 16; ++k)
        shown[k + 1] = m_data.m_arrows[k];
    bool changed[17] = {};
    int changes = 0;
    for (UINT id = kIdPedBack; id <= kIdPedLastArrow; ++id)
        if (Button(id) && ButtonShown(id) != shown[id - kIdPedBack]) {
            changed[id - kIdPedBack] = true;
            ++changes;
        }
    const bool quiet = changes > 0 && ::IsWindowVisible(m_hWnd);
    if (quiet)
        ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    HDWP batch = changes ? ::BeginDeferWindowPos(changes) : nullptr;
    for (UINT id = kIdPedBack; id <= kIdPedLastArrow; ++id) {
        HWND h = Button(id);
        const bool show = shown[id - kIdPedBack];
        if (!h)
            continue;
        if ((::IsWindowEnabled(h) != FALSE) != show)
            ::EnableWindow(h, show);
        if (ButtonShown(id) != show && batch)
            batch = ::DeferWindowPos(batch, h, nullptr, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW |
                                         (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    if (batch)
        ::EndDeferWindowPos(batch);
    if (!quiet)
        return;
    ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    // The places of the buttons that came or went are drawn again.
    for (UINT id = kIdPedBack; id <= kIdPedLastArrow; ++id)
        if (changed[id - kIdPedBack]) {
            RECT r = {};
            ::GetWindowRect(Button(id), &r);
            ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
            ::RedrawWindow(m_hWnd, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
}

void CJXView::SetCurrent(int box)
{
    if (box == m_nCurrent)
        return;
    InvalidateBox(m_nCurrent);
    m_nCurrent = box;
    InvalidateBox(m_nCurrent);
    ReportCurrent();
}

void CJXView::ReportCurrent()
{
    if (!m_hWnd)
        return;
    const LONG rin = CurrentRin();
    SendStatusPane(1, rin > 0 ? rin : -1);
    FamilyViewHost().ShowPersonStatus(m_data.Person(m_nCurrent));
}

// ---- Navigation -------------------------------------------------------------------------------

void CJXView::PressArrow(int k)
{
    if (k < 0 || k > 15 || !m_data.m_arrows[k] || !ButtonShown(kIdPedFirstArrow + (UINT)k))
        return;
    HideInfoBox(true);
    StopHoverTimer();
    CIndividual* parent = m_data.Person(k < 8 ? 1 : 2);
    if (!parent)
        return;
    if (CJXDoc* doc = GetPedigreeDoc())
        doc->m_history.push_back(RootRin());
    m_nCurrent = PendingPositionOfArrow(k);
    SendMessage(kMsgPedLoad, 1, (LPARAM)parent);
}

void CJXView::PressBack()
{
    SetFocus();
    CJXDoc* doc = GetPedigreeDoc();
    const bool history = doc && !doc->m_history.empty();
    if (!history && !m_data.m_bRootHasChildren)
        return;
    HideInfoBox(true);
    if (history) {
        const LONG rin = doc->m_history.back();
        doc->m_history.pop_back();
        ShowPending(rin, 3);
        return;
    }
    const LONG root = RootRin();
    std::vector<int32_t> children;
    int count = 0;
    std::vector<int32_t> families;
    if (K5_GetRelationList(families, kRelSpouses, 0, root, 0) > 0)
        for (int32_t m : families) {
            std::vector<int32_t> kids;
            if (K5_GetRelationList(kids, kRelChildren, 0, m, 0) > 0) {
                count += (int)kids.size();
                children.insert(children.end(), kids.begin(), kids.end());
            }
        }
    if (children.empty())
        return;
    if (Profile().GetInt(L"Options", L"UseDescList", 1) && count != 1) {
        SendMessage(kMsgPedHideInfo, 1, 0);
        CFamilyListDlg dlg(this);
        dlg.m_nFocus = root;
        const INT_PTR answer = dlg.DoModal();
        if (answer == IDOK && dlg.m_nFocus > 0) {
            m_bClearHistory = 1;
            ShowPending(dlg.m_nFocus, 2);
        } else {
            SendMessage(kMsgPedShowInfo, 0, 0);
        }
        return;
    }
    ShowPending(children[0], 2);
}

void CJXView::MoveRootTo(int box)
{
    CIndividual* person = m_data.Person(box);
    if (box <= 0 || !person)
        return;
    if (CJXDoc* doc = GetPedigreeDoc())
        for (int b : PedigreePathBoxes(box))
            if (m_data.Occupied(b))
                doc->m_history.push_back(m_data.Rin(b));
    SendMessage(kMsgPedLoad, 1, (LPARAM)person);
}

LRESULT CJXView::OnGoToPerson(WPARAM, LPARAM lParam)
{
    if (const PedigreeJump* jump = reinterpret_cast<const PedigreeJump*>(lParam))
        GoToPersonFromInfoBox(*jump);
    return 0;
}

void CJXView::GoToPersonFromInfoBox(const PedigreeJump& jump)
{
    // Keeps (3): the record is copied; nothing else is held.
    m_jump = jump;
    if (jump.target <= 0 || jump.target == RootRin())
        return;
    CJXDoc* doc = GetPedigreeDoc();
    std::vector<LONG>* history = doc ? &doc->m_history : nullptr;
    auto appendPath = [&](int lastBox) {
        if (!history)
            return;
        for (int b : PedigreePathBoxes(lastBox))
            if (m_data.Occupied(b))
                history->push_back(m_data.Rin(b));
        if (m_data.Occupied(lastBox))
            history->push_back(m_data.Rin(lastBox));
    };
    const int hover = m_nHover;
    if (jump.kind == 0) {
        if (hover > 0 && jump.family && jump.family == OwnFamilyOfBox(hover))
            appendPath(hover);
        else if (hover == 0 && jump.family)
            ;   // the root's own family: the history stays
        else if (history)
            history->clear();
    } else {
        const int childBox = PedChild(hover);
        if (hover > 0 && childBox >= 0 && m_data.Rin(childBox) == jump.target) {
            // Back down the chart: the boxes below the child stay the path.
            const std::vector<int> path = PedigreePathBoxes(childBox);
            for (int b : path)
                if (history && m_data.Occupied(b))
                    history->push_back(m_data.Rin(b));
        } else if (hover == 0 && history && !history->empty() && history->back() == jump.target) {
            history->pop_back();
            ShowPending(jump.target, 3);
            return;
        } else if (history) {
            history->clear();
        }
    }
    m_pJumpTarget.reset(new CIndividual);
    if (K5_GetRecord(jump.target, kKindIndividual, m_pJumpTarget.get(), 0, kNavExact) != 1) {
        m_pJumpTarget.reset();
        return;
    }
    PostMessage(kMsgPedLoad, 99, (LPARAM)m_pJumpTarget.get());
}

void CJXView::FindPerson(LONG preset, bool panel)
{
    SendMessage(kMsgPedHideInfo, 1, 0);
    CIndividualListDlg dlg(this);
    dlg.m_nFirstRIN = FindLiveIndividual(1);
    dlg.m_nLastRIN = K5_GetRIN(K5_GetHighestRecordNumber(kKindIndividual), kRinIndividual, kNavThisOrPrevious);
    dlg.m_nStartRIN = preset ? preset : CurrentRin();
    dlg.m_nOptions[0] = 1;   // the plain picker edits and deletes; the view reloads after a change
    if (CIndividual* p = m_data.Person(m_nCurrent))
        dlg.m_strText2 = p->GetSurname() + L", " + p->GetFirstGivenName();
    if (panel)
        dlg.m_nShowPanel = 1;
    const INT_PTR answer = dlg.DoModal();
    const bool changed = dlg.m_nOptions[1] != 0;
    if (answer == IDOK && dlg.m_nChosenRIN > 0) {
        m_bClearHistory = 1;
        ShowPending(dlg.m_nChosenRIN, 2);
    } else if (answer == IDOK && K5_GetActiveRecordCount(kKindIndividual) <= 0) {
        m_bClearHistory = 1;
        PostMessage(kMsgPedLoad, 0, 0);
    } else if (changed && RootRin()) {
        ShowPending(RootRin(), 2);
    } else {
        SendMessage(kMsgPedShowInfo, 0, 0);
    }
}

void CJXView::EditMarriage()
{
    const LONG family = OwnFamilyOfBox(m_nCurrent);
    if (!family)
        return;
    SendMessage(kMsgPedHideInfo, 1, 0);
    FamilyViewHost().EditMarriage(family);
    SendMessage(kMsgPedShowInfo, 0, 0);
    if (RootRin())
        ShowPending(RootRin(), 2);
}

// ---- Messages the application asks ---------------------------------------------------------------

LRESULT CJXView::OnSelectedIndividual(WPARAM wParam, LPARAM)
{
    CIndividual* p = m_data.Person(m_nCurrent);
    if (!p)
        return 0;
    if (wParam != 1)
        return p->GetRecordNumber();
    // The whole record for the commands (a box holds only what it shows).
    m_pSelectedObject.reset(new CIndividual);
    if (K5_GetRecord(p->GetRecordNumber(), kKindIndividual, m_pSelectedObject.get(), 0, kNavExact) != 1)
        *m_pSelectedObject = *p;
    return (LRESULT)m_pSelectedObject.get();
}

LRESULT CJXView::OnSelectedMarriage(WPARAM wParam, LPARAM)
{
    const LONG family = OwnFamilyOfBox(m_nCurrent);
    if (!family)
        return 0;
    if (wParam != 1)
        return family;
    // The object is kept with the document.
    std::unique_ptr<CMarriage> loaded(new CMarriage);
    CJXDoc* doc = GetPedigreeDoc();
    if (!doc || K5_GetRecord(family, kKindMarriage, loaded.get(), 0, kNavExact) != 1)
        return 0;
    CMarriage* object = loaded.get();
    doc->m_ownedObjects.emplace_back(loaded.release());
    return (LRESULT)object;
}

LRESULT CJXView::OnHelpCommand(WPARAM, LPARAM)
{
    if (CWnd* main = GetMainFrame())
        main->WinHelp(kHelpTopicPedigree);
    else
        WinHelp(kHelpTopicPedigree);
    return TRUE;
}

// ---- Info box ----------------------------------------------------------------------------------

bool CJXView::InfoBoxVisible() const { return m_pInfoBox && m_pInfoBox->IsShown(); }

void CJXView::ShowInfoBox(int box, bool click)
{
    const COptions& o = GetOptions();
    const int mode = click ? o.m_nSelectOpt : o.m_nFloaterOpt;
    CIndividual* person = m_data.Person(box);
    if (!m_pInfoBox || !m_pInfoBox->m_hWnd || mode == 0 || !person)
        return;
    const bool full = mode == 2;
    const POINT corner = InfoBoxCorner(PedigreeBoxRect(box), m_infoSize[full ? 1 : 0]);
    const POINT device = ToDevicePoint(corner);
    InfoBoxPlacement at;
    at.x = device.x;
    at.y = device.y;
    m_pInfoBox->SendMessage(full ? kMsgInfoShowFull : kMsgInfoShowCompact, (WPARAM)person->GetRecordNumber(),
                            (LPARAM)&at);
    InfoBoxCell cell;
    cell.person = person;
    m_pInfoBox->SendMessage(kMsgInfoFill, 0, (LPARAM)&cell);
}

void CJXView::HideInfoBox(bool unlock)
{
    if (m_pInfoBox && m_pInfoBox->m_hWnd && m_pInfoBox->IsShown())
        m_pInfoBox->SendMessage(kMsgInfoHide, 0, 0);
    if (unlock && m_nLocked >= 0) {
        InvalidateBox(m_nLocked);
        m_nLocked = -1;
    }
}

void CJXView::HoverShow(int box)
{
    SetCurrent(box);
    m_nHover = box;
    ShowInfoBox(box, false);
}

LRESULT CJXView::OnHideInfo(WPARAM wParam, LPARAM)
{
    if (!InfoBoxVisible())
        return 0;
    if (wParam == 1) {
        m_bHiddenForModal = 1;
        HWND focus = ::GetFocus();
        m_nFocusCode = focus && m_pInfoBox && focus == ::GetDlgItem(m_pInfoBox->m_hWnd, IDC_INFO_SPOUSES) ? 1
                       : focus && m_pInfoBox && focus == ::GetDlgItem(m_pInfoBox->m_hWnd, IDC_INFO_CHILDREN) ? 2
                                                                                                               : 0;
        HideInfoBox(false);
    } else {
        HideInfoBox(true);
    }
    return 0;
}

LRESULT CJXView::OnShowInfo(WPARAM, LPARAM)
{
    if (!m_bHiddenForModal)
        return 0;
    m_bHiddenForModal = 0;
    if (m_nLocked >= 0 && m_data.Occupied(m_nLocked)) {
        ShowInfoBox(m_nLocked, true);
        if (m_pInfoBox && m_nFocusCode)
            ::SetFocus(::GetDlgItem(m_pInfoBox->m_hWnd, m_nFocusCode == 1 ? IDC_INFO_SPOUSES : IDC_INFO_CHILDREN));
    } else if (m_nHover >= 0 && m_data.Occupied(m_nHover)) {
        ShowInfoBox(m_nHover, false);
    }
    return 0;
}

LRESULT CJXView::OnInfoClosed(WPARAM, LPARAM)
{
    HideInfoBox(true);
    m_nHover = -1;
    return 0;
}

LRESULT CJXView::OnInfoFocus(WPARAM wParam, LPARAM)
{
    m_nFocusCode = (int)wParam;
    return 0;
}

void CJXView::OnTimer(UINT_PTR id)
{
    if (id != kHoverTimer) {
        CKyvView::OnTimer(id);
        return;
    }
    KillTimer(kHoverTimer);
    m_nTimer = 0;
    const int box = m_nTimerBox;
    m_nTimerBox = -1;
    if (m_data.Occupied(box) && m_nLocked < 0)
        HoverShow(box);
}

void CJXView::OnSetFocus(CWnd* pOld)
{
    CKyvView::OnSetFocus(pOld);
    HWND from = pOld ? pOld->m_hWnd : nullptr;
    const bool fromInfo = from && m_pInfoBox && m_pInfoBox->m_hWnd && ::IsChild(m_pInfoBox->m_hWnd, from);
    if (fromInfo) {
        m_bViewHasFocus = 1;
        if (m_nLocked >= 0)
            InvalidateBox(m_nLocked);
    } else if (m_nFocusCode && InfoBoxVisible()) {
        ::SetFocus(::GetDlgItem(m_pInfoBox->m_hWnd, m_nFocusCode == 1 ? IDC_INFO_SPOUSES : IDC_INFO_CHILDREN));
    }
}

void CJXView::OnKillFocus(CWnd* pNew)
{
    CKyvView::OnKillFocus(pNew);
    StopHoverTimer();
    HWND to = pNew ? pNew->m_hWnd : nullptr;
    if (to && m_pInfoBox && m_pInfoBox->m_hWnd && ::IsChild(m_pInfoBox->m_hWnd, to) &&
        GetOptions().m_nSelectOpt == 2) {
        m_bViewHasFocus = 0;
        if (m_nLocked >= 0)
            InvalidateBox(m_nLocked);
    }
}
