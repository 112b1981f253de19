// search/RelationshipMarking.h
// CRelationshipMarking stores with every individual related to a root
// person the relation code (RelationCode.h) of that individual to the root:
// blood relatives through all the root's ancestors, the root's spouses with
// their parents, siblings and the siblings' children, and the spouses of
// blood relatives. Everyone else's stored code is cleared, so a run with
// marking off clears every code.
//
// Passes, for each start entry (the root, then each spouse of the root):
// the ancestor queue (going up, each ancestor's children go to the
// relatives queue), the relatives queue (going down, each relative's
// spouses go to the spouse queue), the spouse queue (stored, not followed).
// Invariants:
//  (1) an individual reached by blood is never queued again and keeps its
//      blood code: the spouse pass skips anyone in the blood set, so a
//      cousin married to a brother stays a cousin;
//  (2) one queued as an in-law is queued at most once as an in-law;
//  (3) only the relation-code string of an individual is ever written, and
//      only when it changes;
//  (4) the engine's change-log switch is off during the run and put back
//      afterwards; no message is shown.
// Calls: K5_LoadIndividual, K5_GetRelationList, K5_UpdateIndividualString,
// K5_GetHighestRecordNumber, K5_SetChangeLogging; IProgress of the caller.
#ifndef KYV_SEARCH_RELATIONSHIPMARKING_H
#define KYV_SEARCH_RELATIONSHIPMARKING_H

#include "base/Progress.h"
#include "search/RelationCode.h"
#include "base/BitArray.h"

#include <cstdint>
#include <deque>

class CRelationshipMarking {
public:
    // progress: shows the run (null: nobody watches); the run cannot be
    // cancelled, IsCancelled only keeps the display alive.
    explicit CRelationshipMarking(IProgress* progress = nullptr) : m_progress(progress) {}
    CRelationshipMarking(const CRelationshipMarking&) = delete;
    CRelationshipMarking& operator=(const CRelationshipMarking&) = delete;

    // With markOn, stores the codes of everyone related to root; then, in
    // any case, clears the codes of everyone not reached.
    void Run(int32_t root, bool markOn);

    int GetWrittenCount() const { return m_written; }   // codes written by the last run

private:
    struct Entry {
        int32_t rin;
        RelationCode code;
    };
    using Queue = std::deque<Entry>;

    void BuildRelationCodes(int32_t root);
    void ClearUnrelatedCodes();
    void Enqueue(Queue& queue, int32_t rin, const RelationCode& code);
    void AncestorPass();
    void RelativesPass();
    void SpousePass();
    // Stores the code's text unless the individual already holds it (3).
    void Store(int32_t rin, const RelationCode& code, const CString& stored);
    // Counts one entry taken from a queue; every 16th moves the display.
    void Taken();

    IProgress* m_progress;
    Queue m_ancestors, m_relatives, m_spouses;
    CBitArray m_blood, m_inLaw;
    int m_taken = 0;
    int m_written = 0;
};

#endif
