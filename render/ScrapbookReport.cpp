// render/ScrapbookReport.cpp
// The scrapbook's report protocol, grid geometry, cell measurement and
// pages (see ScrapbookReport.h; keeps its invariants (1)-(3)).
#include "render/ScrapbookReport.h"

#include "afx/ByteOrder.h"
#include "base/CoreServices.h"
#include "base/Paths.h"
#include "collect/CollectProtocol.h"
#include "collect/ScrapbookCollect.h"
#include "db/engine/ChainGuard.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/summary.h"
#include "media/MediaItems.h"
#include "media/ScrapbookItems.h"
#include "render/ChartBox.h"
#include "render/SummaryDrawing.h"
#include "render/TextFitRule.h"
#include "reports/framework/ReportRun.h"
#include "reports/framework/StyleWrap.h"
#include "reports/rtf/RTFImage.h"
#include "reports/rtf/RTFParagraphs.h"
#include "ui/DcTextWidth.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>

using namespace summarydraw;

namespace {

// A font of an options description and its character height (a size of 0
// or less reads as 10 points).
HFONT DescribedFont(const CString& description, int& height)
{
    const ReportFontSpec f = ParseReportFont(description, 10);
    // A 12 point description gives 12 * 1000 / 72 = 166 thousandths of an inch; CreateResources
    // derives the line heights from this value.
    height = f.Height();
    return f.Create();
}


// The end of the line that starts at p, wrapped to width (no style tags).
const wchar_t* NextBreak(CDC* pDC, const wchar_t* p, int width)
{
    // Both limits are kept at 1 or more, so a narrow or inverted column never passes zero or a
    // negative width to the wrapper.
    return WrapStyledText(p, AttribDC(pDC), std::max(1, width), std::max(1, width / 80), nullptr);
}

} // namespace

// ---- Page records ----------------------------------------------------------------------------

bool ReadScrapbookPage(CCollection& c, int32_t index, ScrapbookPage& page)
{
    // A record holds four little-endian 32-bit fields at offsets 0, 4, 8 and 12 and four single
    // bytes at 16 to 19. The page is filled only after a successful read, so on false the caller's
    // values stay as they were.
    uint8_t rec[kScrapbookRecordSize] = {};
    if (!ReadScrapbookRecord(c, index, rec))
        return false;
    page.rin = (int32_t)GetU32LE(rec);
    page.pictureWidth = (int32_t)GetU32LE(rec + 4);
    page.pictureHeight = (int32_t)GetU32LE(rec + 8);
    page.page = (int32_t)GetU32LE(rec + 12);
    page.measured = rec[16];
    page.fileNameLine = rec[17];
    page.captionLines = rec[18];
    page.descriptionLines = rec[19];
    return true;
}

// Writes the same layout that ReadScrapbookPage takes apart; a field moved in one must move in the
// other.
bool WriteScrapbookPage(CCollection& c, int32_t index, const ScrapbookPage& page)
{
    uint8_t rec[kScrapbookRecordSize] = {};
    PutU32LE(rec, (uint32_t)page.rin);
    PutU32LE(rec + 4, (uint32_t)page.pictureWidth);
    PutU32LE(rec + 8, (uint32_t)page.pictureHeight);
    PutU32LE(rec + 12, (uint32_t)page.page);
    rec[16] = (uint8_t)page.measured;
    rec[17] = (uint8_t)page.fileNameLine;
    // Line counts have one byte each in the record. Without the cap a count of 300 would be stored
    // as 44 and later pages would lay out their cells differently.
    rec[18] = (uint8_t)std::min(255, page.captionLines);
    rec[19] = (uint8_t)std::min(255, page.descriptionLines);
    return WriteScrapbookRecord(c, index, rec) == 1;
}

