// media/CropGeometry.cpp
// See CropGeometry.h.
#include "media/CropGeometry.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

LONG Scale(LONG v, int64_t num, int64_t den) { return den > 0 ? LONG(v * num / den) : 0; }

} // namespace

RECT MapSelectionToMargins(const CropSelection& s)
{
    // 1. The band inside the fitted rectangle, as on-screen margins.
    const RECT& f = s.fitted;
    const LONG bl = std::max(s.band.left, f.left), bt = std::max(s.band.top, f.top);
    const LONG br = std::min(s.band.right, f.right), bb = std::min(s.band.bottom, f.bottom);
    LONG l = bl - f.left, t = bt - f.top, r = f.right - br, b = f.bottom - bb;

    // 2. Pixels of the cropped picture.
    const int64_t cw = int64_t(s.full.cx) - s.margins.left - s.margins.right;
    const int64_t ch = int64_t(s.full.cy) - s.margins.top - s.margins.bottom;
    const int64_t sw = f.right - f.left, sh = f.bottom - f.top;
    const bool sideways = (s.turns & 1) != 0;
    const int64_t hNum = sideways ? ch : cw, vNum = sideways ? cw : ch;
    l = Scale(l, hNum, sw);
    r = Scale(r, hNum, sw);
    t = Scale(t, vNum, sh);
    b = Scale(b, vNum, sh);

    // 3. Undo the mirrors; on a sideways picture the two mirrors trade places.
    int flip = s.flip & 3;
    if (sideways && (flip == 1 || flip == 2)) flip ^= 3;
    if (flip & 1) std::swap(t, b);
    if (flip & 2) std::swap(l, r);

    // 4. Undo the clockwise turns.
    LONG nl = l, nt = t, nr = r, nb = b;
    switch (s.turns & 3) {
    case 1: nl = t; nt = r; nr = b; nb = l; break;
    case 2: nl = r; nr = l; nt = b; nb = t; break;
    case 3: nl = b; nb = r; nr = t; nt = l; break;
    default: break;
    }

    // 5. Inside the current crop (keeps (2)).
    return RECT{s.margins.left + nl, s.margins.top + nt, s.margins.right + nr, s.margins.bottom + nb};
}

bool CanStepMargin(int value, int opposite, int size, bool up)
{
    const int64_t sum = int64_t(value) + opposite, limit = int64_t(size) - 1;
    return up ? sum < limit : sum <= limit;
}

bool MarginsFit(int first, int second, int size) { return int64_t(first) + second < int64_t(size) - 1; }
