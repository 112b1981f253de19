// edit/SexDlg.h
// The sex question (dialog 340) that the edit-individual screen asks when
// a new person of unknown sex is saved: three radio buttons from 1506
// (male, female, unknown).
// Calls: the dialog base.
#ifndef KYV_EDIT_SEXDLG_H
#define KYV_EDIT_SEXDLG_H

#include "ui/KyvDialog.h"

class CSexDlg : public CKyvDialog {
public:
    explicit CSexDlg(CWnd* pParent = nullptr);

    int m_nChoice = 2;   // 0 male, 1 female, 2 unknown

    // The sex letter of a choice: 'M', 'F', else 'U'.
    static char LetterOfChoice(int choice) { return choice == 0 ? 'M' : choice == 1 ? 'F' : 'U'; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

#endif
