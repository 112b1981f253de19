// render/EntryListReports.h
// The entry lists of the Lists tab on the list page frame: the place list
// (one line per event with a place, under a heading per place, sorted by
// place, name and date), the individuals with notes, the source list
// (sorted by title) and the citations of one source (the source block,
// then each citation numbered from 1).
//
// Each list is a CListReport: title, rules, footer and RTF rows as every
// list of the tab has them, the frame as deep as its fonts; the headings
// of its rows (a place, a caption) follow the rows' font, the body font.
// Its rows are line objects (CKyvListReportObject) kept in a temp file in
// collection order, or, for the sorted lists, in a paged list sorted in
// blocks merged through files; never all in memory.
// An entry gives its rows (CKyvListReportObject::Rows): each row a font and
// one text per column of one of the list's column layouts. A row's texts
// wrap in their columns, so one row may print as several lines.
//
// Collection lays every entry out once on the printer's context, in the
// fonts it prints in, and records where each page starts: the entry's
// position in its file and its first line on that page.
// Flat file records of the line objects, after the class tag (texts are a
// 32-bit count and that many UTF-16 units, numbers 32-bit LE):
//   CIndivNotesObject   text
//   CPlaceNameObject    name, label, date (texts), date context, place (text)
//   CRSCitationObject   text
//   CRSourceObject      nine texts: source line, text, notes, repository
//                       name, four address lines, last address text
//   CSourceObject       source number, title
// Invariants:
//  (1) an entry that does not fit below the entries before it moves whole
//      to the next page; an entry taller than a page goes on over the next
//      pages from the first line not yet shown: every line of every entry is
//      drawn on exactly one page, and a page draws from its start up to the
//      next page's start whatever its context measures;
//  (2) a page is drawn from its page start alone, in any order;
//  (3) a word wider than its column is broken between whole characters (a
//      surrogate pair is never split), so wrapping always progresses;
//  (4) places are listed with their levels reversed (country first); a
//      place of blanks and commas is no place;
//  (5) a marriage is listed once, however many of its spouses are walked;
//      equal place-list entries compare equal (0) both ways;
//  (6) citations carry consecutive numbers from 1 in collection order;
//  (7) a layout of several columns (the place list's date, event and name)
//      is planned once over the whole list from the texts it holds, so its
//      columns stand in the same places on every page: a column is given
//      its widest text where the page holds it, and is never narrower than
//      its widest word (the name's column: what the others leave); every
//      text wraps at blanks, never shortened.
// Units: 0.001 inch, y upward.
// Calls: the list base (ListReports.h), the temp-file object store and the
// paged object list of the record model, the collection protocol's host,
// the K5_ functions and record classes, the collation, the options record.
#ifndef KYV_RENDER_ENTRYLISTREPORTS_H
#define KYV_RENDER_ENTRYLISTREPORTS_H

#include "db/model/PagedObjectList.h"
#include "db/model/PersistentObject.h"
#include "db/model/TempFileObjectStore.h"
#include "render/ListReports.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDate;
class CEntryListReport;
class CIndividual;
class CKyvEvent;
class SourceRecord;

// ---- Rows and wrapping ------------------------------------------------------------------

// One row of an entry: the font (0 body, 1 heading), the column layout of
// the list it is laid out in, and one text per column of that layout (an
// empty text leaves its column empty).
struct EntryRow {
    int font = 0;
    int layout = 0;
    std::vector<CString> texts;
};

// One column of a layout: its edges from the area's left edge (a right
// edge of 0 or less counts from the area's right edge) and its alignment.
struct EntryColumn {
    int left = 0, right = 0;
    wchar_t align = L'l';      // 'l' or 'r'
    // How a planned column gives way where the page cannot hold every
    // column's text on one line, keeps (7).
    enum Give {
        kKeepWords,            // wraps at blanks, never narrower than its widest word
        kFirst,                // the same, and gives its room up before the others
        kRest,                 // wraps, and takes what the others leave
    } give = kKeepWords;
};

