// render/CollectedReport.cpp
// The collected reports' title and end of output (see CollectedReport.h).
#include "render/CollectedReport.h"

#include "collect/CollectProtocol.h"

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

void CCollectedReport::FinishOutput(CDC* pDC, CPrintInfo* pInfo)
{
    FreeData();
    WriteRtfFileAndOpen(pDC, pInfo);
}
