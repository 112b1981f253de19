// edit/EditMarriageDlg.h
// The edit-marriage screen (dialog 307): one stored marriage edited on a
// working copy laid out by the active marriage template (marriage event,
// sealing to spouse, custom events), with the divorced box, the spouses'
// names and the command that deletes the marriage. The screen never makes
// a marriage: its callers hand one over.
// States: open; saved (IDOK, record written); cancelled (IDCANCEL, the
// record untouched, custom events made by typing deleted again); deleted
// (IDCANCEL with the deleted flag, the marriage gone from the file).
// Invariants:
//  (1) OK closes only after the record was written: a refused password, a
//      read-only file or a failed write keep the screen open;
//  (2) the status letter written is 'D' with the box ticked, else 'M'.
// Calls: the shared screen base, person objects, templates, the record
// layer (K5_ functions, CMarriage), the citation hook, the message box.
#ifndef KYV_EDIT_EDITMARRIAGEDLG_H
#define KYV_EDIT_EDITMARRIAGEDLG_H

#include "db/model/Marriage.h"
#include "edit/EditScreenDlg.h"
#include "edit/PersonObject.h"

class CEditMarriageDlg : public CEditScreenDlg {
public:
    CEditMarriageDlg(CWnd* pParent, CMarriage* marriage);
    ~CEditMarriageDlg() override;

    CMarriage m_copy;                  // the working copy
    CUIMarriage m_person;              // root of the field tree
    CMarriage* m_pMarriage;            // the caller's; null once deleted
    int m_bDeleted = 0;
    int m_bDivorced = 0;               // box 1547
    CString m_husbandText;             // texts of 944 and 945
    CString m_wifeText;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    CUIPersonObject& Person() override { return m_person; }
    void UpdateScreen() override;
    void ApplyTemplate(CTemplate* chosen) override;
    CString ScreenTitleText() const override;
    CString AddEventCaption() const override;

    // Writes the copy through the caller's marriage; 0 on failure.
    int Save();
    // The husband's (or the wife's) display name fitted to its label.
    void UpdateSpouseLabel(bool husband);

    void OnNotes();
    void OnCitationOverview();
    void OnCitations();
    void OnDeleteMarriage();

private:
    CFont m_labelFont;

    DECLARE_MESSAGE_MAP()
};

#endif
