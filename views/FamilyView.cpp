// views/FamilyView.cpp
// CJXView2: its windows, loading (kMsgShowFamily), navigation, keys, mouse and the
// messages the application asks it. Painting: FamilyViewDraw.cpp; the
// commands of the selected box: FamilyViewCommands.cpp.
#include "views/FamilyView.h"

#include <algorithm>

#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/BuiltInTables.h"
#include "lang/KyvRes.h"
#include "media/MediaImage.h"
#include "ui/AppServices.h"
#include "ui/Options.h"
#include "ui/Profile.h"
#include "views/FamilyViewHost.h"
#include "views/JXDoc.h"
#include "views/ViewShell.h"
#include "views/ViewTabs.h"

// Shows one family at a time, either around a primary individual or as a marriage standing alone,
// and lets the user walk to related families. Navigation ends in ShowIndividual or
// ShowMarriageAlone, which load m_family, reset m_sel and call AfterShow to bring buttons, scroll
// bar, status panes and painting into line. m_nPreferredMarriage is an input of the next
// ShowIndividual, so it has to be set before that call. The document holds the history: going to a
// parent adds the person left behind, going down again takes that entry back or empties the list.
// Boxes are numbered 0 primary, 1 marriage, 2 spouse, 3 father, 4 mother, then the children.
IMPLEMENT_DYNCREATE(CJXView2, CKyvView)

BEGIN_MESSAGE_MAP(CJXView2, CKyvView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_VSCROLL, OnVScroll)
    ON_MESSAGE(kMsgShowFamily, OnShowFamily)
    ON_MESSAGE(kMsgSelectedMarriage, OnSelectedMarriage)
    ON_MESSAGE(kMsgSelectedIndividual, OnSelectedIndividual)
    ON_MESSAGE(0x0365, OnHelpCommand)
    ON_COMMAND(kIdFatherButton, OnFatherButton)
    ON_COMMAND(kIdMotherButton, OnMotherButton)
    ON_COMMAND(kIdSpouseButton, OnSpouseButton)
    ON_COMMAND(kIdParentFamiliesButton, OnParentFamiliesButton)
    ON_COMMAND(kIdMarriagesButton, OnMarriagesButton)
    ON_COMMAND_RANGE(kIdFirstRowButton, kIdFirstRowButton + kFamilyRows - 1, OnChildRowButton)
    ON_COMMAND(kCmdMakePrimary, OnMakePrimaryCommand)
    ON_COMMAND(kCmdEdit, OnEditCommand)
    ON_COMMAND(kCmdEditAlt, OnEditCommand)
    ON_COMMAND(kCmdUnlink, OnUnlinkCommand)
    ON_COMMAND(kCmdNotes, OnNotesCommand)
    ON_COMMAND(kCmdScrapbook, OnScrapbookCommand)
    ON_COMMAND(kCmdPicture, OnPictureCommand)
    ON_COMMAND(kCmdDeleteIndividual, OnDeleteIndividualCommand)
    ON_COMMAND(kCmdAddChild, OnAddChildCommand)
    ON_COMMAND(kCmdEditMarriage, OnEditMarriageCommand)
    ON_COMMAND(kCmdEditParentsMarriage, OnEditParentsMarriageCommand)
    ON_COMMAND(kCmdAddMarriage, OnAddMarriageCommand)
    ON_COMMAND_RANGE(kCmdParentLinks, kCmdEditParentLinks, OnParentLinksCommand)
    ON_COMMAND(kCmdFindByList, OnFindByList)
    ON_COMMAND(32892, OnFindByListPanel)
    ON_COMMAND(kCmdFindByNumber, OnFindByNumber)
    ON_COMMAND(kCmdSpouseOrder, SpouseOrder)
    ON_COMMAND(kCmdChildrenOrder, ChildrenOrder)
    ON_COMMAND(kCmdSpouseChoice, OnMarriagesButton)
END_MESSAGE_MAP()

namespace {

// The position in this table is also the slot in m_bitmaps: OnCreate loads by it and Bitmap()
// searches by it. Both loops count to 6, so a new entry means changing them together with the
// table.
const UINT kBitmapIds[6] = {IDB_FAM_CHILD_FAMILY, IDB_FAM_CHILD_NO_FAMILY, IDB_FAM_PARENT_HAS_PARENTS,
                            IDB_FAM_PARENT_NO_PARENTS, IDB_FAM_SPOUSE, IDB_FAM_CHILD_NO_CHILDREN};
const UINT kHelpTopicFamilyView = IDH_FAMILY_VIEW;

} // namespace

CJXView2::CJXView2() = default;

CJXView2::~CJXView2() = default;

// Null when the view has no document or one of another class; callers test the result before using
// it.
CJXDoc* CJXView2::GetFamilyDoc() const { return dynamic_cast<CJXDoc*>(GetDocument()); }

HBITMAP CJXView2::Bitmap(UINT id) const
{
    for (int i = 0; i < 6; ++i)
        if (kBitmapIds[i] == id)
            return m_bitmaps[i].Get();
    return nullptr;
}

