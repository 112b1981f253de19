// render/ScrapbookReport.h
// CScrapbookReport: the scrapbook pictures of one person, or of each person
// of the selection, as a grid of Across x Down cells a page under a title
// with the person's name, on the printer, in the print preview and as an
// RTF file. A cell holds one picture with its caption (above or below it),
// its file name and its description, framed as a chart box when asked.
// All cells of a person share one measurement (the longest caption and
// description of the person's pictures decide the lines), made on the
// first page of the person that is drawn and kept in the collection's page
// record, so every later drawing (printing from the preview) uses it.
//
// Units: 0.001 inch, y upward; cell heights are negative.
// Invariants:
//  (1) the grid never divides by zero: Across, Down and the picture's
//      largest width and height are at least 1;
//  (2) page k of a person shows the person's scrapbook pictures
//      (k - 1) x Across x Down + 1 onward, in the order of the person's
//      multimedia list, whatever page was drawn before;
//  (3) every text, frame and picture goes through the report primitives.
// Calls: the report base, the scrapbook collector, the chart boxes, the
// multimedia items, the report settings.
#ifndef KYV_RENDER_SCRAPBOOKREPORT_H
#define KYV_RENDER_SCRAPBOOKREPORT_H

#include "base/ScopedHandles.h"
#include "render/CollectedReport.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCollection;
class CMediaItem;

// The page record's fields (see collect/ScrapbookCollect.h).
struct ScrapbookPage {
    int32_t rin = 0;
    int32_t pictureWidth = 0, pictureHeight = 0;   // 0.001 inch; height 0: no picture
    int32_t page = 0;                              // within the person, from 1
    int measured = 0, fileNameLine = 0, captionLines = 0, descriptionLines = 0;
};

class CScrapbookReport : public CPersonOrListReport {
public:
    CScrapbookReport();
    ~CScrapbookReport() override;

    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    void FreeData() override;

    // Page index + 1 (from 0) inside the collected pages' frame: the
    // title, the page number and the grid of cells.
    void RenderGridPage(CDC* pDC, CPrintInfo* pInfo, int index);
    // Fills the page record's measurement from the person's pictures.
    void MeasureCells(ScrapbookPage& record, const std::vector<std::unique_ptr<CMediaItem>>& pictures, CDC* pDC);
    // Lines of the text wrapped to width in the context's current font.
    int CountWrappedLines(CDC* pDC, const CString& text, int width);
    void RenderWrappedLines(CDC* pDC, int limit, int lineHeight, int left, int right, int top, const CString& text,
                            bool centre);
    void RenderFileName(CDC* pDC, int y, int left, int right, const CString& path);
    // In RTF mode the page's texts flow: the title and page number as a
    // paragraph as tall as the printed heading, each row of cells as a table row of the cells' height,
    // each cell holding its picture in the text and its caption, file name
    // and description as paragraphs below or above it, so that a caption
    // stays with its picture in the word processor.
    void AddRtfHeading(CDC* pDC, const CString& title, const CString& pageText);
    void AddRtfGridRow(CDC* pDC, CPrintInfo* pInfo, int32_t rin, const ScrapbookPage& measure,
                       const std::vector<std::unique_ptr<CMediaItem>>& pictures, size_t first, bool lastRow);

    // The person's scrapbook pictures in list order.
    static std::vector<std::unique_ptr<CMediaItem>> LoadScrapbookPictures(int32_t rin);

protected:
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;

private:
    int m_caption = 1, m_descr = 1, m_fn = 0, m_photoUse = 1, m_capPos = 1, m_photoX = 1000, m_photoY = 1000;
    int m_across = 2, m_down = 3, m_box = 1, m_boxLine = 0, m_boxCorner = 0, m_boxShade = 0, m_boxShadow = 0;
    int m_useName = 1, m_suppressRin = 1;
    int m_captionLine = 1, m_fileNameLine = 1, m_descriptionLine = 1, m_titleHeight = 0;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0, m_gridTop = 0;
    int m_cellWidth = 1, m_cellHeight = -1, m_columnPitch = 1, m_rowPitch = -1;
    int m_measureWidth = 0, m_measureHeight = 0;
    int m_pages = 1;

    scoped::Font m_fPage, m_fTitle, m_fCaption, m_fFileName, m_fDescription;
    scoped::Brush m_shade, m_shadow;
    scoped::Pen m_pen;
};

// Reads and writes a page record in the collection; false outside it.
bool ReadScrapbookPage(CCollection& c, int32_t index, ScrapbookPage& page);
bool WriteScrapbookPage(CCollection& c, int32_t index, const ScrapbookPage& page);

#endif
