// edit/RepositoryDlgs.h
// The repository list (dialog 374), which picks a source's repository or,
// from the Repositories command, manages all repositories, and the
// repository editor (375).
// Invariants:
//  (1) the list's item data is the repository's record number; in select
//      mode a first item (text 5377, data 0) stands for no repository;
//  (2) after a repository is added or renamed the list is read again from
//      the family file, so it shows every repository in the file's name
//      order and the new or renamed one selected;
//  (3) every storing action checks the edit password first; a read-only
//      family file disables them.
// Calls: K5_GetRecord (138 list, 131 repository), K5_AddRecord,
// K5_UpdateRecord, K5_DeleteRecord, the edit password, the message function.
#ifndef KYV_EDIT_REPOSITORYDLGS_H
#define KYV_EDIT_REPOSITORYDLGS_H

#include "db/model/SourceRecords.h"
#include "ui/KyvDialog.h"

class CRepositoryListDlg : public CKyvDialog {
public:
    CRepositoryListDlg(CWnd* pParent, LONG preselected);

    bool m_bManage = false;   // set by the Repositories command: manage, nothing to pick
    LONG m_nChosen = 0;       // result in select mode; 0 = no repository

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();
    void OnNew();
    void OnEdit();
    void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    // Reads the list again (2) and selects the repository (else the first item).
    bool Fill(LONG select);
    // The selected item's repository number; 0 for none or the no-repository item.
    LONG Selected() const;
    void ShowSelected();

    LONG m_nPreselected = 0;
};

class CRepositoryEditDlg : public CKyvDialog {
public:
    CRepositoryEditDlg(CWnd* pParent, LONG number);

    LONG m_nRecord = 0;       // the repository; set for a new one after OK
    RepositoryRecord m_rep;   // as stored after OK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The address lines joined with CR LF: empty lines between filled ones are
// kept, empty lines at the end are left out.
CString JoinAddressLines(const RepositoryRecord& rep);
// Splits an address typed on lines (CR LF or LF) into the four lines;
// false when it has more filled lines than that (only the first four kept).
bool SplitAddressLines(const CString& text, RepositoryRecord& rep);

#endif
