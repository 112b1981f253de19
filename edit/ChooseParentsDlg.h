// edit/ChooseParentsDlg.h
// CChooseParentsDlg (template 380) builds the parents' couple of a new
// family link of the parent-links dialog's individual: it adds or picks
// the father and the mother, or picks a couple (or a parent) by record
// number, and on OK makes the child a child of that couple.
// Invariants:
//  (1) a couple is taken only after its checks: one the child already
//      belongs to (3201, with the offer of a second marriage of the same
//      husband and wife) or one of which the child is husband or wife
//      (3200) is refused and the couple reset to none;
//  (2) OK is enabled only with a couple, and only OK links the child.
// Calls: the K5_ interface, the record classes, the edit screens, the spouse
// choice, the record-number dialog, the link checks, the message box.
#ifndef KYV_EDIT_CHOOSEPARENTSDLG_H
#define KYV_EDIT_CHOOSEPARENTSDLG_H

#include "db/model/Marriage.h"
#include "ui/KyvDialog.h"

class CParentLinksDlg;

class CChooseParentsDlg : public CKyvDialog {
public:
    CChooseParentsDlg(CParentLinksDlg* pLinks, CWnd* pParent);

    CParentLinksDlg* m_pLinks;           // the dialog whose individual is the child
    CMarriage m_couple;                  // record number 0: none yet
    CString m_strCoupleCaption;          // 1344's caption in the template
    int m_bPasswordRefused = 0;
    LONG m_nMarriageResult = 0;          // after OK: the couple
    LONG m_nLinkResult = 0;              // after OK: the new family link, 0 after Cancel

    // The actions of the buttons, callable from tests.
    void ChooseExistingParent(bool father);   // 1339, 1342
    void AddNewParent(bool father);           // 1318, 1321
    void ChooseByNumber();                    // 1264
    // Takes the individual as the father or mother (step "linking the
    // parent"): into the couple, else into one of his marriages, else a
    // new marriage.
    void TakeParent(LONG parent, bool father);
    // Takes the marriage as the couple after the checks (keeps (1)).
    bool TakeCouple(LONG marriage);
    void Refresh();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    LONG Child() const;
    void OnNewFather() { AddNewParent(true); }
    void OnNewMother() { AddNewParent(false); }
    void OnOldFather() { ChooseExistingParent(true); }
    void OnOldMother() { ChooseExistingParent(false); }
    void OnEditFather();
    void OnEditMother();
    void OnEditCouple();
    void ReloadCouple();
    DECLARE_MESSAGE_MAP()
};

#endif
