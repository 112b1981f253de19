// db/engine/CheckRepairRecords.cpp
// Phase 3 of check and repair: the order of the sub-passes, the walk every
// record sub-pass follows (blocks, numbers, free lists), the sub-passes of
// notes, event types, events, multimedia items, repositories, sources,
// citations and contacts, the sorted trees of sources, repositories and
// event types, and the last stage that gives chain members no chain holds
// back to their owners (or, when their owner is gone, deletes them by
// name).
//
// Free lists: every deleted record of a type is on its type's list exactly
// once, the list ends with 0, and the header's count is the list's length.
// A repair rebuilds a damaged list in ascending record numbers.
#include "db/engine/CheckRepair.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/TextKeys.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

using namespace words;

namespace {

// Gives the string resource that names a type in a finding. An index node goes by the same name as
// an individual, and a type without a case of its own is shown as text pool B.
unsigned TypeName(int type)
{
    switch (type) {
    case kTypeIndividual: return IDS_CR_INDIVIDUALS;
    case kTypeMarriage: return IDS_CR_MARRIAGES;
    case kTypeNote: return IDS_NOTES;
    case kTypeFamilyLink: return IDS_CR_FAMILY_LINK;
    case kTypeCitation: return IDS_CR_CITATION;
    case kTypeSource: return IDS_CR_SOURCES;
    case kTypeRepository: return IDS_CR_REPOSITORY;
    case kTypeEvent: return IDS_CR_EVENT;
    case kTypeEventType: return IDS_CR_EVENT_TYPE;
    case kTypeContact: return IDS_CR_CONTACT;
    case kTypeMedia: return IDS_CR_MEDIA_ITEMS;
    case kTypeIndexNode: return IDS_CR_INDIVIDUALS;
    default: return IDS_CR_TYPE_POOL_B;
    }
}

// The three links of a sorted tree: before, after, parent.
struct TreeWords {
    // Byte positions of the three link words within a record image of the type.
    int before, after, parent;
    // The finding reported for a damaged tree; the field after it is the header word that holds
    // the tree's root.
    unsigned message;
    int root;
};
const TreeWords kSourceTree = {468, 472, 476, IDS_CR_SRC_TREE, hdr::kSourceRoot};
const TreeWords kRepositoryTree = {472, 476, 480, IDS_CR_REP_TREE, hdr::kRepositoryRoot};
const TreeWords kEventTypeTree = {4, 8, 12, IDS_CR_ET_TREE, hdr::kEventTypeRoot};

// Any type other than source and repository gets the event type tree, so callers may pass only
// these three types. TreeIndex falls back in the same way, and the two must stay in step.
const TreeWords& TreeOf(int type)
{
    return type == kTypeSource ? kSourceTree : type == kTypeRepository ? kRepositoryTree : kEventTypeTree;
}

} // namespace

unsigned CCheckRepair::NameOfType(int type) { return TypeName(type); }

// ---- Phase 3 ----------------------------------------------------------------------------------

int CCheckRepair::RunRecordPasses()
{
    // CheckOrphans, the last stage, takes a record marked in these lists as held by a chain. Marks
    // left from an earlier run would hide members that have since lost their chain.
    for (auto& list : m_inChain) list.clear();
    m_orphansPossible = false;
    m_overall = 10;
    // The text pools come before the record passes, whose link fields point into pool B. Here as
    // in the whole phase, 0 means stop and ends everything after it, while a finding alone does
    // not.
    if (!CheckStringTree(kTypePoolA, IDS_CR_HEAD_POOL_A)) return 0;
    m_overall = 16;
    if (!CheckNameArea()) return 0;
    m_overall = 22;
    if (!CheckStringTree(kTypePoolB, IDS_CR_HEAD_POOL_B)) return 0;
    struct Pass {
        int overall;
        int (CCheckRepair::*run)();
    };
    // The order matters at the end: every pass must have run before CheckOrphans, because a member
    // whose chain has not been walked yet would look like one without a chain and be appended a
    // second time.
    const Pass passes[] = {
        {28, &CCheckRepair::CheckNotes},        {34, &CCheckRepair::CheckEventTypes},
        {40, &CCheckRepair::CheckEvents},       {46, &CCheckRepair::CheckMediaItems},
        {52, &CCheckRepair::CheckRepositories}, {58, &CCheckRepair::CheckSources},
        {64, &CCheckRepair::CheckCitations},    {70, &CCheckRepair::CheckContacts},
        {76, &CCheckRepair::CheckIndividuals},  {92, &CCheckRepair::CheckMarriages},
        {99, &CCheckRepair::CheckFamilyLinks},
    };
    for (const Pass& p : passes) {
        m_overall = p.overall;
        // The stop flag is tested beside the result, since a pass can return non-zero although a
        // stop was asked for during its last step.
        if (!(this->*p.run)() || m_stopped) return 0;
    }
    return CheckOrphans() && !m_stopped;
}

