// reports/framework/ReportPrintRun.cpp
// A report run driven from a view's print loop (see ReportPrintRun.h).
#include "reports/framework/ReportPrintRun.h"

#include "lang/KyvRes.h"

CReportPrintRun::CReportPrintRun(std::unique_ptr<CReport> report)
    : m_report(std::move(report)), m_driver(*m_report)
{
}

void CReportPrintRun::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    m_report->OnEndPrintPreview(pDC, pInfo, point, pView);
}

BOOL CReportPrintRun::OnPreparePrinting(CPrintInfo* pInfo)
{
    m_report->m_bPrintToFile = m_bPrintToFile;
    m_report->m_bPreview = m_bPreview;
    m_report->m_strOutputPath = m_strOutputPath;
    return m_driver.PrepareIn(pInfo);
}

void CReportPrintRun::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_driver.BeginIn(pDC, pInfo);
    m_page = m_report->m_page;
}

void CReportPrintRun::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) { m_driver.PreparePageIn(pDC, pInfo); }

void CReportPrintRun::OnPrint(CDC* pDC, CPrintInfo* pInfo) { m_driver.PrintPageIn(pDC, pInfo); }

void CReportPrintRun::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { m_driver.EndIn(pDC, pInfo); }

int CReportPrintRun::ShowSaveRtfDialog(CString& path) { return m_report->ShowSaveRtfDialog(path); }

void CReportPrintRun::TellRefused() { m_report->HostMessage(IDS_PRINT_REFUSED, MB_OK | MB_ICONINFORMATION); }

std::unique_ptr<CPrintObject> MakeReportPrintRun(std::unique_ptr<CPrintObject> made)
{
    if (auto* report = dynamic_cast<CReport*>(made.get())) {
        made.release();
        return std::make_unique<CReportPrintRun>(std::unique_ptr<CReport>(report));
    }
    return made;
}
