// exchange/GedcomExporter.h
// CGedcomExporter writes the family file, the user's selection or the
// relatives found by an ancestor or descendant walk as one GEDCOM file in
// the dialect of GedcomDialect.h. One object serves one export: the caller
// sets the options, opens the output and runs it. Progress, Cancel, the
// questions and the summary go through IGedcomExportHost; the drive's kind
// and free space through the disk medium in force (base/DiskMedium.h), so a
// test "disk" of a few KB can make the file go on over continuation volumes.
//
// Marks: one byte per RIN and per MRIN, kept in memory (two small arrays,
// no temp files that a leftover could block or two exports share): 0 not
// written, 1 written (selected, or an ancestor), 2 walked by the descendant
// walk, 3 both, 4 a spouse met by the descendant walk.
//
// States of one export (the function that moves on):
//   created    options being set                    -> OpenOutput
//   open       the first volume exists, host begun  -> Run
//   done       output closed, marks gone, summary shown (Run's end)
//
// Invariants:
//  (1) a family is marked only after it was read: a family that cannot be
//      read is asked about (3586) while marking, so no FAMS, FAMC, HUSB, WIFE
//      or CHIL line ever names a record that is not in the file;
//  (2) a run that does not end with "0 TRLR" on disk (a failed write, an
//      unreadable individual, Cancel, a refused question) leaves no volume
//      of its own: a file the user already had under the chosen name keeps
//      its bytes (volumes are written beside it and replace it only when
//      complete); it returns 0, and its summary says it failed;
//  (3) a line is never split between volumes; each volume starts with the
//      character set's byte-order mark;
//  (4) each walk visits an individual at most once per walk kind, so a
//      pedigree collapse or a person who is his own ancestor ends the walk;
//  (5) the family file is never changed, except the archive-submission time
//      of destination 4 (set only after a complete export) and the
//      submitted ordinances of destination 5 (WriteSubmissionLog);
//  (6) destination 5 works on its own copy of the selection's result set:
//      the need selection drops people from the copy, never from the
//      user's selection.
// Calls: CGedcomDialect, CSearchFilter (set 2 of the user's selection), the
// K5_ interface, base (drives), ui (submitter settings).
#ifndef KYV_EXCHANGE_GEDCOMEXPORTER_H
#define KYV_EXCHANGE_GEDCOMEXPORTER_H

#include "base/SafeReplace.h"
#include "base/ScopedHandles.h"
#include "exchange/GedcomDialect.h"
#include "exchange/GedcomOptions.h"
#include "lang/KyvRes.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSearchFilter;

// One selection command of a walk.
struct GedcomCommand {
    LONG rin = 0;            // the starting individual
    int kind = 3;            // 3 descendants, 4 ancestors (and their descendants)
    int generations = 0;     // g
    int descendants = 0;     // d (kind 4): descendant generations of each ancestor
};

// Where progress, Cancel, questions and the summary go. The defaults show
// nothing and answer as the quietest choice would (see each).
class IGedcomExportHost {
public:
    virtual ~IGedcomExportHost() = default;
    // The progress window appears with its destination line.
    virtual void Begin(int destination) {}
    // The progress window's title line (a string id).
    virtual void SetTitle(UINT id) {}
    // Individuals and families written (or marked) so far.
    virtual void ShowCounts(long individuals, long families) {}
    // 1 when the user pressed Cancel and confirmed (7189); default 0.
    virtual int CancelRequested() { return 0; }
    // A message by string id with its text already formatted; the button.
    // Default: IDNO / IDCANCEL / IDOK by the type (stop, give up).
    virtual int Ask(UINT id, const std::wstring& text, UINT type);
    virtual void End() {}
    // The closing message: ok, the counts reached, values cut.
    // cut: values cut at the line length; dropped: control characters left out.
    virtual void Summary(int ok, long individuals, long families, int cut, int dropped) {}
};

// What destination 5 found an individual or a family to need (bit flags).
enum SubmissionNeed : uint8_t {
    kNeedBaptism = 1,
    kNeedEndowment = 2,
    kNeedSealingToParents = 4,
    kNeedSealingToSpouse = 8,   // individuals and families
};

class CGedcomExporter : private IGedcomRecordChoice, private IGedcomLineSink {
public:
    CGedcomExporter();
    ~CGedcomExporter() override;
    CGedcomExporter(const CGedcomExporter&) = delete;
    CGedcomExporter& operator=(const CGedcomExporter&) = delete;

    // Not owned; null: the defaults.
    void SetHost(IGedcomExportHost* host) { m_pHost = host ? host : &m_quiet; }
    // Destination 6: each encoded line goes here instead of a file; a
    // non-zero answer fails the write.
    void SetLineReceiver(std::function<int(const std::string&)> receiver) { m_receiver = std::move(receiver); }
    // Destination 5: replaces the built-in ordinance-need selection
    // (SelectNeeds); 0 = cancelled.
    void SetNeedSelection(std::function<int(CGedcomExporter&)> select) { m_needSelection = std::move(select); }
    void SetSubmitter(const GedcomSubmitter& submitter) { m_submitter = submitter; }

    // Creates the first volume and begins the host; 1, or 0 (message 3627).
    int OpenOutput(const std::wstring& outputPath, const std::wstring& familyPath);
    // The export; 1 when the file is complete, 0 on failure or cancel
    // (keeps (2)). selection: its set 2 decides without commands; null
    // takes every individual.
    int Run(const std::vector<GedcomCommand>* commands, const CSearchFilter* selection);

    GedcomOptions m_options;
    std::wstring m_outputPathText;    // the output's path as the caller names it (header FILE)

