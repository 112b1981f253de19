// maint/CheckRepairLaunch.h
// Starting check and repair: the run the engine's K5_CheckAndRepair calls
// (report, progress window and the engine's run together), the command
// that asks the user what to check (command 32800), and the offer after an
// older family file was opened (message 7247).
//
// Command 32800, in order: a family file chosen when none is open; dialog
// 322; for a repair the edit-password check (a refusal ends the command, a
// check only runs without it) and a file that cannot be written is
// refused (message 9317); the report's path (save dialog, default
// "checkfix.rpt" in the family file's folder); K5_CheckAndRepair, which
// closes the open file, runs, and opens it again.
// Invariants:
//  (1) a repair never starts without its report file (message 9318): the
//      report is the only record of what the repair changed;
//  (2) a check opens the family file read-only and writes nothing to it.
// Calls: the engine's run (db/engine/CheckRepair.h) through K5_, the report
// (CheckReport.h), the dialog (CheckRepairDlg.h), ui/ services.
#ifndef KYV_MAINT_CHECKREPAIRLAUNCH_H
#define KYV_MAINT_CHECKREPAIRLAUNCH_H

#include <string>

class CFamilyFile;

// Installs the run below as the engine's check-and-repair run; called once
// at start-up.
void InstallCheckRepair();
// The run: the report at reportPath (none when empty), the progress window
// and the engine's passes over the file the engine holds. 1 when the run
// completed.
int RunCheckRepair(const wchar_t* checkPath, const wchar_t* reportPath, CFamilyFile* engine, int repair);
// Command 32800; the result of the run, 0 when nothing ran.
int CheckRepairCommand();
// After a family file was opened: when its version text sorts below "500",
// offers the check (message 7247) and runs the command on Yes. 1 when the
// command ran.
int OfferCheckAfterOpen(const wchar_t* path);

#endif