// Follows the person's media chain by record number and keeps, in chain order, the items of type P
// or K that carry the scrapbook flag. That order decides the cell a picture lands in. A record
// that can't be read ends the walk, and the pictures found so far are still returned.
std::vector<std::unique_ptr<CMediaItem>> CScrapbookReport::LoadScrapbookPictures(int32_t rin)
{
    std::vector<std::unique_ptr<CMediaItem>> out;
    // The guard is built over the record numbers 1 to the highest media record, and the walk stops
    // as soon as it refuses a number.
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindMedia));
    for (int32_t n = FindMediaChainHead(GetMediaItemLink(rin, kKindIndividual)); n > 0 && guard.Visit(n);) {
        auto item = std::make_unique<CMediaItem>();
        if (K5_GetRecord(n, kKindMedia, RecordRef(item.get()), 0, kNavExact) != 1)
            break;
        // The next number is taken before the item is moved into the list or destroyed at the end
        // of this pass. The pointer link is cleared because the list alone owns the items.
        n = item->m_nNext;
        item->m_pNext = nullptr;
        if ((item->m_cType == 'P' || item->m_cType == 'K') && (item->m_nFlags & kMediaFlagScrapbook))
            out.push_back(std::move(item));
    }
    return out;
}

// ---- Protocol ------------------------------------------------------------------------------

CScrapbookReport::CScrapbookReport()
    : CPersonOrListReport(IDS_SCRAP_REPORT_TITLE,
                          {&ReportSettingsSnapshot::ScrapRptPageLM, &ReportSettingsSnapshot::ScrapRptPageTM,
                           &ReportSettingsSnapshot::ScrapRptPageRM, &ReportSettingsSnapshot::ScrapRptPageBM},
                          &ReportSettingsSnapshot::ScrapRptListOpt)
{
    m_bRtfFlow = true;   // captions flow with their pictures in table cells (AddRtfGridRow)
    LoadMargins();
}

CScrapbookReport::~CScrapbookReport() = default;

void CScrapbookReport::FreeData() { FreeScrapbookCollection(Collected()); }

int CScrapbookReport::CollectData(CPrintInfo*, int, int, CDC*, int)
{
    // Without a subject nothing is collected and the report has no pages.
    int32_t rin = 0;
    const CBitArray* set = nullptr;
    if (!Subjects(rin, set))
        return 0;
    // Uses the same floor of 1 as CreateResources, because RenderGridPage finds a page's first
    // picture by multiplying with the same grid size. Two across and three down make 6 pictures a
    // page.
    const int perPage = std::max(1, Settings().ScrapRptAcross) * std::max(1, Settings().ScrapRptDown);
    return PagesCollected(CollectScrapbook(Collected(), rin, perPage, set, CollectHost()));
}

