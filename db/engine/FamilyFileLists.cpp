// db/engine/FamilyFileLists.cpp
// The lists of all sources, repositories and event types: their sorted
// trees walked in order. Invariants:
//  (1) the walk keeps its own stack and marks every node it met, so a
//      damaged link (a loop, a number out of range) cannot make it loop;
//  (2) waiting window messages are dispatched while it walks.
// Calls: the block store's records, EngineServices.h.
#include "db/engine/FamilyFile.h"

#include "db/engine/ByteOrder.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/EngineServices.h"
#include "lang/KyvRes.h"

namespace {

struct TreeWalk {
    int type;
    int root;        // header offset of the root
    int before;      // offset of the before-link in the record
    int after;       // offset of the after-link
    bool report;     // 7164 and end of the list on a link beyond the highest
};

} // namespace

static std::vector<int32_t> WalkSorted(CFamilyFile& f, const TreeWalk& w)
{
    std::vector<int32_t> out;
    const RecordTypeInfo& t = *FindRecordType(w.type);
    const int32_t highest = f.HeaderWord(t.slot + hdr::kSlotHighest);
    CChainGuard guard(1, highest);
    std::vector<int32_t> stack;
    uint8_t rec[kMaxRecordSize];
    bool damaged = false;
    // A link beyond the highest number is damage; with w.report it ends the list.
    auto follow = [&](int32_t link) -> int32_t {
        if (link > highest) {
            if (w.report) damaged = true;
            return 0;
        }
        return link;
    };
    int32_t cur = follow(f.HeaderWord(w.root));
    while (!damaged) {
        while (cur > 0 && guard.Visit(cur) && f.ReadRecord(w.type, cur, rec)) {
            stack.push_back(cur);
            cur = follow(le::GetI32LE(rec + w.before));
            if (damaged) break;
        }
        if (damaged || stack.empty()) break;
        int32_t n = stack.back();
        stack.pop_back();
        out.push_back(n);
        if (!f.ReadRecord(w.type, n, rec)) break;
        cur = follow(le::GetI32LE(rec + w.after));
    }
    if (damaged) {
        EngineMessage(IDS_SORTED_TREE_DAMAGED, 0, MB_ICONEXCLAMATION);
    }
    return out;
}

std::vector<int32_t> CFamilyFile::LoadAllSources()
{
    return WalkSorted(*this, {kTypeSource, hdr::kSourceRoot, 468, 472, false});
}

std::vector<int32_t> CFamilyFile::LoadRepositoryList()
{
    return WalkSorted(*this, {kTypeRepository, hdr::kRepositoryRoot, 472, 476, true});
}

std::vector<int32_t> CFamilyFile::LoadEventTypeList()
{
    return WalkSorted(*this, {kTypeEventType, hdr::kEventTypeRoot, 4, 8, true});
}
