// db/engine/FamilyFile.cpp
// The record layer: opening, creating and closing the family file as a
// whole, and finding live record numbers by kind and navigation code.
// States and invariants: FamilyFile.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/EngineServices.h"
#include "db/engine/ListedState.h"
#include "lang/KyvRes.h"

#include "base/FileChecks.h"

#include <windows.h>

namespace {

// Deletes the companion files of a family file: the files named by
// CompanionPathFor with 'r', 's', 'm', 'l' (the change log) and 'j' (the
// commit journal), never the file itself.
void DeleteCompanions(const wchar_t* path)
{
    const std::wstring family(path ? path : L"");
    if (family.empty()) return;
    for (wchar_t c : {L'r', L's', L'm', L'l', L'j'}) {
        const std::wstring companion = CompanionPathFor(family, c);
        if (companion != family) DeleteFileW(companion.c_str());
    }
}

bool IsOnCdRom(const std::wstring& path)
{
    wchar_t root[MAX_PATH];
    if (path.size() < 2 || path[1] != L':') return false;
    wsprintfW(root, L"%c:\\", path[0]);
    return GetDriveTypeW(root) == DRIVE_CDROM;
}

// The system's text for an error code, inserts ignored.
std::wstring SystemErrorText(DWORD code)
{
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, (LPWSTR)&buf, 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
    if (buf) LocalFree(buf);
    return text;
}

// The fixed-size type and highest-number header word of a GetRIN kind.
bool RinKindType(int rinKind, int* type)
{
    switch (rinKind) {
    case CodeOf(kRinIndividual): *type = kTypeIndividual; return true;
    case CodeOf(kRinMarriage): *type = kTypeMarriage; return true;
    case CodeOf(kKindSource): *type = kTypeSource; return true;
    case CodeOf(kKindRepository): *type = kTypeRepository; return true;
    default: return false;
    }
}

} // namespace

void CFamilyFile::DeleteCompanionFiles(const wchar_t* path) { DeleteCompanions(path); }

CFamilyFile::CFamilyFile() = default;

CFamilyFile::~CFamilyFile()
{
    Close();
    InvalidateIndexes();
}

