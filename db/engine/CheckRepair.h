// db/engine/CheckRepair.h
// Check and repair of a family file: the run that examines the open family
// file block by block, record by record and link by link, reports every
// irregularity as a finding and, when asked to repair, corrects it on the
// spot. It works below the record classes, on the blocks, segment maps,
// header counters, fixed-size records, string areas, free lists and the
// alphabetical index, because it must cope with files the record classes
// would refuse or misread.
//
// The run never opens a window and never formats a text: it hands headings,
// progress steps and findings (a message id with its arguments) to the
// caller's ICheckRepairSink, which writes the report and shows the progress
// (maint/ does both). The same engine-side walk of the string areas serves
// the capitalisation command (RecaseStringAreas).
//
// Phases of a run (CCheckRepair::Run):
//   1  the header's format word;
//   2  segment maps, the block-count table, block counts and highest numbers;
//   3  fourteen sub-passes: pool A, the name area, pool B, notes, event
//      types, events, multimedia items, repositories, sources, citations,
//      contacts, individuals with the alphabetical index, marriages, family
//      links; then the summary.
//
// Invariants:
//  (1) a run without repair writes nothing: not a record, not a header
//      counter (the file is opened read-only for it, and the run itself
//      changes neither the header image nor any record);
//  (2) every change a repair makes is named by a finding with the repaired
//      mark, and a finding carries the mark only when something was changed;
//  (3) every walk (chains, rings, trees, free lists, string areas, the
//      index) is bounded by the count its type's blocks can hold and by a
//      set of what it met, so no damage makes the run loop;
//  (4) a repair drops only what belongs nowhere: links are put back where
//      the other side of the link says they belong before anything is cut,
//      and every record or text that is cut off is named by its finding;
//  (5) when the run stops early (cancel, a full disk, a structural error)
//      the header counters it changed are written before it returns, and
//      the report says that the run did not complete.
// Calls: the engine (FamilyFile.h, FamilyFileStore.h), TextKeys.h.
#ifndef KYV_DB_ENGINE_CHECKREPAIR_H
#define KYV_DB_ENGINE_CHECKREPAIR_H

#include "db/engine/FamilyFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One argument of a message: a number, a text, or the text of a string id.
struct CheckArg {
    enum Kind : uint8_t { kNumber, kText, kStringId };
    Kind kind = kNumber;
    int64_t number = 0;
    std::wstring text;
    static CheckArg Num(int64_t n) { CheckArg a; a.number = n; return a; }
    static CheckArg Text(std::wstring t) { CheckArg a; a.kind = kText; a.text = std::move(t); return a; }
    static CheckArg Id(unsigned id) { CheckArg a; a.kind = kStringId; a.number = id; return a; }
};

// A finding or a summary line: a message of the language library by id with
// its arguments in order, and whether the repair changed something for it.
struct CheckMessage {
    unsigned id = 0;
    std::vector<CheckArg> args;
    bool repaired = false;
};

// What the run reports to. Every call that returns int answers 0 when the
// run is to stop (the user cancelled, a report line could not be written).
class ICheckRepairSink {
public:
    virtual ~ICheckRepairSink() = default;
    // Step 0 starts a heading (a phase or sub-pass) with its count line when
    // total is 0 or more; later steps only move the bars. overall: 0..100.
    virtual int Progress(unsigned headingId, int64_t step, int64_t total, int overall) = 0;
    // One line of the report; findings is the run's findings total so far
    // (a summary line passes the total unchanged).
    virtual int WriteLine(const CheckMessage& line, int64_t findings) = 0;
    // A message shown to the user at once (the format-word stop).
    virtual void ShowMessage(const CheckMessage& message) = 0;
    // A meter of a long rebuild that cannot be cancelled.
    virtual void BeginMeter(unsigned textId, int64_t range) {}
    virtual void StepMeter(int64_t done) {}
    virtual void EndMeter() {}
};

// Message ids of the run (the language library holds the texts).
namespace checkmsg {
// Headings.
constexpr unsigned kPhase1 = 3811, kPhase2 = 3812, kPhase3 = 3813, kClosed = 4429, kIndexWalk = 4516;
// Summary.
constexpr unsigned kSummary = 3814, kSummaryFindings = 3835, kSummaryRepaired = 3836;
// Meters.
constexpr unsigned kMeterTreeRebuild = 4003, kMeterIndexInMemory = 4061;
} // namespace checkmsg

