// render/CustomReport.cpp
// See CustomReport.h. Keeps its invariants (1)-(5).
#include "render/CustomReport.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "collect/CustomReportCollect.h"
#include "db/model/ModelUtilities.h"
#include "lang/KyvRes.h"
#include "lang/ids/custompage.h"
#include "lang/ids/listreports.h"
#include "render/ListReports.h"
#include "reports/framework/CustomReportPage.h"
#include "reports/framework/ReportSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "ui/FontDescription.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"
#include "ui/ProfileSettings.h"

#include <algorithm>

namespace {

using texthelp::Str;

HDC AttribDC(CDC* pDC) { return pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC; }

int PointsOf(const std::wstring& description)
{
    CString face;
    int points = 10;
    ParseFontDescription(description.c_str(), face, &points);
    return points * 1000 / 72;
}

// A report font of the custom report: default pitch and family.
HFONT MakeFont(const std::wstring& description)
{
    CString face;
    int points = 10, weight = 400;
    BYTE italic = 0;
    ParseFontDescription(description.c_str(), face, &points, &weight, &italic);
    return ::CreateFontW(-(points * 1000 / 72), 0, 0, 0, weight, italic ? TRUE : FALSE, 0, 0, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

int AverageCharWidth(HDC dc)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    return std::max(1, (int)tm.tmAveCharWidth);
}

} // namespace

std::vector<CustomColumnPlace> CustomColumnLines(const std::vector<CustomReportColumn>& columns, int a, int width,
                                                 int& lines)
{
    std::vector<CustomColumnPlace> places;
    lines = 1;
    int x = 0, index = 0;
    for (const CustomReportColumn& c : columns) {
        const int w = std::max(0, (int)c.width) * a;
        if (x + w > width) {
            ++lines;
            x = 0;
            index = 0;
        }
        places.push_back(CustomColumnPlace{lines - 1, index, x, w});
        x += (std::max(0, (int)c.width) + 2) * a;
        ++index;
    }
    return places;
}

CCustomReport::CCustomReport() = default;

CCustomReport::~CCustomReport() = default;

CString CCustomReport::GetTitle() { return Str(IDS_CUSTOM_REPORT); }

void CCustomReport::LoadMargins() { LoadListMargins(m_margins); }

void CCustomReport::FreeData() { FreeCustomReportCollection(); }

void CCustomReport::FinishOutput(CDC* pDC, CPrintInfo* pInfo)
{
    FreeCustomReportCollection();
    WriteRtfFileAndOpen(pDC, pInfo);
}

int CCustomReport::CollectData(CPrintInfo*, int width, int height, CDC* pPrinterDC, int)
{
    const CSearchFilter* filter = GetDocumentSelection();
    const CBitArray* selection = filter ? filter->GetSet(CSearchFilter::kResultSet) : nullptr;
    if (!selection || filter->GetCount(CSearchFilter::kResultSet) <= 0) {
        ShowMessageId(IDS_CUSTOM_NO_SELECTION, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    m_layout = CustomReportContextLayout();   // keeps (1)
    if (m_layout.columns.empty()) {
        ShowMessageId(IDS_CUSTOM_NO_COLUMNS, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    const int Pt = PointsOf(GetFontListTitle()), Ph = PointsOf(GetFontListHead()), Pb = PointsOf(GetFontListBody());
    const HDC dc = AttribDC(pPrinterDC);
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    {
        scoped::Font body(MakeFont(GetFontListBody()));
        scoped::Select sel(dc, body.Get());
        m_charWidth = AverageCharWidth(dc);
    }
    ::SetMapMode(dc, oldMode);
    const int a = m_charWidth;
    for (CustomReportColumn& c : m_layout.columns)
        if (c.fieldId == kFieldNotes && c.width * a > width)
            c.width = std::max(1, width / a - 5);
    int k = 1;
    CustomColumnLines(m_layout.columns, a, width, k);
    const int recordLines = k == 1 ? 1 : k + 1;
    const int rowHeight = recordLines * (Pb * 6 / 5);
    const int perPage = rowHeight > 0 ? (height - k * Ph - Pt - 500) / rowHeight : 0;
    if (perPage < 1) {
        // keeps (5): a page of no records would never advance.
        ShowMessageId(IDS_LSTR_NO_ROOM, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int pages = CollectCustomReport(*selection, m_layout, perPage);
    if (pages == 0)
        FreeCustomReportCollection();
    return pages;
}

void CCustomReport::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CReport::OnBeginPrinting(pDC, pInfo);
    if (m_bResourcesCreated)
        return;
    m_titleFont.Reset(MakeFont(GetFontListTitle()));
    m_headFont.Reset(MakeFont(GetFontListHead()));
    m_bodyFont.Reset(MakeFont(GetFontListBody()));
    m_shadeBrush.Reset(::CreateSolidBrush(GetReportsShadeColor()));
    m_bResourcesCreated = 1;
}

void CCustomReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hDC || !pInfo)
        return;
    const int page = (int)pInfo->m_nCurPage;
    UINT lastPage = pInfo->GetToPage();
    if (lastPage == 0 || lastPage > pInfo->GetMaxPage())
        lastPage = pInfo->GetMaxPage();
    int64_t P = GetCustomReportPageOffset(page);
    int64_t perPage = 0;
    ReadCustomReportRecord(1, &perPage, nullptr);
    if (P >= 0 && perPage > 0) {
        const HDC dc = pDC->m_hDC;
        LoadMargins();
        PrintableAreaRecord area{};
        GetPrintableArea(AttribDC(pDC), m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 0);
        SetRtfPageFromPrinter(pDC);
        const int L = area.x, R = area.x + area.width, T = -area.y, F = 230 - area.y - area.height;
        const bool shade = GetOptions().m_nShading != 0 && !(pInfo->m_bPreview && GetHideShade());   // keeps (4)
        const int Pt = PointsOf(GetFontListTitle()), Ph = PointsOf(GetFontListHead()), Pb = PointsOf(GetFontListBody());
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);

        HGDIOBJ before = ::SelectObject(dc, m_titleFont.Get());
        const CString title = m_layout.name.IsEmpty() ? GetTitle() : m_layout.name;
        OutputHeaderText(pDC, (L + R - GetStringExtent(pDC, title).cx) / 2, T - 1, title);
        const int a = m_charWidth;
        int lines = 1;
        const std::vector<CustomColumnPlace> places = CustomColumnLines(m_layout.columns, a, R - L, lines);

        // Headings: each heading line its own column layout.
        ::SelectObject(dc, m_headFont.Get());
        const int Hh = Ph * 6 / 5;
        int y = T - Pt - 150;
        int line = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            const CustomColumnPlace& c = places[i];
            while (line < c.line) {
                EndRtfColumnLayout(pDC, true);
                y -= Hh;
                ++line;
            }
            const int x = L + c.x;
            const RECT box{x, y, x + c.width, y - Hh * 6 / 5};
            OutputColumnHeaderFitted(c.index, L'l', x, x + c.width, pDC, x, y, box, m_layout.columns[i].caption);
        }
        EndRtfColumnLayout(pDC, true);
        AddRtfPageHeader(pDC, pInfo, true);
        y -= Hh;
        MoveToDCOnly(pDC, L, y - 60);
        LineToDCOnly(pDC, R, y - 60);
        MoveToDCOnly(pDC, L, y - 30);
        LineToDCOnly(pDC, R, y - 30);

        // The footer before the rows (an RTF file wants it there).
        MoveToDCOnly(pDC, L, F);
        LineToDCOnly(pDC, R, F);
        const CString today = GetTodayText();
        OutputFooterText(pDC, (L + R - GetStringExtent(pDC, today).cx) / 2, F - 50, today);
        CString number;
        number.Format(Str(IDS_CHART_PAGE), page);
        OutputPageNumber(pDC, R - GetStringExtent(pDC, number).cx, F - 50, number);
        OutputRtfHeaderFooter(pDC, pInfo);

        // Rows.
        ::SelectObject(dc, m_bodyFont.Get());
        const int Hb = Pb * 6 / 5;
        y -= 120;
        const int size = GetCustomReportRowSize();
        uint8_t row[kCustomRowMax];
        for (int64_t k = 1; k <= perPage; ++k, P += size) {
            int64_t at = P;
            if (!ReadCustomReportRecord(0, &at, row))
                break;
            const int32_t rin = (int32_t)GetU32LE(row), code = (int32_t)GetU32LE(row + 4);
            if (shade) {
                if (lines == 1 && (k - 1) % 6 > 2)
                    FillRectDCOnly(pDC, RECT{L, y, R, y - Hb}, m_shadeBrush.Get());
                else if (lines > 1 && k % 2 == 0)
                    FillRectDCOnly(pDC, RECT{L, y + Hb / 2, R, y - Hb / 2 - lines * Hb}, m_shadeBrush.Get());
            }
            if (!LoadCustomRowIndividual(rin)) {
                // keeps (3): its number, and on with the next row.
                CString n;
                n.Format(L"%ld", (long)rin);
                OutputColumnText(0, pDC, L, y, n);
                OutputRtfColumnRow(pDC, 0);
                y -= lines > 1 ? (lines + 1) * Hb : Hb;
                continue;
            }
            const bool marriage = code > 0 && LoadCustomRowMarriage(code / 100);
            int rowLine = 0;
            for (size_t i = 0; i < places.size(); ++i) {
                const CustomColumnPlace& c = places[i];
                while (rowLine < c.line) {
                    OutputRtfColumnRow(pDC, rowLine);
                    y -= Hb;
                    ++rowLine;
                }
                const CustomReportColumn& column = m_layout.columns[i];
                CString text;
                if (!IsMarriageField(column.fieldId))
                    text = BuildCustomReportColumns(CustomFieldRef::Of(column), false, 0).c_str();
                else if (marriage)
                    text = BuildCustomReportColumns(CustomFieldRef::Of(column), false, rin).c_str();
                const int x = L + c.x;
                OutputColumnTextFitted(c.index, pDC, x, y, RECT{x, y, x + c.width, y - Hb * 6 / 5}, text);
            }
            OutputRtfColumnRow(pDC, rowLine);
            y -= Hb;
            if (lines > 1)
                y -= Hb;   // a blank line after a record of several lines
        }
        ::SelectObject(dc, before);
    }
    if (IsRtfMode() && (UINT)page < lastPage)
        EndRtfPage();
}
