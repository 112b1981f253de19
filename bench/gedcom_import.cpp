// bench/gedcom_import.cpp
// Figures of the GEDCOM import. A seeded generator writes GEDCOM 5.5 files
// of 20,000 and 100,000 individuals (names in Latin with accents, Greek,
// Cyrillic and Japanese; births with dates and places; notes over CONC and
// CONT lines; 500 sources with citations; families of two parents and two
// children) in UTF-8, and the larger one also in ANSEL, in UTF-16 and with
// the individuals sorted by surname. Each is imported into a new family
// file and that file exported again; prints seconds, MB/s and individuals
// per second for both. An argument runs only the files whose name holds it
// (e.g. "sorted", "20,000"); a number runs that many people instead (see
// RunSize: "1000000", then "1000000 export"); the argument "huge" runs only the files of
// one record with 50,000 links or sub-records ("huge notes": one shape;
// "huge notes 100000": another count). With the environment variable
// KYV_BENCH_KEEP naming a folder, the re-exported file and the import
// report of each run are kept there (for a byte comparison of two builds).
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFamily.h"
#include "bench/BenchSample.h"
#include "bench/BenchSampler.h"
#include "db/engine/K5.h"
#include "exchange/GedcomCharset.h"
#include "exchange/GedcomExporter.h"
#include "exchange/GedcomImportCommand.h"
#include "search/SearchServices.h"
#include "ui/Options.h"

namespace {

using benchfamily::FileSize;
using benchfamily::Seconds;

const wchar_t* const kSurnames[] = {L"Müller", L"Lefèvre", L"Παπαδόπουλος", L"Соколов", L"田中", L"Øster",
                                    L"Dvořák", L"Nguyễn", L"Иванова", L"Γεωργίου", L"山本", L"Stone"};
const wchar_t* const kGiven[] = {L"Zoë", L"Jürgen", L"Νικόλαος", L"Анна", L"花子", L"José", L"Åsa", L"Chloé"};
const wchar_t* const kPlaces[] = {L"Köln, Deutschland", L"Αθήνα, Ελλάδα", L"Москва, Россия", L"京都市, 日本",
                                  L"Lyon, Rhône, France", L"Kraków, Polska"};
const wchar_t* const kMonths[] = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                  L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};

// One individual's lines (without the families).
std::vector<std::wstring> Person(long i, std::mt19937& rng, std::wstring* surname)
{
    std::vector<std::wstring> l;
    *surname = kSurnames[rng() % 12];
    l.push_back(L"0 @I" + std::to_wstring(i) + L"@ INDI");
    l.push_back(std::wstring(L"1 NAME ") + kGiven[rng() % 8] + L" /" + *surname + L"/");
    l.push_back(i % 2 ? L"1 SEX F" : L"1 SEX M");
    l.push_back(L"1 BIRT");
    l.push_back(L"2 DATE " + std::to_wstring(1 + rng() % 28) + L" " + kMonths[rng() % 12] + L" " +
                std::to_wstring(1700 + rng() % 300));
    l.push_back(std::wstring(L"2 PLAC ") + kPlaces[rng() % 6]);
    l.push_back(L"2 SOUR @S" + std::to_wstring(1 + rng() % 500) + L"@");
    l.push_back(L"3 PAGE p. " + std::to_wstring(rng() % 400));
    if (i % 3 == 0) {
        l.push_back(L"1 NOTE Born in a family of " + std::to_wstring(2 + rng() % 9) + L" children; the parish book ");
        l.push_back(L"2 CONC says more about the farm, the church and the long winter of that year.");
        l.push_back(L"2 CONT Later notes: Ελλάδα, Россия, 日本 and a last line of plain text.");
    }
    return l;
}

// Writes the bytes to the file at path (replacing it); the path.
std::wstring WriteBytes(const std::wstring& path, const std::string& out)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (h != INVALID_HANDLE_VALUE) {
        WriteFile(h, out.data(), (DWORD)out.size(), &written, nullptr);
        CloseHandle(h);
    }
    return path;
}

