// ui/RecordNumberServices.cpp
// The installed record-number calls and their defaults (see the header;
// keeps (1), (2)).
#include "ui/RecordNumberServices.h"

namespace {

// Keeps one shared table of record-number calls, pre-filled with stubs that find nothing, so
// callers can use each entry without testing it for null.
LONG NoRin(LONG, RecordKind, Navigation) { return 0; }
int NoRecords(RecordKind) { return 0; }
int NoMarriage(LONG, LONG*, LONG*, LONG*) { return 0; }

const RecordNumberServices kDefaults = { NoRin, NoRecords, NoMarriage };
RecordNumberServices g_services = kDefaults;

} // namespace

void SetRecordNumberServices(const RecordNumberServices* services)
{
    // Resetting first gives a null member its stub instead of the function from an earlier
    // installation.
    g_services = kDefaults;
    if (!services)
        return;
    if (services->getRin) g_services.getRin = services->getRin;
    if (services->activeCount) g_services.activeCount = services->activeCount;
    if (services->marriageMembers) g_services.marriageMembers = services->marriageMembers;
}

const RecordNumberServices& GetRecordNumberServices() { return g_services; }
