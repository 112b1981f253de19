// db/engine/K5RecordStore.cpp
// The record model's relation store over the K5_ functions (see the header).
#include "db/engine/K5RecordStore.h"

#include "db/engine/K5.h"
#include "db/model/RecordAccess.h"

#include <algorithm>

namespace {

// Related numbers are asked for in one buffer; a count beyond this comes
// only from a damaged file and is cut to it.
const int kMaxRelated = 1 << 20;

class CK5RecordStore : public CRecordStore {
public:
    int GetRinList(std::vector<int32_t>& numbers, RecordKind kind, int owner, char ownerLetter) override
    {
        return K5_GetRinList(numbers, kind, owner, ownerLetter);
    }
    int GetRelationCount(int number, Relation relation, int isIndividual) override
    {
        return K5_GetRelationCount(number, relation, isIndividual);
    }
    // The K5_ call fills a buffer of count numbers followed by zeros; the
    // numbers before the first zero are the related records.
    int GetRelation(int number, Relation relation, int count, std::vector<int32_t>& numbers) override
    {
        numbers.clear();
        if (count <= 0)
            return 0;
        count = std::min(count, kMaxRelated);
        std::vector<int32_t> buffer((size_t)std::max(count, 3), 0);
        if (K5_GetRelation(number, relation, count, buffer.data()) <= 0)
            return 0;
        for (int i = 0; i < count && buffer[(size_t)i] > 0; ++i)
            numbers.push_back(buffer[(size_t)i]);
        return (int)numbers.size();
    }
    // An unknown relation or a record that is not live gives an empty list.
    int GetRelationList(std::vector<int32_t>& numbers, Relation relation, int detail, int number, int filter) override
    {
        int count = K5_GetRelationList(numbers, relation, detail, number, filter);
        if (count < 0) {
            numbers.clear();
            return 0;
        }
        return count;
    }
};

CK5RecordStore g_store;

} // namespace

void K5_InstallRecordStore(int install)
{
    SetRecordStore(install ? &g_store : nullptr);
}
