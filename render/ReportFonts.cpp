// render/ReportFonts.cpp
// Report strings and fonts (see ReportFonts.h).
#include "render/ReportFonts.h"

#include "reports/framework/Report.h"
#include "text/ScriptText.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"

#include <algorithm>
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

} // namespace reportfonts

HFONT MakeReportFont(int height, int weight, bool italic, BYTE family, const wchar_t* face)
{
    return ::CreateFontW(-height, 0, 0, 0, weight, italic ? TRUE : FALSE, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, (BYTE)(family | DEFAULT_PITCH), face);
}

ReportFontSpec ParseReportFont(const wchar_t* description, int leastPoints)
{
    ReportFontSpec f;
    ParseFontDescription(description, f.face, &f.points, &f.weight, &f.italic);
    if (leastPoints > 0 && f.points <= 0)
        f.points = leastPoints;
    return f;
}

CString ReportFace(const COptions& options)
{
    const CString& face = options.GetAlternativeFace(false);
    return face.IsEmpty() ? CString(L"Arial") : face;
}

int BaselineAboveRule(CDC* pDC, int designed, int penWidth)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    // Half the stroke lies above the rule's line; the descender's foot
    // stays a little (0.005 inch) above that.
    return std::max(designed, std::abs((int)tm.tmDescent) + penWidth / 2 + 5);
}

CString FitTextWithEllipsis(CDC* pDC, const CString& text, int width, bool cut)
{
    if (!cut && (text.IsEmpty() || CReport::GetStringExtent(pDC, text).cx <= width))
        return text;
    // Measured on the context the page measures and draws on.
    return CutWithEllipsis(pDC->m_hDC, text, width, kCutMark);
}
