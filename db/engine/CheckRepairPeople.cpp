// db/engine/CheckRepairPeople.cpp
// Sub-passes 12 to 14 of check and repair: individuals (names, rings of
// parent links, chains of marriages, their other links, sex, index node),
// marriages (spouses, children, chains) and family links.
//
// The structure is checked from both sides. Before the individuals, one
// scan of the marriages and one of the family links list who is whose
// spouse, child and parent link; a chain or ring that leaves out what the
// other side says belongs to it, or holds what belongs elsewhere, is
// rebuilt from those lists (keeping the order of its good part), so a
// repair puts links back where they belong instead of cutting them off.
#include "db/engine/CheckRepair.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/TextKeys.h"
#include "lang/KyvRes.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

using namespace words;

namespace {

// Numbers listed under a key: pairs sorted by key, then number.
std::vector<int32_t> Listed(const std::vector<std::pair<int32_t, int32_t>>& list, int32_t key)
{
    std::vector<int32_t> out;
    for (auto it = std::lower_bound(list.begin(), list.end(), std::make_pair(key, INT32_MIN));
         it != list.end() && it->first == key; ++it)
        out.push_back(it->second);
    return out;
}

bool Contains(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

} // namespace

// The marriages of every spouse and the parent links of every child and
// every marriage, from one scan of each type.
void CCheckRepair::BuildRelationLists()
{
    m_spouses.clear();
    m_linksOfChild.clear();
    m_linksOfMarriage.clear();
    uint8_t rec[kMaxRecordSize], person[kMaxRecordSize];
    const int32_t marriages = Highest(kTypeMarriage), links = Highest(kTypeFamilyLink);
    for (int32_t m = 1; m <= marriages; ++m) {
        if (RecordStateOf(kTypeMarriage, m, rec) != 1) continue;
        for (int side : {kMarHusband, kMarWife})
            if (W(rec, side) > 0 && RecordStateOf(kTypeIndividual, W(rec, side), person) == 1)
                m_spouses.emplace_back(W(rec, side), m);
    }
    for (int32_t l = 1; l <= links; ++l) {
        if (RecordStateOf(kTypeFamilyLink, l, rec) != 1) continue;
        if (W(rec, kLinkChild) > 0) m_linksOfChild.emplace_back(W(rec, kLinkChild), l);
        if (W(rec, kLinkMarriage) > 0) m_linksOfMarriage.emplace_back(W(rec, kLinkMarriage), l);
    }
    std::sort(m_spouses.begin(), m_spouses.end());
    m_spouses.erase(std::unique(m_spouses.begin(), m_spouses.end()), m_spouses.end());
    std::sort(m_linksOfChild.begin(), m_linksOfChild.end());
    std::sort(m_linksOfMarriage.begin(), m_linksOfMarriage.end());
}

// Each field: a link check, then the chain it starts (a citation chain is
// named after its owner). 0 when the run is to stop.
int CCheckRepair::CheckOwnerChains(int32_t owner, unsigned ownerName, uint8_t* rec, const ChainField* fields,
                                   size_t count, bool& changed)
{
    for (size_t k = 0; k < count; ++k) {
        const ChainField& f = fields[k];
        if (!CheckLinkField(owner, ownerName, rec, f.word, f.target, f.name, changed)) return 0;
        const unsigned chainName = f.name == IDS_CR_CITATION ? ownerName : f.name;
        if (W(rec, f.word) > 0 && CheckChain(f.chain, owner, f.kind, ownerName, chainName, rec + f.word, changed) < 0)
            return 0;
    }
    return 1;
}

// ---- Individuals ------------------------------------------------------------------------------

// The name strings some individual's chain reaches (read only), so that a
// string one chain holds is never taken for an orphan of another.
void CCheckRepair::CollectChainedNames()
{
    m_inNameChain.clear();
    uint8_t rec[kMaxRecordSize], str[namerec::kBufferSize];
    for (int32_t i = 1; i <= Highest(kTypeIndividual); ++i) {
        if (RecordStateOf(kTypeIndividual, i, rec) != 1) continue;
        std::unordered_set<int32_t> seen;
        for (int32_t cur = W(rec, kIndFirstName); cur > 0 && IsStringStart(kTypeName, cur) && seen.insert(cur).second;) {
            m_inNameChain.insert(cur);
            if (m_engine.ReadNameRecord(cur, str) == 0) break;
            cur = W(str, namerec::kNext);
        }
    }
}

int CCheckRepair::CheckIndividuals()
{
    BuildRelationLists();
    CollectChainedNames();
    const int32_t highest = Highest(kTypeIndividual);
    std::vector<uint8_t> liveSet((size_t)highest + 1, 0);
    m_primary.assign((size_t)highest + 1, 0);
    m_indexRebuild = m_forceRebuild != 0;
    std::vector<int32_t> deleted;
    const int r = WalkRecords(kTypeIndividual, IDS_CR_HEAD_INDIVIDUALS, 4, [&](int32_t i, uint8_t* rec) {
        liveSet[i] = 1;
        bool changed = false;
        int32_t primary = 0;
        if (CheckNameChain(i, rec, changed, primary) < 0) return 0;
        m_primary[i] = primary;
        const unsigned me = IDS_CR_INDIVIDUAL;
        if (!CheckLinkField(i, me, rec, kIndFirstMarriage, kTypeMarriage, IDS_CR_MARRIAGE, changed)) return 0;
        if (!CheckLinkField(i, me, rec, kIndFirstParentLink, kTypeFamilyLink, IDS_CR_FAMILY_LINK, changed)) return 0;
        if (CheckChildRing(i, rec, changed) < 0 || CheckSpouseChain(i, rec, changed) < 0) return 0;
        const ChainField chains[] = {
            {kIndNotes, kTypeNote, IDS_CR_NOTE, Chain::kNotes, 'I'},
            {kIndCitations, kTypeCitation, IDS_CR_CITATION, Chain::kCitations, 'I'},
            {kIndEvents, kTypeEvent, IDS_CR_EVENT, Chain::kEvents, 'I'},
            {kIndMedia, kTypeMedia, IDS_CR_MEDIA_ITEMS, Chain::kMedia, CodeOf(kKindIndividual)},
        };
        if (!CheckOwnerChains(i, me, rec, chains, 4, changed)) return 0;
        if (CheckContactOwner(i, rec, changed) < 0) return 0;
        if (!CheckLinkField(i, me, rec, 40, kTypePoolB, IDS_CR_F_RELATION_TEXT, changed)) return 0;
        if (!CheckLinkField(i, me, rec, 44, kTypeMarriage, IDS_CR_F_A_MARRIAGE, changed)) return 0;
        const struct { int at, kind; unsigned name; bool ordinance; } blocks[] = {
            {64, 'B', IDS_CR_B_BIRTH, false},     {88, 'C', IDS_CR_B_CHRISTENING, false},
            {112, 'D', IDS_CR_B_DEATH, false},    {136, 'R', IDS_CR_B_BURIAL, false},
            {160, 'A', IDS_CR_B_BAPTISM, true},   {181, 'E', IDS_CR_B_ENDOWMENT, true},
        };
        for (const auto& b : blocks) {
            const int r2 = b.ordinance ? CheckOrdinanceBlock(i, rec + b.at, b.kind, me, b.name, changed)
                                       : CheckEventBlock(i, rec + b.at, b.kind, me, b.name, changed);
            if (r2 < 0) return 0;
        }
        if (CheckSex(i, rec, changed) < 0) return 0;
        if (changed && m_repair) {
            if (!WriteRecordImage(kTypeIndividual, i, rec)) return 0;
            m_engine.RecountCitationBytes(i);
        }
        return CheckIndexNode(i, primary) < 0 ? 0 : 1;
    }, &deleted);
    if (!r) return 0;

    // The free list of the individuals, and the index nodes that follow it.
    if (!CheckFreeList(kTypeIndividual, deleted) || !CheckNodeFreeList(deleted)) return 0;
    if (!CheckNamesOfNobody(liveSet)) return 0;
    if (!Phase(IDS_CR_HEAD_INDIVIDUALS, highest + 2, highest + 6)) return 0;

    m_overall += 8;
    if (!WalkIndexTree(liveSet)) return 0;
    for (int32_t i = 1; i <= highest; ++i) {
        if (!liveSet[i]) continue;
        if (!Finding(IDS_CR_IND_UNREACHABLE, {CheckArg::Num(i)}, true)) return 0;
        m_indexRebuild = true;
    }
    if (!Phase(IDS_CR_HEAD_INDIVIDUALS, highest + 4, highest + 6)) return 0;
    if (m_repair && m_indexRebuild && !RebuildIndex()) return 0;
    return Phase(IDS_CR_HEAD_INDIVIDUALS, highest + 6, highest + 6);
}

// The index nodes of deleted individuals are free ({next, 0, -1, 0}) and
// form the same list as the individuals.
int CCheckRepair::CheckNodeFreeList(const std::vector<int32_t>& deleted)
{
    uint8_t node[16], ind[kMaxRecordSize];
    bool ok = H(54) == H(34) && H(58) == H(38);
    for (int32_t n : deleted) {
        if (!ReadRecordImage(kTypeIndexNode, n, node) || !ReadRecordImage(kTypeIndividual, n, ind)) continue;
        if (W(node, 8) >= 0) m_indexRebuild = true;  // a deleted individual still in the tree
        if (W(node, 0) != W(ind, 0) || W(node, 4) != 0 || W(node, 8) != -1 || W(node, 12) != 0) ok = false;
    }
    if (ok) return 1;
    if (!Finding(IDS_CR_NODE_FREE_LIST, {}, true)) return 0;
    if (!m_repair) return 1;
    for (int32_t n : deleted) {
        if (!ReadRecordImage(kTypeIndividual, n, ind)) continue;
        std::memset(node, 0, sizeof node);
        SetW(node, 0, W(ind, 0));
        SetW(node, 8, -1);
        if (!WriteRecordImage(kTypeIndexNode, n, node)) return 0;
    }
    SetH(54, H(34));
    SetH(58, H(38));
    return 1;
}

// Name chain of individual i: its strings, their links and owner, and the
// live strings of i that the chain leaves out.
int CCheckRepair::CheckNameChain(int32_t i, uint8_t* rec, bool& changed, int32_t& primary)
{
    primary = 0;
    int findings = 0;
    std::vector<int32_t> chain;
    std::unordered_set<int32_t> seen;
    int32_t prev = 0, cur = W(rec, kIndFirstName);
    uint8_t str[namerec::kBufferSize];
    bool broken = false;
    while (cur > 0) {
        if (!IsStringStart(kTypeName, cur)) {
            ++findings;
            if (m_engine.ReadNameRecord(cur, str) != 0 && W(str, namerec::kOwner) == -1 &&
                m_engine.BlockTypeAt(cur) == kTypeName)
                Finding(IDS_CR_NAME_DELETED, {CheckArg::Num(cur), CheckArg::Num(i)}, true);
            else
                Finding(IDS_CR_NAME_UNREADABLE, {CheckArg::Num(i), CheckArg::Num(cur)}, true);
            broken = true;
            break;
        }
        m_engine.ReadNameRecord(cur, str);
        seen.insert(cur);
        bool strChanged = false;
        const int32_t owner = W(str, namerec::kOwner);
        if (owner != i) {
            ++findings;
            // It stays with the individual whose chain holds it.
            if (m_repair && NameChainHolds(owner, cur)) {
                Finding(IDS_CR_NAME_OWNER, {CheckArg::Id(IDS_CR_INDIVIDUAL), CheckArg::Num(cur), CheckArg::Num(i),
                                            CheckArg::Num(owner), CheckArg::Id(IDS_CR_TEXT_STRINGS)},
                        true);
                broken = true;
                break;
            }
            Finding(IDS_CR_NAME_OWNER, {CheckArg::Id(IDS_CR_INDIVIDUAL), CheckArg::Num(cur), CheckArg::Num(i),
                                        CheckArg::Num(owner), CheckArg::Id(IDS_CR_TEXT_STRINGS)},
                    true);
            SetW(str, namerec::kOwner, i);
            strChanged = true;
        }
        chain.push_back(cur);
        if (str[namerec::kType] == 1 && primary == 0) primary = cur;
        if (W(str, namerec::kPrev) != prev) {
            ++findings;
            Finding(IDS_CR_NAME_PREV, {CheckArg::Id(IDS_CR_INDIVIDUAL), CheckArg::Num(i),
                                       CheckArg::Id(IDS_CR_TEXT_STRINGS), CheckArg::Num(cur), CheckArg::Num(prev),
                                       CheckArg::Num(W(str, namerec::kPrev))},
                    true);
            SetW(str, namerec::kPrev, prev);
            strChanged = true;
        }
        int32_t next = W(str, namerec::kNext);
        if (next != 0 && (next < 0 || seen.count(next))) {
            ++findings;
            Finding(IDS_CR_NAME_LOOP, {CheckArg::Id(IDS_CR_INDIVIDUAL), CheckArg::Num(i)}, true);
            SetW(str, namerec::kNext, 0);
            next = 0;
            strChanged = true;
        }
        if (strChanged && m_repair && !WriteBytes(cur, str, namerec::kText)) return -1;
        if (strChanged) m_engine.ForgetText(cur);
        prev = cur;
        cur = next;
    }
    if (broken && m_repair) {
        if (prev > 0) {
            uint8_t zero[4] = {};
            if (!WriteBytes(prev + namerec::kNext, zero, 4)) return -1;
        } else {
            SetW(rec, kIndFirstName, 0);
            changed = true;
        }
    }
    // Live strings of i the chain does not hold join its end.
    for (int32_t pos : Listed(m_nameOwners, i)) {
        if (Contains(chain, pos) || m_inNameChain.count(pos)) continue;
        ++findings;
        Finding(IDS_CR_NAME_ORPHAN, {CheckArg::Num(i), CheckArg::Num(pos)}, true);
        if (!m_repair) continue;
        uint8_t words[8];
        le::PutI32LE(words, 0);
        le::PutI32LE(words + 4, chain.empty() ? 0 : chain.back());
        if (!WriteBytes(pos, words, 8)) return -1;
        if (chain.empty()) {
            SetW(rec, kIndFirstName, pos);
            changed = true;
        } else {
            uint8_t link[4];
            le::PutI32LE(link, pos);
            if (!WriteBytes(chain.back() + namerec::kNext, link, 4)) return -1;
        }
        chain.push_back(pos);
        m_engine.ForgetText(pos);
        if (primary == 0 && m_engine.ReadNameRecord(pos, str) != 0 && str[namerec::kType] == 1) primary = pos;
    }
    m_inNameChain.insert(chain.begin(), chain.end());
    if (primary == 0 && findings > 0) {
        // Listed in the index without a name, and the run goes on.
        Finding(IDS_CR_NO_PRIMARY_NAME, {CheckArg::Num(i)}, false);
    }
    return findings;
}

// True when individual owner's chain of names holds the string at pos.
bool CCheckRepair::NameChainHolds(int32_t owner, int32_t pos)
{
    uint8_t rec[kMaxRecordSize], str[namerec::kBufferSize];
    if (RecordStateOf(kTypeIndividual, owner, rec) != 1) return false;
    std::unordered_set<int32_t> seen;
    for (int32_t cur = W(rec, kIndFirstName); cur > 0 && seen.insert(cur).second;) {
        if (cur == pos) return true;
        if (!IsStringStart(kTypeName, cur) || m_engine.ReadNameRecord(cur, str) == 0) return false;
        cur = W(str, namerec::kNext);
    }
    return false;
}

// Live name strings whose owner is not a live individual belong nowhere.
int CCheckRepair::CheckNamesOfNobody(const std::vector<uint8_t>& liveSet)
{
    uint8_t str[namerec::kBufferSize];
    for (const auto& entry : m_nameOwners) {
        const int32_t owner = entry.first, pos = entry.second;
        if (m_inNameChain.count(pos)) continue;
        if (owner >= 1 && owner < (int32_t)liveSet.size() && liveSet[owner]) continue;
        if (!Finding(IDS_CR_NAME_NOWHERE, {CheckArg::Num(pos), CheckArg::Num(owner)}, true)) return 0;
        if (m_repair && m_engine.ReadNameRecord(pos, str) != 0 && !m_engine.DeleteNameRecord(str, pos)) return 0;
    }
    return 1;
}

// Ring of parent links of individual i through word 8 of the links.
int CCheckRepair::CheckChildRing(int32_t i, uint8_t* rec, bool& changed)
{
    const std::vector<int32_t> mine = Listed(m_linksOfChild, i);
    const int32_t first = W(rec, kIndFirstParentLink);
    std::vector<int32_t> ring;
    uint8_t link[kMaxRecordSize];
    bool damaged = false;
    for (int32_t cur = first; cur != 0;) {
        if (cur < 0 || Contains(ring, cur) || RecordStateOf(kTypeFamilyLink, cur, link) != 1 ||
            W(link, kLinkChild) != i) {
            damaged = true;
            break;
        }
        ring.push_back(cur);
        cur = W(link, kLinkChildRing);
        if (cur == first) break;
        if (cur == 0) damaged = true;  // a ring that does not close
    }
    int findings = 0;
    if (damaged) {
        ++findings;
        if (!Finding(IDS_CR_CHILD_RING, {CheckArg::Num(i)}, true)) return -1;
    }
    for (int32_t l : mine) {
        if (Contains(ring, l)) continue;
        ++findings;
        damaged = true;
        if (!Finding(IDS_CR_PARENT_LINK_ADDED, {CheckArg::Num(l), CheckArg::Num(i)}, true)) return -1;
        ring.push_back(l);
    }
    if (!damaged || !m_repair) return findings;
    return RelinkRing(ring, kLinkChildRing, rec, kIndFirstParentLink, changed) ? findings : -1;
}

// Links the family links into one ring through the word, closing on the
// first, which the owner's head word then names. False on a failed write.
bool CCheckRepair::RelinkRing(const std::vector<int32_t>& ring, int word, uint8_t* owner, int headWord,
                              bool& changed)
{
    uint8_t link[kMaxRecordSize];
    for (size_t k = 0; k < ring.size(); ++k) {
        if (!ReadRecordImage(kTypeFamilyLink, ring[k], link)) return false;
        const int32_t next = ring[(k + 1) % ring.size()];
        if (W(link, word) == next) continue;
        SetW(link, word, next);
        if (!WriteRecordImage(kTypeFamilyLink, ring[k], link)) return false;
    }
    const int32_t head = ring.empty() ? 0 : ring.front();
    if (W(owner, headWord) != head) {
        SetW(owner, headWord, head);
        changed = true;
    }
    return true;
}

// Chain of marriages of individual i: each marriage names i as husband or
// wife and leads on through that side's next word; it holds every live
// marriage that names i.
int CCheckRepair::CheckSpouseChain(int32_t i, uint8_t* rec, bool& changed)
{
    const std::vector<int32_t> mine = Listed(m_spouses, i);
    std::vector<int32_t> chain;
    uint8_t mar[kMaxRecordSize];
    bool damaged = false;
    int findings = 0;
    for (int32_t cur = W(rec, kIndFirstMarriage); cur != 0;) {
        if (cur < 0 || RecordStateOf(kTypeMarriage, cur, mar) != 1) {
            damaged = true;
            ++findings;
            if (!Finding(IDS_CR_SPOUSE_CHAIN, {CheckArg::Num(i), CheckArg::Num(cur)}, true)) return -1;
            break;
        }
        if (Contains(chain, cur)) {
            damaged = true;
            ++findings;
            if (!Finding(IDS_MARRIAGE_CHAIN_LOOP, {CheckArg::Num(i)}, true)) return -1;
            break;
        }
        const bool husband = W(mar, kMarHusband) == i, wife = W(mar, kMarWife) == i;
        if (!husband && !wife) {
            damaged = true;
            ++findings;
            if (!Finding(IDS_CR_SPOUSE_CHAIN, {CheckArg::Num(i), CheckArg::Num(cur)}, true)) return -1;
            break;
        }
        chain.push_back(cur);
        cur = W(mar, husband ? kMarHusbandNext : kMarWifeNext);
    }
    for (int32_t m : mine) {
        if (Contains(chain, m)) continue;
        damaged = true;
        ++findings;
        if (!Finding(IDS_CR_SPOUSE_REBUILT, {CheckArg::Num(i), CheckArg::Num(m)}, true)) return -1;
        chain.push_back(m);
    }
    if (!damaged || !m_repair) return findings;
    if (RelinkSpouseChain(i, chain) < 0) return -1;
    const int32_t head = chain.empty() ? 0 : chain.front();
    if (W(rec, kIndFirstMarriage) != head) {
        SetW(rec, kIndFirstMarriage, head);
        changed = true;
    }
    return findings;
}

// Links the marriages into i's chain in that order (the side of each from
// its husband and wife words).
int CCheckRepair::RelinkSpouseChain(int32_t i, const std::vector<int32_t>& chain)
{
    uint8_t mar[kMaxRecordSize];
    for (size_t k = 0; k < chain.size(); ++k) {
        if (!ReadRecordImage(kTypeMarriage, chain[k], mar)) return -1;
        const int word = W(mar, kMarHusband) == i ? kMarHusbandNext : kMarWifeNext;
        const int32_t next = k + 1 < chain.size() ? chain[k + 1] : 0;
        if (W(mar, word) == next) continue;
        SetW(mar, word, next);
        if (!WriteRecordImage(kTypeMarriage, chain[k], mar)) return -1;
    }
    return 1;
}

// The contact of individual i names i as its owner. A contact another
// individual links and names stays with that one.
int CCheckRepair::CheckContactOwner(int32_t i, uint8_t* rec, bool& changed)
{
    if (!CheckLinkField(i, IDS_CR_INDIVIDUAL, rec, kIndContact, kTypeContact, IDS_CR_CONTACT, changed)) return -1;
    const int32_t contact = W(rec, kIndContact);
    uint8_t c[kMaxRecordSize], other[kMaxRecordSize];
    if (contact <= 0 || RecordStateOf(kTypeContact, contact, c) != 1 || W(c, 0) == i) return 0;
    const int32_t owner = W(c, 0);
    if (owner > 0 && RecordStateOf(kTypeIndividual, owner, other) == 1 && W(other, kIndContact) == contact) {
        if (!Finding(IDS_CR_CONTACT_TAKEN, {CheckArg::Num(i), CheckArg::Num(contact), CheckArg::Num(owner)}, true))
            return -1;
        if (m_repair) {
            SetW(rec, kIndContact, 0);
            changed = true;
        }
        return 1;
    }
    const CheckArg note = m_repair ? CheckArg::Id(IDS_CR_REPAIR_NOTE) : CheckArg::Text(L"");
    if (!Finding(IDS_CR_LINK_FIELD, {CheckArg::Id(IDS_CR_INDIVIDUAL), CheckArg::Num(i), CheckArg::Id(IDS_CR_CONTACT),
                                     CheckArg::Num(contact), note},
                 true))
        return -1;
    if (m_repair) {
        SetW(c, 0, i);
        if (!WriteRecordImage(kTypeContact, contact, c)) return -1;
    }
    return 1;
}

// Sex byte: 'M', 'F' or 'U'. A small letter becomes a capital; anything
// else is found from the first marriage.
int CCheckRepair::CheckSex(int32_t i, uint8_t* rec, bool& changed)
{
    const uint8_t sex = rec[kIndSex];
    if (sex == 'M' || sex == 'F' || sex == 'U') return 0;
    char now;
    if (sex == 'm' || sex == 'f' || sex == 'u') {
        now = (char)(sex - 'a' + 'A');
    } else {
        uint8_t mar[kMaxRecordSize];
        const int32_t m = W(rec, kIndFirstMarriage);
        now = 'U';
        if (m > 0 && RecordStateOf(kTypeMarriage, m, mar) == 1) {
            if (W(mar, kMarHusband) == i) now = 'M';
            else if (W(mar, kMarWife) == i) now = 'F';
        }
    }
    const wchar_t bad[2] = {(wchar_t)sex, 0};
    const wchar_t letter[2] = {(wchar_t)now, 0};
    CheckArg repairText = CheckArg::Text(L"");
    if (m_repair) {
        repairText.kind = CheckArg::kStringId;
        repairText.number = IDS_CR_SEX_REPAIR;
        repairText.text = letter;  // the id's text formatted with the letter
        rec[kIndSex] = (uint8_t)now;
        changed = true;
    }
    if (!Finding(IDS_CR_SEX, {CheckArg::Num(i), CheckArg::Text(bad), repairText}, true)) return -1;
    return 1;
}

// ---- Marriages ----------------------------------------------------------------------------------

int CCheckRepair::CheckMarriages()
{
    return WalkRecords(kTypeMarriage, IDS_CR_HEAD_MARRIAGES, 0, [&](int32_t j, uint8_t* rec) {
        bool changed = false;
        const unsigned me = IDS_CR_MARRIAGE;
        if (CheckSpouseSide(j, rec, true, changed) < 0 || CheckSpouseSide(j, rec, false, changed) < 0) return 0;
        if (!CheckLinkField(j, me, rec, kMarFirstChild, kTypeFamilyLink, IDS_CR_FAMILY_LINK, changed)) return 0;
        if (CheckChildrenRing(j, rec, changed) < 0) return 0;
        if (!CheckLinkField(j, me, rec, kMarHusbandNext, kTypeMarriage, IDS_CR_F_HUSBAND_NEXT, changed)) return 0;
        if (!CheckLinkField(j, me, rec, kMarWifeNext, kTypeMarriage, IDS_CR_F_WIFE_NEXT, changed)) return 0;
        if (W(rec, kMarHusband) == 0 && W(rec, kMarHusbandNext) != 0) {
            if (!Finding(IDS_CR_HUSBAND_NEXT_ALONE, {CheckArg::Num(j), CheckArg::Num(W(rec, kMarHusbandNext))}, true))
                return 0;
            if (m_repair) SetW(rec, kMarHusbandNext, 0), changed = true;
        }
        if (W(rec, kMarWife) == 0 && W(rec, kMarWifeNext) != 0) {
            if (!Finding(IDS_CR_WIFE_NEXT_ALONE, {CheckArg::Num(j), CheckArg::Num(W(rec, kMarWifeNext))}, true))
                return 0;
            if (m_repair) SetW(rec, kMarWifeNext, 0), changed = true;
        }
        const ChainField chains[] = {
            {kMarEvents, kTypeEvent, IDS_CR_EVENT, Chain::kEvents, 'M'},
            {kMarNotes, kTypeNote, IDS_CR_NOTE, Chain::kNotes, 'M'},
            {kMarCitations, kTypeCitation, IDS_CR_CITATION, Chain::kCitations, 'M'},
            {kMarMedia, kTypeMedia, IDS_CR_MEDIA_ITEMS, Chain::kMedia, CodeOf(kKindMarriage)},
        };
        if (!CheckOwnerChains(j, me, rec, chains, 4, changed)) return 0;
        if (CheckEventBlock(j, rec + 52, 'G', me, IDS_CR_MARRIAGES, changed) < 0) return 0;
        if (CheckOrdinanceBlock(j, rec + 76, 'S', me, IDS_CR_B_SEALING_SPOUSE, changed) < 0) return 0;
        return changed ? (WriteRecordImage(kTypeMarriage, j, rec) ? 1 : 0) : 1;
    });
}

// Husband (or wife) of marriage j: a live individual of that sex whose
// chain of marriages holds j.
int CCheckRepair::CheckSpouseSide(int32_t j, uint8_t* rec, bool husband, bool& changed)
{
    const int word = husband ? kMarHusband : kMarWife;
    if (!CheckLinkField(j, IDS_CR_MARRIAGE, rec, word, kTypeIndividual, husband ? IDS_CR_F_HUSBAND : IDS_CR_F_WIFE,
                        changed))
        return -1;
    const int32_t spouse = W(rec, word);
    uint8_t person[kMaxRecordSize];
    if (spouse <= 0 || RecordStateOf(kTypeIndividual, spouse, person) != 1) return 0;
    if (!husband && spouse == W(rec, kMarHusband)) {
        // One individual on both sides: the wife word cannot be right.
        const CheckArg note = m_repair ? CheckArg::Id(IDS_CR_REPAIR_NOTE) : CheckArg::Text(L"");
        if (!Finding(IDS_CR_LINK_FIELD, {CheckArg::Id(IDS_CR_MARRIAGE), CheckArg::Num(j), CheckArg::Id(IDS_CR_F_WIFE),
                                         CheckArg::Num(spouse), note},
                     true))
            return -1;
        if (m_repair) {
            SetW(rec, kMarWife, 0);
            SetW(rec, kMarWifeNext, 0);
            changed = true;
        }
        return 1;
    }
    // A husband who is a woman, or a wife who is a man (unknown is no
    // contradiction; other bytes are the sex check's). The sex is set only
    // when no marriage has the individual on the other side.
    const uint8_t sex = husband ? 'M' : 'F', other = husband ? 'F' : 'M';
    if (person[kIndSex] == other) {
        bool bothSides = false;
        uint8_t mar[kMaxRecordSize];
        for (int32_t m : Listed(m_spouses, spouse))
            if (RecordStateOf(kTypeMarriage, m, mar) == 1 && W(mar, husband ? kMarWife : kMarHusband) == spouse)
                bothSides = true;
        if (!Finding(husband ? IDS_CR_SEX_SET : IDS_CR_WIFE_SEX, {CheckArg::Num(spouse), CheckArg::Num(j)}, !bothSides))
            return -1;
        if (m_repair && !bothSides) {
            person[kIndSex] = sex;
            if (!WriteRecordImage(kTypeIndividual, spouse, person)) return -1;
        }
    }
    // j in the spouse's chain (the chain's sides from the marriages' words).
    std::unordered_set<int32_t> seen;
    uint8_t mar[kMaxRecordSize];
    std::vector<int32_t> chain;
    bool found = false;
    for (int32_t cur = W(person, kIndFirstMarriage); cur > 0 && seen.insert(cur).second;) {
        if (RecordStateOf(kTypeMarriage, cur, mar) != 1) break;
        const bool h = W(mar, kMarHusband) == spouse, w = W(mar, kMarWife) == spouse;
        if (!h && !w) break;
        chain.push_back(cur);
        if (cur == j) {
            found = true;
            break;
        }
        cur = W(mar, h ? kMarHusbandNext : kMarWifeNext);
    }
    if (found) return 0;
    if (!Finding(husband ? IDS_CR_NOT_IN_HUSBAND_CHAIN : IDS_CR_NOT_IN_WIFE_CHAIN, {CheckArg::Num(j)}, true))
        return -1;
    if (!m_repair) return 1;
    // j joins the end of the spouse's chain.
    chain.push_back(j);
    SetW(rec, husband ? kMarHusbandNext : kMarWifeNext, 0);
    changed = true;
    if (!WriteRecordImage(kTypeMarriage, j, rec)) return -1;
    if (RelinkSpouseChain(spouse, chain) < 0) return -1;
    if (!ReadRecordImage(kTypeMarriage, j, rec)) return -1;
    if (W(person, kIndFirstMarriage) != chain.front()) {
        SetW(person, kIndFirstMarriage, chain.front());
        if (!WriteRecordImage(kTypeIndividual, spouse, person)) return -1;
    }
    return 1;
}

// Ring of the children of marriage j through word 4 of the links: each
// link names j; it holds every live link that names j.
int CCheckRepair::CheckChildrenRing(int32_t j, uint8_t* rec, bool& changed)
{
    const std::vector<int32_t> mine = Listed(m_linksOfMarriage, j);
    const int32_t first = W(rec, kMarFirstChild);
    std::vector<int32_t> ring;
    uint8_t link[kMaxRecordSize], other[kMaxRecordSize];
    bool damaged = false;
    int findings = 0;
    for (int32_t cur = first; cur > 0;) {
        if (RecordStateOf(kTypeFamilyLink, cur, link) != 1) {
            ++findings, damaged = true;
            if (!Finding(IDS_CR_CHILD_UNREADABLE, {CheckArg::Num(j)}, true)) return -1;
            break;
        }
        const int32_t owner = W(link, kLinkMarriage);
        if (owner != j) {
            ++findings, damaged = true;
            const bool elsewhere = owner > 0 && RecordStateOf(kTypeMarriage, owner, other) == 1;
            if (!Finding(IDS_CR_CHILD_OTHER_MARRIAGE, {CheckArg::Num(j), CheckArg::Num(W(link, kLinkChild))}, true))
                return -1;
            if (elsewhere) break;  // it belongs to its own marriage's ring
            if (m_repair) {
                SetW(link, kLinkMarriage, j);
                if (!WriteRecordImage(kTypeFamilyLink, cur, link)) return -1;
            }
        }
        ring.push_back(cur);
        const int32_t next = W(link, kLinkMarriageRing);
        if (next == first) break;
        if (next <= 0 || Contains(ring, next)) {
            ++findings, damaged = true;
            if (!Finding(IDS_CR_RING_OPEN, {CheckArg::Num(j)}, true)) return -1;
            break;
        }
        cur = next;
    }
    for (int32_t l : mine) {
        if (Contains(ring, l)) continue;
        ++findings, damaged = true;
        uint8_t missing[kMaxRecordSize];
        ReadRecordImage(kTypeFamilyLink, l, missing);
        if (!Finding(IDS_CR_RING_RELINKED, {CheckArg::Num(l), CheckArg::Num(W(missing, kLinkChild)), CheckArg::Num(j)},
                     true))
            return -1;
        ring.push_back(l);
    }
    if (!damaged || !m_repair) return findings;
    return RelinkRing(ring, kLinkMarriageRing, rec, kMarFirstChild, changed) ? findings : -1;
}

// ---- Family links -------------------------------------------------------------------------------

int CCheckRepair::CheckFamilyLinks()
{
    return WalkRecords(kTypeFamilyLink, IDS_CR_HEAD_FAMILY_LINKS, 0, [&](int32_t i, uint8_t* rec) {
        bool changed = false;
        const unsigned me = IDS_CR_FAMILY_LINK;
        const uint8_t letter = rec[kLinkMark];
        if (!std::strchr("abcdgs", letter) || letter == 0) {
            const wchar_t text[2] = {(wchar_t)letter, 0};
            if (!Finding(IDS_CR_RELATIONSHIP, {CheckArg::Num(i), CheckArg::Num(W(rec, kLinkChild)),
                                               CheckArg::Num(W(rec, kLinkMarriage)), CheckArg::Text(text)},
                         true))
                return 0;
            if (m_repair) rec[kLinkMark] = 'b', changed = true;
        }
        if (!CheckLinkField(i, me, rec, kLinkMarriage, kTypeMarriage, IDS_CR_MARRIAGE, changed)) return 0;
        uint8_t mar[kMaxRecordSize];
        const int32_t m = W(rec, kLinkMarriage);
        if (m > 0 && RecordStateOf(kTypeMarriage, m, mar) == 1 && W(mar, kMarFirstChild) <= 0) {
            if (!Finding(IDS_CR_NO_FIRST_CHILD, {CheckArg::Num(W(rec, kLinkChild)), CheckArg::Num(m)}, true)) return 0;
            if (m_repair) {
                SetW(mar, kMarFirstChild, i);
                SetW(rec, kLinkMarriageRing, i);
                changed = true;
                if (!WriteRecordImage(kTypeMarriage, m, mar)) return 0;
            }
        }
        if (!CheckLinkField(i, me, rec, kLinkMarriageRing, kTypeFamilyLink, IDS_CR_F_NEXT_OF_MARRIAGE, changed))
            return 0;
        if (!CheckLinkField(i, me, rec, kLinkChildRing, kTypeFamilyLink, IDS_CR_F_NEXT_OF_CHILD, changed)) return 0;
        if (!CheckLinkField(i, me, rec, kLinkChild, kTypeIndividual, IDS_CR_INDIVIDUAL, changed)) return 0;
        if (CheckOrdinanceBlock(i, rec + 16, 'p', me, IDS_CR_B_SEALING_PARENTS, changed) < 0) return 0;
        return changed ? (WriteRecordImage(kTypeFamilyLink, i, rec) ? 1 : 0) : 1;
    });
}
