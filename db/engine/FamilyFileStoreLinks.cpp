// db/engine/FamilyFileStoreLinks.cpp
// Links between records: an individual's chain of marriages, a marriage's
// ring of child links, a child's ring of parent links, and the chains of
// events, citations and multimedia items that hang on their owners. The
// queries and the operations that walk, extend, cut and merge them; the
// deletes with their cascades are in FamilyFileStoreDeletes.cpp.
//
//   marriage chain  individual w4 first; marriage w16 the husband's next,
//                   w20 the wife's next; ends at 0 or a marriage naming itself
//   child ring      marriage w12 first link; link w4 next link of the marriage
//   parent ring     individual w8 first link; link w8 next link of the child;
//                   link w0 the marriage (0: none), w12 the child; a lone link
//                   names itself in both ring words
//   events          individual w28 / marriage w24 first; event w0 next, w4
//                   previous, w8 owner, byte 44 owner letter 'I' or 'M'
//   citations       chain head chosen by the owner letter (CitationHeadRef);
//                   citation w120 next, w124 previous, w128 owner, byte 132 letter
//   multimedia      individual w32, source w484, citation w112 first; item w4
//                   next, w8 previous, w0 owner
//
// Invariants:
//  (1) every walk is guarded (ChainGuard.h): a link out of range or back to
//      a record already met ends it, and an operation that would have to
//      write at the end of such a walk changes nothing;
//  (2) for letter P the citation's owner word holds the individual's number;
//      its chain is the one of the individual's first parent link, when
//      linking and when deleting alike;
//  (3) an individual's bytes 203 and 204 count its events and parent links
//      whose citation chains are not empty; every change of such a chain
//      recomputes them from the chains.
// Calls: fixed-size records, the change log.
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/FamilyFileStoreWords.h"

#include <cstring>

using namespace words;

namespace {

} // namespace

// ---- Chain heads -------------------------------------------------------------------

int32_t CFamilyFileStore::ReadHead(const HeadRef& ref)
{
    uint8_t rec[kMaxRecordSize];
    if (ref.number < 1 || !ReadRecord(ref.type, ref.number, rec)) return 0;
    return W(rec, ref.word);
}

bool CFamilyFileStore::WriteHead(const HeadRef& ref, int32_t value)
{
    return SetRecordWord(ref.type, ref.number, ref.word, value) != 0;
}

bool CFamilyFileStore::CitationHeadRef(int32_t owner, char letter, HeadRef& out)
{
    int type = kTypeIndividual, word;
    switch (letter) {
    case 'I': word = kIndCitations; break;
    case 'B': word = kIndBirthCitations; break;
    case 'C': word = kIndChristeningCitations; break;
    case 'D': word = kIndDeathCitations; break;
    case 'R': word = kIndBurialCitations; break;
    case 'A': word = kIndBaptismCitations; break;
    case 'E': word = kIndEndowmentCitations; break;
    case 'M': type = kTypeMarriage, word = kMarCitations; break;
    case 'G': type = kTypeMarriage, word = kMarEventCitations; break;
    case 'S': type = kTypeMarriage, word = kMarSealingCitations; break;
    case 'p': type = kTypeFamilyLink, word = kLinkCitations; break;
    case 'U': case 'V': type = kTypeEvent, word = kEvCitations; break;
    case 'P': {
        // Keeps (2): the chain of the individual's first parent link.
        uint8_t ind[kMaxRecordSize];
        if (owner < 1 || !ReadRecord(kTypeIndividual, owner, ind) || W(ind, kIndFirstParentLink) < 1)
            return false;
        out.type = kTypeFamilyLink;
        out.number = W(ind, kIndFirstParentLink);
        out.word = kLinkCitations;
        return true;
    }
    default: return false;
    }
    if (owner < 1) return false;
    out.type = type;
    out.number = owner;
    out.word = word;
    return true;
}

// Head operations: 0 read, 1 set when empty, 2 set when different.
static int32_t HeadOperation(CFamilyFileStore& store, const CFamilyFileStore::HeadRef& ref, int op,
                             int32_t value, int32_t (CFamilyFileStore::*read)(const CFamilyFileStore::HeadRef&),
                             bool (CFamilyFileStore::*write)(const CFamilyFileStore::HeadRef&, int32_t))
{
    int32_t head = (store.*read)(ref);
    if ((op == 1 && head == 0) || (op == 2 && head != value)) {
        if ((store.*write)(ref, value)) head = value;
    }
    return head;
}

int32_t CFamilyFileStore::CitationChainHead(int32_t owner, char letter, int op, int32_t value)
{
    HeadRef ref;
    if (!CitationHeadRef(owner, letter, ref)) return 0;
    return HeadOperation(*this, ref, op, value, &CFamilyFileStore::ReadHead, &CFamilyFileStore::WriteHead);
}

bool CFamilyFileStore::EventHeadRef(int32_t owner, char letter, HeadRef& out)
{
    if (owner < 1) return false;
    if (letter == 'I' || letter == 'U') {
        out.type = kTypeIndividual, out.word = kIndEvents;
    } else if (letter == 'M' || letter == 'V') {
        out.type = kTypeMarriage, out.word = kMarEvents;
    } else {
        return false;
    }
    out.number = owner;
    return true;
}

