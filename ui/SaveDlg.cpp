// ui/SaveDlg.cpp
// See SaveDlg.h; keeps (1)-(3).
#include "ui/SaveDlg.h"

#include <cwchar>
#include <cwctype>

#include "ui/MessageBox.h"
#include "ui/ProfileSettings.h"

IMPLEMENT_DYNAMIC(CSaveDlg, CFileDialogU)

namespace {

// Both path messages are used as format strings by Formatted, so their texts in the language
// library must keep exactly one %s.
const UINT kIdsOverwriteAsk = 5277;     // %s = the path
const UINT kIdsOverwriteCaption = 5278;
const UINT kIdsRefusedName = 5840;      // %s = the path

// The extension of a path's last component, with its dot; empty when none.
std::wstring ExtensionOf(const std::wstring& path)
{
    // A dot before the last separator belongs to a folder: in "C:\v1.2\notes" the dot is at 5 and
    // the separator at 7, so the name has no extension. A name ending in a dot yields ".", which
    // CompleteSaveName treats separately.
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return path.substr(dot);
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

std::wstring Formatted(UINT id, const std::wstring& path)
{
    // Loads the string with this id and puts the path in for %s. The path is an argument, so a
    // percent sign in it is not read as a format.
    CString s;
    s.Format(id, path.c_str());
    return std::wstring((const wchar_t*)s, s.GetLength());
}

} // namespace

std::vector<std::wstring> GetFilterExtensions(const wchar_t* filter)
{
    std::vector<std::wstring> out;
    if (!filter)
        return out;
    // "Trees|*.kyv|All|*.*||" splits into "Trees", "*.kyv", "All", "*.*" and an empty part. The
    // odd parts are the patterns, so the result is ".kyv" and "".
    std::vector<std::wstring> parts;
    std::wstring cur;
    for (const wchar_t* p = filter; *p; ++p) {
        if (*p == L'|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    // Keeps the last part of a filter that does not end in a bar.
    if (!cur.empty())
        parts.push_back(cur);
    for (size_t i = 1; i < parts.size(); i += 2) {
        if (parts[i - 1].empty() && parts[i].empty())
            break;
        // Everything from the first dot on is taken. "*.htm;*.html" gives ".htm;*.html", which
        // holds ';' and '*', so the entry counts as having no single extension.
        size_t dot = parts[i].find(L'.');
        std::wstring ext = dot == std::wstring::npos ? std::wstring() : parts[i].substr(dot);
        if (ext.find_first_of(L"*;?") != std::wstring::npos)
            ext.clear();
        // An entry without extension is stored as well, so that position n - 1 stays the extension
        // of filter entry n.
        out.push_back(ext);
    }
    return out;
}

std::wstring CompleteSaveName(const std::wstring& chosen, const std::wstring& defaultExt,
                              const std::vector<std::wstring>& filterExts, int filterIndex, bool complete)
{
    // An index outside the list, such as 0 when no filter is known, gives an empty extension, and
    // the name is then completed with nothing.
    const std::wstring entryExt =
        filterIndex >= 1 && (size_t)filterIndex <= filterExts.size() ? filterExts[(size_t)filterIndex - 1] : L"";
    // With default ".kyv", entries ".kyv" and ".txt" and entry 1 chosen, "tree" and "tree." become
    // "tree.kyv", "tree.txt" stays, and "tree.old" becomes "tree.old.kyv". Without `complete`,
    // "tree.old" stays too.
    const std::wstring typed = ExtensionOf(chosen);
    if (typed.empty() || typed == L".")
        return (typed == L"." ? chosen.substr(0, chosen.size() - 1) : chosen) + entryExt;
    if (complete && !defaultExt.empty() && !SameText(typed, defaultExt)) {
        for (const std::wstring& e : filterExts)
            if (!e.empty() && SameText(e, typed))
                return chosen;   // the extension of another entry stays
        return chosen + entryExt;
    }
    return chosen;
}

std::wstring GetComparablePath(const std::wstring& path)
{
    // Makes relative spellings absolute first, then expands short names. Both calls return the
    // needed size when the buffer is too small, so a result of the buffer's size or more counts as
    // failure.
    wchar_t full[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    if (n == 0 || n >= MAX_PATH * 2)
        return path;
    std::wstring result(full, n);
    wchar_t longer[MAX_PATH * 2];
    n = ::GetLongPathNameW(result.c_str(), longer, MAX_PATH * 2);
    if (n > 0 && n < MAX_PATH * 2)
        return std::wstring(longer, n);
    // A file that does not exist yet: the long form of its folder.
    size_t slash = result.find_last_of(L'\\');
    if (slash != std::wstring::npos) {
        // GetLongPathNameW fails for a missing file, but a new name in a folder spelled in short
        // form must still compare equal. The folder is expanded alone, keeping its backslash so
        // that "C:\" stays a root, and the file name is added as typed.
        n = ::GetLongPathNameW(result.substr(0, slash + 1).c_str(), longer, MAX_PATH * 2);
        if (n > 0 && n < MAX_PATH * 2) {
            std::wstring folder(longer, n);
            if (folder.back() != L'\\')
                folder += L'\\';
            return folder + result.substr(slash + 1);
        }
    }
    // The folder could not be expanded either, so the absolute form has to do.
    return result;
}

bool IsRefusedName(const std::wstring& path, const std::vector<std::wstring>& refused)
{
    // The candidate is resolved once and each listed name as it is compared, so callers may list
    // names in any spelling. Empty entries match nothing.
    const std::wstring mine = GetComparablePath(path);
    for (const std::wstring& r : refused)
        if (!r.empty() && SameText(GetComparablePath(r), mine))
            return true;
    return false;
}

CSaveDlg::CSaveDlg(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd)
    // The default extension is the dialog's own business (3), not the system's.
    : CFileDialogU(FALSE, nullptr, lpszFileName, dwFlags | OFN_HIDEREADONLY | OFN_ENABLESIZING, lpszFilter, pParentWnd)
{
    // The system's prompt would ask about the name before its extension is completed. OnFileNameOK
    // asks instead, about the path that will be written.
    m_ofn.Flags &= ~(DWORD)OFN_OVERWRITEPROMPT;
    // Accepts the extension with or without its dot: "kyv" and ".kyv" both become ".kyv", the form
    // ExtensionOf returns.
    if (lpszDefExt && *lpszDefExt)
        m_strDefaultExt = *lpszDefExt == L'.' ? CString(lpszDefExt) : CString(L".") + lpszDefExt;
    if (lpszFilter)
        m_filterText = lpszFilter;
}

BOOL CSaveDlg::OnInitDialog()
{
    CFileDialogU::OnInitDialog();
    SetFileDialogOkText(*this, m_pszOkText);
    // The list is empty until now, so CompleteSaveName gets its extensions only from a dialog that
    // has been initialised.
    m_filterExts = GetFilterExtensions(m_filterText.c_str());
    return TRUE;
}

BOOL CSaveDlg::OnFileNameOK(const std::wstring& chosen, int filterIndex)
{
    // The name is completed before any check, so both checks see the final path. Refusal comes
    // before the overwrite question, so the user is not asked to confirm a file that is then
    // refused.
    std::wstring path = CompleteSaveName(chosen, std::wstring((const wchar_t*)m_strDefaultExt), m_filterExts, filterIndex,
                                         m_bCompleteExt != 0);
    HWND owner = GetFrame() ? GetFrame()->m_hWnd : m_hWnd;
    if (m_pRefused && IsRefusedName(path, *m_pRefused)) {
        ShowMessageBox(owner, Formatted(kIdsRefusedName, path).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    // Any existing entry with this name leads to the question; every answer but Yes keeps the
    // dialog open.
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        CString caption;
        caption.LoadString(kIdsOverwriteCaption);
        if (ShowMessageBox(owner, Formatted(kIdsOverwriteAsk, path).c_str(), caption, MB_YESNO | MB_ICONWARNING) != IDYES)
            return TRUE;
    }
    // Set only when all checks have passed, so a refused or declined name leaves the earlier
    // value.
    m_strPath = path.c_str();
    return FALSE;
}

BOOL CSaveDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // CDN_FILEOK arrives when the user accepts a name. A dialog procedure hands its answer back
    // through DWLP_MSGRESULT, where a non-zero value keeps the dialog open; the TRUE returned
    // below only says that the message was handled.
    if (hdr && hdr->code == CDN_FILEOK) {
        const OFNOTIFYW* n = reinterpret_cast<const OFNOTIFYW*>(lParam);
        std::wstring chosen = n->lpOFN && n->lpOFN->lpstrFile ? n->lpOFN->lpstrFile : L"";
        BOOL keepOpen = OnFileNameOK(chosen, n->lpOFN ? (int)n->lpOFN->nFilterIndex : 0);
        ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, keepOpen ? 1 : 0);
        *pResult = keepOpen;
        return TRUE;
    }
    return CFileDialogU::OnNotify(wParam, lParam, pResult);
}

bool RunSaveDlgInReportFolder(CSaveDlg& dlg, CString& path)
{
    // The dialog structure gets a pointer into this string, so it is declared outside the block
    // below and lives until DoModal has returned.
    std::wstring folder = GetReportFolder();
    if (!folder.empty()) {
        if (folder.back() != L'\\')
            folder += L'\\';
        dlg.m_ofn.lpstrInitialDir = folder.c_str();
    }
    // `path` is left as it was when the dialog is cancelled or ends without an accepted path.
    if (dlg.DoModal() != IDOK || dlg.m_strPath.IsEmpty())
        return false;
    path = dlg.m_strPath;
    return true;
}