// ---- The walk of a record type -----------------------------------------------------------------

int CCheckRepair::WalkRecords(int type, unsigned heading, int64_t extraSteps, const LiveCheck& live,
                              std::vector<int32_t>* deletedOut)
{
    // The type must be one that FindRecordType knows, as the result is used without a test. The
    // walk itself only sorts records by state: live ones go to the callback, deleted ones are
    // gathered for the free list, and records in another state are passed over.
    const RecordTypeInfo& t = *FindRecordType(type);
    const int32_t stated = H(t.slot + hdr::kSlotHighest), highest = Highest(type);
    const int64_t total = (int64_t)highest + 1 + extraSteps;
    if (!Phase(heading, 0, std::max(stated, 0))) return 0;
    const int64_t blocks = TypeBlocks(type);
    // The header counts records but the type has no block to hold them. The number drops to 0 and
    // the walk ends well, without a free list check and with deletedOut left as the caller passed
    // it.
    if (blocks <= 0 && stated > 0) {
        if (!Finding(IDS_CR_NO_BLOCKS, {CheckArg::Id(TypeName(type)), CheckArg::Num(stated)}, true)) return 0;
        SetH(t.slot + hdr::kSlotHighest, 0);
        return 1;
    }
    if (blocks <= 0) return 1;
    // Only numbers met by the walk get in here, in ascending order, which is the order a rebuilt
    // free list takes.
    std::vector<int32_t> deleted;
    // One buffer serves all records. The callback gets the buffer itself, so what it changes is
    // lost with the next record unless it writes the image back.
    std::vector<uint8_t> rec(kMaxRecordSize);
    for (int32_t i = 1; i >= 1 && i <= highest; ++i) {
        if (!Phase(heading, i, total)) return 0;
        // Record numbers start at 1 and blocks at 0, hence the i - 1. With 10 records to a block,
        // record 10 lies in block 0 and record 11 in block 1.
        const int64_t block = (int64_t)(i - 1) / t.perBlock;
        if (block >= blocks) break;
        // A gap in the blocks cuts the type off there: if the block of record 11 is missing, the
        // highest number becomes 10, and later records are not visited even if their blocks exist.
        // The free list is then checked against the deleted records found up to the gap.
        if (FindTypeBlock(block, type) < 0) {
            if (!Finding(IDS_CR_BLOCK_MISSING, {CheckArg::Num(stated), CheckArg::Num(i - 1)}, true)) return 0;
            SetH(t.slot + hdr::kSlotHighest, i - 1);
            break;
        }
        const int state = RecordStateOf(type, i, rec.data());
        if (state == 1) {
            if (!live(i, rec.data())) return 0;
        } else if (state == -1) {
            deleted.push_back(i);
        }
        if (m_stopped) return 0;
    }
    // The free list can be judged only now, when all deleted records are known. Individuals are
    // left out here; a caller that needs their deleted numbers gets them through deletedOut.
    if (type != kTypeIndividual && !CheckFreeList(type, deleted)) return 0;
    if (deletedOut) deletedOut->swap(deleted);
    return Phase(heading, total, total);
}

