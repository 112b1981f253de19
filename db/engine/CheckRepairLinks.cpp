// db/engine/CheckRepairLinks.cpp
// The link and chain checks the record sub-passes are built from: whether
// a link value names what it should, link fields of records, link values
// inside embedded event and ordinance blocks, the chains of citations,
// events, notes and multimedia items that belong to one owner, and the
// embedded blocks themselves.
//
// Chain layouts (words of the member records):
//   chain       type  next  previous  owner  owner kind byte
//   citations    6    120   124       128    132
//   events      12      0     4         8     44
//   notes        4      0     4         8     12
//   multimedia  20      4     8         0     29
// Where an owner kind keeps its chain's first member (record type, word):
//   citations  I 2/16  B 2/84  C 2/108  D 2/132  R 2/156  A 2/176  E 2/197
//              M 3/32  G 3/72  S 3/92   p 5/32   U V 12/40
//              P: the chain of the individual's first parent link (5/32)
//   events     I U 2/28   M V 3/24
//   notes      I 2/12  M 3/28  A 6/0  C 6/108  S 7/464  T 7/488
//   multimedia 100 2/32  102 3/98  130 7/484  132 6/112
// A member whose owner word names another owner is left to that owner when
// that owner's chain holds it; otherwise it is this chain's and its owner
// word is corrected (keeps (4) of CheckRepair.h).
#include "db/engine/CheckRepair.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

using namespace words;

namespace {

struct ChainInfo {
    int type;
    int size;
    int next, prev, owner, kind;
    unsigned deleted, wrongPrev, wrongOwner, wrongKind, loop;
};

const ChainInfo kChains[] = {
    {kTypeCitation, 145, 120, 124, 128, 132, IDS_CR_CIT_DELETED, IDS_CR_CIT_PREV, IDS_CR_CIT_WRONG_OWNER,
     IDS_CR_CIT_KIND, IDS_CR_CIT_LOOP},
    {kTypeEvent, 59, 0, 4, 8, 44, IDS_CR_EV_DELETED, IDS_CR_EV_PREV, IDS_CR_EV_WRONG_OWNER, IDS_CR_EV_KIND,
     IDS_CR_EV_LOOP},
    {kTypeNote, 256, 0, 4, 8, 12, IDS_CR_NOTE_DELETED, IDS_CR_NOTE_PREV, IDS_CR_NOTE_WRONG_OWNER,
     IDS_CR_NOTE_KIND, IDS_CR_NOTE_LOOP},
    {kTypeMedia, 62, 4, 8, 0, 29, IDS_CR_MEDIA_DELETED, IDS_CR_MEDIA_PREV, IDS_CR_MEDIA_WRONG_OWNER,
     IDS_CR_MEDIA_KIND, IDS_CR_MEDIA_LOOP},
};

int AreaIndex(int type) { return type == kTypePoolA ? 0 : type == kTypeName ? 1 : 2; }

} // namespace