// Copies the settings, makes the fonts and derives the grid from them. The order matters: the
// fonts give the title height, that gives the top of the grid, that the cell size, and the cell
// size the area MeasureCells may fill.
void CScrapbookReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    const HDC dc = AttribDC(pDC);
    // The printable area is taken in thousandths of an inch with y growing upward; the context's
    // former mode is put back right after it.
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    m_caption = Settings().ScrapRptCaption;
    m_descr = Settings().ScrapRptDescr;
    m_fn = Settings().ScrapRptFN;
    m_photoUse = Settings().ScrapRptPhotoUse;
    // Without captions the position is forced to 1, so no page moves its pictures down to make
    // room for a caption.
    m_capPos = m_caption ? Settings().ScrapRptCapPos : 1;
    // Keeps (1): no zero grid or picture size reaches a division.
    m_photoX = std::max(1, Settings().ScrapRptPhotoX);
    m_photoY = std::max(1, Settings().ScrapRptPhotoY);
    m_across = std::max(1, Settings().ScrapRptAcross);
    m_down = std::max(1, Settings().ScrapRptDown);
    m_box = Settings().ScrapRptBox;
    m_boxLine = Settings().ScrapRptBoxLine;
    m_boxCorner = Settings().ScrapRptBoxCorner;
    m_boxShade = Settings().ScrapRptBoxShade;
    m_boxShadow = Settings().ScrapRptBoxShadow;
    m_useName = Settings().ScrapRptUseName;
    m_suppressRin = Settings().ScrapRptSuppressRIN;
    m_pages = pInfo ? std::max(1, (int)pInfo->GetMaxPage()) : 1;

    const COptions& opt = Settings().Options;
    m_fPage.Reset(MakeReportFont(105, 500, false, FF_SWISS, ReportFace(Settings().Options)));
    int title = 0, caption = 0, fileName = 0, description = 0;
    m_fTitle.Reset(DescribedFont(opt.m_fonts[kFontScrapTitle], title));
    m_fCaption.Reset(DescribedFont(opt.m_fonts[kFontScrapCaption], caption));
    m_fFileName.Reset(DescribedFont(opt.m_fonts[kFontScrapFN], fileName));
    m_fDescription.Reset(DescribedFont(opt.m_fonts[kFontScrapDesc], description));
    // A line is 4/3 of the character height: 10 points give a height of 138 and a line of 184. The
    // floor of 1 keeps the line loops in MeasureCells using up height, so they end.
    m_captionLine = std::max(1, caption * 4 / 3);
    m_fileNameLine = std::max(1, fileName * 4 / 3);
    m_descriptionLine = std::max(1, description * 4 / 3);
    m_shade.Reset(::CreateSolidBrush(Settings().ReportsWallShadeColor));
    m_shadow.Reset(::CreateSolidBrush(Settings().ReportsWallShadowColor));
    m_pen.Reset(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));

    const bool titled = !Settings().ScrapRptTitlePrefix.empty() || !Settings().ScrapRptTitleSuffix.empty() || m_useName;
    // The title band is half as tall again when the report has one page, since no page number band
    // follows it then. Without prefix, suffix or name there is no band.
    m_titleHeight = titled ? (m_pages == 1 ? title * 3 / 2 : title) : 0;
    PrintableAreaRecord area{};
    GetPrintableArea(dc, m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 0);
    ::SetMapMode(dc, oldMode);
    SetRtfPageFromPrinter(pDC);
    m_left = area.x + 4;
    m_right = area.x + area.width - 4;
    // The area counts downward from the top of the paper while the page's y grows upward, so tops
    // and bottoms are negated and the bottom is the smaller number. The edges are drawn in by 4
    // units on each side.
    m_top = -area.y - 4;
    m_bottom = -(area.y + area.height) + 4;
    // The 200 units taken off in a report of several pages are the band in which RenderGridPage
    // writes the page number.
    m_gridTop = m_top - m_titleHeight - (m_pages > 1 ? 200 : 0);
    // The gaps of 200 between the columns are taken off before dividing: a width of 7000 with
    // three columns gives (7000 - 400) / 3 = 2200 and a column pitch of 2400.
    m_cellWidth = std::max(1, (m_right - m_left - 200 * (m_across - 1)) / m_across);
    m_columnPitch = m_cellWidth + 200;
    // Cell height and row pitch are negative because rows go down the page. A grid from -1000 to
    // -10000 with three rows gives (-9000 + 400) / 3 = -2866 and a pitch of -3066. The cap at -1
    // keeps the height from becoming zero or positive.
    m_cellHeight = std::min(-1, (m_bottom - m_gridTop + 200 * (m_down - 1)) / m_down);
    m_rowPitch = m_cellHeight - 200;
    // The box is called here without a pen or brushes, only for the text rectangle it leaves. With
    // boxes switched off the whole cell counts as text area.
    RECT text{0, 0, m_cellWidth, m_cellHeight};
    if (m_box)
        DrawChartBoxShape(this, pDC, 0, 0, m_cellWidth, m_cellHeight, m_boxLine, m_boxCorner, m_boxShadow, m_boxShade,
                          0, nullptr, &text, 0, nullptr, nullptr, 0, 0);
    m_measureWidth = std::abs((int)(text.right - text.left));
    m_measureHeight = std::abs((int)(text.top - text.bottom));
}

// ---- Measurement -------------------------------------------------------------------------------

int CScrapbookReport::CountWrappedLines(CDC* pDC, const CString& text, int width)
{
    // Counts with the font selected on the context, so the caller must select the text's own font
    // first.
    int lines = 0;
    const wchar_t* p = text.GetString();
    while (*p) {
        const wchar_t* next = NextBreak(pDC, p, width);
        // A break that makes no progress ends the count; otherwise the loop would never finish.
        if (next <= p)
            break;
        ++lines;
        p = next;
        // The first line break only closes the line just counted; each further pair stands for an
        // empty line. "A", two line breaks and "B" therefore count as three lines.
        if (p[0] == L'\r')
            p += p[1] == L'\n' ? 2 : 1;
        while (p[0] == L'\r' && p[1] == L'\n') {
            ++lines;   // an empty line
            p += 2;
        }
    }
    return lines;
}

