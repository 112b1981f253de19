// ui/IndividualDialogs.h
// What the shared dialogs of the ui layer need of an individual, supplied
// from here because that layer cannot read records: the contact texts of
// the address dialog and the display name of the question dialog.
// Invariants:
//  (1) contact index i is ContactField i of CIndividual (the same order as
//      the address dialog's fields);
//  (2) the question dialog's name is the display name with the program's
//      number option for names, at most 127 characters and 480 pixels.
// Calls: ui/AddressDlg and ui/PromptDialogs (the interfaces filled here).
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

// Installs the question dialog's name hook (2); the application calls it
// once at start-up.
void InstallIndividualDialogHooks();

#endif
