// media/LocateFileDlg.cpp
// The locate-file dialog; see LocateFileDlg.h.
//
// OK in locate mode, step by step:
//   1. an empty path field does nothing;
//   2. the typed text is resolved (ResolveLocatedPath); a file that does
//      not exist shows 3327 with the path and keeps the dialog open;
//   3. the failed path is made absolute the same way;
//   4. the edit password is checked; refused or read-only: the owner gets
//      (0, new stored path) and the dialog closes, no record changed;
//   5. 3476 asks to relink; No closes; Yes writes the item's path (3478 on
//      failure), tells the owner, and when the folder changed 3477 asks to
//      move the whole folder (No by default); Yes moves it and tells the
//      owner (1, 0).
#include "media/LocateFileDlg.h"

#include "base/CoreServices.h"
#include "base/FileChecks.h"
#include "base/Paths.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "media/MediaFileChooser.h"
#include "media/MediaItems.h"
#include "media/ScrapbookItems.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kBrowseHelpId = IDHD_FILE_CHOOSER;

bool EndsWithSlash(const CString& s)
{
    const int n = s.GetLength();
    return n > 0 && (s[n - 1] == L'\\' || s[n - 1] == L'/');
}

bool IsFolder(const CString& path)
{
    const DWORD a = ::GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

CString FolderOf(const CString& path)
{
    CString folder;
    SplitPathString(path, &folder, nullptr);
    return folder;
}

// A folder in its stored form: empty for the family file's own folder.
CString StoredFolder(const CString& folder)
{
    const CString stored = StoredMediaPath(folder);
    CString family;
    SplitPathString(GetFamilyFilePath().c_str(), &family, nullptr);
    return !family.IsEmpty() && folder.CompareNoCase(family) == 0 ? CString() : stored;
}

CString Formatted(UINT id, const wchar_t* a, const wchar_t* b)
{
    CString text;
    text.Format(LoadStringText(id).c_str(), a, b);
    return text;
}

} // namespace

CString ResolveLocatedPath(const CString& typed, const CString& failedPath)
{
    // Keeps (1): relative names join the family file's folder (through the
    // stored-path rule), never the current folder.
    CString path = ResolveMediaFile(typed);
    if (path.IsEmpty()) return path;
    if (EndsWithSlash(typed) || IsFolder(path)) {
        if (!EndsWithSlash(path)) path += L"\\";
        CString file;
        SplitPathString(failedPath, nullptr, &file);
        path += file;
    }
    return path;
}

BEGIN_MESSAGE_MAP(CLocateFileDlg, CKyvDialog)
    ON_COMMAND(IDC_LOCATE_BROWSE, OnBrowse)
    ON_COMMAND(IDC_LOCATE_RETRY, OnRetry)
END_MESSAGE_MAP()

CLocateFileDlg::CLocateFileDlg(CWnd* pParent) : CKyvDialog(IDD_LOCATE_FILE, pParent)
{
    m_hOwnerWnd = ::GetActiveWindow();
    m_nIDHelp = 0;
}

void CLocateFileDlg::SetRequest(const LocateRequest& request)
{
    m_nItem = request.item;
    m_message = request.message.c_str();
    m_failedPath = request.path.c_str();
    m_pathText = request.path.c_str();
    m_nIDHelp = (UINT)request.helpId;
    switch (request.mode) {
    case kLocateModeRetry: m_bRetry = 1; m_bLocate = request.pathField ? 1 : 0; break;
    case kLocateModeLocate: m_bRetry = 0; m_bLocate = 1; break;
    default: m_bRetry = 0; m_bLocate = 0; break;
    }
}

BOOL CLocateFileDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    SetDlgItemText(IDC_LOCATE_MESSAGE, m_message);
    SetDlgItemText(IDC_LOCATE_PATH, m_pathText);
    if (!m_bLocate) HideAndShrink();
    if (!m_bRetry) GetDlgItem(IDC_LOCATE_RETRY)->ShowWindow(SW_HIDE);
    if (!m_nIDHelp) GetDlgItem(ID_HELP)->ShowWindow(SW_HIDE);
    if (!m_bRetry && !m_bLocate && !m_nIDHelp) GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
    CentreButtons();
    CenterWindow();
    return TRUE;
}

