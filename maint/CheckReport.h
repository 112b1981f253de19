// maint/CheckReport.h
// The report file and the progress window of a check-and-repair run:
// CCheckReport is the run's sink (db/engine/CheckRepair.h). It writes every
// heading, finding and summary line into the report and shows the run's
// progress in a modeless window (template 458) with two bars, counters and
// Cancel, and the meters of the rebuilds.
//
// Report file (UTF-16 little-endian, no terminators): the byte-order mark
// FF FE; the texts of strings 4432, 4433 (today's date) and 4434 (the
// family file's path) as they come out of the formatting; per heading CR
// LF, its text, CR LF and, when it has a total, "%lu records." (after a
// count of one "1 record.") and CR LF;
// per finding or summary line its text and CR LF.
//
// States: Created -> Open (file created, header written; or no file when it
// could not be created) -> Shown (window up) -> Closed (file closed, window
// gone; the report opened in the text viewer when asked). The destructor
// closes what is still open.
// Invariants:
//  (1) no line is written beyond the free space measured when the report
//      was opened: the first line that would pass it shows message 4523
//      once and stops the run;
//  (2) Cancel only posts 0x806C to the window; the run sees it at a cancel
//      poll (every 51st progress call or line) and stops only after the
//      user answered Yes to question 4527;
//  (3) the cancel countdown starts at 50 when the program starts and is
//      kept from run to run.
// Calls: ui/ (message box, dialog font, progress meter, text viewer, temp
// file space), the language library's strings.
#ifndef KYV_MAINT_CHECKREPORT_H
#define KYV_MAINT_CHECKREPORT_H

#include "db/engine/CheckRepair.h"

#include <windows.h>

#include <memory>
#include <string>

class CProgressMeter;
class CFont;

class CCheckReport : public ICheckRepairSink {
public:
    explicit CCheckReport(int repair);
    ~CCheckReport() override;
    CCheckReport(const CCheckReport&) = delete;
    CCheckReport& operator=(const CCheckReport&) = delete;

    // Creates the report file and writes its header. False when it cannot
    // be created (message 5364, caption "ERROR"; the report has no file).
    bool Open(const std::wstring& familyPath, const std::wstring& reportPath);
    bool HasFile() const { return m_file != INVALID_HANDLE_VALUE; }
    // Creates the progress window (owned by the main window); 0 when it
    // cannot be created.
    int ShowWindow(const std::wstring& familyPath);
    // Closes the file and the window; with show, opens the report in the
    // text viewer.
    void Close(bool show);
    HWND Window() const { return m_window; }

    // ---- The run's sink ---------------------------------------------------------------
    int Progress(unsigned headingId, int64_t step, int64_t total, int overall) override;
    int WriteLine(const CheckMessage& line, int64_t findings) override;
    void ShowMessage(const CheckMessage& message) override;
    void BeginMeter(unsigned textId, int64_t range) override;
    void StepMeter(int64_t done) override;
    void EndMeter() override;

    // Free bytes the report may still take (tests lower it).
    uint64_t m_freeSpace = 0;
    // Sets the cancel countdown (tests; the program starts it at 50).
    static void SetCancelCountdown(int value);

private:
    int WriteText(const std::wstring& text);
    // 1 when the run is to stop (see (2)).
    int PollCancel();
    void SetNumber(int control, int64_t value);

    int m_repair;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::wstring m_reportPath;
    uint64_t m_written = 0;
    bool m_diskFull = false;
    HWND m_window = nullptr;
    std::unique_ptr<CFont> m_font;
    int m_lastPass = -1, m_lastOverall = -1;
    std::unique_ptr<CProgressMeter> m_meter;
};

#endif
