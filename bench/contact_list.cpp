// bench/contact_list.cpp
// The family contact list in the application (started in this process on
// a scratch profile) on the sample family file of 100,000 persons, to which
// a root with about 20,000 descendants is added through the K5_ functions
// (two or three children to a couple, every descendant married); those
// born from 1915 on are made living and two in three of them get a phone,
// an e-mail and a mailing address. Measured: the collection alone, then
// the collection and the text export for each contact type, each with its
// processor time beside the wall time.
// Aim: collected and written under 5 s.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/BenchApp.h"
#include "collect/FamilyContactList.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"

namespace {

using benchapp::Seconds;

void ClearEvent(CKyvEvent& e)
{
    e.GetDate() = CDate();
    e.GetPlace().SetText(L"");
}

// Makes the added people born from 1915 on living, with contact data for
// two in three; the number made living.
long MakeLiving(LONG first, long count)
{
    long living = 0;
    K5_BeginBatch();
    for (LONG rin = first; rin < first + count; ++rin) {
        CIndividual ind;
        if (K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1)
            continue;
        const CDate& birth = ind.GetBirth().GetDate();
        if (!birth.HasValue() || birth.GetYear() < 1915)
            continue;
        ClearEvent(ind.GetDeath());
        ClearEvent(ind.GetBurial());
        if (rin % 3 != 0) {
            const std::wstring n = std::to_wstring(rin);
            ind.SetPhone((L"+41 22 " + n).c_str());
            ind.SetEmail((L"person" + n + L"@example.org").c_str());
            ind.SetAddressLine1((L"Rue du Rhône " + n).c_str());
            ind.SetAddressCity(L"Genève");
            ind.SetAddressPostalCode(L"1204");
            ind.SetAddressCountry(L"Suisse");
        }
        if (K5_UpdateRecord(rin, kKindIndividual, &ind, 0) == 1)
            ++living;
    }
    K5_EndBatch();
    return living;
}

} // namespace

int main(int argc, char** argv)
{
    const int persons = (int)benchsample::Persons(argc, argv);
    benchapp::Session session(L"kyv-bench-contacts", persons);
    if (!session.Start())
        return 2;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);

    QueryPerformanceCounter(&t0);
    K5_BeginBatch();
    long added = 0;
    const LONG root = benchfamily::AddDescendants(12, 20000, added);
    K5_EndBatch();
    const long living = MakeLiving(root, added);
    QueryPerformanceCounter(&t1);
    printf("added a root with about 20,000 descendants: %ld persons with spouses, %ld living (%.1f s)\n", added,
           living, Seconds(t0, t1, f));
    fflush(stdout);

    benchfamily::WallCpu clock;
    std::vector<int32_t> list;
    const int collected = CollectFamilyContactList(root, list);
    printf("%-44s %8ld people %8.3f s, cpu %.3f s\n", "collected", collected ? (long)list.size() : -1L,
           clock.Wall(), clock.Cpu());
    fflush(stdout);

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"kyv-bench-contacts.txt";
    const char* const kTypes[] = {"phone", "mailing address", "e-mail"};
    for (int type = 0; type < 3; ++type) {
        FamilyContactOptions o;
        o.type = type;
        o.yearCheck = 1;
        o.limitYear = 2008;
        clock.Reset();
        const int written = ExportFamilyContactList(path.c_str(), root, o);
        const double wall = clock.Wall(), cpu = clock.Cpu();
        const ULONGLONG size = benchfamily::FileSize(path);
        printf("collected and written, %-21s %10llu bytes %8.3f s, cpu %.3f s%s\n", kTypes[type], size, wall, cpu,
               written ? " (aim < 5 s)" : " (not written)");
        fflush(stdout);
        DeleteFileW(path.c_str());
    }
    session.End();
    return 0;
}
