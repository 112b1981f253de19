// reports/framework/ReportPrintRun.h
// CReportPrintRun: a report run as a view prints, previews or writes it.
// The Reports sheet makes the report for its run (with the sheet's host,
// which shows the collection's progress and the run's messages), puts it
// in a run and hands the run to the active view's print host; the view's
// print loop, its print preview and the preview's Print button call the
// run's hooks, and the run passes each through its driver
// (ReportRunDriver.h) to the report. So the print dialog, the page loop
// with its progress window and Cancel, the RTF save dialog and the
// preview stay the view's, while the run (collection, pages, end) is the
// driver's, as for a run with no window.
// Invariants:
//  (1) the run owns its report and ends it through its driver before the
//      report goes;
//  (2) the view's print-to-file, preview and output-path choices reach the
//      report before it is prepared;
//  (3) a refused run is told through the report's host, never by the view.
// Calls: the driver, the report's host.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTPRINTRUN_H
#define KYV_REPORTS_FRAMEWORK_REPORTPRINTRUN_H

#include <memory>

#include "reports/framework/Report.h"
#include "reports/framework/ReportRunDriver.h"

class CReportPrintRun : public CPrintObject {
public:
    // The report must have its host (CReport::SetCollectHost).
    explicit CReportPrintRun(std::unique_ptr<CReport> report);

    CReport& Report() const { return *m_report; }

    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;   // keeps (2)
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    int ShowSaveRtfDialog(CString& path) override;
    void TellRefused() override;   // keeps (3)

private:
    std::unique_ptr<CReport> m_report;   // declared before the driver: keeps (1)
    CReportRunDriver m_driver;
};

// The object a view is handed for a print object the report factory made:
// a report becomes the report of a run; anything else prints through its
// own hooks and is given back as it is.
std::unique_ptr<CPrintObject> MakeReportPrintRun(std::unique_ptr<CPrintObject> made);

#endif
