// render/CollectingReport.cpp
// The shared start and end of a collecting report's run (see
// CollectingReport.h).
#include "render/CollectingReport.h"

#include "collect/CollectProtocol.h"

#include <memory>

CCollectingReport::CCollectingReport() { SetRunCollection(std::make_unique<CCollection>()); }

CCollection& CCollectingReport::Collected() const { return CollectionOf(OwnedCollection()); }

void CCollectingReport::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CReport::OnBeginPrinting(pDC, pInfo);
    BeginRun(pDC, pInfo);
    // A begin without a context leaves the flag unset, so a later begin with one still creates the
    // resources; BeginRun has run either way.
    if (m_bResourcesCreated || !pDC || !pDC->m_hDC)
        return;
    CreateResources(pDC, pInfo);
    m_bResourcesCreated = 1;
}

void CCollectingReport::FinishOutput(CDC* pDC, CPrintInfo* pInfo)
{
    // The data is freed before the file is written, so the writing must not need it.
    FreeData();
    WriteRtfFileAndOpen(pDC, pInfo);
}