void CJXView2::ShowControl(UINT id, bool show)
{
    // Reads the control's own style bit, not IsWindowVisible, which would report false for every
    // child while a parent window is hidden. A control already in the wanted state is left alone,
    // so repeated calls cause no repainting, and SW_SHOWNA shows it without activating it.
    if (HWND h = Control(id))
        if (((::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0) != show)
            ::ShowWindow(h, show ? SW_SHOWNA : SW_HIDE);
}

// ---- Page mapping -------------------------------------------------------------------

RECT CJXView2::ToDevice(const RECT& r) const
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    // The top twentieth of the client area stays outside the page. With a client 800 high, top is
    // 40 and height 760, so page y 0 lands on 40 and y kFamilyPageHeight on 800. ToLogical must
    // use the same split, or clicks would miss the boxes drawn.
    const int top = client.bottom / 20;
    const int height = client.bottom - top;
    return RECT{::MulDiv(r.left, client.right, kFamilyPageWidth), top + ::MulDiv(r.top, height, kFamilyPageHeight),
                ::MulDiv(r.right, client.right, kFamilyPageWidth), top + ::MulDiv(r.bottom, height, kFamilyPageHeight)};
}

POINT CJXView2::ToLogical(POINT p) const
{
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    const int top = client.bottom / 20;
    // The divisors are kept at 1 or more because a minimised window has an empty client area and
    // MulDiv returns -1 for a zero divisor. A point in the strip above the page gives a negative
    // y.
    const int height = std::max<int>(1, client.bottom - top);
    return POINT{::MulDiv(p.x, kFamilyPageWidth, std::max<int>(1, client.right)),
                 ::MulDiv(p.y - top, kFamilyPageHeight, height)};
}

// ---- Creation and layout ----------------------------------------------------------------

BOOL CJXView2::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Double-clicks, the arrow cursor, a light-grey background, children clipped.
    cs.style |= WS_CLIPCHILDREN;
    // Without CS_DBLCLKS Windows sends no double-click messages to the window, and OnLButtonDblClk
    // would not run.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW),
                                       (HBRUSH)::GetStockObject(LTGRAY_BRUSH), nullptr);
    return CKyvView::PreCreateWindow(cs);
}

int CJXView2::OnCreate(LPCREATESTRUCTW lpcs)
{
    if (CKyvView::OnCreate(lpcs) == -1)
        return -1;
    HINSTANCE res = AfxGetResourceHandle();
    // LR_LOADMAP3DCOLORS replaces the greys of each picture with the system's 3-D colours at this
    // moment, so the pictures blend with the button faces.
    for (int i = 0; i < 6; ++i)
        m_bitmaps[i].Reset((HBITMAP)::LoadImageW(res, MAKEINTRESOURCEW(kBitmapIds[i]), IMAGE_BITMAP, 0, 0,
                                                 LR_LOADMAP3DCOLORS));
    HINSTANCE inst = ::GetModuleHandleW(nullptr);
    // The slot is the id less 700, so 702 goes to slot 2; ids have to start at 700 and fit the
    // array. Controls are created with no size and get one in LayoutControls. Those made without
    // WS_VISIBLE stay hidden until ApplyButtons or UpdateScrollBar finds something for them to do.
    auto make = [&](UINT id, const wchar_t* cls, DWORD style, const wchar_t* text) {
        m_hButtons[id - 700] = ::CreateWindowExW(0, cls, text, WS_CHILD | style, 0, 0, 0, 0, m_hWnd,
                                                 (HMENU)(UINT_PTR)id, inst, nullptr);
    };
    for (UINT id = kIdFirstRowButton; id < kIdFirstRowButton + kFamilyRows; ++id)
        make(id, L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, L"");
    make(kIdChildScrollBar, L"SCROLLBAR", SBS_VERT, L"");
    make(kIdSpouseButton, L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, L"");
    make(kIdFatherButton, L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, L"");
    make(kIdMotherButton, L"BUTTON", BS_PUSHBUTTON | BS_BITMAP, L"");
    make(kIdMarriagesButton, L"BUTTON", BS_PUSHBUTTON | WS_VISIBLE, LoadStringText(IDS_FAM_OTHER_SPOUSES).c_str());
    make(kIdParentFamiliesButton, L"BUTTON", BS_PUSHBUTTON | WS_VISIBLE,
         LoadStringText(IDS_FAM_OTHER_PARENTS).c_str());
    for (UINT id = kIdFirstRowButton; id < kIdFirstRowButton + kFamilyRows; ++id)
        ::SendMessageW(Control(id), BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)Bitmap(IDB_FAM_CHILD_FAMILY));
    ::SendMessageW(Control(kIdSpouseButton), BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)Bitmap(IDB_FAM_SPOUSE));
    for (UINT id : {kIdFatherButton, kIdMotherButton})
        ::SendMessageW(Control(id), BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)Bitmap(IDB_FAM_PARENT_HAS_PARENTS));

    // The person to show: the document's, else the file's start-up or last person.
    LONG rin = 0;
    CJXDoc* doc = GetFamilyDoc();
    if (doc) {
        rin = doc->m_nRememberedIndividual;
        m_nPreferredMarriage = doc->m_nRememberedMarriage;
    }
    // Without a remembered person the two header values are tried in turn, then record 1, and the
    // result goes through FindLiveIndividual because a stored number may belong to a deleted
    // record.
    if (rin <= 0 && IsFamilyFileShown()) {
        rin = K5_GetHeaderDword730();
        if (rin <= 0)
            rin = K5_GetHeaderDword1626();
        rin = FindLiveIndividual(rin > 0 ? rin : 1);
    }
    // The number is sent negated on purpose: a positive one makes LoadFamily reset
    // m_nPreferredMarriage, which was just taken from the document. For person 12 it receives -12,
    // finds no primary loaded yet and shows 12 with the remembered marriage. A zero falls through
    // to the empty page.
    SendMessage(kMsgShowFamily, 0, -(LPARAM)rin);
    return 0;
}