int32_t CFamilyFileStore::EventChainHead(int32_t owner, char letter, int op, int32_t value)
{
    HeadRef ref;
    if (!EventHeadRef(owner, letter, ref)) return 0;
    return HeadOperation(*this, ref, op, value, &CFamilyFileStore::ReadHead, &CFamilyFileStore::WriteHead);
}

// ---- Citation counts of an individual --------------------------------------------------

void CFamilyFileStore::RecountCitationBytes(int32_t n)
{
    uint8_t ind[kMaxRecordSize], rec[kMaxRecordSize];
    if (GetRecordState(kTypeIndividual, n, ind) != 1) return;
    int events = 0, links = 0;
    CChainGuard evGuard(1, Highest(*FindRecordType(kTypeEvent)));
    for (int32_t e = W(ind, kIndEvents); evGuard.Visit(e) && ReadRecord(kTypeEvent, e, rec); e = W(rec, kEvNext))
        if (W(rec, kEvCitations) != 0) ++events;
    CChainGuard linkGuard(1, Highest(*FindRecordType(kTypeFamilyLink)));
    for (int32_t l = W(ind, kIndFirstParentLink); linkGuard.Visit(l) && ReadRecord(kTypeFamilyLink, l, rec);
         l = W(rec, kLinkChildRing))
        if (W(rec, kLinkCitations) != 0) ++links;
    if (events > 255) events = 255;
    if (links > 255) links = 255;
    if (ind[kIndEventCitationCount] == events && ind[kIndLinkCitationCount] == links) return;
    ind[kIndEventCitationCount] = (uint8_t)events;
    ind[kIndLinkCitationCount] = (uint8_t)links;
    WriteRecord(kTypeIndividual, n, ind);
}

// The individual whose counts a citation chain of this letter and owner
// feeds (keeps (3)); 0 for letters that feed none.
static int32_t CountingIndividual(CFamilyFileStore& store, int32_t owner, char letter)
{
    uint8_t rec[kMaxRecordSize];
    switch (letter) {
    case 'U': case 'V':
        if (!store.ReadRecord(kTypeEvent, owner, rec) || rec[kEvLetter] != 'I') return 0;
        return W(rec, kEvOwner);
    case 'p':
        return store.ReadRecord(kTypeFamilyLink, owner, rec) ? W(rec, kLinkChild) : 0;
    case 'P':
        return owner;
    default:
        return 0;
    }
}

// ---- Queries ------------------------------------------------------------------------

int32_t CFamilyFileStore::NextMarriageOf(int32_t m, const uint8_t* mar, int32_t individual)
{
    int32_t next = 0;
    if (W(mar, kMarHusband) == individual)
        next = W(mar, kMarHusbandNext);
    else if (W(mar, kMarWife) == individual)
        next = W(mar, kMarWifeNext);
    return next == m ? 0 : next;
}

int CFamilyFileStore::HasChildren(int32_t n, int kind)
{
    uint8_t rec[kMaxRecordSize];
    if (kind == CodeOf(kKindMarriage)) return ReadRecord(kTypeMarriage, n, rec) && W(rec, kMarFirstChild) > 0 ? 1 : 0;
    if (GetRecordState(kTypeIndividual, n, rec) != 1) return 0;
    CChainGuard guard(1, Highest(*FindRecordType(kTypeMarriage)));
    for (int32_t m = W(rec, kIndFirstMarriage); guard.Visit(m);) {
        uint8_t mar[kMaxRecordSize];
        if (GetRecordState(kTypeMarriage, m, mar) != 1) return 0;
        if (W(mar, kMarFirstChild) > 0) return 1;
        m = NextMarriageOf(m, mar, n);
    }
    return 0;
}

int CFamilyFileStore::CountParentFamilies(int32_t n)
{
    uint8_t rec[kMaxRecordSize];
    if (!ReadRecord(kTypeIndividual, n, rec)) return 0;
    int count = 0;
    CChainGuard guard(1, Highest(*FindRecordType(kTypeFamilyLink)));
    for (int32_t l = W(rec, kIndFirstParentLink); guard.Visit(l) && ReadRecord(kTypeFamilyLink, l, rec);
         l = W(rec, kLinkChildRing))
        if (W(rec, kLinkMarriage) > 0) ++count;
    return count;
}

int CFamilyFileStore::HasParents(int32_t n)
{
    uint8_t rec[kMaxRecordSize];
    if (!ReadRecord(kTypeIndividual, n, rec)) return 0;
    const int32_t l = W(rec, kIndFirstParentLink);
    return l > 0 && ReadRecord(kTypeFamilyLink, l, rec) && W(rec, kLinkMarriage) > 0 ? 1 : 0;
}

