// media/MediaFileChooser.cpp
// The locate-file dialog's file chooser; see MediaFileChooser.h.
#include "media/MediaFileChooser.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "media/MediaItemDlg.h"
#include "media/MediaServices.h"

// Joins the picture, sound and all-files filters into one list and runs the item dialog's chooser
// with the filter used last.
int ChooseMediaFile(const wchar_t* caption, CString& path, CWnd* pParent)
{
    const CString filter = (LoadStringText(IDS_MEDIA_FILTER_PICTURES) + LoadStringText(IDS_MEDIA_FILTER_SOUNDS) +
                            LoadStringText(IDS_MEDIA_FILTER_ALL))
                               .c_str();
    int filterIndex = GetMultimediaFileFilter();
    if (!ChooseMultimediaFile(pParent, caption, filter, path, &filterIndex)) return 0;  // keeps (1), (2)
    // Reached only after a choice, so a cancelled chooser leaves the remembered filter as it was.
    WriteMultimediaInt(L"PhFileExt", filterIndex);
    return 1;
}
