// tests/maint/CheckRepairPropertyTest.cpp
// The repair property: the family of the damage table, damaged at random
// with fixed seeds (record bytes; links set to 0, to the record itself, out
// of range, to another record; header counters; string headers; map
// bytes). For every seed the repair ends in bounded time; a stopped run
// (phases 1 and 2) changes nothing; otherwise a second check finds
// nothing, and every record or link the repair removed is named by one of
// its findings.
#include "tests/dates/DateTestSupport.h"
#include "tests/maint/CheckTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

using crkit::Family;

namespace {

// Link words of each record type (offsets in the record).
const std::map<int, std::vector<int>> kLinkWords = {
    {2, {0, 4, 8, 12, 16, 28, 32, 36, 40, 44, 76, 84, 100, 108, 124, 132, 148, 156, 172, 176, 193, 197}},
    {3, {4, 8, 12, 16, 20, 24, 28, 32, 64, 72, 88, 92, 98}},
    {4, {0, 4, 8}},
    {5, {0, 4, 8, 12, 28, 32}},
    {6, {0, 108, 112, 116, 120, 124, 128}},
    {7, {464, 468, 472, 476, 480, 484, 488}},
    {8, {472, 476, 480}},
    {10, {0, 4, 8, 12}},
    {12, {0, 4, 8, 12, 16, 32, 40}},
    {13, {0, 4, 8, 12, 16}},
    {17, {0, 4, 8}},
    {20, {0, 4, 8, 12, 16}},
};

// Applies one random damage; a description for the failure message.
std::string Damage(std::string& b, const Family& f, std::mt19937& rng)
{
    // Gives 0 to n - 1, so n must be above zero. The remainder is taken unsigned to stay
    // non-negative, and mt19937 has a fixed sequence, so a seed gives the same damage on every
    // run.
    auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    std::vector<std::pair<int, int32_t>> records;
    // The key of an offset is the pair of record type and record number, used below as r.first and
    // r.second.
    for (const auto& o : f.offsets) records.push_back(o.first);
    switch (pick(5)) {
    case 0: {  // a byte of a record
        const auto r = records[(size_t)pick((int)records.size())];
        const RecordTypeInfo* t = FindRecordType(r.first);
        const int at = pick(t->size);
        // The offset stays inside the record's size, so the neighbour is untouched. The new byte
        // may equal the old one, and then this damage changes nothing.
        b[(size_t)(f.Offset(r.first, r.second) + at)] = (char)pick(256);
        return "byte " + std::to_string(at) + " of record " + std::to_string(r.second) + " type " +
               std::to_string(r.first);
    }
    case 1: {  // a link word
        const auto r = records[(size_t)pick((int)records.size())];
        // at() throws for a type without a row, so a record type added to the test family needs
        // its link words in the table.
        const std::vector<int>& words = kLinkWords.at(r.first);
        const int at = words[(size_t)pick((int)words.size())];
        // Read from the undamaged bytes, because an earlier damage of the same seed may have
        // changed the counter in b.
        const int32_t highest = crkit::Word(f.bytes, FindRecordType(r.first)->slot);
        // For record 2 with a highest number of 7 the choices are 0, 2, 10, the largest 32-bit
        // value, -1 and a number from 1 to 7. The max keeps pick from getting zero.
        const int32_t values[] = {0, r.second, highest + 3, 0x7FFFFFFF, -1, 1 + pick(std::max(highest, 1))};
        const int32_t v = values[pick(6)];
        crkit::SetWord(b, f.Offset(r.first, r.second) + at, v);
        return "word " + std::to_string(at) + " of record " + std::to_string(r.second) + " type " +
               std::to_string(r.first) + " = " + std::to_string(v);
    }
    case 2: {  // a header counter
        // (330 - 14) / 4 is 79, so the word starts at 14, 18 and so on up to 326 and ends before
        // 330.
        const int at = 14 + 4 * pick((330 - 14) / 4);
        const int32_t old = crkit::Word(b, at);
        // The old value comes from the damaged bytes, so two hits on the same counter add up.
        const int32_t values[] = {0, old + 1, old - 1, 0x7FFFFFFF, -1, old + 100};
        crkit::SetWord(b, at, values[pick(6)]);
        return "header word " + std::to_string(at);
    }
    case 3: {  // the header of a string
        std::vector<int32_t> strings;
        for (const auto& n : f.names) strings.push_back(n.second);
        for (const auto& p : f.pool) strings.push_back(p.second);
        const int32_t pos = strings[(size_t)pick((int)strings.size())];
        // Only the first 15 bytes at the string's position are hit, so its text is not the target.
        const int at = pick(15);
        b[(size_t)pos + at] = (char)pick(256);
        return "string " + std::to_string(pos) + " byte " + std::to_string(at);
    }
    default: {  // a byte of the block map
        const int used = crkit::Word(f.bytes, 14);
        // With 10 in the header word the index runs from 1 to 13: byte 0 is spared, and up to
        // three bytes past the used part can be hit.
        const int at = 1 + pick(used + 3);
        const char values[] = {0, 3, 12, 40};
        b[(size_t)(0x3000 + at)] = values[pick(4)];
        return "map byte " + std::to_string(at);
    }
    }
}

bool Named(const crkit::Capture& c, int64_t number)
{
    // Only number arguments count; a text id of the same value does not name a record. The type of
    // the record is not compared.
    for (const CheckMessage& l : c.lines)
        for (const CheckArg& a : l.args)
            if (a.kind == CheckArg::kNumber && a.number == number) return true;
    return false;
}

} // namespace

