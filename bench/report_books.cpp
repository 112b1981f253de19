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

#include <algorithm>
#include <cstdio>

#include "bench/BenchApp.h"
#include "db/engine/K5.h"
#include "render/AhnentafelBookReport.h"
#include "render/RegisterBookReport.h"
#include "reports/framework/ReportGlobals.h"

namespace {

using benchapp::Seconds;

void NoOpen(const wchar_t*) {}

void SetBook(const wchar_t* key, int value)
{
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\BkRpt", key, value);
}

// Collects the book, builds every page as RTF and writes the file; prints
// the collection time, the slowest and the mean page and the writing time.
void RunBook(CBookReport& book, const wchar_t* what, LARGE_INTEGER f)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"kyv-bench-book.rtf";
    book.m_bPrintToFile = 1;
    book.m_strOutputPath = path.c_str();
    CPrintInfo info;
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    const BOOL prepared = book.OnPreparePrinting(&info);
    QueryPerformanceCounter(&t1);
    const int pages = prepared ? (int)info.GetMaxPage() : 0;
    printf("%ls: collected %d pages %.3f s (aim < 5 s)\n", what, pages, Seconds(t0, t1, f));
    if (!pages)
        return;
    wchar_t name[256] = L"";
    DWORD size = 256;
    GetDefaultPrinterW(name, &size);
    const HDC printer = CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
    CDC dc;
    dc.Attach(printer);
    book.OnBeginPrinting(&dc, &info);
    double slowest = 0, total = 0;
    for (int p = 1; p <= pages; ++p) {
        info.m_nCurPage = (UINT)p;
        QueryPerformanceCounter(&t0);
        book.OnPrepareDC(&dc, &info);
        book.OnPrint(&dc, &info);
        QueryPerformanceCounter(&t1);
        const double s = Seconds(t0, t1, f);
        slowest = std::max(slowest, s);
        total += s;
    }
    QueryPerformanceCounter(&t0);
    book.OnEndPrinting(&dc, &info);
    QueryPerformanceCounter(&t1);
    dc.Detach();
    DeleteDC(printer);
    printf("%ls: %d pages as RTF, slowest page %.1f ms, mean %.1f ms (aim < 100 ms); file written %.3f s, %llu "
           "bytes\n",
           what, pages, slowest * 1000, total * 1000 / pages, Seconds(t0, t1, f), benchfamily::FileSize(path));
    DeleteFileW(path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = argc > 1 ? atoi(argv[1]) : 100000;
    benchapp::Session session(L"kyv-bench-report-books", persons);
    if (!session.Start())
        return 2;
    wchar_t name[256] = L"";
    DWORD size = 256;
    if (!GetDefaultPrinterW(name, &size)) {
        printf("no default printer: the books are not measured\n");
        return 0;
    }
    long ancestors = 0, descendants = 0;
    LONG young = 0, root = 0;
    const double adding = benchapp::TimedBatch([&] {
        young = benchfamily::AddPedigree(20, ancestors);
        root = benchfamily::AddDescendants(10, 5000, descendants);
    });
    printf("added a pedigree of 20 generations (%ld persons) and a root with descendants (%ld persons) %.1f s\n",
           ancestors, descendants, adding);
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    SetRtfOpenHook(NoOpen);
    SetBook(L"Index", 1);
    SetBook(L"OtherNotes", 1);
    SetBook(L"SourceNotes", 1);

    SetBook(L"Gens", 20);
    g_Report.startRIN = young;
    {
        CAhnentafelBookReport book;
        RunBook(book, L"Ahnentafel book, 20 generations, notes, source notes per chapter, index", f);
    }
    SetBook(L"Gens", 10);
    g_Report.startRIN = root;
    {
        CModifiedRegisterBookReport book;
        RunBook(book, L"register book, 10 generations, notes, source notes, index", f);
    }
    return 0;
}
