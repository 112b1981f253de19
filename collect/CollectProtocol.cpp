// collect/CollectProtocol.cpp
// See CollectProtocol.h. Keeps its invariants (1)-(5).
#include "collect/CollectProtocol.h"
#include "reports/framework/CollectDialog.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "base/CoreServices.h"
#include "base/DiskSort.h"
#include "base/SafeReplace.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/registerbook.h"
#include "media/MediaItems.h"
#include "text/Unicode.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <cstdio>

// Keeps what one report run gathers and gives its collectors their shared tools: temp files,
// sorting of name index rows, messages, a run loop without a window and reads of family relations.
// A collection is emptied by Begin, filled by the collectors and emptied again by FreeAll, which
// the destructor also uses. Temp files are opened through OpenCollectTempFile, which checks for
// room before it creates and pre-sizes, and failed writes are told through TempWriteFailed.
// Messages of a run go to its host, or to a dialog host made on the spot when the host is null.
// Long work returns between slices, and the host calls it again when it has asked to continue.
CCollection::~CCollection()
{
    FreeAll();
}

// The parts go first, while the page entries and temp files they may refer to still exist. A slot
// is null until its part is first asked for. The part objects stay and only let go of their
// content, so references from Part() remain valid.
void CCollection::FreeAll()
{
    for (std::unique_ptr<CCollectorPart>& part : m_parts)
        if (part)
            part->Free();
    pageIndex.clear();
    tempFile.Close();
    indexFile.Close();
}

void CCollection::Begin(ICollectHost* runHost)
{
    // nextPage, pageCounter and lineCounter keep their values here, so a collector that relies on
    // a starting value has to set it.
    FreeAll();
    host = runHost;
    writeErrorTold = false;
}

void ClearPageEntries(CCollection& c, int collector)
{
    auto& v = c.pageIndex;
    // remove_if keeps the remaining entries in their order, which is the page order. Null entries
    // are dropped along with the collector's own.
    v.erase(std::remove_if(v.begin(), v.end(),
                           [collector](const std::unique_ptr<CollectPageEntry>& e) {
                               return !e || e->collector == collector;
                           }),
            v.end());
}

int CountPageEntries(const CCollection& c, int collector)
{
    const auto& v = c.pageIndex;
    return (int)std::count_if(v.begin(), v.end(),
                              [collector](const std::unique_ptr<CollectPageEntry>& e) {
                                  return e && e->collector == collector;
                              });
}

// Page entries are matched by collector, but an open temp file counts for whoever asks, because
// the file does not record who opened it.
bool CollectorHoldsPages(const CCollection& c, int collector, bool indexToo)
{
    return c.tempFile.IsOpen() || (indexToo && c.indexFile.IsOpen()) || CountPageEntries(c, collector) > 0;
}

// The index file is left open here. A collector that uses it closes it itself or leaves it to
// FreeAll.
void ReleaseCollectorPages(CCollection& c, int collector)
{
    ClearPageEntries(c, collector);
    c.tempFile.Close();
    SetReportPictureMode(0);
}

// ---- Temp files ---------------------------------------------------------------------

namespace {

// One chooser for the whole program, not for one collection; null means ChooseTempFolder.
CollectFolderChooser g_folderChooser = nullptr;

// The extension keeps its dot so that Create can join the pieces directly: "AB.TMP" gives "AB" and
// ".TMP". A name without a dot is all stem, and a null name becomes "~JX" with no extension.
void SplitFixedName(const wchar_t* fixedName, std::wstring& stem, std::wstring& ext)
{
    const std::wstring name = fixedName ? fixedName : L"~JX";
    const size_t dot = name.rfind(L'.');
    stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    ext = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

} // namespace

// Several system errors share one cause. An error not listed becomes 1, so a failure is never
// mistaken for 0, which stands for no error.
int CauseOfError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME: return 3;
    case ERROR_TOO_MANY_OPEN_FILES: return 4;
    case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: return 5;
    case ERROR_INVALID_HANDLE: return 6;
    case ERROR_SHARING_VIOLATION: return 11;
    case ERROR_LOCK_VIOLATION: return 12;
    case ERROR_HANDLE_DISK_FULL: case ERROR_DISK_FULL: return 13;
    case 0: return 0;
    default: return 1;
    }
}

