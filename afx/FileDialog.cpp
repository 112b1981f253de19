// afx/FileDialog.cpp
// Open and save dialogs of the system with the library's hook (see
// FileDialog.h, (1) to (3)).
#include "afx/FileDialog.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {
const size_t kSingleBuffer = MAX_PATH + 1;
const size_t kMultiBuffer = 65536;
}

// The hook of every library file dialog: attaches the object to the child
// dialog (1) and lets it initialise; other messages reach the object's
// window procedure first, so nothing is left to answer here. The system's
// frame around the child is no library window, so the hook keeps it on
// the screen (Wnd.h (5)) once it is laid out.
UINT_PTR CALLBACK AfxFileDialogHook(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
        AfxFitWindowToWorkArea(::GetParent(hwnd));
    if (message != WM_INITDIALOG)
        return 0;
    const OPENFILENAMEW* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    CFileDialog* pDlg = ofn ? reinterpret_cast<CFileDialog*>(ofn->lCustData) : nullptr;
    if (!pDlg)
        return TRUE;
    if (CWnd::FromHandlePermanent(hwnd) != pDlg)
        pDlg->SubclassWindow(hwnd);
    return pDlg->OnInitDialog();
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(), m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    memset(&m_ofn, 0, sizeof m_ofn);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = AfxFileDialogHook;
    m_ofn.lCustData = (LPARAM)this;
    m_fileBuffer.assign((dwFlags & OFN_ALLOWMULTISELECT) ? kMultiBuffer : kSingleBuffer, L'\0');
    if (lpszFileName)
        wcsncpy(m_fileBuffer.data(), lpszFileName, m_fileBuffer.size() - 1);
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter) {
        // Keeps (2): bars become zeros; the list ends with two zeros.
        for (const wchar_t* p = lpszFilter; *p; ++p)
            m_filter.push_back(*p == L'|' ? L'\0' : *p);
        m_filter.push_back(L'\0');
        m_filter.push_back(L'\0');
        m_ofn.lpstrFilter = m_filter.data();
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    // Keeps (3): the caller may have asked for a multiple selection after
    // construction.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_fileBuffer.size() < kMultiBuffer)
        m_fileBuffer.resize(kMultiBuffer, L'\0');
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    m_ofn.Flags |= OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = AfxFileDialogHook;
    m_ofn.lCustData = (LPARAM)this;
    // A template of the caller's (OFN_ENABLETEMPLATE) comes from the module
    // the caller put in hInstance; without one the field must be empty.
    if (!(m_ofn.Flags & OFN_ENABLETEMPLATE))
        m_ofn.hInstance = nullptr;
    HWND hOwner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr);
    m_ofn.hwndOwner = hOwner;
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    if (m_hWnd)
        Detach();   // the system has destroyed the child dialog
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT))
        return CString(m_fileBuffer.data());
    POSITION pos = GetStartPosition();
    return pos ? GetNextPathName(pos) : CString();
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

// One chosen file: the whole path stands in the buffer. Several: the
// folder, then each name, each ended by a zero, the list by two.
POSITION CFileDialog::GetStartPosition() const
{
    return m_fileBuffer.empty() || !m_fileBuffer[0] ? nullptr : (POSITION)m_fileBuffer.data();
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const wchar_t* base = m_fileBuffer.data();
    const wchar_t* p = (const wchar_t*)pos;
    if (!p) return CString();
    size_t folderLen = wcslen(base);
    bool several = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && base[folderLen + 1] != 0;
    if (!several) {
        pos = nullptr;
        return CString(base);
    }
    if (p == base)
        p = base + folderLen + 1;   // the first name after the folder
    CString path(base);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != L'\\')
        path += L'\\';
    path += p;
    const wchar_t* next = p + wcslen(p) + 1;
    pos = *next ? (POSITION)next : nullptr;
    return path;
}
