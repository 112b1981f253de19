// db/engine/FamilyFileStoreDeletes.cpp
// Deletes and their cascades: what each delete does to the records around it
// before the record itself goes onto its free list, and the detaching of an
// individual or a marriage from its family links.
//
//   individual  index node out of the tree and freed; live count - 1;
//               detached; name records, note chain, citation chains (I B C D
//               R A E), event chain, contact, multimedia chain deleted
//   marriage    live count - 1; detached; note chain, citation chains (M S
//               G), event chain, multimedia chain deleted
//   multimedia  one item leaves its owner's chain (neighbours and the
//   item        owner's head word patched) before it is freed
//   source      out of the source tree; note chains and multimedia chain;
//               after the push, every live citation of the source deleted
//   repository  out of the repository tree; after the push, every live
//               source naming it gets 0 there
//   family link its citation chain
//   event       its citation chain
//   event type  out of the event-type tree
//   citation    note chains, multimedia chain, out of its owner's chain
//
// Invariants:
//  (1) a delete that cannot complete (a citation whose owner chain does not
//      hold it) refuses before it changes anything, so nothing is left
//      pointing at freed notes or items;
//  (2) every chain walk is guarded against loops (ChainGuard.h).
// Calls: fixed-size records, names, notes, trees, links, the change log.
#include "db/engine/FamilyFileStore.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/FamilyFileStoreWords.h"

using namespace words;

namespace {

const int kIndividualCitationWords[] = {kIndCitations, kIndBirthCitations, kIndChristeningCitations,
                                        kIndDeathCitations, kIndBurialCitations, kIndBaptismCitations,
                                        kIndEndowmentCitations};
const int kMarriageCitationWords[] = {kMarCitations, kMarSealingCitations, kMarEventCitations};

} // namespace

// ---- Chains --------------------------------------------------------------------------

int CFamilyFileStore::DeleteMediaChain(int32_t item)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    const int32_t first = FindMediaChainStart(item);
    if (first == 0) return 0;
    CChainGuard guard(1, Highest(*FindRecordType(kTypeMedia)));
    uint8_t rec[kMaxRecordSize];
    for (int32_t n = first; n > 0;) {
        if (!guard.Visit(n) || !ReadRecord(kTypeMedia, n, rec)) return 0;
        const int32_t next = W(rec, kMedNext);
        DeleteMediaItem(n);
        n = next;
    }
    return 1;
}

int CFamilyFileStore::DeleteEventChain(int32_t first)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    CChainGuard guard(1, Highest(*FindRecordType(kTypeEvent)));
    uint8_t rec[kMaxRecordSize];
    for (int32_t n = first; n > 0;) {
        if (!guard.Visit(n) || !ReadRecord(kTypeEvent, n, rec)) return 0;
        const int32_t next = W(rec, kEvNext);
        DeleteEvent(n);
        n = next;
    }
    return 1;
}

// Frees a citation's notes and deletes its multimedia items.
static void DeleteCitationContents(CFamilyFileStore& store, const uint8_t* cit)
{
    if (W(cit, kCitNotes) > 0) store.FreeNoteChain(W(cit, kCitNotes));
    if (W(cit, kCitSecondNotes) > 0) store.FreeNoteChain(W(cit, kCitSecondNotes));
    if (W(cit, kCitMedia) > 0) store.DeleteMediaChain(W(cit, kCitMedia));
}

int CFamilyFileStore::DeleteCitationChain(int32_t c)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    const int32_t first = c > 0 ? FindCitationChainStart(c) : 0;
    if (first == 0) return 0;
    CChainGuard guard(1, Highest(*FindRecordType(kTypeCitation)));
    uint8_t rec[kMaxRecordSize];
    for (int32_t n = first; n > 0;) {
        if (!guard.Visit(n) || GetRecordState(kTypeCitation, n, rec) != 1) return 0;
        const int32_t next = W(rec, kCitNext);
        DeleteCitationContents(*this, rec);
        // The owner is going away: the citation is not taken out of its chain.
        if (!PushDeleted(kTypeCitation, n)) return 0;
        n = next;
    }
    return 1;
}

// ---- Detaching -------------------------------------------------------------------------

