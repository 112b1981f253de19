// edit/DittoList.h
// Ditto lists: the values most recently entered into one kind of field,
// newest first, offered again by the fields' drop-down lists; and the
// process-wide choice lists of the edit screens (the four ditto lists, the
// temple choices, the sex words and the yes/no words).
// Profile layout, one section per ditto list, "Ditto\<name>":
//   MaxEntries   the maximum number of entries (default 25)
//   <name><n>    entry n, counted from 0, newest first
// Invariants:
//  (1) a list never holds more entries than its maximum, nor an empty one;
//  (2) the maximum read from the profile is clamped to 0..1000, so a huge
//      value cannot stall the start;
//  (3) only ditto lists give up entries to the fields' Delete key; the
//      fixed lists stay whole (DeletesOnRequest).
// Calls: ui/Profile (the settings store), the language library's strings,
// the temple table.
#ifndef KYV_EDIT_DITTOLIST_H
#define KYV_EDIT_DITTOLIST_H

#include "text/StringTokenizer.h"

class IProfileStore;

class CDittoList : public CStringListIter {
public:
    static const int kMaxEntriesLimit = 1000;

    // Entries read; nothing happens without a store.
    int Load(IProfileStore* store, const wchar_t* listName);
    // Entries written; every position up to the maximum is emptied first.
    int Save(IProfileStore* store, const wchar_t* listName);
    // The text goes to the front (an equal entry moves there); the oldest
    // entry beyond the maximum goes (1).
    void Add(LPCWSTR text) override;
    // Position of the first entry exactly equal to the text, or null.
    POSITION Find(LPCWSTR text) const;

    int GetMaxEntries() const { return m_nMaxEntries; }
    void SetMaxEntries(int maximum);

private:
    int m_nMaxEntries = 25;
};

// 1 for a list whose entries the Delete key of an open drop-down may
// remove (a ditto list), 0 for the fixed lists (3).
int DeletesOnRequest(const CStringListIter* list);

// ---- The process-wide lists of the edit screens ----
CDittoList& GetPlacesDitto();
CDittoList& GetDatesDitto();
CDittoList& GetGivenNamesDitto();
CDittoList& GetSurnamesDitto();
CStringListIter& GetTempleChoices();
CStringListIter& GetSexWords();       // strings 7079, 7238, 7239
CStringListIter& GetYesNoWords();     // strings 3700, 3701

// Empties the list, adds an empty entry, then "code - name" of every temple
// of the temple table in the table's order.
void BuildTempleChoiceList(CStringListIter& list);
// Fills the temple, sex and yes/no lists from the language library and the
// temple table (start-up, after the language is chosen).
void BuildFixedChoiceLists();
// The four ditto lists from and to the profile.
void LoadDittoLists(IProfileStore* store);
void SaveDittoLists(IProfileStore* store);

#endif
