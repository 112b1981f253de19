// media/PictureCropDlg.cpp
// The crop-and-size dialog; see PictureCropDlg.h.
#include "media/PictureCropDlg.h"

#include "base/CoreServices.h"
#include "base/Paths.h"
#include "base/Units.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "media/CropGeometry.h"
#include "media/MediaItems.h"
#include "media/MediaServices.h"
#include "media/ScrapbookItems.h"
#include "ui/FileDialogU.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Lets the user crop, turn and mirror a picture, and set its slide time, sound and membership
// flags. The working crop, turns and flip live in m_image; the item is written only in OnOK. Typed
// margins, spin clicks and a rectangle drawn with the mouse all go through the margin fields into
// ApplyMargins, which updates the crop in pixels. A change to the picture only marks it for
// reload, and the next OnPaint loads it again, applies the transforms and scales it. OnInitDialog
// must come first, as it sets the divisor, the sizes and the fitted rectangle that the other
// handlers use.
constexpr int kSoundChooserHelpId = IDHD_FILE_CHOOSER;
// The order left, top, right, bottom is shared by both tables, m_margins and Get/Set. Other code
// relies on it: an odd index is vertical, and (i + 2) & 3 is the opposite side.
const UINT kMarginIds[4] = {IDC_CROP_LEFT, IDC_CROP_TOP, IDC_CROP_RIGHT, IDC_CROP_BOTTOM};
const UINT kSpinIds[4] = {IDC_CROP_LEFT_SPIN, IDC_CROP_TOP_SPIN, IDC_CROP_RIGHT_SPIN, IDC_CROP_BOTTOM_SPIN};

// Flag bits of an item: 1 slide show, 2 scrapbook, 3-4 flip, 5-6 turns.
constexpr uint16_t kFlagSlideShow = 0x0002, kFlagScrapbook = 0x0004;

LONG Get(const RECT& r, int i) { return i == 0 ? r.left : i == 1 ? r.top : i == 2 ? r.right : r.bottom; }
void Set(RECT& r, int i, LONG v) { (i == 0 ? r.left : i == 1 ? r.top : i == 2 ? r.right : r.bottom) = v; }

// The scaled field value of a logical length, rounded.
int ToField(LONG logical, int divisor) { return int((logical + divisor / 2) / divisor); }

} // namespace

// Only the right and bottom sides are limited, because they follow the mouse; left and top are the
// starting point, which OnLButtonDown has already checked. Right may end up smaller than left when
// the user drags backwards, which ApplySelection puts in order.
void CCropTracker::AdjustRect(int, LPRECT r)
{
    r->right = std::min(std::max(r->right, m_bounds.left), m_bounds.right);
    r->bottom = std::min(std::max(r->bottom, m_bounds.top), m_bounds.bottom);
}

// The spin buttons share one handler through an id range, so their resource ids must lie between
// IDC_CROP_TOP_SPIN and IDC_CROP_SLIDE_TIME_SPIN; one outside it would not reach OnSpin.
BEGIN_MESSAGE_MAP(CPictureCropDlg, CKyvDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_CROP_TURN, OnTurn)
    ON_BN_CLICKED(IDC_CROP_MIRROR_TOP_BOTTOM, OnMirrorTopBottom)
    ON_BN_CLICKED(IDC_CROP_MIRROR_LEFT_RIGHT, OnMirrorLeftRight)
    ON_BN_CLICKED(IDC_CROP_REMOVE, OnRemoveCrop)
    ON_BN_CLICKED(IDC_CROP_SOUND_BROWSE, OnSoundBrowse)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_CROP_TOP_SPIN, IDC_CROP_SLIDE_TIME_SPIN, OnSpin)
END_MESSAGE_MAP()

CPictureCropDlg::CPictureCropDlg(CWnd* pParent) : CKyvDialog(IDD_PICTURE_CROP, pParent) {}

// BM_SETIMAGE does not hand a bitmap over to the button, so the dialog has to delete the ones it
// loaded.
CPictureCropDlg::~CPictureCropDlg()
{
    for (HBITMAP& b : m_bitmaps)
        if (b) ::DeleteObject(b);
}

