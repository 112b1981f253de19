// edit/EditScreenRules.h
// Window-free decisions of the edit-individual and edit-marriage screens:
// whether a typed name says anything, the name a preset surname gives, and
// where a remembered window rectangle may be put.
// Invariants:
//  (1) a placed rectangle is never smaller than the minimum size and never
//      lies off the work area when the work area can hold it;
//  (2) a remembered rectangle narrower than the screen as created is not
//      used at all (the screen keeps its created place).
// Calls: text/NameUtils, the record model's name splitting.
#ifndef KYV_EDIT_EDITSCREENRULES_H
#define KYV_EDIT_EDITSCREENRULES_H

#include <windows.h>

#include "afx/afx.h"

// 1 when the name has no character other than white space and "/".
int IsBlankName(const wchar_t* name);

// The full name a preset surname gives: the given names of the old name
// (first word, second word, the rest), the preset surname, the old suffix.
CString NameWithPresetSurname(const wchar_t* oldName, const wchar_t* surname);

// Where a remembered rectangle puts the screen. created: the window as
// made from its template (its size is the minimum); work: the work area of
// the monitor nearest the remembered rectangle. False when the remembered
// rectangle is not used (empty, narrower than created (2), or the same as
// created); else out is the rectangle to use (1).
bool PlaceRememberedRect(const RECT& remembered, const RECT& created, const RECT& work, RECT& out);

#endif
