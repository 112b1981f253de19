// db/engine/K5.cpp
// The K5_ functions over the one engine object: file probing and the file
// as a whole, records, notes, pool strings, per-file settings and orders.
// Codes and ownership of handed-out texts: K5.h.
// Invariants:
//  (1) every function works on the object K5_GetEngine returns and never
//      throws: an exception inside becomes the function's failure result and
//      the engine's message (Guarded);
//  (2) a message is shown only through the engine's message box, by string
//      id of the language library or as the fixed texts of the record layer;
//  (3) the recycle-bin delete settles the file's commit journal first, so
//      that what goes to the bin is whole, and removes companion files (the
//      journal among them) only after the shell reports that the family
//      file itself went to the recycle bin.
//  (4) while the open file can only be read, every function that would
//      change it returns its failure result (0; -1 for K5_UnSetRelation and
//      K5_MoveChild) and changes nothing (GuardedWrite): no record number
//      is handed out for an add that writes nothing.
//  (5) every function that changes the file is one bracket of the engine
//      (CFamilyFileStore::BeginWrite): outside a transaction its change is
//      a commit of its own, journalled and flushed, so a stop at any write
//      leaves the file as before the call or after it; a commit the file
//      refuses makes the call's result its failure result, with the
//      engine's message.
// Calls: CFamilyFile (FamilyFile.h), NoteSections.h, EngineServices.h, the
// shell for the recycle bin; db/model/RecordAccess.h to install the record
// functions.
#include "db/engine/K5.h"
#include "db/engine/K5BulkIndex.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "db/engine/JournalSettle.h"
#include "db/engine/NoteSections.h"
#include "db/model/RecordAccess.h"
#include "db/model/UserEvent.h"
#include "base/FileChecks.h"
#include "lang/KyvRes.h"

#include "afx/AfxExcept.h"

#include <shellapi.h>

#include <cstring>
#include <cwchar>

namespace {

CFamilyFile& ProgramEngine()
{
    static CFamilyFile engine;
    return engine;
}

CFamilyFile* g_engine = nullptr;
K5CheckRepairRun g_checkRepair = nullptr;

CFamilyFile& Engine() { return g_engine ? *g_engine : ProgramEngine(); }

// Shows a string of the language library with the path put in for "%s".
void ShowMessageIdWithPath(unsigned id, const wchar_t* path)
{
    std::wstring text = EngineLoadString(id);
    size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, path ? path : L"");
    EngineMessageText(text, 0, MB_ICONEXCLAMATION);
}

std::wstring Extension(const std::wstring& path)
{
    size_t dot = path.find_last_of(L'.');
    size_t slash = path.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring();
    return path.substr(dot);
}

