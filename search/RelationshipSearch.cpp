// search/RelationshipSearch.cpp
// The relationship search (RelationshipSearch.h): ancestor queues, nearest
// common ancestors, path tracing with forks, pairing of disjoint lines.
#include "search/RelationshipSearch.h"

#include "db/engine/K5.h"
#include "db/model/Marriage.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <unordered_set>

std::vector<int32_t> GetParentFamilies(int32_t individual)
{
    std::vector<int32_t> out;
    if (individual <= 0 || K5_GetRelationList(out, kRelParents, 1, individual, 0) < 0) out.clear();
    out.resize(out.size() / 3 * 3);
    return out;
}

bool IsLiveIndividual(int32_t rin) { return rin > 0 && K5_GetRIN(rin, kRinIndividual, kNavExact) == rin; }

int32_t GetPrimaryParentsFamily(int32_t individual)
{
    CIndividual ind;
    if (individual <= 0 || K5_LoadIndividual(individual, &ind, 2) != 1) return 0;
    return ind.m_nParentsMarriage;
}

// ---- Ancestor queues ---------------------------------------------------------

int CRelationshipSearch::Queue::Find(int32_t rin) const
{
    auto it = index.find(rin);
    return it == index.end() ? -1 : it->second;
}

// The ancestor reached through node `child`: a new node at the tail unless
// it is known; a link to the child at the front of its links, unless the
// front link already names the child's person (a parent reached twice
// through one child, as husband or wife of two of its families).
void CRelationshipSearch::Queue::Add(int32_t rin, int child)
{
    if (rin <= 0) return;   // keeps (2)
    int n = Find(rin);
    if (n < 0) {
        n = (int)nodes.size();
        nodes.push_back(Node{rin, {}});
        index.emplace(rin, n);
    }
    std::vector<int>& links = nodes[(size_t)n].links;
    if (!links.empty() && nodes[(size_t)links.front()].rin == nodes[(size_t)child].rin) return;
    links.insert(links.begin(), child);
}

// Breadth-first: the queue is read from its head while it grows.
void CRelationshipSearch::Queue::Build(int32_t person)
{
    nodes.clear();
    index.clear();
    nodes.push_back(Node{person, {}});
    index.emplace(person, 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::vector<int32_t> families = GetParentFamilies(nodes[i].rin);
        for (size_t f = 0; f < families.size(); f += 3) {
            Add(families[f + 1], (int)i);
            Add(families[f + 2], (int)i);
        }
    }
}

// ---- The search --------------------------------------------------------------

void CRelationshipSearch::Free()
{
    m_queue1 = Queue();
    m_queue2 = Queue();
    m_common.clear();
    m_trails.clear();
    m_results.clear();
    m_first = m_second = 0;
}

void CRelationshipSearch::Find(int32_t first, int32_t second, const volatile int* cancel)
{
    Free();
    m_first = first;
    m_second = second;
    m_cancel = cancel;
    if (first <= 0 || second <= 0) return;
    m_queue1.Build(first);
    m_queue2.Build(second);
    std::unordered_map<int32_t, int> guard;
    CollectCommonAncestors(first, m_queue2, guard);
    CollectCommonAncestors(second, m_queue1, guard);
    for (int32_t ancestor : m_common) {
        if ((int)m_results.size() >= kMaxResults || Cancelled()) break;
        TracePaths(ancestor);
    }
    m_cancel = nullptr;
}

// Walks up from `start`; every person met who is an ancestor of the other
// side is a nearest common ancestor (collected once) and the walk does not
// go above him.
void CRelationshipSearch::CollectCommonAncestors(int32_t start, const Queue& other,
                                                 std::unordered_map<int32_t, int>& guard)
{
    std::unordered_set<int32_t> visited{start};
    std::vector<int32_t> queue{start};
    for (size_t i = 0; i < queue.size(); ++i) {
        const int32_t r = queue[i];
        if (r > 0 && other.Find(r) >= 0) {
            if (guard.emplace(r, 1).second) m_common.push_back(r);
            continue;
        }
        const std::vector<int32_t> families = GetParentFamilies(r);
        for (size_t f = 0; f < families.size(); f += 3)
            for (int32_t p : {families[f + 1], families[f + 2]})
                if (p > 0 && visited.insert(p).second) queue.push_back(p);
    }
}

