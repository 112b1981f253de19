// views/FamilyData.cpp
// See FamilyData.h.
#include "views/FamilyData.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/RecordKinds.h"

namespace {


// Counts the relation list entries themselves, so nothing is read from the marriage records. A
// negative result from the engine counts as 0, which keeps the number usable as a plain count.
int MarriageCount(LONG rin)
{
    std::vector<int32_t> m;
    const int n = K5_GetRelationList(m, kRelSpouses, 0, rin, 0);
    return n > 0 ? n : 0;
}

// Reads the individual into the slot; false when there is nobody or the
// record cannot be read (then marked missing, keeps (1)).
bool ReadSlot(FamilySlot& slot, LONG rin)
{
    // Numbers of 0 or below all become 0, the mark for "nobody there". A number above 0 stays in
    // the slot even when the read below fails, so a caller can tell an empty slot from a missing
    // person.
    slot.rin = rin > 0 ? rin : 0;
    if (slot.rin == 0)
        return false;
    std::unique_ptr<CIndividual> ind(new CIndividual);
    if (K5_GetRecord(rin, kKindIndividual, ind.get(), 0, kNavExact) != 1) {
        slot.missing = true;
        return false;
    }
    // Both flags are taken from the record before the move on the way out, because ind is null
    // after it. A failed read leaves them at the slot's defaults, so the slot handed in has to be
    // a fresh one.
    slot.hasNote = ind->GetNoteLink() > 0;
    slot.hasMedia = ind->m_nFirstMedia > 0;
    slot.person = std::move(ind);
    return true;
}

void LoadPerson(FamilyPerson& slot, LONG rin)
{
    // The slot is reset first because ReadSlot does not clear fields it leaves alone. Without
    // this, a box reused for another person could keep old flags or counts.
    slot = FamilyPerson();
    if (!ReadSlot(slot, rin))
        return;
    slot.marriages = MarriageCount(rin);
    const std::vector<int32_t> parents = RelationTriples(kRelParents, rin);
    // Each parents' family takes three entries, so a list of 6 numbers means 2 families.
    slot.parentFamilies = (int)parents.size() / 3;
    // A family with both parent numbers at 0 still counts in parentFamilies but does not set
    // hasParents.
    for (size_t i = 0; i < parents.size(); i += 3)
        slot.hasParents = slot.hasParents || parents[i + 1] > 0 || parents[i + 2] > 0;
}

// The family-link letters, sealing and other row facts of one child.
void LoadChild(FamilyChild& row, LONG rin, LONG marriage)
{
    // The row must be newly built, as LoadMarriage does by resizing a cleared list. An early
    // return then leaves the default letters and zero states in place.
    if (!ReadSlot(row, rin))
        return;
    const CIndividual* ind = row.person.get();
    row.ordinances.baptism = ind->GetBaptism().GetOrdinanceState();
    row.ordinances.endowment = ind->GetEndowment().GetOrdinanceState();
    row.ordinances.female = ind->GetSexLetter() == 'F';
    std::vector<int32_t> links;
    // Passing the marriage along with the child asks for the link to this one family. With no link
    // found, or a link record that cannot be read, both letters stay 'b' and the sealing state
    // stays 0.
    if (K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), rin, marriage) > 0) {
        CFamilyLink link;
        if (K5_GetRecord(links[0], kKindFamilyLink, &link, 0, kNavExact) == 1) {
            row.fatherLetter = link.GetFatherRelationship();
            row.motherLetter = link.GetMotherRelationship();
            row.ordinances.sealingToParents = link.GetSealing().GetOrdinanceState();
        }
    }
    std::vector<int32_t> own;
    if (K5_GetRelationList(own, kRelSpouses, 0, rin, 0) > 0) {
        row.hasSpouseFamily = true;
        for (int32_t m : own) {
            const int state = K5_GetSealingState(m, kKindMarriage);
            // A negative result is stored as state 0, so the list keeps one entry per marriage and
            // SealingToSpouseSummary sees them in order. State 0 there empties the text.
            row.ordinances.spouseSealings.push_back(state < 0 ? 0 : state);
        }
        row.hasChildren = K5_HasChildren(rin, kKindIndividual) != 0;
    }
}

