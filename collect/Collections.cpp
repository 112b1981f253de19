// collect/Collections.cpp
// See Collections.h.
#include "collect/Collections.h"

#include "collect/ChartCollect.h"
#include "collect/FamilyGroupCollect.h"
#include "collect/PedigreeCollect.h"
#include "collect/ScrapbookCollect.h"
#include "collect/SummaryCollect.h"

#include <cstdlib>

void FreeAllCollections()
{
    // Registered at the first collection, after the module's state exists,
    // so it runs before that state is destroyed: a collection still held
    // when the program ends takes its temp files with it.
    static const bool s_atExit = (std::atexit([] { FreeAllCollections(); }), true);
    (void)s_atExit;
    FreePedigreeCollection();
    FreeChartCollection();
    FreeFamilyGroupCollection();
    FreeIndividualSummaryCollection();
    FreeScrapbookCollection();
}
