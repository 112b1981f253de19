// search/MarriageListWnd.h
// The marriage list (template 320): the marriages of a range one page of
// 21 lines at a time in record-number order (MRIN, husband, wife, marriage
// date with the divorced or not-married word), a lookup field that jumps to a typed MRIN, the list's own scroll
// bar and keys. It runs for ui's CMarriageListDlg.
// Invariants:
//  (1) a typed number selects the marriage at it, else the next one, else
//      the last one of the range; the window stays open;
//  (2) m_nChosen is the selected line's MRIN after OK, 0 after Cancel;
//  (3) after Edit marriage the page is read again: the line of a deleted
//      marriage goes and that of a changed one is rewritten.
// Calls: CPagedListDlg, K5_ (marriages, names).
#ifndef KYV_SEARCH_MARRIAGELISTWND_H
#define KYV_SEARCH_MARRIAGELISTWND_H

#include "search/PagedListDlg.h"

class CMarriageListDlg;

class CMarriageListWnd : public CPagedListDlg {
public:
    explicit CMarriageListWnd(CWnd* pParent = nullptr);
    static constexpr int kMarriagePageLines = 21;   // Page Up and Page Down move 20

    LONG m_nFirstMrin = -1;
    LONG m_nLastMrin = -1;
    LONG m_nInitialMrin = 0;
    UINT m_nTitleId = 0;

    // Selects the marriage of a typed number (1).
    void Lookup(const wchar_t* text);
    // The text of a marriage's line.
    static CString MarriageLine(LONG mrin);

protected:
    BOOL OnInitDialog() override;
    void OnLookupChange();
    // Edit marriage (1080): the edit-marriage screen for the selected line
    // (enabled when the shell installed one), then the page again (3).
    void OnEditMarriage();
    CString LineText(const CListPager::Entry& e) override { return MarriageLine(e.record); }
    void OnCurrentChanged() override;

    RecordNumberSource m_source{kRinMarriage};
    bool m_bSettingText = false;

    DECLARE_MESSAGE_MAP()
};

// Runs the window for the fields of a picker call; installed as its runner.
INT_PTR RunMarriageList(CMarriageListDlg& call);

#endif
