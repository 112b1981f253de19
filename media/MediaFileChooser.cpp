// media/MediaFileChooser.cpp
// The shared multimedia file chooser; see MediaFileChooser.h.
#include "media/MediaFileChooser.h"

#include "base/CoreServices.h"
#include "base/Paths.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "media/MediaServices.h"
#include "ui/FileDialogU.h"

namespace {

INT_PTR SystemChooser(const MediaChooserRequest& request, CString& chosen, int& filterIndex)
{
    // Keeps (2): the dialog is told not to change the current folder.
    CFileDialogU dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST,
                     request.filter, request.parent);
    dlg.m_ofn.lpstrTitle = request.caption;
    if (!request.initialFolder.IsEmpty()) dlg.m_ofn.lpstrInitialDir = request.initialFolder;
    dlg.m_ofn.nFilterIndex = (DWORD)request.filterIndex;
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    chosen = dlg.GetPathName();
    filterIndex = (int)dlg.m_ofn.nFilterIndex;
    return IDOK;
}

MediaChooserFn g_chooser = SystemChooser;

} // namespace

void SetMediaChooserHook(MediaChooserFn fn) { g_chooser = fn ? fn : SystemChooser; }

namespace {

// Runs the chooser; on OK remembers the chosen file's folder (and, when
// asked, the filter used) and hands back the path's stored form.
int RunChooser(const MediaChooserRequest& request, bool keepFilter, CString& path)
{
    CString chosen;
    int filterIndex = request.filterIndex;
    if (g_chooser(request, chosen, filterIndex) != IDOK || chosen.IsEmpty()) return 0;
    CString folder;
    SplitPathString(chosen, &folder, nullptr);
    WriteMultimediaText(L"ItemPath", folder);
    if (keepFilter) WriteMultimediaInt(L"PhFileExt", filterIndex);
    path = GetFamilyRelativePath(chosen);  // keeps (1)
    return 1;
}

} // namespace

int ChooseMediaFile(const wchar_t* caption, CString& path, CWnd* pParent)
{
    MediaChooserRequest request;
    request.caption = caption ? caption : L"";
    request.filter = (LoadStringText(IDS_MEDIA_FILTER_PICTURES) + LoadStringText(IDS_MEDIA_FILTER_SOUNDS) +
                      LoadStringText(IDS_MEDIA_FILTER_ALL))
                         .c_str();
    request.initialFolder = GetMultimediaItemPath();
    request.filterIndex = GetMultimediaFileFilter();
    request.parent = pParent;
    return RunChooser(request, true, path);
}

int ChooseMediaFileFiltered(const wchar_t* caption, const wchar_t* filter, CString& path, CWnd* pParent)
{
    MediaChooserRequest request;
    request.caption = caption ? caption : L"";
    request.filter = filter ? filter : L"";
    request.initialFolder = GetMultimediaItemPath();
    request.parent = pParent;
    return RunChooser(request, false, path);
}