// The record holding an owner's multimedia chain head; false for other kinds.
static bool MediaHeadRef(int32_t n, int kind, CFamilyFileStore::HeadRef& out)
{
    switch (kind) {
    case CodeOf(kKindIndividual): out.type = kTypeIndividual, out.word = kIndMedia; break;
    case CodeOf(kKindMarriage): out.type = kTypeMarriage, out.word = kMarMedia; break;
    case CodeOf(kKindSource): out.type = kTypeSource, out.word = kSrcMedia; break;
    case CodeOf(kKindCitation): out.type = kTypeCitation, out.word = kCitMedia; break;
    default: return false;
    }
    out.number = n;
    return true;
}

int32_t CFamilyFileStore::GetMediaLink(int32_t n, int kind)
{
    HeadRef ref;
    uint8_t rec[kMaxRecordSize];
    if (!MediaHeadRef(n, kind, ref) || !ReadRecord(ref.type, n, rec)) return -1;
    return W(rec, ref.word);
}

int32_t CFamilyFileStore::SetMediaLink(int32_t n, int32_t item, int kind)
{
    HeadRef ref;
    uint8_t rec[kMaxRecordSize];
    if (!MediaHeadRef(n, kind, ref) || !ReadRecord(ref.type, n, rec)) return 0;
    const int32_t old = W(rec, ref.word);
    if (old != item) {
        SetW(rec, ref.word, item);
        WriteRecord(ref.type, n, rec);
    }
    return old;
}

int32_t CFamilyFileStore::FindChildLink(int32_t marriage, int32_t child, uint8_t* link)
{
    uint8_t rec[kMaxRecordSize];
    int32_t l, ring;
    if (marriage == 0) {
        // A parentless link: look in the child's own ring.
        if (!ReadRecord(kTypeIndividual, child, rec)) return 0;
        l = W(rec, kIndFirstParentLink), ring = kLinkChildRing;
    } else {
        if (!ReadRecord(kTypeMarriage, marriage, rec)) return 0;
        l = W(rec, kMarFirstChild), ring = kLinkMarriageRing;
    }
    CChainGuard guard(1, Highest(*FindRecordType(kTypeFamilyLink)));
    for (; guard.Visit(l) && ReadRecord(kTypeFamilyLink, l, link); l = W(link, ring))
        if (W(link, kLinkChild) == child && W(link, kLinkMarriage) == marriage && link[kLinkMark] != 'D')
            return l;
    return 0;
}

// Follows the previous links of a chain to its first record; 0 when a record
// cannot be read or the links loop.
static int32_t ChainStart(CFamilyFileStore& store, int type, int32_t n, int prevWord)
{
    CChainGuard guard(1, store.HeaderWord(FindRecordType(type)->slot));
    uint8_t rec[kMaxRecordSize];
    while (guard.Visit(n)) {
        if (!store.ReadRecord(type, n, rec)) return 0;
        const int32_t prev = W(rec, prevWord);
        if (prev <= 0) return n;
        n = prev;
    }
    return 0;
}

int32_t CFamilyFileStore::FindMediaChainStart(int32_t item) { return ChainStart(*this, kTypeMedia, item, kMedPrev); }

int32_t CFamilyFileStore::FindCitationChainStart(int32_t c) { return ChainStart(*this, kTypeCitation, c, kCitPrev); }

// ---- Marriage chains ------------------------------------------------------------------

int CFamilyFileStore::LinkRecord(int32_t n, int kind, int32_t owner, char letter, int32_t start, int side)
{
    switch (kind) {
    case CodeOf(kKindMarriage): return AppendMarriageToChain(n, owner, letter, start, side);
    case CodeOf(kKindCitation): return LinkCitation(n, owner, letter);
    case CodeOf(kKindEvent): return AppendEvent(n, owner, letter);
    default:
        LogChange(kind, 'L', n, owner, nullptr);
        return 0;
    }
}

int CFamilyFileStore::AppendMarriageToChain(int32_t m, int32_t n, char letter, int32_t start, int side)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    if (letter != 'I' || start < 0 || m < 1) return 0;
    uint8_t ind[kMaxRecordSize], mar[kMaxRecordSize];
    if (!ReadRecord(kTypeIndividual, n, ind)) return 0;
    const bool given = start != 0;
    int32_t cur = given ? start : W(ind, kIndFirstMarriage);
    if (cur <= 0) {
        SetW(ind, kIndFirstMarriage, m);
        if (!WriteRecord(kTypeIndividual, n, ind)) return 0;
    } else {
        CChainGuard guard(1, Highest(*FindRecordType(kTypeMarriage)));
        for (;;) {
            if (cur == m) return 2;
            if (!guard.Visit(cur) || !ReadRecord(kTypeMarriage, cur, mar)) return 0;  // keeps (1)
            const int32_t next = given ? W(mar, side ? kMarHusbandNext : kMarWifeNext) : NextMarriageOf(cur, mar, n);
            if (next <= 0 || next == cur) break;
            cur = next;
        }
        const bool husbandSide = given ? side != 0 : W(mar, kMarHusband) == n;
        SetW(mar, husbandSide ? kMarHusbandNext : kMarWifeNext, m);
        if (!WriteRecord(kTypeMarriage, cur, mar)) return 0;
    }
    if (m_changeLogOn) WriteChangeLog('S', 'L', n, m, nullptr);
    return 1;
}