void CJXView2::OnInitialUpdate()
{
    if (FamilyViewHost().TakeMaximizeRequest())
        if (CFrameWnd* frame = GetParentFrame())
            frame->ActivateFrame(SW_SHOWMAXIMIZED);
    // OnDestroy cuts the history back to this length when the view closes without having shown a
    // family.
    if (CJXDoc* doc = GetFamilyDoc())
        m_nHistoryAtInitialUpdate = doc->m_history.size();
    // The size changes of the frame's creation may have been held back
    // (the document's layout suppression): the controls are placed now.
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    LayoutControls(client.right, client.bottom);
    // Only the creation's size changes are held back: a later one (Window >
    // Cascade, maximising) lays the controls out on the new size.
    if (CJXDoc* doc = GetFamilyDoc())
        doc->m_nLayoutSuppression = 0;
    // Not the base: its update would reload the family and empty the history.
    Invalidate(TRUE);
}

void CJXView2::OnUpdate(CView*, LPARAM, CObject*)
{
    // A command changed records: the family is read again, and the walk so
    // far no longer holds.
    m_bClearHistory = 1;
    LoadFamily(0);
}

void CJXView2::OnSize(UINT nType, int cx, int cy)
{
    CKyvView::OnSize(nType, cx, cy);
    CJXDoc* doc = GetFamilyDoc();
    if (doc && doc->m_nLayoutSuppression != 0) {
        // A value of 1 holds back two size changes: the first turns it into 2, the second into 0,
        // and the third lays out the controls. Any other non-zero value holds back just one.
        doc->m_nLayoutSuppression = doc->m_nLayoutSuppression == 1 ? 2 : 0;
        return;
    }
    LayoutControls(cx, cy);
    // The page is stretched over the whole client: all of it is drawn again.
    Invalidate(TRUE);
}

