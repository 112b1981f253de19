// bench/register_book.cpp
// The modified register book collected in the application (started in
// this process on a scratch profile) on the sample family file of 100,000
// persons, to which a root with about 5,000 descendants over 10 generations
// is added through the K5_ functions (two or three children to a couple,
// every descendant married, everyone with a note and two citations): the
// descendants numbered for the web pages, and the printed book numbered and
// laid out on the default printer's context (the PDF printer here) with the
// notes at the end and the name index. Aim: the printed book under 5 s.
// KYV_PROFILE samples the printed book without notes and index
// (bench/BenchSampler.h).
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchSampler.h"
#include "collect/RegisterCollect.h"
#include "db/engine/K5.h"

namespace {

using benchapp::Seconds;

// The default printer's context in 0.001 inch with the body font, as the
// report collects against it.
HDC PrinterContext()
{
    wchar_t name[256] = L"";
    DWORD size = 256;
    if (!GetDefaultPrinterW(name, &size))
        return nullptr;
    HDC dc = CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
    if (dc)
        SetMapMode(dc, MM_HIENGLISH);
    return dc;
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-register", persons);
    if (!session.Start())
        return 2;
    long added = 0;
    LONG root = 0;
    const double adding = benchapp::TimedBatch([&] { root = benchfamily::AddDescendants(10, 5000, added); });
    printf("added a root with descendants over 10 generations: %ld persons with spouses (%.1f s)\n", added,
           adding);
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    double cpu0 = 0, cpu = 0;   // processor seconds of the process at t0, and from t0 to t1
    CCollection coll;           // the collection a report run would hand the collector

    BookOptions web;
    web.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    web.mode = 2;
    web.rin = root;
    web.generations = 10;
    web.index = 1;
    QueryPerformanceCounter(&t0);
    cpu0 = benchfamily::ProcessSeconds();
    const int webPages = CollectModifiedRegisterBook(coll, web);
    QueryPerformanceCounter(&t1);
    cpu = benchfamily::ProcessSeconds() - cpu0;
    int entries = 0;
    while (GetRegisterEntry(coll, entries))
        ++entries;
    printf("web numbering, 10 generations: %d entries, %u numbers, %d pages %.3f s, cpu %.3f s\n", entries,
           RegisterBook(coll).nextNumber - 1, webPages, Seconds(t0, t1, f), cpu);
    web.index = 0;
    QueryPerformanceCounter(&t0);
    cpu0 = benchfamily::ProcessSeconds();
    CollectModifiedRegisterBook(coll, web);
    QueryPerformanceCounter(&t1);
    cpu = benchfamily::ProcessSeconds() - cpu0;
    printf("the same without index: %.3f s, cpu %.3f s\n", Seconds(t0, t1, f), cpu);

    HDC dc = PrinterContext();
    if (!dc) {
        printf("no default printer: the printed book is not measured\n");
    } else {
        HFONT font = CreateFontW(-120, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        HGDIOBJ oldFont = SelectObject(dc, font);
        BookOptions o;
        o.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
        o.mode = 0;
        o.rin = root;
        o.generations = 10;
        o.otherNotes = o.index = 1;
        o.otherEvents = 1;
        o.dc = dc;
        o.textWidth = 6500;
        o.halfLineHeight = 85;
        o.halfLinesPerPage = (9000 - 180) / 85;
        o.indexColumns = (6500 - 3150) / 3400 + 1;
        QueryPerformanceCounter(&t0);
        cpu0 = benchfamily::ProcessSeconds();
        const int pages = CollectModifiedRegisterBook(coll, o);
        QueryPerformanceCounter(&t1);
        cpu = benchfamily::ProcessSeconds() - cpu0;
        printf("printed book on the printer's context, 10 generations, notes at the end, index: %d pages, "
               "%d child lines %.3f s, cpu %.3f s (aim < 5 s)\n",
               pages, RegisterBook(coll).childLines, Seconds(t0, t1, f), cpu);
        FreeRegisterBook(coll);
        o.otherNotes = o.index = 0;
        int plain = 0;
        QueryPerformanceCounter(&t0);
        cpu0 = benchfamily::ProcessSeconds();
        {
            benchsampler::Profile profile("plain");
            plain = CollectModifiedRegisterBook(coll, o);
        }
        QueryPerformanceCounter(&t1);
        cpu = benchfamily::ProcessSeconds() - cpu0;
        printf("the same without notes and index: %d pages %.3f s, cpu %.3f s\n", plain, Seconds(t0, t1, f), cpu);
        FreeRegisterBook(coll);
        // The same on a memory context: what the printer's driver adds.
        HDC mem = CreateCompatibleDC(nullptr);
        SetMapMode(mem, MM_HIENGLISH);
        HGDIOBJ memFont = SelectObject(mem, font);
        o.dc = mem;
        QueryPerformanceCounter(&t0);
        cpu0 = benchfamily::ProcessSeconds();
        const int onMemory = CollectModifiedRegisterBook(coll, o);
        QueryPerformanceCounter(&t1);
        cpu = benchfamily::ProcessSeconds() - cpu0;
        printf("the same on a memory context: %d pages %.3f s, cpu %.3f s\n", onMemory, Seconds(t0, t1, f), cpu);
        FreeRegisterBook(coll);
        SelectObject(mem, memFont);
        DeleteDC(mem);
        SelectObject(dc, oldFont);
        DeleteObject(font);
        DeleteDC(dc);
    }
    FreeRegisterBook(coll);
    session.End();
    return 0;
}