// Where an owner keeps the first member of a chain of the kind: its record
// type and word; false for a kind without one.
bool CCheckRepair::ChainHeadOf(Chain chain, int kind, int& type, int& word)
{
    switch (chain) {
    case Chain::kCitations:
        type = kTypeIndividual;
        switch (kind) {
        case 'I': word = kIndCitations; return true;
        case 'B': word = kIndBirthCitations; return true;
        case 'C': word = kIndChristeningCitations; return true;
        case 'D': word = kIndDeathCitations; return true;
        case 'R': word = kIndBurialCitations; return true;
        case 'A': word = kIndBaptismCitations; return true;
        case 'E': word = kIndEndowmentCitations; return true;
        case 'M': type = kTypeMarriage, word = kMarCitations; return true;
        case 'G': type = kTypeMarriage, word = kMarEventCitations; return true;
        case 'S': type = kTypeMarriage, word = kMarSealingCitations; return true;
        case 'p': case 'P': type = kTypeFamilyLink, word = kLinkCitations; return true;
        case 'U': case 'V': type = kTypeEvent, word = kEvCitations; return true;
        default: return false;
        }
    case Chain::kEvents:
        if (kind == 'I' || kind == 'U') { type = kTypeIndividual, word = kIndEvents; return true; }
        if (kind == 'M' || kind == 'V') { type = kTypeMarriage, word = kMarEvents; return true; }
        return false;
    case Chain::kNotes:
        switch (kind) {
        case 'I': type = kTypeIndividual, word = kIndNotes; return true;
        case 'M': type = kTypeMarriage, word = kMarNotes; return true;
        case 'A': type = kTypeCitation, word = kCitNotes; return true;
        case 'C': type = kTypeCitation, word = kCitSecondNotes; return true;
        case 'S': type = kTypeSource, word = kSrcNotes; return true;
        case 'T': type = kTypeSource, word = kSrcSecondNotes; return true;
        default: return false;
        }
    case Chain::kMedia:
        switch (kind) {
        case CodeOf(kKindIndividual): type = kTypeIndividual, word = kIndMedia; return true;
        case CodeOf(kKindMarriage): type = kTypeMarriage, word = kMarMedia; return true;
        case CodeOf(kKindSource): type = kTypeSource, word = kSrcMedia; return true;
        case CodeOf(kKindCitation): type = kTypeCitation, word = kCitMedia; return true;
        default: return false;
        }
    }
    return false;
}

// The first member of the chain an owner of the kind keeps; 0 when none.
// Owners of kind 'P' are individuals whose first parent link keeps it.
int32_t CCheckRepair::ChainHeadValue(Chain chain, int kind, int32_t owner)
{
    int type, word;
    if (!ChainHeadOf(chain, kind, type, word)) return 0;
    uint8_t rec[kMaxRecordSize];
    if (chain == Chain::kCitations && kind == 'P') {
        if (RecordStateOf(kTypeIndividual, owner, rec) != 1) return 0;
        owner = W(rec, kIndFirstParentLink);
    }
    if (RecordStateOf(type, owner, rec) != 1) return 0;
    return W(rec, word);
}

// True when the chain of the member's own owner (by its owner word and
// kind byte) holds the member.
bool CCheckRepair::OwnChainHolds(Chain chain, int32_t member, const uint8_t* rec)
{
    const ChainInfo& c = kChains[(int)chain];
    return OwnChainHoldsAs(chain, member, rec[c.kind], W(rec, c.owner));
}

// True when the chain of the given owner of the given kind holds the member.
bool CCheckRepair::OwnChainHoldsAs(Chain chain, int32_t member, int kind, int32_t owner)
{
    const ChainInfo& c = kChains[(int)chain];
    int32_t cur = ChainHeadValue(chain, kind, owner);
    std::unordered_set<int32_t> seen;
    uint8_t next[kMaxRecordSize];
    while (cur > 0 && seen.insert(cur).second) {
        if (cur == member) return true;
        if (RecordStateOf(c.type, cur, next) != 1) return false;
        cur = W(next, c.next);
    }
    return false;
}

// ---- Records -----------------------------------------------------------------------------

// 'D' marks a deleted individual; any other sex byte than 'M', 'F' and 'U'
// is a damaged byte of a live one, which the sex check mends.
bool CCheckRepair::IsLiveIndividualImage(const uint8_t* rec) const { return rec[kIndSex] != 'D'; }

int CCheckRepair::IndividualState(int32_t n, uint8_t* rec)
{
    std::memset(rec, 0, 221);
    if (n < 1 || n > H(22)) return 0;
    if (!m_engine.ReadFixedRecord(rec, 221, n, kTypeIndividual, 37)) return 0;
    return IsLiveIndividualImage(rec) ? 1 : -1;
}

// Types whose every record, live or deleted, has a byte that is not zero:
// an all-zero record of them is no record (a number beyond the true highest).
bool CCheckRepair::NeverBlank(int type)
{
    switch (type) {
    case kTypeIndividual: case kTypeMarriage: case kTypeFamilyLink: case kTypeSource: case kTypeRepository:
    case kTypeEvent: case kTypeEventType: case kTypeContact:
        return true;
    default:
        return false;
    }
}