// The free list of a type against its deleted records (see the file top).
int CCheckRepair::CheckFreeList(int type, const std::vector<int32_t>& deleted)
{
    const RecordTypeInfo& t = *FindRecordType(type);
    const int32_t head = H(t.slot + hdr::kSlotFreeHead), count = H(t.slot + hdr::kSlotFreeCount);
    // The walk of the list accepts a number only if it is in the first set and not yet in the
    // second. A link to a live record, a negative number or a loop therefore ends it as damaged,
    // and it cannot run for ever.
    std::unordered_set<int32_t> isDeleted(deleted.begin(), deleted.end());
    std::unordered_set<int32_t> seen;
    uint8_t rec[kMaxRecordSize];
    bool listOk = true;
    for (int32_t cur = head; cur != 0;) {
        if (!isDeleted.count(cur) || !seen.insert(cur).second || !ReadRecordImage(type, cur, rec)) {
            listOk = false;
            break;
        }
        cur = W(rec, t.freeLink);
    }
    // Each number seen is a deleted record and was seen once, so equal sizes prove that the list
    // holds all of them. With records 3, 7 and 9 deleted, a list 3, 9, 0 has size 2 and fails.
    listOk = listOk && seen.size() == deleted.size();
    const bool countOk = count == (int32_t)deleted.size();
    if (listOk && countOk) return 1;
    // A bad list is reported without a word on the count, even if both are wrong; the rebuild
    // below sets both anyway.
    if (!listOk) {
        const unsigned id = type == kTypeNote ? IDS_CR_NOTE_FREE_LIST
                          : type == kTypeIndividual ? IDS_CR_IND_FREE_LIST : IDS_CR_FREE_LIST;
        if (!Finding(id, {CheckArg::Num(head), CheckArg::Id(TypeName(type))}, true)) return 0;
    } else if (!Finding(IDS_CR_FREE_COUNT, {CheckArg::Id(TypeName(type)), CheckArg::Num(count),
                                            CheckArg::Num((int64_t)deleted.size())},
                        true)) {
        return 0;
    }
    if (!m_repair) return 1;
    // Rebuilt in ascending numbers: each deleted record links the next one.
    for (size_t k = 0; k < deleted.size(); ++k) {
        if (!ReadRecordImage(type, deleted[k], rec)) continue;
        // With 3, 7 and 9 deleted, 3 links to 7, 7 to 9 and 9 to 0; the head becomes 3 and the
        // count 3.
        const int32_t next = k + 1 < deleted.size() ? deleted[k + 1] : 0;
        // A record that already links to the right successor is not written again.
        if (W(rec, t.freeLink) == next) continue;
        SetW(rec, t.freeLink, next);
        if (!WriteRecordImage(type, deleted[k], rec)) return 0;
    }
    SetH(t.slot + hdr::kSlotFreeHead, deleted.empty() ? 0 : deleted.front());
    SetH(t.slot + hdr::kSlotFreeCount, (int32_t)deleted.size());
    return 1;
}

// A record's next word names a live record of its type whose previous
// word must name it back.
int CCheckRepair::CheckBackLink(int type, int32_t n, const uint8_t* rec, int nextWord, int prevWord)
{
    const int32_t next = W(rec, nextWord);
    uint8_t other[kMaxRecordSize];
    // Without a next record, with a link to itself or with a next record that is not live, there
    // is no neighbour whose previous word could be tested, so this counts as passed.
    if (next <= 0 || next == n || RecordStateOf(type, next, other) != 1 || W(other, prevWord) == n) return 1;
    if (!m_repair) return Finding(IDS_CR_BACK_LINK, {CheckArg::Num(n)}, false);
    const int32_t shown = type == kTypeNote ? next : W(other, nextWord);
    if (!Finding(IDS_CR_BACK_LINK_SET, {CheckArg::Num(n), CheckArg::Num(shown), CheckArg::Num(n)}, true)) return 0;
    // The repair changes the neighbour, not the record at hand: the next word is taken as right
    // and the previous word follows it.
    SetW(other, prevWord, n);
    return WriteRecordImage(type, next, other) ? 1 : 0;
}

// ---- Notes, event types, events, multimedia items ---------------------------------------------

int CCheckRepair::CheckNotes()
{
    // Word 0 links to the next note and word 4 to the previous one. The next word passes through
    // CheckLinkField first, so the back link test works with the value left in the image.
    return WalkRecords(kTypeNote, IDS_CR_HEAD_NOTES, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        if (!CheckLinkField(i, IDS_CR_NOTE, rec, 0, kTypeNote, IDS_CR_F_NEXT_NOTE, changed)) return 0;
        if (!CheckLinkField(i, IDS_CR_NOTE, rec, 4, kTypeNote, IDS_CR_F_PREV_NOTE, changed)) return 0;
        if (changed && !WriteRecordImage(kTypeNote, i, rec)) return 0;
        return CheckBackLink(kTypeNote, i, rec, 0, 4);
    });
}

int CCheckRepair::CheckEventTypes()
{
    const int r = WalkRecords(kTypeEventType, IDS_CR_HEAD_EVENT_TYPES, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        if (!CheckLinkField(i, IDS_CR_EVENT_TYPE, rec, 0, kTypePoolB, IDS_CR_TYPE_POOL_B, changed)) return 0;
        // Twelve more text links lie side by side, at 16, 20 and so on up to 60.
        for (int w = 16; w <= 60; w += 4)
            if (!CheckLinkField(i, IDS_CR_EVENT_TYPE, rec, w, kTypePoolB, IDS_CR_TYPE_POOL_B, changed)) return 0;
        std::wstring title;
        // The title stays empty if the record has no title link; the filling below then uses a
        // question mark.
        if (W(rec, 0) > 0) m_engine.GetStringText(W(rec, 0), title);
        // The abbreviation (20 bytes at 64) and the short form (9 bytes at
        // 85) may not be empty; a repair fills them from the title.
        const struct { int at, width; unsigned id; } texts[] = {{64, 20, IDS_CR_ET_ABBREVIATION},
                                                               {85, 9, IDS_CR_ET_SHORT_FORM}};
        for (const auto& f : texts) {
            // Only the first byte decides whether a text counts as empty.
            if (rec[f.at] != 0) continue;
            const std::string fill = TextToUtf8(title.empty() ? L"?" : title.c_str(), f.width);
            // The last argument is true only if there is something to fill in, the same condition
            // under which the repair below acts.
            if (!Finding(f.id, {CheckArg::Text(title)}, !fill.empty())) return 0;
            if (m_repair && !fill.empty()) {
                std::memcpy(rec + f.at, fill.data(), fill.size());
                changed = true;
            }
        }
        if (changed && !WriteRecordImage(kTypeEventType, i, rec)) return 0;
        return CheckTreeLinks(kTypeEventType, i, rec);
    });
    // The tree comes after the walk because CheckTreeLinks only marks it as damaged; the rebuild
    // happens in CheckSortedTree, when all records have been corrected and written.
    return r && CheckSortedTree(kTypeEventType);
}

