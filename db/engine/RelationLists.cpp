// db/engine/RelationLists.cpp
// Relations as flat arrays for the views and reports (marriages, parent
// links, children and family-link numbers by relation code and detail), and
// the reverse: a family's children or an owner's events made to follow an
// array. Link words: Relations.cpp.
// Invariants:
//  (1) every walk is bounded by CChainGuard (FamilyFile.h (2));
//  (2) a new family link is written whole before any ring names it, and a
//      ring is relinked only once every link it will hold is known;
//  (3) no record stays in a ring or a chain that is not live: children and
//      events that cannot be read are left out of the array before any
//      link is made.
// Calls: the block store's records, chains and deletes; Relations.cpp.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/FamilyFileStoreWords.h"

#include <algorithm>

namespace {

using namespace words;

// Husband, wife and first child link of a live marriage; zeros otherwise.
struct Family {
    int32_t husband = 0, wife = 0, firstChild = 0;
};

Family ReadFamily(CFamilyFile& f, int32_t m)
{
    Family out;
    Rec rec;
    if (m > 0 && f.GetRecordState(kTypeMarriage, m, rec.b) == 1) {
        out.husband = W(rec.b, kMarHusband);
        out.wife = W(rec.b, kMarWife);
        out.firstChild = W(rec.b, kMarFirstChild);
    }
    return out;
}

} // namespace

// Walks a ring of family links from first through the word at ringWord and
// lists the link numbers; with a filter only the first link whose word at
// filterWord equals it.
static std::vector<int32_t> WalkLinkRing(CFamilyFile& f, int32_t first, int ringWord, int filterWord, int32_t filter)
{
    std::vector<int32_t> out;
    Rec link;
    CChainGuard guard(1, f.GetHighestRecordNumber(CodeOf(kKindFamilyLink)));
    for (int32_t l = first; l > 0 && guard.Visit(l);) {
        if (!f.ReadRecord(kTypeFamilyLink, l, link.b)) break;
        if (!filter) {
            out.push_back(l);
        } else if (W(link.b, filterWord) == filter) {
            out.push_back(l);
            break;
        }
        l = W(link.b, ringWord);
        if (l == first) break;
    }
    return out;
}

std::vector<int32_t> CFamilyFile::GetLinksOfChild(int32_t child, int32_t marriageFilter)
{
    Rec ind;
    if (GetRecordState(kTypeIndividual, child, ind.b) != 1) return {};
    return WalkLinkRing(*this, W(ind.b, kIndFirstParentLink), kLinkChildRing, kLinkMarriage, marriageFilter);
}

std::vector<int32_t> CFamilyFile::GetLinksOfMarriage(int32_t marriage, int32_t childFilter)
{
    Family fam = ReadFamily(*this, marriage);
    return WalkLinkRing(*this, fam.firstChild, kLinkMarriageRing, kLinkChild, childFilter);
}

// Relation 101, per marriage of the individual by detail: 0 the marriage;
// 1 marriage, husband, wife; 2 the same and the first child link; 3 the
// spouse only; 4 and above marriage and spouse (0 when none).
// Relation 103, per parent link by detail: 0 and 4 the link's marriage; 1
// marriage, husband, wife; 2 the same and the marriage's first child link;
// 3 the same and the link's own number; 5 marriage and link number. Links
// without a marriage are listed with detail 5 only.
// Relation 108: the children of marriage n (detail 0) or of the ring that
// starts at link n (any other detail).
// Relation 142: family-link numbers of a child (detail 103) or of a
// marriage (detail 108), only the one naming the filter when it is given.
int CFamilyFile::GetRelationList(std::vector<int32_t>& out, int code, int detail, int32_t n, int32_t filter)
{
    out.clear();
    Rec rec;
    switch (code) {
    case 101: {
        if (GetRecordState(kTypeIndividual, n, rec.b) != 1) return -1;
        for (int32_t m : CollectMarriages(n)) {
            const Family fam = ReadFamily(*this, m);
            const int32_t spouse = fam.husband == n ? fam.wife : fam.husband;
            switch (detail) {
            case 0: out.push_back(m); break;
            case 1: out.insert(out.end(), {m, fam.husband, fam.wife}); break;
            case 2: out.insert(out.end(), {m, fam.husband, fam.wife, fam.firstChild}); break;
            case 3: out.push_back(spouse); break;
            default: out.insert(out.end(), {m, spouse}); break;
            }
        }
        return (int)out.size();
    }
    case 103: {
        if (GetRecordState(kTypeIndividual, n, rec.b) != 1) return -1;
        for (int32_t l : CollectParentLinks(n)) {
            if (!ReadRecord(kTypeFamilyLink, l, rec.b)) break;
            const int32_t m = W(rec.b, kLinkMarriage);
            if (detail == 5) {
                out.insert(out.end(), {m, l});
                continue;
            }
            if (m == 0) continue;
            const Family fam = ReadFamily(*this, m);
            switch (detail) {
            case 1: out.insert(out.end(), {m, fam.husband, fam.wife}); break;
            case 2: out.insert(out.end(), {m, fam.husband, fam.wife, fam.firstChild}); break;
            case 3: out.insert(out.end(), {m, fam.husband, fam.wife, l}); break;
            default: out.push_back(m); break;
            }
        }
        return (int)out.size();
    }
    case 108: {
        int32_t firstLink = n;
        if (detail == 0) {
            if (GetRecordState(kTypeMarriage, n, rec.b) != 1) return -1;
            firstLink = W(rec.b, kMarFirstChild);
        }
        out = CollectChildren(firstLink);
        return (int)out.size();
    }
    case 142:
        if (detail == 103) out = GetLinksOfChild(n, filter);
        else if (detail == 108) out = GetLinksOfMarriage(n, filter);
        else return -1;
        return (int)out.size();
    default:
        return -1;
    }
}

