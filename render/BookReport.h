// render/BookReport.h
// CBookReport: the base of the two books of the Reports sheet's books tab
// (the Ahnentafel book and the modified register book). It holds the
// books' fonts and pen, a line cursor counted in half-lines, the page
// frame, the hidden index entries and pictures of the RTF file, the RTF
// line assembler (every printed line becomes one paragraph with a hanging
// indent and tab stops, so the word processor can reflow the text), and
// the page sections both books draw alike: the book title, generation
// headings, wrapped text beside a picture, notes, source notes and the
// index pages.
//
// The collectors (each book's own, on the book collection base
// collect/BookCollect.h) have laid the book out with the same fonts (collect/BookLayout.h), the
// same widths and the same half-line rules, and left one page entry per
// page saying where the page begins: part, record, item and offset into
// the item's text (or the line of a source note). A page is drawn from its
// own entry only and ends where the next page's entry begins.
//
// Units: 0.001 inch, y negative down the page (MM_HIENGLISH); vertical
// space in half-lines (half the body font's height; a printed line takes
// 2); RTF positions in twips from the RTF left margin.
// Invariants:
//  (1) a page draws from the position of its page entry up to the
//      position of the next page's entry, never past it: the texts of all
//      pages of an entry joined are the entry's text, nothing lost or
//      doubled, in whatever order pages are drawn;
//  (2) the half-line cursor follows the collectors' accounting exactly, so
//      a picture narrows the same lines the collector narrowed;
//  (3) the RTF line under assembly is empty between lines: both arrays and
//      the tab stops are emptied by every flush, and its indents
//      are set by the line's first item;
//  (4) the RTF footer is built once, on page 1; the pending footer texts
//      of later pages are dropped;
//  (5) an index entry is added once per full entry and spouse paragraph,
//      on the page where its text begins;
//  (6) in RTF a paragraph is whole: a text the page's end interrupts goes
//      on in the same paragraph, and a picture is written before the
//      paragraph it stands beside, never inside or between its parts.
// Calls: the report base and its primitives, the book collectors and
// their layout and notes services, the entry text builders, the record
// model, the report settings, the RTF objects.
#ifndef KYV_RENDER_BOOKREPORT_H
#define KYV_RENDER_BOOKREPORT_H

#include "base/ScopedHandles.h"
#include "collect/BookCollect.h"
#include "collect/BookLayout.h"
#include "collect/BookNotes.h"
#include "collect/FamilyGroupCollect.h"
#include "render/CollectingReport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct EntryTextOptions;
struct EntryFootnotes;

class CBookReport : public CCollectingReport {
public:
    // What tells the books apart on every page: the title, the index
    // name reserves (without and with a notes column) and the footer title.
    struct Kind {
        UINT titleId = 0;
        int reserve = 0, reserveNotes = 0;
        UINT footerTitleId = 0;
        int (*collect)(CCollection& collection,
                       const BookOptions& options) = nullptr;        // the book's own collector; the page count
        void (*freeCollection)(CCollection& collection) = nullptr;   // frees what it collected
    };
    explicit CBookReport(const Kind& kind);
    ~CBookReport() override;

    CString GetTitle() override;
    // The page from its page entry: entries, notes section, index or
    // source notes (PagePart), in the book's frame.
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;

    void LoadMargins() override;
    // The book options from the books' settings, measured on the printer,
    // handed to the book's own collector (Kind::collect); the page count.
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override;
    int OutputText(CDC* pDC, int x, int y, const CString& text) override;
    int OutputPicture(int32_t owner, RecordKind kind, CDC* pDC, const RECT& rect, int screen, int alignment,
                      CMediaItem* list) override;
    void OutputRtfHeaderFooter(CDC* pDC, CPrintInfo* pInfo) override;

    // Observation of the entry texts drawn: [begin, end) of the text of
    // item `item` of record `record` of part `part` (of marriage `sub` in
    // the register book, else -1) went onto the page. The base does
    // nothing; tests record the spans.
    virtual void OnTextSpan(int part, int record, int sub, int item, const std::wstring& text, int begin, int end)
    {
    }