// One piece of a wrapped text.
struct LinePiece {
    std::wstring text;
    bool wrapped = false;      // the piece ended a line
    SIZE size{0, 0};
};
// The next piece of the text from pos that fits width (measure gives a
// text's size), keeps (3); pos advances past it. Empty at the end.
using TextMeasure = std::function<SIZE(const std::wstring&)>;
LinePiece NextLinePiece(const std::wstring& text, size_t& pos, int width, const TextMeasure& measure);

// A place text with its levels reversed, keeps (4).
CString ReversePlaceLevels(const CString& place);

// ---- Line objects -----------------------------------------------------------------------

// The base of every line object.
class CKyvListReportObject : public CPersistentObject {
    DECLARE_SERIAL(CKyvListReportObject)
public:
    CKyvListReportObject() = default;
    // The entry's group (the place list's place): a row heads the entry
    // when its group differs from the entry's before it.
    virtual CString GroupKey() const { return CString(); }
    // The entry's rows; groupStarts: its group differs from the entry's
    // before it.
    virtual void Rows(std::vector<EntryRow>& rows, bool groupStarts) const {}
};

class CIndivNotesObject : public CKyvListReportObject {
    DECLARE_SERIAL(CIndivNotesObject)
public:
    CIndivNotesObject() = default;
    explicit CIndivNotesObject(const CString& text) : m_text(text) {}
    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    void Rows(std::vector<EntryRow>& rows, bool groupStarts) const override;
    CString m_text;
};

class CRSCitationObject : public CIndivNotesObject {
    DECLARE_SERIAL(CRSCitationObject)
public:
    CRSCitationObject() = default;
    // "%d. %s (%s). %s": number, name, label, the citation's text.
    CRSCitationObject(int number, const CString& name, const CString& label, const CString& citation);
    int Compare(const CPersistentObject* other) const override { return -1; }
};

class CPlaceNameObject : public CKyvListReportObject {
    DECLARE_SERIAL(CPlaceNameObject)
public:
    CPlaceNameObject() = default;
    CPlaceNameObject(const CString& name, const CString& label, const CString& date, int dateContext,
                     const CString& place)
        : m_name(name), m_label(label), m_date(date), m_nDateContext(dateContext), m_place(place)
    {
    }
    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    CString GroupKey() const override { return m_place; }
    void Rows(std::vector<EntryRow>& rows, bool groupStarts) const override;
    CString m_name, m_label, m_date;
    LONG m_nDateContext = 0;
    CString m_place;

private:
    // The date read from its text in its context, for ordering; read again
    // only when the text or the context changed since (a sort compares one
    // entry many times).
    const CDate& OrderDate() const;
    mutable std::shared_ptr<const CDate> m_order;
    mutable CString m_orderText;
    mutable LONG m_orderContext = 0;
};

class CRSourceObject : public CKyvListReportObject {
    DECLARE_SERIAL(CRSourceObject)
public:
    CRSourceObject() = default;
    explicit CRSourceObject(const SourceRecord& source);
    int Compare(const CPersistentObject* other) const override { return -1; }
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    void Rows(std::vector<EntryRow>& rows, bool groupStarts) const override;
    CString m_texts[9];   // source line, text, notes, repository name, four addresses, last address
};

// The source list's line: the source's title, then its labelled facts.
class CSourceObject : public CKyvListReportObject {
    DECLARE_SERIAL(CSourceObject)
public:
    CSourceObject() = default;
    CSourceObject(LONG number, const CString& title) : m_nSource(number), m_title(title) {}
    int Compare(const CPersistentObject* other) const override;
    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    void Rows(std::vector<EntryRow>& rows, bool groupStarts) const override;
    LONG m_nSource = 0;
    CString m_title;
};

// ---- The lists --------------------------------------------------------------------------

