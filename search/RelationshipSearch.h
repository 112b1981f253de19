// search/RelationshipSearch.h
// CRelationshipSearch finds every way in which two individuals are related
// by blood: their nearest common ancestors and, for each, the lines of
// descent from that ancestor down to each person, paired where the two
// lines share nobody. It reads the family file only.
//
// Data: one ancestor queue per person (breadth-first, the person's own node
// first), each node with the child nodes through which the ancestor was
// reached, newest first; a map from record number to node (an ancestor's
// node is found without scanning the queue); the common ancestors in the
// order collected from the first person's side, then the second's; the
// retained trails and up to kMaxResults results.
// A trail lists the persons strictly between a person and the common
// ancestor, from the person's parent to the ancestor's child; it is empty
// when the ancestor is the person's parent or the person himself.
// Invariants:
//  (1) at most kMaxResults results, kMaxTrails retained trails per side and
//      kMaxForks forks per side of one common ancestor;
//  (2) a record number of 0 or less is never an ancestor;
//  (3) a result's trails share nobody, and stay valid until the next Find
//      or Free;
//  (4) nothing is shown: a common ancestor that cannot be traced yields no
//      result.
// Calls: K5_GetRelationList (parent families), K5_LoadIndividual (sex and
// primary parents' family), K5_GetRecord (a family's husband).
#ifndef KYV_SEARCH_RELATIONSHIPSEARCH_H
#define KYV_SEARCH_RELATIONSHIPSEARCH_H

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

// One relationship found.
struct RelationshipResult {
    int32_t ancestor = 0;   // RIN, or MRIN when the common ancestors are a couple
    int couple = 0;         // 1: ancestor is a marriage
    int trail1 = -1;        // index of the trail toward the first person (CRelationshipSearch::GetTrail)
    int trail2 = -1;        // index of the trail toward the second person
    int generations1 = 0;   // generations from the first person up to the ancestor
    int generations2 = 0;   // generations from the second person up to the ancestor
};

class CRelationshipSearch {
public:
    static constexpr int kMaxResults = 100;
    static constexpr int kMaxTrails = 100;
    static constexpr int kMaxForks = 100;

    CRelationshipSearch() = default;
    CRelationshipSearch(const CRelationshipSearch&) = delete;
    CRelationshipSearch& operator=(const CRelationshipSearch&) = delete;

    // Frees the previous state and finds the relationships of the two
    // persons (both positive). `cancel`, when given, is read between common
    // ancestors and between path cursors; a nonzero value stops the search.
    void Find(int32_t first, int32_t second, const volatile int* cancel = nullptr);
    // Frees the queues, common ancestors, trails and results.
    void Free();

    int GetCount() const { return (int)m_results.size(); }
    const RelationshipResult& GetResult(int i) const { return m_results[(size_t)i]; }
    const std::vector<int32_t>& GetTrail(int index) const { return m_trails[(size_t)index]; }
    // The common ancestors in the order they were processed.
    const std::vector<int32_t>& GetCommonAncestors() const { return m_common; }
    int32_t GetFirst() const { return m_first; }
    int32_t GetSecond() const { return m_second; }

private:
    struct Node {
        int32_t rin;
        std::vector<int> links;   // child nodes, newest first
    };
    struct Queue {
        std::vector<Node> nodes;
        std::unordered_map<int32_t, int> index;   // RIN -> node
        int Find(int32_t rin) const;
        void Build(int32_t person);
        void Add(int32_t rin, int child);
    };
    using Trail = std::vector<int32_t>;

    void CollectCommonAncestors(int32_t start, const Queue& other, std::unordered_map<int32_t, int>& guard);
    void TracePaths(int32_t ancestor);
    std::vector<Trail> TraceSide(const Queue& q, int ancestorNode, int32_t ancestor, int32_t target);
    void CombinePaths(int32_t ancestor, size_t first1, size_t count1, size_t first2, size_t count2);
    void AddResult(int32_t ancestor, int trail1, int trail2);
    bool Cancelled() const { return m_cancel && *m_cancel; }

    int32_t m_first = 0, m_second = 0;
    const volatile int* m_cancel = nullptr;
    Queue m_queue1, m_queue2;
    std::vector<int32_t> m_common;
    std::deque<Trail> m_trails;
    std::vector<RelationshipResult> m_results;
};

// The parent families of an individual in the engine's order, as triples
// (marriage, husband, wife); empty for an individual that is not live.
std::vector<int32_t> GetParentFamilies(int32_t individual);
// True when the number names a live individual of the open family file.
bool IsLiveIndividual(int32_t rin);
// The marriage of the individual's first family link (its primary parents),
// 0 when none or when it cannot be loaded.
int32_t GetPrimaryParentsFamily(int32_t individual);

#endif