// Treats each member as a length, not a position, so it serves for margins and sizes alike.
// Vertical results come out negative in these mapping modes, hence the absolute values.
RECT CPictureCropDlg::PixelsToLogical(const RECT& r) const
{
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    HDC dc = ::GetDC(m_hWnd);
    ::SetMapMode(dc, MappingMode());
    ::DPtoLP(dc, p, 2);
    ::ReleaseDC(m_hWnd, dc);
    return RECT{std::labs(p[0].x), std::labs(p[0].y), std::labs(p[1].x), std::labs(p[1].y)};
}

RECT CPictureCropDlg::LogicalToPixels(const RECT& r) const
{
    // Vertical logical values grow upwards in these mapping modes.
    POINT p[2] = {{r.left, -r.top}, {r.right, -r.bottom}};
    HDC dc = ::GetDC(m_hWnd);
    ::SetMapMode(dc, MappingMode());
    ::LPtoDP(dc, p, 2);
    ::ReleaseDC(m_hWnd, dc);
    return RECT{std::labs(p[0].x), std::labs(p[0].y), std::labs(p[1].x), std::labs(p[1].y)};
}

// The frame control's inside in client coordinates, 2 pixels in from its edges; an empty rectangle
// if the control does not exist.
RECT CPictureCropDlg::PictureArea() const
{
    RECT r{};
    if (HWND frame = ::GetDlgItem(m_hWnd, IDC_CROP_FRAME)) {
        ::GetWindowRect(frame, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        ::InflateRect(&r, -2, -2);
    }
    return r;
}

int CPictureCropDlg::LoadItem()
{
    const CString path = ResolveMediaPath(*m_pItem);
    const CString disc = GetMediaVolumeId(m_pItem->m_path);
    return m_image.Load(path, disc.IsEmpty() ? nullptr : (const wchar_t*)disc, m_pItem->m_nRecord, nullptr, 1);
}

BOOL CPictureCropDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    const UINT buttons[3] = {IDC_CROP_MIRROR_TOP_BOTTOM, IDC_CROP_MIRROR_LEFT_RIGHT, IDC_CROP_TURN};
    const UINT bitmaps[3] = {IDB_CROP_MIRROR_TOP_BOTTOM, IDB_CROP_MIRROR_LEFT_RIGHT, IDB_CROP_TURN};
    for (int i = 0; i < 3; ++i) {
        m_bitmaps[i] = (HBITMAP)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmaps[i]), IMAGE_BITMAP, 0, 0,
                                             LR_LOADMAP3DCOLORS);
        ::SendDlgItemMessageW(m_hWnd, (int)buttons[i], BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)m_bitmaps[i]);
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_CROP_SOUND_PATH, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));

    const bool metric = IsMetric() != 0;
    // Logical lengths are hundredths of the displayed unit. Metric fields show one decimal, so a
    // length of 127 becomes (127 + 5) / 10 = 13, shown as 1.3; otherwise two decimals are shown
    // and the divisor is 1.
    m_nDivisor = metric ? 10 : 1;
    for (int i = 0; i < 4; ++i) {
        m_margins[i].SubclassDlgItem(kMarginIds[i], this);
        m_margins[i].SetDecimals(metric ? 1 : 2);
        m_margins[i].SetUnit(4);
        m_margins[i].SetValueScaled(0);
        ::SendDlgItemMessageW(m_hWnd, (int)kSpinIds[i], UDM_SETRANGE32, 100, 0);
    }
    m_slideTime.SubclassDlgItem(IDC_CROP_SLIDE_TIME, this);
    m_slideTime.SetDecimals(1);
    m_slideTime.SetRangeScaled(0, 590);
    ::SendDlgItemMessageW(m_hWnd, IDC_CROP_SLIDE_TIME_SPIN, UDM_SETRANGE32, 100, 0);

    if (m_pItem) {
        // Keeps the value inside the field's range: a stored 700 is shown as 59.0.
        m_slideTime.SetValueScaled(std::min<int>(m_pItem->m_nSlideTime, 590));
        if (!ResolveMediaPath(*m_pItem).IsEmpty()) {
            CWaitCursor wait;
            m_bLoaded = LoadItem();
        }
    }
    if (m_bLoaded) {
        SetTransformsFromItem(m_image, *m_pItem);
        RECT& c = m_image.m_crop;
        // Opposite margins must leave at least one pixel. For a width of 100, left 60 and right 40
        // add up to more than 99, and then all four margins are dropped, not just that pair.
        if (c.left + c.right > m_image.GetWidth() - 1 || c.top + c.bottom > m_image.GetHeight() - 1) c = RECT{};
        // Taken before ApplyTransforms and Resize, because the margins and their ranges refer to
        // the picture as loaded, not as shown.
        m_pixels = SIZE{m_image.GetWidth(), m_image.GetHeight()};
        ShowMargins();
        const RECT size = PixelsToLogical(RECT{0, 0, m_pixels.cx, m_pixels.cy});
        m_logical = SIZE{size.right, size.bottom};
        for (int i = 0; i < 4; ++i)
            m_margins[i].SetRangeScaled(0, int(((i & 1) ? m_logical.cy : m_logical.cx) / m_nDivisor));
        m_image.ApplyTransforms();
        RECT fit = PictureArea();
        m_image.FitRectToImage(fit, 0);
        m_image.Resize(fit.right - fit.left, fit.bottom - fit.top);
        m_fitted = fit;
        const int decimals = metric ? 1 : 2;
        const CString unit = GetMeasureUnitName(-1);
        SetDlgItemText(IDC_CROP_WIDTH, FormatNumber(m_logical.cx * 0.01, decimals) + unit);
        SetDlgItemText(IDC_CROP_HEIGHT, FormatNumber(m_logical.cy * 0.01, decimals) + unit);
    } else {
        for (UINT id : buttons) GetDlgItem(id)->EnableWindow(FALSE);
    }
    if (m_pItem) {
        ::CheckDlgButton(m_hWnd, IDC_CROP_IN_SLIDE_SHOW, (m_pItem->m_nFlags & kFlagSlideShow) ? 1 : 0);
        ::CheckDlgButton(m_hWnd, IDC_CROP_IN_SCRAPBOOK, (m_pItem->m_nFlags & kFlagScrapbook) ? 1 : 0);
        SetDlgItemText(IDC_CROP_SOUND_PATH, m_pItem->m_soundFile);
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_CROP_SOUND_PATH, EM_LIMITTEXT, 260, 0);
    if (K5_GetReadOnlyState() & 1) GetDlgItem(IDOK)->EnableWindow(FALSE);
    SetDlgItemText(IDC_CROP_CAPTION, m_caption);
    return TRUE;
}