// The base of the entry lists.
class CEntryListReport : public CListReport {
public:
    // sorted: the entries are sorted (a paged list) before they are laid out.
    CEntryListReport(UINT titleId, bool sorted, std::vector<std::vector<EntryColumn>> layouts);
    ~CEntryListReport() override;

    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;

    // Where a page starts, keeps (1) and (2).
    struct PageStart {
        LONGLONG position = -1;   // the entry's file position; -1: the first entry
        int line = 0;             // its first line on the page
        CString group;            // the group of the entry before it
    };
    int PageCount() const { return (int)m_pages.size(); }
    const PageStart& PageAt(int page) const { return m_pages[(size_t)page - 1]; }

protected:
    // ---- Slots of the lists ----
    // Adds every entry (AddEntry, or AddSortedEntry for a sorted list);
    // false when the run was cancelled. The context has the body font.
    virtual bool CollectEntries(CDC* pDC, ICollectProgress* progress) = 0;
    // Draws a cell's text on the page (tests log it).
    virtual void DrawEntryCell(CDC* pDC, int key, wchar_t align, int left, int right, int y, const CString& text);

    // The entries are stored as they come, or sorted; each is held by the
    // column plan, keeps (7).
    void AddEntry(CKyvListReportObject* entry);
    void AddSortedEntry(CKyvListReportObject* entry);
    // A column's edges on an area from L to R: as planned over the list,
    // keeps (7), else as designed.
    int ColumnLeft(int layout, int column, int L, int R) const;
    int ColumnRight(int layout, int column, int L, int R) const;

    int Collect() override;
    bool HasPage(int page) override { return page >= 1 && page <= PageCount(); }
    void DrawHeadings(CDC* pDC, const ListPageGeometry& g) override;
    void DrawRows(CDC* pDC, int page, const ListPageGeometry& g) override;
    void FreeCollection() override;
    // Room for the title and the rules: no column headings.
    int HeadingDepth() const override { return 400; }
    int HeadingLines() const override { return 0; }
    std::wstring RowFontDescription() const override;

private:
    // One printed line of an entry: its row's font and layout, and the
    // piece of each column's text on this line.
    struct EntryLine {
        int font = 0, layout = 0;
        int height = 0;                 // 0.001 inch
        std::vector<CString> pieces;    // one per column of the layout
    };
    // The entry's printed lines on the context (its fonts selected in turn)
    // for an area from L to R; without texts only their fonts, layouts and
    // heights (what the page starts need).
    std::vector<EntryLine> LayOut(CDC* pDC, const CKyvListReportObject& entry, bool groupStarts, int L, int R,
                                  bool withTexts = true);
    CObject* FirstEntry(LONGLONG position);
    CObject* NextEntry();
    LONGLONG EntryPosition();
    // Records the page starts over the stored entries; the page count, 0
    // when there is none or the run was cancelled.
    int Paginate(CDC* pDC, ICollectProgress* progress);
    HFONT FontOf(int font) const;
    // A text's size on the context in a font (0 body, 1 heading), the font
    // selected; measured once while the context and fonts stay.
    SIZE MeasureText(CDC* pDC, int font, const std::wstring& text);
    // The planned layout's column designed edges from 0 to the area's width.
    void StartPlan();
    // The plan holds the entry's texts of the planned layout: each whole,
    // and, in a column that wraps, its widest word as the least.
    void HoldEntry(const CKyvListReportObject& entry);
    // A cell's text in a font: its widest line and, when words, its widest
    // word (0 when it has none).
    std::pair<int, int> MeasureHeld(int font, const CString& cell, bool words);
    void ForgetMeasures()
    {
        m_measured[0].Clear();
        m_measured[1].Clear();
        m_heldTexts = std::unordered_map<std::wstring, std::pair<int, int>>();
    }
    // Sizes of texts measured on the context in use, in one font. Bounded
    // without forgetting what keeps coming: when the newer half is full it
    // becomes the older half and the older is dropped, and a text found in
    // the older half moves back to the newer, so places, labels and dates
    // stay measured while names seen once pass through.
    class MeasureCache {
    public:
        // True and its size when the text was measured.
        bool Find(const std::wstring& text, SIZE& size);
        void Add(const std::wstring& text, SIZE size);
        void Clear();