class IStringRecaser;
struct RecaseResult;

class CCheckRepair {
public:
    // The engine holds the family file at familyPath (or could not open it:
    // then phases 1 and 2 work on the file's bytes alone).
    CCheckRepair(CFamilyFile& engine, const std::wstring& familyPath, int repair, ICheckRepairSink& sink);
    ~CCheckRepair();
    CCheckRepair(const CCheckRepair&) = delete;
    CCheckRepair& operator=(const CCheckRepair&) = delete;

    // 1 when every phase went through, 0 when the run stopped.
    int Run();
    int64_t Findings() const { return m_findings; }
    bool Repairing() const { return m_repair != 0; }
    // Capitalisation's walk (RecaseStringAreas); 0 when no file is open.
    int Recase(IStringRecaser& recaser, RecaseResult& result);

    // Makes a repair rebuild the index whatever it finds: 1 in memory, 2 on
    // disk (0: only when needed, where the memory test says); the
    // benchmark's hook.
    void ForceIndexRebuild(int where) { m_forceRebuild = where; }

private:
    enum class Chain { kCitations = 0, kEvents, kNotes, kMedia };
    using LiveCheck = std::function<int(int32_t, uint8_t*)>;
    using NumberPairs = std::vector<std::pair<int32_t, int32_t>>;
    // A string of an area as its walk met it.
    struct AreaString {
        int32_t pos = 0, len = 0;
        int32_t w0 = 0, w4 = 0, w8 = 0;  // pools: left, right, parent; names: next, previous, owner
        uint8_t kind = 0;                // pools: part kind; names: name type
        uint32_t text = 0;               // pools only: where its text starts in m_areaTexts
    };
    // (position, index in the walk's list) of a walk's strings, by position.
    using PositionIndex = std::vector<std::pair<int32_t, int32_t>>;
    static PositionIndex IndexByPosition(const std::vector<AreaString>& strings);
    // The index of the string at pos; -1 when none starts there.
    static int32_t IndexAt(const PositionIndex& index, int32_t pos);
    const wchar_t* TextOf(const AreaString& s) const { return m_areaTexts.data() + s.text; }
    // Name strings marked by their place among the name area's live
    // starts (one bit each); any other position in a small set of its own.
    class NameMarks {
    public:
        explicit NameMarks(const std::vector<int32_t>& starts) : m_base(starts) {}
        void clear()
        {
            std::vector<bool>().swap(m_marks);
            m_other.clear();
        }
        void insert(int32_t pos);
        template <class It> void insert(It first, It last)
        {
            for (; first != last; ++first) insert(*first);
        }
        size_t count(int32_t pos) const;

    private:
        const std::vector<int32_t>& m_base;
        std::vector<bool> m_marks;
        std::unordered_set<int32_t> m_other;
    };

    // ---- Reporting and the file (CheckRepairRun.cpp) ----------------------------------
    int Phase(unsigned heading, int64_t step, int64_t total);
    int Finding(unsigned id, std::vector<CheckArg> args, bool repaired);
    int Line(unsigned id, std::vector<CheckArg> args);
    int32_t H(int offset) const;
    void SetH(int offset, int32_t value);
    uint32_t ReadBytes(int64_t pos, void* buf, uint32_t len);
    bool WriteBytes(int64_t pos, const void* buf, uint32_t len);
    int64_t FileLength();
    bool WriteCounters();
    bool Reopen();
    // Phases 1 and 2.
    int CheckFormatWord();
    int CheckStructure();
    int CheckHighestNumbers(bool& changed);
    void LoadBlockPositions();
    // File position of the k-th block (from 0) of a type; -1 when none.
    int64_t FindTypeBlock(int64_t k, int type) const;
    int64_t TypeBlocks(int type) const;
    // The highest number of a fixed-size type as far as its blocks hold
    // records: the bound of every walk and every table over its numbers.
    int32_t Highest(int type) const;

