// reports/framework/Report.h
// CReport: the base of every report the Reports dialog prints, previews or
// writes as an RTF file. It turns the views' print hooks into one protocol
// (load margins, maybe stop, collect once against the default printer, set
// page count and document title, draw page after page, free, write the
// file) and offers the drawing primitives every renderer draws through:
// each draws on the device context, or, when the report is printed to a
// file, adds RTF objects to the current page.
//
// Report state (views/PrintHost.h; kept by the application, read and set
// here): Idle; DialogPrint, DialogPreview and Preview runs; PrintFromPreview
// (started in the preview window) and PrintFromPreviewEnded; ReopenSheet.
// Invariants:
//  (1) a run collects once: a print started in the preview (PrintFromPreview) takes
//      the page count of the preview only while the preview's collection is
//      still held (the preview's end keeps it for that print);
//  (2) every run that was prepared ends with exactly one OnEndPrinting
//      (also an empty or refused run, with no device context);
//  (3) the document title is the report's title from collection to the end
//      of the run, then the family file's again;
//  (4) in RTF mode only one page's objects are held in the three page
//      lists; EndRtfPage moves them to the output document;
//  (5) texts handed to the primitives lose every ESC character: only the
//      report's own texts (page-number field) carry raw RTF;
//  (6) the RTF file is written beside itself and replaces the user's file
//      only when complete: a failed or cancelled write leaves the old file,
//      and a run that collected nothing (refused or declined) writes none.
//  (7) from a run's preparation to its end, a picture that cannot be
//      loaded is told once per individual, however many pages show it.
//  (8) a report whose texts flow (m_bRtfFlow) writes no text in a frame:
//      a page's texts become paragraphs in reading order, top to bottom
//      and left to right (a ruled table's row cell by cell), each word
//      once; only pictures keep a position;
//  (9) a report that collects owns its collection (CollectRun.h) and hands
//      it to its collectors and the pages that read it, so a collector
//      never sees another run's, and it goes with the report.
// (10) a run reads its settings once, when it starts collecting: every
//      collector and renderer of the run reads that snapshot, so a setting
//      written while the run collects or draws waits for the next run, and
//      a print started in a preview draws with the preview's settings.
// Units: drawing in 0.001 inch (MM_HIENGLISH, y negative down the page);
// RTF objects in twips from the paper's top-left corner.
// Calls: the views' print object, the RTF layer, the picture services,
// the script-aware text path, the program's message function.
#ifndef KYV_REPORTS_FRAMEWORK_REPORT_H
#define KYV_REPORTS_FRAMEWORK_REPORT_H

#include "afx/Print.h"
#include "db/model/RecordKinds.h"
#include "reports/rtf/RTFColumns.h"
#include "reports/rtf/RTFDocument.h"
#include "reports/framework/CollectRun.h"
#include "reports/framework/ReportRun.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "reports/framework/StyleTags.h"
#include "reports/rtf/RTFText.h"
#include "views/PrintHost.h"
#include "views/PrintObject.h"

#include <memory>
#include <string>
#include <vector>

class CMediaItem;

// The RTF words of a page break after a page of positioned objects: the
// empty paragraphs give the page's frames a paragraph of their page to
// stand on (without one the word processor moves them to the next page).
const wchar_t kRtfPageBreak[] = L"\\pard \\par \\pard \\par \\page \\par ";
// The page break between two pages of flowing text (a flowed page, or a
// page whose paragraphs the report wrote itself): a one-point empty
// paragraph that begins the next page, so a full page never spills an
// empty paragraph onto a page of its own.
const wchar_t kRtfFlowPageBreak[] = L"\\pard\\pagebb\\sl-20\\slmult0{\\fs2\\par}\r\n";

// ---- Report state and shared collection facts ------------------------------------
ReportState GetReportState();
void SetReportState(ReportState state);
// The page count of the last collection pass.
int GetSavedPageCount();
void SetSavedPageCount(int pages);

