// edit/CitationDlg.h
// The citation dialog (template 371): the citations of one cited part of an
// individual or marriage, one at a time ("n of m" and one tab each), with
// the cited source, page, date, comments and actual text; new, delete,
// previous and next, remember a citation and cite it again elsewhere.
// States: showing (a stored citation) <-> new (not stored yet: New, Reuse,
// or a part without citations). Every move, New, Reuse and OK store the
// current citation first (StoreCurrent).
// Invariants:
//  (1) a store that does not happen (edit password refused, a text cut to
//      fit, a failed add) stops the move: the dialog stays on the citation
//      with the user's edits;
//  (2) m_list holds the part's citation numbers in chain order and
//      m_nPos (1-based) names the current one; a new citation not yet
//      stored sits at position count + 1;
//  (3) the remembered citation lives as long as the program and is
//      remembered while its source number is not 0.
// Calls: K5_GetRinList, K5_GetRecord, K5_AddRecord, K5_UpdateRecord,
// K5_DeleteRecord, the source list and editor, the text edit dialog, the
// edit password, the message function.
#ifndef KYV_EDIT_CITATIONDLG_H
#define KYV_EDIT_CITATIONDLG_H

#include "db/model/SourceRecords.h"
#include "edit/EditServices.h"
#include "ui/KyvDialog.h"

#include <vector>
#include "winshim/PrivateMessages.h"

class CCitationDlg : public CKyvDialog {
public:
    CCitationDlg(CWnd* pParent, const CitationRequest& request);

    // After the dialog: the first citation of the part, 0 when none is left.
    LONG m_nResult = 0;

    // The one remembered citation of the program (3).
    static CitationRecord& Remembered();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnChooseFirst(WPARAM, LPARAM);
    void OnPrevious();
    void OnNext();
    void OnNew();
    void OnDelete();
    void OnRemember();
    void OnReuse();
    void OnChooseSource();
    void OnEditSource();
    void OnActualText();
    void OnPictures();
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    enum class Mode { kShowing, kNew };

    void MoveTo(int position);
    // Stores the current citation when it is new or changed; false when it
    // could not be stored (1).
    bool StoreCurrent();
    void Load(LONG number);
    // A cleared citation of this part, mode new.
    void StartNew();
    void ShowFields();
    void ShowSource();
    void ShowPosition();
    void SetEnabledStates();
    // Runs the source list; true when a source was chosen.
    bool ChooseSource(bool forNew);
    void TakeRemembered();
    void AddTab(int position);
    void ApplyBoldLabels();
    void FinishResult();

    CitationRequest m_request;
    CString m_strOwnerCaption;
    std::vector<int32_t> m_list;   // (2)
    int m_nPos = 0;
    Mode m_mode = Mode::kNew;
    CitationRecord m_cit;          // the current citation
    CitationRecord m_loaded;       // its texts as loaded, to tell a change
    bool m_bModified = false;      // set by the actual-text dialog
    CFont m_bold;
};

// Runs the citation dialog for a request; the part's first citation after
// it, 0 when none is left (the edit layer's default citation hook).
LONG RunCitationDialogFor(const CitationRequest& request);

#endif
