// db/model/PersistentFile.cpp
// Sorted runs in temp files (see PersistentFile.h).
#include "db/model/PersistentFile.h"

#include "base/TempFiles.h"

#include <algorithm>
#include <memory>

namespace {

const wchar_t kTempPrefix[] = L"~";
const int kNameAttempts = 16;   // names tried when another process takes ours first
const size_t kMergeReadAhead = (size_t)24 << 20;   // bytes read ahead by all the runs of a merge together

// Compare of two records read back; objects that are not persistent
// objects sort after everything.
int CompareRecords(CObject* a, CObject* b)
{
    CPersistentObject* pa = dynamic_cast<CPersistentObject*>(a);
    return pa ? pa->Compare(dynamic_cast<CPersistentObject*>(b)) : 1;
}

// A sorted stream of objects with one object looked at ahead: a run read
// from its file, or the merge of two streams. The merge tree of MergeRuns
// is made of these, so every pairwise merge of every level runs at once.
class RunStream {
public:
    virtual ~RunStream() { delete m_head; }
    // The next object, still the stream's; null at the end.
    CObject* Head()
    {
        if (!m_primed) {
            m_head = Next();
            m_primed = true;
        }
        return m_head;
    }
    // The next object, now the caller's; null at the end.
    CObject* Take()
    {
        CObject* head = Head();
        m_head = nullptr;
        m_primed = head == nullptr;   // an ended stream stays ended
        return head;
    }

protected:
    virtual CObject* Next() = 0;

private:
    CObject* m_head = nullptr;
    bool m_primed = false;
};

// The objects of one run file; none for the empty run that pads a level.
class FileStream : public RunStream {
public:
    explicit FileStream(CPersistentFile* run) : m_run(run) {}

protected:
    CObject* Next() override
    {
        if (!m_run)
            return nullptr;
        if (!m_opened) {
            m_opened = true;
            return m_run->OpenAndRead(-1);
        }
        return m_run->ReadNext();
    }

private:
    CPersistentFile* m_run;
    bool m_opened = false;
};

// Two streams merged by the rule of CPersistentFile::Merge (keeps (3)).
class MergeStream : public RunStream {
public:
    MergeStream(std::unique_ptr<RunStream> first, std::unique_ptr<RunStream> second)
        : m_first(std::move(first)), m_second(std::move(second))
    {
    }

protected:
    CObject* Next() override
    {
        CObject* p = m_first->Head();
        CObject* q = m_second->Head();
        const int c = p && q ? CompareRecords(p, q) : 1;
        return q && c >= 0 ? m_second->Take() : m_first->Take();
    }

private:
    std::unique_ptr<RunStream> m_first, m_second;
};

// The merge tree of the streams: an odd level padded with an empty run,
// pairs merged, level by level, until two remain (keeps (4)).
std::unique_ptr<RunStream> MergeTree(std::vector<std::unique_ptr<RunStream>> level)
{
    for (;;) {
        if (level.size() & 1)
            level.emplace_back(new FileStream(nullptr));
        if (level.size() == 2)
            return std::make_unique<MergeStream>(std::move(level[0]), std::move(level[1]));
        std::vector<std::unique_ptr<RunStream>> next;
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            next.emplace_back(new MergeStream(std::move(level[i]), std::move(level[i + 1])));
        level = std::move(next);
    }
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
    if (first && second)
        MergeRuns({first, second}, nullptr);
    return 0;
}

int CPersistentFile::MergeRuns(const std::vector<CPersistentFile*>& runs, const MergeStep& step)
{
    CloseFile();
    if (m_path.IsEmpty() || !m_file.Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
        return 0;
    // Every run is read at once: their read-ahead together stays within
    // kMergeReadAhead, however many runs there are.
    const size_t readAhead = kMergeReadAhead / std::max<size_t>(runs.size(), 1);
    std::vector<std::unique_ptr<RunStream>> leaves;
    for (CPersistentFile* run : runs) {
        if (run)
            run->m_file.SetReadAhead(readAhead);
        leaves.emplace_back(new FileStream(run));
    }
    // Every run is opened (its count read) before the first object goes.
    LONG total = 0;
    for (size_t i = 0; i < leaves.size(); ++i) {
        leaves[i]->Head();
        total += runs[i] ? runs[i]->m_count : 0;
    }
    std::unique_ptr<RunStream> tree = MergeTree(std::move(leaves));
    bool stopped = false;
    try {
        m_file.WriteLong(total);
        LONG written = 0;
        while (CObject* object = tree->Take()) {
            m_file.WriteObject(object);
            delete object;
            if (step && !step(++written, total)) {
                stopped = true;
                break;
            }
        }
        m_file.Close();
    } catch (CException* e) {
        e->Delete();
    }
    tree.reset();   // objects read ahead go with it
    CloseFile();
    try {
        for (CPersistentFile* run : runs) {
            if (!run)
                continue;
            run->CloseFile();
            if (run->m_bDelete)
                run->DeleteFile();
        }
        if (stopped)
            DeleteFile();
    } catch (CException* e) {
        e->Delete();   // the destructors try once more
    }
    return stopped ? 0 : 1;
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
