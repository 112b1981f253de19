// ui/SelectionDialogs.h
// The person picker, the marriage picker and the find dialog as the shared
// controls and dialogs call them. Their screens belong to the search layer,
// which sits above this one: it installs one runner per dialog at start-up.
// Until a runner is installed, DoModal returns IDCANCEL (no choice made)
// and changes nothing. PlaceAtParentBottom is complete here.
// Invariants:
//  (1) the fields a caller sets before DoModal reach the runner unchanged;
//  (2) without a runner DoModal shows nothing and returns IDCANCEL.
// Calls: the afx window layer.
#ifndef KYV_UI_SELECTIONDIALOGS_H
#define KYV_UI_SELECTIONDIALOGS_H

#include "afx/afxwin.h"

class CRichEditField;

// The person picker (template 301).
class CIndividualListDlg {
public:
    explicit CIndividualListDlg(CWnd* pParent = nullptr) : m_pParent(pParent) {}
    CWnd* m_pParent;
    long m_nFirstRIN = 0;      // first RIN of the range
    long m_nLastRIN = 0;       // last RIN of the range
    CString m_strTitle;        // title text
    long m_nStartRIN = 0;      // RIN to start from
    CString m_strText2;        // second text
    long m_nOptions[3] = {0, 0, 0};   // list options, passed on unchanged; [1] is read back
    int m_nShowPanel = -1;     // selection panel at open: 1 shown, 0 hidden, -1 by the selection
    int m_bMarkingMode = 0;    // building a selection for a report or an export
    int m_bOrdinanceMode = 0;  // marking for a temple submission
    long m_nChosenRIN = 0;     // on IDOK: the RIN chosen, 0 for none
    INT_PTR DoModal();

    using Runner = INT_PTR (*)(CIndividualListDlg& dlg);
    static Runner SetRunner(Runner runner);   // returns the previous runner
};

// The marriage picker (template 320).
class CMarriageListDlg {
public:
    explicit CMarriageListDlg(CWnd* pParent = nullptr) : m_pParent(pParent) {}
    CWnd* m_pParent;
    long m_nFirstMRIN = 0;
    long m_nLastMRIN = 0;
    long m_nStartMRIN = 0;
    UINT m_nTitleId = 7159;    // string id of the title text
    long m_nChosenMRIN = 0;    // on IDOK: the MRIN chosen
    INT_PTR DoModal();

    using Runner = INT_PTR (*)(CMarriageListDlg& dlg);
    static Runner SetRunner(Runner runner);
};

// The find dialog (template 473) over a rich-edit text field.
class CFindTextDlg {
public:
    CFindTextDlg(CRichEditField* pField, CWnd* pParent);
    CRichEditField* m_pField;   // the field searched; not owned
    CWnd* m_pParent;
    CString m_strFind;          // starts as the field's selected text
    int m_bMatchCase = 0;
    int m_bWholeWord = 0;
    CWnd* m_pHelpOwner = nullptr;   // window whose help F1 uses; null = none
    UINT m_nIDHelp = 0;             // help id; 0 = the template's
    INT_PTR DoModal();

    using Runner = INT_PTR (*)(CFindTextDlg& dlg);
    static Runner SetRunner(Runner runner);
};

// Where PlaceAtParentBottom puts a window of the given rectangle: centred on
// the parent, then moved down so that its bottom edge meets the parent's,
// then moved back into the monitor's work area (bottom first, so that the
// top stays visible when the window is taller than the work area).
RECT PlaceRectAtParentBottom(const RECT& window, const RECT& parent, const RECT& workArea);
// Moves the window there (screen coordinates; its parent or owner window).
void PlaceAtParentBottom(CWnd* pWnd);

#endif
