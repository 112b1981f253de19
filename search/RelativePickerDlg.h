// search/RelativePickerDlg.h
// The relative picker (template 361), opened by the person picker in
// ordinance mode: the current person's marriages with the state of each
// couple's sealing to spouse (may be submitted, done or not needed, cannot
// be submitted, with the reason), so that the user can review and edit
// them before a temple submission.
// Invariants:
//  (1) in result-only mode a marriage is listed only when both partners are
//      members of set 2;
//  (2) after Edit marriage the line is built again in its place.
// Calls: K5_ (marriages), the ordinance status rules, the edit-marriage
// screen through SearchServices.
#ifndef KYV_SEARCH_RELATIVEPICKERDLG_H
#define KYV_SEARCH_RELATIVEPICKERDLG_H

#include "search/SearchFilter.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"

#include <vector>

// The reason of an ordinance's state (0 may be submitted, 1 done or not
// needed, 2 cannot be submitted); empty for a submittable one without a
// reason.
CString OrdinanceReasonText(int state, int reason);

class CRelativePickerDlg : public CKyvDialog {
public:
    CRelativePickerDlg(CWnd* pParent, LONG rin, const CSearchFilter* selection, bool resultsOnly);

    // The line of one marriage of the person; false when it is not listed (1).
    static bool FormatLine(LONG rin, LONG mrin, const CSearchFilter* selection, bool resultsOnly, CString& line);

    LONG m_nRin;
    const CSearchFilter* m_pSelection;   // not owned; may be null
    bool m_bResultsOnly;
    CColumnListBox m_list;               // 1346
    std::vector<LONG> m_mrins;           // the MRIN of each line

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnEditMarriage();

    DECLARE_MESSAGE_MAP()
};

#endif