// Finds one cell layout for all pictures of a person, so that their cells look alike on every
// page. The height is handed out by priority: one caption line, the file name, one description
// line, the picture, a second caption line, the other description lines, the other caption lines,
// and last a larger picture.
void CScrapbookReport::MeasureCells(ScrapbookPage& record, const std::vector<std::unique_ptr<CMediaItem>>& pictures,
                                    CDC* pDC)
{
    const HDC dc = AttribDC(pDC);
    record.measured = 1;
    record.fileNameLine = record.captionLines = record.descriptionLines = 0;
    record.pictureWidth = record.pictureHeight = 0;
    const int W = m_measureWidth;
    int H = m_measureHeight;
    int cmax = 0, dmax = 0;
    // The longest caption and the longest description among the pictures decide how many lines are
    // wanted; shorter texts leave their lines blank.
    for (const auto& item : pictures) {
        if (m_caption) {
            scoped::Select f(dc, m_fCaption.Get());
            cmax = std::max(cmax, CountWrappedLines(pDC, item->m_title, W));
        }
        if (m_descr) {
            scoped::Select f(dc, m_fDescription.Get());
            dmax = std::max(dmax, CountWrappedLines(pDC, item->m_note, W));
        }
    }
    if (m_caption && cmax && H >= m_captionLine) {
        record.captionLines = 1;
        H -= m_captionLine;
    }
    // File name and description each need a gap of 50 besides their line, and are left out when
    // the remaining height can't hold both.
    if (H > 50 && m_fn && H >= m_fileNameLine + 50) {
        record.fileNameLine = 1;
        H -= 50 + m_fileNameLine;
    }
    if (H > 50 && m_descr && dmax && H >= m_descriptionLine + 50) {
        record.descriptionLines = 1;
        H -= 50 + m_descriptionLine;
    }
    if (H <= 50)
        return;
    const int w = std::min(m_photoX, W);
    // The picture is narrowed to the cell and its height follows in proportion: 3000 by 2000 in a
    // cell 2200 wide becomes 2200 by 1466. The product is formed in 64 bits so that large sizes
    // don't overflow.
    const int ph = std::min({(int)((int64_t)m_photoY * w / m_photoX), m_photoY, m_measureHeight});
    if (ph > H - 50) {
        // A picture that is too tall takes all the height left but a gap of 50, and no further
        // text lines are added. With 200 or less to give, the cell gets no picture.
        if (H - 50 > 200) {
            record.pictureWidth = w;
            record.pictureHeight = H - 50;
        }
        return;
    }
    if (ph > 200) {
        record.pictureWidth = w;
        record.pictureHeight = ph;
        H -= 50 + ph;
    }
    // The second caption line comes before the rest of the description, but only if the first one
    // found room.
    if (m_caption && cmax >= 2 && H >= m_captionLine && record.captionLines == 1) {
        ++record.captionLines;
        H -= m_captionLine;
    }
    while (m_descr && record.descriptionLines < dmax && H >= m_descriptionLine) {
        ++record.descriptionLines;
        H -= m_descriptionLine;
    }
    while (m_caption && record.captionLines < cmax && H >= m_captionLine) {
        ++record.captionLines;
        H -= m_captionLine;
    }
    // Height still unused goes to the picture, which then may also take the full width. A 1000 by
    // 800 picture in a cell 2000 wide with 500 left becomes 2000 by 1300; the limit in proportion
    // would be 1600.
    if (m_photoUse && record.pictureHeight) {
        record.pictureHeight += H;
        record.pictureWidth = W;
        record.pictureHeight = std::min(record.pictureHeight, (int)((int64_t)W * m_photoY / m_photoX));
    }
}

// ---- Texts ------------------------------------------------------------------------------------