    int HalfLine() const { return m_nHalfLine; }
    int PageLines() const { return m_nPageLines; }

protected:
    // The book's settings, fonts and text styles, once per report.
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;
    // ---- Book setup ----
    // The part of a page entry: 0 entries, 1 notes section, 2 index, 3
    // source notes; and whether an index page is the index's first.
    virtual int PagePart(const ReportPageEntry& e) const = 0;
    virtual bool FirstIndexPage(const ReportPageEntry& e) const = 0;
    // A page of the notes section at the end of the book.
    virtual void RenderNotesSection(CDC* pDC, const ReportPageEntry& e) = 0;
    // The name-number option of the book's names (0 with SuppressRIN).
    int NumberOption() const;
    // The entry text options of the book for a generation (footnotes: the
    // caller's numbering state, filled from the book's).
    EntryTextOptions TextOptions(int generation, EntryFootnotes& footnotes) const;

    // ---- Page set-up ----
    // The page entry of the page, the geometry, the frame; false (the error
    // text drawn) when the page has no entry. indexReserve: the index name
    // reserve of the book (without and with a notes column).
    bool BeginPage(CDC* pDC, CPrintInfo* pInfo, int reserve, int reserveNotes, UINT footerTitle);
    void EndPage(CDC* pDC);
    // The next page begins at this position (invariant (1)).
    // sub >= 0: the page's marriage must be that (the register book's keys).
    bool Stops(int part, int record, int item, int offset, int sub = -1) const;

    // ---- Line cursor ----
    int LineY() const { return m_yTop + m_nLine * m_nLineStep; }
    void Advance(int halfLines)
    {
        m_nLine += halfLines;
        m_nLinesLeft -= halfLines;
    }
    // One half-line gap, an empty paragraph in RTF.
    void Gap(CDC* pDC);

    // ---- Output operations ----
    void AddRtfText(CDC* pDC, int x, int y, const CString& text);   // a centred line
    void AddRtfParagraph(CDC* pDC);
    void AddRtfBookPageBreak();
    void OutputTabbedLine(CDC* pDC, wchar_t align, int x, int y, const CString& text);
    void AddRtfHangingIndent(CDC* pDC);   // ends the RTF line
    void OutputFooterLeft(CDC* pDC, int x, int y, const CString& text);
    void OutputTabText(CDC* pDC, int x, int y, const CString& text);
    // The footer texts: drawn, or kept in `slot` for the RTF footer.
    void OutputFooterPart(CDC* pDC, int x, int y, const CString& text, const wchar_t* prefix,
                          std::unique_ptr<CRTFText>& slot);
    void AddRtfIndexEntry(CDC* pDC, int32_t rin);
    void AddRtfSpouseIndexEntry(CDC* pDC, int32_t rin, int32_t mrin);
    // A line pointing to the place a person is told: the number, the
    // person's name in bold (cut to the room the line leaves) and the
    // tail, from x; the cursor goes below it.
    void DrawReferenceLine(CDC* pDC, int x, const wchar_t* number, int numberWidth, int32_t rin,
                           const CString& tail);
    // The text of a hidden index entry: the name surname first with the
    // book's own number text; empty when the person cannot be read.
    CString IndexEntryText(CDC* pDC, int32_t rin);

    // ---- Style sets ----
    void LoadTextStyles();
    void LoadNotesStyles();
    // The font of the current style selected.
    void SelectCurrentStyle(CDC* pDC);

