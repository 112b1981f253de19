// bench/ahnentafel.cpp
// The Ahnentafel book collected in the application (started in this
// process on a scratch profile) on the sample family file of 100,000
// persons, to which a pedigree of 20 generations is added through the K5_
// functions (complete for 12 generations, then the parents of 64 persons
// of each generation; every person with a note and two citations): the
// printed book with notes at the end, source notes per chapter and name
// index; the same ancestors numbered for the web pages; the sort of a name
// index of 50,000 placements; and how soon Cancel ends the collection.
// Aims: the book under 10 s, the index sort under 1 s, Cancel within one
// entry.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchCancel.h"
#include "collect/AhnentafelCollect.h"
#include "collect/BookIndex.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"

namespace {

using benchapp::Seconds;

} // namespace

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-ahnentafel", persons);
    if (!session.Start())
        return 2;
    long added = 0;
    LONG young = 0;
    const double adding = benchapp::TimedBatch([&] { young = benchfamily::AddPedigree(20, added); });
    printf("added a pedigree of 20 generations: %ld persons (%.1f s)\n", added, adding);
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    double cpu0 = 0, cpu = 0;   // processor seconds of the process at t0, and from t0 to t1
    CCollection coll;           // the collection a report run would hand the collector

    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_HIENGLISH);
    HFONT font = CreateFontW(-120, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);

    BookOptions o;
    o.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    o.mode = 0;
    o.rin = young;
    o.generations = 20;
    o.sourceNotes = o.otherNotes = o.endChapter = o.index = 1;
    o.otherEvents = 1;
    o.dc = dc;
    o.textWidth = 6500;
    o.halfLineHeight = 85;
    o.halfLinesPerPage = (9000 - 180) / 85;
    o.indexColumns = (6500 - 3150) / 3400 + 1;
    QueryPerformanceCounter(&t0);
    cpu0 = benchfamily::ProcessSeconds();
    const int pages = CollectAhnentafelBook(coll, o);
    QueryPerformanceCounter(&t1);
    cpu = benchfamily::ProcessSeconds() - cpu0;
    int entries = 0;
    while (GetBookEntry(coll, entries))
        ++entries;
    const double bookSeconds = Seconds(t0, t1, f);
    printf("printed book, 20 generations, notes at the end, chapter source notes, index: %d pages, %d entries, "
           "%d footnotes %.3f s, cpu %.3f s (aim < 10 s)\n",
           pages, entries, BookCollection(coll).footnotesDone, Seconds(t0, t1, f), cpu);

    BookOptions web;
    web.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    web.mode = 2;
    web.rin = young;
    web.generations = 20;
    web.index = web.newPage = 1;
    web.halfLinesPerPage = 32;
    QueryPerformanceCounter(&t0);
    cpu0 = benchfamily::ProcessSeconds();
    const int webPages = CollectAhnentafelBook(coll, web);
    QueryPerformanceCounter(&t1);
    cpu = benchfamily::ProcessSeconds() - cpu0;
    printf("web numbering, 20 generations: %d pages %.3f s, cpu %.3f s\n", webPages, Seconds(t0, t1, f), cpu);
    FreeAhnentafelBook(coll);

    // The name index of 50,000 placements: written, then sorted at the first read.
    const CollectStart start{IDS_AHN_PROGRESS, IDS_AHNENTAFEL_CHART, IDS_COLLECT_INDEX_FILE};
    const int32_t highest = K5_GetHighestRecordNumber(kKindIndividual);
    coll.lineCounter = 0;
    OpenBookIndex(coll, start, highest);
    QueryPerformanceCounter(&t0);
    cpu0 = benchfamily::ProcessSeconds();
    for (int32_t k = 0; k < 50000; ++k)
        WriteBookIndexRecord(coll, 1 + (k * 7919) % highest, 0, k, (uint32_t)k + 1, 0);
    QueryPerformanceCounter(&t1);
    cpu = benchfamily::ProcessSeconds() - cpu0;
    printf("name index: %d placements written %.3f s, cpu %.3f s\n", (int)coll.lineCounter, Seconds(t0, t1, f), cpu);
    QueryPerformanceCounter(&t0);
    cpu0 = benchfamily::ProcessSeconds();
    const bool sorted = GetBookIndexEntry(coll, 0) != nullptr;
    QueryPerformanceCounter(&t1);
    cpu = benchfamily::ProcessSeconds() - cpu0;
    printf("name index of 50,000 placements sorted %s %.3f s, cpu %.3f s (aim < 1 s)\n", sorted ? "and rewritten" : "FAILED",
           Seconds(t0, t1, f), cpu);
    CloseBookIndex(coll);

    // Cancel: pressed once the counter shows page 3; the time until the
    // collector has returned.
    const benchcancel::Watch watch;
    double worst = 0;
    for (int run = 0; run < 3; ++run) {
        benchcancel::PressAt() = 3 + 20 * run;
        QueryPerformanceCounter(&t0);
        cpu0 = benchfamily::ProcessSeconds();
        const int result = CollectAhnentafelBook(coll, o);
        LARGE_INTEGER done;
        QueryPerformanceCounter(&done);
        benchcancel::PressAt() = 0;
        const double s = benchcancel::Pressed().QuadPart ? Seconds(benchcancel::Pressed(), done, f) : -1;
        if (result != 0)
            printf("run %d: not cancelled\n", run);
        worst = s > worst ? s : worst;
        benchcancel::Pressed().QuadPart = 0;
    }
    printf("Cancel seen within %.3f s at worst over three presses (one entry takes %.4f s on average)\n", worst,
           entries ? bookSeconds / entries : 0.0);

    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    FreeAhnentafelBook(coll);
    session.End();
    return 0;
}