void CFamilyFileStore::DetachIndividual(int32_t n)
{
    uint8_t ind[kMaxRecordSize], rec[kMaxRecordSize];
    if (!ReadRecord(kTypeIndividual, n, ind)) return;
    // Its parent links: each leaves its family's child ring and is deleted.
    CChainGuard linkGuard(1, Highest(*FindRecordType(kTypeFamilyLink)));
    const int32_t firstLink = W(ind, kIndFirstParentLink);
    for (int32_t l = firstLink; l > 0 && linkGuard.Visit(l);) {
        if (GetRecordState(kTypeFamilyLink, l, rec) != 1) break;
        const int32_t next = W(rec, kLinkChildRing);
        UnlinkFromMarriageRing(rec, l);
        DeleteFamilyLink(l);
        if (next == firstLink) break;
        l = next;
    }
    SetRecordWord(kTypeIndividual, n, kIndFirstParentLink, 0);

    // Its marriages lose it; one left with nobody in it goes too.
    CChainGuard marGuard(1, Highest(*FindRecordType(kTypeMarriage)));
    for (int32_t m = W(ind, kIndFirstMarriage); m > 0 && marGuard.Visit(m);) {
        if (GetRecordState(kTypeMarriage, m, rec) != 1) break;
        int32_t next = 0;
        if (W(rec, kMarHusband) == n) {
            next = W(rec, kMarHusbandNext);
            SetW(rec, kMarHusband, 0);
            SetW(rec, kMarHusbandNext, 0);
        } else if (W(rec, kMarWife) == n) {
            next = W(rec, kMarWifeNext);
            SetW(rec, kMarWife, 0);
            SetW(rec, kMarWifeNext, 0);
        }
        WriteRecord(kTypeMarriage, m, rec);
        if (W(rec, kMarHusband) == 0 && W(rec, kMarWife) == 0 && W(rec, kMarFirstChild) == 0)
            DeleteMarriage(m);
        m = next == m ? 0 : next;
    }
    SetRecordWord(kTypeIndividual, n, kIndFirstMarriage, 0);
}

void CFamilyFileStore::DetachMarriage(int32_t n)
{
    uint8_t mar[kMaxRecordSize], link[kMaxRecordSize], child[kMaxRecordSize];
    if (!ReadRecord(kTypeMarriage, n, mar)) return;
    CChainGuard guard(1, Highest(*FindRecordType(kTypeFamilyLink)));
    const int32_t first = W(mar, kMarFirstChild);
    for (int32_t l = first; l > 0 && guard.Visit(l);) {
        if (GetRecordState(kTypeFamilyLink, l, link) != 1) break;
        const int32_t next = W(link, kLinkMarriageRing);
        const int32_t kid = W(link, kLinkChild);
        const bool only = ReadRecord(kTypeIndividual, kid, child) && W(child, kIndFirstParentLink) == l &&
                          W(link, kLinkChildRing) == l;
        if (only && (link[kLinkTemple] != 0 || W(link, kLinkCitations) != 0)) {
            // The child's sealing to parents is kept on a link without parents.
            SetW(link, kLinkMarriage, 0);
            SetW(link, kLinkMarriageRing, l);
            SetW(link, kLinkChildRing, l);
            WriteRecord(kTypeFamilyLink, l, link);
        } else {
            UnlinkFromChildRing(link, l);
            DeleteFamilyLink(l);
            RecountCitationBytes(kid);
        }
        if (next == first) break;
        l = next;
    }
    SetRecordWord(kTypeMarriage, n, kMarFirstChild, 0);
    if (W(mar, kMarHusband) > 0) UnlinkMarriageFromIndividual(W(mar, kMarHusband), n, 106);
    if (W(mar, kMarWife) > 0) UnlinkMarriageFromIndividual(W(mar, kMarWife), n, 107);
}

int CFamilyFileStore::DetachRecord(int32_t n, int kind)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t rec[kMaxRecordSize];
    if (kind == CodeOf(kKindIndividual) && GetRecordState(kTypeIndividual, n, rec) == 1) {
        DetachIndividual(n);
        return 1;
    }
    if (kind == CodeOf(kKindMarriage) && GetRecordState(kTypeMarriage, n, rec) == 1) {
        DetachMarriage(n);
        return 1;
    }
    return 0;
}

// ---- Deletes of each type -------------------------------------------------------------------

