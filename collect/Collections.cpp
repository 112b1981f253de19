// collect/Collections.cpp
// See Collections.h.
#include "collect/Collections.h"

#include "collect/AhnentafelCollect.h"
#include "collect/CalendarCollect.h"
#include "collect/ChartCollect.h"
#include "collect/CollectProtocol.h"
#include "collect/FamilyGroupCollect.h"
#include "collect/ListCollect.h"
#include "collect/PedigreeCollect.h"
#include "collect/RegisterCollect.h"
#include "collect/ScrapbookCollect.h"
#include "collect/SummaryCollect.h"

#include <cstdlib>

void FreeAllCollections()
{
    // Registered at the first collection, after the temp files exist, so it
    // runs before they are destroyed: a collection still held when the
    // program ends takes its temp files with it. Only the files: other
    // modules' state made after this registration (the report picture
    // mode's) is already gone when it runs.
    static const bool s_atExit = (std::atexit([] {
                                      Collection().tempFile.Close();
                                      Collection().indexFile.Close();
                                  }),
                                  true);
    (void)s_atExit;
    FreePedigreeCollection();
    FreeChartCollection();
    FreeFamilyGroupCollection();
    FreeIndividualSummaryCollection();
    FreeScrapbookCollection();
    FreeAhnentafelBook();
    FreeListCollection();
    FreeRegisterBook();   // and the book collection state
    FreeCalendarCollection();
}