int CCheckRepair::CheckEvents()
{
    return WalkRecords(kTypeEvent, IDS_CR_HEAD_EVENTS, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        if (!CheckLinkField(i, IDS_CR_EVENT, rec, 0, kTypeEvent, IDS_CR_EVENT, changed)) return 0;
        if (!CheckLinkField(i, IDS_CR_EVENT, rec, 4, kTypeEvent, IDS_CR_EVENT, changed)) return 0;
        uint8_t kind = rec[kEvLetter];
        // strchr also finds the closing zero of the string, so a letter of 0 needs the second
        // test.
        if (!std::strchr("IiMm", kind) || kind == 0) {
            // The owner letter from the chain that holds the event.
            const int32_t o = W(rec, kEvOwner);
            int letter = 0;
            // Both letters are tried against the owner number, as the same number may exist as an
            // individual and as a marriage. If both chains hold the event, M wins, being tried
            // last.
            for (int l : {'I', 'M'})
                if (OwnChainHoldsAs(Chain::kEvents, i, l, o)) letter = l;
            if (!Finding(IDS_CR_EV_KIND, {CheckArg::Id(IDS_CR_EVENT), CheckArg::Num(i), CheckArg::Num(o),
                                          CheckArg::Num(kind), CheckArg::Id(IDS_CR_EVENT)},
                         letter != 0))
                return 0;
            if (letter && m_repair) {
                rec[kEvLetter] = (uint8_t)letter;
                // The local copy must follow the record, since it chooses the owner type and the
                // citation letter in the checks below.
                kind = (uint8_t)letter;
                changed = true;
            }
        }
        // Only the capital letters have their owner word checked here. The small ones pass without
        // it, as does an event whose letter could not be found.
        if (kind == 'I' && !CheckLinkField(i, IDS_CR_EVENT, rec, 8, kTypeIndividual, IDS_CR_INDIVIDUAL, changed))
            return 0;
        if (kind == 'M' && !CheckLinkField(i, IDS_CR_EVENT, rec, 8, kTypeMarriage, IDS_CR_MARRIAGE, changed))
            return 0;
        if (!CheckLinkField(i, IDS_CR_EVENT, rec, 12, kTypePoolB, IDS_CR_DESCRIPTION, changed)) return 0;
        if (!CheckLinkField(i, IDS_CR_EVENT, rec, 16, kTypeEventType, IDS_CR_EVENT_TYPE, changed)) return 0;
        const int citationKind = kind == 'I' || kind == 'i' ? 'U' : 'V';
        // The block shared with other record types starts at byte 20. Its check reports a stop by
        // a negative number, not by 0.
        if (CheckEventBlock(i, rec + 20, citationKind, IDS_CR_EVENT, IDS_CR_EVENT, changed) < 0) return 0;
        if (changed && !WriteRecordImage(kTypeEvent, i, rec)) return 0;
        return CheckBackLink(kTypeEvent, i, rec, 0, 4);
    });
}

