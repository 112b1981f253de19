// render/CollectedReport.cpp
// The collected reports' title and end of output, and their font helpers
// (see CollectedReport.h).
#include "render/CollectedReport.h"

#include "ui/FontDescription.h"

CString CCollectedReport::GetTitle()
{
    CString s;
    s.LoadString(m_titleId);
    return s;
}

void CCollectedReport::FinishOutput(CDC* pDC, CPrintInfo* pInfo)
{
    FreeData();
    WriteRtfFileAndOpen(pDC, pInfo);
}

ReportFontSpec ParseReportFont(const CString& description)
{
    ReportFontSpec f;
    ParseFontDescription(description, f.face, &f.points, &f.weight, &f.italic);
    return f;
}

HFONT MakeReportFont(int height, int weight, bool italic, BYTE family, const wchar_t* face)
{
    return ::CreateFontW(-height, 0, 0, 0, weight, italic ? TRUE : FALSE, 0, 0, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, (BYTE)(family | DEFAULT_PITCH),
                         face);
}
