// render/ReportFonts.h
// Small helpers of the report pages that lay out their own text: language
// strings (plain and as message templates), the context that measures, and
// report fonts made from the descriptions of section Font.
// Calls: the language library, the font description parser, GDI.
#ifndef KYV_RENDER_REPORTFONTS_H
#define KYV_RENDER_REPORTFONTS_H

#include "afx/AfxString.h"
#include "afx/Gdi.h"
#include "render/CollectedReport.h"   // AttribDC, the context that measures
#include "text/TextHelpers.h"

#include <initializer_list>
#include <string>

namespace reportfonts {

using texthelp::Str;   // the language string by id
// The string as a message template with the values as inserts 1, 2, ...
CString Inserts(UINT id, std::initializer_list<std::wstring> values);
inline CString Inserts(UINT id, long long value) { return Inserts(id, {std::to_wstring(value)}); }

// A font description (face; weight; points) with its character height in
// 0.001 inch (points x 1000 / 72).
struct DescribedFont {
    explicit DescribedFont(const wchar_t* description, BYTE family = FF_DONTCARE);
    CString face;
    int points = 0, weight = 400, height = 0;
    BYTE italic = 0, family = FF_DONTCARE;
    HFONT Create() const;   // owned by the caller
};
inline int FontDescriptionHeight(const wchar_t* description) { return DescribedFont(description).height; }

} // namespace reportfonts

#endif
