// bench/report_books.cpp
// The two books written as RTF in the application (started in this
// process on a scratch profile) on the sample family file of 100,000
// persons: the Ahnentafel book of a pedigree of 20 generations added to it
// (complete for 12 generations, then the parents of 64 persons of each)
// and the modified register book of a root with about 5,000 descendants
// over 10 generations, everyone with a note and two citations; each
// collected against the default printer (the PDF printer here) and every
// page built as RTF, as the Reports sheet's RTF output runs them.
// Aims: collection under 5 s, a page under 100 ms.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchReport.h"
#include "bench/BenchSampler.h"
#include "db/engine/K5.h"
#include "render/AhnentafelBookReport.h"
#include "render/RegisterBookReport.h"

namespace {

void SetBook(const wchar_t* key, int value)
{
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\BkRpt", key, value);
}

} // namespace

int main(int argc, char** argv)
{
    return benchapp::PrinterBenchMain(argc, argv, L"kyv-bench-report-books", [] {
        long ancestors = 0, descendants = 0;
        LONG young = 0, root = 0;
        const double adding = benchapp::TimedBatch([&] {
            young = benchfamily::AddPedigree(20, ancestors);
            root = benchfamily::AddDescendants(10, 5000, descendants);
        });
        printf("added a pedigree of 20 generations (%ld persons) and a root with descendants (%ld persons) %.1f s\n",
               ancestors, descendants, adding);
        SetBook(L"Index", 1);
        SetBook(L"OtherNotes", 1);
        SetBook(L"SourceNotes", 1);

        SetBook(L"Gens", 20);
        ReportRunParams run;
        run.startRIN = young;
        benchapp::RunReport("Ahnentafel book, 20 generations, notes, source notes per chapter, index",
                            [&] { return benchapp::MadeFor(run, std::make_unique<CAhnentafelBookReport>()); }, 5);
        SetBook(L"Gens", 10);
        run.startRIN = root;
        benchsampler::Profile profile("register");
        benchapp::RunReport("register book, 10 generations, notes, source notes, index",
                            [&] { return benchapp::MadeFor(run, std::make_unique<CModifiedRegisterBookReport>()); }, 5);
    });
}
