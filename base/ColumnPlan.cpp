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

void CListColumnPlan::GiveWayFirst(int column)
{
    if (column >= 0 && column < Count())
        m_columns[(size_t)column].first = true;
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

void CListColumnPlan::HoldHeading(int column, int width)
{
    if (column >= 0 && column < Count())
        m_columns[(size_t)column].heading = std::max(m_columns[(size_t)column].heading, width);
}

void CListColumnPlan::Fit()
{
    if (m_columns.empty())
        return;
    // A text that shares its row with the next column's needs what the
    // pair takes beyond the next column.
    for (size_t i = 0; i + 1 < m_columns.size(); ++i)
        m_columns[i].held = std::max(m_columns[i].held, m_columns[i].withNext - m_columns[i + 1].held);
    // The headings want room only beyond every value: what the page has
    // left once every column holds its values goes to the headings wider
    // than their values, the narrowest first, so that as many headings as
    // the page can hold are whole. A page too narrow for the values plans
    // the values alone.
    std::vector<int> held, beyond;
    int span = 0, values = 0;
    for (const Column& c : m_columns) {
        held.push_back(c.held);
        beyond.push_back(std::max(0, c.heading - c.held));
        span += c.right - c.left;
        values += c.held;
    }
    if (values <= span) {
        std::vector<size_t> order(held.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return beyond[a] < beyond[b]; });
        int left = span - values;
        for (size_t i : order) {
            const int given = std::min(beyond[i], left);
            held[i] += given;
            left -= given;
        }
    }
    const std::vector<int> widths = Widths(held);
    int x = m_columns.front().left;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        x += i ? std::max(0, m_columns[i].left - m_columns[i - 1].right) : 0;
        m_columns[i].fitLeft = x;
        x += widths[i];
        m_columns[i].fitRight = x;
    }
}

std::vector<int> CListColumnPlan::Widths(const std::vector<int>& held) const
{
    // The designed widths, and the room the page gives the columns: the
    // designed span less the gaps between them.
    std::vector<int> designed;
    int span = 0, deficit = 0, slack = 0;
    bool allFit = true;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        designed.push_back(c.right - c.left);
        span += designed.back();
        if (held[i] > designed.back()) {
            allFit = false;
            deficit += held[i] - designed.back();
        } else {
            slack += designed.back() - held[i];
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
            const int spare = designed[i] - held[i];
            if (spare < 0) {
                widths[i] = held[i];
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
        // A column that gives way keeps at least its least width, and
        // shares out only what it holds beyond that. A column that holds
        // nothing takes nothing, so its room goes to the names beside it.
        // The columns that give way first (places beside names) are left
        // what they need while the others take what they hold or share the
        // rest; they then share what the others leave.
        int firm = 0, floor = 0;
        bool anyFirst = false;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const Column& c = m_columns[i];
            if (!c.yields) {
                firm += held[i];
            } else if (c.first) {
                anyFirst = true;
                floor += std::min(held[i], std::max(c.least, kLeastYielding));
            }
        }
        if (anyFirst && ShareAmong(held, Group::kLater, span - firm - floor, widths)) {
            int rest = span - firm;
            for (size_t i = 0; i < m_columns.size(); ++i)
                if (m_columns[i].yields && !m_columns[i].first)
                    rest -= widths[i];
            ShareAmong(held, Group::kFirst, rest, widths);
        } else if (!ShareAmong(held, Group::kAll, span - firm, widths)) {
            return ShareColumnWidths(held, span);
        }
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (!m_columns[i].yields)
                widths[i] = held[i];
    }
    return widths;
}

bool CListColumnPlan::ShareAmong(const std::vector<int>& held, Group group, int room, std::vector<int>& widths) const
{
    std::vector<size_t> members;
    int least = 0, needed = 0;
    std::vector<int> beyond;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        if (!c.yields || (group == Group::kFirst && !c.first) || (group == Group::kLater && c.first))
            continue;
        members.push_back(i);
        const int keep = std::min(c.least, held[i]);
        least += keep;
        needed += std::max(keep, std::min(held[i], kLeastYielding));
        beyond.push_back(held[i] - keep);
    }
    if (members.empty() || room < needed)
        return false;
    const std::vector<int> shared = ShareColumnWidths(beyond, room - least);
    for (size_t k = 0; k < members.size(); ++k)
        widths[members[k]] = std::min(m_columns[members[k]].least, held[members[k]]) + shared[k];
    return true;
}

// ---- CListColumnWants -------------------------------------------------------------------

CListColumnWants::Want* CListColumnWants::At(int column)
{
    if (column < 0)
        return nullptr;
    if ((size_t)column >= m_wants.size())
        m_wants.resize((size_t)column + 1);
    return &m_wants[(size_t)column];
}

void CListColumnWants::Hold(int column, int width)
{
    if (Want* w = At(column))
        w->held = std::max(w->held, width);
}

void CListColumnWants::HoldAtLeast(int column, int width)
{
    if (Want* w = At(column)) {
        w->held = std::max(w->held, width);
        w->least = std::max(w->least, width);
    }
}

void CListColumnWants::HoldWithNext(int column, int width)
{
    if (Want* w = At(column))
        w->withNext = std::max(w->withNext, width);
}

void CListColumnWants::HoldIn(CListColumnPlan& plan) const
{
    // Every kind starts at 0 in the plan and keeps its widest, so a want
    // of 0 is as if it had not been told.
    for (size_t c = 0; c < m_wants.size(); ++c) {
        const Want& w = m_wants[c];
        plan.Hold((int)c, w.held);
        if (w.least > 0)
            plan.HoldAtLeast((int)c, w.least);
        if (w.withNext > 0)
            plan.HoldWithNext((int)c, w.withNext);
    }
}
