// reports/framework/EntryListReport.h
// CEntryListReport: a list print object whose rows are line objects
// (CKyvListReportObject), each of which sorts, stores and prints itself.
// Preparing a run collects every line object into a temp-file store,
// measures it on the printer's context and records where each page
// starts; printing a page reads back that page's entries and lets each
// print itself, on the device context or, in print-to-file mode, as RTF
// objects of the list's document. CPagedEntryListReport sorts its entries
// (in blocks merged through files) before measuring them.
//
// Page starts: page n begins at the stored position of an entry and an
// offset into it (0.001 inch already shown on the pages before).
// Invariants:
//  (1) an entry that does not fit below the entries before it moves whole
//      to the next page; an entry taller than a page continues on the next
//      page from the first line that was not shown (every line is shown on
//      exactly one page);
//  (2) a line is drawn (or becomes RTF) only when it lies wholly inside the
//      page's entry area;
//  (3) a word wider than its column is broken between whole characters
//      (a surrogate pair is never split), so wrapping always progresses;
//  (4) texts of the family file never carry raw RTF: ESC is dropped from
//      them; the page number is an RTF field element of the program's own.
// Calls: the list print object, the temp-file object store and the paged
// object list of the record model, the script-aware text path, the RTF
// elements, the print progress dialog.
#ifndef KYV_REPORTS_FRAMEWORK_ENTRYLISTREPORT_H
#define KYV_REPORTS_FRAMEWORK_ENTRYLISTREPORT_H

#include "db/model/PagedObjectList.h"
#include "db/model/PersistentObject.h"
#include "db/model/TempFileObjectStore.h"
#include "reports/framework/ListPrintObject.h"
#include "reports/rtf/RTFText.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CEntryListReport;
class CPrintProgressDlg;
class IProgress;

// The base of every line object.
class CKyvListReportObject : public CPersistentObject {
    DECLARE_SERIAL(CKyvListReportObject)
public:
    CKyvListReportObject() = default;
    // Lays the entry out at the report's y and moves y below it; 1 when no
    // further entry is to start on this page.
    virtual int Print(CEntryListReport* report, CDC* pDC, CPrintInfo* pInfo, CRTFObject* container, int measureOnly)
    {
        return 0;
    }
};

// One RTF piece of a row being printed.
struct CListRowCell {
    int tab = 0;                       // twips from the paper's left edge
    int alignment = 0;                 // 0 left, 1 centred, 2 right
    std::unique_ptr<CRTFText> text;
    bool pageNumber = false;           // the page-number field follows the text
};

// One piece of a wrapped text.
struct LinePiece {
    std::wstring text;
    bool wrapped = false;              // the piece ended a line
    SIZE size{0, 0};
};
// The next piece of text from pos that fits width (measure gives a text's
// size), keeps (3); pos advances past it. Empty at the end of the text.
using TextMeasure = std::function<SIZE(const std::wstring&)>;
LinePiece NextLinePiece(const std::wstring& text, size_t& pos, int width, const TextMeasure& measure);

class CEntryListReport : public CListPrintObject {
public:
    explicit CEntryListReport(void* owner = nullptr);
    ~CEntryListReport() override;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void PrintPageHeader(CDC* pDC, CPrintInfo* pInfo, int measureOnly) override;

    // ---- Slots of the list kinds ----
    virtual void SetupColumns(CPrintInfo* pInfo) {}
    virtual int CollectEntries(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& cancel) { return 0; }
    virtual CKyvListReportObject* GetFirstEntry(LONGLONG position);
    virtual CKyvListReportObject* GetNextEntry();
    virtual UINT GetTitleId() { return 0; }
    virtual CString GetTabStops() { return CString(); }

    // Stores, measures and lets go of one entry, keeps (1).
    void AddEntry(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pageCount, CKyvListReportObject* entry);
    void SetPageStart(int page, int offset = 0);
    struct PageStart {
        bool valid = false;            // false: the page has none (the last page's end)
        LONGLONG position = -1;        // -1: from the first entry
        int offset = 0;                // 0.001 inch of the entry shown before
    };
    PageStart GetPageStart(int page) const;

