// render/CollectedReport.cpp
// The collected reports' title and end of output (see CollectedReport.h).
#include "render/CollectedReport.h"

#include "collect/CollectProtocol.h"

#include <algorithm>

CCollectedReport::CCollectedReport(UINT titleId) : m_titleId(titleId)
{
    SetRunCollection(std::make_unique<CCollection>());
}

CString CCollectedReport::GetTitle()
{
    CString s;
    s.LoadString(m_titleId);
    return s;
}

int CCollectedReport::PagesCollected(int pages)
{
    if (pages <= 0)
        FreeData();
    return std::max(0, pages);
}

void CCollectedReport::FinishOutput(CDC* pDC, CPrintInfo* pInfo)
{
    FreeData();
    WriteRtfFileAndOpen(pDC, pInfo);
}
