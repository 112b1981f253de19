// exchange/OldFileConverter.cpp
// The conversion's course: asking, naming, the in-place rename, creating the
// new file, the passes, and the end with its clean-up (see
// OldFileConverter.h for the states and invariants).
#include "exchange/OldFileConverter.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "db/engine/CommitJournal.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/K5.h"
#include "db/model/BuiltInTables.h"
#include "exchange/OldFileReader.h"
#include "lang/KyvRes.h"

#include <cwctype>

namespace {

bool SamePathNoCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), (int)a.size(), b.c_str(), (int)b.size(), TRUE) == CSTR_EQUAL;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

COldFileConverter::COldFileConverter(IOldFileConversionHost& host) : m_host(host) {}

COldFileConverter::~COldFileConverter()
{
    if (m_engine) {
        K5_SetEngine(m_previousEngine);
        m_engine.reset();
    }
}

std::wstring COldFileConverter::FreeCopyName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    const bool hasExt = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    const std::wstring stem = hasExt ? path.substr(0, dot) : path;
    const std::wstring ext = hasExt ? path.substr(dot) : std::wstring();
    for (int n = 1; n < 1000; ++n) {
        std::wstring name = stem + (n == 1 ? std::wstring(L"(KYV4)") : L"(KYV4 " + std::to_wstring(n) + L")") + ext;
        if (!FileExists(name)) return name;
    }
    return std::wstring();
}

bool COldFileConverter::MoveToCopyName()
{
    m_reader->Close();
    // An existing copy name is never deleted: the next free one is taken.
    m_copyPath = FreeCopyName(m_oldPath);
    if (m_copyPath.empty() || !MoveFileW(m_oldPath.c_str(), m_copyPath.c_str())) {
        m_copyPath.clear();
        return false;
    }
    m_reader.reset(new COldFileReader(m_copyPath));
    if (m_reader->Open() != 1) {
        MoveFileW(m_copyPath.c_str(), m_oldPath.c_str());
        m_copyPath.clear();
        return false;
    }
    return true;
}

bool COldFileConverter::CreateNewFile()
{
    {
        CFamilyFile creator;
        creator.SetFileOpener(m_opener);
        if (!creator.CreateDefault(m_newPath)) return false;
    }
    m_engine.reset(new CFamilyFile());
    m_engine->SetFileOpener(m_opener);
    // The built-in event types are added in the batch with the records
    // (Convert), where a refused write is seen.
    if (m_engine->Open(m_newPath, kFileCurrent, 0) < 1) {
        m_engine.reset();
        return false;
    }
    m_engine->InvalidateIndexes();
    m_previousEngine = K5_SetEngine(m_engine.get());
    return true;
}

void COldFileConverter::Undo()
{
    if (m_engine) {
        K5_SetEngine(m_previousEngine);
        m_engine->Close();
        m_engine.reset();
    }
    if (!m_newPath.empty()) {
        // The new file, and a commit journal a refused write left beside it,
        // go through the disk they were made on.
        IFileOpener& disk = m_opener ? *m_opener : DefaultFileOpener();
        disk.Remove(m_newPath);
        disk.Remove(CCommitJournal::PathFor(m_newPath));
    }
    if (m_inPlace && !m_copyPath.empty()) {
        m_reader->Close();
        MoveFileW(m_copyPath.c_str(), m_oldPath.c_str());
        m_copyPath.clear();
    }
}

bool COldFileConverter::FailWrite()
{
    const std::wstring made = m_newPath;
    Undo();
    CString text;
    text.FormatMessage(LoadStringText(IDS_OLD_WRITE_FAILED).c_str(), made.c_str());
    m_host.Tell((const wchar_t*)text);
    return false;
}

bool COldFileConverter::StopRequested()
{
    if (m_stopped) return true;
    if (m_progress && m_progress->IsCancelled()) {
        // Yes stops after this record; No goes on.
        if (m_host.ConfirmStop()) m_stopped = true;
    }
    return m_stopped;
}