// The picture's margins, in the fields' unit.
void CPictureCropDlg::ShowMargins()
{
    // The members of m_crop are distances from the four edges, not corners of a rectangle.
    const RECT logical = PixelsToLogical(m_image.m_crop);
    for (int i = 0; i < 4; ++i) m_margins[i].SetValueScaled(ToField(Get(logical, i), m_nDivisor));
}

// Invalidates the whole picture area with erasing, since the new fitted rectangle may be smaller
// than the old one and would leave parts of it behind.
void CPictureCropDlg::Redraw()
{
    m_bReload = 1;
    const RECT area = PictureArea();
    InvalidateRect(&area, TRUE);
}

// Keeps (1).
void CPictureCropDlg::OnPaint()
{
    // Constructed before the early returns, so that the region is validated even when nothing is
    // drawn; otherwise WM_PAINT would keep arriving.
    CPaintDC dc(this);
    if (!m_image.IsLoaded() || !m_pItem) return;
    CWaitCursor wait;
    const bool reloaded = m_bReload != 0;
    if (reloaded) {
        // The image in memory is already transformed and scaled, so new settings cannot be applied
        // on top of it. The working values are held here across the fresh load and then put back.
        const RECT crop = m_image.m_crop;
        const int turns = m_image.m_nTurns, flip = m_image.m_nFlip;
        if (!LoadItem()) return;
        m_image.m_crop = crop;
        m_image.m_nTurns = turns;
        m_image.m_nFlip = flip;
        m_image.ApplyTransforms();
    }
    RECT fit = PictureArea();
    m_image.FitRectToImage(fit, 0);
    if (reloaded) m_image.Resize(fit.right - fit.left, fit.bottom - fit.top);
    m_image.PaintToDC(nullptr, &dc, fit.left, fit.top);
    // Mouse hits and drawn selections are measured against this rectangle, so it must match what
    // was just painted.
    m_fitted = fit;
    m_bReload = 0;
}

