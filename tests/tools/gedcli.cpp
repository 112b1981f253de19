// tests/tools/gedcli.cpp
// The tests' GEDCOM tool, without a window:
//   gedcli export FAMILY.kyv OUT.ged [--version 55|40] [--charset utf8|unicode|ansel|ansi]
//          [--dest N] [--no-notes] [--no-sources] [--no-media] [--no-address]
//          [--no-ordinances] [--no-living] [--confidential] [--names-of-living]
//   gedcli check FILE.ged [MORE VOLUMES...]
//   gedcli import IN.ged NEW.kyv
//   gedcli roundtrip IN.ged DIR
// Export writes the whole family file (every option on unless switched off,
// private notes and confidential events only with --confidential), checks
// the written volumes with the structural checker and prints the counts;
// check runs the checker alone. Import reads a GEDCOM file into a new
// family file and prints the counts and the report; roundtrip runs the
// round trip of tests/tools/GedcomRoundTrip.h in DIR and prints its
// problems. Questions are answered with No / Cancel.
// The exit code is 0 on success, 1 on a failed export or a problem found,
// 2 for a wrong command line.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "afx/AfxModule.h"
#include "dates/DateLibrary.h"
#include "dates/DateServices.h"
#include "db/engine/K5.h"
#include "db/model/BuiltInTables.h"
#include "exchange/GedcomExporter.h"
#include "search/SearchServices.h"
#include "tests/tools/GedcomCheck.h"
#include "tests/tools/GedcomRoundTrip.h"
#include "text/LangStrings.h"
#include "ui/Options.h"