std::wstring BaseName(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

bool SameNoCase(const std::wstring& a, const wchar_t* b) { return _wcsicmp(a.c_str(), b) == 0; }

// Opens a file for a look at its header through the engine's file
// interface, like every other engine read; others may go on using it.
std::unique_ptr<IFileAccess> OpenForProbe(const wchar_t* path)
{
    return Engine().FileOpener().Open(path, FileOpenMode::Probe);
}

bool IsVersionDigit(uint8_t c) { return c == '3' || c == '4'; }

// The 12 header bytes and the format word of a ".kyv" file, mended when
// the magic of a current header was overwritten by a version digit.
// 1 read; 0 the file cannot be opened; -1 fewer than 12 bytes;
// -2 the header needs the mend and the file cannot be written.
int ReadKindHeader(const wchar_t* path, uint8_t head[14])
{
    std::unique_ptr<IFileAccess> file = OpenForProbe(path);
    if (!file) return 0;
    std::memset(head, 0, 14);
    uint32_t got = file->ReadAt(0, head, 14);
    if (got < 12) return -1;
    if (std::memcmp(head + 8, "KYV", 3) != 0 && std::memcmp(head, "500", 3) == 0 && IsVersionDigit(head[8])) {
        file.reset();
        std::unique_ptr<IFileAccess> w = Engine().FileOpener().Open(path, FileOpenMode::ReadWrite);
        if (!w || !w->WriteAt(8, "KYV", 3) || !w->Flush()) return -2;
        std::memcpy(head + 8, "KYV", 3);
    }
    return 1;
}

// Kind of an older header ("KYV" at 0): 102, 103, or 0 when neither.
FileKind OlderHeaderKind(const uint8_t* head)
{
    if (!IsVersionDigit(head[4]) || !IsVersionDigit(head[8])) return kFileError;
    return head[4] == '3' && head[8] == '3' ? kFileVersion3 : kFileVersion4;
}

// Shows the engine's message for a call that an exception ended.
void ReportEngineFailure() noexcept
{
    try {
        EngineMessage(IDS_ENGINE_FAILED, 0, MB_ICONEXCLAMATION);
    } catch (...) {
        // Not even the message could be had (no memory left for its text).
    }
}

// Runs the body of a K5_ function. An exception from inside the engine
// (memory running out, a file error of the class library, anything else)
// ends it with the engine's message: keeps (1). False when it did.
template <class F>
bool RunGuarded(F&& body) noexcept
{
    try {
        body();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    ReportEngineFailure();
    return false;
}

// The body's result, or the function's failure result after an exception.
template <class R, class F>
R Guarded(R failure, F&& body) noexcept
{
    R result = failure;
    RunGuarded([&] { result = body(); });
    return result;
}

// True while the open family file can only be read (K5_GetReadOnlyState
// odd): opened read-only, found damaged at open, or found unwritable.
bool ReadOnlyNow()
{
    CFamilyFile& e = Engine();
    return e.IsOpen() && (e.IsReadOnly() || (e.ReadOnlyState() & 1));
}

// Runs the body of a K5_ function that changes the file: while the file can
// only be read it returns the function's failure result at once and
// changes nothing, file or memory; keeps (4).
// Keeps (5) as well: the body runs inside one bracket of the engine.
class WriteBracket {
public:
    WriteBracket() { Engine().BeginWrite(); }
    // An exception ended the body: what it changed is committed as the
    // write-through engine left it before (the commit itself may throw).
    ~WriteBracket()
    {
        if (!m_open) return;
        try {
            Engine().EndWrite();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    bool End()
    {
        m_open = false;
        return Engine().EndWrite();
    }
    WriteBracket(const WriteBracket&) = delete;
    WriteBracket& operator=(const WriteBracket&) = delete;

private:
    bool m_open = true;
};

template <class R, class F>
R GuardedWrite(R failure, F&& body) noexcept
{
    return Guarded<R>(failure, [&]() -> R {
        if (ReadOnlyNow()) return failure;
        const bool failedBefore = Engine().HasFailed();
        WriteBracket bracket;
        const R result = body();
        if (bracket.End()) return result;
        // The file refused the commit: the change is not in it.
        if (!failedBefore) ReportEngineFailure();
        return failure;
    });
}

// The order handed out when building one failed.
const std::vector<int32_t>& NoOrder()
{
    static const std::vector<int32_t> none;
    return none;
}

wchar_t* CopyText(const std::wstring& text)
{
    wchar_t* out = new wchar_t[text.size() + 1];
    std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return out;
}

} // namespace

CFamilyFile* K5_GetEngine() { return &Engine(); }

CFamilyFile* K5_SetEngine(CFamilyFile* engine)
{
    CFamilyFile* old = &Engine();
    g_engine = engine;
    return old;
}

void K5_InstallRecordCalls()
{
    RecordEngineCalls calls = {K5_GetRecord, K5_AddRecord, K5_UpdateRecord, K5_DeleteRecord};
    SetRecordEngineCalls(&calls);
}

// ---- Family file ---------------------------------------------------------------------

const wchar_t* K5_GetFileName()
{
    return Guarded<const wchar_t*>(L"", [&]() -> const wchar_t* {
        return Engine().GetFileName();
    });
}

FileKind K5_GetFileKind(const wchar_t* path)
{
    return Guarded<FileKind>(kFileError, [&]() -> FileKind {
        if (!path) return Engine().GetFileKind();
        if (!path[0]) return kFileError;
        std::wstring ext = Extension(path);
        if (!SameNoCase(ext, L".kyv")) {
            if (SameNoCase(ext, L".dat")) return SameNoCase(BaseName(path), L"indiv2") ? kFileVersion2 : kFileOther;
            if (SameNoCase(ext, L".ged")) return kFileGedcom;
            if (SameNoCase(ext, L".oup")) return kFileTempleReturn;
            return kFileOther;
        }
        uint8_t head[14];
        int r = ReadKindHeader(path, head);
        if (r == 0) {
            ShowMessageIdWithPath(IDS_FILE_CANNOT_OPEN_NAMED, path);
            return kFileError;
        }
        if (r == 1 && std::memcmp(head + 8, "KYV", 3) == 0 && std::memcmp(head, "500", 3) == 0) {
            if (le::GetU16LE(head + 12) == 4) return kFileCurrent;
            ShowMessageIdWithPath(IDS_UNKNOWN_FORMAT_WORD, path);
            return kFileCurrentUnknownFormat;
        }
        if (r == 1 && std::memcmp(head, "KYV", 3) == 0) {
            FileKind kind = OlderHeaderKind(head);
            if (kind != kFileError) return kind;
        }
        ShowMessageIdWithPath(IDS_NOT_FAMILY_FILE, path);
        return kFileError;
    });
}

FileKind K5_ProbeFileKind(const wchar_t* path)
{
    return Guarded<FileKind>(kFileOther, [&]() -> FileKind {
        if (!path || !path[0]) return kFileOther;
        uint8_t head[14];
        if (ReadKindHeader(path, head) != 1) return kFileOther;
        if (std::memcmp(head + 8, "KYV", 3) == 0 && std::memcmp(head, "500", 3) == 0) return kFileCurrent;
        if (std::memcmp(head, "KYV", 3) != 0) return SameNoCase(Extension(path), L".dat") ? kFileVersion2 : kFileOther;
        FileKind kind = OlderHeaderKind(head);
        if (kind != kFileError) return kind;
        ShowMessageIdWithPath(IDS_NOT_FAMILY_FILE, path);
        return kFileOther;
    });
}

int K5_IsCurrentFormat(const wchar_t* path)
{
    return Guarded<int>(0, [&]() -> int {
        if (!path || !path[0]) return 0;
        std::unique_ptr<IFileAccess> file = OpenForProbe(path);
        if (!file) return 0;
        uint8_t head[hdr::kSize];
        if (file->ReadAt(0, head, hdr::kSize) != (uint32_t)hdr::kSize) return 0;
        // The version text, byte by byte with its zero, not below "500".
        return std::memcmp(head, "500", 4) >= 0 ? 1 : 0;
    });
}

int K5_IsWritable(const wchar_t* path)
{
    return Guarded<int>(0, [&]() -> int {
        if (!path || !path[0]) return 0;
        DWORD attrs = GetFileAttributesW(path);
        if (attrs == INVALID_FILE_ATTRIBUTES) return 0;
        bool writable = !(attrs & FILE_ATTRIBUTE_READONLY);
        std::wstring folder(path);
        size_t slash = folder.find_last_of(L"\\/");
        folder = slash == std::wstring::npos ? std::wstring(L".") : folder.substr(0, slash + 1);
        if (writable && folder.size() >= 2 && folder[1] == L':') {
            wchar_t root[4] = {folder[0], L':', L'\\', 0};
            writable = GetDriveTypeW(root) != DRIVE_CDROM;
        }
        if (writable) {
            // A temporary file in the folder, deleted as it closes.
            wchar_t temp[MAX_PATH];
            writable = GetTempFileNameW(folder.c_str(), L"~JX", 0, temp) != 0;
            if (writable) DeleteFileW(temp);
        }
        if (writable) return 1;
        // Only the open file's own probe marks the engine: asking about
        // another file (before offering to open it) leaves the open one
        // writable, whatever the user answers.
        if (Engine().IsOpen() && _wcsicmp(Engine().GetFilePath().c_str(), path) == 0)
            Engine().SetReadOnlyState(3);
        return 2;
    });
}

int K5_CreateFile(const wchar_t* path)
{
    return Guarded<int>(0, [&]() -> int {
        return path ? Engine().Create(path) : 0;
    });
}

int K5_OpenFile(const wchar_t* path, FileKind kind)
{
    return Guarded<int>(0, [&]() -> int {
        return path ? Engine().Open(path, kind, 1) : 0;
    });
}

int K5_OpenFileDefault(const wchar_t* path) { return K5_OpenFile(path, kFileCurrent); }

int K5_CloseFile(const wchar_t*) { return Guarded<int>(0, [&]() -> int { return Engine().Close(); }); }

int K5_CloseFileSimple() { return Guarded<int>(0, [&]() -> int { return Engine().Close(); }); }

void K5_Flush() { RunGuarded([&] { Engine().FlushFile(); }); }

void K5_BeginBatch() { RunGuarded([&] { Engine().BeginBatch(); }); }

void K5_EndBatch() { RunGuarded([&] { Engine().EndBatch(); }); }

void K5_BeginDeferredIndex() { RunGuarded([&] { Engine().BeginDeferredIndex(); }); }

void K5_SetAppendRun(int on) { RunGuarded([&] { Engine().SetAppendRun(on != 0); }); }

void K5_SetRunCacheLimit(int megabytes)
{
    RunGuarded([&] { Engine().SetRunCacheBytes(megabytes > 0 ? (size_t)megabytes << 20 : 0); });
}

int K5_EndDeferredIndex()
{
    return Guarded<int>(0, [&]() -> int {
        WriteBracket bracket;
        const int r = Engine().EndDeferredIndex();
        Engine().InvalidateIndexes();
        return bracket.End() ? r : 0;
    });
}

int K5_BeginTransaction() { return Guarded<int>(0, [&]() -> int { return Engine().BeginTransaction(); }); }

int K5_CommitTransaction() { return Guarded<int>(0, [&]() -> int { return Engine().CommitTransaction(); }); }

int K5_RollbackTransaction() { return Guarded<int>(0, [&]() -> int { return Engine().RollbackTransaction(); }); }

int K5_SaveHeader() { return GuardedWrite<int>(0, [&]() -> int { return Engine().WriteHeader(); }); }

int K5_IsModified() { return Guarded<int>(0, [&]() -> int { return Engine().IsModified() ? 1 : 0; }); }

void K5_GetSaveTime(BYTE* out16)
{
    RunGuarded([&] {
        if (out16) Engine().GetSaveTime(out16);
    });
}

int K5_DeleteFileToRecycleBin(const wchar_t* path)
{
    return Guarded<int>(0, [&]() -> int {
        if (!path || !path[0]) return 0;
        // The shell takes a list ended by two zeros.
        std::wstring from(path);
        from.push_back(L'\0');
        SettleCommitJournal(&Engine().FileOpener(), path);   // what goes to the bin is whole
        SHFILEOPSTRUCTW op = {};
        op.hwnd = GetActiveWindow();
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_ALLOWUNDO;
        if (SHFileOperationW(&op) != 0 || op.fAnyOperationsAborted) return 0;
        CFamilyFile::DeleteCompanionFiles(path);  // only now that the file is gone: keeps (3)
        return 1;
    });
}

int K5_SettleJournal(const wchar_t* path)
{
    return Guarded<int>(0, [&]() -> int {
        if (!path || !path[0]) return 0;
        return SettleCommitJournal(&Engine().FileOpener(), path) == 1 ? 1 : 0;
    });
}

int K5_RemoveJournal(const wchar_t* path)
{
    return Guarded<int>(0, [&]() -> int {
        if (!path || !path[0]) return 0;
        CCommitJournal journal;
        journal.Attach(&Engine().FileOpener(), path);
        return journal.Remove() ? 1 : 0;
    });
}

void K5_SetOrderProgress(IProgress* progress) { Engine().SetOrderProgress(progress); }

void K5_SetPageCacheLimit(int megabytes)
{
    const int mb = megabytes < 16 ? 16 : megabytes > 4096 ? 4096 : megabytes;
    Engine().SetPageCacheBytes((size_t)mb << 20);
}

K5CheckRepairRun K5_SetCheckRepairRun(K5CheckRepairRun run)
{
    K5CheckRepairRun old = g_checkRepair;
    g_checkRepair = run;
    return old;
}

int K5_CheckAndRepair(const wchar_t* reopenPath, const wchar_t* checkPath, const wchar_t* reportPath, int fix)
{
    return Guarded<int>(0, [&]() -> int {
        CFamilyFile& engine = Engine();
        engine.Close();
        int result = 0;
        if (K5_ProbeFileKind(checkPath) != kFileCurrent) {
            ShowMessageIdWithPath(IDS_CHECK_NOT_CURRENT, checkPath);
        } else if (fix && FileAccess(checkPath, 2) != 0) {
            // A repair that could not be written is refused, not run.
            ShowMessageIdWithPath(IDS_CR_READ_ONLY, checkPath);
        } else if (!g_checkRepair) {
            // Without a check run installed nothing is checked, and the result
            // says so: it is never reported as a completed check.
        } else {
            // A check opens the file read-only; a repair opens it writable even
            // when its header is damaged. A file whose structure the engine
            // refuses is still handed to the run, which checks (and repairs)
            // its structure on the file's bytes.
            const int opened = engine.OpenForCheck(checkPath, fix ? 0 : 1);
            if (opened != 0)  // 0: the file cannot be opened (the engine said why)
                result = g_checkRepair(checkPath, reportPath, &engine, fix) == 1 ? 1 : 0;
            engine.Close();
        }
        if (reopenPath && reopenPath[0]) engine.Open(reopenPath, K5_ProbeFileKind(reopenPath), 1);
        return result;
    });
}

// ---- Records -------------------------------------------------------------------------

LONG K5_GetRIN(LONG number, RecordKind kind, Navigation navigation)
{
    return Guarded<LONG>(0, [&]() -> LONG {
        return Engine().GetRIN(number, CodeOf(kind), CodeOf(navigation));
    });
}

LONG K5_GetRIN(const wchar_t* name, RecordKind kind, Navigation navigation)
{
    return Guarded<LONG>(0, [&]() -> LONG {
        if (kind != kRinByName) return Engine().GetRIN(0, CodeOf(kind), CodeOf(navigation));
        return Engine().GetRINByName(name, CodeOf(navigation));
    });
}

int K5_DeleteRecord(LONG number, RecordKind kind)
{
    return GuardedWrite<int>(0, [&]() -> int {
        if (kind == kKindIndividual) {
            // Stale even when the delete fails.
            Engine().SetAlphaStale();
            Engine().SetRinOrderStale(1);
        }
        return Engine().DeleteRecord(number, CodeOf(kind));
    });
}

int K5_DetachRecord(LONG number, RecordKind kind)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().DetachRecord(number, CodeOf(kind));
    });
}

