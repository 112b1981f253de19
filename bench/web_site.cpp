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
#include "collect/CollectProtocol.h"
#include "collect/web/WebPages.h"
#include "db/engine/K5.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "reports/framework/WebSettingsSnapshot.h"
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

// One site written and timed: its pages, wall and processor time.
struct SiteRun {
    bool ok = false;
    int personPages = 0, pages = 0;
    double wall = 0, cpu = 0;
};

SiteRun WriteTimedSite(WebPageType pageType, LONG start, const std::wstring& folder, const wchar_t* heading,
                       const char* profileName)
{
    WebSite site;
    site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    site.webSettings = WebSettingsSnapshot::Read();
    site.pageType = pageType;
    site.startRin = start;
    site.folder = folder;
    site.heading = heading;
    SiteRun run;
    benchfamily::WallCpu clock;
    {
        benchsampler::Profile profile(profileName);
        run.ok = GenerateWebSite(site);
    }
    run.wall = clock.Wall();
    run.cpu = clock.Cpu();
    run.personPages = site.pageCount;
    run.pages = CountPages(site.folder);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const long persons = benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-web", persons);
    if (!session.Start())
        return 2;
    LARGE_INTEGER f;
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
        const SiteRun run = WriteTimedSite(kWebDescendants, root, std::wstring(temp) + L"kyv-bench-web-site",
                                           L"Descendants", gedcom ? "descendants-gedcom" : "descendants");
        printf("descendants' site%s: %s, %d person pages, %d pages in all, %.3f s, cpu %.3f s, %.0f pages/s "
               "(aim < 15 s)\n",
               gedcom ? " with the GEDCOM download" : "", run.ok ? "written" : "FAILED", run.personPages, run.pages,
               run.wall, run.cpu, run.wall > 0 ? run.pages / run.wall : 0.0);
        benchsample::RowOf(gedcom ? "descendants' site with the GEDCOM download" : "descendants' site", persons,
                           run.wall, run.cpu, "< 15 s");
    }
    // The ancestors' site of the last person of a pedigree of 20
    // generations (complete for 12), with the download.
    {
        long people = 0;
        LONG young = 0;
        benchapp::TimedBatch([&] { young = benchfamily::AddPedigree(20, people); });
        testpaths::ScratchProfile::SetInt(web, L"Gedcom", 1);
        const SiteRun run = WriteTimedSite(kWebAncestors, young, std::wstring(temp) + L"kyv-bench-web-ancestors",
                                           L"Ancestors", "ancestors");
        printf("ancestors' site of a pedigree of %ld persons with the GEDCOM download: %s, %d person pages, %d pages "
               "in all, %.3f s, cpu %.3f s (aim < 15 s)\n",
               people, run.ok ? "written" : "FAILED", run.personPages, run.pages, run.wall, run.cpu);
        benchsample::RowOf("ancestors' site with the GEDCOM download", persons, run.wall, run.cpu, "< 15 s");
    }
    // Where the time goes: the run's phases one by one, with the download.
    {
        testpaths::ScratchProfile::SetInt(web, L"Gedcom", 1);
        WebSite site;
        site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
        site.webSettings = WebSettingsSnapshot::Read();
        site.pageType = kWebDescendants;
        site.startRin = root;
        site.folder = std::wstring(temp) + L"kyv-bench-web-site";
        site.heading = L"Descendants";
        CCollection coll;
        LARGE_INTEGER a, b;
        auto phase = [&](const char* name, const std::function<void()>& run) {
            QueryPerformanceCounter(&a);
            run();
            QueryPerformanceCounter(&b);
            printf("  %-36s %.3f s\n", name, Seconds(a, b, f));
        };
        phase("collection and folder", [&] { site.pageCount = PrepareWebPages(coll, site); });
        phase("GEDCOM download", [&] { WriteWebGedcomFile(site, nullptr); });
        phase("contents page", [&] { WriteWebTocPage(site, nullptr); });
        phase("person, notes and citations pages", [&] { WriteWebDescendantPages(coll, site, nullptr); });
        phase("name index and surname list", [&] { WriteWebBookIndexes(coll, site); });
        FreeWebCollections(coll);
    }
    session.End();
    return 0;
}
