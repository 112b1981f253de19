// db/model/PagedObjectList.cpp
// Block-wise sorting through temp files (see PagedObjectList.h).
#include "db/model/PagedObjectList.h"


// Sorts more objects than are held in memory: Add fills one sorted block at a time, Sort merges
// the block files into one, and GetFirst followed by GetNext reads that file back. m_fileName
// stays empty until a merge succeeds, so GetFirst returns null until then.
CPagedObjectList::CPagedObjectList(int blockSize) : m_blockSize(blockSize)
{
}

CPagedObjectList::~CPagedObjectList()
{
    // The reader holds the file open, which would make the deletion below fail, so it goes first.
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
    // For 5 blocks: padded to 6, 3 merges leave 3; padded to 4, 2 merges leave 2; the final merge
    // makes 6.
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

int CPagedObjectList::Sort(IProgress* progress, int from, int share)
{
    if (m_bSorted || m_blocks.empty()) {
        m_bSorted = TRUE;
        return 0;
    }
    // Writes the last, partly filled block; if the last Add filled its block, m_currentBlock is
    // already past the end and nothing is pending.
    if (m_currentBlock < m_blocks.size() && !m_blocks[m_currentBlock]->IsWritten())
        m_blocks[m_currentBlock]->Flush();
    std::vector<CPersistentFile*> runs;
    for (const auto& block : m_blocks)
        runs.push_back(block.get());
    int shown = from;
    const auto step = [&](LONG written, LONG total) {
        if (!progress)
            return true;
        // written starts at 1, so the divisor is never zero; with from 10 and share 50, 30 of 120
        // objects give 10 + 12 = 22.
        const int pos = from + (int)((long long)share * written / (total > written ? total : written));
        if (pos == shown && written % kCancelPollObjects != 0)
            return true;
        if (pos != shown)
            progress->SetPosition(shown = pos);
        return progress->IsCancelled() == 0;
    };
    CPersistentFile result(0, FALSE);   // the final file stays: the list's (4)
    const int merged = result.MergeRuns(runs, step);
    if (merged)
        m_fileName = result.GetPath();
    m_bSorted = TRUE;
    return merged;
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
