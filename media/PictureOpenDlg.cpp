// media/PictureOpenDlg.cpp
// The picture open dialog; see PictureOpenDlg.h.
#include "media/PictureOpenDlg.h"

#include "base/ScopedHandles.h"
#include "lang/KyvRes.h"
#include "media/MediaServices.h"
#include "ui/MessageBox.h"

#include <algorithm>

// Fills the information area of the open dialog and draws the live preview. CheckFile reads a
// picture's size and depth into three strings and answers 0 or 1; ShowFileInfo, given state 0,
// writes those strings to the fields, so they must be set by then. It also hands the path to the
// preview control, whose path, image and m_bPreview flag are shared with the check box handler.
// The path is remembered while the preview is off, so that ticking the box can load it.
BEGIN_MESSAGE_MAP(CPicturePreviewCtrl, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPictureOpenDlg, CFileInfoDlg)
    ON_BN_CLICKED(IDC_PICOPEN_SHOW_PREVIEW, OnPreviewCheck)
END_MESSAGE_MAP()

namespace {

// The wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() : m_old(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_old); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_old;
};

} // namespace

CString FormatPictureColours(int bitsPerPixel)
{
    CString count;
    // The count is built as text so that a number and a word fit the same placeholder. Depth 8
    // gives 1 << 8, "256"; a negative depth is shifted as 0 and gives "1".
    if (bitsPerPixel >= 24)
        count.LoadString(IDS_PICTURE_TRUE_COLOUR);  // keeps (2)
    else
        count.Format(L"%ld", 1L << (bitsPerPixel < 0 ? 0 : bitsPerPixel));
    CString format, text;
    format.LoadString(IDS_PICTURE_COLOURS);
    text.Format(format, bitsPerPixel, (const wchar_t*)count);
    return text;
}

// ---- Preview -------------------------------------------------------------------

void CPicturePreviewCtrl::LoadPreview()
{
    m_image.Free();  // keeps (1)
    if (m_path.IsEmpty()) return;
    CString error;
    int ok;
    {
        // The inner block ends the wait cursor before an error box can open below.
        WaitCursor wait;
        ok = m_image.LoadPreview(m_path, &error);
        if (ok && m_hWnd) {
            GetClientRect(&m_drawRect);
            InflateRect(&m_drawRect, -1, -1);
            // The fitted rectangle is kept for OnPaint, and the bitmap is resized to it here once,
            // so painting needs no scaling. A side that comes out as 0 is raised to 1 pixel.
            m_image.FitRectToImage(m_drawRect, 0);
            m_image.Resize(std::max<LONG>(1, m_drawRect.right - m_drawRect.left),
                           std::max<LONG>(1, m_drawRect.bottom - m_drawRect.top));
        }
    }
    if (!ok) ShowMessageBox(GetParent() ? GetParent()->m_hWnd : nullptr, error, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CPicturePreviewCtrl::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT r;
    GetClientRect(&r);
    // A sunken one-pixel frame around the button face.
    {
        scoped::Pen shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
        scoped::Pen light(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
        scoped::Select withShadow(dc, shadow.Get());
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right - 1, r.top);
        scoped::Select withLight(dc, light.Get());
        // LineTo leaves out its end point: the top right pixel is therefore drawn light, and the
        // bottom left one keeps the shadow colour.
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, r.left, r.bottom - 1);
    }
    RECT inside = r;
    InflateRect(&inside, -1, -1);
    FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    if (m_bPreview && m_image.IsLoaded()) m_image.PaintAt(dc, m_drawRect.left, m_drawRect.top);
    ::EndPaint(m_hWnd, &ps);
}

// ---- Dialog ---------------------------------------------------------------------

CPictureOpenDlg::CPictureOpenDlg(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter,
                                 CWnd* pParentWnd)
    : CFileInfoDlg(IDD_PICTURE_OPEN, nullptr, TRUE, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd),
      m_nPreview(GetMultimediaInt(L"PhOpenPrev", 0))
{
}

CPictureOpenDlg::~CPictureOpenDlg() { WriteMultimediaInt(L"PhOpenPrev", m_nPreview); }

BOOL CPictureOpenDlg::OnInitDialog()
{
    // The control is attached and given its flag before the base class initialises the dialog.
    m_preview.SubclassDlgItem(IDC_PICOPEN_PREVIEW, this);
    m_preview.m_bPreview = m_nPreview;
    ::CheckDlgButton(m_hWnd, IDC_PICOPEN_SHOW_PREVIEW, m_nPreview ? BST_CHECKED : BST_UNCHECKED);
    return CFileInfoDlg::OnInitDialog();
}

int CPictureOpenDlg::CheckFile(const std::wstring& path)
{
    ImageFileInfo info;
    if (!CMediaImage::GetImageFileInfo(path.c_str(), info)) return 1;
    m_strWidth.Format(L"%d", info.width);
    m_strHeight.Format(L"%d", info.height);
    m_strColours = FormatPictureColours(info.bitsPerPixel);
    return 0;
}

void CPictureOpenDlg::ShowFileInfo(int state, const std::wstring& path)
{
    CFileInfoDlg::ShowFileInfo(state, path);
    if (state == 0) {
        ::SetDlgItemTextW(m_hWnd, IDC_FILEINFO_VALUE1, m_strWidth);
        ::SetDlgItemTextW(m_hWnd, IDC_FILEINFO_VALUE2, m_strHeight);
        ::SetDlgItemTextW(m_hWnd, IDC_FILEINFO_CAPTION3, m_strColours);
    }
    if (state != 0 || path.empty()) {
        // Clearing the path as well as the picture makes a later tick of the check box load
        // nothing.
        m_preview.m_path.Empty();
        // An unchanged path skips this whole choice, so repeated notices for one file do not load
        // it again.
        m_preview.m_image.Free();
    } else if (m_preview.m_path.Compare(path.c_str()) != 0) {
        m_preview.m_path = path.c_str();
        if (m_nPreview) m_preview.LoadPreview();
        else m_preview.m_image.Free();  // keeps (1)
    }
    if (m_preview.m_hWnd) m_preview.Invalidate();
}

void CPictureOpenDlg::OnPreviewCheck()
{
    m_nPreview = ::IsDlgButtonChecked(m_hWnd, IDC_PICOPEN_SHOW_PREVIEW) == BST_CHECKED ? 1 : 0;
    m_preview.m_bPreview = m_nPreview;
    // Switching off keeps the loaded picture and merely stops OnPaint from drawing it; switching
    // on reads the file again.
    if (m_nPreview) m_preview.LoadPreview();
    if (m_preview.m_hWnd) m_preview.Invalidate();
}