void CJXView2::LayoutControls(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    // The 14 is only a starting capacity. DeferWindowPos may move the structure to grow it, so its
    // result has to replace dwp on each call. The moves take effect together at EndDeferWindowPos.
    HDWP dwp = ::BeginDeferWindowPos(14);
    auto place = [&](UINT id, RECT r) {
        if (HWND h = Control(id))
            dwp = ::DeferWindowPos(dwp, h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (UINT id = kIdFirstRowButton; id < kIdFirstRowButton + kFamilyRows; ++id)
        place(id, ToDevice(FamilyControlRect(id)));
    for (UINT id : {kIdSpouseButton, kIdFatherButton, kIdMotherButton, kIdMarriagesButton})
        place(id, ToDevice(FamilyControlRect(id)));
    // Only the left edge, top and height scale with the page; the width is the system's scroll bar
    // width, so the arrows keep their normal shape.
    RECT bar = ToDevice(FamilyControlRect(kIdChildScrollBar));
    bar.right = bar.left + ::GetSystemMetrics(SM_CXVSCROLL);
    place(kIdChildScrollBar, bar);
    // 702 with its own size: its caption's width, right edge 753, bottom 37.
    const std::wstring face = (const wchar_t*)GetOptions().m_fonts[kFontPedSized];
    LOGFONTW lf = {};
    // A negative height asks for a character height rather than a cell height. The smaller
    // quotient wins, so the caption fits both ways: a client of 900 by 800 gives min(20, 15) and
    // thus -15.
    lf.lfHeight = -std::min(cy / 40, cx / 60);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = (BYTE)GetOptions().m_nCharSet;
    lf.lfQuality = PROOF_QUALITY;
    // Only the part before the first semicolon is the face name. Without one, find returns npos
    // and substr takes the whole text. The copy stops at LF_FACESIZE - 1, and the zeroed structure
    // supplies the terminator.
    const size_t semi = face.find(L';');
    wcsncpy(lf.lfFaceName, face.substr(0, semi).c_str(), LF_FACESIZE - 1);
    m_buttonFont.Reset(::CreateFontIndirectW(&lf));
    RECT parents = {};
    if (HWND h = Control(kIdParentFamiliesButton)) {
        wchar_t caption[128] = {};
        ::GetWindowTextW(h, caption, 127);
        scoped::WindowDc dc(h);
        // A window's device context starts with the system font, so the new font must be selected
        // before measuring or the width would be that of another face.
        scoped::Select keep(dc.Get(), m_buttonFont.Get());
        SIZE size = {};
        ::GetTextExtentPoint32W(dc.Get(), caption, (int)wcslen(caption), &size);
        const RECT corner = ToDevice(RECT{753, 37, 753, 37});
        // The button grows left and up from its fixed corner, with 12 pixels added in width and 8
        // in height: a caption of 100 by 16 makes a button of 112 by 24.
        parents = RECT{corner.right - size.cx - 12, corner.bottom - size.cy - 8, corner.right, corner.bottom};
        place(kIdParentFamiliesButton, parents);
    }
    ::EndDeferWindowPos(dwp);
    for (UINT id : {kIdParentFamiliesButton, kIdMarriagesButton})
        ::SendMessageW(Control(id), WM_SETFONT, (WPARAM)m_buttonFont.Get(), TRUE);
    CreateTextFont();
}

BOOL CJXView2::OnEraseBkgnd(CDC* pDC)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The colour comes from the options, and returning TRUE tells Windows the background is done,
    // so the grey brush of the window class does not show.
    scoped::Brush brush(::CreateSolidBrush(GetOptions().m_colors[kColorBackground]));
    ::FillRect(pDC->m_hDC, &client, brush.Get());
    return TRUE;
}

// ---- Loading and showing ----------------------------------------------------------------------

LRESULT CJXView2::OnShowFamily(WPARAM, LPARAM lParam)
{
    LoadFamily(lParam);
    return 1;
}

// The sign of lParam selects the job. A positive number shows that person with no preferred
// marriage. Zero reads the shown person or marriage again. A negative number means the primary was
// deleted if one is shown; otherwise it shows person -n and keeps the preferred marriage. Only one
// branch runs, and if its attempt fails the page is emptied at the end.
void CJXView2::LoadFamily(LPARAM lParam)
{
    CJXDoc* doc = GetFamilyDoc();
    if (m_bClearHistory) {
        if (doc)
            doc->m_history.clear();
        m_bClearHistory = 0;
    }
    const LONG n = (LONG)lParam;
    if (n > 0) {
        m_nPreferredMarriage = 0;
        if (ShowIndividual(n))
            return;
    } else if (n < 0 && m_family.m_primary.rin > 0) {
        // The primary individual was deleted: a parent, else the first person.
        LONG next = m_family.m_father.Present() ? m_family.m_father.rin : 0;
        if (!next && m_family.m_mother.Present())
            next = m_family.m_mother.rin;
        if (!next)
            next = FindLiveIndividual(1);
        m_nPreferredMarriage = 0;
        if (next && ShowIndividual(next))
            return;
    } else if (n == 0 && m_family.m_primary.rin > 0) {
        // The shown record may itself be gone after a command, so a live one is looked up first.
        // m_nPreferredMarriage is left as it is, which brings the reload back to the same marriage
        // of a person with several.
        const LONG found = FindLiveIndividual(m_family.m_primary.rin);
        if (found && ShowIndividual(found))
            return;
    } else if (n == 0 && m_family.m_bMarriageAlone) {
        const LONG found = FindLiveMarriage(m_family.m_nMarriage);
        if (found && ShowMarriageAlone(found))
            return;
    } else if (n < 0) {
        if (ShowIndividual(-n))
            return;
    }
    // Nothing to show.
    m_family.Clear();
    m_sel = FamilySelection();
    AfterShow();
}

// Shows the person with m_nPreferredMarriage as the wanted marriage. On failure the page is left
// empty but consistent, with buttons and panes updated, and the result is false. Either way the
// selection goes back to its default, so a caller who wants to keep it must save it first, as
// RefreshFamily does.
bool CJXView2::ShowIndividual(LONG rin)
{
    if (!IsFamilyFileShown() || !m_family.LoadIndividual(rin, m_nPreferredMarriage)) {
        m_family.Clear();
        m_sel = FamilySelection();
        AfterShow();
        return false;
    }
    // The marriage actually loaded becomes the preferred one, so a later reload returns to it.
    if (m_family.m_nMarriageIndex >= 0)
        m_nPreferredMarriage = m_family.m_nMarriage;
    if (CJXDoc* doc = GetFamilyDoc())
        doc->m_settings.m_nLastPerson = rin;
    m_sel = FamilySelection();
    m_bHasShown = 1;
    AfterShow();
    return true;
}

bool CJXView2::ShowMarriageAlone(LONG mrin)
{
    if (!IsFamilyFileShown() || !m_family.LoadMarriageAlone(mrin)) {
        m_family.Clear();
        m_sel = FamilySelection();
        AfterShow();
        return false;
    }
    m_sel = FamilySelection();
    // There is no primary individual to select in this case, so the selection starts in the
    // children box.
    m_sel.box = kBoxChildren;
    m_bHasShown = 1;
    AfterShow();
    return true;
}

void CJXView2::RefreshFamily(bool keepListPosition)
{
    // A copy is needed because the Show methods below reset m_sel.
    const FamilySelection keep = m_sel;
    if (m_family.m_bMarriageAlone)
        ShowMarriageAlone(FindLiveMarriage(m_family.m_nMarriage));
    else if (m_family.m_primary.rin > 0)
        ShowIndividual(FindLiveIndividual(m_family.m_primary.rin));
    else
        LoadFamily(0);
    if (keepListPosition && keep.box == kBoxChildren && m_family.ChildCount() > 0) {
        m_sel.box = kBoxChildren;
        // The list may have become shorter. If the last of 8 children (index 7) was removed, the
        // count is 7 and the selection moves to index 6.
        m_sel.child = std::min(keep.child, m_family.ChildCount() - 1);
        m_sel.first = FirstChildShowing(m_sel.child, keep.first, m_family.ChildCount());
        UpdateScrollBar();
        Invalidate(FALSE);
    }
}

void CJXView2::AfterShow()
{
    ApplyButtons();
    UpdateScrollBar();
    SendStatusPanes();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CJXView2::ApplyButtons()
{
    if (!m_hWnd)
        return;
    const FamilyPerson* parents[2] = {&m_family.m_father, &m_family.m_mother};
    for (int i = 0; i < 2; ++i) {
        const UINT id = i == 0 ? kIdFatherButton : kIdMotherButton;
        // A parent's button exists only for a parent who is there; its picture tells whether that
        // parent has parents to walk on to.
        ShowControl(id, parents[i]->Present());
        if (parents[i]->Present())
            ::SendMessageW(Control(id), BM_SETIMAGE, IMAGE_BITMAP,
                           (LPARAM)Bitmap(parents[i]->hasParents ? IDB_FAM_PARENT_HAS_PARENTS
                                                                 : IDB_FAM_PARENT_NO_PARENTS));
    }
    const FamilyPerson& p = m_family.m_primary;
    // Both buttons offer a choice among others, so they need at least two marriages or two sets of
    // parents; with one they stay hidden.
    ShowControl(kIdMarriagesButton, p.Present() && p.marriages >= 2);
    ShowControl(kIdParentFamiliesButton, p.Present() && p.parentFamilies >= 2);
    ShowControl(kIdSpouseButton, p.Present() && m_family.m_spouse.Present());
    const bool bullet = GetOptions().m_nShowSpsBullet != 0;
    for (int r = 0; r < kFamilyRows; ++r) {
        const UINT id = kIdFirstRowButton + (UINT)r;
        // Row r stands for child first + r: with first 3, row 2 shows child 5. The buttons
        // therefore go stale whenever m_sel.first changes, and UpdateScrollBar, which ends by
        // calling ApplyButtons, has to follow each such change.
        const int index = m_sel.first + r;
        const bool exists = index < m_family.ChildCount() && !m_family.m_children[(size_t)index].missing;
        ShowControl(id, exists);
        if (!exists)
            continue;
        const FamilyChild& c = m_family.m_children[(size_t)index];
        // The missing spouse family is tested first. The picture for a couple without children
        // appears only when the option is on; with it off such a child gets the ordinary family
        // picture.
        const UINT bmp = !c.hasSpouseFamily ? IDB_FAM_CHILD_NO_FAMILY
                         : bullet && !c.hasChildren ? IDB_FAM_CHILD_NO_CHILDREN
                                                    : IDB_FAM_CHILD_FAMILY;
        ::SendMessageW(Control(id), BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)Bitmap(bmp));
    }
}

void CJXView2::UpdateScrollBar()
{
    HWND bar = Control(kIdChildScrollBar);
    if (!bar)
        return;
    const int children = m_family.ChildCount();
    if (children > kFamilyRows) {
        // Windows stops the thumb at maximum - page + 1, here children - kFamilyRows. With three
        // children more than there are rows, the last position is 3 and the last child sits in the
        // bottom row.
        SCROLLINFO si = {sizeof(si), SIF_ALL | SIF_DISABLENOSCROLL, 0, children - 1, (UINT)kFamilyRows,
                         m_sel.first, 0};
        ::SetScrollInfo(bar, SB_CTL, &si, TRUE);
    }
    ShowControl(kIdChildScrollBar, children > kFamilyRows);
    ApplyButtons();
}

void CJXView2::SendStatusPanes()
{
    if (!m_hWnd)
        return;
    // SelectedPerson answers with the primary when the marriage box is selected, so that box is
    // excluded here to keep the person's number out of the pane. A pane with nothing to show gets
    // -1.
    const LONG selected = m_sel.box == 1 ? -1 : SelectedRin();
    SendStatusPane(1, selected > 0 ? selected : -1);
    SendStatusPane(2, m_family.m_nMarriage > 0 ? m_family.m_nMarriage : -1);
    SendStatusPane(3, m_family.m_primary.Present() ? (LPARAM)m_family.m_marriages.size() : -1);
    SendStatusPane(4, m_family.m_nMarriage > 0 && m_family.ChildCount() > 0 ? m_family.ChildCount() : -1);
    FamilyViewHost().ShowPersonStatus(m_sel.box == 1 ? nullptr : SelectedPerson());
}

void CJXView2::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CKyvView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate && pActivateView == this)
        FamilyViewHost().ViewActivated(this, 0);
    SendStatusPanes();
}