int CFamilyFile::Open(const std::wstring& path, FileKind fileKind, int addDefaults)
{
    (void)fileKind;
    const int r = OpenFile(path, addDefaults, false);
    // Damage: the caller's result says so too; the message names the way
    // out. Words the blocks settled: said once, at this open, since the
    // next header write puts the settled values into the file.
    const UINT id = r == 2 ? IDS_FILE_DAMAGED : r == 1 && IsSettled() ? IDS_FILE_SETTLED : 0;
    if (id) {
        std::wstring text = EngineLoadString(id);
        const size_t at = text.find(L"%s");
        if (at != std::wstring::npos) text.replace(at, 2, path);
        EngineMessageText(text, 0, r == 2 ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
    }
    return r;
}

int CFamilyFile::OpenForRepair(const std::wstring& path) { return OpenFile(path, 0, true); }

int CFamilyFile::OpenForCheck(const std::wstring& path, int readOnly)
{
    return OpenFile(path, 0, !readOnly, readOnly != 0);
}

int CFamilyFile::OpenFile(const std::wstring& path, int addDefaults, bool forRepair, bool readOnlyWanted)
{
    m_fileKind = kFileCurrent;
    // The open mode belongs to the file being opened: a probe of an earlier
    // file does not carry over to it.
    m_readOnlyState = 0;
    // A file that is not on the disk is left to the opener (tests open
    // files held in memory); one on the disk opens read-only when it cannot
    // be written or lies on a CD-ROM drive.
    bool onDisk = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    bool readOnly = readOnlyWanted || (onDisk && (FileAccess(path.c_str(), 2) != 0 || IsOnCdRom(path)));
    SetLastError(0);
    int r = OpenStore(path, readOnly ? 1 : 0, forRepair);
    if (r != 1) {
        if (r == -2) {
            DWORD code = GetLastError();
            if (code != 0) EngineMessageText(SystemErrorText(code), IDS_ENG_CAPTION_ERROR, 0x40);
            return 0;
        }
        return -1;
    }
    m_path = path;
    // The change log lies beside the file: the extension's last letter 'l'.
    std::wstring log = path;
    log.back() = L'l';
    SetChangeLogPath(log);
    if (addDefaults && HeaderWord(FindRecordType(kTypeEventType)->slot + hdr::kSlotHighest) < 1) {
        BeginWrite();  // one commit (FamilyFileStore.h, BeginWrite)
        AddDefaultEventTypes();
        EndWrite();
    }
    InvalidateIndexes();
    return IsDamaged() ? 2 : 1;
}

int CFamilyFile::Create(const std::wstring& path)
{
    m_fileKind = kFileCurrent;
    if (CreateNew(path) != 1) return 0;
    DeleteCompanions(path.c_str());
    return 1;
}

int CFamilyFile::Close()
{
    if (IsOpen() && IsModified() && !IsReadOnly()) SetModificationCount(GetModificationCount() + 1);
    CloseHandleAndSaveHeader();
    m_readOnlyState = 0;
    m_alpha.clear();
    m_alphaPlaces.clear();
    m_alphaStale = 1;
    return 1;
}

const wchar_t* CFamilyFile::GetFileName()
{
    m_returnedPath = m_path;
    return m_returnedPath.c_str();
}

int32_t CFamilyFile::GetRIN(int32_t n, int rinKind, int nav)
{
    int type = 0;
    if (RinKindType(rinKind, &type)) {
        const RecordTypeInfo* info = FindRecordType(type);
        int32_t highest = HeaderWord(info->slot + hdr::kSlotHighest);
        uint8_t rec[kMaxRecordSize];
        // Each step moves one number in one direction: bounded by (2), and
        // counted in 64 bits so that the bound holds at the largest number.
        for (int64_t steps = 0; steps <= (int64_t)highest + 1; ++steps) {
            n = ApplyNavigation(n, highest, nav);
            if (n < 1 || n > highest) return 0;
            if (GetListedState(*this, type, n, rec) == 1) return n;
            if (nav == CodeOf(kNavExact)) return 0;
            if (nav == CodeOf(kNavThisOrNext)) nav = CodeOf(kNavNext);
            else if (nav == CodeOf(kNavThisOrPrevious)) nav = CodeOf(kNavPrevious);
        }
        return 0;
    }
    switch (rinKind) {
    case CodeOf(kRinAlphaPosition):
    case CodeOf(kRinAlphaName):
        if (m_alphaStale && !BuildAlphaIndex()) return 0;
        return ApplyNavigation(n, AlphaCount(), nav);
    case CodeOf(kRinByName):
        return 0;  // takes a name text: GetRINByName
    case CodeOf(kRinDeletedIndividual):
        return NextDeletedIndividual(n);
    case CodeOf(kRinDeletedMarriage):
        return NextDeletedMarriage(n);
    default:
        EngineMessage(IDS_ENG_UNKNOWN_TYPE_GETRIN, IDS_ENG_CAPTION_YO, 0);
        return 0;
    }
}

int32_t CFamilyFile::ResolveId(int32_t n, int kind, int nav)
{
    switch (kind) {
    case CodeOf(kKindIndividual): return GetRIN(n, CodeOf(kRinIndividual), nav);
    case CodeOf(kKindMarriage): return GetRIN(n, CodeOf(kRinMarriage), nav);
    case CodeOf(kRinByName): case CodeOf(kRinAlphaPosition): case CodeOf(kRinAlphaName):
    case CodeOf(kKindSource): case CodeOf(kKindRepository):
        return GetRIN(n, kind, nav);
    default:
        return n;
    }
}

int CFamilyFile::GetActiveRecordCount(int kind)
{
    if (kind == CodeOf(kKindIndividual)) return LiveIndividuals();
    if (kind == CodeOf(kKindMarriage)) return LiveMarriages();
    EngineMessage(IDS_ENG_BAD_TYPE, IDS_ENG_CAPTION_ACTIVE_COUNT, MB_ICONEXCLAMATION);
    return -1;
}