    // ---- Record sub-passes (CheckRepairRecords.cpp) -----------------------------------
    int RunRecordPasses();
    int WalkRecords(int type, unsigned heading, int64_t extraSteps, const LiveCheck& live,
                    std::vector<int32_t>* deletedOut = nullptr);
    int CheckFreeList(int type, const std::vector<int32_t>& deleted);
    int CheckBackLink(int type, int32_t n, const uint8_t* rec, int nextWord, int prevWord);
    int CheckNotes();
    int CheckEventTypes();
    int CheckEvents();
    int CheckMediaItems();
    int CheckRepositories();
    int CheckSources();
    int CheckCitations();
    int CheckContacts();
    static int TreeIndex(int type);
    static unsigned NameOfType(int type);
    int CheckTreeLinks(int type, int32_t n, uint8_t* rec);
    bool IsOutsideTree(int type, int32_t n, const uint8_t* rec);
    int CheckSortedTree(int type);
    int CheckOrphans();

    // ---- People (CheckRepairPeople.cpp) ---------------------------------------------------
    void BuildRelationLists();
    int CheckIndividuals();
    int CheckNodeFreeList(const std::vector<int32_t>& deleted);
    void CollectChainedNames();
    int CheckNameChain(int32_t individual, uint8_t* rec, bool& changed, int32_t& primary);
    bool NameChainHolds(int32_t owner, int32_t pos);
    int CheckNamesOfNobody(const std::vector<uint8_t>& liveSet);
    int CheckChildRing(int32_t individual, uint8_t* rec, bool& changed);
    bool RelinkRing(const std::vector<int32_t>& ring, int word, uint8_t* owner, int headWord, bool& changed);
    int CheckSpouseChain(int32_t individual, uint8_t* rec, bool& changed);
    int RelinkSpouseChain(int32_t individual, const std::vector<int32_t>& chain);
    int CheckContactOwner(int32_t individual, uint8_t* rec, bool& changed);
    int CheckSex(int32_t individual, uint8_t* rec, bool& changed);
    int CheckMarriages();
    int CheckSpouseSide(int32_t marriage, uint8_t* rec, bool husband, bool& changed);
    int CheckChildrenRing(int32_t marriage, uint8_t* rec, bool& changed);
    int CheckFamilyLinks();
    // The link fields of an individual or marriage whose chains start there.
    struct ChainField {
        int word, target;
        unsigned name;
        Chain chain;
        int kind;
    };
    int CheckOwnerChains(int32_t owner, unsigned ownerName, uint8_t* rec, const ChainField* fields, size_t count,
                         bool& changed);

    // ---- Links and chains (CheckRepairLinks.cpp) ------------------------------------------
    static bool ChainHeadOf(Chain chain, int kind, int& type, int& word);
    int32_t ChainHeadValue(Chain chain, int kind, int32_t owner);
    bool OwnChainHolds(Chain chain, int32_t member, const uint8_t* rec);
    bool OwnChainHoldsAs(Chain chain, int32_t member, int kind, int32_t owner);
    bool IsLiveIndividualImage(const uint8_t* rec) const;
    int IndividualState(int32_t n, uint8_t* rec);
    static bool NeverBlank(int type);
    int RecordStateOf(int type, int32_t n, uint8_t* rec);
    bool ReadRecordImage(int type, int32_t n, uint8_t* rec);
    bool WriteRecordImage(int type, int32_t n, const uint8_t* rec);
    bool IsStringStart(int type, int64_t pos) const;
    int IsValidLink(int64_t value, int type);
    int CheckThreeLinks(int32_t a, int32_t b, int32_t c, int type);
    int CheckLinkField(int32_t owner, unsigned ownerName, uint8_t* rec, int offset, int targetType,
                       unsigned fieldName, bool& changed);
    int CheckLinkValue(int32_t owner, unsigned ownerName, int64_t value, int targetType, unsigned fieldName,
                       unsigned blockName);
    int CheckChain(Chain chain, int32_t owner, int ownerKind, unsigned ownerName, unsigned chainName,
                   uint8_t* head, bool& ownerChanged);
    int CheckDateText(int32_t owner, unsigned ownerName, uint8_t* date, unsigned blockName, bool& changed);
    int CheckEmbeddedBlock(int32_t owner, uint8_t* block, int ownerKind, unsigned ownerName, unsigned blockName,
                           bool ordinance, bool& changed);
    int CheckEventBlock(int32_t owner, uint8_t* block, int ownerKind, unsigned ownerName, unsigned blockName,
                        bool& changed);
    int CheckOrdinanceBlock(int32_t owner, uint8_t* block, int ownerKind, unsigned ownerName,
                            unsigned blockName, bool& changed);

