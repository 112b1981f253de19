// collect/CollectProtocol.h
// What every report data collector shares: the collection a run owns
// (the page index the renderers draw from, counters, the per-record temp
// files), the free-space check, the run's host (the progress dialog of
// reports/framework/CollectDialog.h when the run has none) in which the
// work runs and to which the collectors' messages go.
//
// A collection is in one of four states; each transition has one owner:
//   Idle       nothing collected, no temp file open;
//   Collecting inside the run's host: Begin... of the collector, then
//              RunCollection; the work reports through ICollectProgress;
//   Collected  page entries and temp files held; the renderer reads them in
//              any order, any number of times;
//   Cancelled  Cancel was pressed (the progress tells it); the collector
//              frees after the host's run has ended and returns 0.
//   Collected/Cancelled -- the collector's Free function --> Idle.
// Invariants:
//  (1) a collection belongs to one run (CCollection, which the run hands
//      to every collector it calls): every collector frees what that
//      collection held first, never another run's; a free function may
//      run any number of times and does nothing when nothing is held;
//  (2) Cancel never frees anything: the progress remembers it; the worker
//      still on the stack below the pump sees it and unwinds, and the
//      collector frees once the host's run has ended;
//  (3) a temp file's name is the collector's fixed name with a unique
//      counter (never an existing file: created new, not shared), and the
//      file is deleted when its handle closes, also when the program ends
//      with a collection still held;
//  (4) page entries are numbered 1, 2, 3 ... densely in index order;
//  (5) a per-record file is created at its full size, (highest / 50 + 1)
//      blocks of 50 zero records; record k lies at byte k x record size and
//      slot 0 is never used; accessors refuse numbers outside the file.
// Calls: the K5_ functions (record counts), the temp-folder chooser, the
// progress dialog, the program's file error text, the language library.
#ifndef KYV_COLLECT_COLLECTPROTOCOL_H
#define KYV_COLLECT_COLLECTPROTOCOL_H

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/TempFiles.h"
#include "reports/framework/CollectRun.h"
#include "winshim/PrivateMessages.h"

class CBitArray;

// Which collector made a page entry (a free function removes only its own).
enum CollectorKind {
    kCollectorPedigree = 1,
    kCollectorFamilyGroup = 2,
    kCollectorChart = 3,      // ancestry and descendancy charts
    kCollectorSummary = 4,    // individual summary
    kCollectorBook = 5,       // the Ahnentafel book and its web numbering
    kCollectorList = 6,       // the lists of the Lists tab (collect/ListCollect.h)
};

// One printed page of a collection; each collector derives its own entry.
struct CollectPageEntry {
    explicit CollectPageEntry(int kind) : collector(kind) {}
    virtual ~CollectPageEntry() = default;
    int collector;            // CollectorKind of the collector that made it
};

// A page entry of a report that prints footnotes (family group record,
// books, individual summary): the citation numbers of the page's record and
// one repeat flag per footnote, shared by every page of the record.
struct FootnotedPageEntry : CollectPageEntry {
    using Numbers = std::shared_ptr<std::vector<int32_t>>;
    using Flags = std::shared_ptr<std::vector<uint8_t>>;
    explicit FootnotedPageEntry(int kind, Numbers numbers = nullptr, Flags flags = nullptr)
        : CollectPageEntry(kind), footnotes(std::move(numbers)), repeatFlags(std::move(flags)) {}
    Numbers footnotes;        // citation numbers, shared by the record
    Flags repeatFlags;        // one per footnote
};

// ---- Per-record temp files -----------------------------------------------------------

// A temp file of one collection: created new under a unique name made of a
// fixed stem and a counter, read and written at byte offsets, deleted when
// closed (keeps (3)).
class CCollectTempFile {
public:
    CCollectTempFile() = default;
    CCollectTempFile(const CCollectTempFile&) = delete;
    CCollectTempFile& operator=(const CCollectTempFile&) = delete;
    ~CCollectTempFile() { Close(); }

    // Creates "<folder><stem><5 hex digits><extension>" for the fixed name
    // (stem and extension split at its last dot). 0 with the system error.
    DWORD Create(const std::wstring& folder, const wchar_t* fixedName);
    // Writes (highest / 50 + 1) blocks of 50 zero records (keeps (5)).
    // 0 on success, else the system error.
    DWORD PreSize(int32_t highest, int recordSize);
    bool IsOpen() const { return m_file.Handle() != INVALID_HANDLE_VALUE; }
    const std::wstring& Path() const { return m_file.Path(); }
    // Closes (the file goes with its handle) and deletes it.
    void Close();
    // Reads or writes n bytes at offset; false on any failure or short count.
    bool ReadAt(int64_t offset, void* data, DWORD n);
    bool WriteAt(int64_t offset, const void* data, DWORD n);
    // Appends n bytes at the end; false on failure.
    bool Append(const void* data, DWORD n);
    // Record k of a per-record file (1 .. records - 1); false out of range.
    bool ReadRecord(int32_t k, void* data, int recordSize);
    bool WriteRecord(int32_t k, const void* data, int recordSize);
    int64_t Size();

private:
    CFileHandle m_file;
    int64_t m_size = 0;       // bytes, kept as written
};

