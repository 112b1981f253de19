// views/PedigreeData.h
// CPedigreeData: the five generations of ancestors the pedigree view shows,
// read from the open family file through the K5_ functions: the person of
// each of the 31 boxes, the preferred parents' family of each, whether the
// last generation has parents further back (the arrows) and whether the
// root has children (button 700). No window is involved, so the rules run
// in plain tests.
// Invariants:
//  (1) a box holds a person only when its record could be read; a link to
//      a record that cannot be read leaves the box empty;
//  (2) the tree is built by at most 15 parent look-ups from the root, so a
//      person recorded as their own ancestor repeats in the boxes that
//      five generations can hold and loading always ends.
// Calls: the K5_ interface and the record classes.
#ifndef KYV_VIEWS_PEDIGREEDATA_H
#define KYV_VIEWS_PEDIGREEDATA_H

#include <windows.h>

#include <memory>

#include "db/model/Individual.h"
#include "views/PedigreeLayout.h"

// One box of the chart.
struct PedigreeSlot {
    LONG rin = 0;                          // 0: empty
    std::unique_ptr<CIndividual> person;   // loaded for the box (names, dates, links), keeps (1)
    bool hasNote = false;                  // a note chain or the annotation flag
    bool hasMedia = false;                 // a multimedia item is linked
    LONG parentsFamily = 0;                // the preferred parents' family, 0 none
    LONG father = 0, mother = 0;           // of that family, 0 none

    bool Present() const { return person != nullptr; }
};

class CPedigreeData {
public:
    PedigreeSlot m_boxes[kPedBoxCount];
    bool m_arrows[16] = {};                // box 15 + k has a parent further back
    bool m_bRootHasChildren = false;

    void Clear();
    bool IsEmpty() const { return !m_boxes[0].Present(); }
    // Builds the chart on the individual (exactly that record); false (and
    // empty) when it cannot be read. With reuse the people of the chart
    // shown so far are taken over instead of read again (not after a
    // change to the records). Keeps (1) and (2).
    bool Load(LONG rootRin, bool reuse = false);

    LONG Rin(int box) const { return box >= 0 && box < kPedBoxCount ? m_boxes[box].rin : 0; }
    bool Occupied(int box) const { return box >= 0 && box < kPedBoxCount && m_boxes[box].Present(); }
    CIndividual* Person(int box) const { return Occupied(box) ? m_boxes[box].person.get() : nullptr; }
    // The occupied flags of all boxes, for the key rules.
    void OccupiedFlags(bool out[kPedBoxCount]) const;
    // The box that shows the individual, -1 when none does.
    int FindBox(LONG rin) const;
};

// The preferred parents' family of an individual as (family, father,
// mother); all 0 when it has none.
void PreferredParents(LONG rin, LONG& family, LONG& father, LONG& mother);

#endif
