// maint/DuplicateScan.h
// The duplicate scan: finds pairs of individuals that may be one person.
// For the chosen match type it writes one fixed-size match record per
// individual into a sorted work file, walks runs of records with equal
// keys, and tests each candidate of a run against the run's first person
// with the match criteria. The match/merge dialog drives it one pair at a
// time in either direction; a merge marks the removed individual's record.
//
// Work file: no header; records in sorted order, record p at byte
// p x record size. Integers little-endian, texts UTF-16LE code units.
//   every type   0  4  record number of the individual; 0 = merged away since
//                4  4  position: the record's 0-based index in the file
//   type 0 (28)  8  10 Soundex code of the surname, 4 characters and a zero
//               18  10 Soundex code of the first given name, likewise
//   type 1 (88)  8  40 surname, at most 19 characters, zero-terminated
//               48  40 first given name, at most 19 characters, zero-terminated
//   type 2 (36)  8  24 CVN without hyphens: its first 12 characters,
//                      zero-padded, not terminated when 12 long
//               32   2 zero
//               34   1 sex byte; 35 1 zero
//   type 3 (28)  8  16 the individual's unique id as stored
//               24   1 sex byte; 25 3 zero
// In key comparisons a sex byte other than 'M' and 'F' counts as a blank.
//
// States: no work file -> built (BuildIndex: file open, count set) ->
// walked and marked -> closed and deleted (Close, a failed build, or the
// start of the next build).
// Invariants:
//  (1) a work file exists only while it holds every record of a completed
//      build: a build that fails or is cancelled leaves no file behind, and
//      the next search builds again;
//  (2) the scan creates its work file new and never opens, overwrites or
//      deletes a file it did not make (the family file included);
//  (3) the scan never changes the family file;
//  (4) walks pass over merged records (record number 0) wherever they lie.
// Calls: the K5_ functions and record classes, the disk sort, SoundexCode.
#ifndef KYV_MAINT_DUPLICATESCAN_H
#define KYV_MAINT_DUPLICATESCAN_H

#include "base/TempFiles.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CIndividual;

// The six criteria of match types 0 and 1, in their order.
struct MatchCriteria {
    int32_t dob = 0;       // MrgDOB: 0 both persons need a reference date
    int32_t ids = 0;       // MrgIds: two different CVNs keep a pair apart
    int32_t middles = 0;   // MrgMiddles: further given names agree by Soundex
    int32_t surname = 0;   // MrgSurname: 0 persons without surname never pair
    int32_t parents = 1;   // MrgParents: parents present on both sides agree
    int32_t years = 10;    // MrgYears: largest difference of reference years
    bool operator==(const MatchCriteria& o) const
    {
        return dob == o.dob && ids == o.ids && middles == o.middles && surname == o.surname && parents == o.parents &&
               years == o.years;
    }
};

// One work-file record of any type (the largest is 88 bytes).
struct MatchRecord {
    static constexpr int kMaxSize = 88;
    uint8_t bytes[kMaxSize];
    MatchRecord() { Init(); }
    // Record number and position -1, zero everywhere else.
    void Init();
    int32_t Rin() const;
    int32_t Position() const;
    void SetRin(int32_t n);
    void SetPosition(int32_t p);
};

// Record size of a match type (28, 88, 36, 28); 0 for another type.
int MatchRecordSize(int matchType);
// Key comparison of two records of a type: negative, 0, positive.
int CompareMatchKeys(int matchType, const void* a, const void* b);
// Fills the key of an individual's record; false when the individual is
// left out of that type (no CVN for type 2, an all-zero id for type 3).
bool FillMatchKey(int matchType, const CIndividual& ind, MatchRecord& rec);

// What a build shows and asks while it runs (the progress window).
class IScanProgress {
public:
    virtual ~IScanProgress() = default;
    virtual void Visited(int count) {}   // individuals read so far
    virtual void Written(int position) {}  // records written so far
    virtual bool Cancelled() { return false; }
};

// One run of equal keys, judged at once: its live members in position
// order and, for each, the later members ComparePair (forwards, from the
// member's position) would accept, one call after the other.
struct RunProposals {
    int32_t begin = 0, end = 0;                  // positions [begin, end) of the run; empty when equal
    std::vector<int32_t> positions;              // the live members' positions, ascending
    std::vector<int32_t> rins;                   // their record numbers
    std::vector<std::vector<size_t>> accepted;   // per member: indices of its accepted later members
};

// A pair the walk proposes: the first person and the candidate.
struct Proposal {
    int32_t leftRin = 0, leftPosition = -1;
    int32_t rightRin = 0, rightPosition = -1;
};

class CDuplicateScan {
public:
    // windowRecords: how many records one read or write of the work file
    // carries (tests make it small to walk across window edges).
    explicit CDuplicateScan(int32_t windowRecords = 2048) : m_windowRecords(windowRecords > 0 ? windowRecords : 1) {}
    ~CDuplicateScan() { Close(); }
    CDuplicateScan(const CDuplicateScan&) = delete;
    CDuplicateScan& operator=(const CDuplicateScan&) = delete;

