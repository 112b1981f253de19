// sheet/ListOptionDialogs.h
// The option dialogs of the Lists tab's Options button: record-number range
// (323), name range (391), marriage list (431), possible problems (325),
// end of line (432), family contact list (321), incomplete ordinances (433)
// and incomplete sealings (410). The opener fills the values, runs the
// dialog and takes them back only on OK.
// Invariants:
//  (1) Cancel always closes, whatever the fields hold, and writes nothing
//      (the end-of-line type, written at each click, excepted);
//  (2) keys are written only on an accepted OK (MarLst, ORVRpt);
//  (3) name ranges are compared with the lists' collation of the
//      upper-cased names, never by code units.
// Calls: the report settings, the K5_ functions (the file's record ranges),
// the options record, the program's message box.
#ifndef KYV_SHEET_LISTOPTIONDIALOGS_H
#define KYV_SHEET_LISTOPTIONDIALOGS_H

#include "reports/framework/ReportDialogs.h"
#include "ui/KyvDialog.h"

#include <cstdint>

// ---- Rules (no windows) ----------------------------------------------------------------
// 0, or message 3241 when last < first.
UINT CheckRecordRange(int64_t first, int64_t last);
// 0, or message 3242 when the first name sorts after the last, (3).
UINT CheckNameRange(const CString& first, const CString& last);

class CListOptionDialog : public CKyvDialog {
public:
    CListOptionDialog(UINT templateId, CWnd* parent) : CKyvDialog(templateId, parent) {}
    BOOL OnInitDialog() override;
    void OnCancel() override { EndDialog(IDCANCEL); }   // keeps (1)

protected:
    int GetRadio(int first, int count) const { return RadioIn(m_hWnd, first, count); }
    void SetRadio(int first, int count, int index) { SetRadioIn(m_hWnd, first, count, index); }
    // Shows the message (exclamation) and keeps the dialog open.
    void Refuse(UINT id);
    void LimitField(int id, int chars);
};

// The first and last fields of a range of record numbers (UINT) or of
// names (CString): OK refuses a reversed range with the check's message.
template <class T>
class CRangeDialog : public CListOptionDialog {
public:
    BOOL OnInitDialog() override;
    void OnOK() override;
    T m_first, m_last;
protected:
    // chars: the most characters each field takes.
    CRangeDialog(UINT templateId, CWnd* parent, int chars, const T& first, const T& last)
        : CListOptionDialog(templateId, parent), m_first(first), m_last(last), m_nChars(chars)
    {
    }
    void DoDataExchange(CDataExchange* pDX) override;
    const int m_nChars;
};

class CRinRangeDialog : public CRangeDialog<UINT> {
public:
    explicit CRinRangeDialog(CWnd* parent) : CRangeDialog(323, parent, 7, 1, 1) {}
};

class CNameRangeDialog : public CRangeDialog<CString> {
public:
    explicit CNameRangeDialog(CWnd* parent);
};

class CMarriageListOptionsDialog : public CListOptionDialog {
public:
    explicit CMarriageListOptionsDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    CString m_strFirst, m_strLast;     // the name orders' range
    int32_t m_nFirst = 0, m_nLast = 0; // the record-number order's range
    int m_nOrder = 1;                  // 0 by MRIN, 1 husband's, 2 wife's name
    int32_t m_nLowest = 0, m_nHighest = 0;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOrder();
    void ShowLabels();
    int m_nShownOrder = 5;             // the order the fields hold
};

class CPossibleProblemsOptionsDialog : public CListOptionDialog {
public:
    explicit CPossibleProblemsOptionsDialog(CWnd* parent) : CListOptionDialog(325, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    int m_values[5] = {16, 45, 16, 45, 15};   // MoLowest, MoHighest, FaLowest, FaHighest, HWSpan
    int m_nCheckORV = 1, m_nCheckMCOrder = 1, m_nSort = 0;
    CString m_range[2][2];                    // [order][first, last] texts
    int32_t m_nLowest = 0, m_nHighest = 0;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int m_nShownOrder = 0;
};

class CEndOfLineOptionsDialog : public CListOptionDialog {
public:
    explicit CEndOfLineOptionsDialog(CWnd* parent) : CListOptionDialog(432, parent) {}
    BOOL OnInitDialog() override;
    CString m_strName;
    int m_nType = 0;
protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnType();
};

class CListKind7OptionsDialog : public CListOptionDialog {
public:
    explicit CListKind7OptionsDialog(CWnd* parent) : CListOptionDialog(321, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    int m_nType = -1, m_nAll = 0;
    UINT m_nYear = 0;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Both ORV dialogs: ordinances (433, names) and sealings (410, MRINs).
class COrvListOptionsDialog : public CListOptionDialog {
public:
    explicit COrvListOptionsDialog(CWnd* parent, bool sealings = false);
    BOOL OnInitDialog() override;
    void OnOK() override;
    const bool m_bSealings;
    int m_nDeceased, m_nEOL, m_nSub, m_nComplete, m_nTemple;
    int m_nFirstYear = 0, m_nLastYear = 2047;
    CString m_strFirst, m_strLast;               // ordinances
    int32_t m_nFirst = 1, m_nLast = 50;          // sealings
    int32_t m_nLowest = 0, m_nHighest = 0;
protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class COrvSealingListOptionsDialog : public COrvListOptionsDialog {
public:
    explicit COrvSealingListOptionsDialog(CWnd* parent) : COrvListOptionsDialog(parent, true) {}
};

#endif