int CFamilyFileStore::DeleteIndividual(int32_t n)
{
    uint8_t ind[kMaxRecordSize];
    if (GetRecordState(kTypeIndividual, n, ind) != 1) return 1;
    RemoveIndexNode(n);
    FreeIndexNode(n);
    --m_liveIndividuals;
    DetachIndividual(n);
    ReadRecord(kTypeIndividual, n, ind);
    DeleteNameRun(W(ind, kIndFirstName));
    if (W(ind, kIndNotes) > 0) FreeNoteChain(W(ind, kIndNotes));
    for (int word : kIndividualCitationWords)
        if (W(ind, word) > 0) DeleteCitationChain(W(ind, word));
    if (W(ind, kIndEvents) > 0) DeleteEventChain(W(ind, kIndEvents));
    if (W(ind, kIndContact) > 0) DeleteContact(W(ind, kIndContact));
    if (W(ind, kIndMedia) > 0) DeleteMediaChain(W(ind, kIndMedia));
    return PushDeleted(kTypeIndividual, n);
}

int CFamilyFileStore::DeleteMarriage(int32_t n)
{
    uint8_t mar[kMaxRecordSize];
    if (GetRecordState(kTypeMarriage, n, mar) != 1) return 1;
    --m_liveMarriages;
    DetachMarriage(n);
    ReadRecord(kTypeMarriage, n, mar);
    if (W(mar, kMarNotes) > 0) FreeNoteChain(W(mar, kMarNotes));
    for (int word : kMarriageCitationWords)
        if (W(mar, word) > 0) DeleteCitationChain(W(mar, word));
    if (W(mar, kMarEvents) > 0) DeleteEventChain(W(mar, kMarEvents));
    if (W(mar, kMarMedia) > 0) DeleteMediaChain(W(mar, kMarMedia));
    return PushDeleted(kTypeMarriage, n);
}

int CFamilyFileStore::DeleteSource(int32_t n)
{
    uint8_t src[kMaxRecordSize], rec[kMaxRecordSize];
    if (GetRecordState(kTypeSource, n, src) != 1) return 0;
    UnlinkSourceSorted(n);
    if (W(src, kSrcNotes) > 0) FreeNoteChain(W(src, kSrcNotes));
    if (W(src, kSrcSecondNotes) > 0) FreeNoteChain(W(src, kSrcSecondNotes));
    if (W(src, kSrcMedia) > 0) DeleteMediaChain(W(src, kSrcMedia));
    const int result = PushDeleted(kTypeSource, n);
    // A citation that cannot be read ends the scan (a damaged highest number
    // never makes it run through numbers that do not exist).
    for (int32_t c = result ? Highest(*FindRecordType(kTypeCitation)) : 0; c >= 1; --c) {
        const int state = GetRecordState(kTypeCitation, c, rec);
        if (state == 0) break;
        if (state == 1 && W(rec, kCitSource) == n) DeleteCitation(c);
    }
    return result;
}

int CFamilyFileStore::DeleteRepository(int32_t n)
{
    uint8_t rec[kMaxRecordSize];
    if (GetRecordState(kTypeRepository, n, rec) != 1) return 0;
    UnlinkRepositorySorted(n);
    const int result = PushDeleted(kTypeRepository, n);
    if (result) ReplaceSourceRepository(n, 0);
    return result;
}

int CFamilyFileStore::DeleteFamilyLink(int32_t n)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t link[kMaxRecordSize];
    if (GetRecordState(kTypeFamilyLink, n, link) != 1) return 1;
    if (W(link, kLinkCitations) > 0) DeleteCitationChain(W(link, kLinkCitations));
    return PushDeleted(kTypeFamilyLink, n);
}

int CFamilyFileStore::DeleteEvent(int32_t n)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t ev[kMaxRecordSize];
    if (n == 0) return 1;
    if (GetRecordState(kTypeEvent, n, ev) == 1 && W(ev, kEvCitations) > 0)
        DeleteCitationChain(W(ev, kEvCitations));
    return PushDeleted(kTypeEvent, n);
}

int CFamilyFileStore::DeleteEventType(int32_t n)
{
    UnlinkEventTypeSorted(n);
    return PushDeleted(kTypeEventType, n);
}

