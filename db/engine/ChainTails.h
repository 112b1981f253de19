// db/engine/ChainTails.h
// The last records of the chains and rings an append run has just
// extended, so that the next append to the same chain starts at its end
// instead of walking it from the head: a record with 50,000 events,
// citations, marriages or parent links is then built in linear time. A
// bulk writer (the GEDCOM import) switches the run on around its writes;
// outside a run nothing is kept or used, and every append walks as it
// always did.
//
// A kept tail is only a starting point: the append reads it and takes it
// only when the chain's head is still the one it was kept with and the
// tail still ends the chain (its next word is 0) and belongs to the same
// owner; otherwise the append walks from the head as without a run. The
// records written are the same either way: same order, same links.
//
// Invariants:
//  (1) only the appends keep tails, and only while a run is on; switching
//      the run on or off, every operation that takes a record out of a
//      chain or reorders one (deletes, unlinks, moves, orders, merges),
//      a rollback and a close forget them all (Clear); a change of a
//      family link's record forgets the kept ring (its letter may change);
//  (2) a tail is kept with the head its chain had when it was appended,
//      and found only with that head;
//  (3) the slots are bounded: a run remembers at most kSlots chains and one
//      child's ring of parent links, whatever the file's size.
// Calls: nothing.
#ifndef KYV_DB_ENGINE_CHAINTAILS_H
#define KYV_DB_ENGINE_CHAINTAILS_H

#include <array>
#include <cstdint>
#include <unordered_set>
#include <utility>

class CChainTails {
public:
    // The chains a tail is kept for (part of the key).
    enum Chain : uint64_t { kSpouseHusband = 1, kSpouseWife, kEvents, kCitations };

    // A child's ring of parent links as the run's last link into it left
    // it: its first and last link, whether a link of it is a birth link
    // ('b'), and the marriages its links name (none of them 0).
    struct ParentRing {
        int32_t child = 0;
        int32_t first = 0;
        int32_t last = 0;
        bool birth = false;
        std::unordered_set<int32_t> marriages;
    };

    void SetOn(bool on)
    {
        Clear();
        m_on = on;
    }
    bool On() const { return m_on; }
    // Keeps (1).
    void Clear()
    {
        if (!m_used) return;
        m_slots.fill(Slot{});
        m_ring = ParentRing();
        m_used = false;
    }

    // The key of a chain: its kind, the number of the record that holds its
    // head and the word (or letter) that tells the owner's chains apart.
    static uint64_t Key(Chain chain, int32_t number, int32_t word = 0)
    {
        return chain << 56 | (uint64_t)(uint32_t)number << 16 | (uint16_t)word;
    }
    // The tail kept for the chain whose head is head; 0 when none (keeps (2)).
    int32_t Find(uint64_t key, int32_t head) const
    {
        if (!m_on) return 0;
        const Slot& s = m_slots[SlotOf(key)];
        return s.key == key && s.head == head ? s.tail : 0;
    }
    void Keep(uint64_t key, int32_t head, int32_t tail)
    {
        if (!m_on) return;
        m_slots[SlotOf(key)] = Slot{key, head, tail};
        m_used = true;
    }

    // The ring kept for the child whose first parent link is first; null
    // when none.
    ParentRing* Ring(int32_t child, int32_t first)
    {
        return m_on && m_ring.child == child && child > 0 && m_ring.first == first ? &m_ring : nullptr;
    }
    // Keeps a child's ring walked whole (forgetting the one kept before);
    // the kept ring, null outside a run.
    ParentRing* NewRing(int32_t child, ParentRing&& walked)
    {
        if (!m_on) return nullptr;
        m_ring = std::move(walked);
        m_ring.child = child;
        m_used = true;
        return &m_ring;
    }
    void ForgetRing() { m_ring = ParentRing(); }

private:
    static constexpr size_t kSlots = 256;
    struct Slot {
        uint64_t key = 0;
        int32_t head = 0;
        int32_t tail = 0;
    };
    static size_t SlotOf(uint64_t key) { return (size_t)(key * 0x9E3779B97F4A7C15ull >> 56) % kSlots; }

    std::array<Slot, kSlots> m_slots{};
    ParentRing m_ring;
    bool m_on = false;
    bool m_used = false;
};

#endif
