// render/SummaryDrawing.h
// Small drawing helpers the individual summary's and the scrapbook's files
// share: a language string and a font's line height (the report fonts and
// the attribute context come with ReportFonts.h).
#ifndef KYV_RENDER_SUMMARYDRAWING_H
#define KYV_RENDER_SUMMARYDRAWING_H

#include "afx/afx.h"
#include "render/ReportFonts.h"
#include "text/TextHelpers.h"

#include <windows.h>

#include <cstdlib>

namespace summarydraw {

using texthelp::Str;

// The selected font's height less its internal leading, logical units.
inline int FontHeight(CDC* pDC)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return std::abs(tm.tmHeight - tm.tmInternalLeading);
}

} // namespace summarydraw

#endif
