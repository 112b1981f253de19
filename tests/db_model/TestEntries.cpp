// tests/db_model/TestEntries.cpp
#include "tests/db_model/TestEntries.h"

int g_liveEntries = 0;

IMPLEMENT_SERIAL(CTestEntry, CPersistentObject, 1)
IMPLEMENT_SERIAL(CTestOther, CPersistentObject, 1)
IMPLEMENT_SERIAL(CTestGroup, CPersistentObject, 1)

int CTestEntry::Compare(const CPersistentObject* other) const
{
    // The cast gives null for a null pointer as well as for an object of another class, so both
    // compare as -1.
    const CTestEntry* e = dynamic_cast<const CTestEntry*>(other);
    if (!e)
        return -1;
    // Compared instead of subtracted, since the difference of two LONGs can overflow.
    return m_key < e->m_key ? -1 : m_key > e->m_key ? 1 : 0;
}

void CTestEntry::WriteToFile(CFlatFile& file)
{
    file.WriteLong(m_key);
    file.WriteString(m_text);
}

void CTestEntry::ReadFromFile(CFlatFile& file)
{
    file.ReadLong(m_key);
    file.ReadString(m_text);
}
