// maint/MergeDlg.h
// CMergeDlg (template 306), the one screen of match and merge: two
// individuals side by side, the left one kept and the right one to be
// merged into it. It steps through the pairs the duplicate scan proposes
// (Next, Previous), lets the user choose or edit either person, pick the
// facts of the right person to take (toggles preselected where the left
// person has nothing), exchange the sides, and merge (MergePair.h).
// Tab 0 shows the persons, tab 1 their marriages, tab 2 their parents'
// families. Also the confirmation dialog 442, the duplicate-marriage
// dialog 489 and the scan's progress window 459.
// Invariants:
//  (1) the merge count counts merges that completed;
//  (2) OK is enabled only for two persons that may be merged (same sex,
//      not parent and child, not spouses of each other, not the same);
//  (3) nothing of the right person is dropped unasked: when the options
//      leave items behind, the confirmation names them, also with the
//      confirmation switched off or Shift held, and automatic merging
//      stops at such a pair.
// Calls: the scan and the merge of this layer, ui/ dialogs and options;
// the screens of later layers through MergeDlgUi.
#ifndef KYV_MAINT_MERGEDLG_H
#define KYV_MAINT_MERGEDLG_H

#include "maint/DuplicateScan.h"
#include "maint/MergePair.h"
#include "ui/KyvDialog.h"
#include "ui/OwnerDrawButtons.h"

#include <memory>
#include <vector>

class CIndividual;

// What the dialog needs of screens above it; each null member has a safe
// default: no edit screen (the person stays as it is), no backup, the
// record-number dialog for choosing a person.
struct MergeDlgUi {
    // Runs the edit-individual screen on a person; true after OK.
    bool (*EditIndividual)(CWnd* parent, int32_t individual, UINT captionId) = nullptr;
    // Runs the application's backup command.
    void (*BackUp)() = nullptr;
    // Lets the user choose an individual; 0 for Cancel.
    int32_t (*ChooseIndividual)(CWnd* parent, int32_t preset) = nullptr;
};
MergeDlgUi SetMergeDlgUi(const MergeDlgUi& ui);

// The toggles of the right column that the merge would fill: the name when
// the left one is empty, each event date or place the left person lacks,
// sex and CVN, and the ORV ordinances the left person lacks (showOrv).
MergeSelection PreselectToggles(const CIndividual& left, const CIndividual& right, bool showOrv);
// Identical pair of automatic merging: same CVN (type 2) or id (type 3),
// display name, sex, and place and date texts of six events.
bool IsIdenticalPair(const CIndividual& left, const CIndividual& right, int matchType);

class CMergeDlg : public CKyvDialog {
public:
    explicit CMergeDlg(CWnd* pParent = nullptr);
    ~CMergeDlg() override;

    int32_t m_nPreset = 0;     // the view's current person: preset of the left chooser
    int m_bOfferStart = 1;     // 0: no backup offer and options at the start (tests)
    int m_nMerges = 0;         // completed merges since the dialog opened

    int32_t Left() const { return m_nLeft; }
    int32_t Right() const { return m_nRight; }
    int Tab() const { return m_nTab; }
    // The choices the right column shows now.
    MergeSelection ShownSelection() { return Selection(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The commands, also for tests.
    void OnNext();
    void OnPrevious();
    void OnSwap();
    void OnOptions();
    void OnSelectAll();
    void OnSelectNone();
    void SetPerson(bool right, int32_t individual);
    void ShowTab(int tab);

protected:
    void Choose(bool right);
    void OnChooseLeft() { Choose(false); }
    void OnChooseRight() { Choose(true); }
    void OnEditLeft();
    void OnEditRight();
    void OnParents();
    void OnTab0() { ShowTab(0); }
    void OnTab1() { ShowTab(1); }
    void OnTab2() { ShowTab(2); }
    void OnTabChange(NMHDR* nm, LRESULT* result);
    LRESULT OnStart(WPARAM, LPARAM);

    void LayOutWithoutOrdinances();
    void FillColumn(bool right);
    void PairChanged();
    bool FindNextFirst(int direction);
    bool FindNextCandidate(int direction);
    bool FindForwards();
    void Step(int direction);
    bool Confirm();
    bool MergeShownPair();
    MergeSelection Selection();
    void FillMarriageList(bool right);
    void FillParentsTab(bool right);

    std::unique_ptr<CIndividual> m_left, m_right;
    int32_t m_nLeft = 0, m_nRight = 0;
    int32_t m_posLeft = -1, m_posRight = -1;
    int m_bRebuild = 1;
    CDuplicateScan m_scan;
    MatchCriteria m_criteria;
    std::vector<int32_t> m_rightMarriages;   // in list order
    bool m_bListFilled = false;
    bool m_bAllMarriages = true;
    int m_nTab = 0;
    bool m_bShowOrv = true;
    CTabCtrl m_tabs;
    CToggleButton m_toggles[14];   // 572-580 name and events, 583-585 ordinances, 586-587 unused
    DECLARE_MESSAGE_MAP()
};

// Command 32798: opens the dialog with the view's current person; the
// number of merges done (the caller reloads its views when it is not 0).
int MatchMergeCommand(CWnd* parent, int32_t currentPerson);

#endif
