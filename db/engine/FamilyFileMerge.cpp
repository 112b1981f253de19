// db/engine/FamilyFileMerge.cpp
// The parent links of two individuals being merged (the duplicate into the
// kept one): the sealing to parents of their first links is settled by the
// caller's choice (take the duplicate's date, its temple or place), links
// to a family the kept individual is already in are removed, and the rest
// are given to the kept individual.
//   link words: 0 marriage (0 none), 8 next link of the child, 12 child,
//   16..27 sealing date, 28 temple code or place text position, 32 first
//   citation of the sealing, byte 36 1 when it names a temple, 37 letter.
// Invariants:
//  (1) a link taken out of the kept individual's ring is also taken out of
//      any sibling ring and deleted, so no live link is left that no ring
//      names;
//  (2) the kept individual's ring is rewritten whole from the list of its
//      links, so it is a ring again whatever the rings it came from;
//  (3) the duplicate's first-link word is 0 once its links are given away.
// Calls: the block store's link machinery (FamilyFileStoreLinks.cpp).
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/FamilyFileStoreWords.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace words;

constexpr int kDateSize = 12;

// One family link in memory.
struct Link {
    int32_t number = 0;
    uint8_t b[kMaxRecordSize] = {};
    int32_t Marriage() const { return W(b, kLinkMarriage); }
};

// The sealing parts a flag moves from one link to another.
void TakeDate(Link& to, const Link& from) { std::memcpy(to.b + kLinkSealing, from.b + kLinkSealing, kDateSize); }
void TakeTemple(Link& to, const Link& from)
{
    SetW(to.b, kLinkSealingPlace, W(from.b, kLinkSealingPlace));
    to.b[kLinkTemple] = from.b[kLinkTemple];
}
void ClearDate(Link& l) { std::memset(l.b + kLinkSealing, 0, kDateSize); }
void ClearTemple(Link& l)
{
    SetW(l.b, kLinkSealingPlace, 0);
    l.b[kLinkTemple] = 0;
}

// No marriage, an empty date, no temple or place, no citations, letter 'b'.
bool IsEmptyLink(const Link& l)
{
    return l.Marriage() == 0 && (l.b[kLinkSealing] & 0x0F) == 0 && W(l.b, kLinkSealingPlace) == 0 &&
           l.b[kLinkTemple] == 0 && W(l.b, kLinkCitations) == 0 && l.b[kLinkMark] == 'b';
}

} // namespace

// The links of an individual's parent ring, read.
static std::vector<Link> ReadLinks(CFamilyFile& f, int32_t individual)
{
    std::vector<Link> out;
    for (int32_t n : f.CollectParentLinks(individual)) {
        Link l;
        l.number = n;
        if (!f.ReadRecord(kTypeFamilyLink, n, l.b)) break;
        out.push_back(l);
    }
    return out;
}

// Takes a link out of its child's ring and any sibling ring, then deletes
// it with what hangs on it: keeps (1).
static void DropLink(CFamilyFile& f, Link& l)
{
    f.UnlinkFromChildRing(l.b, l.number);
    if (l.Marriage() == 0 && W(l.b, kLinkMarriageRing) != l.number) f.UnlinkFromMarriageRing(l.b, l.number);
    f.DeleteFamilyLink(l.number);
}

int CFamilyFile::MergeParentLinks(int32_t duplicate, int32_t kept, int takeDate, int takeTemple,
                                  int32_t preferredLink, int moveCitations)
{
    uint8_t ind[kMaxRecordSize];
    if (duplicate == kept || GetRecordState(kTypeIndividual, duplicate, ind) != 1 ||
        GetRecordState(kTypeIndividual, kept, ind) != 1)
        return 0;
    std::vector<Link> dup = ReadLinks(*this, duplicate);
    std::vector<Link> own = ReadLinks(*this, kept);
    const bool both = takeDate && takeTemple;
    const bool either = takeDate || takeTemple;

    // 1. Nothing to give: the flags can only clear the kept sealing.
    if (dup.empty()) {
        if (either && !own.empty()) {
            Link& k = own[0];
            if (takeDate) ClearDate(k);
            if (takeTemple) ClearTemple(k);
            if (IsEmptyLink(k)) DropLink(*this, k);
            else WriteRecord(kTypeFamilyLink, k.number, k.b);
        }
        return 1;
    }

    // 2. The sealing of the first links.
    Link& d = dup[0];
    if (own.empty()) {
        if (!both) {
            if (!takeDate) ClearDate(d);
            if (!takeTemple) ClearTemple(d);
            WriteRecord(kTypeFamilyLink, d.number, d.b);
        }
    } else if (d.Marriage() > 0 && own[0].Marriage() == 0) {
        Link& k = own[0];
        if (!both) {
            if (!takeDate) TakeDate(d, k);
            if (!takeTemple) TakeTemple(d, k);
            WriteRecord(kTypeFamilyLink, d.number, d.b);
        }
        if (moveCitations) MergeLinkCitations(k.number, d.number);
        ReadRecord(kTypeFamilyLink, k.number, k.b);
        DropLink(*this, k);
        own = ReadLinks(*this, kept);
        ReadRecord(kTypeFamilyLink, d.number, d.b);
    } else {
        Link& k = own[0];
        if (either) {
            if (takeDate) TakeDate(k, d);
            if (takeTemple) TakeTemple(k, d);
            WriteRecord(kTypeFamilyLink, k.number, k.b);
        }
        if (d.Marriage() == 0) {
            if (moveCitations) MergeLinkCitations(d.number, k.number);
            if (dup.size() == 1) return 1;
            UnlinkChild(0, duplicate);
            dup = ReadLinks(*this, duplicate);
        }
    }

    // 3. Links to a family the kept individual is in already go; the others
    // become the kept individual's.
    std::vector<int32_t> given;
    for (Link& l : dup) {
        const int32_t m = l.Marriage();
        auto same = std::find_if(own.begin(), own.end(), [m](const Link& k) { return m > 0 && k.Marriage() == m; });
        if (same != own.end()) {
            if (moveCitations) MergeLinkCitations(l.number, same->number);
            UnlinkChild(m, duplicate);
            continue;
        }
        if (!ReadRecord(kTypeFamilyLink, l.number, l.b)) continue;
        SetW(l.b, kLinkChild, kept);
        WriteRecord(kTypeFamilyLink, l.number, l.b);
        ReplaceCitationOwner(W(l.b, kLinkCitations), kept, duplicate);
        given.push_back(l.number);
    }

    // 4. The kept ring, written whole: keeps (2) and (3).
    std::vector<int32_t> ring;
    for (const Link& k : ReadLinks(*this, kept)) ring.push_back(k.number);
    for (int32_t n : given)
        if (std::find(ring.begin(), ring.end(), n) == ring.end()) ring.push_back(n);
    if (!given.empty()) {
        for (size_t i = 0; i < ring.size(); ++i) SetRecordWord(kTypeFamilyLink, ring[i], kLinkChildRing, ring[(i + 1) % ring.size()]);
        SetRecordWord(kTypeIndividual, duplicate, kIndFirstParentLink, 0);
        if (GetRecordState(kTypeIndividual, kept, ind) == 1 && W(ind, kIndFirstParentLink) <= 0)
            SetRecordWord(kTypeIndividual, kept, kIndFirstParentLink, ring[0]);
    }
    if (preferredLink > 0 && std::find(ring.begin(), ring.end(), preferredLink) != ring.end())
        SetRecordWord(kTypeIndividual, kept, kIndFirstParentLink, preferredLink);
    RecountCitationBytes(kept);
    RecountCitationBytes(duplicate);
    return 1;
}
