// bench/collect.cpp
// Report data collection in the application (started in this process on a
// scratch profile) on the sample family file of 100,000 persons, to which
// a descendancy tree (three children a couple, ten generations) and a
// complete pedigree of fourteen generations are added through the K5_
// functions: the descendancy chart of 10 generations, the ancestry chart,
// the pedigree chart with continuation charts and name index, the family
// group record's descendant cascade of 5 generations, and how soon a
// Cancel press in the progress dialog ends a collection.
// Aims: each collection under 5 s, Cancel seen within 0.2 s.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchCancel.h"
#include "bench/ReportTrees.h"
#include "collect/ChartCollect.h"
#include "collect/FamilyGroupCollect.h"
#include "collect/PedigreeCollect.h"
#include "db/model/Individual.h"
#include "lang/KyvRes.h"

using benchapp::Seconds;

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-collect", persons);
    if (!session.Start())
        return 2;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);

    LONG root = 0, firstMarriage = 0, young = 0;
    reporttrees::BuildTrees(root, firstMarriage, young);

    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_HIENGLISH);
    HFONT font = CreateFontW(-120, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);

    auto report = [&](const char* what, int pages) {
        QueryPerformanceCounter(&t1);
        printf("%-62s %6d pages %7.3f s (aim < 5 s)\n", what, pages, Seconds(t0, t1, f));
    };
    int gens = 10, repeat = 0;
    CCollection charts;
    QueryPerformanceCounter(&t0);
    report("descendancy chart, 10 generations", CollectDescendancyChart(charts, gens, repeat, root, 40, 50, 0));
    gens = 99;
    QueryPerformanceCounter(&t0);
    report("ancestry chart, 14 generations", CollectAncestryChart(charts, gens, repeat, young, 40, 50));
    CCollection pedigree;
    PedigreeOptions o;
    o.mode = 2;
    o.indexWanted = 1;
    o.totalGenerations = 14;
    o.generationsPerChart = 4;
    o.rin = young;
    o.indexRowsPerPage = 60;
    QueryPerformanceCounter(&t0);
    int pages = CollectPedigreeChart(pedigree, o);
    const PedigreePageEntry* last = SortPedigreeIndex(pedigree, pages);   // the index is sorted at its first page
    report("pedigree chart with continuation charts and name index", last ? pages : -1);
    FamilyGroupOptions g;
    g.mode = 2;
    g.generations = 5;
    g.rin = root;
    g.mrin = firstMarriage;
    g.dc = dc;
    g.textWidth = 7000;
    g.usableHeight = 9500;
    g.noteLineHeight = 150;
    CCollection groups;
    QueryPerformanceCounter(&t0);
    report("family group records, descendant cascade of 5 generations", CollectFamilyGroupReport(groups, g));

    // Cancel: pressed once the counter has moved; the time until the
    // collector has returned.
    const benchcancel::Watch watch;
    double worst = 0;
    for (int run = 0; run < 4; ++run) {
        benchcancel::PressAt() = 3;
        gens = 10;
        LARGE_INTEGER done;
        if (run == 0)
            CollectDescendancyChart(charts, gens, repeat, root, 40, 50, 0);
        else if (run == 1)
            (gens = 99, CollectAncestryChart(charts, gens, repeat, young, 40, 50));
        else if (run == 2)
            CollectPedigreeChart(pedigree, o);
        else
            CollectFamilyGroupReport(groups, g);
        QueryPerformanceCounter(&done);
        benchcancel::PressAt() = 0;
        const double s = benchcancel::Pressed().QuadPart ? Seconds(benchcancel::Pressed(), done, f) : -1;
        worst = s > worst ? s : worst;
        benchcancel::Pressed().QuadPart = 0;
    }
    printf("Cancel seen within %.3f s at worst over four collections (aim < 0.2 s)\n", worst);

    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    FreeChartCollection(charts);
    FreePedigreeCollection(pedigree);
    FreeFamilyGroupCollection(groups);
    session.End();
    return 0;
}
