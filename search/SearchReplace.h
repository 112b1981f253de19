// search/SearchReplace.h
// Search and replace of one kind of text throughout the family file:
// multimedia file paths, places, dates, names, notes or temple codes. The
// job visits every record of the kinds concerned, replaces the find text in
// each field of the chosen kind, writes each changed record once, keeps a
// report line per change in a text report and ends with a count message.
// The caller shows the report in the text viewer (ShowReport) or, without
// one, the message.
//
// Passes (kind index: records, fields in this order):
//   0 multimedia items: the file path
//   1 individuals, marriages, user events: places of birth, christening,
//     death, burial, baptism; the marriage place; the event's place
//   2 individuals, marriages, user events, family links: dates of birth,
//     christening, death, burial, baptism, endowment; marriage date,
//     sealing-to-spouse date; the event's date; the sealing-to-parents date
//   3 individuals: the primary name
//   4 individuals, marriages: the whole note text (every occurrence)
//   5 individuals, marriages, family links: temple codes of baptism and
//     endowment; of the sealing to spouse; of the sealing to parents
// Invariants:
//  (1) nothing is written to a family file open for reading only: the run
//      is refused before it starts;
//  (2) a change is counted only once its record is written; a record whose
//      write fails is listed as failed and its changes as not made;
//  (3) a replaced date that does not read as a date keeps the old date and
//      is listed as not replaced; no message is shown during the run;
//  (4) only the fields of the chosen kind change; a temple code is matched
//      whole, in capitals, and replaced only by a text that is a whole code;
//  (5) a report that could not be written (its file error was shown) does
//      not stop the run: ShowReport then answers false and the caller shows
//      the count message.
// Calls: K5_ functions and the record classes; IProgress of the caller; the
// text report file of the ui layer.
#ifndef KYV_SEARCH_SEARCHREPLACE_H
#define KYV_SEARCH_SEARCHREPLACE_H

#include "afx/afx.h"
#include "base/Progress.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTextReportFile;
class CDate;
class CTemple;
class CPlace;

enum ReplaceKind {
    kReplaceMediaPaths = 0,
    kReplacePlaces = 1,
    kReplaceDates = 2,
    kReplaceNames = 3,
    kReplaceNotes = 4,
    kReplaceTemples = 5,
    kReplaceKindCount = 6,
};

// Replaces find in source by replacement into out: the first occurrence
// only, or every one. Matching ignores case when matchCase is 0; the text
// outside the occurrences is the source's own. An occurrence that, over the
// replacement's length, already reads as the replacement is left alone (and
// not counted). Returns the number of occurrences replaced.
int ReplaceText(const wchar_t* source, const wchar_t* find, const wchar_t* replacement, int matchCase,
                int everyOccurrence, CString& out);

// 0 when the text can replace a temple code (a whole code once in capitals:
// at most six characters, no blank or hyphen), else the message id.
UINT CheckTempleReplacement(const wchar_t* replacement);

// What one run did.
struct ReplaceOutcome {
    int refused = 0;           // 1: the run did not start (message says why)
    int changes = 0;           // changes written
    int notDone = 0;           // changes not made (dates not read, failed writes)
    int cancelled = 0;         // 1 when the user stopped the run
    CString message;           // the count message (and the not-done count), or why the run was refused
};

class CSearchReplaceJob {
public:
    CSearchReplaceJob(int kind, const wchar_t* find, const wchar_t* replacement, int matchCase, int report);
    ~CSearchReplaceJob();
    CSearchReplaceJob(const CSearchReplaceJob&) = delete;
    CSearchReplaceJob& operator=(const CSearchReplaceJob&) = delete;

    // Runs the pass of the kind (any other kind does nothing). progress may
    // be null.
    ReplaceOutcome Run(IProgress* progress);
    // Closes the report of the last run into the text viewer. True when the
    // viewer shows it; false without a report or when it failed (5).
    bool ShowReport();

private:
    // One field replaced; the change is kept pending until its record is
    // written. False when the field was not changed.
    bool ReplacePlace(CPlace& place, UINT kindName, long number);
    bool ReplaceDate(CDate& date, UINT kindName, long number);
    bool ReplaceTemple(CTemple& temple, UINT kindName, long number);
    // Writes a record with pending changes (or drops them as failed).
    void Commit(bool written, UINT kindName, long number);
    // Counts one visited record; every 100th moves the display and asks
    // whether the user stopped the run. False once stopped.
    bool Visited();
    // Visits every record of a record class (individuals, marriages, user
    // events, family links) by number: loads it, lets `fields` replace in it
    // (with the kind name and number its report lines carry) and writes it
    // when a field changed. False when the user stopped the run.
    template <class T>
    bool ForEachRecord(const std::function<void(T&, UINT, long)>& fields);

    void ReplaceInMediaPaths();
    void ReplaceInPlaces();
    void ReplaceInDates();
    void ReplaceInNames();
    void ReplaceInNotes();
    void ReplaceInTemples();
    void LogChange(UINT kindName, long number, const wchar_t* oldText, const wchar_t* newText);

    int m_nKind;
    CString m_find, m_replacement;
    int m_bMatchCase, m_bReport;
    std::unique_ptr<CTextReportFile> m_report;

    IProgress* m_progress = nullptr;
    ReplaceOutcome m_outcome;
    std::vector<CString> m_pendingLines;   // report lines of the record being changed
    int m_pending = 0;                     // changes of the record being changed
    int m_visited = 0;
};

#endif
