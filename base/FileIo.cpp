// base/FileIo.cpp
// Positioned reads and writes (see FileIo.h).
#include "base/FileIo.h"

#include <string>

#include "base/ScopedHandles.h"

namespace fileio {

bool SeekTo(HANDLE h, uint64_t offset)
{
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)offset;
    return SetFilePointerEx(h, li, nullptr, FILE_BEGIN) != 0;
}

bool ReadAt(HANDLE h, uint64_t offset, void* p, size_t n)
{
    DWORD got = 0;
    return n <= MAXDWORD && SeekTo(h, offset) && ReadFile(h, p, (DWORD)n, &got, nullptr) && got == n;
}

bool WriteAt(HANDLE h, uint64_t offset, const void* p, size_t n)
{
    DWORD put = 0;
    return n <= MAXDWORD && SeekTo(h, offset) && WriteFile(h, p, (DWORD)n, &put, nullptr) && put == n;
}

DWORD OverwriteFileSafely(const wchar_t* path, const void* p, size_t n)
{
    if (!path || !*path)
        return ERROR_INVALID_NAME;
    std::wstring target(path);
    size_t slash = target.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring(L".") : target.substr(0, slash + 1);
    wchar_t temp[MAX_PATH];
    if (!::GetTempFileNameW(folder.c_str(), L"~JX", 0, temp))
        return ::GetLastError();
    DWORD error = 0;
    {
        scoped::File file(::CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            error = ::GetLastError();
        const uint8_t* at = static_cast<const uint8_t*>(p);
        size_t left = n;
        while (!error && left > 0) {
            DWORD chunk = left > 0x10000000 ? 0x10000000 : (DWORD)left, done = 0;
            if (!::WriteFile(file.Get(), at, chunk, &done, nullptr) || done == 0)
                error = ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
            at += done;
            left -= done;
        }
        if (!error && !::FlushFileBuffers(file.Get()))
            error = ::GetLastError();
    }
    if (!error && !::MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ::GetLastError();
    if (error)
        ::DeleteFileW(temp);
    return error;
}

} // namespace fileio
