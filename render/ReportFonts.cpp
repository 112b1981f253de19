// render/ReportFonts.cpp
// Report strings and fonts (see ReportFonts.h).
#include "render/ReportFonts.h"

#include "ui/FontDescription.h"

#include <vector>

namespace reportfonts {

CString Inserts(UINT id, std::initializer_list<std::wstring> values)
{
    std::vector<const wchar_t*> v;
    for (const std::wstring& s : values)
        v.push_back(s.c_str());
    CString out;
    AfxFormatStrings(out, Str(id), v.data(), (int)v.size());
    return out;
}

DescribedFont::DescribedFont(const wchar_t* description, BYTE fontFamily) : family(fontFamily)
{
    ParseFontDescription(description, face, &points, &weight, &italic);
    height = points * 1000 / 72;
}

HFONT DescribedFont::Create() const
{
    return ::CreateFontW(-height, 0, 0, 0, weight, italic ? TRUE : FALSE, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, (BYTE)(family | DEFAULT_PITCH), face);
}

} // namespace reportfonts
