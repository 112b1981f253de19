// bench/ReportTrees.h
// What the report benchmarks add to the sample family file through the K5_
// functions: a descendancy tree of three children a couple and a complete
// pedigree.
#ifndef KYV_BENCH_REPORTTREES_H
#define KYV_BENCH_REPORTTREES_H

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchReport.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"

namespace reporttrees {

// A person with a name of its own: the given name followed by a number
// spread over the name order, since the index of names grows into a long
// chain when thousands of persons of one name are added in turn.
inline LONG Person(const wchar_t* given, const wchar_t* surname, char sex)
{
    static unsigned long added = 0;
    const unsigned long number = (++added * 7919UL) % 1000003UL;
    const std::wstring name = std::wstring(given) + L" " + std::to_wstring(number) + L" /" + surname + L"/";
    CIndividual ind;
    ind.AddName(new CName(name.c_str(), kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    return K5_AddRecord(kKindIndividual, 0, &ind);
}

inline LONG Couple(LONG h, LONG w) { return K5_SetRelation(h, w, kRelHusband, 0); }

inline void Child(LONG m, LONG c) { K5_SetRelation(c, 0, kRelFather, m); }

// A couple whose descendants marry and have three children each; the
// first person, and the first couple in firstMarriage.
inline LONG BuildDescendants(int generations, LONG* firstMarriage)
{
    std::vector<LONG> level{Person(L"Root", L"Tree", 'M')};
    const LONG root = level[0];
    for (int g = 1; g < generations; ++g) {
        std::vector<LONG> next;
        for (LONG p : level) {
            const LONG m = Couple(p, Person(L"Spouse", L"Wed", 'F'));
            if (p == root)
                *firstMarriage = m;
            for (int c = 0; c < 3; ++c) {
                const LONG child = Person(L"Heir", L"Tree", 'M');
                Child(m, child);
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return root;
}

// A complete pedigree of `generations` generations; the first person.
inline LONG BuildAncestors(int generations)
{
    std::vector<LONG> level{Person(L"Young", L"Line", 'M')};
    const LONG first = level[0];
    for (int g = 1; g < generations; ++g) {
        std::vector<LONG> next;
        for (LONG p : level) {
            const LONG f = Person(L"Father", L"Line", 'M'), mo = Person(L"Mother", L"Line", 'F');
            Child(Couple(f, mo), p);
            next.push_back(f);
            next.push_back(mo);
        }
        level.swap(next);
    }
    return first;
}

// Both trees, in one batch, with what was added printed.
inline void BuildTrees(LONG& root, LONG& firstMarriage, LONG& young)
{
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    K5_BeginBatch();
    root = BuildDescendants(10, &firstMarriage);
    young = BuildAncestors(14);
    K5_EndBatch();
    QueryPerformanceCounter(&t1);
    printf("added a descendancy tree of 10 generations and a pedigree of 14: %ld persons in all (%.1f s)\n",
           (long)K5_GetActiveRecordCount(kKindIndividual), benchapp::Seconds(t0, t1, f));
}

// The body of a report bench on both trees: the application started as a
// report bench (benchapp::PrinterBenchMain), the trees added, then
// body(root, firstMarriage, young) run; the process's exit code.
template <class Body>
int TreesBenchMain(int argc, char** argv, const wchar_t* stem, Body body)
{
    return benchapp::PrinterBenchMain(argc, argv, stem, [&] {
        LONG root = 0, firstMarriage = 0, young = 0;
        BuildTrees(root, firstMarriage, young);
        body(root, firstMarriage, young);
    });
}

} // namespace reporttrees

#endif