// ---- The collection ---------------------------------------------------------------------

// One collector's own state in a collection. Free lets go of what the
// collector holds (the collector's free function); the part itself stays
// for the next collection.
class CCollection;
class CCollectorPart {
public:
    CCollectorPart() = default;
    CCollectorPart(const CCollectorPart&) = default;
    virtual ~CCollectorPart() = default;
    // A part given fresh values (part = State()) stays in its collection.
    CCollectorPart& operator=(const CCollectorPart&) { return *this; }
    virtual void Free() {}
    // The collection that holds the part (set when the part is made).
    CCollection& Owner() const { return *m_owner; }

private:
    friend class CCollection;
    CCollection* m_owner = nullptr;
};

// The parts' places; FreeAll frees them in this order.
enum CollectorPartSlot {
    kPartPedigree,
    kPartChart,
    kPartFamilyGroup,
    kPartSummary,
    kPartScrapbook,
    kPartAhnentafel,
    kPartList,
    kPartRegister,
    kPartCalendar,
    kPartCustom,
    kPartCustomRows,      // the custom report's row records and key strings (CustomReportColumns.cpp)
    kPartBook,            // the two books' common state (BookCollect.h)
    kPartAhnentafelEntries,   // the Ahnentafel book's entries (AhnentafelCollect.h)
    kPartRegisterEntries,     // the register book's entries and counters (RegisterCollect.h)
    kPartFootnotes,       // the citation numbering in use (Footnotes.h)
    kPartWebCustomList,   // the custom-list site's page tables (web/WebPages.cpp)
    kPartCount
};

// What one run collects (keeps (1)): its page index, counters, temp files
// and every collector's part. Destroying it frees all it holds.
class CCollection : public CRunCollection {
public:
    CCollection() = default;
    CCollection(const CCollection&) = delete;
    CCollection& operator=(const CCollection&) = delete;
    ~CCollection() override;

    // The part of the collector type T (T::kSlot), made when first asked for.
    template <class T>
    T& Part()
    {
        std::unique_ptr<CCollectorPart>& slot = m_parts[T::kSlot];
        if (!slot) {
            slot.reset(new T);
            slot->m_owner = this;
        }
        return static_cast<T&>(*slot);
    }
    // Frees everything the collection holds, as every collector does
    // before it starts: each part in slot order, then the page entries and
    // the temp files left.
    void FreeAll();
    // A collector's start: everything freed, the run's host kept for the
    // collector's messages (null: the progress dialog's) and a failed temp
    // file write not yet told.
    void Begin(ICollectHost* runHost);

    ICollectHost* host = nullptr;     // the run's host while it collects; null: the dialog's
    bool writeErrorTold = false;      // a failed temp file write was told (ReportTempWriteError)
    // One entry per printed page in page order; the element count is the page count.
    std::vector<std::unique_ptr<CollectPageEntry>> pageIndex;
    int32_t nextPage = 1;             // number of the next page entry
    int32_t pageCounter = 0;          // page in record / page being filled
    int32_t lineCounter = 0;          // rows on the current page / index rows written
    // The main temp file (placement or visited records) and the pedigree
    // chart's name index; closed (and so deleted) when not in use.
    CCollectTempFile tempFile;
    CCollectTempFile indexFile;

private:
    std::unique_ptr<CCollectorPart> m_parts[kPartCount];
};

// The collection a report run owns (reports/framework/Report.h hands it
// out as its CRunCollection).
inline CCollection& CollectionOf(CRunCollection* run) { return static_cast<CCollection&>(*run); }

// The first page entry of one collector whose page number (Entry::page,
// 1-based) is `page`; null when it holds none.
template <class Entry>
const Entry* FindPageEntry(const CCollection& c, int collector, int page)
{
    for (const auto& e : c.pageIndex)
        if (e && e->collector == collector) {
            const auto* entry = static_cast<const Entry*>(e.get());
            if (entry->page == page)
                return entry;
        }
    return nullptr;
}

