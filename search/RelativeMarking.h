// search/RelativeMarking.h
// Marking (or unmarking) a person together with relatives in the marked set
// of a selection: the person alone, his spouses, his close family, every
// individual, three breadth-first walks over parents, spouses and children,
// and two walks limited by generations. Every person reached goes through
// CSearchFilter::Select on set 1, so his result bit follows.
//
// Relationship types (the index of the picker's type combo, texts 4900+):
//   0 the person alone          5 ancestors and their descendants, by generations
//   1 and his spouses           6 walk 4906 (the root's own descendants not walked)
//   2 and his close family      7 descendants by generations
//   3 every individual          8 walk 4908 (the root's parents not walked)
//   4 walk 4904 (all kin)
//
// Generation tables (types 5 and 7 with limited generations) hold one
// signed 16-bit entry per RIN (entry r at index r - 1, -1 = not reached),
// the number of generations still to walk from that person. Below
// kMemoryTableLimit RINs a table lives in memory, else in a temp file of
// the temp folder: "~JXRELSL.TMP" (ancestors) or "~JXRELS1.TMP"
// (descendants), entry r at offset 2 x (r - 1), little-endian, filled with
// 0xFF, not shared and deleted when closed.
//
// Invariants:
//  (1) with unlimited generations each person is taken from a work queue at
//      most once per side (visited sets A and D);
//  (2) with limited generations a person is walked again only when reached
//      with more generations left;
//  (3) the work queues and the generation tables live only inside one run;
//      a table file is gone when the run returns;
//  (4) a run that stops at a question or for lack of room selects nobody
//      after the person himself (types 1 and 2) or nobody at all (5, 7).
// Calls: K5_ (relations, highest RIN, deleted individuals), CSearchFilter,
// the temp folder; dialogs and questions through IRelativeMarkingHost.
#ifndef KYV_SEARCH_RELATIVEMARKING_H
#define KYV_SEARCH_RELATIVEMARKING_H

#include "base/TempFiles.h"
#include "search/SearchFilter.h"

#include <cstdint>
#include <vector>

// The answers of the relatives scope dialog.
struct RelativesScope {
    int mode = 1;            // 1 ancestors and their descendants, 0 descendants only
    int descendantGens = 0;  // ancestors mode: generations taken below the ancestors, 0..999
    int generations = 1;     // generations of ancestors (mode 1) or descendants (mode 0), 1..999
    int spouses = 0;         // take spouses
    int parents = 0;         // follow every parents' family (mode 1 only)
};

// What a marking run asks of the window that runs it.
class IRelativeMarkingHost {
public:
    virtual ~IRelativeMarkingHost() = default;
    // A message with OK (4657, 3992, 3487).
    virtual void Message(const CString& text, const CString& caption) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const CString& text, const CString& caption, bool yesDefault) = 0;
    // The spouse chooser for one of the person's marriages; 0 = every one.
    virtual LONG ChooseMarriage(LONG rin) = 0;
    // The relatives list: false on Cancel, else *value is 0 (every family),
    // -1 (every marriage), -2 (every parent family) or one MRIN.
    virtual bool ChooseFamily(LONG rin, LONG* value) = 0;
    // The relatives scope dialog (scope.mode set by the run); false on Cancel.
    virtual bool AskScope(const CString& name, RelativesScope& scope) = 0;
    // Called every few queue steps of a walk so the window stays painted.
    virtual void KeepAlive() {}
};

// A generation table in memory or in its temp file (see above).
class CGenerationTable {
public:
    static LONG s_nMemoryLimit;   // RINs below which a table is kept in memory (30,000)

    // 1 made, 0 no room (the file could not be made).
    int Create(LONG highest, bool descendant);
    bool InFile() const { return m_file.Handle() != INVALID_HANDLE_VALUE; }
    const std::wstring& Path() const { return m_file.Path(); }
    int16_t Get(LONG rin) const;
    void Set(LONG rin, int16_t value);

private:
    std::vector<int16_t> m_memory;
    CFileHandle m_file;
    LONG m_nHighest = 0;
};

class CRelativeMarking {
public:
    // `highest`: the list's highest RIN (sizes the visited sets, type 3).
    CRelativeMarking(CSearchFilter& selection, IRelativeMarkingHost& host, LONG highest);

    // Marks (mark 1) or unmarks (0) the person with relatives of a type.
    // Returns 0 when the run stopped at a question, a Cancel or a missing
    // table, else 1.
    int Run(int type, LONG rin, int mark);

    // The walks themselves (types 4, 6, 8 and 5, 7).
    void MarkKin(LONG root, int variant, bool follow);
    void MarkByGenerations(LONG root, int ancestorLevel, int descendantGens, bool spouses, bool follow);

    // Paths of the table files of the last limited run (for tests: they
    // must be gone after it).
    std::vector<std::wstring> m_tableFiles;

private:
    void Select(LONG rin);
    void Step(int queue);
    int MarkSpouses(LONG rin);
    int MarkFamily(LONG rin);
    void MarkEveryone();
    int MarkGenerations(LONG rin, int type);

    CSearchFilter& m_sel;
    IRelativeMarkingHost& m_host;
    LONG m_nHighest;
    int m_nMark = 1;
    int m_steps[2] = {0, 0};
    CBitArray m_a, m_d;                       // visited sets (1)
    CGenerationTable* m_pAnc = nullptr;       // tables of a limited run (2)
    CGenerationTable* m_pDesc = nullptr;
};

// The relationship types' names of the combo: strings 4900 upward until a
// string is missing (at most 4998).
std::vector<CString> RelativeTypeNames();

#endif
