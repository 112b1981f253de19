// ui/FileInfoDlg.cpp
// See FileInfoDlg.h; keeps (1).
#include "ui/FileInfoDlg.h"

#include "afx/AfxModule.h"

IMPLEMENT_DYNAMIC(CFileInfoDlg, CFileDialogU)
IMPLEMENT_DYNAMIC(COkTextFileDlg, CFileDialogU)

namespace {

const int kFirstInfoControl = 1369;
const int kLastInfoControl = 1381;
const int kUnreadableMessage = 1382;
const int kInUseMessage = 1384;

} // namespace

CFileInfoDlg::CFileInfoDlg(UINT templateId, const DWORD* helpTable, BOOL bOpenFileDialog, LPCWSTR lpszDefExt,
                           LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialogU(bOpenFileDialog, lpszDefExt, lpszFileName, (dwFlags | OFN_ENABLETEMPLATE | OFN_ENABLESIZING) &
                                                                 ~(DWORD)OFN_SHOWHELP,
                   lpszFilter, pParentWnd),
      m_pHelpTable(helpTable)
{
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpTemplateName = MAKEINTRESOURCEW(templateId);
}

BOOL CFileInfoDlg::OnInitDialog()
{
    CFileDialogU::OnInitDialog();
    SetFileDialogOkText(*this, m_pszOkText);
    ShowFileInfo(kFileInfoUnreadable, std::wstring());
    return TRUE;
}

void CFileInfoDlg::ShowFileInfo(int state, const std::wstring&)
{
    m_nState = state;
    for (int id = kFirstInfoControl; id <= kLastInfoControl; ++id)
        if (HWND h = ::GetDlgItem(m_hWnd, id))
            ::ShowWindow(h, state == kFileInfoShown ? SW_SHOW : SW_HIDE);
    if (HWND h = ::GetDlgItem(m_hWnd, kUnreadableMessage))
        ::ShowWindow(h, state == kFileInfoUnreadable ? SW_SHOW : SW_HIDE);
    if (HWND h = ::GetDlgItem(m_hWnd, kInUseMessage))
        ::ShowWindow(h, state == kFileInfoInUse ? SW_SHOW : SW_HIDE);
}

std::wstring CFileInfoDlg::GetCurrentPath() const
{
    if (!GetFrame())
        return std::wstring();
    wchar_t path[MAX_PATH * 2] = {};
    LRESULT n = ::SendMessageW(GetFrame()->m_hWnd, CDM_GETFILEPATH, MAX_PATH * 2, (LPARAM)path);
    return n > 0 ? std::wstring(path) : std::wstring();
}

void CFileInfoDlg::UpdateFileInfo()
{
    std::wstring path = GetCurrentPath();
    ShowFileInfo(FileInfoStateFor(path, [this](const std::wstring& p) { return CheckFile(p); }), path);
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

BOOL COkTextFileDlg::OnInitDialog()
{
    CFileDialogU::OnInitDialog();
    SetFileDialogOkText(*this, m_pszOkText);
    return TRUE;
}
