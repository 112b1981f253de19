// tests/maint/CheckTestKit.h
// Pieces of the check-and-repair tests: a small family built through the
// K5_ functions with every record kind (names in several scripts, spouses,
// children, notes, citations, sources, a repository, multimedia items, a
// user event of its own type, an address, deleted records), a sink that
// keeps the run's lines, and runs of the engine's check over a file.
#ifndef KYV_TESTS_MAINT_CHECKTESTKIT_H
#define KYV_TESTS_MAINT_CHECKTESTKIT_H

#include "db/engine/CheckRepair.h"
#include "db/engine/K5.h"
#include "tests/support/TestPaths.h"

#include <map>
#include <string>
#include <vector>

namespace crkit {

// The run's lines as the report would get them.
class Capture : public ICheckRepairSink {
public:
    int Progress(unsigned heading, int64_t step, int64_t, int) override
    {
        return step == 0 && heading == stopAtHeading ? 0 : 1;
    }
    int WriteLine(const CheckMessage& line, int64_t) override
    {
        lines.push_back(line);
        return 1;
    }
    void ShowMessage(const CheckMessage& message) override { shown.push_back(message); }
    // Findings only (summary and stop lines left out).
    std::vector<CheckMessage> Findings() const;
    std::vector<unsigned> FindingIds() const;
    bool Has(unsigned id) const;
    std::string Dump() const;  // every line's id and arguments, for failure messages

    std::vector<CheckMessage> lines;
    std::vector<CheckMessage> shown;
    unsigned stopAtHeading = 0;  // the run is told to stop when this heading starts
};

struct RunResult {
    int result = 0;
    Capture capture;
};

// Runs check (repair 0) or repair on the file with a fresh engine.
RunResult RunCheck(const std::wstring& path, int repair, int forceIndex = 0, unsigned stopAtHeading = 0);

// The family and where its records lie.
struct Family {
    std::wstring path;
    std::map<std::string, int32_t> n;     // named records ("father", "m1", "link1", ...)
    std::string bytes;                      // the clean file
    // File offset of record n of a type (from the clean file).
    int64_t Offset(int type, int32_t number) const;
    // Position of the primary name string of an individual.
    int32_t NamePos(int32_t individual) const;
    // Position of the pool-A string of a text (place, temple), 0 when none.
    int32_t PoolPos(const wchar_t* text, int kind) const;
    std::map<std::pair<int, int32_t>, int64_t> offsets;
    std::map<int32_t, int32_t> names;
    std::map<std::wstring, int32_t> pool;
};

// The family's bytes with the father's sex byte damaged ('X'; a repair
// makes him a man again from his first marriage).
std::string WithBadSex(const Family& f);

// Builds the family in dir and closes it.
Family BuildFamily(const testpaths::ScratchDir& dir, const wchar_t* name = L"family.kyv");

// 32-bit little-endian word of the bytes, and its setter.
int32_t Word(const std::string& b, int64_t at);
void SetWord(std::string& b, int64_t at, int32_t v);

// What the file holds at record level, for the census: live records by
// type and the links between them, read with a fresh engine.
struct Census {
    std::map<int, std::vector<int32_t>> live;                       // type -> live numbers
    std::vector<std::tuple<int, int32_t, int32_t>> links;         // (kind, a, b)
};
Census TakeCensus(const std::wstring& path);

} // namespace crkit

#endif