int CCheckRepair::CheckMediaItems()
{
    const RecordTypeInfo& t = *FindRecordType(kTypeMedia);
    // Media items without any block are dealt with ahead of the walk, which would report them with
    // its general message.
    if (TypeBlocks(kTypeMedia) <= 0 && H(t.slot) > 0) {
        if (!Phase(IDS_CR_HEAD_MEDIA, 0, H(t.slot))) return 0;
        if (!Finding(IDS_CR_MEDIA_NO_BLOCK, {CheckArg::Id(IDS_CR_MEDIA_ITEMS)}, true)) return 0;
        SetH(t.slot, 0);
        return 1;
    }
    return WalkRecords(kTypeMedia, IDS_CR_HEAD_MEDIA, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        // The links to the next and previous item sit at 4 and 8 here, not at 0 and 4 as in notes
        // and events, because word 0 holds the owner.
        if (!CheckLinkField(i, IDS_CR_MEDIA_ITEM, rec, 4, kTypeMedia, IDS_CR_MEDIA_ITEMS, changed)) return 0;
        if (!CheckLinkField(i, IDS_CR_MEDIA_ITEM, rec, 8, kTypeMedia, IDS_CR_MEDIA_ITEMS, changed)) return 0;
        for (int w = 12; w <= 24; w += 4)
            if (!CheckLinkField(i, IDS_CR_MEDIA_ITEM, rec, w, kTypePoolB, IDS_CR_TYPE_POOL_B, changed)) return 0;
        return changed ? (WriteRecordImage(kTypeMedia, i, rec) ? 1 : 0) : 1;
    });
}

// ---- Repositories, sources, citations, contacts ------------------------------------------------

int CCheckRepair::CheckRepositories()
{
    // Of a repository only the tree links are checked, and the record itself is not changed in
    // this walk; damaged links are set anew when the tree is rebuilt.
    const int r = WalkRecords(kTypeRepository, IDS_CR_HEAD_REPOSITORIES, 0, [&](int32_t i, uint8_t* rec) {
        return CheckTreeLinks(kTypeRepository, i, rec);
    });
    return r && CheckSortedTree(kTypeRepository);
}

int CCheckRepair::CheckSources()
{
    const int r = WalkRecords(kTypeSource, IDS_CR_HEAD_SOURCES, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        // The title starts at byte 124 and is the key of the sorted tree.
        if (rec[124] == 0) {
            if (!Finding(IDS_CR_SRC_NO_TITLE, {CheckArg::Num(i)}, true)) return 0;
            if (m_repair) {
                // Source 7 gets the title #7. The new title changes its place in the order, so the
                // tree must be rebuilt; it also ends the exemption in IsOutsideTree, and the
                // rebuild gives the source a place.
                const std::string title = "#" + std::to_string(i);
                std::memcpy(rec + 124, title.data(), title.size());
                changed = true;
                m_treeRebuild[0] = true;
            }
        }
        bool dummy = false;
        if (!CheckLinkField(i, IDS_CR_SOURCE, rec, 464, kTypeNote, IDS_CR_F_SECOND_NOTES, changed)) return 0;
        // The chain is walked only if the head word still names a note after the link check. The
        // walk gets the head word itself and may change it, which is why it shares the changed
        // flag.
        if (W(rec, 464) > 0 &&
            CheckChain(Chain::kNotes, i, 'S', IDS_CR_SOURCE, IDS_CR_F_SECOND_NOTES, rec + 464, changed) < 0)
            return 0;
        (void)dummy;
        if (!CheckTreeLinks(kTypeSource, i, rec)) return 0;
        // The before-subtree holds titles up to this one, the after-subtree
        // titles beyond it.
        const std::wstring title = Utf8FieldToText(rec + 124, 124);
        uint8_t other[kMaxRecordSize];
        const int32_t before = W(rec, 468), after = W(rec, 472);
        if (before == i) {
            if (!Finding(IDS_CR_SRC_BEFORE_SELF, {CheckArg::Num(i)}, true)) return 0;
            // The links are left as they are and the tree is only marked, since moving one record
            // would affect others; CheckSortedTree rebuilds it after the walk.
            m_treeRebuild[0] = true;
        } else if (before > 0 && RecordStateOf(kTypeSource, before, other) == 1 &&
                   CompareStringsLoose(Utf8FieldToText(other + 124, 124).c_str(), title.c_str()) == 1) {
            if (!Finding(IDS_CR_SRC_BEFORE_ORDER, {CheckArg::Num(i), CheckArg::Num(before)}, true)) return 0;
            m_treeRebuild[0] = true;
        }
        // Equal titles belong on the before side, so the two tests differ. For a source titled B,
        // a before link to B passes and one to C is reported; an after link to C passes and one to
        // B is reported.
        if (after == i) {
            if (!Finding(IDS_CR_SRC_AFTER_SELF, {CheckArg::Num(i)}, true)) return 0;
            m_treeRebuild[0] = true;
        } else if (after > 0 && RecordStateOf(kTypeSource, after, other) == 1 &&
                   CompareStringsLoose(Utf8FieldToText(other + 124, 124).c_str(), title.c_str()) != 1) {
            if (!Finding(IDS_CR_SRC_AFTER_EQUAL, {CheckArg::Num(i), CheckArg::Num(after)}, true)) return 0;
            m_treeRebuild[0] = true;
        }
        if (!CheckLinkField(i, IDS_CR_SOURCE, rec, 480, kTypeRepository, IDS_CR_REPOSITORY, changed)) return 0;
        if (!CheckLinkField(i, IDS_CR_SOURCE, rec, 484, kTypeMedia, IDS_CR_MEDIA_ITEMS, changed)) return 0;
        if (W(rec, 484) > 0 &&
            CheckChain(Chain::kMedia, i, CodeOf(kKindSource), IDS_CR_SOURCE, IDS_CR_MEDIA_ITEMS, rec + 484, changed) < 0)
            return 0;
        if (!CheckLinkField(i, IDS_CR_SOURCE, rec, 488, kTypeNote, IDS_CR_F_FIRST_NOTE, changed)) return 0;
        if (W(rec, 488) > 0 &&
            CheckChain(Chain::kNotes, i, 'T', IDS_CR_SOURCE, IDS_CR_F_FIRST_NOTE, rec + 488, changed) < 0)
            return 0;
        // Title, links and chain heads were changed only in the buffer; this single write saves
        // them all, and it must come before the tree is rebuilt from the stored records.
        return changed ? (WriteRecordImage(kTypeSource, i, rec) ? 1 : 0) : 1;
    });
    return r && CheckSortedTree(kTypeSource);
}

