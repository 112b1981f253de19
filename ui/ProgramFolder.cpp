// ui/ProgramFolder.cpp
// See ProgramFolder.h.
#include "ui/ProgramFolder.h"

#include <windows.h>

#include <vector>

// Asks for the program's path with a buffer that doubles from MAX_PATH, since a result as long as
// the buffer means it was cut off. Cuts the path after its last separator and gives up with an
// empty text once a buffer of at least 32768 characters is too small.
std::wstring GetProgramFolder()
{
    // Long paths: grow the buffer until the name fits.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), (DWORD)buf.size());
        if (n == 0)
            return std::wstring();
        if (n < buf.size()) {
            std::wstring path(buf.data(), n);
            const size_t slash = path.find_last_of(L"\\/");
            return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
        }
        if (buf.size() >= 32768)
            return std::wstring();
        buf.resize(buf.size() * 2);
    }
}