void CJXView2::RememberForDocument()
{
    CJXDoc* doc = GetFamilyDoc();
    if (!doc)
        return;
    // The selected person is preferred, then the husband, then the wife of the shown marriage, and
    // last the selected child. OnCreate reads both values back when another view opens on the same
    // document.
    LONG person = SelectedRin();
    if (!person && m_family.m_pMarriage)
        person = m_family.m_pMarriage->m_nHusband > 0 ? m_family.m_pMarriage->m_nHusband
                                                       : m_family.m_pMarriage->m_nWife;
    if (!person)
        person = m_family.BoxRin(kBoxChildren, m_sel.child);
    doc->m_nRememberedIndividual = person;
    doc->m_nRememberedMarriage = m_family.m_nMarriage;
}

void CJXView2::OnDestroy()
{
    CJXDoc* doc = GetFamilyDoc();
    if (doc) {
        if (!m_bHasShown) {
            // Entries added since the initial update go.
            if (doc->m_history.size() > m_nHistoryAtInitialUpdate)
                doc->m_history.resize(m_nHistoryAtInitialUpdate);
        } else if (!m_family.m_primary.Present()) {
            doc->m_history.clear();
        }
    }
    for (int pane = 1; pane <= 4; ++pane)
        SendStatusPane(pane, -1);
    RememberForDocument();
    CKyvView::OnDestroy();
    FamilyViewHost().ViewGone(this, 0);
    if (doc)
        doc->m_pPendingPerson = nullptr;
}