// The previous chooser is returned so that the caller can put it back afterwards.
CollectFolderChooser SetCollectFolderChooser(CollectFolderChooser chooser)
{
    CollectFolderChooser old = g_folderChooser;
    g_folderChooser = chooser;
    return old;
}

// Closes and deletes the file held before, so one object never owns two. The folder is joined to
// the name as it stands and must therefore end with a separator.
DWORD CCollectTempFile::Create(const std::wstring& folder, const wchar_t* fixedName)
{
    Close();
    std::wstring stem, ext;
    SplitFixedName(fixedName, stem, ext);
    // Stays in place when the walk ends without a free name, so the caller gets an error and not
    // 0.
    DWORD error = ERROR_FILE_EXISTS;
    tempfiles::WalkCounters(tempfiles::StartCounter(), [&](uint32_t n) {
        wchar_t counter[8];
        // The counter is padded to five hex digits, so 26 becomes "0001A"; the buffer has room for
        // seven digits and the terminator.
        swprintf(counter, 8, L"%05X", (unsigned)n);
        const std::wstring path = folder + stem + counter + ext;
        DWORD e = 0;
        // CREATE_NEW tests for the name and creates the file in one step, so two programs walking
        // the same counters cannot get the same file.
        if (m_file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, &e)) {
            error = 0;
            return true;
        }
        error = e;
        // Only a taken name is worth another counter; any other failure ends the search.
        return e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS;
    });
    if (error == 0)
        m_size = 0;
    return error;
}

// Writes zeros in pieces of at most 160 blocks, or 8000 records, to keep the buffer small. For
// highest 120 and 16-byte records the total is 3 x 50 x 16 = 2400 bytes, written at once. WriteAt
// raises m_size on the way, and the record accessors take their upper limit from it.
DWORD CCollectTempFile::PreSize(int32_t highest, int recordSize)
{
    const uint64_t total = PerRecordFileSize(highest, recordSize);
    const uint64_t block = 50ull * (uint64_t)recordSize;
    std::vector<uint8_t> zeros((size_t)std::min<uint64_t>(total, block * 160), 0);
    uint64_t written = 0;
    while (written < total) {
        const DWORD n = (DWORD)std::min<uint64_t>(zeros.size(), total - written);
        if (!WriteAt((int64_t)written, zeros.data(), n))
            return GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        written += n;
    }
    return 0;
}

void CCollectTempFile::Close()
{
    if (!IsOpen())
        return;
    // Copied before the handle closes, so the delete does not depend on what m_file keeps
    // afterwards.
    const std::wstring path = m_file.Path();
    m_file.Close();
    DeleteFileW(path.c_str());   // gone already with its handle; a second try costs nothing
    m_size = 0;
}

// Seeks before each read, so reads and writes may alternate freely. A read that runs past the end
// fails as a whole, though the buffer may already be partly filled.
bool CCollectTempFile::ReadAt(int64_t offset, void* data, DWORD n)
{
    if (!IsOpen() || offset < 0)
        return false;
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD got = 0;
    return SetFilePointerEx(m_file.Handle(), at, nullptr, FILE_BEGIN) &&
           ReadFile(m_file.Handle(), data, n, &got, nullptr) && got == n;
}

bool CCollectTempFile::WriteAt(int64_t offset, const void* data, DWORD n)
{
    if (!IsOpen() || offset < 0)
        return false;
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD put = 0;
    if (!SetFilePointerEx(m_file.Handle(), at, nullptr, FILE_BEGIN) ||
        !WriteFile(m_file.Handle(), data, n, &put, nullptr) || put != n)
        return false;
    // The size only grows: with 2400 bytes written, 16 bytes at 800 leave it at 2400, while 16
    // bytes at 2400 make it 2416.
    m_size = std::max<int64_t>(m_size, offset + n);
    return true;
}

// A failed append leaves m_size as it was, so the next one starts at the same offset.
bool CCollectTempFile::Append(const void* data, DWORD n)
{
    return WriteAt(m_size, data, n);
}

bool CCollectTempFile::ReadRecord(int32_t k, void* data, int recordSize)
{
    // Widened before multiplying, so a high record number cannot overflow 32 bits. In a file of
    // 2400 bytes with 16-byte records, 149 is the last record accepted: it ends exactly at 2400,
    // and 150 is refused.
    const int64_t at = (int64_t)k * recordSize;
    if (k < 1 || at + recordSize > m_size)
        return false;
    return ReadAt(at, data, (DWORD)recordSize);
}

