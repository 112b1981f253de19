// reports/framework/ListPrintObject.h
// CListPrintObject: the printable base of the entry lists of the Lists tab.
// It owns the three list fonts (body, heading, title), three rule pens, the
// text columns of the current layout, the printer's page and one RTF
// document that collects the report when it is printed to a file. It draws
// in MM_HIENGLISH: one unit is 0.001 inch and y grows upward, so positions
// down the page are negative.
// Invariants:
//  (1) the drawing rectangle is the physical paper of the printer the list
//      was laid out for, its origin at the printable area's corner (as the
//      printer's own origin), so the margins count from the paper's edges
//      whatever the paper size;
//  (2) the fonts are built only while fontsWanted is set (the preparation of
//      a run); measuring and printing use the same fonts;
//  (3) rules move y down by 50 (double rule, rule) or 100 (heavy rule)
//      whether or not anything is drawn.
// Calls: the printer defaults of the application, the report settings
// (LstRpt margins, list fonts), the page metrics, the RTF document.
#ifndef KYV_REPORTS_FRAMEWORK_LISTPRINTOBJECT_H
#define KYV_REPORTS_FRAMEWORK_LISTPRINTOBJECT_H

#include "afx/Print.h"
#include "base/ScopedHandles.h"
#include "reports/rtf/RTFDocument.h"
#include "views/PrintObject.h"

#include <memory>
#include <vector>

// One column of text: its edges, alignment and its own cursor.
class CListColumn {
public:
    CListColumn(int left, int right, int alignment) : m_left(left), m_right(right), m_alignment(alignment), m_x(left) {}
    CString m_heading;        // every list of the Lists tab leaves it empty
    int m_left, m_right;      // 0.001 inch
    int m_alignment;          // 0 left, 1 centred, 2 right
    int m_x;                  // where the next text piece starts
    int m_y = 0;              // top of the next line in this column
};

class CListPrintObject : public CPrintObject {
public:
    explicit CListPrintObject(void* owner = nullptr);
    ~CListPrintObject() override;

    // ---- Print hooks ----
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return 1; }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {}
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;

    // ---- Slots ----
    virtual void SetupFonts();
    virtual int DrawDoubleRule(CDC* pDC, CPrintInfo* pInfo, int measureOnly);
    virtual int DrawRule(CDC* pDC, CPrintInfo* pInfo, int measureOnly);
    virtual int DrawHeavyRule(CDC* pDC, CPrintInfo* pInfo, int measureOnly);
    virtual void PrintPageHeader(CDC* pDC, CPrintInfo* pInfo, int measureOnly) {}

    // Attaches the default printer to the context and takes the page, the
    // orientation, the RTF page settings from it; then prepares the first
    // page. Nothing without a default printer.
    void SetupPrinterMetrics(CDC* pDC, CPrintInfo* pInfo);
    // The list margins applied to the drawing rectangle; y at its top.
    void PreparePage(CDC* pDC, CPrintInfo* pInfo);
    // Four values of 0.001 inch in twips.
    static RECT ToTwips(const RECT& r);

    // ---- Columns ----
    void AddColumn(CListColumn* column) { m_columns.emplace_back(column); }
    CListColumn* GetColumn(int i) const { return i >= 0 && i < (int)m_columns.size() ? m_columns[(size_t)i].get() : nullptr; }
    int GetColumnCount() const { return (int)m_columns.size(); }
    void DeleteColumns() { m_columns.clear(); }
    void ResetColumns(int y);
    // The smallest y over all columns; 0 without columns.
    int GetLowestColumnTop() const;

    // ---- Fonts ----
    void AddFont(HFONT font) { m_fonts.emplace_back(font); }
    void ClearFonts() { m_fonts.clear(); }
    HFONT GetFont(int i) const { return i >= 0 && i < (int)m_fonts.size() ? m_fonts[(size_t)i].Get() : nullptr; }

    // 1 when y (0: the current y) lies below the drawing rectangle's bottom.
    int IsPastPageBottom(CPrintInfo* pInfo, int y) const;

    bool IsRtfMode() const { return m_bPrintToFile && !m_bPreview; }
    bool DrawsOnDC() const { return !IsRtfMode(); }

    void* m_pOwner;
    std::vector<std::unique_ptr<CListColumn>> m_columns;
    int m_y = 0;                       // current position, 0.001 inch, negative downward
    CRTFDocument m_rtf;                // the document of print-to-file mode
    std::vector<scoped::Font> m_fonts; // 0 body, 1 heading, 2 title
    scoped::Pen m_thinPen, m_mediumPen, m_heavyPen;   // widths 2, 10, 40
    int m_bFontsWanted = 0;            // (2)
    int m_bPagesCounted = 0;
    int m_nPageCount = 0;
    int m_bPortrait = 1;
    // The paper, 0.001 inch, and the printable area's offset from its edges, (1).
    int m_paperWidth = 8500, m_paperHeight = 11000;
    int m_offsetX = 0, m_offsetY = 0;
    int m_bMetrics = 0;                // a printer's page was read
};

#endif
