// views/FamilyView.h
// CJXView2: the family view, the program's default view (view type 0). It
// shows one family on a fixed 808 x 500 logical page below the view tabs:
// the primary individual (box 0), the current marriage (1), the spouse (2),
// the father (3), the mother (4) and the children of the marriage in a
// list of eight rows with a scroll bar (5). The user walks the family file
// from here by mouse, keys and the buttons beside the boxes, back through
// the document's navigation history, and starts the commands of the
// selected box. Box layout, key table and column texts: FamilyLayout.h;
// the family itself: FamilyData.h.
// The navigation history (the document's) holds the individuals left
// behind when moving up to a parent:
//   to father or mother  -> the primary individual is pushed;
//   to a child           -> the last entry is removed when it is this
//                           child, otherwise the history is emptied;
//   key C with a history -> the last entry is removed and shown.
// Invariants:
//  (1) every change to the family file first passes the edit-password
//      check and, in a read-only file, stops with message 3411;
//  (2) the selection keeps FamilyLayout (1) against the family shown;
//  (3) a marriage the view created for the edit screen is unlinked from
//      its spouse before it is deleted, so no marriage chain keeps a
//      deleted record.
// Calls: the K5_ interface, the document, the view shell and the family
// view host, the options record, the picture layer, the program's message
// box.
#ifndef KYV_VIEWS_FAMILYVIEW_H
#define KYV_VIEWS_FAMILYVIEW_H

#include <memory>
#include <string>

#include "base/ScopedHandles.h"
#include "views/FamilyData.h"
#include "views/FamilyLayout.h"
#include "views/KyvView.h"
#include "winshim/PrivateMessages.h"

class CJXDoc;
class CMediaImage;

// Commands the family view handles for its selected box.
enum FamilyViewCommand : UINT {
    kCmdMakePrimary = 32830, kCmdEdit = 32831, kCmdUnlink = 32832, kCmdNotes = 32834,
    kCmdScrapbook = 32835, kCmdPicture = 32837, kCmdDeleteIndividual = 32838,
    kCmdAddFather = 32840, kCmdAddMother = 32841, kCmdAddSpouse = 32842, kCmdAddChild = 32843,
    kCmdEditMarriage = 32844, kCmdEditParentsMarriage = 32845, kCmdAddMarriage = 32870, kCmdEditAlt = 32871,
    kCmdAddUnrelated = 32796, kCmdFamilyList = 32863, kCmdViewPedigree = 32849, kCmdReports = 32776,
    kCmdParentLinks = 32883, kCmdEditParentLinks = 32884, kCmdEditIndividualApp = 32793,
    kCmdGoRemembered = 32875, kCmdFindByList = 32865, kCmdFindByNumber = 32797,
    kCmdSpouseOrder = 32858, kCmdChildrenOrder = 32859, kCmdSpouseChoice = 32922,
    kCmdDeleteIndividualApp = 32852,   // the application's delete, which 32838 runs
};

class CJXView2 : public CKyvView {
    DECLARE_DYNCREATE(CJXView2)
public:
    CJXView2();
    ~CJXView2() override;

    // ---- State (see the file comment) ----
    CFamilyData m_family;                 // what the boxes show
    FamilySelection m_sel;                // selected box, child and first child shown
    LONG m_nPreferredMarriage = 0;        // marriage to show for the primary individual, 0 the first
    size_t m_nHistoryAtInitialUpdate = 0; // history length when the view was set up
    int m_bEditMarriageCancelled = 0;
    int m_bClearHistory = 0;              // the next load empties the history first
    int m_bHasShown = 0;                  // something was shown once

    CJXDoc* GetFamilyDoc() const;

    // ---- Showing ----
    // The individual with his family; the selection becomes box 0. False
    // when the record cannot be read (the view is then emptied).
    bool ShowIndividual(LONG rin);
    // The marriage without a primary individual; the selection becomes box 5.
    bool ShowMarriageAlone(LONG mrin);
    // The same family again after a change (selection kept where it fits).
    void RefreshFamily(bool keepListPosition);

    // ---- Navigation ----
    void GoToParent(int box);            // 3 father, 4 mother
    void GoToChild(int index);
    void GoToSpouse();
    void NavigateC();
    void StepMarriage(int step);         // + and -
    void MakePrimary();                  // 32830
    // Finds a person by the individual list (byList) or by record number;
    // the view's own command answers.
    // byList: the person picker (its selection panel shown with `panel`),
    // else the record-number dialog.
    void FindPerson(BOOL byList, LONG preset, bool panel = false);
    // Selects a box (and child row in box 5), redrawing what changed.
    void SelectBox(int box, int child = -1);

    // ---- Commands run for the application ----
    void EditSelected();                 // 32831
    int AskNewOrExistingPerson();
    LONG ChooseExistingPerson();
    void UnlinkSelected();               // 32832
    void NotesOfSelected();              // 32834
    void ScrapbookOfSelected();          // 32835
    void PictureOfSelected();            // 32837
    void EditMarriageOfSelected();       // 32844
    void EditParentsMarriage();          // 32845
    void AddMarriage();                  // 32870
    // The two order dialogs, after the print commands in the slot order.
    virtual void ChildrenOrder();
    virtual void SpouseOrder();

    // The pop-up menu of a box prepared for showing (items disabled by the
    // state of the family); null for none. The menu resource it comes from
    // goes with the returned owner.
    using MenuOwner = std::unique_ptr<HMENU__, BOOL(WINAPI*)(HMENU)>;
    HMENU LoadBoxMenu(int box, MenuOwner& owner) const;

    // The selected person (box 1: the primary individual), or null.
    CIndividual* SelectedPerson() const;
    LONG SelectedRin() const;