// Writes the file: the header, the people (sorted by surname when asked),
// the families, the sources; in the character set (GedcomCharset.h).
std::wstring Generate(const std::wstring& path, long people, int charset, bool sorted)
{
    std::mt19937 rng(20261215);
    // The bytes go to the file as they are made (a sorted file is sorted
    // whole first), so that a file of a million people needs little memory.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return path;
    std::string out = GedcomByteOrderMark(charset);
    auto put = [&](const std::wstring& line) {
        EncodeGedcomText(line + L"\r\n", charset, out);
        if (out.size() < (1 << 20)) return;
        DWORD written = 0;
        WriteFile(h, out.data(), (DWORD)out.size(), &written, nullptr);
        out.clear();
    };
    put(L"0 HEAD");
    put(L"1 SOUR BENCH");
    put(std::wstring(L"1 CHAR ") + GedcomCharsetName(charset));
    put(L"1 GEDC");
    put(L"2 VERS 5.5");
    put(L"2 FORM LINEAGE-LINKED");
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> records;
    for (long i = 1; i <= people; ++i) {
        std::wstring surname;
        std::vector<std::wstring> lines = Person(i, rng, &surname);
        const long family = (i - 1) / 4 + 1;
        lines.push_back((i - 1) % 4 < 2 ? L"1 FAMS @F" + std::to_wstring(family) + L"@"
                                         : L"1 FAMC @F" + std::to_wstring(family) + L"@");
        if (sorted) records.push_back({surname, lines});
        else for (const std::wstring& l : lines) put(l);
    }
    if (sorted) std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& r : records)
        for (const std::wstring& l : r.second) put(l);
    for (long f = 1; f <= (people + 3) / 4; ++f) {
        const long first = (f - 1) * 4 + 1;
        put(L"0 @F" + std::to_wstring(f) + L"@ FAM");
        put(L"1 HUSB @I" + std::to_wstring(first) + L"@");
        if (first + 1 <= people) put(L"1 WIFE @I" + std::to_wstring(first + 1) + L"@");
        for (long c = first + 2; c <= first + 3 && c <= people; ++c) put(L"1 CHIL @I" + std::to_wstring(c) + L"@");
        put(L"1 MARR");
        put(L"2 DATE " + std::to_wstring(1720 + f % 280));
    }
    for (int s = 1; s <= 500; ++s) {
        put(L"0 @S" + std::to_wstring(s) + L"@ SOUR");
        put(L"1 TITL Kirchenbuch Nr. " + std::to_wstring(s));
        put(L"1 AUTH Pfarramt");
    }
    put(L"0 TRLR");
    DWORD written = 0;
    WriteFile(h, out.data(), (DWORD)out.size(), &written, nullptr);
    CloseHandle(h);
    return path;
}

// One record with very many links or sub-records, the shapes whose import
// time must grow with the number of lines alone: one man in `count`
// families, one child in `count` families, one person with `count` events,
// note pointers or citations. UTF-8.
std::wstring GenerateHuge(const std::wstring& path, const char* shape, long count)
{
    std::string out = "0 HEAD\r\n1 SOUR BENCH\r\n1 CHAR UTF-8\r\n1 GEDC\r\n2 VERS 5.5\r\n2 FORM LINEAGE-LINKED\r\n";
    out += "0 @I1@ INDI\r\n1 NAME Jöns /Ström/\r\n1 SEX M\r\n";
    const std::string s = shape;
    for (long i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        if (s == "man") out += "1 FAMS @F" + n + "@\r\n";
        else if (s == "child") out += "1 FAMC @F" + n + "@\r\n";
        else if (s == "events") out += "1 EVEN\r\n2 TYPE Visit\r\n2 DATE " + std::to_string(1800 + i % 200) + "\r\n";
        else if (s == "notes") out += "1 NOTE @N" + std::to_string(1 + i % 100) + "@\r\n";
        else if (s == "citations") out += "1 SOUR @S1@\r\n2 PAGE p. " + n + "\r\n";
    }
    if (s == "man" || s == "child")
        for (long i = 1; i <= count; ++i)
            out += "0 @F" + std::to_string(i) + "@ FAM\r\n1 " + (s == "man" ? "HUSB" : "CHIL") + " @I1@\r\n";
    if (s == "notes")
        for (int i = 1; i <= 100; ++i) out += "0 @N" + std::to_string(i) + "@ NOTE Note " + std::to_string(i) + "\r\n";
    if (s == "citations") out += "0 @S1@ SOUR\r\n1 TITL Mantalslängd\r\n";
    out += "0 TRLR\r\n";
    return WriteBytes(path, out);
}