void CScrapbookReport::RenderWrappedLines(CDC* pDC, int limit, int lineHeight, int left, int right, int top,
                                          const CString& text, bool centre)
{
    const wchar_t* const base = text.GetString();
    const wchar_t* p = base;
    // The counter stands for line positions, not for lines drawn: empty lines use up the limit
    // too, so the text never goes past the lines measured for it.
    for (int i = 0; *p && i < limit;) {
        const wchar_t* next = NextBreak(pDC, p, right - left);
        if (next <= p)
            break;
        const int n = WrappedLineLength(p, next);
        // Lines go down the page by subtraction, since y grows upward.
        const int y = top - i * lineHeight;
        if (n > 0) {
            if (centre) {
                const int w = GetTextExtentOnDC(pDC, p, n).cx;
                OutputTextLength(pDC, (left + right - w) / 2, y, p, n);
            } else {
                OutputTextRunStr(pDC, left, y, p, n);
            }
        }
        ++i;
        p = next;
        if (p[0] == L'\r')
            p += p[1] == L'\n' ? 2 : 1;
        while (p[0] == L'\r' && i < limit) {
            ++i;   // an empty line
            p += p[1] == L'\n' ? 2 : 1;
        }
    }
}

void CScrapbookReport::RenderFileName(CDC* pDC, int y, int left, int right, const CString& path)
{
    // Both the shortening of the path and the centring measure with the selected font, so the
    // caller selects the file name font first.
    wchar_t fitted[MAX_PATH + 1] = L"";
    FitPathToWidth(path.GetString(), fitted, AttribDC(pDC), std::max(1, right - left));
    const int w = GetStringExtent(pDC, fitted).cx;
    OutputText(pDC, (left + right - w) / 2, y, fitted);
}

// ---- The flowing RTF page ---------------------------------------------------------------------

namespace {

// There are 1440 twips to an inch, so 2500 thousandths give 3600. The sign is dropped because cell
// heights and row pitches are negative.
int Twips(int thousandths) { return (int)((long long)std::abs(thousandths) * 1440 / 1000); }

} // namespace

void CScrapbookReport::AddRtfHeading(CDC* pDC, const CString& title, const CString& pageText)
{
    // One paragraph as tall as the printed heading band: the title at the
    // left, the page number tabbed to the right edge of the grid.
    CRTFDocument* out = GetOutputDocument();
    // Indents and tab stops in RTF count from the page's left margin, while the grid's edges are
    // page positions; that is why the margin is subtracted from both below.
    const int left = PointToPage(pDC, POINT{m_left, 0}, true).x, right = PointToPage(pDC, POINT{m_right, 0}, true).x;
    // The negative line spacing asks for exactly that height, so the grid starts at the same place
    // whatever the title's font. It is at least 240 twips, a sixth of an inch.
    const std::wstring code = L"\\pard\\ql\\sl-" + std::to_wstring(std::max(240, Twips(m_top - m_gridTop))) +
                              L"\\slmult0\\li" + std::to_wstring(std::max(0, left - (int)out->m_nMarginLeft)) +
                              L"\\tqr\\tx" + std::to_wstring(std::max(0, right - (int)out->m_nMarginLeft)) + L" ";
    out->AddChild(new CRTFCode(code.c_str()));
    for (const auto& [font, text] : {std::pair<HFONT, CString>{m_fTitle.Get(), title}, {m_fPage.Get(), pageText}}) {
        if (text.IsEmpty())
            continue;
        // The RTF font is read from the context, so the font is selected just for that and the
        // former one put back.
        const HGDIOBJ old = ::SelectObject(pDC->m_hDC, font);
        const RtfFont f = GetRtfFontOfDC(pDC);
        ::SelectObject(pDC->m_hDC, old);
        // The tab belongs to the page number and not to the title, so the number stays at the
        // right edge even when the title is empty.
        if (font == m_fPage.Get())
            out->AddChild(new CRTFCode(L"\\tab "));
        out->AddChild(new CRTFText(StripRtfEscape(text), f.index, f.size, f.bold, f.italic, f.underline, 0, 0));
    }
    out->AddChild(new CRTFCode(L"\\par\r\n"));
}

