// reports/framework/ReportRunDriver.cpp
// The print loop's order of hooks for every report run (see
// ReportRunDriver.h).
#include "reports/framework/ReportRunDriver.h"

#include "afx/WinApp.h"
#include "reports/framework/Report.h"

CReportRunDriver::CReportRunDriver(CReport& report, HDC printer) : m_report(report)
{
    if (printer)
        m_dc.Attach(printer);
}

CReportRunDriver::~CReportRunDriver()
{
    End();
    const HDC dc = m_dc.Detach();
    if (dc && m_ownDc)
        ::DeleteDC(dc);
}

BOOL CReportRunDriver::PrepareIn(CPrintInfo* info)
{
    ASSERT(m_report.CollectHost());   // keeps (1); the report refuses a run without one
    if (!m_report.OnPreparePrinting(info))
        return FALSE;
    m_open = true;
    return TRUE;
}

void CReportRunDriver::BeginIn(CDC* dc, CPrintInfo* info) { m_report.OnBeginPrinting(dc, info); }

void CReportRunDriver::PreparePageIn(CDC* dc, CPrintInfo* info) { m_report.OnPrepareDC(dc, info); }

void CReportRunDriver::PrintPageIn(CDC* dc, CPrintInfo* info) { m_report.OnPrint(dc, info); }

void CReportRunDriver::EndIn(CDC* dc, CPrintInfo* info)
{
    if (!m_open)
        return;
    m_open = false;
    m_report.OnEndPrinting(dc, info);
}

int CReportRunDriver::Prepare()
{
    if (!PrepareIn(&m_info))
        return 0;
    // The program's own printer settings, which the collection measured on.
    if (!m_dc.m_hDC) {
        CPrintDialog defaults(FALSE);
        if (AfxGetApp() && AfxGetApp()->GetPrinterDeviceDefaults(&defaults.m_pd))
            if (const HDC dc = defaults.CreatePrinterDC()) {
                m_dc.Attach(dc);
                m_ownDc = true;
            }
    }
    if (!m_dc.m_hDC) {
        End();
        return 0;
    }
    m_pages = (int)m_info.GetMaxPage();
    return m_pages;
}

void CReportRunDriver::Begin() { BeginIn(&m_dc, &m_info); }

void CReportRunDriver::PrintPage(int page)
{
    m_info.m_nCurPage = (UINT)page;
    PreparePageIn(&m_dc, &m_info);
    PrintPageIn(&m_dc, &m_info);
}

bool CReportRunDriver::PrintNext()
{
    if (m_next > m_pages)
        return false;
    PrintPage(m_next++);
    return true;
}

void CReportRunDriver::End() { EndIn(m_dc.m_hDC ? &m_dc : nullptr, &m_info); }

int CReportRunDriver::RunPages(const std::vector<int>& order)
{
    const int pages = Prepare();
    if (!pages)
        return 0;
    Begin();
    if (order.empty())
        while (PrintNext()) {
        }
    else
        for (int page : order)
            PrintPage(page);
    End();
    return pages;
}

int WriteReportFile(CReport& report, const std::wstring& path)
{
    report.m_bPrintToFile = 1;
    report.m_strOutputPath = path.c_str();
    CReportRunDriver run(report);
    return run.RunPages();
}
