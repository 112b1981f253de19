// edit/EditScreenDlg.h
// What the edit-individual and edit-marriage screens share: a resizable
// dialog around the attribute list (control 1544) bound through a person
// object to the screen's working copy, the template chooser (1636), the
// toolbar bitmaps with their tooltips, the remembered window rectangle in
// section `Windows`, the popup-menu commands (special characters, date
// calculator, group rows, delete a custom event) and the bracket 0x8065
// that tells the main frame which window's accelerators it translates.
// Invariants:
//  (1) 0x8065 carries 0 while a sub-dialog of the screen runs and after
//      the screen is gone, the screen's window otherwise;
//  (2) the remembered rectangle is written only for a restored window, and
//      used only when at least as wide as the screen as created, never
//      below the created height and never off the work area;
//  (3) a custom event that the screen made because a value or a citation
//      was typed into an empty custom-event line lives only while the
//      screen saves it: Cancel deletes it from the family file again.
// Calls: ui/ResizableDialog, the attribute list, templates, person objects,
// ui/ColumnComboBox, afx/ToolTipCtrl, the profile, the message box.
#ifndef KYV_EDIT_EDITSCREENDLG_H
#define KYV_EDIT_EDITSCREENDLG_H

#include <vector>

#include "afx/ToolTipCtrl.h"
#include "edit/AttributeListCtrl.h"
#include "edit/Template.h"
#include "ui/ColumnComboBox.h"
#include "ui/ResizableDialog.h"
#include "winshim/PrivateMessages.h"

class CUIPersonObject;

// A toolbar button and the two bitmaps it shows.
struct ToolbarBitmap {
    UINT controlId;
    UINT emptyId;      // shown while there is nothing behind the button
    UINT filledId;     // shown while there is
};

class CEditScreenDlg : public CResizableDialog {
public:
    // templateKind: 0 individual templates, 1 marriage templates;
    // placementName: "Individual" or "Marriage" (keys of `Windows`).
    CEditScreenDlg(UINT templateId, CWnd* pParent, int templateKind, const wchar_t* placementName);
    ~CEditScreenDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CAttributeListCtrl m_list;         // 1544
    CColumnComboBox m_templates;       // 1636
    CToolTipCtrl m_tooltip;
    CTemplate m_template;              // the template the screen shows
    int m_bCancelled = 0;
    int m_bFirstTemplate = 1;          // the first application stores nothing first

    // The bitmap id a toolbar slot shows (0 notes, 1 citation overview,
    // 2 address, 3 multimedia); 0 before the first update.
    UINT ShownBitmap(int slot) const { return slot >= 0 && slot < 4 ? m_shownBitmap[slot] : 0; }

protected:
    // The screen's person object (the derived screen's member).
    virtual CUIPersonObject& Person() = 0;
    // The command-UI updates of the screen, run before each message.
    virtual void UpdateScreen() = 0;
    // Applies a chosen template to the person object and reloads the copy.
    virtual void ApplyTemplate(CTemplate* chosen) = 0;
    // The text a deleted custom event's question and sub-dialog titles use.
    virtual CString ScreenTitleText() const = 0;
    // Sorts the copy's events after a custom event went.
    virtual void AfterEventDeleted() {}
    // The label of the event-type list that picks a new custom event.
    virtual CString AddEventCaption() const { return ScreenTitleText(); }

    // ---- Steps of the derived screens' initialisation ----
    // IME mode of the chooser, help id of the list, the anchors of the
    // shared controls, the list's set-up with columns 175, second, 25.
    void InitShared(int secondColumnWidth);
    void AddTip(UINT controlId, UINT stringId);
    // Placement from `Windows` (2); writes the two minimum keys with 0.
    void RestorePlacement();
    void SavePlacement();
    // Fills the chooser; selects the screen template's entry (else the
    // first when selectFirst) and applies the screen template.
    void FillTemplateChooser(bool selectFirst);
    // Puts the bitmap on the button when it changed.
    void ShowToolbarBitmap(int slot, const ToolbarBitmap& button, bool filled);
    // 0x8065 with the window (or 0) to the main frame (1).
    void SetAcceleratorWindow(bool screen);
    // Ends in-place editing; 0 when a committed value was refused.
    int EndEditing(bool commit);
    // Notes the custom events made by typing before the person object
    // hands them to the copy (3).
    void RememberTypedEvents();
    // Deletes what (3) says; the number of events deleted.
    int DiscardTypedEvents();
    // Fills the list from the person object and fits the value column.
    void FillList();
    // Fills the list again from the person object; keeps the row index.
    void RefillList(int row);
    // Cancel's question 7236 when the screen was modified, a change typed
    // into the open cell included: true when the screen goes on cancelling
    // (No); Yes runs OK instead, Cancel stays.
    bool ConfirmCancel();
    // The dialog font enlarged by points (away from zero), bold.
    void CreateBoldFont(CFont& font, int enlarge);
    // Popup-menu item states shared by both screens.
    virtual void UpdatePopupMenu(HMENU menu);
    bool SelectedEventIsDeletable() const;
    // A row's attribute's custom event, or null.
    class CUserEvent* SelectedUserEvent() const;

    // ---- Handlers ----
    LRESULT OnApplyTemplate(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadTemplates(WPARAM wParam, LPARAM lParam);
    LRESULT OnListResized(WPARAM wParam, LPARAM lParam);
    LRESULT OnAnswerZero(WPARAM, LPARAM) { return 0; }
    LRESULT OnActAsCancel(WPARAM, LPARAM);
    void OnTemplateSelChange();
    void OnTemplateCloseUp();
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnCharPicker();
    void OnDateCalculator();
    void OnGoToGroup(UINT nID);
    void OnGoToOther();
    void OnMenuButton();
    void OnDeleteEvent();
    void OnAddEvent();
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    int m_nTemplateKind;
    CString m_placementName;
    UINT m_nMenuId = 0;                 // popup menu of the menu button
    CTemplate* m_pPendingDefine = nullptr;   // the editor entry chosen while dropped down
    UINT m_shownBitmap[4] = {};          // bitmap id each toolbar slot shows
    HBITMAP m_hBitmap[4] = {};           // owned
    std::vector<LONG> m_typedEvents;     // custom events made by typing, handed to the copy (3)

    DECLARE_MESSAGE_MAP()
};

// Shows the "not built yet" message for a piece of the screens that comes
// with later work.
void ShowEditScreenNotBuilt(const wchar_t* what);
// Puts or takes away the "*" that says a button has something behind it
// (the edit screens' and the notes editor's citation buttons).
void MarkCaption(CWnd* button, bool marked);

#endif
