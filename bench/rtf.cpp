// bench/rtf.cpp
// A long RTF report: 1,000 pages, each of 200 text runs (names in several
// scripts, positioned) and 100 shapes (lines, rectangles, arcs), added to a
// document page by page as the report base does (a page list moved into
// the output document at every page end) and written to a file. Prints the
// time to add, to write, the file's size and the process's peak working
// set before and after, which must stay flat (objects live in the temp
// store). Aim: everything under 5 s.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/SafeReplace.h"
#include "reports/rtf/RTFDocument.h"
#include "reports/rtf/RTFOutputFile.h"
#include "reports/rtf/RTFShapes.h"
#include "reports/rtf/RTFText.h"

namespace {

double Since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

size_t WorkingSetMB()
{
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.WorkingSetSize / (1024 * 1024);
}

struct Quiet : IProgress {
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatusId(UINT) override {}
    int IsCancelled() override { return 0; }
};

} // namespace

int main()
{
    RegisterRtfClasses();
    const wchar_t* names[] = {L"Fran\x00E7ois Lef\x00E8vre", L"\x0393\x03B5\x03CE\x03C1\x03B3\x03B9\x03BF\x03C2",
                              L"\x0410\x043D\x043D\x0430", L"\x5C71\x7530 \x82B1\x5B50", L"Zo\x00EB M\x00FCller"};
    const int kPages = 1000, kRuns = 200, kShapes = 100;
    const size_t before = WorkingSetMB();
    auto t0 = std::chrono::steady_clock::now();
    CRTFDocument output, pageText, pageDrawing;
    output.AddFont(L"Arial");
    output.AddFont(L"WenQuanYi Zen Hei");
    for (int page = 0; page < kPages; ++page) {
        for (int i = 0; i < kRuns; ++i) {
            auto* t = new CRTFText(names[i % 5], i % 5 == 3 ? 1 : 0, 20, i % 7 == 0, 0, 0, 0, 0);
            t->m_x = 720 + (i % 4) * 2500;
            t->m_y = 720 + (i / 4) * 280;
            pageText.AddChild(t);
        }
        for (int i = 0; i < kShapes; ++i) {
            const int x = 720 + (i % 10) * 1000, y = 720 + (i / 10) * 1400;
            if (i % 3 == 0)
                pageDrawing.AddChild(new CRTFLine(x, y, x + 900, y + 600, 15, RGB(0, 0, 0)));
            else if (i % 3 == 1)
                pageDrawing.AddChild(new CRTFRectangle(x, y, x + 900, y + 1200, 15, 1, 0, 1, RGB(230, 230, 230)));
            else
                pageDrawing.AddChild(new CRTFArc(x, y, x + 200, y + 200, 1, 0, 15, 0));
        }
        for (CRTFDocument* list : {&pageDrawing, &pageText}) {
            for (CRTFObject* o = list->GetFirstChild(); o; o = list->GetNextChild())
                output.AddChild(o);
            list->RemoveAllChildren();
        }
        output.AddChild(new CRTFCode(L"\\pard \\par \\pard \\par \\page \\par "));
    }
    const double addSeconds = Since(t0);
    const size_t afterAdd = WorkingSetMB();

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"kyv-bench-rtf.rtf";
    auto t1 = std::chrono::steady_clock::now();
    CReplacementFile file;
    if (file.Create(path)) {
        printf("cannot create %ls\n", path.c_str());
        return 1;
    }
    Quiet quiet;
    CRTFOutputFile out(&file.Sink());
    const int result = output.Write(out, &quiet);
    out.Flush();
    out.Attach(nullptr);
    file.Commit();
    const double writeSeconds = Since(t1);
    WIN32_FILE_ATTRIBUTE_DATA attr{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attr);
    const double mb = (double)(((unsigned long long)attr.nFileSizeHigh << 32) | attr.nFileSizeLow) / (1024 * 1024);
    printf("rtf: %d pages, %d text runs, %d shapes\n", kPages, kPages * kRuns, kPages * kShapes);
    printf("  added and moved page by page: %.2f s\n", addSeconds);
    printf("  written: %.2f s (result %d, %.1f MB)\n", writeSeconds, result, mb);
    printf("  total: %.2f s (aim: under 5 s)\n", addSeconds + writeSeconds);
    printf("  working set: %zu MB before, %zu MB after adding, %zu MB after writing\n", before, afterAdd,
           WorkingSetMB());
    DeleteFileW(path.c_str());
    return 0;
}