// Deletes the page entries of one collector (invariant (1)).
void ClearPageEntries(CCollection& c, int collector);
// The number of page entries one collector holds.
int CountPageEntries(const CCollection& c, int collector);
// Whether a drawing collector holds anything to free: an open main temp
// file, with indexToo an open index file, or a page entry of its own.
bool CollectorHoldsPages(const CCollection& c, int collector, bool indexToo);
// Frees a drawing collector's page entries and the main temp file, and
// turns the report picture mode off.
void ReleaseCollectorPages(CCollection& c, int collector);

// The folder a collector's temp files go to: ChooseTempFolder unless a
// test installed a chooser (to simulate a full or unwritable folder).
using CollectFolderChooser = DWORD (*)(wchar_t* out, int capacity, DWORD required);
CollectFolderChooser SetCollectFolderChooser(CollectFolderChooser chooser);

// What a collector needs for its start: the report's caption id (messages
// and dialog) and its report name id (file errors).
struct CollectStart {
    UINT captionId;           // caption of the space message
    UINT reportNameId;        // report name in a file error
    UINT roleId;              // role of the file in a file error
};

// Steps 3-5 of a start: the free-space check for `need` bytes (message 3487
// with the caption when short), the file created new (file error with the
// report name and role when it fails) and, with a record size, pre-sized
// for the highest record number. Messages go to the collection's host.
// True when the file is ready.
bool OpenCollectTempFile(CCollection& c, CCollectTempFile& file, const CollectStart& start, const wchar_t* fixedName,
                         uint64_t need, int32_t highest, int recordSize);
// Free bytes asked of a per-record file: (highest / 50 + 1) x 50 x size.
uint64_t PerRecordFileSize(int32_t highest, int recordSize);
// The cause of the class library's file errors (ShowFileError) for a
// system error.
int CauseOfError(DWORD error);
// Tells a failed write of a temp file once per collection (file error with
// the report name and role, to the collection's host); later calls of the
// same collection are silent until its next Begin.
void ReportTempWriteError(CCollection& c, const CollectStart& start, DWORD error);
class CReplacementFile;
// Makes the file an export writes (a replacement of `path`, base/SafeReplace.h);
// when it cannot be made the file error names the report and the file's
// role, and false is returned.
bool CreateExportFile(CReplacementFile& file, const wchar_t* path, UINT reportNameId, UINT roleId);
// A collector's temp file write just failed: the failure (GetLastError) is
// told as above unless the collector had failed already, and `failed` is set.
void TempWriteFailed(CCollection& c, const CollectStart& start, bool& failed);

// ---- Name indexes ----------------------------------------------------------------------

// The sort key of a name: the surname upper-cased in the first surnameUnits
// units, the first given name in the next givenUnits, the first two units
// of the second given name; every run of blanks made one blank and the key
// padded with blanks to surnameUnits + givenUnits + 2 units. With
// zeroWhenNoSecond a missing second given name puts U+0000 (which sorts
// before every character) in its first unit.
std::wstring MakeNameIndexKey(const wchar_t* surname, const wchar_t* firstGiven, const wchar_t* secondGiven,
                              int surnameUnits, int givenUnits, bool zeroWhenNoSecond = false);

// The leading key of an index row: `units` UTF-16 units, little-endian,
// written from a key of at least that many units and read back.
void PutIndexRowKey(uint8_t* row, const std::wstring& key, int units);
void GetIndexRowKey(const uint8_t* row, wchar_t* key, int units);
// The leading keys of the two rows a sort compares, `Units` units each.
template <int Units>
struct IndexRowKeys {
    IndexRowKeys(const void* rowA, const void* rowB)
    {
        GetIndexRowKey(static_cast<const uint8_t*>(rowA), a, Units);
        GetIndexRowKey(static_cast<const uint8_t*>(rowB), b, Units);
    }
    wchar_t a[Units];
    wchar_t b[Units];
};

// How an index file of fixed rows with a leading key is sorted.
struct IndexSortLayout {
    int rowSize;              // bytes of a row as written
    int keyUnits;             // UTF-16 units of the key at the row's start (slot hint)
    int tailOffset;           // the rows are rewritten as their bytes from here to the row's end
    int (*compare)(const void* a, const void* b);
    UINT startFailedId;       // message: the sort cannot start
    UINT sortFailedId;        // message: a row could not be sorted or read
    UINT captionId;
};
// Sorts the first `rows` rows of the file and rewrites it from offset 0 as
// the rows' tails in sorted order. When the sort cannot start or fails, the
// user is told once and the tails are written in the order written, so the
// file always holds tails afterwards. False when the rows cannot be read or
// the tails cannot be written (nothing readable is left).
bool SortIndexRows(ICollectHost* host, CCollectTempFile& file, int32_t rows, const IndexSortLayout& layout);

