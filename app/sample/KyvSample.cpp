// app/sample/KyvSample.cpp
// KyvSample.exe <path> [persons]: writes the sample family file (see
// SampleFamily.h) at <path>, with generated families up to [persons]
// individuals when given, opening on a man with parents, a wife and
// children. It reads its date words from KyvolonEN.dll
// beside it and carries the Japanese era table itself. Exit code 0 on
// success.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "app/sample/SampleFamily.h"
#include "dates/DateLibrary.h"
#include "text/LangStrings.h"
#include "db/engine/K5.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fwprintf(stderr, L"usage: KyvSample <family file> [persons]\n");
        return 2;
    }
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, n < MAX_PATH ? n : 0);
    folder.erase(folder.find_last_of(L'\\') + 1);
    HMODULE strings = LoadLibraryExW((folder + L"KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    InstallLanguageStringLoader();
    InitDateLibrary(TRUE, 0x09, strings, GetModuleHandleW(nullptr));
    K5_InstallRecordCalls();
    int persons = argc > 2 ? _wtoi(argv[2]) : 0;
    SampleFamilyInfo info;
    // The program opens the file on the father of the ten children: his
    // parents, his wife and their children fill the first screen.
    bool ok = BuildSampleFamilyFile(argv[1], persons, &info) && SetSampleOpeningPerson(argv[1], info.tenChildrenFather);
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    if (strings)
        FreeLibrary(strings);
    wprintf(L"%ls: %d individuals, %d marriages%ls\n", argv[1], info.persons, info.marriages, ok ? L"" : L" (FAILED)");
    return ok ? 0 : 1;
}
