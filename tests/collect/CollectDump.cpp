// tests/collect/CollectDump.cpp
// See CollectDump.h.
#include "tests/collect/CollectDump.h"

#include "collect/ChartCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "tests/app/AppTestSupport.h"

#include <windows.h>

#include <fstream>

namespace collecttest {

std::wstring NameOf(int32_t rin)
{
    CIndividual ind;
    // Zero and negative numbers are turned away before the database is asked, and the number stays
    // in the text: 0 gives "? (0)".
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1)
        return L"? (" + std::to_wstring(rin) + L")";
    return std::wstring(ind.FormatSurnameGiven().GetString()) + L" (" + std::to_wstring(rin) + L")";
}

std::wstring FamilyName(int32_t mrin)
{
    // Both start at 0, so a missing spouse prints as "-" and is never looked up as a person.
    int32_t husband = 0, wife = 0;
    GetSpouses(mrin, husband, wife);
    return (husband ? NameOf(husband) : L"-") + L" & " + (wife ? NameOf(wife) : L"-") + L" [" +
           std::to_wstring(mrin) + L"]";
}

void WriteArtefact(const wchar_t* name, const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const auto& l : lines)
        text += l + L"\n";
    // The first call only measures. Passing the length instead of -1 keeps a terminating null out
    // of the count and so out of the file.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    // Binary mode keeps each line end a single "\n" byte.
    std::ofstream(apptest::Artefact(name).c_str(), std::ios::binary) << bytes;
}

// Must run before FreeChartCollection, which empties the page index read here.
void DumpChartPages(CCollection& coll, const wchar_t* name, int pages, int generations, int repeat)
{
    std::vector<std::wstring> lines;
    lines.push_back(L"pages " + std::to_wstring(pages) + L", deepest generation " + std::to_wstring(generations) +
                    L", repeat " + std::to_wstring(repeat) + L", legend flags " +
                    std::to_wstring(GetChartLegendFlags(coll)));
    for (int p = 1; p <= pages; ++p) {
        const ChartPageEntry* e = FindChartPageEntry(coll, p);
        if (!e) {
            lines.push_back(L"page " + std::to_wstring(p) + L": missing");
            continue;
        }
        std::wstring line = L"page " + std::to_wstring(e->page) + L":";
        for (size_t i = 0; i < e->path.size(); ++i) {
            // A path longer than its states reads as state 0 and prints "{state 0}" instead of
            // running past the end.
            const uint16_t s = i < e->states.size() ? e->states[i] : 0;
            line += i ? L" > " : L" ";
            // The state decides how the number is looked up: path {4, 9} with states I, M prints
            // person 4, then the couple of marriage 9.
            if (s == 'M')
                line += FamilyName(e->path[i]);
            else
                line += NameOf(e->path[i]) + (s == 'I' ? L"" : L" {state " + std::to_wstring(s) + L"}");
        }
        lines.push_back(line);
    }
    WriteArtefact(name, lines);
}

} // namespace collecttest
