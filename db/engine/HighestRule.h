// db/engine/HighestRule.h
// What the blocks of a fixed-size type say of the type's highest-number
// word. One rule serves the open (FamilyFileStoreCheck.cpp), which uses a
// value the blocks settle and keeps the file read-only where they do not,
// and check and repair (CheckRepairRun.cpp), which writes the value back,
// so a repaired file opens sound.
//
// The rule. Numbers are handed out one above the highest, and a block of a
// type is taken only for the number that needs it, so in a sound file:
//  (1) no record above the highest has ever been written: every place
//      above it in the type's blocks is all zero bytes; and the next number
//      lies in the last block of the type (a block taken for a number
//      whose counter write then failed stays empty; there is never a
//      second such block, since one is taken only when the next number
//      lies beyond the blocks);
//  (2) individuals, marriages and family links never lie all zero bytes
//      below it: every write of one adds identity (an id and a time, or a
//      ring word) and a deleted one keeps its mark, so for them the highest
//      number is exactly the last record in use. Other types may hold
//      records of all zero bytes (a blank event, the end of the note free
//      list), so for them the highest number lies at or above that record.
// A word that breaks the rule is settled by the blocks when:
//  (3) it lies inside the blocks and below the last record in use, which
//      keeps (1) (or, for the types of (2), lies anywhere), and every place
//      between the two holds a record: what a header older than its pages
//      leaves. The last record in use is then the highest number;
//  (4) for the types of (2), it lies inside the blocks above the last record
//      in use: the places between were handed out and never written.
// Anything else (a word beyond the blocks or below zero, a gap of zero
// bytes between the word and a record above it, blocks left empty below
// the last) is damage the blocks cannot settle.
// Calls: nothing; the caller reads the blocks.
#ifndef KYV_DB_ENGINE_HIGHESTRULE_H
#define KYV_DB_ENGINE_HIGHESTRULE_H

#include "db/engine/RecordTypes.h"

#include <cstdint>
#include <functional>

// True for the types whose every written record has a byte other than zero
// (keeps (2)): individuals, marriages and family links.
bool IsNeverZeroType(int type);

struct HighestJudgement {
    bool sound;     // the word keeps (1) and (2)
    bool settled;   // it does not, and (3) or (4) gives the true value
    int32_t value;  // sound: the word; settled: the true value; else the
                    // value a repair writes (the last record in use, raised
                    // to keep (1) for the other types)
};

// Judges a highest-number word. capacity: the records the type's blocks
// hold; lastInUse: the last of them with a byte other than zero (0 none);
// allInUse(from, to): true when every record from..to has a byte other than
// zero (asked only for from <= to, both within 1..lastInUse).
HighestJudgement JudgeHighest(const RecordTypeInfo& t, int32_t stated, int64_t capacity, int64_t lastInUse,
                              const std::function<bool(int64_t, int64_t)>& allInUse);

#endif
