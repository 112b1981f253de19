// ui/DialogFill.h
// Filling dialog controls from the language library and from paths: a
// column combo box from a bar-separated string, a label from a path
// shortened to its width during data exchange; the temple choosers' combo
// boxes from the temple table, and a combo box's choice from a text.
// Calls: ui/ColumnComboBox.h, ui/WindowPaths.h, db/model/Temple.h.
#ifndef KYV_UI_DIALOGFILL_H
#define KYV_UI_DIALOGFILL_H

#include <windows.h>

#include "afx/afxwin.h"

// Adds the bar-separated items of the string to the column combo box with
// that id, which the dialog has attached (SubclassDlgItem or DDX_Control).
// Nothing happens when the control is not attached to the dialog.
void FillListFromStringResource(CWnd* dialog, int controlId, UINT stringId);
// Dialog data exchange of a path shown in a label: when data goes into the
// dialog, the control shows the path shortened to its width; nothing is read
// back.
void SetWindowTextFitted(CDataExchange* pDX, int controlId, const wchar_t* path);
// One item per temple of the temple table, "code - name", in the table's
// order (a sorting combo box sorts them), then an empty item (no temple)
// at position 0.
void FillTempleCombo(HWND combo);
// Shows a text in a combo box: with an empty text the edit text is
// emptied; otherwise the first item that begins with the text (case
// ignored) is selected. A text shorter than four characters selects only
// an item equal to it. An item is added for the text when none matches.
// Nothing without a combo box.
void SelectOrAddComboText(HWND combo, const wchar_t* text);

#endif
