// render/CustomReport.cpp
// See CustomReport.h. Keeps its invariants (1)-(7).
#include "render/CustomReport.h"

#include "afx/ByteOrder.h"
#include "base/BitArray.h"
#include "collect/CustomReportCollect.h"
#include "db/model/ModelUtilities.h"
#include "lang/KyvRes.h"
#include "lang/ids/custompage.h"
#include "lang/ids/listreports.h"
#include "reports/framework/CustomReportLayout.h"
#include "reports/rtf/RTFColumns.h"
#include "reports/rtf/RTFText.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>
#include <cstdlib>

using reportfonts::Str;

namespace {

// A list font's character height (0.001 inch).
int HeightOf(const std::wstring& description) { return ParseReportFont(description).Height(); }

int AverageCharWidth(HDC dc)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    return std::max(1, (int)tm.tmAveCharWidth);
}

// One run of a cell's text in one style (0 plain, else a style code).
struct CustomCellRun {
    int style = 0;
    CString text;
};

// The runs of a tagged text: a tag whose style has a font switches to it
// (a closing tag back to plain), any other "<" is text.
std::vector<CustomCellRun> CustomCellRuns(const CString& text, const ReportStyleFonts& fonts)
{
    std::vector<CustomCellRun> runs;
    const int n = text.GetLength();
    int style = 0, start = 0;
    for (int i = 0; i < n;) {
        const int code = ParseStyleTag(text, i);
        if (code == 0 || !StyleFont(fonts, code)) {
            ++i;
            continue;
        }
        if (i > start)
            runs.push_back(CustomCellRun{style, text.Mid(start, i - start)});
        style = code > 0 ? code : 0;
        i += code > 0 ? 3 : 4;
        start = i;
    }
    if (n > start)
        runs.push_back(CustomCellRun{style, text.Mid(start)});
    return runs;
}

