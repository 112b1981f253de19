// db/model/PersistentFile.cpp
// Sorted runs in temp files (see PersistentFile.h).
#include "db/model/PersistentFile.h"

#include "base/TempFiles.h"

namespace {

const wchar_t kTempPrefix[] = L"~";
const int kNameAttempts = 16;   // names tried when another process takes ours first

// Compare of two records read back; objects that are not persistent
// objects sort after everything.
int CompareRecords(CObject* a, CObject* b)
{
    CPersistentObject* pa = dynamic_cast<CPersistentObject*>(a);
    return pa ? pa->Compare(dynamic_cast<CPersistentObject*>(b)) : 1;
}

} // namespace

CString CPersistentFile::MakeTempName()
{
    for (int i = 0; i < kNameAttempts; ++i) {
        CString name = MakeTempFileName(0, kTempPrefix);
        if (name.IsEmpty())
            break;
        // Keeps (1): created new, so a name taken meanwhile is never reused.
        HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return name;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return CString();
}

CPersistentFile::CPersistentFile(int capacity, BOOL deleteFile)
    : m_path(MakeTempName()), m_capacity(capacity), m_bDelete(deleteFile)
{
}

CPersistentFile::CPersistentFile(LPCWSTR existingPath)
    : m_path(existingPath), m_capacity(0), m_bDelete(FALSE)
{
}

CPersistentFile::~CPersistentFile()
{
    CloseFile();
    if (m_bDelete && !m_path.IsEmpty())
        ::DeleteFileW(m_path);   // keeps (2); errors ignored
}

void CPersistentFile::CloseFile()
{
    if (IsOpen())
        m_file.Abort();
}

int CPersistentFile::Add(CPersistentObject* object)
{
    m_buffer.InsertSorted(object);
    if (m_buffer.GetSize() == m_capacity - 1) {
        Flush();
        return 0;
    }
    return 1;
}

BOOL CPersistentFile::Flush()
{
    CloseFile();
    if (m_path.IsEmpty() || !m_file.Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
        return FALSE;
    BOOL ok = TRUE;
    try {
        m_count = (LONG)m_buffer.GetSize();
        m_file.WriteLong(m_count);
        for (INT_PTR i = 0; i < m_buffer.GetSize(); ++i)
            m_file.WriteObject(m_buffer.GetAt(i));
        m_file.Close();   // hands over the last block: a failure is this run's
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    m_buffer.DeleteAll();
    CloseFile();
    m_bWritten = TRUE;
    return ok;
}

int CPersistentFile::WriteObject(CObject* object)
{
    if (!object)
        return 0;
    m_file.WriteObject(object);
    return 1;
}

CObject* CPersistentFile::OpenAndRead(LONGLONG position)
{
    if (!IsOpen() && (m_path.IsEmpty() || !m_file.Open(m_path, CFile::modeRead | CFile::shareDenyWrite)))
        return nullptr;
    try {
        if (position != -1)
            m_file.Seek(position, CFile::begin);
        LONG count;
        if (m_file.GetPosition() == 0 && m_file.ReadLong(count))
            m_count = count;
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    return ReadNext();
}

CObject* CPersistentFile::ReadNext()
{
    return m_file.ReadNextObject();
}

int CPersistentFile::Merge(CPersistentFile* first, CPersistentFile* second)
{
    if (!first || !second)
        return 0;
    CloseFile();
    if (m_path.IsEmpty() || !m_file.Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
        return 0;
    CObject* p = first->OpenAndRead(-1);
    CObject* q = second->OpenAndRead(-1);
    try {
        m_file.WriteLong(first->m_count + second->m_count);
        while (p || q) {
            int c = p && q ? CompareRecords(p, q) : 1;
            if (q && c >= 0) {   // keeps (3)
                m_file.WriteObject(q);
                delete q;
                q = second->ReadNext();
            } else {
                m_file.WriteObject(p);
                delete p;
                p = first->ReadNext();
            }
        }
        m_file.Close();
    } catch (CException* e) {
        e->Delete();
        delete p;
        delete q;
    }
    CloseFile();
    first->CloseFile();
    second->CloseFile();
    try {
        if (first->m_bDelete)
            first->DeleteFile();
        if (second->m_bDelete)
            second->DeleteFile();
    } catch (CException* e) {
        e->Delete();   // the destructors try once more
    }
    return 0;
}

void CPersistentFile::Seek(LONGLONG position)
{
    if (IsOpen())
        m_file.Seek(position, CFile::begin);
}

LONGLONG CPersistentFile::GetPosition()
{
    return IsOpen() ? (LONGLONG)m_file.GetPosition() : -1;
}

void CPersistentFile::DeleteFile()
{
    CloseFile();
    CFile::Remove(m_path);
    // The name is free now and may be handed to another temp file: this
    // object must never touch it again, not even from its destructor.
    m_path.Empty();
}
