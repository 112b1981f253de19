// render/PedigreeLayout.cpp
// The pedigree chart's page geometry (see PedigreeChartReport.h): layout
// type, column width, and for each column the couples' lines, the number
// of data lines below a name, the line step and the picture size. Columns
// are laid out from the outermost in, so each child's line can be placed
// between the two parent lines just computed; column 1 also places the
// root, the root's spouse and the root's parents.
// All lengths in 0.001 inch; every division truncates toward zero.
#include "render/PedigreeChartReport.h"

#include <algorithm>
#include <cstdint>

namespace {

// Fills the caller's PedigreeLayout in place, using text measures and options it holds only by
// reference. Build chooses the page and column values first, because the row code reads
// columnWidth and splitLastColumn. It then runs LayOutColumn from the outermost column down to 1;
// each call leaves in fatherLineY[g - 1] the line the next call starts from. Y falls down the
// page, so line steps and pair steps are stored negative. Row positions are relative to the top of
// the tree until Build shifts them at the end.
class CLayoutBuilder {
public:
    CLayoutBuilder(PedigreeLayout& out, const PedigreeMeasures& m, const PedigreeLayoutOptions& o)
        : r(out), m(m), o(o)
    {
    }

    void Build(const PrintableAreaRecord& area);

private:
    PedigreeLayout& r;
    const PedigreeMeasures& m;
    const PedigreeLayoutOptions& o;
    // Build overwrites this with the clamped option before a column is laid out; column indexes
    // run from 0 to G - 1.
    int G = 5;

