// app/AppServicesInstall.h
// Fills the hooks through which the lower layers reach the application:
// the program's message box for the date library, the engine and the font
// parser; text measuring through the complex-script output; the record
// calls and the relation store of the record model; the record-number
// services of the dialogs; the individual-dialog hooks; the settings the
// dialogs read from the options record; the edit-password check; the
// check-and-repair run of the maint layer. What the lower layers bind at
// link time instead (the search layer's view, screens and choosers, the
// exchange layer's version and clock) is defined in app/main/AppBindings.cpp.
// Calls: every layer's install function.
#ifndef KYV_APP_APPSERVICESINSTALL_H
#define KYV_APP_APPSERVICESINSTALL_H

class COptions;

// Installs every hook; `options` stays the options record the hooks read.
void InstallApplicationServices(COptions& options);
// The window the engine's order rebuilds report to (installed by the above).
class IProgress;
IProgress* GetOrderRebuildDisplay();
// Copies the date entry setting and the print font faces of the options
// record into the places the date library and the printing read (the record
// model reads the record itself).
void CopyDisplaySettings(const COptions& options);

#endif