int32_t CFamilyFileStore::AppendSpouseMarriage(int32_t n, int32_t m, int setSpouse, bool husband)
{
    const int nextWord = husband ? kMarHusbandNext : kMarWifeNext;
    const int spouseWord = husband ? kMarHusband : kMarWife;
    uint8_t ind[kMaxRecordSize], mar[kMaxRecordSize];
    if (n != 0 && ReadRecord(kTypeIndividual, n, ind)) {
        const int32_t head = W(ind, kIndFirstMarriage);
        int32_t cur = head;
        const uint64_t key = CChainTails::Key(husband ? CChainTails::kSpouseHusband : CChainTails::kSpouseWife, n);
        if (cur <= 0) {
            SetW(ind, kIndFirstMarriage, m);
            WriteRecord(kTypeIndividual, n, ind);
            m_tails.Keep(key, m, m);
        } else {
            // The walk's end kept by the append run, when it still ends the
            // chain and m is not linked on (so not in the chain before it).
            const int32_t tail = m_tails.Find(key, head);
            if (tail > 0 && tail != m && ReadRecord(kTypeMarriage, m, mar) && W(mar, nextWord) == 0 &&
                ReadRecord(kTypeMarriage, tail, mar) && W(mar, nextWord) == 0 && W(mar, spouseWord) == n)
                cur = tail;
            CChainGuard guard(1, Highest(*FindRecordType(kTypeMarriage)));
            bool atEnd = false;
            while (cur != m && guard.Visit(cur) && ReadRecord(kTypeMarriage, cur, mar)) {
                const int32_t next = W(mar, nextWord);
                if (next == 0) {
                    atEnd = true;
                    break;
                }
                cur = next;
            }
            if (atEnd) {
                SetW(mar, nextWord, m);
                WriteRecord(kTypeMarriage, cur, mar);
                m_tails.Keep(key, head, m);
            }
        }
    }
    if (setSpouse && ReadRecord(kTypeMarriage, m, mar) && W(mar, spouseWord) != n) {
        SetW(mar, spouseWord, n);
        WriteRecord(kTypeMarriage, m, mar);
    }
    if (m_changeLogOn) WriteChangeLog('S', 'L', n, m, nullptr);
    return m;
}

int32_t CFamilyFileStore::AppendHusbandMarriage(int32_t n, int32_t m, int setSpouse)
{
    return AppendSpouseMarriage(n, m, setSpouse, true);
}

int32_t CFamilyFileStore::AppendWifeMarriage(int32_t n, int32_t m, int setSpouse)
{
    return AppendSpouseMarriage(n, m, setSpouse, false);
}

int CFamilyFileStore::RemoveFromMarriageChain(uint8_t* ind, int32_t n, int32_t m, int side)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    const bool husband = side == 106;
    uint8_t mar[kMaxRecordSize], prevRec[kMaxRecordSize];
    if (!ReadRecord(kTypeMarriage, m, mar)) return 0;
    const int32_t after = W(mar, husband ? kMarHusbandNext : kMarWifeNext);
    CChainGuard guard(1, Highest(*FindRecordType(kTypeMarriage)));
    int32_t prev = 0;
    for (int32_t cur = W(ind, kIndFirstMarriage); guard.Visit(cur);) {
        if (cur == m) {
            if (prev == 0) {
                SetW(ind, kIndFirstMarriage, after);
                WriteRecord(kTypeIndividual, n, ind);
            } else {
                SetW(prevRec, W(prevRec, kMarHusband) == n ? kMarHusbandNext : kMarWifeNext, after);
                WriteRecord(kTypeMarriage, prev, prevRec);
            }
            break;
        }
        if (!ReadRecord(kTypeMarriage, cur, prevRec)) break;
        prev = cur;
        cur = NextMarriageOf(cur, prevRec, n);
    }
    // The marriage loses this spouse (only when it names this individual).
    if (!ReadRecord(kTypeMarriage, m, mar)) return 0;
    const int spouse = husband ? kMarHusband : kMarWife;
    if (W(mar, spouse) == n) {
        SetW(mar, spouse, 0);
        SetW(mar, husband ? kMarHusbandNext : kMarWifeNext, 0);
        WriteRecord(kTypeMarriage, m, mar);
    }
    if (m_changeLogOn) WriteChangeLog('S', 'U', n, m, nullptr);
    return 1;
}

int CFamilyFileStore::UnlinkMarriageFromIndividual(int32_t n, int32_t m, int side)
{
    uint8_t ind[kMaxRecordSize];
    if (n < 1 || !ReadRecord(kTypeIndividual, n, ind)) return 0;
    return RemoveFromMarriageChain(ind, n, m, side);
}

// ---- Family-link rings ------------------------------------------------------------------

