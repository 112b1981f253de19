// exchange/ExportDestinations.h
// The rules of the GEDCOM export dialog that need no window: the nine
// destination positions (what each writes and which option boxes it sets,
// clears, keeps or locks), the character-set question and the submitter's
// completeness. The dialog (GedcomExportDlg.h) only moves these between
// its controls.
#ifndef KYV_EXCHANGE_EXPORTDESTINATIONS_H
#define KYV_EXCHANGE_EXPORTDESTINATIONS_H

#include "exchange/GedcomOptions.h"

#include <windows.h>

#include <string>

// The option boxes of the dialog, in this order everywhere.
enum ExportBox {
    kBoxNotes, kBoxSubmitter, kBoxSources, kBoxConfidential, kBoxMultimedia, kBoxAddress, kBoxOrdinances,
    kBoxLiving, kBoxCount,
};

struct ExportBoxes {
    bool checked[kBoxCount] = {};
    bool enabled[kBoxCount] = {};
};

// Positions 0 to 8 of the destination group.
const int kExportPositions = 9;
const int kPositionArchive = 4;
const int kPositionTempleAnsel = 5;
const int kPositionTempleUtf8 = 6;
const int kPositionHandheld = 7;
const int kPositionOther = 8;

// What a position writes: destination, version and character set (-1: the
// character-set list's choice).
struct ExportPosition {
    int destination, version, charset;
};
const ExportPosition& GetExportPosition(int position);

// The boxes after choosing a position: members are the values of the last
// exchange ("kept" boxes go back to them); boxes a position leaves as they
// are keep their state. Without showOrdinances the ordinances box stays
// off and disabled.
void ApplyExportPosition(int position, const bool members[kBoxCount], bool showOrdinances, ExportBoxes& boxes);

// The text inserted into the character-set question (5859), or 0 when the
// export goes on without asking.
UINT CharacterSetQuestion(int position, int charset);

// The submitter's settings complete enough for a submission: name and first
// address line, and a third address line or a second one of more than two
// characters with a blank or a comma.
bool IsSubmitterComplete(const std::wstring texts[9]);

#endif
