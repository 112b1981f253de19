// views/PedigreeView.h
// CJXView: the pedigree view (view type 1). It shows five generations of
// ancestors of one root person in 31 boxes on a fixed 808 x 530 logical
// page (y upwards), with arrow buttons at the right edge that move the
// chart one generation further back and button 700 at the left that moves
// back towards descendants. Pointing at a box (after the hover delay) or
// clicking it opens the info box (InfoBox.h) with the person's details.
// Clicking an empty parent box adds that parent, and an individual dragged
// from the individual list may be dropped there (PedigreeViewDrop.cpp).
// Box layout and key table: PedigreeLayout.h; the people: PedigreeData.h.
// The navigation history (the document's) holds the roots left behind:
//   arrow button       -> the root is pushed;
//   button 700         -> the last entry is removed and becomes the root,
//                         else the family list or the single child;
//   Ctrl+double-click  -> the boxes from the root down to the clicked
//                         box's child are pushed, root first.
// Info box states: hidden; hovering (shown for the hover box, nothing
// locked); locked (shown for the locked box after a click). A click on the
// locked box, a click on nothing, kMsgPedInfoClosed, or any move of the root goes
// back to hidden.
// Invariants:
//  (1) the current box always lies in 0..30 between loads; a value above
//      100 is a position remembered across an arrow move and is decoded by
//      the next load;
//  (2) every modal screen the view opens is bracketed by hiding the info
//      box (kMsgPedHideInfo) and showing it again (kMsgPedShowInfo);
//  (3) the hand-over record of a jump from the info box holds record
//      numbers only, so no road through kMsgPedGoToPerson can leave a reference behind.
// Calls: the K5_ interface, the document, the view shell and the family
// view host (bookkeeping, edit screens), the options record, the family
// list dialog, the info box, the program's message box.
#ifndef KYV_VIEWS_PEDIGREEVIEW_H
#define KYV_VIEWS_PEDIGREEVIEW_H

#include <memory>

#include "afx/OleDropTarget.h"
#include "base/ScopedHandles.h"
#include "views/KyvView.h"
#include "views/PedigreeData.h"
#include "winshim/PrivateMessages.h"

class CJXDoc;
class CInfoBox;

// What the info box hands over when the user chooses a spouse or a child;
// record numbers only, keeps (3).
struct PedigreeJump {
    LONG person = 0;     // the person the info box shows
    LONG target = 0;     // the chosen spouse or child
    LONG family = 0;     // their family
    int kind = 0;        // 0 spouse, 1 child
};

// Commands the pedigree view posts to the main window.
enum PedigreeCommand : UINT {
    kCmdPedEditIndividual = 32793, kCmdPedAddUnrelated = 32796, kCmdPedAddFather = 32866,
    kCmdPedAddMother = 32867, kCmdPedGoRemembered = 32875, kCmdPedReports = 32776,
};

class CJXView;

// The view's OLE drop target: an individual dragged in the "Individual"
// format (from the individual list) may be dropped on an empty parent box
// whose child box holds a person.
class CPedigreeDropTarget : public COleDropTarget {
public:
    explicit CPedigreeDropTarget(CJXView* view) : m_pView(view) {}
    DWORD OnDragEnter(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point) override;
    DWORD OnDragOver(CWnd* pWnd, IDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, IDataObject* data, DWORD effect, CPoint point) override;

private:
    CJXView* m_pView;
    char m_cDraggedSex = 0;   // of the individual being dragged; 0 none or not ours
};

class CJXView : public CKyvView {
    DECLARE_DYNCREATE(CJXView)
public:
    CJXView();
    ~CJXView() override;

    // ---- State (see the file comment) ----
    CPedigreeData m_data;            // the 31 boxes
    int m_nCurrent = 0;              // (1)
    int m_nLocked = -1;              // box whose info box a click opened
    int m_nHover = -1;               // box whose info box is shown
    LONG m_nPendingRin = 0;          // set by kMsgPedSetPending
    static constexpr UINT_PTR kHoverTimer = 301;   // the hover timer's id
    UINT_PTR m_nTimer = 0;           // hover timer while it runs
    int m_nTimerBox = -1;            // the box the timer waits for
    POINT m_lastMouse = {-1, -1};
    int m_bArmed = 0;                // Enter and Esc act on the next key release
    int m_bHiddenForModal = 0;
    int m_nFocusCode = 0;            // 0 none, 1 control 866, 2 control 867
    int m_bViewHasFocus = 1;
    int m_bClearHistory = 0;         // the next load empties the history first
    int m_bRefitNames = 0;
    int m_nZoomState = -1;           // main and child frame both maximised, -1 unknown
    int m_bBackTabPending = 0;       // focus came back from the info box by Shift+Tab
    PedigreeJump m_jump;             // the last hand-over of kMsgPedGoToPerson, keeps (3)
    CInfoBox* m_pInfoBox = nullptr;  // owned by its window
    CPedigreeDropTarget m_dropTarget{this};   // registered while the window exists

    CJXDoc* GetPedigreeDoc() const;
    LONG RootRin() const { return m_data.Rin(0); }
    LONG CurrentRin() const { return m_data.Rin(m_nCurrent); }
    // The current own family of the person in a box: the parents' family
    // of the child box when that is the person's, else the person's first
    // spouse family; 0 none.
    LONG OwnFamilyOfBox(int box) const;

    // ---- Loading (kMsgPedLoad) ----
    // Returns 1 when the view was emptied or nothing could be shown.
    LRESULT Load(WPARAM mode, LPARAM lParam);