// Takes link n out of one ring: the link before it gets its successor, and
// the owner's first-link word moves on when it named n.
int CFamilyFileStore::UnlinkFromRing(const uint8_t* link, int32_t n, int ringWord, int ownerType,
                                     int ownerWord, int ownerOf)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    const int32_t next = W(link, ringWord);
    uint8_t rec[kMaxRecordSize];
    if (next != n && next > 0) {
        CChainGuard guard(1, Highest(*FindRecordType(kTypeFamilyLink)));
        int32_t cur = next;
        for (;;) {
            if (!guard.Visit(cur) || !ReadRecord(kTypeFamilyLink, cur, rec)) return 0;
            if (W(rec, ringWord) == n) break;
            cur = W(rec, ringWord);
            if (cur == next) return 0;
        }
        SetW(rec, ringWord, next);
        WriteRecord(kTypeFamilyLink, cur, rec);
    }
    const int32_t owner = W(link, ownerOf);
    if (owner > 0 && ReadRecord(ownerType, owner, rec) && W(rec, ownerWord) == n) {
        SetW(rec, ownerWord, next != n && next > 0 ? next : 0);
        WriteRecord(ownerType, owner, rec);
    }
    return 1;
}

int CFamilyFileStore::UnlinkFromChildRing(const uint8_t* link, int32_t n)
{
    return UnlinkFromRing(link, n, kLinkChildRing, kTypeIndividual, kIndFirstParentLink, kLinkChild);
}

int CFamilyFileStore::UnlinkFromMarriageRing(const uint8_t* link, int32_t n)
{
    return UnlinkFromRing(link, n, kLinkMarriageRing, kTypeMarriage, kMarFirstChild, kLinkMarriage);
}

// Appends link n at the end of the ring whose first link is the owner's
// word; a ring of one when the owner has none. The link record in memory is
// updated; the caller writes it.
static void AppendToRing(CFamilyFileStore& store, uint8_t* link, int32_t n, int ringWord, int ownerType,
                         int32_t owner, int ownerWord)
{
    uint8_t rec[kMaxRecordSize];
    if (!store.ReadRecord(ownerType, owner, rec)) return;
    const int32_t first = W(rec, ownerWord);
    if (first <= 0) {
        SetW(rec, ownerWord, n);
        store.WriteRecord(ownerType, owner, rec);
        SetW(link, ringWord, n);
        return;
    }
    CChainGuard guard(1, store.HeaderWord(FindRecordType(kTypeFamilyLink)->slot));
    int32_t cur = first;
    while (guard.Visit(cur) && store.ReadRecord(kTypeFamilyLink, cur, rec)) {
        const int32_t next = W(rec, ringWord);
        if (next == first || next <= 0 || next == cur) {
            SetW(rec, ringWord, n);
            store.WriteRecord(kTypeFamilyLink, cur, rec);
            SetW(link, ringWord, first);
            return;
        }
        cur = next;
    }
}

int CFamilyFileStore::UnlinkChild(int32_t m, int32_t child)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t link[kMaxRecordSize];
    const int32_t l = FindChildLink(m, child, link);
    if (l == 0) return 0;
    UnlinkFromMarriageRing(link, l);
    UnlinkFromChildRing(link, l);
    DeleteFamilyLink(l);  // with its citations
    if (m_changeLogOn) WriteChangeLog('C', 'U', child, m, nullptr);
    RecountCitationBytes(child);
    return 1;
}

// Rank of a link's sealing data when two links of one child meet in a family.
static int SealingRank(const uint8_t* link, bool merge)
{
    int rank = 0;
    for (int i = 0; i < 12; ++i)
        if (link[kLinkSealing + i]) {
            rank += 4;
            break;
        }
    if (W(link, kLinkSealingPlace) != 0) rank += 2;
    if (W(link, kLinkCitations) != 0 && !merge) rank += 1;
    return rank;
}

// Appends the citation chain `tail` after the last citation of `head`;
// false when head's chain loops or cannot be read.
static bool ConcatCitations(CFamilyFileStore& store, int32_t head, int32_t tail)
{
    CChainGuard guard(1, store.HeaderWord(FindRecordType(kTypeCitation)->slot));
    uint8_t rec[kMaxRecordSize];
    int32_t cur = head;
    for (;;) {
        if (!guard.Visit(cur) || !store.ReadRecord(kTypeCitation, cur, rec)) return false;
        if (W(rec, kCitNext) <= 0) break;
        cur = W(rec, kCitNext);
    }
    SetW(rec, kCitNext, tail);
    store.WriteRecord(kTypeCitation, cur, rec);
    store.SetRecordWord(kTypeCitation, tail, kCitPrev, cur);
    return true;
}