int CFamilyFileStore::DeleteCitation(int32_t n)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    uint8_t cit[kMaxRecordSize];
    if (GetRecordState(kTypeCitation, n, cit) != 1) return 0;
    const int32_t owner = W(cit, kCitOwner);
    const char letter = (char)cit[kCitLetter];
    HeadRef ref;
    // Keeps (1): the owner must be live and its chain must hold the citation
    // before anything is freed.
    if (!RecordExistsByLetter(owner, letter) || !CitationHeadRef(owner, letter, ref)) return 0;
    const int32_t head = ReadHead(ref);
    bool inChain = false;
    CChainGuard guard(1, Highest(*FindRecordType(kTypeCitation)));
    uint8_t rec[kMaxRecordSize];
    for (int32_t c = head; c > 0 && guard.Visit(c) && ReadRecord(kTypeCitation, c, rec); c = W(rec, kCitNext))
        if (c == n) {
            inChain = true;
            break;
        }
    if (!inChain) return 0;

    DeleteCitationContents(*this, cit);
    RemoveCitationFromChain(ref, n);
    int32_t counting = 0;
    if (letter == 'p') {
        if (ReadRecord(kTypeFamilyLink, owner, rec)) counting = W(rec, kLinkChild);
    } else if (letter == 'P') {
        counting = owner;
    } else if (letter == 'U' || letter == 'V') {
        if (ReadRecord(kTypeEvent, owner, rec) && rec[kEvLetter] == 'I') counting = W(rec, kEvOwner);
    }
    if (counting > 0) RecountCitationBytes(counting);
    return PushDeleted(kTypeCitation, n);
}

int CFamilyFileStore::DeleteMediaItemFromChain(int32_t n)
{
    uint8_t item[kMaxRecordSize], rec[kMaxRecordSize];
    if (GetRecordState(kTypeMedia, n, item) != 1) return PushDeleted(kTypeMedia, n);
    const int32_t prev = W(item, kMedPrev), next = W(item, kMedNext);
    const RecordTypeInfo& media = *FindRecordType(kTypeMedia);
    if (prev > 0 && GetRecordState(kTypeMedia, prev, rec) == 1 && W(rec, kMedNext) == n)
        SetRecordWord(kTypeMedia, prev, kMedNext, next);
    if (next > 0 && next <= Highest(media) && GetRecordState(kTypeMedia, next, rec) == 1 && W(rec, kMedPrev) == n)
        SetRecordWord(kTypeMedia, next, kMedPrev, prev);
    const int ownerKind = item[29];
    if (GetMediaLink(W(item, kMedOwner), ownerKind) == n) SetMediaLink(W(item, kMedOwner), next, ownerKind);
    return PushDeleted(kTypeMedia, n);
}

int CFamilyFileStore::DeleteRecord(int32_t n, int kind)
{
    m_tails.Clear();  // keeps (1) of ChainTails.h
    switch (kind) {
    case CodeOf(kKindIndividual): case CodeOf(kKindMarriage): LogChange(kind, 'D', n, 0, nullptr); break;
    case CodeOf(kKindSource): case CodeOf(kKindRepository): LogChange(kind, 'D', n, 0, L""); break;
    default: break;
    }
    switch (kind) {
    case CodeOf(kKindIndividual): return DeleteIndividual(n);
    case CodeOf(kKindMarriage): return DeleteMarriage(n);
    case CodeOf(kKindNote): FreeNoteChain(n); return 1;
    case CodeOf(kKindSource): return DeleteSource(n);
    case CodeOf(kKindRepository): return DeleteRepository(n);
    case CodeOf(kKindCitation): return DeleteCitation(n);
    case CodeOf(kKindEvent): {
        // An event deleted on its own leaves its owner's chain first, so
        // the chain never runs into the free list.
        uint8_t ev[kMaxRecordSize];
        HeadRef ref;
        if (GetRecordState(kTypeEvent, n, ev) == 1 && EventHeadRef(W(ev, kEvOwner), (char)ev[kEvLetter], ref))
            TakeEventOutOfChain(n, ev, ref);
        return DeleteEvent(n);
    }
    case CodeOf(kKindEventType): return DeleteEventType(n);
    case CodeOf(kKindFamilyLink): return DeleteFamilyLink(n);
    case CodeOf(kKindMedia): return DeleteMediaItemFromChain(n);
    default: return 0;
    }
}