void CPictureCropDlg::OnTurn()
{
    m_image.m_nTurns = (m_image.m_nTurns + 1) & 3;
    Redraw();
}

void CPictureCropDlg::OnMirrorTopBottom()
{
    // Bit 0 of the flip is top-bottom and bit 1 left-right; toggling makes a second click undo the
    // first.
    m_image.m_nFlip ^= 1;
    Redraw();
}

void CPictureCropDlg::OnMirrorLeftRight()
{
    m_image.m_nFlip ^= 2;
    Redraw();
}

void CPictureCropDlg::OnRemoveCrop()
{
    for (CNumberEdit& e : m_margins) e.SetValueScaled(0);
    m_image.m_crop = RECT{};
    Redraw();
}

// Accepts the id of a margin's edit field or of its spin button, and returns null for other ids,
// which OnCommand uses as its test.
CNumberEdit* CPictureCropDlg::MarginField(UINT id, int* index)
{
    for (int i = 0; i < 4; ++i)
        if (kMarginIds[i] == id || kSpinIds[i] == id) {
            if (index) *index = i;
            return &m_margins[i];
        }
    return nullptr;
}

// Keeps (3).
void CPictureCropDlg::ApplyMargins()
{
    RECT logical{};
    for (int i = 0; i < 4; ++i) Set(logical, i, LONG(m_margins[i].GetValueScaled()) * m_nDivisor);
    const RECT pixels = LogicalToPixels(logical);
    // Compared in pixels, so leaving a field whose value gives the same margins does not cost a
    // reload.
    if (!::EqualRect(&pixels, &m_image.m_crop)) {
        m_image.m_crop = pixels;
        Redraw();
    }
}

void CPictureCropDlg::OnSpin(UINT id, NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    // The spin ranges run from 100 down to 0, so the up arrow moves towards 0 and reports a
    // negative delta.
    const bool up = ud->iDelta < 0;
    *pResult = 1;  // the control's own position never moves
    if (id == IDC_CROP_SLIDE_TIME_SPIN) {
        up ? m_slideTime.Increment() : m_slideTime.Decrement();
        return;
    }
    int i = 0;
    CNumberEdit* field = MarginField(id, &i);
    if (!field || !m_bLoaded) return;
    const int size = int(((i & 1) ? m_logical.cy : m_logical.cx) / m_nDivisor);
    // Checked before stepping, because the field's own range reaches the full picture size and
    // knows nothing of the opposite margin.
    if (!CanStepMargin(field->GetValueScaled(), m_margins[(i + 2) & 3].GetValueScaled(), size, up)) return;
    up ? field->Increment() : field->Decrement();
    ApplyMargins();
}

void CPictureCropDlg::OnMarginKillFocus(UINT id)
{
    int i = 0;
    if (!MarginField(id, &i) || !m_bLoaded) return;
    const int size = int(((i & 1) ? m_logical.cy : m_logical.cx) / m_nDivisor);
    // When the pair does not fit, m_crop keeps its previous margins and the field keeps what was
    // typed.
    if (MarginsFit(m_margins[i].GetValueScaled(), m_margins[(i + 2) & 3].GetValueScaled(), size)) ApplyMargins();
}

// A band under 6 pixels in either direction counts as a click and is ignored.
void CPictureCropDlg::ApplySelection(const RECT& drawn)
{
    CRect band = drawn;
    band.NormalizeRect();
    if (band.Width() < 6 || band.Height() < 6 || !m_bLoaded) return;
    // The band is drawn on a picture already cropped, turned and mirrored, so the mapping needs
    // the current margins and transforms as well as the loaded size.
    const CropSelection s{m_fitted, band, m_pixels, m_image.m_crop, m_image.m_nTurns, m_image.m_nFlip};
    const RECT logical = PixelsToLogical(MapSelectionToMargins(s));
    // The result goes through the fields rather than straight into m_crop, so the crop matches the
    // rounded values the user sees.
    for (int i = 0; i < 4; ++i) m_margins[i].SetValueScaled(ToField(Get(logical, i), m_nDivisor));
    ApplyMargins();
}

