// app/SummaryView.h
// The least view of the open family file, standing in for the family,
// pedigree and individual-list views until they are built: the file's path
// and counts, then its individuals in record-number order (number, name,
// birth date and place), the start-up person marked. It keeps the
// application's view bookkeeping (active view of its type, the view type)
// and fills the status panes of the selected person as the views do. It
// prints and previews through the view base.
// Calls: the K5_ interface and the record classes for the rows.
#ifndef KYV_APP_SUMMARYVIEW_H
#define KYV_APP_SUMMARYVIEW_H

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

class CSummaryView : public CKyvView {
    DECLARE_DYNAMIC(CSummaryView)
public:
    int m_nViewType = 0;          // 0 family, 1 pedigree, 2 list
    LONG m_nSelected = 0;         // the marked person
    std::vector<SummaryRow> m_rows;

    void OnDraw(CDC* pDC) override;
    // Reads the rows again: a command changed the records.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    explicit CSummaryView(int viewType) : m_nViewType(viewType) {}
    void OnDestroy();
    // 0x806E with wParam 0: the selected person's record number.
    LRESULT OnGetSelectedIndividual(WPARAM, LPARAM) { return m_nSelected; }
    // Sends the selected person's numbers to the status panes 1-4.
    void ShowStatusNumbers();
    DECLARE_MESSAGE_MAP()
};

class CFamilySummaryView : public CSummaryView {
    DECLARE_DYNCREATE(CFamilySummaryView)
public:
    CFamilySummaryView() : CSummaryView(0) {}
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
