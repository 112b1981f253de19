// edit/EditScreens.h
// The doors to the edit-individual and edit-marriage screens for the views,
// the application's commands and the dialogs of other layers: each runs
// the screen modally on a record number (or a caller's record object) and
// says what became of it. The screens themselves are in
// EditIndividualDlg.h and EditMarriageDlg.h.
// Results: IDOK when the screen saved; IDCANCEL when it was cancelled
// (nothing of the person record written); IDABORT from the marriage screen
// when it deleted the marriage.
// Calls: the two screens; the record layer to load what is edited.
#ifndef KYV_EDIT_EDITSCREENS_H
#define KYV_EDIT_EDITSCREENS_H

#include <windows.h>

#include "afx/afx.h"

class CWnd;
class CIndividual;

// What a caller may set on the edit-individual screen before it opens.
struct EditIndividualOptions {
    UINT titleId = 0;            // caption string; 0: the screen's own (add)
    CString title;               // caption text; wins over titleId when not empty
    CString presetSurname;       // surname put into the new name; empty none
    int sexPreset = -1;          // 0 male, 1 female, 2 unknown; -1 from the person
    int hasSpouses = -1;         // sex line read-only; -1 from the file
    int openedFromView = 0;      // the caller adds a relative from a view
    int relationToView = 0;      // 846 father, 847 mother, 849 spouse, 851 child
    LONG parentsMarriage = 0;    // parents' marriage of a new person
};

// The screen on the individual rin (0: a new person). On IDOK *savedRin
// (when given) receives the record number written, the new RIN for an
// added person.
int EditIndividual(CWnd* parent, LONG rin, UINT titleId, LONG* savedRin = nullptr);
// The same with every preset.
int EditIndividualWith(CWnd* parent, LONG rin, const EditIndividualOptions& options, LONG* savedRin = nullptr);
// The screen on a caller's individual (record number 0: a new person); on
// IDOK the object holds what was saved, with its new RIN when added.
int EditIndividualObject(CWnd* parent, CIndividual& person, const EditIndividualOptions& options);

// The edit-marriage screen on the marriage mrin: IDOK, IDCANCEL, or IDABORT
// when the screen deleted the marriage.
int EditMarriage(CWnd* parent, LONG mrin);

#endif
