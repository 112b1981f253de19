// media/ScrapbookViewDlg.cpp
// The scrapbook view; see ScrapbookViewDlg.h.
#include "media/ScrapbookViewDlg.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "media/MediaPlayback.h"
#include "media/MediaServices.h"
#include "ui/MessageBox.h"

#include <algorithm>

namespace {

// Shows the flagged pictures of an item list full-screen, a page at a time, each with its title,
// description and optional sound button. OnInitDialog counts the pictures, lays out the controls
// and fills the first page; the layout has to come first because pictures are scaled to the frames
// as they are loaded. m_nStart is the number of flagged pictures before the current page, and
// paging moves it and calls FillPage again. FillPage leaves images and sound paths by slot, which
// OnPaint and OnCommand then use.
constexpr uint16_t kFlagScrapbook = 0x0004;

// The count in OnInitDialog and the walk in FillPage both use this test; if they differed, the
// paging buttons would no longer match the pages.
bool InScrapbook(const CMediaItem& item) { return item.m_cType == 'P' && (item.m_nFlags & kFlagScrapbook); }

RECT At(LONG left, LONG top, LONG width, LONG height) { return RECT{left, top, left + width, top + height}; }

// A missing control gives 0 by 0, so the layout simply leaves no room for it.
SIZE SizeOf(HWND h)
{
    RECT r{};
    if (h) ::GetWindowRect(h, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace

// Pure arithmetic without windows. Margins scale with the screen: at 960 by 1050, u is 20 and v is
// 10. The buttons are placed from the bottom up first, and the pictures share what is left above
// them in two rows of three.
ScrapbookViewLayout LayoutScrapbookView(int W, int H, const ScrapbookViewSizes& s)
{
    ScrapbookViewLayout l{};
    const int u = W / 48, v = H / 105;
    const int bottom = H - 2 * v;
    l.previous = At(u, bottom - s.previous.cy, s.previous.cx, s.previous.cy);
    l.next = At(W - u - s.next.cx, bottom - s.next.cy, s.next.cx, s.next.cy);
    l.ok = At(W / 2 - u / 3 - s.ok.cx, bottom - s.ok.cy, s.ok.cx, s.ok.cy);
    l.help = At(W / 2 + u / 3, bottom - s.help.cy, s.help.cx, s.help.cy);
    const int buttonsTop = l.ok.top;
    l.caption = At((W - s.caption.cx) / 2, buttonsTop - u / 3 - s.caption.cy, s.caption.cx, s.caption.cy);
    // At 960 wide a column is (960 - 120) / 3 = 280. Three columns with gaps of 2u end one u
    // before the right edge. With the buttons starting at 1000, a row is (1000 - 10) / 2 = 495
    // high.
    const int C = (W - 6 * u) / 3, P = (buttonsTop - v) / 2;
    // Of the 5v taken off, one lies between frame and description and four below the description;
    // in the lower row the caption shares that space.
    const int frameHeight = P - 5 * v - s.titleHeight - s.descriptionHeight;
    for (int k = 0; k < kScrapbookViewSlots; ++k) {
        // Slots run left to right and then down: slot 4 is column 1 of row 1, so with the sizes
        // above it starts at 20 + 320 = 340 across and 10 + 495 = 505 down.
        const int left = u + (k % 3) * (C + 2 * u), top = v + (k / 3) * P;
        l.title[k] = At(left, top, C, s.titleHeight);
        l.frame[k] = At(left, top + s.titleHeight, C, frameHeight);
        l.description[k] = At(left, l.frame[k].bottom + v, C, s.descriptionHeight);
        // The sound button lies inside the frame, in its upper right corner.
        l.sound[k] = At(left + C - u / 3 - s.sound.cx, l.frame[k].top + v, s.sound.cx, s.sound.cy);
    }
    return l;
}

BEGIN_MESSAGE_MAP(CScrapbookViewDlg, CKyvDialog)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CScrapbookViewDlg::CScrapbookViewDlg(CWnd* pParent)
    : CKyvDialog(IDD_SCRAPBOOK_VIEW, pParent), m_background(GetMultimediaScrapColor())
{
}

BOOL CScrapbookViewDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    SetDlgItemText(IDC_SBV_CAPTION, m_caption);
    m_nCount = 0;
    for (const CMediaItem* item = m_pItems; item; item = item->m_pNext)
        if (InScrapbook(*item)) ++m_nCount;
    m_previous.AutoLoad(IDC_SBV_PREVIOUS, this);
    m_next.AutoLoad(IDC_SBV_NEXT, this);
    for (int k = 0; k < kScrapbookViewSlots; ++k) m_sound[k].AutoLoad(IDC_SBV_SOUND1 + k, this);
    // Six pictures fit on one page, so Next is enabled from the seventh on.
    GetDlgItem(IDC_SBV_NEXT)->EnableWindow(m_nCount > kScrapbookViewSlots);
    GetDlgItem(IDC_SBV_PREVIOUS)->EnableWindow(FALSE);
    Layout();
    FillPage();
    Invalidate();
    return TRUE;
}

// Over the whole desktop, every control where LayoutScrapbookView puts it.
void CScrapbookViewDlg::Layout()
{
    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // The dialog is enlarged before its client area is measured, as everything below is placed by
    // the new size. Nothing is repainted yet; OnInitDialog invalidates the window at the end.
    MoveWindow(desktop.left, desktop.top, desktop.right - desktop.left, desktop.bottom - desktop.top, FALSE);
    RECT client;
    GetClientRect(&client);
    ScrapbookViewSizes sizes{};
    sizes.previous = SizeOf(::GetDlgItem(m_hWnd, IDC_SBV_PREVIOUS));
    sizes.next = SizeOf(::GetDlgItem(m_hWnd, IDC_SBV_NEXT));
    sizes.ok = SizeOf(::GetDlgItem(m_hWnd, IDOK));
    sizes.help = SizeOf(::GetDlgItem(m_hWnd, ID_HELP));
    sizes.caption = SizeOf(::GetDlgItem(m_hWnd, IDC_SBV_CAPTION));
    // The first sound button, title and description stand for all six, so the slots share one
    // size.
    sizes.sound = SizeOf(::GetDlgItem(m_hWnd, IDC_SBV_SOUND1));
    sizes.titleHeight = SizeOf(::GetDlgItem(m_hWnd, IDC_SBV_TITLE1)).cy;
    sizes.descriptionHeight = SizeOf(::GetDlgItem(m_hWnd, IDC_SBV_DESCRIPTION1)).cy;
    const ScrapbookViewLayout l = LayoutScrapbookView(client.right, client.bottom, sizes);
    auto place = [this](int id, const RECT& r) {
        if (HWND h = ::GetDlgItem(m_hWnd, id))
            ::MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    };
    place(IDC_SBV_PREVIOUS, l.previous);
    place(IDC_SBV_NEXT, l.next);
    place(IDOK, l.ok);
    place(ID_HELP, l.help);
    place(IDC_SBV_CAPTION, l.caption);
    // The controls are reached by adding the slot to the first identifier, so the identifiers of
    // each group must be consecutive.
    for (int k = 0; k < kScrapbookViewSlots; ++k) {
        place(IDC_SBV_TITLE1 + k, l.title[k]);
        place(IDC_SBV_FRAME1 + k, l.frame[k]);
        place(IDC_SBV_DESCRIPTION1 + k, l.description[k]);
        place(IDC_SBV_SOUND1 + k, l.sound[k]);
    }
}

// The result is in client coordinates, for drawing on the dialog; it is empty when the slot has no
// frame control.
RECT CScrapbookViewDlg::FrameRect(int slot) const
{
    RECT r{};
    if (HWND h = ::GetDlgItem(m_hWnd, IDC_SBV_FRAME1 + slot)) {
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
    }
    return r;
}

// Keeps (1): the page's pictures loaded and fitted, their texts and sound
// buttons shown.
void CScrapbookViewDlg::FillPage()
{
    CWaitCursor wait;
    // Redrawing is off while the slots are emptied and refilled, which avoids flicker. It must be
    // turned on again on every way out, and callers then invalidate the window, since nothing
    // drawn meanwhile reached the screen.
    SendMessage(WM_SETREDRAW, FALSE);
    // All slots are cleared first, because the last page may fill only some of them and would
    // otherwise keep pictures and texts of the page before.
    for (int k = 0; k < kScrapbookViewSlots; ++k) {
        GetDlgItem(IDC_SBV_SOUND1 + k)->ShowWindow(SW_HIDE);
        m_images[k].Free();
        m_soundPaths[k].Empty();
        SetDlgItemText(IDC_SBV_TITLE1 + k, L"");
        SetDlgItemText(IDC_SBV_DESCRIPTION1 + k, L"");
    }
    int seen = 0, slot = 0;
    for (const CMediaItem* item = m_pItems; item && slot < kScrapbookViewSlots; item = item->m_pNext) {
        // Items outside the scrapbook are skipped before seen is raised, so only flagged pictures
        // count. With m_nStart at 6 the first six are passed over and the seventh goes into slot
        // 0.
        if (!InScrapbook(*item) || seen++ < m_nStart) continue;
        const int k = slot++;
        SetDlgItemText(IDC_SBV_TITLE1 + k, item->m_title);
        SetDlgItemText(IDC_SBV_DESCRIPTION1 + k, item->m_note);
        const CString disc = GetMediaVolumeId(item->m_path);
        // When the picture cannot be loaded the slot keeps its texts and sound button, and OnPaint
        // leaves its frame empty.
        if (m_images[k].Load(ResolveMediaPath(*item), disc.IsEmpty() ? nullptr : (const wchar_t*)disc,
                             item->m_nRecord, nullptr, 1)) {
            SetTransformsFromItem(m_images[k], *item);
            // Turned and mirrored before fitting, as a quarter turn changes the proportions.
            m_images[k].ApplyTransforms();
            RECT fit = FrameRect(k);
            m_images[k].FitRectToImage(fit, 0);
            m_images[k].Resize(fit.right - fit.left, fit.bottom - fit.top);
        }
        if (!item->m_soundFile.IsEmpty()) {
            // Kept by slot as stored; OnCommand resolves the path only when the button is pressed.
            m_soundPaths[k] = item->m_soundFile;
            GetDlgItem(IDC_SBV_SOUND1 + k)->ShowWindow(SW_SHOW);
        }
    }
    SendMessage(WM_SETREDRAW, TRUE);
}

void CScrapbookViewDlg::OnPaint()
{
    CPaintDC dc(this);
    HBRUSH brush = ::CreateSolidBrush(m_background);
    for (int k = 0; k < kScrapbookViewSlots; ++k) {
        // The background is filled for every slot, so an unused frame shows no remains of an
        // earlier page.
        const RECT frame = FrameRect(k);
        ::FillRect(dc.m_hDC, &frame, brush);
        if (!m_images[k].IsLoaded()) continue;
        RECT fit = frame;
        m_images[k].FitRectToImage(fit, 0);
        m_images[k].PaintToDC(nullptr, &dc, fit.left, fit.top);
    }
    ::DeleteObject(brush);
}

// Makes no check of its own that another page exists; the disabled Next button keeps m_nStart
// below m_nCount.
void CScrapbookViewDlg::NextPage()
{
    StopMediaPlayback();  // keeps (2)
    m_nStart += kScrapbookViewSlots;
    FillPage();
    Invalidate();
    // With 14 pictures, the page starting at 6 leaves 14 - 6 = 8, so Next stays on; the page
    // starting at 12 leaves 2 and turns it off.
    GetDlgItem(IDC_SBV_NEXT)->EnableWindow(m_nCount - m_nStart > kScrapbookViewSlots);
    GetDlgItem(IDC_SBV_PREVIOUS)->EnableWindow(TRUE);
}

void CScrapbookViewDlg::PreviousPage()
{
    StopMediaPlayback();  // keeps (2)
    m_nStart = std::max(0, m_nStart - kScrapbookViewSlots);
    FillPage();
    Invalidate();
    GetDlgItem(IDC_SBV_PREVIOUS)->EnableWindow(m_nStart != 0);
    // Stepping back always leaves a later page to return to, so no count is needed here.
    GetDlgItem(IDC_SBV_NEXT)->EnableWindow(TRUE);
}

// Handles the paging and sound buttons itself and returns TRUE for them; everything else, OK
// included, goes on to the base class.
BOOL CScrapbookViewDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == IDC_SBV_NEXT) {
            NextPage();
            return TRUE;
        }
        if (id == IDC_SBV_PREVIOUS) {
            PreviousPage();
            return TRUE;
        }
        if (id >= IDC_SBV_SOUND1 && id < IDC_SBV_SOUND1 + kScrapbookViewSlots) {
            // The distance from the first identifier is the slot, so the third sound button plays
            // m_soundPaths[2], the entry FillPage stored for the picture it lies on.
            const CString& sound = m_soundPaths[id - IDC_SBV_SOUND1];
            const CString path = ResolveMediaFile(sound);
            if (!PlayMediaFile(path, 0))
                ShowMessage((LoadStringText(IDS_SOUND_NOT_PLAYED) + (const wchar_t*)path).c_str(), MB_OK);
            return TRUE;
        }
    }
    return CKyvDialog::OnCommand(wParam, lParam);
}

void CScrapbookViewDlg::OnDestroy()
{
    StopMediaPlayback();  // keeps (2)
    CKyvDialog::OnDestroy();
}
