// views/PrintObject.cpp
// See PrintObject.h.
#include "views/PrintObject.h"

#include "lang/KyvRes.h"
#include "ui/FileDialogU.h"
#include "ui/ProfileSettings.h"

int CPrintObject::ShowSaveRtfDialog(CString& path)
{
    CString filter;
    filter.LoadString(IDS_RTF_FILTER);
    CFileDialogU dlg(FALSE, L"rtf", L"*.rtf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, AfxGetMainWnd());
    const std::wstring folder = GetReportFolder();
    if (!folder.empty())
        dlg.m_ofn.lpstrInitialDir = folder.c_str();
    if (dlg.DoModal() != IDOK)
        return 0;
    path = dlg.GetPathName();
    return 1;
}