int K5_IsRecordDeleted(RecordKind kind, LONG number)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().IsRecordDeleted(CodeOf(kind), number);
    });
}

int K5_GetSex(LONG individual) { return Guarded<int>(0, [&]() -> int { return Engine().GetSex(individual); }); }

LONG K5_GetHighestRecordNumber(RecordKind kind)
{
    return Guarded<LONG>(0, [&]() -> LONG {
        return Engine().GetHighestRecordNumber(CodeOf(kind));
    });
}

LONG K5_GetMaxRIN(RecordKind kind) { return Guarded<LONG>(0, [&]() -> LONG { return Engine().GetMaxRIN(CodeOf(kind)); }); }

int K5_GetActiveRecordCount(RecordKind kind)
{
    return Guarded<int>(-1, [&]() -> int {
        return Engine().GetActiveRecordCount(CodeOf(kind));
    });
}

int K5_SetIndividualTime(LONG individual, RecordKind kind, LONG time)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().SetIndividualTime(individual, CodeOf(kind), time);
    });
}

int K5_SetIndividualWord24(LONG individual, LONG value)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().SetIndividualWord24(individual, value);
    });
}

int K5_UpdateIndividualString(LONG individual, const wchar_t* text)
{
    return GuardedWrite<int>(0, [&]() -> int {
        CFamilyFile& e = Engine();
        uint8_t rec[kMaxRecordSize];
        if (e.GetRecordState(kTypeIndividual, individual, rec) != 1) return 0;
        int32_t pos = le::GetI32LE(rec + 40);
        e.UpdateStringField(text ? text : L"", 4, &pos);
        le::PutI32LE(rec + 40, pos);
        return e.WriteRecord(kTypeIndividual, individual, rec);
    });
}

