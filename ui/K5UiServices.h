// ui/K5UiServices.h
// Connects the shared dialogs of the ui layer to the open family file: the
// ui layer sits below the storage engine and asks for record numbers, the
// family file's path and its read-only state through hooks
// (ui/RecordNumberServices.h, ui/AppServices.h); this installs the K5_
// functions behind them. The application calls it once at start-up, tests
// that open a family file call it too.
// Calls: the K5_ interface; the record classes CMarriage and CFamilyLink.
#ifndef KYV_UI_K5UISERVICES_H
#define KYV_UI_K5UISERVICES_H

// Installs the record-number calls and the open family file's path and
// read-only flag (settings files, temp-file folders, the address dialog).
void K5_InstallUiServices();

#endif
