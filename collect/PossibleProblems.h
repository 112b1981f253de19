// collect/PossibleProblems.h
// The possible-problems list: every check of one individual's dates against
// each other, against the ordinance limits and against the user's limits
// (parents' ages at a child's birth, spouses' age difference), counted
// while collecting and written out while a page is drawn; and its
// collector, which walks a RIN or alphabetical range and keeps one record
// per individual with findings.
//
// Temp file (the list collection's, 8-byte records, little-endian):
//   offset size meaning
//    0      4   RIN
//    4      4   number of lines the individual's findings take
// Page entries: ProblemPageEntry (collect/ListCollect.h) {record index,
// first line of that record on the page, from 1}, one per page in order.
// Invariants:
//  (1) counting and writing give the same lines: both come from
//      ProblemLinesOf, and every line holds at most kProblemLineChars
//      characters (a longer text goes on over further lines);
//  (2) dates are compared by their Gregorian year, month and day, whatever
//      calendar they were entered in; a comparison that cannot be decided
//      (a missing year, one side more precise within the same year or
//      month) makes no finding;
//  (3) every page break gets its page entry, also a break inside one
//      individual's lines;
//  (4) an event that cannot be read is passed over and counted; the
//      collector tells the count once at the end.
// Calls: the list collection module, the collection protocol, the K5_
// functions, the record model (temples), the date library.
#ifndef KYV_COLLECT_POSSIBLEPROBLEMS_H
#define KYV_COLLECT_POSSIBLEPROBLEMS_H

#include <cstdint>
#include <string>
#include <vector>

class CCollection;
class CDate;
class CIndividual;
class ICollectHost;

// The limits of the checks (the PrRpt settings), in this order.
struct ProblemSettings {
    int32_t moLowest = 16, moHighest = 45;
    int32_t faLowest = 16, faHighest = 45;
    int32_t hwSpan = 15;           // largest age difference of spouses
    int32_t sort = 0;              // 0 walk by RIN, else by the alphabetical index
    int32_t checkOrv = 1;          // run the ordinance checks
    int32_t checkMcOrder = 1;      // run the marriage- and children-order checks
};

const int kProblemLineChars = 149;
const int kProblemSlots = 50;

// One output line of the renderer's chain.
struct ProblemLine {
    wchar_t text[kProblemLineChars + 1];
    ProblemLine* next;
};

// 1 when a is later than b, -1 earlier, 0 equal, -2 when they cannot be
// ordered (keeps (2)).
int CheckDateOrder(const CDate& a, const CDate& b);
// 0 only when the temple of the code is known and was not open on the date
// (before its opening or after its closing); 1 otherwise.
int IsTempleOpenOnDate(const CDate& date, const wchar_t* templeCode);

// The finding table of an individual: slot values (a slot holding 1 is a
// finding) and the family-number texts of the slots that list them. The
// individual is loaded unless given; an unreadable one has no findings.
struct ProblemFindings {
    int32_t slot[kProblemSlots] = {};
    std::wstring families[kProblemSlots];
    int32_t low = 0, high = 0;     // the ages of the last parent-age check
    int unreadEvents = 0;          // events passed over, (4)
};
ProblemFindings FindIndividualProblems(int32_t rin, const ProblemSettings& settings, const CIndividual* individual = nullptr);
// The lines of an individual's findings, in slot order, keeps (1).
std::vector<std::wstring> ProblemLinesOf(const ProblemFindings& findings, const ProblemSettings& settings);
// Appends a text as lines of at most kProblemLineChars characters: broken
// at the last blank that fits, else between whole characters.
void WrapProblemText(std::vector<std::wstring>& lines, std::wstring text);
// The number of lines of the individual's findings (0 for RIN 0). With an
// output chain the lines from firstLine on (0 or 1: all) are written into
// its nodes, one a node, as far as the chain goes. With unreadEvents the
// events the checks passed over are added to it.
int CheckIndividualProblems(int32_t rin, const ProblemSettings& settings, ProblemLine* out,
                            const CIndividual* individual, int firstLine, int* unreadEvents = nullptr);

// Collects the list: first and last are RINs (sort 0) or alphabetical
// positions; L lines a page. The page count, or 0 (nothing found, no
// space, no temp file, Cancel). Records are read back with
// ReadListRecord (collect/ListCollect.h).
int CollectPossibleProblemsList(CCollection& c, int32_t first, int32_t last, const ProblemSettings& settings, int32_t linesPerPage,
                                ICollectHost* host = nullptr);
// Events the last collection into c passed over (4).
int GetProblemUnreadEvents(CCollection& c);

#endif