TEST(CheckRepairProperty, RandomDamageIsRepairedWithEveryLossNamed)
{
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const Family clean = crkit::BuildFamily(dir);
    // The copy keeps the offsets and numbers of the clean family but gets its own path, so the
    // clean bytes stay the starting point for each seed.
    Family f = clean;
    f.path = dir.File(L"damaged.kyv");
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        // A new generator for each seed makes a failing seed repeatable without running those
        // before it.
        std::mt19937 rng(seed);
        std::string damaged = clean.bytes;
        std::string what;
        const int count = 1 + (int)(rng() % 4);
        for (int k = 0; k < count; ++k) what += Damage(damaged, clean, rng) + "; ";
        ASSERT_TRUE(testpaths::WriteFileBytes(f.path, damaged));
        // Counted after the damage and before the repair: what the damage itself made unreachable
        // is no loss of the repair and needs no finding.
        const crkit::Census before = crkit::TakeCensus(f.path);

        const auto start = std::chrono::steady_clock::now();
        const crkit::RunResult repair = crkit::RunCheck(f.path, 1);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The time is compared after the run has returned, and a failure here lets the other
        // checks of the seed go on.
        EXPECT_LT(seconds, 30.0) << "seed " << seed << ": " << what;
        const std::string after = testpaths::ReadFileBytes(f.path);
        // Result 0 is a stopped run. The file must then be byte for byte the damaged one, and the
        // later checks are skipped because the damage is still there.
        if (repair.result == 0) {
            EXPECT_TRUE(after == damaged) << "seed " << seed << ": a stopped run changed the file; " << what << "\n"
                                          << repair.capture.Dump();
            continue;
        }
        const crkit::RunResult again = crkit::RunCheck(f.path, 0);
        EXPECT_TRUE(again.capture.FindingIds().empty())
            << "seed " << seed << ": " << what << "\nrepair: " << repair.capture.Dump()
            << "\nagain: " << again.capture.Dump();

        const crkit::Census now = crkit::TakeCensus(f.path);
        for (const auto& type : before.live) {
            // A type with no live record left is missing from the map. The empty list makes all
            // its former records count as removed.
            const std::vector<int32_t>& kept = now.live.count(type.first) ? now.live.at(type.first) : std::vector<int32_t>();
            for (int32_t n : type.second) {
                // The binary search relies on the census listing the numbers in ascending order.
                if (!std::binary_search(kept.begin(), kept.end(), n)) {
                    EXPECT_TRUE(Named(repair.capture, n)) << "seed " << seed << ": record " << n << " of type "
                                                          << type.first << " removed unnamed; " << what;
                }
            }
        }
        std::set<std::tuple<int, int32_t, int32_t>> links(now.links.begin(), now.links.end());
        for (const auto& link : before.links) {
            if (!links.count(link)) {
                // A link has two ends, and a finding that names either of them is enough.
                EXPECT_TRUE(Named(repair.capture, std::get<1>(link)) || Named(repair.capture, std::get<2>(link)))
                    << "seed " << seed << ": link " << (char)std::get<0>(link) << " " << std::get<1>(link) << "-"
                    << std::get<2>(link) << " removed unnamed; " << what;
            }
        }
    }
}