// The range check means a record write never lengthens the file; it must have been pre-sized for
// the highest number.
bool CCollectTempFile::WriteRecord(int32_t k, const void* data, int recordSize)
{
    const int64_t at = (int64_t)k * recordSize;
    if (k < 1 || at + recordSize > m_size)
        return false;
    return WriteAt(at, data, (DWORD)recordSize);
}

int64_t CCollectTempFile::Size()
{
    return m_size;
}


// The extra block makes room for slot 0 as well: highest 49 fits in one block (slots 0 to 49),
// highest 50 needs two. A negative number counts as 0 and still gives one block.
uint64_t PerRecordFileSize(int32_t highest, int recordSize)
{
    if (highest < 0)
        highest = 0;
    return ((uint64_t)highest / 50 + 1) * 50ull * (uint64_t)recordSize;
}

// `need` drives only the room check, while highest and recordSize drive the pre-sizing. A
// recordSize of 0 leaves the file empty, ready for Append.
bool OpenCollectTempFile(CCollection& c, CCollectTempFile& file, const CollectStart& start, const wchar_t* fixedName,
                         uint64_t need, int32_t highest, int recordSize)
{
    wchar_t folder[MAX_PATH] = {};
    // The choosers take a DWORD, so a larger need is asked as the highest DWORD and does not wrap
    // round to a small number.
    const DWORD required = (DWORD)std::min<uint64_t>(need, 0xFFFFFFFFull);
    const DWORD free = g_folderChooser ? g_folderChooser(folder, MAX_PATH, required)
                                       : ChooseTempFolder(folder, MAX_PATH, required);
    if (free < required) {
        RunMessage(c.host, IDS_COLLECT_NO_ROOM, start.captionId, MB_ICONEXCLAMATION);
        return false;
    }
    DWORD error = file.Create(folder, fixedName);
    if (error == 0 && recordSize > 0)
        error = file.PreSize(highest, recordSize);
    if (error != 0) {
        // Removes a file that was created but only partly pre-sized. The error is already held in
        // a local, so closing cannot change it.
        file.Close();
        RunFileError(c.host, CauseOfError(error), LoadStringText(start.reportNameId).c_str(),
                     LoadStringText(start.roleId).c_str());
        return false;
    }
    return true;
}

void ReportTempWriteError(CCollection& c, const CollectStart& start, DWORD error)
{
    if (c.writeErrorTold)
        return;
    // Set before the message is shown, so a further failure while it is open is not told again.
    c.writeErrorTold = true;
    RunFileError(c.host, CauseOfError(error ? error : ERROR_WRITE_FAULT), LoadStringText(start.reportNameId).c_str(),
                 LoadStringText(start.roleId).c_str());
}

// Takes no host, so unlike the temp file errors this one goes straight to ShowFileError.
bool CreateExportFile(CReplacementFile& file, const wchar_t* path, UINT reportNameId, UINT roleId)
{
    const DWORD error = file.Create(path);
    if (error == 0)
        return true;
    ShowFileError(CauseOfError(error), LoadStringText(reportNameId).c_str(), LoadStringText(roleId).c_str());
    return false;
}

void TempWriteFailed(CCollection& c, const CollectStart& start, bool& failed)
{
    // Read before anything else, since later calls may replace the thread's last error. For the
    // same reason this has to be called directly after the failed write.
    const DWORD error = GetLastError();
    if (!failed)
        ReportTempWriteError(c, start, error);
    failed = true;
}

// ---- Name indexes ----------------------------------------------------------------------

void PutIndexRowKey(uint8_t* row, const std::wstring& key, int units)
{
    // There is no length check, so a key shorter than `units` would be read past its end;
    // MakeNameIndexKey pads its keys to full width for this.
    for (int i = 0; i < units; ++i)
        PutU16LE(row + 2 * i, (uint16_t)key[(size_t)i]);
}

// Writes no terminator. Callers compare by count or supply the closing zero themselves.
void GetIndexRowKey(const uint8_t* row, wchar_t* key, int units)
{
    for (int i = 0; i < units; ++i)
        key[i] = (wchar_t)GetU16LE(row + 2 * i);
}

