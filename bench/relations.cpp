// bench/relations.cpp
// Figures for how people are related, on a family file of about 100,000
// individuals over thirteen generations with the records of bench/k5.cpp:
// three clans whose children marry within their clan and have two or three
// children each; one couple of the third generation has a son who marries
// into the first clan and a daughter who marries into the second, so that
// their descendants eight generations later are 8th cousins, while the
// third clan is related to nobody outside it. Measured: the relationship
// search between two 8th cousins and between two unrelated people, the
// relationship marking of the whole file from a root of the sixth
// generation, and the places pass of search and replace. Prints seconds
// for each phase.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchFamily.h"
#include "search/RelationshipMarking.h"
#include "search/RelationshipSearch.h"
#include "search/SearchReplace.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Report(const char* phase, double s, long n)
{
    std::printf("%-40s %8.2f s  %10.0f per s\n", phase, s, s > 0 ? n / s : 0.0);
}

const int kGenerations = 13;
const int kFounders = 700;                    // per clan
const int kChildren[5] = {2, 3, 2, 2, 3};     // 2.4 children a couple
const int kYearOfFirstGeneration = 1650;
const int kYearsPerGeneration = 28;

// One person of a clan's generation: RIN, sex, whether he descends from
// the shared couple's child in that clan.
struct Member {
    LONG rin;
    char sex;
    bool descends;
};

// A small deterministic generator for the marriage pairings.
struct Lcg {
    uint32_t state;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
};

class Builder {
public:
    Builder() { benchfamily::AddSources(m_sources); }

    // A person of generation g of the given sex.
    Member Person(int g, char sex, bool descends)
    {
        const long i = m_count++;
        return Member{benchfamily::AddIndividual(i, m_sources, sex, kYearOfFirstGeneration + g * kYearsPerGeneration),
                      sex, descends};
    }

    // The founders of a clan.
    std::vector<Member> Founders()
    {
        std::vector<Member> out;
        for (int i = 0; i < kFounders; ++i) out.push_back(Person(0, i % 2 ? 'F' : 'M', false));
        return out;
    }

    // Marries the men and women of a generation in a shuffled order and
    // gives each couple its children: the next generation.
    std::vector<Member> NextGeneration(std::vector<Member> generation, int g, uint32_t seed)
    {
        Lcg rng{seed};
        std::vector<Member> men, women;
        for (const Member& m : generation) (m.sex == 'M' ? men : women).push_back(m);
        for (std::vector<Member>* list : {&men, &women})
            for (size_t i = list->size(); i > 1; --i) std::swap((*list)[i - 1], (*list)[rng.Next() % i]);
        std::vector<Member> next;
        const size_t couples = std::min(men.size(), women.size());
        for (size_t c = 0; c < couples; ++c) {
            const LONG m = benchfamily::Marry(men[c].rin, women[c].rin, (long)c,
                                              kYearOfFirstGeneration + g * kYearsPerGeneration + 24);
            const bool descends = men[c].descends || women[c].descends;
            for (int k = 0; k < kChildren[c % 5]; ++k) {
                const Member child = Person(g + 1, next.size() % 2 ? 'F' : 'M', descends);
                K5_SetRelation(child.rin, 0, kRelFather, m);
                next.push_back(child);
            }
        }
        return next;
    }

    long Count() const { return m_count; }

private:
    LONG m_sources[2] = {0, 0};
    long m_count = 0;
};

// The first member of a generation who descends from the shared couple.
LONG FirstDescendant(const std::vector<Member>& generation)
{
    for (const Member& m : generation)
        if (m.descends) return m.rin;
    return 0;
}

// Counts the individuals whose stored relation code is not empty.
long MarkedCount()
{
    long marked = 0;
    CIndividual ind;
    for (int32_t n : K5_GetRinOrder())
        if (K5_LoadIndividual(n, &ind, 11) == 1 && !ind.GetRelationCode().IsEmpty()) ++marked;
    return marked;
}

} // namespace

int main()
{
    benchfamily::StartDateLibrary();
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"bench_relations.kyv";
    if (K5_CreateFile(path.c_str()) != 1 || K5_OpenFileDefault(path.c_str()) != 1) {
        std::printf("cannot create %ls\n", path.c_str());
        return 1;
    }

    auto t = std::chrono::steady_clock::now();
    K5_BeginBatch();
    Builder builder;
    std::vector<std::vector<Member>> clans[3];
    for (int c = 0; c < 3; ++c) clans[c].push_back(builder.Founders());
    // The shared couple of the third generation (index 2) and its two children.
    const Member a = builder.Person(2, 'M', false), b = builder.Person(2, 'F', false);
    const LONG shared = benchfamily::Marry(a.rin, b.rin, 0, kYearOfFirstGeneration + 2 * kYearsPerGeneration + 24);
    for (int g = 0; g + 1 < kGenerations; ++g) {
        for (int c = 0; c < 3; ++c) {
            std::vector<Member> next = builder.NextGeneration(clans[c][(size_t)g], g, 7919u * (uint32_t)(g + 1) + 104729u * (uint32_t)c);
            if (g == 2 && c < 2) {
                // The son marries into the first clan, the daughter into the second.
                const Member child = builder.Person(3, c == 0 ? 'M' : 'F', true);
                K5_SetRelation(child.rin, 0, kRelFather, shared);
                next.push_back(child);
            }
            clans[c].push_back(std::move(next));
        }
    }
    K5_EndBatch();
    Report("build (+notes, citations, marriages)", Seconds(t), builder.Count());
    std::printf("%ld individuals in %d generations\n", builder.Count(), kGenerations);

    const LONG cousin1 = FirstDescendant(clans[0][11]), cousin2 = FirstDescendant(clans[1][11]);
    CRelationshipSearch search;
    t = std::chrono::steady_clock::now();
    search.Find(cousin1, cousin2);
    const double cousins = Seconds(t);
    int nearest = 1000;
    for (int i = 0; i < search.GetCount(); ++i)
        nearest = std::min(nearest, std::min(search.GetResult(i).generations1, search.GetResult(i).generations2));
    Report("search: two 8th cousins", cousins, 1);
    std::printf("  %d relationships, nearest %d generations up (8th cousins: 9)\n", search.GetCount(), nearest);

    const LONG stranger = clans[2][12].front().rin;
    t = std::chrono::steady_clock::now();
    search.Find(cousin1, stranger);
    Report("search: two unrelated people", Seconds(t), 1);
    std::printf("  %d relationships\n", search.GetCount());

    const LONG root = FirstDescendant(clans[0][6]);
    t = std::chrono::steady_clock::now();
    {
        CRelationshipMarking marking;
        marking.Run(root, true);
        const double marked = Seconds(t);
        Report("marking the whole file", marked, builder.Count());
        CIndividual distant;
        K5_LoadIndividual(cousin2, &distant, 11);
        std::printf("  %d codes written, %ld individuals marked; the 8th cousin in the second clan: %ls\n",
                    marking.GetWrittenCount(), MarkedCount(), (const wchar_t*)distant.GetRelationCode());
    }

    t = std::chrono::steady_clock::now();
    {
        CSearchReplaceJob job(kReplacePlaces, L"Yorkshire", L"Yorks.", 1, 0);
        const ReplaceOutcome outcome = job.Run(nullptr);
        Report("search and replace: places pass", Seconds(t), builder.Count());
        std::printf("  %d places changed\n", outcome.changes);
    }
    K5_CloseFile(nullptr);
    DeleteFileW(path.c_str());
    InitDateLibrary(FALSE, 0, nullptr, nullptr);
    return 0;
}