// Imports the huge-record files (the argument "huge" asks for them, a
// second argument names one shape, a third the count of lines).
void RunHugeRecords(const std::wstring& dir, const char* only, long count)
{
    struct Huge { const char* shape; long count; const char* name; };
    const Huge runs[] = {{"man", 50000, "one man, 50,000 families"},
                         {"child", 50000, "one child, 50,000 families"},
                         {"events", 50000, "50,000 events"},
                         {"notes", 50000, "50,000 note pointers"},
                         {"citations", 50000, "50,000 citations"}};
    for (const Huge& r : runs) {
        if (only && std::strcmp(only, r.shape) != 0) continue;
        const long lines = count ? count : r.count;
        const std::wstring ged = GenerateHuge(dir + L"bench_huge.ged", r.shape, lines);
        const std::wstring kyv = dir + L"bench_huge.kyv";
        DeleteFileW(kyv.c_str());
        if (K5_CreateFile(kyv.c_str()) != 1 || K5_OpenFile(kyv.c_str(), kFileCurrent) != 1) return;
        benchfamily::WallCpu clock;
        CGedcomImporter importer(ged, kyv, 1, 0);
        int ok = 0;
        {
            benchsampler::Profile profile(r.shape);
            ok = ImportIntoOpenFamilyFile(importer);
        }
        std::printf("import huge record %-27s %s %7.2f s, cpu %6.2f s (aim < 2 s)%s\n", r.name, ok ? "ok    " : "FAILED",
                    clock.Wall(), clock.Cpu(), count ? (" at " + std::to_string(count) + " lines").c_str() : "");
        std::fflush(stdout);
        K5_CloseFile(kyv.c_str());
        DeleteFileW(kyv.c_str());
        DeleteFileW(importer.m_reportPath.c_str());
        DeleteFileW(ged.c_str());
    }
}

// Imports the GEDCOM file into a new family file at kyv, left open; the
// import's success, wall and processor seconds and its import report.
struct Imported {
    int ok = 0;
    double wall = 0, cpu = 0;
    int errors = 0;
    std::wstring report;
};
Imported ImportInto(const std::wstring& ged, const std::wstring& kyv)
{
    Imported r;
    DeleteFileW(kyv.c_str());
    if (K5_CreateFile(kyv.c_str()) != 1 || K5_OpenFile(kyv.c_str(), kFileCurrent) != 1) {
        std::printf("cannot create %ls\n", kyv.c_str());
        return r;
    }
    benchfamily::WallCpu clock;
    CGedcomImporter importer(ged, kyv, 1, 0);
    {
        benchsampler::Profile profile("import");
        r.ok = ImportIntoOpenFamilyFile(importer);
    }
    r.wall = clock.Wall(), r.cpu = clock.Cpu();
    r.errors = importer.m_log.ErrorCount();
    r.report = importer.m_reportPath;
    return r;
}

