// views/FamilyData.h
// CFamilyData: the one family the family view shows, read from the open
// family file through the K5_ functions: the primary individual, his
// marriages and the current one, the spouse in it, his parents' family
// with father and mother, and the children of the current marriage with
// what their rows show. It also finds the people the view moves to (first
// child, next or previous marriage, the record that replaces a vanished
// one). No window is involved, so the rules run in plain tests.
// Invariants:
//  (1) a person slot with a record number that cannot be read (a link to a
//      deleted or damaged record) is kept as "missing", never dropped and
//      never read through: the view shows it as unknown;
//  (2) every list comes from the engine's bounded relation walks, so a
//      looping chain ends and a dangling link only yields a missing slot;
//  (3) the current marriage index is -1 exactly when there is no current
//      marriage, or the marriage is shown alone.
// Calls: the K5_ interface and the record classes.
#ifndef KYV_VIEWS_FAMILYDATA_H
#define KYV_VIEWS_FAMILYDATA_H

#include <windows.h>

#include <memory>
#include <vector>

#include "db/model/Marriage.h"
#include "views/FamilyLayout.h"

// A person the view shows, as read from the family file.
struct FamilySlot {
    LONG rin = 0;                          // 0: nobody there
    bool missing = false;                  // named, but the record cannot be read (1)
    std::unique_ptr<CIndividual> person;   // loaded when rin > 0 and not missing
    bool hasNote = false;                  // a note chain hangs on the record
    bool hasMedia = false;                 // a multimedia item is linked

    bool Present() const { return person != nullptr; }
};

// One person box (0, 2, 3, 4).
struct FamilyPerson : FamilySlot {
    int marriages = 0;                     // spouse families
    int parentFamilies = 0;                // families linked as a child
    bool hasParents = false;               // has a parents' family with somebody in it
};

// One row of the children list.
struct FamilyChild : FamilySlot {
    char fatherLetter = 'b', motherLetter = 'b';   // the family link's relationship letters
    ChildOrdinanceStates ordinances;
    bool hasSpouseFamily = false;
    bool hasChildren = false;              // in any of its own marriages
};

class CFamilyData {
public:
    FamilyPerson m_primary, m_spouse, m_father, m_mother;   // boxes 0, 2, 3, 4
    std::vector<LONG> m_marriages;          // the primary individual's spouse families, in file order
    int m_nMarriageIndex = -1;              // (3)
    LONG m_nMarriage = 0;                   // the current marriage, 0 none
    std::unique_ptr<CMarriage> m_pMarriage; // its record, null when it cannot be read
    LONG m_nParentsFamily = 0;              // the primary individual's parents' family, 0 none
    std::vector<FamilyChild> m_children;    // of the current marriage, in its order
    bool m_bMarriageAlone = false;          // a marriage shown without a primary individual

    void Clear();
    bool IsEmpty() const { return m_primary.rin == 0 && m_nMarriage == 0; }

    // Shows the individual (exactly that record) with the preferred
    // marriage as current (0 or not among his marriages: the first). False
    // (and empty) when the record cannot be read.
    bool LoadIndividual(LONG rin, LONG preferredMarriage);
    // Shows the marriage without a primary individual; false (and empty)
    // when the record cannot be read.
    bool LoadMarriageAlone(LONG mrin);

    // The person in a person box (0, 2, 3, 4), or null.
    const FamilyPerson* BoxPerson(int box) const;
    // Record number of the person in a box (box 5: the child at index), 0
    // for an empty box, box 1 or a missing record.
    LONG BoxRin(int box, int child) const;
    int ChildCount() const { return (int)m_children.size(); }

    // The first child of the primary individual: of the current marriage
    // first, then of his other marriages in order; 0 when none.
    LONG FirstChildOfPrimary() const;
    // Number of children over all of the primary individual's marriages.
    int ChildrenOfPrimary() const;
};

// Triples (family, husband, wife) of relation 101 (spouse families) or 103
// (parent families) of an individual; empty when it has none.
std::vector<int32_t> RelationTriples(Relation relation, LONG rin);

// The live individual at this number, else the next, else the previous
// one; 0 when the file has none.
LONG FindLiveIndividual(LONG rin);
// The same for marriages.
LONG FindLiveMarriage(LONG mrin);
// The next (step 1) or previous (step -1) live marriage by record number
// after mrin; 0 when there is none in that direction.
LONG StepMarriage(LONG mrin, int step);
// The spouse the view shows for a marriage reached by + and -: the second
// spouse the engine lists (the wife), else the first; 0 for none.
LONG SpouseToShow(LONG mrin);

#endif
