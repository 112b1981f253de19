// media/CropGeometry.h
// The window-free arithmetic of the crop-and-size dialog: mapping a rubber
// band drawn on the turned and mirrored picture back to crop margins of the
// unturned picture, and the limits that keep at least one unit of the
// picture between two opposite margins.
// The picture is shown as crop, then mirror (flip mode 1 top to bottom,
// 2 left to right, 3 both), then quarter turns clockwise; the mapping undoes
// these in reverse order.
// Invariants:
//  (1) margins are pixels of the unturned, unmirrored picture (left, top,
//      right, bottom of RECT);
//  (2) a second selection is taken inside the first: the result is the
//      current margins plus the new band's margins.
#ifndef KYV_MEDIA_CROPGEOMETRY_H
#define KYV_MEDIA_CROPGEOMETRY_H

#include <windows.h>

struct CropSelection {
    RECT fitted;      // where the shown picture lies on screen
    RECT band;        // the normalised rubber band
    SIZE full;        // pixels of the whole unturned picture
    RECT margins;     // current margins, keeps (1)
    int turns;        // 0-3 quarter turns clockwise
    int flip;         // flip mode 0-3
};

// The new margins (keeps (1) and (2)).
RECT MapSelectionToMargins(const CropSelection& s);

// Whether a margin field may step (up: one unit more; down: one unit less)
// given the opposite field, both in the fields' scaled unit, and the
// picture's size along that axis in the same unit: stepping up needs the
// two to stay under size - 1 before the step, stepping down at most that.
bool CanStepMargin(int value, int opposite, int size, bool up);
// Whether typed margins of one axis leave enough of the picture.
bool MarginsFit(int first, int second, int size);

#endif