// ---- Selection ----------------------------------------------------------------------------

void CJXView2::InvalidateBox(int box)
{
    if (!m_hWnd)
        return;
    // Painting on the border can reach past the scaled rectangle, so two pixels more on each side
    // are invalidated.
    RECT r = ToDevice(FamilyBoxRect(box));
    ::InflateRect(&r, 2, 2);
    ::InvalidateRect(m_hWnd, &r, FALSE);
}

// A child of -1 leaves the selected row as it was. The index is clamped to the list, and the inner
// max keeps it at 0 when the list is empty. When something changed, both the old and the new box
// are repainted, since one loses the highlight and the other gains it; otherwise nothing is drawn.
void CJXView2::SelectBox(int box, int child)
{
    const FamilySelection old = m_sel;
    m_sel.box = box;
    if (box == kBoxChildren && child >= 0) {
        m_sel.child = std::min(child, std::max(0, m_family.ChildCount() - 1));
        m_sel.first = FirstChildShowing(m_sel.child, m_sel.first, m_family.ChildCount());
    }
    if (old.first != m_sel.first)
        UpdateScrollBar();
    if (old.box != m_sel.box || old.child != m_sel.child || old.first != m_sel.first) {
        InvalidateBox(old.box);
        InvalidateBox(m_sel.box);
        SendStatusPanes();
    }
}

CIndividual* CJXView2::SelectedPerson() const
{
    // The marriage box has no person of its own and answers with the primary. The pointer still
    // belongs to m_family, so it must not be deleted or kept past the next load. Null means an
    // empty box.
    if (m_sel.box == 1 || (m_sel.box >= 0 && m_sel.box <= 4)) {
        const FamilyPerson* p = m_family.BoxPerson(m_sel.box == 1 ? 0 : m_sel.box);
        return p && p->Present() ? p->person.get() : nullptr;
    }
    if (m_sel.box == kBoxChildren && m_sel.child < m_family.ChildCount())
        return m_family.m_children[(size_t)m_sel.child].person.get();
    return nullptr;
}

LONG CJXView2::SelectedRin() const
{
    CIndividual* p = SelectedPerson();
    return p ? p->GetRecordNumber() : 0;
}

// ---- Navigation --------------------------------------------------------------------------------

void CJXView2::GoToParent(int box)
{
    const FamilyPerson& parent = box == 3 ? m_family.m_father : m_family.m_mother;
    if (!parent.Present())
        return;
    // The person left behind is recorded so that NavigateC or GoToChild can come back down the
    // same way.
    if (CJXDoc* doc = GetFamilyDoc())
        doc->m_history.push_back(m_family.m_primary.rin);
    const LONG rin = parent.rin;
    const LONG family = m_family.m_nParentsFamily;
    // The parent may have several marriages; asking for the parents' family opens the one that the
    // person just left belongs to.
    m_nPreferredMarriage = family;
    ShowIndividual(rin);
}

void CJXView2::GoToChild(int index)
{
    const LONG rin = m_family.BoxRin(kBoxChildren, index);
    if (!rin)
        return;
    if (CJXDoc* doc = GetFamilyDoc()) {
        // Stepping back to the child one came from removes only that entry; any other child leaves
        // the recorded path and empties it. With history 3, 5, going to child 5 leaves 3, while
        // going to a sibling 6 leaves nothing.
        if (!doc->m_history.empty()) {
            if (doc->m_history.back() == rin)
                doc->m_history.pop_back();
            else
                doc->m_history.clear();
        }
    }
    m_nPreferredMarriage = 0;
    ShowIndividual(rin);
}

void CJXView2::GoToSpouse()
{
    if (!m_family.m_spouse.Present())
        return;
    const LONG marriage = m_family.m_nMarriage;
    const LONG rin = m_family.m_spouse.rin;
    // The same marriage is asked for on the spouse's side, so the couple and their children stay
    // on the page with the two partners changing places. The history is not touched.
    m_nPreferredMarriage = marriage;
    ShowIndividual(rin);
}

