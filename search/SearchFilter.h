// search/SearchFilter.h
// CSearchFilter: the selection of individuals that lists, GEDCOM export,
// reports and web pages share. Set 1 holds the individuals the user marked,
// set 0 those that matched the custom filter last time it ran, set 2 their
// combination under a mode (0 AND, 1 OR, 2 marked and not matching).
// Consumers outside the individual list read set 2 only. The object also
// keeps the filter's criteria, a display name and the path of the selection
// file last loaded.
//
// Bit r of a set stands for RIN r; bit 0 is never used.
//
// Invariants:
//  (1) a use flag is 1 only while its set exists;
//  (2) set 2, when it exists, is sized like set 1 (like set 0 without set 1);
//  (3) the object owns its criteria; a criterion is in one list at a time;
//  (4) a load that fails (file missing, header kind 0, a set refused or cut
//      short) leaves the object exactly as it was.
//
// Selection file (SaveWithSets), after the common settings-file header
// (base/SettingsFiles.h), little-endian:
//   set 1, then set 0, each in the CBitArray stored form (base/BitArray.h;
//   an absent set is a zero bit count);
//   1 byte: 1 when the criteria list follows, else 0;
//   the criteria list: each FilterCriterion record followed by a continue
//   byte, 1 when another follows, 0 after the last.
// A criteria file (".fld") is the header followed by the criteria list.
//
// Calls: base (bit sets, settings-file header), the K5_ interface (highest
// RIN, deleted individuals).
#ifndef KYV_SEARCH_SEARCHFILTER_H
#define KYV_SEARCH_SEARCHFILTER_H

#include "afx/afx.h"
#include "base/BitArray.h"
#include "search/FilterCriterion.h"

#include <memory>
#include <vector>

// An array of criteria outside a selection (the filter dialog's list).
using FilterCriteria = std::vector<std::unique_ptr<FilterCriterion>>;

class CSearchFilter {
public:
    enum SetType { kFilterSet = 0, kMarkedSet = 1, kResultSet = 2 };
    enum Mode { kModeAnd = 0, kModeOr = 1, kModeMarkedNotMatching = 2 };

    CSearchFilter() = default;
    // A deep, independent copy (sets byte by byte, criteria cloned).
    CSearchFilter(const CSearchFilter& other) { CopyFrom(other); }
    CSearchFilter& operator=(const CSearchFilter&) = delete;
    ~CSearchFilter() { Clear(); }

    void CopyFrom(const CSearchFilter& other);

    // ---- sets ----
    // Creates set `type` for RINs 0..highest (no bits for 0); 1, -1 bad type.
    int CreateSet(int type, LONG highest);
    void DeleteSet(int type);
    int HasSet(int type) const;
    CBitArray* GetSet(int type) const;
    // Members of a set; 0 when absent, -1 for a bad type.
    int GetCount(int type) const;
    void SetCount(int type, int count);
    // Highest RIN a set holds (bits - 1); 0 when absent, -1 bad type.
    LONG GetMaxRin(int type) const;
    int GetByteCount(int type) const;
    // Byte i of a set: 0 when absent, 255 for a bad type.
    int GetWord(int type, int index) const;
    void SetWord(int type, int index, int value);

    // ---- membership ----
    // The RIN's bit; -1 when the set is absent, rin < 1 or a bad type.
    int IsSelected(int type, LONG rin) const;
    // Sets or clears a bit; for sets 0 and 1 the result bit follows.
    int Select(int type, LONG rin, int on);
    int CombineOne(LONG rin);
    void CombineAll(int recount);
    // The result becomes the marked set; set 0 goes.
    void KeepResult();

    // ---- criteria ----
    FilterCriterion* GetCriteria() const { return m_pCriteria; }
    // Appends a criterion (owned from now on).
    void AddCriterion(FilterCriterion* criterion);
    void FreeCriteria();
    int GetCriteriaCount() const;

    // ---- files (0 success, nonzero failure; keeps (4)) ----
    int SaveCriteria(const wchar_t* path, const FilterCriteria* criteria = nullptr) const;
    int LoadCriteria(const wchar_t* path, FilterCriteria* criteria = nullptr);
    int SaveWithSets(const wchar_t* path) const;
    int LoadWithSets(const wchar_t* path);
    // The list form: each record and its continue byte. Write: 1 written.
    int WriteCriteria(CFile& file, const FilterCriteria* criteria = nullptr) const;
    // Reads records until a continue byte of 0 or the end of the file (a
    // record cut short ends the list after the last whole one) into out.
    static void ReadCriteria(CFile& file, FilterCriteria& out);

    CString m_text0;          // never filled; copied and freed with the object
    CString m_name;           // display name of the file last loaded or saved
    CString m_path;           // the selection file last loaded
    int32_t m_nMode = 0;      // Mode
    int32_t m_nUseSet0 = 0;   // set 0 takes part in the combination
    int32_t m_nUseSet1 = 0;   // set 1 takes part

private:
    void Clear();
    CBitArray*& Slot(int type) { return type == 0 ? m_pSet0 : type == 1 ? m_pSet1 : m_pSet2; }
    static bool BadType(int type) { return type < 0 || type > 2; }
    // Replaces the own list by the array's criteria (taken over).
    void TakeCriteria(FilterCriteria& list);

    FilterCriterion* m_pCriteria = nullptr;   // owned list through m_pNext
    CBitArray* m_pSet0 = nullptr;             // filter set, owned
    CBitArray* m_pSet1 = nullptr;             // marked set, owned
    CBitArray* m_pSet2 = nullptr;             // result set, owned
};

#endif