int K5_ReplaceCitationSource(LONG oldSource, LONG newSource)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().ReplaceCitationSource(oldSource, newSource);
    });
}

int K5_ReplaceSourceRepository(LONG oldRepository, LONG newRepository)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().ReplaceSourceRepository(oldRepository, newRepository);
    });
}

void K5_GetChristeningText(std::wstring& out) { RunGuarded([&] { out = EngineLoadString(5244); }); }

LONG K5_FindEventTypeByTitle(const wchar_t* title, CEventType* eventType)
{
    return Guarded<LONG>(0, [&]() -> LONG {
        return Engine().FindEventTypeByTitle(title, eventType);
    });
}

// ---- Relations and links -------------------------------------------------------------

int K5_GetRelationCount(LONG number, Relation relation, int isIndividual)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().GetRelationCount(number, CodeOf(relation), isIndividual);
    });
}

int K5_GetRelation(LONG number, Relation relation, int count, int32_t* out)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().GetRelation(number, CodeOf(relation), count, out);
    });
}

int K5_GetRinList(std::vector<int32_t>& out, RecordKind kind, LONG owner, char ownerLetter)
{
    return Guarded<int>(0, [&]() -> int {
        out.clear();
        return Engine().GetRinList(out, CodeOf(kind), owner, ownerLetter);
    });
}

