// search/ListPager.cpp
// The page of a picker list (ListPager.h).
#include "search/ListPager.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"

#include <algorithm>


// Fills and moves the page of entries that a picker list shows. A source turns positions into
// records, a position being a record number or a row of the name index, and 0 stands for no entry.
// CListPager walks a source through Next and Prev, which turn a step outside the range into 0, so
// the filling loops end there. SetRange comes first and empties the page; a fill has to follow.
// The scroll methods translate between the page's top entry and a thumb value, scaled down when
// the range is long.
LONG RecordNumberSource::Step(LONG pos, Navigation navigation) const
{
    if (pos < 1) {
        if (navigation == kNavThisOrPrevious || navigation == kNavPrevious) return 0;
        pos = 1;
        navigation = kNavThisOrNext;
    }
    return K5_GetRIN(pos, m_kind, navigation);
}

// Index rows run from 1 to count without gaps, so a step is plain arithmetic and a check. With 5
// rows, the next after 5 is 6 and gives 0, while this-or-previous from 9 gives 5.
LONG NameIndexSource::Step(LONG pos, Navigation navigation) const
{
    const LONG count = K5_GetRIN(0x7FFFFFFF, kRinAlphaPosition, kNavThisOrPrevious);
    switch (navigation) {
    case kNavNext: ++pos; break;
    case kNavPrevious: --pos; break;
    case kNavThisOrNext: pos = std::max<LONG>(pos, 1); break;
    case kNavThisOrPrevious: pos = std::min(pos, count); break;
    default: break;
    }
    return pos >= 1 && pos <= count ? pos : 0;
}

LONG NameIndexSource::RecordAt(LONG pos) const
{
    CPersonObject row;
    return K5_GetRecord(pos, kRinAlphaPosition, &row, 0, kNavExact) == 1 ? row.GetRecordNumber() : 0;
}

LONG NameIndexSource::RowOf(LONG rin)
{
    CPersonObject row;
    // A deleted or unnamed individual has no entry of his own: the entry
    // found must name him.
    return rin > 0 && K5_GetRecord(rin, kRinIndexOfIndividual, &row, 0, kNavExact) == 1 && row.GetRecordNumber() == rin
               ? row.GetAlphaPosition()
               : 0;
}

LONG NameIndexSource::RowAtName(const wchar_t* key)
{
    CPersonObject row;
    if (K5_GetRecordByName(key, kRinByName, &row, 0, kNavThisOrNext) == 1) return row.GetAlphaPosition();
    // Reached when the key sorts after the last name; failing here too means that the index has no
    // entry.
    if (K5_GetRecordByName(key, kRinByName, &row, 0, kNavPrevious) == 1) return row.GetAlphaPosition();
    return 0;
}

void CListPager::SetRange(const PagerSource* source, LONG low, LONG high)
{
    // Only the pointer is kept, so the source has to live until another SetRange replaces it.
    m_source = source;
    m_low = low;
    m_high = high;
    m_page.clear();
}

int CListPager::LineOf(LONG pos) const
{
    for (size_t i = 0; i < m_page.size(); ++i)
        if (m_page[i].pos == pos) return (int)i;
    return -1;
}

LONG CListPager::Next(LONG pos) const
{
    const LONG n = m_source->Step(pos, kNavNext);
    return n >= m_low && n <= m_high ? n : 0;   // keeps (1)
}

LONG CListPager::Prev(LONG pos) const
{
    const LONG n = m_source->Step(pos, kNavPrevious);
    return n >= m_low && n <= m_high ? n : 0;
}

