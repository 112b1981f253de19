// views/RowCache.cpp
// See RowCache.h.
#include "views/RowCache.h"

// Serves list rows from a map keyed by row index and calls the maker only on a miss. Hint fills
// its range through Get, widens the window, then has Drop trim the side opposite the movement.
CObject* CRowCache::Get(int row, const Maker& make)
{
    if (row < 0)
        return nullptr;
    auto it = m_rows.find(row);
    if (it != m_rows.end())
        return it->second.get();
    CObject* made = make ? make(row) : nullptr;
    if (made)
        m_rows[row].reset(made);
    return made;
}

void CRowCache::Hint(int from, int to, const Maker& make)
{
    if (from == m_nHintFirst || to == m_nHintLast)   // keeps (3)
        return;
    for (int row = from; row <= to; ++row)
        Get(row, make);
    const bool lowMoved = from < m_nLow;
    const bool highMoved = to > m_nHigh;
    if (lowMoved)
        m_nLow = from;
    if (highMoved)
        m_nHigh = to;
    if (Count() > kWindow && lowMoved != highMoved) {
        if (lowMoved) {
            // The list grew upwards: the bottom goes.
            Drop(m_nLow + kWindow, m_nHigh);
            m_nHigh = m_nLow + kWindow - 1;
        } else {
            // If the window reaches 0 to 520 with over 500 objects cached, rows 0 to 20 go and low
            // becomes 21, leaving 500 positions.
            Drop(m_nLow, m_nHigh - kWindow);
            m_nLow = m_nHigh - kWindow + 1;
        }
    }
    m_nHintFirst = from;
    m_nHintLast = to;
}

void CRowCache::Drop(int first, int last)
{
    if (first > last)
        return;
    m_rows.erase(m_rows.lower_bound(first), m_rows.upper_bound(last));
}

void CRowCache::Reset()
{
    m_rows.clear();
    m_nHintFirst = m_nHintLast = 0;
    m_nLow = m_nHigh = 0;
}
