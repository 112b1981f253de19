// render/SummaryReport.h
// CIndividualSummaryReport: everything the family file holds on one person,
// or on each person of the selection, on the printer, in the print preview
// and as an RTF file. A person's pages repeat the title band (the name and,
// on the first page, a picture) and the page header; the first page goes
// on with the events table (birth, christening, the user events, death,
// burial, the ordinances), other names and numbers, the description and
// the address, then the parents' families, the marriages, the notes and
// the numbered sources that the footnote marks of the page refer to.
//
// Files: SummaryReport.cpp (protocol, fonts, geometry, page skeleton,
// footnote numbers), SummaryFacts.cpp (title band, page header, events
// table, names, description, address), SummaryFamilies.cpp (parents,
// marriages, notes, sources).
// Units: 0.001 inch, y upward (positions on the page are negative); a text
// is placed by its top left corner.
// Invariants:
//  (1) a page is drawn only from its page entry and the report settings,
//      so any page may be drawn alone, in any order, and draws the same;
//  (2) a page draws from where its entry resumes up to where the next
//      entry of the same person resumes (the collector's plan), never
//      below the printable area: each row, paragraph and source once;
//  (3) a citation's footnote number is its 1-based position in the page
//      entry's citation list, wherever the page stands in the run;
//  (4) the bottom reserve of the relationship legend is one value
//      (kLegendReserve) in the collection and on the page.
// Calls: the report base, the individual summary collector, the record
// model, the citation texts, the report settings.
#ifndef KYV_RENDER_SUMMARYREPORT_H
#define KYV_RENDER_SUMMARYREPORT_H

#include "base/ScopedHandles.h"
#include "collect/SummaryCollect.h"
#include "render/CollectedReport.h"
#include "reports/framework/StyleTags.h"

#include <climits>
#include <cstdint>
#include <vector>

class CBitArray;
class CIndividual;
class CKyvEvent;
class COrdinance;
class CUserEvent;

// Height kept free at the page bottom when the family group record's
// relationship or parent indicators are on (keeps (4)).
const int kLegendReserve = 166;

class CIndividualSummaryReport : public CPersonOrListReport {
public:
    CIndividualSummaryReport();
    ~CIndividualSummaryReport() override;

    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;
    void FreeData() override;

    // The footnote number of a citation on the current page (keeps (3)); 0
    // when the person's list does not hold it (the citation is not printed).
    int GetCitationNumber(int32_t citation) const;

    // Where a page starts or stops in a person's content: section, position
    // and count as the page entries give them, ordered as the page shows
    // them. A user event row r (from 3) is the point (1, 0, r - 1); death
    // and burial follow every user event row.
    struct Point {
        int section = 0, position = 0, count = 0;
        bool operator<=(const Point& o) const
        {
            if (section != o.section)
                return section < o.section;
            if (position != o.position)
                return position < o.position;
            return count <= o.count;
        }
    };

protected:
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;

private:
    using Marks = std::vector<int>;

    // ---- SummaryReport.cpp ----
    void ComputeGeometry(CDC* pDC);
    void RenderPersonPage(CDC* pDC, CPrintInfo* pInfo, const SummaryPageEntry& entry);
    // Whether the point belongs to the next page (keeps (2)).
    bool Stopped(const Point& p) const { return m_hasStop && m_stop <= p; }
    // Whether the point is on or after the page's start.
    bool Started(const Point& p) const { return m_start <= p; }
    int Remaining(int y) const { return y + m_T + m_H; }

    // ---- SummaryFacts.cpp ----
    int RenderTitleBand(CDC* pDC, CPrintInfo* pInfo, const CIndividual& ind, bool firstPage);
    int RenderPageHeader(CDC* pDC, int bandEnd, int page);
    // The person's block; false when the page ended in it.
    bool RenderPersonBlock(CDC* pDC, CIndividual& ind, int& y);
    void RenderFootnotedFacts(CDC* pDC, char sex, const CKyvEvent* event, int kind, int y, const COrdinance* ordinance,
                              CUserEvent* userEvent, int32_t citedOwner, char citedLetter, const CString& extra,
                              int right, int height);
    bool RenderNames(CDC* pDC, const CIndividual& ind, int& y);
    bool RenderDescription(CDC* pDC, const CIndividual& ind, int& y);
    bool RenderAddress(CDC* pDC, const CIndividual& ind, int& y);

    // ---- SummaryFamilies.cpp ----
    bool RenderParents(CDC* pDC, const CIndividual& ind, int& y);
    void RenderParentsRow(CDC* pDC, int32_t link, int y);
    bool RenderMarriages(CDC* pDC, const CIndividual& ind, int& y);
    bool RenderNotes(CDC* pDC, int& y);
    void RenderSources(CDC* pDC, int y);
    // Draws a section's title from its top at y; returns the y of the rule
    // under it: 170 units below its top, or lower when the title's
    // descenders reach that far.
    int RenderSectionTitle(CDC* pDC, int y, UINT id, bool continued);
    CString PersonName(CDC* pDC, int32_t rin, int width) const;

    // ---- Marks ----
    // The numbers of an owner's citations by what each documents (date,
    // place, whole fact), each in the list it belongs to.
    void CiteByCode(int32_t owner, char letter, bool hasDate, bool hasPlace, Marks& general, Marks& date,
                    Marks& place) const;
    static CString MarksText(const Marks& marks);
    int DrawMarks(CDC* pDC, int x, int y, int textHeight, const Marks& marks);
    void Rule(CDC* pDC, int y);

    // Settings read once per run.
    int m_suppressRin = 0, m_useName = 1, m_photoOpt = 0, m_photoPlace = 2, m_photoX = 2000, m_photoY = 2000;
    int m_photoRsrv = 1, m_listOpt = 0, m_confident = 0, m_relInd = 0, m_parInd = 0, m_contact = 0;
    int m_notes = 1, m_markedOnly = 0, m_source = 1, m_titleOnly = 0, m_actText = 1, m_comments = 1;
    int m_showOrv = 0, m_fgrLegend = 0, m_nameOption = 0;
    CString m_titlePrefix, m_titleSuffix;

    // Geometry (0.001 inch), from the printable area.
    int m_L = 0, m_T = 0, m_W = 0, m_H = 0;
    int m_XR = 0, m_XC = 0, m_XP = 0, m_XT = 0, m_X0 = 0, m_X1 = 0, m_XA = 0, m_XB = 0;
    int m_XF2 = 0, m_XF3 = 0, m_XF4 = 0, m_Y0 = 0, m_D = -1, m_contentTop = 0;

    // The page being drawn.
    const SummaryPageEntry* m_entry = nullptr;
    Point m_start, m_stop;
    bool m_hasStop = false;
    bool m_ended = false;        // a block ended the page

    scoped::Font m_fTitle, m_fSection, m_fTable, m_fMark, m_fBody, m_fBodyBold, m_fBodyItalic;
    ReportStyleFonts m_styleFonts{};
};

CReport* CreateIndividualSummaryReport();

#endif