    // ---- String areas and the index (CheckRepairStrings.cpp, CheckRepairIndex.cpp) ------
    int WalkArea(int type, std::vector<AreaString>& out, std::vector<int32_t>* bad, bool texts);
    int MendBadStrings(int type, const std::vector<int32_t>& bad, const std::vector<int32_t>& known);
    std::vector<int32_t> KnownPositions(int type, const std::vector<AreaString>& strings);
    int WalkAndMend(int type, std::vector<AreaString>& strings, bool& mended);
    int CheckAreaHeader(int type, const std::vector<AreaString>& strings, bool& rootChanged);
    int CheckStringTree(int type, unsigned heading);
    int64_t CountTreeNodes(int32_t root, const std::vector<AreaString>& strings, const PositionIndex& at);
    int RebuildStringTree(int type, std::vector<AreaString>& strings);
    int CheckNameArea();
    std::wstring SortKeyAt(int32_t pos);
    int CheckIndexNode(int32_t individual, int32_t primary);
    int WalkIndexTree(std::vector<uint8_t>& liveSet);
    int RebuildIndex();
    bool WriteFreeNode(int32_t n, const uint8_t* individual, int state);
    int RebuildIndexInMemory();
    int RebuildIndexOnDisk();

    CFamilyFile& m_engine;
    std::wstring m_path;
    int m_repair;
    ICheckRepairSink& m_sink;
    bool m_open = false;           // the engine holds the file (else m_raw does)
    std::unique_ptr<IFileAccess> m_raw;
    uint8_t m_rawHeader[hdr::kSize] = {};
    bool m_headerDirty = false;
    int64_t m_findings = 0;
    int m_overall = 0;
    unsigned m_heading = 0;
    int m_forceRebuild = 0;
    bool m_stopped = false;        // a sink call answered 0
    // Block positions of every type, in block order, from the maps on disk.
    std::vector<std::vector<int64_t>> m_blocks;
    // String starts of pool A, the name area (live strings) and pool B, and
    // whether the walk of the area went through (each sorted); filler strings
    // of mended pools, which no link may name.
    std::vector<int32_t> m_starts[3];
    bool m_startsComplete[3] = {false, false, false};
    std::unordered_set<int32_t> m_fillers;
    // Members met by the chain walks, by chain (index: Chain).
    std::vector<uint8_t> m_inChain[4];
    bool m_orphansPossible = false;
    bool m_treeRebuild[3] = {false, false, false};  // sources, repositories, event types
    // (individual, marriage), (child, link), (marriage, link), (owner, name string).
    NumberPairs m_spouses, m_linksOfChild, m_linksOfMarriage, m_nameOwners;
    NameMarks m_inNameChain{m_starts[1]};
    // The texts of the last walk of a pool, each ending in a zero.
    std::vector<wchar_t> m_areaTexts;
    std::vector<int32_t> m_primary;  // primary name position of each individual
    bool m_indexRebuild = false;
};

// ---- Capitalisation's walk of the string areas -------------------------------------------
// What the capitalisation does to one text: the new text (the same when
// nothing changes). kind: name type (1..11) of a name string, part kind
// (1 temple, 2 place, 3 date text) of a pool-A string.
class IStringRecaser {
public:
    virtual ~IStringRecaser() = default;
    virtual bool RecaseName(std::wstring& text, int nameType) = 0;
    virtual bool RecasePoolText(std::wstring& text, int kind) = 0;
    // After every hundredth string: false when the user cancelled (the walk
    // then ends as if complete).
    virtual bool Step(int64_t done, int64_t total) = 0;
};

struct RecaseResult {
    int64_t strings = 0;      // strings of the name area and pool A (header counts)
    int64_t changed = 0;      // texts rewritten
    int64_t skipped = 0;      // changed texts not written: their UTF-8 length changed
    bool walked = false;      // both areas were walked to their end
    bool rebuilt = false;     // pool A's tree was rebuilt afterwards
};

// Walks the name area and pool A of the open family file, lets the recaser
// change each text and rewrites a changed text in place when its UTF-8 form
// keeps its length (anything else would move its terminator); changed
// names are logged for their individual. Pool A's tree is rebuilt when
// anything changed, also after a walk that could not be completed.
RecaseResult RecaseStringAreas(CFamilyFile& engine, IStringRecaser& recaser, ICheckRepairSink& sink);

#endif
