// app/OpenFamilyFileDlg.cpp
// See OpenFamilyFileDlg.h.
#include "app/OpenFamilyFileDlg.h"

#include <cwchar>

#include "afx/AfxExcept.h"
#include "app/FindFilesDlg.h"
#include "db/engine/FamilyFile.h"

// Lets the user pick a family file while showing what its header holds, and accepts a disk search
// as a second way to choose. CheckFile fills the three text members through ReadFamilyFileInfo,
// and ShowFileInfo copies them to the controls once the state says they are valid. A search hit is
// kept in m_bFoundBySearch and m_strFoundPath, which DoModal and GetChosenPath consult after the
// window has closed.
IMPLEMENT_DYNAMIC(COpenFamilyFileDlg, CFileInfoDlg)

namespace {

const int kDateControl = 1371;
const int kRinControl = 1374;
const int kMrinControl = 1377;
const int kSearchButton = 1318;

bool EndsWithKyv(const std::wstring& path)
{
    // The size test comes first so that the subtraction cannot wrap for a path under four
    // characters. Case is ignored: "A.KYV" passes.
    return path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".kyv") == 0;
}

} // namespace

int ReadFamilyFileInfo(const std::wstring& path, CString& date, CString& highestRin, CString& highestMrin)
{
    if (!EndsWithKyv(path))
        return kFileInfoUnreadable;
    int32_t rin = 0, mrin = 0;
    std::wstring modified;
    CFileException error;
    // The three output strings are assigned only on success, so after a failure they still hold
    // the previous file's values; the state tells the caller not to show them.
    if (!GetFamilyFileInfo(path.c_str(), &rin, &mrin, &modified, nullptr, &error))
        return error.m_cause == CFileException::sharingViolation ? kFileInfoInUse : kFileInfoUnreadable;
    date = modified.c_str();
    highestRin.Format(L"%ld", (long)rin);
    highestMrin.Format(L"%ld", (long)mrin);
    return kFileInfoShown;
}

COpenFamilyFileDlg::COpenFamilyFileDlg(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags, LPCWSTR lpszFilter,
                                       CWnd* pParentWnd)
    : CFileInfoDlg(kOpenFamilyFileTemplate, nullptr, TRUE, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
}

INT_PTR COpenFamilyFileDlg::DoModal()
{
    INT_PTR r = CFileInfoDlg::DoModal();
    // A search hit closes the dialog with IDCANCEL, so the flag is needed to report it as a
    // choice.
    return r == IDOK || m_bFoundBySearch ? IDOK : IDCANCEL;
}

CString COpenFamilyFileDlg::GetChosenPath() const
{
    return m_bFoundBySearch && !m_strFoundPath.IsEmpty() ? m_strFoundPath : GetPathName();
}

BOOL COpenFamilyFileDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kSearchButton && HIWORD(wParam) == BN_CLICKED) {
        std::wstring found;
        if (FindFamilyFiles(found, this, m_searchRoots)) {
            m_strFoundPath = found.c_str();
            m_bFoundBySearch = 1;
            // The common dialog is the parent of this extra area.
            if (HWND frame = ::GetParent(m_hWnd))
                ::PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
        }
        return TRUE;
    }
    return CFileInfoDlg::OnCommand(wParam, lParam);
}

int COpenFamilyFileDlg::CheckFile(const std::wstring& path)
{
    return ReadFamilyFileInfo(path, m_strFileDate, m_strHighestRin, m_strHighestMrin);
}

void COpenFamilyFileDlg::ShowFileInfo(int state, const std::wstring& path)
{
    if (state == kFileInfoShown) {
        SetDlgItemText(kDateControl, m_strFileDate);
        SetDlgItemText(kRinControl, m_strHighestRin);
        SetDlgItemText(kMrinControl, m_strHighestMrin);
    }
    CFileInfoDlg::ShowFileInfo(state, path);
}