int CCheckRepair::CheckCitations()
{
    return WalkRecords(kTypeCitation, IDS_CR_HEAD_CITATIONS, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        const unsigned me = IDS_CR_CITATION;
        // A citation has two note chains: the one at word 0 is filed under the letter A, the one
        // at 108 under C.
        if (!CheckLinkField(i, me, rec, 0, kTypeNote, IDS_CR_F_FIRST_NOTE, changed)) return 0;
        if (W(rec, 0) > 0 && CheckChain(Chain::kNotes, i, 'A', me, IDS_CR_F_FIRST_NOTE, rec, changed) < 0) return 0;
        if (!CheckLinkField(i, me, rec, 108, kTypeNote, IDS_CR_F_SECOND_NOTES, changed)) return 0;
        if (W(rec, 108) > 0 &&
            CheckChain(Chain::kNotes, i, 'C', me, IDS_CR_F_SECOND_NOTES, rec + 108, changed) < 0)
            return 0;
        if (!CheckLinkField(i, me, rec, 112, kTypeMedia, IDS_CR_MEDIA_ITEMS, changed)) return 0;
        if (W(rec, 112) > 0 &&
            CheckChain(Chain::kMedia, i, CodeOf(kKindCitation), me, IDS_CR_MEDIA_ITEMS, rec + 112, changed) < 0)
            return 0;
        if (!CheckLinkField(i, me, rec, 116, kTypeSource, IDS_CR_SOURCE, changed)) return 0;
        if (!CheckLinkField(i, me, rec, 120, kTypeCitation, IDS_CR_F_NEXT_CITATION, changed)) return 0;
        if (!CheckLinkField(i, me, rec, 124, kTypeCitation, IDS_CR_F_PREV_CITATION, changed)) return 0;
        int ownerType = 0;
        unsigned ownerName = 0;
        // The letter decides which type the owner number belongs to: 128 with M names a marriage,
        // with U an event. For a letter without a case the owner word is not checked, as there is
        // no type to check it against.
        switch (rec[kCitLetter]) {
        case 'A': case 'B': case 'C': case 'D': case 'E': case 'I': case 'R': case 'P':
            ownerType = kTypeIndividual, ownerName = IDS_CR_INDIVIDUAL;
            break;
        case 'G': case 'M': case 'S': ownerType = kTypeMarriage, ownerName = IDS_CR_MARRIAGE; break;
        case 'U': case 'V': ownerType = kTypeEvent, ownerName = IDS_CR_EVENT; break;
        case 'p': ownerType = kTypeFamilyLink, ownerName = IDS_CR_FAMILY_LINK; break;
        default: break;
        }
        if (ownerType && !CheckLinkField(i, me, rec, 128, ownerType, ownerName, changed)) return 0;
        if (changed && !WriteRecordImage(kTypeCitation, i, rec)) return 0;
        return CheckBackLink(kTypeCitation, i, rec, 120, 124);
    });
}

int CCheckRepair::CheckContacts()
{
    return WalkRecords(kTypeContact, IDS_CR_HEAD_CONTACTS, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        if (!CheckLinkField(i, IDS_CR_CONTACT, rec, 0, kTypeIndividual, IDS_CR_INDIVIDUAL, changed)) return 0;
        // Ten text links, from 4 up to 40.
        for (int w = 4; w <= 40; w += 4)
            if (!CheckLinkField(i, IDS_CR_CONTACT, rec, w, kTypePoolB, IDS_CR_TYPE_POOL_B, changed)) return 0;
        return changed ? (WriteRecordImage(kTypeContact, i, rec) ? 1 : 0) : 1;
    });
}

