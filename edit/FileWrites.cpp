// edit/FileWrites.cpp
// See FileWrites.h.
#include "edit/FileWrites.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "ui/MessageBox.h"

namespace {

bool Refused()
{
    ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

// The engine's state, or the read-only flag the screens read (the same
// engine's, installed at start-up).
bool FamilyFileTakesWrites()
{
    return ((K5_GetReadOnlyState() & 1) || (GetFamilyFileReadOnlyFlag() & 1)) ? Refused() : true;   // keeps (1)
}

bool WriteDone(int result) { return result == 1 ? true : Refused(); }   // keeps (2)

bool RecordMade(LONG number) { return number > 0 ? true : Refused(); }
