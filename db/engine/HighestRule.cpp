// db/engine/HighestRule.cpp
// The rule of a highest-number word against its type's blocks (the rule
// and its numbered parts: HighestRule.h).
#include "db/engine/HighestRule.h"

#include <algorithm>

bool IsNeverZeroType(int type)
{
    return type == kTypeIndividual || type == kTypeMarriage || type == kTypeFamilyLink;
}

HighestJudgement JudgeHighest(const RecordTypeInfo& t, int32_t stated, int64_t capacity, int64_t lastInUse,
                              const std::function<bool(int64_t, int64_t)>& allInUse)
{
    const bool inside = stated >= 0 && stated <= capacity;
    const bool below = inside && stated < lastInUse;
    if (IsNeverZeroType(t.type)) {
        if (inside && stated == lastInUse) return {true, false, stated};
        // (4) above the last record in use, or (3) below it with no gap.
        const bool settled = inside && (!below || allInUse((int64_t)stated + 1, lastInUse));
        return {false, settled, (int32_t)lastInUse};
    }
    // The lowest value (1) allows: the next number lies in the last block.
    const int64_t lowest = std::max<int64_t>(0, capacity - t.perBlock);
    if (inside && stated >= lowest && stated >= lastInUse) return {true, false, stated};
    if (below && lastInUse >= lowest && allInUse((int64_t)stated + 1, lastInUse))
        return {false, true, (int32_t)lastInUse};  // (3)
    return {false, false, (int32_t)std::max(lastInUse, lowest)};
}