    // Builds the work file; true on success. On failure FailureMessage()
    // says what to show (0: nothing, e.g. no individual or cancelled).
    bool BuildIndex(IScanProgress& progress, int matchType);
    UINT FailureMessage() const { return m_failure; }
    // 1 and the record of the next first person, 0 when there is none, -1
    // when a requested (or needed) build failed. 'p' walks forwards.
    int FindNextPair(int32_t position, int matchType, MatchRecord& out, char direction, int rebuild,
                     int32_t positionLimit, IScanProgress& progress);
    // Record number of the k-th live record (from 0) after `from` in the
    // direction whose key equals rec's, copied into rec; -1 when the key
    // changes first or the file ends. from < 0: rec's own position.
    int32_t GetRunMember(int direction, MatchRecord& rec, int matchType, int k, int32_t from);
    // First acceptable candidate for the first person; 0 when none.
    int32_t ComparePair(const CIndividual& first, MatchRecord& rec, int direction, int matchType, int32_t skip,
                        int32_t limitPosition, const MatchCriteria& criteria);
    // What WalkGroups hands out for each first person: its record number
    // and those of the candidates ComparePair accepts after it in its run,
    // in position order; false stops the walk.
    using GroupSink = std::function<bool(int32_t first, const std::vector<int32_t>& accepted)>;
    // Whether the walker is done with a record number: a first person is
    // judged only when it or one of the later members that would be judged
    // is not; otherwise no verdict could matter and the person goes out
    // with none. A record number once settled must stay settled for the
    // rest of the walk (the walk stops asking about it).
    using SettledTest = std::function<bool(int32_t rin)>;
    // Walks the work file forwards once, run by run, each member read once:
    // for every live member but a run's last, in position order, hands out
    // what ComparePair (forwards, from the member's position) would accept
    // one call after the other. False when `group` stopped the walk.
    // Without `settled` every first person is judged.
    bool WalkGroups(int matchType, const MatchCriteria& criteria, const GroupSink& group,
                    const SettledTest& settled = SettledTest());
    // Forwards from the pair shown at positions left and right (-1: none;
    // right, when given, lies after left): the next pair that FindNextPair
    // and ComparePair, called pair by pair, would propose, in their order.
    // Each run is judged once, as WalkGroups judges it, and the run last
    // judged is kept until the work file, a mark or the criteria change or
    // DropProposals is called. 1 and the pair, 0 when there is none.
    int NextProposal(int matchType, const MatchCriteria& criteria, int32_t left, int32_t right, Proposal& out);
    // Forgets the judged run: the family file changed under it.
    void DropProposals() { m_run = RunProposals(); }
    // Position of the individual's record; -1 when none or a build failed.
    int32_t FindRecordPosition(int32_t rin, int matchType, int rebuild, IScanProgress& progress);
    // Record number 0 into the record at position; 1 when inside the file.
    int MarkMerged(int32_t position, int matchType);
    // True when either is a parent of the other; false when either is missing.
    static bool IsParentOrChild(const CIndividual* a, const CIndividual* b);
    static bool IsParentOrChildByRin(int32_t a, int32_t b);
    // Closes and deletes the work file.
    void Close();

    int32_t RecordCount() const { return m_count; }
    const std::wstring& WorkFilePath() const { return m_path; }
    // Reads record p (false outside the file).
    bool ReadRecord(int32_t p, int matchType, MatchRecord& rec);

private:
    bool CreateWorkFile(int64_t bytes);
    bool WriteBytes(int64_t at, const uint8_t* bytes, size_t len);
    bool Usable(int32_t p, int32_t limit) const { return p >= 0 && p < limit && p < m_count; }
    // The run judged for NextProposal that holds position p (judged now
    // unless kept); false when the file cannot be read.
    bool RunAt(int32_t p, int matchType, const MatchCriteria& criteria);

    std::wstring m_path;   // the work file, empty while there is none
    CFileHandle m_file;
    int32_t m_count = 0;   // records in the work file
    UINT m_failure = 0;
    // Walks read the file through a window of whole records, so that a
    // record costs no system call; MarkMerged changes the window with the
    // file. Keeps (1): the window is emptied whenever the file closes.
    const int32_t m_windowRecords;
    std::vector<uint8_t> m_window;
    int32_t m_windowFirst = 0;   // position of the window's first record
    int32_t m_windowCount = 0;   // records in the window, 0 = empty
    int m_windowSize = 0;        // record size the window was read with
    // The run NextProposal judged last, with the type and criteria it was
    // judged by; empty (begin == end) when none is kept.
    RunProposals m_run;
    int m_runType = -1;
    MatchCriteria m_runCriteria;
};

#endif
