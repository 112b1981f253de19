// db/model/PagedObjectList.cpp
// Block-wise sorting through temp files (see PagedObjectList.h).
#include "db/model/PagedObjectList.h"


CPagedObjectList::CPagedObjectList(int blockSize) : m_blockSize(blockSize)
{
}

CPagedObjectList::~CPagedObjectList()
{
    m_result.reset();
    if (!m_fileName.IsEmpty())
        ::DeleteFileW(m_fileName);   // keeps (4); errors ignored
    m_blocks.clear();                // each block removes its own file
}

int CPagedObjectList::Add(CPersistentObject* object)
{
    if (m_currentBlock >= m_blocks.size())
        m_blocks.emplace_back(new CPersistentFile(m_blockSize, TRUE));
    int result = m_blocks[m_currentBlock]->Add(object);
    if (result == 0)
        ++m_currentBlock;   // keeps (1)
    return result;
}

int CPagedObjectList::GetMergeSteps(int nBlocks)
{
    int n = nBlocks + (nBlocks & 1);
    if (n <= 2)
        return 1;
    int steps = 0;
    while (n != 2) {
        steps += n / 2;
        n /= 2;
        n += n & 1;
    }
    return steps + 1;
}

int CPagedObjectList::MergeBlocks(Blocks& blocks, MergeProgress& progress)
{
    if (blocks.size() & 1) {
        blocks.emplace_back(new CPersistentFile(0, TRUE));   // keeps (2)
        blocks.back()->Flush();
    }
    if (blocks.size() == 2) {
        CPersistentFile result(0, FALSE);
        result.Merge(blocks[0].get(), blocks[1].get());
        m_fileName = result.GetPath();
        progress.Step();
        return 1;
    }
    Blocks next;
    for (size_t i = 0; i + 1 < blocks.size(); i += 2) {
        next.emplace_back(new CPersistentFile(0, TRUE));
        next.back()->Merge(blocks[i].get(), blocks[i + 1].get());
        progress.Step();
        if (progress.display && progress.display->IsCancelled())
            return 0;   // keeps (3): the blocks' objects remove their files
    }
    return MergeBlocks(next, progress);
}

int CPagedObjectList::Sort(IProgress* progress, int from, int share)
{
    if (m_bSorted || m_blocks.empty()) {
        m_bSorted = TRUE;
        return 0;
    }
    if (m_currentBlock < m_blocks.size() && !m_blocks[m_currentBlock]->IsWritten())
        m_blocks[m_currentBlock]->Flush();
    MergeProgress steps{progress, from, share, GetMergeSteps((int)m_blocks.size()), 0};
    int result = MergeBlocks(m_blocks, steps);
    m_bSorted = TRUE;
    return result;
}

CObject* CPagedObjectList::GetFirst(LONGLONG position)
{
    if (m_fileName.IsEmpty())
        return nullptr;
    if (!m_result)
        m_result.reset(new CPersistentFile(m_fileName));
    return m_result->OpenAndRead(position == -1 ? 0 : position);   // -1: from the start, also on a later call
}

CObject* CPagedObjectList::GetNext()
{
    return m_result ? m_result->ReadNext() : nullptr;
}

LONGLONG CPagedObjectList::GetPosition()
{
    return m_result ? m_result->GetPosition() : -1;
}
