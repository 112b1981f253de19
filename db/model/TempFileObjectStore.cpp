// db/model/TempFileObjectStore.cpp
// An ordered store of persistent objects in a temp file (see
// TempFileObjectStore.h).
#include "db/model/TempFileObjectStore.h"

#include "db/model/PersistentFile.h"

CTempFileObjectStore::CTempFileObjectStore(BOOL deleteFile)
    : m_fileName(CPersistentFile::MakeTempName()), m_bDelete(deleteFile)
{
}

CTempFileObjectStore::~CTempFileObjectStore()
{
    if (IsOpen())
        m_file.Abort();
    if (m_bDelete && !m_fileName.IsEmpty())
        ::DeleteFileW(m_fileName);   // keeps (3); errors ignored
}

void CTempFileObjectStore::Add(CObject* object)
{
    if (m_bReopen) {
        if (IsOpen())
            m_file.Abort();
        m_bReopen = FALSE;
        m_count = 0;
        if (m_fileName.IsEmpty() ||
            !m_file.Open(m_fileName, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
            return;   // keeps (2)
    }
    if (!object || !IsOpen())
        return;
    try {
        m_file.WriteObject(object);
        ++m_count;
    } catch (CException* e) {
        e->Delete();   // a full disk drops the object
    }
}

CObject* CTempFileObjectStore::GetFirst(LONGLONG position)
{
    if (IsOpen())
        m_file.Abort();
    if (m_fileName.IsEmpty() || !m_file.Open(m_fileName, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    m_bReopen = TRUE;
    try {
        if (position != -1)
            m_file.Seek(position, CFile::begin);
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    return GetNext();
}

CObject* CTempFileObjectStore::GetNext()
{
    return m_file.ReadNextObject();   // keeps (2)
}

LONGLONG CTempFileObjectStore::GetPosition()
{
    return IsOpen() ? (LONGLONG)m_file.GetPosition() : -1;
}
