// edit/EditScreenRules.cpp
// See EditScreenRules.h.
#include "edit/EditScreenRules.h"

#include <algorithm>
#include <cwctype>

#include "db/model/Individual.h"
#include "text/NameUtils.h"

// Plain functions on strings and rectangles that keep no state, so they can be called in any
// order. The two name functions read a null pointer as empty text, and the placement function
// writes its out rectangle only once it has accepted the remembered one.
int IsBlankName(const wchar_t* name)
{
    for (const wchar_t* p = name ? name : L""; *p; ++p)
        if (*p != L'/' && !std::iswspace(*p))
            return 0;
    return 1;
}

CString NameWithPresetSurname(const wchar_t* oldName, const wchar_t* surname)
{
    CString given, oldSurname, suffix;
    SplitNameAtSlashes(CString(oldName ? oldName : L""), given, oldSurname, suffix);
    CString first, second, rest;
    // Only the given part is split into words. The old surname is dropped, because the preset
    // takes its place when the name is rebuilt, while the suffix is carried over.
    CIndividual::SplitNameByFirstSpace(given, first, second, rest);
    CString out;
    BuildGedcomName(out, first, second, rest, CString(surname ? surname : L""), suffix);
    return out;
}

bool PlaceRememberedRect(const RECT& remembered, const RECT& created, const RECT& work, RECT& out)
{
    const LONG width = remembered.right - remembered.left;
    const LONG createdWidth = created.right - created.left;
    const LONG createdHeight = created.bottom - created.top;
    if (width <= 0 || width < createdWidth)   // (2)
        return false;
    if (::EqualRect(&remembered, &created))
        return false;
    out = remembered;
    // At least the size the screen was made with (1).
    if (out.bottom - out.top < createdHeight)
        out.bottom = out.top + createdHeight;
    // Inside the work area, as far as it can hold the window (1).
    const LONG w = out.right - out.left, h = out.bottom - out.top;
    const LONG workW = work.right - work.left, workH = work.bottom - work.top;
    if (workW <= 0 || workH <= 0)
        return true;
    // Capping the size at the work area keeps the left and top edges visible: with work 0 to 1920,
    // a 400 wide window at 1800 moves to 1520, and a 2000 wide one starts at 0 and overhangs on
    // the right.
    const LONG left = std::max(work.left, std::min(out.left, work.right - std::min(w, workW)));
    const LONG top = std::max(work.top, std::min(out.top, work.bottom - std::min(h, workH)));
    out = {left, top, left + w, top + h};
    return true;
}
