// app/FamilyFileDialogs.cpp
// See FamilyFileDialogs.h.
#include "app/FamilyFileDialogs.h"

#include "app/OpenFamilyFileDlg.h"
#include "lang/KyvRes.h"
#include "ui/SaveDlg.h"

namespace {

// Asks the user for the path of a family file to create, open, save under a new name or delete.
// RunFamilyFileDialog empties the path first, then passes the whole request to g_hook if one is
// installed. Otherwise the request's kind picks the save or the open dialog with its title, filter
// and button text. Both real dialogs report true only with a non-empty path.
FamilyFileDialogFn g_hook = nullptr;

bool RunSaveDialog(const FamilyFileDialogRequest& request, UINT titleId, std::wstring& path)
{
    CString filter, title;
    filter.LoadString(IDS_FAMILY_FILE_SAVE_FILTER);
    title.LoadString(titleId);
    CSaveDlg dlg(L"kyv", nullptr, 0x804, filter, request.owner);
    // The structure holds bare pointers into title and into the request's folder text, so both
    // must stay alive and unchanged until DoModal returns.
    dlg.m_ofn.lpstrTitle = title;
    if (!request.initialFolder.empty())
        dlg.m_ofn.lpstrInitialDir = request.initialFolder.c_str();
    dlg.m_pRefused = &request.refused;
    if (dlg.DoModal() != IDOK)
        return false;
    path = (const wchar_t*)dlg.m_strPath;
    return !path.empty();
}

bool RunOpenDialog(const FamilyFileDialogRequest& request, UINT filterId, UINT titleId, UINT okId,
                   std::wstring& path)
{
    // ok is declared here, outside the block that loads it, so that the text given to m_pszOkText
    // lasts through DoModal.
    CString filter, title, ok;
    filter.LoadString(filterId);
    title.LoadString(titleId);
    COpenFamilyFileDlg dlg(L"kyv", nullptr, 0x1004, filter, request.owner);
    dlg.m_ofn.lpstrTitle = title;
    if (okId) {
        ok.LoadString(okId);
        dlg.m_pszOkText = ok;
    }
    if (!request.initialFolder.empty())
        dlg.m_ofn.lpstrInitialDir = request.initialFolder.c_str();
    if (dlg.DoModal() != IDOK)
        return false;
    path = (const wchar_t*)dlg.GetChosenPath();
    return !path.empty();
}

} // namespace

FamilyFileDialogFn SetFamilyFileDialogHook(FamilyFileDialogFn fn)
{
    // Handed back so that the caller can reinstall the earlier hook when it is done.
    FamilyFileDialogFn old = g_hook;
    g_hook = fn;
    return old;
}

bool RunFamilyFileDialog(const FamilyFileDialogRequest& request, std::wstring& path)
{
    path.clear();
    if (g_hook)
        return g_hook(request, path);
    switch (request.kind) {
    case FamilyFileDialog::New:
        return RunSaveDialog(request, IDS_NEW_FAMILY_FILE_TITLE, path);
    case FamilyFileDialog::SaveAs:
        return RunSaveDialog(request, IDS_SAVE_AS_TITLE, path);
    case FamilyFileDialog::Open:
        // The open dialog's filter also lists all files (GEDCOM and older
        // files are opened through it too).
        return RunOpenDialog(request, IDS_FAMILY_FILE_FILTER, IDS_OPEN_FAMILY_FILE_TITLE, 0, path);
    case FamilyFileDialog::Delete:
        return RunOpenDialog(request, IDS_FAMILY_FILE_SAVE_FILTER, IDS_DELETE_FAMILY_FILE_TITLE, IDS_DELETE_BUTTON,
                             path);
    }
    return false;
}
