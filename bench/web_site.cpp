// bench/web_site.cpp
// The web site export run in the application (started in this process on a
// scratch profile) on the sample family file of 100,000 persons, to which a
// root with about 5,000 descendants over 10 generations is added through
// the K5_ functions (every person with a note and two citations, every
// descendant married): the descendants' site with notes pages, the GEDCOM
// download and the indexes, pictures off; then the same without the
// download; then the ancestors' site of a pedigree of 20 generations
// (complete for 12) added to the file. Aim: each site under 15 s; pages
// per second, and processor time beside wall time (KYV_PROFILE samples
// each run, bench/BenchSampler.h).
#include <windows.h>

#include <cstdio>
#include <functional>

#include "bench/BenchApp.h"
#include "bench/BenchSampler.h"
#include "collect/web/WebPages.h"
#include "collect/web/WebSettings.h"
#include "db/engine/K5.h"
#include "tests/support/ScratchProfile.h"

namespace {

using benchapp::Seconds;

int CountPages(const std::wstring& folder)
{
    int n = 0;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*.htm").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do
        ++n;
    while (FindNextFileW(h, &fd));
    FindClose(h);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    benchapp::Session session(L"kyv-bench-web", persons);
    if (!session.Start())
        return 2;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    K5_BeginBatch();
    long added = 0;
    const LONG root = benchfamily::AddDescendants(10, 5000, added);
    K5_EndBatch();
    printf("added a root with descendants over 10 generations: %ld persons with spouses\n", added);

    const std::wstring web = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Web";
    testpaths::ScratchProfile::SetInt(web, L"Photos", 0);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    for (int gedcom = 1; gedcom >= 0; --gedcom) {
        testpaths::ScratchProfile::SetInt(web, L"Gedcom", gedcom);
        WebSite site;
        site.pageType = kWebDescendants;
        site.startRin = root;
        site.folder = std::wstring(temp) + L"kyv-bench-web-site";
        site.heading = L"Descendants";
        benchfamily::WallCpu clock;
        bool ok = false;
        {
            benchsampler::Profile profile(gedcom ? "descendants-gedcom" : "descendants");
            ok = GenerateWebSite(site, true);
        }
        const double s = clock.Wall(), cpu = clock.Cpu();
        const int pages = CountPages(site.folder);
        printf("descendants' site%s: %s, %d person pages, %d pages in all, %.3f s, cpu %.3f s, %.0f pages/s "
               "(aim < 15 s)\n",
               gedcom ? " with the GEDCOM download" : "", ok ? "written" : "FAILED", site.pageCount, pages, s, cpu,
               s > 0 ? pages / s : 0.0);
        fflush(stdout);
    }
    // The ancestors' site of the last person of a pedigree of 20
    // generations (complete for 12), with the download.
    {
        long people = 0;
        LONG young = 0;
        benchapp::TimedBatch([&] { young = benchfamily::AddPedigree(20, people); });
        testpaths::ScratchProfile::SetInt(web, L"Gedcom", 1);
        WebSite site;
        site.pageType = kWebAncestors;
        site.startRin = young;
        site.folder = std::wstring(temp) + L"kyv-bench-web-ancestors";
        site.heading = L"Ancestors";
        benchfamily::WallCpu clock;
        bool ok = false;
        {
            benchsampler::Profile profile("ancestors");
            ok = GenerateWebSite(site, true);
        }
        const double s = clock.Wall(), cpu = clock.Cpu();
        const int pages = CountPages(site.folder);
        printf("ancestors' site of a pedigree of %ld persons with the GEDCOM download: %s, %d person pages, %d pages "
               "in all, %.3f s, cpu %.3f s (aim < 15 s)\n",
               people, ok ? "written" : "FAILED", site.pageCount, pages, s, cpu);
        fflush(stdout);
    }
    // Where the time goes: the run's phases one by one, with the download.
    {
        testpaths::ScratchProfile::SetInt(web, L"Gedcom", 1);
        WebSite site;
        site.pageType = kWebDescendants;
        site.startRin = root;
        site.folder = std::wstring(temp) + L"kyv-bench-web-site";
        site.heading = L"Descendants";
        const WebSettingsRun settings;
        LARGE_INTEGER a, b;
        auto phase = [&](const char* name, const std::function<void()>& run) {
            QueryPerformanceCounter(&a);
            run();
            QueryPerformanceCounter(&b);
            printf("  %-36s %.3f s\n", name, Seconds(a, b, f));
        };
        phase("collection and folder", [&] { site.pageCount = PrepareWebPages(site); });
        phase("GEDCOM download", [&] { WriteWebGedcomFile(site); });
        phase("contents page", [&] { WriteWebTocPage(site); });
        phase("person, notes and citations pages", [&] { WriteWebDescendantPages(site, nullptr); });
        phase("name index and surname list", [&] { WriteWebBookIndexes(site); });
        FreeWebCollections();
    }
    session.End();
    return 0;
}