// The folder of the bench program (the build folder's bin), where the
// samples of a size given on the command line are kept between runs.
std::wstring ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    std::wstring folder(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Exports the open family file in UTF-8 with notes, sources and living
// people, and prints the row; the exporter's success.
int ExportRow(const std::wstring& kyv, const std::wstring& out, const char* name)
{
    CGedcomExporter exporter;
    exporter.m_options.notes = exporter.m_options.sources = exporter.m_options.living = 1;
    benchfamily::WallCpu clock;
    int written = 0;
    {
        benchsampler::Profile profile("export");
        written = exporter.OpenOutput(out, kyv);
        if (written) written = exporter.Run(nullptr, nullptr);
    }
    const double e = clock.Wall(), ecpu = clock.Cpu();
    const double outMb = FileSize(out) / 1048576.0;
    const benchfamily::PeakMemory peak = benchfamily::PeakMemory::Now();
    std::printf("export %-15s %s %7.2f s, cpu %6.2f s  %6.1f MB  %6.2f MB/s  %8.0f individuals/s  peak %.0f MB "
                "working set, %.0f MB committed\n",
                name, written ? "ok    " : "FAILED", e, ecpu, outMb, e > 0 ? outMb / e : 0.0,
                e > 0 ? exporter.m_nIndividualsWritten / e : 0.0, peak.workingSet, peak.committed);
    benchsample::RowOf("GEDCOM export", (long)exporter.m_nIndividualsWritten, e, ecpu, "< 10 s");
    return written;
}

// A size on the command line: the import of a UTF-8 file of that many
// people (made once in the program's folder and kept; its making is not
// counted) into a family file kept beside it, then its export; or, with
// "export" after the size, the export alone of the family file an earlier
// run kept, in a process of its own (its peak memory is the export's).
int RunSize(long people, bool exportOnly)
{
    const std::wstring stem = ProgramFolder() + L"bench_sample_" + std::to_wstring(people);
    const std::wstring ged = stem + L".ged", kyv = stem + L".kyv", out = stem + L"_out.ged";
    const std::string name = std::to_string(people) + " UTF-8";
    if (exportOnly) {
        if (K5_OpenFile(kyv.c_str(), kFileCurrent) != 1) {
            std::printf("cannot open %ls: run the import of this size first\n", kyv.c_str());
            return 1;
        }
        const int ok = ExportRow(kyv, out, name.c_str());
        K5_CloseFile(kyv.c_str());
        DeleteFileW(out.c_str());
        return ok ? 0 : 1;
    }
    if (FileSize(ged) == 0) Generate(ged, people, kGedcomUtf8, false);
    const double mb = FileSize(ged) / 1048576.0;
    const Imported imported = ImportInto(ged, kyv);
    int ok = imported.ok;
    const double s = imported.wall, cpu = imported.cpu;
    const benchfamily::PeakMemory peak = benchfamily::PeakMemory::Now();
    std::printf("import %-15s %s %7.2f s, cpu %6.2f s  %6.1f MB  %6.2f MB/s  %8.0f individuals/s  peak %.0f MB "
                "working set, %.0f MB committed\n",
                name.c_str(), ok ? "ok    " : "FAILED", s, cpu, mb, s > 0 ? mb / s : 0.0, s > 0 ? people / s : 0.0,
                peak.workingSet, peak.committed);
    benchsample::RowOf("GEDCOM import", people, s, cpu, "< 20 s");
    if (ok) ok = ExportRow(kyv, out, name.c_str());
    K5_CloseFile(kyv.c_str());
    DeleteFileW(out.c_str());
    DeleteFileW(imported.report.c_str());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    benchfamily::StartDateLibrary();
    GetOptions().m_nShowORV = 1;
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    struct Run { long people; int charset; bool sorted; const char* name; };
    const Run runs[] = {{20000, kGedcomUtf8, false, "20,000 UTF-8"},
                        {100000, kGedcomUtf8, false, "100,000 UTF-8"},
                        {100000, kGedcomAnsel, false, "100,000 ANSEL"},
                        {100000, kGedcomUnicode, false, "100,000 UTF-16"},
                        {100000, kGedcomUtf8, true, "100,000 sorted"}};
    if (argc > 1 && std::strspn(argv[1], "0123456789") == std::strlen(argv[1]) && std::atol(argv[1]) > 0)
        return RunSize(std::atol(argv[1]), argc > 2 && std::strcmp(argv[2], "export") == 0);
    if (argc > 1 && std::strcmp(argv[1], "huge") == 0) {
        RunHugeRecords(dir, argc > 2 ? argv[2] : nullptr, argc > 3 ? std::atol(argv[3]) : 0);
        return 0;
    }
    for (const Run& r : runs) {
        if (argc > 1 && !std::strstr(r.name, argv[1])) continue;
        const std::wstring ged = Generate(std::wstring(dir) + L"bench_import.ged", r.people, r.charset, r.sorted);
        const std::wstring kyv = std::wstring(dir) + L"bench_import.kyv";
        const double mb = FileSize(ged) / 1048576.0;
        const Imported imported = ImportInto(ged, kyv);
        if (imported.report.empty()) return 1;
        const int ok = imported.ok;
        const double s = imported.wall, cpu = imported.cpu;
        std::printf("import %-15s %s %7.2f s, cpu %6.2f s  %6.1f MB  %6.2f MB/s  %8.0f individuals/s  %d errors%s\n",
                    r.name, ok ? "ok    " : "FAILED", s, cpu, mb, s > 0 ? mb / s : 0.0, s > 0 ? r.people / s : 0.0,
                    imported.errors, r.people == 100000 ? " (aim < 4 s)" : "");
        const std::wstring out = std::wstring(dir) + L"bench_import_out.ged";
        ExportRow(kyv, out, r.name);
        K5_CloseFile(kyv.c_str());
        DeleteFileW(kyv.c_str());
        benchfamily::KeepOutput(out, std::string("import ") + r.name);
        benchfamily::KeepOutput(imported.report, std::string("import report ") + r.name);
        DeleteFileW(out.c_str());
        DeleteFileW(imported.report.c_str());
        DeleteFileW(ged.c_str());
    }
    return 0;
}