int CFamilyFile::GetLinkedList(std::vector<int32_t>& numbers, int kind, int32_t n, char letter)
{
    if (kind == 108) return SetChildrenByArray(n, numbers);
    if (kind == CodeOf(kKindEvent)) return SetEventsByArray(numbers, n, letter);
    return 0;
}

// Makes the family's children follow the array: each existing link takes
// the slot of its child, links of children the array leaves out (and a
// second link of one child) follow the listed ones, and a listed child
// without a link gets a new one with the letter 'b'. Entries named twice
// count once, and entries that are not live individuals are struck from
// the array (keeps (3)). 1 done (also for an empty array), 0 when the
// marriage or one of its links cannot be read.
int CFamilyFile::SetChildrenByArray(int32_t marriage, std::vector<int32_t>& children)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    if (children.empty()) return 1;
    Rec mar, link, ind;
    if (GetRecordState(kTypeMarriage, marriage, mar.b) != 1) return 0;
    {
        std::vector<int32_t> kept;
        for (int32_t c : children)
            if (std::find(kept.begin(), kept.end(), c) == kept.end() && GetRecordState(kTypeIndividual, c, ind.b) == 1)
                kept.push_back(c);
        children.swap(kept);
    }
    std::vector<int32_t> slots(children.size(), 0);
    std::vector<int32_t> extra;  // links kept after the listed children
    const int32_t first = W(mar.b, kMarFirstChild);
    const int32_t linkHighest = GetHighestRecordNumber(CodeOf(kKindFamilyLink));
    CChainGuard guard(1, linkHighest);
    for (int32_t l = first; l > 0 && guard.Visit(l);) {
        if (!ReadRecord(kTypeFamilyLink, l, link.b)) return 0;
        auto at = std::find(children.begin(), children.end(), W(link.b, kLinkChild));
        if (at != children.end() && slots[(size_t)(at - children.begin())] == 0) slots[(size_t)(at - children.begin())] = l;
        else extra.push_back(l);
        l = W(link.b, kLinkMarriageRing);
        if (l == first) break;
    }

    // New links for listed children not yet in the family: keeps (2).
    for (size_t i = 0; i < children.size(); ++i) {
        if (slots[i]) continue;
        const int32_t child = children[i];
        if (GetRecordState(kTypeIndividual, child, ind.b) != 1) return 0;
        const int32_t n = NewRecordNumber(kTypeFamilyLink, 1, link.b);
        if (n < 1) return 0;
        link.b[kLinkMark] = 'b';
        SetW(link.b, kLinkMarriage, marriage);
        SetW(link.b, kLinkChild, child);
        const std::vector<int32_t> ofChild = CollectParentLinks(child);
        SetW(link.b, kLinkChildRing, ofChild.empty() ? n : W(ind.b, kIndFirstParentLink));
        SetW(link.b, kLinkMarriageRing, n);
        if (WriteRecord(kTypeFamilyLink, n, link.b) != 1) return 0;
        WriteHeaderCounters();
        if (ofChild.empty()) {
            SetW(ind.b, kIndFirstParentLink, n);
            WriteRecord(kTypeIndividual, child, ind.b);
        } else {
            SetRecordWord(kTypeFamilyLink, ofChild.back(), kLinkChildRing, n);
        }
        slots[i] = n;
    }

    slots.insert(slots.end(), extra.begin(), extra.end());
    return RelinkChildRing(marriage, mar.b, first, slots);
}

// Relinks the owner's event chain in the array's order (previous word 4,
// next word 0, owner word 8) and deletes the events of the old chain the
// array leaves out; an empty array empties the chain. Entries that are not
// live events are left out (keeps (3)). 1.
int CFamilyFile::SetEventsByArray(const std::vector<int32_t>& events, int32_t owner, char letter)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    std::vector<int32_t> current;
    GetRinList(current, CodeOf(kKindEvent), owner, letter);
    Rec ev;
    std::vector<int32_t> chain;
    for (int32_t e : events)
        if (std::find(chain.begin(), chain.end(), e) == chain.end() && GetRecordState(kTypeEvent, e, ev.b) == 1)
            chain.push_back(e);
    EventChainHead(owner, letter, 2, chain.empty() ? 0 : chain[0]);
    for (size_t i = 0; i < chain.size(); ++i) {
        if (!ReadRecord(kTypeEvent, chain[i], ev.b)) continue;
        SetW(ev.b, kEvPrev, i > 0 ? chain[i - 1] : 0);
        SetW(ev.b, kEvNext, i + 1 < chain.size() ? chain[i + 1] : 0);
        SetW(ev.b, kEvOwner, owner);
        WriteRecord(kTypeEvent, chain[i], ev.b);
        current.erase(std::remove(current.begin(), current.end(), chain[i]), current.end());
    }
    for (int32_t e : current) DeleteEvent(e);
    return 1;
}