void CJXView2::NavigateC()
{
    CJXDoc* doc = GetFamilyDoc();
    // The way back down the recorded path comes first; only with an empty history does the key
    // choose among descendants.
    if (doc && !doc->m_history.empty()) {
        const LONG rin = doc->m_history.back();
        doc->m_history.pop_back();
        m_nPreferredMarriage = m_family.m_nMarriage;
        ShowIndividual(FindLiveIndividual(rin) == rin ? rin : FindLiveIndividual(rin));
        return;
    }
    if (!m_family.m_primary.Present())
        return;
    // With exactly one child there is nothing to choose and the list is skipped. A positive result
    // is the chosen person, 0 a cancel, and a negative one falls through to the first child.
    if (Profile().GetInt(L"Options", L"UseDescList", 1) && m_family.ChildrenOfPrimary() != 1) {
        const LONG chosen = FamilyViewHost().ChooseFromFamilyList(m_family.m_primary.rin);
        if (chosen > 0) {
            if (doc)
                doc->m_history.clear();
            m_nPreferredMarriage = 0;
            ShowIndividual(chosen);
            return;
        }
        if (chosen == 0)
            return;   // cancelled
        // The list is not there: the first child.
    }
    const LONG child = m_family.FirstChildOfPrimary();
    if (child) {
        if (doc)
            doc->m_history.clear();
        m_nPreferredMarriage = 0;
        ShowIndividual(child);
    }
}

void CJXView2::StepMarriage(int step)
{
    LONG from = m_family.m_nMarriage;
    // The :: is needed: without it the name would find this method instead of the free function. A
    // result of 0 means there is no marriage to step to, and the page stays.
    const LONG mrin = ::StepMarriage(from, step);
    if (!mrin)
        return;
    const LONG spouse = SpouseToShow(mrin);
    if (spouse) {
        m_nPreferredMarriage = mrin;
        ShowIndividual(spouse);
    } else {
        ShowMarriageAlone(mrin);
    }
}

void CJXView2::MakePrimary()
{
    switch (m_sel.box) {
    case 2: GoToSpouse(); break;
    case 3: case 4:
        // An empty parent box can still belong to a recorded parents' family; that family is then
        // shown as a marriage alone.
        if (m_family.BoxRin(m_sel.box, 0))
            GoToParent(m_sel.box);
        else if (m_family.m_nParentsFamily)
            ShowMarriageAlone(m_family.m_nParentsFamily);
        break;
    case kBoxChildren:
        if (m_family.BoxRin(kBoxChildren, m_sel.child))
            GoToChild(m_sel.child);
        break;
    default: break;
    }
}

// ---- Keys and mouse ------------------------------------------------------------------------------

void CJXView2::OnKeyDown(UINT nChar, UINT, UINT)
{
    UINT vk = nChar;
    if (vk >= 'A' && vk <= 'Z')
        vk = (UINT)MapNavigationLetter((wchar_t)vk);
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const FamilyKeyResult r = MapFamilyKey(vk, ctrl, m_sel, m_family.ChildCount());
    switch (r.action) {
    case FamilyKeyAction::Select: SelectBox(r.selection.box, r.selection.box == kBoxChildren ? r.selection.child : -1);
        // SelectBox works out its own first row from the child, but the key mapping may want
        // another one, as when a page is scrolled. Its value wins, and the scroll bar and row
        // buttons have to follow.
        if (m_sel.first != r.selection.first) {
            m_sel.first = r.selection.first;
            UpdateScrollBar();
            InvalidateBox(kBoxChildren);
        }
        break;
    case FamilyKeyAction::Enter: ActivateSelected(false); break;
    case FamilyKeyAction::GoFather: GoToParent(3); break;
    case FamilyKeyAction::GoMother: GoToParent(4); break;
    case FamilyKeyAction::GoSpouse: GoToSpouse(); break;
    case FamilyKeyAction::GoChild: GoToChild(m_sel.child); break;
    case FamilyKeyAction::KeyC: NavigateC(); break;
    case FamilyKeyAction::GoRemembered:
        if (HWND main = GetMainWindowHandle())
            ::PostMessageW(main, WM_COMMAND, kCmdGoRemembered, 0);
        break;
    case FamilyKeyAction::None: break;
    }
}

void CJXView2::OnChar(UINT nChar, UINT, UINT)
{
    // Tested as characters rather than key codes, so the signs work from the main keyboard and the
    // number pad in whatever layout is active.
    if (nChar == L'+')
        StepMarriage(1);
    else if (nChar == L'-')
        StepMarriage(-1);
}

// Selects the box (and row) under a client point; false when none.
static bool HitBox(const CJXView2& view, CPoint point, int& box, int& child)
{
    const POINT logical = view.ToLogical(point);
    box = FamilyBoxAt(logical);
    child = -1;
    if (box == kBoxChildren) {
        const int row = FamilyChildRowAt(logical);
        // The row counts from the first visible child: with first 2 and row 5 the index is 7, and
        // in a list of 6 it becomes 5, the last child. An empty list gives 0. A point in the box
        // but on no row keeps -1, so SelectBox leaves the row alone.
        child = row < 0 ? -1 : view.m_sel.first + row;
        if (child >= view.m_family.ChildCount())
            child = std::max(0, view.m_family.ChildCount() - 1);
    }
    return box >= 0;
}

void CJXView2::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    // A click taken by the view tabs ends here, so that it does not change the selection as well.
    if (OnViewTabClick(0, point.x, point.y))
        return;
    int box, child;
    if (HitBox(*this, point, box, child))
        SelectBox(box, child);
}