// ---- Progress and the progress dialog -----------------------------------------------

// ICollectProgress, ICollectWorker and ICollectHost are in
// reports/framework/CollectRun.h: a report's run carries its host.

// Runs the work with the run's host, in the progress dialog of
// reports/framework/CollectDialog.h when it has none (keeps (2)).
bool RunCollection(ICollectHost* host, ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable);

// A collector's message to its run's host, or for a run that has none to
// the progress dialog's (CDialogCollectHost of
// reports/framework/CollectDialog.h), keeps (5) of CollectRun.h; the button
// pressed. RunMessageOf gives the text; RunMessage string textId;
// RunMessageText the string with %1, %2 ... replaced by the inserts;
// RunFileError the program's file error message (6232) with the cause,
// the operation and the file's role.
int RunMessageOf(ICollectHost* host, const std::wstring& text, UINT captionId, UINT type);
int RunMessage(ICollectHost* host, UINT textId, UINT captionId, UINT type);
int RunMessageText(ICollectHost* host, UINT textId, std::initializer_list<std::wstring> inserts, UINT captionId,
                   UINT type);
void RunFileError(ICollectHost* host, int cause, const wchar_t* operation, const wchar_t* role);
// String textId with %1, %2 ... replaced by the inserts.
std::wstring FormattedString(UINT textId, std::initializer_list<std::wstring> inserts);

// A host without a window: the work runs to its end in the caller's own
// time, continuation after continuation, and a message is kept, not shown,
// answered with its default button (the work goes on as after that
// button). Nobody is there to cancel it.
class CHeadlessCollectHost : public ICollectHost {
public:
    bool Run(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable) override;
    IProgress* WritingProgress() override { return &m_writing; }
    int Message(const std::wstring& text, UINT captionId, UINT type) override;
    std::vector<std::wstring> messages;   // the texts of the messages the run gave, in order
    int runs = 0;                 // collections run
    int lastCounter = 0;          // the counter's last value

private:
    // Writing without a window: nothing shown, never cancelled.
    class QuietProgress : public IProgress {
    public:
        void SetRange(int, int) override {}
        void SetPosition(int) override {}
        void SetStatusId(UINT) override {}
        int IsCancelled() override { return 0; }
    } m_writing;
};

// The calls the work makes; each does nothing on a null progress (nobody
// watches) but for the continuation, which then is refused.
// True when the run was cancelled; never without a progress.
inline bool CollectCancelled(const ICollectProgress* progress) { return progress && progress->Cancelled(); }
void SetCollectCounter(ICollectProgress* progress, int value);
BOOL ServiceProgress(ICollectProgress* progress);
bool RequestCollectContinue(ICollectProgress* progress);
void FinishCollect(ICollectProgress* progress, int first, int second);
// The message through the progress, or to the run's host when there is
// none; the button pressed.
int CollectMessage(ICollectProgress* progress, ICollectHost* host, UINT textId, UINT captionId, UINT type);
// Walks the set bits of a selection from `next` on (advancing it), calling
// visit for each RIN; visit's false ends the walk. After a multiple of
// perSlice visits once about 20 ms have passed it services the progress
// and asks for a continuation, so a selection with few hits never freezes
// the dialog: false. True when the walk is over.
bool WalkSelectionSlice(ICollectProgress* progress, const CBitArray& selection, int32_t& next, int perSlice,
                        const std::function<bool(int32_t)>& visit);

// ---- Shared walking helpers ------------------------------------------------------------

struct ParentFamily {
    int32_t marriage = 0;     // MRIN of the first parents' family, 0 = none
    int32_t father = 0;
    int32_t mother = 0;
};
// The first parents' family of an individual (relation 103).
ParentFamily GetParentFamily(int32_t individual);
// Husband and wife of a marriage; false when it cannot be read.
bool GetSpouses(int32_t marriage, int32_t& husband, int32_t& wife);
// Children of a marriage in order; -1 when the marriage cannot be read.
int GetChildren(int32_t marriage, std::vector<int32_t>& out);
// Marriages of an individual in order.
void GetMarriages(int32_t individual, std::vector<int32_t>& out);
// A text of the family file's own submitter record (the fields of the
// submitter block: 0 name, 1-4 address lines, 5 country, 6 phone, 7 CVN,
// 8 e-mail); empty when the file has none or the field is out of range.
// Every report and the web site read the submitter here, as the GEDCOM
// export does, never the new-file defaults of the preferences.
std::wstring GetFileSubmitterText(int field);

#endif