    // ---- Page sections ----
    void DrawBookTitle(CDC* pDC, bool registerBook);
    // A page that begins a generation: the book title on page 1, else the
    // RTF page break of a generation per page; then the heading at the top.
    void DrawChapterStart(CDC* pDC, int page, int generation, bool registerBook);
    // Before the next entry of generation `generation` (current: the
    // generation of the entry before): at a new generation the ending
    // chapter's source notes, then the heading in place, `gap` half-lines
    // below. false when the page ends first (pageBreak: the next page
    // begins with the entry). heading: a heading was drawn.
    bool BeforeEntry(CDC* pDC, int& current, int generation, bool pageBreak, int gap, bool& heading);
    // The entries of a page (part 0) from the page entry's record on, each
    // after the gap or generation heading before it, until the page or the
    // entries end; then the last chapter's source notes when they close
    // each chapter.
    void RenderEntries(CDC* pDC, const ReportPageEntry& e);
    // The book's side of RenderEntries: the generation of entry i (-1 when
    // there is none); the page's start (where it resumes, the chapter
    // start), true when a heading was just drawn; entry i (false when the
    // next page begins inside it); whether the next page begins with entry
    // i; the half-lines between two entries.
    virtual int EntryGeneration(int i) const = 0;
    virtual bool BeginEntries(CDC* pDC, const ReportPageEntry& e, int generation) = 0;
    virtual bool RenderRunEntry(CDC* pDC, int i, bool afterHeading) = 0;
    virtual bool NextStartsEntry(int i) const = 0;
    virtual int EntryGap() const = 0;
    // The generation heading; atTop: the first thing of the page.
    void DrawGenerationHeading(CDC* pDC, int generation, bool atTop, int gapAbove);
    // A section heading at the top of a page (notes, sources): RTF page
    // break, heading centred, two empty paragraphs.
    void DrawSectionHeading(CDC* pDC, UINT id, int halfLines);

    // One text flowing down the page. The flow stops before the line at
    // which the next page begins (false) or at the end of the text (true).
    struct Flow {
        int part = 0, record = 0, item = 0;   // the stop key of the text
        int sub = -1;               // and the page's marriage (register book), -1 none
        int offsetBase = 0;         // added to offsets for the stop key
        bool lineKeys = false;      // the stop key counts lines (source notes), not offsets
        int x = 0;                  // text column
        int width = 0;              // line width
        int firstX = 0, firstWidth = 0;   // the text's first line (firstWidth 0: as the others)
        int narrowing = 0;          // taken off lines beside the picture
        int shift = 0;              // added to x beside a picture at the left
        int photoLines = 0;
        bool* photo = nullptr;      // in/out: the picture is beside the lines
        int startLeft = 0;          // half-lines left where the picture's block began
        bool paragraphBreaks = false;
        int skipLines = 0;          // lines wrapped but not drawn (a source note resumed)
        bool resumed = false;       // the text resumes where this page begins
        const std::wstring* whole = nullptr;  // the text is a part of this one (at offsetBase)
        int tail = 0;               // units after the part that belong to it (a paragraph break)
    };
    bool RenderFlow(CDC* pDC, const std::wstring& text, int start, Flow& flow);
    // The cursor below a picture the text ended beside.
    void EndPhotoBlock(bool photo, int startLeft);
    // The person has a picture area (pictures on, and a picture or the reserve).
    bool HasPhotoArea(int32_t rin) const;
    // The picture of a person at the current line, left edge `left` for a
    // picture at the left; false when nothing is shown.
    bool PlacePicture(CDC* pDC, CPrintInfo* pInfo, int32_t rin, int left);

    // The notes of a person (`GetBookNotesText`) from offset `resume`
    // (-1: from the start, with the gap or heading that opens them). part
    // 0: embedded at x; part 1: the notes section with the heading line
    // "%lu%s.  name". false when the next page begins inside them.
    struct NotesPlace {
        int part = 0, record = 0;
        int item = 1, sub = -1;     // the notes' stop key (see Flow)
        int x = 0;
        uint32_t number = 0;        // heading line (part 1)
        bool spouseMark = false;
        int32_t rin = 0;
        bool* photo = nullptr;
        int startLeft = 0, indent = 0;
    };
    bool RenderNotes(CDC* pDC, const std::wstring& notes, int resume, const NotesPlace& place, bool& printed);
    // A person's notes embedded after the text (part 0 or 8), drawn in the
    // notes styles with the text styles back after; false as RenderNotes.
    bool RenderEmbeddedNotes(CDC* pDC, const std::wstring& notes, int resume, const NotesPlace& place);
    // The notes of person rin in the notes section (part 1) of the entry
    // `record`, stop key (item, sub), under the heading of its number and
    // spouse mark, a half-line gap after them when any printed; false as
    // RenderNotes.
    bool RenderSectionNotes(CDC* pDC, int record, int item, int sub, uint32_t number, bool spouseMark, int32_t rin,
                            int resume);

