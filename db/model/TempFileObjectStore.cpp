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

void CTempFileObjectStore::Restart()
{
    m_count = 0;
    if (!IsOpen())
        return;
    try {
        m_file.Seek(0, CFile::begin);
        m_file.SetLength(0);
        m_file.SetLastClassName(L"");   // the first record names its class again
    } catch (CException* e) {
        e->Delete();
        m_file.Abort();   // keeps (2): a file that cannot be emptied is given up
    }
}

void CTempFileObjectStore::Add(CObject* object)
{
    if (m_bReopen) {
        m_bReopen = FALSE;
        if (IsOpen()) {
            Restart();   // keeps (1), (4)
        } else {
            m_count = 0;
            if (m_fileName.IsEmpty() ||
                !m_file.Open(m_fileName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite))
                return;   // keeps (2)
        }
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
    m_bReopen = TRUE;
    if (!IsOpen())
        return nullptr;   // nothing was ever added, or the file could not be made (2)
    try {
        m_file.Seek(position != -1 ? position : 0, CFile::begin);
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

void CTempFileObjectStore::Clear()
{
    Restart();
    m_bReopen = !IsOpen();   // a file never made (or given up) is made by the next add
}

LONGLONG CTempFileObjectStore::GetPosition()
{
    return IsOpen() ? (LONGLONG)m_file.GetPosition() : -1;
}