    // ---- Navigation ----
    void PressArrow(int k);                 // button 701 + k
    void PressBack();                       // button 700
    void MoveRootTo(int box);               // Ctrl+double-click
    void GoToPersonFromInfoBox(const PedigreeJump& jump);
    // The application's individual list (32865) and edit marriage (32860).
    // The person picker (its selection panel shown with `panel`).
    void FindPerson(LONG preset, bool panel = false);
    void EditMarriage();

    // ---- Info box ----
    // Shows the info box beside the box in the hover (click false) or the
    // click presentation; nothing when that mode is 0.
    void ShowInfoBox(int box, bool click);
    void HideInfoBox(bool unlock);
    bool InfoBoxVisible() const;
    // The box becomes current and hover box and its info box is shown.
    void HoverShow(int box);
    // A mouse move over a logical point's box, as WM_MOUSEMOVE handles it.
    void HoverAt(int box);
    // A click on a box (-1: nothing), as WM_LBUTTONDOWN handles it.
    void ClickBox(int box);

    // ---- Dropped individuals ----
    // The box a drop at a client point would fill for an individual of the
    // sex ('M', 'F', anything else fits either): an empty box whose child box
    // holds a person without that parent; -1 when none.
    int DropBoxAt(CPoint point, char sex) const;
    // Adds a copy of the dropped individual as a new record and makes it the
    // father (odd box) or mother (even box) of the person in the child box,
    // after the edit-password check and the read-only test; true when done.
    // A failed link leaves no record behind.
    bool DropIndividual(int box, CIndividual& dropped);

    // ---- Page mapping ----
    RECT ToDevice(const RECT& logical) const;   // normalised, top < bottom
    POINT ToDevicePoint(POINT logical) const;
    POINT ToLogical(POINT device) const;
    void InvalidateBox(int box);

    void OnDraw(CDC* pDC) override;
    // Paints the page on any device context of the client's size (the
    // window's own painting, a memory bitmap in tests and benchmarks).
    void DrawPage(HDC dc, int cx, int cy);
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

protected:
    // Windows and messages (PedigreeView.cpp).
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    // Places the buttons, sizes the font and the info box's logical sizes
    // for a client area of that size; a changed zoom reloads the root.
    void LayoutView(int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR id);
    void OnSetFocus(CWnd* pOld);
    void OnKillFocus(CWnd* pNew);
    LRESULT OnSetPending(WPARAM, LPARAM lParam);
    LRESULT OnLoad(WPARAM wParam, LPARAM lParam) { return Load(wParam, lParam); }
    LRESULT OnGetCurrent(WPARAM, LPARAM) { return m_nCurrent; }
    LRESULT OnSetCurrent(WPARAM, LPARAM lParam);
    LRESULT OnSelectedIndividual(WPARAM wParam, LPARAM);
    LRESULT OnSelectedMarriage(WPARAM wParam, LPARAM);
    LRESULT OnHideInfo(WPARAM wParam, LPARAM);
    LRESULT OnShowInfo(WPARAM, LPARAM);
    LRESULT OnInfoClosed(WPARAM, LPARAM);
    LRESULT OnGoToPerson(WPARAM, LPARAM lParam);
    LRESULT OnInfoFocus(WPARAM wParam, LPARAM);
    LRESULT OnHelpCommand(WPARAM, LPARAM);
    void OnBackButton() { PressBack(); }
    void OnArrowButton(UINT nID) { PressArrow((int)(nID - kIdPedFirstArrow)); }
    void OnFindByList() { FindPerson(0); }
    void OnFindByListPanel() { FindPerson(0, true); }
    void OnEditMarriageCommand() { EditMarriage(); }

    // Keys and mouse (PedigreeViewInput.cpp).
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    // Moving to a box by a key: the pointer goes to the box's corner, then
    // the hover logic runs when nothing is locked, else a click there.
    void KeyMoveTo(int box);
    // A point just inside a box's top-left corner, client pixels.
    POINT BoxCorner(int box) const;
    // Moves the mouse pointer to the box's corner.
    void PointAt(int box);
    int BoxAtClient(CPoint point) const;
    void StopHoverTimer();
    bool HoverAllowed() const;

    // Loading helpers.
    // Shows button 700 when the root has children and each arrow whose box
    // has parents further back, hides the others (one batch, see the file).
    void ApplyButtons();
    void SetCurrent(int box);
    void ReportCurrent();
    // The empty view: all boxes released, buttons hidden, history emptied.
    void EmptyView();
    // Pending root through kMsgPedSetPending and a posted load (4, mode).
    void ShowPending(LONG rin, int mode);

    // Drawing (PedigreeViewDraw.cpp).
    void DrawBox(HDC dc, int box);
    void CreateViewFont(int cx, int cy);

    HWND m_hButtons[17] = {};        // 700..716
    scoped::Bitmap m_arrowBitmap;    // 147
    scoped::Bitmap m_backBitmap;     // 146
    scoped::Font m_font;             // the view font, in logical units
    SIZE m_infoSize[2] = {};         // compact and full info box in logical units
    std::unique_ptr<CIndividual> m_pJumpTarget;   // the target of a jump until it is loaded
    std::unique_ptr<CIndividual> m_pSelectedObject;   // the current person as kMsgSelectedIndividual hands it out

    HWND Button(UINT id) const
    {
        return id >= kIdPedBack && id <= kIdPedLastArrow ? m_hButtons[id - kIdPedBack] : nullptr;
    }
    bool ButtonShown(UINT id) const;

    DECLARE_MESSAGE_MAP()
};

#endif