// Builds fixed-width parts, joins them and then collapses the blanks. With widths 6 and 4, "Lee",
// "Ann" and "May" give "LEE   ANN MA", which becomes "LEE ANN MA" plus two blanks, again 12 units.
// Null names count as empty.
std::wstring MakeNameIndexKey(const wchar_t* surname, const wchar_t* firstGiven, const wchar_t* secondGiven,
                              int surnameUnits, int givenUnits, bool zeroWhenNoSecond)
{
    std::wstring key;
    auto part = [&key](const wchar_t* text, size_t width) {
        std::wstring s(text ? text : L"");
        s = s.substr(0, std::min(s.size(), width));
        for (wchar_t& c : s)
            c = UniCharUpper(c);
        s.resize(width, L' ');
        key += s;
    };
    part(surname, (size_t)surnameUnits);
    part(firstGiven, (size_t)givenUnits);
    part(secondGiven, 2);
    // Done before the collapse, while the second given name still occupies exactly the last two
    // units.
    if (zeroWhenNoSecond && (!secondGiven || !*secondGiven))
        key[key.size() - 2] = L'\0';
    const size_t units = key.size();
    std::wstring collapsed;
    for (size_t i = 0; i < units; ++i) {
        const wchar_t c = UniIsBlank(key[i]) ? L' ' : key[i];
        // Tabs and other blanks have already become spaces here. The first unit is always kept, so
        // an empty surname leaves one leading blank in the key.
        if (c == L' ' && !collapsed.empty() && collapsed.back() == L' ')
            continue;
        collapsed += c;
    }
    collapsed.resize(units, L' ');
    return collapsed;
}

// Reads the rows into memory, passes them through the disk sort and collects only their tails.
// With 100 rows of 60 bytes and tailOffset 52, 800 bytes are written over the start; the file
// keeps its 6000 bytes, so readers must go by the row count and the tail size.
bool SortIndexRows(ICollectHost* host, CCollectTempFile& file, int32_t rows, const IndexSortLayout& layout)
{
    const size_t rowSize = (size_t)layout.rowSize, tail = rowSize - (size_t)layout.tailOffset;
    std::vector<uint8_t> all((size_t)std::max(rows, 0) * rowSize);
    if (rows > 0 && !file.ReadAt(0, all.data(), (DWORD)all.size())) {
        RunMessage(host, layout.sortFailedId, layout.captionId, MB_ICONEXCLAMATION);
        return false;
    }
    std::vector<uint8_t> tails;
    tails.reserve((size_t)std::max(rows, 0) * tail);
    // The fallback order. Clearing first matters when the sort failed halfway, as tails already
    // collected would otherwise appear twice.
    auto unsorted = [&] {
        tails.clear();
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* row = all.data() + (size_t)r * rowSize;
            tails.insert(tails.end(), row + layout.tailOffset, row + rowSize);
        }
    };
    // A negative capacity means the sort did not start, and that path skips DiskSortCleanup. Zero
    // rows start no sort at all.
    const int capacity = rows > 0 ? DiskSortInit(layout.rowSize, kDiskSortSlotHinted, layout.compare) : 0;
    if (capacity < 0) {
        RunMessage(host, layout.startFailedId, layout.captionId, MB_ICONEXCLAMATION);
        unsorted();
    } else if (rows > 0) {
        bool ok = true;
        // One unit more than the key, left at zero, because GetIndexRowKey's form has no
        // terminator and the slot estimate receives only a pointer.
        std::vector<wchar_t> key((size_t)layout.keyUnits + 1, 0);
        for (int32_t r = 0; r < rows && ok; ++r) {
            const uint8_t* row = all.data() + (size_t)r * rowSize;
            for (int i = 0; i < layout.keyUnits; ++i)
                key[(size_t)i] = (wchar_t)GetU16LE(row + 2 * i);
            ok = DiskSortAdd(row, DiskSortEstimateSlot(capacity, 0, key.data())) == 1;
        }
        if (ok) {
            DiskSortFinish();
            for (int32_t r = 0; r < rows && ok; ++r) {
                const uint8_t* row = static_cast<const uint8_t*>(DiskSortNext());
                // Fewer rows coming back than were added counts as a failure, so no row silently
                // drops out of the index.
                if (!row)
                    ok = false;
                else
                    tails.insert(tails.end(), row + layout.tailOffset, row + rowSize);
            }
        }
        // Reached after success and failure alike once the sort has started, and only after the
        // tails have been copied out of the sort's rows.
        DiskSortCleanup();
        if (!ok) {
            RunMessage(host, layout.sortFailedId, layout.captionId, MB_ICONEXCLAMATION);
            unsorted();
        }
    }
    // With no tails there is nothing to write, and an empty index counts as success.
    return tails.empty() || file.WriteAt(0, tails.data(), (DWORD)tails.size());
}

