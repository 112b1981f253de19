// afx/ToolBar.cpp
// CToolBar: buttons from a toolbar resource and its bitmap, idle update of
// the buttons, tool tips and fly-by prompts (see ControlBar.h, (1), (2) and
// (4)). The tips' texts come from the frame (CFrameWnd::OnToolTipText), the
// prompts go to it as WM_SETMESSAGESTRING / WM_POPMESSAGESTRING.
#include "afx/ControlBar.h"

#include <algorithm>

#include "afx/ByteOrder.h"
#include "afx/FrameWnd.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// The resource type of toolbars (button ids and image size).
const WORD kRtToolBar = 241;

// The state of one button, changed by the update handlers.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        Bar()->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override
    {
        Bar()->SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck == 1, 0));
        Bar()->SendMessage(TB_INDETERMINATE, m_nID, MAKELPARAM(nCheck == 2, 0));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCWSTR) override {}   // buttons show images only
private:
    CWnd* Bar() const { return m_pOther; }
};

// Loads a button bitmap with its grey, silver and light grey in the
// system's 3-D colours. The loader maps them only in bitmaps with a colour
// table; in a true-colour bitmap they are mapped here pixel by pixel, since
// the control draws a disabled button from the pixels that are not the
// button face's colour (a silver left unmapped makes a grey square).
HBITMAP LoadButtonBitmap(HINSTANCE module, UINT nIDResource)
{
    HBITMAP bitmap = (HBITMAP)::LoadImageW(module, MAKEINTRESOURCEW(nIDResource), IMAGE_BITMAP, 0, 0,
                                           LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION);
    if (!bitmap)
        return nullptr;
    DIBSECTION dib{};
    if (::GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits ||
        (dib.dsBm.bmBitsPixel != 24 && dib.dsBm.bmBitsPixel != 32))
        return bitmap;
    struct Map { COLORREF from; int to; };
    const Map maps[] = {{RGB(128, 128, 128), COLOR_3DSHADOW}, {RGB(192, 192, 192), COLOR_3DFACE},
                        {RGB(223, 223, 223), COLOR_3DLIGHT}};
    ::GdiFlush();
    const int bytes = dib.dsBm.bmBitsPixel / 8;
    for (int y = 0; y < dib.dsBm.bmHeight; ++y) {
        BYTE* row = static_cast<BYTE*>(dib.dsBm.bmBits) + (size_t)y * (size_t)dib.dsBm.bmWidthBytes;
        for (int x = 0; x < dib.dsBm.bmWidth; ++x) {
            BYTE* p = row + (size_t)x * (size_t)bytes;   // blue, green, red
            const COLORREF c = RGB(p[2], p[1], p[0]);
            for (const Map& m : maps)
                if (c == m.from) {
                    const COLORREF to = ::GetSysColor(m.to);
                    p[0] = GetBValue(to), p[1] = GetGValue(to), p[2] = GetRValue(to);
                    break;
                }
        }
    }
    return bitmap;
}

} // namespace

// Keeps (4). Two layouts exist, told apart by their exact lengths:
//   16-bit: WORD version (1), WORD width, WORD height, WORD count, WORD ids;
//   32-bit: DWORD width, DWORD height, DWORD count, DWORD ids (what the GNU
//           resource compiler writes for a TOOLBAR statement).
// Up to three bytes of padding after the ids are allowed.
BOOL AfxReadToolBarResource(const BYTE* pData, size_t cbData, AFX_TOOLBARDATA& out)
{
    out = AFX_TOOLBARDATA();
    if (!pData)
        return FALSE;
    auto fits = [cbData](size_t used) { return used <= cbData && cbData - used < 4; };
    auto sane = [](uint32_t w, uint32_t h) { return w > 0 && h > 0 && w <= 256 && h <= 256; };
    if (cbData >= 8 && le::GetU16LE(pData) == 1) {
        const UINT16 width = le::GetU16LE(pData + 2);
        const UINT16 height = le::GetU16LE(pData + 4);
        const UINT16 count = le::GetU16LE(pData + 6);
        if (sane(width, height) && fits(8 + (size_t)count * 2)) {
            out.cxImage = width;
            out.cyImage = height;
            for (size_t i = 0; i < count; ++i)
                out.items.push_back(le::GetU16LE(pData + 8 + i * 2));
            return TRUE;
        }
    }
    if (cbData >= 12) {
        const uint32_t width = le::GetU32LE(pData);
        const uint32_t height = le::GetU32LE(pData + 4);
        const uint32_t count = le::GetU32LE(pData + 8);
        if (sane(width, height) && count <= 0xFFFF && fits(12 + (size_t)count * 4)) {
            out.cxImage = (int)width;
            out.cyImage = (int)height;
            for (size_t i = 0; i < count; ++i) {
                const uint32_t id = le::GetU32LE(pData + 12 + i * 4);
                if (id > 0xFFFF) {
                    out = AFX_TOOLBARDATA();
                    return FALSE;
                }
                out.items.push_back(id);
            }
            return TRUE;
        }
    }
    return FALSE;
}

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_NOTIFY_REFLECT(TBN_HOTITEMCHANGE, OnHotItemChange)
END_MESSAGE_MAP()