    void LayOutColumn(int g, int L, int L14, int b, int b17, int Bn, int p, int H);
    void LayOutSplitColumn(int g, int L, int L14, int b, int Bn, int p, int H);
    void LayOutInnerColumn(int g, int L, int L14, int b, int b17, int Bn, int p, int H);
    void LayOutRootColumn(int L, int L14, int b, int Bn, int H);
    int FitRootBoxes(int a, int b, int c, int d, int e, int f, int g) const;
    void SetRootLayout(int a, int b, int c, int d, int e, int f, int g, int h, int l);
    // The picture of a column fitted into w x h; false when there is none.
    bool FitPicture(int w, int h, int& pw, int& ph) const;
};

// Keeps the picture's own size when it fits and never enlarges it. Otherwise it scales down with
// the aspect kept: 1000 x 1200 into 600 x 900 is limited by width and gives 600 x 720. On false
// both sizes are 0, which callers test through the height.
bool CLayoutBuilder::FitPicture(int w, int h, int& pw, int& ph) const
{
    pw = ph = 0;
    const int X = o.photoX, Y = o.photoY;
    if (X <= 0 || Y <= 0)
        return false;
    if (X <= w && Y <= h) {
        pw = X;
        ph = Y;
        return true;
    }
    // Negative room from a crowded column ends here too, before h is used as a divisor. The 120 x
    // 160 minimum applies only to scaled pictures; a smaller original that fits was accepted
    // above.
    if (w < 120 || h < 160)
        return false;
    const double aspect = (double)X / Y;
    if (aspect <= (double)w / h) {
        ph = h;
        pw = (int)(h * aspect);
    } else {
        pw = w;
        ph = (int)(w / aspect);
    }
    // The box may be large enough while the scaled picture is not, so the result is tested again.
    if (ph < 160 || pw < 120) {
        pw = ph = 0;
        return false;
    }
    return true;
}

void CLayoutBuilder::LayOutColumn(int g, int L, int L14, int b, int b17, int Bn, int p, int H)
{
    if (g == 1)
        LayOutRootColumn(L, L14, b, Bn, H);
    else if (g == G - 1 && r.splitLastColumn)
        LayOutSplitColumn(g, L, L14, b, Bn, p, H);
    else
        LayOutInnerColumn(g, L, L14, b, b17, Bn, p, H);
    // The grandparents stay below the title.
    if (g == 3)
        r.fatherLineY[2] = std::min(r.fatherLineY[2], -150 - m.titleHeight - m.nameHeight);
}

// Budgets the height as p blocks of mm plus one of f, adds data lines while the total stays within
// H, and then spreads the leftover between the couples. It replaces the pairStep that Build
// preset, and Build passes the change on to the inner columns.
void CLayoutBuilder::LayOutSplitColumn(int g, int L, int L14, int b, int Bn, int p, int H)
{
    int f = L, mm = 2 * (L + b);
    bool side = false;
    int fMin = 0, mMin = 0;
    if (o.photos) {
        int pw, ph;
        if (o.photoPlace == 0)
            FitPicture(r.columnWidth - 25 - Bn, (b - (L + 2 * (b + 25)) * p - 25 + H) / (p + 1), pw, ph);
        else
            FitPicture(r.columnWidth - 225, (H - mm * p - L) / (p + 1) - 25, pw, ph);
        r.photoWidth[g] = pw;
        r.photoHeight[g] = ph;
        if (ph > 0 && o.photoPlace == 0) {
            side = true;
            fMin = ph + 25;
            mMin = ph + 2 * (b + 25) + L;
        } else if (ph > 0) {
            // A picture above the data adds its height and a 25 gap to both blocks, while one at
            // the side only sets the minimums fMin and mMin.
            f = 25 + ph + L;
            mm += 25 + ph;
        }
    }
    auto total = [&](int ff, int m2) {
        return side ? std::max(m2, mMin) * p - b + std::max(ff, fMin) : m2 * p + ff;
    };
    static const int kAddF[3] = {1, 0, 2}, kAddM[3] = {1, 1, 3};
    int count = 6, step = L;
    // Tries the three enlargements in turn and stops at the first that overflows, so count ends as
    // 1, 2 or 3, or stays 6 when all fit. The rejected enlargement is not added to f and mm.
    for (int s = 0; s < 3; ++s) {
        const int f2 = f + kAddF[s] * L, m2 = mm + kAddM[s] * L;
        if (total(f2, m2) > H) {
            count = s + 1;
            break;
        }
        f = f2;
        mm = m2;
    }
    if (count == 6) {
        const int mEff = side ? std::max(mm, mMin) : mm, fEff = side ? std::max(f, fMin) : f;
        // By now mm holds seven line heights and f four, hence the factors below. The spare height
        // widens the line step, but not beyond L14.
        const int rest = (H - mEff * p - fEff) / (7 * p - 2);
        step = L14 - L < rest ? L14 : L + rest;
        mm += 7 * (step - L);
        f += 4 * (step - L);
    }
    if (side) {
        mm = std::max(mm, mMin);
        f = std::max(f, fMin);
    }
    r.dataLineCount[g] = count;
    r.lineStep[g] = -step;
    r.motherLineY[g] = 2 * b + step - mm + r.fatherLineY[g];
    const int d = r.motherLineY[g] - r.fatherLineY[g];
    // About 100 below the father's line; a distance under 100 (a data font
    // of a few points) places it exactly 100 below.
    r.fatherLineY[g - 1] = r.fatherLineY[g] - (d / 100 != 0 ? d / (d / 100) : 100);
    if (p > 1)
        r.pairStep[g] = -((b - p * mm - f + H) / (p - 1) + mm);
}

// Works out how many data lines two people can share within one couple's spacing, widens the line
// step if room is left, and divides the spacing between father and mother by the height each
// needs. Columns other than the last are then checked against the page bottom and the neighbouring
// outer column.
void CLayoutBuilder::LayOutInnerColumn(int g, int L, int L14, int b, int b17, int Bn, int p, int H)
{
    const bool last = g == G - 1;
    const int lastFactor = last ? 2 : 1;
    const int t = last ? 4 * L + 2 * b : 4 * L + b;
    const int k0 = last ? 0 : b;
    int s = -r.pairStep[g];
    // When the first father's line lies lower than k0 + 120, the extra depth is taken off the
    // usable spacing: with k0 = 0 and a line at -200, 80 is lost.
    if (k0 + 120 + (r.fatherLineY[g] - r.pairStep[g]) < s)
        s = k0 + 120 + (r.fatherLineY[g] - r.pairStep[g]);
    int ph = 0;
    bool side = false, above = false;
    int u = s;
    if (o.photos) {
        int pw, pht;
        if (o.photoPlace == 0)
            FitPicture(r.columnWidth - 25 - Bn, (s - lastFactor * b) / 2 - L, pw, pht);
        else
            FitPicture(r.columnWidth - 225, (s - 50 - t) / 2, pw, pht);
        r.photoWidth[g] = pw;
        r.photoHeight[g] = pht;
        if (pht > 0 && o.photoPlace == 0) {
            side = true;
            ph = pht;
        } else if (pht > 0) {
            above = true;
            u = s - 2 * (25 + pht);
        }
    }
    const int PH = r.photoHeight[g];
    u -= lastFactor * b;
    // Example without a picture in an inner column: s = 1600, b = 150 and L = 100 give u = 1450
    // and n = 14, so six data lines are chosen.
    const int n = L > 0 ? u / L : 0;
    const int spare = L > 0 ? (u - 2 * L - ph) / L : 0;
    int count = 0;
    if (n >= 14 || (n >= 12 && !side) || ((n == 12 || n == 13) && side && spare > 5))
        count = 6;
    else if (n == 12 || n == 13 || (n >= 8 && n <= 11) || (n == 7 && !side) || (n == 7 && side && spare > 2))
        count = 3;
    else if (n == 7 || n == 6)
        count = 2;
    else if (n == 4 || n == 5)
        count = 1;
    const int a = count + 1;
    int k = count + 1;
    if ((count == 3 || count == 6) && (L > 0 ? ph / L : 0) < count + 1)
        k = count == 3 ? 3 : 5;
    // Continuing that example, a = 7, k = 5 and b17 = 255 give v = (150 - 255 + 1450) / 12 = 112,
    // which lies between L and L14 = 140 and becomes the step.
    const int v = (lastFactor * (b - b17) + u) / (a + k);
    const int step = v < L ? L : std::min(v, L14);
    r.dataLineCount[g] = count;
    r.lineStep[g] = -step;
    int hf = -step * a - (step <= L ? b : b17);
    int hm = -step * k - (last ? (step <= L ? b : b17) : 0);
    if (side) {
        // Heights are negative here, so the sign is turned for max; a block beside a picture is at
        // least as tall as the picture.
        hf = -std::max(-hf, PH);
        hm = -std::max(-hm, PH);
    } else if (above) {
        hf -= PH + 25;
        hm -= PH + 25;
    }
    // The spacing is divided in the ratio of the two heights. In the example hf = -1039 and hm =
    // -560, so the mother's line falls 1600 * 1039 / 1599 = 1039 below the father's. Two zero
    // heights would divide by zero, so half the spacing is used.
    r.motherLineY[g] = r.fatherLineY[g] - (hm + hf != 0 ? (int)((int64_t)s * hf / (hm + hf)) : s / 2);
    if (!last) {
        // Raises the mother's line when it lies more than one outer couple spacing below the
        // father's. pairStep[g + 1] is ready because the outer column was laid out first.
        if (hf > r.pairStep[g + 1] && r.motherLineY[g] < r.fatherLineY[g] + r.pairStep[g + 1])
            r.motherLineY[g] = r.fatherLineY[g] + r.pairStep[g + 1];
        int z = -((p - 1) * r.pairStep[g] + r.motherLineY[g]);
        if (side)
            z += std::max(-(k - 1) * r.lineStep[g], PH);
        else if (above)
            z += 25 - (k - 1) * r.lineStep[g] + PH;
        if (z > H) {
            int over = z - H;
            int r1 = m.nameHeight - r.lineStep[g] * count + 60;
            if (side)
                r1 = std::max(r1, PH);
            else if (above)
                r1 += 25 + PH;
            r1 += r.motherLineY[g] - r.fatherLineY[g];
            // The mother's line may rise until it is 60 below the father's line of the second
            // couple in the outer column.
            int r2 = r.pairStep[g + 1] - r.motherLineY[g] - 60 + r.fatherLineY[g + 1];
            // The father's line may rise until it is 60 below the first outer father's line; in
            // column 2 the title limits it further.
            int r3 = r.fatherLineY[g + 1] - r.fatherLineY[g] - 60;
            if (g == 2)
                r3 = std::min(r3, -150 - m.titleHeight - r.fatherLineY[2] - m.nameHeight);
            // Keeps a movement between 0 and the overflow, so lines are never lowered here nor
            // raised by more than is needed.
            auto limit = [over](int v2) { return std::max(0, std::min(v2, over)); };
            r1 = limit(r1);
            r2 = limit(r2);
            r3 = limit(r3);
            const int a1 = std::min(r1, r2);
            // The mother's line moves alone first. What remains of the overflow moves both lines
            // together, as far as r2 and r3 allow; r2 is reduced by the first move so that the two
            // cannot add up to more than the overflow.
            if (a1 != 0) {
                r.motherLineY[g] += a1;
                over -= a1;
                r2 -= a1;
            }
            if (over != 0) {
                const int rise = std::min(r2, r3);
                r.motherLineY[g] += rise;
                r.fatherLineY[g] += rise;
            }
        }
    }
    // The child stands halfway between the parents: lines at -200 and -1000 put the child at -600.
    r.fatherLineY[g - 1] = r.fatherLineY[g] + (r.motherLineY[g] - r.fatherLineY[g]) / 2;
}

// Returns by how much the root column's boxes are too tall, or 0 when they fit. An overrun of d +
// f is halved because two boxes share it: 300 too much returns 150, unless the excess of e is
// larger. The 350 is the gap SetRootLayout keeps above the mother's line.
int CLayoutBuilder::FitRootBoxes(int a, int b, int c, int d, int e, int f, int g) const
{
    int excess = 0, h = 0;
    if (e > a - c + g) {
        excess = e - (a - c + g);
        h = c - g - 350;
    } else {
        h = a - e + g > b ? b - g - 350 : a - e - 350;
    }
    if (d + f > h)
        return std::max(excess, (d + f - h) / 2);
    return excess;
}

// Places the mother first, then the father, and from these the root below the father and the
// spouse above the mother. The heights must be those last tested with FitRootBoxes.
void CLayoutBuilder::SetRootLayout(int a, int b, int c, int d, int e, int f, int g, int h, int l)
{
    int mm = c - g + l;
    int over = 0;
    if (mm <= e) {
        over = mm - f - h - l - 350;
    } else {
        const int m1 = c - (c - f - g - h - 350) / 4 - g + l;
        // Raises the mother's line by a quarter of the free height, but keeps its depth between e
        // and d.
        mm = m1 >= d ? d : std::max(m1, e);
        over = mm - f - h - l - 350;
    }
    r.motherLineY[1] = -120 - mm;
    // The free height is meant for three gaps. With 900 free each gets 300; if the father may only
    // move down by b - a = 200, he stops there and the other two get (900 - 200) / 2 = 350.
    int rr = over / 3;
    if (rr <= b - a) {
        r.fatherLineY[1] = -120 - rr - a;
    } else {
        r.fatherLineY[1] = -120 - b;
        rr = (over - b + a) / 2;
    }
    r.fatherLineY[0] = r.fatherLineY[1] - rr - f;
    r.motherLineY[0] = r.motherLineY[1] + std::max(rr, 350);
}

// Needs the finished lines and pairStep of column 2 to find its limits. It fits the picture first,
// then looks for the largest number of data lines, and gives columns 0 and 1 the same count, step
// and picture.
void CLayoutBuilder::LayOutRootColumn(int L, int L14, int b, int Bn, int H)
{
    const int d2 = r.motherLineY[2] - r.fatherLineY[2];
    const int t = std::max(-120 - d2 / 4 - r.fatherLineY[2], o.showOrv ? 1240 : 0);
    const int l = r.fatherLineY[G - 1] + 120 + t;
    const int u = std::max(-120 - (r.motherLineY[2] + r.fatherLineY[2]) / 2, t);
    const int c = H - (o.includeSubmit ? 1240 : 0) - t;
    const int v = -120 - d2 / 4 - r.pairStep[2] - r.fatherLineY[2];
    const int w = v - d2 / 2;
    const int P0 = b + 2 * L, Q0 = 2 * L, R0 = L + L14 + b;
    int P = P0, Q = Q0, R = R0;
    int pw = 0, ph = 0;
    const bool sidePlace = o.photoPlace == 0;
    // Starts again from the heights without a picture, so repeated calls replace one another
    // instead of adding up; a height of 0 removes the picture.
    auto withPicture = [&](int y) {
        P = P0;
        Q = Q0;
        R = R0;
        if (y <= 0)
            return;
        if (sidePlace) {
            P = std::max(P, b + y);
            Q = std::max(Q, y);
            R = std::max(R, b + y);
        } else {
            P += 25 + y;
            Q += 25 + y;
            R += 25 + y;
        }
    };
    auto setRootColumns = [&](int count, int step) {
        for (int k = 0; k < 2; ++k) {
            r.dataLineCount[k] = count;
            r.lineStep[k] = -step;
            r.photoWidth[k] = pw;
            r.photoHeight[k] = ph;
        }
    };
    if (o.photos && o.photoX > 0 && o.photoY > 0) {
        const int avail = sidePlace ? r.columnWidth - 25 - Bn : r.columnWidth - 200;
        if (avail < o.photoX) {
            if (avail >= 120) {
                pw = avail;
                ph = (int)((int64_t)o.photoY * avail / o.photoX);
                if (ph < 160)
                    pw = ph = 0;
            }
        } else {
            pw = o.photoX;
            ph = o.photoY;
        }
        if (ph > 0) {
            withPicture(ph);
            const int over = FitRootBoxes(c, w, v, P, Q, R, l);
            if (over != 0) {
                // The picture gives up the overrun in height and its width is recomputed from the
                // original proportions. If it stays large enough, the column settles for one data
                // line at the smallest step; otherwise it is dropped and the line search runs
                // without it.
                ph -= over;
                pw = ph > 0 ? (int)((int64_t)o.photoX * ph / o.photoY) : 0;
                if (pw < 120 || ph < 160) {
                    pw = ph = 0;
                    withPicture(0);
                } else {
                    withPicture(ph);
                    setRootColumns(1, L);
                    SetRootLayout(t, u, c, w, u - r.pairStep[2], P, Q, R, l);
                    return;
                }
            }
        }
    }
    // The line search.
    const bool side = ph > 0 && sidePlace;
    // With a picture at the side, these values act as lower bounds for the three box heights;
    // otherwise the bounds are 0 and have no effect.
    int base = side ? b + ph : 0;
    auto Pm = [&] { return side ? base : 0; };
    auto Qm = [&] { return side ? ph : 0; };
    auto fits = [&](int p2, int q2, int r2) {
        return FitRootBoxes(c, w, v, std::max(p2, Pm()), std::max(q2, Qm()), std::max(r2, Pm()), l) == 0;
    };
    static const int kAddP[3] = {1, 1, 3}, kAddQ[3] = {1, 0, 2}, kAddR[3] = {1, 1, 3};
    int count = 6, step = L;
    // The same search as in the split column: the first enlargement that does not fit fixes the
    // count at 1, 2 or 3, and passing all three leaves 6.
    for (int s = 0; s < 3; ++s) {
        const int p2 = P + kAddP[s] * L, q2 = Q + kAddQ[s] * L, r2 = R + kAddR[s] * L;
        if (!fits(p2, q2, r2)) {
            count = s + 1;
            break;
        }
        P = p2;
        Q = q2;
        R = r2;
    }
    if (count == 6) {
        const int x = L14 - L;
        P += 6 * x;
        Q += 4 * x;
        R += 5 * x;
        if (side)
            base += x;
        const int over = FitRootBoxes(c, w, v, std::max(P, Pm()), std::max(Q, Qm()), std::max(R, Pm()), l);
        if (over == 0) {
            step = L14;
        } else {
            // Starts from the widest step and takes back a quarter of the overrun. With L = 100,
            // L14 = 140 and 80 too much, the step becomes 120 and Q loses 4 * 20 = 80. The step
            // never goes below L.
            step = std::max(L, L14 - over / 4);
            const int back = L14 - step;
            P -= 6 * back;
            Q -= 4 * back;
            R -= 5 * back;
            if (side)
                base -= back;
        }
    }
    P = std::max(P, Pm());
    Q = std::max(Q, Qm());
    R = std::max(R, Pm());
    setRootColumns(count, step);
    SetRootLayout(t, u, c, w, u - r.pairStep[2], P, Q, R, l);
}

void CLayoutBuilder::Build(const PrintableAreaRecord& area)
{
    // At least four generations guarantees that columns 2 and 3, which the row code addresses
    // directly, exist.
    G = std::max(4, std::min(6, o.generations));   // keeps (1)
    r.leftX = area.x + 4;
    r.rightX = area.x + area.width - 4;
    r.topY = -area.y - 4;
    r.bottomY = -(area.y + area.height) + 4;
    const int W = area.width - 128;
    const int H = area.height - 268;
    r.usableWidth = W;
    r.usableHeight = H;
    r.nameHeight = m.nameHeight;
    r.titleHeight = m.titleHeight;
    const int L = m.dataHeight;
    const int b = m.nameHeight - L + 60;
    const int H2 = b + 2 * L;
    int H5 = b + 5 * L, H7 = b + 7 * L;
    int pictureWidth = 0;
    if (o.photos) {
        // A picture beside the text only sets a minimum entry height, while one above it adds its
        // full height and a 25 gap.
        if (o.photoPlace == 0) {
            pictureWidth = o.photoX + 25;
            H7 = std::max(H7, o.photoY + b + L);
            H5 = std::max(H5, o.photoY + b + L);
        } else {
            pictureWidth = o.photoX;
            H7 += o.photoY + 25;
            H5 += o.photoY + 25;
        }
    }
    const int M = m.labelM + 50;
    const int N = m.number33;
    int R = 0;
    if (o.showOrv)
        R = (m.labelB * 8 / 9 - 4) * 5;
    else if (o.suppressRin == 0 && o.appendVal == 1)
        R = m.recordNumber;
    const int P = m.placeSample, D = m.dateSample;
    int B1 = P + N + M;
    if (o.photos && o.photoPlace == 0)
        B1 += 25 + pictureWidth;
    const int Bn = D + N + R + M;
    const int B = std::max(B1, Bn);
    r.boxWidth = B;
    r.narrowWidth = Bn;
    const int n = 1 << (G - 1);
    // The tests run from roomiest to tightest and the first match wins. With G = 5, H = 9000, b =
    // 150, L = 100 and no pictures, 9000 / 16 = 562 is below the needed 750, but a split column
    // has (9000 - 650 + 100) / 8 = 1056 against 850, so type 1 follows if the width allows.
    if (H / n >= (H7 + H5) / 2 && W / (G - 1) >= B)
        r.layoutType = 0;
    else if (o.split && (H - H5 + L) / (n / 2) >= H7 && W / G >= B)
        r.layoutType = 1;
    else if (o.split && W / G >= B)
        r.layoutType = 2;
    else if (H / n >= H2)
        r.layoutType = 3;
    else
        r.layoutType = 4;

    if (r.layoutType == 1 || r.layoutType == 2)
        r.splitLastColumn = 1;
    // A chart too low even for type 3 may still split its last column, and then the narrower width
    // Bn is enough.
    if (r.layoutType == 4 && o.split && H / n < H2 && W / G >= Bn)
        r.splitLastColumn = 1;
    const int c = r.splitLastColumn ? G : G - 1;
    if (r.layoutType <= 2) {
        // Types 0 to 2 were chosen only if c columns of width B fit, so slack is not negative and
        // the columns stay at least B wide. W = 8000, B = 1900 and c = 4 give an indent of 380 and
        // columns of 1905.
        const int slack = std::min(W - c * B, 380);
        r.columnWidth = (W - slack) / c;
        r.indent = slack;
    } else {
        r.columnWidth = W / c;
        // Warned only when a line of an entry will be shortened: the place
        // line holds its label and the place, the date line its label, the
        // date and the ordinance letters or record number; the chart
        // number (" 33") stands on the name line, not on these.
        const int placeLine = P + M + (o.photos && o.photoPlace == 0 ? 25 + pictureWidth : 0);
        const int dateLine = D + R + M;
        r.narrowWarning = r.columnWidth < std::max(placeLine, dateLine);
        r.indent = 0;
    }
    // Makes room for the ordinance letters' legend by a larger indent, then recomputes the width
    // so that the c columns still end within rightX.
    if (o.showOrv && r.columnWidth + r.indent + 120 < 1150) {
        r.indent = 1230 - r.columnWidth;
        r.columnWidth = (r.rightX - r.leftX - r.indent - 120) / c;
    }
    r.firstColumnX = r.leftX + r.indent + 120;
    // The rows: the couples' lines of every column, from the outermost in.
    const PedigreeLayout columns = r;
    auto layOutRows = [&] {
        const int L14 = L * 14 / 10, b17 = b * 17 / 10;
        int pitch = H / (1 << (G - 2));
        int mult = 1;
        for (int g = G - 1; g >= 1; --g) {
            if (g == G - 1)
                r.fatherLineY[G - 1] = -m.nameHeight;
            r.pairStep[g] = -(mult * pitch);
            mult *= 2;
            const int old = r.pairStep[g];
            // mult has already been doubled, so n / mult is the number of couples in the column:
            // 8, 4, 2 and 1 for five generations.
            LayOutColumn(g, L, L14, b, b17, Bn, n / mult, H);
            // Only the split column changes its own pairStep, and mult was 1 there, so pitch
            // becomes the new spacing: from 1000 to 1050, and the next column uses 2100.
            if (r.pairStep[g] != old)
                pitch += old - r.pairStep[g];
        }
        r.treeTop = r.topY - 260;
        for (int g = 0; g < G; ++g) {
            r.fatherLineY[g] += r.treeTop;
            r.motherLineY[g] += r.treeTop;
        }
    };
    layOutRows();
    // The ordinance legend at the top left must not print over box 4, the
    // grandfather at the top of his column: where a line of the legend
    // stands level with his name or data and reaches his column, the
    // indent grows and the columns narrow until that column begins a gap
    // after the legend's widest line, and the rows are laid out again for
    // those columns. Charts whose legend stays clear keep their columns.
    // Box 4's number stands left of the column (a digit and 25 before it;
    // half of " 33" is wider than a digit): the gap comes before it.
    if (o.showOrv && c >= 2 && m.ordinanceStep > 0) {
        const int numberRoom = m.number33 / 2 + 25;
        const int column = r.indent + 120 + r.columnWidth - numberRoom;   // box 4's number, from leftX
        const int boxTop = r.fatherLineY[2] + m.nameHeight + 40;
        // Counts at least one data line and a step of at least L; both steps are negative, so min
        // takes the longer one.
        const int boxBottom = r.fatherLineY[2] + (std::max(r.dataLineCount[2], 1) + 1) * std::min(r.lineStep[2], -L);
        int widest = 0;
        bool overlaps = false;
        // Runs through all five lines even after an overlap is found, because the new indent
        // depends on the widest.
        for (int k = 0; k < 5; ++k) {
            const int top = r.topY - m.ordinanceTop - k * m.ordinanceStep;
            const int bottom = top - m.ordinanceLineHeight;
            widest = std::max(widest, m.ordinanceLineEnd[k]);
            if (top > boxBottom && bottom < boxTop && m.ordinanceLineEnd[k] + 40 > column)
                overlaps = true;
        }
        const int legendEnd = widest + 80 + numberRoom;
        // Columns 2 to c share what lies right of the legend. With legendEnd = 1680, 7680 between
        // the margins and c = 5, the width is 1500 and the indent 60, so column 2 starts at 60 +
        // 120 + 1500 = 1680. Without positive width the first layout stays.
        const int width = (r.rightX - r.leftX - legendEnd) / (c - 1);
        if (overlaps && width > 0) {
            r = columns;
            r.columnWidth = width;
            r.indent = legendEnd - 120 - width;
            r.firstColumnX = r.leftX + r.indent + 120;
            layOutRows();
        }
    }
}

} // namespace

PedigreeLayout ComputePedigreeLayout(const PrintableAreaRecord& area, const PedigreeMeasures& m,
                                     const PedigreeLayoutOptions& o)
{
    PedigreeLayout out;
    CLayoutBuilder(out, m, o).Build(area);
    return out;
}
