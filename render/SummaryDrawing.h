// render/SummaryDrawing.h
// Small drawing helpers the individual summary's and the scrapbook's files
// share: a language string, the attribute context of a report context, a
// font's line height and a report font of a character height.
#ifndef KYV_RENDER_SUMMARYDRAWING_H
#define KYV_RENDER_SUMMARYDRAWING_H

#include "afx/afx.h"
#include "text/TextHelpers.h"

#include <windows.h>

#include <cstdlib>

namespace summarydraw {

using texthelp::Str;

inline HDC AttribDC(CDC* pDC) { return pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC; }

// The selected font's height less its internal leading, logical units.
inline int FontHeight(CDC* pDC)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return std::abs(tm.tmHeight - tm.tmInternalLeading);
}

// A font of the character height (logical units), default character set.
inline HFONT MakeFont(int height, int weight, bool italic, BYTE family, const wchar_t* face)
{
    return ::CreateFontW(-height, 0, 0, 0, weight, italic ? TRUE : FALSE, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, (BYTE)(family | DEFAULT_PITCH), face);
}

} // namespace summarydraw

#endif
