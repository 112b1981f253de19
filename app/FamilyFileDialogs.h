// app/FamilyFileDialogs.h
// The file dialogs of the family-file commands (New, Open, Save As,
// Delete) behind one replaceable function, so the commands' roads can be
// run with chosen paths: the program shows the real dialogs, a test
// installs a function that answers in their place.
// Calls: the save dialog and the family-file open dialog.
#ifndef KYV_APP_FAMILYFILEDIALOGS_H
#define KYV_APP_FAMILYFILEDIALOGS_H

#include <string>
#include <vector>

class CWnd;

enum class FamilyFileDialog {
    New,      // CSaveDlg, title 5290
    Open,     // COpenFamilyFileDlg, title 5281
    SaveAs,   // CSaveDlg, title 3445
    Delete,   // COpenFamilyFileDlg, title 3609, OK text 5369
};

struct FamilyFileDialogRequest {
    FamilyFileDialog kind;
    std::wstring initialFolder;          // empty: the dialog's own choice
    std::vector<std::wstring> refused;   // paths shown by MDI children (save dialogs)
    CWnd* owner = nullptr;
};

// Shows the dialog; true with the chosen full path, false on Cancel.
using FamilyFileDialogFn = bool (*)(const FamilyFileDialogRequest& request, std::wstring& path);
// Installs a replacement (null: the real dialogs); the previous one.
FamilyFileDialogFn SetFamilyFileDialogHook(FamilyFileDialogFn fn);
bool RunFamilyFileDialog(const FamilyFileDialogRequest& request, std::wstring& path);

#endif