int K5_GetRelationList(std::vector<int32_t>& out, Relation relation, int detail, LONG number, LONG filter)
{
    return Guarded<int>(-1, [&]() -> int {
        return Engine().GetRelationList(out, CodeOf(relation), detail, number, filter);
    });
}

int K5_GetLinkedList(std::vector<int32_t>& numbers, Relation children, LONG number, char ownerLetter)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().GetLinkedList(numbers, CodeOf(children), number, ownerLetter);
    });
}

int K5_GetLinkedList(std::vector<int32_t>& numbers, RecordKind events, LONG number, char ownerLetter)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().GetLinkedList(numbers, CodeOf(events), number, ownerLetter);
    });
}

LONG K5_FindChildWithChildren(LONG individual, LONG preferredMarriage)
{
    return Guarded<LONG>(0, [&]() -> LONG {
        return Engine().FindChildWithChildren(individual, preferredMarriage);
    });
}

LONG K5_SetRelation(LONG first, LONG second, Relation relation, LONG marriage)
{
    return GuardedWrite<LONG>(0, [&]() -> LONG {
        return Engine().SetRelation(first, second, CodeOf(relation), marriage);
    });
}

int K5_UnSetRelation(LONG individual, LONG marriage, Relation relation)
{
    return GuardedWrite<int>(-1, [&]() -> int {
        return Engine().UnSetRelation(individual, marriage, CodeOf(relation));
    });
}

