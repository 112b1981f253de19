// views/IndividualView.h
// CIndividualView: the individual list, the third view of a family file
// (view type 2). One owner-data row per individual; the columns are the
// fields of a column template (any field an edit screen can show), and the
// rows are ordered by the sorted column's field: the full name in the
// storage engine's alphabetical order, the identifier by record number,
// each either way. Rows are CIndividualHolder objects made only for rows
// the control draws or hints; their cell texts come from the row's
// attribute of each column.
// The view offers type-ahead in the sorted column (the typed text shows in
// a label over that column's header item and expires after more than ten
// seconds without a key), re-runs the application's person commands on the
// selected row, feeds the status panes and keeps its sort field and column
// layout in the profile (sections IndividualView and Column-<language>).
// CIndividualHeaderCtrl subclasses the list's header: it owns the column
// template, answers the header's text and sort-arrow queries, keeps the
// widths the user drags and offers the column menu.
// Invariants:
//  (1) the sort column always names a sortable field while the template
//      has one (ListColumns.h); the sort field is remembered by its key;
//  (2) several rows are deleted by the record numbers they showed when the
//      deletion began, never by row positions that shift meanwhile;
//  (3) every change to the family file first passes the edit-password
//      check and, in a read-only file, stops with message 3411;
//  (4) the row cache is emptied on every refresh, so no row shows a record
//      that changed or went.
// Calls: the K5_ interface, the edit-screen field tree, the document, the
// family view host (edit screens and the dialogs of later work), the
// options record, the profile, the program's message box.
#ifndef KYV_VIEWS_INDIVIDUALVIEW_H
#define KYV_VIEWS_INDIVIDUALVIEW_H

#include <memory>
#include <vector>

#include "afx/OleDataSource.h"
#include "edit/GroupAttributes.h"
#include "edit/PersonObject.h"
#include "edit/Template.h"
#include "ui/LabelCtrl.h"
#include "views/KyvListView.h"
#include "winshim/PrivateMessages.h"
#include "views/ViewTabs.h"

class CIndividual;
class CIndividualView;
class CJXDoc;

const UINT kTypeAheadTimer = 100;         // 1-second ticks of the type-ahead
const int kTypeAheadTicks = 10;           // the text expires after more ticks than this
const UINT kTypeAheadLabelId = 103;

class CIndividualHeaderCtrl : public CHeaderCtrl {
public:
    CDefaultIndividualHeaderTemplate m_template;   // the columns (widths and sort states in the fields)
    CUIIndividual m_row;                           // the template bound to no person: the cells' columns
    int m_nSortColumn = 0;                         // mirror of the view's sort column
    CIndividualView* m_pView = nullptr;

    // Reads the template from the profile, else the default; the columns'
    // object follows it.
    void LoadTemplate();
    BOOL SaveTemplate();
    // The row object's field of a column (the one drawing uses).
    CAttribute* GetColumnAttribute(int column) { return ColumnFieldOf(m_row, column); }
    // The column template's field of a column (the one stored).
    CAttribute* GetTemplateField(int column) { return ColumnFieldOf(m_template, column); }
    // The columns' object again after the template changed.
    void SyncRow() { m_row.TakeTemplateTree(&m_template); }
    // Display position to column index, fetched from the control at position 0.
    int ColumnAtPosition(int position);
    // Rebuilds the template in the current display order (columns moved by
    // the user) with the widths the control shows.
    void PutTemplateInColumnOrder();
    // The column menu at a point of the header (client coordinates); the
    // chosen command, 0 for none.
    UINT TrackColumnMenu(POINT at);
    // Adds the field of a column-menu command, saves the template and asks
    // the list to rebuild its columns.
    void AddColumn(UINT command);
    // The template editor on a copy of the template in column order; after
    // OK the copy becomes the template, is saved and the list rebuilds its
    // columns. The editor's answer.
    INT_PTR CustomizeColumns();

protected:
    static CAttribute* ColumnFieldOf(CAttribute& root, int column);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndTrack(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDividerDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();

    std::vector<int> m_order;   // display position -> column index

    DECLARE_MESSAGE_MAP()
};

class CIndividualView : public CVirtualListView {
    DECLARE_DYNCREATE(CIndividualView)
public:
    CIndividualView();
    ~CIndividualView() override;

