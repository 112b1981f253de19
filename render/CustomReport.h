// render/CustomReport.h
// CCustomReport: the custom report on the printer, in the preview and as
// an RTF file: the selection's individuals (one row per marriage when a
// marriage field is chosen) in the columns of the document's layout,
// columns that do not fit the page width wrapping onto further lines of
// the same record, in the headings as in the rows.
// Units: 0.001 inch, y upward.
// Invariants:
//  (1) the run works on its own copy of the layout: a column of notes
//      (field 6026) wider than the page is cut in the copy only, never in
//      the layout the user may save;
//  (2) the collector and the renderer lay the columns out by one function
//      (CustomColumnLines), so the lines a record takes are the lines the
//      page count was made with;
//  (3) a row whose individual cannot be loaded shows its record number and
//      the page goes on;
//  (4) shading is decided per page from its preview flag;
//  (5) a page with room for no record is refused with a message;
//  (6) a cell's style tags (notes) are drawn in the body's italic and
//      bold fonts and written as RTF italics and bold, never as tags; a
//      cell cut to its column ends in "…";
//  (7) a page's columns are measured from the captions and texts they
//      hold, in their fonts (base/ColumnPlan.h): a column's width in characters
//      is where it stands while every text fits, the last column of a line
//      reaching to the right margin; a text is cut only where the line
//      cannot hold every column's text, the notes giving way first. The
//      printed page and the RTF file cut alike.
// Calls: the report base, the custom report collector, the layout of the
// Reports sheet, the document's selection, the report settings.
#ifndef KYV_RENDER_CUSTOMREPORT_H
#define KYV_RENDER_CUSTOMREPORT_H

#include "base/ScopedHandles.h"
#include "render/ListReports.h"
#include "reports/framework/CustomReportLayout.h"

#include <vector>

// Where a column stands: its line within the record (from 0), its index
// on that line and its left edge from the page's left edge (0.001 inch).
struct CustomColumnPlace {
    int line = 0, index = 0, x = 0, width = 0;
};
// Lays the columns out in lines for a page width and an average character
// width a; the number of lines comes back in lines, keeps (2). A column
// that does not fit after the columns before it on its line (or not at
// all) starts a new line.
std::vector<CustomColumnPlace> CustomColumnLines(const std::vector<CustomReportColumn>& columns, int a, int width,
                                                 int& lines);

// On the list page frame (the list margins and fonts, title, rules, footer).
class CCustomReport : public CListPageReport {
public:
    CCustomReport();
    ~CCustomReport() override;

    CString GetTitle() override;
    void FreeData() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;

    const CCustomReportLayout& RunLayout() const { return m_layout; }

protected:
    void CreateFonts() override;

private:
    // A cell's text, its style tags drawn or written as styles, cut to the
    // rectangle's width, keeps (6).
    void OutputStyledCell(int key, CDC* pDC, int x, int y, const RECT& box, const CString& text);
    // The width of a cell's text with its styles, each run in its font.
    int StyledWidth(CDC* pDC, const CString& text);

    scoped::Font m_bodyItalic, m_bodyBold;   // the body font's styles
    CCustomReportLayout m_layout;     // the run's copy, keeps (1)
    int m_charWidth = 1;              // average body character width, 0.001 inch
};

#endif