namespace {

// The images of disabled buttons: every pixel but the button face's colour
// (which stays see-through) turned grey and halfway to the face, so that a
// disabled button still shows its picture, only paler. The control's own
// disabled look would draw every pixel that is not the face as one flat
// shadow. Null when the bitmap cannot be read.
HIMAGELIST MakeDisabledImages(HBITMAP images, SIZE image, int count)
{
    BITMAP info{};
    if (count <= 0 || image.cx <= 0 || image.cy <= 0 || !::GetObjectW(images, sizeof(info), &info))
        return nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;   // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP faded = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    const bool read = faded && ::GetDIBits(screen, images, 0, (UINT)info.bmHeight, bits, &bi, DIB_RGB_COLORS) > 0;
    ::ReleaseDC(nullptr, screen);
    if (!read) {
        if (faded)
            ::DeleteObject(faded);
        return nullptr;
    }
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    const int faceGrey = (GetRValue(face) * 30 + GetGValue(face) * 59 + GetBValue(face) * 11) / 100;
    BYTE* p = static_cast<BYTE*>(bits);   // blue, green, red, unused
    for (size_t i = 0; i < (size_t)info.bmWidth * (size_t)info.bmHeight; ++i, p += 4) {
        if (RGB(p[2], p[1], p[0]) == face)
            continue;
        int grey = ((p[2] * 30 + p[1] * 59 + p[0] * 11) / 100 + faceGrey) / 2;
        BYTE v = (BYTE)grey;
        if (RGB(v, v, v) == face)
            v = (BYTE)(grey > 0 ? grey - 1 : 1);   // never see-through
        p[0] = p[1] = p[2] = v;
    }
    HIMAGELIST list = ImageList_Create(image.cx, image.cy, ILC_COLOR24 | ILC_MASK, count, 0);
    if (list && ImageList_AddMasked(list, faded, face) < 0) {
        ImageList_Destroy(list);
        list = nullptr;
    }
    ::DeleteObject(faded);
    return list;
}

} // namespace

CToolBar::~CToolBar()
{
    if (m_hWnd)
        DestroyWindow();
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    if (m_hDisabledImages)
        ImageList_Destroy(m_hDisabledImages);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    // The frame lays the bar out (no self-sizing, no divider line); the
    // control always has its tip window, switched by CBRS_TOOLTIPS.
    const DWORD ctrl = dwCtrlStyle | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!CreateBar(TOOLBARCLASSNAMEW, ctrl, dwStyle, pParentWnd, nID))
        return FALSE;
    m_ctrl.m_hWnd = m_hWnd;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetBarStyle(m_dwStyle);
    return TRUE;
}

void CToolBar::PostNcDestroy()
{
    m_ctrl.m_hWnd = nullptr;
    CControlBar::PostNcDestroy();
}

void CToolBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle;
    if (HWND tips = m_hWnd ? m_ctrl.GetToolTips() : nullptr)
        ::SendMessageW(tips, TTM_ACTIVATE, (dwStyle & CBRS_TOOLTIPS) ? TRUE : FALSE, 0);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (!m_hWnd)
        return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(nIDResource), MAKEINTRESOURCEW(kRtToolBar));
    HGLOBAL data = res ? ::LoadResource(module, res) : nullptr;
    const BYTE* bytes = data ? static_cast<const BYTE*>(::LockResource(data)) : nullptr;
    AFX_TOOLBARDATA toolbar;
    if (!bytes || !AfxReadToolBarResource(bytes, ::SizeofResource(module, res), toolbar))
        return FALSE;
    // A button is its image plus the control's 7-pixel frame.
    SetSizes(CSize(toolbar.cxImage + 7, toolbar.cyImage + 7), CSize(toolbar.cxImage, toolbar.cyImage));
    if (!LoadBitmap(nIDResource))
        return FALSE;
    return SetButtons(toolbar.items.data(), (int)toolbar.items.size());
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    // Grey, silver and light grey of the bitmap follow the system's 3-D colours.
    HBITMAP bitmap = LoadButtonBitmap(AfxGetResourceHandle(), nIDResource);
    if (!bitmap)
        return FALSE;
    if (!m_hWnd) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof(info), &info);
    const int images = m_sizeImage.cx > 0 ? info.bmWidth / m_sizeImage.cx : 0;
    if (m_hbmImageWell) {
        TBREPLACEBITMAP replace{nullptr, (UINT_PTR)m_hbmImageWell, nullptr, (UINT_PTR)bitmap, images};
        if (!SendMessage(TB_REPLACEBITMAP, 0, (LPARAM)&replace)) {
            ::DeleteObject(bitmap);
            return FALSE;
        }
        ::DeleteObject(m_hbmImageWell);
    } else {
        TBADDBITMAP add{nullptr, (UINT_PTR)bitmap};
        if (SendMessage(TB_ADDBITMAP, (WPARAM)images, (LPARAM)&add) < 0) {
            ::DeleteObject(bitmap);
            return FALSE;
        }
    }
    m_hbmImageWell = bitmap;
    if (HIMAGELIST disabled = MakeDisabledImages(bitmap, m_sizeImage, images)) {
        SendMessage(TB_SETDISABLEDIMAGELIST, 0, (LPARAM)disabled);
        if (m_hDisabledImages)
            ImageList_Destroy(m_hDisabledImages);
        m_hDisabledImages = disabled;
    }
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!m_hWnd)
        return FALSE;
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON b{};
        if (!lpIDArray || lpIDArray[i] == ID_SEPARATOR) {
            b.fsStyle = BTNS_SEP;
            b.iBitmap = 6;   // separator width, pixels
        } else {
            b.iBitmap = image++;
            b.idCommand = (int)lpIDArray[i];
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(b);
    }
    if (buttons.empty())
        return TRUE;
    return (BOOL)SendMessage(TB_ADDBUTTONSW, (WPARAM)buttons.size(), (LPARAM)buttons.data());
}

int CToolBar::GetCount() const { return m_hWnd ? m_ctrl.GetButtonCount() : 0; }

int CToolBar::CommandToIndex(UINT nIDFind) const { return m_hWnd ? m_ctrl.CommandToIndex(nIDFind) : -1; }

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b{};
    if (!m_hWnd || !m_ctrl.GetButton(nIndex, &b))
        return 0;
    return (b.fsStyle & BTNS_SEP) ? ID_SEPARATOR : (UINT)b.idCommand;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (m_hWnd)
        m_ctrl.GetItemRect(nIndex, lpRect);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Buttons in one row with a 2-pixel border above and below.
    SIZE max{};
    if (m_hWnd)
        SendMessage(TB_GETMAXSIZE, 0, (LPARAM)&max);
    DWORD button = m_hWnd ? (DWORD)SendMessage(TB_GETBUTTONSIZE) : MAKELONG(m_sizeButton.cx, m_sizeButton.cy);
    CSize size(std::max<LONG>(max.cx, 0), HIWORD(button) + 4);
    return bHorz ? StretchToParent(size, bStretch, TRUE) : size;
}

// Keeps (2) for the buttons.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    const int count = GetCount();
    state.m_nIndexMax = (UINT)count;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        if (!m_ctrl.GetButton(i, &b) || (b.fsStyle & BTNS_SEP))
            continue;
        state.m_nID = (UINT)b.idCommand;
        state.m_nIndex = (UINT)i;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// Fly-by prompts: the hot button's prompt while the mouse is over it, the
// idle text when it leaves.
void CToolBar::OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!(m_dwStyle & CBRS_FLYBY))
        return;
    const NMTBHOTITEM* hot = reinterpret_cast<const NMTBHOTITEM*>(pNMHDR);
    CWnd* pOwner = GetOwner();
    if (!pOwner || !pOwner->m_hWnd)
        return;
    if ((hot->dwFlags & HICF_LEAVING) || hot->idNew <= 0)
        pOwner->SendMessage(WM_POPMESSAGESTRING, 0, 0);
    else
        pOwner->SendMessage(WM_SETMESSAGESTRING, (WPARAM)hot->idNew, 0);
}