void CPictureCropDlg::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bLoaded || !::PtInRect(&m_fitted, point)) return;
    CCropTracker tracker(m_fitted);
    if (tracker.TrackRubberBand(this, point, TRUE)) ApplySelection(tracker.m_rect);
}

void CPictureCropDlg::OnSoundBrowse()
{
    CString current;
    GetDlgItemText(IDC_CROP_SOUND_PATH, current);
    CString folder;
    if (!current.IsEmpty())
        SplitPathString(ResolveMediaFile(current), &folder, nullptr);
    else
        folder = GetMultimediaItemPath();
    const CString filter = LoadStringText(IDS_MITEM_SOUND_FILTER).c_str();
    const CString title = LoadStringText(IDS_MITEM_CHOOSE_SOUND).c_str();
    CFileDialogU dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING | OFN_NOCHANGEDIR,
                     filter, this);
    // The dialog structure holds bare pointers into title and folder, so both strings must outlive
    // DoModal.
    dlg.m_ofn.lpstrTitle = title;
    if (!folder.IsEmpty()) dlg.m_ofn.lpstrInitialDir = folder;
    // Help asked for while the chooser is open uses its own topic; the dialog's id is restored
    // whether or not a file was chosen.
    const UINT help = m_nIDHelp;
    m_nIDHelp = kSoundChooserHelpId;
    if (dlg.DoModal() == IDOK) SetDlgItemText(IDC_CROP_SOUND_PATH, dlg.GetPathName());
    m_nIDHelp = help;
}

void CPictureCropDlg::OnOK()
{
    if (!m_pItem) {
        EndDialog(IDOK);
        return;
    }
    // A margin typed last is read by its own focus-lost handling first.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
    m_bSlideShow = ::IsDlgButtonChecked(m_hWnd, IDC_CROP_IN_SLIDE_SHOW) ? 1 : 0;
    m_bScrapbook = ::IsDlgButtonChecked(m_hWnd, IDC_CROP_IN_SCRAPBOOK) ? 1 : 0;
    CMediaItem& item = *m_pItem;
    uint16_t flags = item.m_nFlags;
    if (m_bLoaded) {
        // Keeps (2): only a loaded picture's working values replace the item's.
        item.m_crop[0] = uint16_t(m_image.m_crop.top);
        // The item stores its margins as top, bottom, left, right, unlike the order of the fields.
        item.m_crop[1] = uint16_t(m_image.m_crop.bottom);
        item.m_crop[2] = uint16_t(m_image.m_crop.left);
        item.m_crop[3] = uint16_t(m_image.m_crop.right);
        // Replaces bits 3-6 only: flip 2 and turns 3 give 0x10 | 0x60 = 0x70. Without a loaded
        // picture the old bits stay.
        flags = uint16_t((flags & ~0x0078) | (m_image.m_nFlip & 3) << 3 | (m_image.m_nTurns & 3) << 5);
    }
    flags = uint16_t((flags & ~(kFlagSlideShow | kFlagScrapbook)) | (m_bSlideShow ? kFlagSlideShow : 0) |
                     (m_bScrapbook ? kFlagScrapbook : 0));
    item.m_nFlags = flags;
    item.m_nSlideTime = uint16_t(m_slideTime.GetValueScaled());
    CString sound;
    GetDlgItemText(IDC_CROP_SOUND_PATH, sound);
    sound.Trim();
    item.m_soundFile = StoredMediaPath(sound);  // keeps (4)
    EndDialog(IDOK);
}

// Catches focus loss for the margin fields, which have no message map entries for it. OnOK depends
// on this: moving the focus to the button runs it at once, before the crop is copied to the item.
BOOL CPictureCropDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_KILLFOCUS && MarginField(LOWORD(wParam), nullptr)) {
        OnMarginKillFocus(LOWORD(wParam));
        return TRUE;
    }
    return CKyvDialog::OnCommand(wParam, lParam);
}