void COldFileConverter::Step(int32_t current)
{
    // The position moves every quarter second, or at every 31st record.
    const DWORD now = GetTickCount();
    if (++m_sinceStep >= 31 || now - m_lastStep >= 250) {
        m_sinceStep = 0;
        m_lastStep = now;
        if (m_progress) m_progress->SetPosition(current);
    }
}

bool COldFileConverter::Convert(const std::wstring& oldPath)
{
    m_oldPath = oldPath;
    m_newPath.clear();
    m_copyPath.clear();
    m_losses = OldConversionLosses();
    m_keptCopy = m_stopped = false;
    m_reader.reset(new COldFileReader(oldPath));
    if (m_reader->Open() != 1) return false;
    const std::string& version = m_reader->VersionText();
    m_kind = _stricmp(version.c_str(), "300") == 0 ? 102 : 103;
    const bool v4 = m_kind == 103;

    if (!m_host.Ask(oldPath, v4, m_reader->LiveCount(kOldIndividual))) return false;
    std::wstring chosen = oldPath;
    if (!m_host.ChooseNewPath(chosen) || chosen.empty()) return false;
    m_newPath = chosen;
    m_inPlace = SamePathNoCase(m_newPath, m_oldPath);
    if (m_inPlace && !MoveToCopyName()) {
        m_newPath.clear();
        return false;
    }
    if (!CreateNewFile()) return FailWrite();

    m_eventTypeMap.assign((size_t)m_reader->Highest(kOldEventType) + 1, 0);
    m_progress = m_host.BeginProgress(m_newPath, m_oldPath, v4,
                                      m_reader->LiveCount(kOldIndividual), m_reader->LiveCount(kOldMarriage));
    K5_BeginBatch();
    int builtIn = 0;
    for (int i = 0; i < GetDefaultEventTypeCount(); ++i) builtIn += GetDefaultEventType(i) ? 1 : 0;
    const bool typesAdded = m_engine->AddDefaultEventTypes() == builtIn;
    if (typesAdded) RunPasses();
    K5_EndBatch();
    // A refused write leaves the engine failed: the new file is incomplete.
    // The end of the batch writes the header but does not say whether it
    // could: written once more, its result is read (keeps (5)).
    const bool headerWritten = !m_engine->HasFailed() && K5_SaveHeader() == 1;
    m_engine->FlushFile();
    const bool failed = m_engine->HasFailed() || !headerWritten || !typesAdded;

    K5_SetEngine(m_previousEngine);
    m_engine->Close();
    m_engine.reset();
    m_host.Finish();
    m_progress = nullptr;

    if (failed) return FailWrite();
    if (m_stopped) {
        Undo();
        return false;
    }
    if (m_inPlace) {
        m_reader->Close();
        // Keeps (2) and (4): with a loss, or without a Recycle Bin, the old
        // file stays under its copy name.
        if (m_losses.Total() == 0 && m_host.Recycle(m_copyPath)) {
            m_keptCopy = false;
        } else {
            m_keptCopy = true;
        }
    }
    if (m_losses.Total() > 0 || m_keptCopy) {
        CString text;
        const std::wstring& kept = m_inPlace ? m_copyPath : m_oldPath;
        if (m_losses.Total() > 0)
            text.FormatMessage(LoadStringText(IDS_OLD_LOSSES).c_str(), m_losses.records, m_losses.dates,
                               m_losses.chains, kept.c_str());
        else
            text.FormatMessage(LoadStringText(IDS_OLD_COPY_KEPT).c_str(), kept.c_str());
        m_host.Tell((const wchar_t*)text);
    }
    return true;
}

void COldFileConverter::RunPasses()
{
    RepositoryPass();
    if (!m_stopped) SourcePass();
    if (!m_stopped && m_kind == 103) EventTypePass();
    if (!m_stopped) RecordsPass();
    if (!m_stopped) HeaderPass();
}