// The RTF codes that switch a row's text to a style from the row's own
// font, between the two ESC characters that let them through as RTF.
CString CustomStyleCodes(int style, const CReport::RtfFont& base)
{
    const bool italic = style == 1 ? !base.italic : base.italic != 0;
    const bool bold = style == 2 || base.bold != 0;
    return CString(L"\x1B") + (italic ? L"\\i" : L"\\i0") + (bold ? L"\\b " : L"\\b0 ") + L"\x1B";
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

// The custom report's fonts: default pitch and family.
CCustomReport::CCustomReport() : CListPageReport(FF_DONTCARE) {}

CCustomReport::~CCustomReport() = default;

CString CCustomReport::GetTitle() { return Str(IDS_CUSTOM_REPORT); }

void CCustomReport::FreeData() { FreeCustomReportCollection(Collected()); }

int CCustomReport::CollectData(CPrintInfo*, int width, int height, CDC* pPrinterDC, int)
{
    const CSearchFilter* filter = GetDocumentSelection();
    const CBitArray* selection = filter ? filter->GetSet(CSearchFilter::kResultSet) : nullptr;
    if (!selection || filter->GetCount(CSearchFilter::kResultSet) <= 0) {
        HostMessage(IDS_CUSTOM_NO_SELECTION, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    m_layout = CustomReportContextLayout();   // keeps (1)
    if (m_layout.columns.empty()) {
        HostMessage(IDS_CUSTOM_NO_COLUMNS, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    const int Pt = HeightOf(Settings().FontListTitle), Ph = HeightOf(Settings().FontListHead), Pb = HeightOf(Settings().FontListBody);
    const HDC dc = AttribDC(pPrinterDC);
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    {
        scoped::Font body(ListFont(Settings().FontListBody));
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
        HostMessage(IDS_LSTR_NO_ROOM, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int pages = CollectCustomReport(Collected(), *selection, m_layout, perPage, CollectHost());
    if (pages == 0)
        FreeCustomReportCollection(Collected());
    return pages;
}

void CCustomReport::CreateFonts()
{
    LOGFONTW lf{};
    if (!::GetObjectW(m_bodyFont.Get(), sizeof lf, &lf))
        return;
    LOGFONTW italic = lf, bold = lf;
    italic.lfItalic = lf.lfItalic ? 0 : 1;
    bold.lfWeight = std::min(900, 2 * (lf.lfWeight ? (int)lf.lfWeight : FW_NORMAL));
    m_bodyItalic.Reset(::CreateFontIndirectW(&italic));
    m_bodyBold.Reset(::CreateFontIndirectW(&bold));
}

int CCustomReport::StyledWidth(CDC* pDC, const CString& raw)
{
    if (!pDC || !pDC->m_hDC || raw.IsEmpty())
        return 0;
    const HDC dc = pDC->m_hDC;
    ReportStyleFonts fonts{m_bodyFont.Get(), m_bodyItalic.Get(), m_bodyBold.Get(), nullptr, 0};
    int width = 0;
    for (const CustomCellRun& r : CustomCellRuns(StripRtfEscape(raw), fonts)) {
        SelectStyleFont(dc, r.style, fonts);
        width += GetStringExtent(pDC, r.text).cx;
    }
    SelectStyleFont(dc, 0, fonts);
    return width;
}

void CCustomReport::OutputStyledCell(int key, CDC* pDC, int x, int y, const RECT& box, const CString& raw)
{
    if (!pDC || !pDC->m_hDC)
        return;
    const HDC dc = pDC->m_hDC;
    ReportStyleFonts fonts{m_bodyFont.Get(), m_bodyItalic.Get(), m_bodyBold.Get(), nullptr, 0};
    const std::vector<CustomCellRun> runs = CustomCellRuns(StripRtfEscape(raw), fonts);
    // Each run measured in its own font; when they do not fit together, the
    // run that overflows is cut with "…" and the rest left out. In an RTF
    // file the value goes whole: the word processor lays it out.
    std::vector<CustomCellRun> shown = IsRtfMode() ? runs : std::vector<CustomCellRun>();
    if (!IsRtfMode()) {
        int total = 0;
        for (const CustomCellRun& r : runs) {
            SelectStyleFont(dc, r.style, fonts);
            total += GetStringExtent(pDC, r.text).cx;
        }
        int room = std::abs(box.right - box.left);
        for (const CustomCellRun& r : runs) {
            SelectStyleFont(dc, r.style, fonts);
            const int w = GetStringExtent(pDC, r.text).cx;
            if (total <= room || w <= room - GetStringExtent(pDC, kCutMark).cx) {
                shown.push_back(r);
                total -= w;
                room -= w;
                continue;
            }
            shown.push_back(CustomCellRun{r.style, FitTextWithEllipsis(pDC, r.text, room, true)});
            break;
        }
    }
    if (IsRtfMode()) {
        SelectStyleFont(dc, 0, fonts);
        const RtfFont base = GetRtfFontOfDC(pDC);
        CString text;
        int style = 0;
        for (const CustomCellRun& r : shown) {
            if (r.style != style)
                text += CustomStyleCodes(r.style, base);
            style = r.style;
            text += r.text;
        }
        if (style != 0)
            text += CustomStyleCodes(0, base);
        (new CRTFReportColumnEntry(key, text))->AddToSorted(0, 0, m_rowEntries, 0);
        return;
    }
    for (const CustomCellRun& r : shown) {
        SelectStyleFont(dc, r.style, fonts);
        DrawClippedText(pDC, x, y, box, r.text);
        x += GetStringExtent(pDC, r.text).cx;
    }
    SelectStyleFont(dc, 0, fonts);
}

void CCustomReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hDC || !pInfo)
        return;
    const int page = (int)pInfo->m_nCurPage;
    int64_t P = GetCustomReportPageOffset(Collected(), page);
    int64_t perPage = 0;
    ReadCustomReportRecord(Collected(), 1, &perPage, nullptr);
    if (P >= 0 && perPage > 0) {
        const HDC dc = pDC->m_hDC;
        PrintableAreaRecord area{};
        PageArea(pDC, area);
        const int L = area.x, R = area.x + area.width, T = -area.y, F = 230 - area.y - area.height;
        const bool shade = Shaded(pInfo);   // keeps (4)
        const int Pt = HeightOf(Settings().FontListTitle), Ph = HeightOf(Settings().FontListHead), Pb = HeightOf(Settings().FontListBody);
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);

        HGDIOBJ before = ::SelectObject(dc, m_titleFont.Get());
        DrawTitle(pDC, L, R, T - 1, m_layout.name.IsEmpty() ? GetTitle() : m_layout.name);
        const int a = m_charWidth;
        int lines = 1;
        const std::vector<CustomColumnPlace> places = CustomColumnLines(m_layout.columns, a, R - L, lines);

        // The page's rows, read and their texts built once: the columns
        // are measured from them, then drawn from them.
        struct PageRow {
            int32_t rin = 0;
            bool loaded = false;
            std::vector<CString> texts;
        };
        const int size = GetCustomReportRowSize(Collected());
        auto readRows = [&](int64_t at, int64_t count) {
            std::vector<PageRow> out;
            uint8_t record[kCustomRowMax];
            for (int64_t k = 1; k <= count; ++k, at += size) {
                int64_t offset = at;
                if (!ReadCustomReportRecord(Collected(), 0, &offset, record))
                    break;
                PageRow row;
                row.rin = (int32_t)GetU32LE(record);
                const int32_t code = (int32_t)GetU32LE(record + 4);
                row.loaded = LoadCustomRowIndividual(Collected(), row.rin);
                if (row.loaded) {
                    const bool marriage = code > 0 && LoadCustomRowMarriage(Collected(), code / 100);
                    for (const CustomReportColumn& column : m_layout.columns) {
                        CString text;
                        if (!IsMarriageField(column.fieldId))
                            text = BuildCustomReportColumns(Collected(), CustomFieldRef::Of(column), false, 0).c_str();
                        else if (marriage)
                            text = BuildCustomReportColumns(Collected(), CustomFieldRef::Of(column), false, row.rin)
                                       .c_str();
                        row.texts.push_back(text);
                    }
                }
                out.push_back(std::move(row));
            }
            return out;
        };
        const std::vector<PageRow> rows = readRows(P, perPage);
        // An RTF file has one set of columns for all its rows, laid out on
        // its first page: they are measured from every row of the report.
        const bool wholeReport = IsRtfMode() && page == 1;
        const std::vector<PageRow> measured =
            wholeReport ? readRows(GetCustomReportPageOffset(Collected(), 1), GetCustomReportRowCount(Collected()))
                        : std::vector<PageRow>();

        // The columns of each line measured from the captions and the
        // texts they hold on this page (keeps (7)): laid out as their
        // widths in characters say while everything fits, the last of a
        // line reaching to the right margin; otherwise the columns with room
        // to spare give it to those without, the notes giving way first.
        std::vector<CListColumnPlan> plans((size_t)lines);
        for (size_t i = 0; i < places.size(); ++i) {
            const CustomColumnPlace& c = places[i];
            const bool last = i + 1 == places.size() || places[i + 1].line != c.line;
            // In an RTF file a name, a place or a text wraps in its cell,
            // so a date keeps its whole width while they give way.
            const int32_t field = m_layout.columns[i].fieldId;
            const uint8_t kind = GetFieldKeyKind(field);
            plans[(size_t)c.line].Add(L + c.x, last ? R : L + c.x + c.width, L'l',
                                      field == kFieldNotes ||
                                          (IsRtfMode() && kind != kKeyDate && kind != kKeyNumber));
        }
        ::SelectObject(dc, m_headFont.Get());
        for (size_t i = 0; i < places.size(); ++i)
            plans[(size_t)places[i].line].Hold(places[i].index, GetStringExtent(pDC, m_layout.columns[i].caption).cx);
        ::SelectObject(dc, m_bodyFont.Get());
        // The word processor sets the texts in its own faces, a little wider
        // or narrower than the printer's: an RTF column keeps a twentieth
        // and half a character to spare, so that a date never wraps in its
        // cell.
        const auto spare = [&](int width) { return IsRtfMode() && width > 0 ? width + width / 20 + a / 2 : width; };
        for (const PageRow& row : wholeReport ? measured : rows)
            for (size_t i = 0; i < places.size() && i < row.texts.size(); ++i)
                plans[(size_t)places[i].line].Hold(places[i].index, spare(StyledWidth(pDC, row.texts[i])));
        for (CListColumnPlan& plan : plans)
            plan.Fit();
        auto left = [&](size_t i) { return plans[(size_t)places[i].line].Left(places[i].index); };
        auto right = [&](size_t i) { return plans[(size_t)places[i].line].Right(places[i].index); };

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
            const int x = left(i);
            const RECT box{x, y, right(i), y - Hh * 6 / 5};
            OutputColumnHeaderFitted(c.index, L'l', x, right(i), pDC, x, y, box, m_layout.columns[i].caption);
        }
        EndRtfColumnLayout(pDC, true);
        AddRtfPageHeader(pDC, pInfo, true);
        y -= Hh;
        DrawHeadingRules(pDC, L, R, y - 30);
        // The footer before the rows (an RTF file wants it there).
        DrawFooter(pDC, pInfo, L, R, F, page);

        // Rows.
        ::SelectObject(dc, m_bodyFont.Get());
        const int Hb = Pb * 6 / 5;
        y -= 120;
        int64_t k = 0;
        for (const PageRow& row : rows) {
            ++k;
            if (shade) {
                if (lines == 1 && (k - 1) % 6 > 2)
                    FillRectDCOnly(pDC, RECT{L, y, R, y - Hb}, m_shadeBrush.Get());
                else if (lines > 1 && k % 2 == 0)
                    FillRectDCOnly(pDC, RECT{L, y + Hb / 2, R, y - Hb / 2 - lines * Hb}, m_shadeBrush.Get());
            }
            if (!row.loaded) {
                // keeps (3): its number, and on with the next row.
                CString n;
                n.Format(L"%ld", (long)row.rin);
                OutputColumnText(0, pDC, L, y, n);
                OutputRtfTableRow(pDC, 0);
                y -= lines > 1 ? (lines + 1) * Hb : Hb;
                if (lines > 1 && IsRtfMode())
                    AddRtfSpace((long)lines * Hb * 1440 / 1000);
                continue;
            }
            int rowLine = 0;
            for (size_t i = 0; i < places.size(); ++i) {
                const CustomColumnPlace& c = places[i];
                while (rowLine < c.line) {
                    OutputRtfTableRow(pDC, rowLine);
                    y -= Hb;
                    ++rowLine;
                }
                // On paper a cell may use the gap before the next column
                // (half a character kept clear), the last cell of a line the
                // room up to the right margin: a text is cut only where that
                // is full. An RTF row's cells end at their columns.
                const int x = left(i);
                const bool last = i + 1 == places.size() || places[i + 1].line != c.line;
                const int edge = IsRtfMode() ? right(i) : last ? R : left(i + 1) - a / 2;
                OutputStyledCell(c.index, pDC, x, y, RECT{x, y, std::max(edge, right(i)), y - Hb * 6 / 5}, row.texts[i]);
            }
            OutputRtfTableRow(pDC, rowLine);
            y -= Hb;
            if (lines > 1) {
                // A blank line after a record of several lines, in an RTF
                // file too, where the rows would otherwise follow one another.
                y -= Hb;
                if (IsRtfMode())
                    AddRtfSpace((long)Hb * 1440 / 1000);
            }
        }
        ::SelectObject(dc, before);
    }
    EndPage(pInfo, page);
}
