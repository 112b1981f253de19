// bench/entries.cpp
// The person-entry texts and the individual summary in the application
// (started in this process on a scratch profile) on the sample family file
// of 100,000 persons: the report-mode entry with its first marriage and
// the descendant-page HTML entry of every person, and the individual
// summary collected for 1,000 marked persons.
// Aims: all entries in both forms under 20 s; the summary under 3 s.
// Usage: bench_entries [persons] (default 100,000). Built with
// KYV_BENCH_CALLGRIND defined (and valgrind's headers on the include path),
// the entries and the summary are one dump each of a run under callgrind.
#include <windows.h>
#ifdef KYV_BENCH_CALLGRIND
#include <valgrind/callgrind.h>
#define KYV_PHASE_START() CALLGRIND_ZERO_STATS
#define KYV_PHASE_END() CALLGRIND_DUMP_STATS
#else
#define KYV_PHASE_START()
#define KYV_PHASE_END()
#endif

#include <cstdio>
#include <string>

#include "base/BitArray.h"
#include "bench/BenchApp.h"
#include "collect/CollectProtocol.h"
#include "collect/EntryText.h"
#include "collect/SummaryCollect.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "reports/framework/WebSettingsSnapshot.h"

using benchapp::Seconds;

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-entries", persons);
    if (!session.Start())
        return 2;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    const LONG highest = K5_GetHighestRecordNumber(kKindIndividual);

    CCollection coll;   // the collection a report run would number the footnotes in
    EntryFootnotes notes;
    EntryTextOptions report;
    report.otherEvents = 1;
    report.parentsIndicator = 1;
    report.relationshipIndicator = 1;
    report.orv = 1;
    report.sourceNotes = 1;
    report.footnotes = &notes;
    EntryTextOptions web = report;
    web.mode = kEntryDescendantWeb;
    web.hideLiving = 1;
    const WebSettingsSnapshot settings = WebSettingsSnapshot::Read();   // as a web run takes them
    web.doName = settings.DoName;
    web.filePrefix = settings.FilePrefix;
    std::wstring out;
    size_t chars[2] = {0, 0};
    int entries = 0;
    KYV_PHASE_START();
    QueryPerformanceCounter(&t0);
    for (LONG rin = 1; rin <= highest; ++rin) {
        std::vector<int32_t> marriages;
        GetMarriages(rin, marriages);
        const int32_t mrin = marriages.empty() ? 0 : marriages[0];
        notes = EntryFootnotes();
        notes.collection = &coll;
        BuildBookPersonText(rin, out, rin, mrin, nullptr, 0, 0, report);
        chars[0] += out.size();
        BuildBookPersonText(rin, out, rin, mrin, nullptr, 0, 0, web);
        chars[1] += out.size();
        entries += out.empty() ? 0 : 1;
    }
    QueryPerformanceCounter(&t1);
    KYV_PHASE_END();
    printf("entries of %d persons, report text and web page: %.2f s (aim < 20 s); %zu and %zu characters\n",
           entries, Seconds(t0, t1, f), chars[0], chars[1]);

    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_HIENGLISH);
    HFONT font = CreateFontW(-120, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    CBitArray marked;
    marked.Init(highest + 1);
    for (LONG rin = 1, n = 0; rin <= highest && n < 1000; rin += highest / 1000 > 0 ? highest / 1000 : 1, ++n)
        marked.SetBit(rin);
    SummaryOptions o;
    o.dc = dc;
    o.textWidth = 7000;
    o.usableHeight = 9500;
    o.noteLineHeight = 150;
    o.selection = &marked;
    o.settings = ReadSummarySettings(ReportSettingsSnapshot::Read());
    o.settings.showOrv = 1;
    o.settings.contact = 1;
    KYV_PHASE_START();
    QueryPerformanceCounter(&t0);
    CCollection collection;
    const int pages = CollectIndividualSummary(collection, o);
    QueryPerformanceCounter(&t1);
    KYV_PHASE_END();
    printf("individual summary of 1,000 marked persons: %d pages, %.3f s (aim < 3 s)\n", pages, Seconds(t0, t1, f));
    FreeIndividualSummaryCollection(collection);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    session.End();
    return 0;
}