// Writes one table row for the pictures from index first on. The row definition and the cells
// after it must agree in number, so gaps and places past the last picture are written as empty
// cells.
void CScrapbookReport::AddRtfGridRow(CDC* pDC, CPrintInfo*, int32_t rin, const ScrapbookPage& measure,
                                     const std::vector<std::unique_ptr<CMediaItem>>& pictures, size_t first,
                                     bool lastRow)
{
    CRTFDocument* out = GetOutputDocument();
    // The printed grid fills the page to its bottom margin; each row gives
    // the word processor a little of its height back for the borders it
    // adds, so that the page's rows stay on the page.
    const int cell = Twips(m_cellWidth), gap = Twips(m_columnPitch - m_cellWidth);
    // A cell height of -2866 is 4127 twips, and the row becomes 4067.
    const int height = std::max(240, Twips(m_cellHeight) - 60);
    const int inset = 60;   // twips between a cell's edge and its text
    // The row: the cells (framed when the boxes are) with the gaps between
    // them, as tall as the printed cells; the page's left margin as the
    // printed grid's.
    const int left = std::max(0, (int)PointToPage(pDC, POINT{m_left, 0}, true).x - (int)out->m_nMarginLeft);
    // The negative row height makes it exact, so long text can't stretch the row, and the keep
    // word stops a row from being split between two pages.
    std::wstring row = L"\\trowd\\trgaph" + std::to_wstring(inset) + L"\\trleft" + std::to_wstring(left) +
                       L"\\trrh-" + std::to_wstring(height) + L"\\trkeep";
    int right = left;
    // Framed cells in the printed boxes' line, shadow and shading.
    const std::wstring border =
        m_box ? ChartBoxCellWords(m_boxLine, m_boxShadow,
                                  m_boxShade ? out->GetColorIndex(Settings().ReportsWallShadeColor) : 0)
              : L"";
    // Each cell is defined by its right edge, so the edges add up from left to right. Cells of
    // 2200 with gaps of 200 end at 3168, 3456 and 6624 twips. The border words stand before the
    // edge of the cell they frame; gap cells get none.
    for (int c = 0; c < m_across; ++c) {
        if (c > 0) {
            right += gap;
            row += L"\\cellx" + std::to_wstring(right);
        }
        right += cell;
        row += border + L"\\cellx" + std::to_wstring(right);
    }
    out->AddChild(new CRTFCode(row.c_str()));
    auto text = [&](CRTFCell* target, HFONT font, const CString& t, const wchar_t* alignment) {
        if (t.IsEmpty())
            return;
        const HGDIOBJ old = ::SelectObject(pDC->m_hDC, font);
        const RtfFont f = GetRtfFontOfDC(pDC);
        ::SelectObject(pDC->m_hDC, old);
        target->AddChild(new CRTFCode(alignment));
        target->AddChild(new CRTFText(StripRtfEscape(t), f.index, f.size, f.bold, f.italic, f.underline, 0, 0));
        target->AddChild(new CRTFCode(L"\\par "));
    };
    for (int c = 0; c < m_across; ++c) {
        if (c > 0)
            out->AddChild(new CRTFCell);   // the gap
        auto* target = new CRTFCell;
        const size_t n = first + (size_t)c;
        if (n < pictures.size()) {
            const CMediaItem& item = *pictures[n];
            auto picture = [&] {
                if (!measure.pictureHeight)
                    return;
                RECT place{0, 0, measure.pictureWidth, -measure.pictureHeight};
                std::wstring file;
                // When no picture file results, the cell simply goes without a picture and its
                // texts still follow.
                if (RenderPictureFile(rin, kKindIndividual, pDC, place, 0, const_cast<CMediaItem*>(&item), file) !=
                    kDrawnPicture)
                    return;
                RtfPictureInfo info;
                // The goal sizes are divisors just below, so a picture without a usable size is
                // left out.
                if (!ProbeRtfPicture(file.c_str(), info) || info.goalWidth <= 0 || info.goalHeight <= 0)
                    return;
                auto* image = new CRTFEmbeddedImage;
                image->m_path = file.c_str();
                // The scale is a percentage of the picture's goal size: a place 2000 wide is 2880
                // twips, which against a goal of 1440 gives 200.
                image->m_nScaleX = std::max(1, Twips(place.right - place.left) * 100 / info.goalWidth);
                image->m_nScaleY = std::max(1, Twips(place.top - place.bottom) * 100 / info.goalHeight);
                target->AddChild(new CRTFCode(L"\\qc\\sb" + CString(std::to_wstring(inset).c_str()) + L" "));
                target->AddChild(image);
                target->AddChild(new CRTFCode(L"\\par\\sb0 "));
            };
            const bool captionAbove = m_capPos == 0;
            if (!captionAbove)
                picture();
            // In the flowing page the measured counts only decide whether a text appears; its
            // whole length goes into the cell and the word processor wraps it.
            if (m_caption && measure.captionLines)
                text(target, m_fCaption.Get(), item.m_title, L"\\qc ");
            if (captionAbove)
                picture();
            if (m_fn && measure.fileNameLine) {
                const HGDIOBJ old = ::SelectObject(pDC->m_hDC, m_fFileName.Get());
                wchar_t fitted[MAX_PATH + 1] = L"";
                // The path must be fitted with the file name font selected. The 100 units taken
                // off cover the insets at both sides, 60 twips each or about 83 units together.
                FitPathToWidth(GetMediaPathText(item, 0).GetString(), fitted, AttribDC(pDC),
                               std::max(1, m_cellWidth - 100));
                ::SelectObject(pDC->m_hDC, old);
                text(target, m_fFileName.Get(), fitted, L"\\qc ");
            }
            if (m_descr && measure.descriptionLines)
                text(target, m_fDescription.Get(), item.m_note, L"\\ql ");
        }
        out->AddChild(target);
    }
    out->AddChild(new CRTFCode(L"\\pard \\intbl \\row \\pard "));
    // Only rows with another one below get the space; after the last it would add height to a page
    // that is already full. The gap of 200 units becomes 288 twips.
    if (!lastRow) {
        // The printed gap between two rows of cells.
        const int between = std::max(20, Twips(m_rowPitch) - Twips(m_cellHeight));
        AddRtfSpace(between);
    }
}

