// afx/RecentFileList.h
// CRecentFileList: the application's list of recently used files, most
// recent first, kept in the profile (section and value-name format given
// to the constructor) and shown as numbered menu items.
// Invariants:
//  (1) the list holds at most GetSize() paths, no two naming the same file
//      (AfxComparePath: full long paths, case ignored), and empty entries
//      only after the last path;
//  (2) Add puts the path first; a path already listed moves up from its
//      place, any other pushes the last entry out;
//  (3) WriteList writes entries 1..n and deletes the values of empty
//      entries, so a path removed during the run is gone from the profile
//      as well;
//  (4) menu texts are "&<n> <name>" with every "&" of the name doubled, so
//      a path never turns a letter into a mnemonic.
// Calls: the application's profile; menus through CCmdUI.
#ifndef KYV_AFX_RECENTFILELIST_H
#define KYV_AFX_RECENTFILELIST_H

#include <vector>

#include "afx/AfxString.h"

class CCmdUI;

// Display length of a recent file in menus.
#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList {
public:
    // nStart: command id of the first entry's menu item; lpszEntryFormat:
    // printf format of the value names with the entry number 1..nSize.
    CRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return (int)m_arrNames.size(); }
    CString& operator[](int nIndex) { return m_arrNames[(size_t)nIndex]; }
    const CString& operator[](int nIndex) const { return m_arrNames[(size_t)nIndex]; }

    // Keeps (1) and (2). An empty path is ignored.
    virtual void Add(LPCWSTR lpszPathName);
    // Removes entry nIndex; the later ones move up.
    virtual void Remove(int nIndex);
    // Index of the path (AfxComparePath), -1 when absent.
    int Find(LPCWSTR lpszPathName) const;
    // Removes the path when it is listed; FALSE when it was not.
    BOOL Remove(LPCWSTR lpszPathName);

    // The name of entry nIndex for a menu: the path, abbreviated to the
    // display length (drive or share, "...", the last folders that fit and
    // the file name; at least the file name). FALSE for an empty entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex) const;
    // Replaces the menu items of the list with one item per entry, at the
    // place of pCmdUI's item; with no entry, one disabled item keeps the
    // place. Keeps (4).
    virtual void UpdateMenu(CCmdUI* pCmdUI);

    virtual void ReadList();
    virtual void WriteList();   // keeps (3)

    UINT m_nStart;                   // command id of entry 1
    CString m_strSectionName;        // profile section
    CString m_strEntryFormat;        // value names, e.g. "File%d"
    int m_nMaxDisplayLength;         // characters of a menu text's name
    CString m_strOriginal;           // text of the placeholder item

protected:
    std::vector<CString> m_arrNames; // the entries, (1)
};

// The menu text of a recent-file entry: "&<nNumber> " and the name with
// each "&" doubled, keeps (4).
CString AfxRecentFileMenuText(int nNumber, const CString& name);
// A path shortened to at most nMaxLength characters as GetDisplayName
// describes.
CString AfxAbbreviatePath(const CString& path, int nMaxLength);

#endif