int RunMessageOf(ICollectHost* host, const std::wstring& text, UINT captionId, UINT type)
{
    // Stands in when the run has no host and lives until the call returns.
    CDialogCollectHost dialog;
    return (host ? *host : dialog).Message(text, captionId, type);
}

bool RunCollection(ICollectHost* host, ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable)
{
    CDialogCollectHost dialog;
    return (host ? *host : dialog).Run(worker, captionId, counterStart, cancellable);
}

int RunMessage(ICollectHost* host, UINT textId, UINT captionId, UINT type)
{
    return RunMessageOf(host, LoadStringText(textId), captionId, type);
}

// The pointers refer to the inserts' own buffers, which outlive the call. The first insert
// replaces %1: "%1 of %2" with "3" and "12" gives "3 of 12".
std::wstring FormattedString(UINT textId, std::initializer_list<std::wstring> inserts)
{
    std::vector<const wchar_t*> p;
    for (const std::wstring& s : inserts)
        p.push_back(s.c_str());
    CString text;
    AfxFormatStrings(text, CString(LoadStringText(textId).c_str()), p.data(), (int)p.size());
    return std::wstring((const wchar_t*)text);
}

int RunMessageText(ICollectHost* host, UINT textId, std::initializer_list<std::wstring> inserts, UINT captionId,
                   UINT type)
{
    return RunMessageOf(host, FormattedString(textId, inserts), captionId, type);
}

void RunFileError(ICollectHost* host, int cause, const wchar_t* operation, const wchar_t* role)
{
    // The progress dialog's run shows it as every file error is shown.
    if (!host)
        ShowFileError(cause, operation, role);
    else
        host->Message(FileErrorText(cause, operation, role), 0, MB_ICONERROR);
}

namespace {

// The progress of a run without a window: nothing to service; the
// continuation and the results are kept for the host's loop.
class HeadlessProgress : public ICollectProgress {
public:
    explicit HeadlessProgress(CHeadlessCollectHost& host) : m_host(host) {}
    void SetCounter(int value) override { m_host.lastCounter = value; }
    void SetTexts(const std::wstring&, const std::wstring&) override {}
    bool Service() override { return false; }
    // Only notes the wish. Run makes the call after the worker has returned, so continuations do
    // not nest on the stack.
    bool RequestContinue() override
    {
        continuation = true;
        return true;
    }
    bool Cancelled() const override { return false; }   // nobody is there to cancel
    void Finish(int first, int second) override
    {
        finished = true;
        // A first result of -1 therefore reaches Done as 65535, while the second is passed on in
        // full.
        results[0] = first & 0xFFFF;   // as the dialog's message carries it
        results[1] = second;
    }
    int Message(UINT textId, UINT captionId, UINT type) override
    {
        return m_host.Message(LoadStringText(textId), captionId, type);
    }
    bool continuation = false;
    bool finished = false;
    int results[2] = {0, 0};

private:
    CHeadlessCollectHost& m_host;
};

} // namespace

// The answer depends on the type flags alone, so a question whose default button declines is
// declined.
int CHeadlessCollectHost::Message(const std::wstring& text, UINT, UINT type)
{
    messages.push_back(text);
    return MessageBoxDefaultButton(type);
}

bool CHeadlessCollectHost::Run(ICollectWorker& worker, UINT, int counterStart, bool)
{
    ++runs;
    lastCounter = counterStart;
    HeadlessProgress progress(*this);
    bool complete = worker.Start(&progress);
    // Keeps (2) and (3) of CollectRun.h: each continuation after the call
    // that asked for it, the results after the work has returned.
    for (;;) {
        // Looked at before the continuation, so a worker that has both finished and asked to
        // continue gets Done and is not called again.
        if (progress.finished) {
            progress.finished = false;
            worker.Done(progress.results[0], progress.results[1]);
            complete = true;
        }
        // A worker that returns false without asking to continue ends the run as incomplete, which
        // keeps this loop from waiting for ever.
        if (complete || !progress.continuation)
            break;
        // Cleared before the call, since Continue may ask again; clearing it afterwards would lose
        // that request.
        progress.continuation = false;
        complete = worker.Continue(&progress);
    }
    return complete;
}

void SetCollectCounter(ICollectProgress* progress, int value)
{
    if (progress)
        progress->SetCounter(value);
}

