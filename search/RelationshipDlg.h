// search/RelationshipDlg.h
// CRelationshipDlg (template 417), the relationship calculator: the user
// chooses two individuals, the relationship search (RelationshipSearch.h)
// lists every relationship found, and selecting one shows the line of
// descent from the common ancestor to each person and a sentence naming the
// relationship (RelationshipText.h). It changes nothing in the family file.
//
// States: idle -> (Calculate) busy -> idle with results (a selected result
// shows its paths and sentence) -> (choose a person) idle with the lists
// emptied. Cancel closes the dialog; whichever button closes it, the search
// state goes with it.
// Invariants:
//  (1) a person who is 0 or no longer a live individual counts as not
//      chosen (message 5350);
//  (2) every message box of the dialog is owned by it;
//  (3) result lines carry English words only in the English interface.
// Calls: the search and its texts, K5_ record reads, the record-number
// dialog, the program's message box; the first person from the active view
// through GetSelectedIndividual (SearchServices.h).
#ifndef KYV_SEARCH_RELATIONSHIPDLG_H
#define KYV_SEARCH_RELATIONSHIPDLG_H

#include "search/RelationshipSearch.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"
#include "ui/RichEditField.h"

class CRelationshipDlg : public CKyvDialog {
public:
    explicit CRelationshipDlg(CWnd* pParent = nullptr);

    LONG m_nPerson[2] = {0, 0};    // first and second person, 0 not chosen
    char m_cSex[2] = {' ', ' '};   // their sex letters as fields 1421 and 1422 show them
    int m_bBusy = 0;
    volatile int m_bCancel = 0;
    CRelationshipSearch m_search;

    CLabelCtrl m_name[2];          // 1413, 1412
    CColumnListBox m_paths[2];     // 1346, 1077
    CColumnListBox m_results;      // 1416
    CRichEditField m_description;  // 1415

    // Fills the fields of one side (0 first, 1 second) for an individual.
    void SetPerson(int side, LONG rin);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCalculate();
    void OnChooseFirst() { ChoosePerson(0); }
    void OnChooseSecond() { ChoosePerson(1); }
    void OnSelectResult();

    void ChoosePerson(int side);
    void ClearResults();
    void WarnIfSpouses();
    // Display name of an individual fitted to a width in pixels of the
    // dialog's font; string 7079 when it cannot be loaded.
    CString FittedName(LONG rin, int pixels, int numberOption);
    CString CoupleText(LONG mrin);
    CString PathLine(LONG rin);
    CString ResultLine(const RelationshipResult& r);
    void ShowDescription(const RelationshipResult& r);

    DECLARE_MESSAGE_MAP()
};

// Command 32876: runs the calculator modally; its result.
INT_PTR OnRelationshipCalculator(CWnd* pParent);

#endif
