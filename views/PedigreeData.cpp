// views/PedigreeData.cpp
// See PedigreeData.h.
#include "views/PedigreeData.h"

#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"

void PreferredParents(LONG rin, LONG& family, LONG& father, LONG& mother)
{
    int32_t triple[3] = {};
    family = father = mother = 0;
    if (rin > 0 && K5_GetRelation(rin, kRelParents, 0, triple) && triple[0] > 0) {
        family = triple[0];
        father = triple[1] > 0 ? triple[1] : 0;
        mother = triple[2] > 0 ? triple[2] : 0;
    }
}

namespace {

const int kBoxLoadLevel = 3;   // names, dates, ordinances, note and picture links

// Reads the individual (what a box shows: names, dates, note and picture
// links) and its parents into the slot; keeps (1).
void ReadSlot(PedigreeSlot& slot, LONG rin)
{
    slot = PedigreeSlot();
    if (rin <= 0)
        return;
    std::unique_ptr<CIndividual> ind(new CIndividual);
    if (K5_LoadIndividual(rin, ind.get(), kBoxLoadLevel) != 1)
        return;
    slot.rin = rin;
    slot.hasNote = ind->GetNoteLink() > 0;
    slot.hasMedia = ind->m_nFirstMedia > 0;
    slot.person = std::move(ind);
    PreferredParents(rin, slot.parentsFamily, slot.father, slot.mother);
}

} // namespace

void CPedigreeData::Clear()
{
    for (PedigreeSlot& s : m_boxes)
        s = PedigreeSlot();
    for (bool& a : m_arrows)
        a = false;
    m_bRootHasChildren = false;
}

bool CPedigreeData::Load(LONG rootRin, bool reuse)
{
    // The people already read are taken over (an arrow move keeps half of
    // them); a person shown twice (a loop) is read again for the second box.
    PedigreeSlot old[kPedBoxCount];
    if (reuse)
        for (int b = 0; b < kPedBoxCount; ++b)
            old[b] = std::move(m_boxes[b]);
    Clear();
    auto fill = [&](PedigreeSlot& slot, LONG rin) {
        for (PedigreeSlot& o : old)
            if (rin > 0 && o.rin == rin && o.Present()) {
                slot = std::move(o);
                return;
            }
        ReadSlot(slot, rin);
    };
    fill(m_boxes[0], rootRin);
    if (!m_boxes[0].Present())
        return false;
    // Keeps (2): each box is filled from its child's parents once.
    for (int box = 1; box < kPedBoxCount; ++box) {
        const PedigreeSlot& child = m_boxes[PedChild(box)];
        if (!child.Present())
            continue;
        fill(m_boxes[box], box % 2 ? child.father : child.mother);
    }
    for (int k = 0; k < 16; ++k) {
        const PedigreeSlot& s = m_boxes[kPedFirstLastGeneration + k];
        m_arrows[k] = s.Present() && (s.father > 0 || s.mother > 0);
    }
    m_bRootHasChildren = K5_HasChildren(rootRin, kKindIndividual) != 0;
    return true;
}

void CPedigreeData::OccupiedFlags(bool out[kPedBoxCount]) const
{
    for (int b = 0; b < kPedBoxCount; ++b)
        out[b] = Occupied(b);
}

int CPedigreeData::FindBox(LONG rin) const
{
    for (int b = 0; rin > 0 && b < kPedBoxCount; ++b)
        if (m_boxes[b].rin == rin && m_boxes[b].Present())
            return b;
    return -1;
}