void CListPager::FillFrom(LONG pos)
{
    m_page.clear();
    if (!m_source) return;
    pos = std::max(std::min(pos, m_high), m_low);
    LONG p = m_source->Step(pos, kNavThisOrNext);
    // The step may skip missing records and land beyond the range; the page then stays empty.
    if (p < m_low || p > m_high) p = 0;
    for (; p && (int)m_page.size() < m_nLines; p = Next(p)) m_page.push_back({p, m_source->RecordAt(p)});
    // Near the end the page is topped up from above, so that it is full
    // whenever the range holds a page of entries.
    while ((int)m_page.size() < m_nLines && !m_page.empty()) {
        // With 3 lines and entries 1 to 10, starting at 9 takes 9 and 10, and 8 is then put in
        // front.
        const LONG q = Prev(m_page.front().pos);
        if (!q) break;
        m_page.insert(m_page.begin(), {q, m_source->RecordAt(q)});
    }
}

void CListPager::FillEndingAt(LONG pos)
{
    m_page.clear();
    if (!m_source) return;
    pos = std::max(std::min(pos, m_high), m_low);
    LONG p = m_source->Step(pos, kNavThisOrPrevious);
    // Nothing at or before the position lies in the range, so the page starts at the low end
    // instead.
    if (p < m_low || p > m_high) {
        FillFrom(m_low);
        return;
    }
    for (; p && (int)m_page.size() < m_nLines; p = Prev(p)) m_page.insert(m_page.begin(), {p, m_source->RecordAt(p)});
    while ((int)m_page.size() < m_nLines && !m_page.empty()) {
        const LONG q = Next(m_page.back().pos);
        if (!q) break;
        m_page.push_back({q, m_source->RecordAt(q)});
    }
}

bool CListPager::LineUp()
{
    if (m_page.empty()) return false;
    const LONG q = Prev(m_page.front().pos);
    if (!q) return false;
    m_page.insert(m_page.begin(), {q, m_source->RecordAt(q)});
    // A page that was not yet full grows by the new line and loses none.
    if ((int)m_page.size() > m_nLines) m_page.pop_back();   // keeps (2)
    return true;
}

bool CListPager::LineDown()
{
    if (m_page.empty()) return false;
    const LONG q = Next(m_page.back().pos);
    if (!q) return false;
    m_page.push_back({q, m_source->RecordAt(q)});
    if ((int)m_page.size() > m_nLines) m_page.erase(m_page.begin());
    return true;
}

LONG CListPager::Span() const
{
    // With a page of entries or fewer there is nothing to scroll; the last
    // page starts a page before the end, so the span is count - lines.
    const LONG count = m_ordinals ? m_ordinals->Count() : m_high - m_low + 1;
    return std::max<LONG>(count - m_nLines, 0);
}

LONG CListPager::Scale() const
{
    // Rounds up: a span of kMaxThumb gives 1, one more gives 2. The thumb thus stays within
    // kMaxThumb, and the lower bound of 1 keeps the divisions by Scale valid.
    return std::max<LONG>((Span() + kMaxThumb - 1) / kMaxThumb, 1);   // keeps (3)
}

LONG CListPager::ScrollMax() const
{
    return std::min(Span() / Scale(), kMaxThumb);   // keeps (3)
}

LONG CListPager::Thumb() const
{
    if (m_page.empty()) return 0;
    // At the end the thumb is set to its maximum outright, as the rounded division could stop
    // short of it.
    if (AtHigh()) return ScrollMax();
    const LONG top = m_ordinals ? m_ordinals->CountBefore(m_page.front().pos) : m_page.front().pos - m_low;
    return std::min(top / Scale(), ScrollMax());
}

void CListPager::ScrollTo(LONG thumb)
{
    if (thumb <= 0) {
        FillFrom(m_low);
    } else if (thumb >= ScrollMax()) {
        FillEndingAt(m_high);
    } else if (m_ordinals) {
        const LONG pos = m_ordinals->NthPosition(thumb * Scale());
        if (pos) FillFrom(pos);
        else FillEndingAt(m_high);
    } else {
        // Without ordinals the thumb counts positions, gaps included. A target without a record is
        // no problem, since FillFrom goes on to the next one.
        const LONG target = m_low + thumb * Scale();
        if (target + m_nLines - 1 >= m_high) FillEndingAt(m_high);
        else FillFrom(target);
    }
}
