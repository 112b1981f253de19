// tests/app/helpers/AddOnRecorder.cpp
// The add-on library of the add-on tests: its KYV5AddOn appends to the file
// named by KYV_ADDON_LOG (UTF-8) the record's size, file text and both
// record numbers, and whether the family file could be opened for
// exclusive use during the call (only while the program has closed it).
// With KYV_ADDON_DELETE set it deletes the family file, so the program
// cannot open it again.
#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/app/helpers/HelperText.h"

namespace {

struct Record {
    uint32_t size;
    const wchar_t* file;
    int32_t individual;
    int32_t marriage;
};

} // namespace

extern "C" __declspec(dllexport) void KYV5AddOn(Record* record)
{
    wchar_t log[1024] = {};
    if (!record || !GetEnvironmentVariableW(L"KYV_ADDON_LOG", log, 1024))
        return;
    const std::wstring file = record->file ? record->file : L"";
    bool closed = false;
    if (!file.empty()) {
        HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        closed = h != INVALID_HANDLE_VALUE;
        if (closed)
            CloseHandle(h);
    }
    if (GetEnvironmentVariableW(L"KYV_ADDON_DELETE", nullptr, 0) && !file.empty())
        DeleteFileW(file.c_str());
    const std::string text = "size=" + std::to_string(record->size) + "\nfile=" + Utf8(file) +
                             "\nindividual=" + std::to_string(record->individual) +
                             "\nmarriage=" + std::to_string(record->marriage) + "\nclosed=" + (closed ? "1" : "0") +
                             "\n";
    AppendToLog(log, text);
}
