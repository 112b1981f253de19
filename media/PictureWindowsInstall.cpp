// media/PictureWindowsInstall.cpp
// See PictureWindowsInstall.h.
#include "media/PictureWindowsInstall.h"

#include "media/PictureCropDlg.h"
#include "media/PictureWnd.h"
#include "media/ScrapbookDlg.h"
#include "media/ScrapbookViewDlg.h"
#include "media/SlideShowWnd.h"

namespace {

// Adapts the picture windows to the plain function hooks of the scrapbook, which
// InstallPictureWindows registers together in one structure. The crop dialog and the scrapbook
// view are modal by themselves; the slide show is a window with no modal call, so SlideShow runs a
// message loop for it.
INT_PTR CropAndSize(CWnd* parent, CMediaItem& item, const CString& caption, int32_t owner)
{
    CPictureCropDlg dlg(parent);
    dlg.m_pItem = &item;
    dlg.m_caption = caption;
    dlg.m_nOwner = owner;
    return dlg.DoModal();
}

// Keeps (1): the caller waits, its window disabled, until the show is over.
void SlideShow(CWnd* parent, const std::vector<CMediaItem*>& items, int primarySoundLine)
{
    const HWND show = CSlideShowWnd::Start(items, primarySoundLine);
    if (!show) return;
    const HWND owner = parent ? parent->m_hWnd : nullptr;
    // An owner that was already disabled is not enabled at the end.
    const BOOL wasEnabled = owner && ::IsWindowEnabled(owner);
    if (wasEnabled) ::EnableWindow(owner, FALSE);
    MSG msg;
    while (::IsWindow(show) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // GetMessage has taken WM_QUIT off the queue; posting it again lets the outer message loop end
    // too.
    if (msg.message == WM_QUIT && ::IsWindow(show)) ::PostQuitMessage((int)msg.wParam);
    if (wasEnabled) ::EnableWindow(owner, TRUE);
    if (owner) ::SetActiveWindow(owner);
}

void ScrapbookView(CWnd* parent, CMediaItem* list, const CString& caption, int32_t owner)
{
    CScrapbookViewDlg dlg(parent);
    dlg.m_pItems = list;
    dlg.m_caption = caption;
    dlg.m_nOwner = owner;
    dlg.DoModal();
}

// The handle comes in by value, so the caller learns of a new or failed window from the result
// alone.
HWND ShowPicture(CWnd* parent, const CMediaItem& item, HWND window)
{
    return ShowPictureInWindow(parent, item, item.m_title, window);
}

} // namespace

void InstallPictureWindows()
{
    ScrapbookWindows windows;
    windows.cropAndSize = CropAndSize;
    windows.slideShow = SlideShow;
    windows.scrapbookView = ScrapbookView;
    windows.showPicture = ShowPicture;
    SetScrapbookWindows(windows);
}
