// search/MarkRelationshipsDlg.h
// CMarkRelationshipsDlg (template 384) turns relationship marking on for a
// chosen root person, or off; on OK it runs CRelationshipMarking with a
// progress meter. Its callers (a preferences page, the custom report) keep
// the result root in header option 1 of the family file:
// RunMarkRelationshipsDialog does all of that.
// Invariants:
//  (1) OK is enabled only for a writable family file and, while the marking
//      box is checked, a live root;
//  (2) nothing changes before the edit-password check has passed;
//  (3) with the box neither checked now nor when the dialog opened, OK
//      changes nothing.
// Calls: CRelationshipMarking, the record-number dialog, the edit-password
// check, K5_ (read-only state, header option 1).
#ifndef KYV_SEARCH_MARKRELATIONSHIPSDLG_H
#define KYV_SEARCH_MARKRELATIONSHIPSDLG_H

#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"

class CMarkRelationshipsDlg : public CKyvDialog {
public:
    explicit CMarkRelationshipsDlg(CWnd* pParent = nullptr);

    LONG m_nRoot = 0;             // the root person
    BOOL m_bMarking = FALSE;      // check box 1309; set by the caller
    BOOL m_bMarkingAtOpen = FALSE;
    LONG m_nResultRoot = 0;       // after OK: the root when marking is on, else 0
    int m_bBusy = 0;
    CLabelCtrl m_rootName;        // 1369

    // Makes an individual the root and shows its name.
    void SetRoot(LONG rin);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChooseRoot();
    void OnMarkingClicked();
    void UpdateOk();

    DECLARE_MESSAGE_MAP()
};

// Runs the dialog for the open family file with the marking state kept in
// its header and, after OK, keeps the result root there; the dialog's result.
INT_PTR RunMarkRelationshipsDialog(CWnd* pParent);

#endif
