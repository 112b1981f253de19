// edit/SourceListDlg.h
// The source list (dialog 372): picks the source of a citation (select
// mode) or, from the Sources command, manages all sources: new, copy, edit
// and delete.
// Invariants:
//  (1) the combo box's item data is the source's record number, never a
//      position, so removing an item cannot make another item name a
//      different source;
//  (2) the list is built from the document's source-list cache, which reads
//      the family file's list of sources only when it is not filled yet;
//      without a document the dialog keeps a cache of its own;
//  (3) every storing action checks the edit password; a read-only family
//      file disables new, copy and delete.
// Calls: the source-list cache, the source editor, K5_GetRecord,
// K5_AddRecord, K5_DeleteRecord, the edit password, the message function.
#ifndef KYV_EDIT_SOURCELISTDLG_H
#define KYV_EDIT_SOURCELISTDLG_H

#include "edit/SourceListCache.h"
#include "ui/KyvDialog.h"
#include "winshim/PrivateMessages.h"

class CSourceListDlg : public CKyvDialog {
public:
    explicit CSourceListDlg(CWnd* pParent);

    bool m_bSelect = false;        // set by callers that pick a source
    CString m_strCaption;          // label 1381
    CString m_strSubtitle;         // appended to the heading in select mode
    LONG m_nChosen = 0;            // result: the chosen source
    bool m_bUseRemembered = false; // result: use the remembered citation
    bool m_bRememberedAvailable = false;   // shows 1617 in select mode

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT OnFill(WPARAM, LPARAM);
    void OnSelChange();
    void OnUseRemembered();
    void OnNew();
    void OnCopy();
    void OnEdit();
    void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    // The title of an item.
    CString ItemTitle(int index) const;
    // Adds the source's title at its place in the title order, with its
    // number as item data (1); its index.
    int AddItem(const CString& title, LONG number);
    // The selected source, 0 when nothing is selected.
    LONG Selected() const;
    void SelectNumber(LONG number);
    void ShowSelected();

    CSourceListCache* m_pCache = nullptr;   // the document's or m_ownCache (2)
    CSourceListCache m_ownCache;
};

// The number of citations that cite the source (deleted with it).
int CountCitationsOfSource(LONG source);

#endif
