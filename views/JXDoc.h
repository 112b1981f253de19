// views/JXDoc.h
// CJXDoc: the document of one MDI child. The family data is never held
// here (it is read and written through the K5_ functions); the document
// remembers which family file its child shows, that file's per-file
// settings, the individuals its views visited (the navigation history),
// the three remembered ("ditto") record numbers, the person and marriage
// of its last closed view, and the heap objects that belong to it.
// States: unbound (empty path; made by a template) -> bound (path and kind
// of the open file, set once by the application's SyncViewDocument when
// one of its views first becomes active; never changed afterwards).
// Invariants:
//  (1) the history holds individual record numbers, oldest first;
//  (2) the owned objects, the source-list cache and the selection are
//      deleted with the document; ClearOwnedObjects empties the cache too;
//  (3) closing a document never asks to save: nothing sets the modified
//      flag.
// Calls: the K5_ interface, the program's message box, the view shell.
#ifndef KYV_VIEWS_JXDOC_H
#define KYV_VIEWS_JXDOC_H

#include <memory>
#include <string>
#include <vector>

#include "afx/Document.h"
#include "edit/SourceListCache.h"
#include "views/FamilyFileSettings.h"
#include "db/model/RecordKinds.h"

class CIndividual;

class CJXDoc : public CDocument {
    DECLARE_DYNCREATE(CJXDoc)
public:
    CJXDoc();
    ~CJXDoc() override;

    CFamilyFileSettings m_settings;        // the per-file settings of its family file
    LONG m_nDitto[3] = {};                 // ditto record numbers by type 0..2 (kMsgGetDittoRecord/kMsgSetDittoRecord)
    LONG m_nRememberedIndividual = 0;      // current person when its last view went, 0 none
    LONG m_nRememberedMarriage = 0;        // current marriage at that moment, 0 none
    std::vector<LONG> m_history;           // individuals visited, oldest first, keeps (1)
    std::vector<std::unique_ptr<CObject>> m_ownedObjects;   // keeps (2)
    CSourceListCache m_sourceCache;        // the source list's numbers and titles, keeps (2)
    std::wstring m_strFamilyFile;          // full path of its family file; empty until bound
    FileKind m_nFileKind = kFileVersion2;  // kind of that file (K5_GetFileKind)
    int m_nLayoutSuppression = 1;          // read by the views' size handling
    CIndividual* m_pPendingPerson = nullptr;   // chosen for the next add-parent command, not owned
    std::unique_ptr<CObject> m_pSelection;     // the current selection of records, keeps (2)
    std::unique_ptr<CObject> m_pCustomLayout;  // the custom report's layout, keeps (2)

    // Keeps (3).
    BOOL IsModified() override { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) override { m_bModified = bModified; }

    // After the base class: the title is the family file's database name,
    // or string 3385 without one.
    BOOL OnNewDocument() override;
    void OnCloseDocument() override;

    // Binds the document to the open family file (path and kind); its
    // settings are read from that file.
    void Bind(const std::wstring& path, FileKind kind);

    // Index of the first occurrence of the individual in the history; -1
    // when absent or when the history is empty.
    int FindInHistory(LONG rin) const;
    // When the individual is in the history at index i, removes entries
    // 0..i (it and everything older).
    void PopHistory(LONG rin);
    void ClearOwnedObjects();

    // The marriage of the individual's spouse families to work on, chosen
    // by the user; 0 when the individual has no spouses or none was chosen.
    LONG ChooseSpouseFamily(CIndividual* pIndividual, int mode, CIndividual* pChild);
    // Deletes the marriage when it has no husband, no wife and no
    // children (asking first when bAsk); 1 when deleted.
    int DeleteMarriageIfEmpty(LONG mrin, int bAsk);
};

// The title of a document on the open family file: the database name (the
// file's name without its folder), or string 3385 when no file is open.
std::wstring FamilyFileTitle(const wchar_t* engineFileName);

#endif