int CCheckRepair::RecordStateOf(int type, int32_t n, uint8_t* rec)
{
    const int state = type == kTypeIndividual ? IndividualState(n, rec) : m_engine.GetRecordState(type, n, rec);
    if (state != 0 && NeverBlank(type)) {
        const int size = FindRecordType(type)->size;
        if (std::all_of(rec, rec + size, [](uint8_t b) { return b == 0; })) return 0;
    }
    return state;
}

bool CCheckRepair::ReadRecordImage(int type, int32_t n, uint8_t* rec)
{
    const RecordTypeInfo* t = FindRecordType(type);
    return t && m_engine.ReadFixedRecord(rec, t->size, n, type, t->perBlock) == 1;
}

bool CCheckRepair::WriteRecordImage(int type, int32_t n, const uint8_t* rec)
{
    if (!m_repair) return false;  // keeps (1)
    const RecordTypeInfo* t = FindRecordType(type);
    return t && m_engine.WriteFixedRecord(rec, t->size, n, type, t->perBlock) == 1;
}

// ---- Link validity ---------------------------------------------------------------------------

bool CCheckRepair::IsStringStart(int type, int64_t pos) const
{
    if (pos < 1 || pos > geo::kEndOfRange) return false;
    const int area = AreaIndex(type);
    if (m_startsComplete[area]) return std::binary_search(m_starts[area].begin(), m_starts[area].end(), (int32_t)pos);
    return m_engine.BlockTypeAt(pos) == type;
}

int CCheckRepair::IsValidLink(int64_t value, int type)
{
    if (value <= 0) return 1;
    if (type == kTypePoolA || type == kTypeName || type == kTypePoolB) return IsStringStart(type, value) ? 1 : 0;
    if (value > INT32_MAX) return 0;
    uint8_t rec[kMaxRecordSize];
    return RecordStateOf(type, (int32_t)value, rec) == 1 ? 1 : 0;
}

int CCheckRepair::CheckThreeLinks(int32_t a, int32_t b, int32_t c, int type)
{
    int bits = 0;
    const int32_t v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        bool ok;
        if (v[i] == 0)
            ok = true;
        else if (v[i] < 0)
            ok = false;
        else if (type == kTypePoolA || type == kTypeName || type == kTypePoolB)
            ok = IsStringStart(type, v[i]);
        else if (type == kTypeSource || type == kTypeRepository || type == kTypeIndexNode || type == kTypeEventType)
            ok = IsValidLink(v[i], type) == 1;
        else
            ok = true;
        if (ok) bits |= 1 << i;
    }
    return bits;
}

int CCheckRepair::CheckLinkField(int32_t owner, unsigned ownerName, uint8_t* rec, int offset, int targetType,
                                 unsigned fieldName, bool& changed)
{
    const int32_t value = W(rec, offset);
    if (IsValidLink(value, targetType)) return 1;
    const CheckArg note = m_repair ? CheckArg::Id(IDS_CR_REPAIR_NOTE) : CheckArg::Text(L"");
    Finding(IDS_CR_LINK_FIELD,
            {CheckArg::Id(ownerName), CheckArg::Num(owner), CheckArg::Id(fieldName), CheckArg::Num(value), note}, true);
    if (m_repair) {
        SetW(rec, offset, 0);
        changed = true;
    }
    return m_stopped ? 0 : 1;
}

int CCheckRepair::CheckLinkValue(int32_t owner, unsigned ownerName, int64_t value, int targetType, unsigned fieldName,
                                 unsigned blockName)
{
    if (IsValidLink(value, targetType)) return 1;
    const CheckArg note = m_repair ? CheckArg::Id(IDS_CR_REPAIR_NOTE) : CheckArg::Text(L"");
    Finding(IDS_CR_LINK_VALUE,
            {CheckArg::Id(ownerName), CheckArg::Num(owner), blockName ? CheckArg::Id(blockName) : CheckArg::Text(L""),
             CheckArg::Id(fieldName), CheckArg::Num(value), note},
            true);
    return 0;
}

// ---- Chains of one owner ---------------------------------------------------------------------

