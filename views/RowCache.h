// views/RowCache.h
// The row cache of an owner-data list: row objects made on demand from the
// row index and kept under it, following the list control's cache hints.
// The cache keeps a window [low, high] of rows; when it holds more than
// 500 objects and a hint moved only one edge of the window, the rows
// beyond 500 on the other side are dropped, so scrolling steadily in one
// direction keeps about 500 rows. Both edges start at 0, so the first
// trims happen at the top while the user scrolls down.
// Invariants:
//  (1) the cache owns its row objects: they go when trimmed, on Reset and
//      with the cache;
//  (2) a row whose maker gave nothing is not cached, so the next request
//      asks again;
//  (3) a hint that repeats the previous hint's first or last row is taken
//      as already served and changes nothing.
// Calls: nothing (no window); the maker is the list view's.
#ifndef KYV_VIEWS_ROWCACHE_H
#define KYV_VIEWS_ROWCACHE_H

#include <functional>
#include <map>
#include <memory>

#include "afx/afx.h"

class CRowCache {
public:
    // Makes the object of a row; null when the row has none.
    using Maker = std::function<CObject*(int row)>;

    static constexpr int kWindow = 500;   // rows kept while scrolling one way

    // The row's object: the cached one, else a new one from the maker
    // (cached when not null); null for a negative row. Keeps (2).
    CObject* Get(int row, const Maker& make);
    // A cache hint for rows from..to: makes the missing ones, moves the
    // window and trims it. Keeps (3).
    void Hint(int from, int to, const Maker& make);
    // Deletes every row object and sets the window and the last hint to 0.
    void Reset();

    int Count() const { return (int)m_rows.size(); }
    bool Has(int row) const { return m_rows.count(row) != 0; }
    int Low() const { return m_nLow; }
    int High() const { return m_nHigh; }

private:
    // Deletes the cached rows from first to last (both included).
    void Drop(int first, int last);

    std::map<int, std::unique_ptr<CObject>> m_rows;   // (1)
    int m_nHintFirst = 0, m_nHintLast = 0;            // the previous hint
    int m_nLow = 0, m_nHigh = 0;                      // the window kept
};

#endif
