// views/SpouseFamilyChoice.h
// The spouse-family choice dialog as the document calls it: the edit
// screens' layer installs the dialog; until then no family is chosen.
// Calls: nothing; the installed dialog.
#ifndef KYV_VIEWS_SPOUSEFAMILYCHOICE_H
#define KYV_VIEWS_SPOUSEFAMILYCHOICE_H

#include <windows.h>

class CIndividual;

// Runs the dialog for the individual and the child with the mode as its
// option; the chosen marriage's record number, 0 when none.
using SpouseFamilyChoiceFn = LONG (*)(CIndividual* pIndividual, int mode, CIndividual* pChild);
// Installs the dialog (null: none, which chooses nothing); the previous one.
SpouseFamilyChoiceFn SetSpouseFamilyChoice(SpouseFamilyChoiceFn fn);
LONG RunSpouseFamilyChoice(CIndividual* pIndividual, int mode, CIndividual* pChild);

#endif
