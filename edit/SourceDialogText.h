// edit/SourceDialogText.h
// Text helpers shared by the source, citation and repository dialogs: a
// control's text, a typed text fitted to the bytes its field keeps in the
// family file, the read-only state of the open file, and the buttons of a
// list dialog that manages records.
// Invariants:
//  (1) a fitted text is cut only at a character boundary (never inside a
//      surrogate pair) and takes at most the field's UTF-8 bytes;
//  (2) a cut is never silent: the control gets the cut text and the user is
//      told which field was shortened.
// Calls: text/Utf8 (FitUtf8), the program's message function.
#ifndef KYV_EDIT_SOURCEDIALOGTEXT_H
#define KYV_EDIT_SOURCEDIALOGTEXT_H

#include <windows.h>

#include "afx/afx.h"

// The text of a dialog control.
CString GetItemText(HWND dialog, int id);
// Limits typing in an edit control to the field's bytes: no text of more
// characters than bytes can fit, so the limit only stops what can never be
// kept; FitItemText cuts the rest.
void LimitItemText(HWND dialog, int id, int bytes);
// Cuts text to the bytes (1); true when it was cut.
bool FitToBytes(CString& text, int bytes);
// Reads the control's text into out. When it takes more than the bytes, the
// control gets the cut text, the message names the field by its label (the
// control before it, (2)) and the control is focused; false then (the
// caller stays open).
bool FitItemText(HWND dialog, int id, int bytes, CString& out);
// Tells that the control's text was shortened (2), naming the field by its
// label, and focuses the control.
void SayTextCut(HWND dialog, int id);
// Line breaks of a multi-line control as CR LF.
CString GetItemTextCrLf(HWND dialog, int id);
// Nonzero while the open family file can only be read.
bool FamilyFileReadOnly();
// A list dialog opened to manage its records rather than pick one: its
// select button (IDOK) is hidden, Enter presses `defaultId`, and the Cancel
// button, which now only ends the work, reads "Close".
void ShowAsManager(HWND dialog, int defaultId);

#endif
