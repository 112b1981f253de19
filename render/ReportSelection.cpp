// render/ReportSelection.cpp
// See ReportSelection.h.
#include "render/ReportSelection.h"

#include "search/SearchFilter.h"
#include "search/SearchServices.h"

// The count is tested before the set is handed out, so a non-null result holds at least one
// individual.
const CBitArray* GetReportSelection()
{
    const CSearchFilter* filter = GetDocumentSelection();
    if (!filter || filter->GetCount(CSearchFilter::kResultSet) <= 0)
        return nullptr;
    return filter->GetSet(CSearchFilter::kResultSet);
}