int K5_SetOrder(LONG number, const int32_t* numbers, Relation relation, int count)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().SetOrder(number, numbers, CodeOf(relation), count);
    });
}

int K5_SetParentOrder(LONG individual, const int32_t* marriages, int count)
{
    return GuardedWrite<int>(0, [&]() -> int { return Engine().SetParentOrder(individual, marriages, count); });
}

int K5_HasParents(LONG individual)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().HasParents(individual);
    });
}

int K5_HasChildren(LONG number, RecordKind kind)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().HasChildren(number, CodeOf(kind));
    });
}

int K5_LinkRecord(LONG number, RecordKind kind, LONG owner, char ownerLetter, LONG start, int side)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().LinkRecord(number, CodeOf(kind), owner, ownerLetter, start, side);
    });
}

int K5_MoveCitation(LONG citation, LONG from, char fromLetter, LONG to, char toLetter)
{
    return GuardedWrite<int>(0, [&]() -> int { return Engine().MoveCitation(citation, from, fromLetter, to, toLetter); });
}

int K5_UnlinkCitation(LONG citation, RecordKind kind, LONG owner, char ownerLetter)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().UnlinkCitation(citation, CodeOf(kind), owner, ownerLetter);
    });
}

int K5_MoveEvent(LONG event, LONG newOwner, LONG oldOwner, char ownerLetter)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().MoveEvent(event, newOwner, oldOwner, ownerLetter);
    });
}

int K5_MoveChild(LONG child, LONG oldMarriage, LONG newMarriage, int merge)
{
    return GuardedWrite<int>(-1, [&]() -> int {
        return Engine().MoveChildToMarriage(child, oldMarriage, newMarriage, merge);
    });
}

int K5_MergeParentLinks(LONG duplicate, LONG kept, int takeDate, int takeTemple, LONG preferredLink, int moveCitations)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().MergeParentLinks(duplicate, kept, takeDate, takeTemple, preferredLink, moveCitations);
    });
}

int K5_GetSealingState(LONG number, RecordKind kind)
{
    return Guarded<int>(-1, [&]() -> int {
        return Engine().GetSealingState(number, CodeOf(kind));
    });
}

int K5_GetChildrenOrdinanceCompletion(LONG number, RecordKind kind)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().GetChildrenOrdinanceCompletion(number, CodeOf(kind));
    });
}

// ---- Notes ---------------------------------------------------------------------------