int CCheckRepair::CheckChain(Chain chain, int32_t owner, int ownerKind, unsigned ownerName, unsigned chainName,
                             uint8_t* head, bool& ownerChanged)
{
    const ChainInfo& c = kChains[(int)chain];
    std::vector<uint8_t>& inChain = m_inChain[(int)chain];
    const int32_t highest = Highest(c.type);
    if ((int64_t)inChain.size() < (int64_t)highest + 1) inChain.resize((size_t)highest + 1, 0);

    int findings = 0;
    int32_t prev = 0, cur = W(head, 0);
    uint8_t rec[kMaxRecordSize], prevRec[kMaxRecordSize];
    std::unordered_set<int32_t> seen;
    bool cut = false;
    // Family links: citations of kind 'P' belong to the link's child.
    uint8_t link[kMaxRecordSize];
    int32_t child = 0;
    if (chain == Chain::kCitations && ownerKind == 'p' && RecordStateOf(kTypeFamilyLink, owner, link) == 1)
        child = W(link, kLinkChild);

    while (cur != 0) {
        const int state = RecordStateOf(c.type, cur, rec);
        if (state != 1 || (cur > 0 && cur < (int32_t)inChain.size() && inChain[cur] && !seen.count(cur))) {
            ++findings;
            if (state == -1)
                Finding(c.deleted, {CheckArg::Id(ownerName), CheckArg::Num(cur), CheckArg::Num(owner)}, true);
            else if (state == 0)
                Finding(IDS_CR_CHAIN_UNREADABLE,
                        {CheckArg::Id(ownerName), CheckArg::Num(owner), CheckArg::Id(chainName), CheckArg::Num(cur)},
                        true);
            else  // already a member of another owner's chain that was walked before
                Finding(c.wrongOwner,
                        {CheckArg::Id(ownerName), CheckArg::Num(cur), CheckArg::Num(owner), CheckArg::Num(W(rec, c.owner)),
                         CheckArg::Id(chainName)},
                        true);
            cut = true;
            break;
        }
        seen.insert(cur);
        bool changed = false;

        const int32_t recOwner = W(rec, c.owner);
        const int kind = rec[c.kind];
        const bool kindOk = kind == ownerKind || (chain == Chain::kCitations && ownerKind == 'p' && kind == 'P');
        const int32_t expectedOwner = chain == Chain::kCitations && kind == 'P' && ownerKind == 'p' ? child : owner;
        if (recOwner != expectedOwner) {
            ++findings;
            if (m_repair && OwnChainHolds(chain, cur, rec)) {
                // It belongs to the chain its owner word names: this chain
                // ends before it.
                Finding(c.wrongOwner,
                        {CheckArg::Id(ownerName), CheckArg::Num(cur), CheckArg::Num(owner), CheckArg::Num(recOwner),
                         CheckArg::Id(chainName)},
                        true);
                cut = true;
                break;
            }
            if (m_repair) {
                Finding(IDS_CR_OWNER_SET,
                        {CheckArg::Id(ownerName), CheckArg::Num(owner), CheckArg::Id(chainName), CheckArg::Num(cur),
                         CheckArg::Num(recOwner)},
                        true);
                SetW(rec, c.owner, expectedOwner);
                changed = true;
            } else {
                Finding(c.wrongOwner,
                        {CheckArg::Id(ownerName), CheckArg::Num(cur), CheckArg::Num(owner), CheckArg::Num(recOwner),
                         CheckArg::Id(chainName)},
                        false);
            }
        }
        if (W(rec, c.prev) != prev) {
            ++findings;
            Finding(c.wrongPrev,
                    {CheckArg::Id(ownerName), CheckArg::Num(owner), CheckArg::Id(chainName), CheckArg::Num(cur),
                     CheckArg::Num(prev), CheckArg::Num(W(rec, c.prev))},
                    true);
            SetW(rec, c.prev, prev);
            changed = true;
        }
        if (!kindOk) {
            ++findings;
            Finding(c.wrongKind,
                    {CheckArg::Id(ownerName), CheckArg::Num(cur), CheckArg::Num(owner), CheckArg::Num(kind),
                     CheckArg::Id(chainName)},
                    true);
            rec[c.kind] = (uint8_t)ownerKind;
            changed = true;
        }
        int32_t next = W(rec, c.next);
        if (next != 0 && (next < 0 || seen.count(next))) {
            ++findings;
            Finding(c.loop, {CheckArg::Id(ownerName), CheckArg::Num(owner)}, true);
            SetW(rec, c.next, 0);
            next = 0;
            changed = true;
        }
        if (cur < (int32_t)inChain.size()) inChain[cur] = 1;
        if (changed && m_repair && !WriteRecordImage(c.type, cur, rec)) return -1;
        prev = cur;
        std::memcpy(prevRec, rec, (size_t)c.size);
        cur = next;
    }
    if (cut && m_repair) {
        // The chain ends at the last good member.
        if (prev > 0) {
            SetW(prevRec, c.next, 0);
            if (!WriteRecordImage(c.type, prev, prevRec)) return -1;
        } else {
            SetW(head, 0, 0);
            ownerChanged = true;
        }
    }
    if (findings) m_orphansPossible = true;
    return findings;
}

