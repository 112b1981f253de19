// base/ColumnPlan.cpp
// Column widths from the text they hold (see ColumnPlan.h).
#include "base/ColumnPlan.h"

#include <algorithm>
#include <numeric>

std::vector<int> ShareColumnWidths(const std::vector<int>& wanted, int available)
{
    std::vector<int> out(wanted.size(), 0);
    available = std::max(0, available);
    long long sum = 0;
    for (int w : wanted)
        sum += std::max(0, w);
    if (sum <= available) {
        for (size_t i = 0; i < wanted.size(); ++i)
            out[i] = std::max(0, wanted[i]);
        return out;
    }
    // Columns that want no more than an equal share of what is left keep
    // their want; the rest share what remains equally.
    std::vector<size_t> open(wanted.size());
    std::iota(open.begin(), open.end(), 0);
    int left = available;
    for (bool settled = true; settled && !open.empty();) {
        settled = false;
        const int share = left / (int)open.size();
        for (size_t n = 0; n < open.size();) {
            const size_t i = open[n];
            if (std::max(0, wanted[i]) <= share) {
                out[i] = std::max(0, wanted[i]);
                left -= out[i];
                open.erase(open.begin() + (long)n);
                settled = true;
            } else {
                ++n;
            }
        }
    }
    if (!open.empty()) {
        const int share = left / (int)open.size();
        int rest = left - share * (int)open.size();
        for (size_t i : open) {
            out[i] = share + (rest > 0 ? 1 : 0);
            rest = std::max(0, rest - 1);
        }
    }
    return out;
}

int CListColumnPlan::Add(int left, int right, wchar_t anchor, bool yields)
{
    Column c;
    c.yields = yields;
    c.left = c.fitLeft = left;
    c.right = c.fitRight = std::max(left, right);
    c.anchor = anchor;
    m_columns.push_back(c);
    return (int)m_columns.size() - 1;
}

void CListColumnPlan::HoldAtLeast(int column, int width)
{
    Hold(column, width);
    if (column >= 0 && column < Count())
        m_columns[(size_t)column].least = std::max(m_columns[(size_t)column].least, width);
}

void CListColumnPlan::HoldWithNext(int column, int width)
{
    if (column >= 0 && column + 1 < Count())
        m_columns[(size_t)column].withNext = std::max(m_columns[(size_t)column].withNext, width);
}

void CListColumnPlan::Hold(int column, int width)
{
    if (column >= 0 && column < Count())
        m_columns[(size_t)column].held = std::max(m_columns[(size_t)column].held, width);
}

const CListColumnPlan::Column* CListColumnPlan::At(int column) const
{
    return column >= 0 && column < Count() ? &m_columns[(size_t)column] : nullptr;
}

int CListColumnPlan::Left(int column) const
{
    const Column* c = At(column);
    return c ? c->fitLeft : 0;
}

int CListColumnPlan::Right(int column) const
{
    const Column* c = At(column);
    return c ? c->fitRight : 0;
}

int CListColumnPlan::Held(int column) const
{
    const Column* c = At(column);
    return c ? c->held : 0;
}

int CListColumnPlan::X(int column, int designedX) const
{
    const Column* c = At(column);
    if (!c)
        return designedX;
    return c->anchor == L'r' ? designedX + (c->fitRight - c->right) : designedX + (c->fitLeft - c->left);
}

void CListColumnPlan::Fit()
{
    if (m_columns.empty())
        return;
    // A text that shares its row with the next column's needs what the
    // pair takes beyond the next column.
    for (size_t i = 0; i + 1 < m_columns.size(); ++i)
        m_columns[i].held = std::max(m_columns[i].held, m_columns[i].withNext - m_columns[i + 1].held);
    // The designed widths, and the room the page gives the columns: the
    // designed span less the gaps between them.
    std::vector<int> designed, gaps;
    int span = 0, deficit = 0, slack = 0;
    bool allFit = true;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        designed.push_back(c.right - c.left);
        gaps.push_back(i ? std::max(0, c.left - m_columns[i - 1].right) : 0);
        span += designed.back();
        if (c.held > designed.back()) {
            allFit = false;
            deficit += c.held - designed.back();
        } else {
            slack += designed.back() - c.held;
        }
    }
    std::vector<int> widths = designed;
    if (allFit) {
        // keeps the designed layout
    } else if (slack >= deficit) {
        // Every column gets what it holds; the columns with room to spare
        // give up the deficit in proportion to their spare room.
        int given = 0;
        size_t lastSpare = m_columns.size();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const int spare = designed[i] - m_columns[i].held;
            if (spare < 0) {
                widths[i] = m_columns[i].held;
            } else if (spare > 0) {
                const int give = (int)((long long)spare * deficit / slack);
                widths[i] = designed[i] - give;
                given += give;
                lastSpare = i;
            }
        }
        if (lastSpare < m_columns.size())
            widths[lastSpare] -= deficit - given;   // the rounding remainder
    } else {
        // Too narrow for every text. The columns that do not give way (dates,
        // numbers) keep what they hold when the columns that give way (names,
        // places: they shorten by their own rules) are left at least
        // kLeastYielding each, and those share the rest fairly; otherwise all
        // share the span fairly.
        // A column that gives way keeps at least its least width (its
        // heading), and shares out only what it holds beyond that.
        int firm = 0, least = 0, needed = 0;
        bool yielding = false;
        std::vector<int> wanted, beyond;
        for (const Column& c : m_columns) {
            wanted.push_back(c.held);
            if (c.yields) {
                yielding = true;
                const int keep = std::min(c.least, c.held);
                least += keep;
                needed += std::max(keep, std::min(c.held, kLeastYielding));
                beyond.push_back(c.held - keep);
            } else {
                firm += c.held;
            }
        }
        if (yielding && span - firm >= needed) {
            const std::vector<int> shared = ShareColumnWidths(beyond, span - firm - least);
            size_t k = 0;
            for (size_t i = 0; i < m_columns.size(); ++i) {
                const Column& c = m_columns[i];
                widths[i] = c.yields ? std::min(c.least, c.held) + shared[k++] : c.held;
            }
        } else {
            widths = ShareColumnWidths(wanted, span);
        }
    }
    int x = m_columns.front().left;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        x += gaps[i];
        m_columns[i].fitLeft = x;
        x += widths[i];
        m_columns[i].fitRight = x;
    }
}