    long m_nIndividualsWritten = 0;
    long m_nFamiliesWritten = 0;
    long m_nIndividualsMarked = 0;
    long m_nFamiliesMarked = 0;
    int m_nCut = 0;                           // values cut (CGedcomLines)
    int m_nDropped = 0;                       // control characters left out (CGedcomLines)
    std::vector<std::wstring> m_volumes;      // every file written, first one first

    // ---- marks (public for the temple-submission export and tests) ----
    int GetIndividualMark(LONG rin) const;
    int GetFamilyMark(LONG mrin) const;
    void MarkIndividual(LONG rin, int value = 1);
    // Reads the family first, keeps (1); 0 when the run must stop.
    int MarkFamily(LONG mrin, int value = 1);
    // Marks an individual of the selection with the families that go with it.
    int MarkWithFamilies(LONG rin, const CSearchFilter* selection);
    int WalkDescendants(LONG rin, int generations);
    int WalkAncestors(LONG rin, int generations, int descendants);

    // ---- destination 5 (GedcomExporterTemple.cpp) ----
    // The need selection over the run's result set: drops the people who
    // need nothing and fills the need sets; 0 when cancelled.
    int SelectNeeds();
    // Marks the parents' family (and both parents) whose sealing the
    // individual needs and each marriage whose sealing to spouse is needed
    // with a spouse in the result set; 0 when the run must stop.
    int MarkFamiliesForSubmission(LONG rin);
    bool IsInResultSet(LONG rin) const { return rin > 0 && (size_t)rin < m_inResult.size() && m_inResult[(size_t)rin]; }
    int GetNeeds(LONG rin) const { return rin > 0 && (size_t)rin < m_needs.size() ? m_needs[(size_t)rin] : 0; }
    int GetFamilyNeeds(LONG mrin) const
    { return mrin > 0 && (size_t)mrin < m_familyNeeds.size() ? m_familyNeeds[(size_t)mrin] : 0; }
    // The parents' family whose sealing the individual needs, 0 none.
    LONG GetSealingFamily(LONG rin) const;
    // Writes the submission log beside the family file (with writeLog) and,
    // with markSubmitted, records each needed ordinance as submitted today.
    // 1, or 0 when the log could not be created or written (5024, 5025).
    int WriteSubmissionLog(int markSubmitted);
    std::wstring m_logPath;            // the submission log written, empty none
    long m_nLogIndividuals = 0;        // individuals listed in the log
    long m_nLogFamilies = 0;           // families listed in the log

private:
    bool IsIndividualWritten(LONG rin) override { return GetIndividualMark(rin) != 0; }
    bool IsFamilyWritten(LONG mrin) override { return GetFamilyMark(mrin) != 0; }
    bool WritesDontDoIt() override { return m_options.destination == kDestTemple && !m_options.allOrdinances; }
    bool IsInResult(LONG rin) override { return IsInResultSet(rin); }
    int PutLine(const std::wstring& line) override;

    bool IsSelected(LONG rin, const CSearchFilter* selection) const;
    int SelectRecords(const std::vector<GedcomCommand>* commands, const CSearchFilter* selection);
    int SelectForSubmission();
    int WriteMarkedRecords(CGedcomDialect& dialect);
    int CheckCancel();
    // Closes the output: with keep, every volume replaces its file (false
    // when one cannot: message 3627); else every volume is dropped and the
    // files that were there stay as they were (keeps (2)).
    bool CloseOutput(bool keep);
    // The next continuation volume ready for bytes more; 0 = give up.
    int NextVolume(size_t bytes);
    int OpenVolume(const std::wstring& path);
    // Writes the bytes gathered for the current volume; 0 when the write fails.
    int FlushPending();

    IGedcomExportHost m_quiet;
    IGedcomExportHost* m_pHost = &m_quiet;
    std::function<int(const std::string&)> m_receiver;
    std::function<int(CGedcomExporter&)> m_needSelection;
    GedcomSubmitter m_submitter;

    static const size_t kPendingBytes = 1 << 16;   // gathered before a write
    // The volumes, each written to a temp file beside its name; a volume
    // replaces its file only once complete (at the end, or before the next
    // disk of a removable drive is asked for).
    std::vector<std::unique_ptr<CReplacementFile>> m_files;
    size_t m_nCommitted = 0;           // volumes already in place
    std::string m_pending;             // bytes of the current volume not yet written
    std::wstring m_lineText;           // PutLine: the line with its CR LF
    std::string m_lineBytes;           // PutLine: the line encoded
    std::wstring m_outputPath;         // the first volume's full path
    UINT m_nDriveType = DRIVE_FIXED;
    ULONGLONG m_nFreeBytes = 0;        // measured at the start of each volume
    ULONGLONG m_nBytesWritten = 0;     // on the current volume
    int m_nVolume = 0;                 // number of the next continuation volume
    bool m_bVolumeStarted = false;     // the byte-order mark is on the current volume
    bool m_bStopped = false;           // a question or a failure ended the run
    std::vector<uint8_t> m_individualMarks;   // by RIN
    std::vector<uint8_t> m_familyMarks;       // by MRIN
    std::vector<uint8_t> m_familyRefused;     // by MRIN: unreadable, left out
    std::wstring m_familyPath;                // the open family file (the log lies beside it)
    std::vector<uint8_t> m_inResult;          // destination 5: the run's result set, by RIN
    std::vector<uint8_t> m_needs;             // destination 5: SubmissionNeed by RIN
    std::vector<uint8_t> m_familyNeeds;       // destination 5: kNeedSealingToSpouse or
                                              // kNeedSealingToParents by MRIN
    std::vector<std::pair<LONG, LONG>> m_sealingFamilies;   // (RIN, MRIN) chosen for a sealing to parents
};

#endif
