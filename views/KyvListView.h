// views/KyvListView.h
// The list-control views of the program.
// CKyvListView: a list view that prints and previews the print object a
// report command hands it (a print host, as the box views are: PrintHost.h,
// ViewPrinting.h),
// gives owner-drawn rows a height that follows the control's font, and
// walks the selected rows.
// CVirtualListView: an owner-data list on top of it. The control keeps only
// the row count; each row is an object the subclass makes from its row
// index (CreateItemObject), kept in a row cache that follows the control's
// cache hints (RowCache.h).
// Row height: a font of character height c (negative logical height) gives
// rows of c + 6 pixels, and never fewer than the font's whole cell (its
// text-metric height, where the accents of capitals sit), so a face with a
// large internal leading keeps "Á" whole; any other font the text-metric
// height + 6; a result of 0 or less gives 12.
// Invariants:
//  (1) the view owns its print object and its row objects;
//  (2) row objects are made only for rows the control asks about;
//  (3) GetItemObject of a row outside 0..count-1 is null and makes nothing.
// Calls: views/ViewPrinting, views/RowCache, the list control.
#ifndef KYV_VIEWS_KYVLISTVIEW_H
#define KYV_VIEWS_KYVLISTVIEW_H

#include <vector>

#include "afx/ImageList.h"
#include "afx/ListView.h"
#include "views/PrintHost.h"
#include "views/RowCache.h"
#include "views/ViewPrinting.h"

class CKyvObject;

// The row height for a font of that logical height whose text metrics give
// textHeight pixels (see the file comment).
int ListRowHeight(int fontHeight, int textHeight);

// Holds the drawing of a shown window while it lives, then lets the window
// draw again, all of it at once. A window not on screen, or one whose
// drawing is held already (an outer hold), is left as it is, so holds nest
// and a hidden window is never shown by the release.
class CDrawingHold {
public:
    explicit CDrawingHold(CWnd& wnd) : m_hWnd(wnd.m_hWnd && ::IsWindowVisible(wnd.m_hWnd) ? wnd.m_hWnd : nullptr)
    {
        if (m_hWnd)
            ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    }
    ~CDrawingHold()
    {
        if (m_hWnd)
            ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    }
    CDrawingHold(const CDrawingHold&) = delete;
    CDrawingHold& operator=(const CDrawingHold&) = delete;

private:
    HWND m_hWnd;
};

class CKyvListView : public CListView, public IPrintHost {
    DECLARE_DYNCREATE(CKyvListView)
public:
    CKyvListView() = default;
    ~CKyvListView() override;

    // ---- operations the list views add, in slot order ----
    // The object of a row: here the row's item data; null outside the rows (3).
    virtual CObject* GetItemObject(int row);
    virtual void PrintList();
    virtual void PreviewList();

    // ---- the selected rows ----
    // The control finds a selected row by looking at every row from where
    // it starts, to the end of the list when none follows: a million rows
    // in a large file. These find them without looking past the last one.
    int GetSelectedCount() const;
    // The first selected row, -1 when none; a single selected row that has
    // the focus (the usual case) is found without a walk.
    int GetFirstSelectedIndex();
    // The next selected row after the last one returned; -1 when none.
    int GetNextSelectedIndex();
    // Every selected row, in order.
    std::vector<int> GetSelectedRows();
    CObject* GetFirstSelectedObject() { return GetItemObject(GetFirstSelectedIndex()); }
    CObject* GetNextSelectedObject() { return GetItemObject(GetNextSelectedIndex()); }
    // The record a row object holds (a holder's object), or null.
    CKyvObject* GetItemRecord(int row);
    CKyvObject* GetFirstSelectedRecord() { return GetItemRecord(GetFirstSelectedIndex()); }
    CKyvObject* GetNextSelectedRecord() { return GetItemRecord(GetNextSelectedIndex()); }

    // ---- printing hooks, forwarded to the print object ----
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return m_printing.PreparePrinting(pInfo); }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override { m_printing.BeginPrinting(pDC, pInfo); }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override { m_printing.PrepareDC(pDC, pInfo); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override { m_printing.Print(pDC, pInfo); }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override { m_printing.EndPrinting(pDC, pInfo); }
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    CPrintProgress* CreatePrintProgress(CPrintInfo*) override { return CViewPrinting::NewProgress(); }
    CFileDialog* CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                         LPCWSTR lpszFilter) override;

    // The print host, keeps (1) with ViewPrinting.h's (1).
    void SetPrintObject(CPrintObject* object) override { m_printing.SetObject(object); }
    CPrintObject* GetPrintObject() const override { return m_pPrintObject; }
    void StartPrintRun(UINT command) override { PostMessage(WM_COMMAND, command, 0); }
    int IsPrintingEnded() const { return m_bPrintingEnded; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void OnFilePrintCommand() { PrintList(); }
    void OnFilePrintPreviewCommand() { PreviewList(); }
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnMeasureItem(WPARAM, LPARAM lParam);

    CPrintObject* m_pPrintObject = nullptr;   // owned (1)
    int m_bPrintingEnded = 1;
    int m_nSelectionCursor = -1;              // the row the selected-row walk returned last
    int m_nSelectionLeft = 0;                 // selected rows the walk has not returned yet
    CViewPrinting m_printing{*this, m_pPrintObject, m_bPrintingEnded, false};

    DECLARE_MESSAGE_MAP()
};

class CVirtualListView : public CKyvListView {
    DECLARE_DYNCREATE(CVirtualListView)
public:
    CVirtualListView() = default;
    ~CVirtualListView() override;

    // Adds LVS_OWNERDATA to the style asked for.
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

    void DrawItem(LPDRAWITEMSTRUCT) override {}
    // The cached row object, else a new one from CreateItemObject (3).
    CObject* GetItemObject(int row) override;
    // Makes the object of a row; the base makes none.
    virtual CObject* CreateItemObject(int row) { return nullptr; }

    // Selects the row (alone when clearOthers), scrolls it into view and
    // focuses it; 1.
    int SelectItem(int row, BOOL clearOthers);
    // The row a plain movement key (Up, Down, Page Up, Page Down, Home, End)
    // makes current, from the focused row and the rows in view; -1 for any
    // other key or an empty list. Page Down goes to the last row in view,
    // or from there a page further; Page Up the same upwards.
    int RowForMoveKey(UINT key);
    // Deletes every row object; the next requests make them again.
    void ResetCache() { m_cache.Reset(); }
    const CRowCache& GetCache() const { return m_cache; }

protected:
    // The creation step of the subclasses' WM_CREATE: the base creation,
    // then several rows may be selected and every row is drawn by DrawItem.
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnOdCacheHint(NMHDR* pNMHDR, LRESULT* pResult);

    CRowCache m_cache;            // row objects (1)
    CImageList m_imageList;       // for the subclass (the sort arrows)
    CFont* m_pFont = nullptr;     // the list's font, made by the subclass, owned

    DECLARE_MESSAGE_MAP()
};

#endif
