// reports/framework/ReportRunDriver.h
// A report run without the views' print loop: the report's print hooks
// driven in the loop's order (prepare, begin, a prepared context and a
// page for every page, end) on a context of the program's default
// printer, the printer the collection measures on. With a host that shows
// nothing (CHeadlessCollectHost of collect/CollectProtocol.h) the run
// makes no window from its preparation to its written file: this is how a
// program with no screen writes a report, and the file is the one the
// dialog run of the Reports sheet writes.
// Invariants:
//  (1) the report has its host before the driver prepares it (Report.h);
//  (2) a prepared run ends exactly once: End, or the driver's end when
//      the caller did not call it;
//  (3) the pages are printed in the order asked, each once.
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

private:
    CReport& m_report;
    CDC m_dc;
    bool m_ownDc = false;
    CPrintInfo m_info;
    int m_pages = 0;
    int m_next = 1;
    bool m_open = false;   // prepared and not yet ended
};

// Writes the report (given its host) as an RTF file at `path`, the whole
// run; the pages written, 0 when nothing was.
int WriteReportFile(CReport& report, const std::wstring& path);

#endif