// ---- Pages ------------------------------------------------------------------------------------

void CScrapbookReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    // Printed pages count from 1 and the collected records from 0.
    RenderFramedPage(pDC, pInfo, m_fTitle.Get(), [&](int page) { RenderGridPage(pDC, pInfo, page - 1); });
}

// Draws the page of one collected record. In RTF mode heading and grid go into the document as
// flowing text and table rows; otherwise everything is placed at fixed positions. A record that
// can't be read leaves the page without content.
void CScrapbookReport::RenderGridPage(CDC* pDC, CPrintInfo* pInfo, int index)
{
    const HDC dc = pDC->m_hDC;
    ScrapbookPage record;
    if (ReadScrapbookPage(Collected(), index, record)) {
        // The title: prefix, the person's name, suffix.
        CString prefix = Settings().ScrapRptTitlePrefix.c_str(), suffix = Settings().ScrapRptTitleSuffix.c_str();
        SpaceTitleAround(prefix, suffix, m_useName != 0);
        CString title = prefix;
        if (m_useName) {
            CIndividual ind;
            // If the person can't be read, the name is left out and prefix and suffix are still
            // printed.
            if (K5_GetRecord(record.rin, kKindIndividual, &ind, 0, kNavExact) == 1) {
                CDcTextWidth measure(AttribDC(pDC));
                // The name gets only the width that prefix and suffix leave, so the suffix isn't
                // pushed past the right edge.
                const int room = std::max(0, m_right - m_left - (int)GetStringExtent(pDC, prefix).cx -
                                                 (int)GetStringExtent(pDC, suffix).cx);
                title += fitrule::FitName(pDC, ind, m_suppressRin ? 0 : Settings().Options.m_nAppendVal, room);
            }
        }
        title += suffix;
        const bool flow = IsRtfMode();
        if (!title.IsEmpty() && !flow)
            OutputText(pDC, m_left, m_top, title);
        CString pageText;
        if (m_pages > 1) {
            ::SelectObject(dc, m_fPage.Get());
            const std::wstring number = std::to_wstring(std::max(1, record.page));
            const wchar_t* values[1] = {number.c_str()};
            AfxFormatStrings(pageText, Str(IDS_SCRAP_PAGE), values, 1);
            // Right aligned in the band of 200 units that CreateResources kept free above the
            // grid.
            if (!flow)
                OutputText(pDC, m_right - GetStringExtent(pDC, pageText).cx, m_gridTop + 200, pageText);
        }
        if (flow)
            AddRtfHeading(pDC, title, pageText);
        const std::vector<std::unique_ptr<CMediaItem>> pictures = LoadScrapbookPictures(record.rin);
        // The measurement lives in the record of the person's first page.
        const int first = index - std::max(0, record.page - 1);
        // The third page of a person at index 7 leads back to index 5. The person's number is
        // compared as well, so a measurement that belongs to someone else is never used.
        ScrapbookPage measure;
        if (ReadScrapbookPage(Collected(), first, measure) && measure.rin == record.rin) {
            // The person's first page to be drawn, whichever it is, measures and stores the
            // result; the others read it back and so share one layout.
            if (!measure.measured) {
                MeasureCells(measure, pictures, pDC);
                WriteScrapbookPage(Collected(), first, measure);
            }
            const size_t perPage = (size_t)m_across * (size_t)m_down;
            // Pictures are counted over all pages of the person: with 6 to a page, page 3 starts
            // at picture 12, counted from 0.
            size_t next = (size_t)std::max(0, record.page - 1) * perPage;
            if (flow) {
                for (int r = 0; r < m_down && next < pictures.size(); ++r, next += (size_t)m_across)
                    AddRtfGridRow(pDC, pInfo, record.rin, measure, pictures, next,
                                  r == m_down - 1 || next + (size_t)m_across >= pictures.size());
                // Moving to the end of the list makes the loops for fixed positions below do
                // nothing.
                next = pictures.size();
            }
            for (int r = 0; r < m_down && next < pictures.size(); ++r)
                for (int c = 0; c < m_across && next < pictures.size(); ++c, ++next) {
                    const CMediaItem& item = *pictures[next];
                    // The row pitch is negative, so a higher row number lies further down the
                    // page.
                    const int left = c * m_columnPitch + m_left, top = r * m_rowPitch + m_gridTop;
                    const int right = left + m_cellWidth, bottom = top + m_cellHeight;
                    RECT inner{left, top, right, bottom};
                    if (m_box)
                        DrawChartBoxShape(this, pDC, left, top, right, bottom, m_boxLine, m_boxCorner, m_boxShadow,
                                          m_boxShade, 0, m_pen.Get(), &inner, 1, m_shade.Get(), m_shadow.Get(), 0, 0);
                    // The box gives its text rectangle top-down; y grows upward here.
                    if (inner.top < inner.bottom)
                        std::swap(inner.top, inner.bottom);
                    const int h = measure.pictureHeight, w = measure.pictureWidth;
                    int textY = inner.top;
                    if (h) {
                        // Centres the picture: between 1000 and 3200 a width of 2000 starts at
                        // 1100.
                        const int x = (inner.right - w + inner.left) / 2;
                        // With the caption on top the picture moves down by the caption's lines
                        // and a gap of 50.
                        const int pictureTop =
                            m_capPos == 0 ? inner.top - measure.captionLines * m_captionLine - 50 : inner.top;
                        RECT rect{x, pictureTop, x + w, pictureTop - h};
                        OutputPictureAt(record.rin, pDC, rect, pInfo->m_bPreview ? 1 : 0, 0,
                                        const_cast<CMediaItem*>(&item), kKindIndividual);
                        textY = inner.top - h - 50;
                    }
                    if (m_caption && measure.captionLines) {
                        ::SelectObject(dc, m_fCaption.Get());
                        // A caption below starts 50 under the picture, or 50 under the top edge
                        // when the cell has no picture.
                        const int from = m_capPos == 0 ? inner.top : h ? inner.top - h - 50 : inner.top - 50;
                        RenderWrappedLines(pDC, measure.captionLines, m_captionLine, inner.left, inner.right, from,
                                           item.m_title, true);
                        // The caption's height is taken off wherever the caption stands, so the
                        // next text clears both. From -1000, with a picture of 1466 and two lines
                        // of 184 above it, the picture ends at -2884 and the text goes on at
                        // -2934.
                        textY -= 50 + measure.captionLines * m_captionLine;
                    }
                    if (m_fn && measure.fileNameLine) {
                        ::SelectObject(dc, m_fFileName.Get());
                        RenderFileName(pDC, textY, inner.left, inner.right, GetMediaPathText(item, 0));
                        textY -= 50 + m_fileNameLine;
                    }
                    if (m_descr && measure.descriptionLines) {
                        ::SelectObject(dc, m_fDescription.Get());
                        // The description comes last, left aligned, and is cut after the number of
                        // lines measured for the person.
                        RenderWrappedLines(pDC, measure.descriptionLines, m_descriptionLine, inner.left, inner.right,
                                           textY, item.m_note, false);
                    }
                }
        }
    }
}