// Whether the program path names Word (any case, any folder).
bool IsWordProgram(const wchar_t* programPath);
// Opens a written RTF file in its associated program (after Word 97's
// settings are prepared when Word opens it); tests replace the opening
// (null: the shell's). Returns the previous hook.
using RtfOpenHook = void (*)(const wchar_t* path);
RtfOpenHook SetRtfOpenHook(RtfOpenHook hook);
// The active document's title: a report's title while it runs (the
// print job's name), then the family file's again.
void SetReportDocumentTitle(const CString& title);
void RestoreReportDocumentTitle();
// Writes the document to the path beside the user's file, puts it in place
// only when complete (a failed write is told and leaves the old file) and
// opens it in its program; the writer of every report file. The writing
// shows its progress through the run's host (in a progress window when the
// host gives none), and a failure is told to the host.
void WriteRtfDocument(CRTFDocument& document, const std::wstring& path, ICollectHost& host);

// The paper of a printer context in twips for an RTF file's page: the
// exact size of the paper-size code (DEVMODE) when the device's page is
// that paper in either orientation (to within 1/20 inch: the device gives
// it in whole dots, a driver may round it to points), else the device's
// physical page. Never the page in a mapping mode's units, which are
// scaled by the device's size in whole millimetres. {0, 0} without a
// resolution.
SIZE RtfPaperTwips(HDC dc, int paperCode);

// The print dialog of every report run: the printer cannot be changed,
// since the report was paginated for the default printer. Its caption
// names the report it prints ("Print - <report title>"), so a print
// started from a view's Print command says which report it is before
// anything reaches the printer.
class CReportPrintDialog : public CPrintDialog {
public:
    CReportPrintDialog();
    BOOL OnInitDialog() override;
    CString m_strReportTitle;   // the report's title; empty: the caption stays as it is
};

class CReport : public CPrintObject {
public:
    CReport();
    ~CReport() override;

