// db/engine/FileAccess.cpp
// Win32 implementation of the engine's file interface: one handle per open
// file, positioned reads and writes (one system call each), no buffering of
// our own.
#include "db/engine/FileAccess.h"

#include <windows.h>

#include "base/ScopedHandles.h"

namespace {

// An opener turns a path and a mode into a handle, and the file object built on it keeps that
// handle for its lifetime. Reads, writes and cuts first move the handle's single file pointer, so
// two threads must not use one object at the same time. Failures come back as return values: 0
// bytes, false, -1 or null.
class CWin32File : public IFileAccess {
public:
    explicit CWin32File(HANDLE h) : m_handle(h) {}

    // Positioned by seeking first: a read or write with an OVERLAPPED
    // offset costs a round trip to the Wine server, a seek does not.
    uint32_t ReadAt(int64_t pos, void* buf, uint32_t len) override
    {
        // A failed seek gives 0, just as the end of the file does, so the count alone does not
        // tell them apart.
        if (!Seek(pos)) return 0;
        DWORD got = 0;
        if (!ReadFile(m_handle.Get(), buf, len, &got, nullptr)) return 0;
        return got;
    }

    bool WriteAt(int64_t pos, const void* buf, uint32_t len) override
    {
        if (!Seek(pos)) return false;
        DWORD put = 0;
        // A short write counts as failure, though the bytes that did go out may already have
        // changed the file.
        return WriteFile(m_handle.Get(), buf, len, &put, nullptr) && put == len;
    }

    bool Flush() override { return FlushFileBuffers(m_handle.Get()) != 0; }

    int64_t Size() override
    {
        LARGE_INTEGER li;
        return GetFileSizeEx(m_handle.Get(), &li) ? (int64_t)li.QuadPart : -1;
    }

    bool Truncate(int64_t size) override
    {
        const int64_t now = Size();
        if (now < 0) return false;
        // Without this return, SetEndOfFile would lengthen the file when size lies beyond its end.
        if (size >= now) return true;
        return Seek(size) && SetEndOfFile(m_handle.Get());
    }

private:
    bool Seek(int64_t pos)
    {
        LARGE_INTEGER li;
        li.QuadPart = pos;
        return pos >= 0 && SetFilePointerEx(m_handle.Get(), li, nullptr, FILE_BEGIN);
    }

    scoped::File m_handle;
};

class CWin32Opener : public IFileOpener {
public:
    std::unique_ptr<IFileAccess> Open(const std::wstring& path, FileOpenMode mode) override
    {
        DWORD access = GENERIC_READ | GENERIC_WRITE;
        DWORD share = FILE_SHARE_READ;
        DWORD disposition = OPEN_EXISTING;
        switch (mode) {
        case FileOpenMode::CreateAlways: share = 0; disposition = CREATE_ALWAYS; break;
        case FileOpenMode::ReadOnly: access = GENERIC_READ; break;
        case FileOpenMode::ReadWrite: break;
        case FileOpenMode::OpenAlways: disposition = OPEN_ALWAYS; break;
        // Write sharing is needed here: without it the open fails while another handle has the
        // file open for writing.
        case FileOpenMode::Probe: access = GENERIC_READ; share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
        }
        HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return nullptr;
        return std::unique_ptr<IFileAccess>(new CWin32File(h));
    }

    bool Remove(const std::wstring& path) override
    {
        if (DeleteFileW(path.c_str())) return true;
        const DWORD code = GetLastError();
        // A missing file or folder counts as success, so removing twice does no harm.
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    }

    bool Exists(const std::wstring& path) override
    {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
};

} // namespace

std::wstring CompanionPathFor(const std::wstring& path, wchar_t letter)
{
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    // A dot before the last slash belongs to a folder: in "C:\a.b\tree" the dot is at 4 and the
    // slash at 6, so 'l' gives "C:\a.b\tree.kyl". A trailing dot is kept: "tree." becomes
    // "tree..kyl".
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) || dot + 1 == path.size())
        return path + L".ky" + std::wstring(1, letter);
    return path.substr(0, path.size() - 1) + std::wstring(1, letter);
}

IFileOpener& DefaultFileOpener()
{
    static CWin32Opener opener;
    return opener;
}
