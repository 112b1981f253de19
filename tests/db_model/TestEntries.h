// tests/db_model/TestEntries.h
// Small persistent objects for the flat-file tests: an entry with a key and
// a text that sorts by key, a second class to change the class tag, and a
// counter of live objects to see who destroys what.
#ifndef KYV_TESTS_DB_MODEL_TESTENTRIES_H
#define KYV_TESTS_DB_MODEL_TESTENTRIES_H

#include "db/model/PersistentObject.h"

extern int g_liveEntries;   // CTestEntry and CTestOther objects alive

class CTestEntry : public CPersistentObject {
    DECLARE_SERIAL(CTestEntry)
public:
    CTestEntry() { ++g_liveEntries; }
    CTestEntry(LONG key, LPCWSTR text) : m_key(key), m_text(text) { ++g_liveEntries; }
    ~CTestEntry() override { --g_liveEntries; }

    int Compare(const CPersistentObject* other) const override;
    int MatchesKey(LONG key) const override { return key == m_key; }
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;

    LONG m_key = 0;
    CString m_text;
};

class CTestOther : public CPersistentObject {
    DECLARE_SERIAL(CTestOther)
public:
    CTestOther() { ++g_liveEntries; }
    explicit CTestOther(WORD w) : m_word(w) { ++g_liveEntries; }
    ~CTestOther() override { --g_liveEntries; }

    void WriteToFile(CFlatFile& file) override { file.WriteWord(m_word); }
    void ReadFromFile(CFlatFile& file) override { file.ReadWord(m_word); }

    WORD m_word = 0;
};

// An object holding a persistent array, to nest records inside a record.
class CTestGroup : public CPersistentObject {
    DECLARE_SERIAL(CTestGroup)
public:
    void WriteToFile(CFlatFile& file) override { file.WriteLong(m_id); m_items.WriteToFile(file); }
    void ReadFromFile(CFlatFile& file) override { file.ReadLong(m_id); m_items.ReadFromFile(file); }

    LONG m_id = 0;
    CPersistentArray m_items;
};

#endif
