// app/SummaryView.h
// The least view of the open family file, standing in for the pedigree
// and individual-list views until they are built: the file's path
// and counts, then its individuals in record-number order (number, name,
// birth date and place), the start-up person marked. It keeps the
// application's view bookkeeping (active view of its type, the view type)
// and fills the status panes of the selected person as the views do. It
// prints and previews through the view base.
// For the commands it keeps the boxes of the view it stands in for,
// without drawing them: the pedigree kind box 0 the primary person and the
// father and mother of box i in boxes 2i+1 and 2i+2 (0-30). It answers the
// views' messages the commands send: 0x806E (wParam 0 the selected box's
// person, 1 that person loaded), 0x806D (the current marriage), 0x8070
// (the selected box), 0x806A with 0x806F (the next primary person, then
// (4, 2) reload on it, (1, record number) show that person, (0, 0) empty)
// and 0x8072 (lParam > 0 that person, 0 or -1 the current one). A load with the
// clear-history flag set empties the document's history first.
// Calls: the K5_ interface and the record classes for the rows.
#ifndef KYV_APP_SUMMARYVIEW_H
#define KYV_APP_SUMMARYVIEW_H

#include <memory>
#include <string>
#include <vector>

#include "views/KyvView.h"

// One row of the view.
struct SummaryRow {
    LONG rin = 0;
    std::wstring name;
    std::wstring birth;   // date and place
};

// The rows of the open family file: at most `limit` individuals from the
// first, in record-number order.
std::vector<SummaryRow> ReadSummaryRows(int limit);

class CIndividual;

class CSummaryView : public CKyvView {
    DECLARE_DYNAMIC(CSummaryView)
public:
    int m_nViewType = 1;          // 1 pedigree, 2 list
    LONG m_nSelected = 0;         // the marked (primary) person
    int m_nSelectedBox = 0;       // pedigree kind 0-30
    int m_bClearHistory = 0;      // the next load empties the document's history first
    LONG m_nNextPrimary = 0;      // set by 0x806A, shown by 0x806F (4, 2)
    std::vector<SummaryRow> m_rows;

    // The person of a pedigree box (see the file comment); 0 for an empty
    // box and the list kind.
    LONG BoxPerson(int box) const;
    // The marked person's first marriage; 0 none.
    LONG CurrentMarriage() const;
    // Shows the person as primary (0 and -1 keep the current one); a person
    // who is gone is replaced by the next live individual, else the
    // previous one. The selection goes back to box 0.
    void LoadPerson(LONG rin);

    void OnDraw(CDC* pDC) override;
    // Reads the rows again: a command changed the records.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    explicit CSummaryView(int viewType);
    ~CSummaryView() override;
    void OnDestroy();
    LRESULT OnGetSelectedIndividual(WPARAM wParam, LPARAM);
    LRESULT OnGetSelectedMarriage(WPARAM, LPARAM) { return CurrentMarriage(); }
    LRESULT OnGetSelectedBox(WPARAM, LPARAM) { return m_nViewType == 1 ? m_nSelectedBox : -1; }
    LRESULT OnSetNextPrimary(WPARAM, LPARAM lParam) { m_nNextPrimary = (LONG)lParam; return 0; }
    LRESULT OnReloadPedigree(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowFamily(WPARAM, LPARAM lParam) { LoadPerson((LONG)lParam); return 1; }
    // Sends the selected person's numbers to the status panes 1-4.
    void ShowStatusNumbers();
    std::unique_ptr<CIndividual> m_pSelectedObject;   // handed out by 0x806E with 1
    DECLARE_MESSAGE_MAP()
};

class CPedigreeSummaryView : public CSummaryView {
    DECLARE_DYNCREATE(CPedigreeSummaryView)
public:
    CPedigreeSummaryView() : CSummaryView(1) {}
};

class CListSummaryView : public CSummaryView {
    DECLARE_DYNCREATE(CListSummaryView)
public:
    CListSummaryView() : CSummaryView(2) {}
};

#endif