    int m_nSortColumn = 0;            // column whose field orders the rows, (1)
    DWORD m_nSortKey = 0;             // that field's key, kept in the profile
    CString m_strTypeAhead;           // characters typed since the last reset
    CIndividualHeaderCtrl m_header;   // the list's header, subclassed
    std::unique_ptr<CLabelCtrl> m_pTypeAheadLabel;   // null while hidden
    int m_nTypeAheadTicks = 0;
    COLORREF m_crSelectedBack = 0, m_crBack = 0, m_crSelectedText = 0, m_crText = 0;
    std::unique_ptr<CViewTabStripWnd> m_pTabs;   // the view tabs across the top of the frame

    CJXDoc* GetFamilyDoc() const;
    // The field that orders the rows (the sort column's, else record-number order).
    CAttribute* GetOrderField();
    int GetRowCount();
    // The record number a row shows; 0 outside the rows.
    LONG GetRecordOfRow(int row);

    // Row count, current person selected and shown, row cache emptied (4).
    void Refresh();
    // Makes the person the document's current individual and refreshes.
    void MakeCurrent(LONG rin);
    // Sorts by a column (a click on its header item): sortable columns only.
    void SortByColumn(int column);
    // Type-ahead: a typed character, Backspace, and the end of it.
    void TypeAheadChar(wchar_t ch);
    void TypeAheadBackspace();
    void EndTypeAhead();
    // The rectangle of the type-ahead label: over the sorted column's header
    // item, in header coordinates.
    RECT TypeAheadLabelRect();
    // Columns deleted and built again from the template in the profile.
    void BuildColumns();
    // The columns that keep their field's default width (-1 in the
    // template: the user has not sized them) take the width of the text
    // they hold: their caption (with the sort arrow) and the cells of every
    // row of a list of up to 400, else of the 400 individuals from the
    // current one on by record number, measured in the list's font as
    // the rows draw them, with the cells' insets; at most two fifths of the
    // client width each, so that one long place does not push the others
    // out of sight.
    void FitColumnsToText();
    bool m_bFitColumns = false;   // the columns were built and are not fitted yet

    // The selected individual (exactly one selected row: the first
    // selected) and its record number; null/0 without a selection.
    CIndividual* SelectedIndividual();
    LONG SelectedRin();

    // ---- person commands ----
    void EditSelected();         // 32793, Enter, double-click
    void AddUnrelated();         // 32796
    void DeleteSelected();       // 32852, Delete
    void GoToRemembered();       // 32875, Ctrl+Home
    void FamilyListOfSelected(); // 32863

    // Offers the selected individuals for a drag: one as an archived
    // individual in the "Individual" format, several as an archived list in
    // "ListOfIndividuals"; false when no selected row could be read.
    bool OfferSelectedIndividuals(COleDataSource& source);

    // The open file's remembered individual (start-up person, else last
    // person), the nearest live one; 0 for none.
    static LONG RememberedIndividual();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    CObject* CreateItemObject(int row) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnDestroy();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnWindowPosChanging(WPARAM, LPARAM lParam);
    void OnDblClk(NMHDR*, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // Drags the selected individuals (OfferSelectedIndividuals) with the
    // move effect; nothing is removed from the list afterwards.
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnSelectedIndividual(WPARAM wParam, LPARAM);
    LRESULT OnSelectedMarriage(WPARAM, LPARAM);
    LRESULT OnRebuildColumns(WPARAM, LPARAM);
    // The fonts changed: the remembered sizes of the edit screens go and a
    // fresh list (with the new font) takes this one's place in its frame.
    LRESULT OnRecreate(WPARAM, LPARAM);

    // Command handlers and their enable rules.
    void OnNotesCommand();
    void OnScrapbookCommand();
    void OnSlideShowCommand();
    void OnNeverCommand() {}
    void PersonSearch(bool panel);          // 32865, 32892
    void OnPersonSearch() { PersonSearch(false); }
    void OnPersonSearchPanel() { PersonSearch(true); }
    void OnFindByNumber();                  // 32797
    void OnUpdateOneSelected(CCmdUI* pCmdUI);
    void OnUpdateHasRecordSelected(CCmdUI* pCmdUI);
    void OnUpdateFileHasIndividuals(CCmdUI* pCmdUI);
    void OnUpdateNever(CCmdUI* pCmdUI);

    // Looks the type-ahead text up in the sorted column, selects the row
    // found and shows the text in its label; an empty text ends it.
    void ShowTypeAhead();
    // Deletes one individual: with ask, after the question naming the
    // person and the links that go; 1 when deleted.
    int DeleteIndividual(LONG rin, bool ask);
    // Status panes 1-4 and the status text for the selected individual.
    void ShowStatusPanes();
    // Makes the list's font from the screen font setting.
    void MakeFont();

    DECLARE_MESSAGE_MAP()
};

#endif
