// reports/rtf/RTFColumns.cpp
// See RTFColumns.h.
#include "reports/rtf/RTFColumns.h"

#include <algorithm>

// Finds the column for each value of a report line and turns a layout into tab stops. An entry
// knows either a column key or its own left and right edges; its FindColumn wraps them in a
// temporary probe column and asks the layout for the position. The Compare methods supply the
// order for sorted insertion, by key or by left edge. The layout's tab stops are measured from
// GetTabOrigin, so a line's text must start from that same origin.
IMPLEMENT_SERIAL(CRTFReportObject, CPersistentObject, 1)
IMPLEMENT_SERIAL(CRTFReportColumnEntry, CRTFReportObject, 1)
IMPLEMENT_SERIAL(CRTFReportColumnHeaderEntry, CRTFReportColumnEntry, 1)
IMPLEMENT_SERIAL(CRTFReportColumnPosEntry, CRTFReportObject, 1)

int CRTFReportColumn::Compare(const CPersistentObject* other) const
{
    const CRTFReportColumn* o = dynamic_cast<const CRTFReportColumn*>(other);
    return o ? (int)(m_nKey - o->m_nKey) : -1;
}

int CRTFColumnLayout::IndexOfColumnKey(const CRTFReportColumn* column) const
{
    return column ? IndexOfKey(column->m_nKey) : -1;
}

int CRTFColumnLayout::IndexOfEnclosingColumn(const CRTFReportColumn* column) const
{
    for (int i = 0; column && i < (int)GetSize(); ++i) {
        const CRTFReportColumn* c = GetColumn(i);
        // Both edges count as inside, and a partial overlap does not match: a column from 1000 to
        // 3000 takes 1000 to 3000 but not 900 to 1500. Where columns overlap, the lowest position
        // wins.
        if (c && c->m_left <= column->m_left && c->m_right >= column->m_right)
            return i;
    }
    return -1;
}

int CRTFColumnLayout::GetTabOrigin(int origin) const
{
    const CRTFReportColumn* first = GetSize() > 0 ? GetColumn(0) : nullptr;
    if (!first)
        return 0;
    // With a left-aligned first column at 500, a proposed origin of 720 gives 500 and one of 300
    // stays 300, so that column's stop is not negative.
    const int edge = first->m_alignment == L'l' ? first->m_left : first->m_right;
    return std::min(edge, origin);
}

CString CRTFColumnLayout::BuildTabSpec(int origin) const
{
    const int base = GetTabOrigin(origin);
    CString stops;
    // With base 500, a right column ending at 3000 gives "2500|r ", a centred one from 3000 to
    // 4000 gives "3000|c ", and a left one at 4500 gives "4000 ".
    for (int i = 0; i < (int)GetSize(); ++i) {
        const CRTFReportColumn* c = GetColumn(i);
        if (!c)
            continue;
        if (c->m_alignment == L'r')
            stops.AppendFormat(L"%d|r ", (int)(c->m_right - base));
        else if (c->m_alignment == L'c')
            stops.AppendFormat(L"%d|c ", (int)((c->m_left + c->m_right) / 2 - base));
        else
            stops.AppendFormat(L"%d ", (int)(c->m_left - base));
    }
    return stops;
}

// ---- Entries ----------------------------------------------------------------------------

int CRTFReportColumnEntry::Compare(const CPersistentObject* other) const
{
    const CRTFReportColumnEntry* o = dynamic_cast<const CRTFReportColumnEntry*>(other);
    return o ? (int)(m_nKey - o->m_nKey) : -1;
}

void CRTFReportColumnEntry::WriteToFile(CFlatFile& file)
{
    file.WriteLong(m_nKey);
    file.WriteString(m_text);
}

void CRTFReportColumnEntry::ReadFromFile(CFlatFile& file)
{
    // Must read in the order WriteToFile writes, key before text.
    file.ReadLong(m_nKey);
    file.ReadString(m_text);
}

int CRTFReportColumnEntry::AddToSorted(int, int, CPersistentArray& array, int)
{
    array.InsertSorted(this);
    return 0;
}

int CRTFReportColumnEntry::FindColumn(const CRTFColumnLayout* layout, int) const
{
    // Only the probe's key is looked at; the edges and alignment are fillers.
    const CRTFReportColumn probe(m_nKey, -1, -1, 0);
    return layout ? layout->IndexOfColumnKey(&probe) : -1;   // keeps (2)
}

int CRTFReportColumnPosEntry::Compare(const CPersistentObject* other) const
{
    const CRTFReportColumnPosEntry* o = dynamic_cast<const CRTFReportColumnPosEntry*>(other);
    return o ? (int)(m_left - o->m_left) : -1;
}

void CRTFReportColumnPosEntry::WriteToFile(CFlatFile& file)
{
    file.WriteLong(m_left);
    file.WriteLong(m_right);
    file.WriteString(m_text);
}

void CRTFReportColumnPosEntry::ReadFromFile(CFlatFile& file)
{
    file.ReadLong(m_left);
    file.ReadLong(m_right);
    file.ReadString(m_text);
}

int CRTFReportColumnPosEntry::AddToSorted(int, int, CPersistentArray& array, int)
{
    array.InsertSorted(this);
    return 0;
}

int CRTFReportColumnPosEntry::FindColumn(const CRTFColumnLayout* layout, int origin) const
{
    // The entry's edges include the origin while the layout's do not: with origin 720, an entry
    // from 1720 to 2720 is looked up as 1000 to 2000.
    const CRTFReportColumn probe(0, m_left - origin, m_right - origin, 0);
    return layout ? layout->IndexOfEnclosingColumn(&probe) : -1;   // keeps (2)
}