    // The source notes of a chapter (or of the whole book, chapter 0)
    // from citation `first` line `line` (first -1: from the chapter's
    // start with its heading). false when the next page begins inside.
    bool RenderSourceNotes(CDC* pDC, int chapter, int first, int line, bool heading);
    // A source-notes page (part 3).
    void RenderSourcesPage(CDC* pDC, const ReportPageEntry& e);
    // The bounds of a chapter's citations in the book's list.
    void ChapterRange(int chapter, int& start, int& end) const;

    // An index page (part 2): rows from the sorted index.
    struct IndexRow {
        int32_t rin = 0;
        CString number;             // "%lu" and, for a spouse, the mark
        int generation = 0;
        int page = 0, notesPage = 0;
    };
    virtual bool GetIndexRow(int n, IndexRow& row) = 0;
    // first: the index's first page (heading).
    void RenderIndexPage(CDC* pDC, const ReportPageEntry& e, bool first);
    // The RTF index field's shown result: every indexed name with its
    // life-year tag and printed page, as RTF paragraphs.
    std::wstring RtfIndexResult();
    void IndexGeometry(int width, int reserve, int reserveNotes);

    // The life-year tag of the index: "(b.1900)".
    static CString FormatLifeYearTag(int32_t rin);

    // ---- Members ----
    Kind m_kind;
    scoped::Font m_fontTitle, m_fontHeading, m_fontBody, m_fontFooter;
    std::unique_ptr<CBookFontSets> m_sets;   // body and notes style fonts (as the collectors measure)
    ReportStyleFonts m_styleFonts;           // the set in force: m_sets' text or notes, its style
    scoped::Pen m_pen;
    int m_bSuppressRin = 0;
    int m_nLinesLeft = 0;
    int m_nLine = 0;
    int m_nLineStep = -83;
    int m_xLeft = 0, m_xText = 400, m_xRight = 0, m_yTop = 0, m_cyPage = 0;
    int m_cxPhoto = 0, m_nPhotoLines = 0, m_bPhotos = 0, m_nPhotoPlace = 0;
    int m_nIndexColumns = 1, m_cxIndexGap = 250, m_cxIndexColumn = 0, m_xIndexPage = 0, m_cxIndexName = 0,
        m_xIndexGen = 0, m_xIndexNotes = 0;
    bool m_bIndexGen = false, m_bIndexNotes = false;
    int m_nPageLines = 1;
    int m_nHalfLine = 83;
    std::unique_ptr<CRTFText> m_pRtfFooterCentre;
    std::vector<std::unique_ptr<CRTFText>> m_rtfLineTexts;
    std::vector<std::unique_ptr<CRTFText>> m_rtfLeadItems;
    std::wstring m_strRtfTabs;
    int m_nRtfIndent = 0, m_nRtfFirstIndent = 0;
    int32_t m_rootRin = 0;
    // The page being drawn.
    const ReportPageEntry* m_entry = nullptr;
    const ReportPageEntry* m_nextEntry = nullptr;
    CPrintInfo* m_info = nullptr;
    HGDIOBJ m_pageFont = nullptr;   // the font selected before the page
    // BkRpt settings read once per run: the book options they give (the
    // run's and the printer's own fields are filled when collecting), and
    // the ones only the pages use.
    struct Settings : BookOptions {
        int titleOnly = 0, confidential = 0;
        BookNotesFilter notes;
    } m_set;
    void ReadSettings();
};

#endif