wchar_t* K5_GetNoteText(LONG number, int chainHead, RecordKind kind, int keepMarkedOnly, int keepTilde, int stripMarker)
{
    return Guarded<wchar_t*>(nullptr, [&]() -> wchar_t* {
        std::wstring note = Engine().GetOwnerNoteText(number, chainHead, CodeOf(kind));
        if (note.empty()) return nullptr;
        std::wstring out = FilterNoteText(note, keepMarkedOnly != 0, keepTilde != 0, stripMarker != 0);
        return out.empty() ? nullptr : CopyText(out);
    });
}

LONG K5_SetNoteText(LONG number, const wchar_t* text, int mode, int chainHead, RecordKind kind)
{
    return GuardedWrite<LONG>(0, [&]() -> LONG {
        return Engine().SetNoteText(number, text, mode, chainHead, CodeOf(kind));
    });
}

LONG K5_SetNoteSection(LONG number, const wchar_t* text, const wchar_t* tag, int chainHead, RecordKind kind)
{
    return GuardedWrite<LONG>(0, [&]() -> LONG {
        return Engine().SetNoteSection(number, text, tag, chainHead, CodeOf(kind));
    });
}

K5NoteNode* K5_GetNoteTags(LONG number, int chainHead, RecordKind kind)
{
    return Guarded<K5NoteNode*>(nullptr, [&]() -> K5NoteNode* {
        K5NoteNode* first = nullptr;
        K5NoteNode** tail = &first;
        try {
            for (const std::wstring& tag : ListNoteTags(Engine().GetOwnerNoteText(number, chainHead, CodeOf(kind)))) {
                *tail = new K5NoteNode{nullptr, nullptr};
                (*tail)->text = CopyText(tag);
                tail = &(*tail)->next;
            }
        } catch (...) {
            K5_FreeNoteNodes(first);  // no half list is handed out
            throw;
        }
        return first;
    });
}

LONG K5_GetNoteChainHead(LONG number, RecordKind kind)
{
    return Guarded<LONG>(0, [&]() -> LONG {
        return Engine().GetNoteChainHeadByKind(number, CodeOf(kind));
    });
}

int K5_DeleteNote(LONG number, RecordKind kind)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().DeleteNote(number, CodeOf(kind));
    });
}

void K5_FreeText(wchar_t* text) { delete[] text; }

void K5_FreeNoteNodes(K5NoteNode* first)
{
    while (first) {
        K5NoteNode* next = first->next;
        delete[] first->text;
        delete first;
        first = next;
    }
}

// ---- Pool strings --------------------------------------------------------------------

int K5_FindString(const wchar_t* text, int partKind, std::wstring* out)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().FindStringText(text, partKind, out);
    });
}

int K5_GetStringText(LONG position, std::wstring& out)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().GetStringText(position, out);
    });
}

LONG K5_AddString(const wchar_t* text, int partKind)
{
    return GuardedWrite<LONG>(0, [&]() -> LONG {
        return Engine().AddString(text, partKind);
    });
}

// ---- Change log and per-file settings ------------------------------------------------

void K5_LogChange(char kindLetter, char actionLetter, LONG first, LONG second, const wchar_t* text)
{
    RunGuarded([&] {
        if (!ReadOnlyNow()) Engine().WriteChangeLog(kindLetter, actionLetter, first, second, text);  // keeps (4)
    });
}

int K5_GetChangeLogEnabled() { return Guarded<int>(0, [&]() -> int { return Engine().GetChangeLogEnabled(); }); }
void K5_SetChangeLogEnabled(int on) { RunGuarded([&] { Engine().SetChangeLogEnabled(on); }); }
int K5_GetModificationCount() { return Guarded<int>(0, [&]() -> int { return Engine().GetModificationCount(); }); }
void K5_SetModificationCount(int count) { RunGuarded([&] { Engine().SetModificationCount(count); }); }
LONG K5_GetHeaderDword730() { return Guarded<LONG>(0, [&]() -> LONG { return Engine().GetHeaderDword730(); }); }
void K5_SetHeaderDword730(LONG value) { RunGuarded([&] { Engine().SetHeaderDword730(value); }); }
LONG K5_GetHeaderDword1626() { return Guarded<LONG>(0, [&]() -> LONG { return Engine().GetHeaderDword1626(); }); }
void K5_SetHeaderDword1626(LONG value) { RunGuarded([&] { Engine().SetHeaderDword1626(value); }); }