void CRelationshipSearch::TracePaths(int32_t ancestor)
{
    const int n1 = m_queue1.Find(ancestor), n2 = m_queue2.Find(ancestor);
    if (n1 < 0 || n2 < 0) return;   // keeps (4)
    std::vector<Trail> side1 = TraceSide(m_queue1, n1, ancestor, m_first);
    if (side1.empty()) return;
    std::vector<Trail> side2 = TraceSide(m_queue2, n2, ancestor, m_second);
    if (side2.empty()) return;
    const size_t first1 = m_trails.size();
    for (Trail& t : side1) m_trails.push_back(std::move(t));
    const size_t first2 = m_trails.size();
    for (Trail& t : side2) m_trails.push_back(std::move(t));
    CombinePaths(ancestor, first1, side1.size(), first2, side2.size());
}

// Every line from the ancestor's node down to the target's node, following
// each node's first link and forking at its others; at most kMaxTrails
// lines and kMaxForks forks (keeps (1)).
std::vector<CRelationshipSearch::Trail> CRelationshipSearch::TraceSide(const Queue& q, int ancestorNode,
                                                                       int32_t ancestor, int32_t target)
{
    struct Cursor {
        int node;
        Trail reversed;   // the trail, its first entry last
    };
    std::list<Cursor> paths;
    if (ancestor == target) {
        paths.push_back(Cursor{ancestorNode, {}});
    } else {
        for (int link : q.nodes[(size_t)ancestorNode].links) paths.push_front(Cursor{link, {}});
    }
    std::vector<Trail> retained;
    std::unordered_set<int32_t> visited;
    int forks = 0;
    for (auto it = paths.begin(); it != paths.end() && !Cancelled(); ++it) {
        visited.clear();
        for (int32_t r : it->reversed)
            if (r > 0) visited.insert(r);
        int node = it->node;
        bool failed = false;
        while (!q.nodes[(size_t)node].links.empty()) {
            const Node& current = q.nodes[(size_t)node];
            it->reversed.push_back(current.rin);
            // Forks follow the current cursor in reverse link order.
            for (size_t k = 1; k < current.links.size() && forks < kMaxForks; ++k, ++forks)
                paths.insert(std::next(it), Cursor{current.links[k], it->reversed});
            if (current.rin <= 0 || !visited.insert(current.rin).second) {
                failed = true;
                break;
            }
            node = current.links.front();
        }
        if (!failed && q.nodes[(size_t)node].rin == target && (int)retained.size() < kMaxTrails)
            retained.emplace_back(it->reversed.rbegin(), it->reversed.rend());
    }
    return retained;
}

// Pairs every first-side trail with every second-side trail that holds
// nobody of it (keeps (3)).
void CRelationshipSearch::CombinePaths(int32_t ancestor, size_t first1, size_t count1, size_t first2, size_t count2)
{
    for (size_t i = first1; i < first1 + count1; ++i) {
        const std::unordered_set<int32_t> members(m_trails[i].begin(), m_trails[i].end());
        for (size_t j = first2; j < first2 + count2; ++j) {
            const Trail& t2 = m_trails[j];
            const bool shared = std::any_of(t2.begin(), t2.end(),
                                            [&](int32_t r) { return r <= 0 || members.count(r) != 0; });
            if (!shared) AddResult(ancestor, (int)i, (int)j);
        }
    }
}

// One result: the ancestor alone, or the couple when both lines descend
// from one family of the ancestor (listed once, through the husband when
// there is one).
void CRelationshipSearch::AddResult(int32_t ancestor, int trail1, int trail2)
{
    if ((int)m_results.size() >= kMaxResults) return;
    if (m_first == m_second && ancestor != m_first) return;
    const Trail& t1 = m_trails[(size_t)trail1];
    const Trail& t2 = m_trails[(size_t)trail2];
    const int32_t child1 = !t1.empty() ? t1.back() : ancestor == m_first ? 0 : m_first;
    const int32_t child2 = !t2.empty() ? t2.back() : ancestor == m_second ? 0 : m_second;
    const int32_t family1 = child1 ? GetPrimaryParentsFamily(child1) : 0;
    const int32_t family2 = child2 ? GetPrimaryParentsFamily(child2) : 0;

    RelationshipResult r;
    r.trail1 = trail1;
    r.trail2 = trail2;
    if (family1 < 1 || family1 != family2) {
        r.ancestor = ancestor;
    } else {
        if (K5_GetSex(ancestor) == 'F') {
            CMarriage family;
            if (K5_GetRecord(family1, kKindMarriage, &family, 0, kNavExact) == 1 && family.m_nHusband > 0) return;
        }
        r.ancestor = family1;
        r.couple = 1;
    }
    r.generations1 = (int)t1.size() + (ancestor != m_first || r.couple ? 1 : 0);
    r.generations2 = (int)t2.size() + (ancestor != m_second || r.couple ? 1 : 0);
    m_results.push_back(r);
}