    // ---- What the application's commands read and set ----
    int SelectedBox() const { return m_sel.box; }
    // The person shown in the selected box (box 5: the selected child); 0
    // for the marriage box, an empty box or a missing record.
    LONG SelectedBoxRin() const { return m_family.BoxRin(m_sel.box, m_sel.child); }
    // The primary individual; 0 when none is shown or his record is missing.
    LONG PrimaryRin() const { return m_family.m_primary.Present() ? m_family.m_primary.rin : 0; }
    // The current marriage; 0 none.
    LONG CurrentMarriage() const { return m_family.m_nMarriage; }
    // The next load empties the document's history first.
    void ClearHistoryOnNextLoad() { m_bClearHistory = 1; }

    // ---- Page mapping: logical units of the page to client pixels ----
    RECT ToDevice(const RECT& logical) const;
    POINT ToLogical(POINT device) const;

    // The children list's columns in client pixels, measured from what
    // they hold: the number, the name, the birth date, the relationship
    // and the ordinances (with option ShowORV; else an empty column at the
    // right) of every child of the family, in the boxes' font on dc, and
    // the column headings. Columns keep their designed places while their
    // texts fit; otherwise a column too narrow for its text takes the room
    // from the columns with room to spare, the name first giving way.
    enum ChildColumn { kChildNumber, kChildName, kChildBirth, kChildRelationship, kChildOrdinances, kChildColumns };
    struct ChildColumnEdges {
        LONG left[kChildColumns] = {}, right[kChildColumns] = {};
        // The centres of the birth, relationship and ordinance headings.
        LONG birthHeading = 0, relationshipHeading = 0, ordinanceHeading = 0;
        // The ordinance column's tab stop.
        LONG ordinanceTab = 0;
    };
    ChildColumnEdges PlanChildColumns(HDC dc) const;
    // What a person's box (0, 2, 3 or 4) shows of a present person, in
    // client pixels, in the boxes' font on dc: the room of the text (left
    // of the picture when one is drawn), the picture's area, and the name,
    // birth and death lines fitted to the text's width. Empty lines when
    // the box has no one.
    struct PersonBoxText {
        RECT text = {}, picture = {};
        bool hasPicture = false;
        CString lines[3];
    };
    PersonBoxText PlanPersonBox(HDC dc, int box) const;
    // The boxes' text font (null before the first paint).
    HFONT TextFont() const { return m_textFont.Get(); }

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    // The application's reload after a command changed records.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

protected:
    // Windows and messages (FamilyView.cpp).
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    // Places the buttons and the scroll bar and rebuilds the fonts for a
    // client area of that size.
    void LayoutControls(int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowFamily(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectedMarriage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectedIndividual(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpCommand(WPARAM wParam, LPARAM lParam);
    void OnFatherButton() { GoToParent(3); }
    void OnMotherButton() { GoToParent(4); }
    void OnSpouseButton() { GoToSpouse(); }
    void OnParentFamiliesButton();
    void OnMarriagesButton();
    void OnChildRowButton(UINT nID);
    void OnEditCommand() { EditSelected(); }
    void OnUnlinkCommand() { UnlinkSelected(); }
    void OnNotesCommand() { NotesOfSelected(); }
    void OnScrapbookCommand() { ScrapbookOfSelected(); }
    void OnPictureCommand() { PictureOfSelected(); }
    void OnMakePrimaryCommand() { MakePrimary(); }
    void OnEditMarriageCommand() { EditMarriageOfSelected(); }
    void OnEditParentsMarriageCommand() { EditParentsMarriage(); }
    void OnAddMarriageCommand() { AddMarriage(); }
    void OnParentLinksCommand(UINT nID);
    void OnDeleteIndividualCommand();
    void OnAddChildCommand();
    void OnFindByList() { FindPerson(TRUE, 0); }
    void OnFindByListPanel() { FindPerson(TRUE, 0, true); }
    void OnFindByNumber() { FindPerson(FALSE, 0); }

    // The double-click (or Enter) on the selected box.
    void ActivateSelected(bool ctrl);
    // The pop-up menu of a box at a client point.
    void ShowBoxMenu(CPoint client);

    // Loading (kMsgShowFamily) and showing (FamilyView.cpp).
    void LoadFamily(LPARAM lParam);
    void AfterShow();
    void ApplyButtons();
    void UpdateScrollBar();
    void SendStatusPanes();
    void RememberForDocument();
    // Redraws one box (5: the list) of the page.
    void InvalidateBox(int box);
    bool CanChange(bool readOnlyMessage);

    // Drawing (FamilyViewDraw.cpp).
    void DrawPersonBox(CDC* pDC, int box);
    void DrawMarriageBox(CDC* pDC);
    void DrawChildren(CDC* pDC, const ChildColumnEdges& columns);
    void DrawPicture(CDC* pDC, int box, const RECT& area);
    void CreateTextFont();

    // Child windows and resources.
    HWND m_hButtons[14] = {};             // 700..713 (713 the scroll bar)
    scoped::Bitmap m_bitmaps[6];          // 146, 154, 147, 155, 148, 152
    scoped::Font m_textFont;              // the boxes' text font, its height in pixels
    scoped::Font m_buttonFont;            // 702 and 703
    // The pictures of boxes 0, 2, 3, 4 (slots 0-3), each with the file,
    // crop, turns and size it was loaded with and where it lies.
    std::unique_ptr<CMediaImage> m_pictures[4];
    std::wstring m_pictureKeys[4];
    RECT m_pictureRects[4] = {};

    HWND Control(UINT id) const { return id >= 700 && id <= 713 ? m_hButtons[id - 700] : nullptr; }
    HBITMAP Bitmap(UINT id) const;
    void ShowControl(UINT id, bool show);

    DECLARE_MESSAGE_MAP()
};

#endif