    HFONT SelectFontKeepLogFont(CDC* pDC, HFONT font);
    // Lays a text into a column with word wrapping; lineHeight -1 measures
    // each piece.
    void PrintCellText(CDC* pDC, CListColumn* column, const CString& text, int start, int measureOnly, int endsLine,
                       int lineHeight = -1);
    void FinishRow(CDC* pDC, CRTFObject* container, int measureOnly, int y, int ruleUnder);
    void GetRtfFontAttributes(int& fontIndex, int& halfPoints, int& bold, int& italic, int& underline);
    void PrintHeaderCell(CDC* pDC, CPrintInfo* pInfo, CListColumn* column, const CString& text, int measureOnly,
                         int endsLine);
    void PrintPageNumber(CDC* pDC, CPrintInfo* pInfo, CListColumn* column, int measureOnly, int endsLine);
    // The height of a text on one line in the selected font.
    int MeasureLineHeight(CDC* pDC, const CString& text);
    // Draws one piece of a cell in its box on the device context.
    virtual void DrawCellPiece(CDC* pDC, const std::wstring& text, const RECT& box, int alignment);

    CTempFileObjectStore m_entries{TRUE};
    LONGLONG m_entryPosition = 0;
    std::map<int, PageStart> m_pageStarts;
    std::vector<CListRowCell> m_rowCells;
    CString m_lastTabSet;
    LOGFONTW m_logFont{};
    CRTFObject* m_pRtfHeader = nullptr;   // the header being built on page 1
    bool m_bRtfHeaderAdded = false;       // the document has stored it

protected:
    // The page's entry area, keeps (2): lines outside it are not shown;
    // the highest top of a line cut at the bottom is kept.
    void BeginEntryArea(int top, int bottom);
    void EndEntryArea() { m_bClip = false; }
    // The entry's start on the next page when it was cut (keeps (1)):
    // true with the new offset.
    bool ContinuationOffset(int offset, int& next) const;
    // Runs the entry's Print in the area from the page top with an offset.
    int PrintEntryAt(CKyvListReportObject* entry, CDC* pDC, CPrintInfo* pInfo, int pageTop, int offset,
                     int measureOnly);
    // Starts the next page while measuring: progress text, page set-up,
    // header; the page count grows and the page starts at the entry.
    void StartMeasuredPage(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int& pageCount, int offset);
    // Measures the entry from the top of fresh pages until it ends on one.
    void MeasureOnFreshPages(CKyvListReportObject* entry, CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg,
                             int& pageCount);
    // Measures one entry where the page stands: an entry alone on its page
    // and taller than it goes on over further pages; one cut elsewhere is
    // measured again from the top of fresh pages.
    void MeasureEntry(CKyvListReportObject* entry, CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg,
                      int& pageCount);

    bool m_bClip = false;
    int m_clipTop = 0, m_clipBottom = 0;
    int m_cutTop = 0;                     // highest top of a line cut at the bottom
    bool m_bCut = false;
    int m_pageTop = 0;                    // y below the header
    CDC m_measureDC;                      // the printer context of the preparation
};

class CPagedEntryListReport : public CEntryListReport {
public:
    explicit CPagedEntryListReport(void* owner = nullptr) : CEntryListReport(owner) {}
    CKyvListReportObject* GetFirstEntry(LONGLONG position) override;
    CKyvListReportObject* GetNextEntry() override;
    void AddSortedEntry(CKyvListReportObject* entry) { m_paged.Add(entry); }
    // Sorts, then measures every entry in order; the page count, 0 when
    // empty, the sort failed or the run was cancelled.
    int PaginateSorted(CDC* pDC, CPrintInfo* pInfo, CPrintProgressDlg* dlg, int sortProgress);

    CPagedObjectList m_paged{1000};
};

#endif
