// ui/IndividualDialogs.h
// The contact texts of an individual for the address dialog, which edits
// any contact record through IContactTexts.
// Invariants:
//  (1) contact index i is ContactField i of CIndividual (the same order as
//      the address dialog's fields).
// Calls: ui/AddressDlg (the interface filled here).
#ifndef KYV_UI_INDIVIDUALDIALOGS_H
#define KYV_UI_INDIVIDUALDIALOGS_H

#include "db/model/Individual.h"
#include "ui/AddressDlg.h"

// The contact texts of one individual (not owned) for CAddressDlg; (1).
class CIndividualContacts : public IContactTexts {
public:
    explicit CIndividualContacts(CIndividual& individual) : m_individual(individual) {}
    CString GetContactText(int index) const override;
    void SetContactText(int index, const wchar_t* text) override;

private:
    CIndividual& m_individual;
};

#endif
