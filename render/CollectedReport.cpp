// render/CollectedReport.cpp
// The collected reports' title, margins, resources and end of output (see
// CollectedReport.h).
#include "render/CollectedReport.h"

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "lang/ids/summary.h"
#include "render/ReportSelection.h"

#include <algorithm>

CCollectedReport::CCollectedReport(UINT titleId, const PageMarginFields& margins)
    : m_titleId(titleId), m_marginFields(margins)
{
}

CString CCollectedReport::GetTitle()
{
    CString s;
    s.LoadString(m_titleId);
    return s;
}

void CCollectedReport::LoadMargins() { LoadPageMargins(m_margins, Settings(), m_marginFields); }

int CCollectedReport::PagesCollected(int pages)
{
    // A negative count is treated like 0: -1 frees the data and returns 0, while 3 returns 3 and
    // keeps the data for the pages.
    if (pages <= 0)
        FreeData();
    return std::max(0, pages);
}

void CCollectedReport::RenderFramedPage(CDC* pDC, CPrintInfo* pInfo, HFONT titleFont,
                                        const std::function<void(int page)>& draw)
{
    if (!pDC || !pInfo)
        return;
    if (IsRtfMode())
        SetRtfPageFromPrinter(pDC);
    const HDC dc = pDC->m_hDC;
    const int page = (int)pInfo->m_nCurPage;
    // The previous font is kept so that titleFont does not stay selected: GDI cannot properly
    // delete a font that a context still holds.
    const HGDIOBJ before = ::SelectObject(dc, titleFont);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    draw(page);
    ::SelectObject(dc, before);
    EndRtfPageUnlessLast(pInfo, (UINT)page);
}

CPersonOrListReport::CPersonOrListReport(UINT titleId, const PageMarginFields& margins, int ReportSettingsSnapshot::*listOption)
    : CCollectedReport(titleId, margins), m_listOption(listOption)
{
}

bool CPersonOrListReport::Subjects(int32_t& rin, const CBitArray*& selection) const
{
    const bool list = ForList();
    selection = list ? ChosenIndividuals() : nullptr;
    rin = list ? 0 : Run().startRIN;
    // Only the source in use is tested: a list run succeeds with rin 0 if a selection exists,
    // while a person run with startRIN 0 gives false.
    return list ? selection != nullptr : rin > 0;
}

int CPersonOrListReport::ShouldCancel()
{
    // A run for the list without one would print nothing: say so.
    if (ForList() && !ChosenIndividuals()) {
        HostMessage(IDS_SUM_NO_SELECTION, MB_ICONEXCLAMATION);
        return 1;
    }
    // A run for the start person gets here even with startRIN 0; only Subjects reports that case.
    return 0;
}

// An override changes both the refusal in ShouldCancel and the selection that Subjects hands out.
const CBitArray* CPersonOrListReport::ChosenIndividuals() const { return GetReportSelection(); }