void CJXView2::OnRButtonDown(UINT, CPoint point)
{
    SetFocus();
    int box, child;
    if (HitBox(*this, point, box, child))
        SelectBox(box, child);
}

void CJXView2::OnRButtonUp(UINT, CPoint point)
{
    int box, child;
    // The button-down already selected the box, so only the menu is left to open. It is withheld
    // while the lowest bit of the read-only state is set.
    if (!HitBox(*this, point, box, child) || (K5_GetReadOnlyState() & 1))
        return;
    ShowBoxMenu(point);
}

void CJXView2::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    int box, child;
    if (!HitBox(*this, point, box, child))
        return;
    // ActivateSelected looks only at m_sel, so the box under the pointer has to be selected first.
    SelectBox(box, child);
    ActivateSelected((nFlags & MK_CONTROL) != 0);
}

void CJXView2::ActivateSelected(bool ctrl)
{
    HWND main = GetMainWindowHandle();
    // The command is posted, not sent, so it runs after this key or mouse message has finished and
    // may open a dialog or reload the family.
    auto post = [&](UINT id) {
        if (main)
            ::PostMessageW(main, WM_COMMAND, id, 0);
    };
    if (m_sel.box == 1) {
        if (m_family.m_nMarriage)
            EditMarriageOfSelected();
        return;
    }
    // A box with a person opens the editor, or makes that person the primary when Ctrl is held. An
    // empty box offers to add whoever belongs there. Spouse and parents need a primary to attach
    // to, while a child can also be added to a marriage shown alone.
    if (SelectedRin()) {
        if (ctrl)
            MakePrimary();
        else
            post(kCmdEditIndividualApp);
        return;
    }
    const bool primary = m_family.m_primary.Present();
    switch (m_sel.box) {
    case 0: post(kCmdAddUnrelated); break;
    case 2: if (primary) post(kCmdAddSpouse); break;
    case 3: if (primary) post(kCmdAddFather); break;
    case 4: if (primary) post(kCmdAddMother); break;
    case kBoxChildren: if (primary || m_family.m_nMarriage) post(kCmdAddChild); break;
    default: break;
    }
}

LRESULT CJXView2::OnVScroll(WPARAM wParam, LPARAM)
{
    const int code = LOWORD(wParam);
    int thumb = HIWORD(wParam);
    // The message carries only 16 bits of the thumb position. The scroll bar itself gives all 32,
    // and the short value serves only if that query fails.
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
        if (::GetScrollInfo(Control(kIdChildScrollBar), SB_CTL, &si))
            thumb = si.nTrackPos;
    }
    const int first = ScrollFirstChild(code, m_sel.first, m_family.ChildCount(), thumb);
    if (first != m_sel.first) {
        m_sel.first = first;
        UpdateScrollBar();
        InvalidateBox(kBoxChildren);
    }
    return 0;
}

// ---- Messages the application asks ---------------------------------------------------------------

LRESULT CJXView2::OnSelectedIndividual(WPARAM wParam, LPARAM)
{
    // With wParam 1 the answer is the object itself, which stays the property of m_family; any
    // other value gives the record number. 0 means no person is selected.
    CIndividual* p = SelectedPerson();
    if (!p)
        return 0;
    return wParam == 1 ? (LRESULT)p : (LRESULT)p->GetRecordNumber();
}

LRESULT CJXView2::OnSelectedMarriage(WPARAM wParam, LPARAM)
{
    if (wParam == 2)
        return m_family.m_nMarriage;
    LONG mrin = 0;
    CMarriage* object = nullptr;
    // Primary, marriage and spouse boxes mean the shown marriage, and the two parent boxes the
    // parents' family. In the children box an empty row also means the shown marriage, but a row
    // with a child gives 0.
    if (m_sel.box <= 2) {
        mrin = m_family.m_nMarriage;
        object = m_family.m_pMarriage.get();
    } else if (m_sel.box <= 4) {
        mrin = m_family.m_nParentsFamily;
    } else if (!m_family.BoxRin(kBoxChildren, m_sel.child)) {
        mrin = m_family.m_nMarriage;
        object = m_family.m_pMarriage.get();
    }
    if (wParam == 1) {
        if (mrin && !object) {
            // The parents' family is loaded on request and kept with the document.
            std::unique_ptr<CMarriage> loaded(new CMarriage);
            if (K5_GetRecord(mrin, kKindMarriage, loaded.get(), 0, kNavExact) != 1)
                return 0;
            object = loaded.get();
            // The raw pointer handed out has to outlive this call, so the document takes
            // ownership. Without a document the unique_ptr deletes the object on return, hence the
            // 0 instead of a dangling pointer.
            if (CJXDoc* doc = GetFamilyDoc())
                doc->m_ownedObjects.emplace_back(loaded.release());
            else
                return 0;
        }
        return (LRESULT)object;
    }
    return mrin;
}

LRESULT CJXView2::OnHelpCommand(WPARAM, LPARAM)
{
    if (CWnd* main = GetMainFrame())
        main->WinHelp(kHelpTopicFamilyView);
    else
        WinHelp(kHelpTopicFamilyView);
    return TRUE;
}