// ---- Sorted trees of sources, repositories and event types -------------------------------------

int CCheckRepair::TreeIndex(int type) { return type == kTypeSource ? 0 : type == kTypeRepository ? 1 : 2; }

int CCheckRepair::CheckTreeLinks(int type, int32_t n, uint8_t* rec)
{
    const TreeWords& w = TreeOf(type);
    // Must come first: the links of such a record hold its own number on purpose and would
    // otherwise call for a rebuild.
    if (IsOutsideTree(type, n, rec)) return 1;
    if (CheckThreeLinks(W(rec, w.before), W(rec, w.after), W(rec, w.parent), type) == 7) return 1;
    // Nothing is corrected in the record. The mark alone is enough, because the rebuild gives all
    // members new links.
    m_treeRebuild[TreeIndex(type)] = true;
    return Finding(w.message, {CheckArg::Num(n)}, true);
}

// A record without a key whose links hold its own number stands outside
// its tree by design (the engine never places it).
bool CCheckRepair::IsOutsideTree(int type, int32_t n, const uint8_t* rec)
{
    const TreeWords& w = TreeOf(type);
    // One link with the record's own number is enough. A record without a key but with other links
    // is still treated as a member of the tree.
    if (W(rec, w.before) != n && W(rec, w.after) != n) return false;
    switch (type) {
    case kTypeSource: return rec[124] == 0;
    case kTypeRepository: return rec[0] == 0;
    default: return W(rec, 0) == 0;
    }
}

// Every live record of the tree (but those outside it by design) must be
// reachable from the root; a repair rebuilds a damaged tree whole.
int CCheckRepair::CheckSortedTree(int type)
{
    const TreeWords& w = TreeOf(type);
    const int32_t highest = Highest(type);
    // Indexed by record number, so place 0 stays unused.
    std::vector<uint8_t> reached((size_t)std::max(highest, 0) + 1, 0);
    std::vector<int32_t> stack;
    uint8_t rec[kMaxRecordSize];
    const int32_t root = H(w.root);
    bool damaged = false;
    if (root != 0) {
        if (root < 0 || root > highest) damaged = true;
        else stack.push_back(root);
    }
    while (!stack.empty()) {
        const int32_t n = stack.back();
        stack.pop_back();
        // A record met twice means a loop or two parents. As its links are not followed again, the
        // walk ends even in a tree that runs in circles.
        if (n < 1 || n > highest || reached[n] || RecordStateOf(type, n, rec) != 1) {
            damaged = true;
            continue;
        }
        reached[n] = 1;
        // A link to the record itself is skipped like an empty one and is not damage at this
        // point.
        for (int link : {w.before, w.after})
            if (W(rec, link) > 0 && W(rec, link) != n) stack.push_back(W(rec, link));
    }
    // One unreachable record is enough for the verdict: the loop ends after the first finding, and
    // does not start if the walk from the root already found damage.
    for (int32_t n = 1; n <= highest && !damaged; ++n)
        if (!reached[n] && RecordStateOf(type, n, rec) == 1 && !IsOutsideTree(type, n, rec)) {
            damaged = true;
            if (!Finding(w.message, {CheckArg::Num(n)}, true)) return 0;
        }
    if (damaged) m_treeRebuild[TreeIndex(type)] = true;
    // A mark set during the record walk leads to a rebuild even if every record was reachable, for
    // example when two titles stand in the wrong order.
    if (!m_repair || !m_treeRebuild[TreeIndex(type)]) return 1;
    m_treeRebuild[TreeIndex(type)] = false;
    // Rebuilt by inserting every live record anew, in number order: first
    // every record leaves the tree (its links hold its own number), so the
    // insertion finds nothing to take out.
    std::vector<int32_t> members;
    for (int32_t n = 1; n <= highest; ++n) {
        if (RecordStateOf(type, n, rec) != 1 || IsOutsideTree(type, n, rec)) continue;
        members.push_back(n);
        SetW(rec, w.before, n);
        SetW(rec, w.after, n);
        SetW(rec, w.parent, 0);
        if (!WriteRecordImage(type, n, rec)) return 0;
    }
    // The engine inserts into the stored file, so the empty root has to be written out first;
    // otherwise the first insertion would still start from the old one.
    SetH(w.root, 0);
    if (!WriteCounters()) return 0;
    for (int32_t n : members) {
        if (!ReadRecordImage(type, n, rec)) continue;
        switch (type) {
        case kTypeSource: m_engine.InsertSourceSorted(rec, n); break;
        case kTypeRepository: m_engine.InsertRepositorySorted(rec, n); break;
        default: m_engine.InsertEventTypeSorted(rec, n); break;
        }
        // The record's new links are saved before the next member goes in, whose way down the tree
        // may lead through this record.
        if (!WriteRecordImage(type, n, rec)) return 0;
    }
    m_headerDirty = true;  // the insertions set the root in the image
    return 1;
}

