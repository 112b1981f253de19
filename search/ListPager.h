// search/ListPager.h
// The page of a picker list: at most 16 entries (21 for the marriage list)
// of an ordered range of
// positions, filled from a position or ending at one and moved one entry
// at a time, with the scroll-bar scale that maps the whole range onto at
// most 32,767 thumb positions. The order is a PagerSource: record numbers
// of individuals or marriages (gaps of deleted records skipped by the
// engine) or the rows of the alphabetical index. Only the entries shown are
// ever read, so paging costs the same for ten or a million records.
// Invariants:
//  (1) every entry of the page lies in [low, high] and the entries follow
//      the order without gaps;
//  (2) the page holds at most PageLines() entries;
//  (3) the scroll maximum is at most 32,767.
// Calls: K5_GetRIN and K5_GetRecord (index rows) through the sources.
#ifndef KYV_SEARCH_LISTPAGER_H
#define KYV_SEARCH_LISTPAGER_H

#include "db/model/RecordKinds.h"

#include <windows.h>

#include <vector>

// One order of positions.
class PagerSource {
public:
    virtual ~PagerSource() = default;
    // The position reached from `pos` by a navigation code (this or next,
    // this or previous, next, previous); 0 when none.
    virtual LONG Step(LONG pos, Navigation navigation) const = 0;
    // The record number at a position; 0 when none.
    virtual LONG RecordAt(LONG pos) const = 0;
};

// Record numbers of live records of a kind (kRinIndividual, kRinMarriage).
class RecordNumberSource : public PagerSource {
public:
    explicit RecordNumberSource(RecordKind rinKind) : m_kind(rinKind) {}
    LONG Step(LONG pos, Navigation navigation) const override;
    LONG RecordAt(LONG pos) const override { return pos; }

private:
    RecordKind m_kind;
};

// Counts over the members of a result set in the present order: the
// result-only list's scroll bar maps member ordinals, not positions.
class PagerOrdinals {
public:
    virtual ~PagerOrdinals() = default;
    virtual LONG Count() const = 0;
    // Members at positions below `pos`.
    virtual LONG CountBefore(LONG pos) const = 0;
    // The position of member n (0 = the first); 0 when there is none.
    virtual LONG NthPosition(LONG n) const = 0;
};

// Rows of the alphabetical index of individuals (1 .. count).
class NameIndexSource : public PagerSource {
public:
    LONG Step(LONG pos, Navigation navigation) const override;
    LONG RecordAt(LONG pos) const override;
    // The row of an individual, 0 when he has none.
    static LONG RowOf(LONG rin);
    // The row at a name text ("surname, given"): this-or-next, else the
    // previous row; 0 only for an empty index.
    static LONG RowAtName(const wchar_t* key);
};

class CListPager {
public:
    static constexpr int kDefaultPageLines = 16;
    static constexpr LONG kMaxThumb = 32767;

    // Lines of a full page; set before the first fill.
    void SetPageLines(int lines) { m_nLines = lines; }
    int PageLines() const { return m_nLines; }

    struct Entry {
        LONG pos;
        LONG record;
    };

    // A range on a source; `low` and `high` are positions of the source.
    void SetRange(const PagerSource* source, LONG low, LONG high);
    // With ordinals the scroll bar maps member ordinals (null: positions).
    void SetOrdinals(const PagerOrdinals* ordinals) { m_ordinals = ordinals; }
    const PagerSource* Source() const { return m_source; }
    LONG Low() const { return m_low; }
    LONG High() const { return m_high; }

    const std::vector<Entry>& Page() const { return m_page; }
    bool AtLow() const { return !m_page.empty() && m_page.front().pos == m_low; }
    bool AtHigh() const { return !m_page.empty() && m_page.back().pos == m_high; }
    // The line of a position on the page, -1 when it is not there.
    int LineOf(LONG pos) const;

    void Clear() { m_page.clear(); }
    // The page from `pos` (moved into the range, then to this-or-next).
    void FillFrom(LONG pos);
    // The page ending at `pos` (this-or-previous), filled up from above.
    void FillEndingAt(LONG pos);
    // One entry in at the top (out at the bottom); false at `low`.
    bool LineUp();
    // One entry in at the bottom (out at the top); false at `high`.
    bool LineDown();

    // Scroll scale, maximum and the thumb of the present page (3).
    LONG Scale() const;
    LONG ScrollMax() const;
    LONG Thumb() const;
    // The page for a thumb position: the top at low, the bottom at max,
    // else the page from low + thumb x scale.
    void ScrollTo(LONG thumb);

private:
    LONG Next(LONG pos) const;
    LONG Prev(LONG pos) const;

    // Entries the scroll bar spans beyond one page.
    LONG Span() const;

    const PagerSource* m_source = nullptr;
    const PagerOrdinals* m_ordinals = nullptr;
    LONG m_low = 0;
    LONG m_high = 0;
    int m_nLines = kDefaultPageLines;
    std::vector<Entry> m_page;
};

#endif
