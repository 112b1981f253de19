// afx/RecentFileList.cpp
// The recent-file list: its order, the profile and the menu (see
// RecentFileList.h, (1) to (4)).
#include "afx/RecentFileList.h"

#include "afx/AfxFile.h"
#include "afx/CmdUI.h"
#include "afx/Menu.h"
#include "afx/WinApp.h"

// Keeps a fixed number of file paths, newest first, saves and loads them through the application's
// profile and shows them as numbered menu items. The constructor sets the number of slots, with a
// negative size counting as 0; unused slots are empty strings at the end. Add and Remove keep the
// names packed, and UpdateMenu relies on that when it stops at the first empty slot. ReadList
// rebuilds the list through Add, so loaded names obey the same order and uniqueness as new ones.
CRecentFileList::CRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nMaxDisplayLength(nMaxDispLen), m_arrNames((size_t)(nSize > 0 ? nSize : 0))
{
}

int CRecentFileList::Find(LPCWSTR lpszPathName) const
{
    if (!lpszPathName || !*lpszPathName)
        return -1;
    for (int i = 0; i < GetSize(); ++i)
        if (!m_arrNames[(size_t)i].IsEmpty() && AfxComparePath(m_arrNames[(size_t)i], lpszPathName))
            return i;
    return -1;
}

// Keeps (1) and (2).
void CRecentFileList::Add(LPCWSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || m_arrNames.empty())
        return;
    int found = Find(lpszPathName);
    // The shift ends at the old place of a known path, or at the last slot for a new one. With A,
    // B, C, adding C gives C, A, B; adding D gives D, A, B and drops C.
    int last = found >= 0 ? found : GetSize() - 1;
    for (int i = last; i > 0; --i)
        m_arrNames[(size_t)i] = m_arrNames[(size_t)i - 1];
    m_arrNames[0] = lpszPathName;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    for (int i = nIndex; i + 1 < GetSize(); ++i)
        m_arrNames[(size_t)i] = m_arrNames[(size_t)i + 1];
    m_arrNames.back().Empty();
}

BOOL CRecentFileList::Remove(LPCWSTR lpszPathName)
{
    int i = Find(lpszPathName);
    if (i < 0)
        return FALSE;
    Remove(i);
    return TRUE;
}

CString AfxAbbreviatePath(const CString& path, int nMaxLength)
{
    if (nMaxLength <= 0 || path.GetLength() <= nMaxLength)
        return path;
    int nameStart = path.ReverseFind(L'\\') + 1;
    CString name = path.Mid(nameStart);
    // The root: "X:\" or "\\server\share\".
    int rootEnd = 0;
    // The root is never shortened: it is 3 characters for "C:\" and 15 for "\\server\share\". Any
    // other form leaves rootEnd at 0 and yields the bare name.
    if (path.GetLength() >= 3 && path[1] == L':' && path[2] == L'\\') {
        rootEnd = 3;
    } else if (path.Left(2) == L"\\\\") {
        int server = path.Find(L'\\', 2);
        int share = server >= 0 ? path.Find(L'\\', server + 1) : -1;
        rootEnd = share >= 0 ? share + 1 : 0;
    }
    CString root = path.Left(rootEnd);
    const CString dots = L"...\\";
    // The bare name is returned whole even when it is longer than nMaxLength.
    if (rootEnd == 0 || rootEnd >= nameStart || root.GetLength() + dots.GetLength() + name.GetLength() > nMaxLength)
        return name;
    // Trailing folders, as many as fit.
    int tailStart = nameStart;
    // Each round moves tailStart back by one folder while the result still fits.
    // "C:\one\two\three\file.txt" has 25 characters; with a limit of 22, adding "three\" makes 3 +
    // 4 + 14 = 21, but "two\" would make 25, so the result is "C:\...\three\file.txt".
    for (;;) {
        int prev = tailStart - 2 >= rootEnd ? path.Left(tailStart - 1).ReverseFind(L'\\') + 1 : -1;
        if (prev < rootEnd || root.GetLength() + dots.GetLength() + (path.GetLength() - prev) > nMaxLength)
            break;
        tailStart = prev;
    }
    if (tailStart == rootEnd)
        return path;
    return root + dots + path.Mid(tailStart);
}

CString AfxRecentFileMenuText(int nNumber, const CString& name)
{
    CString doubled = name;
    // Doubling makes a menu show a real "&"; it comes before Format so that the mnemonic mark in
    // front of the number stays single.
    doubled.Replace(L"&", L"&&");
    CString text;
    text.Format(L"&%d %s", nNumber, (LPCWSTR)doubled);
    return text;
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex) const
{
    strName.Empty();
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[(size_t)nIndex].IsEmpty())
        return FALSE;
    strName = AfxAbbreviatePath(m_arrNames[(size_t)nIndex], m_nMaxDisplayLength);
    return TRUE;
}

// Keeps (4).
void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI ? pCmdUI->m_pMenu : nullptr;
    if (!pMenu)
        return;
    // The placeholder's text is saved before the first deletion, because it is needed again
    // whenever the list is empty.
    if (m_strOriginal.IsEmpty())
        pMenu->GetMenuString(pCmdUI->m_nIndex, m_strOriginal, MF_BYPOSITION);
    for (int i = 0; i < GetSize(); ++i)
        pMenu->DeleteMenu(m_nStart + (UINT)i, MF_BYCOMMAND);
    if (GetSize() == 0 || m_arrNames[0].IsEmpty()) {
        pMenu->InsertMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING, m_nStart, m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    int count = 0;
    for (int i = 0; i < GetSize(); ++i) {
        CString name;
        if (!GetDisplayName(name, i))
            break;
        pMenu->InsertMenu(pCmdUI->m_nIndex + (UINT)i, MF_BYPOSITION | MF_STRING, m_nStart + (UINT)i,
                          AfxRecentFileMenuText(i + 1, name));
        ++count;
    }
    // Leaves the index on the last inserted item: three names from position 5 end at 7. The first
    // name is not empty here, so count is at least 1 and the subtraction cannot wrap.
    pCmdUI->m_nIndex += (UINT)(count - 1);
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    std::vector<CString> read;
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        read.push_back(app->GetProfileString(m_strSectionName, entry));
    }
    // Keeps (1) against whatever the profile holds: gaps close up and a
    // repeated path counts once.
    for (CString& name : m_arrNames)
        name.Empty();
    // Add puts each name in front, so going backwards restores the order. Entries A, empty, B, A
    // end as A, B.
    for (auto it = read.rbegin(); it != read.rend(); ++it)
        Add(*it);
}

// Keeps (3).
void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Visits the empty slots too, so entries of a longer list saved earlier are not passed over.
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        const CString& name = m_arrNames[(size_t)i];
        app->WriteProfileString(m_strSectionName, entry, name.IsEmpty() ? nullptr : (LPCWSTR)name);
    }
}