// ---- Chain members no chain holds ---------------------------------------------------------------

int CCheckRepair::CheckOrphans()
{
    struct Member {
        Chain chain;
        // Byte positions in the member's record: the owner's number, the letter that tells which
        // of the owner's chains it belongs to, and the links to the next and previous member.
        int type, ownerWord, kindByte, next, prev;
    };
    const Member members[] = {
        {Chain::kCitations, kTypeCitation, 128, 132, 120, 124},
        {Chain::kEvents, kTypeEvent, 8, 44, 0, 4},
        {Chain::kNotes, kTypeNote, 8, 12, 0, 4},
        {Chain::kMedia, kTypeMedia, 0, 29, 4, 8},
    };
    uint8_t rec[kMaxRecordSize];
    for (const Member& m : members) {
        const int32_t highest = Highest(m.type);
        std::vector<uint8_t>& inChain = m_inChain[(int)m.chain];
        for (int32_t n = 1; n <= highest; ++n) {
            // A number beyond the end of the list was never marked, so it counts as not held.
            if (n < (int32_t)inChain.size() && inChain[n]) continue;
            if (RecordStateOf(m.type, n, rec) != 1) continue;
            const int kind = rec[m.kindByte];
            int headType, headWord;
            if (!ChainHeadOf(m.chain, kind, headType, headWord)) continue;  // not a chain member
            const int32_t owner = W(rec, m.ownerWord);
            if (owner == 0 && m.chain == Chain::kCitations) continue;  // a citation kept without an owner
            int32_t holder = owner;
            uint8_t ownerRec[kMaxRecordSize];
            // A citation of kind P names an individual as owner, but its chain hangs on that
            // individual's first parent link. For owner 12 the holder is therefore the family link
            // named in individual 12, or 0 if the individual is not live.
            if (m.chain == Chain::kCitations && kind == 'P')
                holder = RecordStateOf(kTypeIndividual, owner, ownerRec) == 1 ? W(ownerRec, kIndFirstParentLink) : 0;
            // This also covers a P citation whose individual is live but has no parent link: the
            // holder is 0, and there is no chain to put it in.
            if (holder < 1 || RecordStateOf(headType, holder, ownerRec) != 1) {
                // Its owner is gone: it belongs nowhere.
                if (!Finding(IDS_CR_ORPHAN_DELETED, {CheckArg::Id(NameOfType(m.type)), CheckArg::Num(n),
                                                     CheckArg::Num(owner)},
                             true))
                    return 0;
                // The free lists were checked in the passes before, so the record joins a list
                // that has already been put in order.
                if (m_repair && !m_engine.PushDeleted(m.type, n)) return 0;
                continue;
            }
            if (!Finding(IDS_CR_ORPHAN_ADDED, {CheckArg::Id(NameOfType(m.type)), CheckArg::Num(n), CheckArg::Num(owner)},
                         true))
                return 0;
            if (!m_repair) continue;
            // Appended at the end of its owner's chain.
            int32_t last = 0, cur = W(ownerRec, headWord);
            std::unordered_set<int32_t> seen;
            uint8_t member[kMaxRecordSize];
            // The walk stops at the first link that is empty, repeated or not live. Whatever stood
            // behind the last good member is then replaced by the orphan. Orphans 4 and 9 of one
            // owner whose chain ends with 2 give 2, 4, 9.
            while (cur > 0 && seen.insert(cur).second && RecordStateOf(m.type, cur, member) == 1) {
                last = cur;
                cur = W(member, m.next);
            }
            SetW(rec, m.prev, last);
            SetW(rec, m.next, 0);
            // The orphan is written before anything points to it, so a failed write cannot leave
            // the chain leading to a record with old links.
            if (!WriteRecordImage(m.type, n, rec)) return 0;
            if (last > 0) {
                // Read again because the buffer may by now hold the record at which the walk broke
                // off, not the last good one.
                ReadRecordImage(m.type, last, member);
                SetW(member, m.next, n);
                if (!WriteRecordImage(m.type, last, member)) return 0;
            } else {
                // The chain had no usable member, so the orphan becomes its head, in the record of
                // the holder, which for kind P is not the owner named in the citation.
                SetW(ownerRec, headWord, n);
                if (!WriteRecordImage(headType, holder, ownerRec)) return 0;
            }
            if (n < (int32_t)inChain.size()) inChain[n] = 1;
        }
    }
    return 1;
}