BOOL ServiceProgress(ICollectProgress* progress)
{
    return progress && progress->Service() ? TRUE : FALSE;
}

// False without a progress means nobody will call the worker again, so the caller has to carry on
// by itself.
bool RequestCollectContinue(ICollectProgress* progress)
{
    return progress && progress->RequestContinue();
}

void FinishCollect(ICollectProgress* progress, int first, int second)
{
    if (progress)
        progress->Finish(first, second);
}

// With a progress the host argument is not used; it serves only work that runs without one.
int CollectMessage(ICollectProgress* progress, ICollectHost* host, UINT textId, UINT captionId, UINT type)
{
    return progress ? progress->Message(textId, captionId, type) : RunMessage(host, textId, captionId, type);
}

bool WalkSelectionSlice(ICollectProgress* progress, const CBitArray& selection, int32_t& next, int perSlice,
                        const std::function<bool(int32_t)>& visit)
{
    const int32_t end = selection.GetBitCount();
    const ULONGLONG start = GetTickCount64();
    // Counts set bits only and starts afresh with each slice.
    int visited = 0;
    while (next < end) {
        // Advanced before the visit, so the next slice resumes after this RIN and none is visited
        // twice.
        const int32_t rin = next++;
        if (!selection.GetBit(rin))
            continue;
        if (!visit(rin)) {
            // Moves to the end so that a further call with the same `next` visits nothing and
            // again reports the walk as over.
            next = end;
            return true;
        }
        // A pass over the dialog's windows takes about a millisecond: the
        // slice goes on while it is younger than 20 ms.
        if (++visited % std::max(1, perSlice) == 0 && GetTickCount64() - start >= 20) {
            // With perSlice 10 the clock is checked at visits 10, 20 and so on; if 10 visits took
            // 4 ms the walk goes on. The result of servicing is dropped, so callers ask
            // CollectCancelled themselves. Without a progress the request is refused, yet false is
            // still returned, and the caller must call again.
            ServiceProgress(progress);
            RequestCollectContinue(progress);
            return false;
        }
    }
    return true;
}

// ---- Walking helpers -------------------------------------------------------------------

ParentFamily GetParentFamily(int32_t individual)
{
    ParentFamily p;
    int32_t out[3] = {0, 0, 0};
    if (individual > 0 && K5_GetRelation(individual, kRelParents, 0, out)) {
        p.marriage = out[0] > 0 ? out[0] : 0;
        // Parents count only with a valid marriage, and negative numbers become 0, so callers need
        // just one test: 12, -1, 8 gives marriage 12, no father, mother 8.
        p.father = p.marriage && out[1] > 0 ? out[1] : 0;
        p.mother = p.marriage && out[2] > 0 ? out[2] : 0;
    }
    return p;
}

bool GetSpouses(int32_t marriage, int32_t& husband, int32_t& wife)
{
    int32_t out[2] = {0, 0};
    // Cleared before the checks, so a failed call never leaves old numbers behind. True may still
    // come with one or both spouses 0.
    husband = wife = 0;
    if (marriage <= 0 || !K5_GetRelation(marriage, kRelSpouses, 0, out))
        return false;
    husband = out[0] > 0 ? out[0] : 0;
    wife = out[1] > 0 ? out[1] : 0;
    return true;
}

int GetChildren(int32_t marriage, std::vector<int32_t>& out)
{
    out.clear();
    if (marriage <= 0)
        return -1;
    // 0 means a family without children, which callers can tell apart from the -1 of a failed
    // read.
    const int n = K5_GetRelationList(out, kRelChildren, 0, marriage, 0);
    if (n < 0) {
        out.clear();
        return -1;
    }
    return n;
}

// Unlike GetChildren, a failed read looks the same as no marriages: the list is empty.
void GetMarriages(int32_t individual, std::vector<int32_t>& out)
{
    out.clear();
    if (individual > 0 && K5_GetRelationList(out, kRelSpouses, 0, individual, 0) < 0)
        out.clear();
}

std::wstring GetFileSubmitterText(int field)
{
    SubmitterData sub;
    // The range is checked first, so texts is never indexed outside 0 to 8. The submitter is read
    // from record 1.
    if (field < 0 || field >= 9 || K5_GetRecord(1, kKindSubmitter, RecordRef(&sub)) != 1)
        return std::wstring();
    return sub.texts[field];
}
