// exchange/GedcomImportLog.h
// The message log of one GEDCOM import and the report written from it.
// Every problem the reader and the record handlers meet becomes one entry:
// an error (what could not be read, counted), a warning (not counted), a
// listing of lines that were read but not kept (counted apart from the
// errors, with the lines below it), or a text that did not fit into a
// record's notes (an error). Entries name where they come from: the volume,
// the line number and, once a handler has claimed the line, the record by
// its own kind and number.
//
// The log lives in memory; the report (".lst", UTF-16 little-endian with
// the mark FF FE) is written once at the end of the import: a head with the
// file, its source program, its submitter and the counts, then the log.
//
// Invariants:
//  (1) every entry is kept, however many of one message id: the report
//      names every line that was not imported or was changed, and counts
//      each message id;
//  (2) a value inside an entry's message is cut at kMaxEntryValue
//      characters; a value the family file cut (WarningWhole) and the lines
//      listed as not kept are given whole, since they are kept nowhere
//      else (the lines are the input's own, so the log still grows with
//      the input, not faster);
//  (3) message texts come from the language library by id, with %1..%9
//      replaced by the entry's values; a missing string still names its id;
//  (4) errors and lines not kept are two counts: a file read whole whose
//      lines the family file has no place for reports no error.
// Calls: base/CoreServices.h (strings by id).
#ifndef KYV_EXCHANGE_GEDCOMIMPORTLOG_H
#define KYV_EXCHANGE_GEDCOMIMPORTLOG_H

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Where a line came from.
struct ImportLocus {
    int volume = -1;       // volume index, -1 = no line
    long line = 0;         // 1-based line number in the volume
    char kind = 0;         // 'I' individual, 'M' marriage, 'S' source, 'R' repository, 'N' note; 0 none
    long record = -1;      // record number of that record, -1 none
};

using ImportArgs = std::vector<std::wstring>;

// The text of message id with %1..%9 replaced, each value cut at
// kMaxEntryValue unless whole; keeps (2) and (3).
std::wstring FormatImportMessage(UINT id, const ImportArgs& args, bool whole = false);

class CGedcomImportLog {
public:
    static const size_t kMaxEntryValue = 255;

    void SetVolumeName(int volume, const std::wstring& name);
    void Error(const ImportLocus* at, UINT id, const ImportArgs& args = ImportArgs());
    void Warning(const ImportLocus* at, UINT id, const ImportArgs& args = ImportArgs());
    // A warning whose values are given whole: a value the family file cut
    // and that the report alone keeps whole; keeps (2).
    void WarningWhole(const ImportLocus* at, UINT id, const ImportArgs& args);
    // Lines read but not kept, one a line below the entry; counted apart
    // from the errors, keeps (4).
    void Unread(const ImportLocus* at, UINT id, const ImportArgs& args, const std::vector<std::wstring>& lines);
    // A text that did not fit into a record's notes.
    void Overflow(const std::wstring& text);

    int ErrorCount() const { return m_nErrors; }
    int NotKeptCount() const { return m_nNotKept; }
    // Entries of one message id, listed or not.
    int CountOf(UINT id) const;
    // Entries by message id, listed or not.
    const std::map<UINT, int>& Counts() const { return m_counts; }
    // The whole log.
    std::wstring Text() const;

    // Called after each error with the new count (the progress window shows it).
    std::function<void(int)> onError;

private:
    // Counts an entry of the message id.
    void Count(UINT id);
    std::wstring LocusText(const ImportLocus* at) const;
    void Add(const wchar_t* kindText, const ImportLocus* at, UINT id, const ImportArgs& args,
             const std::vector<std::wstring>* lines, bool whole = false);

    std::wstring m_text;
    int m_nErrors = 0;
    int m_nNotKept = 0;                      // Unread entries, keeps (4)
    std::map<UINT, int> m_counts;            // entries by message id
    std::vector<std::wstring> m_volumes;     // names by index
};

// What the report's head says about the file.
struct GedcomReportHead {
    std::wstring volumeName;     // the last volume read
    std::wstring fileDate;       // HEAD DATE, empty when none
    std::wstring sourceId, sourceName, sourceVersion;
    std::wstring submitter;      // empty: "unknown"
    long individuals = 0, marriages = 0, sources = 0, repositories = 0;   // records read
    // A returned ordinance file: the imported count in place of the errors,
    // the imported entries before the log and the rejected ones after it.
    bool returnMode = false;
    long imported = 0;
    std::wstring importedList, rejectedList;
};

// Writes the report; 1, or 0 when the file cannot be written.
int WriteGedcomImportReport(const std::wstring& path, const GedcomReportHead& head, const CGedcomImportLog& log);
// The report's text (what WriteGedcomImportReport writes after the mark).
std::wstring GedcomImportReportText(const GedcomReportHead& head, const CGedcomImportLog& log);

#endif
