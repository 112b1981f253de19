// ui/FileInfoDlg.cpp
// The open dialog with a file-information area; see FileInfoDlg.h.
#include "ui/FileInfoDlg.h"

#include "afx/AfxModule.h"
#include "afx/WinApp.h"
#include "ui/KyvDialog.h"

#include <htmlhelp.h>

#include <vector>

// Extends the open dialog with a panel that switches between three views as the user moves through
// files. A selection or folder notification reaches OnNotify, and UpdateFileInfo then fetches the
// path from the frame, tests it on disk and turns it into a state number for ShowFileInfo to
// display. CheckFile and ShowFileInfo are virtual, so a subclass supplies the verdict and the
// texts while the order of steps stays here. The window in m_hWnd is a child of the dialog's
// frame, which is why CDM_ messages go to its parent.
IMPLEMENT_DYNAMIC(CFileInfoDlg, CFileDialogU)

BEGIN_MESSAGE_MAP(CFileInfoDlg, CFileDialogU)
    ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

namespace {
constexpr int kFirstInfoControl = 1369;
constexpr int kLastInfoControl = 1381;
constexpr int kUnreadableNote = 1382;
constexpr int kInUseNote = 1384;
} // namespace

// The caller's flags are adjusted, not replaced: OFN_ENABLETEMPLATE makes the dialog use the
// hInstance and lpTemplateName set below, and OFN_SHOWHELP is removed even when the caller passes
// it.
CFileInfoDlg::CFileInfoDlg(UINT templateId, const DWORD* helpTable, LPCWSTR lpszDefExt, LPCWSTR lpszFileName,
                           DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialogU(TRUE, lpszDefExt, lpszFileName, (dwFlags | OFN_ENABLETEMPLATE | OFN_ENABLESIZING) & ~OFN_SHOWHELP,
                   lpszFilter, pParentWnd),
      m_pHelpTable(helpTable)
{
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpTemplateName = MAKEINTRESOURCEW(templateId);
}

BOOL CFileInfoDlg::OnInitDialog()
{
    CFileDialogU::OnInitDialog();
    if (m_pszOkText)
        if (HWND frame = ::GetParent(m_hWnd)) ::SendMessageW(frame, CDM_SETCONTROLTEXT, IDOK, (LPARAM)m_pszOkText);
    ShowFileInfo(1, L"");
    return TRUE;
}

BOOL CFileInfoDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && (hdr->code == CDN_SELCHANGE || hdr->code == CDN_FOLDERCHANGE)) {
        UpdateFileInfo();
        *pResult = 0;
        return TRUE;
    }
    return CFileDialogU::OnNotify(wParam, lParam, pResult);
}

LRESULT CFileInfoDlg::OnHelpMessage(WPARAM, LPARAM lParam)
{
    const HELPINFO* info = reinterpret_cast<const HELPINFO*>(lParam);
    if (m_pHelpTable && m_pHelpTable[0] && info && info->iContextType == HELPINFO_WINDOW) {
        ShowHtmlHelp((HWND)info->hItemHandle, AfxGetApp() ? AfxGetApp()->m_pszHelpFilePath : nullptr,
                     HH_TP_HELP_WM_HELP, (DWORD_PTR)m_pHelpTable);
        return TRUE;
    }
    return Default();
}

std::wstring CFileInfoDlg::GetCurrentPath() const
{
    HWND frame = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!frame) return std::wstring();
    // Asked with no buffer, the frame answers with the length it needs, or a negative number on
    // failure.
    const LRESULT n = ::SendMessageW(frame, CDM_GETFILEPATH, 0, 0);
    if (n <= 0) return std::wstring();
    // The buffer starts zeroed and has one character to spare, so the text ends in a null even if
    // the second call writes nothing.
    std::vector<wchar_t> buf(size_t(n) + 1);
    ::SendMessageW(frame, CDM_GETFILEPATH, buf.size(), (LPARAM)buf.data());
    return std::wstring(buf.data());
}

void CFileInfoDlg::UpdateFileInfo()
{
    const std::wstring path = GetCurrentPath();
    int state = 1;  // keeps (2)
    if (!path.empty() && path.find_first_of(L"*?") == std::wstring::npos) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) state = CheckFile(path.c_str());
    }
    ShowFileInfo(state, path.c_str());  // keeps (1)
}

int CFileInfoDlg::CheckFile(const wchar_t*) { return 1; }

void CFileInfoDlg::ShowFileInfo(int state, const wchar_t*)
{
    // Controls missing from the template are skipped. A state other than 0, 1 or 2 hides the
    // information controls and both notes.
    for (int id = kFirstInfoControl; id <= kLastInfoControl; ++id)
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(h, state == 0 ? SW_SHOW : SW_HIDE);
    if (HWND h = ::GetDlgItem(m_hWnd, kUnreadableNote)) ::ShowWindow(h, state == 1 ? SW_SHOW : SW_HIDE);
    if (HWND h = ::GetDlgItem(m_hWnd, kInUseNote)) ::ShowWindow(h, state == 2 ? SW_SHOW : SW_HIDE);
}
