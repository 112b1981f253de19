// base/SafeReplace.cpp
// Temp file beside a target, replacing it only when complete (see
// SafeReplace.h).
#include "base/SafeReplace.h"

#include "winshim/DiskSpace.h"

namespace {
uint64_t g_writeLimit = UINT64_MAX;   // SetReplacementWriteLimit
}

void SetReplacementWriteLimit(uint64_t bytes) { g_writeLimit = bytes; }

DWORD CReplacementFile::Create(const std::wstring& target)
{
    // Drops a temp file left by an earlier Create, so one object can serve several targets in
    // turn.
    Discard();
    std::wstring folder = FolderOf(target);
    // A bare name gets the current folder, which keeps the temp file on the target's volume, where
    // the final move is a plain rename.
    if (folder.empty())
        folder = L".\\";
    wchar_t name[MAX_PATH + 16];
    // GetTempFileNameW creates the file new under a unique name (keeps (3)).
    if (folder.size() > MAX_PATH - 14 || !GetTempFileNameW(folder.c_str(), L"kyv", 0, name))
        return GetLastError() ? GetLastError() : ERROR_PATH_NOT_FOUND;
    m_temp = name;
    // GetTempFileNameW has already made the file, hence TRUNCATE_EXISTING; share mode 0 keeps
    // others out until the sink closes it.
    HANDLE h = CreateFileW(m_temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Taken before Discard, whose DeleteFileW can overwrite the thread's last error.
        DWORD e = GetLastError();
        Discard();
        return e ? e : ERROR_OPEN_FAILED;
    }
    m_sink.Attach(h);
    m_sink.SetLimit(g_writeLimit);
    m_target = target;
    return 0;
}

DWORD CReplacementFile::Commit()
{
    if (m_temp.empty())
        return ERROR_INVALID_HANDLE;
    // A write error kept by the sink stops the commit even when the caller ignored it.
    DWORD error = m_sink.LastError();
    if (!error && !m_sink.Flush())
        error = m_sink.LastError();
    // Must precede the move: the handle shares nothing, so the open file could not be renamed.
    m_sink.Close();
    if (!error && !MoveFileExW(m_temp.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED;
    if (error) {
        Discard();
        return error;
    }
    m_temp.clear();
    return 0;
}

void CReplacementFile::Discard()
{
    m_sink.Close();
    if (!m_temp.empty())
        DeleteFileW(m_temp.c_str());
    m_temp.clear();
}

std::wstring FolderOf(const std::wstring& path)
{
    // A colon also ends the folder part: "C:tree.kyv" splits into "C:" and "tree.kyv".
    size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring FileNameOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

uint64_t FreeBytesInFolder(const std::wstring& folder)
{
    uint64_t free = 0;
    if (!GetDiskFreeSpaceExWrap(folder.empty() ? nullptr : folder.c_str(), &free, nullptr, nullptr))
        return UINT64_MAX;
    return free;
}