// Searches upwards from n first and downwards only when that finds nothing. With live records 3
// and 7, n = 5 gives 7, and n = 9 also gives 7 through the second search.
LONG FindLive(LONG n, RecordKind rinKind)
{
    if (n < 1)
        n = 1;
    const LONG found = K5_GetRIN(n, rinKind, kNavThisOrNext);
    return found > 0 ? found : K5_GetRIN(n, rinKind, kNavThisOrPrevious);
}

} // namespace

std::vector<int32_t> RelationTriples(Relation relation, LONG rin)
{
    std::vector<int32_t> out;
    // A failed walk or a length that is not a multiple of three drops the whole list. Callers rely
    // on this when they step by 3 and read entries i + 1 and i + 2 without a bounds check.
    if (K5_GetRelationList(out, relation, 1, rin, 0) < 0 || out.size() % 3)
        out.clear();
    return out;
}

void CFamilyData::Clear()
{
    m_primary = FamilyPerson();
    m_spouse = FamilyPerson();
    m_father = FamilyPerson();
    m_mother = FamilyPerson();
    m_marriages.clear();
    m_nMarriageIndex = -1;
    m_nMarriage = 0;
    m_pMarriage.reset();
    m_nParentsFamily = 0;
    m_children.clear();
    m_bMarriageAlone = false;
}

// The current marriage's record and its children.
static void LoadMarriage(CFamilyData& d, LONG mrin)
{
    // The number is kept even when the record cannot be read. A current marriage with a null
    // m_pMarriage is therefore a valid state, and its children are still loaded.
    d.m_nMarriage = mrin;
    std::unique_ptr<CMarriage> mar(new CMarriage);
    if (K5_GetRecord(mrin, kKindMarriage, mar.get(), 0, kNavExact) == 1)
        d.m_pMarriage = std::move(mar);
    std::vector<int32_t> children;
    if (K5_GetRelationList(children, kRelChildren, 0, mrin, 0) > 0) {
        // The list gets its full size first and each row is filled in place, so row i stays the
        // i-th child of the marriage even when that child's record is missing.
        d.m_children.resize(children.size());
        for (size_t i = 0; i < children.size(); ++i)
            LoadChild(d.m_children[i], children[i], mrin);
    }
}

bool CFamilyData::LoadIndividual(LONG rin, LONG preferredMarriage)
{
    Clear();
    LoadPerson(m_primary, rin);
    if (!m_primary.Present()) {
        // The failed read may have left the number and the missing mark in m_primary. Clearing
        // again makes the object truly empty, so IsEmpty holds after a false return.
        Clear();
        return false;
    }
    // Parents: the chosen parents' family when it is still one of his, else the first.
    const std::vector<int32_t> parents = RelationTriples(kRelParents, rin);
    // Index of the first entry of a triple, not a family count. With parents {5, 10, 11, 8, 12,
    // 13} and chosen family 8, at becomes 3, the father is 12 and the mother 13. Without a match
    // it stays 0 and family 5 is used.
    size_t at = 0;
    for (size_t i = 0; i < parents.size(); i += 3)
        if (parents[i] == m_primary.person->m_nChosenParents)
            at = i;
    if (!parents.empty()) {
        m_nParentsFamily = parents[at];
        LoadPerson(m_father, parents[at + 1]);
        LoadPerson(m_mother, parents[at + 2]);
    }
    const std::vector<int32_t> marriages = RelationTriples(kRelSpouses, rin);
    // Takes the family number of each triple, so m_marriages[i] belongs to marriages[i * 3]. The
    // spouse lookup below depends on the two lists staying in step.
    for (size_t i = 0; i < marriages.size(); i += 3)
        m_marriages.push_back(marriages[i]);
    if (m_marriages.empty())
        return true;
    m_nMarriageIndex = 0;
    for (size_t i = 0; i < m_marriages.size(); ++i)
        if (m_marriages[i] == preferredMarriage)
            m_nMarriageIndex = (int)i;
    const size_t t = (size_t)m_nMarriageIndex * 3;
    // The triple names both partners, so the one whose number is not rin is the spouse. For
    // marriage index 1, t is 3 and the partners are entries 4 and 5.
    LoadPerson(m_spouse, marriages[t + 1] == rin ? marriages[t + 2] : marriages[t + 1]);
    LoadMarriage(*this, m_marriages[(size_t)m_nMarriageIndex]);
    return true;
}