int CFamilyFileStore::MoveChildToMarriage(int32_t child, int32_t oldMarriage, int32_t newMarriage, int merge)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t link[kMaxRecordSize], rec[kMaxRecordSize];
    const int32_t l = FindChildLink(oldMarriage, child, link);
    if (l == 0) return -1;
    if (!ReadRecord(kTypeIndividual, child, rec) || !ReadRecord(kTypeMarriage, newMarriage, rec)) return -1;
    UnlinkFromMarriageRing(link, l);
    UnlinkFromChildRing(link, l);
    if (m_changeLogOn) WriteChangeLog('C', 'U', child, oldMarriage, nullptr);
    SetW(link, kLinkMarriage, newMarriage);

    uint8_t q[kMaxRecordSize];
    const int32_t qn = FindChildLink(newMarriage, child, q);
    if (qn != 0 && qn != l) {
        if (merge) {
            WriteRecord(kTypeFamilyLink, l, link);
            MergeLinkCitations(l, qn);
            ReadRecord(kTypeFamilyLink, l, link);
            ReadRecord(kTypeFamilyLink, qn, q);
        }
        if (SealingRank(link, merge != 0) > SealingRank(q, merge != 0)) {
            // The moved link's sealing wins. Its citations go with it; the
            // target link's own citations stay reachable after them.
            const int32_t moved = merge ? 0 : W(link, kLinkCitations);
            const int32_t kept = W(q, kLinkCitations);
            if (moved != 0) {
                ReplaceCitationOwner(moved, qn, l);
                SetW(link, kLinkCitations, 0);
                WriteRecord(kTypeFamilyLink, l, link);
            }
            int32_t chain = moved != 0 ? moved : kept;
            if (moved != 0 && kept != 0 && !ConcatCitations(*this, moved, kept))
                chain = kept;  // the moved chain is damaged: keep the target's own
            memcpy(q + kLinkSealing, link + kLinkSealing, kLinkSealingEnd - kLinkSealing);
            SetW(q, kLinkCitations, chain);
            WriteRecord(kTypeFamilyLink, qn, q);
        }
        WriteRecord(kTypeFamilyLink, l, link);
        DeleteFamilyLink(l);
        RecountCitationBytes(child);
        return 0;
    }
    AppendToRing(*this, link, l, kLinkMarriageRing, kTypeMarriage, newMarriage, kMarFirstChild);
    AppendToRing(*this, link, l, kLinkChildRing, kTypeIndividual, child, kIndFirstParentLink);
    WriteRecord(kTypeFamilyLink, l, link);
    if (m_changeLogOn) WriteChangeLog('C', 'L', child, newMarriage, nullptr);
    return 0;
}

void CFamilyFileStore::ReplaceCitationOwner(int32_t first, int32_t newOwner, int32_t oldOwner)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    CChainGuard guard(1, Highest(*FindRecordType(kTypeCitation)));
    uint8_t rec[kMaxRecordSize];
    for (int32_t c = first; guard.Visit(c) && ReadRecord(kTypeCitation, c, rec); c = W(rec, kCitNext)) {
        if (W(rec, kCitOwner) == oldOwner) {
            SetW(rec, kCitOwner, newOwner);
            WriteRecord(kTypeCitation, c, rec);
        }
    }
}

int CFamilyFileStore::MergeLinkCitations(int32_t from, int32_t to)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t f[kMaxRecordSize], t[kMaxRecordSize], rec[kMaxRecordSize];
    if (!ReadRecord(kTypeFamilyLink, from, f) || !ReadRecord(kTypeFamilyLink, to, t)) return 0;
    const int32_t chain = W(f, kLinkCitations);
    if (chain != 0) {
        CChainGuard guard(1, Highest(*FindRecordType(kTypeCitation)));
        for (int32_t c = chain; guard.Visit(c) && ReadRecord(kTypeCitation, c, rec); c = W(rec, kCitNext)) {
            SetW(rec, kCitOwner, to);
            WriteRecord(kTypeCitation, c, rec);
        }
        if (W(t, kLinkCitations) == 0) {
            SetW(t, kLinkCitations, chain);
            WriteRecord(kTypeFamilyLink, to, t);
        } else {
            ConcatCitations(*this, W(t, kLinkCitations), chain);
        }
    }
    SetW(f, kLinkCitations, 0);
    WriteRecord(kTypeFamilyLink, from, f);
    RecountCitationBytes(W(t, kLinkChild));
    return 1;
}

// ---- Events ----------------------------------------------------------------------------

// Links record n after the last record of the chain that starts at head
// (next links in nextWord). The last record's number (0 for an empty chain),
// -1 when n is already in the chain, -2 when the chain loops or a record
// cannot be read (then nothing is written).
static int32_t LinkAtTail(CFamilyFileStore& store, int type, int32_t head, int32_t n, int nextWord)
{
    if (head <= 0) return 0;
    CChainGuard guard(1, store.HeaderWord(FindRecordType(type)->slot));
    uint8_t rec[kMaxRecordSize];
    for (int32_t cur = head;;) {
        if (cur == n) return -1;
        if (!guard.Visit(cur) || !store.ReadRecord(type, cur, rec)) return -2;
        if (W(rec, nextWord) <= 0) {
            SetW(rec, nextWord, n);
            store.WriteRecord(type, cur, rec);
            return cur;
        }
        cur = W(rec, nextWord);
    }
}