// Without the locate flag the path row goes and everything below it moves
// up by its height.
void CLocateFileDlg::HideAndShrink()
{
    CWnd* field = GetDlgItem(IDC_LOCATE_PATH);
    CWnd* browse = GetDlgItem(IDC_LOCATE_BROWSE);
    if (!field || !browse) return;
    CRect a, b;
    field->GetWindowRect(&a);
    browse->GetWindowRect(&b);
    ScreenToClient(&a);
    ScreenToClient(&b);
    const int top = std::min(a.top, b.top), bottom = std::max(a.bottom, b.bottom);
    const int shift = bottom - top + (bottom - top) / 3;
    field->ShowWindow(SW_HIDE);
    browse->ShowWindow(SW_HIDE);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        if (r.top >= bottom)
            ::SetWindowPos(child, nullptr, r.left, r.top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect w;
    GetWindowRect(&w);
    SetWindowPos(nullptr, 0, 0, w.Width(), w.Height() - shift, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The buttons still shown are spread evenly, centred in their row.
void CLocateFileDlg::CentreButtons()
{
    const UINT ids[] = {IDOK, IDC_LOCATE_RETRY, IDCANCEL, ID_HELP};
    std::vector<HWND> shown;
    int width = 0, gap = 0, top = 0;
    for (UINT id : ids) {
        HWND h = ::GetDlgItem(m_hWnd, (int)id);
        if (!h || !(::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE)) continue;  // the dialog itself is not shown yet
        RECT r;
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        width = r.right - r.left;
        gap = width / 6;
        top = r.top;
        shown.push_back(h);
    }
    if (shown.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int total = int(shown.size()) * width + int(shown.size() - 1) * gap;
    int x = (client.Width() - total) / 2;
    for (HWND h : shown) {
        ::SetWindowPos(h, nullptr, x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += width + gap;
    }
}

void CLocateFileDlg::OnBrowse()
{
    const UINT help = m_nIDHelp;
    m_nIDHelp = kBrowseHelpId;
    CString title, path;
    GetWindowText(title);
    if (ChooseMediaFile(title, path, this)) SetDlgItemText(IDC_LOCATE_PATH, path);
    m_nIDHelp = help;
}

void CLocateFileDlg::OnRetry() { EndDialog(kLocateRetry); }


void CLocateFileDlg::OnOK()
{
    if (!m_bLocate) {
        EndDialog(IDOK);
        return;
    }
    CString typed;
    GetDlgItemText(IDC_LOCATE_PATH, typed);
    typed.Trim();
    if (typed.IsEmpty()) return;
    m_pathText = typed;
    const CString located = ResolveLocatedPath(typed, m_failedPath);
    if (located.IsEmpty() || FileAccess(located, 0) != 0) {
        ShowMessage((LoadStringText(IDS_MEDIA_NOT_FOUND) + L"\n\n" + (const wchar_t*)located).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString failed = ResolveMediaFile(m_failedPath);
    const CString stored = StoredMediaPath(located);
    // Keeps (2): the password first; refused acts as a read-only file.
    if ((K5_GetReadOnlyState() & 1) || !CheckEditPassword()) {
        if (m_hOwnerWnd) ::SendMessageW(m_hOwnerWnd, kMsgMediaLocated, 0, (LPARAM)(const wchar_t*)stored);
        EndDialog(IDOK);
        return;
    }
    if (ShowMessage(Formatted(IDS_LOCATE_CONFIRM, failed, located), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        EndDialog(IDCANCEL);
        return;
    }
    if (!K5_SetMultimediaText(m_nItem, stored)) {
        ShowMessageId(IDS_LOCATE_UPDATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return;
    }
    if (m_hOwnerWnd) ::SendMessageW(m_hOwnerWnd, kMsgMediaLocated, 0, (LPARAM)(const wchar_t*)stored);
    const CString oldFolder = FolderOf(failed), newFolder = FolderOf(located);
    if (oldFolder.CompareNoCase(newFolder) != 0 &&
        ShowMessage(Formatted(IDS_LOCATE_MOVE_FOLDER, oldFolder, newFolder),
                    MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES) {
        CFamilyFile* engine = K5_GetEngine();
        int moved = 0;
        if (engine) {
            CWaitCursor wait;   // every item of the file is read
            moved = engine->ReplaceMediaFolder(StoredFolder(oldFolder), StoredFolder(newFolder));
        }
        if (moved && m_hOwnerWnd)
            ::SendMessageW(m_hOwnerWnd, kMsgMediaLocated, 1, 0);
    }
    EndDialog(IDOK);
}

int RunLocateFileDialog(const LocateRequest& request)
{
    CLocateFileDlg dlg(CWnd::FromHandle(GetMessageBoxOwner()));
    dlg.SetRequest(request);
    return (int)dlg.DoModal();
}