namespace {

// Messages go to the error stream; every question is answered No / Cancel.
class ConsoleHost : public IGedcomExportHost {
public:
    int Ask(UINT id, const std::wstring& text, UINT type) override
    {
        fwprintf(stderr, L"gedcli: %ls\n", text.c_str());
        return IGedcomExportHost::Ask(id, text, type);
    }
};

int Usage()
{
    fwprintf(stderr, L"usage: gedcli export FAMILY.kyv OUT.ged [options] | gedcli check FILE.ged [VOLUMES...]\n"
                     L"       gedcli import IN.ged NEW.kyv | gedcli roundtrip IN.ged DIR\n");
    return 2;
}

std::wstring Folder()
{
    wchar_t exe[MAX_PATH];
    std::wstring path(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

int Check(const std::vector<std::wstring>& files)
{
    const std::vector<std::string> problems = CheckGedcomFiles(files);
    for (const std::string& p : problems) fprintf(stderr, "gedcli: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

// The strings, the date library and the start-up tables, loaded as the
// program loads them (from the build's bin folder).
void LoadLibraries()
{
    const std::wstring bin = Folder();
    HMODULE strings = LoadLibraryExW((bin + L"KyvolonEN.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE program = LoadLibraryExW((bin + L"Kyvolon.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    InstallLanguageStringLoader();
    if (strings) AfxSetResourceHandle(strings);
    SetLanguageUI(L"EN");
    InitDateLibrary(TRUE, 0x09, strings, program);
    // The program's start-up tables: a new family file gets the built-in
    // event types with their sentences, as File > Import GEDCOM gives them.
    LoadStartupTables();
}

// Text to the error stream whole, as UTF-8 (the C library's wide output
// keeps only ASCII); a console is switched to UTF-8 output first.
void Echo(const std::wstring& text)
{
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, done = 0;
    fflush(stderr);
    if (GetConsoleMode(h, &mode)) SetConsoleOutputCP(CP_UTF8);
    const int need = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    if (need <= 0) return;
    std::string bytes((size_t)need, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], need, nullptr, nullptr);
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
}

int Import(const std::wstring& ged, const std::wstring& kyv)
{
    LoadLibraries();
    GetOptions().m_nShowORV = 1;
    const GedcomImportOutcome r = ImportIntoNewFamilyFile(ged, kyv);
    if (!r.created) {
        fwprintf(stderr, L"gedcli: cannot make %ls\n", kyv.c_str());
        return 1;
    }
    wprintf(L"complete %d\nindividuals %ld\nmarriages %ld\nsources %ld\nrepositories %ld\nerrors %d\nnot kept %d\n",
            r.ok, r.individuals, r.marriages, r.sources, r.repositories, r.errors, r.notKept);
    fflush(stdout);
    Echo(r.report);
    return r.ok ? 0 : 1;   // 1: the input could not be read whole (no file, no header, cancelled)
}

int RoundTrip(const std::wstring& ged, const std::wstring& dir)
{
    LoadLibraries();
    GetOptions().m_nShowORV = 1;
    const std::vector<std::string> problems = GedcomRoundTrip(ged, dir);
    for (const std::string& p : problems) printf("%s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

int Main(int argc, wchar_t** argv);

} // namespace

namespace {

int Main(int argc, wchar_t** argv)
{
    if (argc < 3) return Usage();
    const std::wstring command = argv[1];
    if (command == L"check") return Check(std::vector<std::wstring>(argv + 2, argv + argc));
    if (command == L"import" && argc == 4) return Import(argv[2], argv[3]);
    if (command == L"roundtrip" && argc == 4) return RoundTrip(argv[2], argv[3]);
    if (command != L"export" || argc < 4) return Usage();

    GedcomOptions o;
    o.notes = o.sources = o.multimedia = o.address = o.ordinances = o.living = 1;
    for (int i = 4; i < argc; ++i) {
        const std::wstring a = argv[i];
        const wchar_t* next = i + 1 < argc ? argv[i + 1] : L"";
        if (a == L"--version") { o.version = wcscmp(next, L"40") == 0 ? 0 : 1; ++i; }
        else if (a == L"--charset") {
            const std::wstring c = next;
            o.charset = c == L"unicode" ? 1 : c == L"ansel" ? 2 : c == L"ansi" ? 3 : 0;
            ++i;
        }
        else if (a == L"--dest") { o.destination = _wtoi(next); ++i; }
        else if (a == L"--no-notes") o.notes = 0;
        else if (a == L"--no-sources") o.sources = 0;
        else if (a == L"--no-media") o.multimedia = 0;
        else if (a == L"--no-address") o.address = 0;
        else if (a == L"--no-ordinances") o.ordinances = 0;
        else if (a == L"--no-living") o.living = 0;
        else if (a == L"--names-of-living") o.namesOfLiving = 1;
        else if (a == L"--confidential") o.confidential = 1;
        else return Usage();
    }
    if (o.destination == kDestHandheld) {
        fwprintf(stderr, L"gedcli: destination 6 writes no file\n");
        return 2;
    }

    LoadLibraries();
    GetOptions().m_nShowORV = o.ordinances ? 1 : 0;

    const std::wstring family = argv[2], out = argv[3];
    if (K5_OpenFile(family.c_str(), kFileCurrent) < 1) {
        fwprintf(stderr, L"gedcli: cannot open %ls\n", family.c_str());
        return 1;
    }
    ConsoleHost host;
    CGedcomExporter exporter;
    exporter.m_options = o;
    exporter.SetHost(&host);
    int ok = exporter.OpenOutput(out, family);
    if (ok) {
        exporter.m_outputPathText = out;
        ok = exporter.Run(nullptr, nullptr);
    }
    K5_CloseFile(family.c_str());
    wprintf(L"individuals %ld\nfamilies %ld\nvalues cut %d\nvolumes %d\n", exporter.m_nIndividualsWritten,
            exporter.m_nFamiliesWritten, exporter.m_nCut, (int)exporter.m_volumes.size());
    if (!ok) {
        fwprintf(stderr, L"gedcli: the export failed\n");
        return 1;
    }
    return Check(exporter.m_volumes);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int result = argv ? Main(argc, argv) : 2;
    LocalFree(argv);
    return result;
}