    private:
        static const size_t kHalf = 65536;   // texts in the newer half before it turns older
        std::unordered_map<std::wstring, SIZE> m_newer, m_older;
    };

    UINT m_captionId;                    // the title: the progress's caption
    bool m_bSorted;
    std::vector<std::vector<EntryColumn>> m_layoutColumns;
    CTempFileObjectStore m_store{TRUE};
    std::unique_ptr<CPagedObjectList> m_paged;
    std::vector<PageStart> m_pages;
    int m_width = 0, m_height = 0;       // the printable area of the collection
    int m_rowsRoom = 0;                  // the rows' depth a page, in the run's fonts
    int m_planLayout = -1;               // the layout planned over the list, keeps (7); -1 none
    CListColumnPlan m_plan;              // its columns from 0 to m_width
    bool m_bPlanned = false;             // m_plan is fitted to the collected entries
    CDC* m_pMeasureDC = nullptr;         // the printer's context, while collecting
    scoped::Font m_measureFonts[2];      // body and heading, while collecting
    // Sizes of texts in the body and the heading font on the context in use.
    MeasureCache m_measured[2];
    // What HoldEntry measured of a cell's text (MeasureHeld), by its font,
    // whether its words count and the text; bounded as the widths are.
    static const size_t kMostHeldTexts = 1 << 16;
    std::unordered_map<std::wstring, std::pair<int, int>> m_heldTexts;
    std::wstring m_heldKey;              // the key looked up last, kept for its buffer
};

// List kind 8: the place list.
class CTabbedEntryListReport : public CEntryListReport {
public:
    CTabbedEntryListReport();

protected:
    bool CollectEntries(CDC* pDC, ICollectProgress* progress) override;
    // The entries of one individual: its events with a place, then its
    // marriages' (each marriage once, keeps (5)), then its own user events.
    virtual void AddIndividualEntries(CDC* pDC, CIndividual& individual);

private:
    void AddEventEntry(const CString& name, UINT labelId, const CKyvEvent& event, int context);
    void AddUserEventEntries(const CString& name, LONG owner, char ownerLetter);
    // An event's label, loaded once a run.
    const CString& Label(UINT id);
    // ReversePlaceLevels of a place, worked out once a run; the reference
    // holds until the next call.
    const CString& Reversed(const CString& place);
    std::map<LONG, WORD> m_seenMarriages;
    std::unordered_map<UINT, CString> m_labels;
    std::unordered_map<std::wstring, CString> m_reversed;
};

// List kind 9: the individuals with notes.
class CIndivNotesReport : public CEntryListReport {
public:
    CIndivNotesReport();

protected:
    bool CollectEntries(CDC* pDC, ICollectProgress* progress) override;
};

// List kind 10: the sources.
class CSourceListReport : public CEntryListReport {
public:
    CSourceListReport();

protected:
    bool CollectEntries(CDC* pDC, ICollectProgress* progress) override;
};

// List kind 11: the citations of one source.
class CCitationListReport : public CEntryListReport {
public:
    explicit CCitationListReport(LONG source);

protected:
    bool CollectEntries(CDC* pDC, ICollectProgress* progress) override;

private:
    void AddCitations(const CString& name, const CString& label, LONG owner, char code);
    void AddIndividualCitations(CDC* pDC, LONG rin);

    LONG m_nSource;
    int m_nCitationCounter = 1;           // keeps (6)
    std::map<LONG, WORD> m_seenMarriages;
};

#endif
