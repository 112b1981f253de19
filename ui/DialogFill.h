// ui/DialogFill.h
// Filling dialog controls from the language library and from paths: a
// column combo box from a bar-separated string, a label from a path
// shortened to its width during data exchange.
// Calls: ui/ColumnComboBox.h, ui/WindowPaths.h.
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

#endif