int CFamilyFileStore::AppendEvent(int32_t e, int32_t owner, char letter)
{
    HeadRef ref;
    uint8_t ev[kMaxRecordSize];
    if (e < 1 || !EventHeadRef(owner, letter, ref) || !ReadRecord(kTypeEvent, e, ev)) return 0;
    const int32_t head = ReadHead(ref);
    const uint64_t key = CChainTails::Key(CChainTails::kEvents, owner, letter);
    // The append run's end of the chain, when it still ends it and belongs
    // to the owner, and the event is not linked on (so not in the chain).
    int32_t from = head;
    uint8_t rec[kMaxRecordSize];
    const int32_t tail = m_tails.Find(key, head);
    if (tail > 0 && tail != e && W(ev, kEvNext) <= 0 && ReadRecord(kTypeEvent, tail, rec) && W(rec, kEvNext) <= 0 &&
        W(rec, kEvOwner) == owner)
        from = tail;
    const int32_t last = LinkAtTail(*this, kTypeEvent, from, e, kEvNext);
    if (last == -1) return 1;  // already in the chain
    if (last == -2) return 0;  // keeps (1)
    SetW(ev, kEvNext, 0);
    SetW(ev, kEvPrev, last);
    SetW(ev, kEvOwner, owner);
    WriteRecord(kTypeEvent, e, ev);
    if (head <= 0) WriteHead(ref, e);
    m_tails.Keep(key, head > 0 ? head : e, e);
    return 1;
}

bool CFamilyFileStore::TakeEventOutOfChain(int32_t e, const uint8_t* ev, const HeadRef& ref)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    const int32_t next = W(ev, kEvNext), prev = W(ev, kEvPrev);
    if (ReadHead(ref) == e) {
        WriteHead(ref, next > 0 ? next : 0);
        if (next > 0) SetRecordWord(kTypeEvent, next, kEvPrev, 0);
        return true;
    }
    uint8_t rec[kMaxRecordSize];
    if (prev < 1 || !ReadRecord(kTypeEvent, prev, rec) || W(rec, kEvNext) != e) return false;
    SetW(rec, kEvNext, next);
    WriteRecord(kTypeEvent, prev, rec);
    if (next > 0) SetRecordWord(kTypeEvent, next, kEvPrev, prev);
    return true;
}

int CFamilyFileStore::MoveEvent(int32_t e, int32_t newOwner, int32_t oldOwner, char letter)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    HeadRef ref;
    uint8_t ev[kMaxRecordSize];
    if (!ReadRecord(kTypeEvent, e, ev)) return 0;
    if (EventHeadRef(oldOwner, letter == 'I' ? 'I' : 'M', ref)) TakeEventOutOfChain(e, ev, ref);
    return AppendEvent(e, newOwner, letter);
}

// ---- Citations ---------------------------------------------------------------------------

int CFamilyFileStore::RemoveCitationFromChain(const HeadRef& ref, int32_t c)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t cit[kMaxRecordSize], rec[kMaxRecordSize];
    const int32_t head = ReadHead(ref);
    if (head <= 0 || c < 1) return 0;
    if (head == c) {
        const int32_t next = ReadRecord(kTypeCitation, c, cit) ? W(cit, kCitNext) : 0;
        if (next > 0 && ReadRecord(kTypeCitation, next, rec)) {
            SetW(rec, kCitPrev, 0);
            WriteRecord(kTypeCitation, next, rec);
            WriteHead(ref, next);
        } else {
            WriteHead(ref, 0);
        }
        return 1;
    }
    CChainGuard guard(1, Highest(*FindRecordType(kTypeCitation)));
    for (int32_t prev = head; guard.Visit(prev) && ReadRecord(kTypeCitation, prev, rec);) {
        const int32_t cur = W(rec, kCitNext);
        if (cur <= 0) return 0;
        if (cur == c) {
            if (!ReadRecord(kTypeCitation, c, cit)) return 0;
            const int32_t next = W(cit, kCitNext);
            SetW(rec, kCitNext, next);
            WriteRecord(kTypeCitation, prev, rec);
            if (next > 0) SetRecordWord(kTypeCitation, next, kCitPrev, prev);
            return 1;
        }
        prev = cur;
    }
    return 0;
}

int CFamilyFileStore::AppendCitationToChain(int32_t c, int32_t owner, char letter, uint8_t* cit)
{
    HeadRef ref;
    if (!CitationHeadRef(owner, letter, ref)) return 0;
    uint8_t probe[kMaxRecordSize];
    if (!ReadRecord(ref.type, ref.number, probe)) return 0;
    const int32_t head = W(probe, ref.word);
    const uint64_t key = CChainTails::Key(CChainTails::kCitations, ref.number, ref.type << 10 | ref.word);
    // The append run's end of the chain, when it still ends it and has the
    // same owner, and the citation is not linked on (so not in the chain).
    int32_t from = head;
    const int32_t tail = m_tails.Find(key, head);
    if (tail > 0 && tail != c && W(cit, kCitNext) <= 0 && ReadRecord(kTypeCitation, tail, probe) &&
        W(probe, kCitNext) <= 0 && W(probe, kCitOwner) == W(cit, kCitOwner) && probe[kCitLetter] == cit[kCitLetter])
        from = tail;
    const int32_t last = LinkAtTail(*this, kTypeCitation, from, c, kCitNext);
    if (last == -1) return 1;
    if (last == -2) return 0;  // keeps (1)
    SetW(cit, kCitNext, 0);
    SetW(cit, kCitPrev, last);
    WriteRecord(kTypeCitation, c, cit);
    if (head <= 0) {
        WriteHead(ref, c);
        if (const int32_t ind = CountingIndividual(*this, owner, letter)) RecountCitationBytes(ind);
    }
    m_tails.Keep(key, head > 0 ? head : c, c);
    return 1;
}

