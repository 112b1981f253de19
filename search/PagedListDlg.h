// search/PagedListDlg.h
// CPagedListDlg, the base of the pickers that show a long list one page at
// a time (16 lines in the person picker, 21 in the marriage list): the list box
// with the page's lines, its own scroll bar, the list's keys (Page Up,
// Page Down, Home, End, Up, Down) and the current line. A derived window
// gives each line's text and answers a change of the current entry.
// Invariants:
//  (1) the list box holds exactly the pager's page, line for line;
//  (2) m_nLine is the current entry's line, -1 when it is off the page;
//      m_nPos is its position whether on the page or not.
// Calls: CListPager.
#ifndef KYV_SEARCH_PAGEDLISTDLG_H
#define KYV_SEARCH_PAGEDLISTDLG_H

#include "afx/ScrollControls.h"
#include "search/ListPager.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

class CPagedListDlg : public CKyvDialog {
public:
    CPagedListDlg(UINT templateId, UINT listId, UINT scrollId, CWnd* pParent);

    CColumnListBox m_list;
    CScrollBar m_scroll;
    CListPager m_pager;
    int m_nLine = -1;
    LONG m_nPos = 0;
    LONG m_nChosen = 0;   // after OK: the selected line's record; 0 after Cancel
    int m_nPageStep = CListPager::kDefaultPageLines;   // lines moved by Page Up and Page Down

    // One of the list's keys; the line to select (-2 handled, -1 not).
    int OnListKey(UINT vk);
    // A scroll-bar code with its thumb position.
    void OnScroll(int code, int thumb);
    // The record of the current line, 0 when none.
    LONG CurrentRecord() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // OK takes the selected line's record; with no line selected the window
    // ends with Cancel.
    void OnOK() override;
    // Item height (the list's height over the page's lines) and the tab stops.
    void SetUpList(int stopCount, const int* stops, const int* aligns);
    // The page from 8 entries before `pos` with pos's line current.
    void ShowAround(LONG pos);
    // Keeps (1), then the scroll bar.
    void ShowPage();
    void UpdateScrollBar();
    // Makes a line current (clamped to the page) and tells the window.
    void SelectLine(int line);
    void OnSelChange();

    virtual CString LineText(const CListPager::Entry& e) = 0;
    virtual void OnCurrentChanged() = 0;

    LRESULT OnVScrollMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnVKeyToItem(WPARAM wParam, LPARAM lParam);

    UINT m_nListId;
    UINT m_nScrollId;
    int m_nItemHeight = 0;   // pixels: the list's height over the page's lines

    DECLARE_MESSAGE_MAP()
};

#endif
