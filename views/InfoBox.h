// views/InfoBox.h
// CInfoBox: the small floating window of the pedigree view that shows the
// details of the person whose box the mouse rests on or that was clicked:
// the birth (or christening) line, the marriage line of the chosen family,
// the death (or burial) line and the ordinance letters; in its full form
// also the person's spouses and the children of the chosen family, from
// which the user jumps to a spouse or a child. The pedigree view creates
// it (as a child window of the view), decides when and where it is shown
// and feeds it with private messages; the info box answers with kMsgPedGoToPerson.
// Form states: 4 full hidden (after creation) / 3 compact hidden;
//   kMsgInfoShowFull -> 2 full shown, kMsgInfoShowCompact -> 1 compact shown, kMsgInfoHide -> 3 or 4.
// Invariants:
//  (1) the person and the family it shows are copies it owns; clearing or
//      hiding drops them, so nothing it showed stays referenced;
//  (2) the spouse families and children lists always belong to the person
//      and the family shown, in the family file's order;
//  (3) a jump names the person, the target and their family by record
//      number (PedigreeJump), posted only with a target.
// Calls: the K5_ interface and the record classes, the options record,
// the column controls, the main window's status panes.
#ifndef KYV_VIEWS_INFOBOX_H
#define KYV_VIEWS_INFOBOX_H

#include <memory>
#include <string>
#include <vector>

#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "ui/ColumnComboBox.h"
#include "ui/ColumnListBox.h"
#include "ui/KyvDialog.h"
#include "ui/LabelCtrl.h"
#include "views/PedigreeView.h"
#include "winshim/PrivateMessages.h"

// Where the info box goes: mode 0 top-left corner at (x, y), 1 bottom-left,
// 2 top-right, 3 bottom-right; client coordinates of the owner view.
struct InfoBoxPlacement {
    int mode = 0;
    int x = 0, y = 0;
};

// The content message's record: the person to show (copied), then 0, 0, 2.
struct InfoBoxCell {
    const CIndividual* person = nullptr;
    int reserved[3] = {0, 0, 2};
};

// ---- Texts that need no window --------------------------------------------------------
// The first line shows the christening (caption 3618) only when the birth
// has no date and the christening has one; else the birth (7111).
bool InfoUsesChristening(const CIndividual& person);
// The last line shows the burial (3619) only when the death has no date
// and the burial has one; else the death (7113).
bool InfoUsesBurial(const CIndividual& person);
// " - " and up to five letters: the first letter of each name for the
// baptism, endowment and sealing to parents (state 2 or more), the
// family's sealing to spouse (2 or more) and the children's completion
// (above 0); lower case for state 3. names: strings 7100, 7102, 7104, 7105,
// 7106.
std::wstring InfoOrdinanceLetters(int baptism, int endowment, int sealingToParents, int sealingToSpouse,
                                  int childrenCompletion, const std::wstring names[5]);
// The partner of the person in a family (husband/wife record numbers):
// the wife when the person is the husband, else the husband; 0 none.
inline LONG PartnerIn(LONG person, LONG husband, LONG wife) { return person == husband ? wife : husband; }

class CInfoBox : public CKyvDialog {
    DECLARE_DYNCREATE(CInfoBox)
public:
    CInfoBox();
    ~CInfoBox() override;

    RECT m_rcCompact = {};          // window rectangle after creation, bottom at 38 % of the height
    SIZE m_fullSize = {};           // the template's window size
    int m_nForm = 4;                // 1 compact shown, 2 full shown, 3 compact hidden, 4 full hidden
    LONG m_nLastKey = -1;           // wParam of the last show message; -1 after hiding
    int m_bClickPending = 0;        // while the double-click timer runs
    UINT_PTR m_nClickTimer = 0;     // 152 while it runs
    int m_bSkipNextFill = 0;
    int m_bLabelNarrowed = 0;       // label 865 narrowed once for control 941
    CLabelCtrl m_first, m_marriage, m_last;     // 861, 863, 865
    CColumnComboBox m_spouses;                  // 866
    CColumnListBox m_children;                  // 867
    CWnd* m_pOwnerView = nullptr;
    std::unique_ptr<CIndividual> m_pPerson;     // (1)
    std::unique_ptr<CMarriage> m_pFamily;       // (1)
    std::vector<LONG> m_spouseFamilies;         // (2)
    std::vector<LONG> m_childRins;              // (2)
    int m_nFamilyIndex = -1;                    // of m_spouseFamilies
    PedigreeJump m_jump;                        // the one hand-over record, (3)

    // Creates the hidden window on the owner view; FALSE on failure.
    BOOL CreateFor(CWnd* pOwnerView);
    bool IsShown() const { return m_nForm == 1 || m_nForm == 2; }
    bool IsFull() const { return m_nForm == 2 || m_nForm == 4; }
    // Window size of a form in pixels.
    SIZE FormSize(bool full) const;

    // The user's choices (also what the controls' notifications do).
    void ChooseFamily(int index);
    void VisitSpouse();
    void VisitChild(int index);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override { delete this; }
    // Shift+Tab in the spouse box, the first tab stop, gives the focus back
    // to the view and tells it to ignore the Tab's release (which would
    // send the focus straight back).
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT OnShowFull(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowCompact(WPARAM wParam, LPARAM lParam);
    LRESULT OnFill(WPARAM wParam, LPARAM lParam);
    LRESULT OnHide(WPARAM, LPARAM);
    LRESULT OnClearMessage(WPARAM, LPARAM);
    void OnClose() {}
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSpouseChosen();
    void OnChildrenDblClk();
    void OnSpousesKillFocus();
    void OnChildrenKillFocus();

    void Place(const InfoBoxPlacement& at, bool full);
    void Clear();
    void FillFull();
    void FillFamily();
    void SetFamily(LONG mrin);
    void Jump(LONG target, int kind);
    void SetLine(UINT captionId, UINT captionText, CLabelCtrl& label, const CString& text);

    DECLARE_MESSAGE_MAP()
};

#endif