bool CFamilyData::LoadMarriageAlone(LONG mrin)
{
    Clear();
    // The probe only tests that the record can be read; LoadMarriage reads it again into its own
    // object. Since Clear has already run, a false return leaves no family loaded.
    std::unique_ptr<CMarriage> probe(new CMarriage);
    if (mrin <= 0 || K5_GetRecord(mrin, kKindMarriage, probe.get(), 0, kNavExact) != 1)
        return false;
    m_bMarriageAlone = true;
    LoadMarriage(*this, mrin);
    return true;
}

// Boxes 1 and 5 hold no single person and give null, so callers have to test the result.
const FamilyPerson* CFamilyData::BoxPerson(int box) const
{
    switch (box) {
    case 0: return &m_primary;
    case 2: return &m_spouse;
    case 3: return &m_father;
    case 4: return &m_mother;
    default: return nullptr;
    }
}

LONG CFamilyData::BoxRin(int box, int child) const
{
    // The index is checked against the loaded rows before use, and a missing child gives 0 like an
    // empty box.
    if (box == kBoxChildren)
        return child >= 0 && child < ChildCount() && !m_children[(size_t)child].missing ? m_children[(size_t)child].rin : 0;
    const FamilyPerson* p = BoxPerson(box);
    return p && p->Present() ? p->rin : 0;
}

LONG CFamilyData::FirstChildOfPrimary() const
{
    // The loaded rows already know which children are missing, so the current marriage needs no
    // further reading.
    for (const FamilyChild& c : m_children)
        if (!c.missing)
            return c.rin;
    for (LONG m : m_marriages) {
        if (m == m_nMarriage)
            continue;
        std::vector<int32_t> children;
        if (K5_GetRelationList(children, kRelChildren, 0, m, 0) > 0)
            for (int32_t c : children)
                if (K5_GetRIN(c, kRinIndividual, kNavExact) == c)
                    return c;
    }
    return 0;
}

int CFamilyData::ChildrenOfPrimary() const
{
    int total = 0;
    for (LONG m : m_marriages) {
        std::vector<int32_t> children;
        const int n = K5_GetRelationList(children, kRelChildren, 0, m, 0);
        // Adds up list lengths, so a child linked to two of the marriages counts twice, and a
        // child whose record is missing counts too.
        total += n > 0 ? n : 0;
    }
    return total;
}

LONG FindLiveIndividual(LONG rin) { return FindLive(rin, kRinIndividual); }

LONG FindLiveMarriage(LONG mrin) { return FindLive(mrin, kRinMarriage); }

LONG StepMarriage(LONG mrin, int step)
{
    // Only the sign of step matters: above 0 goes forward, everything else goes back, and the move
    // is one marriage at a time.
    const LONG found = K5_GetRIN(mrin, kRinMarriage, step > 0 ? kNavNext : kNavPrevious);
    return found > 0 ? found : 0;
}

LONG SpouseToShow(LONG mrin)
{
    CMarriage mar;
    if (K5_GetRecord(mrin, kKindMarriage, &mar, 0, kNavExact) != 1)
        return 0;
    // The wife is tried first, and a number without a live record is passed over. With wife 12
    // deleted and husband 9 live, the result is 9.
    for (LONG n : {mar.m_nWife, mar.m_nHusband})
        if (n > 0 && K5_GetRIN(n, kRinIndividual, kNavExact) == n)
            return n;
    return 0;
}
