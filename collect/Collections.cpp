// collect/Collections.cpp
// See Collections.h.
#include "collect/Collections.h"

#include "collect/ChartCollect.h"
#include "collect/FamilyGroupCollect.h"
#include "collect/PedigreeCollect.h"

namespace {

// A collection still held when the program ends goes with it.
struct FreeAtExit {
    ~FreeAtExit() { FreeAllCollections(); }
} g_freeAtExit;

} // namespace

void FreeAllCollections()
{
    FreePedigreeCollection();
    FreeChartCollection();
    FreeFamilyGroupCollection();
}
