// afx/DocTemplate.h
// Document templates: what a kind of document is made of (document class,
// frame class, view class, all by run-time class) and the resources of its
// frames (resource id: the document strings, the child's icon, the shared
// menu and accelerators). CMultiDocTemplate makes one MDI child per document
// and keeps the list of its open documents.
// Invariants:
//  (1) the template's document list holds exactly its live documents
//      (CDocument keeps (3) of Document.h);
//  (2) OpenDocumentFile either returns a document shown in a new frame or
//      leaves nothing behind (no document, no frame) and returns null;
//  (3) the shared menu and accelerator table are loaded once (LoadTemplate)
//      and the menu is destroyed with the template.
// Document strings (string resource nIDResource), separated by line feeds:
//   window title, document name, file-new name, filter name, filter
//   extension, registry file type id, registry file type name.
// Calls: the resource module (strings, menus, accelerators).
#ifndef KYV_AFX_DOCTEMPLATE_H
#define KYV_AFX_DOCTEMPLATE_H

#include "afx/CmdTarget.h"
#include "afx/AfxColl.h"
#include "afx/AfxString.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt,
                          regFileTypeId, regFileTypeName };
    ~CDocTemplate() override;

    // The document string at index; FALSE (and empty) when it is missing.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    // Loads the strings (and, for MDI templates, menu and accelerators);
    // keeps (3).
    virtual void LoadTemplate();

    // ---- Documents (1) ----
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // A new document of the document class, in the list; null on failure.
    virtual CDocument* CreateNewDocument();
    // A new frame (frame class) with a view (view class) on pDoc; null on
    // failure (nothing left behind).
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // Opens the file (null: a new untitled document) in a new frame; keeps
    // (2).
    virtual CDocument* OpenDocumentFile(LPCWSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    // Every document asked to save; FALSE when one refused.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

    UINT m_nIDResource;               // strings, icon, menu and accelerators
    CRuntimeClass* m_pDocClass;       // document class
    CRuntimeClass* m_pFrameClass;     // frame class
    CRuntimeClass* m_pViewClass;      // view class
    CString m_strDocStrings;          // see the file-top comment

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);
    BOOL m_bLoaded = FALSE;           // LoadTemplate ran
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    void LoadTemplate() override;
    POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
    CDocument* GetNextDoc(POSITION& rPos) const override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* OpenDocumentFile(LPCWSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // "<document name><n>" with a running number (the untitled string when
    // the template has no document name).
    void SetDefaultTitle(CDocument* pDocument) override;

    HMENU m_hMenuShared = nullptr;    // the menu bar of its children, (3)
    HACCEL m_hAccelTable = nullptr;   // the accelerators of its children
    CPtrList m_docList;               // (1)
    UINT m_nUntitledCount = 0;        // untitled documents made so far
};

#endif