    // ---- Print hooks ----
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The report's mapping (0.001 inch) is set here, before the page: the
    // print preview then maps it as the printer does.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- Report slots (subclasses) ----
    virtual CRTFDocument* GetOutputDocument() { return &m_output; }
    virtual int ShouldCancel() { return 0; }
    virtual CString GetTitle() { return CString(); }
    virtual void FreeData() {}
    // Pages collected, 0 when there is nothing to print.
    virtual int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) { return 0; }
    virtual void LoadMargins() {}
    // Writes the output document to the RTF path and opens it, keeps (6).
    virtual void WriteRtfFile(CDC* pDC, CPrintInfo* pInfo);
    // Text slots: the counted and the placed forms end in OutputText; the
    // "ignored" argument of the placed forms is the callers' and unused.
    virtual int OutputTextLengthAt(CDC* pDC, int ignored, int x, int y, const wchar_t* text, int length)
    {
        return OutputTextLength(pDC, x, y, text, length);
    }
    virtual int OutputTextAt(CDC* pDC, int ignored, int x, int y, const CString& text)
    {
        return OutputText(pDC, x, y, text);
    }
    virtual int OutputTextLength(CDC* pDC, int x, int y, const wchar_t* text, int length);
    virtual int OutputText(CDC* pDC, int x, int y, const CString& text);
    // Picture slots: the owner's primary picture (or the list's first item)
    // of record kind `kind` fitted into the rectangle; screen != 0 for a
    // preview. 0 drawn, 1 no picture, 2 the picture failed (told once).
    // OutputPictureAt takes the kind last, as the renderers pass it.
    virtual int OutputPictureAt(int32_t owner, CDC* pDC, const RECT& rect, int screen, int alignment,
                                CMediaItem* list, RecordKind kind)
    {
        return OutputPicture(owner, kind, pDC, rect, screen, alignment, list);
    }
    virtual int OutputPicture(int32_t owner, RecordKind kind, CDC* pDC, const RECT& rect, int screen, int alignment,
                              CMediaItem* list);
    virtual int OutputFooterText(CDC* pDC, int x, int y, const CString& text);
    virtual void OutputRtfHeaderFooter(CDC* pDC, CPrintInfo* pInfo);
    virtual void RenderPage(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void FinishOutput(CDC* pDC, CPrintInfo* pInfo) {}

    // Moves the current page's objects to the output document, then writes and opens.
    void WriteRtfFileAndOpen(CDC* pDC, CPrintInfo* pInfo);

    // ---- The run ----
    // The parameters of the run this report was made for (the factory sets
    // them before the object reaches the view).
    void SetRun(const ReportRunParams& run) { m_run = run; }
    const ReportRunParams& Run() const { return m_run; }
    // The host the run collects with and tells the user through: every run
    // is given one before it starts (the sheet's is the progress dialog's;
    // a run without a window hands one that shows nothing, CollectRun.h).
    // A run without a host is refused.
    void SetCollectHost(ICollectHost* host) { m_collectHost = host; }
    ICollectHost* CollectHost() const { return m_collectHost; }
    // Tells the user a message of the run (a string id or the text, MB_
    // flags) through the run's host, which shows it or keeps it and gives
    // the answer; the button pressed.
    int HostMessage(UINT textId, UINT type);
    int HostMessage(const CString& text, UINT type);
    // The collection the run owns, given by the report that collects when
    // it is made (keeps (9)); null for a report that collects nothing.
    void SetRunCollection(std::unique_ptr<CRunCollection> collection) { m_collection = std::move(collection); }
    CRunCollection* OwnedCollection() const { return m_collection.get(); }
    // The settings the run reads, keeps (10): taken from the store when a
    // run starts a collection (and on a read before any run started).
    const ReportSettingsSnapshot& Settings() const;

    // ---- Modes ----
    bool IsRtfMode() const { return m_bPrintToFile && !m_bPreview; }

    // ---- Coordinates and measuring ----
    POINT PointToPage(CDC* pDC, POINT pt, bool addOffset) const;
    RECT RectToPage(CDC* pDC, RECT rc, bool addOffset) const;
    static CSize GetStringExtent(CDC* pDC, const CString& text);
    static CSize GetTextExtentOnDC(CDC* pDC, const wchar_t* text, int length)
    {
        return GetStringExtent(pDC, CountedText(text, length));
    }
    static int RectWidth(const RECT& rect) { return rect.right - rect.left; }
    // Draws at (x, y) honouring the text alignment; 1, or 0 without a context.
    static int DrawTextAligned(CDC* pDC, int x, int y, const CString& text);
    struct RtfFont {
        int index = 0, size = 20, bold = 0, italic = 0, underline = 0;
    };
    RtfFont GetRtfFontOfDC(CDC* pDC);
    void GetPenOfDC(CDC* pDC, COLORREF& color, int& width) const;
    void GetBrushColorOfDC(CDC* pDC, COLORREF& color) const;

    // ---- Text primitives ----
    int OutputAlignedTextInRect(CDC* pDC, const CString& text, const RECT& rect, int alignment);
    int OutputHeaderText(CDC* pDC, int x, int y, const CString& text);
    int OutputPageNumber(CDC* pDC, int x, int y, const CString& text);
    CSize OutputTextRun(CDC* pDC, int x, int y, const CString& text);
    CSize OutputTextRunStr(CDC* pDC, int x, int y, const wchar_t* text, int length)
    {
        return OutputTextRun(pDC, x, y, CountedText(text, length));
    }
    CString FitTextToWidth(CDC* pDC, const RECT& rect, const CString& text);
    int OutputFittedText(CDC* pDC, int x, int y, const RECT& rect, const CString& text);
    int OutputFittedTextStr(CDC* pDC, int x, int y, const RECT& rect, const wchar_t* text, int length)
    {
        return OutputFittedText(pDC, x, y, rect, CountedText(text, length));
    }
    // The text word-wrapped to the rectangle's width (its left and right),
    // each line through OutputText from (x, y) down by the font's height;
    // the number of lines drawn.
    int OutputWrappedTextStr(CDC* pDC, int x, int y, const RECT& rect, const CString& text);
    // Outputs the run of a tagged text that starts at index in the fonts'
    // style in force (a tag switches the set's style and the DC's font); the
    // index after the run's closing or opening tag, 0 at the end.
    int OutputStyledText(CDC* pDC, int& x, int y, const CString& text, int index, ReportStyleFonts& fonts);
    // The first length characters of a tagged text, whole, from x at y,
    // begun in the given style of a copy of the set (the caller's set keeps
    // its style).
    void DrawStyledPiece(CDC* pDC, int x, int y, const wchar_t* text, int length, ReportStyleFonts fonts, BYTE style);

    // ---- Drawing primitives ----
    POINT MoveTo(CDC* pDC, int x, int y);
    int LineTo(CDC* pDC, int x, int y);
    int Rectangle(CDC* pDC, const RECT& rect);
    int RectangleXY(CDC* pDC, int left, int top, int right, int bottom);
    void FillRect(CDC* pDC, const RECT& rect, HBRUSH brush);
    void FillRgn(CDC* pDC, HRGN region, HBRUSH brush);
    int Arc(CDC* pDC, const RECT& box, POINT start, POINT end);
    int ArcXY(CDC* pDC, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
    {
        return Arc(pDC, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
    }
    // The path through the points (two or more) drawn as one line with the
    // context's pen, closed back to the first point when asked: on the
    // context a polyline, in RTF mode one shape, so its joins stay joined.
    int Polyline(CDC* pDC, const POINT* points, int count, bool closed);
    // In RTF mode: the picture as the page shows it at `place` (which it
    // may narrow), rendered into a temp file (`file`) kept until the report
    // ends, for a renderer that places the picture itself; the result of
    // the picture object (kDrawnPicture when the file holds it).
    int RenderPictureFile(int32_t owner, RecordKind kind, CDC* pDC, RECT& place, int alignment, CMediaItem* list,
                          std::wstring& file);
    POINT MoveToDCOnly(CDC* pDC, int x, int y);
    int LineToDCOnly(CDC* pDC, int x, int y);
    void FillRectDCOnly(CDC* pDC, const RECT& rect, HBRUSH brush);
    int RectangleDCOnly(CDC* pDC, const RECT& rect);
    int TextOutDCOnly(CDC* pDC, int x, int y, const CString& text);
    int TextOutDCOnlyStr(CDC* pDC, int x, int y, const wchar_t* text, int length)
    {
        return TextOutDCOnly(pDC, x, y, CountedText(text, length));
    }

    // ---- RTF pages ----
    // Body reports (summary, family group record, ordinance summary) set
    // it when they are made: in RTF mode their page's texts
    // then flow as paragraphs (keeps (8)), one paragraph per printed line,
    // the runs of a line joined where they touch and tabbed to their
    // places where they stand apart; where vertical lines or fills rule
    // the page as a table, its rows become table rows whose cells hold
    // their texts' lines, with the printed borders and fills; other rules
    // become one-point ruled paragraphs; pictures stay framed at their
    // places, written before the line they stand beside. The word processor reflows the text. The
    // scrapbook sets it too and writes its cells as table rows itself.
    // Charts and forms keep every text at its place on the page.
    bool m_bRtfFlow = false;
    RECT SetRtfPageFromPrinter(CDC* pDC);
    void AddRtfPageBreak(bool pageBreak);
    void EndRtfPage() { AddRtfPageBreak(true); }
    // An empty paragraph exactly twips high: the printed page's space
    // between two rows.
    void AddRtfSpace(long twips);
    // Ends the RTF page after a drawn page unless it is the last one printed
    // (the print range's end, or the last page when the range has none).
    void EndRtfPageUnlessLast(CPrintInfo* pInfo, UINT page)
    {
        UINT last = pInfo->GetToPage();
        if (last == 0 || last > pInfo->GetMaxPage())
            last = pInfo->GetMaxPage();
        if (IsRtfMode() && page < last)
            EndRtfPage();
    }

    // ---- Column tables ----
    int OutputColumnHeader(int key, wchar_t alignment, int left, int right, CDC* pDC, int x, int y,
                           const CString& text);
    int OutputColumnText(int key, CDC* pDC, int x, int y, const CString& text);
    // The same with the text cut to the rectangle's width in RTF mode, and
    // drawn clipped to the rectangle on a device context.
    int OutputColumnHeaderFitted(int key, wchar_t alignment, int left, int right, CDC* pDC, int x, int y,
                                 const RECT& rect, const CString& text);
    int OutputColumnTextFitted(int key, CDC* pDC, int x, int y, const RECT& rect, const CString& text);
    void EndRtfColumnLayout(CDC* pDC, bool keepPositions);
    void AddRtfPageHeader(CDC* pDC, CPrintInfo* pInfo, bool positionsKept);
    void OutputRtfColumnRow(CDC* pDC, int layout);
    // The row's values as one table row of the layout's columns, each
    // value whole in its cell, where the word processor wraps it: a cell
    // from its column's left edge to the next column's, the gap between
    // them kept clear inside it.
    void OutputRtfTableRow(CDC* pDC, int layout);
    // target: the output document or a header (anything taking children).
    void AddRtfColumnRowText(CDC* pDC, CRTFObject& target, const CRTFColumnLayout* layout,
                             CPersistentArray& entries);
    int FindColumnEntry(const CRTFReportObject& entry, int layout) const;

    // ---- Chart texts ----
    // The relationship indicator of an individual (see Report.cpp); the code.
    int GetRelationshipIndicator(CString& text, DWORD& flags, int32_t individual, int checkRelationships,
                                 int checkParentFamilies, int32_t parentsMarriage);
    // Draws the legend of the markers whose flags are set (device contexts
    // only; see ReportTexts.cpp): layout 0 one line, centred between x and
    // the right limit when it fits; layouts 1 and 2 the first and second
    // half, both starting at the limit less half the line. Nothing unless
    // drawAll (relationship markers) or extraMarker ("{+}") is set. The
    // width drawn, 0 when nothing.
    int DrawRelationshipLegend(CDC* pDC, int x, int y, HFONT markerFont, HFONT textFont, DWORD flags,
                               int rightLimit, int layout, int drawAll, int extraMarker);
    // Draws the form note (string 7156) at (x, y) in the report face, 0.085
    // inch high, on the device context in every mode; the renderer's font
    // stays selected. 1, or 0 without a device context.
    int DrawTextWithFont(CDC* pDC, int x, int y);
    // The width of the form note as DrawTextWithFont draws it, in the
    // context's units; 0 without a device context.
    int FormNoteWidth(CDC* pDC);


    int m_margins[4] = {0, 0, 0, 0};      // left, top, right, bottom, 0.001 inch (LoadMargins)
    CRTFDocument m_output;                // the RTF file being built
    CRTFDocument m_pageText;              // the current page's texts
    CRTFDocument m_pageDrawing;           // the current page's lines, rectangles, arcs
    CRTFDocument m_pagePictures;          // the current page's pictures
    int m_bRtfPageSet = 0;                // SetRtfPageFromPrinter has run
    int m_bResourcesCreated = 0;          // the subclass made its fonts and brushes
    HFONT m_hProbeFont = nullptr;         // the report font, selected to read the renderer's
    HPEN m_hProbePen = nullptr;
    HBRUSH m_hProbeBrush = nullptr;
    POINT m_current{0, 0};                // RTF mode's current position, twips
    CRTFColumnLayout* m_pPendingColumns = nullptr;     // the layout being defined
    std::vector<std::unique_ptr<CRTFColumnLayout>> m_layouts;   // finished layouts
    int m_nCurrentLayout = -1;            // the layout whose tab set was written last
    std::vector<std::unique_ptr<CRTFReportColumnHeaderEntry>>* m_pPendingHeadings = nullptr;
    std::vector<std::vector<std::unique_ptr<CRTFReportColumnHeaderEntry>>> m_headingRows;
    CPersistentArray m_rowEntries;        // the entries of the row being output
    RECT m_rtfMargins{0, 0, 0, 0};        // twips
    std::unique_ptr<CRTFText> m_pHeaderText;       // pending page header
    std::unique_ptr<CRTFText> m_pFooterText;       // pending footer, left part
    std::unique_ptr<CRTFText> m_pPageNumberText;   // pending footer, page number
    // A flowing page's texts, kept with their place and size in twips
    // until the page ends (m_bRtfFlow).
    struct FlowRun {
        LONG x = 0, y = 0, cx = 0, cy = 0;
        std::unique_ptr<CRTFText> text;
    };
    std::vector<FlowRun> m_flowRuns;

protected:
    // The first `length` units of the text (none for a negative length).
    static CString CountedText(const wchar_t* text, int length)
    {
        return text && length > 0 ? CString(std::wstring(text, (size_t)length).c_str()) : CString();
    }
    // The text drawn at (x, y) on the device context, clipped to the
    // rectangle; 0 without a device context.
    int DrawClippedText(CDC* pDC, int x, int y, const RECT& rect, const CString& text);
    void RestoreDocumentTitle();
    void SetDocumentTitle(const CString& title);
    int RtfFontSize(const LOGFONTW& lf) const;
    // Keeps a text run of the page: in the page's text list, or with its
    // place and size for a flowing page (m_bRtfFlow).
    // align: the context's horizontal text alignment (TA_CENTER, TA_RIGHT or
    // 0) that the run's place was given for.
    void AddPageText(CDC* pDC, std::unique_ptr<CRTFText> run, const CString& text, UINT align);
    // While set, OutputText writes its runs to RTF as raised footnote
    // marks in this font's size (the text they follow), as a word
    // processor raises and shrinks them itself; the page still draws them
    // in the font selected. nullptr: plain runs.
    HFONT m_hRtfRaisedAs = nullptr;
    // Moves a flowing page's texts, rules and pictures into the output
    // document as paragraphs (keeps (8)).
    void FlowPageToOutput();

private:
    ReportRunParams m_run;       // what this run was asked to do
    ICollectHost* m_collectHost = nullptr;   // not owned; set before the run starts
    std::unique_ptr<CRunCollection> m_collection;   // what the run collected, keeps (9)
    // Reads the store into the run's snapshot, keeps (10).
    void TakeSettings() const;
    bool m_bCollected = false;   // a collection is held, keeps (1)
    bool m_bRunOpen = false;     // prepared and not yet ended, keeps (2)
    mutable std::unique_ptr<ReportSettingsSnapshot> m_settings;   // the run's settings, keeps (10)
    std::vector<std::wstring> m_pictureFiles;   // rendered pictures, removed with the report
};

// ---- Texts that charts and books share -----------------------------------------------

// One entry of the relationship legend: marker and what it means.
struct RelationshipLegendEntry {
    std::wstring marker;        // "{+}" or a relationship marker
    std::wstring description;
};
// The legend's entries for the flags, in flag order: "{+}" (flag 0x1)
// only with extraMarker; a relationship marker for each of its flags set.
// None when neither drawAll nor extraMarker is set.
std::vector<RelationshipLegendEntry> GetRelationshipLegendEntries(DWORD flags, int drawAll, int extraMarker);

// Sets a page title's prefix and suffix apart from the person's name
// between them (the title is prefix, name, suffix): a prefix followed by
// the name or a suffix ends in a space, a suffix after the name begins
// with one. The summary, the scrapbook, the family ordinance summary and
// the event calendar title their pages so.
void SpaceTitleAround(CString& prefix, CString& suffix, bool useName);

// Inserts the number into the ascending array unless it is there.
void InsertSortedUnique(int number, std::vector<int>& numbers);
// The footnote marks "1,3,12" (full form: string 5271 first, "." last);
// the text grows to hold every number.
std::wstring FormatFootnoteMarks(const std::vector<int>& numbers, bool fullForm);

#endif