int CFamilyFileStore::LinkCitation(int32_t c, int32_t owner, char letter)
{
    uint8_t cit[kMaxRecordSize], rec[kMaxRecordSize];
    HeadRef target;
    if (GetRecordState(kTypeCitation, c, cit) != 1 || !CitationHeadRef(owner, letter, target)) return 0;
    if (!RecordExistsByLetter(owner, letter)) return 0;

    // Out of whichever chain of this owner number already holds it.
    bool removed = false;
    if (GetRecordState(kTypeIndividual, owner, rec) == 1) {
        for (char l : {'I', 'B', 'C', 'D', 'R', 'A', 'E'}) {
            HeadRef ref;
            if (CitationHeadRef(owner, l, ref) && RemoveCitationFromChain(ref, c)) {
                removed = true;
                break;
            }
        }
    }
    if (!removed && GetRecordState(kTypeMarriage, owner, rec) == 1) {
        for (char l : {'M', 'G', 'S'}) {
            HeadRef ref;
            if (CitationHeadRef(owner, l, ref) && RemoveCitationFromChain(ref, c)) {
                removed = true;
                break;
            }
        }
    }
    if (!removed && GetRecordState(kTypeIndividual, owner, rec) == 1) {
        CChainGuard guard(1, Highest(*FindRecordType(kTypeFamilyLink)));
        uint8_t link[kMaxRecordSize];
        for (int32_t l = W(rec, kIndFirstParentLink); guard.Visit(l) && ReadRecord(kTypeFamilyLink, l, link);
             l = W(link, kLinkChildRing)) {
            HeadRef ref;
            ref.type = kTypeFamilyLink, ref.number = l, ref.word = kLinkCitations;
            if (RemoveCitationFromChain(ref, c)) {
                removed = true;
                RecountCitationBytes(owner);
                break;
            }
        }
    }
    if (!removed && GetRecordState(kTypeEvent, owner, rec) == 1) {
        HeadRef ref;
        ref.type = kTypeEvent, ref.number = owner, ref.word = kEvCitations;
        if (RemoveCitationFromChain(ref, c) && rec[kEvLetter] == 'I') RecountCitationBytes(W(rec, kEvOwner));
    }

    if (!ReadRecord(kTypeCitation, c, cit)) return 0;
    SetW(cit, kCitOwner, owner);
    cit[kCitLetter] = (uint8_t)letter;
    if (!WriteRecord(kTypeCitation, c, cit)) return 0;
    return AppendCitationToChain(c, owner, letter, cit);
}

int CFamilyFileStore::MoveCitation(int32_t c, int32_t from, char fromLetter, int32_t to, char toLetter)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    HeadRef ref;
    uint8_t cit[kMaxRecordSize];
    if (GetRecordState(kTypeCitation, c, cit) != 1 || !CitationHeadRef(from, fromLetter, ref)) return 0;
    if (!RecordExistsByLetter(to, toLetter) || !RemoveCitationFromChain(ref, c)) return 0;
    if (const int32_t ind = CountingIndividual(*this, from, fromLetter)) RecountCitationBytes(ind);
    return LinkCitation(c, to, toLetter);
}

int CFamilyFileStore::UnlinkCitation(int32_t c, int kind, int32_t owner, char letter)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    if (kind != CodeOf(kKindCitation)) return 0;
    HeadRef ref;
    if (CitationHeadRef(owner, letter, ref) && ReadHead(ref) == c && c > 0) {
        WriteHead(ref, 0);
        if (const int32_t ind = CountingIndividual(*this, owner, letter)) RecountCitationBytes(ind);
    }
    return 1;
}

// ---- Replacing numbers ----------------------------------------------------------------------

// Every live record of a type whose word holds oldValue gets newValue.
static int ReplaceWordInAll(CFamilyFileStore& store, int type, int word, int32_t oldValue, int32_t newValue)
{
    if (oldValue < 1) return 1;
    uint8_t rec[kMaxRecordSize];
    for (int32_t n = store.HeaderWord(FindRecordType(type)->slot); n >= 1; --n) {
        const int state = store.GetRecordState(type, n, rec);
        if (state == 0) return 0;
        if (state == 1 && W(rec, word) == oldValue) {
            SetW(rec, word, newValue);
            if (!store.WriteRecord(type, n, rec)) return 0;
        }
    }
    return 1;
}

int CFamilyFileStore::ReplaceCitationSource(int32_t oldSource, int32_t newSource)
{
    return ReplaceWordInAll(*this, kTypeCitation, kCitSource, oldSource, newSource);
}

int CFamilyFileStore::ReplaceSourceRepository(int32_t oldRepository, int32_t newRepository)
{
    return ReplaceWordInAll(*this, kTypeSource, kSrcRepository, oldRepository, newRepository);
}