// ---- Embedded blocks -------------------------------------------------------------------------

// A stored date held as text names its pool-A string at bytes 2..5.
int CCheckRepair::CheckDateText(int32_t owner, unsigned ownerName, uint8_t* date, unsigned blockName, bool& changed)
{
    if ((date[0] & 0x0F) == 0 || ((date[0] >> 4) & 3) != 2) return 0;
    const int32_t pos = le::GetI32LE(date + 2);
    if (CheckLinkValue(owner, ownerName, pos, kTypePoolA, IDS_CR_TEXT_STRINGS, blockName)) return 0;
    if (m_repair) {
        date[0] = 0;  // an empty date: its text is gone
        changed = true;
    }
    return 1;
}

// An event block (place at 12, first citation at 20) or an ordinance block
// (temple or place at 12, first citation at 16, temple mark at 20): each
// invalid link is cleared in the owner's copy, and the citations' chain is
// walked. The number of findings.
int CCheckRepair::CheckEmbeddedBlock(int32_t owner, uint8_t* block, int ownerKind, unsigned ownerName,
                                     unsigned blockName, bool ordinance, bool& changed)
{
    int result = CheckDateText(owner, ownerName, block, blockName, changed);
    const int citations = ordinance ? 16 : 20;
    const struct { int at, target; unsigned name; } links[] = {
        {12, kTypePoolA, ordinance ? (unsigned)IDS_CR_F_TEMPLE : (unsigned)IDS_CR_F_PLACE},
        {citations, kTypeCitation, IDS_CR_CITATION},
    };
    for (const auto& l : links) {
        if (CheckLinkValue(owner, ownerName, W(block, l.at), l.target, l.name, blockName)) continue;
        ++result;
        if (m_repair) SetW(block, l.at, 0), changed = true;
    }
    if (ordinance && block[20] > 1) {
        ++result;
        Finding(IDS_CR_TEMPLE_MARK,
                {CheckArg::Id(ownerName), CheckArg::Num(owner), CheckArg::Id(blockName), CheckArg::Num(block[20])}, true);
        if (m_repair) block[20] = 0, changed = true;
    }
    if (W(block, citations) > 0) {
        const int r = CheckChain(Chain::kCitations, owner, ownerKind, ownerName, blockName, block + citations, changed);
        if (r < 0) return -1;
        result += r;
    }
    return result;
}

int CCheckRepair::CheckEventBlock(int32_t owner, uint8_t* block, int ownerKind, unsigned ownerName,
                                  unsigned blockName, bool& changed)
{
    return CheckEmbeddedBlock(owner, block, ownerKind, ownerName, blockName, false, changed);
}

int CCheckRepair::CheckOrdinanceBlock(int32_t owner, uint8_t* block, int ownerKind, unsigned ownerName,
                                      unsigned blockName, bool& changed)
{
    return CheckEmbeddedBlock(owner, block, ownerKind, ownerName, blockName, true, changed);
}
