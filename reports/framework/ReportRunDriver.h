// reports/framework/ReportRunDriver.h
// The driver of a report run: the report's print hooks in the print loop's
// order (prepare, begin, a prepared context and a page for every page,
// end), the one way every run reaches its report. It drives a run of its
// own, without the views' print loop, on a context of the program's
// default printer, the printer the collection measures on; with a host
// that shows nothing (CHeadlessCollectHost of collect/CollectProtocol.h)
// that run makes no window from its preparation to its written file: this
// is how a program with no screen writes a report, and the file is the
// one the dialog run of the Reports sheet writes. It also drives a run
// inside a print loop that owns the print information and the context
// (the views' print loop and print preview, through CReportPrintRun of
// ReportPrintRun.h): the same steps on the loop's.
// Invariants:
//  (1) the report has its host before the driver prepares it (Report.h);
//  (2) a prepared run ends exactly once: End, or the driver's end when
//      the caller did not call it;
//  (3) the pages of a run of its own are printed in the order asked,
//      each once.
// Calls: the report's print hooks, the application's printer defaults.
#ifndef KYV_REPORTS_FRAMEWORK_REPORTRUNDRIVER_H
#define KYV_REPORTS_FRAMEWORK_REPORTRUNDRIVER_H

#include <windows.h>

#include <string>
#include <vector>

#include "afx/Print.h"

class CReport;

class CReportRunDriver {
public:
    // Drives the report on `printer` (kept by the caller), or, when null,
    // on a context of the program's default printer made for the run.
    explicit CReportRunDriver(CReport& report, HDC printer = nullptr);
    ~CReportRunDriver();
    CReportRunDriver(const CReportRunDriver&) = delete;
    CReportRunDriver& operator=(const CReportRunDriver&) = delete;

    // ---- A run of its own ----
    // Collects; the page count, 0 when the run was refused or found no
    // printer (the run is then over).
    int Prepare();
    void Begin();
    // Prints one page of the prepared run.
    void PrintPage(int page);
    // Prints the next page in order; false when every page is printed.
    bool PrintNext();
    // Ends the run (keeps (2)).
    void End();
    // The whole run: prepared, every page of `order` (empty: 1 to the
    // last), ended; the page count.
    int RunPages(const std::vector<int>& order = {});

    // ---- A run inside a print loop that owns `info` and the context ----
    // Collects; FALSE when the run was refused (the report has ended it).
    BOOL PrepareIn(CPrintInfo* info);
    void BeginIn(CDC* dc, CPrintInfo* info);
    // The context made ready for the page info->m_nCurPage.
    void PreparePageIn(CDC* dc, CPrintInfo* info);
    void PrintPageIn(CDC* dc, CPrintInfo* info);
    // Ends the prepared run, keeps (2); a run whose loop never started is
    // ended with no context and no information.
    void EndIn(CDC* dc, CPrintInfo* info);

private:
    CReport& m_report;
    CDC m_dc;                // the run of its own's context
    bool m_ownDc = false;
    CPrintInfo m_info;       // the run of its own's print information
    int m_pages = 0;
    int m_next = 1;
    bool m_open = false;     // prepared and not yet ended
};

// Writes the report (given its host) as an RTF file at `path`, the whole
// run; the pages written, 0 when nothing was.
int WriteReportFile(CReport& report, const std::wstring& path);

#endif