LONG K5_GetHeaderOption(int option)
{
    return Guarded<LONG>(0, [&]() -> LONG { return Engine().GetHeaderOption(option); });
}
void K5_SetHeaderOption(int option, LONG value) { RunGuarded([&] { Engine().SetHeaderOption(option, value); }); }
int K5_SetChangeLogging(int on)
{
    return Guarded<int>(0, [&]() -> int {
        const int previous = Engine().ChangeLogSwitch();
        Engine().SetChangeLogSwitch(on);
        return previous;
    });
}
int K5_GetReadOnlyState()
{
    return Guarded<int>(1, [&]() -> int {
        const int state = Engine().ReadOnlyState();
        return Engine().IsReadOnly() ? state | 1 : state;
    });
}
int K5_GetMultimediaText(LONG item, std::wstring& out)
{
    return Guarded<int>(0, [&]() -> int { return Engine().GetMultimediaText(item, out); });
}
int K5_SetMultimediaText(LONG item, const wchar_t* text)
{
    return GuardedWrite<int>(0, [&]() -> int { return Engine().SetMultimediaText(item, text); });
}

// ---- In-memory orders ----------------------------------------------------------------

const std::vector<int32_t>& K5_GetAlphaOrder()
{
    const std::vector<int32_t>* order = &NoOrder();
    RunGuarded([&] { order = &Engine().GetAlphaOrder(); });
    return *order;
}

const std::vector<int32_t>& K5_GetRinOrder()
{
    const std::vector<int32_t>* order = &NoOrder();
    RunGuarded([&] { order = &Engine().GetRinOrder(); });
    return *order;
}

int K5_GetAlphaPosition(LONG individual)
{
    return Guarded<int>(-1, [&]() -> int {
        return Engine().GetAlphaPosition(individual);
    });
}
int K5_GetRinOrderPosition(LONG individual)
{
    return Guarded<int>(-1, [&]() -> int {
        return Engine().GetRinOrderPosition(individual);
    });
}
void K5_SetRinOrderStale(int stale) { RunGuarded([&] { Engine().SetRinOrderStale(stale); }); }

LONG K5_FindInAlphaOrder(const wchar_t* text, int prefix, int* outIndex)
{
    return Guarded<LONG>(0, [&]() -> LONG {
        if (outIndex) *outIndex = -1;  // also what a failed call leaves
        return Engine().FindInAlphaOrder(text, prefix, outIndex);
    });
}

// ---- Record functions of the record classes --------------------------------------------

int K5_GetRecord(LONG number, RecordKind kind, CDataBaseObject* object, int option, Navigation navigation)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().GetRecord(number, CodeOf(kind), RecordRef(object), option, CodeOf(navigation));
    });
}

int K5_GetRecordByName(const wchar_t* name, RecordKind kind, CDataBaseObject* object, int, Navigation navigation)
{
    return Guarded<int>(0, [&]() -> int {
        return kind == kRinByName ? Engine().GetIndexEntry(0, name, CodeOf(kind), object, CodeOf(navigation)) : 0;
    });
}

LONG K5_AddRecord(RecordKind kind, int reuse, CDataBaseObject* object)
{
    return GuardedWrite<LONG>(0, [&]() -> LONG {
        return Engine().AddRecord(CodeOf(kind), reuse, RecordRef(object));
    });
}

int K5_UpdateRecord(LONG number, RecordKind kind, CDataBaseObject* object, int keepLinks)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().UpdateRecord(number, CodeOf(kind), RecordRef(object), keepLinks);
    });
}

int K5_GetRecord(LONG number, RecordKind kind, RecordRef object, int option, Navigation navigation)
{
    return Guarded<int>(0, [&]() -> int {
        return Engine().GetRecord(number, CodeOf(kind), object, option, CodeOf(navigation));
    });
}

LONG K5_AddRecord(RecordKind kind, int reuse, RecordRef object)
{
    return GuardedWrite<LONG>(0, [&]() -> LONG {
        return Engine().AddRecord(CodeOf(kind), reuse, object);
    });
}

int K5_UpdateRecord(LONG number, RecordKind kind, RecordRef object, int keepLinks)
{
    return GuardedWrite<int>(0, [&]() -> int {
        return Engine().UpdateRecord(number, CodeOf(kind), object, keepLinks);
    });
}

int K5_LoadIndividual(LONG number, CIndividual* individual, int level)
{
    return Guarded<int>(0, [&]() -> int {
        return individual ? Engine().LoadIndividual(number, *individual, level) : 0;
    });
}
